/*
 * Fills and maintains a fetched result. nacti steps a prepared statement to its end, copying each
 * value into a typed cell of m_bunky, with text and blob bytes in the arena, then derives the
 * field types and opens the set on record 0. The records follow either the stored order or an
 * order set by nastavPoradi, and every move goes through nastavPozici, so zmenaDat is emitted only
 * on a real change and never while pozastav holds. Edits go between zacniPrepis and dokonciPrepis,
 * which drops any order and pairs poZmeneStruktury with zacniPrepis's predZmenouStruktury.
 */
#include "data/sada_vysledku.h"

#include "data/sloupce.h"
#include "sqlite/chyba.h"
#include "sqlite/spojeni.h"
#include "sqlite/sqlite_api.h"

#include <algorithm>
#include <cstring>

SadaVysledku::SadaVysledku(QObject* rodic) : QObject(rodic) {}

SadaVysledku::~SadaVysledku() = default;

// Each field's type comes from its declared type, whether it aliases the rowid, and the type of
// the first stored row's value. nacti calls this before any row is stored and again after the
// first row.
void SadaVysledku::odvodTypy(const std::vector<bool>& aliasy)
{
    for (int c = 0; c < int(m_pole.size()); ++c) {
        Pole& p = m_pole[size_t(c)];
        // With no row stored yet, SQLITE_NULL stands in for the first value, so bunka(0, c) is
        // never read from an empty store.
        const int prvni = m_ulozeno > 0 ? bunka(0, c).typ : SQLITE_NULL;
        p.typ = odvodTypPole(p.deklarovanyTyp, aliasy[size_t(c)], prvni);
        p.velikost = velikostPole(p.typ, p.deklarovanyTyp);
    }
}

void SadaVysledku::nacti(sqlite3* db, sqlite3_stmt* prikaz, int skrytych)
{
    zavri();
    const SqliteApi& api = sqlite::api();

    // Whatever stops the fetch (an error, a cancel, memory running out)
    // leaves no half result behind.
    struct Uklid {
        SadaVysledku& sada;
        bool hotovo = false;
        ~Uklid()
        {
            if (!hotovo)
                sada.zavri();
        }
    } uklid{*this};

    emit predZmenouStruktury();
    m_sloupcu = api.sqlite3_column_count(prikaz);
    // The hidden count is clamped to the columns. With 5 columns, skrytych 1 gives 4 fields,
    // skrytych 9 gives 0 fields, and a negative skrytych hides nothing.
    m_pole.resize(size_t(qMax(0, m_sloupcu - qBound(0, skrytych, m_sloupcu))));
    m_bunky.vymaz(m_sloupcu);
    m_puvod = puvodSloupcu(db, prikaz);
    m_textPrikazu = QByteArray(api.sqlite3_sql(prikaz));
    const std::vector<PuvodSloupce>& puvod = m_puvod;
    std::vector<bool> aliasy(static_cast<size_t>(m_sloupcu));
    for (int c = 0; c < int(m_pole.size()); ++c) {
        Pole& p = m_pole[size_t(c)];
        p.jmeno = QString::fromUtf8(api.sqlite3_column_name(prikaz, c));
        p.deklarovanyTyp = QString::fromUtf8(api.sqlite3_column_decltype(prikaz, c));
        p.notNull = puvod[size_t(c)].notNull;
        aliasy[size_t(c)] = puvod[size_t(c)].aliasRowid;
    }
    odvodTypy(aliasy);
    emit poZmeneStruktury();

    const auto step = api.sqlite3_step;
    const auto columnType = api.sqlite3_column_type;
    const auto columnInt = api.sqlite3_column_int64;
    const auto columnDouble = api.sqlite3_column_double;
    const auto columnText = api.sqlite3_column_text;
    const auto columnBlob = api.sqlite3_column_blob;
    const auto columnBytes = api.sqlite3_column_bytes;

    int rc;
    // Each SQLITE_ROW appends exactly m_sloupcu cells, so cell (row, column) stays addressable by
    // position.
    while ((rc = step(prikaz)) == SQLITE_ROW) {
        for (int c = 0; c < m_sloupcu; ++c) {
            Bunka& b = m_bunky.pridejBunku();
            const int typ = columnType(prikaz, c);
            b.typ = quint8(typ);
            b.delka = 0;
            switch (typ) {
            case SQLITE_INTEGER:
                b.cislo = columnInt(prikaz, c);
                break;
            case SQLITE_FLOAT:
                b.realne = columnDouble(prikaz, c);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* zdroj = typ == SQLITE_TEXT ? static_cast<const void*>(columnText(prikaz, c))
                                                       : columnBlob(prikaz, c);
                const int n = columnBytes(prikaz, c);
                // SQLite's column pointers are valid only until the next step, so the bytes are
                // copied into the arena. A zero-length value takes no arena bytes and keeps a null
                // pointer with length 0.
                char* cil = n > 0 ? m_bunky.alokuj(size_t(n)) : nullptr;
                if (n > 0)
                    std::memcpy(cil, zdroj, size_t(n));
                b.data = cil;
                b.delka = quint32(n);
                break;
            }
            // NULL and any other type store 0 in the number.
            default:
                b.cislo = 0;
                break;
            }
        }
        // The field types follow the first row's values; they are known
        // before any row is shown.
        if (++m_ulozeno == 1)
            odvodTypy(aliasy);
    }
    // Any end but SQLITE_DONE, SQLite's "interrupted" included, throws here, and Uklid then closes
    // the set because hotovo is still false.
    if (rc != SQLITE_DONE)
        throw Chyba(Spojeni::textChyby(QString::fromUtf8(api.sqlite3_errmsg(db))));
    // zavri at the start dropped any order, so the record count is simply the rows stored.
    m_pocet = m_ulozeno;
    m_pozice = 0;
    m_eof = m_pocet == 0;
    m_otevrena = true;
    uklid.hotovo = true;
    zverejniRadky();
    oznam();
}

