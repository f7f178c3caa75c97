#include "sql/plan_dotazu.h"

#include "data/sada_vysledku.h"
#include "sql/konec_prikazu.h"

#include <vector>

namespace {

struct Krok {
    qint64 id;
    qint64 rodic;
    QString popis;
};

const QString kCrLf = QStringLiteral("\r\n");

// The steps below rodic with everything below them, at the given indent.
void nakresli(const std::vector<Krok>& kroky, qint64 rodic, const QString& odsazeni, QString& vysledek)
{
    // SQLite names a parent before its children; a step named after its
    // child would only make the drawing go round.
    if (odsazeni.size() > 3 * 1000)
        return;
    std::vector<const Krok*> deti;
    for (const Krok& k : kroky)
        if (k.rodic == rodic && k.id != rodic)
            deti.push_back(&k);
    for (size_t i = 0; i < deti.size(); ++i) {
        const bool posledni = i + 1 == deti.size();
        vysledek += odsazeni + (posledni ? QStringLiteral("`--") : QStringLiteral("|--")) + deti[i]->popis + kCrLf;
        nakresli(kroky, deti[i]->id, odsazeni + (posledni ? QStringLiteral("   ") : QStringLiteral("|  ")), vysledek);
    }
}

} // namespace

QString planDotazu(Spojeni& db, const QString& prikaz, const Prubeh& prubeh, KonecBehu* konecBehu)
{
    const QByteArray utf8 = prikaz.toUtf8();
    const char* const zacatek = utf8.constData();
    const char* const konec = zacatek + utf8.size();
    const char* prvni = zacatekDalsihoPrikazu(zacatek, konec);
    if (prvni == konec)
        throw Chyba(QStringLiteral("Není zadán SQL dotaz."));
    // Anything behind the first statement would run: it is refused.
    if (zacatekDalsihoPrikazu(konecPrikazu(prvni, konec), konec) != konec)
        throw Chyba(QStringLiteral("Plán dotazu lze ukázat jen pro jeden příkaz."));
    SadaVysledku sada;
    spustSQL(db, QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(prvni, konec - prvni), sada, prubeh,
             konecBehu);
    std::vector<Krok> kroky;
    if (sada.otevrena() && sada.pocetPoli() >= 4)
        for (qint64 r = 0; r < sada.pocetZaznamu(); ++r)
            kroky.push_back({sada.cislo(r, 0), sada.cislo(r, 1), sada.surovyText(r, 3)});
    QString vysledek = QStringLiteral("QUERY PLAN") + kCrLf;
    if (kroky.empty())
        return vysledek + QStringLiteral("(SQLite pro tento příkaz neuvádí žádné kroky plánu.)") + kCrLf;
    nakresli(kroky, 0, QString(), vysledek);
    return vysledek;
}
