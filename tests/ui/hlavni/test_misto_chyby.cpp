// Where a failed run's error lies, through the real editor: typed texts of
// several lines and statements, with comments, letters beyond ASCII and a
// selection run. The message box stays as it was; the editor selects the
// failing statement, or, where SQLite names the token, puts the caret on it
// and marks it until the next edit; the statement named in the message is
// the one marked.
#include "editor/editor_sql.h"
#include "hlavni/hlavni.h"
#include "klavesnice.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using SB = QsciScintillaBase;

// The stretches [od, po) of the editor's bytes that carry the indicator.
QList<QPair<long, long>> useky(QsciScintilla* e, int indikator)
{
    QList<QPair<long, long>> vysledek;
    const long delka = e->SendScintilla(SB::SCI_GETLENGTH);
    const auto i = static_cast<unsigned long>(indikator);
    for (long pozice = 0; pozice < delka;) {
        const long konec = e->SendScintilla(SB::SCI_INDICATOREND, i, pozice);
        if (e->SendScintilla(SB::SCI_INDICATORVALUEAT, i, pozice))
            vysledek.append({pozice, konec});
        if (konec <= pozice)
            break;
        pozice = konec;
    }
    return vysledek;
}

// The editor's byte position of character i of its text.
long bajt(const QString& text, qsizetype i)
{
    return long(text.left(i).toUtf8().size());
}

QString sCrLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

