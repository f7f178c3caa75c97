/*
 * Holds the pending edits of a result set without copying it: changed cells in a map keyed by row
 * and table column, rows marked for deletion in a set, and a count of new rows placed after the
 * stored ones. Every change becomes a Krok that pridejKrok appends to the history and proved
 * applies; zpet and znovu replay the same step backwards or forwards. nastavCekajici and oznac
 * keep running counters, so pocetZmen adds them up without scanning. bunka and stav lay the
 * pending value over the set's stored cell, and each applied step emits zmeneno for the rows it
 * touched.
 */
#include "upravy/upravy_vysledku.h"

#include "data/sada_vysledku.h"

#include <algorithm>
#include <cstring>

namespace {

// Cells of different types never match. Floats are compared by their bits, so a NaN equals the
// same NaN and 0.0 differs from -0.0. Any other type, NULL included, matches on type alone.
bool stejne(const Bunka& a, const Bunka& b)
{
    if (a.typ != b.typ)
        return false;
    switch (a.typ) {
    case SQLITE_INTEGER: return a.cislo == b.cislo;
    case SQLITE_FLOAT: return std::memcmp(&a.realne, &b.realne, sizeof(double)) == 0;
    case SQLITE_TEXT:
    case SQLITE_BLOB: return a.bajty() == b.bajty();
    default: return true;
    }
}

// Two absent values match, and an absent value never matches a present one, so clearing a pending
// value counts as a change.
bool stejne(const std::optional<HodnotaImportu>& a, const std::optional<HodnotaImportu>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || stejne(bunkaHodnoty(*a), bunkaHodnoty(*b));
}

} // namespace

// The set announces structural changes, and unless it is rewriting itself in place (vPrepisu) the
// pending edits no longer fit its rows and are dropped.
UpravyVysledku::UpravyVysledku(SadaVysledku& sada, QObject* rodic) : QObject(rodic), m_sada(sada)
{
    // Another result (or none) replaces the one the changes were made in.
    connect(&m_sada, &SadaVysledku::predZmenouStruktury, this, [this] {
        if (!m_sada.vPrepisu())
            vypni();
    });
    // The result stays uneditable until nastav is called after a fetch.
    vypni();
}

UpravyVysledku::~UpravyVysledku() = default;

// Clears only the edits, the undo history and the save errors. m_u and m_prvniSloupec are kept and
// no signal is sent; callers decide whether to notify.
void UpravyVysledku::vymazVse()
{
    m_cekajici.clear();
    m_cekajicichVRadku.clear();
    m_smazane.clear();
    m_nove.clear();
    m_zmenenychBunek = 0;
    m_bunekVSmazanych = 0;
    m_smazanychNovych = 0;
    m_kroky.clear();
    m_hotove = 0;
    m_chybyBunek.clear();
    m_chybyRadku.clear();
}

void UpravyVysledku::vypni(const QString& duvod)
{
    // Remembered before the reset so that disabling an already disabled result stays silent.
    const bool bylaUpravitelna = m_u.lze();
    vymazVse();
    m_u = Upravitelnost();
    m_u.duvod = duvod.isEmpty() ? QStringLiteral("Výsledek nelze upravovat.") : duvod;
    m_prvniSloupec.clear();
    if (bylaUpravitelna)
        oznam(-1, -1);
}

void UpravyVysledku::nastav(Upravitelnost u)
{
    vymazVse();
    m_u = std::move(u);
    m_formaty = std::make_unique<MistniFormaty>(QLocale());
    // Maps each table column to the first result column that shows it. For example, zVysledku {2,
    // 0, 2} over three table columns gives {1, -1, 0}, and result columns with a negative mapping
    // are skipped.
    m_prvniSloupec.assign(m_u.cil.sloupce.size(), -1);
    for (int c = 0; c < int(m_u.cil.zVysledku.size()); ++c) {
        const int s = m_u.cil.zVysledku[size_t(c)];
        if (s >= 0 && m_prvniSloupec[size_t(s)] < 0)
            m_prvniSloupec[size_t(s)] = c;
    }
    oznam(-1, -1);
}

bool UpravyVysledku::upravitelna() const
{
    return m_u.lze() && m_sada.otevrena();
}

QString UpravyVysledku::duvod() const
{
    if (!m_sada.otevrena())
        return QStringLiteral("Výsledek není otevřený.");
    return m_u.duvod;
}

