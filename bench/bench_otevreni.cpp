// Opening databases made by someone else, in the real main window
// (offscreen):
//   bench_otevreni vyrob <kind> <file> [MB]   makes a hostile database:
//       carky     a table whose DEFAULT text is MB megabytes of "a,a,a,…"
//       check     a table whose CHECK list is MB megabytes of "1,1,1,…"
//       generovane  30 generated columns, each the previous one twice
//       pohledy   views whose rows are expensive: a recursive CTE, a join
//                 bomb, a value of 60 MB made twice as long (above the
//                 bound of one value)
//   bench_otevreni upravit <MB>     Upravit_SQL alone on MB megabytes of
//       "a,a,a,…": prints ms=… peak_mb=…
//   bench_otevreni sqlite <file>    SQLite alone: opens the file and reads
//       the table names (SQLite reads the whole schema then): ms=… peak_mb=…;
//       then listing_ms=…, the program's listing without the window; a file
//       refused at opening prints refused=1
//   bench_otevreni otevri <file>    "Otevřít" in the window, from the
//       command to the window handling events again: ms=… peak_mb=…
//       (peak memory above the window's idle size)
//   bench_otevreni storno <file> <view>   F9 on "SELECT * FROM <view>",
//       "Storno" pressed as soon as the progress window shows: prints
//       shown_ms=… cancel_ms=… (the click to the end of the run)
#include "pamet.h"

#include "dialogy/dialogy.h"
#include "hlavni/hlavni.h"

#include "app/program.h"
#include "data/schema.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

class RychleDialogy : public Dialogy {
public:
    std::optional<QString> soubor;
    QStringList zpravy;

