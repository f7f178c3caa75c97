// The database backup (Zaloha_SQL) and the script file run
// (spustSkriptZeSouboru): a table of databases dumped and restored into a new
// file, compared with SQLite as the oracle (every table EXCEPT both ways with
// typeof, sqlite_schema, integrity_check, user_version and application_id);
// the sqlite3 shell as a second oracle both ways; the statement reader; the
// run's errors, transactions, settings and cancel; the dump's bytes, order
// and cancel.
#include "app/program.h"
#include "export/export_sql.h"
#include "export/zaloha_sql.h"
#include "sql/skript_ze_souboru.h"
#include "soubory.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// The first column of every row of a query, joined with "\n".
QString dotaz(Spojeni& db, const QString& sql)
{
    Prikaz p = db.priprav(sql);
    QStringList radky;
    while (p.krok())
        radky.append(p.typHodnoty(0) == SQLITE_NULL ? QStringLiteral("NULL") : p.text(0));
    return radky.join(QLatin1Char('\n'));
}

QString dotaz(const QString& soubor, const QString& sql)
{
    Spojeni db;
    db.otevri(soubor);
    return dotaz(db, sql);
}

// The rowid's name in a table of schema s, when the table has a rowid that a
// name can reach.
QString rowidTabulky(Spojeni& db, const QString& s, const QString& tabulka)
{
    for (const char* jmeno : {"rowid", "_rowid_", "oid"}) {
        Prikaz p = db.priprav(QStringLiteral("SELECT count(*) FROM pragma_table_xinfo(?1, ?2) WHERE name = ?3 COLLATE NOCASE"));
        p.navazText(1, tabulka);
        p.navazText(2, s);
        p.navazText(3, QLatin1String(jmeno));
        if (p.krok() && p.cislo(0) != 0)
            continue;
        try {
            db.priprav(QStringLiteral("SELECT %1 FROM %2.%3 LIMIT 0").arg(QLatin1String(jmeno), s, uvozIdentifikator(tabulka)));
            return QLatin1String(jmeno);
        } catch (const Chyba&) {
            return QString(); // WITHOUT ROWID
        }
    }
    return QString();
}

// The database in soubor equal to the one in vzor: every table (its rows
// with their storage classes, and the rowids when sRowid), sqlite_schema,
// user_version and application_id; and its integrity_check says ok. The
// sqlite3 shell reads a script's CR LF as LF, also inside a statement: after
// it (shellem) the schema's texts are compared with CR LF taken as LF.
void porovnej(const QString& vzor, const QString& soubor, bool sRowid = true, bool shellem = false)
{
    Spojeni db;
    db.otevri(soubor);
    QCOMPARE(dotaz(db, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    db.proved(QStringLiteral("ATTACH %1 AS z").arg(QStringLiteral("'%1'").arg(QString(vzor).replace(QLatin1Char('\''), QLatin1String("''")))));
    const QString schema = shellem ? QStringLiteral("SELECT type, name, tbl_name, replace(sql, char(13, 10), char(10)) AS sql FROM %1.sqlite_schema")
                                   : QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_schema");
    for (const auto& [a, b] : {std::pair{QStringLiteral("z"), QStringLiteral("main")}, std::pair{QStringLiteral("main"), QStringLiteral("z")}})
        QVERIFY2(dotaz(db, QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(schema.arg(a), schema.arg(b))) == QLatin1String("0"),
                 qPrintable(QStringLiteral("sqlite_schema of %1 has what %2 has not:\n").arg(a, b)
                            + dotaz(db, QStringLiteral("SELECT name || ': ' || ifnull(sql, '') FROM (%1 EXCEPT %2)").arg(schema.arg(a), schema.arg(b)))));
    QCOMPARE(dotaz(db, QStringLiteral("SELECT count(*) FROM main.sqlite_schema")),
             dotaz(db, QStringLiteral("SELECT count(*) FROM z.sqlite_schema")));
    for (const char* pragma : {"user_version", "application_id", "page_size", "auto_vacuum", "encoding"})
        QCOMPARE(dotaz(db, QStringLiteral("PRAGMA main.%1").arg(QLatin1String(pragma))),
                 dotaz(db, QStringLiteral("PRAGMA z.%1").arg(QLatin1String(pragma))));

    QStringList tabulky;
    {
        Prikaz p = db.priprav(QStringLiteral("SELECT name FROM z.sqlite_schema WHERE type = 'table' ORDER BY name"));
        while (p.krok())
            tabulky.append(p.text(0));
    }
    for (const QString& tabulka : tabulky) {
        QStringList vyber;
        Prikaz p = db.priprav(QStringLiteral("SELECT name FROM pragma_table_xinfo(?1, 'z') WHERE hidden <> 1"));
        p.navazText(1, tabulka);
        while (p.krok()) {
            const QString s = uvozIdentifikator(p.text(0));
            vyber << s + QStringLiteral(" COLLATE BINARY") << QStringLiteral("typeof(%1)").arg(s);
        }
        if (sRowid) {
            const QString rowid = rowidTabulky(db, QStringLiteral("z"), tabulka);
            if (!rowid.isEmpty())
                vyber.prepend(rowid);
        }
        const QString t = uvozIdentifikator(tabulka);
        const QString z = QStringLiteral("SELECT %1 FROM z.%2").arg(vyber.join(QLatin1Char(',')), t);
        const QString m = QStringLiteral("SELECT %1 FROM main.%2").arg(vyber.join(QLatin1Char(',')), t);
        QVERIFY2(dotaz(db, QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(z, m)) == QLatin1String("0"),
                 qPrintable(QStringLiteral("table %1: rows missing in the copy").arg(tabulka)));
        QVERIFY2(dotaz(db, QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(m, z)) == QLatin1String("0"),
                 qPrintable(QStringLiteral("table %1: rows the original does not have").arg(tabulka)));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT count(*) FROM main.%1").arg(t)),
                 dotaz(db, QStringLiteral("SELECT count(*) FROM z.%1").arg(t)));
    }
}

// Fills table nahodna with doubles of random bits (every finite one SQLite
// can hold) and binds a NaN, which SQLite stores as NULL.
void vlozNahodnaRealna(Spojeni& db, int pocet = 3000)
{
    db.proved(QStringLiteral("CREATE TABLE nahodna (r REAL, v); BEGIN;"));
    Prikaz p = db.priprav(QStringLiteral("INSERT INTO nahodna VALUES (?1, ?1)"));
    QRandomGenerator nahoda(20240611);
    const auto vloz = [&](double v) {
        sqlite::api().sqlite3_bind_double(p.get(), 1, v);
        p.krok();
        sqlite::api().sqlite3_reset(p.get());
    };
    for (int i = 0; i < pocet; ++i) {
        const double v = std::bit_cast<double>(nahoda.generate64());
        if (std::isfinite(v))
            vloz(v);
    }
    vloz(std::numeric_limits<double>::quiet_NaN());
    vloz(std::numeric_limits<double>::infinity());
    vloz(-std::numeric_limits<double>::denorm_min());
    p.zrus();
    db.proved(QStringLiteral("COMMIT"));
}

// The sqlite3 shell, or an empty text when it is missing.
QString shell()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

// Runs the shell on a database with a script on its input; its output goes
// to vystup when that is given. Stops at the first error (-bail).
QString spustShell(const QString& databaze, const QStringList& argumenty, const QString& vstup = QString(),
                   const QString& vystup = QString())
{
    QProcess p;
    if (!vstup.isEmpty())
        p.setStandardInputFile(vstup);
    if (!vystup.isEmpty())
        p.setStandardOutputFile(vystup);
    p.start(shell(), QStringList{QStringLiteral("-bail"), databaze} + argumenty);
    if (!p.waitForFinished(120000))
        return QStringLiteral("the shell did not finish");
    const QString chyby = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !chyby.isEmpty())
        return QStringLiteral("shell exit %1: %2").arg(p.exitCode()).arg(chyby);
    return QString();
}

} // namespace

// A scratch folder in memory where there is one: the many small databases
// cost no syncs there.
QString vzorSlozky()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/test_zaloha_XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/test_zaloha_XXXXXX");
}

class TestZaloha : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar{vzorSlozky()};
    int m_cislo = 0;

    QString cesta(const QString& jmeno) const { return m_adresar.filePath(jmeno); }
    QString novy(const QString& pripona) { return cesta(QStringLiteral("s%1%2").arg(++m_cislo).arg(pripona)); }

    // Dumps the database into a new file and returns its name.
    QString zaloha(const QString& databaze)
    {
        const QString soubor = novy(QStringLiteral(".sql"));
        Spojeni db;
        db.otevri(databaze);
        if (!Zaloha_SQL(db, soubor))
            return QString();
        return soubor;
    }

    // Runs a script file into a new database (foreign keys on, as a user may
    // have them) and returns the database's name; fills stav.
    QString obnov(const QString& skript, StavSkriptu& stav, const QString& dotazPoBehu = QString(), QString* odpoved = nullptr)
    {
        const QString soubor = novy(QStringLiteral(".sqlite"));
        Spojeni db;
        db.otevri(soubor);
        db.proved(QStringLiteral("PRAGMA foreign_keys=ON"));
        if (!spustSkriptZeSouboru(db, skript, stav))
            return QString();
        // Asked on the connection that ran the script.
        if (odpoved)
            *odpoved = dotaz(db, dotazPoBehu);
        return soubor;
    }

