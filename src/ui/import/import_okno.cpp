/*
 * Dialog that reads an XML, CSV or JSON file into the in-memory dataset MDataset1, shows it in a
 * grid over ModelImportu, and writes the records to an existing or a newly created table. Otevřít
 * picks the reader from the chosen filter and calls Nacist_Soubor, which analyses the file,
 * proposes columns for a new table, then loads the dataset inside a model reset. Changing
 * delimiter, header, encoding or JSON member re-reads through zmenaVolby, and a header click
 * retypes a new column through nabidkaTypu and zmenTyp. Tl_ImportClick confirms the pairing and
 * writes; m_neimportovano and m_upraveno guard unimported or corrected rows.
 */
#include "import/import_okno.h"

#include "aplikace/ikony.h"
#include "dialogy/dialogy.h"
#include "dialogy/hranice_prikazu.h"
#include "dialogy/okno_prubehu.h"
#include "import/model_importu.h"
#include "mrizka/mrizka.h"
#include "mrizka/pocitadlo.h"

#include "data/schema.h"
#include "data/struktura_tabulky.h"
#include "import/cisla_souboru.h"
#include "import/cteni_xml.h"
#include "import/kodovani_textu.h"
#include "import/zapis_importu.h"
#include "sqlite/chyba.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The records loaded are what takes the memory.
const QString kNedostatekPameti = QStringLiteral("Nedostatek paměti pro načtené záznamy.");
// Said after any error that ends the reading: the window then holds nothing.
const QString kNicNenacteno = QStringLiteral("Nebyl načten žádný záznam.");
// The most column pairs a question names.
constexpr int kVypsanychDvojic = 20;
// The types a new table's column can take, offered on its header.
const QStringList kTypy = {QStringLiteral("INTEGER"), QStringLiteral("REAL"), QStringLiteral("TEXT"),
                           QStringLiteral("BLOB"), QStringLiteral("DATE")};
// The section of the help page on the import.
const QString kOddilNapovedy = QStringLiteral("#import");
} // namespace

// Four label|patterns pairs. Tl_OtevritSouborClick relies on this alternation of label and pattern
// to find the pattern of a 1-based filter index.
const QString Timport::kFiltrSouboru = QStringLiteral(
    "Dokument XML|*.xml|Text CSV (*.csv *.txt)|*.csv;*.txt|Data JSON (*.json *.ndjson)|*.json;*.ndjson|"
    "Všechny soubory (*)|*");

