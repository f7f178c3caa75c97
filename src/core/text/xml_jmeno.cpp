#include "text/xml_jmeno.h"

#include <QHash>
#include <QList>
#include <QXmlStreamReader>

namespace {

bool zacatekJmena(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool znakJmena(char32_t c)
{
    return zacatekJmena(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Whether Qt's XML reader, which the import reads these files with, takes
// the character at the start of a name or inside one. It follows the older
// name rules of XML 1.0 (letters of Unicode 2.0 and a few more), so it
// refuses some characters that the current rules allow (U+FFFD, U+037F,
// characters beyond U+FFFF). Asked once per character.
bool ctenarPrijme(char32_t kod, bool naZacatku)
{
    thread_local QHash<char32_t, quint8> znama; // bit 1: at the start, bit 2: inside
    auto it = znama.constFind(kod);
    if (it == znama.cend()) {
        quint8 bity = 0;
        const QString znak = QString::fromUcs4(&kod, 1);
        for (const bool zacatek : {true, false}) {
            QXmlStreamReader r(QLatin1Char('<') + (zacatek ? QString() : QStringLiteral("a")) + znak
                               + QStringLiteral("/>"));
            while (!r.atEnd())
                r.readNext();
            if (!r.hasError())
                bity |= zacatek ? 1 : 2;
        }
        it = znama.insert(kod, bity);
    }
    return *it & (naZacatku ? 1 : 2);
}

bool platnyZacatek(char32_t c)
{
    return zacatekJmena(c) && (c < 0x80 || ctenarPrijme(c, true));
}

bool platnyZnak(char32_t c)
{
    return znakJmena(c) && (c < 0x80 || ctenarPrijme(c, false));
}

} // namespace

QString xmlJmeno(const QString& jmeno)
{
    const QList<uint> znaky = jmeno.toUcs4();
    if (znaky.isEmpty())
        return QStringLiteral("_");
    QString vysledek;
    if (!platnyZacatek(znaky.front()) && platnyZnak(znaky.front()))
        vysledek += QLatin1Char('_');
    for (const uint z : znaky) {
        if (platnyZnak(z)) {
            const char32_t kod = z;
            vysledek += QString::fromUcs4(&kod, 1);
        } else {
            vysledek += QLatin1Char('_');
        }
    }
    return vysledek;
}
