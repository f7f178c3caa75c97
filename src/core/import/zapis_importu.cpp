/*
 * Writes the records of a TabulkaImportu into a database table inside one Transakce, creating the
 * table first when a CREATE TABLE is given. For each record, a key of '0'/'1' per column tells
 * which fields are bound. prikazPro prepares one INSERT per distinct key and reuses the last
 * statement when consecutive records share a key. Refused records are counted, and their SQLite
 * messages, reworded by popisOdmitnuti, are collected. Any refusal rolls everything back and
 * throws Chyba; errors other than a refused row stop the loop at once. The progress callback is
 * asked once at the start and then about every 64 records.
 */
#include "import/zapis_importu.h"

#include "sqlite/sqlite_api.h"
#include "sqlite/transakce.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <cstring>

namespace {

// A constraint's message names the column: "NOT NULL constraint failed: t.x".
QString popisOdmitnuti(const QString& zprava)
{
    // The capture is everything after the table name and its dot: "NOT NULL constraint failed:
    // t.x" gives x.
    static const QRegularExpression notNull(QStringLiteral("^NOT NULL constraint failed: [^.]*\\.(.*)$"));
    // The capture stops at a comma, so a multi-column message such as "t.a, t.b" does not match
    // and is returned unchanged.
    static const QRegularExpression unique(QStringLiteral("^UNIQUE constraint failed: [^.]*\\.([^,]*)$"));
    if (const auto s = notNull.match(zprava); s.hasMatch())
        return QStringLiteral("sloupec %1: chybí povinná hodnota (NOT NULL)").arg(uvozHodnotu(s.captured(1)));
    if (const auto s = unique.match(zprava); s.hasMatch())
        return QStringLiteral("sloupec %1: hodnota už v tabulce je (UNIQUE)").arg(uvozHodnotu(s.captured(1)));
    return zprava;
}

} // namespace