// Builds the dialog in code: a 40-pixel toolbar with absolutely placed controls and an options
// panel whose controls stay disabled until a file is read. Below come the grid over the model and
// a 24-pixel status line. Then it wires the signals and runs FormCreate.
Timport::Timport(Spojeni& spojeni, const QString& titulek, QWidget* vlastnik)
    : QDialog(vlastnik), m_spojeni(spojeni), m_titulek(titulek)
{
    setObjectName(QStringLiteral("import"));
    setSizeGripEnabled(true);
    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(0);

    Panel_nastrojovy_panel = new QWidget(this);
    Panel_nastrojovy_panel->setObjectName(QStringLiteral("Panel_nastrojovy_panel"));
    Panel_nastrojovy_panel->setFixedHeight(40);
    La_Tabulka = new QLabel(QStringLiteral("Tabulka"), Panel_nastrojovy_panel);
    La_Tabulka->setObjectName(QStringLiteral("La_Tabulka"));
    La_Tabulka->move(9, 13);
    La_Tabulka->adjustSize();
    CB_Tabulky = new QComboBox(Panel_nastrojovy_panel);
    CB_Tabulky->setObjectName(QStringLiteral("CB_Tabulky"));
    CB_Tabulky->setEditable(false);
    CB_Tabulky->setGeometry(56, 8, 128, 23);
    CB_Tabulky->setToolTip(QStringLiteral("Volba tabulky pro import"));
    Tl_OtevritSoubor = new QPushButton(QStringLiteral("Otevřít"), Panel_nastrojovy_panel);
    Tl_OtevritSoubor->setObjectName(QStringLiteral("Tl_OtevritSoubor"));
    Tl_OtevritSoubor->setGeometry(248, 8, 75, 25);
    Tl_OtevritSoubor->setAutoDefault(false);
    // The hints of the two buttons are kept but not shown.
    Tl_OtevritSoubor->setStatusTip(QStringLiteral("Otevřít XML soubor s daty"));
    DBNavigator1 = new QWidget(Panel_nastrojovy_panel);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(384, 8, 180, 25);
    // Navigator buttons 45 pixels wide side by side: index i puts a button at x = i*45, so four
    // fill the 180-pixel navigator.
    const auto navTlacitko = [this](const char* jmeno, int i, int ikonaCislo) {
        auto* t = new QToolButton(DBNavigator1);
        t->setObjectName(QLatin1String(jmeno));
        t->setIcon(ikona(ikonaCislo));
        t->setGeometry(i * 45, 0, 45, 25);
        return t;
    };
    Nav_Prvni = navTlacitko("Nav_Prvni", 0, 23);
    Nav_Predchozi = navTlacitko("Nav_Predchozi", 1, 24);
    Nav_Dalsi = navTlacitko("Nav_Dalsi", 2, 25);
    Nav_Posledni = navTlacitko("Nav_Posledni", 3, 26);
    Tl_Import = new QPushButton(QStringLiteral("Import"), Panel_nastrojovy_panel);
    Tl_Import->setObjectName(QStringLiteral("Tl_Import"));
    Tl_Import->setGeometry(608, 8, 75, 25);
    Tl_Import->setAutoDefault(false);
    Tl_Import->setStatusTip(QStringLiteral("Spustit vlastní import dat z XML do vybrané tabulky"));
    svisle->addWidget(Panel_nastrojovy_panel);

    // The choices for the file: a new table and its name; the delimiter, the
    // header line and the encoding that the reading found; the member of a
    // JSON object that holds the records.
    Panel_volby = new QWidget(this);
    Panel_volby->setObjectName(QStringLiteral("Panel_volby"));
    auto* radky = new QVBoxLayout(Panel_volby);
    radky->setContentsMargins(9, 0, 9, 6);
    radky->setSpacing(4);
    auto* prvniRadek = new QHBoxLayout;
    auto* druhyRadek = new QHBoxLayout;
    radky->addLayout(prvniRadek);
    radky->addLayout(druhyRadek);
    CH_NovaTabulka = new QCheckBox(QStringLiteral("Nová tabulka"), Panel_volby);
    CH_NovaTabulka->setObjectName(QStringLiteral("CH_NovaTabulka"));
    CH_NovaTabulka->setToolTip(QStringLiteral("Vytvořit ze souboru novou tabulku"));
    La_NovaTabulka = new QLabel(QStringLiteral("Název:"), Panel_volby);
    La_NovaTabulka->setObjectName(QStringLiteral("La_NovaTabulka"));
    E_NovaTabulka = new QLineEdit(Panel_volby);
    E_NovaTabulka->setObjectName(QStringLiteral("E_NovaTabulka"));
    E_NovaTabulka->setToolTip(QStringLiteral("Název nové tabulky"));
    E_NovaTabulka->setEnabled(false);
    // Wide enough for a name of some thirty characters.
    E_NovaTabulka->setMinimumWidth(E_NovaTabulka->fontMetrics().averageCharWidth() * 30);
    La_NovaTabulka->setBuddy(E_NovaTabulka);
    La_NovaTabulka->setEnabled(false);
    La_Oddelovac = new QLabel(QStringLiteral("Oddělovač"), Panel_volby);
    La_Oddelovac->setObjectName(QStringLiteral("La_Oddelovac"));
    CB_Oddelovac = new QComboBox(Panel_volby);
    CB_Oddelovac->setObjectName(QStringLiteral("CB_Oddelovac"));
    // Each item holds its delimiter character as an int. ukazRozbor finds the item by that data,
    // and zmenaVolby turns it back into a char.
    CB_Oddelovac->addItem(QStringLiteral("; středník"), int(';'));
    CB_Oddelovac->addItem(QStringLiteral(", čárka"), int(','));
    CB_Oddelovac->addItem(QStringLiteral("tabulátor"), int('\t'));
    CB_Oddelovac->addItem(QStringLiteral("| svislá čára"), int('|'));
    // No item is selected until a CSV file is read and ukazRozbor selects the delimiter found.
    CB_Oddelovac->setCurrentIndex(-1);
    La_Oddelovac->setBuddy(CB_Oddelovac);
    CH_Hlavicka = new QCheckBox(QStringLiteral("Názvy sloupců v 1. řádku"), Panel_volby);
    CH_Hlavicka->setObjectName(QStringLiteral("CH_Hlavicka"));
    La_Kodovani = new QLabel(QStringLiteral("Kódování"), Panel_volby);
    La_Kodovani->setObjectName(QStringLiteral("La_Kodovani"));
    CB_Kodovani = new QComboBox(Panel_volby);
    CB_Kodovani->setObjectName(QStringLiteral("CB_Kodovani"));
    // An encoding found in a file but missing from this list is appended by ukazRozbor.
    CB_Kodovani->addItems(kodovaniTextu());
    CB_Kodovani->setCurrentIndex(-1);
    La_Kodovani->setBuddy(CB_Kodovani);
    La_Clen = new QLabel(QStringLiteral("Záznamy"), Panel_volby);
    La_Clen->setObjectName(QStringLiteral("La_Clen"));
    CB_Clen = new QComboBox(Panel_volby);
    CB_Clen->setObjectName(QStringLiteral("CB_Clen"));
    CB_Clen->setToolTip(QStringLiteral("Člen objektu JSON, jehož pole obsahuje záznamy"));
    // The list widens to fit the member names it holds.
    CB_Clen->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    La_Clen->setBuddy(CB_Clen);
    prvniRadek->addWidget(CH_NovaTabulka);
    prvniRadek->addSpacing(12);
    prvniRadek->addWidget(La_NovaTabulka);
    prvniRadek->addWidget(E_NovaTabulka, 1);
    druhyRadek->addWidget(La_Oddelovac);
    druhyRadek->addWidget(CB_Oddelovac);
    druhyRadek->addWidget(CH_Hlavicka);
    druhyRadek->addSpacing(12);
    druhyRadek->addWidget(La_Kodovani);
    druhyRadek->addWidget(CB_Kodovani);
    druhyRadek->addSpacing(12);
    druhyRadek->addWidget(La_Clen);
    druhyRadek->addWidget(CB_Clen);
    druhyRadek->addStretch(1);
    // Delimiter, header, encoding and member controls all start disabled; ukazRozbor enables those
    // that fit the file's format.
    for (QWidget* w : {static_cast<QWidget*>(La_Oddelovac), static_cast<QWidget*>(CB_Oddelovac),
                       static_cast<QWidget*>(CH_Hlavicka), static_cast<QWidget*>(La_Kodovani),
                       static_cast<QWidget*>(CB_Kodovani), static_cast<QWidget*>(La_Clen),
                       static_cast<QWidget*>(CB_Clen)})
        w->setEnabled(false);
    svisle->addWidget(Panel_volby);

    // The model reads MDataset1. The dataset's reloads, clears and closings are wrapped in the
    // model's zacniZmenu and dokonciZmenu, so grid and counter refresh after them.
    m_model = new ModelImportu(MDataset1, this);
    DBGrid1 = vytvorMrizku(this, m_model);
    svisle->addWidget(DBGrid1, 1);

    Panel_stavovy_radek = new QWidget(this);
    Panel_stavovy_radek->setObjectName(QStringLiteral("Panel_stavovy_radek"));
    Panel_stavovy_radek->setFixedHeight(24);
    La_Pocitadlo = new QLabel(Panel_stavovy_radek);
    La_Pocitadlo->setObjectName(QStringLiteral("La_Pocitadlo"));
    // At least 13 pixels high, taller if the font needs it; La_Stav later takes this y and height.
    La_Pocitadlo->setGeometry(8, 4, 176, qMax(13, La_Pocitadlo->fontMetrics().height()));
    La_Soubor = new QLabel(Panel_stavovy_radek);
    La_Soubor->setObjectName(QStringLiteral("La_Soubor"));
    // 192 = 8 + 176 + 8, just right of the counter.
    La_Soubor->move(192, 4);
    // The file name moves right when the counter widens.
    zapamatujRozlozeniPocitadla(La_Pocitadlo);
    // What the last reading did, after the file name.
    La_Stav = new QLabel(Panel_stavovy_radek);
    La_Stav->setObjectName(QStringLiteral("La_Stav"));
    // Filled and raised in umistiStav, so it hides what it overlaps.
    La_Stav->setAutoFillBackground(true);
    // The filter re-places La_Stav whenever the status line is resized.
    Panel_stavovy_radek->installEventFilter(this);
    svisle->addWidget(Panel_stavovy_radek);

    resize(731, 457);
    move(372, 303);

    // The handlers run inside provedPrikaz, which is also given kNedostatekPameti.
    connect(Tl_OtevritSoubor, &QPushButton::clicked, this,
            [this] { provedPrikaz([this] { Tl_OtevritSouborClick(); }, kNedostatekPameti); });
    connect(Tl_Import, &QPushButton::clicked, this,
            [this] { provedPrikaz([this] { Tl_ImportClick(); }, kNedostatekPameti); });
    connect(Nav_Prvni, &QToolButton::clicked, this, [this] { presunNa(0); });
    // Previous stops at row 0. With no current row, row() is -1 and qMax still gives 0.
    connect(Nav_Predchozi, &QToolButton::clicked, this,
            [this] { presunNa(qMax(0, DBGrid1->currentIndex().row() - 1)); });
    // Next starts at 0 with no current row, else moves one down but not past the last row. On an
    // empty model the bound is -1, which presunNa ignores.
    connect(Nav_Dalsi, &QToolButton::clicked, this, [this] {
        const int radek = DBGrid1->currentIndex().row();
        presunNa(radek < 0 ? 0 : qMin(radek + 1, m_model->rowCount() - 1));
    });
    // On an empty model this asks for row -1, which presunNa ignores.
    connect(Nav_Posledni, &QToolButton::clicked, this, [this] { presunNa(m_model->rowCount() - 1); });
    // The counter follows the current cell and each model reset.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DataSource1DataChange(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { DataSource1DataChange(); });
    // A value corrected in the grid is work that is not imported yet.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { m_neimportovano = true; });
    // A value corrected in the grid is lost when the file is read again.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { m_upraveno = true; });
    // The name field replaces the table choice. Toggling does not re-read the file.
    connect(CH_NovaTabulka, &QCheckBox::toggled, this, [this](bool nova) {
        E_NovaTabulka->setEnabled(nova);
        La_NovaTabulka->setEnabled(nova);
        CB_Tabulky->setEnabled(!nova);
    });
    // A choice changed by the user reads the file again.
    const auto zmena = [this] { provedPrikaz([this] { zmenaVolby(); }, kNedostatekPameti); };
    // activated and clicked fire on user actions, not when ukazRozbor sets the values in code;
    // m_ukazujeVolby in zmenaVolby guards the rest.
    connect(CB_Oddelovac, &QComboBox::activated, this, zmena);
    connect(CB_Kodovani, &QComboBox::activated, this, zmena);
    connect(CB_Clen, &QComboBox::activated, this, zmena);
    connect(CH_Hlavicka, &QCheckBox::clicked, this, zmena);
    // A click on a new table's column header offers its types.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // nabidkaTypu ignores the click unless the rows were read for a new table.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int sloupec) { provedPrikaz([this, sloupec] { nabidkaTypu(sloupec); }, kNedostatekPameti); });
    // F1: the help page's section on the import.
    auto* napoveda = new QShortcut(QKeySequence(Qt::Key_F1), this);
    napoveda->setContext(Qt::WindowShortcut);
    // Does nothing while m_napoveda is empty.
    connect(napoveda, &QShortcut::activated, this, [this] {
        if (!m_napoveda.isEmpty())
            Otevri_URL(m_napoveda + kOddilNapovedy);
    });
    FormCreate();
}

