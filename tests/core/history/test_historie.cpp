/*
 * Tests the history module: a fixed list of twenty recent file paths where "none" marks an empty
 * slot. It covers moving a path to the front with case-insensitive matching, and reading and
 * writing the list as keys Hist1 to Hist20 in the [Historie] section of an INI settings file. It
 * also covers numbered menu captions built from the non-empty slots. The helpers turn plain string
 * lists into full twenty-slot histories and back, so rows can be written short and compared with
 * QCOMPARE. Each file test gets its own settings path in a temporary directory, so no row sees
 * another row's file.
 */
#include "history/historie.h"
#include "soubory.h"

#include "sqlite/chyba.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Up to twenty entries; the rest of the history is "none".
HistorieSeznam historie(const QStringList& polozky)
{
    // Starts from the empty history, so every slot past the given list stays "none".
    HistorieSeznam h = prazdnaHistorie();
    for (int i = 0; i < polozky.size(); ++i)
        h[size_t(i)] = polozky.at(i);
    return h;
}

QStringList seznam(const HistorieSeznam& h)
{
    // Flattening to a QStringList lets QCOMPARE compare whole histories in one check.
    return QStringList(h.begin(), h.end());
}

// "/d/<n>.sqlite" for n from od to po.
QStringList rada(int od, int po)
{
    // For example, rada(1, 3) gives "/d/1.sqlite", "/d/2.sqlite" and "/d/3.sqlite". If od is
    // greater than po, the list is empty.
    QStringList vysledek;
    for (int n = od; n <= po; ++n)
        vysledek << QStringLiteral("/d/%1.sqlite").arg(n);
    return vysledek;
}

QString cesta(int n)
{
    // Builds the same text as the n-th entry of rada, so a row can name one slot's path exactly.
    return QStringLiteral("/d/%1.sqlite").arg(n);
}


} // namespace

class TestHistorie : public QObject {
    Q_OBJECT

    QTemporaryDir adresar;
    // It is incremented before use, so the first path lies in "nastaveni1". Every call uses a new
    // subdirectory, which lets nactiBezSouboru check that the directory itself was never created.
    int pocitadlo = 0;

    // A fresh settings file path for every test row.
    QString novySoubor()
    {
        return adresar.filePath(QStringLiteral("nastaveni%1/tabulomat.ini").arg(++pocitadlo));
    }

private slots:
    void initTestCase()
    {
        // Every settings path in this test lives under this directory, so nothing later means
        // anything without it.
        QVERIFY(adresar.isValid());
    }

    void cestaNastaveni_()
    {
        // The directory is passed with a trailing slash, and the file name is appended directly.
        QCOMPARE(cestaNastaveni(QStringLiteral("/opt/tabulomat/")), QStringLiteral("/opt/tabulomat/tabulomat.ini"));
        QCOMPARE(prazdnaPolozka(), QStringLiteral("none"));
        // The empty history is exactly twenty "none" slots, not a shorter list.
        QCOMPARE(seznam(prazdnaHistorie()), QStringList(20, QStringLiteral("none")));
    }

    // ---- Pridej_DoHistorie --------------------------------------------------

