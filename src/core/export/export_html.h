#pragma once

#include "data/pruchod.h"
#include "export/zapisovac.h"

#include <QByteArrayView>
#include <QString>

// HTML text: "&", "<" and ">" as entities, bytes that are not UTF-8 (the page
// declares UTF-8) as U+FFFD; quotes and everything else as it is.
void htmlText(ZapisovacBajtu& w, QByteArrayView text);

// Writes the result set as an HTML page with one table: the head with its
// style sheet, a caption and title from the file's name without extension,
// a head row of field names (cells only when sHlavickou) and one row per
// record; an empty value text (NULL or empty text) is a "&nbsp;" cell. Every
// line ends with CR LF. Returns false when the progress callback cancelled
// (nothing is then written); throws Chyba on failure. In both cases an
// existing file stays as it was.
bool Export_HTML(SadaVysledku& sada, bool sHlavickou, const QString& soubor,
                 const Prubeh& prubeh = {});
