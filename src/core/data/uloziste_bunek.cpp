#include "data/uloziste_bunek.h"

#include <cstring>
#include <new>

#include <sys/mman.h>

void UlozisteBunek::vymaz(int sloupcu)
{
    m_sloupcu = sloupcu;
    m_bunek = 0;
    m_bloky.clear();
    m_volnychVBloku = 0;
    m_dalsi = nullptr;
    m_kusy.clear();
    m_volnoVKusu = 0;
    m_konecKusu = nullptr;
    m_obsazenoArena = 0;
}

// Blocks and pieces come from operator new, as any other memory of the
// program does (a test can make it run out), aligned to a huge page.
void UlozisteBunek::Uvolneni::operator()(void* p) const noexcept
{
    ::operator delete(p, std::align_val_t(kVelkaStranka));
}

void* UlozisteBunek::vyhrad(size_t n, bool velka)
{
    if (!velka) {
        // A small store keeps to small pages, also where the kernel would
        // give huge ones to any aligned memory.
        void* p = ::operator new(n, std::align_val_t(kVelkaStranka));
        madvise(p, n, MADV_NOHUGEPAGE);
        return p;
    }
    // Whole huge pages: the kernel backs them with 2 MiB pages where it can
    // (transparent huge pages in "madvise" mode).
    const size_t zaokrouhleno = (n + kVelkaStranka - 1) / kVelkaStranka * kVelkaStranka;
    void* p = ::operator new(zaokrouhleno, std::align_val_t(kVelkaStranka));
    madvise(p, zaokrouhleno, MADV_HUGEPAGE);
    return p;
}

void UlozisteBunek::pridejBlok()
{
    m_bloky.emplace_back(static_cast<Bunka*>(vyhrad(size_t(kBunekVBloku) * sizeof(Bunka), !m_bloky.empty())));
    m_dalsi = m_bloky.back().get();
    m_volnychVBloku = kBunekVBloku;
}

void UlozisteBunek::pridejKus(size_t n)
{
    const size_t velikost = qMax(n, kVelikostKusu);
    m_kusy.emplace_back(static_cast<char*>(vyhrad(velikost, !m_kusy.empty())));
    m_konecKusu = m_kusy.back().get();
    m_volnoVKusu = velikost;
    m_obsazenoArena += qint64(velikost);
}

void UlozisteBunek::zpet(qint64 bunek)
{
    m_bunek -= bunek;
    const qint64 plnych = m_bunek / kBunekVBloku;
    const qint64 vPoslednim = m_bunek % kBunekVBloku;
    if (vPoslednim == 0) {
        m_bloky.resize(size_t(plnych));
        m_volnychVBloku = 0;
        m_dalsi = nullptr;
    } else {
        m_bloky.resize(size_t(plnych + 1));
        m_volnychVBloku = kBunekVBloku - vPoslednim;
        m_dalsi = m_bloky.back().get() + vPoslednim;
    }
}

void UlozisteBunek::zahodNedokoncenyRadek()
{
    if (m_sloupcu > 0)
        zpet(m_bunek % m_sloupcu);
}

void UlozisteBunek::zahodPosledniRadek()
{
    zahodNedokoncenyRadek();
    if (m_bunek > 0)
        zpet(m_sloupcu);
}

void UlozisteBunek::odeberRadky(const std::vector<qint64>& serazene)
{
    if (serazene.empty() || m_sloupcu == 0)
        return;
    const qint64 radku = m_bunek / m_sloupcu;
    qint64 cil = serazene.front();
    size_t dalsiOdebrany = 0;
    for (qint64 r = serazene.front(); r < radku; ++r) {
        if (dalsiOdebrany < serazene.size() && serazene[dalsiOdebrany] == r) {
            ++dalsiOdebrany;
            continue;
        }
        for (int c = 0; c < m_sloupcu; ++c)
            bunka(cil, c) = bunka(r, c);
        ++cil;
    }
    zpet((radku - cil) * m_sloupcu);
}

const char* UlozisteBunek::kopiruj(QByteArrayView bajty)
{
    if (bajty.isEmpty())
        return nullptr;
    char* cil = alokuj(size_t(bajty.size()));
    std::memcpy(cil, bajty.data(), size_t(bajty.size()));
    return cil;
}

void UlozisteBunek::pripoj(UlozisteBunek& jina)
{
    const qint64 vJine = jina.m_bunek;
    // The free end of this store's last block takes the first cells of the
    // other store; the other's cells then move forward in its own blocks by
    // as many, and this store takes the blocks over: no more memory.
    Q_ASSERT(m_volnychVBloku < kBunekVBloku);
    const qint64 posun = qMin(m_volnychVBloku, vJine);
    for (qint64 i = 0; i < posun;) {
        const qint64 n = qMin(posun - i, kBunekVBloku - i % kBunekVBloku);
        std::memcpy(static_cast<void*>(m_dalsi + i), jina.m_bloky[size_t(i / kBunekVBloku)].get() + i % kBunekVBloku,
                    size_t(n) * sizeof(Bunka));
        i += n;
    }
    m_dalsi += posun;
    m_volnychVBloku -= posun;
    m_bunek += posun;
    const qint64 zbyva = vJine - posun;
    const size_t bloku = size_t((zbyva + kBunekVBloku - 1) / kBunekVBloku);
    for (size_t b = 0; b < bloku; ++b) {
        Bunka* cil = jina.m_bloky[b].get();
        const qint64 od = qint64(b) * kBunekVBloku + posun;
        const qint64 po = qMin(od + kBunekVBloku, vJine);
        const qint64 vTomto = qMin(po, qint64(b + 1) * kBunekVBloku) - od;
        std::memmove(static_cast<void*>(cil), cil + posun, size_t(vTomto) * sizeof(Bunka));
        if (po > od + vTomto)
            std::memcpy(static_cast<void*>(cil + vTomto), jina.m_bloky[b + 1].get(),
                        size_t(po - od - vTomto) * sizeof(Bunka));
        m_bloky.push_back(std::move(jina.m_bloky[b]));
    }
    if (bloku > 0) {
        const qint64 vPoslednim = zbyva - qint64(bloku - 1) * kBunekVBloku;
        m_bunek += zbyva;
        m_dalsi = m_bloky.back().get() + vPoslednim;
        m_volnychVBloku = kBunekVBloku - vPoslednim;
    }
    for (Pamet<char>& kus : jina.m_kusy)
        m_kusy.push_back(std::move(kus));
    m_obsazenoArena += jina.m_obsazenoArena;
    jina.vymaz(jina.m_sloupcu);
}

qint64 UlozisteBunek::obsazenaPamet() const
{
    return qint64(m_bloky.size()) * kBunekVBloku * qint64(sizeof(Bunka)) + m_obsazenoArena;
}
