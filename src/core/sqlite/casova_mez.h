#pragma once

#include "sqlite/obsluha_prubehu.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>

// A time bound for reading what a file holds where the user did not ask for
// it (the first row of a table, for its field types): a table's generated
// columns may cost any time. SQLite's progress handler interrupts whatever
// the connection runs once the time has passed; the bound holds a share of
// the handler (ObsluhaPrubehu) while it lives.
class CasovaMez {
public:
    CasovaMez(sqlite3* db, int ms);
    CasovaMez(const CasovaMez&) = delete;
    CasovaMez& operator=(const CasovaMez&) = delete;

    // Runs prace. When it fails because the time ran out, the error is a
    // Czech one naming what was being done (co, e.g. "Čtení první řádky
    // tabulky "t""), not SQLite's "interrupted".
    void proved(const std::function<void()>& prace, const QString& co);

private:
    int m_ms;
    QElapsedTimer m_hodiny;
    bool m_vyprsela = false;
    ObsluhaPrubehu m_obsluha;
};
