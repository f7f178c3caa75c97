/*
 * Chooses BEGIN/COMMIT or a named savepoint, depending on whether a transaction was already open,
 * so the guard nests inside an outer transaction without ending it.
 */
#include "sqlite/transakce.h"

namespace {
constexpr char kBodUlozeni[] = "tabulomat";
} // namespace

QString Transakce::prikazZacatku(bool bylaOtevrena)
{
    return bylaOtevrena ? QStringLiteral("SAVEPOINT %1").arg(QLatin1String(kBodUlozeni)) : QStringLiteral("BEGIN");
}

QString Transakce::prikazPotvrzeni(bool bylaOtevrena)
{
    return bylaOtevrena ? QStringLiteral("RELEASE %1").arg(QLatin1String(kBodUlozeni)) : QStringLiteral("COMMIT");
}

Transakce::Transakce(Spojeni& db, Druh druh) : m_db(db), m_druh(druh), m_bylaOtevrena(db.transakceAktivni())
{
    if (m_druh == Druh::Vlastni)
        m_db.proved(prikazZacatku(m_bylaOtevrena));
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
    // Set first, so the destructor does not roll back a second time even when the rollback below
    // fails.
    m_hotovo = true;
    try {
        // If nothing was open at the start, any open transaction belongs to the work and is rolled
        // back whole. Otherwise only the savepoint is rolled back, and only while SQLite still
        // holds the transaction.
        if (!m_bylaOtevrena)
            m_db.vratZpet();
        else if (m_druh == Druh::Vlastni && m_db.transakceAktivni())
            m_db.proved(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(QLatin1String(kBodUlozeni)));
    } catch (...) {
        // The first error is the one reported.
    }
}
