/*
 * Shows the in-memory import table in a Qt view and writes the user's edits back into it. Cells
 * are read from TabulkaImportu by row and column only when a view asks, and typed text goes
 * through prevedText with m_formaty, which is built from the locale taken at construction or at
 * the last reset, then is stored with uprav. Callers wrap any change of fields or records in
 * zacniZmenu and dokonciZmenu, and the end of the reset also picks up changed regional settings.
 * The header can show declared types and the detected ones.
 */
#include "import/model_importu.h"

#include "dialogy/dialogy.h"
#include "mrizka/text_bunky.h"

#include "import/prevod.h"
#include "import/tabulka_importu.h"

#include <QColor>
#include <limits>

// m_formaty is built from m_mistni, so m_mistni must stay declared before m_formaty in the class,
// because members are initialised in declaration order.
ModelImportu::ModelImportu(TabulkaImportu& tabulka, QObject* rodic)
    : QAbstractTableModel(rodic), m_tabulka(tabulka), m_formaty(std::make_unique<MistniFormaty>(m_mistni))
{
}

ModelImportu::~ModelImportu() = default;

void ModelImportu::dokonciZmenu()
{
    // The formats are rebuilt only when the default locale differs, and this happens before
    // endResetModel so the views re-read every cell with the new settings.
    if (m_mistni != QLocale()) {
        m_mistni = QLocale();
        m_formaty = std::make_unique<MistniFormaty>(m_mistni);
    }
    endResetModel();
}

int ModelImportu::rowCount(const QModelIndex& rodic) const
{
    if (rodic.isValid() || !m_tabulka.otevrena())
        return 0;
    // The table counts records as qint64 while Qt models use int, so the count is clamped and any
    // rows past INT_MAX are not shown.
    return int(qMin<qint64>(m_tabulka.pocetZaznamu(), std::numeric_limits<int>::max()));
}

int ModelImportu::columnCount(const QModelIndex& rodic) const
{
    if (rodic.isValid() || !m_tabulka.otevrena())
        return 0;
    return m_tabulka.pocetPoli();
}

QVariant ModelImportu::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Bunka b = m_tabulka.bunka(index.row(), index.column());
    // For column 0 the grey background is returned before the NULL look, so the NULL shading never
    // shows there; its accessible description still goes through the NULL check.
    if (role == Qt::BackgroundRole || role == Qt::AccessibleDescriptionRole) {
        // The key column is plain grey: its values come from the database,
        // it is empty in every row until then.
        if (role == Qt::BackgroundRole && index.column() == 0)
            return QColor(230, 230, 230);
        if (b.typ == SQLITE_NULL)
            return vzhledNull(role);
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    const TypPole typ = m_tabulka.pole(index.column()).typ;
    // A cell being edited has the whole value.
    if (role == Qt::EditRole)
        return textBunky(typ, b, m_mistni);
    return textBunkyMrizky(typ, b, m_mistni);
}

bool ModelImportu::setData(const QModelIndex& index, const QVariant& hodnota, int role)
{
    // Going through flags also refuses the auto-increment column and out-of-range indices when
    // setData is called directly rather than from an editor.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = hodnota.toString();
    const TabulkaImportu::Pole& pole = m_tabulka.pole(index.column());
    HodnotaImportu h;
    QString duvod;
    // If the conversion fails the cell is not touched, so the grid goes on showing the old value.
    if (!prevedText(text.toUtf8(), pole.typ, *m_formaty, h, &duvod)) {
        Zprava_Varovani(QStringLiteral("Import XML"),
                        QStringLiteral("Hodnotu %1 nelze uložit do sloupce %2: %3.\nPůvodní hodnota zůstává.")
                            .arg(uvozHodnotu(text), uvozHodnotu(pole.jmeno), duvod));
        return false;
    }
    m_tabulka.uprav(index.row(), index.column(), h);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
    return true;
}

void ModelImportu::ukazTypy(bool ano, const QStringList& odhad)
{
    // An unchanged call returns without repainting, and the signal is skipped for zero columns
    // because the range 0..-1 is not valid.
    if (ano == m_typy && odhad == m_odhad)
        return;
    m_typy = ano;
    m_odhad = odhad;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant ModelImportu::headerData(int sekce, Qt::Orientation smer, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (smer == Qt::Horizontal) {
        if (sekce < 0 || sekce >= columnCount())
            return {};
        const auto& pole = m_tabulka.pole(sekce);
        if (m_typy) {
            // The odhad list may be shorter than the columns, and a missing entry counts as no
            // estimate; for example a column cena declared INTEGER with odhad REAL shows
            // "cena\nINTEGER (odhad REAL)", and with odhad INTEGER it shows "cena\nINTEGER".
            const QString odhad = sekce < m_odhad.size() ? m_odhad.at(sekce) : QString();
            if (!odhad.isEmpty() && odhad != pole.deklarovanyTyp)
                return QStringLiteral("%1\n%2 (odhad %3)").arg(pole.jmeno, pole.deklarovanyTyp, odhad);
            return pole.jmeno + QLatin1Char('\n') + pole.deklarovanyTyp;
        }
        return pole.jmeno;
    }
    // Rows are numbered from 1, so section 0 shows 1.
    return sekce + 1;
}

Qt::ItemFlags ModelImportu::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() != m_tabulka.autoInc())
        f |= Qt::ItemIsEditable;
    return f;
}
