#pragma once

#include "data/razeni.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <vector>

class SadaVysledku;
class UpravyVysledku;

// The grid's view of a result set: one column per field, titled with the
// field name; only the cells on screen are turned into text (textBunkyMrizky);
// a NULL is shaded and named for screen readers (vzhledNull). It follows the
// set's own notices: a change of fields or a closing resets it, rows stored
// during a long fetch are added as they are announced, so the grid shows the
// first rows while the rest is still coming. Its rows are the set's records
// in their order (a sort, a filter): row i shows the stored row
// ulozenyRadek(i); a new order moves the views' kept places (the current
// cell) with their rows. The column titles show the keys of the sort.
//
// A result that can be edited (UpravyVysledku) shows its pending changes:
// the records and the new rows behind them, each cell as the changes have
// it, changed cells, new rows and rows marked for deletion in colours of
// their own and named for screen readers; a cell takes a typed text
// (setData). Any other result is read-only, and the model tells why
// (kRoleDuvod).
class ModelVysledku : public QAbstractTableModel {
    Q_OBJECT

public:
    // Why the cell cannot be edited (a text; empty when it can).
    static constexpr int kRoleDuvod = Qt::UserRole + 1;
    // The cell is edited in the larger editor: a long or multi-line text, a
    // BLOB.
    static constexpr int kRoleVelkyEditor = Qt::UserRole + 2;

    explicit ModelVysledku(const SadaVysledku& sada, QObject* rodic = nullptr);
    // The pending changes of the result; none: read-only.
    void nastavUpravy(UpravyVysledku* upravy);
    bool setData(const QModelIndex& index, const QVariant& hodnota, int role = Qt::EditRole) override;

    int rowCount(const QModelIndex& rodic = {}) const override;
    int columnCount(const QModelIndex& rodic = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int sekce, Qt::Orientation smer, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The one way from a row of the grid to the row of the result set that
    // it shows: the stored row of the record (in the order of a sort or a
    // filter); a row past the records counts on past the stored rows (the
    // new rows of the edits). The pending changes are kept by it.
    qint64 radekSady(int radek) const;

    // The keys of the sort the rows follow, for the column titles: the
    // direction ("▲", "▼") and, with several keys, their order ("▲2"),
    // also in words for screen readers. A new result drops them.
    void nastavRazeni(const std::vector<KlicRazeni>& klice);
    const std::vector<KlicRazeni>& razeni() const { return m_razeni; }

private:
    void predZmenouPoradi();
    void poZmenePoradi();
    void predZmenou();
    void poZmene();
    void pribylyRadky();
    void zmenaUprav(qint64 od, qint64 po);
    bool platna(int radek, int sloupec) const;
    bool upravovana() const;
    // The rows of the result set the grid shows (its records).
    int radkuSady() const;
    // The rows there are: those of the result set and the new ones.
    int radkuCelkem() const;
    QVariant dataUprav(const QModelIndex& index, int role) const;

    const SadaVysledku& m_sada;
    UpravyVysledku* m_upravy = nullptr;
    QLocale m_mistni;
    // What the views were told: they ask for nothing outside of it.
    int m_radku = 0;
    int m_sloupcu = 0;
    bool m_vZmene = false;
    std::vector<KlicRazeni> m_razeni;
    QModelIndexList m_drzena;            // the views' kept places during a new order
    std::vector<qint64> m_drzeneRadky;   // their stored rows
};
