// Saving the pending changes of an edited result: what is written, in what
// order, with which WHERE, all or nothing; then what the database holds is
// read back into the result set.
#include "upravy/upravy_vysledku.h"

#include "data/hodnota.h"
#include "data/sada_vysledku.h"
#include "sqlite/sqlite_api.h"
#include "sqlite/transakce.h"

#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>

namespace {

// How many failing rows the message names.
constexpr int kVypsanych = 20;

int navaz(const SqliteApi& api, sqlite3_stmt* s, int i, const Bunka& b)
{
    switch (b.typ) {
    case SQLITE_INTEGER: return api.sqlite3_bind_int64(s, i, b.cislo);
    case SQLITE_FLOAT: return api.sqlite3_bind_double(s, i, b.realne);
    case SQLITE_TEXT: return api.sqlite3_bind_text(s, i, b.data ? b.data : "", int(b.delka), SQLITE_STATIC);
    // An empty blob needs a pointer that is not null, or it would be NULL.
    case SQLITE_BLOB: return api.sqlite3_bind_blob(s, i, b.data ? b.data : "", int(b.delka), SQLITE_STATIC);
    default: return api.sqlite3_bind_null(s, i);
    }
}

// The value of a result column of the row a statement returned, into a
// store of cells (bytes in its arena).
void ulozSloupec(const SqliteApi& api, sqlite3_stmt* s, int i, UlozisteBunek& cil)
{
    Bunka& b = cil.pridejBunku();
    b = Bunka::null();
    const int typ = api.sqlite3_column_type(s, i);
    b.typ = quint8(typ);
    switch (typ) {
    case SQLITE_INTEGER: b.cislo = api.sqlite3_column_int64(s, i); break;
    case SQLITE_FLOAT: b.realne = api.sqlite3_column_double(s, i); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* zdroj = typ == SQLITE_TEXT ? static_cast<const void*>(api.sqlite3_column_text(s, i))
                                               : api.sqlite3_column_blob(s, i);
        const int n = api.sqlite3_column_bytes(s, i);
        b.data = cil.kopiruj(QByteArrayView(static_cast<const char*>(zdroj), n));
        b.delka = quint32(n);
        break;
    }
    default: break;
    }
}

// A row's key as the message shows it: "id = 17".
QString textKlice(const CilUprav& cil, const std::vector<Bunka>& klic)
{
    QStringList casti;
    for (size_t i = 0; i < cil.klic.size() && i < klic.size(); ++i) {
        const int s = cil.zVysledku[size_t(cil.klic[i])];
        const QString jmeno = s == CilUprav::kRowid ? cil.jmenoRowid : cil.sloupce[size_t(s)].jmeno;
        casti.append(jmeno + QStringLiteral(" = ") + textBunky(TypPole::ftUnknown, klic[i], QLocale()));
    }
    return casti.join(QStringLiteral(", "));
}

} // namespace

