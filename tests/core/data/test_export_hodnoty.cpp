// Value texts of fields under Czech and English regional settings, read from
// real SQLite values; the regional dates and times of every locale against
// QLocale's own formatting.
#include "app/program.h"
#include "data/hodnota.h"
#include "data/sada_vysledku.h"
#include "sql/spoustec.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Two fixed locales. As the expected texts show, Czech writes a decimal comma and the day first,
// and US English writes a decimal point and the month first.
const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
const QLocale anglicky(QLocale::English, QLocale::UnitedStates);

} // namespace

class TestExportHodnoty : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    // One database file in the temporary folder serves every test, and nacti replaces its table v
    // each time.
    Spojeni db;

    // The field type and value of a column declared so, holding the value of
    // an SQL literal (stored under the column's affinity).
    void nacti(SadaVysledku& s, const QString& deklarace, const QString& literal)
    {
        // The declaration and the literal are pasted into the SQL as they are. The literal may
        // therefore hold several rows, as celeCisloVPoliReal uses, and an empty declaration gives
        // a column with no declared type.
        db.proved(QStringLiteral("DROP TABLE IF EXISTS v; CREATE TABLE v (x %1); INSERT INTO v VALUES (%2);")
                      .arg(deklarace, literal));
        // The value under test is record 0, field 0 of s.
        spustSQL(db, QStringLiteral("SELECT x FROM v"), s);
    }

