// The CSV reader of the import: the parser against Python's csv module and
// the sqlite3 shell's .import on the same files, encodings, the delimiter and
// the header found, the columns matched, the values converted or kept as
// text, hostile files, a new table's types, progress and cancel.
#include "app/program.h"
#include "data/hodnota.h"
#include "import/cteni_csv.h"
#include "import/import_souboru.h"
#include "import/kodovani_textu.h"
#include "import/rozklad_csv.h"
#include "import/zapis_importu.h"
#include "soubory.h"
#include "sql/spoustec.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Zaznamy = QList<QStringList>;

// init makes this Czech locale the default before every test and cleanup returns to C, so each
// test starts from the same locale whatever an earlier one set; rows such as typyNoveTabulky set
// their own locale on top of it.
const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
const QLocale anglicky(QLocale::English, QLocale::UnitedStates);

// The records of a text taken apart in pieces of the given size; a field
// that started with a double quote and is empty is written "\"\"".
struct Sber {
    // Records already ended, in the order the parser ended them.
    Zaznamy zaznamy;
    // Fields of the record still being read; konecZaznamu moves them into zaznamy and starts
    // afresh.
    QStringList aktualni;
    // A field that began with a quote and came out empty is stored as two quote characters, so
    // tests can tell it from an unquoted empty field, which stays an empty string; in rozklad_data
    // the line "",x, gives two quote characters, x and an empty string. Always returns true.
    bool pole(QByteArrayView text, bool uvozene)
    {
        aktualni.append(text.isEmpty() && uvozene ? QStringLiteral("\"\"") : QString::fromUtf8(text));
        return true;
    }
    // The record is appended even when it has no fields, which is how an empty line shows up as an
    // empty list in rozklad_data.
    bool konecZaznamu(int)
    {
        zaznamy.append(aktualni);
        aktualni.clear();
        return true;
    }
};

// Feeds the text to the parser in slices of kus bytes (by default 1 << 20, more than any test
// text), so with kus 1 or 3 a quote pair or a CR LF is split across calls and must be carried in
// the parser's state. For a text of 10 bytes and kus 3 the slices start at 0, 3, 6 and 9, the last
// one byte long.
Zaznamy rozloz(const QByteArray& text, char oddelovac, qsizetype kus = 1 << 20)
{
    RozkladCsv rozklad(oddelovac);
    Sber sber;
    for (qsizetype i = 0; i < text.size(); i += kus)
        rozklad.zpracuj(QByteArrayView(text).sliced(i, qMin(kus, text.size() - i)), sber);
    // dokonci after the last slice ends a final record that has no line end, as in "a,b\n1,2".
    rozklad.dokonci(sber);
    return sber.zaznamy;
}

// Records of a JSON array of arrays of strings (what the outside readers print).
Zaznamy zJson(const QByteArray& json)
{
    // A document that does not parse gives an empty array and so no records; a missing or failing
    // outside program then shows as a failed comparison, not a crash. Values that are not strings
    // become empty strings.
    Zaznamy z;
    for (const QJsonValue& r : QJsonDocument::fromJson(json).array()) {
        QStringList pole;
        for (const QJsonValue& p : r.toArray())
            pole.append(p.toString());
        z.append(pole);
    }
    return z;
}

// Waits at most 60000 ms; on a timeout, a failure to start or a nonzero exit it only warns with
// the program's error output and still returns whatever it printed, so the caller's comparison
// reports the mismatch.
QByteArray spust(const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

// One cell as "type:value": reals with 17 significant digits, so 1.5 prints as "real:1.5" and no
// digit of a double is lost; blobs as upper-case hex, so the bytes 00 and FF give "blob:00FF";
// anything other than the four SQLite types as "null".
QString popis(const Bunka& b)
{
    switch (b.typ) {
    case SQLITE_INTEGER: return QStringLiteral("int:%1").arg(b.cislo);
    case SQLITE_FLOAT: return QStringLiteral("real:%1").arg(b.realne, 0, 'g', 17);
    case SQLITE_TEXT: return QStringLiteral("text:") + QString::fromUtf8(b.bajty());
    case SQLITE_BLOB: return QStringLiteral("blob:") + QString::fromLatin1(b.bajty().toByteArray().toHex().toUpper());
    default: return QStringLiteral("null");
    }
}

} // namespace

// All tests share one database in a temporary folder that is removed with the object; its tables
// are created once in initTestCase.
class TestCteniCsv : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    // Opened in initTestCase and used by every test; tests that create tables of their own drop
    // them again so later tests see the same schema.
    Spojeni db;

    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }

    // The raw text of the first column of the first row, or "(none)" when the query returns no
    // rows.
    QString hodnota(const QString& sql)
    {
        SadaVysledku s;
        spustSQL(db, sql, s);
        return s.pocetZaznamu() > 0 ? s.surovyText(0, 0) : QStringLiteral("(none)");
    }

    // Each loaded record as one string of its cells described by popis and joined by '|', e.g.
    // "null|text:Praha|null|real:1.5", so expected data in the tables below can be written as
    // plain strings.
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

    // The file loaded into a table prepared with the columns of tabulka; the
    // error, if any, in chyba.
    QStringList nacti(const QString& tabulka, const QByteArray& csv, QString* chyba = nullptr,
                      const ParametryImportu& parametry = {}, RozborSouboru* pouzito = nullptr)
    {
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, tabulka));
        // QBuffer needs a modifiable byte array, hence the copy of the const argument.
        QByteArray bajty = csv;
        QBuffer vstup(&bajty);
        vstup.open(QIODevice::ReadOnly);
        // A Chyba from the reader goes into chyba when given, otherwise into a warning; either way
        // the table's contents after the call are returned, so chyby can check that a refused file
        // leaves no records.
        try {
            Nacist_CSV(vstup, parametry, t, MistniFormaty(), {}, pouzito);
        } catch (const Chyba& e) {
            if (chyba)
                *chyba = e.zprava();
            else
                qWarning("%s", qPrintable(e.zprava()));
        }
        return obsah(t);
    }

