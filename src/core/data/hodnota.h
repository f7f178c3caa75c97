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

// Regional date and time patterns used for value texts: the short date
// format with a four-digit year, the long time format without a time zone.
QString kratkyFormatData(const QLocale& mistni);
QString dlouhyFormatCasu(const QLocale& mistni);

// A double as the shortest digits that read back as the same value (15 when
// 15 suffice, else 16 or 17), trailing zeros dropped, the exponent form
// "1E20" / "1,5E-7" from 1E15 up and below 1E-4.
QString textRealneho(double hodnota, const QLocale& mistni);

// The readers of value texts, the inverse of the above (for the import and
// for values typed into a grid). The text is UTF-8 without blanks around it.

// A number in the regional form: "-1 234,5", "1234,5", "1,5E-7" in Czech,
// "1,234.5" in English; group separators only between groups of three digits
// of the integer part; "." also stands for the decimal separator where the
// regional settings use neither "." for it nor for grouping; "+Inf", "-Inf".
// A number without decimals and exponent that fits 64 bits is an integer
// (jeCele), any other a double ("-0" too: the negative zero of a double).
bool prectiMistniCislo(QByteArrayView text, const MistniFormaty& formaty, bool& jeCele, qint64& cele,
                       double& realne);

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
