#pragma once

#include "data/pruchod.h"
#include "export/zapisovac.h"
#include "sqlite/sqlite_api.h"

#include <QByteArrayView>
#include <QString>
#include <memory>

// An SQL string literal: the text between apostrophes, inner apostrophes
// doubled. Line breaks never stand inside a literal: the literal holds a
// stand-in for CR and for LF that replace() turns back, as the sqlite3 shell
// writes them: replace(replace('a\r\nb', '\r', char(13)), '\n', char(10)),
// the stand-in being a backslash and a letter (with a number behind when the
// text holds that pair itself). A text that a literal of a UTF-8 script cannot
// hold (one with a NUL byte, or bytes that are not UTF-8) is written as
// CAST(X'…' AS TEXT), which gives back the same bytes; so is a text of
// kDlouhyText bytes or more with line breaks, whose stand-ins would make the
// literal longer than the text (and so longer than a value may be, for a
// text near that bound).
void sqlRetezec(ZapisovacBajtu& w, QByteArrayView text);
inline constexpr qsizetype kDlouhyText = qsizetype(1) << 20;

// An SQL blob literal: X'…' with two upper-case hexadecimal digits per byte.
void sqlBlob(ZapisovacBajtu& w, QByteArrayView bajty);

// The target table of a script: the file's name without folder and
// extension, every space, "." and "," replaced by "_"; quoted as an
// identifier when it is not a plain name ("moje-data.sql" -> "moje-data"
// in double quotes).
QString jmenoTabulkySql(const QString& soubor);

// The most rows of one INSERT statement; longer results get several
// statements, each with the same head line.
inline constexpr qint64 kRadkuVPrikazu = 1000;

// Writes the result set as an SQL script: INSERT statements inside one
// transaction, naming the columns made unique as by jedinecnaJmena (the
// names of a table made by CREATE TABLE … AS SELECT from the same query).
// NULL and ftAutoInc are null; a value of a numeric field type stored as a
// number is written unquoted (REAL values with round-trip precision, an
// infinite one as 9e999 or -9e999, one that the loaded SQLite would not read
// back exactly as an exact expression of powers of two, see presnyVyraz in
// export_sql.cpp); a blob is an X'…' literal; everything
// else is the string literal of its value text. Returns false when the
// progress callback cancelled (nothing is then written); throws Chyba on
// failure. In both cases an existing file stays as it was.
bool Export_SQL(SadaVysledku& sada, const QString& soubor, const Prubeh& prubeh = {});

// The value writer of the script above for values read straight from a
// statement (the database backup): each value as a literal that SQLite reads
// back as the same value of the same storage class. NULL, integers in
// decimal, REALs as the script writes them (exact, infinity as 9e999), blobs
// as X'…', texts as by sqlRetezec. In a UTF-16 database (kodovani) a text that
// UTF-8 cannot carry as it is stored (a NUL character, half of a surrogate
// pair) or a text of kDlouhyText bytes or more is written as the bytes the
// database stores, CAST(X'…' AS TEXT), which a database of the same encoding
// reads back as those bytes.
//
// A REAL is written at once as its shortest literal, and the loaded SQLite
// reads such literals back in batches (one statement for many of them, not
// one a value); one that does not come back exactly is replaced by its exact
// expression before the bytes go on to cil. Until then the bytes wait, about
// a megabyte at most. So everything of the rows is written through
// vystup(), and vyprazdni() hands it all on to cil.
enum class KodovaniDatabaze { Utf8, Utf16le, Utf16be };
class HodnotySql {
public:
    explicit HodnotySql(ZapisovacBajtu& cil, KodovaniDatabaze kodovani = KodovaniDatabaze::Utf8);
    ~HodnotySql();
    HodnotySql(const HodnotySql&) = delete;
    HodnotySql& operator=(const HodnotySql&) = delete;

    ZapisovacBajtu& vystup() { return m_vystup; }
    // Column i of the statement's current row, into vystup(). Returns the
    // bytes of a text or blob value, 0 for the others.
    qsizetype zapis(sqlite3_stmt* prikaz, int i);
    // Everything written so far goes on to cil, checked.
    void vyprazdni();

private:
    const SqliteApi* m_api;
    KodovaniDatabaze m_kodovani;
    struct Kontrola;
    std::unique_ptr<Kontrola> m_kontrola;
    ZapisovacBajtu m_vystup;
};
