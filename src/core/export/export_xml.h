#pragma once

#include "data/pruchod.h"
#include "export/zapisovac.h"
#include "text/xml_jmeno.h"

#include <QByteArrayView>
#include <QString>

// XML text content: "&", "<" and ">" as entities, CR as "&#13;" (a reader
// would turn a literal CR into LF), characters that XML 1.0 does not allow
// (control characters other than tab and LF, U+FFFE, U+FFFF) and bytes that
// are not UTF-8 as U+FFFD. Quotes and apostrophes stay.
void xmlText(ZapisovacBajtu& w, QByteArrayView text);

// Writes the result set as an XML data file: the root "data", one "zaznam"
// per record, one element per field. Returns false when the progress callback
// cancelled (nothing is then written); throws Chyba on failure. In both cases
// an existing file stays as it was.
bool Export_XML(SadaVysledku& sada, const QString& soubor, const Prubeh& prubeh = {});
