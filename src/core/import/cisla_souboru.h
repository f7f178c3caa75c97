#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// Numbers as a data file writes them, read by the file and never by the
// regional settings of the one who reads it: a file from a Czech spreadsheet
// reads the same under Czech and under English settings.
//
// A number: an optional "-" (or "+"), digits, the decimal separator and
// digits, an exponent ("e" or "E", a sign, digits); "Inf" and "-Inf" (the
// value text of an infinite double). The integer part may hold group
// separators between groups of three digits (the first group of one to
// three, not starting with 0): a blank, a no-break space (U+00A0), a narrow
// no-break space (U+202F), or the one of "." and "," that is not the decimal
// separator; one kind within a number.
//
// Whether "." or "," is the decimal separator is decided per column, by all
// of its values: "1,5" and "1 234,50" say ",", "1.5" and "1,234.5" say ".";
// "1,234" and "12,000" could be either and read differently, "1234" and
// "1 234" read the same either way. A column whose values do not agree, or
// only ever could be read two ways, holds no numbers of the file: its values
// stay texts. The field delimiter is never the decimal separator.

// The text (no blanks around it) as a number with the decimal separator
// desetinna ('.' or ','). An integer (jeCele) when there is no decimal part
// or exponent and it fits 64 bits. znamenko: whether a "+" sign is allowed.
bool prectiCisloSouboru(QByteArrayView text, char desetinna, bool& jeCele, qint64& cele, double& realne,
                        bool znamenko = true);

// How the two readings of one value came out.
struct CteniCisla {
    bool tecka = false, carka = false; // a number with "." / "," as the decimal separator
    bool stejne = true;                // when both: the same value
    bool celeTecka = false, celeCarka = false;
    qint64 celeT = 0, celeC = 0;
    double realneT = 0, realneC = 0;
};
// Both readings of a text (no blanks around it). znamenko as above.
CteniCisla prectiObeCteni(QByteArrayView text, bool znamenko);

// The decimal separators of the columns of one file, found from their values
// while the file is read (or fixed beforehand), and the numbers of a column
// read by its separator.
class CislaSloupcu {
public:
    enum class Stav : quint8 {
        Otevreny, // no value has decided it (yet)
        Tecka,    // "." is the decimal separator
        Carka,    // ","
        Zadny,    // the values do not agree: no numbers
    };

    // oddelovac: the field delimiter (',' rules out the decimal comma).
    explicit CislaSloupcu(char oddelovac = 0) : m_oddelovac(oddelovac) {}

    // The separator of a column, fixed (a look at the whole file found it):
    // no value changes it any more.
    void urci(int sloupec, Stav stav);
    Stav stav(int sloupec) const;
    // What a look at the start of the same file found for a column: taken
    // as the values read so far would be (a column not fixed and still
    // undecided takes it), so that a separator the first records tell is
    // known before the reading gets to a value that could be read two ways.
    void predpoklad(int sloupec, Stav stav);

    // A value of a column where numbers go: true, with the number, when the
    // column's separator reads it (or, while undecided, when both separators
    // read the same value); false when it stays text.
    bool preved(int sloupec, QByteArrayView text, bool& jeCele, qint64& cele, double& realne);

    // After the reading: whether a value was read (or left as text) by a
    // separator that the later values decided otherwise. Then the file must
    // be read again with the separators fixed as they ended (zafixuj).
    bool znovu() const;
    // Adds what another reader of a part of the same file found (the
    // second half of a large file): both then end as the whole file says.
    void spoj(const CislaSloupcu& druhy);
    // Fixes every column's separator as the reading ended.
    void zafixuj();

private:
    struct Sloupec {
        Stav stav = Stav::Otevreny;
        bool pevny = false;
        bool nejasne = false; // a value read two ways, left as text while undecided
        Stav precteno = Stav::Otevreny; // the separator that read a value differing by separator
    };
    Sloupec& sloupec(int i);

    std::vector<Sloupec> m_sloupce;
    char m_oddelovac;
};
