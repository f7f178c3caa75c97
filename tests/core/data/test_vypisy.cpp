// The texts of the field list and of the column, memo and row dumps, read
// from real SQLite values under Czech, English and Finnish regional settings.
#include "app/program.h"
#include "data/sada_vysledku.h"
#include "data/vypisy.h"
#include "sql/spoustec.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The three locales are passed to the formatting functions by value, so the expected texts do not
// depend on the machine's regional settings. Czech gives a decimal comma and a no-break space as
// the group separator. English (United States) gives a decimal point, comma groups, M/D/YYYY dates
// and 12-hour times.
const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
const QLocale anglicky(QLocale::English, QLocale::UnitedStates);
const QLocale finsky(QLocale::Finnish, QLocale::Finland); // "." between hours and minutes

// The Czech group separator is a no-break space.
const QString nbsp = QString(QChar(0x00A0));

// Lets expected texts be written with '_' wherever the Czech group separator goes: g("1_234,50 ")
// becomes "1", U+00A0, "234,50 ". Every underscore is replaced, so an expectation that holds a
// real underscore cannot be built with it.
QString g(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('_'), nbsp);
}

} // namespace

// Each slot runs SQL against one temporary SQLite file and compares the text that seznamPoli,
// cisloVzorem, vypisRadku, vypisSloupce or vypisMemo produce with a literal. Members are destroyed
// in reverse order of declaration, so the temporary directory outlives the members declared after
// it.
class TestVypisy : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    Spojeni db;

    // A one-column table declared so, holding the value of an SQL literal
    // (stored under the column's affinity).
    void nacti(SadaVysledku& s, const QString& deklarace, const QString& literal)
    {
        // The table is dropped and created again on each call, so no row from one data row reaches
        // the next. %1 goes in as the declared type, and that type decides the affinity the
        // literal is stored under. %2 goes in as raw SQL, so text literals carry their own quotes.
        db.proved(QStringLiteral("DROP TABLE IF EXISTS v; CREATE TABLE v (x %1); INSERT INTO v VALUES (%2);")
                      .arg(deklarace, literal));
        // Every data row inserts exactly one row, and that count is checked here before the caller
        // formats the record.
        spustSQL(db, QStringLiteral("SELECT x FROM v"), s);
        QCOMPARE(s.pocetZaznamu(), qint64(1));
    }

