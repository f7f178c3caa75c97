// Long work in the real main window (offscreen), on the 1,000,000-row table:
//   first_rows_ms         F9 on "SELECT * FROM t" to the first paint of the grid
//                         with rows in it
//   fetch_ms              the same run to its end
//   dump_column_ms        the "Sloupec" command to the first paint of the text
//                         window holding the column dump
//   longest_paint_gap_ms  the longest time between two paints of the grid
//                         while a statement runs for 5 seconds (the grid asks
//                         for a repaint every 5 ms)
//   cancel_ms             "Storno" pressed to the run ended and its result
//                         closed
// The message boxes answer at once (a benchmark double of the dialogs), the
// text window is the real one.
//   bench_okno <database>
#include "dialogy/dialogy.h"
#include "dialogy/dialogy_qt.h"
#include "dialogy/okno_text.h"
#include "hlavni/hlavni.h"

#include "app/program.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// Answers every question at once; the text window is the real one.
class RychleDialogy : public Dialogy {
public:
    std::optional<QString> soubor;
    std::function<void(QWidget*)> priOkneTextu;

    void zprava(const QString&) override {}
    int schranka(const QString&, const QString&, int) override { return tlacitko::Ok; }
    void oknoText(const ParametryTextu& p) override
    {
        std::unique_ptr<QWidget> okno(vytvorOknoText(p, nullptr));
        okno->show();
        if (priOkneTextu)
            priOkneTextu(okno.get());
    }
    std::optional<QString> otevritSoubor(const ParametryOtevreni&) override { return soubor; }
    std::optional<VysledekUlozeni> ulozitSoubor(const ParametryUlozeni&) override { return std::nullopt; }
    std::optional<QString> vstup(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool otevritUrl(const QString&) override { return true; }
};

// Calls a function at each paint of a widget.
class PriKresleni : public QObject {
public:
    std::function<void()> akce;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && akce)
            akce();
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_okno <database>\n");
        return 2;
    }
    RychleDialogy dialogy;
    nastavDialogy(&dialogy);
    dialogy.soubor = QString::fromLocal8Bit(argv[1]);
    THlavni okno(AdresarProgramu());
    if (!okno.FormCreate())
        return 1;
    okno.show();
    app.processEvents();
    okno.Akce_Otevrit->trigger();
    QTableView* mrizka = okno.DBGrid1;
    QsciScintilla* editor = okno.SynEdit[0];
    PriKresleni kresleni;
    mrizka->viewport()->installEventFilter(&kresleni);
    QElapsedTimer hodiny;

    // The first rows.
    qint64 prvniRadky = -1;
    kresleni.akce = [&] {
        if (prvniRadky < 0 && mrizka->model()->rowCount() > 0)
            prvniRadky = hodiny.elapsed();
    };
    editor->setText(QStringLiteral("SELECT * FROM t"));
    hodiny.start();
    okno.Akce_SpustitSQL->trigger();
    const qint64 nacteni = hodiny.elapsed();
    app.processEvents();
    std::printf("first_rows_ms=%lld fetch_ms=%lld rows=%d\n", prvniRadky, nacteni, mrizka->model()->rowCount());

    // The column dump.
    qint64 vypis = -1;
    PriKresleni kresleniTextu;
    dialogy.priOkneTextu = [&](QWidget* w) {
        auto* pole = w->findChild<QsciScintilla*>();
        kresleniTextu.akce = [&] {
            if (vypis < 0)
                vypis = hodiny.elapsed();
        };
        pole->viewport()->installEventFilter(&kresleniTextu);
        while (vypis < 0)
            app.processEvents(QEventLoop::WaitForMoreEvents);
        pole->viewport()->removeEventFilter(&kresleniTextu);
    };
    hodiny.restart();
    okno.Akce_VypisSloupce->trigger();
    std::printf("dump_column_ms=%lld\n", vypis);

    // Paints during a 5-second statement, then Storno.
    qint64 posledniKresleni = -1, nejdelsiMezera = 0, stisknuto = -1;
    kresleni.akce = [&] {
        const qint64 ted = hodiny.elapsed();
        if (posledniKresleni >= 0)
            nejdelsiMezera = qMax(nejdelsiMezera, ted - posledniKresleni);
        posledniKresleni = ted;
    };
    QTimer prekresli;
    QObject::connect(&prekresli, &QTimer::timeout, mrizka->viewport(), qOverload<>(&QWidget::update));
    QTimer storno;
    QObject::connect(&storno, &QTimer::timeout, &okno, [&] {
        if (hodiny.elapsed() < 5000 || stisknuto >= 0)
            return;
        if (auto* d = okno.findChild<QProgressDialog*>(QStringLiteral("Prubeh_SQL"))) {
            prekresli.stop();
            stisknuto = hodiny.elapsed();
            d->cancel();
        }
    });
    editor->setText(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"));
    prekresli.start(5);
    storno.start(5);
    hodiny.restart();
    posledniKresleni = 0;
    okno.Akce_SpustitSQL->trigger();
    const qint64 konec = hodiny.elapsed();
    std::printf("longest_paint_gap_ms=%lld cancel_ms=%lld result_open=%d\n", nejdelsiMezera, konec - stisknuto,
                int(okno.vysledek().otevrena()));
    mrizka->viewport()->removeEventFilter(&kresleni);
    nastavDialogy(nullptr);
    return 0;
}
