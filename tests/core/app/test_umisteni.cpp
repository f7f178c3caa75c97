// Where things go: the folder a file dialog starts in, a window on the
// screen.
#include "app/umisteni_okna.h"
#include "app/vychozi_adresar.h"

#include "history/historie.h"

#include <QTest>

// Lets DialogSouboru serve as a QTest data column.
Q_DECLARE_METATYPE(DialogSouboru)

class TestUmisteni : public QObject {
    Q_OBJECT
private slots:
    // The program's folder /opt/tabulomat/, writable or not; the history
    // with a missing file before an existing one; the existing files.
    void vychoziAdresar_data()
    {
        QTest::addColumn<DialogSouboru>("dialog");
        QTest::addColumn<bool>("lzeZapsat");
        QTest::addColumn<QStringList>("historie");
        QTest::addColumn<QStringList>("existuji");
        QTest::addColumn<QString>("adresar");
        // In the history a missing file comes first, then a none slot, then two existing files.
        // The first existing entry's folder is expected when the program folder cannot be written.
        const QStringList historie{QStringLiteral("/home/eva/stare/smazana.sqlite"),
                                   QStringLiteral("none"),
                                   QStringLiteral("/home/eva/data/posledni.sqlite"),
                                   QStringLiteral("/mnt/jina.sqlite")};
        const QStringList existuji{QStringLiteral("/home/eva/data/posledni.sqlite"),
                                   QStringLiteral("/mnt/jina.sqlite")};
        const auto vsechny = {DialogSouboru::Otevrit, DialogSouboru::Novy, DialogSouboru::Export};
        const char* jmena[] = {"Otevřít", "Nový", "Export"};
        int i = 0;
        // Each dialog kind gets the same four rows, whose names start with the kind's label.
        for (DialogSouboru d : vsechny) {
            // With a writable program folder only Otevřít starts there; Nový and Export get an
            // empty string, which the test expects as it is.
            const QByteArray j(jmena[i++]);
            // Writable: as designed.
            QTest::newRow(j + ", program folder writable")
                << d << true << historie << existuji
                << (d == DialogSouboru::Otevrit ? QStringLiteral("/opt/tabulomat/") : QString());
            // Not writable: the folder of the most recent existing file.
            QTest::newRow(j + ", installed") << d << false << historie << existuji
                                             << QStringLiteral("/home/eva/data");
            // When none of the history's files exists, or in the next row when the history is
            // empty, the result is the home folder passed to Vychozi_Adresar.
            QTest::newRow(j + ", installed, no file left") << d << false << historie << QStringList()
                                                           << QStringLiteral("/home/eva");
            QTest::newRow(j + ", installed, empty history") << d << false << QStringList() << existuji
                                                            << QStringLiteral("/home/eva");
        }
        // "none" is the mark of an empty slot, never a file.
        QTest::newRow("a file named none") << DialogSouboru::Otevrit << false << QStringList{QStringLiteral("none")}
                                           << QStringList{QStringLiteral("none")} << QStringLiteral("/home/eva");
    }
    void vychoziAdresar()
    {
        QFETCH(DialogSouboru, dialog);
        QFETCH(bool, lzeZapsat);
        QFETCH(QStringList, historie);
        QFETCH(QStringList, existuji);
        QFETCH(QString, adresar);
        // prazdnaHistorie gives the list of fixed size. The row fills its first slots, and the
        // rest stay as prazdnaHistorie made them.
        HistorieSeznam h = prazdnaHistorie();
        for (int i = 0; i < historie.size(); ++i)
            h[size_t(i)] = historie.at(i);
        QStringList dotazy;
        // The writability check and the existence check are both passed in. dotazy shows that the
        // program folder is asked about exactly once, even for the dialogs that do not start
        // there.
        const QString vysledek = Vychozi_Adresar(
            dialog, QStringLiteral("/opt/tabulomat/"), h, QStringLiteral("/home/eva"),
            [&](const QString& a) {
                dotazy << a;
                return lzeZapsat;
            },
            [&](const QString& s) { return existuji.contains(s); });
        QCOMPARE(vysledek, adresar);
        QCOMPARE(dotazy, QStringList{QStringLiteral("/opt/tabulomat/")});
    }

    // The main window's designed frame (830 x 560 client area, menu bar and
    // decoration around it: 834 x 620 here) at its designed place (332, 301).
    void vlozitDoOblasti_data()
    {
        QTest::addColumn<QRect>("ram");
        QTest::addColumn<QRect>("dostupna");
        QTest::addColumn<QRect>("vysledek");
        // Each row gives a frame, the available area of a screen, and the rectangle expected after
        // fitting the frame into it.
        const QRect navrh(332, 301, 834, 620);
        QTest::newRow("1920 x 1080: kept") << navrh << QRect(0, 0, 1920, 1050) << navrh;
        // The bottom would be 301 + 620 = 921, below 728, so y becomes 728 - 620 = 108 and x stays
        // at 332.
        QTest::newRow("1366 x 768: moved up") << navrh << QRect(0, 0, 1366, 728) << QRect(332, 108, 834, 620);
        // The frame is larger than the area in both sizes, so it is cut to exactly the area.
        QTest::newRow("1280 x 800 at 2x: cut to the area") << navrh << QRect(0, 27, 640, 373)
                                                           << QRect(0, 27, 640, 373);
        // Too wide: the width becomes 800 and x becomes 0. The height fits, since 921 is at most
        // 1000, so y stays.
        QTest::newRow("too wide only") << navrh << QRect(0, 0, 800, 1000) << QRect(0, 301, 800, 620);
        // The right edge would be 1200 + 834, beyond 1366, so x becomes 1366 - 834 = 532.
        QTest::newRow("off the right edge") << QRect(1200, 100, 834, 620) << QRect(0, 0, 1366, 728)
                                            << QRect(532, 100, 834, 620);
        // The frame starts above and left of the area, so it is moved to the area's corner at 0,
        // 27 and keeps its size.
        QTest::newRow("above and left of the area") << QRect(-50, -20, 400, 300) << QRect(0, 27, 1280, 773)
                                                    << QRect(0, 27, 400, 300);
        // On a second screen, x rises to the area's left edge at 1920 and y falls to 800 - 620 =
        // 180.
        QTest::newRow("a second screen on the right") << navrh << QRect(1920, 0, 1280, 800)
                                                      << QRect(1920, 180, 834, 620);
        QTest::newRow("exactly the area") << QRect(0, 27, 640, 373) << QRect(0, 27, 640, 373)
                                          << QRect(0, 27, 640, 373);
        // An invalid area leaves the frame unchanged.
        QTest::newRow("no area known: kept") << navrh << QRect() << navrh;
    }
    void vlozitDoOblasti()
    {
        QFETCH(QRect, ram);
        QFETCH(QRect, dostupna);
        QFETCH(QRect, vysledek);
        QCOMPARE(Vlozit_DoOblasti(ram, dostupna), vysledek);
        // Whenever an area is known, the result must lie inside it.
        if (dostupna.isValid())
            QVERIFY(dostupna.contains(vysledek));
    }
};

QTEST_GUILESS_MAIN(TestUmisteni)
#include "test_umisteni.moc"
