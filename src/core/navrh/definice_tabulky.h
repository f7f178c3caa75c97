#pragma once

#include "sql/identifikatory.h"
#include "sqlite/spojeni.h"

#include <QList>
#include <QString>
#include <QStringList>

// A table's definition as the table designer shows and edits it: its name,
// columns with their constraints, the table's own constraints and options,
// and its indexes. Read from a database, a definition keeps the pieces of
// the stored CREATE statements as they were written, so that whatever the
// user does not change is written again exactly so (an expression's spacing,
// a constraint's name, an ON CONFLICT clause, a key declared DESC).

// The target of a foreign key and its actions.
struct OdkazKlice {
    QString tabulka;     // the parent table; empty: no foreign key
    QStringList sloupce; // the parent's columns; empty: its primary key
    QString priSmazani;  // ON DELETE: "CASCADE", "SET NULL", "SET DEFAULT", "RESTRICT", "NO ACTION" or empty
    QString priZmene;    // ON UPDATE, the same
    QString doplnek;     // MATCH …, [NOT] DEFERRABLE … as written

    bool jeKlic() const { return !tabulka.isEmpty(); }
    bool operator==(const OdkazKlice&) const = default;
};

// The pieces of a column's definition as the stored CREATE TABLE has them
// (each constraint with the CONSTRAINT name in front of it), empty for a
// constraint the column does not have.
struct ZapisSloupce {
    QString cely; // the whole definition
    QString klic, notNull, unikatni, vychozi, kontrola, razeni, odkaz, generovany;
    bool operator==(const ZapisSloupce&) const = default;
};

struct SloupecDefinice {
    QString jmeno;
    // The column's name in the table as it is now; empty for a new column.
    QString puvodniJmeno;
    QString typ; // the declared type as written; may be empty
    bool notNull = false;
    bool unikatni = false;
    // AUTOINCREMENT: only on the one column of an INTEGER PRIMARY KEY.
    bool autoincrement = false;
    QString vychozi;    // the DEFAULT value as written: 0, 'a', TRUE, (datetime('now')); empty: none
    QString kontrola;   // the CHECK expression inside its parentheses (several joined by AND); empty: none
    QString razeni;     // the COLLATE sequence; empty: none
    QString generovany; // the expression of GENERATED ALWAYS AS (…); empty: an ordinary column
    bool ulozeny = false; // a generated column's STORED (else VIRTUAL)
    OdkazKlice odkaz;     // REFERENCES …
    ZapisSloupce zapis;   // as read; empty for a new column

    bool jeGenerovany() const { return !generovany.isEmpty(); }
    // All that the table gets from the column apart from its name.
    bool stejnaDefinice(const SloupecDefinice& jiny) const;
};

// A table constraint other than the primary key (UNIQUE (…), CHECK (…),
// FOREIGN KEY …), as written.
struct OmezeniTabulky {
    QString text;
    int puvodni = -1; // its index among the constraints read; -1: a new one
    bool operator==(const OmezeniTabulky&) const = default;
};

struct IndexDefinice {
    QString jmeno;
    QString puvodniJmeno; // empty for a new index
    bool unikatni = false;
    QStringList sloupce; // the indexed columns and expressions as written: a, lower(b), c COLLATE NOCASE DESC
    QString podminka;    // a partial index's WHERE expression; empty: none
    QString sql;         // the stored CREATE INDEX; empty for a new index

    bool stejnaDefinice(const IndexDefinice& jiny) const;
};

struct DefiniceTabulky {
    QString jmeno;
    QList<SloupecDefinice> sloupce;
    // The primary key's columns in key order (names of sloupce); empty: none.
    QStringList klic;
    // The table-level PRIMARY KEY (…) as written; empty when the key is
    // declared on its column or there is none.
    QString zapisKlice;
    QList<OmezeniTabulky> omezeni;
    bool bezRowid = false; // WITHOUT ROWID
    bool strict = false;   // STRICT
    QList<IndexDefinice> indexy;
    QString sql; // the stored CREATE TABLE; empty for a new table

    // The column of that name (ASCII letters in any case), or -1.
    int sloupec(const QString& jmeno) const;
    // The column that was named so in the table read, or -1.
    int sloupecPuvodne(const QString& puvodniJmeno) const;
    // A rowid table whose primary key is one column declared exactly INTEGER:
    // that column's index, else -1.
    int aliasRowid() const;
};

// Reads a CREATE TABLE statement as SQLite stores it. The indexes stay
// empty; every column's puvodniJmeno is its name. Throws Chyba with a Czech
// message when the text is not a CREATE TABLE with a column list (a virtual
// table, something SQLite itself would not take).
DefiniceTabulky rozeberCreateTable(const QString& sql);

// Reads a CREATE INDEX statement (its name, UNIQUE, the indexed terms, WHERE).
IndexDefinice rozeberCreateIndex(const QString& sql);

// The definition of the table of that name in the main database, with its
// indexes, from the stored SQL checked against PRAGMA table_xinfo (the
// columns, their order, the primary key's order). Throws Chyba with a Czech
// message when there is no such table or the designer cannot change it
// (SQLite's own tables, virtual tables and their shadow tables).
DefiniceTabulky prectiDefinici(Spojeni& db, const QString& tabulka);

// The affinity SQLite gives a declared type: "INTEGER", "TEXT", "BLOB",
// "REAL" or "NUMERIC".
QString afinitaTypu(const QString& typ);
