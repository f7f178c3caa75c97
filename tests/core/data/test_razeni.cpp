// Sorting, filtering and finding in a fetched result: SQLite itself is the
// oracle of the order of storage classes (ORDER BY) and of the filter's
// operators (WHERE); a plain stable sort with the value comparison is the
// oracle of the fast sort on many rows (sort key parts, threads); QCollator
// is the oracle of the regional order of texts.
#include "app/program.h"
#include "data/pruchod.h"
#include "data/razeni.h"
#include "data/vypisy.h"
#include "export/export.h"
#include "sql/spoustec.h"
#include "sqlite/sqlite_api.h"

#include <QCollator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// The stored rows of an order (identity without one).
std::vector<qint64> radky(const PoradiRadku& p)
{
    // Copies the order's stored row indices, in shown order, into a plain vector so they can be
    // compared with the list from the SQLite oracle.
    return std::vector<qint64>(p.begin(), p.end());
}

// The rows of a fetched "SELECT rowid - 1 ..." as SQLite gave them.
std::vector<qint64> radkySqlite(Spojeni& db, const QString& sql)
{
    // Each step appends column 0 as a 64-bit integer. With "rowid - 1" or "id - 1" in the query,
    // these are the 0-based stored rows of a set fetched in rowid or id order.
    std::vector<qint64> v;
    Prikaz p = db.priprav(sql);
    while (p.krok())
        v.push_back(sqlite::api().sqlite3_column_int64(p.get(), 0));
    return v;
}

// Joins the rows with spaces, so a failing QCOMPARE shows both whole lists as readable text, e.g.
// the rows 2, 0, 1 as "2 0 1".
QString nazevRadku(const std::vector<qint64>& v)
{
    QStringList s;
    for (qint64 r : v)
        s << QString::number(r);
    return s.join(QLatin1Char(' '));
}

} // namespace

// The tests share one SQLite file in a temporary directory. initTestCase loads the library and
// creates tables m and f, and velka() builds the big table the first time a test asks for it.
class TestRazeni : public QObject {
    Q_OBJECT

    QTemporaryDir m_adresar;
    // Opened in initTestCase. filtrCesky and velka() add their own tables to this same connection.
    Spojeni db;

