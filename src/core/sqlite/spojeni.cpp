/*
 * Owns an SQLite connection (Spojeni) and its prepared statements (Prikaz) as move-only handles,
 * and turns every failure into a Chyba. The message of that Chyba begins with kJmeno and ends with
 * ochrana's explanation. otevri opens the file and sets the busy timeout and the ochrana settings.
 * It then reads the schema, and it stores the handle and file name only once all of this has
 * succeeded. priprav gives a Prikaz that keeps the raw connection handle, which it uses to fetch
 * error messages when binding or stepping fails.
 */
#include "sqlite/spojeni.h"

#include "sqlite/ochrana_spojeni.h"

#include <QFile>
#include <utility>

// Each double quote is doubled and the whole is wrapped in double quotes: a"b becomes "a""b".
QString uvozIdentifikator(const QString& jmeno)
{
    QString vysledek = jmeno;
    vysledek.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + vysledek + QLatin1Char('"');
}

// ---------------------------------------------------------------- Prikaz

Prikaz::Prikaz(Prikaz&& jiny) noexcept
    : m_db(std::exchange(jiny.m_db, nullptr)), m_stmt(std::exchange(jiny.m_stmt, nullptr))
{
}

Prikaz& Prikaz::operator=(Prikaz&& jiny) noexcept
{
    // Without this check a self-move would finalize the statement it then keeps.
    if (this != &jiny) {
        zrus();
        // The source is left with null handles, so its destructor does nothing.
        m_db = std::exchange(jiny.m_db, nullptr);
        m_stmt = std::exchange(jiny.m_stmt, nullptr);
    }
    return *this;
}

Prikaz::~Prikaz()
{
    zrus();
}

void Prikaz::zrus()
{
    // The pointer is cleared afterwards, so a second call, such as the destructor after a
    // move-assignment, does nothing.
    if (m_stmt)
        sqlite::api().sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void Prikaz::navazText(int index, const QString& hodnota)
{
    const QByteArray utf8 = hodnota.toUtf8();
    // The length is given in bytes, so text with NUL characters keeps them. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, because utf8 is gone when the function returns.
    if (sqlite::api().sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()),
                                        SQLITE_TRANSIENT) != SQLITE_OK)
        throw Chyba(Spojeni::textChyby(QString::fromUtf8(sqlite::api().sqlite3_errmsg(m_db))));
}

void Prikaz::navazCislo(int index, qint64 hodnota)
{
    if (sqlite::api().sqlite3_bind_int64(m_stmt, index, hodnota) != SQLITE_OK)
        throw Chyba(Spojeni::textChyby(QString::fromUtf8(sqlite::api().sqlite3_errmsg(m_db))));
}

