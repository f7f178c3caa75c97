// The JSON reader of the import: arrays of objects, NDJSON and records
// inside an object, members matched with columns, numbers (64-bit integers
// exactly, larger ones as text, beyond a double refused), strings,
// true/false, null, nested values kept as JSON text, lone surrogate escapes
// refused naming the record and the member, hostile files, a new table's
// member names and types, progress and cancel.
#include "app/program.h"
#include "data/hodnota.h"
#include "import/cteni_json.h"
#include "import/import_souboru.h"
#include "import/zapis_importu.h"
#include "sql/spoustec.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Czech locale that init() makes the default before each test; the rows expecting "1,5" as 1.5 and
// "05.03.2024" as a date run under it, since MistniFormaty() is passed without a locale.
const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);

// Describes a loaded cell by its SQLite storage class, so whole records compare as plain strings;
// any class other than the four named, SQLITE_NULL included, prints as "null".
QString popis(const Bunka& b)
{
    switch (b.typ) {
    case SQLITE_INTEGER: return QStringLiteral("int:%1").arg(b.cislo);
    // Seventeen significant digits in 'g' form print a double so that it reads back the same,
    // which is why 0.1 appears as 0.10000000000000001 in the expectations.
    case SQLITE_FLOAT: return QStringLiteral("real:%1").arg(b.realne, 0, 'g', 17);
    case SQLITE_TEXT: return QStringLiteral("text:") + QString::fromUtf8(b.bajty());
    // Upper-case hex makes blob expectations independent of how the file spelled them: "00ff" in
    // the file shows as "blob:00FF".
    case SQLITE_BLOB: return QStringLiteral("blob:") + QString::fromLatin1(b.bajty().toByteArray().toHex().toUpper());
    default: return QStringLiteral("null");
    }
}

} // namespace

class TestCteniJson : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    // Connection to the test database in the temporary directory, opened once in initTestCase()
    // and shared by every test, so tables created there and by later tests (obal) persist between
    // tests.
    Spojeni db;

    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

    // Runs one query and returns the first column of its first row as raw text, or "(none)" when
    // there is no row; the SQL checks after an import compare against this single value.
    QString hodnota(const QString& sql)
    {
        SadaVysledku s;
        spustSQL(db, sql, s);
        return s.pocetZaznamu() > 0 ? s.surovyText(0, 0) : QStringLiteral("(none)");
    }

    // One string per record, its cells described by popis() in column order and joined by '|',
    // e.g. "null|text:Praha|int:3|real:1.5" for the four columns of t.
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

    // Loads json into a fresh table laid out like the database table tabulka and returns its
    // records. A Chyba is caught: its message goes to *chyba when given, otherwise to the warning
    // log, and whatever records remain are still returned, so error tests can check that none do.
    QStringList nacti(const QString& tabulka, const QByteArray& json, QString* chyba = nullptr,
                      const ParametryImportu& parametry = {})
    {
        TabulkaImportu t;
        // Column names, order and declared types come from the existing table, so matching members
        // to columns and converting values follow its declarations.
        t.priprav(Struktura_Tabulky(db, tabulka));
        QByteArray bajty = json;
        // QBuffer takes a non-const QByteArray pointer, so the const argument is copied first and
        // the copy outlives the buffer within this call.
        QBuffer vstup(&bajty);
        vstup.open(QIODevice::ReadOnly);
        try {
            Nacist_JSON(vstup, parametry, t, MistniFormaty());
        } catch (const Chyba& e) {
            if (chyba)
                *chyba = e.zprava();
            else
                qWarning("%s", qPrintable(e.zprava()));
        }
        return obsah(t);
    }