// Runs before the member dataset is destroyed. The grid and model are children deleted later by
// QObject, so the grid is detached while the dataset still exists.
Timport::~Timport()
{
    DBGrid1->setModel(nullptr);
}

// Sets the title, clears the counter, file name and status, and gives the navigator buttons their
// tooltips.
void Timport::FormCreate()
{
    setWindowTitle(m_titulek);
    La_Pocitadlo->clear();
    La_Soubor->clear();
    ukazStav(QString());
    Nav_Prvni->setToolTip(QStringLiteral("První záznam"));
    Nav_Predchozi->setToolTip(QStringLiteral("Předchozí záznam"));
    Nav_Dalsi->setToolTip(QStringLiteral("Následující záznam"));
    Nav_Posledni->setToolTip(QStringLiteral("Poslední záznam"));
}

// Moves the current cell to the row, keeping the current column or the first. Rows out of range,
// including -1 for an empty grid, are ignored.
void Timport::presunNa(int radek)
{
    if (radek < 0 || radek >= m_model->rowCount())
        return;
    const int sloupec = qMax(0, DBGrid1->currentIndex().column());
    const QModelIndex index = m_model->index(radek, sloupec);
    DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
}

// The current row is shown 1-based: row index 4 of 10 records passes 5 and 10 to ukazPocitadlo,
// and no current cell passes 0. A closed dataset clears the counter.
void Timport::DataSource1DataChange()
{
    if (!MDataset1.otevrena()) {
        La_Pocitadlo->clear();
        return;
    }
    const QModelIndex aktualni = DBGrid1->currentIndex();
    const qint64 cislo = aktualni.isValid() ? aktualni.row() + 1 : 0;
    ukazPocitadlo(La_Pocitadlo, cislo, MDataset1.pocetZaznamu());
}

// Layout for an existing table: 60 pixels per column, 30 for the first.
void Timport::Nastavit_SirkyPoli()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, 60);
    if (m_model->columnCount() > 0)
        DBGrid1->setColumnWidth(0, 30); // its grey background comes from the model
}

// A target table is needed unless a new one is made. After the file dialog it remembers the
// filter, derives the reader, drops everything kept from the previous file, and reads with
// zOtevreni true.
void Timport::Tl_OtevritSouborClick()
{
    const bool nova = CH_NovaTabulka->isChecked();
    if (!nova && CB_Tabulky->currentIndex() < 0) {
        Zprava(QStringLiteral("Není vybraná tabulka pro import dat."));
        CB_Tabulky->setFocus();
        return;
    }
    La_Soubor->clear();
    // Re-places the status now that the file name is cleared.
    umistiStav();
    ParametryOtevreni p;
    p.titulek = QStringLiteral("Vyberte soubor ...");
    p.filtr = kFiltrSouboru;
    p.indexFiltru = m_typSouboru;
    const std::optional<VysledekUlozeni> volba = dialogy().otevritSouborSFiltrem(p);
    if (volba)
        m_typSouboru = volba->indexFiltru; // proposed the next time
    // A chosen name that does not exist is dropped without a message.
    if (!volba || !QFileInfo::exists(volba->soubor))
        return;
    // The reader: by the patterns of the filter chosen, else by the file.
    const QStringList kusy = kFiltrSouboru.split(QLatin1Char('|'));
    // Pattern position of the 1-based filter index: index 3 gives 2*2+1 = 5, the JSON patterns.
    // Index 0 gives -1, and the reader is then chosen from the file alone.
    const qsizetype vzor = 2 * qsizetype(volba->indexFiltru - 1) + 1;
    m_soubor = volba->soubor;
    m_format = formatImportu(m_soubor, vzor > 0 && vzor < kusy.size() ? kusy.at(vzor) : QString());
    // Parameters, proposal, user types, number readings and integer-in-REAL answers are kept per
    // column name and belonged to the last file, so they are reset.
    m_parametry = ParametryImportu();
    m_navrh = NavrhTabulky();
    m_clenyZaznamu.clear();
    m_typyUzivatele.clear();
    m_cislaUzivatele.clear();
    m_celaVRealnem.clear();
    La_Soubor->setText(m_soubor);
    La_Soubor->adjustSize();
    if (nova)
        E_NovaTabulka->clear(); // the name proposed for this file
    // true makes failures throw instead of going to the status line, and a success show a message
    // box.
    Nacist_Soubor(true);
}

