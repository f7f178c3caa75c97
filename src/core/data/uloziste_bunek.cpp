#include "data/uloziste_bunek.h"

#include <cstring>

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

void UlozisteBunek::pridejBlok()
{
    m_bloky.push_back(std::make_unique_for_overwrite<Bunka[]>(size_t(kBunekVBloku)));
    m_dalsi = m_bloky.back().get();
    m_volnychVBloku = kBunekVBloku;
}

void UlozisteBunek::pridejKus(size_t n)
{
    const size_t velikost = qMax(n, kVelikostKusu);
    m_kusy.push_back(std::make_unique_for_overwrite<char[]>(velikost));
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
    qint64 zbyva = jina.m_bunek;
    for (size_t blok = 0; zbyva > 0; ++blok) {
        const qint64 vBloku = qMin(zbyva, kBunekVBloku);
        const Bunka* z = jina.m_bloky[blok].get();
        for (qint64 i = 0; i < vBloku;) {
            if (m_volnychVBloku == 0)
                pridejBlok();
            const qint64 n = qMin(vBloku - i, m_volnychVBloku);
            std::memcpy(static_cast<void*>(m_dalsi), z + i, size_t(n) * sizeof(Bunka));
            m_dalsi += n;
            m_volnychVBloku -= n;
            m_bunek += n;
            i += n;
        }
        jina.m_bloky[blok].reset();
        zbyva -= vBloku;
    }
    for (std::unique_ptr<char[]>& kus : jina.m_kusy)
        m_kusy.push_back(std::move(kus));
    m_obsazenoArena += jina.m_obsazenoArena;
    jina.vymaz(jina.m_sloupcu);
}

qint64 UlozisteBunek::obsazenaPamet() const
{
    return qint64(m_bloky.size()) * kBunekVBloku * qint64(sizeof(Bunka)) + m_obsazenoArena;
}
