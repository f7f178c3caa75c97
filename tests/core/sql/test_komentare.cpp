/*
 * Checks the SQL comment removal against SQLite itself. Fixed cases pin the exact cleaned text,
 * and the same texts plus generated ones must give the same rows, or the same error, when run as
 * written and as cleaned on one in-memory database. vysledekTextu turns a run into comparable
 * text, porovnej puts the two runs side by side, and Nahoda feeds the generated texts from a fixed
 * seed so that a failure repeats. Separate tests check the map from each cleaned character back to
 * its source and the toggling of line comments.
 */
#include "app/program.h"
#include "sql/komentare.h"
#include "sqlite/spojeni.h"

#include <QTest>

namespace {

// What SQLite makes of a text, statement by statement: the rows of each
// statement (storage class and text of every value), up to the first error,
// which ends the text with its message. Column names are left out: SQLite
// takes an unnamed column's name from the text as written, comments included.
QString vysledekTextu(sqlite3* db, const QString& text)
{
    const SqliteApi& api = sqlite::api();
    const QByteArray utf8 = text.toUtf8();
    const char* z = utf8.constData();
    const char* const konec = z + utf8.size();
    QString vysledek;
    while (z < konec) {
        sqlite3_stmt* s = nullptr;
        const char* zbytek = nullptr;
        // A failed prepare ends the result with SQLite's message, so a cleaned text that fails at
        // another statement or with another message compares unequal.
        if (api.sqlite3_prepare_v2(db, z, int(konec - z), &s, &zbytek) != SQLITE_OK) {
            // Prepare may leave s null here, and finalizing a null statement is a no-op in SQLite.
            api.sqlite3_finalize(s);
            return vysledek + QStringLiteral("error: ") + QString::fromUtf8(api.sqlite3_errmsg(db));
        }
        if (!s) {
            // If the tail did not move past z, the outer loop would never end.
            if (zbytek <= z)
                break;
            z = zbytek;
            continue;
        }
        // A marker per statement keeps "SELECT 1;SELECT 2" apart from one statement that yields
        // two rows.
        vysledek += QStringLiteral("statement\n");
        int rc;
        while ((rc = api.sqlite3_step(s)) == SQLITE_ROW) {
            for (int c = 0; c < api.sqlite3_column_count(s); ++c) {
                // The storage class number goes in front of the text, so integer 1 and text '1'
                // give different results.
                vysledek += QString::number(api.sqlite3_column_type(s, c)) + QLatin1Char(':');
                vysledek += QString::fromUtf8(reinterpret_cast<const char*>(api.sqlite3_column_text(s, c)));
                vysledek += QLatin1Char('|');
            }
            vysledek += QLatin1Char('\n');
        }
        // An error while stepping also ends the result, after the rows already read.
        if (rc != SQLITE_DONE) {
            vysledek += QStringLiteral("error: ") + QString::fromUtf8(api.sqlite3_errmsg(db));
            api.sqlite3_finalize(s);
            return vysledek;
        }
        api.sqlite3_finalize(s);
        // The next statement starts behind this one's tail.
        z = zbytek;
    }
    return vysledek;
}

// A deterministic stream of numbers for the generated texts.
class Nahoda {
public:
    // Returns a number in [0, mez); every caller here passes a size or count of at least one.
    quint32 dalsi(quint32 mez)
    {
        // A 64-bit linear congruential step; unsigned arithmetic wraps it modulo 2^64.
        m_stav = m_stav * 6364136223846793005ULL + 1442695040888963407ULL;
        // Only the high bits are used, since the low bits of such a generator repeat with short
        // periods.
        return quint32(m_stav >> 33) % mez;
    }

private:
    // The fixed start gives the same generated texts on every run.
    quint64 m_stav = 20240305;
};

} // namespace

// All slots share one in-memory connection, opened in initTestCase.
class TestKomentare : public QObject {
    Q_OBJECT

    Spojeni db;

