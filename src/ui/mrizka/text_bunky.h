#pragma once

#include "data/typ_pole.h"
#include "data/uloziste_bunek.h"

#include <QLocale>
#include <QString>
#include <QColor>
#include <QVariant>

// A grid cell shows the start of a long value; the dumps, the clipboard and
// a cell being edited have all of it.
inline constexpr qsizetype kNejvicVBunce = 1000;

// The text that a cell of a grid (the result grid, the import grid) shows for
// a stored value of the given field type: its value text, a value text longer
// than kNejvicVBunce characters cut there and ended with "…", a blob of more
// than kNejvicVBunce / 2 bytes as "(BLOB, n B)". A long text value is its own
// value text: only its start is converted, so a cell of megabytes costs no
// more than a short one.
QString textBunkyMrizky(TypPole typ, const Bunka& bunka, const QLocale& mistni);

// How a grid cell shows NULL apart from an empty text, whose text is empty
// too: for Qt::BackgroundRole a shading of fine grey diagonal lines over the
// cell's own background podklad (none: the grid's), for
// Qt::AccessibleDescriptionRole "NULL" for screen readers; nothing for any
// other role.
QVariant vzhledNull(int role, const QColor& podklad = QColor());
// The grey of the lines.
inline constexpr QRgb kBarvaCarNull = 0xFF969696;
