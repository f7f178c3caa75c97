#pragma once

#include <sqlite3.h>

#include <QByteArrayView>
#include <QtGlobal>
#include <memory>
#include <vector>

// One stored value: its SQLite storage class and the integer, the double or
// the bytes (text as UTF-8, blob as is), in 16 bytes.
struct Bunka {
    union {
        qint64 cislo;
        double realne;
        const char* data;
    };
    quint32 delka;
    quint8 typ; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL

    // Bytes of a text or blob value; empty for other kinds.
    QByteArrayView bajty() const
    {
        if (typ != SQLITE_TEXT && typ != SQLITE_BLOB)
            return {};
        return QByteArrayView(data, qsizetype(delka));
    }
    static Bunka null()
    {
        Bunka b;
        b.cislo = 0;
        b.delka = 0;
        b.typ = SQLITE_NULL;
        return b;
    }
};
static_assert(sizeof(Bunka) == 16);

// Rows of a fixed number of cells, stored compactly: cells in blocks of 128K
// (2 MiB), the bytes of texts and blobs in an arena of 2 MiB pieces. Nothing
// is freed until vymaz(): no heap object per value. A store that outgrows its
// first block and piece asks for huge pages for the next ones, so a million
// rows cost a few hundred page faults instead of tens of thousands.
class UlozisteBunek {
public:
    UlozisteBunek() = default;
    UlozisteBunek(const UlozisteBunek&) = delete;
    UlozisteBunek& operator=(const UlozisteBunek&) = delete;

    // Empties the store and sets the cells of a row.
    void vymaz(int sloupcu = 0);
    int sloupcu() const { return m_sloupcu; }
    qint64 radku() const { return m_sloupcu == 0 ? 0 : m_bunek / m_sloupcu; }
    qint64 bunek() const { return m_bunek; }

    // The next cell in row order (the rows are filled cell by cell).
    Bunka& pridejBunku()
    {
        if (m_volnychVBloku == 0)
            pridejBlok();
        --m_volnychVBloku;
        ++m_bunek;
        return *m_dalsi++;
    }
    // Drops the cells of an unfinished last row (fewer than a row's cells).
    void zahodNedokoncenyRadek();
    // Drops the last whole row.
    void zahodPosledniRadek();
    // Removes whole rows (indexes ascending, each once); the rows behind
    // them move up. Their bytes stay in the arena until vymaz().
    void odeberRadky(const std::vector<qint64>& serazene);

    const Bunka& bunka(qint64 radek, int sloupec) const
    {
        const qint64 i = radek * m_sloupcu + sloupec;
        return m_bloky[size_t(i / kBunekVBloku)][size_t(i % kBunekVBloku)];
    }
    Bunka& bunka(qint64 radek, int sloupec)
    {
        const qint64 i = radek * m_sloupcu + sloupec;
        return m_bloky[size_t(i / kBunekVBloku)][size_t(i % kBunekVBloku)];
    }

    // Room for n bytes in the arena, valid until vymaz().
    char* alokuj(size_t n)
    {
        if (n > m_volnoVKusu)
            pridejKus(n);
        char* vysledek = m_konecKusu;
        m_konecKusu += n;
        m_volnoVKusu -= n;
        return vysledek;
    }
    // Gives back the last n bytes of the latest alokuj().
    void vrat(size_t n)
    {
        m_konecKusu -= n;
        m_volnoVKusu += n;
    }
    // A copy of the bytes in the arena.
    const char* kopiruj(QByteArrayView bajty);

    // Appends the rows of another store with as many cells a row (neither
    // with an unfinished row), taking over its blocks and its arena (the
    // cells keep pointing into it): no more memory is needed. The other
    // store is left empty.
    void pripoj(UlozisteBunek& jina);

    // Bytes held by the cells and the arena.
    qint64 obsazenaPamet() const;

private:
    static constexpr size_t kVelkaStranka = size_t(1) << 21;
    static constexpr qint64 kBunekVBloku = qint64(kVelkaStranka / sizeof(Bunka));
    static constexpr size_t kVelikostKusu = kVelkaStranka;

    struct Uvolneni {
        void operator()(void* p) const noexcept;
    };
    template <typename T>
    using Pamet = std::unique_ptr<T[], Uvolneni>;
    // Uninitialised memory of at least n bytes; huge pages when velka.
    static void* vyhrad(size_t n, bool velka);

    void pridejBlok();
    void pridejKus(size_t n);
    void zpet(qint64 bunek);

    int m_sloupcu = 0;
    qint64 m_bunek = 0;
    std::vector<Pamet<Bunka>> m_bloky;
    qint64 m_volnychVBloku = 0;
    Bunka* m_dalsi = nullptr;
    std::vector<Pamet<char>> m_kusy;
    size_t m_volnoVKusu = 0;
    char* m_konecKusu = nullptr;
    qint64 m_obsazenoArena = 0;
};
