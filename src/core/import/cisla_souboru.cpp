/*
 * Parses numbers as data files write them, with "." or "," as the decimal separator, and settles
 * that separator per column. prectiCisloSouboru checks one text against one separator and copies
 * its digits into a C-notation buffer that std::from_chars turns into an integer or a double.
 * prectiObeCteni applies it with both separators and compares the two readings. CislaSloupcu keeps
 * one Sloupec state per column: preved learns from each value, urci and predpoklad set or seed it
 * beforehand, and spoj merges the state of a reader of another part of the file. After reading,
 * znovu says whether any value was read wrongly, and zafixuj freezes the states for a second pass.
 */
#include "import/cisla_souboru.h"

#include "data/mistni_cisla.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool jeCislice(char c)
{
    return c >= '0' && c <= '9';
}

// The length of a group separator other than "." and "," at p: a blank,
// U+00A0 or U+202F in UTF-8; 0 for none.
qsizetype delkaMezery(const char* p, const char* konec)
{
    if (p < konec && *p == ' ')
        return 1;
    if (konec - p >= 2 && p[0] == '\xC2' && p[1] == '\xA0')
        return 2;
    if (konec - p >= 3 && p[0] == '\xE2' && p[1] == '\x80' && p[2] == '\xAF')
        return 3;
    return 0;
}

} // namespace

