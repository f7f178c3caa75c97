#include "import/import_okno.h"

#include "aplikace/ikony.h"
#include "dialogy/dialogy.h"
#include "dialogy/hranice_prikazu.h"
#include "dialogy/okno_prubehu.h"
#include "import/model_importu.h"
#include "mrizka/mrizka.h"
#include "mrizka/pocitadlo.h"

#include "data/struktura_tabulky.h"
#include "import/cteni_xml.h"
#include "import/zapis_importu.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The records loaded are what takes the memory.
const QString kNedostatekPameti = QStringLiteral("Nedostatek paměti pro načtené záznamy.");
} // namespace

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

    m_model = new ModelImportu(MDataset1, this);
    DBGrid1 = vytvorMrizku(this, m_model);
    svisle->addWidget(DBGrid1, 1);

    Panel_stavovy_radek = new QWidget(this);
    Panel_stavovy_radek->setObjectName(QStringLiteral("Panel_stavovy_radek"));
    Panel_stavovy_radek->setFixedHeight(24);
    La_Pocitadlo = new QLabel(Panel_stavovy_radek);
    La_Pocitadlo->setObjectName(QStringLiteral("La_Pocitadlo"));
    La_Pocitadlo->setGeometry(8, 4, 176, qMax(13, La_Pocitadlo->fontMetrics().height()));
    La_Soubor = new QLabel(Panel_stavovy_radek);
    La_Soubor->setObjectName(QStringLiteral("La_Soubor"));
    La_Soubor->move(192, 4);
    // The file name moves right when the counter widens.
    zapamatujRozlozeniPocitadla(La_Pocitadlo);
    svisle->addWidget(Panel_stavovy_radek);

    resize(731, 457);
    move(372, 303);

    connect(Tl_OtevritSoubor, &QPushButton::clicked, this,
            [this] { provedPrikaz([this] { Tl_OtevritSouborClick(); }, kNedostatekPameti); });
    connect(Tl_Import, &QPushButton::clicked, this,
            [this] { provedPrikaz([this] { Tl_ImportClick(); }, kNedostatekPameti); });
    connect(Nav_Prvni, &QToolButton::clicked, this, [this] { presunNa(0); });
    connect(Nav_Predchozi, &QToolButton::clicked, this,
            [this] { presunNa(qMax(0, DBGrid1->currentIndex().row() - 1)); });
    connect(Nav_Dalsi, &QToolButton::clicked, this, [this] {
        const int radek = DBGrid1->currentIndex().row();
        presunNa(radek < 0 ? 0 : qMin(radek + 1, m_model->rowCount() - 1));
    });
    connect(Nav_Posledni, &QToolButton::clicked, this, [this] { presunNa(m_model->rowCount() - 1); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DataSource1DataChange(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { DataSource1DataChange(); });
    FormCreate();
}

Timport::~Timport()
{
    DBGrid1->setModel(nullptr);
}

void Timport::FormCreate()
{
    setWindowTitle(m_titulek);
    La_Pocitadlo->clear();
    La_Soubor->clear();
    Nav_Prvni->setToolTip(QStringLiteral("První záznam"));
    Nav_Predchozi->setToolTip(QStringLiteral("Předchozí záznam"));
    Nav_Dalsi->setToolTip(QStringLiteral("Následující záznam"));
    Nav_Posledni->setToolTip(QStringLiteral("Poslední záznam"));
}

void Timport::presunNa(int radek)
{
    if (radek < 0 || radek >= m_model->rowCount())
        return;
    const int sloupec = qMax(0, DBGrid1->currentIndex().column());
    const QModelIndex index = m_model->index(radek, sloupec);
    DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
}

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

void Timport::Nastavit_SirkyPoli()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, 60);
    if (m_model->columnCount() > 0)
        DBGrid1->setColumnWidth(0, 30); // its grey background comes from the model
}

void Timport::Tl_OtevritSouborClick()
{
    if (CB_Tabulky->currentIndex() < 0) {
        Zprava(QStringLiteral("Není vybraná tabulka pro import dat."));
        CB_Tabulky->setFocus();
        return;
    }
    La_Soubor->clear();
    ParametryOtevreni p;
    p.titulek = QStringLiteral("Vyberte soubor ...");
    p.filtr = QStringLiteral("Dokument XML|*.xml");
    p.indexFiltru = 1;
    const std::optional<QString> soubor = dialogy().otevritSoubor(p);
    if (!soubor || !QFileInfo::exists(*soubor))
        return;
    La_Soubor->setText(*soubor);
    La_Soubor->adjustSize();
    Pripravit_Strukturu(CB_Tabulky->currentText());
    Nacist_XML(*soubor);
}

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

void Timport::Nacist_XML(const QString& soubor)
{
    bool hotovo = false;
    std::exception_ptr chyba;
    // The grid, the navigator and the counter wait for the end.
    m_model->zacniZmenu();
    try {
        OknoPrubehu prubeh(this, QStringLiteral("Import XML"), QStringLiteral("Prubeh_Nacitani"),
                           QStringLiteral("Načteno %1 z %2 záznamů"), QStringLiteral("Načteno %1 záznamů"));
        hotovo = ::Nacist_XML(soubor, MDataset1, MistniFormaty(), prubeh.prubeh());
    } catch (...) {
        chyba = std::current_exception();
    }
    m_model->dokonciZmenu();
    // On the last record; after a bad value, the last one before it.
    presunNa(m_model->rowCount() - 1);
    if (chyba)
        std::rethrow_exception(chyba);
    if (hotovo)
        Zprava_Info(QStringLiteral("Dokument XMl je zpracován."));
}

void Timport::Tl_ImportClick()
{
    if (!MDataset1.otevrena() || MDataset1.pocetZaznamu() == 0) {
        Zprava_Info(QStringLiteral("Tabulka není naplněná daty."));
        return;
    }
    const QString tabulka = CB_Tabulky->currentText();
    if (Dotaz(QStringLiteral("Import do tabulky ") + tabulka,
              QStringLiteral("Opravdu chcete importovat záznamy v této tabulce do databáze?"), 2)
        != tlacitko::Ano)
        return;
    bool hotovo = false;
    {
        OknoPrubehu prubeh(this, QStringLiteral("Import XML"), QStringLiteral("Prubeh_Importu"),
                           QStringLiteral("Zapsáno %1 z %2 záznamů"), QStringLiteral("Zapsáno %1 záznamů"));
        hotovo = importujZaznamy(m_spojeni, tabulka, MDataset1, prubeh.prubeh());
    }
    if (hotovo)
        Zprava_Info(QStringLiteral("Import je dokončen."));
}

void Timport::FormClose()
{
    m_model->zacniZmenu();
    MDataset1.zavri();
    m_model->dokonciZmenu();
}

void Timport::closeEvent(QCloseEvent* udalost)
{
    FormClose();
    QDialog::closeEvent(udalost);
}

void Timport::done(int vysledek)
{
    FormClose();
    QDialog::done(vysledek);
}
