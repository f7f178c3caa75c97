#pragma once

#include <QtGlobal>
#include <functional>

// What a long task has done so far, for a progress display: a run of SQL (and
// its fetch), an export, the reading of a file to import, the appending of
// its records.
struct StavPrubehu {
    qint64 radku = 0;   // records done: rows fetched, written, read or appended
    qint64 celkem = -1; // of how many; -1 when the total is not known
    int prikaz = 0;     // a run of SQL: the statement running, from 1; else 0
    qint64 ms = 0;      // a run of SQL: since it started; else 0
};

// The progress callback of every long task in core. It is called now and
// then (the walks over records and the import also at their start), at most
// about every intervalMs milliseconds (0: as often as the task can), never
// after every record of a long task; returning false cancels the task, and an
// exception it throws ends the task with that exception.
struct Prubeh {
    std::function<bool(const StavPrubehu&)> hlaseni;
    int intervalMs = 50;
};
