/*
 * Keeps a grid's record counter wide enough for its text. zapamatujRozlozeniPocitadla stores the
 * label's designed width and the designed x of each sibling to its right as dynamic properties.
 * ukazPocitadlo then measures every change against those stored values, so it must be called
 * first.
 */
#include "mrizka/pocitadlo.h"

#include <QLabel>
#include <QVariant>

namespace {

constexpr char kNavrhovaSirka[] = "navrhovaSirka";
constexpr char kNavrhoveX[] = "navrhoveX";

void prizpusobPocitadlo(QLabel* pocitadlo)
{
    const int sirka = pocitadlo->property(kNavrhovaSirka).toInt();
    const int potreba = pocitadlo->fontMetrics().horizontalAdvance(pocitadlo->text()) + 6;
    // posun is zero while the text fits its designed width. For example, a designed width of 80
    // and a text needing 95 (6 px of margin included) give 15, and each noted sibling sits 15 px
    // right of its designed x, not of its current one.
    const int posun = qMax(sirka, potreba) - sirka;
    if (pocitadlo->width() == sirka + posun)
        return;
    pocitadlo->resize(sirka + posun, pocitadlo->height());
    QWidget* panel = pocitadlo->parentWidget();
    if (!panel)
        return;
    // Only siblings holding kNavrhoveX move, so widgets left of the counter stay put.
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant x = w->property(kNavrhoveX);
        if (x.isValid())
            w->move(x.toInt() + posun, w->y());
    }
}

} // namespace

void zapamatujRozlozeniPocitadla(QLabel* pocitadlo)
{
    pocitadlo->setProperty(kNavrhovaSirka, pocitadlo->width());
    QWidget* panel = pocitadlo->parentWidget();
    if (!panel)
        return;
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != pocitadlo && w->x() > pocitadlo->x())
            w->setProperty(kNavrhoveX, w->x());
}

void ukazPocitadlo(QLabel* pocitadlo, qint64 cislo, qint64 pocet)
{
    pocitadlo->setText(QStringLiteral("%1 z %2").arg(cislo).arg(pocet));
    prizpusobPocitadlo(pocitadlo);
}
