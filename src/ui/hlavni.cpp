/*
 * Main window of a SQLite query tool. The constructor builds the actions, widgets and menus, and
 * FormCreate then sets the library path, highlighting, history, SQL templates and which commands
 * are enabled. Actions connected through pripoj run inside proved, so an exception becomes a
 * message box. Opening or creating a database always disconnects first; running SQL fills
 * SQLQuery1 from the active editor tab under a progress window. The grid, the record counter and
 * the enabled commands follow SQLQuery1's current record through DataSource1DataChange and
 * Nastavit_Akce, and m_behSQL holds that syncing off while a run is in progress.
 */
#include "hlavni.h"

#include "dialogs.h"
#include "ikony.h"

#include "model_vysledku.h"
#include "mrizka.h"
#include "okno_prubehu.h"
#include "zaneprazdneni.h"

#include "app/program.h"
#include "data/hodnota.h"
#include "data/schema.h"
#include "sql/komentare.h"
#include "sql/spoustec.h"
#include "sqlite/sqlite_api.h"
#include "text/text_helpers.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QProgressDialog>
#include <QTimer>
#include <QTableView>
#include <QToolButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Line ending appended to every log line, matching the Windows end-of-line mode set on all the
// editors.
const QString kCrLf = QStringLiteral("\r\n");

// One row of the action table: the THlavni member that receives the new action, its object name,
// caption, tooltip and status text, shortcut, and the icon number passed to ikona().
struct DefiniceAkce {
    // Pointer to a THlavni member; vytvorAkce writes the created action through it with
    // this->*clen.
    QAction* THlavni::*clen;
    const char* jmeno;
    const char16_t* titulek;
    const char16_t* napoveda;
    QKeySequence klavesa;
    int ikona;
};

} // namespace

// Actions are created first, because the layout and the menus attach the Akce_* pointers to
// buttons and menu entries.
THlavni::THlavni(const QString& adresarProgramu, QWidget* rodic)
    : QMainWindow(rodic), m_adresarProgramu(adresarProgramu)
{
    setObjectName(QStringLiteral("Hlavni"));
    setWindowTitle(QStringLiteral("Tabulomat"));
    vytvorAkce();
    vytvorRozlozeni();
    vytvorMenu();
    vytvorEditory();
    vytvorHistorii();
    vytvorNapovedu();
    vytvorExport();
    vytvorImport();
    vytvorVypisy();
    vytvorSchranku();
    vytvorZalohu();
}

// The grid is detached before the model is deleted, so the view never holds a pointer to a
// destroyed model.
THlavni::~THlavni()
{
    DBGrid1->setModel(nullptr);
    delete m_model;
}

