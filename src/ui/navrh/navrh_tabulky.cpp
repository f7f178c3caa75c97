/*
 * Table design dialog. It edits a table's name, its WITHOUT ROWID and STRICT flags, its columns,
 * its table constraints and its indexes in three grids, and shows the planned SQL on a fourth tab.
 * The constructor fills the grids from the optional original definition (none means a new table)
 * and snapshots definice() into m_pocatek. definice() rebuilds a DefiniceTabulky from the grids on
 * each call; rows carry their original index or name under kPuvodni, so a renamed or moved item
 * still links to what it was. The primary key's order is kept apart in m_poradiKlice as row ids.
 * Obnovit_SQL and Tl_ProvestClick hand the original and the new definition to naplanujZmenu;
 * Tl_ProvestClick then runs the plan and records it.
 */
#include "navrh/navrh_tabulky.h"

#include "dialogy/dialogy.h"
#include "dialogy/okno_prubehu.h"
#include "dialogy/zaneprazdneni.h"
#include "editor/editor_sql.h"

#include "data/schema.h"
#include "sql/tokeny.h"
#include "sqlite/chyba.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A column row keeps this value through moves and renames. For index rows it is the original name
// as a string, empty for a new index.
constexpr int kPuvodni = Qt::UserRole;  // the column's index in the table read (-1: new); an index's or constraint's original
// Ids come from m_dalsiId++ in naplnSloupec and are not reused within one dialog. Row numbers
// shift on insert, remove and move, but an id stays with its row's cells.
constexpr int kId = Qt::UserRole + 1;   // a row's own number (for the key's order)

// A cell chosen from a list: offered values, and for an editable list any
// text besides.
class DelegatVolby : public QStyledItemDelegate {
public:
    DelegatVolby(QStringList volby, bool upravitelne, QObject* rodic)
        : QStyledItemDelegate(rodic), m_volby(std::move(volby)), m_upravitelne(upravitelne)
    {
    }

    // Each edit gets a new combo box. NoInsert keeps typed text out of the offered items, so every
    // cell sees the same list.
    QWidget* createEditor(QWidget* rodic, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* cb = new QComboBox(rodic);
        cb->setEditable(m_upravitelne);
        if (m_upravitelne)
            cb->setInsertPolicy(QComboBox::NoInsert);
        cb->addItems(m_volby);
        return cb;
    }
    // An editable box shows the cell's text as it is and selects it, so typing replaces it. A
    // fixed list picks the matching item, or item 0 when findText gives -1; in the action lists
    // item 0 is the empty entry.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* cb = static_cast<QComboBox*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (m_upravitelne) {
            cb->setEditText(text);
            cb->lineEdit()->selectAll();
        } else {
            cb->setCurrentIndex(qMax(0, cb->findText(text)));
        }
    }
    // The current text is stored even when it is not in the list, for example a table name typed
    // by hand.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList m_volby;
    bool m_upravitelne;
};

QTableWidgetItem* textovaBunka(const QString& text)
{
    return new QTableWidgetItem(text);
}

// Without Qt::ItemIsEditable, the grid's edit triggers open no text editor here; only the check
// state can change.
QTableWidgetItem* zaskrtavaciBunka(bool zaskrtnuto)
{
    auto* p = new QTableWidgetItem;
    p->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    p->setCheckState(zaskrtnuto ? Qt::Checked : Qt::Unchecked);
    return p;
}

// A missing item reads as empty text, so callers need no null check.
QString text(const QTableWidget* t, int radek, int sloupec)
{
    const QTableWidgetItem* p = t->item(radek, sloupec);
    return p ? p->text() : QString();
}

// A missing item counts as unchecked.
bool zaskrtnuto(const QTableWidget* t, int radek, int sloupec)
{
    const QTableWidgetItem* p = t->item(radek, sloupec);
    return p && p->checkState() == Qt::Checked;
}

QPushButton* noveTlacitko(const QString& text, const char* jmeno, QWidget* rodic)
{
    auto* t = new QPushButton(text, rodic);
    t->setObjectName(QLatin1String(jmeno));
    // None of the dialog's buttons is auto-default, so none becomes the default button just by
    // taking the focus.
    t->setAutoDefault(false);
    return t;
}

// A grid starts with no rows. Single selection of items makes currentRow() the row that the add,
// remove and move buttons act on.
QTableWidget* mrizka(const char* jmeno, const QStringList& zahlavi, QWidget* rodic)
{
    auto* t = new QTableWidget(0, int(zahlavi.size()), rodic);
    t->setObjectName(QLatin1String(jmeno));
    t->setHorizontalHeaderLabels(zahlavi);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing any key starts editing the current cell.
    t->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                       | QAbstractItemView::EditKeyPressed);
    t->verticalHeader()->setDefaultSectionSize(22);
    return t;
}

