// The result grid of the main window: the record counter, the navigator,
// the column widths. The grid's model and counter are in mrizka/.
#include "hlavni/hlavni.h"

#include "mrizka/model_vysledku.h"
#include "mrizka/pocitadlo.h"

#include <QLabel>
#include <QTableView>
#include <QToolButton>

void THlavni::DataSource1DataChange()
{
    // During a run the counter and the grid are not updated.
    if (m_behSQL)
        return;
    // The record number is 1-based, and a negative value (no current record) is shown as 0.
    const qint64 cislo = qMax<qint64>(0, SQLQuery1.cisloZaznamu());
    // A closed query counts as 0 records.
    const qint64 pocet = SQLQuery1.otevrena() ? SQLQuery1.pocetZaznamu() : 0;
    ukazPocitadlo(La_Pocitadlo, cislo, pocet);
    Nastavit_Akce();
    if (SQLQuery1.otevrena() && cislo > 0) {
        const QModelIndex soucasny = DBGrid1->currentIndex();
        // Record 3 is row 2. The current column is kept, so only the row moves.
        const QModelIndex novy = m_model->index(int(cislo - 1), soucasny.isValid() ? soucasny.column() : 0);
        // The index is set only when it changes, but the view always scrolls to it.
        if (novy != soucasny)
            DBGrid1->setCurrentIndex(novy);
        DBGrid1->scrollTo(novy);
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

void THlavni::Akce_VpredExecute()
{
    SQLQuery1.dalsi();
    // Stepping past the last record leaves the query at eof, so posledni puts it back on the last
    // record.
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

void THlavni::Nastavit_SirkyPoliMin()
{
    // Every column gets the same fixed width of 60 pixels.
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, 60);
}

void THlavni::Nastavit_SirkyPodleZahlavi()
{
    const QFontMetrics metrika = fontMetrics();
    // The width is the header text measured in the window's font, plus a 10-pixel margin.
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, metrika.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 10);
}
