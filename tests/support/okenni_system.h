#pragma once

#include <QRect>

class QScreen;
class QWidget;

// What the window system does, delivered the way it delivers it (through
// Qt's platform interface), for tests that must not take a shortcut through
// the widgets' own calls.

// The close box of a top-level window (or the window manager's "close"):
// the close event is queued as a real one is; it arrives when events are
// next processed (by the test or by the program's own work).
void posliZavreniOdSystemu(QWidget* okno);

// The screen's size and the part of it that panels leave free change, as
// when the user sets up the display (logical pixels, the screen's scale 1).
void zmenObrazovku(QScreen* obrazovka, const QRect& geometrie, const QRect& dostupna);
