/*
 * Turns the four facts into enable flags: back navigation needs a position above 1, and forward
 * needs a position below a nonzero count.
 */
#include "app/pravidla_akci.h"

StavAkci Nastavit_Akce(bool pripojeno, bool otevreno, qint64 pozice, qint64 pocet)
{
    StavAkci s;
    s.novy = s.otevrit = s.historie = !pripojeno;
    s.zavrit = s.vypisTabulek = s.spustitSQL = s.import = s.ovladace = pripojeno;
    s.zaloha = s.skript = s.navrh = pripojeno;
    s.naZacatek = otevreno && pozice > 1;
    s.vzad = s.naZacatek;
    s.vpred = otevreno && pozice < pocet && pocet > 0;
    s.naKonec = s.vpred;
    s.vysledek = otevreno;
    return s;
}
