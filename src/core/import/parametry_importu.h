#pragma once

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
};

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
};