void THlavni::vytvorAkce()
{
    using K = QKeySequence;
    // Several actions share one icon number (12 for the online help entries, 11, and 17 for the
    // listings), so they show the same picture.
    const DefiniceAkce akce[] = {
        {&THlavni::Akce_KonecProgramu, "Akce_KonecProgramu", u"Konec", u"Ukončení programu", K(), 0},
        {&THlavni::Akce_Novy, "Akce_Novy", u"Novy", u"Nový soubor databáze", K(Qt::CTRL | Qt::Key_N), 1},
        {&THlavni::Akce_Otevrit, "Akce_Otevrit", u"Otevřít", u"Otevřít soubor Tabulomat", K(Qt::CTRL | Qt::Key_O), 2},
        {&THlavni::Akce_Historie, "Akce_Historie", u"Historie", u"Historie otevřených souborů databáze", K(), 3},
        {&THlavni::Akce_usporadat_historii, "Akce_usporadat_historii", u"Uspořádat historii", u"Uspořádat historii", K(), 4},
        {&THlavni::Akce_Zavrit, "Akce_Zavrit", u"Zavřít", u"Zavřít soubor databáze", K(), 5},
        {&THlavni::Akce_VypisTabulek, "Akce_VypisTabulek", u"Výpis tabulek", u"Výpis tabulek", K(), 10},
        {&THlavni::Akce_SpustitSQL, "Akce_SpustitSQL", u"Spustit SQL", u"Spustit SQL", K(Qt::Key_F9), 6},
        {&THlavni::Akce_NaZacatek, "Akce_NaZacatek", u"Na zacatek", u"Přechod na první záznam", K(), 23},
        {&THlavni::Akce_Vzad, "Akce_Vzad", u"Vzad", u"Přechod na předchozí záznam", K(), 24},
        {&THlavni::Akce_Vpred, "Akce_Vpred", u"Vpred", u"Přechod na následující záznam", K(), 25},
        {&THlavni::Akce_NaKonec, "Akce_NaKonec", u"Akce_NaKonec", u"Přechod na poslední záznam", K(), 26},
        {&THlavni::Akce_NapovedaOnLine, "Akce_NapovedaOnLine", u"Nápověda On-line", u"Nápověda On-line", K(Qt::Key_F1), 12},
        {&THlavni::Akce_Tutorial, "Akce_Tutorial", u"Tutoriál On-line", u"Tutoriál (praktické návody) On-line", K(), 12},
        {&THlavni::Akce_Dokum, "Akce_Dokum", u"Dokumentace On-line", u"Technická dokumentace On-line", K(), 12},
        {&THlavni::Akce_Domu, "Akce_Domu", u"Domovská stránka", u"Vyvolá stránku programu na internetu", K(), 13},
        {&THlavni::Akce_OProgramu, "Akce_OProgramu", u"O programu", u"Vyvolá informace o programu", K(), 11},
        {&THlavni::Akce_SirkaPoliMin, "Akce_SirkaPoliMin", u"Výchozí", u"Změnit šířky sloupečku na výchozí", K(), 7},
        {&THlavni::Akce_SirkaPoliPodleZahlavi, "Akce_SirkaPoliPodleZahlavi", u"Zahlaví", u"Změnit šířky sloupečku podle záhlaví", K(), 8},
        {&THlavni::Akce_Export, "Akce_Export", u"Export", u"Export výsledku dotazu", K(), 33},
        {&THlavni::Akce_Import, "Akce_Import", u"Import XML", u"Import XML", K(), 34},
        {&THlavni::Akce_Info, "Akce_Info", u"Info", u"Informace o datasetu", K(), 11},
        {&THlavni::Akce_VypisSloupce, "Akce_VypisSloupce", u"Sloupec", u"Výpis aktivního sloupce", K(), 17},
        {&THlavni::Akce_VypisRadku, "Akce_VypisRadku", u"Řádek", u"Výpis aktivního řádku", K(), 17},
        {&THlavni::Akce_VypisMemo, "Akce_VypisMemo", u"Memo", u"Výpis buňky s obsahem MEMO", K(), 17},
    };
    // Each action is parented to the window and added to it with addAction, so its shortcut works
    // even when the action sits in no menu or button.
    for (const DefiniceAkce& d : akce) {
        auto* a = new QAction(ikona(d.ikona), QString::fromUtf16(d.titulek), this);
        a->setObjectName(QLatin1String(d.jmeno));
        a->setToolTip(QString::fromUtf16(d.napoveda));
        a->setStatusTip(QString::fromUtf16(d.napoveda));
        a->setShortcut(d.klavesa);
        // Shortcuts work anywhere in the main window, also inside the editors.
        a->setShortcutContext(Qt::WindowShortcut);
        a->setIconVisibleInMenu(true);
        addAction(a);
        // After the loop every member named in the table points to its action; the code below and
        // the layout rely on that.
        this->*d.clen = a;
    }
    // Only these actions get handlers here, each wrapped by pripoj so an exception from the
    // handler is reported instead of escaping the Qt slot.
    pripoj(Akce_KonecProgramu, &THlavni::Akce_KonecProgramuExecute);
    pripoj(Akce_Otevrit, &THlavni::Akce_OtevritExecute);
    pripoj(Akce_Zavrit, &THlavni::Akce_ZavritExecute);
    pripoj(Akce_Novy, &THlavni::Akce_NovyExecute);
    pripoj(Akce_VypisTabulek, &THlavni::Akce_VypisTabulekExecute);
    pripoj(Akce_SpustitSQL, &THlavni::Akce_SpustitSQLExecute);
    // Ctrl+Enter runs SQL too, as in other SQL tools; F9 stays the first key.
    Akce_SpustitSQL->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                   QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    pripoj(Akce_NaZacatek, &THlavni::Akce_NaZacatekExecute);
    pripoj(Akce_Vzad, &THlavni::Akce_VzadExecute);
    pripoj(Akce_Vpred, &THlavni::Akce_VpredExecute);
    pripoj(Akce_NaKonec, &THlavni::Akce_NaKonecExecute);
    pripoj(Akce_SirkaPoliMin, &THlavni::Akce_SirkaPoliMinExecute);
    pripoj(Akce_SirkaPoliPodleZahlavi, &THlavni::Akce_SirkaPoliPodleZahlaviExecute);
    // Any change of the result set's data or position refreshes the counter, the grid position and
    // the enabled commands.
    connect(&SQLQuery1, &SadaVysledku::zmenaDat, this, [this] { DataSource1DataChange(); });
}

// Connects an action to a member handler; the lambda captures the member pointer, and proved runs
// the call.
void THlavni::pripoj(QAction* akce, void (THlavni::*obsluha)())
{
    connect(akce, &QAction::triggered, this, [this, obsluha] { proved([this, obsluha] { (this->*obsluha)(); }); });
}

// Catches every exception type; textVyjimky turns the current exception into text for
// Zprava_Chyba, so no exception leaves a Qt signal handler.
void THlavni::proved(const std::function<void()>& obsluha)
{
    try {
        obsluha();
    } catch (...) {
        Zprava_Chyba(textVyjimky(std::current_exception()));
    }
}

