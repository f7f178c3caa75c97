#pragma once

#include "sqlite/sqlite_api.h"

#include <QString>

// What every connection is set to when it opens. People open files that
// they did not make; a file's views, triggers, CHECK constraints, defaults,
// generated columns and index expressions run whenever the user's own SQL
// touches them, so they get only what cannot harm or leak:
//   - SQLITE_DBCONFIG_TRUSTED_SCHEMA off: the file's schema may call only
//     the functions and virtual tables that SQLite marks innocuous;
//   - one value, and one row as SQLite stores it, at most kNejdelsiHodnota
//     bytes (SQLite's own limit is ten times that), so that no single
//     function call of a view builds a value of a gigabyte, and none runs
//     for more than about a second (SQLite cannot interrupt one call);
//   - one statement at most kNejdelsiPrikaz bytes (SQLite's usual length,
//     kept whatever the library was built with): the backup writes a BLOB
//     as X'…', twice its size, and the run of a script file must take back
//     the backup of any row the connection can hold;
//   - expressions at most kNejhlubsiVyraz deep (SQLite's usual depth, kept
//     whatever the library was built with);
//   - a prepared statement at most kNejviceInstrukci instructions: a table
//     whose generated columns each use the previous one twice makes SQLite
//     plan a program that doubles with every column, and planning cannot be
//     interrupted.
// The user's own SQL is the job: the defensive mode stays off, so
// writable_schema and the other power-user pragmas still work, and
// "PRAGMA trusted_schema = ON" turns the first setting back on for a file
// the user trusts.
namespace ochrana {

inline constexpr int kNejdelsiHodnota = 100'000'000;
inline constexpr int kNejdelsiPrikaz = 1'000'000'000;
// A backup's INSERT: the row's values in hex or quoted (at most twice their
// bytes), a few bytes per column, the rows before it in the same statement.
static_assert(2LL * kNejdelsiHodnota + (qint64(1) << 24) <= kNejdelsiPrikaz);
inline constexpr int kNejhlubsiVyraz = 1000;
inline constexpr int kNejviceInstrukci = 2'000'000;
// The longest statement of a file's schema. SQLite builds every expression
// of a schema when it first reads it, and that cannot be interrupted: a
// CHECK list of 30 MB costs it seconds and gigabytes before the program sees
// a table name. So the schema is read once when the connection opens, under
// this statement limit (SQLite's parser honours it there; a CHECK list of
// this length costs SQLite about half a second and 100 MB) and under a value
// limit of twice as much (a longer text is not even read, whatever its
// encoding); then both limits are set as above.
inline constexpr int kNejdelsiPrikazSchematu = 1'500'000;

// Applies the settings above to a newly opened connection.
void nastavSpojeni(const SqliteApi& api, sqlite3* db);

// Reads the schema of the newly opened connection under the limits of
// kNejdelsiPrikazSchematu (see there) and sets the full limits.
// Returns the Czech message refusing the file when its schema holds a longer
// statement; an empty text otherwise (any other trouble with the schema
// shows when the schema is used, as before).
QString prectiSchema(const SqliteApi& api, sqlite3* db);

// A Czech line explaining an SQLite message that comes from one of the
// settings above (preceded by CR LF); empty for any other message.
QString vysvetleni(const QString& zpravaSqlite);

} // namespace ochrana
