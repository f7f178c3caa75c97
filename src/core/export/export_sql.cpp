#include "export/export_sql.h"

#include "data/hodnota.h"
#include "export/cisla.h"
#include "export/typy_exportu.h"
#include "export/utf8.h"
#include "sql/identifikatory.h"
#include "sqlite/spojeni.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void hodnotaSql(ZapisovacBajtu& w, const SadaVysledku& sada, qint64 radek, int sloupec, TypPole typ)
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
        {
            const double v = sada.realne(radek, sloupec);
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
                w.posun(konec - p);
            }
            return;
        }
    default:
        break;
    }
    // Text as stored: a date stays in its ISO form, a text in a numeric
    // column stays a text.
    sqlRetezec(w, sada.bajty(radek, sloupec));
}

} // namespace

namespace {

// A text that a literal in a UTF-8 script can hold: no NUL, well-formed UTF-8.
bool doLiteralu(QByteArrayView text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const konec = p + text.size();
    while (p < konec) {
        if (*p >= 0x80) {
            char32_t kod = 0;
            const int n = znakUtf8(p, konec, kod);
            if (n == 0)
                return false;
            p += n;
        } else if (*p++ == 0) {
            return false;
        }
    }
    return true;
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
    if (!doLiteralu(text)) {
        w.pridej("CAST(");
        sqlBlob(w, text);
        w.pridej(" AS TEXT)");
        return;
    }
    // Line breaks never stand in the literal itself, so that no tool that
    // reads the script line by line (or converts its line ends) can change
    // them; the literal holds stand-ins that replace() turns back.
    const bool cr = text.contains('\r');
    const bool lf = text.contains('\n');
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

bool Export_SQL(SadaVysledku& sada, const QString& soubor, const PrubehExportu& prubeh)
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

    SouborExportu cil(soubor);
    ZapisovacBajtu& w = cil.vystup();
    w.pridej("BEGIN TRANSACTION;\r\n\r\n-- Table: tabulka\r\n");
    const qint64 celkem = sada.pocetZaznamu();
    const bool hotovo = projdiZaznamy(sada, prubeh, [&](qint64 radek) {
        if (radek % kRadkuVPrikazu == 0)
            w.pridej(hlavaUtf8);
        w.pridej('(');
        for (int c = 0; c < poli; ++c) {
            if (c > 0)
                w.pridej(", ");
            hodnotaSql(w, sada, radek, c, typy[size_t(c)]);
        }
        const bool konecPrikazu = radek + 1 >= celkem || (radek + 1) % kRadkuVPrikazu == 0;
        w.pridej(konecPrikazu ? QByteArrayView(");\r\n") : QByteArrayView("),\r\n"));
    });
    if (!hotovo)
        return false;
    w.pridej("\r\nCOMMIT TRANSACTION;\r\n");
    cil.potvrd();
    return true;
}
