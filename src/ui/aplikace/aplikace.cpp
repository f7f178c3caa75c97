/*
 * Starts the program: it installs Qt's Czech catalogues and builds the main window, returning exit
 * code 1 when FormCreate fails. It then points the window's storage at the user's folders,
 * restores and shows the window, and opens a file named on the command line through provedPrikaz.
 * Finally it runs the event loop and returns its code.
 */
#include "aplikace/aplikace.h"

#include "dialogy/hranice_prikazu.h"
#include "hlavni/hlavni.h"

#include "app/umisteni_nastaveni.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

void nactiCeskePreklady(QApplication& aplikace)
{
    const QString adresar = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* katalog : {"qtbase_cs", "qscintilla_cs"}) {
        auto* preklad = new QTranslator(&aplikace);
        // A catalogue that is not found is deleted and never installed, so a missing translation
        // leaves Qt's own texts.
        if (preklad->load(QLatin1String(katalog), adresar))
            QCoreApplication::installTranslator(preklad);
        else
            delete preklad;
    }
}

int spustProgram(QApplication& aplikace, const QString& adresarProgramu, const QString& soubor)
{
    nactiCeskePreklady(aplikace);
    THlavni Hlavni(adresarProgramu);
    if (!Hlavni.FormCreate())
        return 1;
    // The SQL texts and the window's state live in the user's folders.
    Hlavni.nastavPamet(Adresar_TextuSQL(), Soubor_StavuOkna());
    Hlavni.Obnovit_StavOkna();
    Hlavni.show();
    if (!soubor.isEmpty())
        provedPrikaz([&] { Hlavni.Otevrit_Soubor(soubor); });
    return aplikace.exec();
}
