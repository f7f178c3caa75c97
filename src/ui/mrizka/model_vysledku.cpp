#include "mrizka/model_vysledku.h"

#include "mrizka/text_bunky.h"

#include "data/sada_vysledku.h"

#include <QHash>

#include <limits>
#include <utility>

ModelVysledku::ModelVysledku(const SadaVysledku& sada, QObject* rodic)
    : QAbstractTableModel(rodic), m_sada(sada)
{
    connect(&m_sada, &SadaVysledku::predZmenouStruktury, this, &ModelVysledku::predZmenou);
    connect(&m_sada, &SadaVysledku::poZmeneStruktury, this, &ModelVysledku::poZmene);
    connect(&m_sada, &SadaVysledku::pribylyRadky, this, &ModelVysledku::pribylyRadky);
    connect(&m_sada, &SadaVysledku::predZmenouPoradi, this, &ModelVysledku::predZmenouPoradi);
    connect(&m_sada, &SadaVysledku::poZmenePoradi, this, &ModelVysledku::poZmenePoradi);
    m_sloupcu = m_sada.pocetPoli();
    m_radku = radkuSady();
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
    m_radku = radkuSady();
    m_razeni.clear();
    if (std::exchange(m_vZmene, false))
        endResetModel();
}

qint64 ModelVysledku::radekSady(int radek) const
{
    const qint64 zaznamu = m_sada.zobrazeno();
    return radek < zaznamu ? m_sada.ulozenyRadek(radek) : m_sada.ulozeno() + (radek - zaznamu);
}

int ModelVysledku::radkuSady() const
{
    return int(qMin<qint64>(m_sada.zobrazeno(), std::numeric_limits<int>::max()));
}

void ModelVysledku::pribylyRadky()
{
    const int radku = radkuSady();
    if (m_vZmene || radku <= m_radku)
        return;
    beginInsertRows({}, m_radku, radku - 1);
    m_radku = radku;
    endInsertRows();
}

void ModelVysledku::predZmenouPoradi()
{
    if (m_vZmene)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where the views keep a place (the current cell): its stored row, so
    // that it moves with its row.
    m_drzena = persistentIndexList();
    m_drzeneRadky.clear();
    m_drzeneRadky.reserve(size_t(m_drzena.size()));
    for (const QModelIndex& i : std::as_const(m_drzena))
        m_drzeneRadky.push_back(i.row() < m_sada.zobrazeno() ? radekSady(i.row()) : -1);
}

void ModelVysledku::poZmenePoradi()
{
    if (m_vZmene)
        return;
    m_radku = radkuSady();
    // The new places of the kept rows, found in one pass over the order.
    QHash<qint64, int> misto;
    for (qint64 r : m_drzeneRadky)
        if (r >= 0)
            misto.insert(r, -1);
    if (!misto.isEmpty())
        for (int i = 0; i < m_radku; ++i) {
            const auto it = misto.find(radekSady(i));
            if (it != misto.end())
                *it = i;
        }
    QModelIndexList nove;
    nove.reserve(m_drzena.size());
    for (qsizetype i = 0; i < m_drzena.size(); ++i) {
        const int radek = misto.value(m_drzeneRadky[size_t(i)], -1);
        nove.append(radek >= 0 ? index(radek, m_drzena[i].column()) : QModelIndex());
    }
    changePersistentIndexList(m_drzena, nove);
    m_drzena.clear();
    m_drzeneRadky.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModelVysledku::nastavRazeni(const std::vector<KlicRazeni>& klice)
{
    m_razeni = klice;
    if (m_sloupcu > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_sloupcu - 1);
}

bool ModelVysledku::platna(int radek, int sloupec) const
{
    return radek >= 0 && sloupec >= 0 && radek < m_radku && sloupec < m_sloupcu && radek < m_sada.zobrazeno()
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
    const qint64 radek = radekSady(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return textBunkyMrizky(m_sada.pole(index.column()).typ, m_sada.bunka(radek, index.column()), m_mistni);
    if ((role == Qt::BackgroundRole || role == Qt::AccessibleDescriptionRole) && m_sada.jeNull(radek, index.column()))
        return vzhledNull(role);
    return {};
}

QVariant ModelVysledku::headerData(int sekce, Qt::Orientation smer, int role) const
{
    if (smer == Qt::Horizontal) {
        if (sekce < 0 || sekce >= m_sloupcu || sekce >= m_sada.pocetPoli())
            return {};
        const QString& jmeno = m_sada.pole(sekce).jmeno;
        if (role == Qt::DisplayRole)
            return jmeno + oznaceniRazeni(m_razeni, sekce);
        if (role == Qt::EditRole)
            return jmeno; // the field's name alone
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
            const QString popis = popisRazeni(m_razeni, sekce);
            return popis.isEmpty() ? jmeno : jmeno + QStringLiteral(", ") + popis;
        }
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    return sekce + 1;
}

Qt::ItemFlags ModelVysledku::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
