// The main window on its screen: the designed size and place where they fit,
// otherwise the window and its minimum size fitted into the part of the
// screen that panels leave free (a small screen, a large scale).
#include "hlavni/hlavni.h"

#include "app/umisteni_okna.h"

#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <utility>

namespace {

// The designed client area, which is also the designed minimum.
constexpr int kSirkaKlienta = 830;
constexpr int kVyskaKlienta = 560;

// The window's decoration: as the window system reports it once the window
// is on screen, and before that a title bar and borders as the style draws
// them.
QMargins okrajeRamu(const QWidget& okno)
{
    const QRect ram = okno.frameGeometry();
    const QRect klient = okno.geometry();
    if (okno.isVisible() && ram != klient)
        return QMargins(klient.left() - ram.left(), klient.top() - ram.top(), ram.right() - klient.right(),
                        ram.bottom() - klient.bottom());
    const int okraj = okno.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &okno);
    return QMargins(okraj, okno.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &okno), okraj, okraj);
}

} // namespace

void THlavni::vlozitDoObrazovky()
{
    const QScreen* obrazovka = screen();
    if (!obrazovka)
        return;
    const QRect dostupna = obrazovka->availableGeometry();
    const QMargins okraje = okrajeRamu(*this);
    // The minimum: the designed client area, or as much of it as the screen
    // holds below the menu bar.
    const QSize nejvic = dostupna.size().shrunkBy(okraje) - QSize(0, menuBar()->sizeHint().height());
    centralWidget()->setMinimumSize(qMax(1, qMin(kSirkaKlienta, nejvic.width())),
                                    qMax(1, qMin(kVyskaKlienta, nejvic.height())));
    // A maximised window already fills the area; its size is the window
    // system's.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect ram = Vlozit_DoOblasti(QRect(pos(), size().grownBy(okraje)), dostupna);
    resize(ram.size().shrunkBy(okraje));
    move(ram.topLeft());
}

void THlavni::showEvent(QShowEvent* udalost)
{
    QMainWindow::showEvent(udalost);
    // Once on screen the decoration is known: the window is fitted again.
    if (!udalost->spontaneous() && !std::exchange(m_vlozenoNaObrazovce, true))
        QTimer::singleShot(0, this, &THlavni::vlozitDoObrazovky);
}