// Compares what the dialog edits, field by field and in order, so a reordered column or index
// counts as a change. sql and zapisKlice are not compared; definice() copies both from the same
// original.
bool stejneDefinice(const DefiniceTabulky& a, const DefiniceTabulky& b)
{
    if (a.jmeno != b.jmeno || a.bezRowid != b.bezRowid || a.strict != b.strict || a.klic != b.klic
        || a.omezeni != b.omezeni || a.sloupce.size() != b.sloupce.size() || a.indexy.size() != b.indexy.size())
        return false;
    for (int i = 0; i < a.sloupce.size(); ++i)
        if (a.sloupce[i].jmeno != b.sloupce[i].jmeno || a.sloupce[i].puvodniJmeno != b.sloupce[i].puvodniJmeno
            || !a.sloupce[i].stejnaDefinice(b.sloupce[i]))
            return false;
    for (int i = 0; i < a.indexy.size(); ++i)
        if (a.indexy[i].jmeno != b.indexy[i].jmeno || a.indexy[i].puvodniJmeno != b.indexy[i].puvodniJmeno
            || !a.indexy[i].stejnaDefinice(b.indexy[i]))
            return false;
    return true;
}

} // namespace

Tnavrh_tabulky::Tnavrh_tabulky(Spojeni& spojeni, std::optional<DefiniceTabulky> puvodni, QWidget* vlastnik)
    : QDialog(vlastnik), m_spojeni(spojeni), m_puvodni(std::move(puvodni))
{
    setObjectName(QStringLiteral("navrh_tabulky"));
    setWindowTitle(m_puvodni ? QStringLiteral("Upravit tabulku „%1“").arg(m_puvodni->jmeno)
                             : QStringLiteral("Nová tabulka"));
    setSizeGripEnabled(true);
    resize(960, 520);
    auto* svisle = new QVBoxLayout(this);

    auto* horni = new QHBoxLayout;
    auto* popisek = new QLabel(QStringLiteral("&Název tabulky:"), this);
    E_Nazev = new QLineEdit(this);
    E_Nazev->setObjectName(QStringLiteral("E_Nazev"));
    popisek->setBuddy(E_Nazev);
    CH_BezRowid = new QCheckBox(QStringLiteral("WITHOUT ROWID"), this);
    CH_BezRowid->setObjectName(QStringLiteral("CH_BezRowid"));
    CH_BezRowid->setToolTip(QStringLiteral("Tabulka bez rowid, uspořádaná podle primárního klíče"));
    CH_Strict = new QCheckBox(QStringLiteral("STRICT"), this);
    CH_Strict->setObjectName(QStringLiteral("CH_Strict"));
    CH_Strict->setToolTip(QStringLiteral("Přísné typy: INT, INTEGER, REAL, TEXT, BLOB nebo ANY"));
    horni->addWidget(popisek);
    horni->addWidget(E_Nazev, 1);
    horni->addWidget(CH_BezRowid);
    horni->addWidget(CH_Strict);
    svisle->addLayout(horni);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    svisle->addWidget(PageControl, 1);

    // Columns.
    auto* strana = new QWidget(PageControl);
    auto* vs = new QVBoxLayout(strana);
    // Headers are placed by position, while the delegates and cells below address columns by the
    // Sl… constants, so the two must keep the same order.
    TW_Sloupce = mrizka("TW_Sloupce",
                        {QStringLiteral("Název"), QStringLiteral("Typ"), QStringLiteral("NOT NULL"),
                         QStringLiteral("Primární klíč"), QStringLiteral("AUTOINCREMENT"), QStringLiteral("UNIQUE"),
                         QStringLiteral("Výchozí hodnota"), QStringLiteral("CHECK"), QStringLiteral("COLLATE"),
                         QStringLiteral("Generovaný výraz"), QStringLiteral("Uložený"), QStringLiteral("Odkaz na tabulku"),
                         QStringLiteral("Odkaz na sloupec"), QStringLiteral("ON DELETE"), QStringLiteral("ON UPDATE")},
                        strana);
    // Editable: any type text can be entered, not only the offered ones.
    TW_Sloupce->setItemDelegateForColumn(
        SlTyp, new DelegatVolby({QStringLiteral("INTEGER"), QStringLiteral("TEXT"), QStringLiteral("REAL"),
                                 QStringLiteral("NUMERIC"), QStringLiteral("BLOB"), QStringLiteral("ANY"),
                                 QStringLiteral("INT"), QStringLiteral("BOOLEAN"), QStringLiteral("DATE"),
                                 QStringLiteral("DATETIME"), QStringLiteral("VARCHAR(255)")},
                                true, TW_Sloupce));
    // The first, empty entry stands for no COLLATE clause.
    TW_Sloupce->setItemDelegateForColumn(
        SlRazeni, new DelegatVolby({QString(), QStringLiteral("BINARY"), QStringLiteral("NOCASE"), QStringLiteral("RTRIM")},
                                   true, TW_Sloupce));
    // The leading empty entry means no action clause. These lists are fixed, so only these values
    // can be chosen.
    const QStringList akce{QString(), QStringLiteral("CASCADE"), QStringLiteral("SET NULL"), QStringLiteral("SET DEFAULT"),
                           QStringLiteral("RESTRICT"), QStringLiteral("NO ACTION")};
    // A foreign key's table: one of the database's, or any name.
    QStringList tabulky{QString()};
    try {
        tabulky.append(tabulkyDatabaze(m_spojeni));
    } catch (const Chyba&) {
        // The list only offers; a name can be typed.
    }
    // Editable, so a table can be named even when the database list could not be read.
    TW_Sloupce->setItemDelegateForColumn(SlOdkazTabulka, new DelegatVolby(tabulky, true, TW_Sloupce));
    TW_Sloupce->setItemDelegateForColumn(SlPriSmazani, new DelegatVolby(akce, false, TW_Sloupce));
    TW_Sloupce->setItemDelegateForColumn(SlPriZmene, new DelegatVolby(akce, false, TW_Sloupce));
    TW_Sloupce->horizontalHeaderItem(SlVychozi)
        ->setToolTip(QStringLiteral("Jako v SQL: 0, 'text', NULL, TRUE, CURRENT_TIMESTAMP nebo (výraz)"));
    TW_Sloupce->horizontalHeaderItem(SlGenerovany)->setToolTip(QStringLiteral("Výraz, z něhož se hodnota počítá"));
    vs->addWidget(TW_Sloupce, 1);
    auto* tlacitkaSloupcu = new QHBoxLayout;
    Tl_PridatSloupec = noveTlacitko(QStringLiteral("Přidat sloupec"), "Tl_PridatSloupec", strana);
    Tl_OdebratSloupec = noveTlacitko(QStringLiteral("Odebrat sloupec"), "Tl_OdebratSloupec", strana);
    Tl_Nahoru = noveTlacitko(QStringLiteral("Nahoru"), "Tl_Nahoru", strana);
    Tl_Dolu = noveTlacitko(QStringLiteral("Dolů"), "Tl_Dolu", strana);
    for (QPushButton* t : {Tl_PridatSloupec, Tl_OdebratSloupec, Tl_Nahoru, Tl_Dolu})
        tlacitkaSloupcu->addWidget(t);
    tlacitkaSloupcu->addStretch();
    vs->addLayout(tlacitkaSloupcu);
    PageControl->addTab(strana, QStringLiteral("Sloupce"));

    // The table's other constraints, as written.
    strana = new QWidget(PageControl);
    vs = new QVBoxLayout(strana);
    // Each row holds one whole constraint as text; definice() skips blank rows.
    TW_Omezeni = mrizka("TW_Omezeni", {QStringLiteral("Omezení tabulky (UNIQUE (…), CHECK (…), FOREIGN KEY …)")}, strana);
    TW_Omezeni->horizontalHeader()->setStretchLastSection(true);
    vs->addWidget(TW_Omezeni, 1);
    auto* tlacitkaOmezeni = new QHBoxLayout;
    Tl_PridatOmezeni = noveTlacitko(QStringLiteral("Přidat omezení"), "Tl_PridatOmezeni", strana);
    Tl_OdebratOmezeni = noveTlacitko(QStringLiteral("Odebrat omezení"), "Tl_OdebratOmezeni", strana);
    tlacitkaOmezeni->addWidget(Tl_PridatOmezeni);
    tlacitkaOmezeni->addWidget(Tl_OdebratOmezeni);
    tlacitkaOmezeni->addStretch();
    vs->addLayout(tlacitkaOmezeni);
    PageControl->addTab(strana, QStringLiteral("Omezení tabulky"));

    // Indexes.
    strana = new QWidget(PageControl);
    vs = new QVBoxLayout(strana);
    TW_Indexy = mrizka("TW_Indexy",
                       {QStringLiteral("Název"), QStringLiteral("UNIQUE"), QStringLiteral("Sloupce a výrazy"),
                        QStringLiteral("Podmínka (WHERE)")},
                       strana);
    // definice() splits this text with rozdelCarkami into the index's parts.
    TW_Indexy->horizontalHeaderItem(IxSloupce)->setToolTip(QStringLiteral("Oddělené čárkou: a, lower(b), c COLLATE NOCASE DESC"));
    TW_Indexy->horizontalHeader()->setStretchLastSection(true);
    vs->addWidget(TW_Indexy, 1);
    auto* tlacitkaIndexu = new QHBoxLayout;
    Tl_PridatIndex = noveTlacitko(QStringLiteral("Přidat index"), "Tl_PridatIndex", strana);
    Tl_OdebratIndex = noveTlacitko(QStringLiteral("Odebrat index"), "Tl_OdebratIndex", strana);
    tlacitkaIndexu->addWidget(Tl_PridatIndex);
    tlacitkaIndexu->addWidget(Tl_OdebratIndex);
    tlacitkaIndexu->addStretch();
    vs->addLayout(tlacitkaIndexu);
    PageControl->addTab(strana, QStringLiteral("Indexy"));

    // The SQL that will run.
    strana = new QWidget(PageControl);
    vs = new QVBoxLayout(strana);
    La_Varovani = new QLabel(strana);
    La_Varovani->setObjectName(QStringLiteral("La_Varovani"));
    La_Varovani->setWordWrap(true);
    La_Varovani->setTextInteractionFlags(Qt::TextSelectableByMouse);
    La_Varovani->setStyleSheet(QStringLiteral("color: #a40000"));
    La_Varovani->hide();
    vs->addWidget(La_Varovani);
    SynEdit_SQL = new QsciScintilla(strana);
    SynEdit_SQL->setObjectName(QStringLiteral("SynEdit_SQL"));
    m_zvyrazneni = new TSQLZvyrazneni(this);
    Nastavit_Editor(SynEdit_SQL, m_zvyrazneni);
    // The SQL is only shown; the event filter below catches Escape pressed inside it.
    SynEdit_SQL->setReadOnly(true);
    SynEdit_SQL->installEventFilter(this);
    vs->addWidget(SynEdit_SQL, 1);
    auto* tlacitkaSQL = new QHBoxLayout;
    Tl_KopirovatSQL = noveTlacitko(QStringLiteral("Kopírovat SQL"), "Tl_KopirovatSQL", strana);
    Tl_KopirovatSQL->setToolTip(QStringLiteral("Zkopírovat příkazy do schránky místo jejich provedení"));
    tlacitkaSQL->addWidget(Tl_KopirovatSQL);
    tlacitkaSQL->addStretch();
    vs->addLayout(tlacitkaSQL);
    PageControl->addTab(strana, QStringLiteral("SQL"));

    auto* dolni = new QHBoxLayout;
    dolni->addStretch();
    Tl_Provest = noveTlacitko(QStringLiteral("Provést"), "Tl_Provest", this);
    Tl_Storno = noveTlacitko(QStringLiteral("Storno"), "Tl_Storno", this);
    dolni->addWidget(Tl_Provest);
    dolni->addWidget(Tl_Storno);
    svisle->addLayout(dolni);

    // What the table has now.
    m_plni = true;
    if (m_puvodni) {
        E_Nazev->setText(m_puvodni->jmeno);
        CH_BezRowid->setChecked(m_puvodni->bezRowid);
        CH_Strict->setChecked(m_puvodni->strict);
        TW_Sloupce->setRowCount(int(m_puvodni->sloupce.size()));
        for (int i = 0; i < m_puvodni->sloupce.size(); ++i)
            naplnSloupec(i, m_puvodni->sloupce[i], i);
        // Rows were filled in the original's column order, so sloupec(k) is also the row of key
        // column k. Its id joins m_poradiKlice in the original key order.
        for (const QString& k : m_puvodni->klic)
            m_poradiKlice.append(TW_Sloupce->item(m_puvodni->sloupec(k), SlNazev)->data(kId).toInt());
        TW_Omezeni->setRowCount(int(m_puvodni->omezeni.size()));
        for (int i = 0; i < m_puvodni->omezeni.size(); ++i) {
            auto* p = textovaBunka(m_puvodni->omezeni[i].text);
            // Each constraint keeps its index in the original, or -1 when new.
            p->setData(kPuvodni, m_puvodni->omezeni[i].puvodni);
            TW_Omezeni->setItem(i, 0, p);
        }
        TW_Indexy->setRowCount(int(m_puvodni->indexy.size()));
        for (int i = 0; i < m_puvodni->indexy.size(); ++i)
            naplnIndex(i, m_puvodni->indexy[i]);
    }
    TW_Sloupce->resizeColumnsToContents();
    m_plni = false;
    // The snapshot is taken from the filled grids, not copied from m_puvodni. upraveno() then
    // compares two results of the same conversion (trimmed conditions, dropped references, split
    // lists).
    m_pocatek = definice();

    connect(Tl_PridatSloupec, &QPushButton::clicked, this, &Tnavrh_tabulky::Tl_PridatSloupecClick);
    connect(Tl_OdebratSloupec, &QPushButton::clicked, this, &Tnavrh_tabulky::Tl_OdebratSloupecClick);
    connect(Tl_Nahoru, &QPushButton::clicked, this, [this] { Tl_PresunoutClick(-1); });
    connect(Tl_Dolu, &QPushButton::clicked, this, [this] { Tl_PresunoutClick(1); });
    // A new constraint gets kPuvodni -1 and opens for typing at once.
    connect(Tl_PridatOmezeni, &QPushButton::clicked, this, [this] {
        const int r = TW_Omezeni->rowCount();
        TW_Omezeni->insertRow(r);
        auto* p = textovaBunka(QString());
        p->setData(kPuvodni, -1);
        TW_Omezeni->setItem(r, 0, p);
        TW_Omezeni->setCurrentCell(r, 0);
        TW_Omezeni->setFocus();
        TW_Omezeni->editItem(p);
    });
    connect(Tl_OdebratOmezeni, &QPushButton::clicked, this, [this] {
        if (TW_Omezeni->currentRow() >= 0)
            TW_Omezeni->removeRow(TW_Omezeni->currentRow());
    });
    // A default IndexDefinice leaves kPuvodni empty, which marks the index as new.
    connect(Tl_PridatIndex, &QPushButton::clicked, this, [this] {
        const int r = TW_Indexy->rowCount();
        TW_Indexy->insertRow(r);
        IndexDefinice x;
        naplnIndex(r, x);
        TW_Indexy->setCurrentCell(r, IxNazev);
        TW_Indexy->setFocus();
        TW_Indexy->editItem(TW_Indexy->item(r, IxNazev));
    });
    connect(Tl_OdebratIndex, &QPushButton::clicked, this, [this] {
        if (TW_Indexy->currentRow() >= 0)
            TW_Indexy->removeRow(TW_Indexy->currentRow());
    });
    // itemChanged also fires on check-state changes; only the key column matters here, and only
    // outside filling.
    connect(TW_Sloupce, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* p) {
        if (!m_plni && p->column() == SlKlic)
            zmenaKlice(p->row());
    });
    // The SQL is planned only when the last tab is shown, not on every edit.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == PageControl->count() - 1)
            Obnovit_SQL();
    });
    connect(Tl_KopirovatSQL, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(SynEdit_SQL->text()); });
    connect(Tl_Provest, &QPushButton::clicked, this, &Tnavrh_tabulky::Tl_ProvestClick);
    // Storno goes through the overridden reject(), so it asks before dropping edits.
    connect(Tl_Storno, &QPushButton::clicked, this, &Tnavrh_tabulky::reject);

    // An existing table opens on its first column's name; a new table opens on the name field.
    if (m_puvodni) {
        TW_Sloupce->setFocus();
        TW_Sloupce->setCurrentCell(0, SlNazev);
    } else {
        E_Nazev->setFocus();
    }
}

