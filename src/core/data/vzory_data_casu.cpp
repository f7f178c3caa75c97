/*
 * Turns QLocale date and time patterns into lists of fields and literal texts, and uses these
 * lists both to write the ISO 8601 dates and times that SQLite keeps as regional value texts and
 * to read such texts back. prelozVzor builds a Vzor from a pattern. kratkyFormatData widens a
 * short year and dlouhyFormatCasu drops the time zone. pridejDatumCas parses the ISO text with
 * prectiDatumCas into a DatumCas and runs formatuj over the date and time patterns held in Data.
 * prectiMistniDatumCas walks the patterns of a MistniFormaty with ctiVzor and writes the ISO text
 * again.
 */
#include "data/vzory_data_casu.h"

#include "data/mistni_formaty_vnitrni.h"

#include <QDate>
#include <QTime>
#include <array>
#include <cstring>
#include <vector>

using namespace hodnoty;

// ------------------------------------------------------------ date patterns
//
// Date and time patterns are the ones of QLocale ("dd.MM.yy", "h:mm:ss AP t").
// A pattern is a sequence of pieces: a quoted literal ('...', with '' for an
// apostrophe), or a run of one repeated character. The value texts format
// them here, field by field, without going through QDate/QTime strings, so
// that writing a million dates makes no heap object per date.

