#pragma once

#include "navrh/definice_tabulky.h"
#include "navrh/zmena_tabulky.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QsciScintilla;
class Spojeni;

// The table designer: a new table, or the structure of one that exists.
// Columns are added, removed, moved and edited in a grid (name, type, NOT
// NULL, primary key, AUTOINCREMENT, UNIQUE, default, CHECK, COLLATE, a
// generated column's expression, a foreign key and its actions), the table's
// other constraints and its indexes in grids of their own, WITHOUT ROWID and
// STRICT by check boxes. The tab "SQL" shows the statements as they will
// run, to be copied instead of run. "Provést" runs them (core:
// navrh/zmena_tabulky), after the questions about values the change cannot
// keep and about the user's open transaction; a change that fails leaves
// the window open with the user's edits. Esc, "Storno" and the close box ask
// before edits are thrown away. Every component carries its objectName.
class Tnavrh_tabulky : public QDialog {
    Q_OBJECT

public:
    // puvodni: the table as prectiDefinici read it; nullopt for a new table.
    Tnavrh_tabulky(Spojeni& spojeni, std::optional<DefiniceTabulky> puvodni, QWidget* vlastnik = nullptr);
    ~Tnavrh_tabulky() override;

    // The definition the window holds now.
    DefiniceTabulky definice() const;
    // The plan that ran (after the window was accepted).
    const PlanZmeny& provedenyPlan() const { return m_provedeny; }
    qint64 trvaniMs() const { return m_trvaniMs; }

    // Handlers (public for tests).
    void Tl_PridatSloupecClick();
    void Tl_OdebratSloupecClick();
    void Tl_PresunoutClick(int smer);
    void Tl_ProvestClick();
    // Writes the plan into the SQL tab (or why there is none).
    void Obnovit_SQL();

    // Columns of TW_Sloupce.
    enum Sloupec {
        SlNazev, SlTyp, SlNotNull, SlKlic, SlAutoinc, SlUnikatni, SlVychozi, SlKontrola, SlRazeni, SlGenerovany,
        SlUlozeny, SlOdkazTabulka, SlOdkazSloupec, SlPriSmazani, SlPriZmene, SlPocet
    };
    // Columns of TW_Indexy.
    enum SloupecIndexu { IxNazev, IxUnikatni, IxSloupce, IxPodminka, IxPocet };

    QLineEdit* E_Nazev = nullptr;
    QCheckBox *CH_BezRowid = nullptr, *CH_Strict = nullptr;
    QTabWidget* PageControl = nullptr;
    QTableWidget *TW_Sloupce = nullptr, *TW_Omezeni = nullptr, *TW_Indexy = nullptr;
    QPushButton *Tl_PridatSloupec = nullptr, *Tl_OdebratSloupec = nullptr, *Tl_Nahoru = nullptr, *Tl_Dolu = nullptr,
                *Tl_PridatOmezeni = nullptr, *Tl_OdebratOmezeni = nullptr, *Tl_PridatIndex = nullptr,
                *Tl_OdebratIndex = nullptr, *Tl_KopirovatSQL = nullptr, *Tl_Provest = nullptr, *Tl_Storno = nullptr;
    QsciScintilla* SynEdit_SQL = nullptr;
    QLabel* La_Varovani = nullptr;

public slots:
    // Esc, "Storno" and the close box: asks first when something was edited.
    void reject() override;

protected:
    // Esc in the SQL pane closes the window as elsewhere (the editor would
    // keep it).
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void naplnSloupec(int radek, const SloupecDefinice& s, int puvodni);
    void naplnIndex(int radek, const IndexDefinice& x);
    void zmenaKlice(int radek);
    bool upraveno() const;
    // A cell being edited counts: its text goes into the grid.
    void potvrditUpravy();

    Spojeni& m_spojeni;
    std::optional<DefiniceTabulky> m_puvodni;
    DefiniceTabulky m_pocatek; // as the window showed it first
    // Row ids of the primary key's columns, in key order.
    QList<int> m_poradiKlice;
    int m_dalsiId = 0;
    bool m_plni = false; // the program fills the grid
    PlanZmeny m_provedeny;
    qint64 m_trvaniMs = 0;
    class TSQLZvyrazneni* m_zvyrazneni = nullptr;
};
