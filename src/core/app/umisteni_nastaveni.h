#pragma once

#include <QString>
#include <functional>

// Whether the user may create and replace files in the folder: it exists and
// the operating system grants writing (a read-only file system counts, also
// for root).
bool lzeZapisovatDoAdresare(const QString& adresar);

// Where the settings file "tabulomat.ini" lives: in the program folder when
// that folder is writable (lzeZapisovat answers for it), otherwise, for a
// program installed in a folder the user may not write, in the user's
// configuration folder under the same name. adresarProgramu ends with a path
// separator, adresarUzivatele need not.
QString Soubor_Nastaveni(const QString& adresarProgramu, const QString& adresarUzivatele,
                         const std::function<bool(const QString&)>& lzeZapisovat);

// The same with lzeZapisovatDoAdresare and QStandardPaths::AppConfigLocation.
QString Soubor_Nastaveni(const QString& adresarProgramu);
