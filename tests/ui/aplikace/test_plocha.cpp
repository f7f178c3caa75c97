// The program on the desktop: a database file named on the command line opens
// at start-up as the open command opens it, and Ctrl+C or the pop-up menu of
// the result grid copies the current cell's whole value text.
#include "aplikace/aplikace.h"
#include "hlavni/hlavni.h"
#include "skriptovane_dialogy.h"

#include "app/prikazova_radka.h"
#include "app/program.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Returns the whole file read as UTF-8, or the marker "(none)" when it cannot be opened. A
// settings file that was never written therefore compares differently from an empty one, and
// souborZPrikazoveRadky and chybejiciSoubor rely on that marker.
QString prectiSoubor(const QString& soubor)
{
    QFile f(soubor);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(none)");
}

// A long text made by SQLite: the sentence below 100 times, then "konec".
const QString kVeta = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ");

} // namespace

// Starts the program the way its own start-up does and compares what the window shows with the
// same file opened through the window's open action. m_program serves as the program folder
// (settings file and library link), and m_data holds the databases. init makes d anew for every
// test, and cleanup fails the test if d->neocekavane is not empty.
class TestPlocha : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    // Holds obchod.sqlite and text.sqlite, made once in initTestCase, and the XDG data and
    // configuration folders set for the started program.
    QTemporaryDir m_data;
    // The working directory from before any test ran. Tests switch to m_data so relative arguments
    // resolve there, and cleanup switches back.
    QString m_puvodniAdresar;
    std::unique_ptr<SkriptovaneDialogy> d;

    // The program folder with a trailing slash, the form in which THlavni and spustProgram receive
    // it.
    QString adresarProgramu() const { return m_program.path() + QLatin1Char('/'); }
    QString cesta(const QString& jmeno) const { return m_data.filePath(jmeno); }
    // The settings file in the program folder. init deletes it, so each test starts with none, and
    // a file found later was written by that test.
    QString nastaveni() const { return m_program.filePath(QStringLiteral("tabulomat.ini")); }

    // What the user sees of the window after opening, and what was written
    // and shown; time stamps of the log masked.
    QStringList obraz(THlavni& okno) const
    {
        QString log = okno.SynEdit_log->text();
        // Multiline mode makes ^ match at every line start, so each log line beginning with "-- ",
        // a date, a time with milliseconds and a blank gets "-- <time> " instead; the hour may
        // have one or two digits. Without this, the two runs compared in souborZPrikazoveRadky
        // would differ by their clocks.
        log.replace(QRegularExpression(QStringLiteral("^-- \\d{4}-\\d\\d-\\d\\d \\d{1,2}:\\d\\d:\\d\\d\\.\\d{3} "),
                                       QRegularExpression::MultilineOption),
                    QStringLiteral("-- <time> "));
        QString stav;
        // One character per action, in this fixed order, "1" when enabled. "1110000", as
        // chybejiciSoubor expects, means only Akce_Novy, Akce_Otevrit and Akce_Historie are on.
        for (QAction* a : {okno.Akce_Novy, okno.Akce_Otevrit, okno.Akce_Historie, okno.Akce_Zavrit,
                           okno.Akce_VypisTabulek, okno.Akce_SpustitSQL, okno.Akce_Import})
            stav += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        QStringList tabulky;
        for (int i = 0; i < okno.CB_Tabulky->count(); ++i)
            tabulky << okno.CB_Tabulky->itemText(i);
        // Records of kind "otevrit" are left out, so the image compared between the command-line
        // start and the open action holds only the other dialogs.
        QStringList dialogy;
        for (const auto& z : d->zaznamy)
            if (z.druh != QLatin1String("otevrit"))
                dialogy << z.druh + QLatin1Char('|') + z.titulek + QLatin1Char('|') + z.text;
        // Tests index this list by position: 0 La_Soubor, 1 connection, 2 log, 5 actions, 8
        // settings file, 9 dialogs. Inserting a line shifts those indexes. historie() is read at
        // [0] and [1], so it must hold at least two entries.
        return {QStringLiteral("La_Soubor: ") + okno.La_Soubor->text(),
                QStringLiteral("připojeno: ") + QString::number(okno.spojeni().pripojeno()),
                QStringLiteral("log: ") + log,
                QStringLiteral("tabulky: ") + okno.SynEdit_tab->text(),
                QStringLiteral("CB_Tabulky: ") + tabulky.join(u',') + QLatin1Char('/')
                    + QString::number(okno.CB_Tabulky->currentIndex()),
                QStringLiteral("akce: ") + stav,
                QStringLiteral("historie 1, 2: ") + okno.historie()[0] + QLatin1Char(',') + okno.historie()[1],
                QStringLiteral("menu 1: ") + okno.Menu_Hist[0]->text(),
                QStringLiteral("soubor nastavení: ") + prectiSoubor(nastaveni()),
                QStringLiteral("dialogy: ") + dialogy.join(u'\n')};
    }

    // The start-up of the program with these arguments (the program's own
    // name left out): the window is looked at once the event loop runs, and
    // closed.
    QStringList spustSArgumenty(const QStringList& argumenty)
    {
        // The program's name goes in front because the parser takes the full argument list. The
        // current directory goes along, and in these tests it is m_data, so a bare "obchod.sqlite"
        // resolves into m_data.
        const PrikazovaRadka radka =
            Rozebrat_PrikazovouRadku(QStringList{QStringLiteral("tabulomat")} + argumenty, QDir::currentPath());
        // Kept as it is if no visible THlavni exists when the timer fires, so a start-up that
        // shows no window fails the comparison.
        QStringList vysledek{QStringLiteral("(no window)")};
        // Queued with zero delay before spustProgram enters its event loop, so it runs once that
        // loop turns, after start-up has opened the file. Capturing by reference holds because
        // spustProgram does not return before quit().
        QTimer::singleShot(0, qApp, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* okno = qobject_cast<THlavni*>(w); okno && okno->isVisible()) {
                    vysledek = obraz(*okno);
                    okno->close();
                }
            }
            // Called even when no window was found, so the loop always ends and spustProgram
            // returns.
            QCoreApplication::quit();
        });
        // Only radka.soubor goes to the program; the "several files" row expects it to be the
        // first file named.
        const int kod = spustProgram(*qApp, adresarProgramu(), radka.soubor);
        // On failure QCOMPARE returns from the function it sits in, which this
        // QStringList-returning method cannot do. It therefore runs in a lambda of its own, and
        // the failure is still recorded.
        [&] { QCOMPARE(kod, 0); }();
        return vysledek;
    }

    // The same file opened with "Otevřít" in a window of its own.
    QStringList otevritPrikazem(const QString& soubor)
    {
        THlavni okno(adresarProgramu());
        // A window that fails to build yields a one-line marker that no real image equals, so the
        // comparison fails instead of reading widgets.
        if (!okno.FormCreate())
            return {QStringLiteral("(FormCreate failed)")};
        // The path is queued in d->otevreni before the action fires.
        d->otevreni.append(soubor);
        okno.Akce_Otevrit->trigger();
        return obraz(okno);
    }

    // Runs between the two routes in souborZPrikazoveRadky. It removes the settings file and d's
    // records left by the command-line start, so the open action starts from the same state.
    void smazNastaveni()
    {
        QFile::remove(nastaveni());
        d->vymaz();
    }

