// Fetch benchmark: "SELECT * FROM t" through the program's own run path
// (comment removal, statement run, fetch of every row into the result set,
// move to the last record) against a bare sqlite3_step loop that copies every
// value into a compact store (16-byte cells in blocks, bytes in an arena).
// Both run in this process, alternately; each run's peak memory is measured
// from the kernel's high-water mark, which is reset before every run.
//   bench_fetch <database> <repetitions> [--grid]
#include "mrizka/model_vysledku.h"

#include "pamet.h"

#include "app/program.h"
#include "data/sada_vysledku.h"
#include "sql/komentare.h"
#include "sql/spoustec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Result of one timed run: wall time in milliseconds, the peak memory noted beside it, and the row
// count the run itself returned.
struct Mereni {
    qint64 ms = 0;
    qint64 spickaKiB = 0; // peak resident memory above the level before the run
    qint64 radku = 0;
};

// Resets the high-water mark before reading the resident level, so the mark read after the run
// holds only this run's peak. The difference is that peak above the starting level, in KiB.
template <typename F>
Mereni mer(F&& beh)
{
    vynulujSpicku();
    const qint64 pred = udajStavu("VmRSS:");
    QElapsedTimer hodiny;
    hodiny.start();
    Mereni m;
    m.radku = beh();
    m.ms = hodiny.elapsed();
    m.spickaKiB = udajStavu("VmHWM:") - pred;
    return m;
}

// The bare loop's store.
struct HolaBunka {
    // One 8-byte slot holds the integer, the double or the pointer to copied bytes, chosen by typ.
    // With n and typ beside it, padding makes the cell 16 bytes.
    union {
        qint64 i;
        double d;
        const char* p;
    };
    quint32 n;
    quint8 typ;
};

// Cells come in blocks of 65,536 and bytes in chunks of at least 1 MiB. Blocks are never moved, so
// references returned by nova stay valid while the store lives. vBloku starts at kBlok, so the
// first call allocates the first block.
struct HoleUloziste {
    static constexpr size_t kBlok = 1 << 16;
    static constexpr size_t kKus = 1 << 20;
    std::vector<std::unique_ptr<HolaBunka[]>> bloky;
    std::vector<std::unique_ptr<char[]>> kusy;
    size_t volno = 0;
    char* dalsi = nullptr;
    size_t vBloku = kBlok;

    // Cells are left uninitialised by make_unique_for_overwrite, so the caller must set every
    // field it later reads.
    HolaBunka& nova()
    {
        if (vBloku == kBlok) {
            bloky.push_back(std::make_unique_for_overwrite<HolaBunka[]>(kBlok));
            vBloku = 0;
        }
        return bloky.back()[vBloku++];
    }
    // Bump allocation: when n exceeds what is left, a new chunk of max(n, kKus) is taken and the
    // old chunk's remainder is abandoned. For example, with 600 KiB left, a 700 KiB request opens
    // a new 1 MiB chunk, which then has 324 KiB left.
    char* alokuj(size_t n)
    {
        if (n > volno) {
            const size_t v = std::max(n, kKus);
            kusy.push_back(std::make_unique_for_overwrite<char[]>(v));
            dalsi = kusy.back().get();
            volno = v;
        }
        char* r = dalsi;
        dalsi += n;
        volno -= n;
        return r;
    }
};

