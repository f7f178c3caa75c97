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
    // How many literals one statement reads back at once (see cteSePresne
    // with a batch).
    static constexpr int kDavka = 64;

    KontrolaRealnych()
    {
        m_db.otevri(QStringLiteral(":memory:"));
        m_cteni = m_db.priprav(QStringLiteral("SELECT CAST(?1 AS REAL)"));
    }

    // Literals in a batch, each of the double it stands for: presne[k] is
    // set to whether SQLite reads literal k back as hodnoty[k]. One statement
    // reads up to kDavka of them, which costs a fraction of one statement a
    // literal.
    void cteSePresne(const std::vector<QByteArrayView>& literaly, const std::vector<double>& hodnoty,
                     std::vector<bool>& presne)
    {
        const SqliteApi& api = sqlite::api();
        if (!m_davka) {
            QStringList sloupce;
            for (int k = 1; k <= kDavka; ++k)
                sloupce.append(QStringLiteral("CAST(?%1 AS REAL)").arg(k));
            m_davka = m_db.priprav(QStringLiteral("SELECT ") + sloupce.join(QLatin1Char(',')));
        }
        sqlite3_stmt* s = m_davka.get();
        presne.assign(literaly.size(), false);
        for (size_t od = 0; od < literaly.size(); od += kDavka) {
            const int n = int(std::min<size_t>(kDavka, literaly.size() - od));
            for (int k = 0; k < kDavka; ++k) {
                if (k < n)
                    api.sqlite3_bind_text(s, k + 1, literaly[od + size_t(k)].data(),
                                          int(literaly[od + size_t(k)].size()), SQLITE_STATIC);
                else
                    api.sqlite3_bind_null(s, k + 1);
            }
            if (api.sqlite3_step(s) == SQLITE_ROW)
                for (int k = 0; k < n; ++k)
                    presne[od + size_t(k)] = api.sqlite3_column_type(s, k) == SQLITE_FLOAT
                        && std::bit_cast<quint64>(api.sqlite3_column_double(s, k))
                               == std::bit_cast<quint64>(hodnoty[od + size_t(k)]);
            api.sqlite3_reset(s);
        }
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
    Prikaz m_davka;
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
// The shortest literal of a finite double that reads back as a REAL, at p
// (room for kMistoCisla + 2 bytes); returns its end.
char* literalRealneho(char* p, double v)
{
    char* konec = zapisRealneC(p, v);
    // "3" would come back as an integer.
    if (std::find_if(p, konec, [](char z) { return z == '.' || z == 'E'; }) == konec) {
        *konec++ = '.';
        *konec++ = '0';
    }
    return konec;
}

void zapisRealne(ZapisovacBajtu& w, double v, KontrolaRealnych& kontrola)
{
    if (std::isnan(v)) {
        w.pridej("null");
    } else if (std::isinf(v)) {
        w.pridej(v > 0 ? "9e999" : "-9e999"); // SQLite reads these as infinity
    } else {
        char* p = w.misto(kMistoCisla + 2);
        char* konec = literalRealneho(p, v);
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

// Eight bytes at once: none of them is a control character (NUL, CR and LF
// among them), an apostrophe or a byte of a multi-byte character.
bool osmObycejnych(const unsigned char* p)
{
    constexpr quint64 jednicky = 0x0101010101010101ULL;
    constexpr quint64 horni = 0x8080808080808080ULL;
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    // A byte below 0x20, and a byte equal to the apostrophe (a zero byte of
    // v xor apostrophes); the high bits of the bytes 0x80 and above are
    // taken as they are.
    const quint64 ridici = (v - jednicky * 0x20) & ~v;
    const quint64 x = v ^ (jednicky * '\'');
    const quint64 apostrof = (x - jednicky) & ~x;
    return ((v | ridici | apostrof) & horni) == 0;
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
    // Without a backslash in the text the plain pair will do (most texts).
    if (!std::memchr(text.data(), '\\', size_t(text.size())))
        return pismeno == 'r' ? QByteArrayLiteral("\\r") : QByteArrayLiteral("\\n");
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
    if (!znaky.doLiteralu || (text.size() >= kDlouhyText && (znaky.cr || znaky.lf))) {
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

namespace {

// UTF-16 code units in the given byte order that UTF-8 carries unchanged:
// an even number of bytes, no NUL character, every surrogate in a pair.
bool cistyUtf16(QByteArrayView bajty, bool bigEndian)
{
    if (bajty.size() % 2 != 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bajty.data());
    const qsizetype n = bajty.size() / 2;
    const auto jednotka = [&](qsizetype i) -> char16_t {
        return bigEndian ? char16_t((p[2 * i] << 8) | p[2 * i + 1]) : char16_t((p[2 * i + 1] << 8) | p[2 * i]);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = jednotka(i);
        if (u == 0)
            return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= n)
                return false;
            const char16_t dalsi = jednotka(i + 1);
            if (dalsi < 0xDC00 || dalsi > 0xDFFF)
                return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// Bytes held back before they go on: at most about this many (a single
// long value may pass it by one block of the writer); and the literals read
// back at once at most (then the held bytes are mostly more than a block of
// the target's writer, and go to the file without another copy).
constexpr qsizetype kDrzeneBajty = qsizetype(1) << 20;
constexpr size_t kLiteralu = 4096;

} // namespace

// The bytes written since the first REAL literal that SQLite has not read
// back yet are held here, with where each such literal stands in them.
struct HodnotySql::Kontrola {
    explicit Kontrola(ZapisovacBajtu& cil) : cil(cil) {}

    ZapisovacBajtu& cil;
    KontrolaRealnych realna;
    QByteArray drzene;
    struct Literal {
        qsizetype od, delka;
        double hodnota;
    };
    std::vector<Literal> literaly;
    std::vector<QByteArrayView> texty;
    std::vector<double> hodnoty;
    std::vector<bool> presne;

    // The bytes handed on by the writer of the rows.
    void prijmi(QByteArrayView bajty)
    {
        if (literaly.empty()) {
            cil.pridej(bajty);
            return;
        }
        drzene.append(bajty);
        if (drzene.size() >= kDrzeneBajty)
            vyres();
    }

    // SQLite reads the held literals back; the held bytes go on, each
    // literal that does not come back exactly replaced by its exact
    // expression.
    void vyres()
    {
        if (literaly.empty())
            return;
        texty.clear();
        hodnoty.clear();
        for (const Literal& l : literaly) {
            texty.emplace_back(drzene.constData() + l.od, l.delka);
            hodnoty.push_back(l.hodnota);
        }
        realna.cteSePresne(texty, hodnoty, presne);
        qsizetype hotovo = 0;
        for (size_t k = 0; k < literaly.size(); ++k) {
            if (presne[k])
                continue;
            const Literal& l = literaly[k];
            cil.pridej(QByteArrayView(drzene.constData() + hotovo, l.od - hotovo));
            presnyVyraz(cil, l.hodnota);
            hotovo = l.od + l.delka;
        }
        cil.pridej(QByteArrayView(drzene.constData() + hotovo, drzene.size() - hotovo));
        drzene.clear();
        literaly.clear();
    }
};

HodnotySql::HodnotySql(ZapisovacBajtu& cil, KodovaniDatabaze kodovani)
    : m_api(&sqlite::api()), m_kodovani(kodovani), m_kontrola(std::make_unique<Kontrola>(cil)),
      m_vystup([this](QByteArrayView bajty) { m_kontrola->prijmi(bajty); })
{
}

HodnotySql::~HodnotySql() = default;

void HodnotySql::vyprazdni()
{
    m_vystup.vyprazdni();
    m_kontrola->vyres();
}

qsizetype HodnotySql::zapis(sqlite3_stmt* prikaz, int i)
{
    const SqliteApi& api = *m_api;
    ZapisovacBajtu& w = m_vystup;
    // The column's value read through the value interface: one call of the
    // statement interface a value instead of one a question, each of which
    // would check the statement and the connection's error state again. The
    // connection and its statements belong to this thread alone.
    sqlite3_value* hodnota = api.sqlite3_column_value(prikaz, i);
    switch (api.sqlite3_value_type(hodnota)) {
    case SQLITE_NULL:
        w.pridej("NULL");
        return 0;
    case SQLITE_INTEGER: {
        char* p = w.misto(kMistoCisla);
        w.posun(zapisCeleC(p, api.sqlite3_value_int64(hodnota)) - p);
        return 0;
    }
    case SQLITE_FLOAT: {
        const double v = api.sqlite3_value_double(hodnota);
        if (!std::isfinite(v)) {
            zapisRealne(w, v, m_kontrola->realna);
            return 0;
        }
        // The literal goes out now; SQLite reads it back with the next
        // batch, before the bytes leave the holding area.
        char* p = w.misto(kMistoCisla + 2);
        const qsizetype delka = literalRealneho(p, v) - p;
        Kontrola& k = *m_kontrola;
        k.literaly.push_back({k.drzene.size() + (p - w.zacatek()), delka, v});
        w.posun(delka);
        if (k.literaly.size() >= kLiteralu)
            vyprazdni();
        return 0;
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(api.sqlite3_value_blob(hodnota));
        const int delka = api.sqlite3_value_bytes(hodnota);
        sqlBlob(w, QByteArrayView(data, delka));
        return delka;
    }
    default: {
        if (m_kodovani != KodovaniDatabaze::Utf8) {
            // The bytes as the database stores them: a BLOB's view of a text
            // is not converted (and must be taken before the UTF-8 one).
            const auto* ulozene = static_cast<const char*>(api.sqlite3_value_blob(hodnota));
            const int delkaUlozenych = api.sqlite3_value_bytes(hodnota);
            const QByteArrayView bajty(ulozene, delkaUlozenych);
            if (delkaUlozenych >= kDlouhyText || !cistyUtf16(bajty, m_kodovani == KodovaniDatabaze::Utf16be)) {
                w.pridej("CAST(");
                sqlBlob(w, bajty);
                w.pridej(" AS TEXT)");
                return delkaUlozenych;
            }
        }
        const auto* data = reinterpret_cast<const char*>(api.sqlite3_value_text(hodnota));
        const int delka = api.sqlite3_value_bytes(hodnota);
        sqlRetezec(w, QByteArrayView(data, delka));
        return delka;
    }
    }
}
