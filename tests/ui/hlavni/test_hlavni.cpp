/*
 * Qt Test case for the main window THlavni: its state after start, the text, tip, shortcut and
 * buttons of each action, the menus, the layout, how it fits on several simulated screens, how a
 * failed command is reported, closing, and how the program stops when its library is missing.
 * Before each test, init builds a fresh SkriptovaneDialogy recorder and then a fresh window.
 * Cleanup destroys the window before it checks the recorder's list of unexpected dialogs. The
 * primary screen is set once in initTestCase, and the screen-fit test puts it back when it
 * finishes.
 */
#include "aplikace/aplikace.h"
#include "dialogy/hranice_prikazu.h"
#include "hlavni/hlavni.h"
#include "okenni_system.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestHlavni : public QObject {
    Q_OBJECT

    std::unique_ptr<SkriptovaneDialogy> d;
    // Owned by the test and rebuilt for every test function; cleanup resets it before reading
    // d->neocekavane, so a dialog raised while the window is being destroyed is still checked.
    std::unique_ptr<THlavni> okno;

    // A desktop screen on which the designed window fits.
    static constexpr QRect kObrazovka{0, 0, 1920, 1080};
    // Available area of the default screen: 1080 - 1040 leaves 40 px at the bottom for a desktop
    // panel.
    static constexpr QRect kBezPanelu{0, 0, 1920, 1040};

