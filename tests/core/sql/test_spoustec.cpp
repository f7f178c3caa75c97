/*
 * Tests spustSQL, which runs a text of several statements on a Spojeni and leaves the last result
 * that has columns in a SadaVysledku. On failure it throws a Chyba whose message names the failing
 * statement, and whose MistoChyby gives that statement's bytes and SQLite's error offset. The
 * tests then map that place back into the text as written, with its comments, and check the
 * helpers konecTokenu and indexZnaku, the schema version, the watcher Prubeh that can stop a run,
 * the KonecBehu report and planDotazu. init gives every test function and every data row a fresh
 * file with table t, and cleanup closes the result set before the connection. cislo reads through
 * a second connection, so it sees only what is committed.
 */
#include "app/program.h"
#include "data/sada_vysledku.h"
#include "data/verze_schematu.h"
#include "sql/komentare.h"
#include "sql/misto_chyby.h"
#include "sql/plan_dotazu.h"
#include "sql/spoustec.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>

class TestSpoustec : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    QString m_soubor;
    Spojeni db;
    SadaVysledku sada;

    // Opens its own connection to the same file, so rows of a transaction that db still holds open
    // are not counted. Returns -1 when the query gives no row.
    qint64 cislo(const QString& sql)
    {
        Spojeni jine;
        jine.otevri(m_soubor);
        Prikaz p = jine.priprav(sql);
        if (!p.krok())
            return -1;
        return p.cislo(0);
    }