Tnavrh_tabulky::~Tnavrh_tabulky() = default;

void Tnavrh_tabulky::naplnSloupec(int radek, const SloupecDefinice& s, int puvodni)
{
    // std::exchange sets the guard and keeps the caller's value. A call made during the
    // constructor's filling leaves m_plni true; a call from the add button restores it to false.
    const bool plni = std::exchange(m_plni, true);
    auto* nazev = textovaBunka(s.jmeno);
    nazev->setData(kPuvodni, puvodni);
    // Every call gives the row a new id, even for a row refilled in place.
    nazev->setData(kId, m_dalsiId++);
    TW_Sloupce->setItem(radek, SlNazev, nazev);
    TW_Sloupce->setItem(radek, SlTyp, textovaBunka(s.typ));
    TW_Sloupce->setItem(radek, SlNotNull, zaskrtavaciBunka(s.notNull));
    bool klic = false;
    // Only columns from the original can start checked, and only when the original key names them
    // (compared with stejneJmeno). A new column starts outside the key.
    if (m_puvodni && puvodni >= 0)
        for (const QString& k : m_puvodni->klic)
            klic = klic || stejneJmeno(k, s.jmeno);
    TW_Sloupce->setItem(radek, SlKlic, zaskrtavaciBunka(klic));
    TW_Sloupce->setItem(radek, SlAutoinc, zaskrtavaciBunka(s.autoincrement));
    TW_Sloupce->setItem(radek, SlUnikatni, zaskrtavaciBunka(s.unikatni));
    TW_Sloupce->setItem(radek, SlVychozi, textovaBunka(s.vychozi));
    TW_Sloupce->setItem(radek, SlKontrola, textovaBunka(s.kontrola));
    TW_Sloupce->setItem(radek, SlRazeni, textovaBunka(s.razeni));
    TW_Sloupce->setItem(radek, SlGenerovany, textovaBunka(s.generovany));
    TW_Sloupce->setItem(radek, SlUlozeny, zaskrtavaciBunka(s.ulozeny));
    TW_Sloupce->setItem(radek, SlOdkazTabulka, textovaBunka(s.odkaz.tabulka));
    TW_Sloupce->setItem(radek, SlOdkazSloupec, textovaBunka(s.odkaz.sloupce.join(QStringLiteral(", "))));
    TW_Sloupce->setItem(radek, SlPriSmazani, textovaBunka(s.odkaz.priSmazani));
    TW_Sloupce->setItem(radek, SlPriZmene, textovaBunka(s.odkaz.priZmene));
    m_plni = plni;
}

