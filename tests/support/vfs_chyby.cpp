/*
 * Builds a VFS that copies SQLite's default one, enlarges each file by a Soubor header, and routes
 * every file method through wrappers that forward to the default VFS's file stored right behind
 * that header. Only xWrite, xSync and xLock consult selhat(), which counts calls of the armed
 * kinds and returns an I/O error code instead of forwarding. The counters are globals shared by
 * all files and connections; nastav() sets them, and pocet() and selhalo() read them.
 */
#include "vfs_chyby.h"

#include "sqlite/sqlite_api.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

// g_vfs is the default VFS with its own name, file size and xOpen; g_zaklad keeps the original for
// the real opening; g_metody is the method table each wrapped file gets.
sqlite3_vfs g_vfs;
sqlite3_vfs* g_zaklad = nullptr;
sqlite3_io_methods g_metody;

// Armed state: the mask of kinds, the target call number, whether later calls fail too, the calls
// counted so far, and whether a failure was given.
int g_druhy = 0;
int g_n = 0;
bool g_trvale = false;
int g_pocet = 0;
bool g_selhalo = false;

// One file: ours in front, the default VFS's right behind it.
struct Soubor {
    sqlite3_file zaklad;
    // SQLite allocates szOsFile bytes per file, so the default VFS's file occupies the bytes
    // directly after this header.
    sqlite3_file* skutecny() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

Soubor* s(sqlite3_file* f)
{
    return reinterpret_cast<Soubor*>(f);
}

const sqlite3_io_methods* m(sqlite3_file* f)
{
    return s(f)->skutecny()->pMethods;
}

// True when this call of the kind is to fail.
bool selhat(int druh)
{
    if (!(g_druhy & druh))
        return false;
    ++g_pocet;
    // With n = 3 and trvale, calls 1 and 2 pass and calls 3, 4, 5 and so on fail; without trvale,
    // only call 3 fails. With n = 0, matching calls are counted but never fail.
    if (g_pocet == g_n || (g_trvale && g_n > 0 && g_pocet > g_n)) {
        g_selhalo = true;
        return true;
    }
    return false;
}

int xClose(sqlite3_file* f)
{
    return m(f)->xClose(s(f)->skutecny());
}
int xRead(sqlite3_file* f, void* cil, int n, sqlite3_int64 kde)
{
    return m(f)->xRead(s(f)->skutecny(), cil, n, kde);
}
int xWrite(sqlite3_file* f, const void* zdroj, int n, sqlite3_int64 kde)
{
    if (selhat(VfsChyby::Zapis))
        return SQLITE_IOERR_WRITE;
    return m(f)->xWrite(s(f)->skutecny(), zdroj, n, kde);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 velikost)
{
    return m(f)->xTruncate(s(f)->skutecny(), velikost);
}
int xSync(sqlite3_file* f, int priznaky)
{
    if (selhat(VfsChyby::Synchronizace))
        return SQLITE_IOERR_FSYNC;
    return m(f)->xSync(s(f)->skutecny(), priznaky);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* velikost)
{
    return m(f)->xFileSize(s(f)->skutecny(), velikost);
}
int xLock(sqlite3_file* f, int zamek)
{
    if (selhat(VfsChyby::Zamek))
        return SQLITE_IOERR_LOCK;
    return m(f)->xLock(s(f)->skutecny(), zamek);
}
int xUnlock(sqlite3_file* f, int zamek)
{
    return m(f)->xUnlock(s(f)->skutecny(), zamek);
}
int xCheckReservedLock(sqlite3_file* f, int* vysledek)
{
    return m(f)->xCheckReservedLock(s(f)->skutecny(), vysledek);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return m(f)->xFileControl(s(f)->skutecny(), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return m(f)->xSectorSize(s(f)->skutecny());
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return m(f)->xDeviceCharacteristics(s(f)->skutecny());
}
int xShmMap(sqlite3_file* f, int i, int velikost, int rozsirit, void volatile** p)
{
    return m(f)->xShmMap(s(f)->skutecny(), i, velikost, rozsirit, p);
}
int xShmLock(sqlite3_file* f, int od, int n, int priznaky)
{
    return m(f)->xShmLock(s(f)->skutecny(), od, n, priznaky);
}
void xShmBarrier(sqlite3_file* f)
{
    m(f)->xShmBarrier(s(f)->skutecny());
}
int xShmUnmap(sqlite3_file* f, int smazat)
{
    return m(f)->xShmUnmap(s(f)->skutecny(), smazat);
}
int xFetch(sqlite3_file* f, sqlite3_int64 kde, int n, void** p)
{
    return m(f)->xFetch(s(f)->skutecny(), kde, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 kde, void* p)
{
    return m(f)->xUnfetch(s(f)->skutecny(), kde, p);
}

int vfsOtevri(sqlite3_vfs*, sqlite3_filename jmeno, sqlite3_file* f, int priznaky, int* vysledek)
{
    sqlite3_file* skutecny = s(f)->skutecny();
    const int rc = g_zaklad->xOpen(g_zaklad, jmeno, skutecny, priznaky, vysledek);
    // Mirrors the inner file: a null method table from the default open stays null on the outer
    // file, and any other table is replaced by the wrapping one.
    f->pMethods = skutecny->pMethods ? &g_metody : nullptr;
    return rc;
}

void* funkce(const char* jmeno)
{
    // Looks the symbol up in the library file that sqlite::knihovna() names, and aborts when the
    // library or the symbol cannot be found, so registruj() never calls through a null pointer.
    void* knihovna = dlopen(QFile::encodeName(sqlite::knihovna()).constData(), RTLD_NOW | RTLD_LOCAL);
    void* f = knihovna ? dlsym(knihovna, jmeno) : nullptr;
    if (!f)
        std::abort();
    return f;
}

} // namespace

void VfsChyby::registruj()
{
    // A second call returns at once, so g_vfs is copied and registered only once.
    if (g_zaklad)
        return;
    // Loads SQLite before its symbols are looked up here.
    sqlite::api();
    auto najdi = reinterpret_cast<decltype(&sqlite3_vfs_find)>(funkce("sqlite3_vfs_find"));
    auto registrujVfs = reinterpret_cast<decltype(&sqlite3_vfs_register)>(funkce("sqlite3_vfs_register"));
    g_zaklad = najdi(nullptr);
    g_vfs = *g_zaklad;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "tabulomat_chyby";
    // For example, with a default szOsFile of 120 and an 8-byte Soubor on a 64-bit build, SQLite
    // gives each file 128 bytes.
    g_vfs.szOsFile = int(sizeof(Soubor)) + g_zaklad->szOsFile;
    g_vfs.xOpen = vfsOtevri;

    // The default VFS's files all have version 3 methods.
    std::memset(&g_metody, 0, sizeof g_metody);
    g_metody.iVersion = 3;
    g_metody.xClose = xClose;
    g_metody.xRead = xRead;
    g_metody.xWrite = xWrite;
    g_metody.xTruncate = xTruncate;
    g_metody.xSync = xSync;
    g_metody.xFileSize = xFileSize;
    g_metody.xLock = xLock;
    g_metody.xUnlock = xUnlock;
    g_metody.xCheckReservedLock = xCheckReservedLock;
    g_metody.xFileControl = xFileControl;
    g_metody.xSectorSize = xSectorSize;
    g_metody.xDeviceCharacteristics = xDeviceCharacteristics;
    g_metody.xShmMap = xShmMap;
    g_metody.xShmLock = xShmLock;
    g_metody.xShmBarrier = xShmBarrier;
    g_metody.xShmUnmap = xShmUnmap;
    g_metody.xFetch = xFetch;
    g_metody.xUnfetch = xUnfetch;
    // The 1 makes this the default VFS, so connections opened without naming a VFS pass through
    // the wrappers.
    registrujVfs(&g_vfs, 1);
}

void VfsChyby::nastav(int druhy, int n, bool trvale)
{
    g_druhy = druhy;
    g_n = n;
    g_trvale = trvale;
    g_pocet = 0;
    g_selhalo = false;
}

int VfsChyby::pocet()
{
    return g_pocet;
}

bool VfsChyby::selhalo()
{
    return g_selhalo;
}
