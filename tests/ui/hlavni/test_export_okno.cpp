// The export command of the main window: messages, the save dialog's
// parameters, the extension rule, the overwrite question, progress and
// cancel, and the record counter after the walk.
#include "hlavni/hlavni.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"

#include "app/program.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The overwrite question as the tests expect it, word for word; prepsat compares it with the
// second recorded dialog.
const QString kPrepsat = QStringLiteral("Soubor s tímto jménom na určené cestě už existuje. Chcete soubor přepsat?");

} // namespace

// init builds a new target folder, scripted dialogs and window for every test. The database
// e.sqlite is made once in initTestCase and shared, and the tests only run queries on it.
class TestExportOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    // Holds e.sqlite, created once for all tests.
    QTemporaryDir m_data;
    // A new folder for each test, so obsahSlozky lists only what the current test's export wrote.
    std::unique_ptr<QTemporaryDir> m_cil;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QString cesta(const QString& jmeno) const { return m_cil->filePath(jmeno); }
    // Hidden files are listed too, so any hidden file an export leaves behind makes the exact-list
    // comparisons fail.
    QStringList obsahSlozky() const { return QDir(m_cil->path()).entryList(QDir::Files | QDir::Hidden); }

    // Runs the SQL through the action, as the menu does, from the first editor.
    void spust(const QString& sql)
    {
        okno->SynEdit[0]->setText(sql);
        okno->Akce_SpustitSQL->trigger();
    }

    // The database with 25 records in t (and 20,000 in velka), its result of
    // "SELECT * FROM t" on the first record; the dialogs so far forgotten.
    void otevriVysledek(const QString& dotaz = QStringLiteral("SELECT id, name FROM t ORDER BY id"))
    {
        // The scripted open dialog returns this path, so it must be queued before Akce_Otevrit is
        // triggered.
        d->otevreni.append(m_data.filePath(QStringLiteral("e.sqlite")));
        okno->Akce_Otevrit->trigger();
        spust(dotaz);
        // Puts the result on its first record, so the counter reads "1 z 25" before an export; a
        // finished export leaves it at "25 z 25".
        okno->Akce_NaZacatek->trigger();
        // Forgets the open and run dialogs, so in every test d->zaznamy[0] is the export's save
        // dialog.
        d->vymaz();
    }

    // Queues the save dialog's answer: a path and a 1-based filter index (1 XML, 2 JSON, 3 SQL, 4
    // CSV, 5 HTML, in the filter's order). The save dialog itself counts as one record, so an
    // export that shows nothing else leaves exactly one.
    void exportuj(const QString& soubor, int index)
    {
        d->ulozeni.append(VysledekUlozeni{soubor, index});
        okno->Akce_Export->trigger();
    }