// Creates a button at a fixed position. An icon-only button gets the flat auto-raise look; a
// captioned one is recorded in m_tlacitkaSTextem for sjednotPismoTlacitek. With a null action the
// caller sets the icon and tooltip itself, as for Tl_VzorySQL.
QToolButton* THlavni::tlacitko(QWidget* rodic, const char* jmeno, QAction* akce, QRect misto,
                               bool jenIkona)
{
    auto* t = new QToolButton(rodic);
    t->setObjectName(QLatin1String(jmeno));
    if (akce)
        t->setDefaultAction(akce);
    t->setToolButtonStyle(jenIkona ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    t->setIconSize(QSize(16, 16));
    t->setAutoRaise(jenIkona);
    t->setGeometry(misto);
    if (!jenIkona)
        m_tlacitkaSTextem.append(t);
    return t;
}

// Widgets inside the three strips sit at fixed pixel positions, while the vertical layout stacks
// the strips and gives all spare height to the splitter.
void THlavni::vytvorRozlozeni()
{
    auto* klient = new QWidget(this);
    klient->setObjectName(QStringLiteral("klient"));
    klient->setMinimumSize(830, 560);
    auto* svisle = new QVBoxLayout(klient);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(0);

    // Top strip.
    Panel1 = new QWidget(klient);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(40);
    tlacitko(Panel1, "Tl_Otevrit", Akce_Otevrit, QRect(8, 4, 75, 30), false);
    tlacitko(Panel1, "Tl_Historie", Akce_Historie, QRect(88, 4, 75, 30), false);
    tlacitko(Panel1, "Tl_Zavrit", Akce_Zavrit, QRect(168, 4, 75, 30), false);
    tlacitko(Panel1, "Tl_SpustitSQL", Akce_SpustitSQL, QRect(328, 4, 88, 30), false);
    Tl_VzorySQL = tlacitko(Panel1, "Tl_VzorySQL", nullptr, QRect(420, 4, 32, 30), true);
    Tl_VzorySQL->setIcon(ikona(9));
    Tl_VzorySQL->setToolTip(QStringLiteral("Základní SQL příkazy"));
    CB_Tabulky = new QComboBox(Panel1);
    CB_Tabulky->setObjectName(QStringLiteral("CB_Tabulky"));
    CB_Tabulky->setEditable(false);
    CB_Tabulky->setToolTip(QStringLiteral("Volba názvu tabulky pro SQL vzor"));
    CB_Tabulky->setGeometry(456, 8, 128, CB_Tabulky->sizeHint().height());
    svisle->addWidget(Panel1);

    // SQL tabs over the result tabs.
    Splitter1 = new QSplitter(Qt::Vertical, klient);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(8);
    Splitter1->setChildrenCollapsible(false);
    PageControlSQL = new QTabWidget(Splitter1);
    PageControlSQL->setObjectName(QStringLiteral("PageControlSQL"));
    // Tab index i holds SynEdit[i]; aktivniEditor relies on this one-to-one order of the four
    // tabs.
    for (int i = 0; i < 4; ++i) {
        auto* editor = new QsciScintilla(PageControlSQL);
        editor->setObjectName(QStringLiteral("SynEdit%1").arg(i + 1));
        editor->setUtf8(true);
        editor->setEolMode(QsciScintilla::EolWindows);
        SynEdit[size_t(i)] = editor;
        PageControlSQL->addTab(editor, QStringLiteral("SQL %1").arg(i + 1));
        PageControlSQL->widget(i)->setProperty("tabSheet", QStringLiteral("TabSheetSQL%1").arg(i + 1));
    }
    Splitter1->addWidget(PageControlSQL);

    PageControlTAB = new QTabWidget(Splitter1);
    PageControlTAB->setObjectName(QStringLiteral("PageControlTAB"));
    auto* TabSheet1 = new QWidget(PageControlTAB);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* data = new QVBoxLayout(TabSheet1);
    data->setContentsMargins(0, 0, 0, 0);
    data->setSpacing(0);
    Panel2 = new QWidget(TabSheet1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(40);
    tlacitko(Panel2, "Tl_NaZacatek", Akce_NaZacatek, QRect(8, 8, 40, 25), true);
    tlacitko(Panel2, "Tl_Vzad", Akce_Vzad, QRect(48, 8, 40, 25), true);
    tlacitko(Panel2, "Tl_Vpred", Akce_Vpred, QRect(88, 8, 40, 25), true);
    tlacitko(Panel2, "Tl_NaKonec", Akce_NaKonec, QRect(128, 8, 40, 25), true);
    La_Pocitadlo = new QLabel(QStringLiteral("0 z 0"), Panel2);
    La_Pocitadlo->setObjectName(QStringLiteral("La_Pocitadlo"));
    La_Pocitadlo->setAlignment(Qt::AlignCenter);
    La_Pocitadlo->setGeometry(168, 12, 97, qMax(13, La_Pocitadlo->fontMetrics().height()));
    tlacitko(Panel2, "Tl_SirkaPoliMin", Akce_SirkaPoliMin, QRect(264, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_SirkaPoliPodleZahlavi", Akce_SirkaPoliPodleZahlavi, QRect(344, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_Export", Akce_Export, QRect(424, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_Info", Akce_Info, QRect(504, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_VypisSloupce", Akce_VypisSloupce, QRect(584, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_VypisRadku", Akce_VypisRadku, QRect(664, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_VypisMemo", Akce_VypisMemo, QRect(744, 4, 75, 30), false);
    // The buttons right of the counter move when it widens.
    for (QWidget* w : Panel2->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (w->x() > La_Pocitadlo->x())
            w->setProperty("navrhoveX", w->x());
    data->addWidget(Panel2);
    // The model reads SQLQuery1 directly; the grid shows whatever rows the query has made visible.
    m_model = new ModelVysledku(SQLQuery1, this);
    DBGrid1 = vytvorMrizku(TabSheet1, m_model);
    // Grid to query: grid rows count from 0 and records from 1, so row 2 selects record 3.
    // DataSource1DataChange moves the grid the other way and only sets the index when it differs,
    // which stops the two from calling each other without end.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& aktualni) {
                if (!m_behSQL && aktualni.isValid() && SQLQuery1.otevrena())
                    SQLQuery1.presunNa(aktualni.row() + 1);
            });
    data->addWidget(DBGrid1);
    PageControlTAB->addTab(TabSheet1, QStringLiteral("Data"));

    SynEdit_log = new QsciScintilla(PageControlTAB);
    SynEdit_log->setObjectName(QStringLiteral("SynEdit_log"));
    SynEdit_log->setUtf8(true);
    SynEdit_log->setEolMode(QsciScintilla::EolWindows);
    PageControlTAB->addTab(SynEdit_log, QStringLiteral("Log"));
    SynEdit_tab = new QsciScintilla(PageControlTAB);
    SynEdit_tab->setObjectName(QStringLiteral("SynEdit_tab"));
    SynEdit_tab->setUtf8(true);
    SynEdit_tab->setEolMode(QsciScintilla::EolWindows);
    PageControlTAB->addTab(SynEdit_tab, QStringLiteral("Tabulky"));
    Splitter1->addWidget(PageControlTAB);
    // When the window grows or shrinks, the SQL editors take the change and the result area keeps
    // its height.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // 560 - 40 - 21 - 8 = 491 for the two areas; the lower one starts 247 high.
    Splitter1->setSizes({491 - 247, 247});
    svisle->addWidget(Splitter1, 1);

    // Status strip.
    Panel3 = new QWidget(klient);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(21);
    La_Soubor = new QLabel(Panel3);
    La_Soubor->setObjectName(QStringLiteral("La_Soubor"));
    La_Soubor->move(8, 4);
    La_Soubor->resize(600, La_Soubor->fontMetrics().height());
    La_Prubeh = new QLabel(Panel3);
    La_Prubeh->setObjectName(QStringLiteral("La_Prubeh"));
    La_Prubeh->setGeometry(620, 4, 200, La_Prubeh->fontMetrics().height());
    La_Prubeh->setAlignment(Qt::AlignRight);
    svisle->addWidget(Panel3);

    setCentralWidget(klient);
    // Called once every captioned button exists and the central widget is set, so the size check
    // covers all of them.
    sjednotPismoTlacitek();

    // Pop-up menus.
    PMenu_Historie = new QMenu(this);
    PMenu_Historie->setObjectName(QStringLiteral("PMenu_Historie"));
    // Twenty hidden placeholder entries; the data value is the 1-based entry number.
    for (int i = 0; i < 20; ++i) {
        QAction* a = PMenu_Historie->addAction(QStringLiteral("none"));
        a->setObjectName(QStringLiteral("Menu_Hist%1").arg(i + 1));
        a->setData(i + 1); // tag
        a->setVisible(false);
        Menu_Hist[size_t(i)] = a;
    }
    PMenu_SQL = new QMenu(this);
    PMenu_SQL->setObjectName(QStringLiteral("PMenu_SQL"));
    // Template entries cycle through ten icons: entries 1 and 11 both get ikonaVzoru(0).
    for (int i = 0; i < 20; ++i) {
        QAction* a = PMenu_SQL->addAction(ikonaVzoru(i % 10), QString());
        a->setObjectName(QStringLiteral("MI%1").arg(i + 1));
        a->setIconVisibleInMenu(true);
        MI[size_t(i)] = a;
    }
}

// Example: from a 9 pt font the loop tries 8.5, 8.0, 7.5, 7.0 and 6.5, stopping at the first size
// where every caption fits, and at 6.5 even if some still do not.
void THlavni::sjednotPismoTlacitek()
{
    // The buttons keep their designed widths; when a caption does not fit,
    // all captioned buttons get the same smaller font rather than some being
    // cut short.
    QFont pismo = font();
    // A button is too narrow when its size hint, which follows its caption and font, is wider than
    // its fixed width.
    const auto vejdouSe = [this] {
        for (QToolButton* t : std::as_const(m_tlacitkaSTextem))
            if (t->sizeHint().width() > t->width())
                return false;
        return true;
    };
    while (!vejdouSe() && pismo.pointSizeF() > 6.5) {
        pismo.setPointSizeF(pismo.pointSizeF() - 0.5);
        for (QToolButton* t : std::as_const(m_tlacitkaSTextem))
            t->setFont(pismo);
    }
}

void THlavni::vytvorMenu()
{
    QMenu* soubor = menuBar()->addMenu(QStringLiteral("Soubor"));
    soubor->setObjectName(QStringLiteral("HMenu"));
    soubor->addAction(Akce_Novy);
    soubor->addAction(Akce_Otevrit);
    soubor->addAction(Akce_Zavrit);
    soubor->addSeparator();
    soubor->addAction(Akce_KonecProgramu);

    QMenu* nastroje = menuBar()->addMenu(QStringLiteral("Nástroje"));
    nastroje->setObjectName(QStringLiteral("HMenu_Nastroje"));
    nastroje->addAction(Akce_SpustitSQL);
    nastroje->addAction(Akce_VypisTabulek);
    nastroje->addAction(Akce_usporadat_historii);
    nastroje->addSeparator();
    nastroje->addAction(Akce_Import);

    QMenu* napoveda = menuBar()->addMenu(QStringLiteral("Nápověda"));
    napoveda->setObjectName(QStringLiteral("HMenu_Napoveda"));
    napoveda->addAction(Akce_NapovedaOnLine);
    napoveda->addAction(Akce_Dokum);
    napoveda->addAction(Akce_Tutorial);
    napoveda->addSeparator();
    napoveda->addAction(Akce_Domu);
    napoveda->addAction(Akce_OProgramu);

    // Client area 830 x 560 below the menu bar, at the designed position.
    resize(830, 560 + menuBar()->sizeHint().height());
    move(332, 301);
}

// Returns false when the SQLite library is missing, after showing a message, but still finishes
// the whole setup; the caller decides whether to go on.
bool THlavni::FormCreate()
{
    bool pokracovat = true;
    if (!knihovnaExistuje(m_adresarProgramu)) {
        Zprava_Info(zpravaChybiKnihovna());
        pokracovat = false;
    }
    sqlite::nastavKnihovnu(cestaKnihovny(m_adresarProgramu));
    CB_Tabulky->clear();
    Nastavit_Zvyrazneni();
    for (QsciScintilla* e : SynEdit)
        e->clear();
    SynEdit_log->clear();
    SynEdit_tab->clear();
    Nacti_Historii();
    Napln_MenuHistorie();
    Nastavit_VzorySQL();
    Nastavit_Akce();
    PageControlSQL->setCurrentIndex(0);
    PageControlTAB->setCurrentIndex(0);
    return pokracovat;
}

// Position and count are 0 whenever no query is open. The leading :: calls the free function of
// the same name, which this member would otherwise hide. The result is kept in m_stavAkci.
void THlavni::Nastavit_Akce()
{
    const bool otevreno = SQLQuery1.otevrena();
    const qint64 pozice = otevreno ? SQLQuery1.cisloZaznamu() : 0;
    const qint64 pocet = otevreno ? SQLQuery1.pocetZaznamu() : 0;
    m_stavAkci = ::Nastavit_Akce(SQLite3Connection1.pripojeno(), otevreno, pozice, pocet);
    const StavAkci& s = m_stavAkci;
    Akce_Novy->setEnabled(s.novy);
    Akce_Otevrit->setEnabled(s.otevrit);
    Akce_Historie->setEnabled(s.historie);
    Akce_Zavrit->setEnabled(s.zavrit);
    Akce_VypisTabulek->setEnabled(s.vypisTabulek);
    Akce_SpustitSQL->setEnabled(s.spustitSQL);
    Akce_Import->setEnabled(s.import);
    Akce_ZalohaSQL->setEnabled(s.zaloha);
    Akce_SpustitSkript->setEnabled(s.skript);
    CB_Tabulky->setEnabled(s.ovladace);
    for (QsciScintilla* e : SynEdit)
        e->setEnabled(s.ovladace);
    Tl_VzorySQL->setEnabled(s.ovladace);
    Akce_NaZacatek->setEnabled(s.naZacatek);
    Akce_Vzad->setEnabled(s.vzad);
    Akce_Vpred->setEnabled(s.vpred);
    Akce_NaKonec->setEnabled(s.naKonec);
    // All commands that work on a result share one flag, so they are enabled or disabled together.
    for (QAction* a : {Akce_SirkaPoliPodleZahlavi, Akce_SirkaPoliMin, Akce_Export, Akce_VypisSloupce,
                       Akce_VypisRadku, Akce_VypisMemo, Akce_Info})
        a->setEnabled(s.vysledek);
}

void THlavni::FormClose()
{
    odpojit();
}

// Closes the query first, then commits and closes the connection. A failed commit is reported, and
// the connection is closed anyway. With no connection open only the query is closed.
void THlavni::odpojit()
{
    SQLQuery1.zavri();
    if (SQLite3Connection1.pripojeno()) {
        try {
            SQLite3Connection1.potvrd();
        } catch (const Chyba& e) {
            Zprava_Chyba(e.zprava());
        }
        SQLite3Connection1.zavri();
    }
}

// While a progress window is active, the close is refused. A repeat request while waiting does
// nothing. On "yes", the close is requested again once the progress dialog is destroyed, queued
// with a zero timer so it runs after the running command has returned. That second close goes on
// to FormClose once no progress window is active.
void THlavni::closeEvent(QCloseEvent* udalost)
{
    // Long work runs inside this window's commands: it is stopped first, and
    // the window closes once it has ended.
    if (OknoPrubehu* prace = OknoPrubehu::aktivni()) {
        udalost->ignore();
        if (m_zavritPoPraci)
            return;
        if (Dotaz(QStringLiteral("Ukončení programu"),
                  QStringLiteral("Probíhá zpracování. Chcete ho přerušit a program ukončit?"), 1)
            != tlacitko::Ano)
            return;
        m_zavritPoPraci = true;
        connect(prace->dialog(), &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &QWidget::close); });
        prace->zrus();
        return;
    }
    FormClose();
    udalost->accept();
}

void THlavni::Akce_KonecProgramuExecute()
{
    close();
}

// ---------------------------------------------------------------- database

void THlavni::Akce_OtevritExecute()
{
    // The filter uses "caption|pattern" pairs: Tabulomat files first, then all files.
    ParametryOtevreni p;
    p.titulek = QStringLiteral("Vyberte soubor databáze");
    p.adresar = m_adresarProgramu;
    p.filtr = QStringLiteral("Soubor Tabulomat (*.sqlite)|*.sqlite|Všechny formáty DB ...|*.*");
    p.indexFiltru = 1;
    if (const auto soubor = dialogy().otevritSoubor(p))
        Pripojit_Databazi(*soubor);
}

// Disconnects any open database first. If opening or reading the table list throws, the connection
// is closed, the commands are reset to the no-database state and an error is shown, so a
// half-opened database never stays connected.
void THlavni::Pripojit_Databazi(const QString& soubor)
{
    odpojit();
    QStringList tabulky;
    QString vypis;
    try {
        // The file was chosen as an existing one: if it has gone meanwhile,
        // that is an error, not a new empty database in its place.
        SQLite3Connection1.otevri(soubor, false);
        // A file that is not a database fails here, at its first query: the
        // window then stays without a database.
        tabulky = tabulkyDatabaze(SQLite3Connection1);
        vypis = vypisTabulek(SQLite3Connection1, QFileInfo(soubor).fileName(), tabulky);
    } catch (const Chyba& e) {
        SQLite3Connection1.zavri();
        Nastavit_Akce();
        Zprava(QStringLiteral("Chyba připojení k databázi.\r\n") + e.zprava());
        return;
    }
    La_Soubor->setText(soubor);
    // The log gets a timestamped line and two blank lines. The table listing is appended to
    // SynEdit_tab as UTF-8, because SCI_APPENDTEXT takes a byte count, not a character count.
    pridejDoLogu(casoveRazitko(QDateTime::currentDateTime()) + QStringLiteral(" Připojeno k databázi - ")
                 + soubor);
    pridejDoLogu(QString());
    pridejDoLogu(QString());
    const QByteArray utf8 = vypis.toUtf8();
    SynEdit_tab->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                               utf8.constData());
    // History changes only after a connection has fully succeeded.
    Historie_PoPripojeni(soubor);
    CB_Tabulky->clear();
    CB_Tabulky->addItems(tabulky);
    // The first table is preselected for the SQL templates when the database has any tables.
    if (CB_Tabulky->count() > 0)
        CB_Tabulky->setCurrentIndex(0);
    Nastavit_Akce();
    PageControlSQL->setCurrentIndex(0);
    PageControlTAB->setCurrentIndex(0);
    SynEdit[0]->setFocus();
}

// Closing also wipes all four SQL editors, the log and the table listing, not only the connection.
void THlavni::Akce_ZavritExecute()
{
    odpojit();
    La_Soubor->clear();
    for (QsciScintilla* e : SynEdit)
        e->clear();
    SynEdit_log->clear();
    SynEdit_tab->clear();
    CB_Tabulky->clear();
    PageControlSQL->setCurrentIndex(0);
    PageControlTAB->setCurrentIndex(0);
    Nastavit_Akce();
}

// The save dialog asks before overwriting. If removing an existing file fails, the command stops
// before the open database is disconnected, so the current session stays as it was.
void THlavni::Akce_NovyExecute()
{
    ParametryUlozeni p;
    p.filtr = QStringLiteral("Tabulomat|*.sqlite");
    p.indexFiltru = 1;
    p.soubor = QStringLiteral("nova_databaze");
    p.vychoziPripona = QStringLiteral("sqlite");
    p.dotazNaPrepsani = true;
    const auto volba = dialogy().ulozitSoubor(p);
    if (!volba)
        return;
    const QString soubor = volba->soubor;
    const QFileInfo info(soubor);
    // isSymLink also catches a link whose target is gone, for which exists() is false.
    if (info.exists() || info.isSymLink()) {
        // The user agreed to replace it. SQLite's journal files of the old
        // database go too, or SQLite would apply them to the new one.
        if (!QFile::remove(soubor)) {
            Zprava(QStringLiteral("Soubor \"") + info.fileName()
                   + QStringLiteral("\" existuje. Nový soubor databáze nelze založit.\r\n\r\n"
                                    "Zvolte jiný název nebo stávající soubor odstraňte."));
            return;
        }
        // A failed removal of a journal file is ignored; most of these files do not exist.
        for (const char* pripona : {"-journal", "-wal", "-shm"})
            QFile::remove(soubor + QLatin1String(pripona));
    }
    // The connection is closed whether creation failed or not. The new file is then reopened
    // through the normal path only if it exists; otherwise no database is left open and the
    // commands are reset.
    odpojit();
    try {
        SQLite3Connection1.otevri(soubor);
        // Taking the write lock makes SQLite create the file now.
        SQLite3Connection1.proved(QStringLiteral("BEGIN IMMEDIATE; COMMIT;"));
    } catch (const Chyba& e) {
        Zprava_Varovani(QStringLiteral("Pozor"),
                        QStringLiteral("Soubor databaze se nepodarilo zalozit.\r\n") + e.zprava());
    }
    SQLite3Connection1.zavri();
    if (QFileInfo::exists(soubor))
        Pripojit_Databazi(soubor);
    else
        Nastavit_Akce();
}

void THlavni::Akce_VypisTabulekExecute()
{
    Okno_Text(QStringLiteral("Výpis tabulek"), Seznam_Tabulek(SQLite3Connection1), false);
}

// ------------------------------------------------------------------ SQL run

QsciScintilla* THlavni::aktivniEditor() const
{
    // Returns nullptr when no tab is current (index -1) or the index lies outside the four editor
    // tabs.
    const int strana = PageControlSQL->currentIndex();
    if (strana < 0 || strana > 3)
        return nullptr;
    return SynEdit[size_t(strana)];
}

// Every call adds exactly one line; an empty string gives a blank line.
void THlavni::pridejDoLogu(const QString& radek)
{
    const QByteArray utf8 = (radek + kCrLf).toUtf8();
    SynEdit_log->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                               utf8.constData());
}