private slots:
    // Runs once, before any test, so every layout check measures against the same 1920 x 1080
    // desktop rather than the machine's real display.
    void initTestCase()
    {
        zmenObrazovku(QGuiApplication::primaryScreen(), kObrazovka, kBezPanelu);
    }
    void init()
    {
        // Created before the window, so it is already in place for anything the window shows while
        // it is being built.
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(AdresarProgramu());
        // FormCreate reports success as a bool; a false result fails the test before any check
        // runs.
        QVERIFY(okno->FormCreate());
    }
    void cleanup()
    {
        okno.reset();
        // The failure message joins every unexpected dialog record with newlines, so a single
        // failure lists all of them.
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    void stavPoStartu()
    {
        // Starting without a database must not show or record any dialog.
        QVERIFY(d->zaznamy.isEmpty());
        QCOMPARE(okno->PageControlSQL->currentIndex(), 0);
        QCOMPARE(okno->PageControlSQL->tabText(0), QStringLiteral("SQL 1"));
        QCOMPARE(okno->PageControlTAB->currentIndex(), 0);
        QCOMPARE(okno->PageControlTAB->tabText(0), QStringLiteral("Data"));
        QCOMPARE(okno->PageControlTAB->tabText(1), QStringLiteral("Log"));
        QCOMPARE(okno->PageControlTAB->tabText(2), QStringLiteral("Tabulky"));
        // Every SQL editor tab starts empty and disabled, while the log editor is empty but
        // enabled.
        for (QsciScintilla* e : okno->SynEdit) {
            QVERIFY(e->text().isEmpty());
            QVERIFY(!e->isEnabled());
        }
        QVERIFY(okno->SynEdit_log->text().isEmpty());
        QVERIFY(okno->SynEdit_tab->text().isEmpty());
        QVERIFY(okno->SynEdit_log->isEnabled());
        QCOMPARE(okno->CB_Tabulky->count(), 0);
        QVERIFY(!okno->CB_Tabulky->isEnabled());
        QVERIFY(!okno->Tl_VzorySQL->isEnabled());
        QVERIFY(okno->La_Soubor->text().isEmpty());
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("0 z 0"));
        QCOMPARE(okno->windowTitle(), QStringLiteral("Tabulomat"));

        // Only these eleven actions may be enabled before a file is open; the loop below requires
        // every other Akce_ action to be disabled.
        const QStringList zapnute{"Akce_Novy", "Akce_Otevrit", "Akce_Historie", "Akce_KonecProgramu",
                                  "Akce_usporadat_historii", "Akce_NapovedaOnLine", "Akce_Tutorial",
                                  "Akce_Dokum", "Akce_Domu", "Akce_OProgramu", "Akce_Kopirovat"};
        // Actions are found by the Akce_ prefix of their object names, so an action without that
        // prefix is not counted.
        const QList<QAction*> akce = okno->findChildren<QAction*>(QRegularExpression(QStringLiteral("^Akce_")));
        // The 28 of the design, the table designer's two, the nine tools of
        // the editors (their find also finds in the result grid), the grid's
        // command that clears every filter and the eleven commands of editing
        // in the grid.
        QCOMPARE(akce.size(), 51);
        for (QAction* a : akce)
            QVERIFY2(a->isEnabled() == zapnute.contains(a->objectName()), qPrintable(a->objectName()));
    }

    // Each row gives one action: its object name, text, tooltip, shortcut and the tool buttons
    // that must use it as their default action.
    void akce_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("titulek");
        QTest::addColumn<QString>("napoveda");
        QTest::addColumn<QKeySequence>("klavesa");
        QTest::addColumn<QStringList>("tlacitka");
        // An empty key sequence means the action must have no shortcut.
        const QKeySequence zadna;
        QTest::newRow("Konec") << "Akce_KonecProgramu" << "Konec" << "Ukončení programu" << zadna << QStringList{};
        QTest::newRow("Novy") << "Akce_Novy" << "Novy" << "Nový soubor databáze" << QKeySequence(Qt::CTRL | Qt::Key_N) << QStringList{};
        QTest::newRow("Otevrit") << "Akce_Otevrit" << "Otevřít" << "Otevřít soubor Tabulomat" << QKeySequence(Qt::CTRL | Qt::Key_O) << QStringList{"Tl_Otevrit"};
        QTest::newRow("Historie") << "Akce_Historie" << "Historie" << "Historie otevřených souborů databáze" << zadna << QStringList{"Tl_Historie"};
        QTest::newRow("usporadat") << "Akce_usporadat_historii" << "Uspořádat historii" << "Uspořádat historii" << zadna << QStringList{};
        QTest::newRow("Zavrit") << "Akce_Zavrit" << "Zavřít" << "Zavřít soubor databáze" << zadna << QStringList{"Tl_Zavrit"};
        QTest::newRow("VypisTabulek") << "Akce_VypisTabulek" << "Výpis tabulek" << "Výpis tabulek" << zadna << QStringList{};
        QTest::newRow("SpustitSQL") << "Akce_SpustitSQL" << "Spustit SQL" << "Spustit SQL" << QKeySequence(Qt::Key_F9) << QStringList{"Tl_SpustitSQL"};
        QTest::newRow("NaZacatek") << "Akce_NaZacatek" << "Na zacatek" << "Přechod na první záznam" << zadna << QStringList{"Tl_NaZacatek"};
        QTest::newRow("Vzad") << "Akce_Vzad" << "Vzad" << "Přechod na předchozí záznam" << zadna << QStringList{"Tl_Vzad"};
        QTest::newRow("Vpred") << "Akce_Vpred" << "Vpred" << "Přechod na následující záznam" << zadna << QStringList{"Tl_Vpred"};
        QTest::newRow("NaKonec") << "Akce_NaKonec" << "Akce_NaKonec" << "Přechod na poslední záznam" << zadna << QStringList{"Tl_NaKonec"};
        QTest::newRow("Napoveda") << "Akce_NapovedaOnLine" << "Nápověda On-line" << "Nápověda On-line" << QKeySequence(Qt::Key_F1) << QStringList{};
        QTest::newRow("Tutorial") << "Akce_Tutorial" << "Tutoriál On-line" << "Tutoriál (praktické návody) On-line" << zadna << QStringList{};
        QTest::newRow("Dokum") << "Akce_Dokum" << "Dokumentace On-line" << "Technická dokumentace On-line" << zadna << QStringList{};
        QTest::newRow("Domu") << "Akce_Domu" << "Domovská stránka" << "Vyvolá stránku programu na internetu" << zadna << QStringList{};
        QTest::newRow("OProgramu") << "Akce_OProgramu" << "O programu" << "Vyvolá informace o programu" << zadna << QStringList{};
        QTest::newRow("SirkaPoliMin") << "Akce_SirkaPoliMin" << "Výchozí" << "Změnit šířky sloupečku na výchozí" << zadna << QStringList{"Tl_SirkaPoliMin"};
        QTest::newRow("SirkaPodleZahlavi") << "Akce_SirkaPoliPodleZahlavi" << "Zahlaví" << "Změnit šířky sloupečku podle záhlaví" << zadna << QStringList{"Tl_SirkaPoliPodleZahlavi"};
        QTest::newRow("Export") << "Akce_Export" << "Export" << "Export výsledku dotazu" << zadna << QStringList{"Tl_Export"};
        QTest::newRow("Import") << "Akce_Import" << "Import XML" << "Import XML" << zadna << QStringList{};
        QTest::newRow("Info") << "Akce_Info" << "Info" << "Informace o datasetu" << zadna << QStringList{"Tl_Info"};
        QTest::newRow("VypisSloupce") << "Akce_VypisSloupce" << "Sloupec" << "Výpis aktivního sloupce" << zadna << QStringList{"Tl_VypisSloupce"};
        QTest::newRow("VypisRadku") << "Akce_VypisRadku" << "Řádek" << "Výpis aktivního řádku" << zadna << QStringList{"Tl_VypisRadku"};
        QTest::newRow("VypisMemo") << "Akce_VypisMemo" << "Memo" << "Výpis buňky s obsahem MEMO" << zadna << QStringList{"Tl_VypisMemo"};
        QTest::newRow("ZalohaSQL") << "Akce_ZalohaSQL" << "Záloha databáze do SQL…" << "Uložit celou databázi jako skript SQL" << zadna << QStringList{};
        QTest::newRow("SpustitSkript") << "Akce_SpustitSkript" << "Spustit skript ze souboru…" << "Spustit skript SQL ze souboru v jedné transakci" << zadna << QStringList{};
        QTest::newRow("NovaTabulka") << "Akce_NovaTabulka" << "Nová tabulka…" << "Navrhnout novou tabulku" << zadna << QStringList{};
        QTest::newRow("UpravitTabulku") << "Akce_UpravitTabulku" << "Upravit tabulku…" << "Změnit sloupce, klíče a indexy vybrané tabulky" << zadna << QStringList{};
        QTest::newRow("UpravitData") << "Akce_UpravitData" << "Upravit data tabulky" << "Otevřít data tabulky zvolené v seznamu tabulek k úpravám" << zadna << QStringList{"Tl_UpravitData"};
        QTest::newRow("NovyRadek") << "Akce_NovyRadek" << "Nový řádek" << "Přidat řádek s výchozími hodnotami tabulky (Insert)" << QKeySequence(Qt::Key_Insert) << QStringList{"Tl_NovyRadek"};
        QTest::newRow("SmazatRadky") << "Akce_SmazatRadky" << "Smazat řádky" << "Označit vybrané řádky ke smazání, nebo značku zrušit (Ctrl+Delete)" << QKeySequence(Qt::CTRL | Qt::Key_Delete) << QStringList{"Tl_SmazatRadky"};
        QTest::newRow("UlozitZmeny") << "Akce_UlozitZmeny" << "Uložit změny" << "Zapsat všechny změny do databáze najednou (Ctrl+S)" << QKeySequence(Qt::CTRL | Qt::Key_S) << QStringList{"Tl_UlozitZmeny"};
        QTest::newRow("ZahoditZmeny") << "Akce_ZahoditZmeny" << "Zahodit změny" << "Zahodit všechny neuložené změny" << zadna << QStringList{"Tl_ZahoditZmeny"};
    }
    void akce()
    {
        QFETCH(QString, jmeno);
        QFETCH(QString, titulek);
        QFETCH(QString, napoveda);
        QFETCH(QKeySequence, klavesa);
        QFETCH(QStringList, tlacitka);
        // Looked up by object name among all of the window's descendants; the QVERIFY stops this
        // row if the action is missing.
        auto* a = okno->findChild<QAction*>(jmeno);
        QVERIFY(a);
        QCOMPARE(a->text(), titulek);
        QCOMPARE(a->toolTip(), napoveda);
        QCOMPARE(a->shortcut(), klavesa);
        QVERIFY(!a->icon().isNull());
        for (const QString& t : tlacitka) {
            auto* b = okno->findChild<QToolButton*>(t);
            QVERIFY2(b, qPrintable(t));
            // The button's default action is the action itself, so the button takes its text, icon
            // and enabled state from it.
            QCOMPARE(b->defaultAction(), a);
            // Only the four record-navigation buttons show just an icon; every other listed button
            // shows its text beside the icon.
            const bool jenIkona = t == QLatin1String("Tl_NaZacatek") || t == QLatin1String("Tl_Vzad")
                                  || t == QLatin1String("Tl_Vpred") || t == QLatin1String("Tl_NaKonec");
            QCOMPARE(b->toolButtonStyle(), jenIkona ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        }
    }

    // Turns each top-level menu into one comma-joined string of object names, with "-" for
    // separators, so the order and grouping of items are compared at once.
    void hlavniMenu()
    {
        QStringList nabidky;
        QStringList polozky;
        for (QAction* m : okno->menuBar()->actions()) {
            nabidky << m->text();
            QStringList tady;
            for (QAction* a : m->menu()->actions())
                tady << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
            polozky << tady.join(QLatin1Char(','));
        }
        QCOMPARE(nabidky, (QStringList{"Soubor", "Nástroje", "Nápověda"}));
        QCOMPARE(polozky, (QStringList{
            "Akce_Novy,Akce_Otevrit,Akce_Zavrit,-,Akce_ZalohaSQL,Akce_SpustitSkript,-,Akce_KonecProgramu",
            "Akce_SpustitSQL,Akce_VypisTabulek,Akce_usporadat_historii,-,Akce_Import,-,Akce_NovaTabulka,"
            "Akce_UpravitTabulku,-,Akce_UpravitData,-,Akce_SpustitPrikaz,Akce_PlanDotazu,Akce_HistoriePrikazu,-,"
            "Akce_Hledat,Akce_Nahradit,Akce_PrejitNaRadek,Akce_Komentar",
            "Akce_NapovedaOnLine,Akce_Dokum,Akce_Tutorial,-,Akce_Domu,Akce_OProgramu"}));
    }

    void popupMenu()
    {
        // The history popup has exactly 20 entries; entry i is named Menu_Hist(i+1) and its data
        // holds the 1-based number, e.g. Menu_Hist[0] is "Menu_Hist1" with data 1.
        QCOMPARE(okno->PMenu_Historie->actions().size(), 20);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(okno->Menu_Hist[size_t(i)]->objectName(), QStringLiteral("Menu_Hist%1").arg(i + 1));
            QCOMPARE(okno->Menu_Hist[size_t(i)]->data().toInt(), i + 1);
        }
        // The SQL popup also holds 20 actions, and every MI action must carry an icon.
        QCOMPARE(okno->PMenu_SQL->actions().size(), 20);
        for (QAction* a : okno->MI)
            QVERIFY(!a->icon().isNull());
    }

    void rozlozeni()
    {
        // The window is shown and exposed before measuring, so the geometries below come from a
        // finished layout.
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        QVERIFY(okno->centralWidget()->width() >= 830);
        QVERIFY(okno->centralWidget()->height() >= 560);
        // The designed client area of 830 x 560 is also its minimum, while the actual size may be
        // larger.
        QCOMPARE(okno->centralWidget()->minimumSize(), QSize(830, 560));
        QCOMPARE(okno->Panel1->height(), 40);
        QCOMPARE(okno->Panel2->height(), 40);
        QCOMPARE(okno->Panel3->height(), 21);
        QCOMPARE(okno->Splitter1->handleWidth(), 8);
        // The splitter's second pane starts 247 px high.
        QCOMPARE(okno->Splitter1->sizes().at(1), 247);
        // Toolbar positions in parent coordinates: Tl_SpustitSQL ends at 328 + 88 = 416,
        // Tl_VzorySQL spans 420 to 452, and CB_Tabulky starts at 456, each 4 px after the previous
        // control.
        QCOMPARE(okno->findChild<QToolButton*>(QStringLiteral("Tl_SpustitSQL"))->geometry(), QRect(328, 4, 88, 30));
        QCOMPARE(okno->Tl_VzorySQL->geometry(), QRect(420, 4, 32, 30));
        QCOMPARE(okno->Tl_VzorySQL->toolTip(), QStringLiteral("Základní SQL příkazy"));
        QCOMPARE(okno->findChild<QToolButton*>(QStringLiteral("Tl_VypisMemo"))->geometry(), QRect(744, 4, 75, 30));
        QCOMPARE(okno->CB_Tabulky->geometry().topLeft(), QPoint(456, 8));
        QCOMPARE(okno->CB_Tabulky->width(), 128);
        QCOMPARE(okno->CB_Tabulky->toolTip(), QStringLiteral("Volba názvu tabulky pro SQL vzor"));
        QCOMPARE(okno->La_Pocitadlo->geometry().topLeft(), QPoint(168, 12));
        QCOMPARE(okno->La_Pocitadlo->width(), 97);
    }

    // The window fits its screen: the part that panels leave free holds its
    // whole frame, the status strip included, and its minimum size; where
    // the designed client area (830 x 560, also the minimum) and place fit,
    // they are kept.
    void oknoSeVejdeNaObrazovku_data()
    {
        QTest::addColumn<QRect>("geometrie");
        QTest::addColumn<QRect>("dostupna");
        // The default desktop, on which the designed size and place both fit.
        QTest::newRow("1920 x 1080") << kObrazovka << kBezPanelu;
        QTest::newRow("1366 x 768, a panel at the bottom") << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 728);
        // At 2x scale a 1280 x 800 screen is 640 x 400 logical pixels; a 27 px top panel leaves y
        // 27 with a height of 373 (27 + 373 = 400).
        QTest::newRow("1280 x 800 at 2x, a panel at the top") << QRect(0, 0, 640, 400) << QRect(0, 27, 640, 373);
        // A 48 px panel on the left leaves x 48 and a width of 976 (48 + 976 = 1024).
        QTest::newRow("1024 x 600, a panel at the left") << QRect(0, 0, 1024, 600) << QRect(48, 0, 976, 600);
    }
    void oknoSeVejdeNaObrazovku()
    {
        QFETCH(QRect, geometrie);
        QFETCH(QRect, dostupna);
        QScreen* obrazovka = QGuiApplication::primaryScreen();
        // Restores the default screen when the function returns, even if a QCOMPARE returns early,
        // so later tests still see 1920 x 1080.
        const auto zpet = qScopeGuard([obrazovka] { zmenObrazovku(obrazovka, kObrazovka, kBezPanelu); });
        zmenObrazovku(obrazovka, geometrie, dostupna);
        // Confirms the simulated screen is in effect before the window is built on it.
        QCOMPARE(obrazovka->availableGeometry(), dostupna);
        // Replaces the window made by init, so the window is created and shown while the changed
        // screen is active.
        okno = std::make_unique<THlavni>(AdresarProgramu());
        QVERIFY(okno->FormCreate());
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        // Processes pending events so that moves and resizes triggered by showing have settled
        // before the frame is read.
        QCoreApplication::processEvents();
        const QRect ram = okno->frameGeometry();
        const QString kde = QStringLiteral("frame %1,%2 %3x%4").arg(ram.x()).arg(ram.y()).arg(ram.width()).arg(ram.height());
        QVERIFY2(dostupna.contains(ram), qPrintable(kde));
        // The status strip's rectangle in global coordinates must also lie inside the available
        // area, not just the window frame.
        const QRect stav(okno->Panel3->mapToGlobal(QPoint(0, 0)), okno->Panel3->size());
        QVERIFY2(dostupna.contains(stav), qPrintable(kde));
        QCOMPARE(okno->Panel3->height(), 21);
        QVERIFY(okno->La_Soubor->isVisible());
        // Frame size minus window size gives the title bar and borders, which the window's minimum
        // size must fit together with.
        const QSize okraje = ram.size() - okno->size();
        QVERIFY(dostupna.width() >= okno->minimumSize().width() + okraje.width());
        QVERIFY(dostupna.height() >= okno->minimumSize().height() + okraje.height());
        const QSize klient = okno->centralWidget()->size();
        const int menu = okno->menuBar()->height();
        // The exact width of 830 is required only when 830 plus borders fits; on the 640 x 400 row
        // the check is skipped.
        if (dostupna.width() >= 830 + okraje.width()) {
            QCOMPARE(klient.width(), 830);
            QCOMPARE(okno->centralWidget()->minimumWidth(), 830);
        }
        // The height check also counts the menu bar; on the 640 x 400 row, 373 is less than 560 +
        // menu + borders, so it is skipped.
        if (dostupna.height() >= 560 + menu + okraje.height()) {
            QCOMPARE(klient.height(), 560);
            QCOMPARE(okno->centralWidget()->minimumHeight(), 560);
        }
        // The designed top-left corner (332, 301) must be kept only when a frame of the current
        // size fits there.
        if (dostupna.contains(QRect(QPoint(332, 301), ram.size())))
            QCOMPARE(ram.topLeft(), QPoint(332, 301));
    }

    // A Chyba thrown inside provedPrikaz must become one message box with the exception's text and
    // the application title, and a later command must still run.
    void chybaPrikazuJdeDoHlaseni()
    {
        bool pokracovalo = false;
        provedPrikaz([] { throw Chyba(QStringLiteral("SQLite3Connection1 : file is not a database")); });
        // This runs only if the exception from the previous call was caught and did not escape.
        provedPrikaz([&] { pokracovalo = true; });
        QVERIFY(pokracovalo);
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].text, QStringLiteral("SQLite3Connection1 : file is not a database"));
        QCOMPARE(d->zaznamy[0].titulek, titulekAplikace());
    }

    void konecZavreOkno()
    {
        okno->show();
        QVERIFY(okno->isVisible());
        // Triggering the exit action must hide the window, which was shown just before.
        okno->Akce_KonecProgramu->trigger();
        QVERIFY(!okno->isVisible());
    }

    void bezKnihovnyProgramKonci()
    {
        QTemporaryDir adresar;
        // An empty temporary directory, given with a trailing '/', is used as the program
        // directory, so the library is not found there and spustProgram must return exit code 1.
        const int kod = spustProgram(*qApp, adresar.path() + QLatin1Char('/'));
        QCOMPARE(kod, 1);
        const QStringList texty = d->texty(QStringLiteral("schranka"));
        // Exactly one message must have been recorded under "schranka", and its text must be the
        // missing-library message.
        QCOMPARE(texty, QStringList{zpravaChybiKnihovna()});
        QCOMPARE(d->zaznamy.constLast().priznaky, 64);
        // No visible top-level widget named Hlavni may remain, so the main window must not be left
        // showing after a failed start.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(w->objectName() == QLatin1String("Hlavni") && w->isVisible()));
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order; the moc include
// that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHlavni)
#include "test_hlavni.moc"
