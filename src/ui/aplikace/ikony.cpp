/*
 * Builds icons from the compiled-in picture resource, registering it on first use. ikona and
 * ikonaVzoru differ only in the file-name prefix.
 */
#include "aplikace/ikony.h"

#include <QFile>

static void nactiZdroje()
{
    // The pictures live in a static library: register them once.
    static const bool nacteno = [] {
        Q_INIT_RESOURCE(ikony);
        return true;
    }();
    Q_UNUSED(nacteno);
}

namespace {
QIcon nacti(QChar sada, int n)
{
    nactiZdroje();
    QIcon vysledek;
    // The number is padded to two digits: set 'a' with n = 7 gives a07.png, looked up under the 16
    // and 22 folders. Sizes not present are skipped, so a missing picture yields an empty icon.
    const QString jmeno = QStringLiteral("%1%2.png").arg(sada).arg(n, 2, 10, QLatin1Char('0'));
    for (const char* velikost : {"16", "22"}) {
        const QString cesta = QStringLiteral(":/ikony/%1/%2").arg(QLatin1String(velikost), jmeno);
        if (QFile::exists(cesta))
            vysledek.addFile(cesta);
    }
    return vysledek;
}
} // namespace

QIcon ikona(int n)
{
    return nacti(QLatin1Char('a'), n);
}

QIcon ikonaVzoru(int n)
{
    return nacti(QLatin1Char('b'), n);
}
