// The Info, Sloupec, Memo and Řádek commands of the main window: their checks
// and messages, the text windows they ask for, and what the column dump does
// to the grid, the counter and the commands.
#include "dialogy/dialogy_qt.h"
#include "dialogy/okno_text.h"
#include "hlavni/hlavni.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <Qsci/qsciscintilla.h>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The expected Czech texts group thousands with this character, as in "1 234,50" for the value
// 1234.5.
const QString kNbsp = QString(QChar(0x00A0));

// Also notes whether the busy pointer was on while a text window was shown.
class SledovaneDialogy : public SkriptovaneDialogy {
public:
    // Gets one entry per text window, in the order shown: true if an override cursor was set at
    // that moment. QList<bool>{false} therefore means exactly one window, shown without the busy
    // pointer.
    QList<bool> zaneprazdneno;

    // Records before delegating, so the base class still logs the call into zaznamy as it does for
    // the unwatched dialogs.
    void oknoText(const ParametryTextu& p) override
    {
        zaneprazdneno.append(QApplication::overrideCursor() != nullptr);
        SkriptovaneDialogy::oknoText(p);
    }
};

} // namespace

// Each test gets fresh dialogs and a fresh window from init. The database file is built once in
// initTestCase and shared by every test, which only run SELECTs on it.
class TestVypisyOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    QString m_soubor;
    // Declared before okno, so okno is destroyed first even without cleanup's explicit resets.
    std::unique_ptr<SledovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    // The file name is queued for the scripted open dialog before Open is triggered. The records
    // are cleared afterwards, so whatever connecting produced does not count toward the command
    // under test.
    void otevri()
    {
        d->otevreni.append(m_soubor);
        okno->Akce_Otevrit->trigger();
        d->vymaz();
    }

    // The SQL is set directly rather than typed. Any record after the run fails the test, and the
    // failure message lists what texty returns for "schranka".
    void spust(const QString& sql)
    {
        okno->SynEdit[0]->setText(sql);
        okno->Akce_SpustitSQL->trigger();
        QVERIFY2(d->zaznamy.isEmpty(), qPrintable(d->texty(QStringLiteral("schranka")).join(u'\n')));
    }

    // Moves the grid's current index, then confirms that the result's record number follows it,
    // counting from 1: row 0 gives record 1.
    void vyberBunku(int radek, int sloupec)
    {
        okno->DBGrid1->setCurrentIndex(okno->DBGrid1->model()->index(radek, sloupec));
        QCOMPARE(okno->vysledek().cisloZaznamu(), qint64(radek + 1));
    }

    // Looks the action up by its object name and returns null if there is none; callers check the
    // result.
    QAction* akce(const QString& jmeno) const { return okno->findChild<QAction*>(jmeno); }

    // The one text window the command showed.
    ParametryTextu jedinyText()
    {
        // QCOMPARE returns from the function it sits in when it fails, and that needs a void
        // function, so the checks run inside a lambda.
        [&] {
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy.constFirst().druh, QStringLiteral("okno"));
        }();
        // Guards against an empty list after a failed check, so constFirst is never called on it.
        return d->zaznamy.isEmpty() ? ParametryTextu() : d->zaznamy.constFirst().okno;
    }