class TestMistoChyby : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QString databaze() const { return m_data.filePath(QStringLiteral("chyby.sqlite")); }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        Spojeni db;
        db.otevri(databaze());
        db.proved(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"));
    }

    void init()
    {
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        QVERIFY(okno->FormCreate());
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        d->otevreni.append(databaze());
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
        QVERIFY(okno->spojeni().pripojeno());
        // Connecting puts the keyboard into "SQL 1".
        QCOMPARE(QApplication::focusWidget(), okno->SynEdit[0]);
        d->vymaz();
    }

    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        Spojeni db;
        db.otevri(databaze());
        db.proved(QStringLiteral("DELETE FROM t"));
    }

    void misto_data()
    {
        QTest::addColumn<QString>("napsat");
        QTest::addColumn<int>("vyberOd"); // the first line of a selection run, -1 for the whole text
        QTest::addColumn<int>("vyberRadku");
        QTest::addColumn<QString>("prikaz");     // the failing statement as typed
        QTest::addColumn<QString>("token");      // the token SQLite names, or empty
        QTest::addColumn<QString>("radekZpravy"); // the line of the message naming it, or empty

        QTest::newRow("lines and statements, the token named")
            << "SELECT 1;\nSELECT 'žluťoučký kůň',\nnic\nFROM t;\nSELECT 3" << -1 << 0
            << "SELECT 'žluťoučký kůň',\nnic\nFROM t;" << "nic" << "Chybný příkaz č. 2: SELECT 'žluťoučký kůň',";
        QTest::newRow("comments in front and inside")
            << "-- úvod: ďábelské dotazy\nSELECT 1; /* první */\nSELECT x /* sloupec */\nFROM t -- konec" << -1 << 0
            << "SELECT x /* sloupec */\nFROM t" << "x" << "Chybný příkaz č. 2: SELECT x";
        QTest::newRow("failing while it runs: the statement selected")
            << "INSERT INTO t VALUES (1, 'a');\nINSERT INTO t\nVALUES (1, 'b');\nSELECT 2" << -1 << 0
            << "INSERT INTO t\nVALUES (1, 'b');" << "" << "Chybný příkaz č. 2: INSERT INTO t";
        QTest::newRow("one statement: no line in the message")
            << "SELECT id,\nnic\nFROM t" << -1 << 0 << "SELECT id,\nnic\nFROM t" << "nic" << "";
        QTest::newRow("a selection run: places in the selection")
            << "SELECT 'před výběrem';\nSELECT 1;\nSELECT ř FROM t;\nSELECT * FROM nic" << 1 << 2
            << "SELECT ř FROM t;" << "ř" << "Chybný příkaz č. 2: SELECT ř FROM t;";
    }

    void misto()
    {
        QFETCH(QString, napsat);
        QFETCH(int, vyberOd);
        QFETCH(int, vyberRadku);
        QFETCH(QString, prikaz);
        QFETCH(QString, token);
        QFETCH(QString, radekZpravy);
        QsciScintilla* e = okno->SynEdit[0];
        napis(napsat);
        QCOMPARE(e->text(), sCrLf(napsat));
        if (vyberOd >= 0) {
            stiskni(Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < vyberOd; ++i)
                stiskni(Qt::Key_Down);
            for (int i = 0; i < vyberRadku; ++i)
                stiskni(Qt::Key_Down, Qt::ShiftModifier);
            QVERIFY(e->hasSelectedText());
        }
        stiskni(Qt::Key_F9);

        // The message box as it was.
        const QStringList zpravy = d->texty(QStringLiteral("schranka"));
        QCOMPARE(zpravy.size(), 1);
        QCOMPARE(d->zaznamy.constLast().titulek, QStringLiteral("Chyba"));
        QVERIFY2(zpravy[0].startsWith(QStringLiteral("Chyba: SQLite3Connection1 : ")), qPrintable(zpravy[0]));
        if (radekZpravy.isEmpty())
            QVERIFY2(!zpravy[0].contains(QStringLiteral("Chybný příkaz")), qPrintable(zpravy[0]));
        else
            QVERIFY2(zpravy[0].contains(QStringLiteral("\r\n") + radekZpravy), qPrintable(zpravy[0]));

        // The place in the editor, which keeps the keyboard.
        QCOMPARE(QApplication::focusWidget(), e);
        const QString text = e->text();
        const QString hledany = sCrLf(prikaz);
        const qsizetype od = text.indexOf(hledany);
        QVERIFY(od >= 0);
        QCOMPARE(text.indexOf(hledany, od + 1), qsizetype(-1));
        const qsizetype po = od + hledany.size();
        const long vyberOdBajtu = e->SendScintilla(SB::SCI_GETSELECTIONSTART);
        const long vyberPoBajtu = e->SendScintilla(SB::SCI_GETSELECTIONEND);
        if (token.isEmpty()) {
            QCOMPARE(vyberOdBajtu, bajt(text, od));
            QCOMPARE(vyberPoBajtu, bajt(text, po));
            QCOMPARE(e->selectedText(), hledany);
            QVERIFY(useky(e, indikator::ChybnyToken).isEmpty());
            QVERIFY(useky(e, indikator::ChybnyPrikaz).isEmpty());
            return;
        }
        const qsizetype t = text.indexOf(token, od);
        QVERIFY(t >= 0 && t < po);
        QCOMPARE(vyberOdBajtu, vyberPoBajtu);
        QCOMPARE(e->SendScintilla(SB::SCI_GETCURRENTPOS), bajt(text, t));
        QCOMPARE(useky(e, indikator::ChybnyToken), (QList<QPair<long, long>>{{bajt(text, t), bajt(text, t + token.size())}}));
        QCOMPARE(useky(e, indikator::ChybnyPrikaz), (QList<QPair<long, long>>{{bajt(text, od), bajt(text, po)}}));

        // Correcting the token takes the marks away.
        stiskni(Qt::Key_Delete);
        QVERIFY(useky(e, indikator::ChybnyToken).isEmpty());
        QVERIFY(useky(e, indikator::ChybnyPrikaz).isEmpty());
    }

    // Marks of an earlier failure do not stay on the next one; a run that
    // succeeds marks nothing.
    void dalsiBehOznaciZnovu()
    {
        QsciScintilla* e = okno->SynEdit[0];
        napis(QStringLiteral("SELECT nic FROM t"));
        stiskni(Qt::Key_F9);
        QCOMPARE(useky(e, indikator::ChybnyToken).size(), 1);
        // The second tab: another editor, its own marks.
        QTest::mouseClick(okno->PageControlSQL->tabBar(), Qt::LeftButton, {},
                          okno->PageControlSQL->tabBar()->tabRect(1).center());
        QsciScintilla* druhy = okno->SynEdit[1];
        druhy->setFocus();
        QCOMPARE(QApplication::focusWidget(), druhy);
        napis(QStringLiteral("SELECT 1;\nSELECT 2 FROM neni"));
        stiskni(Qt::Key_F9);
        QCOMPARE(druhy->selectedText(), QStringLiteral("SELECT 2 FROM neni"));
        QCOMPARE(useky(e, indikator::ChybnyToken).size(), 1);
        stiskni(Qt::Key_End, Qt::ControlModifier);
        stiskni(Qt::Key_Backspace);
        stiskni(Qt::Key_Backspace);
        stiskni(Qt::Key_Backspace);
        stiskni(Qt::Key_Backspace);
        napis(QStringLiteral("t"));
        d->vymaz();
        stiskni(Qt::Key_F9);
        QVERIFY(d->texty(QStringLiteral("schranka")).isEmpty());
        QVERIFY(useky(druhy, indikator::ChybnyToken).isEmpty());
        QVERIFY(useky(druhy, indikator::ChybnyPrikaz).isEmpty());
    }
};

QTEST_MAIN(TestMistoChyby)
#include "test_misto_chyby.moc"