private slots:
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }
    void init()
    {
        // init also runs before each row of a data-driven test, and the file name depends only on
        // the function, so removing the file gives every row an empty table t.
        m_soubor = m_adresar.filePath(QStringLiteral("%1.sqlite").arg(QTest::currentTestFunction()));
        QFile::remove(m_soubor);
        db.otevri(m_soubor);
        db.proved(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"));
    }
    void cleanup()
    {
        // The result set is closed before the connection it was read from.
        sada.zavri();
        db.zavri();
    }

    void vsechnyPrikazyBezi()
    {
        // Both statements run in turn. Neither returns columns, so no result is left open.
        spustSQL(db, QStringLiteral("INSERT INTO t (name) VALUES ('a'); INSERT INTO t (name) VALUES ('b');"), sada);
        QVERIFY(!sada.otevrena());
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(2));
    }

    void mrizkaUkazujePosledniVysledek()
    {
        // Only the last statement with columns fills the grid, here "SELECT 2 AS b, 3 AS c". The
        // INSERT behind it still runs.
        spustSQL(db, QStringLiteral("SELECT 1 AS a; SELECT 2 AS b, 3 AS c; INSERT INTO t (name) VALUES ('x')"), sada);
        QVERIFY(sada.otevrena());
        QCOMPARE(sada.pocetPoli(), 2);
        QCOMPARE(sada.pole(0).jmeno, QStringLiteral("b"));
        QCOMPARE(sada.cislo(0, 1), qint64(3));
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(1));
    }

    // Whether a result is opened depends on whether the statement returns columns, not on its
    // first word. INSERT ... RETURNING gives rows, while a table named "selected" and the text
    // 'selectx' do not make a query.
    void vysledekPodleSloupcuNeSlova_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("radky");
        QTest::newRow("lower-case select") << "select * from t" << true;
        QTest::newRow("pragma") << "PRAGMA table_info(t)" << true;
        QTest::newRow("insert returning") << "INSERT INTO t (name) VALUES ('r') RETURNING id" << true;
        QTest::newRow("insert select") << "INSERT INTO t (name) SELECT 'z'" << false;
        QTest::newRow("create as select") << "CREATE TABLE selected AS SELECT * FROM t" << false;
        QTest::newRow("update") << "UPDATE t SET name = 'selectx'" << false;
    }
    void vysledekPodleSloupcuNeSlova()
    {
        QFETCH(QString, sql);
        QFETCH(bool, radky);
        spustSQL(db, sql, sada);
        QCOMPARE(sada.otevrena(), radky);
        // No transaction may be left open after any of these statements.
        QVERIFY(!db.transakceAktivni());
    }

    void insertSelectJePotvrzeny()
    {
        spustSQL(db, QStringLiteral("INSERT INTO t (name) SELECT 'z'"), sada);
        // Checked through the second connection, so the inserted row must already be committed.
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t WHERE name = 'z'")), qint64(1));
    }

    void zadnaCteciTransakcePoDotazu()
    {
        // The result is kept without a read transaction, so the other connection's INSERT does not
        // wait for one.
        spustSQL(db, QStringLiteral("INSERT INTO t (name) VALUES ('a'); SELECT * FROM t"), sada);
        QVERIFY(sada.otevrena());
        QVERIFY(!db.transakceAktivni());
        // Another program can write while the result is shown.
        Spojeni jine;
        jine.otevri(m_soubor);
        jine.proved(QStringLiteral("INSERT INTO t (name) VALUES ('from elsewhere')"));
    }

    void chybaZastaviBehAleHotoveZustane()
    {
        try {
            // The second statement fails. The first stays committed and the third never runs,
            // which gives the count of 1.
            spustSQL(db, QStringLiteral("INSERT INTO t (name) VALUES ('a');\nINSERT INTO neni VALUES (1);\nINSERT INTO t (name) VALUES ('c')"), sada);
            QFAIL("no error");
        } catch (const Chyba& e) {
            QCOMPARE(e.zprava(), QStringLiteral("SQLite3Connection1 : no such table: neni\r\n"
                                                "Chybný příkaz č. 2: INSERT INTO neni VALUES (1);"));
        }
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(1));
        QVERIFY(!sada.otevrena());
    }

    // "Chybný příkaz č. N" only when the text holds several statements, and
    // then with the whole first line of the failing one.
    void cisloPrikazuJenUVice_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("zprava");
        // A text with a single statement gets only SQLite's message, with no "Chybný příkaz" line.
        QTest::newRow("one statement, no such table")
            << "SELECT * FROM neni" << "SQLite3Connection1 : no such table: neni";
        QTest::newRow("one statement, syntax error") << "SELECT * FORM t"
                                                     << "SQLite3Connection1 : near \"FORM\": syntax error";
        // Trailing empty statements do not make the text count as several.
        QTest::newRow("one statement and its semicolons") << "SELECT * FORM t;;  ;"
                                                          << "SQLite3Connection1 : near \"FORM\": syntax error";
        QTest::newRow("syntax error, two lines") << "SELECT * FORM t\r\nWHERE 1"
                                                 << "SQLite3Connection1 : near \"FORM\": syntax error";
        // The ";" inside 'a;b' does not split the statement, and the quoted line is shown whole.
        QTest::newRow("syntax error in the first of two")
            << "SELECT * FORM t WHERE name = 'a;b';\r\nSELECT 1"
            << "SQLite3Connection1 : near \"FORM\": syntax error\r\n"
               "Chybný příkaz č. 1: SELECT * FORM t WHERE name = 'a;b';";
        // The message quotes the first line of statement 2, up to but not including its line
        // break.
        QTest::newRow("syntax error in the second, whole first line")
            << "SELECT 1;\nSELECT 2 FORM t WHERE x;\nSELECT 3"
            << "SQLite3Connection1 : near \"t\": syntax error\r\n"
               "Chybný příkaz č. 2: SELECT 2 FORM t WHERE x;";
        // The trigger with its inner semicolons counts as one statement, so the bad one is number
        // 2.
        QTest::newRow("trigger with semicolons inside, then a bad one")
            << "CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; SELECT 2; END; SELECT * FORM t"
            << "SQLite3Connection1 : near \"FORM\": syntax error\r\nChybný příkaz č. 2: SELECT * FORM t";
        QTest::newRow("unfinished string") << "SELECT 'abc"
                                           << "SQLite3Connection1 : unrecognized token: \"'abc\"";
    }
    void cisloPrikazuJenUVice()
    {
        QFETCH(QString, sql);
        QFETCH(QString, zprava);
        try {
            spustSQL(db, sql, sada);
            QFAIL("no error");
        } catch (const Chyba& e) {
            QCOMPARE(e.zprava(), zprava);
        }
    }

    // The error comes from running the statement, not from preparing it, and it is still reported
    // with its number.
    void chybaPriKrokuUkazePrikaz()
    {
        // u starts with the value 1. The run's first INSERT adds 2 and stays, and the second
        // conflicts, so u ends with 2 rows.
        db.proved(QStringLiteral("CREATE TABLE u (x UNIQUE); INSERT INTO u VALUES (1)"));
        try {
            spustSQL(db, QStringLiteral("INSERT INTO u VALUES (2);\r\nINSERT INTO u VALUES (1);"), sada);
            QFAIL("no error");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().startsWith(QStringLiteral("SQLite3Connection1 : UNIQUE constraint failed: u.x")),
                     qPrintable(e.zprava()));
            QVERIFY(e.zprava().endsWith(QStringLiteral("\r\nChybný příkaz č. 2: INSERT INTO u VALUES (1);")));
        }
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM u")), qint64(2));
    }

    // Where the error lies, as data: the failing statement's bytes and the
    // token SQLite stopped at (nothing where it names no place), agreeing
    // with the statement that the message names.
    void mistoChyby_data()
    {
        // od and po are byte offsets into the UTF-8 text. posun is SQLite's error offset, or -1
        // when SQLite names no place.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("prikaz");
        QTest::addColumn<QString>("text");  // the failing statement
        QTest::addColumn<QString>("token"); // the text from the error's place on, its start
        QTest::newRow("no such column, one statement") << "SELECT nic FROM t" << 1 << "SELECT nic FROM t" << "nic";
        // od skips the line break and blanks in front of the statement.
        QTest::newRow("syntax error in the second, behind a line break and blanks")
            << "SELECT 1;\n  SELECT 2 FORM t WHERE x;\nSELECT 3" << 2 << "SELECT 2 FORM t WHERE x;" << "t WHERE";
        // The letters in front take two bytes each, so the offsets count bytes, not characters.
        QTest::newRow("letters of two bytes in front")
            << "SELECT 'žluťoučký';\r\nSELECT 'ďábel', nic\r\n  FROM t" << 2 << "SELECT 'ďábel', nic\r\n  FROM t"
            << "nic";
        QTest::newRow("a trigger's semicolons, then a bad statement")
            << "CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; SELECT 2; END; SELECT * FORM t" << 2
            << "SELECT * FORM t" << "FORM";
        // Empty statements between ";" are not numbered, so the failing statement is number 2.
        QTest::newRow("empty statements are not counted") << "SELECT 1; ;; SELECT nic FROM t;  ;" << 2
                                                           << "SELECT nic FROM t;" << "nic";
        // The duplicate key fails while the statement runs, so there is no place in the text.
        QTest::newRow("failing while it runs: no place") << "INSERT INTO t VALUES (1, 'a');\nINSERT INTO t VALUES (1, 'b')"
                                                         << 2 << "INSERT INTO t VALUES (1, 'b')" << "";
        QTest::newRow("no such table: no place") << "SELECT 1;\n\tSELECT * FROM neni;\n" << 2
                                                 << "SELECT * FROM neni;" << "";
    }
    void mistoChyby()
    {
        QFETCH(QString, sql);
        QFETCH(int, prikaz);
        QFETCH(QString, text);
        QFETCH(QString, token);
        // Offsets refer to the UTF-8 form of the text as handed to spustSQL.
        const QByteArray utf8 = sql.toUtf8();
        try {
            spustSQL(db, sql, sada);
            QFAIL("no error");
        } catch (const Chyba& e) {
            QVERIFY(e.misto().has_value());
            const MistoChyby m = *e.misto();
            QCOMPARE(m.prikaz, prikaz);
            QCOMPARE(QString::fromUtf8(utf8.mid(m.od, m.po - m.od)), text);
            if (token.isEmpty()) {
                QCOMPARE(m.posun, qsizetype(-1));
            } else {
                // A reported place must lie inside the failing statement.
                QVERIFY(m.posun >= m.od && m.posun < m.po);
                QVERIFY2(QString::fromUtf8(utf8.mid(m.posun)).startsWith(token), utf8.mid(m.posun).constData());
            }
            // The message names the same statement, by its number and its first line.
            if (prikaz > 1)
                QVERIFY2(e.zprava().endsWith(QStringLiteral("\r\nChybný příkaz č. %1: %2")
                                                 .arg(prikaz)
                                                 .arg(text.section(QLatin1Char('\r'), 0, 0))),
                         qPrintable(e.zprava()));
        }
    }

    // The place found again in the text as written, comments and all: the
    // statement from its first to its last character (comments inside it
    // included), the token whole.
    void mistoVNapsanemTextu_data()
    {
        // The run uses the text with comments removed. mistoVPuvodnimTextu gets both texts and the
        // list that Odstranit_Komentare filled, and must return QString ranges in napsano for the
        // statement and its token.
        QTest::addColumn<QString>("napsano");
        QTest::addColumn<QString>("prikaz");
        QTest::addColumn<QString>("token");
        QTest::newRow("line comments and Czech letters in front")
            << "-- úvod: žluťoučký kůň\r\nSELECT 1; -- první\r\n\r\n  SELECT 'ďábel',\r\n         nic -- sloupec\r\n  FROM t;"
            << "SELECT 'ďábel',\r\n         nic -- sloupec\r\n  FROM t;" << "nic";
        // The block comments inside the statement lie within its range, while those around it do
        // not.
        QTest::newRow("block comments inside the statement")
            << "/* a */ SELECT 1 /* b */;\nSELECT/* c */ 2 /* d */FORM t" << "SELECT/* c */ 2 /* d */FORM t" << "t";
        QTest::newRow("a quoted name as the token")
            << "SELECT 1;\nSELECT [žádný sloupec] FROM t -- konec" << "SELECT [žádný sloupec] FROM t"
            << "[žádný sloupec]";
        // A CR without LF inside a line comment's text must not be taken for the comment's end.
        QTest::newRow("a lone CR in a line comment's text")
            << "SELECT 1; -- a\rb\nSELECT x FROM t" << "SELECT x FROM t" << "x";
        // A runtime failure gives a range for the statement, not including the comment behind it,
        // and no token.
        QTest::newRow("failing while it runs: the statement only")
            << "INSERT INTO t VALUES (1, 'a'); /* dvakrát */\nINSERT INTO t\n  VALUES (1, 'b') -- znovu"
            << "INSERT INTO t\n  VALUES (1, 'b')" << "";
    }
    void mistoVNapsanemTextu()
    {
        QFETCH(QString, napsano);
        QFETCH(QString, prikaz);
        QFETCH(QString, token);
        QString cisty = napsano;
        QList<qsizetype> puvod;
        // Fills cisty with the text without comments and fills puvod for the mapping back.
        Odstranit_Komentare(cisty, puvod);
        std::optional<MistoChyby> misto;
        try {
            spustSQL(db, cisty, sada);
        } catch (const Chyba& e) {
            misto = e.misto();
        }
        QVERIFY(misto.has_value());
        const MistoVTextu m = mistoVPuvodnimTextu(napsano, cisty, puvod, *misto);
        QCOMPARE(napsano.mid(m.od, m.po - m.od), prikaz);
        if (token.isEmpty()) {
            QCOMPARE(m.token, qsizetype(-1));
        } else {
            QCOMPARE(napsano.mid(m.token, m.konecTokenu - m.token), token);
        }
    }

    // od and konec are QString indexes. "a name": nic runs from 7 to 10.
    void konecTokenu_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("od");
        QTest::addColumn<int>("konec");
        QTest::newRow("a name") << "SELECT nic FROM t" << 7 << 10;
        // From ž at 4, the name takes "žlutý_$1", 8 characters, so it ends at 12.
        QTest::newRow("a name with Czech letters and $") << "x = žlutý_$1 + 2" << 4 << 12;
        // 'it''s' is 7 characters from 7, and the doubled quote does not close it, so it ends at
        // 14.
        QTest::newRow("a text with a doubled quote") << "SELECT 'it''s' AS x" << 7 << 14;
        // "a ""b""" is 9 characters from 7, so it ends at 16.
        QTest::newRow("a name in double quotes") << "SELECT \"a \"\"b\"\"\" FROM t" << 7 << 16;
        // Inside brackets "]]" is not a doubling, so [a] ends at 10.
        QTest::newRow("brackets, no doubling") << "SELECT [a]]b]" << 7 << 10;
        // An unclosed text runs to the end, which is 11.
        QTest::newRow("an unclosed text to the end") << "SELECT 'abc" << 7 << 11;
        // At 7 stands ",", a single-character token, so it ends at 8.
        QTest::newRow("a symbol alone") << "count(*, 2)" << 7 << 8;
        // 𝄞 is two UTF-16 units, so the token from 9 ends at 11.
        QTest::newRow("a pair of surrogates") << "SELECT 1 𝄞 2" << 9 << 11;
        // At the text's end the token is empty.
        QTest::newRow("at the end") << "SELECT" << 6 << 6;
    }
    void konecTokenu()
    {
        QFETCH(QString, text);
        QFETCH(int, od);
        QFETCH(int, konec);
        QCOMPARE(::konecTokenu(text, od), qsizetype(konec));
    }

    // Maps a UTF-8 byte offset to a QString index. The 8 bytes are a(1) č(2) 𝄞(4) x(1). A byte
    // inside a character maps to the index behind it: byte 2 gives 2, bytes 4–6 give 4. Offsets at
    // or past the end give the length 5, which the loop checks one byte beyond.
    void indexZnaku()
    {
        const QString text = QStringLiteral("ač𝄞x");
        const QByteArray utf8 = text.toUtf8();
        const qsizetype ocekavano[] = {0, 1, 2, 2, 4, 4, 4, 4, 5, 5};
        for (qsizetype b = 0; b <= utf8.size() + 1; ++b)
            QCOMPARE(::indexZnaku(utf8, b), ocekavano[b]);
    }

    // The schema's version tells a run that changed the schema from one
    // that did not: also an uncommitted change, and a rollback takes it back.
    void verzeSchematuPoBehu_data()
    {
        // The schema version must change only for a change to the main schema. An uncommitted
        // change counts, a rolled-back one does not, and a temporary table does not.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("zmena");
        QTest::newRow("a query") << "SELECT * FROM t" << false;
        QTest::newRow("rows written") << "INSERT INTO t (name) VALUES ('x'); DELETE FROM t" << false;
        QTest::newRow("a table made") << "CREATE TABLE nova (x)" << true;
        QTest::newRow("an index made") << "CREATE INDEX i ON t (name)" << true;
        QTest::newRow("a column added") << "ALTER TABLE t ADD COLUMN c" << true;
        QTest::newRow("made, not committed yet") << "BEGIN; CREATE TABLE nova (x)" << true;
        QTest::newRow("made and rolled back") << "BEGIN; CREATE TABLE nova (x); ROLLBACK" << false;
        QTest::newRow("a temporary table only") << "CREATE TEMP TABLE docasna (x)" << false;
        // The table is made before the failure, so the change stays even though the run throws.
        QTest::newRow("made, then a failure") << "CREATE TABLE nova (x); SELECT nic FROM t" << true;
    }
    void verzeSchematuPoBehu()
    {
        QFETCH(QString, sql);
        QFETCH(bool, zmena);
        const qint64 predtim = verzeSchematu(db);
        // An open connection gives a version of 0 or more, and a Spojeni that was never opened
        // gives -1.
        QVERIFY(predtim >= 0);
        try {
            spustSQL(db, sql, sada);
        } catch (const Chyba&) {
        }
        QCOMPARE(verzeSchematu(db) != predtim, zmena);
        // The "made, not committed yet" row leaves its BEGIN open, and it is rolled back here.
        if (db.transakceAktivni())
            db.vratZpet();
        Spojeni zavrene;
        QCOMPARE(verzeSchematu(zavrene), qint64(-1));
    }

    // A library older than 3.38 has no sqlite3_error_offset: the statement
    // is still known, the token is not.
    void mistoChybyBezPosunu()
    {
        // The function pointer is cleared to behave like a library without sqlite3_error_offset.
        // It is restored before the checks, so a failing check cannot leave it cleared.
        auto& api = const_cast<SqliteApi&>(sqlite::api());
        QVERIFY(api.sqlite3_error_offset);
        const auto puvodni = std::exchange(api.sqlite3_error_offset, nullptr);
        std::optional<MistoChyby> misto;
        try {
            spustSQL(db, QStringLiteral("SELECT 1;\nSELECT nic FROM t"), sada);
        } catch (const Chyba& e) {
            misto = e.misto();
        }
        api.sqlite3_error_offset = puvodni;
        QVERIFY(misto.has_value());
        QCOMPARE(misto->prikaz, 2);
        // "SELECT 1;\n" is 10 bytes, and "SELECT nic FROM t" adds 17, so the statement spans 10 to
        // 27.
        QCOMPARE(misto->od, qsizetype(10));
        QCOMPARE(misto->po, qsizetype(27));
        QCOMPARE(misto->posun, qsizetype(-1));
    }

    // Errors that belong to no statement carry no place.
    void chybaBezPrikazuBezMista()
    {
        // Both an empty text and a NUL inside the text are refused before any statement is chosen,
        // so neither has a place.
        for (const QString& sql : {QString(), QStringLiteral("SELECT 1") + QChar(0) + QStringLiteral(";")}) {
            try {
                spustSQL(db, sql, sada);
                QFAIL("no error");
            } catch (const Chyba& e) {
                QVERIFY(!e.misto().has_value());
            }
        }
    }

    void skriptVTransakciVseNeboNic()
    {
        // The script opens its own transaction, and the duplicate id 1 fails inside it. The whole
        // script must then be undone, leaving no transaction and 0 rows.
        const QString skript = QStringLiteral(
            "BEGIN TRANSACTION;\r\n\r\nINSERT INTO t (id, name) VALUES \r\n(1, 'a'),\r\n(1, 'b');\r\n\r\nCOMMIT TRANSACTION;\r\n");
        QVERIFY_THROWS_EXCEPTION(Chyba, spustSQL(db, skript, sada));
        QVERIFY(!db.transakceAktivni());
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(0));
        // The same script without the duplicate commits both rows.
        const QString dobry = QStringLiteral(
            "BEGIN TRANSACTION;\r\nINSERT INTO t (id, name) VALUES (1, 'a'), (2, 'b');\r\nCOMMIT TRANSACTION;\r\n");
        spustSQL(db, dobry, sada);
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(2));
    }

    void transakceOtevrenaDrivZustane()
    {
        // The first run leaves its own BEGIN open.
        spustSQL(db, QStringLiteral("BEGIN; INSERT INTO t (name) VALUES ('a')"), sada);
        QVERIFY(db.transakceAktivni());
        QVERIFY_THROWS_EXCEPTION(Chyba, spustSQL(db, QStringLiteral("INSERT INTO neni VALUES (1)"), sada));
        // The failing text did not open that transaction: it is the user's to end.
        QVERIFY(db.transakceAktivni());
        spustSQL(db, QStringLiteral("COMMIT"), sada);
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(1));
    }

    void prazdnyText()
    {
        try {
            spustSQL(db, QString(), sada);
            QFAIL("no error");
        } catch (const Chyba& e) {
            // An empty text is an error, but ";;" is not: it has only empty statements and opens
            // no result.
            QCOMPARE(e.zprava(), QStringLiteral("SQL statement not set"));
        }
        spustSQL(db, QStringLiteral(";;"), sada);
        QVERIFY(!sada.otevrena());
    }

    // SQLite would ignore everything behind a NUL; nothing runs instead.
    void znakNulNicNespusti()
    {
        // Both texts must be refused, one with a statement behind the NUL and one with the NUL at
        // the end. The count of 0 shows that not even the statement in front of the NUL ran.
        for (const QString& sql : {QStringLiteral("INSERT INTO t (name) VALUES ('a');") + QChar(0)
                                       + QStringLiteral("INSERT INTO t (name) VALUES ('b')"),
                                   QStringLiteral("INSERT INTO t (name) VALUES ('a')") + QChar(0)}) {
            try {
                spustSQL(db, sql, sada);
                QFAIL("no error");
            } catch (const Chyba& e) {
                QCOMPARE(e.zprava(), QStringLiteral("Text dotazu obsahuje znak NUL."));
            }
        }
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(0));
    }

    // The watcher is called while one long statement runs and while a big
    // result is fetched; returning false stops the run with SQLite's
    // "interrupted", leaving no result and no transaction of the text.
    void hlidacZastaviBeh_data()
    {
        // The statements are numbered BEGIN 1, INSERT 2 and WITH 3. radky tells whether the fifth
        // report must show fetched rows.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("radky"); // the watcher sees rows fetched
        QTest::newRow("endless statement")
            << "BEGIN; INSERT INTO t (name) VALUES ('a');"
               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"
            << false;
        QTest::newRow("endless fetch")
            << "BEGIN; INSERT INTO t (name) VALUES ('a');"
               "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c"
            << true;
    }
    void hlidacZastaviBeh()
    {
        QFETCH(QString, sql);
        QFETCH(bool, radky);
        QList<StavPrubehu> stavy;
        Prubeh hlidac;
        // Reports come at least 10 ms apart, which the check on ms relies on.
        hlidac.intervalMs = 10;
        hlidac.hlaseni = [&](const StavPrubehu& s) {
            stavy << s;
            // The watcher returns true for four calls and false on the fifth, which stops the run.
            return stavy.size() < 5;
        };
        try {
            spustSQL(db, sql, sada, hlidac);
            QFAIL("not stopped");
        } catch (const Chyba& e) {
            // The recursive query has no line break, so its first line is the whole statement.
            QCOMPARE(e.zprava(), QStringLiteral("SQLite3Connection1 : interrupted\r\nChybný příkaz č. 3: "
                                                "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ")
                                     + (radky ? QStringLiteral("SELECT x FROM c") : QStringLiteral("SELECT count(*) FROM c")));
        }
        QCOMPARE(stavy.size(), 5);
        // From the second report on, each must name statement 3, with time advancing by at least
        // the interval and a row count that never falls.
        for (int i = 1; i < stavy.size(); ++i) {
            QCOMPARE(stavy.at(i).prikaz, 3);
            QVERIFY(stavy.at(i).ms >= stavy.at(i - 1).ms + 10);
            QVERIFY(stavy.at(i).radku >= stavy.at(i - 1).radku);
        }
        QCOMPARE(stavy.constLast().radku > 0, radky);
        QVERIFY(!sada.otevrena());
        // Nothing was stored in the result, and the BEGIN of the text was undone together with its
        // INSERT.
        QCOMPARE(sada.ulozeno(), qint64(0));
        QVERIFY(!db.transakceAktivni());
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(0));
    }

    // How a run ended, as data: whether the watcher stopped it, and whether
    // a transaction that an earlier run left open is gone after it (SQLite
    // rolls the whole transaction back when a write inside it is stopped or
    // ends by ROLLBACK on a conflict; a stopped read leaves it open).
    void konecBehu_data()
    {
        // predtim runs first and can leave a transaction open. transakceVracena tells whether that
        // earlier transaction was rolled back by the run.
        QTest::addColumn<QString>("predtim"); // an earlier run; "" for none
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("zastavit");
        QTest::addColumn<bool>("preruseno");
        QTest::addColumn<bool>("vracena");
        QTest::addColumn<bool>("transakce"); // still open after the run
        QTest::addColumn<qint64>("radku");   // rows of t the connection sees after the run
        const QString otevrena = QStringLiteral("BEGIN; INSERT INTO t (name) VALUES ('a')");
        const QString nekonecnyZapis = QStringLiteral(
            "INSERT INTO t (name) SELECT 'b' FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
            " SELECT x FROM c)");
        const QString nekonecneCteni = QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
        // Stopping a write rolls back the whole earlier transaction, so its row is gone.
        QTest::newRow("write stopped in an earlier transaction")
            << otevrena << nekonecnyZapis << true << true << true << false << qint64(0);
        // Stopping a read leaves the earlier transaction and its row in place.
        QTest::newRow("read stopped in an earlier transaction")
            << otevrena << nekonecneCteni << true << true << false << true << qint64(1);
        // The transaction was opened by the text itself, so transakceVracena stays false even
        // though its row is gone.
        QTest::newRow("write stopped in the text's own transaction")
            << QString() << QStringLiteral("BEGIN; INSERT INTO t (name) VALUES ('a'); ") + nekonecnyZapis << true
            << true << false << false << qint64(0);
        // COMMIT ended the earlier transaction before the stop, so its row stays and nothing is
        // reported as rolled back.
        QTest::newRow("earlier transaction committed by the text, then stopped")
            << otevrena << QStringLiteral("COMMIT; ") + nekonecnyZapis << true << true << false << false << qint64(1);
        QTest::newRow("write stopped, no transaction")
            << QString() << nekonecnyZapis << true << true << false << false << qint64(0);
        QTest::newRow("error, earlier transaction kept")
            << otevrena << QStringLiteral("INSERT INTO neni VALUES (1)") << false << false << false << true << qint64(1);
        // OR ROLLBACK on the conflict with id 1 rolls back the earlier transaction without any
        // stop.
        QTest::newRow("error that rolls the earlier transaction back")
            << otevrena << QStringLiteral("INSERT OR ROLLBACK INTO t (id, name) VALUES (1, 'c')") << false << false
            << true << false << qint64(0);
    }
    void konecBehu()
    {
        QFETCH(QString, predtim);
        QFETCH(QString, sql);
        QFETCH(bool, zastavit);
        QFETCH(bool, preruseno);
        QFETCH(bool, vracena);
        QFETCH(bool, transakce);
        QFETCH(qint64, radku);
        if (!predtim.isEmpty())
            spustSQL(db, predtim, sada);
        int hlaseni = 0;
        Prubeh hlidac;
        hlidac.intervalMs = 10;
        // When zastavit is false the watcher never stops the run. Otherwise it returns false on
        // its third call.
        hlidac.hlaseni = [&](const StavPrubehu&) { return !zastavit || ++hlaseni < 3; };
        KonecBehu konec;
        // Both fields start opposite to the expected values, so the checks prove that spustSQL
        // wrote them.
        konec.preruseno = !preruseno;
        konec.transakceVracena = !vracena;
        // konec must be filled in even though the run throws.
        QVERIFY_THROWS_EXCEPTION(Chyba, spustSQL(db, sql, sada, hlidac, &konec));
        QCOMPARE(konec.preruseno, preruseno);
        QCOMPARE(konec.transakceVracena, vracena);
        QCOMPARE(db.transakceAktivni(), transakce);
        // Counted through db itself, so the rows of a transaction that is still open count too.
        Prikaz p = db.priprav(QStringLiteral("SELECT count(*) FROM t"));
        QVERIFY(p.krok());
        QCOMPARE(p.cislo(0), radku);
    }

    // A run that ends well says so too.
    void konecBehuBezChyby()
    {
        spustSQL(db, QStringLiteral("BEGIN; INSERT INTO t (name) VALUES ('a')"), sada);
        KonecBehu konec;
        // Both fields start true, so a run without an error must clear them.
        konec.preruseno = konec.transakceVracena = true;
        // The text's ROLLBACK ends the earlier transaction by a statement, not by a failure, so
        // nothing is reported.
        spustSQL(db, QStringLiteral("ROLLBACK"), sada, {}, &konec);
        QVERIFY(!konec.preruseno);
        QVERIFY(!konec.transakceVracena);
    }

    // An exception of the watcher does not cross SQLite: it stops the run
    // and comes out of it.
    void vyjimkaHlidace()
    {
        Prubeh hlidac;
        // With an interval of 0 the watcher is called at once, and its first call throws.
        hlidac.intervalMs = 0;
        hlidac.hlaseni = [](const StavPrubehu&) -> bool { throw std::bad_alloc(); };
        // The exception comes out of spustSQL as the watcher's own std::bad_alloc, not as a Chyba.
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                                 spustSQL(db, QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
                                                             " WHERE x < 100000) SELECT x FROM c"),
                                          sada, hlidac));
        QVERIFY(!sada.otevrena());
        // The connection works on.
        spustSQL(db, QStringLiteral("SELECT 1"), sada);
        // A later run on the same connection still works and returns its result.
        QCOMPARE(sada.cislo(0, 0), qint64(1));
    }

    // "Plán dotazu" plans and runs nothing: the rows stay, a second
    // statement is refused before anything is done, a statement without
    // steps says so; the tree is the sqlite3 shell's.
    void planDotazu_data()
    {
        QTest::addColumn<QString>("prikaz");
        // An empty plan means the call must throw Chyba with the message in the chyba column.
        QTest::addColumn<QString>("plan"); // lines joined by \n; empty: refused with chyba
        QTest::addColumn<QString>("chyba");
        QTest::newRow("a join with a subquery, comments and a semicolon")
            << "-- plán\nSELECT * FROM t a JOIN t b ON b.id = a.id /* x */ WHERE a.name IN (SELECT name FROM t) ORDER BY a.name;"
            << "QUERY PLAN\n|--SCAN a\n|--LIST SUBQUERY 1\n|  `--SCAN t\n|--SEARCH b USING INTEGER PRIMARY KEY (rowid=?)\n"
               "`--USE TEMP B-TREE FOR ORDER BY\n"
            << "";
        // The DELETE is only planned; the count of 2 checked below shows that it did not run.
        QTest::newRow("a DELETE is planned, not run") << "DELETE FROM t WHERE id > 0" << "QUERY PLAN\n`--SEARCH t USING INTEGER PRIMARY KEY (rowid>?)\n"
                                                      << "";
        QTest::newRow("no steps") << "INSERT INTO t (name) VALUES ('x')"
                                  << "QUERY PLAN\n(SQLite pro tento příkaz neuvádí žádné kroky plánu.)\n" << "";
        QTest::newRow("two statements") << "SELECT 1; DELETE FROM t" << ""
                                        << "Plán dotazu lze ukázat jen pro jeden příkaz.";
        QTest::newRow("comments only") << "-- nic\n/* ; */" << "" << "Není zadán SQL dotaz.";
        QTest::newRow("a syntax error") << "SELEKT 1" << "" << "SQLite3Connection1 : near \"SELEKT\": syntax error";
    }
    void planDotazu()
    {
        QFETCH(QString, prikaz);
        QFETCH(QString, plan);
        QFETCH(QString, chyba);
        // Two rows are inserted first, so that any statement that actually ran would change the
        // count.
        spustSQL(db, QStringLiteral("INSERT INTO t (name) VALUES ('a'), ('b')"), sada);
        QString vysledek;
        try {
            vysledek = ::planDotazu(db, prikaz);
            QVERIFY2(chyba.isEmpty(), qPrintable(vysledek));
        } catch (const Chyba& e) {
            QCOMPARE(e.zprava(), chyba);
        }
        // The plan's line breaks are turned to "\n" before comparing.
        QCOMPARE(vysledek.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), plan);
        QCOMPARE(cislo(QStringLiteral("SELECT count(*) FROM t")), qint64(2));
        QVERIFY(!db.transakceAktivni());
        // Only plans that draw a tree are compared with the shell.
        if (!plan.startsWith(QLatin1String("QUERY PLAN\n|")))
            return;
        // The shell draws the same tree for the same statement.
        db.zavri();
        QProcess shell;
        // The statement is passed as it stands, with its comments and its ";", to the sqlite3
        // shell found on the path.
        shell.start(QStringLiteral("sqlite3"), {m_soubor, QStringLiteral("EXPLAIN QUERY PLAN ") + prikaz});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), plan);
    }
};

QTEST_GUILESS_MAIN(TestSpoustec)
#include "test_spoustec.moc"
