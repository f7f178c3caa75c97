#include "mrizka/mrizka.h"

#include <QHeaderView>
#include <QTableView>

QTableView* vytvorMrizku(QWidget* rodic, QAbstractItemModel* model)
{
    auto* mrizka = new QTableView(rodic);
    mrizka->setObjectName(QStringLiteral("DBGrid1"));
    mrizka->setModel(model);
    // A range of cells for copying (Shift, Ctrl, dragging); the current
    // cell stays the current record.
    mrizka->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mrizka->setWordWrap(false);
    mrizka->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mrizka->verticalHeader()->setDefaultSectionSize(mrizka->fontMetrics().height() + 6);
    mrizka->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    mrizka->horizontalHeader()->setDefaultSectionSize(60);
    return mrizka;
}
