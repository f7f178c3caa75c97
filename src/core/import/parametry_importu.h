#pragma once

#include "import/cisla_souboru.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The kinds of files the import reads.
enum class FormatImportu { Xml, Csv, Json };

// Whether the first line of a CSV file names the columns.
enum class Hlavicka { Rozpoznat, Ano, Ne };

// The choices of the import window for reading a file; what is left empty
// is found from the file (RozborSouboru says what was found).
struct ParametryImportu {
    // The encoding (a name of kodovaniTextu()); empty: by the byte order
    // mark, otherwise UTF-8, and for a CSV file that is not valid UTF-8
    // windows-1250. Not used for XML, whose declaration names its encoding.
    QByteArray kodovani;
    // CSV: the delimiter; 0: the one of ";", ",", tab and "|" that splits
    // the first lines into the same number of fields (the most of them alike,
    // ";" before "," before tab before "|" when that does not decide).
    char oddelovac = 0;
    // CSV: whether the first line names the columns. Found: yes when one of
    // its fields names a column of the table (as the columns are matched);
    // otherwise, yes when none of its fields is empty or a number or a date
    // and some column holds only numbers below it; otherwise, for a new
    // table, yes when its fields are different names, for a table that
    // exists no.
    Hlavicka hlavicka = Hlavicka::Rozpoznat;
    // CSV and JSON: the decimal separator of each column of the table (for
    // a new table, as the look at the whole file found it, or as the user
    // chose); the columns beyond it, or all when it is empty, find theirs
    // while the file is read.
    std::vector<CislaSloupcu::Stav> cisla;
    // JSON: the member of the top-level object whose array holds the
    // records; empty: the one array of objects there, or the first of
    // several (RozborSouboru lists them).
    QString clen;
};

// The decimal separators that the parameters give (those columns fixed),
// for the columns of a file with this delimiter (0 for JSON).
inline CislaSloupcu pocatecniCisla(const ParametryImportu& parametry, char oddelovac)
{
    CislaSloupcu cisla(oddelovac);
    for (size_t i = 0; i < parametry.cisla.size(); ++i)
        cisla.urci(int(i), parametry.cisla[i]);
    return cisla;
}

// What the import found in a file (the window shows it and offers to change it).
struct RozborSouboru {
    FormatImportu format = FormatImportu::Csv;
    QByteArray kodovani; // the encoding read in ("UTF-8", "UTF-16LE", "windows-1250", …)
    bool bom = false;    // the file starts with a byte order mark
    char oddelovac = 0;  // CSV
    bool hlavicka = false; // CSV: the first line names the columns (JSON names them always)
    // The file's column names: the header's fields, or for JSON the members
    // of the first records in the order they first come; empty for a CSV
    // file without a header.
    QStringList jmena;
    // Fields of the first record (CSV), members of the first records (JSON).
    int sloupcu = 0;
    // JSON: the member of the top-level object whose array of objects holds
    // the records (empty when the file is an array or objects one after
    // another), and every member that holds such an array.
    QString clen;
    QStringList clenyZaznamu;
    // JSON: members whose values were arrays or objects, kept as JSON text.
    QStringList vnorene;
    // The look was cancelled (the progress callback): nothing else is set.
    bool zruseno = false;
};
