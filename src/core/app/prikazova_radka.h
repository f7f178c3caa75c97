#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. The program takes at most one database
// file; --help and --version are answered in the terminal without a window.
struct PrikazovaRadka {
    bool napoveda = false; // -h, --help
    bool verze = false;    // --version
    // The first file named, as a full path (a relative one is taken from the
    // working folder); empty when none is named. Further files are ignored.
    QString soubor;
    // The first option the program does not know, for the error message.
    QString neznamaVolba;
};

// argumenty as QCoreApplication::arguments() gives them, the program's own
// name first. After "--" every argument is a file name. An empty argument is
// no file.
PrikazovaRadka Rozebrat_PrikazovouRadku(const QStringList& argumenty, const QString& pracovniAdresar);

// The short usage text printed by --help.
QString Text_Pouziti(const QString& jmenoProgramu);

// The text printed by --version: the program's version and the SQLite
// library in the program folder (its version and full path, or why it cannot
// be used).
QString Text_Verze(const QString& adresarProgramu);

// The error for an unknown option, with a pointer to --help.
QString Text_NeznameVolby(const QString& jmenoProgramu, const QString& volba);
