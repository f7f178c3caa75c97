#pragma once

#include <QString>

// Folder of the running executable with a trailing separator. Follows a
// symbolic link to the executable and ignores the working directory.
QString AdresarProgramu();

// Full path of the SQLite library expected in the given program folder.
QString cestaKnihovny(const QString& adresarProgramu);

// Whether the library file exists there (a link counts as its target).
bool knihovnaExistuje(const QString& adresarProgramu);

// "Nebyla nalezena knihovna SQLite (soubor …).\r\nZávadu napravíte přeinstalací programu."
QString zpravaChybiKnihovna();

// The program's version, e.g. "2024.5.11.0".
QString Verze_Programu();
