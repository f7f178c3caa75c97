#pragma once

#include "data/prubeh.h"
#include "data/sada_vysledku.h"

#include <QElapsedTimer>

// Suspends the notifications of a result set for as long as it lives; on its
// end the set notifies once (the grid and the record counter follow).
class PozastaveniSady {
public:
    explicit PozastaveniSady(SadaVysledku& sada) : m_sada(sada) { m_sada.pozastav(); }
    ~PozastaveniSady() { m_sada.obnov(); }
    PozastaveniSady(const PozastaveniSady&) = delete;
    PozastaveniSady& operator=(const PozastaveniSady&) = delete;

private:
    SadaVysledku& m_sada;
};

// The one walk over every record, shared by the export writers and the
// column dump: suspends the set's notifications, moves to the first record
// and calls zaznam(row) for each record in turn, in the order the records
// are shown (a sort, a filter), row being the record's stored row for
// reading its values (the record's position is sada.cisloZaznamu()), until
// the set is past its last record. The progress callback is told the
// records done of the set's record count. The notifications are resumed on
// every way out; the set is then on its last record (or on the record where
// an error or a cancel stopped the walk). False when the progress callback
// cancelled the walk.
template <typename F>
bool projdiZaznamy(SadaVysledku& sada, const Prubeh& prubeh, F&& zaznam)
{
    PozastaveniSady pozastaveni(sada);
    const qint64 celkem = sada.pocetZaznamu();
    if (prubeh.hlaseni && !prubeh.hlaseni({0, celkem}))
        return false;
    QElapsedTimer hodiny;
    hodiny.start();
    // Reading the clock after every record would cost more than a short
    // record does; every 64th is enough.
    const qint64 maska = prubeh.intervalMs > 0 ? 63 : 0;
    sada.prvni();
    while (!sada.eof()) {
        const qint64 pozice = sada.cisloZaznamu() - 1;
        zaznam(sada.ulozenyRadek(pozice));
        sada.dalsi();
        if (prubeh.hlaseni && (pozice & maska) == maska && hodiny.elapsed() >= prubeh.intervalMs) {
            if (!prubeh.hlaseni({pozice + 1, celkem}))
                return false;
            hodiny.restart();
        }
    }
    return true;
}
