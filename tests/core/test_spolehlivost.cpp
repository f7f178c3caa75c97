// Reliability under faults: I/O errors injected into SQLite (a VFS that fails
// the Nth write, sync or lock), child processes killed in the middle of a
// write, exports onto a full disk, into a read-only folder and over files
// that vanish, hostile XML; and the faults that fuzzing found, each pinned by
// a test named after it.
//
// The test executable is also its own child process: started with "--dite"
// it does one piece of work (an export, an import, a script run) and is
// killed or limited by the test.
#include "app/program.h"
#include "data/hodnota.h"
#include "data/typ_pole.h"
#include "export/export.h"
#include "export/export_xml.h"
#include "export/zaloha_sql.h"
#include "history/historie.h"
#include "import/cteni_xml.h"
#include "import/prevod.h"
#include "import/zapis_importu.h"
#include "sql/skript_ze_souboru.h"
#include "sql/spoustec.h"
#include "vfs_chyby.h"
#include "zakaz_zapisu.h"
#include "soubory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

#include <bit>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The first column of every row of a query, joined with "\n"; the error's
// text when it fails.
QString dotaz(Spojeni& db, const QString& sql)
{
    try {
        SadaVysledku s;
        spustSQL(db, sql, s);
        QStringList radky;
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r)
            radky.append(s.surovyText(r, 0));
        return radky.join(QLatin1Char('\n'));
    } catch (const Chyba& e) {
        return QStringLiteral("error: ") + e.zprava();
    }
}

QString dotaz(const QString& soubor, const QString& sql)
{
    Spojeni db;
    db.otevri(soubor);
    return dotaz(db, sql);
}

QString integrita(const QString& soubor)
{
    return dotaz(soubor, QStringLiteral("PRAGMA integrity_check"));
}

