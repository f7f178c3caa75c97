/*
 * Shrinks the size first, then clamps the position, so the bounds for left and top come from the
 * already shrunk size.
 */
#include "app/umisteni_okna.h"

#include <QtGlobal>

QRect Vlozit_DoOblasti(const QRect& ram, const QRect& dostupna)
{
    if (!dostupna.isValid())
        return ram;
    QRect r(ram.topLeft(), ram.size().boundedTo(dostupna.size()));
    r.moveLeft(qBound(dostupna.left(), r.left(), dostupna.right() - r.width() + 1));
    r.moveTop(qBound(dostupna.top(), r.top(), dostupna.bottom() - r.height() + 1));
    return r;
}
