/*
 * Picks a file dialog's starting folder. The full overload takes the writability and existence
 * checks as functions. The short overload supplies the file system and the home folder.
 */
#include "app/vychozi_adresar.h"

#include "app/umisteni_nastaveni.h"

#include <QDir>
#include <QFileInfo>

QString Vychozi_Adresar(DialogSouboru dialog, const QString& adresarProgramu, const HistorieSeznam& historie,
                        const QString& domov, const std::function<bool(const QString&)>& lzeZapisovat,
                        const std::function<bool(const QString&)>& existuje)
{
    if (lzeZapisovat(adresarProgramu))
        return dialog == DialogSouboru::Otevrit ? adresarProgramu : QString();
    // The history is walked in its stored order, skipping the empty placeholder entry; the first
    // file that still exists gives its folder.
    for (const QString& soubor : historie)
        if (soubor != prazdnaPolozka() && existuje(soubor))
            return QDir::toNativeSeparators(QFileInfo(soubor).absolutePath());
    return domov;
}

QString Vychozi_Adresar(DialogSouboru dialog, const QString& adresarProgramu, const HistorieSeznam& historie)
{
    return Vychozi_Adresar(dialog, adresarProgramu, historie, QDir::toNativeSeparators(QDir::homePath()),
                           lzeZapisovatDoAdresare, [](const QString& soubor) { return QFileInfo(soubor).isFile(); });
}
