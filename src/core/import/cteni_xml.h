#pragma once

#include "data/prubeh.h"
#include "import/tabulka_importu.h"

#include <QIODevice>
#include <QString>

// The message for a file with a document type definition.
QString zpravaDtd();

// Reads an XML data file into the in-memory table, which must be prepared
// with the columns of the target table: every child node of the root element
// is one record (white space between elements is no node); every child
// element of a record whose name is a column's name (letter case included),
// or that name made a valid XML name as the export does, gives that column
// the text of its first child node (entities resolved, a text of blanks
// included), converted by the column's type under the regional settings (a
// text that is no value of the type is kept as the text it is, as SQLite
// keeps it; a STRICT table refuses it when the records are written); the
// last such element with content wins; an element without content leaves the
// column empty. The auto-increment column stays empty; attributes are
// ignored. The file is streamed, never held whole; it may be in UTF-8,
// UTF-16 or a single-byte encoding (windows-1250, ISO-8859-2, ...). A large
// UTF-8 file is read by two threads, the second from a record start near the
// middle, which the first confirms when it gets there; the result is that of
// one reading from start to end.
//
// Returns false when the progress callback cancelled. Throws Chyba, and the
// table then holds no records (a part of the file never passes for the whole):
//   - when the file cannot be read, is not well-formed, is empty or cut short
//     (the reader's error with its line and column), is in an encoding the
//     program cannot read, nests elements too deep, or has a document type
//     definition (no entity is expanded, no other file read);
//   - when a NOT NULL column stays empty or a value is too long: the message
//     names the record and the column.
// The progress callback is told the records read so far (of an unknown total, -1).
bool Nacist_XML(const QString& soubor, TabulkaImportu& tabulka, const MistniFormaty& formaty,
                const Prubeh& prubeh = {});
// The same from an open device.
bool Nacist_XML(QIODevice& vstup, TabulkaImportu& tabulka, const MistniFormaty& formaty,
                const Prubeh& prubeh = {});
