// The XML import in core: the value texts read back, the reading of a file
// into the in-memory table (its node rules, the names the export makes
// valid, hostile files), and the writing into a table (all or nothing, the
// auto-increment key, DEFAULT VALUES, a savepoint in an open transaction).
// The round trip exports a table with the program's own writer under Czech and
// English settings, imports it into an empty copy and lets SQLite compare.
#include "app/program.h"
#include "data/hodnota.h"
#include "export/export_xml.h"
#include "import/cteni_xml.h"
#include "import/prevod.h"
#include "import/zapis_importu.h"
#include "sql/spoustec.h"
#include "soubory.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <map>

namespace {

// Two locales for the conversion tests and the round trip; init() makes the Czech one the default
// for every test.
const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
const QLocale anglicky(QLocale::English, QLocale::UnitedStates);


// A converted value as "int:42", "real:1.5", "text:abc", "blob:00FF", "null".
QString popis(const HodnotaImportu& h)
{
    switch (h.typ) {
    case SQLITE_INTEGER: return QStringLiteral("int:%1").arg(h.cislo);
    case SQLITE_FLOAT: return QStringLiteral("real:%1").arg(h.realne, 0, 'g', 17);
    case SQLITE_TEXT: return QStringLiteral("text:") + QString::fromUtf8(h.bajty);
    case SQLITE_BLOB: return QStringLiteral("blob:") + QString::fromLatin1(h.bajty.toHex().toUpper());
    default: return QStringLiteral("null");
    }
}

// A large file of records "<zaznam><jmeno>i</jmeno><pocet>i</pocet></zaznam>",
// one a line (or all on one line), big enough to be read by two readers,
// with some records replaced; and what loading it gives: each record as
// "jmeno/pocet" ("-" for an empty value), joined by ",".
struct VelkySoubor {
    // The file's bytes: the root <d>, the records, and the root's end tag.
    QByteArray xml;
    // What reading the file must give, in the form velkySoubor() rebuilds from the loaded table.
    QByteArray ocekavane;
};

// Record count of the large file; the quarter positions and the cancel point of the large-file
// tests are derived from it.
constexpr int kVelkychZaznamu = 45000;

// jine maps 1-based record numbers to the bytes that replace those records, visited in ascending
// order as std::map keeps them; jedenRadek drops the line breaks. A replaced record is left out of
// the expected text too, so each caller adds what its replacement yields. jine = {{3, X}} gives
// records 1 and 2, then X, then records 4 to 45000.
VelkySoubor vytvorVelkySoubor(const std::map<int, QByteArray>& jine = {}, bool jedenRadek = false)
{
    // The records are made once (one a line, and all on one line) with the
    // places where each starts, and spliced.
    struct Zaklad {
        QByteArray xml, ocekavane;
        std::vector<qsizetype> zacatky, zacatkyOcekavanych;
    };
    // One cache per layout, built on first use and reused by every later call, so the 45000
    // records are formatted at most twice in a run.
    static Zaklad zaklady[2];
    Zaklad& z = zaklady[jedenRadek ? 1 : 0];
    // zacatky gets one start per record plus the end offset, 45001 entries, so record i spans
    // zacatky[i - 1] to zacatky[i]; the expected starts are kept the same way.
    if (z.zacatky.empty()) {
        z.xml.reserve(kVelkychZaznamu * 60);
        for (int i = 1; i <= kVelkychZaznamu; ++i) {
            char n[16];
            // to_chars writes the decimal digits with no terminator; delka is their count.
            const qsizetype delka = std::to_chars(n, n + sizeof n, i).ptr - n;
            // Some values with a letter of two bytes, counted as one column.
            const QByteArrayView jmeno = i % 7 == 0 ? QByteArrayView("č") : QByteArrayView();
            z.zacatky.push_back(z.xml.size());
            z.xml.append("<zaznam><jmeno>").append(jmeno).append(n, delka).append("</jmeno><pocet>");
            z.xml.append(n, delka).append("</pocet></zaznam>");
            if (!jedenRadek)
                z.xml.append('\n');
            z.zacatkyOcekavanych.push_back(z.ocekavane.size());
            // Each expected record is "jmeno/pocet," with the trailing comma cut when a file is
            // assembled.
            z.ocekavane.append(jmeno).append(n, delka).append('/').append(n, delka).append(',');
        }
        z.zacatky.push_back(z.xml.size());
        z.zacatkyOcekavanych.push_back(z.ocekavane.size());
    }
    VelkySoubor v;
    v.xml.reserve(z.xml.size() + 4096);
    v.xml += jedenRadek ? "<d>" : "<d>\n";
    int dalsi = 1; // the first record not yet copied
    for (const auto& [i, jiny] : jine) {
        // Copies the untouched records from dalsi to i - 1 and then the replacement; the same span
        // of the expected text is copied, without the replaced record's part.
        v.xml.append(z.xml.constData() + z.zacatky[dalsi - 1], z.zacatky[i - 1] - z.zacatky[dalsi - 1]);
        v.xml += jiny;
        v.ocekavane.append(z.ocekavane.constData() + z.zacatkyOcekavanych[dalsi - 1],
                           z.zacatkyOcekavanych[i - 1] - z.zacatkyOcekavanych[dalsi - 1]);
        dalsi = i + 1;
    }
    // The rest after the last replacement, up to the end offset kept after record 45000.
    v.xml.append(z.xml.constData() + z.zacatky[dalsi - 1], z.zacatky[kVelkychZaznamu] - z.zacatky[dalsi - 1]);
    v.ocekavane.append(z.ocekavane.constData() + z.zacatkyOcekavanych[dalsi - 1],
                       z.zacatkyOcekavanych[kVelkychZaznamu] - z.zacatkyOcekavanych[dalsi - 1]);
    // Drops the comma after the last record, leaving the records joined by commas.
    v.ocekavane.chop(1);
    v.xml += "</d>\n";
    return v;
}

// The place of the first (or the last) occurrence of a text in the file,
// moved by posun bytes, as "(řádek R, sloupec S)" (the column in characters
// from 1).
QString misto(const QByteArray& xml, const QByteArray& text, qsizetype posun = 0, bool posledni = false)
{
    const qsizetype i = (posledni ? xml.lastIndexOf(text) : xml.indexOf(text)) + posun;
    const qsizetype zacatekRadku = xml.lastIndexOf('\n', i) + 1;
    return QStringLiteral("(řádek %1, sloupec %2)")
        .arg(xml.left(i).count('\n') + 1)
        .arg(QString::fromUtf8(xml.mid(zacatekRadku, i - zacatekRadku)).size() + 1);
}

// The first n records of an expected "jmeno/pocet" list.
QByteArray prvnich(const QByteArray& ocekavane, int n)
{
    // Walks to the n-th comma, each search starting one past the previous comma. For "1/1,2/2,3/3"
    // and n = 2 it finds 3 and then 7 and returns "1/1,2/2"; n = 0 returns an empty text.
    qsizetype konec = 0;
    for (int i = 0; i < n; ++i)
        konec = ocekavane.indexOf(',', konec + 1);
    return ocekavane.left(konec);
}

// Copies a stored cell into a HodnotaImportu so both print through one popis(); the numeric fields
// of other classes are zeroed.
QString popis(const Bunka& b)
{
    HodnotaImportu h;
    h.typ = b.typ;
    h.cislo = b.typ == SQLITE_INTEGER ? b.cislo : 0;
    h.realne = b.typ == SQLITE_FLOAT ? b.realne : 0;
    h.bajty = b.bajty().toByteArray();
    return popis(h);
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    Spojeni db;

    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

    // One value of a query.
    QString hodnota(const QString& sql)
    {
        SadaVysledku s;
        spustSQL(db, sql, s);
        return s.pocetZaznamu() > 0 ? s.surovyText(0, 0) : QStringLiteral("(none)");
    }

    // The table's records as "value|value" lines (the descriptions of popis()).
    QStringList obsah(const TabulkaImportu& t)
    {
        QStringList radky;
        for (qint64 r = 0; r < t.pocetZaznamu(); ++r) {
            QStringList hodnoty;
            for (int c = 0; c < t.pocetPoli(); ++c)
                hodnoty.append(popis(t.bunka(r, c)));
            radky.append(hodnoty.join(QLatin1Char('|')));
        }
        return radky;
    }

    // The file read into a table prepared with the columns of tabulka;
    // the error, if any, in chyba.
    QStringList nacti(const QString& tabulka, const QByteArray& xml, QString* chyba = nullptr,
                      TabulkaImportu* cil = nullptr)
    {
        TabulkaImportu vlastni;
        // With cil the caller's table is used and stays available for writing or inspection after
        // the call; otherwise a local one. Either way priprav() lays it out anew for tabulka.
        TabulkaImportu& t = cil ? *cil : vlastni;
        t.priprav(Struktura_Tabulky(db, tabulka));
        // Nacist_XML reads from a path, so each call overwrites vstup.xml; a failed write returns
        // a marker line that no expectation matches.
        if (!zapis(cesta(QStringLiteral("vstup.xml")), xml))
            return {QStringLiteral("(the file cannot be written)")};
        try {
            Nacist_XML(cesta(QStringLiteral("vstup.xml")), t, MistniFormaty());
        } catch (const Chyba& e) {
            if (chyba)
                *chyba = e.zprava();
            else
                qWarning("%s", qPrintable(e.zprava()));
        }
        return obsah(t);
    }

private slots:
    // t has an INTEGER PRIMARY KEY, povinne a NOT NULL column, nazvy names XML does not allow,
    // klic a non-ASCII key name, a UNIQUE column and a DEFAULT, and bloby a single BLOB column.
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(cesta(QStringLiteral("i.sqlite")));
        db.proved(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER, cena REAL);"
            "CREATE TABLE povinne (jmeno TEXT NOT NULL, pocet INTEGER);"
            "CREATE TABLE nazvy (\"first name\" TEXT, \"first_name\" TEXT, \"2nd\" TEXT, \"a:b\" TEXT);"
            "CREATE TABLE klic (\"číslo\" INTEGER PRIMARY KEY, text TEXT UNIQUE, poznamka TEXT DEFAULT 'nic');"
            "CREATE TABLE bloby (b BLOB);"));
    }

    // The reading tests pass MistniFormaty() without a locale and expect <cena>1,5</cena> as 1.5,
    // so they run under this Czech default.
    void init() { QLocale::setDefault(cesky); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // ---------------------------------------------------------- conversions

    void prevod_data()
    {
        // Each row: a column declaration, a locale code ("cs" or "en"), the text, and the expected
        // description or "error".
        QTest::addColumn<QString>("deklarace");
        QTest::addColumn<QString>("mistni");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("vysledek"); // "error" when refused
        // Numbers
        QTest::newRow("integer") << "INTEGER" << "cs" << "42" << "int:42";
        QTest::newRow("negative") << "INTEGER" << "cs" << "-7" << "int:-7";
        QTest::newRow("plus") << "INTEGER" << "en" << "+7" << "int:7";
        QTest::newRow("largest") << "BIGINT" << "cs" << "9223372036854775807" << "int:9223372036854775807";
        QTest::newRow("smallest") << "BIGINT" << "cs" << "-9223372036854775808" << "int:-9223372036854775808";
        // One past the 64-bit maximum becomes the nearest double, 9.2233720368547758e+18, not text
        // as in the JSON reader.
        QTest::newRow("beyond 64 bits") << "BIGINT" << "cs" << "9223372036854775808" << "real:9.2233720368547758e+18";
        // Czech groups digits with a no-break space; an ordinary space is accepted too, as the
        // next row shows.
        QTest::newRow("Czech groups, no-break space") << "INTEGER" << "cs" << "1\u00A0234\u00A0567" << "int:1234567";
        QTest::newRow("Czech groups, space") << "REAL" << "cs" << "1 234,5" << "real:1234.5";
        QTest::newRow("Czech without groups") << "REAL" << "cs" << "1234,5" << "real:1234.5";
        // Under Czech settings a point is still taken as the decimal separator.
        QTest::newRow("Czech point") << "REAL" << "cs" << "1.5" << "real:1.5";
        QTest::newRow("English groups") << "REAL" << "en" << "1,234.5" << "real:1234.5";
        QTest::newRow("English without groups") << "REAL" << "en" << "1234.5" << "real:1234.5";
        // A comma is no decimal separator under English settings, and "1,5" is no valid grouping
        // either, so it is refused, like groups of two digits and a group at the start.
        QTest::newRow("English comma is no decimal") << "REAL" << "en" << "1,5" << "error";
        QTest::newRow("groups of two") << "INTEGER" << "en" << "12,34,567" << "error";
        QTest::newRow("decimals only") << "REAL" << "cs" << ",5" << "real:0.5";
        QTest::newRow("group at the start") << "INTEGER" << "en" << ",123" << "error";
        // The nearest double to 1.5e-7 lies just below it, so 17 digits print
        // 1.4999999999999999e-07.
        QTest::newRow("exponent") << "REAL" << "cs" << "1,5E-7" << "real:1.4999999999999999e-07";
        QTest::newRow("exponent large") << "FLOAT" << "en" << "1E20" << "real:1e+20";
        QTest::newRow("15 digits") << "DOUBLE" << "cs" << "1,23456789012346E17" << "real:1.23456789012346e+17";
        QTest::newRow("infinity") << "REAL" << "cs" << "+Inf" << "real:inf";
        QTest::newRow("minus infinity") << "REAL" << "en" << "-Inf" << "real:-inf";
        // The form of the text decides the class: an integral text in a REAL column gives an
        // integer, a fraction in an INTEGER column a real.
        QTest::newRow("integral REAL text") << "REAL" << "cs" << "3" << "int:3";
        QTest::newRow("REAL in an INTEGER column") << "INTEGER" << "cs" << "1,5" << "real:1.5";
        QTest::newRow("blanks around") << "INTEGER" << "cs" << "  12 \r\n" << "int:12";
        // Blank text in a numeric column is null, whereas a text column keeps it ("blanks only
        // text").
        QTest::newRow("blanks only") << "INTEGER" << "cs" << "   " << "null";
        QTest::newRow("letters") << "INTEGER" << "cs" << "abc" << "error";
        QTest::newRow("letters after digits") << "INTEGER" << "cs" << "12 ks" << "error";
        QTest::newRow("two separators") << "REAL" << "cs" << "1,2,3" << "error";
        QTest::newRow("sign only") << "INTEGER" << "cs" << "-" << "error";
        QTest::newRow("BCD") << "DECIMAL(10,2)" << "cs" << "2,75" << "real:2.75";
        QTest::newRow("BCD beyond 64 bits") << "DECIMAL(10,2)" << "cs" << "100000000000000000000" << "real:1e+20";
        QTest::newRow("currency") << "MONEY" << "en" << "2.5" << "real:2.5";
        // Booleans
        QTest::newRow("True") << "BOOLEAN" << "cs" << "True" << "int:1";
        QTest::newRow("false") << "BOOLEAN" << "en" << "false" << "int:0";
        QTest::newRow("other number") << "BOOLEAN" << "cs" << "5" << "int:5";
        // Words other than true and false are refused in a BOOLEAN column, though any number
        // passes.
        QTest::newRow("ano") << "BOOLEAN" << "cs" << "ano" << "error";
        // Dates and times
        QTest::newRow("Czech date") << "DATE" << "cs" << "05.03.2024" << "text:2024-03-05";
        QTest::newRow("English date") << "DATE" << "en" << "3/5/2024" << "text:2024-03-05";
        // A text already in ISO form is kept unchanged in a DATE column, its time part included.
        QTest::newRow("ISO date kept") << "DATE" << "en" << "2024-03-05 10:30:00" << "text:2024-03-05 10:30:00";
        // The day must exist (2023 has no 29 February), and a two-digit year is refused rather
        // than completed.
        QTest::newRow("no such day") << "DATE" << "cs" << "29.02.2023" << "error";
        QTest::newRow("two-digit year") << "DATE" << "cs" << "05.03.24" << "error";
        QTest::newRow("not a date") << "DATE" << "cs" << "zítra" << "error";
        QTest::newRow("Czech time") << "TIME" << "cs" << "14:05:09" << "text:14:05:09";
        // A one-digit hour is accepted and written with two digits.
        QTest::newRow("Czech time, one-digit hour") << "TIME" << "cs" << "0:00:00" << "text:00:00:00";
        QTest::newRow("English time PM") << "TIME" << "en" << "2:05:09 PM" << "text:14:05:09";
        QTest::newRow("English midnight") << "TIME" << "en" << "12:00:00 AM" << "text:00:00:00";
        QTest::newRow("English noon") << "TIME" << "en" << "12:00:00 PM" << "text:12:00:00";
        // On the 12-hour clock 12 AM is 00 and 12 PM is 12; an hour above 12 with PM is refused.
        QTest::newRow("English hour 13") << "TIME" << "en" << "13:00:00 PM" << "error";
        QTest::newRow("time with milliseconds kept") << "TIME" << "cs" << "14:05:09.250" << "text:14:05:09.250";
        // Hours run from 0 to 23.
        QTest::newRow("hour 24") << "TIME" << "cs" << "24:00:00" << "error";
        QTest::newRow("Czech date and time") << "DATETIME" << "cs" << "05.03.2024 14:05:09"
                                             << "text:2024-03-05 14:05:09";
        QTest::newRow("English date and time") << "DATETIME" << "en" << "3/5/2024 2:05:09 PM"
                                               << "text:2024-03-05 14:05:09";
        // A date alone in a date-time column gets midnight; a time without seconds is refused.
        QTest::newRow("date and time at midnight") << "TIMESTAMP" << "cs" << "05.03.2024"
                                                   << "text:2024-03-05 00:00:00";
        QTest::newRow("date and time, time cut") << "DATETIME" << "cs" << "05.03.2024 14:05" << "error";
        // Texts and bytes
        QTest::newRow("text kept") << "TEXT" << "cs" << "  Praha  " << "text:  Praha  ";
        // Text columns keep blanks and values as written; only an empty text becomes null.
        QTest::newRow("blanks only text") << "VARCHAR(10)" << "cs" << "   " << "text:   ";
        QTest::newRow("empty text") << "TEXT" << "cs" << "" << "null";
        QTest::newRow("number in a TEXT column") << "TEXT" << "cs" << "1,5" << "text:1,5";
        QTest::newRow("hex") << "BLOB" << "cs" << "00FF10" << "blob:00FF10";
        // Hex digits of either case give the same bytes, shown upper-case; an odd count or a
        // non-hex letter is refused.
        QTest::newRow("lower-case hex") << "VARBINARY(4)" << "cs" << "deadbeef" << "blob:DEADBEEF";
        QTest::newRow("odd hex") << "BLOB" << "cs" << "ABC" << "error";
        QTest::newRow("not hex") << "BINARY(2)" << "cs" << "zz" << "error";
    }
    void prevod()
    {
        QFETCH(QString, deklarace);
        QFETCH(QString, mistni);
        QFETCH(QString, text);
        QFETCH(QString, vysledek);
        // Built from the row's locale, so each row is independent of the default that init() sets.
        const MistniFormaty formaty(mistni == QLatin1String("cs") ? cesky : anglicky);
        HodnotaImportu h;
        QString duvod;
        // odvodTypPole turns the declaration into a field type; the reason must be filled exactly
        // when the conversion fails, as the next check demands.
        const bool ok = prevedText(text.toUtf8(), odvodTypPole(deklarace, false, SQLITE_NULL), formaty, h, &duvod);
        QCOMPARE(ok ? popis(h) : QStringLiteral("error"), vysledek);
        QCOMPARE(duvod.isEmpty(), ok);
    }

    // Every value text that the grid and the export write reads back as the
    // stored value, in every locale (dates, times, numbers).
    void prevodVsechMistnichNastaveni()
    {
        SadaVysledku s;
        // One row of reference values: a leap day, a time, a date-time with a three-digit year, a
        // negative real with a fraction, and an integer.
        spustSQL(db, QStringLiteral(
                         "SELECT CAST('2024-02-29' AS TEXT) AS d, '13:45:59' AS t, '0987-06-15 01:02:03' AS dt, "
                         "-1234567.25 AS r, 42 AS i"),
                 s);
        // Field types in the order of the query's columns, so typy[c] goes with column c.
        const TypPole typy[] = {TypPole::ftDate, TypPole::ftTime, TypPole::ftDateTime, TypPole::ftFloat,
                                TypPole::ftInteger};
        // Every locale Qt offers: the text each writes through pridejTextBunky must convert back
        // under the same locale.
        for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                         QLocale::AnyTerritory)) {
            const MistniFormaty formaty(l);
            for (int c = 0; c < 5; ++c) {
                QByteArray text;
                pridejTextBunky(text, typy[c], s.bunka(0, c), formaty);
                HodnotaImportu h;
                // A failure names the locale and the text it wrote.
                QVERIFY2(prevedText(text, typy[c], formaty, h),
                         qPrintable(l.name() + QLatin1Char(' ') + QString::fromUtf8(text)));
                // The converted value must match the stored cell, storage class included.
                QCOMPARE(popis(h), popis(s.bunka(0, c)));
            }
        }
    }

    // ------------------------------------------------------------- reading

    void cteni_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("zaznamy");
        const QString n = QStringLiteral("null");
        // The layout the export writes: UTF-8 byte order mark, declaration, CR LF, indentation,
        // root data, records named zaznam. id 7 is dropped for the key, and cena 1,5 reads as 1.5
        // under the Czech default.
        QTest::newRow("export layout")
            << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data>\r\n  <zaznam>\r\n"
                          "    <id>7</id>\r\n    <jmeno>Alice</jmeno>\r\n    <pocet>3</pocet>\r\n    <cena>1,5</cena>\r\n"
                          "  </zaznam>\r\n</data>")
            << QStringList{QStringLiteral("null|text:Alice|int:3|real:1.5")};
        QTest::newRow("root without children") << QByteArray("<data/>") << QStringList();
        // Element names must match column names in letter case: JMENO and Pocet find no column and
        // are passed over without an error, leaving an all-null record.
        QTest::newRow("names differ in letter case") << QByteArray("<d><z><JMENO>x</JMENO><Pocet>1</Pocet></z></d>")
                                                     << QStringList{QStringLiteral("null|null|null|null")};
        // A self-closing or empty element gives null, not an empty text.
        QTest::newRow("empty element") << QByteArray("<d><z><jmeno/><pocet></pocet></z></d>")
                                       << QStringList{QStringLiteral("null|null|null|null")};
        // cena 2 in the REAL column comes back as int:2, the text being integral.
        QTest::newRow("order of the file does not matter")
            << QByteArray("<d><z><cena>2</cena><jmeno>b</jmeno></z></d>") << QStringList{QStringLiteral("null|text:b|null|int:2")};
        // The five predefined entities and character references decode; &#13; gives a carriage
        // return that stays, whereas a literal CR becomes LF (last row).
        QTest::newRow("entities") << QByteArray("<d><z><jmeno>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos; &#13;&#x10D;</jmeno></z></d>")
                                  << QStringList{QStringLiteral("null|text:<a> & \"b\" 'c' \r\u010D|null|null")};
        // Of repeated value elements the last one with content wins; an empty one after it does
        // not erase the value.
        QTest::newRow("last value with content wins")
            << QByteArray("<d><z><pocet>1</pocet><pocet>2</pocet><pocet/></z></d>") << QStringList{QStringLiteral("null|null|int:2|null")};
        QTest::newRow("attributes ignored") << QByteArray("<d a=\"1\"><z id=\"5\"><jmeno x=\"y\">v</jmeno></z></d>")
                                            << QStringList{QStringLiteral("null|text:v|null|null")};
        // White space alone is a value when it is all the element holds; CR LF in it becomes LF.
        QTest::newRow("white space only is a value")
            << QByteArray("<d><z><jmeno>   </jmeno></z><z><jmeno>\r\n\t</jmeno></z></d>")
            << QStringList{QStringLiteral("null|text:   |null|null"), QStringLiteral("null|text:\n\t|null|null")};
        QTest::newRow("blanks around a text kept") << QByteArray("<d><z><jmeno>  Praha  </jmeno></z></d>")
                                                   << QStringList{QStringLiteral("null|text:  Praha  |null|null")};
        QTest::newRow("white space between elements dropped")
            << QByteArray("<d>\n  <z>\n    <jmeno>a</jmeno>\n  </z>\n  \n</d>") << QStringList{QStringLiteral("null|text:a|null|null")};
        // When a value element holds a child element, only text before it counts: blanks alone
        // before it give null, "a" before it gives "a", and text after the child is dropped.
        QTest::newRow("first child an element") << QByteArray("<d><z><jmeno> <b>x</b>y</jmeno></z></d>")
                                                << QStringList{QStringLiteral("null|null|null|null")};
        QTest::newRow("first child text before an element") << QByteArray("<d><z><jmeno>a<b>x</b>y</jmeno></z></d>")
                                                            << QStringList{QStringLiteral("null|text:a|null|null")};
        // The CDATA content is taken literally, and the text after the section, x, is not part of
        // the value.
        QTest::newRow("CDATA") << QByteArray("<d><z><jmeno><![CDATA[<&>]]>x</jmeno></z></d>")
                               << QStringList{QStringLiteral("null|text:<&>|null|null")};
        // Every child of the root is a record whatever it is: the comment and the empty element x
        // each give an all-null record.
        QTest::newRow("comment and empty element under the root are records")
            << QByteArray("<d><!-- c --><x/><z><pocet>1</pocet></z></d>")
            << QStringList{QStringLiteral("null|null|null|null"), QStringLiteral("null|null|null|null"),
                           QStringLiteral("null|null|int:1|null")};
        QTest::newRow("auto-increment never from the file") << QByteArray("<d><z><id>99</id></z></d>")
                                                            << QStringList{QStringLiteral("null|null|null|null")};
        // Neither the root's nor the records' element names are checked.
        QTest::newRow("records of any name") << QByteArray("<a><b><jmeno>1</jmeno></b><c><jmeno>2</jmeno></c></a>")
                                             << QStringList{QStringLiteral("null|text:1|null|null"),
                                                            QStringLiteral("null|text:2|null|null")};
        // CR LF and a lone CR in text become LF, as XML's line-end handling requires.
        QTest::newRow("line breaks of the file") << QByteArray("<d><z><jmeno>a\r\nb\rc</jmeno></z></d>")
                                                 << QStringList{QStringLiteral("null|text:a\nb\nc|null|null")};
        Q_UNUSED(n);
    }
    void cteni()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, zaznamy);
        QCOMPARE(nacti(QStringLiteral("t"), xml), zaznamy);
    }

    // Names that XML does not allow come back by the name the export made of
    // them; an exact match wins.
    void platnaJmena()
    {
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("nazvy")));
        // xmlJmeno turns the space into an underscore.
        QCOMPARE(xmlJmeno(QStringLiteral("first name")), QStringLiteral("first_name"));
        // first_name matches the column first_name exactly and goes there, not to "first name";
        // _2nd and a_b reach "2nd" and "a:b" by the names the export makes of them.
        QCOMPARE(nacti(QStringLiteral("nazvy"),
                       "<d><z><first_name>exact</first_name><_2nd>2</_2nd><a_b>3</a_b></z></d>"),
                 QStringList{QStringLiteral("null|text:exact|text:2|text:3")});
    }

    // A value text that is no value of the column's type is kept as the text
    // it is, as SQLite keeps it (blanks around it included).
    void spatnaHodnota()
    {
        QString chyba;
        const QStringList zaznamy = nacti(QStringLiteral("t"),
                                          "<d><z><pocet>1</pocet></z><z><jmeno>b</jmeno><pocet> dva </pocet></z>"
                                          "<z><pocet>3</pocet></z></d>",
                                          &chyba);
        // " dva " is no integer, so the cell keeps the text with its blanks; the load goes on and
        // reports no error.
        QCOMPARE(zaznamy, (QStringList{QStringLiteral("null|null|int:1|null"), QStringLiteral("null|text:b|text: dva |null"),
                                       QStringLiteral("null|null|int:3|null")}));
        QCOMPARE(chyba, QString());
    }

    // An error ends the reading and leaves no records: a part of the file
    // never passes for the whole.
    void chybiPovinnaHodnota()
    {
        QString chyba;
        // Record 2 lacks jmeno, NOT NULL in povinne: the error comes during reading, and record 1
        // is dropped with it.
        QCOMPARE(nacti(QStringLiteral("povinne"), "<d><z><jmeno>a</jmeno></z><z><pocet>1</pocet></z></d>", &chyba),
                 QStringList());
        QCOMPARE(chyba, QStringLiteral("Záznam 2 nelze načíst: sloupec „jmeno“ musí mít hodnotu (NOT NULL)."));
    }

    // An error in a record whose cells cross a block of the store leaves no
    // records, and the table takes the next load.
    void chybaNaHraniciBloku()
    {
        QByteArray xml("<d>");
        // 21846 valid records precede the failing one, which lacks the NOT NULL jmeno.
        for (int i = 1; i <= 21846; ++i)
            xml += "<z><jmeno>" + QByteArray::number(i) + "</jmeno></z>";
        xml += "<z><pocet>1</pocet></z></d>";
        QString chyba;
        TabulkaImportu t;
        const QStringList zaznamy = nacti(QStringLiteral("povinne"), xml, &chyba, &t);
        QVERIFY2(chyba.startsWith(QStringLiteral("Záznam 21847 ")), qPrintable(chyba));
        QCOMPARE(zaznamy.size(), 0);
        // The failed load leaves the caller's table empty, and it is reused below with t's layout.
        QCOMPARE(t.pocetZaznamu(), qint64(0));
        // The table goes on from there: a later load fills it anew.
        QCOMPARE(nacti(QStringLiteral("t"), "<d><z><pocet>5</pocet></z></d>", nullptr, &t),
                 QStringList{QStringLiteral("null|null|int:5|null")});
    }

    // Hostile and broken files are refused with a message; nothing stays
    // loaded; no other file is read and no entity is expanded.
    void nebezpecneSoubory_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("zprava");
        // Entities defined in layers, each ten references of the one below; the reader must refuse
        // the DTD instead of expanding it.
        const QByteArray smiech =
            "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"hahahahahahahahahaha\">"
            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
            "<!ENTITY e \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
            "<d><z><jmeno>&f;&f;&f;&f;&f;&f;&f;&f;</jmeno></z></d>";
        const QString dtd = QStringLiteral("Soubor XML nelze načíst: ") + zpravaDtd();
        // A DOCTYPE with entities, an external entity, or an external DTD all get the message
        // zpravaDtd() gives.
        QTest::newRow("entity expansion") << smiech << dtd;
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                          "<d><z><jmeno>&x;</jmeno></z></d>")
            << dtd;
        QTest::newRow("external DTD") << QByteArray("<!DOCTYPE d SYSTEM \"/etc/passwd\"><d/>")
                                      << dtd;
        // Without a DTD, a reference to an unknown entity is an error of its own.
        QTest::newRow("undeclared entity") << QByteArray("<d><z><jmeno>&x;</jmeno></z></d>")
                                           << QStringLiteral("Soubor XML nelze načíst: odkaz na nedefinovanou entitu „x“");
        QTest::newRow("truncated in a tag") << QByteArray("<d><z><jmeno>a</jmeno></z><z><jme")
                                            << QStringLiteral("Soubor XML nelze načíst: dokument končí uprostřed značky");
        QTest::newRow("truncated after a tag")
            << QByteArray("<d><z><jmeno>a</jmeno></z><z>")
            << QStringLiteral("Soubor XML nelze načíst: dokument končí předčasně (chybí kořenový element nebo jeho konec)");
        // The file ends after the first byte of a multi-byte character.
        QTest::newRow("truncated in a character") << QByteArray("<d><z><jmeno>\xC4")
                                                  << QStringLiteral("Soubor XML nelze načíst: dokument končí uprostřed znaku");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("Soubor XML nelze načíst: soubor je prázdný");
        QTest::newRow("not UTF-8")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><d><z><jmeno>a</jmeno></z><z><jmeno>\xC8\xED</jmeno></z></d>")
            << QStringLiteral("Soubor XML nelze načíst: bajty, které nejsou znakem v kódování UTF-8");
        // The declared encoding is enforced: a byte outside US-ASCII is refused under that name.
        QTest::newRow("not US-ASCII")
            << QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><d><z><jmeno>\xE8</jmeno></z></d>")
            << QStringLiteral("Soubor XML nelze načíst: bajty, které nejsou znakem v kódování US-ASCII");
        QTest::newRow("not well-formed") << QByteArray("<d><z><jmeno>a</pocet></z></d>")
                                         << QStringLiteral("Soubor XML nelze načíst: koncová značka neodpovídá počáteční");
        QTest::newRow("character XML does not allow") << QByteArray("<d><z><jmeno>&#1;</jmeno></z></d>")
                                                      << QStringLiteral("Soubor XML nelze načíst: odkaz na znak, který XML nepřipouští");
        QTest::newRow("content after the root") << QByteArray("<d/><d/>")
                                                << QStringLiteral("Soubor XML nelze načíst: za kořenovým elementem následuje další obsah");
        // Only UTF-8, UTF-16 and single-byte encodings are read; multi-byte, stateful and unknown
        // ones are refused, named as the declaration gives them.
        const QString kodovani = QStringLiteral("Soubor XML nelze načíst: kódování „%1“ program neumí přečíst (umí UTF-8, "
                                                "UTF-16 a jednobajtová kódování jako windows-1250 nebo ISO-8859-2)");
        QTest::newRow("encoding of two-byte characters")
            << QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><d><z><jmeno>\x82\xA0</jmeno></z></d>")
            << kodovani.arg(QStringLiteral("Shift_JIS"));
        QTest::newRow("encoding with shift states")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><d/>") << kodovani.arg(QStringLiteral("ISO-2022-JP"));
        QTest::newRow("unknown encoding")
            << QByteArray("<?xml version=\"1.0\" encoding=\"x-nic-takoveho\"?><d/>") << kodovani.arg(QStringLiteral("x-nic-takoveho"));
        // 1 << 18 = 262144 nested <a> inside d, z and jmeno go past the 262144-level limit.
        QTest::newRow("nesting too deep")
            << QByteArray("<d><z><jmeno>") + QByteArray("<a>").repeated(1 << 18)
            << QStringLiteral("Soubor XML nelze načíst: elementy jsou vnořeny hlouběji než do 262144 úrovní");
    }
    void nebezpecneSoubory()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, zprava);
        QString chyba;
        QCOMPARE(nacti(QStringLiteral("t"), xml, &chyba), QStringList());
        // The reader's line and column follow.
        static const QRegularExpression misto(QStringLiteral(" \\(řádek [1-9][0-9]*, sloupec [0-9]+\\)\\.$"));
        // The place must end the message, its line from 1 and its column any number; what precedes
        // it must equal the expected text.
        const auto shoda = misto.match(chyba);
        QVERIFY2(shoda.hasMatch(), qPrintable(chyba));
        QCOMPARE(chyba.left(shoda.capturedStart()), zprava);
    }

    // Another declared encoding is read as the declaration says.
    void jineKodovani()
    {
        // Two ISO-8859-2 bytes come out as two Czech letters.
        QCOMPARE(nacti(QStringLiteral("t"),
                       "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><d><z><jmeno>\xE8\xED</jmeno></z></d>"),
                 QStringList{QStringLiteral("null|text:\u010D\u00ED|null|null")});
    }

    // Another encoding is read as the declaration or the byte order mark
    // says: UTF-16 and the single-byte encodings of Czech texts.
    void kodovaniCeskychTextu_data()
    {
        QTest::addColumn<QByteArray>("xml");
        const QByteArray deklarace("<?xml version=\"1.0\" encoding=\"%1\"?><d><z><jmeno>%2</jmeno><pocet>7</pocet></z></d>");
        // "Žluťoučký kůň Š ř" in the two single-byte encodings, byte by byte.
        QTest::newRow("ISO-8859-2") << QByteArray(deklarace).replace("%1", "ISO-8859-2")
                                           .replace("%2", "\xAElu\xBBou\xE8k\xFD k\xF9\xF2 \xA9 \xF8");
        QTest::newRow("windows-1250") << QByteArray(deklarace).replace("%1", "windows-1250")
                                             .replace("%2", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x8A \xF8");
        // Encoding names match regardless of letter case.
        QTest::newRow("cp1250, letter case of the name") << QByteArray(deklarace).replace("%1", "CP1250")
                                                                .replace("%2", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x8A \xF8");
        // "utf8" without a hyphen is accepted as UTF-8.
        QTest::newRow("another name of UTF-8") << QByteArray(deklarace).replace("%1", "utf8")
                                                      .replace("%2", "Žluťoučký kůň Š ř");
        const QString text = QStringLiteral("<d><z><jmeno>Žluťoučký kůň Š ř</jmeno><pocet>7</pocet></z></d>");
        // Writes a byte order mark and then each UTF-16 code unit of s in the chosen byte order.
        const auto utf16 = [](const QString& s, bool velkyKonec) {
            QByteArray b = velkyKonec ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
            for (const QChar c : s) {
                const char vyssi = char(c.unicode() >> 8), nizsi = char(c.unicode() & 0xFF);
                b.append(velkyKonec ? vyssi : nizsi).append(velkyKonec ? nizsi : vyssi);
            }
            return b;
        };
        // No declaration: the byte order mark alone selects UTF-16 little-endian.
        QTest::newRow("UTF-16 little-endian") << utf16(text, false);
        // Big-endian with both a byte order mark and a declaration of UTF-16.
        QTest::newRow("UTF-16 big-endian, declared")
            << utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + text, true);
    }
    void kodovaniCeskychTextu()
    {
        QFETCH(QByteArray, xml);
        QCOMPARE(nacti(QStringLiteral("t"), xml),
                 QStringList{QStringLiteral("null|text:Žluťoučký kůň Š ř|int:7|null")});
    }

    // The place of an error: its line, and its column counted in characters
    // from 1 (here the name in the wrong end tag, "č" one character).
    void mistoChyby()
    {
        QString chyba;
        nacti(QStringLiteral("t"), "<d>\n<z><jmeno>č</pocet>", &chyba);
        QVERIFY2(chyba.endsWith(QStringLiteral(" (řádek 2, sloupec 14).")), qPrintable(chyba));
    }

    // A long value comes whole; nesting deep inside a record costs nothing.
    void dlouhaHodnotaAHlubokeVnoreni()
    {
        // 6 bytes repeated 2,000,000 times, a 12,000,000-byte value.
        const QByteArray dlouha = QByteArray("\xC4\x8D\xF0\x9F\x98\x80").repeated(2000000); // "č😀"
        // 100000 levels of elements without a column, after the value and inside the record.
        const QByteArray hluboko = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
        TabulkaImportu t;
        nacti(QStringLiteral("t"), "<d><z><jmeno>" + dlouha + "</jmeno>" + hluboko + "</z></d>", nullptr, &t);
        // Still one record, and the value stored byte for byte.
        QCOMPARE(t.pocetZaznamu(), qint64(1));
        QCOMPARE(t.bunka(0, 1).bajty().toByteArray(), dlouha);
    }

    // A long blob comes whole from its hexadecimal text.
    void dlouhyBlob()
    {
        QByteArray bajty;
        // 3 << 20 = 3,145,728 bytes in a repeating pattern that includes the byte 0; the hex text
        // in the file is twice as long.
        for (int i = 0; i < 3 << 20; ++i)
            bajty += char(i * 7 % 251);
        TabulkaImportu t;
        // A second record with lower-case hex checks that a short blob after a long one stays
        // separate.
        nacti(QStringLiteral("bloby"), "<d><z><b>" + bajty.toHex() + "</b></z><z><b>00ff</b></z></d>", nullptr, &t);
        QCOMPARE(t.pocetZaznamu(), qint64(2));
        QCOMPARE(int(t.bunka(0, 0).typ), SQLITE_BLOB);
        QVERIFY(t.bunka(0, 0).bajty() == bajty);
        // Compared as a view of length 2, so the zero byte counts.
        QCOMPARE(t.bunka(1, 0).bajty(), QByteArrayView("\x00\xff", 2));
    }

    // A million empty records load into 16 bytes a cell.
    void milionPrazdnychZaznamu()
    {
        QByteArray xml("<d>");
        xml.reserve(4000010);
        // A million records without values, 4 bytes each.
        for (int i = 0; i < 1000000; ++i)
            xml += "<z/>";
        xml += "</d>";
        TabulkaImportu t;
        // Loading an empty root only lays t out like povinne; priprav() then keeps just its second
        // field.
        nacti(QStringLiteral("povinne"), "<d/>", nullptr, &t);
        t.priprav({t.pole(1)}); // "pocet" alone: no NOT NULL column
        QVERIFY(zapis(cesta(QStringLiteral("milion.xml")), xml));
        QVERIFY(Nacist_XML(cesta(QStringLiteral("milion.xml")), t, MistniFormaty()));
        QCOMPARE(t.pocetZaznamu(), qint64(1000000));
        // At most 16 bytes a cell for a million cells, plus 2 MiB (1 << 21).
        QVERIFY(t.obsazenaPamet() <= qint64(1000000) * 16 + (qint64(1) << 21));
    }

    // A large file is read by two readers, the second from a record start
    // after the middle, which the first confirms when it gets there. Whether
    // or not the guess holds, the records, their order and the first error
    // (its record number and place in the whole file) are those of reading
    // from start to end.
    void velkySoubor_data()
    {
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("ocekavane");
        QTest::addColumn<QString>("chyba");
        // Quarter and three-quarter record numbers, 11250 and 33750, for changes well before and
        // after the middle.
        const int ctvrt = kVelkychZaznamu / 4, triCtvrte = 3 * kVelkychZaznamu / 4;
        {
            const VelkySoubor v = vytvorVelkySoubor();
            QTest::newRow("two halves") << "t" << v.xml << v.ocekavane << QString();
        }
        {
            // Between records: a comment and a CDATA section (records
            // without values) full of record tags, across the middle.
            const int k = kVelkychZaznamu / 2;
            // 12500 lines of record tags, 34 bytes each, 425,000 bytes in all, long enough to span
            // the middle.
            const QByteArray znacky = QByteArray("<zaznam><jmeno>x</jmeno></zaznam>\n").repeated(12500);
            // Record k = 22500 is replaced by the comment, so the middle lies within it, as the
            // next check confirms.
            const VelkySoubor a = vytvorVelkySoubor({{k, "<!--" + znacky + "-->"}});
            QVERIFY(a.xml.indexOf("<!--") < a.xml.size() / 2 && a.xml.size() / 2 < a.xml.indexOf("-->"));
            QByteArray ocekavane = a.ocekavane;
            // The comment under the root counts as a record without values, so "-/-" goes where
            // record k was, right after record k - 1.
            const QByteArray pred = ',' + QByteArray::number(k - 1) + '/' + QByteArray::number(k - 1) + ',';
            ocekavane.replace(pred, pred + "-/-,");
            QTest::newRow("record tags in a comment across the middle") << "t" << a.xml << ocekavane << QString();
            const VelkySoubor b = vytvorVelkySoubor({{k, "<![CDATA[" + znacky + "]]>"}});
            QTest::newRow("record tags in CDATA across the middle") << "t" << b.xml << ocekavane << QString();
        }
        {
            // Record tags in a comment after the root, across the middle.
            const VelkySoubor v = vytvorVelkySoubor();
            // Records 1 to 10000, the root closed, then a comment of 65000 record-like lines; only
            // the first 10000 records may result.
            const QByteArray xml = v.xml.left(v.xml.indexOf("<zaznam><jmeno>10001<")) + "</d>\n<!--"
                                   + QByteArray("<zaznam><jmeno>x</jmeno></zaznam>\n").repeated(65000) + "-->\n";
            QVERIFY(xml.indexOf("<!--") < xml.size() / 2);
            QTest::newRow("record tags in a comment after the root") << "t" << xml << prvnich(v.ocekavane, 10000) << QString();
        }
        {
            // Records named as the value inside them, the middle falling
            // between the two start tags: the guess is a value element.
            QByteArray zaznamy, ocekavane;
            // Each record is named jmeno and holds a value element jmeno, so each gives "i/-".
            for (int i = 1; i <= 75000; ++i) {
                char n[16];
                const qsizetype delka = std::to_chars(n, n + sizeof n, i).ptr - n;
                zaznamy.append("<jmeno><jmeno>").append(n, delka).append("</jmeno></jmeno>\n");
                if (i > 1)
                    ocekavane.append(',');
                ocekavane.append(n, delka).append("/-");
            }
            // Pads the root with 0 to 63 blanks until the first <jmeno> found from the middle is a
            // record's inner one, right after the outer <jmeno>; only that file is added, once.
            for (int vypln = 0; vypln < 64; ++vypln) {
                const QByteArray xml = "<d>" + QByteArray(vypln, ' ') + '\n' + zaznamy + "</d>";
                const qsizetype odhad = xml.indexOf("<jmeno>", xml.size() / 2);
                if (xml.mid(odhad - 7, 7) == "<jmeno>") {
                    QTest::newRow("record named as its value") << "t" << xml << ocekavane << QString();
                    break;
                }
            }
        }
        {
            // A text where a number goes is kept as the text, in either half.
            const auto vloz = [](QByteArray& ocekavane, int zaznam, const QByteArray& text) {
                // Inserts a record's expected text where record zaznam belongs, after the comma
                // following record zaznam - 1. For "1/1,2/2,4/4" and zaznam 3, prvnich gives
                // "1/1,2/2", 7 characters, and the text goes in at 8.
                ocekavane.insert(prvnich(ocekavane, zaznam - 1).size() + 1, text + ',');
            };
            // Record 33750 replaced by one with pocet x and no jmeno: the text is kept in the
            // INTEGER column.
            const VelkySoubor v = vytvorVelkySoubor({{triCtvrte, "<zaznam><pocet>x</pocet></zaznam>\n"}});
            QByteArray ocekavane = v.ocekavane;
            vloz(ocekavane, triCtvrte, "-/x");
            QTest::newRow("text for a number after the middle") << "t" << v.xml << ocekavane << QString();
            const VelkySoubor w = vytvorVelkySoubor({{ctvrt, "<zaznam><pocet>y</pocet></zaznam>\n"},
                                                     {triCtvrte, "<zaznam><pocet>x</pocet></zaznam>\n"}});
            ocekavane = w.ocekavane;
            vloz(ocekavane, ctvrt, "-/y"); // (then the records before the second are all there)
            vloz(ocekavane, triCtvrte, "-/x");
            QTest::newRow("texts for numbers in both halves") << "t" << w.xml << ocekavane << QString();
        }
        {
            // An error after the middle: nothing of either half stays.
            const VelkySoubor v = vytvorVelkySoubor({{triCtvrte, "<zaznam><pocet>1</pocet></zaznam>\n"}});
            // Table povinne: the replaced record lacks jmeno. The error names record 33750 as a
            // single reader would, and neither half keeps records.
            QTest::newRow("value missing after the middle")
                << "povinne" << v.xml << QByteArray()
                << QStringLiteral("Záznam %1 nelze načíst: sloupec „jmeno“ musí mít hodnotu (NOT NULL).").arg(triCtvrte);
            const VelkySoubor w = vytvorVelkySoubor({{ctvrt, "<zaznam><pocet>1</pocet></zaznam>\n"}});
            QTest::newRow("value missing before the middle")
                << "povinne" << w.xml << QByteArray()
                << QStringLiteral("Záznam %1 nelze načíst: sloupec „jmeno“ musí mít hodnotu (NOT NULL).").arg(ctvrt);
        }
        {
            // The replaced record's end tag does not match; the place is 3 bytes after the start
            // of "z</pocet>", the name in the end tag.
            const QByteArray spatny = "<zaznam><jmeno>z</pocet></zaznam>\n";
            const VelkySoubor v = vytvorVelkySoubor({{triCtvrte, spatny}});
            QTest::newRow("wrong end tag after the middle")
                << "t" << v.xml << QByteArray()
                << QStringLiteral("Soubor XML nelze načíst: koncová značka neodpovídá počáteční %1.")
                       .arg(misto(v.xml, "z</pocet>", 3));
        }
        {
            const QByteArray spatny = "<zaznam><jmeno>z</pocet></zaznam>";
            // The same in the one-line layout, where the column counts everything before it on the
            // line, each č as one character.
            const VelkySoubor v = vytvorVelkySoubor({{triCtvrte, spatny}}, true);
            QTest::newRow("one line, wrong end tag after the middle")
                << "t" << v.xml << QByteArray()
                << QStringLiteral("Soubor XML nelze načíst: koncová značka neodpovídá počáteční %1.")
                       .arg(misto(v.xml, "z</pocet>", 3));
        }
        {
            VelkySoubor v = vytvorVelkySoubor();
            // Drops "</zaznam>\n</d>\n", 15 bytes, and 3 more, "et>", so the file ends inside
            // "</poc"; the place is where that last tag starts.
            v.xml.chop(int(qstrlen("</zaznam>\n</d>\n")) + 3);
            QTest::newRow("cut short")
                << "t" << v.xml << QByteArray()
                << QStringLiteral("Soubor XML nelze načíst: dokument končí uprostřed značky %1.")
                       .arg(misto(v.xml, "</poc", 0, true));
        }
        {
            // A comment after the middle counts as a record without values, "-/-", after record
            // 33749.
            const VelkySoubor v = vytvorVelkySoubor({{triCtvrte, "<!-- poznámka -->\n"}});
            QByteArray ocekavane = v.ocekavane;
            const QByteArray pred = ',' + QByteArray::number(triCtvrte - 1) + '/' + QByteArray::number(triCtvrte - 1) + ',';
            ocekavane.replace(pred, pred + "-/-,");
            QTest::newRow("comment under the root after the middle") << "t" << v.xml << ocekavane << QString();
        }
    }
    void velkySoubor()
    {
        QFETCH(QString, tabulka);
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, ocekavane);
        QFETCH(QString, chyba);
        // Each row's file must exceed 2 MiB (2 << 20).
        QVERIFY(xml.size() > 2 << 20);
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, tabulka));
        QVERIFY(zapis(cesta(QStringLiteral("velky.xml")), xml));
        QString zprava;
        // A refusal is caught so its message can be compared; an empty expected message means none
        // may come.
        try {
            QVERIFY(Nacist_XML(cesta(QStringLiteral("velky.xml")), t, MistniFormaty()));
        } catch (const Chyba& e) {
            zprava = e.zprava();
        }
        QCOMPARE(zprava, chyba);
        // Finds where jmeno and pocet are, since the layouts of t and povinne differ.
        int jmeno = -1, pocet = -1;
        for (int c = 0; c < t.pocetPoli(); ++c) {
            if (t.pole(c).jmeno == QLatin1String("jmeno"))
                jmeno = c;
            if (t.pole(c).jmeno == QLatin1String("pocet"))
                pocet = c;
        }
        QByteArray nacteno;
        for (qint64 r = 0; r < t.pocetZaznamu(); ++r) {
            if (r > 0)
                nacteno += ',';
            const Bunka j = t.bunka(r, jmeno), p = t.bunka(r, pocet);
            // Rebuilds the expected form: null as "-", text as itself, pocet otherwise as its
            // integer.
            nacteno += j.typ == SQLITE_NULL ? QByteArray("-") : j.bajty().toByteArray();
            nacteno += '/';
            nacteno += p.typ == SQLITE_NULL      ? QByteArray("-")
                       : p.typ == SQLITE_TEXT ? p.bajty().toByteArray()
                                              : QByteArray::number(p.cislo);
        }
        // Sizes first, then the texts through QVERIFY, which on failure does not print both
        // multi-megabyte texts as QCOMPARE would.
        QCOMPARE(nacteno.size(), ocekavane.size());
        QVERIFY(nacteno == ocekavane);
    }

    // A cancelled load of a large file keeps nothing.
    void zrusenoCteniVelkehoSouboru()
    {
        // The unchanged 45000-record file.
        QVERIFY(zapis(cesta(QStringLiteral("velky.xml")), vytvorVelkySoubor().xml));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("t")));
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        qint64 nejvic = 0;
        // Keeps the highest count reported and cancels at the first report of 15000 records, a
        // third, or more.
        prubeh.hlaseni = [&](const StavPrubehu& stav) {
            nejvic = qMax(nejvic, stav.radku);
            return stav.radku < kVelkychZaznamu / 3;
        };
        QVERIFY(!Nacist_XML(cesta(QStringLiteral("velky.xml")), t, MistniFormaty(), prubeh));
        // Reports went as far as the cancel point, yet the table is left empty.
        QVERIFY(nejvic >= kVelkychZaznamu / 3);
        QCOMPARE(t.pocetZaznamu(), qint64(0));
    }

    // Records read by two readers are joined: the second table's records
    // follow the first's whole, whatever the blocks of 65536 cells hold (3
    // cells a record: records cross the blocks' borders).
    void pripojeniTabulek_data()
    {
        QTest::addColumn<int>("prvnich");
        QTest::addColumn<int>("dalsich");
        // With 3 cells a record, 21845 records take 65535 cells and 21846 take 65538, one record
        // crossing a border; 50000 records take 150000 cells, crossing two.
        for (const int a : {0, 1, 21845, 21846})
            for (const int b : {0, 1, 21846, 50000})
                QTest::addRow("%d + %d", a, b) << a << b;
    }
    void pripojeniTabulek()
    {
        QFETCH(int, prvnich);
        QFETCH(int, dalsich);
        // Three fields set only by type.
        std::vector<TabulkaImportu::Pole> pole(3);
        pole[0].typ = TypPole::ftInteger;
        pole[1].typ = TypPole::ftString;
        pole[2].typ = TypPole::ftInteger;
        TabulkaImportu a, b;
        a.priprav(pole);
        b.priprav(pole);
        // Record r: field 0 is r, field 1 the text of r * 7, field 2 r when r is a multiple of 3
        // and null otherwise, so each position checks integer, text and null cells.
        const auto napln = [](TabulkaImportu& t, int od, int pocet) {
            for (int r = od; r < od + pocet; ++r) {
                t.zacniZaznam();
                HodnotaImportu h;
                h.typ = SQLITE_INTEGER;
                h.cislo = r;
                t.nastav(0, h);
                t.nastavText(1, QByteArray::number(r * 7));
                if (r % 3 == 0)
                    t.nastav(2, h);
                t.dokonciZaznam();
            }
        };
        napln(a, 0, prvnich);
        napln(b, prvnich, dalsich);
        // Moves b's records after a's; b is left empty.
        a.pripoj(b);
        QCOMPARE(b.pocetZaznamu(), qint64(0));
        QCOMPARE(a.pocetZaznamu(), qint64(prvnich + dalsich));
        for (int r = 0; r < prvnich + dalsich; ++r) {
            if (a.bunka(r, 0).cislo != r || a.bunka(r, 1).bajty() != QByteArray::number(r * 7)
                || a.bunka(r, 2).typ != (r % 3 == 0 ? SQLITE_INTEGER : SQLITE_NULL))
                QFAIL(qPrintable(QStringLiteral("record %1").arg(r)));
        }
        // The joined table goes on taking records.
        napln(a, prvnich + dalsich, 2);
        // The last of the two records added after the join reads back.
        QCOMPARE(a.bunka(prvnich + dalsich + 1, 1).bajty(), QByteArray::number((prvnich + dalsich + 1) * 7));
    }

    // A cancelled load keeps nothing.
    void zrusenoCteni()
    {
        QByteArray xml("<d>");
        for (int i = 0; i < 20000; ++i)
            xml += "<z><pocet>1</pocet></z>";
        xml += "</d>";
        QVERIFY(zapis(cesta(QStringLiteral("storno.xml")), xml));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("t")));
        Prubeh prubeh;
        int volani = 0;
        prubeh.intervalMs = 0;
        // Continues only while celkem is -1 and fewer than 100 records are reported.
        prubeh.hlaseni = [&](const StavPrubehu& stav) {
            ++volani;
            return stav.celkem == -1 && stav.radku < 100;
        };
        QVERIFY(!Nacist_XML(cesta(QStringLiteral("storno.xml")), t, MistniFormaty(), prubeh));
        // At least one report came before the cancelling one.
        QVERIFY(volani >= 2);
        QCOMPARE(t.pocetZaznamu(), qint64(0));
    }

    // ------------------------------------------------------------- writing

    // The key is never taken from the file: SQLite assigns it after the rows
    // the table holds, whatever the key column is called; an all-empty record
    // gets the table's defaults; a column without a value is left out.
    void klicAVychoziHodnoty()
    {
        // klic holds keys 1 and 2, so the imported records get 3, 4 and 5.
        db.proved(QStringLiteral("DELETE FROM klic; INSERT INTO klic VALUES (1, 'a', 'x'), (2, 'b', 'y');"));
        TabulkaImportu t;
        nacti(QStringLiteral("klic"), "<d><z><číslo>1</číslo><text>c</text></z><z/><z><poznamka>p</poznamka></z></d>",
              nullptr, &t);
        // The file's číslo 1 is not loaded; absent values stay null in the loaded table.
        QCOMPARE(obsah(t), (QStringList{QStringLiteral("null|text:c|null"), QStringLiteral("null|null|null"),
                                        QStringLiteral("null|null|text:p")}));
        QVERIFY(importujZaznamy(db, QStringLiteral("klic"), t));
        // Record 1 takes key 3 with text c and the default poznamka nic; the empty record gets key
        // 4 and the default; record 3 gets key 5 and its own p.
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(\"číslo\" || '=' || ifnull(text, '-') || '/' || poznamka, ' ') "
                                        "FROM (SELECT * FROM klic ORDER BY 1)")),
                 QStringLiteral("1=a/x 2=b/y 3=c/nic 4=-/nic 5=-/p"));
        // The import's own transaction is closed after success.
        QVERIFY(!db.transakceAktivni());
    }

    // All or nothing: one message lists every failing record, the first 20
    // and the count of the rest; nothing is written.
    void vseNeboNic()
    {
        // One existing row with text dup, so each further dup fails on UNIQUE.
        db.proved(QStringLiteral("DELETE FROM klic; INSERT INTO klic VALUES (1, 'dup', 'x');"));
        QByteArray xml("<d>");
        // Records 5, 10, ..., 30 are unique; the other 24 are dup.
        for (int i = 1; i <= 30; ++i)
            xml += i % 5 == 0 ? QByteArray("<z><text>ok") + QByteArray::number(i) + "</text></z>"
                              : QByteArray("<z><text>dup</text></z>");
        xml += "</d>";
        TabulkaImportu t;
        nacti(QStringLiteral("klic"), xml, nullptr, &t);
        QCOMPARE(t.pocetZaznamu(), qint64(30));
        try {
            importujZaznamy(db, QStringLiteral("klic"), t);
            QFAIL("the import went through");
        } catch (const Chyba& e) {
            const QStringList radky = e.zprava().split(QLatin1Char('\n'));
            // radky[0] says nothing was written, radky[1] counts 24 failures, radky[2] is blank,
            // and radky[3] to radky[22] list the first 20: record 1 at index 3, record 4 at 6,
            // record 6 at 7 because record 5 is fine.
            QCOMPARE(radky[0], QStringLiteral("Import nebyl proveden, do tabulky „klic“ nebylo nic zapsáno."));
            QCOMPARE(radky[1], QStringLiteral("Chybných záznamů: 24"));
            QCOMPARE(radky[3], QStringLiteral("Záznam 1: sloupec „text“: hodnota už v tabulce je (UNIQUE)"));
            QCOMPARE(radky[6], QStringLiteral("Záznam 4: sloupec „text“: hodnota už v tabulce je (UNIQUE)"));
            QCOMPARE(radky[7], QStringLiteral("Záznam 6: sloupec „text“: hodnota už v tabulce je (UNIQUE)"));
            // 3 head lines, 20 records and one line for the rest: 24 - 20 = 4.
            QCOMPARE(radky.size(), 3 + 20 + 1);
            QCOMPARE(radky.last(), QStringLiteral("… a 4 dalších chybných záznamů."));
        }
        // Only the row inserted before remains.
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM klic")), QStringLiteral("1"));
        QVERIFY(!db.transakceAktivni());
    }

    // Inside the user's open transaction the import is a savepoint: a failed
    // one takes back only its own rows and leaves the transaction open.
    void otevrenaTransakce()
    {
        // A user transaction with one row of its own is open before the import.
        db.proved(QStringLiteral("DELETE FROM povinne; BEGIN; INSERT INTO povinne VALUES ('moje', 0);"));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("povinne")));
        nacti(QStringLiteral("povinne"), "<d><z><jmeno>a</jmeno></z><z><jmeno>b</jmeno></z></d>", nullptr, &t);
        // Succeeds as a savepoint; the user's transaction stays open.
        QVERIFY(importujZaznamy(db, QStringLiteral("povinne"), t));
        QVERIFY(db.transakceAktivni());
        // An edit that empties a NOT NULL value makes the database refuse it.
        t.uprav(1, 0, HodnotaImportu());
        // The second record's jmeno set to null makes this import fail on NOT NULL.
        QVERIFY_THROWS_EXCEPTION(Chyba, importujZaznamy(db, QStringLiteral("povinne"), t));
        QVERIFY(db.transakceAktivni());
        // Only the failed import's rows are gone: the user's row and the first import's a and b
        // remain.
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(jmeno, ',') FROM povinne")), QStringLiteral("moje,a,b"));
        db.proved(QStringLiteral("ROLLBACK"));
        // Rolling back the user's transaction removes everything, the first import included.
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM povinne")), QStringLiteral("0"));
    }

    void notNullVeZprave()
    {
        db.proved(QStringLiteral("DELETE FROM povinne;"));
        TabulkaImportu t;
        nacti(QStringLiteral("povinne"), "<d><z><jmeno>a</jmeno></z></d>", nullptr, &t);
        // Empties jmeno of the only record after loading, so the NOT NULL failure comes from the
        // database, not the reader.
        t.uprav(0, 0, HodnotaImportu());
        try {
            importujZaznamy(db, QStringLiteral("povinne"), t);
            QFAIL("the import went through");
        } catch (const Chyba& e) {
            // The record's line follows the two head lines and the blank one; value() gives an
            // empty string if the message is shorter.
            QCOMPARE(e.zprava().split(QLatin1Char('\n')).value(3),
                     QStringLiteral("Záznam 1: sloupec „jmeno“: chybí povinná hodnota (NOT NULL)"));
        }
    }

    // SQLite ends the whole transaction itself when a record fails on ON
    // CONFLICT ROLLBACK or on RAISE(ROLLBACK) in a trigger. The writing stops
    // there (the records behind it would go in one by one, in autocommit)
    // and says so; a transaction the user had open is reported lost. SQLite,
    // through a connection of its own, tells what the file holds.
    void transakceUkoncenaSQLite_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("predtim"); // run on the import's connection before it
        QTest::addColumn<QByteArray>("zaznamy");
        QTest::addColumn<QString>("zprava");
        const QString ukonceno = QStringLiteral(
            "Import byl ukončen u tohoto záznamu. SQLite při této chybě sám ukončil celou transakci a vrátil zpět "
            "všechny její změny (tak působí ON CONFLICT ROLLBACK, RAISE(ROLLBACK) ve spouštěči nebo chyba zápisu "
            "na disk); nic dalšího se nezapsalo.");
        const QString zacatek = QStringLiteral(
            "Import nebyl proveden, do tabulky „rb“ nebylo nic zapsáno.\nChybných záznamů: 1\n\n");
        // rb starts with the value 1 (inserted below), and a UNIQUE conflict on it rolls back the
        // whole transaction.
        const QString unique = QStringLiteral("CREATE TABLE rb (a INTEGER UNIQUE ON CONFLICT ROLLBACK);");
        // Values 2, 1, 3, 4: the second record conflicts with the existing 1 after the first was
        // inserted.
        const QByteArray zaznamy2134 = "<d><z><a>2</a></z><z><a>1</a></z><z><a>3</a></z><z><a>4</a></z></d>";
        // Only record 2 is listed; records 3 and 4 are never tried, and the inserted 2 goes with
        // the transaction.
        QTest::newRow("UNIQUE ON CONFLICT ROLLBACK, records 2, 1, 3, 4")
            << unique << QString() << zaznamy2134
            << zacatek + QStringLiteral("Záznam 2: sloupec „a“: hodnota už v tabulce je (UNIQUE)\n") + ukonceno;
        // RAISE(ROLLBACK) fires on the value 3, the second record, and its message is reported as
        // that record's error.
        QTest::newRow("RAISE(ROLLBACK) in a trigger")
            << QStringLiteral("CREATE TABLE rb (a INTEGER); CREATE TRIGGER rb_trojka BEFORE INSERT ON rb "
                              "WHEN new.a = 3 BEGIN SELECT RAISE(ROLLBACK, 'trojka nesmí'); END;")
            << QString() << QByteArray("<d><z><a>2</a></z><z><a>3</a></z><z><a>4</a></z></d>")
            << zacatek + QStringLiteral("Záznam 2: trojka nesmí\n") + ukonceno;
        // A transaction opened with row 9 before the import: SQLite's rollback takes it too, and
        // the message adds that it is lost.
        QTest::newRow("the user's open transaction")
            << unique << QStringLiteral("BEGIN; INSERT INTO rb VALUES (9);") << zaznamy2134
            << zacatek + QStringLiteral("Záznam 2: sloupec „a“: hodnota už v tabulce je (UNIQUE)\n") + ukonceno
                   + QStringLiteral(" Otevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny.");
    }
    void transakceUkoncenaSQLite()
    {
        QFETCH(QString, schema);
        QFETCH(QString, predtim);
        QFETCH(QByteArray, zaznamy);
        QFETCH(QString, zprava);
        // Each row rebuilds rb with its schema and the starting row 1.
        db.proved(QStringLiteral("DROP TABLE IF EXISTS rb;") + schema + QStringLiteral("INSERT INTO rb VALUES (1);"));
        TabulkaImportu t;
        nacti(QStringLiteral("rb"), zaznamy, nullptr, &t);
        // Run on db, the import's own connection, so this is the transaction the import finds
        // open.
        if (!predtim.isEmpty())
            db.proved(predtim);
        QString chyba;
        try {
            importujZaznamy(db, QStringLiteral("rb"), t);
        } catch (const Chyba& e) {
            chyba = e.zprava();
        }
        QCOMPARE(chyba, zprava);
        // No transaction remains open on the import's connection.
        QVERIFY(!db.transakceAktivni());
        // A separate connection on the same file sees only what was committed: rb must hold just
        // 1.
        Spojeni oracle;
        oracle.otevri(cesta(QStringLiteral("i.sqlite")));
        Prikaz p = oracle.priprav(QStringLiteral("SELECT group_concat(a) FROM (SELECT a FROM rb ORDER BY rowid)"));
        QVERIFY(p.krok());
        QCOMPARE(p.text(0), QStringLiteral("1"));
    }

    // Records loaded for one table go into another by position; more fields
    // than columns is refused before anything is written.
    void podlePoradi()
    {
        // b has four columns of other names and types; mala has one.
        db.proved(QStringLiteral("DROP TABLE IF EXISTS b; CREATE TABLE b (x TEXT, y INTEGER, z REAL, w TEXT);"
                                 "DROP TABLE IF EXISTS mala; CREATE TABLE mala (x TEXT);"));
        TabulkaImportu t;
        nacti(QStringLiteral("t"), "<d><z><id>5</id><jmeno>a</jmeno><pocet>2</pocet><cena>1,5</cena></z></d>", nullptr, &t);
        // t's four fields, key included, go to b's columns in order.
        QVERIFY(importujZaznamy(db, QStringLiteral("b"), t));
        // x gets the key cell, null; y the text a, kept as text in an INTEGER column; z the 2 as
        // REAL 2.0; w the 1.5 as text.
        QCOMPARE(hodnota(QStringLiteral("SELECT quote(x) || ',' || y || ',' || z || ',' || w FROM b")),
                 QStringLiteral("NULL,a,2.0,1.5"));
        // Four fields into one column: refused before writing, and mala stays empty.
        QVERIFY_THROWS_EXCEPTION(Chyba, importujZaznamy(db, QStringLiteral("mala"), t));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM mala")), QStringLiteral("0"));
    }

    // A cancelled import writes nothing.
    void zrusenyImport()
    {
        // t is emptied first, so the count after the cancel shows only what this import wrote.
        db.proved(QStringLiteral("DELETE FROM t;"));
        QByteArray xml("<d>");
        for (int i = 0; i < 1000; ++i)
            xml += "<z><jmeno>x</jmeno></z>";
        xml += "</d>";
        TabulkaImportu t;
        nacti(QStringLiteral("t"), xml, nullptr, &t);
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        // Continues only while celkem is 1000 and fewer than 500 records are reported.
        prubeh.hlaseni = [](const StavPrubehu& stav) { return stav.celkem == 1000 && stav.radku < 500; };
        QVERIFY(!importujZaznamy(db, QStringLiteral("t"), t, prubeh));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
        QVERIFY(!db.transakceAktivni());
    }

    // ----------------------------------------------------------- round trip

    void tamAZpet_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::newRow("Czech") << cesky;
        QTest::newRow("English") << anglicky;
    }
    void tamAZpet()
    {
        QFETCH(QLocale, mistni);
        // The export writes under the default locale and MistniFormaty() reads under it, so both
        // sides use the row's locale.
        QLocale::setDefault(mistni);
        // One column for each of many declared types, plus two names XML does not allow; cil is
        // created identical.
        const QString sloupce = QStringLiteral(
            "(klic INTEGER PRIMARY KEY, i INTEGER, bi BIGINT, si SMALLINT, w WORD, b BOOLEAN, r REAL, f FLOAT, "
            "d DOUBLE, cur MONEY, bcd DECIMAL(10,2), fmt NUMERIC(20,6), num NUMERIC, dt DATE, tm TIME, "
            "dtm DATETIME, ts TIMESTAMP, vc VARCHAR(50), ch CHAR(10), txt TEXT, cl CLOB, nch NCHAR(5), "
            "nvc NVARCHAR(20), ncl NCLOB, bl BLOB, vb VARBINARY(10), bn BINARY(4), \"first name\" TEXT, \"2nd\" TEXT)");
        db.proved(QStringLiteral("DROP TABLE IF EXISTS zdroj; DROP TABLE IF EXISTS cil;"
                                 "CREATE TABLE zdroj %1; CREATE TABLE cil %1;").arg(sloupce));
        // Record 10 has only its key; 11 and 12 hold extreme and awkward values (64-bit limits,
        // tiny and huge reals, markup, CR, LF, tab, blanks, empty text and blob); 13 puts number-
        // and date-like texts in text columns.
        db.proved(QStringLiteral(
            "INSERT INTO zdroj (klic) VALUES (10);"
            "INSERT INTO zdroj VALUES (11, 42, 9223372036854775807, -32768, 65535, 1, 1.5, -0.25, "
            "123456789012345, 2.5, 2.75, 0.000125, 12, '2024-03-05', '14:05:09', '2024-03-05 14:05:09', "
            "'2024-03-05 00:00:00', 'Žluťoučký kůň', '\"uvozovky\"', 'a < b & c ]]> d', "
            "'řádek' || char(13, 10) || 'další', 'x' || char(10) || 'y', 'p' || char(13) || 'q', '  Praha  ', "
            "x'00ff0010', x'00', x'deadbeef', 'Jan', '   ');"
            "INSERT INTO zdroj VALUES (12, 0, -9223372036854775808, 7, 0, 0, 1.23456789012345e-300, "
            "9.87654321098765e300, -1.5e-7, 0.1, 1e20, 12345.678901, -5, '1999-12-31', '00:00:00', "
            "'2000-02-29 23:59:59', '1924-01-02 12:00:00', '日本語', ' ', '', char(9) || 'tab', "
            "'''', '&amp;', '<x/>', x'', x'0d0a', x'7f', '', NULL);"
            "INSERT INTO zdroj VALUES (13, -1, 1, 1, 1, NULL, 1e15, 1e-5, 0.0001, 1234567.89, -0.5, 1, "
            "0, '0001-01-01', '23:59:59', '2024-12-31 00:00:01', '1970-01-01 00:00:00', 'Ø', 'ü', "
            "'1,5', '2024-03-05', 'True', NULL, NULL, NULL, NULL, NULL, NULL, NULL);"));
        SadaVysledku sada;
        spustSQL(db, QStringLiteral("SELECT * FROM zdroj ORDER BY klic"), sada);
        const QString soubor = cesta(QStringLiteral("tam.xml"));
        QVERIFY(Export_XML(sada, soubor));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("cil")));
        // The four records read back into cil's layout.
        QVERIFY(Nacist_XML(soubor, t, MistniFormaty()));
        QCOMPARE(t.pocetZaznamu(), qint64(4));
        QVERIFY(importujZaznamy(db, QStringLiteral("cil"), t));

        // Every column but the key, with its storage class. Two exceptions:
        // an empty text or blob comes back NULL (the file writes an empty
        // value and NULL alike), and the key is assigned anew.
        QStringList vyber, vyberZdroje;
        // From column 1, skipping the key; each column is compared together with its storage
        // class.
        for (int c = 1; c < sada.pocetPoli(); ++c) {
            const QString s = uvozIdentifikator(sada.pole(c).jmeno);
            vyber << s << QStringLiteral("typeof(%1)").arg(s);
            // In the source an empty text or blob becomes NULL, for both the value and its typeof.
            const QString bezPrazdne = QStringLiteral("CASE WHEN length(%1) = 0 AND typeof(%1) IN ('text', 'blob') THEN NULL ELSE %1 END").arg(s);
            vyberZdroje << bezPrazdne << QStringLiteral("typeof(%1)").arg(bezPrazdne);
        }
        const QString z = QStringLiteral("SELECT %1 FROM zdroj").arg(vyberZdroje.join(QLatin1Char(',')));
        const QString c = QStringLiteral("SELECT %1 FROM cil").arg(vyber.join(QLatin1Char(',')));
        // EXCEPT both ways: no source row is missing from cil and none is extra, values and
        // classes alike.
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(z, c)), QStringLiteral("0"));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(c, z)), QStringLiteral("0"));
        // Keys 1 to 4 assigned anew in the exported order.
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(klic) FROM cil")), QStringLiteral("1,2,3,4"));
        // ncl of the second record keeps its two blanks on each side.
        QCOMPARE(hodnota(QStringLiteral("SELECT ncl FROM cil WHERE klic = 2")), QStringLiteral("  Praha  "));
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "test_import.moc"
