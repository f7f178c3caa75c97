#pragma once

#include "export/export_csv.h"
#include "export/export_html.h"
#include "export/export_json.h"
#include "export/export_sql.h"
#include "export/export_xml.h"
#include "export/typy_exportu.h"

// The delimiter of the "Database CSV" type.
inline constexpr char kOddelovacCsv = '|';

// Calls the writer of a file type: XML, JSON and SQL with the set and the
// name, CSV with the header line and the delimiter "|", HTML with the head
// row. False when the progress callback cancelled; throws Chyba on failure.
bool exportuj(TypExportu typ, SadaVysledku& sada, const QString& soubor, const Prubeh& prubeh = {});
