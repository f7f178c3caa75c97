// The exact bytes of the five export formats: the two-record example of each
// format against the hand-written files in tests/golden, the other cases
// against bytes written out here, under Czech and English regional settings.
#include "app/program.h"
#include "data/sada_vysledku.h"
#include "export/export.h"
#include "sql/spoustec.h"
#include "soubory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {


// Reads an expected file from the folder whose path the TABULOMAT_GOLDEN macro holds as a string
// literal.
QByteArray zlaty(const char* jmeno)
{
    return precti(QStringLiteral(TABULOMAT_GOLDEN "/") + QLatin1String(jmeno));
}

// Lines first..last (from 1) of a text with CR LF line ends, each with its CR LF.
QByteArray radky(const QByteArray& text, int prvni, int posledni)
{
    // Splitting at '\n' leaves each CR at the end of its piece, so appending '\n' gives back CR
    // LF. Example: "a\r\nb\r\n" splits into "a\r", "b\r" and "", and radky(text, 2, 2) is "b\r\n".
    // The value of posledni must not exceed the number of pieces.
    const QList<QByteArray> vsechny = text.split('\n');
    QByteArray vysledek;
    for (int i = prvni; i <= posledni; ++i)
        vysledek += vsechny.at(i - 1) + '\n';
    return vysledek;
}

// Lines 1 to 52 of the HTML page for a page name (already escaped): the
// lines of the example page with the title and the caption replaced.
QByteArray hlavaHtml(const QByteArray& jmeno)
{
    const QByteArray priklad = zlaty("export_priklad.html");
    return radky(priklad, 1, 4) + "<title>" + jmeno + "</title>\r\n" + radky(priklad, 6, 51) + "<caption>" + jmeno
        + "</caption>\r\n";
}

// The UTF-8 byte order mark, the XML declaration and the opening <data>. No line end follows
// <data>, because every expected text starts with "\r\n  <zaznam>".
const QByteArray kXml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data>";
// The comment line always names "tabulka", whatever the file name. The INSERT lines that follow
// use the name taken from the file.
const QByteArray kSql = "BEGIN TRANSACTION;\r\n\r\n-- Table: tabulka\r\n";
// A blank line after the last statement, then the commit.
const QByteArray kSqlKonec = "\r\nCOMMIT TRANSACTION;\r\n";
const QByteArray kHtmlKonec = "  </tbody>\r\n</table>\r\n</body>\r\n</html>\r\n";

} // namespace

// Every slot compares the exported file byte for byte. Because the exports read QLocale's default,
// the regional rows set it and cleanup resets it.
class TestExportZlate : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    // Holds tables t, ta and v, created once in initTestCase and shared by all slots.
    Spojeni db;

    // All slots write into one shared temporary folder, so file names repeat between tests.
    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

    // Removing the old file first means that a stale file from an earlier test cannot be read
    // back. A false result from exportuj gives "(cancelled)", so the comparison fails with visible
    // text.
    QByteArray exportujDotaz(TypExportu typ, const QString& soubor, const QString& dotaz)
    {
        SadaVysledku s;
        spustSQL(db, dotaz, s);
        QFile::remove(cesta(soubor));
        if (!exportuj(typ, s, cesta(soubor)))
            return "(cancelled)";
        return precti(cesta(soubor));
    }

