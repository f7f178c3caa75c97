/*
 * Builds the regional data (MistniFormaty::Data) once from a QLocale, writes digits in the
 * regional digit set and reads regional numbers back. prectiMistniCislo rewrites the typed text
 * into C notation in a stack buffer, checking the sign, group separators, decimal separator and
 * exponent, then hands it to std::from_chars: as a qint64 when there are neither decimals nor an
 * exponent, otherwise as a double, with cisloMimoRozsah settling values beyond a double's range.
 * delkaMezery, zacinaNa and cislice each consume one token at a pointer and serve the date and
 * time code too.
 */
#include "data/mistni_cisla.h"

#include "data/mistni_formaty_vnitrni.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace hodnoty;

// ---------------------------------------------------------- regional data

MistniFormaty::MistniFormaty(const QLocale& mistni) : m_mistni(mistni)
{
    auto d = std::make_unique<Data>();
    d->desetinnaCarka = mistni.decimalPoint().toUtf8();
    d->skupina = mistni.groupSeparator().toUtf8();
    // A blank group separator lets the reader take any of the three blanks (see delkaMezery),
    // whichever the user typed.
    d->skupinaMezera = d->skupina == " " || d->skupina == "\xC2\xA0" || d->skupina == "\xE2\x80\xAF";
    d->minus = mistni.negativeSign().toUtf8();
    d->plus = mistni.positiveSign().toUtf8();
    d->datum = prelozVzor(kratkyFormatData(mistni), true);
    d->cas = prelozVzor(dlouhyFormatCasu(mistni), false);
    const QString nula = mistni.zeroDigit();
    // Digit i is the zero's code point plus i: with U+0660 as zero, 3 is U+0663.
    const char32_t kodNuly = nula.isEmpty() ? U'0' : nula.toUcs4().constFirst();
    d->asciiCislice = kodNuly == U'0';
    for (int i = 0; i < 10; ++i) {
        const char32_t kod = kodNuly + char32_t(i);
        d->cislice[size_t(i)] = QString::fromUcs4(&kod, 1).toUtf8();
    }
    // Indexed 1..12 and days 1..7 as QLocale numbers them; slot 0 stays empty.
    for (int m = 1; m <= 12; ++m) {
        d->mesiceKratke[size_t(m)] = mistni.monthName(m, QLocale::ShortFormat).toUtf8();
        d->mesiceDlouhe[size_t(m)] = mistni.monthName(m, QLocale::LongFormat).toUtf8();
    }
    for (int den = 1; den <= 7; ++den) {
        d->dnyKratke[size_t(den)] = mistni.dayName(den, QLocale::ShortFormat).toUtf8();
        d->dnyDlouhe[size_t(den)] = mistni.dayName(den, QLocale::LongFormat).toUtf8();
    }
    d->am = mistni.amText().toUtf8();
    d->pm = mistni.pmText().toUtf8();
    // Upper and lower case forms serve the AmPmVelke and AmPmMale pattern fields.
    d->amVelke = mistni.amText().toUpper().toUtf8();
    d->pmVelke = mistni.pmText().toUpper().toUtf8();
    d->amMale = mistni.amText().toLower().toUtf8();
    d->pmMale = mistni.pmText().toLower().toUtf8();
    m_data = std::move(d);
}

MistniFormaty::~MistniFormaty() = default;

// ------------------------------------------------------------ regional digits

void hodnoty::pridejCislice(Pripis& cil, const Data& d, const char* od, const char* konec)
{
    // The run must hold only '0'..'9', since each byte minus '0' indexes cislice.
    if (d.asciiCislice) {
        cil.append(od, konec - od);
        return;
    }
    for (const char* p = od; p < konec; ++p)
        cil.append(d.cislice[size_t(*p - '0')]);
}

