// The SQL texts kept per database file: read back as written (letters
// beyond ASCII, line breaks, quotes), keyed by the canonical path, removed
// when all four are empty, never read from a file that is not theirs, the
// old file kept whole when writing fails; the clean-up of texts whose files
// are long gone.
#include "history/texty_sql.h"

#include "sqlite/chyba.h"
#include "soubory.h"
#include "zakaz_zapisu.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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

    // Texts of a file gone for more than a year go; of a file gone lately,
    // of a file still there however old, and files not ours stay.
    void uklid()
    {
        const QDateTime ted = QDateTime::fromString(QStringLiteral("2025-06-01T12:00:00Z"), Qt::ISODate);
        const QString tady = cesta(QStringLiteral("tady.sqlite"));
        QVERIFY(zapis(tady, "x"));
        ulozTextySQL(slozka(), klicDatabaze(tady), {QStringLiteral("a"), {}, {}, {}}, ted.addYears(-3));
        ulozTextySQL(slozka(), QStringLiteral("/pryc/davno.sqlite"), {QStringLiteral("b"), {}, {}, {}},
                     ted.addDays(-366));
        ulozTextySQL(slozka(), QStringLiteral("/pryc/nedavno.sqlite"), {QStringLiteral("c"), {}, {}, {}},
                     ted.addDays(-364));
        QVERIFY(zapis(QDir(slozka()).filePath(QStringLiteral("poznamka.json")), "nic"));
        QCOMPARE(uklidTextySQL(slozka(), ted), 1);
        QVERIFY(!nactiTextySQL(slozka(), QStringLiteral("/pryc/davno.sqlite")).has_value());
        QVERIFY(nactiTextySQL(slozka(), QStringLiteral("/pryc/nedavno.sqlite")).has_value());
        QVERIFY(nactiTextySQL(slozka(), klicDatabaze(tady)).has_value());
        QVERIFY(QFile::exists(QDir(slozka()).filePath(QStringLiteral("poznamka.json"))));
        QCOMPARE(uklidTextySQL(cesta(QStringLiteral("neni")), ted), 0);
    }
};

QTEST_GUILESS_MAIN(TestTextySQL)
#include "test_texty_sql.moc"
