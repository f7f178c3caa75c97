/*
 * Builds the help addresses and the About box texts from the build's constants in udaje. The
 * formatting functions take their values as parameters, and the parameterless overloads pass in
 * the build's values. Every address except the documentation and tutorial ones goes through
 * Adresa_Odkazu.
 */
#include "app/udaje_programu.h"

#include "udaje_programu_sestaveni.h"

#include <QRegularExpression>
#include <QUrl>

QString Adresa_Odkazu(const QString& nastaveni, const QString& adresarProgramu)
{
    // A scheme is at least two letters, so "C:\…" is a path, not a scheme.
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // A setting with a scheme is returned unchanged, whatever follows the colon.
    if (schema.match(nastaveni).hasMatch())
        return nastaveni;
    return QUrl::fromLocalFile(adresarProgramu + nastaveni).toString();
}

QString Adresa_Napovedy(const QString& adresarProgramu)
{
    return Adresa_Odkazu(QString::fromUtf8(udaje::kAdresaNapovedy), adresarProgramu);
}

QString Adresa_Dokumentace()
{
    return QString::fromUtf8(udaje::kAdresaDokumentace);
}

QString Adresa_Tutorialu()
{
    return QString::fromUtf8(udaje::kAdresaTutorialu);
}

QString Adresa_DomovskeStranky(const QString& adresarProgramu)
{
    return Adresa_Odkazu(QString::fromUtf8(udaje::kAdresaDomovskeStranky), adresarProgramu);
}

QString Text_Autora(const QString& autor, const QString& firma)
{
    return firma.isEmpty() ? autor : autor + QStringLiteral(", ") + firma;
}

QString Text_Telefonu(const QString& telefon, const QString& hodiny)
{
    if (telefon.isEmpty())
        return QStringLiteral("není zřízena");
    // An empty telephone wins over any hours: the hours are shown only beside a telephone.
    return hodiny.isEmpty() ? telefon : QStringLiteral("%1 (%2)").arg(telefon, hodiny);
}

QString Text_Prav(int prvniRok, int letosniRok, const QString& drzitel)
{
    // A current year before the first one is raised to it, so no backward range appears; e.g.
    // first 2020 with current 2024 gives "2020–2024", with current 2019 gives "2020".
    const int rok = qMax(letosniRok, prvniRok);
    const QString roky = rok == prvniRok ? QString::number(prvniRok)
                                         : QStringLiteral("%1–%2").arg(prvniRok).arg(rok);
    return QStringLiteral("© %1 %2").arg(roky, drzitel);
}

QString Autor_Programu()
{
    return Text_Autora(QString::fromUtf8(udaje::kAutor), QString::fromUtf8(udaje::kFirma));
}

QString Telefon_Podpory()
{
    return Text_Telefonu(QString::fromUtf8(udaje::kTelefon), QString::fromUtf8(udaje::kTelefonHodiny));
}

QString Text_Prav(int letosniRok)
{
    return Text_Prav(udaje::kPrvniRokPrav, letosniRok, QString::fromUtf8(udaje::kDrzitelPrav));
}

QString Text_Licence()
{
    return QString::fromUtf8(udaje::kLicence);
}
