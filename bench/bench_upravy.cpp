// Editing a 1,000,000-row table in the grid:
//   save_ms           100,000 changed cells (the quantity of every tenth row)
//                     saved: the writing in one transaction with the values
//                     read in the WHERE, the rows read back and written into
//                     the result set
//   save_cpu_ms       the processor time of the save
//   edits_ms          the 100,000 changes made (typed values read by the
//                     column's type, kept beside the result set)
//   edit_first_key_ms in the real window (offscreen) showing the whole table
//                     from "Upravit data tabulky": a key pressed in a cell to
//                     the cell's editor shown and painted, the worst of ten
//                     cells all over the table
// It also writes the same 100,000 changes as UPDATE statements in one
// transaction for the sqlite3 shell (upravy.sh times the shell).
//   bench_upravy <database copy> <sql file to write> [--okno]
#include "dialogy/dialogy.h"
#include "hlavni/hlavni.h"
#include "pamet.h"

#include "app/program.h"
#include "data/sada_vysledku.h"
#include "sql/spoustec.h"
#include "upravy/upravitelnost.h"
#include "upravy/upravy_vysledku.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QKeyEvent>
#include <QWindow>
#include <cstdio>
#include <ctime>

namespace {

constexpr qint64 kZmen = 100'000;

class RychleDialogy : public Dialogy {
public:
    std::optional<QString> soubor;
    void zprava(const QString&) override {}
    int schranka(const QString&, const QString&, int) override { return tlacitko::Ano; }
    void oknoText(const ParametryTextu&) override {}
    std::optional<QString> otevritSoubor(const ParametryOtevreni&) override { return soubor; }
    std::optional<VysledekUlozeni> ulozitSoubor(const ParametryUlozeni&) override { return std::nullopt; }
    std::optional<QString> vstup(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool otevritUrl(const QString&) override { return true; }
};

// The processor time of this process (user and system), in milliseconds.
qint64 cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// The new quantity of the k-th changed row.
qint64 hodnota(qint64 k)
{
    return 5000 + k % 997;
}

int ulozeni(const QString& databaze, const QString& sqlSoubor)
{
    // The shell's statements: the same rows, the same values.
    {
        QFile f(sqlSoubor);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray sql = "BEGIN;\n";
        for (qint64 k = 0; k < kZmen; ++k)
            sql += "UPDATE t SET qty = " + QByteArray::number(hodnota(k)) + " WHERE id = " + QByteArray::number(10 * k + 1)
                   + ";\n";
        sql += "COMMIT;\n";
        f.write(sql);
    }
    Spojeni db;
    db.otevri(databaze, false);
    SadaVysledku sada;
    spustSQL(db, QStringLiteral("SELECT * FROM t"), sada);
    UpravyVysledku upravy(sada);
    upravy.nastav(zjistiUpravitelnost(db, sada));
    if (!upravy.upravitelna()) {
        std::fprintf(stderr, "%s\n", qPrintable(upravy.duvod()));
        return 1;
    }
    const int id = sada.indexPole(QStringLiteral("id"));
    const int qty = sada.indexPole(QStringLiteral("qty"));
    QElapsedTimer hodiny;
    hodiny.start();
    for (qint64 k = 0; k < kZmen; ++k) {
        // The rows are in key order: row 10k holds id 10k + 1.
        if (sada.cislo(10 * k, id) != 10 * k + 1 || !upravy.nastavText(10 * k, qty, QString::number(hodnota(k)))) {
            std::fprintf(stderr, "cannot change row %lld\n", 10 * k);
            return 1;
        }
    }
    const qint64 zmeny = hodiny.elapsed();
    const qint64 zmen = upravy.pocetZmen();
    hodiny.restart();
    const qint64 cpuPred = cpuMs();
    const UpravyVysledku::VysledekUlozeni v = upravy.uloz(db);
    const qint64 ulozeni = hodiny.elapsed();
    const qint64 cpu = cpuMs() - cpuPred;
    if (!v.ulozeno) {
        std::fprintf(stderr, "%s\n", qPrintable(v.zprava));
        return 1;
    }
    std::printf("edits_ms=%lld save_ms=%lld save_cpu_ms=%lld changes=%lld rows=%lld peak_kib=%lld\n", zmeny, ulozeni,
                cpu, zmen, sada.pocetZaznamu(), udajStavu("VmHWM:"));
    return 0;
}

int okno(const QString& databaze)
{
    RychleDialogy dialogy;
    nastavDialogy(&dialogy);
    dialogy.soubor = databaze;
    THlavni okno(AdresarProgramu());
    if (!okno.FormCreate())
        return 1;
    okno.show();
    okno.activateWindow();
    QElapsedTimer cekani;
    cekani.start();
    while (!(okno.windowHandle() && okno.windowHandle()->isExposed()) && cekani.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    okno.Akce_Otevrit->trigger();
    okno.CB_Tabulky->setCurrentIndex(okno.CB_Tabulky->findText(QStringLiteral("t")));
    QElapsedTimer hodiny;
    hodiny.start();
    okno.Akce_UpravitData->trigger();
    const qint64 nacteni = hodiny.elapsed();
    QTableView* mrizka = okno.DBGrid1;
    const int radku = mrizka->model()->rowCount();
    if (!okno.upravy().upravitelna() || radku < 1'000'000) {
        std::fprintf(stderr, "the table is not editable: %s\n", qPrintable(okno.upravy().duvod()));
        return 1;
    }
    const int qty = okno.vysledek().indexPole(QStringLiteral("qty"));
    qint64 nejhorsiNs = 0;
    for (int i = 0; i < 10; ++i) {
        const QModelIndex bunka = mrizka->model()->index(int(qint64(radku - 1) * i / 9), qty);
        mrizka->setCurrentIndex(bunka);
        mrizka->scrollTo(bunka);
        mrizka->setFocus();
        QApplication::processEvents();
        hodiny.restart();
        QKeyEvent stisk(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QApplication::sendEvent(mrizka, &stisk);
        auto* editor = mrizka->viewport()->findChild<QLineEdit*>(QStringLiteral("EditorBunky"));
        if (!editor || !editor->isVisible()) {
            std::fprintf(stderr, "no editor\n");
            return 1;
        }
        editor->repaint();
        nejhorsiNs = qMax(nejhorsiNs, hodiny.nsecsElapsed());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(editor, &esc);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // In milliseconds to a hundredth: the editor usually shows in well under one.
    std::printf("load_ms=%lld edit_first_key_ms=%s\n", nacteni,
                qPrintable(QString::number(double(nejhorsiNs) / 1e6, 'f', 2)));
    okno.upravy().zahod();
    nastavDialogy(nullptr);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_upravy <database copy> <sql file to write> [--okno]\n");
        return 2;
    }
    sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    const QString databaze = QString::fromLocal8Bit(argv[1]);
    try {
        if (argc > 3 && QByteArray(argv[3]) == "--okno")
            return okno(databaze);
        return ulozeni(databaze, QString::fromLocal8Bit(argv[2]));
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
