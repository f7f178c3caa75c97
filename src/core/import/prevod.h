#pragma once

#include "data/mistni_cisla.h"
#include "data/typ_pole.h"
#include "data/uloziste_bunek.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A value ready to be stored: its SQLite storage class and content.
struct HodnotaImportu {
    int typ = SQLITE_NULL; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    qint64 cislo = 0;
    double realne = 0;
    QByteArray bajty; // text as UTF-8, or the blob's bytes
};

// The value seen as a stored cell; a text's or blob's bytes stay in h, which
// must outlive the cell.
Bunka bunkaHodnoty(const HodnotaImportu& h);

// A value text (UTF-8) turned into the value of a field of the given type,
// the inverse of the value texts under the given regional settings:
//   text types and any other type   the text as it is, blanks and line breaks
//                                   kept; an empty text is NULL
//   integer, float, currency, BCD   a regional number ("1 234,5", "1234,5",
//                                   "1,5E-7" in Czech; "+Inf"); without
//                                   decimals and exponent and within 64 bits an
//                                   integer, otherwise a double
//   ftBoolean                       "True" / "False" (any letter case) as 1 / 0,
//                                   or a number
//   ftDate, ftTime, ftDateTime      an ISO 8601 text as SQLite writes it, kept
//                                   as it is; a date "17.12.2026" or
//                                   "17. 12. 2026" (ftDate, whatever the
//                                   settings); or the regional short date /
//                                   long time form, stored as "YYYY-MM-DD",
//                                   "HH:MM:SS", "YYYY-MM-DD HH:MM:SS"
//   ftBlob, ftBytes, ftVarBytes     hexadecimal text (either letter case) as
//                                   the bytes
//   ftVariant (a column that        by the value itself: the text of an
//   declares no type)               integer or a double exactly as SQLite or
//                                   this program writes it, under the
//                                   regional settings or in the C form ("42",
//                                   "-0.5", "-0,5" in Czech, "1E20",
//                                   "100.0"), is that number; any other text
//                                   stays the text (never a blob)
// For all types but the text types and ftVariant, blanks and control
// characters around the text are dropped first, and a text of nothing else is NULL. False, with the
// reason in duvod ("není číslo"), when the text is no value of the type;
// never a made-up value.
bool prevedText(QByteArrayView text, TypPole typ, const MistniFormaty& formaty, HodnotaImportu& hodnota,
                QString* duvod = nullptr);

// The Czech reason for a value that a field of the type cannot take.
QString duvodPrevodu(TypPole typ);

// "„…“" around a value for a message, at most 60 characters of it.
QString uvozHodnotu(const QString& hodnota);
