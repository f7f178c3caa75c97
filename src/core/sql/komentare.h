#pragma once

#include <QString>

// Removes line comments ("--" to the end of the line) and block comments
// ("/*" to the first "*/" after it) from SQL text, then trims characters with
// codes 0 to 32 from both ends. Text inside '…', "…", `…` and […] is never a
// comment. When a line comment was cut, line breaks outside quotes become
// CR LF; otherwise they stay as they were. A "/*" without a closing "*/"
// stays in the text.
void Odstranit_Komentare(QString& text);
