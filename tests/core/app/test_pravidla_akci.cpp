/*
 * Checks Nastavit_Akce from a table. Each row gives the connection flag, the open-result flag, a
 * position and a record count, together with the whole StavAkci expected. The expected states are
 * built by three helpers: no database, connected, and connected with a result whose navigation
 * actions depend on the position.
 */
#include "app/pravidla_akci.h"

#include <QTest>

// Lets StavAkci serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(StavAkci)

namespace {
StavAkci bezDatabaze()
{
    StavAkci s;
    s.novy = s.otevrit = s.historie = true;
    return s;
}
StavAkci pripojeno()
{
    StavAkci s;
    s.zavrit = s.vypisTabulek = s.spustitSQL = s.import = s.ovladace = true;
    s.zaloha = s.skript = s.navrh = true;
    return s;
}
// zpet turns on naZacatek and vzad together, and vpred turns on vpred and naKonec. For example,
// sVysledkem(true, false) is the state on the last of several rows.
StavAkci sVysledkem(bool zpet, bool vpred)
{
    StavAkci s = pripojeno();
    s.vysledek = true;
    s.naZacatek = s.vzad = zpet;
    s.vpred = s.naKonec = vpred;
    return s;
}
} // namespace

class TestPravidlaAkci : public QObject {
    Q_OBJECT
private slots:
    void pravidla_data()
    {
        QTest::addColumn<bool>("spojeni");
        QTest::addColumn<bool>("otevreno");
        QTest::addColumn<qint64>("pozice");
        QTest::addColumn<qint64>("pocet");
        QTest::addColumn<StavAkci>("ocekavano");
        QTest::newRow("start") << false << false << qint64(0) << qint64(0) << bezDatabaze();
        QTest::newRow("connected, nothing run") << true << false << qint64(0) << qint64(0) << pripojeno();
        // Positions count from 1: at 3 of 3 only the moves back are on, and at 1 of 3 only the
        // moves forward.
        QTest::newRow("3 rows, on last") << true << true << qint64(3) << qint64(3) << sVysledkem(true, false);
        QTest::newRow("3 rows, on first") << true << true << qint64(1) << qint64(3) << sVysledkem(false, true);
        QTest::newRow("3 rows, in the middle") << true << true << qint64(2) << qint64(3) << sVysledkem(true, true);
        QTest::newRow("exactly one row") << true << true << qint64(1) << qint64(1) << sVysledkem(false, false);
        // With no rows the result is still open, but every move is off, as with exactly one row.
        QTest::newRow("no rows") << true << true << qint64(0) << qint64(0) << sVysledkem(false, false);
        // When closed, position and count are not read.
        QTest::newRow("closed result ignores stale numbers") << true << false << qint64(2) << qint64(5) << pripojeno();
        // The result flags do not depend on the connection: at 1 of 2 with no database, vysledek
        // and the forward moves are added on top of bezDatabaze.
        QTest::newRow("result while disconnected") << false << true << qint64(1) << qint64(2)
            << [] { StavAkci s = bezDatabaze(); s.vysledek = true; s.vpred = s.naKonec = true; return s; }();
    }
    void pravidla()
    {
        QFETCH(bool, spojeni);
        QFETCH(bool, otevreno);
        QFETCH(qint64, pozice);
        QFETCH(qint64, pocet);
        QFETCH(StavAkci, ocekavano);
        // The whole StavAkci is compared, so any action turned on that the row does not expect
        // fails the row.
        QVERIFY(Nastavit_Akce(spojeni, otevreno, pozice, pocet) == ocekavano);
    }
};

QTEST_APPLESS_MAIN(TestPravidlaAkci)
#include "test_pravidla_akci.moc"
