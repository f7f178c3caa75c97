#pragma once

#include "sqlite/chyba.h"
#include "sqlite/sqlite_api.h"

#include <QByteArray>
#include <QString>

// Quotes a name as an SQL identifier: enclosed in double quotes, inner double
// quotes doubled. The only way names reach SQL text in this program.
QString uvozIdentifikator(const QString& jmeno);

// Owner of one prepared statement; finalizes it when it goes.
class Prikaz {
public:
    Prikaz() = default;
    Prikaz(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    Prikaz(Prikaz&& jiny) noexcept;
    Prikaz& operator=(Prikaz&& jiny) noexcept;
    Prikaz(const Prikaz&) = delete;
    Prikaz& operator=(const Prikaz&) = delete;
    ~Prikaz();

    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

    void navazText(int index, const QString& hodnota);
    void navazCislo(int index, qint64 hodnota);
    void navazNull(int index);

    // One step. True when a row is ready, false when the statement is done.
    bool krok();

    int pocetSloupcu() const;
    QString jmenoSloupce(int i) const;
    QString deklarovanyTyp(int i) const;
    int typHodnoty(int i) const; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    QString text(int i) const;
    qint64 cislo(int i) const;
    double realne(int i) const;
    QByteArray bajty(int i) const;

    void zrus();

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// Owner of the one database connection.
class Spojeni {
public:
    static constexpr const char* kJmeno = "SQLite3Connection1";

    Spojeni() = default;
    Spojeni(Spojeni&& jine) noexcept;
    Spojeni& operator=(Spojeni&& jine) noexcept;
    Spojeni(const Spojeni&) = delete;
    Spojeni& operator=(const Spojeni&) = delete;
    ~Spojeni();

    // Opens read-write, creating a missing file unless vytvorit is false
    // (then a missing file is an error). Sends no SQL; reads the file's
    // schema, and refuses a file whose schema holds a statement longer than
    // ochrana::kNejdelsiPrikazSchematu with a Czech message. The connection
    // belongs to the calling thread: no other thread may use it or its
    // statements.
    void otevri(const QString& soubor, bool vytvorit = true);
    void zavri();
    bool pripojeno() const { return m_db != nullptr; }
    QString soubor() const { return m_soubor; }
    sqlite3* handle() const { return m_db; }

    // Prepares the first statement of the text; the rest is ignored.
    Prikaz priprav(const QString& sql);
    // Runs a text that returns nothing (may hold several statements).
    void proved(const QString& sql);

    // A transaction is open (SQLite is out of autocommit mode).
    bool transakceAktivni() const;
    // The main database is open for reading only (the file or its folder
    // cannot be written, or PRAGMA query_only is on): nothing can be
    // created in it.
    bool jenProCteni() const;
    // Commits an open transaction; does nothing when none is open.
    void potvrd();
    void vratZpet();

    // The error of the last call, worded "SQLite3Connection1 : message".
    Chyba chyba() const;
    static QString textChyby(const QString& zpravaSqlite);

private:
    sqlite3* m_db = nullptr;
    QString m_soubor;
};
