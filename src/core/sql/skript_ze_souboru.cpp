#include "sql/skript_ze_souboru.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "sqlite/obsluha_prubehu.h"
#include "sqlite/transakce.h"

#include <array>
#include <limits>
#include <cstring>
#include <exception>
#include <optional>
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
        if (je(jmeno, "FOREIGN_KEYS")) {
            // Only "= value" or "(value)" sets it; the bare name asks.
            p = preskocMezery(p, konec);
            return p < konec && (*p == '=' || *p == '(') ? Druh::CiziKlice : Druh::Jiny;
        }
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

const QString kSavepointSkriptu = QStringLiteral("tabulomat_transakce_skriptu");

// The failure of one statement: where it was and why, as the user reads it.
struct ChybaPrikazu {
    qint64 cislo = 0;  // the statement's number
    qint64 pozice = 0; // its offset in the file
    QString duvod;
};

// Watches the run: reports the progress about every intervalMs milliseconds,
// between statements, while a long statement is read and, through a share
// of SQLite's progress handler, inside a long one; remembers a cancel.
class Hlidac {
public:
    Hlidac(sqlite3* db, const Prubeh& prubeh, StavSkriptu& stav) : m_prubeh(prubeh), m_stav(stav)
    {
        m_hodiny.start();
        if (m_prubeh.hlaseni)
            m_obsluha.emplace(db, 1000, [this] { return hlas(); });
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
    const Prubeh& m_prubeh;
    StavSkriptu& m_stav;
    QElapsedTimer m_hodiny;
    bool m_zruseno = false;
    std::exception_ptr m_vyjimka;
    std::optional<ObsluhaPrubehu> m_obsluha; // last: goes first
};

} // namespace

// ---------------------------------------------------------------- CteckaPrikazu

