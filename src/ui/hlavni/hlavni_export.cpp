// Export of the result set: the command, the save dialog and the progress of
// the walk. The writers are in core (export/).
#include "hlavni/hlavni.h"
#include "dialogy/okno_prubehu.h"

#include "dialogy/dialogy.h"

#include "app/vychozi_adresar.h"
#include "export/export.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

void THlavni::vytvorExport()
{
    pripoj(Akce_Export, &THlavni::Akce_ExportExecute);
}

void THlavni::Akce_ExportExecute()
{
    if (!SQLQuery1.otevrena()) {
        Zprava_Info(QStringLiteral("Není otevřený dataset..."));
        return;
    }
    Export_Dialog(this, SQLQuery1, QStringLiteral("tabulka_export"));
}

void THlavni::Export_Dialog(QWidget* vlastnik, SadaVysledku& sada, const QString& vychoziJmeno)
{
    if (sada.pocetZaznamu() <= 0) {
        Zprava_Info(QStringLiteral("Databáze neobsahuje žádný záznam ..."));
        return;
    }
    ParametryUlozeni p;
    p.adresar = Vychozi_Adresar(DialogSouboru::Export, m_adresarProgramu, Historie);
    p.filtr = filtrExportu();
    p.indexFiltru = 1;
    p.soubor = vychoziJmeno;
    p.vychoziPripona.clear();
    p.dotazNaPrepsani = false;
    const auto volba = dialogy().ulozitSoubor(p);
    if (!volba)
        return;
    // The chosen type decides the format, whatever extension was typed.
    const TypSouboruExportu& typ = typSouboruExportu(volba->indexFiltru);
    const QString soubor = opravPriponu(volba->soubor, typ.pripona);
    if (QFileInfo::exists(soubor)
        && Dotaz(QStringLiteral("Varování"),
                 QStringLiteral("Soubor s tímto jménom na určené cestě už existuje. Chcete soubor přepsat?"), 2)
               != tlacitko::Ano)
        return;

    bool hotovo;
    {
        // Shown only when the walk takes a while; modal, so that nothing
        // changes the result set while it is being written.
        OknoPrubehu prubeh(vlastnik, QStringLiteral("Export"), QStringLiteral("Prubeh_Exportu"),
                           QStringLiteral("Zapsáno %1 z %2 záznamů"), QStringLiteral("Zapsáno %1 záznamů"));
        hotovo = exportuj(typ.typ, sada, soubor, prubeh.prubeh());
    }
    // The file holds the records as shown: with a filter on, fewer than the
    // result has, which the user is told.
    if (hotovo && sada.filtrovana()) {
        const QLocale mistni;
        Zprava_Info(QStringLiteral("Zapsáno %1 záznamů, které propustil filtr tabulky; dalších %2 z celkem %3 "
                                   "záznamů výsledku filtr skryl.")
                        .arg(mistni.toString(sada.pocetZaznamu()),
                             mistni.toString(sada.ulozeno() - sada.pocetZaznamu()),
                             mistni.toString(sada.ulozeno())));
    }
}