namespace {

// One piece of a pattern, given as an offset and a length into the pattern text; a piece that is
// not a quoted literal is a run of one repeated character.
struct Kus {
    qsizetype od = 0;
    qsizetype delka = 0;
    bool citace = false; // a quoted literal
};

// Length of the quoted literal that starts at vzor[i] (an apostrophe).
qsizetype delkaCitace(QStringView vzor, qsizetype i)
{
    // od keeps the opening apostrophe, so the returned length covers it. A doubled apostrophe
    // inside the literal is skipped as one escaped apostrophe, and a literal with no closing
    // apostrophe runs to the end. For "'o''clock'" the scan stops behind the last apostrophe and
    // returns 10.
    const qsizetype od = i++;
    if (i < vzor.size() && vzor[i] == QLatin1Char('\''))
        return 2; // '' outside a literal: one apostrophe
    while (i < vzor.size()) {
        if (vzor[i] == QLatin1Char('\'')) {
            if (i + 1 < vzor.size() && vzor[i + 1] == QLatin1Char('\'')) {
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        ++i;
    }
    return i - od;
}

std::vector<Kus> rozdelVzor(QStringView vzor)
{
    std::vector<Kus> kusy;
    qsizetype i = 0;
    while (i < vzor.size()) {
        const qsizetype od = i;
        if (vzor[i] == QLatin1Char('\'')) {
            i += delkaCitace(vzor, i);
            kusy.push_back({od, i - od, true});
            continue;
        }
        // Any other character starts a run of that same character, so "dd.MM.yy" splits into dd,
        // ".", MM, "." and yy; each run has at least one character.
        while (i < vzor.size() && vzor[i] == vzor[od])
            ++i;
        kusy.push_back({od, i - od, false});
    }
    return kusy;
}

// The text of a quoted literal piece.
QString textCitace(QStringView kus)
{
    // The loop takes the first character as the opening apostrophe, so for "''" it would see the
    // second as the closing one and return an empty text; this case comes first.
    if (kus == u"''")
        return QStringLiteral("'");
    QString vysledek;
    qsizetype i = 1;
    while (i < kus.size()) {
        // A doubled apostrophe yields one apostrophe, a single one closes the literal, and with no
        // closing apostrophe the rest of the piece is taken.
        if (kus[i] == QLatin1Char('\'')) {
            if (i + 1 < kus.size() && kus[i + 1] == QLatin1Char('\'')) {
                vysledek += QLatin1Char('\'');
                i += 2;
                continue;
            }
            break;
        }
        vysledek += kus[i++];
    }
    return vysledek;
}

// True when the piece holds only white space and commas, the kind of piece that separates a time
// zone from the time.
bool jeOddelovacZony(QStringView kus)
{
    for (QChar z : kus)
        if (!z.isSpace() && z != QLatin1Char(','))
            return false;
    return true;
}

bool obsahujeAmPm(QStringView vzor)
{
    const std::vector<Kus> kusy = rozdelVzor(vzor);
    for (const Kus& k : kusy)
        if (!k.citace && vzor[k.od].toLower() == QLatin1Char('a'))
            return true;
    return false;
}

} // namespace

Vzor hodnoty::prelozVzor(QStringView vzor, bool datum)
{
    Vzor v;
    // Hours use a twelve-hour clock only in a time pattern with an unquoted a or A piece; formatuj
    // and ctiVzor both follow this flag.
    v.dvanactHodin = !datum && obsahujeAmPm(vzor);
    QString text;
    // Literal characters gather in text and are flushed as one UTF-8 Text element before the next
    // field and at the end, so adjacent quoted literals and unrecognised characters merge into a
    // single element.
    const auto pridejText = [&](const QString& t) { text += t; };
    const auto pridejPole = [&](PoleVzoru p) {
        if (!text.isEmpty()) {
            v.prvky.push_back({PoleVzoru::Text, text.toUtf8()});
            text.clear();
        }
        v.prvky.push_back({p, {}});
    };
    qsizetype i = 0;
    while (i < vzor.size()) {
        if (vzor[i] == QLatin1Char('\'')) {
            const qsizetype delka = delkaCitace(vzor, i);
            pridejText(textCitace(vzor.mid(i, delka)));
            i += delka;
            continue;
        }
        const QChar z = vzor[i];
        qsizetype opakovani = 1;
        while (i + opakovani < vzor.size() && vzor[i + opakovani] == z)
            ++opakovani;
        bool pouzito = true;
        const char16_t c = z.unicode();
        // At most four y's are consumed: "yyyyy" gives Rok4 and then a literal "y", "yyy" gives
        // Rok2 and then a literal "y", and a lone "y" stays literal.
        if (datum && c == u'y') {
            if (opakovani >= 4) {
                opakovani = 4;
                pridejPole(PoleVzoru::Rok4);
            } else if (opakovani >= 2) {
                opakovani = 2;
                pridejPole(PoleVzoru::Rok2);
            } else {
                pouzito = false;
            }
        } else if (datum && (c == u'M' || c == u'd')) {
            // A run longer than four is capped and the rest is read as a new run. The length 1 to
            // 4 picks number, two-digit number, short name or long name, so "MMM" gives
            // MesicKratky.
            opakovani = qMin<qsizetype>(opakovani, 4);
            static constexpr PoleVzoru mesic[] = {PoleVzoru::Mesic1, PoleVzoru::Mesic2, PoleVzoru::MesicKratky, PoleVzoru::MesicDlouhy};
            static constexpr PoleVzoru den[] = {PoleVzoru::Den1, PoleVzoru::Den2, PoleVzoru::DenKratky, PoleVzoru::DenDlouhy};
            pridejPole((c == u'M' ? mesic : den)[opakovani - 1]);
        } else if (!datum && (c == u'h' || c == u'H' || c == u'm' || c == u's')) {
            // Hour, minute and second fields take one or two characters, so "hhh" becomes Hodina2
            // followed by Hodina1.
            opakovani = qMin<qsizetype>(opakovani, 2);
            const bool dve = opakovani == 2;
            switch (c) {
            case u'h': pridejPole(dve ? PoleVzoru::Hodina2 : PoleVzoru::Hodina1); break;
            case u'H': pridejPole(dve ? PoleVzoru::Hodina24_2 : PoleVzoru::Hodina24_1); break;
            case u'm': pridejPole(dve ? PoleVzoru::Minuta2 : PoleVzoru::Minuta1); break;
            default: pridejPole(dve ? PoleVzoru::Sekunda2 : PoleVzoru::Sekunda1); break;
            }
        } else if (!datum && (c == u'a' || c == u'A')) {
            // An a or A followed by a p of either case is one two-character field. When the p
            // matches the case of the a, or there is no p, the case is fixed: upper for "AP" or
            // "A", lower for "ap" or "a". Mixed case such as "Ap" gives AmPm.
            const bool sP = i + 1 < vzor.size() && vzor[i + 1].toLower() == QLatin1Char('p');
            opakovani = sP ? 2 : 1;
            if (!sP || vzor[i + 1] == (c == u'A' ? QLatin1Char('P') : QLatin1Char('p')))
                pridejPole(c == u'A' ? PoleVzoru::AmPmVelke : PoleVzoru::AmPmMale);
            else
                pridejPole(PoleVzoru::AmPm);
        } else if (!datum && c == u'z') {
            // Three or more z's give Milisekundy3 and consume three; one or two give Milisekundy1
            // and consume one, so "zz" becomes two Milisekundy1 fields.
            opakovani = opakovani >= 3 ? 3 : 1;
            pridejPole(opakovani == 3 ? PoleVzoru::Milisekundy3 : PoleVzoru::Milisekundy1);
        } else if (!datum && c == u't') {
            opakovani = 1; // time zones are not shown (dlouhyFormatCasu drops them)
        } else {
            pouzito = false;
        }
        // A character that is no field for this kind of pattern, such as M in a time pattern,
        // stays literal text for its whole run.
        if (!pouzito)
            pridejText(QString(opakovani, z));
        i += opakovani;
    }
    if (!text.isEmpty())
        v.prvky.push_back({PoleVzoru::Text, text.toUtf8()});
    return v;
}

namespace {

int dvojcisli(const char* p, bool& ok)
{
    // ok is only ever set to false, so callers start it at true and check it once after several
    // calls.
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') {
        ok = false;
        return 0;
    }
    return (p[0] - '0') * 10 + (p[1] - '0');
}

int dnuVMesici(int rok, int mesic)
{
    static constexpr int dny[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap years: divisible by 4 but not by 100, or divisible by 400, so year 0 is a
    // leap year. mesic must be 1 to 12 to index the table, which is why callers check the month
    // first.
    if (mesic == 2 && ((rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0))
        return 29;
    return dny[mesic - 1];
}

// "HH:MM", "HH:MM:SS", "HH:MM:SS.fff…"
bool prectiCas(const char* p, const char* konec, DatumCas& v)
{
    // Length 5 is "HH:MM". A length of 6 or 7, a missing second colon, or a dot with no digits
    // after it fails.
    const qsizetype n = konec - p;
    if (n < 5 || p[2] != ':')
        return false;
    bool ok = true;
    v.hodina = dvojcisli(p, ok);
    v.minuta = dvojcisli(p + 3, ok);
    if (n > 5) {
        if (n < 8 || p[5] != ':')
            return false;
        v.sekunda = dvojcisli(p + 6, ok);
        if (n > 8) {
            if (p[8] != '.' || n == 9)
                return false;
            // Only the first three fraction digits build the milliseconds, and the rest is padded,
            // so ".5" gives 500 and ".1234" gives 123. zlomek notes any non-zero digit, even the
            // fourth, which makes pridejDatumCas refuse the value.
            int cifer = 0;
            for (const char* q = p + 9; q < konec; ++q) {
                if (*q < '0' || *q > '9')
                    return false;
                if (*q != '0')
                    v.zlomek = true;
                if (cifer < 3) { // further digits are below a millisecond
                    v.milisekundy = v.milisekundy * 10 + (*q - '0');
                    ++cifer;
                }
            }
            for (; cifer < 3; ++cifer)
                v.milisekundy *= 10;
        }
    }
    v.maCas = true;
    return ok && v.hodina < 24 && v.minuta < 60 && v.sekunda < 60;
}

} // namespace

bool prectiDatumCas(QByteArrayView text, DatumCas& v)
{
    // v is reset first, so fields the text lacks, such as the date of a bare time, stay zero and
    // false.
    v = DatumCas();
    const char* p = text.data();
    const char* konec = p + text.size();
    const qsizetype n = text.size();
    if (n >= 10 && p[4] == '-' && p[7] == '-') {
        bool ok = true;
        // The year is read as two digit pairs, so "0123" gives 1 * 100 + 23 = 123. Only texts with
        // dashes at indexes 4 and 7 take the date path.
        v.rok = dvojcisli(p, ok) * 100 + dvojcisli(p + 2, ok);
        v.mesic = dvojcisli(p + 5, ok);
        v.den = dvojcisli(p + 8, ok);
        if (!ok || v.mesic < 1 || v.mesic > 12 || v.den < 1 || v.den > dnuVMesici(v.rok, v.mesic))
            return false;
        v.maDatum = true;
        if (n == 10)
            return true;
        // After a date there must be a blank or "T" and then a valid time; a text that ends right
        // after the "T" fails in prectiCas because the time has length zero.
        if (p[10] != ' ' && p[10] != 'T')
            return false;
        return prectiCas(p + 11, konec, v);
    }
    return prectiCas(p, konec, v);
}

QString kratkyFormatData(const QLocale& mistni)
{
    const QString f = mistni.dateFormat(QLocale::ShortFormat);
    QString vysledek;
    for (const Kus& k : rozdelVzor(f)) {
        // Only unquoted runs of two or three y's are widened, while a lone y and runs of four or
        // more are kept, so "d.M.yy" becomes "d.M.yyyy".
        const QStringView kus = QStringView(f).mid(k.od, k.delka);
        // A two-digit year ("yy") cannot tell 1924 from 2024.
        if (!k.citace && kus[0] == QLatin1Char('y') && (k.delka == 2 || k.delka == 3))
            vysledek += QLatin1String("yyyy");
        else
            vysledek += kus;
    }
    return vysledek;
}

QString dlouhyFormatCasu(const QLocale& mistni)
{
    const QString f = mistni.timeFormat(QLocale::LongFormat);
    std::vector<Kus> kusy = rozdelVzor(f);
    const auto text = [&](size_t i) { return QStringView(f).mid(kusy[i].od, kusy[i].delka); };
    // The time zone ("t", also "(t)", "[t]") goes with the spaces and commas
    // that separate it from the time.
    for (size_t i = 0; i < kusy.size();) {
        if (kusy[i].citace || text(i)[0] != QLatin1Char('t')) {
            ++i;
            continue;
        }
        size_t od = i;
        size_t po = i + 1;
        // A zone between unquoted "(" and ")" pieces, or "[" and "]" pieces, is removed with its
        // brackets. Each bracket must be a piece of its own, which a single character is.
        if (od > 0 && po < kusy.size() && !kusy[od - 1].citace && !kusy[po].citace
            && ((text(od - 1) == u"(" && text(po) == u")") || (text(od - 1) == u"[" && text(po) == u"]"))) {
            --od;
            ++po;
        }
        // When something comes before the zone, the blank and comma pieces before it go; a zone at
        // the very start takes the ones after it. So "HH:mm:ss t" and "t HH:mm:ss" both become
        // "HH:mm:ss". A quoted piece stops the widening.
        if (od > 0) {
            while (od > 0 && !kusy[od - 1].citace && jeOddelovacZony(text(od - 1)))
                --od;
        } else {
            while (po < kusy.size() && !kusy[po].citace && jeOddelovacZony(text(po)))
                ++po;
        }
        kusy.erase(kusy.begin() + qsizetype(od), kusy.begin() + qsizetype(po));
        // Erasing shifts the later pieces down, so scanning resumes at od.
        i = od;
    }
    QString vysledek;
    for (size_t i = 0; i < kusy.size(); ++i)
        vysledek += text(i);
    return vysledek;
}

QString oddelovacCasu(const QLocale& mistni)
{
    const QString f = mistni.timeFormat(QLocale::ShortFormat);
    const std::vector<Kus> kusy = rozdelVzor(f);
    // Finds the first unquoted h or H piece whose piece two places on is an unquoted m piece. The
    // piece between them is the separator, decoded when it is quoted, so "HH.mm" gives ".". A
    // pattern with no such triple falls back to ":".
    for (size_t i = 0; i + 2 < kusy.size(); ++i) {
        const QChar z = f[kusy[i].od];
        if (!kusy[i].citace && (z == QLatin1Char('h') || z == QLatin1Char('H'))
            && !kusy[i + 2].citace && f[kusy[i + 2].od] == QLatin1Char('m')) {
            const QStringView oddelovac = QStringView(f).mid(kusy[i + 1].od, kusy[i + 1].delka);
            return kusy[i + 1].citace ? textCitace(oddelovac) : oddelovac.toString();
        }
    }
    return QStringLiteral(":");
}

QString casoveRazitko(const QDateTime& kdy, const QLocale& mistni)
{
    const QString o = oddelovacCasu(mistni);
    const QDate d = kdy.date();
    const QTime t = kdy.time();
    return QStringLiteral("-- %1-%2-%3 %4%5%6%7%8.%9")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour())
        .arg(o)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(o)
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(t.msec(), 3, 10, QLatin1Char('0'));
}

// ------------------------------------------------------ writing dates, times

namespace {

int denVTydnu(int rok, int mesic, int den) // 1 = Monday .. 7 = Sunday
{
    // January and February count as months of the previous year, so its leap day is already past.
    // A sum of 0 is Sunday and maps to 7. With rok at least 1, as pridejDatumCas ensures, no term
    // is negative. For year 1, month 1, day 1, rok becomes 0 and the sum is 1, a Monday.
    static constexpr int posun[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (mesic < 3)
        --rok;
    const int d = (rok + rok / 4 - rok / 100 + rok / 400 + posun[mesic - 1] + den) % 7;
    return d == 0 ? 7 : d;
}

void formatuj(Pripis& cil, const Vzor& vzor, const Data& d, const DatumCas& v)
{
    for (const Prvek& p : vzor.prvky) {
        switch (p.pole) {
        case PoleVzoru::Text: cil.append(p.text); break;
        case PoleVzoru::Rok4: pridejPoleCisla(cil, d, v.rok, 4); break;
        case PoleVzoru::Rok2: pridejPoleCisla(cil, d, v.rok % 100, 2); break;
        case PoleVzoru::Mesic1: pridejPoleCisla(cil, d, v.mesic, 1); break;
        case PoleVzoru::Mesic2: pridejPoleCisla(cil, d, v.mesic, 2); break;
        // Month names are indexed by the month number, and day names by the 1 to 7 of denVTydnu,
        // directly.
        case PoleVzoru::MesicKratky: cil.append(d.mesiceKratke[size_t(v.mesic)]); break;
        case PoleVzoru::MesicDlouhy: cil.append(d.mesiceDlouhe[size_t(v.mesic)]); break;
        case PoleVzoru::Den1: pridejPoleCisla(cil, d, v.den, 1); break;
        case PoleVzoru::Den2: pridejPoleCisla(cil, d, v.den, 2); break;
        case PoleVzoru::DenKratky: cil.append(d.dnyKratke[size_t(denVTydnu(v.rok, v.mesic, v.den))]); break;
        case PoleVzoru::DenDlouhy: cil.append(d.dnyDlouhe[size_t(denVTydnu(v.rok, v.mesic, v.den))]); break;
        case PoleVzoru::Hodina1:
        case PoleVzoru::Hodina2: {
            int h = v.hodina;
            // On a twelve-hour clock 0 becomes 12, 13 to 23 become 1 to 11, and 12 stays 12; AM
            // covers hours 0 to 11.
            if (vzor.dvanactHodin) {
                if (h > 12)
                    h -= 12;
                else if (h == 0)
                    h = 12;
            }
            pridejPoleCisla(cil, d, h, p.pole == PoleVzoru::Hodina2 ? 2 : 1);
            break;
        }
        case PoleVzoru::Hodina24_1: pridejPoleCisla(cil, d, v.hodina, 1); break;
        case PoleVzoru::Hodina24_2: pridejPoleCisla(cil, d, v.hodina, 2); break;
        case PoleVzoru::Minuta1: pridejPoleCisla(cil, d, v.minuta, 1); break;
        case PoleVzoru::Minuta2: pridejPoleCisla(cil, d, v.minuta, 2); break;
        case PoleVzoru::Sekunda1: pridejPoleCisla(cil, d, v.sekunda, 1); break;
        case PoleVzoru::Sekunda2: pridejPoleCisla(cil, d, v.sekunda, 2); break;
        // Only times without a fraction of a second are formatted here.
        case PoleVzoru::Milisekundy1: pridejPoleCisla(cil, d, 0, 1); break;
        case PoleVzoru::Milisekundy3: pridejPoleCisla(cil, d, 0, 3); break;
        case PoleVzoru::AmPmVelke: cil.append(v.hodina < 12 ? d.amVelke : d.pmVelke); break;
        case PoleVzoru::AmPmMale: cil.append(v.hodina < 12 ? d.amMale : d.pmMale); break;
        case PoleVzoru::AmPm: cil.append(v.hodina < 12 ? d.am : d.pm); break;
        }
    }
}

} // namespace

bool hodnoty::pridejDatumCas(Pripis& cil, QByteArrayView text, TypPole typ, const Data& d)
{
    DatumCas v;
    // Every false return comes before anything is appended to cil, so on false the caller can
    // still write the value another way.
    if (!prectiDatumCas(text, v) || v.zlomek || (v.maDatum && v.rok < 1))
        return false;
    const bool nulovyCas = v.hodina == 0 && v.minuta == 0 && v.sekunda == 0;
    switch (typ) {
    // ftDate also accepts a date with an explicit zero time, such as "YYYY-MM-DD 00:00:00", and
    // writes only the date.
    case TypPole::ftDate:
        if (!v.maDatum || !nulovyCas)
            return false;
        formatuj(cil, d.datum, d, v);
        return true;
    case TypPole::ftTime:
        if (v.maDatum)
            return false;
        formatuj(cil, d.cas, d, v);
        return true;
    default:
        // Other types need a date and add a blank and the time unless the time is midnight, which
        // is the form prectiMistniDatumCas reads for ftDateTime.
        if (!v.maDatum)
            return false;
        formatuj(cil, d.datum, d, v);
        if (!nulovyCas) {
            cil.append(' ');
            formatuj(cil, d.cas, d, v);
        }
        return true;
    }
}

// ------------------------------------------------------ reading dates, times

namespace {

// nejmene to nejvic digits.
bool ctiCislo(const char*& p, const char* konec, const Data& d, int nejvic, int& hodnota, int nejmene = 1)
{
    // Digits are taken greedily up to nejvic. When cislice fails, p is restored, so the next
    // element starts right behind the last digit. A month field given "123" reads 12 and leaves
    // "3".
    hodnota = 0;
    int n = 0;
    while (n < nejvic) {
        const char* zpet = p;
        const int c = cislice(p, konec, d);
        if (c < 0) {
            p = zpet;
            break;
        }
        hodnota = hodnota * 10 + c;
        ++n;
    }
    return n >= nejmene;
}

// The longest of the names that the text continues with; its index or -1.
template <size_t N>
int ctiJmeno(const char*& p, const char* konec, const std::array<QByteArray, N>& jmena, size_t od)
{
    // Only a strictly longer match replaces the best one, so among names of equal length the first
    // wins. p moves by the match length, which is zero when nothing matched. Month names are
    // searched from index 1, so the index found is the month number.
    int nejlepsi = -1;
    qsizetype delka = 0;
    for (size_t i = od; i < N; ++i) {
        if (jmena[i].size() > delka && zacinaNa(p, konec, jmena[i])) {
            nejlepsi = int(i);
            delka = jmena[i].size();
        }
    }
    p += delka;
    return nejlepsi;
}

bool ctiText(const char*& p, const char* konec, QByteArrayView text)
{
    const char* t = text.data();
    const char* tKonec = t + text.size();
    while (t < tKonec) {
        // White space in the pattern matches a blank run of any non-zero length in the text, as
        // delkaMezery measures both; every other byte must match exactly.
        const qsizetype mezeraVzoru = delkaMezery(t, tKonec);
        if (mezeraVzoru > 0) {
            const qsizetype mezera = delkaMezery(p, konec);
            if (mezera == 0)
                return false;
            t += mezeraVzoru;
            p += mezera;
        } else {
            if (p == konec || *p != *t)
                return false;
            ++p;
            ++t;
        }
    }
    return true;
}

// Reads the fields of a pattern from the text at p; moves p behind them.
bool ctiVzor(const Vzor& vzor, const Data& d, const char*& p, const char* konec, DatumCas& v)
{
    // A twelve-hour hour waits in hodina12 until all elements are read, because the AM/PM text may
    // come before or after it.
    int pm = -1; // -1 no AM/PM in the text, 0 AM, 1 PM
    int hodina12 = -1;
    int zbytek = 0;
    for (const Prvek& prvek : vzor.prvky) {
        switch (prvek.pole) {
        case PoleVzoru::Text:
            if (!ctiText(p, konec, prvek.text))
                return false;
            break;
        case PoleVzoru::Rok4:
            if (!ctiCislo(p, konec, d, 4, v.rok, 4))
                return false;
            break;
        case PoleVzoru::Rok2:
            return false; // the short date pattern always has a four-digit year
        case PoleVzoru::Mesic1:
        case PoleVzoru::Mesic2:
            if (!ctiCislo(p, konec, d, 2, v.mesic))
                return false;
            break;
        case PoleVzoru::MesicKratky:
        case PoleVzoru::MesicDlouhy:
            v.mesic = ctiJmeno(p, konec, prvek.pole == PoleVzoru::MesicKratky ? d.mesiceKratke : d.mesiceDlouhe, 1);
            if (v.mesic < 0)
                return false;
            break;
        case PoleVzoru::Den1:
        case PoleVzoru::Den2:
            if (!ctiCislo(p, konec, d, 2, v.den))
                return false;
            break;
        case PoleVzoru::DenKratky:
        case PoleVzoru::DenDlouhy:
            // Day names are matched against the list but are not checked against the date.
            if (ctiJmeno(p, konec, prvek.pole == PoleVzoru::DenKratky ? d.dnyKratke : d.dnyDlouhe, 1) < 0)
                return false;
            break;
        case PoleVzoru::Hodina1:
        case PoleVzoru::Hodina2:
            if (!ctiCislo(p, konec, d, 2, vzor.dvanactHodin ? hodina12 : v.hodina))
                return false;
            break;
        case PoleVzoru::Hodina24_1:
        case PoleVzoru::Hodina24_2:
            if (!ctiCislo(p, konec, d, 2, v.hodina))
                return false;
            break;
        case PoleVzoru::Minuta1:
        case PoleVzoru::Minuta2:
            if (!ctiCislo(p, konec, d, 2, v.minuta))
                return false;
            break;
        case PoleVzoru::Sekunda1:
        case PoleVzoru::Sekunda2:
            if (!ctiCislo(p, konec, d, 2, v.sekunda))
                return false;
            break;
        case PoleVzoru::Milisekundy1:
        case PoleVzoru::Milisekundy3:
            // Both widths read up to three digits, and the digits must all be zero.
            if (!ctiCislo(p, konec, d, 3, zbytek) || zbytek != 0)
                return false; // the value texts write no fractions of a second
            break;
        case PoleVzoru::AmPmVelke:
        case PoleVzoru::AmPmMale:
        case PoleVzoru::AmPm: {
            // All six AM/PM texts are accepted whatever the case of the field; an even index means
            // AM and an odd one PM.
            const std::array<QByteArray, 6> texty{d.am, d.pm, d.amVelke, d.pmVelke, d.amMale, d.pmMale};
            const int i = ctiJmeno(p, konec, texty, 0);
            if (i < 0)
                return false;
            pm = i % 2;
            break;
        }
        }
    }
    // The conversion needs an AM/PM text and an hour from 1 to 12: 12 AM gives 0, 12 PM gives 12
    // and 1 PM gives 13.
    if (vzor.dvanactHodin && hodina12 >= 0) {
        if (pm < 0 || hodina12 < 1 || hodina12 > 12)
            return false;
        v.hodina = hodina12 % 12 + (pm == 1 ? 12 : 0);
    }
    return true;
}

// Two digits at w, which moves behind them.
void pisDvojcisli(char*& w, int n)
{
    *w++ = char('0' + n / 10);
    *w++ = char('0' + n % 10);
}

} // namespace

bool prectiMistniDatumCas(QByteArrayView text, TypPole typ, const MistniFormaty& formaty, QByteArray& iso)
{
    const Data& d = formaty.data();
    const char* p = text.data();
    const char* konec = p + text.size();
    DatumCas v;
    // Any type other than ftDate and ftTime reads both a date and a time.
    const bool datum = typ != TypPole::ftTime;
    const bool cas = typ != TypPole::ftDate;
    if (datum && !ctiVzor(d.datum, d, p, konec, v))
        return false;
    if (cas) {
        // A text that ends right after the date is a midnight value, and v's time fields stay
        // zero.
        if (datum && p == konec) {
            // A date and time at midnight shows the date only.
        } else {
            if (datum) {
                const qsizetype mezera = delkaMezery(p, konec);
                if (mezera == 0)
                    return false;
                p += mezera;
            }
            if (!ctiVzor(d.cas, d, p, konec, v))
                return false;
        }
    }
    if (p != konec)
        return false;
    // A date pattern without a year leaves rok at 0, which fails here, as does a day that does not
    // exist in its month.
    if (datum && (v.rok < 1 || v.mesic < 1 || v.mesic > 12 || v.den < 1 || v.den > dnuVMesici(v.rok, v.mesic)))
        return false;
    if (v.hodina > 23 || v.minuta > 59 || v.sekunda > 59)
        return false;
    // Rok4 reads at most four digits, so the year fits two digit pairs and the text is at most 19
    // bytes; ftTime writes only "HH:MM:SS".
    char buf[20]; // "YYYY-MM-DD HH:MM:SS"
    char* w = buf;
    if (datum) {
        pisDvojcisli(w, v.rok / 100);
        pisDvojcisli(w, v.rok % 100);
        *w++ = '-';
        pisDvojcisli(w, v.mesic);
        *w++ = '-';
        pisDvojcisli(w, v.den);
    }
    if (cas) {
        if (datum)
            *w++ = ' ';
        pisDvojcisli(w, v.hodina);
        *w++ = ':';
        pisDvojcisli(w, v.minuta);
        *w++ = ':';
        pisDvojcisli(w, v.sekunda);
    }
    iso.resize(w - buf);
    std::memcpy(iso.data(), buf, size_t(w - buf));
    return true;
}
