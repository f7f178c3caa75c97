// Round trips of the XML import of texts that are no values of their
// columns' types (SQLite keeps them as texts; a STRICT table refuses them).
// Round trips of the CSV and JSON import under Czech and English settings:
// a table with every column type the program knows exported by the program
// (CSV with its header, JSON) and by the sqlite3 shell (-csv -header, -json),
// each file imported into an empty copy of the table, compared by SQLite
// (EXCEPT both ways, with each value's storage class). The exceptions are
// named where they are made. Also the reader chosen by the dialog's filter,
// the extension or the first bytes.
#include "app/program.h"
#include "data/hodnota.h"
#include "export/export_csv.h"
#include "export/export_json.h"
#include "export/export_xml.h"
#include "import/cteni_xml.h"
#include "import/import_souboru.h"
#include "import/zapis_importu.h"
#include "soubory.h"
#include "sql/spoustec.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(FormatImportu)

namespace {

const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
const QLocale anglicky(QLocale::English, QLocale::UnitedStates);

const char* const kSloupce =
    "(klic INTEGER PRIMARY KEY, i INTEGER, bi BIGINT, si SMALLINT, w WORD, b BOOLEAN, r REAL, f FLOAT, "
    "d DOUBLE, cur MONEY, bcd DECIMAL(10,2), fmt NUMERIC(20,6), num NUMERIC, dt DATE, tm TIME, "
    "dtm DATETIME, ts TIMESTAMP, vc VARCHAR(50), ch CHAR(10), txt TEXT, cl CLOB, nch NCHAR(5), "
    "nvc NVARCHAR(20), ncl NCLOB, bl BLOB, vb VARBINARY(10), bn BINARY(4), \"first name\" TEXT, \"2nd\" TEXT)";

// Rows 10 to 13: NULLs, non-ASCII text, double quotes, the delimiters of
// CSV files and line breaks inside values, blanks at both ends, 64-bit
// extremes, REALs that 15 significant digits carry, blobs. Row 14: REALs that
// need 17 digits.
const char* const kRadky =
    "INSERT INTO zdroj (klic) VALUES (10);"
    "INSERT INTO zdroj VALUES (11, 42, 9223372036854775807, -32768, 65535, 1, 1.5, -0.25, "
    "123456789012345, 2.5, 2.75, 0.000125, 12, '2024-03-05', '14:05:09', '2024-03-05 14:05:09', "
    "'2024-03-05 00:00:00', 'Žluťoučký kůň', '\"uvozovky\"', 'a | b, c; d' || char(9) || 'e', "
    "'řádek' || char(13, 10) || 'další', 'x' || char(10) || 'y', 'p' || char(13) || 'q', '  Praha  ', "
    "x'00ff0010', x'00', x'deadbeef', 'Jan', '   ');"
    "INSERT INTO zdroj VALUES (12, 0, -9223372036854775808, 7, 0, 0, 1.23456789012345e-300, "
    "9.87654321098765e300, -1.5e-7, 0.1, 1e20, 12345.678901, -5, '1999-12-31', '00:00:00', "
    "'2000-02-29 23:59:59', '1924-01-02 12:00:00', '日本語 😀', ' ', '', char(9) || 'tab', "
    "'''', '\"\"', '|', x'', x'0d0a', x'7c22', '', NULL);"
    "INSERT INTO zdroj VALUES (13, -1, 1, 1, 1, NULL, 1e15, 1e-5, 0.0001, 1234567.89, -0.5, 1, "
    "0, '0001-01-01', '23:59:59', '2024-12-31 00:00:01', '1970-01-01 00:00:00', 'Ø', 'ü', "
    "'1,5', '2024-03-05', 'True', '007', ',', NULL, NULL, NULL, ';', NULL);"
    "INSERT INTO zdroj (klic, r, f, d) VALUES (14, 1.0 / 3, 0.1 + 0.2, 2.0 / 3 * 1e-5);";

} // namespace

