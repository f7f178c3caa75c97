#pragma once

#include "data/pole.h"
#include "sqlite/spojeni.h"

#include <QString>
#include <vector>

// "SELECT * FROM "T" LIMIT 1", prepared: its result columns are the table's
// columns in table order. Throws Chyba when the table cannot be read.
Prikaz dotazNaSloupce(Spojeni& db, const QString& tabulka);

// The column definitions of a table in table order (name, declared and field
// type, size, NOT NULL), as the first row of that statement reports them:
// the table's rowid alias is ftAutoInc; a column whose declared type names no
// field type (none, or one that only the first row's value would decide) is
// ftVariant, so that the import takes each value by itself. Throws Chyba when
// the table cannot be read or its first row takes more than a second.
std::vector<Pole> Struktura_Tabulky(Spojeni& db, const QString& tabulka);
