#include "mrizka/model_vysledku.h"

#include "mrizka/text_bunky.h"

#include "data/sada_vysledku.h"

#include <limits>
#include <utility>

ModelVysledku::ModelVysledku(const SadaVysledku& sada, QObject* rodic)
    : QAbstractTableModel(rodic), m_sada(sada)
{
    connect(&m_sada, &SadaVysledku::predZmenouStruktury, this, &ModelVysledku::predZmenou);
    connect(&m_sada, &SadaVysledku::poZmeneStruktury, this, &ModelVysledku::poZmene);
    connect(&m_sada, &SadaVysledku::pribylyRadky, this, &ModelVysledku::pribylyRadky);
    m_sloupcu = m_sada.pocetPoli();
    m_radku = int(qMin<qint64>(m_sada.ulozeno(), std::numeric_limits<int>::max()));
}

void ModelVysledku::predZmenou()
{
    if (!std::exchange(m_vZmene, true))
        beginResetModel();
}

void ModelVysledku::poZmene()
{
    m_mistni = QLocale();
    m_sloupcu = m_sada.pocetPoli();
    m_radku = int(qMin<qint64>(m_sada.ulozeno(), std::numeric_limits<int>::max()));
    if (std::exchange(m_vZmene, false))
        endResetModel();
}

void ModelVysledku::pribylyRadky()
{
    const int radku = int(qMin<qint64>(m_sada.ulozeno(), std::numeric_limits<int>::max()));
    if (m_vZmene || radku <= m_radku)
        return;
    beginInsertRows({}, m_radku, radku - 1);
    m_radku = radku;
    endInsertRows();
}

bool ModelVysledku::platna(int radek, int sloupec) const
{
    return radek >= 0 && sloupec >= 0 && radek < m_radku && sloupec < m_sloupcu && radek < m_sada.ulozeno()
        && sloupec < m_sada.pocetPoli();
}

int ModelVysledku::rowCount(const QModelIndex& rodic) const
{
    return rodic.isValid() ? 0 : m_radku;
}

int ModelVysledku::columnCount(const QModelIndex& rodic) const
{
    return rodic.isValid() ? 0 : m_sloupcu;
}

QVariant ModelVysledku::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !platna(index.row(), index.column()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return textBunkyMrizky(m_sada.pole(index.column()).typ, m_sada.bunka(index.row(), index.column()), m_mistni);
    if ((role == Qt::BackgroundRole || role == Qt::AccessibleDescriptionRole)
        && m_sada.jeNull(index.row(), index.column()))
        return vzhledNull(role);
    return {};
}

QVariant ModelVysledku::headerData(int sekce, Qt::Orientation smer, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (smer == Qt::Horizontal) {
        if (sekce >= 0 && sekce < m_sloupcu && sekce < m_sada.pocetPoli())
            return m_sada.pole(sekce).jmeno;
        return {};
    }
    return sekce + 1;
}

Qt::ItemFlags ModelVysledku::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
