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
    Prikaz p = db.priprav(sql);
    while (p.krok()) {
        QStringList sloupce;
        for (int i = 0; i < p.pocetSloupcu(); ++i)
            sloupce.append(p.typHodnoty(i) == SQLITE_NULL ? QStringLiteral("NULL") : p.text(i));
        vysledek.append(sloupce.join(QLatin1Char('|')));
    }
    return vysledek;
}

QString hodnota(Spojeni& db, const QString& sql)
{
    return radky(db, sql).join(QLatin1Char('\n'));
}

// Everything SQLite says about a table: per column (by its name in
// lowercase) its declaration, and per row (by rowid or key) every value as
// quote() writes it.
struct ObrazTabulky {
    QStringList sloupce;
    QMap<QString, QString> deklarace;             // column -> type|notnull|default|pk|hidden
    QMap<QString, QMap<QString, QString>> hodnoty; // key -> column -> value
};

ObrazTabulky obraz(Spojeni& db, const QString& tabulka)
{
    ObrazTabulky o;
    Prikaz x = db.priprav(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)"));
    x.navazText(1, tabulka);
    QStringList klic;
    while (x.krok()) {
        o.sloupce.append(x.text(0));
        o.deklarace.insert(x.text(0).toLower(), QStringList{x.text(1), x.text(2), x.typHodnoty(3) == SQLITE_NULL ? "NULL" : x.text(3),
                                                             x.text(4), x.text(5)}
                                                    .join(QLatin1Char('|')));
        if (x.cislo(4) > 0)
            klic.append(x.text(0));
    }
    const bool bezRowid = hodnota(db, QStringLiteral("SELECT sql LIKE '%WITHOUT ROWID%' FROM sqlite_schema WHERE name = '%1'")
                                          .arg(QString(tabulka).replace("'", "''")))
                          == QLatin1String("1");
    QString vyraz;
    if (bezRowid) {
        QStringList casti;
        for (const QString& k : klic)
            casti.append(QStringLiteral("quote(%1)").arg(uvoz(k)));
        vyraz = casti.join(QStringLiteral(" || ',' || "));
    } else {
        vyraz = QStringLiteral("rowid");
    }
    QStringList hodnotySloupcu;
    for (const QString& s : o.sloupce)
        hodnotySloupcu.append(QStringLiteral("quote(%1)").arg(uvoz(s)));
    Prikaz p = db.priprav(QStringLiteral("SELECT %1, %2 FROM %3").arg(vyraz, hodnotySloupcu.join(", "), uvoz(tabulka)));
    while (p.krok()) {
        QMap<QString, QString> radek;
        for (int i = 0; i < o.sloupce.size(); ++i)
            radek.insert(o.sloupce[i].toLower(), p.text(i + 1));
        o.hodnoty.insert(p.text(0), radek);
    }
    return o;
}

// The views, triggers and indexes with SQL, the tables but the one changed.
QStringList objekty(Spojeni& db, const QString& tabulka)
{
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
    for (const QString& r : radky(db, QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('table', 'view') "
                                                     "AND name NOT LIKE 'sqlite_%'"))) {
        const QString druh = r.section('|', 0, 0), jmeno = r.section('|', 1);
        QStringList prikazy{QStringLiteral("SELECT * FROM %1").arg(uvoz(jmeno))};
        const QStringList sloupce = radky(db, QStringLiteral("SELECT name FROM pragma_table_xinfo('%1') WHERE hidden = 0")
                                                  .arg(QString(jmeno).replace("'", "''")));
        const bool maSpoustece =
            hodnota(db, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = '%1'")
                            .arg(QString(jmeno).replace("'", "''")))
            != QLatin1String("0");
        if (druh == QLatin1String("table") || maSpoustece) {
            prikazy << QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(uvoz(jmeno))
                    << QStringLiteral("DELETE FROM %1").arg(uvoz(jmeno));
            QStringList prirazeni;
            for (const QString& s : sloupce)
                prirazeni.append(QStringLiteral("%1 = %1").arg(uvoz(s)));
            prikazy << QStringLiteral("UPDATE %1 SET %2").arg(uvoz(jmeno), prirazeni.join(", "));
        }
        for (const QString& prikaz : prikazy) {
            try {
                db.priprav(prikaz);
            } catch (const Chyba& e) {
                // A view without INSTEAD OF triggers takes no INSERT.
                if (!(druh == QLatin1String("view") && !prikaz.startsWith(QLatin1String("SELECT"))
                      && e.zprava().contains(QLatin1String("cannot modify"))))
                    vady.append(prikaz + QStringLiteral(": ") + e.zprava());
            }
        }
    }
    return vady;
}

