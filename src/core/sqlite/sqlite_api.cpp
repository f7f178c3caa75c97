/*
 * Loads the SQLite shared library at run time and fills one process-wide SqliteApi table with its
 * function pointers. nastavKnihovnu records the path and drops a table loaded from a different
 * path. api() loads lazily on first use, checks the version, and only then stores the table. A
 * failed load or a refused version therefore leaves the table null, and the next call tries again.
 */
#include "sqlite/sqlite_api.h"

#include "sqlite/chyba.h"

#include <QFileInfo>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sqlite {
namespace {

// g_cesta holds the path nastavKnihovnu set; g_api holds the table loaded from it and stays null
// until api() succeeds.
QString g_cesta;
std::unique_ptr<SqliteApi> g_api;

void* otevriKnihovnu(const QString& cesta, QString& chyba)
{
#ifdef _WIN32
    // With an absolute path, LOAD_WITH_ALTERED_SEARCH_PATH makes Windows look for the library's
    // own dependencies in the library's folder first.
    HMODULE h = LoadLibraryExW(reinterpret_cast<LPCWSTR>(cesta.utf16()), nullptr,
                               LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!h)
        chyba = QStringLiteral("kód chyby %1").arg(GetLastError());
    return reinterpret_cast<void*>(h);
#else
    // RTLD_NOW resolves every symbol at load, so a broken library fails here rather than at a
    // later call; RTLD_LOCAL keeps its symbols out of the global namespace.
    void* h = dlopen(QFile::encodeName(cesta).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        chyba = QString::fromLocal8Bit(dlerror());
    return h;
#endif
}

void* najdiFunkci(void* knihovna, const char* jmeno)
{
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(knihovna), jmeno));
#else
    return dlsym(knihovna, jmeno);
#endif
}

} // namespace

std::unique_ptr<SqliteApi> nactiKnihovnu(const QString& cesta)
{
    // Only an absolute path is accepted, so the platform's library search order never chooses the
    // file.
    if (cesta.isEmpty() || !QFileInfo(cesta).isAbsolute())
        throw Chyba(QStringLiteral("Knihovna SQLite není nastavena (soubor %1).")
                        .arg(QString::fromLatin1(kSouborKnihovny)));
    QString duvod;
    void* h = otevriKnihovnu(cesta, duvod);
    if (!h)
        throw Chyba(QStringLiteral("Knihovnu SQLite %1 nelze načíst: %2").arg(cesta, duvod));
    auto api = std::make_unique<SqliteApi>();
#define TABULOMAT_SQLITE_NAJDI(jmeno)                                                   \
    api->jmeno = reinterpret_cast<decltype(&::jmeno)>(najdiFunkci(h, #jmeno));          \
    if (!api->jmeno)                                                                    \
        throw Chyba(QStringLiteral("V knihovně SQLite %1 chybí funkce %2.")             \
                        .arg(cesta, QStringLiteral(#jmeno)));
    // Each required name is cast to the type sqlite3.h declares for it, and the first one not
    // found throws; the optional names below are stored even when null.
    TABULOMAT_SQLITE_FUNKCE(TABULOMAT_SQLITE_NAJDI)
#undef TABULOMAT_SQLITE_NAJDI
#define TABULOMAT_SQLITE_NAJDI_VOLITELNOU(jmeno) \
    api->jmeno = reinterpret_cast<decltype(&::jmeno)>(najdiFunkci(h, #jmeno));
    TABULOMAT_SQLITE_VOLITELNE(TABULOMAT_SQLITE_NAJDI_VOLITELNOU)
#undef TABULOMAT_SQLITE_NAJDI_VOLITELNOU
    // The library stays loaded until the program ends.
    return api;
}

QString kontrolaVerze(int cisloVerze, const QString& textVerze)
{
    // Versions are encoded as major*1000000 + minor*1000 + patch: 3.33.0 is 3033000 and passes,
    // while 3.32.3 is 3032003 and is refused.
    if (cisloVerze >= kNejstarsiVerze)
        return {};
    return QStringLiteral("Knihovna SQLite má verzi %1; program potřebuje verzi 3.33.0 nebo novější.")
        .arg(textVerze);
}

void nastavKnihovnu(const QString& plnaCesta)
{
    // A different path drops the loaded table so the next api() loads the new file; setting the
    // same path again keeps it.
    if (g_api && plnaCesta != g_cesta)
        g_api.reset();
    g_cesta = plnaCesta;
}

QString knihovna()
{
    return g_cesta;
}

bool nactena()
{
    return g_api != nullptr;
}

const SqliteApi& api()
{
    if (!g_api) {
        auto nove = nactiKnihovnu(g_cesta);
        const QString chyba = kontrolaVerze(nove->sqlite3_libversion_number(),
                                            QString::fromLatin1(nove->sqlite3_libversion()));
        if (!chyba.isEmpty())
            throw Chyba(chyba);
        // The table replaces g_api only after the version check passes.
        g_api = std::move(nove);
    }
    return *g_api;
}

} // namespace sqlite
