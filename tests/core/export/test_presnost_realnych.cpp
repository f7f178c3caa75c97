// REAL values through every export format and back, bit for bit, under Czech
// and English settings: the XML read by the program's import reader (and
// written into a table), the delimited text and the HTML page read by
// Python's csv module and html.parser with Python's float() on the regional
// text, the JSON by Python's json module, the SQL script run by SQLite. The
// doubles: shortest forms of 1 to 17 digits on both sides of the exponent
// form, the largest and smallest normal and subnormal values, negative zero.
#include "app/program.h"
#include "data/hodnota.h"
#include "data/sada_vysledku.h"
#include "export/export_csv.h"
#include "export/export_html.h"
#include "export/export_json.h"
#include "export/export_sql.h"
#include "export/export_xml.h"
#include "import/cteni_xml.h"
#include "import/zapis_importu.h"
#include "sql/spoustec.h"
#include "soubory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
const QLocale anglicky(QLocale::English, QLocale::UnitedStates);

// Each double (C notation) with the count of digits of its shortest form.
struct Cislo {
    const char* text;
    int cifer;
};
const Cislo kCisla[] = {
    {"3", 1},
    {"0.1", 1},
    {"-2.5", 2},
    {"3.14", 3},
    {"1234.5", 5},
    {"0.0001", 1},
    {"1e-05", 1},
    {"1.5e-07", 2},
    {"1e+15", 1},
    {"1e+20", 1},
    {"999999999999999", 15},
    {"0.123456789012345", 15},
    {"2.141317405481035", 16},
    {"0.30000000000000004", 17},
    {"1.0000000000000002", 17},
    {"-98765.43210987654", 16},
    {"123456789012345.67", 17},
    {"999999999999999.9", 16},
    {"1234567890123456.8", 17},
    {"1.2345678901234568e+17", 17},
    {"0.00012345678901234567", 17},
    {"1.2345678901234568e-05", 17},
    {"6.02214076e+23", 9},
    {"1.7976931348623157e+308", 17},  // the largest double
    {"-1.7976931348623157e+308", 17},
    {"2.2250738585072014e-308", 17},  // the smallest normal
    {"2.225073858507201e-308", 16},   // the largest subnormal
    {"5e-324", 1},                    // the smallest subnormal
    {"-5e-324", 1},
    {"-0", 1},
    {"0", 1},
};

double hodnota(const Cislo& c)
{
    double v = 0;
    std::from_chars(c.text, c.text + std::strlen(c.text), v);
    return v;
}

// The bits of a double as 16 hexadecimal digits, as Python's
// struct.pack('>d', x).hex() writes them.
QString bity(double v)
{
    return QStringLiteral("%1").arg(std::bit_cast<quint64>(v), 16, 16, QLatin1Char('0'));
}

// Prints every value cell of an exported file (the columns r and x) as the
// bits of the double that Python reads from it: the regional decimal
// separator (argv[3]) taken for ".".
const char* const kCtiCisla =
    "import csv, json, struct, sys\n"
    "from html.parser import HTMLParser\n"
    "format, soubor, carka = sys.argv[1:4]\n"
    "def bity(x): return struct.pack('>d', x).hex()\n"
    "def zTextu(t): return bity(float(t.replace(carka, '.')))\n"
    "class Cteni(HTMLParser):\n"
    "    def __init__(self):\n"
    "        super().__init__(convert_charrefs=True)\n"
    "        self.radky, self.bunka = [], None\n"
    "    def handle_starttag(self, tag, attrs):\n"
    "        if tag == 'tr': self.radky.append([])\n"
    "        elif tag == 'td': self.bunka = ''\n"
    "    def handle_endtag(self, tag):\n"
    "        if tag == 'td':\n"
    "            self.radky[-1].append(self.bunka)\n"
    "            self.bunka = None\n"
    "    def handle_data(self, data):\n"
    "        if self.bunka is not None: self.bunka += data\n"
    "if format == 'csv':\n"
    "    with open(soubor, newline='', encoding='utf-8') as f:\n"
    "        radky = [[zTextu(t) for t in r] for r in list(csv.reader(f, delimiter='|', strict=True))[1:]]\n"
    "elif format == 'html':\n"
    "    c = Cteni()\n"
    "    with open(soubor, encoding='utf-8', newline='') as f:\n"
    "        c.feed(f.read())\n"
    "    c.close()\n"
    "    radky = [[zTextu(t) for t in r] for r in c.radky if r]\n"
    "else:\n"
    "    # A JSON number is a double whether or not it has a fraction (\"-0\").\n"
    "    with open(soubor, encoding='utf-8-sig') as f:\n"
    "        data = json.load(f, parse_int=float, parse_float=float)\n"
    "    radky = [[bity(o['r']), bity(o['x'])] for o in data]\n"
    "print(json.dumps(radky))\n";

} // namespace

