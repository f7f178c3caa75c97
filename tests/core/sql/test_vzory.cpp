/*
 * Tests the numbered SQL template table and the program's text and address helpers. The template
 * tests check each template's title and text by index, and check that indices outside the table
 * give empty results. They also check how a table name is put in place of `tabulka1` and that a
 * filled template still prepares as exactly one SQLite statement against an in-memory database.
 * Each `_data` slot builds rows that QTest feeds one by one to the slot of the same name through
 * QFETCH. `initTestCase` runs first and sets the SQLite library path, which the statement checks
 * need before they open a connection.
 */
#include "app/program.h"
#include "app/udaje_programu.h"
#include "sql/vzory.h"
#include "sqlite/spojeni.h"
#include "text/textove_funkce.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// The text is one statement that SQLite prepares, with nothing behind it.
// Gives the table of the first result column when there is one.
bool jedenPrikaz(sqlite3* db, const QString& text, QString& tabulka, QString& chyba)
{
    const SqliteApi& api = sqlite::api();
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* zbytek = nullptr;
    // The byte length is passed, so the text is read up to that length. `zbytek` receives a
    // pointer to the first byte after the first statement.
    const int rc = api.sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &s, &zbytek);
    // `vlastnik` is built before the result is checked, so it exists on the failure path too.
    Prikaz vlastnik(db, s);
    if (rc != SQLITE_OK || !s) {
        chyba = QString::fromUtf8(api.sqlite3_errmsg(db));
        return false;
    }
    // The rest of the text runs from `zbytek` to the end of the buffer, so its length is end minus
    // `zbytek`. For example, "SELECT 1; SELECT 2" leaves " SELECT 2", which is not blank and fails
    // the check below.
    const QString zbytekTextu = QString::fromUtf8(zbytek, utf8.constData() + utf8.size() - zbytek);
    if (!orizni(zbytekTextu).isEmpty()) {
        chyba = QStringLiteral("more behind the statement: ") + zbytekTextu;
        return false;
    }
    // Statements without result columns, such as DELETE or DROP, skip the lookup. An expression
    // column such as COUNT(*) has no table name either, so `tabulka` stays empty and the caller
    // skips its table comparison.
    const char* t = api.sqlite3_column_count(s) > 0 ? api.sqlite3_column_table_name(s, 0) : nullptr;
    tabulka = t ? QString::fromUtf8(t) : QString();
    return true;
}

} // namespace

