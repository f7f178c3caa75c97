#pragma once

#include "data/mistni_cisla.h"
#include "data/porovnani.h"
#include "data/sada_vysledku.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <optional>
#include <string>

// A condition typed into a filter field of the grid (or into the grid's find
// field), read for one column:
//   text          the value text contains it, case and diacritics left out
//                 ('text' in apostrophes: the same, for a text that begins
//                 with an operator)
//   =x  <>x       equal / not equal      (!=x is <>x)
//   <x  <=x  >x  >=x                     in the grid's order of values
//   x..y          from x to y, both included
//   =NULL <>NULL  is NULL / is not NULL
//   =''           the empty text ('' stands for an apostrophe in 'x')
//   /re/  /re/i   a regular expression found in the value text (i: case
//                 left out)
// x and y are numbers when they read as numbers under the regional settings
// ("1,5" in Czech, "1.5" too where "." is neither the decimal nor the group
// separator) and the column is no text column, otherwise texts; as in SQL,
// a comparison is never true of NULL. Values compare as the grid sorts
// them (porovnejBunky): numbers by value below texts, texts in the regional
// collation, so "=x" is exact up to canonically equal texts. "Contains" and
// the regular expression read the value text the grid shows (regional
// numbers and dates).

// A value typed into a condition.
struct HodnotaFiltru {
    int typ = SQLITE_NULL; // SQLITE_INTEGER, SQLITE_FLOAT or SQLITE_TEXT
    qint64 cislo = 0;
    double realne = 0;
    QByteArray text; // UTF-8

    Bunka bunka() const;
};

struct PodminkaFiltru {
    enum class Druh : quint8 {
        Obsahuje, Rovno, Ruzne, Mensi, NejvyseRovno, Vetsi, AsponRovno, Rozsah, JeNull, NeniNull, Vyraz
    };
    Druh druh = Druh::Obsahuje;
    HodnotaFiltru a, b; // Rovno … AsponRovno: a; Rozsah: a..b
    std::string hledany; // Obsahuje: the folded text (slozText)
    QRegularExpression vyraz;
};

// What reading a condition gave: a condition, or a Czech reason why it
// cannot be read, or neither (an empty field: no condition).
struct CteniPodminky {
    std::optional<PodminkaFiltru> podminka;
    QString chyba;
};

// Reads a condition for a column of the declared type deklarovanyTyp.
CteniPodminky prectiPodminku(const QString& text, const QString& deklarovanyTyp, const MistniFormaty& formaty);

// Tests the conditions on the values of one result set; one object serves
// one thread.
class VyhodnoceniFiltru {
public:
    VyhodnoceniFiltru(const SadaVysledku& sada, const QLocale& mistni);

    // The condition holds for the value at the stored row and the column.
    bool splnuje(const PodminkaFiltru& podminka, qint64 radek, int sloupec);

    const RazeniTextu& razeni() const { return m_razeni; }

private:
    QByteArrayView textHodnoty(qint64 radek, int sloupec);

    const SadaVysledku& m_sada;
    MistniFormaty m_formaty;
    RazeniTextu m_razeni;
    QByteArray m_pomocny;
    std::string m_slozeny;
};
