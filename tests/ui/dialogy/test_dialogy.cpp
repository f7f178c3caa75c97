/*
 * Tests the message, question, text-window and file dialog functions in two modes. With a
 * SkriptovaneDialogy in scope, the tests expect each call to leave a record in d.zaznamy (kind,
 * title, flags, text-window parameters) and questions to take their answers from d.odpovedi. After
 * nastavDialogy(nullptr), real Qt dialogs appear instead. naModalnim then queues a check that
 * finds the modal widget, inspects it and closes it, so the blocking call returns. vytvorOknoText
 * and filtryQt are tested directly, without any dialog loop.
 */
#include "dialogy/dialogy.h"
#include "dialogy/dialogy_qt.h"
#include "dialogy/okno_text.h"
#include "skriptovane_dialogy.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QMessageBox>
#include <Qsci/qsciscintilla.h>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {
// Runs akce on the modal widget as soon as it is shown.
void naModalnim(std::function<void(QWidget*)> akce)
{
    // With zero delay the lambda runs in the first event-loop turn, which is the modal dialog's
    // own loop, so naModalnim must be called before the call that shows the dialog. A failing
    // QVERIFY returns only from the lambda.
    QTimer::singleShot(0, [akce] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        akce(w);
    });
}
} // namespace

// Each slot either builds its own SkriptovaneDialogy or first switches to the real dialogs with
// nastavDialogy(nullptr).
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void prazdnyTitulekJeTitulekAplikace()
    {
        SkriptovaneDialogy d;
        // The application title here is the test's own name.
        QCOMPARE(titulekAplikace(), QStringLiteral("test_dialogs"));
        // An empty title, and Zprava_Info with no title at all, both record titulekAplikace(); a
        // given title is kept. The info calls record flags 64 and the warning records 48.
        Zprava_InfoTitulek(QString(), QStringLiteral("a"));
        Zprava_Varovani(QString(), QStringLiteral("b"));
        Zprava_Info(QStringLiteral("c"));
        Zprava_InfoTitulek(QStringLiteral("Upozornění"), QStringLiteral("d"));
        QCOMPARE(d.zaznamy.size(), 4);
        QCOMPARE(d.zaznamy[0].titulek, QStringLiteral("test_dialogs"));
        QCOMPARE(d.zaznamy[0].priznaky, 64);
        QCOMPARE(d.zaznamy[1].titulek, QStringLiteral("test_dialogs"));
        QCOMPARE(d.zaznamy[1].priznaky, 48);
        QCOMPARE(d.zaznamy[2].titulek, QStringLiteral("test_dialogs"));
        QCOMPARE(d.zaznamy[2].priznaky, 64);
        QCOMPARE(d.zaznamy[3].titulek, QStringLiteral("Upozornění"));
    }

    void zpravaSjednotiKonceRadku()
    {
        SkriptovaneDialogy d;
        // "\r\n", a lone "\r" and "\n" each become one "\n", so "a\r\nb\rc\nd" gives four lines
        // and not five.
        Zprava(QStringLiteral("a\r\nb\rc\nd"));
        QCOMPARE(d.texty(QStringLiteral("zprava")), QStringList{QStringLiteral("a\nb\nc\nd")});
    }

    void dotazDruhy_data()
    {
        QTest::addColumn<int>("druh");
        QTest::addColumn<int>("priznaky");
        // Kinds 1 to 4 each record one question with the flags in the second column; kinds 0 and 5
        // lie outside that range.
        QTest::newRow("1 yes/no question") << 1 << 292;
        QTest::newRow("2 yes/no warning") << 2 << 308;
        QTest::newRow("3 yes/no/cancel question") << 3 << 291;
        QTest::newRow("4 yes/no/cancel warning") << 4 << 307;
        QTest::newRow("0 shows nothing") << 0 << -1;
        QTest::newRow("5 shows nothing") << 5 << -1;
    }
    void dotazDruhy()
    {
        QFETCH(int, druh);
        QFETCH(int, priznaky);
        SkriptovaneDialogy d;
        // The queued answer comes back as the result when a question is shown.
        d.odpovedi = {tlacitko::Ano};
        const int vysledek = Dotaz(QString(), QStringLiteral("?"), druh);
        if (priznaky < 0) {
            // With no dialog, the result is 0 and nothing is recorded.
            QCOMPARE(vysledek, 0);
            QVERIFY(d.zaznamy.isEmpty());
        } else {
            QCOMPARE(vysledek, tlacitko::Ano);
            QCOMPARE(d.zaznamy.size(), 1);
            QCOMPARE(d.zaznamy[0].priznaky, priznaky);
            QCOMPARE(d.zaznamy[0].titulek, titulekAplikace());
        }
    }

    void oknoTextParametry()
    {
        SkriptovaneDialogy d;
        // Empty title and false give 450 × 250, wrapped, read-only, proportional font and no
        // scroll bars. The second call's true gives a vertical bar.
        Okno_Text(QString(), QStringLiteral("t"), false);
        Okno_Text(QStringLiteral("Výpis tabulek"), QStringLiteral("t"), true);
        // As the checks below show, the arguments after the text are width 600, height 500,
        // wrapping false, scroll-bar kind 3, fixed font true and read-only false.
        Okno_TextEx(QStringLiteral("X"), QStringLiteral("u"), 600, 500, false, 3, true, false);
        QCOMPARE(d.zaznamy.size(), 3);
        const ParametryTextu& a = d.zaznamy[0].okno;
        QCOMPARE(a.titulek, titulekAplikace());
        QCOMPARE(a.sirka, 450);
        QCOMPARE(a.vyska, 250);
        QVERIFY(a.zalamovani && a.jenCteni && !a.pevnePismo);
        QCOMPARE(a.posuvniky, int(posuvniky::Zadny));
        QCOMPARE(d.zaznamy[1].okno.posuvniky, int(posuvniky::Svisly));
        const ParametryTextu& c = d.zaznamy[2].okno;
        QCOMPARE(c.sirka, 600);
        QCOMPARE(c.vyska, 500);
        QVERIFY(!c.zalamovani && c.pevnePismo && !c.jenCteni);
        QCOMPARE(c.posuvniky, 3);
    }

    // The real message boxes: buttons, icon, default and escape buttons.
    void qtDotazEnterJeNe()
    {
        // Kind 1 shows a question icon with Yes and No. Return presses the default button and
        // gives 7, not the 6 that Yes gives in qtDotazAno.
        nastavDialogy(nullptr);
        naModalnim([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box->windowTitle(), QStringLiteral("Titulek"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(Dotaz(QStringLiteral("Titulek"), QStringLiteral("Opravdu?"), 1), 7);
    }

    void qtDotazEscapeJeStorno()
    {
        // Kind 4 shows a warning icon with Yes, No and Cancel, and No as the default; Escape gives
        // 2.
        nastavDialogy(nullptr);
        naModalnim([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(Dotaz(QString(), QStringLiteral("Uložit?"), 4), 2);
    }

    void qtDotazAno()
    {
        // Kind 2 with Yes clicked gives 6.
        nastavDialogy(nullptr);
        naModalnim([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(Dotaz(QString(), QStringLiteral("Přepsat?"), 2), 6);
    }

    void qtZpravaBezIkony()
    {
        // Zprava shows a plain box with no icon, only OK, and the program's title.
        nastavDialogy(nullptr);
        naModalnim([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(box->windowTitle(), titulekAplikace());
            QCOMPARE(box->text(), QStringLiteral("Není zadán SQL dotaz."));
            box->button(QMessageBox::Ok)->click();
        });
        Zprava(QStringLiteral("Není zadán SQL dotaz."));
    }

    void qtInfoAVarovani()
    {
        // Zprava_Info turns "\r\n" into "\n" in the real box as well; Zprava_Varovani shows a
        // warning icon with its own title.
        nastavDialogy(nullptr);
        naModalnim([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::Information);
            QCOMPARE(box->text(), QStringLiteral("řádek 1\nřádek 2"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        Zprava_Info(QStringLiteral("řádek 1\r\nřádek 2"));
        naModalnim([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QCOMPARE(box->windowTitle(), QStringLiteral("Chyba"));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        Zprava_Varovani(QStringLiteral("Chyba"), QStringLiteral("Chyba: x"));
    }

    void qtTextoveOkno_data()
    {
        QTest::addColumn<int>("druh");
        QTest::addColumn<int>("vodorovny");
        QTest::addColumn<int>("svisly");
        // Qt's scroll-bar policies as ints, the form the data table holds.
        const int vzdy = Qt::ScrollBarAlwaysOn, nikdy = Qt::ScrollBarAlwaysOff, podle = Qt::ScrollBarAsNeeded;
        QTest::newRow("0 both") << 0 << vzdy << vzdy;
        QTest::newRow("1 horizontal") << 1 << vzdy << nikdy;
        QTest::newRow("2 none") << 2 << nikdy << nikdy;
        QTest::newRow("3 vertical") << 3 << nikdy << vzdy;
        QTest::newRow("4 both as needed") << 4 << podle << podle;
        QTest::newRow("5 horizontal as needed") << 5 << podle << nikdy;
        QTest::newRow("6 vertical as needed") << 6 << nikdy << podle;
        // 7 lies past the listed kinds and gives no bars.
        QTest::newRow("7 other: none") << 7 << nikdy << nikdy;
    }
    void qtTextoveOkno()
    {
        QFETCH(int, druh);
        QFETCH(int, vodorovny);
        QFETCH(int, svisly);
        ParametryTextu p;
        p.titulek = QStringLiteral("Vlastnosti DataSetu");
        p.text = QStringLiteral("1 jmeno ftString 20\r\n");
        p.sirka = 600;
        p.vyska = 500;
        p.zalamovani = false;
        p.posuvniky = druh;
        p.pevnePismo = true;
        p.jenCteni = false;
        // The unique_ptr owns the window, which has no parent.
        std::unique_ptr<QWidget> okno(vytvorOknoText(p, nullptr));
        QCOMPARE(okno->windowTitle(), p.titulek);
        // Equal minimum and maximum sizes fix the window at 600 × 500, and no minimise or maximise
        // button is offered.
        QCOMPARE(okno->minimumSize(), QSize(600, 500));
        QCOMPARE(okno->maximumSize(), QSize(600, 500));
        QVERIFY(!(okno->windowFlags() & Qt::WindowMinMaxButtonsHint));
        auto* pole = okno->findChild<QsciScintilla*>(QStringLiteral("Memo"));
        QVERIFY(pole);
        QCOMPARE(int(pole->horizontalScrollBarPolicy()), vodorovny);
        QCOMPARE(int(pole->verticalScrollBarPolicy()), svisly);
        QCOMPARE(pole->wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(!pole->isReadOnly());
        QCOMPARE(pole->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(pole->font().pointSize(), 10);
        // The text is set as given, "\r\n" included.
        QCOMPARE(pole->text(), QStringLiteral("1 jmeno ftString 20\r\n"));
        // Editable: typing changes the text.
        QTest::keyClicks(pole, QStringLiteral("x"));
        // The caret starts at position 0, so "x" goes in front.
        QCOMPARE(pole->text(), QStringLiteral("x1 jmeno ftString 20\r\n"));
    }

    void qtPevneOknoBezPosuvniku()
    {
        ParametryTextu p; // the fixed window: 450 x 250, wrapped, read-only
        p.text = QStringLiteral("a");
        std::unique_ptr<QWidget> okno(vytvorOknoText(p, nullptr));
        auto* pole = okno->findChild<QsciScintilla*>(QStringLiteral("Memo"));
        QCOMPARE(okno->minimumSize(), QSize(450, 250));
        QCOMPARE(okno->maximumSize(), QSize(450, 250));
        QCOMPARE(pole->wrapMode(), QsciScintilla::WrapWord);
        QVERIFY(pole->isReadOnly());
        // Typing into the read-only editor changes nothing.
        QTest::keyClicks(pole, QStringLiteral("x"));
        QCOMPARE(pole->text(), QStringLiteral("a"));
        QCOMPARE(pole->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(pole->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // Esc goes where the user's key goes, to the editor that has the focus,
    // and closes the window.
    void qtOknoTextModalniAZavrene()
    {
        nastavDialogy(nullptr);
        bool zavreno = false;
        naModalnim([&zavreno](QWidget* w) {
            auto* pole = w->findChild<QsciScintilla*>(QStringLiteral("Memo"));
            QVERIFY(pole);
            QVERIFY(QTest::qWaitForWindowActive(w));
            // Once the window is active, the editor named "Memo" holds the focus.
            QCOMPARE(QApplication::focusWidget(), pole);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // The window counts as closed only if Esc reached it through the editor. Otherwise
            // close() still ends the modal call, so the test fails instead of waiting.
            zavreno = !w->isVisible();
            if (!zavreno)
                w->close();
        });
        // Blocks until the window closes.
        Okno_Text(QStringLiteral("Výpis tabulek"), QString(), false);
        QVERIFY(zavreno);
    }

    // The real save dialog: options, filters, proposed name; the chosen type
    // comes back as its 1-based index.
    void qtUlozeniVraciTyp()
    {
        QTemporaryDir adresar;
        ParametryUlozeni p;
        p.adresar = adresar.path();
        p.soubor = QStringLiteral("tabulka_export");
        // One "name|pattern" pair per type; indexFiltru 1 preselects the first.
        p.filtr = QStringLiteral("Dokument XML (*.xml)|*.xml|Format JSON (*.json)|*.json|Výpis SQL (*.sql)|*.sql");
        p.indexFiltru = 1;
        naModalnim([&adresar](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            // No overwrite question and no default suffix, so "vysledek.txt" keeps its name even
            // under the SQL filter.
            QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            QVERIFY(dialog->defaultSuffix().isEmpty());
            QCOMPARE(dialog->nameFilters(),
                     (QStringList{"Dokument XML (*.xml)", "Format JSON (*.json)", "Výpis SQL (*.sql)"}));
            QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Dokument XML (*.xml)"));
            // Choosing the third name filter comes back as indexFiltru 3.
            dialog->selectNameFilter(QStringLiteral("Výpis SQL (*.sql)"));
            dialog->selectFile(adresar.filePath(QStringLiteral("vysledek.txt")));
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto v = QtDialogy().ulozitSoubor(p);
        QVERIFY(v.has_value());
        QCOMPARE(v->indexFiltru, 3);
        QCOMPARE(QFileInfo(v->soubor).fileName(), QStringLiteral("vysledek.txt"));
    }

    void qtOtevreniZrusene()
    {
        ParametryOtevreni p;
        p.titulek = QStringLiteral("Vyberte soubor databáze");
        p.adresar = QDir::tempPath();
        p.filtr = QStringLiteral("Soubor Tabulomat (*.sqlite)|*.sqlite|Všechny formáty DB ...|*.*");
        naModalnim([](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Vyberte soubor databáze"));
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
            // Rejecting the dialog means no value.
            dialog->reject();
        });
        QVERIFY(!QtDialogy().otevritSoubor(p).has_value());
    }

    void filtry()
    {
        // Each "name|pattern" pair becomes one Qt name filter. A name that already ends with its
        // patterns in parentheses stays unchanged. A name given "*.*" gets " (*)".
        QCOMPARE(filtryQt(QStringLiteral("Soubor Tabulomat (*.sqlite)|*.sqlite|Všechny formáty DB ...|*.*")),
                 (QStringList{QStringLiteral("Soubor Tabulomat (*.sqlite)"),
                              QStringLiteral("Všechny formáty DB ... (*)")}));
        // A bare name gets its pattern appended in parentheses.
        QCOMPARE(filtryQt(QStringLiteral("Tabulomat|*.sqlite")),
                 QStringList{QStringLiteral("Tabulomat (*.sqlite)")});
        // The database dialog's third type: the usual extensions of SQLite files.
        QCOMPARE(filtryQt(QStringLiteral("Soubor Tabulomat (*.sqlite)|*.sqlite|Všechny formáty DB ...|*.*|"
                                         "Databáze SQLite (*.sqlite *.sqlite3 *.db *.db3)|*.sqlite;*.sqlite3;*.db;*.db3")),
                 (QStringList{QStringLiteral("Soubor Tabulomat (*.sqlite)"), QStringLiteral("Všechny formáty DB ... (*)"),
                              QStringLiteral("Databáze SQLite (*.sqlite *.sqlite3 *.db *.db3)")}));
        QCOMPARE(filtryQt(QStringLiteral("Skript SQL (*.sql)|*.sql|Všechny soubory (*)|*")),
                 (QStringList{QStringLiteral("Skript SQL (*.sql)"), QStringLiteral("Všechny soubory (*)")}));
    }
};

// QTEST_MAIN supplies main with the QApplication that the real dialogs need.
QTEST_MAIN(TestDialogs)
#include "test_dialogy.moc"