UpravyVysledku::VysledekUlozeni UpravyVysledku::uloz(Spojeni& db, const Prubeh& prubeh)
{
    VysledekUlozeni v;
    if (!upravitelna() || pocetZmen() == 0) {
        v.ulozeno = true;
        return v;
    }
    const bool meliChyby = !m_chybyBunek.empty() || !m_chybyRadku.empty();
    vymazChyby();
    if (meliChyby)
        oznam(0, radku() - 1);
    const SqliteApi& api = sqlite::api();
    sqlite3* h = db.handle();
    const CilUprav& cil = m_u.cil;
    const QString tabulka = cil.jmenoSql();
    const qint64 ulozeno = m_sada.ulozeno();
    const int sloupcu = m_sada.ulozenychSloupcu();
    const int klicu = int(cil.klic.size());
    const bool returning = m_returning && api.sqlite3_libversion_number() >= 3035000;

    // What is written: deletions, changed rows, new rows, each in the order
    // of the rows.
    std::vector<qint64> mazat, menit, vlozit;
    for (const qint64 r : m_smazane)
        if (r < ulozeno)
            mazat.push_back(r);
    // The changed cells of the rows kept, in the order of rows and columns:
    // each row's changes come together, without looking each cell up.
    const qint64 sloupcuTabulky = qint64(cil.sloupce.size());
    std::vector<std::pair<qint64, const HodnotaImportu*>> zmenene;
    zmenene.reserve(size_t(m_zmenenychBunek));
    for (const auto& [k, hodnota] : m_cekajici) {
        const qint64 r = k / sloupcuTabulky;
        if (r < ulozeno && !jeSmazany(r))
            zmenene.emplace_back(k, &hodnota);
    }
    std::sort(zmenene.begin(), zmenene.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<size_t> zacatky; // where each row's changes begin in zmenene
    for (size_t i = 0; i < zmenene.size(); ++i) {
        const qint64 r = zmenene[i].first / sloupcuTabulky;
        if (menit.empty() || menit.back() != r) {
            menit.push_back(r);
            zacatky.push_back(i);
        }
    }
    zacatky.push_back(zmenene.size());
    for (qint64 k = 0; k < qint64(m_nove.size()); ++k)
        if (!jeSmazany(ulozeno + k))
            vlozit.push_back(ulozeno + k);
    std::sort(mazat.begin(), mazat.end());
    const qint64 celkem = qint64(mazat.size() + menit.size() + vlozit.size());

    const auto klicRadku = [&](qint64 r) {
        std::vector<Bunka> k;
        for (const int c : cil.klic)
            k.push_back(m_sada.bunka(r, c));
        return k;
    };
    QString podminkaKlice;
    for (int i = 0; i < klicu; ++i)
        podminkaKlice += (i > 0 ? QStringLiteral(" AND ") : QString())
                         + QStringLiteral("%1 = ?%2").arg(cil.sloupecSql(cil.klic[size_t(i)])).arg(i + 1);
    QString vraceniKlice;
    for (int i = 0; i < klicu; ++i)
        vraceniKlice += (i > 0 ? QStringLiteral(", ") : QString()) + cil.sloupecSql(cil.klic[size_t(i)]);
    // The table columns a row compares, each once: those of the result.
    std::vector<int> sloupceRadku;
    for (int s = 0; s < int(m_prvniSloupec.size()); ++s)
        if (m_prvniSloupec[size_t(s)] >= 0)
            sloupceRadku.push_back(s);

    const bool predtimOtevrena = db.transakceAktivni();
    std::optional<Transakce> transakce;
    try {
        transakce.emplace(db);
    } catch (const Chyba& e) {
        v.zprava = QStringLiteral("Změny nebyly uloženy: ") + e.zprava();
        return v;
    }

    QStringList chyby;
    qint64 chybnych = 0;
    bool konec = false;
    QElapsedTimer hodiny;
    hodiny.start();
    qint64 hotovo = 0;
    bool zruseno = false;
    const auto hlas = [&] {
        ++hotovo;
        if (prubeh.hlaseni && (hotovo & 63) == 0 && hodiny.elapsed() >= prubeh.intervalMs) {
            hodiny.restart();
            if (!prubeh.hlaseni({hotovo, 2 * celkem}))
                zruseno = true;
        }
        return !zruseno;
    };
    const auto popisRadku = [&](qint64 r) {
        if (r >= ulozeno)
            return QStringLiteral("Nový řádek %1").arg(r - ulozeno + 1);
        return QStringLiteral("Řádek %1 (%2)").arg(r + 1).arg(textKlice(cil, klicRadku(r)));
    };
    const auto zaznamenej = [&](qint64 r, const QString& text) {
        m_chybyRadku[r] = text;
        ++chybnych;
        if (chyby.size() < kVypsanych)
            chyby.append(popisRadku(r) + QStringLiteral(": ") + text);
    };
    // A refused statement: the row, the cells its message names, whether
    // the save can go on to find the other failing rows.
    const auto odmitnuto = [&](sqlite3_stmt* s, int rc, qint64 r) {
        const QString zprava = QString::fromUtf8(api.sqlite3_errmsg(h));
        api.sqlite3_reset(s);
        QString text = zprava;
        for (int t = 0; t < int(cil.sloupce.size()); ++t) {
            const QString jmeno = cil.tabulka + QLatin1Char('.') + cil.sloupce[size_t(t)].jmeno;
            const qsizetype i = zprava.indexOf(jmeno);
            const qsizetype za = i + jmeno.size();
            if (i >= 0 && (za == zprava.size() || zprava.at(za) == QLatin1Char(',')))
                m_chybyBunek[klic(r, t)] = zprava;
        }
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
            text = zprava + QStringLiteral(" (databázi právě zapisuje jiný program; uložte změny znovu později)");
        if ((rc & 0xFF) == SQLITE_TOOBIG)
            text = QStringLiteral("hodnota je delší, než program dovolí (%1 bajtů)")
                       .arg(QLocale().toString(api.sqlite3_limit(h, SQLITE_LIMIT_LENGTH, -1)));
        zaznamenej(r, text);
        if (transakce->ukoncena()) {
            // SQLite ended the transaction itself (ON CONFLICT ROLLBACK,
            // RAISE(ROLLBACK)): nothing more may run, it would run alone.
            chyby.append(QStringLiteral("SQLite ukončilo transakci samo, ukládání skončilo u tohoto řádku."));
            v.transakceVracena = transakce->ukoncenaIPredchozi();
            konec = true;
        } else if ((rc & 0xFF) != SQLITE_CONSTRAINT && (rc & 0xFF) != SQLITE_MISMATCH && (rc & 0xFF) != SQLITE_TOOBIG) {
            // A locked or full database, a lost file: the rest would fail too.
            chyby.append(QStringLiteral("Ukládání skončilo u tohoto řádku."));
            konec = true;
        }
    };
    const QString konflikt = QStringLiteral("mezitím ho změnil nebo smazal jiný program (konflikt), "
                                            "řádek nemá hodnoty, které byly načteny.");

    // Statements by the set of columns they name, a "0"/"1" per table column.
    std::map<QByteArray, Prikaz> prikazy;
    const auto priprav = [&](const QByteArray& tvar, const std::function<QString()>& sql) -> sqlite3_stmt* {
        auto it = prikazy.find(tvar);
        if (it == prikazy.end())
            it = prikazy.emplace(tvar, db.priprav(sql())).first;
        return it->second.get();
    };
    // Whether a table column is the key (or a part of it) of the rows.
    std::vector<bool> jeKlicem(cil.sloupce.size(), false);
    for (const int c : cil.klic)
        if (cil.zVysledku[size_t(c)] >= 0)
            jeKlicem[size_t(cil.zVysledku[size_t(c)])] = true;
    // New keys of changed and new rows (a key changed, a key assigned).
    std::unordered_map<qint64, std::vector<HodnotaImportu>> noveKlice;
    const auto prectiKlic = [&](sqlite3_stmt* s, qint64 r) {
        std::vector<HodnotaImportu> k(static_cast<size_t>(klicu));
        for (int i = 0; i < klicu; ++i) {
            HodnotaImportu& hk = k[size_t(i)];
            hk.typ = api.sqlite3_column_type(s, i);
            if (hk.typ == SQLITE_INTEGER)
                hk.cislo = api.sqlite3_column_int64(s, i);
            else if (hk.typ == SQLITE_FLOAT)
                hk.realne = api.sqlite3_column_double(s, i);
            else if (hk.typ == SQLITE_TEXT || hk.typ == SQLITE_BLOB)
                hk.bajty = QByteArray(static_cast<const char*>(hk.typ == SQLITE_TEXT
                                                                   ? static_cast<const void*>(api.sqlite3_column_text(s, i))
                                                                   : api.sqlite3_column_blob(s, i)),
                                      api.sqlite3_column_bytes(s, i));
        }
        noveKlice[r] = std::move(k);
    };

    // The rows written are read back before the commit. Where nothing but
    // the statement itself can change a row (no trigger in the database,
    // no foreign key of the table, no REPLACE on a conflict), each is read
    // right after it is written, while its page is still in SQLite's
    // cache; otherwise all of them at the end, after everything ran.
    UlozisteBunek nacteno;
    nacteno.vymaz(sloupcu);
    std::vector<std::pair<qint64, bool>> prectene; // (row, found)
    std::unordered_set<qint64> precteno;
    bool hned = false;
    Prikaz cteni;
    try {
        QString vyber;
        for (int c = 0; c < sloupcu; ++c)
            vyber += (c > 0 ? QStringLiteral(", ") : QString()) + cil.sloupecSql(c);
        cteni = db.priprav(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(vyber, tabulka, podminkaKlice));
        hned = true;
        for (const QString& dotaz :
             {QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'trigger'"),
              QStringLiteral("SELECT 1 FROM temp.sqlite_schema WHERE type = 'trigger'"),
              QStringLiteral("SELECT 1 FROM %1.sqlite_schema WHERE type = 'trigger'").arg(uvozIdentifikator(cil.databaze)),
              QStringLiteral("SELECT 1 FROM pragma_foreign_key_list(?1, ?2)"),
              QStringLiteral("SELECT 1 FROM %1.sqlite_schema WHERE name = ?1 AND sql LIKE '%%REPLACE%%'")
                  .arg(uvozIdentifikator(cil.databaze))}) {
            Prikaz p = db.priprav(dotaz);
            if (api.sqlite3_bind_parameter_count(p.get()) >= 1)
                p.navazText(1, cil.tabulka);
            if (api.sqlite3_bind_parameter_count(p.get()) >= 2)
                p.navazText(2, cil.databaze);
            if (p.krok())
                hned = false;
        }
    } catch (const Chyba& e) {
        v.zprava = QStringLiteral("Změny nebyly uloženy, do tabulky %1 nebylo nic zapsáno.\n%2")
                       .arg(uvozHodnotu(cil.tabulka), e.zprava());
        return v;
    }
    const auto precti = [&](qint64 r) {
        sqlite3_stmt* s = cteni.get();
        if (precteno.count(r) > 0)
            return true;
        precteno.insert(r);
        int p = 0;
        if (const auto it = noveKlice.find(r); it != noveKlice.end()) {
            for (const HodnotaImportu& k : it->second)
                navaz(api, s, ++p, bunkaHodnoty(k));
        } else if (r < ulozeno) {
            for (const Bunka& b : klicRadku(r))
                navaz(api, s, ++p, b);
        } else {
            prectene.emplace_back(r, false);
            return true;
        }
        const int rc = api.sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            for (int c = 0; c < sloupcu; ++c)
                ulozSloupec(api, s, c, nacteno);
            prectene.emplace_back(r, true);
        } else if (rc == SQLITE_DONE) {
            prectene.emplace_back(r, false);
        } else {
            throw db.chyba();
        }
        api.sqlite3_reset(s);
        return true;
    };

    try {
        // Deletions: the whole row as it was read.
        for (size_t i = 0; i < mazat.size() && !konec && hlas(); ++i) {
            const qint64 r = mazat[i];
            sqlite3_stmt* s = priprav("d", [&] {
                QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabulka, podminkaKlice);
                int p = klicu;
                for (const int t : sloupceRadku)
                    sql += QStringLiteral(" AND %1 IS ?%2").arg(uvozIdentifikator(cil.sloupce[size_t(t)].jmeno)).arg(++p);
                return sql;
            });
            int p = 0;
            for (const Bunka& b : klicRadku(r))
                navaz(api, s, ++p, b);
            for (const int t : sloupceRadku)
                navaz(api, s, ++p, m_sada.bunka(r, m_prvniSloupec[size_t(t)]));
            const int rc = api.sqlite3_step(s);
            if (rc != SQLITE_DONE) {
                odmitnuto(s, rc, r);
                continue;
            }
            api.sqlite3_reset(s);
            if (api.sqlite3_changes(h) != 1)
                zaznamenej(r, konflikt);
        }
        // Changed rows: the new values where the changed columns still hold
        // the values read.
        QByteArray tvar(qsizetype(cil.sloupce.size()), '0');
        QByteArray posledniTvar;
        sqlite3_stmt* posledni = nullptr;
        for (size_t i = 0; i < menit.size() && !konec && hlas(); ++i) {
            sqlite3_stmt* s = nullptr;
            const qint64 r = menit[i];
            std::vector<int> sloupceZmen;
            std::vector<const HodnotaImportu*> hodnoty;
            bool klicZmenen = false;
            tvar.fill('0');
            for (size_t z = zacatky[i]; z < zacatky[i + 1]; ++z) {
                const int t = int(zmenene[z].first % sloupcuTabulky);
                tvar[t] = '1';
                sloupceZmen.push_back(t);
                hodnoty.push_back(zmenene[z].second);
                klicZmenen = klicZmenen || jeKlicem[size_t(t)];
            }
            const bool vratit = klicZmenen && returning;
            // Rows changed in the same columns follow each other: the last
            // statement is taken again without a search.
            tvar[0] = tvar[0] == '1' ? (vratit ? 'R' : '1') : (vratit ? 'r' : '0');
            if (tvar == posledniTvar && posledni) {
                s = posledni;
            } else {
                posledniTvar = tvar;
                posledni = s = priprav("u" + tvar, [&] {
                QStringList nastaveni, podminky;
                int p = klicu;
                for (const int t : sloupceZmen)
                    nastaveni.append(QStringLiteral("%1 = ?%2").arg(uvozIdentifikator(cil.sloupce[size_t(t)].jmeno)).arg(++p));
                for (const int t : sloupceZmen)
                    podminky.append(QStringLiteral("%1 IS ?%2").arg(uvozIdentifikator(cil.sloupce[size_t(t)].jmeno)).arg(++p));
                QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4")
                                  .arg(tabulka, nastaveni.join(QStringLiteral(", ")), podminkaKlice,
                                       podminky.join(QStringLiteral(" AND ")));
                if (vratit)
                    sql += QStringLiteral(" RETURNING ") + vraceniKlice;
                return sql;
                });
            }
            int p = 0;
            for (const Bunka& b : klicRadku(r))
                navaz(api, s, ++p, b);
            for (const HodnotaImportu* h : hodnoty)
                navaz(api, s, ++p, bunkaHodnoty(*h));
            for (const int t : sloupceZmen)
                navaz(api, s, ++p, m_sada.bunka(r, m_prvniSloupec[size_t(t)]));
            int rc = api.sqlite3_step(s);
            bool nalezen = false;
            if (rc == SQLITE_ROW) {
                nalezen = true;
                prectiKlic(s, r);
                while ((rc = api.sqlite3_step(s)) == SQLITE_ROW) {
                }
            }
            if (rc != SQLITE_DONE) {
                odmitnuto(s, rc, r);
                continue;
            }
            api.sqlite3_reset(s);
            if (!vratit)
                nalezen = api.sqlite3_changes(h) == 1;
            if (!nalezen) {
                zaznamenej(r, konflikt);
                continue;
            }
            if (klicZmenen && !vratit) {
                // The key as the values given (the table's affinity makes
                // the same key of them).
                std::vector<HodnotaImportu> k;
                for (const int c : cil.klic) {
                    const int t = cil.zVysledku[size_t(c)];
                    const HodnotaImportu* novy = t >= 0 ? cekajici(r, t) : nullptr;
                    if (novy) {
                        k.push_back(*novy);
                    } else {
                        HodnotaImportu stary;
                        const Bunka b = m_sada.bunka(r, c);
                        stary.typ = b.typ;
                        stary.cislo = b.cislo;
                        if (b.typ == SQLITE_TEXT || b.typ == SQLITE_BLOB)
                            stary.bajty = b.bajty().toByteArray();
                        k.push_back(std::move(stary));
                    }
                }
                noveKlice[r] = std::move(k);
            }
            if (hned)
                precti(r);
        }
        // New rows: the columns given a value; the others take the table's
        // defaults.
        for (size_t i = 0; i < vlozit.size() && !konec && hlas(); ++i) {
            const qint64 r = vlozit[i];
            std::vector<int> dane;
            for (int t = 0; t < int(cil.sloupce.size()); ++t) {
                const bool dana = cekajici(r, t) != nullptr;
                tvar[t] = dana ? '1' : '0';
                if (dana)
                    dane.push_back(t);
            }
            sqlite3_stmt* s = priprav("i" + tvar, [&] {
                QString sql;
                if (dane.empty()) {
                    sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabulka);
                } else {
                    QStringList jmena, parametry;
                    for (const int t : dane) {
                        jmena.append(uvozIdentifikator(cil.sloupce[size_t(t)].jmeno));
                        parametry.append(QStringLiteral("?%1").arg(parametry.size() + 1));
                    }
                    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(tabulka, jmena.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", ")));
                }
                if (returning)
                    sql += QStringLiteral(" RETURNING ") + vraceniKlice;
                return sql;
            });
            int p = 0;
            for (const int t : dane)
                navaz(api, s, ++p, bunkaHodnoty(*cekajici(r, t)));
            int rc = api.sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                prectiKlic(s, r);
                while ((rc = api.sqlite3_step(s)) == SQLITE_ROW) {
                }
            }
            if (rc != SQLITE_DONE) {
                odmitnuto(s, rc, r);
                continue;
            }
            api.sqlite3_reset(s);
            if (!returning) {
                std::vector<HodnotaImportu> k;
                bool znam = true;
                for (const int c : cil.klic) {
                    const int t = cil.zVysledku[size_t(c)];
                    if (!cil.bezRowid) {
                        HodnotaImportu rowid;
                        rowid.typ = SQLITE_INTEGER;
                        rowid.cislo = api.sqlite3_last_insert_rowid(h);
                        k.push_back(rowid);
                    } else if (const HodnotaImportu* dana = t >= 0 ? cekajici(r, t) : nullptr) {
                        k.push_back(*dana);
                    } else {
                        znam = false;
                    }
                }
                if (znam)
                    noveKlice[r] = std::move(k);
            }
            if (hned)
                precti(r);
        }
    } catch (const Chyba& e) {
        // A statement that cannot be prepared (the table changed meanwhile).
        chyby.append(e.zprava());
        ++chybnych;
    }
    if (zruseno) {
        v.zruseno = true;
        return v;
    }
    if (chybnych > 0) {
        transakce->vratZpet();
        v.zprava = QStringLiteral("Změny nebyly uloženy, do tabulky %1 nebylo nic zapsáno.\nChybných řádků: %2\n\n")
                       .arg(uvozHodnotu(cil.tabulka))
                       .arg(chybnych);
        v.zprava += chyby.join(QLatin1Char('\n'));
        if (chybnych > kVypsanych)
            v.zprava += QStringLiteral("\n… a %1 dalších chybných řádků.").arg(chybnych - kVypsanych);
        if (v.transakceVracena)
            v.zprava += QStringLiteral("\n\nOtevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny.");
        oznam(0, radku() - 1);
        return v;
    }

    // What the database now holds in the rows written, read in the same
    // transaction: the defaults, the triggers' work, the new keys.
    try {
        for (const qint64 r : menit)
            if (!precti(r) || !hlas())
                break;
        for (const qint64 r : vlozit)
            if (zruseno || !precti(r) || !hlas())
                break;
        if (zruseno) {
            v.zruseno = true;
            return v;
        }
        cteni = Prikaz();
        prikazy.clear();
        transakce->potvrd();
    } catch (const Chyba& e) {
        transakce->vratZpet();
        v.zprava = QStringLiteral("Změny nebyly uloženy, do tabulky %1 nebylo nic zapsáno.\n%2")
                       .arg(uvozHodnotu(cil.tabulka), e.zprava());
        if (predtimOtevrena && !db.transakceAktivni()) {
            v.transakceVracena = true;
            v.zprava += QStringLiteral("\n\nOtevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny.");
        }
        return v;
    }

    // Written: the result set takes what was read back; rows that are gone
    // (deleted, or removed by a trigger) leave it.
    std::vector<qint64> odebrat = mazat;
    std::vector<std::pair<qint64, qint64>> zNacteneho; // (row of the set, row of nacteno)
    qint64 i = 0;
    for (const auto& [r, nalezen] : prectene) {
        if (nalezen)
            zNacteneho.emplace_back(r, i++);
        else if (r < ulozeno)
            odebrat.push_back(r);
        else
            zNacteneho.emplace_back(r, -1);
    }
    m_sada.zacniPrepis();
    for (const auto& [r, z] : zNacteneho) {
        if (r >= ulozeno) {
            if (z < 0)
                continue; // a new row that cannot be found again (no key known)
            const qint64 novy = m_sada.pridejRadek();
            for (int c = 0; c < sloupcu; ++c)
                m_sada.prepisBunku(novy, c, nacteno.bunka(z, c));
        } else {
            for (int c = 0; c < sloupcu; ++c)
                m_sada.prepisBunku(r, c, nacteno.bunka(z, c));
        }
    }
    // A new row that cannot be found again stays as it was given.
    for (const auto& [r, z] : zNacteneho) {
        if (r < ulozeno || z >= 0)
            continue;
        const qint64 novy = m_sada.pridejRadek();
        for (int c = 0; c < sloupcu; ++c)
            if (const HodnotaImportu* hodnota = cekajici(r, sloupecTabulky(c)))
                m_sada.prepisBunku(novy, c, bunkaHodnoty(*hodnota));
    }
    std::sort(odebrat.begin(), odebrat.end());
    odebrat.erase(std::unique(odebrat.begin(), odebrat.end()), odebrat.end());
    m_sada.odeberRadky(odebrat);
    vymazVse();
    m_sada.dokonciPrepis();
    v.ulozeno = true;
    v.radku = celkem;
    oznam(0, radku() - 1);
    return v;
}
