#include "history/historie.h"

#include "sqlite/chyba.h"
#include "text/textove_funkce.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

const QString kSekce = QStringLiteral("Historie");

QString klic(int index)
{
    return QStringLiteral("Hist%1").arg(index + 1);
}

QString neboPrazdna(const QString& text)
{
    return orizni(text).isEmpty() ? prazdnaPolozka() : text;
}

// False when the file exists and its bytes are not valid UTF-8; such a
// file's texts hold replacement characters where the bad bytes stood.
bool jePlatneUtf8(const QString& soubor)
{
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(f.readAll());
    Q_UNUSED(text);
    return !utf8.hasError();
}

void zapisKlice(QSettings& nastaveni, const HistorieSeznam& historie)
{
    nastaveni.beginGroup(kSekce);
    for (int i = 0; i < kPocetHistorie; ++i)
        nastaveni.setValue(klic(i), historie[size_t(i)]);
    nastaveni.endGroup();
}

[[noreturn]] void chybaZapisu(const QString& soubor, const QString& duvod = QString())
{
    QString zprava = QStringLiteral("Historii se nepodařilo uložit do souboru nastavení \"%1\".").arg(soubor);
    if (!duvod.isEmpty())
        zprava += QStringLiteral("\r\n") + duvod;
    throw Chyba(zprava);
}

// The settings reader refuses to rewrite a file it cannot parse. Such a file
// is replaced as a whole: what could be read of it and the history are
// written into a scratch file whose bytes then replace the damaged file.
void nahradVadnySoubor(const QString& soubor, const QSettings& vadny, const HistorieSeznam& historie)
{
    QTemporaryDir docasny;
    if (!docasny.isValid())
        chybaZapisu(soubor, docasny.errorString());
    const QString cesta = docasny.filePath(QStringLiteral("tabulomat.ini"));
    {
        QSettings nove(cesta, QSettings::IniFormat);
        const QStringList klice = vadny.allKeys();
        for (const QString& k : klice)
            nove.setValue(k, vadny.value(k));
        zapisKlice(nove, historie);
        nove.sync();
        if (nove.status() != QSettings::NoError)
            chybaZapisu(soubor);
    }
    QFile zdroj(cesta);
    if (!zdroj.open(QIODevice::ReadOnly))
        chybaZapisu(soubor, zdroj.errorString());
    const QByteArray obsah = zdroj.readAll();
    QSaveFile cil(soubor);
    if (!cil.open(QIODevice::WriteOnly) || cil.write(obsah) != obsah.size() || !cil.commit())
        chybaZapisu(soubor, cil.errorString());
}

} // namespace

QString prazdnaPolozka()
{
    return QStringLiteral("none");
}

HistorieSeznam prazdnaHistorie()
{
    HistorieSeznam h;
    h.fill(prazdnaPolozka());
    return h;
}

QString cestaNastaveni(const QString& adresarProgramu)
{
    return adresarProgramu + QStringLiteral("tabulomat.ini");
}

void Nacti_Historii(const QString& souborNastaveni, HistorieSeznam& historie)
{
    const bool utf8 = jePlatneUtf8(souborNastaveni);
    const QSettings nastaveni(souborNastaveni, QSettings::IniFormat);
    for (int i = 0; i < kPocetHistorie; ++i) {
        const QVariant hodnota = nastaveni.value(kSekce + QLatin1Char('/') + klic(i));
        // Only a plain text is a path: the reader turns an unquoted value
        // with commas into a list and "@..." values into other types.
        QString text = hodnota.typeId() == QMetaType::QString ? hodnota.toString() : QString();
        if (!utf8 && text.contains(QChar::ReplacementCharacter))
            text.clear();
        historie[size_t(i)] = neboPrazdna(text);
    }
}

void Uloz_Historii(const QString& souborNastaveni, const HistorieSeznam& historie)
{
    QSettings nastaveni(souborNastaveni, QSettings::IniFormat);
    if (nastaveni.status() != QSettings::FormatError) {
        zapisKlice(nastaveni, historie);
        nastaveni.sync();
        if (nastaveni.status() == QSettings::NoError)
            return;
        // Some damage shows only when the writer reads the file again.
        if (nastaveni.status() != QSettings::FormatError)
            chybaZapisu(souborNastaveni);
    }
    nahradVadnySoubor(souborNastaveni, nastaveni, historie);
}

bool Pridej_DoHistorie(const QString& cesta, HistorieSeznam& historie)
{
    const QString mala = cesta.toLower();
    int nalez = -1;
    for (int i = 0; i < kPocetHistorie; ++i) {
        if (historie[size_t(i)].toLower() == mala) {
            nalez = i;
            break;
        }
    }
    if (nalez == 0)
        return false;
    // Entries above the match (or all but the last one) move one place down;
    // the match itself (or the last entry) is overwritten.
    const int posledni = nalez < 0 ? kPocetHistorie - 1 : nalez;
    for (int i = posledni; i > 0; --i)
        historie[size_t(i)] = historie[size_t(i - 1)];
    historie[0] = cesta;
    return true;
}

MenuHistorie Popisky_MenuHistorie(const HistorieSeznam& historie)
{
    PritomnePolozky vsechny;
    vsechny.fill(true);
    return Popisky_MenuHistorie(historie, vsechny);
}

MenuHistorie Popisky_MenuHistorie(const HistorieSeznam& historie, const PritomnePolozky& pritomne)
{
    MenuHistorie menu;
    int poradi = 1;
    for (size_t i = 0; i < historie.size(); ++i) {
        if (!pritomne[i])
            continue;
        if (historie[i] == prazdnaPolozka()) {
            menu[i] = {false, prazdnaPolozka()};
        } else {
            menu[i] = {true, QString::number(poradi) + QStringLiteral(". ") + historie[i]};
            ++poradi;
        }
    }
    return menu;
}

void Nacti_HistoriiZeSeznamu(const QStringList& texty, HistorieSeznam& historie)
{
    for (int i = 0; i < kPocetHistorie; ++i)
        historie[size_t(i)] = neboPrazdna(i < texty.size() ? texty.at(i) : QString());
}
