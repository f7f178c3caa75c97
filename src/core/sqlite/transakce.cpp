#include "sqlite/transakce.h"

namespace {
constexpr char kBodUlozeni[] = "tabulomat";
} // namespace

QString textZtraceneTransakce()
{
    return QStringLiteral("Otevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny.");
}

QString Transakce::prikazZacatku(bool bylaOtevrena)
{
    return bylaOtevrena ? QStringLiteral("SAVEPOINT %1").arg(QLatin1String(kBodUlozeni)) : QStringLiteral("BEGIN");
}

QString Transakce::prikazPotvrzeni(bool bylaOtevrena)
{
    return bylaOtevrena ? QStringLiteral("RELEASE %1").arg(QLatin1String(kBodUlozeni)) : QStringLiteral("COMMIT");
}

Transakce::Transakce(Spojeni& db, Druh druh)
    : m_db(db), m_druh(druh), m_bylaOtevrena(db.transakceAktivni()), m_otevrena(m_bylaOtevrena)
{
    if (m_druh == Druh::Vlastni) {
        m_db.proved(prikazZacatku(m_bylaOtevrena));
        m_otevrena = true;
    }
}

Transakce::~Transakce()
{
    if (!m_hotovo)
        vratZpet();
}

void Transakce::potvrd()
{
    if (m_druh == Druh::Vlastni)
        m_db.proved(prikazPotvrzeni(m_bylaOtevrena));
    m_hotovo = true;
}

void Transakce::vratZpet()
{
    m_hotovo = true;
    try {
        if (!m_bylaOtevrena)
            m_db.vratZpet();
        else if (m_druh == Druh::Vlastni && m_db.transakceAktivni())
            m_db.proved(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(QLatin1String(kBodUlozeni)));
    } catch (...) {
        // The first error is the one reported.
    }
}

void Transakce::poKroku()
{
    if (m_druh != Druh::Hlidana)
        return;
    m_otevrena = m_db.transakceAktivni();
    // The work's own COMMIT or ROLLBACK ended the transaction of before: a
    // transaction open from now on is the work's.
    if (!m_otevrena)
        m_bylaOtevrena = false;
}

bool Transakce::ukoncena()
{
    if (m_ukoncena)
        return true;
    if (m_hotovo || !m_otevrena || m_db.transakceAktivni())
        return false;
    m_ukoncena = true;
    m_predchoziUkoncena = m_bylaOtevrena;
    m_otevrena = false;
    m_bylaOtevrena = false;
    // Nothing is left to roll back.
    m_hotovo = true;
    return true;
}

void Transakce::zkontrolujPoChybe(const QString& zprava)
{
    if (ukoncena())
        throw Chyba(zprava + QStringLiteral("\r\n") + popisUkonceni());
}

QString Transakce::popisUkonceni() const
{
    QString text = QStringLiteral(
        "SQLite při této chybě sám ukončil celou transakci a vrátil zpět všechny její změny (tak působí "
        "ON CONFLICT ROLLBACK, RAISE(ROLLBACK) ve spouštěči nebo chyba zápisu na disk); nic dalšího se "
        "nezapsalo.");
    if (m_predchoziUkoncena)
        text += QLatin1Char(' ') + textZtraceneTransakce();
    return text;
}
