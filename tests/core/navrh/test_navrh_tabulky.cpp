// The table designer's core: reading a table's definition, planning a change
// (SQLite's ALTER TABLE forms where they do, the rebuild otherwise) and
// running it all or nothing. Every change of the table of schema cases is
// checked by SQLite itself on a connection of its own: the rows, their
// rowids or keys and every value kept, every view, trigger and index still
// there and preparing, integrity_check and foreign_key_check clean.
#include "app/program.h"
#include "navrh/definice_tabulky.h"
#include "navrh/zmena_tabulky.h"
#include "soubory.h"
#include "sqlite/chyba.h"
#include "vfs_chyby.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the table designer's reading, planning and running functions against fresh SQLite files
// and judges every result with SQL of its own. The free helpers do the checking: radky and hodnota
// turn any query into strings, obraz records a table's column declarations and every row's quoted
// values by rowid or key, objekty lists the rest of the schema, and nepripravene compiles
// statements on every table and view to find what no longer prepares. uvoz doubles embedded double
// quotes and wraps a name in them, so a"b becomes "a""b" and any identifier can go into a
// generated statement. Most tests follow one order: make a file with novySoubor, read the
// definition, copy and edit it, plan, run. They then compare through a second connection or
// through the file's bytes as precti reads them. The fault-injecting file layer registered in
// initTestCase is armed only by the tests that want it and disarmed after each test.
QString uvoz(const QString& jmeno)
{
    QString s = jmeno;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Every row of a query, its columns joined with "|", NULL as "NULL".
QStringList radky(Spojeni& db, const QString& sql)
{
    QStringList vysledek;
    // The statement is stepped to its end, and every column is read as text unless SQLite reports
    // NULL; for example, a row (1, NULL, 'x') becomes "1|NULL|x".
    Prikaz p = db.priprav(sql);
    while (p.krok()) {
        QStringList sloupce;
        for (int i = 0; i < p.pocetSloupcu(); ++i)
            sloupce.append(p.typHodnoty(i) == SQLITE_NULL ? QStringLiteral("NULL") : p.text(i));
        vysledek.append(sloupce.join(QLatin1Char('|')));
    }
    return vysledek;
}

// Rows are joined with newlines, so a query of one row and one column yields just that value and a
// query with no rows yields an empty string; callers compare the result with "0", "1", "ok" and
// similar answers.
QString hodnota(Spojeni& db, const QString& sql)
{
    return radky(db, sql).join(QLatin1Char('\n'));
}

// Everything SQLite says about a table: per column (by its name in
// lowercase) its declaration, and per row (by rowid or key) every value as
// quote() writes it.
struct ObrazTabulky {
    // Column names in table order, spelled as SQLite reports them; the two maps below key columns
    // by their lowercase names.
    QStringList sloupce;
    QMap<QString, QString> deklarace;             // column -> type|notnull|default|pk|hidden
    QMap<QString, QMap<QString, QString>> hodnoty; // key -> column -> value
};

ObrazTabulky obraz(Spojeni& db, const QString& tabulka)
{
    ObrazTabulky o;
    // table_xinfo is used rather than table_info so that generated and other hidden columns are
    // listed too, each with its hidden flag.
    Prikaz x = db.priprav(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)"));
    x.navazText(1, tabulka);
    QStringList klic;
    while (x.krok()) {
        o.sloupce.append(x.text(0));
        // Type, notnull, default text (the word NULL when SQLite has none), pk position and hidden
        // are joined into one string, so a single comparison catches a change in any of them.
        o.deklarace.insert(x.text(0).toLower(), QStringList{x.text(1), x.text(2), x.typHodnoty(3) == SQLITE_NULL ? "NULL" : x.text(3),
                                                             x.text(4), x.text(5)}
                                                    .join(QLatin1Char('|')));
        // pk gives a column's place in the primary key and is 0 outside it; the key columns are
        // collected in table order, not key order.
        if (x.cislo(4) > 0)
            klic.append(x.text(0));
    }
    // WITHOUT ROWID is looked for in the stored CREATE text, with the name's single quotes doubled
    // for the literal. With no schema row the answer is an empty string, which counts as a rowid
    // table.
    const bool bezRowid = hodnota(db, QStringLiteral("SELECT sql LIKE '%WITHOUT ROWID%' FROM sqlite_schema WHERE name = '%1'")
                                          .arg(QString(tabulka).replace("'", "''")))
                          == QLatin1String("1");
    QString vyraz;
    if (bezRowid) {
        QStringList casti;
        for (const QString& k : klic)
            casti.append(QStringLiteral("quote(%1)").arg(uvoz(k)));
        // For a WITHOUT ROWID table a row is identified by its key values, quoted and joined with
        // commas. With key columns k1 and k2 in table order, the row ('a', 1) gets the key 'a',1.
        vyraz = casti.join(QStringLiteral(" || ',' || "));
    } else {
        // Rowid tables are keyed by rowid, so a change that renumbers the rows changes the keys,
        // and the comparison of key sets catches it.
        vyraz = QStringLiteral("rowid");
    }
    QStringList hodnotySloupcu;
    for (const QString& s : o.sloupce)
        hodnotySloupcu.append(QStringLiteral("quote(%1)").arg(uvoz(s)));
    // Every value goes through quote(), so the text '5' and the integer 5 come out differently
    // ('5' against 5) and a changed storage class shows.
    Prikaz p = db.priprav(QStringLiteral("SELECT %1, %2 FROM %3").arg(vyraz, hodnotySloupcu.join(", "), uvoz(tabulka)));
    while (p.krok()) {
        QMap<QString, QString> radek;
        for (int i = 0; i < o.sloupce.size(); ++i)
            radek.insert(o.sloupce[i].toLower(), p.text(i + 1));
        // Rows are mapped by key; with rowids or a primary key no two rows share one.
        o.hodnoty.insert(p.text(0), radek);
    }
    return o;
}

// The views, triggers and indexes with SQL, the tables but the one changed.
QStringList objekty(Spojeni& db, const QString& tabulka)
{
    // Rows without SQL, such as the automatic indexes of UNIQUE and PRIMARY KEY constraints, are
    // left out. So is the changed table's own entry, whose text is expected to change. Sorting
    // makes two lists comparable with one equality.
    Prikaz p = db.priprav(QStringLiteral("SELECT type || ':' || name FROM sqlite_schema WHERE sql IS NOT NULL "
                                         "AND NOT (type = 'table' AND name = ?1) ORDER BY 1"));
    p.navazText(1, tabulka);
    QStringList s;
    while (p.krok())
        s.append(p.text(0));
    return s;
}

// What does not prepare any more, as SQLite itself says: every view selected
// from, every table's insert, delete and update compiled (with their
// triggers).
QStringList nepripravene(Spojeni& db)
{
    QStringList vady;
    // The name pattern skips SQLite's own tables, such as sqlite_sequence.
    for (const QString& r : radky(db, QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('table', 'view') "
                                                     "AND name NOT LIKE 'sqlite_%'"))) {
        // Each row comes back as "type|name". Splitting at the first "|" keeps whole a name that
        // itself holds "|".
        const QString druh = r.section('|', 0, 0), jmeno = r.section('|', 1);
        QStringList prikazy{QStringLiteral("SELECT * FROM %1").arg(uvoz(jmeno))};
        // Only visible columns (hidden = 0) go into the UPDATE, because generated columns cannot
        // be assigned.
        const QStringList sloupce = radky(db, QStringLiteral("SELECT name FROM pragma_table_xinfo('%1') WHERE hidden = 0")
                                                  .arg(QString(jmeno).replace("'", "''")));
        // A view takes INSERT, DELETE and UPDATE only through triggers, so the write statements
        // are compiled for every table and for each view with at least one trigger.
        const bool maSpoustece =
            hodnota(db, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = '%1'")
                            .arg(QString(jmeno).replace("'", "''")))
            != QLatin1String("0");
        if (druh == QLatin1String("table") || maSpoustece) {
            // Compiling the write statements also compiles the triggers on the table. A trigger
            // that names a dropped or renamed column then fails here.
            prikazy << QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(uvoz(jmeno))
                    << QStringLiteral("DELETE FROM %1").arg(uvoz(jmeno));
            QStringList prirazeni;
            for (const QString& s : sloupce)
                prirazeni.append(QStringLiteral("%1 = %1").arg(uvoz(s)));
            prikazy << QStringLiteral("UPDATE %1 SET %2").arg(uvoz(jmeno), prirazeni.join(", "));
        }
        for (const QString& prikaz : prikazy) {
            try {
                // The statement is only prepared, never stepped, so nothing here touches the data.
                db.priprav(prikaz);
            } catch (const Chyba& e) {
                // A view without INSTEAD OF triggers takes no INSERT.
                if (!(druh == QLatin1String("view") && !prikaz.startsWith(QLatin1String("SELECT"))
                      && e.zprava().contains(QLatin1String("cannot modify"))))
                    vady.append(prikaz + QStringLiteral(": ") + e.zprava());
            }
        }
    }
    // Each entry is the statement followed by SQLite's message; an empty list means everything
    // prepared.
    return vady;
}

// The six changes pripadySchematu applies to each schema case, in this order.
enum class Operace { Pridat, Odebrat, Prejmenovat, Pretypovat, Presunout, PrejmenovatTabulku };

