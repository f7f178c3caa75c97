/*
 * Sends an export to the writer for its file type, adding the fixed CSV delimiter and the header
 * or head-row flags that CSV and HTML take.
 */
#include "export/export.h"

bool exportuj(TypExportu typ, SadaVysledku& sada, const QString& soubor, const Prubeh& prubeh)
{
    switch (typ) {
    case TypExportu::XML: return Export_XML(sada, soubor, prubeh);
    case TypExportu::JSON: return Export_JSON(sada, soubor, prubeh);
    case TypExportu::SQL: return Export_SQL(sada, soubor, prubeh);
    case TypExportu::CSV: return Export_CSV(sada, true, kOddelovacCsv, soubor, prubeh);
    case TypExportu::HTML: return Export_HTML(sada, true, soubor, prubeh);
    }
    return false;
}
