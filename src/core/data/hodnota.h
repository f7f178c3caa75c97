#pragma once

#include "data/sada_vysledku.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <memory>

// Regional settings prepared once for many value texts: the decimal
// separator, the short date pattern (with a four-digit year) and the long
// time pattern (without a time zone) taken apart into their fields, month and
// day names, digits and AM/PM texts, all as UTF-8.
class MistniFormaty {
public:
    explicit MistniFormaty(const QLocale& mistni = QLocale());
    ~MistniFormaty();
    MistniFormaty(const MistniFormaty&) = delete;
    MistniFormaty& operator=(const MistniFormaty&) = delete;

    const QLocale& mistni() const { return m_mistni; }

    struct Data;
    const Data& data() const { return *m_data; }

private:
    QLocale m_mistni;
    std::unique_ptr<const Data> m_data;
};

// The value text of a field as people read it, under the given regional
// settings. NULL gives an empty text.
//   integers (stored as integers)   decimal digits, "-" when negative
//   ftFloat, ftCurrency (stored as REAL)
//                                   at most 15 significant digits, the regional
//                                   decimal separator, "1E20" / "1,5E-7" for very
//                                   large and very small magnitudes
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

// The same value text as UTF-8, appended to cil. No heap object is made per
// value (cil grows only when it runs out of room).
void pridejTextHodnoty(QByteArray& cil, const SadaVysledku& sada, qint64 radek, int sloupec,
                       const MistniFormaty& formaty);

// The value text as UTF-8: the stored bytes themselves where the value text is
// the stored text, otherwise pomocny, which is overwritten with it. The view
// is valid until pomocny or the result set changes.
QByteArrayView textHodnotyUtf8(const SadaVysledku& sada, qint64 radek, int sloupec,
                               const MistniFormaty& formaty, QByteArray& pomocny);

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
