#include "aplikace.h"

#include "app/program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication aplikace(argc, argv);
    return spustProgram(aplikace, AdresarProgramu());
}
