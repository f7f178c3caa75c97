#include "dialogy/okno_prubehu.h"

#include <QApplication>
#include <QLocale>
#include <QProgressDialog>
#include <utility>

namespace {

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
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(kZpozdeniMs);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumWidth(320);
    // Esc stops the work however the dialog takes it (its own shortcut or the
    // dialog's rejection).
    QObject::connect(m_dialog.get(), &QDialog::rejected, m_dialog.get(), &QProgressDialog::cancel);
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