enum class Operace { Pridat, Odebrat, Prejmenovat, Pretypovat, Presunout, PrejmenovatTabulku };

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
    return "";
}

const QString kNovySloupec = QStringLiteral("nový sloupec");
const QString kNoveJmeno = QStringLiteral("nové \"jméno\" select");
const QString kNovaTabulka = QStringLiteral("tabulka \"2\" where");

} // namespace

// A scratch folder in memory where there is one: SQLite's syncs cost
// nothing there, and the faults injected into them count all the same.
QString vzorSlozky()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/test_navrh_tabulky_XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/test_navrh_tabulky_XXXXXX");
}

class TestNavrhTabulky : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar{vzorSlozky()};
    int m_cislo = 0;

    QString novySoubor(const QString& sql)
    {
        const QString soubor = m_adresar.filePath(QStringLiteral("d%1.sqlite").arg(++m_cislo));
        Spojeni db;
        db.otevri(soubor);
        db.proved(sql);
        return soubor;
    }

    // Reads, plans and runs one change; the plan comes back.
    static PlanZmeny zmen(Spojeni& db, const QString& tabulka, const std::function<void(DefiniceTabulky&)>& uprava)
    {
        const DefiniceTabulky puvodni = prectiDefinici(db, tabulka);
        DefiniceTabulky nova = puvodni;
        uprava(nova);
        PlanZmeny plan = naplanujZmenu(db, puvodni, nova);
        provedZmenu(db, plan);
        return plan;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        VfsChyby::registruj();
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { VfsChyby::vypni(); }

    // ------------------------------------------------ reading definitions

    void cteniDefinice_data()
    {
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
        QTest::newRow("composite key, options")
            << "CREATE TABLE \"x\"\"y\" ([k 1] TEXT, `k2` INT, v ANY, PRIMARY KEY (k2 DESC, [k 1])) WITHOUT ROWID, STRICT"
            << "k 1|TEXT||||||\nk2|INT||||||\nv|ANY||||||\nkey k2,k 1; WITHOUT ROWID STRICT";
        QTest::newRow("defaults: keyword, signed number, expression, NULL")
            << "CREATE TABLE t (a BOOLEAN DEFAULT TRUE, b DEFAULT -1.5, c TEXT DEFAULT (datetime('now')), "
               "d DEFAULT NULL NOT NULL, e GENERATED ALWAYS AS (a || 'x') VIRTUAL)"
            << "a|BOOLEAN||TRUE||||\nb|||-1.5||||\nc|TEXT||(datetime('now'))||||\nd||N|NULL||||\n"
               "e||||||a || 'x' VIRTUAL|\nkey ; ";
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
        const DefiniceTabulky d = rozeberCreateTable(sql);
        QStringList r;
        for (const SloupecDefinice& s : d.sloupce) {
            QString priznaky = QString(s.autoincrement ? "A" : "") + (s.notNull ? "N" : "") + (s.unikatni ? "U" : "");
            QString odkaz;
            if (s.odkaz.jeKlic())
                odkaz = s.odkaz.tabulka + "(" + s.odkaz.sloupce.join(',') + ") " + s.odkaz.priSmazani + "/"
                        + s.odkaz.priZmene + (s.odkaz.doplnek.isEmpty() ? "" : " " + s.odkaz.doplnek);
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
        QTest::newRow("SQLite's own table") << "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT)"
                                            << "sqlite_sequence" << "spravuje SQLite";
        QTest::newRow("a virtual table") << "CREATE VIRTUAL TABLE f USING fts5 (a)" << "f" << "Virtuální tabulku";
        QTest::newRow("its shadow table") << "CREATE VIRTUAL TABLE f USING fts5 (a)" << "f_data" << "patří virtuální";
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

        QTest::newRow("parent of a child with ON DELETE CASCADE, foreign keys on")
            << "CREATE TABLE parent (id INTEGER PRIMARY KEY, name TEXT NOT NULL, extra TEXT, note TEXT);"
               "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent (id) ON DELETE CASCADE, v TEXT);"
               "INSERT INTO parent VALUES (1, 'a', 'x', 'n1'), (2, 'b', 'y', 'n2'), (5, 'c', NULL, 'n3');"
               "INSERT INTO child VALUES (10, 1, 'p'), (11, 1, 'q'), (12, 2, 'r'), (13, 5, 's');"
            << "parent" << QStringList{"extra", "id", "note", "note"} << "VARCHAR(40)" << true
            << QStringList{"SELECT count(*) FROM child", "SELECT group_concat(parent_id || v) FROM (SELECT * FROM child ORDER BY id)"}
            << "DELETE FROM %T WHERE rowid = 1" << "SELECT count(*) FROM child" << "2";
        QTest::newRow("child of a parent, foreign keys on")
            << "CREATE TABLE parent (id INTEGER PRIMARY KEY, name TEXT);"
               "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER REFERENCES parent (id) ON DELETE CASCADE, v TEXT, w TEXT);"
               "INSERT INTO parent VALUES (1, 'a'), (2, 'b');"
               "INSERT INTO child VALUES (10, 1, 'p', 'w'), (11, 1, 'q', 'w'), (12, 2, 'r', NULL);"
            << "child" << QStringList{"w", "parent_id", "v", "v"} << "CLOB" << true
            << QStringList{"SELECT count(*) FROM parent"}
            << "DELETE FROM parent WHERE id = 1" << "SELECT count(*) FROM %T" << "1";
        QTest::newRow("a trigger on the table and one on another table naming it")
            << "CREATE TABLE t (a INTEGER, b TEXT, c TEXT, d TEXT); CREATE TABLE log (x TEXT); CREATE TABLE other (z TEXT);"
               "CREATE TRIGGER t_ins AFTER INSERT ON t BEGIN INSERT INTO log VALUES (new.b); END;"
               "CREATE TRIGGER other_ins AFTER INSERT ON other BEGIN INSERT INTO t (a, b) VALUES (1, new.z); END;"
               "INSERT INTO t VALUES (1, 'x', 'c1', 'd1'), (2, 'y', 'c2', 'd2');"
            << "t" << QStringList{"d", "b", "c", "c"} << "CLOB" << false << QStringList{"SELECT count(*) FROM log"}
            << "INSERT INTO other VALUES ('zkouška')" << "SELECT count(*) FROM log WHERE x = 'zkouška'" << "1";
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
        QTest::newRow("a view over the table")
            << "CREATE TABLE t (a INTEGER, b TEXT, c TEXT, d TEXT);"
               "CREATE VIEW v AS SELECT a, b FROM t WHERE a > 0; CREATE VIEW v2 AS SELECT count(*) AS n FROM v;"
               "INSERT INTO t VALUES (1, 'x', 'c', 'd'), (-1, 'y', 'c', 'd'), (3, NULL, NULL, NULL);"
            << "t" << QStringList{"d", "a", "b", "c"} << "NVARCHAR(20)" << false
            << QStringList{"SELECT n FROM v2", "SELECT count(*) FROM v"} << "" << "" << "";
        QTest::newRow("implicit rowids with gaps")
            << "CREATE TABLE t (a TEXT, b INTEGER, c TEXT, d TEXT);"
               "INSERT INTO t (rowid, a, b, c, d) VALUES (1, 'a', 1, 'c', 'd'), (3, 'b', 2, 'c', 'd'), (7, 'x', 3, NULL, 'd'),"
               "(1000, 'y', 4, 'c', NULL), (-5, 'z', 5, 'c', 'd');"
            << "t" << QStringList{"d", "a", "b", "c"} << "BIGINT" << false << QStringList{} << "" << "" << "";
        QTest::newRow("WITHOUT ROWID with a composite key")
            << "CREATE TABLE t (k1 TEXT, k2 INTEGER, v TEXT, w REAL, d TEXT, PRIMARY KEY (k2, k1)) WITHOUT ROWID;"
               "INSERT INTO t VALUES ('a', 1, 'v', 1.5, 'd'), ('b', 1, 'v', 2.5, 'd'), ('a', 2, NULL, NULL, NULL);"
            << "t" << QStringList{"d", "k1", "v", "w"} << "VARCHAR(5)" << false
            << QStringList{"SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%) WITHOUT ROWID'"} << "" << "" << "";
        QTest::newRow("STRICT with a CHECK")
            << "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b INTEGER CHECK (b >= 0), c REAL, d ANY) STRICT;"
               "INSERT INTO t VALUES (1, 'x', 1, 1.5, 'any'), (2, 'y', 2, 2.5, 3), (4, NULL, 0, NULL, x'00');"
            << "t" << QStringList{"d", "b", "a", "c"} << "ANY" << false
            << QStringList{"SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%CHECK (%>= 0)%) STRICT'"}
            << "INSERT INTO %T (id) VALUES ('abc')" << "SELECT 1" << "error";
        QTest::newRow("AUTOINCREMENT with sqlite_sequence")
            << "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, a TEXT, b TEXT, d TEXT);"
               "INSERT INTO t (a, b, d) VALUES ('1', 'b', 'd'), ('2', 'b', 'd'), ('3', 'b', 'd'), ('4', 'b', 'd'), ('5', 'b', 'd');"
               "DELETE FROM t WHERE id > 3;"
            << "t" << QStringList{"d", "a", "b", "b"} << "VARCHAR(9)" << false << QStringList{"SELECT group_concat(seq) FROM sqlite_sequence"}
            << "INSERT INTO %T DEFAULT VALUES" << "SELECT max(rowid) FROM %T" << "6";
        QTest::newRow("generated columns")
            << "CREATE TABLE t (a INTEGER, b INTEGER, s INTEGER GENERATED ALWAYS AS (a + b) STORED, v INTEGER AS (a * 2), d TEXT);"
               "INSERT INTO t (a, b, d) VALUES (1, 2, 'x'), (3, 4, 'y'), (NULL, 1, NULL);"
            << "t" << QStringList{"d", "a", "b", "v"} << "BIGINT" << false << QStringList{}
            << "INSERT INTO %T DEFAULT VALUES" << "SELECT count(*) FROM %T" << "4";
        QTest::newRow("names with spaces, quotes and keywords")
            << "CREATE TABLE \"order items\" (\"group\" INTEGER, \"a\"\"b\" TEXT, \"x y\" TEXT, \"from\" TEXT, [select] TEXT);"
               "CREATE VIEW \"the view\" AS SELECT \"group\", \"a\"\"b\" FROM \"order items\";"
               "CREATE INDEX \"ix \"\"q\"\"\" ON \"order items\" (\"x y\");"
               "INSERT INTO \"order items\" VALUES (1, 'a', 'b', 'c', 'd'), (2, NULL, 'e', 'f', 'g');"
            << "order items" << QStringList{"from", "a\"b", "x y", "select"} << "VARCHAR(3)" << false
            << QStringList{"SELECT count(*) FROM \"the view\""} << "" << "" << "";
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
        if (ciziKlice)
            db.proved(QStringLiteral("PRAGMA foreign_keys = ON"));
        Spojeni kontrola;
        kontrola.otevri(soubor);
        if (ciziKlice)
            kontrola.proved(QStringLiteral("PRAGMA foreign_keys = ON"));

        QString odebrany = sloupce[0], prejmenovany = sloupce[1], pretypovany = sloupce[2], presunuty = sloupce[3];
        const auto dosad = [&](QString sql) { return sql.replace(QLatin1String("%T"), uvoz(tabulka)); };
        QStringList vysledkyInvariant;
        for (const QString& i : invarianty)
            vysledkyInvariant.append(hodnota(kontrola, dosad(i)));

        for (Operace op : {Operace::Pridat, Operace::Odebrat, Operace::Prejmenovat, Operace::Pretypovat, Operace::Presunout,
                           Operace::PrejmenovatTabulku}) {
            const QByteArray kde = QByteArray("after \"") + nazevOperace(op) + "\"";
            const ObrazTabulky pred = obraz(kontrola, tabulka);
            const QStringList objektyPred = objekty(kontrola, tabulka);
            // Old name -> new name of every column kept.
            QMap<QString, QString> nazvy;
            for (const QString& s : pred.sloupce)
                nazvy.insert(s.toLower(), s);
            QString novaTabulka = tabulka;
            PlanZmeny plan;
            try {
                plan = zmen(db, tabulka, [&](DefiniceTabulky& d) {
                    switch (op) {
                    case Operace::Pridat: {
                        SloupecDefinice s;
                        s.jmeno = kNovySloupec;
                        s.typ = QStringLiteral("TEXT");
                        s.vychozi = QStringLiteral("'nic'");
                        d.sloupce.append(s);
                        break;
                    }
                    case Operace::Odebrat:
                        d.sloupce.removeAt(d.sloupec(odebrany));
                        nazvy.remove(odebrany.toLower());
                        break;
                    case Operace::Prejmenovat: {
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
                        d.sloupce.move(d.sloupec(presunuty), 0);
                        break;
                    case Operace::PrejmenovatTabulku:
                        d.jmeno = kNovaTabulka;
                        novaTabulka = kNovaTabulka;
                        break;
                    }
                });
            } catch (const Chyba& e) {
                QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(kde), e.zprava())));
            }
            if (op == Operace::Prejmenovat && presunuty == prejmenovany)
                presunuty = kNoveJmeno;
            if (op == Operace::Prejmenovat && pretypovany == prejmenovany)
                pretypovany = kNoveJmeno;
            const bool prestavba = op == Operace::Pretypovat || op == Operace::Presunout;
            if (op != Operace::Odebrat)
                QVERIFY2(plan.prestavba == prestavba, kde + "\n" + plan.text().toUtf8());
            QVERIFY2(plan.varovani.isEmpty(), kde + "\n" + plan.varovani.join('\n').toUtf8());
            tabulka = novaTabulka;
            QVERIFY2(!db.transakceAktivni(), kde);
            QCOMPARE(hodnota(db, QStringLiteral("PRAGMA foreign_keys")), QString(ciziKlice ? "1" : "0"));
            QCOMPARE(hodnota(db, QStringLiteral("PRAGMA legacy_alter_table")), QStringLiteral("0"));

            // SQLite's own word on the file.
            QCOMPARE(hodnota(kontrola, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            QVERIFY2(radky(kontrola, QStringLiteral("PRAGMA foreign_key_check")).isEmpty(), kde);
            const QStringList vady = nepripravene(kontrola);
            QVERIFY2(vady.isEmpty(), kde + "\n" + vady.join('\n').toUtf8());
            QCOMPARE(objekty(kontrola, tabulka), objektyPred);
            for (int i = 0; i < invarianty.size(); ++i)
                QVERIFY2(hodnota(kontrola, dosad(invarianty[i])) == vysledkyInvariant[i], kde + " " + invarianty[i].toUtf8());

            // The rows, their keys and values; the columns' declarations.
            const ObrazTabulky po = obraz(kontrola, tabulka);
            QCOMPARE(po.hodnoty.keys(), pred.hodnoty.keys());
            for (auto it = nazvy.cbegin(); it != nazvy.cend(); ++it) {
                const QString nove = it.value().toLower();
                QVERIFY2(po.deklarace.contains(nove), kde + " " + nove.toUtf8());
                if (!(op == Operace::Pretypovat && stejneJmeno(it.value(), pretypovany)))
                    QVERIFY2(po.deklarace.value(nove) == pred.deklarace.value(it.key()),
                             kde + " " + nove.toUtf8() + ": " + po.deklarace.value(nove).toUtf8());
                for (auto r = pred.hodnoty.cbegin(); r != pred.hodnoty.cend(); ++r)
                    QVERIFY2(po.hodnoty[r.key()].value(nove) == r.value().value(it.key()),
                             kde + " row " + r.key().toUtf8() + " column " + nove.toUtf8());
            }
            if (op == Operace::Pridat)
                QCOMPARE(po.hodnoty.first().value(kNovySloupec), QStringLiteral("'nic'"));
            if (op == Operace::Presunout)
                QVERIFY(stejneJmeno(po.sloupce.first(), presunuty));

            if (!zkouska.isEmpty()) {
                kontrola.proved(QStringLiteral("SAVEPOINT zkouska"));
                QString v;
                try {
                    kontrola.proved(dosad(zkouska));
                    v = hodnota(kontrola, dosad(zkouskaDotaz));
                } catch (const Chyba&) {
                    v = QStringLiteral("error");
                }
                kontrola.proved(QStringLiteral("ROLLBACK TO zkouska; RELEASE zkouska"));
                QVERIFY2(v == zkouskaVysledek, kde + " " + v.toUtf8());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestNavrhTabulky)
#include "test_navrh_tabulky.moc"