// Steps through every row and copies each column into a cell. Text and blob bytes go into the
// arena, because SQLite's pointers are only good until the next step. Returns the number of rows.
qint64 holaSmycka(Spojeni& db)
{
    const SqliteApi& a = sqlite::api();
    HoleUloziste u;
    sqlite3_stmt* s = nullptr;
    a.sqlite3_prepare_v2(db.handle(), "SELECT * FROM t", -1, &s, nullptr);
    const int sloupcu = a.sqlite3_column_count(s);
    qint64 radku = 0;
    while (a.sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sloupcu; ++c) {
            HolaBunka& b = u.nova();
            b.typ = quint8(a.sqlite3_column_type(s, c));
            b.n = 0;
            switch (b.typ) {
            case SQLITE_INTEGER: b.i = a.sqlite3_column_int64(s, c); break;
            case SQLITE_FLOAT: b.d = a.sqlite3_column_double(s, c); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // The byte count is read after the pointer is fetched, so it matches the form
                // (text or blob) just obtained.
                const void* z = b.typ == SQLITE_TEXT ? static_cast<const void*>(a.sqlite3_column_text(s, c))
                                                     : a.sqlite3_column_blob(s, c);
                b.n = quint32(a.sqlite3_column_bytes(s, c));
                char* cil = u.alokuj(b.n);
                std::memcpy(cil, z, b.n);
                b.p = cil;
                break;
            }
            // NULL and any other type keep their type code and a zero value.
            default: b.i = 0; break;
            }
        }
        ++radku;
    }
    a.sqlite3_finalize(s);
    return radku;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_fetch <database> <repetitions> [--grid]\n");
        return 2;
    }
    const QString soubor = QString::fromLocal8Bit(argv[1]);
    // A zero or unparsable count still gives one run.
    const int opakovani = std::max(1, atoi(argv[2]));
    const bool mrizka = argc > 3 && std::strcmp(argv[3], "--grid") == 0;
    try {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        Spojeni db;
        db.otevri(soubor);
        std::vector<Mereni> program, hola;
        // Each repetition runs the program path and then the bare loop, so the two sets of runs
        // are interleaved.
        for (int i = 0; i < opakovani; ++i) {
            program.push_back(mer([&] {
                SadaVysledku sada;
                QString text = QStringLiteral("SELECT * FROM t");
                Odstranit_Komentare(text);
                spustSQL(db, text, sada);
                sada.posledni();
                return sada.pocetZaznamu();
            }));
            hola.push_back(mer([&] { return holaSmycka(db); }));
        }
        // Keeps the fastest run's time and rows but the worst peak of all runs. For example, times
        // 120 and 110 with peaks 9,000 and 9,500 give 110 ms and 9,500 KiB.
        auto nejlepsi = [](std::vector<Mereni> v) {
            std::sort(v.begin(), v.end(), [](const Mereni& a, const Mereni& b) { return a.ms < b.ms; });
            Mereni m = v.front();
            for (const Mereni& x : v)
                m.spickaKiB = std::max(m.spickaKiB, x.spickaKiB);
            return m;
        };
        const Mereni p = nejlepsi(program);
        const Mereni h = nejlepsi(hola);
        std::printf("rows=%lld program_ms=%lld bare_ms=%lld program_peak_kib=%lld bare_peak_kib=%lld\n",
                    p.radku, p.ms, h.ms, p.spickaKiB, h.spickaKiB);

        if (mrizka) {
            // The grid over the whole result: show it, jump to the end, paint.
            SadaVysledku sada;
            spustSQL(db, QStringLiteral("SELECT * FROM t"), sada);
            ModelVysledku model(sada);
            QTableView pohled;
            pohled.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            pohled.resize(1000, 700);
            QElapsedTimer hodiny;
            hodiny.start();
            pohled.setModel(&model);
            pohled.show();
            app.processEvents();
            // restart() returns the elapsed time and starts the next interval.
            const qint64 zobrazeni = hodiny.restart();
            pohled.scrollToBottom();
            pohled.repaint();
            app.processEvents();
            const qint64 konec = hodiny.restart();
            for (int i = 0; i < 200; ++i) {
                // Integer division makes the step maximum/200, so the last position is short of
                // the end. For example, a maximum of 1,000,000 gives steps of 5,000 up to 995,000.
                pohled.verticalScrollBar()->setValue(pohled.verticalScrollBar()->maximum() / 200 * i);
                pohled.repaint();
            }
            const qint64 posun = hodiny.elapsed();
            std::printf("grid_show_ms=%lld grid_scroll_to_end_ms=%lld grid_200_pages_ms=%lld\n", zobrazeni,
                        konec, posun);

            // A page of the grid over a column of 10 MB texts: painted ten
            // times, the time of one paint.
            Spojeni pamet;
            pamet.otevri(QStringLiteral(":memory:"));
            SadaVysledku velke;
            spustSQL(pamet,
                     QStringLiteral("WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 30)"
                                    " SELECT i, replace(hex(zeroblob(2500000)), '0', 'č') AS v FROM r"),
                     velke);
            ModelVysledku modelVelkych(velke);
            pohled.setModel(&modelVelkych);
            pohled.setColumnWidth(1, 600);
            app.processEvents();
            hodiny.restart();
            for (int i = 0; i < 10; ++i)
                pohled.repaint();
            std::printf("grid_page_10mb_values_ms=%.1f\n", double(hodiny.elapsed()) / 10.0);
            // modelVelkych is declared after pohled and is destroyed before it, so the view is
            // detached from it first.
            pohled.setModel(nullptr);
        }
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