// Stores the index's original name under kPuvodni. TW_Indexy has no itemChanged handler, so no
// guard is needed here.
void Tnavrh_tabulky::naplnIndex(int radek, const IndexDefinice& x)
{
    auto* nazev = textovaBunka(x.jmeno);
    nazev->setData(kPuvodni, x.puvodniJmeno);
    TW_Indexy->setItem(radek, IxNazev, nazev);
    TW_Indexy->setItem(radek, IxUnikatni, zaskrtavaciBunka(x.unikatni));
    TW_Indexy->setItem(radek, IxSloupce, textovaBunka(x.sloupce.join(QStringLiteral(", "))));
    TW_Indexy->setItem(radek, IxPodminka, textovaBunka(x.podminka));
}

// Unchecking removes the column's id. Checking first removes it and then appends it, so there are
// no duplicates and the key follows the order of checking: checking b, then a, gives the key (b,
// a).
void Tnavrh_tabulky::zmenaKlice(int radek)
{
    const int id = TW_Sloupce->item(radek, SlNazev)->data(kId).toInt();
    m_poradiKlice.removeAll(id);
    if (zaskrtnuto(TW_Sloupce, radek, SlKlic))
        m_poradiKlice.append(id);
}

// Builds the definition from the grids alone. It starts from the original for fields the dialog
// does not show, and it can be called at any time.
DefiniceTabulky Tnavrh_tabulky::definice() const
{
    DefiniceTabulky d;
    if (m_puvodni) {
        // The original's SQL and key notation carry over unchanged. stejneDefinice ignores them.
        d.sql = m_puvodni->sql;
        d.zapisKlice = m_puvodni->zapisKlice;
    }
    d.jmeno = E_Nazev->text();
    d.bezRowid = CH_BezRowid->isChecked();
    d.strict = CH_Strict->isChecked();
    QHash<int, QString> jmenaPodleId;
    for (int r = 0; r < TW_Sloupce->rowCount(); ++r) {
        const int puvodni = TW_Sloupce->item(r, SlNazev)->data(kPuvodni).toInt();
        // Copying the original column first keeps any fields the grid does not show. A new column
        // (-1) starts from defaults.
        SloupecDefinice s = m_puvodni && puvodni >= 0 ? m_puvodni->sloupce[puvodni] : SloupecDefinice();
        s.puvodniJmeno = m_puvodni && puvodni >= 0 ? m_puvodni->sloupce[puvodni].jmeno : QString();
        s.jmeno = text(TW_Sloupce, r, SlNazev);
        s.typ = text(TW_Sloupce, r, SlTyp);
        s.notNull = zaskrtnuto(TW_Sloupce, r, SlNotNull);
        s.autoincrement = zaskrtnuto(TW_Sloupce, r, SlAutoinc);
        s.unikatni = zaskrtnuto(TW_Sloupce, r, SlUnikatni);
        s.vychozi = text(TW_Sloupce, r, SlVychozi);
        s.kontrola = text(TW_Sloupce, r, SlKontrola);
        s.razeni = text(TW_Sloupce, r, SlRazeni);
        s.generovany = text(TW_Sloupce, r, SlGenerovany);
        s.ulozeny = zaskrtnuto(TW_Sloupce, r, SlUlozeny);
        s.odkaz.tabulka = text(TW_Sloupce, r, SlOdkazTabulka);
        // No column: the parent's primary key.
        s.odkaz.sloupce = rozdelCarkami(text(TW_Sloupce, r, SlOdkazSloupec));
        s.odkaz.priSmazani = text(TW_Sloupce, r, SlPriSmazani);
        s.odkaz.priZmene = text(TW_Sloupce, r, SlPriZmene);
        // When jeKlic() rejects a reference, the whole reference is dropped, its actions included.
        if (!s.odkaz.jeKlic())
            s.odkaz = OdkazKlice();
        // Key members are looked up by id and take the row's current name, so renaming a key
        // column keeps it in the key.
        jmenaPodleId.insert(TW_Sloupce->item(r, SlNazev)->data(kId).toInt(), s.jmeno);
        d.sloupce.append(s);
    }
    // Ids with no row left are skipped.
    for (int id : m_poradiKlice)
        if (jmenaPodleId.contains(id))
            d.klic.append(jmenaPodleId.value(id));
    for (int r = 0; r < TW_Omezeni->rowCount(); ++r) {
        const QString t = text(TW_Omezeni, r, 0);
        // A constraint row holding only spaces is left out.
        if (!t.trimmed().isEmpty())
            d.omezeni.append({t, TW_Omezeni->item(r, 0)->data(kPuvodni).toInt()});
    }
    for (int r = 0; r < TW_Indexy->rowCount(); ++r) {
        IndexDefinice x;
        x.puvodniJmeno = TW_Indexy->item(r, IxNazev)->data(kPuvodni).toString();
        // An index's stored SQL is taken from the original index whose name matches the row's
        // original name.
        if (m_puvodni)
            for (const IndexDefinice& p : m_puvodni->indexy)
                if (p.jmeno == x.puvodniJmeno)
                    x.sql = p.sql;
        x.jmeno = text(TW_Indexy, r, IxNazev);
        x.unikatni = zaskrtnuto(TW_Indexy, r, IxUnikatni);
        x.sloupce = rozdelCarkami(text(TW_Indexy, r, IxSloupce));
        // The condition is trimmed, so spaces alone mean no WHERE.
        x.podminka = text(TW_Indexy, r, IxPodminka).trimmed();
        d.indexy.append(x);
    }
    return d;
}

