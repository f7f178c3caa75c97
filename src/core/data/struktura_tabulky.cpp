#include "data/struktura_tabulky.h"

#include "data/sada_vysledku.h"
#include "sqlite/casova_mez.h"

Prikaz dotazNaSloupce(Spojeni& db, const QString& tabulka)
{
    return db.priprav(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(uvozIdentifikator(tabulka)));
}

std::vector<Pole> Struktura_Tabulky(Spojeni& db, const QString& tabulka)
{
    Prikaz dotaz = dotazNaSloupce(db, tabulka);
    SadaVysledku sada;
    // The field types follow the first row; a file's generated columns can
    // make that row cost any time, so it gets one second.
    CasovaMez mez(db.handle(), 1000);
    mez.proved([&] { sada.nacti(db.handle(), dotaz.get()); },
               QStringLiteral("Čtení první řádky tabulky %1").arg(uvozIdentifikator(tabulka)));
    std::vector<Pole> pole;
    for (int i = 0; i < sada.pocetPoli(); ++i) {
        Pole p = sada.pole(i);
        // A column that declares no type: each value is taken as it is,
        // never by what another row holds.
        if (p.typ != TypPole::ftAutoInc && !typZDeklarace(p.deklarovanyTyp))
            p.typ = TypPole::ftVariant;
        pole.push_back(p);
    }
    return pole;
}