private slots:
    void initTestCase()
    {
        // The link in the temporary program folder points to the library at the path cestaKnihovny
        // gives for AdresarProgramu(), a different function from the member adresarProgramu(). The
        // started program is given the temporary folder.
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(adresarProgramu())));
        // Sets the library for the Spojeni used below in this process.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        // The started program remembers its SQL texts and its window in the
        // user's folders: folders of this test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(cesta(QStringLiteral("uzivatel/data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(cesta(QStringLiteral("uzivatel/konfigurace"))));
        // Saved before any test calls QDir::setCurrent.
        m_puvodniAdresar = QDir::currentPath();
        Spojeni db;
        db.otevri(cesta(QStringLiteral("obchod.sqlite")));
        // In row 1, hex(zeroblob(100)) gives 200 zero digits, that is 100 pairs "00", and replace
        // puts kVeta in for each pair. The value is therefore kVeta 100 times followed by "konec",
        // as kopirovani_data expects. Row 2 is NULL in both columns for the NULL rows, and table b
        // makes the table list hold more than one name.
        db.proved(QStringLiteral(
            "CREATE TABLE zbozi (id INTEGER PRIMARY KEY, poznamka TEXT, cena REAL);"
            "CREATE TABLE b (x);"
            "INSERT INTO zbozi VALUES (1, replace(hex(zeroblob(100)), '00', '%1') || 'konec', 1234.5);"
            "INSERT INTO zbozi VALUES (2, NULL, NULL);")
                      .arg(kVeta));
        // 100 lines of plain text under a database's extension; the "not a database" row expects
        // opening it to fail with the connection message.
        QFile text(cesta(QStringLiteral("text.sqlite")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray("Toto není databáze.\r\n").repeated(100));
    }

    void init()
    {
        // A fresh d per test, so records and queued answers never carry over.
        d = std::make_unique<SkriptovaneDialogy>();
        QFile::remove(nastaveni());
    }

    void cleanup()
    {
        // Back to the directory from before, since souborZPrikazoveRadky and chybejiciSoubor
        // change it.
        QDir::setCurrent(m_puvodniAdresar);
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        // kopirovani sets Czech as the default locale for some rows; returning to C here keeps
        // later tests' number formats independent of them.
        QLocale::setDefault(QLocale::c());
    }

    // ------------------------------------------------------------ command line

    void souborZPrikazoveRadky_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<QString>("soubor"); // what "Otevřít" is given for comparison
        // The second column is always the full path, because the command line's image must match
        // the open action's image of that path.
        QTest::newRow("a database by its full path") << QStringList{m_data.filePath("obchod.sqlite")}
                                                     << m_data.filePath("obchod.sqlite");
        // Resolved against the current directory, which souborZPrikazoveRadky sets to m_data.
        QTest::newRow("a relative path") << QStringList{"obchod.sqlite"} << m_data.filePath("obchod.sqlite");
        // Goes up out of m_data and back in through "./"; it must still end up as the same full
        // path in La_Soubor and in the settings file.
        QTest::newRow("a relative path through another folder")
            << QStringList{"../" + QFileInfo(m_data.path()).fileName() + "/./obchod.sqlite"}
            << m_data.filePath("obchod.sqlite");
        // Two files, of which only the first is opened.
        QTest::newRow("several files: the first") << QStringList{"obchod.sqlite", "text.sqlite"}
                                                  << m_data.filePath("obchod.sqlite");
        QTest::newRow("not a database") << QStringList{"text.sqlite"} << m_data.filePath("text.sqlite");
    }

    void souborZPrikazoveRadky()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, soubor);
        // Relative arguments need m_data as the current directory.
        QVERIFY(QDir::setCurrent(m_data.path()));
        const QStringList zRadky = spustSArgumenty(argumenty);
        // Read now, before smazNastaveni removes it.
        const QString nastaveniZRadky = prectiSoubor(nastaveni());
        smazNastaveni();
        const QStringList prikazem = otevritPrikazem(soubor);
        // The whole image, dialogs and settings file included, must be the same on both routes.
        QCOMPARE(zRadky, prikazem);
        if (soubor.endsWith(QLatin1String("obchod.sqlite"))) {
            // La_Soubor shows the full path even for a relative argument, and the settings file
            // records it as Hist1.
            QCOMPARE(zRadky.constFirst(), QStringLiteral("La_Soubor: ") + soubor);
            QVERIFY2(nastaveniZRadky.contains(QStringLiteral("Hist1=") + soubor), qPrintable(nastaveniZRadky));
        } else {
            // The message of a failed connect, and the window without a
            // database: nothing logged, the history unchanged.
            QCOMPARE(d->zaznamy.constLast().druh, QStringLiteral("zprava"));
            QVERIFY(d->zaznamy.constLast().text.startsWith(QStringLiteral("Chyba připojení k databázi.\n")));
            QCOMPARE(zRadky.at(1), QStringLiteral("připojeno: 0"));
            QCOMPARE(zRadky.at(2), QStringLiteral("log: "));
            // After a failed connect, no settings file is written at all.
            QCOMPARE(nastaveniZRadky, QStringLiteral("(none)"));
        }
    }

    // A file that does not exist is not created: the message of the history
    // menu for a file that is gone, and the program goes on without a database.
    void chybejiciSoubor()
    {
        QVERIFY(QDir::setCurrent(m_data.path()));
        const QStringList obraz = spustSArgumenty({QStringLiteral("neni.sqlite")});
        const QString chybi = m_data.filePath(QStringLiteral("neni.sqlite"));
        // Trying to open the missing file must not create it.
        QVERIFY(!QFile::exists(chybi));
        QCOMPARE(obraz.at(0), QStringLiteral("La_Soubor: "));
        QCOMPARE(obraz.at(1), QStringLiteral("připojeno: 0"));
        QCOMPARE(obraz.at(2), QStringLiteral("log: "));
        // Only the first three actions are on, the same as with no database.
        QCOMPARE(obraz.at(5), QStringLiteral("akce: 1110000"));
        QCOMPARE(obraz.at(8), QStringLiteral("soubor nastavení: (none)"));
        // One record of kind "schranka", with the full path in its text, and no other dialog.
        QCOMPARE(obraz.at(9), QStringLiteral("dialogy: schranka|Upozornění|Soubor \"%1\" neexistuje nebo je poškozený.")
                                  .arg(chybi));
    }

    void bezSouboru()
    {
        // No argument: no database, the same actions as after a missing file, and no dialog at
        // all.
        const QStringList obraz = spustSArgumenty({});
        QCOMPARE(obraz.at(1), QStringLiteral("připojeno: 0"));
        QCOMPARE(obraz.at(5), QStringLiteral("akce: 1110000"));
        QCOMPARE(obraz.at(9), QStringLiteral("dialogy: "));
    }

    // ------------------------------------------------------- copy from the grid

    void kopirovani_data()
    {
        // mysi chooses the menu over Ctrl+C. radek and sloupec index the result of "SELECT
        // poznamka, cena FROM zbozi ORDER BY id", cesky sets the Czech default locale, and text is
        // the clipboard expected.
        QTest::addColumn<bool>("mysi");
        QTest::addColumn<int>("radek");
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<bool>("cesky");
        QTest::addColumn<QString>("text");
        for (const bool mysi : {false, true}) {
            const char* zpusob = mysi ? "menu" : "Ctrl+C";
            // kVeta is 40 characters, so this text is 100 × 40 + 5 = 4005 characters.
            QTest::addRow("%s: a long text", zpusob) << mysi << 0 << 0 << false << kVeta.repeated(100) + "konec";
            // A NULL cell copies as an empty string.
            QTest::addRow("%s: NULL", zpusob) << mysi << 1 << 0 << false << "";
            // cena 1234.5 is written with a decimal comma under Czech settings.
            QTest::addRow("%s: a number under Czech settings", zpusob) << mysi << 0 << 1 << true << "1234,5";
            QTest::addRow("%s: a number under C settings", zpusob) << mysi << 0 << 1 << false << "1234.5";
        }
    }

    void kopirovani()
    {
        QFETCH(bool, mysi);
        QFETCH(int, radek);
        QFETCH(int, sloupec);
        QFETCH(bool, cesky);
        QFETCH(QString, text);
        // Set before the window and its grid exist; cleanup resets it.
        if (cesky)
            QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        THlavni okno(adresarProgramu());
        QVERIFY(okno.FormCreate());
        d->otevreni.append(cesta(QStringLiteral("obchod.sqlite")));
        okno.Akce_Otevrit->trigger();
        okno.SynEdit[0]->setText(QStringLiteral("SELECT poznamka, cena FROM zbozi ORDER BY id"));
        okno.Akce_SpustitSQL->trigger();
        // Two rows, ids 1 and 2 in that order.
        QCOMPARE(okno.vysledek().pocetZaznamu(), qint64(2));
        // Shown and active so that QTest's mouse and key events reach the grid.
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));

        QTableView* mriz = okno.DBGrid1;
        const QModelIndex bunka = mriz->model()->index(radek, sloupec);
        const QPoint kde = mriz->visualRect(bunka).center();
        // The cell's centre must lie inside the viewport, or the click would land elsewhere.
        QVERIFY(mriz->viewport()->rect().contains(kde));
        // The clipboard first holds other text, so even an empty expected value proves that the
        // copy replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("dříve"));
        if (!mysi) {
            // A left click makes the cell current and gives the grid the focus that Ctrl+C needs.
            QTest::mouseClick(mriz->viewport(), Qt::LeftButton, {}, kde);
            QCOMPARE(mriz->currentIndex(), bunka);
            QVERIFY(mriz->hasFocus());
            QTest::keyClick(mriz, Qt::Key_C, Qt::ControlModifier);
        } else {
            // A right click makes the cell current and asks for the menu.
            QTest::mouseClick(mriz->viewport(), Qt::RightButton, {}, kde);
            QCOMPARE(mriz->currentIndex(), bunka);
            // The context menu event is sent to the viewport by hand, at the point that was
            // clicked.
            QContextMenuEvent udalost(QContextMenuEvent::Mouse, kde, mriz->viewport()->mapToGlobal(kde));
            QApplication::sendEvent(mriz->viewport(), &udalost);
            // The menu has to be up when sendEvent returns, and it must be PMenu_Data.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu, okno.PMenu_Data);
            QCOMPARE(menu->actions().size(), 1);
            QAction* polozka = menu->actions().constFirst();
            QCOMPARE(polozka->text(), QStringLiteral("Kopírovat"));
            // Its shortcut is the standard copy sequence.
            QCOMPARE(polozka->shortcut(), QKeySequence(QKeySequence::Copy));
            QVERIFY(polozka->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(polozka).center());
            QVERIFY(!menu->isVisible());
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        // Only the 4005-character row is longer than 1000.
        if (text.size() > 1000) {
            // The cell itself shows only the start of it.
            QVERIFY(bunka.data().toString().size() < text.size());
            // With its last character dropped, the text the cell shows is a prefix of the full
            // value.
            QVERIFY(text.startsWith(bunka.data().toString().chopped(1)));
        }

        // The grid stays read-only: keys that would edit a cell edit nothing.
        const QString predtim = bunka.data().toString();
        // The cell is not editable. F2, a typed "x" and Return follow.
        QVERIFY(!(bunka.flags() & Qt::ItemIsEditable));
        QTest::keyClick(mriz, Qt::Key_F2);
        QTest::keyClicks(mriz, QStringLiteral("x"));
        QTest::keyClick(mriz, Qt::Key_Return);
        // No cell editor (the filter fields under the titles are the header's).
        QVERIFY(!mriz->viewport()->findChild<QLineEdit*>());
        QCOMPARE(bunka.data().toString(), predtim);
        QVERIFY(okno.spojeni().pripojeno());
        d->vymaz();
    }

    // Without a result the menu item is off and Ctrl+C leaves the clipboard
    // as it was; in an editor Ctrl+C stays the editor's own.
    void kopirovaniBezVysledku()
    {
        THlavni okno(adresarProgramu());
        QVERIFY(okno.FormCreate());
        d->otevreni.append(cesta(QStringLiteral("obchod.sqlite")));
        // The database is open but no query has run, so the grid holds no result.
        okno.Akce_Otevrit->trigger();
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        QGuiApplication::clipboard()->setText(QStringLiteral("dříve"));
        QTableView* mriz = okno.DBGrid1;
        mriz->setFocus();
        QTest::keyClick(mriz, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("dříve"));
        // At (5, 5) of the empty grid the menu still opens, with Akce_Kopirovat off.
        QContextMenuEvent udalost(QContextMenuEvent::Mouse, QPoint(5, 5), mriz->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(mriz->viewport(), &udalost);
        QCOMPARE(QApplication::activePopupWidget(), okno.PMenu_Data);
        QVERIFY(!okno.Akce_Kopirovat->isEnabled());
        // Escape closes the popup before the editor part starts.
        QTest::keyClick(okno.PMenu_Data, Qt::Key_Escape);
        QVERIFY(!okno.PMenu_Data->isVisible());

        QsciScintilla* editor = okno.SynEdit[0];
        editor->setText(QStringLiteral("SELECT 1"));
        editor->setFocus();
        editor->selectAll();
        // With the editor focused, Ctrl+C copies its selection, "SELECT 1", and nothing from the
        // grid.
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("SELECT 1"));
        d->vymaz();
    }
};

// QTEST_MAIN supplies main with a QApplication, and spustSArgumenty passes that qApp to
// spustProgram.
QTEST_MAIN(TestPlocha)
#include "test_plocha.moc"
