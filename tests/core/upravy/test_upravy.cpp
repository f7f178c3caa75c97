// Editing a result in core: which results can be edited (a table of
// schemas: rowid, its alias, WITHOUT ROWID with a composite key, STRICT,
// generated columns, odd names, an attached database, a view; and the
// results that stay read-only), the pending changes (NULL against '', the
// values by the column's type, undo and redo) and saving them all or
// nothing: refused rows, conflicts with another connection, a transaction
// the user keeps open, the defaults and triggers' work read back. The oracle
// is SQLite: a second connection reads the file after every save.
#include "app/program.h"
#include "data/sada_vysledku.h"
#include "sql/spoustec.h"
#include "sqlite/sqlite_api.h"
#include "upravy/upravitelnost.h"
#include "upravy/upravy_vysledku.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace {

// A value as SQLite's quote() writes it.
QString citace(Prikaz& p, int i)
{
    switch (p.typHodnoty(i)) {
    case SQLITE_NULL: return QStringLiteral("NULL");
    case SQLITE_INTEGER: return QString::number(p.cislo(i));
    case SQLITE_FLOAT: return QString::number(p.realne(i), 'g', 17);
    case SQLITE_BLOB: return QStringLiteral("X'%1'").arg(QString::fromLatin1(p.bajty(i).toHex().toUpper()));
    default: return QLatin1Char('\'') + p.text(i) + QLatin1Char('\'');
    }
}

} // namespace

