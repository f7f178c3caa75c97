// Every format read back by a reader that is not the program's own: the XML
// by QXmlStreamReader, the JSON by QJsonDocument, the delimited text by
// Python's csv module, the HTML by Python's html.parser, the SQL script run by
// SQLite. The values are chosen for the characters that each format treats
// specially.
#include "app/program.h"
#include "data/hodnota.h"
#include "data/sada_vysledku.h"
#include "export/export.h"
#include "sql/identifikatory.h"
#include "sql/spoustec.h"
#include "soubory.h"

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
    // The loop runs over code points from toUcs4, so a surrogate pair above U+FFFF counts as one
    // character and is kept. A lone surrogate falls outside every allowed range and becomes
    // U+FFFD, and so do control characters such as char(1); tab, LF and CR stay.
    QString vysledek;
    for (const char32_t z : text.toUcs4()) {
        // These ranges are the Char production of XML 1.0. U+FFFE and U+FFFF are left out, and so
        // are the surrogates.
        const bool povoleny = z == 0x9 || z == 0xA || z == 0xD || (z >= 0x20 && z <= 0xD7FF)
            || (z >= 0xE000 && z <= 0xFFFD) || (z >= 0x10000 && z <= 0x10FFFF);
        vysledek += povoleny ? QString::fromUcs4(&z, 1) : QStringLiteral("\uFFFD");
    }
    return vysledek;
}

} // namespace

// The test case fills the 22-row table z once and exports the shared result to each format. Each
// exported file is then read by a reader outside the program, and the values are compared with
// textHodnoty's value texts under the Czech default locale or with the stored values.
class TestExportCteni : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    Spojeni db;
    SadaVysledku s;
    QString m_python;

    // Every file goes in the temporary directory, which is removed with the test object.
    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

    // Runs python3 -c with the script and passes the file as sys.argv[1]. If the script runs past
    // 60 seconds, crashes or exits non-zero, stderr is logged and an empty document comes back.
    // Its array() and object() are then empty, so the caller's size check fails and nothing is
    // indexed out of range.
    QJsonDocument python(const char* skript, const QString& soubor)
    {
        QProcess p;
        p.start(m_python, {QStringLiteral("-c"), QString::fromUtf8(skript), soubor});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s", p.readAllStandardError().constData());
            return {};
        }
        // Each script prints a single json.dumps result, so stdout parses as one document.
        return QJsonDocument::fromJson(p.readAllStandardOutput());
    }

    // A new database with one empty table, into which the exported script
    // at soubor has been run.
    Spojeni obnov(const QString& databaze, const QString& tabulka, const QString& soubor)
    {
        // The table has to exist before the script runs, because the script only fills it. Every
        // caller names the table after the script file's base name: obnova.sql into obnova,
        // datumy.sql into datumy.
        Spojeni cil;
        cil.otevri(cesta(databaze));
        cil.proved(tabulka);
        // The script is read as bytes and decoded as UTF-8 before it is run.
        cil.proved(QString::fromUtf8(precti(soubor)));
        return cil;
    }

    // Attaches the database file as the given name to the connection.
    void pripoj(Spojeni& spojeni, const QString& soubor, const QString& jmeno)
    {
        // The file path is bound as parameter ?1, so quotes in a path need no escaping. The schema
        // name cannot be a parameter, so it is quoted with uvozIdentifikator and placed in the
        // text.
        Prikaz p = spojeni.priprav(QStringLiteral("ATTACH ?1 AS %1").arg(uvozIdentifikator(jmeno)));
        p.navazText(1, soubor);
        // A single step runs the ATTACH.
        p.krok();
    }

    // Every value of two results the same, storage class and bytes.
    static bool stejneHodnoty(const SadaVysledku& a, const SadaVysledku& b, QString& rozdil)
    {
        // The sizes are compared first, so the cell loop below never reads past the shorter
        // result.
        if (a.pocetZaznamu() != b.pocetZaznamu() || a.pocetPoli() != b.pocetPoli()) {
            rozdil = QStringLiteral("%1 x %2 against %3 x %4")
                         .arg(a.pocetZaznamu()).arg(a.pocetPoli()).arg(b.pocetZaznamu()).arg(b.pocetPoli());
            return false;
        }
        for (qint64 r = 0; r < a.pocetZaznamu(); ++r) {
            for (int c = 0; c < a.pocetPoli(); ++c) {
                // The storage class is compared first. Integers are then compared by value,
                // doubles bit for bit (so 0.0 and -0.0 differ), and text and BLOBs by their bytes.
                bool stejne = a.typHodnoty(r, c) == b.typHodnoty(r, c);
                if (stejne && a.typHodnoty(r, c) == SQLITE_INTEGER) {
                    stejne = a.cislo(r, c) == b.cislo(r, c);
                } else if (stejne && a.typHodnoty(r, c) == SQLITE_FLOAT) {
                    const double x = a.realne(r, c), y = b.realne(r, c);
                    stejne = std::memcmp(&x, &y, sizeof x) == 0;
                } else if (stejne) {
                    stejne = a.bajty(r, c) == b.bajty(r, c);
                }
                if (!stejne) {
                    // Percent-encoding keeps NUL, control characters and non-UTF-8 bytes readable
                    // in the failure message.
                    rozdil = QStringLiteral("row %1, column %2: %3 against %4")
                                 .arg(r)
                                 .arg(c)
                                 .arg(QString::fromLatin1(a.bajty(r, c).toByteArray().toPercentEncoding()),
                                      QString::fromLatin1(b.bajty(r, c).toByteArray().toPercentEncoding()));
                    return false;
                }
            }
        }
        return true;
    }

    // The value texts of a result as the grid shows them (Czech settings).
    QString text(qint64 r, int c) const { return textHodnoty(s, r, c); }

