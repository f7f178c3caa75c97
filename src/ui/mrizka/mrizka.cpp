#include "mrizka/mrizka.h"

#include "mrizka/model_vysledku.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

Mrizka::Mrizka(QWidget* rodic) : QTableView(rodic) {}

bool Mrizka::edit(const QModelIndex& index, EditTrigger spoustec, QEvent* udalost)
{
    // Tab from a cell's editor opens the next cell's: not for a cell that
    // has the larger editor (a line would not hold its text); the cell
    // only becomes current.
    if (spoustec == AllEditTriggers && index.isValid() && model()
        && model()->data(index, ModelVysledku::kRoleVelkyEditor).toBool())
        return false;
    const bool uzivatel = spoustec == DoubleClicked || spoustec == EditKeyPressed || spoustec == AnyKeyPressed;
    if (uzivatel && index.isValid() && state() != EditingState && model()) {
        // A key that types nothing (arrows, Ctrl with a letter) edits nothing.
        QString napsano;
        if (spoustec == AnyKeyPressed && udalost && udalost->type() == QEvent::KeyPress) {
            const auto* klavesa = static_cast<const QKeyEvent*>(udalost);
            napsano = klavesa->text();
            if (napsano.isEmpty() || !napsano.at(0).isPrint()
                || (klavesa->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                return QTableView::edit(index, spoustec, udalost);
        }
        if (!(model()->flags(index) & Qt::ItemIsEditable)) {
            const QString duvod = model()->data(index, ModelVysledku::kRoleDuvod).toString();
            if (!duvod.isEmpty())
                emit upravaOdmitnuta(index, duvod);
            return QTableView::edit(index, spoustec, udalost);
        }
        if (model()->data(index, ModelVysledku::kRoleVelkyEditor).toBool()) {
            emit upravitVOkne(index, napsano);
            return true;
        }
    }
    return QTableView::edit(index, spoustec, udalost);
}

bool Mrizka::potvrdUpravu()
{
    auto* delegat = qobject_cast<DelegatUprav*>(itemDelegate());
    QWidget* editor = delegat ? delegat->editor() : nullptr;
    if (!upravuje() || !editor)
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void Mrizka::zrusUpravu()
{
    auto* delegat = qobject_cast<DelegatUprav*>(itemDelegate());
    QWidget* editor = delegat ? delegat->editor() : nullptr;
    if (upravuje() && editor)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

QWidget* DelegatUprav::createEditor(QWidget* rodic, const QStyleOptionViewItem& volby, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(rodic, volby, index);
    if (auto* radek = qobject_cast<QLineEdit*>(editor))
        radek->setObjectName(QStringLiteral("EditorBunky"));
    m_editor = editor;
    return editor;
}

void DelegatUprav::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Once: a change of the model while the cell is edited leaves what the
    // user typed alone.
    if (editor->property("puvodni").isValid())
        return;
    auto* radek = qobject_cast<QLineEdit*>(editor);
    if (!radek) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    radek->setText(text);
    radek->setModified(false);
    editor->setProperty("puvodni", text);
}

void DelegatUprav::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* radek = qobject_cast<QLineEdit*>(editor);
    if (!radek) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Untouched, or typed back to what it was: no change (a NULL, whose
    // text is empty, stays NULL unless the user typed and emptied it).
    const QString puvodni = editor->property("puvodni").toString();
    if (radek->text() == puvodni && (!radek->isModified() || !puvodni.isEmpty()))
        return;
    model->setData(index, radek->text(), Qt::EditRole);
}

QTableView* vytvorMrizku(QWidget* rodic, QAbstractItemModel* model)
{
    auto* mrizka = new Mrizka(rodic);
    mrizka->setObjectName(QStringLiteral("DBGrid1"));
    mrizka->setModel(model);
    // A range of cells for copying (Shift, Ctrl, dragging); the current
    // cell stays the current record.
    mrizka->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mrizka->setWordWrap(false);
    mrizka->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    mrizka->verticalHeader()->setDefaultSectionSize(mrizka->fontMetrics().height() + 6);
    mrizka->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    mrizka->horizontalHeader()->setDefaultSectionSize(60);
    return mrizka;
}
