#pragma once

#include "data/prubeh.h"
#include "import/parametry_importu.h"
#include "import/sloupce_importu.h"
#include "import/tabulka_importu.h"

#include <QIODevice>

// Reading JSON for the import: an array of objects (this program's JSON
// export, most web services), objects one after another (NDJSON, one a
// line), or one object holding the array of objects in a member (as in
// {"data": […]}, {"3166-1": […]}: the member with a non-empty array of
// objects; of several, the one given in ParametryImportu::clen, else the
// first); each object one record, its members named after the columns. A
// member's value is a number, a string, true, false or null; a nested array
// or object is kept as its JSON text, minified (as SQLite's json() writes
// it), so that SQLite's JSON functions read it. A "\u" escape of one half of
// a surrogate pair alone is no character: refused with the record and the
// member named. The file is streamed (RapidJSON's SAX reader, iteratively:
// no recursion, no document tree), in UTF-8 with or without a byte order
// mark or in UTF-16 with one (or in the encoding given). Numbers beyond the
// range of a double are refused; whole numbers beyond 64 bits are kept as
// their digits.

// Looks at the first records of the file (at most 100): the encoding, the
// member names in the order they first come, and for a file that is one
// object the members holding arrays of objects (which takes a reading of the
// whole object, reported through the progress callback; a cancel leaves
// RozborSouboru::zruseno set). Throws Chyba when the file cannot be read
// there or is empty. The device must be able to seek; it is left at its
// start.
RozborSouboru Rozebrat_JSON(QIODevice& vstup, const ParametryImportu& parametry, const Prubeh& prubeh = {});

// Reads the file into the in-memory table, which must be prepared with the
// columns of the target table. A member goes to the column of the same name
// (as PrirazeniSloupcu matches them); a member that matches no column is an
// error (all such members named), and nothing is loaded. A member missing
// from an object leaves that column empty. The values are put in as
// PlneniTabulky describes. Returns false when the progress callback
// cancelled. Throws Chyba with a Czech message that names the line and the
// column (and the record and member where there is one). In either case the
// table then holds no records. The progress callback is told the records
// read so far (of an unknown total, -1).
bool Nacist_JSON(QIODevice& vstup, const ParametryImportu& parametry, TabulkaImportu& tabulka,
                 const MistniFormaty& formaty, const Prubeh& prubeh = {}, RozborSouboru* pouzito = nullptr);

// Reads the whole file for a new table: the member names in the order they
// first come and each one's type from all its values. False when the
// progress callback cancelled. Throws Chyba as Nacist_JSON does, and for more
// than kNejvicSloupcu different members.
bool Prohlednout_JSON(QIODevice& vstup, const ParametryImportu& parametry, const MistniFormaty& formaty,
                      QStringList& jmena, OdhadTypu& odhad, const Prubeh& prubeh = {});
