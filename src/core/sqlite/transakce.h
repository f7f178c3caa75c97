#pragma once

#include "sqlite/spojeni.h"

// All or nothing of a piece of work on the connection, whatever way the work
// ends: unless potvrd() is reached, what the work did in a transaction is
// rolled back. A rollback that fails adds nothing the user can act on: the
// first error is the one reported.
class Transakce {
public:
    enum class Druh {
        // The guard opens a transaction (BEGIN), or a savepoint when one is
        // already open, and potvrd() commits it (COMMIT / RELEASE).
        Vlastni,
        // The guard opens nothing: the work's own statements may open a
        // transaction. One that they opened and left open is rolled back
        // unless potvrd() is reached, which leaves it as the work left it; a
        // transaction open before the work is left alone.
        Hlidana,
    };

    explicit Transakce(Spojeni& db, Druh druh = Druh::Vlastni);
    ~Transakce();
    Transakce(const Transakce&) = delete;
    Transakce& operator=(const Transakce&) = delete;

    // The work is done: commits what the guard opened. Throws Chyba when the
    // commit fails (the guard then rolls back when it goes).
    void potvrd();
    // Rolls the work back now (also a transaction that SQLite has already
    // ended itself, after a full disk).
    void vratZpet();

    // The statements a Vlastni guard runs to begin and to commit, when a
    // transaction was open before it (a savepoint) or not; for plans that
    // show the user what will run.
    static QString prikazZacatku(bool bylaOtevrena);
    static QString prikazPotvrzeni(bool bylaOtevrena);

private:
    Spojeni& m_db;
    Druh m_druh;
    bool m_bylaOtevrena; // a transaction was open when the guard started
    bool m_hotovo = false;
};