    // 70,000 rows (enough for the sort's threads), fetched once.
    std::unique_ptr<SadaVysledku> m_velka;
    // Builds table velka on the first call and keeps the fetched set in m_velka. Later calls
    // return that same set without touching the database again.
    const SadaVysledku& velka()
    {
        if (m_velka)
            return *m_velka;
        // BEGIN here and COMMIT below put all 70,000 inserts into one transaction.
        db.proved(QStringLiteral("CREATE TABLE velka (a, b, c, d); BEGIN;"));
        Prikaz vloz = db.priprav(QStringLiteral("INSERT INTO velka VALUES (?1, ?2, ?3, ?4)"));
        const SqliteApi& api = sqlite::api();
        // A fixed seed gives the same rows on every run, so a failing position in mnohoRadku
        // repeats.
        QRandomGenerator nahoda(29);
        const QString dlouhy = QString(140, QLatin1Char('x'));
        const QStringList slova{QStringLiteral("chata"), QStringLiteral("hrad"), QStringLiteral("Čáp"),
                                QStringLiteral("cap"), QStringLiteral("řeka"), QStringLiteral("Řím"),
                                QStringLiteral("zámek"), QStringLiteral("zamek"), QStringLiteral("10"),
                                QStringLiteral("9")};
        for (int i = 0; i < 70000; ++i) {
            const quint32 r = nahoda.generate();
            // Column a is NULL for about one row in eleven and otherwise a small integer 0..19, so
            // many rows tie and fall through to the later keys.
            if (r % 11 == 0)
                vloz.navazNull(1);
            else
                vloz.navazCislo(1, r % 20);
            // Column b is chosen by r % 5, while the word index r / 5 % 10 varies apart from the
            // case. Example: r = 1235 gives case 0, word 247 % 10 = 7 ("zamek") and suffix 1235 %
            // 997 = 238, so "zamek238".
            switch (r % 5) {
            case 0: vloz.navazText(2, slova[int(r / 5 % 10)] + QString::number(r % 997)); break;
            // The 140 'x' characters before the word make texts that share a long beginning.
            case 1: vloz.navazText(2, dlouhy + slova[int(r / 5 % 10)] + QString::number(r % 13)); break;
            case 2: {
                // Two bytes, 'a' and NUL, then the number: r % 50 = 7 gives the three bytes 'a',
                // NUL, '7'.
                const QByteArray t = QByteArray("a\0", 2) + QByteArray::number(r % 50);
                // Bound with the byte array's explicit length, so the NUL stays inside the text.
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because t is
                // destroyed when this case block ends.
                api.sqlite3_bind_text(vloz.get(), 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: vloz.navazText(2, QStringLiteral("Ž%1").arg(r % 3000)); break;
            default: vloz.navazNull(2); break;
            }
            // Column c sits around 2^53 = 9007199254740992. It holds integers 2^53-2..2^53+2,
            // reals 2^53-6..2^53+6 in steps of 2 (doubles that large are spaced 2 apart, so each
            // one is exact), or small reals r % 100 / 4 from 0 to 24.75. An integer such as 2^53+1
            // has no equal double, which is what makes this column exercise mixed integer and real
            // comparison.
            if (r % 3 == 0)
                vloz.navazCislo(3, 9007199254740992LL + qint64(r % 5) - 2);
            else if (r % 3 == 1)
                api.sqlite3_bind_double(vloz.get(), 3, 9007199254740992.0 + double(r % 7) * 2 - 6);
            else
                api.sqlite3_bind_double(vloz.get(), 3, double(r % 100) / 4);
            // Column d is one of the ten words, chosen by r % 10 directly.
            vloz.navazText(4, slova[int(r % 10)]);
            vloz.krok();
            // The reset lets the statement run again; all four parameters are bound afresh on each
            // pass.
            api.sqlite3_reset(vloz.get());
        }
        // Assigning an empty Prikaz releases the insert statement before the commit and the fetch.
        vloz = Prikaz();
        db.proved(QStringLiteral("COMMIT"));
        m_velka = std::make_unique<SadaVysledku>();
        // Fetched once here; mnohoRadku and zruseni both reuse this set.
        spustSQL(db, QStringLiteral("SELECT * FROM velka"), *m_velka);
        return *m_velka;
    }

    // Wraps spoctiPoradi with the given keys and filters. When it yields no order, it returns
    // {-1}, a list that no expected list matches, so the comparison fails rather than passing on
    // an empty result.
    std::vector<qint64> serad(const SadaVysledku& s, const std::vector<KlicRazeni>& klice, const QLocale& mistni,
                              const std::vector<FiltrSloupce>& filtry = {})
    {
        const std::optional<PoradiRadku> p = spoctiPoradi(s, klice, filtry, mistni);
        if (!p)
            return {-1};
        return radky(*p);
    }

private slots:
    void initTestCase()
    {
        // The SQLite library is chosen before the connection is opened.
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        // Table m mixes storage classes with deliberate ties: NULL twice, X'00' twice, 1 and 1.0,
        // and 0, 0.0 and -0.0. It also holds the ends of the 64-bit range and neighbours of 2^53.
        // Table f gets ids 1..12 from INTEGER PRIMARY KEY. Its n column has no affinity and keeps
        // 5, '5' and 5.0 apart.
        db.otevri(m_adresar.filePath(QStringLiteral("r.sqlite")));
        // A column of no declared type keeps every value as it was given.
        db.proved(QStringLiteral(
            "CREATE TABLE m (v);"
            "INSERT INTO m VALUES (NULL), (1), (1.0), (-0.0), ('abc'), (X''), (NULL), ('ABC'), ('abc '),"
            " (''), ('a' || char(0) || 'b'), ('a'), ('Ž'), ('z'), (X'00'), (X'0001'), (X'FF'), (X'00'),"
            " (9223372036854775807), (9223372036854775806), (9223372036854775807.0), (-9223372036854775808),"
            " (-9.3e18), (9007199254740992), (9007199254740993), (9007199254740992.0), (9007199254740991.5),"
            " (1e300), (-1e300), (2), (2.5), (-2), ('10'), (10), (0), (0.0);"
            "CREATE TABLE f (id INTEGER PRIMARY KEY, n, t TEXT, i INTEGER, r REAL);"
            "INSERT INTO f (n, t, i, r) VALUES"
            " (5, 'abc', 5, 2.5), ('5', '5', -3, 1.0), (2.5, 'Abd', 0, NULL), (NULL, NULL, NULL, -7.25),"
            " ('abc', '', 12, 1000.0), (X'6162', 'xyz', 7, 0.0), (7, 'ab c', 5, 2.5), (-1, 'ba', 100, 3.75),"
            " ('a''b', 'a''b', 2, 2.0), (1000, 'mab', 1000, 1e3), ('', 'b', -100, -0.5), (5.0, 'ABC', 5, 5.0);"));
    }

    // ------------------------------------------------------------ order

    // A column of every storage class: NULL, integers and reals by value
    // (exactly, beyond a double's 53 bits), texts, BLOBs, as SQLite's ORDER
    // BY has them; rows of equal values in their stored order, also when
    // descending.
    void poradiJakoSqlite_data()
    {
        // Each check runs once ascending and once descending.
        QTest::addColumn<bool>("sestupne");
        QTest::newRow("ascending") << false;
        QTest::newRow("descending") << true;
    }
    void poradiJakoSqlite()
    {
        QFETCH(bool, sestupne);
        SadaVysledku s;
        // Ordered by rowid, so stored row k of the set is rowid k + 1, which the oracle's "rowid -
        // 1" matches.
        spustSQL(db, QStringLiteral("SELECT v FROM m ORDER BY rowid"), s);
        // The ", rowid" tie-break makes the oracle stable: equal values stay in stored order in
        // both directions, the same rule the sort under test must keep.
        const std::vector<qint64> ocekavane = radkySqlite(
            db, sestupne ? QStringLiteral("SELECT rowid - 1 FROM m ORDER BY v DESC, rowid")
                         : QStringLiteral("SELECT rowid - 1 FROM m ORDER BY v, rowid"));
        // The key {0, sestupne} is column 0 in the given direction. The C locale matches SQLite's
        // default BINARY collation, which compares texts byte by byte.
        QCOMPARE(nazevRadku(serad(s, {{0, sestupne}}, QLocale::c())), nazevRadku(ocekavane));
    }

    // Many rows, several keys: the sort by key parts in threads gives what a
    // plain stable sort by the comparison of values gives (whose order of
    // texts poradiTextuJakoQCollator pins), in Czech and in C order. The texts share long beginnings (past the key bytes compared
    // part by part), repeat, hold NUL bytes and Czech letters; the numbers
    // mix integers and reals around 2^53.
    void mnohoRadku_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QString>("klice"); // column and direction: "1+ 0-"
        const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
        QTest::newRow("Czech texts descending") << cesky << "1-";
        // "3+ 0- 1+" reads as column 3 ascending, then column 0 descending, then column 1
        // ascending.
        QTest::newRow("Czech: texts, small integers descending, texts") << cesky << "3+ 0- 1+";
        QTest::newRow("C: mixed numbers descending, texts") << QLocale::c() << "2- 1+";
    }
    void mnohoRadku()
    {
        QFETCH(QLocale, mistni);
        QFETCH(QString, klice);
        const SadaVysledku& s = velka();
        std::vector<KlicRazeni> k;
        // Only the first character is the column, so this form reaches columns 0..9; a trailing
        // '-' means descending.
        for (const QString& c : klice.split(QLatin1Char(' ')))
            k.push_back({c.left(1).toInt(), c.endsWith(QLatin1Char('-'))});

        // The oracle: a plain stable sort by the comparison of values.
        std::vector<qint64> ocekavane(size_t(s.ulozeno()));
        // Fills in stored rows 0..n-1 in storage order as the starting point for the stable sort.
        std::iota(ocekavane.begin(), ocekavane.end(), 0);
        const RazeniTextu razeni(mistni);
        // stable_sort keeps rows that tie on every key in stored order, the same rule
        // poradiJakoSqlite checks against SQLite.
        std::stable_sort(ocekavane.begin(), ocekavane.end(), [&](qint64 a, qint64 b) {
            for (const KlicRazeni& x : k) {
                const int c = porovnejBunky(s.bunka(a, x.sloupec), s.bunka(b, x.sloupec), razeni);
                // The first key whose values differ decides, and descending reverses the sign.
                // When every key ties, the lambda returns false and the pair stays as stored.
                if (c != 0)
                    return x.sestupne ? c > 0 : c < 0;
            }
            return false;
        });
        const std::vector<qint64> vysledek = serad(s, k, mistni);
        QCOMPARE(vysledek.size(), ocekavane.size());
        // Sizes were compared first because std::mismatch with three iterators reads as many
        // expected rows as there are results. It reports the first differing position instead of
        // dumping 70,000 numbers.
        const auto rozdil = std::mismatch(vysledek.begin(), vysledek.end(), ocekavane.begin());
        if (rozdil.first != vysledek.end())
            QFAIL(qPrintable(QStringLiteral("position %1: row %2, expected %3")
                                 .arg(rozdil.first - vysledek.begin())
                                 .arg(*rozdil.first)
                                 .arg(*rozdil.second)));
    }

    // The regional order of texts is QCollator's: in Czech "ch" after "h",
    // "Č" after "C", accents second; English and German orders too.
    void poradiTextuJakoQCollator_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::newRow("Czech") << QLocale(QLocale::Czech, QLocale::CzechRepublic);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void poradiTextuJakoQCollator()
    {
        QFETCH(QLocale, mistni);
        const QStringList slova{QStringLiteral("chata"), QStringLiteral("hrad"),  QStringLiteral("Hrad"),
                                QStringLiteral("cena"),  QStringLiteral("Čáp"),   QStringLiteral("čap"),
                                QStringLiteral("Cap"),   QStringLiteral("řeka"),  QStringLiteral("Řím"),
                                QStringLiteral("rum"),   QStringLiteral("zámek"), QStringLiteral("zamek"),
                                QStringLiteral("Zámek"), QStringLiteral("10"),    QStringLiteral("9"),
                                QStringLiteral("ä"),     QStringLiteral("b"),     QStringLiteral("a b"),
                                QStringLiteral("ab"),    QStringLiteral("straße"), QStringLiteral("strasse"),
                                QStringLiteral("e\u0301"), QStringLiteral("\u00e9")};
        QCollator kolator(mistni);
        const RazeniTextu razeni(mistni);
        // Checks every ordered pair, including each word with itself, so both directions and
        // equality are covered.
        for (const QString& a : slova)
            for (const QString& b : slova) {
                const int ocekavano = kolator.compare(a, b);
                // Our comparison takes UTF-8 bytes. Only the signs are compared, since the two
                // comparisons may return different magnitudes.
                const int dostal = razeni.porovnej(a.toUtf8(), b.toUtf8());
                if ((ocekavano > 0) != (dostal > 0) || (ocekavano < 0) != (dostal < 0))
                    QFAIL(qPrintable(QStringLiteral("%1 vs %2: QCollator %3, ours %4").arg(a, b).arg(ocekavano).arg(dostal)));
            }
        // Under the C locale, the text order reports itself as plain byte order.
        QVERIFY(RazeniTextu(QLocale::c()).bajtove());
    }

    // ------------------------------------------------------------ filter

    // Each operator against SQLite's WHERE on the same column (C settings:
    // texts in SQLite's byte order, "." the decimal point): a column of no
    // declared type, a TEXT column (a number typed there is a text, as SQLite
    // converts it), INTEGER and REAL columns; several columns combine with AND.
    void filtrJakoSqlite_data()
    {
        QTest::addColumn<QStringList>("filtry"); // "column:condition"
        QTest::addColumn<QString>("kde");
        // "1:=5" means column 1 (n) with "=5". SQLite's n = 5 keeps rows 0 and 11 (5 and 5.0), but
        // not row 1, whose '5' is a text in a column with no affinity.
        QTest::newRow("=number, column of any values") << QStringList{"1:=5"} << "n = 5";
        // t has TEXT affinity, so SQLite compares 5 as the text '5' and keeps only row 1.
        QTest::newRow("=number, TEXT column") << QStringList{"2:=5"} << "t = 5";
        QTest::newRow("='5' is a text") << QStringList{"1:='5'"} << "n = '5'";
        QTest::newRow("=text") << QStringList{"1:=abc"} << "n = 'abc'";
        QTest::newRow("apostrophe inside") << QStringList{"2:='a''b'"} << "t = 'a''b'";
        QTest::newRow("<>") << QStringList{"3:<>5"} << "i <> 5";
        // A blank after the operator is allowed.
        QTest::newRow("!=") << QStringList{"1:!= 5"} << "n != 5";
        QTest::newRow("< real") << QStringList{"1:<2.5"} << "n < 2.5";
        QTest::newRow("<= text") << QStringList{"1:<=abc"} << "n <= 'abc'";
        // In SQLite's order, texts and BLOBs rank above every number. So besides 7 and 1000, n > 5
        // keeps the texts '5', 'abc', 'a''b' and '' and the BLOB.
        QTest::newRow("> number, texts are above") << QStringList{"1:>5"} << "n > 5";
        QTest::newRow(">= exponent") << QStringList{"4:>=1E3"} << "r >= 1e3";
        QTest::newRow("> negative") << QStringList{"3:>-1"} << "i > -1";
        // Both ends of a range are included, as with BETWEEN.
        QTest::newRow("range of numbers") << QStringList{"1:2..7"} << "n BETWEEN 2 AND 7";
        QTest::newRow("range of texts") << QStringList{"2:a..b"} << "t BETWEEN 'a' AND 'b'";
        QTest::newRow("range of reals") << QStringList{"4:-1.5..2.5"} << "r BETWEEN -1.5 AND 2.5";
        QTest::newRow("=NULL") << QStringList{"2:=NULL"} << "t IS NULL";
        QTest::newRow("<>null") << QStringList{"4:<>null"} << "r IS NOT NULL";
        QTest::newRow("=''") << QStringList{"2:=''"} << "t = ''";
        QTest::newRow("=0 real column") << QStringList{"4:=0"} << "r = 0";
        // Contains ignores case; SQLite's LIKE does so for ASCII letters, which are all these rows
        // hold.
        QTest::newRow("contains, case left out") << QStringList{"2:AB"} << "t LIKE '%ab%'";
        // On an INTEGER column, contains matches the number's text: 100, 1000 and -100 all hold
        // "10".
        QTest::newRow("contains a number's text") << QStringList{"3:10"} << "i LIKE '%10%'";
        QTest::newRow("contains, text in apostrophes") << QStringList{"2:'b'"} << "t LIKE '%b%'";
        // /^a.c$/ and GLOB 'a?c' both mean exactly 'a', any one character, then 'c', and both are
        // case-sensitive: 'abc' matches, 'ABC' does not.
        QTest::newRow("regular expression") << QStringList{"2:/^a.c$/"} << "t GLOB 'a?c'";
        QTest::newRow("regular expression, case left out") << QStringList{"2:/B/i"} << "t LIKE '%b%'";
        QTest::newRow("AND of columns") << QStringList{"3:>0", "2:a"} << "i > 0 AND t LIKE '%a%'";
        QTest::newRow("AND of three") << QStringList{"3:>=5", "4:<>NULL", "2:<>abc"}
                                      << "i >= 5 AND r IS NOT NULL AND t <> 'abc'";
    }
    void filtrJakoSqlite()
    {
        QFETCH(QStringList, filtry);
        QFETCH(QString, kde);
        SadaVysledku s;
        // Ordered by id, so stored row k is id k + 1, matching "id - 1" below.
        spustSQL(db, QStringLiteral("SELECT * FROM f ORDER BY id"), s);
        // With C formats, '.' is read as the decimal point, as in the SQL of each row.
        const MistniFormaty formaty(QLocale::c());
        std::vector<FiltrSloupce> f;
        for (const QString& x : filtry) {
            // The field before the first ':' is the column. Everything from field 1 on is the
            // condition, so a ':' inside a condition stays part of it.
            const int sloupec = x.section(QLatin1Char(':'), 0, 0).toInt();
            // The column's declared type is passed along with the text, so "=5" is read as a
            // number for n but as a text for the TEXT column t.
            const CteniPodminky c = prectiPodminku(x.section(QLatin1Char(':'), 1), s.pole(sloupec).deklarovanyTyp, formaty);
            QVERIFY2(c.podminka, qPrintable(c.chyba));
            f.push_back({sloupec, *c.podminka});
        }
        const std::vector<qint64> ocekavane =
            radkySqlite(db, QStringLiteral("SELECT id - 1 FROM f WHERE %1 ORDER BY id").arg(kde));
        // Each WHERE keeps at least one row, so a filter that drops everything cannot pass by
        // matching an empty list.
        QVERIFY(!ocekavane.empty());
        // With no keys, the filtered rows stay in stored order.
        QCOMPARE(nazevRadku(serad(s, {}, QLocale::c(), f)), nazevRadku(ocekavane));
        // Sorted as well: the same rows in the order of the key.
        const std::vector<qint64> serazene =
            radkySqlite(db, QStringLiteral("SELECT id - 1 FROM f WHERE %1 ORDER BY i DESC, id").arg(kde));
        // The key {3, true} sorts column 3 (i) descending, with ties in stored order, as ", id"
        // gives the oracle.
        QCOMPARE(nazevRadku(serad(s, {{3, true}}, QLocale::c(), f)), nazevRadku(serazene));
    }

    // Under Czech settings a number is typed with a decimal comma, and a
    // text compares in Czech order: "<ch" keeps "hrad" (h before ch).
    void filtrCesky()
    {
        // Rows 0..5 are hrad 1.5, chata 2.5, cena -1, Čáp 1.25, dům 1.49 and ch NULL.
        db.proved(QStringLiteral("CREATE TABLE c (s TEXT, x REAL);"
                                 "INSERT INTO c VALUES ('hrad', 1.5), ('chata', 2.5), ('cena', -1), ('Čáp', 1.25),"
                                 " ('dům', 1.49), ('ch', NULL);"));
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT * FROM c ORDER BY rowid"), s);
        const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
        const MistniFormaty formaty(cesky);
        // Reads the text against the column's declared type and filters with no keys, returning
        // stored rows. It dereferences the condition, so each text passed here has to be readable.
        const auto filtr = [&](int sloupec, const QString& text) {
            const CteniPodminky c = prectiPodminku(text, s.pole(sloupec).deklarovanyTyp, formaty);
            return serad(s, {}, cesky, {{sloupec, *c.podminka}});
        };
        // Czech order puts ch after h, so hrad, cena, Čáp and dům are below "ch". chata is above
        // it, and the row "ch" is equal, not below.
        QCOMPARE(filtr(0, QStringLiteral("<ch")), (std::vector<qint64>{0, 2, 3, 4}));
        QCOMPARE(filtr(0, QStringLiteral("c..d")), (std::vector<qint64>{2, 3})); // Č between C and D
        QCOMPARE(filtr(0, QStringLiteral("č..dz")), (std::vector<qint64>{3, 4}));
        // "1,49" is the number 1.49, so 1.5 and 2.5 pass and 1.49 itself does not.
        QCOMPARE(filtr(1, QStringLiteral(">1,49")), (std::vector<qint64>{0, 1}));
        // Both ends count: 1.5, 1.25 and 1.49 pass.
        QCOMPARE(filtr(1, QStringLiteral("1,25..1,5")), (std::vector<qint64>{0, 3, 4}));
        // A dot is still read as a decimal point here: -1 and 1.25 are below 1.3 and 1.49 is not.
        // The NULL row passes no comparison.
        QCOMPARE(filtr(1, QStringLiteral("<1.3")), (std::vector<qint64>{2, 3}));
        // "contains" reads the value text as the grid shows it: "1,5".
        QCOMPARE(filtr(1, QStringLiteral("1,5")), (std::vector<qint64>{0}));
    }

    // "Contains" leaves out case and diacritics: the folded texts of both.
    void obsahuje_data()
    {
        QTest::addColumn<QString>("hledany");
        QTest::addColumn<QString>("hodnota");
        QTest::addColumn<bool>("najde");
        QTest::newRow("without diacritics") << "capova" << "Žofie Čápová" << true;
        QTest::newRow("capitals") << "ČÁP" << "čáp" << true;
        QTest::newRow("háček and ring") << "zlutoucky kun" << "Žluťoučký kůň" << true;
        QTest::newRow("typed with diacritics, stored without") << "Řím" << "rim" << true;
        QTest::newRow("decomposed stored") << "é" << "cafe\u0301" << true;
        QTest::newRow("ligature") << "fi" << "\uFB01nance" << true;
        QTest::newRow("no-break space") << "1 234" << "1\u00A0234,5" << true;
        QTest::newRow("ch is c and h") << "c" << "chata" << true;
        QTest::newRow("not there") << "xyz" << "abc" << false;
        QTest::newRow("other letter") << "o" << "Ørsted" << false;
    }
    void obsahuje()
    {
        QFETCH(QString, hledany);
        QFETCH(QString, hodnota);
        QFETCH(bool, najde);
        // Both sides are folded the same way, and containment is then a plain byte search in the
        // folded strings. So "Ørsted" gives no "o", and "ch" is simply c followed by h.
        const std::string h = slozText(hledany);
        const std::string v = slozText(hodnota);
        QCOMPARE(v.find(h) != std::string::npos, najde);
    }

    // A condition that cannot be read gives the reason; some texts that look
    // like operators are plain texts to find.
    void cteniPodminky_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chyba"); // the start of the reason; empty: read
        QTest::addColumn<int>("druh");
        using D = PodminkaFiltru::Druh;
        // The reasons are Czech texts; the check below needs only their beginning.
        QTest::newRow("operator alone") << "=" << "Za „=“ chybí hodnota." << 0;
        QTest::newRow("operator and blanks") << "<=  " << "Za „<=“ chybí hodnota." << 0;
        QTest::newRow("<NULL") << "<NULL" << "NULL se hledá jen jako =NULL nebo <>NULL." << 0;
        QTest::newRow("NULL in a range") << "NULL..5" << "NULL se hledá jen jako =NULL nebo <>NULL." << 0;
        QTest::newRow("unclosed apostrophe") << "='abc" << "Text v apostrofech není uzavřen" << 0;
        QTest::newRow("text after apostrophes") << "='a'b" << "Text v apostrofech není uzavřen" << 0;
        QTest::newRow("bad regular expression") << "/a(/" << "Regulární výraz nelze přečíst:" << 0;
        QTest::newRow("= null") << "= null" << "" << int(D::JeNull);
        QTest::newRow("range") << "1..5" << "" << int(D::Rozsah);
        // A range needs both ends, so "5.." with nothing after it is read as a text to find.
        QTest::newRow("open end is text") << "5.." << "" << int(D::Obsahuje);
        QTest::newRow("dots are text") << "..." << "" << int(D::Obsahuje);
        QTest::newRow("a lone slash") << "/" << "" << int(D::Obsahuje);
        QTest::newRow("a path") << "/usr/bin" << "" << int(D::Obsahuje);
        QTest::newRow("quoted operator") << "'<b>'" << "" << int(D::Obsahuje);
        // Two slashes with nothing between them are read as an empty regular expression, not as a
        // text.
        QTest::newRow("empty regular expression") << "//" << "" << int(D::Vyraz);
    }
    void cteniPodminky()
    {
        QFETCH(QString, text);
        QFETCH(QString, chyba);
        QFETCH(int, druh);
        const MistniFormaty formaty(QLocale::c());
        // Passes an empty declared type.
        const CteniPodminky c = prectiPodminku(text, QString(), formaty);
        if (!chyba.isEmpty()) {
            QVERIFY(!c.podminka);
            // Uses startsWith because a reason may continue past the start given in the data.
            QVERIFY2(c.chyba.startsWith(chyba), qPrintable(c.chyba));
            return;
        }
        QVERIFY2(c.podminka, qPrintable(c.chyba));
        QCOMPARE(int(c.podminka->druh), druh);
        // Blank input yields neither a condition nor a reason, i.e. no filter rather than an
        // error. This is checked in each row that reads.
        QVERIFY(!prectiPodminku(QStringLiteral("  "), QString(), formaty).podminka);
        QVERIFY(prectiPodminku(QStringLiteral("  "), QString(), formaty).chyba.isEmpty());
    }