// Called during a run with its progress; returns what hlasText returns for the progress window.
// prvniRadky is true only on the call where rows are first stored while the model still shows
// none. Setting row 0 current then does not move the query, because the grid handler checks
// m_behSQL.
bool THlavni::prubehBehu(OknoPrubehu& okno, const StavBehu& stav)
{
    // The rows fetched so far show in the grid while the rest is coming; the
    // first of them are current, as the grid is at the top.
    const bool prvniRadky = SQLQuery1.ulozeno() > 0 && m_model->rowCount() == 0;
    SQLQuery1.zverejniRadky();
    if (prvniRadky)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
    const QLocale mistni;
    La_Prubeh->setText(QStringLiteral("Načteno %1 záznamů…").arg(mistni.toString(stav.radku)));
    return okno.hlasText(QStringLiteral("Příkaz č. %1\nNačteno záznamů: %2")
                             .arg(stav.prikaz)
                             .arg(mistni.toString(stav.radku)));
}

// Returns the selected text, or the whole editor text when nothing is selected; an empty string
// when no editor tab is current.
QString THlavni::textKeSpusteni() const
{
    QsciScintilla* editor = aktivniEditor();
    if (!editor)
        return {};
    // The editor's own "has a selection" flag lags behind typing that
    // replaced a selection; its selection positions do not.
    long od = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    // Positions are byte offsets. Example: a selection from 10 to 25 reads bytes(10, 25), and the
    // truncate below keeps exactly 15 bytes, dropping the editor's own terminator.
    long po = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (od == po) {
        od = 0;
        po = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    }
    // The bytes as they are: a NUL among them must not end the text unseen.
    // (The editor hands the range over with a terminating NUL of its own.)
    QByteArray bajty = editor->bytes(int(od), int(po));
    bajty.truncate(po - od);
    return QString::fromUtf8(bajty);
}

