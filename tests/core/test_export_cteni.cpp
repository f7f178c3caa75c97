// Every format read back by a reader that is not the program's own: the XML
// by QXmlStreamReader, the JSON by QJsonDocument, the delimited text by
// Python's csv module, the HTML by Python's html.parser, the SQL script run by
// SQLite. The values are chosen for the characters that each format treats
// specially.
#include "app/program.h"
#include "data/hodnota.h"
#include "data/sada_vysledku.h"
#include "export/export.h"
#include "sql/spoustec.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cstring>

namespace {

// Reads the whole file into memory; a file that cannot be opened gives an empty array, so the
// checks after it fail on the content instead of stopping here.
QByteArray precti(const QString& soubor)
{
    QFile f(soubor);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints the rows of a "|"-delimited file as JSON.
const char* const kCtiCsv =
    "import csv, json, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    print(json.dumps(list(csv.reader(f, delimiter='|', strict=True))))\n";

// Prints the page title and the text of every table cell, row by row, as JSON.
const char* const kCtiHtml =
    "import json, sys\n"
    "from html.parser import HTMLParser\n"
    "class Cteni(HTMLParser):\n"
    "    def __init__(self):\n"
    "        super().__init__(convert_charrefs=True)\n"
    "        self.titulek = None\n"
    "        self.radky = []\n"
    "        self.bunka = None\n"
    "    def handle_starttag(self, tag, attrs):\n"
    "        if tag == 'title':\n"
    "            self.titulek = ''\n"
    "        elif tag == 'tr':\n"
    "            self.radky.append([])\n"
    "        elif tag in ('td', 'th'):\n"
    "            self.bunka = ''\n"
    "    def handle_endtag(self, tag):\n"
    "        if tag in ('td', 'th'):\n"
    "            self.radky[-1].append(self.bunka)\n"
    "            self.bunka = None\n"
    "    def handle_data(self, data):\n"
    "        if self.bunka is not None:\n"
    "            self.bunka += data\n"
    "        elif self.titulek == '':\n"
    "            self.titulek = data\n"
    "c = Cteni()\n"
    "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
    "    c.feed(f.read())\n"
    "c.close()\n"
    "print(json.dumps({'titulek': c.titulek, 'radky': c.radky}))\n";

// The value text as XML can hold it: characters that XML 1.0 does not allow
// become U+FFFD.
QString proXml(const QString& text)
{
    QString vysledek;
    // Works on code points rather than UTF-16 units, so an emoji's surrogate pair counts as one
    // character above 0x10000 and is kept. The row char(1) || char(31) || char(127) comes out as
    // two U+FFFD followed by U+007F, because 127 lies in 0x20..0xD7FF.
    for (const char32_t z : text.toUcs4()) {
        const bool povoleny = z == 0x9 || z == 0xA || z == 0xD || (z >= 0x20 && z <= 0xD7FF)
            || (z >= 0xE000 && z <= 0xFFFD) || (z >= 0x10000 && z <= 0x10FFFF);
        vysledek += povoleny ? QString::fromUcs4(&z, 1) : QStringLiteral("\uFFFD");
    }
    return vysledek;
}

} // namespace

// Each slot exports the shared 22-row result s to one format and checks what an outside reader
// gets back against the grid texts or the stored values; s and db are filled in initTestCase,
// which every other slot relies on.
class TestExportCteni : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    // The source database; it stays open, sqlVelky adds a table to it, and its file is attached
    // later as zdroj.
    Spojeni db;
    // The result of SELECT * FROM z ORDER BY id, which the slots only read.
    SadaVysledku s;
    QString m_python;

    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

    // Runs a reader script through python3 -c with the file as sys.argv[1] and parses what it
    // prints. A timeout after 60 s, a crash or a non-zero exit (such as a parse error raised by
    // csv with strict=True) gives a null document, and the caller's size checks then fail. The
    // script's stderr is logged so that the parser's message is visible.
    QJsonDocument python(const char* skript, const QString& soubor)
    {
        QProcess p;
        p.start(m_python, {QStringLiteral("-c"), QString::fromUtf8(skript), soubor});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s", p.readAllStandardError().constData());
            return {};
        }
        return QJsonDocument::fromJson(p.readAllStandardOutput());
    }

    // A new database with one empty table, into which the exported script
    // at soubor has been run.
    Spojeni obnov(const QString& databaze, const QString& tabulka, const QString& soubor)
    {
        Spojeni cil;
        // The empty table is created before the script runs, so the script's statements find it in
        // this new file.
        cil.otevri(cesta(databaze));
        cil.proved(tabulka);
        cil.proved(QString::fromUtf8(precti(soubor)));
        return cil;
    }

    // The value texts of a result as the grid shows them (Czech settings).
    QString text(qint64 r, int c) const { return textHodnoty(s, r, c); }