    void pridej_data()
    {
        QTest::addColumn<QStringList>("pred");
        QTest::addColumn<QString>("cesta");
        QTest::addColumn<QStringList>("po");
        QTest::addColumn<bool>("zmena");

        QTest::newRow("empty history") << QStringList{} << "/a.sqlite" << QStringList{"/a.sqlite"} << true;
        // All twenty slots are full, so everything shifts down by one and "/d/20.sqlite" falls off
        // the end.
        QTest::newRow("new path to the front, entry 20 dropped")
            << rada(1, 20) << "/n.sqlite" << (QStringList{"/n.sqlite"} + rada(1, 19)) << true;
        // On a move, only the entries before the match shift down by one: slots 1–4 go to 2–5, and
        // slots 6–20 stay where they are.
        QTest::newRow("move from slot 5")
            << rada(1, 20) << cesta(5)
            << (QStringList{cesta(5), cesta(1), cesta(2), cesta(3), cesta(4)} + rada(6, 20)) << true;
        QTest::newRow("move from slot 2")
            << rada(1, 20) << cesta(2) << (QStringList{cesta(2), cesta(1)} + rada(3, 20)) << true;
        QTest::newRow("move from slot 20")
            << rada(1, 20) << cesta(20) << (QStringList{cesta(20)} + rada(1, 19)) << true;
        // A path already in slot 1 returns false and leaves the list as it was.
        QTest::newRow("already first") << rada(1, 20) << cesta(1) << rada(1, 20) << false;
        // A match found in slot 1 keeps the stored spelling and reports no change. The next row
        // shows that a match anywhere else is replaced by the new spelling.
        QTest::newRow("case-only difference at slot 1 keeps the old spelling")
            << QStringList{"/Data/Účty.sqlite", "/b.sqlite"} << "/data/ÚČTY.SQLITE"
            << QStringList{"/Data/Účty.sqlite", "/b.sqlite"} << false;
        QTest::newRow("case-only difference at slot 4 moves it with the new spelling")
            << QStringList{"/a", "/b", "/c", "/Data/Číselník.sqlite", "/e"} << "/data/čÍSELNÍK.sqlite"
            << QStringList{"/data/čÍSELNÍK.sqlite", "/a", "/b", "/c", "/e"} << true;
        // Case folding must also cover Czech accented capitals, but the row after shows that a
        // different accent makes a different path.
        QTest::newRow("Czech capitals and small letters are the same letters")
            << QStringList{"/a", "/b", "/ŽLUŤOUČKÝ KŮŇ.sqlite"} << "/žluťoučký kůň.sqlite"
            << QStringList{"/žluťoučký kůň.sqlite", "/a", "/b"} << true;
        QTest::newRow("accents still matter")
            << QStringList{"/a", "/cesta.sqlite"} << "/česta.sqlite"
            << QStringList{"/česta.sqlite", "/a", "/cesta.sqlite"} << true;
        // Empty slots are shifted like any other entry, not filled, so the gaps move from slots
        // 2–3 to slots 3–4.
        QTest::newRow("gaps in slots 2 and 3 move to 3 and 4, entry 20 dropped")
            << (QStringList{cesta(1), "none", "none"} + rada(4, 20)) << "/n.sqlite"
            << (QStringList{"/n.sqlite", cesta(1), "none", "none"} + rada(4, 19)) << true;
        // An insert never reuses a gap, so entry 20 is dropped even though slot 19 is empty.
        QTest::newRow("a gap before entry 20 does not save entry 20")
            << (rada(1, 18) + QStringList{"none", cesta(20)}) << "/n.sqlite"
            << (QStringList{"/n.sqlite"} + rada(1, 18) + QStringList{"none"}) << true;
        // "/e" comes from slot 5, so slots 1–4 (including the gaps) shift to 2–5. Slot 6 "none"
        // and slot 7 "/g" keep their places.
        QTest::newRow("move keeps the gaps after the match in place")
            << QStringList{"/a", "none", "/c", "none", "/e", "none", "/g"} << "/e"
            << QStringList{"/e", "/a", "none", "/c", "none", "none", "/g"} << true;
        // Only the first match moves, and the later duplicate stays in slot 5.
        QTest::newRow("first of two equal entries moves")
            << QStringList{"/a", "/b", "/x", "/c", "/x"} << "/x"
            << QStringList{"/x", "/a", "/b", "/c", "/x"} << true;
        QTest::newRow("path with spaces and commas")
            << QStringList{"/a", "/moje data/a, b.sqlite"} << "/moje data/a, b.sqlite"
            << QStringList{"/moje data/a, b.sqlite", "/a"} << true;
    }
    void pridej()
    {
        QFETCH(QStringList, pred);
        QFETCH(QString, cesta);
        QFETCH(QStringList, po);
        QFETCH(bool, zmena);
        HistorieSeznam h = historie(pred);
        // The return value reports whether the list changed, and the test checks it apart from the
        // contents.
        QCOMPARE(Pridej_DoHistorie(cesta, h), zmena);
        QCOMPARE(seznam(h), seznam(historie(po)));
    }

    void pridejNikdyNezdvoji()
    {
        HistorieSeznam h = prazdnaHistorie();
        const QStringList cesty{"/a", "/b", "/A", "/c", "/b", "/C", "/a"};
        for (const QString& c : cesty)
            Pridej_DoHistorie(c, h);
        // Trace: /a → [/a]; /b → [/b,/a]; /A moves /a with the new spelling → [/A,/b]; /c →
        // [/c,/A,/b]; /b → [/b,/c,/A]; /C → [/C,/b,/A]; /a → [/a,/C,/b]. No path is ever held
        // twice.
        QCOMPARE(seznam(h), seznam(historie({"/a", "/C", "/b"})));
    }