    // The text run as written and as cleaned gives the same rows or the same
    // error. Returns an empty text when it does, otherwise a description.
    QString porovnej(const QString& text)
    {
        // Odstranit_Komentare rewrites its argument in place, so a copy is cleaned and the
        // original is kept.
        QString cisty = text;
        Odstranit_Komentare(cisty);
        const QString jakNapsan = vysledekTextu(db.handle(), text);
        const QString jakVycisten = vysledekTextu(db.handle(), cisty);
        if (jakNapsan == jakVycisten)
            return {};
        // Percent-encoding leaves blanks as they are but makes CR, LF, tab and NUL visible in the
        // failure message.
        return QStringLiteral("written:  %1\ncleaned:  %2\nruns as:  %3\ncleaned runs as:  %4")
            .arg(QString::fromLatin1(text.toUtf8().toPercentEncoding(" ")),
                 QString::fromLatin1(cisty.toUtf8().toPercentEncoding(" ")), jakNapsan, jakVycisten);
    }

private slots:
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(QStringLiteral(":memory:"));
        db.proved(QStringLiteral("CREATE TABLE t(a, b, ab); INSERT INTO t VALUES (1, 2, 3);"
                                 "CREATE TABLE \"a--b\"(x); INSERT INTO \"a--b\" VALUES ('v');"));
    }

    void odstraneni_data()
    {
        QTest::addColumn<QString>("vstup");
        QTest::addColumn<QString>("vystup");
        // When nothing is removed, LF line breaks stay as they are.
        QTest::newRow("no comment keeps line breaks") << "SELECT 1\nFROM t" << "SELECT 1\nFROM t";
        QTest::newRow("line comment behind a statement")
            << "SELECT * FROM tabulka1 ORDER BY column1 --ASC nebo DESC;"
            << "SELECT * FROM tabulka1 ORDER BY column1";
        // Once a line comment is cut, every line break of the result becomes CR LF, even breaks
        // that no comment touched.
        QTest::newRow("cut line joins all lines with CR LF") << "SELECT a, -- x\nb\nFROM t" << "SELECT a, \r\nb\r\nFROM t";
        QTest::newRow("only a line comment") << "-- nic" << "";
        QTest::newRow("two block comments") << "SELECT /* a */ 1 /* b */" << "SELECT  1";
        QTest::newRow("block comment over lines") << "SELECT /* a\nb */ 2" << "SELECT  2";
        QTest::newRow("unclosed block stays") << "SELECT 1 /* a" << "SELECT 1 /* a";
        QTest::newRow("lone close stays") << "SELECT 2 */ 3" << "SELECT 2 */ 3";
        // Blanks of any kind around the statement are trimmed, CR and LF included.
        QTest::newRow("surrounding blanks trimmed") << " \t\r\n SELECT 1 \r\n" << "SELECT 1";
        QTest::newRow("dashes in a string") << "SELECT '--' AS x" << "SELECT '--' AS x";
        QTest::newRow("block markers in a string") << "SELECT '/* a */' AS x" << "SELECT '/* a */' AS x";
        QTest::newRow("dashes in a double-quoted name") << "SELECT \"a--b\" FROM t" << "SELECT \"a--b\" FROM t";
        QTest::newRow("dashes in a backquoted name") << "SELECT `a--b` FROM t" << "SELECT `a--b` FROM t";
        QTest::newRow("dashes in a bracketed name") << "SELECT [a--b] FROM t" << "SELECT [a--b] FROM t";
        // The doubled quote does not end the string, so the "--" inside the string stays and only
        // the trailing comment goes.
        QTest::newRow("doubled quote stays in the string") << "SELECT 'it''s --' -- c" << "SELECT 'it''s --'";
        QTest::newRow("comment after a string") << "SELECT 'a' -- b\n, 'c'" << "SELECT 'a' \r\n, 'c'";
        QTest::newRow("line break inside a string kept") << "SELECT 'a\nb' -- c" << "SELECT 'a\nb'";
        QTest::newRow("quote inside a block comment") << "SELECT /* it's */ '--' AS x" << "SELECT  '--' AS x";
        QTest::newRow("dashes inside a block comment") << "SELECT /* a -- b */ 1" << "SELECT  1";

        // A removed block comment keeps the tokens on its sides apart.
        QTest::newRow("block comment between two minus signs") << "SELECT 1-/**/-1" << "SELECT 1- -1";
        // Without the blank the result would read "ab" and select the third column.
        QTest::newRow("block comment inside a word") << "SELECT a/*x*/b FROM t" << "SELECT a b FROM t";
        QTest::newRow("block comment after a keyword") << "SELECT/**/1" << "SELECT 1";
        QTest::newRow("blank on the left only") << "SELECT /**/1" << "SELECT 1";
        QTest::newRow("blank on the right only") << "SELECT/**/ 1" << "SELECT 1";
        // Adjacent comments leave a single blank, not one each.
        QTest::newRow("two comments in a row") << "SELECT/**//**/1" << "SELECT 1";
        // A tab beside the comment already keeps the tokens apart, so no blank is added; the
        // trailing comment and form feed fall to trimming.
        QTest::newRow("tab and form feed are blanks") << "SELECT\t/**/1/**/\f" << "SELECT\t1";
        QTest::newRow("block comment at the start") << "/* a */SELECT 1" << "SELECT 1";

        // A line comment ends at LF only.
        QTest::newRow("lone CR does not end a line comment") << "SELECT 1 -- c\r, 2" << "SELECT 1";
        // A CR inside a line comment does not end it; the LF does, and it comes out as CR LF.
        QTest::newRow("lone CR inside, LF ends") << "SELECT 1 -- c\r, 2\n, 3" << "SELECT 1 \r\n, 3";
        QTest::newRow("CR LF ends a line comment") << "SELECT 1 -- c\r\n, 2" << "SELECT 1 \r\n, 2";
        // A lone CR outside any comment is also turned into CR LF once the text is rewritten.
        QTest::newRow("lone CR elsewhere becomes CR LF") << "SELECT 1\r, 2 -- c" << "SELECT 1\r\n, 2";

        // An unclosed block comment stays a comment.
        QTest::newRow("unclosed block of blanks keeps one") << "SELECT 1 /* " << "SELECT 1 /* ";
        // Trailing blanks and line breaks behind an unclosed opener shrink to the one blank that
        // follows it.
        QTest::newRow("unclosed block of line breaks keeps one blank") << "SELECT 1 /*\r\n\t" << "SELECT 1 /* ";
        QTest::newRow("bare unclosed opener stays bare") << "SELECT 1 /*" << "SELECT 1 /*";
        QTest::newRow("unclosed block with text trimmed") << "SELECT 1 /* a  \n" << "SELECT 1 /* a";
        QTest::newRow("unclosed block after a cut line") << "SELECT 1 -- x\n/* a\nb" << "SELECT 1 \r\n/* a\r\nb";
        QTest::newRow("star slash right behind the opener") << "SELECT 1 /*/ 2" << "SELECT 1 /*/ 2";

        // A NUL character neither ends the text nor hides the comment behind it.
        QTest::newRow("NUL is an ordinary character") << QStringLiteral("SELECT 1%1 2 -- x").arg(QChar(0))
                                                     << QStringLiteral("SELECT 1%1 2").arg(QChar(0));
        QTest::newRow("NUL inside a block comment") << QStringLiteral("SELECT /*%1*/1").arg(QChar(0))
                                                    << "SELECT 1";
    }
    void odstraneni()
    {
        QFETCH(QString, vstup);
        QFETCH(QString, vystup);
        // The input variable itself is cleaned, then compared.
        Odstranit_Komentare(vstup);
        QCOMPARE(vstup, vystup);
    }

    // SQLite understands comments itself: a text must run the same as written
    // and as cleaned.
    void stejnyBeh_data()
    {
        QTest::addColumn<QString>("text");
        const char* const texty[] = {
            "SELECT 1-/**/-1",
            "SELECT -/**/-1",
            "SELECT a/*x*/b FROM t",
            "SELECT a/**/, b FROM t",
            "SELECT/**/1",
            "SELECT/**/*/**/FROM/**/t",
            "SELECT 2/**//3",
            "SELECT 2//**/*3",
            "SELECT 1/*x*/",
            "SELECT 1 /* a */ /* b */ + /* c */ 2",
            "/* a */SELECT 1",
            "--x\nSELECT 1",
            "SELECT 1 -- c\r, 2",
            "SELECT 1 -- c\r\n, 2",
            "SELECT 1 -- c\r, 2\n, 3",
            "SELECT 1--\r--\n+1",
            "SELECT 1/**/--x\n+1",
            "SELECT 1 -- a /* b\n*/ 2",
            "SELECT /* -- */ 1",
            "SELECT 1 /* ",
            "SELECT 1 /* \r\n",
            "SELECT 1 /*\t",
            "SELECT 1 /*",
            "SELECT 1 /* a",
            "SELECT 1 /*/ 2 */ + 1",
            "SELECT 1 */ 2",
            "SELECT 1; /* unclosed",
            "SELECT 1; /* ",
            "SELECT 1; /*",
            "SELECT 1;/* a */SELECT 2",
            "SELECT 1 /* ; */, 2",
            "SELECT 1; -- ; SELECT 2\nSELECT 3",
            "SELECT 1; -- ; SELECT 2\rSELECT 3",
            "SELECT '--' AS x",
            "SELECT '/*', '*/'",
            "SELECT 'a' /* it's */ || 'b'",
            "SELECT 'a\n' -- x",
            "SELECT 'a\r\nb' || 'c' -- c",
            "SELECT x FROM \"a--b\"",
            "SELECT x FROM [a--b] -- c",
            "SELECT x FROM `a--b`/**/WHERE/**/x='v'",
            "SELECT 1 AS [x/*y]",
            "SELECT 1e/**/5",
            "SELECT 1 --",
            "SELECT 1 -",
            "SELECT 1 --\r",
            "SELECT 1 /**/",
            "\r\n/* a */\r\nSELECT 1\r\n-- x\r\n",
            "SELECT 1\f/**/+1",
            "SELECT 1\t/**/\t+1",
            "SELECT ab FROM t WHERE a=1/**/AND/**/b=2",
            "SELECT a FROM t WHERE a IN(1/**/,/**/2)",
        };
        // Control characters are spelled out in the row names so that failures print them
        // readably.
        for (const char* t : texty)
            QTest::newRow(QByteArray(t).replace('\r', "\\r").replace('\n', "\\n").replace('\t', "\\t")
                              .replace('\f', "\\f").constData())
                << QString::fromUtf8(t);
    }
    void stejnyBeh()
    {
        QFETCH(QString, text);
        const QString rozdil = porovnej(text);
        QVERIFY2(rozdil.isEmpty(), qPrintable(rozdil));
    }

    // Where each character of the cleaned text comes from: the same text as
    // the plain removal, one entry more than characters, never going back,
    // every character the one it stands for, or the blank in place of a
    // comment or of trimmed blanks, or the CR put in front of a line's end.
    void puvodZnaku_data()
    {
        // All the rows of stejnyBeh are reused, plus one with non-ASCII letters and a surrogate
        // pair, which take two QChars.
        stejnyBeh_data();
        QTest::newRow("letters beyond ASCII and a pair of surrogates")
            << QStringLiteral("SELECT 'ž𝄞' /* ř */, -- č\r\n 'ď'");
    }
    void puvodZnaku()
    {
        QFETCH(QString, text);
        QString cisty = text;
        Odstranit_Komentare(cisty);
        QString sPuvodem = text;
        // The list starts with a stray value, so the size check fails unless the call replaces the
        // list rather than appending to it.
        QList<qsizetype> puvod{-7};
        Odstranit_Komentare(sPuvodem, puvod);
        QCOMPARE(sPuvodem, cisty);
        // The extra last entry stands for the end of the cleaned text.
        QCOMPARE(puvod.size(), cisty.size() + 1);
        for (qsizetype i = 0; i < cisty.size(); ++i) {
            const qsizetype j = puvod.at(i);
            QVERIFY(j >= 0 && j < text.size());
            // Origins never decrease, because the cleaned text keeps the order of its source.
            if (i > 0)
                QVERIFY(j >= puvod.at(i - 1));
            const QChar c = cisty.at(i);
            const bool stejny = text.at(j) == c;
            const bool zaKomentar = c == QLatin1Char(' ') && text.mid(j).startsWith(QLatin1String("/*"));
            // The CR put in front of an LF carries the LF's origin.
            const bool crPredLf = c == QLatin1Char('\r') && (text.at(j) == QLatin1Char('\n'));
            // A lone CR becomes CR LF, and the added LF carries the CR's origin.
            const bool lfZaCr = c == QLatin1Char('\n') && text.at(j) == QLatin1Char('\r');
            // The blank kept behind an unclosed "/*" stands for a blank trimmed.
            const bool zaMezeru = c == QLatin1Char(' ') && text.at(j).unicode() <= 32;
            QVERIFY2(stejny || zaKomentar || crPredLf || lfZaCr || zaMezeru,
                     qPrintable(QStringLiteral("character %1 of the cleaned text").arg(i)));
        }
        QVERIFY(puvod.constLast() <= text.size());
        if (!cisty.isEmpty())
            QVERIFY(puvod.constLast() > puvod.at(cisty.size() - 1) || cisty.endsWith(QLatin1Char(' ')));
    }

    // Statements with comment markers, line breaks and the characters that
    // make them put in at every place, one at a time and several at once.
    void stejnyBehVygenerovany()
    {
        // Each base has tokens that touch, so an inserted piece can glue or split them.
        const QStringList zaklady = {
            QStringLiteral("SELECT 1-1"),         QStringLiteral("SELECT a,b FROM t"),
            QStringLiteral("SELECT ab FROM t"),   QStringLiteral("SELECT 'x'||'y'"),
            QStringLiteral("SELECT 2/1*3"),       QStringLiteral("SELECT 1;SELECT 2"),
            QStringLiteral("SELECT \"a\" FROM t"), QStringLiteral("SELECT [b]-a FROM t"),
        };
        const QStringList kusy = {
            QStringLiteral("/**/"), QStringLiteral("/* x */"), QStringLiteral("/*"),  QStringLiteral("*/"),
            QStringLiteral("--"),   QStringLiteral("--x\n"),   QStringLiteral("--x\r"), QStringLiteral("--x\r\n"),
            QStringLiteral("\n"),   QStringLiteral("\r"),      QStringLiteral(" "),   QStringLiteral("-"),
            QStringLiteral("/"),    QStringLiteral("*"),
        };
        QStringList texty;
        // For every base, each piece goes at every position, ends included; "SELECT 1-1" alone
        // gives 11 positions times 14 pieces, which is 154 texts.
        for (const QString& z : zaklady)
            for (qsizetype misto = 0; misto <= z.size(); ++misto)
                for (const QString& k : kusy)
                    texty << QString(z).insert(misto, k);
        Nahoda nahoda;
        for (int i = 0; i < 40000; ++i) {
            QString t = zaklady[nahoda.dalsi(quint32(zaklady.size()))];
            // Each random text gets 2 to 4 pieces.
            const int pocet = 2 + int(nahoda.dalsi(3));
            for (int j = 0; j < pocet; ++j)
                t.insert(nahoda.dalsi(quint32(t.size() + 1)), kusy[nahoda.dalsi(quint32(kusy.size()))]);
            texty << t;
        }
        int rozdilnych = 0;
        QString prvni;
        for (const QString& t : std::as_const(texty)) {
            const QString rozdil = porovnej(t);
            // Every differing text is counted, but only the first is described, to keep the
            // message short.
            if (!rozdil.isEmpty() && rozdilnych++ == 0)
                prvni = rozdil;
        }
        QVERIFY2(rozdilnych == 0, qPrintable(QStringLiteral("%1 of %2 texts run differently; the first:\n%3")
                                                  .arg(rozdilnych).arg(texty.size()).arg(prvni)));
    }

    // Ctrl+/ on lines: "-- " at the smallest indentation, or the "--" (and
    // one blank) taken away when every line with text has one; blank lines
    // as they are. Twice gives the lines back when they were not commented.
    void komentareRadku_data()
    {
        QTest::addColumn<QStringList>("radky");
        QTest::addColumn<QStringList>("potom");
        // Marks rows where toggling twice must restore the original lines.
        QTest::addColumn<bool>("tamAZpet");
        QTest::newRow("one line") << QStringList{"SELECT 1"} << QStringList{"-- SELECT 1"} << true;
        QTest::newRow("at the smallest indentation")
            << QStringList{"  SELECT 1", "    FROM t", "   WHERE x"}
            << QStringList{"  -- SELECT 1", "  --   FROM t", "  --  WHERE x"} << false;
        QTest::newRow("blank lines stay") << QStringList{"a", "", "   ", "b"} << QStringList{"-- a", "", "   ", "-- b"}
                                          << true;
        QTest::newRow("all commented: taken away")
            << QStringList{"-- a", "  --b", "--  c"} << QStringList{"a", "  b", " c"} << false;
        QTest::newRow("some commented: all get one more")
            << QStringList{"-- a", "b"} << QStringList{"-- -- a", "-- b"} << true;
        QTest::newRow("only blank lines") << QStringList{"", "  "} << QStringList{"", "  "} << true;
        QTest::newRow("a line comment after text is no line comment")
            << QStringList{"SELECT 1 -- x"} << QStringList{"-- SELECT 1 -- x"} << true;
    }
    void komentareRadku()
    {
        QFETCH(QStringList, radky);
        QFETCH(QStringList, potom);
        QFETCH(bool, tamAZpet);
        // Toggling returns a new list.
        QCOMPARE(prepnoutKomentareRadku(radky), potom);
        // The reverse toggle is checked only for rows that mark it as restoring the lines.
        if (tamAZpet)
            QCOMPARE(prepnoutKomentareRadku(potom), radky);
    }
};

QTEST_GUILESS_MAIN(TestKomentare)
#include "test_komentare.moc"
