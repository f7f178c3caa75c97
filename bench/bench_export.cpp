// Export benchmark: fetches "SELECT * FROM t" into the result set once, then
// exports it with the program's own writers in each format, each timed from
// the call to the committed file, under Czech regional settings. For every
// format it prints the best time of the repetitions, the size of the file and
// the peak memory that the export added above the level before it (the
// kernel's high-water mark, reset before every run), next to the memory of
// the fetched result.
//   bench_export <database> <output folder> <repetitions>
#include "pamet.h"

#include "app/program.h"
#include "data/sada_vysledku.h"
#include "export/export.h"
#include "sql/spoustec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_export <database> <output folder> <repetitions>\n");
        return 2;
    }
    const QString databaze = QString::fromLocal8Bit(argv[1]);
    const QString slozka = QString::fromLocal8Bit(argv[2]);
    const int opakovani = qMax(1, QByteArray(argv[3]).toInt());
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    try {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        Spojeni db;
        db.otevri(databaze);
        SadaVysledku sada;
        QElapsedTimer hodiny;
        hodiny.start();
        spustSQL(db, QStringLiteral("SELECT * FROM t"), sada);
        sada.posledni();
        qint64 spickaProcesu = udajStavu("VmHWM:");
        std::printf("fetch rows=%lld ms=%lld result_kib=%lld rss_kib=%lld peak_kib=%lld\n", sada.pocetZaznamu(),
                    hodiny.elapsed(), sada.obsazenaPamet() / 1024, udajStavu("VmRSS:"), spickaProcesu);

        struct Format {
            const char* jmeno;
            TypExportu typ;
            const char* pripona;
        };
        const Format formaty[] = {{"csv", TypExportu::CSV, ".csv"},
                                  {"json", TypExportu::JSON, ".json"},
                                  {"sql", TypExportu::SQL, ".sql"},
                                  {"html", TypExportu::HTML, ".html"},
                                  {"xml", TypExportu::XML, ".xml"}};
        // The window's progress callback costs a call about every 50 ms.
        qint64 hlaseni = 0;
        Prubeh prubeh;
        prubeh.hlaseni = [&hlaseni](const StavPrubehu&) {
            ++hlaseni;
            return true;
        };
        for (const Format& f : formaty) {
            const QString soubor = slozka + QStringLiteral("/program") + QLatin1String(f.pripona);
            qint64 nejlepsi = -1;
            qint64 spicka = 0;
            for (int i = 0; i < opakovani; ++i) {
                vynulujSpicku();
                const qint64 pred = udajStavu("VmRSS:");
                hodiny.restart();
                if (!exportuj(f.typ, sada, soubor, prubeh))
                    return 1;
                const qint64 ms = hodiny.elapsed();
                const qint64 hwm = udajStavu("VmHWM:");
                spicka = qMax(spicka, hwm - pred);
                spickaProcesu = qMax(spickaProcesu, hwm);
                if (nejlepsi < 0 || ms < nejlepsi)
                    nejlepsi = ms;
            }
            std::printf("export %s program_ms=%lld bytes=%lld peak_above_kib=%lld\n", f.jmeno, nejlepsi,
                        QFileInfo(soubor).size(), spicka);
        }
        std::printf("process peak_kib=%lld progress_calls=%lld\n", spickaProcesu, hlaseni);
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