    // ------------------------------------------------------------ keys

    void klikNaSloupec_data()
    {
        QTest::addColumn<QString>("kliky"); // column, "c" with Ctrl
        QTest::addColumn<QString>("klice");
        QTest::addColumn<QString>("oznaceni"); // the marks of columns 0..2
        // A single key shows its arrow alone, while several keys add the key's position, e.g. "
        // ▲3" for the third. The marks of columns 0..2 are joined with '|'.
        QTest::newRow("one click") << "1" << "1+" << "| ▲|";
        QTest::newRow("two clicks") << "1 1" << "1-" << "| ▼|";
        // A third plain click on the same column removes the key, returning to the result's own
        // order.
        QTest::newRow("three clicks: the result's order") << "1 1 1" << "" << "||";
        QTest::newRow("another column") << "1 2" << "2+" << "|| ▲";
        // Ctrl appends a key: first 1, then 2, then 0, so column 0 becomes key 3.
        QTest::newRow("Ctrl adds") << "1 2c 0c" << "1+ 2+ 0+" << " ▲3| ▲1| ▲2";
        // Ctrl on a column that already has a key turns its direction; a further Ctrl click
        // removes it, as the next row shows.
        QTest::newRow("Ctrl turns, then removes") << "1 2c 2c" << "1+ 2-" << "| ▲1| ▼2";
        QTest::newRow("Ctrl removes") << "1 2c 2c 2c" << "1+" << "| ▲|";
        QTest::newRow("plain click after several keys") << "1 2c 2" << "2+" << "|| ▲";
        QTest::newRow("Ctrl on the first click") << "0c 0c" << "0-" << " ▼||";
    }
    void klikNaSloupec()
    {
        QFETCH(QString, kliky);
        QFETCH(QString, klice);
        QFETCH(QString, oznaceni);
        std::vector<KlicRazeni> k;
        for (const QString& c : kliky.split(QLatin1Char(' ')))
            k = ::klikNaSloupec(k, c.left(1).toInt(), c.endsWith(QLatin1Char('c')));
        QStringList s;
        for (const KlicRazeni& x : k)
            s << QString::number(x.sloupec) + (x.sestupne ? QLatin1Char('-') : QLatin1Char('+'));
        QCOMPARE(s.join(QLatin1Char(' ')), klice);
        QCOMPARE(QStringList({oznaceniRazeni(k, 0), oznaceniRazeni(k, 1), oznaceniRazeni(k, 2)}).join(QLatin1Char('|')),
                 oznaceni);
    }

