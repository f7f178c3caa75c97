#pragma once

#include <QAbstractTableModel>
#include <QLocale>

class SadaVysledku;

// The grid's view of a result set: one column per field, titled with the
// field name; only the cells on screen are turned into text (textBunkyMrizky);
// a NULL is shaded and named for screen readers (vzhledNull). Read-only. It
// follows the set's own notices: a change of fields or a closing resets it,
// rows stored during a long fetch are added as they are announced, so the
// grid shows the first rows while the rest is still coming.
class ModelVysledku : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModelVysledku(const SadaVysledku& sada, QObject* rodic = nullptr);

    int rowCount(const QModelIndex& rodic = {}) const override;
    int columnCount(const QModelIndex& rodic = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int sekce, Qt::Orientation smer, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void predZmenou();
    void poZmene();
    void pribylyRadky();
    bool platna(int radek, int sloupec) const;

    const SadaVysledku& m_sada;
    QLocale m_mistni;
    // What the views were told: they ask for nothing outside of it.
    int m_radku = 0;
    int m_sloupcu = 0;
    bool m_vZmene = false;
};
