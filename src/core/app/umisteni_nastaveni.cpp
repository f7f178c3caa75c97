#include "app/umisteni_nastaveni.h"

#include "history/historie.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

bool lzeZapsatSoubor(const QString& soubor)
{
    // The settings are saved whole: a new file is written beside the old one
    // and takes its place. So the folder must be writable, and an existing
    // file too.
    const QFileInfo info(soubor);
    const QFileInfo adresar(info.absolutePath());
    if (!adresar.isDir() || !adresar.isWritable())
        return false;
    return !info.exists() || (info.isFile() && info.isWritable());
}

QString Soubor_Nastaveni(const QString& adresarProgramu, const QString& adresarUzivatele,
                         const std::function<bool(const QString&)>& lzeZapsat)
{
    const QString vedleProgramu = cestaNastaveni(adresarProgramu);
    if (lzeZapsat(vedleProgramu))
        return vedleProgramu;
    QString adresar = QDir::toNativeSeparators(adresarUzivatele);
    if (!adresar.endsWith(QDir::separator()))
        adresar += QDir::separator();
    return cestaNastaveni(adresar);
}

QString Soubor_Nastaveni(const QString& adresarProgramu)
{
    return Soubor_Nastaveni(adresarProgramu, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                            lzeZapsatSoubor);
}