private slots:
    void initTestCase()
    {
        // The Czech default is set before anything runs, so every value text the expectations use
        // comes out under Czech settings.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        // python3 is looked up in PATH. A failed check in initTestCase skips the whole class.
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!m_python.isEmpty(), "python3 (scripts/install-deps.sh) is needed");
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(cesta(QStringLiteral("zdroj.sqlite")));
        // Each value stresses some format. There are NULLs, empty and space-only texts, and both
        // 64-bit integer limits. There are doubles such as 0.1 + 0.2, the subnormals 5e-324 and
        // 4.9e-324, and 9e999 and -9e999, which SQLite reads as infinities. There are <, &,
        // quotes, '|', control characters, an emoji above U+FFFF, ']]>', entity-like text,
        // SQL-like text and 'abc' in an INTEGER column. The last two rows hold text that is not
        // valid UTF-8 and text with a NUL.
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
        QCOMPARE(s.pocetZaznamu(), qint64(22));
    }

    // Restores the C locale so the Czech default set in initTestCase does not outlast the class.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void xml()
    {
        const QString soubor = cesta(QStringLiteral("z.xml"));
        QVERIFY(Export_XML(s, soubor));
        QByteArray obsah = precti(soubor);
        // The file must begin with the three-byte UTF-8 byte order mark.
        QVERIFY(obsah.startsWith("\xEF\xBB\xBF"));
        QXmlStreamReader r(obsah);
        // Column names become element names: the space in "divné jméno" becomes '_', each of '(',
        // '*' and ')' in "count(*)" becomes '_', and Czech letters stay.
        const QStringList prvky{QStringLiteral("id"), QStringLiteral("txt"), QStringLiteral("cislo"),
                                QStringLiteral("realne"), QStringLiteral("data"), QStringLiteral("divné_jméno"),
                                QStringLiteral("count___")};
        // The root element is data, each record is a zaznam element, and each record has one child
        // per column in column order.
        QVERIFY(r.readNextStartElement());
        QCOMPARE(r.name().toString(), QStringLiteral("data"));
        qint64 radek = 0;
        while (r.readNextStartElement()) {
            QCOMPARE(r.name().toString(), QStringLiteral("zaznam"));
            int sloupec = 0;
            while (r.readNextStartElement()) {
                // This guard stops the loop from indexing prvky past its end when the file has
                // more elements than expected.
                QVERIFY(radek < s.pocetZaznamu() && sloupec < prvky.size());
                QCOMPARE(r.name().toString(), prvky[sloupec]);
                // readElementText resolves entities and CDATA, so ']]>' and '<&>' must come back
                // as plain text equal to the value text, with characters that XML forbids
                // replaced.
                QCOMPARE(r.readElementText(), proXml(text(radek, sloupec)));
                ++sloupec;
            }
            // All seven elements must be present in every record, even where the value text is
            // empty.
            QCOMPARE(sloupec, prvky.size());
            ++radek;
        }
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(radek, s.pocetZaznamu());
        // After the last record, reading on must reach the end of the document with no error, so
        // nothing may follow the root element.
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
        // The three BOM bytes are skipped before parsing.
        const QJsonDocument dok = QJsonDocument::fromJson(obsah.mid(3), &chyba);
        QVERIFY2(chyba.error == QJsonParseError::NoError, qPrintable(chyba.errorString()));
        const QJsonArray radky = dok.array();
        QCOMPARE(radky.size(), s.pocetZaznamu());
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r) {
            const QJsonObject o = radky[r].toObject();
            // z has no repeated column names, so each object has exactly one member per column.
            QCOMPARE(o.keys().size(), s.pocetPoli());
            for (int c = 0; c < s.pocetPoli(); ++c) {
                const QJsonValue v = o.value(s.pole(c).jmeno);
                const QByteArray kde = QStringLiteral("row %1, %2").arg(r).arg(s.pole(c).jmeno).toUtf8();
                switch (s.typHodnoty(r, c)) {
                case SQLITE_NULL:
                    QVERIFY2(v.isNull(), kde);
                    break;
                case SQLITE_INTEGER:
                    // The exact value is expected back, so 9223372036854775807 must not pass
                    // through a double on the way.
                    QVERIFY2(v.isDouble(), kde);
                    QCOMPARE(v.toInteger(), s.cislo(r, c));
                    break;
                case SQLITE_FLOAT: {
                    const double d = s.realne(r, c);
                    // JSON has no infinity, so ±infinity must be written as null. A finite double
                    // must come back bit for bit, so enough digits have to be written: 0.1 + 0.2
                    // needs 0.30000000000000004.
                    if (std::isinf(d)) {
                        QVERIFY2(v.isNull(), kde);
                    } else {
                        QVERIFY2(v.isDouble(), kde);
                        const double zpet = v.toDouble();
                        QVERIFY2(std::memcmp(&zpet, &d, sizeof d) == 0, kde);
                    }
                    break;
                }
                default:
                    // Text and BLOB values become strings equal to their value texts, so a BLOB
                    // arrives as its hex text.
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
        spustSQL(db, QStringLiteral("SELECT * FROM z WHERE id <= 19 ORDER BY id"), bezBajtu);
        const QString soubor = cesta(QStringLiteral("z.csv"));
        // Python reads with the same '|' delimiter. strict=True makes bad quoting raise an error,
        // which fails the script and so the comparison.
        QVERIFY(Export_CSV(bezBajtu, true, '|', soubor));
        const QJsonArray radky = python(kCtiCsv, soubor).array();
        // There is one header row and one row per record, and quoted line breaks stay inside their
        // field.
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
        // The page title is expected to be the file's base name, so the <, > and & in the name
        // test that the title is escaped. The reader decodes character references, so the title
        // must come back unchanged.
        const QString soubor = cesta(QStringLiteral("Přehled <z> & spol.html"));
        QVERIFY(Export_HTML(s, true, soubor));
        const QJsonObject stranka = python(kCtiHtml, soubor).object();
        QCOMPARE(stranka.value(QStringLiteral("titulek")).toString(), QStringLiteral("Přehled <z> & spol"));
        const QJsonArray radky = stranka.value(QStringLiteral("radky")).toArray();
        // The first tr holds the column names; after it comes one tr per record.
        QCOMPARE(radky.size(), s.pocetZaznamu() + 1);
        for (int c = 0; c < s.pocetPoli(); ++c)
            QCOMPARE(radky[0].toArray()[c].toString(), s.pole(c).jmeno);
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r) {
            const QJsonArray radek = radky[r + 1].toArray();
            QCOMPARE(radek.size(), s.pocetPoli());
            for (int c = 0; c < s.pocetPoli(); ++c) {
                const QString t = text(r, c);
                // An empty value text, from NULL or '', is expected to come back as one no-break
                // space. Other text, spaces included, comes back as it is.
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
        // Decoding and encoding again gives the same bytes only when the script is valid UTF-8.
        // The source text with an invalid byte therefore has to be written in some form other than
        // its raw bytes.
        QVERIFY(QString::fromUtf8(skript).toUtf8() == skript);
        Spojeni cil = obnov(QStringLiteral("cil.sqlite"),
                            QStringLiteral("CREATE TABLE obnova (id INTEGER PRIMARY KEY, txt TEXT, cislo INTEGER, "
                                           "realne REAL, data BLOB, \"divné jméno\" TEXT, \"count(*)\" TEXT)"),
                            soubor);
        // The script must not leave a transaction open once it has run.
        QVERIFY(!cil.transakceAktivni());
        SadaVysledku zpet;
        spustSQL(cil, QStringLiteral("SELECT * FROM obnova ORDER BY id"), zpet);
        QCOMPARE(zpet.pocetZaznamu(), s.pocetZaznamu());
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r) {
            for (int c = 0; c < s.pocetPoli(); ++c) {
                const QByteArray kde = QStringLiteral("row %1, %2").arg(r).arg(s.pole(c).jmeno).toUtf8();
                // The storage class must match: 'abc' comes back as TEXT in the INTEGER column,
                // and the infinities come back as REAL.
                QVERIFY2(zpet.typHodnoty(r, c) == s.typHodnoty(r, c), kde);
                switch (s.typHodnoty(r, c)) {
                case SQLITE_INTEGER:
                    QCOMPARE(zpet.cislo(r, c), s.cislo(r, c));
                    break;
                case SQLITE_FLOAT: {
                    const double a = s.realne(r, c), b = zpet.realne(r, c);
                    // Compared bit for bit, so subnormals and 0.1 + 0.2 must survive exactly.
                    QVERIFY2(std::memcmp(&a, &b, sizeof a) == 0, kde);
                    break;
                }
                case SQLITE_TEXT:
                case SQLITE_BLOB:
                    // Text is compared as raw bytes, so the NUL and the invalid byte must survive
                    // too.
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
        // The rows mix valid values, impossible ones ('2024-02-30', 'poledne'), numbers in date
        // columns, 'ano' as text in a BOOLEAN column and 2.5. The stored value has to come back,
        // not its regional rendering.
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
                // The storage class is compared as well as the raw text, so a number written out
                // as a date string would fail here.
                QCOMPARE(zpet.surovyText(r, c), datumy.surovyText(r, c));
            }
        }
    }

    // More than a thousand rows: several statements, one transaction, the
    // same rows back.
    void sqlVelky()
    {
        // 2345 rows is more than a thousand. Each text starts with 'ř' and a quote, and x / 7.0 is
        // a fraction with no exact binary form. The table is created in the file zdroj.sqlite,
        // which is attached below for comparison.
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
        cil.proved(QStringLiteral("ATTACH '%1' AS zdroj").arg(cesta(QStringLiteral("zdroj.sqlite"))));
        Prikaz p = cil.priprav(QStringLiteral(
            "SELECT (SELECT count(*) FROM velka), (SELECT count(*) FROM (SELECT * FROM velka EXCEPT SELECT * FROM zdroj.velka))"));
        QVERIFY(p.krok());
        QCOMPARE(p.cislo(0), qint64(2345));
        QCOMPARE(p.cislo(1), qint64(0));
    }

    // The keys of a result survive the script: run into a new database whose
    // table has the shape of the source, the rows compare equal in SQL (EXCEPT
    // both ways). Only the rowid alias, which the script leaves to SQLite
    // (null), is left out of the comparison.
    void sqlKlice_data()
    {
        QTest::addColumn<QString>("schema"); // run where "o" is attached
        QTest::addColumn<QString>("dotaz");
        QTest::addColumn<QString>("cil");    // the table "obnova" of the new database
        QTest::addColumn<QString>("alias");  // per column: a = the rowid alias, - = compared
        // The keys 5, 7 and 100 have gaps. A key left to SQLite as null would come back as 1, 2
        // and 3 and fail the comparison.
        const QString data = QStringLiteral(" VALUES (5, 'a'), (7, 'b'), (100, 'c');");
        // Only this column is the rowid alias, so only it is left out of the comparison.
        QTest::newRow("INTEGER PRIMARY KEY")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x TEXT); INSERT INTO k" + data << "SELECT * FROM k"
            << "CREATE TABLE obnova(id INTEGER PRIMARY KEY, x TEXT)" << "a-";
        // In SQLite an INTEGER PRIMARY KEY DESC column is not a rowid alias, so its values have to
        // be written out and compared. The same holds for INT PRIMARY KEY and for WITHOUT ROWID
        // tables.
        QTest::newRow("INTEGER PRIMARY KEY DESC")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY DESC, x TEXT); INSERT INTO k" + data << "SELECT * FROM k"
            << "CREATE TABLE obnova(id INTEGER PRIMARY KEY DESC, x TEXT)" << "--";
        QTest::newRow("INT PRIMARY KEY")
            << "CREATE TABLE k(id INT PRIMARY KEY, x TEXT); INSERT INTO k" + data << "SELECT * FROM k"
            << "CREATE TABLE obnova(id INT PRIMARY KEY, x TEXT)" << "--";
        QTest::newRow("composite key")
            << "CREATE TABLE k(a INTEGER, b INTEGER, x TEXT, PRIMARY KEY(a, b));"
               "INSERT INTO k VALUES (1, 1, 'a'), (1, 2, 'b'), (2, 1, 'c');"
            << "SELECT * FROM k" << "CREATE TABLE obnova(a INTEGER, b INTEGER, x TEXT, PRIMARY KEY(a, b))" << "---";
        QTest::newRow("WITHOUT ROWID")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x TEXT) WITHOUT ROWID; INSERT INTO k" + data
            << "SELECT * FROM k" << "CREATE TABLE obnova(id INTEGER PRIMARY KEY, x TEXT) WITHOUT ROWID" << "--";
        // The query reads o.k, whose key is composite. Reading the key from main.k instead would
        // wrongly treat id as the alias.
        QTest::newRow("attached table of the same name")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x TEXT); INSERT INTO k VALUES (1, 'm');"
               "CREATE TABLE o.k(id INTEGER, x TEXT, PRIMARY KEY(id, x));"
               "INSERT INTO o.k VALUES (5, 'a'), (5, 'b'), (9, 'a');"
            << "SELECT * FROM o.k" << "CREATE TABLE obnova(id INTEGER, x TEXT, PRIMARY KEY(id, x))" << "--";
        QTest::newRow("attached table with the alias, main without")
            << "CREATE TABLE k(id INTEGER, x TEXT, PRIMARY KEY(id, x)); INSERT INTO k VALUES (1, 'm');"
               "CREATE TABLE o.k(id INTEGER PRIMARY KEY, x TEXT); INSERT INTO o.k" + data
            << "SELECT * FROM o.k" << "CREATE TABLE obnova(id INTEGER PRIMARY KEY, x TEXT)" << "a-";
        // Unqualified k resolves to the temp table, whose key is composite, so nothing is left to
        // SQLite.
        QTest::newRow("temp table shadowing a main one")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x TEXT); INSERT INTO k VALUES (1, 'm');"
               "CREATE TEMP TABLE k(id INTEGER, x TEXT, PRIMARY KEY(id, x));"
               "INSERT INTO temp.k VALUES (5, 'a'), (5, 'b'), (9, 'a');"
            << "SELECT * FROM k" << "CREATE TABLE obnova(id INTEGER, x TEXT, PRIMARY KEY(id, x))" << "--";
        // Through the view the id column still counts as the rowid alias of k.
        QTest::newRow("view")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x TEXT); INSERT INTO k" + data
                   + "CREATE VIEW v AS SELECT * FROM k"
            << "SELECT * FROM v" << "CREATE TABLE obnova(id INTEGER PRIMARY KEY, x TEXT)" << "a-";
        // In the join the target names the second pair "id:1" and "x:1". No column counts as an
        // alias, so all four are compared.
        QTest::newRow("join of a table with itself")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x TEXT); INSERT INTO k" + data
            << "SELECT * FROM k a JOIN k b ON b.id >= a.id"
            << "CREATE TABLE obnova(id INTEGER, x TEXT, \"id:1\" INTEGER, \"x:1\" TEXT)" << "----";
        QTest::newRow("key read twice")
            << "CREATE TABLE k(id INTEGER PRIMARY KEY, x TEXT); INSERT INTO k" + data
            << "SELECT id, x, id AS id2 FROM k" << "CREATE TABLE obnova(id INTEGER, x TEXT, id2 INTEGER)" << "---";
    }
    void sqlKlice()
    {
        QFETCH(QString, schema);
        QFETCH(QString, dotaz);
        QFETCH(QString, cil);
        QFETCH(QString, alias);
        // A fresh directory for each data row keeps the databases of earlier rows out of the way.
        QTemporaryDir adresar;
        Spojeni zdroj;
        zdroj.otevri(adresar.filePath(QStringLiteral("zdroj.sqlite")));
        // o is attached before the schema runs, because some schemas create o.k.
        pripoj(zdroj, adresar.filePath(QStringLiteral("o.sqlite")), QStringLiteral("o"));
        zdroj.proved(schema);
        SadaVysledku vysledek;
        spustSQL(zdroj, dotaz, vysledek);
        // The alias string must give one mark per result column.
        QCOMPARE(vysledek.pocetPoli(), alias.size());
        QVERIFY(vysledek.pocetZaznamu() > 0);

        const QString skript = adresar.filePath(QStringLiteral("obnova.sql"));
        QVERIFY(Export_SQL(vysledek, skript));
        const QString soubor = adresar.filePath(QStringLiteral("cil.sqlite"));
        {
            Spojeni novy;
            novy.otevri(soubor);
            novy.proved(cil);
            novy.proved(QString::fromUtf8(precti(skript)));
            QVERIFY(!novy.transakceAktivni());
        }

        pripoj(zdroj, soubor, QStringLiteral("cil"));
        QStringList sloupce, porovnane;
        // Both sides are renamed to c0, c1 and so on, so the comparison does not depend on the
        // original names, even repeated ones. For "a-", vse is "c0,c1" and vyber is "c1".
        for (int c = 0; c < alias.size(); ++c) {
            sloupce << QStringLiteral("c%1").arg(c);
            if (alias[c] != QLatin1Char('a'))
                porovnane << sloupce.last();
        }
        const QString vse = sloupce.join(QLatin1Char(','));
        const QString vyber = porovnane.join(QLatin1Char(','));
        Prikaz p = zdroj.priprav(
            QStringLiteral("WITH z(%1) AS (%2), c(%1) AS (SELECT * FROM cil.obnova) "
                           "SELECT (SELECT count(*) FROM z), (SELECT count(*) FROM c), "
                           "(SELECT count(*) FROM (SELECT %3 FROM z EXCEPT SELECT %3 FROM c)), "
                           "(SELECT count(*) FROM (SELECT %3 FROM c EXCEPT SELECT %3 FROM z))")
                .arg(vse, dotaz, vyber));
        QVERIFY(p.krok());
        // Equal counts together with empty differences both ways mean the compared columns hold
        // the same multiset of rows.
        QCOMPARE(p.cislo(1), p.cislo(0));
        QCOMPARE(p.cislo(2), qint64(0));
        QCOMPARE(p.cislo(3), qint64(0));
    }

    // Names made unique as SQLite names the columns of CREATE TABLE … AS
    // SELECT: SQLite itself is asked.
    void jedinecnaJmenaJakoSqlite_data()
    {
        QTest::addColumn<QString>("dotaz");
        QTest::newRow("two equal") << "SELECT 1 AS id, 2 AS id";
        QTest::newRow("letter case") << "SELECT 1 AS id, 2 AS ID, 3 AS Id";
        QTest::newRow("five equal") << "SELECT 1 AS a, 2 AS a, 3 AS a, 4 AS a, 5 AS a";
        QTest::newRow("number taken") << "SELECT 1 AS \"a:1\", 2 AS a, 3 AS a";
        QTest::newRow("number ending repeated") << "SELECT 1 AS \"a:1\", 2 AS \"a:1\", 3 AS \"a:2\"";
        QTest::newRow("colon ending") << "SELECT 1 AS \"a:\", 2 AS \"a:\"";
        QTest::newRow("colon and digits only") << "SELECT 1 AS \":5\", 2 AS \":5\", 3 AS \":\", 4 AS \":\"";
        QTest::newRow("digits without a colon") << "SELECT 1 AS a1, 2 AS a1";
        QTest::newRow("empty names") << "SELECT 1 AS \"\", 2 AS \"\"";
        QTest::newRow("non-ASCII letter case apart") << QStringLiteral("SELECT 1 AS \"Č\", 2 AS \"č\", 3 AS \"č\"");
        QTest::newRow("expressions") << "SELECT 1+1, 1+1, count(*), count(*) FROM z";
        QTest::newRow("join") << "SELECT * FROM ja JOIN jb ON jb.id = ja.id";
        QTest::newRow("unique names stay") << "SELECT id, txt AS \"a:1\", cislo AS \"x:\" FROM z";
    }
    void jedinecnaJmenaJakoSqlite()
    {
        QFETCH(QString, dotaz);
        // The runs share the database, hence IF NOT EXISTS for ja and jb. SQLite builds ctas from
        // the same query, and its column names are the reference.
        db.proved(QStringLiteral("CREATE TABLE IF NOT EXISTS ja(id INTEGER, x TEXT);"
                                 "CREATE TABLE IF NOT EXISTS jb(id INTEGER, y TEXT, x TEXT);"
                                 "DROP TABLE IF EXISTS ctas; CREATE TABLE ctas AS ") + dotaz);
        SadaVysledku vysledek;
        spustSQL(db, dotaz, vysledek);
        QStringList jmena;
        for (int c = 0; c < vysledek.pocetPoli(); ++c)
            jmena << vysledek.pole(c).jmeno;
        QStringList sqlite;
        {
            // The block finishes the statement before DROP TABLE ctas runs.
            Prikaz p = db.priprav(QStringLiteral("SELECT name FROM pragma_table_info('ctas') ORDER BY cid"));
            while (p.krok())
                sqlite << p.text(0);
        }
        db.proved(QStringLiteral("DROP TABLE ctas"));
        QCOMPARE(jedinecnaJmena(jmena), sqlite);
    }

    // Past the fifth try SQLite numbers at random; the count goes on here.
    void jedinecnaJmenaDlouhaRada()
    {
        // Eight equal names come out as a, a:1 and so on up to a:7. Feeding the result back in
        // changes nothing, because names that are already unique are kept.
        const QStringList jmena(8, QStringLiteral("a"));
        const QStringList ocekavana{"a", "a:1", "a:2", "a:3", "a:4", "a:5", "a:6", "a:7"};
        QCOMPARE(jedinecnaJmena(jmena), ocekavana);
        QCOMPARE(jedinecnaJmena(ocekavana), ocekavana);
    }

    // A join with "id" and "x" in both tables: JSON objects without a
    // repeated member, a script that fits a table made from the same query;
    // XML, CSV and HTML keep the names as the result has them.
    void duplicitniJmena()
    {
        QTemporaryDir adresar;
        Spojeni zdroj;
        zdroj.otevri(adresar.filePath(QStringLiteral("spojeni.sqlite")));
        zdroj.proved(QStringLiteral(
            "CREATE TABLE ja(id INTEGER PRIMARY KEY, x TEXT); CREATE TABLE jb(id INTEGER, y TEXT, x REAL);"
            "INSERT INTO ja VALUES (1, 'a'), (2, 'b'); INSERT INTO jb VALUES (1, 'p', 1.5), (2, 'q', NULL);"));
        const QString dotaz = QStringLiteral("SELECT * FROM ja JOIN jb ON jb.id = ja.id ORDER BY ja.id");
        SadaVysledku vysledek;
        spustSQL(zdroj, dotaz, vysledek);
        // As the result has them, the names repeat. The unique names number the second id and x
        // with ":1".
        const QStringList jakJsou{"id", "x", "id", "y", "x"};
        const QStringList jedinecna{"id", "x", "id:1", "y", "x:1"};

        const QString json = adresar.filePath(QStringLiteral("spojeni.json"));
        QVERIFY(Export_JSON(vysledek, json));
        // The BOM is skipped. Five members show that the repeated names were renamed rather than
        // overwritten.
        const QJsonArray objekty = QJsonDocument::fromJson(precti(json).mid(3)).array();
        QCOMPARE(objekty.size(), 2);
        for (qint64 r = 0; r < 2; ++r) {
            const QJsonObject o = objekty[r].toObject();
            QCOMPARE(o.keys().size(), 5);
            QCOMPARE(o.value(QStringLiteral("id")).toInteger(), r + 1);
            QCOMPARE(o.value(QStringLiteral("id:1")).toInteger(), r + 1);
            QCOMPARE(o.value(QStringLiteral("x")).toString(), r == 0 ? QStringLiteral("a") : QStringLiteral("b"));
            QCOMPARE(o.value(QStringLiteral("y")).toString(), r == 0 ? QStringLiteral("p") : QStringLiteral("q"));
            // x:1 is the REAL column of jb: 1.5 in the first row and NULL, written as JSON null,
            // in the second.
            QCOMPARE(o.value(QStringLiteral("x:1")), r == 0 ? QJsonValue(1.5) : QJsonValue(QJsonValue::Null));
        }

        const QString skript = adresar.filePath(QStringLiteral("spojeni.sql"));
        QVERIFY(Export_SQL(vysledek, skript));
        const QString soubor = adresar.filePath(QStringLiteral("cil.sqlite"));
        pripoj(zdroj, soubor, QStringLiteral("cil"));
        // CREATE TABLE AS with LIMIT 0 gives an empty table named as SQLite names such columns.
        // DETACH closes the file on this connection before the next one opens it.
        zdroj.proved(QStringLiteral("CREATE TABLE cil.spojeni AS ") + dotaz + QStringLiteral(" LIMIT 0"));
        zdroj.proved(QStringLiteral("DETACH cil"));
        Spojeni novy;
        novy.otevri(soubor);
        novy.proved(QString::fromUtf8(precti(skript)));
        SadaVysledku zpet;
        spustSQL(novy, QStringLiteral("SELECT * FROM spojeni"), zpet);
        QStringList jmenaTabulky;
        for (int c = 0; c < zpet.pocetPoli(); ++c)
            jmenaTabulky << zpet.pole(c).jmeno;
        // The table made by SQLite takes the script's rows, so the script must use the same unique
        // names.
        QCOMPARE(jmenaTabulky, jedinecna);
        QString rozdil;
        QVERIFY2(stejneHodnoty(vysledek, zpet, rozdil), qPrintable(rozdil));

        const QString csv = adresar.filePath(QStringLiteral("spojeni.csv"));
        QVERIFY(Export_CSV(vysledek, true, '|', csv));
        QStringList hlavicka;
        // In CSV, HTML and XML the header keeps the repeated names.
        for (const QJsonValue v : python(kCtiCsv, csv).array()[0].toArray())
            hlavicka << v.toString();
        QCOMPARE(hlavicka, jakJsou);
        const QString html = adresar.filePath(QStringLiteral("spojeni.html"));
        QVERIFY(Export_HTML(vysledek, true, html));
        hlavicka.clear();
        for (const QJsonValue v : python(kCtiHtml, html).object().value(QStringLiteral("radky")).toArray()[0].toArray())
            hlavicka << v.toString();
        QCOMPARE(hlavicka, jakJsou);
        const QString xml = adresar.filePath(QStringLiteral("spojeni.xml"));
        QVERIFY(Export_XML(vysledek, xml));
        QXmlStreamReader r(precti(xml));
        // The first call enters the root and the second enters the first record. The loop then
        // collects that record's child names, skipping their content.
        QVERIFY(r.readNextStartElement() && r.readNextStartElement());
        QStringList prvky;
        while (r.readNextStartElement()) {
            prvky << r.name().toString();
            r.skipCurrentElement();
        }
        QCOMPARE(prvky, jakJsou);
    }

    // Text values with line breaks in every place come back byte for byte
    // from the script run by the sqlite3 shell's .read, which reads a script
    // line by line (and drops a CR before a line end); the script holds no
    // line break but its own line ends.
    void sqlZlomyRadkuPresShell()
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        QVERIFY2(!shell.isEmpty(), "the sqlite3 shell (scripts/install-deps.sh) is needed");
        QTemporaryDir adresar;
        Spojeni zdroj;
        zdroj.otevri(adresar.filePath(QStringLiteral("zlomy.sqlite")));
        // Line breaks appear at the start, in the middle and at the end, alone and in runs. They
        // sit next to quotes, backslashes and comment-like text, and one value repeats CR LF a
        // thousand times.
        zdroj.proved(QStringLiteral(
            "CREATE TABLE z (id INTEGER, t TEXT);"
            "INSERT INTO z VALUES (1, 'line' || char(13, 10) || 'break'), (2, 'cr' || char(13) || 'only'),"
            " (3, 'lf' || char(10) || 'only'), (4, char(13, 10) || 'start'), (5, 'end' || char(13, 10)),"
            " (6, char(10)), (7, char(13)), (8, 'a' || char(10, 10, 10) || 'b'), (9, char(13, 13, 10, 10)),"
            " (10, 'it''s' || char(10) || ''''), (11, 'C:\\new' || char(10) || '\\n1 \\r'),"
            " (12, 'a\\' || char(10) || 'b\\' || char(13)), (13, 'no break'), (14, '  ' || char(10) || '  '),"
            " (15, replace(hex(zeroblob(1000)), '00', 'x' || char(13, 10))), (16, ''), (17, NULL),"
            " (18, '-- ' || char(10) || ';' || char(10) || '/*');"));
        SadaVysledku vysledek;
        spustSQL(zdroj, QStringLiteral("SELECT * FROM z ORDER BY id"), vysledek);

        const QString skript = adresar.filePath(QStringLiteral("zlomy_cil.sql"));
        QVERIFY(Export_SQL(vysledek, skript));
        const QByteArray obsah = precti(skript);
        // Six lines around the records and one line per record, each
        // ended by CR LF; no other CR or LF.
        QCOMPARE(obsah.count("\r\n"), 6 + vysledek.pocetZaznamu());
        QCOMPARE(obsah.count('\r'), 6 + vysledek.pocetZaznamu());
        QCOMPARE(obsah.count('\n'), 6 + vysledek.pocetZaznamu());

        const QString soubor = adresar.filePath(QStringLiteral("cil.sqlite"));
        {
            Spojeni novy;
            novy.otevri(soubor);
            // The table is created, and its connection closed at the end of the block, before the
            // shell opens the file.
            novy.proved(QStringLiteral("CREATE TABLE zlomy_cil (id INTEGER, t TEXT)"));
        }
        QProcess p;
        // -bail stops the shell at the first error.
        p.start(shell, {QStringLiteral("-bail"), soubor, QStringLiteral(".read '%1'").arg(skript)});
        QVERIFY(p.waitForFinished(60000));
        const QByteArray chyby = p.readAllStandardError();
        // Anything the shell writes to stderr also fails the test, even when the exit code is 0.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && chyby.isEmpty(), chyby.constData());

        // The file is opened again only after the shell has exited, so the rows it wrote can be
        // read.
        Spojeni novy;
        novy.otevri(soubor);
        SadaVysledku zpet;
        spustSQL(novy, QStringLiteral("SELECT * FROM zlomy_cil ORDER BY id"), zpet);
        QString rozdil;
        QVERIFY2(stejneHodnoty(vysledek, zpet, rozdil), qPrintable(rozdil));
    }
};

QTEST_GUILESS_MAIN(TestExportCteni)
#include "test_export_cteni.moc"
