/*
 * Tests the schema helpers (table and column lists, stored CREATE text, reformatting of SQL, and
 * the text listing of a database) on fresh databases made by nova. Each database is its own
 * numbered file in one shared temporary directory, so the tests never see each other's tables. The
 * expected listing is built line by line and joined with CRLF, the line break every helper here
 * emits. tabulkaVeVypisu is checked against that same listing after it is split back into lines,
 * the way an editor splits it.
 */
#include "app/program.h"
#include "data/schema.h"

#include <QTemporaryDir>
#include <QTest>

class TestSchema : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    // Numbers the files d1, d2 and so on. podivneTabulky reuses the current value to reopen the
    // file it has just made.
    int m_cislo = 0;

    // An empty sql leaves the new database with no tables.
    Spojeni nova(const QString& sql)
    {
        Spojeni db;
        db.otevri(m_adresar.filePath(QStringLiteral("d%1.sqlite").arg(++m_cislo)));
        if (!sql.isEmpty())
            db.proved(sql);
        return db;
    }

private slots:
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    void seznamTabulek()
    {
        Spojeni db = nova(QStringLiteral(
            "CREATE TABLE b (x); CREATE TABLE a (id INTEGER PRIMARY KEY AUTOINCREMENT, y);"
            "CREATE VIEW v AS SELECT * FROM a; CREATE INDEX i ON b (x); INSERT INTO a (y) VALUES (1);"));
        // Names come sorted, each followed by CRLF. They include sqlite_sequence, made by the
        // AUTOINCREMENT insert, but no view or index. An empty database and a connection that was
        // never opened both give an empty string.
        QCOMPARE(Seznam_Tabulek(db), QStringLiteral("a\r\nb\r\nsqlite_sequence\r\n"));
        Spojeni prazdna = nova(QString());
        QCOMPARE(Seznam_Tabulek(prazdna), QString());
        Spojeni zavrena;
        QCOMPARE(Seznam_Tabulek(zavrena), QString());
    }

    void podivnaJmena()
    {
        Spojeni db = nova(QStringLiteral(
            "CREATE TABLE \"moje \"\"data\"\"\" (\"první sloupec\" TEXT, [select] INT);"
            "CREATE TABLE \"Objednávky\" (a);"));
        const QString jmeno = QStringLiteral("moje \"data\"");
        // Column names are given unquoted and joined with ", ".
        QCOMPARE(Seznam_Sloupcu(db, jmeno), QStringLiteral("první sloupec, select"));
        // The stored CREATE text comes back verbatim, quotes and brackets included, without the
        // trailing semicolon.
        QCOMPARE(SQL_Tabulky(db, jmeno),
                 QStringLiteral("CREATE TABLE \"moje \"\"data\"\"\" (\"první sloupec\" TEXT, [select] INT)"));
        QCOMPARE(SQL_Tabulky(db, QStringLiteral("neni")), QString());
        // The name is a bound value, not SQL.
        QCOMPARE(SQL_Tabulky(db, QStringLiteral("x' OR '1'='1")), QString());
    }

    void upravitSQL_data()
    {
        QTest::addColumn<QString>("vstup");
        QTest::addColumn<QString>("vystup");
        // A break is put after each comma, even inside DECIMAL(10,2). A run of blanks after a
        // comma shrinks to one, and every line ends in CRLF.
        QTest::newRow("commas and blanks")
            << "CREATE TABLE t (id INTEGER PRIMARY KEY,   name TEXT, price DECIMAL(10,2))"
            << "CREATE TABLE t (id INTEGER PRIMARY KEY,\r\n name TEXT,\r\n price DECIMAL(10,\r\n2))\r\n";
        QTest::newRow("seventeen blanks become two") << QString("a" + QString(17, ' ') + "b") << "a  b\r\n";
        QTest::newRow("sixteen blanks become one") << QString("a" + QString(16, ' ') + "b") << "a b\r\n";
        // Truly empty lines are dropped, while a line holding one blank is kept. Empty input gives
        // empty output with no CRLF added.
        QTest::newRow("empty lines dropped, blank line stays") << "a\n\n \r\nb" << "a\r\n \r\nb\r\n";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("tabs stay") << "a\t\tb" << "a\t\tb\r\n";
    }
    void upravitSQL()
    {
        QFETCH(QString, vstup);
        QFETCH(QString, vystup);
        QCOMPARE(Upravit_SQL(vstup), vystup);
    }

    void vypis()
    {
        // The non-ASCII name has to be quoted in its CREATE text and appears unquoted in the
        // listing.
        Spojeni db = nova(QStringLiteral("CREATE TABLE b (x); CREATE TABLE \"čaj\" (id INTEGER, n TEXT);"));
        const QStringList tabulky = tabulkyDatabaze(db);
        const QString cara = QStringLiteral("-- ") + QString(50, QLatin1Char('='));
        // The header shows the file name and a ruled line of 50 '='. Each block is underlined with
        // one '=' per character of the name, then shows the columns and the CREATE text broken
        // after commas. Two empty strings at the end give the trailing CRLFs.
        const QString ocekavano = QStringList{
            "-- Databáze: d.sqlite", cara, "", "-- Tabulky:", "-- ========", "b", "čaj", cara, "",
            "-- b", "-- =", "x", "", "CREATE TABLE b (x)", "",
            "-- čaj", "-- ===", "id, n", "", "CREATE TABLE \"čaj\" (id INTEGER,", " n TEXT)", "", ""}
            .join(QStringLiteral("\r\n"));
        QCOMPARE(vypisTabulek(db, QStringLiteral("d.sqlite"), tabulky), ocekavano);
    }

    // Odd tables: a trailing blank, a line break in the name, a virtual table
    // whose module the library lacks. Each gets its block; the one that
    // cannot be read holds the error.
    void podivneTabulky()
    {
        // The schema row written by hand names a module the library lacks, so reading that table's
        // columns fails.
        Spojeni db = nova(QStringLiteral(
            "CREATE TABLE \"t \" (a); CREATE TABLE \"x\ny\" (b); CREATE TABLE t (c);"
            "PRAGMA writable_schema = ON;"
            "INSERT INTO sqlite_schema VALUES ('table', 'v', 'v', 0, 'CREATE VIRTUAL TABLE v USING neni(x)');"
            "PRAGMA writable_schema = OFF;"));
        // Reopened so that the connection reads the schema as edited by hand.
        db.zavri();
        db.otevri(m_adresar.filePath(QStringLiteral("d%1.sqlite").arg(m_cislo)));
        const QStringList tabulky = tabulkyDatabaze(db);
        // Sorted by plain comparison, so "t" precedes "t " and "x\ny" comes last.
        QCOMPARE(tabulky, (QStringList{"t", "t ", "v", "x\ny"}));
        const QString cara = QStringLiteral("-- ") + QString(50, QLatin1Char('='));
        // In the list at the top the trailing blank of "t " is not seen and "x\ny" keeps its
        // break. The block header keeps "t " with a two-character underline, and shows "x y" with
        // its break turned into a blank. The v block has the error line where the columns would
        // be.
        const QString ocekavano = QStringList{
            "-- Databáze: d.sqlite", cara, "", "-- Tabulky:", "-- ========", "t", "t", "v", "x\ny", cara, "",
            "-- t", "-- =", "c", "", "CREATE TABLE t (c)", "",
            "-- t ", "-- ==", "a", "", "CREATE TABLE \"t \" (a)", "",
            "-- v", "-- =", "-- Chyba: SQLite3Connection1 : no such module: neni", "", "CREATE VIRTUAL TABLE v USING neni(x)", "",
            "-- x y", "-- ===", "b", "", "CREATE TABLE \"x", "y\" (b)", "", ""}
            .join(QStringLiteral("\r\n"));
        QCOMPARE(vypisTabulek(db, QStringLiteral("d.sqlite"), tabulky), ocekavano);
    }

    // The table a line of the listing belongs to (for "Upravit tabulku…"
    // on the listing): its block, or its name in the list at the top; the
    // odd names of the listing above too.
    void tabulkaVeVypisu()
    {
        // The same odd names as above, but v is an ordinary table here, so every block can be
        // read.
        Spojeni db = nova(QStringLiteral("CREATE TABLE \"t \" (a); CREATE TABLE \"x\ny\" (b); CREATE TABLE t (c);"
                                         "CREATE TABLE v (d)"));
        const QStringList tabulky = tabulkyDatabaze(db);
        // Cut as the editor cuts it: at every line break.
        const QStringList radky =
            vypisTabulek(db, QStringLiteral("d.sqlite"), tabulky).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        const QString xy = QStringLiteral("x\ny");
        // Header, rules and blank lines at the top map to no table. The list lines map by their
        // text, so both "t" lines give "t", and the two halves of "x\ny" give nothing. Every line
        // of a block, its trailing blank line included, maps to that block's table. The block of
        // "x\ny" is 8 lines long because its CREATE text is broken in two.
        const QStringList ocekavano{
            "", "", "", "", "", "t", "t", "v", "", "", "", "",
            "t", "t", "t", "t", "t", "t",
            "t ", "t ", "t ", "t ", "t ", "t ",
            "v", "v", "v", "v", "v", "v",
            xy, xy, xy, xy, xy, xy, xy, xy};
        QCOMPARE(radky.size(), ocekavano.size());
        for (int i = 0; i < radky.size(); ++i)
            QVERIFY2(::tabulkaVeVypisu(radky, i, tabulky) == ocekavano[i], qPrintable(QString::number(i) + ": " + radky[i]));
        // An index outside the lines, on either side, gives an empty name.
        QCOMPARE(::tabulkaVeVypisu(radky, -1, tabulky), QString());
        QCOMPARE(::tabulkaVeVypisu(radky, int(radky.size()), tabulky), QString());
    }

    void vypisBezTabulek()
    {
        Spojeni db = nova(QString());
        const QString cara = QStringLiteral("-- ") + QString(50, QLatin1Char('='));
        // With no tables the header, the empty list and the ruled line remain.
        QCOMPARE(vypisTabulek(db, QStringLiteral("e.sqlite"), {}),
                 QStringList({"-- Databáze: e.sqlite", cara, "", "-- Tabulky:", "-- ========", cara, "", ""})
                     .join(QStringLiteral("\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
