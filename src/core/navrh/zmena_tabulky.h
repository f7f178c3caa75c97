#pragma once

#include "data/prubeh.h"
#include "navrh/definice_tabulky.h"
#include "sqlite/spojeni.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Creating a table and changing one, decided here and run here; the designer
// window only shows the plan and asks.
//
// A change uses SQLite's own ALTER TABLE forms (RENAME TO, RENAME COLUMN,
// ADD COLUMN, DROP COLUMN) where SQLite allows them for it. Anything else
// (a type, a constraint, the key, the order of the columns, WITHOUT ROWID,
// STRICT) rebuilds the table in the steps SQLite documents for it:
// foreign-key enforcement off outside the transaction, one transaction, the
// renames first (so that SQLite itself carries them into every index,
// trigger, view and foreign key that names them), a new table, its rows
// copied by INSERT … SELECT naming every column and the rowid (so rowids
// stay), the old table dropped, the new one renamed into its place, its
// indexes and triggers made again from their stored SQL, the foreign keys of
// the table and of the tables that refer to it checked, commit, enforcement
// back on. Every plan is tried first on an empty copy of the schema in
// memory, which finds SQL that SQLite would refuse and the views and
// triggers that the change would break before the database is touched.

// One statement of a plan.
struct KrokZmeny {
    enum class Druh {
        Prikaz,       // runs as it is
        KontrolaKlicu // PRAGMA foreign_key_check("T"): its rows are compared with those before the change
    };
    QString sql;
    Druh druh = Druh::Prikaz;
    // KontrolaKlicu: the table's name before the change (for the comparison).
    QString tabulkaPred;
};

struct PlanZmeny {
    QString tabulka;          // the table as it is; empty for a new table
    QString novaJmeno;        // its name afterwards
    QStringList predTransakci; // outside the transaction, before it
    QList<KrokZmeny> kroky;    // inside the transaction (a savepoint inside the user's)
    QStringList poTransakci;   // after the transaction ends, whichever way it ends
    bool prestavba = false;    // the table is rebuilt
    bool vTransakci = false;   // made for a connection with a transaction open
    // What the change cannot keep, found in the schema (an index on a
    // dropped column that goes with it, a view or trigger that would not
    // prepare afterwards, rowids a WITHOUT ROWID table does not keep).
    QStringList varovani;
    // Indexes the change drops on purpose (their names before the change).
    QStringList odstraneneIndexy;
    QByteArray otisk; // the schema the plan was made for

    bool prazdny() const { return kroky.isEmpty(); }
    // The whole SQL as it will run, every statement ending with ";", the
    // transaction's own statements included; a comment line says what the
    // program checks besides.
    QString text() const;
};

// Plans the creation of the table nova (puvodni empty) or the change of the
// table puvodni (as prectiDefinici read it) into nova. Writes nothing into
// the database. Throws Chyba with a Czech message when the change cannot be
// made: a name or an expression that is not complete, SQL that SQLite
// refuses (found on the copy of the schema), a rebuild while the user's
// transaction is open, foreign keys are enforced and other tables refer to
// this one (PRAGMA foreign_keys cannot change inside a transaction, and
// dropping the old table would fire their ON DELETE actions).
PlanZmeny naplanujZmenu(Spojeni& db, const std::optional<DefiniceTabulky>& puvodni, const DefiniceTabulky& nova);

// The values that a change of puvodni into nova cannot keep, one warning a
// line naming the rows: NULLs in a column that becomes NOT NULL, values that
// a STRICT column will refuse, values that change type with the column's
// new type, a new NOT NULL column without a default in a table that has
// rows. Reads every row of a column whose type changes; the progress
// callback can stop it (then nullopt).
std::optional<QStringList> zkontrolujHodnoty(Spojeni& db, const DefiniceTabulky& puvodni, const DefiniceTabulky& nova,
                                             const Prubeh& prubeh = {});

// Runs the plan on the connection, all or nothing. False when the progress
// callback stopped it (nothing changed then). Throws Chyba with a Czech
// message when it fails: a statement SQLite refuses, a foreign key that the
// change breaks, a view or trigger that no longer prepares, an object that
// is gone, a schema that changed since the plan was made, a lock held by
// another program. The database is then as it was; a transaction the user
// had open stays open unless SQLite itself ended it, which the message says.
bool provedZmenu(Spojeni& db, const PlanZmeny& plan, const Prubeh& prubeh = {});

// The schema's fingerprint: every row of sqlite_schema.
QByteArray otiskSchematu(Spojeni& db);
