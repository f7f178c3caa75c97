/*
 * Drives the main window through its actions against real SQLite files in a temporary folder.
 * Scripted dialogs answer and record every prompt, and each test checks the labels, editors, log,
 * result grid and enabled commands after each step. Every test gets a fresh dialog script and
 * window in init, and cleanup fails it if any dialog came with no queued answer. Files are
 * prepared and read back through separate connections (vytvor, dotaz), so the tests see only what
 * reached the file. A replaced global operator new lets one test make a chosen large allocation
 * fail, which drives the out-of-memory path of a fetch.
 */
#include "hlavni/hlavni.h"
#include "mrizka/model_vysledku.h"
#include "okenni_system.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "data/schema.h"
#include "sqlite/sqlite_api.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <cstdlib>
#include <new>

// Memory running out in the middle of a fetch: while selhatPo is positive,
// the selhatPo-th allocation of at least a megabyte (a block of the result's
// cells) fails.
namespace {
// Zero turns the failure off. A test sets it to n, and the n-th qualifying allocation brings it to
// zero and throws; later allocations find zero and pass. It is atomic because operator new can be
// entered from any thread of the process.
std::atomic<int> selhatPo{0};
}

void* operator new(std::size_t velikost)
{
    // Only requests of 1 MiB or more touch the counter. With selhatPo = 3, the first two large
    // allocations bring it to 2 and then 1 and go on; the third brings it to 0 and throws. Later
    // ones fail the `> 0` test and never decrement.
    if (velikost >= (std::size_t(1) << 20) && selhatPo.load() > 0 && --selhatPo == 0)
        throw std::bad_alloc();
    // malloc(0) may return null, so a zero-size request asks for one byte; new of size zero still
    // gets a distinct non-null pointer.
    if (void* p = std::malloc(velikost ? velikost : 1))
        return p;
    // A failed malloc is reported as bad_alloc, because the plain throwing form must not return
    // null.
    throw std::bad_alloc();
}
void* operator new[](std::size_t velikost)
{
    // The array form goes through the same function, so large arrays count toward selhatPo and are
    // served by malloc too.
    return operator new(velikost);
}
void operator delete(void* p) noexcept
{
    // Every replaced new takes its block from malloc or aligned_alloc, and free releases both, so
    // every delete form ends here.
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
// The size is ignored, because free finds the block's size itself.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
// The forms that do not throw (std::stable_sort's buffer) come from the
// same malloc, so that the deletes above free what they get.
void* operator new(std::size_t velikost, const std::nothrow_t&) noexcept
{
    try {
        // Reusing the throwing form makes nothrow requests count toward selhatPo as well. When the
        // counter hits zero inside one, the caller gets nullptr instead of an exception.
        return operator new(velikost);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t velikost, const std::nothrow_t& t) noexcept
{
    return operator new(velikost, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
// The result's blocks are aligned to huge pages.
void* operator new(std::size_t velikost, std::align_val_t zarovnani)
{
    // This is the same check as in the plain form, so over-aligned result blocks are counted by
    // selhatPo too.
    if (velikost >= (std::size_t(1) << 20) && selhatPo.load() > 0 && --selhatPo == 0)
        throw std::bad_alloc();
    const std::size_t z = std::size_t(zarovnani);
    // aligned_alloc needs a size that is a multiple of the alignment, so the size is rounded up.
    // For example, 5000 bytes at alignment 4096 gives (5000 + 4095) / 4096 = 2, then 2 × 4096 =
    // 8192 bytes. qMax turns size zero into one full alignment unit.
    if (void* p = std::aligned_alloc(z, (qMax(velikost, std::size_t(1)) + z - 1) / z * z))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept
{
    // Blocks from aligned_alloc are released with plain free; no separate aligned deallocation
    // function is needed.
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

namespace {

// A database file made with a connection of its own.
void vytvor(const QString& soubor, const QString& sql)
{
    // The connection is local, so it is gone by the time the window opens the same file. The tests
    // rely on the open alone leaving an empty database file behind.
    Spojeni db;
    db.otevri(soubor);
    // An empty text skips execution, which leaves a database with no tables, as prazdnaDatabaze
    // and the other empty-file tests need.
    if (!sql.isEmpty())
        db.proved(sql);
}

// Reads the first column of the first row as an integer on a fresh connection, so it sees only
// what was committed to the file, not the window's open transaction. It returns -1 when there is
// no row; the count(*) queries used here always give one row.
qint64 dotaz(const QString& soubor, const QString& sql)
{
    Spojeni db;
    db.otevri(soubor);
    Prikaz p = db.priprav(sql);
    return p.krok() ? p.cislo(0) : -1;
}

} // namespace

// The private slots run in QtTest order: initTestCase once, then init, the test and cleanup around
// each test (and each data row). m_program is the program folder given to THlavni: initTestCase
// links the library into it, and spatnySoubor reads tabulomat.ini from it.
class TestDatabaze : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    // Lives for the whole run and is shared by all tests, which is why each test, and each data
    // row of neuspesnePotvrzeniNicNezahodi, uses its own file name.
    QTemporaryDir m_data;
    // Queued answers (otevreni, ulozeni, odpovedi) are taken in order, and every dialog shown is
    // appended to zaznamy. It is created before the window and reset after it, so it covers every
    // dialog the window raises, including during teardown.
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QString cesta(const QString& jmeno) { return m_data.filePath(jmeno); }

    // A file name queued for the next open dialog answers it; zrusenyDialog queues std::nullopt
    // instead, which behaves as a cancelled dialog.
    void otevri(const QString& soubor)
    {
        d->otevreni.append(soubor);
        okno->Akce_Otevrit->trigger();
    }

    // The tab is switched first, because the run action executes the editor of the current tab
    // (see vyberAJinaZalozka). The index is cast because SynEdit is indexed by size_t.
    void spust(const QString& sql, int editor = 0)
    {
        okno->PageControlSQL->setCurrentIndex(editor);
        okno->SynEdit[size_t(editor)]->setText(sql);
        okno->Akce_SpustitSQL->trigger();
    }

    QString log() const { return okno->SynEdit_log->text(); }
    // The cast is unchecked; it relies on the grid being given a ModelVysledku by the window.
    ModelVysledku* model() const { return static_cast<ModelVysledku*>(okno->DBGrid1->model()); }

    // The enabled states of the commands that depend on the database.
    QString stav() const
    {
        QString s;
        // One character per action in this fixed order, '1' meaning enabled. "1110000000" means
        // only Novy, Otevrit and Historie are enabled, the state with no database. "0001100000"
        // means only Zavrit and SpustitSQL are enabled, a database open without a result.
        for (QAction* a : {okno->Akce_Novy, okno->Akce_Otevrit, okno->Akce_Historie, okno->Akce_Zavrit,
                           okno->Akce_SpustitSQL, okno->Akce_NaZacatek, okno->Akce_Vzad, okno->Akce_Vpred,
                           okno->Akce_NaKonec, okno->Akce_Export})
            s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

private slots:
    void initTestCase()
    {
        // Links the file that cestaKnihovny names in the real program folder into m_program, so a
        // window given m_program as its folder finds it. If the link cannot be made, every test is
        // skipped.
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
    }

    void init()
    {
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        // FormCreate must succeed, or the test stops here with no usable window.
        QVERIFY(okno->FormCreate());
        // Parented to the window, so okno.reset() also deletes it. It checks the model's
        // consistency on each change and reports through QtTest. Tests with huge results find it
        // with findChild and delete it.
        new QAbstractItemModelTester(okno->DBGrid1->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     okno.get());
    }

    void cleanup()
    {
        // The window goes first, so dialogs raised while it is destroyed (for example a failed
        // commit) are already recorded when neocekavane is checked.
        okno.reset();
        // neocekavane collects dialogs that found no queued answer; joining them with newlines
        // shows all of them in the failure message.
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    void otevreniDatabaze()
    {
        const QString soubor = cesta(QStringLiteral("obchod.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE b (x); CREATE TABLE a (id INTEGER PRIMARY KEY, y TEXT);"));
        otevri(soubor);
        const auto& p = d->zaznamy.constFirst().otevreni;
        QCOMPARE(p.titulek, QStringLiteral("Vyberte soubor databáze"));
        QCOMPARE(p.adresar, okno->adresarProgramu());
        QCOMPARE(p.filtr, QStringLiteral("Soubor Tabulomat (*.sqlite)|*.sqlite|Všechny formáty DB ...|*.*"));
        QCOMPARE(p.indexFiltru, 1);
        QCOMPARE(okno->La_Soubor->text(), soubor);
        // The timestamp allows a one- or two-digit hour and milliseconds, and the entry ends with
        // CRLF and two empty lines. The path is escaped because file paths may hold regex
        // characters.
        QVERIFY2(QRegularExpression(QStringLiteral("^-- \\d{4}-\\d\\d-\\d\\d \\d{1,2}:\\d\\d:\\d\\d\\.\\d{3} "
                                                   "Připojeno k databázi - %1\r\n\r\n\r\n$")
                                        .arg(QRegularExpression::escape(soubor)))
                     .match(log()).hasMatch(),
                 qPrintable(log()));
        Spojeni db;
        db.otevri(soubor);
        // The expected text comes from the same vypisTabulek on a separate connection, so the test
        // checks that the window shows that listing, not a fixed text.
        QCOMPARE(okno->SynEdit_tab->text(), ::vypisTabulek(db, QStringLiteral("obchod.sqlite"), tabulkyDatabaze(db)));
        QCOMPARE(okno->CB_Tabulky->count(), 2);
        // "a" was created after "b" yet is current, because the list is in name order (compare
        // podivneTabulkyNeblokujiDatabazi).
        QCOMPARE(okno->CB_Tabulky->currentText(), QStringLiteral("a"));
        QCOMPARE(stav(), QStringLiteral("0001100000"));
        QVERIFY(okno->CB_Tabulky->isEnabled());
        QVERIFY(okno->SynEdit[3]->isEnabled());
        QCOMPARE(okno->PageControlSQL->currentIndex(), 0);
        QCOMPARE(okno->PageControlTAB->currentIndex(), 0);
    }

    void zrusenyDialog()
    {
        // std::nullopt is the cancelled dialog: nothing opens and the label stays empty.
        d->otevreni.append(std::nullopt);
        okno->Akce_Otevrit->trigger();
        QVERIFY(!okno->spojeni().pripojeno());
        QVERIFY(okno->La_Soubor->text().isEmpty());
    }

    // With no tables, the combo is empty with index -1 and running SQL is still allowed. The only
    // dialog recorded is the open dialog itself.
    void prazdnaDatabaze()
    {
        const QString soubor = cesta(QStringLiteral("prazdna.sqlite"));
        vytvor(soubor, QString());
        otevri(soubor);
        QCOMPARE(okno->CB_Tabulky->count(), 0);
        QCOMPARE(okno->CB_Tabulky->currentIndex(), -1);
        QVERIFY(okno->Akce_SpustitSQL->isEnabled());
        QVERIFY(okno->SynEdit_tab->text().contains(QStringLiteral("-- Tabulky:\r\n-- ========\r\n-- =")));
        QCOMPARE(d->zaznamy.size(), 1);
    }

    // Two files that are not databases. The second has the 16-byte SQLite header string followed
    // by 84 bytes of 0x01, 100 bytes in all, the size of an SQLite file header.
    void spatnySoubor_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QString>("chyba");
        QTest::newRow("text file") << QByteArray("Toto není databáze.\r\n").repeated(100)
                                   << "SQLite3Connection1 : file is not a database";
        QByteArray hlavicka("SQLite format 3\0", 16);
        QTest::newRow("truncated database") << hlavicka + QByteArray(84, '\x01')
                                            << "SQLite3Connection1 : file is not a database";
    }
    void spatnySoubor()
    {
        QFETCH(QByteArray, obsah);
        QFETCH(QString, chyba);
        const QString soubor = cesta(QStringLiteral("spatny.sqlite"));
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(obsah);
        f.close();
        // Gives an empty array when tabulomat.ini does not exist, so the before/after comparison
        // works whether or not the file was ever written.
        const auto nastaveni = [this] {
            QFile ini(m_program.filePath(QStringLiteral("tabulomat.ini")));
            return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
        };
        const QByteArray historiePredtim = nastaveni();
        otevri(soubor);
        QCOMPARE(d->texty(QStringLiteral("zprava")), QStringList{QStringLiteral("Chyba připojení k databázi.\n") + chyba});
        QVERIFY(!okno->spojeni().pripojeno());
        QVERIFY(okno->La_Soubor->text().isEmpty());
        QVERIFY(log().isEmpty());
        QCOMPARE(stav(), QStringLiteral("1110000000"));
        QFile znovu(soubor);
        QVERIFY(znovu.open(QIODevice::ReadOnly));
        QCOMPARE(znovu.readAll(), obsah);
        // An unchanged ini shows that a failed open leaves no trace in the history settings.
        QCOMPARE(nastaveni(), historiePredtim);
    }

    void zamcenaDatabaze()
    {
        const QString soubor = cesta(QStringLiteral("zamek.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x)"));
        Spojeni jine;
        jine.otevri(soubor);
        // BEGIN EXCLUSIVE plus a write keeps a lock on the file, so the window's open fails with
        // "database is locked".
        jine.proved(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);"));
        otevri(soubor);
        QCOMPARE(d->texty(QStringLiteral("zprava")),
                 QStringList{QStringLiteral("Chyba připojení k databázi.\nSQLite3Connection1 : database is locked")});
        QVERIFY(!okno->spojeni().pripojeno());
        // Rolls back before jine goes out of scope, leaving the file as vytvor made it.
        jine.proved(QStringLiteral("ROLLBACK"));
    }

    // Closing clears everything at once: label, every editor, log, tables text, combo, grid and
    // tab indices. Ctrl+O then works again on the same file.
    void zavreni()
    {
        const QString soubor = cesta(QStringLiteral("z.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1), (2);"));
        otevri(soubor);
        spust(QStringLiteral("SELECT * FROM t"));
        okno->SynEdit[2]->setText(QStringLiteral("x"));
        okno->PageControlSQL->setCurrentIndex(2);
        okno->PageControlTAB->setCurrentIndex(1);
        okno->Akce_Zavrit->trigger();
        QVERIFY(!okno->spojeni().pripojeno());
        QVERIFY(okno->La_Soubor->text().isEmpty());
        for (QsciScintilla* e : okno->SynEdit)
            QVERIFY(e->text().isEmpty());
        QVERIFY(log().isEmpty());
        QVERIFY(okno->SynEdit_tab->text().isEmpty());
        QCOMPARE(okno->CB_Tabulky->count(), 0);
        QCOMPARE(okno->PageControlSQL->currentIndex(), 0);
        QCOMPARE(okno->PageControlTAB->currentIndex(), 0);
        QCOMPARE(model()->rowCount(), 0);
        QCOMPARE(stav(), QStringLiteral("1110000000"));
        // Ctrl+O works again.
        otevri(soubor);
        QVERIFY(okno->spojeni().pripojeno());
    }

    // Answers the save dialog with the path and filter index 1. The dialog suggests the name
    // without its extension, with "sqlite" as the default extension and overwrite prompting on,
    // and the new file is created and connected with no further dialog.
    void novaDatabaze()
    {
        const QString soubor = cesta(QStringLiteral("nova_databaze.sqlite"));
        d->ulozeni.append(VysledekUlozeni{soubor, 1});
        okno->Akce_Novy->trigger();
        const ParametryUlozeni& p = d->zaznamy.constFirst().ulozeni;
        QCOMPARE(p.filtr, QStringLiteral("Tabulomat|*.sqlite"));
        QCOMPARE(p.soubor, QStringLiteral("nova_databaze"));
        QCOMPARE(p.vychoziPripona, QStringLiteral("sqlite"));
        QVERIFY(p.dotazNaPrepsani);
        QVERIFY(p.titulek.isEmpty());
        QVERIFY(p.adresar.isEmpty());
        QVERIFY(QFile::exists(soubor));
        QCOMPARE(okno->La_Soubor->text(), soubor);
        QVERIFY(log().contains(QStringLiteral(" Připojeno k databázi - ") + soubor));
        QCOMPARE(okno->CB_Tabulky->count(), 0);
        QCOMPARE(d->zaznamy.size(), 1);
    }

    void novaPrepiseExistujici()
    {
        const QString soubor = cesta(QStringLiteral("stara.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE stara (x); INSERT INTO stara VALUES (1);"));
        d->ulozeni.append(VysledekUlozeni{soubor, 1});
        okno->Akce_Novy->trigger();
        QVERIFY(okno->spojeni().pripojeno());
        QCOMPARE(okno->CB_Tabulky->count(), 0);
        // No entries in sqlite_schema means the old file was replaced by an empty database, not
        // opened with its table.
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT count(*) FROM sqlite_schema")), qint64(0));
    }

    // The failed removal is reported, the folder is left in place and nothing is connected.
    void novaNelzeSmazat()
    {
        // A folder of that name cannot be deleted as a file.
        const QString soubor = cesta(QStringLiteral("slozka.sqlite"));
        QVERIFY(QDir().mkpath(soubor));
        d->ulozeni.append(VysledekUlozeni{soubor, 1});
        okno->Akce_Novy->trigger();
        QCOMPARE(d->texty(QStringLiteral("zprava")),
                 QStringList{QStringLiteral("Soubor \"slozka.sqlite\" existuje. Nový soubor databáze nelze založit.\n\n"
                                            "Zvolte jiný název nebo stávající soubor odstraňte.")});
        QVERIFY(!okno->spojeni().pripojeno());
        QVERIFY(QFileInfo(soubor).isDir());
    }

    void novaDoNeexistujiciSlozky()
    {
        const QString soubor = cesta(QStringLiteral("neni/nova.sqlite"));
        d->ulozeni.append(VysledekUlozeni{soubor, 1});
        okno->Akce_Novy->trigger();
        // Record 0 is the save dialog; record 1 is the "Pozor" warning about the folder that does
        // not exist.
        QCOMPARE(d->zaznamy.size(), 2);
        QCOMPARE(d->zaznamy[1].titulek, QStringLiteral("Pozor"));
        QVERIFY(d->zaznamy[1].text.startsWith(QStringLiteral("Soubor databaze se nepodarilo zalozit.\r\n")));
        QVERIFY(!okno->spojeni().pripojeno());
        QCOMPARE(stav(), QStringLiteral("1110000000"));
    }

    // Whitespace-only text is rejected before anything is logged, so the log stays the same.
    void prazdnyText()
    {
        vytvor(cesta(QStringLiteral("p.sqlite")), QString());
        otevri(cesta(QStringLiteral("p.sqlite")));
        const QString predtim = log();
        spust(QStringLiteral(" \r\n\t "));
        QCOMPARE(d->texty(QStringLiteral("zprava")), QStringList{QStringLiteral("Není zadán SQL dotaz.")});
        QCOMPARE(log(), predtim);
    }

    // A comment-only text passes the empty check but fails at execution. The error dialog is
    // compared with its flags value 48, and the log gains just one CRLF.
    void jenKomentar()
    {
        vytvor(cesta(QStringLiteral("k.sqlite")), QString());
        otevri(cesta(QStringLiteral("k.sqlite")));
        const QString predtim = log();
        spust(QStringLiteral("-- jen komentář"));
        QCOMPARE(d->zaznamy.constLast().titulek, QStringLiteral("Chyba"));
        QCOMPARE(d->zaznamy.constLast().priznaky, 48);
        QCOMPARE(d->zaznamy.constLast().text, QStringLiteral("Chyba: SQL statement not set"));
        QCOMPARE(log(), predtim + QStringLiteral("\r\n"));
    }

    void behAVysledek()
    {
        const QString soubor = cesta(QStringLiteral("beh.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);"
                                      "INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c');"));
        otevri(soubor);
        okno->PageControlTAB->setCurrentIndex(2);
        const QString predtim = log();
        // The line comment and the block comment are in the text so the log shows them stripped.
        spust(QStringLiteral("select * -- komentář\nfrom t /* blok */ order by id"));
        const QString pridano = log().mid(predtim.size());
        QVERIFY2(QRegularExpression(QStringLiteral(
                     "^\r\n-- \\d{4}-\\d\\d-\\d\\d \\d{1,2}:\\d\\d:\\d\\d\\.\\d{3} \\*\\*\\*  Zahájeno zpracování SQL dotazu  \\*\\*\\*\r\n"
                     "select \\* \r\nfrom t  order by id\r\n"
                     "-- \\*\\*\\*  Celkový čas: \\d+ ms  \\*\\*\\*\r\n$"))
                     .match(pridano).hasMatch(),
                 qPrintable(pridano));
        // The run does not switch the result tab chosen before it.
        QCOMPARE(okno->PageControlTAB->currentIndex(), 2);
        QCOMPARE(model()->rowCount(), 3);
        QCOMPARE(model()->columnCount(), 2);
        QCOMPARE(model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
        QCOMPARE(model()->index(1, 1).data().toString(), QStringLiteral("b"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("3 z 3"));
        // After a run the current record is the last row (index 2), which matches "3 z 3".
        QCOMPARE(okno->DBGrid1->currentIndex().row(), 2);
        QCOMPARE(okno->DBGrid1->columnWidth(0), 60);
        QCOMPARE(okno->DBGrid1->columnWidth(1), 60);
        // At the last row, Vpred and NaKonec are off while NaZacatek, Vzad and Export are on.
        QCOMPARE(stav(), QStringLiteral("0001111001"));

        okno->Akce_NaZacatek->trigger();
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 3"));
        QCOMPARE(okno->DBGrid1->currentIndex().row(), 0);
        // At the first row this is reversed: NaZacatek and Vzad are off, Vpred, NaKonec and Export
        // are on.
        QCOMPARE(stav(), QStringLiteral("0001100111"));
        // At the first row Vzad is disabled, so triggering it leaves the counter at "1 z 3".
        okno->Akce_Vzad->trigger();
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 3"));
        okno->Akce_Vpred->trigger();
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 3"));
        // In the middle row every navigation command is enabled.
        QCOMPARE(stav(), QStringLiteral("0001111111"));
        okno->Akce_NaKonec->trigger();
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("3 z 3"));
        // A click in the grid moves the record too.
        okno->DBGrid1->setCurrentIndex(model()->index(1, 1));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 3"));

        okno->Akce_SirkaPoliPodleZahlavi->trigger();
        // The header-based width is the pixel width of the header text "name" plus 10.
        QCOMPARE(okno->DBGrid1->columnWidth(1), okno->fontMetrics().horizontalAdvance(QStringLiteral("name")) + 10);
        okno->Akce_SirkaPoliMin->trigger();
        QCOMPARE(okno->DBGrid1->columnWidth(1), 60);

        // A failing run closes the result; the counter keeps its text.
        spust(QStringLiteral("SELECT * FROM neni"));
        // The failed run empties the grid and turns off navigation and Export, but the counter
        // still shows the old "2 z 3".
        QCOMPARE(d->zaznamy.constLast().text, QStringLiteral("Chyba: SQLite3Connection1 : no such table: neni"));
        QCOMPARE(model()->rowCount(), 0);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 3"));
        QCOMPARE(stav(), QStringLiteral("0001100000"));
    }

    void jedenANulaRadku()
    {
        vytvor(cesta(QStringLiteral("j.sqlite")), QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        otevri(cesta(QStringLiteral("j.sqlite")));
        spust(QStringLiteral("SELECT * FROM t"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 1"));
        // A single row is both first and last, so only Export is on among the result commands.
        QCOMPARE(stav(), QStringLiteral("0001100001"));
        spust(QStringLiteral("SELECT * FROM t WHERE 0"));
        // Zero rows still form a result with one column, so Export stays enabled.
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("0 z 0"));
        QCOMPARE(stav(), QStringLiteral("0001100001"));
        QCOMPARE(model()->columnCount(), 1);
        // A statement that returns no rows leaves no result: Export turns off and the model has 0
        // columns.
        spust(QStringLiteral("INSERT INTO t VALUES (2)"));
        QCOMPARE(stav(), QStringLiteral("0001100000"));
        QCOMPARE(model()->columnCount(), 0);
    }

    void vyberAJinaZalozka()
    {
        vytvor(cesta(QStringLiteral("v.sqlite")), QStringLiteral("CREATE TABLE t (x)"));
        otevri(cesta(QStringLiteral("v.sqlite")));
        okno->PageControlSQL->setCurrentIndex(1);
        QsciScintilla* e = okno->SynEdit[1];
        e->setText(QStringLiteral("INSERT INTO t VALUES (1);\r\nSELECT '--' AS x, 'a;b' AS y"));
        // Selects the whole second line, from column 0 to its length, so only the SELECT runs.
        e->setSelection(1, 0, 1, e->text(1).size());
        okno->Akce_SpustitSQL->trigger();
        // Count 0 shows the unselected INSERT did not run. The values '--' and 'a;b' come back
        // whole, so comment stripping and statement splitting leave string literals alone.
        QCOMPARE(dotaz(cesta(QStringLiteral("v.sqlite")), QStringLiteral("SELECT count(*) FROM t")), qint64(0));
        QCOMPARE(model()->index(0, 0).data().toString(), QStringLiteral("--"));
        QCOMPARE(model()->index(0, 1).data().toString(), QStringLiteral("a;b"));
        // An empty selection makes the run take the whole text: the INSERT runs (count 1) and then
        // the SELECT.
        e->setSelection(0, 0, 0, 0);
        okno->Akce_SpustitSQL->trigger();
        QCOMPARE(dotaz(cesta(QStringLiteral("v.sqlite")), QStringLiteral("SELECT count(*) FROM t")), qint64(1));
        QCOMPARE(model()->rowCount(), 1);
    }

    void klavesaF9VEditoru()
    {
        vytvor(cesta(QStringLiteral("f9.sqlite")), QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1), (2);"));
        otevri(cesta(QStringLiteral("f9.sqlite")));
        // The window must be shown and active for key events to reach the editor and its
        // shortcuts.
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        okno->SynEdit[0]->setText(QStringLiteral("SELECT * FROM t"));
        okno->SynEdit[0]->setFocus();
        QTest::keyClick(okno->SynEdit[0], Qt::Key_F9);
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 2"));
        // Ctrl+O does nothing while a database is open.
        QTest::keyClick(okno->SynEdit[0], Qt::Key_O, Qt::ControlModifier);
        // Only the open done by otevri is recorded.
        QCOMPARE(d->texty(QStringLiteral("otevrit")).size(), 1);
    }

    // Select all, type a new query over it, F9: what was typed runs.
    void psaniPresVyberSpustiNapsane()
    {
        vytvor(cesta(QStringLiteral("vyber.sqlite")), QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1), (2);"));
        otevri(cesta(QStringLiteral("vyber.sqlite")));
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        QsciScintilla* e = okno->SynEdit[0];
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("SELECT 1 AS a"));
        // Ctrl+A selects all, and the typing that follows replaces it.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QStringLiteral("SELECT x AS b FROM t"));
        QTest::keyClick(e, Qt::Key_F9);
        QCOMPARE(d->texty(QStringLiteral("zprava")), QStringList());
        QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("b"));
        QCOMPARE(model()->rowCount(), 2);
        // A part selected with Shift and the arrows, typed over: the whole
        // text runs again, since nothing is selected any more.
        QTest::keyClick(e, Qt::Key_End);
        // Six Shift+Left select "FROM t", the last six characters of "SELECT x AS b FROM t".
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(e, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClicks(e, QStringLiteral("FROM t WHERE x = 2"));
        QTest::keyClick(e, Qt::Key_F9);
        // Typing replaced the selection, so no selection is left and the whole text runs, giving
        // one row (x = 2).
        QCOMPARE(e->text(), QStringLiteral("SELECT x AS b FROM t WHERE x = 2"));
        QCOMPARE(model()->rowCount(), 1);
        // A selection made with the keyboard runs alone.
        QTest::keyClick(e, Qt::Key_Home);
        // Twenty Shift+Right select "SELECT x AS b FROM t" (20 characters) without the WHERE, so
        // two rows come back.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(e, Qt::Key_F9);
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(d->texty(QStringLiteral("zprava")), QStringList());
        // No dialog of kind "schranka" was raised either.
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList());
    }

    // Memory running out during a fetch: a Czech message, the result closed,
    // the text's own transaction rolled back, and the window goes on.
    void nedostatekPametiPriNacitani()
    {
        const QString soubor = cesta(QStringLiteral("pamet.sqlite"));
        // Builds 200,000 rows of four columns, enough for the fetch to need several blocks of at
        // least 1 MiB.
        vytvor(soubor, QStringLiteral(
                           "CREATE TABLE t (x); CREATE TABLE velka (a, b, c, d);"
                           "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 200000)"
                           " INSERT INTO velka SELECT i, i, i, i FROM r;"));
        otevri(soubor);
        // A small result first, so the test also sees the grid change from a filled result to an
        // empty one.
        spust(QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 2"));
        // The model tester looks at every row stored so far at each
        // announcement of new rows: over 200,000 rows that takes from half a
        // second to a minute, as the machine's load decides how often the
        // fetch announces. It watches the small results before and after.
        delete okno->findChild<QAbstractItemModelTester*>();
        // The third large allocation from here on will fail, somewhere inside the fetch of velka.
        selhatPo = 3;
        // BEGIN sits in the same text as the failing SELECT, so the rollback of this text's own
        // transaction can be checked.
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1); SELECT * FROM velka;"));
        // The tester is restored only after the failed fetch, so it watches the following small
        // result.
        new QAbstractItemModelTester(okno->DBGrid1->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     okno.get());
        // exchange returns what was left and resets to 0 in one step. 0 proves the failure really
        // happened, and the reset keeps later allocations from failing.
        const int zbyva = selhatPo.exchange(0);
        QCOMPARE(zbyva, 0);
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Chyba: Nedostatek paměti pro výsledek dotazu.")});
        QCOMPARE(d->zaznamy.constLast().titulek, QStringLiteral("Chyba"));
        QVERIFY(!okno->vysledek().otevrena());
        QCOMPARE(model()->rowCount(), 0);
        // The text's BEGIN is rolled back: no transaction is left and the row inserted into t
        // never reached the file.
        QVERIFY(!okno->spojeni().transakceAktivni());
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(0));
        QVERIFY(!okno->Akce_Export->isEnabled());
        // The grid and the counter follow the next run.
        spust(QStringLiteral("SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3"));
        QCOMPARE(model()->rowCount(), 3);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("3 z 3"));
        QVERIFY(okno->Akce_Export->isEnabled());
    }

    void znakNulVTextu()
    {
        const QString soubor = cesta(QStringLiteral("nul.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x)"));
        otevri(soubor);
        QsciScintilla* e = okno->SynEdit[0];
        // Pasted bytes may hold a NUL; the editor keeps it.
        const QByteArray bajty("INSERT INTO t VALUES (1);\0INSERT INTO t VALUES (2)", 51);
        // SCI_ADDTEXT inserts raw bytes at the caret, so the NUL gets into the editor's text.
        e->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(bajty.size()), bajty.constData());
        okno->Akce_SpustitSQL->trigger();
        QCOMPARE(d->texty(QStringLiteral("zprava")), QStringList{QStringLiteral("Text dotazu obsahuje znak NUL.")});
        // The whole text is rejected: neither INSERT runs.
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(0));
    }

    // One table that cannot be read does not keep the database closed; the
    // drop-down holds the real names.
    void podivneTabulkyNeblokujiDatabazi()
    {
        const QString soubor = cesta(QStringLiteral("podivne.sqlite"));
        // writable_schema lets the script add a virtual table whose module does not exist, so
        // reading it fails while the other tables stay readable.
        vytvor(soubor, QStringLiteral(
                           "CREATE TABLE \"t \" (a); CREATE TABLE \"x\ny\" (b);"
                           "PRAGMA writable_schema = ON;"
                           "INSERT INTO sqlite_schema VALUES ('table', 'v', 'v', 0, 'CREATE VIRTUAL TABLE v USING neni(x)');"));
        otevri(soubor);
        QCOMPARE(d->zaznamy.size(), 1); // the open dialog, no error
        QVERIFY(okno->spojeni().pripojeno());
        QStringList polozky;
        for (int i = 0; i < okno->CB_Tabulky->count(); ++i)
            polozky << okno->CB_Tabulky->itemText(i);
        // The names are kept as stored, trailing space and newline included, and sorted.
        QCOMPARE(polozky, (QStringList{"t ", "v", "x\ny"}));
        // The unreadable table shows its error in the tables listing instead of stopping the open.
        QVERIFY(okno->SynEdit_tab->text().contains(QStringLiteral("-- Chyba: SQLite3Connection1 : no such module: neni")));
        // The trailing blank is kept: the table is found.
        okno->CB_Tabulky->setCurrentIndex(0);
        spust(QStringLiteral("SELECT * FROM \"t \""));
        QVERIFY(okno->vysledek().otevrena());
    }

    // Long values show their first thousand characters and "…", never half a
    // character.
    void dlouheHodnotyVMrizce()
    {
        const QString soubor = cesta(QStringLiteral("dlouhe.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x TEXT)"));
        otevri(soubor);
        // A character outside the BMP, which takes two QChars (a surrogate pair).
        const QString smajlik = QStringLiteral("\U0001F600");
        // The values test where the 1000-character cut falls. 'č' and the euro sign are one QChar
        // each. "a" plus 1500 smileys is 3001 QChars. 1000 'y' fits exactly, and 1001 'z' is one
        // over.
        const QStringList hodnoty{QString(10'000'000, u'x'), QString(3000, u'č'), QString(2000, QChar(0x20AC)),
                                  QStringLiteral("a") + smajlik.repeated(1500), QString(1000, u'y'),
                                  QString(1001, u'z')};
        Prikaz vloz = okno->spojeni().priprav(QStringLiteral("INSERT INTO t VALUES (?1)"));
        for (const QString& h : hodnoty) {
            vloz.navazText(1, h);
            vloz.krok();
            // Resets the statement through the raw API so it can be bound and stepped again for
            // the next value.
            sqlite::api().sqlite3_reset(vloz.get());
        }
        // Replaced with an empty Prikaz before the window runs its own query.
        vloz = Prikaz();
        spust(QStringLiteral("SELECT x FROM t ORDER BY rowid"));
        // For the smileys, cutting at 1000 QChars would split the 500th pair, so the cell keeps
        // "a" and 499 smileys (999 QChars) and adds "…". 1000 'y' needs no ellipsis.
        const QStringList ocekavane{QString(1000, u'x') + u'…', QString(1000, u'č') + u'…',
                                    QString(1000, QChar(0x20AC)) + u'…',
                                    QStringLiteral("a") + smajlik.repeated(499) + u'…', QString(1000, u'y'),
                                    QString(1000, u'z') + u'…'};
        for (int r = 0; r < ocekavane.size(); ++r) {
            QCOMPARE(model()->index(r, 0).data().toString(), ocekavane.at(r));
            // The tooltip holds the same shortened text as the cell.
            QCOMPARE(model()->index(r, 0).data(Qt::ToolTipRole).toString(), ocekavane.at(r));
        }
    }

    // "1000000 z 1000000" is shown whole; the buttons beside it move along
    // and come back for a short count.
    void pocitadloUkazeCelyText()
    {
        vytvor(cesta(QStringLiteral("milion.sqlite")), QString());
        otevri(cesta(QStringLiteral("milion.sqlite")));
        QToolButton* vedle = okno->findChild<QToolButton*>(QStringLiteral("Tl_SirkaPoliMin"));
        QToolButton* posledni = okno->findChild<QToolButton*>(QStringLiteral("Tl_VypisMemo"));
        // 97 px for the label, 264 for the next button and 744 for the last are the layout with a
        // short count.
        QCOMPARE(okno->La_Pocitadlo->width(), 97);
        QCOMPARE(vedle->x(), 264);
        // The model tester would look at each of a million rows.
        delete okno->findChild<QAbstractItemModelTester*>();
        spust(QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 1000000)"
                             " SELECT i FROM r"));
        QLabel* p = okno->La_Pocitadlo;
        QCOMPARE(p->text(), QStringLiteral("1000000 z 1000000"));
        // The label's content area must be at least as wide as the text drawn in its own font.
        QVERIFY(p->contentsRect().width() >= p->fontMetrics().horizontalAdvance(p->text()));
        QVERIFY(vedle->x() >= p->geometry().right());
        // The last button keeps its 480 px distance from the next one, so the buttons after the
        // label move together.
        QCOMPARE(posledni->x() - vedle->x(), 744 - 264);
        spust(QStringLiteral("SELECT 1"));
        QCOMPARE(p->text(), QStringLiteral("1 z 1"));
        // A short count brings the label back to 97 px and the buttons back to their first places.
        QCOMPARE(p->width(), 97);
        QCOMPARE(vedle->x(), 264);
        QCOMPARE(posledni->x(), 744);
    }

    void vypisTabulekOkno()
    {
        vytvor(cesta(QStringLiteral("vt.sqlite")), QStringLiteral("CREATE TABLE b (x)"));
        otevri(cesta(QStringLiteral("vt.sqlite")));
        spust(QStringLiteral("CREATE TABLE a (y)"));
        okno->Akce_VypisTabulek->trigger();
        const auto& z = d->zaznamy.constLast();
        QCOMPARE(z.druh, QStringLiteral("okno"));
        QCOMPARE(z.titulek, QStringLiteral("Výpis tabulek"));
        // Table "a" was made by SQL run in the window after the open, yet it is listed, sorted
        // before "b". Each line ends with CRLF.
        QCOMPARE(z.text, QStringLiteral("a\r\nb\r\n"));
        QCOMPARE(z.okno.posuvniky, int(posuvniky::Zadny));
        QCOMPARE(z.okno.sirka, 450);
    }

    // A commit that fails (another program reads the file: "database is
    // locked") throws nothing away. "Zavřít" and opening another file say
    // why and leave the database open with its transaction and the window as
    // it was; once the reader has gone, "Zavřít" commits.
    void neuspesnePotvrzeniNicNezahodi_data()
    {
        // jiny is opened and closed first, so in the false case the window switches to a file it
        // has already opened once.
        QTest::addColumn<bool>("zavrit"); // "Zavřít"; else another file of the history
        QTest::newRow("Zavřít") << true;
        QTest::newRow("another file") << false;
    }
    void neuspesnePotvrzeniNicNezahodi()
    {
        QFETCH(bool, zavrit);
        // Each data row gets its own pair of files, because m_data is shared by the whole run.
        const QString soubor = cesta(zavrit ? QStringLiteral("potvrzeni_z.sqlite") : QStringLiteral("potvrzeni_j.sqlite"));
        const QString jiny = cesta(zavrit ? QStringLiteral("jiny_z.sqlite") : QStringLiteral("jiny_j.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x)"));
        vytvor(jiny, QStringLiteral("CREATE TABLE j (y)"));
        otevri(jiny);
        okno->Akce_Zavrit->trigger();
        otevri(soubor);
        // The explicit BEGIN leaves a transaction open, and closing or switching files must commit
        // it.
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1);"));
        QVERIFY(okno->spojeni().transakceAktivni());
        okno->SynEdit[1]->setText(QStringLiteral("rozepsaný dotaz"));
        const QString logPredtim = log();
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        // Clears the records so that constFirst below is the commit error.
        d->vymaz();
        {
            // A reader's open transaction holds a shared lock on the file.
            Spojeni ctenar;
            ctenar.otevri(soubor);
            ctenar.proved(QStringLiteral("BEGIN"));
            Prikaz cteni = ctenar.priprav(QStringLiteral("SELECT count(*) FROM t"));
            // Stepping once leaves the reader's read active, so the window's commit finds the file
            // locked.
            QVERIFY(cteni.krok());
            if (zavrit)
                QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Zavrit")), Qt::LeftButton);
            else
                okno->Otevrit_Soubor(jiny);
            QCOMPARE(d->texty(QStringLiteral("schranka")),
                     QStringList{QStringLiteral("Změny v databázi se nepodařilo potvrdit.\r\n"
                                                "SQLite3Connection1 : database is locked\r\n\r\n"
                                                "Databáze zůstává otevřená i s nepotvrzenými změnami.")});
            // The error is shown with the warning icon flag.
            QCOMPARE(d->zaznamy.constFirst().priznaky, priznak::IkonaVarovani);
            QVERIFY(okno->spojeni().pripojeno());
            QCOMPARE(okno->spojeni().soubor(), soubor);
            QVERIFY(okno->spojeni().transakceAktivni());
            QCOMPARE(okno->La_Soubor->text(), soubor);
            QCOMPARE(okno->SynEdit[1]->text(), QStringLiteral("rozepsaný dotaz"));
            // The log is untouched, along with the connection, transaction, label, editors and
            // state checked above.
            QCOMPARE(log(), logPredtim);
            QCOMPARE(stav(), QStringLiteral("0001100000"));
            // The statement is released before COMMIT so the reader's transaction can end. Once
            // the block exits, the reader is gone.
            cteni = Prikaz();
            ctenar.proved(QStringLiteral("COMMIT"));
        }
        d->vymaz();
        okno->Akce_Zavrit->trigger();
        QCOMPARE(d->zaznamy.size(), 0);
        QVERIFY(!okno->spojeni().pripojeno());
        // The unlocked Zavrit commits with no dialog, and a fresh connection sees the inserted
        // row.
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(1));
    }

    // Closing the window when the commit fails asks first (kind 2): "No"
    // keeps the window and the transaction, "Yes" ends and rolls back. The
    // close comes as the window system sends it.
    void zavreniOknaPriNeuspesnemPotvrzeni()
    {
        const QString soubor = cesta(QStringLiteral("konec.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x)"));
        otevri(soubor);
        // Leaves an open transaction that the close of the window has to commit.
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1);"));
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        d->vymaz();
        Spojeni ctenar;
        ctenar.otevri(soubor);
        ctenar.proved(QStringLiteral("BEGIN"));
        Prikaz cteni = ctenar.priprav(QStringLiteral("SELECT count(*) FROM t"));
        QVERIFY(cteni.krok());
        const QString otazka = QStringLiteral("Změny v databázi se nepodařilo potvrdit.\r\n"
                                              "SQLite3Connection1 : database is locked\r\n\r\n"
                                              "Chcete program přesto ukončit? Nepotvrzené změny budou ztraceny.");
        // Answers for the two close attempts: No to the first, Yes to the second.
        d->odpovedi << tlacitko::Ne << tlacitko::Ano;
        posliZavreniOdSystemu(okno.get());
        // Delivers the close event and the scripted question before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{otazka});
        QCOMPARE(d->zaznamy.constFirst().titulek, QStringLiteral("Ukončení programu"));
        // The question's flags are compared as the value 308.
        QCOMPARE(d->zaznamy.constFirst().priznaky, 308);
        QVERIFY(okno->isVisible());
        QVERIFY(okno->spojeni().transakceAktivni());
        posliZavreniOdSystemu(okno.get());
        QCoreApplication::processEvents();
        QCOMPARE(d->texty(QStringLiteral("schranka")), (QStringList{otazka, otazka}));
        // After Yes the window hides and disconnects without committing.
        QVERIFY(!okno->isVisible());
        QVERIFY(!okno->spojeni().pripojeno());
        cteni = Prikaz();
        ctenar.proved(QStringLiteral("COMMIT"));
        // Count 0 after the reader commits: the window's insert was rolled back, not kept.
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(0));
    }

    // A failing statement that makes SQLite roll back a transaction of an
    // earlier run: the error says that its changes are lost.
    void chybaVraciPredchoziTransakci()
    {
        const QString soubor = cesta(QStringLiteral("konflikt.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE u (x UNIQUE)"));
        otevri(soubor);
        spust(QStringLiteral("BEGIN; INSERT INTO u VALUES (1), (2);"));
        d->vymaz();
        // OR ROLLBACK makes the UNIQUE conflict on 2 roll back the transaction opened by the
        // previous run, losing both inserted rows.
        spust(QStringLiteral("INSERT OR ROLLBACK INTO u VALUES (2)"));
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Chyba: SQLite3Connection1 : UNIQUE constraint failed: u.x\r\n"
                                            "Otevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny.")});
        QCOMPARE(d->zaznamy.constFirst().titulek, QStringLiteral("Chyba"));
        // The error text and the log both say that the open transaction was rolled back.
        QVERIFY(!okno->spojeni().transakceAktivni());
        QVERIFY(log().endsWith(QStringLiteral(" Otevřená transakce byla vrácena zpět, její nepotvrzené změny jsou "
                                              "ztraceny.\r\n")));
    }

    void zavreniOknaPotvrdiTransakci()
    {
        const QString soubor = cesta(QStringLiteral("tr.sqlite"));
        vytvor(soubor, QStringLiteral("CREATE TABLE t (x)"));
        otevri(soubor);
        spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1);"));
        QVERIFY(okno->spojeni().transakceAktivni());
        okno->show();
        // With no other reader the commit on close succeeds, so no dialog appears; cleanup would
        // fail the test on an unexpected one.
        okno->close();
        QVERIFY(!okno->spojeni().pripojeno());
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT count(*) FROM t")), qint64(1));
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs the slots. The moc
// include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestDatabaze)
#include "test_databaze.moc"
