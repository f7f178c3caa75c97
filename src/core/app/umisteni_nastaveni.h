#pragma once

#include <QString>
#include <functional>

// Whether a file may be saved: its folder exists and the user may write into
// it, and the file, when it exists, is a file the user may write. Asks the
// operating system (a read-only file system counts, also for root).
bool lzeZapsatSoubor(const QString& soubor);

// Where the settings file "tabulomat.ini" lives. Next to the program when it
// can be written there (lzeZapsat answers for the file in the program
// folder); otherwise, for a program installed in a folder the user may not
// write, in the user's configuration folder, under the same name.
// adresarProgramu ends with a path separator, adresarUzivatele need not.
QString Soubor_Nastaveni(const QString& adresarProgramu, const QString& adresarUzivatele,
                         const std::function<bool(const QString&)>& lzeZapsat);

// The same with lzeZapsatSoubor and QStandardPaths::AppConfigLocation.
QString Soubor_Nastaveni(const QString& adresarProgramu);
