// The walk and the target file of every writer: notifications, progress,
// cancelling, and failures that must leave an existing file as it was and no
// partial file behind.
#include "app/program.h"
#include "data/sada_vysledku.h"
#include "export/export.h"
#include "sql/spoustec.h"
#include "soubory.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

const QByteArray kPuvodni = "původní obsah\r\n";


// A file-size limit for this process, as a full disk would stop the writes;
// the signal that the kernel sends then is ignored, so the writes just fail.
class LimitVelikosti {
public:
    explicit LimitVelikosti(rlim_t bajtu)
    {
        getrlimit(RLIMIT_FSIZE, &m_puvodni);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit novy = m_puvodni;
        novy.rlim_cur = bajtu;
        setrlimit(RLIMIT_FSIZE, &novy);
    }
    ~LimitVelikosti()
    {
        setrlimit(RLIMIT_FSIZE, &m_puvodni);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_puvodni{};
    void (*m_signal)(int) = nullptr;
};

} // namespace

class TestExportSoubor : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    Spojeni db;

    // A folder of its own for each test, so that leftovers can be seen.
    std::unique_ptr<QTemporaryDir> m_cil;

    QString cesta(const QString& jmeno) const { return m_cil->filePath(jmeno); }
    QStringList obsahSlozky() const { return QDir(m_cil->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    static void typy()
    {
        QTest::addColumn<int>("typ");
        QTest::newRow("XML") << int(TypExportu::XML);
        QTest::newRow("JSON") << int(TypExportu::JSON);
        QTest::newRow("SQL") << int(TypExportu::SQL);
        QTest::newRow("CSV") << int(TypExportu::CSV);
        QTest::newRow("HTML") << int(TypExportu::HTML);
    }

    void nacti(SadaVysledku& s, int radku)
    {
        spustSQL(db,
                 QStringLiteral("SELECT id, name, qty FROM r WHERE id <= %1 ORDER BY id").arg(radku), s);
        QCOMPARE(s.pocetZaznamu(), qint64(radku));
    }

private slots:
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(m_data.filePath(QStringLiteral("r.sqlite")));
        db.proved(QStringLiteral(
            "CREATE TABLE r (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000)"
            "INSERT INTO r SELECT x, printf('zaznam %05d ', x) || hex(randomblob(40)), x * 3 FROM c;"));
    }

    void init() { m_cil = std::make_unique<QTemporaryDir>(); }

    // After the walk the set is on its last record and has notified once;
    // while the walk runs it does not notify.
    void oznameniPoPruchodu_data() { typy(); }
    void oznameniPoPruchodu()
    {
        QFETCH(int, typ);
        SadaVysledku s;
        nacti(s, 25);
        s.prvni();
        QSignalSpy zmeny(&s, &SadaVysledku::zmenaDat);
        qint64 behemPruchodu = -1;
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        prubeh.hlaseni = [&](const StavPrubehu&) {
            behemPruchodu = qMax<qint64>(behemPruchodu, zmeny.count());
            return true;
        };
        QVERIFY(exportuj(TypExportu(typ), s, cesta(QStringLiteral("o")), prubeh));
        QCOMPARE(behemPruchodu, qint64(0));
        QCOMPARE(zmeny.count(), 1);
        QVERIFY(!s.pozastavena());
        QCOMPARE(s.cisloZaznamu(), qint64(25));
        QCOMPARE(s.pocetZaznamu(), qint64(25));
    }

    // The callback hears of the start (0 of n) and then of the records as
    // they are written, in order, up to all of them.
    void hlaseniPrubehu()
    {
        SadaVysledku s;
        nacti(s, 300);
        QList<qint64> zapsano;
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        prubeh.hlaseni = [&](const StavPrubehu& stav) {
            if (stav.celkem != 300)
                return false;
            zapsano.append(stav.radku);
            return true;
        };
        QVERIFY(Export_CSV(s, true, '|', cesta(QStringLiteral("p.csv")), prubeh));
        QCOMPARE(zapsano.constFirst(), qint64(0));
        QCOMPARE(zapsano.constLast(), qint64(300));
        QVERIFY(std::is_sorted(zapsano.cbegin(), zapsano.cend()));
        QVERIFY(zapsano.size() > 2);

        // At the usual interval a short walk is reported only at its start.
        zapsano.clear();
        prubeh.intervalMs = 60000;
        QVERIFY(Export_CSV(s, true, '|', cesta(QStringLiteral("p.csv")), prubeh));
        QCOMPARE(zapsano, QList<qint64>{0});
    }

    // Cancelling in the middle of the walk writes nothing and leaves an
    // existing file exactly as it was.
    void zruseni_data() { typy(); }
    void zruseni()
    {
        QFETCH(int, typ);
        SadaVysledku s;
        nacti(s, 20000);
        const QString soubor = cesta(QStringLiteral("existujici"));
        QVERIFY(zapis(soubor, kPuvodni));
        QSignalSpy zmeny(&s, &SadaVysledku::zmenaDat);
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        prubeh.hlaseni = [](const StavPrubehu& stav) { return stav.radku < 15000; };
        QVERIFY(!exportuj(TypExportu(typ), s, soubor, prubeh));
        QCOMPARE(precti(soubor), kPuvodni);
        QCOMPARE(obsahSlozky(), QStringList{QStringLiteral("existujici")});
        QCOMPARE(zmeny.count(), 1);
        QVERIFY(!s.pozastavena());

        // Without an existing file, none is left.
        QVERIFY(!exportuj(TypExportu(typ), s, cesta(QStringLiteral("novy")), prubeh));
        QCOMPARE(obsahSlozky(), QStringList{QStringLiteral("existujici")});
    }

    // An error during the walk ends the export with that error; the existing
    // file stays, nothing is left behind and the notifications are resumed.
    void chybaBehemPruchodu_data() { typy(); }
    void chybaBehemPruchodu()
    {
        QFETCH(int, typ);
        SadaVysledku s;
        nacti(s, 20000);
        const QString soubor = cesta(QStringLiteral("existujici"));
        QVERIFY(zapis(soubor, kPuvodni));
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        prubeh.hlaseni = [](const StavPrubehu& stav) {
            if (stav.radku == 12345)
                throw Chyba(QStringLiteral("Hodnotu nelze přečíst."));
            return true;
        };
        QSignalSpy zmeny(&s, &SadaVysledku::zmenaDat);
        try {
            exportuj(TypExportu(typ), s, soubor, prubeh);
            QFAIL("the error did not pass through");
        } catch (const Chyba& e) {
            QCOMPARE(e.zprava(), QStringLiteral("Hodnotu nelze přečíst."));
        }
        QCOMPARE(precti(soubor), kPuvodni);
        QCOMPARE(obsahSlozky(), QStringList{QStringLiteral("existujici")});
        QCOMPARE(zmeny.count(), 1);
        QVERIFY(!s.pozastavena());
    }

    // A target that cannot be created (its folder is a file) is an error
    // with the file's name and the system's reason.
    void nelzeVytvorit_data() { typy(); }
    void nelzeVytvorit()
    {
        QFETCH(int, typ);
        SadaVysledku s;
        nacti(s, 3);
        QVERIFY(zapis(cesta(QStringLiteral("soubor")), kPuvodni));
        const QString soubor = cesta(QStringLiteral("soubor/vystup"));
        try {
            exportuj(TypExportu(typ), s, soubor);
            QFAIL("no error");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().startsWith(QStringLiteral("Soubor \"%1\" nelze vytvořit.\n").arg(soubor)),
                     qPrintable(e.zprava()));
            QVERIFY(e.zprava().size() > QStringLiteral("Soubor \"%1\" nelze vytvořit.\n").arg(soubor).size());
        }
        QCOMPARE(precti(cesta(QStringLiteral("soubor"))), kPuvodni);
        QVERIFY(!s.pozastavena());
    }

    // A full disk (here: a file-size limit) stops the writes: an error, the
    // existing file as it was, no partial file.
    void plnyDisk_data() { typy(); }
    void plnyDisk()
    {
        QFETCH(int, typ);
        SadaVysledku s;
        nacti(s, 20000);
        const QString soubor = cesta(QStringLiteral("existujici"));
        QVERIFY(zapis(soubor, kPuvodni));
        bool chyba = false;
        QString zprava;
        {
            LimitVelikosti limit(64 * 1024);
            try {
                exportuj(TypExportu(typ), s, soubor);
            } catch (const Chyba& e) {
                chyba = true;
                zprava = e.zprava();
            }
        }
        QVERIFY(chyba);
        QVERIFY2(zprava.startsWith(QStringLiteral("Do souboru \"%1\" nelze zapisovat.\n").arg(soubor))
                     || zprava.startsWith(QStringLiteral("Soubor \"%1\" nelze uložit.\n").arg(soubor)),
                 qPrintable(zprava));
        QCOMPARE(precti(soubor), kPuvodni);
        QCOMPARE(obsahSlozky(), QStringList{QStringLiteral("existujici")});
        QVERIFY(!s.pozastavena());
    }

    // A successful export replaces the whole content of an existing file.
    void prepsani_data() { typy(); }
    void prepsani()
    {
        QFETCH(int, typ);
        SadaVysledku s;
        nacti(s, 2);
        const QString soubor = cesta(QStringLiteral("existujici"));
        QVERIFY(zapis(soubor, QByteArray(100000, '~')));
        QVERIFY(exportuj(TypExportu(typ), s, soubor));
        const QByteArray obsah = precti(soubor);
        QVERIFY(!obsah.contains('~'));
        QVERIFY(obsah.contains("zaznam 00002 "));
        QCOMPARE(obsahSlozky(), QStringList{QStringLiteral("existujici")});
    }
};

QTEST_GUILESS_MAIN(TestExportSoubor)
#include "test_export_soubor.moc"
