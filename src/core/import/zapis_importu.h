#pragma once

#include "data/prubeh.h"
#include "data/struktura_tabulky.h"
#include "import/tabulka_importu.h"
#include "sqlite/spojeni.h"

#include <QString>

// How many failing records the message lists by name.
inline constexpr int kVypsanychChyb = 20;

// Appends every record of the in-memory table to the table as a new row, the
// fields paired with the table's columns by position. A row names only the
// columns that hold a value (the others take the table's default; a record
// without any value is inserted with DEFAULT VALUES) and never the table's
// auto-increment column, whose keys SQLite assigns. One prepared statement per
// set of named columns, values bound.
//
// All or nothing: the rows go in one transaction, or in a savepoint when a
// transaction is already open. When any record is refused, nothing is written
// and Chyba lists the failing records (number, column where it is known, the
// reason): the first kVypsanychChyb and the count of the rest. When SQLite
// ends the transaction itself at a refused record (ON CONFLICT ROLLBACK,
// RAISE(ROLLBACK) in a trigger), the writing stops there and the message says
// so, and that a transaction open before the import went with it. Returns false,
// with nothing written, when the progress callback cancelled.
//
// vytvoreni: for a new table, its CREATE TABLE (sqlNoveTabulky), run first
// in the same transaction, so that a refused or cancelled import leaves no
// table behind; the table's columns are then those of the in-memory table.
bool importujZaznamy(Spojeni& db, const QString& tabulka, const TabulkaImportu& data,
                     const Prubeh& prubeh = {}, const QString& vytvoreni = QString());
