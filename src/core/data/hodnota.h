#pragma once

#include "data/sada_vysledku.h"

#include <QLocale>
#include <QString>

// The value text of a field as people read it, under the given regional
// settings: integers in decimal, REAL rounded to 15 significant digits, BCD
// as a plain decimal, dates and times in the regional formats, "True" or
// "False", text as stored, blobs as hexadecimal text; NULL gives an empty
// text. A stored value that does not fit its field type (letters in an
// INTEGER column, a text that is not a date in a DATE column) is given as it
// is stored.
QString textHodnoty(const SadaVysledku& sada, qint64 radek, int sloupec,
                    const QLocale& mistni = QLocale());

// Regional date and time patterns used for value texts: the short date
// format with a four-digit year, the long time format without a time zone.
QString kratkyFormatData(const QLocale& mistni);
QString dlouhyFormatCasu(const QLocale& mistni);

// A double as at most 15 significant digits, trailing zeros dropped, the
// exponent form "1E20" / "1,5E-7" for very large and very small magnitudes.
QString textRealneho(double hodnota, const QLocale& mistni);

// The separator between hours and minutes in the regional time format.
QString oddelovacCasu(const QLocale& mistni);

// "-- yyyy-mm-dd h:mm:ss.zzz" for the given moment, the colons being the
// regional time separator.
QString casoveRazitko(const QDateTime& kdy, const QLocale& mistni = QLocale());