class TestImportTamAZpet : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    Spojeni db;

    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

    QString hodnota(const QString& sql)
    {
        SadaVysledku s;
        spustSQL(db, sql, s);
        return s.pocetZaznamu() > 0 ? s.surovyText(0, 0) : QStringLiteral("(none)");
    }

    QByteArray shell(const QStringList& argumenty)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), argumenty);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qWarning("sqlite3: %s", p.readAllStandardError().constData());
        return p.readAllStandardOutput();
    }

    // The file imported into the empty copy "cil" with what the reader finds
    // by itself.
    void importuj(const QString& soubor)
    {
        db.proved(QStringLiteral("DROP TABLE IF EXISTS cil; CREATE TABLE cil %1").arg(QLatin1String(kSloupce)));
        const FormatImportu format = formatImportu(soubor);
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("cil")));
        QVERIFY(Nacist_Soubor(soubor, format, {}, t, MistniFormaty()));
        QVERIFY(importujZaznamy(db, QStringLiteral("cil"), t));
    }

    // The rows of both tables that the other lacks, compared on the columns
    // given (each with its storage class), the source's columns taken through
    // zdrojovy(name). Empty when the rows are the same.
    QString rozdil(const QStringList& sloupce, const std::function<QString(const QString&)>& zdrojovy,
                   const QString& kde)
    {
        QStringList z, c;
        for (const QString& s : sloupce) {
            const QString u = uvozIdentifikator(s);
            z << zdrojovy(u) << QStringLiteral("typeof(%1)").arg(zdrojovy(u));
            c << u << QStringLiteral("typeof(%1)").arg(u);
        }
        // The key is assigned anew by SQLite (1, 2, … in file order): the
        // rows are paired by their order.
        const QString zdroj = QStringLiteral("SELECT %1 FROM zdroj WHERE klic %2")
                                  .arg(z.join(QLatin1Char(',')), kde);
        const QString cil = QStringLiteral("SELECT %1 FROM cil WHERE klic + 9 %2").arg(c.join(QLatin1Char(',')), kde);
        const QString a = hodnota(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(zdroj, cil));
        const QString b = hodnota(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(cil, zdroj));
        if (a == QLatin1String("0") && b == QLatin1String("0"))
            return QString();
        return QStringLiteral("%1 source rows missing, %2 extra rows").arg(a, b);
    }

    QStringList sloupce(bool sBloby) const
    {
        QStringList s{"i", "bi", "si", "w", "b", "r", "f", "d", "cur", "bcd", "fmt", "num", "dt", "tm", "dtm", "ts",
                      "vc", "ch", "txt", "cl", "nch", "nvc", "ncl", "first name", "2nd"};
        if (sBloby)
            s << "bl" << "vb" << "bn";
        return s;
    }

