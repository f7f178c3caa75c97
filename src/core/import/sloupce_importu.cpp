/*
 * Matches a file's column names to the columns of an existing table, converts each imported value
 * into an SQLite value, and guesses the column types for a new table. PrirazeniSloupcu tries three
 * matching rules in order (exact, trimmed and case-folded, then xmlJmeno), and each table column
 * can be claimed only once. PlneniTabulky sends every value, by the kind of its target column,
 * into a reused HodnotaImportu or straight into the table as text. OdhadTypu gathers evidence per
 * column from the values and turns it into a decimal-separator state and an INTEGER, REAL or TEXT
 * type. sloupceNoveTabulky, navrhniSloupce and sqlNoveTabulky build the definitions and the CREATE
 * TABLE text from that, and jmenoNoveTabulky derives a free table name from the file name.
 */
#include "import/sloupce_importu.h"

#include "text/textove_funkce.h"
#include "text/xml_jmeno.h"
#include "sql/identifikatory.h"
#include "sqlite/spojeni.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>

namespace {

// How many names a message lists.
constexpr int kVypsanychJmen = 20;

QString klicBezVelikosti(const QString& jmeno)
{
    return jmeno.trimmed().toCaseFolded();
}

bool jeCislice(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// ------------------------------------------------------------ column matching

PrirazeniSloupcu::PrirazeniSloupcu(const std::vector<Pole>& sloupce)
{
    // Three parallel lists indexed by table column hold one key per matching rule; m_obsazeny
    // marks the columns already claimed.
    for (const Pole& p : sloupce) {
        m_jmena.push_back(p.jmeno);
        m_bezVelikosti.push_back(klicBezVelikosti(p.jmeno));
        m_xml.push_back(xmlJmeno(p.jmeno));
    }
    m_obsazeny.assign(m_jmena.size(), false);
}

// Rule 0 compares names exactly, rule 1 compares trimmed, case-folded keys and rule 2 compares
// xmlJmeno keys. The method returns the first unclaimed column whose key is equal, or -1.
int PrirazeniSloupcu::najdi(const QString& jmeno, int pravidlo) const
{
    const QString klic = pravidlo == 0 ? jmeno : pravidlo == 1 ? klicBezVelikosti(jmeno) : xmlJmeno(jmeno);
    const std::vector<QString>& jmena = pravidlo == 0 ? m_jmena : pravidlo == 1 ? m_bezVelikosti : m_xml;
    for (size_t c = 0; c < jmena.size(); ++c)
        if (!m_obsazeny[c] && jmena[c] == klic)
            return int(c);
    return -1;
}

// Results are remembered by the original name, so asking again returns the same column (or -1) and
// claims nothing new. An empty name never matches and is remembered as -1.
int PrirazeniSloupcu::sloupec(const QString& jmeno)
{
    const auto it = m_znama.constFind(jmeno);
    if (it != m_znama.cend())
        return *it;
    // Names that differ only in letter case ("id", "ID") are made unique as
    // a new table's columns are named ("id", "ID:1").
    const QString jedinecne = jmeno.isEmpty() ? jmeno : m_jedinecna.pridej(jmeno);
    int c = -1;
    for (int pravidlo = 0; pravidlo < 3 && c < 0 && !jedinecne.isEmpty(); ++pravidlo)
        c = najdi(jedinecne, pravidlo);
    if (c >= 0)
        m_obsazeny[size_t(c)] = true;
    m_znama.insert(jmeno, c);
    return c;
}

// Each rule is applied to every name before the next rule is tried. That way an exact match claims
// its column before a looser match of an earlier name could take it.
std::vector<int> PrirazeniSloupcu::sloupce(const QStringList& jmena)
{
    // Empty names stay empty; the others are made unique.
    QStringList neprazdna;
    for (const QString& j : jmena)
        if (!j.isEmpty())
            neprazdna.append(j);
    neprazdna = jedinecnaJmena(neprazdna);
    QStringList jedinecna;
    // k advances only over non-empty names, which keeps the unique names aligned with their
    // positions; empty names keep -1.
    for (qsizetype i = 0, k = 0; i < jmena.size(); ++i)
        jedinecna.append(jmena[i].isEmpty() ? QString() : neprazdna[k++]);
    std::vector<int> vysledek(size_t(jmena.size()), -1);
    for (int pravidlo = 0; pravidlo < 3; ++pravidlo) {
        for (qsizetype i = 0; i < jedinecna.size(); ++i) {
            if (vysledek[size_t(i)] >= 0 || jedinecna[i].isEmpty())
                continue;
            const int c = najdi(jedinecna[i], pravidlo);
            if (c >= 0) {
                vysledek[size_t(i)] = c;
                m_obsazeny[size_t(c)] = true;
            }
        }
    }
    return vysledek;
}

// Lists at most 20 quoted names; for example, 25 names give 20 quoted names followed by " a 5
// dalších".
QString vycetJmen(const QStringList& jmena)
{
    QStringList uvozena;
    for (qsizetype i = 0; i < jmena.size() && i < kVypsanychJmen; ++i)
        uvozena.append(uvozHodnotu(jmena[i]));
    QString text = uvozena.join(QStringLiteral(", "));
    if (jmena.size() > kVypsanychJmen)
        text += QStringLiteral(" a %1 dalších").arg(jmena.size() - kVypsanychJmen);
    return text;
}

// ------------------------------------------------------------ values

bool cisloJson(QByteArrayView text, bool& jeCele, qint64& cele, double& realne)
{
    // Text containing '.', 'e' or 'E' is read as a double, and any other text as a qint64.
    const char* const z = text.data();
    const char* const k = z + text.size();
    bool desetinne = false;
    for (const char c : text)
        if (c == '.' || c == 'e' || c == 'E')
            desetinne = true;
    // An integer beyond the range of qint64 makes from_chars fail, so the result is false.
    if (!desetinne) {
        const auto [kde, chyba] = std::from_chars(z, k, cele);
        jeCele = true;
        return chyba == std::errc() && kde == k;
    }
    jeCele = false;
    const auto [kde, chyba] = std::from_chars(z, k, realne);
    // rad estimates the decimal exponent of the first significant digit. Example: "1.5e400" gives
    // rad 0 + 400 > 0, so the result is infinity. "0.001e-400" gives rad -3 - 400, so the result
    // is 0, and a leading minus sign makes either one negative.
    if (chyba == std::errc::result_out_of_range) {
        // Beyond the range of a double: infinity or zero, as SQLite reads it.
        // The magnitude from the digits before the point (or the zeros after
        // it) and the exponent.
        const char* p = z;
        const bool zaporne = p < k && *p == '-';
        if (zaporne)
            ++p;
        qint64 rad = 0;
        while (p < k && *p == '0')
            ++p;
        const char* cele = p;
        while (p < k && jeCislice(*p))
            ++p;
        rad = p - cele - 1;
        if (p < k && *p == '.') {
            ++p;
            if (p - 1 == cele) { // "0.000…": the zeros after the point
                const char* nuly = p;
                while (p < k && *p == '0')
                    ++p;
                rad = -(p - nuly) - 1;
            }
            while (p < k && jeCislice(*p))
                ++p;
        }
        if (p < k && (*p == 'e' || *p == 'E')) {
            ++p;
            qint64 exponent = 0;
            const bool zapornyExponent = p < k && *p == '-';
            if (p < k && (*p == '-' || *p == '+'))
                ++p;
            for (; p < k && jeCislice(*p); ++p)
                exponent = qMin<qint64>(exponent * 10 + (*p - '0'), qint64(1) << 40);
            rad += zapornyExponent ? -exponent : exponent;
        }
        realne = rad > 0 ? HUGE_VAL : 0.0;
        if (zaporne)
            realne = -realne;
        return true;
    }
    return chyba == std::errc() && kde == k;
}

// m_druhy holds 1 for text columns, 2 for numeric columns and 0 for all others, which is the kind
// hodnota switches on.
PlneniTabulky::PlneniTabulky(TabulkaImportu& tabulka, const MistniFormaty& formaty, CislaSloupcu cisla)
    : m_tabulka(tabulka), m_formaty(formaty), m_cisla(std::move(cisla))
{
    for (int c = 0; c < tabulka.pocetPoli(); ++c) {
        const TypPole typ = tabulka.pole(c).typ;
        m_typy.push_back(typ);
        m_druhy.push_back(jeTextovy(typ) ? 1 : jeCiselny(typ) ? 2 : 0);
    }
}

// The autoincrement column is skipped entirely. Every path ends either in nastavText (the value
// kept as text) or in nastav with m_prevod filled.
void PlneniTabulky::hodnota(int sloupec, DruhHodnoty druh, QByteArrayView text)
{
    if (sloupec == m_tabulka.autoInc())
        return;
    const quint8 druhSloupce = m_druhy[size_t(sloupec)];
    const bool textovy = druhSloupce == 1;
    HodnotaImportu& h = m_prevod;
    switch (druh) {
    case DruhHodnoty::Null:
        h.typ = SQLITE_NULL;
        break;
    case DruhHodnoty::Text:
        if (text.isEmpty()) {
            // An empty quoted field: an empty text where a text goes (and
            // in a column without a type, where a text stays a text).
            h.typ = textovy || m_typy[size_t(sloupec)] == TypPole::ftVariant ? SQLITE_TEXT : SQLITE_NULL;
            h.bajty.resize(0);
            break;
        }
        // A numeric column that holds only blanks gets NULL. Otherwise the conversion goes through
        // m_cisla with this column's separators.
        if (druhSloupce == 2) {
            // A number as the file writes it.
            const QByteArrayView t = orizniMezery(text);
            bool jeCele = false;
            if (t.isEmpty()) {
                h.typ = SQLITE_NULL;
                break;
            }
            if (m_cisla.preved(sloupec, t, jeCele, h.cislo, h.realne)) {
                h.typ = jeCele ? SQLITE_INTEGER : SQLITE_FLOAT;
                break;
            }
        } else if (!textovy && prevedText(text, m_typy[size_t(sloupec)], m_formaty, h)) {
            break;
        }
        // A value that no conversion accepts is kept as the text the file wrote.
        m_tabulka.nastavText(sloupec, text);
        return;
    // A JSON number in a text column keeps its digits as written, and so does one that cisloJson
    // rejects.
    case DruhHodnoty::Cislo: {
        bool jeCele = false;
        if (textovy || !cisloJson(text, jeCele, h.cislo, h.realne)) {
            m_tabulka.nastavText(sloupec, text);
            return;
        }
        h.typ = jeCele ? SQLITE_INTEGER : SQLITE_FLOAT;
        break;
    }
    // In a text column a boolean is stored as the words; anywhere else it is stored as 1 or 0.
    case DruhHodnoty::Pravda:
    case DruhHodnoty::Nepravda:
        if (textovy) {
            m_tabulka.nastavText(sloupec, druh == DruhHodnoty::Pravda ? QByteArrayView("true") : QByteArrayView("false"));
            return;
        }
        h.typ = SQLITE_INTEGER;
        h.cislo = druh == DruhHodnoty::Pravda ? 1 : 0;
        break;
    case DruhHodnoty::Json:
        m_tabulka.nastavText(sloupec, text);
        return;
    }
    // h is the member m_prevod, reused across calls, so resize(0) above keeps its buffer.
    m_tabulka.nastav(sloupec, h);
}

// ------------------------------------------------------------ types of a new table

namespace {

// Significant digits of a number's text (without the exponent), leading
// zeros not counted.
int platnychCislic(QByteArrayView t)
{
    // Non-digits are skipped before the leading-zero test. Example: "0.00123450" counts 1, 2, 3,
    // 4, 5 and 0, giving 6.
    int n = 0;
    bool zacatek = true;
    for (const char c : t) {
        if (c == 'e' || c == 'E')
            break;
        if (!jeCislice(c))
            continue;
        if (zacatek && c == '0')
            continue;
        zacatek = false;
        ++n;
    }
    return n;
}

} // namespace

// The list grows on demand as values for higher columns arrive; najdi never grows it.
OdhadTypu::Sloupec& OdhadTypu::sloupec(int i)
{
    if (size_t(i) >= m_sloupce.size())
        m_sloupce.resize(size_t(i) + 1);
    return m_sloupce[size_t(i)];
}

const OdhadTypu::Sloupec* OdhadTypu::najdi(int i) const
{
    return size_t(i) < m_sloupce.size() ? &m_sloupce[size_t(i)] : nullptr;
}

void OdhadTypu::text(int i)
{
    sloupec(i).text = true;
}

// The JSON kind only widens: anything replaces Zadny, Text replaces everything, and Realne
// replaces Cele. Null values are ignored, and once s.text is set no later text value changes the
// column.
void OdhadTypu::hodnota(int i, DruhHodnoty druhHodnoty, QByteArrayView text)
{
    Sloupec& s = sloupec(i);
    const auto pridejJson = [&s](Druh d) {
        if (s.json == Druh::Zadny || d == Druh::Text || (s.json == Druh::Cele && d == Druh::Realne))
            s.json = d;
    };
    switch (druhHodnoty) {
    case DruhHodnoty::Null:
        return;
    case DruhHodnoty::Pravda:
    case DruhHodnoty::Nepravda:
        pridejJson(Druh::Cele);
        return;
    case DruhHodnoty::Json:
        s.text = true;
        return;
    case DruhHodnoty::Cislo: {
        bool jeCele = false;
        qint64 cele = 0;
        double realne = 0;
        if (!cisloJson(text, jeCele, cele, realne)) {
            s.text = true;
        } else {
            pridejJson(jeCele ? Druh::Cele : Druh::Realne);
            if (jeCele && s.celaJson.isEmpty())
                s.celaJson = text.toByteArray();
        }
        return;
    }
    case DruhHodnoty::Text:
        break;
    }
    if (s.text)
        return; // nothing can change it
    const QByteArrayView t = orizniMezery(text);
    if (t.isEmpty())
        return;
    // Leading zeros are a code, not a number ("007", "-01").
    const char* cifry = t.data() + (t.front() == '-' ? 1 : 0);
    const char* const konec = t.data() + t.size();
    if (cifry + 1 < konec && cifry[0] == '0' && jeCislice(cifry[1])) {
        s.text = true;
        return;
    }
    // With ',' as the delimiter, only the point reading can make a value a number.
    CteniCisla c = prectiObeCteni(t, false);
    if (m_oddelovac == ',')
        c.carka = false;
    // A double keeps 17 significant digits: more would read otherwise.
    if ((c.tecka && !c.celeTecka) || (c.carka && !c.celeCarka)) {
        if (platnychCislic(t) > 17) {
            if (c.tecka && !c.celeTecka)
                c.tecka = false;
            if (c.carka && !c.celeCarka)
                c.carka = false;
        }
    }
    if (!c.tecka && !c.carka) {
        s.text = true;
        return;
    }
    s.cisla = true;
    // The AND narrows the readings, so a reading that one value rejected stays off for the rest of
    // the column.
    s.tecka = s.tecka && c.tecka;
    s.carka = s.carka && c.carka;
    // realneT records any non-integer value under the point reading; celaT keeps the first integer
    // text, for celeVRealnem.
    if (c.tecka) {
        s.realneT = s.realneT || !c.celeTecka;
        if (c.celeTecka && s.celaT.isEmpty())
            s.celaT = t.toByteArray();
    }
    if (c.carka) {
        s.realneC = s.realneC || !c.celeCarka;
        if (c.celeCarka && s.celaC.isEmpty())
            s.celaC = t.toByteArray();
    }
    // Both readings accept the value but do not agree on it; the first such text is kept for
    // nejasnaHodnota.
    if (c.tecka && c.carka && !c.stejne) {
        s.lisiSe = true;
        if (s.nejasna.isEmpty())
            s.nejasna = t.toByteArray();
    }
}

// Both readings surviving give Otevreny when every value agreed and Zadny when some did not.
// Neither reading surviving also gives Zadny.
CislaSloupcu::Stav OdhadTypu::stav(const Sloupec& s)
{
    using S = CislaSloupcu::Stav;
    if (!s.cisla)
        return S::Otevreny;
    if (s.tecka && s.carka)
        return s.lisiSe ? S::Zadny : S::Otevreny;
    if (s.tecka)
        return S::Tecka;
    if (s.carka)
        return S::Carka;
    return S::Zadny;
}

CislaSloupcu::Stav OdhadTypu::cisla(int i) const
{
    const Sloupec* s = najdi(i);
    return s ? stav(*s) : CislaSloupcu::Stav::Otevreny;
}

// Text evidence beats everything. A column without text numbers takes its JSON kind. Otherwise the
// separator state decides between integer and real, Otevreny using the point flags. JSON Text then
// overrides that result, and JSON Realne raises it to Realne: a Tecka column of integers that also
// held JSON 2.5 becomes REAL.
OdhadTypu::Druh OdhadTypu::druh(const Sloupec& s)
{
    if (s.text)
        return Druh::Text;
    if (!s.cisla)
        return s.json;
    Druh d = Druh::Text;
    switch (stav(s)) {
    case CislaSloupcu::Stav::Tecka: d = s.realneT ? Druh::Realne : Druh::Cele; break;
    case CislaSloupcu::Stav::Carka: d = s.realneC ? Druh::Realne : Druh::Cele; break;
    case CislaSloupcu::Stav::Otevreny: d = s.realneT ? Druh::Realne : Druh::Cele; break;
    case CislaSloupcu::Stav::Zadny: return Druh::Text;
    }
    if (s.json == Druh::Text)
        return Druh::Text;
    return s.json == Druh::Realne ? Druh::Realne : d;
}

// Columns never seen, or holding only nulls, get TEXT.
QString OdhadTypu::typ(int i) const
{
    const Sloupec* s = najdi(i);
    switch (s ? druh(*s) : Druh::Zadny) {
    case Druh::Cele: return QStringLiteral("INTEGER");
    case Druh::Realne: return QStringLiteral("REAL");
    default: return QStringLiteral("TEXT");
    }
}

// The condition matches exactly the case where stav returns Zadny because of a disagreement.
QString OdhadTypu::nejasnaHodnota(int i) const
{
    const Sloupec* s = najdi(i);
    return s && s->lisiSe && s->tecka && s->carka ? QString::fromUtf8(s->nejasna) : QString();
}

// For a REAL column, returns an integer value the column held: the JSON one first, then the one
// from the reading that stav chose. It returns an empty string when there is none.
QString OdhadTypu::celeVRealnem(int i) const
{
    const Sloupec* s = najdi(i);
    if (!s || druh(*s) != Druh::Realne)
        return QString();
    if (!s->celaJson.isEmpty())
        return QString::fromUtf8(s->celaJson);
    return QString::fromUtf8(stav(*s) == CislaSloupcu::Stav::Carka ? s->celaC : s->celaT);
}

// typ and velikost are derived from the declared type alone.
Pole sloupecTypu(const QString& jmeno, const QString& deklarovanyTyp)
{
    Pole p;
    p.jmeno = jmeno;
    p.deklarovanyTyp = deklarovanyTyp;
    p.typ = odvodTypPole(p.deklarovanyTyp, false, SQLITE_NULL);
    p.velikost = velikostPole(p.typ, p.deklarovanyTyp);
    return p;
}

// Empty names become "sloupec" followed by their 1-based position, for example "sloupec3", before
// all the names are made unique. The types come from odhad by position.
std::vector<Pole> sloupceNoveTabulky(const QStringList& jmena, const OdhadTypu& odhad)
{
    QStringList vsechna;
    for (qsizetype i = 0; i < jmena.size(); ++i)
        vsechna.append(jmena[i].isEmpty() ? QStringLiteral("sloupec%1").arg(i + 1) : jmena[i]);
    vsechna = jedinecnaJmena(vsechna);
    std::vector<Pole> sloupce;
    for (qsizetype i = 0; i < vsechna.size(); ++i)
        sloupce.push_back(sloupecTypu(vsechna[i], odhad.typ(int(i))));
    return sloupce;
}

// navrh.odhad is rebuilt in parallel with navrh.sloupce, one entry per column.
void navrhniSloupce(const QStringList& jmena, const OdhadTypu& odhad, NavrhTabulky& navrh)
{
    navrh.sloupce = sloupceNoveTabulky(jmena, odhad);
    navrh.odhad.clear();
    for (int i = 0; i < int(navrh.sloupce.size()); ++i) {
        NavrhTabulky::Odhad o;
        o.typ = navrh.sloupce[size_t(i)].deklarovanyTyp;
        o.cisla = odhad.cisla(i);
        o.nejasna = odhad.nejasnaHodnota(i);
        o.celeVRealnem = odhad.celeVRealnem(i);
        navrh.odhad.push_back(o);
    }
}

// Keeps ASCII letters, digits and '_', plus any non-ASCII letter, mark or surrogate, and turns
// each run of other characters into one '_' (dropped at the start). Example: "Prodej 3.
// kvartal.csv" becomes "Prodej_3_kvartal".
QString jmenoNoveTabulky(const QString& soubor, const QStringList& tabulky)
{
    const QString zaklad = QFileInfo(soubor).completeBaseName();
    QString jmeno;
    bool podtrzitko = false;
    for (const QChar z : zaklad) {
        const bool ascii = z.unicode() < 0x80;
        const bool platny = ascii ? (z.isLetterOrNumber() || z == QLatin1Char('_'))
                                  : (z.isLetterOrNumber() || z.isMark() || z.isSurrogate());
        if (platny) {
            jmeno += z;
            podtrzitko = z == QLatin1Char('_');
        } else if (!podtrzitko && !jmeno.isEmpty()) {
            jmeno += QLatin1Char('_');
            podtrzitko = true;
        }
    }
    // Trailing underscores are removed, including ones the file name had, but a lone "_" stays and
    // is replaced just below.
    while (jmeno.endsWith(QLatin1Char('_')) && jmeno.size() > 1)
        jmeno.chop(1);
    if (jmeno.isEmpty() || jmeno == QLatin1String("_"))
        jmeno = QStringLiteral("tabulka");
    // Example: "123.csv" gives "t_123".
    if (jmeno.front().isDigit() || jmeno.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        jmeno.prepend(QStringLiteral("t_"));
    if (!jeProsteJmenoSql(jmeno))
        jmeno += QLatin1Char('_');
    QSet<QString> obsazena;
    for (const QString& t : tabulky)
        obsazena.insert(t.toCaseFolded());
    QString vysledek = jmeno;
    // Taken names are compared case-folded, so "data" already present yields "data_2", then
    // "data_3" and so on.
    for (int i = 2; obsazena.contains(vysledek.toCaseFolded()); ++i)
        vysledek = QStringLiteral("%1_%2").arg(jmeno).arg(i);
    return vysledek;
}

// Each column name goes through jmenoProSql and is followed by its declared type.
QString sqlNoveTabulky(const QString& jmeno, const std::vector<Pole>& sloupce)
{
    QStringList definice;
    for (const Pole& p : sloupce)
        definice.append(jmenoProSql(p.jmeno) + QLatin1Char(' ') + p.deklarovanyTyp);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(jmenoProSql(jmeno), definice.join(QStringLiteral(", ")));
}