private slots:
    // The library is linked into the temporary program directory the windows are built with, and
    // its path is set before any connection opens.
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        m_soubor = m_data.filePath(QStringLiteral("osoby.sqlite"));
        Spojeni db;
        db.otevri(m_soubor);
        // osoby covers three cases: a full row whose poznamka mixes CRLF and LF, a row of NULLs,
        // and a row with a negative value, an empty text, false and a date without time. cisla has
        // i from 1 to 1000, with b NULL on every tenth row: i = 10 gives NULL, i = 7 gives 7.
        db.proved(QStringLiteral(
            "CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno VARCHAR(20), plat REAL, poznamka TEXT,"
            " narozen DATE, zmena DATETIME, aktivni BOOLEAN);"
            "INSERT INTO osoby VALUES (1, 'Eva', 1234.5, 'první' || char(13, 10) || 'druhý' || char(10) || 'třetí',"
            " '2024-03-05', '2024-03-05 14:30:15.123', 1);"
            "INSERT INTO osoby VALUES (2, 'Jan', NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO osoby VALUES (3, 'Ola', -0.5, '', '1999-12-31', '1999-12-31', 0);"
            "CREATE TABLE cisla (i INTEGER, b INTEGER);"
            "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 1000)"
            " INSERT INTO cisla SELECT i, CASE WHEN i % 10 = 0 THEN NULL ELSE i END FROM r;"));
    }

    void init()
    {
        d = std::make_unique<SledovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        // The window is built but never shown here; the tests trigger actions directly.
        QVERIFY(okno->FormCreate());
    }

    void cleanup()
    {
        // The window goes before neocekavane is checked, so anything recorded up to its
        // destruction is included. The locale is reset because okna and radek change the default,
        // and no busy pointer may outlive a test.
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        QLocale::setDefault(QLocale::c());
        QVERIFY(!QApplication::overrideCursor());
    }

    // ---------------------------------------------------------------- checks

    void kontroly_data()
    {
        QTest::addColumn<QString>("akce");
        QTest::addColumn<QString>("zavreny");
        // zavreny is the message expected with no result at all. bezZaznamu is the one expected
        // with an empty result.
        QTest::addColumn<QString>("bezZaznamu"); // empty: the window shows
        // Info is the only command that still works on an empty result: it lists the fields
        // instead.
        QTest::newRow("Info") << "Akce_Info" << "Není otevřený žádný DataSet..." << "";
        QTest::newRow("Sloupec") << "Akce_VypisSloupce" << "Dataset není otevřený."
                                 << "Dataset neobsahuje ani jeden záznam.";
        QTest::newRow("Memo") << "Akce_VypisMemo" << "Dataset není otevřený."
                              << "Dataset neobsahuje ani jeden záznam.";
        QTest::newRow("Řádek") << "Akce_VypisRadku" << "Dataset není otevřený."
                               << "Dataset neobsahuje ani jeden záznam.";
    }

    void kontroly()
    {
        QFETCH(QString, akce);
        QFETCH(QString, zavreny);
        QFETCH(QString, bezZaznamu);
        QAction* a = this->akce(akce);
        QVERIFY(a);

        // The command rules keep the command off without a result; the
        // handler checks again all the same.
        QVERIFY(!a->isEnabled());
        // Forced on so the handler's own check for a missing result is reached.
        a->setEnabled(true);
        a->trigger();
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy.constFirst().druh, QStringLiteral("zprava"));
        QCOMPARE(d->zaznamy.constFirst().text, zavreny);

        otevri();
        // No id is above 10, so the result has columns but no rows, and the counter reads "0 z 0".
        spust(QStringLiteral("SELECT id, jmeno FROM osoby WHERE id > 10"));
        QVERIFY(a->isEnabled());
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("0 z 0"));
        a->trigger();
        QCOMPARE(d->zaznamy.size(), 1);
        if (bezZaznamu.isEmpty()) {
            QCOMPARE(d->zaznamy.constFirst().druh, QStringLiteral("okno"));
            // id is an INTEGER PRIMARY KEY and shows as ftAutoInc with size 0; jmeno takes its
            // size 20 from VARCHAR(20).
            QCOMPARE(d->zaznamy.constFirst().text, QStringLiteral("1 id ftAutoInc 0\r\n2 jmeno ftString 20\r\n"));
        } else {
            QCOMPARE(d->zaznamy.constFirst().druh, QStringLiteral("zprava"));
            QCOMPARE(d->zaznamy.constFirst().text, bezZaznamu);
        }
    }

    // -------------------------------------------------------------- windows

    void okna_data()
    {
        QTest::addColumn<QString>("akce");
        QTest::addColumn<QString>("titulek");
        QTest::addColumn<int>("vyska");
        QTest::addColumn<QString>("text");
        QTest::newRow("Info") << "Akce_Info" << "Vlastnosti DataSetu" << 500
                              << "1 id ftAutoInc 0\r\n2 jmeno ftString 20\r\n3 plat ftFloat 0\r\n"
                                 "4 poznamka ftMemo 0\r\n5 narozen ftDate 0\r\n6 zmena ftDateTime 0\r\n"
                                 "7 aktivni ftBoolean 0\r\n";
        // Column dump of poznamka over all three rows, each value followed by CRLF: row 1 keeps
        // its own mixed line ends, the NULL of row 2 and the empty text of row 3 each give an
        // empty line.
        QTest::newRow("Sloupec") << "Akce_VypisSloupce" << "Výpis aktuálního sloupce - poznamka" << 600
                                 << "první\r\ndruhý\ntřetí\r\n\r\n\r\n";
        // Memo gives only the current record's value, with no trailing line end; the title ends
        // with the record number.
        QTest::newRow("Memo") << "Akce_VypisMemo" << "Výpis memo - poznamka - 1" << 600
                              << "první\r\ndruhý\ntřetí";
        // The row dump opens with CRLF and separates "name: value" pairs with CRLF. The real value
        // gets two decimals in the locale's form plus a trailing space, the date uses the locale's
        // short format, and the time stamp stays ISO with milliseconds.
        QTest::newRow("Řádek") << "Akce_VypisRadku" << "Výpis aktuálního řádku - 1" << 600
                               << "\r\nid: 1\r\njmeno: Eva\r\nplat: 1" + kNbsp + "234,50 \r\npoznamka: první\r\n"
                                  "druhý\ntřetí\r\nnarozen: 05.03.2024\r\nzmena: 2024-03-05 14:30:15.123\r\n"
                                  "aktivni: ano";
    }

    void okna()
    {
        QFETCH(QString, akce);
        QFETCH(QString, titulek);
        QFETCH(int, vyska);
        QFETCH(QString, text);
        // Czech is set so the row dump matches the Czech number and date forms of the table above.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        otevri();
        spust(QStringLiteral("SELECT * FROM osoby ORDER BY id"));
        // Column 3 is poznamka, the column the column and memo dumps take.
        vyberBunku(0, 3);
        this->akce(akce)->trigger();
        const ParametryTextu p = jedinyText();
        QCOMPARE(p.titulek, titulek);
        QCOMPARE(p.text, text);
        // Every command here shows the same kind of window: width 600, no wrapping, a vertical
        // scroll bar, a fixed font, editable. Only the height differs, 500 for Info.
        QCOMPARE(p.sirka, 600);
        QCOMPARE(p.vyska, vyska);
        QCOMPARE(p.zalamovani, false);
        QCOMPARE(p.posuvniky, posuvniky::Svisly);
        QCOMPARE(p.pevnePismo, true);
        QCOMPARE(p.jenCteni, false);
        QCOMPARE(d->zaneprazdneno, QList<bool>{false});
    }

    // ------------------------------------------------------------- row dump

    void radek_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<int>("radek");
        QTest::addColumn<QString>("text");
        const QLocale cs(QLocale::Czech, QLocale::CzechRepublic);
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("cs") << cs << 0
                            << "\r\nplat: 1" + kNbsp + "234,50 \r\nnarozen: 05.03.2024\r\n"
                               "zmena: 2024-03-05 14:30:15.123\r\naktivni: ano\r\nn: 3";
        QTest::newRow("en") << en << 0
                            << "\r\nplat: 1,234.50 \r\nnarozen: 3/5/2024\r\nzmena: 2024-03-05 14:30:15.123\r\n"
                               "aktivni: ano\r\nn: 3";
        // Every NULL gives an empty value, yet its "name: " stays.
        QTest::newRow("NULLs are empty") << cs << 1
                                         << "\r\nplat: \r\nnarozen: \r\nzmena: \r\naktivni: \r\nn: 3";
        // zmena holds '1999-12-31' with no time, so it shows as midnight with ".000".
        QTest::newRow("negative, false, midnight")
            << en << 2 << "\r\nplat: -0.50 \r\nnarozen: 12/31/1999\r\nzmena: 1999-12-31 00:00:00.000\r\n"
                          "aktivni: ne\r\nn: 3";
    }

    void radek()
    {
        QFETCH(QLocale, mistni);
        QFETCH(int, radek);
        QFETCH(QString, text);
        QLocale::setDefault(mistni);
        otevri();
        // n comes from a subquery and is 3 on every row, so every row dump ends with "n: 3".
        spust(QStringLiteral("SELECT plat, narozen, zmena, aktivni, (SELECT count(*) FROM osoby) AS n"
                             " FROM osoby ORDER BY id"));
        vyberBunku(radek, 2);
        okno->Akce_VypisRadku->trigger();
        const ParametryTextu p = jedinyText();
        QCOMPARE(p.titulek, QStringLiteral("Výpis aktuálního řádku - %1").arg(radek + 1));
        QCOMPARE(p.text, text);
        // Nothing moved.
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("%1 z 3").arg(radek + 1));
    }

    // ----------------------------------------------------------- column dump

    void sloupecTisiceRadku()
    {
        otevri();
        spust(QStringLiteral("SELECT i, b FROM cisla ORDER BY i"));
        // Row 4 is record 5, hence "5 z 1000".
        vyberBunku(4, 1);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("5 z 1000"));
        QVERIFY(okno->Akce_NaKonec->isEnabled());
        okno->Akce_VypisSloupce->trigger();
        const ParametryTextu p = jedinyText();
        QCOMPARE(p.titulek, QStringLiteral("Výpis aktuálního sloupce - b"));
        QVERIFY(p.text.endsWith(QLatin1String("\r\n")));
        // Each value ends in CRLF; cutting the last one and splitting gives exactly 1000 lines.
        const QStringList radky = p.text.chopped(2).split(QStringLiteral("\r\n"));
        QCOMPARE(radky.size(), 1000);
        for (int i = 1; i <= 1000; ++i)
            QCOMPARE(radky.at(i - 1), i % 10 == 0 ? QString() : QString::number(i));
        // The grid is on the last record, in the same column; the counter and
        // the commands followed; the busy pointer was gone before the window.
        QCOMPARE(okno->vysledek().cisloZaznamu(), qint64(1000));
        // The dump walks the records to the last one and keeps the column, so the grid ends on row
        // 999, column 1. The navigation actions follow: NaKonec and Vpred are off and Vzad is on.
        QCOMPARE(okno->DBGrid1->currentIndex().row(), 999);
        QCOMPARE(okno->DBGrid1->currentIndex().column(), 1);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1000 z 1000"));
        QVERIFY(!okno->Akce_NaKonec->isEnabled());
        QVERIFY(!okno->Akce_Vpred->isEnabled());
        QVERIFY(okno->Akce_Vzad->isEnabled());
        QCOMPARE(d->zaneprazdneno, QList<bool>{false});
        QVERIFY(!QApplication::overrideCursor());
    }

    void dveStejnaJmena()
    {
        otevri();
        spust(QStringLiteral("SELECT 1 AS x, 2 AS x"));
        // With two columns named x, the dump must use the selected column, index 1 with value 2,
        // not the first x with value 1.
        vyberBunku(0, 1);
        okno->Akce_VypisSloupce->trigger();
        QCOMPARE(jedinyText().titulek, QStringLiteral("Výpis aktuálního sloupce - x"));
        QCOMPARE(jedinyText().text, QStringLiteral("2\r\n"));
        // Cleared between the two commands, so jedinyText sees one record each time.
        d->vymaz();
        okno->Akce_VypisMemo->trigger();
        QCOMPARE(jedinyText().titulek, QStringLiteral("Výpis memo - x - 1"));
        QCOMPARE(jedinyText().text, QStringLiteral("2"));
    }

    // ---------------------------------------------- large and binary values

    void velkeABinarniHodnoty_data()
    {
        QTest::addColumn<QString>("dotaz");
        QTest::addColumn<QString>("akce");
        QTest::addColumn<int>("delka"); // of the text
        QTest::addColumn<int>("bloku"); // lines of the text box
        // hex of 1,500,000 zero bytes gives 3,000,000 zeros; replacing "00" with "ab" keeps the
        // length at 3,000,000.
        QTest::newRow("memo of 3 MB of text in one line")
            << "SELECT replace(hex(zeroblob(1500000)), '00', 'ab') AS t" << "Akce_VypisMemo" << 3000000 << 1;
        QTest::newRow("memo of a BLOB of 1.5 MB, in hexadecimal")
            << "SELECT zeroblob(1500000) AS b" << "Akce_VypisMemo" << 3000000 << 1;
        QTest::newRow("memo of text with NUL")
            << "SELECT CAST(x'41004200' AS TEXT) AS n" << "Akce_VypisMemo" << 4 << 1;
        // The cast gives A, NUL, B, NUL: 4 characters, plus CRLF makes 6, and the editor counts 2
        // lines, the last one empty.
        QTest::newRow("column of text with NUL, and the empty last line")
            << "SELECT CAST(x'41004200' AS TEXT) AS n" << "Akce_VypisSloupce" << 6 << 2;
        // x'00' gives "00" plus CRLF (4) and x'0000' gives "0000" plus CRLF (6): 10 in all, on 3
        // editor lines.
        QTest::newRow("column of BLOBs with NUL")
            << "SELECT x'00' AS b UNION ALL SELECT x'0000'" << "Akce_VypisSloupce" << 10 << 3;
    }

    void velkeABinarniHodnoty()
    {
        QFETCH(QString, dotaz);
        QFETCH(QString, akce);
        QFETCH(int, delka);
        QFETCH(int, bloku);
        otevri();
        spust(dotaz);
        vyberBunku(0, 0);
        this->akce(akce)->trigger();
        const ParametryTextu p = jedinyText();
        QCOMPARE(p.text.size(), delka);
        // The real text window takes it whole.
        std::unique_ptr<QWidget> w(vytvorOknoText(p, nullptr));
        auto* pole = w->findChild<QsciScintilla*>(QStringLiteral("Memo"));
        QVERIFY(pole);
        QCOMPARE(pole->lines(), bloku);
        // Reads the editor's bytes by the document length Scintilla reports, then cuts the buffer
        // to that length, so only the document is compared with the UTF-8 of the text, NULs
        // included.
        const int delkaBajtu = int(pole->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        QByteArray bajty = pole->bytes(0, delkaBajtu);
        bajty.truncate(delkaBajtu);
        QCOMPARE(bajty, p.text.toUtf8());
    }

    void ukazatelVeSkutecnemOkne()
    {
        // The real window keeps the busy pointer while it takes in the text,
        // and drops it once it is open.
        otevri();
        spust(QStringLiteral("SELECT i FROM cisla"));
        // With nullptr the command shows the real window instead of recording a call in d.
        nastavDialogy(nullptr);
        bool otevreno = false;
        bool priOtevirani = false;
        // Starts true so the test fails if the inner timer never runs.
        bool zaneprazdneno = true;
        // The first timer of the window's event loop comes before the one of
        // the window that drops the pointer.
        QTimer::singleShot(0, [&] {
            priOtevirani = QApplication::overrideCursor() != nullptr;
            // Queued from inside the window's event loop, so it runs after the window has dropped
            // the pointer.
            QTimer::singleShot(0, [&] {
                QWidget* w = QApplication::activeModalWidget();
                otevreno = w && w->windowTitle() == QStringLiteral("Výpis aktuálního sloupce - i");
                zaneprazdneno = QApplication::overrideCursor() != nullptr;
                if (w)
                    w->close();
            });
        });
        okno->Akce_VypisSloupce->trigger();
        QVERIFY(otevreno);
        QVERIFY(priOtevirani);
        QVERIFY(!zaneprazdneno);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Esc pressed where the user presses it, in the editor of the text
    // window, which has the focus: the window closes (the four dumps and the
    // table listing alike).
    void escZavreTextoveOkno_data()
    {
        QTest::addColumn<QString>("akce");
        QTest::addColumn<QString>("titulek");
        QTest::newRow("Info") << "Akce_Info" << "Vlastnosti DataSetu";
        QTest::newRow("Sloupec") << "Akce_VypisSloupce" << "Výpis aktuálního sloupce - jmeno";
        QTest::newRow("Řádek") << "Akce_VypisRadku" << "Výpis aktuálního řádku - 1";
        QTest::newRow("Memo") << "Akce_VypisMemo" << "Výpis memo - jmeno - 1";
        QTest::newRow("Výpis tabulek") << "Akce_VypisTabulek" << "Výpis tabulek";
    }
    void escZavreTextoveOkno()
    {
        QFETCH(QString, akce);
        QFETCH(QString, titulek);
        otevri();
        spust(QStringLiteral("SELECT id, jmeno FROM osoby ORDER BY id"));
        vyberBunku(0, 1);
        nastavDialogy(nullptr);
        QString videno;
        bool fokusVEditoru = false;
        bool zavreno = false;
        // The timer fires inside the modal window's own loop, after the window is open.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            videno = w->windowTitle();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QWidget* fokus = QApplication::focusWidget();
            // Esc must reach the window's editor, which has the focus, not some other widget.
            fokusVEditoru = qobject_cast<QsciScintilla*>(fokus) && w->isAncestorOf(fokus);
            if (fokus)
                QTest::keyClick(fokus, Qt::Key_Escape);
            zavreno = !w->isVisible();
            // A window that Esc left open is closed here: the test fails
            // instead of waiting for ever.
            if (!zavreno)
                w->close();
        });
        this->akce(akce)->trigger();
        // The scripted dialogs come back so cleanup's checks on d still hold.
        nastavDialogy(d.get());
        QCOMPARE(videno, titulek);
        QVERIFY(fokusVEditoru);
        QVERIFY(zavreno);
    }

    void radekVelkehoBlobu()
    {
        otevri();
        spust(QStringLiteral("SELECT 1 AS a, zeroblob(1500000) AS b, CAST(x'41004200' AS TEXT) AS n"));
        // No cell is chosen: the result has one row, so record 1 is current.
        okno->Akce_VypisRadku->trigger();
        // The row dump cuts a BLOB after 1,000 bytes; a text keeps its NULs.
        QCOMPARE(jedinyText().text, QStringLiteral("\r\na: 1\r\nb: ") + QString(2000, u'0') + QChar(0x2026)
                                        + QStringLiteral("\r\nn: A") + QChar(0) + u'B' + QChar(0));
    }
};

QTEST_MAIN(TestVypisyOkno)
#include "test_vypisy_okno.moc"