namespace {

// The tokens and states of sqlite3_complete: a statement is complete at a
// ";" that brings the state to Zacatek. Only CREATE [TEMP] TRIGGER (also
// behind EXPLAIN) leads into the trigger's body, where a ";" ends the
// statement only behind END.
enum Token { tkStrednik, tkMezera, tkJiny, tkExplain, tkCreate, tkTemp, tkTrigger, tkEnd };
enum StavPrikazu { sNic, sZacatek, sBezny, sExplain, sCreate, sTrigger, sStrednik, sKonec };
constexpr unsigned char kPrechody[8][8] = {
    //            ;  blank other EXPLAIN CREATE TEMP TRIGGER END
    /* Nic */     {1, 0, 2, 3, 4, 2, 2, 2},
    /* Zacatek */ {1, 1, 2, 3, 4, 2, 2, 2},
    /* Bezny */   {1, 2, 2, 2, 2, 2, 2, 2},
    /* Explain */ {1, 3, 3, 2, 4, 2, 2, 2},
    /* Create */  {1, 4, 2, 2, 2, 4, 5, 2},
    /* Trigger */ {6, 5, 5, 5, 5, 5, 5, 5},
    /* Strednik */{6, 6, 5, 5, 5, 5, 5, 7},
    /* Konec */   {1, 7, 5, 5, 5, 5, 5, 5},
};

// Where the reader stands inside a token.
enum Lex { lVolne, lSlovo, lApostrof, lUvozovky, lZpetny, lHranata, lRadkovy, lBlokovy, lBlokovyHvezda, lMinus, lLomitko };

// The blanks of sqlite3_complete.
bool mezeraTokenu(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// A word's token: the few keywords that matter, anything else tkJiny.
int druhSlova(const QByteArray& slovo, qsizetype delka)
{
    if (delka != slovo.size())
        return tkJiny; // longer than any keyword
    if (slovo == "create")
        return tkCreate;
    if (slovo == "trigger")
        return tkTrigger;
    if (slovo == "temp" || slovo == "temporary")
        return tkTemp;
    if (slovo == "end")
        return tkEnd;
    if (slovo == "explain")
        return tkExplain;
    return tkJiny;
}

// The longest keyword of druhSlova.
constexpr qsizetype kNejdelsiSlovo = 9;

} // namespace

CteckaPrikazu::CteckaPrikazu(QIODevice& zdroj, qsizetype blok) : m_zdroj(zdroj), m_blok(qMax<qsizetype>(blok, 1)) {}

bool CteckaPrikazu::doplnit(qsizetype& i)
{
    if (m_konecZdroje || m_zastaveno || m_prilisDlouhy)
        return false;
    // A statement longer than the limit is not read further: its bytes
    // would cost memory for nothing.
    if (m_zacal && m_data.size() - m_od > m_mez) {
        m_prilisDlouhy = true;
        return false;
    }
    // What lies before the statement being read is no longer needed.
    if (m_od > 0) {
        m_data.remove(0, m_od);
        m_posunuti += m_od;
        i -= m_od;
        m_od = 0;
    }
    const bool prvni = m_posunuti == 0 && m_data.isEmpty();
    const auto cti = [this] {
        const qsizetype bylo = m_data.size();
        m_data.resize(bylo + m_blok);
        const qint64 n = m_zdroj.read(m_data.data() + bylo, m_blok);
        if (n < 0) {
            m_data.resize(bylo);
            const auto* soubor = qobject_cast<const QFile*>(&m_zdroj);
            throw Chyba(QStringLiteral("Ze souboru „%1“ nelze číst.\n%2")
                            .arg(soubor ? QDir::toNativeSeparators(soubor->fileName()) : QString(),
                                 m_zdroj.errorString()));
        }
        m_data.resize(bylo + qsizetype(n));
        return n > 0;
    };
    if (!cti()) {
        m_konecZdroje = true;
        return false;
    }
    if (prvni) {
        // The byte order mark's three bytes, whatever the size of a block.
        while (m_data.size() < 3 && cti()) {
        }
        if (m_data.startsWith("\xEF\xBB\xBF")) {
            m_od = m_do = 3;
            i = qMax<qsizetype>(i, 3);
        }
    }
    if (m_hlaseni && !m_hlaseni(precteno())) {
        m_zastaveno = true;
        return false;
    }
    return true;
}

bool CteckaPrikazu::token(int druh)
{
    const int predtim = m_stav;
    m_stav = kPrechody[m_stav][druh];
    return druh == tkStrednik && m_stav == sZacatek && predtim != sNic;
}

bool CteckaPrikazu::dalsi()
{
    m_od = m_do;
    m_stav = sNic;
    m_lex = lVolne;
    m_zacal = false;
    qsizetype i = m_od;
    // The statement begins with the token at index od.
    const auto zacni = [&](qsizetype od) {
        if (!m_zacal) {
            m_zacal = true;
            m_od = od;
        }
    };
    for (;;) {
        if (i >= m_data.size()) {
            // Blanks and comments in front of the statement are not kept.
            if (!m_zacal && m_lex != lMinus && m_lex != lLomitko)
                m_od = i;
            if (!doplnit(i))
                break;
            continue;
        }
        const char* d = m_data.constData();
        const qsizetype n = m_data.size();
        // The end of a quoted stretch: the token is read.
        const auto konecUseku = [&](char znak) {
            const void* z = std::memchr(d + i, znak, size_t(n - i));
            if (!z) {
                i = n;
                return;
            }
            i = static_cast<const char*>(z) - d + 1;
            m_lex = lVolne;
        };
        switch (m_lex) {
        case lVolne: {
            // In an ordinary statement and in a trigger's body no word and
            // no blank changes the state: only the characters below count.
            if (m_stav == sBezny || m_stav == sTrigger) {
                while (i < n && !kZvlastni[static_cast<unsigned char>(d[i])])
                    ++i;
                if (i >= n)
                    break;
            }
            const char c = d[i];
            if (mezeraTokenu(c)) {
                ++i;
                if (!m_zacal)
                    m_od = i;
            } else if (c == ';') {
                ++i;
                if (!m_zacal) {
                    m_od = i; // an empty statement
                    m_stav = sNic;
                } else if (token(tkStrednik)) {
                    m_do = i;
                    return true;
                }
            } else if (c == '-' || c == '/') {
                if (!m_zacal)
                    m_od = i;
                m_lex = c == '-' ? lMinus : lLomitko;
                ++i;
            } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
                zacni(i);
                token(tkJiny);
                m_lex = c == '\'' ? lApostrof : c == '"' ? lUvozovky : c == '`' ? lZpetny : lHranata;
                ++i;
            } else if (jePismenoJmena(c)) {
                zacni(i);
                m_lex = lSlovo;
                m_slovo.clear();
                m_delkaSlova = 0;
            } else {
                zacni(i);
                token(tkJiny);
                ++i;
            }
            break;
        }
        case lSlovo:
            while (i < n && jePismenoJmena(d[i])) {
                if (m_delkaSlova < kNejdelsiSlovo) {
                    const char c = d[i];
                    m_slovo.append(c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c);
                }
                ++m_delkaSlova;
                ++i;
            }
            if (i < n) {
                token(druhSlova(m_slovo, m_delkaSlova));
                m_lex = lVolne;
            }
            break;
        // A doubled quote inside a literal ends it and begins the next one
        // at once, which comes to the same.
        case lApostrof:
            konecUseku('\'');
            break;
        case lUvozovky:
            konecUseku('"');
            break;
        case lZpetny:
            konecUseku('`');
            break;
        case lHranata:
            konecUseku(']');
            break;
        case lMinus:
        case lLomitko: {
            const bool minus = m_lex == lMinus;
            if (d[i] == (minus ? '-' : '*')) {
                m_lex = minus ? lRadkovy : lBlokovy;
                ++i;
            } else {
                // A lone "-" or "/": the statement begins with it, or goes on.
                zacni(m_od);
                token(tkJiny);
                m_lex = lVolne;
            }
            break;
        }
        case lRadkovy: {
            const void* z = std::memchr(d + i, '\n', size_t(n - i));
            i = z ? static_cast<const char*>(z) - d + 1 : n;
            if (z) {
                token(tkMezera);
                m_lex = lVolne;
                if (!m_zacal)
                    m_od = i;
            }
            break;
        }
        case lBlokovy: {
            const void* z = std::memchr(d + i, '*', size_t(n - i));
            i = z ? static_cast<const char*>(z) - d + 1 : n;
            if (z)
                m_lex = lBlokovyHvezda;
            break;
        }
        case lBlokovyHvezda:
            if (d[i] == '/') {
                ++i;
                token(tkMezera);
                m_lex = lVolne;
                if (!m_zacal)
                    m_od = i;
            } else if (d[i] != '*') {
                m_lex = lBlokovy;
                ++i;
            } else {
                ++i;
            }
            break;
        }
    }
    if (m_zastaveno || m_prilisDlouhy)
        return false;
    // The end of the source: the rest is the last statement (a "-" or "/"
    // that stands last is one).
    if (m_lex == lMinus || m_lex == lLomitko)
        zacni(m_od);
    if (!m_zacal) {
        m_od = m_do = m_data.size();
        return false;
    }
    m_do = m_data.size();
    return true;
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
    ChybaPrikazu chyba;
    // The run's transaction, opened before the first statement that is not
    // a leading PRAGMA foreign_keys.
    std::optional<Transakce> transakce;
    bool transakceSkriptu = false; // the script's own BEGIN, as a savepoint
    ChybaPrikazu zacatekTransakce; // where the script's BEGIN stands
    bool zapisSchematu = false;
    // The script's last PRAGMA foreign_keys that sets it, while nothing but
    // COMMIT or END follows it.
    QByteArray zaverecneCiziKlice;