void SadaVysledku::zverejniRadky()
{
    // The count only grows, so repeated calls with no new rows emit nothing.
    if (m_ulozeno > m_zverejneno) {
        m_zverejneno = m_ulozeno;
        emit pribylyRadky();
    }
}

void SadaVysledku::zavri()
{
    // Closing a set that was never filled emits no structure signals.
    const bool neco = m_sloupcu > 0 || m_otevrena;
    if (neco)
        emit predZmenouStruktury();
    m_pole.clear();
    m_puvod.clear();
    m_textPrikazu.clear();
    m_sloupcu = 0;
    m_poradi = PoradiRadku();
    m_maPoradi = false;
    m_filtrovano = false;
    m_bunky.vymaz();
    m_pocet = 0;
    m_ulozeno = 0;
    m_zverejneno = 0;
    m_pozice = 0;
    m_eof = false;
    m_otevrena = false;
    if (neco)
        emit poZmeneStruktury();
}

void SadaVysledku::nastavPoradi(PoradiRadku poradi, bool filtrovano)
{
    if (!m_otevrena)
        return;
    // The current stored row is read before the order is replaced, then searched for in the new
    // one. With current stored row 7 and new order {3, 7, 9}, the position becomes 1; if a filter
    // dropped 7, it becomes 0.
    const qint64 radek = radekZaznamu();
    emit predZmenouPoradi();
    m_poradi = std::move(poradi);
    m_maPoradi = true;
    m_filtrovano = filtrovano;
    m_pocet = m_poradi.size();
    qint64 pozice = 0;
    if (radek >= 0) {
        const quint32* p = std::find(m_poradi.begin(), m_poradi.end(), quint32(radek));
        if (p != m_poradi.end())
            pozice = p - m_poradi.begin();
    }
    m_pozice = pozice;
    m_eof = m_pocet == 0;
    emit poZmenePoradi();
    oznam();
}

void SadaVysledku::zrusPoradi()
{
    if (!m_maPoradi)
        return;
    const qint64 radek = radekZaznamu();
    emit predZmenouPoradi();
    m_poradi = PoradiRadku();
    m_maPoradi = false;
    m_filtrovano = false;
    m_pocet = m_ulozeno;
    // In stored order, record i is stored row i, so the stored row becomes the position unchanged.
    m_pozice = radek >= 0 ? radek : 0;
    m_eof = m_pocet == 0;
    emit poZmenePoradi();
    oznam();
}

