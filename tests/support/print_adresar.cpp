// Prints the program folder as the program itself finds it.
#include "app/program.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::fputs(AdresarProgramu().toUtf8().constData(), stdout);
    return 0;
}
