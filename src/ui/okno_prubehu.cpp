/*
 * Drives a modal QProgressDialog for long work. The constructor sets the dialog up hidden with a
 * range of kKroku steps and starts the clock. Each hlas call rewrites the label with the counts
 * and the elapsed time, maps the done count onto the bar or switches to a busy bar, shows the
 * dialog once the delay has passed, and pumps events. prubeh wraps hlas as the core's callback, so
 * the core's loops report through it and can stop when it returns false.
 */
#include "okno_prubehu.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>

namespace {

// Steps of the progress bar (the counts may exceed an int).
constexpr int kKroku = 1000;

// Formats elapsed milliseconds as minutes:seconds, with the seconds padded to two digits: 125000
// ms gives 2:05. Minutes are never folded into hours, so 3725000 ms gives 62:05.
QString cas(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

OknoPrubehu::OknoPrubehu(QWidget* vlastnik, const QString& titulek, const QString& jmenoObjektu,
                         const QString& popisSCelkem, const QString& popisBezCelku)
    : m_sCelkem(popisSCelkem), m_bezCelku(popisBezCelku)
{
    m_dialog = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Storno"), 0, kKroku, vlastnik);
    m_dialog->setObjectName(jmenoObjektu);
    m_dialog->setWindowTitle(titulek);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(kZpozdeniMs);
    // With both off, a value that reaches the maximum neither resets nor hides the dialog, so the
    // last report stays on screen.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumWidth(320);
    m_hodiny.start();
}

OknoPrubehu::~OknoPrubehu() = default;

bool OknoPrubehu::hlas(qint64 hotovo, qint64 celkem)
{
    const QLocale mistni;
    QString text = celkem >= 0 ? m_sCelkem.arg(mistni.toString(hotovo), mistni.toString(celkem))
                               : m_bezCelku.arg(mistni.toString(hotovo));
    text += QStringLiteral("\nUplynulý čas: ") + cas(m_hodiny.elapsed());
    m_dialog->setLabelText(text);
    if (celkem >= 0) {
        if (m_dialog->maximum() != kKroku)
            m_dialog->setRange(0, kKroku);
        // The count is scaled to kKroku steps because it can exceed an int. For example, 3 of 7
        // gives 3000/7 = 428. qMax turns a total of 0 into 1, so the division cannot be by zero.
        m_dialog->setValue(int(hotovo * kKroku / qMax<qint64>(celkem, 1)));
    } else if (m_dialog->maximum() != 0) {
        m_dialog->setRange(0, 0); // a busy bar
    }
    // The dialog stays hidden until kZpozdeniMs have passed since construction, and then the next
    // report shows it.
    if (!m_dialog->isVisible() && m_hodiny.elapsed() >= kZpozdeniMs)
        m_dialog->show();
    // While the dialog is hidden, user input is held back, so a click waits until the work ends.
    // Once it is visible, all events run, so Storno can be pressed.
    QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents);
    return !m_dialog->wasCanceled();
}

bool OknoPrubehu::zruseno() const
{
    return m_dialog->wasCanceled();
}

PrubehExportu OknoPrubehu::prubeh()
{
    PrubehExportu p;
    // The callback captures this, so the OknoPrubehu must outlive every use of the returned
    // PrubehExportu.
    p.hlaseni = [this](qint64 hotovo, qint64 celkem) { return hlas(hotovo, celkem); };
    return p;
}
