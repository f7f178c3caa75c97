#include "data/struktura_tabulky.h"

#include "data/sada_vysledku.h"

Prikaz dotazNaSloupce(Spojeni& db, const QString& tabulka)
{
    return db.priprav(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(uvozIdentifikator(tabulka)));
}

std::vector<Pole> Struktura_Tabulky(Spojeni& db, const QString& tabulka)
{
    Prikaz dotaz = dotazNaSloupce(db, tabulka);
    SadaVysledku sada;
    sada.nacti(db.handle(), dotaz.get());
    std::vector<Pole> pole;
    for (int i = 0; i < sada.pocetPoli(); ++i)
        pole.push_back(sada.pole(i));
    return pole;
}
