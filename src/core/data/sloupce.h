#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <vector>

// Where a result column comes from and what the table declares for it.
struct PuvodSloupce {
    QByteArray databaze; // "main", "temp", an attached name; empty for an expression
    QByteArray tabulka;
    QByteArray sloupec;
    bool notNull = false;
    bool aliasRowid = false; // the table's rowid alias (an auto-increment field)
};

// True when the column is the rowid alias of its table: the table's only
// primary-key column, declared exactly INTEGER, in a rowid table (a column
// declared "INTEGER PRIMARY KEY DESC" or a WITHOUT ROWID table's key is an
// ordinary column). Looked up in the named database.
bool jeAliasRowid(sqlite3* db, const QByteArray& databaze, const QByteArray& tabulka,
                  const QByteArray& sloupec);

// The origin of every result column of a prepared statement. aliasRowid is set
// only when the statement reads one table (one database and table name) and
// the table's rowid alias appears once among the result columns, so a key
// read twice (a join of a table with itself) stays an ordinary value.
std::vector<PuvodSloupce> puvodSloupcu(sqlite3* db, sqlite3_stmt* prikaz);