    // ---- Nacti_Historii -----------------------------------------------------

    void nacti_data()
    {
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<QStringList>("ocekavane");

        // These three rows have no [Historie] keys. Since nacti first fills every slot with
        // "stará", they show that reading resets all twenty slots to "none" even when nothing is
        // found.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("no section") << QByteArray("[Jine]\nHist1=/x.sqlite\n") << QStringList{};
        QTest::newRow("keys outside any section") << QByteArray("Hist1=/x.sqlite\n") << QStringList{};
        QTest::newRow("entries as written")
            << QByteArray("[Historie]\nHist1=/a.sqlite\nHist2=none\nHist3=/c d/e.sqlite\n")
            << QStringList{"/a.sqlite", "none", "/c d/e.sqlite"};
        // Keys left out read as "none", so Hist20 still lands in slot 20 with seventeen gaps
        // before it.
        QTest::newRow("gaps anywhere")
            << QByteArray("[Historie]\nHist2=/b.sqlite\nHist20=/t.sqlite\n")
            << (QStringList{"none", "/b.sqlite"} + QStringList(17, "none") + QStringList{"/t.sqlite"});
        // Values made only of blanks, whether plain, quoted or written as escapes, read as "none".
        // "Hist12" keeps its value.
        QTest::newRow("blank values read as none")
            << QByteArray("[Historie]\nHist1=/a\nHist7=\nHist8=   \nHist9=\"   \"\nHist10=\"\\t\\r\\n\"\n"
                          "Hist11=\"\\x1f \"\nHist12=/l\n")
            << (QStringList{"/a"} + QStringList(10, "none") + QStringList{"/l"});
        // The quotes keep the outer spaces, and a value that is not blank comes back exactly as
        // stored.
        QTest::newRow("a value that is not blank is not trimmed")
            << QByteArray("[Historie]\nHist1=\"  /a b.sqlite \"\n") << QStringList{"  /a b.sqlite "};
        // Only the exact, case-sensitive names Hist1 to Hist20 count, so a zero, 21, a leading
        // zero, a lowercase h and a space are all skipped.
        QTest::newRow("other key names ignored")
            << QByteArray("[Historie]\nHist0=/x\nHist21=/x\nHist01=/x\nhist1=/x\nHist 2=/x\nHist3=/c\n")
            << QStringList{"none", "none", "/c"};
        QTest::newRow("other sections around")
            << QByteArray("[A]\nHist1=/x\n[Historie]\nHist1=/a\n[B]\nHist2=/y\n") << QStringList{"/a"};
        QTest::newRow("CRLF line ends, UTF-8 mark")
            << QByteArray("\xEF\xBB\xBF[Historie]\r\nHist1=/čeština/ÚČTY.sqlite\r\n")
            << QStringList{"/čeština/ÚČTY.sqlite"};
        // The entry before the broken section header is still read, and the one after it is not.
        QTest::newRow("not valid INI keeps what could be read")
            << QByteArray("[Historie]\nHist1=/a.sqlite\n[Rozbita\nHist2=/b.sqlite\n") << QStringList{"/a.sqlite"};
        QTest::newRow("binary garbage") << QByteArray("\xFF\xFE[\0H\0i\0\n\0\x01\x02", 12) << QStringList{};
        // Each entry whose bytes are not valid text becomes "none", while the valid entry between
        // them is kept.
        QTest::newRow("not UTF-8: damaged entries are none")
            << QByteArray("[Historie]\nHist1=/d\xE1ta/x.sqlite\nHist2=/ok.sqlite\nHist3=/\xC8\x65sko.sqlite\n")
            << QStringList{"none", "/ok.sqlite", "none"};
        // In the INI format QSettings reads an unquoted comma as a list, and a list is not
        // accepted as a path.
        QTest::newRow("a list value is not a path")
            << QByteArray("[Historie]\nHist1=/a, b.sqlite\nHist2=/b.sqlite\n") << QStringList{"none", "/b.sqlite"};
        // QSettings reads "@Invalid()" and "@ByteArray(...)" as non-string values, so they become
        // "none", while "@@" stands for one literal "@".
        QTest::newRow("other value types are not paths")
            << QByteArray("[Historie]\nHist1=@Invalid()\nHist2=@ByteArray(/b)\nHist3=@@c\n")
            << QStringList{"none", "none", "@c"};
    }
    void nacti()
    {
        QFETCH(QByteArray, obsah);
        QFETCH(QStringList, ocekavane);
        const QString soubor = novySoubor();
        QVERIFY(QDir().mkpath(QFileInfo(soubor).path()));
        QVERIFY(zapis(soubor, obsah));
        HistorieSeznam h;
        // Filling every slot first means any slot the reader fails to set shows up as "stará".
        h.fill(QStringLiteral("stará"));
        Nacti_Historii(soubor, h);
        QCOMPARE(seznam(h), seznam(historie(ocekavane)));
        // The file bytes must be unchanged after reading.
        QCOMPARE(precti(soubor), obsah); // reading never writes
    }