int UpravyVysledku::sloupecTabulky(int sloupec) const
{
    // A result column outside the mapping is treated as rowid, so it can never be edited.
    if (sloupec < 0 || sloupec >= int(m_u.cil.zVysledku.size()))
        return CilUprav::kRowid;
    return m_u.cil.zVysledku[size_t(sloupec)];
}

QString UpravyVysledku::duvodSloupce(int sloupec) const
{
    if (!upravitelna())
        return duvod();
    if (sloupec < 0 || sloupec >= m_sada.pocetPoli())
        return QStringLiteral("Sloupec není ve výsledku.");
    const int s = sloupecTabulky(sloupec);
    if (s == CilUprav::kRowid)
        return QStringLiteral("Sloupec %1 je rowid, klíč řádku, který přiděluje databáze; nelze ho měnit.")
            .arg(uvozHodnotu(m_sada.pole(sloupec).jmeno));
    if (m_u.cil.sloupce[size_t(s)].generovany)
        return QStringLiteral("Sloupec %1 je generovaný, jeho hodnotu počítá databáze; nelze ho měnit.")
            .arg(uvozHodnotu(m_sada.pole(sloupec).jmeno));
    return {};
}

QString UpravyVysledku::duvodBunky(qint64 radek, int sloupec) const
{
    // Checked in order: the column, then the row range, then the deletion mark. The first reason
    // found is returned.
    QString d = duvodSloupce(sloupec);
    if (!d.isEmpty())
        return d;
    if (radek < 0 || radek >= radku())
        return QStringLiteral("Řádek není ve výsledku.");
    if (jeSmazany(radek))
        return QStringLiteral("Řádek je označen ke smazání; značku zruší „Smazat řádky“ nebo Ctrl+Z.");
    return {};
}

qint64 UpravyVysledku::radku() const
{
    // New rows follow the stored ones: with 10 stored and 2 new rows, indexes 10 and 11 are the
    // new ones.
    return m_sada.ulozeno() + qint64(m_nove.size());
}

bool UpravyVysledku::jeNovy(qint64 radek) const
{
    return radek >= m_sada.ulozeno() && radek < radku();
}

qint64 UpravyVysledku::klic(qint64 radek, int sloupecTabulky) const
{
    // Flattens (row, table column) into one key. With 4 table columns, row 3 and column 1 give
    // 3*4+1 = 13. The key is unique only while the column is below the column count.
    return radek * qint64(m_u.cil.sloupce.size()) + sloupecTabulky;
}

const HodnotaImportu* UpravyVysledku::cekajici(qint64 radek, int s) const
{
    if (s < 0 || m_cekajici.empty())
        return nullptr;
    const auto it = m_cekajici.find(klic(radek, s));
    return it == m_cekajici.end() ? nullptr : &it->second;
}

Bunka UpravyVysledku::bunka(qint64 radek, int sloupec) const
{
    // A pending value wins. Otherwise a stored row reads from the set, and a new row without a
    // pending value shows NULL, meaning it is left to its default.
    if (const HodnotaImportu* h = cekajici(radek, sloupecTabulky(sloupec)))
        return bunkaHodnoty(*h);
    if (radek < m_sada.ulozeno())
        return m_sada.bunka(radek, sloupec);
    return Bunka::null();
}

StavBunky UpravyVysledku::stav(qint64 radek, int sloupec) const
{
    // The deletion mark takes precedence over any pending value, and a new row's cell is Vychozi
    // until it is given a value.
    if (!upravitelna())
        return StavBunky::Puvodni;
    if (jeSmazany(radek))
        return StavBunky::Smazana;
    const bool cekajiciHodnota = cekajici(radek, sloupecTabulky(sloupec)) != nullptr;
    if (jeNovy(radek))
        return cekajiciHodnota ? StavBunky::Nova : StavBunky::Vychozi;
    return cekajiciHodnota ? StavBunky::Zmenena : StavBunky::Puvodni;
}

QString UpravyVysledku::vychozi(int sloupec) const
{
    const int s = sloupecTabulky(sloupec);
    // Empty for rowid, for unmapped columns and while the result cannot be edited.
    return s >= 0 && upravitelna() ? m_u.cil.sloupce[size_t(s)].vychozi : QString();
}

QString UpravyVysledku::chyba(qint64 radek, int sloupec) const
{
    const int s = sloupecTabulky(sloupec);
    // The empty check skips hashing in the common case where the last save left no errors.
    if (s >= 0 && !m_chybyBunek.empty()) {
        const auto it = m_chybyBunek.find(klic(radek, s));
        if (it != m_chybyBunek.end())
            return it->second;
    }
    return {};
}