// The loaded dataset's columns in order, used for the new table's SQL.
std::vector<Pole> Timport::sloupceTabulky() const
{
    std::vector<Pole> sloupce;
    for (int c = 0; c < MDataset1.pocetPoli(); ++c)
        sloupce.push_back(MDataset1.pole(c));
    return sloupce;
}

// The table names the window offers, given to Navrhnout_Tabulku.
QStringList Timport::tabulkyOkna() const
{
    QStringList tabulky;
    for (int i = 0; i < CB_Tabulky->count(); ++i)
        tabulky.append(CB_Tabulky->itemText(i));
    return tabulky;
}

// Reads m_soubor into MDataset1 in passes: an analysis, then the load with the format's reader;
// XML goes to Nacist_XML after the analysis. For a new table the analysis also builds a proposal,
// but only when podleOdhadu is set or none exists. zOtevreni decides whether errors throw or show
// in the status line. Flags and status are reset first, so a failed read leaves nothing marked as
// unimported or corrected.
void Timport::Nacist_Soubor(bool zOtevreni, bool podleOdhadu)
{
    const bool nova = CH_NovaTabulka->isChecked();
    m_neimportovano = false;
    m_upraveno = false;
    m_nactenoPro.clear();
    m_proNovou = false;
    m_model->ukazTypy(false);
    ukazStav(QString());
    // Clears the loaded records inside a model reset.
    const auto nicNenacteno = [this] {
        m_model->zacniZmenu();
        MDataset1.vyprazdni();
        m_model->dokonciZmenu();
    };
    // An error: from "Otevřít" in a box, on reading again in the status line.
    const auto selhani = [&](std::exception_ptr chyba) {
        const QString text = textVyjimky(chyba) + QLatin1Char('\n') + kNicNenacteno;
        // When called from the catch below, the throw leaves this method; the status-line case
        // returns normally.
        if (zOtevreni)
            throw Chyba(text);
        ukazStav(text, true);
    };
    // The members of a JSON object that hold records, and the one read.
    const auto prevezmiCleny = [this](const RozborSouboru& r) {
        // The member list is taken only when no member was asked for, so picking one member keeps
        // the others offered.
        if (m_parametry.clen.isEmpty())
            m_clenyZaznamu = r.clenyZaznamu;
        m_parametry.clen = r.clen;
    };
    try {
        if (nova) {
            // With podleOdhadu false and a proposal kept, as after a type change, the analysis is
            // skipped and m_navrh is loaded as it stands.
            if (podleOdhadu || m_navrh.sloupce.empty()) {
                // The names and types of the new table's columns need the whole file.
                RozborSouboru r;
                NavrhTabulky navrh;
                bool hotovo = false;
                {
                    // One progress window serves both the analysis and the proposal, and it is
                    // gone before ukazRozbor.
                    OknoPrubehu prubeh(this, m_titulek, QStringLiteral("Prubeh_Rozboru"),
                                       QStringLiteral("Prohlédnuto %1 z %2 záznamů"),
                                       QStringLiteral("Prohlédnuto %1 záznamů"));
                    r = Rozebrat_Soubor(m_soubor, m_format, m_parametry, nullptr, prubeh.prubeh());
                    // A cancelled analysis leaves hotovo false.
                    if (!r.zruseno) {
                        prevezmiCleny(r);
                        hotovo = Navrhnout_Tabulku(m_soubor, m_format, m_parametry, tabulkyOkna(), navrh,
                                                   prubeh.prubeh());
                    }
                }
                ukazRozbor(r);
                // With no proposal the dataset is closed, not emptied, so Tl_ImportClick finds it
                // not open.
                if (!hotovo) {
                    m_model->zacniZmenu();
                    MDataset1.zavri();
                    m_model->dokonciZmenu();
                    return;
                }
                // User types and answers about integers in REAL columns are applied before the
                // proposal is kept.
                upravitNavrh(navrh);
                m_navrh = navrh;
            }
            // Number readings are rebuilt for each proposed column before loading.
            nastavCislaNavrhu();
            m_model->zacniZmenu();
            MDataset1.zavri();
            MDataset1.priprav(m_navrh.sloupce);
            m_model->dokonciZmenu();
            // The proposed name fills only an empty field, so a name the user typed survives
            // re-reads.
            if (E_NovaTabulka->text().trimmed().isEmpty())
                E_NovaTabulka->setText(m_navrh.jmeno);
            // Marks the rows as read for a new table; Tl_ImportClick and nabidkaTypu require it.
            m_proNovou = true;
            QStringList odhad;
            for (const NavrhTabulky::Odhad& o : m_navrh.odhad)
                odhad.append(o.typ);
            // The headers get each column's estimated type; Nastavit_SirkyNahledu then sizes the
            // columns to these headers.
            m_model->ukazTypy(true, odhad);
            Nastavit_SirkyNahledu();
        } else {
            // The table's structure becomes the dataset's columns and the analysis's target.
            // m_nactenoPro records the table for potvrditParovani.
            Pripravit_Strukturu(CB_Tabulky->currentText());
            m_nactenoPro = CB_Tabulky->currentText();
            // Per-column number readings belong to a new table's proposal only, so they are
            // cleared here.
            m_parametry.cisla.clear();
            const std::vector<Pole> sloupce = sloupceTabulky();
            RozborSouboru r;
            {
                OknoPrubehu prubeh(this, m_titulek, QStringLiteral("Prubeh_Rozboru"),
                                   QStringLiteral("Prohlédnuto %1 z %2 záznamů"), QStringLiteral("Prohlédnuto %1 záznamů"));
                r = Rozebrat_Soubor(m_soubor, m_format, m_parametry, &sloupce, prubeh.prubeh());
            }
            if (r.zruseno) {
                nicNenacteno();
                return;
            }
            prevezmiCleny(r);
            ukazRozbor(r);
        }
    } catch (...) {
        // Any failure of these passes leaves the dataset empty before it is reported.
        nicNenacteno();
        selhani(std::current_exception());
        return;
    }
    // The XML path throws on error whatever zOtevreni says.
    if (m_format == FormatImportu::Xml) {
        Nacist_XML(m_soubor);
        return;
    }
    bool hotovo = false;
    RozborSouboru pouzito;
    std::exception_ptr chyba;
    // The model reset spans the whole load, failure included, so grid and counter update once at
    // the end.
    m_model->zacniZmenu();
    try {
        OknoPrubehu prubeh(this, m_titulek, QStringLiteral("Prubeh_Nacitani"), QStringLiteral("Načteno %1 z %2 záznamů"),
                           QStringLiteral("Načteno %1 záznamů"));
        // The :: prefix calls the free loader, not this method; pouzito receives the settings it
        // used.
        hotovo = ::Nacist_Soubor(m_soubor, m_format, m_parametry, MDataset1, MistniFormaty(), prubeh.prubeh(), &pouzito);
    } catch (...) {
        chyba = std::current_exception();
        // A load cut short keeps no records.
        MDataset1.vyprazdni();
    }
    m_model->dokonciZmenu();
    // Moves to the last record; ignored when nothing was loaded.
    presunNa(m_model->rowCount() - 1);
    // Cleared again after the load, so rows just read never count as hand corrections.
    m_upraveno = false;
    if (chyba) {
        selhani(chyba);
        return;
    }
    // Not finished and no error: nothing more is shown.
    if (!hotovo)
        return;
    // When the loader reports no member, the one asked for is named in the status.
    if (pouzito.clen.isEmpty())
        pouzito.clen = m_parametry.clen;
    ukazRozbor(pouzito);
    // Only a non-empty result counts as unimported work.
    m_neimportovano = MDataset1.pocetZaznamu() > 0;
    ukazStav(popisNacteni(pouzito));
    if (zOtevreni)
        Zprava_Info(m_format == FormatImportu::Csv ? QStringLiteral("Soubor CSV je zpracován.")
                                                    : QStringLiteral("Soubor JSON je zpracován."));
}