class TestUpravy : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    int m_souboru = 0;
    Spojeni db;
    SadaVysledku sada;
    std::unique_ptr<UpravyVysledku> upravy;
    QString m_soubor;

    // A fresh database file holding the schema.
    void novaDatabaze(const QString& schema)
    {
        m_soubor = m_adresar.filePath(QStringLiteral("d%1.sqlite").arg(++m_souboru));
        db.otevri(m_soubor);
        // One transaction, one sync of the file (ATTACH cannot be inside one).
        db.proved(schema.startsWith(QLatin1String("ATTACH")) ? schema
                                                              : QStringLiteral("BEGIN; %1; COMMIT;").arg(schema));
    }

    // Runs a SELECT into the result set and finds out whether it can be edited.
    void nacti(const QString& sql, int skrytych = 0)
    {
        spustSQL(db, sql, sada, {}, nullptr, skrytych);
        upravy->nastav(zjistiUpravitelnost(db, sada));
    }

    // The rows of a statement run by a connection of its own, each as its
    // values quoted and joined by "|", the rows joined by ", ".
    QString oraakl(const QString& sql, const QString& soubor = QString())
    {
        Spojeni jine;
        jine.otevri(soubor.isEmpty() ? m_soubor : soubor, false);
        Prikaz p = jine.priprav(sql);
        QStringList radky;
        while (p.krok()) {
            QStringList hodnoty;
            for (int i = 0; i < p.pocetSloupcu(); ++i)
                hodnoty.append(citace(p, i));
            radky.append(hodnoty.join(QLatin1Char('|')));
        }
        return radky.join(QStringLiteral(", "));
    }

    int pole(const QString& jmeno) const { return sada.indexPole(jmeno); }

    // The row of the result set whose field holds the text.
    qint64 radekS(const QString& sloupec, const QString& text) const
    {
        for (qint64 r = 0; r < sada.ulozeno(); ++r)
            if (!sada.jeNull(r, pole(sloupec)) && sada.surovyText(r, pole(sloupec)) == text)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        QLocale::setDefault(QLocale::c());
    }

    void init()
    {
        upravy = std::make_unique<UpravyVysledku>(sada);
    }

    void cleanup()
    {
        upravy.reset();
        sada.zavri();
        db.zavri();
        QLocale::setDefault(QLocale::c());
    }

    // Every kind of table the grid edits: a cell changed, one set to NULL, a
    // row deleted and a new one added with the table's defaults, saved; the
    // file then holds exactly that, and the result what the file holds.
    void schemata_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("dotaz");   // empty: the SELECT of "Upravit data tabulky" of "t"
        QTest::addColumn<QString>("tabulka"); // for the oracle
        QTest::addColumn<QString>("klic");    // the oracle's order of rows
        QTest::addColumn<QStringList>("novy"); // field=text of the new row besides a
        QTest::addColumn<QString>("jenCteni"); // a field that cannot be changed
        QTest::addColumn<bool>("pripojena");   // the table is in the attached file

        const QString radky = QStringLiteral("INSERT INTO %1 (%2) VALUES %3;");
        QTest::newRow("rowid, hidden key")
            << QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER DEFAULT 7);")
                   + radky.arg("t", "a", "('r1'), ('r2'), ('r3')")
            << QString() << QStringLiteral("t") << QStringLiteral("rowid") << QStringList() << QString() << false;
        QTest::newRow("rowid in the query")
            << QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER DEFAULT 7);")
                   + radky.arg("t", "a", "('r1'), ('r2'), ('r3')")
            << QStringLiteral("SELECT rowid, a, b FROM t") << QStringLiteral("t") << QStringLiteral("rowid")
            << QStringList() << QStringLiteral("rowid") << false;
        QTest::newRow("INTEGER PRIMARY KEY alias")
            << QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER DEFAULT 7);")
                   + radky.arg("t", "a", "('r1'), ('r2'), ('r3')")
            << QString() << QStringLiteral("t") << QStringLiteral("id") << QStringList() << QString() << false;
        QTest::newRow("WITHOUT ROWID, composite key")
            << QStringLiteral("CREATE TABLE t (k1 TEXT, k2 INTEGER, a TEXT, b INTEGER DEFAULT 7, "
                              "PRIMARY KEY (k1, k2)) WITHOUT ROWID;")
                   + radky.arg("t", "k1, k2, a", "('x', 1, 'r1'), ('x', 2, 'r2'), ('x', 3, 'r3')")
            << QString() << QStringLiteral("t") << QStringLiteral("k1, k2") << QStringList{"k1=y", "k2=1"}
            << QString() << false;
        QTest::newRow("STRICT")
            << QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER DEFAULT 7) STRICT;")
                   + radky.arg("t", "a", "('r1'), ('r2'), ('r3')")
            << QString() << QStringLiteral("t") << QStringLiteral("id") << QStringList() << QString() << false;
        QTest::newRow("generated columns")
            << QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER DEFAULT 7, "
                              "g TEXT GENERATED ALWAYS AS (a || '!'), s TEXT AS (upper(a)) STORED);")
                   + radky.arg("t", "a", "('r1'), ('r2'), ('r3')")
            << QString() << QStringLiteral("t") << QStringLiteral("id") << QStringList() << QStringLiteral("g")
            << false;
        QTest::newRow("names with blanks and quotes")
            << QStringLiteral("CREATE TABLE \"moje \"\"tabulka\"\" x\" (\"klíč \"\"k\"\"\" INTEGER PRIMARY KEY, "
                              "a TEXT, b INTEGER DEFAULT 7);")
                   + radky.arg("\"moje \"\"tabulka\"\" x\"", "a", "('r1'), ('r2'), ('r3')")
            << QString() << QStringLiteral("\"moje \"\"tabulka\"\" x\"") << QStringLiteral("\"klíč \"\"k\"\"\"") << QStringList()
            << QString() << false;
        QTest::newRow("attached database")
            << QStringLiteral("ATTACH '%1' AS \"jiná db\"; CREATE TABLE \"jiná db\".t (a TEXT, b INTEGER DEFAULT 7);"
                              "CREATE TABLE t (a TEXT);")
                   + radky.arg("\"jiná db\".t", "a", "('r1'), ('r2'), ('r3')")
            << QStringLiteral("SELECT a, b, rowid FROM \"jiná db\".t") << QStringLiteral("t")
            << QStringLiteral("rowid") << QStringList() << QStringLiteral("rowid") << true;
    }
    void schemata()
    {
        QFETCH(QString, schema);
        QFETCH(QString, dotaz);
        QFETCH(QString, tabulka);
        QFETCH(QString, klic);
        QFETCH(QStringList, novy);
        QFETCH(QString, jenCteni);
        QFETCH(bool, pripojena);
        const QString jina = m_adresar.filePath(QStringLiteral("jina%1.sqlite").arg(m_souboru + 1));
        novaDatabaze(pripojena ? schema.arg(jina) : schema);
        int skrytych = 0;
        if (dotaz.isEmpty()) {
            const QString jmeno = tabulka.startsWith(QLatin1Char('"'))
                                      ? tabulka.mid(1, tabulka.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""))
                                      : tabulka;
            const DotazNaTabulku d = dotazNaUpravyTabulky(db, jmeno);
            dotaz = d.sql;
            skrytych = d.skrytych;
        }
        nacti(dotaz, skrytych);
        QVERIFY2(upravy->upravitelna(), qPrintable(upravy->duvod()));
        QCOMPARE(sada.pocetZaznamu(), qint64(3));
        if (!jenCteni.isEmpty()) {
            QVERIFY(!upravy->duvodSloupce(pole(jenCteni)).isEmpty());
            QVERIFY(!upravy->nastavText(0, pole(jenCteni), QStringLiteral("5")));
        }
        // The hidden key is no field.
        if (skrytych > 0)
            QCOMPARE(sada.pocetPoli(), sada.ulozenychSloupcu() - 1);

        const int a = pole(QStringLiteral("a"));
        const qint64 r1 = radekS(QStringLiteral("a"), QStringLiteral("r1"));
        const qint64 r2 = radekS(QStringLiteral("a"), QStringLiteral("r2"));
        const qint64 r3 = radekS(QStringLiteral("a"), QStringLiteral("r3"));
        QVERIFY(upravy->nastavText(r1, a, QStringLiteral("změna")));
        QVERIFY(upravy->nastavNull(r2, a));
        upravy->smazRadky({r3});
        const qint64 n = upravy->pridejRadek();
        QCOMPARE(n, qint64(3));
        QCOMPARE(upravy->stav(n, a), StavBunky::Vychozi);
        QVERIFY(upravy->nastavText(n, a, QStringLiteral("nový")));
        for (const QString& p : novy)
            QVERIFY(upravy->nastavText(n, pole(p.section(QLatin1Char('='), 0, 0)), p.section(QLatin1Char('='), 1)));
        QCOMPARE(upravy->stav(r1, a), StavBunky::Zmenena);
        QCOMPARE(upravy->stav(r3, a), StavBunky::Smazana);
        QCOMPARE(upravy->stav(n, a), StavBunky::Nova);
        QCOMPARE(upravy->pocetZmen(), qint64(4));
        // Nothing reaches the file before the save.
        const QString soubor = pripojena ? jina : QString();
        const QString cteni = QStringLiteral("SELECT a, b FROM %1 ORDER BY %2").arg(tabulka, klic);
        QCOMPARE(oraakl(cteni, soubor), QStringLiteral("'r1'|7, 'r2'|7, 'r3'|7"));

        const UpravyVysledku::VysledekUlozeni v = upravy->uloz(db);
        QVERIFY2(v.ulozeno, qPrintable(v.zprava));
        QCOMPARE(oraakl(cteni, soubor), QStringLiteral("'změna'|7, NULL|7, 'nový'|7"));
        QCOMPARE(upravy->pocetZmen(), qint64(0));
        QVERIFY(!upravy->lzeZpet());
        // The result holds what the file holds: the default, the key given
        // by the database, the generated values.
        QCOMPARE(sada.pocetZaznamu(), qint64(3));
        const qint64 r = radekS(QStringLiteral("a"), QStringLiteral("nový"));
        QVERIFY(r >= 0);
        QCOMPARE(sada.surovyText(r, pole(QStringLiteral("b"))), QStringLiteral("7"));
        for (const int k : upravy->cil().klic)
            QVERIFY(!sada.jeNull(r, k));
        if (pole(QStringLiteral("g")) >= 0) {
            QCOMPARE(sada.surovyText(r, pole(QStringLiteral("g"))), QStringLiteral("nový!"));
            QCOMPARE(sada.surovyText(radekS(QStringLiteral("a"), QStringLiteral("změna")), pole(QStringLiteral("s"))),
                     QStringLiteral("ZMěNA"));
        }
        QCOMPARE(radekS(QStringLiteral("a"), QStringLiteral("r3")), qint64(-1));
        // The same rows can be edited again at once, by the keys read back.
        QVERIFY(upravy->nastavText(r, a, QStringLiteral("znovu")));
        QVERIFY(upravy->uloz(db).ulozeno);
        QVERIFY(oraakl(cteni, soubor).endsWith(QStringLiteral("'znovu'|7")));
    }

    // Results that stay read-only, each with its reason.
    void jenCteni_data()
    {
        QTest::addColumn<QString>("dotaz");
        QTest::addColumn<QString>("duvod");
        QTest::newRow("view") << "SELECT * FROM v" << "pohledu „v“";
        QTest::newRow("join") << "SELECT t.id, t.a FROM t JOIN u ON u.t_id = t.id" << "jiné tabulky";
        QTest::newRow("cross join, columns of one table") << "SELECT t.* FROM t, u" << "jiné tabulky";
        QTest::newRow("subquery of another table") << "SELECT * FROM t WHERE id IN (SELECT t_id FROM u)"
                                                   << "jiné tabulky";
        QTest::newRow("joined with itself") << "SELECT x.* FROM t x, t y WHERE x.id = y.id" << "vícekrát";
        QTest::newRow("compound") << "SELECT id, a FROM t UNION ALL SELECT id, a FROM t" << "vícekrát";
        QTest::newRow("expression") << "SELECT id, a || 'x' FROM t" << "není sloupcem tabulky";
        QTest::newRow("aggregate") << "SELECT id, count(*) FROM t" << "není sloupcem tabulky";
        QTest::newRow("columns of two tables") << "SELECT t.id, u.id FROM t JOIN u ON u.t_id = t.id"
                                               << "více tabulek";
        QTest::newRow("no key") << "SELECT a FROM r" << "klíč";
        QTest::newRow("part of a WITHOUT ROWID key") << "SELECT k1, a FROM w" << "primárního klíče";
        QTest::newRow("schema table") << "SELECT rowid, * FROM sqlite_schema" << "schématu";
        QTest::newRow("no rows from a table") << "SELECT 1" << "není sloupcem tabulky";
    }
    void jenCteni()
    {
        QFETCH(QString, dotaz);
        QFETCH(QString, duvod);
        novaDatabaze(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT); CREATE TABLE u (id INTEGER PRIMARY KEY, t_id INTEGER);"
            "CREATE TABLE r (a TEXT); CREATE TABLE w (k1, k2, a, PRIMARY KEY (k1, k2)) WITHOUT ROWID;"
            "CREATE VIEW v AS SELECT * FROM t; INSERT INTO t VALUES (1, 'a'); INSERT INTO u VALUES (1, 1);"));
        nacti(dotaz);
        QVERIFY(!upravy->upravitelna());
        QVERIFY2(upravy->duvod().contains(duvod), qPrintable(upravy->duvod()));
        QVERIFY(upravy->duvod().startsWith(QStringLiteral("Výsledek nelze upravovat")));
        if (sada.pocetZaznamu() > 0) {
            QVERIFY(!upravy->nastavText(0, 0, QStringLiteral("x")));
            QCOMPARE(upravy->pridejRadek(), qint64(-1));
            QCOMPARE(upravy->pocetZmen(), qint64(0));
        }
    }

    // A library built without the column origins runs the SELECT of a
    // plain table as ever, but tells nothing to edit it by: read-only,
    // saying why.
    void bezPuvoduSloupcu()
    {
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT); INSERT INTO t VALUES (1, 'a')"));
        auto& api = const_cast<SqliteApi&>(sqlite::api());
        QVERIFY(api.sqlite3_column_table_name);
        const auto tabulka = std::exchange(api.sqlite3_column_table_name, nullptr);
        const auto databaze = std::exchange(api.sqlite3_column_database_name, nullptr);
        const auto puvod = std::exchange(api.sqlite3_column_origin_name, nullptr);
        nacti(QStringLiteral("SELECT id, a FROM t"));
        api.sqlite3_column_table_name = tabulka;
        api.sqlite3_column_database_name = databaze;
        api.sqlite3_column_origin_name = puvod;
        QCOMPARE(sada.pocetZaznamu(), qint64(1));
        QVERIFY(!upravy->upravitelna());
        QVERIFY2(upravy->duvod().contains(QStringLiteral("ze kterých tabulek")), qPrintable(upravy->duvod()));
        QVERIFY(!upravy->nastavText(0, 1, QStringLiteral("x")));
        QCOMPARE(upravy->pocetZmen(), qint64(0));
        // The same SELECT with them is edited.
        nacti(QStringLiteral("SELECT id, a FROM t"));
        QVERIFY2(upravy->upravitelna(), qPrintable(upravy->duvod()));
    }

    // The hidden rowid comes only where the table has no other name for it;
    // a column named like the rowid is that column, edited as any other.
    void dotazNaTabulku_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("skrytych");
        QTest::addColumn<QString>("po"); // the table after its first field is set to 9 and a to 'b'
        QTest::newRow("rowid") << "CREATE TABLE t (x INTEGER, a); INSERT INTO t VALUES (1, 'a')"
                               << "SELECT *, rowid FROM \"t\"" << 1 << "9|'b'";
        QTest::newRow("a column named rowid") << "CREATE TABLE t (rowid INTEGER, a); INSERT INTO t VALUES (1, 'a')"
                                              << "SELECT *, _rowid_ FROM \"t\"" << 1 << "9|'b'";
        QTest::newRow("columns named rowid and _rowid_")
            << "CREATE TABLE t (\"RowId\" INTEGER, _rowid_ INTEGER, a); INSERT INTO t VALUES (1, 2, 'a')"
            << "SELECT *, oid FROM \"t\"" << 1 << "9|2|'b'";
        QTest::newRow("alias") << "CREATE TABLE t (id INTEGER PRIMARY KEY, a); INSERT INTO t VALUES (1, 'a')"
                               << "SELECT * FROM \"t\"" << 0 << "9|'b'";
        QTest::newRow("INTEGER PRIMARY KEY DESC is no alias")
            << "CREATE TABLE t (id INTEGER PRIMARY KEY DESC, a); INSERT INTO t VALUES (1, 'a')"
            << "SELECT *, rowid FROM \"t\"" << 1 << "9|'b'";
        QTest::newRow("WITHOUT ROWID") << "CREATE TABLE t (k INTEGER PRIMARY KEY, a) WITHOUT ROWID; INSERT INTO t VALUES (1, 'a')"
                                       << "SELECT * FROM \"t\"" << 0 << "9|'b'";
    }
    void dotazNaTabulku()
    {
        QFETCH(QString, schema);
        QFETCH(QString, sql);
        QFETCH(int, skrytych);
        QFETCH(QString, po);
        novaDatabaze(schema);
        const DotazNaTabulku d = dotazNaUpravyTabulky(db, QStringLiteral("t"));
        QCOMPARE(d.sql, sql);
        QCOMPARE(d.skrytych, skrytych);
        nacti(d.sql, d.skrytych);
        QVERIFY2(upravy->upravitelna(), qPrintable(upravy->duvod()));
        QVERIFY(upravy->nastavText(0, 0, QStringLiteral("9")));
        QVERIFY(upravy->nastavText(0, pole(QStringLiteral("a")), QStringLiteral("b")));
        const UpravyVysledku::VysledekUlozeni v = upravy->uloz(db);
        QVERIFY2(v.ulozeno, qPrintable(v.zprava));
        QCOMPARE(oraakl(QStringLiteral("SELECT * FROM t")), po);
        QCOMPARE(sada.surovyText(0, 0), QStringLiteral("9"));
    }

    // NULL and the empty text stay apart; a value typed is read by the
    // column's type as the import reads it (Czech settings), a text that is
    // no value of the type stays that text, and a STRICT table refuses it.
    void hodnotyPodleTypu_data()
    {
        QTest::addColumn<QString>("sloupec");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ulozeno"); // as the oracle reads it back
        QTest::newRow("empty text is ''") << "t" << "" << "''";
        QTest::newRow("blanks stay text in a number column") << "i" << "  " << "'  '";
        QTest::newRow("empty text in a number column") << "i" << "" << "''";
        QTest::newRow("integer") << "i" << " -1234 " << "-1234";
        QTest::newRow("regional decimal") << "r" << "1,5" << "1.5";
        QTest::newRow("regional decimal in an integer column") << "i" << "2,5" << "2.5";
        QTest::newRow("letters in a number column stay text") << "i" << "abc" << "'abc'";
        QTest::newRow("hexadecimal into a BLOB") << "bl" << "0A0b" << "X'0A0B'";
        QTest::newRow("text column keeps digits as text") << "t" << "007" << "'007'";
        QTest::newRow("boolean") << "l" << "True" << "1";
    }
    void hodnotyPodleTypu()
    {
        QFETCH(QString, sloupec);
        QFETCH(QString, text);
        QFETCH(QString, ulozeno);
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, t TEXT, i INTEGER, r REAL, bl BLOB, "
                                    "l BOOLEAN); INSERT INTO t VALUES (1, 'x', 1, 1.0, x'00', 0);"));
        nacti(QStringLiteral("SELECT * FROM t"));
        QVERIFY(upravy->nastavText(0, pole(sloupec), text));
        QVERIFY(upravy->uloz(db).ulozeno);
        QCOMPARE(oraakl(QStringLiteral("SELECT %1 FROM t").arg(sloupec)), ulozeno);
    }

    void nullAPrazdnyText()
    {
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT);"
                                    "INSERT INTO t VALUES (1, NULL, 'x'), (2, '', 'y');"));
        nacti(QStringLiteral("SELECT * FROM t ORDER BY id"));
        // NULL to '' and '' to NULL; a NULL set to NULL again is no change.
        QVERIFY(upravy->nastavText(0, 1, QString()));
        QVERIFY(upravy->nastavNull(1, 1));
        QVERIFY(upravy->nastavNull(0, 2));
        QCOMPARE(upravy->pocetZmen(), qint64(3));
        QVERIFY(upravy->nastavText(0, 2, QStringLiteral("x"))); // back to the value read
        QCOMPARE(upravy->pocetZmen(), qint64(2));
        QCOMPARE(upravy->stav(0, 2), StavBunky::Puvodni);
        QVERIFY(upravy->uloz(db).ulozeno);
        QCOMPARE(oraakl(QStringLiteral("SELECT a, b FROM t ORDER BY id")),
                 QStringLiteral("''|'x', NULL|'y'"));
        QCOMPARE(sada.typHodnoty(0, 1), int(SQLITE_TEXT));
        QVERIFY(sada.jeNull(1, 1));
    }

    // Undo and redo, one change at a time, new rows and marks included.
    void zpetAZnovu()
    {
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT);"
                                    "INSERT INTO t VALUES (1, 'a'), (2, 'b');"));
        nacti(QStringLiteral("SELECT * FROM t ORDER BY id"));
        QSignalSpy zmeny(upravy.get(), &UpravyVysledku::zmeneno);
        QVERIFY(upravy->nastavText(0, 1, QStringLiteral("a1")));
        QVERIFY(upravy->nastavText(0, 1, QStringLiteral("a2")));
        upravy->pridejRadek();
        QVERIFY(upravy->nastavText(2, 1, QStringLiteral("nový")));
        upravy->smazRadky({1, 2});
        QCOMPARE(upravy->pocetZmen(), qint64(2)); // a1->a2 in row 0, row 1 deleted; the new row deleted
        QVERIFY(!upravy->nastavText(1, 1, QStringLiteral("x")));
        QVERIFY(upravy->duvodBunky(1, 1).contains(QStringLiteral("smazání")));
        // Marking the marked rows takes the marks off.
        upravy->smazRadky({1, 2});
        QCOMPARE(upravy->pocetZmen(), qint64(2)); // row 0, the new row
        QVERIFY(upravy->zpet());
        QCOMPARE(upravy->pocetZmen(), qint64(2));
        QVERIFY(upravy->jeSmazany(1));
        QVERIFY(upravy->zpet()); // the marks
        QVERIFY(upravy->zpet()); // the new row's value
        QCOMPARE(upravy->stav(2, 1), StavBunky::Vychozi);
        QVERIFY(upravy->zpet()); // the new row
        QCOMPARE(upravy->radku(), qint64(2));
        QCOMPARE(upravy->bunka(0, 1).bajty().toByteArray(), QByteArray("a2"));
        QVERIFY(upravy->zpet());
        QCOMPARE(upravy->bunka(0, 1).bajty().toByteArray(), QByteArray("a1"));
        QVERIFY(upravy->zpet());
        QCOMPARE(upravy->stav(0, 1), StavBunky::Puvodni);
        QVERIFY(!upravy->zpet());
        QCOMPARE(upravy->pocetZmen(), qint64(0));
        QVERIFY(upravy->znovu());
        QVERIFY(upravy->znovu());
        QVERIFY(upravy->znovu());
        QCOMPARE(upravy->radku(), qint64(3));
        // A new change drops what could be redone.
        QVERIFY(upravy->nastavText(1, 1, QStringLiteral("b1")));
        QVERIFY(!upravy->lzeZnovu());
        QVERIFY(zmeny.count() > 0);
        QVERIFY(upravy->uloz(db).ulozeno);
        QCOMPARE(oraakl(QStringLiteral("SELECT id, a FROM t ORDER BY id")), QStringLiteral("1|'a2', 2|'b1', 3|NULL"));
    }

    // A refused save writes nothing, keeps every pending change and marks
    // the failing rows and cells with SQLite's reason.
    void odmitnuti_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("zmena"); // column=text of row 2 (id 2); "new:column=text" a new row
        QTest::addColumn<QString>("duvod");
        QTest::addColumn<QString>("bunka"); // the column marked, empty: only the row
        QTest::addColumn<bool>("otevrenaTransakce");
        const QString t = QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT UNIQUE, b INTEGER NOT NULL "
                                         "DEFAULT 0 CHECK (b >= 0))%1;");
        QTest::newRow("UNIQUE") << t.arg("") << "a=a4" << "UNIQUE constraint failed: t.a" << "a" << false;
        QTest::newRow("NOT NULL of a new row") << t.arg("") << "new:b=" << "NOT NULL constraint failed: t.b" << "b"
                                              << false;
        QTest::newRow("CHECK") << t.arg("") << "b=-5" << "CHECK constraint failed" << "" << false;
        QTest::newRow("trigger's RAISE(ABORT)")
            << t.arg("") + "CREATE TRIGGER x BEFORE UPDATE ON t WHEN NEW.a = 'nové' BEGIN SELECT RAISE(ABORT, 'zakázáno'); END;"
            << "a=nové" << "zakázáno" << "" << false;
        QTest::newRow("STRICT refuses a text") << t.arg(" STRICT") << "b=abc"
                                               << "cannot store TEXT value in INTEGER column t.b" << "b" << false;
        QTest::newRow("RAISE(ROLLBACK) in the user's transaction")
            << t.arg("") + "CREATE TRIGGER x BEFORE UPDATE ON t WHEN NEW.a = 'nové' BEGIN SELECT RAISE(ROLLBACK, 'vše zpět'); END;"
            << "a=nové" << "vše zpět" << "" << true;
        QTest::newRow("ON CONFLICT ROLLBACK")
            << "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT UNIQUE ON CONFLICT ROLLBACK, b INTEGER DEFAULT 0);"
            << "a=a4" << "UNIQUE constraint failed: t.a" << "a" << false;
    }
    void odmitnuti()
    {
        QFETCH(QString, schema);
        QFETCH(QString, zmena);
        QFETCH(QString, duvod);
        QFETCH(QString, bunka);
        QFETCH(bool, otevrenaTransakce);
        novaDatabaze(schema + QStringLiteral("INSERT INTO t (id, a, b) VALUES (1, 'a1', 1), (2, 'a2', 2), (3, 'a3', 3), (4, 'a4', 4);"));
        nacti(QStringLiteral("SELECT * FROM t ORDER BY id"));
        const QString pred = oraakl(QStringLiteral("SELECT * FROM t ORDER BY id"));
        // A good change before and after the bad one, a deletion.
        QVERIFY(upravy->nastavText(0, pole(QStringLiteral("a")), QStringLiteral("dobrá")));
        upravy->smazRadky({2});
        qint64 radek = 1;
        const bool novy = zmena.startsWith(QStringLiteral("new:"));
        if (novy) {
            radek = upravy->pridejRadek();
            zmena = zmena.mid(4);
        }
        const int sloupec = pole(zmena.section(QLatin1Char('='), 0, 0));
        if (novy && zmena.section(QLatin1Char('='), 1).isEmpty())
            QVERIFY(upravy->nastavNull(radek, sloupec));
        else
            QVERIFY(upravy->nastavText(radek, sloupec, zmena.section(QLatin1Char('='), 1)));
        const qint64 zmen = upravy->pocetZmen();
        if (otevrenaTransakce)
            db.proved(QStringLiteral("BEGIN; INSERT INTO t (id, a) VALUES (9, 'uživatel');"));

        const UpravyVysledku::VysledekUlozeni v = upravy->uloz(db);
        QVERIFY(!v.ulozeno);
        QVERIFY2(v.zprava.contains(duvod), qPrintable(v.zprava));
        QVERIFY(v.zprava.contains(QStringLiteral("nebylo nic zapsáno")));
        QCOMPARE(v.transakceVracena, otevrenaTransakce);
        if (otevrenaTransakce)
            QVERIFY(v.zprava.contains(QStringLiteral("Otevřená transakce byla vrácena zpět")));
        QVERIFY(!db.transakceAktivni());
        QCOMPARE(oraakl(QStringLiteral("SELECT * FROM t ORDER BY id")), pred);
        // Every pending change is still there, the failing one marked.
        QCOMPARE(upravy->pocetZmen(), zmen);
        QVERIFY(upravy->jeSmazany(2));
        QCOMPARE(upravy->bunka(0, pole(QStringLiteral("a"))).bajty().toByteArray(), QByteArrayLiteral("dobrá"));
        QVERIFY(upravy->chybaRadku(radek).contains(duvod));
        if (!bunka.isEmpty())
            QVERIFY(upravy->chyba(radek, pole(bunka)).contains(duvod));
        QVERIFY(upravy->chybaRadku(0).isEmpty());
        QVERIFY(upravy->lzeZpet());
    }

    // A file locked by another program: nothing written, nothing lost; once
    // the lock is gone the same changes save.
    void zamcenySoubor()
    {
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT); INSERT INTO t VALUES (1, 'a');"));
        nacti(QStringLiteral("SELECT * FROM t"));
        QVERIFY(upravy->nastavText(0, 1, QStringLiteral("b")));
        Spojeni jine;
        jine.otevri(m_soubor, false);
        jine.proved(QStringLiteral("BEGIN IMMEDIATE"));
        const UpravyVysledku::VysledekUlozeni v = upravy->uloz(db);
        QVERIFY(!v.ulozeno);
        QVERIFY2(v.zprava.contains(QStringLiteral("locked")), qPrintable(v.zprava));
        QCOMPARE(upravy->pocetZmen(), qint64(1));
        jine.proved(QStringLiteral("ROLLBACK"));
        QVERIFY(upravy->uloz(db).ulozeno);
        QCOMPARE(oraakl(QStringLiteral("SELECT a FROM t")), QStringLiteral("'b'"));
    }

    // Another program changes or deletes a row between the read and the
    // save: a conflict, listed, and nothing written. A change in a column
    // that was not edited is no conflict.
    void konflikt_data()
    {
        QTest::addColumn<QString>("jinde");
        QTest::addColumn<bool>("smazat"); // the edited row is deleted here instead of changed
        QTest::addColumn<bool>("konflikt");
        QTest::newRow("the changed column changed") << "UPDATE t SET a = 'cizí' WHERE id = 2" << false << true;
        QTest::newRow("the changed row deleted") << "DELETE FROM t WHERE id = 2" << false << true;
        QTest::newRow("another column of a changed row") << "UPDATE t SET b = 'cizí' WHERE id = 2" << false << false;
        QTest::newRow("a column of a row marked for deletion") << "UPDATE t SET b = 'cizí' WHERE id = 2" << true
                                                               << true;
        QTest::newRow("a row marked for deletion is gone") << "DELETE FROM t WHERE id = 2" << true << true;
    }
    void konflikt()
    {
        QFETCH(QString, jinde);
        QFETCH(bool, smazat);
        QFETCH(bool, konflikt);
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT);"
                                    "INSERT INTO t VALUES (1, 'a1', 'b1'), (2, 'a2', 'b2');"));
        nacti(QStringLiteral("SELECT * FROM t ORDER BY id"));
        QVERIFY(upravy->nastavText(0, 1, QStringLiteral("moje")));
        if (smazat)
            upravy->smazRadky({1});
        else
            QVERIFY(upravy->nastavText(1, 1, QStringLiteral("moje2")));
        {
            Spojeni jine;
            jine.otevri(m_soubor, false);
            jine.proved(jinde);
        }
        const QString pred = oraakl(QStringLiteral("SELECT * FROM t ORDER BY id"));
        const UpravyVysledku::VysledekUlozeni v = upravy->uloz(db);
        QCOMPARE(v.ulozeno, !konflikt);
        if (konflikt) {
            QVERIFY2(v.zprava.contains(QStringLiteral("Řádek 2 (id = 2): mezitím ho změnil nebo smazal jiný program")),
                     qPrintable(v.zprava));
            QCOMPARE(oraakl(QStringLiteral("SELECT * FROM t ORDER BY id")), pred);
            QCOMPARE(upravy->pocetZmen(), qint64(2));
            QVERIFY(!upravy->chybaRadku(1).isEmpty());
        } else {
            QCOMPARE(oraakl(QStringLiteral("SELECT * FROM t ORDER BY id")),
                     QStringLiteral("1|'moje'|'b1', 2|'moje2'|'cizí'"));
            // The grid shows the other program's value too, read back.
            QCOMPARE(sada.surovyText(1, 2), QStringLiteral("cizí"));
        }
    }

    // New rows: the table's defaults, what an AFTER INSERT trigger writes
    // into the row, the key the database gives; with RETURNING and the way
    // of libraries without it.
    void novyRadekSVychozimiASpoustecem_data()
    {
        QTest::addColumn<bool>("returning");
        QTest::newRow("RETURNING") << true;
        QTest::newRow("last_insert_rowid") << false;
    }
    void novyRadekSVychozimiASpoustecem()
    {
        QFETCH(bool, returning);
        novaDatabaze(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT, stav TEXT DEFAULT 'nový', "
            "cislo INTEGER DEFAULT (6 * 7), pocet INTEGER);"
            "CREATE TABLE log (zprava TEXT);"
            "CREATE TRIGGER po AFTER INSERT ON t BEGIN UPDATE t SET pocet = length(NEW.a) WHERE id = NEW.id; "
            "INSERT INTO log VALUES ('vložen ' || NEW.id); END;"
            "INSERT INTO t (id, a) VALUES (41, 'x');"));
        nacti(QStringLiteral("SELECT * FROM t"));
        upravy->nastavReturning(returning);
        QCOMPARE(upravy->vychozi(pole(QStringLiteral("stav"))), QStringLiteral("'nový'"));
        const qint64 n = upravy->pridejRadek();
        QVERIFY(upravy->nastavText(n, 1, QStringLiteral("abcd")));
        const qint64 m = upravy->pridejRadek(); // nothing given: DEFAULT VALUES
        QCOMPARE(upravy->stav(m, 1), StavBunky::Vychozi);
        const UpravyVysledku::VysledekUlozeni v = upravy->uloz(db);
        QVERIFY2(v.ulozeno, qPrintable(v.zprava));
        QCOMPARE(oraakl(QStringLiteral("SELECT id, a, stav, cislo, pocet FROM t ORDER BY id")),
                 QStringLiteral("41|'x'|'nový'|42|1, 42|'abcd'|'nový'|42|4, 43|NULL|'nový'|42|NULL"));
        QCOMPARE(oraakl(QStringLiteral("SELECT zprava FROM log")), QStringLiteral("'vložen 41', 'vložen 42', 'vložen 43'"));
        QCOMPARE(sada.pocetZaznamu(), qint64(3));
        QCOMPARE(sada.cislo(1, 0), qint64(42));
        QCOMPARE(sada.surovyText(1, 2), QStringLiteral("nový"));
        QCOMPARE(sada.cislo(1, 4), qint64(4));
        QCOMPARE(sada.cislo(2, 0), qint64(43));
        QCOMPARE(sada.cislo(2, 3), qint64(42));
    }

    // What an AFTER UPDATE trigger writes into the changed row comes into
    // the result; without a trigger the row comes back with the UPDATE.
    void spoustecPriZmene_data()
    {
        QTest::addColumn<bool>("spoust");
        QTest::newRow("trigger") << true;
        QTest::newRow("no trigger") << false;
    }
    void spoustecPriZmene()
    {
        QFETCH(bool, spoust);
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, pocet INTEGER DEFAULT 0, "
                                    "g TEXT AS (a || pocet)); INSERT INTO t (a) VALUES ('x'), ('y');")
                     + (spoust ? QStringLiteral("CREATE TRIGGER z AFTER UPDATE OF a ON t BEGIN "
                                                "UPDATE t SET pocet = pocet + 1 WHERE id = NEW.id; END;")
                               : QString()));
        nacti(QStringLiteral("SELECT * FROM t"));
        QVERIFY(upravy->nastavText(1, 1, QStringLiteral("z")));
        QVERIFY(upravy->uloz(db).ulozeno);
        const QString ocekavano = spoust ? QStringLiteral("2|'z'|1|'z1'") : QStringLiteral("2|'z'|0|'z0'");
        QCOMPARE(oraakl(QStringLiteral("SELECT * FROM t WHERE id = 2")), ocekavano);
        QCOMPARE(QStringLiteral("%1|'%2'|%3|'%4'").arg(sada.surovyText(1, 0), sada.surovyText(1, 1), sada.surovyText(1, 2),
                                                        sada.surovyText(1, 3)),
                 ocekavano);
        QCOMPARE(sada.surovyText(0, 3), QStringLiteral("x0"));
    }

    // A key changed in the grid: the row is found by the old key and read
    // back by the new one.
    void zmenaKlice()
    {
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT); INSERT INTO t VALUES (1, 'a');"
                                    "CREATE TABLE w (k TEXT PRIMARY KEY, a TEXT) WITHOUT ROWID; INSERT INTO w VALUES ('x', 'a');"));
        for (const bool returning : {true, false}) {
            for (const QString& t : {QStringLiteral("t"), QStringLiteral("w")}) {
                nacti(QStringLiteral("SELECT * FROM %1").arg(t));
                upravy->nastavReturning(returning);
                const QString novy = QStringLiteral("%1%2").arg(t == QLatin1String("t") ? "5" : "y").arg(int(returning));
                QVERIFY(upravy->nastavText(0, 0, novy));
                QVERIFY(upravy->nastavText(0, 1, QStringLiteral("b%1").arg(int(returning))));
                const UpravyVysledku::VysledekUlozeni v = upravy->uloz(db);
                QVERIFY2(v.ulozeno, qPrintable(v.zprava));
                QCOMPARE(sada.surovyText(0, 0), novy);
                QCOMPARE(sada.surovyText(0, 1), QStringLiteral("b%1").arg(int(returning)));
            }
        }
        QCOMPARE(oraakl(QStringLiteral("SELECT * FROM t")), QStringLiteral("50|'b0'"));
        QCOMPARE(oraakl(QStringLiteral("SELECT * FROM w")), QStringLiteral("'y0'|'b0'"));
    }

    // With a transaction of the user's open, the save is a savepoint inside
    // it: the transaction stays open, and others see nothing until it commits.
    void vOtevreneTransakci()
    {
        novaDatabaze(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT); INSERT INTO t VALUES (1, 'a');"));
        db.proved(QStringLiteral("BEGIN"));
        nacti(QStringLiteral("SELECT * FROM t"));
        QVERIFY(upravy->nastavText(0, 1, QStringLiteral("b")));
        QVERIFY(upravy->uloz(db).ulozeno);
        QVERIFY(db.transakceAktivni());
        QCOMPARE(oraakl(QStringLiteral("SELECT a FROM t")), QStringLiteral("'a'"));
        db.proved(QStringLiteral("COMMIT"));
        QCOMPARE(oraakl(QStringLiteral("SELECT a FROM t")), QStringLiteral("'b'"));
    }

    // A big result: changes cost no copy of it, and its cells stay where
    // they are until the save writes the saved rows back.
    void bezKopieVysledku()
    {
        novaDatabaze(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO t SELECT i, 'hodnota ' || i FROM n;"));
        nacti(QStringLiteral("SELECT * FROM t"));
        const qint64 pamet = sada.obsazenaPamet();
        const char* prvni = sada.bunka(19999, 1).data;
        for (qint64 r = 0; r < 20000; r += 10)
            QVERIFY(upravy->nastavText(r, 1, QStringLiteral("nová %1").arg(r)));
        QCOMPARE(sada.obsazenaPamet(), pamet);
        QCOMPARE(sada.bunka(19999, 1).data, prvni);
        QCOMPARE(upravy->pocetZmen(), qint64(2000));
        QVERIFY(upravy->uloz(db).ulozeno);
        QCOMPARE(oraakl(QStringLiteral("SELECT count(*) FROM t WHERE a LIKE 'nová %'")), QStringLiteral("2000"));
        QCOMPARE(sada.surovyText(19990, 1), QStringLiteral("nová 19990"));
        QCOMPARE(sada.surovyText(19999, 1), QStringLiteral("hodnota 20000"));
    }
};

QTEST_GUILESS_MAIN(TestUpravy)
#include "test_upravy.moc"