int SadaVysledku::indexPole(const QString& jmeno) const
{
    for (int i = 0; i < int(m_pole.size()); ++i)
        if (m_pole[size_t(i)].jmeno.compare(jmeno, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void SadaVysledku::oznam()
{
    if (m_pozastaveno == 0)
        emit zmenaDat();
}

void SadaVysledku::nastavPozici(qint64 pozice, bool eof)
{
    // m_eof is always updated, but only a change of position notifies.
    const bool zmena = pozice != m_pozice;
    m_pozice = pozice;
    m_eof = eof;
    if (zmena)
        oznam();
}

void SadaVysledku::prvni()
{
    if (m_otevrena)
        nastavPozici(0, m_pocet == 0);
}

void SadaVysledku::predchozi()
{
    if (m_otevrena && m_pozice > 0)
        nastavPozici(m_pozice - 1, false);
}

void SadaVysledku::dalsi()
{
    if (!m_otevrena)
        return;
    // On the last record dalsi only sets eof, without moving or notifying.
    if (m_pozice + 1 < m_pocet)
        nastavPozici(m_pozice + 1, false);
    else
        m_eof = true;
}

void SadaVysledku::posledni()
{
    // On an empty set the position is 0 and eof is true.
    if (m_otevrena)
        nastavPozici(m_pocet > 0 ? m_pocet - 1 : 0, m_pocet == 0);
}

void SadaVysledku::presunNa(qint64 cislo)
{
    // cislo is 1-based; numbers outside 1..m_pocet are ignored.
    if (m_otevrena && cislo >= 1 && cislo <= m_pocet)
        nastavPozici(cislo - 1, false);
}

QByteArrayView SadaVysledku::bajty(qint64 radek, int sloupec) const
{
    return bunka(radek, sloupec).bajty();
}

QString SadaVysledku::surovyText(qint64 radek, int sloupec) const
{
    const Bunka& b = bunka(radek, sloupec);
    switch (b.typ) {
    case SQLITE_INTEGER: return QString::number(b.cislo);
    // Seventeen significant digits are enough to give back the same double when the text is read
    // again.
    case SQLITE_FLOAT: return QString::number(b.realne, 'g', 17);
    case SQLITE_TEXT:
    case SQLITE_BLOB: return QString::fromUtf8(b.data, qsizetype(b.delka));
    default: return {};
    }
}

void SadaVysledku::pozastav()
{
    ++m_pozastaveno;
}

void SadaVysledku::obnov()
{
    // Nested pozastav calls need as many obnov calls, and only the last one notifies, and only if
    // the set is open.
    if (m_pozastaveno > 0 && --m_pozastaveno == 0 && m_otevrena)
        emit zmenaDat();
}

qint64 SadaVysledku::obsazenaPamet() const
{
    return m_bunky.obsazenaPamet();
}

void SadaVysledku::zacniPrepis()
{
    m_vPrepisu = true;
    emit predZmenouStruktury();
}

void SadaVysledku::prepisBunku(qint64 radek, int sloupec, const Bunka& hodnota)
{
    Bunka& b = m_bunky.bunka(radek, sloupec);
    // A value that stays the same keeps its bytes where they are.
    if (b.typ == hodnota.typ && (hodnota.typ == SQLITE_TEXT || hodnota.typ == SQLITE_BLOB)
        && b.bajty() == hodnota.bajty())
        return;
    b = hodnota;
    if (hodnota.typ == SQLITE_TEXT || hodnota.typ == SQLITE_BLOB)
        b.data = hodnota.delka > 0 ? m_bunky.kopiruj(hodnota.bajty()) : nullptr;
}

qint64 SadaVysledku::pridejRadek()
{
    for (int c = 0; c < m_sloupcu; ++c)
        m_bunky.pridejBunku() = Bunka::null();
    // Returns the new row's index: with 10 rows stored it returns 10 and leaves 11.
    return ++m_ulozeno - 1;
}

void SadaVysledku::odeberRadky(const std::vector<qint64>& serazene)
{
    m_bunky.odeberRadky(serazene);
    // The count is taken back from the store after the removal.
    m_ulozeno = m_bunky.radku();
}

void SadaVysledku::dokonciPrepis()
{
    // Rows were added and removed: an order of the records made before
    // (a sort, a filter) names stored rows that moved, so it goes.
    m_poradi = PoradiRadku();
    m_maPoradi = false;
    m_filtrovano = false;
    m_pocet = m_ulozeno;
    // The grid learns the rows through poZmeneStruktury, so a later zverejniRadky must not report
    // them again.
    m_zverejneno = m_ulozeno;
    // The position is clamped to the rows left: position 12 with 10 rows left becomes 9, and with
    // no rows it becomes 0.
    m_pozice = qBound<qint64>(0, m_pozice, qMax<qint64>(0, m_pocet - 1));
    m_eof = m_pocet == 0;
    m_vPrepisu = false;
    emit poZmeneStruktury();
    oznam();
}
