/*
 * Sets up what the fuzz targets share: a Qt core application that sees only the program name, the
 * SQLite library loaded from the program's folder, a scratch folder, and a copy of SQLite's
 * default VFS that refuses named files and gives fixed random bytes and a fixed clock. The targets
 * call pripravProstredi first in their initializers; the other helpers rely on the library it
 * sets. funkceSqlite looks up symbols in that library by name. A broken property is printed and
 * aborts the process, so the fuzzer records it as a crash.
 */
#include "podpora.h"

#include "app/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <memory>

namespace {

std::unique_ptr<QCoreApplication> g_aplikace;
std::unique_ptr<QTemporaryDir> g_slozka;

sqlite3_vfs g_vfs;
sqlite3_vfs* g_zaklad = nullptr;

int vfsOtevri(sqlite3_vfs*, sqlite3_filename jmeno, sqlite3_file* soubor, int priznaky, int* vysledek)
{
    // Temporary files (no name) are SQLite's own; a named file would be one
    // that the text asked for.
    if (jmeno)
        return SQLITE_CANTOPEN;
    return g_zaklad->xOpen(g_zaklad, jmeno, soubor, priznaky, vysledek);
}

// Byte i is i*37+11 cut to a char (11, 48, 85, …), the same on every call, so SQLite's random
// values repeat from run to run.
int vfsNahoda(sqlite3_vfs*, int n, char* cil)
{
    for (int i = 0; i < n; ++i)
        cil[i] = char(i * 37 + 11);
    return n;
}

// 2024-03-05 12:00:00 as a Julian day.
constexpr sqlite3_int64 kCasMs = sqlite3_int64(2460375.0 * 86400000.0);

// Reports the same instant as vfsCas64, converted from milliseconds to days.
int vfsCas(sqlite3_vfs*, double* cas)
{
    *cas = double(kCasMs) / 86400000.0;
    return SQLITE_OK;
}

int vfsCas64(sqlite3_vfs*, sqlite3_int64* cas)
{
    *cas = kCasMs;
    return SQLITE_OK;
}

} // namespace

void pripravProstredi(int* argc, char*** argv)
{
    // The fuzzer's options stay the fuzzer's: the application sees its name only.
    static int pocet = 1;
    static char* argumenty[] = {(*argv)[0], nullptr};
    (void)argc;
    g_aplikace = std::make_unique<QCoreApplication>(pocet, argumenty);
    sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    sqlite::api();
    // The scratch folder is removed before the application object is destroyed.
    std::atexit([] {
        g_slozka.reset();
        g_aplikace.reset();
    });
}

QString docasnaSlozka()
{
    if (!g_slozka) {
        const QString vzor = QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/tabulomat_fuzz_XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tabulomat_fuzz_XXXXXX");
        g_slozka = std::make_unique<QTemporaryDir>(vzor);
        if (!g_slozka->isValid())
            poruseno("scratch folder", g_slozka->errorString());
    }
    return g_slozka->path();
}

void* funkceSqlite(const char* jmeno)
{
    // Opened once; later lookups reuse the handle, and a failed open makes every lookup abort.
    static void* knihovna = dlopen(QFile::encodeName(sqlite::knihovna()).constData(), RTLD_NOW | RTLD_LOCAL);
    void* f = knihovna ? dlsym(knihovna, jmeno) : nullptr;
    if (!f)
        poruseno("SQLite function", QString::fromLatin1(jmeno));
    return f;
}

const char* fuzzVfs()
{
    if (!g_zaklad) {
        auto najdi = reinterpret_cast<decltype(&sqlite3_vfs_find)>(funkceSqlite("sqlite3_vfs_find"));
        auto registruj = reinterpret_cast<decltype(&sqlite3_vfs_register)>(funkceSqlite("sqlite3_vfs_register"));
        g_zaklad = najdi(nullptr);
        // The copy keeps the default VFS's other methods. pNext is cleared because registration
        // links the copy in anew. xCurrentTimeInt64 exists only from version 2.
        g_vfs = *g_zaklad;
        g_vfs.zName = "tabulomat_fuzz";
        g_vfs.pNext = nullptr;
        g_vfs.xOpen = vfsOtevri;
        g_vfs.xRandomness = vfsNahoda;
        g_vfs.xCurrentTime = vfsCas;
        if (g_vfs.iVersion >= 2)
            g_vfs.xCurrentTimeInt64 = vfsCas64;
        // The default one, so that SQLite reseeds its random numbers from it.
        registruj(&g_vfs, 1);
    }
    return g_vfs.zName;
}

void pevnaNahoda()
{
    static auto nahoda = reinterpret_cast<decltype(&sqlite3_randomness)>(funkceSqlite("sqlite3_randomness"));
    // A zero count with a null buffer resets SQLite's generator, so it reseeds from vfsNahoda's
    // fixed bytes.
    nahoda(0, nullptr);
}

void poruseno(const char* vlastnost, const QString& podrobnosti)
{
    std::fprintf(stderr, "\n*** Property broken: %s\n%s\n", vlastnost, podrobnosti.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString citelne(const QByteArray& bajty)
{
    QString v;
    for (const char z : bajty) {
        const auto u = static_cast<unsigned char>(z);
        // '%' is escaped too, so the output reads back unambiguously: '%' becomes %25, LF becomes
        // %0a.
        if (u >= 0x20 && u < 0x7F && u != '%')
            v += QLatin1Char(z);
        else
            v += QStringLiteral("%%%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return v;
}
