#pragma once

#include "data/pole.h"
#include "import/cisla_souboru.h"
#include "import/parametry_importu.h"
#include "import/rozklad_csv.h"

#include <QIODevice>
#include <vector>

// The dialect of a CSV file, found from its start: the encoding, the
// delimiter and whether the first line names the columns (the reading itself
// is cteni_csv).
namespace csv {

// The code page of Czech spreadsheets, for a file that is not UTF-8.
inline constexpr char kNahradniKodovani[] = "windows-1250";

// The Czech message of an error of the reading, with its line and field.
QString zprava(const ChybaRozkladu& e);

// The start of the file as text.
struct Vzorek {
    QByteArray text;
    bool cely = false; // the whole file
    QByteArray kodovani;
    bool bom = false;
};

// The start of the file (its first 64 KiB) in the encoding given, or found
// (a file taken for UTF-8 that is not is read as windows-1250). Throws Chyba.
Vzorek nactiVzorek(QIODevice& vstup, const QByteArray& kodovani);

// What the start of the file holds, with the delimiter and the header line
// found where the parameters leave them open (see ParametryImportu).
// sloupce: the columns of the table the file goes into, or null for a new
// table. Throws Chyba for an empty file.
RozborSouboru rozeber(const Vzorek& v, const ParametryImportu& parametry, const std::vector<Pole>* sloupce);

// The decimal separators that the fields of the sample's records (past the
// header line) agree on, per field of the file.
std::vector<CislaSloupcu::Stav> cislaVzorku(const Vzorek& v, char oddelovac, bool hlavicka);

} // namespace csv
