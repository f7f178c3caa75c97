// Copying from the result grid: Ctrl+C and the grid's pop-up menu item
// "Kopírovat" put the whole value text of the current cell on the clipboard,
// as the dumps show it (a grid cell shows only the start of a long value).
// The grid stays read-only.
#include "hlavni/hlavni.h"

#include "data/hodnota.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTableView>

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
        Akce_Kopirovat->setEnabled(SQLQuery1.otevrena() && DBGrid1->currentIndex().isValid());
        PMenu_Data->popup(DBGrid1->viewport()->mapToGlobal(misto));
    });
    connect(PMenu_Data, &QMenu::aboutToHide, this, [this] { Akce_Kopirovat->setEnabled(true); });
}

void THlavni::Akce_KopirovatExecute()
{
    const QModelIndex bunka = DBGrid1->currentIndex();
    if (!SQLQuery1.otevrena() || !bunka.isValid() || bunka.row() >= SQLQuery1.pocetZaznamu()
        || bunka.column() >= SQLQuery1.pocetPoli())
        return;
    QGuiApplication::clipboard()->setText(textHodnoty(SQLQuery1, bunka.row(), bunka.column(), QLocale()));
}
