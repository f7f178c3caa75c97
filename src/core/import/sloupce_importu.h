#pragma once

#include "data/mistni_cisla.h"
#include "import/prevod.h"
#include "import/tabulka_importu.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// What the CSV and JSON readers share: the columns of a file matched with the
// columns of a table, the values of a file put into the in-memory table, and
// the types of a new table made from a file.

// The most columns a table may have (SQLite's default limit).
inline constexpr int kNejvicSloupcu = 2000;
// The longest value SQLite stores by default.
inline constexpr qsizetype kNejdelsiHodnotaSouboru = 1000000000;

// The names of a file's columns matched with the columns of a table: a name
// goes to the column of the same name, else to the one of the same name when
// letter case and blanks around it are ignored, else to the one whose name,
// made a valid XML name as the XML export makes it, is the file's name made
// so. Each column takes one name of the file.
class PrirazeniSloupcu {
public:
    explicit PrirazeniSloupcu(const std::vector<Pole>& sloupce);

    // The column of a name (matched when it is first seen), or -1 when it
    // matches none. For names seen one by one (the members of JSON objects).
    int sloupec(const QString& jmeno);
    // The columns of the names of a header, all of them matched exactly
    // first, then ignoring letter case, then as XML names. Names used twice
    // are made unique first as the export makes them ("id", "id:1").
    std::vector<int> sloupce(const QStringList& jmena);

private:
    int najdi(const QString& jmeno, int pravidlo) const;

    std::vector<QString> m_jmena, m_bezVelikosti, m_xml;
    std::vector<bool> m_obsazeny;
    QHash<QString, int> m_znama;
};

// "„a“, „b“" for a message; at most the first kVypsanychJmen names and a
// count of the rest.
QString vycetJmen(const QStringList& jmena);

// How a file gives a value.
enum class DruhHodnoty : quint8 {
    Null,   // an empty CSV field, JSON null
    Text,   // a CSV field, a JSON string
    Cislo,  // a JSON number (its text as written)
    Pravda, // JSON true
    Nepravda, // JSON false
};

// Puts the values of a file into the records of the in-memory table,
// converted by each column's type:
//   - an empty field and null leave the column empty (NULL); an empty quoted
//     CSV field ("") and an empty JSON string are an empty text in a text
//     column, elsewhere NULL;
//   - a text goes into a text column as it is; into any other column it is
//     converted as the XML import converts value texts (regional numbers,
//     dates and times, True/False, hexadecimal blobs); a text that does not
//     convert is kept as text, as SQLite keeps it (a STRICT table refuses it
//     when the records are written);
//   - a JSON number goes into a text column as written, into any other as an
//     integer when it is a whole number within 64 bits, as its digits (a
//     text) when it is a larger whole number, otherwise as a double (beyond
//     the range of a double: infinity or zero, as SQLite reads it);
//   - true and false are 1 and 0, in a text column "true" and "false".
// The auto-increment column stays empty: SQLite assigns its keys.
class PlneniTabulky {
public:
    PlneniTabulky(TabulkaImportu& tabulka, const MistniFormaty& formaty);

    void hodnota(int sloupec, DruhHodnoty druh, QByteArrayView text = {});

private:
    TabulkaImportu& m_tabulka;
    const MistniFormaty& m_formaty;
    std::vector<TypPole> m_typy;
    std::vector<bool> m_textove;
    HodnotaImportu m_prevod;
};

// A JSON number (RFC 8259 grammar, C form) as an integer (jeCele) or a
// double; false for a whole number beyond 64 bits.
bool cisloJson(QByteArrayView text, bool& jeCele, qint64& cele, double& realne);

// The declared types of the columns of a new table, detected from all their
// values:
//   INTEGER  every value that is not empty is a whole number ("-" allowed)
//            without leading zeros that fits 64 bits;
//   REAL     every such value is a number, in the regional form ("1,5" in
//            Czech) or in the C form ("1.5", "1e-5"), or "Inf";
//   TEXT     otherwise, and for a column without any value.
// Numbers with group separators or a "+" sign count as text, as do leading
// zeros ("007", postal codes, phone numbers such as "+420 123 456 789") and
// whole numbers too long for 64 bits. A JSON string is text whatever it
// holds (JSON tells numbers itself); true and false are whole numbers.
class OdhadTypu {
public:
    explicit OdhadTypu(const MistniFormaty& formaty);

    void hodnota(int sloupec, DruhHodnoty druh, QByteArrayView text = {});
    // A JSON string that is not empty.
    void text(int sloupec);
    // "INTEGER", "REAL" or "TEXT".
    QString typ(int sloupec) const;
    int sloupcu() const { return int(m_druhy.size()); }
    void vymaz() { m_druhy.clear(); }

private:
    enum class Druh : quint8 { Zadny, Cele, Realne, Text };
    Druh& druh(int sloupec);
    void pridej(int sloupec, Druh d);

    const MistniFormaty& m_formaty;
    QByteArray m_desetinna; // the regional decimal separator (UTF-8)
    std::vector<Druh> m_druhy;
};

// A new table made from a file: its proposed name and its columns (name,
// declared type INTEGER, REAL or TEXT and the field type that goes with it).
struct NavrhTabulky {
    QString jmeno;
    std::vector<Pole> sloupce;
};

// The columns of a new table: the names of the file made unique (an empty
// name "sloupecN", N counted from 1), each with its detected type.
std::vector<Pole> sloupceNoveTabulky(const QStringList& jmena, const OdhadTypu& odhad);

// The name proposed for a table made from the file: the file's name without
// its extension made a plain identifier (characters that are neither
// letters, digits nor "_" become "_", a leading digit gets "t_" before it, a
// keyword "_" after it; "tabulka" for nothing), with "_2", "_3", … when a
// table of that name (letter case ignored) exists.
QString jmenoNoveTabulky(const QString& soubor, const QStringList& tabulky);

// CREATE TABLE for a new table with these columns and their declared types.
QString sqlNoveTabulky(const QString& jmeno, const std::vector<Pole>& sloupce);
