#pragma once

#include "data/prubeh.h"
#include "sqlite/spojeni.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

// Reads an SQL text from a device statement by statement, never holding more
// than the statement being read and one block of the device. A statement
// ends with the ";" that ends it for SQLite: one outside string literals,
// quoted names and comments, and, in CREATE TRIGGER, the one behind END
// (sqlite3_complete decides that for statements that begin with CREATE). A
// UTF-8 byte order mark at the start is skipped.
class CteckaPrikazu {
public:
    explicit CteckaPrikazu(QIODevice& zdroj, qsizetype blok = qsizetype(1) << 20);

    // Reads the next statement: its text (blanks and comments in front of it
    // included, up to and with its ";", or the rest of the source) is then in
    // text(), valid until the next call. False at the end of the source.
    // Throws Chyba when the device cannot be read.
    bool dalsi();
    QByteArrayView text() const { return QByteArrayView(m_data.constData() + m_od, m_do - m_od); }
    // Offsets in the source: of the first byte of text(), and just behind it.
    qint64 pozice() const { return m_posunuti + m_od; }
    qint64 konec() const { return m_posunuti + m_do; }

private:
    bool doplnit(qsizetype& i);
    bool konciPrikaz(qsizetype strednik);

    QIODevice& m_zdroj;
    qsizetype m_blok;
    QByteArray m_data;      // the bytes from source offset m_posunuti on
    qint64 m_posunuti = 0;
    qsizetype m_od = 0, m_do = 0;
    int m_create = -1;      // the statement begins with CREATE or EXPLAIN (-1: not known yet)
    bool m_konecZdroje = false;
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
// The run's transaction is a savepoint, so that a transaction the connection
// has open goes on around it. A leading PRAGMA foreign_keys runs before it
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
// run meanwhile. A cancel is noticed between statements and inside a long one
// (SQLite's progress handler). Returns false when cancelled (everything rolled
// back); throws Chyba on failure after the rollback, its message naming the
// statement's number, its line in the file and SQLite's reason (also in
// stav). On failure and cancel the connection's foreign_keys and
// writable_schema are as before the run.
bool spustSkriptZeSouboru(Spojeni& db, const QString& soubor, StavSkriptu& stav, const Prubeh& prubeh = {});
