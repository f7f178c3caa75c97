// Import benchmark: fetches "SELECT * FROM t" (its time and the peak memory it
// adds), exports it to XML with the program's own writer, then, for each
// repetition, loads the file into the in-memory table of the import (time and
// peak memory added above the level before it) and appends the records to an
// empty copy of the table in a new database (time). The same for the rows as
// CSV (a file given, written by the sqlite3 shell with a header) and as the
// program's own JSON export. Czech regional settings.
//   bench_import <database> <output folder> <repetitions> [<CSV file>]
#include "pamet.h"

#include "app/program.h"
#include "data/hodnota.h"
#include "export/export_json.h"
#include "export/export_xml.h"
#include "import/cteni_xml.h"
#include "import/import_souboru.h"
#include "import/zapis_importu.h"
#include "sql/spoustec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bench_import <database> <output folder> <repetitions> [<CSV file>]\n");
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
        const QString soubor = slozka + QStringLiteral("/import.xml");
        qint64 spickaProcesu = 0;
        QString schema;
        {
            SadaVysledku sada;
            vynulujSpicku();
            const qint64 pred = udajStavu("VmRSS:");
            QElapsedTimer hodiny;
            hodiny.start();
            spustSQL(db, QStringLiteral("SELECT * FROM t"), sada);
            const qint64 ms = hodiny.elapsed();
            const qint64 spicka = udajStavu("VmHWM:") - pred;
            std::printf("fetch rows=%lld ms=%lld peak_above_kib=%lld result_kib=%lld\n", sada.pocetZaznamu(), ms,
                        spicka, sada.obsazenaPamet() / 1024);
            hodiny.restart();
            Export_XML(sada, soubor);
            std::printf("export xml ms=%lld bytes=%lld\n", hodiny.elapsed(), QFileInfo(soubor).size());
            if (argc == 5) {
                hodiny.restart();
                Export_JSON(sada, slozka + QStringLiteral("/import.json"));
                std::printf("export json ms=%lld bytes=%lld\n", hodiny.elapsed(),
                            QFileInfo(slozka + QStringLiteral("/import.json")).size());
            }
            spickaProcesu = udajStavu("VmHWM:");
            SadaVysledku s;
            spustSQL(db, QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 't'"), s);
            schema = s.surovyText(0, 0);
        }
        // Best of the repetitions: load (and its peak memory) and append.
        const auto mer = [&](const char* nazev, const std::function<bool(TabulkaImportu&)>& nacti) {
            qint64 nejlepsiCteni = -1, nejlepsiZapis = -1, spickaCteni = 0, zaznamu = 0;
            for (int i = 0; i < opakovani; ++i) {
                const QString cil = slozka + QStringLiteral("/cil%1.sqlite").arg(i);
                QFile::remove(cil);
                Spojeni cilova;
                cilova.otevri(cil);
                cilova.proved(schema);
                TabulkaImportu tabulka;
                tabulka.priprav(Struktura_Tabulky(cilova, QStringLiteral("t")));
                vynulujSpicku();
                const qint64 pred = udajStavu("VmRSS:");
                QElapsedTimer hodiny;
                hodiny.start();
                if (!nacti(tabulka))
                    return false;
                const qint64 cteni = hodiny.elapsed();
                spickaCteni = qMax(spickaCteni, udajStavu("VmHWM:") - pred);
                hodiny.restart();
                if (!importujZaznamy(cilova, QStringLiteral("t"), tabulka))
                    return false;
                const qint64 zapis = hodiny.elapsed();
                spickaProcesu = qMax(spickaProcesu, udajStavu("VmHWM:"));
                zaznamu = tabulka.pocetZaznamu();
                if (nejlepsiCteni < 0 || cteni + zapis < nejlepsiCteni + nejlepsiZapis) {
                    nejlepsiCteni = cteni;
                    nejlepsiZapis = zapis;
                }
                cilova.zavri();
                QFile::remove(cil);
            }
            std::printf("%s records=%lld load_ms=%lld append_ms=%lld load_peak_above_kib=%lld\n", nazev, zaznamu,
                        nejlepsiCteni, nejlepsiZapis, spickaCteni);
            return true;
        };
        if (!mer("import", [&](TabulkaImportu& t) { return Nacist_XML(soubor, t, MistniFormaty()); }))
            return 1;
        if (argc == 5) {
            const QString csv = QString::fromLocal8Bit(argv[4]);
            if (!mer("import_csv", [&](TabulkaImportu& t) {
                    return Nacist_Soubor(csv, FormatImportu::Csv, {}, t, MistniFormaty());
                }))
                return 1;
            const QString json = slozka + QStringLiteral("/import.json");
            if (!mer("import_json", [&](TabulkaImportu& t) {
                    return Nacist_Soubor(json, FormatImportu::Json, {}, t, MistniFormaty());
                }))
                return 1;
        }
        std::printf("process peak_kib=%lld\n", spickaProcesu);
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