// Rebuilds the definition and compares it with the snapshot taken when the dialog opened.
bool Tnavrh_tabulky::upraveno() const
{
    return !stejneDefinice(definice(), m_pocatek);
}

void Tnavrh_tabulky::Tl_PridatSloupecClick()
{
    // Inserts below the current row, or at the end when no row is current.
    const int radek = TW_Sloupce->currentRow() >= 0 ? TW_Sloupce->currentRow() + 1 : TW_Sloupce->rowCount();
    TW_Sloupce->insertRow(radek);
    naplnSloupec(radek, SloupecDefinice(), -1);
    // The new column's name is typed right away.
    TW_Sloupce->setFocus();
    TW_Sloupce->setCurrentCell(radek, SlNazev);
    // Opens the new name cell for typing at once.
    TW_Sloupce->editItem(TW_Sloupce->item(radek, SlNazev));
}

void Tnavrh_tabulky::Tl_OdebratSloupecClick()
{
    const int radek = TW_Sloupce->currentRow();
    if (radek < 0)
        return;
    // The id leaves the key order before its row goes; otherwise definice() would only skip it.
    m_poradiKlice.removeAll(TW_Sloupce->item(radek, SlNazev)->data(kId).toInt());
    TW_Sloupce->removeRow(radek);
    TW_Sloupce->setFocus();
}

