#pragma once

#include "data/prubeh.h"
#include "import/parametry_importu.h"
#include "import/sloupce_importu.h"
#include "import/tabulka_importu.h"

#include <QString>

// The import of a data file for the import window: which reader reads it,
// what the file holds, loading it into the in-memory table, and a new table
// made from it. The window's flow:
//   1. formatImportu(file, the dialog's filter) picks the reader;
//   2. Rozebrat_Soubor() tells what it found (encoding, delimiter, header,
//      the file's column names) for the window to show and change
//      (ParametryImportu);
//   3. for a table that exists: TabulkaImportu::priprav(Struktura_Tabulky())
//      and Nacist_Soubor(); for a new table: Navrhnout_Tabulku() (name and
//      columns with their detected types, shown before "Import"),
//      TabulkaImportu::priprav(navrh.sloupce) and Nacist_Soubor();
//   4. importujZaznamy() appends the records, for a new table with
//      sqlNoveTabulky() so that the table is created in the import's own
//      transaction (a refused import leaves no table behind).
// Loading and the new table's reading take the progress callback of the
// export (records read of an unknown total) and stop on a cancel.

// The reader of a file: the format whose patterns the file dialog's filter
// names (e.g. "Text CSV (*.csv *.txt)" or "Data JSON|*.json;*.ndjson"), when
// it names those of one format; otherwise by the extension (.xml; .csv, .tsv,
// .tab, .txt; .json, .ndjson, .jsonl); otherwise by the first character after
// a byte order mark and blanks: "<" XML, "[" or "{" JSON, anything else CSV.
FormatImportu formatImportu(const QString& soubor, const QString& filtr = QString());

// What the file holds (see Rozebrat_CSV and Rozebrat_JSON; for XML only the
// format). sloupce: the columns of the table the file goes into, or null for
// a new table. The look at a JSON file that is one object reads all of it,
// reporting through prubeh (a cancel sets RozborSouboru::zruseno). Throws
// Chyba when the file cannot be read.
RozborSouboru Rozebrat_Soubor(const QString& soubor, FormatImportu format, const ParametryImportu& parametry,
                              const std::vector<Pole>* sloupce = nullptr, const Prubeh& prubeh = {});

// Loads the file with the reader of its format into the in-memory table
// prepared with the columns of the target table (Nacist_XML, Nacist_CSV,
// Nacist_JSON). False when cancelled; throws Chyba.
bool Nacist_Soubor(const QString& soubor, FormatImportu format, const ParametryImportu& parametry,
                   TabulkaImportu& tabulka, const MistniFormaty& formaty, const Prubeh& prubeh = {},
                   RozborSouboru* pouzito = nullptr);

// A new table from a CSV or JSON file: reads the whole file for the names of
// its columns and their types (OdhadTypu; with what the values told, in
// NavrhTabulky::odhad) and proposes a name that none of the tables has
// (jmenoNoveTabulky). The columns' decimal separators, put into
// ParametryImportu::cisla, make the loading read the numbers as found. False when cancelled; throws Chyba
// (also for an XML file).
bool Navrhnout_Tabulku(const QString& soubor, FormatImportu format, const ParametryImportu& parametry,
                       const QStringList& tabulky, NavrhTabulky& navrh, const Prubeh& prubeh = {});
