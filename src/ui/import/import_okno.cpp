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
#include "import/cteni_xml.h"
#include "import/kodovani_textu.h"
#include "import/zapis_importu.h"
#include "sqlite/chyba.h"

#include <QAction>
#include <QCheckBox>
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
} // namespace

const QString Timport::kFiltrSouboru = QStringLiteral(
    "Dokument XML|*.xml|Text CSV (*.csv *.txt)|*.csv;*.txt|Data JSON (*.json *.ndjson)|*.json;*.ndjson|"
    "Všechny soubory (*)|*");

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

    // The choices for the file: a new table and its name; the delimiter, the
    // header line and the encoding that the reading found.
    Panel_volby = new QWidget(this);
    Panel_volby->setObjectName(QStringLiteral("Panel_volby"));
    auto* vodorovne = new QHBoxLayout(Panel_volby);
    vodorovne->setContentsMargins(9, 0, 9, 6);
    CH_NovaTabulka = new QCheckBox(QStringLiteral("Nová tabulka"), Panel_volby);
    CH_NovaTabulka->setObjectName(QStringLiteral("CH_NovaTabulka"));
    CH_NovaTabulka->setToolTip(QStringLiteral("Vytvořit ze souboru novou tabulku"));
    E_NovaTabulka = new QLineEdit(Panel_volby);
    E_NovaTabulka->setObjectName(QStringLiteral("E_NovaTabulka"));
    E_NovaTabulka->setToolTip(QStringLiteral("Název nové tabulky"));
    E_NovaTabulka->setEnabled(false);
    La_Oddelovac = new QLabel(QStringLiteral("Oddělovač"), Panel_volby);
    La_Oddelovac->setObjectName(QStringLiteral("La_Oddelovac"));
    CB_Oddelovac = new QComboBox(Panel_volby);
    CB_Oddelovac->setObjectName(QStringLiteral("CB_Oddelovac"));
    CB_Oddelovac->addItem(QStringLiteral("; středník"), int(';'));
    CB_Oddelovac->addItem(QStringLiteral(", čárka"), int(','));
    CB_Oddelovac->addItem(QStringLiteral("tabulátor"), int('\t'));
    CB_Oddelovac->addItem(QStringLiteral("| svislá čára"), int('|'));
    CB_Oddelovac->setCurrentIndex(-1);
    La_Oddelovac->setBuddy(CB_Oddelovac);
    CH_Hlavicka = new QCheckBox(QStringLiteral("Názvy sloupců v 1. řádku"), Panel_volby);
    CH_Hlavicka->setObjectName(QStringLiteral("CH_Hlavicka"));
    La_Kodovani = new QLabel(QStringLiteral("Kódování"), Panel_volby);
    La_Kodovani->setObjectName(QStringLiteral("La_Kodovani"));
    CB_Kodovani = new QComboBox(Panel_volby);
    CB_Kodovani->setObjectName(QStringLiteral("CB_Kodovani"));
    CB_Kodovani->addItems(kodovaniTextu());
    CB_Kodovani->setCurrentIndex(-1);
    La_Kodovani->setBuddy(CB_Kodovani);
    vodorovne->addWidget(CH_NovaTabulka);
    vodorovne->addWidget(E_NovaTabulka, 1);
    vodorovne->addSpacing(12);
    vodorovne->addWidget(La_Oddelovac);
    vodorovne->addWidget(CB_Oddelovac);
    vodorovne->addWidget(CH_Hlavicka);
    vodorovne->addSpacing(12);
    vodorovne->addWidget(La_Kodovani);
    vodorovne->addWidget(CB_Kodovani);
    for (QWidget* w : {static_cast<QWidget*>(La_Oddelovac), static_cast<QWidget*>(CB_Oddelovac),
                       static_cast<QWidget*>(CH_Hlavicka), static_cast<QWidget*>(La_Kodovani),
                       static_cast<QWidget*>(CB_Kodovani)})
        w->setEnabled(false);
    svisle->addWidget(Panel_volby);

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
    // A value corrected in the grid is work that is not imported yet.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { m_neimportovano = true; });
    connect(CH_NovaTabulka, &QCheckBox::toggled, this, [this](bool nova) {
        E_NovaTabulka->setEnabled(nova);
        CB_Tabulky->setEnabled(!nova);
    });
    // A choice changed by the user reads the file again.
    const auto zmena = [this] { provedPrikaz([this] { zmenaVolby(); }, kNedostatekPameti); };
    connect(CB_Oddelovac, &QComboBox::activated, this, zmena);
    connect(CB_Kodovani, &QComboBox::activated, this, zmena);
    connect(CH_Hlavicka, &QCheckBox::clicked, this, zmena);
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
    const bool nova = CH_NovaTabulka->isChecked();
    if (!nova && CB_Tabulky->currentIndex() < 0) {
        Zprava(QStringLiteral("Není vybraná tabulka pro import dat."));
        CB_Tabulky->setFocus();
        return;
    }
    La_Soubor->clear();
    ParametryOtevreni p;
    p.titulek = QStringLiteral("Vyberte soubor ...");
    p.filtr = kFiltrSouboru;
    p.indexFiltru = 1;
    const std::optional<VysledekUlozeni> volba = dialogy().otevritSouborSFiltrem(p);
    if (!volba || !QFileInfo::exists(volba->soubor))
        return;
    // The reader: by the patterns of the filter chosen, else by the file.
    const QStringList kusy = kFiltrSouboru.split(QLatin1Char('|'));
    const qsizetype vzor = 2 * qsizetype(volba->indexFiltru - 1) + 1;
    m_soubor = volba->soubor;
    m_format = formatImportu(m_soubor, vzor > 0 && vzor < kusy.size() ? kusy.at(vzor) : QString());
    m_parametry = ParametryImportu();
    La_Soubor->setText(m_soubor);
    La_Soubor->adjustSize();
    if (nova)
        E_NovaTabulka->clear(); // the name proposed for this file
    Nacist_Soubor();
}

