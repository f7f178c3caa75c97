#pragma once

#include "sqlite/sqlite_api.h"

#include <functional>

// A share of the connection's progress handler. SQLite keeps one progress
// handler per connection and cannot say which one is set, so whoever needs it
// (the run of SQL watching for "Storno", the script run, a time bound for
// reading) takes a share of it through this class: while shares live, SQLite
// asks every one of them, the newest first, at least every `kroku` steps of
// its virtual machine, and interrupts what runs as soon as one of them asks
// to stop. A share that goes leaves the handler as it was before it came:
// the older shares go on being asked, and with none left the handler is off.
//
// A connection is used by one thread only; its shares are made and dropped
// on that thread.
class ObsluhaPrubehu {
public:
    // pokracovat returns false to stop; it must not throw (SQLite's frames
    // lie between it and the caller).
    ObsluhaPrubehu(sqlite3* db, int kroku, std::function<bool()> pokracovat);
    ~ObsluhaPrubehu();
    ObsluhaPrubehu(const ObsluhaPrubehu&) = delete;
    ObsluhaPrubehu& operator=(const ObsluhaPrubehu&) = delete;

private:
    static int obsluha(void* kontext);
    // Sets SQLite's handler for the shares from nejnovejsi back (none: off).
    static void nastav(sqlite3* db, ObsluhaPrubehu* nejnovejsi);

    sqlite3* m_db;
    int m_kroku;
    std::function<bool()> m_pokracovat;
    ObsluhaPrubehu* m_starsi = nullptr; // the share that was the newest before this one
    ObsluhaPrubehu* m_novejsi = nullptr;
};