QString UpravyVysledku::chybaRadku(qint64 radek) const
{
    const auto it = m_chybyRadku.find(radek);
    return it == m_chybyRadku.end() ? QString() : it->second;
}

void UpravyVysledku::oznam(qint64 od, qint64 po)
{
    emit zmeneno(od, po);
}

void UpravyVysledku::nastavCekajici(qint64 radek, int s, const std::optional<HodnotaImportu>& hodnota)
{
    const qint64 k = klic(radek, s);
    // rozdil is +1 when a value appears, -1 when one is removed and 0 when one is replaced. Any
    // new pending value also clears the cell's error from the last save.
    const bool bylo = m_cekajici.count(k) > 0;
    if (hodnota)
        m_cekajici[k] = *hodnota;
    else
        m_cekajici.erase(k);
    m_chybyBunek.erase(k);
    const int rozdil = int(hodnota.has_value()) - int(bylo);
    // Only stored rows feed the counters, because a new row counts as one change however many
    // cells it has.
    if (rozdil == 0 || radek >= m_sada.ulozeno())
        return;
    m_zmenenychBunek += rozdil;
    if (jeSmazany(radek))
        m_bunekVSmazanych += rozdil;
    // The per-row entry is erased at zero, so its presence alone means the row has pending cells.
    // oznac relies on that count.
    int& vRadku = m_cekajicichVRadku[radek];
    vRadku += rozdil;
    if (vRadku == 0)
        m_cekajicichVRadku.erase(radek);
}

void UpravyVysledku::oznac(const std::vector<qint64>& radky, bool oznacit)
{
    const qint64 ulozeno = m_sada.ulozeno();
    for (const qint64 r : radky) {
        // Rows already in the wanted state are skipped so that no counter is adjusted twice.
        if (oznacit == jeSmazany(r))
            continue;
        if (oznacit)
            m_smazane.insert(r);
        else
            m_smazane.erase(r);
        const int znamenko = oznacit ? 1 : -1;
        if (r >= ulozeno) {
            m_smazanychNovych += znamenko;
        } else {
            // The pending cells of a stored row move into or out of m_bunekVSmazanych, so
            // pocetZmen counts a deleted row once and not its cells as well.
            const auto it = m_cekajicichVRadku.find(r);
            if (it != m_cekajicichVRadku.end())
                m_bunekVSmazanych += znamenko * it->second;
        }
    }
}

void UpravyVysledku::proved(const Krok& krok, bool zpatky)
{
    switch (krok.druh) {
    case Krok::Druh::Bunka:
        nastavCekajici(krok.radek, krok.sloupecTabulky, zpatky ? krok.pred : krok.po);
        oznam(krok.radek, krok.radek);
        break;
    case Krok::Druh::Radek:
        // Steps are undone in reverse order, so the row being undone is always the last one. Cell
        // steps on that row come later in the history and are undone before it.
        if (zpatky) {
            m_nove.pop_back();
        } else {
            m_nove.push_back(0);
        }
        oznam(krok.radek, krok.radek);
        break;
    case Krok::Druh::Smazani:
        oznac(krok.radky, zpatky ? !krok.oznacit : krok.oznacit);
        // front and back bound the range because smazRadky hands over a sorted, non-empty list.
        oznam(krok.radky.front(), krok.radky.back());
        break;
    }
}

void UpravyVysledku::pridejKrok(Krok krok)
{
    // A new step discards every undone step after the current position, so znovu cannot reach them
    // any more.
    m_kroky.resize(m_hotove);
    m_kroky.push_back(std::move(krok));
    ++m_hotove;
    proved(m_kroky.back(), false);
}

bool UpravyVysledku::zpet()
{
    if (m_hotove == 0)
        return false;
    --m_hotove;
    proved(m_kroky[m_hotove], true);
    return true;
}

bool UpravyVysledku::znovu()
{
    // m_hotove counts the applied steps, so the step to redo sits at index m_hotove before the
    // increment.
    if (m_hotove >= m_kroky.size())
        return false;
    ++m_hotove;
    proved(m_kroky[m_hotove - 1], false);
    return true;
}