    void popisRazeni()
    {
        // Column 1 as the only key gets a plain description, a column with no key gets nothing,
        // and the second of two keys gets its position and direction.
        QCOMPARE(::popisRazeni({{1, false}}, 1), QStringLiteral("řazeno vzestupně"));
        QCOMPARE(::popisRazeni({{1, false}}, 0), QString());
        QCOMPARE(::popisRazeni({{1, false}, {0, true}}, 0), QStringLiteral("2. klíč řazení, sestupně"));
    }

    // ------------------------------------------------------------ the set

    // The current record keeps its stored row through a new order; when a
    // filter leaves it out, the first record becomes current; the walk, the
    // dumps and the export follow the order; a new fetch drops it.
    void poradiVSade()
    {
        SadaVysledku s;
        // The columns are id, t and i in id order. For ids 1..12, i holds 5, -3, 0, NULL, 12, 7,
        // 5, 100, 2, 1000, -100 and 5.
        spustSQL(db, QStringLiteral("SELECT id, t, i FROM f ORDER BY id"), s);
        // Record numbers count from 1 and stored rows from 0, so this is stored row 1.
        s.presunNa(2); // id 2
        const QLocale c = QLocale::c();
        // Sorting i descending gives 1000, 100, 12, 7, 5, 5, 5, 2, 0, -3, -100, NULL, that is ids
        // 10, 8, 5, 6, 1, 7, 12, 9, 3, 2, 11, 4. The three 5s keep stored order, and NULL, lowest
        // in SQLite's order, comes last.
        s.nastavPoradi(*spoctiPoradi(s, {{2, true}}, {}, c), false);
        QVERIFY(s.maPoradi() && !s.filtrovana());
        QCOMPARE(s.pocetZaznamu(), qint64(12));
        // The current record is still stored row 1 (id 2), now shown in tenth place.
        QCOMPARE(s.radekZaznamu(), qint64(1));
        QCOMPARE(s.cislo(s.radekZaznamu(), 0), qint64(2));
        QCOMPARE(s.cisloZaznamu(), qint64(10)); // i = -3: the tenth from the top

        const MistniFormaty formaty(c);
        const CteniPodminky podminka = prectiPodminku(QStringLiteral(">4"), s.pole(2).deklarovanyTyp, formaty);
        // The same key plus i > 4 leaves the first seven records of the order above.
        s.nastavPoradi(*spoctiPoradi(s, {{2, true}}, {{2, *podminka.podminka}}, c), true);
        QVERIFY(s.filtrovana());
        QCOMPARE(s.pocetZaznamu(), qint64(7));
        QCOMPARE(s.cisloZaznamu(), qint64(1)); // its row is left out
        QCOMPARE(s.cislo(s.radekZaznamu(), 2), qint64(1000));

        // The walk in the shown order; the JSON export's last record found
        // by its position.
        QStringList ids;
        // projdiZaznamy calls back with stored rows in shown order.
        projdiZaznamy(s, {}, [&](qint64 radek) { ids << QString::number(s.cislo(radek, 0)); });
        QCOMPARE(ids.join(QLatin1Char(',')), QStringLiteral("10,8,5,6,1,7,12"));
        QCOMPARE(vypisSloupce(s, 0, c), QStringLiteral("10\r\n8\r\n5\r\n6\r\n1\r\n7\r\n12\r\n"));
        // After the walk and the dump, the current record is the seventh, id 12, and column 1 of
        // that record is the "ABC" the memo dump returns.
        QCOMPARE(s.cisloZaznamu(), qint64(7));
        QCOMPARE(vypisMemo(s, 1, c), QStringLiteral("ABC"));
        const QString soubor = m_adresar.filePath(QStringLiteral("e.json"));
        QVERIFY(exportuj(TypExportu::JSON, s, soubor, {}));
        QFile f(soubor);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonParseError chyba;
        // The first three bytes of the file are skipped before parsing; the array must list the
        // records in shown order.
        const QJsonArray pole = QJsonDocument::fromJson(f.readAll().mid(3), &chyba).array();
        QCOMPARE(chyba.error, QJsonParseError::NoError);
        QStringList exportovane;
        for (const QJsonValue& v : pole)
            exportovane << QString::number(v.toObject().value(QStringLiteral("id")).toInteger());
        QCOMPARE(exportovane.join(QLatin1Char(',')), QStringLiteral("10,8,5,6,1,7,12"));

        // Record 3 in shown order is id 5; once the order is dropped, that same stored row 4
        // becomes record 5.
        s.presunNa(3); // id 5
        s.zrusPoradi();
        QVERIFY(!s.maPoradi());
        QCOMPARE(s.pocetZaznamu(), qint64(12));
        QCOMPARE(s.cisloZaznamu(), qint64(5));

        // A filtered order is set and then a new fetch goes into the same set; the fetch drops
        // both order and filter.
        s.nastavPoradi(*spoctiPoradi(s, {}, {{2, *podminka.podminka}}, c), true);
        spustSQL(db, QStringLiteral("SELECT id FROM f"), s);
        QVERIFY(!s.maPoradi() && !s.filtrovana());
        QCOMPARE(s.pocetZaznamu(), qint64(12));
    }

