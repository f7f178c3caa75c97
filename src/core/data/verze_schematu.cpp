/*
 * Reads SQLite's schema_version counter, so that a caller can compare two readings. A closed
 * connection or a thrown Chyba gives -1 or an empty string.
 */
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

QString verzeVsechSchemat(Spojeni& db)
{
    if (!db.pripojeno())
        return {};
    try {
        QStringList databaze;
        {
            Prikaz p = db.priprav(QStringLiteral("SELECT name, file FROM pragma_database_list ORDER BY seq"));
            while (p.krok())
                databaze << p.text(0) << p.text(1);
        }
        QString verze;
        for (qsizetype i = 0; i < databaze.size(); i += 2) {
            Prikaz p = db.priprav(QStringLiteral("PRAGMA %1.schema_version").arg(uvozIdentifikator(databaze[i])));
            verze += databaze[i] + QLatin1Char('\n') + databaze[i + 1] + QLatin1Char('\n')
                + QString::number(p.krok() ? p.cislo(0) : -1) + QLatin1Char('\n');
        }
        return verze;
    } catch (const Chyba&) {
        return {};
    }
}
