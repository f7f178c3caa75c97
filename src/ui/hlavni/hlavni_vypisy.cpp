// Dataset information and the column, memo and row dumps: each prints part of
// the open result into a text window. The texts are built in core
// (data/vypisy).
#include "hlavni/hlavni.h"
#include "dialogy/zaneprazdneni.h"

#include "dialogy/dialogy.h"

#include "data/vypisy.h"

#include <QAction>
#include <QApplication>
#include <QTableView>

namespace {

// The dump windows: no word wrap, a vertical scroll bar, a fixed-pitch font,
// and a text the user may edit (the edits go with the window).
void ukazVypis(const QString& titulek, const QString& text, int vyska)
{
    Okno_TextEx(titulek, text, 600, vyska, false, posuvniky::Svisly, true, false);
}

} // namespace

void THlavni::vytvorVypisy()
{
    pripoj(Akce_Info, &THlavni::Akce_InfoExecute);
    pripoj(Akce_VypisSloupce, &THlavni::Akce_VypisSloupceExecute);
    pripoj(Akce_VypisMemo, &THlavni::Akce_VypisMemoExecute);
    pripoj(Akce_VypisRadku, &THlavni::Akce_VypisRadkuExecute);
}

bool THlavni::lzeVypsat()
{
    if (!SQLQuery1.otevrena()) {
        Zprava(QStringLiteral("Dataset není otevřený."));
        return false;
    }
    if (SQLQuery1.pocetZaznamu() == 0) {
        Zprava(QStringLiteral("Dataset neobsahuje ani jeden záznam."));
        return false;
    }
    return true;
}

int THlavni::vybranySloupec() const
{
    // By position rather than by name: a result may have two fields of one
    // name (SELECT a.id, b.id ...), and the user means the one selected.
    const int sloupec = DBGrid1->currentIndex().column();
    return sloupec >= 0 && sloupec < SQLQuery1.pocetPoli() ? sloupec : 0;
}

void THlavni::Akce_InfoExecute()
{
    if (!SQLQuery1.otevrena()) {
        Zprava(QStringLiteral("Není otevřený žádný DataSet..."));
        return;
    }
    ukazVypis(QStringLiteral("Vlastnosti DataSetu"), seznamPoli(SQLQuery1), 500);
}

void THlavni::Akce_VypisSloupceExecute()
{
    if (!lzeVypsat())
        return;
    const int sloupec = vybranySloupec();
    QString text;
    {
        // The walk suspends the grid and resumes it on every way out, which
        // refreshes the counter and the commands on the last record.
        Zaneprazdneni ukazatel;
        text = vypisSloupce(SQLQuery1, sloupec);
    }
    ukazVypis(QStringLiteral("Výpis aktuálního sloupce - ") + SQLQuery1.pole(sloupec).jmeno, text, 600);
}

void THlavni::Akce_VypisMemoExecute()
{
    if (!lzeVypsat())
        return;
    const int sloupec = vybranySloupec();
    ukazVypis(QStringLiteral("Výpis memo - ") + SQLQuery1.pole(sloupec).jmeno + QStringLiteral(" - ")
                  + QString::number(SQLQuery1.cisloZaznamu()),
              vypisMemo(SQLQuery1, sloupec), 600);
}

void THlavni::Akce_VypisRadkuExecute()
{
    if (!lzeVypsat())
        return;
    ukazVypis(QStringLiteral("Výpis aktuálního řádku - ") + QString::number(SQLQuery1.cisloZaznamu()),
              vypisRadku(SQLQuery1), 600);
}
