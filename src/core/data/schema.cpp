#include "data/schema.h"

#include "data/struktura_tabulky.h"
#include "text/textove_funkce.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QStringList radky(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
}
} // namespace

QString Seznam_Tabulek(Spojeni& db)
{
    if (!db.pripojeno())
        return {};
    Prikaz p = db.priprav(QStringLiteral(
        "select name as table_name from sqlite_master where type = 'table' order by 1"));
    QString vysledek;
    while (p.krok())
        vysledek += orizni(p.text(0)) + kCrLf;
    return vysledek;
}

QStringList tabulkyDatabaze(Spojeni& db)
{
    Prikaz p = db.priprav(QStringLiteral(
        "select name as table_name from sqlite_master where type = 'table' order by 1"));
    QStringList jmena;
    while (p.krok())
        jmena << p.text(0);
    return jmena;
}

QString Seznam_Sloupcu(Spojeni& db, const QString& tabulka)
{
    Prikaz p = dotazNaSloupce(db, tabulka);
    QStringList jmena;
    for (int i = 0; i < p.pocetSloupcu(); ++i)
        jmena << p.jmenoSloupce(i);
    return jmena.join(QStringLiteral(", "));
}

QString SQL_Tabulky(Spojeni& db, const QString& tabulka)
{
    Prikaz p = db.priprav(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = ?1"));
    p.navazText(1, tabulka);
    if (!p.krok())
        return {};
    return p.text(0);
}

QString Upravit_SQL(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1String(",\r\n"));
    for (int i = 0; i < 4; ++i)
        t.replace(QLatin1String("  "), QLatin1String(" "));
    QString vysledek;
    for (const QString& radek : radky(t))
        vysledek += radek + kCrLf;
    return vysledek;
}

QString vypisTabulek(Spojeni& db, const QString& nazevSouboru, const QStringList& tabulky)
{
    const QString cara = QStringLiteral("-- ") + Opakuj_Text(QLatin1Char('='), 50) + kCrLf;
    QString v;
    v += QStringLiteral("-- Databáze: ") + nazevSouboru + kCrLf;
    v += cara;
    v += kCrLf;
    v += QStringLiteral("-- Tabulky:") + kCrLf;
    v += QStringLiteral("-- ========") + kCrLf;
    v += Seznam_Tabulek(db);
    v += cara;
    v += kCrLf;
    for (const QString& t : tabulky) {
        // A line break in a name would end the comment line.
        QString nadpis = t;
        nadpis.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        v += QStringLiteral("-- ") + nadpis + kCrLf;
        v += QStringLiteral("-- ") + Opakuj_Text(QLatin1Char('='), int(nadpis.toUcs4().size())) + kCrLf;
        try {
            v += Seznam_Sloupcu(db, t) + kCrLf;
        } catch (const Chyba& e) {
            v += QStringLiteral("-- Chyba: ") + e.zprava() + kCrLf;
        }
        v += kCrLf;
        v += Upravit_SQL(SQL_Tabulky(db, t));
        v += kCrLf;
    }
    return v;
}
