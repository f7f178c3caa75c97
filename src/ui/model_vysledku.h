#pragma once

#include <QAbstractTableModel>
#include <QLocale>

class SadaVysledku;

// The grid's view of a result set: one column per field, titled with the
// field name; only the cells on screen are turned into text. Read-only.
class ModelVysledku : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModelVysledku(const SadaVysledku& sada, QObject* rodic = nullptr);

    // Around any change of the set's fields or rows.
    void zacniZmenu() { beginResetModel(); }
    void dokonciZmenu();

    int rowCount(const QModelIndex& rodic = {}) const override;
    int columnCount(const QModelIndex& rodic = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int sekce, Qt::Orientation smer, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text of a cell: the value text, long values cut to their first
    // thousand characters and "…", without converting the rest.
    QString textBunky(int radek, int sloupec) const;

private:
    const SadaVysledku& m_sada;
    QLocale m_mistni;
};

// Resets a result model around a change of its set; the reset ends on every
// way out.
class ZmenaModelu {
public:
    explicit ZmenaModelu(ModelVysledku& model) : m_model(model) { m_model.zacniZmenu(); }
    ~ZmenaModelu() { m_model.dokonciZmenu(); }
    ZmenaModelu(const ZmenaModelu&) = delete;
    ZmenaModelu& operator=(const ZmenaModelu&) = delete;

private:
    ModelVysledku& m_model;
};
