#include "mrizka/model_vysledku.h"

#include "data/hodnota.h"
#include "data/sada_vysledku.h"

#include <limits>
#include <utility>

namespace {
// A grid cell shows the start of a long value; the dumps show all of it.
constexpr qsizetype kNejvicVBunce = 1000;
}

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
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        if (m_sada.typHodnoty(index.row(), index.column()) == SQLITE_BLOB
            && m_sada.bajty(index.row(), index.column()).size() > kNejvicVBunce / 2)
            return QStringLiteral("(BLOB, %1 B)").arg(m_sada.bajty(index.row(), index.column()).size());
        return textBunky(index.row(), index.column());
    }
    return {};
}

QString ModelVysledku::textBunky(int radek, int sloupec) const
{
    QString text;
    const QByteArrayView bajty = m_sada.bajty(radek, sloupec);
    if (m_sada.typHodnoty(radek, sloupec) == SQLITE_TEXT && bajty.size() > 4 * kNejvicVBunce) {
        // A long text is its own value text: only its start is converted,
        // cut at the start of a UTF-8 character.
        qsizetype n = 4 * kNejvicVBunce;
        while (n > 0 && (static_cast<unsigned char>(bajty[n]) & 0xC0) == 0x80)
            --n;
        text = QString::fromUtf8(bajty.first(n));
    } else {
        text = textHodnoty(m_sada, radek, sloupec, m_mistni);
    }
    if (text.size() > kNejvicVBunce) {
        qsizetype n = kNejvicVBunce;
        if (text.at(n - 1).isHighSurrogate())
            --n;
        text = text.left(n) + QChar(0x2026);
    }
    return text;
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
