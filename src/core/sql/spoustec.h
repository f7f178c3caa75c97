#pragma once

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
// holds several statements, by a line naming the failing statement. Any other
// exception (memory running out during a fetch) leaves the same state behind.
// A text holding a NUL character is refused before anything runs.
void spustSQL(Spojeni& db, const QString& text, SadaVysledku& sada,
              const SadaVysledku::Prubeh& prubeh = {});
