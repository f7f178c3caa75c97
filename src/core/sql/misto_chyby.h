#pragma once

#include "sqlite/chyba.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The place of an error of a run in the text that the user ran, before its
// comments were removed, as indexes of that text's characters (UTF-16).
struct MistoVTextu {
    qsizetype od = 0;    // the failing statement [od, po)
    qsizetype po = 0;
    qsizetype token = -1;      // the token SQLite stopped at [token, konecTokenu);
    qsizetype konecTokenu = -1; // -1 when SQLite named no place
};

// Finds the place that spustSQL gave (in bytes of the UTF-8 of cisty) in the
// text puvodni, which Odstranit_Komentare made into cisty, telling where each
// character came from (puvod). Places outside the text are brought to its
// ends.
MistoVTextu mistoVPuvodnimTextu(const QString& puvodni, const QString& cisty, const QList<qsizetype>& puvod,
                               const MistoChyby& misto);

// The end of the SQL token that begins at index i of the text: a name,
// keyword or number (letters, digits, "_", "$" and every character beyond
// ASCII), a quoted text or name up to its closing quote (doubled quotes
// inside; to the end of the text when it is not closed), otherwise one
// character.
qsizetype konecTokenu(const QString& text, qsizetype i);

// The index of the character (UTF-16) at which byte bajt of the UTF-8 text
// stands; the text's length for its end and beyond.
qsizetype indexZnaku(const QByteArray& utf8, qsizetype bajt);
