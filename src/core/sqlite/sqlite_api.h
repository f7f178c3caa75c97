#pragma once

#include <sqlite3.h>

#include <QString>
#include <memory>

// Every SQLite function the program calls, in one list. The header supplies
// only the declarations; the functions are resolved at run time from the
// library file next to the program.
#define TABULOMAT_SQLITE_FUNKCE(X) \
    X(sqlite3_libversion_number)   \
    X(sqlite3_libversion)          \
    X(sqlite3_open_v2)             \
    X(sqlite3_close_v2)            \
    X(sqlite3_errmsg)              \
    X(sqlite3_errstr)              \
    X(sqlite3_extended_result_codes) \
    X(sqlite3_busy_timeout)        \
    X(sqlite3_get_autocommit)      \
    X(sqlite3_db_readonly)         \
    X(sqlite3_exec)                \
    X(sqlite3_prepare_v2)          \
    X(sqlite3_step)                \
    X(sqlite3_reset)               \
    X(sqlite3_finalize)            \
    X(sqlite3_sql)                 \
    X(sqlite3_bind_parameter_count) \
    X(sqlite3_bind_text)           \
    X(sqlite3_bind_int64)          \
    X(sqlite3_bind_double)         \
    X(sqlite3_bind_blob)           \
    X(sqlite3_bind_null)           \
    X(sqlite3_bind_value)          \
    X(sqlite3_changes)             \
    X(sqlite3_last_insert_rowid)   \
    X(sqlite3_set_authorizer)      \
    X(sqlite3_column_count)        \
    X(sqlite3_column_name)         \
    X(sqlite3_column_decltype)     \
    X(sqlite3_column_type)         \
    X(sqlite3_column_int64)        \
    X(sqlite3_column_double)       \
    X(sqlite3_column_text)         \
    X(sqlite3_column_blob)         \
    X(sqlite3_column_bytes)        \
    X(sqlite3_column_value)        \
    X(sqlite3_value_type)          \
    X(sqlite3_value_int64)         \
    X(sqlite3_value_double)        \
    X(sqlite3_value_text)          \
    X(sqlite3_value_blob)          \
    X(sqlite3_value_bytes)         \
    X(sqlite3_table_column_metadata) \
    X(sqlite3_interrupt)           \
    X(sqlite3_complete)            \
    X(sqlite3_progress_handler)    \
    X(sqlite3_db_config)           \
    X(sqlite3_limit)                \
    X(sqlite3_total_changes)

// Functions of newer libraries that the program uses when the library has
// them and does without otherwise; their pointers are null when missing.
//   sqlite3_error_offset (3.38): where in the SQL text an error lies; older
//   libraries still run everything, only the editor cannot point at the
//   failing token.
//   sqlite3_column_table_name, _database_name, _origin_name: which table
//   column a result column comes from. A library built without them
//   (SQLITE_ENABLE_COLUMN_METADATA off) runs everything, but no result can
//   be edited in the grid and no field is told to be the rowid alias.
#define TABULOMAT_SQLITE_VOLITELNE(X) \
    X(sqlite3_error_offset)           \
    X(sqlite3_column_table_name)      \
    X(sqlite3_column_database_name)   \
    X(sqlite3_column_origin_name)

struct SqliteApi {
#define TABULOMAT_SQLITE_UKAZATEL(jmeno) decltype(&::jmeno) jmeno = nullptr;
    TABULOMAT_SQLITE_FUNKCE(TABULOMAT_SQLITE_UKAZATEL)
    TABULOMAT_SQLITE_VOLITELNE(TABULOMAT_SQLITE_UKAZATEL)
#undef TABULOMAT_SQLITE_UKAZATEL
};

namespace sqlite {

// The platform's file name of the library, e.g. "libsqlite3.so.0".
inline constexpr const char* kSouborKnihovny = TABULOMAT_SQLITE_FILE;
// The oldest library the program accepts (it uses the name sqlite_schema).
inline constexpr int kNejstarsiVerze = 3033000;

// Loads the library at an absolute path and resolves every function of the
// list; names the first one missing. Throws Chyba. The optional functions
// are resolved where the library has them.
std::unique_ptr<SqliteApi> nactiKnihovnu(const QString& cesta);

// Remembers the full path of the library; nothing is loaded yet.
void nastavKnihovnu(const QString& plnaCesta);
QString knihovna();

// Loads the library set by nastavKnihovnu() if that has not happened yet and
// checks its version. Throws Chyba with a Czech message on failure.
const SqliteApi& api();

// True once api() has loaded a library.
bool nactena();

// The version check, apart from loading: an empty text for a usable version.
QString kontrolaVerze(int cisloVerze, const QString& textVerze);

} // namespace sqlite
