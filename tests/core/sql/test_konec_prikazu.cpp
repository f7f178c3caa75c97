// Where a failing statement ends, for "Chybný příkaz č. N": the end found in
// one pass agrees with SQLite's sqlite3_complete() on every prefix (the
// oracle), and a long failing statement full of ";" (HTML entities in its
// texts) is not read again and again. The work is counted, not timed: the
// bytes handed to sqlite3_complete() must stay within the text's length.
#include "app/program.h"
#include "data/sada_vysledku.h"
#include "sql/konec_prikazu.h"
#include "sql/spoustec.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

// The end as SQLite sees it: behind the first ";" at which the text from the
// start is complete, else the end of the text.
qsizetype konecPodleSqlite(const QByteArray& text)
{
    // For each ";" from the left, the text up to and including it is asked whether it is complete,
    // and the first yes ends the statement. In "SELECT 'a;b';" the ";" at index 9 lies inside the
    // string, so the prefix is incomplete; the ";" at index 12 completes it, so the result is 13.
    // Each call re-reads its whole prefix, which is acceptable for an oracle but not for the code
    // under test.
    const SqliteApi& api = sqlite::api();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == ';' && api.sqlite3_complete(text.left(i + 1).constData()))
            return i + 1;
    // No ";" completed the text, so the whole text is one statement. An empty text gives 0.
    return text.size();
}

// Turns the pointer that konecPrikazu returns into an offset from the text's start, so it can be
// compared with the oracle's offset. The range is given by its two ends, not by a terminating NUL.
qsizetype konec(const QByteArray& text)
{
    return konecPrikazu(text.constData(), text.constData() + text.size()) - text.constData();
}

// While the counting wrapper is installed in the API table, this holds the real sqlite3_complete.
// g_bajtuComplete sums the bytes handed to it and is reset before each measured run.
decltype(&::sqlite3_complete) g_complete = nullptr;
qint64 g_bajtuComplete = 0;

// Counts strlen of each text handed in, which is the length sqlite3_complete is given, and then
// forwards to the real function.
int pocitanyComplete(const char* sql)
{
    g_bajtuComplete += qint64(std::strlen(sql));
    return g_complete(sql);
}

} // namespace

class TestKonecPrikazu : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;

