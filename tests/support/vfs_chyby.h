#pragma once

// A test VFS over SQLite's default one that fails chosen calls: the Nth
// write, sync or lock of any file SQLite opens through it (the database,
// its journal, its WAL). Registered as the default VFS, so the program's own
// connections use it; it only counts and forwards until a fault is armed.

class VfsChyby {
public:
    enum Druh { Zapis = 1, Synchronizace = 2, Zamek = 4, Vse = 7 };

    // Registers the VFS once (SQLite must be loaded) as the default one.
    static void registruj();

    // Counts the calls of the given kinds from now on and fails the nth one
    // (from 1); with trvale also every one after it. n = 0 arms nothing.
    static void nastav(int druhy, int n, bool trvale = false);
    static void vypni() { nastav(0, 0); }

    // Calls of the armed kinds counted since nastav().
    static int pocet();
    // Whether a fault was given since nastav().
    static bool selhalo();
};
