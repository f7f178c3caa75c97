// Long work in the main window: a statement or a fetch that runs for seconds
// keeps the window painting, shows the progress window after half a second
// and stops on "Storno", Esc or the closing of the window; Ctrl+Enter runs SQL.
#include "hlavni/hlavni.h"
#include "mrizka/model_vysledku.h"
#include "okenni_system.h"
#include "pri_okne_prubehu.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "sqlite/spojeni.h"
#include "sqlite/sqlite_api.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The run's progress window.
const QString kOknoBehu = QStringLiteral("Prubeh_SQL");
const QString kNekonecnyPrikaz = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
const QString kNekonecneNacitani = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x, 'řádek ' || x FROM c");

qint64 dotaz(const QString& soubor, const QString& sql)
{
    Spojeni db;
    db.otevri(soubor);
    Prikaz p = db.priprav(sql);
    return p.krok() ? p.cislo(0) : -1;
}

// Counts the paint events of a widget.
class PocitadloKresleni : public QObject {
public:
    int pocet = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++pocet;
        return false;
    }
};

} // namespace

class TestDlouhaPrace : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    QString m_soubor;
    int m_cislo = 0;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    void spust(const QString& sql)
    {
        okno->PageControlSQL->setCurrentIndex(0);
        okno->SynEdit[0]->setText(sql);
        okno->Akce_SpustitSQL->trigger();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
    }

    void init()
    {
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        QVERIFY(okno->FormCreate());
        new QAbstractItemModelTester(okno->DBGrid1->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     okno.get());
        m_soubor = m_data.filePath(QStringLiteral("d%1.sqlite").arg(++m_cislo));
        {
            Spojeni db;
            db.otevri(m_soubor);
            db.proved(QStringLiteral("CREATE TABLE t (x)"));
        }
        d->otevreni.append(m_soubor);
        okno->Akce_Otevrit->trigger();
        QVERIFY(okno->spojeni().pripojeno());
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        d->vymaz();
    }

    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    // "Storno" (a real click) and Esc stop a statement that would run
    // forever and a fetch that would never end: a plain notice, no error,
    // the result closed, the text's own transaction rolled back.
    void stornoZastaviBeh_data()
    {
        QTest::addColumn<QString>("dotaz");
        QTest::addColumn<bool>("esc");
        QTest::newRow("statement, Storno") << kNekonecnyPrikaz << false;
        QTest::newRow("statement, Esc") << kNekonecnyPrikaz << true;
        QTest::newRow("fetch, Storno") << kNekonecneNacitani << false;
        QTest::newRow("fetch, Esc") << kNekonecneNacitani << true;
    }
    void stornoZastaviBeh()
    {
        QFETCH(QString, dotaz);
        QFETCH(bool, esc);
        spust(QStringLiteral("SELECT 1 AS a"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 1"));
        const QString log = okno->SynEdit_log->text();
        PriOknePrubehu priOkne(*okno, kOknoBehu, [esc](QProgressDialog* dialog) {
            QVERIFY(dialog->labelText().startsWith(QStringLiteral("Příkaz č. 3\n")));
            if (esc)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        });
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1);\n") + dotaz);
        QVERIFY(priOkne.hotovo());
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{QStringLiteral("Zpracování bylo přerušeno.")});
        QCOMPARE(d->zaznamy.constFirst().titulek, titulekAplikace());
        QCOMPARE(d->zaznamy.constFirst().priznaky, priznak::IkonaInfo);
        QVERIFY(!okno->vysledek().otevrena());
        QCOMPARE(okno->DBGrid1->model()->rowCount(), 0);
        QVERIFY(!okno->spojeni().transakceAktivni());
        QCOMPARE(::dotaz(m_soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(0));
        // The log gets what a failed run gets: one empty line.
        QCOMPARE(okno->SynEdit_log->text(), log + QStringLiteral("\r\n"));
        QVERIFY(!okno->findChild<QProgressDialog*>(QStringLiteral("Prubeh_SQL")));
        QVERIFY(!QApplication::overrideCursor());
        // The window works on.
        spust(QStringLiteral("SELECT 2 UNION ALL SELECT 3"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 2"));
    }

    // "Storno" of a write inside a transaction that an earlier run opened:
    // SQLite rolls the whole transaction back, and the notice and the log say
    // so. A stopped read leaves the transaction open and says nothing of it.
    void stornoVeTransakci_data()
    {
        QTest::addColumn<QString>("dotaz");
        QTest::addColumn<bool>("vracena");
        QTest::newRow("write") << QStringLiteral(
            "INSERT INTO t SELECT x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c)"
            " SELECT x FROM c)") << true;
        QTest::newRow("read") << kNekonecnyPrikaz << false;
    }
    void stornoVeTransakci()
    {
        QFETCH(QString, dotaz);
        QFETCH(bool, vracena);
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1);"));
        QVERIFY(okno->spojeni().transakceAktivni());
        const QString log = okno->SynEdit_log->text();
        PriOknePrubehu priOkne(*okno, kOknoBehu, [](QProgressDialog* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        });
        spust(dotaz);
        QVERIFY(priOkne.hotovo());
        const QString ztraceno = QStringLiteral("Otevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny.");
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Zpracování bylo přerušeno.") + (vracena ? QStringLiteral("\r\n") + ztraceno : QString())});
        QCOMPARE(d->zaznamy.constFirst().priznaky, priznak::IkonaInfo);
        QCOMPARE(okno->spojeni().transakceAktivni(), !vracena);
        const QStringList pridano = okno->SynEdit_log->text().mid(log.size()).split(QStringLiteral("\r\n"));
        if (vracena) {
            QCOMPARE(pridano.size(), 3);
            QCOMPARE(pridano.at(0), QString());
            QVERIFY2(pridano.at(1).startsWith(QStringLiteral("-- ")) && pridano.at(1).endsWith(QLatin1Char(' ') + ztraceno),
                     qPrintable(pridano.at(1)));
        } else {
            QCOMPARE(pridano, (QStringList{QString(), QString()}));
        }
        // What the database holds: nothing of the lost transaction; the kept
        // one is committed on closing.
        okno->Akce_Zavrit->trigger();
        QCOMPARE(::dotaz(m_soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(vracena ? 0 : 1));
    }

    // While a big result is fetched, the grid already shows its first rows.
    void prvniRadkyBehemNacitani()
    {
        int videnoRadku = -1;
        PriOknePrubehu priOkne(*okno, kOknoBehu, [&](QProgressDialog* dialog) {
            videnoRadku = okno->DBGrid1->model()->rowCount();
            dialog->cancel();
        });
        spust(kNekonecneNacitani);
        QVERIFY(priOkne.hotovo());
        QVERIFY(videnoRadku > 0);
        QCOMPARE(okno->DBGrid1->model()->rowCount(), 0);
    }

    // The window paints while one long statement runs.
    void okoBehemPrikazuKresli()
    {
        PocitadloKresleni pocitadlo;
        QWidget* plocha = okno->DBGrid1->viewport();
        plocha->installEventFilter(&pocitadlo);
        QTimer prekresli;
        connect(&prekresli, &QTimer::timeout, plocha, qOverload<>(&QWidget::update));
        prekresli.start(10);
        int pocetPriOkne = -1;
        PriOknePrubehu priOkne(*okno, kOknoBehu, [&](QProgressDialog* dialog) {
            pocetPriOkne = pocitadlo.pocet;
            dialog->cancel();
        });
        spust(kNekonecnyPrikaz);
        QVERIFY(priOkne.hotovo());
        plocha->removeEventFilter(&pocitadlo);
        // Half a second of a statement without a single row: the grid was
        // painted again and again before the progress window showed.
        QVERIFY2(pocetPriOkne >= 3, qPrintable(QString::number(pocetPriOkne)));
    }

    // Closing the window while SQL runs asks first; "Ne" lets the work go on,
    // "Ano" stops it and the window closes once it has ended.
    void zavreniOknaBehemBehu()
    {
        d->odpovedi << tlacitko::Ne << tlacitko::Ano;
        int pokusu = 0;
        QTimer zaviraci;
        connect(&zaviraci, &QTimer::timeout, okno.get(), [&] {
            auto* dialog = okno->findChild<QProgressDialog*>(QStringLiteral("Prubeh_SQL"));
            if (!dialog || !dialog->isVisible() || pokusu >= 2)
                return;
            ++pokusu;
            okno->close();
        });
        zaviraci.start(50);
        PriOknePrubehu pojistka(*okno, kOknoBehu, [](QProgressDialog*) {});
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1); ") + kNekonecnyPrikaz);
        QVERIFY(pojistka.hotovo());
        QCOMPARE(pokusu, 2);
        const QStringList dotazy = d->texty(QStringLiteral("schranka"));
        QCOMPARE(dotazy.size(), 3);
        QCOMPARE(dotazy.at(0), QStringLiteral("Probíhá zpracování. Chcete ho přerušit a program ukončit?"));
        QCOMPARE(dotazy.at(1), dotazy.at(0));
        QCOMPARE(dotazy.at(2), QStringLiteral("Zpracování bylo přerušeno."));
        QTRY_VERIFY(!okno->isVisible());
        QVERIFY(!okno->spojeni().pripojeno());
        QCOMPARE(dotaz(m_soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(0));
    }

    // The same with the close as the window system sends it (the close box,
    // the window manager's "close") while the progress window is up: the
    // question comes, "Ne" lets the work go on, "Ano" stops it and the
    // window closes once it has ended.
    void zavreniOdSystemuBehemBehu()
    {
        d->odpovedi << tlacitko::Ne << tlacitko::Ano;
        int pokusu = 0;
        QTimer zaviraci;
        connect(&zaviraci, &QTimer::timeout, okno.get(), [&] {
            auto* dialog = okno->findChild<QProgressDialog*>(QStringLiteral("Prubeh_SQL"));
            if (!dialog || !dialog->isVisible() || pokusu >= 2 || d->texty(QStringLiteral("schranka")).size() < pokusu)
                return;
            ++pokusu;
            posliZavreniOdSystemu(okno.get());
        });
        zaviraci.start(50);
        PriOknePrubehu pojistka(*okno, kOknoBehu, [](QProgressDialog*) {});
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1); ") + kNekonecnyPrikaz);
        QVERIFY(pojistka.hotovo());
        QCOMPARE(pokusu, 2);
        const QStringList dotazy = d->texty(QStringLiteral("schranka"));
        QCOMPARE(dotazy, (QStringList{QStringLiteral("Probíhá zpracování. Chcete ho přerušit a program ukončit?"),
                                      QStringLiteral("Probíhá zpracování. Chcete ho přerušit a program ukončit?"),
                                      QStringLiteral("Zpracování bylo přerušeno.")}));
        QTRY_VERIFY(!okno->isVisible());
        QVERIFY(!okno->spojeni().pripojeno());
        QCOMPARE(dotaz(m_soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(0));
    }

    // A close from the window system during the work, "Ano", and then the
    // commit fails (a reader holds the file) and the user keeps the window:
    // the window is as before, and a close during the next long work asks
    // again.
    void zavreniOdmitnutePoPraci()
    {
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1);"));
        QVERIFY(okno->spojeni().transakceAktivni());
        Spojeni ctenar;
        ctenar.otevri(m_soubor);
        ctenar.proved(QStringLiteral("BEGIN"));
        Prikaz cteni = ctenar.priprav(QStringLiteral("SELECT count(*) FROM t"));
        QVERIFY(cteni.krok());
        const QStringList otazky{QStringLiteral("Probíhá zpracování. Chcete ho přerušit a program ukončit?"),
                                 QStringLiteral("Zpracování bylo přerušeno."),
                                 QStringLiteral("Změny v databázi se nepodařilo potvrdit.\r\n"
                                                "SQLite3Connection1 : database is locked\r\n\r\n"
                                                "Chcete program přesto ukončit? Nepotvrzené změny budou ztraceny.")};
        for (const bool ukoncit : {false, true}) {
            d->vymaz();
            d->odpovedi << tlacitko::Ano << (ukoncit ? tlacitko::Ano : tlacitko::Ne);
            PriOknePrubehu priOkne(*okno, kOknoBehu, [this](QProgressDialog*) { posliZavreniOdSystemu(okno.get()); });
            spust(kNekonecnyPrikaz);
            QVERIFY(priOkne.hotovo());
            QTRY_COMPARE(d->texty(QStringLiteral("schranka")), otazky);
            QCOMPARE(okno->isVisible(), !ukoncit);
            QCOMPARE(okno->spojeni().transakceAktivni(), !ukoncit);
        }
        cteni = Prikaz();
        ctenar.proved(QStringLiteral("COMMIT"));
        QCOMPARE(dotaz(m_soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(0));
    }

    // While the progress window is up, the main window takes no input: a
    // click on a command or a key sent to the widget that had the focus does
    // nothing; "Storno" still stops the work.
    void behemPraceOknoNebereVstup()
    {
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        okno->SynEdit[1]->setText(QStringLiteral("SELECT 1"));
        okno->PageControlSQL->setCurrentIndex(0);
        okno->SynEdit[0]->setFocus();
        QWidget* fokus = QApplication::focusWidget();
        QVERIFY(fokus);
        bool mimoDialog = true;
        PriOknePrubehu priOkne(*okno, kOknoBehu, [&](QProgressDialog* dialog) {
            auto* zavrit = okno->findChild<QToolButton*>(QStringLiteral("Tl_Zavrit"));
            QTest::mouseClick(zavrit, Qt::LeftButton);
            // The same click as the window system delivers it.
            QTest::mouseClick(okno->windowHandle(), Qt::LeftButton, {},
                              zavrit->mapTo(okno.get(), zavrit->rect().center()));
            QTest::keyClicks(fokus, QStringLiteral("xyz"));
            QTest::keyClick(fokus, Qt::Key_F9);
            QTest::mouseClick(okno->PageControlSQL->tabBar(), Qt::LeftButton, {},
                              okno->PageControlSQL->tabBar()->tabRect(1).center());
            mimoDialog = okno->spojeni().pripojeno() && okno->PageControlSQL->currentIndex() == 0;
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        });
        spust(kNekonecnyPrikaz);
        QVERIFY(priOkne.hotovo());
        QVERIFY(mimoDialog);
        QVERIFY(okno->spojeni().pripojeno());
        QCOMPARE(okno->SynEdit[0]->text(), kNekonecnyPrikaz);
        QCOMPARE(okno->PageControlSQL->currentIndex(), 0);
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{QStringLiteral("Zpracování bylo přerušeno.")});
    }

    // Ctrl+Enter runs SQL from inside the editor, as F9 does.
    void ctrlEnterSpustiSQL()
    {
        QsciScintilla* e = okno->SynEdit[0];
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
        QTest::keyClick(e, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 2"));
        QCOMPARE(e->text(), QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QStringLiteral("SELECT 7"));
        QTest::keyClick(e, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 1"));
        QCOMPARE(okno->Akce_SpustitSQL->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(okno->Akce_SpustitSQL->text(), QStringLiteral("Spustit SQL"));
    }
};

QTEST_MAIN(TestDlouhaPrace)
#include "test_dlouha_prace.moc"