class TestPresnostRealnych : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    Spojeni db;
    QString m_python;

    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

    // The source: each double in a REAL column r (where SQLite keeps no
    // sign of a zero) and in a column x without a type (where it does).
    void napln(Spojeni& spojeni, const QString& tabulka)
    {
        const SqliteApi& api = sqlite::api();
        Prikaz p = spojeni.priprav(QStringLiteral("INSERT INTO %1 (r, x) VALUES (?1, ?1)").arg(tabulka));
        for (const Cislo& c : kCisla) {
            api.sqlite3_bind_double(p.get(), 1, hodnota(c));
            p.krok();
            api.sqlite3_reset(p.get());
        }
    }

    // The doubles of the columns r and x, row by row, as bits.
    static QStringList bityVysledku(const SadaVysledku& s)
    {
        QStringList v;
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r)
            for (int c = 0; c < s.pocetPoli(); ++c)
                v << (s.typHodnoty(r, c) == SQLITE_FLOAT ? bity(s.realne(r, c)) : QStringLiteral("not REAL"));
        return v;
    }

    QStringList bityZPythonu(const char* format, const QString& soubor)
    {
        QProcess p;
        p.start(m_python, {QStringLiteral("-c"), QString::fromUtf8(kCtiCisla), QString::fromLatin1(format), soubor,
                           QLocale().decimalPoint()});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s", p.readAllStandardError().constData());
            return {};
        }
        QStringList v;
        for (const QJsonValue radek : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
            for (const QJsonValue bunka : radek.toArray())
                v << bunka.toString();
        return v;
    }

    // The result exported, the values expected back.
    SadaVysledku m_sada;
    QStringList m_ocekavane;

