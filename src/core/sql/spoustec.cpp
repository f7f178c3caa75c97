#include "sql/spoustec.h"

#include "sqlite/obsluha_prubehu.h"
#include "sqlite/transakce.h"
#include "sql/konec_prikazu.h"
#include "text/textove_funkce.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <exception>
#include <optional>
#include <utility>

namespace {

QString prvniRadek(const QString& prikaz)
{
    const QString t = orizni(prikaz);
    const qsizetype konec = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return konec < 0 ? t : t.left(konec);
}

// Nothing but blanks and empty statements.
bool jenOddelovace(const char* od, const char* konec)
{
    for (const char* p = od; p < konec; ++p)
        if (*p != ';' && static_cast<unsigned char>(*p) > ' ')
            return false;
    return true;
}

// Where a statement begins: behind the blanks and the empty statements that
// SQLite skips in front of it.
const char* zacatekPrikazu(const char* od, const char* konec)
{
    while (od < konec && (*od == ';' || static_cast<unsigned char>(*od) <= ' '))
        ++od;
    return od;
}

// The statement's extent in the text without the blanks behind it.
MistoChyby mistoPrikazu(int cislo, const char* zacatek, const char* od, const char* po)
{
    while (po > od && static_cast<unsigned char>(po[-1]) <= ' ')
        --po;
    MistoChyby m;
    m.prikaz = cislo;
    m.od = od - zacatek;
    m.po = po - zacatek;
    return m;
}

// Watches the run through SQLite's progress handler, which SQLite calls
// every few hundred virtual-machine steps of whatever statement runs.
class Hlidani {
public:
    Hlidani(sqlite3* db, const Prubeh& prubeh, SadaVysledku& sada) : m_prubeh(prubeh), m_sada(sada)
    {
        if (!m_prubeh.hlaseni)
            return;
        m_hodiny.start();
        m_obsluha.emplace(db, 500, [this] { return pokracovat(); });
    }
    Hlidani(const Hlidani&) = delete;
    Hlidani& operator=(const Hlidani&) = delete;

    void prikaz(int cislo) { m_stav.prikaz = cislo; }
    // The callback asked to stop.
    bool zastaveno() const { return m_zastaveno; }

    // An exception of the callback, kept while SQLite unwinds; thrown again
    // once the statement has stopped.
    void vyhodOdlozene()
    {
        if (m_vyjimka)
            std::rethrow_exception(std::exchange(m_vyjimka, nullptr));
    }

private:
    bool pokracovat()
    {
        if (m_zastaveno || m_vyjimka)
            return false;
        const qint64 ms = m_hodiny.elapsed();
        if (ms - m_posledni < m_prubeh.intervalMs)
            return true;
        m_posledni = ms;
        m_stav.ms = ms;
        m_stav.radku = m_sada.ulozeno();
        // Nothing may be thrown through SQLite's own frames.
        try {
            if (m_prubeh.hlaseni(m_stav))
                return true;
            m_zastaveno = true;
        } catch (...) {
            m_vyjimka = std::current_exception();
        }
        return false;
    }

    const Prubeh& m_prubeh;
    SadaVysledku& m_sada;
    QElapsedTimer m_hodiny;
    qint64 m_posledni = 0;
    StavPrubehu m_stav;
    std::exception_ptr m_vyjimka;
    bool m_zastaveno = false;
    std::optional<ObsluhaPrubehu> m_obsluha; // last: goes first
};

} // namespace

void spustSQL(Spojeni& db, const QString& text, SadaVysledku& sada, const Prubeh& prubeh, KonecBehu* konecBehu,
              int skrytych)
{
    KonecBehu mistni;
    KonecBehu& k = konecBehu ? *konecBehu : mistni;
    k = KonecBehu();
    sada.zavri();
    if (text.isEmpty())
        throw Chyba(QStringLiteral("SQL statement not set"));
    // SQLite would silently ignore everything behind a NUL character.
    if (text.contains(QChar(0)))
        throw Chyba(QStringLiteral("Text dotazu obsahuje znak NUL."));
    const SqliteApi& api = sqlite::api();
    sqlite3* h = db.handle();
    if (!h)
        throw db.chyba();

    const QByteArray utf8 = text.toUtf8();
    const char* const zacatek = utf8.constData();
    const char* const konec = zacatek + utf8.size();
    const char* zbytek = zacatek;
    // A transaction that the text opened and left open is rolled back unless
    // the run ends normally; the guard also tells whether SQLite ended a
    // transaction itself at the failing statement.
    Transakce vraceni(db, Transakce::Druh::Hlidana);
    Hlidani hlidani(h, prubeh, sada);
    int cislo = 0;
    bool maRadky = false;

    try {
        while (zbytek < konec) {
            const char* pocatekPrikazu = zbytek;
            sqlite3_stmt* stmt = nullptr;
            QString chyba;
            bool pripraven = true;
            int posunChyby = -1; // from pocatekPrikazu
            if (api.sqlite3_prepare_v2(h, zbytek, int(konec - zbytek), &stmt, &zbytek) != SQLITE_OK) {
                chyba = Spojeni::textChyby(QString::fromUtf8(api.sqlite3_errmsg(h)));
                pripraven = false;
                if (api.sqlite3_error_offset)
                    posunChyby = api.sqlite3_error_offset(h);
            }
            Prikaz prikaz(h, stmt);
            if (chyba.isEmpty() && !stmt) {
                if (zbytek <= pocatekPrikazu)
                    break;
                continue; // only blanks or a lone semicolon
            }
            hlidani.prikaz(++cislo);
            if (chyba.isEmpty()) {
                try {
                    if (api.sqlite3_column_count(stmt) > 0) {
                        sada.nacti(h, stmt, skrytych);
                        maRadky = true;
                    } else {
                        while (prikaz.krok()) {
                        }
                    }
                } catch (const Chyba& e) {
                    chyba = e.zprava();
                }
            }
            hlidani.vyhodOdlozene();
            if (!chyba.isEmpty()) {
                prikaz.zrus();
                // Where the failing statement ends: SQLite's tail says it
                // for a prepared statement; one that SQLite cannot parse it
                // leaves at the bad token, and the text is read once more.
                const char* zacatekTohoto = zacatekPrikazu(pocatekPrikazu, konec);
                const char* konecTohoto = pripraven ? zbytek : konecPrikazu(zacatekTohoto, konec);
                if (cislo > 1 || !jenOddelovace(konecTohoto, konec))
                    chyba += QStringLiteral("\r\nChybný příkaz č. %1: %2")
                                 .arg(cislo)
                                 .arg(prvniRadek(QString::fromUtf8(zacatekTohoto,
                                                                   int(konecTohoto - zacatekTohoto))));
                MistoChyby misto = mistoPrikazu(cislo, zacatek, zacatekTohoto, konecTohoto);
                if (posunChyby >= 0 && posunChyby <= konec - pocatekPrikazu)
                    misto.posun = qBound(misto.od, qsizetype(pocatekPrikazu - zacatek) + posunChyby, misto.po);
                throw Chyba(chyba, misto);
            }
            vraceni.poKroku();
        }
    } catch (...) {
        k.preruseno = hlidani.zastaveno();
        k.transakceVracena = vraceni.ukoncena() && vraceni.ukoncenaIPredchozi();
        sada.zavri();
        throw;
    }
    vraceni.potvrd();
    if (!maRadky)
        sada.zavri();
}
