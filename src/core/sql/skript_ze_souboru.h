#pragma once

#include "data/prubeh.h"
#include "sqlite/spojeni.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>
#include <limits>

// Reads an SQL text from a device statement by statement, never holding more
// than the statement being read and one block of the device, in time linear
// in the text. A statement ends with the ";" that ends it for SQLite (as
// sqlite3_complete decides): one outside string literals, quoted names and
// comments and, in CREATE TRIGGER, the one behind END. Blanks, comments and
// empty statements between statements belong to none; a UTF-8 byte order
// mark at the start is skipped.
class CteckaPrikazu {
public:
    explicit CteckaPrikazu(QIODevice& zdroj, qsizetype blok = qsizetype(1) << 20);

    // The longest statement in bytes (the connection's statement limit): a
    // longer one is not read to its end (see prilisDlouhy()).
    void nastavMez(qint64 mez) { m_mez = mez; }
    // Called after each block read from the device with the bytes read so
    // far; returning false stops the reading (see zastaveno()).
    void nastavHlaseni(std::function<bool(qint64)> hlaseni) { m_hlaseni = std::move(hlaseni); }

    // Reads the next statement: its text (from its first token up to and
    // with its ";", or to the end of the source) is then in text(), valid
    // until the next call. False at the end of the source, and when the
    // reading stopped or a statement is too long. Throws Chyba when the
    // device cannot be read.
    bool dalsi();
    QByteArrayView text() const { return QByteArrayView(m_data.constData() + m_od, m_do - m_od); }
    // Offsets in the source: of the first byte of text(), and just behind it.
    // After prilisDlouhy(), pozice() is where the long statement begins.
    qint64 pozice() const { return m_posunuti + m_od; }
    qint64 konec() const { return m_posunuti + m_do; }
    // The bytes read from the device so far.
    qint64 precteno() const { return m_posunuti + m_data.size(); }
    // The callback of nastavHlaseni() stopped the reading.
    bool zastaveno() const { return m_zastaveno; }
    // The statement at pozice() is longer than the limit of nastavMez().
    bool prilisDlouhy() const { return m_prilisDlouhy; }

private:
    bool doplnit(qsizetype& i);
    // A token of the statement has been read (see the states in the .cpp).
    bool token(int druh);

    QIODevice& m_zdroj;
    qsizetype m_blok;
    qint64 m_mez = std::numeric_limits<qint64>::max();
    std::function<bool(qint64)> m_hlaseni;
    QByteArray m_data;      // the bytes from source offset m_posunuti on
    qint64 m_posunuti = 0;
    qsizetype m_od = 0, m_do = 0;
    bool m_konecZdroje = false;
    bool m_zastaveno = false;
    bool m_prilisDlouhy = false;
    // Where the reading stands (kept across the blocks of the device).
    int m_lex = 0;          // inside a word, a literal, a comment…
    int m_stav = 0;         // the state of the statement, as sqlite3_complete keeps it
    bool m_zacal = false;   // the statement's first token has been read
    QByteArray m_slovo;     // the word being read, lower case, its first bytes only
    qsizetype m_delkaSlova = 0;
};

// What a script run has done: for the progress display while it runs, and
// the place of the error after a failure.
struct StavSkriptu {
    qint64 prikazu = 0;      // statements run
    qint64 precteno = 0;     // bytes of the file read
    qint64 velikost = 0;     // bytes of the file
    qint64 chybnyPrikaz = 0; // the failed statement's number, from 1
    qint64 radek = 0;        // its first line in the file, from 1
    QString duvod;           // SQLite's reason, "SQLite3Connection1 : …"
};

// Runs the SQL script in a file (such as a backup made by Zaloha_SQL or by
// the sqlite3 shell's .dump), reading it statement by statement, all of it in
// one transaction: any error or a cancel rolls the whole file back.
//
// The run's transaction is the one guard of the program (Transakce): a
// transaction of its own, or a savepoint inside the one the connection has
// open, which goes on around it. A leading PRAGMA foreign_keys runs before it
// (inside a transaction SQLite ignores that pragma; a .dump begins with
// "PRAGMA foreign_keys=OFF"). A script that holds transactions of its own
// still runs: its BEGIN opens a savepoint inside the run's transaction, its
// COMMIT (END) releases it and its ROLLBACK rolls back to it, so that the
// whole file still commits at its end or not at all; a BEGIN inside BEGIN, a
// COMMIT or ROLLBACK without BEGIN fail as SQLite fails them, and a BEGIN
// left open at the end of the file fails the run. SAVEPOINT, RELEASE and
// ROLLBACK TO run as they are, nested in the run's transaction. Rows that a
// statement returns are read and dropped. When the script switched
// writable_schema off again, the connection reads its schema anew
// (PRAGMA writable_schema=RESET), so that tables the script put into
// sqlite_schema are known at once.
//
// Progress: bytes read of the file's size; stav.prikazu counts the statements
// run meanwhile. A cancel is noticed between statements, inside a long one
// (SQLite's progress handler) and while a long statement is read. Returns
// false when cancelled (everything rolled back); throws Chyba on failure
// after the rollback, its message naming the statement's number, its line in
// the file and SQLite's reason (also in stav). A statement longer than the
// connection's statement limit fails so before it is read whole. When SQLite
// ended the transaction itself at the failing statement (ON CONFLICT
// ROLLBACK, RAISE(ROLLBACK)), the message says so, and that a transaction the
// connection had open before the run went with it.
//
// After the run the connection's foreign_keys is as before it, unless the
// script ends with a PRAGMA foreign_keys that sets it (only COMMIT or END
// behind it): inside the run's transaction SQLite ignores that pragma, so it
// runs again after the commit. On failure and cancel the connection's
// foreign_keys and writable_schema are as before the run.
bool spustSkriptZeSouboru(Spojeni& db, const QString& soubor, StavSkriptu& stav, const Prubeh& prubeh = {});
