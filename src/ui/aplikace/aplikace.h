#pragma once

#include <QString>

class QApplication;

// Loads Qt's own Czech texts (standard buttons, file dialogs), whatever the
// system language is.
void nactiCeskePreklady(QApplication& aplikace);

// The start-up sequence: creates the main window, refuses to go on without
// the SQLite library next to the program, lets the window remember its SQL
// texts and its state in the user's folders (Adresar_TextuSQL,
// Soubor_StavuOkna) and restores that state, shows the window, opens the
// database file named on the command line (a full path; none when empty) as
// the history menu opens its files, and runs the event loop. Returns the
// program's exit code.
int spustProgram(QApplication& aplikace, const QString& adresarProgramu, const QString& soubor = QString());