private slots:
    void initTestCase()
    {
        // The SQLite library is set from the program's folder before the connection is opened.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(m_adresar.filePath(QStringLiteral("h.sqlite")));
    }

    void textHodnot_data()
    {
        // Each row gives the column declaration, the SQL literal stored, and the text expected
        // under the Czech and under the English settings.
        QTest::addColumn<QString>("deklarace");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("cs");
        QTest::addColumn<QString>("en");
        // NULL
        QTest::newRow("NULL integer") << "INTEGER" << "NULL" << "" << "";
        QTest::newRow("NULL text") << "TEXT" << "NULL" << "" << "";
        QTest::newRow("NULL date") << "DATE" << "NULL" << "" << "";
        // Integers
        QTest::newRow("integer") << "INTEGER" << "42" << "42" << "42";
        QTest::newRow("negative integer") << "INT" << "-7" << "-7" << "-7";
        // Integers get no group separator in either locale, up to the largest 64-bit value.
        QTest::newRow("no group separators") << "BIGINT" << "1234567" << "1234567" << "1234567";
        QTest::newRow("largest integer") << "BIGINT" << "9223372036854775807" << "9223372036854775807"
                                         << "9223372036854775807";
        QTest::newRow("smallint") << "SMALLINT" << "-32768" << "-32768" << "-32768";
        // A value that does not fit the column's affinity keeps its own form. Text stays text, a
        // REAL gets the regional separator, and a blob becomes upper-case hex.
        QTest::newRow("letters in an INTEGER column") << "INTEGER" << "'abc'" << "abc" << "abc";
        QTest::newRow("REAL in an INTEGER column") << "INTEGER" << "1.5" << "1,5" << "1.5";
        QTest::newRow("blob in an INTEGER column") << "INTEGER" << "x'0a'" << "0A" << "0A";
        // Floating point: the shortest digits that read back as the same
        // double, regional separator
        QTest::newRow("1.5") << "REAL" << "1.5" << "1,5" << "1.5";
        QTest::newRow("-0.25") << "DOUBLE" << "-0.25" << "-0,25" << "-0.25";
        QTest::newRow("integral REAL") << "REAL" << "3" << "3" << "3";
        // SQLite evaluates 0.1 + 0.2 before storing it, and the resulting double needs all 17
        // digits to read back as the same value.
        QTest::newRow("17 digits") << "REAL" << "0.1 + 0.2" << "0,30000000000000004" << "0.30000000000000004";
        QTest::newRow("16 digits") << "REAL" << "2.141317405481035" << "2,141317405481035" << "2.141317405481035";
        QTest::newRow("15 digits") << "REAL" << "0.3" << "0,3" << "0.3";
        QTest::newRow("17 digits below 1E15") << "REAL" << "123456789012345.67" << "123456789012345,67"
                                              << "123456789012345.67";
        QTest::newRow("17 digits from 1E-4") << "REAL" << "0.00012345678901234567" << "0,00012345678901234567"
                                             << "0.00012345678901234567";
        QTest::newRow("17 digits below 1E-4") << "REAL" << "0.000012345678901234568" << "1,2345678901234568E-5"
                                              << "1.2345678901234568E-5";
        // From these rows: plain digits are used from 1E-4 up to below 1E15, so 15 nines stay
        // plain while 1E15 already takes an exponent. Outside that range an E exponent follows a
        // mantissa with the regional separator.
        QTest::newRow("15 nines") << "REAL" << "999999999999999.0" << "999999999999999" << "999999999999999";
        QTest::newRow("1E15") << "REAL" << "1e15" << "1E15" << "1E15";
        QTest::newRow("1E20") << "FLOAT" << "1e20" << "1E20" << "1E20";
        QTest::newRow("17 digits with exponent") << "REAL" << "123456789012345678.0" << "1,2345678901234568E17"
                                                 << "1.2345678901234568E17";
        QTest::newRow("largest double") << "REAL" << "1.7976931348623157e308" << "1,7976931348623157E308"
                                        << "1.7976931348623157E308";
        QTest::newRow("smallest normal double") << "REAL" << "2.2250738585072014e-308" << "2,2250738585072014E-308"
                                                << "2.2250738585072014E-308";
        // The shortest text that reads back as the smallest subnormal has one digit.
        QTest::newRow("smallest subnormal double") << "REAL" << "4.9406564584124654e-324" << "5E-324" << "5E-324";
        QTest::newRow("0.0001") << "REAL" << "0.0001" << "0,0001" << "0.0001";
        QTest::newRow("1E-5") << "REAL" << "0.00001" << "1E-5" << "1E-5";
        QTest::newRow("-1.5E-7") << "REAL" << "-1.5e-7" << "-1,5E-7" << "-1.5E-7";
        // 9e999 overflows to infinity when SQLite reads it, and it is written +Inf or -Inf in both
        // locales.
        QTest::newRow("infinity") << "REAL" << "9e999" << "+Inf" << "+Inf";
        QTest::newRow("minus infinity") << "REAL" << "-9e999" << "-Inf" << "-Inf";
        QTest::newRow("letters in a REAL column") << "REAL" << "'n/a'" << "n/a" << "n/a";
        // MONEY is shown like a float, with the regional separator.
        QTest::newRow("currency") << "MONEY" << "2.5" << "2,5" << "2.5";
        // BCD
        QTest::newRow("DECIMAL(10,2)") << "DECIMAL(10,2)" << "2.75" << "2,75" << "2.75";
        QTest::newRow("DECIMAL(10,2) integral") << "DECIMAL(10,2)" << "12" << "12" << "12";
        QTest::newRow("DECIMAL(10,2) large") << "DECIMAL(10,2)" << "1e20" << "100000000000000000000"
                                             << "100000000000000000000";
        QTest::newRow("NUMERIC(20,6)") << "NUMERIC(20,6)" << "0.000125" << "0,000125" << "0.000125";
        // Boolean
        QTest::newRow("true") << "BOOLEAN" << "1" << "True" << "True";
        QTest::newRow("false") << "BOOLEAN" << "FALSE" << "False" << "False";
        QTest::newRow("other number in a BOOLEAN column") << "BOOLEAN" << "5" << "5" << "5";
        QTest::newRow("text in a BOOLEAN column") << "BOOLEAN" << "'ano'" << "ano" << "ano";
        // Dates
        QTest::newRow("date") << "DATE" << "'2024-03-05'" << "05.03.2024" << "3/5/2024";
        QTest::newRow("date with a zero time") << "DATE" << "'2024-03-05 00:00:00'" << "05.03.2024" << "3/5/2024";
        QTest::newRow("date with a time") << "DATE" << "'2024-03-05 10:30:00'" << "2024-03-05 10:30:00"
                                          << "2024-03-05 10:30:00";
        QTest::newRow("leap day") << "DATE" << "'2024-02-29'" << "29.02.2024" << "2/29/2024";
        QTest::newRow("leap day 2000") << "DATE" << "'2000-02-29'" << "29.02.2000" << "2/29/2000";
        // Dates that do not exist, such as a missing leap day, month 13 or year 0, are not
        // converted and stay as stored.
        QTest::newRow("no leap day 2023") << "DATE" << "'2023-02-29'" << "2023-02-29" << "2023-02-29";
        QTest::newRow("no leap day 1900") << "DATE" << "'1900-02-29'" << "1900-02-29" << "1900-02-29";
        QTest::newRow("month 13") << "DATE" << "'2024-13-01'" << "2024-13-01" << "2024-13-01";
        QTest::newRow("year 0") << "DATE" << "'0000-01-01'" << "0000-01-01" << "0000-01-01";
        // Years below 1000 keep four digits in the locale's pattern.
        QTest::newRow("year 99") << "DATE" << "'0099-12-31'" << "31.12.0099" << "12/31/0099";
        QTest::newRow("four-digit year") << "DATE" << "'1924-01-02'" << "02.01.1924" << "1/2/1924";
        // Text not exactly in the ISO form, such as a leading space, a one-digit month or a zone
        // letter, is left as stored.
        QTest::newRow("leading space") << "DATE" << "' 2024-03-05'" << " 2024-03-05" << " 2024-03-05";
        QTest::newRow("not a date") << "DATE" << "'zítra'" << "zítra" << "zítra";
        QTest::newRow("single-digit month") << "DATE" << "'2024-3-05'" << "2024-3-05" << "2024-3-05";
        QTest::newRow("time zone") << "DATE" << "'2024-03-05Z'" << "2024-03-05Z" << "2024-03-05Z";
        // Numbers in a DATE column stay numbers: an integer as digits, and a REAL with the
        // regional separator, without any date conversion.
        QTest::newRow("number in a DATE column") << "DATE" << "20240305" << "20240305" << "20240305";
        QTest::newRow("Julian day in a DATE column") << "DATE" << "2460374.5" << "2460374,5" << "2460374.5";
        // Times
        QTest::newRow("time") << "TIME" << "'14:05:09'" << "14:05:09" << "2:05:09 PM";
        QTest::newRow("midnight") << "TIME" << "'00:00'" << "0:00:00" << "12:00:00 AM";
        QTest::newRow("noon") << "TIME" << "'12:00:00'" << "12:00:00" << "12:00:00 PM";
        QTest::newRow("zero milliseconds") << "TIME" << "'14:05:09.000'" << "14:05:09" << "2:05:09 PM";
        // Non-zero milliseconds, hour 24, a date part or a zone keep the stored text as it is.
        QTest::newRow("milliseconds") << "TIME" << "'14:05:09.250'" << "14:05:09.250" << "14:05:09.250";
        QTest::newRow("hour 24") << "TIME" << "'24:00:00'" << "24:00:00" << "24:00:00";
        QTest::newRow("time with a date") << "TIME" << "'2024-03-05 14:05:09'" << "2024-03-05 14:05:09"
                                          << "2024-03-05 14:05:09";
        QTest::newRow("time with a zone") << "TIME" << "'14:05:09+02:00'" << "14:05:09+02:00" << "14:05:09+02:00";
        // Date and time
        QTest::newRow("datetime") << "DATETIME" << "'2024-03-05 14:05:09'" << "05.03.2024 14:05:09"
                                  << "3/5/2024 2:05:09 PM";
        QTest::newRow("datetime with T, no seconds") << "DATETIME" << "'2024-03-05T14:05'" << "05.03.2024 14:05:00"
                                                     << "3/5/2024 2:05:00 PM";
        QTest::newRow("datetime at midnight") << "TIMESTAMP" << "'2024-03-05 00:00:00'" << "05.03.2024"
                                              << "3/5/2024";
        QTest::newRow("datetime without time") << "DATETIME" << "'2024-03-05'" << "05.03.2024" << "3/5/2024";
        // A DATETIME with no date part keeps its stored text in both locales, unlike the same text
        // in a TIME column.
        QTest::newRow("datetime without date") << "DATETIME" << "'14:05:09'" << "14:05:09" << "14:05:09";
        QTest::newRow("datetime with milliseconds") << "DATETIME" << "'1999-12-31 23:59:59.999'"
                                                    << "1999-12-31 23:59:59.999" << "1999-12-31 23:59:59.999";
        QTest::newRow("datetime with a zone") << "DATETIME" << "'2024-03-05 14:05:09+02:00'"
                                              << "2024-03-05 14:05:09+02:00" << "2024-03-05 14:05:09+02:00";
        // Text and bytes
        QTest::newRow("spaces kept") << "TEXT" << "'  Praha  '" << "  Praha  " << "  Praha  ";
        QTest::newRow("empty text") << "TEXT" << "''" << "" << "";
        QTest::newRow("line break") << "TEXT" << "'a' || char(13, 10) || 'b'" << "a\r\nb" << "a\r\nb";
        QTest::newRow("number in a TEXT column") << "TEXT" << "1.5" << "1.5" << "1.5";
        QTest::newRow("varchar") << "VARCHAR(10)" << "'Žluťoučký'" << "Žluťoučký" << "Žluťoučký";
        // Blobs are written as upper-case hex, two digits per byte, and an empty blob gives an
        // empty text.
        QTest::newRow("blob") << "BLOB" << "x'00ff10'" << "00FF10" << "00FF10";
        QTest::newRow("empty blob") << "BLOB" << "x''" << "" << "";
        // The storage class of the literal decides the form: a blob in a TEXT column stays hex,
        // and text in a BLOB column stays text.
        QTest::newRow("blob in a TEXT column") << "TEXT" << "x'c3a9'" << "C3A9" << "C3A9";
        QTest::newRow("text in a BLOB column") << "BLOB" << "'abc'" << "abc" << "abc";
    }
    void textHodnot()
    {
        QFETCH(QString, deklarace);
        QFETCH(QString, literal);
        QFETCH(QString, cs);
        QFETCH(QString, en);
        SadaVysledku s;
        nacti(s, deklarace, literal);
        // The same record and field are compared under both locales.
        QCOMPARE(textHodnoty(s, 0, 0, cesky), cs);
        QCOMPARE(textHodnoty(s, 0, 0, anglicky), en);
        // The same text as UTF-8, for the writers.
        const MistniFormaty formaty(cesky);
        // pridejTextHodnoty appends to what the array already holds, which the leading x shows.
        QByteArray cil("x");
        pridejTextHodnoty(cil, s, 0, 0, formaty);
        QCOMPARE(cil, "x" + cs.toUtf8());
        // textHodnotyUtf8 returns a view, and pomocny is a buffer it may fill, so the buffer must
        // outlive the view.
        QByteArray pomocny;
        QCOMPARE(textHodnotyUtf8(s, 0, 0, formaty, pomocny).toByteArray(), cs.toUtf8());
    }

    // An integer in a field that took ftFloat from its first row keeps all
    // its digits.
    void celeCisloVPoliReal()
    {
        SadaVysledku s;
        // There is no declared type and there are two rows: the first, a REAL, sets the field
        // type. The 17-digit integer in the second row is beyond what a double holds exactly, and
        // it must come back unrounded.
        nacti(s, QString(), QStringLiteral("1.5), (12345678901234567"));
        QCOMPARE(jmenoTypu(s.pole(0).typ), QStringLiteral("ftFloat"));
        QCOMPARE(textHodnoty(s, 1, 0, cesky), QStringLiteral("12345678901234567"));
    }

    // The default regional settings are the ones used when none are given.
    void vychoziMistniNastaveni()
    {
        SadaVysledku s;
        nacti(s, QStringLiteral("REAL"), QStringLiteral("1.5"));
        // With no locale given, the default set by QLocale::setDefault is used. It is put back to
        // C afterwards so that the later tests start from the same state.
        QLocale::setDefault(cesky);
        QCOMPARE(textHodnoty(s, 0, 0), QStringLiteral("1,5"));
        QLocale::setDefault(anglicky);
        QCOMPARE(textHodnoty(s, 0, 0), QStringLiteral("1.5"));
        QLocale::setDefault(QLocale::c());
    }

    // A stored text that is its own value text is handed over without a copy.
    void textBezKopie()
    {
        SadaVysledku s;
        // The stored text needs no change, so the view points into the result set's own bytes and
        // the buffer stays empty.
        nacti(s, QStringLiteral("TEXT"), QStringLiteral("'Alice'"));
        QByteArray pomocny;
        const QByteArrayView v = textHodnotyUtf8(s, 0, 0, MistniFormaty(cesky), pomocny);
        QCOMPARE(v.data(), s.bajty(0, 0).data());
        QVERIFY(pomocny.isEmpty());
    }

    void formaty_data()
    {
        QTest::addColumn<QString>("mistni");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("cas");
        // Each row gives a locale name, the short date pattern and the long time pattern expected.
        // The row names tell where the locale's own time pattern places its zone, and none of the
        // expected patterns keeps a zone.
        QTest::newRow("Czech") << "cs_CZ" << "dd.MM.yyyy" << "H:mm:ss";
        QTest::newRow("English (US)") << "en_US" << "M/d/yyyy" << "h:mm:ss AP";
        // For C the short date has an abbreviated month name.
        QTest::newRow("C") << "C" << "d MMM yyyy" << "HH:mm:ss";
        // Quoted literals in a locale's pattern are kept in the result.
        QTest::newRow("quoted literal") << "bg_BG" << "d.MM.yyyy 'г'." << "H:mm:ss 'ч'.";
        QTest::newRow("year first") << "ko_KR" << "yyyy. M. d." << "AP h시 m분 s초";
        QTest::newRow("zone in parentheses") << "nds_DE" << "d.MM.yyyy" << "'Klock' H.mm:ss";
        QTest::newRow("zone in brackets") << "yue_HK" << "yyyy/M/d" << "APh:mm:ss";
        QTest::newRow("zone after a comma") << "be_BY" << "d.MM.yyyy" << "HH:mm:ss";
        QTest::newRow("zone first") << "my_MM" << "dd-MM-yyyy" << "HH:mm:ss";
        QTest::newRow("zone first, AM/PM") << "nus_SS" << "d/MM/yyyy" << "h:mm:ss AP";
        QTest::newRow("zone after a comma, AM/PM") << "sq_AL" << "d.M.yyyy" << "h:mm:ss AP";
    }
    void formaty()
    {
        QFETCH(QString, mistni);
        QFETCH(QString, datum);
        QFETCH(QString, cas);
        QCOMPARE(kratkyFormatData(QLocale(mistni)), datum);
        QCOMPARE(dlouhyFormatCasu(QLocale(mistni)), cas);
    }

    // Dates and times of every locale, written field by field by the value
    // texts, read exactly as QLocale writes them with the same patterns; no
    // pattern keeps a two-digit year or a time zone.
    void vsechnaMistniNastaveni()
    {
        SadaVysledku s;
        // Seven rows covering midnight, noon, a leap day, a year below 1000, and times with and
        // without seconds.
        db.proved(QStringLiteral(
            "DROP TABLE IF EXISTS dc; CREATE TABLE dc (d DATE, t TIME, dt DATETIME);"
            "INSERT INTO dc VALUES ('2024-01-01', '00:00:00', '2024-01-01 00:00:01'),"
            "('1999-12-31', '09:05:07', '1999-12-31 23:59:59'), ('2024-02-29', '12:00:00', '2024-02-29 12:00'),"
            "('0987-06-15', '13:45:59', '0987-06-15 01:02:03'), ('2025-07-06', '23:59:59', '2025-07-06 12:34:56'),"
            "('2023-10-11', '11:59:59', '2023-10-11 00:00:00'), ('2026-05-14', '01:00', '2026-05-14 18:00');"));
        spustSQL(db, QStringLiteral("SELECT d, t, dt FROM dc"), s);
        QCOMPARE(s.pocetZaznamu(), qint64(7));
        // matchingLocales with every wildcard lists all the locales Qt knows, and the two used
        // above must be among them.
        const QList<QLocale> vsechna =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        QVERIFY(vsechna.contains(cesky) && vsechna.contains(anglicky));
        for (const QLocale& l : vsechna) {
            const QString fd = kratkyFormatData(l);
            const QString fc = dlouhyFormatCasu(l);
            for (qint64 r = 0; r < s.pocetZaznamu(); ++r) {
                // Qt parses the stored ISO text itself, so the expected text comes from
                // QLocale::toString with the same pattern, independent of the program's own
                // parsing.
                const QDate d = QDate::fromString(s.surovyText(r, 0), Qt::ISODate);
                const QTime t = QTime::fromString(s.surovyText(r, 1), Qt::ISODate);
                const QDateTime dt = QDateTime::fromString(s.surovyText(r, 2), Qt::ISODate);
                QVERIFY(d.isValid() && t.isValid() && dt.isValid());
                QCOMPARE(textHodnoty(s, r, 0, l), l.toString(d, fd));
                QCOMPARE(textHodnoty(s, r, 1, l), l.toString(t, fc));
                QString ocekavane = l.toString(dt.date(), fd);
                // As in textHodnot, a datetime at exactly midnight shows only its date.
                if (dt.time() != QTime(0, 0))
                    ocekavane += QLatin1Char(' ') + l.toString(dt.time(), fc);
                QCOMPARE(textHodnoty(s, r, 2, l), ocekavane);
            }
            // The pattern must tell centuries apart: two dates a hundred years apart giving the
            // same text would mean a two-digit year.
            QVERIFY2(l.toString(QDate(1924, 1, 2), fd) != l.toString(QDate(2024, 1, 2), fd),
                     qPrintable(l.name() + QLatin1Char(' ') + fd));
            // The same local time at two offsets from UTC must give the same text, which holds
            // only when the pattern prints no zone.
            const QDateTime vPraze(QDate(2024, 1, 2), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600);
            const QDateTime vAthenach(QDate(2024, 1, 2), QTime(1, 2, 3), Qt::OffsetFromUTC, 7200);
            QVERIFY2(l.toString(vPraze, fc) == l.toString(vAthenach, fc), qPrintable(l.name() + QLatin1Char(' ') + fc));
        }
    }
};

QTEST_GUILESS_MAIN(TestExportHodnoty)
#include "test_export_hodnoty.moc"