    const auto proved = [&](const QString& sql) {
        if (api.sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw db.chyba();
    };
    // The connection's settings as before the run.
    const auto vratNastaveni = [&] {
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
    // Everything of the run goes; the connection's settings are as before.
    const auto vratVse = [&] {
        if (transakce)
            transakce->vratZpet();
        vratNastaveni();
    };

    bool selhalo = false;
    bool zruseno = false;
    {
        Hlidac hlidac(h, prubeh, stav);
        try {
            CteckaPrikazu ctecka(f);
            ctecka.nastavMez(api.sqlite3_limit(h, SQLITE_LIMIT_SQL_LENGTH, -1));
            // A long statement being read reports too.
            ctecka.nastavHlaseni([&](qint64 precteno) {
                stav.precteno = qMax(stav.precteno, precteno);
                return hlidac.hlas();
            });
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
                    if (!transakce && druh != Druh::CiziKlice)
                        transakce.emplace(db);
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
                    if (druh == Druh::CiziKlice)
                        zaverecneCiziKlice = QByteArray(p, zbytek - p);
                    else if (druh != Druh::Commit)
                        zaverecneCiziKlice.clear();
                    ++stav.prikazu;
                    p = zbytek;
                }
                stav.precteno = qMax(stav.precteno, ctecka.konec());
                if (!selhalo && !zruseno)
                    zruseno = !hlidac.hlas();
            }
            hlidac.vyhodOdlozene();
            if (!selhalo && !zruseno && ctecka.zastaveno())
                zruseno = true;
            if (!selhalo && !zruseno && ctecka.prilisDlouhy()) {
                chyba.cislo = stav.prikazu + 1;
                chyba.pozice = ctecka.pozice();
                chyba.duvod = Spojeni::textChyby(QStringLiteral("statement too long"));
                selhalo = true;
            }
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
        // SQLite may have ended the run's transaction itself at the failing
        // statement, and with it a transaction open before the run.
        const QString ukonceni = selhalo && transakce && transakce->ukoncena()
                                     ? QStringLiteral("\r\n") + transakce->popisUkonceni()
                                     : QString();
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
                        .arg(QFileInfo(soubor).fileName(), stav.duvod)
                    + ukonceni);
    }
    if (transakce) {
        try {
            transakce->potvrd();
        } catch (const Chyba& e) {
            const QString ukonceni =
                transakce->ukoncena() ? QStringLiteral("\r\n") + transakce->popisUkonceni() : QString();
            vratVse();
            stav.duvod = e.zprava();
            throw Chyba(QStringLiteral("Změny ze souboru „%1“ nelze potvrdit; žádná z nich nezůstala v databázi.\r\n%2")
                            .arg(QFileInfo(soubor).fileName(), e.zprava())
                        + ukonceni);
        }
    }
    // Inside the run's transaction SQLite ignored the script's closing
    // PRAGMA foreign_keys: it counts now. Without one the setting is as
    // before the run (a backup's leading "PRAGMA foreign_keys=OFF" is for
    // the run only).
    try {
        if (!zaverecneCiziKlice.isEmpty())
            proved(QString::fromUtf8(zaverecneCiziKlice));
        else if (nastaveni(db, "foreign_keys") != ciziKliceDrive)
            proved(QStringLiteral("PRAGMA foreign_keys=%1").arg(ciziKliceDrive ? 1 : 0));
    } catch (...) {
        // The changes are committed: a setting that cannot be put back is
        // no failure of the run.
    }
    // Tables that the script wrote into sqlite_schema (as a .dump writes
    // virtual tables) stay unknown to this connection until it reads its
    // schema again.
    if (zapisSchematu && !nastaveni(db, "writable_schema"))
        proved(QStringLiteral("PRAGMA writable_schema=RESET"));
    return true;
}
