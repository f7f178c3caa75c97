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
    for (const Pole& p : sloupce) {
        m_jmena.push_back(p.jmeno);
        m_bezVelikosti.push_back(klicBezVelikosti(p.jmeno));
        m_xml.push_back(xmlJmeno(p.jmeno));
    }
    m_obsazeny.assign(m_jmena.size(), false);
}

int PrirazeniSloupcu::najdi(const QString& jmeno, int pravidlo) const
{
    const QString klic = pravidlo == 0 ? jmeno : pravidlo == 1 ? klicBezVelikosti(jmeno) : xmlJmeno(jmeno);
    const std::vector<QString>& jmena = pravidlo == 0 ? m_jmena : pravidlo == 1 ? m_bezVelikosti : m_xml;
    for (size_t c = 0; c < jmena.size(); ++c)
        if (!m_obsazeny[c] && jmena[c] == klic)
            return int(c);
    return -1;
}

int PrirazeniSloupcu::sloupec(const QString& jmeno)
{
    const auto it = m_znama.constFind(jmeno);
    if (it != m_znama.cend())
        return *it;
    int c = -1;
    for (int pravidlo = 0; pravidlo < 3 && c < 0 && !jmeno.isEmpty(); ++pravidlo)
        c = najdi(jmeno, pravidlo);
    if (c >= 0)
        m_obsazeny[size_t(c)] = true;
    m_znama.insert(jmeno, c);
    return c;
}

std::vector<int> PrirazeniSloupcu::sloupce(const QStringList& jmena)
{
    // Empty names stay empty; the others are made unique.
    QStringList neprazdna;
    for (const QString& j : jmena)
        if (!j.isEmpty())
            neprazdna.append(j);
    neprazdna = jedinecnaJmena(neprazdna);
    QStringList jedinecna;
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
    const char* const z = text.data();
    const char* const k = z + text.size();
    bool desetinne = false;
    for (const char c : text)
        if (c == '.' || c == 'e' || c == 'E')
            desetinne = true;
    if (!desetinne) {
        const auto [kde, chyba] = std::from_chars(z, k, cele);
        jeCele = true;
        return chyba == std::errc() && kde == k;
    }
    jeCele = false;
    const auto [kde, chyba] = std::from_chars(z, k, realne);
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

PlneniTabulky::PlneniTabulky(TabulkaImportu& tabulka, const MistniFormaty& formaty)
    : m_tabulka(tabulka), m_formaty(formaty)
{
    for (int c = 0; c < tabulka.pocetPoli(); ++c) {
        m_typy.push_back(tabulka.pole(c).typ);
        m_textove.push_back(jeTextovy(tabulka.pole(c).typ));
    }
}

void PlneniTabulky::hodnota(int sloupec, DruhHodnoty druh, QByteArrayView text)
{
    if (sloupec == m_tabulka.autoInc())
        return;
    const bool textovy = m_textove[size_t(sloupec)];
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
        if (!textovy && prevedText(text, m_typy[size_t(sloupec)], m_formaty, h))
            break;
        m_tabulka.nastavText(sloupec, text);
        return;
    case DruhHodnoty::Cislo: {
        bool jeCele = false;
        if (textovy || !cisloJson(text, jeCele, h.cislo, h.realne)) {
            m_tabulka.nastavText(sloupec, text);
            return;
        }
        h.typ = jeCele ? SQLITE_INTEGER : SQLITE_FLOAT;
        break;
    }
    case DruhHodnoty::Pravda:
    case DruhHodnoty::Nepravda:
        if (textovy) {
            m_tabulka.nastavText(sloupec, druh == DruhHodnoty::Pravda ? QByteArrayView("true") : QByteArrayView("false"));
            return;
        }
        h.typ = SQLITE_INTEGER;
        h.cislo = druh == DruhHodnoty::Pravda ? 1 : 0;
        break;
    }
    m_tabulka.nastav(sloupec, h);
}

// ------------------------------------------------------------ types of a new table

OdhadTypu::OdhadTypu(const MistniFormaty& formaty)
    : m_formaty(formaty), m_desetinna(QString(formaty.mistni().decimalPoint()).toUtf8())
{
}

OdhadTypu::Druh& OdhadTypu::druh(int sloupec)
{
    if (size_t(sloupec) >= m_druhy.size())
        m_druhy.resize(size_t(sloupec) + 1, Druh::Zadny);
    return m_druhy[size_t(sloupec)];
}

void OdhadTypu::pridej(int sloupec, Druh d)
{
    Druh& dosud = druh(sloupec);
    if (dosud == Druh::Zadny || d == Druh::Text || (dosud == Druh::Cele && d == Druh::Realne))
        dosud = d;
}

void OdhadTypu::text(int sloupec)
{
    pridej(sloupec, Druh::Text);
}

