// The grids at work: a range of cells copied with Ctrl+C or "Kopírovat" as
// tab-separated lines that a spreadsheet (here Python's csv reader with the
// excel-tab dialect) reads back as the same cells, one cell as its value
// alone; record navigation unchanged by the wider selection; NULL drawn
// apart from an empty text in the result grid and the import grid, and named
// "NULL" to screen readers.
#include "hlavni/hlavni.h"
#include "import/import_okno.h"
#include "klavesnice.h"
#include "mrizka/text_bunky.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"

#include "app/program.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The long text that the grid shows cut.
const QString kDlouhy = QStringLiteral("dlouhý ").repeated(300) + QStringLiteral("konec");

using Radky = QList<QStringList>;

// How many pixels of the rectangle have the colour.
int pixelu(const QImage& obraz, const QRect& kde, QRgb barva)
{
    int n = 0;
    for (int y = kde.top(); y <= kde.bottom(); ++y)
        for (int x = kde.left(); x <= kde.right(); ++x)
            if ((obraz.pixel(x, y) & 0xFFFFFF) == (barva & 0xFFFFFF))
                ++n;
    return n;
}

} // namespace

class TestRozsahANull : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    QString m_python;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QTableView* mriz() const { return okno->DBGrid1; }
    QPoint stred(int radek, int sloupec) const
    {
        return mriz()->visualRect(mriz()->model()->index(radek, sloupec)).center();
    }
    void klik(int radek, int sloupec, Qt::KeyboardModifiers s = {})
    {
        QTest::mouseClick(mriz()->viewport(), Qt::LeftButton, s, stred(radek, sloupec));
    }

    // What the clipboard holds, read as a spreadsheet reads pasted text.
    Radky vlozitDoTabulky()
    {
        const QString soubor = m_data.filePath(QStringLiteral("schranka.txt"));
        if (!zapis(soubor, QGuiApplication::clipboard()->text().toUtf8()))
            return {{QStringLiteral("(cannot write)")}};
        QProcess p;
        p.start(m_python, {QStringLiteral("-c"),
                           QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                          "    json.dump(list(csv.reader(f, dialect='excel-tab')), sys.stdout)\n"),
                           soubor});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {{QStringLiteral("(python failed)"), QString::fromUtf8(p.readAllStandardError())}};
        Radky radky;
        for (const QJsonValue& r : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
            QStringList bunky;
            for (const QJsonValue& b : r.toArray())
                bunky << b.toString();
            radky << bunky;
        }
        return radky;
    }

