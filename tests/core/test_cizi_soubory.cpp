// Databases made by someone else: hostile schemas cost opening and the
// listing no more than their size, and every connection is opened with the
// settings for files the program did not make.
#include "app/program.h"
#include "data/hodnota.h"
#include "data/schema.h"
#include "export/export.h"
#include "export/zaloha_sql.h"
#include "import/cteni_xml.h"
#include "import/import_souboru.h"
#include "import/zapis_importu.h"
#include "sql/skript_ze_souboru.h"
#include "sql/spoustec.h"
#include "sql/vzory.h"
#include "sqlite/casova_mez.h"
#include "sqlite/ochrana_spojeni.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

namespace {

// Functions of the loaded library that the program itself never calls.
void* funkceSqlite(const char* jmeno)
{
    return dlsym(dlopen(QFile::encodeName(sqlite::knihovna()).constData(), RTLD_NOW | RTLD_LOCAL), jmeno);
}

// SQLite's heap at its peak since the last call, above what it held at that
// call (a parsed schema stays in memory while the connection is open).
qint64 spickaSqlite()
{
    static auto spicka = reinterpret_cast<decltype(&sqlite3_memory_highwater)>(funkceSqlite("sqlite3_memory_highwater"));
    static auto pouzito = reinterpret_cast<decltype(&sqlite3_memory_used)>(funkceSqlite("sqlite3_memory_used"));
    static qint64 zaklad = 0;
    const qint64 v = spicka(1) - zaklad;
    zaklad = pouzito();
    return v;
}

// The listing's line breaker done literally as the steps read: every ","
// followed by CR LF, four rounds of replacing "  " by " ", split at line
// breaks, empty lines dropped. Quadratic in the worst case; only for small
// texts.
QString upravitDoslova(QString t)
{
    t.replace(QLatin1Char(','), QLatin1String(",\r\n"));
    for (int i = 0; i < 4; ++i)
        t.replace(QLatin1String("  "), QLatin1String(" "));
    QString v;
    for (const QString& r : t.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts))
        v += r + QStringLiteral("\r\n");
    return v;
}

QByteArray otisk(const QString& soubor)
{
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

qint64 cislo(Spojeni& db, const QString& sql)
{
    Prikaz p = db.priprav(sql);
    return p.krok() ? p.cislo(0) : -1;
}

} // namespace