void hodnoty::pridejPoleCisla(Pripis& cil, const Data& d, int hodnota, int sirka)
{
    char buf[16];
    char* konec = std::to_chars(buf, buf + sizeof buf, hodnota).ptr;
    // Pads with the regional zero up to sirka ASCII digits: 7 with sirka 2 gives "07".
    for (qsizetype n = konec - buf; n < sirka; ++n)
        cil.append(d.cislice[0]);
    pridejCislice(cil, d, buf, konec);
}

// ------------------------------------------------- reading regional numbers

qsizetype hodnoty::delkaMezery(const char* p, const char* konec)
{
    if (p < konec && *p == ' ')
        return 1;
    if (konec - p >= 2 && p[0] == '\xC2' && p[1] == '\xA0')
        return 2;
    if (konec - p >= 3 && p[0] == '\xE2' && p[1] == '\x80' && p[2] == '\xAF')
        return 3;
    return 0;
}

bool hodnoty::zacinaNa(const char* p, const char* konec, QByteArrayView co)
{
    // An empty co never matches, so an empty regional sign is never consumed.
    return !co.isEmpty() && konec - p >= co.size() && std::memcmp(p, co.data(), size_t(co.size())) == 0;
}

int hodnoty::cislice(const char*& p, const char* konec, const Data& d)
{
    // ASCII digits are read under any settings; regional digits are tried only where they differ.
    if (p < konec && *p >= '0' && *p <= '9')
        return *p++ - '0';
    if (!d.asciiCislice) {
        for (int i = 0; i < 10; ++i) {
            if (zacinaNa(p, konec, d.cislice[size_t(i)])) {
                p += d.cislice[size_t(i)].size();
                return i;
            }
        }
    }
    return -1;
}

namespace {

// Whether a regional text is this one character.
bool jeZnak(const QByteArray& text, char znak)
{
    return text.size() == 1 && text.front() == znak;
}

} // namespace

