/*
 * Turns a result set (SadaVysledku) and, when there are any, its pending edits (UpravyVysledku)
 * into the table model the grid reads. The set's notices drive it: a change of structure brackets
 * a reset (predZmenou, poZmene), pribylyRadky appends rows, and predZmenouPoradi/poZmenePoradi
 * carry the views' persistent indexes to their rows' new places. m_radku and m_sloupcu hold the
 * counts the views were told, and they change together with the notice that tells them. Each grid
 * row reaches its data through radekSady. With editable edits, data() passes every role to
 * dataUprav, which reads cell states, errors and defaults from the edits.
 */
#include "mrizka/model_vysledku.h"

#include "mrizka/text_bunky.h"

#include "data/hodnota.h"
#include "data/sada_vysledku.h"
#include "upravy/upravy_vysledku.h"

#include <QColor>
#include <QFont>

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

void ModelVysledku::nastavUpravy(UpravyVysledku* upravy)
{
    // The count is taken inside the reset, so the views ask rowCount again; new rows count only
    // when the edits are editable (radkuCelkem).
    beginResetModel();
    m_upravy = upravy;
    m_radku = radkuCelkem();
    endResetModel();
    if (m_upravy)
        connect(m_upravy, &UpravyVysledku::zmeneno, this, &ModelVysledku::zmenaUprav);
}

bool ModelVysledku::upravovana() const
{
    // Edits that exist but cannot be edited leave the grid read-only, and data() then takes the
    // reason from them (kRoleDuvod).
    return m_upravy && m_upravy->upravitelna();
}

int ModelVysledku::radkuCelkem() const
{
    const qint64 novych = upravovana() ? m_upravy->novychRadku() : 0;
    // Rows are int in the model, so the sum is clamped. Example: 80 shown records and 2 new rows
    // give 82.
    return int(qMin<qint64>(radkuSady() + novych, std::numeric_limits<int>::max()));
}

// od..po are rows of the result set. The grid shows its stored rows in the
// order radekSady gives, so a change among them repaints the grid's rows as
// a whole (only the cells on screen are asked for again); the new rows stay
// behind them in the same order, with their own row titles.
void ModelVysledku::zmenaUprav(qint64 od, qint64 po)
{
    // Inside a reset, poZmene recounts everything, so row notices here would clash with it.
    if (m_vZmene)
        return;
    const int radku = radkuCelkem();
    // The row count is settled first, so that the indexes emitted below exist in the views.
    if (radku < m_radku) {
        beginRemoveRows({}, radku, m_radku - 1);
        m_radku = radku;
        endRemoveRows();
    } else if (radku > m_radku) {
        beginInsertRows({}, m_radku, radku - 1);
        m_radku = radku;
        endInsertRows();
    }
    // With no rows or columns, index(m_radku - 1, …) would be invalid.
    if (m_radku == 0 || m_sloupcu == 0)
        return;
    const qint64 ulozeno = m_sada.ulozeno();
    const qint64 prvniNovy = radkuSady(); // the grid's row of the first new row
    // A negative bound or a change among the stored rows cannot be placed as one grid range,
    // because the stored rows appear in sort order. The whole grid is repainted, and the new rows'
    // titles with it.
    if (od < 0 || po < 0 || od < ulozeno) {
        emit dataChanged(index(0, 0), index(m_radku - 1, m_sloupcu - 1));
        if (m_radku > prvniNovy)
            emit headerDataChanged(Qt::Vertical, int(prvniNovy), m_radku - 1);
        return;
    }
    // Example: ulozeno 100, 80 shown records, od 102 and po 103 map to grid rows 82 and 83,
    // clamped to the last row.
    od = qBound(prvniNovy, prvniNovy + (od - ulozeno), qint64(m_radku) - 1);
    po = qBound(od, prvniNovy + (po - ulozeno), qint64(m_radku) - 1);
    emit dataChanged(index(int(od), 0), index(int(po), m_sloupcu - 1));
    emit headerDataChanged(Qt::Vertical, int(od), int(po));
}

void ModelVysledku::predZmenou()
{
    // Only the first notice begins the reset. A second one before poZmene does not begin another.
    if (!std::exchange(m_vZmene, true))
        beginResetModel();
}

