#pragma once

#include "data/mistni_cisla.h"
#include "data/prubeh.h"
#include "data/uloziste_bunek.h"
#include "import/prevod.h"
#include "sqlite/spojeni.h"
#include "upravy/upravitelnost.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class SadaVysledku;

// How a cell of an edited result differs from what was read.
enum class StavBunky : quint8 {
    Puvodni,  // as read
    Zmenena,  // a new value waits to be saved
    Vychozi,  // a cell of a new row left to the table's default
    Nova,     // a cell of a new row given a value
    Smazana,  // a cell of a row marked for deletion
};

// The pending changes of an edited result, kept beside the result set: the
// rows are the set's stored rows (by their index in the set, whatever order
// the grid shows them in) and the new rows behind them (index
// sada.ulozeno() + k). Only the changed cells are held; the set itself is
// not copied. Every change is a step that zpet() takes back and znovu()
// makes again.
//
// Saving writes everything in one transaction, or in a savepoint when one is
// open: first the deletions, then the changed rows, then the new ones. Each
// changed or deleted row is found by its key and by the values that were
// read (the changed columns of a changed row, every column of a deleted
// one), so that a row that someone else changed or deleted since is a
// conflict. Any conflict or refused row writes nothing and keeps every
// pending change, with the failing rows and cells marked. After a save the
// set holds what the database now holds in the saved rows (defaults, what
// triggers did, new keys).
class UpravyVysledku : public QObject {
    Q_OBJECT

public:
    explicit UpravyVysledku(SadaVysledku& sada, QObject* rodic = nullptr);
    ~UpravyVysledku() override;

    // After a fetch: what the result edits or why it cannot be edited. Any
    // pending change is dropped. The regional settings of the moment are
    // the ones typed values are read in.
    void nastav(Upravitelnost u);
    // The result cannot be edited (no result, another one fetched).
    void vypni(const QString& duvod = QString());
    bool upravitelna() const;
    // Why the result cannot be edited.
    QString duvod() const;
    const CilUprav& cil() const { return m_u.cil; }

    // Why a column or a cell cannot be changed (a generated column, a row
    // marked for deletion); empty when it can.
    QString duvodSloupce(int sloupec) const;
    QString duvodBunky(qint64 radek, int sloupec) const;

    // The stored rows and the new ones behind them.
    qint64 radku() const;
    qint64 novychRadku() const { return qint64(m_nove.size()); }
    bool jeNovy(qint64 radek) const;
    bool jeSmazany(qint64 radek) const { return m_smazane.count(radek) > 0; }

    // The value shown: the pending one, else the one read; NULL for a cell
    // of a new row left to its default.
    Bunka bunka(qint64 radek, int sloupec) const;
    StavBunky stav(qint64 radek, int sloupec) const;
    // The DEFAULT of the column's table column, as the schema writes it.
    QString vychozi(int sloupec) const;
    // What was wrong with a cell or its row at the last save; empty: nothing.
    QString chyba(qint64 radek, int sloupec) const;
    QString chybaRadku(qint64 radek) const;

    // Changes; false when the cell cannot be changed (duvodBunky says why).
    // A text becomes a value of the field's type as the import reads it; a
    // text that is no value of the type stays the text it is (a STRICT
    // table refuses it when saved); an empty text is the empty text, never
    // NULL. A BLOB cell takes a hexadecimal text as the bytes it writes.
    bool nastavText(qint64 radek, int sloupec, const QString& text);
    bool nastavNull(qint64 radek, int sloupec);
    bool nastavHodnotu(qint64 radek, int sloupec, const HodnotaImportu& hodnota);
    // A new row behind the others, every column left to its default; its
    // index.
    qint64 pridejRadek();
    // Marks the rows for deletion; when all of them are marked already,
    // takes the marks off. A new row marked for deletion is not saved.
    void smazRadky(std::vector<qint64> radky);

    bool lzeZpet() const { return m_hotove > 0; }
    bool lzeZnovu() const { return m_hotove < m_kroky.size(); }
    bool zpet();
    bool znovu();

    // Pending changes: changed cells of the rows kept, new rows kept, rows
    // marked for deletion.
    qint64 pocetZmen() const;
    void zahod();

    struct VysledekUlozeni {
        bool ulozeno = false;  // written (also when nothing was pending)
        bool zruseno = false;  // the progress callback stopped it; nothing written
        // SQLite ended a transaction that was open before the save (the
        // user's own), with its earlier changes.
        bool transakceVracena = false;
        QString zprava;        // what went wrong, every failing row named
        qint64 radku = 0;      // rows written
    };
    // Throws only what the progress callback throws (nothing written then).
    VysledekUlozeni uloz(Spojeni& db, const Prubeh& prubeh = {});

    // Uses RETURNING where the library has it (3.35); without it the keys
    // of new rows come from sqlite3_last_insert_rowid and the values they
    // were given. Off: the way of older libraries, for tests.
    void nastavReturning(bool ano) { m_returning = ano; }

signals:
    // Cells of the rows od..po changed (value, state or mark); the number
    // of rows may have changed too (radku()).
    void zmeneno(qint64 od, qint64 po);

private:
    struct Krok {
        enum class Druh { Bunka, Radek, Smazani } druh = Druh::Bunka;
        qint64 radek = 0;
        int sloupecTabulky = 0;
        std::optional<HodnotaImportu> pred, po;
        std::vector<qint64> radky;
        bool oznacit = true;
    };

    qint64 klic(qint64 radek, int sloupecTabulky) const;
    int sloupecTabulky(int sloupec) const;
    const HodnotaImportu* cekajici(qint64 radek, int sloupecTabulky) const;
    void nastavCekajici(qint64 radek, int sloupecTabulky, const std::optional<HodnotaImportu>& hodnota);
    void oznac(const std::vector<qint64>& radky, bool oznacit);
    void proved(const Krok& krok, bool zpatky);
    void pridejKrok(Krok krok);
    void vymazVse();
    void oznam(qint64 od, qint64 po);
    void vymazChyby();

    SadaVysledku& m_sada;
    Upravitelnost m_u;
    std::unique_ptr<MistniFormaty> m_formaty;
    bool m_returning = true;
    // The first result column of each table column (-1: none), for the
    // values read.
    std::vector<int> m_prvniSloupec;

    std::unordered_map<qint64, HodnotaImportu> m_cekajici; // (row, table column) -> value
    std::unordered_map<qint64, int> m_cekajicichVRadku;    // stored rows only
    std::unordered_set<qint64> m_smazane;
    std::vector<char> m_nove; // one per new row
    qint64 m_zmenenychBunek = 0; // pending cells in stored rows
    qint64 m_bunekVSmazanych = 0; // of them, in rows marked for deletion
    qint64 m_smazanychNovych = 0;

    std::vector<Krok> m_kroky;
    size_t m_hotove = 0;

    std::unordered_map<qint64, QString> m_chybyBunek;
    std::unordered_map<qint64, QString> m_chybyRadku;
};