bool importujZaznamy(Spojeni& db, const QString& tabulka, const TabulkaImportu& data,
                     const Prubeh& prubeh, const QString& vytvoreni)
{
    const SqliteApi& api = sqlite::api();
    std::vector<Pole> cil;
    // An existing table gives its columns from the database. A new table does not exist until
    // CREATE runs inside the transaction, so the in-memory columns stand for it.
    if (vytvoreni.isEmpty())
        cil = Struktura_Tabulky(db, tabulka);
    else
        for (int i = 0; i < data.pocetPoli(); ++i)
            cil.push_back(data.pole(i));
    const int poli = data.pocetPoli();
    const qint64 zaznamu = data.pocetZaznamu();
    // Surplus fields have no column to pair with by position. Fewer fields are allowed: the
    // remaining columns are never named and take their defaults.
    if (poli > int(cil.size()))
        throw Chyba(QStringLiteral("Import nebyl proveden: načtené záznamy mají %1 sloupců, tabulka %2 jen %3.")
                        .arg(poli)
                        .arg(uvozHodnotu(tabulka))
                        .arg(cil.size()));
    const QString jmenoTabulky = uvozIdentifikator(tabulka);
    const QList<QString> sloupce = [&] {
        QList<QString> s;
        for (const Pole& p : cil)
            s.append(uvozIdentifikator(p.jmeno));
        return s;
    }();
    // The key is assigned by SQLite, never taken from the records.
    std::vector<bool> vynechat(size_t(poli), false);
    // Skipped columns are those whose type in the target is auto-increment, plus the in-memory
    // table's own autoInc column.
    for (int i = 0; i < poli; ++i)
        vynechat[size_t(i)] = cil[size_t(i)].typ == TypPole::ftAutoInc || i == data.autoInc();

    // Cancelling before the start returns false before any transaction is opened.
    if (prubeh.hlaseni && !prubeh.hlaseni({0, zaznamu}))
        return false;
    // The transaction opens before the CREATE, so a rollback removes the new table as well. Any
    // exit before potvrd leaves it unconfirmed.
    Transakce transakce(db);
    if (!vytvoreni.isEmpty()) {
        try {
            db.proved(vytvoreni);
        } catch (const Chyba& e) {
            throw Chyba(QStringLiteral("Tabulku %1 nelze vytvořit: %2").arg(uvozHodnotu(tabulka), e.zprava()));
        }
    }

    // One statement per set of named columns; the set as a key of "0"/"1".
    // The key of a record is written in place and compared with the last
    // one's copy: no allocation per record.
    QHash<QByteArray, int> indexPrikazu;
    std::vector<Prikaz> prikazy;
    QByteArray klic(poli, '0');
    QByteArray posledniKlic(poli, '0');
    sqlite3_stmt* posledni = nullptr;
    // Fast path: the same column set as the previous record reuses its statement. Otherwise the
    // hash is searched, and a missing set gets a newly prepared INSERT.
    const auto prikazPro = [&]() -> sqlite3_stmt* {
        if (posledni && std::memcmp(klic.constData(), posledniKlic.constData(), size_t(poli)) == 0)
            return posledni;
        auto it = indexPrikazu.constFind(klic);
        if (it == indexPrikazu.cend()) {
            QStringList jmena, parametry;
            for (int i = 0; i < poli; ++i) {
                if (klic.at(i) == '1') {
                    jmena.append(sloupce[i]);
                    // Parameters are numbered in the order of the named columns, which the binding
                    // loop follows: key "0101" names columns 2 and 4 as ?1 and ?2.
                    parametry.append(QStringLiteral("?%1").arg(parametry.size() + 1));
                }
            }
            // A record with no bound field, all NULL or skipped, becomes INSERT … DEFAULT VALUES.
            const QString sql = jmena.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(jmenoTabulky)
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(jmenoTabulky, jmena.join(QStringLiteral(", ")),
                                               parametry.join(QStringLiteral(", ")));
            prikazy.push_back(db.priprav(sql));
            // The key is stored as a deep copy. k writes straight into klic's buffer, so a key
            // sharing that buffer would change with the next record.
            it = indexPrikazu.insert(QByteArray(klic.constData(), poli), int(prikazy.size()) - 1);
        }
        std::memcpy(posledniKlic.data(), klic.constData(), size_t(poli));
        posledni = prikazy[size_t(*it)].get();
        return posledni;
    };
    std::vector<Bunka> bunky(static_cast<size_t>(poli));

    QStringList chyby;
    qint64 chybnych = 0;
    bool ukoncena = false; // SQLite ended the transaction itself
    QElapsedTimer hodiny;
    hodiny.start();
    // Taking the pointer once lets each record write its key without going through QByteArray for
    // every character.
    char* const k = klic.data();
    for (qint64 r = 0; r < zaznamu; ++r) {
        for (int i = 0; i < poli; ++i) {
            bunky[size_t(i)] = data.bunka(r, i);
            k[i] = !vynechat[size_t(i)] && bunky[size_t(i)].typ != SQLITE_NULL ? '1' : '0';
        }
        sqlite3_stmt* s = prikazPro();
        int parametr = 0;
        // A value that SQLite does not take (longer than a value may be on
        // this connection) would be left NULL: the record fails instead.
        int rcVazby = SQLITE_OK;
        int spatnePole = -1;
        for (int i = 0; i < poli && rcVazby == SQLITE_OK; ++i) {
            if (k[i] != '1')
                continue;
            const Bunka& b = bunky[size_t(i)];
            // parametr counts only the bound columns, which matches the ?N numbering built in
            // prikazPro.
            ++parametr;
            switch (b.typ) {
            case SQLITE_INTEGER: rcVazby = api.sqlite3_bind_int64(s, parametr, b.cislo); break;
            case SQLITE_FLOAT: rcVazby = api.sqlite3_bind_double(s, parametr, b.realne); break;
            case SQLITE_TEXT:
                // SQLITE_STATIC is used without copying because the cells belong to data, which
                // outlives the step. A null pointer would bind NULL, so "" keeps an empty text a
                // text.
                rcVazby = api.sqlite3_bind_text(s, parametr, b.data ? b.data : "", int(b.delka), SQLITE_STATIC);
                break;
            // Blobs, and any other cell type, are bound as blobs.
            default: rcVazby = api.sqlite3_bind_blob(s, parametr, b.data, int(b.delka), SQLITE_STATIC); break;
            }
            if (rcVazby != SQLITE_OK)
                spatnePole = i;
        }
        // A failed bind skips the step, and the record fails with the bind's code.
        const int rc = rcVazby != SQLITE_OK ? rcVazby : api.sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            QString zprava = QString::fromUtf8(api.sqlite3_errmsg(db.handle()));
            // Masking with 0xFF turns an extended code into its primary one:
            // SQLITE_CONSTRAINT_NOTNULL (1299) gives SQLITE_CONSTRAINT (19).
            if ((rc & 0xFF) == SQLITE_TOOBIG) {
                // A limit of -1 reads the current length limit without changing it.
                const QString mez = QLocale().toString(api.sqlite3_limit(db.handle(), SQLITE_LIMIT_LENGTH, -1));
                // The column is known only when binding failed; a step that fails as too big
                // concerns the whole record.
                zprava = spatnePole >= 0
                             ? QStringLiteral("sloupec %1: hodnota má víc než %2 bajtů, a tolik program nedovolí")
                                   .arg(uvozHodnotu(cil[size_t(spatnePole)].jmeno), mez)
                             : QStringLiteral("záznam by měl víc než %1 bajtů, a tolik program nedovolí").arg(mez);
            }
            // Reset keeps the old bindings, but every later use of this statement binds all its
            // parameters again, since its key fixes which ones exist.
            api.sqlite3_reset(s);
            ++chybnych;
            // Only the first kVypsanychChyb messages are kept, while chybnych keeps counting.
            if (chyby.size() < kVypsanychChyb)
                chyby.append(QStringLiteral("Záznam %1: %2").arg(r + 1).arg(popisOdmitnuti(zprava)));
            // SQLite may have ended the whole transaction itself (ON CONFLICT
            // ROLLBACK, RAISE(ROLLBACK)): the next record would be written
            // in autocommit mode and stay.
            if (transakce.ukoncena()) {
                ukoncena = true;
                break;
            }
            // Anything but a refused row (a full disk, a lost lock) ends the import.
            if ((rc & 0xFF) != SQLITE_CONSTRAINT && (rc & 0xFF) != SQLITE_MISMATCH && (rc & 0xFF) != SQLITE_TOOBIG) {
                chyby.append(QStringLiteral("Import byl ukončen u tohoto záznamu."));
                break;
            }
        } else {
            api.sqlite3_reset(s);
        }
        // The clock is read only on every 64th record and the callback runs only once the interval
        // has passed: at r = 63 it reports 64 done.
        if (prubeh.hlaseni && (r & 63) == 63 && hodiny.elapsed() >= prubeh.intervalMs) {
            hodiny.restart();
            if (!prubeh.hlaseni({r + 1, zaznamu}))
                return false; // the transaction rolls back
        }
    }
    // Any refused record undoes the whole import, including the CREATE TABLE.
    if (chybnych > 0) {
        transakce.vratZpet();
        QString zprava = QStringLiteral("Import nebyl proveden, do tabulky %1 nebylo nic zapsáno.\n"
                                        "Chybných záznamů: %2\n\n")
                             .arg(uvozHodnotu(tabulka))
                             .arg(chybnych);
        zprava += chyby.join(QLatin1Char('\n'));
        // With 25 failures, 20 are listed and the tail says 5 more.
        if (chybnych > kVypsanychChyb)
            zprava += QStringLiteral("\n… a %1 dalších chybných záznamů.").arg(chybnych - kVypsanychChyb);
        if (ukoncena)
            zprava += QStringLiteral("\nImport byl ukončen u tohoto záznamu. ") + transakce.popisUkonceni();
        throw Chyba(zprava);
    }
    // The commit happens only when every record went in and nothing cancelled.
    transakce.potvrd();
    return true;
}
