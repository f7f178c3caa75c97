#include "app/program.h"

#include "sqlite/sqlite_api.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString AdresarProgramu()
{
    // applicationDirPath() reads the executable's real location, so a start
    // through a symbolic link or from another folder gives the same answer.
    QString adresar = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!adresar.endsWith(QDir::separator()))
        adresar += QDir::separator();
    return adresar;
}

QString cestaKnihovny(const QString& adresarProgramu)
{
    return adresarProgramu + QString::fromLatin1(sqlite::kSouborKnihovny);
}

bool knihovnaExistuje(const QString& adresarProgramu)
{
    const QFileInfo info(cestaKnihovny(adresarProgramu));
    return info.exists() && info.isFile();
}

QString zpravaChybiKnihovna()
{
    return QStringLiteral("Nebyla nalezena knihovna SQLite (soubor %1).\r\n"
                          "Závadu napravíte přeinstalací programu.")
        .arg(QString::fromLatin1(sqlite::kSouborKnihovny));
}

QString Verze_Programu()
{
    return QStringLiteral(TABULOMAT_VERSION);
}
