/*
 * Tests the helpers behind the export file dialog: the filter string, the choice of export type
 * and extension from a filter index, and the handling of extensions in file names. Each *_data
 * slot builds a table of rows, and the slot of the same name reads one row at a time with QFETCH.
 * The indexes used in the typyPodleIndexu and opravaPripony rows are the positions of the entries
 * in the filter string, counted from 1.
 */
#include "export/typy_exportu.h"

#include <QTest>

class TestExportTypy : public QObject {
    Q_OBJECT

private slots:
    // The filter alternates descriptions and patterns, separated by '|', in the order XML, JSON,
    // SQL, CSV, HTML; that order is what gives indexes 1 to 5 their meaning below.
    void filtr()
    {
        QCOMPARE(filtrExportu(),
                 QStringLiteral("Dokument XML (*.xml)|*.xml|Format JSON (*.json)|*.json|Výpis SQL (*.sql)|*.sql|"
                                "Database CSV (*.csv)|*.csv|Dokument HTML (*.html)|*.html"));
    }

    // Indexes count from 1. The rows for 0 and 6, just outside 1..5, expect the first type, XML
    // with ".xml".
    void typyPodleIndexu_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("pripona");
        QTest::newRow("1 XML") << 1 << int(TypExportu::XML) << ".xml";
        QTest::newRow("2 JSON") << 2 << int(TypExportu::JSON) << ".json";
        QTest::newRow("3 SQL") << 3 << int(TypExportu::SQL) << ".sql";
        QTest::newRow("4 CSV") << 4 << int(TypExportu::CSV) << ".csv";
        QTest::newRow("5 HTML") << 5 << int(TypExportu::HTML) << ".html";
        QTest::newRow("0 is the first type") << 0 << int(TypExportu::XML) << ".xml";
        QTest::newRow("6 is the first type") << 6 << int(TypExportu::XML) << ".xml";
    }
    void typyPodleIndexu()
    {
        QFETCH(int, index);
        QFETCH(int, typ);
        QFETCH(QString, pripona);
        QCOMPARE(int(typSouboruExportu(index).typ), typ);
        QCOMPARE(typSouboruExportu(index).pripona, pripona);
    }

    // The extension is taken from the last dot of the last path part, with the dot kept.
    // "data.tar.gz" gives ".gz", a trailing dot gives ".", and a dot that appears only in a folder
    // name gives "". The letter case is kept.
    void pripona_data()
    {
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QString>("pripona");
        QTest::newRow("none") << "/tmp/vysledek" << "";
        QTest::newRow("one") << "/tmp/vysledek.txt" << ".txt";
        QTest::newRow("last dot") << "/tmp/data.tar.gz" << ".gz";
        QTest::newRow("trailing dot") << "/tmp/data." << ".";
        QTest::newRow("dot in a folder only") << "/tmp/a.b/vysledek" << "";
        QTest::newRow("only an extension") << "/tmp/.json" << ".json";
        QTest::newRow("no folder") << "tabulka_export.XML" << ".XML";
    }
    void pripona()
    {
        QFETCH(QString, soubor);
        QFETCH(QString, pripona);
        QCOMPARE(priponaSouboru(soubor), pripona);
    }

    // An existing extension that equals the wanted one apart from ASCII case is kept
    // ("VYSLEDEK.JSON"). Any other extension is replaced, and a name without one gets the wanted
    // extension appended. Example: "a.htm" with ".html" becomes "a.html", because ".htm" is not
    // equal to ".html". "a.HTMĹ" is also replaced, because Ĺ is not lowered to ĺ.
    void opravaPripony_data()
    {
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("vysledek");
        QTest::newRow("unchanged name, first type") << "/d/tabulka_export" << 1 << "/d/tabulka_export.xml";
        QTest::newRow("vysledek + JSON") << "/d/vysledek" << 2 << "/d/vysledek.json";
        QTest::newRow("vysledek.txt + JSON") << "/d/vysledek.txt" << 2 << "/d/vysledek.json";
        QTest::newRow("VYSLEDEK.JSON kept") << "/d/VYSLEDEK.JSON" << 2 << "/d/VYSLEDEK.JSON";
        QTest::newRow("data.tar.gz + SQL") << "/d/data.tar.gz" << 3 << "/d/data.tar.sql";
        QTest::newRow("data. + HTML") << "/d/data." << 5 << "/d/data.html";
        QTest::newRow("vysledek.xml + CSV") << "/d/vysledek.xml" << 4 << "/d/vysledek.csv";
        QTest::newRow("mixed case kept") << "/d/Vysledek.Csv" << 4 << "/d/Vysledek.Csv";
        QTest::newRow("non-ASCII letter is not lowered") << "/d/a.HTMĹ" << 5 << "/d/a.html";
        QTest::newRow("dot in a folder") << "/d/x.y/vysledek" << 3 << "/d/x.y/vysledek.sql";
        QTest::newRow("longer extension") << "/d/a.htm" << 5 << "/d/a.html";
        QTest::newRow("Czech name") << "/d/Přehled 2024" << 5 << "/d/Přehled 2024.html";
    }
    void opravaPripony()
    {
        QFETCH(QString, soubor);
        QFETCH(int, index);
        QFETCH(QString, vysledek);
        QCOMPARE(opravPriponu(soubor, typSouboruExportu(index).pripona), vysledek);
    }

    // The result is the last path part without its last extension, so inner dots stay. "/d/.html"
    // gives an empty name.
    void jmenoBezPripony_data()
    {
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QString>("jmeno");
        QTest::newRow("default") << "/d/tabulka_export.html" << "tabulka_export";
        QTest::newRow("spaces and digits") << "/d/Přehled 2024.html" << "Přehled 2024";
        QTest::newRow("inner dots stay") << "/d/moje data.2024.sql" << "moje data.2024";
        QTest::newRow("folder with a dot") << "/d.x/jmeno" << "jmeno";
        QTest::newRow("only an extension") << "/d/.html" << "";
    }
    void jmenoBezPripony()
    {
        QFETCH(QString, soubor);
        QFETCH(QString, jmeno);
        // The leading :: selects the free function, because this slot has the same name.
        QCOMPARE(::jmenoBezPripony(soubor), jmeno);
    }
};

QTEST_GUILESS_MAIN(TestExportTypy)
#include "test_export_typy.moc"