// Applies remembered choices, by column name, to a fresh proposal; a type the user chose wins over
// everything. It then asks once for all REAL columns that also hold integers and have no stored
// answer, and "no" makes them TEXT. The answer is stored per name, so later re-reads do not ask
// again.
void Timport::upravitNavrh(NavrhTabulky& navrh)
{
    QStringList priklady;
    std::vector<size_t> dotazane;
    for (size_t i = 0; i < navrh.sloupce.size(); ++i) {
        const QString jmeno = navrh.sloupce[i].jmeno;
        if (const auto typ = m_typyUzivatele.constFind(jmeno); typ != m_typyUzivatele.cend()) {
            navrh.sloupce[i] = sloupecTypu(jmeno, *typ);
            continue;
        }
        const NavrhTabulky::Odhad& o = navrh.odhad[i];
        // Only REAL columns with an example integer value are in question.
        if (o.typ != QLatin1String("REAL") || o.celeVRealnem.isEmpty())
            continue;
        if (const auto odpoved = m_celaVRealnem.constFind(jmeno); odpoved != m_celaVRealnem.cend()) {
            if (!*odpoved)
                navrh.sloupce[i] = sloupecTypu(jmeno, QStringLiteral("TEXT"));
            continue;
        }
        // "7" as REAL reads 7.0.
        const CteniCisla c = prectiObeCteni(o.celeVRealnem.toUtf8(), true);
        // celeC is taken for a comma column, celeT for any other.
        const qint64 cele = o.cisla == CislaSloupcu::Stav::Carka ? c.celeC : c.celeT;
        dotazane.push_back(i);
        // The question lists at most 20 columns, but every asked column gets the answer.
        if (priklady.size() < kVypsanychDvojic)
            priklady.append(QStringLiteral("%1: %2 → %3.0").arg(uvozHodnotu(jmeno), uvozHodnotu(o.celeVRealnem)).arg(cele));
    }
    if (dotazane.empty())
        return;
    // Ano keeps REAL; any other answer makes every asked column TEXT.
    const bool realne
        = Dotaz(m_titulek,
                QStringLiteral("Sloupce s desetinnými čísly obsahují i celá čísla, která by typ REAL uložil s desetinnou "
                               "částí:\n\n%1\n\nUložit tyto sloupce jako čísla (REAL)?\n"
                               "Ne: uloží se jako text (TEXT), hodnoty beze změny.")
                    .arg(priklady.join(QLatin1Char('\n'))),
                2)
          == tlacitko::Ano;
    for (const size_t i : dotazane) {
        const QString jmeno = navrh.sloupce[i].jmeno;
        // Stored so the next proposal for this name is not asked about.
        m_celaVRealnem.insert(jmeno, realne);
        if (!realne)
            navrh.sloupce[i] = sloupecTypu(jmeno, QStringLiteral("TEXT"));
    }
}

// One reading per proposed column: the user's choice by name, else the estimate, else Otevreny
// where the estimate is missing.
void Timport::nastavCislaNavrhu()
{
    m_parametry.cisla.clear();
    for (size_t i = 0; i < m_navrh.sloupce.size(); ++i) {
        const CislaSloupcu::Stav odhad = i < m_navrh.odhad.size() ? m_navrh.odhad[i].cisla : CislaSloupcu::Stav::Otevreny;
        m_parametry.cisla.push_back(m_cislaUzivatele.value(m_navrh.sloupce[i].jmeno, odhad));
    }
}

// Offers the five types as a checkable menu under the clicked header, marking the current type and
// the estimate. It works only for rows read for a new table and a column within the proposal.
void Timport::nabidkaTypu(int sloupec)
{
    if (!m_proNovou || sloupec < 0 || size_t(sloupec) >= m_navrh.sloupce.size())
        return;
    QMenu nabidka(this);
    nabidka.setObjectName(QStringLiteral("PMenu_Typ"));
    const QString aktualni = m_navrh.sloupce[size_t(sloupec)].deklarovanyTyp;
    const QString odhad = size_t(sloupec) < m_navrh.odhad.size() ? m_navrh.odhad[size_t(sloupec)].typ : QString();
    for (const QString& typ : kTypy) {
        QAction* a = nabidka.addAction(typ == odhad ? QStringLiteral("%1 (odhad)").arg(typ) : typ);
        a->setData(typ);
        a->setCheckable(true);
        a->setChecked(typ == aktualni);
    }
    QHeaderView* zahlavi = DBGrid1->horizontalHeader();
    // Left edge of the section, just below the header, in viewport coordinates, then mapped to the
    // screen.
    const QPoint misto(zahlavi->sectionViewportPosition(sloupec), zahlavi->height());
    QAction* volba = nabidka.exec(zahlavi->viewport()->mapToGlobal(misto));
    // Dismissing the menu or picking the current type changes nothing.
    if (volba && volba->data().toString() != aktualni)
        zmenTyp(sloupec, volba->data().toString());
}

