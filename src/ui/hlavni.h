#pragma once

#include "app/pravidla_akci.h"
#include "sqlite/spojeni.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
class QsciScintilla;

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

    // Runs a command handler; an error that escapes it goes to the general
    // error report and the program goes on.
    void proved(const std::function<void()>& obsluha);

protected:
    void closeEvent(QCloseEvent* udalost) override;

private:
    void vytvorAkce();
    void vytvorMenu();
    void vytvorRozlozeni();
    QToolButton* tlacitko(QWidget* rodic, const char* jmeno, QAction* akce, QRect misto,
                          bool jenIkona);
    void pripoj(QAction* akce, void (THlavni::*obsluha)());

    void FormClose();
    void Nastavit_Akce();
    void Akce_KonecProgramuExecute();

public:
    // Connects to the database file (full path) and updates the window.
    void Pripojit_Databazi(const QString& soubor);

private:
    // ---- Recent files (hlavni_historie.cpp) --------------------------------
    // Connects the history commands; called once by the constructor.
    void vytvorHistorii();
    // Start-up: reads the settings file into Historie / fills PMenu_Historie.
    void Nacti_Historii();
    void Napln_MenuHistorie();
    // End of a successful connect: puts the file at the front of the history
    // and, when that changed it, refills the menu and saves the settings.
    void Historie_PoPripojeni(const QString& soubor);

    // ---- Editors, SQL templates (hlavni_editory.cpp) -----------------------
    // Common configuration of the six editors and the template menu's
    // connections; called once by the constructor.
    void vytvorEditory();
    void Nastavit_Zvyrazneni();
    void Nastavit_VzorySQL();

    // ---- Help commands and About box (hlavni_napoveda.cpp) -----------------
    // Connects the help commands; called once by the constructor.
    void vytvorNapovedu();

    QString m_adresarProgramu;
    StavAkci m_stavAkci;

    Spojeni SQLite3Connection1;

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
            *Akce_VypisMemo = nullptr;

    QWidget *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr;
    QToolButton *Tl_VzorySQL = nullptr;
    QComboBox* CB_Tabulky = nullptr;
    QTabWidget *PageControlSQL = nullptr, *PageControlTAB = nullptr;
    QSplitter* Splitter1 = nullptr;
    std::array<QsciScintilla*, 4> SynEdit{};
    QsciScintilla *SynEdit_log = nullptr, *SynEdit_tab = nullptr;
    QTableView* DBGrid1 = nullptr;
    QLabel *La_Soubor = nullptr, *La_Pocitadlo = nullptr;
    QMenu *PMenu_Historie = nullptr, *PMenu_SQL = nullptr;
    std::array<QAction*, 20> Menu_Hist{};
    std::array<QAction*, 20> MI{};
};
