#pragma once

#include <QByteArrayView>
#include <QLocale>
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

// The reader of regional numbers, the inverse of the value texts of numbers
// (for the import and for values typed into a grid). The text is UTF-8
// without blanks around it.
//
// A number in the regional form: "-1 234,5", "1234,5", "1,5E-7" in Czech,
// "1,234.5" in English; group separators only between groups of three digits
// of the integer part; "." also stands for the decimal separator where the
// regional settings use neither "." for it nor for grouping; "+Inf", "-Inf".
// A number without decimals and exponent that fits 64 bits is an integer
// (jeCele), any other a double ("-0" too: the negative zero of a double).
bool prectiMistniCislo(QByteArrayView text, const MistniFormaty& formaty, bool& jeCele, qint64& cele,
                       double& realne);

// A number in C notation (buf to konec, "-1.5e400") that std::from_chars
// found beyond the range of a double, as SQLite reads it: infinity, zero for
// a tiny one, and the largest double for the value text of the largest
// doubles (rounded to 15 digits, it lies just above).
double cisloMimoRozsah(const char* buf, const char* konec);
