#include "sqlite/obsluha_prubehu.h"

#include <QHash>

#include <algorithm>
#include <mutex>

namespace {

// The newest share of each connection that has any. Connections of other
// threads may take shares at the same time; the chain of one connection is
// only touched by its own thread.
std::mutex g_zamek;
QHash<sqlite3*, ObsluhaPrubehu*>& nejnovejsi()
{
    static QHash<sqlite3*, ObsluhaPrubehu*> mapa;
    return mapa;
}

} // namespace

ObsluhaPrubehu::ObsluhaPrubehu(sqlite3* db, int kroku, std::function<bool()> pokracovat)
    : m_db(db), m_kroku(std::max(kroku, 1)), m_pokracovat(std::move(pokracovat))
{
    {
        const std::lock_guard zamek(g_zamek);
        ObsluhaPrubehu*& prvni = nejnovejsi()[m_db];
        m_starsi = prvni;
        if (m_starsi)
            m_starsi->m_novejsi = this;
        prvni = this;
    }
    nastav(m_db, this);
}

ObsluhaPrubehu::~ObsluhaPrubehu()
{
    ObsluhaPrubehu* prvni = nullptr;
    {
        const std::lock_guard zamek(g_zamek);
        if (m_starsi)
            m_starsi->m_novejsi = m_novejsi;
        if (m_novejsi) {
            m_novejsi->m_starsi = m_starsi;
            prvni = nejnovejsi().value(m_db);
        } else if (m_starsi) {
            nejnovejsi()[m_db] = m_starsi;
            prvni = m_starsi;
        } else {
            nejnovejsi().remove(m_db);
        }
    }
    nastav(m_db, prvni);
}

void ObsluhaPrubehu::nastav(sqlite3* db, ObsluhaPrubehu* nejnovejsi)
{
    if (!nejnovejsi) {
        sqlite::api().sqlite3_progress_handler(db, 0, nullptr, nullptr);
        return;
    }
    int kroku = nejnovejsi->m_kroku;
    for (const ObsluhaPrubehu* o = nejnovejsi->m_starsi; o; o = o->m_starsi)
        kroku = std::min(kroku, o->m_kroku);
    sqlite::api().sqlite3_progress_handler(db, kroku, &ObsluhaPrubehu::obsluha, nejnovejsi);
}

int ObsluhaPrubehu::obsluha(void* kontext)
{
    // Every share is asked, also after one asked to stop: each of them may
    // keep what it learnt (the time ran out, the user cancelled).
    bool zastavit = false;
    for (auto* o = static_cast<ObsluhaPrubehu*>(kontext); o; o = o->m_starsi)
        if (!o->m_pokracovat())
            zastavit = true;
    return zastavit ? 1 : 0;
}
