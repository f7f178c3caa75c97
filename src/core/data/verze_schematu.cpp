#include "data/verze_schematu.h"

qint64 verzeSchematu(Spojeni& db)
{
    if (!db.pripojeno())
        return -1;
    try {
        Prikaz p = db.priprav(QStringLiteral("PRAGMA main.schema_version"));
        return p.krok() ? p.cislo(0) : -1;
    } catch (const Chyba&) {
        return -1;
    }
}
