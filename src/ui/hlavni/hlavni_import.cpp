// The XML import command of the main window. The window is import_okno; the
// reading and the writing are in core (import/).
#include "hlavni/hlavni.h"
#include "import/import_okno.h"
#include "mrizka/model_vysledku.h"
#include "mrizka/pocitadlo.h"

#include "app/udaje_programu.h"
#include "data/schema.h"
#include "dialogy/dialogy.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

void THlavni::vytvorImport()
{
    pripoj(Akce_Import, &THlavni::Akce_ImportExecute);
}

void THlavni::Akce_ImportExecute()
{
    QStringList tabulky;
    for (int i = 0; i < CB_Tabulky->count(); ++i)
        tabulky.append(CB_Tabulky->itemText(i));
    for (int i = 0; i < tabulky.size(); ++i) {
        if (tabulky[i].compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0) {
            tabulky.removeAt(i);
            break;
        }
    }
    // Without a table the window can still make one from the file, unless
    // nothing can be created in the database.
    if (tabulky.isEmpty() && SQLite3Connection1.jenProCteni()) {
        Zprava(QStringLiteral("Databáze neobsahuje žádnou tabulku pro import dat."));
        return;
    }
    if (!Opustit_Upravy())
        return;
    SQLQuery1.zavri();
    ukazPocitadlo(La_Pocitadlo, 0, 0);
    Nastavit_Akce();

    Timport okno(SQLite3Connection1, Akce_Import->text(), this);
    okno.CB_Tabulky->clear();
    okno.CB_Tabulky->addItems(tabulky);
    okno.CB_Tabulky->setCurrentIndex(-1);
    if (tabulky.isEmpty())
        okno.CH_NovaTabulka->setChecked(true);
    okno.nastavTypSouboru(m_typSouboruImportu);
    okno.nastavNapovedu(Adresa_Napovedy(m_adresarProgramu));
    // A table created by the import: the table lists and the "Tabulky"
    // listing follow it.
    connect(&okno, &Timport::tabulkaVytvorena, this, [this](const QString&) { Obnovit_SeznamyTabulek(); });
    okno.exec();
    if (okno.typSouboru() != m_typSouboruImportu) {
        m_typSouboruImportu = okno.typSouboru();
        Ulozit_TypSouboruImportu();
    }
}
