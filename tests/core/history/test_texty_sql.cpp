// The SQL texts kept per database file: read back as written (letters
// beyond ASCII, line breaks, quotes), keyed by the canonical path, removed
// when all four are empty, never read from a file that is not theirs, the
// old file kept whole when writing fails; the clean-up of texts whose files
// are long gone.
#include "history/historie_prikazu.h"
#include "history/texty_sql.h"

#include "sqlite/chyba.h"
#include "soubory.h"
#include "zakaz_zapisu.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

class TestTextySQL : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString cesta(const QString& jmeno) const { return m_tmp.filePath(jmeno); }
    QString slozka() const { return cesta(QStringLiteral("pamet/sql")); }

private slots:
    void init()
    {
        QDir(slozka()).removeRecursively();
    }

    void zapisACteni()
    {
        const QString db = cesta(QStringLiteral("účty 2024.sqlite"));
        QVERIFY(zapis(db, "x"));
        const TextySQL texty{QStringLiteral("SELECT 'žluťoučký kůň'\r\nFROM t -- \"uvozovky\"\t"),
                             QString(), QStringLiteral("\\ / {}\n[]"), QStringLiteral("🐎")};
        QVERIFY(!nactiTextySQL(slozka(), klicDatabaze(db)).has_value());
        ulozTextySQL(slozka(), klicDatabaze(db), texty);
        QCOMPARE(nactiTextySQL(slozka(), klicDatabaze(db)), std::optional<TextySQL>(texty));
        QCOMPARE(QDir(slozka()).entryList(QDir::Files).size(), 1);
        // The file says which database it belongs to and when it was kept.
        const QJsonObject o = QJsonDocument::fromJson(precti(souborTextuSQL(slozka(), klicDatabaze(db)))).object();
        QCOMPARE(o.value(QStringLiteral("databaze")).toString(), QFileInfo(db).canonicalFilePath());
        QVERIFY(QDateTime::fromString(o.value(QStringLiteral("ulozeno")).toString(), Qt::ISODateWithMs).isValid());

        // Through a link and a path with dots: the same database.
        QVERIFY(QFile::link(db, cesta(QStringLiteral("odkaz.sqlite"))));
        QCOMPARE(klicDatabaze(cesta(QStringLiteral("odkaz.sqlite"))), klicDatabaze(db));
        QCOMPARE(klicDatabaze(m_tmp.path() + QStringLiteral("/./pamet/../účty 2024.sqlite")), klicDatabaze(db));
        // A file that is not there: its absolute path.
        QCOMPARE(klicDatabaze(cesta(QStringLiteral("nic/../neni.sqlite"))), cesta(QStringLiteral("neni.sqlite")));

        // Four empty texts: nothing kept.
        ulozTextySQL(slozka(), klicDatabaze(db), TextySQL{});
        QVERIFY(!nactiTextySQL(slozka(), klicDatabaze(db)).has_value());
        QVERIFY(QDir(slozka()).entryList(QDir::Files).isEmpty());
    }

    // A damaged file or another database's texts under the name: not read;
    // the next save replaces them.
    void ciziNeboPoskozeny_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::newRow("cut short") << QByteArray("{\"databaze\": \"/a.sqlite\", \"texty\": [\"SEL");
        QTest::newRow("another database") << QByteArray("{\"databaze\": \"/jina.sqlite\", \"texty\": [\"x\"]}");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("texts not a list") << QByteArray("{\"databaze\": \"/a.sqlite\", \"texty\": \"x\"}");
    }
    void ciziNeboPoskozeny()
    {
        QFETCH(QByteArray, obsah);
        const QString klic = QStringLiteral("/a.sqlite");
        QVERIFY(QDir().mkpath(slozka()));
        QVERIFY(zapis(souborTextuSQL(slozka(), klic), obsah));
        QVERIFY(!nactiTextySQL(slozka(), klic).has_value());
        ulozTextySQL(slozka(), klic, {QStringLiteral("SELECT 1"), {}, {}, {}});
        QCOMPARE(nactiTextySQL(slozka(), klic)->at(0), QStringLiteral("SELECT 1"));
    }

    // A folder that refuses changes: an error with the file's name, the
    // texts kept before stay as they were.
    void zapisSelze()
    {
        const QString klic = QStringLiteral("/data/b.sqlite");
        ulozTextySQL(slozka(), klic, {QStringLiteral("SELECT 'staré'"), {}, {}, {}});
        const QByteArray predtim = precti(souborTextuSQL(slozka(), klic));
        ZakazZapisu zamek(slozka());
        if (!zamek.funguje())
            QSKIP(qPrintable(QStringLiteral("Cannot make a folder read-only for root here: ") + zamek.proc()));
        try {
            ulozTextySQL(slozka(), klic, {QStringLiteral("SELECT 'nové'"), {}, {}, {}});
            QFAIL("no error");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().contains(souborTextuSQL(slozka(), klic)), qPrintable(e.zprava()));
        }
        QCOMPARE(precti(souborTextuSQL(slozka(), klic)), predtim);
        QCOMPARE(QDir(slozka()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // The clean-up goes by when a database was first found missing, which
    // it records, not by when its texts were last saved: a file on a drive
    // that is unplugged at start-up, or whose folder is gone with the drive,
    // keeps its texts. The statement history of a database goes with them.
    void uklidPodleChybeni()
    {
        const QDateTime ted = QDateTime::fromString(QStringLiteral("2025-06-01T12:00:00Z"), Qt::ISODate);
        const QString tady = cesta(QStringLiteral("tady.sqlite"));
        const QString pryc = cesta(QStringLiteral("pryc.sqlite"));
        const QString vratila = cesta(QStringLiteral("vratila.sqlite"));
        const QString odpojena = cesta(QStringLiteral("usb/odpojeny.sqlite"));
        QVERIFY(zapis(tady, "x"));
        for (const QString& db : {tady, pryc, vratila, odpojena})
            ulozTextySQL(slozka(), klicDatabaze(db), {db, {}, {}, {}}, ted.addYears(-3));
        const QString historie = souborPametiDatabaze(slozka(), klicDatabaze(pryc), kPriponaHistoriePrikazu);
        QVERIFY(zapis(historie, "{\"databaze\":\"" + klicDatabaze(pryc).toUtf8() + "\"}\n{\"text\":\"SELECT 1\"}\n"));
        QVERIFY(zapis(QDir(slozka()).filePath(QStringLiteral("poznamka.json")), "nic"));
        const auto zbyva = [&](const QString& db) { return nactiTextySQL(slozka(), klicDatabaze(db)).has_value(); };

        // First found missing now: recorded, nothing removed, however old
        // the texts are.
        QCOMPARE(uklidTextySQL(slozka(), ted), 0);
        for (const QString& db : {tady, pryc, vratila, odpojena})
            QVERIFY2(zbyva(db), qPrintable(db));
        const auto chybiOd = [&](const QString& soubor) {
            QByteArray obsah = precti(soubor);
            obsah.truncate(obsah.indexOf('}') + 1);
            return QJsonDocument::fromJson(obsah).object().value(QStringLiteral("chybi_od")).toString();
        };
        QCOMPARE(chybiOd(souborTextuSQL(slozka(), klicDatabaze(pryc))), ted.toString(Qt::ISODateWithMs));
        QCOMPARE(chybiOd(historie), ted.toString(Qt::ISODateWithMs));
        QVERIFY(precti(historie).endsWith("\n{\"text\":\"SELECT 1\"}\n"));
        QCOMPARE(chybiOd(souborTextuSQL(slozka(), klicDatabaze(tady))), QString());
        QCOMPARE(chybiOd(souborTextuSQL(slozka(), klicDatabaze(odpojena))), QString());

        // One database comes back for a while and goes again.
        QVERIFY(zapis(vratila, "x"));
        QCOMPARE(uklidTextySQL(slozka(), ted.addDays(100)), 0);
        QCOMPARE(chybiOd(souborTextuSQL(slozka(), klicDatabaze(vratila))), QString());
        QVERIFY(QFile::remove(vratila));
        QCOMPARE(uklidTextySQL(slozka(), ted.addDays(200)), 0);

        // A day short of a year after the record: still there.
        QCOMPARE(uklidTextySQL(slozka(), ted.addYears(1).addDays(-1)), 0);
        // Past the year: the missing one goes with its history; the one that
        // came back counts from when it went again; the one whose folder is
        // not there is left alone however long.
        QCOMPARE(uklidTextySQL(slozka(), ted.addYears(1).addDays(1)), 2);
        QVERIFY(!zbyva(pryc));
        QVERIFY(!QFile::exists(historie));
        QVERIFY(zbyva(vratila));
        QVERIFY(zbyva(tady));
        QCOMPARE(uklidTextySQL(slozka(), ted.addYears(9)), 1);
        QVERIFY(!zbyva(vratila));
        QVERIFY(zbyva(odpojena));
        QVERIFY(zbyva(tady));
        QVERIFY(QFile::exists(QDir(slozka()).filePath(QStringLiteral("poznamka.json"))));
        QCOMPARE(uklidTextySQL(cesta(QStringLiteral("neni")), ted), 0);
    }

    // Two windows on one database, each from the texts it read: a tab that
    // changed in one window only takes that window's text; one that changed
    // in both keeps both texts, the other window's below a comment line.
    void slouceni_data()
    {
        QTest::addColumn<QString>("zaklad");
        QTest::addColumn<QString>("nase");
        QTest::addColumn<QString>("jejich");
        QTest::addColumn<QString>("vysledek");
        QTest::addColumn<QString>("jak"); // "", "prevzato", "obe"
        const QString pod = QStringLiteral("\r\n\r\n-- Text této karty z jiného okna téže databáze (uložen ");
        QTest::newRow("no change anywhere") << "a" << "a" << "a" << "a" << "";
        QTest::newRow("changed here only") << "a" << "b" << "a" << "b" << "";
        QTest::newRow("changed there only") << "a" << "a" << "c" << "c" << "prevzato";
        QTest::newRow("emptied there") << "a" << "a" << "" << "" << "prevzato";
        QTest::newRow("the same change on both sides") << "a" << "d" << "d" << "d" << "";
        QTest::newRow("both changed") << "a" << "b" << "c" << QString(QStringLiteral("b") + pod + QStringLiteral("%1):\r\nc")) << "obe";
        QTest::newRow("emptied here, changed there") << "a" << "" << "c" << QString(pod.mid(4) + QStringLiteral("%1):\r\nc")) << "obe";
    }
    void slouceni()
    {
        QFETCH(QString, zaklad);
        QFETCH(QString, nase);
        QFETCH(QString, jejich);
        QFETCH(QString, vysledek);
        QFETCH(QString, jak);
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        const QDateTime kdy = QDateTime::currentDateTime();
        if (vysledek.contains(QLatin1String("%1")))
            vysledek = vysledek.arg(QLocale().toString(kdy, QLocale::ShortFormat));
        // The tab under test is the third; the others stay as they were.
        const SlouceneTextySQL s = sloucitTextySQL({"x", "", zaklad, "y"}, {"x", "", nase, "y"}, {"x", "", jejich, "y"},
                                                   kdy.toUTC());
        QLocale::setDefault(QLocale::c());
        QCOMPARE(s.texty, (TextySQL{"x", "", vysledek, "y"}));
        QCOMPARE(s.prevzato, (std::array<bool, 4>{false, false, jak == QLatin1String("prevzato"), false}));
        QCOMPARE(s.obeVerze, (std::array<bool, 4>{false, false, jak == QLatin1String("obe"), false}));
        QCOMPARE(s.zmenaJinde(), !jak.isEmpty());
    }

    // Keeping through the file: what another window kept since this one
    // read the texts is merged, and the file holds the merge; a file that
    // is gone takes this window's texts as they are.
    void ulozeniOkna()
    {
        const QString klic = QStringLiteral("/data/spolecna.sqlite");
        const TextySQL precteno{"SELECT 1", "", "", ""};
        ulozTextySQL(slozka(), klic, precteno);
        // The first window keeps a change of tab 1.
        const SlouceneTextySQL prvni = ulozTextySQLOkna(slozka(), klic, precteno, {"SELECT 1 + 1", "", "", ""});
        QVERIFY(!prvni.zmenaJinde());
        // The second one, from the same texts, changes tab 2 only.
        const SlouceneTextySQL druhe = ulozTextySQLOkna(slozka(), klic, precteno, {"SELECT 1", "SELECT 2", "", ""});
        QCOMPARE(druhe.texty, (TextySQL{"SELECT 1 + 1", "SELECT 2", "", ""}));
        QCOMPARE(druhe.prevzato, (std::array<bool, 4>{true, false, false, false}));
        QCOMPARE(nactiTextySQL(slozka(), klic), std::optional<TextySQL>(druhe.texty));
        // Nothing to merge: the file as it is, also when it is gone.
        QVERIFY(QFile::remove(souborTextuSQL(slozka(), klic)));
        const SlouceneTextySQL treti = ulozTextySQLOkna(slozka(), klic, druhe.texty, {"", "SELECT 2", "", ""});
        QVERIFY(!treti.zmenaJinde());
        QCOMPARE(nactiTextySQL(slozka(), klic), std::optional<TextySQL>(TextySQL{"", "SELECT 2", "", ""}));
    }

    // ---------------------------------------------- the history of statements

    // Entries read back as written, the newest first, with their outcome;
    // what two windows append both stays; lines that hold no entry are
    // passed over.
    void historiePrikazu()
    {
        const QString klic = QStringLiteral("/data/historie.sqlite");
        const QDateTime t0 = QDateTime::fromString(QStringLiteral("2025-03-01T08:00:00.125Z"), Qt::ISODateWithMs);
        PrikazHistorie a = zaznamPrikazu(QStringLiteral("SELECT 'žluťoučký', \"x\"\r\nFROM t -- {}\t"), t0, 12);
        a.radku = 3;
        a.zmen = 0;
        PrikazHistorie b = zaznamPrikazu(QStringLiteral("DELETE FROM t"), t0.addSecs(1), 5);
        b.zmen = 2;
        pridejDoHistoriePrikazu(slozka(), klic, {a, b});
        PrikazHistorie c = zaznamPrikazu(QStringLiteral("SELECT nic"), t0.addSecs(2), 1);
        c.chyba = QStringLiteral("SQLite3Connection1 : no such column: nic\r\nChybný příkaz č. 1");
        PrikazHistorie e = zaznamPrikazu(QStringLiteral("SELECT * FROM velka"), t0.addSecs(3), 900);
        e.preruseno = true;
        // A second window appends in between.
        pridejDoHistoriePrikazu(slozka(), klic, {c});
        pridejDoHistoriePrikazu(slozka(), klic, {e});
        QVERIFY(zapis(souborHistoriePrikazu(slozka(), klic), precti(souborHistoriePrikazu(slozka(), klic)) + "{nic\n\n[1]\n"));

        const QList<PrikazHistorie> h = nactiHistoriiPrikazu(slozka(), klic);
        QCOMPARE(h.size(), 4);
        QCOMPARE(h[3].text, a.text);
        QCOMPARE(h[3].cas, t0);
        QCOMPARE(h[3].ms, qint64(12));
        QCOMPARE(h[3].radku, qint64(3));
        QCOMPARE(h[3].zmen, qint64(0));
        QCOMPARE(h[3].puvodniDelka, qint64(-1));
        QCOMPARE(h[2].text, QStringLiteral("DELETE FROM t"));
        QCOMPARE(h[1].chyba, c.chyba);
        QVERIFY(h[0].preruseno);
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        QCOMPARE(vysledekPrikazu(h[3]), QStringLiteral("3 řádky"));
        QCOMPARE(vysledekPrikazu(h[2]), QStringLiteral("2 změny"));
        QCOMPARE(vysledekPrikazu(h[1]), QStringLiteral("SQLite3Connection1 : no such column: nic"));
        QCOMPARE(vysledekPrikazu(h[0]), QStringLiteral("Přerušeno"));
        PrikazHistorie p;
        p.radku = 1;
        p.zmen = 5;
        QCOMPARE(vysledekPrikazu(p), QStringLiteral("1 řádek, 5 změn"));
        p.radku = 12500;
        p.zmen = 0;
        QCOMPARE(vysledekPrikazu(p), QStringLiteral("12\u00A0500 řádků"));
        QLocale::setDefault(QLocale::c());

        // Every word, letter case aside, in any order.
        QCOMPARE(hledejVHistorii(h, QString()), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(hledejVHistorii(h, QStringLiteral("select")), (QList<int>{0, 1, 3}));
        QCOMPARE(hledejVHistorii(h, QStringLiteral("  from ŽLUŤOUČKÝ ")), QList<int>{3});
        QCOMPARE(hledejVHistorii(h, QStringLiteral("delete velka")), QList<int>{});

        // Another database's history under the name is not read.
        QVERIFY(nactiHistoriiPrikazu(slozka(), QStringLiteral("/jina.sqlite")).isEmpty());
    }

    // The newest 10,000 entries are kept; a text over 1 MB is kept cut at
    // a character's end, its whole length noted.
    void historieMeze()
    {
        const QString klic = QStringLiteral("/data/mnoho.sqlite");
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        QList<PrikazHistorie> mnoho;
        for (int i = 0; i < kNejvicePrikazu; ++i)
            mnoho << zaznamPrikazu(QStringLiteral("SELECT %1").arg(i), t0, 0);
        pridejDoHistoriePrikazu(slozka(), klic, mnoho);
        QString dlouhy = QString(kNejdelsiTextPrikazu - 1, QLatin1Char('x')) + QStringLiteral("ž") + QStringLiteral("konec");
        pridejDoHistoriePrikazu(slozka(), klic, {zaznamPrikazu(QStringLiteral("SELECT 'a'"), t0, 0),
                                                 zaznamPrikazu(dlouhy, t0, 0)});
        const QList<PrikazHistorie> h = nactiHistoriiPrikazu(slozka(), klic);
        QCOMPARE(h.size(), kNejvicePrikazu);
        QCOMPARE(h.last().text, QStringLiteral("SELECT 2"));
        QCOMPARE(h[1].text, QStringLiteral("SELECT 'a'"));
        // "ž" would end beyond the bound: the text ends in front of it.
        QCOMPARE(h[0].text, QString(kNejdelsiTextPrikazu - 1, QLatin1Char('x')));
        QCOMPARE(h[0].puvodniDelka, qint64(dlouhy.toUtf8().size()));
        QCOMPARE(h[1].puvodniDelka, qint64(-1));
    }

    // A folder that takes no changes: an error naming the file, the history
    // as it was.
    void historieZapisSelze()
    {
        const QString klic = QStringLiteral("/data/zamcena.sqlite");
        pridejDoHistoriePrikazu(slozka(), klic, {zaznamPrikazu(QStringLiteral("SELECT 1"), QDateTime::currentDateTimeUtc(), 0)});
        const QByteArray predtim = precti(souborHistoriePrikazu(slozka(), klic));
        ZakazZapisu zamek(slozka());
        if (!zamek.funguje())
            QSKIP(qPrintable(QStringLiteral("Cannot make a folder read-only for root here: ") + zamek.proc()));
        try {
            pridejDoHistoriePrikazu(slozka(), klic, {zaznamPrikazu(QStringLiteral("SELECT 2"), QDateTime::currentDateTimeUtc(), 0)});
            QFAIL("no error");
        } catch (const Chyba& e) {
            QVERIFY2(e.zprava().contains(souborHistoriePrikazu(slozka(), klic)), qPrintable(e.zprava()));
        }
        QCOMPARE(precti(souborHistoriePrikazu(slozka(), klic)), predtim);
    }
};

QTEST_GUILESS_MAIN(TestTextySQL)
#include "test_texty_sql.moc"
