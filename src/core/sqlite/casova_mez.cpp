#include "sqlite/casova_mez.h"

#include "sqlite/chyba.h"

CasovaMez::CasovaMez(sqlite3* db, int ms)
    : m_ms(ms),
      // SQLite asks at the ends of its loops and before it hands out a row.
      m_obsluha(db, 100, [this] {
          if (m_hodiny.elapsed() >= m_ms)
              m_vyprsela = true;
          return !m_vyprsela;
      })
{
    m_hodiny.start();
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