// Moves the current row by one. takeItem detaches the cells so removeRow does not delete them, and
// the same items, with their kPuvodni and kId, fill a new row at cil. For example, moving row 2 up
// removes row 2 and inserts at 1, so the old row 1 becomes row 2.
void Tnavrh_tabulky::Tl_PresunoutClick(int smer)
{
    const int radek = TW_Sloupce->currentRow();
    const int cil = radek + smer;
    if (radek < 0 || cil < 0 || cil >= TW_Sloupce->rowCount())
        return;
    const int sloupec = qMax(0, TW_Sloupce->currentColumn());
    // Re-inserting the key checkbox must not change the key order, so the move runs with the guard
    // set.
    const bool plni = std::exchange(m_plni, true);
    QList<QTableWidgetItem*> bunky;
    for (int c = 0; c < SlPocet; ++c)
        bunky.append(TW_Sloupce->takeItem(radek, c));
    TW_Sloupce->removeRow(radek);
    TW_Sloupce->insertRow(cil);
    for (int c = 0; c < SlPocet; ++c)
        TW_Sloupce->setItem(cil, c, bunky[c]);
    m_plni = plni;
    TW_Sloupce->setFocus();
    TW_Sloupce->setCurrentCell(cil, sloupec);
}

// Moving the focus from an open cell editor to its grid makes the editor hand over its text.
// Without this, a cell still being typed would be missing from definice().
void Tnavrh_tabulky::potvrditUpravy()
{
    // The cell's editor gives its text to the grid when it loses the focus.
    QWidget* fokus = QApplication::focusWidget();
    for (QTableWidget* t : {TW_Sloupce, TW_Omezeni, TW_Indexy})
        if (fokus && t->viewport()->isAncestorOf(fokus))
            t->setFocus();
}

