// What the main window remembers between runs. The SQL texts of the four
// tabs are kept per database file in the user's data folder: closing the
// database, ending the program and a pause in typing keep them, the next
// opening of the file brings them back, and they survive the program being
// killed. The window's size and position (kept on the screen), its splitter
// and its current tabs come back at the next start, from a settings file of
// their own; tabulomat.ini holds the history only, as before. The tests keep
// everything in folders of their own, never in the user's.
#include "aplikace/aplikace.h"
#include "editor/editor_sql.h"
#include "hlavni/hlavni.h"
#include "klavesnice.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "dialogy/historie_prikazu_okno.h"
#include "history/historie.h"
#include "history/historie_prikazu.h"
#include "history/texty_sql.h"
#include "sqlite/spojeni.h"
#include "soubory.h"
#include "zakaz_zapisu.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

// The texts kept for the database file, read straight from the folder's
// JSON files; "(none)" when none holds that file.
QStringList ulozene(const QString& adresar, const QString& databaze)
{
    const QString klic = QFileInfo(databaze).canonicalFilePath();
    for (const QFileInfo& f : QDir(adresar).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        const QJsonObject o = QJsonDocument::fromJson(precti(f.filePath())).object();
        if (o.value(QStringLiteral("databaze")).toString() != klic)
            continue;
        QStringList texty;
        for (const QJsonValue& v : o.value(QStringLiteral("texty")).toArray())
            texty << v.toString();
        return texty;
    }
    return {QStringLiteral("(none)")};
}

// A window that a command shows, activated as a window manager does it.
bool aktivuj(QWidget& w)
{
    w.activateWindow();
    return QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 5000);
}

