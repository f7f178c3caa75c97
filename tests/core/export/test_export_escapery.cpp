// One table per escaper of the export formats, a row for every character
// that the format treats specially. Expected bytes are written out by hand.
#include "export/cisla.h"
#include "export/export_csv.h"
#include "export/export_html.h"
#include "export/export_json.h"
#include "export/export_sql.h"
#include "export/export_xml.h"
#include "export/zapisovac.h"

#include <QRandomGenerator>
#include <QTest>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Escaper = void (*)(ZapisovacBajtu&, QByteArrayView);

// Runs one escaper through doBajtu, so each table compares everything the escaper wrote to the
// writer as a single QByteArray.
QByteArray escapuj(Escaper e, const QByteArray& vstup)
{
    return doBajtu([&](ZapisovacBajtu& w) { e(w, vstup); });
}

// CSV needs its own wrapper because csvPole takes the delimiter as a third argument and so does
// not fit the two-argument Escaper signature.
QByteArray csv(const QByteArray& vstup, char oddelovac)
{
    return doBajtu([&](ZapisovacBajtu& w) { csvPole(w, vstup, oddelovac); });
}

// zapisRealneC returns a pointer just past the last character it wrote, so subtracting buf gives
// the text length; kMistoCisla must be large enough for the longest number form.
QByteArray realne(double v)
{
    char buf[kMistoCisla];
    return QByteArray(buf, zapisRealneC(buf, v) - buf);
}

// UTF-8 bytes of U+FFFD, the replacement character; invalid or disallowed input is expected to
// become one copy of it per offending byte or code point, as the rows show.
const QByteArray fffd("\xEF\xBF\xBD");

} // namespace

// Each escaper gets a data-driven pair: a *_data slot that fills the rows and a slot with the same
// name that fetches vstup and vystup and compares. The tables run through XML, JSON, SQL, CSV and
// HTML, then number formatting, then the byte writer's buffering and failure handling.
class TestExportEscapery : public QObject {
    Q_OBJECT

    void sloupce()
    {
        // Shared byte-in, byte-out columns; every *_data slot that calls sloupce must stream its
        // rows in the order input, expected output.
        QTest::addColumn<QByteArray>("vstup");
        QTest::addColumn<QByteArray>("vystup");
    }

private slots:
    void xml_data()
    {
        sloupce();
        QTest::newRow("plain") << QByteArray("Alice") << QByteArray("Alice");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("ampersand") << QByteArray("a&b") << QByteArray("a&amp;b");
        QTest::newRow("less than") << QByteArray("a<b") << QByteArray("a&lt;b");
        QTest::newRow("greater than") << QByteArray("a>b") << QByteArray("a&gt;b");
        // Escaping is a single pass, so an existing entity is escaped again: its & becomes &amp;
        // and the rest is copied.
        QTest::newRow("one pass") << QByteArray("&amp;") << QByteArray("&amp;amp;");
        QTest::newRow("a < b & c") << QByteArray("a < b & c") << QByteArray("a &lt; b &amp; c");
        // Escaping > keeps the CDATA terminator from ever appearing raw in the output.
        QTest::newRow("CDATA end") << QByteArray("]]>") << QByteArray("]]&gt;");
        // Double quotes and apostrophes pass unchanged; only &, < and > get named entities.
        QTest::newRow("double quote") << QByteArray("\"x\"") << QByteArray("\"x\"");
        QTest::newRow("apostrophe") << QByteArray("it's") << QByteArray("it's");
        QTest::newRow("tab") << QByteArray("a\tb") << QByteArray("a\tb");
        QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("a\nb");
        // CR alone becomes a character reference, while tab and LF stay raw; XML readers normalise
        // a raw CR or CR LF to LF, so the reference is the only way the CR survives.
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("a&#13;b");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a&#13;\nb");
        QTest::newRow("spaces kept") << QByteArray("  Praha  ") << QByteArray("  Praha  ");
        // NUL and the C0 controls other than tab, LF and CR are not allowed in XML 1.0 and are
        // each replaced by one U+FFFD.
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << "a" + fffd + "b";
        QTest::newRow("U+0001") << QByteArray("\x01") << fffd;
        QTest::newRow("U+0008") << QByteArray("\x08") << fffd;
        QTest::newRow("U+000B") << QByteArray("\x0B") << fffd;
        QTest::newRow("U+000C") << QByteArray("\x0C") << fffd;
        QTest::newRow("U+000E") << QByteArray("\x0E") << fffd;
        QTest::newRow("U+001F") << QByteArray("\x1F") << fffd;
        // DEL and the C1 control U+0085 are allowed characters and pass through.
        QTest::newRow("DEL allowed") << QByteArray("\x7F") << QByteArray("\x7F");
        QTest::newRow("U+0085 allowed") << QByteArray("\xC2\x85") << QByteArray("\xC2\x85");
        QTest::newRow("two-byte") << QByteArray("Žluťoučký kůň") << QByteArray("Žluťoučký kůň");
        QTest::newRow("three-byte") << QByteArray("€") << QByteArray("€");
        QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("\xF0\x9F\x98\x80");
        QTest::newRow("U+FFFD kept") << fffd << fffd;
        // The noncharacters U+FFFE and U+FFFF are replaced as whole code points: three input bytes
        // give one U+FFFD.
        QTest::newRow("U+FFFE") << QByteArray("\xEF\xBF\xBE") << fffd;
        QTest::newRow("U+FFFF") << QByteArray("\xEF\xBF\xBF") << fffd;
        // Malformed sequences are replaced byte by byte: a stray continuation gives one U+FFFD,
        // the overlong C0 AF gives two, the encoded surrogate three and the F4 90 80 80 sequence
        // above U+10FFFF four.
        QTest::newRow("stray continuation") << QByteArray("a\x80z") << "a" + fffd + "z";
        QTest::newRow("cut short at the end") << QByteArray("a\xC3") << "a" + fffd;
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << fffd + fffd;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << fffd + fffd + fffd;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << fffd + fffd + fffd + fffd;
        QTest::newRow("byte FF") << QByteArray("\xFF") << fffd;
    }
    void xml()
    {
        QFETCH(QByteArray, vstup);
        QFETCH(QByteArray, vystup);
        QCOMPARE(escapuj(xmlText, vstup), vystup);
    }

