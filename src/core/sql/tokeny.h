#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// SQL text cut into tokens the way SQLite's tokenizer cuts it, blanks and
// comments left out. Each token knows where it lies in the text, so that
// pieces of a statement (an expression, a column's definition) can be taken
// over exactly as they were written.
struct TokenSql {
    enum class Druh {
        Slovo,    // a keyword or a plain name: abc, _x1, INTEGER
        Jmeno,    // a quoted name: "a b", `a b`, [a b]
        Retezec,  // a string literal: 'it''s'
        Cislo,    // 12, 1.5e3, 0x1F, .5
        Blob,     // X'00FF'
        Promenna, // ?, ?3, :a, @a, $a
        Znak,     // an operator or punctuation: ( ) , ; . = <= || …
    };
    Druh druh = Druh::Znak;
    qsizetype od = 0; // the first character in the text
    qsizetype po = 0; // just behind the last one

    qsizetype delka() const { return po - od; }
};

class TokenyTextu {
public:
    explicit TokenyTextu(const QString& text);

    const QString& text() const { return m_text; }
    qsizetype pocet() const { return m_tokeny.size(); }
    const TokenSql& operator[](qsizetype i) const { return m_tokeny[i]; }

    // The token's characters as written.
    QStringView kus(qsizetype i) const;
    // The text from the start of token od to the end of token po (both
    // included), as written, comments and blanks inside it too.
    QString usek(qsizetype od, qsizetype po) const;
    // A plain word equal to the keyword, in any letter case.
    bool jeSlovo(qsizetype i, const char* klicoveSlovo) const;
    // Punctuation or an operator equal to znak.
    bool jeZnak(qsizetype i, QChar znak) const;
    // A token that can stand for a name: a plain word, a quoted name or a
    // string literal (SQLite takes 'x' for a name where one must stand).
    bool jeJmeno(qsizetype i) const;
    // The name a token stands for, its quotes removed and doubled quotes
    // made single.
    QString jmeno(qsizetype i) const;
    // The index of the ")" that closes the "(" at index i (or pocet() when
    // the text ends first).
    qsizetype konecZavorky(qsizetype i) const;

private:
    QString m_text;
    QList<TokenSql> m_tokeny;
};

// The name a token's text stands for: "a""b" gives a"b, [x] gives x, 'x'
// gives x, a plain word stays as it is.
QString jmenoZTokenu(QStringView kus);

// A list written with commas ("a, lower(b), c COLLATE NOCASE") cut into its
// members at the commas outside parentheses and quotes, each without the
// blanks around it; an empty text gives no member.
QStringList rozdelCarkami(const QString& text);