// Empty or whitespace-only text and text with a NUL are refused before anything runs. Comments are
// stripped in place, so the log shows the SQL without them. The timer counts from here, so the
// logged time includes the progress window's time on screen.
void THlavni::Akce_SpustitSQLExecute()
{
    QElapsedTimer hodiny;
    hodiny.start();
    QString chyba;
    QString text = textKeSpusteni();
    if (orizni(text).isEmpty()) {
        Zprava(QStringLiteral("Není zadán SQL dotaz."));
        return;
    }
    if (text.contains(QChar(0))) {
        Zprava(QStringLiteral("Text dotazu obsahuje znak NUL."));
        return;
    }
    Odstranit_Komentare(text);
    {
        Zaneprazdneni ukazatel;
        {
            // The counter and the commands wait for the end of the run,
            // however it ends.
            const QScopedValueRollback beh(m_behSQL, true);
            HlidacBehu hlidac;
            // Paints about every 50 ms; after half a second the progress
            // window with "Storno" shows.
            OknoPrubehu prubeh(this, QStringLiteral("Spustit SQL"), QStringLiteral("Prubeh_SQL"), QString(),
                               QString());
            // The run reports progress through this callback, which refers to the progress window
            // of this block only.
            hlidac.prubeh = [this, &prubeh](const StavBehu& stav) { return prubehBehu(prubeh, stav); };
            try {
                spustSQL(SQLite3Connection1, text, SQLQuery1, hlidac);
            } catch (const Chyba& e) {
                chyba = QStringLiteral("Chyba: ") + e.zprava();
            } catch (const std::bad_alloc&) {
                chyba = QStringLiteral("Chyba: Nedostatek paměti pro výsledek dotazu.");
            } catch (...) {
                chyba = QStringLiteral("Chyba: ") + textVyjimky(std::current_exception());
            }
            // After any error the query is closed, so no partial result stays in the grid.
            if (!chyba.isEmpty())
                SQLQuery1.zavri();
        }
        La_Prubeh->clear();
        if (!chyba.isEmpty())
            Zprava_Varovani(QStringLiteral("Chyba"), chyba);
    }
    pridejDoLogu(QString());
    if (chyba.isEmpty()) {
        pridejDoLogu(casoveRazitko(QDateTime::currentDateTime())
                     + QStringLiteral(" ***  Zahájeno zpracování SQL dotazu  ***"));
        pridejDoLogu(text);
        pridejDoLogu(QStringLiteral("-- ***  Celkový čas: %1 ms  ***").arg(hodiny.elapsed()));
    }
    // m_behSQL is false again here, so the counter and grid sync run. Column widths reset to the
    // default for the new result.
    if (SQLQuery1.otevrena()) {
        Nastavit_SirkyPoliMin();
        DataSource1DataChange();
    }
    // The result opens on its last record.
    if (SQLQuery1.pocetZaznamu() > 0)
        SQLQuery1.posledni();
    Nastavit_Akce();
}

