#pragma once

#include <QString>

// The addresses of the help commands and the fixed texts of the About box.
// Their values are settings of the build (top CMakeLists.txt).

// An address with a scheme ("https://…", "file:…") is used as it is. A bare
// file name stands for a page shipped in the program folder and becomes the
// file URL of that page.
QString Adresa_Odkazu(const QString& nastaveni, const QString& adresarProgramu);

QString Adresa_Napovedy(const QString& adresarProgramu);
QString Adresa_Dokumentace();
QString Adresa_Tutorialu();
QString Adresa_DomovskeStranky(const QString& adresarProgramu);

// "author, company", or the author alone without a company.
QString Text_Autora(const QString& autor, const QString& firma);
// "telephone (hours)", or the telephone alone without hours; "není zřízena"
// without a telephone.
QString Text_Telefonu(const QString& telefon, const QString& hodiny);
// The rights notice "© first year–this year holder"; a year before the first
// year counts as the first year, and a single year is written once.
QString Text_Prav(int prvniRok, int letosniRok, const QString& drzitel);

// The same with the values of the build.
QString Autor_Programu();
QString Telefon_Podpory();
QString Text_Prav(int letosniRok);
QString Text_Licence();