void ModelVysledku::poZmene()
{
    // Texts of the new result use the current default locale.
    m_mistni = QLocale();
    m_sloupcu = m_sada.pocetPoli();
    m_radku = radkuCelkem();
    // A new result drops the sort marks in the titles.
    m_razeni.clear();
    // The reset ends only if predZmenou began one.
    if (std::exchange(m_vZmene, false))
        endResetModel();
}

qint64 ModelVysledku::radekSady(int radek) const
{
    const qint64 zaznamu = m_sada.zobrazeno();
    // Example: 80 shown records and 100 stored rows. Row 79 maps to ulozenyRadek(79), row 80 to
    // 100 (the first new row), and row 81 to 101.
    return radek < zaznamu ? m_sada.ulozenyRadek(radek) : m_sada.ulozeno() + (radek - zaznamu);
}

int ModelVysledku::radkuSady() const
{
    return int(qMin<qint64>(m_sada.zobrazeno(), std::numeric_limits<int>::max()));
}

void ModelVysledku::pribylyRadky()
{
    const int radku = radkuCelkem();
    // This only adds rows. Fewer rows, or rows during a reset, are left to the other notices.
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
    // VerticalSortHint tells the views that only the rows move.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where the views keep a place (the current cell): its stored row, so
    // that it moves with its row.
    m_drzena = persistentIndexList();
    m_drzeneRadky.clear();
    m_drzeneRadky.reserve(size_t(m_drzena.size()));
    // Stored row numbers stay the same across a new order; grid rows do not.
    for (const QModelIndex& i : std::as_const(m_drzena))
        m_drzeneRadky.push_back(radekSady(i.row()));
}

void ModelVysledku::poZmenePoradi()
{
    if (m_vZmene)
        return;
    m_radku = radkuCelkem();
    // The new places of the kept rows, found in one pass over the order.
    QHash<qint64, int> misto;
    // A kept row starts at -1, meaning not found in the new order.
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
        // A kept row no longer shown (for example, filtered out) gets an invalid index.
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
    // Titles are repainted so the sort marks change.
    if (m_sloupcu > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_sloupcu - 1);
}

