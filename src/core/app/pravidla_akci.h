#pragma once

#include <QtGlobal>

// Which commands and controls are enabled, decided from four facts only.
struct StavAkci {
    // Enabled while no database is open.
    bool novy = false, otevrit = false, historie = false;
    // Enabled while a database is open (the editors, CB_Tabulky and
    // Tl_VzorySQL follow "ovladace").
    bool zavrit = false, vypisTabulek = false, spustitSQL = false, import = false, ovladace = false;
    // The database backup and the script file run, while a database is open.
    bool zaloha = false, skript = false;
    // The table designer ("Nová tabulka…", "Upravit tabulku…"), while a
    // database is open.
    bool navrh = false;
    // Navigation.
    bool naZacatek = false, vzad = false, vpred = false, naKonec = false;
    // The seven commands on an open result set (also when it is empty).
    bool vysledek = false;

    bool operator==(const StavAkci&) const = default;
};

// connected: the database connection is open; open: a result set is open;
// position: current record number from 1 (0 = none); count: records held.
StavAkci Nastavit_Akce(bool pripojeno, bool otevreno, qint64 pozice, qint64 pocet);
