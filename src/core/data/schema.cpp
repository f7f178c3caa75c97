#include "data/schema.h"

#include "text/textove_funkce.h"

#include <QLocale>
#include <QStringList>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The lines of a table's CREATE statement in the listing (Upravit_SQL),
// only its first kNejdelsiDefinice characters when it is longer, with a
// line saying so before them: the listing is for reading, and a file's
// definition may be any size. SQLite keeps the full text.
QString definiceProVypis(Spojeni& db, const QString& tabulka)
{
    Prikaz p = db.priprav(
        QStringLiteral("SELECT substr(sql, 1, ?2), length(sql) FROM sqlite_schema WHERE name = ?1"));
    p.navazText(1, tabulka);
    p.navazCislo(2, kNejdelsiDefinice);
    if (!p.krok())
        return {};
    const qint64 delka = p.cislo(1);
    QString v;
    if (delka > kNejdelsiDefinice)
        v = QStringLiteral("-- Definice je příliš dlouhá (%1 znaků), vypsáno je jen prvních %2 znaků:")
                .arg(QLocale().toString(delka), QLocale().toString(kNejdelsiDefinice))
            + kCrLf;
    return v + Upravit_SQL(p.text(0));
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
    // The columns that "SELECT *" gives (hidden columns of a virtual table
    // are not among them), read from the schema: even preparing a query of
    // the table may cost any time when its generated columns build on each
    // other.
    Prikaz p = db.priprav(QStringLiteral("SELECT name FROM pragma_table_xinfo(?1) WHERE hidden <> 1 ORDER BY cid"));
    p.navazText(1, tabulka);
    QStringList jmena;
    while (p.krok())
        jmena << p.text(0);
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
    // One pass giving what replacing every "," by ",\r\n", then four times
    // every pair of blanks by one, then splitting at line breaks and dropping
    // empty lines would give; a run of n blanks ends as n/16 rounded up. Time
    // and memory grow with the text, however many commas it holds.
    QString vysledek;
    vysledek.reserve(text.size() + 2 * text.count(QLatin1Char(',')) + 2);
    qsizetype zacatekRadku = 0;
    const auto konecRadku = [&] {
        if (vysledek.size() > zacatekRadku)
            vysledek += kCrLf;
        zacatekRadku = vysledek.size();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar z = text[i];
        if (z == QLatin1Char(' ')) {
            qsizetype j = i;
            while (j < n && text[j] == QLatin1Char(' '))
                ++j;
            vysledek.append(QString((j - i + 15) / 16, QLatin1Char(' ')));
            i = j;
            continue;
        }
        if (z == QLatin1Char('\r') || z == QLatin1Char('\n')) {
            konecRadku();
        } else {
            vysledek += z;
            if (z == QLatin1Char(','))
                konecRadku();
        }
        ++i;
    }
    konecRadku();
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
        v += definiceProVypis(db, t);
        v += kCrLf;
    }
    return v;
}

QString tabulkaVeVypisu(const QStringList& radky, int radek, const QStringList& tabulky)
{
    if (radek < 0 || radek >= radky.size())
        return {};
    // The headings as vypisTabulek writes them: "-- T" over its underline.
    struct Nadpis {
        QString radek, cara;
    };
    QList<Nadpis> nadpisy;
    for (const QString& t : tabulky) {
        QString nadpis = t;
        nadpis.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        nadpisy.append({QStringLiteral("-- ") + nadpis,
                        QStringLiteral("-- ") + Opakuj_Text(QLatin1Char('='), int(nadpis.toUcs4().size()))});
    }
    for (int i = radek; i >= 0; --i) {
        // The heading line, or its underline.
        for (int h : {i, i - 1}) {
            if (h < 0 || h + 1 >= radky.size())
                continue;
            for (int k = 0; k < nadpisy.size(); ++k)
                if (radky[h] == nadpisy[k].radek && radky[h + 1] == nadpisy[k].cara)
                    return tabulky[k];
        }
    }
    // A line of the list of names at the top.
    for (const QString& t : tabulky)
        if (radky[radek] == t.trimmed())
            return t;
    return {};
}
