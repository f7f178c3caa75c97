#pragma once

#include "sqlite/spojeni.h"

#include <QString>

// Names of all tables (schema objects of type table, SQLite's own included),
// sorted by name, trimmed, one a line, each line ended by CR LF. Empty when
// there is none or the connection is closed.
QString Seznam_Tabulek(Spojeni& db);

// Column names of a table in table order, joined by ", ".
QString Seznam_Sloupcu(Spojeni& db, const QString& tabulka);

// The CREATE statement of a table as the schema keeps it; empty when none.
QString SQL_Tabulky(Spojeni& db, const QString& tabulka);

// A statement broken into lines for the listing: a line break behind every
// comma, runs of blanks shortened, empty lines dropped; every line ends with
// CR LF.
QString Upravit_SQL(const QString& text);

// The whole listing of the "Tabulky" tab for the database file nazevSouboru
// (file name with extension). tabulky: the table list fetched beforehand.
QString vypisTabulek(Spojeni& db, const QString& nazevSouboru, const QString& tabulky);