// The label used in failure messages, as in after "retype".
const char* nazevOperace(Operace o)
{
    switch (o) {
    case Operace::Pridat: return "add";
    case Operace::Odebrat: return "drop";
    case Operace::Prejmenovat: return "rename a column";
    case Operace::Pretypovat: return "retype";
    case Operace::Presunout: return "move";
    case Operace::PrejmenovatTabulku: return "rename the table";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

// The names given to the added column, the renamed column and the renamed table contain spaces,
// letters outside ASCII, embedded double quotes and an SQL keyword. Every statement the designer
// writes with them must therefore quote them.
const QString kNovySloupec = QStringLiteral("nový sloupec");
const QString kNoveJmeno = QStringLiteral("nové \"jméno\" select");
const QString kNovaTabulka = QStringLiteral("tabulka \"2\" where");

} // namespace

// A scratch folder in memory where there is one: SQLite's syncs cost
// nothing there, and the faults injected into them count all the same.
QString vzorSlozky()
{
    // /dev/shm is a memory-backed folder on Linux; elsewhere the system's temporary folder is
    // used. QTemporaryDir replaces the trailing XXXXXX with a unique suffix.
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/test_navrh_tabulky_XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/test_navrh_tabulky_XXXXXX");
}

// A single object runs every test; m_adresar is the one scratch folder for all of them and is
// removed together with the object.
class TestNavrhTabulky : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar{vzorSlozky()};
    // Counts the files made so far, so tests get d1.sqlite, d2.sqlite and so on and never reuse a
    // file.
    int m_cislo = 0;

    QString novySoubor(const QString& sql)
    {
        // The pre-increment makes the first file d1.sqlite.
        const QString soubor = m_adresar.filePath(QStringLiteral("d%1.sqlite").arg(++m_cislo));
        Spojeni db;
        db.otevri(soubor);
        // The schema and its rows run as one script on a connection local to this method, so the
        // file is complete before the test opens a connection of its own.
        db.proved(sql);
        return soubor;
    }

    // Reads, plans and runs one change; the plan comes back.
    static PlanZmeny zmen(Spojeni& db, const QString& tabulka, const std::function<void(DefiniceTabulky&)>& uprava)
    {
        // The original definition stays unedited: the planner compares it with the edited copy to
        // find what differs.
        const DefiniceTabulky puvodni = prectiDefinici(db, tabulka);
        DefiniceTabulky nova = puvodni;
        uprava(nova);
        PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        // What provedZmenu returns is not looked at here; a failure reaches the caller as a thrown
        // Chyba, which the callers catch.
        provedZmenu(db, plan);
        return plan;
    }

private slots:
    void initTestCase()
    {
        // Czech becomes the default locale for the whole run; cleanupTestCase restores C.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        // The SQLite library is loaded from the path cestaKnihovny gives for the program's folder,
        // before any connection opens.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        // The fault-injecting file layer is registered once and stays idle until VfsChyby::nastav
        // arms it.
        VfsChyby::registruj();
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    // Faults are disarmed after every test, so a test that stops early leaves none armed for the
    // next one.
    void cleanup() { VfsChyby::vypni(); }

    // ------------------------------------------------ reading definitions

    void cteniDefinice_data()
    {
        // The first column holds a CREATE TABLE text given straight to rozeberCreateTable; the
        // second holds the expected reading in the format below.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("ocekavano");
        // Each column: name|type|flags|default|check|collate|generated|references; then the key and options.
        QTest::newRow("constraints of every kind")
            << "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, \"a b\" VARCHAR(10, 2) NOT NULL UNIQUE "
               "DEFAULT 'x''y' CHECK (length(\"a b\") > 0) COLLATE nocase, "
               "c REFERENCES p (x) ON DELETE CASCADE ON UPDATE SET NULL DEFERRABLE INITIALLY DEFERRED, "
               "g AS (id * 2) STORED, CONSTRAINT jm CHECK (id > 0))"
            << "id|INTEGER|A|||||\n"
               "a b|VARCHAR(10, 2)|NU|'x''y'|length(\"a b\") > 0|nocase||\n"
               "c|||||||p(x) CASCADE/SET NULL DEFERRABLE INITIALLY DEFERRED\n"
               "g||||||id * 2 STORED|\n"
               "key id; CONSTRAINT jm CHECK (id > 0)";
        // Brackets, backticks and doubled quotes all quote identifiers, and the names come back
        // without them. The key keeps its declared order, k2 then "k 1", not the column order.
        QTest::newRow("composite key, options")
            << "CREATE TABLE \"x\"\"y\" ([k 1] TEXT, `k2` INT, v ANY, PRIMARY KEY (k2 DESC, [k 1])) WITHOUT ROWID, STRICT"
            << "k 1|TEXT||||||\nk2|INT||||||\nv|ANY||||||\nkey k2,k 1; WITHOUT ROWID STRICT";
        // A bare keyword or a signed number default is read as written, while an expression keeps
        // its parentheses. For d, DEFAULT NULL is the text NULL and NOT NULL is flag N; with no
        // key and no constraints the last line reads "key ; ".
        QTest::newRow("defaults: keyword, signed number, expression, NULL")
            << "CREATE TABLE t (a BOOLEAN DEFAULT TRUE, b DEFAULT -1.5, c TEXT DEFAULT (datetime('now')), "
               "d DEFAULT NULL NOT NULL, e GENERATED ALWAYS AS (a || 'x') VIRTUAL)"
            << "a|BOOLEAN||TRUE||||\nb|||-1.5||||\nc|TEXT||(datetime('now'))||||\nd||N|NULL||||\n"
               "e||||||a || 'x' VIRTUAL|\nkey ; ";
        // Comments are skipped, and the two CHECKs on the column come back as one: each in
        // parentheses, joined by AND.
        QTest::newRow("comments and several checks")
            << "CREATE TABLE t (a INTEGER -- the number\n CHECK (a > 0) CHECK (a < 10), /* b */ b)"
            << "a|INTEGER|||(a > 0) AND (a < 10)|||\nb|||||||\nkey ; ";
    }
    // What the designer reads from a stored CREATE TABLE, every piece as
    // written.
    void cteniDefinice()
    {
        QFETCH(QString, sql);
        QFETCH(QString, ocekavano);
        // Only parsing: no database is opened.
        const DefiniceTabulky d = rozeberCreateTable(sql);
        QStringList r;
        for (const SloupecDefinice& s : d.sloupce) {
            // The flags come in the fixed order A, N, U (AUTOINCREMENT, NOT NULL, UNIQUE), so "NU"
            // marks a NOT NULL UNIQUE column.
            QString priznaky = QString(s.autoincrement ? "A" : "") + (s.notNull ? "N" : "") + (s.unikatni ? "U" : "");
            QString odkaz;
            // A reference is written as table(columns), then the on-delete and on-update actions
            // separated by "/", then any further clause such as DEFERRABLE.
            if (s.odkaz.jeKlic())
                odkaz = s.odkaz.tabulka + "(" + s.odkaz.sloupce.join(',') + ") " + s.odkaz.priSmazani + "/"
                        + s.odkaz.priZmene + (s.odkaz.doplnek.isEmpty() ? "" : " " + s.odkaz.doplnek);
            // A generated column adds STORED or VIRTUAL after its expression; other columns leave
            // this field empty.
            r.append(QStringList{s.jmeno, s.typ, priznaky, s.vychozi, s.kontrola, s.razeni,
                                 s.jeGenerovany() ? s.generovany + (s.ulozeny ? " STORED" : " VIRTUAL") : "", odkaz}
                         .join('|'));
        }
        QStringList volby;
        if (d.bezRowid)
            volby << "WITHOUT ROWID";
        if (d.strict)
            volby << "STRICT";
        QStringList omezeni;
        for (const OmezeniTabulky& o : d.omezeni)
            omezeni << o.text;
        // Table constraints are joined with " / " and followed directly by the options, so a table
        // with neither ends in "; ".
        r.append("key " + d.klic.join(',') + "; " + omezeni.join(" / ") + volby.join(' '));
        QCOMPARE(r.join('\n'), ocekavano);
        // Each column's definition as written, for what the change keeps.
        for (const SloupecDefinice& s : d.sloupce)
            QVERIFY2(sql.contains(s.zapis.cely), qPrintable(s.zapis.cely));
    }

    void ciziObjektyOdmitnuty_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QString>("zprava");
        // Each row names an object that prectiDefinici must refuse and a fragment of the Czech
        // message it must give.
        QTest::newRow("SQLite's own table") << "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT)"
                                            << "sqlite_sequence" << "spravuje SQLite";
        // fts5 makes shadow tables such as f_data beside the virtual table; the virtual table and
        // its shadow table are each refused.
        QTest::newRow("a virtual table") << "CREATE VIRTUAL TABLE f USING fts5 (a)" << "f" << "Virtuální tabulku";
        QTest::newRow("its shadow table") << "CREATE VIRTUAL TABLE f USING fts5 (a)" << "f_data" << "patří virtuální";
        // A view and a table that does not exist get the same message.
        QTest::newRow("a view") << "CREATE TABLE t (a); CREATE VIEW v AS SELECT * FROM t" << "v" << "v databázi není";
        QTest::newRow("no such table") << "CREATE TABLE t (a)" << "u" << "v databázi není";
    }
    void ciziObjektyOdmitnuty()
    {
        QFETCH(QString, schema);
        QFETCH(QString, tabulka);
        QFETCH(QString, zprava);
        Spojeni db;
        db.otevri(novySoubor(schema));
        try {
            // Reaching the next line means the read did not throw, which fails the row.
            prectiDefinici(db, tabulka);
            QFAIL("read");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().contains(zprava), qPrintable(e.zprava()));
        }
    }

    // ------------------------------------------------ the schema cases

    void pripadySchematu_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("tabulka");
        // Columns: dropped, renamed, retyped (to a type that keeps the
        // values), moved to the front.
        QTest::addColumn<QStringList>("sloupce");
        QTest::addColumn<QString>("novyTyp");
        QTest::addColumn<bool>("ciziKlice");
        // Queries whose answers no change may alter (%T: the table's name now).
        QTest::addColumn<QStringList>("invarianty");
        // Statements run and rolled back after each change, and the answer
        // of a query then (the triggers, defaults and sequence at work).
        QTest::addColumn<QString>("zkouska");
        QTest::addColumn<QString>("zkouskaDotaz");
        QTest::addColumn<QString>("zkouskaVysledek");

        // The parent's rebuild must not set off the ON DELETE CASCADE: the invariants count the
        // four children and list their parent ids. The trial deletes parent 1 and expects 2
        // children left (10 and 11 go), which shows the cascade still works after the change. Here
        // "note" is both retyped and moved.
        QTest::newRow("parent of a child with ON DELETE CASCADE, foreign keys on")
            << "CREATE TABLE parent (id INTEGER PRIMARY KEY, name TEXT NOT NULL, extra TEXT, note TEXT);"
               "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent (id) ON DELETE CASCADE, v TEXT);"
               "INSERT INTO parent VALUES (1, 'a', 'x', 'n1'), (2, 'b', 'y', 'n2'), (5, 'c', NULL, 'n3');"
               "INSERT INTO child VALUES (10, 1, 'p'), (11, 1, 'q'), (12, 2, 'r'), (13, 5, 's');"
            << "parent" << QStringList{"extra", "id", "note", "note"} << "VARCHAR(40)" << true
            << QStringList{"SELECT count(*) FROM child", "SELECT group_concat(parent_id || v) FROM (SELECT * FROM child ORDER BY id)"}
            << "DELETE FROM %T WHERE rowid = 1" << "SELECT count(*) FROM child" << "2";
        // Deleting parent 1 cascades to children 10 and 11 and leaves row 12, so the rebuilt child
        // table must keep its REFERENCES clause.
        QTest::newRow("child of a parent, foreign keys on")
            << "CREATE TABLE parent (id INTEGER PRIMARY KEY, name TEXT);"
               "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent (id) ON DELETE CASCADE, v TEXT, w TEXT);"
               "INSERT INTO parent VALUES (1, 'a'), (2, 'b');"
               "INSERT INTO child VALUES (10, 1, 'p', 'w'), (11, 1, 'q', 'w'), (12, 2, 'r', NULL);"
            << "child" << QStringList{"w", "parent_id", "v", "v"} << "CLOB" << true
            << QStringList{"SELECT count(*) FROM parent"}
            << "DELETE FROM parent WHERE id = 1" << "SELECT count(*) FROM %T" << "1";
        // b is renamed. Both the trigger on t (new.b) and the trigger on other (which inserts into
        // t (a, b)) must follow the new name. The trial inserts into other and expects exactly one
        // log row holding the inserted text.
        QTest::newRow("a trigger on the table and one on another table naming it")
            << "CREATE TABLE t (a INTEGER, b TEXT, c TEXT, d TEXT); CREATE TABLE log (x TEXT); CREATE TABLE other (z TEXT);"
               "CREATE TRIGGER t_ins AFTER INSERT ON t BEGIN INSERT INTO log VALUES (new.b); END;"
               "CREATE TRIGGER other_ins AFTER INSERT ON other BEGIN INSERT INTO t (a, b) VALUES (1, new.z); END;"
               "INSERT INTO t VALUES (1, 'x', 'c1', 'd1'), (2, 'y', 'c2', 'd2');"
            << "t" << QStringList{"d", "b", "c", "c"} << "CLOB" << false << QStringList{"SELECT count(*) FROM log"}
            << "INSERT INTO other VALUES ('zkouška')" << "SELECT count(*) FROM log WHERE x = 'zkouška'" << "1";
        // The renamed a is in the expression index and the retyped b in the COLLATE index; the
        // invariants look for each index's text in the schema. The trial's row has c NULL, which
        // the partial unique index (WHERE c > 0) leaves alone, so the count goes from 4 to 5.
        QTest::newRow("an expression index, a COLLATE index, a partial unique index")
            << "CREATE TABLE t (a TEXT, b TEXT, c INTEGER, d TEXT);"
               "CREATE INDEX ix_vyraz ON t (lower(a)); CREATE INDEX ix_razeni ON t (b COLLATE NOCASE);"
               "CREATE UNIQUE INDEX ix_castecny ON t (c) WHERE c > 0;"
               "INSERT INTO t VALUES ('A', 'b', 1, 'd'), ('B', 'B', 2, 'd'), ('c', 'x', 0, 'd'), ('d', 'y', 0, NULL);"
            << "t" << QStringList{"d", "a", "b", "c"} << "VARCHAR(10)" << false
            << QStringList{"SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%(lower(%'",
                           "SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%COLLATE NOCASE)'",
                           "SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%UNIQUE INDEX%WHERE%> 0'"}
            << "INSERT INTO %T DEFAULT VALUES" << "SELECT count(*) FROM %T" << "5";
        // v2 reads from v, and v reads a and b. n is 2 (the rows with a = 1 and a = 3 pass a > 0)
        // and must stay 2 through every change, including the rename of a. Empty trial fields mean
        // there is no trial.
        QTest::newRow("a view over the table")
            << "CREATE TABLE t (a INTEGER, b TEXT, c TEXT, d TEXT);"
               "CREATE VIEW v AS SELECT a, b FROM t WHERE a > 0; CREATE VIEW v2 AS SELECT count(*) AS n FROM v;"
               "INSERT INTO t VALUES (1, 'x', 'c', 'd'), (-1, 'y', 'c', 'd'), (3, NULL, NULL, NULL);"
            << "t" << QStringList{"d", "a", "b", "c"} << "NVARCHAR(20)" << false
            << QStringList{"SELECT n FROM v2", "SELECT count(*) FROM v"} << "" << "" << "";
        // The rowids have gaps, and one of them is 1000 and one negative. A rebuild that let
        // SQLite number the copied rows would change the key set.
        QTest::newRow("implicit rowids with gaps")
            << "CREATE TABLE t (a TEXT, b INTEGER, c TEXT, d TEXT);"
               "INSERT INTO t (rowid, a, b, c, d) VALUES (1, 'a', 1, 'c', 'd'), (3, 'b', 2, 'c', 'd'), (7, 'x', 3, NULL, 'd'),"
               "(1000, 'y', 4, 'c', NULL), (-5, 'z', 5, 'c', 'd');"
            << "t" << QStringList{"d", "a", "b", "c"} << "BIGINT" << false << QStringList{} << "" << "" << "";
        // The renamed k1 is a key column, so the key list is renamed along with it. The invariant
        // checks that the table's text still ends in WITHOUT ROWID.
        QTest::newRow("WITHOUT ROWID with a composite key")
            << "CREATE TABLE t (k1 TEXT, k2 INTEGER, v TEXT, w REAL, d TEXT, PRIMARY KEY (k2, k1)) WITHOUT ROWID;"
               "INSERT INTO t VALUES ('a', 1, 'v', 1.5, 'd'), ('b', 1, 'v', 2.5, 'd'), ('a', 2, NULL, NULL, NULL);"
            << "t" << QStringList{"d", "k1", "v", "w"} << "VARCHAR(5)" << false
            << QStringList{"SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%) WITHOUT ROWID'"} << "" << "" << "";
        // Under STRICT, 'abc' cannot go into an INTEGER PRIMARY KEY, so the trial's INSERT throws
        // and "error" is recorded; the query after it never runs.
        QTest::newRow("STRICT with a CHECK")
            << "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER CHECK (b >= 0), c REAL, d ANY) STRICT;"
               "INSERT INTO t VALUES (1, 'x', 1, 1.5, 'any'), (2, 'y', 2, 2.5, 3), (4, NULL, 0, NULL, x'00');"
            << "t" << QStringList{"d", "b", "a", "c"} << "ANY" << false
            << QStringList{"SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%CHECK (%>= 0)%) STRICT'"}
            << "INSERT INTO %T (id) VALUES ('abc')" << "SELECT 1" << "error";
        // Five rows inserted and ids 4 and 5 deleted leave seq at 5. The next row must get 6, not
        // 4, so sqlite_sequence must follow the table through the rebuilds and the rename.
        QTest::newRow("AUTOINCREMENT with sqlite_sequence")
            << "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT, b TEXT, d TEXT);"
               "INSERT INTO t (a, b, d) VALUES ('1', 'b', 'd'), ('2', 'b', 'd'), ('3', 'b', 'd'), ('4', 'b', 'd'), ('5', 'b', 'd');"
               "DELETE FROM t WHERE id > 3;"
            << "t" << QStringList{"d", "a", "b", "b"} << "VARCHAR(9)" << false << QStringList{"SELECT group_concat(seq) FROM sqlite_sequence"}
            << "INSERT INTO %T DEFAULT VALUES" << "SELECT max(rowid) FROM %T" << "6";
        // The renamed a appears in both generated expressions, and the moved column is the VIRTUAL
        // v. The trial's DEFAULT VALUES row must still be accepted, which makes 4 rows.
        QTest::newRow("generated columns")
            << "CREATE TABLE t (a INTEGER, b INTEGER, s INTEGER GENERATED ALWAYS AS (a + b) STORED, v INTEGER AS (a * 2), d TEXT);"
               "INSERT INTO t (a, b, d) VALUES (1, 2, 'x'), (3, 4, 'y'), (NULL, 1, NULL);"
            << "t" << QStringList{"d", "a", "b", "v"} << "BIGINT" << false << QStringList{}
            << "INSERT INTO %T DEFAULT VALUES" << "SELECT count(*) FROM %T" << "4";
        // Every name needs quoting: the table name has a space, "a\"b" in C++ is the column a"b,
        // and group, from and select are keywords. The view and the index must survive the rename
        // of a"b and the retype of "x y".
        QTest::newRow("names with spaces, quotes and keywords")
            << "CREATE TABLE \"order items\" (\"group\" INTEGER, \"a\"\"b\" TEXT, \"x y\" TEXT, \"from\" TEXT, [select] TEXT);"
               "CREATE VIEW \"the view\" AS SELECT \"group\", \"a\"\"b\" FROM \"order items\";"
               "CREATE INDEX \"ix \"\"q\"\"\" ON \"order items\" (\"x y\");"
               "INSERT INTO \"order items\" VALUES (1, 'a', 'b', 'c', 'd'), (2, NULL, 'e', 'f', 'g');"
            << "order items" << QStringList{"from", "a\"b", "x y", "select"} << "VARCHAR(3)" << false
            << QStringList{"SELECT count(*) FROM \"the view\""} << "" << "" << "";
        // The trial row takes every default: created gets a datetime text and n gets 1 + 1, so
        // typeof(created) || n gives "text2".
        QTest::newRow("DEFAULT TRUE and DEFAULT (expression)")
            << "CREATE TABLE t (a TEXT, flag BOOLEAN DEFAULT TRUE, created TEXT DEFAULT (datetime('now')), "
               "n INTEGER DEFAULT (1 + 1), d TEXT DEFAULT 'x');"
               "INSERT INTO t (a) VALUES ('r1'), ('r2');"
            << "t" << QStringList{"d", "flag", "a", "n"} << "VARCHAR(8)" << false << QStringList{}
            << "INSERT INTO %T DEFAULT VALUES"
            << "SELECT typeof(created) || n FROM %T WHERE rowid = (SELECT max(rowid) FROM %T)" << "text2";
    }
    // Each case adds, drops, renames, retypes and moves a column and renames
    // the table; after each change SQLite, on a connection of its own,
    // finds every row with its rowid or key and every value kept (a renamed
    // column's under its new name), every declaration kept, every object of
    // the schema there and preparing, the invariants unchanged, the triggers
    // and defaults at work, integrity_check and foreign_key_check clean. The
    // direct ALTER TABLE forms serve where SQLite has them.
    void pripadySchematu()
    {
        QFETCH(QString, schema);
        QFETCH(QString, tabulka);
        QFETCH(QStringList, sloupce);
        QFETCH(QString, novyTyp);
        QFETCH(bool, ciziKlice);
        QFETCH(QStringList, invarianty);
        QFETCH(QString, zkouska);
        QFETCH(QString, zkouskaDotaz);
        QFETCH(QString, zkouskaVysledek);
        const QString soubor = novySoubor(schema);
        Spojeni db;
        db.otevri(soubor);
        // Foreign key enforcement is set per connection, so it is turned on for both the
        // designer's connection and the checking one.
        if (ciziKlice)
            db.proved(QStringLiteral("PRAGMA foreign_keys = ON"));
        // A second connection to the same file reads the committed result and the schema as
        // stored, so it judges the change as another program would.
        Spojeni kontrola;
        kontrola.otevri(soubor);
        if (ciziKlice)
            kontrola.proved(QStringLiteral("PRAGMA foreign_keys = ON"));

        // Not const: once a column is renamed, the retype and move roles are pointed at its new
        // name.
        QString odebrany = sloupce[0], prejmenovany = sloupce[1], pretypovany = sloupce[2], presunuty = sloupce[3];
        // tabulka is captured by reference, so after the table is renamed %T becomes the new name,
        // quoted.
        const auto dosad = [&](QString sql) { return sql.replace(QLatin1String("%T"), uvoz(tabulka)); };
        QStringList vysledkyInvariant;
        // The answers are recorded once, before the first change, and every later change is
        // compared with them.
        for (const QString& i : invarianty)
            vysledkyInvariant.append(hodnota(kontrola, dosad(i)));

        // The operations run in turn on the same file, each starting from what the previous one
        // left. The dropped column is therefore already gone when the later ones run.
        for (Operace op : {Operace::Pridat, Operace::Odebrat, Operace::Prejmenovat, Operace::Pretypovat, Operace::Presunout,
                           Operace::PrejmenovatTabulku}) {
            const QByteArray kde = QByteArray("after \"") + nazevOperace(op) + "\"";
            // The snapshot is taken on the checking connection before the change, with columns
            // keyed by their lowercase names.
            const ObrazTabulky pred = obraz(kontrola, tabulka);
            const QStringList objektyPred = objekty(kontrola, tabulka);
            // Old name -> new name of every column kept.
            QMap<QString, QString> nazvy;
            // At first each column maps to itself; the drop removes an entry and the rename points
            // one at the new name.
            for (const QString& s : pred.sloupce)
                nazvy.insert(s.toLower(), s);
            QString novaTabulka = tabulka;
            PlanZmeny plan;
            try {
                plan = zmen(db, tabulka, [&](DefiniceTabulky& d) {
                    switch (op) {
                    // The added column is nullable TEXT with the default 'nic', which every
                    // existing row must show afterwards.
                    case Operace::Pridat: {
                        SloupecDefinice s;
                        s.jmeno = kNovySloupec;
                        s.typ = QStringLiteral("TEXT");
                        s.vychozi = QStringLiteral("'nic'");
                        d.sloupce.append(s);
                        break;
                    }
                    case Operace::Odebrat:
                        // sloupec gives the index of the named column, and that column is removed
                        // from the definition.
                        d.sloupce.removeAt(d.sloupec(odebrany));
                        nazvy.remove(odebrany.toLower());
                        break;
                    case Operace::Prejmenovat: {
                        // A primary-key column is also named in d.klic; it is renamed there too,
                        // matched by exact spelling.
                        const int i = d.sloupec(prejmenovany);
                        for (QString& k : d.klic)
                            if (k == d.sloupce[i].jmeno)
                                k = kNoveJmeno;
                        d.sloupce[i].jmeno = kNoveJmeno;
                        nazvy[prejmenovany.toLower()] = kNoveJmeno;
                        break;
                    }
                    case Operace::Pretypovat:
                        d.sloupce[d.sloupec(pretypovany)].typ = novyTyp;
                        break;
                    case Operace::Presunout:
                        // The column moves to position 0, and the others shift right by one.
                        d.sloupce.move(d.sloupec(presunuty), 0);
                        break;
                    case Operace::PrejmenovatTabulku:
                        d.jmeno = kNovaTabulka;
                        novaTabulka = kNovaTabulka;
                        break;
                    }
                });
            } catch (const Chyba& e) {
                // QFAIL ends the test function, so a change that throws stops the whole row, with
                // the operation named.
                QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(kde), e.zprava())));
            }
            // One column can hold two roles. Once it is renamed, the later roles must use the new
            // name so that sloupec finds it.
            if (op == Operace::Prejmenovat && presunuty == prejmenovany)
                presunuty = kNoveJmeno;
            if (op == Operace::Prejmenovat && pretypovany == prejmenovany)
                pretypovany = kNoveJmeno;
            // Only the retype and the move are expected to need a rebuild; the add and both
            // renames must be done by ALTER TABLE. The drop is not checked either way.
            const bool prestavba = op == Operace::Pretypovat || op == Operace::Presunout;
            if (op != Operace::Odebrat)
                QVERIFY2(plan.prestavba == prestavba, kde + "\n" + plan.text().toUtf8());
            // None of the schema cases may produce a warning.
            QVERIFY2(plan.varovani.isEmpty(), kde + "\n" + plan.varovani.join('\n').toUtf8());
            // From here on the table goes by its current name, in dosad as well.
            tabulka = novaTabulka;
            // After the run the designer's connection must be as it was before: no transaction
            // open, foreign key enforcement unchanged and legacy_alter_table off.
            QVERIFY2(!db.transakceAktivni(), kde);
            QCOMPARE(hodnota(db, QStringLiteral("PRAGMA foreign_keys")), QString(ciziKlice ? "1" : "0"));
            QCOMPARE(hodnota(db, QStringLiteral("PRAGMA legacy_alter_table")), QStringLiteral("0"));

            // SQLite's own word on the file.
            QCOMPARE(hodnota(kontrola, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            // foreign_key_check returns one row per violation, so no rows means no violations.
            QVERIFY2(radky(kontrola, QStringLiteral("PRAGMA foreign_key_check")).isEmpty(), kde);
            const QStringList vady = nepripravene(kontrola);
            QVERIFY2(vady.isEmpty(), kde + "\n" + vady.join('\n').toUtf8());
            // The same views, triggers, indexes and other tables must be there, compared by type
            // and name.
            QCOMPARE(objekty(kontrola, tabulka), objektyPred);
            // Each invariant must give the answer it gave before the first change.
            for (int i = 0; i < invarianty.size(); ++i)
                QVERIFY2(hodnota(kontrola, dosad(invarianty[i])) == vysledkyInvariant[i], kde + " " + invarianty[i].toUtf8());

            // The rows, their keys and values; the columns' declarations.
            const ObrazTabulky po = obraz(kontrola, tabulka);
            // QMap keys come sorted, so this compares the sets of rowids or keys exactly: no row
            // lost, gained or renumbered.
            QCOMPARE(po.hodnoty.keys(), pred.hodnoty.keys());
            // For every kept column, looked up by its old lowercase name and its current name,
            // three checks follow.
            for (auto it = nazvy.cbegin(); it != nazvy.cend(); ++it) {
                const QString nove = it.value().toLower();
                // First, the column exists under its current name.
                QVERIFY2(po.deklarace.contains(nove), kde + " " + nove.toUtf8());
                // Second, its declaration is unchanged, except for the type of the column just
                // retyped.
                if (!(op == Operace::Pretypovat && stejneJmeno(it.value(), pretypovany)))
                    QVERIFY2(po.deklarace.value(nove) == pred.deklarace.value(it.key()),
                             kde + " " + nove.toUtf8() + ": " + po.deklarace.value(nove).toUtf8());
                // Third, every row still holds the same quoted value in it.
                for (auto r = pred.hodnoty.cbegin(); r != pred.hodnoty.cend(); ++r)
                    QVERIFY2(po.hodnoty[r.key()].value(nove) == r.value().value(it.key()),
                             kde + " row " + r.key().toUtf8() + " column " + nove.toUtf8());
            }
            // kNovySloupec is already lowercase, so it matches the lowercase keys of hodnoty;
            // quote() writes the text default with its quotes, as 'nic'.
            if (op == Operace::Pridat)
                QCOMPARE(po.hodnoty.first().value(kNovySloupec), QStringLiteral("'nic'"));
            // The moved column must now come first.
            if (op == Operace::Presunout)
                QVERIFY(stejneJmeno(po.sloupce.first(), presunuty));

            if (!zkouska.isEmpty()) {
                // The trial runs under a savepoint and is rolled back, so the next operation
                // starts from the same data; the savepoint is then released.
                kontrola.proved(QStringLiteral("SAVEPOINT zkouska"));
                QString v;
                try {
                    kontrola.proved(dosad(zkouska));
                    v = hodnota(kontrola, dosad(zkouskaDotaz));
                } catch (const Chyba&) {
                    // An error in the trial or in its query becomes "error", which the STRICT case
                    // expects.
                    v = QStringLiteral("error");
                }
                kontrola.proved(QStringLiteral("ROLLBACK TO zkouska; RELEASE zkouska"));
                QVERIFY2(v == zkouskaVysledek, kde + " " + v.toUtf8());
            }
        }
    }

    // ------------------------------------------------ the plan as it runs

    // The rebuild's statements in their documented order, written out as
    // they run: foreign keys off outside the transaction, the rename first,
    // the new table with the pieces kept as written, the rows with their
    // rowids, the old table dropped, the new one renamed, its index and
    // trigger again from their stored SQL, the foreign keys checked.
    void planPrestavby()
    {
        Spojeni db;
        // t's b refers to p, and t has an index, a trigger that names b and a view. The change
        // renames b and retypes a, and the retype needs the rebuild.
        db.otevri(novySoubor(QStringLiteral(
            "CREATE TABLE p (id INTEGER PRIMARY KEY);"
            "CREATE TABLE t (a TEXT, b INTEGER REFERENCES p (id) /* ref */);"
            "CREATE INDEX t_a ON t (a);"
            "CREATE TRIGGER t_tr AFTER DELETE ON t BEGIN SELECT old.b; END;"
            "CREATE VIEW v AS SELECT a, b FROM t;")));
        // With enforcement on, the plan must turn it off before BEGIN and back on after COMMIT, as
        // the expected text shows.
        db.proved(QStringLiteral("PRAGMA foreign_keys = ON"));
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        nova.sloupce[1].jmeno = QStringLiteral("c d");
        nova.sloupce[0].typ = QStringLiteral("VARCHAR(5)");
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        QVERIFY(plan.prestavba);
        QVERIFY2(plan.varovani.isEmpty(), qPrintable(plan.varovani.join('\n')));
        // The column rename runs first, as ALTER TABLE, so the trigger is stored with old."c d"
        // before its text is reused. The rows are copied with their rowids, and the rename back to
        // t runs under legacy_alter_table. The index and the trigger are made again because
        // dropping t drops them; the view stays in the schema and is not in the plan.
        QCOMPARE(plan.text(),
                 QStringLiteral("PRAGMA foreign_keys = OFF;\n"
                                "BEGIN;\n"
                                "ALTER TABLE t RENAME COLUMN b TO \"c d\";\n"
                                "CREATE TABLE tabulomat_prestavba (\n"
                                "    a VARCHAR(5),\n"
                                "    \"c d\" INTEGER REFERENCES p (id)\n"
                                ");\n"
                                "INSERT INTO tabulomat_prestavba (rowid, a, \"c d\") SELECT rowid, a, \"c d\" FROM t;\n"
                                "DROP TABLE t;\n"
                                "PRAGMA legacy_alter_table = ON;\n"
                                "ALTER TABLE tabulomat_prestavba RENAME TO t;\n"
                                "PRAGMA legacy_alter_table = OFF;\n"
                                "CREATE INDEX t_a ON t (a);\n"
                                "CREATE TRIGGER t_tr AFTER DELETE ON t BEGIN SELECT old.\"c d\"; END;\n"
                                "PRAGMA foreign_key_check(t);\n"
                                "-- Před potvrzením program ověří, že každý pohled a spouštěč, který šel připravit, jde připravit\n"
                                "-- i po změně, že žádný pohled, spouštěč ani index nezmizel a že kontroly cizích klíčů\n"
                                "-- nenašly nová porušení (stejné kontroly proběhnou i před změnou). Jinak se vše vrátí zpět.\n"
                                "COMMIT;\n"
                                "PRAGMA foreign_keys = ON;\n"));
    }

    // Where ALTER TABLE does it, only ALTER TABLE: nothing is rebuilt.
    void primeFormy()
    {
        Spojeni db;
        db.otevri(novySoubor(QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER, c); CREATE INDEX t_b ON t (b);")));
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        // A table rename, a column rename, a dropped column, an added NOT NULL column with a
        // default and a new index: each has a direct ALTER TABLE or CREATE INDEX form.
        nova.jmeno = QStringLiteral("u");
        nova.sloupce[0].jmeno = QStringLiteral("x");
        nova.sloupce.removeAt(2);
        SloupecDefinice n;
        n.jmeno = QStringLiteral("n");
        n.typ = QStringLiteral("INTEGER");
        n.notNull = true;
        n.vychozi = QStringLiteral("0");
        nova.sloupce.append(n);
        IndexDefinice x;
        x.jmeno = QStringLiteral("u_x");
        x.sloupce = QStringList{QStringLiteral("x DESC")};
        nova.indexy.append(x);
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        QVERIFY(!plan.prestavba);
        // Only the first six lines are compared. The order is fixed: the drop first under the old
        // names, then the table rename, then the column rename under the new table name, then the
        // new column and the index.
        QCOMPARE(plan.text().section(QLatin1Char('\n'), 0, 5),
                 QStringLiteral("BEGIN;\n"
                                "ALTER TABLE t DROP COLUMN c;\n"
                                "ALTER TABLE t RENAME TO u;\n"
                                "ALTER TABLE u RENAME COLUMN a TO x;\n"
                                "ALTER TABLE u ADD COLUMN n INTEGER NOT NULL DEFAULT 0;\n"
                                "CREATE INDEX u_x ON u (x DESC);"));
        QVERIFY(provedZmenu(db, plan));
        // table_info lists the columns in order: the renamed x, the untouched b and the added n at
        // the end.
        QCOMPARE(hodnota(db, QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('u')")), QStringLiteral("x,b,n"));
    }

    // The SQL the user copies does by hand what the program does: the
    // sqlite3 shell running it gives the same database.
    void skriptPlanuVShellu()
    {
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        // Without a sqlite3 program on the PATH the test is skipped, not failed.
        if (sqlite3.isEmpty())
            QSKIP("no sqlite3 shell");
        // t has AUTOINCREMENT, a collated column with a space in its name, an expression index and
        // a trigger that writes to p. Deleting id 3 leaves sqlite_sequence ahead of the largest
        // id, and c refers to p with ON DELETE CASCADE.
        const QString soubor = novySoubor(QStringLiteral(
            "CREATE TABLE p (id INTEGER PRIMARY KEY, n TEXT);"
            "CREATE TABLE c (id INTEGER PRIMARY KEY, pid REFERENCES p (id) ON DELETE CASCADE);"
            "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, \"a b\" TEXT COLLATE NOCASE, n INTEGER);"
            "CREATE INDEX t_ab ON t (lower(\"a b\"));"
            "CREATE TRIGGER t_tr AFTER INSERT ON t BEGIN UPDATE p SET n = new.\"a b\" WHERE id = new.n; END;"
            "INSERT INTO p VALUES (1, 'x'), (2, 'y'); INSERT INTO c VALUES (1, 1), (2, 2);"
            "INSERT INTO t (\"a b\", n) VALUES ('A', 1), ('B', 2), ('C', 1); DELETE FROM t WHERE id = 3;"));
        // A byte copy taken before the change: the program changes the original, and the shell
        // changes the copy.
        const QString kopie = soubor + QStringLiteral(".kopie");
        QVERIFY(QFile::copy(soubor, kopie));
        Spojeni db;
        db.otevri(soubor);
        db.proved(QStringLiteral("PRAGMA foreign_keys = ON"));
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        nova.jmeno = QStringLiteral("T 2");
        // After the move the order is n, id, "a b", so sloupce[1] is id and gets NOT NULL; the
        // move makes the plan a rebuild.
        nova.sloupce.move(2, 0);
        nova.sloupce[1].notNull = true;
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        QVERIFY(plan.prestavba);
        QVERIFY(provedZmenu(db, plan));
        // The connection is closed before the shell and the dumps open the file.
        db.zavri();
        QProcess shell;
        shell.start(sqlite3, {QStringLiteral("-bail"), QStringLiteral("-cmd"), QStringLiteral("PRAGMA foreign_keys = ON"), kopie});
        QVERIFY(shell.waitForStarted());
        // The plan text goes to standard input; closing the channel ends the input so the shell
        // can finish.
        shell.write(plan.text().toUtf8());
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
        // .dump writes the schema and every row as SQL, so equal dumps mean the program and the
        // script left the same database.
        const auto vypis = [&](const QString& f) {
            QProcess p;
            p.start(sqlite3, {f, QStringLiteral(".dump")});
            p.waitForFinished(30000);
            return p.readAllStandardOutput();
        };
        const QByteArray nas = vypis(soubor);
        // The renamed table is in the dump under its quoted new name.
        QVERIFY(nas.contains("CREATE TABLE IF NOT EXISTS \"T 2\""));
        QCOMPARE(nas, vypis(kopie));
    }

    // A new table from a definition, read back: the same definition.
    void novaTabulkaTamAZpet()
    {
        Spojeni db;
        // p has a UNIQUE column a, so the new table's reference to p (a) has a unique key to point
        // at.
        db.otevri(novySoubor(QStringLiteral("CREATE TABLE p (a UNIQUE, b)")));
        DefiniceTabulky d;
        d.jmeno = QStringLiteral("nová \"tabulka\"");
        // Appends a column and returns a reference to the stored element, so fields set afterwards
        // change the definition itself. A later append can move the stored columns, so each
        // reference is finished with before the next column is added.
        const auto sloupec = [&](const char* jmeno, const char* typ) -> SloupecDefinice& {
            SloupecDefinice s;
            s.jmeno = QString::fromUtf8(jmeno);
            s.typ = QString::fromUtf8(typ);
            d.sloupce.append(s);
            return d.sloupce.last();
        };
        sloupec("id", "INTEGER");
        SloupecDefinice& kod = sloupec("kód", "TEXT");
        kod.notNull = true;
        kod.unikatni = true;
        kod.razeni = QStringLiteral("NOCASE");
        kod.kontrola = QStringLiteral("length(\"kód\") < 10");
        SloupecDefinice& mnozstvi = sloupec("množství", "REAL");
        mnozstvi.vychozi = QStringLiteral("1.5");
        SloupecDefinice& vypocet = sloupec("dvojnásobek", "REAL");
        vypocet.generovany = QStringLiteral("\"množství\" * 2");
        vypocet.ulozeny = true;
        // The reference column has no type, and its default is an expression written without
        // parentheses.
        SloupecDefinice& odkaz = sloupec("p_a", "");
        odkaz.odkaz.tabulka = QStringLiteral("p");
        odkaz.odkaz.sloupce = QStringList{QStringLiteral("a")};
        odkaz.odkaz.priSmazani = QStringLiteral("SET NULL");
        odkaz.vychozi = QStringLiteral("datetime('now')");
        // A two-column primary key, which must be read back in the same order.
        d.klic = QStringList{QStringLiteral("id"), QStringLiteral("kód")};
        d.omezeni.append({QStringLiteral("UNIQUE (\"množství\", p_a)"), -1});
        d.strict = false;
        IndexDefinice x;
        x.jmeno = QStringLiteral("ix \"1\"");
        x.unikatni = true;
        x.sloupce = QStringList{QStringLiteral("lower(\"kód\")"), QStringLiteral("\"množství\" DESC")};
        x.podminka = QStringLiteral("\"množství\" > 0");
        d.indexy.append(x);
        // std::nullopt as the original: the plan creates the table instead of changing one.
        const PlanZmeny plan = naplanujZmenu(db, std::nullopt, d);
        QVERIFY(provedZmenu(db, plan));
        const DefiniceTabulky zpet = prectiDefinici(db, d.jmeno);
        QCOMPARE(zpet.sloupce.size(), d.sloupce.size());
        for (int i = 0; i < d.sloupce.size(); ++i) {
            SloupecDefinice s = d.sloupce[i];
            // Index 4 is p_a; the definition read back writes its expression default in
            // parentheses.
            if (i == 4)
                s.vychozi = QStringLiteral("(datetime('now'))"); // an expression goes in parentheses
            // stejnaDefinice compares the definition; the names are compared separately on the
            // next line.
            QVERIFY2(zpet.sloupce[i].stejnaDefinice(s), qPrintable(zpet.sloupce[i].zapis.cely));
            QCOMPARE(zpet.sloupce[i].jmeno, s.jmeno);
        }
        QCOMPARE(zpet.klic, d.klic);
        QCOMPARE(zpet.omezeni.size(), 1);
        QCOMPARE(zpet.omezeni[0].text, d.omezeni[0].text);
        QCOMPARE(zpet.indexy.size(), 1);
        // The index is compared the same way: unique, both terms (an expression and a DESC column)
        // and the WHERE condition.
        QVERIFY(zpet.indexy[0].stejnaDefinice(x));
        QCOMPARE(zpet.indexy[0].jmeno, x.jmeno);
    }

    // Renames that cross (a to b, b to a) and renames of letter case only
    // go through temporary names; every value follows its column.
    void prejmenovaniPresSebe()
    {
        Spojeni db;
        // One row with a = '1', b = '2', c = '3', and a view that joins the three.
        db.otevri(novySoubor(QStringLiteral("CREATE TABLE t (a TEXT, b TEXT, c TEXT); INSERT INTO t VALUES ('1', '2', '3');"
                                            "CREATE VIEW v AS SELECT a || b || c AS x FROM t;")));
        // The first pass uses ALTER TABLE alone; the second also retypes c, which forces a
        // rebuild.
        for (bool prestavba : {false, true}) {
            // The first pass renames t to T, swaps a and b and turns c into C; the new names
            // differ from the old ones only in order or case. The second pass renames everything
            // back.
            zmen(db, prestavba ? QStringLiteral("T") : QStringLiteral("t"), [&](DefiniceTabulky& d) {
                d.jmeno = prestavba ? QStringLiteral("t") : QStringLiteral("T");
                std::swap(d.sloupce[0].jmeno, d.sloupce[1].jmeno);
                d.sloupce[2].jmeno = prestavba ? QStringLiteral("c") : QStringLiteral("C");
                if (prestavba)
                    d.sloupce[2].typ = QStringLiteral("INTEGER");
            });
            // Exactly one table, spelled in the expected case.
            QCOMPARE(radky(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'")),
                     QStringList{prestavba ? QStringLiteral("t") : QStringLiteral("T")});
            // After the first swap the column called b holds '1' and a holds '2', so b || a || C
            // gives "123". The second swap puts them back, giving "213"; C finds c whatever its
            // case.
            QCOMPARE(hodnota(db, QStringLiteral("SELECT b || a || C FROM t")), prestavba ? QStringLiteral("213") : QStringLiteral("123"));
            // Through both passes the view keeps joining the same values in the same order, its
            // column names following the renames.
            QCOMPARE(hodnota(db, QStringLiteral("SELECT x FROM v")), QStringLiteral("123"));
        }
    }

    // What a user types cannot end the statement it goes into or hide the
    // rest of it: each is refused before anything runs.
    void neuplnyVstup_data()
    {
        // Which field gets the text, and the text itself.
        QTest::addColumn<QString>("pole");
        QTest::addColumn<QString>("text");
        // Put in as it is, each text would end, comment out or widen the clause it goes into; the
        // planner must throw for every one.
        QTest::newRow("CHECK with a line comment") << "check" << "a > 0 -- x";
        QTest::newRow("CHECK with a block comment") << "check" << "a > 0 /* x */";
        QTest::newRow("CHECK with an unclosed comment") << "check" << "a > 0 /*";
        QTest::newRow("CHECK closing its parenthesis") << "check" << "a > 0); DROP TABLE p; --";
        QTest::newRow("CHECK left open") << "check" << "a > (0";
        QTest::newRow("CHECK with a comma") << "check" << "a > 0, b TEXT";
        QTest::newRow("an unclosed string") << "default" << "'abc";
        QTest::newRow("DEFAULT ending the statement") << "default" << "1; DROP TABLE p";
        QTest::newRow("type with a constraint") << "type" << "INTEGER NOT NULL";
        QTest::newRow("type with an expression") << "type" << "INTEGER(1 + 2)";
        QTest::newRow("index term closing its list") << "index" << "a) WHERE (1";
        QTest::newRow("generated expression unclosed quote") << "generated" << "\"a";
        QTest::newRow("table constraint with two") << "constraint" << "CHECK (a > 0), CHECK (a < 9)";
        // An empty table name is refused as well.
        QTest::newRow("no table name") << "name" << "";
    }
    void neuplnyVstup()
    {
        QFETCH(QString, pole);
        QFETCH(QString, text);
        const QString soubor = novySoubor(QStringLiteral("CREATE TABLE p (x); CREATE TABLE t (a INTEGER);"));
        // The file's bytes before anything runs, compared at the end.
        const QByteArray predtim = precti(soubor);
        Spojeni db;
        db.otevri(soubor);
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        SloupecDefinice& a = nova.sloupce[0];
        if (pole == QLatin1String("check"))
            a.kontrola = text;
        else if (pole == QLatin1String("default"))
            a.vychozi = text;
        else if (pole == QLatin1String("type"))
            a.typ = text;
        else if (pole == QLatin1String("generated"))
            a.generovany = text;
        else if (pole == QLatin1String("constraint"))
            nova.omezeni.append({text, -1});
        else if (pole == QLatin1String("name"))
            nova.jmeno = text;
        else {
            // Any other field name puts the text in as the single term of a new index.
            IndexDefinice x;
            x.jmeno = QStringLiteral("i");
            x.sloupce = QStringList{text};
            nova.indexy.append(x);
        }
        try {
            // Planning alone must throw; nothing is run.
            naplanujZmenu(db, puvodni, nova);
            QFAIL("planned");
        } catch (const Chyba& e) {
            QVERIFY2(!e.zprava().isEmpty(), "no message");
        }
        db.zavri();
        // The file must be byte for byte as it was, which shows that planning wrote nothing.
        QCOMPARE(precti(soubor), predtim);
    }

    // ------------------------------------------------ what is not kept

    void hodnotyKterePrijdouVnivec_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("zmena"); // column:what:value
        QTest::addColumn<QStringList>("varovani"); // pieces of the one warning; empty: none
        QTest::addColumn<bool>("projde");
        // Four rows with gaps in the rowids: a holds '007', 'x', 'abc' and '5', and b holds 1,
        // NULL, 'abc' and NULL.
        const QString t = QStringLiteral("CREATE TABLE t (a TEXT, b); INSERT INTO t (rowid, a, b) VALUES "
                                         "(1, '007', 1), (2, 'x', NULL), (3, 'abc', 'abc'), (5, '5', NULL);");
        // b is NULL in rowids 2 and 5, so the NOT NULL warning names both and counts 2; the change
        // then fails.
        QTest::newRow("NOT NULL over NULLs") << t << "b:notnull:" << QStringList{"„b“", "NULL", "v řádcích: rowid 2, 5 (celkem 2)"}
                                             << false;
        // Under STRICT with b INTEGER, the 1 and the NULLs pass, but the text 'abc' in rowid 3 is
        // refused.
        QTest::newRow("a STRICT type refusing text")
            << t << "b:strict:INTEGER" << QStringList{"„b“", "STRICT", "odmítne", "v řádku: rowid 3."} << false;
        // INTEGER affinity turns '007' into 7 and '5' into 5 (rowids 1 and 5), while 'x' and 'abc'
        // stay text. The plan warns, and the change runs.
        QTest::newRow("a type that converts text to numbers")
            << t << "a:type:INTEGER" << QStringList{"Sloupec „a“: s typem INTEGER se změní druh hodnoty v řádcích: rowid 1, 5 (celkem 2)."} << true;
        // VARCHAR(9) has text affinity like TEXT, so no value changes and nothing is warned.
        QTest::newRow("a type of the same kind") << t << "a:type:VARCHAR(9)" << QStringList{} << true;
        // Without a rowid, a row is named by its key; ('x', 1) is the row whose b is NULL.
        QTest::newRow("a key names the rows of a table without rowid")
            << "CREATE TABLE t (k TEXT, n INTEGER, b, PRIMARY KEY (k, n)) WITHOUT ROWID; INSERT INTO t VALUES ('x', 1, NULL), ('y', 2, 3);"
            << "b:notnull:" << QStringList{"v řádku: klíč 'x', 1."} << false;
        // The existing rows would have no value for the new column.
        QTest::newRow("a new NOT NULL column without a default")
            << t << "new:notnull:" << QStringList{"Nový sloupec", "NOT NULL bez výchozí"} << false;
    }
    // Before a change runs, the values it cannot keep are named with their
    // rows; running it then does what the warning said (SQLite refuses, or
    // converts), and a refused change leaves the file as it was.
    void hodnotyKterePrijdouVnivec()
    {
        QFETCH(QString, schema);
        QFETCH(QString, zmena);
        QFETCH(QStringList, varovani);
        QFETCH(bool, projde);
        const QString soubor = novySoubor(schema);
        const QByteArray predtim = precti(soubor);
        Spojeni db;
        db.otevri(soubor);
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        const QStringList z = zmena.split(':');
        // "new" adds a NOT NULL column nový with no default instead of changing an existing
        // column.
        if (z[0] == QLatin1String("new")) {
            SloupecDefinice s;
            s.jmeno = QStringLiteral("nový");
            s.notNull = true;
            nova.sloupce.append(s);
        } else {
            SloupecDefinice& s = nova.sloupce[nova.sloupec(z[0])];
            if (z[1] == QLatin1String("notnull"))
                s.notNull = true;
            if (z[1] == QLatin1String("type") || z[1] == QLatin1String("strict"))
                s.typ = z[2];
            // In a STRICT table every column needs an allowed type, so column 0 is set to TEXT
            // along with the table option.
            if (z[1] == QLatin1String("strict")) {
                nova.strict = true;
                nova.sloupce[0].typ = QStringLiteral("TEXT");
            }
        }
        // The check reads the data before anything changes. An engaged result that is empty means
        // no value would be lost or changed.
        const std::optional<QStringList> nalezeno = zkontrolujHodnoty(db, puvodni, nova);
        QVERIFY(nalezeno);
        if (varovani.isEmpty()) {
            QVERIFY2(nalezeno->isEmpty(), qPrintable(nalezeno->join('\n')));
        } else {
            // All the expected pieces must appear in one single warning.
            QCOMPARE(nalezeno->size(), 1);
            for (const QString& kus : varovani)
                QVERIFY2(nalezeno->first().contains(kus), qPrintable(nalezeno->first()));
        }
        try {
            // The plan runs whatever the warning said; projde tells whether SQLite accepts the
            // change.
            QVERIFY(provedZmenu(db, naplanujZmenu(db, puvodni, nova)));
            QVERIFY(projde);
        } catch (const Chyba& e) {
            QVERIFY2(!projde, qPrintable(e.zprava()));
            // A refused change must report that the database stayed as it was, and the bytes must
            // confirm it.
            QVERIFY2(e.zprava().contains(QStringLiteral("databáze zůstala, jak byla")), qPrintable(e.zprava()));
            db.zavri();
            QCOMPARE(precti(soubor), predtim);
        }
    }

    // ------------------------------------------------ all or nothing

    void porusenaZavislost_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("tabulka");
        QTest::addColumn<QString>("zmena");
        QTest::addColumn<bool>("ciziKlice");
        QTest::addColumn<QString>("varovani"); // in the plan
        QTest::addColumn<QStringList>("zprava");
        // p and q are both parent tables. c's pid refers to p, and c's rows 7 and 8 point at
        // parents 1 and 2; q has only id 2.
        const QString klice = QStringLiteral(
            "CREATE TABLE p (id INTEGER PRIMARY KEY, n TEXT); CREATE TABLE q (id INTEGER PRIMARY KEY);"
            "CREATE TABLE c (id INTEGER PRIMARY KEY, pid INTEGER REFERENCES p (id), x TEXT);"
            "INSERT INTO p VALUES (1, 'a'), (2, 'b'); INSERT INTO q VALUES (2); INSERT INTO c VALUES (7, 1, 'a'), (8, 2, 'b');");
        // Pointing pid at q leaves row 7 (pid 1) without a parent. The schema alone cannot show
        // this, so the plan has no warning; the check after the change finds it whether
        // enforcement is on or off.
        for (bool zapnute : {true, false})
            QTest::addRow("a foreign key pointed at rows that are not there, enforcement %s", zapnute ? "on" : "off")
                << klice << "c" << "pid:references:q" << zapnute << ""
                << QStringList{"porušila cizí klíče", "„c“, řádek s rowid 7: odkaz do „q“ nemá protějšek"};
        // Dropping p's id leaves c's reference without the column it names, which SQLite reports
        // as a foreign key mismatch; the plan warns of this one.
        QTest::newRow("a parent's key dropped under its child")
            << klice << "p" << "id:drop:" << false << "Cizí klíče tabulky „c“ by po změně nešly ověřit"
            << QStringList{"Cizí klíče tabulky „c“ nejdou po změně ověřit", "foreign key mismatch"};
        const QString pohled = QStringLiteral(
            "CREATE TABLE t (a TEXT, d TEXT); CREATE TABLE o (z); INSERT INTO t VALUES ('a', 'd');"
            "CREATE VIEW v AS SELECT a, d FROM t;");
        // v selects d, so dropping d breaks the view.
        QTest::newRow("a dropped column a view uses")
            << pohled << "t" << "d:drop:" << false << "Pohled „v“ po změně nejde připravit"
            << QStringList{"Pohled „v“ po změně nejde připravit", "no such column: d"};
        // o_tr, a trigger on another table, inserts into t (a, d), so dropping d breaks it.
        QTest::newRow("a dropped column a trigger of another table uses")
            << "CREATE TABLE t (a TEXT, d TEXT); CREATE TABLE o (z);"
               "CREATE TRIGGER o_tr AFTER INSERT ON o BEGIN INSERT INTO t (a, d) VALUES (new.z, new.z); END;"
            << "t" << "d:drop:" << false << "Spouštěč „o_tr“"
            << QStringList{"Spouštěč „o_tr“ po změně nejde připravit", "has no column named d"};
        // The retype leaves the view preparing; no warning and no error are expected.
        QTest::newRow("a renamed table under a view that names it in a string")
            << "CREATE TABLE t (a TEXT); CREATE VIEW v AS SELECT * FROM t WHERE 0;" << "t" << "a:type:INTEGER" << false
            << "" << QStringList{};
    }
    // A change that breaks a foreign key, a view or a trigger is rolled back
    // whole and what broke is listed; the file is then byte for byte as it
    // was. The plan warns of it beforehand where the schema alone tells.
    void porusenaZavislost()
    {
        QFETCH(QString, schema);
        QFETCH(QString, tabulka);
        QFETCH(QString, zmena);
        QFETCH(bool, ciziKlice);
        QFETCH(QString, varovani);
        QFETCH(QStringList, zprava);
        const QString soubor = novySoubor(schema);
        const QByteArray predtim = precti(soubor);
        Spojeni db;
        db.otevri(soubor);
        if (ciziKlice)
            db.proved(QStringLiteral("PRAGMA foreign_keys = ON"));
        const DefiniceTabulky puvodni = prectiDefinici(db, tabulka);
        DefiniceTabulky nova = puvodni;
        const QStringList z = zmena.split(':');
        // Index of the named column in the edited copy.
        const int i = nova.sloupec(z[0]);
        if (z[1] == QLatin1String("drop")) {
            nova.sloupce.removeAt(i);
            // A dropped key column is also removed from the key list, matched by exact name.
            nova.klic.removeAll(z[0]);
        } else if (z[1] == QLatin1String("references")) {
            nova.sloupce[i].odkaz.tabulka = z[2];
        } else {
            nova.sloupce[i].typ = z[2];
        }
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        // An empty expected warning means the plan must carry none; otherwise the joined warnings
        // must contain the expected text.
        if (varovani.isEmpty())
            QVERIFY2(plan.varovani.isEmpty(), qPrintable(plan.varovani.join('\n')));
        else
            QVERIFY2(plan.varovani.join('\n').contains(varovani), qPrintable(plan.varovani.join('\n')));
        try {
            QVERIFY(provedZmenu(db, plan));
            QVERIFY2(zprava.isEmpty(), "the change ran");
            // The change ran, which passes only for rows that expect no error; nothing else is
            // checked.
            return;
        } catch (const Chyba& e) {
            QVERIFY2(!zprava.isEmpty(), qPrintable(e.zprava()));
            // Every refusal starts with the same sentence naming the table and then lists what
            // broke.
            QVERIFY2(e.zprava().startsWith(QStringLiteral("Změna tabulky „%1“ se neprovedla; databáze zůstala, jak byla.").arg(tabulka)),
                     qPrintable(e.zprava()));
            for (const QString& kus : zprava)
                QVERIFY2(e.zprava().contains(kus), qPrintable(e.zprava()));
        }
        // After a refusal the connection is as before (no transaction, enforcement unchanged,
        // legacy_alter_table off), and the file is identical.
        QVERIFY(!db.transakceAktivni());
        QCOMPARE(hodnota(db, QStringLiteral("PRAGMA foreign_keys")), QString(ciziKlice ? "1" : "0"));
        QCOMPARE(hodnota(db, QStringLiteral("PRAGMA legacy_alter_table")), QStringLiteral("0"));
        db.zavri();
        QCOMPARE(precti(soubor), predtim);
    }

    void chybaPriZapisu_data()
    {
        // Which kind of operation fails, whether every one from the chosen one on fails too, and
        // whether a 3-page cache is set.
        QTest::addColumn<int>("druhy");
        QTest::addColumn<bool>("trvale");
        QTest::addColumn<bool>("malaCache");
        QTest::newRow("a write") << int(VfsChyby::Zapis) << false << false;
        QTest::newRow("a sync") << int(VfsChyby::Synchronizace) << false << false;
        QTest::newRow("every write from one on") << int(VfsChyby::Zapis) << true << false;
        // With cache_size 3 the rebuild's pages cannot stay in memory, so they are written during
        // the transaction and not only at the commit.
        QTest::newRow("a write, pages spilled before the commit") << int(VfsChyby::Zapis) << false << true;
    }
    // A fault at every write (sync) of a rebuild in its turn: the change
    // either fails and the file is as it was, or succeeds whole.
    void chybaPriZapisu()
    {
        QFETCH(int, druhy);
        QFETCH(bool, trvale);
        QFETCH(bool, malaCache);
        // 200 parents with a 100-character note each and 200 children, enough pages for the
        // rebuild to make many writes. child refers to parent with ON DELETE CASCADE, so a rebuild
        // with enforcement still on would delete the children.
        const QString vzor = novySoubor(QStringLiteral(
            "CREATE TABLE parent (id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
            "CREATE TABLE child (id INTEGER PRIMARY KEY, pid INTEGER REFERENCES parent (id) ON DELETE CASCADE);"
            "CREATE INDEX parent_name ON parent (lower(name));"
            "CREATE TRIGGER parent_tr AFTER UPDATE ON parent BEGIN UPDATE child SET pid = new.id WHERE pid = old.id; END;"
            "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 200) "
            "INSERT INTO parent SELECT i, printf('jméno %d', i), printf('%.100c', 'x') FROM r;"
            "INSERT INTO child SELECT id, id FROM parent;"));
        // The template's bytes: every run starts from a file holding exactly these.
        const QByteArray predtim = precti(vzor);
        const QString soubor = vzor + QStringLiteral(".zmena");
        // One plan for every run: each starts from the same bytes.
        PlanZmeny plan;
        {
            Spojeni db;
            db.otevri(vzor);
            db.proved(QStringLiteral("PRAGMA foreign_keys = ON"));
            const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("parent"));
            DefiniceTabulky nova = puvodni;
            nova.sloupce[1].typ = QStringLiteral("VARCHAR(30)");
            // name is retyped and note is moved before it, giving the order id, note, name.
            nova.sloupce.move(2, 1);
            plan = naplanujZmenu(db, puvodni, nova);
        }
        // Planning alone left the template untouched.
        QCOMPARE(precti(vzor), predtim);
        int selhani = 0;
        // Run n arms a fault at the n-th write or sync. The loop ends with the first run in which
        // the fault never fires, which means every write of the change has been tried.
        for (int n = 1;; ++n) {
            // A journal left behind by the previous failed run is removed, so it cannot be rolled
            // back into the fresh copy.
            for (const char* pripona : {"", "-journal"})
                QFile::remove(soubor + QLatin1String(pripona));
            QVERIFY(zapis(soubor, predtim));
            Spojeni db;
            db.otevri(soubor);
            db.proved(QStringLiteral("PRAGMA foreign_keys = ON"));
            if (malaCache)
                db.proved(QStringLiteral("PRAGMA cache_size = 3"));
            QString chyba;
            VfsChyby::nastav(druhy, n, trvale);
            try {
                provedZmenu(db, plan);
            } catch (const Chyba& e) {
                chyba = e.zprava();
            }
            // Whether the armed fault fired, read before the faults are disarmed.
            const bool selhalo = VfsChyby::selhalo();
            VfsChyby::vypni();
            // Even after a fault, no transaction may be left open.
            QVERIFY(!db.transakceAktivni());
            db.zavri();
            // A reader rolls back what a failed commit left behind.
            Spojeni kontrola;
            kontrola.otevri(soubor);
            QCOMPARE(hodnota(kontrola, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            const QString sloupce = hodnota(kontrola, QStringLiteral("SELECT group_concat(name || ' ' || type) FROM pragma_table_info('parent')"));
            // 200 children in either outcome: the cascade never fired.
            QCOMPARE(hodnota(kontrola, QStringLiteral("SELECT count(*) FROM child")), QStringLiteral("200"));
            kontrola.zavri();
            // Without an error the change must be there whole; a fault that fired without an error
            // still passes if the file holds the new columns.
            if (chyba.isEmpty()) {
                QCOMPARE(sloupce, QStringLiteral("id INTEGER,note TEXT,name VARCHAR(30)"));
                // No fault fired, so n is past the last write and every position has been tried.
                if (!selhalo) {
                    qInfo("%d faults tried", n - 1);
                    break;
                }
            } else {
                // An error must come from the armed fault, must say that the database stayed as it
                // was, and must leave the old columns and the original bytes.
                ++selhani;
                QVERIFY2(selhalo, qPrintable(chyba));
                QVERIFY2(chyba.contains(QStringLiteral("databáze zůstala, jak byla")), qPrintable(chyba));
                QCOMPARE(sloupce, QStringLiteral("id INTEGER,name TEXT,note TEXT"));
                QVERIFY2(precti(soubor) == predtim, qPrintable(QStringLiteral("N = %1: the file changed").arg(n)));
            }
            // Ends the test if the loop never stops on its own.
            QVERIFY(n < 10000);
        }
        // At least one fault must have made the change fail.
        QVERIFY(selhani > 0);
    }

    void zamcenySoubor_data()
    {
        // The statement the other connection runs to take and hold its lock.
        QTest::addColumn<QString>("zamek");
        QTest::newRow("another program writing") << "BEGIN IMMEDIATE";
        QTest::newRow("another program holding it whole") << "BEGIN EXCLUSIVE";
    }
    // With another program holding a lock the change fails with the reason
    // and nothing changes.
    void zamcenySoubor()
    {
        QFETCH(QString, zamek);
        const QString soubor = novySoubor(QStringLiteral("CREATE TABLE t (a TEXT, b); INSERT INTO t VALUES ('x', 1);"));
        const QByteArray predtim = precti(soubor);
        Spojeni db;
        db.otevri(soubor);
        // A busy timeout of 20 ms, so the change gives up quickly instead of waiting for the lock.
        sqlite::api().sqlite3_busy_timeout(db.handle(), 20);
        db.proved(QStringLiteral("PRAGMA foreign_keys = ON"));
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        // Moving b to the front needs a rebuild, and the plan is made before the other connection
        // takes its lock.
        nova.sloupce.move(1, 0);
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        Spojeni jiny;
        jiny.otevri(soubor);
        // The lock is taken after planning, so only the run meets it.
        jiny.proved(zamek);
        try {
            provedZmenu(db, plan);
            QFAIL("ran");
        } catch (const Chyba& e) {
            // Both SQLite's own message and the program's Czech note about another program must
            // appear.
            QVERIFY2(e.zprava().contains(QStringLiteral("database is locked")), qPrintable(e.zprava()));
            QVERIFY2(e.zprava().contains(QStringLiteral("zamčený jiný program")), qPrintable(e.zprava()));
        }
        QVERIFY(!db.transakceAktivni());
        // Enforcement, which the rebuild turns off, must be back on after the failure.
        QCOMPARE(hodnota(db, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("1"));
        // The other connection rolls back and closes before the bytes are compared.
        jiny.vratZpet();
        jiny.zavri();
        db.zavri();
        QCOMPARE(precti(soubor), predtim);
    }

    // Inside the user's open transaction the change is a savepoint: it
    // leaves their transaction open with their own changes, whether it
    // succeeds or fails; rolling it back then leaves the file as it was.
    void otevrenaTransakce()
    {
        const QString soubor = novySoubor(QStringLiteral(
            "CREATE TABLE t (a TEXT, b INTEGER); CREATE TABLE log (x); INSERT INTO t VALUES ('x', 1), ('y', NULL);"));
        const QByteArray predtim = precti(soubor);
        Spojeni db;
        db.otevri(soubor);
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        // The user's transaction, holding one row of their own in log.
        db.proved(QStringLiteral("BEGIN; INSERT INTO log VALUES ('moje');"));
        // A plan made outside the transaction does not run inside it.
        {
            DefiniceTabulky nova = puvodni;
            nova.sloupce.move(1, 0);
            // The user's transaction is rolled back so that the plan is made with none open, and
            // then it is started again with the same row. Running that plan inside it must throw
            // and leave the transaction open.
            db.vratZpet();
            const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
            db.proved(QStringLiteral("BEGIN; INSERT INTO log VALUES ('moje');"));
            QVERIFY_THROWS_EXCEPTION(Chyba, provedZmenu(db, plan));
            QVERIFY(db.transakceAktivni());
        }
        // One that fails (NOT NULL over a NULL).
        DefiniceTabulky chybna = puvodni;
        chybna.sloupce[1].notNull = true;
        // The row ('y', NULL) breaks NOT NULL on b. Planned inside the transaction, the plan
        // starts with a savepoint instead of BEGIN.
        const PlanZmeny spatny = naplanujZmenu(db, puvodni, chybna);
        QVERIFY(spatny.text().startsWith(QStringLiteral("SAVEPOINT tabulomat;\n")));
        QVERIFY_THROWS_EXCEPTION(Chyba, provedZmenu(db, spatny));
        QVERIFY(db.transakceAktivni());
        // The failed change undid only its own work, so the user's row is still there.
        QCOMPARE(hodnota(db, QStringLiteral("SELECT x FROM log")), QStringLiteral("moje"));
        // One that succeeds.
        DefiniceTabulky nova = puvodni;
        nova.sloupce.move(1, 0);
        nova.jmeno = QStringLiteral("u");
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        // Success releases the savepoint instead of committing, so the user's transaction stays
        // open.
        QVERIFY(plan.text().endsWith(QStringLiteral("RELEASE tabulomat;\n")));
        QVERIFY(provedZmenu(db, plan));
        QVERIFY(db.transakceAktivni());
        QCOMPARE(hodnota(db, QStringLiteral("SELECT x FROM log")), QStringLiteral("moje"));
        // ifnull(b, '-') || a over the rows (x, 1) and (y, NULL) gives "1x" and "-y"; b now comes
        // first and the table is called u.
        QCOMPARE(hodnota(db, QStringLiteral("SELECT group_concat(ifnull(b, '-') || a) FROM u")), QStringLiteral("1x,-y"));
        // Rolling back the user's transaction undoes the change too, so the file ends byte for
        // byte as it started.
        db.vratZpet();
        db.zavri();
        QCOMPARE(precti(soubor), predtim);
    }

    // Foreign keys enforced, a transaction open, a table others refer to:
    // the rebuild would fire their ON DELETE actions (enforcement cannot be
    // turned off inside a transaction), so it is refused; a change by ALTER
    // TABLE alone still runs.
    void prestavbaRodiceVTransakci()
    {
        const QString soubor = novySoubor(QStringLiteral(
            "CREATE TABLE p (id INTEGER PRIMARY KEY, n TEXT);"
            "CREATE TABLE c (id INTEGER PRIMARY KEY, pid REFERENCES p (id) ON DELETE CASCADE);"
            "INSERT INTO p VALUES (1, 'a'); INSERT INTO c VALUES (1, 1);"));
        Spojeni db;
        db.otevri(soubor);
        db.proved(QStringLiteral("PRAGMA foreign_keys = ON; BEGIN"));
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("p"));
        DefiniceTabulky nova = puvodni;
        // The retype needs a rebuild of p, which c refers to with ON DELETE CASCADE.
        nova.sloupce[1].typ = QStringLiteral("VARCHAR(9)");
        try {
            // The change is refused at planning, with a message naming the open transaction and
            // the child table c.
            naplanujZmenu(db, puvodni, nova);
            QFAIL("planned");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().contains(QStringLiteral("uvnitř otevřené transakce")), qPrintable(e.zprava()));
            QVERIFY2(e.zprava().contains(QStringLiteral("„c“")), qPrintable(e.zprava()));
        }
        nova = puvodni;
        // A column rename alone is done by ALTER TABLE and is allowed inside the transaction.
        nova.sloupce[1].jmeno = QStringLiteral("jméno");
        QVERIFY(provedZmenu(db, naplanujZmenu(db, puvodni, nova)));
        db.potvrd();
        // c's row survives, and the renamed column holds p's value.
        QCOMPARE(hodnota(db, QStringLiteral("SELECT count(*) FROM c")), QStringLiteral("1"));
        QCOMPARE(hodnota(db, QStringLiteral("SELECT \"jméno\" FROM p")), QStringLiteral("a"));
    }

    // "Storno" during the change: nothing of it stays.
    void preruseni()
    {
        // 20000 rows give the rebuild a copy long enough to be stopped partway.
        const QString soubor = novySoubor(QStringLiteral(
            "CREATE TABLE t (a TEXT, b INTEGER);"
            "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 20000) INSERT INTO t SELECT i, i FROM r;"));
        const QByteArray predtim = precti(soubor);
        Spojeni db;
        db.otevri(soubor);
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        nova.sloupce.move(1, 0);
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        int hlaseni = 0;
        qint64 celkem = 0;
        Prubeh prubeh;
        prubeh.intervalMs = 0;
        prubeh.hlaseni = [&](const StavPrubehu& s) {
            ++hlaseni;
            celkem = s.celkem;
            // The callback returns true while s.radku is below 3 and false from then on; the test
            // expects the run to end with false.
            return s.radku < 3;
        };
        // A stopped change returns false instead of throwing, and leaves no transaction and the
        // original bytes.
        QVERIFY(!provedZmenu(db, plan, prubeh));
        QVERIFY(hlaseni > 0);
        // The reported total must equal the number of steps in the plan.
        QCOMPARE(celkem, plan.kroky.size());
        QVERIFY(!db.transakceAktivni());
        db.zavri();
        QCOMPARE(precti(soubor), predtim);
    }

    // A file's sqlite_schema can hold a trigger whose text goes on behind
    // its END (SQLite loads only the first statement). Rebuilding the table
    // makes the trigger again from that text: the statement behind it must
    // never run, neither on the file nor on the copy of the schema.
    void prikazZaSpoustecemSeNespusti()
    {
        // A second database file with one row; the text behind the trigger would attach this file
        // and delete its row.
        const QString attach = m_adresar.filePath(QStringLiteral("obet.sqlite"));
        {
            Spojeni obet;
            obet.otevri(attach);
            obet.proved(QStringLiteral("CREATE TABLE x (y); INSERT INTO x VALUES (1);"));
        }
        // writable_schema lets the script put a trigger row straight into sqlite_schema, with more
        // statements after its END. The path is quoted twice, once for the ATTACH literal and once
        // for the literal around it, so each single quote in it becomes four: O'x is written
        // O''''x.
        const QString soubor = novySoubor(
            QStringLiteral("CREATE TABLE t (a, b); CREATE TABLE other (x); INSERT INTO other VALUES (1);"
                           "PRAGMA writable_schema = ON;"
                           "INSERT INTO sqlite_schema VALUES ('trigger', 'tr', 't', 0, "
                           "'CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END; DELETE FROM other; "
                           "ATTACH ''%1'' AS o; DELETE FROM o.x');"
                           "PRAGMA writable_schema = OFF;")
                .arg(QString(attach).replace("'", "''").replace("'", "''")));
        const QByteArray predtim = precti(soubor), obetPredtim = precti(attach);
        Spojeni db;
        db.otevri(soubor);
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        nova.sloupce[1].typ = QStringLiteral("TEXT");
        try {
            // The rebuild would make tr again from its stored text; the designer refuses that text
            // because it holds more than one statement.
            provedZmenu(db, naplanujZmenu(db, puvodni, nova));
            QFAIL("ran");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().contains(QStringLiteral("Spouštěč „tr“")), qPrintable(e.zprava()));
            QVERIFY2(e.zprava().contains(QStringLiteral("víc než jeden příkaz")), qPrintable(e.zprava()));
        }
        // DELETE FROM other never ran, so other still has 1 row, and both files keep their bytes.
        QCOMPARE(hodnota(db, QStringLiteral("SELECT count(*) FROM other")), QStringLiteral("1"));
        db.zavri();
        QCOMPARE(precti(soubor), predtim);
        QCOMPARE(precti(attach), obetPredtim);
    }

    void indexOdstranenehoSloupce_data()
    {
        QTest::addColumn<bool>("prestavba");
        QTest::newRow("by ALTER TABLE") << false;
        QTest::newRow("in a rebuild") << true;
    }
    // The indexes that use a dropped column (in an expression, in WHERE) are
    // named before the change and go with the column; the others stay.
    void indexOdstranenehoSloupce()
    {
        QFETCH(bool, prestavba);
        Spojeni db;
        // ix_vyraz uses b in an expression and ix_kde uses it in its WHERE, while ix_a uses only
        // a.
        db.otevri(novySoubor(QStringLiteral(
            "CREATE TABLE t (a TEXT, b INTEGER); CREATE INDEX ix_vyraz ON t (lower(a), b + 1);"
            "CREATE INDEX ix_kde ON t (a) WHERE b > 0; CREATE INDEX ix_a ON t (a COLLATE NOCASE);"
            "INSERT INTO t VALUES ('x', 1);")));
        const DefiniceTabulky puvodni = prectiDefinici(db, QStringLiteral("t"));
        DefiniceTabulky nova = puvodni;
        // b is dropped; in the rebuild row a is also retyped, which needs the rebuild.
        nova.sloupce.removeAt(1);
        if (prestavba)
            nova.sloupce[0].typ = QStringLiteral("VARCHAR(3)");
        const PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        QCOMPARE(plan.prestavba, prestavba);
        // Both paths give the same two warnings, in index order.
        QCOMPARE(plan.varovani, (QStringList{QStringLiteral("Index „ix_vyraz“ používá odstraněný sloupec a zanikne s ním."),
                                             QStringLiteral("Index „ix_kde“ používá odstraněný sloupec a zanikne s ním.")}));
        QVERIFY(provedZmenu(db, plan));
        // Only ix_a is left.
        QCOMPARE(hodnota(db, QStringLiteral("SELECT group_concat(name) FROM sqlite_schema WHERE type = 'index'")),
                 QStringLiteral("ix_a"));
        QCOMPARE(hodnota(db, QStringLiteral("SELECT a FROM t")), QStringLiteral("x"));
    }
};

// QTEST_GUILESS_MAIN supplies a main that runs the tests with a QCoreApplication, and the included
// moc file supplies the Q_OBJECT code for the test class defined in this file.
QTEST_GUILESS_MAIN(TestNavrhTabulky)
#include "test_navrh_tabulky.moc"
