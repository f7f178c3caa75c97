#pragma once

#include "sqlite/spojeni.h"

#include <QString>

// The version of the main database's schema (PRAGMA schema_version): it
// changes with every CREATE, DROP and ALTER, also one that is not committed
// yet, and goes back with a rollback. One cheap read; -1 when it cannot be
// read (no connection, a file locked by another program).
qint64 verzeSchematu(Spojeni& db);

// The same for every database of the connection at once (main, temp and the
// attached ones, with their names and files): it changes also with ATTACH and
// DETACH. One read per database; empty when it cannot be read.
QString verzeVsechSchemat(Spojeni& db);
