#pragma once

#include "data/mistni_cisla.h"
#include "import/cisla_souboru.h"
#include "import/prevod.h"
#include "import/tabulka_importu.h"
#include "sql/identifikatory.h"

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
    // matches none. For names seen one by one (the members of JSON objects);
    // a name used before (letter case ignored) is made unique first as the
    // export makes it ("id", "ID:1").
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
    JedinecnaJmena m_jedinecna;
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
    Json,   // a JSON array or object: its JSON text, minified
};

// Puts the values of a file into the records of the in-memory table,
// converted by each column's type:
//   - an empty field and null leave the column empty (NULL); an empty quoted
//     CSV field ("") and an empty JSON string are an empty text in a text
//     column and in a column without a type, elsewhere NULL;
//   - a text goes into a text column as it is; into a numeric column it is a
//     number as the file writes it, the column's decimal separator found from
//     its values (CislaSloupcu); into any other column it is converted as the
//     XML import converts value texts (dates and times, True/False,
//     hexadecimal blobs; by the value itself where the column has no type);
//     a text that does not convert is kept as text, as SQLite keeps it (a
//     STRICT table refuses it when the records are written);
//   - a JSON number goes into a text column as written, into any other as an
//     integer when it is a whole number within 64 bits, as its digits (a
//     text) when it is a larger whole number, otherwise as a double (beyond
//     the range of a double: infinity or zero, as SQLite reads it);
//   - true and false are 1 and 0, in a text column "true" and "false";
//   - a nested JSON array or object is its JSON text in any column.
// The auto-increment column stays empty: SQLite assigns its keys.
class PlneniTabulky {
public:
    // cisla: the decimal separators of the columns, as far as they are known
    // (fixed by a look at the whole file, or found while reading).
    PlneniTabulky(TabulkaImportu& tabulka, const MistniFormaty& formaty, CislaSloupcu cisla = CislaSloupcu());

    void hodnota(int sloupec, DruhHodnoty druh, QByteArrayView text = {});
    CislaSloupcu& cisla() { return m_cisla; }
    const CislaSloupcu& cisla() const { return m_cisla; }

private:
    TabulkaImportu& m_tabulka;
    const MistniFormaty& m_formaty;
    std::vector<TypPole> m_typy;
    std::vector<quint8> m_druhy; // 0 other, 1 text, 2 numeric
    CislaSloupcu m_cisla;
    HodnotaImportu m_prevod;
};

// A JSON number (RFC 8259 grammar, C form) as an integer (jeCele) or a
// double; false for a whole number beyond 64 bits.
bool cisloJson(QByteArrayView text, bool& jeCele, qint64& cele, double& realne);

// The declared types of the columns of a new table, detected from all their
// values, whatever the regional settings:
//   INTEGER  every value that is not empty is a whole number ("-" allowed)
//            without leading zeros that fits 64 bits, group separators
//            allowed ("1 234", "1,234" where "," is no decimal separator);
//   REAL     every such value is a number as the file writes it, read by the
//            decimal separator that all of the column's values agree on
//            (CislaSloupcu: "1,5", "1 234,50"; "1.5", "1e-5"), or "Inf", with
//            at most 17 significant digits (a double keeps no more);
//   TEXT     otherwise: a column without any value, a value that is no
//            number, a "+" sign or leading zeros ("007", postal codes, phone
//            numbers such as "+420 123 456 789"), a whole number too long for
//            64 bits, values that agree on no decimal separator, and a column
//            whose numbers could be read two ways ("1,234" and "12,000" alone:
//            a thousand or a decimal), named by nejasnaHodnota().
// A JSON string is text whatever it holds (JSON tells numbers itself), as
// is a nested array or object; true and false are whole numbers.
class OdhadTypu {
public:
    // oddelovac: the field delimiter of a CSV file (never a decimal separator).
    explicit OdhadTypu(char oddelovac = 0) : m_oddelovac(oddelovac) {}

    void hodnota(int sloupec, DruhHodnoty druh, QByteArrayView text = {});
    // A JSON string that is not empty.
    void text(int sloupec);
    // "INTEGER", "REAL" or "TEXT".
    QString typ(int sloupec) const;
    // The decimal separator that a column's values agree on: Tecka or Carka;
    // Otevreny when none is needed; Zadny when they agree on none or could
    // be read two ways.
    CislaSloupcu::Stav cisla(int sloupec) const;
    // A value that could be read two ways, or empty.
    QString nejasnaHodnota(int sloupec) const;
    // In a REAL column: the first whole number ("7", stored as 7.0), or empty.
    QString celeVRealnem(int sloupec) const;
    int sloupcu() const { return int(m_sloupce.size()); }
    void vymaz() { m_sloupce.clear(); }

private:
    enum class Druh : quint8 { Zadny, Cele, Realne, Text };
    struct Sloupec {
        Druh json = Druh::Zadny; // JSON numbers, true, false
        bool text = false;       // a value that is text
        bool cisla = false;      // a text value that is a number by either separator
        bool tecka = true, carka = true; // all those read with "." / ","
        bool realneT = false, realneC = false; // one of them has decimals
        bool lisiSe = false;     // one of them reads differently by separator
        QByteArray nejasna, celaT, celaC, celaJson;
    };
    Sloupec& sloupec(int i);
    const Sloupec* najdi(int i) const;
    static CislaSloupcu::Stav stav(const Sloupec& s);
    static Druh druh(const Sloupec& s);

    char m_oddelovac;
    std::vector<Sloupec> m_sloupce;
};

// A new table made from a file: its proposed name and its columns (name,
// declared type INTEGER, REAL or TEXT and the field type that goes with it),
// and per column what the values told: the decimal separator, the guessed
// type, a value read two ways, a whole number in a REAL column.
struct NavrhTabulky {
    struct Odhad {
        QString typ;
        CislaSloupcu::Stav cisla = CislaSloupcu::Stav::Otevreny;
        QString nejasna;
        QString celeVRealnem;
    };
    QString jmeno;
    std::vector<Pole> sloupce;
    std::vector<Odhad> odhad;
};

// The columns of a new table: the names of the file made unique (an empty
// name "sloupecN", N counted from 1), each with its detected type.
std::vector<Pole> sloupceNoveTabulky(const QStringList& jmena, const OdhadTypu& odhad);
// The same with what the values told (NavrhTabulky::odhad).
void navrhniSloupce(const QStringList& jmena, const OdhadTypu& odhad, NavrhTabulky& navrh);
// A column of the declared type (INTEGER, REAL, TEXT, BLOB, DATE, …) with
// the field type that goes with it.
Pole sloupecTypu(const QString& jmeno, const QString& deklarovanyTyp);

// The name proposed for a table made from the file: the file's name without
// its extension made a plain identifier (characters that are neither
// letters, digits nor "_" become "_", a leading digit gets "t_" before it, a
// keyword "_" after it; "tabulka" for nothing), with "_2", "_3", … when a
// table of that name (letter case ignored) exists.
QString jmenoNoveTabulky(const QString& soubor, const QStringList& tabulky);

// CREATE TABLE for a new table with these columns and their declared types.
QString sqlNoveTabulky(const QString& jmeno, const std::vector<Pole>& sloupce);