std::vector<Pole> Timport::sloupceTabulky() const
{
    std::vector<Pole> sloupce;
    for (int c = 0; c < MDataset1.pocetPoli(); ++c)
        sloupce.push_back(MDataset1.pole(c));
    return sloupce;
}

QStringList Timport::tabulkyOkna() const
{
    QStringList tabulky;
    for (int i = 0; i < CB_Tabulky->count(); ++i)
        tabulky.append(CB_Tabulky->itemText(i));
    return tabulky;
}

void Timport::Nacist_Soubor()
{
    const bool nova = CH_NovaTabulka->isChecked();
    m_neimportovano = false;
    m_nactenoPro.clear();
    m_proNovou = false;
    m_model->ukazTypy(false);
    try {
        if (nova) {
            // The names and types of the new table's columns need the whole file.
            RozborSouboru r = Rozebrat_Soubor(m_soubor, m_format, m_parametry);
            ukazRozbor(r);
            NavrhTabulky navrh;
            bool hotovo = false;
            {
                OknoPrubehu prubeh(this, m_titulek, QStringLiteral("Prubeh_Rozboru"), QStringLiteral("Prohlédnuto %1 z %2 záznamů"),
                                   QStringLiteral("Prohlédnuto %1 záznamů"));
                hotovo = Navrhnout_Tabulku(m_soubor, m_format, m_parametry, tabulkyOkna(), navrh, prubeh.prubeh());
            }
            m_model->zacniZmenu();
            MDataset1.zavri();
            if (hotovo)
                MDataset1.priprav(navrh.sloupce);
            m_model->dokonciZmenu();
            if (!hotovo)
                return;
            m_navrh = navrh;
            if (E_NovaTabulka->text().trimmed().isEmpty())
                E_NovaTabulka->setText(navrh.jmeno);
            m_proNovou = true;
            m_model->ukazTypy(true);
            Nastavit_SirkyPoli();
        } else {
            Pripravit_Strukturu(CB_Tabulky->currentText());
            m_nactenoPro = CB_Tabulky->currentText();
            const std::vector<Pole> sloupce = sloupceTabulky();
            ukazRozbor(Rozebrat_Soubor(m_soubor, m_format, m_parametry, &sloupce));
        }
    } catch (...) {
        m_model->zacniZmenu();
        MDataset1.vyprazdni();
        m_model->dokonciZmenu();
        throw Chyba(textVyjimky(std::current_exception()) + QLatin1Char('\n') + kNicNenacteno);
    }
    if (m_format == FormatImportu::Xml) {
        Nacist_XML(m_soubor);
        return;
    }
    bool hotovo = false;
    RozborSouboru pouzito;
    std::exception_ptr chyba;
    m_model->zacniZmenu();
    try {
        OknoPrubehu prubeh(this, m_titulek, QStringLiteral("Prubeh_Nacitani"), QStringLiteral("Načteno %1 z %2 záznamů"),
                           QStringLiteral("Načteno %1 záznamů"));
        hotovo = ::Nacist_Soubor(m_soubor, m_format, m_parametry, MDataset1, MistniFormaty(), prubeh.prubeh(), &pouzito);
    } catch (...) {
        chyba = std::current_exception();
        MDataset1.vyprazdni();
    }
    m_model->dokonciZmenu();
    presunNa(m_model->rowCount() - 1);
    if (chyba)
        throw Chyba(textVyjimky(chyba) + QLatin1Char('\n') + kNicNenacteno);
    if (!hotovo)
        return;
    ukazRozbor(pouzito);
    m_neimportovano = MDataset1.pocetZaznamu() > 0;
    Zprava_Info(m_format == FormatImportu::Csv ? QStringLiteral("Soubor CSV je zpracován.")
                                                : QStringLiteral("Soubor JSON je zpracován."));
}

