#include "export/export_sql.h"

#include "data/hodnota.h"
#include "export/cisla.h"
#include "export/typy_exportu.h"
#include "export/utf8.h"
#include "sql/identifikatory.h"
#include "sqlite/spojeni.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// SQLite (before 3.43 at least) does not always read a decimal number as the
// double nearest to it: about one double in two hundred, written with
// round-trip precision, comes back one unit in the last place off. Each REAL
// of the script is read once by the loaded library as the script will be;
// one that does not come back exactly is written as an exact expression.
class KontrolaRealnych {
public:
    KontrolaRealnych()
    {
        m_db.otevri(QStringLiteral(":memory:"));
        m_cteni = m_db.priprav(QStringLiteral("SELECT CAST(?1 AS REAL)"));
    }

    bool cteSePresne(const char* text, qsizetype delka, double hodnota)
    {
        const SqliteApi& api = sqlite::api();
        sqlite3_stmt* s = m_cteni.get();
        api.sqlite3_bind_text(s, 1, text, int(delka), SQLITE_STATIC);
        const bool presne = api.sqlite3_step(s) == SQLITE_ROW && api.sqlite3_column_type(s, 0) == SQLITE_FLOAT
            && std::bit_cast<quint64>(api.sqlite3_column_double(s, 0)) == std::bit_cast<quint64>(hodnota);
        api.sqlite3_reset(s);
        return presne;
    }

private:
    Spojeni m_db;
    Prikaz m_cteni;
};

// A finite double as an expression that SQLite computes exactly: its
// integer mantissa as a REAL, multiplied or divided by powers of two
// ("(CAST(5 AS REAL) / 4611686018427387904 / 8)" for 5 * 2^-65).
void presnyVyraz(ZapisovacBajtu& w, double v)
{
    int exponent = 0;
    const double zlomek = std::frexp(v, &exponent);
    qint64 mantisa = qint64(std::ldexp(zlomek, 53));
    exponent -= 53;
    while (mantisa != 0 && mantisa % 2 == 0) {
        mantisa /= 2;
        ++exponent;
    }
    w.pridej("(CAST(");
    char* p = w.misto(kMistoCisla);
    w.posun(zapisCeleC(p, mantisa) - p);
    w.pridej(" AS REAL)");
    while (exponent != 0) {
        const int krok = std::min(std::abs(exponent), 62);
        w.pridej(exponent > 0 ? " * " : " / ");
        p = w.misto(kMistoCisla);
        w.posun(zapisCeleC(p, qint64(1) << krok) - p);
        exponent += exponent > 0 ? -krok : krok;
    }
    w.pridej(')');
}

// A REAL as a literal (or an exact expression) that SQLite reads back as the
// same double. SQLite never hands out a NaN (it stores and reads one as
// NULL), so a NaN can only be "null".
void zapisRealne(ZapisovacBajtu& w, double v, KontrolaRealnych& kontrola)
{
    if (std::isnan(v)) {
        w.pridej("null");
    } else if (std::isinf(v)) {
        w.pridej(v > 0 ? "9e999" : "-9e999"); // SQLite reads these as infinity
    } else {
        char* p = w.misto(kMistoCisla + 2);
        char* konec = zapisRealneC(p, v);
        // "3" would come back as an integer.
        if (std::find_if(p, konec, [](char z) { return z == '.' || z == 'E'; }) == konec) {
            *konec++ = '.';
            *konec++ = '0';
        }
        if (kontrola.cteSePresne(p, konec - p, v))
            w.posun(konec - p);
        else
            presnyVyraz(w, v);
    }
}

void hodnotaSql(ZapisovacBajtu& w, const SadaVysledku& sada, qint64 radek, int sloupec, TypPole typ,
                KontrolaRealnych& kontrola)
{
    // New keys are given by SQLite when the script runs.
    if (typ == TypPole::ftAutoInc) {
        w.pridej("null");
        return;
    }
    switch (sada.typHodnoty(radek, sloupec)) {
    case SQLITE_NULL:
        w.pridej("null");
        return;
    case SQLITE_BLOB:
        sqlBlob(w, sada.bajty(radek, sloupec));
        return;
    // Numbers are written as numbers whatever the field type (a date kept
    // as a day number, a Boolean 0 or 1), so that the script restores the
    // stored value rather than its regional text.
    case SQLITE_INTEGER: {
        char* p = w.misto(kMistoCisla);
        w.posun(zapisCeleC(p, sada.cislo(radek, sloupec)) - p);
        return;
    }
    case SQLITE_FLOAT:
        zapisRealne(w, sada.realne(radek, sloupec), kontrola);
        return;
    default:
        break;
    }
    // Text as stored: a date stays in its ISO form, a text in a numeric
    // column stays a text.
    sqlRetezec(w, sada.bajty(radek, sloupec));
}

} // namespace

