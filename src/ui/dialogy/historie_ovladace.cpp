/*
 * Fills the numbered history items of a menu from the history list, and turns a QTreeWidget into a
 * fixed, read-only table whose column captions and widths come from "|"-separated texts.
 * Nastav_Sloupce uses sirkaKlienta to size a last column given as 0.
 */
#include "dialogy/historie_ovladace.h"

#include "text/textove_funkce.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

void Napln_MenuHistorie(QMenu* menu, const HistorieSeznam& historie)
{
    // Slot i holds the menu's direct action named "Menu_Hist<i+1>", or stays null; pritomne
    // records which slots exist, so that Popisky_MenuHistorie gets it and a missing item is
    // skipped below.
    std::array<QAction*, kPocetHistorie> polozky{};
    PritomnePolozky pritomne{};
    const QList<QAction*> akce = menu->actions();
    for (size_t i = 0; i < polozky.size(); ++i) {
        const QString jmeno = QStringLiteral("Menu_Hist%1").arg(i + 1);
        for (QAction* a : akce) {
            if (a->objectName() == jmeno) {
                polozky[i] = a;
                pritomne[i] = true;
                break;
            }
        }
    }
    const MenuHistorie popisky = Popisky_MenuHistorie(historie, pritomne);
    for (size_t i = 0; i < polozky.size(); ++i) {
        if (!polozky[i])
            continue;
        // "&" in a path is shown as itself, not as a shortcut mark.
        QString titulek = popisky[i].titulek;
        polozky[i]->setText(titulek.replace(QLatin1Char('&'), QStringLiteral("&&")));
        polozky[i]->setVisible(popisky[i].viditelna);
    }
}

int sirkaKlienta(const QTreeWidget* seznam)
{
    int sirka = seznam->width() - 2 * seznam->frameWidth();
    // Only a bar switched on for good is subtracted, because an as-needed bar may not be showing
    // yet when the width is asked for.
    if (seznam->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        sirka -= seznam->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, seznam->verticalScrollBar());
    return sirka;
}

void Nastav_Sloupce(QTreeWidget* seznam, const QString& titulky, const QString& sirky)
{
    seznam->setRootIsDecorated(false);
    seznam->setItemsExpandable(false);
    seznam->setUniformRowHeights(true);
    seznam->setEditTriggers(QAbstractItemView::NoEditTriggers);
    seznam->setSortingEnabled(false);
    seznam->header()->setSectionsClickable(false);
    seznam->header()->setSectionsMovable(false);
    seznam->header()->setStretchLastSection(false);

    QStringList kusy;
    Rozdel_Text(titulky, kusy);
    seznam->setColumnCount(int(kusy.size()));
    seznam->setHeaderLabels(kusy);

    Rozdel_Text(sirky, kusy);
    int soucet = 0;
    // The loop stops at the shorter of the width list and the column count, so extra widths are
    // ignored and columns without a width keep their default.
    for (int i = 0; i < kusy.size() && i < seznam->columnCount(); ++i) {
        int sirka = Text_NaCislo(kusy.at(i));
        // Only the last width entry may be 0 and fill the rest; the earlier ones add up in soucet.
        // Example: client width 500 and widths "100|150|0" give 500 - 250 - 20 = 230 for the third
        // column. If the column count stops the loop first, no column is filled.
        if (i == kusy.size() - 1) {
            if (sirka == 0)
                sirka = sirkaKlienta(seznam) - soucet - 20;
        } else {
            soucet += sirka;
        }
        seznam->setColumnWidth(i, sirka);
    }
}
