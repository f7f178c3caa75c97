#include "mrizka/text_bunky.h"

#include "data/hodnota.h"

QString textBunkyMrizky(TypPole typ, const Bunka& bunka, const QLocale& mistni)
{
    const QByteArrayView bajty = bunka.bajty();
    if (bunka.typ == SQLITE_BLOB && bajty.size() > kNejvicVBunce / 2)
        return QStringLiteral("(BLOB, %1 B)").arg(bajty.size());
    QString text;
    if (bunka.typ == SQLITE_TEXT && bajty.size() > 4 * kNejvicVBunce) {
        // Cut at the start of a UTF-8 character.
        qsizetype n = 4 * kNejvicVBunce;
        while (n > 0 && (static_cast<unsigned char>(bajty[n]) & 0xC0) == 0x80)
            --n;
        text = QString::fromUtf8(bajty.first(n));
    } else {
        text = textBunky(typ, bunka, mistni);
    }
    if (text.size() > kNejvicVBunce) {
        qsizetype n = kNejvicVBunce;
        if (text.at(n - 1).isHighSurrogate())
            --n;
        text = text.left(n) + QChar(0x2026);
    }
    return text;
}
