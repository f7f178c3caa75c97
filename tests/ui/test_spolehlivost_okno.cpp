// Reliability through the main window: a new database ("Novy") whose Nth
// write, sync or lock fails; damaged, locked and vanishing database files;
// a settings file that cannot be written, is a folder or holds random bytes;
// an export into a folder that refuses new files. The window always answers
// with a Czech message or goes on normally; nothing crashes or hangs, and no
// file the program was not asked to change is changed.
#include "hlavni/hlavni.h"
#include "skriptovane_dialogy.h"
#include "vfs_chyby.h"
#include "zakaz_zapisu.h"

#include "app/program.h"
#include "history/historie.h"
#include "sql/spoustec.h"
#include "sqlite/sqlite_api.h"
#include "soubory.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString hodnota(const QString& soubor, const QString& sql)
{
    try {
        Spojeni db;
        db.otevri(soubor);
        SadaVysledku s;
        spustSQL(db, sql, s);
        return s.pocetZaznamu() > 0 ? s.surovyText(0, 0) : QString();
    } catch (const Chyba& e) {
        return QStringLiteral("error: ") + e.zprava();
    }
}

constexpr int kStrana = 1024;

// The small fixture that is cut at its page boundaries: a few tables, an
// index, a view, rows spread over several pages.
QByteArray vzorovaDatabaze(const QString& soubor)
{
    {
        Spojeni db;
        db.otevri(soubor);
        db.proved(QStringLiteral(
            "PRAGMA page_size = %1;"
            "CREATE TABLE zakaznik (id INTEGER PRIMARY KEY, jmeno TEXT NOT NULL, mesto TEXT);"
            "CREATE TABLE objednavka (id INTEGER PRIMARY KEY, zakaznik INTEGER REFERENCES zakaznik, castka REAL);"
            "CREATE INDEX objednavka_zakaznik ON objednavka (zakaznik);"
            "CREATE VIEW prehled AS SELECT jmeno, sum(castka) FROM zakaznik JOIN objednavka "
            "ON zakaznik.id = objednavka.zakaznik GROUP BY jmeno;"
            "INSERT INTO zakaznik (jmeno, mesto) WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
            "WHERE i < 60) SELECT 'Zákazník ' || i, printf('%.30c', char(65 + i % 26)) FROM r;"
            "INSERT INTO objednavka (zakaznik, castka) WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM r WHERE i < 200) SELECT 1 + i % 60, i * 1.25 FROM r;")
                      .arg(kStrana));
    }
    return precti(soubor);
}

} // namespace

class TestSpolehlivostOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;
    QByteArray m_vzor; // the fixture's bytes
    QString m_adresarOkna;
    int m_chyb = 0;

    QString cesta(const QString& jmeno) const { return m_data.filePath(jmeno); }
    // The settings file of the window's program folder.
    QString souborNastaveni() const { return QDir(m_adresarOkna).filePath(QStringLiteral("tabulomat.ini")); }

    // A window of a program folder of its own (the settings reader keeps a
    // file that it could not write in a cache of the process, and would
    // write it into the next window's file).
    void noveOkno(const QString& adresar)
    {
        okno.reset();
        d->vymaz();
        m_adresarOkna = adresar;
        okno = std::make_unique<THlavni>(adresar + QLatin1Char('/'));
        QVERIFY(okno->FormCreate());
    }

    void otevri(const QString& soubor)
    {
        d->otevreni.append(soubor);
        okno->Akce_Otevrit->trigger();
    }

    void spust(const QString& sql)
    {
        okno->PageControlSQL->setCurrentIndex(0);
        okno->SynEdit[0]->setText(sql);
        okno->Akce_SpustitSQL->trigger();
    }

    // The texts of every message box and plain message shown.
    QStringList zpravy() const
    {
        QStringList z;
        for (const auto& zaznam : d->zaznamy)
            if (zaznam.druh == QLatin1String("zprava") || zaznam.druh == QLatin1String("schranka"))
                z.append(zaznam.text);
        return z;
    }

    // Connected to the file, as the window shows it, or to nothing.
    bool pripojenoK(const QString& soubor) const
    {
        return okno->spojeni().pripojeno() && okno->La_Soubor->text() == soubor
            && okno->SynEdit_log->text().contains(QStringLiteral(" Připojeno k databázi - ") + soubor);
    }
    bool odpojeno() const { return !okno->spojeni().pripojeno() && okno->La_Soubor->text().isEmpty(); }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        sqlite::nastavKnihovnu(cestaKnihovny(m_program.path() + QLatin1Char('/')));
        VfsChyby::registruj();
        m_vzor = vzorovaDatabaze(cesta(QStringLiteral("vzor.sqlite")));
        QVERIFY(m_vzor.size() >= 8 * kStrana);
    }

    void cleanupTestCase() { qInfo("faults injected: %d", m_chyb); }

    void init()
    {
        d = std::make_unique<SkriptovaneDialogy>();
        noveOkno(m_program.path());
    }

    void cleanup()
    {
        VfsChyby::vypni();
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    // ---------------------------------------- a new database, with faults

    void novaDatabazeSChybamiIo_data()
    {
        QTest::addColumn<int>("druhy");
        QTest::addColumn<bool>("prepsat");
        QTest::newRow("a write") << int(VfsChyby::Zapis) << false;
        QTest::newRow("a sync") << int(VfsChyby::Synchronizace) << false;
        QTest::newRow("a lock") << int(VfsChyby::Zamek) << false;
        QTest::newRow("a lock, replacing a database") << int(VfsChyby::Zamek) << true;
    }
    // For every N: "Novy" whose Nth write, sync or lock fails shows a Czech
    // message and leaves the window either without a database or connected
    // to the new file; the file, when there is one, is a sound empty
    // database. Without a message the window is connected to it.
    void novaDatabazeSChybamiIo()
    {
        QFETCH(int, druhy);
        QFETCH(bool, prepsat);
        const QString soubor = cesta(QStringLiteral("nova.sqlite"));
        int pohlcenych = 0;
        for (int n = 1;; ++n) {
            QFile::remove(soubor);
            if (prepsat)
                QCOMPARE(hodnota(soubor, QStringLiteral("CREATE TABLE stara (x); SELECT 1")), QStringLiteral("1"));
            d->vymaz();
            d->ulozeni.append(VysledekUlozeni{soubor, 1});
            VfsChyby::nastav(druhy, n);
            okno->Akce_Novy->trigger();
            const bool selhalo = VfsChyby::selhalo();
            VfsChyby::vypni();
            if (selhalo)
                ++m_chyb;
            const QStringList z = zpravy();
            const QString kde = QStringLiteral("N = %1: %2").arg(n).arg(z.join(QStringLiteral(" / ")));
            for (const QString& text : z)
                QVERIFY2(text.startsWith(QLatin1String("Soubor databaze se nepodarilo zalozit.\r\n"))
                             || text.startsWith(QStringLiteral("Chyba připojení k databázi.\n")),
                         qPrintable(kde));
            QVERIFY2(pripojenoK(soubor) || odpojeno(), qPrintable(kde));
            if (QFileInfo::exists(soubor)) {
                QCOMPARE(hodnota(soubor, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
                QCOMPARE(hodnota(soubor, QStringLiteral("SELECT count(*) FROM sqlite_schema")), QStringLiteral("0"));
            }
            if (z.isEmpty()) {
                QVERIFY2(pripojenoK(soubor), qPrintable(kde));
                if (!selhalo) {
                    qInfo("%d faults tried, %d of them absorbed by SQLite without an error", n - 1, pohlcenych);
                    break;
                }
                ++pohlcenych;
            } else {
                QVERIFY2(selhalo, qPrintable(kde));
            }
            okno->Akce_Zavrit->trigger();
            QVERIFY(n < 1000);
        }
    }

    // ------------------------------------- closing, the commit failing

    void zavreniSChybamiIo_data()
    {
        QTest::addColumn<int>("druhy");
        QTest::newRow("a write") << int(VfsChyby::Zapis);
        QTest::newRow("a sync") << int(VfsChyby::Synchronizace);
        QTest::newRow("a lock") << int(VfsChyby::Zamek);
    }
    // For every N: "Zavřít" with a transaction pending, whose commit meets
    // the Nth failing write, sync or lock. The window and the file always
    // agree: closed without a word, the change is in the file; closed saying
    // that the transaction was rolled back, it is not, and the file is sound;
    // still open saying so, the transaction is kept, and the next "Zavřít"
    // commits it.
    void zavreniSChybamiIo()
    {
        QFETCH(int, druhy);
        const QString soubor = cesta(QStringLiteral("zavreni.sqlite"));
        const QString nepotvrzeno = QStringLiteral("Změny v databázi se nepodařilo potvrdit.\r\n");
        int drzenych = 0, vracenych = 0;
        for (int n = 1;; ++n) {
            QFile::remove(soubor);
            QCOMPARE(hodnota(soubor, QStringLiteral("CREATE TABLE t (x); SELECT 1")), QStringLiteral("1"));
            otevri(soubor);
            spust(QStringLiteral("BEGIN; INSERT INTO t VALUES (1);"));
            QVERIFY(okno->spojeni().transakceAktivni());
            d->vymaz();
            VfsChyby::nastav(druhy, n);
            okno->Akce_Zavrit->trigger();
            const bool selhalo = VfsChyby::selhalo();
            VfsChyby::vypni();
            if (selhalo)
                ++m_chyb;
            const QStringList z = zpravy();
            const QString kde = QStringLiteral("N = %1: %2").arg(n).arg(z.join(QStringLiteral(" / ")));
            if (z.isEmpty()) {
                QVERIFY2(odpojeno(), qPrintable(kde));
                QCOMPARE(hodnota(soubor, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
                if (!selhalo) {
                    qInfo("%d faults tried: %d kept the transaction, %d rolled it back", n - 1, drzenych, vracenych);
                    break;
                }
            } else if (z.size() == 1 && z.first().startsWith(nepotvrzeno)
                       && z.first().endsWith(QStringLiteral("\r\n\r\nTransakce byla vrácena zpět, její nepotvrzené "
                                                            "změny jsou ztraceny."))) {
                ++vracenych;
                QVERIFY2(odpojeno(), qPrintable(kde));
                QCOMPARE(hodnota(soubor, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
                QCOMPARE(hodnota(soubor, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
            } else {
                ++drzenych;
                QVERIFY2(z.size() == 1 && z.first().startsWith(nepotvrzeno)
                             && z.first().endsWith(QStringLiteral("\r\n\r\nDatabáze zůstává otevřená i s "
                                                                  "nepotvrzenými změnami.")),
                         qPrintable(kde));
                QVERIFY2(pripojenoK(soubor) && okno->spojeni().transakceAktivni(), qPrintable(kde));
                d->vymaz();
                okno->Akce_Zavrit->trigger();
                QVERIFY2(zpravy().isEmpty(), qPrintable(zpravy().join(QStringLiteral(" / "))));
                QVERIFY(odpojeno());
                QCOMPARE(hodnota(soubor, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("1"));
            }
            QVERIFY(n < 1000);
        }
    }

    // ------------------------------------------------- damaged databases

    void poskozenaDatabaze_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QString>("jmeno");
        const QByteArray vzor = precti(cesta(QStringLiteral("vzor.sqlite")));
        for (qsizetype k = 0; k * kStrana <= vzor.size(); ++k)
            QTest::addRow("cut after page %d", int(k)) << vzor.left(k * kStrana) << "poskozena.sqlite";
        QTest::newRow("cut in the header") << vzor.left(50) << "poskozena.sqlite";
        QRandomGenerator nahoda(42);
        for (const int velikost : {1, 100, 1024, 4096, 20000}) {
            QByteArray b(velikost, Qt::Uninitialized);
            for (char& z : b)
                z = char(nahoda.bounded(256));
            QTest::addRow("%d random bytes", velikost) << b << "nahodna.sqlite";
            QTest::addRow("the header, then %d random bytes", velikost)
                << vzor.left(100) + b << "nahodna.sqlite";
        }
        QByteArray pokazene = vzor;
        for (qsizetype i = 2 * kStrana; i < pokazene.size(); i += 97)
            pokazene[i] = char(pokazene[i] ^ 0x5A);
        QTest::newRow("bytes changed on every page but the first two") << pokazene << "pokazena.sqlite";
    }
    // A damaged file: opening it, listing and reading its tables give Czech
    // messages or go on; the file keeps its bytes and gets no companions.
    void poskozenaDatabaze()
    {
        QFETCH(QByteArray, obsah);
        QFETCH(QString, jmeno);
        const QString soubor = cesta(jmeno);
        QVERIFY(zapis(soubor, obsah));
        otevri(soubor);
        if (okno->spojeni().pripojeno()) {
            for (int i = 0; i < okno->CB_Tabulky->count(); ++i)
                spust(QStringLiteral("SELECT * FROM %1").arg(uvozIdentifikator(okno->CB_Tabulky->itemText(i))));
            spust(QStringLiteral("SELECT * FROM prehled"));
            okno->Akce_VypisTabulek->trigger();
            okno->Akce_Zavrit->trigger();
        }
        for (const QString& text : zpravy())
            QVERIFY2(text.startsWith(QStringLiteral("Chyba připojení k databázi.\nSQLite3Connection1 : "))
                         || text.startsWith(QLatin1String("Chyba: SQLite3Connection1 : ")),
                     qPrintable(text));
        QVERIFY(odpojeno());
        QCOMPARE(precti(soubor), obsah);
        QCOMPARE(QDir(m_data.path()).entryList({jmeno + QLatin1Char('*')}, QDir::Files | QDir::Hidden),
                 QStringList{jmeno});
        QFile::remove(soubor);
    }

    // A WAL file without its database, chosen as the database: refused with
    // a Czech message, the file kept; the missing database itself is not
    // made anew beside its WAL file.
    void walBezDatabaze()
    {
        const QString db = cesta(QStringLiteral("wal.sqlite"));
        QFile::remove(db);
        Spojeni s;
        s.otevri(db);
        s.proved(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                "CREATE TABLE t (x); INSERT INTO t VALUES (1), (2);"));
        const QString wal = db + QStringLiteral("-wal");
        const QByteArray obsah = precti(wal);
        QVERIFY(obsah.size() > 32);
        const QString samotny = cesta(QStringLiteral("samotny.sqlite-wal"));
        QVERIFY(zapis(samotny, obsah));
        s.zavri();
        QFile::remove(db);
        otevri(samotny);
        QCOMPARE(zpravy(), QStringList{QStringLiteral("Chyba připojení k databázi.\nSQLite3Connection1 : file is not a database")});
        QVERIFY(odpojeno());
        QCOMPARE(precti(samotny), obsah);
        // The history holds no file that was not opened.
        QVERIFY(!precti(souborNastaveni()).contains("samotny"));

        // The database named (by the command line or the history) while only
        // its WAL file is there: not created, the WAL file kept.
        QVERIFY(zapis(wal, obsah));
        d->vymaz();
        okno->Otevrit_Soubor(db);
        QCOMPARE(zpravy(), QStringList{QStringLiteral("Soubor \"%1\" neexistuje nebo je poškozený.").arg(db)});
        QVERIFY(odpojeno());
        QVERIFY(!QFileInfo::exists(db));
        QCOMPARE(precti(wal), obsah);
    }

    // A database that another process holds locked for longer than the busy
    // timeout: "database is locked" after the wait, the file unchanged; once
    // the other process lets go, it opens.
    void zamcenaJinymProcesem()
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        QVERIFY2(!shell.isEmpty(), "the sqlite3 shell (scripts/install-deps.sh) is needed");
        const QString soubor = cesta(QStringLiteral("zamcena.sqlite"));
        QFile::remove(soubor);
        QCOMPARE(hodnota(soubor, QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1); SELECT count(*) FROM t")),
                 QStringLiteral("1"));
        const QByteArray predtim = precti(soubor);
        QProcess jiny;
        jiny.start(shell, {QStringLiteral("-batch"), soubor});
        QVERIFY(jiny.waitForStarted());
        // .system runs a process of its own whose output is not held in the
        // shell's buffer: once it shows, the lock is taken.
        jiny.write("BEGIN EXCLUSIVE;\nINSERT INTO t VALUES (2);\n.system echo zamceno\n");
        QByteArray vystup;
        while (!vystup.contains("zamceno") && jiny.waitForReadyRead(10000))
            vystup += jiny.readAllStandardOutput();
        QVERIFY2(vystup.contains("zamceno"), jiny.readAllStandardError().constData());
        otevri(soubor);
        QCOMPARE(zpravy(), QStringList{QStringLiteral("Chyba připojení k databázi.\nSQLite3Connection1 : database is locked")});
        QVERIFY(odpojeno());
        QCOMPARE(precti(soubor), predtim);
        jiny.closeWriteChannel();
        QVERIFY(jiny.waitForFinished(30000));
        d->vymaz();
        otevri(soubor);
        QVERIFY(pripojenoK(soubor));
        QVERIFY(zpravy().isEmpty());
    }

    // The chosen file is deleted before the window opens it: a Czech message,
    // no new empty database in its place, the history unchanged.
    void souborZmizelPredOtevrenim()
    {
        const QString soubor = cesta(QStringLiteral("zmizi.sqlite"));
        QFile::remove(soubor);
        QCOMPARE(hodnota(soubor, QStringLiteral("CREATE TABLE t (x); SELECT 1")), QStringLiteral("1"));
        const QByteArray historie = precti(souborNastaveni());
        d->poOtevreni = [&] { QFile::remove(soubor); };
        otevri(soubor);
        d->poOtevreni = nullptr;
        QCOMPARE(zpravy(), QStringList{QStringLiteral("Chyba připojení k databázi.\nSQLite3Connection1 : unable to open database file")});
        QVERIFY(odpojeno());
        QVERIFY(!QFileInfo::exists(soubor));
        QCOMPARE(precti(souborNastaveni()), historie);
    }

    // ----------------------------------------------------- settings file

    void nastaveni_data()
    {
        QTest::addColumn<QString>("druh");
        QTest::newRow("cannot be written") << "zamceny";
        QTest::newRow("a folder in its place") << "slozka";
        QTest::newRow("random bytes") << "nahodny";
    }
    // Start-up and opening go on whatever the settings file is; a valid
    // history that cannot be written keeps its file as it was, and the
    // window's history holds it with the new file in front.
    void nastaveni()
    {
        QFETCH(QString, druh);
        QTemporaryDir program;
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(program.path() + QLatin1Char('/'))));
        m_adresarOkna = program.path();
        HistorieSeznam puvodni = prazdnaHistorie();
        puvodni[0] = cesta(QStringLiteral("a.sqlite"));
        puvodni[1] = cesta(QStringLiteral("b, c.sqlite"));
        puvodni[19] = QStringLiteral("/posledni/20.sqlite");
        okno.reset();
        std::unique_ptr<ZakazZapisu> zamek;
        if (druh == QLatin1String("zamceny")) {
            Uloz_Historii(souborNastaveni(), puvodni);
            zamek = std::make_unique<ZakazZapisu>(souborNastaveni());
            if (!zamek->funguje())
                QSKIP(qPrintable(QStringLiteral("Cannot make a file read-only for root here: ") + zamek->proc()));
        } else if (druh == QLatin1String("slozka")) {
            QVERIFY(QDir().mkpath(souborNastaveni()));
        } else {
            QRandomGenerator nahoda(7);
            QByteArray b(3000, Qt::Uninitialized);
            for (char& z : b)
                z = char(nahoda.bounded(256));
            QVERIFY(zapis(souborNastaveni(), b));
        }
        const QByteArray predtim = precti(souborNastaveni());
        noveOkno(program.path());
        QVERIFY(zpravy().isEmpty());
        if (druh == QLatin1String("zamceny"))
            QCOMPARE(okno->historie(), puvodni);
        const QString soubor = cesta(QStringLiteral("nastaveni.sqlite"));
        QFile::remove(soubor);
        QCOMPARE(hodnota(soubor, QStringLiteral("CREATE TABLE t (x); SELECT 1")), QStringLiteral("1"));
        otevri(soubor);
        QVERIFY(pripojenoK(soubor));
        QCOMPARE(okno->historie()[0], soubor);
        if (druh == QLatin1String("nahodny")) {
            QVERIFY(zpravy().isEmpty());
            HistorieSeznam ulozena;
            Nacti_Historii(souborNastaveni(), ulozena);
            QCOMPARE(ulozena, okno->historie());
        } else {
            const QStringList z = zpravy();
            QCOMPARE(z.size(), 1);
            QVERIFY2(z[0].startsWith(QStringLiteral("Historii se nepodařilo uložit do souboru nastavení \"%1\".")
                                         .arg(souborNastaveni())),
                     qPrintable(z[0]));
            QCOMPARE(precti(souborNastaveni()), predtim);
        }
        if (druh == QLatin1String("zamceny")) {
            // Nothing of the valid history is lost: it moved one place down.
            for (int i = 0; i < kPocetHistorie - 1; ++i)
                QCOMPARE(okno->historie()[size_t(i + 1)], puvodni[size_t(i)]);
        }
        okno.reset();
        zamek.reset();
    }

    // ------------------------------------------ an installed program

    // The program's folder cannot be written (an installed program):
    // "Otevřít", "Nový" and "Export" start in the folder of the most recent
    // file of the history that still exists, else in the home folder.
    void dialogyInstalovanehoProgramu()
    {
        // The settings move to the user's folder: a test one.
        QStandardPaths::setTestModeEnabled(true);
        const QString konfigurace = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        const auto uklid = qScopeGuard([&] {
            okno.reset();
            QDir(konfigurace).removeRecursively();
            QStandardPaths::setTestModeEnabled(false);
        });
        QTemporaryDir program;
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(program.path() + QLatin1Char('/'))));
        noveOkno(program.path());
        QVERIFY(QDir(m_data.path()).mkpath(QStringLiteral("instalace/a")));
        QVERIFY(QDir(m_data.path()).mkpath(QStringLiteral("instalace/b")));
        const QString starsi = cesta(QStringLiteral("instalace/a/starsi.sqlite"));
        const QString novejsi = cesta(QStringLiteral("instalace/b/novejsi.sqlite"));
        for (const QString& soubor : {starsi, novejsi}) {
            QCOMPARE(hodnota(soubor, QStringLiteral("CREATE TABLE t (x); SELECT 1")), QStringLiteral("1"));
            otevri(soubor);
            QVERIFY(pripojenoK(soubor));
            okno->Akce_Zavrit->trigger();
        }
        QVERIFY(QFile::remove(novejsi));
        {
            ZakazZapisu zamek(program.path());
            if (!zamek.funguje())
                QSKIP(qPrintable(QStringLiteral("Cannot make a folder read-only for root here: ") + zamek.proc()));
            const QString slozka = QDir::toNativeSeparators(cesta(QStringLiteral("instalace/a")));
            d->vymaz();
            otevri(starsi);
            QVERIFY(pripojenoK(starsi));
            QCOMPARE(d->zaznamy.constFirst().druh, QStringLiteral("otevrit"));
            QCOMPARE(d->zaznamy.constFirst().otevreni.adresar, slozka);
            spust(QStringLiteral("SELECT 1 AS a"));
            d->vymaz();
            d->ulozeni.append(std::nullopt);
            okno->Akce_Export->trigger();
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy.constFirst().ulozeni.adresar, slozka);
            okno->Akce_Zavrit->trigger();
            d->vymaz();
            d->ulozeni.append(std::nullopt);
            okno->Akce_Novy->trigger();
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy.constFirst().ulozeni.adresar, slozka);
            // No file of the history is left.
            QVERIFY(QFile::remove(starsi));
            d->vymaz();
            d->otevreni.append(std::nullopt);
            okno->Akce_Otevrit->trigger();
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy.constFirst().otevreni.adresar, QDir::toNativeSeparators(QDir::homePath()));
        }
    }

    // ---------------------------------------------------------- export

    // "Export" into a folder that refuses new files: a Czech message, the
    // old file kept, no other file.
    void exportDoSlozkyJenProCteni()
    {
        const QString slozka = cesta(QStringLiteral("export_jen_pro_cteni"));
        QVERIFY(QDir().mkpath(slozka));
        const QString cil = slozka + QStringLiteral("/tabulka_export.json");
        QVERIFY(zapis(cil, "[]"));
        otevri(cesta(QStringLiteral("vzor.sqlite")));
        QVERIFY(okno->spojeni().pripojeno());
        spust(QStringLiteral("SELECT * FROM zakaznik"));
        d->vymaz();
        ZakazZapisu zamek(slozka);
        if (!zamek.funguje())
            QSKIP(qPrintable(QStringLiteral("Cannot make a folder read-only for root here: ") + zamek.proc()));
        d->ulozeni.append(VysledekUlozeni{slozka + QStringLiteral("/tabulka_export"), 2});
        d->odpovedi.append(tlacitko::Ano);
        okno->Akce_Export->trigger();
        const QStringList z = zpravy();
        QCOMPARE(z.size(), 2); // the question, then the error
        QVERIFY2(z[1].startsWith(QStringLiteral("Soubor \"%1\" nelze vytvořit.\n").arg(cil)), qPrintable(z[1]));
        QCOMPARE(precti(cil), QByteArray("[]"));
        QCOMPARE(QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("tabulka_export.json")});
    }
};

QTEST_MAIN(TestSpolehlivostOkno)
#include "test_spolehlivost_okno.moc"
