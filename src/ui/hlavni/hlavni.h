#pragma once

#include "app/pravidla_akci.h"
#include "data/razeni.h"
#include "data/sada_vysledku.h"
#include "sqlite/spojeni.h"
#include "upravy/upravy_vysledku.h"

#include "history/historie_prikazu.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QTableView;
class QToolButton;
class QWidget;
class QsciScintilla;
class ModelVysledku;
class HlavickaFiltru;
class QLineEdit;
class Doplnovani;
class PruhHledani;
struct StavPrubehu;
struct SlouceneTextySQL;
class OknoPrubehu;

// The main window. Every component carries its design name as objectName.
class THlavni : public QMainWindow {
    Q_OBJECT

public:
    // adresarProgramu: folder of the program with a trailing separator; the
    // SQLite library and the settings file are looked for there.
    explicit THlavni(const QString& adresarProgramu, QWidget* rodic = nullptr);
    ~THlavni() override;

    // Creation steps. False when the program must end (no SQLite library).
    bool FormCreate();

    QString adresarProgramu() const { return m_adresarProgramu; }
    StavAkci stavAkci() const { return m_stavAkci; }

    // Fits the window (its frame and status strip included) and its minimum
    // size into the available area of its screen, keeping the designed or
    // restored geometry where it fits (hlavni_obrazovka.cpp).
    void vlozitDoObrazovky();

protected:
    void closeEvent(QCloseEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;

private:
    void vytvorAkce();
    void vytvorMenu();
    void pripoj(QAction* akce, void (THlavni::*obsluha)());

    // ---- Layout (hlavni_rozlozeni.cpp) --------------------------------------
    void vytvorRozlozeni();
    QToolButton* tlacitko(QWidget* rodic, const char* jmeno, QAction* akce, QRect misto,
                          bool jenIkona);
    void sjednotPismoTlacitek();
    QList<QToolButton*> m_tlacitkaSTextem;

    // False when the window is to stay open (odpojit).
    bool FormClose();
    void Nastavit_Akce();
    void Akce_KonecProgramuExecute();

public:
    // Connects to the database file (full path) and updates the window.
    void Pripojit_Databazi(const QString& soubor);

    // The connection and the result set the grid shows (for tests too).
    Spojeni& spojeni() { return SQLite3Connection1; }
    SadaVysledku& vysledek() { return SQLQuery1; }
    // The pending changes of the result the grid shows.
    UpravyVysledku& upravy() { return UpravyDat; }

private:
    // ---- Database (hlavni_databaze.cpp) -------------------------------------
    void Akce_OtevritExecute();
    void Akce_ZavritExecute();
    void Akce_NovyExecute();
    void Akce_VypisTabulekExecute();
    // Commits a transaction left open, closes the result set and
    // disconnects. When the commit fails and SQLite keeps the transaction,
    // nothing is thrown away: it says why and keeps the database open (false);
    // when the program is to end (priUkonceni) it asks instead whether to end
    // and lose the changes, and false is the user's "No".
    bool odpojit(bool priUkonceni = false);

    // ---- SQL run (hlavni_spusteni_sql.cpp) ----------------------------------
    void Akce_SpustitSQLExecute();
    // Appends complete lines at the end of the log without moving its caret.
    void pridejDoLogu(const QString& radek);
    // The editor of the active SQL tab, or nullptr.
    QsciScintilla* aktivniEditor() const;
    // The selected text of the active editor, or its whole text; zacatek,
    // when given, is told where in the editor it begins.
    QString textKeSpusteni(long* zacatek = nullptr) const;
    // Keeps the window painting while SQL runs; false stops the run.
    bool prubehBehu(OknoPrubehu& okno, const StavPrubehu& stav);
    // Runs a cleaned text (napsano: as written in editor from zacatek, the
    // map puvod leading back to it; no editor for a text the program made)
    // with the progress window, logs it, and shows its result. skrytych:
    // the result's hidden trailing columns (SadaVysledku::nacti).
    void Spustit_SQL(const QString& text, const QElapsedTimer& hodiny, int skrytych, QsciScintilla* editor = nullptr,
                     long zacatek = 0, const QString& napsano = QString(), const QList<qsizetype>& puvod = {});

    // ---- Where a failed run's error lies (hlavni_misto_chyby.cpp) ----------
    // Shows in the editor the place of the error of a run of napsano, which
    // began at byte zacatek of the editor and ran as cisty (its comments
    // removed; puvod tells where cisty's characters come from).
    void Ukazat_MistoChyby(QsciScintilla* editor, long zacatek, const QString& napsano, const QString& cisty,
                           const QList<qsizetype>& puvod, const MistoChyby& misto);

    // ---- Result grid (hlavni_mrizka.cpp) ------------------------------------
    void Akce_NaZacatekExecute();
    void Akce_VzadExecute();
    void Akce_VpredExecute();
    void Akce_NaKonecExecute();
    void Akce_SirkaPoliMinExecute();
    void Akce_SirkaPoliPodleZahlaviExecute();
    void DataSource1DataChange();
    void Nastavit_SirkyPoliMin();
    void Nastavit_SirkyPodleZahlavi();

private:
    // ---- Recent files (hlavni_historie.cpp) --------------------------------
    // Connects the history commands; called once by the constructor.
    void vytvorHistorii();
    // Start-up: reads the settings file into Historie / fills PMenu_Historie.
    void Nacti_Historii();
    void Napln_MenuHistorie();
    // Pops up PMenu_Historie just below Tl_Historie.
    void Akce_HistorieExecute();
    // The history organiser; "Uložit" replaces Historie, refills the menu and
    // saves the settings.
    void Akce_usporadat_historiiExecute();
    // Opens the file of slot tag (1..20), or says that it does not exist.
    void Menu_Hist1Click(int tag);

    // The twenty entries, index 0 = the most recent; "none" = empty slot.
    std::array<QString, 20> Historie;

public:
    // Connects to the file when it exists (a link counts as its target);
    // otherwise says that it does not exist. The history menu and the file
    // named on the command line open their files this way.
    void Otevrit_Soubor(const QString& cesta);

    // End of a successful connect: puts the file at the front of the history
    // and, when that changed it, refills the menu and saves the settings. A
    // failed save is reported here and the connect goes on.
    void Historie_PoPripojeni(const QString& soubor);
    const std::array<QString, 20>& historie() const { return Historie; }
    // The settings file: in the program's folder when it can be written
    // there, otherwise in the user's configuration folder.
    QString souborNastaveni() const;

private:

    // ---- Editors, SQL templates (hlavni_editory.cpp) -----------------------
    // Common configuration of the six editors and the template menu's
    // connections; called once by the constructor.
    void vytvorEditory();
    // Colours and font styles of the token classes of the shared highlighter.
    void Nastavit_Zvyrazneni();
    // Captions and tags (template numbers) of MI1..MI20.
    void Nastavit_VzorySQL();
    // Drops PMenu_SQL down under Tl_VzorySQL.
    void Tl_VzorySQLClick();
    // Inserts the template of the chosen item into the active tab's editor.
    void MI1Click(QAction* Sender);
    // The SQL highlighter shared by the six editors (owned by the window).
    class TSQLZvyrazneni* SynSQLSyn1 = nullptr;

    // ---- Help commands and About box (hlavni_napoveda.cpp) -----------------
    // Connects the help commands; called once by the constructor.
    void vytvorNapovedu();
    void Akce_NapovedaOnLineExecute();
    void Akce_DokumExecute();
    void Akce_TutorialExecute();
    void Akce_DomuExecute();
    void Akce_OProgramuExecute();

public:
    // ---- Export (hlavni_export.cpp) -----------------------------------------
    // Connects Akce_Export; called once by the constructor.
    void vytvorExport();
    // "Export": the save dialog of Export_Dialog for SQLQuery1 (public for tests).
    void Akce_ExportExecute();
    // Asks for the file and its type, fixes the extension, asks before
    // overwriting and runs the writer of the chosen type with a progress
    // dialog owned by vlastnik; an error of the writer passes through.
    void Export_Dialog(QWidget* vlastnik, SadaVysledku& sada, const QString& vychoziJmeno);

public:
    // ---- XML import (hlavni_import.cpp) -------------------------------------
    // Connects Akce_Import; called once by the constructor.
    void vytvorImport();
    // "Import XML": the import window for the tables of CB_Tabulky.
    void Akce_ImportExecute();

private:
    // ---- Dataset information and dumps (hlavni_vypisy.cpp) -----------------
    // Connects Info, Sloupec, Memo and Řádek; called once by the constructor.
    void vytvorVypisy();
    // The fields of the result with their types and sizes.
    void Akce_InfoExecute();
    // Every value of the grid's selected column; leaves the last record current.
    void Akce_VypisSloupceExecute();
    // The whole value of the selected column in the current record.
    void Akce_VypisMemoExecute();
    // Every field of the current record.
    void Akce_VypisRadkuExecute();
    // False, after saying why, when the result is closed or has no records.
    bool lzeVypsat();
    // The field of the grid's current cell (the first one when there is none).
    int vybranySloupec() const;

private:
    // ---- Editing data in the grid (hlavni_upravy.cpp) -----------------------
    // The commands, the panel above the grid, the cell editor; called once by
    // the constructor.
    void vytvorUpravy();
    // "Upravit data tabulky": the table chosen in CB_Tabulky, with its key.
    void Akce_UpravitDataExecute();
    void Akce_NovyRadekExecute();
    void Akce_SmazatRadkyExecute();
    void Akce_UlozitZmenyExecute();
    void Akce_ZahoditZmenyExecute();
    void Akce_NastavitNullExecute();
    void Akce_ZpetUpravaExecute();
    void Akce_ZnovuUpravaExecute();
    void Akce_UpravitVOkneExecute();
    void Akce_NacistZeSouboruExecute();
    void Akce_UlozitDoSouboruExecute();
    // A table chosen in CB_Tabulky while the grid edits another one.
    void CB_TabulkyVolba();
    // After a run: whether the result can be edited.
    void Nastavit_Upravy();
    // The edit commands, the panel and its count of pending changes.
    void Nastavit_AkceUprav();
    // The larger editor for a cell; napsano: the text typed to open it.
    void Upravit_VOkne(const QModelIndex& bunka, const QString& napsano);
    // Why a cell cannot be changed, as a hint at the cell.
    void Ukazat_Duvod(const QModelIndex& bunka, const QString& duvod);
    // The cells a command works on: the selected ones, else the current one.
    QModelIndexList vybraneBunky() const;

public:
    // Before anything replaces or closes the result: a cell being edited
    // is committed, and pending changes are dropped only when the user says
    // so (a question, kind 2). False: the user keeps them.
    bool Opustit_Upravy();

private:
    // The table "Upravit data tabulky" opened; empty for any other result.
    QString m_tabulkaUprav;

private:
    // ---- Database backup and script files (hlavni_zaloha.cpp) --------------
    // Connects the two commands; called once by the constructor.
    void vytvorZalohu();
    // "Záloha databáze do SQL…": the whole database as an SQL script.
    void Akce_ZalohaSQLExecute();
    // "Spustit skript ze souboru…": a script file run in one transaction.
    void Akce_SpustitSkriptExecute();

private:
    // ---- The table designer (hlavni_navrh.cpp) ------------------------------
    // Connects the two commands; called once by the constructor.
    void vytvorNavrh();
    // "Nová tabulka…" and "Upravit tabulku…": the designer window; after a
    // change the log gets its SQL and the table lists follow the schema.
    void Akce_NovaTabulkaExecute();
    void Akce_UpravitTabulkuExecute();
    void Po_ZmeneTabulky(const class Tnavrh_tabulky& okno);

public:
    // The table "Upravit tabulku…" works on: the one whose block of the
    // "Tabulky" listing holds the caret while the listing has the keyboard
    // focus, else the one chosen in CB_Tabulky.
    QString tabulkaKUprave() const;

private:
    // ---- Copy from the result grid (hlavni_schranka.cpp) -------------------
    // Ctrl+C and the grid's pop-up menu; called once by the constructor.
    void vytvorSchranku();
    // Puts the whole value text of the grid's current cell on the clipboard;
    // several selected cells as tab-separated lines (kopie_rozsahu).
    void Akce_KopirovatExecute();

private:
    // ---- The editors' tools (hlavni_nastroje_editoru.cpp) ------------------
    // Find and replace, go to a line, comments, the statement under the
    // caret, the plan, the history of statements; called once by the
    // constructor.
    void vytvorNastrojeEditoru();
    void Akce_HledatExecute();
    void Akce_NahraditExecute();
    void Akce_HledatDalsiExecute();
    void Akce_HledatPredchoziExecute();
    // Ctrl+G: asks for a line number and puts the caret at its start.
    void Akce_PrejitNaRadekExecute();
    // Ctrl+/: the selected lines (the caret's line) commented out with "--",
    // or back, in one step of undo.
    void Akce_KomentarExecute();
    // Ctrl+Shift+Enter: selects the statement under the caret and runs it as
    // F9 runs a selection.
    void Akce_SpustitPrikazExecute();
    // "Plán dotazu": EXPLAIN QUERY PLAN of the statement under the caret as
    // a tree in a text window.
    void Akce_PlanDotazuExecute();
    // "Historie příkazů": the window of the statements run in the database.
    void Akce_HistoriePrikazuExecute();
    // Selects the statement under the caret of the editor; false, after
    // saying so, when there is none.
    bool Vybrat_PrikazPodKurzorem(QsciScintilla* editor);
    // Puts a text into the active editor (in place of its selection, on a
    // line of its own otherwise) and selects it.
    void Vlozit_DoEditoru(const QString& text);

    // ---- The history of statements (hlavni_historie_prikazu.cpp) ----------
    // Notes a statement text that ran; the history is written once the run
    // is over.
    void Zaznamenat_Prikaz(PrikazHistorie prikaz);
    // Writes what was noted; a failure is reported once until a write
    // succeeds again.
    void Zapsat_HistoriiPrikazu();
    QList<PrikazHistorie> m_cekajiciPrikazy;
    QTimer* m_casovacHistorie = nullptr;
    bool m_chybaHistorieHlasena = false;

public:
    // ---- Sort, filter and find in the result grid (hlavni_razeni.cpp) -----
    // Connects the column titles, the filter fields and the find commands;
    // called once by the constructor.
    void vytvorRazeni();
    // A click on a column title: the sort by it (pridat: a further key).
    void Seradit_PodleSloupce(int sloupec, bool pridat);
    // Uses the conditions of the filter fields (marks those that cannot be
    // read).
    void Pouzit_Filtry();
    void Akce_ZrusitFiltryExecute();
    // The find commands (Ctrl+F, F3, Shift+F3) are the editors' and the
    // grid's: they find in the grid when the focus is in it, its filter
    // fields or its find field.
    bool Hledani_VMrizce() const;
    // Ctrl+F in the grid: the find field under it.
    void Otevrit_HledaniVMrizce();
    // F3 and Shift+F3 in the grid: the next and the previous cell that meets
    // the find field's condition.
    void Hledat_VMrizce(bool vpred);

    QAction* Akce_ZrusitFiltry = nullptr;
    HlavickaFiltru* DBGrid1_Hlavicka = nullptr;
    QWidget* Panel_Hledani = nullptr;
    QLineEdit* E_Hledat = nullptr;
    QLabel* La_Hledani = nullptr;

private:
    // Shows the records in the order of klice, with the conditions of the
    // filter fields; false when the user stopped it ("Storno": the order
    // stays as it was).
    // zaznam: the record (from 1) to keep current, when not the grid's
    // current one (0).
    bool Obnovit_Poradi(const std::vector<KlicRazeni>& klice, qint64 zaznam = 0);
    // The status strip: how many records the filter hides.
    void Ukazat_StavFiltru(const QString& text = QString());
    // A new result: no sort, no filter.
    void Vymazat_Poradi();
    std::vector<KlicRazeni> m_klice;       // the keys the grid shows
    std::vector<QString> m_pouziteFiltry;  // the conditions in use, by column
    // The record the user was on when a column title was pressed: the grid
    // moves its current cell to the column's top before the click sorts.
    qint64 m_zaznamPredKlikem = 0;

public:
    // ---- Completion from the open database (hlavni_schema.cpp) -------------
    // The completion of the open database, read anew when any of its
    // schemas changed since it was read (verzeVsechSchemat); nullptr without
    // a database.
    const Doplnovani* Doplnovani_Databaze();

    // ---- Table lists that follow the schema (hlavni_schema.cpp) -----------
    // Around any run of SQL that may change the schema: before it, notes the
    // schema's version unless it is known; after it, when the version is
    // another, refreshes the table lists (Obnovit_SeznamyTabulek). A run
    // that changes no schema costs one read of the version.
    void Zapamatovat_VerziSchematu();
    void Obnovit_PoZmeneSchematu();
    // Writes the table lists anew as connecting writes them: the items of
    // CB_Tabulky (the chosen table stays chosen while it exists; the import
    // window takes them when it opens next) and the listing on "Tabulky".
    // Any command that may have made or dropped a table (a script file, an
    // import into a new table) calls it when it is done.
    void Obnovit_SeznamyTabulek();

    // ---- What the window remembers between runs ----------------------------
    // Where it keeps it: the folder of the SQL texts per database and the
    // settings file of the window's state (both empty: nothing is kept, as
    // in windows that tests make). Removes the texts of databases first
    // found missing more than a year ago (uklidTextySQL). (hlavni_texty_sql.cpp)
    void nastavPamet(const QString& adresarTextu, const QString& souborStavu);
    // Keeps the texts of the four SQL tabs of the open database when they
    // changed since they were last kept; also two seconds after typing
    // stops (ten at most while it goes on). Texts that another window on the
    // same database kept meanwhile are merged in, tab by tab, and the tabs
    // show the result. False when the texts could not be kept: the failure
    // is told in chyba when given, otherwise reported (vzdyHlasit: even when
    // the last one was).
    bool Ulozit_TextySQL(bool vzdyHlasit = true, QString* chyba = nullptr);
    // The size and position of the last run (kept on the screen's available
    // area), its splitter and current tabs; a first start keeps the designed
    // ones. Before the window shows. (hlavni_stav_okna.cpp)
    void Obnovit_StavOkna();
    void Ulozit_StavOkna();
    // The file type chosen last in the import window's "Otevřít" dialog,
    // kept with the window's state.
    void Ulozit_TypSouboruImportu();

private:
    // Brings back the texts kept for the database file just connected.
    void Obnovit_TextySQL(const QString& soubor);
    // The tabs show the texts merged with another window's (predtim: what
    // they held); the log says which tabs changed so.
    void Prevzit_TextyJinehoOkna(const SlouceneTextySQL& s, const std::array<QString, 4>& predtim);
    QString m_adresarTextu;
    QString m_souborStavu;
    int m_typSouboruImportu = 1;
    QString m_klicTextu;                  // the open database's key, or empty
    std::array<QString, 4> m_ulozeneTexty; // as last kept or brought back
    QTimer* m_casovacTextu = nullptr;
    QElapsedTimer m_odPrvniZmeny; // since the first change not kept yet
    bool m_chybaUlozeniHlasena = false;
    qint64 m_verzeSchematu = -1; // at the last listing; -1 unknown
    std::unique_ptr<Doplnovani> m_doplnovani;
    QString m_verzeDoplnovani; // verzeVsechSchemat when it was read

public:
    QAction* Akce_Kopirovat = nullptr; // "Kopírovat", Ctrl+C in the grid
    QMenu* PMenu_Data = nullptr;       // the grid's pop-up menu

private:
    QString m_adresarProgramu;
    StavAkci m_stavAkci;

    Spojeni SQLite3Connection1;
    SadaVysledku SQLQuery1;
    // Beside the result set, told of its changes before the grid's model.
    UpravyVysledku UpravyDat{SQLQuery1};
    ModelVysledku* m_model = nullptr;
    bool m_behSQL = false;
    // The window was asked to close while long work ran.
    bool m_zavritPoPraci = false;
    // Fitted to its screen once shown.
    bool m_vlozenoNaObrazovce = false;

public:
    // Components (owned by the Qt object tree).
    QAction *Akce_KonecProgramu = nullptr, *Akce_Novy = nullptr, *Akce_Otevrit = nullptr,
            *Akce_Historie = nullptr, *Akce_usporadat_historii = nullptr, *Akce_Zavrit = nullptr,
            *Akce_VypisTabulek = nullptr, *Akce_SpustitSQL = nullptr, *Akce_NaZacatek = nullptr,
            *Akce_Vzad = nullptr, *Akce_Vpred = nullptr, *Akce_NaKonec = nullptr,
            *Akce_NapovedaOnLine = nullptr, *Akce_Tutorial = nullptr, *Akce_Dokum = nullptr,
            *Akce_Domu = nullptr, *Akce_OProgramu = nullptr, *Akce_SirkaPoliMin = nullptr,
            *Akce_SirkaPoliPodleZahlavi = nullptr, *Akce_Export = nullptr, *Akce_Import = nullptr,
            *Akce_Info = nullptr, *Akce_VypisSloupce = nullptr, *Akce_VypisRadku = nullptr,
            *Akce_VypisMemo = nullptr, *Akce_ZalohaSQL = nullptr, *Akce_SpustitSkript = nullptr,
            *Akce_NovaTabulka = nullptr, *Akce_UpravitTabulku = nullptr;
    // Editing data in the grid.
    QAction *Akce_UpravitData = nullptr, *Akce_NovyRadek = nullptr, *Akce_SmazatRadky = nullptr,
            *Akce_UlozitZmeny = nullptr, *Akce_ZahoditZmeny = nullptr, *Akce_NastavitNull = nullptr,
            *Akce_ZpetUprava = nullptr, *Akce_ZnovuUprava = nullptr, *Akce_UpravitVOkne = nullptr,
            *Akce_NacistZeSouboru = nullptr, *Akce_UlozitDoSouboru = nullptr;
    // Above the grid while the result can be edited: the edit commands and
    // the count of pending changes.
    QWidget* Panel_Upravy = nullptr;
    QLabel* La_Zmeny = nullptr;
    // The editors' tools.
    QAction *Akce_Hledat = nullptr, *Akce_Nahradit = nullptr, *Akce_HledatDalsi = nullptr,
            *Akce_HledatPredchozi = nullptr, *Akce_PrejitNaRadek = nullptr, *Akce_Komentar = nullptr,
            *Akce_SpustitPrikaz = nullptr, *Akce_PlanDotazu = nullptr, *Akce_HistoriePrikazu = nullptr;
    PruhHledani* Pruh_Hledani = nullptr;

    QWidget *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr;
    QToolButton *Tl_VzorySQL = nullptr;
    QComboBox* CB_Tabulky = nullptr;
    QTabWidget *PageControlSQL = nullptr, *PageControlTAB = nullptr;
    QSplitter* Splitter1 = nullptr;
    std::array<QsciScintilla*, 4> SynEdit{};
    QsciScintilla *SynEdit_log = nullptr, *SynEdit_tab = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel *La_Soubor = nullptr, *La_Pocitadlo = nullptr, *La_Prubeh = nullptr;
    QMenu *PMenu_Historie = nullptr, *PMenu_SQL = nullptr;
    std::array<QAction*, 20> Menu_Hist{};
    std::array<QAction*, 20> MI{};
};
