#pragma once

#include "data/hodnota.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <memory>

class TabulkaImportu;

// The import window's grid over the in-memory table: one column per field,
// only the cells on screen turned into text (textBunkyMrizky, as the result
// grid), the first column grey, a NULL shaded (vzhledNull). A value
// typed into a cell is converted by the column's type under the regional
// settings; a value the column cannot take is refused with a message and the
// old value stays. The auto-increment column cannot be edited (its keys come
// from the database).
class ModelImportu : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModelImportu(TabulkaImportu& tabulka, QObject* rodic = nullptr);
    ~ModelImportu() override;

    // Around any change of the table's fields or records.
    void zacniZmenu() { beginResetModel(); }
    void dokonciZmenu();
    // The header names each column's declared type under its name (the
    // types of a new table, shown before it is created); a type the user
    // chose is followed by the detected one (odhad, per column) when they
    // differ.
    void ukazTypy(bool ano, const QStringList& odhad = {});

    int rowCount(const QModelIndex& rodic = {}) const override;
    int columnCount(const QModelIndex& rodic = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& hodnota, int role = Qt::EditRole) override;
    QVariant headerData(int sekce, Qt::Orientation smer, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TabulkaImportu& m_tabulka;
    QLocale m_mistni;
    std::unique_ptr<MistniFormaty> m_formaty;
    bool m_typy = false;
    QStringList m_odhad;
};
