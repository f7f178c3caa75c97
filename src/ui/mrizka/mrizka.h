#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class QAbstractItemModel;
class QWidget;

// The data grid "DBGrid1" over a model, as the main window and the import
// window show it: cells selected one by one or in ranges, no word wrap, fixed row
// heights (a million rows scroll without measuring any of them), columns 60
// pixels wide until the user or the program sets them.
//
// Where the user tries to edit a cell (typing, F2, a double click) that the
// model keeps read-only and gives a reason for (ModelVysledku::kRoleDuvod),
// the grid says why (upravaOdmitnuta); a cell that the model wants edited in
// the larger editor (kRoleVelkyEditor) asks for it (upravitVOkne, with the
// text typed, if any) instead of opening the editor in the cell.
class Mrizka : public QTableView {
    Q_OBJECT

public:
    explicit Mrizka(QWidget* rodic = nullptr);

    // Commits the text of a cell being edited, as Enter does; false when no
    // cell was being edited.
    bool potvrdUpravu();
    // Closes the editor of a cell being edited without taking its text.
    void zrusUpravu();
    bool upravuje() const { return state() == QAbstractItemView::EditingState; }

signals:
    void upravaOdmitnuta(const QModelIndex& index, const QString& duvod);
    void upravitVOkne(const QModelIndex& index, const QString& napsano);

protected:
    bool edit(const QModelIndex& index, EditTrigger spoustec, QEvent* udalost) override;
};

// The editor of a grid cell: a line of text holding the cell's whole value
// text. It keeps the value unless the user changed it: a cell passed over
// with Tab, its editor opened and closed untouched, stays as it is (a NULL
// stays NULL); an emptied cell becomes the empty text. Enter and Tab commit,
// Esc cancels only this edit, and losing the focus commits (the text is
// never lost).
class DelegatUprav : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* rodic, const QStyleOptionViewItem& volby, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The editor open now, or nullptr.
    QWidget* editor() const { return m_editor; }

private:
    mutable QPointer<QWidget> m_editor;
};

QTableView* vytvorMrizku(QWidget* rodic, QAbstractItemModel* model);
