#pragma once

#include <QString>

// The ready-made SQL statements of the template menu. A template is chosen by
// its number (the menu item's tag), 0 to 19.

inline constexpr int kPocetVzoru = 20;

// Caption of the menu item; empty for a number outside 0..19.
QString Titulek_Vzoru(int znacka);

// The statement exactly as stored, with "tabulka1" standing for the table;
// empty for a number outside 0..19.
QString Text_Vzoru(int znacka);

// Every "tabulka1" of the text (in any letter case, also inside a longer word)
// replaced by the table name. The word that holds it ("tabulka1",
// "new_tabulka1") stays as it is when it is a plain name (jeProsteJmenoSql)
// and is quoted as an identifier otherwise, so that "order", "my table" or
// "x; DROP TABLE y" stay one name of one statement. The table name is put in
// as it is, blanks at its ends included; when it holds nothing but characters
// with codes 0 to 32 the text keeps "tabulka1".
QString Dosadit_Tabulku(const QString& text, const QString& tabulka);

// The statement to insert: the template with the table name put in.
QString Vyplneny_Vzor(int znacka, const QString& tabulka);
