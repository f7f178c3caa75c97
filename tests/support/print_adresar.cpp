// Prints the program folder as the program itself finds it; with
// --nastaveni, the settings file the program would use.
#include "app/program.h"
#include "app/umisteni_nastaveni.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const bool nastaveni = argc > 1 && QByteArray(argv[1]) == "--nastaveni";
    const QString text = nastaveni ? Soubor_Nastaveni(AdresarProgramu()) : AdresarProgramu();
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}