private slots:
    void initTestCase()
    {
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!m_python.isEmpty(), "python3 (scripts/install-deps.sh) is needed");
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(cesta(QStringLiteral("zdroj.sqlite")));
        db.proved(QStringLiteral("CREATE TABLE zdroj (id INTEGER PRIMARY KEY, r REAL, x);"
                                 "CREATE TABLE cil (id INTEGER PRIMARY KEY, r REAL, x REAL);"));
        napln(db, QStringLiteral("zdroj"));
        spustSQL(db, QStringLiteral("SELECT r, x FROM zdroj ORDER BY id"), m_sada);
        m_ocekavane = bityVysledku(m_sada);

        // The table is what it says: the shortest texts, every value kept in
        // x (negative zero included).
        QCOMPARE(m_sada.pocetZaznamu(), qint64(std::size(kCisla)));
        for (qint64 r = 0; r < m_sada.pocetZaznamu(); ++r) {
            const Cislo& c = kCisla[r];
            const double v = hodnota(c);
            char buf[32];
            const char* konec = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
            int cifer = 0;
            for (const char* p = buf; p < konec && *p != 'e'; ++p)
                cifer += *p >= '0' && *p <= '9';
            QVERIFY2(cifer == c.cifer, buf);
            QCOMPARE(m_sada.typHodnoty(r, 1), SQLITE_FLOAT);
            QCOMPARE(bity(m_sada.realne(r, 1)), bity(v));
        }
        QVERIFY(std::signbit(m_sada.realne(m_sada.pocetZaznamu() - 2, 1)));
    }

    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void format_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QString>("format");
        for (const char* format : {"xml", "csv", "html", "json", "sql"}) {
            QTest::addRow("%s, Czech", format) << cesky << QString::fromLatin1(format);
            QTest::addRow("%s, English", format) << anglicky << QString::fromLatin1(format);
        }
    }
    void format()
    {
        QFETCH(QLocale, mistni);
        QFETCH(QString, format);
        QLocale::setDefault(mistni);
        const QString soubor = cesta(QStringLiteral("obnova.") + format);
        QStringList zpet;
        if (format == QLatin1String("xml")) {
            QVERIFY(Export_XML(m_sada, soubor));
            TabulkaImportu t;
            t.priprav(Struktura_Tabulky(db, QStringLiteral("cil")));
            QVERIFY(Nacist_XML(soubor, t, MistniFormaty()));
            for (qint64 r = 0; r < t.pocetZaznamu(); ++r) {
                for (int c = 1; c < t.pocetPoli(); ++c) {
                    // An integral text is read as an integer, which the
                    // REAL column stores as the same double.
                    const Bunka b = t.bunka(r, c);
                    zpet << (b.typ == SQLITE_FLOAT     ? bity(b.realne)
                             : b.typ == SQLITE_INTEGER ? bity(double(b.cislo))
                                                       : QStringLiteral("not a number"));
                }
            }
            // Written into the table, the same numbers as the source by
            // SQLite's comparison, both ways.
            db.proved(QStringLiteral("DELETE FROM cil"));
            QVERIFY(importujZaznamy(db, QStringLiteral("cil"), t));
            SadaVysledku rozdil;
            spustSQL(db,
                     QStringLiteral("SELECT count(*) FROM (SELECT r, x FROM zdroj EXCEPT SELECT r, x FROM cil) "
                                    "UNION ALL SELECT count(*) FROM (SELECT r, x FROM cil EXCEPT SELECT r, x FROM zdroj) "
                                    "UNION ALL SELECT count(*) FROM cil"),
                     rozdil);
            QCOMPARE(rozdil.cislo(0, 0), qint64(0));
            QCOMPARE(rozdil.cislo(1, 0), qint64(0));
            QCOMPARE(rozdil.cislo(2, 0), m_sada.pocetZaznamu());
        } else if (format == QLatin1String("sql")) {
            // Run into a table of the source's columns, the values compared
            // with the source's by their bits.
            QVERIFY(Export_SQL(m_sada, soubor));
            Spojeni obnova;
            obnova.otevri(cesta(QStringLiteral("obnova_%1.sqlite").arg(mistni.name())));
            obnova.proved(QStringLiteral("CREATE TABLE obnova (r REAL, x)"));
            obnova.proved(QString::fromUtf8(precti(soubor)));
            SadaVysledku s;
            spustSQL(obnova, QStringLiteral("SELECT r, x FROM obnova ORDER BY rowid"), s);
            zpet = bityVysledku(s);
        } else {
            if (format == QLatin1String("csv"))
                QVERIFY(Export_CSV(m_sada, true, '|', soubor));
            else if (format == QLatin1String("html"))
                QVERIFY(Export_HTML(m_sada, true, soubor));
            else
                QVERIFY(Export_JSON(m_sada, soubor));
            zpet = bityZPythonu(qPrintable(format), soubor);
        }
        QCOMPARE(zpet.size(), m_ocekavane.size());
        for (qsizetype i = 0; i < zpet.size(); ++i)
            QVERIFY2(zpet[i] == m_ocekavane[i],
                     qPrintable(QStringLiteral("%1 (column %2): %3 came back as %4")
                                    .arg(QString::fromLatin1(kCisla[i / 2].text))
                                    .arg(i % 2 ? QStringLiteral("x") : QStringLiteral("r"), m_ocekavane[i], zpet[i])));
    }

    // The grid, the dumps and typing a value into a grid: the value text read
    // back by the program's regional number reader, and the text the same
    // when written again.
    void textMrizky_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::newRow("Czech") << cesky;
        QTest::newRow("English") << anglicky;
    }
    void textMrizky()
    {
        QFETCH(QLocale, mistni);
        const MistniFormaty formaty(mistni);
        for (const Cislo& c : kCisla) {
            const double v = hodnota(c);
            const QByteArray text = textRealneho(v, mistni).toUtf8();
            bool jeCele = false;
            qint64 cele = 0;
            double zpet = 0;
            QVERIFY2(prectiMistniCislo(text, formaty, jeCele, cele, zpet), text);
            if (jeCele)
                zpet = double(cele);
            QVERIFY2(bity(zpet) == bity(v), text + " from " + c.text);
            QCOMPARE(textRealneho(zpet, mistni).toUtf8(), text);
        }
    }
};

QTEST_GUILESS_MAIN(TestPresnostRealnych)
#include "test_presnost_realnych.moc"
