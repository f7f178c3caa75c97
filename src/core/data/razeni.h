#pragma once

#include "data/filtr.h"
#include "data/poradi_radku.h"
#include "data/prubeh.h"
#include "data/sada_vysledku.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

// Sorting, filtering and finding in a fetched result without running its
// SQL again: an order of stored rows that the result set then shows
// (SadaVysledku::nastavPoradi).

// One key of a sort: a column and its direction.
struct KlicRazeni {
    int sloupec = 0;
    bool sestupne = false;
    bool operator==(const KlicRazeni&) const = default;
};

// The keys after a click on a column title. A plain click sorts by that
// column alone: ascending, on the next click descending, on the third the
// order of the result again. With Ctrl (pridat) the column is added as a
// further key (ascending), or its direction turned, or, when it was
// descending, it is taken out; the other keys stay.
std::vector<KlicRazeni> klikNaSloupec(std::vector<KlicRazeni> klice, int sloupec, bool pridat);

// The sort's mark behind a column title: " ▲" or " ▼", with several keys
// followed by the key's number (" ▲2"); empty when the column is no key.
QString oznaceniRazeni(const std::vector<KlicRazeni>& klice, int sloupec);
// The same in words, for screen readers: "řazeno vzestupně", "2. klíč
// řazení, sestupně"; empty when the column is no key.
QString popisRazeni(const std::vector<KlicRazeni>& klice, int sloupec);

// The condition of one column's filter.
struct FiltrSloupce {
    int sloupec = 0;
    PodminkaFiltru podminka;
};

// The records of a sort and a filter: the stored rows for which every
// condition holds (an AND of the columns' filters), in the order of the
// keys, rows with equal keys in their stored order. With zaklad, only its
// rows are taken, and the filters are not tested again (a new sort of the
// rows a filter let through). Values compare as porovnejBunky does, texts
// by RazeniTextu(mistni). The work runs in threads of its own; the calling
// thread reports the progress (rows done of the work's total) about every
// prubeh.intervalMs. Nothing when the progress callback cancelled; Chyba
// when there is not memory enough. Costs 16 bytes a row while it runs, 4
// bytes a row for the order it returns.
std::optional<PoradiRadku> spoctiPoradi(const SadaVysledku& sada, const std::vector<KlicRazeni>& klice,
                                        const std::vector<FiltrSloupce>& filtry, const QLocale& mistni,
                                        const Prubeh& prubeh = {}, const PoradiRadku* zaklad = nullptr);

// Finding a value: the next cell, in the records as shown (row by row, the
// columns from left to right), whose value meets the condition of its column
// (podminky[sloupec], nothing: the column is not searched). The search starts
// at the cell after (zaznam, sloupec) (0-based record and column) forwards
// or at the cell before it backwards, and goes on round the end to the
// starting cell itself.
struct Nalez {
    enum class Stav { Nalezeno, Nenalezeno, Zruseno };
    Stav stav = Stav::Nenalezeno;
    qint64 zaznam = -1;
    int sloupec = -1;
    bool kolemKonce = false; // found past the end (or the start, backwards)
};
Nalez najdi(const SadaVysledku& sada, const std::vector<std::optional<PodminkaFiltru>>& podminky, qint64 zaznam,
            int sloupec, bool vpred, const QLocale& mistni, const Prubeh& prubeh = {});
