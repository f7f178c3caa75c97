#pragma once

#include "sqlite/spojeni.h"

#include <QString>
#include <vector>

class SadaVysledku;

// A column of the table whose rows a result edits.
struct SloupecTabulky {
    QString jmeno;
    QString deklarovanyTyp;
    QString vychozi;         // the DEFAULT as the schema writes it; empty: none
    bool notNull = false;
    bool generovany = false; // GENERATED ALWAYS AS: the database computes it
    int klic = 0;            // position in the PRIMARY KEY from 1; 0: not in it
};

// Where the edits of a result go, and how a row of the result is found in
// its table.
struct CilUprav {
    static constexpr int kRowid = -1;

    QString databaze; // "main", "temp" or an attached database's name
    QString tabulka;
    bool bezRowid = false; // WITHOUT ROWID: rows found by the primary key
    bool strict = false;
    std::vector<SloupecTabulky> sloupce; // in table order
    // Per stored result column: its column in sloupce, or kRowid.
    std::vector<int> zVysledku;
    // The stored result columns that find a row: the rowid or its alias, or
    // every primary-key column of a WITHOUT ROWID table.
    std::vector<int> klic;
    // How SQL names the rowid here ("rowid", "_rowid_" or "oid", the first
    // that no column shadows); empty when the table has none to name.
    QString jmenoRowid;

    // The table's name for SQL: "databaze"."tabulka".
    QString jmenoSql() const;
    // The SQL name of the table column behind a stored result column.
    QString sloupecSql(int sloupecVysledku) const;
};

// Whether a fetched result can be edited in the grid: all its columns come
// from one table, read directly (no view, no other table, the table once)
// and it holds the table's key. duvod tells the user why not.
struct Upravitelnost {
    QString duvod;
    CilUprav cil;
    bool lze() const { return duvod.isEmpty(); }
};

// Reads the schema and prepares the result's statement once more with
// EXPLAIN (nothing runs): which tables and views it reads. Never throws; a
// failure to find out makes the result read-only with the reason.
Upravitelnost zjistiUpravitelnost(Spojeni& db, const SadaVysledku& sada);

// The SELECT that edits a table of the main database: every column of the
// table, and behind them, hidden (skrytych = 1), its rowid when the table
// has no column that is the rowid (its alias) and is no WITHOUT ROWID table.
struct DotazNaTabulku {
    QString sql;
    int skrytych = 0;
};
DotazNaTabulku dotazNaUpravyTabulky(Spojeni& db, const QString& tabulka);
