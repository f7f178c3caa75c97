#pragma once

#include <QByteArray>
#include <optional>

// The end of the SQL statement that starts at od: just behind the first ";"
// at which the text from od is a complete statement as sqlite3_complete()
// sees it (not inside a string, a quoted name or a comment, and in a CREATE
// TRIGGER only the ";" behind its END), or konec when there is none. One
// pass over the text.
const char* konecPrikazu(const char* od, const char* konec);

// Where the blanks, empty statements (";") and comments in front of a
// statement end: its first token, or konec when only those follow.
const char* zacatekDalsihoPrikazu(const char* od, const char* konec);

// A statement's extent in the bytes of a text's UTF-8: from its first token
// to its ";" (included), or to its last character that is not a blank when
// the text ends without one.
struct RozsahPrikazu {
    qsizetype od = 0;
    qsizetype po = 0;
};

// The statement under the caret (a byte position of the text), split as a
// run splits the text: the one whose extent holds the caret (the caret just
// behind its ";" included); between two statements, the one before the
// caret; in front of the first one, the first one. Nothing when the text
// holds no statement (blanks, ";" and comments only). One pass over the text
// up to the statement.
std::optional<RozsahPrikazu> prikazPodKurzorem(const QByteArray& utf8, qsizetype kurzor);
