// Sort and filter in the real main window (offscreen), on the 1,000,000-row
// table fetched with "SELECT * FROM t", under Czech regional settings:
//   window_sort_text_ms    a click on the title of "name" to the first paint
//                          of the grid in the new order
//   window_filter_ms       the condition "nov" used in the filter field of
//                          "name" to the first paint of the filtered grid
//   window_clear_ms        "Zrušit všechny filtry" and a third click on the
//                          title (the result's own order) to their paints
//   longest_paint_gap_ms   the longest time between two paints of the grid
//                          meanwhile (the grid asks for a repaint every 5 ms)
//   bench_razeni_okno <database>
#include "dialogy/dialogy.h"
#include "hlavni/hlavni.h"
#include "mrizka/hlavicka_filtru.h"

#include "app/program.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

class RychleDialogy : public Dialogy {
public:
    std::optional<QString> soubor;
    void zprava(const QString&) override {}
    int schranka(const QString&, const QString&, int) override { return tlacitko::Ok; }
    void oknoText(const ParametryTextu&) override {}
    std::optional<QString> otevritSoubor(const ParametryOtevreni&) override { return soubor; }
    std::optional<VysledekUlozeni> ulozitSoubor(const ParametryUlozeni&) override { return std::nullopt; }
    std::optional<QString> vstup(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool otevritUrl(const QString&) override { return true; }
};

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
        std::fprintf(stderr, "usage: bench_razeni_okno <database>\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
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
    okno.SynEdit[0]->setText(QStringLiteral("SELECT * FROM t"));
    okno.Akce_SpustitSQL->trigger();
    app.processEvents();
    const int jmeno = okno.vysledek().indexPole(QStringLiteral("name"));
    if (okno.vysledek().pocetZaznamu() != 1000000 || jmeno < 0)
        return 1;

    PriKresleni kresleni;
    mrizka->viewport()->installEventFilter(&kresleni);
    QElapsedTimer hodiny;
    qint64 posledniKresleni = -1, nejdelsiMezera = 0;
    std::function<void()> poKresleni;
    kresleni.akce = [&] {
        const qint64 ted = hodiny.elapsed();
        if (posledniKresleni >= 0)
            nejdelsiMezera = qMax(nejdelsiMezera, ted - posledniKresleni);
        posledniKresleni = ted;
        if (poKresleni)
            poKresleni();
    };
    QTimer prekresli;
    QObject::connect(&prekresli, &QTimer::timeout, mrizka->viewport(), qOverload<>(&QWidget::update));
    prekresli.start(5);
    // The time from the start of a step to the first paint after it.
    const auto krok = [&](const std::function<void()>& akce) {
        qint64 nakresleno = -1;
        hodiny.restart();
        posledniKresleni = 0;
        akce();
        const qint64 hotovo = hodiny.elapsed();
        poKresleni = [&] { nakresleno = hodiny.elapsed(); };
        while (nakresleno < 0)
            app.processEvents(QEventLoop::WaitForMoreEvents);
        poKresleni = nullptr;
        return qMax(hotovo, nakresleno);
    };

    const qint64 razeni = krok([&] { emit okno.DBGrid1_Hlavicka->klikNaSloupec(jmeno, false); });
    const QString prvni = mrizka->model()->index(0, jmeno).data().toString();
    const qint64 filtr = krok([&] {
        okno.DBGrid1_Hlavicka->pole(jmeno)->setText(QStringLiteral("nov"));
        emit okno.DBGrid1_Hlavicka->filtrZmenen();
    });
    const int filtrovano = mrizka->model()->rowCount();
    const qint64 zpet = krok([&] {
        okno.Akce_ZrusitFiltry->trigger();
        emit okno.DBGrid1_Hlavicka->klikNaSloupec(jmeno, false);
        emit okno.DBGrid1_Hlavicka->klikNaSloupec(jmeno, false);
    });
    std::printf("window_sort_text_ms=%lld first=%s window_filter_ms=%lld rows=%d window_clear_ms=%lld "
                "longest_paint_gap_ms=%lld\n",
                razeni, qPrintable(prvni), filtr, filtrovano, zpet, nejdelsiMezera);
    mrizka->viewport()->removeEventFilter(&kresleni);
    nastavDialogy(nullptr);
    return 0;
}
