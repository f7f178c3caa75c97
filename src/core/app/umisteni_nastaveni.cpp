#include "app/umisteni_nastaveni.h"

#include "history/historie.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

bool lzeZapisovatDoAdresare(const QString& adresar)
{
    // The settings are saved whole: a new file is written beside the old one
    // and takes its place, so it is the folder that must be writable.
    const QFileInfo info(adresar);
    return info.isDir() && info.isWritable();
}

QString Soubor_Nastaveni(const QString& adresarProgramu, const QString& adresarUzivatele,
                         const std::function<bool(const QString&)>& lzeZapisovat)
{
    if (lzeZapisovat(adresarProgramu))
        return cestaNastaveni(adresarProgramu);
    QString adresar = QDir::toNativeSeparators(adresarUzivatele);
    if (!adresar.endsWith(QDir::separator()))
        adresar += QDir::separator();
    return cestaNastaveni(adresar);
}

QString Soubor_Nastaveni(const QString& adresarProgramu)
{
    return Soubor_Nastaveni(adresarProgramu, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                            lzeZapisovatDoAdresare);
}

QString Adresar_TextuSQL()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("sql"));
}

QString Soubor_StavuOkna()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("okno.ini"));
}
