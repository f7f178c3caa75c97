/*
 * Writes numbers in C notation into the caller's buffer via std::to_chars, and rewrites the
 * exponent of a real number.
 */
#include "export/cisla.h"

#include <algorithm>
#include <charconv>
#include <cstring>

char* zapisRealneC(char* cil, double hodnota)
{
    char buf[kMistoCisla];
    char* konec = std::to_chars(buf, buf + sizeof buf, hodnota).ptr;
    char* e = std::find(buf, konec, 'e');
    char* p = std::copy(buf, e, cil);
    if (e == konec)
        return p;
    return zapisExponent(p, e, konec);
}

char* zapisExponent(char* cil, const char* e, const char* konec)
{
    *cil++ = 'E';
    const char* q = e + 1;
    if (*q == '-')
        *cil++ = '-';
    if (*q == '-' || *q == '+')
        ++q;
    // The loop stops before the last character, so at least one exponent digit remains.
    while (q + 1 < konec && *q == '0')
        ++q;
    return std::copy(q, konec, cil);
}

char* zapisCeleC(char* cil, qint64 hodnota)
{
    return std::to_chars(cil, cil + kMistoCisla, hodnota).ptr;
}