private slots:
    // Loads the SQLite library from the program's directory before any test calls sqlite::api().
    void initTestCase() { sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu())); }

    // Each row is a text whose first statement end must match the oracle. The rows cover every
    // quoting form, both comment forms, unfinished ones, and trigger bodies whose inner ";" do not
    // end the CREATE TRIGGER. They also cover words that only look like the keywords the trigger
    // rule depends on.
    void jakoSqlite_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one statement") << QByteArray("SELECT 1; SELECT 2;");
        QTest::newRow("no semicolon") << QByteArray("SELECT 1");
        QTest::newRow("lone semicolon") << QByteArray(";SELECT 1;");
        QTest::newRow("blanks, then a semicolon") << QByteArray(" \r\n\t\f; x;");
        QTest::newRow("strings") << QByteArray("SELECT 'a;b', \"c;d\", `e;f`, [g;h], 'it''s;'; SELECT 2;");
        QTest::newRow("unfinished string") << QByteArray("SELECT 'a;b; c;");
        QTest::newRow("unfinished bracket") << QByteArray("SELECT [a;b; c;");
        QTest::newRow("line comment") << QByteArray("SELECT 1 -- a;b\n, 2; x;");
        QTest::newRow("line comment to the end") << QByteArray("SELECT 1 -- a;b");
        QTest::newRow("comment before") << QByteArray("-- x;\nSELECT 1; y;");
        QTest::newRow("block comment") << QByteArray("SELECT /* a;b */ 1; x;");
        QTest::newRow("unfinished block comment") << QByteArray("SELECT /* a;b; x;");
        QTest::newRow("block comment /*/") << QByteArray("SELECT /*/ ; */ 1; x;");
        // A lone "-" or "/" starts no comment, so the ";" between them ends the statement.
        QTest::newRow("minus and slash") << QByteArray("SELECT 1-2/3 -;- 4;");
        QTest::newRow("trigger")
            << QByteArray("CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; SELECT 2; END; SELECT 3;");
        QTest::newRow("temporary trigger")
            << QByteArray("create temporary trigger tr after insert on t begin select 1; end ; x;");
        QTest::newRow("temp trigger, END as a name")
            << QByteArray("CREATE TEMP TRIGGER tr AFTER INSERT ON t BEGIN UPDATE t SET \"end\" = 1; END; x;");
        QTest::newRow("trigger, END; inside a string")
            << QByteArray("CREATE TRIGGER tr BEFORE DELETE ON t BEGIN SELECT 'END;'; END; x;");
        QTest::newRow("explain trigger")
            << QByteArray("EXPLAIN CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END; x;");
        QTest::newRow("unfinished trigger") << QByteArray("CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1;");
        // "trigger" used as a table name after CREATE TABLE must not start a trigger body.
        QTest::newRow("CREATE TABLE trigger") << QByteArray("CREATE TABLE trigger (a); x;");
        // Keywords glued to letters, "$" or "_" are different words and must not be taken for
        // CREATE, TRIGGER, TEMP or END.
        QTest::newRow("words that only begin like keywords")
            << QByteArray("CREATEx TRIGGER a; created$ trigger_ b; temp_ end_ c;");
        QTest::newRow("name characters") << QByteArray("CREATE TRIGGER$ x; y;");
        QTest::newRow("UTF-8 in a name") << QByteArray("CREATE TRIGGERé x; CREATE TRIGGER é BEGIN a; END; y;");
        QTest::newRow("CREATE after a statement")
            << QByteArray("SELECT 1 CREATE TRIGGER x BEGIN a; END; y;");
        QTest::newRow("HTML entities") << QByteArray("INSERT INTO t VALUES ('a &amp; b &lt; c;'), ('&nbsp;'); x;");
    }
    void jakoSqlite()
    {
        QFETCH(QByteArray, text);
        // Only the offset of the first end is compared; what follows it is not looked at.
        QCOMPARE(konec(text), konecPodleSqlite(text));
    }

    // Texts of random tokens, those that matter most among them.
    void nahodneTexty()
    {
        // The token pool: ";" is listed twice so that semicolons come up more often. Unbalanced
        // quotes, brackets and comment openers are included so that unfinished forms appear.
        static const char* const kTokeny[] = {
            ";", ";", " ", "\n", "\r\n", "\t", "x", "1", "CREATE", "create", "TEMP", "temporary", "TRIGGER",
            "trigger", "END", "end", "EXPLAIN", "BEGIN", "SELECT", "'a;b'", "'", "\"q;\"", "\"", "`b`", "`",
            "[c;]", "[", "]", "/* ; */", "/*", "*/", "*", "/", "-- ;\n", "--", "-", "é", "$", "_", "end_",
            "(", ")", ",", "'it''s'",
        };
        // A fixed seed makes every run build the same 20000 texts, so a failure can be repeated.
        QRandomGenerator nahoda(18);
        for (int i = 0; i < 20000; ++i) {
            QByteArray text;
            // bounded(1, 24) excludes its upper bound, so each text has 1 to 23 tokens.
            const int n = int(nahoda.bounded(1, 24));
            for (int j = 0; j < n; ++j) {
                text += kTokeny[nahoda.bounded(int(std::size(kTokeny)))];
                // One token in three is followed by a blank, so tokens are sometimes glued, as in
                // "end" + "_", and sometimes separated.
                if (nahoda.bounded(3) == 0)
                    text += ' ';
            }
            // The failing text is printed as the message.
            QVERIFY2(konec(text) == konecPodleSqlite(text), text.constData());
        }
    }

    // The statement under the caret, split as the run splits: the caret
    // is "|", the statement expected between "«" and "»". Where the
    // statement is one SQLite prepares, SQLite's own tail (the oracle) ends
    // where the statement does.
    void podKurzorem_data()
    {
        // The caret is written as "|" in the text. The expected column marks the statement with «
        // and » and has no markers where no statement is expected.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ocekavany");
        QTest::newRow("in the middle one") << "SELECT 1;\nSELECT| 2;\nSELECT 3;" << "SELECT 1;\n«SELECT 2;»\nSELECT 3;";
        QTest::newRow("at its start") << "SELECT 1;\n|SELECT 2;" << "SELECT 1;\n«SELECT 2;»";
        QTest::newRow("just behind its semicolon") << "SELECT 1;| SELECT 2;" << "«SELECT 1;» SELECT 2;";
        QTest::newRow("on an empty line between") << "SELECT 1;\n|\nSELECT 2;" << "«SELECT 1;»\n\nSELECT 2;";
        QTest::newRow("in front of the first") << "  |\n-- x\nSELECT 1; SELECT 2;" << "  \n-- x\n«SELECT 1;» SELECT 2;";
        QTest::newRow("behind the last, no semicolon") << "SELECT 1; SELECT 2  \n|" << "SELECT 1; «SELECT 2»  \n";
        QTest::newRow("comments in front skipped")
            << "SELECT 1;\n-- a; b\n/* c; */ SEL|ECT 2" << "SELECT 1;\n-- a; b\n/* c; */ «SELECT 2»";
        QTest::newRow("semicolons in strings and names")
            << "SELECT ';', \"a;\" |FROM t; SELECT 2;" << "«SELECT ';', \"a;\" FROM t;» SELECT 2;";
        QTest::newRow("a trigger is one statement")
            << "CREATE TRIGGER r AFTER INSERT ON t BEGIN SELECT 1; SELECT |2; END; SELECT 3;"
            << "«CREATE TRIGGER r AFTER INSERT ON t BEGIN SELECT 1; SELECT 2; END;» SELECT 3;";
        QTest::newRow("empty statements") << ";;\nSELECT 1;;; |;SELECT 2" << ";;\n«SELECT 1;»;; ;SELECT 2";
        QTest::newRow("beyond ASCII") << "SELECT 'ž';\nSELECT 'č|ř';" << "SELECT 'ž';\n«SELECT 'čř';»";
        // Only comments: the expected text has no «, so no statement may be reported.
        QTest::newRow("only comments") << "-- nic;\n/* ; */ |" << "-- nic;\n/* ; */ ";
        QTest::newRow("empty") << "|" << "";
    }
    void podKurzorem()
    {
        QFETCH(QString, text);
        QString s = text;
        // The caret marker is removed before the text is turned into UTF-8.
        const QByteArray utf8 = s.remove(QLatin1Char('|')).toUtf8();
        // The caret is a byte offset: the UTF-8 length of everything in front of "|". In "SELECT
        // 'ž';\nSELECT 'č|ř';" the caret's QString index is 21, but ž and č take two bytes each,
        // so the caret is 23.
        const qsizetype kurzor = text.left(text.indexOf(QLatin1Char('|'))).toUtf8().size();
        const std::optional<RozsahPrikazu> r = prikazPodKurzorem(utf8, kurzor);
        QFETCH(QString, ocekavany);
        // 0xAB is «; a row without it expects no statement at all.
        if (!ocekavany.contains(QChar(0xAB))) {
            QVERIFY(!r.has_value());
            return;
        }
        QVERIFY(r.has_value());
        // Inserts the UTF-8 forms of « and » at the byte offsets od and po, then decodes the
        // result so it can be compared with the expected string.
        const QByteArray vyznaceno = utf8.left(r->od) + "\xC2\xAB" + utf8.mid(r->od, r->po - r->od) + "\xC2\xBB"
            + utf8.mid(r->po);
        QCOMPARE(QString::fromUtf8(vyznaceno), ocekavany);

        // The second oracle: SQLite prepares from the statement's start, and its tail pointer
        // marks where SQLite thinks the statement ends. Table t exists so that the trigger row
        // prepares.
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        db.proved(QStringLiteral("CREATE TABLE t (a)"));
        sqlite3_stmt* stmt = nullptr;
        const char* zbytek = nullptr;
        const char* od = utf8.constData() + r->od;
        // Rows that SQLite cannot prepare skip this check and rely only on the marker comparison.
        if (sqlite::api().sqlite3_prepare_v2(db.handle(), od, int(utf8.size() - r->od), &stmt, &zbytek) == SQLITE_OK) {
            Prikaz p(db.handle(), stmt);
            // The tail is trimmed so that blanks SQLite leaves between the statement and its tail
            // do not count against the range.
            QCOMPARE(QByteArray(od, r->po - r->od), QByteArray(od, zbytek - od).trimmed());
        }
    }

    // A multi-row INSERT of HTML texts (an entity's ";" in every value)
    // that fails on a UNIQUE constraint, and one that fails to parse at its
    // end: the message names the statement by its first line as before, and
    // the text is not read once per ";".
    void dlouhyChybnyPrikaz_data()
    {
        QTest::addColumn<QByteArray>("konecTextu");
        QTest::addColumn<QString>("chyba");
        // The closing row repeats k = 1, which the loop already used, so the INSERT fails on
        // UNIQUE only when it runs.
        QTest::newRow("UNIQUE constraint") << QByteArray(",\n(1, '<p>a second one &#x1;</p>');\nSELECT 1;")
                                           << QStringLiteral("SQLite3Connection1 : UNIQUE constraint failed: h.k");
        // ORDER followed directly by ";" fails while the statement is parsed, not while it runs.
        QTest::newRow("syntax error") << QByteArray(",\n(1, '<p>&amp;</p>') ORDER;\nSELECT 1;")
                                      << QStringLiteral("SQLite3Connection1 : near \"ORDER\": syntax error");
    }
    void dlouhyChybnyPrikaz()
    {
        QFETCH(QByteArray, konecTextu);
        QFETCH(QString, chyba);
        Spojeni db;
        // Each data row gets its own database file, so the second row does not find the first
        // row's data.
        db.otevri(m_adresar.filePath(QStringLiteral("%1.sqlite").arg(QTest::currentDataTag())));
        db.proved(QStringLiteral("CREATE TABLE h (k INTEGER UNIQUE, t TEXT)"));
        // The first INSERT succeeds and makes the long INSERT statement number 2 in the message.
        // It also leaves the single row that is counted at the end.
        QByteArray text = "INSERT INTO h VALUES (0, 'first');\nINSERT INTO h (k, t) VALUES\n";
        // 3000 rows, each with several entities ending in ";". A search that re-read the text from
        // its start at each ";" would hand sqlite3_complete far more than text.size() bytes.
        for (int i = 1; i <= 3000; ++i) {
            if (i > 1)
                text += ",\n";
            text += "(" + QByteArray::number(i) + ", '<p>Caf&eacute; &amp; bar &lt;" + QByteArray::number(i)
                + "&gt; &nbsp;&euro;</p>')";
        }
        text += konecTextu;

        // The shared API table is patched through const_cast so that every sqlite3_complete call
        // made by spustSQL goes through the counter.
        SqliteApi& api = const_cast<SqliteApi&>(sqlite::api());
        g_complete = api.sqlite3_complete;
        g_bajtuComplete = 0;
        api.sqlite3_complete = &pocitanyComplete;
        QString zprava;
        SadaVysledku sada;
        try {
            spustSQL(db, QString::fromUtf8(text), sada);
        } catch (const Chyba& e) {
            zprava = e.zprava();
        }
        // The real function is put back before any QCOMPARE, because a failing check returns from
        // the test at once and would otherwise leave the counter installed for later tests.
        api.sqlite3_complete = g_complete;

        // The message is SQLite's error, a CRLF, the statement's number and only its first line,
        // not the whole 3000-row statement.
        QCOMPARE(zprava, chyba + QStringLiteral("\r\nChybný příkaz č. 2: INSERT INTO h (k, t) VALUES"));
        // The total of bytes read must not exceed the text's length, which allows at most about
        // one pass.
        QVERIFY2(g_bajtuComplete <= text.size(),
                 qPrintable(QStringLiteral("%1 bytes read for a text of %2").arg(g_bajtuComplete).arg(text.size())));
        Prikaz p = db.priprav(QStringLiteral("SELECT count(*) FROM h"));
        QVERIFY(p.krok());
        // Only the 'first' row exists, so the failing INSERT left none of its 3000 rows.
        QCOMPARE(p.cislo(0), qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestKonecPrikazu)
#include "test_konec_prikazu.moc"