namespace {

// What a text holds that its literal must treat apart.
struct ZnakyTextu {
    bool doLiteralu = true; // a literal of a UTF-8 script can hold it: no NUL, well-formed UTF-8
    bool apostrof = false, cr = false, lf = false;
};

// Eight bytes at once: none of them is a NUL, an apostrophe, CR, LF or a
// byte of a multi-byte character.
bool osmObycejnych(const unsigned char* p)
{
    constexpr quint64 jednicky = 0x0101010101010101ULL;
    constexpr quint64 horni = 0x8080808080808080ULL;
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    const auto maNulu = [](quint64 x) { return (x - jednicky) & ~x & horni; };
    return ((v & horni) | maNulu(v) | maNulu(v ^ (jednicky * '\'')) | maNulu(v ^ (jednicky * '\r'))
            | maNulu(v ^ (jednicky * '\n')))
           == 0;
}

ZnakyTextu znakyTextu(QByteArrayView text)
{
    ZnakyTextu z;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const konec = p + text.size();
    while (p < konec) {
        if (konec - p >= 8 && osmObycejnych(p)) {
            p += 8;
            continue;
        }
        const unsigned char c = *p;
        if (c >= 0x80) {
            char32_t kod = 0;
            const int n = znakUtf8(p, konec, kod);
            if (n == 0) {
                z.doLiteralu = false;
                return z;
            }
            p += n;
            continue;
        }
        if (c == 0) {
            z.doLiteralu = false;
            return z;
        }
        z.apostrof = z.apostrof || c == '\'';
        z.cr = z.cr || c == '\r';
        z.lf = z.lf || c == '\n';
        ++p;
    }
    return z;
}

// A stand-in for a line break inside a literal: a backslash and the letter
// (\n, \r), then a number when the text itself holds that already (\n1,
// \n2, …). Having one backslash only, at its start, it cannot turn up across
// the edges of the text around it.
QByteArray zastupce(QByteArrayView text, char pismeno)
{
    const QByteArray zaklad = QByteArray("\\") + pismeno;
    QByteArray z = zaklad;
    for (int k = 1; text.contains(z); ++k)
        z = zaklad + QByteArray::number(k);
    return z;
}

} // namespace

void sqlRetezec(ZapisovacBajtu& w, QByteArrayView text)
{
    const ZnakyTextu znaky = znakyTextu(text);
    if (!znaky.doLiteralu) {
        w.pridej("CAST(");
        sqlBlob(w, text);
        w.pridej(" AS TEXT)");
        return;
    }
    if (!znaky.apostrof && !znaky.cr && !znaky.lf) {
        w.pridej('\'');
        w.pridej(text);
        w.pridej('\'');
        return;
    }
    // Line breaks never stand in the literal itself, so that no tool that
    // reads the script line by line (or converts its line ends) can change
    // them; the literal holds stand-ins that replace() turns back.
    const bool cr = znaky.cr;
    const bool lf = znaky.lf;
    const QByteArray zaCr = cr ? zastupce(text, 'r') : QByteArray();
    const QByteArray zaLf = lf ? zastupce(text, 'n') : QByteArray();
    if (lf)
        w.pridej("replace(");
    if (cr)
        w.pridej("replace(");
    w.pridej('\'');
    const char* p = text.data();
    const char* const konec = p + text.size();
    const auto zvlastni = [cr, lf](char c) { return c == '\'' || (cr && c == '\r') || (lf && c == '\n'); };
    while (p < konec) {
        const char* z = cr || lf ? std::find_if(p, konec, zvlastni)
                                 : static_cast<const char*>(std::memchr(p, '\'', size_t(konec - p)));
        if (!z)
            z = konec;
        w.pridej(QByteArrayView(p, z - p));
        if (z == konec)
            break;
        if (*z == '\'')
            w.pridej("''");
        else
            w.pridej(*z == '\r' ? zaCr : zaLf);
        p = z + 1;
    }
    w.pridej('\'');
    if (cr) {
        w.pridej(", '");
        w.pridej(zaCr);
        w.pridej("', char(13))");
    }
    if (lf) {
        w.pridej(", '");
        w.pridej(zaLf);
        w.pridej("', char(10))");
    }
}

