// Backup and restore benchmark, one run per process (the script times the
// whole process and reads its peak memory, as it does for the sqlite3 shell):
//   bench_zaloha dump <database> <script>   the program's backup of the database
//   bench_zaloha run <database> <script>    the program's run of the script into
//                                           the database (made anew, empty)
//   bench_zaloha cti <unused> <script>      the statement reader alone over the
//                                           script: read_ms=… statements=…
// Prints the statements run (run) and the progress calls the work made.
#include "app/program.h"
#include "export/zaloha_sql.h"
#include "sql/skript_ze_souboru.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_zaloha dump|run|cti <database> <script>\n");
        return 2;
    }
    const QByteArray druh(argv[1]);
    const QString databaze = QString::fromLocal8Bit(argv[2]);
    const QString skript = QString::fromLocal8Bit(argv[3]);
    // The window's progress callback costs a call about every 50 ms.
    qint64 hlaseni = 0;
    Prubeh prubeh;
    prubeh.hlaseni = [&hlaseni](const StavPrubehu&) {
        ++hlaseni;
        return true;
    };
    try {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        if (druh == "dump") {
            Spojeni db;
            db.otevri(databaze, false);
            if (!Zaloha_SQL(db, skript, prubeh))
                return 1;
            std::printf("dump progress_calls=%lld\n", hlaseni);
        } else if (druh == "run") {
            for (const char* pripona : {"", "-journal", "-wal"})
                QFile::remove(databaze + QLatin1String(pripona));
            Spojeni db;
            db.otevri(databaze);
            StavSkriptu stav;
            if (!spustSkriptZeSouboru(db, skript, stav, prubeh))
                return 1;
            std::printf("run statements=%lld progress_calls=%lld\n", stav.prikazu, hlaseni);
        } else if (druh == "cti") {
            QFile f(skript);
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            QElapsedTimer hodiny;
            hodiny.start();
            CteckaPrikazu ctecka(f);
            qint64 prikazu = 0;
            while (ctecka.dalsi())
                ++prikazu;
            std::printf("read_ms=%lld statements=%lld bytes=%lld\n", hodiny.elapsed(), prikazu, f.size());
        } else {
            return 2;
        }
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
