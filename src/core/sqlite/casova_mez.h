#pragma once

#include "sqlite/sqlite_api.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

// A time bound for reading what a file holds where the user did not ask for
// it (the first row of a table, for its field types): a table's generated
// columns may cost any time. SQLite's progress handler interrupts whatever
// the connection runs once the time has passed. A connection has one
// progress handler; this one holds it while it lives.
class CasovaMez {
public:
    CasovaMez(sqlite3* db, int ms);
    ~CasovaMez();
    CasovaMez(const CasovaMez&) = delete;
    CasovaMez& operator=(const CasovaMez&) = delete;

    // Runs prace. When it fails because the time ran out, the error is a
    // Czech one naming what was being done (co, e.g. "Čtení první řádky
    // tabulky "t""), not SQLite's "interrupted".
    void proved(const std::function<void()>& prace, const QString& co);

private:
    static int obsluha(void* kontext);

    sqlite3* m_db;
    int m_ms;
    QElapsedTimer m_hodiny;
    bool m_vyprsela = false;
};