void sqlBlob(ZapisovacBajtu& w, QByteArrayView bajty)
{
    static constexpr char cifry[] = "0123456789ABCDEF";
    w.pridej("X'");
    for (char b : bajty) {
        const auto u = static_cast<unsigned char>(b);
        char* p = w.misto(2);
        p[0] = cifry[u >> 4];
        p[1] = cifry[u & 15];
        w.posun(2);
    }
    w.pridej('\'');
}

QString jmenoTabulkySql(const QString& soubor)
{
    QString jmeno = jmenoBezPripony(soubor);
    for (QChar& z : jmeno)
        if (z == QLatin1Char(' ') || z == QLatin1Char('.') || z == QLatin1Char(','))
            z = QLatin1Char('_');
    return jmenoProSql(jmeno);
}

bool Export_SQL(SadaVysledku& sada, const QString& soubor, const Prubeh& prubeh)
{
    const int poli = sada.pocetPoli();
    // Names made unique as CREATE TABLE … AS SELECT makes them, so that the
    // script fits a table made from the same query.
    QStringList jmena;
    for (int c = 0; c < poli; ++c)
        jmena.append(sada.pole(c).jmeno);
    jmena = jedinecnaJmena(jmena);
    QString hlava = QStringLiteral("INSERT INTO ") + jmenoTabulkySql(soubor) + QStringLiteral(" (");
    for (int c = 0; c < poli; ++c) {
        if (c > 0)
            hlava += QStringLiteral(", ");
        hlava += uvozIdentifikator(jmena[c]);
    }
    hlava += QStringLiteral(") VALUES \r\n");
    const QByteArray hlavaUtf8 = hlava.toUtf8();
    std::vector<TypPole> typy;
    for (int c = 0; c < poli; ++c)
        typy.push_back(sada.pole(c).typ);

    KontrolaRealnych kontrola;
    SouborExportu cil(soubor);
    ZapisovacBajtu& w = cil.vystup();
    w.pridej("BEGIN TRANSACTION;\r\n\r\n-- Table: tabulka\r\n");
    const qint64 celkem = sada.pocetZaznamu();
    const bool hotovo = projdiZaznamy(sada, prubeh, [&](qint64 radek) {
        // Statements are counted by the records written (the rows' order
        // may be a sort's).
        const qint64 pozice = sada.cisloZaznamu() - 1;
        if (pozice % kRadkuVPrikazu == 0)
            w.pridej(hlavaUtf8);
        w.pridej('(');
        for (int c = 0; c < poli; ++c) {
            if (c > 0)
                w.pridej(", ");
            hodnotaSql(w, sada, radek, c, typy[size_t(c)], kontrola);
        }
        const bool konecPrikazu = pozice + 1 >= celkem || (pozice + 1) % kRadkuVPrikazu == 0;
        w.pridej(konecPrikazu ? QByteArrayView(");\r\n") : QByteArrayView("),\r\n"));
    });
    if (!hotovo)
        return false;
    w.pridej("\r\nCOMMIT TRANSACTION;\r\n");
    cil.potvrd();
    return true;
}

// ------------------------------------------------ values read from a statement

struct HodnotySql::Kontrola : KontrolaRealnych {};

HodnotySql::HodnotySql() : m_api(&sqlite::api()), m_kontrola(std::make_unique<Kontrola>()) {}

HodnotySql::~HodnotySql() = default;

qsizetype HodnotySql::zapis(ZapisovacBajtu& w, sqlite3_stmt* prikaz, int i)
{
    const SqliteApi& api = *m_api;
    switch (api.sqlite3_column_type(prikaz, i)) {
    case SQLITE_NULL:
        w.pridej("NULL");
        return 0;
    case SQLITE_INTEGER: {
        char* p = w.misto(kMistoCisla);
        w.posun(zapisCeleC(p, api.sqlite3_column_int64(prikaz, i)) - p);
        return 0;
    }
    case SQLITE_FLOAT:
        zapisRealne(w, api.sqlite3_column_double(prikaz, i), *m_kontrola);
        return 0;
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(api.sqlite3_column_blob(prikaz, i));
        const int delka = api.sqlite3_column_bytes(prikaz, i);
        sqlBlob(w, QByteArrayView(data, delka));
        return delka;
    }
    default: {
        const auto* data = reinterpret_cast<const char*>(api.sqlite3_column_text(prikaz, i));
        const int delka = api.sqlite3_column_bytes(prikaz, i);
        sqlRetezec(w, QByteArrayView(data, delka));
        return delka;
    }
    }
}
