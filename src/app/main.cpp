#include "aplikace/aplikace.h"
#include "aplikace/ikony.h"

#include "app/prikazova_radka.h"
#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

void vypis(std::FILE* kam, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), kam);
    std::fflush(kam);
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList argumenty;
    for (int i = 0; i < argc; ++i)
        argumenty.append(QString::fromLocal8Bit(argv[i]));
    const QString jmeno = argumenty.isEmpty() ? QStringLiteral("tabulomat") : QFileInfo(argumenty.first()).fileName();

    // --help and --version are answered in the terminal, before anything
    // needs a display.
    const PrikazovaRadka dotaz = Rozebrat_PrikazovouRadku(argumenty, QDir::currentPath());
    if (dotaz.napoveda || dotaz.verze) {
        QCoreApplication konzole(argc, argv);
        vypis(stdout, dotaz.napoveda ? Text_Pouziti(jmeno) : Text_Verze(AdresarProgramu()));
        return 0;
    }

    QApplication aplikace(argc, argv);
    // The desktop shows the window with the icon of the installed desktop
    // entry (tabulomat.desktop), which is the window's own icon too.
    QGuiApplication::setDesktopFileName(QStringLiteral("tabulomat"));
    QApplication::setWindowIcon(ikona(10));
    // Qt has taken its own options (-platform, -style, ...) off the list.
    const PrikazovaRadka radka = Rozebrat_PrikazovouRadku(QCoreApplication::arguments(), QDir::currentPath());
    if (!radka.neznamaVolba.isEmpty()) {
        vypis(stderr, Text_NeznameVolby(jmeno, radka.neznamaVolba));
        return 2;
    }
    return spustProgram(aplikace, AdresarProgramu(), radka.soubor);
}
