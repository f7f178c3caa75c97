#include "sqlite/casova_mez.h"

#include "sqlite/chyba.h"

CasovaMez::CasovaMez(sqlite3* db, int ms) : m_db(db), m_ms(ms)
{
    m_hodiny.start();
    // SQLite asks at the ends of its loops and before it hands out a row.
    sqlite::api().sqlite3_progress_handler(m_db, 100, &CasovaMez::obsluha, this);
}

CasovaMez::~CasovaMez()
{
    sqlite::api().sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int CasovaMez::obsluha(void* kontext)
{
    auto* mez = static_cast<CasovaMez*>(kontext);
    if (mez->m_hodiny.elapsed() >= mez->m_ms)
        mez->m_vyprsela = true;
    return mez->m_vyprsela ? 1 : 0;
}

void CasovaMez::proved(const std::function<void()>& prace, const QString& co)
{
    try {
        prace();
    } catch (const Chyba&) {
        if (!m_vyprsela)
            throw;
        throw Chyba(QStringLiteral("%1 trvalo déle než %2 ms, a proto bylo přerušeno.").arg(co).arg(m_ms));
    }
}
