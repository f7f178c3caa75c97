/*
 * Qt Test suite for the main window THlavni's history of opened databases and for the
 * Tusporadat_historii organiser dialog. Each test gets a fresh temporary folder: a "program"
 * subfolder holds the settings file tabulomat.ini and a link to the library. SkriptovaneDialogy
 * records every message box and input prompt in zaznamy and answers prompts from vstupy. Tests
 * start the window through spust and then check okno->historie(), the 20 Menu_Hist actions and
 * what Nacti_Historii reads back from the INI file. The organiser is tested either through the
 * window's command, via sOrganizerem, or built directly from a history list.
 */
#include "hlavni/hlavni.h"
#include "dialogy/historie_ovladace.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"
#include "dialogy/usporadat_historii.h"

#include "app/program.h"
#include "history/historie.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Starts from prazdnaHistorie() and overwrites only the first polozky.size() slots, so the
// remaining slots keep the empty list's values; for example, historie({"/a"}) is "/a" followed by
// the untouched empty slots. It needs no more items than the list has slots.
HistorieSeznam historie(const QStringList& polozky)
{
    HistorieSeznam h = prazdnaHistorie();
    for (int i = 0; i < polozky.size(); ++i)
        h[size_t(i)] = polozky.at(i);
    return h;
}

QStringList seznam(const HistorieSeznam& h)
{
    // Copies the slots into a QStringList so that QCOMPARE can compare two histories and print
    // both when they differ.
    return QStringList(h.begin(), h.end());
}

// Texts of the history menu's items; a hidden item's text has "-" in front.
QStringList menu(const THlavni& okno)
{
    QStringList texty;
    // Walks Menu_Hist in slot order rather than menu order, so texty[i] always describes slot i+1.
    // A hidden empty slot keeps its text "none" and so appears as "-none", which is what
    // ocekavaneMenu produces.
    for (const QAction* a : okno.Menu_Hist)
        texty << (a->isVisible() ? a->text() : QStringLiteral("-") + a->text());
    return texty;
}

// The menu expected for the given visible captions by slot ("" = hidden).
QStringList ocekavaneMenu(const QStringList& viditelne)
{
    QStringList texty;
    // Pads to all 20 slots; "" or a missing caption becomes "-none". For example, {"", "1. /b"}
    // gives "-none", "1. /b" and then 18 more "-none".
    for (int i = 0; i < 20; ++i)
        texty << (i < viditelne.size() && !viditelne.at(i).isEmpty() ? viditelne.at(i) : QStringLiteral("-none"));
    return texty;
}

} // namespace

// Every test slot runs between init and cleanup, so each test gets its own recorder, temporary
// folder and window; okno is created only by spust or left empty.
class TestHistorieOkno : public QObject {
    Q_OBJECT

    std::unique_ptr<SkriptovaneDialogy> d;
    // Owns every file a test creates; cleanup deletes it last, after the window is gone.
    std::unique_ptr<QTemporaryDir> adresar;
    std::unique_ptr<THlavni> okno;
    QString program; // the program's folder with a trailing separator

    // The settings path the window is expected to use; startBezNastaveni checks that
    // souborNastaveni() returns exactly this.
    QString ini() const { return program + QStringLiteral("tabulomat.ini"); }

    // An empty file, which SQLite opens as a database without tables.
    QString databaze(const QString& jmeno)
    {
        // The "moje data" folder name contains a space, so every database path tests space
        // handling; smazatNeexistujici also uses this folder itself as a history entry.
        const QString cesta = adresar->filePath(QStringLiteral("moje data/") + jmeno);
        QDir().mkpath(QFileInfo(cesta).path());
        QFile f(cesta);
        // Opening for writing creates the empty file, and QFile closes it when f goes out of
        // scope. qFatal stops the whole run, because no test can proceed without the file.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(cesta));
        return cesta;
    }

    QString chybejici(const QString& jmeno) const
    {
        // The "smazáno" folder is never created, so this path never exists; it also carries
        // non-ASCII characters.
        return adresar->filePath(QStringLiteral("smazáno/") + jmeno);
    }

    // Starts the window; with a history, the settings file holds it first.
    void spust(const std::optional<HistorieSeznam>& ulozena = std::nullopt)
    {
        // The history must be written before the window is built, so that FormCreate loads it at
        // start-up.
        if (ulozena)
            Uloz_Historii(ini(), *ulozena);
        okno = std::make_unique<THlavni>(program);
        QVERIFY(okno->FormCreate());
    }

