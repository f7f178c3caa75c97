#pragma once

#include "data/prubeh.h"
#include "sql/spoustec.h"
#include "sqlite/spojeni.h"

#include <QString>

// The plan SQLite makes for one statement (EXPLAIN QUERY PLAN), drawn as a
// tree the way the sqlite3 shell draws it: "QUERY PLAN", then every step on a
// line of its own below its parent, "|--" in front of a step that has another
// one after it at its level and "`--" in front of the last one, "|  " or
// blanks continuing the levels above; lines end with CR LF. A statement
// without steps (an INSERT of VALUES) gets a line saying so.
//
// The statement (as written, comments allowed) is planned, never run; a text
// that holds more than one statement is refused before anything else is
// done. The planning goes through the run of SQL (spustSQL), so the progress
// callback stops it as it stops a run; konecBehu is told how it ended.
// Throws Chyba.
QString planDotazu(Spojeni& db, const QString& prikaz, const Prubeh& prubeh = {}, KonecBehu* konecBehu = nullptr);
