#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Removes comments from SQL text the way SQLite reads them, so that the
// cleaned text runs as the text did:
// - a line comment runs from "--" to the next LF (a lone CR does not end it);
//   the LF stays;
// - a block comment runs from "/*" to the first "*/" behind it; where it stood
//   between two characters that are not blanks, one blank takes its place
//   ("1-/**/-1" gives "1- -1"), otherwise nothing does;
// - a "/*" without a "*/" behind it is a comment to the end of the text and
//   stays in the text; a lone "*/" stays too;
// - text inside '…', "…", `…` and […] is never a comment.
// When a line comment was cut, every line break outside quotes becomes CR LF;
// otherwise line breaks stay as they were. Finally characters with codes 0 to
// 32 are trimmed from both ends, except that an unclosed "/*" followed only by
// such characters keeps one blank behind it (SQLite reads a "/*" at the very
// end of a text as "/" and "*").
void Odstranit_Komentare(QString& text);

// The same, and for every character of the cleaned text the index of the
// character of the original text that it stands for, plus one entry more:
// where the end of the cleaned text stands in the original (just behind its
// last character). A blank put in place of a comment stands for the
// comment's "/"; a CR put in front of a LF stands for that LF. So the places
// that SQLite names in the cleaned text can be found in the text the user
// wrote.
void Odstranit_Komentare(QString& text, QList<qsizetype>& puvod);

// Ctrl+/ on lines of SQL: when every line that is not blank begins with
// "--" (blanks in front allowed), that "--" and one blank behind it are
// taken away; otherwise every line that is not blank gets "-- " at the
// smallest indentation among them. Blank lines stay as they are; so do the
// lines' ends, which the lines do not hold.
QStringList prepnoutKomentareRadku(const QStringList& radky);
