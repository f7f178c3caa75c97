#include "sql/spoustec.h"

#include "text/text_helpers.h"

#include <QRegularExpression>

namespace {

QString prvniRadek(const QString& prikaz)
{
    const QString t = orizni(prikaz);
    const qsizetype konec = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return konec < 0 ? t : t.left(konec);
}

} // namespace

void spustSQL(Spojeni& db, const QString& text, SadaVysledku& sada, const SadaVysledku::Prubeh& prubeh)
{
    sada.zavri();
    if (text.isEmpty())
        throw Chyba(QStringLiteral("SQL statement not set"));
    const SqliteApi& api = sqlite::api();
    sqlite3* h = db.handle();
    if (!h)
        throw db.chyba();

    const QByteArray utf8 = text.toUtf8();
    const char* const zacatek = utf8.constData();
    const char* const konec = zacatek + utf8.size();
    const char* zbytek = zacatek;
    const bool autocommitNaZacatku = !db.transakceAktivni();
    int cislo = 0;
    bool maRadky = false;

    while (zbytek < konec) {
        const char* pocatekPrikazu = zbytek;
        sqlite3_stmt* stmt = nullptr;
        QString chyba;
        if (api.sqlite3_prepare_v2(h, zbytek, int(konec - zbytek), &stmt, &zbytek) != SQLITE_OK) {
            chyba = Spojeni::textChyby(QString::fromUtf8(api.sqlite3_errmsg(h)));
        }
        Prikaz prikaz(h, stmt);
        if (chyba.isEmpty() && !stmt) {
            if (zbytek <= pocatekPrikazu)
                break; // a NUL character ends the text for SQLite
            continue; // only blanks or a lone semicolon
        }
        ++cislo;
        if (chyba.isEmpty()) {
            try {
                if (api.sqlite3_column_count(stmt) > 0) {
                    sada.nacti(h, stmt, prubeh);
                    maRadky = true;
                } else {
                    while (prikaz.krok()) {
                    }
                }
            } catch (const Chyba& e) {
                chyba = e.zprava();
            }
        }
        if (!chyba.isEmpty()) {
            prikaz.zrus();
            sada.zavri();
            if (autocommitNaZacatku && db.transakceAktivni()) {
                try {
                    db.vratZpet();
                } catch (const Chyba&) {
                    // The connection reports the first error; the rollback's own
                    // failure adds nothing the user can act on.
                }
            }
            const QString tento = QString::fromUtf8(pocatekPrikazu, int((zbytek > pocatekPrikazu ? zbytek : konec) - pocatekPrikazu));
            const bool nekolik = cislo > 1
                || (zbytek > pocatekPrikazu && !orizni(QString::fromUtf8(zbytek, int(konec - zbytek))).isEmpty());
            if (nekolik)
                chyba += QStringLiteral("\r\nChybný příkaz č. %1: %2").arg(cislo).arg(prvniRadek(tento));
            throw Chyba(chyba);
        }
    }
    if (!maRadky)
        sada.zavri();
}
