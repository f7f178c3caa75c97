#pragma once

#include "data/prubeh.h"
#include "import/parametry_importu.h"
#include "import/sloupce_importu.h"
#include "import/tabulka_importu.h"

#include <QIODevice>

// Reading delimited text (CSV) for the import. The text is taken apart as
// RozkladCsv describes (RFC 4180 quoting, CR LF, LF or CR line ends, blanks
// kept), in the encoding that ParametryImportu describes; the delimiter and
// the header line are found from the first lines unless they are given. The
// file is streamed in blocks, never held whole.

// Looks at the start of the file (its first 64 KiB): the encoding, the
// delimiter, whether the first line names the columns, the names and the
// fields of the first record. sloupce: the columns of the table the file goes
// into, or null for a new table. Throws Chyba when the file cannot be read
// or is empty. The device must be able to seek; it is left at its start.
RozborSouboru Rozebrat_CSV(QIODevice& vstup, const ParametryImportu& parametry,
                           const std::vector<Pole>* sloupce = nullptr);

// Reads the file into the in-memory table, which must be prepared with the
// columns of the target table. With a header line, the file's columns go to
// the table's columns of the same names (as PrirazeniSloupcu matches them);
// a file column that matches none is an error, before anything is loaded.
// Without one, the fields go to the columns in order. Each other line is one
// record; a field that the record lacks leaves its column empty, a field
// beyond the columns must be empty. An empty line is skipped, except in a
// file of one column, where it is a record with an empty value. The values
// are put in as PlneniTabulky describes; a column whose decimal separator
// the later values decide otherwise than its first numbers did is read
// again with the separators known.
//
// Returns false when the progress callback cancelled. Throws Chyba with a
// Czech message that names the line (and the field) when the file cannot be
// read: an unterminated double quote, too many fields, bytes that are no
// text, an empty file, a value longer than SQLite stores. In either case the
// table then holds no records. The progress callback is told the records read
// so far (of an unknown total, -1). pouzito, when given, receives what was
// used (the encoding may turn out windows-1250 only later in the file).
bool Nacist_CSV(QIODevice& vstup, const ParametryImportu& parametry, TabulkaImportu& tabulka,
                const MistniFormaty& formaty, const Prubeh& prubeh = {}, RozborSouboru* pouzito = nullptr);

// Reads the whole file for a new table: the names of its columns (the header
// line's fields; empty names without a header) and each column's type from
// all its values. False when the progress callback cancelled. Throws Chyba
// as Nacist_CSV does, and for a record of more than kNejvicSloupcu fields.
bool Prohlednout_CSV(QIODevice& vstup, const ParametryImportu& parametry, const MistniFormaty& formaty,
                     QStringList& jmena, OdhadTypu& odhad, const Prubeh& prubeh = {});
