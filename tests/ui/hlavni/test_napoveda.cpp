/*
 * Runs Qt Test checks on the help commands and the "O programu" box. Each test function, and each
 * data row, gets a fresh SkriptovaneDialogy and main window from init(). cleanup() fails the test
 * if the scripted dialogs logged unexpected calls. The help actions are expected to log a "url"
 * entry in d->zaznamy instead of opening a browser. The box tests build the dialog through
 * oknoOProgramu() and check its labels, layout, colours, link hover, closing, and how the main
 * window's command shows it modally.
 */
#include "hlavni/hlavni.h"
#include "dialogy/o_programu.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "app/udaje_programu.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

// Test functions are the private slots. The members d and okno are rebuilt around each one by
// init() and cleanup().
class TestNapoveda : public QObject {
    Q_OBJECT

    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    // The default address is the one the "home page" row of rozvrzeni_data and the click in
    // odkaz() expect to see. The caller owns the returned dialog, and each test wraps it in a
    // unique_ptr.
    static QDialog* oknoOProgramu(const QString& adresa = QStringLiteral("https://tabulomat.example/"))
    {
        return Vytvorit_OknoOProgramu(QStringLiteral("Tabulomat"), Verze_Programu(),
                                      QStringLiteral("Licence pro zkoušku"), adresa);
    }

private slots:
    void init()
    {
        // The scripted dialogs are made before the window, so they are already in place for
        // anything FormCreate() shows.
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(AdresarProgramu());
        QVERIFY(okno->FormCreate());
    }
    void cleanup()
    {
        // The window goes first, so anything it asks of the scripted dialogs while it is destroyed
        // is already in neocekavane when the check below runs.
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    // ---- Help commands -------------------------------------------------------

    void prikazy_data()
    {
        QTest::addColumn<QString>("akce");
        QTest::addColumn<QString>("adresa");
        // Each row pairs an action's objectName with the address that action should report. The
        // help and home-page addresses depend on the program's folder; the documentation and
        // tutorial addresses do not.
        QTest::newRow("help index") << "Akce_NapovedaOnLine" << Adresa_Napovedy(AdresarProgramu());
        QTest::newRow("SQLite documentation") << "Akce_Dokum" << Adresa_Dokumentace();
        QTest::newRow("SQL tutorial") << "Akce_Tutorial" << Adresa_Tutorialu();
        QTest::newRow("home page") << "Akce_Domu" << Adresa_DomovskeStranky(AdresarProgramu());
    }
    void prikazy()
    {
        QFETCH(QString, akce);
        QFETCH(QString, adresa);
        d->vysledekUrl = false; // no browser: nothing is reported
        // The action is looked up by object name, so the first column must match an existing
        // action's objectName exactly.
        okno->findChild<QAction*>(akce)->trigger();
        // Exactly one record must appear: the URL request, and no extra message box.
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].druh, QStringLiteral("url"));
        QCOMPARE(d->zaznamy[0].text, adresa);
        // No address leads nowhere: a web page or a page next to the program.
        const QUrl url = QUrl::fromUserInput(adresa);
        if (url.isLocalFile())
            QVERIFY2(QFile::exists(url.toLocalFile()), qPrintable(url.toLocalFile()));
        else
            QVERIFY2(url.scheme() == QLatin1String("https") && !url.host().isEmpty(), qPrintable(adresa));
    }

    void adresyMimoProgramJsouNaWebu()
    {
        QCOMPARE(QUrl(Adresa_Dokumentace()).scheme(), QStringLiteral("https"));
        QCOMPARE(QUrl(Adresa_Tutorialu()).scheme(), QStringLiteral("https"));
        // The two external addresses must differ, so the two menu commands cannot point at the
        // same page.
        QVERIFY(Adresa_Dokumentace() != Adresa_Tutorialu());
    }

    void stranaNapovedy()
    {
        // The shipped page explains opening, running, export, import and keys.
        const QUrl url = QUrl::fromUserInput(Adresa_Napovedy(AdresarProgramu()));
        // The help page must be a local file shipped beside the program, not a web address.
        QVERIFY(url.isLocalFile());
        QFile f(url.toLocalFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains(QLatin1String("<html lang=\"cs\">")));
        QVERIFY(html.contains(QLatin1String("charset=\"utf-8\"")));
        for (const QString& slovo : {QStringLiteral("Otevření databáze"), QStringLiteral("Spuštění SQL"),
                                     QStringLiteral("Export"), QStringLiteral("Import"),
                                     QStringLiteral("Ctrl+O"), QStringLiteral("F9"), QStringLiteral("F1")})
            QVERIFY2(html.contains(slovo), qPrintable(slovo));
    }

    void f1OdkudkoliV()
    {
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        // F1 is pressed once with focus in the log editor and once on the SQL tab widget. Each
        // press must log the help URL, so QStringList(2, x) expects two identical entries.
        okno->PageControlTAB->setCurrentWidget(okno->SynEdit_log);
        okno->SynEdit_log->setFocus();
        QTest::keyClick(okno->SynEdit_log, Qt::Key_F1);
        QTest::keyClick(okno->PageControlSQL, Qt::Key_F1);
        QCOMPARE(d->texty(QStringLiteral("url")),
                 QStringList(2, Adresa_Napovedy(AdresarProgramu())));
    }

    // ---- About box ------------------------------------------------------------

    void rozvrzeni_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("misto");
        // The year is never below 2024. On a clock in 2023 the rights text uses 2024; in 2026 it
        // uses 2026.
        const int rok = qMax(QDate::currentDate().year(), 2024);
        // Captions sit at x 48 and values at x 188. The rows step 24 px from y 72 to y 192, and
        // the title sits alone at y 16.
        QTest::newRow("title") << "La_Titul" << "Tabulomat" << QPoint(48, 16);
        QTest::newRow("version caption") << "La_VerzeProgramu" << "Verze programu:" << QPoint(48, 72);
        QTest::newRow("version") << "La_CisloVerze" << Verze_Programu() << QPoint(188, 72);
        QTest::newRow("licence") << "La_Licence" << "Licence pro zkoušku" << QPoint(48, 96);
        QTest::newRow("author caption") << "La_AutorProgramu" << "Autor programu:" << QPoint(48, 120);
        QTest::newRow("author") << "La_Autor" << Autor_Programu() << QPoint(188, 120);
        QTest::newRow("hotline caption") << "La_HotLine" << "HotLine:" << QPoint(48, 144);
        QTest::newRow("hotline") << "La_Telefon" << Telefon_Podpory() << QPoint(188, 144);
        QTest::newRow("rights") << "La_Prava" << Text_Prav(rok) << QPoint(48, 168);
        QTest::newRow("home page caption") << "La_DomovskaStranka" << "Domovská stránka:" << QPoint(48, 192);
        QTest::newRow("home page") << "La_URL" << "https://tabulomat.example/" << QPoint(188, 192);
    }
    void rozvrzeni()
    {
        QFETCH(QString, jmeno);
        QFETCH(QString, text);
        QFETCH(QPoint, misto);
        std::unique_ptr<QDialog> o(oknoOProgramu());
        auto* l = o->findChild<QLabel*>(jmeno);
        QVERIFY(l);
        QCOMPARE(l->text(), text);
        QCOMPARE(l->pos(), misto);
        // The dialog is 500 px wide (see vzhledOkna), so every label must end inside it.
        QVERIFY(l->geometry().right() < 500);
    }

    void vzhledOkna()
    {
        std::unique_ptr<QDialog> o(oknoOProgramu());
        QCOMPARE(o->windowTitle(), QStringLiteral("O programu"));
        QCOMPARE(o->size(), QSize(500, 285));
        QCOMPARE(o->minimumSize(), o->maximumSize()); // not sizeable
        QCOMPARE(o->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(o->autoFillBackground());
        // The dialog is built hidden; only show() or exec() makes it visible.
        QVERIFY(!o->isVisible());

        auto* nadpis = o->findChild<QLabel*>(QStringLiteral("La_Titul"));
        QCOMPARE(nadpis->font().pointSize(), 24);
        QVERIFY(nadpis->font().bold());
        QVERIFY(nadpis->font().italic());
        // The title is navy and the link is dark red. Both are read from WindowText in each
        // label's own palette.
        QCOMPARE(nadpis->palette().color(QPalette::WindowText), QColor(0, 0, 128));

        auto* odkaz = o->findChild<QLabel*>(QStringLiteral("La_URL"));
        QCOMPARE(odkaz->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QVERIFY(odkaz->font().underline());
        QCOMPARE(odkaz->cursor().shape(), Qt::PointingHandCursor);

        auto* ok = o->findChild<QPushButton*>(QStringLiteral("Tl_Ok"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("Ok"));
        QCOMPARE(ok->pos(), QPoint(380, 236));
    }

    void odkaz()
    {
        std::unique_ptr<QDialog> o(oknoOProgramu());
        o->show();
        QVERIFY(QTest::qWaitForWindowExposed(o.get()));
        auto* l = o->findChild<QLabel*>(QStringLiteral("La_URL"));

        // The enter event carries local, scene and global positions. Hovering removes the
        // underline, leaving restores it, and neither one may log a URL.
        QEnterEvent vstup(QPointF(2, 2), QPointF(2, 2), l->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(l, &vstup);
        QVERIFY(!l->font().underline());
        QEvent odchod(QEvent::Leave);
        QCoreApplication::sendEvent(l, &odchod);
        QVERIFY(l->font().underline());
        QVERIFY(d->zaznamy.isEmpty());

        // Only the click logs the home page address.
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(d->texty(QStringLiteral("url")), QStringList{QStringLiteral("https://tabulomat.example/")});
        QVERIFY(o->isVisible()); // the box stays open
    }

    void zavreni_data()
    {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Ok") << false;
        QTest::newRow("Esc") << true;
    }
    void zavreni()
    {
        QFETCH(bool, esc);
        std::unique_ptr<QDialog> o(oknoOProgramu());
        o->show();
        QVERIFY(QTest::qWaitForWindowExposed(o.get()));
        if (esc)
            QTest::keyClick(o.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(o->findChild<QPushButton*>(QStringLiteral("Tl_Ok")), Qt::LeftButton);
        // Both ways close the box. The result is what tells them apart: Esc gives Rejected and Ok
        // gives Accepted.
        QVERIFY(!o->isVisible());
        QCOMPARE(o->result(), esc ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }

    void prikazOProgramu()
    {
        // The command shows the box modally; once it runs, Esc closes it.
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        QString verze, adresa;
        QPoint stredOkna;
        bool modalni = false;
        // trigger() below does not return while the modal box runs its own event loop. The queued
        // lambda therefore runs inside that loop: it reads the box, then presses Esc so trigger()
        // can return. If no modal widget exists by then, the lambda returns early and modalni
        // stays false.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                auto* o = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!o)
                    return;
                modalni = o->isModal() && o->objectName() == QLatin1String("OknoOProgramu");
                verze = o->findChild<QLabel*>(QStringLiteral("La_CisloVerze"))->text();
                adresa = o->findChild<QLabel*>(QStringLiteral("La_URL"))->text();
                // The centre is read while the box is still open, because it is used afterwards to
                // check that the box was centred on the main window.
                stredOkna = o->geometry().center();
                QTest::keyClick(o, Qt::Key_Escape);
            },
            Qt::QueuedConnection);
        okno->Akce_OProgramu->trigger();
        QVERIFY(modalni);
        QCOMPARE(verze, Verze_Programu());
        QCOMPARE(adresa, Adresa_DomovskeStranky(AdresarProgramu()));
        // A Manhattan distance under 40 px counts as centred on the main window, allowing for
        // frame offsets.
        QVERIFY((stredOkna - okno->geometry().center()).manhattanLength() < 40);
        QVERIFY(okno->findChildren<QDialog*>().isEmpty()); // released after closing
        QVERIFY(d->zaznamy.isEmpty());
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot in
// declaration order. init() and cleanup() run around each slot and around each data row.
QTEST_MAIN(TestNapoveda)
#include "test_napoveda.moc"
