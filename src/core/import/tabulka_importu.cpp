/*
 * Keeps the records of the import as rows of typed cells in UlozisteBunek. A record is opened with
 * every column NULL, its cells are set in place, and dokonciZaznam counts it; zrusZaznam discards
 * a record that was left unfinished. Texts and blobs are copied into the cell store's arena. A
 * long value instead keeps its own QByteArray in m_dlouhe, so the cell's pointer stays valid until
 * the records are dropped. Edits made after loading live in m_upravy, keyed by row × column count
 * + column.
 */
#include "import/tabulka_importu.h"

void TabulkaImportu::priprav(std::vector<Pole> pole)
{
    m_pole = std::move(pole);
    // m_autoInc stays -1 when no column is ftAutoInc; when several are, the last one wins.
    m_autoInc = -1;
    for (int i = 0; i < int(m_pole.size()); ++i)
        if (m_pole[size_t(i)].typ == TypPole::ftAutoInc)
            m_autoInc = i;
    m_otevrena = true;
    // vyprazdni passes pocetPoli() to the cell store, so it has to run after m_pole is replaced.
    vyprazdni();
}

void TabulkaImportu::zavri()
{
    m_pole.clear();
    m_autoInc = -1;
    m_otevrena = false;
    vyprazdni();
}

void TabulkaImportu::vyprazdni()
{
    m_zaznamu = 0;
    m_bunky.vymaz(pocetPoli());
    m_dlouhe.clear();
    m_upravy.clear();
}

void TabulkaImportu::zacniZaznam()
{
    // A record that was begun but neither finished nor removed leaves more cells than m_zaznamu ×
    // columns. Those cells are discarded before the new record opens: with 3 columns, 2 records
    // and 8 cells, the 2 stray cells go.
    if (m_bunky.bunek() != m_zaznamu * pocetPoli())
        zrusZaznam();
    const Bunka null = Bunka::null();
    for (int c = 0; c < pocetPoli(); ++c)
        m_bunky.pridejBunku() = null;
}

Bunka TabulkaImportu::bunkaZ(const HodnotaImportu& h)
{
    Bunka b = bunkaHodnoty(h);
    // Only text and blob cells carry bytes. They are copied into the arena so that the cell does
    // not point into h.bajty.
    if (h.typ == SQLITE_TEXT || h.typ == SQLITE_BLOB)
        b.data = m_bunky.kopiruj(h.bajty);
    return b;
}

void TabulkaImportu::nastav(int sloupec, const HodnotaImportu& hodnota)
{
    m_bunky.bunka(m_zaznamu, sloupec) = bunkaZ(hodnota);
}

void TabulkaImportu::nastavText(int sloupec, QByteArrayView text)
{
    Bunka& b = m_bunky.bunka(m_zaznamu, sloupec);
    if (text.isEmpty()) {
        b = Bunka::null();
        return;
    }
    b.typ = SQLITE_TEXT;
    b.data = m_bunky.kopiruj(text);
    b.delka = quint32(text.size());
}

void TabulkaImportu::prevezmiBajty(int sloupec, int typ, QByteArray bajty)
{
    // The buffer is kept whole for as long as the records, and obsazenaPamet counts its capacity,
    // so spare capacity is dropped first.
    bajty.squeeze();
    Bunka& b = m_bunky.bunka(m_zaznamu, sloupec);
    b.typ = quint8(typ);
    b.data = bajty.constData();
    b.delka = quint32(bajty.size());
    // Moving the array hands its buffer to m_dlouhe, so b.data still points at the bytes.
    m_dlouhe.push_back(std::move(bajty));
}

void TabulkaImportu::zrusZaznam()
{
    m_bunky.zahodNedokoncenyRadek();
    // When the store already holds a whole row beyond m_zaznamu (a record filled but never
    // finished), that row is dropped too.
    if (m_bunky.radku() > m_zaznamu)
        m_bunky.zahodPosledniRadek();
}

bool TabulkaImportu::jeNullVZaznamu(int sloupec) const
{
    return m_bunky.bunka(m_zaznamu, sloupec).typ == SQLITE_NULL;
}

void TabulkaImportu::pripoj(TabulkaImportu& dalsi)
{
    m_bunky.pripoj(dalsi.m_bunky);
    for (QByteArray& text : dalsi.m_dlouhe)
        m_dlouhe.push_back(std::move(text));
    m_zaznamu += dalsi.m_zaznamu;
    dalsi.vyprazdni();
}

void TabulkaImportu::uprav(qint64 radek, int sloupec, const HodnotaImportu& hodnota)
{
    // The key matches the lookup in bunka(): with 4 columns, row 2, column 1 gives 2 × 4 + 1 = 9.
    m_upravy[radek * pocetPoli() + sloupec] = bunkaZ(hodnota);
}

qint64 TabulkaImportu::obsazenaPamet() const
{
    qint64 dlouhe = 0;
    for (const QByteArray& t : m_dlouhe)
        dlouhe += t.capacity();
    // Long values count by capacity, and each edit counts as sizeof(Bunka) plus 16 bytes.
    return m_bunky.obsazenaPamet() + dlouhe + qint64(m_upravy.size()) * qint64(sizeof(Bunka) + 16);
}
