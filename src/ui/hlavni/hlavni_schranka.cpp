// Copying from the result grid: Ctrl+C and the grid's pop-up menu item
// "Kopírovat" put the whole value text of the current cell on the clipboard,
// as the dumps show it (a grid cell shows only the start of a long value);
// several selected cells go as tab-separated lines that spreadsheets paste as
// cells (core: export/kopie_rozsahu), with a progress window for a big range.
// While the result is edited, the cells as the grid shows them.
#include "hlavni/hlavni.h"

#include "dialogy/okno_prubehu.h"
#include "mrizka/model_vysledku.h"

#include "data/hodnota.h"
#include "export/kopie_rozsahu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace {

// The rows or the columns that a selection touches, ascending, each once.
template <typename T>
std::vector<T> cislaVyberu(const QItemSelection& vyber, bool radky)
{
    std::vector<std::pair<T, T>> useky;
    for (const QItemSelectionRange& r : vyber)
        useky.emplace_back(radky ? r.top() : r.left(), radky ? r.bottom() : r.right());
    std::sort(useky.begin(), useky.end());
    std::vector<T> cisla;
    T dalsi = 0; // the first number not yet taken (rows and columns count from 0)
    for (const auto& [od, po] : useky) {
        for (T i = std::max(od, dalsi); i <= po; ++i)
            cisla.push_back(i);
        dalsi = std::max(dalsi, T(po + 1));
    }
    return cisla;
}

// The cells of a selection, counting cells that overlapping ranges share
// once for each range: only whether there are several matters.
qint64 pocetBunek(const QItemSelection& vyber)
{
    qint64 pocet = 0;
    for (const QItemSelectionRange& r : vyber)
        pocet += qint64(r.width()) * r.height();
    return pocet;
}

} // namespace

void THlavni::vytvorSchranku()
{
    Akce_Kopirovat = new QAction(QStringLiteral("Kopírovat"), DBGrid1);
    Akce_Kopirovat->setObjectName(QStringLiteral("Akce_Kopirovat"));
    Akce_Kopirovat->setShortcut(QKeySequence::Copy);
    // Only while the grid has the focus: the editors keep their own Ctrl+C.
    Akce_Kopirovat->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGrid1->addAction(Akce_Kopirovat);
    pripoj(Akce_Kopirovat, &THlavni::Akce_KopirovatExecute);

    PMenu_Data = new QMenu(DBGrid1);
    PMenu_Data->setObjectName(QStringLiteral("PMenu_Data"));
    PMenu_Data->addAction(Akce_Kopirovat);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& misto) {
        Akce_Kopirovat->setEnabled(SQLQuery1.otevrena()
                                   && (DBGrid1->currentIndex().isValid() || DBGrid1->selectionModel()->hasSelection()));
        PMenu_Data->popup(DBGrid1->viewport()->mapToGlobal(misto));
    });
    connect(PMenu_Data, &QMenu::aboutToHide, this, [this] { Akce_Kopirovat->setEnabled(true); });
}

void THlavni::Akce_KopirovatExecute()
{
    if (!SQLQuery1.otevrena())
        return;
    const QItemSelection vyber = DBGrid1->selectionModel()->selection();
    if (pocetBunek(vyber) > 1) {
        const std::vector<qint64> radky = cislaVyberu<qint64>(vyber, true);
        const std::vector<int> sloupce = cislaVyberu<int>(vyber, false);
        std::optional<QByteArray> text;
        {
            OknoPrubehu okno(this, QStringLiteral("Kopírovat"), QStringLiteral("Prubeh_Kopirovani"),
                             QStringLiteral("Zkopírováno %1 z %2 řádků"), QStringLiteral("Zkopírováno %1 řádků"));
            const QAbstractItemModel* model = DBGrid1->model();
            text = textRozsahu(
                SQLQuery1, radky, sloupce,
                [&](qint64 radek, int sloupec) { return vyber.contains(model->index(int(radek), sloupec)); },
                QLocale(), okno.prubeh(), &UpravyDat);
        }
        if (text)
            QGuiApplication::clipboard()->setText(QString::fromUtf8(*text));
        return;
    }
    // One cell: the selected one, else the current one; its value alone
    // (as the pending changes have it while the result is edited).
    const QModelIndex bunka = vyber.isEmpty() ? DBGrid1->currentIndex() : QModelIndex(vyber.first().topLeft());
    if (UpravyDat.upravitelna()) {
        if (bunka.isValid() && m_model->radekSady(bunka.row()) < UpravyDat.radku()
            && bunka.column() < SQLQuery1.pocetPoli())
            QGuiApplication::clipboard()->setText(textBunky(SQLQuery1.pole(bunka.column()).typ,
                                                            UpravyDat.bunka(m_model->radekSady(bunka.row()), bunka.column()),
                                                            QLocale()));
        return;
    }
    if (!bunka.isValid() || bunka.row() >= SQLQuery1.pocetZaznamu() || bunka.column() >= SQLQuery1.pocetPoli())
        return;
    QGuiApplication::clipboard()->setText(
        textHodnoty(SQLQuery1, SQLQuery1.ulozenyRadek(bunka.row()), bunka.column(), QLocale()));
}
