#pragma once

#include <QtGlobal>
#include <cstdlib>
#include <memory>
#include <new>

// Stored row numbers in the order the records are shown: 4 bytes a row, in
// one block from malloc, so that a sort can build it in the memory of its
// own work array and give the rest back (realloc) without copying it.
class PoradiRadku {
public:
    PoradiRadku() = default;
    explicit PoradiRadku(qint64 pocet) { zvetsi(pocet); }

    // Takes over n row numbers in a block from malloc (at least n of them).
    static PoradiRadku prevezmi(quint32* blok, qint64 n)
    {
        PoradiRadku p;
        p.m_radky.reset(blok);
        p.m_pocet = n;
        p.zmensi(n);
        return p;
    }

    qint64 size() const { return m_pocet; }
    bool empty() const { return m_pocet == 0; }
    quint32 operator[](qint64 i) const { return m_radky.get()[i]; }
    quint32& operator[](qint64 i) { return m_radky.get()[i]; }
    quint32* data() { return m_radky.get(); }
    const quint32* data() const { return m_radky.get(); }
    const quint32* begin() const { return m_radky.get(); }
    const quint32* end() const { return m_radky.get() + m_pocet; }

    // Keeps the first n numbers and gives the rest of the block back.
    void zmensi(qint64 n)
    {
        m_pocet = qMin(m_pocet, n);
        if (m_pocet == 0) {
            m_radky.reset();
            return;
        }
        if (void* p = std::realloc(m_radky.get(), size_t(m_pocet) * sizeof(quint32))) {
            (void)m_radky.release();
            m_radky.reset(static_cast<quint32*>(p));
        }
    }

private:
    void zvetsi(qint64 n)
    {
        if (n <= 0)
            return;
        auto* p = static_cast<quint32*>(std::malloc(size_t(n) * sizeof(quint32)));
        if (!p)
            throw std::bad_alloc();
        m_radky.reset(p);
        m_pocet = n;
    }

    struct Uvolneni {
        void operator()(void* p) const noexcept { std::free(p); }
    };
    std::unique_ptr<quint32, Uvolneni> m_radky;
    qint64 m_pocet = 0;
};