bool prectiCisloSouboru(QByteArrayView text, char desetinna, bool& jeCele, qint64& cele, double& realne,
                        bool znamenko)
{
    // The group separator character is whichever of "." and "," is not the decimal one.
    const char skupinaZnak = desetinna == '.' ? ',' : '.';
    const char* p = text.data();
    const char* const konec = p + text.size();
    // The number in C notation, for std::from_chars.
    char buf[400];
    char* w = buf;
    // The 8 spare bytes hold the ".", "e" and exponent sign, which are written without a bounds
    // check.
    char* const wKonec = buf + sizeof buf - 8;
    bool zaporne = false;
    if (p < konec && *p == '-') {
        zaporne = true;
        ++p;
    } else if (znamenko && p < konec && *p == '+') {
        ++p;
    }
    // Only the exact text "Inf" after the sign is accepted, so "inf", "Infinity" and "+Inf"
    // without znamenko all fail later on their letters.
    if (konec - p == 3 && std::memcmp(p, "Inf", 3) == 0) {
        jeCele = false;
        realne = zaporne ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (zaporne)
        *w++ = '-';
    // The integer part, with group separators of one kind between groups of
    // three digits.
    const char* zacatekCifer = p;
    int cifer = 0;       // digits of the current group
    int skupin = 0;      // separators passed
    char druhSkupiny = 0; // ' ' for any blank, or the separator character
    while (p < konec) {
        if (jeCislice(*p)) {
            if (w >= wKonec)
                return false;
            *w++ = *p++;
            ++cifer;
            continue;
        }
        const qsizetype mezera = delkaMezery(p, konec);
        const qsizetype delka = mezera > 0 ? mezera : (*p == skupinaZnak ? 1 : 0);
        if (delka == 0)
            break;
        const char druh = mezera > 0 ? ' ' : skupinaZnak;
        // A separator must follow one to three digits in the first group and exactly three after
        // that, all of one kind. With "." as decimal, "1,234" passes, while "0,123" (leading zero)
        // and "1 234,567.5" (mixed kinds) fail.
        if (cifer == 0 || cifer > 3 || (skupin > 0 && cifer != 3) || (druhSkupiny && druh != druhSkupiny)
            || (skupin == 0 && *zacatekCifer == '0'))
            return false;
        druhSkupiny = druh;
        ++skupin;
        cifer = 0;
        p += delka;
    }
    // The last group must also have three digits, so "12,34" is rejected.
    if (skupin > 0 && cifer != 3)
        return false;
    const qsizetype celych = w - buf - (zaporne ? 1 : 0);
    bool desetinne = false, exponent = false;
    qsizetype vsechCifer = celych;
    if (p < konec && *p == desetinna) {
        ++p;
        desetinne = true;
        *w++ = '.';
        while (p < konec && jeCislice(*p)) {
            if (w >= wKonec)
                return false;
            *w++ = *p++;
            ++vsechCifer;
        }
    }
    // At least one digit in the integer or decimal part is required: "-" and "." fail, but "5."
    // and ".5" are accepted.
    if (vsechCifer == 0)
        return false;
    if (p < konec && (*p == 'e' || *p == 'E')) {
        ++p;
        exponent = true;
        *w++ = 'e';
        if (p < konec && (*p == '-' || *p == '+'))
            *w++ = *p++;
        const char* cifryExponentu = p;
        while (p < konec && jeCislice(*p)) {
            if (w >= wKonec)
                return false;
            *w++ = *p++;
        }
        if (p == cifryExponentu)
            return false;
    }
    if (p != konec)
        return false;
    // On 64-bit overflow from_chars fails, so a long integer such as "99999999999999999999" falls
    // through and is read as a double.
    if (!desetinne && !exponent) {
        const auto [kde, chyba] = std::from_chars(buf, w, cele);
        // "-0" is the text of a double's negative zero; an integer has none.
        if (chyba == std::errc() && kde == w && !(cele == 0 && zaporne)) {
            jeCele = true;
            return true;
        }
    }
    const auto [kde, chyba] = std::from_chars(buf, w, realne);
    // For a value too large or too small for a double, from_chars leaves realne unset;
    // cisloMimoRozsah derives it from the buffer instead.
    if (kde != w || (chyba != std::errc() && chyba != std::errc::result_out_of_range))
        return false;
    if (chyba == std::errc::result_out_of_range)
        realne = cisloMimoRozsah(buf, w);
    jeCele = false;
    return true;
}

CteniCisla prectiObeCteni(QByteArrayView text, bool znamenko)
{
    CteniCisla c;
    const bool tecka = text.contains('.');
    const bool carka = text.contains(',');
    c.tecka = prectiCisloSouboru(text, '.', c.celeTecka, c.celeT, c.realneT, znamenko);
    if (!tecka && !carka) {
        // Neither separator: both read it alike.
        c.carka = c.tecka;
        c.celeCarka = c.celeTecka;
        c.celeC = c.celeT;
        c.realneC = c.realneT;
        return c;
    }
    c.carka = prectiCisloSouboru(text, ',', c.celeCarka, c.celeC, c.realneC, znamenko);
    // Example: "1,234" reads as the integer 1234 with "." and as 1.234 with ",", so stejne is
    // false.
    if (c.tecka && c.carka)
        c.stejne = c.celeTecka == c.celeCarka
                   && (c.celeTecka ? c.celeT == c.celeC
                                   : std::memcmp(&c.realneT, &c.realneC, sizeof(double)) == 0);
    return c;
}

// ------------------------------------------------------------ columns

CislaSloupcu::Sloupec& CislaSloupcu::sloupec(int i)
{
    if (size_t(i) >= m_sloupce.size())
        m_sloupce.resize(size_t(i) + 1);
    return m_sloupce[size_t(i)];
}

void CislaSloupcu::urci(int i, Stav stav)
{
    Sloupec& s = sloupec(i);
    // Fixing resets nejasne and precteno, so an earlier guess never makes znovu ask for a reread.
    s = Sloupec();
    s.stav = stav;
    s.pevny = true;
}

void CislaSloupcu::predpoklad(int i, Stav stav)
{
    Sloupec& s = sloupec(i);
    // A hint only fills an undecided, unfixed column; it never overrides a separator that values
    // already chose.
    if (!s.pevny && s.stav == Stav::Otevreny && (stav == Stav::Tecka || stav == Stav::Carka))
        s.stav = stav;
}

CislaSloupcu::Stav CislaSloupcu::stav(int i) const
{
    // An unseen column reads as Otevreny without the vector growing.
    return size_t(i) < m_sloupce.size() ? m_sloupce[size_t(i)].stav : Stav::Otevreny;
}

bool CislaSloupcu::preved(int i, QByteArrayView text, bool& jeCele, qint64& cele, double& realne)
{
    Sloupec& s = sloupec(i);
    CteniCisla c = prectiObeCteni(text, true);
    // With "," as the field delimiter, the comma reading is dropped, so "1,5" never arrives as one
    // field anyway.
    if (m_oddelovac == ',')
        c.carka = false;
    const auto tecka = [&] {
        jeCele = c.celeTecka;
        cele = c.celeT;
        realne = c.realneT;
        return true;
    };
    const auto carka = [&] {
        jeCele = c.celeCarka;
        cele = c.celeC;
        realne = c.realneC;
        return true;
    };
    // A value that reads the same either way converts immediately and teaches the column nothing.
    if (c.tecka && c.carka && c.stejne)
        return tecka();
    if (!c.tecka && !c.carka)
        return false;
    if (!s.pevny) {
        if (c.tecka && c.carka) {
            // Two readings: the column's separator decides; while there is
            // none the value waits as text.
            if (s.stav == Stav::Otevreny)
                s.nejasne = true;
        } else {
            // Example: a column set to Tecka by "1.5" that then meets "1,5" (readable only with
            // ",") turns Zadny, and from then on preved converts none of its values.
            const Stav tento = c.tecka ? Stav::Tecka : Stav::Carka;
            if (s.stav == Stav::Otevreny)
                s.stav = tento;
            else if (s.stav != tento)
                s.stav = Stav::Zadny;
        }
    }
    bool prevedeno = false;
    if (s.stav == Stav::Tecka && c.tecka)
        prevedeno = tecka();
    else if (s.stav == Stav::Carka && c.carka)
        prevedeno = carka();
    // (A value that reads the same by either separator returned above.)
    if (prevedeno && !s.pevny)
        s.precteno = s.stav;
    return prevedeno;
}

namespace {

CislaSloupcu::Stav spojStav(CislaSloupcu::Stav a, CislaSloupcu::Stav b)
{
    using S = CislaSloupcu::Stav;
    // Otevreny is neutral, equal states stay, and two different decided states give Zadny.
    if (a == S::Otevreny)
        return b;
    if (b == S::Otevreny || a == b)
        return a;
    return S::Zadny;
}

} // namespace

bool CislaSloupcu::znovu() const
{
    for (const Sloupec& s : m_sloupce) {
        if (s.pevny)
            continue;
        const bool rozhodnuty = s.stav == Stav::Tecka || s.stav == Stav::Carka;
        // The column needs a reread if values were left as text before it was decided, or if
        // values were converted by a separator that was later overruled.
        if ((s.nejasne && rozhodnuty) || (s.precteno != Stav::Otevreny && s.precteno != s.stav))
            return true;
    }
    return false;
}

void CislaSloupcu::spoj(const CislaSloupcu& druhy)
{
    for (size_t i = 0; i < druhy.m_sloupce.size(); ++i) {
        const Sloupec& d = druhy.m_sloupce[i];
        Sloupec& s = sloupec(int(i));
        if (s.pevny)
            continue;
        s.stav = spojStav(s.stav, d.stav);
        s.nejasne = s.nejasne || d.nejasne;
        // Values read by different separators leave the column without one.
        if (d.precteno != Stav::Otevreny)
            s.precteno = d.precteno;
    }
}

void CislaSloupcu::zafixuj()
{
    for (Sloupec& s : m_sloupce) {
        const Stav stav = s.stav;
        // Only the final state survives. Fixed columns are skipped by preved's learning and by
        // znovu's check.
        s = Sloupec();
        s.stav = stav;
        s.pevny = true;
    }
}