    // Runs the organiser command; akce works on the open dialog and should
    // close it (it is rejected when it is still open).
    void sOrganizerem(const std::function<void(Tusporadat_historii*)>& akce)
    {
        bool probehlo = false;
        // A zero timer fires only once an event loop runs, which here is the modal loop of the
        // dialog opened by the trigger below. Using okno as the context drops the call if the
        // window is destroyed first.
        QTimer::singleShot(0, okno.get(), [&] {
            // The dialog is found as a child of the window; organizerUkazeHistorii confirms that
            // the window is its parent.
            auto* dialog = okno->findChild<Tusporadat_historii*>();
            if (!dialog)
                return;
            probehlo = true;
            akce(dialog);
            // Rejecting a dialog that akce left open ends its modal loop, so trigger() returns
            // instead of hanging the test.
            if (dialog->isVisible())
                dialog->reject();
        });
        okno->Akce_usporadat_historii->trigger();
        // It stays false when the trigger never opened the dialog, or when no event loop ran.
        QVERIFY(probehlo);
        // The dialog must be destroyed after closing, not merely hidden, or findChild would still
        // find it.
        QVERIFY(!okno->findChild<Tusporadat_historii*>());
    }

private slots:
    void init()
    {
        d = std::make_unique<SkriptovaneDialogy>();
        adresar = std::make_unique<QTemporaryDir>();
        QVERIFY(adresar->isValid());
        QVERIFY(QDir().mkpath(adresar->filePath(QStringLiteral("program"))));
        program = adresar->filePath(QStringLiteral("program")) + QLatin1Char('/');
        // Links the file cestaKnihovny names in the real program folder to the same name in the
        // temporary program folder that the window is started with.
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(program)));
    }
    void cleanup()
    {
        // The window is destroyed while the recorder still exists, so any dialog raised during
        // shutdown is recorded and checked below.
        okno.reset();
        // Fails the test if the window raised a dialog that no script expected, and lists those
        // dialogs.
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        // Removing the folder last deletes the settings file, the databases and the links
        // together.
        adresar.reset();
    }

    // ---- Start-up and menu --------------------------------------------------

    void startBezNastaveni()
    {
        spust();
        QCOMPARE(seznam(okno->historie()), seznam(prazdnaHistorie()));
        QCOMPARE(menu(*okno), ocekavaneMenu({}));
        QCOMPARE(okno->souborNastaveni(), ini());
        // Starting with no settings file must not create one; only a change to the history writes
        // it.
        QVERIFY(!QFileInfo::exists(ini()));
        QVERIFY(d->zaznamy.isEmpty());
    }

    void startSVadnymSouborem_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no section") << QByteArray("[Jine]\nHist1=/a\n");
        QTest::newRow("blank values") << QByteArray("[Historie]\nHist1=\nHist2=  \n");
        // The explicit length keeps the leading NUL bytes, which a plain char-pointer constructor
        // would treat as the end of the string.
        QTest::newRow("not INI") << QByteArray("\x00\x01[[[\n=\n[Historie\n", 16);
        QTest::newRow("not UTF-8") << QByteArray("[Historie]\nHist1=/\xE8\xED\x73lo.sqlite\n");
    }
    void startSVadnymSouborem()
    {
        QFETCH(QByteArray, obsah);
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(obsah);
        f.close();
        spust();
        QCOMPARE(seznam(okno->historie()), seznam(prazdnaHistorie()));
        QCOMPARE(menu(*okno), ocekavaneMenu({}));
        QVERIFY(d->zaznamy.isEmpty());
        // The unusable file is left byte for byte as it was: loading falls back to the empty
        // history without rewriting the file.
        QCOMPARE(precti(ini()), obsah);
    }

    void menuCislujeJenViditelne()
    {
        // "none" marks an empty slot, which is hidden in the menu. Numbers count only visible
        // entries, so slot 5 is shown as "3.".
        spust(historie({"none", "/b.sqlite", "/c.sqlite", "none", "/e f.sqlite"}));
        QCOMPARE(menu(*okno), ocekavaneMenu({"", "1. /b.sqlite", "2. /c.sqlite", "", "3. /e f.sqlite"}));
        // Each action's data holds its 1-based slot whether or not it is visible, which lets a
        // triggered item be mapped back to its slot.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(okno->Menu_Hist[size_t(i)]->data().toInt(), i + 1);
    }

    void menuUkazeAmpersand()
    {
        spust(historie({"/R&D/a.sqlite"}));
        // The ampersand is doubled so that Qt shows it literally instead of treating it as a
        // shortcut marker.
        QCOMPARE(okno->Menu_Hist[0]->text(), QStringLiteral("1. /R&&D/a.sqlite"));
    }

    void naplnMenuBereJenPolozkyPodleJmena()
    {
        QMenu m;
        QMenu* podmenu = m.addMenu(QStringLiteral("jine"));
        podmenu->addAction(QStringLiteral("x"))->setObjectName(QStringLiteral("Menu_Hist1"));
        QAction* cizi = m.addAction(QStringLiteral("cizí"));
        QAction* p2 = m.addAction(QStringLiteral("x"));
        p2->setObjectName(QStringLiteral("Menu_Hist2"));
        QAction* p4 = m.addAction(QStringLiteral("x"));
        p4->setObjectName(QStringLiteral("Menu_Hist4"));
        QAction* p3 = m.addAction(QStringLiteral("x"));
        p3->setObjectName(QStringLiteral("Menu_Hist3"));
        // Actions are matched by the object name Menu_HistN among the menu's direct actions only.
        // The slot comes from the name, not the position: p4, added before p3, still shows slot 4.
        // The submenu's Menu_Hist1 is untouched, slot 1 (/a) has no action, and numbering skips
        // it, so /b is "1.".
        Napln_MenuHistorie(&m, historie({"/a", "/b", "none", "/d"}));
        QCOMPARE(podmenu->actions().first()->text(), QStringLiteral("x"));
        QCOMPARE(cizi->text(), QStringLiteral("cizí"));
        QVERIFY(cizi->isVisible());
        QCOMPARE(p2->text(), QStringLiteral("1. /b"));
        QVERIFY(p2->isVisible());
        // A hidden slot keeps the text "none" rather than being given a number.
        QCOMPARE(p3->text(), QStringLiteral("none"));
        QVERIFY(!p3->isVisible());
        QCOMPARE(p4->text(), QStringLiteral("2. /d"));
        QVERIFY(p4->isVisible());
    }

    void historieVyskociPodTlacitkem()
    {
        spust(historie({"/a.sqlite", "/b.sqlite"}));
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        auto* tlacitko = okno->findChild<QToolButton*>(QStringLiteral("Tl_Historie"));
        QVERIFY(tlacitko);
        QVERIFY(!okno->PMenu_Historie->isVisible());
        QTest::mouseClick(tlacitko, Qt::LeftButton);
        // QTRY_VERIFY polls, because the popup may appear only after the click's events are
        // processed.
        QTRY_VERIFY(okno->PMenu_Historie->isVisible());
        // The popup opens with its top-left corner at the button's bottom-left corner, in global
        // coordinates.
        QCOMPARE(okno->PMenu_Historie->pos(), tlacitko->mapToGlobal(QPoint(0, tlacitko->height())));
        okno->PMenu_Historie->hide();
        QVERIFY(d->zaznamy.isEmpty());
    }

    // ---- Opening through the menu -------------------------------------------

    void polozkaSChybejicimSouborem()
    {
        const QString existujici = databaze(QStringLiteral("a.sqlite"));
        const QString smazany = chybejici(QStringLiteral("Účty, 2024.sqlite"));
        spust(historie({existujici, smazany}));
        // The settings bytes are saved now so the test can show later that the failed open wrote
        // nothing.
        const QByteArray nastaveni = precti(ini());
        okno->Menu_Hist[1]->trigger();
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].druh, QStringLiteral("schranka"));
        QCOMPARE(d->zaznamy[0].titulek, QStringLiteral("Upozornění"));
        QCOMPARE(d->zaznamy[0].text, QStringLiteral("Soubor \"%1\" neexistuje nebo je poškozený.").arg(smazany));
        // The same flag value 64 as the "Není vybraná položka" notice in bezVyberu, whereas save
        // failures use 16.
        QCOMPARE(d->zaznamy[0].priznaky, 64);
        // A missing file is neither removed from the history nor moved to the front.
        QCOMPARE(seznam(okno->historie()), seznam(historie({existujici, smazany})));
        QCOMPARE(precti(ini()), nastaveni);
        QVERIFY(okno->La_Soubor->text().isEmpty());
    }

    void polozkaOtevreSouborAPresuneHo()
    {
        QStringList cesty;
        // Names with a space, a semicolon, non-ASCII letters and an equals sign check that these
        // paths survive the trip through the INI file.
        for (const char* jmeno : {"a.sqlite", "b b.sqlite", "c;d.sqlite", "Číselník.sqlite", "e=f.sqlite"})
            cesty << databaze(QString::fromUtf8(jmeno));
        spust(historie(cesty));
        okno->Menu_Hist[4]->trigger();
        QVERIFY2(d->zaznamy.isEmpty(), qPrintable(d->texty(QStringLiteral("schranka")).join('\n')));
        QCOMPARE(okno->La_Soubor->text(), cesty[4]);
        // Opening slot 5 moves its path to the front and shifts slots 1–4 down by one.
        const QStringList po{cesty[4], cesty[0], cesty[1], cesty[2], cesty[3]};
        QCOMPARE(seznam(okno->historie()), seznam(historie(po)));
        QCOMPARE(menu(*okno), ocekavaneMenu({"1. " + po[0], "2. " + po[1], "3. " + po[2], "4. " + po[3], "5. " + po[4]}));
        HistorieSeznam ulozena;
        Nacti_Historii(ini(), ulozena);
        QCOMPARE(seznam(ulozena), seznam(historie(po)));
    }

    void polozkaZaMezerouOtevreSvujSlot()
    {
        const QString a = databaze(QStringLiteral("a.sqlite"));
        const QString b = databaze(QStringLiteral("b.sqlite"));
        spust(historie({"none", a, "none", b}));
        QCOMPARE(menu(*okno), ocekavaneMenu({"", "1. " + a, "", "2. " + b}));
        okno->Menu_Hist[3]->trigger();
        QCOMPARE(okno->La_Soubor->text(), b);
        // The chosen slot is taken out and put at the front, and the slots above it shift down,
        // empty ones included. Tracing [none, a, none, b] with slot 4 chosen gives [b, none, a,
        // none], so the gaps are kept, not closed.
        QCOMPARE(seznam(okno->historie()), seznam(historie({b, "none", a, "none"})));
        QCOMPARE(menu(*okno), ocekavaneMenu({"1. " + b, "", "2. " + a}));
    }

    void prvniPolozkaNicNezapise()
    {
        const QString a = databaze(QStringLiteral("a.sqlite"));
        const QString b = databaze(QStringLiteral("b.sqlite"));
        spust(historie({a, b}));
        // Deleting the file lets the test show that opening the entry already at the front writes
        // nothing, because the order does not change.
        QVERIFY(QFile::remove(ini()));
        okno->Menu_Hist[0]->trigger();
        QCOMPARE(okno->La_Soubor->text(), a);
        QCOMPARE(seznam(okno->historie()), seznam(historie({a, b})));
        QVERIFY(!QFileInfo::exists(ini()));
        QVERIFY(d->zaznamy.isEmpty());
    }

    void prvniOtevreniVytvoriNastaveni()
    {
        const QString a = databaze(QStringLiteral("a.sqlite"));
        spust();
        // Connecting directly, without the menu, still records the path; with no settings file
        // yet, this first change creates one.
        okno->Pripojit_Databazi(a);
        QCOMPARE(okno->La_Soubor->text(), a);
        QCOMPARE(menu(*okno), ocekavaneMenu({"1. " + a}));
        HistorieSeznam ulozena;
        Nacti_Historii(ini(), ulozena);
        QCOMPARE(seznam(ulozena), seznam(historie({a})));
    }

    // ---- Saving fails -------------------------------------------------------

    void nezapisatelneNastaveniPoPripojeni()
    {
        spust(historie({"/a.sqlite"}));
        QVERIFY(QFile::remove(ini()));
        // A folder at the settings path makes every save fail.
        QVERIFY(QDir().mkpath(ini())); // the settings file cannot be written
        const QString chyba = QStringLiteral("Historii se nepodařilo uložit do souboru nastavení \"%1\".").arg(ini());

        // The in-memory history and the menu are updated even though saving fails; the failure is
        // reported in one message with flag value 16.
        okno->Historie_PoPripojeni(QStringLiteral("/b.sqlite"));
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{chyba});
        QCOMPARE(d->zaznamy[0].priznaky, 16);
        QCOMPARE(seznam(okno->historie()), seznam(historie({"/b.sqlite", "/a.sqlite"})));
        QCOMPARE(menu(*okno), ocekavaneMenu({"1. /b.sqlite", "2. /a.sqlite"}));

        // A path already at the front changes nothing, so no save is tried and no second message
        // appears.
        okno->Historie_PoPripojeni(QStringLiteral("/b.sqlite")); // no change, nothing to save
        QCOMPARE(d->zaznamy.size(), 1);
        okno->Historie_PoPripojeni(QStringLiteral("/a.sqlite"));
        // Moving /a back to the front is a real change, so saving is tried again and fails again.
        QCOMPARE(d->texty(QStringLiteral("schranka")), (QStringList{chyba, chyba}));
        QCOMPARE(seznam(okno->historie()), seznam(historie({"/a.sqlite", "/b.sqlite"})));
    }

    void otevreniJdeINezapisatelnymNastavenim()
    {
        const QString a = databaze(QStringLiteral("a.sqlite"));
        const QString b = databaze(QStringLiteral("b.sqlite"));
        spust(historie({a, b}));
        QVERIFY(QFile::remove(ini()));
        QVERIFY(QDir().mkpath(ini()));
        // Opening through the menu with an unwritable settings file still connects; the save error
        // appears only once.
        okno->Menu_Hist[1]->trigger();
        QCOMPARE(okno->La_Soubor->text(), b);
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].text, QStringLiteral("Historii se nepodařilo uložit do souboru nastavení \"%1\".").arg(ini()));
        QCOMPARE(seznam(okno->historie()), seznam(historie({b, a})));
        QCOMPARE(menu(*okno), ocekavaneMenu({"1. " + b, "2. " + a}));
        // The connect went on to its end.
        QVERIFY(okno->Akce_Zavrit->isEnabled());
        // After a connection, Akce_Historie is disabled.
        QVERIFY(!okno->Akce_Historie->isEnabled());
    }

    // ---- The organiser from the main window ----------------------------------

    void organizerUkazeHistorii()
    {
        const HistorieSeznam h = historie({"/a.sqlite", "none", "/c d.sqlite"});
        spust(h);
        QStringList texty;
        QStringList poradi;
        sOrganizerem([&](Tusporadat_historii* dialog) {
            // The dialog receives all 20 slots, empty "none" slots included; poradi collects the
            // number column.
            texty = dialog->texty();
            for (int i = 0; i < dialog->ListView1->topLevelItemCount(); ++i)
                poradi << dialog->ListView1->topLevelItem(i)->text(0);
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->parentWidget(), okno.get());
            // Storno closes the dialog here, so sOrganizerem has nothing left to reject.
            dialog->Tl_Storno->click();
        });
        QCOMPARE(texty, seznam(h));
        QCOMPARE(poradi.size(), 20);
        QCOMPARE(poradi.first(), QStringLiteral("1."));
        QCOMPARE(poradi.last(), QStringLiteral("20."));
    }

    void organizerStornoNicNezmeni_data()
    {
        QTest::addColumn<QString>("zpusob");
        // Three ways of cancelling, which should all lead to the same Rejected result.
        QTest::newRow("Storno") << "storno";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("closing the window") << "zavrit";
    }
    void organizerStornoNicNezmeni()
    {
        QFETCH(QString, zpusob);
        const HistorieSeznam h = historie({"/a.sqlite", "/b.sqlite", chybejici("c.sqlite"), "none", "/e.sqlite"});
        spust(h);
        const QByteArray nastaveni = precti(ini());
        const QStringList menuPred = menu(*okno);
        // One scripted answer for the Oprava prompt below.
        d->vstupy << QStringLiteral("/oprava.sqlite");
        sOrganizerem([&](Tusporadat_historii* dialog) {
            // Every editing button is used, including Oprava, whose prompt takes the scripted
            // answer, and deleting the missing c.sqlite, which raises no message.
            dialog->Tl_SmazatNeexist->click();
            dialog->ListView1->setCurrentItem(dialog->ListView1->topLevelItem(4));
            dialog->Tl_Nahoru->click();
            dialog->Tl_Oprava->click();
            dialog->Tl_Smazat->click();
            dialog->Tl_SmazatVse->click();
            QCOMPARE(dialog->texty(), QStringList(20, QStringLiteral("none")));
            if (zpusob == QLatin1String("storno"))
                dialog->Tl_Storno->click();
            else if (zpusob == QLatin1String("esc"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        });
        // The dialog edits only its own copy: cancelling leaves the window's history, its menu and
        // the settings bytes untouched.
        QCOMPARE(seznam(okno->historie()), seznam(h));
        QCOMPARE(menu(*okno), menuPred);
        QCOMPARE(precti(ini()), nastaveni);
        // Exactly one prompt (Oprava) and no other dialog were recorded.
        QCOMPARE(d->texty(QStringLiteral("vstup")).size(), 1);
        QCOMPARE(d->zaznamy.size(), 1);
    }

    void organizerSmazatVseUlozit()
    {
        spust(historie({"/a.sqlite", "/b.sqlite", "none", "/d.sqlite"}));
        sOrganizerem([](Tusporadat_historii* dialog) {
            dialog->Tl_SmazatVse->click();
            dialog->Tl_Ulozit->click();
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        });
        QCOMPARE(seznam(okno->historie()), seznam(prazdnaHistorie()));
        QCOMPARE(menu(*okno), ocekavaneMenu({}));
        const QSettings s(ini(), QSettings::IniFormat);
        // Saving writes all 20 keys Historie/Hist1 to Hist20, and empty slots are stored as
        // "none".
        QCOMPARE(s.allKeys().size(), 20);
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(s.value(QStringLiteral("Historie/Hist%1").arg(n)).toString(), QStringLiteral("none"));
        QVERIFY(d->zaznamy.isEmpty());
    }

    void organizerSmazatNeexistUlozit()
    {
        const QString a = databaze(QStringLiteral("a.sqlite"));
        const QString b = databaze(QStringLiteral("b.sqlite"));
        const QString c = databaze(QStringLiteral("c.sqlite"));
        // A link to an existing database counts as existing and must survive the purge.
        const QString odkaz = adresar->filePath(QStringLiteral("odkaz.sqlite"));
        QVERIFY(QFile::link(c, odkaz));
        spust(historie({a, b, odkaz, "none", chybejici("e.sqlite"), c}));
        // b is deleted after start-up, which shows that existence is checked on disk when the
        // button is clicked.
        QVERIFY(QFile::remove(b)); // deleted after the program started
        sOrganizerem([](Tusporadat_historii* dialog) {
            dialog->Tl_SmazatNeexist->click();
            dialog->Tl_Ulozit->click();
        });
        // Purged entries become "none" in place; later entries keep their positions.
        const HistorieSeznam po = historie({a, "none", odkaz, "none", "none", c});
        QCOMPARE(seznam(okno->historie()), seznam(po));
        QCOMPARE(menu(*okno), ocekavaneMenu({"1. " + a, "", "2. " + odkaz, "", "", "3. " + c}));
        HistorieSeznam ulozena;
        Nacti_Historii(ini(), ulozena);
        QCOMPARE(seznam(ulozena), seznam(po));
    }

    void organizerPresunyAOpravyUlozit()
    {
        spust(historie({"/a", "/b", "/c", "/d"}));
        // Two answers for the two Oprava prompts: one made only of blanks, then "/a".
        d->vstupy << QStringLiteral("  \t ") << QStringLiteral("/a");
        sOrganizerem([](Tusporadat_historii* dialog) {
            // Trace: [/a,/b,/c,/d] → up → [/a,/c,/b,/d] → up → [/c,/a,/b,/d] → down →
            // [/a,/c,/b,/d]; Oprava with blanks → [/a,none,/b,/d]; Oprava on row 4 →
            // [/a,none,/b,/a].
            dialog->ListView1->setCurrentItem(dialog->ListView1->topLevelItem(2));
            dialog->Tl_Nahoru->click();
            dialog->Tl_Nahoru->click();   // /c is entry 1 now
            dialog->Tl_Dolu->click();     // and back to entry 2
            dialog->Tl_Oprava->click();   // blanks: entry 2 becomes none
            dialog->ListView1->setCurrentItem(dialog->ListView1->topLevelItem(3));
            dialog->Tl_Oprava->click();   // entry 4 holds /a like entry 1
            dialog->Tl_Ulozit->click();
        });
        // The duplicate /a is kept, and both copies get a menu number.
        const HistorieSeznam po = historie({"/a", "none", "/b", "/a"});
        QCOMPARE(seznam(okno->historie()), seznam(po));
        QCOMPARE(menu(*okno), ocekavaneMenu({"1. /a", "", "2. /b", "3. /a"}));
        HistorieSeznam ulozena;
        Nacti_Historii(ini(), ulozena);
        QCOMPARE(seznam(ulozena), seznam(po));
    }

    void organizerUlozitSNezapisatelnymNastavenim()
    {
        spust(historie({"/a", "/b"}));
        QVERIFY(QFile::remove(ini()));
        QVERIFY(QDir().mkpath(ini()));
        sOrganizerem([](Tusporadat_historii* dialog) {
            // The first row is selected when the dialog opens, so Dolu swaps /a and /b.
            dialog->Tl_Dolu->click();
            dialog->Tl_Ulozit->click();
        });
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Historii se nepodařilo uložit do souboru nastavení \"%1\".").arg(ini())});
        // When saving the organiser's result fails, the window still adopts the new order and
        // rebuilds its menu.
        QCOMPARE(seznam(okno->historie()), seznam(historie({"/b", "/a"})));
        QCOMPARE(menu(*okno), ocekavaneMenu({"1. /b", "2. /a"}));
    }

    // ---- The organiser on its own ---------------------------------------------

    void dialogVzhled()
    {
        const HistorieSeznam h = historie({"/a.sqlite", "none", "/c.sqlite"});
        Tusporadat_historii dialog(h);
        QCOMPARE(dialog.objectName(), QStringLiteral("usporadat_historii"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Uspořádat historii"));
        // Equal minimum and maximum sizes make the dialog fixed in size.
        QCOMPARE(dialog.minimumSize(), QSize(615, 395));
        QCOMPARE(dialog.maximumSize(), QSize(615, 395));
        QTreeWidget* lv = dialog.ListView1;
        QCOMPARE(lv->objectName(), QStringLiteral("ListView1"));
        QCOMPARE(lv->geometry(), QRect(8, 8, 497, 377));
        QCOMPARE(lv->columnCount(), 2);
        QCOMPARE(lv->headerItem()->text(0), QStringLiteral("Poř."));
        QCOMPARE(lv->headerItem()->text(1), QStringLiteral("Název"));
        QVERIFY(!lv->header()->sectionsClickable());
        QCOMPARE(lv->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(lv->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(lv->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!lv->rootIsDecorated());
        // The inactive highlight matches the active one, so the selected row looks the same when
        // the list loses focus.
        QCOMPARE(lv->palette().color(QPalette::Inactive, QPalette::Highlight),
                 lv->palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(lv->topLevelItemCount(), 20);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(lv->topLevelItem(i)->text(0), QStringLiteral("%1.").arg(i + 1));
            QVERIFY(!(lv->topLevelItem(i)->flags() & Qt::ItemIsEditable));
        }
        QCOMPARE(dialog.texty(), seznam(h));
        // The first row starts selected, which is why Nahoru is disabled and Dolu enabled.
        QCOMPARE(dialog.vybranyIndex(), 0);
        QVERIFY(!dialog.Tl_Nahoru->isEnabled());
        QVERIFY(dialog.Tl_Dolu->isEnabled());

        // Column 0 has a fixed width before showing; once the dialog is shown, column 1 takes up
        // the rest of the viewport.
        QCOMPARE(lv->columnWidth(0), 35);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The two columns fill the list's width exactly.
        QCOMPARE(lv->columnWidth(0) + lv->columnWidth(1), lv->viewport()->width());
        QVERIFY(!lv->horizontalScrollBar()->isVisible());
    }

    void dialogTlacitka_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("titulek");
        QTest::addColumn<int>("y");
        // Every button sits at x 512 with size 97×25; only y and the caption vary.
        QTest::newRow("Smazat") << "Tl_Smazat" << "Smazat" << 8;
        // The caption is expected with its leading space, exactly as written here.
        QTest::newRow("SmazatNeexist") << "Tl_SmazatNeexist" << " Smazat neexist." << 40;
        QTest::newRow("SmazatVse") << "Tl_SmazatVse" << "Smazat vše" << 72;
        QTest::newRow("Oprava") << "Tl_Oprava" << "Oprava" << 104;
        QTest::newRow("Nahoru") << "Tl_Nahoru" << "Přenést nahoru" << 168;
        QTest::newRow("Dolu") << "Tl_Dolu" << "Přenést dolů" << 200;
        QTest::newRow("Ulozit") << "Tl_Ulozit" << "Uložit" << 264;
        QTest::newRow("Storno") << "Tl_Storno" << "Storno" << 296;
    }
    void dialogTlacitka()
    {
        QFETCH(QString, jmeno);
        QFETCH(QString, titulek);
        QFETCH(int, y);
        Tusporadat_historii dialog(prazdnaHistorie());
        auto* t = dialog.findChild<QPushButton*>(jmeno);
        QVERIFY(t);
        QCOMPARE(t->text(), titulek);
        QCOMPARE(t->geometry(), QRect(512, y, 97, 25));
    }

    void nahoruDvakrat()
    {
        Tusporadat_historii dialog(historie({"/a", "/b", "/c", "/d"}));
        dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(2));
        QVERIFY(dialog.Tl_Nahoru->isEnabled());
        dialog.Tl_Nahoru->click();
        QCOMPARE(dialog.vybranyIndex(), 1);
        dialog.Tl_Nahoru->click();
        QCOMPARE(dialog.vybranyIndex(), 0);
        QCOMPARE(dialog.texty(), seznam(historie({"/c", "/a", "/b", "/d"})));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(dialog.ListView1->topLevelItem(i)->text(0), QStringLiteral("%1.").arg(i + 1));
        QVERIFY(!dialog.Tl_Nahoru->isEnabled());
        QVERIFY(dialog.Tl_Dolu->isEnabled());
        // The handler is called directly because click() on a disabled button does nothing; this
        // checks that the handler itself guards the top row.
        dialog.Tl_NahoruClick(); // at the top: nothing moves
        QCOMPARE(dialog.texty(), seznam(historie({"/c", "/a", "/b", "/d"})));
        QCOMPARE(dialog.vybranyIndex(), 0);
    }

    void doluNaKonci()
    {
        QStringList polozky;
        // Fills all 20 slots, /1 to /20, so that the last row holds a real entry.
        for (int n = 1; n <= 20; ++n)
            polozky << QStringLiteral("/%1").arg(n);
        Tusporadat_historii dialog(historie(polozky));
        dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(18));
        QVERIFY(dialog.Tl_Dolu->isEnabled());
        dialog.Tl_Dolu->click();
        QCOMPARE(dialog.vybranyIndex(), 19);
        QCOMPARE(dialog.texty().mid(18), (QStringList{"/20", "/19"}));
        QVERIFY(!dialog.Tl_Dolu->isEnabled());
        QVERIFY(dialog.Tl_Nahoru->isEnabled());
        // Called directly for the same reason as in nahoruDvakrat: the disabled button would
        // ignore click().
        dialog.Tl_DoluClick(); // at the bottom: nothing moves
        QCOMPARE(dialog.texty().mid(18), (QStringList{"/20", "/19"}));
        QCOMPARE(dialog.vybranyIndex(), 19);
    }

    void bezVyberu()
    {
        const HistorieSeznam h = historie({"/a", "/b", "/c"});
        Tusporadat_historii dialog(h);
        // With nothing selected, vybranyIndex() is -1; Nahoru is disabled while Dolu stays
        // enabled.
        dialog.ListView1->clearSelection();
        QCOMPARE(dialog.vybranyIndex(), -1);
        QVERIFY(!dialog.Tl_Nahoru->isEnabled());
        QVERIFY(dialog.Tl_Dolu->isEnabled());
        // The direct handler calls must not change anything without a selection.
        dialog.Tl_DoluClick();
        dialog.Tl_NahoruClick();
        dialog.Tl_SmazatClick();
        QCOMPARE(dialog.texty(), seznam(h));
        // Oprava is still enabled, so it is clicked normally; it shows a notice and no input
        // prompt.
        dialog.Tl_Oprava->click();
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].druh, QStringLiteral("schranka"));
        QCOMPARE(d->zaznamy[0].text, QStringLiteral("Není vybraná položka"));
        QCOMPARE(d->zaznamy[0].priznaky, 64);
        QCOMPARE(dialog.texty(), seznam(h));
    }

    void oprava_data()
    {
        QTest::addColumn<std::optional<QString>>("zadano");
        QTest::addColumn<QString>("vysledek");
        QTest::newRow("blanks only") << std::optional<QString>(QStringLiteral("   \t ")) << "none";
        // An empty answer is treated like blanks and gives "none".
        QTest::newRow("empty") << std::optional<QString>(QString()) << "none";
        QTest::newRow("trimmed at both ends")
            << std::optional<QString>(QStringLiteral("  /nová cesta/x y.sqlite \r\n")) << "/nová cesta/x y.sqlite";
        QTest::newRow("file need not exist") << std::optional<QString>(QStringLiteral("/nikde.sqlite")) << "/nikde.sqlite";
        QTest::newRow("another row's path") << std::optional<QString>(QStringLiteral("/a")) << "/a";
        // An empty optional stands for a cancelled prompt, which leaves "/b" unchanged.
        QTest::newRow("cancelled") << std::optional<QString>() << "/b";
    }
    void oprava()
    {
        QFETCH(std::optional<QString>, zadano);
        QFETCH(QString, vysledek);
        Tusporadat_historii dialog(historie({"/a", "/b", "/c"}));
        dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(1));
        // The one scripted answer consumed by the prompt that Oprava opens.
        d->vstupy << zadano;
        dialog.Tl_Oprava->click();
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].druh, QStringLiteral("vstup"));
        QCOMPARE(d->zaznamy[0].titulek, QStringLiteral("Oprava"));
        QCOMPARE(d->zaznamy[0].okno.text, QStringLiteral("Opravte výraz nebo zadejte nový :"));
        // The prompt is prefilled with the selected row's current path.
        QCOMPARE(d->zaznamy[0].text, QStringLiteral("/b"));
        QCOMPARE(dialog.texty(), seznam(historie({"/a", vysledek, "/c"})));
    }

    void smazat()
    {
        Tusporadat_historii dialog(historie({"/a", "/b", "/c"}));
        dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(1));
        dialog.Tl_Smazat->click();
        // Deleting empties the slot in place; the rows below do not move up, and the selection
        // stays on the same row.
        QCOMPARE(dialog.texty(), seznam(historie({"/a", "none", "/c"})));
        QCOMPARE(dialog.vybranyIndex(), 1);
    }

    void smazatNeexistujici()
    {
        const QString a = databaze(QStringLiteral("a.sqlite"));
        const QString b = databaze(QStringLiteral("b.sqlite"));
        const QString odkaz = adresar->filePath(QStringLiteral("odkaz"));
        const QString mrtvyOdkaz = adresar->filePath(QStringLiteral("mrtvy odkaz"));
        QVERIFY(QFile::link(a, odkaz));
        QVERIFY(QFile::link(b, mrtvyOdkaz));
        QVERIFY(QFile::remove(b));
        const QString slozka = adresar->filePath(QStringLiteral("moje data"));
        // Trace: b is deleted, mrtvyOdkaz is left dangling, slozka is a folder and the last path
        // never existed, so all four become "none". The "none" slot and a are kept, and so is
        // odkaz, a link to the existing a.
        Tusporadat_historii dialog(historie({"none", a, b, odkaz, mrtvyOdkaz, slozka, chybejici("x")}));
        dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(5));
        dialog.Tl_SmazatNeexist->click();
        QCOMPARE(dialog.texty(), seznam(historie({"none", a, "none", odkaz})));
        // After the purge, the selection returns to the first row.
        QCOMPARE(dialog.vybranyIndex(), 0);
        QVERIFY(!dialog.Tl_Nahoru->isEnabled());
    }

    void smazatVse()
    {
        Tusporadat_historii dialog(historie({"/a", "/b", "/c"}));
        dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(2));
        dialog.Tl_SmazatVse->click();
        QCOMPARE(dialog.texty(), QStringList(20, QStringLiteral("none")));
        // As after a purge, the selection returns to the first row.
        QCOMPARE(dialog.vybranyIndex(), 0);
        QVERIFY(!dialog.Tl_Nahoru->isEnabled());
    }

    void vyberMysiAKlavesnici()
    {
        Tusporadat_historii dialog(historie({"/a", "/b", "/c"}));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget* lv = dialog.ListView1;
        const QRect radek = lv->visualItemRect(lv->topLevelItem(2));
        // A mouse click on the third row's centre selects it and enables Nahoru.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, radek.center());
        QCOMPARE(dialog.vybranyIndex(), 2);
        QVERIFY(dialog.Tl_Nahoru->isEnabled());
        lv->setFocus();
        // The row is scrolled into view first so that keyboard navigation starts from a visible
        // item.
        lv->scrollToItem(lv->topLevelItem(18));
        lv->setCurrentItem(lv->topLevelItem(18));
        // Pressing Down from row 19 reaches the last row, which must disable Dolu.
        QTest::keyClick(lv, Qt::Key_Down);
        QCOMPARE(dialog.vybranyIndex(), 19);
        QVERIFY(!dialog.Tl_Dolu->isEnabled());
    }

    void nastavSloupce()
    {
        QTreeWidget lv;
        lv.resize(300, 200);
        // Captions and widths are separated by "|". Traced here, "50|x 70|0" gives widths 50 and
        // 70, and the final 0 takes what is left: the client width minus 120 minus 20.
        Nastav_Sloupce(&lv, QStringLiteral("A|B|C"), QStringLiteral("50|x 70|0"));
        QCOMPARE(lv.columnCount(), 3);
        QCOMPARE(lv.headerItem()->text(2), QStringLiteral("C"));
        QCOMPARE(lv.columnWidth(0), 50);
        QCOMPARE(lv.columnWidth(1), 70);
        QCOMPARE(lv.columnWidth(2), sirkaKlienta(&lv) - 120 - 20);
        // sirkaKlienta is the widget width minus the frame on both sides.
        QCOMPARE(sirkaKlienta(&lv), 300 - 2 * lv.frameWidth());

        // A second call replaces the columns instead of adding to them.
        Nastav_Sloupce(&lv, QStringLiteral("A|B"), QStringLiteral("40|90"));
        QCOMPARE(lv.columnCount(), 2);
        QCOMPARE(lv.columnWidth(1), 90);
    }
};

// Creates the application and runs every private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(TestHistorieOkno)
#include "test_historie_okno.moc"