    void nactiBezSouboru()
    {
        const QString soubor = novySoubor();
        HistorieSeznam h = historie({"/a"});
        // A missing file empties the history and creates neither the file nor its directory.
        Nacti_Historii(soubor, h);
        QCOMPARE(seznam(h), seznam(prazdnaHistorie()));
        QVERIFY(!QFileInfo::exists(soubor));
        QVERIFY(!QFileInfo::exists(QFileInfo(soubor).path()));
    }

    void nactiZAdresare()
    {
        const QString soubor = novySoubor();
        // The settings path is made a directory, which must read as an empty history, not fail.
        QVERIFY(QDir().mkpath(soubor));
        HistorieSeznam h = historie({"/a"});
        Nacti_Historii(soubor, h);
        QCOMPARE(seznam(h), seznam(prazdnaHistorie()));
    }

    // ---- Uloz_Historii ------------------------------------------------------

    void ulozAPrecti_data()
    {
        QTest::addColumn<QString>("cesta");
        QTest::newRow("spaces") << "/home/jan/moje data/a b.sqlite";
        QTest::newRow("leading and trailing blanks") << "  /a.sqlite  ";
        QTest::newRow("commas") << "/data/a,b, c.sqlite";
        QTest::newRow("semicolons") << "/data/a;b ; c.sqlite";
        QTest::newRow("equals signs") << "/data/a=b==c.sqlite";
        QTest::newRow("double quotes") << "/data/\"a\" \"b.sqlite";
        QTest::newRow("single quotes") << "/data/it's.sqlite";
        QTest::newRow("backslashes") << "C:\\Data\\x\\\\y\\n.sqlite";
        QTest::newRow("hash and brackets") << "#/[Historie]/a#b.sqlite";
        QTest::newRow("at and percent signs") << "@Variant(x)/%General/%20.sqlite";
        QTest::newRow("Czech letters") << "/Účetnictví/ŽLUŤOUČKÝ kůň – přehled.sqlite";
        QTest::newRow("other scripts") << "/данные/数据/😀.sqlite";
        QTest::newRow("tab") << "/a\tb.sqlite";
        QTest::newRow("ampersand") << "/R&D/a&&b.sqlite";
        QTest::newRow("none-like text") << "/none";
    }
    void ulozAPrecti()
    {
        QFETCH(QString, cesta);
        const QString soubor = novySoubor();
        // The gap in slot 2 and the second variant in slot 4 check that escaping keeps slots apart
        // and that "none" round-trips too.
        const HistorieSeznam puvodni = historie({cesta, "none", "/b.sqlite", cesta + QStringLiteral("2")});
        Uloz_Historii(soubor, puvodni);
        HistorieSeznam prectena;
        Nacti_Historii(soubor, prectena);
        QCOMPARE(seznam(prectena), seznam(puvodni));

        // A second save of the file it wrote changes nothing.
        const QByteArray bajty = precti(soubor);
        // Saving what was read must give identical bytes, so the written form is stable.
        Uloz_Historii(soubor, prectena);
        QCOMPARE(precti(soubor), bajty);
    }

    void ulozVytvoriSouborSDvacetiKlici()
    {
        const QString soubor = novySoubor();
        QVERIFY(QDir().mkpath(QFileInfo(soubor).path()));
        Uloz_Historii(soubor, historie({"/a.sqlite"}));
        const QByteArray obsah = precti(soubor);
        QVERIFY(obsah.startsWith("[Historie]"));
        QVERIFY(obsah.contains("\nHist1=/a.sqlite"));
        for (int n = 2; n <= 20; ++n)
            QVERIFY2(obsah.contains(QStringLiteral("\nHist%1=none").arg(n).toUtf8()), qPrintable(QString::number(n)));
        // Each of the twenty lines holds one '=' and "/a.sqlite" holds none, so exactly twenty
        // means nothing else was written to a fresh file.
        QCOMPARE(obsah.count('='), 20);
    }