    // Element names: every character that may not appear in a name becomes one underscore, so
    // count(*) turns into count followed by three underscores.
    void xmlJmena_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("prvek");
        QTest::newRow("valid") << "id" << "id";
        QTest::newRow("underscore, digits, dash, dot") << "a_1-b.c" << "a_1-b.c";
        QTest::newRow("Czech letters") << "Žluťoučký_kůň" << "Žluťoučký_kůň";
        QTest::newRow("expression") << "count(*)" << "count___";
        QTest::newRow("space") << "moje pole" << "moje_pole";
        // A character that may appear inside a name but not at its start gets an underscore
        // prepended rather than replaced, which keeps the digit, dash, dot or combining mark.
        QTest::newRow("starts with a digit") << "1sloupec" << "_1sloupec";
        QTest::newRow("starts with a dash") << "-x" << "_-x";
        QTest::newRow("starts with a dot") << ".x" << "_.x";
        QTest::newRow("starts with a combining mark") << QString::fromUtf8("\xCC\x81" "a") << QString::fromUtf8("_\xCC\x81" "a");
        QTest::newRow("colon") << "a:b" << "a_b";
        QTest::newRow("ampersand and quote") << "a&\"b'" << "a__b_";
        QTest::newRow("tab") << "a\tb" << "a_b";
        // The middle dot is a valid name character in every position except the first.
        QTest::newRow("middle dot") << "a·b" << "a·b";
        // Allowed by the current name rules, refused by the older ones that
        // Qt's reader (the import's) follows.
        QTest::newRow("outside the BMP") << QString::fromUtf8("\xF0\x9F\x98\x80") << "_";
        // U+FFFD is treated as an invalid name character and replaced; the remaining letters are
        // kept.
        QTest::newRow("replacement character") << QString::fromUtf8("\xEF\xBF\xBDname") << "_name";
        // An empty name still yields a usable element name, a single underscore.
        QTest::newRow("empty") << "" << "_";
    }
    void xmlJmena()
    {
        QFETCH(QString, jmeno);
        QFETCH(QString, prvek);
        QCOMPARE(xmlJmeno(jmeno), prvek);
    }

    void json_data()
    {
        sloupce();
        // The output includes the surrounding double quotes.
        QTest::newRow("plain") << QByteArray("Alice") << QByteArray("\"Alice\"");
        QTest::newRow("empty") << QByteArray() << QByteArray("\"\"");
        QTest::newRow("double quote") << QByteArray("řekl \"ano\"") << QByteArray("\"řekl \\\"ano\\\"\"");
        QTest::newRow("backslash") << QByteArray("C:\\x") << QByteArray("\"C:\\\\x\"");
        // A slash is legal unescaped in JSON and stays as it is.
        QTest::newRow("slash") << QByteArray("a/b") << QByteArray("\"a/b\"");
        QTest::newRow("backspace") << QByteArray("\b") << QByteArray("\"\\b\"");
        QTest::newRow("form feed") << QByteArray("\f") << QByteArray("\"\\f\"");
        QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("\"a\\nb\"");
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("\"a\\rb\"");
        QTest::newRow("tab") << QByteArray("a\tb") << QByteArray("\"a\\tb\"");
        QTest::newRow("NUL") << QByteArray("\0", 1) << QByteArray("\"\\u0000\"");
        QTest::newRow("U+0001") << QByteArray("\x01") << QByteArray("\"\\u0001\"");
        QTest::newRow("U+001F") << QByteArray("\x1F") << QByteArray("\"\\u001f\"");
        // DEL and U+2028 need no escaping in JSON and are copied raw.
        QTest::newRow("DEL") << QByteArray("\x7F") << QByteArray("\"\x7F\"");
        QTest::newRow("spaces kept") << QByteArray("  ") << QByteArray("\"  \"");
        QTest::newRow("non-ASCII") << QByteArray("kůň €") << QByteArray("\"kůň €\"");
        QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << QByteArray("\"\xF0\x9F\x98\x80\"");
        QTest::newRow("U+2028") << QByteArray("\xE2\x80\xA8") << QByteArray("\"\xE2\x80\xA8\"");
        // Invalid UTF-8 is replaced with U+FFFD byte by byte; the truncated E2 82 sequence gives
        // two replacements.
        QTest::newRow("not UTF-8") << QByteArray("a\xFF") << "\"a" + fffd + "\"";
        QTest::newRow("cut short") << QByteArray("\xE2\x82") << "\"" + fffd + fffd + "\"";
    }
    void json()
    {
        QFETCH(QByteArray, vstup);
        QFETCH(QByteArray, vystup);
        QCOMPARE(escapuj(jsonRetezec, vstup), vystup);
    }

    void sql_data()
    {
        sloupce();
        // Literals are wrapped in apostrophes and each inner apostrophe is doubled; nothing else
        // in the text is special, so the injection row stays one inert literal.
        QTest::newRow("plain") << QByteArray("Alice") << QByteArray("'Alice'");
        QTest::newRow("empty") << QByteArray() << QByteArray("''");
        QTest::newRow("apostrophe") << QByteArray("it's") << QByteArray("'it''s'");
        QTest::newRow("only apostrophes") << QByteArray("''") << QByteArray("''''''");
        QTest::newRow("injection") << QByteArray("x'); DROP TABLE t; --") << QByteArray("'x''); DROP TABLE t; --'");
        QTest::newRow("double quote") << QByteArray("\"") << QByteArray("'\"'");
        // A backslash has no escape meaning here; only the apostrophe after it is doubled.
        QTest::newRow("backslash") << QByteArray("\\'") << QByteArray("'\\'''");
        // No raw line break inside a literal.
        QTest::newRow("CR LF") << QByteArray("a\r\nb")
                               << QByteArray("replace(replace('a\\r\\nb', '\\r', char(13)), '\\n', char(10))");
        // Each kind of break that occurs is written as a two-character marker and restored by a
        // replace call; a kind that does not occur gets no replace, and when both occur the CR
        // replace is the inner one.
        QTest::newRow("LF only") << QByteArray("a\nb") << QByteArray("replace('a\\nb', '\\n', char(10))");
        QTest::newRow("CR only") << QByteArray("a\rb") << QByteArray("replace('a\\rb', '\\r', char(13))");
        QTest::newRow("break at both ends") << QByteArray("\nab\n")
                                            << QByteArray("replace('\\nab\\n', '\\n', char(10))");
        QTest::newRow("only breaks") << QByteArray("\n\n\r")
                                     << QByteArray("replace(replace('\\n\\n\\r', '\\r', char(13)), '\\n', char(10))");
        QTest::newRow("break and apostrophe") << QByteArray("it's\n")
                                              << QByteArray("replace('it''s\\n', '\\n', char(10))");
        // The text already contains backslash n, so the marker gets a digit suffix: \n1 occurs
        // only where the break was.
        QTest::newRow("text holds the stand-in") << QByteArray("C:\\new\n")
                                                 << QByteArray("replace('C:\\new\\n1', '\\n1', char(10))");
        // Both \r and \r1 occur in the text, so the suffix goes up to 2 and the marker becomes
        // \r2.
        QTest::newRow("text holds two stand-ins") << QByteArray("\\r \\r1\r")
                                                  << QByteArray("replace('\\r \\r1\\r2', '\\r2', char(13))");
        // The text's own backslash sits before the marker but the original holds no backslash n,
        // so the plain marker still matches only the break.
        QTest::newRow("backslash before a break") << QByteArray("a\\\nb")
                                                  << QByteArray("replace('a\\\\nb', '\\n', char(10))");
        QTest::newRow("comment start") << QByteArray("-- /*") << QByteArray("'-- /*'");
        QTest::newRow("semicolon") << QByteArray(";") << QByteArray("';'");
        QTest::newRow("non-ASCII") << QByteArray("Žluťoučký") << QByteArray("'Žluťoučký'");
        // Text containing NUL, or that is not valid UTF-8, is written as an uppercase hex blob
        // cast to TEXT; here the apostrophe is just byte 27 and needs no doubling.
        QTest::newRow("NUL") << QByteArray("a\0b'", 4) << QByteArray("CAST(X'61006227' AS TEXT)");
        QTest::newRow("not UTF-8") << QByteArray("a\xFF") << QByteArray("CAST(X'61FF' AS TEXT)");
        QTest::newRow("cut short") << QByteArray("\xC5") << QByteArray("CAST(X'C5' AS TEXT)");
    }
    void sql()
    {
        QFETCH(QByteArray, vstup);
        QFETCH(QByteArray, vystup);
        QCOMPARE(escapuj(sqlRetezec, vstup), vystup);
    }

    void sqlBloby_data()
    {
        sloupce();
        // Blobs use the X'' form with two uppercase hex digits per byte; an empty blob gives an
        // empty pair of quotes.
        QTest::newRow("empty") << QByteArray() << QByteArray("X''");
        QTest::newRow("bytes") << QByteArray("\x00\xff\x10\xab", 4) << QByteArray("X'00FF10AB'");
    }
    void sqlBloby()
    {
        QFETCH(QByteArray, vstup);
        QFETCH(QByteArray, vystup);
        QCOMPARE(escapuj(sqlBlob, vstup), vystup);
    }

    void sqlTabulky_data()
    {
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QString>("tabulka");
        // The table name comes from the file name without its last suffix; spaces, dots and commas
        // become underscores, and letters with diacritics and digits after the first character
        // stay.
        QTest::newRow("default") << "/d/tabulka_export.sql" << "tabulka_export";
        QTest::newRow("space and dots") << "/d/moje data.2024.sql" << "moje_data_2024";
        QTest::newRow("comma, space, diacritics") << "/d/Objednávky, leden.sql" << "Objednávky__leden";
        // A dash, dollar, apostrophe or double quote instead keeps the name and wraps it in double
        // quotes, doubling any inner double quote.
        QTest::newRow("dash") << "/d/moje-data.sql" << "\"moje-data\"";
        // Keywords are matched case-insensitively and quoted whether or not they are reserved.
        QTest::newRow("keyword") << "/d/order.sql" << "\"order\"";
        QTest::newRow("keyword in other case") << "/d/Select.sql" << "\"Select\"";
        QTest::newRow("non-reserved keyword") << "/d/key.sql" << "\"key\"";
        QTest::newRow("starts with a digit") << "/d/2024.sql" << "\"2024\"";
        QTest::newRow("digit inside") << "/d/t2024.sql" << "t2024";
        QTest::newRow("underscore first") << "/d/_x.sql" << "_x";
        QTest::newRow("double quote") << "/d/a\"b.sql" << "\"a\"\"b\"";
        QTest::newRow("dollar") << "/d/a$b.sql" << "\"a$b\"";
        QTest::newRow("apostrophe") << "/d/a'b.sql" << "\"a'b\"";
        // A file named only .sql leaves an empty base name, written as an empty quoted identifier.
        QTest::newRow("empty") << "/d/.sql" << "\"\"";
    }
    void sqlTabulky()
    {
        QFETCH(QString, soubor);
        QFETCH(QString, tabulka);
        QCOMPARE(jmenoTabulkySql(soubor), tabulka);
    }

    void csvPipe_data()
    {
        sloupce();
        // A field is quoted only when it holds the delimiter, a double quote, CR or LF; inner
        // double quotes are doubled.
        QTest::newRow("plain") << QByteArray("Alice") << QByteArray("Alice");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("spaces kept") << QByteArray("  Praha  ") << QByteArray("  Praha  ");
        QTest::newRow("delimiter") << QByteArray("a|b") << QByteArray("\"a|b\"");
        QTest::newRow("double quote") << QByteArray("řekl \"ano\"") << QByteArray("\"řekl \"\"ano\"\"\"");
        QTest::newRow("only a double quote") << QByteArray("\"") << QByteArray("\"\"\"\"");
        QTest::newRow("CR") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
        QTest::newRow("LF") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("\"a\r\nb\"");
        // With | as the delimiter, comma, semicolon and tab are ordinary characters.
        QTest::newRow("comma") << QByteArray("1,5") << QByteArray("1,5");
        QTest::newRow("semicolon") << QByteArray("a;b") << QByteArray("a;b");
        QTest::newRow("tab") << QByteArray("a\tb") << QByteArray("a\tb");
        QTest::newRow("apostrophe") << QByteArray("it's") << QByteArray("it's");
        QTest::newRow("non-ASCII") << QByteArray("kůň") << QByteArray("kůň");
    }
    void csvPipe()
    {
        QFETCH(QByteArray, vstup);
        QFETCH(QByteArray, vystup);
        QCOMPARE(csv(vstup, '|'), vystup);
    }

    // The delimiter argument alone decides which separator forces quoting: a comma quotes under a
    // comma delimiter, but a pipe does not.
    void csvJinyOddelovac()
    {
        QCOMPARE(csv("a,b", ','), QByteArray("\"a,b\""));
        QCOMPARE(csv("a|b", ','), QByteArray("a|b"));
    }

    void html_data()
    {
        sloupce();
        QTest::newRow("plain") << QByteArray("Alice") << QByteArray("Alice");
        QTest::newRow("ampersand") << QByteArray("&") << QByteArray("&amp;");
        QTest::newRow("less than") << QByteArray("<") << QByteArray("&lt;");
        QTest::newRow("greater than") << QByteArray(">") << QByteArray("&gt;");
        QTest::newRow("a < b & c") << QByteArray("a < b & c") << QByteArray("a &lt; b &amp; c");
        // Escaping is a single pass, so an entity in the text is shown literally rather than
        // interpreted.
        QTest::newRow("one pass") << QByteArray("&nbsp;") << QByteArray("&amp;nbsp;");
        QTest::newRow("double quote") << QByteArray("\"") << QByteArray("\"");
        QTest::newRow("apostrophe") << QByteArray("'") << QByteArray("'");
        QTest::newRow("one space") << QByteArray(" ") << QByteArray(" ");
        // Quotes, spaces and line breaks are copied unchanged.
        QTest::newRow("line breaks") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("non-ASCII") << QByteArray("Přehled") << QByteArray("Přehled");
        // A truncated multibyte sequence at the end is replaced by one U+FFFD.
        QTest::newRow("not UTF-8") << QByteArray("a\xC3") << "a" + fffd;
    }
    void html()
    {
        QFETCH(QByteArray, vstup);
        QFETCH(QByteArray, vystup);
        QCOMPARE(escapuj(htmlText, vstup), vystup);
    }

    void realneC_data()
    {
        QTest::addColumn<double>("hodnota");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("1.5") << 1.5 << QByteArray("1.5");
        QTest::newRow("-0.25") << -0.25 << QByteArray("-0.25");
        QTest::newRow("2.75") << 2.75 << QByteArray("2.75");
        // An integral value has no trailing .0.
        QTest::newRow("integral") << 3.0 << QByteArray("3");
        QTest::newRow("0.1") << 0.1 << QByteArray("0.1");
        // The output is the shortest decimal that reads back to the same double, so the sum shows
        // all of its digits.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        // The exponent form uses an uppercase E with no plus sign and no leading zeros; 1E5 takes
        // that form while 12345 and the 18-digit value are written out in full.
        QTest::newRow("1E20") << 1e20 << QByteArray("1E20");
        QTest::newRow("1E5") << 1e5 << QByteArray("1E5");
        QTest::newRow("12345") << 12345.0 << QByteArray("12345");
        QTest::newRow("1E-7") << 1e-7 << QByteArray("1E-7");
        QTest::newRow("-1.5E-7") << -1.5e-7 << QByteArray("-1.5E-7");
        QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min() << QByteArray("5E-324");
        QTest::newRow("largest") << DBL_MAX << QByteArray("1.7976931348623157E308");
        QTest::newRow("18 digits") << 123456789012345680.0 << QByteArray("123456789012345680");
        // The sign of negative zero is kept.
        QTest::newRow("minus zero") << -0.0 << QByteArray("-0");
    }
    void realneC()
    {
        QFETCH(double, hodnota);
        QFETCH(QByteArray, text);
        QCOMPARE(realne(hodnota), text);
    }

    // Read back by Qt's own number parser, every text gives the same double.
    void realneCZpet()
    {
        // A fixed seed makes every run test the same values. Random 64-bit patterns reinterpreted
        // as doubles cover subnormals, both signs and all exponents; the loop redraws NaNs and
        // infinities.
        QRandomGenerator nahoda(20240511);
        for (int i = 0; i < 100000; ++i) {
            double v;
            do {
                const quint64 bity = nahoda.generate64();
                std::memcpy(&v, &bity, sizeof v);
            } while (!std::isfinite(v));
            const QByteArray text = realne(v);
            bool ok = false;
            const double zpet = text.toDouble(&ok);
            QVERIFY2(ok, text.constData());
            // Comparing bytes rather than values means 0 and -0 count as different; the text is
            // the failure message.
            QVERIFY2(std::memcmp(&zpet, &v, sizeof v) == 0, text.constData());
        }
    }

    void celeC_data()
    {
        QTest::addColumn<qint64>("hodnota");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("0") << qint64(0) << QByteArray("0");
        QTest::newRow("-7") << qint64(-7) << QByteArray("-7");
        // The minimum has no positive counterpart in qint64, so its digits cannot come from
        // negating the value first.
        QTest::newRow("min") << std::numeric_limits<qint64>::min() << QByteArray("-9223372036854775808");
        QTest::newRow("max") << std::numeric_limits<qint64>::max() << QByteArray("9223372036854775807");
    }
    void celeC()
    {
        QFETCH(qint64, hodnota);
        QFETCH(QByteArray, text);
        char buf[kMistoCisla];
        QCOMPARE(QByteArray(buf, zapisCeleC(buf, hodnota) - buf), text);
    }

    // Pieces of every length across the block boundaries of a small buffer
    // arrive whole and in order.
    void zapisovacBloky()
    {
        QByteArray vysledek;
        QByteArray ocekavane;
        int predani = 0;
        // The second argument, 7, is the buffer size used for this test; the callback records how
        // many blocks arrive and appends them in order.
        ZapisovacBajtu w(
            [&](QByteArrayView b) {
                ++predani;
                vysledek.append(b);
            },
            7);
        // Lengths 0 to 39 start at every offset within the 7-byte buffer, so pieces are shorter
        // than, equal to and many times longer than it; in total 780 letter bytes plus 160
        // separator bytes are written.
        for (int delka = 0; delka < 40; ++delka) {
            const QByteArray kus(delka, char('a' + delka % 26));
            w.pridej(kus);
            w.pridej('|');
            ocekavane += kus + '|';
            // misto reserves room for three bytes that are written directly and then committed
            // with posun.
            char* p = w.misto(3);
            std::memcpy(p, "xyz", 3);
            w.posun(3);
            ocekavane += "xyz";
        }
        // vyprazdni hands over whatever is still buffered; without it the last partial block would
        // be missing.
        w.vyprazdni();
        QCOMPARE(vysledek, ocekavane);
        // More than 40 handovers show that output went to the sink in blocks while writing, not
        // only on the final flush.
        QVERIFY(predani > 40);
    }

    // A sink that fails does not get the same bytes twice.
    void zapisovacChyba()
    {
        QByteArray vysledek;
        bool selhat = true;
        ZapisovacBajtu w(
            [&](QByteArrayView b) {
                if (selhat)
                    throw std::runtime_error("disk full");
                vysledek.append(b);
            },
            4);
        // Four bytes fill the 4-byte buffer, so adding 'e' forces a handover, which throws.
        w.pridej("abcd");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, w.pridej('e'));
        selhat = false;
        // After the failure neither abcd nor e is delivered again; only bytes written afterwards
        // reach the sink.
        w.pridej('f');
        w.vyprazdni();
        QCOMPARE(vysledek, QByteArray("f"));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs all private slots; the moc include is
// needed because Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestExportEscapery)
#include "test_export_escapery.moc"