private slots:
    void initTestCase()
    {
        // The SQLite library is located next to the program before the database is opened.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        db.otevri(cesta(QStringLiteral("c.sqlite")));
        // Tables for the cases below: t has an INTEGER PRIMARY KEY, typy one column per kind of
        // conversion, nazvy names with a blank, a non-ASCII letter and a colon, prisna is STRICT
        // so that a text is refused when written, cisla holds the decimal-separator tests.
        db.proved(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER, cena REAL);"
            "CREATE TABLE dva (a TEXT, b TEXT);"
            "CREATE TABLE jeden (a TEXT);"
            "CREATE TABLE typy (i INTEGER, r REAL, d DATE, b BOOLEAN, bl BLOB, tx TEXT);"
            "CREATE TABLE nazvy (\"first name\" TEXT, \"Město\" TEXT, \"a:b\" TEXT);"
            "CREATE TABLE prisna (i INTEGER, r REAL) STRICT;"
            "CREATE TABLE cisla (c REAL, t TEXT);"));
    }

    void init() { QLocale::setDefault(cesky); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // ----------------------------------------------------------- the parser

    void rozklad_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<char>("oddelovac");
        QTest::addColumn<Zaznamy>("ocekavane");
        // The three line ends CR LF, LF and a lone CR all end a record; a file without a final
        // line end still ends its last record.
        QTest::newRow("CR LF") << QByteArray("a,b\r\n1,2\r\n") << ',' << Zaznamy{{"a", "b"}, {"1", "2"}};
        QTest::newRow("LF, no end") << QByteArray("a,b\n1,2") << ',' << Zaznamy{{"a", "b"}, {"1", "2"}};
        QTest::newRow("CR alone") << QByteArray("a,b\r1,2\r") << ',' << Zaznamy{{"a", "b"}, {"1", "2"}};
        // Inside quotes a doubled quote gives one quote, so four quotes in a row are a quoted
        // field holding one quote.
        QTest::newRow("doubled quotes") << QByteArray("\"a\"\"b\",\"\"\"\"\n") << ',' << Zaznamy{{"a\"b", "\""}};
        QTest::newRow("delimiter and line breaks in quotes")
            << QByteArray("\"x,y\",\"1\r\n2\",\"3\n4\",\"5\r6\"\r\n") << ','
            << Zaznamy{{"x,y", "1\r\n2", "3\n4", "5\r6"}};
        // Unquoted empty fields stay empty strings; the quoted empty field of the second line is
        // marked by Sber.
        QTest::newRow("empty fields") << QByteArray(",,\n\"\",x,\n") << ',' << Zaznamy{{"", "", ""}, {"\"\"", "x", ""}};
        // Blanks around values are kept, also after a closing quote.
        QTest::newRow("blanks kept") << QByteArray(" a , b \n\" c \", d\n") << ',' << Zaznamy{{" a ", " b "}, {" c ", " d"}};
        // A quote that does not open a field is an ordinary character.
        QTest::newRow("quote inside a field") << QByteArray("ab\"c,5\" pipe\n") << ',' << Zaznamy{{"ab\"c", "5\" pipe"}};
        // Text after a closing quote is appended to the field: "a"b gives ab, "x" followed by a
        // blank gives x and a blank, and an empty quoted part before c gives just c.
        QTest::newRow("text after the closing quote") << QByteArray("\"a\"b,\"x\" ,\"\"c\n") << ','
                                                      << Zaznamy{{"ab", "x ", "c"}};
        // Each empty line, CR LF counted once, is a record with no fields.
        QTest::newRow("empty lines") << QByteArray("a\n\r\n\nb\n") << ',' << Zaznamy{{"a"}, {}, {}, {"b"}};
        QTest::newRow("empty last line") << QByteArray("a;b\r\n1,5;2,5\r\n\r\n") << ';'
                                         << Zaznamy{{"a", "b"}, {"1,5", "2,5"}, {}};
        QTest::newRow("tab") << QByteArray("a\tb\n1\t\"2\t3\"\n") << '\t' << Zaznamy{{"a", "b"}, {"1", "2\t3"}};
        QTest::newRow("bar, as the export writes it")
            << QByteArray("id|name\r\n1|\"x|y\"\r\n2|\r\n") << '|' << Zaznamy{{"id", "name"}, {"1", "x|y"}, {"2", ""}};
        // A delimiter as the last byte of the file gives a trailing empty field.
        QTest::newRow("delimiter at the end of the file") << QByteArray("a,") << ',' << Zaznamy{{"a", ""}};
        QTest::newRow("non-ASCII") << QByteArray("jméno,😀\nŽofie,\"Č\"\"á\"\n") << ','
                                   << Zaznamy{{"jméno", "😀"}, {"Žofie", "Č\"á"}};
    }
    // Each row is parsed whole and in slices of one and three bytes; all three must give the same
    // records.
    void rozklad()
    {
        QFETCH(QByteArray, csv);
        QFETCH(char, oddelovac);
        QFETCH(Zaznamy, ocekavane);
        QCOMPARE(rozloz(csv, oddelovac), ocekavane);
        // The same in pieces of one and of three bytes.
        QCOMPARE(rozloz(csv, oddelovac, 1), ocekavane);
        QCOMPARE(rozloz(csv, oddelovac, 3), ocekavane);
    }

    // The line of a record and of an unterminated quote, counted over line
    // breaks inside fields (CR LF once).
    void radkyAChyby()
    {
        // The collector reads radekZaznamu inside konecZaznamu, i.e. the line on which the record
        // just ended began.
        RozkladCsv rozklad(',');
        struct Radky {
            RozkladCsv* r;
            QList<qint64> zacatky;
            bool pole(QByteArrayView, bool) { return true; }
            bool konecZaznamu(int)
            {
                zacatky.append(r->radekZaznamu());
                return true;
            }
        } radky{&rozklad, {}};
        rozklad.zpracuj("a,\"b\r\nc\"\r\nd,\"e\n\nf\"\n\ng\n", radky);
        rozklad.dokonci(radky);
        QCOMPARE(radky.zacatky, (QList<qint64>{1, 3, 6, 7}));

        RozkladCsv neukonceny(';');
        Sber sber;
        neukonceny.zpracuj("a;b\r\nc;\"d\r\ne\r\n", sber);
        try {
            neukonceny.dokonci(sber);
            QFAIL("an unterminated quote was taken");
        } catch (const ChybaRozkladu& e) {
            QCOMPARE(e.radek, qint64(2));
            QCOMPARE(e.pole, 2);
        }
    }

    // Python's csv module and the sqlite3 shell's .import read the same
    // fields from the same files as the program.
    void vnejsiCtenari_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<char>("oddelovac");
        QTest::newRow("simple, CR LF") << QByteArray("a,b,c\r\n1,2,3\r\n") << ',';
        QTest::newRow("quotes, LF") << QByteArray("\"a,b\",\"c\"\"d\",e\n\"x\ny\",\"\",z\n") << ',';
        QTest::newRow("CR LF inside quotes") << QByteArray("\"line1\r\nline2\",b\r\nc,d\r\n") << ',';
        QTest::newRow("no final line end") << QByteArray("a,b\n1,2") << ',';
        QTest::newRow("blanks") << QByteArray(" a , b \n\" c \", d\n") << ',';
        // A quote inside an unquoted field, in the header as in the data.
        QTest::newRow("quote inside a field") << QByteArray("ab\"c,d\n5\" pipe,x\n") << ',';
        QTest::newRow("semicolons, decimal commas") << QByteArray("a;b\r\n1,5;\"2;5\"\r\n") << ';';
        QTest::newRow("tabs") << QByteArray("a\tb\n1\t\"2\t3\"\n") << '\t';
        QTest::newRow("bars") << QByteArray("id|name\r\n1|\"x|y\"\r\n2|\r\n") << '|';
        QTest::newRow("non-ASCII") << QByteArray("jméno,město\nŽofie,\"Čáslav, \"\"nádraží\"\"\"\n") << ',';
        QTest::newRow("empty fields") << QByteArray(",,\na,,b\n") << ',';
        // Fields that end in an escaped quote, a field of one quote, and an empty quoted field.
        QTest::newRow("quote at the end") << QByteArray("\"a\"\"\",b\n\"\"\"\",\"\"\n") << ',';
    }
    void vnejsiCtenari()
    {
        QFETCH(QByteArray, csv);
        QFETCH(char, oddelovac);
        const QString soubor = cesta(QStringLiteral("vnejsi.csv"));
        QVERIFY(zapis(soubor, csv));
        // The program's parser marks empty quoted fields with two quotes; the outside readers do
        // not tell them apart, so the mark becomes an empty string before comparing.
        Zaznamy nase = rozloz(csv, oddelovac);
        for (QStringList& z : nase)
            z.replaceInStrings(QRegularExpression(QStringLiteral("^\"\"$")), QString());

        // The csv module's field limit is raised to 1 << 30 so long fields are not refused, and
        // the file is opened with newline='' so that CR LF inside quotes reaches the reader as
        // written; the delimiter comes as the second argument.
        const QByteArray python = spust(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, json, sys\n"
                            "csv.field_size_limit(1 << 30)\n"
                            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                            "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))"),
             soubor, QString(QLatin1Char(oddelovac))});
        QCOMPARE(nase, zJson(python));

        // The table gets one column c1, c2, ... per field of the first record, since nase includes
        // the first line as a record and the shell's output must include it too.
        const int poli = int(nase.front().size());
        QStringList sloupce, vyber;
        for (int i = 1; i <= poli; ++i) {
            sloupce.append(QStringLiteral("c%1").arg(i));
            vyber.append(QStringLiteral("c%1").arg(i));
        }
        // A tab is passed to the shell's separator command as the quoted escape "\t"; any other
        // delimiter as the character itself.
        const QString separator = oddelovac == '\t' ? QStringLiteral("\"\\t\"") : QString(QLatin1Char(oddelovac));
        // json_group_array over json_array of every column prints the whole table as one JSON
        // array of arrays, the form zJson reads; list mode keeps the shell from quoting that
        // output as CSV.
        const QByteArray shell = spust(
            QStringLiteral("sqlite3"),
            {QStringLiteral(":memory:"), QStringLiteral("CREATE TABLE t (%1)").arg(sloupce.join(QLatin1Char(','))),
             QStringLiteral(".mode csv"), QStringLiteral(".separator %1").arg(separator),
             QStringLiteral(".import '%1' t").arg(soubor), QStringLiteral(".mode list"),
             QStringLiteral("SELECT json_group_array(json_array(%1)) FROM t").arg(vyber.join(QLatin1Char(',')))});
        QCOMPARE(nase, zJson(shell));
    }

    // ----------------------------------------------------------- encodings

    void kodovani_data()
    {
        QTest::addColumn<QByteArray>("bajty");
        QTest::addColumn<QByteArray>("kodovani"); // chosen; empty: by the file
        QTest::addColumn<QByteArray>("pouzite");
        QTest::addColumn<bool>("bom");
        // Czech letters on both sides of the delimiter, so every encoding below must decode them
        // to compare equal in the end.
        const QString text = QStringLiteral("a;b\r\nŽluťoučký kůň;úpěl ďábelské ódy\r\n");
        const QByteArray utf8 = text.toUtf8();
        QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE), cp1250("windows-1250"),
            iso("ISO-8859-2");
        QTest::newRow("UTF-8") << utf8 << QByteArray() << QByteArray("UTF-8") << false;
        // A byte order mark is prefixed by hand; each row states the encoding the reader must
        // report and whether it must report a BOM.
        QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + utf8 << QByteArray() << QByteArray("UTF-8") << true;
        QTest::newRow("UTF-16LE with BOM") << "\xFF\xFE" + QByteArray(le.encode(text)) << QByteArray()
                                           << QByteArray("UTF-16LE") << true;
        QTest::newRow("UTF-16BE with BOM") << "\xFE\xFF" + QByteArray(be.encode(text)) << QByteArray()
                                           << QByteArray("UTF-16BE") << true;
        QTest::newRow("windows-1250, not UTF-8") << QByteArray(cp1250.encode(text)) << QByteArray()
                                                 << QByteArray("windows-1250") << false;
        QTest::newRow("ISO-8859-2 chosen") << QByteArray(iso.encode(text)) << QByteArray("ISO-8859-2")
                                           << QByteArray("ISO-8859-2") << false;
        // Not UTF-8 only far beyond the start that decides the delimiter.
        QTest::newRow("windows-1250 after 100 KB")
            << QByteArray("a;b\r\n") + QByteArray("x;y\r\n").repeated(20000) + QByteArray(cp1250.encode(text))
            << QByteArray() << QByteArray("windows-1250") << false;
    }
    void kodovani()
    {
        QFETCH(QByteArray, bajty);
        QFETCH(QByteArray, kodovani);
        QFETCH(QByteArray, pouzite);
        QFETCH(bool, bom);
        ParametryImportu p;
        p.kodovani = kodovani;
        RozborSouboru r;
        // The analysis the load used comes back through the last argument.
        const QStringList nactene = nacti(QStringLiteral("dva"), bajty, nullptr, p, &r);
        QCOMPARE(r.kodovani, pouzite);
        QCOMPARE(r.bom, bom);
        QCOMPARE(r.oddelovac, ';');
        QVERIFY(r.hlavicka);
        // The last record compared as decoded text proves the chosen encoding decoded the letters.
        QCOMPARE(nactene.last(), QStringLiteral("text:Žluťoučký kůň|text:úpěl ďábelské ódy"));
    }

    void seznamKodovani()
    {
        const QStringList vsechna = ::kodovaniTextu();
        // UTF-8 must come first in the list.
        QCOMPARE(vsechna.front(), QStringLiteral("UTF-8"));
        QVERIFY(vsechna.contains(QStringLiteral("windows-1250")));
        QVERIFY(vsechna.contains(QStringLiteral("UTF-16LE")));
        // Every listed encoding must also be accepted by znameKodovani.
        for (const QString& k : vsechna)
            QVERIFY2(znameKodovani(k.toLatin1()), qPrintable(k));
        QVERIFY(!znameKodovani("Shift_JIS")); // characters of two bytes
        QVERIFY(!znameKodovani("nic-takoveho"));
    }

    // ----------------------------------------------------------- delimiter and header

    void rozbor_data()
    {
        QTest::addColumn<QString>("tabulka"); // empty: a new table
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<char>("oddelovac");
        QTest::addColumn<bool>("hlavicka");
        QTest::newRow("semicolons, decimal commas, no header")
            << "dva" << QByteArray("1,5;2,5\r\n3,5;4,5\r\n") << ';' << false;
        // The comma splits every line into the same number of fields; the semicolon appears only
        // in some values.
        QTest::newRow("commas, a semicolon in a value") << "dva" << QByteArray("a,b\nx,y;z\nu,v;w\n") << ',' << true;
        QTest::newRow("the export's bars, commas in values")
            << "t" << QByteArray("id|jmeno|pocet|cena\r\n1|a, b|2|1,5\r\n2|c|3|2,5\r\n") << '|' << true;
        QTest::newRow("tabs") << "" << QByteArray("x\ty\n1\t2\n") << '\t' << true;
        // Names equal to the table's columns apart from letter case count as a header.
        QTest::newRow("header matching the table by letter case")
            << "dva" << QByteArray("A,B\nc,d\n") << ',' << true;
        // A line of names above lines of numbers is a header.
        QTest::newRow("names over numbers") << "dva" << QByteArray("x,y\n1,2\n3,4\n") << ',' << true;
        // Into an existing table, a first line of texts that are not its column names is data;
        // into a new table (next row) the same line is a header.
        QTest::newRow("texts only, table that exists") << "dva" << QByteArray("x,y\nu,v\n") << ',' << false;
        QTest::newRow("texts only, new table") << "" << QByteArray("x,y\nu,v\n") << ',' << true;
        // A number or an empty name in the first line rules out a header for a new table.
        QTest::newRow("a number in the first line") << "" << QByteArray("x,2\nu,v\n") << ',' << false;
        QTest::newRow("an empty name") << "" << QByteArray("x,,z\nu,v,w\n") << ',' << false;
        QTest::newRow("one column") << "jeden" << QByteArray("a\nx\n") << ',' << true;
    }
    void rozbor()
    {
        QFETCH(QString, tabulka);
        QFETCH(QByteArray, csv);
        QFETCH(char, oddelovac);
        QFETCH(bool, hlavicka);
        QByteArray bajty = csv;
        QBuffer vstup(&bajty);
        vstup.open(QIODevice::ReadOnly);
        const std::vector<Pole> sloupce =
            tabulka.isEmpty() ? std::vector<Pole>() : Struktura_Tabulky(db, tabulka);
        // sloupce is passed only for an existing table; null means a new one.
        const RozborSouboru r = Rozebrat_CSV(vstup, {}, tabulka.isEmpty() ? nullptr : &sloupce);
        QCOMPARE(r.oddelovac, oddelovac);
        QCOMPARE(r.hlavicka, hlavicka);
        QCOMPARE(r.kodovani, QByteArray("UTF-8"));
        // The analysis must leave the device at its start, since the same buffer is analysed again
        // below and a load reads it from the start.
        QCOMPARE(vstup.pos(), qint64(0));
        // The choices given are taken as they are.
        ParametryImportu p;
        p.oddelovac = '|';
        p.hlavicka = hlavicka ? Hlavicka::Ne : Hlavicka::Ano;
        const RozborSouboru dany = Rozebrat_CSV(vstup, p, tabulka.isEmpty() ? nullptr : &sloupce);
        QCOMPARE(dany.oddelovac, '|');
        QCOMPARE(dany.hlavicka, !hlavicka);
    }

    // ----------------------------------------------------------- loading

    void nacteni_data()
    {
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("ocekavane");
        // Columns are matched by header name in any order; pocet, absent from the file, stays
        // null, and id reads null.
        QTest::newRow("by name, in another order, the key left to SQLite")
            << "t" << QByteArray("cena;id;jmeno\r\n1,5;7;Praha\r\n") << QStringList{"null|text:Praha|null|real:1.5"};
        // Without a header, fields go by position; the first one lands under the INTEGER PRIMARY
        // KEY column, which still reads null, and a record of two fields leaves the last two
        // columns null.
        QTest::newRow("by position without a header")
            << "t" << QByteArray("7;Praha;3;2,5\n8;Brno\n") << QStringList{"null|text:Praha|int:3|real:2.5", "null|text:Brno|null|null"};
        // first_name matches "first name", město matches Město by letter case, a_b matches a:b.
        QTest::newRow("names by letter case and as XML names")
            << "nazvy" << QByteArray("first_name,město,a_b\nJan,Brno,x\n") << QStringList{"text:Jan|text:Brno|text:x"};
        QTest::newRow("an empty field is NULL, an empty quoted one an empty text")
            << "dva" << QByteArray("a,b\n,\"\"\n") << QStringList{"null|text:"};
        // Each column converts to its declared kind when it can: a date written day.month.year
        // becomes text in year-month-day form, True becomes 1, hex digits become a blob, and 007
        // stays text in a TEXT column. Values that do not convert are kept as text; the empty last
        // field is null.
        QTest::newRow("a text that does not convert is kept")
            << "typy" << QByteArray("i;r;d;b;bl;tx\r\n12;1,5;05.03.2024;True;00ff;007\r\nx;n/a;zítra;ano;xyz;\r\n")
            << QStringList{"int:12|real:1.5|text:2024-03-05|int:1|blob:00FF|text:007",
                           "text:x|text:n/a|text:zítra|text:ano|text:xyz|null"};
        // In column i a grouped number, plain or quoted, becomes an integer; in column r the value
        // 2,5 two records later shows the comma is decimal, so 1,234 reads as 1.234.
        QTest::newRow("numbers read by the file: grouped, and a decimal comma found later")
            << "typy" << QByteArray("i;r\n1 234;1,234\n\"1\xC2\xA0" "000\";2,5\n-7;1 000,25\n")
            << QStringList{"int:1234|real:1.234|null|null|null|null", "int:1000|real:2.5|null|null|null|null",
                           "int:-7|real:1000.25|null|null|null|null"};
        // 1,5 and 1.5 in one column disagree on the separator, so both stay text while 2 still
        // becomes an integer.
        QTest::newRow("a column whose separators disagree stays text")
            << "typy" << QByteArray("r;tx\n1,5;a\n1.5;b\n2;c\n")
            << QStringList{"null|text:1,5|null|null|null|text:a", "null|text:1.5|null|null|null|text:b",
                           "null|int:2|null|null|null|text:c"};
        // Blanks around a number are dropped; in a text column they are kept.
        QTest::newRow("blanks around numbers, kept in texts")
            << "typy" << QByteArray("i;tx\n  42 ; a \n") << QStringList{"int:42|null|null|null|null|text: a "};
        // With one column an empty line is a record of one null; with more columns (next row)
        // empty lines are skipped and surplus empty trailing fields are accepted.
        QTest::newRow("one column: an empty line is a record")
            << "jeden" << QByteArray("a\r\nx\r\n\r\ny\r\n") << QStringList{"text:x", "null", "text:y"};
        QTest::newRow("empty lines skipped, empty trailing fields taken")
            << "dva" << QByteArray("a;b\n\nx;y;;\n\n") << QStringList{"text:x|text:y"};
        // A file of only a header loads no records.
        QTest::newRow("only a header") << "dva" << QByteArray("a,b\r\n") << QStringList{};
    }
    void nacteni()
    {
        QFETCH(QString, tabulka);
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, ocekavane);
        QCOMPARE(nacti(tabulka, csv), ocekavane);
    }

    // Files refused with a Czech message that names the line and the field;
    // nothing is loaded.
    void chyby_data()
    {
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("chyba");
        // The line and field named are those where the quote opened.
        QTest::newRow("unterminated quote")
            << "dva" << QByteArray("a,b\r\nx,y\r\n\"z,w\r\nv\r\n")
            << "Soubor CSV nelze načíst: pole začíná uvozovkami, které se do konce souboru neuzavřou (řádek 3, pole 1).";
        // Header names the table lacks are all listed; the field named is the first of them.
        QTest::newRow("a column the table does not have")
            << "dva" << QByteArray("a,c,d\n1,2,3\n")
            << "Soubor CSV nelze načíst: sloupce souboru „c“, „d“ neodpovídají žádnému sloupci tabulky (řádek 1, pole 2).";
        // Without a header the second record's third field has no column.
        QTest::newRow("more fields than columns")
            << "dva" << QByteArray("1;2\n3;4;5\n")
            << "Soubor CSV nelze načíst: záznam 2 má víc polí, než má tabulka sloupců (2): pole „5“ (řádek 2, pole 3).";
        // The message names the first field beyond the two header names.
        QTest::newRow("a line of a million fields")
            << "dva" << QByteArray("a,b\n") + QByteArray("x,").repeated(1000000) + "\n"
            << "Soubor CSV nelze načíst: záznam 1 má víc polí, než hlavička jmen (2), a pole „x“ nemá v tabulce sloupec "
               "(řádek 2, pole 3).";
        // A header field with no name over a value is refused, naming that value's line and field.
        QTest::newRow("a value under an unnamed header field")
            << "dva" << QByteArray("a;;b\nx;y;z\n")
            << "Soubor CSV nelze načíst: záznam 1: pole „y“ nemá v hlavičce jméno a v tabulce sloupec (řádek 2, pole 2).";
        QTest::newRow("empty file") << "dva" << QByteArray() << "Soubor CSV nelze načíst: soubor je prázdný.";
        // A byte order mark followed by blank lines counts as empty.
        QTest::newRow("only a byte order mark and blank lines")
            << "dva" << QByteArray("\xEF\xBB\xBF\r\n\r\n") << "Soubor CSV nelze načíst: soubor je prázdný.";
        QTest::newRow("the byte 0")
            << "dva" << QByteArray("a,b\nx,y\nz,\0w\n", 13)
            << "Soubor CSV nelze načíst: bajt 0, který v textu nebývá (není to textový soubor?) (řádek 3, pole 2).";
        // Length 26 is the UTF-8 size of the text up to the final line end; the zero byte must be
        // reported as such and must not make the reader take the file for windows-1250.
        QTest::newRow("the byte 0 in UTF-8 text: not read as windows-1250")
            << "dva" << QByteArray("a,b\nžluťoučký,kůň\n\0\n", 26)
            << "Soubor CSV nelze načíst: bajt 0, který v textu nebývá (není to textový soubor?) (řádek 3, pole 1).";
        // Length 12 keeps the zero bytes the UTF-16LE text contains.
        QTest::newRow("not UTF-16")
            << "dva" << QByteArray("\xFF\xFE" "a\0,\0b\0\n\0\x00\xDC", 12)
            << "Soubor CSV nelze načíst: bajty, které nejsou znakem v kódování UTF-16LE (osamocená náhradní dvojice) "
               "(řádek 2, pole 1).";
        QTest::newRow("a byte windows-1250 leaves undefined")
            << "dva" << QByteArray("a,b\n\xE8\x98,x\n")
            << "Soubor CSV nelze načíst: bajt 0x98, který v kódování windows-1250 není znakem (řádek 2, pole 1).";
    }
    // The message must match exactly, and the table must end with no records.
    void chyby()
    {
        QFETCH(QString, tabulka);
        QFETCH(QByteArray, csv);
        QFETCH(QString, chyba);
        QString zprava;
        const QStringList nactene = nacti(tabulka, csv, &zprava);
        QCOMPARE(zprava, chyba);
        QVERIFY(nactene.isEmpty());
    }

    // A header line of thousands of names: refused at the 2001st.
    void dlouhaHlavicka()
    {
        QByteArray csv;
        for (int i = 0; i < 3000; ++i)
            csv += "s" + QByteArray::number(i) + ",";
        csv += "\nx,y\n";
        ParametryImportu p;
        p.hlavicka = Hlavicka::Ano;
        QString chyba;
        QVERIFY(nacti(QStringLiteral("dva"), csv, &chyba, p).isEmpty());
        QCOMPARE(chyba, QStringLiteral("Soubor CSV nelze načíst: hlavička má víc než 2000 polí, tolik sloupců tabulka "
                                       "mít nemůže (řádek 1, pole 2001)."));
    }

    // A text kept in a STRICT table's column is refused when written: the
    // message lists the record, nothing is written.
    void prisnaTabulka()
    {
        // Loading into memory keeps x and y as text even though the columns are INTEGER and REAL;
        // the STRICT table refuses them only when written.
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("prisna")));
        QByteArray csv("i;r\n1;2,5\nx;3\n4;y\n");
        QBuffer vstup(&csv);
        vstup.open(QIODevice::ReadOnly);
        QVERIFY(Nacist_CSV(vstup, {}, t, MistniFormaty()));
        QCOMPARE(obsah(t), (QStringList{"int:1|real:2.5", "text:x|int:3", "int:4|text:y"}));
        try {
            // The message counts two bad records and names records 2 and 3; the row count of 0
            // afterwards shows the good first record was not written either.
            importujZaznamy(db, QStringLiteral("prisna"), t);
            QFAIL("a STRICT table took a text");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().contains(QStringLiteral("Chybných záznamů: 2")), qPrintable(e.zprava()));
            QVERIFY2(e.zprava().contains(QStringLiteral("Záznam 2:")), qPrintable(e.zprava()));
            QVERIFY2(e.zprava().contains(QStringLiteral("Záznam 3:")), qPrintable(e.zprava()));
        }
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM prisna")), QStringLiteral("0"));
    }

    // A value of 3 MB in quotes with line breaks comes whole.
    void dlouhePole()
    {
        // 9 bytes repeated 300000 times, about 2.7 MB, with quotes doubled to fit inside one
        // quoted field.
        const QByteArray dlouhe = QByteArray("č😀\"\r\n").repeated(300000);
        QByteArray uvozene = dlouhe;
        uvozene.replace("\"", "\"\"");
        const QStringList nactene = nacti(QStringLiteral("dva"), "a,b\n\"" + uvozene + "\",x\n");
        QCOMPARE(nactene.size(), 1);
        QCOMPARE(nactene.front(), QStringLiteral("text:") + QString::fromUtf8(dlouhe) + QStringLiteral("|text:x"));
    }

    // A large file is read by two threads, the second from a line start
    // after the middle, which the first confirms as a record start when it
    // gets there. Whether or not the guess holds, the records and the first
    // error (with its line and record) are those of one reading.
    void dvaCtenari_data()
    {
        // A header and 25000 records of roughly 110 bytes each, large enough for the file reader
        // to use two threads.
        QTest::addColumn<QByteArray>("csv");
        QByteArray zaklad("a;b\r\n");
        const QByteArray dlouhy = QByteArray("text ").repeated(20);
        for (int i = 0; i < 25000; ++i)
            zaklad += QByteArray::number(i) + ";" + dlouhy + QByteArray::number(i) + "\r\n";
        // Start of the first line beginning after a point 40 bytes before the middle, i.e. a line
        // start just past the middle.
        const qsizetype stred = zaklad.indexOf("\r\n", zaklad.size() / 2 - 40) + 2;
        QTest::newRow("a record start after the middle") << zaklad;
        QByteArray vUvozovkach = zaklad;
        // A quoted field of 100 lines inserted before that line start makes the middle of the
        // longer file fall inside quotes.
        vUvozovkach.insert(stred - 200, "x;\"" + QByteArray("radek\r\n").repeated(100) + "\"\r\n");
        QTest::newRow("the middle inside a quoted field") << vUvozovkach;
        QByteArray chyba = zaklad;
        // A record of three fields for a two-column table, near the end of the file.
        chyba.insert(zaklad.size() - 100, "1;2;3\r\n");
        QTest::newRow("an error in the second half") << chyba;
        QByteArray neukoncene = zaklad;
        // A lone quote 50000 bytes beyond the line start after the middle.
        neukoncene.insert(stred + 50000, "\"");
        QTest::newRow("an unterminated quote in the second half") << neukoncene;
        QByteArray cp1250 = zaklad;
        cp1250.insert(zaklad.size() - 100, "\x8a\xe8;\xed\r\n");
        QTest::newRow("windows-1250 in the second half") << cp1250;
        // One column, every third line empty; for one column those are records of one null.
        QByteArray jedenSloupec("a\n");
        for (int i = 0; i < 60000; ++i)
            jedenSloupec += i % 3 ? dlouhy + QByteArray::number(i) + "\n" : QByteArray("\n");
        QTest::newRow("one column with empty lines") << jedenSloupec;
    }
    void dvaCtenari()
    {
        QFETCH(QByteArray, csv);
        const QString soubor = cesta(QStringLiteral("velky.csv"));
        QVERIFY(zapis(soubor, csv));
        // Files beginning with a one-name header go into jeden, the rest into dva.
        const QString tabulka = csv.startsWith("a\n") ? QStringLiteral("jeden") : QStringLiteral("dva");
        // One reader: from a buffer.
        QString chybaJednoho;
        // Read from a buffer by one reader, this gives the expected records and error; the file
        // read through Nacist_Soubor must give the same error text and the same records in the
        // same order.
        const QStringList jeden = nacti(tabulka, csv, &chybaJednoho);
        // Two readers: from the file.
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, tabulka));
        QString chybaDvou;
        try {
            Nacist_Soubor(soubor, FormatImportu::Csv, {}, t, MistniFormaty());
        } catch (const Chyba& e) {
            chybaDvou = e.zprava();
        }
        QCOMPARE(chybaDvou, chybaJednoho);
        QCOMPARE(t.pocetZaznamu(), qint64(jeden.size()));
        QVERIFY(obsah(t) == jeden);
    }

    // A column whose values could be read two ways ("1,234") until a value
    // beyond the first records tells the decimal separator: the file is read
    // again, every value by that separator, whether one reader reads it or
    // two (the second half telling it).
    void oddelovacRozhodnutyPozde_data()
    {
        QTest::addColumn<int>("zaznamu");
        QTest::addColumn<QByteArray>("rozhodujici");
        QTest::addColumn<QString>("prvni"); // the first value as read in the end
        QTest::newRow("a decimal comma, one reader") << 300 << QByteArray("2,5") << "real:1.234";
        QTest::newRow("a decimal point, one reader") << 300 << QByteArray("2.5") << "int:1234";
        QTest::newRow("a decimal comma in the second half, two readers") << 40000 << QByteArray("2,5") << "real:1.234";
    }
    void oddelovacRozhodnutyPozde()
    {
        QFETCH(int, zaznamu);
        QFETCH(QByteArray, rozhodujici);
        QFETCH(QString, prvni);
        // Each record holds about 100 bytes of filler so 40000 records make a file large enough
        // for two readers.
        const QByteArray vypln = QByteArray("text ").repeated(20);
        QByteArray csv("c;t\n");
        for (int i = 0; i < zaznamu; ++i)
            csv += (i == zaznamu - 10 ? rozhodujici : QByteArray("1,234")) + ";" + vypln + "\n";
        const QString soubor = cesta(QStringLiteral("pozde.csv"));
        QVERIFY(zapis(soubor, csv));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("cisla")));
        QVERIFY(Nacist_Soubor(soubor, FormatImportu::Csv, {}, t, MistniFormaty()));
        QCOMPARE(t.pocetZaznamu(), qint64(zaznamu));
        // The first and the last value must both be read by the separator decided late, and the
        // deciding value is 2.5 either way.
        QCOMPARE(popis(t.bunka(0, 0)), prvni);
        QCOMPARE(popis(t.bunka(zaznamu - 1, 0)), prvni);
        QCOMPARE(popis(t.bunka(zaznamu - 10, 0)), QStringLiteral("real:2.5"));
        // The file read by one reader from a buffer must give the same cells.
        QVERIFY(nacti(QStringLiteral("cisla"), csv) == obsah(t));
    }

    // ----------------------------------------------------------- a new table

    // The types are read by the file: every row gives the same under Czech
    // and C settings.
    void typyNoveTabulky_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QStringList>("hodnoty");
        QTest::addColumn<int>("oddelovac");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("nejasna");
        const QString nbsp = QString(QChar(0x00A0));
        // Each row gives the values of one column, the file's delimiter, the type expected, and
        // the value reported as unclear (empty when none). The largest 64-bit integer still fits
        // INTEGER while one more does not; leading zeros, irregular grouping and postal codes keep
        // TEXT; in a comma-delimited file 1,234 can only be grouped, so the column is INTEGER.
        const QList<std::tuple<const char*, QStringList, char, const char*, const char*>> radky = {
            {"whole numbers", {"1", "-20", "", "9223372036854775807"}, ';', "INTEGER", ""},
            {"leading zeros", {"1", "007"}, ';', "TEXT", ""},
            {"beyond 64 bits", {"1", "9223372036854775808"}, ';', "TEXT", ""},
            {"decimal commas", {"1", "2,5", "-0,25", "1,5E-7"}, ';', "REAL", ""},
            {"C form", {"1.5", "2", "1e20", "Inf"}, ';', "REAL", ""},
            {"a lone decimal comma", {"1,5"}, ';', "REAL", ""},
            {"phone numbers", {"+420 123 456 789", "123 456 789"}, ';', "TEXT", ""},
            {"Czech spreadsheet prices", {"1 234,50", "224", "0,80", "1" + nbsp + "000,00"}, ';', "REAL", ""},
            {"thousands in a comma-delimited file", {"1,234", "2,500", "12,000"}, ',', "INTEGER", ""},
            {"thousands or decimals", {"1,234", "2,500", "12,000"}, ';', "TEXT", "1,234"},
            {"a decimal comma reads the rest", {"1,234", "1,5"}, ';', "REAL", ""},
            {"a decimal point reads the rest", {"1.234", "0.5"}, '\t', "REAL", ""},
            {"English grouping", {"1,234.5", "2"}, ';', "REAL", ""},
            {"German grouping", {"1.234,5", "7"}, ';', "REAL", ""},
            {"grouped whole numbers", {"1 234", "12 345 678"}, ';', "INTEGER", ""},
            {"postal codes", {"110 00", "602 00"}, ';', "TEXT", ""},
            {"separators that disagree", {"1.5", "2,5"}, ';', "TEXT", ""},
            {"more digits than a double keeps", {"0.123456789012345678"}, ';', "TEXT", ""},
            {"nothing", {"", " "}, ';', "TEXT", ""},
            {"a word", {"1", "x"}, ';', "TEXT", ""},
            {"zero and a decimal zero", {"0", "0,5", "-0"}, ';', "REAL", ""},
        };
        // Every row is added once under the Czech locale and once under C with the same
        // expectation, so the type depends on the file alone.
        for (const auto& [nazev, mistni] : {std::pair{"Czech", cesky}, std::pair{"C", QLocale::c()}})
            for (const auto& [radek, hodnoty, oddelovac, typ, nejasna] : radky)
                QTest::addRow("%s, %s", radek, nazev) << mistni << hodnoty << int(oddelovac) << QString::fromLatin1(typ)
                                                     << QString::fromLatin1(nejasna);
    }
    void typyNoveTabulky()
    {
        QFETCH(QLocale, mistni);
        QFETCH(QStringList, hodnoty);
        QFETCH(int, oddelovac);
        QFETCH(QString, typ);
        QFETCH(QString, nejasna);
        QLocale::setDefault(mistni);
        // Values go to column 0; an empty string is passed as a null, anything else as text in
        // UTF-8.
        OdhadTypu odhad{char(oddelovac)};
        for (const QString& h : hodnoty)
            odhad.hodnota(0, h.isEmpty() ? DruhHodnoty::Null : DruhHodnoty::Text, h.toUtf8());
        QCOMPARE(odhad.typ(0), typ);
        // With a semicolon, 1,234 could be 1.234 or 1234 and nothing decides, so the column stays
        // TEXT and that value is named as the unclear one.
        QCOMPARE(odhad.nejasnaHodnota(0), nejasna);
    }

    // The decimal separator of a column while a file is read into a table
    // that exists: the first number that tells it decides; a value read two
    // ways waits as text until then, and a separator decided after values
    // were read otherwise asks for a second reading.
    void cislaPriCteni_data()
    {
        QTest::addColumn<QStringList>("hodnoty");
        QTest::addColumn<int>("oddelovac");
        QTest::addColumn<QStringList>("prevedene"); // "-" for a text
        QTest::addColumn<bool>("znovu");
        QTest::addColumn<QStringList>("poZafixovani");
        // 1,5 decides a decimal comma at once, so the later 1,234 reads as 1.234 and nothing needs
        // reading again.
        QTest::newRow("decided first") << QStringList{"1,5", "1,234", "2"} << int(';')
                                       << QStringList{"1.5", "1.234", "2"} << false << QStringList{"1.5", "1.234", "2"};
        // 1,234 waits as text until 1,5 decides the comma; since a value was already read
        // otherwise, znovu asks for a second reading, which after zafixuj gives 1.234.
        QTest::newRow("decided later") << QStringList{"1,234", "1,5"} << int(';') << QStringList{"-", "1.5"} << true
                                       << QStringList{"1.234", "1.5"};
        QTest::newRow("never decided") << QStringList{"1,234", "7"} << int(';') << QStringList{"-", "7"} << false
                                       << QStringList{"-", "7"};
        // With a comma delimiter the comma is not a decimal separator, so 1,234 is grouped and
        // reads 1234.
        QTest::newRow("the delimiter is no decimal separator")
            << QStringList{"1,234", "1 000"} << int(',') << QStringList{"1234", "1000"} << false
            << QStringList{"1234", "1000"};
        // 1.5 decides the decimal point, so 1,234 is grouped; 2,5 then disagrees and stays text,
        // and a second reading is asked for, after which every value with a separator stays text
        // while 3 stays a number.
        QTest::newRow("separators that disagree")
            << QStringList{"1.5", "1,234", "2,5", "3"} << int(';') << QStringList{"1.5", "1234", "-", "3"} << true
            << QStringList{"-", "-", "-", "3"};
        // The 15-digit text of the largest double (as exports write it) is
        // that double, not infinity, as in the regional reading.
        QTest::newRow("the largest double's text")
            << QStringList{"1.79769313486232e308", "-1.79769313486232e308"} << int(';')
            << QStringList{"1.7976931348623157e+308", "-1.7976931348623157e+308"} << false
            << QStringList{"1.7976931348623157e+308", "-1.7976931348623157e+308"};
        QTest::newRow("no number") << QStringList{"abc", "1e5x"} << int(';') << QStringList{"-", "-"} << false
                                   << QStringList{"-", "-"};
    }
    void cislaPriCteni()
    {
        QFETCH(QStringList, hodnoty);
        QFETCH(int, oddelovac);
        QFETCH(QStringList, prevedene);
        QFETCH(bool, znovu);
        QFETCH(QStringList, poZafixovani);
        // A value preved refuses is written "-"; an integer as it is; a real with 17 significant
        // digits, so 1.234 prints "1.234".
        const auto precti = [&](CislaSloupcu& cisla) {
            QStringList vysledek;
            for (const QString& h : hodnoty) {
                bool jeCele = false;
                qint64 cele = 0;
                double realne = 0;
                if (!cisla.preved(0, h.toUtf8(), jeCele, cele, realne))
                    vysledek << QStringLiteral("-");
                else
                    vysledek << (jeCele ? QString::number(cele) : QString::number(realne, 'g', 17));
            }
            return vysledek;
        };
        CislaSloupcu cisla{char(oddelovac)};
        QCOMPARE(precti(cisla), prevedene);
        QCOMPARE(cisla.znovu(), znovu);
        // After zafixuj no second reading is asked for, neither at once nor after reading the
        // values again.
        cisla.zafixuj();
        QVERIFY(!cisla.znovu());
        QCOMPARE(precti(cisla), poZafixovani);
        QVERIFY(!cisla.znovu());
    }

    void jmenoNoveTabulky_data()
    {
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<QString>("jmeno");
        QTest::newRow("plain") << "/x/prodej.csv" << "prodej";
        QTest::newRow("blanks and brackets") << "/x/Prodej 2024 (kopie).csv" << "Prodej_2024_kopie";
        QTest::newRow("Czech letters") << "/x/Žluťoučký kůň.json" << "Žluťoučký_kůň";
        QTest::newRow("a digit first") << "/x/2024.csv" << "t_2024";
        QTest::newRow("a keyword") << "/x/select.csv" << "select_";
        QTest::newRow("nothing usable") << "/x/+++.csv" << "tabulka";
        // Names taken are t and t_2 and are compared without letter case, so for T.csv both T and
        // T_2 are taken and the name becomes T_3.
        QTest::newRow("taken") << "/x/T.csv" << "T_3";
    }
    void jmenoNoveTabulky()
    {
        QFETCH(QString, soubor);
        QFETCH(QString, jmeno);
        QCOMPARE(::jmenoNoveTabulky(soubor, {QStringLiteral("t"), QStringLiteral("t_2")}), jmeno);
    }

    // A spreadsheet's CSV into a new table: windows-1250, semicolons, decimal
    // commas, CR LF, a header, leading zeros kept, an empty last line.
    void tabulkaZTabulkovehoProcesoru()
    {
        QStringEncoder cp1250("windows-1250");
        const QByteArray csv = cp1250.encode(QStringLiteral(
            "Jméno;PSČ;Počet;Cena;Poznámka\r\n"
            "Žofie Čápová;01001;3;1,5;\"řádek\r\ndruhý\"\r\n"
            "Jan;60200;-12;2;\r\n"
            "Ondřej;11000;7;1 000,25;\"uvozovky \"\"ano\"\"\"\r\n"
            "\r\n"));
        const QString soubor = cesta(QStringLiteral("Prodej 2024.csv"));
        QVERIFY(zapis(soubor, csv));
        // A file named .csv is recognised as CSV.
        QCOMPARE(formatImportu(soubor), FormatImportu::Csv);
        const RozborSouboru r = Rozebrat_Soubor(soubor, FormatImportu::Csv, {});
        QCOMPARE(r.kodovani, QByteArray("windows-1250"));
        QCOMPARE(r.oddelovac, ';');
        QVERIFY(r.hlavicka);
        QCOMPARE(r.jmena, (QStringList{"Jméno", "PSČ", "Počet", "Cena", "Poznámka"}));

        NavrhTabulky navrh;
        // Names taken: t only, so the file's name gives Prodej_2024.
        QVERIFY(Navrhnout_Tabulku(soubor, FormatImportu::Csv, {}, {QStringLiteral("t")}, navrh));
        QCOMPARE(navrh.jmeno, QStringLiteral("Prodej_2024"));
        QStringList typy;
        for (const Pole& p : navrh.sloupce)
            typy.append(p.jmeno + QLatin1Char(' ') + p.deklarovanyTyp);
        // "1 000,25" has a group separator, "1,5" a decimal comma: REAL.
        QCOMPARE(typy, (QStringList{"Jméno TEXT", "PSČ TEXT", "Počet INTEGER", "Cena REAL", "Poznámka TEXT"}));

        TabulkaImportu t;
        t.priprav(navrh.sloupce);
        QVERIFY(Nacist_Soubor(soubor, FormatImportu::Csv, {}, t, MistniFormaty()));
        QCOMPARE(t.pocetZaznamu(), qint64(3));
        // With the SQL of the new table passed, importujZaznamy creates the table and writes the
        // records.
        QVERIFY(importujZaznamy(db, navrh.jmeno, t, {}, sqlNoveTabulky(navrh.jmeno, navrh.sloupce)));
        QCOMPARE(hodnota(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'Prodej_2024'")),
                 QStringLiteral("CREATE TABLE Prodej_2024 (Jméno TEXT, PSČ TEXT, Počet INTEGER, Cena REAL, Poznámka TEXT)"));
        // PSČ keeps its leading zero as text, the whole 2 is stored as real and shows as 2.0, the
        // quoted line break and doubled quotes survive, and Jan's empty last field is null.
        QCOMPARE(hodnota(QStringLiteral(
                     "SELECT group_concat(Jméno || '/' || PSČ || '/' || typeof(PSČ) || '/' || Počet || '/' || typeof(Počet) "
                     "|| '/' || Cena || '/' || typeof(Cena) || '/' || coalesce(Poznámka, 'NULL'), ' # ') FROM Prodej_2024")),
                 QStringLiteral("Žofie Čápová/01001/text/3/integer/1.5/real/řádek\r\ndruhý # "
                                "Jan/60200/text/-12/integer/2.0/real/NULL # "
                                "Ondřej/11000/text/7/integer/1000.25/real/uvozovky \"ano\""));
        // 1.5 + 2 + 1000.25 = 1003.75.
        QCOMPARE(hodnota(QStringLiteral("SELECT sum(Cena) FROM Prodej_2024")), QStringLiteral("1003.75"));
        // The table is dropped so the second file can take the same name.
        db.proved(QStringLiteral("DROP TABLE Prodej_2024"));

        // Without the grouped number the price is REAL, read as a decimal comma.
        QVERIFY(zapis(soubor, cp1250.encode(QStringLiteral("Cena;Kód\r\n1,5;007\r\n2;010\r\n\r\n"))));
        // No names taken and the first table gone, so the proposed name is Prodej_2024 again.
        QVERIFY(Navrhnout_Tabulku(soubor, FormatImportu::Csv, {}, {}, navrh));
        QCOMPARE(navrh.sloupce[0].deklarovanyTyp, QStringLiteral("REAL"));
        QCOMPARE(navrh.sloupce[1].deklarovanyTyp, QStringLiteral("TEXT"));
        // The same TabulkaImportu is prepared again for the new columns before the second load.
        t.priprav(navrh.sloupce);
        QVERIFY(Nacist_Soubor(soubor, FormatImportu::Csv, {}, t, MistniFormaty()));
        QVERIFY(importujZaznamy(db, navrh.jmeno, t, {}, sqlNoveTabulky(navrh.jmeno, navrh.sloupce)));
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(Cena || ':' || typeof(Cena) || ':' || Kód, ' ') "
                                        "FROM Prodej_2024")),
                 QStringLiteral("1.5:real:007 2.0:real:010"));
        db.proved(QStringLiteral("DROP TABLE Prodej_2024"));
    }

    // A refused or cancelled import into a new table leaves no table behind.
    void novaTabulkaVseNeboNic()
    {
        const std::vector<Pole> sloupce = [] {
            Pole p;
            p.jmeno = QStringLiteral("x");
            p.deklarovanyTyp = QStringLiteral("INTEGER");
            p.typ = TypPole::ftInteger;
            return std::vector<Pole>{p};
        }();
        TabulkaImportu t;
        t.priprav(sloupce);
        // 1000 integer records built directly, without a file.
        for (int i = 0; i < 1000; ++i) {
            t.zacniZaznam();
            HodnotaImportu h;
            h.typ = SQLITE_INTEGER;
            h.cislo = i;
            t.nastav(0, h);
            t.dokonciZaznam();
        }
        // With intervalMs 0 reports are not held back by time; the callback returns false once 100
        // rows are reported, which cancels the import.
        Prubeh storno;
        storno.intervalMs = 0;
        storno.hlaseni = [](const StavPrubehu& s) { return s.radku < 100; };
        // A cancelled import into a new table returns false and leaves no table of that name.
        QVERIFY(!importujZaznamy(db, QStringLiteral("nova"), t, storno, sqlNoveTabulky(QStringLiteral("nova"), sloupce)));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'nova'")), QStringLiteral("0"));
        // A table of that name exists: nothing is written into it.
        db.proved(QStringLiteral("CREATE TABLE nova (y TEXT)"));
        try {
            importujZaznamy(db, QStringLiteral("nova"), t, {}, sqlNoveTabulky(QStringLiteral("nova"), sloupce));
            QFAIL("a table was made twice");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().startsWith(QStringLiteral("Tabulku „nova“ nelze vytvořit: ")), qPrintable(e.zprava()));
        }
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM nova")), QStringLiteral("0"));
        QVERIFY(!db.transakceAktivni());
        db.proved(QStringLiteral("DROP TABLE nova"));
    }

    void prilisMnohoSloupcu()
    {
        const QString soubor = cesta(QStringLiteral("siroky.csv"));
        QVERIFY(zapis(soubor, "a\n" + QByteArray("x,").repeated(3000) + "\n"));
        NavrhTabulky navrh;
        try {
            Navrhnout_Tabulku(soubor, FormatImportu::Csv, {}, {}, navrh);
            QFAIL("2001 columns were taken");
        } catch (const Chyba& e) {
            QCOMPARE(e.zprava(), QStringLiteral("Soubor CSV nelze načíst: záznam má víc než 2000 polí, tolik sloupců "
                                                "tabulka mít nemůže (řádek 2, pole 2001)."));
        }
    }

    // ----------------------------------------------------------- progress

    void prubehAStorno()
    {
        QByteArray csv("a;b\n");
        for (int i = 0; i < 5000; ++i)
            csv += QByteArray::number(i) + ";x\n";
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("dva")));
        QBuffer vstup(&csv);
        vstup.open(QIODevice::ReadOnly);
        QList<qint64> hlaseno;
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        // Each report's row count is kept; the callback returns true only while the total is -1,
        // so the first load succeeds only if every report from this buffer gives -1 as the total.
        prubeh.hlaseni = [&](const StavPrubehu& s) {
            const qint64 hotovo = s.radku;
            const qint64 celkem = s.celkem;
            hlaseno.append(hotovo);
            return celkem == -1;
        };
        QVERIFY(Nacist_CSV(vstup, {}, t, MistniFormaty(), prubeh));
        QCOMPARE(t.pocetZaznamu(), qint64(5000));
        // The first report is made at 0 rows, more than ten follow, and counts never decrease.
        QCOMPARE(hlaseno.front(), qint64(0));
        QVERIFY(hlaseno.size() > 10);
        QVERIFY(std::is_sorted(hlaseno.begin(), hlaseno.end()));

        // Cancelling after 1000 rows makes the load return false and leaves no records, although
        // the table held 5000 from the first load.
        prubeh.hlaseni = [](const StavPrubehu& s) { return s.radku < 1000; };
        QVERIFY(!Nacist_CSV(vstup, {}, t, MistniFormaty(), prubeh));
        QCOMPARE(t.pocetZaznamu(), qint64(0));
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestCteniCsv)
#include "test_cteni_csv.moc"
