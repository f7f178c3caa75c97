#pragma once

#include "data/pole.h"
#include "data/sloupce.h"
#include "data/poradi_radku.h"
#include "data/typ_pole.h"
#include "data/uloziste_bunek.h"

#include <sqlite3.h>

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

// A fetched result: its fields, every row stored compactly (a typed 16-byte
// cell per value, text and blob bytes in a shared arena), a current record
// and a change notification for the grid and the record counter.
//
// Records and stored rows: the records are the rows as they are shown. A
// sort or a filter gives them an order of stored rows (nastavPoradi); without
// one, record i is stored row i. Everything that speaks of records (the
// count, the current record, the moves, the walk) follows that order; the
// values are read by stored row, and ulozenyRadek() is the one way from a
// record to its stored row.
class SadaVysledku : public QObject {
    Q_OBJECT

public:
    using Pole = ::Pole;

    explicit SadaVysledku(QObject* rodic = nullptr);
    ~SadaVysledku() override;

    // Fetches every row of a prepared statement that has result columns and
    // opens the set on its first record. Throws Chyba (the statement's error,
    // also SQLite's "interrupted" when the run was stopped); on any way out
    // but the normal one the set is closed. While it fetches, the fields and
    // the rows stored so far can be read (ulozeno(), zverejniRadky()).
    // skrytych: how many of the last result columns are stored but are no
    // field (the rowid that the grid's edits need to find a row): nothing
    // that reads the fields sees them, bunka() reaches them by their index.
    void nacti(sqlite3* db, sqlite3_stmt* prikaz, int skrytych = 0);

    void zavri();
    bool otevrena() const { return m_otevrena; }

    int pocetPoli() const { return int(m_pole.size()); }
    // The stored columns: the fields and the hidden ones behind them.
    int ulozenychSloupcu() const { return m_sloupcu; }
    // Where each stored column comes from, as SQLite told it at the fetch
    // (empty origins when the library does not tell), and the text of the
    // statement; for finding out whether the result can be edited.
    const PuvodSloupce& puvod(int sloupec) const { return m_puvod.at(size_t(sloupec)); }
    const QByteArray& textPrikazu() const { return m_textPrikazu; }
    const Pole& pole(int i) const { return m_pole.at(i); }
    int indexPole(const QString& jmeno) const; // -1 when there is none

    // Rows stored so far: during a fetch the complete rows fetched, after it
    // the record count.
    qint64 ulozeno() const { return m_ulozeno; }
    // Tells the grid about the rows stored since it was last told
    // (pribylyRadky); called now and then during a long fetch.
    void zverejniRadky();

    // The order of the records: stored row numbers, those that a filter lets
    // through, in the order of a sort. The current record keeps its stored
    // row when that row is shown; otherwise the first record becomes the
    // current one. filtrovano: some rows are left out. Fetching and closing
    // drop the order.
    void nastavPoradi(PoradiRadku poradi, bool filtrovano);
    // Back to the stored order, every row shown.
    void zrusPoradi();
    bool maPoradi() const { return m_maPoradi; }
    bool filtrovana() const { return m_maPoradi && m_filtrovano; }
    const PoradiRadku& poradi() const { return m_poradi; }
    // The stored row of the record at 0-based position zaznam.
    qint64 ulozenyRadek(qint64 zaznam) const { return m_maPoradi ? qint64(m_poradi[zaznam]) : zaznam; }
    // The stored row of the current record; -1 when there is none.
    qint64 radekZaznamu() const { return m_pocet == 0 ? -1 : ulozenyRadek(m_pozice); }
    // The rows the grid shows: during a fetch the rows stored so far, then
    // the records.
    qint64 zobrazeno() const { return m_maPoradi ? m_poradi.size() : m_ulozeno; }

    // Records: numbered from 1; 0 means no current record.
    qint64 pocetZaznamu() const { return m_pocet; }
    qint64 cisloZaznamu() const { return m_pocet == 0 ? 0 : m_pozice + 1; }
    // Past the last record (after dalsi() on the last record).
    bool eof() const { return m_eof; }
    void prvni();
    void predchozi();
    void dalsi();
    void posledni();
    void presunNa(qint64 cislo);

    // Values by 0-based stored row and column.
    int typHodnoty(qint64 radek, int sloupec) const { return bunka(radek, sloupec).typ; }
    bool jeNull(qint64 radek, int sloupec) const { return typHodnoty(radek, sloupec) == SQLITE_NULL; }
    qint64 cislo(qint64 radek, int sloupec) const { return bunka(radek, sloupec).cislo; }
    double realne(qint64 radek, int sloupec) const { return bunka(radek, sloupec).realne; }
    // Bytes of a text (UTF-8) or blob value; empty for other kinds.
    QByteArrayView bajty(qint64 radek, int sloupec) const;
    // The stored value as text: text as stored, numbers in C notation,
    // blobs as their bytes read as UTF-8, NULL as empty.
    QString surovyText(qint64 radek, int sloupec) const;

    // While suspended, moves do not notify; resuming notifies once.
    void pozastav();
    void obnov();
    bool pozastavena() const { return m_pozastaveno > 0; }

    // Bytes held by the rows (cells and arena), for measurements.
    qint64 obsazenaPamet() const;

    // Saved edits written back into the stored rows, so that the set holds
    // what the database now holds: between zacniPrepis() and
    // dokonciPrepis() cells are overwritten (their bytes copied), rows
    // appended (NULL in every column until written) and removed; the grid
    // is told once, as after a fetch. The current record stays where it
    // was, within the rows left.
    void zacniPrepis();
    void prepisBunku(qint64 radek, int sloupec, const Bunka& hodnota);
    qint64 pridejRadek();
    // serazene: row indexes, ascending, each once.
    void odeberRadky(const std::vector<qint64>& serazene);
    void dokonciPrepis();
    bool vPrepisu() const { return m_vPrepisu; }

signals:
    // The data or the current record changed (also when the set opened).
    void zmenaDat();
    // Around a change of the fields or a removal of the rows (closing, the
    // start of a fetch): the grid forgets what it showed.
    void predZmenouStruktury();
    void poZmeneStruktury();
    // Rows were stored behind the ones the grid was told of before.
    void pribylyRadky();
    // Around a change of the order of the records (a sort, a filter).
    void predZmenouPoradi();
    void poZmenePoradi();

public:
    // The stored cell of a value, for the value texts.
    const Bunka& bunka(qint64 radek, int sloupec) const { return m_bunky.bunka(radek, sloupec); }

private:
    void oznam();
    void nastavPozici(qint64 pozice, bool eof);
    void odvodTypy(const std::vector<bool>& aliasy);

    std::vector<Pole> m_pole;
    std::vector<PuvodSloupce> m_puvod;
    QByteArray m_textPrikazu;
    bool m_vPrepisu = false;
    int m_sloupcu = 0;
    UlozisteBunek m_bunky;
    PoradiRadku m_poradi;
    bool m_maPoradi = false;
    bool m_filtrovano = false;
    qint64 m_pocet = 0;
    qint64 m_ulozeno = 0;
    qint64 m_zverejneno = 0;
    qint64 m_pozice = 0;
    bool m_eof = false;
    bool m_otevrena = false;
    int m_pozastaveno = 0;
};
