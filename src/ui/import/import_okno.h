#pragma once

#include "import/import_souboru.h"
#include "import/tabulka_importu.h"

#include <QDialog>
#include <QHash>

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
// encoding it found, for a JSON file the member holding its records, and
// reads the file again when the user changes them, saying in its own status
// line what it read. A new table's column types are shown in the grid's
// header, where a click offers the types to choose.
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
    // The whole text of the status line (what the last reading did).
    QString stav() const { return m_stav; }
    // The file type of the "Otevřít" dialog (from 1): proposed, and the one
    // the user chose last.
    int typSouboru() const { return m_typSouboru; }
    void nastavTypSouboru(int typ) { m_typSouboru = typ; }
    // The address of the help page (F1 opens its section on the import).
    void nastavNapovedu(const QString& adresa) { m_napoveda = adresa; }
    ModelImportu* model() const { return m_model; }
    // Records are loaded (or edited) and not imported since.
    bool neimportovano() const;

    QWidget *Panel_nastrojovy_panel = nullptr, *Panel_volby = nullptr, *Panel_stavovy_radek = nullptr,
            *DBNavigator1 = nullptr;
    QLabel *La_Tabulka = nullptr, *La_Pocitadlo = nullptr, *La_Soubor = nullptr, *La_Oddelovac = nullptr,
           *La_Kodovani = nullptr, *La_NovaTabulka = nullptr, *La_Clen = nullptr, *La_Stav = nullptr;
    QComboBox* CB_Tabulky = nullptr;
    QPushButton *Tl_OtevritSoubor = nullptr, *Tl_Import = nullptr;
    QToolButton *Nav_Prvni = nullptr, *Nav_Predchozi = nullptr, *Nav_Dalsi = nullptr, *Nav_Posledni = nullptr;
    QTableView* DBGrid1 = nullptr;
    // A new table made from the file, and its name.
    QCheckBox* CH_NovaTabulka = nullptr;
    QLineEdit* E_NovaTabulka = nullptr;
    // CSV: the delimiter, the header line; CSV and JSON: the encoding; JSON:
    // the member whose array holds the records.
    QComboBox *CB_Oddelovac = nullptr, *CB_Kodovani = nullptr, *CB_Clen = nullptr;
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
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void FormCreate();
    void FormClose();
    void DataSource1DataChange();
    void Nastavit_SirkyPoli();
    void presunNa(int radek);
    // Reads m_soubor with m_parametry for the table chosen now (for a new
    // table the whole file first, for its columns and types, unless
    // podleOdhadu is false: then with the columns of m_navrh). From
    // "Otevřít" (zOtevreni) the end is said in a box and an error too; a
    // reading again (a changed choice) says both in the status line.
    void Nacist_Soubor(bool zOtevreni, bool podleOdhadu = true);
    void ukazRozbor(const RozborSouboru& r);
    void zmenaVolby();
    // The types a new table's column can have, offered on its header.
    void nabidkaTypu(int sloupec);
    void zmenTyp(int sloupec, const QString& typ);
    // Applies the user's choices to a new table's columns and asks about
    // REAL columns holding whole numbers (once per column and file).
    void upravitNavrh(NavrhTabulky& navrh);
    // The decimal separators of m_navrh's columns for the loading.
    void nastavCislaNavrhu();
    QString popisNacteni(const RozborSouboru& r) const;
    void ukazStav(const QString& text, bool chyba = false);
    void umistiStav();
    void Nastavit_SirkyNahledu();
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
    bool m_upraveno = false;     // a value was edited in the grid since the reading
    bool m_ukazujeVolby = false; // the option widgets are being set by the program
    int m_typSouboru = 1;
    QString m_napoveda;
    QString m_stav;
    QStringList m_clenyZaznamu;  // JSON: the members holding arrays of records
    RozborSouboru m_rozbor;      // what the window shows of the file
    // The user's choices for a new table's columns, by name: the type, the
    // decimal separator, the answer to the question of whole numbers in a
    // REAL column (true: REAL).
    QHash<QString, QString> m_typyUzivatele;
    QHash<QString, CislaSloupcu::Stav> m_cislaUzivatele;
    QHash<QString, bool> m_celaVRealnem;
};