// The files in a folder, hidden ones too.
QStringList soubory(const QString& slozka)
{
    return QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A script of statements each of which SQLite runs all or nothing: a
// transaction of the text's own counts as one. popisStavu() tells the states
// apart.
const char* const kKusySkriptu[] = {
    "CREATE TABLE t (x INTEGER, y TEXT);",
    "INSERT INTO t VALUES (1, 'jedna');",
    "BEGIN; INSERT INTO t VALUES (2, 'dva'); INSERT INTO t VALUES (3, 'tri'); COMMIT;",
    "INSERT INTO t WITH RECURSIVE r(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM r WHERE i < 199) "
    "SELECT i, printf('%.60c', char(65 + i % 26)) FROM r;",
    "CREATE INDEX t_y ON t (y);",
    "UPDATE t SET y = lower(y) WHERE x % 3 = 0;",
    "DELETE FROM t WHERE x BETWEEN 150 AND 169;",
};

QString skript()
{
    QString s;
    for (const char* kus : kKusySkriptu)
        s += QString::fromUtf8(kus) + QLatin1Char('\n');
    return s;
}

QString popisStavu(Spojeni& db)
{
    if (dotaz(db, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 't'")) != QLatin1String("1"))
        return QStringLiteral("(no table)");
    return dotaz(db, QStringLiteral("SELECT count(*) || ':' || total(x) || ':' || "
                                    "ifnull(group_concat(substr(y, 1, 2), ''), '') || ':' || "
                                    "(SELECT count(*) FROM sqlite_schema) FROM (SELECT * FROM t ORDER BY x)"));
}

// The states after each whole piece of the script, the empty database first.
QStringList stavySkriptu()
{
    Spojeni db;
    db.otevri(QStringLiteral(":memory:"));
    QStringList stavy{popisStavu(db)};
    for (const char* kus : kKusySkriptu) {
        db.proved(QString::fromUtf8(kus));
        stavy.append(popisStavu(db));
    }
    return stavy;
}

// The import's target: three rows there already, 300 records to append.
constexpr int kPredtim = 3;
constexpr int kImportovanych = 300;

void pripravCil(Spojeni& db)
{
    db.proved(QStringLiteral("CREATE TABLE cil (id INTEGER PRIMARY KEY, jmeno TEXT NOT NULL, pocet INTEGER);"
                             "INSERT INTO cil (jmeno) VALUES ('a'), ('b'), ('c');"));
}

void naplnImport(Spojeni& db, TabulkaImportu& t)
{
    t.priprav(Struktura_Tabulky(db, QStringLiteral("cil")));
    for (int i = 0; i < kImportovanych; ++i) {
        t.zacniZaznam();
        t.nastavText(1, QStringLiteral("záznam %1 ").arg(i).repeated(4).toUtf8());
        HodnotaImportu h;
        h.typ = SQLITE_INTEGER;
        h.cislo = i;
        t.nastav(2, h);
        t.dokonciZaznam();
    }
}

// The rows of the result of an export's source query.
constexpr int kRadkuZdroje = 10000;

void pripravZdroj(const QString& soubor)
{
    Spojeni db;
    db.otevri(soubor);
    db.proved(QStringLiteral(
        "CREATE TABLE t (id INTEGER PRIMARY KEY, jmeno TEXT, cena REAL, datum DATE);"
        "INSERT INTO t (jmeno, cena, datum) WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
        "WHERE i < %1) SELECT 'Položka ' || i || ' <&>\"', i / 7.0, date('2024-01-01', '+' || (i % 365) || ' days') "
        "FROM r;")
                  .arg(kRadkuZdroje));
}

TypExportu typPodleJmena(const QString& jmeno)
{
    if (jmeno == QLatin1String("sql"))
        return TypExportu::SQL;
    if (jmeno == QLatin1String("csv"))
        return TypExportu::CSV;
    if (jmeno == QLatin1String("json"))
        return TypExportu::JSON;
    return TypExportu::XML;
}

// ------------------------------------------------------------ the child

void hlas(const char* co)
{
    std::fputs(co, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child's work; "pripraveno" on its output when the write begins.
int dite(const QStringList& a)
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    try {
        const QString druh = a.value(0);
        if (druh == QLatin1String("export") || druh == QLatin1String("plnydisk")) {
            // export <format> <database> <target> [file size limit]
            if (druh == QLatin1String("plnydisk")) {
                // A full disk: writing beyond the limit fails with EFBIG
                // instead of ending the process with SIGXFSZ.
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit mez{rlim_t(a.value(4).toLongLong()), RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &mez);
            }
            Spojeni db;
            db.otevri(a.value(2));
            SadaVysledku sada;
            spustSQL(db, QStringLiteral("SELECT * FROM t ORDER BY id"), sada);
            hlas("pripraveno");
            exportuj(typPodleJmena(a.value(1)), sada, a.value(3));
        } else if (druh == QLatin1String("import")) {
            // import <database>
            Spojeni db;
            db.otevri(a.value(1));
            TabulkaImportu t;
            naplnImport(db, t);
            hlas("pripraveno");
            importujZaznamy(db, QStringLiteral("cil"), t);
        } else if (druh == QLatin1String("zaloha")) {
            // zaloha <database> <target>
            Spojeni db;
            db.otevri(a.value(1));
            hlas("pripraveno");
            Zaloha_SQL(db, a.value(2));
        } else if (druh == QLatin1String("skriptsoubor")) {
            // skriptsoubor <database> <script file>
            Spojeni db;
            db.otevri(a.value(1));
            StavSkriptu stav;
            hlas("pripraveno");
            spustSkriptZeSouboru(db, a.value(2), stav);
        } else if (druh == QLatin1String("skript")) {
            // skript <database>
            Spojeni db;
            db.otevri(a.value(1));
            SadaVysledku sada;
            hlas("pripraveno");
            spustSQL(db, skript(), sada);
        } else {
            return 2;
        }
    } catch (const Chyba& e) {
        std::fputs(e.zprava().toUtf8().constData(), stdout);
        std::fflush(stdout);
        return 3;
    }
    hlas("hotovo");
    return 0;
}

struct BehDitete {
    bool pripraveno = false;
    bool dokonceno = false; // ended by itself with code 0
    int kod = -1;
    QString vystup;
    qint64 usPrace = 0; // from "pripraveno" to "hotovo" (or the kill), in microseconds
};

// Starts the child; kills it with SIGKILL zabitPoUs microseconds after it
// says it is ready (never when negative) and waits for its end.
BehDitete spustDite(const QStringList& argumenty, qint64 zabitPoUs = -1)
{
    BehDitete beh;
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--dite")} + argumenty);
    if (!p.waitForStarted(30000))
        return beh;
    QByteArray vystup;
    QElapsedTimer hodiny;
    hodiny.start();
    while (!vystup.contains("pripraveno\n") && p.state() == QProcess::Running && hodiny.elapsed() < 60000) {
        p.waitForReadyRead(100);
        vystup += p.readAllStandardOutput();
    }
    beh.pripraveno = vystup.contains("pripraveno\n");
    QElapsedTimer prace;
    prace.start();
    if (beh.pripraveno && zabitPoUs >= 0) {
        QThread::usleep(zabitPoUs);
        p.kill();
    } else {
        // The work ends where the child says so, before its exit.
        while (!vystup.contains("hotovo\n") && p.state() == QProcess::Running && prace.elapsed() < 120000) {
            p.waitForReadyRead(10);
            vystup += p.readAllStandardOutput();
        }
    }
    beh.usPrace = prace.nsecsElapsed() / 1000;
    p.waitForFinished(120000);
    vystup += p.readAllStandardOutput();
    beh.vystup = QString::fromUtf8(vystup);
    beh.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    beh.dokonceno = beh.kod == 0;
    return beh;
}

} // namespace

// A scratch folder in memory where there is one: SQLite's syncs cost
// nothing there, and the faults injected into them count all the same.
QString vzorSlozky()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/test_spolehlivost_XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/test_spolehlivost_XXXXXX");
}

class TestSpolehlivost : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar{vzorSlozky()};
    int m_chyb = 0; // injected faults, for the closing summary
    int m_zabiti = 0; // kill points

    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        VfsChyby::registruj();
        pripravZdroj(cesta(QStringLiteral("zdroj.sqlite")));
    }

    void cleanupTestCase()
    {
        VfsChyby::vypni();
        QLocale::setDefault(QLocale::c());
        qInfo("faults injected: %d, kill points: %d", m_chyb, m_zabiti);
    }

    void cleanup() { VfsChyby::vypni(); }

    // ------------------------------------------------ injected I/O faults

    void chybyIoBehuSkriptu_data()
    {
        QTest::addColumn<QString>("zurnal");
        QTest::addColumn<int>("druhy");
        QTest::addColumn<bool>("trvale");
        for (const char* zurnal : {"DELETE", "WAL"}) {
            QTest::addRow("%s, a write", zurnal) << zurnal << int(VfsChyby::Zapis) << false;
            QTest::addRow("%s, a sync", zurnal) << zurnal << int(VfsChyby::Synchronizace) << false;
            QTest::addRow("%s, a lock", zurnal) << zurnal << int(VfsChyby::Zamek) << false;
        }
        QTest::newRow("DELETE, every write from one on") << "DELETE" << int(VfsChyby::Zapis) << true;
    }
    // For every N: a multi-statement script whose Nth write, sync or lock
    // fails reports the error, and the database is sound and holds the state
    // after some whole piece of the script (a piece being a statement or the
    // text's own transaction); a run without an error holds the whole script.
    void chybyIoBehuSkriptu()
    {
        QFETCH(QString, zurnal);
        QFETCH(int, druhy);
        QFETCH(bool, trvale);
        const QStringList stavy = stavySkriptu();
        const QString soubor = cesta(QStringLiteral("skript.sqlite"));
        int pohlcenych = 0;
        for (int n = 1;; ++n) {
            for (const char* pripona : {"", "-journal", "-wal", "-shm"})
                QFile::remove(soubor + QLatin1String(pripona));
            Spojeni db;
            db.otevri(soubor);
            db.proved(QStringLiteral("PRAGMA journal_mode = %1").arg(zurnal));
            SadaVysledku sada;
            QString chyba;
            VfsChyby::nastav(druhy, n, trvale);
            try {
                spustSQL(db, skript(), sada);
            } catch (const Chyba& e) {
                chyba = e.zprava();
            }
            const bool selhalo = VfsChyby::selhalo();
            VfsChyby::vypni();
            if (!chyba.isEmpty())
                QVERIFY2(!db.transakceAktivni(), qPrintable(QStringLiteral("N = %1: a transaction stays open").arg(n)));
            db.zavri();
            if (selhalo)
                ++m_chyb;
            QCOMPARE(integrita(soubor), QStringLiteral("ok"));
            Spojeni znovu;
            znovu.otevri(soubor);
            const QString stav = popisStavu(znovu);
            if (chyba.isEmpty()) {
                QVERIFY2(stav == stavy.last(),
                         qPrintable(QStringLiteral("N = %1: no error reported, but the database holds %2")
                                        .arg(n).arg(stav)));
                if (!selhalo) {
                    qInfo("%d faults tried, %d of them absorbed by SQLite without an error", n - 1, pohlcenych);
                    break; // N beyond the calls of the whole run
                }
                ++pohlcenych;
            } else {
                QVERIFY2(selhalo, qPrintable(chyba));
                QVERIFY2(chyba.startsWith(QLatin1String("SQLite3Connection1 : ")), qPrintable(chyba));
                QVERIFY2(stavy.contains(stav),
                         qPrintable(QStringLiteral("N = %1: %2 is no state between the pieces\n%3")
                                        .arg(n).arg(stav, chyba)));
            }
            QVERIFY(n < 100000);
        }
    }

    void chybyIoImportu_data()
    {
        QTest::addColumn<int>("druhy");
        QTest::addColumn<bool>("trvale");
        QTest::addColumn<bool>("malaCache");
        QTest::addColumn<bool>("transakceUzivatele");
        QTest::newRow("a write") << int(VfsChyby::Zapis) << false << false << false;
        QTest::newRow("a sync") << int(VfsChyby::Synchronizace) << false << false << false;
        QTest::newRow("a lock") << int(VfsChyby::Zamek) << false << false << false;
        QTest::newRow("every write from one on") << int(VfsChyby::Zapis) << true << false << false;
        QTest::newRow("a write, pages spilled before the commit") << int(VfsChyby::Zapis) << false << true << false;
        QTest::newRow("a sync, pages spilled before the commit") << int(VfsChyby::Synchronizace) << false << true << false;
        QTest::newRow("a write inside the user's transaction") << int(VfsChyby::Zapis) << false << true << true;
    }
    // For every N: an import whose Nth write, sync or lock fails reports the
    // error and writes all of its records or none (never some); one that
    // claims success wrote them all; the database stays sound.
    void chybyIoImportu()
    {
        QFETCH(int, druhy);
        QFETCH(bool, trvale);
        QFETCH(bool, malaCache);
        QFETCH(bool, transakceUzivatele);
        const QString soubor = cesta(QStringLiteral("import.sqlite"));
        const QString importovanych = QStringLiteral("SELECT count(*) FROM cil WHERE pocet IS NOT NULL");
        int pohlcenych = 0;
        for (int n = 1;; ++n) {
            for (const char* pripona : {"", "-journal"})
                QFile::remove(soubor + QLatin1String(pripona));
            Spojeni db;
            db.otevri(soubor);
            pripravCil(db);
            TabulkaImportu t;
            naplnImport(db, t);
            if (malaCache)
                db.proved(QStringLiteral("PRAGMA cache_size = 3"));
            if (transakceUzivatele)
                db.proved(QStringLiteral("BEGIN; INSERT INTO cil (jmeno) VALUES ('uživatel');"));
            QString chyba;
            bool hotovo = false;
            VfsChyby::nastav(druhy, n, trvale);
            try {
                hotovo = importujZaznamy(db, QStringLiteral("cil"), t);
            } catch (const Chyba& e) {
                chyba = e.zprava();
            }
            const bool selhalo = VfsChyby::selhalo();
            VfsChyby::vypni();
            if (selhalo)
                ++m_chyb;
            QVERIFY(hotovo != !chyba.isEmpty());
            if (!transakceUzivatele && !chyba.isEmpty())
                QVERIFY2(!db.transakceAktivni(), "the import's transaction stays open");
            const QString v = dotaz(db, importovanych);
            if (chyba.isEmpty())
                QVERIFY2(v == QString::number(kImportovanych),
                         qPrintable(QStringLiteral("N = %1: success claimed with %2 records written").arg(n).arg(v)));
            else
                QVERIFY2(v == QLatin1String("0") || v.startsWith(QLatin1String("error")),
                         qPrintable(QStringLiteral("N = %1: %2 records written after\n%3").arg(n).arg(v, chyba)));
            if (db.transakceAktivni())
                db.potvrd();
            db.zavri();
            QCOMPARE(integrita(soubor), QStringLiteral("ok"));
            const QString zapsano = dotaz(soubor, importovanych);
            const QString radku = dotaz(soubor, QStringLiteral("SELECT count(*) FROM cil WHERE pocet IS NULL "
                                                               "AND jmeno IN ('a', 'b', 'c')"));
            QCOMPARE(radku, QString::number(kPredtim));
            if (chyba.isEmpty()) {
                QCOMPARE(zapsano, QString::number(kImportovanych));
                if (!selhalo) {
                    qInfo("%d faults tried, %d of them absorbed by SQLite without an error", n - 1, pohlcenych);
                    break;
                }
                ++pohlcenych;
            } else {
                QVERIFY2(selhalo, qPrintable(chyba));
                QVERIFY2(zapsano == QLatin1String("0") || zapsano == QString::number(kImportovanych),
                         qPrintable(QStringLiteral("N = %1: %2 of the records written\n%3").arg(n).arg(zapsano, chyba)));
            }
            QVERIFY(n < 100000);
        }
    }

    // ---------------------------------------------------- killed mid-write

    void zabitiUprostredZapisu_data()
    {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<int>("semen");
        QTest::newRow("XML export") << "xml" << 10;
        QTest::newRow("SQL export") << "sql" << 10;
        QTest::newRow("CSV export") << "csv" << 8;
        QTest::newRow("import") << "import" << 18;
        QTest::newRow("script run") << "skript" << 18;
        QTest::newRow("database backup") << "zaloha" << 10;
        QTest::newRow("script file run") << "skriptsoubor" << 18;
    }
    // A child doing the work is killed with SIGKILL at random moments (the
    // seeds make them repeatable): afterwards the database is sound and holds
    // all or nothing of the import, a state between the script's pieces, and
    // all or nothing of a script file (a backup run into an empty database);
    // an existing export or backup target holds its old bytes or the whole
    // new file, and nothing else is left in its folder.
    void zabitiUprostredZapisu()
    {
        QFETCH(QString, druh);
        QFETCH(int, semen);
        const bool export_ = druh != QLatin1String("import") && druh != QLatin1String("skript")
                             && druh != QLatin1String("skriptsoubor");
        const QString slozka = cesta(QStringLiteral("zabiti_") + druh);
        QVERIFY(QDir().mkpath(slozka));
        const QString zdroj = cesta(QStringLiteral("zdroj.sqlite"));
        const QString cil = slozka + QStringLiteral("/cil.") + druh;
        const QString databaze = slozka + QStringLiteral("/db.sqlite");
        const QByteArray stary("starý obsah souboru\r\n");
        const QStringList stavy = stavySkriptu();
        const auto priprav = [&] {
            if (export_) {
                QVERIFY(zapis(cil, stary));
                return;
            }
            for (const char* pripona : {"", "-journal"})
                QFile::remove(databaze + QLatin1String(pripona));
            if (druh == QLatin1String("import")) {
                Spojeni db;
                db.otevri(databaze);
                pripravCil(db);
            }
        };
        // The script file: the backup of the export's source.
        const QString zaloha = cesta(QStringLiteral("zdroj.sql"));
        if (druh == QLatin1String("skriptsoubor")) {
            Spojeni db;
            db.otevri(zdroj);
            QVERIFY(Zaloha_SQL(db, zaloha));
        }
        const QStringList argumenty = druh == QLatin1String("zaloha") ? QStringList{druh, zdroj, cil}
                                      : export_ ? QStringList{QStringLiteral("export"), druh, zdroj, cil}
                                      : druh == QLatin1String("skriptsoubor") ? QStringList{druh, databaze, zaloha}
                                                                              : QStringList{druh, databaze};
        const QString celaZaloha = QStringLiteral("%1:%2").arg(dotaz(zdroj, QStringLiteral("SELECT count(*) FROM sqlite_schema")),
                                                                dotaz(zdroj, QStringLiteral("SELECT count(*) FROM t")));

        // One whole run: how long the work takes and, for an export, the new file.
        priprav();
        const BehDitete cely = spustDite(argumenty);
        QVERIFY2(cely.dokonceno, qPrintable(cely.vystup));
        const QByteArray novy = export_ ? precti(cil) : QByteArray();
        const qint64 trvaniUs = qMax<qint64>(cely.usPrace, 1000);

        QRandomGenerator nahoda(20240305);
        int dokoncenych = 0;
        for (int i = 0; i < semen; ++i) {
            priprav();
            // Now and then a little after the end, so that the whole range is met.
            const qint64 po = qint64(nahoda.bounded(double(trvaniUs) * 1.05));
            const BehDitete beh = spustDite(argumenty, po);
            QVERIFY2(beh.pripraveno, qPrintable(beh.vystup));
            ++m_zabiti;
            if (beh.dokonceno)
                ++dokoncenych;
            const QString kde = QStringLiteral("seed %1, killed after %2 us").arg(i).arg(po);
            if (export_) {
                const QByteArray obsah = precti(cil);
                QVERIFY2(obsah == stary || obsah == novy,
                         qPrintable(kde + QStringLiteral(": the target holds %1 bytes").arg(obsah.size())));
                QVERIFY2(!beh.dokonceno || obsah == novy, qPrintable(kde));
                QCOMPARE(soubory(slozka), QStringList{QFileInfo(cil).fileName()});
            } else {
                QCOMPARE(integrita(databaze), QStringLiteral("ok"));
                if (druh == QLatin1String("import")) {
                    const QString zapsano = dotaz(databaze, QStringLiteral("SELECT count(*) FROM cil WHERE pocet IS NOT NULL"));
                    QVERIFY2(zapsano == QLatin1String("0") || zapsano == QString::number(kImportovanych),
                             qPrintable(kde + QStringLiteral(": %1 records").arg(zapsano)));
                    if (beh.dokonceno)
                        QCOMPARE(zapsano, QString::number(kImportovanych));
                } else if (druh == QLatin1String("skriptsoubor")) {
                    // Nothing of the file, or all of it.
                    const QString tabulek = dotaz(databaze, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
                    const QString stav = tabulek == QLatin1String("0")
                                             ? tabulek
                                             : tabulek + QLatin1Char(':') + dotaz(databaze, QStringLiteral("SELECT count(*) FROM t"));
                    QVERIFY2(stav == QLatin1String("0") || stav == celaZaloha, qPrintable(kde + QStringLiteral(": ") + stav));
                    if (beh.dokonceno)
                        QCOMPARE(stav, celaZaloha);
                } else {
                    Spojeni db;
                    db.otevri(databaze);
                    const QString stav = popisStavu(db);
                    QVERIFY2(stavy.contains(stav), qPrintable(kde + QStringLiteral(": ") + stav));
                    if (beh.dokonceno)
                        QCOMPARE(stav, stavy.last());
                }
            }
        }
        qInfo("%s: %d kills, %d of the children had finished", qPrintable(druh), semen, dokoncenych);
    }

    // ------------------------------------------------------ export faults

    void plnyDisk_data()
    {
        QTest::addColumn<QString>("format");
        for (const char* f : {"xml", "json", "sql", "csv", "html"})
            QTest::newRow(f) << f;
    }
    // An export onto a full disk (a child whose files may not grow beyond
    // 64 KiB): a Czech message, the old file byte for byte, no other file.
    void plnyDisk()
    {
        QFETCH(QString, format);
        const QString slozka = cesta(QStringLiteral("plny_") + format);
        QVERIFY(QDir().mkpath(slozka));
        const QString cil = slozka + QStringLiteral("/vysledek.") + format;
        const QByteArray stary("starý obsah\r\n");
        QVERIFY(zapis(cil, stary));
        const BehDitete beh = spustDite({QStringLiteral("plnydisk"), format, cesta(QStringLiteral("zdroj.sqlite")), cil,
                                         QString::number(64 * 1024)});
        QCOMPARE(beh.kod, 3);
        const QString zprava = beh.vystup.mid(beh.vystup.indexOf(QLatin1String("pripraveno\n")) + 11);
        QVERIFY2(zprava.startsWith(QStringLiteral("Do souboru \"%1\" nelze zapisovat.\n").arg(cil))
                     || zprava.startsWith(QStringLiteral("Soubor \"%1\" nelze uložit.\n").arg(cil)),
                 qPrintable(zprava));
        QCOMPARE(precti(cil), stary);
        QCOMPARE(soubory(slozka), QStringList{QStringLiteral("vysledek.") + format});
    }

    // An export into a folder that refuses new files (also to root): a
    // Czech message, the old file byte for byte, no other file.
    void slozkaJenProCteni()
    {
        const QString slozka = cesta(QStringLiteral("jen_pro_cteni"));
        QVERIFY(QDir().mkpath(slozka));
        const QString cil = slozka + QStringLiteral("/vysledek.xml");
        const QByteArray stary("starý obsah\r\n");
        QVERIFY(zapis(cil, stary));
        Spojeni db;
        db.otevri(cesta(QStringLiteral("zdroj.sqlite")));
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT * FROM t WHERE id <= 10"), sada);
        QString chyba;
        {
            ZakazZapisu zamek(slozka);
            if (!zamek.funguje())
                QSKIP(qPrintable(QStringLiteral("Cannot make a folder read-only for root here: ") + zamek.proc()));
            qInfo("read-only by: %s", qPrintable(zamek.jak()));
            try {
                Export_XML(sada, cil);
            } catch (const Chyba& e) {
                chyba = e.zprava();
            }
        }
        QVERIFY2(chyba.startsWith(QStringLiteral("Soubor \"%1\" nelze vytvořit.\n").arg(cil)), qPrintable(chyba));
        QCOMPARE(precti(cil), stary);
        QCOMPARE(soubory(slozka), QStringList{QStringLiteral("vysledek.xml")});
    }

    void cilZmiziBehem_data()
    {
        QTest::addColumn<bool>("celaSlozka");
        QTest::newRow("the file") << false;
        QTest::newRow("its folder") << true;
    }
    // The target vanishes in the middle of the walk: the new file is written
    // whole where it was; when its folder has gone too, a Czech message and
    // no file anywhere.
    void cilZmiziBehem()
    {
        QFETCH(bool, celaSlozka);
        const QString slozka = cesta(celaSlozka ? QStringLiteral("mizi_slozka") : QStringLiteral("mizi_soubor"));
        QVERIFY(QDir().mkpath(slozka));
        const QString cil = slozka + QStringLiteral("/vysledek.csv");
        QVERIFY(zapis(cil, "starý obsah\r\n"));
        Spojeni db;
        db.otevri(cesta(QStringLiteral("zdroj.sqlite")));
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT * FROM t"), sada);
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        bool smazano = false;
        prubeh.hlaseni = [&](const StavPrubehu& stav) {
            if (stav.radku >= 1000 && !smazano)
                smazano = celaSlozka ? QDir(slozka).removeRecursively() : QFile::remove(cil);
            return true;
        };
        QString chyba;
        try {
            Export_CSV(sada, true, '|', cil, prubeh);
        } catch (const Chyba& e) {
            chyba = e.zprava();
        }
        QVERIFY(smazano);
        if (celaSlozka) {
            QVERIFY2(chyba.startsWith(QStringLiteral("Soubor \"%1\" nelze uložit.\n").arg(cil)), qPrintable(chyba));
            QVERIFY(!QFileInfo::exists(slozka));
        } else {
            QVERIFY2(chyba.isEmpty(), qPrintable(chyba));
            const QByteArray obsah = precti(cil);
            QVERIFY(obsah.startsWith("id|jmeno|cena|datum\r\n1|"));
            QCOMPARE(obsah.count("\r\n"), kRadkuZdroje + 1);
            QCOMPARE(soubory(slozka), QStringList{QStringLiteral("vysledek.csv")});
        }
    }

    // ------------------------------------------------------- hostile XML

    // Nesting 100,000 deep right under the root: one record, read in bounded
    // time; a DTD anywhere is refused before any entity is declared.
    void hlubokeVnoreniOdKorene()
    {
        const QString soubor = cesta(QStringLiteral("hluboko.xml"));
        QVERIFY(zapis(soubor, "<d>" + QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</d>"));
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        pripravCil(db);
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("cil")));
        QString chyba;
        try {
            Nacist_XML(soubor, t, MistniFormaty());
        } catch (const Chyba& e) {
            chyba = e.zprava();
        }
        // The record has no value for the NOT NULL column.
        QCOMPARE(chyba, QStringLiteral("Záznam 1 nelze načíst: sloupec „jmeno“ musí mít hodnotu (NOT NULL)."));
        QCOMPARE(t.pocetZaznamu(), qint64(0));
    }

    // --------------------------------------------- faults found by fuzzing

    // A declared length or precision too long for an int read as 0: a
    // VARCHAR(2222222222222222100000) field had size 0, and a NUMERIC of such
    // a precision was an integer field.
    void delkaTypuNadRozsahInt()
    {
        QCOMPARE(velikostPole(TypPole::ftWideString, QStringLiteral("NVARCHAR(2222222222222222100000)")), 32767);
        QCOMPARE(velikostPole(TypPole::ftString, QStringLiteral("VARCHAR(4294967297)")), 32767);
        QCOMPARE(odvodTypPole(QStringLiteral("NUMERIC(99999999999999999999)"), false, SQLITE_NULL), TypPole::ftFMTBcd);
        QCOMPARE(odvodTypPole(QStringLiteral("DECIMAL(10, 99999999999)"), false, SQLITE_NULL), TypPole::ftFMTBcd);
    }

    void nejvetsiRealneZeSvehoTextu_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::newRow("Czech") << QLocale(QLocale::Czech, QLocale::CzechRepublic);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    // The value text of the largest REALs, rounded to 15 digits, lies above
    // the largest double: it read back as infinity.
    void nejvetsiRealneZeSvehoTextu()
    {
        QFETCH(QLocale, mistni);
        const MistniFormaty formaty(mistni);
        for (const double v : {DBL_MAX, -DBL_MAX, 1.7976931348623150e308}) {
            const QByteArray text = textRealneho(v, mistni).toUtf8();
            HodnotaImportu h;
            QVERIFY(prevedText(text, TypPole::ftFloat, formaty, h));
            QCOMPARE(h.typ, SQLITE_FLOAT);
            QCOMPARE(textRealneho(h.realne, mistni).toUtf8(), text);
            QVERIFY(std::isfinite(h.realne));
        }
        // Beyond what rounds to the largest double: infinity, as before.
        HodnotaImportu h;
        QVERIFY(prevedText(QByteArray("1") + QByteArray(309, '0'), TypPole::ftFloat, formaty, h));
        QVERIFY(std::isinf(h.realne) && h.realne > 0);
        QVERIFY(prevedText(QByteArray("-1E400"), TypPole::ftFloat, formaty, h));
        QVERIFY(std::isinf(h.realne) && h.realne < 0);
        QVERIFY(prevedText(QByteArray("1E-400"), TypPole::ftFloat, formaty, h));
        QCOMPARE(h.realne, 0.0);
    }

    // A number of 392 digits and a decimal part wrote past the end of the
    // reader's buffer (AddressSanitizer: stack-buffer-overflow); it is
    // refused now.
    void dlouheCisloZaKoncemBufferu()
    {
        const MistniFormaty formaty(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        for (const QByteArray& text : {QByteArray(392, '1') + ',' + QByteArray(30, '1'),
                                       QByteArray(391, '1') + ",1E" + QByteArray(30, '1'),
                                       QByteArray(392, '1') + "E-5"}) {
            HodnotaImportu h;
            QString duvod;
            QVERIFY(!prevedText(text, TypPole::ftInteger, formaty, h, &duvod));
            QCOMPARE(duvod, QStringLiteral("není číslo"));
        }
        // What fits is still read.
        HodnotaImportu h;
        QVERIFY(prevedText(QByteArray(300, '1') + ",5", TypPole::ftFloat, formaty, h));
        QCOMPARE(h.typ, SQLITE_FLOAT);
    }

    // A settings file that the reader takes but the writer refuses (bytes
    // after its last line that show as a format error only when the file is
    // written): the history could not be saved.
    void souborNastaveniVadnyAzPriZapisu()
    {
        const QString soubor = cesta(QStringLiteral("vadny_pri_zapisu.ini"));
        QVERIFY(zapis(soubor, QByteArray("g\0\0\0\0\0\0\0\0arba\x99\x9b\0\x03=\n\0\0\0\0", 22)));
        HistorieSeznam h = prazdnaHistorie();
        h[0] = QStringLiteral("/data/prvni.sqlite");
        h[4] = QStringLiteral("/data/páté, s čárkou.sqlite");
        Uloz_Historii(soubor, h);
        HistorieSeznam zpet;
        Nacti_Historii(soubor, zpet);
        QCOMPARE(zpet, h);
    }

    void jmenoSloupceMimoStarsiPravidlaXml_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::newRow("replacement character") << QString::fromUtf8("\xEF\xBF\xBDname");
        QTest::newRow("outside the BMP") << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("Greek yot (Unicode 7)") << QString::fromUtf8("\xCD\xBF");
    }
    // A column name of characters that the current XML name rules allow but
    // Qt's reader (the import's) does not: the exported file could not be
    // read, not even by the program's own import.
    void jmenoSloupceMimoStarsiPravidlaXml()
    {
        QFETCH(QString, jmeno);
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        db.proved(QStringLiteral("CREATE TABLE z (%1 TEXT); INSERT INTO z VALUES ('hodnota');").arg(uvozIdentifikator(jmeno)));
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT * FROM z"), sada);
        const QString soubor = cesta(QStringLiteral("jmeno.xml"));
        Export_XML(sada, soubor);
        QXmlStreamReader r(precti(soubor));
        while (!r.atEnd())
            r.readNext();
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("z")));
        QVERIFY(Nacist_XML(soubor, t, MistniFormaty()));
        QCOMPARE(t.pocetZaznamu(), qint64(1));
        QCOMPARE(t.bunka(0, 0).bajty().toByteArray(), QByteArray("hodnota"));
    }

    // SQLite 3.40 reads some decimal numbers one unit in the last place
    // off: the SQL script gave back REALs that differ from the source.
    void realneCteneSQLiteNepresne()
    {
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        db.proved(QStringLiteral("CREATE TABLE r (x REAL)"));
        const double hodnoty[] = {6.0288982689592935e-19, 6.725823334794381e274, 5e-324, -2.2250738585072014e-308,
                                  DBL_MAX, 0.1, -1.5, 123456.789};
        {
            Prikaz p = db.priprav(QStringLiteral("INSERT INTO r VALUES (?1)"));
            for (const double v : hodnoty) {
                sqlite::api().sqlite3_bind_double(p.get(), 1, v);
                p.krok();
                sqlite::api().sqlite3_reset(p.get());
            }
        }
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT x FROM r ORDER BY rowid"), sada);
        const QString soubor = cesta(QStringLiteral("realne.sql"));
        Export_SQL(sada, soubor);
        const QByteArray script = precti(soubor);
        // Plain numbers stay plain.
        QVERIFY(script.contains("(0.1)"));
        QVERIFY(script.contains("(-1.5)"));
        db.proved(QStringLiteral("CREATE TABLE realne (x REAL)"));
        db.proved(QString::fromUtf8(script));
        SadaVysledku zpet;
        spustSQL(db, QStringLiteral("SELECT x FROM realne ORDER BY rowid"), zpet);
        QCOMPARE(zpet.pocetZaznamu(), qint64(std::size(hodnoty)));
        for (qint64 i = 0; i < zpet.pocetZaznamu(); ++i) {
            QCOMPARE(zpet.typHodnoty(i, 0), SQLITE_FLOAT);
            QCOMPARE(std::bit_cast<quint64>(zpet.realne(i, 0)), std::bit_cast<quint64>(hodnoty[i]));
        }
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication aplikace(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--dite") == 0)
        return dite(aplikace.arguments().mid(2));
    TestSpolehlivost test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_spolehlivost.moc"