    void zprava(const QString& text) override { zpravy << text; }
    int schranka(const QString&, const QString& text, int) override
    {
        zpravy << text;
        return tlacitko::Ok;
    }
    void oknoText(const ParametryTextu&) override {}
    std::optional<QString> otevritSoubor(const ParametryOtevreni&) override { return soubor; }
    std::optional<VysledekUlozeni> ulozitSoubor(const ParametryUlozeni&) override { return std::nullopt; }
    std::optional<QString> vstup(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool otevritUrl(const QString&) override { return true; }
};

QString carky(const QString& polozka, qint64 bajtu)
{
    const qint64 polozek = bajtu / (polozka.size() + 1);
    QString t;
    t.reserve(bajtu);
    for (qint64 i = 0; i < polozek; ++i) {
        if (i > 0)
            t += QLatin1Char(',');
        t += polozka;
    }
    return t;
}

double mb(qint64 kib)
{
    return double(kib) / 1024.0;
}

int vyrob(const QString& druh, const QString& soubor, qint64 megabajtu)
{
    QFile::remove(soubor);
    Spojeni db;
    db.otevri(soubor);
    const qint64 bajtu = megabajtu * 1000 * 1000;
    if (druh == QLatin1String("carky")) {
        db.proved(QStringLiteral("CREATE TABLE t (x TEXT DEFAULT '%1', y)").arg(carky(QStringLiteral("a"), bajtu)));
    } else if (druh == QLatin1String("check")) {
        db.proved(QStringLiteral("CREATE TABLE t (x CHECK (x IN (%1)), y)").arg(carky(QStringLiteral("1"), bajtu)));
    } else if (druh == QLatin1String("generovane")) {
        // SQLite computes the columns when it inserts a row: the last ones
        // come after it.
        QStringList sloupce{QStringLiteral("c0 TEXT")};
        for (int i = 1; i < 20; ++i)
            sloupce << QStringLiteral("c%1 TEXT AS (c%2 || c%2)").arg(i).arg(i - 1);
        db.proved(QStringLiteral("CREATE TABLE g (%1); INSERT INTO g (c0) VALUES ('ab');").arg(sloupce.join(QStringLiteral(", "))));
        for (int i = 20; i < 30; ++i)
            db.proved(QStringLiteral("ALTER TABLE g ADD COLUMN c%1 TEXT AS (c%2 || c%2)").arg(i).arg(i - 1));
    } else if (druh == QLatin1String("pohledy")) {
        db.proved(QStringLiteral(
            "CREATE TABLE t (x);"
            "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 1000) INSERT INTO t SELECT i FROM r;"
            "CREATE VIEW rekurze AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) AS m FROM c;"
            "CREATE VIEW spojeni AS SELECT count(*) AS n FROM t a, t b, t c, t d, t e;"
            "CREATE VIEW tezky AS SELECT length(replace(hex(zeroblob(30000000)), '0', 'ab')) AS n;"));
    } else {
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    if (a.size() >= 4 && a[1] == QLatin1String("vyrob")) {
        try {
            return vyrob(a[2], a[3], a.size() > 4 ? a[4].toLongLong() : 1);
        } catch (const Chyba& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    if (a.size() == 3 && a[1] == QLatin1String("upravit")) {
        const QString text = QStringLiteral("CREATE TABLE t (x DEFAULT '%1')")
                                 .arg(carky(QStringLiteral("a"), a[2].toLongLong() * 1000 * 1000));
        vynulujSpicku();
        const qint64 pred = udajStavu("VmRSS:");
        QElapsedTimer hodiny;
        hodiny.start();
        const QString vysledek = Upravit_SQL(text);
        const qint64 ms = hodiny.elapsed();
        std::printf("ms=%lld peak_mb=%.0f lines=%lld\n", ms, mb(udajStavu("VmHWM:") - pred),
                    qint64(vysledek.count(QLatin1Char('\n'))));
        return 0;
    }
    if (a.size() == 3 && a[1] == QLatin1String("sqlite")) {
        vynulujSpicku();
        const qint64 pred = udajStavu("VmRSS:");
        QElapsedTimer hodiny;
        hodiny.start();
        Spojeni db;
        try {
            db.otevri(a[2], false);
        } catch (const Chyba&) {
            // Refused at opening: the time and memory that took.
            std::printf("ms=%lld peak_mb=%.0f refused=1\n", hodiny.elapsed(), mb(udajStavu("VmHWM:") - pred));
            return 0;
        }
        const QStringList tabulky = tabulkyDatabaze(db);
        const qint64 ms = hodiny.elapsed();
        const qint64 spicka = udajStavu("VmHWM:") - pred;
        // The program's listing on top, without the window.
        hodiny.restart();
        const QString vypis = vypisTabulek(db, QStringLiteral("x.sqlite"), tabulky);
        std::printf("ms=%lld peak_mb=%.0f tables=%lld listing_ms=%lld\n", ms, mb(spicka), qint64(tabulky.size()),
                    hodiny.elapsed());
        return 0;
    }
    if ((a.size() == 3 && a[1] == QLatin1String("otevri")) || (a.size() == 4 && a[1] == QLatin1String("storno"))) {
        RychleDialogy dialogy;
        nastavDialogy(&dialogy);
        dialogy.soubor = a[2];
        THlavni okno(AdresarProgramu());
        if (!okno.FormCreate())
            return 1;
        okno.show();
        for (int i = 0; i < 20; ++i)
            app.processEvents();
        QElapsedTimer hodiny;
        if (a[1] == QLatin1String("otevri")) {
            vynulujSpicku();
            const qint64 klid = udajStavu("VmRSS:");
            hodiny.start();
            okno.Akce_Otevrit->trigger();
            // Usable: the window handles its events again, the listing painted.
            app.processEvents();
            const qint64 ms = hodiny.elapsed();
            std::printf("ms=%lld peak_mb=%.0f listing_chars=%lld messages=%lld\n", ms,
                        mb(udajStavu("VmHWM:") - klid), qint64(okno.SynEdit_tab->length()),
                        qint64(dialogy.zpravy.size()));
            nastavDialogy(nullptr);
            return 0;
        }
        okno.Akce_Otevrit->trigger();
        qint64 zobrazeno = -1, stisknuto = -1;
        QTimer storno;
        QObject::connect(&storno, &QTimer::timeout, &okno, [&] {
            if (stisknuto >= 0)
                return;
            if (auto* d = okno.findChild<QProgressDialog*>(QStringLiteral("Prubeh_SQL")); d && d->isVisible()) {
                zobrazeno = hodiny.elapsed();
                stisknuto = hodiny.elapsed();
                d->cancel();
            }
        });
        okno.SynEdit[0]->setText(QStringLiteral("SELECT * FROM %1").arg(uvozIdentifikator(a[3])));
        storno.start(5);
        hodiny.start();
        okno.Akce_SpustitSQL->trigger();
        const qint64 konec = hodiny.elapsed();
        std::printf("shown_ms=%lld cancel_ms=%lld run_ms=%lld message=%s\n", zobrazeno,
                    stisknuto >= 0 ? konec - stisknuto : -1, konec,
                    dialogy.zpravy.value(0).section(QStringLiteral("\r\n"), 0, 0).toUtf8().constData());
        nastavDialogy(nullptr);
        return 0;
    }
    std::fprintf(stderr, "usage: bench_otevreni vyrob <kind> <file> [MB] | upravit <MB> | sqlite <file> | "
                         "otevri <file> | storno <file> <view>\n");
    return 2;
}