// Confirms the loss of corrections, then for a numeric type asks the decimal separator if the
// estimate was Zadny and none was chosen. It stores the type and re-reads with podleOdhadu false,
// so the kept proposal is loaded.
void Timport::zmenTyp(int sloupec, const QString& typ)
{
    const QString jmeno = m_navrh.sloupce[size_t(sloupec)].jmeno;
    if (m_upraveno
        && Dotaz(m_titulek,
                 QStringLiteral("Se změnou typu se soubor načte znovu a hodnoty opravené v tabulce se ztratí. "
                                "Opravdu chcete typ sloupce %1 změnit?")
                     .arg(uvozHodnotu(jmeno)),
                 2)
               != tlacitko::Ano)
        return;
    const NavrhTabulky::Odhad odhad = size_t(sloupec) < m_navrh.odhad.size() ? m_navrh.odhad[size_t(sloupec)]
                                                                           : NavrhTabulky::Odhad();
    const bool cisla = typ == QLatin1String("INTEGER") || typ == QLatin1String("REAL");
    if (cisla && odhad.cisla == CislaSloupcu::Stav::Zadny && !m_cislaUzivatele.contains(jmeno)) {
        // Values that could be read two ways: the user says how.
        const QString priklad = odhad.nejasna.isEmpty() ? QString() : QStringLiteral(" (například %1)").arg(uvozHodnotu(odhad.nejasna));
        const int odpoved = Dotaz(m_titulek,
                                  QStringLiteral("Čísla ve sloupci %1 lze číst dvojím způsobem%2.\n\n"
                                                 "Je desetinným oddělovačem čárka „,“?\n"
                                                 "Ano: čárka odděluje desetinná místa, tečka a mezera tisíce.\n"
                                                 "Ne: tečka odděluje desetinná místa, čárka a mezera tisíce.")
                                      .arg(uvozHodnotu(jmeno), priklad),
                                  3);
        // Only Ano or Ne go on; any other answer cancels the type change.
        if (odpoved != tlacitko::Ano && odpoved != tlacitko::Ne)
            return;
        // Ano makes the comma the decimal separator; Ne makes it the dot.
        m_cislaUzivatele.insert(jmeno, odpoved == tlacitko::Ano ? CislaSloupcu::Stav::Carka : CislaSloupcu::Stav::Tecka);
    }
    // Kept by column name, so upravitNavrh reapplies it after a new proposal.
    m_typyUzivatele.insert(jmeno, typ);
    m_navrh.sloupce[size_t(sloupec)] = sloupecTypu(jmeno, typ);
    Nacist_Soubor(false, false);
}

// Builds the one-line status: the record count, the JSON member read and the others available,
// members stored as JSON text, and for a new table the columns left TEXT for ambiguous numbers
// plus the header hint.
QString Timport::popisNacteni(const RozborSouboru& r) const
{
    QStringList casti;
    casti << QStringLiteral("Načteno záznamů: %1.").arg(QLocale().toString(MDataset1.pocetZaznamu()));
    if (!r.clen.isEmpty()) {
        casti << QStringLiteral("Záznamy jsou z členu %1.").arg(uvozHodnotu(r.clen));
        // The other members are all offered ones except the one read: with data and items offered
        // and data read, it names items.
        QStringList jine = m_clenyZaznamu;
        jine.removeAll(r.clen);
        if (!jine.isEmpty())
            casti << QStringLiteral("Záznamy mají i členy %1: vyberte je v seznamu „Záznamy“.").arg(vycetJmen(jine));
    }
    if (!r.vnorene.isEmpty())
        casti << QStringLiteral("Vnořené hodnoty (pole a objekty) členů %1 jsou uložené jako text JSON.")
                     .arg(vycetJmen(r.vnorene));
    if (m_proNovou) {
        for (size_t i = 0; i < m_navrh.sloupce.size() && i < m_navrh.odhad.size(); ++i) {
            const NavrhTabulky::Odhad& o = m_navrh.odhad[i];
            const QString& jmeno = m_navrh.sloupce[i].jmeno;
            // A column whose type the user chose is not reported as left text.
            if (!o.nejasna.isEmpty() && !m_typyUzivatele.contains(jmeno))
                casti << QStringLiteral("Sloupec %1 zůstává textem: hodnotu %2 lze číst jako číslo dvojím způsobem.")
                             .arg(uvozHodnotu(jmeno), uvozHodnotu(o.nejasna));
        }
        casti << QStringLiteral("Typ sloupce změníte kliknutím na jeho záhlaví.");
    }
    return casti.join(QLatin1Char(' '));
}

// Stores the status and shows it in full as the tooltip, red (170,0,0) for an error, otherwise the
// dialog's text color. The label then gets its elided text.
void Timport::ukazStav(const QString& text, bool chyba)
{
    m_stav = text;
    La_Stav->setToolTip(text);
    QPalette paleta = La_Stav->palette();
    paleta.setColor(QPalette::WindowText, chyba ? QColor(170, 0, 0) : palette().color(QPalette::WindowText));
    La_Stav->setPalette(paleta);
    umistiStav();
}

// Places La_Stav 16 pixels right of the file name but no further than half the line, up to 8
// pixels from the right edge, on the counter's row, one line cut with an ellipsis. With width 700
// and the file name ending at 450: x = min(466, 350) = 350, w = 342.
void Timport::umistiStav()
{
    const int sirka = Panel_stavovy_radek->width();
    // With no file name it starts where the file name would.
    int x = La_Soubor->text().isEmpty() ? La_Soubor->x() : La_Soubor->geometry().right() + 16;
    x = qMin(x, sirka / 2);
    const int w = qMax(0, sirka - x - 8);
    QString text = m_stav;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    La_Stav->setText(La_Stav->fontMetrics().elidedText(text, Qt::ElideRight, w));
    La_Stav->setGeometry(x, La_Pocitadlo->y(), w, La_Pocitadlo->height());
    La_Stav->raise();
}

// Only resizes of the status line are handled; the event is then passed to the base class's
// filter.
bool Timport::eventFilter(QObject* objekt, QEvent* udalost)
{
    if (objekt == Panel_stavovy_radek && udalost->type() == QEvent::Resize)
        umistiStav();
    return QDialog::eventFilter(objekt, udalost);
}

