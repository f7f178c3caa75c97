#pragma once

#include <Qsci/qscilexersql.h>

#include <QList>

class QsciScintilla;

// The SQL highlighter that all editors of the main window share: QScintilla's
// SQL lexer with the program's word lists. Lower-case words only; the lexer
// compares in lower case.
class TSQLZvyrazneni : public QsciLexerSQL {
    Q_OBJECT

public:
    explicit TSQLZvyrazneni(QObject* rodic = nullptr);

    const char* keywords(int sada) const override;
    QString description(int styl) const override;
};

// The token classes of the highlighter, each shown with one colour and style.
enum class TridaTokenu {
    Komentar,
    DatovyTyp,
    VychoziBalik,
    Vyjimka,
    Funkce,
    Identifikator,
    KlicoveSlovo,
    Cislo,
    SlovoPLSQL,
    Mezera,
    SlovoSQLPlus,
    Retezec,
    Symbol,
    NazevTabulky,
    Promenna,
};

// The lexer styles that show a token class. Empty for a class the lexer
// cannot tell apart (a variable).
QList<int> stylyTridy(TridaTokenu trida);

// Marker numbers of the left gutter.
namespace znacka {
inline constexpr int Zalozka = 0;  // bookmark
inline constexpr int Zmeneno = 20; // line changed since the text was emptied
inline constexpr int Ulozeno = 21; // changed line whose text has been saved
inline constexpr int Psani = 22;   // line with blanks typed by the user; not shown
} // namespace znacka

// Indicators of the text: where a failed run's error lies; the part of the
// text that find and replace keep to.
namespace indikator {
inline constexpr int ChybnyPrikaz = 8; // the failing statement: a light box
inline constexpr int ChybnyToken = 9;  // the token SQLite stopped at: a red wave
inline constexpr int OblastHledani = 10; // "Jen ve výběru": a light blue box
} // namespace indikator

// Margin numbers of the left gutter, from left to right.
namespace okraj {
inline constexpr int Zalozky = 0, Cisla = 1, Zmeny = 2, OddelovacSvetly = 3, OddelovacCara = 4,
                     Sbalovani = 5;
}

// The common configuration of the editors: font, gutter, editing options,
// bracket highlighting and the shared highlighter. Also makes the editor keep
// its change marks, its line-number width and trim the blanks the user left at
// a line's end.
void Nastavit_Editor(QsciScintilla* editor, QsciLexer* zvyrazneni);

// The changed lines' marks turn from "changed" to "saved".
void Oznacit_Ulozene(QsciScintilla* editor);

// Forgets the blanks the user typed on the caret's line, so that text the
// program puts there keeps its blanks.
void Zapomenout_Psani(QsciScintilla* editor);

// Shows where a failed run's error lies (positions are the editor's bytes):
// without a token the failing statement [od, po) is selected; with a token
// [token, konecTokenu) the caret stands at its start, the token is marked
// with a red wave and the statement with a light box, and the selection is
// gone, so that typing corrects the token in place. The marks go at the next
// change of the text.
void Oznacit_Chybu(QsciScintilla* editor, long od, long po, long token = -1, long konecTokenu = -1);