void Prikaz::navazNull(int index)
{
    if (sqlite::api().sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        throw Chyba(Spojeni::textChyby(QString::fromUtf8(sqlite::api().sqlite3_errmsg(m_db))));
}

// Returns true while rows come and false once the statement is done; any other code throws with
// the connection's last message.
bool Prikaz::krok()
{
    const int rc = sqlite::api().sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw Chyba(Spojeni::textChyby(QString::fromUtf8(sqlite::api().sqlite3_errmsg(m_db))));
}

int Prikaz::pocetSloupcu() const
{
    return sqlite::api().sqlite3_column_count(m_stmt);
}

QString Prikaz::jmenoSloupce(int i) const
{
    return QString::fromUtf8(sqlite::api().sqlite3_column_name(m_stmt, i));
}

QString Prikaz::deklarovanyTyp(int i) const
{
    return QString::fromUtf8(sqlite::api().sqlite3_column_decltype(m_stmt, i));
}

int Prikaz::typHodnoty(int i) const
{
    return sqlite::api().sqlite3_column_type(m_stmt, i);
}

QString Prikaz::text(int i) const
{
    // The text is fetched before its length, so the length counts the UTF-8 bytes; for NULL both
    // give nothing and the result is empty.
    const auto* data = reinterpret_cast<const char*>(sqlite::api().sqlite3_column_text(m_stmt, i));
    const int delka = sqlite::api().sqlite3_column_bytes(m_stmt, i);
    return QString::fromUtf8(data, delka);
}

qint64 Prikaz::cislo(int i) const
{
    return sqlite::api().sqlite3_column_int64(m_stmt, i);
}

double Prikaz::realne(int i) const
{
    return sqlite::api().sqlite3_column_double(m_stmt, i);
}

QByteArray Prikaz::bajty(int i) const
{
    // A zero-length blob comes back as a null pointer with length 0, which gives an empty
    // QByteArray.
    const auto* data = static_cast<const char*>(sqlite::api().sqlite3_column_blob(m_stmt, i));
    const int delka = sqlite::api().sqlite3_column_bytes(m_stmt, i);
    return QByteArray(data, delka);
}

// --------------------------------------------------------------- Spojeni

Spojeni::Spojeni(Spojeni&& jine) noexcept
    : m_db(std::exchange(jine.m_db, nullptr)), m_soubor(std::move(jine.m_soubor))
{
}

Spojeni& Spojeni::operator=(Spojeni&& jine) noexcept
{
    if (this != &jine) {
        zavri();
        m_db = std::exchange(jine.m_db, nullptr);
        m_soubor = std::move(jine.m_soubor);
    }
    return *this;
}

Spojeni::~Spojeni()
{
    zavri();
}

QString Spojeni::textChyby(const QString& zpravaSqlite)
{
    // For example "out of memory" gives kJmeno, " : ", the message, then the line from
    // ochrana::vysvetleni.
    return QStringLiteral("%1 : %2").arg(QString::fromLatin1(kJmeno), zpravaSqlite) + ochrana::vysvetleni(zpravaSqlite);
}

Chyba Spojeni::chyba() const
{
    // Without a connection, the same formatting is applied to a fixed message.
    if (!m_db)
        return Chyba(textChyby(QStringLiteral("not connected")));
    return Chyba(textChyby(QString::fromUtf8(sqlite::api().sqlite3_errmsg(m_db))));
}

void Spojeni::otevri(const QString& soubor, bool vytvorit)
{
    // The old file is closed first, so after a failure the object holds no connection.
    zavri();
    const SqliteApi& api = sqlite::api();
    sqlite3* db = nullptr;
    const QByteArray cesta = soubor.toUtf8();
    // A connection and its statements are only ever used by the thread that
    // opened it (the import's reading threads never touch the database), so
    // SQLite need not lock a mutex in every call: a fetch or an append makes
    // millions of them.
    const int rc = api.sqlite3_open_v2(cesta.constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (vytvorit ? SQLITE_OPEN_CREATE : 0), nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails; its message is more precise than
        // the code's generic text, and the handle must still be closed.
        const QString zprava = db ? QString::fromUtf8(api.sqlite3_errmsg(db))
                                  : QString::fromUtf8(api.sqlite3_errstr(rc));
        if (db)
            api.sqlite3_close_v2(db);
        throw Chyba(textChyby(zprava));
    }
    // Wait a little for another program's lock instead of failing at once.
    api.sqlite3_busy_timeout(db, 1000);
    // The file may come from anyone.
    ochrana::nastavSpojeni(api, db);
    const QString odmitnuti = ochrana::prectiSchema(api, db);
    // A refused schema closes the connection before anything is stored, so m_db stays null.
    if (!odmitnuti.isEmpty()) {
        api.sqlite3_close_v2(db);
        throw Chyba(odmitnuti);
    }
    m_db = db;
    m_soubor = soubor;
}

void Spojeni::zavri()
{
    if (m_db)
        sqlite::api().sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_soubor.clear();
}

Prikaz Spojeni::priprav(const QString& sql)
{
    if (!m_db)
        throw chyba();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement of the text is compiled and the rest is ignored; for text with only
    // blanks or comments SQLite leaves stmt null.
    if (sqlite::api().sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr)
        != SQLITE_OK)
        throw chyba();
    return Prikaz(m_db, stmt);
}

void Spojeni::proved(const QString& sql)
{
    if (!m_db)
        throw chyba();
    const QByteArray utf8 = sql.toUtf8();
    // sqlite3_exec runs the statements one after another and stops at the first failure; those
    // before it stay done.
    if (sqlite::api().sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw chyba();
}

bool Spojeni::transakceAktivni() const
{
    // Autocommit is off only between BEGIN and its end.
    return m_db && sqlite::api().sqlite3_get_autocommit(m_db) == 0;
}

bool Spojeni::jenProCteni() const
{
    if (!m_db)
        return false;
    const SqliteApi& api = sqlite::api();
    if (api.sqlite3_db_readonly(m_db, "main") == 1)
        return true;
    // PRAGMA query_only refuses every change as well.
    sqlite3_stmt* s = nullptr;
    bool jen = false;
    if (api.sqlite3_prepare_v2(m_db, "PRAGMA query_only", -1, &s, nullptr) == SQLITE_OK && s
        && api.sqlite3_step(s) == SQLITE_ROW)
        jen = api.sqlite3_column_int64(s, 0) != 0;
    api.sqlite3_finalize(s);
    return jen;
}

void Spojeni::potvrd()
{
    // Outside a transaction nothing is sent, so a stray COMMIT never raises an error.
    if (transakceAktivni())
        proved(QStringLiteral("COMMIT"));
}

void Spojeni::vratZpet()
{
    if (transakceAktivni())
        proved(QStringLiteral("ROLLBACK"));
}
