/*
 * Tests the SQLite layer, covering several areas: loading the library by full path from the
 * program's folder, and rejecting a library that lacks functions or is too old. Also covered are
 * quoting of identifiers, opening connections, and preparing, binding and stepping statements.
 * Further slots check errors tagged with the connection name, the transaction guard after a failed
 * step, a progress handler shared by a watcher and time bounds, moving a connection, and finding
 * the program's folder through a symbolic link. Each slot works in its own temporary folder or
 * in-memory database, and initTestCase must set the library path before the others run.
 */
#include "app/program.h"
#include "sqlite/casova_mez.h"
#include "sqlite/obsluha_prubehu.h"
#include "sqlite/spojeni.h"
#include "sqlite/transakce.h"
#include "sqlite/sqlite_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <type_traits>

// Checked at compile time: both types may be moved but not copied.
static_assert(!std::is_copy_constructible_v<Spojeni> && std::is_move_constructible_v<Spojeni>);
static_assert(!std::is_copy_constructible_v<Prikaz> && std::is_move_constructible_v<Prikaz>);

class TestSqlite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every later slot that calls sqlite::api() relies on this path being set first.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    void nactiKnihovnuOdVedle()
    {
        const SqliteApi& api = sqlite::api();
        // The loaded library must be at least the oldest version the layer accepts.
        QVERIFY(api.sqlite3_libversion_number() >= sqlite::kNejstarsiVerze);
        QVERIFY(sqlite::nactena());
    }

    void chybejiciFunkceJePojmenovana()
    {
        try {
            // FAKE_SQLITE is a library path given by the build; loading must fail with a message
            // ending in the missing function's name.
            sqlite::nactiKnihovnu(QStringLiteral(FAKE_SQLITE));
            QFAIL("a library without the functions was accepted");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().endsWith(QStringLiteral("chybí funkce sqlite3_libversion.")),
                     qPrintable(e.zprava()));
        }
    }

    void knihovnaJenPlnouCestou()
    {
        // A bare name would be looked up on the system's search path.
        QVERIFY_THROWS_EXCEPTION(Chyba, sqlite::nactiKnihovnu(QString::fromLatin1(sqlite::kSouborKnihovny)));
        // A full path that does not exist fails as well.
        QVERIFY_THROWS_EXCEPTION(Chyba, sqlite::nactiKnihovnu(QStringLiteral("/nonexistent/libsqlite3.so.0")));
    }

    void staraVerzeOdmitnuta()
    {
        // 3032003 is SQLite's numeric form of 3.32.3 (major·1000000 + minor·1000 + patch); the
        // message names both the found version and 3.33.0, and 3033000 itself gives an empty
        // string, so the bound is inclusive.
        const QString chyba = sqlite::kontrolaVerze(3032003, QStringLiteral("3.32.3"));
        QVERIFY(chyba.contains(QStringLiteral("3.32.3")));
        QVERIFY(chyba.contains(QStringLiteral("3.33.0")));
        QVERIFY(sqlite::kontrolaVerze(3033000, QStringLiteral("3.33.0")).isEmpty());
    }

    void uvozeni_data()
    {
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QString>("sql");
        // Each name is wrapped in double quotes, and an inner quote is doubled: a"b becomes
        // "a""b"; empty names and keywords are quoted the same way.
        QTest::newRow("plain") << "t" << "\"t\"";
        QTest::newRow("blank") << "moje data" << "\"moje data\"";
        QTest::newRow("double quote") << "a\"b" << "\"a\"\"b\"";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("keyword") << "select" << "\"select\"";
    }
    void uvozeni()
    {
        QFETCH(QString, jmeno);
        QFETCH(QString, sql);
        QCOMPARE(uvozIdentifikator(jmeno), sql);
    }

    void spojeniCteZapisujeAVazeHodnoty()
    {
        QTemporaryDir adresar;
        const QString soubor = adresar.filePath(QStringLiteral("d.sqlite"));
        Spojeni db;
        db.otevri(soubor);
        QVERIFY(db.pripojeno());
        QCOMPARE(db.soubor(), soubor);
        // A name with a non-ASCII letter, a blank and quotes checks that quoting holds inside real
        // statements.
        const QString tabulka = QStringLiteral("Objednávky \"2024\"");
        db.proved(QStringLiteral("CREATE TABLE %1 (x TEXT)").arg(uvozIdentifikator(tabulka)));
        Prikaz vloz = db.priprav(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(uvozIdentifikator(tabulka)));
        // The bound value is stored as text, so the SQL inside it is never run.
        vloz.navazText(1, QStringLiteral("'; DROP TABLE x; --"));
        // false here means the INSERT finished without producing a row.
        QVERIFY(!vloz.krok());
        Prikaz cti = db.priprav(QStringLiteral("SELECT x, typeof(x) FROM %1").arg(uvozIdentifikator(tabulka)));
        QVERIFY(cti.krok());
        QCOMPARE(cti.text(0), QStringLiteral("'; DROP TABLE x; --"));
        QCOMPARE(cti.jmenoSloupce(0), QStringLiteral("x"));
        // The declared type comes from the CREATE TABLE text, not from the stored value.
        QCOMPARE(cti.deklarovanyTyp(0), QStringLiteral("TEXT"));
        QVERIFY(!cti.krok());
    }

    void chybaNeseJmenoSpojeni()
    {
        QTemporaryDir adresar;
        Spojeni db;
        db.otevri(adresar.filePath(QStringLiteral("d.sqlite")));
        try {
            db.priprav(QStringLiteral("SELECT * FROM neni"));
            QFAIL("no error");
        } catch (const Chyba& e) {
            // Errors carry the connection's name, then a colon, then SQLite's own message.
            QCOMPARE(e.zprava(), QStringLiteral("SQLite3Connection1 : no such table: neni"));
        }
    }

    void otevreniNeexistujicihoAdresareSelze()
    {
        Spojeni db;
        QVERIFY_THROWS_EXCEPTION(Chyba, db.otevri(QStringLiteral("/nonexistent-folder/x.sqlite")));
        // A failed open leaves the connection unconnected.
        QVERIFY(!db.pripojeno());
    }

    void potvrzeniUkonciTransakci()
    {
        QTemporaryDir adresar;
        const QString soubor = adresar.filePath(QStringLiteral("d.sqlite"));
        Spojeni db;
        db.otevri(soubor);
        db.proved(QStringLiteral("CREATE TABLE t (x)"));
        QVERIFY(!db.transakceAktivni());
        // A transaction begun by plain SQL text is still reported as active.
        db.proved(QStringLiteral("BEGIN; INSERT INTO t VALUES (1);"));
        QVERIFY(db.transakceAktivni());
        db.potvrd();
        QVERIFY(!db.transakceAktivni());
        Spojeni druhe;
        druhe.otevri(soubor);
        // A second connection sees the row only because potvrd committed it to the file.
        Prikaz p = druhe.priprav(QStringLiteral("SELECT count(*) FROM t"));
        QVERIFY(p.krok());
        QCOMPARE(p.cislo(0), qint64(1));
    }

    // The progress handler is shared: a time bound taken while a run watches
    // the connection leaves the run's watcher in place when it goes, and
    // while both live each is asked and either stops the statement.
    void obsluhaPrubehuSdilena()
    {
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        // The recursive count to 200000 runs long enough for progress callbacks to fire.
        const QString dlouhy = QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200000) SELECT count(*) FROM c");
        const auto spust = [&] {
            Prikaz p = db.priprav(dlouhy);
            p.krok();
        };
        int vnejsi = 0;
        bool vnejsiZastavi = false;
        // The callback counts its calls; returning false stops the running statement.
        ObsluhaPrubehu beh(db.handle(), 100, [&] {
            ++vnejsi;
            return !vnejsiZastavi;
        });
        {
            // 60000 ms is long enough never to fire here, so only the sharing is tested.
            CasovaMez mez(db.handle(), 60000);
            vnejsi = 0;
            mez.proved(spust, QStringLiteral("Čtení"));
            QVERIFY(vnejsi > 0); // asked while the bound lives
            // The bound's time runs out: the statement stops with its message.
            CasovaMez hned(db.handle(), 0);
            try {
                hned.proved(spust, QStringLiteral("Čtení"));
                QFAIL("not stopped");
            } catch (const Chyba& e) {
                QCOMPARE(e.zprava(), QStringLiteral("Čtení trvalo déle než 0 ms, a proto bylo přerušeno."));
            }
        }
        vnejsi = 0;
        spust();
        // After both bounds are destroyed, the outer watcher is still called.
        QVERIFY(vnejsi > 0); // the bounds went, the run's watcher stayed
        vnejsiZastavi = true;
        // The outer watcher alone now stops the statement.
        QVERIFY_THROWS_EXCEPTION(Chyba, spust());
    }

    // The guard after a failed step: SQLite ended the transaction itself
    // (INSERT OR ROLLBACK on a conflict) and the guard says so, and that the
    // transaction open before it went too; a step that fails without ending
    // it leaves the guard's work going on. SQLite, on a connection of its
    // own, tells what the file holds.
    void transakceUkoncenaSQLite_data()
    {
        QTest::addColumn<bool>("predtim"); // a transaction open before the guard
        QTest::addColumn<bool>("ukoncit"); // the failing step ends it
        QTest::newRow("ended, no transaction before") << false << true;
        QTest::newRow("ended, with the transaction before") << true << true;
        QTest::newRow("not ended") << true << false;
    }
    void transakceUkoncenaSQLite()
    {
        QFETCH(bool, predtim);
        QFETCH(bool, ukoncit);
        QTemporaryDir adresar;
        const QString soubor = adresar.filePath(QStringLiteral("t.sqlite"));
        Spojeni db;
        db.otevri(soubor);
        // Row 1 is committed before any transaction, so it survives every case.
        db.proved(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY); INSERT INTO t VALUES (1);"));
        if (predtim)
            db.proved(QStringLiteral("BEGIN; INSERT INTO t VALUES (9);"));
        QString chyba;
        {
            Transakce transakce(db);
            db.proved(QStringLiteral("INSERT INTO t VALUES (2)"));
            try {
                // OR ROLLBACK on the duplicate key makes SQLite roll back the whole transaction,
                // rows 2 and 9 included; a plain INSERT fails only its own statement.
                db.proved(ukoncit ? QStringLiteral("INSERT OR ROLLBACK INTO t VALUES (1)")
                                  : QStringLiteral("INSERT INTO t VALUES (1)"));
            } catch (const Chyba& e) {
                try {
                    // This throws only when SQLite has ended the transaction, adding its
                    // explanation; otherwise chyba stays empty.
                    transakce.zkontrolujPoChybe(e.zprava());
                } catch (const Chyba& ukonceno) {
                    chyba = ukonceno.zprava();
                }
            }
            QCOMPARE(transakce.ukoncena(), ukoncit);
            QCOMPARE(transakce.ukoncenaIPredchozi(), ukoncit && predtim);
        }
        const QString popis = QStringLiteral(
            "SQLite při této chybě sám ukončil celou transakci a vrátil zpět všechny její změny (tak působí "
            "ON CONFLICT ROLLBACK, RAISE(ROLLBACK) ve spouštěči nebo chyba zápisu na disk); nic dalšího se "
            "nezapsalo.");
        const QString ztracena =
            QStringLiteral(" Otevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny.");
        // Expected text: the original error, CR LF, the description, then the loss note only if a
        // transaction was open before.
        if (ukoncit)
            QCOMPARE(chyba, QStringLiteral("SQLite3Connection1 : UNIQUE constraint failed: t.a\r\n") + popis
                                + (predtim ? ztracena : QString()));
        else
            QCOMPARE(chyba, QString());
        // The guard rolled back its own work; the transaction before it is
        // still open when SQLite did not end it.
        QCOMPARE(db.transakceAktivni(), predtim && !ukoncit);
        Spojeni jine;
        jine.otevri(soubor);
        // Committing makes row 9 visible to the other connection.
        if (db.transakceAktivni())
            db.proved(QStringLiteral("COMMIT"));
        Prikaz p = jine.priprav(QStringLiteral("SELECT group_concat(a) FROM t"));
        QVERIFY(p.krok());
        // Trace: predtim && !ukoncit gives "1,9", because the guard rolled back row 2 at scope
        // end; every other case leaves only row 1.
        QCOMPARE(p.text(0), predtim && !ukoncit ? QStringLiteral("1,9") : QStringLiteral("1"));
    }

    void presunSpojeni()
    {
        QTemporaryDir adresar;
        Spojeni a;
        a.otevri(adresar.filePath(QStringLiteral("d.sqlite")));
        Spojeni b(std::move(a));
        // The moved-from connection no longer counts as connected; the target works on.
        QVERIFY(!a.pripojeno());
        QVERIFY(b.pripojeno());
        b.proved(QStringLiteral("CREATE TABLE t (x)"));
    }

    void knihovnaVedleProgramu()
    {
        QTemporaryDir adresar;
        const QString slozka = adresar.path() + QLatin1Char('/');
        QVERIFY(!knihovnaExistuje(slozka));
        // A link counts as the file it points to; a broken one does not.
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(slozka)));
        QVERIFY(knihovnaExistuje(slozka));
        QVERIFY(QFile::remove(cestaKnihovny(slozka)));
        // A dangling link does not count.
        QVERIFY(QFile::link(slozka + QStringLiteral("missing"), cestaKnihovny(slozka)));
        QVERIFY(!knihovnaExistuje(slozka));
        QCOMPARE(zpravaChybiKnihovna(),
                 QStringLiteral("Nebyla nalezena knihovna SQLite (soubor libsqlite3.so.0).\r\n"
                                "Závadu napravíte přeinstalací programu."));
    }

    void adresarProgramuPresOdkazAJinyAdresar()
    {
        QTemporaryDir adresar;
        const QString odkaz = adresar.filePath(QStringLiteral("odkaz"));
        // PRINT_ADRESAR is a helper program; started through a link from the root folder, it must
        // print its target's canonical folder with a trailing slash.
        QVERIFY(QFile::link(QStringLiteral(PRINT_ADRESAR), odkaz));
        QProcess proces;
        proces.setWorkingDirectory(QDir::rootPath());
        proces.start(odkaz, {});
        QVERIFY(proces.waitForFinished(30000));
        const QString ocekavano = QFileInfo(QStringLiteral(PRINT_ADRESAR)).canonicalPath() + QLatin1Char('/');
        QCOMPARE(QString::fromUtf8(proces.readAllStandardOutput()), ocekavano);
    }
};

// Runs every private slot in declaration order inside a QCoreApplication.
QTEST_GUILESS_MAIN(TestSqlite)
#include "test_sqlite.moc"
