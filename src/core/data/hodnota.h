#pragma once

#include "data/mistni_cisla.h"
#include "data/sada_vysledku.h"
#include "data/vzory_data_casu.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

// The value text of a field as people read it, under the given regional
// settings. NULL gives an empty text.
//   integers (stored as integers)   decimal digits, "-" when negative
//   ftFloat, ftCurrency (stored as REAL)
//                                   the shortest digits that read back as the
//                                   same double (15 when 15 suffice, else 16 or
//                                   17), the regional decimal separator, "1E20" /
//                                   "1,5E-7" for very large and very small
//                                   magnitudes
//   ftBCD, ftFMTBcd (stored as REAL) the plain decimal number, regional separator
//   ftBoolean (stored 0 or 1)       "False" or "True"
//   ftDate, ftTime, ftDateTime      read from SQLite's ISO 8601 texts, written in
//                                   the regional short date / long time format
//   text                            as stored
//   BLOB (any field type)           upper-case hexadecimal text
// A value that does not fit its field type (letters in an INTEGER column, a
// text that is not a date in a DATE column, a time with milliseconds or a
// time zone that the regional format would drop) is given as it is stored.
QString textHodnoty(const SadaVysledku& sada, qint64 radek, int sloupec,
                    const QLocale& mistni = QLocale());

// The value text of a stored cell of the given field type, as UTF-8 appended
// to cil.
void pridejTextBunky(QByteArray& cil, TypPole typ, const Bunka& bunka, const MistniFormaty& formaty);
QString textBunky(TypPole typ, const Bunka& bunka, const QLocale& mistni = QLocale());

// The same value text as UTF-8, appended to cil. No heap object is made per
// value (cil grows only when it runs out of room).
void pridejTextHodnoty(QByteArray& cil, const SadaVysledku& sada, qint64 radek, int sloupec,
                       const MistniFormaty& formaty);

// The value text as UTF-8: the stored bytes themselves where the value text is
// the stored text, otherwise pomocny, which is overwritten with it. The view
// is valid until pomocny or the result set changes.
QByteArrayView textHodnotyUtf8(const SadaVysledku& sada, qint64 radek, int sloupec,
                               const MistniFormaty& formaty, QByteArray& pomocny);

// A double as the shortest digits that read back as the same value (15 when
// 15 suffice, else 16 or 17), trailing zeros dropped, the exponent form
// "1E20" / "1,5E-7" from 1E15 up and below 1E-4.
QString textRealneho(double hodnota, const QLocale& mistni);
