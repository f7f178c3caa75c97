/*
 * Keeps the twenty template statements in a table indexed by the menu tag and hands out a caption
 * or statement for each index, or an empty text outside the range. It also rewrites every
 * occurrence of the sample table name with the user's table. Dosadit_Tabulku searches
 * case-insensitively, widens each hit to the whole word of name characters around it, substitutes
 * inside that word and appends the word as jmenoProSql returns it. Vyplneny_Vzor chains Text_Vzoru
 * and Dosadit_Tabulku.
 */
#include "sql/vzory.h"

#include "sql/identifikatory.h"
#include "text/textove_funkce.h"

namespace {

// A caption and a statement, both null-terminated UTF-16 literals that QString::fromUtf16 reads up
// to their terminator.
struct Vzor {
    const char16_t* titulek;
    const char16_t* text;
};

// The texts are samples for the user to edit: column names, values and alias
// letters are placeholders and stay exactly as written (the LEFT JOIN sample
// names its first alias "tl" and refers to "t1").
constexpr Vzor kVzory[kPocetVzoru] = {
    {u"SELECT", u"SELECT * FROM tabulka1"},
    {u"SELECT WHERE", u"SELECT * FROM tabulka1 WHERE (pole LIKE '%abc%') ORDER BY id"},
    {u"SELECT ORDER BY", u"SELECT * FROM tabulka1 ORDER BY column1 --ASC nebo DESC;"},
    {u"SELECT TYPE", u"SELECT id, value, typeof(value) FROM tabulka1;"},
    {u"SELECT LIMIT", u"SELECT * FROM tabulka1 LIMIT 10;"},
    {u"SELECT DISTINCT", u"SELECT DISTINCT column1 FROM tabulka1;"},
    {u"SELECT BETWEEN", u"SELECT * FROM tabulka1 \r\nWHERE Datum BETWEEN '2010-01-01' AND '2010-01-31';"},
    {u"SELECT COUNT", u"SELECT COUNT(*) AS celkem FROM tabulka1;"},
    {u"SELECT IN", u"SELECT * FROM tabulka1 WHERE column1 IN (1, 2, 8 .. x);"},
    {u"Test null", u"SELECT * FROM tabulka1 WHERE column1 IS NULL"},
    {u"LEFT JOIN", u"SELECT \r\n    tl.*,\r\n    t2.* \r\nFROM \r\n    album AS tl \r\nLEFT JOIN umelec AS t2 ON \r\n    t2.Id = t1.Id;"},
    {u"INSERT INTO", u"INSERT INTO tabulka1 (column1, column2, ...) VALUES (value1, value2, ...);"},
    {u"INSERT NULL", u"INSERT INTO t1 (column1) VALUES (null);"},
    {u"UPDATE", u"UPDATE tabulka1\r\nSET  \r\n    column1 = 'xyz',\r\n    column2 = 'abc'\r\nWHERE  \r\n    id = 1;"},
    {u"DELETE", u"DELETE FROM tabulka1 WHERE id = 1;"},
    {u"CREATE TABLE", u"CREATE TABLE konfig \r\n(\r\nid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\r\nklic VARCHAR(20) NOT NULL,\r\nhodnota VARCHAR(50) NULL\r\n);"},
    {u"ALTER COLUMN", u"ALTER TABLE tabulka1 \r\nRENAME COLUMN column1 TO column1_new;"},
    {u"ALTER TABLE", u"ALTER TABLE tabulka1 \r\nRENAME TO new_tabulka1;"},
    {u"DROP TABLE", u"DROP TABLE tabulka1;"},
    {u"VACUUM", u"PRAGMA auto_vacuum = FULL;"},
};

// A character that SQLite reads as part of an unquoted name.
bool jeZnakSlova(QChar z)
{
    // Any UTF-16 unit from 0x80 up counts as a word character, surrogate halves included, so a
    // name with accented letters such as "tabulka1_č" stays one word.
    const char16_t c = z.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
        || c >= 0x80;
}

const Vzor* najdi(int znacka)
{
    // Both ends are checked, so -1 or kPocetVzoru gives nullptr and the callers return an empty
    // QString.
    return znacka >= 0 && znacka < kPocetVzoru ? &kVzory[znacka] : nullptr;
}

} // namespace

QString Titulek_Vzoru(int znacka)
{
    const Vzor* v = najdi(znacka);
    return v ? QString::fromUtf16(v->titulek) : QString();
}

QString Text_Vzoru(int znacka)
{
    const Vzor* v = najdi(znacka);
    return v ? QString::fromUtf16(v->text) : QString();
}

QString Dosadit_Tabulku(const QString& text, const QString& tabulka)
{
    // A table name that orizni reduces to nothing leaves the text untouched, so the sample name
    // stays in it.
    if (orizni(tabulka).isEmpty())
        return text;
    static const QString kVzorovaTabulka = QStringLiteral("tabulka1");
    QString vysledek;
    // The reservation is only a first guess; the result grows on its own when more is needed.
    vysledek.reserve(text.size() + tabulka.size());
    qsizetype hotovo = 0; // text before this index is in vysledek
    for (;;) {
        // The search starts at hotovo, so text already copied or rewritten is never searched
        // again.
        const qsizetype nalez = text.indexOf(kVzorovaTabulka, hotovo, Qt::CaseInsensitive);
        if (nalez < 0)
            break;
        // The whole word around "tabulka1" ("new_tabulka1") becomes one name.
        qsizetype zacatek = nalez;
        // Walking back stops at hotovo so a word never reaches into text already copied. For
        // "RENAME TO new_tabulka1;" the walk goes back over "new_" and the walk forward stops at
        // ";", giving the word "new_tabulka1".
        while (zacatek > hotovo && jeZnakSlova(text.at(zacatek - 1)))
            --zacatek;
        qsizetype konec = nalez + kVzorovaTabulka.size();
        while (konec < text.size() && jeZnakSlova(text.at(konec)))
            ++konec;
        QString slovo = text.mid(zacatek, konec - zacatek);
        // Every occurrence inside the word is replaced, so "tabulka1_tabulka1" gets the table name
        // twice.
        slovo.replace(kVzorovaTabulka, tabulka, Qt::CaseInsensitive);
        // The plain text between the previous word and this one is copied as written.
        vysledek += QStringView(text).mid(hotovo, zacatek - hotovo);
        vysledek += jmenoProSql(slovo);
        // The next search begins behind the whole word, so no later hit can fall inside it.
        hotovo = konec;
    }
    // The rest after the last word, or the whole text when there was no hit.
    vysledek += QStringView(text).mid(hotovo);
    return vysledek;
}

QString Vyplneny_Vzor(int znacka, const QString& tabulka)
{
    return Dosadit_Tabulku(Text_Vzoru(znacka), tabulka);
}