private slots:
    // t has no key and ta has an INTEGER PRIMARY KEY, to cover the key variants of the example.
    // Each row of v carries edge cases for the columns it fills: spaces, markup characters, CR LF,
    // quotes, 1e20 and 9e999, an apostrophe, blank text, the '|' separator, empty text, a single
    // space, and the text 'abc' in the INTEGER column i.
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(cesta(QStringLiteral("zlate.sqlite")));
        db.proved(QStringLiteral(
            "CREATE TABLE t (id INTEGER, name TEXT);"
            "INSERT INTO t VALUES (1, 'Alice'), (2, NULL);"
            "CREATE TABLE ta (id INTEGER PRIMARY KEY, name TEXT);"
            "INSERT INTO ta VALUES (1, 'Alice'), (2, NULL);"
            "CREATE TABLE v (k INTEGER, n TEXT, r REAL, b BOOLEAN, d DATE, dt DATETIME, f NUMERIC(20,6),"
            "  c DECIMAL(10,2), i INTEGER, x BLOB);"
            "INSERT INTO v VALUES"
            " (1, '  Praha  ', 1.5, 1, '2024-03-05', '2024-03-05 14:05:09', 1.5, 2.75, NULL, x'00ff'),"
            " (2, 'a < b & c', -0.25, 0, NULL, NULL, NULL, NULL, 42, NULL),"
            " (3, 'a' || char(13, 10) || 'b', 1e20, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (4, 'řekl \"ano\"', 9e999, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (5, 'it''s', 3.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (6, '   ', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (7, 'a|b', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (8, '', 2.75, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (9, ' ', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (10, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'abc', NULL);"));
    }

    // Puts the default locale back to C after each test, so that a row run under cs_CZ or en_US
    // does not leak into the next one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The two-record example (1, Alice), (2, NULL) in each format, byte for byte.
    void prikladyZlate_data()
    {
        // Each example is checked under both locales against the same expected file. The example
        // holds only integers and text, so the regional settings must not change its bytes.
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QString>("zlaty");
        QTest::addColumn<QString>("mistni");
        for (const char* mistni : {"cs_CZ", "en_US"}) {
            // Names each row by format and locale, such as "XML cs_CZ".
            const auto radek = [&](const char* nazev) -> QTestData& { return QTest::addRow("%s %s", nazev, mistni); };
            radek("XML") << int(TypExportu::XML) << "t" << "tabulka_export.xml" << "export_priklad.xml" << mistni;
            radek("JSON") << int(TypExportu::JSON) << "t" << "tabulka_export.json" << "export_priklad.json" << mistni;
            // With the key, the JSON must match the file without the key, while the SQL is
            // compared with its own file, export_priklad_autoinc.sql.
            radek("JSON, key") << int(TypExportu::JSON) << "ta" << "tabulka_export.json" << "export_priklad.json"
                               << mistni;
            radek("SQL") << int(TypExportu::SQL) << "t" << "tabulka_export.sql" << "export_priklad.sql" << mistni;
            radek("SQL, key") << int(TypExportu::SQL) << "ta" << "tabulka_export.sql" << "export_priklad_autoinc.sql"
                              << mistni;
            radek("CSV") << int(TypExportu::CSV) << "t" << "tabulka_export.csv" << "export_priklad.csv" << mistni;
            radek("HTML") << int(TypExportu::HTML) << "t" << "tabulka_export.html" << "export_priklad.html" << mistni;
        }
    }
    void prikladyZlate()
    {
        QFETCH(int, typ);
        QFETCH(QString, tabulka);
        QFETCH(QString, soubor);
        QFETCH(QString, zlaty);
        QFETCH(QString, mistni);
        // The locale is set before the export, because the writers format numbers and dates by the
        // default locale.
        QLocale::setDefault(QLocale(mistni));
        const QByteArray ocekavane = precti(QStringLiteral(TABULOMAT_GOLDEN "/") + zlaty);
        QCOMPARE(exportujDotaz(TypExportu(typ), soubor, QStringLiteral("SELECT id, name FROM ") + tabulka),
                 ocekavane);
    }

    // The other cases of the formats: query, file name, regional settings and
    // the whole file (for HTML, the lines after the caption).
    void pripady_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QString>("dotaz");
        QTest::addColumn<QString>("mistni");
        QTest::addColumn<QByteArray>("ocekavane");
        const int xml = int(TypExportu::XML), json = int(TypExportu::JSON), sql = int(TypExportu::SQL),
                  csv = int(TypExportu::CSV), html = int(TypExportu::HTML);

        // Leading and trailing spaces are written as they are, including the all-blank value of
        // row 6.
        QTest::newRow("XML spaces kept") << xml << "a.xml" << "SELECT n FROM v WHERE k IN (1, 6) ORDER BY k" << "cs_CZ"
            << kXml + "\r\n  <zaznam>\r\n    <n>  Praha  </n>\r\n  </zaznam>"
                      "\r\n  <zaznam>\r\n    <n>   </n>\r\n  </zaznam>\r\n</data>";
        QTest::newRow("XML escaping") << xml << "a.xml" << "SELECT n FROM v WHERE k = 2" << "cs_CZ"
            << kXml + "\r\n  <zaznam>\r\n    <n>a &lt; b &amp; c</n>\r\n  </zaznam>\r\n</data>";
        // The CR becomes &#13; while the LF stays a raw line break.
        QTest::newRow("XML two lines") << xml << "a.xml" << "SELECT n FROM v WHERE k = 3" << "cs_CZ"
            << kXml + "\r\n  <zaznam>\r\n    <n>a&#13;\nb</n>\r\n  </zaznam>\r\n</data>";
        // The stored 1.5 and '2024-03-05' are written in the cs_CZ form, "1,5" and "05.03.2024".
        // The en_US row below gives "1.5" and "3/5/2024".
        QTest::newRow("XML regional cs") << xml << "a.xml" << "SELECT r, d FROM v WHERE k = 1" << "cs_CZ"
            << kXml + "\r\n  <zaznam>\r\n    <r>1,5</r>\r\n    <d>05.03.2024</d>\r\n  </zaznam>\r\n</data>";
        QTest::newRow("XML regional en") << xml << "a.xml" << "SELECT r, d FROM v WHERE k = 1" << "en_US"
            << kXml + "\r\n  <zaznam>\r\n    <r>1.5</r>\r\n    <d>3/5/2024</d>\r\n  </zaznam>\r\n</data>";
        QTest::newRow("XML one column, one record") << xml << "a.xml" << "SELECT i FROM v WHERE k = 2" << "cs_CZ"
            << kXml + "\r\n  <zaznam>\r\n    <i>42</i>\r\n  </zaznam>\r\n</data>";
        // Characters not allowed in element names become '_'. "count(*)" gives "count___", one '_'
        // each for "(", "*" and ")". A leading digit gets a '_' prefix, "_1x", and the space in
        // "moje pole" becomes '_'.
        QTest::newRow("XML names") << xml << "a.xml"
            << "SELECT k AS \"count(*)\", k AS \"1x\", k AS \"moje pole\" FROM v WHERE k = 2" << "cs_CZ"
            << kXml + "\r\n  <zaznam>\r\n    <count___>2</count___>\r\n    <_1x>2</_1x>\r\n"
                      "    <moje_pole>2</moje_pole>\r\n  </zaznam>\r\n</data>";
        // A blob is written as uppercase hex, "00FF". NULL and empty text both give a self-closing
        // empty element.
        QTest::newRow("XML blob, NULL, empty text") << xml << "a.xml" << "SELECT x, n FROM v WHERE k IN (1, 8) ORDER BY k"
            << "cs_CZ"
            << kXml + "\r\n  <zaznam>\r\n    <x>00FF</x>\r\n    <n>  Praha  </n>\r\n  </zaznam>"
                      "\r\n  <zaznam>\r\n    <x/>\r\n    <n/>\r\n  </zaznam>\r\n</data>";

        // A NULL number is JSON null, and a date is a quoted regional string.
        QTest::newRow("JSON NULL number, date") << json << "a.json" << "SELECT i, d FROM v WHERE k = 1" << "cs_CZ"
            << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"i\": null,\r\n    \"d\": \"05.03.2024\"\r\n  }\r\n]");
        // Numbers are written unquoted. 1e20 becomes "1E20" and 3.0 becomes "3".
        QTest::newRow("JSON numbers") << json << "a.json" << "SELECT r FROM v WHERE k IN (1, 2, 3, 5) ORDER BY k"
            << "cs_CZ"
            << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"r\": 1.5\r\n  },\r\n  {\r\n    \"r\": -0.25\r\n  },"
                          "\r\n  {\r\n    \"r\": 1E20\r\n  },\r\n  {\r\n    \"r\": 3\r\n  }\r\n]");
        // The infinity that 9e999 gives in SQLite has no JSON number form and is written as null.
        QTest::newRow("JSON infinity") << json << "a.json" << "SELECT r FROM v WHERE k = 4" << "en_US"
            << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"r\": null\r\n  }\r\n]");
        // CR LF becomes \r\n and quotes become \" inside strings.
        QTest::newRow("JSON escaping") << json << "a.json" << "SELECT n FROM v WHERE k IN (3, 4) ORDER BY k" << "cs_CZ"
            << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"n\": \"a\\r\\nb\"\r\n  },"
                          "\r\n  {\r\n    \"n\": \"řekl \\\"ano\\\"\"\r\n  }\r\n]");
        // A boolean becomes the string "True". The NUMERIC(20,6) value is a quoted regional
        // string, "1,5", not a number.
        QTest::newRow("JSON boolean, date, FMTBcd") << json << "a.json" << "SELECT b, d, f FROM v WHERE k = 1" << "cs_CZ"
            << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"b\": \"True\",\r\n    \"d\": \"05.03.2024\",\r\n"
                          "    \"f\": \"1,5\"\r\n  }\r\n]");
        // Key names are trimmed of surrounding spaces.
        QTest::newRow("JSON trimmed name") << json << "a.json" << "SELECT k AS \"  x  \" FROM v WHERE k = 2" << "cs_CZ"
            << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"x\": 2\r\n  }\r\n]");
        // The SQL alias "a""b\" is the name a"b\, and JSON writes it as a\"b\\.
        QTest::newRow("JSON escaped name") << json << "a.json" << "SELECT k AS \"a\"\"b\\\" FROM v WHERE k = 2" << "cs_CZ"
            << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"a\\\"b\\\\\": 2\r\n  }\r\n]");
        // A blob is a hex string and a NULL blob is null. The text 'abc' in the INTEGER column is
        // written as a string, so a non-numeric value never appears unquoted.
        QTest::newRow("JSON blob, text in a number column") << json << "a.json" << "SELECT x, i FROM v WHERE k IN (1, 10)"
            << "cs_CZ"
            << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"x\": \"00FF\",\r\n    \"i\": null\r\n  },"
                          "\r\n  {\r\n    \"x\": null,\r\n    \"i\": \"abc\"\r\n  }\r\n]");

        // NULL is a lowercase null, and 3.0 stays "3.0" here, unlike in JSON, where it becomes
        // "3".
        QTest::newRow("SQL numbers") << sql << "tabulka_export.sql" << "SELECT c, r FROM v WHERE k IN (1, 5) ORDER BY k"
            << "cs_CZ"
            << kSql + "INSERT INTO tabulka_export (\"c\", \"r\") VALUES \r\n(2.75, 1.5),\r\n(null, 3.0);\r\n" + kSqlKonec;
        // Unlike JSON, infinity is written as 9e999, a literal that SQLite reads back as infinity.
        QTest::newRow("SQL exponent, infinity") << sql << "tabulka_export.sql"
            << "SELECT r FROM v WHERE k IN (3, 4) ORDER BY k" << "en_US"
            << kSql + "INSERT INTO tabulka_export (\"r\") VALUES \r\n(1E20),\r\n(9e999);\r\n" + kSqlKonec;
        // The script restores the stored values, not their regional texts.
        QTest::newRow("SQL boolean and dates as stored") << sql << "tabulka_export.sql" << "SELECT b, d, dt FROM v WHERE k = 1"
            << "cs_CZ"
            << kSql + "INSERT INTO tabulka_export (\"b\", \"d\", \"dt\") VALUES \r\n"
                      "(1, '2024-03-05', '2024-03-05 14:05:09');\r\n" + kSqlKonec;
        // Text is quoted with apostrophes, and an inner apostrophe is doubled ('it''s). Markup
        // characters are left as they are.
        QTest::newRow("SQL apostrophes, NULL text") << sql << "tabulka_export.sql"
            << "SELECT n, d FROM v WHERE k IN (2, 5) ORDER BY k" << "cs_CZ"
            << kSql + "INSERT INTO tabulka_export (\"n\", \"d\") VALUES \r\n('a < b & c', null),\r\n('it''s', null);\r\n"
                   + kSqlKonec;
        // A blob becomes an X'00FF' literal, and text in a number column is quoted.
        QTest::newRow("SQL blob, text in a number column") << sql << "tabulka_export.sql"
            << "SELECT x, i FROM v WHERE k IN (1, 10) ORDER BY k" << "cs_CZ"
            << kSql + "INSERT INTO tabulka_export (\"x\", \"i\") VALUES \r\n(X'00FF', null),\r\n(null, 'abc');\r\n"
                   + kSqlKonec;
        // The table name comes from the file name without ".sql". "moje-data" is quoted in double
        // quotes, and the quote in the column name a"b is doubled.
        QTest::newRow("SQL quoted names") << sql << "moje-data.sql" << "SELECT i AS \"a\"\"b\" FROM v WHERE k = 2"
            << "cs_CZ" << kSql + "INSERT INTO \"moje-data\" (\"a\"\"b\") VALUES \r\n(42);\r\n" + kSqlKonec;
        // The comma and the space each become '_', which gives two underscores, while the
        // non-ASCII letters are kept and the name stays unquoted.
        QTest::newRow("SQL table name") << sql << "Objednávky, leden.sql" << "SELECT i FROM v WHERE k = 2" << "cs_CZ"
            << kSql + "INSERT INTO Objednávky__leden (\"i\") VALUES \r\n(42);\r\n" + kSqlKonec;

        // exportuj writes CSV with a header and '|'. NULL is an empty field and gets no quotes.
        QTest::newRow("CSV NULL first") << csv << "a.csv" << "SELECT i, k FROM v WHERE k IN (1, 2) ORDER BY k" << "cs_CZ"
            << QByteArray("i|k\r\n|1\r\n42|2\r\n");
        QTest::newRow("CSV one column") << csv << "a.csv" << "SELECT k FROM v WHERE k IN (1, 2) ORDER BY k" << "cs_CZ"
            << QByteArray("k\r\n1\r\n2\r\n");
        // Row 6 gives the three spaces unquoted, followed by two empty fields for its NULL number
        // and date.
        QTest::newRow("CSV regional cs") << csv << "a.csv" << "SELECT n, r, d FROM v WHERE k IN (1, 6) ORDER BY k"
            << "cs_CZ" << QByteArray("n|r|d\r\n  Praha  |1,5|05.03.2024\r\n   ||\r\n");
        QTest::newRow("CSV regional en") << csv << "a.csv" << "SELECT n, r, d FROM v WHERE k IN (1, 6) ORDER BY k"
            << "en_US" << QByteArray("n|r|d\r\n  Praha  |1.5|3/5/2024\r\n   ||\r\n");
        // A field is enclosed in quotes when it holds CR LF, a quote or the separator, and inner
        // quotes are doubled.
        QTest::newRow("CSV quoting") << csv << "a.csv" << "SELECT n FROM v WHERE k IN (3, 4, 7) ORDER BY k" << "cs_CZ"
            << QByteArray("n\r\n\"a\r\nb\"\r\n\"řekl \"\"ano\"\"\"\r\n\"a|b\"\r\n");
        QTest::newRow("CSV blob") << csv << "a.csv" << "SELECT x FROM v WHERE k = 1" << "cs_CZ"
            << QByteArray("x\r\n00FF\r\n");
        // Header names follow the same quoting rule.
        QTest::newRow("CSV quoted name") << csv << "a.csv" << "SELECT k AS \"a|b\" FROM v WHERE k = 2" << "cs_CZ"
            << QByteArray("\"a|b\"\r\n2\r\n");

        // Each HTML case expects only the part that starts at <thead>. pripady prepends the page
        // head for the name "a", taken from a.html.
        const QByteArray th = "<thead>\r\n  <tr>\r\n";
        // NULL and empty text both give &nbsp;, while a single space stays a space. The order is
        // row 2, the empty text of row 8, the space of row 9, and the NULL of row 10.
        QTest::newRow("HTML empty cells") << html << "a.html" << "SELECT n FROM v WHERE k IN (2, 8, 9, 10) ORDER BY k"
            << "cs_CZ"
            << th + "    <th>n</th>\r\n  </tr>\r\n</thead>\r\n  <tbody>\r\n"
                    "  <tr>\r\n    <td>a &lt; b &amp; c</td>\r\n  </tr>\r\n"
                    "  <tr>\r\n    <td>&nbsp;</td>\r\n  </tr>\r\n"
                    "  <tr>\r\n    <td> </td>\r\n  </tr>\r\n"
                    "  <tr>\r\n    <td>&nbsp;</td>\r\n  </tr>\r\n" + kHtmlKonec;
        QTest::newRow("HTML regional cs") << html << "a.html" << "SELECT r, d FROM v WHERE k = 1" << "cs_CZ"
            << th + "    <th>r</th>\r\n    <th>d</th>\r\n  </tr>\r\n</thead>\r\n  <tbody>\r\n"
                    "  <tr>\r\n    <td>1,5</td>\r\n    <td>05.03.2024</td>\r\n  </tr>\r\n" + kHtmlKonec;
        QTest::newRow("HTML regional en") << html << "a.html" << "SELECT r, d FROM v WHERE k = 1" << "en_US"
            << th + "    <th>r</th>\r\n    <th>d</th>\r\n  </tr>\r\n</thead>\r\n  <tbody>\r\n"
                    "  <tr>\r\n    <td>1.5</td>\r\n    <td>3/5/2024</td>\r\n  </tr>\r\n" + kHtmlKonec;
        // The header name is escaped, and the CR LF in a cell is written raw.
        QTest::newRow("HTML line breaks") << html << "a.html" << "SELECT n AS \"<n>\" FROM v WHERE k = 3" << "cs_CZ"
            << th + "    <th>&lt;n&gt;</th>\r\n  </tr>\r\n</thead>\r\n  <tbody>\r\n"
                    "  <tr>\r\n    <td>a\r\nb</td>\r\n  </tr>\r\n" + kHtmlKonec;
    }
    void pripady()
    {
        QFETCH(int, typ);
        QFETCH(QString, soubor);
        QFETCH(QString, dotaz);
        QFETCH(QString, mistni);
        QFETCH(QByteArray, ocekavane);
        QLocale::setDefault(QLocale(mistni));
        // Only HTML expectations are partial. The other formats carry the whole file.
        if (TypExportu(typ) == TypExportu::HTML)
            ocekavane = hlavaHtml("a") + ocekavane;
        QCOMPARE(exportujDotaz(TypExportu(typ), soubor, dotaz), ocekavane);
    }

    // The page name is the file name without its extension, HTML-escaped in both the title and the
    // caption.
    void jmenoStranky_data()
    {
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QByteArray>("jmeno");
        QTest::newRow("spaces and digits") << "Přehled 2024.html" << QByteArray("Přehled 2024");
        QTest::newRow("inner dot") << "data.2024.html" << QByteArray("data.2024");
        QTest::newRow("escaped") << "R&D <2024>.html" << QByteArray("R&amp;D &lt;2024&gt;");
    }
    void jmenoStranky()
    {
        QFETCH(QString, soubor);
        QFETCH(QByteArray, jmeno);
        QCOMPARE(exportujDotaz(TypExportu::HTML, soubor, QStringLiteral("SELECT id FROM t WHERE id = 1")),
                 hlavaHtml(jmeno) + "<thead>\r\n  <tr>\r\n    <th>id</th>\r\n  </tr>\r\n</thead>\r\n  <tbody>\r\n"
                                    "  <tr>\r\n    <td>1</td>\r\n  </tr>\r\n" + kHtmlKonec);
    }

    // With false, CSV omits the header line. The separator argument replaces '|', here with ';'.
    // HTML without a header still writes <thead> with an empty <tr>.
    void bezHlavicky()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT id, name FROM t"), s);
        QVERIFY(Export_CSV(s, false, '|', cesta(QStringLiteral("bez.csv"))));
        QCOMPARE(precti(cesta(QStringLiteral("bez.csv"))), QByteArray("1|Alice\r\n2|\r\n"));
        QVERIFY(Export_CSV(s, true, ';', cesta(QStringLiteral("strednik.csv"))));
        QCOMPARE(precti(cesta(QStringLiteral("strednik.csv"))), QByteArray("id;name\r\n1;Alice\r\n2;\r\n"));
        QVERIFY(Export_HTML(s, false, cesta(QStringLiteral("bez.html"))));
        QCOMPARE(precti(cesta(QStringLiteral("bez.html"))),
                 hlavaHtml("bez") + "<thead>\r\n  <tr>\r\n  </tr>\r\n</thead>\r\n  <tbody>\r\n"
                                    "  <tr>\r\n    <td>1</td>\r\n    <td>Alice</td>\r\n  </tr>\r\n"
                                    "  <tr>\r\n    <td>2</td>\r\n    <td>&nbsp;</td>\r\n  </tr>\r\n" + kHtmlKonec);
    }

    // Up to 1,000 rows one INSERT statement; more rows in statements of at
    // most 1,000 rows, each with the same head line, in one transaction.
    void davkySql_data()
    {
        // The counts sit on both sides of the 1,000-row limit per statement.
        QTest::addColumn<int>("radku");
        QTest::newRow("1") << 1;
        QTest::newRow("999") << 999;
        QTest::newRow("1000") << 1000;
        QTest::newRow("1001") << 1001;
        QTest::newRow("2500") << 2500;
    }
    void davkySql()
    {
        QFETCH(int, radku);
        const QByteArray hlava = "INSERT INTO davky (\"x\") VALUES \r\n";
        QByteArray ocekavane = kSql;
        // A head line opens rows 1, 1001, 2001 and so on. A row ends the statement with ");" when
        // it is the 1000th of its statement or the last row, and with ")," otherwise. Example:
        // 2500 rows give statements of 1000, 1000 and 500 rows.
        for (int i = 1; i <= radku; ++i) {
            if (i % 1000 == 1)
                ocekavane += hlava;
            ocekavane += '(' + QByteArray::number(i) + (i == radku || i % 1000 == 0 ? ");\r\n" : "),\r\n");
        }
        ocekavane += kSqlKonec;
        const QByteArray skript = exportujDotaz(
            TypExportu::SQL, QStringLiteral("davky.sql"),
            QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x FROM c")
                .arg(radku));
        QCOMPARE(skript, ocekavane);

        // Running the script in a fresh database checks that it is valid SQL and that it restores
        // each row exactly once. For example, 2500 rows must give count 2500, sum 2500·2501/2 =
        // 3126250 and 2500 distinct values.
        Spojeni cil;
        cil.otevri(cesta(QStringLiteral("davky_%1.sqlite").arg(radku)));
        cil.proved(QStringLiteral("CREATE TABLE davky (x INTEGER)"));
        cil.proved(QString::fromUtf8(skript));
        Prikaz p = cil.priprav(QStringLiteral("SELECT count(*), sum(x), count(DISTINCT x) FROM davky"));
        QVERIFY(p.krok());
        QCOMPARE(p.cislo(0), qint64(radku));
        QCOMPARE(p.cislo(1), qint64(radku) * (radku + 1) / 2);
        QCOMPARE(p.cislo(2), qint64(radku));
    }
};

// Gives the test a main function without a GUI application. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestExportZlate)
#include "test_export_zlate.moc"