private slots:
    // Runs once for the class. t has an INTEGER PRIMARY KEY whose cells the rows expect null even
    // when the file gives an id, typy has one column per conversion kind, and nazvy has names
    // reached only through XML name form or letter case.
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(cesta(QStringLiteral("j.sqlite")));
        db.proved(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER, cena REAL);"
            "CREATE TABLE typy (i INTEGER, r REAL, d DATE, b BOOLEAN, bl BLOB, tx TEXT);"
            "CREATE TABLE nazvy (\"first name\" TEXT, \"Město\" TEXT);"));
    }

    // Each test starts under the Czech locale and cleanup() returns to C, so a test changing the
    // default cannot pass it on to the next.
    void init() { QLocale::setDefault(cesky); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void nacteni_data()
    {
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("ocekavane");
        // id 5 comes back null, the key being left for SQLite to assign. Members may come in any
        // order or be absent; an absent member and a JSON null both give null. The CR LF between
        // elements is plain whitespace.
        QTest::newRow("array of objects, the key left to SQLite")
            << "t" << QByteArray("[{\"id\": 5, \"jmeno\": \"Praha\", \"pocet\": 3, \"cena\": 1.5},\r\n"
                                 " {\"cena\": -0.25, \"jmeno\": null}]")
            << QStringList{"null|text:Praha|int:3|real:1.5", "null|null|null|real:-0.25"};
        // The empty line between objects produces no record, so three lines holding objects give
        // exactly three records.
        QTest::newRow("NDJSON") << "t" << QByteArray("{\"jmeno\":\"a\"}\n{\"jmeno\":\"b\"}\n\n{\"pocet\":1}")
                                << QStringList{"null|text:a|null|null", "null|text:b|null|null", "null|null|int:1|null"};
        QTest::newRow("one object") << "t" << QByteArray("{\"pocet\": 2}") << QStringList{"null|null|int:2|null"};
        // Whitespace around an empty array is accepted and yields no records rather than an error.
        QTest::newRow("empty array") << "t" << QByteArray(" [ ] ") << QStringList{};
        // Both limits of a signed 64-bit integer stay integers; 9223372036854775808, one past the
        // maximum, and a 30-digit number are kept as their digits in text rather than rounded to a
        // double.
        QTest::newRow("64-bit extremes, larger kept as digits")
            << "typy"
            << QByteArray("[{\"i\": 9223372036854775807}, {\"i\": -9223372036854775808}, {\"i\": 9223372036854775808},"
                          " {\"i\": 123456789012345678901234567890}]")
            << QStringList{"int:9223372036854775807|null|null|null|null|null",
                           "int:-9223372036854775808|null|null|null|null|null",
                           "text:9223372036854775808|null|null|null|null|null",
                           "text:123456789012345678901234567890|null|null|null|null|null"};
        // 1e2 in the INTEGER column i comes back as real 100, not int; 1.50 in the TEXT column tx
        // keeps its trailing zero as written; 1e-400 underflows to 0 instead of being refused; a
        // long decimal rounds to the nearest double.
        QTest::newRow("doubles exactly, tiny ones zero")
            << "typy" << QByteArray("[{\"r\": 0.1, \"i\": 1e2, \"tx\": 1.50}, {\"r\": 2.2250738585072014e-308},"
                                    " {\"r\": 1e-400}, {\"r\": 0.333333333333333314829616256247390992939472198486328125}]")
            << QStringList{"real:100|real:0.10000000000000001|null|null|null|text:1.50",
                           "null|real:2.2250738585072014e-308|null|null|null|null", "null|real:0|null|null|null|null",
                           "null|real:0.33333333333333331|null|null|null|null"};
        // Strings go through the column's conversion: "12" to int, Czech "1,5" to 1.5,
        // "05.03.2024" to an ISO date, "True" to 1, "00ff" to a blob, while "007" in TEXT keeps
        // its zeros. Strings that do not convert stay text. An empty string is null in INTEGER i
        // but empty text in TEXT tx. The last tx covers every escape and a surrogate pair forming
        // one emoji.
        QTest::newRow("strings converted by the column's type, kept when they do not convert")
            << "typy"
            << QByteArray("[{\"i\": \"12\", \"r\": \"1,5\", \"d\": \"05.03.2024\", \"b\": \"True\", \"bl\": \"00ff\","
                          " \"tx\": \"007\"}, {\"i\": \"x\", \"d\": \"zítra\", \"b\": \"ano\", \"bl\": \"xyz\", \"tx\": \"\"},"
                          " {\"i\": \"\", \"tx\": \"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\"}]")
            << QStringList{"int:12|real:1.5|text:2024-03-05|int:1|blob:00FF|text:007",
                           "text:x|null|text:zítra|text:ano|text:xyz|text:",
                           "null|null|null|null|null|text:\"\\/\b\f\n\r\té😀"};
        // true and false become 1 and 0 in the BOOLEAN and INTEGER columns but stay the word in
        // the TEXT column; a plain number in the DATE column d stays an integer.
        QTest::newRow("true and false")
            << "typy" << QByteArray("[{\"b\": true, \"i\": false, \"tx\": true, \"d\": 20240305}]")
            << QStringList{"int:0|null|int:20240305|int:1|null|text:true"};
        QTest::newRow("a member twice: the last wins")
            << "t" << QByteArray("[{\"jmeno\": \"a\", \"jmeno\": \"b\"}]") << QStringList{"null|text:b|null|null"};
        // "first_name" reaches the column "first name" through its XML name form, and "město"
        // reaches "Město" with letter case ignored.
        QTest::newRow("names by letter case and as XML names")
            << "nazvy" << QByteArray("[{\"first_name\": \"Jan\", \"město\": \"Brno\"}]") << QStringList{"text:Jan|text:Brno"};
        // A UTF-8 byte order mark before the array and CR LF line ends are both skipped.
        QTest::newRow("byte order mark, CR LF") << "t" << QByteArray("\xEF\xBB\xBF[\r\n  {\r\n    \"pocet\": 1\r\n  }\r\n]")
                                                << QStringList{"null|null|int:1|null"};
    }
    void nacteni()
    {
        QFETCH(QString, tabulka);
        QFETCH(QByteArray, json);
        QFETCH(QStringList, ocekavane);
        // Whole record lists are compared, so a missing, extra or reordered record fails the row.
        QCOMPARE(nacti(tabulka, json), ocekavane);
    }

    void utf16()
    {
        QStringEncoder le(QStringEncoder::Utf16LE);
        // UTF-16 little-endian text after its byte order mark FF FE; the emoji is stored as a
        // surrogate pair, so the reader must join the two code units.
        const QByteArray json = "\xFF\xFE" + QByteArray(le.encode(QStringLiteral("[{\"jmeno\": \"Žluťoučký 😀\"}]")));
        QCOMPARE(nacti(QStringLiteral("t"), json), QStringList{"null|text:Žluťoučký 😀|null|null"});
        QBuffer vstup;
        vstup.setData(json);
        vstup.open(QIODevice::ReadOnly);
        // Rozebrat_JSON inspects the same bytes separately and must report the detected encoding,
        // that a byte order mark was present, and the member names it found.
        const RozborSouboru r = Rozebrat_JSON(vstup, {});
        QCOMPARE(r.kodovani, QByteArray("UTF-16LE"));
        QVERIFY(r.bom);
        QCOMPARE(r.jmena, QStringList{"jmeno"});
    }

    // Files refused with a Czech message with the line and the column (and
    // the record and member); nothing is loaded.
    void chyby_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("chyba");
        // The message names the record, counting from 1, and the member, and then the line and
        // column.
        QTest::newRow("regression: a lone surrogate escape was stored as bytes that are no UTF-8")
            << QByteArray("[{\"jmeno\": \"a\"},\n {\"jmeno\": \"x\\udc00y\"}]")
            << "Soubor JSON nelze načíst: záznam 2, člen „jmeno“: zápis \\udc00 je samotná polovina náhradní dvojice "
               "UTF-16, ne znak (řádek 2, sloupec 22).";
        QTest::newRow("a lone low surrogate escape in a nested text")
            << QByteArray("[{\"jmeno\": [\"\\ud83d\\ude00\", \"\\udfff\"]}]")
            << "Soubor JSON nelze načíst: záznam 1, člen „jmeno“: zápis \\udfff je samotná polovina náhradní dvojice "
               "UTF-16, ne znak (řádek 1, sloupec 37).";
        // A high surrogate escape with no low one after it gets a different message, about an
        // invalid pair, still naming record and member.
        QTest::newRow("a lone high surrogate escape")
            << QByteArray("[{\"pocet\": 1}, {\"jmeno\": \"\\udbff\"}]")
            << "Soubor JSON nelze načíst: záznam 2, člen „jmeno“: neplatná náhradní dvojice v zápisu \\u "
               "(řádek 1, sloupec 27).";
        // Member names are checked too; the message names only the record, as the name itself is
        // what cannot be shown.
        QTest::newRow("a lone surrogate escape in a member's name")
            << QByteArray("[{\"\\udc00\": 1}]")
            << "Soubor JSON nelze načíst: záznam 1: jméno členu obsahuje zápis \\udc00, samotnou polovinu náhradní "
               "dvojice UTF-16, která není znakem (řádek 1, sloupec 11).";
        // 100000 arrays nested in the outer one: the first element is refused where it starts,
        // column 2, as an element that is not an object; the message says nothing about depth.
        QTest::newRow("deep nesting")
            << QByteArray("[") + QByteArray("[").repeated(100000) + QByteArray("]").repeated(100001)
            << "Soubor JSON nelze načíst: prvek 1 pole není objekt (záznam) (řádek 1, sloupec 2).";
        // Every element of the top-level array must be an object; the element's index counts from
        // 1.
        QTest::newRow("an element that is no object")
            << QByteArray("[{\"jmeno\": \"a\"}, 5]")
            << "Soubor JSON nelze načíst: prvek 2 pole není objekt (záznam) (řádek 1, sloupec 19).";
        // A lone value at top level is neither an array of objects nor NDJSON; column 7 is just
        // past the six-character string.
        QTest::newRow("a value alone") << QByteArray("\"text\"")
                                       << "Soubor JSON nelze načíst: soubor musí obsahovat pole objektů nebo objekty za "
                                          "sebou (NDJSON), ne samotnou hodnotu (řádek 1, sloupec 7).";
        // Members without a column are gathered over the whole file and reported together, each
        // with the first record where it appears, without line and column; "mesto" is named once
        // though both records hold it.
        QTest::newRow("a member the table does not have")
            << QByteArray("[{\"jmeno\": \"a\", \"mesto\": 1}, {\"x\": 2, \"mesto\": 3}]")
            << "Soubor JSON nelze načíst: členy „mesto“ (záznam 1), „x“ (záznam 2) neodpovídají žádnému sloupci tabulky.";
        // 1e999 does not fit a double and is refused instead of being stored as infinity; column
        // 11 is where the number starts.
        QTest::newRow("beyond a double") << QByteArray("[{\"cena\": 1e999}]")
                                         << "Soubor JSON nelze načíst: číslo je mimo rozsah čísel s plovoucí čárkou "
                                            "(řádek 1, sloupec 11).";
        // The second line holds an unclosed object of 13 characters, so column 14 is just past the
        // last byte.
        QTest::newRow("truncated") << QByteArray("[{\"jmeno\": \"a\"},\n{\"jmeno\": \"b\"")
                                   << "Soubor JSON nelze načíst: soubor končí předčasně (řádek 2, sloupec 14).";
        // An empty file and one holding only a byte order mark and whitespace get the same
        // message, without a place.
        QTest::newRow("empty") << QByteArray() << "Soubor JSON nelze načíst: soubor je prázdný.";
        QTest::newRow("only blanks") << QByteArray("\xEF\xBB\xBF \r\n ") << "Soubor JSON nelze načíst: soubor je prázdný.";
        QTest::newRow("content after the array") << QByteArray("[{\"pocet\": 1}]\n[]")
                                                 << "Soubor JSON nelze načíst: za polem záznamů následuje další obsah "
                                                    "(řádek 2, sloupec 1).";
        QTest::newRow("not UTF-8") << QByteArray("[{\"jmeno\": \"\xC8\xED\"}]")
                                   << "Soubor JSON nelze načíst: bajty, které nejsou znakem v kódování UTF-8 "
                                      "(řádek 1, sloupec 13).";
        // The length 17 keeps the NUL and the bytes after it in the array, which the bare literal
        // would stop at; the NUL is character 14.
        QTest::newRow("the byte 0") << QByteArray("[{\"jmeno\": \"a\0\"}]", 17)
                                    << "Soubor JSON nelze načíst: bajt 0, který v textu nebývá (není to textový "
                                       "soubor?) (řádek 1, sloupec 14).";
        // A raw tab inside a string must be escaped; it is character 14, right after "a".
        QTest::newRow("a control character in a string")
            << QByteArray("[{\"jmeno\": \"a\tb\"}]")
            << "Soubor JSON nelze načíst: neplatný zápis se zpětným lomítkem nebo řídicí znak v textu (řádek 1, sloupec 14).";
        // The missing comma before "pocet" is reported at column 17, each "č" counting as one
        // character; counted in bytes it would be 19.
        QTest::newRow("syntax, non-ASCII column counted in characters")
            << QByteArray("[{\"jmeno\": \"čč\" \"pocet\": 1}]")
            << "Soubor JSON nelze načíst: v objektu chybí čárka nebo „}“ (řádek 1, sloupec 17).";
    }
    void chyby()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, chyba);
        QString zprava;
        // Always table t: a refused file must leave no records, and the message must match
        // exactly, place included.
        const QStringList nactene = nacti(QStringLiteral("t"), json, &zprava);
        QCOMPARE(zprava, chyba);
        QVERIFY(nactene.isEmpty());
    }

    // Records inside an object, as Debian's iso-codes and many web services
    // write them: the member holding the array of objects is found (and
    // named), the other members are passed over whatever they hold; with
    // several such members the first is read unless another is chosen.
    void zabaleneZaznamy_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("clen"); // chosen; empty: found
        QTest::addColumn<QStringList>("cleny");
        QTest::addColumn<QString>("pouzity");
        QTest::addColumn<QStringList>("ocekavane");
        // A single object whose only member holds an array of objects: that member is found and
        // its objects become the records.
        QTest::newRow("one array")
            << QByteArray("{\"3166-1\": [{\"jmeno\": \"Czechia\", \"pocet\": 203},\n {\"jmeno\": \"Slovakia\"}]}")
            << "" << QStringList{"3166-1"} << "3166-1"
            << QStringList{"null|text:Czechia|int:203|null", "null|text:Slovakia|null|null"};
        // Only a top-level member whose array holds objects qualifies: "meta" is an object,
        // "empty" has no elements and "numbers" mixes a number in, so only "data" is listed and
        // read; "items" inside meta is not top level.
        QTest::newRow("other members passed over")
            << QByteArray("{\"meta\": {\"items\": [{\"jmeno\": \"no\"}], \"n\": [1, 2]}, \"count\": 1, \"empty\": [],"
                          " \"numbers\": [1, {\"jmeno\": \"no\"}], \"data\": [{\"jmeno\": \"yes\"}], \"next\": null}")
            << "" << QStringList{"data"} << "data" << QStringList{"null|text:yes|null|null"};
        // Both a and b qualify and are listed in file order; with no member chosen the first, a,
        // is read and b's records are not.
        QTest::newRow("several arrays: the first")
            << QByteArray("{\"a\": [{\"pocet\": 1}], \"b\": [{\"pocet\": 2}, {\"pocet\": 3}]}") << ""
            << QStringList{"a", "b"} << "a" << QStringList{"null|null|int:1|null"};
        // With clen set to b the inspection lists no candidates and the load reads b's two
        // records.
        QTest::newRow("several arrays: the one chosen")
            << QByteArray("{\"a\": [{\"pocet\": 1}], \"b\": [{\"pocet\": 2}, {\"pocet\": 3}]}") << "b" << QStringList{}
            << "b" << QStringList{"null|null|int:2|null", "null|null|int:3|null"};
        // Two objects in a row are NDJSON, so each object is itself a record and its member a,
        // holding an array, lands in column a as compact JSON text.
        QTest::newRow("objects one after another are records themselves")
            << QByteArray("{\"a\": [{\"pocet\": 1}]}\n{\"a\": [{\"pocet\": 2}]}") << "" << QStringList{} << ""
            << QStringList{"null|null|text:[{\"pocet\":1}]|null", "null|null|text:[{\"pocet\":2}]|null"};
    }
    void zabaleneZaznamy()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, clen);
        QFETCH(QStringList, cleny);
        QFETCH(QString, pouzity);
        QFETCH(QStringList, ocekavane);
        // (Objects one after another go into a table with a column "a".)
        const QString tabulka = pouzity.isEmpty() ? QStringLiteral("obal") : QStringLiteral("t");
        // IF NOT EXISTS because this runs once per data row; obal's TEXT column a receives the
        // whole arrays of the NDJSON row.
        db.proved(QStringLiteral("CREATE TABLE IF NOT EXISTS obal (id INTEGER PRIMARY KEY, jmeno TEXT, a TEXT, b TEXT)"));
        ParametryImportu p;
        p.clen = clen;
        QBuffer vstup(&json);
        vstup.open(QIODevice::ReadOnly);
        // The inspection alone reports the candidate members and which one would be read.
        const RozborSouboru r = Rozebrat_JSON(vstup, p);
        QCOMPARE(r.clenyZaznamu, cleny);
        QCOMPARE(r.clen, pouzity);
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, tabulka));
        RozborSouboru pouzito;
        // The same buffer is then loaded; the member actually used comes back through the last
        // argument and must agree with the inspection.
        QVERIFY(Nacist_JSON(vstup, p, t, MistniFormaty(), {}, &pouzito));
        QCOMPARE(pouzito.clen, pouzity);
        QCOMPARE(obsah(t), ocekavane);
    }

    void zabaleneZaznamyChyby_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("clen");
        QTest::addColumn<QString>("chyba");
        // Column 21 is the closing brace of the object, past which no member b can come.
        QTest::newRow("the member chosen is gone")
            << QByteArray("{\"a\": [{\"pocet\": 1}]}") << "b"
            << "Soubor JSON nelze načíst: objekt nemá člen „b“ s polem záznamů (řádek 1, sloupec 21).";
        // b exists but holds an object; column 7 is where that object starts.
        QTest::newRow("the member chosen holds no array")
            << QByteArray("{\"b\": {\"pocet\": 1}}") << "b"
            << "Soubor JSON nelze načíst: člen „b“ neobsahuje pole záznamů (řádek 1, sloupec 7).";
        QTest::newRow("no object at all") << QByteArray("[{\"pocet\": 1}]") << "b"
                                          << "Soubor JSON nelze načíst: soubor není objekt se členem „b“ (řádek 1, sloupec 1).";
        // Elements of the chosen member's array are checked as well, numbered from 1 within it.
        QTest::newRow("an element that is no object")
            << QByteArray("{\"b\": [{\"pocet\": 1}, 2]}") << "b"
            << "Soubor JSON nelze načíst: prvek 2 pole není objekt (záznam) (řádek 1, sloupec 23).";
        // After the wrapping object only whitespace may follow; the [] at column 23 is refused.
        QTest::newRow("content after the object")
            << QByteArray("{\"b\": [{\"pocet\": 1}]} []") << "b"
            << "Soubor JSON nelze načíst: za objektem se záznamy následuje další obsah (řádek 1, sloupec 23).";
    }
    void zabaleneZaznamyChyby()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, clen);
        QFETCH(QString, chyba);
        ParametryImportu p;
        p.clen = clen;
        QString zprava;
        const QStringList nactene = nacti(QStringLiteral("t"), json, &zprava, p);
        QCOMPARE(zprava, chyba);
        QVERIFY(nactene.isEmpty());
    }

    // A member holding an array or an object is kept as its JSON text,
    // minified as SQLite's json() writes it (the numbers as written), in any
    // column, and the members are named; SQLite's JSON functions read it.
    void vnoreneHodnoty()
    {
        // jmeno holds an object mixing every JSON value kind, spread over two lines with blanks to
        // drop; pocet holds an empty array with a blank; the second record puts an array in the
        // REAL column cena.
        QByteArray json("[{\"jmeno\": {\"a\" : [1, 2.50, -3e2, \"x\\\"y\\u00e9\\n\", null, true, false, {}],\n"
                        "  \"b\": {\"c\": []}}, \"pocet\": [ ]},\n"
                        " {\"jmeno\": \"plain\", \"cena\": [\"k\\u0159\"]}]");
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("t")));
        QBuffer vstup(&json);
        vstup.open(QIODevice::ReadOnly);
        RozborSouboru r;
        QVERIFY(Nacist_JSON(vstup, {}, t, MistniFormaty(), {}, &r));
        const QString objekt = QStringLiteral("{\"a\":[1,2.50,-3e2,\"x\\\"yé\\n\",null,true,false,{}],\"b\":{\"c\":[]}}");
        QCOMPARE(obsah(t), (QStringList{"null|text:" + objekt + "|text:[]|null", "null|text:plain|null|text:[\"kř\"]"}));
        // The members that held nested values, in the order first met across the records.
        QCOMPARE(r.vnorene, (QStringList{"jmeno", "pocet", "cena"}));
        // Written to t so that SQLite's own JSON functions can check the stored text.
        QVERIFY(importujZaznamy(db, QStringLiteral("t"), t));
        // json() returns the stored text unchanged, so it is already in SQLite's minified form;
        // the empty array in the INTEGER column pocet is valid JSON and still of class text.
        QCOMPARE(hodnota(QStringLiteral("SELECT json(jmeno) = jmeno AND json_valid(pocet) AND typeof(pocet) = 'text' "
                                        "FROM t WHERE jmeno LIKE '{%'")),
                 QStringLiteral("1"));
        // ->> yields SQL values: element 3 comes back unescaped with its quote and line break, and
        // 2.50 as the number 2.5.
        QCOMPARE(hodnota(QStringLiteral("SELECT (jmeno ->> '$.a[3]') || '|' || (jmeno ->> '$.a[1]') FROM t "
                                        "WHERE jmeno LIKE '{%'")),
                 QStringLiteral("x\"yé\n|2.5"));
        QCOMPARE(hodnota(QStringLiteral("SELECT cena ->> '$[0]' FROM t WHERE jmeno = 'plain'")), QStringLiteral("kř"));
        // Emptied so the tests after this one find t without these rows.
        db.proved(QStringLiteral("DELETE FROM t"));

        // A new table: such members are TEXT columns.
        const QString soubor = cesta(QStringLiteral("vnorene.json"));
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
        f.close();
        NavrhTabulky navrh;
        // Navrhnout_Tabulku takes a path, hence the file; the designed table makes every member
        // that held a nested value TEXT, including pocet, which held nothing but an empty array.
        QVERIFY(Navrhnout_Tabulku(soubor, FormatImportu::Json, {}, {}, navrh));
        QStringList typy;
        for (const Pole& p : navrh.sloupce)
            typy.append(p.jmeno + QLatin1Char(' ') + p.deklarovanyTyp);
        QCOMPARE(typy, (QStringList{"jmeno TEXT", "pocet TEXT", "cena TEXT"}));
    }

    // Regression: names that differ only in letter case ("id", "ID") became
    // the columns "id" and "ID:1" of a new table, and the loading then found
    // no column for "ID". Both go where their column is named.
    void jmenaLisiciSeVelikostiDoNoveTabulky()
    {
        const QString soubor = cesta(QStringLiteral("velikost.json"));
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Three names differing only in letter case in one record; SQLite compares column names
        // without regard to case, so a new table must name them apart.
        f.write("[{\"id\": 1, \"ID\": 2, \"Id\": \"tři\"}, {\"ID\": 4}]");
        f.close();
        NavrhTabulky navrh;
        QVERIFY(Navrhnout_Tabulku(soubor, FormatImportu::Json, {}, {}, navrh));
        QStringList jmena;
        for (const Pole& p : navrh.sloupce)
            jmena.append(p.jmeno);
        // The first spelling keeps its name; the later ones get ":1" and ":2" in the order they
        // appear.
        QCOMPARE(jmena, (QStringList{"id", "ID:1", "Id:2"}));
        TabulkaImportu t;
        t.priprav(navrh.sloupce);
        // The general file entry point; each member must land in the column designed for it, not
        // in the first column matching by case.
        QVERIFY(Nacist_Soubor(soubor, FormatImportu::Json, {}, t, MistniFormaty()));
        QCOMPARE(obsah(t), (QStringList{"int:1|int:2|text:tři", "null|int:4|null"}));
        // sqlNoveTabulky gives the statement that creates the designed table, run by the same
        // import; the table is named velikost after the file.
        QVERIFY(importujZaznamy(db, navrh.jmeno, t, {}, sqlNoveTabulky(navrh.jmeno, navrh.sloupce)));
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(quote(id) || ',' || quote(\"ID:1\") || ',' || quote(\"Id:2\"), ';') "
                                        "FROM velikost")),
                 QStringLiteral("1,2,'tři';NULL,4,NULL"));
    }

    // A value of 3 MB comes whole; the reader's memory follows the longest value.
    void dlouhaHodnota()
    {
        // "č😀" is 2 + 4 = 6 bytes in UTF-8, so 500000 repetitions make a 3,000,000-byte value.
        const QByteArray dlouha = QByteArray("č😀").repeated(500000);
        QCOMPARE(nacti(QStringLiteral("t"), "[{\"jmeno\": \"" + dlouha + "\"}]"),
                 QStringList{"null|text:" + QString::fromUtf8(dlouha) + "|null|null"});
    }

    // The member names in the order they first come, and their types.
    void novaTabulka()
    {
        // Members appear in different orders and are partly missing, to check both the order of
        // names and the type guesses.
        QByteArray json("[{\"id\": 1, \"jmeno\": \"007\", \"cena\": 1},\n"
                        " {\"id\": 2, \"cena\": 2.5, \"ok\": true, \"velke\": 99999999999999999999},\n"
                        " {\"id\": null, \"jmeno\": \"\", \"nic\": null, \"ok\": false}]");
        QBuffer vstup(&json);
        vstup.open(QIODevice::ReadOnly);
        const MistniFormaty formaty;
        OdhadTypu odhad;
        QStringList jmena;
        // Prohlednout_JSON only scans: names in order of first appearance go to jmena, the
        // evidence for types to odhad.
        QVERIFY(Prohlednout_JSON(vstup, {}, formaty, jmena, odhad));
        QCOMPARE(jmena, (QStringList{"id", "jmeno", "cena", "ok", "velke", "nic"}));
        QStringList typy;
        for (const Pole& p : sloupceNoveTabulky(jmena, odhad))
            typy.append(p.deklarovanyTyp);
        // id INTEGER despite a null; jmeno TEXT for "007" and ""; cena REAL as 1 and 2.5 mix; ok
        // INTEGER from booleans; velke TEXT beyond 64 bits; nic TEXT with only null seen.
        QCOMPARE(typy, (QStringList{"INTEGER", "TEXT", "REAL", "INTEGER", "TEXT", "TEXT"}));

        // One object with members c0 to c2000, 2001 distinct names, one over the limit; a comma
        // goes before every member but the first.
        QByteArray siroky("{");
        for (int i = 0; i < 2001; ++i)
            siroky += QStringLiteral("%1\"c%2\": 1").arg(i ? "," : "").arg(i).toUtf8();
        siroky += "}";
        QBuffer vstup2(&siroky);
        vstup2.open(QIODevice::ReadOnly);
        try {
            Prohlednout_JSON(vstup2, {}, formaty, jmena, odhad);
            QFAIL("2001 members were taken");
        } catch (const Chyba& e) {
            // Only the start of the message, up to the column number, is checked.
            QVERIFY2(e.zprava().startsWith(QStringLiteral("Soubor JSON nelze načíst: soubor má víc než 2000 různých jmen "
                                                          "členů (řádek 1, sloupec ")),
                     qPrintable(e.zprava()));
        }
    }

    void prubehAStorno()
    {
        // 5000 records in one array, pocet 0 to 4999, enough for many progress reports.
        QByteArray json("[");
        for (int i = 0; i < 5000; ++i)
            json += QStringLiteral("%1{\"pocet\": %2}").arg(i ? "," : "").arg(i).toUtf8();
        json += "]";
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("t")));
        QBuffer vstup(&json);
        vstup.open(QIODevice::ReadOnly);
        QList<qint64> hlaseno;
        Prubeh prubeh;
        // No minimum interval, so progress is reported as often as the reader offers it.
        prubeh.intervalMs = 0;
        // Returning true continues; the load succeeding shows that celkem is -1 at every report
        // while reading. Each reported record count is kept.
        prubeh.hlaseni = [&](const StavPrubehu& s) {
            const qint64 hotovo = s.radku;
            const qint64 celkem = s.celkem;
            hlaseno.append(hotovo);
            return celkem == -1;
        };
        QVERIFY(Nacist_JSON(vstup, {}, t, MistniFormaty(), prubeh));
        QCOMPARE(t.pocetZaznamu(), qint64(5000));
        // More than ten reports, and the counts never decrease.
        QVERIFY(hlaseno.size() > 10);
        QVERIFY(std::is_sorted(hlaseno.begin(), hlaseno.end()));
        // Cancels at the first report of 1000 or more records; the same buffer and table are used
        // again.
        prubeh.hlaseni = [](const StavPrubehu& s) { return s.radku < 1000; };
        QVERIFY(!Nacist_JSON(vstup, {}, t, MistniFormaty(), prubeh));
        // The cancelled run leaves the table empty, though it held the 5000 records of the first
        // run.
        QCOMPARE(t.pocetZaznamu(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestCteniJson)
#include "test_cteni_json.moc"
