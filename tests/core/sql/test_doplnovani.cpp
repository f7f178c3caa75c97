// Completion from the open database: what is offered at the caret of a
// statement (the columns behind an alias or a table, the tables of an
// attached database, names quoted as they need, nothing in strings and
// comments), read from a real file with a view, a table of a module the
// library lacks, a temporary table and an attached database; the version of
// all schemas that tells when the names are to be read again.
#include "app/program.h"
#include "data/verze_schematu.h"
#include "sql/doplnovani.h"
#include "sqlite/spojeni.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestDoplnovani : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    Spojeni m_db;
    std::unique_ptr<Doplnovani> m_doplnovani;

    QString soubor(const char* jmeno) const { return m_adresar.filePath(QLatin1String(jmeno)); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        {
            Spojeni a;
            a.otevri(soubor("archiv.sqlite"));
            a.proved(QStringLiteral("CREATE TABLE faktury (cislo INTEGER, castka REAL);"
                                    "CREATE TABLE dodavatele (ico TEXT, nazev TEXT);"));
        }
        {
            Spojeni h;
            h.otevri(soubor("hlavni.sqlite"));
            h.proved(QStringLiteral(
                "CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno TEXT, \"datum narození\" TEXT);"
                "CREATE TABLE adresy (id INTEGER PRIMARY KEY, osoba INTEGER, mesto TEXT);"
                "CREATE TABLE \"order\" (polozka TEXT);"
                "CREATE TABLE čas (den, hodina);"
                "CREATE VIEW v_osoby AS SELECT id, jmeno AS cele_jmeno FROM osoby;"
                // A virtual table of a module this library lacks: its
                // columns cannot be read.
                "PRAGMA writable_schema = ON;"
                "INSERT INTO sqlite_schema VALUES ('table', 'divna', 'divna', 0, "
                "'CREATE VIRTUAL TABLE divna USING neexistuje(a, b)');"
                "PRAGMA writable_schema = OFF;"));
        }
        m_db.otevri(soubor("hlavni.sqlite"));
        m_db.proved(QStringLiteral("ATTACH DATABASE '%1' AS archiv; CREATE TEMP TABLE docasna (x);")
                        .arg(soubor("archiv.sqlite")));
        m_doplnovani = std::make_unique<Doplnovani>(nactiSchemaDoplnovani(m_db));
    }

    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // The text with "|" for the caret; what made the editor ask; the list.
    void nabidka_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("podnet");
        QTest::addColumn<QStringList>("polozky");
        QTest::addColumn<QStringList>("vlozit"); // empty: the entries as they are
        const int v = int(PodnetDoplnovani::Vyzadano), t = int(PodnetDoplnovani::Tecka),
                  p = int(PodnetDoplnovani::Pismeno);
        const QStringList osoby{"datum narození", "id", "jmeno"};
        // Put in quoted where the name needs it, as the templates put names.
        const QStringList osobyVlozit{"\"datum narození\"", "id", "jmeno"};
        const QStringList nic;

        QTest::newRow("alias declared behind") << "SELECT * FROM osoby o WHERE o.|" << t << osoby << osobyVlozit;
        QTest::newRow("alias declared ahead, with AS") << "SELECT o.| FROM osoby AS o" << t << osoby << osobyVlozit;
        QTest::newRow("the second alias of a join, a name begun")
            << "SELECT a.m| FROM osoby o JOIN adresy a ON a.osoba = o.id" << v << QStringList{"mesto"} << nic;
        QTest::newRow("a table's own name") << "SELECT osoby.|" << t << osoby << osobyVlozit;
        QTest::newRow("an unknown name") << "SELECT x.|" << t << nic << nic;
        QTest::newRow("a dot after a number") << "SELECT 1.|" << t << nic << nic;
        QTest::newRow("tables of an attached database") << "SELECT * FROM archiv.|" << t
                                                        << QStringList{"dodavatele", "faktury"} << nic;
        QTest::newRow("columns through the database") << "SELECT archiv.faktury.|" << t
                                                      << QStringList{"castka", "cislo"} << nic;
        QTest::newRow("alias of an attached table")
            << "SELECT f.c| FROM archiv.faktury AS f" << v << QStringList{"castka", "cislo"} << nic;
        QTest::newRow("a temporary table") << "SELECT d.| FROM docasna d" << t << QStringList{"x"} << nic;
        QTest::newRow("a view's columns") << "SELECT v.| FROM v_osoby v" << t << QStringList{"cele_jmeno", "id"}
                                          << nic;
        QTest::newRow("a table whose columns cannot be read") << "SELECT d.| FROM divna d" << t << nic << nic;
        QTest::newRow("two letters") << "SELECT * FROM ad|" << p << nic << nic;
        QTest::newRow("three letters, a table expected") << "SELECT * FROM adr|" << p << QStringList{"adresy"} << nic;
        QTest::newRow("a database where a table is expected") << "SELECT * FROM arc|" << p << QStringList{"archiv"}
                                                              << nic;
        // An attached database's tables are named without it too, as SQLite
        // finds them.
        QTest::newRow("tables and databases behind FROM, in Czech order")
            << "SELECT * FROM |" << v
            << QStringList{"adresy", "archiv", "čas", "divna", "docasna", "dodavatele", "faktury", "main", "order",
                           "osoby", "temp", "v_osoby"}
            << QStringList{"adresy", "archiv", "čas", "divna", "docasna", "dodavatele", "faktury", "main",
                           "\"order\"", "osoby", "\"temp\"", "v_osoby"};
        QTest::newRow("behind a comma of FROM") << "SELECT * FROM osoby, adr|" << p << QStringList{"adresy"} << nic;
        QTest::newRow("a keyword's name quoted when put in") << "SELECT * FROM ord|" << p << QStringList{"order"}
                                                            << QStringList{"\"order\""};
        QTest::newRow("a quote begun") << "SELECT * FROM \"or|" << v << QStringList{"\"order\""} << nic;
        QTest::newRow("a quote begun, a blank in the name")
            << "SELECT \"dat| FROM osoby" << v << QStringList{"\"datum narození\""} << nic;
        QTest::newRow("brackets begun") << "SELECT [dat| FROM osoby" << v << QStringList{"[datum narození]"} << nic;
        QTest::newRow("a keyword in upper case") << "sel|" << p << QStringList{"SELECT"} << nic;
        QTest::newRow("a function") << "SELECT cou|" << p << QStringList{"count"} << nic;
        QTest::newRow("a column of the table named") << "SELECT jme| FROM osoby" << p << QStringList{"jmeno"} << nic;
        QTest::newRow("typed whole: nothing by itself") << "SELECT jmeno| FROM osoby" << p << nic << nic;
        QTest::newRow("typed whole: asked for") << "SELECT jmeno| FROM osoby" << v << QStringList{"jmeno"} << nic;
        QTest::newRow("no table named: every column") << "SELECT mes|" << p << QStringList{"mesto"} << nic;
        QTest::newRow("a table named: not the others' columns") << "SELECT mes| FROM osoby" << p << nic << nic;
        QTest::newRow("UPDATE … SET") << "UPDATE adresy SET mes|" << p << QStringList{"mesto"} << nic;
        QTest::newRow("INSERT INTO … (columns") << "INSERT INTO adresy (os|" << v << QStringList{"osoba", "osoby"}
                                              << nic;
        QTest::newRow("letters beyond ASCII") << "SELECT * FROM ča|" << v << QStringList{"čas"} << nic;
        QTest::newRow("in a string") << "SELECT 'adr|" << v << nic << nic;
        QTest::newRow("in a closed string") << "SELECT 'adr|esy'" << v << nic << nic;
        QTest::newRow("in a line comment") << "SELECT 1 -- adr|" << v << nic << nic;
        QTest::newRow("in a block comment") << "SELECT /* adr| */ 1" << v << nic << nic;
        QTest::newRow("a number") << "SELECT 123|" << v << nic << nic;
        QTest::newRow("the second statement") << "SELECT 1 FROM adresy o;\nSELECT o.| FROM osoby o" << t << osoby
                                              << osobyVlozit;
        QTest::newRow("the first statement, the second's alias aside")
            << "SELECT o.| FROM osoby o;\nSELECT 1 FROM adresy o" << t << osoby << osobyVlozit;
        QTest::newRow("behind a finished statement") << "SELECT 1 FROM osoby;|" << p << nic << nic;
        QTest::newRow("a subquery's own FROM") << "SELECT (SELECT mes| FROM adresy) FROM osoby" << v
                                               << QStringList{"mesto"} << nic;
    }
    void nabidka()
    {
        QFETCH(QString, text);
        QFETCH(int, podnet);
        QFETCH(QStringList, polozky);
        QFETCH(QStringList, vlozit);
        const qsizetype znak = text.indexOf(QLatin1Char('|'));
        const QByteArray utf8 = QString(text).remove(znak, 1).toUtf8();
        const qsizetype kurzor = text.left(znak).toUtf8().size();
        const NabidkaDoplnovani n = m_doplnovani->nabidka(utf8, kurzor, PodnetDoplnovani(podnet));
        QCOMPARE(n.polozky, polozky);
        QCOMPARE(n.vlozit, vlozit.isEmpty() ? polozky : vlozit);
        if (!polozky.isEmpty()) {
            // What a choice replaces: the name begun in front of the caret.
            qsizetype zacatek = kurzor;
            while (zacatek > 0 && !QByteArrayView(" .(,").contains(utf8[zacatek - 1]))
                --zacatek;
            QCOMPARE(n.zadano, kurzor - zacatek);
        }
    }

    // With nothing begun, the keywords, functions, tables and databases, and
    // the columns of the tables the statement names, each name once.
    void vseNaPozadani()
    {
        const QByteArray text = "SELECT  FROM archiv.faktury f, osoby";
        const NabidkaDoplnovani n = m_doplnovani->nabidka(text, 7, PodnetDoplnovani::Vyzadano);
        for (const char* jmeno : {"SELECT", "count", "osoby", "archiv", "main", "castka", "cislo", "jmeno", "id"})
            QVERIFY2(n.polozky.contains(QLatin1String(jmeno)), jmeno);
        QVERIFY(!n.polozky.contains(QStringLiteral("mesto")));
        QVERIFY(!n.polozky.contains(QStringLiteral("->"))); // an operator SQLite lists among its functions
        QCOMPARE(n.polozky.size(), QSet<QString>(n.polozky.begin(), n.polozky.end()).size());
        QCOMPARE(n.zadano, 0);
        // The list as the editor offers it: letter case aside, in Czech order.
        QCollator razeni(QLocale(QLocale::Czech));
        razeni.setCaseSensitivity(Qt::CaseInsensitive);
        razeni.setNumericMode(true); // log2 before log10
        for (qsizetype i = 1; i < n.polozky.size(); ++i)
            QVERIFY2(razeni.compare(n.polozky[i - 1], n.polozky[i]) <= 0, qPrintable(n.polozky[i]));
    }

    // A list holds at most kNejviceNabidek entries, the first in order; a
    // longer beginning brings the others.
    void dlouhyVycetPoCastech()
    {
        Spojeni db;
        db.otevri(soubor("mnoho.sqlite"));
        QString sql;
        for (int i = 1; i <= kNejviceNabidek + 200; ++i)
            sql += QStringLiteral("CREATE TABLE t%1 (a);").arg(i);
        db.proved(QStringLiteral("BEGIN;") + sql + QStringLiteral("COMMIT;"));
        const Doplnovani d(nactiSchemaDoplnovani(db));
        const NabidkaDoplnovani vse = d.nabidka("SELECT * FROM t", 15, PodnetDoplnovani::Vyzadano);
        QCOMPARE(vse.polozky.size(), kNejviceNabidek);
        QVERIFY(!vse.cela);
        // In the user's order of words, numbers as numbers.
        QCOMPARE(vse.polozky.first(), QStringLiteral("t1"));
        QCOMPARE(vse.polozky.last(), QStringLiteral("t%1").arg(kNejviceNabidek));
        const NabidkaDoplnovani dal = d.nabidka("SELECT * FROM t12", 17, PodnetDoplnovani::Vyzadano);
        QVERIFY(dal.cela);
        QCOMPARE(dal.polozky.size(), 12); // t12, t120 to t129, t1200
        QVERIFY(dal.polozky.contains(QStringLiteral("t%1").arg(kNejviceNabidek + 200)));
    }

    // A temporary table of a main table's name hides it, as in SQLite.
    void docasnaZakryvaHlavni()
    {
        Spojeni db;
        db.otevri(soubor("hlavni.sqlite"));
        db.proved(QStringLiteral("CREATE TEMP TABLE osoby (docasny)"));
        const Doplnovani d(nactiSchemaDoplnovani(db));
        QCOMPARE(d.nabidka("SELECT o. FROM osoby o", 9, PodnetDoplnovani::Tecka).polozky, QStringList{"docasny"});
        QCOMPARE(d.nabidka("SELECT o. FROM main.osoby o", 9, PodnetDoplnovani::Tecka).polozky,
                 (QStringList{"datum narození", "id", "jmeno"}));
    }

    // The version of every schema moves with a change in any of them, with
    // ATTACH and DETACH, and not with data.
    void verzeVsechSchemat()
    {
        Spojeni db;
        db.otevri(soubor("verze.sqlite"));
        QStringList verze{::verzeVsechSchemat(db)};
        const QStringList kroky{
            QStringLiteral("CREATE TABLE a (x)"),
            QStringLiteral("CREATE TEMP TABLE b (y)"),
            QStringLiteral("ATTACH DATABASE '%1' AS jina").arg(soubor("jina.sqlite")),
            QStringLiteral("CREATE TABLE jina.c (z)"),
            QStringLiteral("DETACH DATABASE jina"),
        };
        for (const QString& k : kroky) {
            db.proved(k);
            const QString nova = ::verzeVsechSchemat(db);
            QVERIFY2(!nova.isEmpty() && nova != verze.last(), qPrintable(k));
            verze << nova;
        }
        db.proved(QStringLiteral("INSERT INTO a VALUES (1)"));
        QCOMPARE(::verzeVsechSchemat(db), verze.last());
        db.zavri();
        QCOMPARE(::verzeVsechSchemat(db), QString());
    }
};

QTEST_GUILESS_MAIN(TestDoplnovani)
#include "test_doplnovani.moc"
