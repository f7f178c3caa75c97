#pragma once

#include <QString>
#include <QStringList>

// Names as they go into SQL text that the program writes for the user (the
// templates, the SQL script).

// SQLite compares names with only the ASCII letters folded: the name so
// folded (a key for sets and maps of names), and whether two names are one.
QString klicJmena(const QString& jmeno);
bool stejneJmeno(const QString& a, const QString& b);

// A name that SQLite reads as an identifier without quotes: ASCII letters,
// digits, "_" and non-ASCII characters, not starting with a digit, and not one
// of SQLite's keywords (in any letter case).
bool jeProsteJmenoSql(const QString& jmeno);

// The name as it is when it is plain, otherwise quoted as an identifier
// (uvozIdentifikator).
QString jmenoProSql(const QString& jmeno);

// A text as an SQL string literal: enclosed in single quotes, inner single
// quotes doubled ('it''s'). For names that SQL compares as values (the rows
// of sqlite_sequence, sqlite_schema).
QString uvozRetezec(const QString& text);

// The column names made unique the way SQLite names the columns of a table
// made by CREATE TABLE … AS SELECT: a name already used (letter case of ASCII
// letters ignored) loses a ":digits" ending it has and gets ":1", ":2", …
// until it is unique, so the second "id" becomes "id:1". Unique names stay as
// they are. (From the fifth try on SQLite picks a random number; here the
// count goes on, so a name repeated six times or more ends differently.)
QStringList jedinecnaJmena(const QStringList& jmena);

// SQLite's keywords, in upper case.
const QStringList& klicovaSlovaSql();
