#pragma once

#include "import/tabulka_importu.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class ModelImportu;
class Spojeni;

// The import window: the target table, the loaded records in an editable
// grid, and the import of those records into the table. Every component
// carries its design name as objectName. It works on the connection it is
// given (the main window's) and is titled with the caption it is given; the
// reading and the writing are in core (import/).
class Timport : public QDialog {
    Q_OBJECT

public:
    Timport(Spojeni& spojeni, const QString& titulek, QWidget* vlastnik = nullptr);
    ~Timport() override;

    // Handlers (public for tests).
    void Tl_OtevritSouborClick();
    void Tl_ImportClick();
    // Rebuilds the in-memory table with the columns of table T.
    void Pripravit_Strukturu(const QString& tabulka);
    // Loads the file into the in-memory table; says so when it is done.
    void Nacist_XML(const QString& soubor);

    TabulkaImportu& tabulka() { return MDataset1; }
    ModelImportu* model() const { return m_model; }

    QWidget *Panel_nastrojovy_panel = nullptr, *Panel_stavovy_radek = nullptr, *DBNavigator1 = nullptr;
    QLabel *La_Tabulka = nullptr, *La_Pocitadlo = nullptr, *La_Soubor = nullptr;
    QComboBox* CB_Tabulky = nullptr;
    QPushButton *Tl_OtevritSoubor = nullptr, *Tl_Import = nullptr;
    QToolButton *Nav_Prvni = nullptr, *Nav_Predchozi = nullptr, *Nav_Dalsi = nullptr, *Nav_Posledni = nullptr;
    QTableView* DBGrid1 = nullptr;

protected:
    void closeEvent(QCloseEvent* udalost) override;
    void done(int vysledek) override;

private:
    void FormCreate();
    void FormClose();
    void DataSource1DataChange();
    void Nastavit_SirkyPoli();
    void presunNa(int radek);

    Spojeni& m_spojeni;
    QString m_titulek;
    TabulkaImportu MDataset1;
    ModelImportu* m_model = nullptr;
};