private slots:
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(cesta(QStringLiteral("r.sqlite")));
        db.proved(QStringLiteral("CREATE TABLE zdroj %1").arg(QLatin1String(kSloupce)));
        db.proved(QString::fromUtf8(kRadky));
    }

    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void tamAZpet_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::newRow("Czech") << cesky;
        QTest::newRow("English") << anglicky;
    }

    // The program's CSV export (header on, "|"). Exceptions: the key is
    // assigned anew; an empty text or blob comes back NULL (the file writes an
    // empty value and NULL alike).
    void tamAZpet()
    {
        QFETCH(QLocale, mistni);
        QLocale::setDefault(mistni);
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT * FROM zdroj ORDER BY klic"), sada);
        const QString csv = cesta(QStringLiteral("tam.csv"));
        QVERIFY(Export_CSV(sada, true, '|', csv));
        importuj(csv);
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM cil")), QStringLiteral("5"));
        const auto bezPrazdnych = [](const QString& s) {
            return QStringLiteral("CASE WHEN length(%1) = 0 AND typeof(%1) IN ('text', 'blob') THEN NULL ELSE %1 END")
                .arg(s);
        };
        QCOMPARE(rozdil(sloupce(true), bezPrazdnych, QStringLiteral("<= 13")), QString());
        // (The exception is one: without it the rows differ.)
        QVERIFY(!rozdil(sloupce(true), [](const QString& s) { return s; }, QStringLiteral("<= 13")).isEmpty());
        // REALs bit for bit: 1/3, 0.1 + 0.2 and 2/3 * 1e-5 need 17 digits.
        QCOMPARE(rozdil(sloupce(true), bezPrazdnych, QStringLiteral("= 14")), QString());

        // The program's JSON export. Exception: an empty blob comes back NULL
        // (its hexadecimal text is empty). An empty text stays empty; REALs
        // are written in the shortest form that reads back as the same double.
        const QString json = cesta(QStringLiteral("tam.json"));
        QVERIFY(Export_JSON(sada, json));
        importuj(json);
        const auto bezPrazdnychBlobu = [](const QString& s) {
            return QStringLiteral("CASE WHEN length(%1) = 0 AND typeof(%1) = 'blob' THEN NULL ELSE %1 END").arg(s);
        };
        QCOMPARE(rozdil(sloupce(true), bezPrazdnychBlobu, QStringLiteral("<= 14")), QString());
        QCOMPARE(hodnota(QStringLiteral("SELECT quote(txt) FROM cil WHERE klic = 3")), QStringLiteral("''"));
    }

    // The sqlite3 shell's output of the same table. Exceptions: the key is
    // assigned anew; the shell writes a blob as its raw bytes, not as
    // hexadecimal text (in JSON not even as UTF-8), so its files are made
    // without the blob columns; its CSV writes REALs with 15 significant
    // digits, so row 14 is left out there.
    void tamAZpetShell()
    {
        QFETCH(QLocale, mistni);
        QLocale::setDefault(mistni);
        QStringList vyber;
        for (const QString& s : sloupce(false))
            vyber << uvozIdentifikator(s);
        const QString dotaz = QStringLiteral("SELECT klic, %1 FROM zdroj ORDER BY klic").arg(vyber.join(QLatin1Char(',')));
        const QString csv = cesta(QStringLiteral("shell.csv"));
        QVERIFY(zapis(csv, shell({QStringLiteral("-csv"), QStringLiteral("-header"), cesta(QStringLiteral("r.sqlite")),
                                  dotaz})));
        importuj(csv);
        const auto stejny = [](const QString& s) { return s; };
        QCOMPARE(rozdil(sloupce(false), stejny, QStringLiteral("<= 13")), QString());
        QVERIFY(!rozdil(sloupce(false), stejny, QStringLiteral("= 14")).isEmpty());

        const QString json = cesta(QStringLiteral("shell.json"));
        QVERIFY(zapis(json, shell({QStringLiteral("-json"), cesta(QStringLiteral("r.sqlite")), dotaz})));
        importuj(json);
        QCOMPARE(rozdil(sloupce(false), stejny, QStringLiteral("<= 14")), QString());
        QCOMPARE(hodnota(QStringLiteral("SELECT quote(txt) FROM cil WHERE klic = 3")), QStringLiteral("''"));
    }
    void tamAZpetShell_data() { tamAZpet_data(); }

    // ----------------------------------------------------------- the reader

    // A table per declared type holding values of the type and texts that
    // are none, exported to XML by the program and imported into an empty
    // copy: the rows and each value's storage class come back, as SQLite
    // stored them. A STRICT copy refuses the texts, lists the records and
    // keeps nothing. (Texts that read as values of the type, such as "True"
    // in a BOOLEAN column or "abcd" in a BLOB one, would come back as those
    // values; the texts here are none.)
    void xmlTextyMimoTyp_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("hodnoty");
        QTest::addColumn<QString>("strictTyp"); // empty: STRICT has no such type
        const QList<QStringList> typy = {
            {"INTEGER", "42, -9223372036854775808, 0, 'TSG1003', 'EARTH', '  x  ', 'N/A', NULL", "INTEGER"},
            {"REAL", "1.5, -0.25, 1e300, 3, 'abc', 'N/A', NULL", "REAL"},
            {"NUMERIC", "12, 2.5, -7, 'x12', 'EARTH', NULL", ""},
            {"DATE", "'2024-03-05', '1999-12-31', 'zítra', 'N/A', NULL", ""},
            {"DATETIME", "'2024-03-05 14:05:09', 'brzy', NULL", ""},
            {"TIME", "'14:05:09', '00:00:00', 'poledne', NULL", ""},
            {"BOOLEAN", "1, 0, 'ano', 'snad', NULL", ""},
            {"BLOB", "x'00ff', x'deadbeef', 'xyz', 'EARTH', NULL", "BLOB"},
        };
        for (const auto& [nazev, mistni] : {std::pair{"Czech", cesky}, std::pair{"English", anglicky}}) {
            for (const QStringList& t : typy)
                QTest::addRow("%s %s", nazev, qPrintable(t[0])) << mistni << t[0] << t[1] << t[2];
        }
    }
    void xmlTextyMimoTyp()
    {
        QFETCH(QLocale, mistni);
        QFETCH(QString, typ);
        QFETCH(QString, hodnoty);
        QFETCH(QString, strictTyp);
        QLocale::setDefault(mistni);
        db.proved(QStringLiteral("DROP TABLE IF EXISTS x_zdroj; DROP TABLE IF EXISTS x_cil; DROP TABLE IF EXISTS x_strict;"
                                 "CREATE TABLE x_zdroj (k INTEGER PRIMARY KEY, v %1);"
                                 "CREATE TABLE x_cil (k INTEGER PRIMARY KEY, v %1);")
                      .arg(typ));
        const QStringList seznam = hodnoty.split(QStringLiteral(", "));
        for (const QString& h : seznam)
            db.proved(QStringLiteral("INSERT INTO x_zdroj (v) VALUES (%1)").arg(h));
        // Texts are there, or the test shows nothing.
        QVERIFY(hodnota(QStringLiteral("SELECT count(*) FROM x_zdroj WHERE typeof(v) = 'text' AND v GLOB '*[a-z]*'"))
                != QLatin1String("0"));

        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT * FROM x_zdroj ORDER BY k"), sada);
        const QString xml = cesta(QStringLiteral("typy.xml"));
        QVERIFY(Export_XML(sada, xml));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("x_cil")));
        QVERIFY(Nacist_XML(xml, t, MistniFormaty()));
        QCOMPARE(t.pocetZaznamu(), qint64(seznam.size()));
        QVERIFY(importujZaznamy(db, QStringLiteral("x_cil"), t));
        // The key is assigned anew, 1 to N as in the source.
        const QString z = QStringLiteral("SELECT k, v, typeof(v) FROM x_zdroj");
        const QString c = QStringLiteral("SELECT k, v, typeof(v) FROM x_cil");
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(z, c)), QStringLiteral("0"));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(c, z)), QStringLiteral("0"));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM x_cil")), QString::number(seznam.size()));

        if (strictTyp.isEmpty())
            return;
        db.proved(QStringLiteral("CREATE TABLE x_strict (k INTEGER PRIMARY KEY, v %1) STRICT").arg(strictTyp));
        TabulkaImportu s;
        s.priprav(Struktura_Tabulky(db, QStringLiteral("x_strict")));
        QVERIFY(Nacist_XML(xml, s, MistniFormaty()));
        QString chyba;
        try {
            importujZaznamy(db, QStringLiteral("x_strict"), s);
        } catch (const Chyba& e) {
            chyba = e.zprava();
        }
        const QString texty = hodnota(QStringLiteral(
            "SELECT count(*) FROM x_zdroj WHERE typeof(v) = 'text'"));
        QVERIFY2(chyba.startsWith(QStringLiteral("Import nebyl proveden, do tabulky „x_strict“ nebylo nic zapsáno.\n"
                                                 "Chybných záznamů: %1\n\n").arg(texty)),
                 qPrintable(chyba));
        const QString prvni = hodnota(QStringLiteral("SELECT min(k) FROM x_zdroj WHERE typeof(v) = 'text'"));
        QVERIFY2(chyba.contains(QStringLiteral("\nZáznam %1: ").arg(prvni)), qPrintable(chyba));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM x_strict")), QStringLiteral("0"));
        QVERIFY(!db.transakceAktivni());
    }

    // --------------------------------------------- a column without a type

    // Regression: a column that declares no type took the field type of the
    // table's first row; with a blob there, the CSV value "2024" was written
    // as the blob X'2024', and every format's texts were read as hexadecimal.
    // Each value is taken by itself now: the text of a number is the number,
    // anything else text, never a blob. The oracle is SQLite's typeof().
    void sloupecBezTypuNebereTypZPrvniRadky_data()
    {
        QTest::addColumn<QString>("pripona");
        QTest::addColumn<QByteArray>("obsah");
        QTest::newRow("CSV") << "csv" << QByteArray("v\n2024\n0.5\nabcd\n007\n\n");
        QTest::newRow("JSON") << "json"
                              << QByteArray(R"([{"v":"2024"},{"v":"0.5"},{"v":"abcd"},{"v":"007"},{"v":null}])");
        QTest::newRow("XML") << "xml"
                             << QByteArray("<d><z><v>2024</v></z><z><v>0.5</v></z><z><v>abcd</v></z><z><v>007</v></z>"
                                           "<z><v/></z></d>");
    }
    void sloupecBezTypuNebereTypZPrvniRadky()
    {
        QFETCH(QString, pripona);
        QFETCH(QByteArray, obsah);
        QLocale::setDefault(cesky);
        db.proved(QStringLiteral("DROP TABLE IF EXISTS b; CREATE TABLE b (v); INSERT INTO b VALUES (x'00ff');"));
        const QString soubor = cesta(QStringLiteral("bez_typu.") + pripona);
        QVERIFY(zapis(soubor, obsah));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("b")));
        QVERIFY(Nacist_Soubor(soubor, formatImportu(soubor), {}, t, MistniFormaty()));
        QVERIFY(importujZaznamy(db, QStringLiteral("b"), t));
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(quote(v) || ':' || typeof(v), ' ') FROM b WHERE rowid > 1")),
                 QStringLiteral("2024:integer 0.5:real 'abcd':text '007':text NULL:null"));
    }

    // A column without a type holding every storage class, exported by the
    // program as CSV, JSON and XML and imported into an empty copy: each
    // value comes back with its storage class (typeof), except what the
    // files cannot tell apart, named here: a text that is exactly the text
    // of a number ('42') comes back as that number; a REAL with a whole value
    // is written as a whole number ("100") and comes back an INTEGER; a blob
    // is written as its hexadecimal text and comes back as that text (a
    // value is never taken for a blob); in CSV and XML an empty text is NULL
    // (their files write it as they write NULL).
    void sloupecBezTypuTamAZpet_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QString>("format");
        for (const auto& [nazev, mistni] : {std::pair{"Czech", cesky}, std::pair{"English", anglicky}})
            for (const char* f : {"csv", "json", "xml"})
                QTest::addRow("%s %s", nazev, f) << mistni << QString::fromLatin1(f);
    }
    void sloupecBezTypuTamAZpet()
    {
        QFETCH(QLocale, mistni);
        QFETCH(QString, format);
        QLocale::setDefault(mistni);
        db.proved(QStringLiteral(
            "DROP TABLE IF EXISTS v_zdroj; DROP TABLE IF EXISTS v_cil;"
            "CREATE TABLE v_zdroj (k INTEGER PRIMARY KEY, v); CREATE TABLE v_cil (k INTEGER PRIMARY KEY, v);"
            "INSERT INTO v_zdroj (v) VALUES ('první'), (2024), (-7), (0.5), (-1.5e-7), (1e20), (0.1 + 0.2), "
            "('abc'), ('007'), (' 5'), ('1.50'), ('1e5'), ('-0'), (''), (NULL), "
            "('42'), (100.0), (x'00ff');"));
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT v FROM v_zdroj ORDER BY k"), sada);
        const QString soubor = cesta(QStringLiteral("bez_typu_tam.") + format);
        if (format == QLatin1String("csv"))
            QVERIFY(Export_CSV(sada, true, '|', soubor));
        else if (format == QLatin1String("json"))
            QVERIFY(Export_JSON(sada, soubor));
        else
            QVERIFY(Export_XML(sada, soubor));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("v_cil")));
        // (A file of one column shows no delimiter: it is given.)
        ParametryImportu parametry;
        parametry.oddelovac = '|';
        QVERIFY(Nacist_Soubor(soubor, formatImportu(soubor), parametry, t, MistniFormaty()));
        QVERIFY(importujZaznamy(db, QStringLiteral("v_cil"), t));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM v_cil")), QStringLiteral("18"));
        const QString prazdny = format == QLatin1String("json") ? QStringLiteral("v") : QStringLiteral("NULL");
        const QString zdroj = QStringLiteral(
            "SELECT k, CASE WHEN v = '' THEN %1 WHEN k = 16 THEN 42 WHEN k = 17 THEN 100 WHEN k = 18 THEN '00FF' "
            "ELSE v END AS v FROM v_zdroj").arg(prazdny);
        const QString rozdil = QStringLiteral(
            "SELECT group_concat(k || ':' || quote(v) || ':' || typeof(v), ' ') FROM (SELECT * FROM (%1) "
            "EXCEPT SELECT k, v FROM v_cil) ").arg(zdroj);
        QCOMPARE(hodnota(rozdil), QString());
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM (SELECT k, v, typeof(v) FROM v_cil "
                                        "EXCEPT SELECT k, v, typeof(v) FROM (%1))").arg(zdroj)),
                 QStringLiteral("0"));
        // The exceptions are as named: without them the rows differ.
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(typeof(v), ' ') FROM v_cil WHERE k >= 16")),
                 QStringLiteral("integer integer text"));
    }

    void format_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QString>("filtr");
        QTest::addColumn<FormatImportu>("format");
        QTest::newRow("CSV filter over the extension") << "a.json" << QByteArray("[]") << "Text CSV (*.csv *.txt)"
                                                       << FormatImportu::Csv;
        QTest::newRow("JSON filter, the program's form") << "a.txt" << QByteArray("a,b") << "Data JSON|*.json;*.ndjson"
                                                         << FormatImportu::Json;
        QTest::newRow("XML filter") << "a.csv" << QByteArray() << "Dokument XML|*.xml" << FormatImportu::Xml;
        QTest::newRow("all files: by the extension") << "a.NDJSON" << QByteArray("x") << "Všechny soubory (*)"
                                                     << FormatImportu::Json;
        QTest::newRow("tsv") << "a.tsv" << QByteArray("[") << QString() << FormatImportu::Csv;
        QTest::newRow("xml") << "a.xml" << QByteArray("x") << QString() << FormatImportu::Xml;
        QTest::newRow("no extension: an array") << "data" << QByteArray("\xEF\xBB\xBF\r\n [") << QString()
                                                << FormatImportu::Json;
        QTest::newRow("unknown extension: an element") << "data.dat" << QByteArray("  <?xml") << QString()
                                                       << FormatImportu::Xml;
        QTest::newRow("UTF-16: an object") << "data.out" << QByteArray("\xFF\xFE \0{\0", 6) << QString()
                                           << FormatImportu::Json;
        QTest::newRow("anything else") << "data" << QByteArray("id;jmeno") << QString() << FormatImportu::Csv;
    }
    void format()
    {
        QFETCH(QString, jmeno);
        QFETCH(QByteArray, obsah);
        QFETCH(QString, filtr);
        QFETCH(FormatImportu, format);
        const QString soubor = cesta(jmeno);
        QVERIFY(zapis(soubor, obsah));
        QCOMPARE(formatImportu(soubor, filtr), format);
    }
};

QTEST_GUILESS_MAIN(TestImportTamAZpet)
#include "test_import_tam_a_zpet.moc"
