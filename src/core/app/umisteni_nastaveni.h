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

// Where the program keeps what it remembers between runs besides the
// history, never in the settings file: the SQL texts of the four tabs per
// database in the user's data folder (QStandardPaths::AppDataLocation, on
// Linux normally ~/.local/share/tabulomat/sql/), the main window's size,
// position, splitter and current tabs in a settings file of its own in the
// user's configuration folder (normally ~/.config/tabulomat/okno.ini).
QString Adresar_TextuSQL();
QString Soubor_StavuOkna();
