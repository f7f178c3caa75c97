#pragma once

#include "history/historie.h"

#include <QString>
#include <functional>

// The file dialogs that start in a folder of the program's choice.
enum class DialogSouboru { Otevrit, Novy, Export };

// The folder the dialog starts in. While the program's folder can be
// written (a program unpacked where its user works), as designed: "Otevřít"
// in the program's folder (adresarProgramu, with a trailing separator),
// "Nový" and "Export" where the platform's dialog chooses (an empty text).
// Otherwise (an installed program, whose folder holds nothing of the user's)
// in the folder of the most recent file of the history that still exists,
// and without one in the user's home folder (domov). lzeZapisovat answers
// for a folder, existuje for a file (a link counting as its target).
QString Vychozi_Adresar(DialogSouboru dialog, const QString& adresarProgramu, const HistorieSeznam& historie,
                        const QString& domov, const std::function<bool(const QString&)>& lzeZapisovat,
                        const std::function<bool(const QString&)>& existuje);

// The same with lzeZapisovatDoAdresare, the file system and QDir::homePath().
QString Vychozi_Adresar(DialogSouboru dialog, const QString& adresarProgramu, const HistorieSeznam& historie);
