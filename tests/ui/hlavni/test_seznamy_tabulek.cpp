// The table lists follow the schema: a run that creates, drops or renames a
// table refreshes CB_Tabulky (the chosen table stays chosen while it exists),
// the import window's list when it opens next, and the listing on "Tabulky",
// written as connecting writes it; a run that changes no schema rebuilds
// nothing.
#include "hlavni/hlavni.h"
#include "import/import_okno.h"
#include "klavesnice.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"

#include "app/program.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestSeznamyTabulek : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;
    QString m_soubor;

    QString adresarProgramu() const { return m_program.path() + QLatin1Char('/'); }

    static QStringList polozky(const QComboBox* cb)
    {
        QStringList p;
        for (int i = 0; i < cb->count(); ++i)
            p << cb->itemText(i);
        return p;
    }

    // The SQL typed into "SQL 1" over what was there, run with F9.
    void spust(const QString& sql)
    {
        QsciScintilla* e = okno->SynEdit[0];
        // (A modal window closed just now: the main window is active again.)
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(e->viewport()->width() - 20, 5));
        QCOMPARE(QApplication::focusWidget(), e);
        stiskni(Qt::Key_A, Qt::ControlModifier);
        stiskni(Qt::Key_Delete);
        napis(sql);
        stiskni(Qt::Key_F9);
    }

    // Chooses a table in CB_Tabulky with the mouse and the keyboard.
    void vyber(const QString& tabulka)
    {
        QTest::mouseClick(okno->CB_Tabulky, Qt::LeftButton);
        QWidget* seznam = QApplication::activePopupWidget();
        QVERIFY(seznam);
        stiskni(Qt::Key_Home);
        for (int i = 0; i < okno->CB_Tabulky->count(); ++i) {
            if (okno->CB_Tabulky->view()->currentIndex().data().toString() == tabulka)
                break;
            stiskni(Qt::Key_Down);
        }
        stiskni(Qt::Key_Return);
        QCOMPARE(okno->CB_Tabulky->currentText(), tabulka);
    }

    // The listing that connecting to the file writes, in a window of its own.
    QString vypisPriPripojeni()
    {
        THlavni jine(adresarProgramu());
        if (!jine.FormCreate())
            return QStringLiteral("(FormCreate failed)");
        d->otevreni.append(m_soubor);
        jine.Akce_Otevrit->trigger();
        return jine.SynEdit_tab->text();
    }

    // The items of the import window's table list, opened from the menu
    // "Nástroje" with the mouse and closed again.
    QStringList seznamImportu()
    {
        QStringList videno{QStringLiteral("(no window)")};
        azSeUkaze<Timport>(okno.get(), [&](Timport& importOkno) {
            videno = polozky(importOkno.CB_Tabulky);
            stiskni(Qt::Key_Escape);
            if (importOkno.isVisible())
                importOkno.close();
        });
        QMenuBar* lista = okno->menuBar();
        QAction* nastroje = lista->actions().at(1);
        QTest::mouseClick(lista, Qt::LeftButton, {}, lista->actionGeometry(nastroje).center());
        QMenu* menu = nastroje->menu();
        if (!menu->isVisible())
            return {QStringLiteral("(no menu)")};
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(okno->Akce_Import).center());
        return videno;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(adresarProgramu())));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    void init()
    {
        m_soubor = m_data.filePath(QStringLiteral("%1.sqlite").arg(QTest::currentTestFunction()));
        QFile::remove(m_soubor);
        {
            Spojeni db;
            db.otevri(m_soubor);
            db.proved(QStringLiteral("CREATE TABLE b (x); CREATE TABLE a (y, z); CREATE VIEW v AS SELECT 1"));
        }
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(adresarProgramu());
        QVERIFY(okno->FormCreate());
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        d->otevreni.append(m_soubor);
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"a", "b"}));
        d->vymaz();
    }

    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    // Made, dropped, renamed: all three places follow, the choice stays
    // while its table exists.
    void seznamySleduji()
    {
        vyber(QStringLiteral("b"));
        spust(QStringLiteral("CREATE TABLE c (id INTEGER PRIMARY KEY AUTOINCREMENT, w)"));
        QVERIFY(d->zaznamy.isEmpty());
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"a", "b", "c", "sqlite_sequence"}));
        QCOMPARE(okno->CB_Tabulky->currentText(), QStringLiteral("b"));
        QCOMPARE(okno->SynEdit_tab->text(), vypisPriPripojeni());
        QVERIFY(okno->SynEdit_tab->text().contains(QStringLiteral("\r\n-- c\r\n-- =\r\nid, w\r\n")));
        QCOMPARE(seznamImportu(), (QStringList{"a", "b", "c"}));

        spust(QStringLiteral("DROP TABLE b"));
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"a", "c", "sqlite_sequence"}));
        QCOMPARE(okno->CB_Tabulky->currentText(), QStringLiteral("a"));
        QCOMPARE(okno->SynEdit_tab->text(), vypisPriPripojeni());

        vyber(QStringLiteral("c"));
        spust(QStringLiteral("ALTER TABLE c RENAME TO \"nová c\""));
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"a", "nová c", "sqlite_sequence"}));
        QCOMPARE(okno->CB_Tabulky->currentText(), QStringLiteral("a"));
        QCOMPARE(okno->SynEdit_tab->text(), vypisPriPripojeni());
        QCOMPARE(seznamImportu(), (QStringList{"a", "nová c"}));
        QVERIFY(d->neocekavane.isEmpty());
    }

    // Runs that change no schema rebuild nothing: the listing keeps what the
    // user wrote into it, the list sends no change.
    void bezZmenyNicNeprestavi_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("a query") << "SELECT * FROM a";
        QTest::newRow("rows written") << "INSERT INTO a VALUES (1, 2); UPDATE a SET y = 3";
        QTest::newRow("a failure") << "SELECT nic FROM a";
        QTest::newRow("made and rolled back") << "BEGIN; CREATE TABLE d (x); ROLLBACK";
        QTest::newRow("a temporary table") << "CREATE TEMP TABLE docasna (x)";
    }
    void bezZmenyNicNeprestavi()
    {
        QFETCH(QString, sql);
        // The listing is an editor: a note of the user's own.
        QsciScintilla* vypis = okno->SynEdit_tab;
        vypis->setFocus();
        stiskni(Qt::Key_End, Qt::ControlModifier);
        napis(QStringLiteral("-- poznámka"));
        const QString predtim = vypis->text();
        QSignalSpy zmenyVypisu(vypis, &QsciScintilla::textChanged);
        QSignalSpy zmenySeznamu(okno->CB_Tabulky->model(), &QAbstractItemModel::rowsRemoved);
        spust(sql);
        QCOMPARE(vypis->text(), predtim);
        QCOMPARE(zmenyVypisu.count(), 0);
        QCOMPARE(zmenySeznamu.count(), 0);
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"a", "b"}));
    }

    // A failing text that made a table before its error, and a table made
    // by another program between two runs: the next run shows them.
    void zmenaPredChybouAZvenku()
    {
        spust(QStringLiteral("CREATE TABLE d (x);\nSELECT nic FROM a"));
        QCOMPARE(d->texty(QStringLiteral("schranka")).size(), 1);
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"a", "b", "d"}));
        {
            Spojeni jine;
            jine.otevri(m_soubor);
            jine.proved(QStringLiteral("CREATE TABLE zvenku (x)"));
        }
        spust(QStringLiteral("SELECT 1"));
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"a", "b", "d", "zvenku"}));
        QCOMPARE(okno->SynEdit_tab->text(), vypisPriPripojeni());
        // Closed and opened again: the lists of the connect, as before.
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Zavrit")), Qt::LeftButton);
        QCOMPARE(okno->CB_Tabulky->count(), 0);
        d->otevreni.append(m_soubor);
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
        spust(QStringLiteral("CREATE TABLE e (x)"));
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"a", "b", "d", "e", "zvenku"}));
    }

    // "Spustit skript ze souboru…" chosen in the menu "Soubor": the tables
    // the script made and dropped are in the lists when it is done; a script
    // that fails leaves nothing of itself, the lists as they were.
    void skriptZeSouboru()
    {
        const auto spustSkript = [&](const QByteArray& obsah) {
            const QString skript = m_data.filePath(QStringLiteral("skript.sql"));
            QVERIFY(zapis(skript, obsah));
            d->otevreni.append(skript);
            QMenuBar* lista = okno->menuBar();
            auto* soubor = lista->findChild<QMenu*>(QStringLiteral("HMenu"));
            QVERIFY(soubor);
            QTest::mouseClick(lista, Qt::LeftButton, {}, lista->actionGeometry(soubor->menuAction()).center());
            QTRY_VERIFY(soubor->isVisible());
            QTest::mouseClick(soubor, Qt::LeftButton, {}, soubor->actionGeometry(okno->Akce_SpustitSkript).center());
        };
        vyber(QStringLiteral("b"));
        spustSkript("CREATE TABLE \"ze skriptu\" (x);\nINSERT INTO \"ze skriptu\" VALUES (1);\nDROP TABLE a;\n");
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Skript ze souboru „skript.sql“ je dokončen.\r\nProvedeno příkazů: 3")});
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"b", "ze skriptu"}));
        QCOMPARE(okno->CB_Tabulky->currentText(), QStringLiteral("b"));
        QCOMPARE(okno->SynEdit_tab->text(), vypisPriPripojeni());
        QCOMPARE(seznamImportu(), (QStringList{"b", "ze skriptu"}));

        d->vymaz();
        spustSkript("CREATE TABLE jina (x);\nSELECT nic FROM b;\n");
        QCOMPARE(d->zaznamy.size(), 2);
        QCOMPARE(d->zaznamy.constLast().titulek, QStringLiteral("Chyba"));
        QCOMPARE(polozky(okno->CB_Tabulky), (QStringList{"b", "ze skriptu"}));
        QCOMPARE(okno->SynEdit_tab->text(), vypisPriPripojeni());
    }
};

QTEST_MAIN(TestSeznamyTabulek)
#include "test_seznamy_tabulek.moc"
