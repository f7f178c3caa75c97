/*
 * Reads the command line into a PrikazovaRadka and builds the three texts printed in the terminal:
 * usage, version and unknown option. Rozebrat_PrikazovouRadku skips entry 0, the program's name,
 * and treats every argument after the first "--" as a file name, even "--help". Text_Verze checks
 * that the library file exists before loading it. Any Chyba thrown while loading or checking the
 * library becomes a line of the returned text and is never passed on to the caller.
 */
#include "app/prikazova_radka.h"

#include "app/program.h"
#include "sqlite/chyba.h"
#include "sqlite/sqlite_api.h"

#include <QDir>

PrikazovaRadka Rozebrat_PrikazovouRadku(const QStringList& argumenty, const QString& pracovniAdresar)
{
    PrikazovaRadka radka;
    // Set by the first "--"; a second "--" is then taken as a file name.
    bool jenSoubory = false;
    for (qsizetype i = 1; i < argumenty.size(); ++i) {
        const QString& a = argumenty.at(i);
        if (!jenSoubory && a == QLatin1String("--")) {
            jenSoubory = true;
        } else if (!jenSoubory && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            radka.napoveda = true;
        } else if (!jenSoubory && a == QLatin1String("--version")) {
            radka.verze = true;
        } else if (!jenSoubory && a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            // Only the first unknown option is kept for the message, e.g. "-x -y" reports "-x";
            // later files are still read.
            if (radka.neznamaVolba.isEmpty())
                radka.neznamaVolba = a;
        } else if (!a.isEmpty() && radka.soubor.isEmpty()) {
            // A relative name resolves against pracovniAdresar, then cleanPath removes "." and
            // ".." parts, e.g. "a/../b.db" from "/home/u" gives "/home/u/b.db".
            radka.soubor = QDir::toNativeSeparators(QDir::cleanPath(QDir(pracovniAdresar).absoluteFilePath(a)));
        }
    }
    return radka;
}

QString Text_Pouziti(const QString& jmenoProgramu)
{
    return QStringLiteral("Použití: %1 [VOLBA] [SOUBOR]\n"
                          "Tabulomat, nástroj pro soubory databází SQLite.\n"
                          "\n"
                          "Otevře soubor databáze SOUBOR stejně jako příkaz „Otevřít“; relativní cesta\n"
                          "se bere od pracovní složky. Z více souborů otevře první.\n"
                          "\n"
                          "Volby:\n"
                          "  -h, --help   vypíše tuto nápovědu a skončí\n"
                          "  --version    vypíše verzi programu a skončí\n"
                          "  --           další argumenty jsou názvy souborů\n")
        .arg(jmenoProgramu);
}

QString Text_Verze(const QString& adresarProgramu)
{
    QString text = QStringLiteral("Tabulomat %1\n").arg(Verze_Programu());
    const QString knihovna = cestaKnihovny(adresarProgramu);
    if (!knihovnaExistuje(adresarProgramu))
        return text + zpravaChybiKnihovna().section(QStringLiteral("\r\n"), 0, 0) + QLatin1Char('\n');
    try {
        // Loaded the way the program loads it, by its full path in the
        // program folder; nothing else of the library is used.
        const auto api = sqlite::nactiKnihovnu(knihovna);
        text += QStringLiteral("SQLite %1 (%2)\n").arg(QString::fromLatin1(api->sqlite3_libversion()), knihovna);
        const QString chyba = sqlite::kontrolaVerze(api->sqlite3_libversion_number(),
                                                    QString::fromLatin1(api->sqlite3_libversion()));
        // An empty result means the loaded version is accepted; otherwise the reason is appended
        // under the version line.
        if (!chyba.isEmpty())
            text += chyba + QLatin1Char('\n');
    } catch (const Chyba& e) {
        text += e.zprava() + QLatin1Char('\n');
    }
    return text;
}

QString Text_NeznameVolby(const QString& jmenoProgramu, const QString& volba)
{
    return QStringLiteral("%1: neznámá volba „%2“\nNápovědu vypíše: %1 --help\n").arg(jmenoProgramu, volba);
}
