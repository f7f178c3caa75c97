#include "dialogy/okno_prubehu.h"

#include <QApplication>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QWindow>
#include <utility>

namespace {

// Keeps the user's input away from the windows that were open when the work
// began, wherever it comes from (the window system, a test's events sent
// straight to a widget, a shortcut); other events, the close event among
// them, pass. A click into such a window brings the progress window up.
class BlokovaniVstupu : public QObject {
public:
    explicit BlokovaniVstupu(QProgressDialog* dialog) : m_dialog(dialog)
    {
        for (QWidget* okno : QApplication::topLevelWidgets())
            if (okno != dialog)
                m_okna.append(okno);
        qApp->installEventFilter(this);
    }
    ~BlokovaniVstupu() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* objekt, QEvent* udalost) override
    {
        if (!vstup(udalost->type()) || !blokovane(objekt))
            return false;
        if (udalost->type() == QEvent::MouseButtonPress && m_dialog && m_dialog->isVisible()) {
            m_dialog->raise();
            m_dialog->activateWindow();
        }
        return true;
    }

private:
    static bool vstup(QEvent::Type typ)
    {
        switch (typ) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

    // The object belongs to one of the blocked windows: a widget in it, the
    // window's platform window, an action or shortcut of it.
    bool blokovane(QObject* objekt) const
    {
        QWidget* okno = nullptr;
        if (auto* w = qobject_cast<QWindow*>(objekt)) {
            for (const QPointer<QWidget>& o : m_okna)
                if (o && o->windowHandle() == w)
                    return true;
            return false;
        }
        for (QObject* o = objekt; o && !okno; o = o->parent())
            if (o->isWidgetType())
                okno = static_cast<QWidget*>(o)->window();
        return okno && m_okna.contains(okno);
    }

    QPointer<QProgressDialog> m_dialog;
    QList<QPointer<QWidget>> m_okna;
};

// Steps of the progress bar (the counts may exceed an int).
constexpr int kKroku = 1000;

OknoPrubehu* g_aktivni = nullptr;

QString cas(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

OknoPrubehu::OknoPrubehu(QWidget* vlastnik, const QString& titulek, const QString& jmenoObjektu,
                         const QString& popisSCelkem, const QString& popisBezCelku, Qt::CursorShape ukazatel)
    : m_sCelkem(popisSCelkem), m_bezCelku(popisBezCelku), m_ukazatel(ukazatel)
{
    m_dialog = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Storno"), 0, kKroku, vlastnik);
    m_dialog->setObjectName(jmenoObjektu);
    m_dialog->setWindowTitle(titulek);
    m_dialog->setMinimumDuration(kZpozdeniMs);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumWidth(320);
    // Esc stops the work however the dialog takes it (its own shortcut or the
    // dialog's rejection).
    QObject::connect(m_dialog.get(), &QDialog::rejected, m_dialog.get(), &QProgressDialog::cancel);
    m_blokovani = std::make_unique<BlokovaniVstupu>(m_dialog.get());
    m_hodiny.start();
    m_predchozi = std::exchange(g_aktivni, this);
}

OknoPrubehu::~OknoPrubehu()
{
    g_aktivni = m_predchozi;
}

OknoPrubehu* OknoPrubehu::aktivni()
{
    return g_aktivni;
}

bool OknoPrubehu::hlas(const StavPrubehu& stav)
{
    const QLocale mistni;
    QString text = stav.celkem >= 0 ? m_sCelkem : m_bezCelku;
    // The numbers hold no "%": each placeholder is replaced once.
    text.replace(QLatin1String("%3"), QString::number(stav.prikaz));
    text.replace(QLatin1String("%2"), mistni.toString(stav.celkem));
    text.replace(QLatin1String("%1"), mistni.toString(stav.radku));
    return ukaz(text, stav.radku, stav.celkem);
}

void OknoPrubehu::zrus()
{
    m_dialog->cancel();
}

bool OknoPrubehu::ukaz(QString text, qint64 hotovo, qint64 celkem)
{
    text += QStringLiteral("\nUplynulý čas: ") + cas(m_hodiny.elapsed());
    m_dialog->setLabelText(text);
    if (celkem >= 0) {
        if (m_dialog->maximum() != kKroku)
            m_dialog->setRange(0, kKroku);
        m_dialog->setValue(int(hotovo * kKroku / qMax<qint64>(celkem, 1)));
    } else if (m_dialog->maximum() != 0) {
        m_dialog->setRange(0, 0); // a busy bar
    }
    if (!m_dialog->isVisible() && !m_dialog->wasCanceled() && m_hodiny.elapsed() >= kZpozdeniMs) {
        m_dialog->show();
        // The arrow with the hourglass: "Storno" stays clickable.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::BusyCursor);
    }
    QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents);
    return !m_dialog->wasCanceled();
}

bool OknoPrubehu::zruseno() const
{
    return m_dialog->wasCanceled();
}

Prubeh OknoPrubehu::prubeh()
{
    Prubeh p;
    p.hlaseni = [this](const StavPrubehu& stav) { return hlas(stav); };
    return p;
}
