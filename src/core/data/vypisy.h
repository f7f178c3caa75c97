#pragma once

#include "data/sada_vysledku.h"

#include <QLocale>
#include <QString>

// The texts of the dataset information window and of the column, memo and
// row dumps. Lines end with CR LF.

// One line per field: its position from 1, name, field type and size,
// separated by single blanks ("1 jmeno ftString 20"). Also for a set
// without records.
QString seznamPoli(const SadaVysledku& sada);

// The value text of the field in every record, one line each; NULL gives an
// empty line. Walks the set from its first record with its notifications
// suspended and leaves it on its last record; resuming, also when reading a
// value fails, notifies once, so the grid and the counter catch up.
QString vypisSloupce(SadaVysledku& sada, int sloupec, const QLocale& mistni = QLocale());

// The value text of the field in the current record as it is, line breaks
// included; NULL gives an empty text.
QString vypisMemo(const SadaVysledku& sada, int sloupec, const QLocale& mistni = QLocale());

// For every field of the current record: CR LF, the name, ": " and the value
// by field type. The text begins with an empty line and ends without a line
// break.
//   ftBoolean                      "ano" / "ne"
//   ftFloat, ftCurrency, ftBCD     cisloVzorem ("1 234,50 ")
//   ftDateTime                     "yyyy-mm-dd hh:nn:ss.zzz", ":" being the
//                                  regional time separator
//   any other type                 the value text
// A NULL is an empty value whatever the type. A BLOB is upper-case
// hexadecimal text of at most its first kNejvicBajtuBlobu bytes, followed by
// "…" when it is longer. A value that is not what its type expects (letters in
// a REAL column, a text that is not a date in a DATETIME column) is given by
// its value text.
QString vypisRadku(const SadaVysledku& sada, const QLocale& mistni = QLocale());

inline constexpr qsizetype kNejvicBajtuBlobu = 1000;

// A number in the pattern "#,##0.00 ": the integer digits grouped by three
// with the regional group separator, at least one integer digit, exactly two
// decimals behind the regional decimal separator (rounded half away from
// zero, from the shortest decimal form of the double), one blank at the end,
// "-" in front of a negative number. Infinity is given as its value text.
QString cisloVzorem(double hodnota, const QLocale& mistni = QLocale());
QString cisloVzorem(qint64 hodnota, const QLocale& mistni = QLocale());
