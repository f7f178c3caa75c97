/*
 * Tests SadaVysledku as spustSQL fills it from a Spojeni, against one temporary database that
 * initTestCase creates before any other slot runs. The slots check the stored values by row and
 * column, the field types and NOT NULL flags derived from the schema, moving between records and
 * when zmenaDat is emitted, pausing that signal, empty and very large results, and the log
 * timestamp from casoveRazitko. Most slots read tables t and u from the shared database.
 * aliasRowid instead builds a fresh database for each data row, with a second file attached as o.
 */
#include "app/program.h"
#include "data/hodnota.h"
#include "data/sada_vysledku.h"
#include "sql/spoustec.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSadaVysledku : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    // Declared after m_adresar so it is destroyed first, closing the file before the temporary
    // directory is removed.
    Spojeni db;

private slots:
    void initTestCase()
    {
        // Points the sqlite wrapper at its library, found through the program directory, before
        // the first connection is opened.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(m_adresar.filePath(QStringLiteral("d.sqlite")));
        // Row 1 holds one value of each kind. Row 2 is NULL everywhere but the key. Row 3 has
        // non-ASCII text, a negative integer, a real near the double limit and a zero-length blob.
        // The one row of u joins to t id 1.
        db.proved(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, data BLOB);"
            "CREATE TABLE u (id INTEGER PRIMARY KEY, t_id INTEGER);"
            "INSERT INTO t VALUES (1, 'Alice', 3, 1.5, x'00ff10'), (2, NULL, NULL, NULL, NULL), (3, 'Žluťoučký kůň', -7, 2e300, x'');"
            "INSERT INTO u VALUES (1, 1);"));
    }

    void ulozeniHodnot()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT * FROM t ORDER BY id"), s);
        QVERIFY(s.otevrena());
        QCOMPARE(s.pocetZaznamu(), qint64(3));
        QCOMPARE(s.pocetPoli(), 5);
        // typHodnoty reports the storage class of the single value, as the SQLite type constant.
        QCOMPARE(s.typHodnoty(0, 0), int(SQLITE_INTEGER));
        QCOMPARE(s.cislo(0, 0), qint64(1));
        QCOMPARE(s.surovyText(0, 1), QStringLiteral("Alice"));
        QCOMPARE(s.realne(0, 3), 1.5);
        // The length 3 is given explicitly because the bytes contain a zero that would otherwise
        // end the literal.
        QCOMPARE(s.bajty(0, 4).toByteArray(), QByteArray("\x00\xff\x10", 3));
        // Row index 1 is id 2, so every column except the key must read as NULL.
        for (int c = 1; c < 5; ++c)
            QVERIFY(s.jeNull(1, c));
        QCOMPARE(s.surovyText(2, 1), QStringLiteral("Žluťoučký kůň"));
        QCOMPARE(s.cislo(2, 2), qint64(-7));
        QCOMPARE(s.realne(2, 3), 2e300);
        // The empty blob x'' keeps the BLOB storage class with size 0 and is not turned into NULL.
        QCOMPARE(s.typHodnoty(2, 4), int(SQLITE_BLOB));
        QCOMPARE(s.bajty(2, 4).size(), 0);
        // Field types come from the declarations: INTEGER PRIMARY KEY gives ftAutoInc, TEXT gives
        // ftMemo, INTEGER gives ftInteger, REAL gives ftFloat and BLOB gives ftBlob.
        QCOMPARE(jmenoTypu(s.pole(0).typ), QStringLiteral("ftAutoInc"));
        QCOMPARE(jmenoTypu(s.pole(1).typ), QStringLiteral("ftMemo"));
        QCOMPARE(jmenoTypu(s.pole(2).typ), QStringLiteral("ftInteger"));
        QCOMPARE(jmenoTypu(s.pole(3).typ), QStringLiteral("ftFloat"));
        QCOMPARE(jmenoTypu(s.pole(4).typ), QStringLiteral("ftBlob"));
        // The lookup ignores case, so "NAME" finds column name. An unknown name gives -1.
        QCOMPARE(s.indexPole(QStringLiteral("NAME")), 1);
        QCOMPARE(s.indexPole(QStringLiteral("missing")), -1);
    }

    // The key counts as auto-increment only when a single table is read, so both ids in the join
    // fall back to ftInteger from their declarations.
    void klicJenUJedineTabulky()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT t.id, u.id FROM t JOIN u ON u.t_id = t.id"), s);
        QCOMPARE(jmenoTypu(s.pole(0).typ), QStringLiteral("ftInteger"));
        QCOMPARE(jmenoTypu(s.pole(1).typ), QStringLiteral("ftInteger"));
        // Filling the same s again replaces its fields. count(*) and id + 0 have no declared type,
        // so their integer values give ftLargeint.
        spustSQL(db, QStringLiteral("SELECT count(*), id + 0 FROM t"), s);
        QCOMPARE(jmenoTypu(s.pole(0).typ), QStringLiteral("ftLargeint"));
        QCOMPARE(jmenoTypu(s.pole(1).typ), QStringLiteral("ftLargeint"));
    }

    // Which columns of a query are the auto-increment field: the rowid alias
    // of the one table read, in the column's own database, read once.
    void aliasRowid_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("dotaz");
        QTest::addColumn<QString>("autoinc"); // one letter per column: a = ftAutoInc, - = not
        // Same encoding as autoinc: n where pole().notNull is set, - where it is not.
        QTest::addColumn<QString>("notNull");
        QTest::newRow("INTEGER PRIMARY KEY") << "CREATE TABLE k(id INTEGER PRIMARY KEY, x)"
                                             << "SELECT * FROM k" << "a-" << "--";
        // A table constraint PRIMARY KEY(cislo) still makes the INTEGER column the rowid alias,
        // whatever its name or position.
        QTest::newRow("table constraint, another name") << "CREATE TABLE k(x, cislo INTEGER NOT NULL, PRIMARY KEY(cislo))"
                                                        << "SELECT * FROM k" << "-a" << "-n";
        QTest::newRow("table constraint DESC is still the rowid") << "CREATE TABLE k(x, c INTEGER, PRIMARY KEY(c DESC))"
                                                                  << "SELECT * FROM k" << "-a" << "--";
        // In SQLite a column-level INTEGER PRIMARY KEY DESC is not a rowid alias, while DESC in a
        // table constraint is, so the two rows differ.
        QTest::newRow("INTEGER PRIMARY KEY DESC") << "CREATE TABLE k(id INTEGER PRIMARY KEY DESC, x)"
                                                  << "SELECT * FROM k" << "--" << "--";
        // Only the exact type INTEGER makes the alias, so INT does not.
        QTest::newRow("INT PRIMARY KEY") << "CREATE TABLE k(id INT PRIMARY KEY, x)" << "SELECT * FROM k" << "--" << "--";
        QTest::newRow("composite key") << "CREATE TABLE k(a INTEGER, b INTEGER NOT NULL, PRIMARY KEY(a, b))"
                                       << "SELECT * FROM k" << "--" << "-n";
        // Without a rowid there is no alias. The primary key column becomes implicitly NOT NULL,
        // hence n.
        QTest::newRow("WITHOUT ROWID") << "CREATE TABLE k(id INTEGER PRIMARY KEY, x) WITHOUT ROWID"
                                       << "SELECT * FROM k" << "--" << "n-";
        // Both databases have a k, with the key in different positions. The expected a- matches
        // o.k, so the key has to be looked up in the column's own database.
        QTest::newRow("attached table of the same name")
            << "CREATE TABLE k(x, id INTEGER PRIMARY KEY); CREATE TABLE o.k(id INTEGER PRIMARY KEY, x NOT NULL)"
            << "SELECT * FROM o.k" << "a-" << "-n";
        QTest::newRow("attached, composite key there")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x); CREATE TABLE o.k(id INTEGER, x, PRIMARY KEY(id, x))"
            << "SELECT * FROM o.k" << "--" << "--";
        // An unqualified name resolves to the temp table, whose INT key is not an alias.
        QTest::newRow("temp table shadows main")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x); CREATE TEMP TABLE k(id INT PRIMARY KEY, x)"
            << "SELECT * FROM k" << "--" << "--";
        QTest::newRow("main table under a temp one")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x); CREATE TEMP TABLE k(id INT PRIMARY KEY, x)"
            << "SELECT * FROM main.k" << "a-" << "--";
        // Columns of a view trace back to k, so its key is still marked.
        QTest::newRow("view") << "CREATE TABLE k(id INTEGER PRIMARY KEY, x); CREATE VIEW v AS SELECT * FROM k"
                              << "SELECT * FROM v" << "a-" << "--";
        // The same table read twice marks no column, not even one copy of the key.
        QTest::newRow("join of a table with itself") << "CREATE TABLE k(id INTEGER PRIMARY KEY, x)"
                                                     << "SELECT * FROM k a JOIN k b ON a.id = b.id" << "----" << "----";
        QTest::newRow("key read twice") << "CREATE TABLE k(id INTEGER PRIMARY KEY, x)"
                                        << "SELECT id, x, id FROM k" << "---" << "---";
        QTest::newRow("two tables") << "CREATE TABLE k(id INTEGER PRIMARY KEY); CREATE TABLE o.k(id INTEGER PRIMARY KEY)"
                                    << "SELECT * FROM main.k, o.k" << "--" << "--";
        // An expression has no origin column, so nothing can be marked.
        QTest::newRow("expression") << "CREATE TABLE k(id INTEGER PRIMARY KEY)" << "SELECT id + 0 FROM k" << "-" << "-";
    }

    void aliasRowid()
    {
        QFETCH(QString, schema);
        QFETCH(QString, dotaz);
        QFETCH(QString, autoinc);
        QFETCH(QString, notNull);
        // Each data row gets a fresh directory and database, so schemas of different rows never
        // collide.
        QTemporaryDir adresar;
        Spojeni d;
        d.otevri(adresar.filePath(QStringLiteral("a.sqlite")));
        // The path is bound rather than pasted into the SQL. The attached file sits in the same
        // temporary directory.
        Prikaz pripoj = d.priprav(QStringLiteral("ATTACH ?1 AS o"));
        pripoj.navazText(1, adresar.filePath(QStringLiteral("o.sqlite")));
        // The ATTACH has to run before the schema, which creates tables in o.
        pripoj.krok();
        d.proved(schema);
        SadaVysledku s;
        spustSQL(d, dotaz, s);
        QString typy, povinne;
        // Builds one letter per column so that a whole row of flags can be compared at once.
        for (int c = 0; c < s.pocetPoli(); ++c) {
            typy += s.pole(c).typ == TypPole::ftAutoInc ? QLatin1Char('a') : QLatin1Char('-');
            povinne += s.pole(c).notNull ? QLatin1Char('n') : QLatin1Char('-');
        }
        QCOMPARE(typy, autoinc);
        QCOMPARE(povinne, notNull);
    }

    // cisloZaznamu counts from 1, and a filled set starts on record 1.
    void pohybPoZaznamech()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT id FROM t ORDER BY id"), s);
        QSignalSpy zmeny(&s, &SadaVysledku::zmenaDat);
        QCOMPARE(s.cisloZaznamu(), qint64(1));
        QVERIFY(!s.eof());
        // predchozi on the first record stays put and emits nothing.
        s.predchozi();
        QCOMPARE(s.cisloZaznamu(), qint64(1));
        QCOMPARE(zmeny.count(), 0);
        s.dalsi();
        s.dalsi();
        QCOMPARE(s.cisloZaznamu(), qint64(3));
        QVERIFY(!s.eof());
        // Stepping past the last record sets eof but keeps the number at 3.
        s.dalsi();
        QCOMPARE(s.cisloZaznamu(), qint64(3));
        QVERIFY(s.eof());
        // Only the two steps from 1 to 3 emitted zmenaDat. The step that hit eof did not.
        QCOMPARE(zmeny.count(), 2);
        // prvni clears eof.
        s.prvni();
        QVERIFY(!s.eof());
        QCOMPARE(s.cisloZaznamu(), qint64(1));
        s.posledni();
        QCOMPARE(s.cisloZaznamu(), qint64(3));
        s.presunNa(2);
        QCOMPARE(s.cisloZaznamu(), qint64(2));
        // A target past the last record (9 of 3) is ignored and the position stays at 2.
        s.presunNa(9);
        QCOMPARE(s.cisloZaznamu(), qint64(2));
    }

    // pozastav holds back zmenaDat, and obnov emits it exactly once however many moves happened
    // between them.
    void pozastaveniOznamiJednou()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT id FROM t ORDER BY id"), s);
        QSignalSpy zmeny(&s, &SadaVysledku::zmenaDat);
        s.pozastav();
        s.prvni();
        while (!s.eof())
            s.dalsi();
        QCOMPARE(zmeny.count(), 0);
        s.obnov();
        QCOMPARE(zmeny.count(), 1);
        // Resuming does not move the position the loop left behind.
        QCOMPARE(s.cisloZaznamu(), qint64(3));
    }

    void prazdnyVysledek()
    {
        SadaVysledku s;
        // The spy is attached before filling, so it counts the single emission made by filling
        // even when there are no rows.
        QSignalSpy zmeny(&s, &SadaVysledku::zmenaDat);
        spustSQL(db, QStringLiteral("SELECT * FROM t WHERE 0"), s);
        QVERIFY(s.otevrena());
        QCOMPARE(zmeny.count(), 1);
        QCOMPARE(s.pocetZaznamu(), qint64(0));
        // With no rows the record number is 0 and eof is set, yet all 5 fields are still
        // described.
        QCOMPARE(s.cisloZaznamu(), qint64(0));
        QVERIFY(s.eof());
        QCOMPARE(s.pocetPoli(), 5);
        // Navigation on an empty set leaves the number at 0.
        s.posledni();
        s.dalsi();
        QCOMPARE(s.cisloZaznamu(), qint64(0));
    }

    void velkyText()
    {
        SadaVysledku s;
        // Text of 3000001 characters and a random 2000000-byte blob, to check that multi-megabyte
        // values are kept whole.
        spustSQL(db, QStringLiteral("SELECT 'x' || zeroblob(3000000), randomblob(2000000)"), s);
        QCOMPARE(s.bajty(0, 0).size(), qsizetype(3000001));
        QCOMPARE(s.bajty(0, 1).size(), qsizetype(2000000));
    }

    // The text starts with "-- ", the hour has no leading zero and milliseconds always have three
    // digits. The time separators follow the locale (dots for Finnish), while the date part does
    // not change with the locale.
    void casoveRazitkoLogu()
    {
        const QDateTime kdy(QDate(2024, 3, 5), QTime(9, 7, 2, 45));
        QCOMPARE(casoveRazitko(kdy, QLocale(QLocale::Czech, QLocale::CzechRepublic)),
                 QStringLiteral("-- 2024-03-05 9:07:02.045"));
        QCOMPARE(casoveRazitko(kdy, QLocale(QLocale::English, QLocale::UnitedStates)),
                 QStringLiteral("-- 2024-03-05 9:07:02.045"));
        QCOMPARE(casoveRazitko(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)), QLocale(QLocale::Finnish)),
                 QStringLiteral("-- 2024-12-31 23.59.59.999"));
    }
};

QTEST_GUILESS_MAIN(TestSadaVysledku)
#include "test_sada_vysledku.moc"
