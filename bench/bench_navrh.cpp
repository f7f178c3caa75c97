// Table designer benchmark: one change of a big table through the core, as
// the designer window makes it (one process per run; the script times the
// shell beside it):
//   bench_navrh <database> <plan.sql>
// The table t of generuj_db gets its column "note" moved to the front and
// "qty" retyped to TEXT, which rebuilds it and makes the check of the values
// read every row of "qty". Writes the plan's SQL (as the window shows it)
// to plan.sql and prints
//   plan_ms=… check_ms=… run_ms=… check_gap_ms=… run_gap_ms=… warnings=…
// where the gaps are the longest times between two progress calls, the
// window painting and "Storno" answering at least that often.
#include "app/program.h"
#include "navrh/definice_tabulky.h"
#include "navrh/zmena_tabulky.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_navrh <database> <plan.sql>\n");
        return 2;
    }
    try {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        Spojeni db;
        db.otevri(QString::fromLocal8Bit(argv[1]), false);
        QElapsedTimer hodiny, mezera;
        qint64 nejdelsi = 0;
        int krokMezery = 0; // the statement (from 1) whose call ended the longest gap
        Prubeh prubeh;
        prubeh.hlaseni = [&](const StavPrubehu& s) {
            const qint64 m = mezera.restart();
            if (m > nejdelsi) {
                nejdelsi = m;
                krokMezery = s.prikaz;
            }
            return true;
        };

        hodiny.start();
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        nova.sloupce.move(nova.sloupec(QStringLiteral("note")), 0);
        nova.sloupce[nova.sloupec(QStringLiteral("qty"))].typ = QStringLiteral("TEXT");
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        const qint64 planMs = hodiny.restart();

        mezera.start();
        const std::optional<QStringList> varovani = zkontrolujHodnoty(db, puvodni, nova, prubeh);
        const qint64 kontrolaMs = hodiny.restart();
        const qint64 mezeraKontroly = qMax(nejdelsi, mezera.elapsed());

        nejdelsi = 0;
        mezera.restart();
        if (!provedZmenu(db, plan, prubeh))
            return 1;
        const qint64 behMs = hodiny.elapsed();
        if (mezera.elapsed() > nejdelsi)
            krokMezery = -1; // the commit
        const qint64 mezeraBehu = qMax(nejdelsi, mezera.elapsed());

        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::WriteOnly) || f.write(plan.text().toUtf8()) < 0)
            return 1;
        std::printf("plan_ms=%lld check_ms=%lld run_ms=%lld check_gap_ms=%lld run_gap_ms=%lld warnings=%lld\n",
                    planMs, kontrolaMs, behMs, mezeraKontroly, mezeraBehu, varovani ? qint64(varovani->size()) : -1);
        std::fprintf(stderr, "longest gap of the run before statement %d of %lld (-1: the commit)\n", krokMezery,
                     qint64(plan.kroky.size()));
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