private slots:
    // The osoby table declares one column for each declared kind that the field list maps. Only
    // jmeno and poznamka are filled, so every other column is NULL in both rows. Eva's note mixes
    // a CR LF and a lone LF, so the memo test can see the breaks exactly as stored.
    void initTestCase()
    {
        // The library path is set before the file is opened on the next line, and every later
        // query in the class goes through that file.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(m_adresar.filePath(QStringLiteral("v.sqlite")));
        db.proved(QStringLiteral(
            "CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno VARCHAR(20), kod CHAR, plat DECIMAL(10,2),"
            " presne NUMERIC(20,6), pocet NUMERIC, poznamka TEXT, foto BLOB, narozen DATE, zmena DATETIME,"
            " aktivni BOOLEAN, velky CHAR(40000));"
            "INSERT INTO osoby (jmeno, poznamka) VALUES ('Eva', 'první\r\ndruhý\ntřetí'), ('Jan', NULL);"));
    }

    // Runs after every test function, so a default locale that sloupecPodleRegionu sets does not
    // leak into later tests. The C locale is restored rather than the system one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // ------------------------------------------------------------ field list

    void seznamPoli_data()
    {
        QTest::addColumn<QString>("dotaz");
        QTest::addColumn<QString>("ocekavany");
        // Each line holds the 1-based position, the name, the field type and the size, and ends
        // with CR LF, the last line included. VARCHAR(20) gives size 20.
        QTest::newRow("VARCHAR(20)") << "SELECT jmeno FROM osoby" << "1 jmeno ftString 20\r\n";
        // Traced mappings: INTEGER PRIMARY KEY gives ftAutoInc; CHAR with no length gives
        // ftFixedChar 255; DECIMAL(10,2) gives ftBCD with its scale 2 as the size; NUMERIC(20,6)
        // gives ftFMTBcd 6; NUMERIC with no precision gives ftLargeint. CHAR(40000) is capped at
        // 32767.
        QTest::newRow("every declared kind")
            << "SELECT * FROM osoby"
            << "1 id ftAutoInc 0\r\n2 jmeno ftString 20\r\n3 kod ftFixedChar 255\r\n4 plat ftBCD 2\r\n"
               "5 presne ftFMTBcd 6\r\n6 pocet ftLargeint 0\r\n7 poznamka ftMemo 0\r\n8 foto ftBlob 0\r\n"
               "9 narozen ftDate 0\r\n10 zmena ftDateTime 0\r\n11 aktivni ftBoolean 0\r\n"
               "12 velky ftFixedChar 32767\r\n";
        // These columns have no declared type. count(*) is listed as ftLargeint, the literal 1.5
        // as ftFloat, text and NULL as ftString 255, and a BLOB literal as ftBlob.
        QTest::newRow("computed columns")
            << "SELECT count(*), 1.5 AS r, 'a' AS t, NULL AS n, x'00' AS b FROM osoby"
            << "1 count(*) ftLargeint 0\r\n2 r ftFloat 0\r\n3 t ftString 255\r\n4 n ftString 255\r\n"
               "5 b ftBlob 0\r\n";
        // WHERE 0 yields no records, yet the declared types still give the full list.
        QTest::newRow("no records still lists the fields")
            << "SELECT id, jmeno FROM osoby WHERE 0" << "1 id ftAutoInc 0\r\n2 jmeno ftString 20\r\n";
        // Repeated names with spaces and a colon are listed unchanged; nothing makes them unique
        // here.
        QTest::newRow("names as they stand") << "SELECT jmeno AS \"a b: c\", jmeno AS \"a b: c\" FROM osoby"
                                             << "1 a b: c ftString 20\r\n2 a b: c ftString 20\r\n";
    }

    void seznamPoli()
    {
        QFETCH(QString, dotaz);
        QFETCH(QString, ocekavany);
        SadaVysledku s;
        spustSQL(db, dotaz, s);
        // The leading :: is needed because the slot has the same name as the free function;
        // without it the call would resolve to the slot itself.
        QCOMPARE(::seznamPoli(s), ocekavany);
    }

    // ---------------------------------------------------- the number pattern

    void cisloVzorem_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QString>("ocekavany");
        // The pattern is "#,##0.00 ": groups of three, always two decimals, and a trailing space.
        QTest::newRow("1234.5 cs") << 1234.5 << cesky << g("1_234,50 ");
        QTest::newRow("1234.5 en") << 1234.5 << anglicky << "1,234.50 ";
        QTest::newRow("zero") << 0.0 << cesky << "0,00 ";
        // Negative zero and -0.004 both print with no minus sign: a value that rounds to zero
        // cents is shown as plain 0.00.
        QTest::newRow("negative zero") << -0.0 << anglicky << "0.00 ";
        QTest::newRow("below a cent, negative") << -0.004 << anglicky << "0.00 ";
        QTest::newRow("negative") << -1234567.891 << cesky << g("-1_234_567,89 ");
        // The double nearest 1.005 lies slightly below it, yet the expected result is 1.01:
        // rounding goes by the written decimal, half away from zero. -0.125 is exact in binary and
        // gives -0.13.
        QTest::newRow("half a cent rounds up") << 1.005 << anglicky << "1.01 ";
        QTest::newRow("half a cent, negative") << -0.125 << anglicky << "-0.13 ";
        // 999999.995 rounds up to 1000000.00, which adds a fourth group.
        QTest::newRow("carry into a new group") << 999999.995 << cesky << g("1_000_000,00 ");
        QTest::newRow("below half a cent") << 2.674999 << anglicky << "2.67 ";
        QTest::newRow("three digits, no separator") << 999.0 << anglicky << "999.00 ";
        QTest::newRow("four digits") << 1000.0 << anglicky << "1,000.00 ";
        // A value far below a cent prints as 0.00. 1e20 is written in full with group separators
        // and no exponent.
        QTest::newRow("tiny") << 2.5e-300 << anglicky << "0.00 ";
        QTest::newRow("huge") << 1e20 << anglicky << "100,000,000,000,000,000,000.00 ";
        QTest::newRow("one decimal") << 0.5 << cesky << "0,50 ";
    }

    void cisloVzorem()
    {
        QFETCH(double, hodnota);
        QFETCH(QLocale, mistni);
        QFETCH(QString, ocekavany);
        QCOMPARE(::cisloVzorem(hodnota, mistni), ocekavany);
    }

    void celeCisloVzorem_data()
    {
        QTest::addColumn<qint64>("hodnota");
        QTest::addColumn<QString>("ocekavany");
        QTest::newRow("zero") << qint64(0) << "0,00 ";
        QTest::newRow("1234") << qint64(1234) << g("1_234,00 ");
        // 2^63-1 has no exact double, so the integer overload must keep all 19 digits without a
        // round trip through floating point.
        QTest::newRow("largest, every digit kept") << std::numeric_limits<qint64>::max()
                                                   << g("9_223_372_036_854_775_807,00 ");
        // The smallest qint64 cannot be negated without overflow, yet every digit is still
        // expected to be exact.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << g("-9_223_372_036_854_775_808,00 ");
    }

    void celeCisloVzorem()
    {
        QFETCH(qint64, hodnota);
        QFETCH(QString, ocekavany);
        // The qint64 argument selects the integer overload.
        QCOMPARE(::cisloVzorem(hodnota, cesky), ocekavany);
    }

    // -------------------------------------------------------------- row dump

    void hodnotaVRadku_data()
    {
        QTest::addColumn<QString>("deklarace");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QString>("ocekavany");
        // Numbers in the pattern "#,##0.00 ".
        QTest::newRow("REAL 1234.5 cs") << "REAL" << "1234.5" << cesky << g("1_234,50 ");
        QTest::newRow("REAL 1234.5 en") << "REAL" << "1234.5" << anglicky << "1,234.50 ";
        QTest::newRow("DOUBLE negative") << "DOUBLE" << "-0.5" << cesky << "-0,50 ";
        // 19.999 rounds to two decimals and carries into the units: 20.00.
        QTest::newRow("MONEY") << "MONEY" << "19.999" << anglicky << "20.00 ";
        QTest::newRow("DECIMAL(10,2) REAL") << "DECIMAL(10,2)" << "1234.5" << cesky << g("1_234,50 ");
        // Under numeric affinity 1234 is stored as an integer, and it still gets the pattern with
        // .00.
        QTest::newRow("DECIMAL(10,2) integer") << "DECIMAL(10,2)" << "1234" << anglicky << "1,234.00 ";
        QTest::newRow("CURRENCY, all digits of a large integer")
            << "CURRENCY" << "9223372036854775807" << anglicky << "9,223,372,036,854,775,807.00 ";
        // Text that cannot be read as a number is shown unchanged, even in a REAL column.
        QTest::newRow("letters in a REAL column") << "REAL" << "'n/a'" << cesky << "n/a";
        // Date and time.
        QTest::newRow("DATETIME cs") << "DATETIME" << "'2024-03-05 14:30:15.123'" << cesky
                                     << "2024-03-05 14:30:15.123";
        QTest::newRow("DATETIME en") << "DATETIME" << "'2024-03-05 14:30:15.123'" << anglicky
                                     << "2024-03-05 14:30:15.123";
        // With Finnish settings a dot separates all the time parts, so the milliseconds follow a
        // dot too.
        QTest::newRow("DATETIME, regional time separator")
            << "DATETIME" << "'2024-03-05 14:30:15.123'" << finsky << "2024-03-05 14.30.15.123";
        // A date with no time gets midnight. The fraction always has three digits.
        QTest::newRow("TIMESTAMP, date only") << "TIMESTAMP" << "'2024-03-05'" << cesky
                                              << "2024-03-05 00:00:00.000";
        // A 'T' between date and time is accepted, and missing seconds are shown as :00.000.
        QTest::newRow("DATETIME with T, no seconds") << "DATETIME" << "'1999-12-31T07:08'" << anglicky
                                                     << "1999-12-31 07:08:00.000";
        // One fraction digit is padded to three (.5 becomes .500), while .123999 is cut to .123
        // rather than rounded to .124.
        QTest::newRow("DATETIME, one fraction digit") << "DATETIME" << "'2024-02-29 23:59:59.5'" << cesky
                                                      << "2024-02-29 23:59:59.500";
        QTest::newRow("DATETIME, microseconds cut") << "DATETIME" << "'2024-02-29 00:00:00.123999'" << cesky
                                                    << "2024-02-29 00:00:00.123";
        // 29 February 2023 does not exist, so the stored text is shown unchanged and no .000 is
        // added. The same happens to a trailing zone letter and to words.
        QTest::newRow("DATETIME, no such day") << "DATETIME" << "'2023-02-29 10:00:00'" << cesky
                                               << "2023-02-29 10:00:00";
        QTest::newRow("DATETIME, time zone") << "DATETIME" << "'2024-03-05 14:30:15Z'" << cesky
                                             << "2024-03-05 14:30:15Z";
        QTest::newRow("DATETIME, not a date") << "DATETIME" << "'zítra'" << cesky << "zítra";
        // Types the row dump shows by their value text.
        QTest::newRow("DATE cs") << "DATE" << "'2024-03-05'" << cesky << "05.03.2024";
        QTest::newRow("DATE en") << "DATE" << "'2024-03-05'" << anglicky << "3/5/2024";
        QTest::newRow("TIME en") << "TIME" << "'14:30:15'" << anglicky << "2:30:15 PM";
        // BIGINT is shown without group separators and with every digit of the smallest value.
        QTest::newRow("BIGINT") << "BIGINT" << "-9223372036854775808" << anglicky << "-9223372036854775808";
        // CHAR keeps its leading and trailing spaces.
        QTest::newRow("CHAR") << "CHAR(10)" << "' abc '" << cesky << " abc ";
        // NUMERIC(20,6) uses the locale's decimal comma but not the pattern: 1234,5, not 1 234,50.
        QTest::newRow("NUMERIC(20,6)") << "NUMERIC(20,6)" << "1234.5" << cesky << "1234,5";
        QTest::newRow("NCHAR") << "NCHAR(5)" << "'Žluť'" << cesky << "Žluť";
        // Integers and texts.
        QTest::newRow("INTEGER") << "INTEGER" << "-42" << cesky << "-42";
        QTest::newRow("INTEGER, no separators") << "INTEGER" << "1234567" << anglicky << "1234567";
        QTest::newRow("TEXT with line breaks") << "TEXT" << "'a' || char(13, 10) || 'b'" << cesky << "a\r\nb";
        QTest::newRow("VARCHAR") << "VARCHAR(5)" << "'ahoj'" << cesky << "ahoj";
        // BOOLEAN shows Czech words, and any non-zero number counts as true (2 gives ano).
        QTest::newRow("BOOLEAN true") << "BOOLEAN" << "1" << cesky << "ano";
        QTest::newRow("BOOLEAN false") << "BOOLEAN" << "0" << cesky << "ne";
        QTest::newRow("BOOLEAN other number") << "BOOLEAN" << "2" << cesky << "ano";
        // NULL is empty, whatever the type.
        QTest::newRow("NULL REAL") << "REAL" << "NULL" << cesky << "";
        QTest::newRow("NULL DECIMAL") << "DECIMAL(10,2)" << "NULL" << cesky << "";
        QTest::newRow("NULL DATETIME") << "DATETIME" << "NULL" << cesky << "";
        QTest::newRow("NULL BOOLEAN") << "BOOLEAN" << "NULL" << cesky << "";
        QTest::newRow("NULL INTEGER") << "INTEGER" << "NULL" << cesky << "";
        QTest::newRow("NULL DATE") << "DATE" << "NULL" << cesky << "";
        // BLOBs as hexadecimal text.
        QTest::newRow("BLOB") << "BLOB" << "x'00ff10'" << cesky << "00FF10";
        QTest::newRow("BLOB in a REAL column") << "REAL" << "x'0a'" << cesky << "0A";
        QTest::newRow("BLOB in a TEXT column") << "TEXT" << "x'4100'" << cesky << "4100";
        // 1000 bytes give all 2000 digits. 1001 bytes give the first 2000 digits followed by
        // U+2026, so the row dump stops after 1000 bytes.
        QTest::newRow("BLOB of 1000 bytes, whole") << "BLOB" << "zeroblob(1000)" << cesky << QString(2000, u'0');
        QTest::newRow("BLOB of 1001 bytes, cut")
            << "BLOB" << "zeroblob(1001)" << cesky << QString(2000, u'0') + QChar(0x2026);
        // An empty BLOB gives empty text, the same as NULL.
        QTest::newRow("empty BLOB") << "BLOB" << "x''" << cesky << "";
    }

    void hodnotaVRadku()
    {
        QFETCH(QString, deklarace);
        QFETCH(QString, literal);
        QFETCH(QLocale, mistni);
        QFETCH(QString, ocekavany);
        SadaVysledku s;
        nacti(s, deklarace, literal);
        // Each field in the row dump begins with CR LF, followed by its name and ": ".
        QCOMPARE(vypisRadku(s, mistni), QStringLiteral("\r\nx: ") + ocekavany);
    }

    // Fields keep the select order, including a window-function column. aktivni is NULL in both
    // rows, so the dump ends in ": ".
    void radekPoleVPoradi()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT id, jmeno, count(*) OVER () AS n, aktivni FROM osoby ORDER BY id"), s);
        // Record numbers start at 1: with ORDER BY id, record 2 is id 2, Jan.
        s.presunNa(2);
        QCOMPARE(vypisRadku(s, cesky), QStringLiteral("\r\nid: 2\r\njmeno: Jan\r\nn: 2\r\naktivni: "));
        // Moving back to the first record shows that the dump reads the current record each time.
        s.prvni();
        QCOMPARE(vypisRadku(s, cesky), QStringLiteral("\r\nid: 1\r\njmeno: Eva\r\nn: 2\r\naktivni: "));
    }

    void radekSNulovymZnakem()
    {
        SadaVysledku s;
        // The CAST turns the bytes A, NUL, B, NUL into text. The dump keeps all four characters
        // and does not stop at the first NUL.
        nacti(s, QStringLiteral("TEXT"), QStringLiteral("CAST(x'41004200' AS TEXT)"));
        QCOMPARE(vypisRadku(s, cesky), QStringLiteral("\r\nx: A") + QChar(0) + u'B' + QChar(0));
    }

    // ----------------------------------------------------------- column dump

    void sloupecTisiceRadku()
    {
        SadaVysledku s;
        // The query yields 1000 rows in which every seventh b is NULL, so the dump mixes numbers
        // with empty lines.
        spustSQL(db, QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 1000)"
                                    " SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE i * 10 END AS b FROM r"),
                 s);
        // The cursor starts on record 3. The checks below expect it on record 1000 after the walk,
        // so the walk leaves it on the last record and does not restore 3.
        s.presunNa(3);
        // The spy is attached after presunNa, so the move to record 3 is not counted; only
        // notifications from the walk itself are counted.
        QSignalSpy zmeny(&s, &SadaVysledku::zmenaDat);
        // Column index 1 is b, because indexes start at 0.
        const QString text = vypisSloupce(s, 1, cesky);
        QVERIFY(text.endsWith(QLatin1String("\r\n")));
        // chopped(2) removes the final CR LF, so the split gives exactly 1000 items instead of
        // 1000 plus an empty one.
        const QStringList radky = text.chopped(2).split(QStringLiteral("\r\n"));
        QCOMPARE(radky.size(), 1000);
        // Counting LF and CR separately shows that no stray breaks come in beyond one CR LF per
        // record.
        QCOMPARE(text.count(QLatin1Char('\n')), 1000);
        QCOMPARE(text.count(QLatin1Char('\r')), 1000);
        for (int i = 1; i <= 1000; ++i)
            QCOMPARE(radky.at(i - 1), i % 7 == 0 ? QString() : QString::number(i * 10));
        // The walk does not notify; resuming once does, on the last record.
        QCOMPARE(zmeny.count(), 1);
        QCOMPARE(s.cisloZaznamu(), qint64(1000));
        QVERIFY(!s.pozastavena());
    }

    // One column mixes storage classes: spaces are kept, NULL gives an empty line, and 1.5 takes
    // the locale's decimal separator without the pattern's trailing space. The embedded CR LF is
    // written as it is, so it reads as two lines. The BLOB is shown as hex.
    void sloupecHodnotyJakoText()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT ' a ' AS x UNION ALL SELECT NULL UNION ALL SELECT 1.5"
                                    " UNION ALL SELECT 'x' || char(13, 10) || 'y' UNION ALL SELECT x'00ff'"),
                 s);
        QCOMPARE(vypisSloupce(s, 0, cesky), QStringLiteral(" a \r\n\r\n1,5\r\nx\r\ny\r\n00FF\r\n"));
        QCOMPARE(vypisSloupce(s, 0, anglicky), QStringLiteral(" a \r\n\r\n1.5\r\nx\r\ny\r\n00FF\r\n"));
    }

    void sloupecPodleRegionu_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QString>("ocekavany");
        // A DATETIME column uses the locale's short date and time, and a midnight value shows the
        // date alone.
        QTest::newRow("cs") << cesky << "05.03.2024 14:30:15\r\n05.03.2024\r\n";
        QTest::newRow("en") << anglicky << "3/5/2024 2:30:15 PM\r\n3/5/2024\r\n";
    }

    void sloupecPodleRegionu()
    {
        QFETCH(QLocale, mistni);
        QFETCH(QString, ocekavany);
        db.proved(QStringLiteral("DROP TABLE IF EXISTS d; CREATE TABLE d (t DATETIME);"
                                 "INSERT INTO d VALUES ('2024-03-05 14:30:15'), ('2024-03-05 00:00:00');"));
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT t FROM d"), s);
        // The default locale is what the window uses.
        QLocale::setDefault(mistni);
        QCOMPARE(vypisSloupce(s, 0), ocekavany);
    }

    void sloupecMilionuRadku()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 1000000)"
                                    " SELECT i FROM r"),
                 s);
        const QString text = vypisSloupce(s, 0, cesky);
        QCOMPARE(text.count(QLatin1Char('\n')), 1000000);
        // The last lines show that the million-row walk keeps the order and reaches the end.
        QVERIFY(text.endsWith(QLatin1String("\r\n999999\r\n1000000\r\n")));
        QCOMPARE(s.cisloZaznamu(), qint64(1000000));
    }

    // ------------------------------------------------------------- memo dump

    void memoSRadky()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT poznamka FROM osoby ORDER BY id"), s);
        // The memo is the raw value of the current record, with no leading or trailing break and
        // with the mixed CR LF and LF as stored.
        QCOMPARE(vypisMemo(s, 0, cesky), QStringLiteral("první\r\ndruhý\ntřetí"));
        s.dalsi();
        // dalsi moves to Jan, whose note is NULL, and the memo is empty.
        QCOMPARE(vypisMemo(s, 0, cesky), QString());
    }

    void memoVelkeBunky()
    {
        SadaVysledku s;
        // hex(zeroblob(1500000)) is 3000000 zeros; replacing each "00" with "ab" leaves 1500000
        // pairs. The BLOB of 3000000 bytes should give 6000000 hex digits.
        spustSQL(db,
                 QStringLiteral("SELECT replace(hex(zeroblob(1500000)), '00', 'ab') AS t, zeroblob(3000000) AS b"),
                 s);
        const QString text = vypisMemo(s, 0, cesky);
        QCOMPARE(text.size(), 3000000);
        QCOMPARE(text.count(QLatin1String("ab")), 1500000);
        // A BLOB's value text is its whole hexadecimal text.
        const QString blob = vypisMemo(s, 1, cesky);
        // Unlike the row dump, the memo does not cut a BLOB at 1000 bytes.
        QCOMPARE(blob.size(), 6000000);
        QCOMPARE(blob.count(QLatin1Char('0')), 6000000);
    }
};

QTEST_GUILESS_MAIN(TestVypisy)
#include "test_vypisy.moc"
