/*
 * Splits SQL text, as raw UTF-8 bytes, into statements the way sqlite3_complete judges them.
 * konecPrikazu lexes tokens and feeds each one into the kPrechody table, stopping at a ";" that
 * brings the state to 1. zacatekDalsihoPrikazu skips blanks, ";" and comments up to the next
 * token. prikazPodKurzorem alternates the two from the start of the text until a statement reaches
 * the caret.
 */
#include "sql/konec_prikazu.h"

#include <QtGlobal>
#include <cstring>

namespace {

// The tokens that decide where a statement ends.
enum Token { Strednik, Mezera, Jine, Explain, Create, Temp, Trigger, End };

// States: 0 nothing but blanks yet, 1 at the end of a statement, 2 inside a
// statement, 3 behind EXPLAIN, 4 behind CREATE [TEMP], 5 inside a trigger,
// 6 behind a ";" inside a trigger, 7 behind its ";END".
constexpr unsigned char kPrechody[8][8] = {
    // ;  blank other EXPLAIN CREATE TEMP TRIGGER END
    {1, 0, 2, 3, 4, 2, 2, 2},
    {1, 1, 2, 3, 4, 2, 2, 2},
    {1, 2, 2, 2, 2, 2, 2, 2},
    {1, 3, 3, 2, 4, 2, 2, 2},
    {1, 4, 2, 2, 2, 4, 5, 2},
    {6, 5, 5, 5, 5, 5, 5, 5},
    {6, 6, 5, 5, 5, 5, 5, 7},
    {1, 7, 5, 5, 5, 5, 5, 5},
};

// A character of a name or keyword: ASCII letters and digits, "_", "$", and
// every byte of a UTF-8 sequence.
bool znakJmena(char z)
{
    const auto u = static_cast<unsigned char>(z);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$'
        || u >= 0x80;
}

// Only ASCII capitals are folded, so the keyword must be given in lower case; a word of another
// length fails at once.
bool jeSlovo(const char* od, const char* konec, const char* slovo)
{
    const size_t n = std::strlen(slovo);
    if (size_t(konec - od) != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char z = od[i];
        if (z >= 'A' && z <= 'Z')
            z = char(z - 'A' + 'a');
        if (z != slovo[i])
            return false;
    }
    return true;
}

Token slovo(const char* od, const char* konec)
{
    if (jeSlovo(od, konec, "create"))
        return Create;
    if (jeSlovo(od, konec, "temp") || jeSlovo(od, konec, "temporary"))
        return Temp;
    if (jeSlovo(od, konec, "trigger"))
        return Trigger;
    if (jeSlovo(od, konec, "end"))
        return End;
    if (jeSlovo(od, konec, "explain"))
        return Explain;
    return Jine;
}

} // namespace

const char* konecPrikazu(const char* od, const char* konec)
{
    // Example "CREATE TRIGGER t … BEGIN x; END;": CREATE gives 4, TRIGGER 5, the first ";" 6 (not
    // 1), END 7, and the last ";" 1, so the statement ends there.
    int stav = 0;
    for (const char* p = od; p < konec; ++p) {
        Token token = Jine;
        switch (*p) {
        case ';':
            token = Strednik;
            break;
        case ' ':
        case '\r':
        case '\t':
        case '\n':
        case '\f':
            token = Mezera;
            break;
        case '/':
            // A block comment counts as one blank; an unclosed one leaves the statement incomplete
            // to the end.
            if (p + 1 < konec && p[1] == '*') {
                p += 2;
                while (p + 1 < konec && !(p[0] == '*' && p[1] == '/'))
                    ++p;
                if (p + 1 >= konec)
                    return konec;
                // p stood on "*"; this moves it to "/", and the loop's ++p steps past it.
                ++p;
                token = Mezera;
            }
            break;
        case '-':
            if (p + 1 < konec && p[1] == '-') {
                // p stops on the LF, which the loop's ++p skips; without an LF nothing can end the
                // statement.
                while (p < konec && *p != '\n')
                    ++p;
                if (p == konec)
                    return konec;
                token = Mezera;
            }
            break;
        case '[':
            // Brackets have no escape, so the first "]" closes them and p lands on it as one Jine
            // token.
            p = static_cast<const char*>(std::memchr(p + 1, ']', size_t(konec - p - 1)));
            if (!p)
                return konec;
            break;
        case '`':
        case '"':
        case '\'':
            // A doubled quote closes the literal and opens another; both give Jine, so the state
            // is the same.
            p = static_cast<const char*>(std::memchr(p + 1, *p, size_t(konec - p - 1)));
            if (!p)
                return konec;
            break;
        default:
            if (znakJmena(*p)) {
                const char* zacatek = p;
                // p stays on the word's last byte so that the loop's ++p goes just past it.
                while (p + 1 < konec && znakJmena(p[1]))
                    ++p;
                token = slovo(zacatek, p + 1);
            }
            break;
        }
        stav = kPrechody[stav][token];
        // A ";" in state 0 also gives 1, so a text starting with ";" ends just behind it.
        if (token == Strednik && stav == 1)
            return p + 1;
    }
    return konec;
}

const char* zacatekDalsihoPrikazu(const char* od, const char* konec)
{
    const char* p = od;
    while (p < konec) {
        const auto z = static_cast<unsigned char>(*p);
        // Every byte up to 32, control characters included, counts as blank here.
        if (z == ';' || z <= ' ') {
            ++p;
        } else if (z == '-' && p + 1 < konec && p[1] == '-') {
            // p stops on the LF, which the next pass skips as a blank.
            while (p < konec && *p != '\n')
                ++p;
        } else if (z == '/' && p + 1 < konec && p[1] == '*') {
            p += 2;
            while (p + 1 < konec && !(p[0] == '*' && p[1] == '/'))
                ++p;
            if (p + 1 >= konec)
                return konec;
            p += 2;
        } else {
            break;
        }
    }
    return p;
}

std::optional<RozsahPrikazu> prikazPodKurzorem(const QByteArray& utf8, qsizetype kurzor)
{
    const char* const zacatek = utf8.constData();
    const char* const konec = zacatek + utf8.size();
    // The caret is clamped into [0, size].
    const char* const k = zacatek + qBound(qsizetype(0), kurzor, utf8.size());
    std::optional<RozsahPrikazu> nalezeny;
    // Example "a;  b;": caret 3 lies past "a;" (po 2), the next start 4 is beyond it, so "a;"
    // wins; caret 4 gives "b;".
    for (const char* p = zacatekDalsihoPrikazu(zacatek, konec); p < konec; p = zacatekDalsihoPrikazu(p, konec)) {
        // A later statement wins only where the caret stands in it or past it.
        if (nalezeny && p > k)
            break;
        const char* po = konecPrikazu(p, konec);
        const char* bezMezer = po;
        // Only a text ending without ";" has trailing blanks to trim here.
        while (bezMezer > p && static_cast<unsigned char>(bezMezer[-1]) <= ' ')
            --bezMezer;
        nalezeny = RozsahPrikazu{p - zacatek, bezMezer - zacatek};
        // The <= keeps a caret just behind the ";" in this statement.
        if (k <= po)
            break;
        p = po;
    }
    return nalezeny;
}