// ------------------------------------------------------------- result grid

void THlavni::DataSource1DataChange()
{
    if (m_behSQL)
        return;
    const qint64 cislo = qMax<qint64>(0, SQLQuery1.cisloZaznamu());
    const qint64 pocet = SQLQuery1.otevrena() ? SQLQuery1.pocetZaznamu() : 0;
    La_Pocitadlo->setText(QStringLiteral("%1 z %2").arg(cislo).arg(pocet));
    prizpusobPocitadlo();
    Nastavit_Akce();
    if (SQLQuery1.otevrena() && cislo > 0) {
        const QModelIndex soucasny = DBGrid1->currentIndex();
        const QModelIndex novy = m_model->index(int(cislo - 1), soucasny.isValid() ? soucasny.column() : 0);
        if (novy != soucasny)
            DBGrid1->setCurrentIndex(novy);
        DBGrid1->scrollTo(novy);
    }
}

// Example: if the text needs 120 px, posun is 23, the label becomes 120 px wide and
// Tl_SirkaPoliMin moves from 264 to 287. When the text fits again, posun is 0 and the buttons go
// back to their designed x. The 6 px covers the label's margins.
void THlavni::prizpusobPocitadlo()
{
    // The counter keeps its designed width while its text fits; a longer
    // text (seven digits and more) widens it, and the buttons to its right
    // move along.
    constexpr int kSirka = 97;
    const int potreba = La_Pocitadlo->fontMetrics().horizontalAdvance(La_Pocitadlo->text()) + 6;
    const int posun = qMax(kSirka, potreba) - kSirka;
    // Nothing to move when the label already has the right width.
    if (La_Pocitadlo->width() == kSirka + posun)
        return;
    La_Pocitadlo->resize(kSirka + posun, La_Pocitadlo->height());
    for (QWidget* w : Panel2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant x = w->property("navrhoveX");
        if (x.isValid())
            w->move(x.toInt() + posun, w->y());
    }
}

void THlavni::Akce_NaZacatekExecute()
{
    SQLQuery1.prvni();
}

void THlavni::Akce_VzadExecute()
{
    SQLQuery1.predchozi();
}

// A step past the last record leaves the query at end-of-file, so it goes back to the last record
// and a current record stays valid.
void THlavni::Akce_VpredExecute()
{
    SQLQuery1.dalsi();
    if (SQLQuery1.eof())
        SQLQuery1.posledni();
}

void THlavni::Akce_NaKonecExecute()
{
    SQLQuery1.posledni();
}

void THlavni::Akce_SirkaPoliMinExecute()
{
    Nastavit_SirkyPoliMin();
}

void THlavni::Akce_SirkaPoliPodleZahlaviExecute()
{
    Nastavit_SirkyPodleZahlavi();
}

// Every column gets a fixed 60 px, whatever its content.
void THlavni::Nastavit_SirkyPoliMin()
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, 60);
}

// Each column is as wide as its header text in the window font, plus 10 px; cell contents are not
// measured.
void THlavni::Nastavit_SirkyPodleZahlavi()
{
    const QFontMetrics metrika = fontMetrics();
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, metrika.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 10);
}
