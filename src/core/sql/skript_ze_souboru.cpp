#include "sql/skript_ze_souboru.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <limits>
#include <cstring>
#include <exception>
#include <utility>

namespace {

// SQLite's blanks.
bool jeMezera(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool jePismenoJmena(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
           || static_cast<unsigned char>(c) >= 0x80;
}

// Skips blanks and comments; a comment without its end runs to konec.
const char* preskocMezery(const char* p, const char* konec)
{
    while (p < konec) {
        if (jeMezera(*p)) {
            ++p;
        } else if (*p == '-' && p + 1 < konec && p[1] == '-') {
            const void* z = std::memchr(p, '\n', size_t(konec - p));
            p = z ? static_cast<const char*>(z) + 1 : konec;
        } else if (*p == '/' && p + 1 < konec && p[1] == '*') {
            p += 2;
            while (p < konec && !(*p == '*' && p + 1 < konec && p[1] == '/'))
                ++p;
            p = p < konec ? p + 2 : konec;
        } else {
            break;
        }
    }
    return p;
}

// The next word (a keyword or a plain name), after blanks and comments;
// empty when something else comes. Moves p behind it.
QByteArrayView slovo(const char*& p, const char* konec)
{
    p = preskocMezery(p, konec);
    const char* od = p;
    while (p < konec && jePismenoJmena(*p))
        ++p;
    return QByteArrayView(od, p - od);
}

bool je(QByteArrayView slovo, const char* klicove)
{
    return qstrnicmp(slovo.data(), slovo.size(), klicove) == 0;
}

// The characters that matter to the statement reader outside literals.
constexpr std::array<bool, 256> zvlastniZnaky()
{
    std::array<bool, 256> t{};
    for (char c : {';', '\'', '"', '`', '[', '-', '/'})
        t[static_cast<unsigned char>(c)] = true;
    return t;
}
constexpr std::array<bool, 256> kZvlastni = zvlastniZnaky();

enum class Druh { Jiny, Begin, Commit, Rollback, CiziKlice, ZapisSchematu };

Druh druhPrikazu(const char* p, const char* konec)
{
    const QByteArrayView prvni = slovo(p, konec);
    if (je(prvni, "BEGIN"))
        return Druh::Begin;
    if (je(prvni, "COMMIT") || je(prvni, "END"))
        return Druh::Commit;
    if (je(prvni, "ROLLBACK")) {
        // ROLLBACK [TRANSACTION [name]] TO … rolls back to a savepoint.
        for (int i = 0; i < 3; ++i)
            if (je(slovo(p, konec), "TO"))
                return Druh::Jiny;
        return Druh::Rollback;
    }
    if (je(prvni, "PRAGMA")) {
        QByteArrayView jmeno = slovo(p, konec);
        p = preskocMezery(p, konec);
        if (p < konec && *p == '.') {
            ++p;
            jmeno = slovo(p, konec);
        }
        if (je(jmeno, "FOREIGN_KEYS"))
            return Druh::CiziKlice;
        if (je(jmeno, "WRITABLE_SCHEMA"))
            return Druh::ZapisSchematu;
    }
    return Druh::Jiny;
}

// The line of a file offset, from 1: a line ends with LF, CR LF or a lone CR.
qint64 radekSouboru(const QString& soubor, qint64 pozice)
{
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    qint64 radek = 1;
    bool cr = false;
    QByteArray blok;
    while (pozice > 0) {
        blok = f.read(qMin<qint64>(pozice, 1 << 20));
        if (blok.isEmpty())
            break;
        for (char c : std::as_const(blok)) {
            if (c == '\r' || (c == '\n' && !cr))
                ++radek;
            cr = c == '\r';
        }
        pozice -= blok.size();
    }
    return radek;
}

bool nastaveni(Spojeni& db, const char* pragma)
{
    Prikaz p = db.priprav(QStringLiteral("PRAGMA ") + QLatin1String(pragma));
    return p.krok() && p.cislo(0) != 0;
}

const QString kSavepointBehu = QStringLiteral("tabulomat_skript");
const QString kSavepointSkriptu = QStringLiteral("tabulomat_transakce_skriptu");

// The failure of one statement: where it was and why, as the user reads it.
struct ChybaPrikazu {
    qint64 cislo = 0;  // the statement's number
    qint64 pozice = 0; // its offset in the file
    QString duvod;
};

// Watches the run: reports the progress about every intervalMs milliseconds,
// between statements and, through SQLite's progress handler, inside a long
// one; remembers a cancel.
class Hlidac {
public:
    Hlidac(sqlite3* db, const Prubeh& prubeh, StavSkriptu& stav) : m_db(db), m_prubeh(prubeh), m_stav(stav)
    {
        m_hodiny.start();
        if (m_prubeh.hlaseni)
            sqlite::api().sqlite3_progress_handler(m_db, 1000, &Hlidac::obsluha, this);
    }
    ~Hlidac()
    {
        if (m_prubeh.hlaseni)
            sqlite::api().sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    Hlidac(const Hlidac&) = delete;
    Hlidac& operator=(const Hlidac&) = delete;

    // False once the run is to stop.
    bool hlas(bool hned = false)
    {
        if (!m_prubeh.hlaseni || m_zruseno)
            return !m_zruseno;
        if (!hned && m_hodiny.elapsed() < m_prubeh.intervalMs)
            return true;
        m_hodiny.restart();
        // Nothing may be thrown through SQLite's own frames.
        try {
            StavPrubehu stav;
            stav.radku = m_stav.precteno;
            stav.celkem = m_stav.velikost;
            stav.prikaz = int(qMin<qint64>(m_stav.prikazu, std::numeric_limits<int>::max()));
            m_zruseno = !m_prubeh.hlaseni(stav);
        } catch (...) {
            m_vyjimka = std::current_exception();
            m_zruseno = true;
        }
        return !m_zruseno;
    }
    bool zruseno() const { return m_zruseno; }
    void vyhodOdlozene()
    {
        if (m_vyjimka)
            std::rethrow_exception(std::exchange(m_vyjimka, nullptr));
    }

private:
    static int obsluha(void* kontext) { return static_cast<Hlidac*>(kontext)->hlas() ? 0 : 1; }

    sqlite3* m_db;
    const Prubeh& m_prubeh;
    StavSkriptu& m_stav;
    QElapsedTimer m_hodiny;
    bool m_zruseno = false;
    std::exception_ptr m_vyjimka;
};

} // namespace

// ---------------------------------------------------------------- CteckaPrikazu

CteckaPrikazu::CteckaPrikazu(QIODevice& zdroj, qsizetype blok) : m_zdroj(zdroj), m_blok(qMax<qsizetype>(blok, 16)) {}

bool CteckaPrikazu::doplnit(qsizetype& i)
{
    if (m_konecZdroje)
        return false;
    // What lies before the statement being read is no longer needed.
    if (m_od > 0) {
        m_data.remove(0, m_od);
        m_posunuti += m_od;
        i -= m_od;
        m_od = 0;
    }
    const bool prvni = m_posunuti == 0 && m_data.isEmpty();
    const qsizetype bylo = m_data.size();
    m_data.resize(bylo + m_blok);
    const qint64 n = m_zdroj.read(m_data.data() + bylo, m_blok);
    if (n < 0) {
        m_data.resize(bylo);
        const auto* soubor = qobject_cast<const QFile*>(&m_zdroj);
        throw Chyba(QStringLiteral("Ze souboru „%1“ nelze číst.\n%2")
                        .arg(soubor ? QDir::toNativeSeparators(soubor->fileName()) : QString(), m_zdroj.errorString()));
    }
    m_data.resize(bylo + qsizetype(n));
    if (n == 0) {
        m_konecZdroje = true;
        return false;
    }
    if (prvni && m_data.startsWith("\xEF\xBB\xBF")) {
        m_od = m_do = 3;
        i = qMax<qsizetype>(i, 3);
    }
    return true;
}

bool CteckaPrikazu::konciPrikaz(qsizetype strednik)
{
    const char* d = m_data.constData();
    if (m_create < 0) {
        const char* p = d + m_od;
        const QByteArrayView prvni = slovo(p, d + strednik);
        m_create = je(prvni, "CREATE") || je(prvni, "EXPLAIN") ? 1 : 0;
    }
    if (m_create == 0)
        return true;
    // A trigger's body holds statements with semicolons of their own.
    const QByteArray kopie(d + m_od, strednik + 1 - m_od);
    return sqlite::api().sqlite3_complete(kopie.constData()) != 0;
}

bool CteckaPrikazu::dalsi()
{
    enum class Stav { Volne, Apostrof, Uvozovky, ZpetnyApostrof, Hranata, RadkovyKomentar, BlokovyKomentar };
    m_od = m_do;
    m_create = -1;
    Stav stav = Stav::Volne;
    qsizetype i = m_od;
    for (;;) {
        if (i >= m_data.size()) {
            if (!doplnit(i))
                break;
            continue;
        }
        const char* d = m_data.constData();
        const qsizetype n = m_data.size();
        // The end of a quoted stretch or a comment.
        const auto konecUseku = [&](char znak) {
            const void* z = std::memchr(d + i, znak, size_t(n - i));
            if (!z) {
                i = n;
                return;
            }
            i = static_cast<const char*>(z) - d + 1;
            stav = Stav::Volne;
        };
        switch (stav) {
        case Stav::Volne: {
            while (i < n && !kZvlastni[static_cast<unsigned char>(d[i])])
                ++i;
            if (i >= n)
                break;
            const char c = d[i];
            if (c == ';') {
                if (konciPrikaz(i)) {
                    m_do = i + 1;
                    return true;
                }
                ++i;
            } else if (c == '-' || c == '/') {
                if (i + 1 >= n) {
                    // The next byte decides; at the end of the source it is none.
                    if (!doplnit(i))
                        ++i;
                    break;
                }
                const char dalsiZnak = d[i + 1];
                if (c == '-' && dalsiZnak == '-') {
                    stav = Stav::RadkovyKomentar;
                    i += 2;
                } else if (c == '/' && dalsiZnak == '*') {
                    stav = Stav::BlokovyKomentar;
                    i += 2;
                } else {
                    ++i;
                }
            } else {
                stav = c == '\'' ? Stav::Apostrof
                     : c == '"'  ? Stav::Uvozovky
                     : c == '`'  ? Stav::ZpetnyApostrof
                                 : Stav::Hranata;
                ++i;
            }
            break;
        }
        // A doubled quote inside a literal ends it and begins the next one
        // at once, which comes to the same.
        case Stav::Apostrof:
            konecUseku('\'');
            break;
        case Stav::Uvozovky:
            konecUseku('"');
            break;
        case Stav::ZpetnyApostrof:
            konecUseku('`');
            break;
        case Stav::Hranata:
            konecUseku(']');
            break;
        case Stav::RadkovyKomentar:
            konecUseku('\n');
            break;
        case Stav::BlokovyKomentar: {
            const void* z = std::memchr(d + i, '*', size_t(n - i));
            if (!z) {
                i = n;
                break;
            }
            const qsizetype j = static_cast<const char*>(z) - d;
            if (j + 1 >= n) {
                // The next byte decides; at the end of the source it is none.
                i = j;
                if (!doplnit(i))
                    ++i;
                break;
            }
            i = j + 1;
            if (d[j + 1] == '/') {
                ++i;
                stav = Stav::Volne;
            }
            break;
        }
        }
    }
    // The end of the source: the rest is the last statement.
    m_do = m_data.size();
    return m_do > m_od;
}

// ----------------------------------------------------------------- the run

bool spustSkriptZeSouboru(Spojeni& db, const QString& soubor, StavSkriptu& stav, const Prubeh& prubeh)
{
    stav = StavSkriptu{};
    sqlite3* h = db.handle();
    if (!h)
        throw db.chyba();
    const SqliteApi& api = sqlite::api();
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        throw Chyba(QStringLiteral("Soubor „%1“ nelze otevřít.\n%2").arg(QDir::toNativeSeparators(soubor), f.errorString()));
    stav.velikost = f.size();

    const bool ciziKliceDrive = nastaveni(db, "foreign_keys");
    const bool zapisSchematuDrive = nastaveni(db, "writable_schema");
    const bool transakceDrive = db.transakceAktivni();
    ChybaPrikazu chyba;
    bool behOtevren = false;     // the run's savepoint
    bool transakceSkriptu = false; // the script's own BEGIN, as a savepoint
    ChybaPrikazu zacatekTransakce; // where the script's BEGIN stands
    bool zapisSchematu = false;

    const auto proved = [&](const QString& sql) {
        if (api.sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw db.chyba();
    };
    // Everything of the run goes; the connection's settings are as before.
    const auto vratVse = [&] {
        try {
            if (behOtevren) {
                if (!transakceDrive)
                    db.vratZpet();
                else if (db.transakceAktivni())
                    proved(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(kSavepointBehu));
            }
        } catch (...) {
            // SQLite rolled back more than the savepoint itself (an I/O
            // error, a full disk): nothing of the run is left either way.
        }
        try {
            if (!db.transakceAktivni() && nastaveni(db, "foreign_keys") != ciziKliceDrive)
                proved(QStringLiteral("PRAGMA foreign_keys=%1").arg(ciziKliceDrive ? 1 : 0));
            // A schema that the script wrote straight into sqlite_schema and
            // this connection read may outlive the rollback: read it anew.
            if (zapisSchematu || nastaveni(db, "writable_schema") != zapisSchematuDrive)
                proved(QStringLiteral("PRAGMA writable_schema=RESET"));
            if (zapisSchematuDrive)
                proved(QStringLiteral("PRAGMA writable_schema=ON"));
        } catch (...) {
        }
    };

    bool selhalo = false;
    bool zruseno = false;
    {
        Hlidac hlidac(h, prubeh, stav);
        try {
            CteckaPrikazu ctecka(f);
            zruseno = !hlidac.hlas(true);
            while (!zruseno && !selhalo && ctecka.dalsi()) {
                const QByteArrayView text = ctecka.text();
                const char* const zacatekTextu = text.data();
                const char* const konec = zacatekTextu + text.size();
                const char* p = zacatekTextu;
                while (!selhalo) {
                    p = preskocMezery(p, konec);
                    if (p < konec && *p == ';') {
                        ++p;
                        continue; // an empty statement
                    }
                    if (p >= konec)
                        break;
                    chyba.cislo = stav.prikazu + 1;
                    chyba.pozice = ctecka.pozice() + (p - zacatekTextu);
                    // SQLite would stop reading at a NUL and never say so.
                    if (std::memchr(p, 0, size_t(konec - p))) {
                        chyba.duvod = QStringLiteral("Příkaz obsahuje znak NUL.");
                        selhalo = true;
                        break;
                    }
                    const Druh druh = druhPrikazu(p, konec);
                    if (!behOtevren && druh != Druh::CiziKlice) {
                        proved(QStringLiteral("SAVEPOINT ") + kSavepointBehu);
                        behOtevren = true;
                    }
                    sqlite3_stmt* stmt = nullptr;
                    const char* zbytek = nullptr;
                    if (api.sqlite3_prepare_v2(h, p, int(konec - p), &stmt, &zbytek) != SQLITE_OK) {
                        chyba.duvod = db.chyba().zprava();
                        selhalo = true;
                        break;
                    }
                    Prikaz prikaz(h, stmt);
                    if (!stmt) { // only a comment
                        p = zbytek;
                        continue;
                    }
                    QString neuspech;
                    switch (druh) {
                    case Druh::Begin:
                        if (transakceSkriptu) {
                            neuspech = QStringLiteral("cannot start a transaction within a transaction");
                        } else {
                            proved(QStringLiteral("SAVEPOINT ") + kSavepointSkriptu);
                            transakceSkriptu = true;
                            zacatekTransakce = chyba;
                        }
                        break;
                    case Druh::Commit:
                        if (!transakceSkriptu) {
                            neuspech = QStringLiteral("cannot commit - no transaction is active");
                        } else {
                            proved(QStringLiteral("RELEASE ") + kSavepointSkriptu);
                            transakceSkriptu = false;
                        }
                        break;
                    case Druh::Rollback:
                        if (!transakceSkriptu) {
                            neuspech = QStringLiteral("cannot rollback - no transaction is active");
                        } else {
                            proved(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(kSavepointSkriptu));
                            transakceSkriptu = false;
                        }
                        break;
                    default: {
                        int rc;
                        while ((rc = api.sqlite3_step(stmt)) == SQLITE_ROW) {
                        }
                        if (rc != SQLITE_DONE)
                            neuspech = QString::fromUtf8(api.sqlite3_errmsg(h));
                        hlidac.vyhodOdlozene();
                        break;
                    }
                    }
                    if (hlidac.zruseno()) {
                        zruseno = true;
                        break;
                    }
                    if (!neuspech.isEmpty()) {
                        chyba.duvod = Spojeni::textChyby(neuspech);
                        selhalo = true;
                        break;
                    }
                    zapisSchematu = zapisSchematu || druh == Druh::ZapisSchematu;
                    ++stav.prikazu;
                    p = zbytek;
                }
                stav.precteno = ctecka.konec();
                if (!selhalo && !zruseno)
                    zruseno = !hlidac.hlas();
            }
            hlidac.vyhodOdlozene();
            if (!selhalo && !zruseno && transakceSkriptu) {
                chyba = zacatekTransakce;
                chyba.duvod = QStringLiteral("Transakce, kterou příkaz otevřel, nemá do konce souboru COMMIT.");
                selhalo = true;
            }
        } catch (...) {
            if (!hlidac.zruseno()) {
                vratVse();
                throw;
            }
        }
        // Whatever failed after a cancel failed because of it.
        if (hlidac.zruseno()) {
            zruseno = true;
            selhalo = false;
        }
    }
    if (selhalo || zruseno) {
        vratVse();
        if (zruseno)
            return false;
        stav.chybnyPrikaz = chyba.cislo;
        stav.radek = radekSouboru(soubor, chyba.pozice);
        stav.duvod = chyba.duvod;
        throw Chyba(QStringLiteral("Příkaz č. %1 na řádku %2 souboru „%3“ skončil chybou; "
                                   "žádná změna ze souboru nezůstala v databázi.\r\n%4")
                        .arg(stav.chybnyPrikaz)
                        .arg(stav.radek)
                        .arg(QFileInfo(soubor).fileName(), stav.duvod));
    }
    if (behOtevren) {
        try {
            proved(QStringLiteral("RELEASE ") + kSavepointBehu);
        } catch (const Chyba& e) {
            vratVse();
            stav.duvod = e.zprava();
            throw Chyba(QStringLiteral("Změny ze souboru „%1“ nelze potvrdit; žádná z nich nezůstala v databázi.\r\n%2")
                            .arg(QFileInfo(soubor).fileName(), e.zprava()));
        }
    }
    // Tables that the script wrote into sqlite_schema (as a .dump writes
    // virtual tables) stay unknown to this connection until it reads its
    // schema again.
    if (zapisSchematu && !nastaveni(db, "writable_schema"))
        proved(QStringLiteral("PRAGMA writable_schema=RESET"));
    return true;
}
