/*
 * Table-driven test of Odstranit_Komentare, which edits its argument in place: each row pairs an
 * SQL text with the exact text expected after the comments are removed. The rows cover line and
 * block comments, comment markers inside strings and quoted names, an unclosed block and a lone
 * closing marker, and the trimming of the blanks around the text.
 */
#include "sql/komentare.h"

#include <QTest>

class TestKomentare : public QObject {
    Q_OBJECT
private slots:
    void odstraneni_data()
    {
        QTest::addColumn<QString>("vstup");
        QTest::addColumn<QString>("vystup");
        QTest::newRow("no comment keeps line breaks") << "SELECT 1\nFROM t" << "SELECT 1\nFROM t";
        QTest::newRow("line comment behind a statement")
            << "SELECT * FROM tabulka1 ORDER BY column1 --ASC nebo DESC;"
            << "SELECT * FROM tabulka1 ORDER BY column1";
        // Once a line comment has been cut out, every line break in the result is expected as CR
        // LF, even the ones that were plain LF; with no comment cut, the LF stays as it is.
        QTest::newRow("cut line joins all lines with CR LF") << "SELECT a, -- x\nb\nFROM t" << "SELECT a, \r\nb\r\nFROM t";
        QTest::newRow("only a line comment") << "-- nic" << "";
        QTest::newRow("two block comments") << "SELECT /* a */ 1 /* b */" << "SELECT  1";
        QTest::newRow("block comment over lines") << "SELECT /* a\nb */ 2" << "SELECT  2";
        QTest::newRow("unclosed block stays") << "SELECT 1 /* a" << "SELECT 1 /* a";
        QTest::newRow("lone close stays") << "SELECT 2 */ 3" << "SELECT 2 */ 3";
        QTest::newRow("surrounding blanks trimmed") << " \t\r\n SELECT 1 \r\n" << "SELECT 1";
        QTest::newRow("dashes in a string") << "SELECT '--' AS x" << "SELECT '--' AS x";
        QTest::newRow("block markers in a string") << "SELECT '/* a */' AS x" << "SELECT '/* a */' AS x";
        QTest::newRow("dashes in a double-quoted name") << "SELECT \"a--b\" FROM t" << "SELECT \"a--b\" FROM t";
        QTest::newRow("dashes in a backquoted name") << "SELECT `a--b` FROM t" << "SELECT `a--b` FROM t";
        QTest::newRow("dashes in a bracketed name") << "SELECT [a--b] FROM t" << "SELECT [a--b] FROM t";
        // The doubled quote does not end the string, so the "--" inside it stays and only the
        // comment after it goes.
        QTest::newRow("doubled quote stays in the string") << "SELECT 'it''s --' -- c" << "SELECT 'it''s --'";
        QTest::newRow("comment after a string") << "SELECT 'a' -- b\n, 'c'" << "SELECT 'a' \r\n, 'c'";
        // The LF inside the string stays a plain LF even though a comment was cut.
        QTest::newRow("line break inside a string kept") << "SELECT 'a\nb' -- c" << "SELECT 'a\nb'";
        QTest::newRow("quote inside a block comment") << "SELECT /* it's */ '--' AS x" << "SELECT  '--' AS x";
        QTest::newRow("dashes inside a block comment") << "SELECT /* a -- b */ 1" << "SELECT  1";
    }
    void odstraneni()
    {
        QFETCH(QString, vstup);
        QFETCH(QString, vystup);
        Odstranit_Komentare(vstup);
        QCOMPARE(vstup, vystup);
    }
};

QTEST_APPLESS_MAIN(TestKomentare)
#include "test_komentare.moc"