// Traced for "-1 234,5" in Czech: "-" sets zaporne, the blank ends a group of 1, "234" fills a
// group of 3, "," becomes ".", and buf holds "-1234.5", read as a double.
bool prectiMistniCislo(QByteArrayView text, const MistniFormaty& formaty, bool& jeCele, qint64& cele,
                       double& realne)
{
    const Data& d = formaty.data();
    const char* p = text.data();
    const char* konec = p + text.size();
    // The number in C notation, for std::from_chars.
    char buf[400];
    char* w = buf;
    // Eight bytes are kept spare for the ".", "e" and exponent sign written without a check.
    char* const wKonec = buf + sizeof buf - 8;
    bool zaporne = false;
    // ASCII "-" and "+" are taken under any settings, the regional signs only where they differ.
    if (p < konec && *p == '-') {
        zaporne = true;
        ++p;
    } else if (!jeZnak(d.minus, '-') && zacinaNa(p, konec, d.minus)) {
        zaporne = true;
        p += d.minus.size();
    } else if (p < konec && *p == '+') {
        ++p;
    } else if (!jeZnak(d.plus, '+') && zacinaNa(p, konec, d.plus)) {
        p += d.plus.size();
    }
    // "Inf" counts only as the whole rest of the text, after an optional sign.
    if (konec - p == 3 && std::memcmp(p, "Inf", 3) == 0) {
        jeCele = false;
        realne = zaporne ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (zaporne)
        *w++ = '-';
    // In Czech "1.5" reads as 1.5; where "." groups digits, "1.5" is a group of one digit followed
    // by a short group and is refused.
    const bool teckaJeCarka = !jeZnak(d.desetinnaCarka, '.') && !jeZnak(d.skupina, '.');
    // Integer part, with group separators between groups of three digits.
    int cifer = 0;      // digits of the current group
    bool skupiny = false;
    bool desetinna = false, exponent = false;
    int vsechCifer = 0;
    while (p < konec) {
        const char* zpet = p;
        const int c = cislice(p, konec, d);
        if (c >= 0) {
            if (w >= wKonec)
                return false;
            *w++ = char('0' + c);
            ++cifer;
            ++vsechCifer;
            continue;
        }
        p = zpet;
        const qsizetype mezera = d.skupinaMezera ? delkaMezery(p, konec) : 0;
        const qsizetype skupina = mezera > 0 ? mezera : (zacinaNa(p, konec, d.skupina) ? d.skupina.size() : 0);
        if (skupina > 0) {
            // The first group has 1 to 3 digits and each later one exactly 3: "1234 567" and "12
            // 34" are refused.
            if (cifer == 0 || cifer > 3 || (skupiny && cifer != 3))
                return false;
            skupiny = true;
            cifer = 0;
            p += skupina;
            continue;
        }
        break;
    }
    // The last group must be whole too: "1 23" is refused.
    if (skupiny && cifer != 3)
        return false;
    // Copies the digits at p; their count, or -1 when they do not fit.
    const auto opisCifry = [&]() {
        int n = 0;
        for (int c; (c = cislice(p, konec, d)) >= 0; ++n) {
            if (w >= wKonec)
                return -1;
            *w++ = char('0' + c);
        }
        return n;
    };
    if (zacinaNa(p, konec, d.desetinnaCarka) || (teckaJeCarka && p < konec && *p == '.')) {
        p += *p == '.' ? 1 : d.desetinnaCarka.size();
        desetinna = true;
        *w++ = '.';
        const int cifry = opisCifry();
        if (cifry < 0)
            return false;
        vsechCifer += cifry;
    }
    // At least one digit before or after the separator: ",5" reads, "," and "E5" do not.
    if (vsechCifer == 0)
        return false;
    if (p < konec && (*p == 'E' || *p == 'e')) {
        ++p;
        exponent = true;
        *w++ = 'e';
        if (p < konec && (*p == '-' || *p == '+'))
            *w++ = *p++;
        else if (!jeZnak(d.minus, '-') && zacinaNa(p, konec, d.minus)) {
            *w++ = '-';
            p += d.minus.size();
        }
        // Zero digits and an overflowing buffer (-1) both refuse the exponent.
        if (opisCifry() <= 0)
            return false;
    }
    // Anything left over, blanks included, refuses the text.
    if (p != konec)
        return false;
    if (!desetinna && !exponent) {
        const auto [kde, chyba] = std::from_chars(buf, w, cele);
        // "-0" is the text of a double's negative zero; an integer has none.
        if (chyba == std::errc() && kde == w && !(cele == 0 && zaporne)) {
            jeCele = true;
            return true;
        }
    }
    const auto [kde, chyba] = std::from_chars(buf, w, realne);
    // Out of range is accepted here and settled by cisloMimoRozsah: "1E400" gives infinity,
    // "1E-400" zero.
    if (kde != w || (chyba != std::errc() && chyba != std::errc::result_out_of_range))
        return false;
    if (chyba == std::errc::result_out_of_range)
        realne = cisloMimoRozsah(buf, w);
    jeCele = false;
    return true;
}

double cisloMimoRozsah(const char* buf, const char* konec)
{
    // The value text of the largest doubles, rounded to 15 digits, lies just
    // above the largest double and stands for it.
    constexpr long double kTextNejvetsiho = 1.797693134862325e308L;
    long double dlouhe = 0;
    // Where long double is wider than double it can hold the value: "1e-400" is then below 1, and
    // the largest double's text compares with kTextNejvetsiho.
    const auto [kde, chyba] = std::from_chars(buf, konec, dlouhe);
    bool maly;
    if (kde == konec && chyba == std::errc()) {
        maly = std::fabs(dlouhe) < 1;
    } else {
        // When long double fails too, only the exponent's sign decides, and a large value becomes
        // infinity.
        const char* e = std::find(buf, konec, 'e');
        maly = e != konec && e[1] == '-';
    }
    double v;
    if (maly)
        v = 0.0;
    else
        v = chyba == std::errc() && std::fabs(dlouhe) <= kTextNejvetsiho ? DBL_MAX : HUGE_VAL;
    // The sign comes from buf, so a tiny negative number gives -0.0.
    return buf < konec && buf[0] == '-' ? -v : v;
}
