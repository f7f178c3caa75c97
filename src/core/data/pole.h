#pragma once

#include "data/typ_pole.h"

#include <QString>

// The description of one field (column): of a fetched result, of a table's
// structure and of the import's in-memory table.
struct Pole {
    QString jmeno;
    QString deklarovanyTyp;
    TypPole typ = TypPole::ftUnknown;
    int velikost = 0;
    bool notNull = false; // the table declares the column NOT NULL
};