void Tnavrh_tabulky::Obnovit_SQL()
{
    potvrditUpravy();
    const Zaneprazdneni zaneprazdneni;
    try {
        // Planning can throw Chyba; the error then replaces the SQL text.
        const PlanZmeny plan = naplanujZmenu(m_spojeni, m_puvodni, definice());
        SynEdit_SQL->setText(plan.text());
        La_Varovani->setText(plan.varovani.join(QLatin1Char('\n')));
        La_Varovani->setVisible(!plan.varovani.isEmpty());
        Tl_KopirovatSQL->setEnabled(!plan.prazdny());
    } catch (const Chyba& e) {
        // The message becomes SQL comment lines. "a\r\nb" becomes "-- a\n-- b\n", and the line
        // endings are made uniform first so no \r stays behind.
        QString radky = e.zprava();
        radky.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        SynEdit_SQL->setText(QStringLiteral("-- ") + radky.split(QLatin1Char('\n')).join(QStringLiteral("\n-- "))
                             + QLatin1Char('\n'));
        La_Varovani->setText(e.zprava());
        La_Varovani->show();
        Tl_KopirovatSQL->setEnabled(false);
    }
}

// Runs the steps in order: plan, value check (existing tables only), questions about warnings and
// an open transaction, then execution. Any failure or refusal returns and leaves the dialog open.
// An empty plan closes the dialog without running anything, and m_provedeny stays unset.
void Tnavrh_tabulky::Tl_ProvestClick()
{
    potvrditUpravy();
    const DefiniceTabulky nova = definice();
    const QString titulek = windowTitle();
    PlanZmeny plan;
    try {
        // Declared inside the try, so it is destroyed before any warning box appears.
        const Zaneprazdneni zaneprazdneni;
        plan = naplanujZmenu(m_spojeni, m_puvodni, nova);
    } catch (const Chyba& e) {
        Zprava_Varovani(titulek, e.zprava());
        return;
    }
    if (plan.prazdny()) {
        QDialog::accept();
        return;
    }
    QStringList varovani = plan.varovani;
    if (m_puvodni) {
        std::optional<QStringList> hodnoty;
        try {
            // The value check reads the table's data, with a progress window that can be
            // cancelled.
            OknoPrubehu prubeh(this, QStringLiteral("Kontrola hodnot"), QStringLiteral("Prubeh_Kontroly"), QString(),
                               QStringLiteral("Přečteno %1 hodnot"));
            hodnoty = zkontrolujHodnoty(m_spojeni, *m_puvodni, nova, prubeh.prubeh());
        } catch (const Chyba& e) {
            Zprava_Varovani(titulek, e.zprava());
            return;
        }
        // No result means the check was cancelled; the dialog stays open without a message.
        if (!hodnoty)
            return; // "Storno"
        varovani.append(*hodnoty);
    }
    if (!varovani.isEmpty()
        && Dotaz(titulek,
                 QStringLiteral("Změna nezachová všechno:\r\n\r\n") + varovani.join(QStringLiteral("\r\n"))
                     + QStringLiteral("\r\n\r\nPřesto ji provést?"),
                 2)
               != tlacitko::Ano)
        return;
    if (m_spojeni.transakceAktivni()
        && Dotaz(titulek,
                 QStringLiteral("Je otevřená transakce. Změna struktury se provede uvnitř ní a potvrdí se až "
                                "s ní; vrácením transakce se vrátí i tato změna. Pokračovat?"),
                 2)
               != tlacitko::Ano)
        return;
    // The timer starts after the questions, so m_trvaniMs measures only the execution.
    QElapsedTimer hodiny;
    hodiny.start();
    bool hotovo = false;
    try {
        OknoPrubehu prubeh(this, QStringLiteral("Změna tabulky"), QStringLiteral("Prubeh_Zmeny"),
                           QStringLiteral("Příkaz %1 z %2"), QStringLiteral("Příkaz %1"));
        // false means execution was interrupted, as the message below tells the user.
        hotovo = provedZmenu(m_spojeni, plan, prubeh.prubeh());
    } catch (const Chyba& e) {
        Zprava_Varovani(titulek, e.zprava());
        return;
    }
    if (!hotovo) {
        Zprava_Info(QStringLiteral("Změna tabulky byla přerušena; databáze zůstala, jak byla."));
        return;
    }
    // The executed plan and its duration are recorded only after a run that completed.
    m_provedeny = plan;
    m_trvaniMs = hodiny.elapsed();
    QDialog::accept();
}

bool Tnavrh_tabulky::eventFilter(QObject* objekt, QEvent* udalost)
{
    // Escape pressed in the SQL editor is caught here and sent to reject(), which asks about
    // unsaved edits.
    if (objekt == SynEdit_SQL && udalost->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(udalost)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(objekt, udalost);
}

// Storno, Escape and closing all come here. Edits are committed first, and the question appears
// only when the definition differs from the snapshot.
void Tnavrh_tabulky::reject()
{
    potvrditUpravy();
    if (upraveno() && Dotaz(windowTitle(), QStringLiteral("Zahodit úpravy tabulky?"), 2) != tlacitko::Ano)
        return;
    QDialog::reject();
}