    void ulozZachovaJineSekceAKlice()
    {
        const QString soubor = novySoubor();
        QVERIFY(QDir().mkpath(QFileInfo(soubor).path()));
        // The other section, the non-Hist key in [Historie] and the stale Hist5 test what a save
        // must keep and what it must overwrite.
        QVERIFY(zapis(soubor, "[Jine]\nklic=hodnota\n[Historie]\nPoznamka=text\nHist1=/stara.sqlite\nHist5=/pata.sqlite\n"));
        Uloz_Historii(soubor, historie({"/nova.sqlite"}));
        const QSettings s(soubor, QSettings::IniFormat);
        QCOMPARE(s.value("Jine/klic").toString(), QStringLiteral("hodnota"));
        QCOMPARE(s.value("Historie/Poznamka").toString(), QStringLiteral("text"));
        QCOMPARE(s.value("Historie/Hist1").toString(), QStringLiteral("/nova.sqlite"));
        QCOMPARE(s.value("Historie/Hist5").toString(), QStringLiteral("none"));
        // That is twenty Hist keys plus Jine/klic and Historie/Poznamka.
        QCOMPARE(s.allKeys().size(), 22);
    }

    void ulozNahradiVadnySoubor()
    {
        const QString soubor = novySoubor();
        QVERIFY(QDir().mkpath(QFileInfo(soubor).path()));
        QVERIFY(zapis(soubor, "[Jine]\nklic=hodnota\n[Rozbita\nHist1=/x\n"));
        const HistorieSeznam h = historie({"/a.sqlite", "none", "/c, d.sqlite"});
        Uloz_Historii(soubor, h);
        HistorieSeznam prectena;
        Nacti_Historii(soubor, prectena);
        QCOMPARE(seznam(prectena), seznam(h));
        const QSettings s(soubor, QSettings::IniFormat);
        // After the save the broken file parses with no error, yet the readable key before the
        // damage survives.
        QCOMPARE(s.status(), QSettings::NoError);
        QCOMPARE(s.value("Jine/klic").toString(), QStringLiteral("hodnota"));
    }

    void ulozPrepiseDrivejsiHistorii()
    {
        const QString soubor = novySoubor();
        Uloz_Historii(soubor, historie(rada(1, 20)));
        // The second save overwrites all twenty slots, so nothing from the first list remains.
        Uloz_Historii(soubor, historie({"/jen.sqlite"}));
        HistorieSeznam prectena;
        Nacti_Historii(soubor, prectena);
        QCOMPARE(seznam(prectena), seznam(historie({"/jen.sqlite"})));
    }

    void ulozNelzeZapsat_data()
    {
        QTest::addColumn<QString>("prekazka"); // what stands in the way
        // The parent path of the settings file is an ordinary file.
        QTest::newRow("folder is a file") << "soubor";
        // The settings path itself is a directory.
        QTest::newRow("settings file is a folder") << "adresar";
    }
    void ulozNelzeZapsat()
    {
        QFETCH(QString, prekazka);
        const QString zaklad = QFileInfo(novySoubor()).path();
        QVERIFY(QDir().mkpath(zaklad));
        QString soubor;
        if (prekazka == QLatin1String("soubor")) {
            QVERIFY(zapis(zaklad + QStringLiteral("/program"), "x"));
            soubor = zaklad + QStringLiteral("/program/tabulomat.ini");
        } else {
            soubor = zaklad + QStringLiteral("/tabulomat.ini");
            QVERIFY(QDir().mkpath(soubor));
        }
        QString zprava;
        try {
            Uloz_Historii(soubor, historie({"/a.sqlite"}));
        } catch (const Chyba& e) {
            zprava = e.zprava();
        }
        // If no Chyba is thrown, zprava stays empty and this comparison fails. So a failed save
        // must throw, with a message naming the file.
        QCOMPARE(zprava, QStringLiteral("Historii se nepodařilo uložit do souboru nastavení \"%1\".").arg(soubor));
    }

