// Databases made by someone else, in the main window: hostile schemas open
// with the window usable at once, expensive views stop on "Storno", and
// every way of opening a file gives a connection that does not trust the
// file's schema.
#include "hlavni/hlavni.h"
#include "pri_okne_prubehu.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "data/schema.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

namespace {

// SQLite's heap at its peak since the last call, above what it held at that
// call; read from the loaded library.
qint64 spickaSqlite()
{
    void* knihovna = dlopen(QFile::encodeName(sqlite::knihovna()).constData(), RTLD_NOW | RTLD_LOCAL);
    static auto spicka = reinterpret_cast<decltype(&sqlite3_memory_highwater)>(dlsym(knihovna, "sqlite3_memory_highwater"));
    static auto pouzito = reinterpret_cast<decltype(&sqlite3_memory_used)>(dlsym(knihovna, "sqlite3_memory_used"));
    static qint64 zaklad = 0;
    const qint64 v = spicka(1) - zaklad;
    zaklad = pouzito();
    return v;
}

void vytvor(const QString& soubor, const QString& sql)
{
    Spojeni db;
    db.otevri(soubor);
    db.proved(sql);
}

} // namespace

class TestCiziSouboryOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    int m_cislo = 0;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QString novaCesta() { return m_data.filePath(QStringLiteral("c%1.sqlite").arg(++m_cislo)); }

    void otevri(const QString& soubor)
    {
        d->otevreni.append(soubor);
        okno->Akce_Otevrit->trigger();
        QVERIFY(okno->spojeni().pripojeno());
    }

    // Types nothing: puts the text into "SQL 1" and presses F9 in the
    // editor that has the focus, as the user does.
    void spustF9(const QString& sql)
    {
        okno->PageControlSQL->setCurrentIndex(0);
        okno->SynEdit[0]->setText(sql);
        // A progress window of an earlier run may have taken the activation.
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        okno->SynEdit[0]->setFocus();
        QTRY_VERIFY(okno->SynEdit[0]->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
    }

    void init()
    {
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        QVERIFY(okno->FormCreate());
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
    }

    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    // Opening a hostile file: the listing is made from the schema alone and
    // cut where a definition is too long; SQLite's heap stays small; the
    // window then works as usual.
    void otevreniNepratelskehoSouboru_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("vypis");
        QStringList sloupce{QStringLiteral("c0 TEXT")}, jmena{QStringLiteral("c0")};
        for (int i = 1; i < 24; ++i) {
            sloupce << QStringLiteral("c%1 TEXT AS (c%2 || c%2)").arg(i).arg(i - 1);
            jmena << QStringLiteral("c%1").arg(i);
        }
        QTest::newRow("generated columns doubling")
            << QStringLiteral("CREATE TABLE g (%1); INSERT INTO g (c0) VALUES ('ab');").arg(sloupce.join(QStringLiteral(", ")))
            << QStringLiteral("-- g\r\n-- =\r\n") + jmena.join(QStringLiteral(", ")) + QStringLiteral("\r\n");
        // Just under the longest statement of a schema that a file may have.
        const QString carky = QStringLiteral("CREATE TABLE t (x TEXT DEFAULT '%1', y)")
                                  .arg(QStringList(740'000, QStringLiteral("a")).join(QLatin1Char(',')));
        QTest::newRow("1.5 MB of commas")
            << carky
            << QStringLiteral("-- t\r\n-- =\r\nx, y\r\n\r\n-- Definice je příliš dlouhá (%1 znaků), vypsáno je jen prvních %2 znaků:\r\n")
                   .arg(QLocale().toString(carky.size()), QLocale().toString(kNejdelsiDefinice));
    }
    void otevreniNepratelskehoSouboru()
    {
        QFETCH(QString, sql);
        QFETCH(QString, vypis);
        const QString soubor = novaCesta();
        vytvor(soubor, sql);
        spickaSqlite();
        otevri(soubor);
        QVERIFY2(spickaSqlite() < (40 << 20), qPrintable(QString::number(spickaSqlite())));
        QVERIFY2(okno->SynEdit_tab->text().contains(vypis), qPrintable(okno->SynEdit_tab->text().left(300)));
        QVERIFY(okno->SynEdit_tab->text().size() < 4 * kNejdelsiDefinice);
        QCOMPARE(okno->La_Soubor->text(), soubor);
        QCOMPARE(okno->CB_Tabulky->count(), 1);
        QCOMPARE(d->zaznamy.size(), 1); // the open dialog, nothing else
        spustF9(QStringLiteral("SELECT 1 AS a UNION ALL SELECT 2"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 2"));
    }

    // A schema with a statement longer than a file's schema may have (3 MB
    // of commas; a CHECK list of that length would cost SQLite seconds and
    // hundreds of megabytes): the window says so in Czech at once, stays
    // without a database, and opens the next file as usual.
    void dlouheSchemaOdmitnuto()
    {
        const QString soubor = novaCesta();
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x CHECK (x IN (%1)), y)")
                           .arg(QStringList(1'500'000, QStringLiteral("1")).join(QLatin1Char(','))));
        d->otevreni.append(soubor);
        okno->Akce_Otevrit->trigger();
        QVERIFY(!okno->spojeni().pripojeno());
        QCOMPARE(d->texty(QStringLiteral("zprava")),
                 QStringList{QStringLiteral("Chyba připojení k databázi.\nSchéma souboru obsahuje příkaz delší než "
                                            "%1 bajtů. SQLite při čtení schématu sestavuje každý jeho výraz, "
                                            "což by u tak dlouhého příkazu trvalo neúměrně dlouho a spotřebovalo "
                                            "mnoho paměti; takový soubor program neotevře.")
                                 .arg(QLocale().toString(1'500'000))});
        d->vymaz();
        const QString dalsi = novaCesta();
        vytvor(dalsi, QStringLiteral("CREATE TABLE u (a);"));
        otevri(dalsi);
        QCOMPARE(d->zaznamy.size(), 1); // the open dialog, nothing else
    }

    // Views whose first row is expensive, selected with F9: the progress
    // window shows and "Storno" stops the run; the window goes on.
    void drahyPohledZastaviStorno_data()
    {
        QTest::addColumn<QString>("pohled");
        QTest::newRow("recursive CTE, one row")
            << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) AS m FROM c";
        QTest::newRow("recursive CTE, endless rows")
            << "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x, 'řádek ' || x AS r FROM c";
        QTest::newRow("join bomb") << "SELECT count(*) AS n FROM t a, t b, t c, t d, t e";
    }
    void drahyPohledZastaviStorno()
    {
        QFETCH(QString, pohled);
        const QString soubor = novaCesta();
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x);"
                                      "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 1000)"
                                      " INSERT INTO t SELECT i FROM r;"
                                      "CREATE VIEW drahy AS ") + pohled);
        otevri(soubor);
        d->vymaz();
        PriOknePrubehu storno(*okno, QStringLiteral("Prubeh_SQL"), klikniStorno, 30000);
        spustF9(QStringLiteral("SELECT * FROM drahy"));
        QVERIFY(storno.hotovo());
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Zpracování bylo přerušeno.")});
        QVERIFY(!okno->vysledek().otevrena());
        QCOMPARE(okno->DBGrid1->model()->rowCount(), 0);
        QVERIFY(!okno->findChild<QProgressDialog*>(QStringLiteral("Prubeh_SQL")));
        spustF9(QStringLiteral("SELECT x FROM t LIMIT 3"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("3 z 3"));
    }

    // A view whose one value would be bigger than a value may be: refused
    // at once, with the bound said in Czech, instead of building it.
    void obriHodnotaPohledu()
    {
        const QString soubor = novaCesta();
        vytvor(soubor, QStringLiteral("CREATE VIEW obri AS SELECT length(replace(hex(zeroblob(60000000)), '0', 'ab')) AS n"));
        otevri(soubor);
        d->vymaz();
        spustF9(QStringLiteral("SELECT * FROM obri"));
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Chyba: SQLite3Connection1 : string or blob too big\r\n"
                                            "Hodnota nebo řádek by měly víc než %1 bajtů, a tolik program nedovolí.")
                                 .arg(QLocale().toString(100'000'000))});
        QVERIFY(!okno->vysledek().otevrena());
    }

    // Whichever way the file is opened, its views and triggers may call
    // only innocuous functions and virtual tables: where the file lies stays
    // hidden from it, and the message says how to trust a file on purpose.
    void schemaSouboruBezDuvery_data()
    {
        QTest::addColumn<QString>("cesta");
        QTest::newRow("Otevřít") << "otevrit";
        QTest::newRow("Nový") << "novy";
        QTest::newRow("history") << "historie";
        QTest::newRow("command line") << "prikazova_radka";
    }
    void schemaSouboruBezDuvery()
    {
        QFETCH(QString, cesta);
        const QString soubor = novaCesta();
        const QString pohled = QStringLiteral("CREATE VIEW unik AS SELECT file AS u FROM pragma_database_list WHERE name = 'main'");
        if (cesta == QLatin1String("novy")) {
            d->ulozeni.append(VysledekUlozeni{soubor, 1});
            okno->Akce_Novy->trigger();
            QVERIFY(okno->spojeni().pripojeno());
            spustF9(pohled);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList());
        } else {
            vytvor(soubor, pohled);
            if (cesta == QLatin1String("otevrit")) {
                otevri(soubor);
            } else if (cesta == QLatin1String("historie")) {
                otevri(soubor);
                okno->Akce_Zavrit->trigger();
                QVERIFY(!okno->spojeni().pripojeno());
                okno->Menu_Hist[0]->trigger();
            } else {
                okno->Otevrit_Soubor(soubor);
            }
        }
        QCOMPARE(okno->La_Soubor->text(), soubor);
        d->vymaz();
        spustF9(QStringLiteral("SELECT * FROM unik"));
        const QStringList chyby = d->texty(QStringLiteral("schranka"));
        QCOMPARE(chyby.size(), 1);
        QVERIFY2(chyby[0].startsWith(QStringLiteral("Chyba: SQLite3Connection1 : unsafe use of virtual table "
                                                     "\"pragma_database_list\"\r\nSchéma souboru volá funkci nebo virtuální tabulku")),
                 qPrintable(chyby[0]));
        QVERIFY(chyby[0].endsWith(QStringLiteral("PRAGMA trusted_schema = ON.")));
        // The user may trust it on purpose.
        d->vymaz();
        spustF9(QStringLiteral("PRAGMA trusted_schema = ON; SELECT u FROM unik"));
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList());
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 1"));
        QCOMPARE(okno->vysledek().surovyText(0, 0), soubor);
    }
};

QTEST_MAIN(TestCiziSouboryOkno)
#include "test_cizi_soubory_okno.moc"
