#pragma once

#include "sqlite/spojeni.h"

// The version of the main database's schema (PRAGMA schema_version): it
// changes with every CREATE, DROP and ALTER, also one that is not committed
// yet, and goes back with a rollback. One cheap read; -1 when it cannot be
// read (no connection, a file locked by another program).
qint64 verzeSchematu(Spojeni& db);