    // ---- Popisky_MenuHistorie -----------------------------------------------

    void popisky_data()
    {
        // One text per item: its caption, with "-" in front when it is hidden.
        QTest::addColumn<QStringList>("polozky");
        QTest::addColumn<QStringList>("menu");
        // Used as slots 4–20 in rows that give three entries.
        const QStringList skryte(17, QStringLiteral("-none"));

        QTest::newRow("all empty") << QStringList{} << QStringList(20, QStringLiteral("-none"));
        // Numbers count only the visible entries, so "/b.sqlite" in slot 2 is "1.". A hidden item
        // keeps "none" as its caption.
        QTest::newRow("empty slot 1")
            << QStringList{"none", "/b.sqlite", "/c.sqlite"}
            << (QStringList{"-none", "1. /b.sqlite", "2. /c.sqlite"} + skryte);
        QTest::newRow("gaps in the middle")
            << QStringList{"/a", "none", "/c", "none", "none", "/f"}
            << (QStringList{"1. /a", "-none", "2. /c", "-none", "-none", "3. /f"} + QStringList(14, "-none"));
        QTest::newRow("only slot 3") << QStringList{"none", "none", "/c"}
                                     << (QStringList{"-none", "-none", "1. /c"} + skryte);
        QStringList plne;
        for (int n = 1; n <= 20; ++n)
            plne << QStringLiteral("%1. /d/%1.sqlite").arg(n);
        QTest::newRow("full") << rada(1, 20) << plne;
        // Only the exact text "none" hides an item. The caption is the number, a space, then the
        // text as it stands, hence the two spaces in "2.  none".
        QTest::newRow("none compared exactly")
            << QStringList{"None", " none", "NONE"}
            << (QStringList{"1. None", "2.  none", "3. NONE"} + skryte);
    }
    void popisky()
    {
        QFETCH(QStringList, polozky);
        QFETCH(QStringList, menu);
        const MenuHistorie m = Popisky_MenuHistorie(historie(polozky));
        QStringList texty;
        for (const PolozkaMenuHistorie& p : m)
            texty << (p.viditelna ? p.titulek : QStringLiteral("-") + p.titulek);
        QCOMPARE(texty, menu);
    }

    void popiskyBezChybejicichPolozek()
    {
        PritomnePolozky pritomne;
        pritomne.fill(true);
        pritomne[0] = false;
        pritomne[2] = false;
        // A false flag hides a slot even when it holds a path, and numbering skips it: "/b" gets 1
        // and "/d" gets 2.
        const MenuHistorie m = Popisky_MenuHistorie(historie({"/a", "/b", "/c", "/d"}), pritomne);
        QVERIFY(!m[0].viditelna);
        QCOMPARE(m[1].titulek, QStringLiteral("1. /b"));
        QVERIFY(!m[2].viditelna);
        QCOMPARE(m[3].titulek, QStringLiteral("2. /d"));
        QVERIFY(m[3].viditelna);
    }

    // ---- Nacti_HistoriiZeSeznamu --------------------------------------------

    void zeSeznamu_data()
    {
        QTest::addColumn<QStringList>("texty");
        QTest::addColumn<QStringList>("ocekavane");
        QTest::newRow("texts as they are") << rada(1, 20) << rada(1, 20);
        QTest::newRow("blanks become none")
            << QStringList{"/a", "", "   ", "\t\r\n", QString(QChar(31)), " /b ", "none"}
            << QStringList{"/a", "none", "none", "none", "none", " /b ", "none"};
        QTest::newRow("missing rows are none") << QStringList{"/a"} << QStringList{"/a"};
        QTest::newRow("extra rows ignored") << (rada(1, 20) + QStringList{"/x"}) << rada(1, 20);
    }
    void zeSeznamu()
    {
        QFETCH(QStringList, texty);
        QFETCH(QStringList, ocekavane);
        // Starting from another full list shows which slots the call overwrites. The row with one
        // text proves that slots 2–20 become "none" rather than keeping old paths.
        HistorieSeznam h = historie(rada(101, 120));
        Nacti_HistoriiZeSeznamu(texty, h);
        QCOMPARE(seznam(h), seznam(historie(ocekavane)));
    }
};

// The tests use no widgets, so the runner creates no GUI application.
QTEST_GUILESS_MAIN(TestHistorie)
#include "test_historie.moc"