void Timport::Nastavit_SirkyNahledu()
{
    // Each column as wide as its header (name and type), at least as the
    // grid's columns are.
    QHeaderView* zahlavi = DBGrid1->horizontalHeader();
    const QFontMetrics fm(zahlavi->font());
    // The style's header margin on both sides plus 8: a margin of 4 gives 16.
    const int okraj = 2 * zahlavi->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, zahlavi) + 8;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        int sirka = 60;
        // The widest header line plus margin, never under 60.
        for (const QString& radek : m_model->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            sirka = qMax(sirka, fm.horizontalAdvance(radek) + okraj);
        DBGrid1->setColumnWidth(c, sirka);
    }
}

// Copies the analysis and sets the choice controls to it while m_ukazujeVolby is set, which makes
// zmenaVolby return. Delimiter and header apply to CSV, encoding to every non-XML format, and the
// member list to JSON.
void Timport::ukazRozbor(const RozborSouboru& r)
{
    m_rozbor = r;
    m_ukazujeVolby = true;
    const bool csv = r.format == FormatImportu::Csv;
    // Any format other than XML.
    const bool text = r.format != FormatImportu::Xml;
    const bool json = r.format == FormatImportu::Json;
    La_Oddelovac->setEnabled(csv);
    CB_Oddelovac->setEnabled(csv);
    CH_Hlavicka->setEnabled(csv);
    La_Kodovani->setEnabled(text);
    CB_Kodovani->setEnabled(text);
    // A delimiter not in the list gives -1: no item selected.
    CB_Oddelovac->setCurrentIndex(csv ? CB_Oddelovac->findData(int(r.oddelovac)) : -1);
    CH_Hlavicka->setChecked(csv && r.hlavicka);
    int k = -1;
    if (text && !r.kodovani.isEmpty()) {
        const QString jmeno = QString::fromLatin1(r.kodovani);
        // Matched case-insensitively; an unknown encoding is appended so it can be shown.
        k = CB_Kodovani->findText(jmeno, Qt::MatchFixedString);
        if (k < 0) {
            CB_Kodovani->addItem(jmeno);
            k = CB_Kodovani->count() - 1;
        }
    }
    CB_Kodovani->setCurrentIndex(k);
    // The member holding the records: shown, and chosen when there are several.
    CB_Clen->clear();
    if (json)
        CB_Clen->addItems(m_clenyZaznamu);
    // The member read, or the one asked for when the analysis named none.
    CB_Clen->setCurrentIndex(json ? CB_Clen->findText(r.clen.isEmpty() ? m_parametry.clen : r.clen) : -1);
    // The label is enabled when any member is known, the list only when there are two or more.
    La_Clen->setEnabled(json && !m_clenyZaznamu.isEmpty());
    CB_Clen->setEnabled(json && m_clenyZaznamu.size() > 1);
    m_ukazujeVolby = false;
}

// Puts the user's choices into m_parametry and re-reads with zOtevreni false, so errors go to the
// status line. It is ignored while ukazRozbor sets the controls, before any file, and for XML.
void Timport::zmenaVolby()
{
    if (m_ukazujeVolby || m_soubor.isEmpty() || m_format == FormatImportu::Xml)
        return;
    if (!CH_NovaTabulka->isChecked() && CB_Tabulky->currentIndex() < 0) {
        Zprava(QStringLiteral("Není vybraná tabulka pro import dat."));
        CB_Tabulky->setFocus();
        return;
    }
    if (m_upraveno
        && Dotaz(m_titulek,
                 QStringLiteral("Soubor se načte znovu a hodnoty opravené v tabulce se ztratí. Opravdu chcete soubor "
                                "načíst znovu?"),
                 2)
               != tlacitko::Ano) {
        ukazRozbor(m_rozbor); // the choices as the records were read
        return;
    }
    if (m_format == FormatImportu::Csv) {
        // With no item selected the previous delimiter stays.
        if (CB_Oddelovac->currentIndex() >= 0)
            m_parametry.oddelovac = char(CB_Oddelovac->currentData().toInt());
        // The check box becomes an explicit Ano or Ne.
        m_parametry.hlavicka = CH_Hlavicka->isChecked() ? Hlavicka::Ano : Hlavicka::Ne;
    }
    if (CB_Kodovani->currentIndex() >= 0)
        m_parametry.kodovani = CB_Kodovani->currentText().toLatin1();
    if (m_format == FormatImportu::Json && CB_Clen->currentIndex() >= 0)
        m_parametry.clen = CB_Clen->currentText();
    Nacist_Soubor(false);
}

// Replaces the dataset's columns by the table's structure inside a model reset. If that throws,
// the reset is finished before the exception goes on.
void Timport::Pripravit_Strukturu(const QString& tabulka)
{
    m_model->zacniZmenu();
    try {
        MDataset1.zavri();
        MDataset1.priprav(Struktura_Tabulky(m_spojeni, tabulka));
    } catch (...) {
        m_model->dokonciZmenu();
        throw;
    }
    m_model->dokonciZmenu();
    Nastavit_SirkyPoli();
}

// Loads XML with a progress window. On any failure the dataset is emptied and, after the model
// reset ends, a Chyba with the no-records note is thrown.
void Timport::Nacist_XML(const QString& soubor)
{
    bool hotovo = false;
    std::exception_ptr chyba;
    m_neimportovano = false;
    // The grid, the navigator and the counter wait for the end.
    m_model->zacniZmenu();
    try {
        OknoPrubehu prubeh(this, QStringLiteral("Import XML"), QStringLiteral("Prubeh_Nacitani"),
                           QStringLiteral("Načteno %1 z %2 záznamů"), QStringLiteral("Načteno %1 záznamů"));
        hotovo = ::Nacist_XML(soubor, MDataset1, MistniFormaty(), prubeh.prubeh());
    } catch (...) {
        chyba = std::current_exception();
        // A reading cut short keeps nothing: a part of the file must not
        // pass for the whole of it.
        MDataset1.vyprazdni();
    }
    m_model->dokonciZmenu();
    presunNa(m_model->rowCount() - 1);
    if (chyba)
        throw Chyba(textVyjimky(chyba) + QLatin1Char('\n') + kNicNenacteno);
    // A cancelled read shows nothing.
    if (hotovo) {
        m_neimportovano = MDataset1.pocetZaznamu() > 0;
        Zprava_Info(QStringLiteral("Dokument XMl je zpracován."));
    }
}