private slots:
    void initTestCase()
    {
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!m_python.isEmpty(), "python3 (scripts/install-deps.sh) is needed");
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        Spojeni db;
        db.otevri(m_data.filePath(QStringLiteral("bunky.sqlite")));
        db.proved(QStringLiteral(
                      "CREATE TABLE v (id INTEGER PRIMARY KEY, text TEXT, cislo REAL, jine TEXT);"
                      "INSERT INTO v VALUES (1, 'obyčejný', 1.5, '');"
                      "INSERT INTO v VALUES (2, 'tab' || char(9) || 'uvnitř', NULL, NULL);"
                      "INSERT INTO v VALUES (3, 'řádek' || char(10) || 'druhý', 2.25, 'uvozovky \"x\"');"
                      "INSERT INTO v VALUES (4, 'CR' || char(13) || 'LF' || char(13, 10), -3, '');"
                      "INSERT INTO v VALUES (5, '%1', 0, NULL);"
                      "CREATE TABLE z (id INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER);")
                      .arg(kDlouhy));
    }

    void init()
    {
        QLocale::setDefault(QLocale::c());
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        QVERIFY(okno->FormCreate());
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        d->otevreni.append(m_data.filePath(QStringLiteral("bunky.sqlite")));
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), okno->SynEdit[0]);
        napis(QStringLiteral("SELECT * FROM v ORDER BY id"));
        stiskni(Qt::Key_F9);
        QCOMPARE(okno->vysledek().pocetZaznamu(), qint64(5));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("5 z 5"));
        d->vymaz();
    }

    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        QLocale::setDefault(QLocale::c());
    }

    // ------------------------------------------------------------ copying

    // A range chosen with the mouse (a click, then Shift and a click), or
    // with the keyboard (Shift and arrows), copied with Ctrl+C or the
    // pop-up menu, pastes as the same cells: the whole values, tabs, line
    // breaks and quotes inside them kept, NULL empty.
    void rozsah_data()
    {
        QTest::addColumn<bool>("klavesnici");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("cesky");
        for (const bool klavesnici : {false, true})
            for (const bool menu : {false, true})
                QTest::addRow("%s, %s", klavesnici ? "Shift and arrows" : "Shift and a click",
                              menu ? "Kopírovat" : "Ctrl+C")
                    << klavesnici << menu << false;
        QTest::newRow("Czech settings") << false << false << true;
    }
    void rozsah()
    {
        QFETCH(bool, klavesnici);
        QFETCH(bool, menu);
        QFETCH(bool, cesky);
        if (cesky) {
            QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
            stiskni(Qt::Key_F9);
        }
        klik(0, 0);
        QCOMPARE(QApplication::focusWidget(), mriz());
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 5"));
        if (klavesnici) {
            for (int i = 0; i < 4; ++i)
                stiskni(Qt::Key_Down, Qt::ShiftModifier);
            for (int i = 0; i < 3; ++i)
                stiskni(Qt::Key_Right, Qt::ShiftModifier);
        } else {
            klik(4, 3, Qt::ShiftModifier);
        }
        // The current cell is the range's far corner, and its record current.
        QCOMPARE(mriz()->currentIndex(), mriz()->model()->index(4, 3));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("5 z 5"));
        QCOMPARE(mriz()->selectionModel()->selectedIndexes().size(), 20);

        QGuiApplication::clipboard()->setText(QStringLiteral("dříve"));
        if (menu) {
            // A right click inside the range keeps it.
            QTest::mouseClick(mriz()->viewport(), Qt::RightButton, {}, stred(2, 2));
            QCOMPARE(mriz()->selectionModel()->selectedIndexes().size(), 20);
            QContextMenuEvent udalost(QContextMenuEvent::Mouse, stred(2, 2),
                                      mriz()->viewport()->mapToGlobal(stred(2, 2)));
            QApplication::sendEvent(mriz()->viewport(), &udalost);
            auto* nabidka = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(nabidka);
            QVERIFY(okno->Akce_Kopirovat->isEnabled());
            QTest::mouseClick(nabidka, Qt::LeftButton, {}, nabidka->actionGeometry(okno->Akce_Kopirovat).center());
        } else {
            stiskni(Qt::Key_C, Qt::ControlModifier);
        }
        const QString c15 = cesky ? QStringLiteral("1,5") : QStringLiteral("1.5");
        const QString c225 = cesky ? QStringLiteral("2,25") : QStringLiteral("2.25");
        const Radky ocekavane = {
            {"1", "obyčejný", c15, ""},
            {"2", "tab\tuvnitř", "", ""},
            {"3", "řádek\ndruhý", c225, "uvozovky \"x\""},
            {"4", "CR\rLF\r\n", "-3", ""},
            {"5", kDlouhy, "0", ""},
        };
        QCOMPARE(vlozitDoTabulky(), ocekavane);
        // The grid itself shows the long value cut.
        QVERIFY(mriz()->model()->index(4, 1).data().toString().size() < kDlouhy.size());
    }

    // Cells picked with Ctrl and clicks: the rows and columns they touch,
    // the cells not picked empty. One cell: its value alone, unquoted.
    void vyberBunek()
    {
        klik(0, 1);
        klik(2, 3, Qt::ControlModifier);
        stiskni(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(vlozitDoTabulky(), (Radky{{"obyčejný", ""}, {"", "uvozovky \"x\""}}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("obyčejný\t\r\n\t\"uvozovky \"\"x\"\"\"\r\n"));

        klik(1, 1);
        stiskni(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("tab\tuvnitř"));
        // A whole column through its header.
        QTest::mouseClick(mriz()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(mriz()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
        stiskni(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(vlozitDoTabulky(), (Radky{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}));
    }

    // The navigator and the counter work as before: a move makes the new
    // record's cell the only one selected.
    void navigaceSRozsahem()
    {
        klik(1, 0);
        klik(3, 2, Qt::ShiftModifier);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("4 z 5"));
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_NaZacatek")), Qt::LeftButton);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 5"));
        QCOMPARE(mriz()->currentIndex().row(), 0);
        QCOMPARE(mriz()->selectionModel()->selectedIndexes().size(), 1);
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Vpred")), Qt::LeftButton);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 5"));
        mriz()->setFocus();
        stiskni(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("3 z 5"));
    }

    // ------------------------------------------------------------ NULL

    // NULL and an empty text: both without text; NULL shaded and "NULL" to
    // screen readers, reached with the arrow keys.
    void nullVMrizce()
    {
        const QModelIndex nul = mriz()->model()->index(1, 2);   // cislo NULL
        const QModelIndex prazdny = mriz()->model()->index(0, 3); // jine ''
        QCOMPARE(nul.data().toString(), QString());
        QCOMPARE(prazdny.data().toString(), QString());
        QVERIFY(nul.data(Qt::BackgroundRole).canConvert<QBrush>());
        QVERIFY(!prazdny.data(Qt::BackgroundRole).isValid());
        QCOMPARE(nul.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("NULL"));
        QVERIFY(prazdny.data(Qt::AccessibleDescriptionRole).toString().isEmpty());

        // Drawn: grey lines in the NULL cell, none in the empty one.
        klik(4, 0);
        const QImage obraz = mriz()->viewport()->grab().toImage();
        QVERIFY(pixelu(obraz, mriz()->visualRect(nul).adjusted(1, 1, -1, -1), kBarvaCarNull) > 4);
        QCOMPARE(pixelu(obraz, mriz()->visualRect(prazdny).adjusted(1, 1, -1, -1), kBarvaCarNull), 0);

        // What a screen reader is told of the current cell.
        klik(0, 2);
        stiskni(Qt::Key_Down);
        QCOMPARE(mriz()->currentIndex(), nul);
        QAccessibleInterface* tabulka = QAccessible::queryAccessibleInterface(mriz());
        QVERIFY(tabulka && tabulka->tableInterface());
        QAccessibleInterface* bunka = tabulka->tableInterface()->cellAt(1, 2);
        QVERIFY(bunka);
        QCOMPARE(bunka->text(QAccessible::Description), QStringLiteral("NULL"));
        QCOMPARE(tabulka->tableInterface()->cellAt(0, 3)->text(QAccessible::Description), QString());
        QCOMPARE(tabulka->tableInterface()->cellAt(1, 2)->text(QAccessible::Name), QString());
    }

    // The import grid: an empty element is NULL, shaded; a text of blanks
    // is not. The key column, empty until the database gives the keys, keeps
    // its plain grey and is read out as NULL.
    void nullVImportu()
    {
        const QString xml = m_data.filePath(QStringLiteral("z.xml"));
        QVERIFY(zapis(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n"
                           "<z><jmeno/><pocet>1</pocet></z>\n"
                           "<z><jmeno>   </jmeno><pocet>2</pocet></z>\n</data>\n"));
        bool videno = false;
        azSeUkaze<Timport>(okno.get(), [&](Timport& okenko) {
            Timport* importOkno = &okenko;
            QTest::mouseClick(importOkno->CB_Tabulky, Qt::LeftButton);
            stiskni(Qt::Key_End);
            stiskni(Qt::Key_Return);
            [&] { QCOMPARE(importOkno->CB_Tabulky->currentText(), QStringLiteral("z")); }();
            d->otevreni.append(xml);
            QTest::mouseClick(importOkno->Tl_OtevritSoubor, Qt::LeftButton);
            QAbstractItemModel* model = importOkno->DBGrid1->model();
            [&] {
                QCOMPARE(model->rowCount(), 2);
                const QModelIndex nul = model->index(0, 1), mezery = model->index(1, 1), klic = model->index(0, 0);
                QCOMPARE(nul.data().toString(), QString());
                QCOMPARE(mezery.data().toString(), QStringLiteral("   "));
                QVERIFY(nul.data(Qt::BackgroundRole).canConvert<QBrush>());
                QVERIFY(!mezery.data(Qt::BackgroundRole).isValid());
                QCOMPARE(nul.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("NULL"));
                QVERIFY(mezery.data(Qt::AccessibleDescriptionRole).toString().isEmpty());
                // The key column waits for the database's keys.
                QCOMPARE(klic.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("NULL"));
                QCOMPARE(klic.data(Qt::BackgroundRole).value<QColor>(), QColor(230, 230, 230));
                QTableView* m = importOkno->DBGrid1;
                QTest::mouseClick(m->viewport(), Qt::LeftButton, {}, m->visualRect(model->index(1, 2)).center());
                const QImage obraz = m->viewport()->grab().toImage();
                QVERIFY(pixelu(obraz, m->visualRect(nul).adjusted(1, 1, -1, -1), kBarvaCarNull) > 4);
                QCOMPARE(pixelu(obraz, m->visualRect(mezery).adjusted(1, 1, -1, -1), kBarvaCarNull), 0);
                const QRect rKlic = m->visualRect(klic).adjusted(1, 1, -1, -1);
                QCOMPARE(pixelu(obraz, rKlic, kBarvaCarNull), 0);
                QVERIFY(pixelu(obraz, rKlic, qRgb(230, 230, 230)) > 4);
                videno = true;
            }();
            // Closing drops the loaded records: it asks first.
            d->odpovedi.append(tlacitko::Ano);
            importOkno->close();
        });
        // "Nástroje", "Import XML" with the mouse.
        QMenuBar* lista = okno->menuBar();
        QAction* nastroje = lista->actions().at(1);
        QTest::mouseClick(lista, Qt::LeftButton, {}, lista->actionGeometry(nastroje).center());
        QMenu* nabidka = nastroje->menu();
        QVERIFY(nabidka->isVisible());
        QTest::mouseClick(nabidka, Qt::LeftButton, {}, nabidka->actionGeometry(okno->Akce_Import).center());
        QVERIFY(videno);
    }
};

QTEST_MAIN(TestRozsahANull)
#include "test_rozsah_a_null.moc"