class TestVzory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs before every test slot, so the library path is set before any connection is opened.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    void vzory_data()
    {
        QTest::addColumn<int>("znacka");
        QTest::addColumn<QString>("titulek");
        QTest::addColumn<QString>("text");
        // Row i holds the title and text expected for template index i, so the order here must
        // match the template numbering.
        const QString vzory[][2] = {
            {"SELECT", "SELECT * FROM tabulka1"},
            {"SELECT WHERE", "SELECT * FROM tabulka1 WHERE (pole LIKE '%abc%') ORDER BY id"},
            {"SELECT ORDER BY", "SELECT * FROM tabulka1 ORDER BY column1 --ASC nebo DESC;"},
            {"SELECT TYPE", "SELECT id, value, typeof(value) FROM tabulka1;"},
            {"SELECT LIMIT", "SELECT * FROM tabulka1 LIMIT 10;"},
            {"SELECT DISTINCT", "SELECT DISTINCT column1 FROM tabulka1;"},
            {"SELECT BETWEEN", "SELECT * FROM tabulka1 \r\nWHERE Datum BETWEEN '2010-01-01' AND '2010-01-31';"},
            {"SELECT COUNT", "SELECT COUNT(*) AS celkem FROM tabulka1;"},
            {"SELECT IN", "SELECT * FROM tabulka1 WHERE column1 IN (1, 2, 8 .. x);"},
            {"Test null", "SELECT * FROM tabulka1 WHERE column1 IS NULL"},
            {"LEFT JOIN", "SELECT \r\n    tl.*,\r\n    t2.* \r\nFROM \r\n    album AS tl \r\n"
                          "LEFT JOIN umelec AS t2 ON \r\n    t2.Id = t1.Id;"},
            {"INSERT INTO", "INSERT INTO tabulka1 (column1, column2, ...) VALUES (value1, value2, ...);"},
            {"INSERT NULL", "INSERT INTO t1 (column1) VALUES (null);"},
            {"UPDATE", "UPDATE tabulka1\r\nSET  \r\n    column1 = 'xyz',\r\n    column2 = 'abc'\r\n"
                       "WHERE  \r\n    id = 1;"},
            {"DELETE", "DELETE FROM tabulka1 WHERE id = 1;"},
            {"CREATE TABLE", "CREATE TABLE konfig \r\n(\r\nid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,\r\n"
                             "klic VARCHAR(20) NOT NULL,\r\nhodnota VARCHAR(50) NULL\r\n);"},
            {"ALTER COLUMN", "ALTER TABLE tabulka1 \r\nRENAME COLUMN column1 TO column1_new;"},
            {"ALTER TABLE", "ALTER TABLE tabulka1 \r\nRENAME TO new_tabulka1;"},
            {"DROP TABLE", "DROP TABLE tabulka1;"},
            {"VACUUM", "PRAGMA auto_vacuum = FULL;"},
        };
        // A length mismatch fails here and returns from the slot, so the loop below never reads
        // past the end of the array.
        QCOMPARE(int(std::size(vzory)), kPocetVzoru);
        for (int i = 0; i < kPocetVzoru; ++i)
            QTest::addRow("MI%d %s", i + 1, qPrintable(vzory[i][0])) << i << vzory[i][0] << vzory[i][1];
    }
    void vzory()
    {
        QFETCH(int, znacka);
        QFETCH(QString, titulek);
        QFETCH(QString, text);
        QCOMPARE(Titulek_Vzoru(znacka), titulek);
        QCOMPARE(Text_Vzoru(znacka), text);
    }

    void mimoRozsah_data()
    {
        QTest::addColumn<int>("znacka");
        QTest::newRow("-1") << -1;
        // The table above has 20 entries at indices 0 to 19, so 20 is the first index past the
        // end.
        QTest::newRow("20") << 20;
        QTest::newRow("large") << 1000000;
    }
    void mimoRozsah()
    {
        QFETCH(int, znacka);
        QVERIFY(Titulek_Vzoru(znacka).isEmpty());
        QVERIFY(Text_Vzoru(znacka).isEmpty());
        QVERIFY(Vyplneny_Vzor(znacka, QStringLiteral("zakaznici")).isEmpty());
    }

    // Replacement rules shown by these rows: every `tabulka1` is replaced, including the one
    // inside `new_tabulka1`. A name that is empty, or holds only blanks and control characters,
    // leaves the template unchanged. Blanks at the ends are kept and force quoting. Inner double
    // quotes are doubled. A keyword or leading digit is quoted when it stands alone but not when
    // it is part of `new_...`.
    void vyplneni_data()
    {
        QTest::addColumn<int>("znacka");
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside a longer word") << 17 << "zakaznici"
                                              << "ALTER TABLE zakaznici \r\nRENAME TO new_zakaznici;";
        QTest::newRow("no table chosen") << 0 << "" << "SELECT * FROM tabulka1";
        // The `\x01` is trimmed together with the blanks, so the name counts as empty and the
        // template is returned unchanged.
        QTest::newRow("only blanks and control characters") << 18 << " \t\r\n\x01 " << "DROP TABLE tabulka1;";
        QTest::newRow("blanks at the ends kept, quoted") << 14 << "\t zakaznici \r\n"
                                                         << "DELETE FROM \"\t zakaznici \r\n\" WHERE id = 1;";
        // U+00A0 is not trimmed, and the expected output also shows it is not quoted.
        QTest::newRow("no-break space is not trimmed") << 18 << QStringLiteral("\u00A0zakaznici")
                                                       << QStringLiteral("DROP TABLE \u00A0zakaznici;");
        QTest::newRow("inner blank, quoted") << 4 << "moje tabulka" << "SELECT * FROM \"moje tabulka\" LIMIT 10;";
        QTest::newRow("double quote doubled") << 18 << "a\"b" << "DROP TABLE \"a\"\"b\";";
        QTest::newRow("keyword quoted") << 0 << "order" << "SELECT * FROM \"order\"";
        QTest::newRow("keyword in a longer word is plain")
            << 17 << "Order" << "ALTER TABLE \"Order\" \r\nRENAME TO new_Order;";
        QTest::newRow("longer word with a blank quoted whole")
            << 17 << "my table" << "ALTER TABLE \"my table\" \r\nRENAME TO \"new_my table\";";
        QTest::newRow("second statement in the name") << 18 << "x; DROP TABLE y" << "DROP TABLE \"x; DROP TABLE y\";";
        QTest::newRow("leading digit") << 17 << "2024" << "ALTER TABLE \"2024\" \r\nRENAME TO new_2024;";
        QTest::newRow("name holding tabulka1 is not replaced again")
            << 17 << "tabulka1_old" << "ALTER TABLE tabulka1_old \r\nRENAME TO new_tabulka1_old;";
        QTest::newRow("Czech letters") << 0 << QStringLiteral("zákazníci") << QStringLiteral("SELECT * FROM zákazníci");
        QTest::newRow("multi-line template") << 13 << "sklad"
                                             << "UPDATE sklad\r\nSET  \r\n    column1 = 'xyz',\r\n"
                                                "    column2 = 'abc'\r\nWHERE  \r\n    id = 1;";
        // Templates 10, 12, 15 and 19 (LEFT JOIN, INSERT NULL, CREATE TABLE, VACUUM) contain no
        // `tabulka1`, so filling them must return the text unchanged.
        for (int beze : {10, 12, 15, 19})
            QTest::addRow("MI%d has no tabulka1", beze + 1) << beze << "zakaznici" << Text_Vzoru(beze);
    }
    void vyplneni()
    {
        QFETCH(int, znacka);
        QFETCH(QString, tabulka);
        QFETCH(QString, text);
        QCOMPARE(Vyplneny_Vzor(znacka, tabulka), text);
    }

    // Every template that SQLite prepares with a plain table name stays one
    // statement of that table whatever the table is called.
    void jedenPrikazSKazdymJmenem_data()
    {
        QTest::addColumn<QString>("tabulka");
        // The names cover keywords, blanks at either end, statement separators, both quote kinds,
        // comment openers, brackets, dots, a line break and non-ASCII letters.
        for (const char* jmeno : {"order", "Select", "key", "my table", " t", "t ", "a;b", "x; DROP TABLE y",
                                  "1abc", "2024", "a\"b", "a'b", "a--b", "a/*b", "a]b", "[x]", "a.b", "a$b",
                                  "line\nbreak", "zákazníci", "Ωmega", "tabulka1_old", "zakaznici"})
            QTest::newRow(jmeno) << QString::fromUtf8(jmeno);
    }
    void jedenPrikazSKazdymJmenem()
    {
        QFETCH(QString, tabulka);
        // Both tables get every column the templates refer to, so a prepare fails only because of
        // how the table name is written.
        const QString sloupce = QStringLiteral(" (id INTEGER PRIMARY KEY, value, pole, column1, column2, Datum)");
        Spojeni d;
        d.otevri(QStringLiteral(":memory:"));
        // `prosta` is a plain name, used to find out which templates are valid SQL once a table
        // name is put in.
        d.proved(QStringLiteral("CREATE TABLE prosta") + sloupce);
        // The tested table is created under exactly the given name, so a correctly quoted template
        // can find it.
        d.proved(QStringLiteral("CREATE TABLE ") + uvozIdentifikator(tabulka) + sloupce);
        int overeno = 0;
        for (int i = 0; i < kPocetVzoru; ++i) {
            QString tab;
            QString chyba;
            // Statements are only prepared, never run. DROP TABLE or ALTER TABLE therefore leaves
            // the table in place for the templates checked after them.
            if (!Text_Vzoru(i).contains(QLatin1String("tabulka1"))
                || !jedenPrikaz(d.handle(), Vyplneny_Vzor(i, QStringLiteral("prosta")), tab, chyba))
                continue; // a sample that is not SQL as it stands ("8 .. x", "value1, ...")
            const QString text = Vyplneny_Vzor(i, tabulka);
            QVERIFY2(jedenPrikaz(d.handle(), text, tab, chyba), qPrintable(text + QStringLiteral("\n") + chyba));
            // When the first result column comes from a table, that table must be the named one.
            // This catches a name that was split or read as something else.
            if (!tab.isEmpty())
                QCOMPARE(tab, tabulka);
            ++overeno;
        }
        // Of the 20 templates, 16 contain `tabulka1`. Templates 8 ("8 .. x") and 11 ("value1,
        // ...") fail with the plain name, which leaves 14 that must pass for every name.
        QCOMPARE(overeno, 14);
    }

    void velikostPismen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("vysledek");
        // `Dosadit_Tabulku` matches `tabulka1` in any letter case and inside longer words,
        // replaces every match, and leaves near misses such as "tabulka 1" or "tabulka2" alone.
        QTest::newRow("upper case") << "SELECT * FROM TABULKA1" << "SELECT * FROM osoby";
        QTest::newRow("mixed case, twice") << "Tabulka1 x tAbUlKa1" << "osoby x osoby";
        QTest::newRow("inside words") << "xtabulka1y" << "xosobyy";
        QTest::newRow("near miss") << "tabulka 1 tabulka2" << "tabulka 1 tabulka2";
    }
    void velikostPismen()
    {
        QFETCH(QString, text);
        QFETCH(QString, vysledek);
        QCOMPARE(Dosadit_Tabulku(text, QStringLiteral("osoby")), vysledek);
    }

    void verze()
    {
        // The expected version joins the four test version macros with dots. The pattern check
        // then requires exactly four groups of digits.
        const QString ocekavana = QStringLiteral("%1.%2.%3.%4")
                                      .arg(TABULOMAT_TEST_VERZE_1)
                                      .arg(TABULOMAT_TEST_VERZE_2)
                                      .arg(TABULOMAT_TEST_VERZE_3)
                                      .arg(TABULOMAT_TEST_VERZE_4);
        QCOMPARE(Verze_Programu(), ocekavana);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(Verze_Programu()).hasMatch());
    }

    void adresaOdkazu_data()
    {
        QTest::addColumn<QString>("adresar");
        QTest::addColumn<QString>("nastaveni");
        QTest::addColumn<QString>("adresa");
        // Rows with an empty expected address skip the exact comparison and check only the file
        // path got back through QUrl::fromUserInput.
        QTest::addColumn<QString>("soubor"); // empty for a web address
        QTest::newRow("web address kept") << "/opt/tabulomat/" << "https://www.sqlite.org/docs.html"
                                          << "https://www.sqlite.org/docs.html" << "";
        QTest::newRow("file URL kept") << "/opt/tabulomat/" << "file:///srv/napoveda.html"
                                       << "file:///srv/napoveda.html" << "/srv/napoveda.html";
        // A bare file name is resolved against the program folder and turned into a file URL.
        QTest::newRow("bare name in the program folder") << "/opt/tabulomat/" << "napoveda.html"
                                                         << "file:///opt/tabulomat/napoveda.html"
                                                         << "/opt/tabulomat/napoveda.html";
        QTest::newRow("blank and Czech letters in the folder")
            << QStringLiteral("/home/jiří/moje programy/") << "napoveda.html" << ""
            << QStringLiteral("/home/jiří/moje programy/napoveda.html");
        // The `#` and `%` in the folder must survive the round trip through QUrl, so the file path
        // must come back unchanged.
        QTest::newRow("hash and percent in the folder") << "/tmp/c#50%/" << "napoveda.html" << ""
                                                        << "/tmp/c#50%/napoveda.html";
    }
    void adresaOdkazu()
    {
        QFETCH(QString, adresar);
        QFETCH(QString, nastaveni);
        QFETCH(QString, adresa);
        QFETCH(QString, soubor);
        const QString vysledek = Adresa_Odkazu(nastaveni, adresar);
        if (!adresa.isEmpty())
            QCOMPARE(vysledek, adresa);
        // The dialogs open the address through QUrl::fromUserInput.
        const QUrl url = QUrl::fromUserInput(vysledek);
        QVERIFY(url.isValid());
        // An empty expected file path means the result must be an https address.
        if (soubor.isEmpty()) {
            QCOMPARE(url.scheme(), QStringLiteral("https"));
        } else {
            QVERIFY(url.isLocalFile());
            QCOMPARE(url.toLocalFile(), soubor);
        }
    }

    void adresyPrikazu()
    {
        // The temporary folder is used as the program folder, with a slash added at the end as in
        // the other address tests.
        const QString adresar = QDir::tempPath() + QLatin1Char('/');
        for (const QString& a : {Adresa_Napovedy(adresar), Adresa_Dokumentace(), Adresa_Tutorialu(),
                                 Adresa_DomovskeStranky(adresar)}) {
            const QUrl url = QUrl::fromUserInput(a);
            QVERIFY2(url.isValid() && !url.scheme().isEmpty(), qPrintable(a));
            // Each address must be either a local file or an https address with a host.
            QVERIFY2(url.isLocalFile() || (url.scheme() == QLatin1String("https") && !url.host().isEmpty()),
                     qPrintable(a));
        }
        QVERIFY(Adresa_Dokumentace().contains(QLatin1String("sqlite.org")));
    }

    void textAutora_data()
    {
        QTest::addColumn<QString>("autor");
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("text");
        QTest::newRow("without company") << "Tým Tabulomat" << "" << "Tým Tabulomat";
        // The company is added after a comma only when it is not empty.
        QTest::newRow("with company") << "Jan Novák" << "Firma s.r.o." << "Jan Novák, Firma s.r.o.";
    }
    void textAutora()
    {
        QFETCH(QString, autor);
        QFETCH(QString, firma);
        QFETCH(QString, text);
        QCOMPARE(Text_Autora(autor, firma), text);
    }

    void textTelefonu_data()
    {
        QTest::addColumn<QString>("telefon");
        QTest::addColumn<QString>("hodiny");
        QTest::addColumn<QString>("text");
        QTest::newRow("no hotline") << "" << "" << "není zřízena";
        // Without a telephone number the fixed text is returned even when hours are given. With a
        // number, the hours follow it in parentheses.
        QTest::newRow("hours without telephone") << "" << "Po–Pá 8–16" << "není zřízena";
        QTest::newRow("telephone alone") << "000 000 000" << "" << "000 000 000";
        QTest::newRow("telephone with hours") << "000 000 000" << "Po–Pá 8–16" << "000 000 000 (Po–Pá 8–16)";
    }
    void textTelefonu()
    {
        QFETCH(QString, telefon);
        QFETCH(QString, hodiny);
        QFETCH(QString, text);
        QCOMPARE(Text_Telefonu(telefon, hodiny), text);
    }

    void textPrav_data()
    {
        QTest::addColumn<int>("letos");
        QTest::addColumn<QString>("text");
        // When the current year is not later than the first year, only the first year is shown. A
        // later year gives a range joined by an en dash.
        QTest::newRow("clock before the first year") << 1999 << "© 2024 Tým Tabulomat";
        QTest::newRow("the first year") << 2024 << "© 2024 Tým Tabulomat";
        QTest::newRow("a later year") << 2031 << "© 2024–2031 Tým Tabulomat";
    }
    void textPrav()
    {
        QFETCH(int, letos);
        QFETCH(QString, text);
        QCOMPARE(Text_Prav(2024, letos, QStringLiteral("Tým Tabulomat")), text);
    }
};

// The test needs no GUI application object. The moc include is required because the class with
// Q_OBJECT is declared in this file.
QTEST_GUILESS_MAIN(TestVzory)
#include "test_vzory.moc"