    // A filter that nothing passes: no records, no current record.
    void nicNeprojde()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT * FROM f"), s);
        const MistniFormaty formaty(QLocale::c());
        // Column 1 of f is n, and no value there equals the text 'nothing'.
        const CteniPodminky p = prectiPodminku(QStringLiteral("=nothing"), QString(), formaty);
        s.nastavPoradi(*spoctiPoradi(s, {{0, false}}, {{1, *p.podminka}}, QLocale::c()), true);
        QCOMPARE(s.pocetZaznamu(), qint64(0));
        // With no current record, the number is 0, the stored row is -1 and eof holds.
        QCOMPARE(s.cisloZaznamu(), qint64(0));
        QCOMPARE(s.radekZaznamu(), qint64(-1));
        QVERIFY(s.eof());
    }

    // "Storno" during the work: nothing is returned; the callback's
    // exception ends the work and passes through.
    void zruseni()
    {
        const SadaVysledku& s = velka();
        int volani = 0;
        Prubeh p;
        // A 1 ms interval makes reports frequent during the 70,000-row sort.
        p.intervalMs = 1;
        // Returning false asks the work to stop. The first report returns true only for the start
        // state, 0 of all stored rows; every later report returns false. A wrong start state would
        // stop after one call and fail volani >= 2.
        p.hlaseni = [&](const StavPrubehu& stav) {
            if (volani++ == 0)
                return stav.radku == 0 && stav.celkem == s.ulozeno();
            return false;
        };
        QVERIFY(!spoctiPoradi(s, {{1, false}}, {}, QLocale(QLocale::Czech), p));
        QVERIFY(volani >= 2);
        // The exception thrown from the callback leaves spoctiPoradi as the same type, Chyba.
        p.hlaseni = [&](const StavPrubehu&) -> bool { throw Chyba(QStringLiteral("ven")); };
        QVERIFY_THROWS_EXCEPTION(Chyba, spoctiPoradi(s, {{1, false}}, {}, QLocale(QLocale::Czech), p));
    }

    // ------------------------------------------------------------ find

    void hledani_data()
    {
        QTest::addColumn<QString>("co");
        QTest::addColumn<int>("zaznam");
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<bool>("vpred");
        QTest::addColumn<QString>("nalez"); // "record,column" with "*" when past the end; "-" none
        // In this data, record 0 has t 'abc', record 2 has t 'Abd', record 4 has n 'abc' and
        // record 5 has n the BLOB X'6162'. The start cell is skipped, so from 0,0 the next match
        // is 0,2.
        QTest::newRow("next in the row") << "ab" << 0 << 0 << true << "0,2";
        QTest::newRow("next row") << "ab" << 0 << 2 << true << "2,2";
        QTest::newRow("another column") << "ab" << 2 << 2 << true << "4,1";
        // Past the last cell the search wraps to record 0 and marks the hit with "*".
        QTest::newRow("round the end") << "ab" << 11 << 2 << true << "0,2*";
        // Searching backwards from 6,2 passes 6,1, 5,2, 5,1 and 4,2. The BLOB in 5,1 is not a
        // match, as the expected 4,1 shows.
        QTest::newRow("backwards") << "ab" << 6 << 2 << false << "4,1";
        QTest::newRow("backwards round the start") << "ab" << 0 << 2 << false << "11,2*";
        // When only the start cell matches, it is found after a full round, with the wrap mark.
        QTest::newRow("only the start cell") << "xyz" << 5 << 2 << true << "5,2*";
        QTest::newRow("none") << "nothing" << 3 << 1 << true << "-";
        // Operators work in find too: record 9 has n = 1000.
        QTest::newRow("operator: =1000") << "=1000" << 0 << 0 << true << "9,1";
        // Without a current record, the search starts before record 0 and does not wrap.
        QTest::newRow("no current record") << "ab" << -1 << -1 << true << "0,2";
    }
    void hledani()
    {
        QFETCH(QString, co);
        QFETCH(int, zaznam);
        QFETCH(int, sloupec);
        QFETCH(bool, vpred);
        QFETCH(QString, nalez);
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT id, n, t FROM f ORDER BY id"), s);
        const MistniFormaty formaty(QLocale::c());
        std::vector<std::optional<PodminkaFiltru>> podminky;
        for (int c = 0; c < s.pocetPoli(); ++c)
            podminky.push_back(c == 0 ? std::nullopt : prectiPodminku(co, s.pole(c).deklarovanyTyp, formaty).podminka);
        const Nalez n = najdi(s, podminky, zaznam, sloupec, vpred, QLocale::c());
        // Encodes the result as "record,column", plus "*" after a wrap, or "-" when nothing is
        // found.
        const QString dostal = n.stav != Nalez::Stav::Nalezeno
                                   ? QStringLiteral("-")
                                   : QStringLiteral("%1,%2%3").arg(n.zaznam).arg(n.sloupec).arg(n.kolemKonce ? "*" : "");
        QCOMPARE(dostal, nalez);
    }

    // Finding follows the shown order: the next match below in the sorted
    // records.
    void hledaniVeSerazenych()
    {
        SadaVysledku s;
        spustSQL(db, QStringLiteral("SELECT id, t FROM f ORDER BY id"), s);
        // Sorting id descending makes records 0, 1, 2 the ids 12, 11, 10, with t 'ABC', 'b' and
        // 'mab'.
        s.nastavPoradi(*spoctiPoradi(s, {{0, true}}, {}, QLocale::c()), false);
        const MistniFormaty formaty(QLocale::c());
        const std::vector<std::optional<PodminkaFiltru>> podminky{
            std::nullopt, prectiPodminku(QStringLiteral("ab"), QStringLiteral("TEXT"), formaty).podminka};
        // Starts from record 0, column 1, going forward. The start cell 'ABC' is skipped, and 'b'
        // does not contain "ab".
        const Nalez n = najdi(s, podminky, 0, 1, true, QLocale::c());
        QCOMPARE(n.zaznam, qint64(2)); // id 10 "mab", the third from the top
        // ulozenyRadek maps the shown record back to its stored row.
        QCOMPARE(s.cislo(s.ulozenyRadek(n.zaznam), 0), qint64(10));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRazeni)
#include "test_razeni.moc"