class TestCiziSoubory : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    int m_cislo = 0;

    QString novySoubor(const QString& sql)
    {
        const QString soubor = m_adresar.filePath(QStringLiteral("c%1.sqlite").arg(++m_cislo));
        Spojeni db;
        db.otevri(soubor);
        db.proved(sql);
        return soubor;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    // The one-pass line breaker gives what the literal steps give, for texts
    // made of commas, blanks, line breaks, tabs and letters.
    void upravitSQLJakoDoslova()
    {
        const QChar znaky[] = {u',', u' ', u' ', u' ', u'\r', u'\n', u'\t', u'a', u'č', u'('};
        QRandomGenerator nahoda(23);
        for (int pokus = 0; pokus < 3000; ++pokus) {
            QString t;
            const int delka = int(nahoda.bounded(80));
            for (int i = 0; i < delka; ++i)
                t += znaky[nahoda.bounded(int(std::size(znaky)))];
            QCOMPARE(Upravit_SQL(t), upravitDoslova(t));
        }
        // Long runs of blanks: n/16 rounded up.
        for (int n : {1, 15, 16, 17, 31, 32, 33, 255, 256, 257, 1000}) {
            const QString t = QStringLiteral("a") + QString(n, u' ') + QStringLiteral(",b");
            QCOMPARE(Upravit_SQL(t), upravitDoslova(t));
        }
    }

    // A CREATE text full of commas, longer than the listing shows: listed
    // cut, with a note, while the file and what SQL sees keep the whole text.
    void dlouhaDefiniceSeZkrati_data()
    {
        QTest::addColumn<QString>("sloupec");
        QTest::addColumn<int>("polozek");
        // A default text of "a,a,a,…", and a CHECK list "1,1,1,…".
        QTest::newRow("DEFAULT, 1.2 MB") << "x TEXT DEFAULT '%1'" << 600'000;
        QTest::newRow("CHECK IN, 1.1 MB") << "x CHECK (x IN (%1))" << 550'000;
    }
    void dlouhaDefiniceSeZkrati()
    {
        QFETCH(QString, sloupec);
        QFETCH(int, polozek);
        const QString polozka = sloupec.contains(QLatin1String("CHECK")) ? QStringLiteral("1") : QStringLiteral("a");
        const QString seznam = QStringList(polozek, polozka).join(QLatin1Char(','));
        const QString definice = QStringLiteral("CREATE TABLE t (%1, y)").arg(sloupec.arg(seznam));
        const QString soubor = novySoubor(definice);
        const QByteArray pred = otisk(soubor);

        Spojeni db;
        db.otevri(soubor, false);
        // SQLite reads the schema at the first query: its own cost.
        const QStringList tabulky = tabulkyDatabaze(db);
        spickaSqlite();
        const QString vypis = vypisTabulek(db, QStringLiteral("c.sqlite"), tabulky);
        const QString poznamka = QStringLiteral("-- Definice je příliš dlouhá (%1 znaků), vypsáno je jen prvních %2 znaků:")
                                     .arg(QLocale().toString(definice.size()), QLocale().toString(kNejdelsiDefinice));
        const QString ocekavany = QStringLiteral("-- t\r\n-- =\r\nx, y\r\n\r\n") + poznamka + QStringLiteral("\r\n")
            + Upravit_SQL(definice.left(kNejdelsiDefinice)) + QStringLiteral("\r\n");
        QVERIFY(vypis.endsWith(ocekavany));
        // The listing holds no more than the cut text and its line breaks.
        QVERIFY2(vypis.size() < 3 * kNejdelsiDefinice + 1000, qPrintable(QString::number(vypis.size())));
        // SQLite's heap while listing: the text once, not a copy per line.
        QVERIFY2(spickaSqlite() < 4 * definice.size() + (16 << 20), qPrintable(QString::number(spickaSqlite())));
        // What SQL sees is the whole text; the file is unchanged.
        QCOMPARE(SQL_Tabulky(db, QStringLiteral("t")), definice);
        db.zavri();
        QCOMPARE(otisk(soubor), pred);
    }

    // A definition of exactly the bound is listed in full, without a note.
    void definiceNaMeziCela()
    {
        const QString zacatek = QStringLiteral("CREATE TABLE t (x DEFAULT '");
        const QString konec = QStringLiteral("')");
        const QString definice = zacatek + QString(kNejdelsiDefinice - zacatek.size() - konec.size(), u'a') + konec;
        QCOMPARE(definice.size(), kNejdelsiDefinice);
        Spojeni db;
        db.otevri(novySoubor(definice), false);
        const QString vypis = vypisTabulek(db, QStringLiteral("c.sqlite"), tabulkyDatabaze(db));
        QVERIFY(vypis.endsWith(QStringLiteral("\r\nx\r\n\r\n") + definice + QStringLiteral("\r\n\r\n")));
        QVERIFY(!vypis.contains(QStringLiteral("-- Definice je")));
    }

    // SQLite builds every expression of a schema when it reads it: a file
    // whose schema holds a statement longer than the schema's bound is
    // refused at once with a Czech message naming the object, and its bytes
    // stay as they were; a statement of exactly the bound opens, and the
    // connection then takes statements of the full length again.
    void dlouheSchemaOdmitnuto_data()
    {
        QTest::addColumn<int>("navic"); // bytes beyond the bound
        QTest::newRow("at the bound") << 0;
        QTest::newRow("a byte over") << 1;
        // Not even read: over twice the bound.
        QTest::newRow("three times the bound") << 2 * ochrana::kNejdelsiPrikazSchematu;
    }
    void dlouheSchemaOdmitnuto()
    {
        QFETCH(int, navic);
        const QString zacatek = QStringLiteral("CREATE TABLE \"dlouhá\" (x DEFAULT '");
        const QString konec = QStringLiteral("')");
        const qsizetype delka = ochrana::kNejdelsiPrikazSchematu + navic - zacatek.toUtf8().size() - konec.size();
        const QString soubor = novySoubor(zacatek + QString(delka, u'a') + konec);
        const QByteArray pred = otisk(soubor);
        Spojeni db;
        QString chyba;
        try {
            db.otevri(soubor, false);
        } catch (const Chyba& e) {
            chyba = e.zprava();
        }
        if (navic > 0) {
            QCOMPARE(chyba, QStringLiteral("Schéma souboru obsahuje příkaz delší než %1 bajtů%2. "
                                           "SQLite při čtení schématu sestavuje každý jeho výraz, což by u tak "
                                           "dlouhého příkazu trvalo neúměrně dlouho a spotřebovalo mnoho paměti; "
                                           "takový soubor program neotevře.")
                                .arg(QLocale().toString(ochrana::kNejdelsiPrikazSchematu),
                                     navic == 1 ? QStringLiteral(" (objekt „dlouhá“)") : QString()));
            QVERIFY(!db.pripojeno());
        } else {
            QCOMPARE(chyba, QString());
            QCOMPARE(tabulkyDatabaze(db), QStringList{QStringLiteral("dlouhá")});
            QCOMPARE(sqlite::api().sqlite3_limit(db.handle(), SQLITE_LIMIT_SQL_LENGTH, -1), ochrana::kNejdelsiPrikaz);
            const QString dlouhyDotaz = QStringLiteral("SELECT length('%1')").arg(QString(3 << 20, u'b'));
            QCOMPARE(cislo(db, dlouhyDotaz), qint64(3 << 20));
            db.zavri();
        }
        QCOMPARE(otisk(soubor), pred);
    }

    // Generated columns that each use the previous one twice: the listing
    // names them without computing anything (SQLite would plan a program
    // that doubles with every column, and then values that double too).
    void zdvojeneGenerovaneSloupce()
    {
        QStringList sloupce{QStringLiteral("c0 TEXT")};
        QStringList jmena{QStringLiteral("c0")};
        for (int i = 1; i < 24; ++i) {
            sloupce << QStringLiteral("c%1 TEXT AS (c%2 || c%2)").arg(i).arg(i - 1);
            jmena << QStringLiteral("c%1").arg(i);
        }
        const QString soubor = novySoubor(QStringLiteral("CREATE TABLE g (%1); INSERT INTO g (c0) VALUES ('ab');")
                                              .arg(sloupce.join(QStringLiteral(", "))));
        Spojeni db;
        db.otevri(soubor, false);
        const QStringList tabulky = tabulkyDatabaze(db);
        spickaSqlite();
        const QString vypis = vypisTabulek(db, QStringLiteral("c.sqlite"), tabulky);
        QVERIFY2(spickaSqlite() < (8 << 20), qPrintable(QString::number(spickaSqlite())));
        QVERIFY(vypis.contains(QStringLiteral("-- g\r\n-- =\r\n") + jmena.join(QStringLiteral(", ")) + QStringLiteral("\r\n")));
        QCOMPARE(Seznam_Sloupcu(db, QStringLiteral("g")), jmena.join(QStringLiteral(", ")));

        // A query of the table is refused while SQLite plans it, at the
        // bound on the program's size, with a Czech explanation.
        try {
            Struktura_Tabulky(db, QStringLiteral("g"));
            QFAIL("the table was read");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().startsWith(QStringLiteral("SQLite3Connection1 : out of memory\r\nDošla paměť")),
                     qPrintable(e.zprava()));
        }
        QVERIFY2(spickaSqlite() < 200 << 20, qPrintable(QString::number(spickaSqlite())));
        // A few such columns are an ordinary table.
        db.proved(QStringLiteral("CREATE TABLE m (a INTEGER, b AS (a || a), c AS (b || b)); INSERT INTO m (a) VALUES (7)"));
        const auto pole = Struktura_Tabulky(db, QStringLiteral("m"));
        QCOMPARE(int(pole.size()), 3);
        QCOMPARE(pole[2].jmeno, QStringLiteral("c"));
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT c FROM m"), sada);
        QCOMPARE(sada.surovyText(0, 0), QStringLiteral("7777"));
    }

    // Reading under a time bound: a query that would never end stops with a
    // Czech message naming what was read; a quick one is left alone, and the
    // connection has no progress handler afterwards.
    void casovaMez()
    {
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        SadaVysledku sada;
        QString zprava;
        try {
            CasovaMez mez(db.handle(), 200);
            mez.proved([&] {
                spustSQL(db, QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
                                            " SELECT count(*) FROM c"), sada);
            }, QStringLiteral("Čtení zkoušky"));
        } catch (const Chyba& e) {
            zprava = e.zprava();
        }
        QCOMPARE(zprava, QStringLiteral("Čtení zkoušky trvalo déle než 200 ms, a proto bylo přerušeno."));
        {
            CasovaMez mez(db.handle(), 200);
            mez.proved([&] { spustSQL(db, QStringLiteral("SELECT 1"), sada); }, QStringLiteral("Čtení"));
        }
        QCOMPARE(sada.pocetZaznamu(), qint64(1));
        // Other errors pass as they are.
        try {
            CasovaMez mez(db.handle(), 200);
            mez.proved([&] { spustSQL(db, QStringLiteral("SELECT * FROM neni"), sada); }, QStringLiteral("Čtení"));
        } catch (const Chyba& e) {
            zprava = e.zprava();
        }
        QCOMPARE(zprava, QStringLiteral("SQLite3Connection1 : no such table: neni"));
    }

    // Hidden columns of a virtual table are not listed, as "SELECT *" does
    // not give them.
    void skryteSloupceVirtualniTabulky()
    {
        Spojeni db;
        db.otevri(novySoubor(QStringLiteral("CREATE VIRTUAL TABLE f USING fts5(nazev, text)")), false);
        QCOMPARE(Seznam_Sloupcu(db, QStringLiteral("f")), QStringLiteral("nazev, text"));
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT * FROM f"), sada);
        QCOMPARE(sada.pocetPoli(), 2);
    }

    // Every connection: the file's schema may call only innocuous functions
    // and virtual tables, one value is at most the bound, and the user's own
    // SQL keeps the power-user pragmas.
    void nastaveniKazdehoSpojeni_data()
    {
        QTest::addColumn<QString>("jak");
        QTest::newRow("an existing file") << "existujici";
        QTest::newRow("a new file") << "novy";
        QTest::newRow("in memory") << "pamet";
    }
    void nastaveniKazdehoSpojeni()
    {
        QFETCH(QString, jak);
        const QString schema = QStringLiteral(
            "CREATE TABLE t (x); INSERT INTO t VALUES (1);"
            // Where the file lies on the user's disk: a file must not learn it.
            "CREATE VIEW unik AS SELECT file AS soubor FROM pragma_database_list WHERE name = 'main';"
            "CREATE VIEW obri AS SELECT length(hex(zeroblob(60000000))) AS n;");
        Spojeni db;
        if (jak == QLatin1String("existujici")) {
            db.otevri(novySoubor(schema), false);
        } else {
            db.otevri(jak == QLatin1String("novy") ? m_adresar.filePath(QStringLiteral("novy%1.sqlite").arg(++m_cislo))
                                                   : QStringLiteral(":memory:"));
            db.proved(schema);
        }
        QCOMPARE(cislo(db, QStringLiteral("PRAGMA trusted_schema")), qint64(0));
        QCOMPARE(sqlite::api().sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, -1), ochrana::kNejdelsiHodnota);
        QCOMPARE(sqlite::api().sqlite3_limit(db.handle(), SQLITE_LIMIT_SQL_LENGTH, -1), ochrana::kNejdelsiPrikaz);
        SadaVysledku sada;
        const auto chyba = [&](const QString& sql) {
            try {
                spustSQL(db, sql, sada);
            } catch (const Chyba& e) {
                return e.zprava();
            }
            return QString();
        };
        QCOMPARE(chyba(QStringLiteral("SELECT * FROM unik")),
                 QStringLiteral("SQLite3Connection1 : unsafe use of virtual table \"pragma_database_list\"")
                     + ochrana::vysvetleni(QStringLiteral("unsafe use of")));
        QCOMPARE(chyba(QStringLiteral("SELECT * FROM obri")),
                 QStringLiteral("SQLite3Connection1 : string or blob too big\r\n"
                                "Hodnota nebo řádek by měly víc než %1 bajtů, a tolik program nedovolí.")
                     .arg(QLocale().toString(100'000'000)));
        QCOMPARE(chyba(QStringLiteral("SELECT length(zeroblob(%1))").arg(ochrana::kNejdelsiHodnota)), QString());
        // The user's own SQL: top-level calls, writable_schema, and trusting
        // the file on purpose.
        QCOMPARE(chyba(QStringLiteral("SELECT file FROM pragma_database_list")), QString());
        QCOMPARE(chyba(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = sql WHERE 0;"
                                      "PRAGMA writable_schema = OFF")),
                 QString());
        QCOMPARE(chyba(QStringLiteral("PRAGMA trusted_schema = ON; SELECT * FROM unik")), QString());
        QCOMPARE(sada.pocetZaznamu(), qint64(1));
        QCOMPARE(sada.surovyText(0, 0), db.soubor() == QLatin1String(":memory:") ? QString() : db.soubor());
    }

    // The backup of a row as long as a row may be, run back as a script
    // file: the backup writes its BLOB as X'…', twice its size, and the
    // script's statement must still be one that a connection takes.
    void zalohaRadkuNaMezi()
    {
        const QString zdroj = m_adresar.filePath(QStringLiteral("velka.sqlite"));
        const QString skript = m_adresar.filePath(QStringLiteral("velka.sql"));
        const qint64 delka = ochrana::kNejdelsiHodnota - 100;
        {
            Spojeni db;
            db.otevri(zdroj);
            db.proved(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, b BLOB, popis TEXT);"
                                     "INSERT INTO t VALUES (7, randomblob(%1), 'it''s');")
                          .arg(delka));
            QVERIFY(Zaloha_SQL(db, skript));
        }
        QVERIFY(QFileInfo(skript).size() > 2 * delka);
        Spojeni db;
        db.otevri(m_adresar.filePath(QStringLiteral("obnovena.sqlite")));
        StavSkriptu stav;
        QVERIFY(spustSkriptZeSouboru(db, skript, stav));
        Prikaz pripoj = db.priprav(QStringLiteral("ATTACH ?1 AS puvodni"));
        pripoj.navazText(1, zdroj);
        pripoj.krok();
        QCOMPARE(cislo(db, QStringLiteral("SELECT count(*) FROM t JOIN puvodni.t AS p USING (id) "
                                          "WHERE t.b = p.b AND t.popis = p.popis AND length(t.b) = %1")
                               .arg(delka)),
                 qint64(1));
        QCOMPARE(cislo(db, QStringLiteral("SELECT count(*) FROM t")), qint64(1));
        db.zavri();
        QFile::remove(skript);
        QFile::remove(zdroj);
    }

    // A file's value longer than a value may be on the connection is
    // refused with its column named, never written as NULL; a record longer
    // than a row may be is refused too, and nothing is written.
    void importDelsiNezMez()
    {
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        db.proved(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT)"));
        sqlite::api().sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, 1000);
        const QString csv = m_adresar.filePath(QStringLiteral("dlouha.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a;b\r\nkratka;1\r\n" + QByteArray(1001, 'x') + ";2\r\n" + QByteArray(600, 'y') + ";"
                    + QByteArray(600, 'z') + "\r\n");
        }
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("t")));
        QVERIFY(Nacist_Soubor(csv, formatImportu(csv), {}, t, MistniFormaty()));
        QCOMPARE(t.pocetZaznamu(), qint64(3));
        QString zprava;
        try {
            importujZaznamy(db, QStringLiteral("t"), t);
        } catch (const Chyba& e) {
            zprava = e.zprava();
        }
        QCOMPARE(zprava, QStringLiteral("Import nebyl proveden, do tabulky „t“ nebylo nic zapsáno.\n"
                                        "Chybných záznamů: 2\n\n"
                                        "Záznam 2: sloupec „a“: hodnota má víc než %1 bajtů, a tolik program nedovolí\n"
                                        "Záznam 3: záznam by měl víc než %1 bajtů, a tolik program nedovolí")
                           .arg(QLocale().toString(1000)));
        QCOMPARE(cislo(db, QStringLiteral("SELECT count(*) FROM t")), qint64(0));
    }

    // Ordinary work on a database with views, triggers and virtual tables:
    // the listing, the user's SQL, a template, every export writer and the
    // import into a table with a trigger and into a full-text table.
    void pohledySpoustiVirtualniTabulky()
    {
        const QString soubor = novySoubor(QStringLiteral(
            "CREATE TABLE kniha (id INTEGER PRIMARY KEY, nazev TEXT NOT NULL, rok INT);"
            "CREATE TABLE zmena (kniha INT, kdy TEXT);"
            "CREATE TRIGGER po_vlozeni AFTER INSERT ON kniha BEGIN"
            "  INSERT INTO zmena VALUES (new.id, 'vlozeno ' || upper(new.nazev)); END;"
            "CREATE VIEW nove AS SELECT nazev, rok FROM kniha WHERE rok > 2000;"
            "CREATE VIRTUAL TABLE hledani USING fts5(nazev);"
            "CREATE INDEX kniha_rok ON kniha (rok);"
            "INSERT INTO kniha (nazev, rok) VALUES ('Krakatit', 1924), ('Saturnin', 2002);"
            "INSERT INTO hledani SELECT nazev FROM kniha;"));
        Spojeni db;
        db.otevri(soubor, false);
        const QStringList tabulky = tabulkyDatabaze(db);
        QVERIFY(tabulky.contains(QStringLiteral("hledani")));
        const QString vypis = vypisTabulek(db, QStringLiteral("c.sqlite"), tabulky);
        QVERIFY(vypis.contains(QStringLiteral("-- hledani\r\n-- =======\r\nnazev\r\n\r\nCREATE VIRTUAL TABLE hledani USING fts5(nazev)\r\n")));
        QVERIFY(!vypis.contains(QStringLiteral("Chyba")));
        QCOMPARE(int(Struktura_Tabulky(db, QStringLiteral("kniha")).size()), 3);
        QCOMPARE(int(Struktura_Tabulky(db, QStringLiteral("hledani")).size()), 1);
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("INSERT INTO kniha (nazev, rok) VALUES ('Bylo nás pět', 1946)"), sada);
        QCOMPARE(cislo(db, QStringLiteral("SELECT count(*) FROM zmena")), qint64(3));
        spustSQL(db, QStringLiteral("SELECT * FROM nove"), sada);
        QCOMPARE(sada.pocetZaznamu(), qint64(1));
        spustSQL(db, QStringLiteral("SELECT rowid FROM hledani WHERE hledani MATCH 'krakatit'"), sada);
        QCOMPARE(sada.pocetZaznamu(), qint64(1));
        // A template over the virtual table.
        spustSQL(db, Vyplneny_Vzor(0, QStringLiteral("hledani")), sada);
        QCOMPARE(sada.pocetZaznamu(), qint64(2));

        // Every writer on the view's result.
        spustSQL(db, QStringLiteral("SELECT * FROM nove"), sada);
        for (const TypSouboruExportu& typ : typySouboruExportu()) {
            const QString cil = m_adresar.filePath(QStringLiteral("nove") + typ.pripona);
            QVERIFY(exportuj(typ.typ, sada, cil));
            QVERIFY(QFileInfo(cil).size() > 0);
        }
        // Import: the books back into the table whose trigger logs them, and
        // their titles into the full-text table.
        const auto prenes = [&](const QString& dotaz, const QString& tabulka) {
            const QString xml = m_adresar.filePath(tabulka + QStringLiteral(".xml"));
            spustSQL(db, dotaz, sada);
            QVERIFY(exportuj(TypExportu::XML, sada, xml));
            TabulkaImportu t;
            t.priprav(Struktura_Tabulky(db, tabulka));
            QVERIFY(Nacist_XML(xml, t, MistniFormaty()));
            QVERIFY(importujZaznamy(db, tabulka, t));
        };
        prenes(QStringLiteral("SELECT NULL AS id, nazev, rok FROM kniha"), QStringLiteral("kniha"));
        QCOMPARE(cislo(db, QStringLiteral("SELECT count(*) FROM kniha")), qint64(6));
        QCOMPARE(cislo(db, QStringLiteral("SELECT count(*) FROM zmena")), qint64(6));
        prenes(QStringLiteral("SELECT nazev FROM kniha WHERE id > 3"), QStringLiteral("hledani"));
        QCOMPARE(cislo(db, QStringLiteral("SELECT count(*) FROM hledani WHERE hledani MATCH 'saturnin'")), qint64(2));
    }
};

QTEST_GUILESS_MAIN(TestCiziSoubory)
#include "test_cizi_soubory.moc"
