#pragma once

#include "data/prubeh.h"

#include <QElapsedTimer>

#include <atomic>

// The progress of a reader of an import file: the callback is told the
// records read so far, of an unknown total (-1), now and then: after every
// 64th record once intervalMs has passed. A second reader of the same file
// (a helper thread) may count its records in.
class HlaseniCteni {
public:
    explicit HlaseniCteni(const Prubeh& prubeh) : m_prubeh(prubeh) { m_hodiny.start(); }

    // After a record; false when the callback cancelled.
    bool po(qint64 zaznamu)
    {
        if (!m_prubeh.hlaseni || (zaznamu & 63) != 0 || m_hodiny.elapsed() < m_prubeh.intervalMs)
            return true;
        return hned(zaznamu);
    }
    // Now, whatever the time (while waiting for the helper).
    bool hned(qint64 zaznamu)
    {
        m_hodiny.restart();
        return m_prubeh.hlaseni({zaznamu + (m_druhy ? m_druhy->load() : 0), -1});
    }

    bool maHlaseni() const { return bool(m_prubeh.hlaseni); }
    // The records of a second reader, counted in until it is set to null.
    void zapocitej(const std::atomic<qint64>* druhy) { m_druhy = druhy; }

private:
    const Prubeh& m_prubeh;
    QElapsedTimer m_hodiny;
    const std::atomic<qint64>* m_druhy = nullptr;
};
