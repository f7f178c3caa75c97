#pragma once

#include "data/pruchod.h"
#include "export/zapisovac.h"

#include <QByteArrayView>
#include <QString>

// A JSON string (RFC 8259) with its double quotes: '"' and '\' escaped with a
// backslash, control characters as \b \f \n \r \t or \u00XX, bytes that are
// not UTF-8 as U+FFFD; everything else as it is.
void jsonRetezec(ZapisovacBajtu& w, QByteArrayView text);

// Writes the result set as a JSON array with one object per record and one
// member per field, named after the field (trimmed; a name that an earlier
// field has already is made unique as by jedinecnaJmena). A NULL is null; a value of a numeric field type that is
// stored as a number is a JSON number (REAL values in the shortest form that
// reads back as the same double, an infinite one as null); everything else
// is a string of its value text. Returns false when the progress callback
// cancelled (nothing is then written); throws Chyba on failure. In both cases
// an existing file stays as it was.
bool Export_JSON(SadaVysledku& sada, const QString& soubor, const Prubeh& prubeh = {});