// Records go into columns by position. Rows read for this same table pass unasked; otherwise names
// are compared pair by pair. If any differ, the user is asked, with up to 20 pairs and a count of
// the rest listed.
bool Timport::potvrditParovani(const QString& tabulka)
{
    if (!m_proNovou && tabulka == m_nactenoPro)
        return true;
    const std::vector<Pole> cil = Struktura_Tabulky(m_spojeni, tabulka);
    QStringList dvojice;
    bool ruzne = false;
    for (int c = 0; c < MDataset1.pocetPoli(); ++c) {
        const QString z = MDataset1.pole(c).jmeno;
        // Past the target's last column the name is a null string, shown as no column.
        const QString do_ = size_t(c) < cil.size() ? cil[size_t(c)].jmeno : QString();
        if (z != do_)
            ruzne = true;
        if (dvojice.size() < kVypsanychDvojic)
            dvojice.append(do_.isNull() ? QStringLiteral("%1 → (žádný sloupec)").arg(uvozHodnotu(z))
                                        : QStringLiteral("%1 → %2").arg(uvozHodnotu(z), uvozHodnotu(do_)));
    }
    if (!ruzne)
        return true;
    // With 25 columns, 20 pairs are listed followed by "… a dalších 5".
    if (MDataset1.pocetPoli() > kVypsanychDvojic)
        dvojice.append(QStringLiteral("… a dalších %1").arg(MDataset1.pocetPoli() - kVypsanychDvojic));
    const QString pro = m_proNovou ? QStringLiteral("pro novou tabulku") : QStringLiteral("pro tabulku %1").arg(uvozHodnotu(m_nactenoPro));
    return Dotaz(QStringLiteral("Import do tabulky ") + tabulka,
                 QStringLiteral("Záznamy jsou načtené %1. Do tabulky %2 se zapíší podle pořadí sloupců:\n\n%3\n\n"
                                "Opravdu chcete zapsat hodnoty do těchto sloupců?")
                     .arg(pro, uvozHodnotu(tabulka), dvojice.join(QLatin1Char('\n'))),
                 2)
           == tlacitko::Ano;
}

// Checks for records and a valid target: a new, unused name, or a confirmed pairing with an
// existing table. It asks once more, then writes with progress. vytvoreni carries the new table's
// SQL and stays empty for an existing table.
void Timport::Tl_ImportClick()
{
    if (!MDataset1.otevrena() || MDataset1.pocetZaznamu() == 0) {
        Zprava_Info(QStringLiteral("Tabulka není naplněná daty."));
        return;
    }
    const bool nova = CH_NovaTabulka->isChecked();
    QString tabulka = CB_Tabulky->currentText();
    QString vytvoreni;
    if (nova) {
        // Ticking "Nová tabulka" does not re-read, so rows read for an existing table are refused
        // here.
        if (!m_proNovou) {
            Zprava(QStringLiteral("Záznamy nejsou načtené pro novou tabulku. Načtěte soubor znovu tlačítkem „Otevřít“."));
            return;
        }
        tabulka = E_NovaTabulka->text().trimmed();
        if (tabulka.isEmpty()) {
            Zprava(QStringLiteral("Není zadaný název nové tabulky."));
            E_NovaTabulka->setFocus();
            return;
        }
        // Compared case-insensitively with the database's tables, as SQLite matches table names.
        for (const QString& t : tabulkyDatabaze(m_spojeni)) {
            if (t.compare(tabulka, Qt::CaseInsensitive) == 0) {
                Zprava(QStringLiteral("Tabulka %1 v databázi už je.").arg(uvozHodnotu(t)));
                E_NovaTabulka->setFocus();
                return;
            }
        }
        vytvoreni = sqlNoveTabulky(tabulka, sloupceTabulky());
    } else {
        if (CB_Tabulky->currentIndex() < 0) {
            Zprava(QStringLiteral("Není vybraná tabulka pro import dat."));
            CB_Tabulky->setFocus();
            return;
        }
        if (!potvrditParovani(tabulka))
            return;
    }
    if (Dotaz(QStringLiteral("Import do tabulky ") + tabulka,
              QStringLiteral("Opravdu chcete importovat záznamy v této tabulce do databáze?"), 2)
        != tlacitko::Ano)
        return;
    bool hotovo = false;
    {
        OknoPrubehu prubeh(this, QStringLiteral("Import XML"), QStringLiteral("Prubeh_Importu"),
                           QStringLiteral("Zapsáno %1 z %2 záznamů"), QStringLiteral("Zapsáno %1 záznamů"));
        hotovo = importujZaznamy(m_spojeni, tabulka, MDataset1, prubeh.prubeh(), vytvoreni);
    }
    // On failure the rows stay marked as not imported.
    if (!hotovo)
        return;
    m_neimportovano = false;
    if (nova)
        poVytvoreni(tabulka);
    Zprava_Info(QStringLiteral("Import je dokončen."));
}

// The new table joins the window's list and becomes its target: importing
// the same records again appends them to it.
void Timport::poVytvoreni(const QString& jmeno)
{
    // Inserts before the first name that is not smaller, ignoring case: into [a, c] the name B
    // goes at index 1.
    int i = 0;
    while (i < CB_Tabulky->count() && CB_Tabulky->itemText(i).compare(jmeno, Qt::CaseInsensitive) < 0)
        ++i;
    CB_Tabulky->insertItem(i, jmeno);
    CB_Tabulky->setCurrentIndex(i);
    // Unticking emits toggled, which re-enables the table list and disables the name field.
    CH_NovaTabulka->setChecked(false);
    E_NovaTabulka->clear();
    m_proNovou = false;
    // The rows now count as read for this table, so a second import asks no pairing question.
    m_nactenoPro = jmeno;
    m_model->ukazTypy(false);
    // The grid's columns keep their widths; the types are the table's now.
    emit tabulkaVytvorena(jmeno);
}

// True only while rows loaded or corrected since the last import still exist.
bool Timport::neimportovano() const
{
    return m_neimportovano && MDataset1.otevrena() && MDataset1.pocetZaznamu() > 0;
}

// Esc or the close button end here; when work would be lost only Ano closes.
void Timport::reject()
{
    if (neimportovano()
        && Dotaz(m_titulek,
                 QStringLiteral("Načtené záznamy nejsou importované do databáze. Opravdu chcete okno zavřít a "
                                "záznamy zahodit?"),
                 2)
               != tlacitko::Ano)
        return;
    QDialog::reject();
}

// Closes the dataset inside a model reset and drops the unimported mark.
void Timport::FormClose()
{
    m_model->zacniZmenu();
    MDataset1.zavri();
    m_model->dokonciZmenu();
    m_neimportovano = false;
}

// Accept and reject both end in done, so the dataset is closed however the dialog closes.
void Timport::done(int vysledek)
{
    FormClose();
    QDialog::done(vysledek);
}
