#pragma once

#include "sqlite/spojeni.h"

// All or nothing of a piece of work on the connection, whatever way the work
// ends: unless potvrd() is reached, what the work did in a transaction is
// rolled back. A rollback that fails adds nothing the user can act on: the
// first error is the one reported.
//
// SQLite ends a whole transaction by itself on some errors: a constraint
// with ON CONFLICT ROLLBACK, RAISE(ROLLBACK, …) in a trigger, a full disk, an
// I/O error, memory running out, an interrupted write. It then rolls back all
// of it, also what a transaction that was open before the work held. A
// writer that went on would run its next steps in autocommit mode, each one
// written at once. So after every failed step a writer asks ukoncena() (or
// calls zkontrolujPoChybe()) and stops when the transaction is gone.
class Transakce {
public:
    enum class Druh {
        // The guard opens a transaction (BEGIN), or a savepoint when one is
        // already open, and potvrd() commits it (COMMIT / RELEASE).
        Vlastni,
        // The guard opens nothing: the work's own statements may open a
        // transaction. One that they opened and left open is rolled back
        // unless potvrd() is reached, which leaves it as the work left it; a
        // transaction open before the work is left alone. The work calls
        // poKroku() after each of its statements that succeeded, so that the
        // guard follows the transactions the statements open and end.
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

    // Druh::Hlidana: a statement of the work succeeded (it may have opened,
    // committed or rolled back a transaction of its own).
    void poKroku();

    // After a failed step of the work: true when the transaction in which
    // the step ran is gone, ended by SQLite itself (see above). The guard
    // then has nothing left to roll back, and the work must take no further
    // step. False while the transaction goes on, and when the step ran in
    // autocommit mode (Druh::Hlidana).
    bool ukoncena();
    // What ukoncena() found: SQLite's rollback also took a transaction that
    // was open before the work (the user's), with its uncommitted changes.
    bool ukoncenaIPredchozi() const { return m_ukoncena && m_predchoziUkoncena; }
    // After a failed step: throws Chyba with the message zprava followed by
    // popisUkonceni() when ukoncena(); does nothing otherwise.
    void zkontrolujPoChybe(const QString& zprava);
    // The Czech text saying what SQLite did, after ukoncena() returned true:
    // the transaction ended and rolled back, nothing more written, and a
    // transaction open before the work lost with it.
    QString popisUkonceni() const;

    // The statements a Vlastni guard runs to begin and to commit, when a
    // transaction was open before it (a savepoint) or not; for plans that
    // show the user what will run.
    static QString prikazZacatku(bool bylaOtevrena);
    static QString prikazPotvrzeni(bool bylaOtevrena);

private:
    Spojeni& m_db;
    Druh m_druh;
    bool m_bylaOtevrena; // a transaction was open when the guard started, and the work has not ended it
    bool m_otevrena;     // a transaction is open as far as the guard knows (the work's steps run in it)
    bool m_hotovo = false;
    bool m_ukoncena = false;
    bool m_predchoziUkoncena = false;
};

// The line that says a transaction open before a piece of work is gone.
QString textZtraceneTransakce();
