// The main window: its commands (one QAction each), the menu, the creation
// and closing steps and the command rules. Each group of commands has a file
// of its own (hlavni_*.cpp); the layout of the window is in
// hlavni_rozlozeni.cpp.
#include "hlavni/hlavni.h"

#include "aplikace/ikony.h"
#include "dialogy/dialogy.h"
#include "dialogy/hranice_prikazu.h"
#include "dialogy/okno_prubehu.h"
#include "mrizka/model_vysledku.h"

#include "app/program.h"
#include "sql/doplnovani.h"
#include "sqlite/sqlite_api.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// One row per command: the field that receives the new QAction, its objectName, its caption, the
// hint used as both tooltip and status tip, its shortcut and the icon number passed to ikona().
struct DefiniceAkce {
    // A pointer to a THlavni member, so the creation loop can store each action in its own field
    // with this->*clen without naming the fields one by one.
    QAction* THlavni::*clen;
    const char* jmeno;
    const char16_t* titulek;
    const char16_t* napoveda;
    QKeySequence klavesa;
    int ikona;
};

} // namespace

// Actions are made first because the layout's buttons and the menu take the Akce_* pointers, and
// pripoj/connect need them to be set. The later vytvor* steps connect and configure the actions
// and widgets that these first steps create.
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
    vytvorNavrh();
    vytvorUpravy();
    vytvorRazeni();
    vytvorNastrojeEditoru();
}

// The grid is detached from the model before the model is deleted, so the view never keeps a
// pointer to a freed model. Deleting a null m_model does nothing.
THlavni::~THlavni()
{
    DBGrid1->setModel(nullptr);
    delete m_model;
}

void THlavni::vytvorAkce()
{
    using K = QKeySequence;
    // Adding a command means one row here plus its field in the header. Each row's field stays
    // null until the loop below runs.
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
        {&THlavni::Akce_ZalohaSQL, "Akce_ZalohaSQL", u"Záloha databáze do SQL…", u"Uložit celou databázi jako skript SQL", K(), 35},
        {&THlavni::Akce_SpustitSkript, "Akce_SpustitSkript", u"Spustit skript ze souboru…", u"Spustit skript SQL ze souboru v jedné transakci", K(), 36},
        {&THlavni::Akce_NovaTabulka, "Akce_NovaTabulka", u"Nová tabulka…", u"Navrhnout novou tabulku", K(), 10},
        {&THlavni::Akce_UpravitTabulku, "Akce_UpravitTabulku", u"Upravit tabulku…", u"Změnit sloupce, klíče a indexy vybrané tabulky", K(), 10},
    };
    // Each action gets this window as its parent, so the Qt object tree owns and frees it.
    for (const DefiniceAkce& d : akce) {
        auto* a = new QAction(ikona(d.ikona), QString::fromUtf16(d.titulek), this);
        a->setObjectName(QLatin1String(d.jmeno));
        a->setToolTip(QString::fromUtf16(d.napoveda));
        a->setStatusTip(QString::fromUtf16(d.napoveda));
        a->setShortcut(d.klavesa);
        // Shortcuts work anywhere in the main window, also inside the editors.
        a->setShortcutContext(Qt::WindowShortcut);
        a->setIconVisibleInMenu(true);
        // Adding the action to the window itself lets its shortcut fire even for actions that
        // appear in no menu, such as the grid navigation commands.
        addAction(a);
        // Fills the header field named by the row, e.g. Akce_Novy for the second row.
        this->*d.clen = a;
    }
    // Every command handler is routed through pripoj, so it runs inside provedPrikaz rather than
    // straight from the signal.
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
    // Unlike the commands, the result set's change signal calls DataSource1DataChange directly,
    // without the provedPrikaz wrapper.
    connect(&SQLQuery1, &SadaVysledku::zmenaDat, this, [this] { DataSource1DataChange(); });
}

// The lambda captures the member-function pointer. Each trigger builds a closure that calls that
// handler on this window and hands it to provedPrikaz. Because the connection's context object is
// this window, it ends when the window is destroyed.
void THlavni::pripoj(QAction* akce, void (THlavni::*obsluha)())
{
    connect(akce, &QAction::triggered, this, [this, obsluha] { provedPrikaz([this, obsluha] { (this->*obsluha)(); }); });
}

// The menus share the same QAction objects as the window's buttons, so Nastavit_Akce enabling or
// disabling an action affects every place it appears. Akce_Historie and the grid commands are not
// in the menu bar.
void THlavni::vytvorMenu()
{
    QMenu* soubor = menuBar()->addMenu(QStringLiteral("Soubor"));
    soubor->setObjectName(QStringLiteral("HMenu"));
    soubor->addAction(Akce_Novy);
    soubor->addAction(Akce_Otevrit);
    soubor->addAction(Akce_Zavrit);
    // The whole database: its backup and the run of a script file.
    soubor->addSeparator();
    soubor->addAction(Akce_ZalohaSQL);
    soubor->addAction(Akce_SpustitSkript);
    soubor->addSeparator();
    soubor->addAction(Akce_KonecProgramu);

    QMenu* nastroje = menuBar()->addMenu(QStringLiteral("Nástroje"));
    nastroje->setObjectName(QStringLiteral("HMenu_Nastroje"));
    nastroje->addAction(Akce_SpustitSQL);
    nastroje->addAction(Akce_VypisTabulek);
    nastroje->addAction(Akce_usporadat_historii);
    nastroje->addSeparator();
    nastroje->addAction(Akce_Import);
    // The table designer.
    nastroje->addSeparator();
    nastroje->addAction(Akce_NovaTabulka);
    nastroje->addAction(Akce_UpravitTabulku);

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
    // With a menu bar hint of 22 pixels, the window becomes 830 x 582 at 332,301.
    // vlozitDoObrazovky then pulls it into the screen's available area when that geometry does not
    // fit there.
    move(332, 301);
    vlozitDoObrazovky();
}