void Timport::ukazRozbor(const RozborSouboru& r)
{
    m_ukazujeVolby = true;
    const bool csv = r.format == FormatImportu::Csv;
    const bool text = r.format != FormatImportu::Xml;
    La_Oddelovac->setEnabled(csv);
    CB_Oddelovac->setEnabled(csv);
    CH_Hlavicka->setEnabled(csv);
    La_Kodovani->setEnabled(text);
    CB_Kodovani->setEnabled(text);
    CB_Oddelovac->setCurrentIndex(csv ? CB_Oddelovac->findData(int(r.oddelovac)) : -1);
    CH_Hlavicka->setChecked(csv && r.hlavicka);
    int k = -1;
    if (text && !r.kodovani.isEmpty()) {
        const QString jmeno = QString::fromLatin1(r.kodovani);
        k = CB_Kodovani->findText(jmeno, Qt::MatchFixedString);
        if (k < 0) {
            CB_Kodovani->addItem(jmeno);
            k = CB_Kodovani->count() - 1;
        }
    }
    CB_Kodovani->setCurrentIndex(k);
    m_ukazujeVolby = false;
}

void Timport::zmenaVolby()
{
    if (m_ukazujeVolby || m_soubor.isEmpty() || m_format == FormatImportu::Xml)
        return;
    if (m_format == FormatImportu::Csv) {
        if (CB_Oddelovac->currentIndex() >= 0)
            m_parametry.oddelovac = char(CB_Oddelovac->currentData().toInt());
        m_parametry.hlavicka = CH_Hlavicka->isChecked() ? Hlavicka::Ano : Hlavicka::Ne;
    }
    if (CB_Kodovani->currentIndex() >= 0)
        m_parametry.kodovani = CB_Kodovani->currentText().toLatin1();
    if (!CH_NovaTabulka->isChecked() && CB_Tabulky->currentIndex() < 0) {
        Zprava(QStringLiteral("Není vybraná tabulka pro import dat."));
        CB_Tabulky->setFocus();
        return;
    }
    Nacist_Soubor();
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
    if (hotovo) {
        m_neimportovano = MDataset1.pocetZaznamu() > 0;
        Zprava_Info(QStringLiteral("Dokument XMl je zpracován."));
    }
}

bool Timport::potvrditParovani(const QString& tabulka)
{
    if (!m_proNovou && tabulka == m_nactenoPro)
        return true;
    const std::vector<Pole> cil = Struktura_Tabulky(m_spojeni, tabulka);
    QStringList dvojice;
    bool ruzne = false;
    for (int c = 0; c < MDataset1.pocetPoli(); ++c) {
        const QString z = MDataset1.pole(c).jmeno;
        const QString do_ = size_t(c) < cil.size() ? cil[size_t(c)].jmeno : QString();
        if (z != do_)
            ruzne = true;
        if (dvojice.size() < kVypsanychDvojic)
            dvojice.append(do_.isNull() ? QStringLiteral("%1 → (žádný sloupec)").arg(uvozHodnotu(z))
                                        : QStringLiteral("%1 → %2").arg(uvozHodnotu(z), uvozHodnotu(do_)));
    }
    if (!ruzne)
        return true;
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
    int i = 0;
    while (i < CB_Tabulky->count() && CB_Tabulky->itemText(i).compare(jmeno, Qt::CaseInsensitive) < 0)
        ++i;
    CB_Tabulky->insertItem(i, jmeno);
    CB_Tabulky->setCurrentIndex(i);
    CH_NovaTabulka->setChecked(false);
    E_NovaTabulka->clear();
    m_proNovou = false;
    m_nactenoPro = jmeno;
    m_model->ukazTypy(false);
    emit tabulkaVytvorena(jmeno);
}

bool Timport::neimportovano() const
{
    return m_neimportovano && MDataset1.otevrena() && MDataset1.pocetZaznamu() > 0;
}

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

void Timport::FormClose()
{
    m_model->zacniZmenu();
    MDataset1.zavri();
    m_model->dokonciZmenu();
    m_neimportovano = false;
}

void Timport::done(int vysledek)
{
    FormClose();
    QDialog::done(vysledek);
}