void OdhadTypu::hodnota(int sloupec, DruhHodnoty druhHodnoty, QByteArrayView text)
{
    druh(sloupec);
    switch (druhHodnoty) {
    case DruhHodnoty::Null:
        return;
    case DruhHodnoty::Pravda:
    case DruhHodnoty::Nepravda:
        pridej(sloupec, Druh::Cele);
        return;
    case DruhHodnoty::Cislo: {
        bool jeCele = false;
        qint64 cele = 0;
        double realne = 0;
        if (!cisloJson(text, jeCele, cele, realne))
            pridej(sloupec, Druh::Text);
        else
            pridej(sloupec, jeCele ? Druh::Cele : Druh::Realne);
        return;
    }
    case DruhHodnoty::Text:
        break;
    }
    if (druh(sloupec) == Druh::Text)
        return; // nothing can change it
    const QByteArrayView t = orizniMezery(text);
    if (t.isEmpty())
        return;
    const char* p = t.data();
    const char* const k = p + t.size();
    if (*p == '-')
        ++p;
    if (k - p == 3 && std::memcmp(p, "Inf", 3) == 0) {
        pridej(sloupec, Druh::Realne);
        return;
    }
    const char* cifry = p;
    while (p < k && jeCislice(*p))
        ++p;
    const qsizetype celych = p - cifry;
    // No digits, or leading zeros: text.
    if (celych == 0 || (celych > 1 && *cifry == '0')) {
        pridej(sloupec, Druh::Text);
        return;
    }
    if (p == k) {
        qint64 v = 0;
        const auto [kde, chyba] = std::from_chars(t.data(), k, v);
        pridej(sloupec, chyba == std::errc() && kde == k ? Druh::Cele : Druh::Text);
        return;
    }
    const QByteArrayView zbytek(p, k - p);
    if (zbytek.startsWith(QByteArrayView(m_desetinna)))
        p += m_desetinna.size();
    else if (*p == '.')
        ++p;
    else if (*p != 'e' && *p != 'E') {
        pridej(sloupec, Druh::Text);
        return;
    }
    if (p != zbytek.data()) { // the digits after the point
        const char* desetinne = p;
        while (p < k && jeCislice(*p))
            ++p;
        if (p == desetinne) {
            pridej(sloupec, Druh::Text);
            return;
        }
    }
    if (p < k && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < k && (*p == '-' || *p == '+'))
            ++p;
        const char* exponent = p;
        while (p < k && jeCislice(*p))
            ++p;
        if (p == exponent) {
            pridej(sloupec, Druh::Text);
            return;
        }
    }
    pridej(sloupec, p == k ? Druh::Realne : Druh::Text);
}

QString OdhadTypu::typ(int sloupec) const
{
    const Druh d = size_t(sloupec) < m_druhy.size() ? m_druhy[size_t(sloupec)] : Druh::Zadny;
    switch (d) {
    case Druh::Cele: return QStringLiteral("INTEGER");
    case Druh::Realne: return QStringLiteral("REAL");
    default: return QStringLiteral("TEXT");
    }
}

std::vector<Pole> sloupceNoveTabulky(const QStringList& jmena, const OdhadTypu& odhad)
{
    QStringList vsechna;
    for (qsizetype i = 0; i < jmena.size(); ++i)
        vsechna.append(jmena[i].isEmpty() ? QStringLiteral("sloupec%1").arg(i + 1) : jmena[i]);
    vsechna = jedinecnaJmena(vsechna);
    std::vector<Pole> sloupce;
    for (qsizetype i = 0; i < vsechna.size(); ++i) {
        Pole p;
        p.jmeno = vsechna[i];
        p.deklarovanyTyp = odhad.typ(int(i));
        p.typ = odvodTypPole(p.deklarovanyTyp, false, SQLITE_NULL);
        p.velikost = velikostPole(p.typ, p.deklarovanyTyp);
        sloupce.push_back(p);
    }
    return sloupce;
}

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
    while (jmeno.endsWith(QLatin1Char('_')) && jmeno.size() > 1)
        jmeno.chop(1);
    if (jmeno.isEmpty() || jmeno == QLatin1String("_"))
        jmeno = QStringLiteral("tabulka");
    if (jmeno.front().isDigit() || jmeno.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        jmeno.prepend(QStringLiteral("t_"));
    if (!jeProsteJmenoSql(jmeno))
        jmeno += QLatin1Char('_');
    QSet<QString> obsazena;
    for (const QString& t : tabulky)
        obsazena.insert(t.toCaseFolded());
    QString vysledek = jmeno;
    for (int i = 2; obsazena.contains(vysledek.toCaseFolded()); ++i)
        vysledek = QStringLiteral("%1_%2").arg(jmeno).arg(i);
    return vysledek;
}

QString sqlNoveTabulky(const QString& jmeno, const std::vector<Pole>& sloupce)
{
    QStringList definice;
    for (const Pole& p : sloupce)
        definice.append(jmenoProSql(p.jmeno) + QLatin1Char(' ') + p.deklarovanyTyp);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(jmenoProSql(jmeno), definice.join(QStringLiteral(", ")));
}
