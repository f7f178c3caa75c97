#pragma once

#include "sqlite/spojeni.h"

#include <QString>
#include <QStringList>

// Names of all tables (schema objects of type table, SQLite's own included),
// sorted by name, trimmed, one a line, each line ended by CR LF. Empty when
// there is none or the connection is closed.
QString Seznam_Tabulek(Spojeni& db);

// The names of all tables exactly as the schema holds them (nothing trimmed),
// sorted as Seznam_Tabulek sorts them. Throws Chyba when the file is not a
// database.
QStringList tabulkyDatabaze(Spojeni& db);

// Column names of a table in table order, joined by ", ".
QString Seznam_Sloupcu(Spojeni& db, const QString& tabulka);

// The CREATE statement of a table as the schema keeps it; empty when none.
QString SQL_Tabulky(Spojeni& db, const QString& tabulka);

// The longest CREATE statement that the listing shows in full, in
// characters; a longer one is listed cut, with a note.
inline constexpr int kNejdelsiDefinice = 1'000'000;

// A statement broken into lines for the listing: a line break behind every
// comma, runs of blanks shortened, empty lines dropped; every line ends with
// CR LF.
QString Upravit_SQL(const QString& text);

// The whole listing of the "Tabulky" tab for the database file nazevSouboru
// (file name with extension). tabulky: the table names fetched beforehand
// (tabulkyDatabaze). A table whose columns cannot be read (a virtual table
// whose module the library lacks) gets the error in its block instead; the
// rest of the listing is made as usual. Reads the schema only, never a row
// of a table; a definition longer than kNejdelsiDefinice is listed cut.
QString vypisTabulek(Spojeni& db, const QString& nazevSouboru, const QStringList& tabulky);

// The table whose part of the listing (vypisTabulek, cut into lines without
// their line ends) holds line radek (from 0): the one whose "-- T" line with
// its underline stands nearest above it, or the one named by the line itself
// in the list of names; empty when none of tabulky is. For commands that act
// on the table the user points at in the listing.
QString tabulkaVeVypisu(const QStringList& radky, int radek, const QStringList& tabulky);
