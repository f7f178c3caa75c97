// Sort and filter benchmark: fetches "SELECT * FROM t" into the result set
// once, then, under Czech regional settings, computes the grid's order of
// the records with the program's own sort and filter (the same call the
// window makes, with a progress callback like the window's): the text column
// "name" in Czech order, the integer column "qty", and the condition "nov"
// ("contains", case and diacritics left out) on "name". Each is timed from
// the call to the finished order, the best of the repetitions; for each the
// peak memory it added above the level before it (the kernel's high-water
// mark, reset before every run) is printed next to the memory of the fetched
// result, the first run (which also loads ICU's collation data) apart, and
// the CPU time of the best run (its threads together). Every
// order is checked: the texts follow the collation, the integers ascend, the
// filtered rows are those that contain the text.
//   bench_razeni <database> <repetitions>
#include "pamet.h"

#include "app/program.h"
#include "data/razeni.h"
#include "data/sada_vysledku.h"
#include "sql/spoustec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

namespace {

// The CPU time of the process (all its threads) in milliseconds.
qint64 casProcesoru()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

struct Mereni {
    qint64 nejlepsiMs = -1;
    qint64 cpuMs = -1; // the CPU time of the run with the best time
    qint64 prvniSpickaKib = 0;
    qint64 spickaKib = 0; // the worst of the runs after the first
    qint64 zaznamu = 0;
};

template <typename F>
Mereni mer(int opakovani, F&& spust)
{
    Mereni m;
    QElapsedTimer hodiny;
    for (int i = 0; i < opakovani + 1; ++i) {
        vynulujSpicku();
        const qint64 pred = udajStavu("VmRSS:");
        const qint64 cpu = casProcesoru();
        hodiny.restart();
        const std::optional<PoradiRadku> poradi = spust();
        const qint64 ms = hodiny.elapsed();
        const qint64 cpuMs = casProcesoru() - cpu;
        const qint64 spicka = udajStavu("VmHWM:") - pred;
        if (!poradi)
            std::exit(1);
        m.zaznamu = poradi->size();
        if (i == 0) {
            m.prvniSpickaKib = spicka;
            continue; // the first run loads ICU's data
        }
        m.spickaKib = qMax(m.spickaKib, spicka);
        if (m.nejlepsiMs < 0 || ms < m.nejlepsiMs) {
            m.nejlepsiMs = ms;
            m.cpuMs = cpuMs;
        }
    }
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_razeni <database> <repetitions>\n");
        return 2;
    }
    const QString databaze = QString::fromLocal8Bit(argv[1]);
    const int opakovani = qMax(1, QByteArray(argv[2]).toInt());
    const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
    QLocale::setDefault(cesky);
    try {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        Spojeni db;
        db.otevri(databaze);
        SadaVysledku sada;
        QElapsedTimer hodiny;
        hodiny.start();
        spustSQL(db, QStringLiteral("SELECT * FROM t"), sada);
        std::printf("fetch rows=%lld ms=%lld result_kib=%lld rss_kib=%lld\n", sada.pocetZaznamu(), hodiny.elapsed(),
                    sada.obsazenaPamet() / 1024, udajStavu("VmRSS:"));
        const int jmeno = sada.indexPole(QStringLiteral("name"));
        const int mnozstvi = sada.indexPole(QStringLiteral("qty"));
        if (jmeno < 0 || mnozstvi < 0)
            return 1;

        // The window's progress callback: a call about every 50 ms.
        qint64 hlaseni = 0;
        Prubeh prubeh;
        prubeh.hlaseni = [&hlaseni](const StavPrubehu&) {
            ++hlaseni;
            return true;
        };
        const RazeniTextu razeni(cesky);

        const Mereni text = mer(opakovani, [&] { return spoctiPoradi(sada, {{jmeno, false}}, {}, cesky, prubeh); });
        {
            const std::optional<PoradiRadku> p = spoctiPoradi(sada, {{jmeno, false}}, {}, cesky);
            for (qint64 i = 1; i < p->size(); ++i)
                if (porovnejBunky(sada.bunka((*p)[i - 1], jmeno), sada.bunka((*p)[i], jmeno), razeni) > 0) {
                    std::fprintf(stderr, "text order wrong at %lld\n", i);
                    return 1;
                }
        }
        const Mereni cela = mer(opakovani, [&] { return spoctiPoradi(sada, {{mnozstvi, false}}, {}, cesky, prubeh); });
        {
            const std::optional<PoradiRadku> p = spoctiPoradi(sada, {{mnozstvi, false}}, {}, cesky);
            for (qint64 i = 1; i < p->size(); ++i)
                if (porovnejBunky(sada.bunka((*p)[i - 1], mnozstvi), sada.bunka((*p)[i], mnozstvi), razeni) > 0) {
                    std::fprintf(stderr, "integer order wrong at %lld\n", i);
                    return 1;
                }
        }
        const MistniFormaty formaty(cesky);
        const CteniPodminky podminka = prectiPodminku(QStringLiteral("nov"), sada.pole(jmeno).deklarovanyTyp, formaty);
        const std::vector<FiltrSloupce> filtr{{jmeno, *podminka.podminka}};
        const Mereni obsahuje = mer(opakovani, [&] { return spoctiPoradi(sada, {}, filtr, cesky, prubeh); });
        {
            qint64 ocekavano = 0;
            for (qint64 r = 0; r < sada.ulozeno(); ++r)
                if (sada.surovyText(r, jmeno).contains(QStringLiteral("nov"), Qt::CaseInsensitive))
                    ++ocekavano;
            if (ocekavano != obsahuje.zaznamu) {
                std::fprintf(stderr, "filter kept %lld rows, expected %lld\n", obsahuje.zaznamu, ocekavano);
                return 1;
            }
        }

        const auto tiskni = [&](const char* jmenoMereni, const Mereni& m) {
            std::printf("%s ms=%lld cpu_ms=%lld rows=%lld peak_above_kib=%lld first_run_peak_above_kib=%lld\n",
                        jmenoMereni, m.nejlepsiMs, m.cpuMs, m.zaznamu, m.spickaKib, m.prvniSpickaKib);
        };
        tiskni("sort_text", text);
        tiskni("sort_int", cela);
        tiskni("filter_contains", obsahuje);
        std::printf("progress_calls=%lld process_peak_kib=%lld\n", hlaseni, udajStavu("VmHWM:"));
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