private slots:
    void initTestCase()
    {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    // --------------------------------------------------- the round trips

    void obnovaDatabaze_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("nahodnaRealna");
        QTest::addColumn<bool>("dumpShellu"); // the shell's .dump restores this database

        QTest::newRow("empty database") << "" << false << true;
        QTest::newRow("odd names") << QString::fromUtf8(
            "CREATE TABLE \"moje \"\"data\"\"\" (\"první sloupec\" TEXT, [select] INT, `order` REAL);"
            "INSERT INTO \"moje \"\"data\"\"\" VALUES ('a', 1, 1.5), ('b;--', 2, NULL);"
            "CREATE TABLE \"x\ny\" (a); INSERT INTO \"x\ny\" VALUES ('z');"
            "CREATE TABLE \"t \" (a); INSERT INTO \"t \" VALUES (1);"
            "CREATE TABLE \"rowid\" (x); INSERT INTO \"rowid\" VALUES (1);"
            "CREATE TABLE Objednávky (číslo INTEGER PRIMARY KEY, \"poznámka\" TEXT DEFAULT 'a;b -- c /* d */');"
            "INSERT INTO Objednávky DEFAULT VALUES; INSERT INTO Objednávky VALUES (7, 'ř');"
            "CREATE TABLE \"sqlite\" (a); INSERT INTO \"sqlite\" VALUES ('x');") << false << true;
        QTest::newRow("comments, line ends and constraints in the schema") << QString::fromUtf8(
            "CREATE TABLE k ( -- první sloupec; \r\n a INTEGER NOT NULL DEFAULT 5, /* druhý; sloupec */\n"
            " b TEXT COLLATE NOCASE CHECK (b <> 'x;y'),\r c UNIQUE, d DEFAULT (1 + 2), e DEFAULT '--',"
            " UNIQUE (a, b));"
            "INSERT INTO k (b, c) VALUES ('P', 1), ('q', 2); INSERT INTO k VALUES (-1, 'r', 3, 4, 'e');"
            "CREATE INDEX k_b ON k (b) WHERE a > 0; CREATE INDEX k_vyraz ON k (lower(b), a DESC);"
            "CREATE UNIQUE INDEX \"k \"\"unikát\"\"\" ON k (c COLLATE NOCASE);"
            "CREATE TABLE kopie AS SELECT a, b AS \"b;\" FROM k;") << false << true;
        QTest::newRow("rowids: aliases, gaps, shadowed names") <<
            "CREATE TABLE bez (a, b); INSERT INTO bez VALUES ('c', 1), ('a', 2), ('b', 3), (NULL, 4);"
            "DELETE FROM bez WHERE b = 2; INSERT INTO bez (rowid, a) VALUES (1000000, 'x'), (-5, 'záporné');"
            "CREATE INDEX bez_a ON bez (a);"
            "CREATE TABLE desc_klic (x INTEGER PRIMARY KEY DESC, y); INSERT INTO desc_klic VALUES (5, 'a'), (-3, 'b');"
            "DELETE FROM desc_klic WHERE x = 5; INSERT INTO desc_klic VALUES (9, 'c');"
            "CREATE TABLE zastinene (rowid TEXT, oid TEXT, _rowid_ TEXT, v);"
            "INSERT INTO zastinene VALUES ('r', 'o', '_', 1), ('r2', 'o2', '_2', 2);"
            "CREATE TABLE castecne (rowid TEXT, Oid INT, v); INSERT INTO castecne VALUES ('r', 1, 1);"
            "INSERT INTO castecne (_rowid_, rowid, v) VALUES (77, 's', 2);"
            "CREATE TABLE klic_text (k TEXT PRIMARY KEY, v); INSERT INTO klic_text VALUES ('b', 1), ('a', 2);"
            "DELETE FROM klic_text WHERE k = 'b'; INSERT INTO klic_text VALUES ('c', 3);"
            "CREATE TABLE velky_alias (ID integer primary key asc, v); INSERT INTO velky_alias VALUES (-9, 'x'), (4, 'y');"
            << false << true;
        QTest::newRow("WITHOUT ROWID and STRICT") <<
            "CREATE TABLE w (a TEXT, b INT, c, PRIMARY KEY (b DESC, a COLLATE NOCASE)) WITHOUT ROWID;"
            "INSERT INTO w VALUES ('X', 1, 'p'), ('y', 1, 'q'), ('a', 2, NULL);"
            "CREATE TABLE s (id INTEGER PRIMARY KEY, n TEXT NOT NULL, r REAL, b BLOB, a ANY) STRICT;"
            "INSERT INTO s VALUES (1, 'x', 1.5, X'00', 'text'), (2, 'y', 2, NULL, 3), (3, 'z', NULL, X'', 2.5);"
            "CREATE TABLE ws (k INT PRIMARY KEY, v TEXT) STRICT, WITHOUT ROWID; INSERT INTO ws VALUES (2, 'b'), (1, 'a');"
            << false << true;
        QTest::newRow("AUTOINCREMENT and sqlite_sequence") <<
            "CREATE TABLE ai (id INTEGER PRIMARY KEY AUTOINCREMENT, v);"
            "INSERT INTO ai (v) VALUES ('a'), ('b'), ('c'); DELETE FROM ai WHERE id = 3;"
            "CREATE TABLE ai2 (id INTEGER PRIMARY KEY AUTOINCREMENT, v);"
            "CREATE TABLE ai3 (id INTEGER PRIMARY KEY AUTOINCREMENT, v); INSERT INTO ai3 VALUES (50, 'x');"
            "UPDATE sqlite_sequence SET seq = 70 WHERE name = 'ai3';" << false << true;
        // The shell's .dump empties a sqlite_sequence that its script never makes.
        QTest::newRow("sqlite_sequence left without an AUTOINCREMENT table") <<
            "CREATE TABLE x (id INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO x DEFAULT VALUES; DROP TABLE x;"
            "CREATE TABLE t (a); INSERT INTO t VALUES (1); INSERT INTO sqlite_sequence VALUES ('zbytek', 5);"
            "CREATE TABLE pozdeji (id INTEGER PRIMARY KEY AUTOINCREMENT, v);" << false << false;
        QTest::newRow("FTS5") << QString::fromUtf8(
            "CREATE VIRTUAL TABLE f USING fts5(nazev, text);"
            "INSERT INTO f VALUES ('Žluťoučký kůň', 'úpěl ďábelské ódy'), ('druhý', 'řádek' || char(13, 10) || 'další');"
            "INSERT INTO f (rowid, nazev, text) VALUES (100, 'sto', 'kůň a x'); DELETE FROM f WHERE rowid = 2;"
            "CREATE TABLE clanky (titulek TEXT); INSERT INTO clanky VALUES ('první kůň'), ('druhý'), ('třetí kůň');"
            "DELETE FROM clanky WHERE rowid = 2; INSERT INTO clanky (rowid, titulek) VALUES (40, 'čtyřicátý kůň');"
            "CREATE VIRTUAL TABLE fc USING fts5(titulek, content='clanky');"
            "INSERT INTO fc (fc) VALUES ('rebuild');"
            "CREATE TABLE f_poznamky (a); INSERT INTO f_poznamky VALUES (1);") << false << true;
        QTest::newRow("other virtual tables") <<
            "CREATE VIRTUAL TABLE rt USING rtree(id, x0, x1); INSERT INTO rt VALUES (1, 0.5, 1.5), (7, -2, 3);"
            "CREATE VIRTUAL TABLE f4 USING fts4(x); INSERT INTO f4 VALUES ('abc def'), ('ghi');" << false << true;
        QTest::newRow("generated columns") <<
            "CREATE TABLE g (a INTEGER, b TEXT, c INTEGER GENERATED ALWAYS AS (a * 2) VIRTUAL,"
            " d TEXT AS (upper(b)) STORED, e AS (a + c));"
            "INSERT INTO g (a, b) VALUES (1, 'x'), (NULL, 'y'), (3, NULL);"
            "CREATE TABLE gw (k INTEGER PRIMARY KEY, g2 AS (k || 'x') STORED, v) ; INSERT INTO gw (k, v) VALUES (5, 'v');"
            "CREATE TABLE gs (a INT, b INT AS (a + 1) STORED) STRICT; INSERT INTO gs (a) VALUES (1);" << false << true;
        QTest::newRow("foreign keys with cycles") <<
            "CREATE TABLE a (id INTEGER PRIMARY KEY, b_id INTEGER REFERENCES b (id));"
            "CREATE TABLE b (id INTEGER PRIMARY KEY, a_id INTEGER NOT NULL REFERENCES a (id));"
            "INSERT INTO a VALUES (1, 1), (2, 2); INSERT INTO b VALUES (1, 2), (2, 1);"
            "CREATE TABLE strom (id INTEGER PRIMARY KEY, rodic INTEGER REFERENCES strom (id) ON DELETE CASCADE);"
            "INSERT INTO strom VALUES (1, 3), (3, 1), (5, 99);" << false << true;
        QTest::newRow("a trigger that writes into another table") << QString::fromUtf8(
            "CREATE TABLE zbozi (id INTEGER PRIMARY KEY, nazev TEXT);"
            "CREATE TABLE zurnal (kdy INTEGER, co TEXT);"
            "CREATE TRIGGER zbozi_vlozeni AFTER INSERT ON zbozi BEGIN\r\n"
            "  INSERT INTO zurnal VALUES (new.id, 'vloženo; ' || new.nazev);\r\n"
            "  UPDATE zurnal SET co = co || ' END;' WHERE kdy = new.id; END;"
            "CREATE TRIGGER zbozi_mazani BEFORE DELETE ON zbozi BEGIN INSERT INTO zurnal VALUES (old.id, 'smazáno'); END;"
            "INSERT INTO zbozi (nazev) VALUES ('a'), ('b'); DELETE FROM zbozi WHERE id = 1;") << false << true;
        QTest::newRow("views over views") <<
            "CREATE TABLE t (x); INSERT INTO t VALUES (1), (2), (3);"
            "CREATE VIEW v1 AS SELECT x FROM t WHERE x > 1;"
            "CREATE VIEW v2 AS SELECT x * 2 AS y FROM v1;"
            "CREATE VIEW v3 AS SELECT * FROM v2 JOIN v1 ON y = x;"
            "DROP VIEW v1; CREATE VIEW v1 AS SELECT x FROM t WHERE x > 0;"
            "CREATE TRIGGER v2_misto INSTEAD OF INSERT ON v2 BEGIN INSERT INTO t VALUES (new.y); END;" << false << true;
        QTest::newRow("user_version and application_id") <<
            "PRAGMA user_version = 2024; PRAGMA application_id = -123456; CREATE TABLE t (a); INSERT INTO t VALUES (1);"
            << false << true;
        QTest::newRow("UTF-16 database") << QString::fromUtf8(
            "PRAGMA encoding = 'UTF-16le'; CREATE TABLE \"Žluť\" (a TEXT, b);"
            "INSERT INTO \"Žluť\" VALUES ('kůň 日本 😀', X'00'), ('a' || char(13, 10) || 'b', 'it''s');"
            "CREATE INDEX \"Žluť_a\" ON \"Žluť\" (a);") << false << true;
        // Texts that UTF-8 cannot carry as the database stores them: a NUL
        // character, halves of surrogate pairs; a long text with line breaks.
        QTest::newRow("UTF-16 texts that UTF-8 cannot carry") << QString::fromUtf8(
            "PRAGMA encoding = 'UTF-16le'; CREATE TABLE u (a TEXT);"
            "INSERT INTO u VALUES ('a' || char(0) || 'b'), (CAST(X'00D8' AS TEXT)), (CAST(X'00DC4100' AS TEXT)),"
            " (CAST(X'3DD800DE' AS TEXT)), (char(0)), (replace(hex(zeroblob(300000)), '00', 'ř' || char(10)));")
            << false << false;
        QTest::newRow("UTF-16 big-endian") << QString::fromUtf8(
            "PRAGMA encoding = 'UTF-16be'; CREATE TABLE u (a TEXT);"
            "INSERT INTO u VALUES ('kůň'), ('a' || char(0) || 'b'), (CAST(X'D800' AS TEXT));") << false << false;
        QTest::newRow("page size and incremental auto_vacuum") <<
            "PRAGMA page_size = 8192; PRAGMA auto_vacuum = INCREMENTAL; CREATE TABLE t (a); INSERT INTO t VALUES (1);"
            << false << true;
        QTest::newRow("empty tables") <<
            "CREATE TABLE e (a); CREATE TABLE ew (k PRIMARY KEY) WITHOUT ROWID;"
            "CREATE TABLE ea (id INTEGER PRIMARY KEY AUTOINCREMENT); CREATE INDEX e_a ON e (a);" << false << true;
        QTest::newRow("edge values") << QString::fromUtf8(
            "CREATE TABLE h (id INTEGER PRIMARY KEY, v);"
            "INSERT INTO h (v) VALUES (9223372036854775807), (-9223372036854775808), (0), (-1), (1.7976931348623157e308),"
            " (-1.7976931348623157e308), (2.2250738585072014e-308), (4.9406564584124654e-324), (1e308 * 10),"
            " (-1e308 * 10), (0.1), (1.0 / 3), (-0.0), (6.0288982689592935e-19), (6.725823334794381e274),"
            " (9007199254740993.0), (1e15), (123456789012345678.0), (X''), (X'00'), (X'00FF0010'), (zeroblob(5)),"
            " ('a' || char(13) || 'b'), ('c' || char(10) || 'd'), ('e' || char(13, 10) || 'f'), (char(13)), (char(10)),"
            " ('\\n'), ('\\r' || char(13) || '\\r1'), ('it''s'), (''), (NULL), (' '), ('Žluťoučký kůň 日本 😀'),"
            " (CAST(X'610062' AS TEXT)), (CAST(X'FFFE41' AS TEXT)), (CAST(X'C3' AS TEXT)), ('x' || char(0)),"
            " ('replace(''a'', ''b'', ''c'')'), ('9e999'), ('0x10'), ('1'), ('1.0');"
            "CREATE TABLE hr (r REAL); INSERT INTO hr VALUES (1.0), (-0.0), (3), (1e15), (1e16), (123456789012345678),"
            " (0.5), ('12'), ('abc'), (X'01');"
            "CREATE TABLE hi (i INTEGER, n NUMERIC, t TEXT);"
            "INSERT INTO hi VALUES ('12', '1.50', 12), ('abc', '1e3', 1.5), (1.5, 'x', X'00'), (9.2233720368547758e18, 3.0, NULL);")
            << true << true;
        QTest::newRow("big tables") <<
            "CREATE TABLE velka (id INTEGER PRIMARY KEY, t TEXT, r REAL);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2500)"
            " INSERT INTO velka SELECT x * 3, 'řádek ' || x, x / 7.0 FROM c;"
            "CREATE TABLE obri (b BLOB, t TEXT);"
            "INSERT INTO obri VALUES (zeroblob(700000), NULL), (randomblob(700000), hex(randomblob(400000))), (zeroblob(10), 'x');"
            << false << true;
        QTest::newRow("statistics (ANALYZE)") <<
            "CREATE TABLE t (a, b); CREATE INDEX t_a ON t (a); CREATE INDEX t_ab ON t (a, b);"
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 50) INSERT INTO t SELECT x % 7, x FROM c;"
            "ANALYZE;" << false << true;
    }

    // Each database dumped by the program and restored by its script run
    // into a new file is the same database; the restored one dumps to the
    // same bytes. The sqlite3 shell reads the program's dump to the same
    // database, and the program runs the shell's .dump of it to the same
    // database as the shell does.
    void obnovaDatabaze()
    {
        QFETCH(QString, sql);
        QFETCH(bool, nahodnaRealna);
        QFETCH(bool, dumpShellu);
        const QString zdroj = novy(QStringLiteral(".sqlite"));
        {
            Spojeni db;
            db.otevri(zdroj);
            if (!sql.isEmpty())
                db.proved(sql);
            if (nahodnaRealna)
                vlozNahodnaRealna(db);
        }
        const QByteArray puvodni = precti(zdroj);

        const QString skript = zaloha(zdroj);
        QVERIFY(!skript.isEmpty());
        QCOMPARE(precti(zdroj), puvodni); // the dump changes nothing
        const QByteArray text = precti(skript);
        QVERIFY(text.startsWith("PRAGMA foreign_keys=OFF;\r\nBEGIN TRANSACTION;\r\n"));
        QVERIFY(text.endsWith("COMMIT;\r\n"));
        QVERIFY2(precti(zaloha(zdroj)) == text, "the same database gave another file");

        StavSkriptu stav;
        const bool fts = dotaz(zdroj, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'f' AND sql LIKE '%fts5%'")) == QLatin1String("1");
        QString odpoved;
        const QString kopie = obnov(skript, stav, fts ? QStringLiteral("SELECT group_concat(rowid) FROM f WHERE f MATCH 'kůň'") : QString(),
                                    fts ? &odpoved : nullptr);
        QVERIFY(!kopie.isEmpty());
        QVERIFY(stav.prikazu > 0);
        porovnej(zdroj, kopie);
        if (QTest::currentTestFailed())
            return;
        // The restored database gives the same file again.
        const QString znovu = zaloha(kopie);
        QCOMPARE(precti(znovu), text);
        if (fts) {
            // The connection that ran the script knows the virtual table at
            // once, and the copied index is sound and answers.
            QCOMPARE(odpoved, QStringLiteral("1,100"));
            Spojeni db;
            db.otevri(kopie);
            db.proved(QStringLiteral("INSERT INTO f (f) VALUES ('integrity-check'); INSERT INTO fc (fc) VALUES ('integrity-check');"));
            QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(rowid) FROM fc WHERE fc MATCH 'kůň'")), QStringLiteral("1,3,40"));
        }

        if (shell().isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        // The shell's .read of the program's dump.
        const QString zeShellu = novy(QStringLiteral(".sqlite"));
        QString vystup = spustShell(zeShellu, {}, skript);
        QVERIFY2(vystup.isEmpty(), qPrintable(vystup));
        porovnej(zdroj, zeShellu, true, true);
        if (!dumpShellu)
            return;
        // The program's run of the shell's .dump, against the shell's .read of it.
        const QString dumpShellu_ = novy(QStringLiteral(".sql"));
        vystup = spustShell(zdroj, {QStringLiteral(".dump")}, QString(), dumpShellu_);
        QVERIFY2(vystup.isEmpty(), qPrintable(vystup));
        const QString shellem = novy(QStringLiteral(".sqlite"));
        vystup = spustShell(shellem, {}, dumpShellu_);
        QVERIFY2(vystup.isEmpty(), qPrintable(vystup));
        const QString programem = obnov(dumpShellu_, stav, fts ? QStringLiteral("SELECT group_concat(rowid) FROM f WHERE f MATCH 'kůň'") : QString(),
                                        fts ? &odpoved : nullptr);
        QVERIFY(!programem.isEmpty());
        porovnej(shellem, programem, true, true);
        if (fts)
            QCOMPARE(odpoved, QStringLiteral("1,100"));
    }

    // ---------------------------------------------------- the dump itself

    // Ten thousand REALs of random bits, each with a text and now and then
    // a blob of 600 kB: SQLite reads the literals back in batches while the
    // bytes wait, across the writer's blocks, the most literals of a batch
    // and the limit of the bytes that wait; the ones it would read back
    // otherwise (about one in two hundred) come out as exact expressions in
    // their places. SQLite compares the restored copy.
    void mnohoRealnychPresBloky()
    {
        const QString zdroj = novy(QStringLiteral(".sqlite"));
        {
            Spojeni db;
            db.otevri(zdroj);
            vlozNahodnaRealna(db, 10000);
            db.proved(QStringLiteral("UPDATE nahodna SET v = CASE WHEN rowid % 5000 = 7 THEN randomblob(600000)"
                                     " ELSE 'řádek ' || rowid || ' it''s' END;"));
        }
        StavSkriptu stav;
        const QString skript = zaloha(zdroj);
        QVERIFY(precti(skript).contains("(CAST("));
        const QString kopie = obnov(skript, stav);
        QVERIFY(!kopie.isEmpty());
        porovnej(zdroj, kopie);
    }


    // The bytes of a small backup, written by hand: the settings, each table
    // with its rows in rowid or key order (not in the order of their
    // inserts), literals without raw line breaks, then the index and the
    // view.
    void zalohaPrikladu()
    {
        const QString zdroj = novy(QStringLiteral(".sqlite"));
        {
            Spojeni db;
            db.otevri(zdroj);
            db.proved(QString::fromUtf8(
                "PRAGMA user_version = 3;"
                "CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno TEXT, vaha REAL, foto BLOB);"
                "INSERT INTO osoby VALUES (2, 'první' || char(13, 10) || 'druhý', NULL, NULL), (1, 'Jan ''Honza''', 72.5, X'00FF');"
                "CREATE TABLE znacky (k TEXT PRIMARY KEY, v) WITHOUT ROWID;"
                "INSERT INTO znacky VALUES ('b', 2), ('a', 1);"
                "CREATE TABLE poznamky (text); INSERT INTO poznamky (rowid, text) VALUES (9, 'devět'), (5, 'pět');"
                "CREATE INDEX osoby_jmeno ON osoby (jmeno);"
                "CREATE VIEW lehci AS SELECT * FROM osoby WHERE vaha < 80;"));
        }
        const QString skript = zaloha(zdroj);
        QCOMPARE(precti(skript), precti(QStringLiteral(TABULOMAT_GOLDEN "/zaloha_priklad.sql")));
    }

    // The restored database lists its objects in the order of the
    // original's sqlite_schema (indexes, views and triggers among the tables
    // where they stood, a view made anew after the views that use it), and
    // the sqlite3 shell's .dump of both is the same text.
    void poradiSchematu()
    {
        const QString zdroj = novy(QStringLiteral(".sqlite"));
        {
            Spojeni db;
            db.otevri(zdroj);
            db.proved(QStringLiteral(
                "CREATE TABLE a (id INTEGER PRIMARY KEY, x);"
                "CREATE INDEX a_x ON a (x);"
                "CREATE VIEW v_a AS SELECT * FROM a;"
                "CREATE TABLE zurnal (co);"
                "CREATE TRIGGER a_vlozeni AFTER INSERT ON a BEGIN INSERT INTO zurnal VALUES ('a ' || new.x); END;"
                "CREATE TABLE b (id INTEGER PRIMARY KEY, a_id REFERENCES a (id));"
                "CREATE VIEW v_b AS SELECT b.id, v_a.x FROM b JOIN v_a ON a_id = v_a.id;"
                "CREATE UNIQUE INDEX b_a ON b (a_id);"
                "CREATE TRIGGER v_b_vlozeni INSTEAD OF INSERT ON v_b BEGIN INSERT INTO b (a_id) VALUES (new.x); END;"
                "INSERT INTO a VALUES (1, 'p'), (2, 'q'); INSERT INTO b VALUES (1, 2);"
                "DROP VIEW v_a; CREATE VIEW v_a AS SELECT id, x FROM a WHERE id > 0;"
                "CREATE TABLE c (k TEXT PRIMARY KEY) WITHOUT ROWID; CREATE INDEX c_k ON c (k DESC);"));
        }
        StavSkriptu stav;
        const QString kopie = obnov(zaloha(zdroj), stav);
        QVERIFY(!kopie.isEmpty());
        porovnej(zdroj, kopie);
        const QString poradi = QStringLiteral("SELECT group_concat(type || ' ' || name, ', ') FROM "
                                              "(SELECT type, name FROM sqlite_schema ORDER BY rowid)");
        QCOMPARE(dotaz(kopie, poradi), dotaz(zdroj, poradi));
        QCOMPARE(dotaz(kopie, QStringLiteral("SELECT group_concat(co) FROM zurnal")), QStringLiteral("a p,a q"));
        if (shell().isEmpty())
            QSKIP("the sqlite3 shell is not installed");
        const QString dumpZdroje = novy(QStringLiteral(".sql"));
        const QString dumpKopie = novy(QStringLiteral(".sql"));
        QString vystup = spustShell(zdroj, {QStringLiteral(".dump")}, QString(), dumpZdroje);
        QVERIFY2(vystup.isEmpty(), qPrintable(vystup));
        vystup = spustShell(kopie, {QStringLiteral(".dump")}, QString(), dumpKopie);
        QVERIFY2(vystup.isEmpty(), qPrintable(vystup));
        QCOMPARE(precti(dumpKopie), precti(dumpZdroje));
    }

    // A TEMP table of the same name on the restoring connection (and the
    // TEMP sqlite_sequence that an AUTOINCREMENT TEMP table makes) takes
    // none of the rows, the sequence, the index or the trigger: all of them
    // go into main.
    void tempTabulkaStejnehoJmena()
    {
        const QString zdroj = novy(QStringLiteral(".sqlite"));
        {
            Spojeni db;
            db.otevri(zdroj);
            db.proved(QStringLiteral(
                "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, x);"
                "INSERT INTO t (x) VALUES ('a'), ('b'); UPDATE sqlite_sequence SET seq = 40;"
                "CREATE INDEX t_x ON t (x); CREATE TABLE zurnal (co);"
                "CREATE TRIGGER t_vlozeni AFTER INSERT ON t BEGIN INSERT INTO zurnal VALUES (new.x); END;"));
        }
        const QString skript = zaloha(zdroj);
        const QString kopie = novy(QStringLiteral(".sqlite"));
        Spojeni db;
        db.otevri(kopie);
        db.proved(QStringLiteral("CREATE TEMP TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, x);"
                                 "CREATE TEMP TABLE zurnal (co);"));
        StavSkriptu stav;
        QVERIFY(spustSkriptZeSouboru(db, skript, stav));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT count(*) FROM temp.t")), QStringLiteral("0"));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT count(*) FROM temp.sqlite_sequence")), QStringLiteral("0"));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT count(*) FROM temp.sqlite_schema")), QStringLiteral("3"));
        // The trigger watches main.t.
        db.proved(QStringLiteral("INSERT INTO main.t (x) VALUES ('c')"));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(co) FROM main.zurnal")), QStringLiteral("c"));
        db.zavri();
        QCOMPARE(dotaz(kopie, QStringLiteral("SELECT group_concat(id || x) FROM t")), QStringLiteral("1a,2b,41c"));
        QCOMPARE(dotaz(kopie, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index'")), QStringLiteral("t_x"));
    }

    // A long text with line breaks comes back on a connection that takes a
    // value just longer than the text: its literal is never longer than the
    // text itself (the line breaks' stand-ins would make it so), while short
    // texts keep their readable stand-ins.
    void dlouhyTextSeZalomenimi()
    {
        const qsizetype delka = kDlouhyText + 1000;
        const QString zdroj = novy(QStringLiteral(".sqlite"));
        {
            Spojeni db;
            db.otevri(zdroj);
            db.proved(QStringLiteral("CREATE TABLE t (a TEXT);"
                                     "INSERT INTO t VALUES (substr(replace(hex(zeroblob(%1)), '00', 'ab' || char(10)), 1, %2)),"
                                     " (substr(replace(hex(zeroblob(%1)), '00', 'xyz'), 1, %2)), ('a' || char(13, 10) || 'b');")
                          .arg(delka)
                          .arg(delka));
        }
        const QString skript = zaloha(zdroj);
        const QByteArray text = precti(skript);
        QCOMPARE(text.count("CAST(X'"), 1);
        QVERIFY(text.contains("replace(replace('a\\r\\nb', '\\r', char(13)), '\\n', char(10))"));
        const QString kopie = novy(QStringLiteral(".sqlite"));
        Spojeni db;
        db.otevri(kopie);
        sqlite::api().sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, int(delka + 1000));
        StavSkriptu stav;
        QVERIFY(spustSkriptZeSouboru(db, skript, stav));
        db.zavri();
        porovnej(zdroj, kopie);
    }

    // Progress: first with the total unknown while the rows are counted, then
    // every record of all tables counted; a cancel leaves an existing file as
    // it was and nothing else in its folder.
    void zalohaPrubehAZruseni()
    {
        const QString zdroj = novy(QStringLiteral(".sqlite"));
        {
            Spojeni db;
            db.otevri(zdroj);
            db.proved(QStringLiteral(
                "CREATE TABLE a (x); CREATE TABLE b (y PRIMARY KEY) WITHOUT ROWID;"
                "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300) INSERT INTO a SELECT i FROM c;"
                "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 200) INSERT INTO b SELECT i FROM c;"));
        }
        QList<QPair<qint64, qint64>> hlaseni;
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        prubeh.hlaseni = [&](const StavPrubehu& s) {
            hlaseni.append({s.radku, s.celkem});
            return true;
        };
        const QString cil = cesta(QStringLiteral("prubeh/zaloha.sql"));
        QVERIFY(QDir().mkpath(QFileInfo(cil).path()));
        Spojeni db;
        db.otevri(zdroj);
        QVERIFY(Zaloha_SQL(db, cil, prubeh));
        QVERIFY(hlaseni.size() >= 3);
        QCOMPARE(hlaseni.at(0), (QPair<qint64, qint64>(0, -1)));
        QCOMPARE(hlaseni.at(1), (QPair<qint64, qint64>(0, 500)));
        QCOMPARE(hlaseni.constLast(), (QPair<qint64, qint64>(500, 500)));
        const QByteArray novy_ = precti(cil);

        const QByteArray stary("starý obsah\r\n");
        QVERIFY(zapis(cil, stary));
        prubeh.hlaseni = [](const StavPrubehu& s) { return s.celkem < 0 || s.radku < 250; };
        QVERIFY(!Zaloha_SQL(db, cil, prubeh));
        QCOMPARE(precti(cil), stary);
        QCOMPARE(QDir(QFileInfo(cil).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zaloha.sql")});
        QVERIFY(!db.transakceAktivni());
        // Uncancelled, the same file as before.
        prubeh.hlaseni = {};
        QVERIFY(Zaloha_SQL(db, cil, prubeh));
        QCOMPARE(precti(cil), novy_);
    }

    // Inside a transaction the connection has open, the backup holds what the
    // connection sees, and the transaction stays open.
    void zalohaVTransakci()
    {
        const QString zdroj = novy(QStringLiteral(".sqlite"));
        Spojeni db;
        db.otevri(zdroj);
        db.proved(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1); BEGIN; INSERT INTO t VALUES (2);"));
        const QString skript = novy(QStringLiteral(".sql"));
        QVERIFY(Zaloha_SQL(db, skript));
        QVERIFY(db.transakceAktivni());
        QVERIFY(precti(skript).contains("(1,1),\r\n(2,2);"));
        db.vratZpet();
    }

    // A text's literal (the SQL export's, shared) read back by SQLite gives
    // the same bytes, whatever special byte stands wherever in a long text
    // (the scan takes eight ordinary bytes at once).
    void literalKazdehoZnakuKdekoli()
    {
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        const QList<QByteArray> zvlastni{"'", "\r", "\n", "\r\n", QByteArray(1, '\0'), "\xC3\xA9", "\xF0\x9F\x98\x80",
                                         "\xC3", "\xFF", "\\n"};
        for (const QByteArray& znak : zvlastni) {
            for (int pozice = 0; pozice <= 20; ++pozice) {
                QByteArray text = QByteArray("abcdefghijklmnopqrst").left(pozice) + znak + QByteArray("uvwxyzABCDEFGHIJ");
                const QByteArray literal = doBajtu([&](ZapisovacBajtu& w) { sqlRetezec(w, text); });
                QVERIFY2(!literal.contains('\r') && !literal.contains('\n') && !literal.contains('\0'), literal.constData());
                Prikaz p = db.priprav(QStringLiteral("SELECT CAST(%1 AS BLOB), typeof(%1)").arg(QString::fromUtf8(literal)));
                QVERIFY(p.krok());
                QCOMPARE(p.bajty(0), text);
                QCOMPARE(p.text(1), QStringLiteral("text"));
            }
        }
    }

    // ------------------------------------------------ the statement reader

    void ctecka_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("prikazy");
        using L = QList<QByteArray>;
        QTest::newRow("two statements") << QByteArray("SELECT 1;SELECT 2;") << L{"SELECT 1;", "SELECT 2;"};
        QTest::newRow("no final semicolon") << QByteArray("SELECT 1;\nSELECT 2") << L{"SELECT 1;", "SELECT 2"};
        QTest::newRow("semicolons in literals and names")
            << QByteArray("INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`, [g;h]);x;")
            << L{"INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`, [g;h]);", "x;"};
        QTest::newRow("doubled quotes") << QByteArray("SELECT 'it''s;', \"a\"\";\";SELECT 2;")
                                        << L{"SELECT 'it''s;', \"a\"\";\";", "SELECT 2;"};
        QTest::newRow("comments") << QByteArray("SELECT 1 -- a;b\n;/* c;d */SELECT 2;")
                                  << L{"SELECT 1 -- a;b\n;", "SELECT 2;"};
        QTest::newRow("a trigger's body")
            << QByteArray("CREATE TRIGGER t AFTER INSERT ON x BEGIN INSERT INTO y VALUES (1); DELETE FROM z; END;SELECT 3;")
            << L{"CREATE TRIGGER t AFTER INSERT ON x BEGIN INSERT INTO y VALUES (1); DELETE FROM z; END;", "SELECT 3;"};
        QTest::newRow("a temporary trigger in lower case")
            << QByteArray("/* x */ create temp trigger t before delete on x begin select 1; end ; select 2;")
            << L{"create temp trigger t before delete on x begin select 1; end ;", "select 2;"};
        QTest::newRow("a table is no trigger") << QByteArray("CREATE TABLE a (b DEFAULT 'x;y'); CREATE TABLE c (d);")
                                               << L{"CREATE TABLE a (b DEFAULT 'x;y');", "CREATE TABLE c (d);"};
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFSELECT 1;") << L{"SELECT 1;"};
        QTest::newRow("unfinished literal") << QByteArray("SELECT 'abc;") << L{"SELECT 'abc;"};
        QTest::newRow("unfinished comment") << QByteArray("SELECT 1; /* x;") << L{"SELECT 1;"};
        QTest::newRow("unfinished comment in a statement") << QByteArray("SELECT 1 /* x;") << L{"SELECT 1 /* x;"};
        QTest::newRow("minus and slash") << QByteArray("SELECT 4-2/1;SELECT -1;-") << L{"SELECT 4-2/1;", "SELECT -1;", "-"};
        QTest::newRow("empty") << QByteArray() << L{};
        QTest::newRow("CR LF") << QByteArray("SELECT 1;\r\nSELECT 2;\r\n") << L{"SELECT 1;", "SELECT 2;"};
        QTest::newRow("a comment's end over a star") << QByteArray("/* ** */x;/*/ ;*/y;") << L{"x;", "y;"};
        QTest::newRow("empty statements") << QByteArray(";SELECT 1;; ;\n;SELECT 2;;") << L{"SELECT 1;", "SELECT 2;"};
        QTest::newRow("a trigger without its END runs to the end")
            << QByteArray("CREATE TRIGGER t AFTER INSERT ON x BEGIN SELECT 1;\nINSERT INTO y VALUES (1);\n")
            << L{"CREATE TRIGGER t AFTER INSERT ON x BEGIN SELECT 1;\nINSERT INTO y VALUES (1);\n"};
        QTest::newRow("EXPLAIN CREATE TRIGGER, END in its body")
            << QByteArray("EXPLAIN CREATE TRIGGER t AFTER INSERT ON x BEGIN SELECT CASE WHEN 1 THEN 2 END; "
                          "UPDATE y SET \"end\" = 1; END; SELECT 2;")
            << L{"EXPLAIN CREATE TRIGGER t AFTER INSERT ON x BEGIN SELECT CASE WHEN 1 THEN 2 END; "
                 "UPDATE y SET \"end\" = 1; END;", "SELECT 2;"};
        QTest::newRow("words that only begin as keywords")
            << QByteArray("CREATE TABLE trigger_log (endx); CREATE TEMPORARY TABLE triggers (a); SELECT 1;")
            << L{"CREATE TABLE trigger_log (endx);", "CREATE TEMPORARY TABLE triggers (a);", "SELECT 1;"};
    }
    // Each text read in blocks of every size from one byte on gives the same
    // statements at their offsets in the text.
    void ctecka()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, prikazy);
        for (qsizetype blok : {1, 2, 3, 5, 1 << 20}) {
            QBuffer zdroj(&text);
            QVERIFY(zdroj.open(QIODevice::ReadOnly));
            CteckaPrikazu ctecka(zdroj, blok);
            QList<QByteArray> prectene;
            qint64 predchozi = 0;
            while (ctecka.dalsi()) {
                prectene.append(ctecka.text().toByteArray());
                QVERIFY(ctecka.pozice() >= predchozi);
                QCOMPARE(ctecka.konec(), ctecka.pozice() + ctecka.text().size());
                QCOMPARE(text.mid(ctecka.pozice(), ctecka.text().size()), ctecka.text().toByteArray());
                predchozi = ctecka.konec();
            }
            QCOMPARE(prectene, prikazy);
        }
    }

    // The reader ends a statement where SQLite's own sqlite3_complete says
    // it is complete: random texts of the tokens that matter (the keywords
    // of a trigger, literals, comments, lone quotes), read in blocks of
    // random sizes. Every statement read that ends with ";" is complete, and
    // no shorter piece of it that ends with ";" is; what lies between two
    // statements holds no token.
    void cteckaJakoSqlite()
    {
        const QList<QByteArray> tokeny{"CREATE", "create", "TRIGGER", "Trigger", "TEMP", "temporary", "END", "end",
                                       "EXPLAIN", "BEGIN", "SELECT", "x", "trigger_", "endx", ";", ";", ";", " ",
                                       "\n", "'a;b'", "\"c;\"", "[d;]", "`e;`", "-- k;\n", "/* m; */", "-", "/",
                                       "*", "1", "'", "/*", "--"};
        const SqliteApi& api = sqlite::api();
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        // Nothing but blanks, comments and semicolons. (SQLite's tokenizer
        // reads a "/*" that ends the text as "/" and "*", the reader as an
        // unclosed comment like any other.)
        const auto bezTokenu = [&](QByteArray usek) {
            if (usek.endsWith("/*"))
                usek += ' ';
            const char* p = usek.constData();
            const char* const konec = p + usek.size();
            while (p < konec) {
                sqlite3_stmt* stmt = nullptr;
                const char* zbytek = nullptr;
                if (api.sqlite3_prepare_v2(db.handle(), p, int(konec - p), &stmt, &zbytek) != SQLITE_OK || stmt) {
                    api.sqlite3_finalize(stmt);
                    return false;
                }
                if (zbytek <= p)
                    break;
                p = zbytek;
            }
            return true;
        };
        QRandomGenerator nahoda(26132);
        for (int pokus = 0; pokus < 3000; ++pokus) {
            QByteArray text;
            const int delka = int(nahoda.bounded(1, 30));
            for (int i = 0; i < delka; ++i) {
                text += tokeny[nahoda.bounded(int(tokeny.size()))];
                if (nahoda.bounded(2))
                    text += ' ';
            }
            QBuffer zdroj(&text);
            QVERIFY(zdroj.open(QIODevice::ReadOnly));
            CteckaPrikazu ctecka(zdroj, qsizetype(nahoda.bounded(1, 8)));
            qint64 predchozi = 0;
            while (ctecka.dalsi()) {
                const QByteArray prikaz = ctecka.text().toByteArray();
                QVERIFY2(bezTokenu(text.mid(predchozi, ctecka.pozice() - predchozi)), text.constData());
                // Only the rest of the text may be incomplete.
                if (ctecka.konec() < text.size())
                    QVERIFY2(prikaz.endsWith(';') && api.sqlite3_complete(prikaz.constData()), text.constData());
                for (qsizetype k = prikaz.indexOf(';'); k >= 0 && k + 1 < prikaz.size(); k = prikaz.indexOf(';', k + 1))
                    QVERIFY2(!api.sqlite3_complete(prikaz.left(k + 1).constData()), text.constData());
                predchozi = ctecka.konec();
            }
            QVERIFY2(bezTokenu(text.mid(predchozi)), text.constData());
        }
    }

    // ------------------------------------------------------------ the run

    void chybaSkriptu_data()
    {
        QTest::addColumn<QByteArray>("skript");
        QTest::addColumn<int>("cislo");
        QTest::addColumn<int>("radek");
        QTest::addColumn<QString>("duvod");
        const QString s = QStringLiteral("SQLite3Connection1 : ");
        QTest::newRow("syntax error") << QByteArray("INSERT INTO t VALUES (2);\nCREATE TABLE n (a);\nSELEC 1;\n") << 3 << 3
                                      << s + "near \"SELEC\": syntax error";
        QTest::newRow("after the script's own COMMIT")
            << QByteArray("BEGIN;\nINSERT INTO t VALUES (2);\nCOMMIT;\nINSERT INTO u VALUES (1);") << 4 << 4
            << s + "no such table: u";
        QTest::newRow("CR LF, lone CR and LF count as lines")
            << QByteArray("INSERT INTO t VALUES (2);\r\n\r\nINSERT INTO t VALUES (3);\rINSERT INTO t VALUES ('x' || );\n") << 3 << 4
            << s + "near \")\": syntax error";
        QTest::newRow("the line where the statement begins")
            << QByteArray("INSERT INTO t VALUES (2);\n/* comment\n */ INSERT INTO\n nic VALUES (1);") << 2 << 3
            << s + "no such table: nic";
        QTest::newRow("a constraint") << QByteArray("INSERT INTO t VALUES (2);\nCREATE UNIQUE INDEX i ON t (x);\n\n  INSERT INTO t VALUES (2);")
                                      << 3 << 4 << s + "UNIQUE constraint failed: t.x";
        QTest::newRow("COMMIT without BEGIN") << QByteArray("INSERT INTO t VALUES (2);\nCOMMIT;") << 2 << 2
                                              << s + "cannot commit - no transaction is active";
        QTest::newRow("ROLLBACK without BEGIN") << QByteArray("ROLLBACK;") << 1 << 1
                                                << s + "cannot rollback - no transaction is active";
        QTest::newRow("BEGIN inside BEGIN") << QByteArray("BEGIN;\nBEGIN;") << 2 << 2
                                            << s + "cannot start a transaction within a transaction";
        QTest::newRow("BEGIN without COMMIT")
            << QByteArray("INSERT INTO t VALUES (2);\nBEGIN TRANSACTION;\nINSERT INTO t VALUES (3);\n") << 2 << 2
            << QStringLiteral("Transakce, kterou příkaz otevřel, nemá do konce souboru COMMIT.");
        QTest::newRow("a NUL byte") << QByteArray("INSERT INTO t VALUES (2);\nSELECT 'a\0b';", 39) << 2 << 2
                                    << QStringLiteral("Příkaz obsahuje znak NUL.");
        QTest::newRow("writable_schema left on") << QByteArray("PRAGMA writable_schema=ON;\nINSERT INTO t VALUES (2);\nx;")
                                                 << 3 << 3 << s + "near \"x\": syntax error";
    }
    // Any error rolls the whole file back; the message names the statement's
    // number, its line and SQLite's reason; the connection has no transaction
    // and its settings as before.
    void chybaSkriptu()
    {
        QFETCH(QByteArray, skript);
        QFETCH(int, cislo);
        QFETCH(int, radek);
        QFETCH(QString, duvod);
        const QString databaze = novy(QStringLiteral(".sqlite"));
        Spojeni db;
        db.otevri(databaze);
        db.proved(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1); PRAGMA foreign_keys=ON;"));
        const QString soubor = cesta(QStringLiteral("chybny skript.sql"));
        QVERIFY(zapis(soubor, skript));
        StavSkriptu stav;
        QString chyba;
        try {
            spustSkriptZeSouboru(db, soubor, stav);
        } catch (const Chyba& e) {
            chyba = e.zprava();
        }
        QCOMPARE(stav.chybnyPrikaz, qint64(cislo));
        QCOMPARE(stav.radek, qint64(radek));
        QCOMPARE(stav.duvod, duvod);
        QCOMPARE(chyba, QStringLiteral("Příkaz č. %1 na řádku %2 souboru „chybny skript.sql“ skončil chybou; "
                                       "žádná změna ze souboru nezůstala v databázi.\r\n%3").arg(cislo).arg(radek).arg(duvod));
        QVERIFY(!db.transakceAktivni());
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1"));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(name) FROM sqlite_schema")), QStringLiteral("t"));
        QCOMPARE(dotaz(db, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));
        QCOMPARE(dotaz(db, QStringLiteral("PRAGMA writable_schema")), QStringLiteral("0"));
        db.zavri();
        QCOMPARE(dotaz(databaze, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1"));
    }

    // A script with transactions of its own: BEGIN, COMMIT, END, ROLLBACK,
    // savepoints; rows a statement returns are dropped; all of it commits at
    // the end.
    void vlastniTransakceSkriptu()
    {
        Spojeni db;
        db.otevri(novy(QStringLiteral(".sqlite")));
        db.proved(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        const QByteArray skript = "BEGIN; INSERT INTO t VALUES (2); COMMIT;\n"
                                  "BEGIN TRANSACTION; INSERT INTO t VALUES (3); ROLLBACK;\n"
                                  "begin immediate; INSERT INTO t VALUES (4); END TRANSACTION;\n"
                                  "SAVEPOINT a; INSERT INTO t VALUES (5); ROLLBACK TO a; INSERT INTO t VALUES (6); RELEASE a;\n"
                                  "SELECT * FROM t; -- rows that nobody reads\n";
        const QString soubor = novy(QStringLiteral(".sql"));
        // A savepoint that does not exist fails as SQLite fails it, and
        // takes the script's committed blocks with it.
        QVERIFY(zapis(soubor, skript + "BEGIN DEFERRED TRANSACTION; ROLLBACK TRANSACTION TO SAVEPOINT nic;\n"));
        StavSkriptu stav;
        QVERIFY_THROWS_EXCEPTION(Chyba, spustSkriptZeSouboru(db, soubor, stav));
        QCOMPARE(stav.duvod, QStringLiteral("SQLite3Connection1 : no such savepoint: nic"));
        QCOMPARE(stav.chybnyPrikaz, qint64(17));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1"));

        QVERIFY(zapis(soubor, skript));
        QVERIFY(spustSkriptZeSouboru(db, soubor, stav));
        QCOMPARE(stav.prikazu, qint64(15));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1,2,4,6"));
        QVERIFY(!db.transakceAktivni());
    }

    // Inside a transaction that the connection has open the run is nested:
    // a success leaves its changes in that transaction, a failure takes back
    // only the file's.
    void vTransakciUzivatele()
    {
        Spojeni db;
        db.otevri(novy(QStringLiteral(".sqlite")));
        db.proved(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1); BEGIN; INSERT INTO t VALUES (7);"));
        const QString dobry = novy(QStringLiteral(".sql"));
        QVERIFY(zapis(dobry, "INSERT INTO t VALUES (2);"));
        const QString spatny = novy(QStringLiteral(".sql"));
        QVERIFY(zapis(spatny, "INSERT INTO t VALUES (3); INSERT INTO nic VALUES (1);"));
        StavSkriptu stav;
        QVERIFY(spustSkriptZeSouboru(db, dobry, stav));
        QVERIFY(db.transakceAktivni());
        QVERIFY_THROWS_EXCEPTION(Chyba, spustSkriptZeSouboru(db, spatny, stav));
        QVERIFY(db.transakceAktivni());
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1,7,2"));
        db.vratZpet();
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1"));
    }

    // The leading PRAGMA foreign_keys of a .dump counts (it would not inside
    // the run's transaction): rows that reference rows further on load with
    // the checks on before the run. A failure puts the setting back.
    void ciziKliceNaZacatku()
    {
        Spojeni db;
        db.otevri(novy(QStringLiteral(".sqlite")));
        db.proved(QStringLiteral("PRAGMA foreign_keys=ON"));
        const QByteArray tabulky = "CREATE TABLE a (id INTEGER PRIMARY KEY, b INTEGER REFERENCES b (id));\n"
                                   "CREATE TABLE b (id INTEGER PRIMARY KEY, a INTEGER REFERENCES a (id));\n"
                                   "INSERT INTO a VALUES (1, 1); INSERT INTO b VALUES (1, 1);\n";
        const QString soubor = novy(QStringLiteral(".sql"));
        QVERIFY(zapis(soubor, "PRAGMA foreign_keys=OFF;\nBEGIN TRANSACTION;\n" + tabulky + "x;\nCOMMIT;\n"));
        StavSkriptu stav;
        QVERIFY_THROWS_EXCEPTION(Chyba, spustSkriptZeSouboru(db, soubor, stav));
        QCOMPARE(stav.chybnyPrikaz, qint64(7));
        QCOMPARE(dotaz(db, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT count(*) FROM sqlite_schema")), QStringLiteral("0"));
        QVERIFY(zapis(soubor, "PRAGMA foreign_keys=OFF;\nBEGIN TRANSACTION;\n" + tabulky + "COMMIT;\n"));
        QVERIFY(spustSkriptZeSouboru(db, soubor, stav));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT count(*) FROM a JOIN b ON a.b = b.id")), QStringLiteral("1"));
        // The leading OFF was for the run only.
        QCOMPARE(dotaz(db, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));
    }

    // After a run that succeeds, foreign_keys is what it was before, unless
    // the script ends with a PRAGMA foreign_keys that sets it (only COMMIT or
    // END behind it): SQLite ignored that one inside the run's transaction,
    // and it runs after the commit. One in the middle of the script counts
    // no more than it does in the sqlite3 shell.
    void ciziKlicePoBehu_data()
    {
        QTest::addColumn<bool>("predtim");
        QTest::addColumn<QByteArray>("skript");
        QTest::addColumn<bool>("potom");
        const QByteArray zaloha = "PRAGMA foreign_keys=OFF;\nBEGIN TRANSACTION;\nCREATE TABLE a (x);\nCOMMIT;\n";
        QTest::newRow("a backup, checks on before") << true << zaloha << true;
        QTest::newRow("a backup, checks off before") << false << zaloha << false;
        QTest::newRow("a closing ON after the script's COMMIT")
            << false << zaloha + "PRAGMA foreign_keys=ON;\n" << true;
        QTest::newRow("a closing OFF before the script's COMMIT")
            << true << QByteArray("BEGIN; CREATE TABLE a (x); PRAGMA main.foreign_keys = 0; END TRANSACTION;") << false;
        QTest::newRow("one in the middle") << true
                                          << QByteArray("BEGIN; PRAGMA foreign_keys=OFF; CREATE TABLE a (x); COMMIT;")
                                          << true;
        QTest::newRow("nothing but the pragma") << true << QByteArray("PRAGMA foreign_keys(0);") << false;
    }
    void ciziKlicePoBehu()
    {
        QFETCH(bool, predtim);
        QFETCH(QByteArray, skript);
        QFETCH(bool, potom);
        Spojeni db;
        db.otevri(novy(QStringLiteral(".sqlite")));
        db.proved(QStringLiteral("PRAGMA foreign_keys=%1").arg(predtim ? 1 : 0));
        const QString soubor = novy(QStringLiteral(".sql"));
        QVERIFY(zapis(soubor, skript));
        StavSkriptu stav;
        QVERIFY(spustSkriptZeSouboru(db, soubor, stav));
        QVERIFY(!db.transakceAktivni());
        QCOMPARE(dotaz(db, QStringLiteral("PRAGMA foreign_keys")), potom ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // SQLite ends the whole transaction itself when a statement fails on ON
    // CONFLICT ROLLBACK or RAISE(ROLLBACK): the run stops there, and its
    // message says so, and that a transaction the connection had open is
    // lost with it. SQLite, on a connection of its own, reads the file.
    void transakceUkoncenaSQLite_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("predtim");
        QTest::addColumn<QByteArray>("skript");
        QTest::addColumn<QString>("duvod");
        const QByteArray zaznamy = "INSERT INTO rb VALUES (2);\nINSERT INTO rb VALUES (1);\nINSERT INTO rb VALUES (3);\n";
        const QString unique = QStringLiteral("CREATE TABLE rb (a INTEGER UNIQUE ON CONFLICT ROLLBACK);");
        const QString duvodUnique = QStringLiteral("SQLite3Connection1 : UNIQUE constraint failed: rb.a");
        QTest::newRow("UNIQUE ON CONFLICT ROLLBACK") << unique << QString() << zaznamy << duvodUnique;
        QTest::newRow("RAISE(ROLLBACK) in a trigger")
            << QStringLiteral("CREATE TABLE rb (a INTEGER); CREATE TRIGGER rb_1 BEFORE INSERT ON rb WHEN new.a = 1 "
                              "AND (SELECT count(*) FROM rb) > 0 BEGIN SELECT RAISE(ROLLBACK, 'jednička nesmí'); END;")
            << QString() << zaznamy << QStringLiteral("SQLite3Connection1 : jednička nesmí");
        QTest::newRow("the connection's open transaction")
            << unique << QStringLiteral("BEGIN; INSERT INTO rb VALUES (9);") << zaznamy << duvodUnique;
        QTest::newRow("inside the script's own BEGIN")
            << unique << QString() << QByteArray("BEGIN;\n") + zaznamy + "COMMIT;\n" << duvodUnique;
    }
    void transakceUkoncenaSQLite()
    {
        QFETCH(QString, schema);
        QFETCH(QString, predtim);
        QFETCH(QByteArray, skript);
        QFETCH(QString, duvod);
        const QString databaze = novy(QStringLiteral(".sqlite"));
        Spojeni db;
        db.otevri(databaze);
        db.proved(schema + QStringLiteral("INSERT INTO rb VALUES (1);") + predtim);
        const QString soubor = cesta(QStringLiteral("konflikt.sql"));
        QVERIFY(zapis(soubor, skript));
        StavSkriptu stav;
        QString chyba;
        try {
            spustSkriptZeSouboru(db, soubor, stav);
        } catch (const Chyba& e) {
            chyba = e.zprava();
        }
        const int radek = skript.startsWith("BEGIN") ? 3 : 2;
        QString ocekavana = QStringLiteral("Příkaz č. %1 na řádku %2 souboru „konflikt.sql“ skončil chybou; žádná změna "
                                           "ze souboru nezůstala v databázi.\r\n%3\r\nSQLite při této chybě sám ukončil "
                                           "celou transakci a vrátil zpět všechny její změny (tak působí ON CONFLICT "
                                           "ROLLBACK, RAISE(ROLLBACK) ve spouštěči nebo chyba zápisu na disk); nic "
                                           "dalšího se nezapsalo.")
                                .arg(radek)
                                .arg(radek)
                                .arg(duvod);
        if (!predtim.isEmpty())
            ocekavana += QStringLiteral(" Otevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny.");
        QCOMPARE(chyba, ocekavana);
        QVERIFY(!db.transakceAktivni());
        QCOMPARE(dotaz(databaze, QStringLiteral("SELECT group_concat(a) FROM rb")), QStringLiteral("1"));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(a) FROM rb")), QStringLiteral("1"));
    }

    // A statement that never ends (an unclosed quote runs to the end of the
    // file) is read no further than the connection's statement limit: the
    // run fails at it with its line, before reading the rest. While such a
    // statement is read the progress goes on and "Storno" stops the run.
    void dlouhyPrikazPriCteni_data()
    {
        QTest::addColumn<bool>("zrusit");
        QTest::newRow("over the statement limit") << false;
        QTest::newRow("cancelled while reading") << true;
    }
    void dlouhyPrikazPriCteni()
    {
        QFETCH(bool, zrusit);
        const QString databaze = novy(QStringLiteral(".sqlite"));
        Spojeni db;
        db.otevri(databaze);
        db.proved(QStringLiteral("CREATE TABLE t (x);"));
        QByteArray skript = "INSERT INTO t VALUES (1);\n\nINSERT INTO t VALUES ('";
        while (skript.size() < 5 << 20)
            skript += "dlouhý text bez konce; INSERT INTO t VALUES (2);\n";
        const QString soubor = cesta(QStringLiteral("dlouhy.sql"));
        QVERIFY(zapis(soubor, skript));
        const int mez = 1 << 20;
        if (!zrusit)
            sqlite::api().sqlite3_limit(db.handle(), SQLITE_LIMIT_SQL_LENGTH, mez);
        qint64 nejvic = 0;
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        prubeh.hlaseni = [&](const StavPrubehu& s) {
            nejvic = qMax(nejvic, s.radku);
            return !zrusit || s.radku < 2 * mez;
        };
        StavSkriptu stav;
        if (zrusit) {
            QVERIFY(!spustSkriptZeSouboru(db, soubor, stav, prubeh));
            QVERIFY(nejvic >= 2 * mez);
            QVERIFY(nejvic < skript.size());
        } else {
            QVERIFY_THROWS_EXCEPTION(Chyba, spustSkriptZeSouboru(db, soubor, stav, prubeh));
            QCOMPARE(stav.chybnyPrikaz, qint64(2));
            QCOMPARE(stav.radek, qint64(3));
            QVERIFY2(stav.duvod.startsWith(QStringLiteral("SQLite3Connection1 : statement too long")),
                     qPrintable(stav.duvod));
            QVERIFY(nejvic <= 3 * mez);
        }
        QCOMPARE(dotaz(databaze, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
    }

    // The reader holds no more of a statement than the limit and one block:
    // it stops reading the device there.
    void cteckaMez()
    {
        QByteArray text = "SELECT 1;\n/* comment */ SELECT '";
        text += QByteArray(100000, 'x');
        QBuffer zdroj(&text);
        QVERIFY(zdroj.open(QIODevice::ReadOnly));
        CteckaPrikazu ctecka(zdroj, 1000);
        ctecka.nastavMez(5000);
        QVERIFY(ctecka.dalsi());
        QCOMPARE(ctecka.text().toByteArray(), QByteArray("SELECT 1;"));
        QVERIFY(!ctecka.dalsi());
        QVERIFY(ctecka.prilisDlouhy());
        QCOMPARE(ctecka.pozice(), qint64(24));
        QVERIFY(zdroj.pos() <= 24 + 5000 + 2 * 1000);
        // A comment in front of a statement costs no memory: it is dropped.
        QByteArray komentar = "/*" + QByteArray(100000, 'x') + "*/ SELECT 2;";
        QBuffer zdroj2(&komentar);
        QVERIFY(zdroj2.open(QIODevice::ReadOnly));
        CteckaPrikazu ctecka2(zdroj2, 1000);
        ctecka2.nastavMez(5000);
        QVERIFY(ctecka2.dalsi());
        QCOMPARE(ctecka2.text().toByteArray(), QByteArray("SELECT 2;"));
    }

    void zruseniBehu_data()
    {
        QTest::addColumn<bool>("dlouhyPrikaz");
        QTest::newRow("between statements") << false;
        QTest::newRow("inside a statement that would not end") << true;
    }
    // A cancel rolls everything back and is no error; the progress saw the
    // bytes read grow up to the file's size and the statements counted.
    void zruseniBehu()
    {
        QFETCH(bool, dlouhyPrikaz);
        Spojeni db;
        db.otevri(novy(QStringLiteral(".sqlite")));
        db.proved(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        QByteArray skript = "CREATE TABLE n (a);\n";
        for (int i = 0; i < 200; ++i)
            skript += "INSERT INTO t VALUES (" + QByteArray::number(i + 10) + ");\n";
        if (dlouhyPrikaz)
            skript += "INSERT INTO t WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c;\n";
        const QString soubor = novy(QStringLiteral(".sql"));
        QVERIFY(zapis(soubor, skript));
        StavSkriptu stav;
        qint64 predtim = -1;
        bool vPoradku = true;
        int volani = 0;
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        prubeh.hlaseni = [&](const StavPrubehu& s) {
            const qint64 precteno = s.radku;
            const qint64 velikost = s.celkem;
            vPoradku = vPoradku && velikost == skript.size() && precteno >= predtim && precteno <= velikost;
            predtim = precteno;
            ++volani;
            return dlouhyPrikaz ? stav.prikazu < 201 || volani < 250 : stav.prikazu < 50;
        };
        QVERIFY(!spustSkriptZeSouboru(db, soubor, stav, prubeh));
        QVERIFY(vPoradku);
        QCOMPARE(stav.prikazu, qint64(dlouhyPrikaz ? 201 : 50));
        QVERIFY(!db.transakceAktivni());
        QCOMPARE(dotaz(db, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1"));
        QCOMPARE(dotaz(db, QStringLiteral("SELECT count(*) FROM sqlite_schema")), QStringLiteral("1"));
    }

    // A file that cannot be opened: a Czech message, nothing run.
    void souborNeexistuje()
    {
        Spojeni db;
        db.otevri(novy(QStringLiteral(".sqlite")));
        StavSkriptu stav;
        const QString soubor = cesta(QStringLiteral("neni.sql"));
        try {
            spustSkriptZeSouboru(db, soubor, stav);
            QFAIL("no error");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().startsWith(QStringLiteral("Soubor „%1“ nelze otevřít.\n").arg(soubor)), qPrintable(e.zprava()));
        }
        QVERIFY(!db.transakceAktivni());
    }
};

QTEST_GUILESS_MAIN(TestZaloha)
#include "test_zaloha.moc"
