#pragma once

#include "import/import_souboru.h"
#include "import/tabulka_importu.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class ModelImportu;
class Spojeni;

// The import window: the target table (one of the database or a new one made
// from the file), the loaded records in an editable grid, and the import of
// those records into the table. It reads the program's XML data files, CSV
// and JSON; for a CSV file it shows the delimiter, the header line and the
// encoding it found and reads the file again when the user changes them.
// Every component carries its design name as objectName. It works on the
// connection it is given (the main window's) and is titled with the caption
// it is given; the reading and the writing are in core (import/).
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
    // Records are loaded (or edited) and not imported since.
    bool neimportovano() const;

    QWidget *Panel_nastrojovy_panel = nullptr, *Panel_volby = nullptr, *Panel_stavovy_radek = nullptr,
            *DBNavigator1 = nullptr;
    QLabel *La_Tabulka = nullptr, *La_Pocitadlo = nullptr, *La_Soubor = nullptr, *La_Oddelovac = nullptr,
           *La_Kodovani = nullptr;
    QComboBox* CB_Tabulky = nullptr;
    QPushButton *Tl_OtevritSoubor = nullptr, *Tl_Import = nullptr;
    QToolButton *Nav_Prvni = nullptr, *Nav_Predchozi = nullptr, *Nav_Dalsi = nullptr, *Nav_Posledni = nullptr;
    QTableView* DBGrid1 = nullptr;
    // A new table made from the file, and its name.
    QCheckBox* CH_NovaTabulka = nullptr;
    QLineEdit* E_NovaTabulka = nullptr;
    // CSV: the delimiter, the header line; CSV and JSON: the encoding.
    QComboBox *CB_Oddelovac = nullptr, *CB_Kodovani = nullptr;
    QCheckBox* CH_Hlavicka = nullptr;

    // The filters of the "Otevřít" dialog.
    static const QString kFiltrSouboru;

signals:
    // A table was created by the import (the table lists follow it).
    void tabulkaVytvorena(const QString& jmeno);

public slots:
    // Esc and the close box: asks first while loaded records are not imported.
    void reject() override;

protected:
    void done(int vysledek) override;

private:
    void FormCreate();
    void FormClose();
    void DataSource1DataChange();
    void Nastavit_SirkyPoli();
    void presunNa(int radek);
    // Reads m_soubor again with m_parametry, for the table chosen now.
    void Nacist_Soubor();
    void ukazRozbor(const RozborSouboru& r);
    void zmenaVolby();
    std::vector<Pole> sloupceTabulky() const;
    QStringList tabulkyOkna() const;
    // False when the user does not want the records loaded for another table
    // written into this one by position.
    bool potvrditParovani(const QString& tabulka);
    void poVytvoreni(const QString& jmeno);

    Spojeni& m_spojeni;
    QString m_titulek;
    TabulkaImportu MDataset1;
    ModelImportu* m_model = nullptr;

    QString m_soubor;
    FormatImportu m_format = FormatImportu::Xml;
    ParametryImportu m_parametry;
    bool m_proNovou = false;   // the records are loaded for a new table (m_navrh)
    NavrhTabulky m_navrh;
    QString m_nactenoPro;      // the table the records are loaded for
    bool m_neimportovano = false;
    bool m_ukazujeVolby = false; // the option widgets are being set by the program
};
