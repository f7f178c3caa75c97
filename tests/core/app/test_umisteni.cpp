// Where things go: the folder a file dialog starts in.
#include "app/vychozi_adresar.h"

#include "history/historie.h"

#include <QTest>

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
        const QStringList historie{QStringLiteral("/home/eva/stare/smazana.sqlite"),
                                   QStringLiteral("none"),
                                   QStringLiteral("/home/eva/data/posledni.sqlite"),
                                   QStringLiteral("/mnt/jina.sqlite")};
        const QStringList existuji{QStringLiteral("/home/eva/data/posledni.sqlite"),
                                   QStringLiteral("/mnt/jina.sqlite")};
        const auto vsechny = {DialogSouboru::Otevrit, DialogSouboru::Novy, DialogSouboru::Export};
        const char* jmena[] = {"Otevřít", "Nový", "Export"};
        int i = 0;
        for (DialogSouboru d : vsechny) {
            const QByteArray j(jmena[i++]);
            // Writable: as designed.
            QTest::newRow(j + ", program folder writable")
                << d << true << historie << existuji
                << (d == DialogSouboru::Otevrit ? QStringLiteral("/opt/tabulomat/") : QString());
            // Not writable: the folder of the most recent existing file.
            QTest::newRow(j + ", installed") << d << false << historie << existuji
                                             << QStringLiteral("/home/eva/data");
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
        HistorieSeznam h = prazdnaHistorie();
        for (int i = 0; i < historie.size(); ++i)
            h[size_t(i)] = historie.at(i);
        QStringList dotazy;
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
};

QTEST_GUILESS_MAIN(TestUmisteni)
#include "test_umisteni.moc"