// A missing library is reported, yet the remaining steps still run, so the window is in a
// consistent state either way. The caller decides to end the program on false.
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
    // The history is read before the menu is filled, because Napln_MenuHistorie builds its entries
    // from Historie.
    Nacti_Historii();
    Napln_MenuHistorie();
    Nastavit_VzorySQL();
    // Runs after the editors and lists are cleared, so the controls match a window with no
    // connection and no result.
    Nastavit_Akce();
    PageControlSQL->setCurrentIndex(0);
    PageControlTAB->setCurrentIndex(0);
    return pokracovat;
}

// The rules themselves live in the free function ::Nastavit_Akce. It gets the connected flag,
// whether a result is open, and the current record and record count, which are 0 when no result is
// open. This method copies each flag onto its controls and keeps the whole state in m_stavAkci for
// stavAkci().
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
    // Both table designer commands follow the same navrh flag.
    Akce_NovaTabulka->setEnabled(s.navrh);
    Akce_UpravitTabulku->setEnabled(s.navrh);
    CB_Tabulky->setEnabled(s.ovladace);
    for (QsciScintilla* e : SynEdit)
        e->setEnabled(s.ovladace);
    Tl_VzorySQL->setEnabled(s.ovladace);
    // The editors' tools work while the editors take input; the statement
    // under the caret runs, and has a plan, where SQL runs.
    for (QAction* a : {Akce_Hledat, Akce_Nahradit, Akce_HledatDalsi, Akce_HledatPredchozi, Akce_PrejitNaRadek,
                       Akce_Komentar, Akce_HistoriePrikazu})
        a->setEnabled(s.ovladace);
    Akce_SpustitPrikaz->setEnabled(s.spustitSQL);
    Akce_PlanDotazu->setEnabled(s.spustitSQL);
    Akce_NaZacatek->setEnabled(s.naZacatek);
    Akce_Vzad->setEnabled(s.vzad);
    Akce_Vpred->setEnabled(s.vpred);
    Akce_NaKonec->setEnabled(s.naKonec);
    for (QAction* a : {Akce_SirkaPoliPodleZahlavi, Akce_SirkaPoliMin, Akce_Export, Akce_VypisSloupce,
                       Akce_VypisRadku, Akce_VypisMemo, Akce_Info})
        a->setEnabled(s.vysledek);
    // The grid edit commands and their panel follow rules of their own, set by Nastavit_AkceUprav.
    Nastavit_AkceUprav();
    // The grid's filters while a result is shown.
    if (Akce_ZrusitFiltry)
        Akce_ZrusitFiltry->setEnabled(s.vysledek);
}

// The window state is saved before disconnecting. It is therefore kept even when odpojit(true)
// returns false and the window stays open.
bool THlavni::FormClose()
{
    Ulozit_StavOkna();
    return odpojit(true);
}

void THlavni::closeEvent(QCloseEvent* udalost)
{
    // Long work runs inside this window's commands: it is stopped first, and
    // the window closes once it has ended.
    if (OknoPrubehu* prace = OknoPrubehu::aktivni()) {
        // While long work runs, this close is always refused. The window closes later, through a
        // second close() call.
        udalost->ignore();
        // A close already requested during this work is not asked about again.
        if (m_zavritPoPraci)
            return;
        if (Dotaz(QStringLiteral("Ukončení programu"),
                  QStringLiteral("Probíhá zpracování. Chcete ho přerušit a program ukončit?"), 1)
            != tlacitko::Ano)
            return;
        m_zavritPoPraci = true;
        // A close that ends up refused (a failed commit, the user's "No")
        // leaves the window as before: the next long work asks again.
        connect(prace->dialog(), &QObject::destroyed, this, [this] {
            QTimer::singleShot(0, this, [this] {
                m_zavritPoPraci = false;
                close();
            });
        });
        // Only asks the work to stop. The close itself waits for the dialog's destruction,
        // connected above.
        prace->zrus();
        return;
    }
    // odpojit refused, either through a failed commit or the user's "No", so the window and its
    // database stay open.
    if (!FormClose()) {
        udalost->ignore();
        return;
    }
    udalost->accept();
}

// Going through close() puts "Konec" through the same closeEvent checks as the window's own close
// button.
void THlavni::Akce_KonecProgramuExecute()
{
    close();
}
