#pragma once

// The end of the SQL statement that starts at od: just behind the first ";"
// at which the text from od is a complete statement as sqlite3_complete()
// sees it (not inside a string, a quoted name or a comment, and in a CREATE
// TRIGGER only the ";" behind its END), or konec when there is none. One
// pass over the text.
const char* konecPrikazu(const char* od, const char* konec);
