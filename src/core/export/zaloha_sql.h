#pragma once

#include "data/prubeh.h"
#include "sqlite/spojeni.h"

#include <QString>

// Writes the whole main database of the connection as an SQL script that
// rebuilds it in an empty database (a backup): the same tables with the same
// rows (rowids and keys included), the same schema (sqlite_schema equal in
// type, name, tbl_name and sql, in the same order), the page size, auto_vacuum, user_version and application_id.
//
// The script, every line ending with CR LF:
//   PRAGMA foreign_keys=OFF;   (outside the transaction, where it counts)
//   BEGIN TRANSACTION;
//   PRAGMA encoding (of a UTF-16 database only), page_size, auto_vacuum,
//     user_version, application_id;
//   the objects in the order of sqlite_schema: each table's CREATE statement
//     and its rows, in rowid order (key order for WITHOUT ROWID), as INSERT
//     statements of up to a hundred rows, one row a line, generated columns
//     left out; each index, view and trigger in its place (behind its table
//     and that table's rows);
//   the contents of sqlite_sequence;
//   COMMIT;
// The rows, sqlite_sequence, the indexes and the triggers are named in main
// (INSERT INTO main."t"…, CREATE INDEX main.i…), so that a TEMP table of the
// same name on the restoring connection takes nothing.
// Virtual tables and the tables that hold their data are written as the
// sqlite3 shell's .dump writes them (see zaloha_sql.cpp).
//
// The rows are read inside one read transaction (or inside the transaction
// the connection has open), so the file is one consistent state. The file is
// written through QSaveFile. Progress: records written of the records of all
// tables (celkem -1 while they are counted). Returns false when the progress
// callback cancelled; throws Chyba on failure. In both cases an existing file
// stays as it was.
bool Zaloha_SQL(Spojeni& db, const QString& soubor, const Prubeh& prubeh = {});
