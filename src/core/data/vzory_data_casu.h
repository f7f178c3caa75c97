#pragma once

#include "data/mistni_cisla.h"
#include "data/typ_pole.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QLocale>
#include <QString>

// A date and time read from the ISO 8601 texts that SQLite writes.
struct DatumCas {
    int rok = 0, mesic = 0, den = 0;
    int hodina = 0, minuta = 0, sekunda = 0, milisekundy = 0;
    bool maDatum = false, maCas = false;
    bool zlomek = false; // a non-zero fraction of a second (also below a millisecond)
};

// The ISO 8601 forms of SQLite's date and time functions: "YYYY-MM-DD",
// "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD HH:MM:SS.SSS" (any
// number of fraction digits, "T" in place of the blank), and the time alone
// "HH:MM[:SS[.SSS]]". The day must exist (year 0 included); nothing may stand
// before or after (no time zone). Milliseconds keep the first three fraction
// digits.
bool prectiDatumCas(QByteArrayView text, DatumCas& v);

// Regional date and time patterns used for value texts: the short date
// format with a four-digit year, the long time format without a time zone.
QString kratkyFormatData(const QLocale& mistni);
QString dlouhyFormatCasu(const QLocale& mistni);

// The reader of regional dates and times, the inverse of their value texts
// (for the import and for values typed into a grid). The text is UTF-8
// without blanks around it.
//
// A date, time or date and time in the regional short date and long time
// forms that the value texts write (ftDate: the date; ftTime: the time;
// ftDateTime: the date, then a blank and the time unless the time is
// midnight), as the ISO 8601 text that SQLite keeps: "YYYY-MM-DD",
// "HH:MM:SS", "YYYY-MM-DD HH:MM:SS". False when the text is not such a value.
bool prectiMistniDatumCas(QByteArrayView text, TypPole typ, const MistniFormaty& formaty, QByteArray& iso);

// The separator between hours and minutes in the regional time format.
QString oddelovacCasu(const QLocale& mistni);

// "-- yyyy-mm-dd h:mm:ss.zzz" for the given moment, the colons being the
// regional time separator.
QString casoveRazitko(const QDateTime& kdy, const QLocale& mistni = QLocale());
