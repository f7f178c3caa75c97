#pragma once

#include <QRect>

// A window's frame (its decoration included) placed within the part of the
// screen that panels leave free: its size is kept where it fits and cut down
// to the area where it does not; its position is kept where the whole frame
// lies within the area, otherwise the frame moves just far enough to lie
// within it. A designed and a restored geometry are placed alike.
QRect Vlozit_DoOblasti(const QRect& ram, const QRect& dostupna);
