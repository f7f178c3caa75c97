/*
 * Feeds window-system events through Qt's platform interface instead of through the widgets' own
 * calls.
 */
#include "okenni_system.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

void posliZavreniOdSystemu(QWidget* okno)
{
    okno->winId(); // the window exists on the platform
    QWindowSystemInterface::handleCloseEvent(okno->windowHandle());
}

void zmenObrazovku(QScreen* obrazovka, const QRect& geometrie, const QRect& dostupna)
{
    QWindowSystemInterface::handleScreenGeometryChange(obrazovka, geometrie, dostupna);
    // Flushing delivers the screen change at once, while the close event above stays queued until
    // events are next processed.
    QWindowSystemInterface::flushWindowSystemEvents();
}
