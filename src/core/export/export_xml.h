#pragma once

#include "data/pruchod.h"
#include "export/zapisovac.h"

#include <QByteArrayView>
#include <QString>

// XML text content: "&", "<" and ">" as entities, CR as "&#13;" (a reader
// would turn a literal CR into LF), characters that XML 1.0 does not allow
// (control characters other than tab and LF, U+FFFE, U+FFFF) and bytes that
// are not UTF-8 as U+FFFD. Quotes and apostrophes stay.
void xmlText(ZapisovacBajtu& w, QByteArrayView text);

// A field name as an XML element name: characters that a name cannot hold
// (the colon too, which would make a namespace prefix) become "_", and a name
// that starts with a digit, "-" or "." gets a leading "_". A name must suit
// both the current name rules of XML 1.0 and the older ones that Qt's reader
// (the import's) follows, so a character outside either becomes "_" too
// (U+FFFD, characters beyond U+FFFF). Valid names stay.
QString xmlJmeno(const QString& jmeno);

// Writes the result set as an XML data file: the root "data", one "zaznam"
// per record, one element per field. Returns false when the progress callback
// cancelled (nothing is then written); throws Chyba on failure. In both cases
// an existing file stays as it was.
bool Export_XML(SadaVysledku& sada, const QString& soubor, const PrubehExportu& prubeh = {});