bool UpravyVysledku::nastavText(qint64 radek, int sloupec, const QString& text)
{
    if (!duvodBunky(radek, sloupec).isEmpty())
        return false;
    const QByteArray utf8 = text.toUtf8();
    HodnotaImportu h;
    // A BLOB is edited as its hexadecimal text and stays a BLOB, whatever
    // the column's type.
    if (bunka(radek, sloupec).typ == SQLITE_BLOB && prevedText(utf8, TypPole::ftBlob, *m_formaty, h)
        && h.typ == SQLITE_BLOB)
        return nastavHodnotu(radek, sloupec, h);
    // An empty text, a text the type cannot take, or one that parses to NULL is stored as TEXT
    // with the typed bytes, so NULL comes only from nastavNull.
    if (utf8.isEmpty() || !prevedText(utf8, m_sada.pole(sloupec).typ, *m_formaty, h) || h.typ == SQLITE_NULL) {
        // Kept as the text it is; NULL is only ever set as NULL.
        h.typ = SQLITE_TEXT;
        h.bajty = utf8;
    }
    return nastavHodnotu(radek, sloupec, h);
}

bool UpravyVysledku::nastavNull(qint64 radek, int sloupec)
{
    return nastavHodnotu(radek, sloupec, HodnotaImportu());
}

bool UpravyVysledku::nastavHodnotu(qint64 radek, int sloupec, const HodnotaImportu& hodnota)
{
    if (!duvodBunky(radek, sloupec).isEmpty())
        return false;
    const int s = sloupecTabulky(sloupec);
    std::optional<HodnotaImportu> pred;
    if (const HodnotaImportu* h = cekajici(radek, s))
        pred = *h;
    std::optional<HodnotaImportu> po = hodnota;
    // Back to the value read: nothing is pending for the cell any more.
    if (radek < m_sada.ulozeno() && stejne(bunkaHodnoty(hodnota), m_sada.bunka(radek, sloupec)))
        po.reset();
    // Nothing changes, so no step is recorded, but the call still reports success.
    if (stejne(pred, po))
        return true;
    Krok k;
    k.druh = Krok::Druh::Bunka;
    k.radek = radek;
    k.sloupecTabulky = s;
    k.pred = std::move(pred);
    k.po = std::move(po);
    pridejKrok(std::move(k));
    return true;
}

qint64 UpravyVysledku::pridejRadek()
{
    if (!upravitelna())
        return -1;
    Krok k;
    k.druh = Krok::Druh::Radek;
    k.radek = radku();
    pridejKrok(std::move(k));
    // The index of the row just added, which is stored count plus new count minus one.
    return radku() - 1;
}

void UpravyVysledku::smazRadky(std::vector<qint64> radky)
{
    if (!upravitelna())
        return;
    const qint64 n = radku();
    // Out-of-range rows are dropped, then the list is sorted and deduplicated, because proved uses
    // its front and back as the range it reports.
    radky.erase(std::remove_if(radky.begin(), radky.end(), [n](qint64 r) { return r < 0 || r >= n; }), radky.end());
    std::sort(radky.begin(), radky.end());
    radky.erase(std::unique(radky.begin(), radky.end()), radky.end());
    if (radky.empty())
        return;
    // The call toggles: when every listed row is already marked, the step removes the marks;
    // otherwise it marks them.
    const bool vsechnyOznacene = std::all_of(radky.begin(), radky.end(), [this](qint64 r) { return jeSmazany(r); });
    Krok k;
    k.druh = Krok::Druh::Smazani;
    k.oznacit = !vsechnyOznacene;
    if (k.oznacit)
        radky.erase(std::remove_if(radky.begin(), radky.end(), [this](qint64 r) { return jeSmazany(r); }), radky.end());
    k.radky = std::move(radky);
    pridejKrok(std::move(k));
}

qint64 UpravyVysledku::pocetZmen() const
{
    // For example, 5 pending stored cells of which 2 are in deleted rows, 3 new rows of which 1 is
    // deleted, and 4 marked rows give (5-2) + (3-1) + (4-1) = 8.
    const qint64 smazanychUlozenych = qint64(m_smazane.size()) - m_smazanychNovych;
    return (m_zmenenychBunek - m_bunekVSmazanych) + (qint64(m_nove.size()) - m_smazanychNovych) + smazanychUlozenych;
}

void UpravyVysledku::zahod()
{
    if (!upravitelna())
        return;
    // Decided before clearing, so a result with nothing to drop emits no signal. The notice covers
    // the stored rows that remain once the new rows are gone.
    const bool neco = pocetZmen() > 0 || !m_kroky.empty() || !m_chybyRadku.empty();
    vymazVse();
    if (neco)
        oznam(0, radku() - 1);
}

void UpravyVysledku::vymazChyby()
{
    // Only the save errors are cleared, and no signal is sent.
    m_chybyBunek.clear();
    m_chybyRadku.clear();
}
