#pragma once

#include "data/pole.h"
#include "data/uloziste_bunek.h"
#include "import/prevod.h"

#include <unordered_map>
#include <vector>

// The in-memory table of the import: the columns of a database table and the
// records loaded from a file, stored like a result set (typed cells, bytes in
// an arena). Values edited afterwards are kept beside the loaded cells.
class TabulkaImportu {
public:
    using Pole = ::Pole;

    TabulkaImportu() = default;
    TabulkaImportu(const TabulkaImportu&) = delete;
    TabulkaImportu& operator=(const TabulkaImportu&) = delete;

    // Opens the table with these columns and no records; records of an earlier
    // load are dropped.
    void priprav(std::vector<Pole> pole);
    // Closes the table; its columns and records are dropped.
    void zavri();
    bool otevrena() const { return m_otevrena; }
    // Drops the records, keeps the columns.
    void vyprazdni();

    int pocetPoli() const { return int(m_pole.size()); }
    const Pole& pole(int i) const { return m_pole.at(size_t(i)); }
    // The auto-increment column (the table's rowid alias), or -1.
    int autoInc() const { return m_autoInc; }
    qint64 pocetZaznamu() const { return m_zaznamu; }

    // A value by 0-based record and column, edits included.
    Bunka bunka(qint64 radek, int sloupec) const
    {
        if (!m_upravy.empty()) {
            const auto u = m_upravy.find(radek * pocetPoli() + sloupec);
            if (u != m_upravy.end())
                return u->second;
        }
        return m_bunky.bunka(radek, sloupec);
    }

    // Loading: a new record with every column empty, its values, and then
    // either its end or its removal.
    void zacniZaznam();
    void nastav(int sloupec, const HodnotaImportu& hodnota);
    // A text value (UTF-8) of the record being loaded; an empty text is NULL.
    void nastavText(int sloupec, QByteArrayView text);
    // A long text (SQLITE_TEXT, UTF-8) or blob (SQLITE_BLOB) value of the
    // record being loaded, taken over whole instead of copied.
    void prevezmiBajty(int sloupec, int typ, QByteArray bajty);
    void dokonciZaznam() { ++m_zaznamu; }
    void zrusZaznam();
    bool jeNullVZaznamu(int sloupec) const;

    // Appends the records of another table with the same columns (loaded,
    // without edits); the other table is left without records.
    void pripoj(TabulkaImportu& dalsi);

    // Replaces a value of a loaded record.
    void uprav(qint64 radek, int sloupec, const HodnotaImportu& hodnota);

    // Bytes held by the records and the edits.
    qint64 obsazenaPamet() const;

private:
    Bunka bunkaZ(const HodnotaImportu& h);

    std::vector<Pole> m_pole;
    int m_autoInc = -1;
    bool m_otevrena = false;
    qint64 m_zaznamu = 0;
    UlozisteBunek m_bunky;
    std::vector<QByteArray> m_dlouhe; // the long values taken over, until the records are dropped
    std::unordered_map<qint64, Bunka> m_upravy;
};
