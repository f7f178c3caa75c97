#pragma once

#include "data/pruchod.h"
#include "export/zapisovac.h"

#include <QByteArrayView>
#include <QString>

// One field of delimited text: as it is, unless it holds the delimiter, a
// double quote, CR or LF; then enclosed in double quotes with inner double
// quotes doubled (RFC 4180 with the given delimiter).
void csvPole(ZapisovacBajtu& w, QByteArrayView text, char oddelovac);

// Writes the result set as delimited text, UTF-8 without a byte order mark,
// every line ending with CR LF: the field names (when sHlavickou), then one
// line per record with the value texts. NULL is an empty field. Returns false
// when the progress callback cancelled (nothing is then written); throws
// Chyba on failure. In both cases an existing file stays as it was.
bool Export_CSV(SadaVysledku& sada, bool sHlavickou, char oddelovac, const QString& soubor,
                const Prubeh& prubeh = {});