bool ModelVysledku::platna(int radek, int sloupec) const
{
    // Checked against both the told counts and the set's live counts, since the set can shrink
    // before its notice reaches the model.
    return radek >= 0 && sloupec >= 0 && radek < m_radku && sloupec < m_sloupcu && radek < radkuCelkem()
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
    // With editable edits, every role comes from the edits.
    if (upravovana())
        return dataUprav(index, role);
    // In a read-only grid the reason is the edits' own, or empty when there are no edits.
    if (role == kRoleDuvod)
        return m_upravy ? m_upravy->duvod() : QString();
    const qint64 radek = radekSady(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return textBunkyMrizky(m_sada.pole(index.column()).typ, m_sada.bunka(radek, index.column()), m_mistni);
    // A NULL gets the same look for the eye (background) and for screen readers (description).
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
    // New rows are titled "+n" from 1: with 100 stored rows, stored row 101 shows "+2". Other rows
    // are numbered from 1.
    if (upravovana() && m_upravy->jeNovy(radekSady(sekce)))
        return QStringLiteral("+%1").arg(radekSady(sekce) - m_sada.ulozeno() + 1);
    return sekce + 1;
}

Qt::ItemFlags ModelVysledku::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when the edits give no reason against it.
    if (upravovana() && platna(index.row(), index.column())
        && m_upravy->duvodBunky(radekSady(index.row()), index.column()).isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelVysledku::setData(const QModelIndex& index, const QVariant& hodnota, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !upravovana() || !platna(index.row(), index.column()))
        return false;
    // The edits decide whether the text is taken; their answer is returned.
    return m_upravy->nastavText(radekSady(index.row()), index.column(), hodnota.toString());
}

namespace {

// The colours of the pending changes, light enough for black text.
const QColor kZmenena(255, 243, 176);  // changed: yellow
const QColor kNova(214, 245, 214);     // new row: green
const QColor kSmazana(232, 232, 232);  // marked for deletion: grey, the text struck through
const QColor kChyba(255, 200, 200);    // refused at the last save: red

// A cell text longer than this, or with a line break, is edited in the
// larger editor.
bool proVelkyEditor(const Bunka& b, const QString& text)
{
    // A BLOB always takes the larger editor, whatever its text.
    return b.typ == SQLITE_BLOB || text.size() > kNejvicVBunce || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'));
}

} // namespace

QVariant ModelVysledku::dataUprav(const QModelIndex& index, int role) const
{
    const qint64 r = radekSady(index.row());
    const int c = index.column();
    const Bunka b = m_upravy->bunka(r, c);
    const StavBunky stav = m_upravy->stav(r, c);
    const TypPole typ = m_sada.pole(c).typ;
    switch (role) {
    case Qt::DisplayRole:
        // A cell left to its default shows the table's default text (possibly empty), not a value.
        if (stav == StavBunky::Vychozi)
            return m_upravy->vychozi(c);
        return textBunkyMrizky(typ, b, m_mistni);
    case Qt::EditRole:
        // A default cell's editor starts empty.
        return stav == StavBunky::Vychozi ? QString() : textBunky(typ, b, m_mistni);
    case Qt::ToolTipRole: {
        // The cell's own error comes before its row's error.
        QString chyba = m_upravy->chyba(r, c);
        if (chyba.isEmpty())
            chyba = m_upravy->chybaRadku(r);
        if (!chyba.isEmpty())
            return chyba;
        if (stav == StavBunky::Vychozi)
            return m_upravy->vychozi(c).isEmpty() ? QStringLiteral("Hodnotu dá databáze při uložení.")
                                                  : QStringLiteral("Výchozí hodnota tabulky: ") + m_upravy->vychozi(c);
        return textBunkyMrizky(typ, b, m_mistni);
    }
    case kRoleDuvod:
        return m_upravy->duvodBunky(r, c);
    case kRoleVelkyEditor:
        // A default cell never takes the larger editor.
        return stav != StavBunky::Vychozi && proVelkyEditor(b, textBunkyMrizky(typ, b, m_mistni));
    case Qt::ForegroundRole:
        if (stav == StavBunky::Vychozi || stav == StavBunky::Smazana)
            return QColor(110, 110, 110);
        return {};
    case Qt::FontRole:
        if (stav == StavBunky::Vychozi || stav == StavBunky::Smazana) {
            QFont pismo;
            pismo.setItalic(stav == StavBunky::Vychozi);
            pismo.setStrikeOut(stav == StavBunky::Smazana);
            return pismo;
        }
        return {};
    case Qt::BackgroundRole:
    case Qt::AccessibleDescriptionRole: {
        // An error at the last save overrides the state colour but keeps the state's words.
        const bool chyba = !m_upravy->chyba(r, c).isEmpty() || !m_upravy->chybaRadku(r).isEmpty();
        QColor podklad;
        QStringList popis;
        switch (stav) {
        case StavBunky::Zmenena: podklad = kZmenena; popis << QStringLiteral("změněno"); break;
        case StavBunky::Nova: podklad = kNova; popis << QStringLiteral("nový řádek"); break;
        case StavBunky::Vychozi:
            podklad = kNova;
            popis << QStringLiteral("nový řádek") << QStringLiteral("výchozí hodnota");
            break;
        case StavBunky::Smazana: podklad = kSmazana; popis << QStringLiteral("označeno ke smazání"); break;
        default: break;
        }
        if (chyba) {
            podklad = kChyba;
            popis << QStringLiteral("chyba při uložení");
        }
        // A default cell is not shaded as NULL, because its value comes only at save.
        const bool null = b.typ == SQLITE_NULL && stav != StavBunky::Vychozi;
        if (role == Qt::BackgroundRole) {
            if (null)
                return vzhledNull(role, podklad);
            return podklad.isValid() ? QVariant(podklad) : QVariant();
        }
        if (null)
            popis << QStringLiteral("NULL");
        return popis.isEmpty() ? QVariant() : QVariant(popis.join(QStringLiteral(", ")));
    }
    default:
        return {};
    }
}
