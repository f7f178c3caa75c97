// A database file from someone else, any bytes: it is opened as the window
// opens it, listed, every table and view is selected with "SELECT *" under
// the run's stop, and each result goes through every export writer into a
// scratch folder. The properties:
//   - nothing crashes (the sanitizers watch);
//   - opening and the listing stay within their bounds: at most a second of
//     this thread's processor time, at most 200 MB of SQLite's heap, and a
//     listing no longer than a fixed multiple of the file;
//   - the file's bytes are the same after opening, listing and selecting;
//   - every error is the program's Chyba: SQLite's own words behind the
//     connection's name (the window puts a Czech line above them), with the
//     Czech explanation where the program's settings caused the error, or a
//     Czech message of the program's own.
#include "podpora.h"

#include "data/schema.h"
#include "export/export.h"
#include "sql/spoustec.h"
#include "sqlite/ochrana_spojeni.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <ctime>

namespace {

constexpr qint64 kMezOtevreniMs = 1000;
constexpr qint64 kMezPametiSqlite = 200 << 20;
// A SELECT stops after this time or this many rows.
constexpr qint64 kMezDotazuMs = 1000;
constexpr qint64 kMezRadku = 100000;

QByteArray g_vstup;

qint64 casProcesoruMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

qint64 spickaSqlite()
{
    static auto f = reinterpret_cast<decltype(&sqlite3_memory_highwater)>(funkceSqlite("sqlite3_memory_highwater"));
    return f(1);
}

[[noreturn]] void poruseno2(const char* vlastnost, const QString& podrobnosti)
{
    poruseno(vlastnost, podrobnosti + QStringLiteral("\nfile: ") + citelne(g_vstup.left(2000)));
}

void zkontrolujZpravu(const QString& zprava, const char* kde)
{
    static const QString kPredpona = QString::fromLatin1(Spojeni::kJmeno) + QStringLiteral(" : ");
    static const QRegularExpression kCeskePismeno(QStringLiteral("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    bool ok;
    if (zprava.startsWith(kPredpona)) {
        const QString sqlite = zprava.mid(kPredpona.size());
        const QString vysvetleni = ochrana::vysvetleni(sqlite.section(QStringLiteral("\r\n"), 0, 0));
        ok = !sqlite.isEmpty() && (vysvetleni.isEmpty() || zprava.contains(vysvetleni));
    } else {
        ok = zprava.contains(kCeskePismeno);
    }
    if (!ok)
        poruseno2("an error is a Czech message", QString::fromLatin1(kde) + QStringLiteral(": ") + zprava);
}

void zkontrolujSoubor(const QString& soubor, const char* kdy)
{
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        poruseno2("the file is still there", QString::fromLatin1(kdy) + QStringLiteral(": ") + f.errorString());
    if (f.readAll() != g_vstup)
        poruseno2("the file's bytes are unchanged", QString::fromLatin1(kdy));
}

// Runs prace; a Chyba must be a Czech message, anything else breaks the
// properties. False when it failed.
template <typename F>
bool zkus(const char* kde, F&& prace)
{
    try {
        prace();
        return true;
    } catch (const Chyba& e) {
        zkontrolujZpravu(e.zprava(), kde);
    } catch (const std::exception& e) {
        poruseno2("only the program's errors", QString::fromLatin1(kde) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost)
{
    if (velikost > 65536)
        return 0;
    g_vstup = QByteArray(reinterpret_cast<const char*>(data), qsizetype(velikost));
    const QString slozka = docasnaSlozka();
    const QString soubor = slozka + QStringLiteral("/cizi.sqlite");
    for (const char* pripona : {"-journal", "-wal", "-shm"})
        QFile::remove(soubor + QLatin1String(pripona));
    {
        QFile f(soubor);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(g_vstup) != g_vstup.size())
            poruseno("scratch file", f.errorString());
    }

    Spojeni db;
    QStringList tabulky;
    QString vypis;
    spickaSqlite();
    const qint64 zacatek = casProcesoruMs();
    const bool otevreno = zkus("opening", [&] {
        db.otevri(soubor, false);
        tabulky = tabulkyDatabaze(db);
        vypis = vypisTabulek(db, QStringLiteral("cizi.sqlite"), tabulky);
    });
    const qint64 ms = casProcesoruMs() - zacatek;
    const qint64 pamet = spickaSqlite();
    if (ms > kMezOtevreniMs)
        poruseno2("opening and the listing take at most a second", QStringLiteral("%1 ms").arg(ms));
    if (pamet > kMezPametiSqlite)
        poruseno2("opening and the listing take at most 200 MB", QStringLiteral("%1 bytes").arg(pamet));
    if (vypis.size() > 16 * qsizetype(velikost) + 1000)
        poruseno2("the listing grows with the file", QStringLiteral("%1 characters").arg(vypis.size()));
    zkontrolujSoubor(soubor, "after opening and listing");
    if (!otevreno)
        return 0;

    QStringList pohledy;
    zkus("the views", [&] {
        Prikaz p = db.priprav(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'view' ORDER BY 1"));
        while (p.krok())
            pohledy << p.text(0);
    });

    Prubeh hlidac;
    hlidac.hlaseni = [](const StavPrubehu& stav) { return stav.ms < kMezDotazuMs && stav.radku < kMezRadku; };
    int cislo = 0;
    for (const QString& jmeno : tabulky + pohledy) {
        SadaVysledku sada;
        if (!zkus("SELECT *", [&] { spustSQL(db, QStringLiteral("SELECT * FROM %1").arg(uvozIdentifikator(jmeno)), sada, hlidac); }))
            continue;
        if (!sada.otevrena())
            continue;
        for (const TypSouboruExportu& typ : typySouboruExportu()) {
            const QString cil = slozka + QStringLiteral("/export%1").arg(++cislo % 10) + typ.pripona;
            zkus("export", [&] { exportuj(typ.typ, sada, cil); });
        }
    }
    db.zavri();
    zkontrolujSoubor(soubor, "after selecting and exporting");
    return 0;
}