private slots:
    void initTestCase()
    {
        // The grid's value texts that the exports are compared with depend on the default locale;
        // cleanupTestCase sets it back to C.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!m_python.isEmpty(), "python3 (scripts/install-deps.sh) is needed");
        // The SQLite library must be set before the first connection below is opened.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(cesta(QStringLiteral("zdroj.sqlite")));
        // The values include leading and trailing blanks, quotes, '|', CR, LF, TAB, control
        // characters, the 64-bit integer limits, -0.25 and 0.1 + 0.2 for exact doubles, and 9e999
        // and -9e999, which SQLite stores as infinities. The column names "divné jméno" and
        // "count(*)" are not valid XML names.
        db.proved(QString::fromUtf8(
            "CREATE TABLE z (id INTEGER PRIMARY KEY, txt TEXT, cislo INTEGER, realne REAL, data BLOB, "
            "\"divné jméno\" TEXT, \"count(*)\" TEXT); "
            "INSERT INTO z (txt, cislo, realne, data, \"divné jméno\", \"count(*)\") VALUES "
            "('Alice', 0, 1.5, x'', 'a', 'b'), "
            "(NULL, -1, -0.25, x'00ff10', NULL, ''), "
            "('', 9223372036854775807, 0.1 + 0.2, NULL, '  ', 'x'), "
            "('  Praha  ', -9223372036854775808, 1e308, x'deadbeef', 'ř', NULL), "
            "('   ', NULL, 5e-324, zeroblob(3), '\"', ''''), "
            "('a < b & c > d', 'abc', 2.2250738585072014e-308, NULL, '<&>', '|'), "
            "('řekl \"ano\"', 42, 1e20, NULL, NULL, NULL), "
            "('it''s', 7, 123456.789, NULL, NULL, NULL), "
            "('C:\\cesta\\x', 8, -2.5e-300, NULL, NULL, NULL), "
            "('a|b', 9, NULL, NULL, NULL, NULL), "
            "('line1' || char(10) || 'line2', 10, 3.0, NULL, NULL, NULL), "
            "('cr' || char(13) || 'lf' || char(13, 10) || 'end', 11, 9e999, NULL, NULL, NULL), "
            "(char(9) || 'tab', 12, -9e999, NULL, NULL, NULL), "
            "(char(1) || char(31) || char(127), 13, 1e-7, NULL, NULL, NULL), "
            "('Žluťoučký kůň úpěl ďábelské ódy', 14, 6.02214076e23, NULL, NULL, NULL), "
            "('😀 €', 15, -1.7976931348623157e308, NULL, NULL, NULL), "
            "(']]>', 16, 0.0, NULL, NULL, NULL), "
            "('&amp; &nbsp;', 17, 1.0000000000000002, NULL, NULL, NULL), "
            "('x''); DROP TABLE z; --', 18, 100000.0, NULL, NULL, NULL), "
            "('-- /* */ ;', 19, 4.9e-324, NULL, NULL, NULL), "
            "(CAST(x'61ff62' AS TEXT), 20, NULL, NULL, NULL, NULL), "
            "(CAST(x'6100620027' AS TEXT), 21, NULL, NULL, NULL, NULL); "));
        spustSQL(db, QStringLiteral("SELECT * FROM z ORDER BY id"), s);
        // 22 inserted rows; ids run 1 to 22 in insert order.
        QCOMPARE(s.pocetZaznamu(), qint64(22));
    }

    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void xml()
    {
        const QString soubor = cesta(QStringLiteral("z.xml"));
        QVERIFY(Export_XML(s, soubor));
        QByteArray obsah = precti(soubor);
        // The export must start with this three-byte prefix; the JSON test skips the same three
        // bytes before parsing.
        QVERIFY(obsah.startsWith("\xEF\xBB\xBF"));
        QXmlStreamReader r(obsah);
        // The expected element names are the column names with each character that an XML name
        // cannot hold replaced by '_': "count(*)" becomes "count___" (three characters, three
        // underscores), and the space in "divné jméno" becomes '_'.
        const QStringList prvky{QStringLiteral("id"), QStringLiteral("txt"), QStringLiteral("cislo"),
                                QStringLiteral("realne"), QStringLiteral("data"), QStringLiteral("divné_jméno"),
                                QStringLiteral("count___")};
        QVERIFY(r.readNextStartElement());
        QCOMPARE(r.name().toString(), QStringLiteral("data"));
        qint64 radek = 0;
        // readNextStartElement returns false at the matching end tag, so the outer loop ends at
        // </data> and the inner one at each </zaznam>.
        while (r.readNextStartElement()) {
            QCOMPARE(r.name().toString(), QStringLiteral("zaznam"));
            int sloupec = 0;
            while (r.readNextStartElement()) {
                // Guards the indexing into prvky and into s before they are used, so a record with
                // extra elements fails instead of reading out of range.
                QVERIFY(radek < s.pocetZaznamu() && sloupec < prvky.size());
                QCOMPARE(r.name().toString(), prvky[sloupec]);
                // readElementText returns the unescaped text, so '<', '&' and "]]>" must come back
                // exactly, and the rows with control characters must match proXml's replacement.
                QCOMPARE(r.readElementText(), proXml(text(radek, sloupec)));
                ++sloupec;
            }
            QCOMPARE(sloupec, prvky.size());
            ++radek;
        }
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(radek, s.pocetZaznamu());
        // After the root has closed, one more read must reach the end of the document without an
        // error; anything written after the root would fail here.
        r.readNext();
        QVERIFY(r.atEnd() && !r.hasError());
    }

    void json()
    {
        const QString soubor = cesta(QStringLiteral("z.json"));
        QVERIFY(Export_JSON(s, soubor));
        QByteArray obsah = precti(soubor);
        QVERIFY(obsah.startsWith("\xEF\xBB\xBF"));
        QJsonParseError chyba;
        const QJsonDocument dok = QJsonDocument::fromJson(obsah.mid(3), &chyba);
        QVERIFY2(chyba.error == QJsonParseError::NoError, qPrintable(chyba.errorString()));
        const QJsonArray radky = dok.array();
        QCOMPARE(radky.size(), s.pocetZaznamu());
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r) {
            const QJsonObject o = radky[r].toObject();
            // The key count equals the field count, so the export may add no keys beyond the
            // columns.
            QCOMPARE(o.keys().size(), s.pocetPoli());
            for (int c = 0; c < s.pocetPoli(); ++c) {
                const QJsonValue v = o.value(s.pole(c).jmeno);
                const QByteArray kde = QStringLiteral("row %1, %2").arg(r).arg(s.pole(c).jmeno).toUtf8();
                switch (s.typHodnoty(r, c)) {
                case SQLITE_NULL:
                    QVERIFY2(v.isNull(), kde);
                    break;
                case SQLITE_INTEGER:
                    QVERIFY2(v.isDouble(), kde);
                    // Compared exactly with the stored integer, including the row that holds both
                    // 64-bit limits.
                    QCOMPARE(v.toInteger(), s.cislo(r, c));
                    break;
                case SQLITE_FLOAT: {
                    const double d = s.realne(r, c);
                    // JSON has no number for infinity, so the 9e999 and -9e999 rows must come out
                    // as null.
                    if (std::isinf(d)) {
                        QVERIFY2(v.isNull(), kde);
                    } else {
                        QVERIFY2(v.isDouble(), kde);
                        const double zpet = v.toDouble();
                        // Compares bit patterns, so any last-digit rounding fails: 0.1 + 0.2 must
                        // come back as 0.30000000000000004, not 0.3, and the row's 5e-324 must
                        // stay that denormal.
                        QVERIFY2(std::memcmp(&zpet, &d, sizeof d) == 0, kde);
                    }
                    break;
                }
                default:
                    // Text and blob values are expected as JSON strings equal to the grid's text.
                    QVERIFY2(v.isString(), kde);
                    QCOMPARE(v.toString(), text(r, c));
                    break;
                }
            }
        }
    }

    void csv()
    {
        // Without the two texts that are not UTF-8 text (a reader of the file
        // would have to decode them).
        SadaVysledku bezBajtu;
        // id <= 19 keeps the first 19 rows and leaves out the two CAST(x'…' AS TEXT) rows (ids 20
        // and 21).
        spustSQL(db, QStringLiteral("SELECT * FROM z WHERE id <= 19 ORDER BY id"), bezBajtu);
        const QString soubor = cesta(QStringLiteral("z.csv"));
        QVERIFY(Export_CSV(bezBajtu, true, '|', soubor));
        // The reader splits on the same '|' passed to the export, so a value such as 'a|b' must be
        // quoted to stay one field.
        const QJsonArray radky = python(kCtiCsv, soubor).array();
        // One extra row for the header, whose cells must equal the column names.
        QCOMPARE(radky.size(), bezBajtu.pocetZaznamu() + 1);
        for (int c = 0; c < bezBajtu.pocetPoli(); ++c)
            QCOMPARE(radky[0].toArray()[c].toString(), bezBajtu.pole(c).jmeno);
        for (qint64 r = 0; r < bezBajtu.pocetZaznamu(); ++r) {
            const QJsonArray radek = radky[r + 1].toArray();
            QCOMPARE(radek.size(), bezBajtu.pocetPoli());
            for (int c = 0; c < bezBajtu.pocetPoli(); ++c)
                QCOMPARE(radek[c].toString(), textHodnoty(bezBajtu, r, c));
        }
    }

    void html()
    {
        const QString soubor = cesta(QStringLiteral("Přehled <z> & spol.html"));
        QVERIFY(Export_HTML(s, true, soubor));
        const QJsonObject stranka = python(kCtiHtml, soubor).object();
        QCOMPARE(stranka.value(QStringLiteral("titulek")).toString(), QStringLiteral("Přehled <z> & spol"));
        const QJsonArray radky = stranka.value(QStringLiteral("radky")).toArray();
        QCOMPARE(radky.size(), s.pocetZaznamu() + 1);
        for (int c = 0; c < s.pocetPoli(); ++c)
            QCOMPARE(radky[0].toArray()[c].toString(), s.pole(c).jmeno);
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r) {
            const QJsonArray radek = radky[r + 1].toArray();
            QCOMPARE(radek.size(), s.pocetPoli());
            for (int c = 0; c < s.pocetPoli(); ++c) {
                const QString t = text(r, c);
                // An empty value text is expected to read back as one U+00A0 rather than as an
                // empty cell.
                QCOMPARE(radek[c].toString(), t.isEmpty() ? QStringLiteral("\u00A0") : t);
            }
        }
    }

    // The script, run by SQLite into a table of the same columns, gives back
    // every value with its storage class, bit for bit; the keys (INTEGER
    // PRIMARY KEY, written as null) come out the same because SQLite numbers
    // the rows in order.
    void sql()
    {
        const QString soubor = cesta(QStringLiteral("obnova.sql"));
        QVERIFY(Export_SQL(s, soubor));
        const QByteArray skript = precti(soubor);
        // Decoding the script as UTF-8 and encoding it again must give the same bytes, so the
        // script holds no invalid UTF-8 even for the two rows with non-UTF-8 text.
        QVERIFY(QString::fromUtf8(skript).toUtf8() == skript);
        Spojeni cil = obnov(QStringLiteral("cil.sqlite"),
                            QStringLiteral("CREATE TABLE obnova (id INTEGER PRIMARY KEY, txt TEXT, cislo INTEGER, "
                                           "realne REAL, data BLOB, \"divné jméno\" TEXT, \"count(*)\" TEXT)"),
                            soubor);
        // Running the script must leave no transaction open on the connection.
        QVERIFY(!cil.transakceAktivni());
        SadaVysledku zpet;
        spustSQL(cil, QStringLiteral("SELECT * FROM obnova ORDER BY id"), zpet);
        QCOMPARE(zpet.pocetZaznamu(), s.pocetZaznamu());
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r) {
            for (int c = 0; c < s.pocetPoli(); ++c) {
                const QByteArray kde = QStringLiteral("row %1, %2").arg(r).arg(s.pole(c).jmeno).toUtf8();
                // The storage class must match first, so a text may not come back as a blob, an
                // integer as a real, and so on.
                QVERIFY2(zpet.typHodnoty(r, c) == s.typHodnoty(r, c), kde);
                switch (s.typHodnoty(r, c)) {
                case SQLITE_INTEGER:
                    QCOMPARE(zpet.cislo(r, c), s.cislo(r, c));
                    break;
                case SQLITE_FLOAT: {
                    const double a = s.realne(r, c), b = zpet.realne(r, c);
                    QVERIFY2(std::memcmp(&a, &b, sizeof a) == 0, kde);
                    break;
                }
                case SQLITE_TEXT:
                case SQLITE_BLOB:
                    // Compares raw bytes, which covers the texts that are not valid UTF-8, the
                    // empty blob x'' and zeroblob(3).
                    QCOMPARE(zpet.bajty(r, c).toByteArray(), s.bajty(r, c).toByteArray());
                    break;
                default:
                    break;
                }
            }
        }
    }

    // Dates, times and Booleans come back as they were stored, whatever
    // their regional texts look like.
    void sqlDatumyALogicke()
    {
        Spojeni zdroj;
        zdroj.otevri(cesta(QStringLiteral("datumy.sqlite")));
        // The values are not all valid dates, times or Booleans ('2024-02-30', 'poledne', numbers
        // in date columns, 'ano' and 2.5 in the BOOLEAN column), so any reformatting of these
        // values through their regional texts would change them.
        zdroj.proved(QStringLiteral(
            "CREATE TABLE d (den DATE, cas TIME, okamzik DATETIME, pravda BOOLEAN);"
            "INSERT INTO d VALUES ('2024-03-05', '14:05:09', '2024-03-05 14:05:09.250', 1),"
            " ('2024-02-30', 'poledne', '2024-03-05T10:00:00Z', 0),"
            " (2460000, 0.5, 1709647509, 'ano'), (NULL, NULL, NULL, 2.5);"));
        SadaVysledku datumy;
        spustSQL(zdroj, QStringLiteral("SELECT * FROM d"), datumy);
        const QString soubor = cesta(QStringLiteral("datumy.sql"));
        QVERIFY(Export_SQL(datumy, soubor));
        Spojeni cil = obnov(QStringLiteral("datumy_cil.sqlite"),
                            QStringLiteral("CREATE TABLE datumy (den DATE, cas TIME, okamzik DATETIME, pravda BOOLEAN)"),
                            soubor);
        SadaVysledku zpet;
        spustSQL(cil, QStringLiteral("SELECT * FROM datumy"), zpet);
        QCOMPARE(zpet.pocetZaznamu(), datumy.pocetZaznamu());
        for (qint64 r = 0; r < datumy.pocetZaznamu(); ++r) {
            for (int c = 0; c < datumy.pocetPoli(); ++c) {
                QCOMPARE(zpet.typHodnoty(r, c), datumy.typHodnoty(r, c));
                // Both the storage class and the raw stored text must be equal, not just the
                // displayed text.
                QCOMPARE(zpet.surovyText(r, c), datumy.surovyText(r, c));
            }
        }
    }

    // More than a thousand rows: several statements, one transaction, the
    // same rows back.
    void sqlVelky()
    {
        // Creates 2345 rows, each text being 'ř' and a single quote followed by ten random hex
        // digits, and each real being x / 7.0, a value that needs all of its digits.
        db.proved(QStringLiteral(
            "CREATE TABLE velka (id INTEGER PRIMARY KEY, t TEXT, r REAL);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2345)"
            "INSERT INTO velka SELECT x, 'ř''' || hex(randomblob(5)), x / 7.0 FROM c;"));
        SadaVysledku velka;
        spustSQL(db, QStringLiteral("SELECT * FROM velka"), velka);
        const QString soubor = cesta(QStringLiteral("velka.sql"));
        QVERIFY(Export_SQL(velka, soubor));
        Spojeni cil = obnov(QStringLiteral("velka.sqlite"),
                            QStringLiteral("CREATE TABLE velka (id INTEGER PRIMARY KEY, t TEXT, r REAL);"), soubor);
        // Attaching the source file lets one query compare both tables. 2345 rows, none of which
        // is missing from the source, means the same rows because the ids are unique.
        cil.proved(QStringLiteral("ATTACH '%1' AS zdroj").arg(cesta(QStringLiteral("zdroj.sqlite"))));
        Prikaz p = cil.priprav(QStringLiteral(
            "SELECT (SELECT count(*) FROM velka), (SELECT count(*) FROM (SELECT * FROM velka EXCEPT SELECT * FROM zdroj.velka))"));
        QVERIFY(p.krok());
        QCOMPARE(p.cislo(0), qint64(2345));
        QCOMPARE(p.cislo(1), qint64(0));
    }
};

// A core application without a GUI is enough; QProcess and QTemporaryDir need no window system.
QTEST_GUILESS_MAIN(TestExportCteni)
#include "test_export_cteni.moc"
