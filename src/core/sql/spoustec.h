#pragma once

#include "data/prubeh.h"
#include "data/sada_vysledku.h"
#include "sqlite/spojeni.h"

#include <QString>

// Runs every statement of a cleaned SQL text, one after another, each in
// autocommit mode unless the text itself opens a transaction. The rows of the
// last statement that returns rows are left in sada (open on its first
// record); when no statement returns rows, sada is closed.
//
// On an error the statements before it stay done, a transaction that this
// text opened and left open is rolled back, sada is closed, and Chyba is
// thrown with the message "SQLite3Connection1 : …" — followed, when the text
// holds several statements, by a line naming the failing statement — and
// with the place of the error (Chyba::misto(): the failing statement's bytes
// in the UTF-8 of the text and, where SQLite names it, the token it stopped
// at). Any other exception (memory running out during a fetch) leaves the
// same state behind.
// A text holding a NUL character is refused before anything runs.
//
// The progress callback is told the statement running (prikaz), the rows it
// has fetched so far and the time since the run started, about every
// intervalMs milliseconds while SQLite works (also in the middle of one long
// statement); returning false stops the run, which then fails with SQLite's
// "interrupted". The result set may be read meanwhile (its fields and the
// rows stored so far).
//
// konecBehu, when given, is told how the run ended (also when it fails).
// skrytych: the last result columns that sada stores without showing them
// (SadaVysledku::nacti), for the one statement of a text the program made.
struct KonecBehu {
    // The progress callback stopped the run (the user's "Storno").
    bool preruseno = false;
    // A transaction that was open before the run (an earlier run opened it)
    // was open when the failing statement began and is gone after the run:
    // SQLite rolled it back whole, with the uncommitted changes of the
    // earlier runs (a stopped or failed write inside it, ON CONFLICT
    // ROLLBACK). A stopped read leaves it open; a COMMIT or ROLLBACK of the
    // text itself does not count.
    bool transakceVracena = false;
};
void spustSQL(Spojeni& db, const QString& text, SadaVysledku& sada, const Prubeh& prubeh = {},
              KonecBehu* konecBehu = nullptr, int skrytych = 0);