QString sCrLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void hlas(const char* co)
{
    std::fputs(co, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child: the program as it starts for a user (spustProgram, its memory
// in the user's folders of the environment), the database named on the
// command line; types the text into "SQL 1" and then just goes on running.
int programJakoDite(int argc, char* argv[])
{
    QApplication aplikace(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tabulomat"));
    const QStringList a = aplikace.arguments();
    const QString adresarProgramu = a.value(2), databaze = a.value(3), text = a.value(4);
    QTimer::singleShot(0, &aplikace, [text] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* okno = qobject_cast<THlavni*>(w);
            if (!okno || !okno->isVisible())
                continue;
            okno->activateWindow();
            if (!QTest::qWaitForWindowActive(okno) || QApplication::focusWidget() != okno->SynEdit[0]) {
                hlas("bez okna");
                return;
            }
            napis(text);
            hlas("napsano");
        }
    });
    return spustProgram(aplikace, adresarProgramu, databaze);
}

} // namespace

class TestPametOkna : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    QTemporaryDir m_pamet;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QString adresarProgramu() const { return m_program.path() + QLatin1Char('/'); }
    QString adresarTextu() const { return m_pamet.filePath(QStringLiteral("data/tabulomat/sql")); }
    QString souborStavu() const { return m_pamet.filePath(QStringLiteral("konfigurace/tabulomat/okno.ini")); }
    QString ini() const { return m_program.filePath(QStringLiteral("tabulomat.ini")); }
    QString cesta(const QString& jmeno) const { return m_data.filePath(jmeno); }

    // The window as the program starts it, remembering into the test's folders.
    void spust()
    {
        okno.reset();
        okno = std::make_unique<THlavni>(adresarProgramu());
        okno->nastavPamet(adresarTextu(), souborStavu());
        QVERIFY(okno->FormCreate());
        okno->Obnovit_StavOkna();
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
    }

    // The program ends: its window closes.
    void ukonci()
    {
        okno->close();
        QVERIFY(!okno->isVisible());
        okno.reset();
    }

    void klikni(const char* tlacitko)
    {
        auto* t = okno->findChild<QToolButton*>(QLatin1String(tlacitko));
        QVERIFY(t);
        QTest::mouseClick(t, Qt::LeftButton);
    }

    void otevri(const QString& soubor)
    {
        d->otevreni.append(soubor);
        klikni("Tl_Otevrit");
        QVERIFY(okno->spojeni().pripojeno());
    }

    void karta(QTabWidget* karty, int i)
    {
        QTabBar* lista = karty->tabBar();
        QTest::mouseClick(lista, Qt::LeftButton, {}, lista->tabRect(i).center());
        QCOMPARE(karty->currentIndex(), i);
    }

    // Typed at the end of the text of tab "SQL n" (from 1).
    void pis(int n, const QString& text)
    {
        karta(okno->PageControlSQL, n - 1);
        QsciScintilla* e = okno->SynEdit[size_t(n - 1)];
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(e->viewport()->width() - 10, 5));
        QCOMPARE(QApplication::focusWidget(), e);
        stiskni(Qt::Key_End, Qt::ControlModifier);
        napis(text);
    }

    QStringList texty() const
    {
        QStringList t;
        for (QsciScintilla* e : okno->SynEdit)
            t << e->text();
        return t;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(adresarProgramu())));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        for (const char* jmeno : {"a.sqlite", "b.sqlite"}) {
            Spojeni db;
            db.otevri(cesta(QLatin1String(jmeno)));
            db.proved(QStringLiteral("CREATE TABLE t (x)"));
        }
        QVERIFY(QFile::link(cesta(QStringLiteral("a.sqlite")), cesta(QStringLiteral("odkaz_na_a.sqlite"))));
    }

    void init()
    {
        d = std::make_unique<SkriptovaneDialogy>();
        QDir(m_pamet.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_pamet.path()));
        QFile::remove(ini());
    }

    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    // ------------------------------------------------------------ SQL texts

    // "Zavřít" empties the editors as always; the next opening of the same
    // file brings its texts back, another file has its own.
    void zavreniAOtevreni()
    {
        spust();
        const QString a = cesta(QStringLiteral("a.sqlite")), b = cesta(QStringLiteral("b.sqlite"));
        otevri(a);
        pis(1, QStringLiteral("SELECT 'jedna'"));
        pis(3, QStringLiteral("SELECT 'tři, čtyři'\nFROM t"));
        klikni("Tl_Zavrit");
        QCOMPARE(texty(), (QStringList{"", "", "", ""}));
        QCOMPARE(ulozene(adresarTextu(), a),
                 (QStringList{"SELECT 'jedna'", "", sCrLf("SELECT 'tři, čtyři'\nFROM t"), ""}));

        otevri(b);
        QCOMPARE(texty(), (QStringList{"", "", "", ""}));
        pis(2, QStringLiteral("SELECT 'bé'"));
        klikni("Tl_Zavrit");

        otevri(a);
        QCOMPARE(texty(), (QStringList{"SELECT 'jedna'", "", sCrLf("SELECT 'tři, čtyři'\nFROM t"), ""}));
        // Undo does not take a text that came back away again.
        karta(okno->PageControlSQL, 0);
        QsciScintilla* e = okno->SynEdit[0];
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(e->viewport()->width() - 10, 5));
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e->text(), QStringLiteral("SELECT 'jedna'"));
        // The lines that came back are marked as saved.
        QCOMPARE(e->markersAtLine(0) & (1u << znacka::Ulozeno), 1u << znacka::Ulozeno);
        klikni("Tl_Zavrit");

        // The same file through a link: the same texts.
        otevri(cesta(QStringLiteral("odkaz_na_a.sqlite")));
        QCOMPARE(texty().at(0), QStringLiteral("SELECT 'jedna'"));
        klikni("Tl_Zavrit");
        otevri(b);
        QCOMPARE(texty(), (QStringList{"", "SELECT 'bé'", "", ""}));
        // Emptied by the user: nothing is kept for it any more.
        pis(2, QString());
        stiskni(Qt::Key_A, Qt::ControlModifier);
        stiskni(Qt::Key_Delete);
        klikni("Tl_Zavrit");
        QCOMPARE(ulozene(adresarTextu(), b), QStringList{"(none)"});
        QVERIFY(d->texty(QStringLiteral("schranka")).isEmpty());
    }

    // The program ends with the database open: the texts are kept.
    void konecProgramu()
    {
        spust();
        const QString a = cesta(QStringLiteral("a.sqlite"));
        otevri(a);
        pis(4, QStringLiteral("SELECT 'před koncem'"));
        ukonci();
        spust();
        otevri(a);
        QCOMPARE(texty().at(3), QStringLiteral("SELECT 'před koncem'"));
    }

    // Two seconds after typing stops the texts are kept, with the database
    // still open; while typing goes on they are not written.
    void poPrestavceVPsani()
    {
        spust();
        const QString a = cesta(QStringLiteral("a.sqlite"));
        otevri(a);
        pis(1, QStringLiteral("SELECT 1"));
        QCOMPARE(ulozene(adresarTextu(), a), QStringList{"(none)"});
        QTRY_COMPARE_WITH_TIMEOUT(ulozene(adresarTextu(), a), (QStringList{"SELECT 1", "", "", ""}), 10000);
        QsciScintilla* e = okno->SynEdit[0];
        QCOMPARE(e->markersAtLine(0) & (1u << znacka::Ulozeno), 1u << znacka::Ulozeno);
        napis(QStringLiteral(" + 1"));
        QCOMPARE(ulozene(adresarTextu(), a), (QStringList{"SELECT 1", "", "", ""}));
        QTRY_COMPARE_WITH_TIMEOUT(ulozene(adresarTextu(), a), (QStringList{"SELECT 1 + 1", "", "", ""}), 10000);
        QVERIFY(okno->spojeni().pripojeno());
    }

    // Typing that never pauses for two seconds is kept all the same, about
    // ten seconds after its first change, while it goes on.
    void psaniBezPrestavky()
    {
        spust();
        const QString a = cesta(QStringLiteral("a.sqlite"));
        otevri(a);
        pis(1, QStringLiteral("SELECT 1"));
        QElapsedTimer hodiny;
        hodiny.start();
        QString napsano = QStringLiteral("SELECT 1");
        while (ulozene(adresarTextu(), a) == QStringList{QStringLiteral("(none)")} && hodiny.elapsed() < 20000) {
            QTest::qWait(700);
            napis(QStringLiteral("+1"));
            napsano += QStringLiteral("+1");
        }
        const qint64 za = hodiny.elapsed();
        const QString ulozeny = ulozene(adresarTextu(), a).value(0);
        QVERIFY2(za >= 9000 && za < 13000, qPrintable(QString::number(za)));
        QVERIFY2(ulozeny.startsWith(QStringLiteral("SELECT 1+1")) && napsano.startsWith(ulozeny), qPrintable(ulozeny));
        QCOMPARE(okno->SynEdit[0]->text(), napsano);
    }

    // The program killed (SIGKILL) a while after the user typed: the text
    // is there the next time the file opens.
    void zabitiProgramu()
    {
        const QString a = cesta(QStringLiteral("a.sqlite"));
        const QString text = QStringLiteral("SELECT 'přežije pád'\nFROM t");
        QProcess program;
        QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
        prostredi.insert(QStringLiteral("XDG_DATA_HOME"), m_pamet.filePath(QStringLiteral("data")));
        prostredi.insert(QStringLiteral("XDG_CONFIG_HOME"), m_pamet.filePath(QStringLiteral("konfigurace")));
        program.setProcessEnvironment(prostredi);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--program"), adresarProgramu(), a, text});
        QVERIFY(program.waitForStarted(30000));
        QByteArray vystup;
        QTRY_VERIFY_WITH_TIMEOUT((vystup += program.readAllStandardOutput()).contains("\n")
                                     || program.state() != QProcess::Running,
                                 60000);
        QCOMPARE(vystup, QByteArray("napsano\n"));
        QTRY_COMPARE_WITH_TIMEOUT(ulozene(adresarTextu(), a), (QStringList{sCrLf(text), "", "", ""}), 15000);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);

        spust();
        otevri(a);
        QCOMPARE(texty(), (QStringList{sCrLf(text), "", "", ""}));
    }

    // Texts of files found missing over a year ago go at start-up; texts of
    // files found missing lately, of files still there and of files whose
    // folder is not there (an unplugged drive) stay.
    void uklid()
    {
        const QString chybi = cesta(QStringLiteral("presunuta.sqlite"));
        const QString a = cesta(QStringLiteral("a.sqlite"));
        const QString odpojena = m_data.filePath(QStringLiteral("usb/data.sqlite"));
        const QDateTime ted = QDateTime::currentDateTimeUtc();
        ulozTextySQL(adresarTextu(), klicDatabaze(chybi), {"SELECT 'stará'", "", "", ""}, ted.addDays(-800));
        ulozTextySQL(adresarTextu(), klicDatabaze(a), {"SELECT 'stará a'", "", "", ""}, ted.addDays(-800));
        ulozTextySQL(adresarTextu(), klicDatabaze(odpojena), {"SELECT 'na disku'", "", "", ""}, ted.addDays(-800));
        // The clean-up of a start 400 days ago found the first one missing.
        QCOMPARE(uklidTextySQL(adresarTextu(), ted.addDays(-400)), 0);
        const QString chybiNedavno = cesta(QStringLiteral("nedavno.sqlite"));
        ulozTextySQL(adresarTextu(), klicDatabaze(chybiNedavno), {"", "SELECT 'nová'", "", ""}, ted.addDays(-800));
        QCOMPARE(uklidTextySQL(adresarTextu(), ted.addDays(-300)), 0);
        QVERIFY(zapis(QDir(adresarTextu()).filePath(QStringLiteral("cizi.json")), "{\"x\": 1}"));
        spust();
        QCOMPARE(QDir(adresarTextu()).entryList(QDir::Files).size(), 4);
        QVERIFY(!nactiTextySQL(adresarTextu(), klicDatabaze(chybi)).has_value());
        QVERIFY(nactiTextySQL(adresarTextu(), klicDatabaze(chybiNedavno)).has_value());
        QVERIFY(nactiTextySQL(adresarTextu(), klicDatabaze(odpojena)).has_value());
        QVERIFY(QFile::exists(QDir(adresarTextu()).filePath(QStringLiteral("cizi.json"))));
        otevri(a);
        QCOMPARE(texty().at(0), QStringLiteral("SELECT 'stará a'"));
    }

    // The texts cannot be kept (a data folder that takes no changes):
    // "Zavřít" and the program's end ask before the texts are lost, and "Ne"
    // keeps the database open with the texts in the tabs.
    void neulozeneTextySeNeztrati()
    {
        spust();
        const QString a = cesta(QStringLiteral("a.sqlite"));
        otevri(a);
        QVERIFY(QDir().mkpath(adresarTextu()));
        std::optional<ZakazZapisu> zamek(std::in_place, adresarTextu());
        if (!zamek->funguje())
            QSKIP(qPrintable(QStringLiteral("Cannot make a folder read-only for root here: ") + zamek->proc()));
        pis(2, QStringLiteral("SELECT 'neztratit'"));

        d->odpovedi = {tlacitko::Ne};
        klikni("Tl_Zavrit");
        QCOMPARE(d->zaznamy.size(), 2); // the open dialog and the question
        const auto otazka = d->zaznamy.last();
        QCOMPARE(otazka.druh, QStringLiteral("schranka"));
        QCOMPARE(otazka.titulek, QStringLiteral("Zavření databáze"));
        QVERIFY2(otazka.text.startsWith(QStringLiteral("Texty SQL se nepodařilo uložit do složky"))
                     && otazka.text.endsWith(QStringLiteral("Chcete databázi přesto zavřít? Neuložené texty SQL budou ztraceny.")),
                 qPrintable(otazka.text));
        QCOMPARE(otazka.priznaky, priznak::AnoNe | priznak::IkonaVarovani | priznak::DruheTlacitko);
        QVERIFY(okno->spojeni().pripojeno());
        QCOMPARE(texty(), (QStringList{"", "SELECT 'neztratit'", "", ""}));

        // The close box: the same question; "Ne" keeps the window.
        d->odpovedi = {tlacitko::Ne};
        okno->close();
        QVERIFY(okno->isVisible());
        QCOMPARE(d->zaznamy.last().titulek, QStringLiteral("Ukončení programu"));
        QVERIFY(d->zaznamy.last().text.endsWith(QStringLiteral("Chcete program přesto ukončit? Neuložené texty SQL budou ztraceny.")));
        QCOMPARE(texty().at(1), QStringLiteral("SELECT 'neztratit'"));

        // The folder takes changes again: the texts are kept, nothing asked.
        zamek.reset();
        d->vymaz();
        klikni("Tl_Zavrit");
        QVERIFY(d->zaznamy.isEmpty());
        QVERIFY(!okno->spojeni().pripojeno());
        QCOMPARE(ulozene(adresarTextu(), a), (QStringList{"", "SELECT 'neztratit'", "", ""}));

        // "Ano" lets the texts go as the user said.
        otevri(a);
        zamek.emplace(adresarTextu());
        pis(2, QStringLiteral(" + 1"));
        d->vymaz();
        d->odpovedi = {tlacitko::Ano};
        klikni("Tl_Zavrit");
        QVERIFY(!okno->spojeni().pripojeno());
        QCOMPARE(d->zaznamy.size(), 1);
        zamek.reset();
        QCOMPARE(ulozene(adresarTextu(), a), (QStringList{"", "SELECT 'neztratit'", "", ""}));
    }

    // Two windows on the same database: what each keeps reaches the file
    // without losing what the other kept. A tab changed in one window only
    // takes its text (the other window shows it at its next save); a tab
    // changed in both keeps both texts, the other one's below a comment.
    void dveOknaNaJedneDatabazi()
    {
        spust();
        const QString a = cesta(QStringLiteral("a.sqlite"));
        otevri(a);
        std::unique_ptr<THlavni> prvni = std::move(okno);
        spust();
        otevri(a);
        THlavni* druhe = okno.get();

        prvni->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(prvni.get()));
        okno.swap(prvni); // pis() types into okno
        pis(1, QStringLiteral("SELECT 'z prvního'"));
        pis(3, QStringLiteral("SELECT 3"));
        klikni("Tl_Zavrit");
        okno.swap(prvni);

        druhe->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(druhe));
        pis(2, QStringLiteral("SELECT 'z druhého'"));
        pis(3, QStringLiteral("SELECT 33"));
        // The pause in typing keeps the texts: the second window now shows
        // the first one's tab 1 and both texts of tab 3.
        QTRY_COMPARE_WITH_TIMEOUT(texty().at(0), QStringLiteral("SELECT 'z prvního'"), 10000);
        const QStringList sloucene = texty();
        QCOMPARE(sloucene.at(1), QStringLiteral("SELECT 'z druhého'"));
        QVERIFY2(sloucene.at(2).startsWith(QStringLiteral("SELECT 33\r\n\r\n-- Text této karty z jiného okna téže databáze"))
                     && sloucene.at(2).endsWith(QStringLiteral(":\r\nSELECT 3")),
                 qPrintable(sloucene.at(2)));
        QCOMPARE(ulozene(adresarTextu(), a), sloucene);
        QVERIFY(okno->SynEdit_log->text().contains(QStringLiteral("převzato na kartách: SQL 1")));
        // One Ctrl+Z takes the other window's text of tab 3 away again.
        QCOMPARE(okno->PageControlSQL->currentIndex(), 2);
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(texty().at(2), QStringLiteral("SELECT 33"));
        klikni("Tl_Zavrit");
        QCOMPARE(ulozene(adresarTextu(), a).at(2), QStringLiteral("SELECT 33"));
        prvni.reset();
    }

    // ------------------------------------------------ history of statements

    // What ran is kept with its outcome beside the texts; "Historie
    // příkazů" finds it as the user types, Enter takes it back into the
    // editor, F9 runs it.
    void historiePrikazu()
    {
        spust();
        const QString a = cesta(QStringLiteral("a.sqlite"));
        otevri(a);
        for (const char* prikaz : {"SELECT 'první' AS x", "SELECT 'druhý' AS x", "SELECT nic FROM t"}) {
            pis(1, QString());
            stiskni(Qt::Key_A, Qt::ControlModifier);
            napis(QString::fromUtf8(prikaz));
            stiskni(Qt::Key_F9);
        }
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{"Chyba: SQLite3Connection1 : no such column: nic"});
        QTRY_COMPARE(nactiHistoriiPrikazu(adresarTextu(), klicDatabaze(a)).size(), 3);
        const QList<PrikazHistorie> h = nactiHistoriiPrikazu(adresarTextu(), klicDatabaze(a));
        QCOMPARE(h[0].text, QStringLiteral("SELECT nic FROM t"));
        QCOMPARE(h[0].chyba, QStringLiteral("SQLite3Connection1 : no such column: nic"));
        QCOMPARE(h[1].text, QStringLiteral("SELECT 'druhý' AS x"));
        QCOMPARE(h[1].radku, qint64(1));
        QVERIFY(h[1].cas.isValid() && h[1].cas <= h[0].cas);
        // tabulomat.ini keeps the recent files only.
        QSettings s(ini(), QSettings::IniFormat);
        QCOMPARE(s.childGroups(), QStringList{QStringLiteral("Historie")});

        stiskni(Qt::Key_A, Qt::ControlModifier);
        stiskni(Qt::Key_Delete);
        QStringList videno;
        azSeUkaze<OknoHistoriePrikazu>(okno.get(), [&](OknoHistoriePrikazu& h) {
            videno << h.La_Pocet->text();
            // The keyboard is in the search field once the window is active
            // (the window manager activates it; offscreen, the test does).
            if (!aktivuj(h) || QApplication::focusWidget() != h.Ed_Hledat) {
                videno << QStringLiteral("(the search field has no keyboard)");
                h.reject();
                return;
            }
            napis(QStringLiteral("PRV"));
            videno << h.La_Pocet->text() << h.Seznam->model()->index(0, 3).data().toString();
            stiskni(Qt::Key_Return);
        });
        stiskni(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(videno, (QStringList{"3 z 3", "1 z 3", "SELECT 'první' AS x"}));
        QsciScintilla* e = okno->SynEdit[0];
        QCOMPARE(e->text(), QStringLiteral("SELECT 'první' AS x"));
        QCOMPARE(e->selectedText(), QStringLiteral("SELECT 'první' AS x"));
        // The main window active again, as the window manager makes it.
        QVERIFY(aktivuj(*okno));
        QCOMPARE(QApplication::focusWidget(), e);

        // F9 in the window: taken back on a line of its own and run.
        stiskni(Qt::Key_End);
        QCOMPARE(e->selectedText(), QString());
        videno.clear();
        azSeUkaze<OknoHistoriePrikazu>(okno.get(), [&](OknoHistoriePrikazu& h) {
            videno << h.Seznam->model()->index(0, 3).data().toString() << h.Seznam->model()->index(0, 2).data().toString();
            if (!aktivuj(h)) {
                h.reject();
                return;
            }
            napis(QStringLiteral("druh"));
            stiskni(Qt::Key_F9);
        });
        stiskni(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(videno, (QStringList{"SELECT nic FROM t", "SQLite3Connection1 : no such column: nic"}));
        QCOMPARE(e->text(), QStringLiteral("SELECT 'první' AS x\r\nSELECT 'druhý' AS x"));
        QCOMPARE(okno->vysledek().surovyText(0, 0), QStringLiteral("druhý"));
        QTRY_COMPARE(nactiHistoriiPrikazu(adresarTextu(), klicDatabaze(a)).size(), 4);
        // Esc closes the window and takes nothing.
        QVERIFY(aktivuj(*okno));
        bool zavreno = false;
        azSeUkaze<OknoHistoriePrikazu>(okno.get(), [&](OknoHistoriePrikazu& h) {
            if (aktivuj(h))
                stiskni(Qt::Key_Escape);
            zavreno = !h.isVisible();
            if (!zavreno)
                h.reject();
        });
        stiskni(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(zavreno);
        QCOMPARE(e->text(), QStringLiteral("SELECT 'první' AS x\r\nSELECT 'druhý' AS x"));
        d->vymaz();
    }

    // --------------------------------------------------------- window state

    // A first start has the designed layout; a second has what the user
    // left: size, position, splitter and tabs.
    void stavOkna()
    {
        spust();
        THlavni navrh(adresarProgramu());
        QVERIFY(navrh.FormCreate());
        QCOMPARE(okno->pos(), QPoint(332, 301));
        QCOMPARE(okno->size(), navrh.size());
        QCOMPARE(okno->Splitter1->sizes().at(1), 247);
        QCOMPARE(okno->PageControlSQL->currentIndex(), 0);
        QCOMPARE(okno->PageControlTAB->currentIndex(), 0);

        // The window manager moves and resizes it; the user drags the
        // splitter up and picks tabs.
        okno->move(40, 50);
        okno->resize(1000, 720);
        QTRY_COMPARE(okno->size(), QSize(1000, 720));
        const QList<int> predtim = okno->Splitter1->sizes();
        QWidget* delitko = okno->Splitter1->handle(1);
        const QPoint stred = delitko->rect().center();
        QTest::mousePress(delitko, Qt::LeftButton, {}, stred);
        QTest::mouseMove(delitko, stred - QPoint(0, 60));
        QTest::mouseRelease(delitko, Qt::LeftButton, {}, stred - QPoint(0, 60));
        const QList<int> delitkoPotom = okno->Splitter1->sizes();
        QVERIFY2(delitkoPotom.at(0) < predtim.at(0) - 30, qPrintable(QString::number(delitkoPotom.at(0))));
        karta(okno->PageControlSQL, 2);
        karta(okno->PageControlTAB, 2);
        ukonci();
        QVERIFY(QFile::exists(souborStavu()));

        spust();
        QCOMPARE(okno->pos(), QPoint(40, 50));
        QCOMPARE(okno->size(), QSize(1000, 720));
        QCOMPARE(okno->Splitter1->sizes(), delitkoPotom);
        QCOMPARE(okno->PageControlSQL->currentIndex(), 2);
        QCOMPARE(okno->PageControlTAB->currentIndex(), 2);
    }

    // A place that is off the screen now (another screen, another
    // resolution) is brought onto its available area; nonsense is ignored.
    void stavOknaNaObrazovce_data()
    {
        QTest::addColumn<QRect>("ulozeno");
        QTest::addColumn<QRect>("obnoveno"); // (-1, -1): the designed place
        const QRect plocha = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(plocha, QRect(0, 0, 1280, 1024));
        QTest::newRow("on the screen") << QRect(100, 80, 900, 700) << QRect(100, 80, 900, 700);
        QTest::newRow("beyond the right and bottom edges") << QRect(1000, 900, 900, 700) << QRect(380, 324, 900, 700);
        QTest::newRow("above and left of the screen") << QRect(-300, -200, 900, 700) << QRect(0, 0, 900, 700);
        QTest::newRow("on a screen that is gone") << QRect(3000, 100, 900, 700) << QRect(380, 100, 900, 700);
        QTest::newRow("bigger than the screen") << QRect(50, 50, 3000, 2000) << QRect(0, 0, 1280, 1024);
        QTest::newRow("no size") << QRect(50, 50, 0, 0) << QRect(-1, -1, 0, 0);
    }
    void stavOknaNaObrazovce()
    {
        QFETCH(QRect, ulozeno);
        QFETCH(QRect, obnoveno);
        {
            QDir().mkpath(QFileInfo(souborStavu()).path());
            QSettings s(souborStavu(), QSettings::IniFormat);
            s.beginGroup(QStringLiteral("Okno"));
            s.setValue(QStringLiteral("x"), ulozeno.x());
            s.setValue(QStringLiteral("y"), ulozeno.y());
            s.setValue(QStringLiteral("sirka"), ulozeno.width());
            s.setValue(QStringLiteral("vyska"), ulozeno.height());
            s.setValue(QStringLiteral("karta_sql"), 7);
            s.setValue(QStringLiteral("delitko_horni"), QStringLiteral("nesmysl"));
        }
        spust();
        if (obnoveno.x() < 0) {
            QCOMPARE(okno->pos(), QPoint(332, 301));
        } else {
            // The whole frame, its decoration included, lies on the area:
            // where the decoration would reach beyond the right or bottom
            // edge, the window moves, or shrinks, by as much.
            const QRect plocha = QGuiApplication::primaryScreen()->availableGeometry();
            QTRY_VERIFY(plocha.contains(okno->frameGeometry()));
            const QRect ram = okno->frameGeometry();
            const QSize okraje = ram.size() - okno->size();
            QCOMPARE(okno->size(), obnoveno.size().boundedTo(plocha.size() - okraje));
            QCOMPARE(okno->pos(), QPoint(qMin(obnoveno.x(), plocha.right() + 1 - ram.width()),
                                         qMin(obnoveno.y(), plocha.bottom() + 1 - ram.height())));
        }
        QCOMPARE(okno->PageControlSQL->currentIndex(), 0);
    }

    // tabulomat.ini holds what it always held, the history and nothing else,
    // after a day of work with everything the window remembers.
    void nastaveniBezeZmeny()
    {
        spust();
        otevri(cesta(QStringLiteral("a.sqlite")));
        pis(1, QStringLiteral("SELECT * FROM t"));
        stiskni(Qt::Key_F9);
        karta(okno->PageControlTAB, 1);
        klikni("Tl_Zavrit");
        otevri(cesta(QStringLiteral("b.sqlite")));
        okno->resize(1100, 800);
        const HistorieSeznam historie = okno->historie();
        ukonci();
        QVERIFY(QFile::exists(souborStavu()));
        QCOMPARE(ulozene(adresarTextu(), cesta(QStringLiteral("a.sqlite"))).value(0), QStringLiteral("SELECT * FROM t"));

        const QString jen = m_pamet.filePath(QStringLiteral("jen_historie.ini"));
        Uloz_Historii(jen, historie);
        QCOMPARE(precti(ini()), precti(jen));
        QSettings s(ini(), QSettings::IniFormat);
        QCOMPARE(s.childGroups(), QStringList{QStringLiteral("Historie")});
        QCOMPARE(s.allKeys().size(), kPocetHistorie);
        QCOMPARE(historie[0], cesta(QStringLiteral("b.sqlite")));
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--program") == 0)
        return programJakoDite(argc, argv);
    // One screen of 1280 x 1024: the window fits on it.
    QTemporaryDir obrazovka;
    const QString nastaveni = obrazovka.filePath(QStringLiteral("obrazovka.json"));
    zapis(nastaveni, R"({"screens": [{"name": "Plocha", "x": 0, "y": 0, "width": 1280, "height": 1024,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(nastaveni));
    QApplication aplikace(argc, argv);
    aplikace.setAttribute(Qt::AA_Use96Dpi, true);
    TestPametOkna test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_pamet_okna.moc"