private slots:
    void initTestCase()
    {
        // Links the SQLite library into the temporary program folder, where each window built on
        // that path looks for it.
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        // Sets the library before the Spojeni below is used, since no window has loaded it yet.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        Spojeni db;
        db.otevri(m_data.filePath(QStringLiteral("e.sqlite")));
        // Fills t with 25 rows ("jméno 1" to "jméno 25") and velka with 20,000 rows, whose names
        // are 40 hex digits from 20 random bytes.
        db.proved(QStringLiteral(
            "CREATE TABLE t (id INTEGER, name TEXT);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 25)"
            "INSERT INTO t SELECT x, 'jméno ' || x FROM c;"
            "CREATE TABLE velka (id INTEGER, name TEXT);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
            "INSERT INTO velka SELECT x, hex(randomblob(20)) FROM c;"));
    }

    void init()
    {
        // Set for each test and put back to QLocale::c() in cleanup, so the default locale does
        // not carry past a test.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        m_cil = std::make_unique<QTemporaryDir>();
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        // Every action used by the tests needs a window that FormCreate has set up.
        QVERIFY(okno->FormCreate());
    }

    void cleanup()
    {
        // The window is destroyed before neocekavane is checked, so a dialog raised while it
        // closes is caught too.
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        QLocale::setDefault(QLocale::c());
    }

    void bezOtevrenehoVysledku()
    {
        QVERIFY(!okno->Akce_Export->isEnabled());
        // A disabled QAction ignores trigger(), so the slot is called directly to reach its own
        // check for a missing result.
        okno->Akce_ExportExecute();
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].druh, QStringLiteral("schranka"));
        QCOMPARE(d->zaznamy[0].text, QStringLiteral("Není otevřený dataset..."));
        QCOMPARE(d->zaznamy[0].priznaky, priznak::IkonaInfo);
        QCOMPARE(d->zaznamy[0].titulek, titulekAplikace());
    }

    void bezZaznamu()
    {
        // "WHERE 0" opens a result with columns but no rows: the action is enabled, yet the export
        // stops at the notice and never opens the save dialog.
        otevriVysledek(QStringLiteral("SELECT * FROM t WHERE 0"));
        QVERIFY(okno->Akce_Export->isEnabled());
        okno->Akce_Export->trigger();
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].text, QStringLiteral("Databáze neobsahuje žádný záznam ..."));
        QCOMPARE(d->zaznamy[0].priznaky, priznak::IkonaInfo);
        QVERIFY(d->texty(QStringLiteral("ulozit")).isEmpty());
    }

    // The dialog accepted unchanged with the first type writes
    // tabulka_export.xml and nothing else is shown or logged; the grid and the
    // counter then stand on the last record.
    void vychoziVolba()
    {
        otevriVysledek();
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 25"));
        const QString log = okno->SynEdit_log->text();
        exportuj(cesta(QStringLiteral("tabulka_export")), 1);
        QCOMPARE(d->zaznamy.size(), 1);
        const ParametryUlozeni& p = d->zaznamy[0].ulozeni;
        // Pairs of description and pattern, all separated by "|".
        QCOMPARE(p.filtr, QStringLiteral("Dokument XML (*.xml)|*.xml|Format JSON (*.json)|*.json|Výpis SQL (*.sql)|*.sql|"
                                         "Database CSV (*.csv)|*.csv|Dokument HTML (*.html)|*.html"));
        QCOMPARE(p.soubor, QStringLiteral("tabulka_export"));
        QCOMPARE(p.indexFiltru, 1);
        QVERIFY(p.vychoziPripona.isEmpty());
        QVERIFY(!p.dotazNaPrepsani);
        QVERIFY(p.titulek.isEmpty());
        QVERIFY(p.adresar.isEmpty());
        QCOMPARE(obsahSlozky(), QStringList{QStringLiteral("tabulka_export.xml")});
        // UTF-8 BOM, CRLF line ends and two spaces of indent for each level.
        const QByteArray xml = precti(cesta(QStringLiteral("tabulka_export.xml")));
        QVERIFY(xml.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data>\r\n  <zaznam>\r\n"
                               "    <id>1</id>\r\n    <name>jméno 1</name>\r\n"));
        QVERIFY(xml.endsWith("    <id>25</id>\r\n    <name>jméno 25</name>\r\n  </zaznam>\r\n</data>"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("25 z 25"));
        // Row 24 is the 25th record, since rows count from zero.
        QCOMPARE(okno->DBGrid1->currentIndex().row(), 24);
        QCOMPARE(okno->vysledek().cisloZaznamu(), qint64(25));
        QVERIFY(!okno->Akce_Vpred->isEnabled());
        QVERIFY(okno->Akce_NaZacatek->isEnabled());
        QCOMPARE(okno->SynEdit_log->text(), log);
    }

    // The format follows the chosen type, never the typed extension.
    void priponyAFormat_data()
    {
        QTest::addColumn<QString>("napsano");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QByteArray>("zacatek");
        // JSON starts with a BOM too; numbers are written without quotes.
        const QByteArray json = "\xEF\xBB\xBF[\r\n  {\r\n    \"id\": 1,";
        QTest::newRow("vysledek, JSON") << "vysledek" << 2 << "vysledek.json" << json;
        // A typed extension that does not match the chosen type is replaced.
        QTest::newRow("vysledek.txt, JSON") << "vysledek.txt" << 2 << "vysledek.json" << json;
        // The matching extension is kept as typed, whatever its case.
        QTest::newRow("VYSLEDEK.JSON, JSON") << "VYSLEDEK.JSON" << 2 << "VYSLEDEK.JSON" << json;
        // Only the last extension is replaced; the expected INSERT names the table data_tar, the
        // file name with its dot turned into an underscore.
        QTest::newRow("data.tar.gz, SQL") << "data.tar.gz" << 3 << "data.tar.sql"
                                          << QByteArray("BEGIN TRANSACTION;\r\n\r\n-- Table: tabulka\r\n"
                                                        "INSERT INTO data_tar (\"id\", \"name\") VALUES \r\n(1, ");
        // A trailing dot just gets the extension appended; the title is the name without it.
        QTest::newRow("data., HTML") << "data." << 5 << "data.html"
                                     << QByteArray("<!DOCTYPE HTML>\r\n<html lang=\"cs-CZ\">\r\n<head>\r\n"
                                                   "<meta charset=\"utf-8\">\r\n<title>data</title>\r\n");
        // CSV has no BOM and separates fields with "|".
        QTest::newRow("vysledek.xml, CSV") << "vysledek.xml" << 4 << "vysledek.csv"
                                           << QByteArray("id|name\r\n1|jméno 1\r\n2|jméno 2\r\n");
        QTest::newRow("vysledek.json, XML") << "vysledek.json" << 1 << "vysledek.xml"
                                            << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"");
    }
    void priponyAFormat()
    {
        QFETCH(QString, napsano);
        QFETCH(int, index);
        QFETCH(QString, soubor);
        QFETCH(QByteArray, zacatek);
        otevriVysledek();
        exportuj(cesta(napsano), index);
        QCOMPARE(obsahSlozky(), QStringList{soubor});
        const QByteArray obsah = precti(cesta(soubor));
        // On failure the first 200 bytes are printed.
        QVERIFY2(obsah.startsWith(zacatek), obsah.left(200).constData());
        QCOMPARE(d->zaznamy.size(), 1);
    }

    void zrusenyDialog()
    {
        otevriVysledek();
        // A cancelled save dialog: nothing is written and the walk never runs, so the counter
        // stays on the first record.
        d->ulozeni.append(std::nullopt);
        okno->Akce_Export->trigger();
        QVERIFY(obsahSlozky().isEmpty());
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 25"));
    }

    void prepsat_data()
    {
        QTest::addColumn<int>("odpoved");
        QTest::newRow("No") << tlacitko::Ne;
        QTest::newRow("Yes") << tlacitko::Ano;
    }
    void prepsat()
    {
        QFETCH(int, odpoved);
        otevriVysledek();
        const QString soubor = cesta(QStringLiteral("vysledek.csv"));
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 5000 "~" bytes mark the old content; after "Ano" none is left, which shows that the file
        // was rewritten from its start and not only partly overwritten.
        f.write(QByteArray(5000, '~'));
        f.close();
        d->odpovedi.append(odpoved);
        exportuj(cesta(QStringLiteral("vysledek")), 4);
        // Record 0 is the save dialog, record 1 the question.
        QCOMPARE(d->zaznamy.size(), 2);
        QCOMPARE(d->zaznamy[1].druh, QStringLiteral("schranka"));
        QCOMPARE(d->zaznamy[1].titulek, QStringLiteral("Varování"));
        QCOMPARE(d->zaznamy[1].text, kPrepsat);
        QCOMPARE(d->zaznamy[1].priznaky, priznak::AnoNe | priznak::IkonaVarovani | priznak::DruheTlacitko);
        if (odpoved == tlacitko::Ne) {
            // "Ne" leaves both the file and the record pointer as they were.
            QCOMPARE(precti(soubor), QByteArray(5000, '~'));
            QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 25"));
        } else {
            QVERIFY(precti(soubor).startsWith("id|name\r\n1|jméno 1\r\n"));
            QVERIFY(!precti(soubor).contains('~'));
            QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("25 z 25"));
        }
        // Either way only the one file is present afterwards.
        QCOMPARE(obsahSlozky(), QStringList{QStringLiteral("vysledek.csv")});
    }

    // A writer's error reaches the general error report; the program goes on.
    void chybaZapisu()
    {
        otevriVysledek();
        // The folder "neni" does not exist, so the JSON file cannot be created.
        const QString soubor = cesta(QStringLiteral("neni/vysledek.json"));
        exportuj(cesta(QStringLiteral("neni/vysledek")), 2);
        QCOMPARE(d->zaznamy.size(), 2);
        QCOMPARE(d->zaznamy[1].priznaky, priznak::IkonaChyba);
        QVERIFY2(d->zaznamy[1].text.startsWith(QStringLiteral("Soubor \"%1\" nelze vytvořit.\n").arg(soubor)),
                 qPrintable(d->zaznamy[1].text));
        // The error does not disable the command.
        QVERIFY(okno->Akce_Export->isEnabled());
    }

    // The progress dialog: modal, owned by the window, not shown at the start
    // of the walk, "Storno" cancels; a cancelled export leaves no file and an
    // existing one as it was.
    void prubehAStorno_data()
    {
        QTest::addColumn<bool>("existuje");
        QTest::newRow("new file") << false;
        QTest::newRow("existing file") << true;
    }
    void prubehAStorno()
    {
        QFETCH(bool, existuje);
        // 20,000 rows make the walk long enough for its progress dialog to be found while it runs.
        otevriVysledek(QStringLiteral("SELECT * FROM velka"));
        const QString soubor = cesta(QStringLiteral("velka.sql"));
        if (existuje) {
            QFile f(soubor);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("puvodni");
            f.close();
            // For an existing file the overwrite question comes first and is answered "Ano"; only
            // then does the walk begin.
            d->odpovedi.append(tlacitko::Ano);
        }
        bool videno = false;
        QString storno;
        bool modalni = false;
        bool viditelny = true;
        // A zero-delay timer fires at the first event processing, which happens inside the
        // export's walk; if the dialog is not there yet, videno stays false and the test fails.
        QTimer::singleShot(0, okno.get(), [&] {
            auto* prubeh = okno->findChild<QProgressDialog*>(QStringLiteral("Prubeh_Exportu"));
            if (!prubeh)
                return;
            videno = true;
            if (auto* tlacitko = prubeh->findChild<QPushButton*>())
                storno = tlacitko->text();
            // The main window takes no click while the work runs.
            QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Zavrit")), Qt::LeftButton);
            // The connection is still open only if the window ignored the click on Tl_Zavrit.
            modalni = okno->spojeni().pripojeno();
            // Read just after the walk began, so it must still be hidden.
            viditelny = prubeh->isVisible();
            prubeh->cancel();
        });
        exportuj(cesta(QStringLiteral("velka")), 3);
        QVERIFY(videno);
        QCOMPARE(storno, QStringLiteral("Storno"));
        QVERIFY(modalni);
        QVERIFY(!viditelny);
        // A cancelled export leaves no new file, and an existing file keeps its old content.
        QCOMPARE(obsahSlozky(), existuje ? QStringList{QStringLiteral("velka.sql")} : QStringList());
        if (existuje)
            QCOMPARE(precti(soubor), QByteArray("puvodni"));
        // After cancelling, the result is not left paused.
        QVERIFY(!okno->vysledek().pozastavena());
        // The progress dialog is gone once the export returns.
        QVERIFY(!okno->findChild<QProgressDialog*>());
        // Nothing is reported for a cancelled export.
        QCOMPARE(d->zaznamy.size(), existuje ? 2 : 1);
    }
};

QTEST_MAIN(TestExportOkno)
#include "test_export_okno.moc"
