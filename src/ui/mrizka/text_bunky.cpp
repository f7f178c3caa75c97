/*
 * Turns stored cell values into the short text and the NULL look that the grids paint. Both
 * functions are called per painted cell, so each one bounds its work: textBunkyMrizky converts
 * only a bounded prefix, and vzhledNull caches one brush per background colour.
 */
#include "mrizka/text_bunky.h"

#include "data/hodnota.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QImage>

QString textBunkyMrizky(TypPole typ, const Bunka& bunka, const QLocale& mistni)
{
    const QByteArrayView bajty = bunka.bajty();
    if (bunka.typ == SQLITE_BLOB && bajty.size() > kNejvicVBunce / 2)
        return QStringLiteral("(BLOB, %1 B)").arg(bajty.size());
    QString text;
    if (bunka.typ == SQLITE_TEXT && bajty.size() > 4 * kNejvicVBunce) {
        // Cut at the start of a UTF-8 character.
        qsizetype n = 4 * kNejvicVBunce;
        // Continuation bytes have the form 10xxxxxx, so stepping back stops on a lead byte. At
        // most 3 bytes make one UTF-16 unit, so about 4000 bytes still give more than
        // kNejvicVBunce units for the cut below.
        while (n > 0 && (static_cast<unsigned char>(bajty[n]) & 0xC0) == 0x80)
            --n;
        text = QString::fromUtf8(bajty.first(n));
    } else {
        text = textBunky(typ, bunka, mistni);
    }
    if (text.size() > kNejvicVBunce) {
        qsizetype n = kNejvicVBunce;
        // This avoids splitting a surrogate pair. If unit 999 is a high surrogate, the text keeps
        // 999 units plus "…".
        if (text.at(n - 1).isHighSurrogate())
            --n;
        text = text.left(n) + QChar(0x2026);
    }
    return text;
}

QVariant vzhledNull(int role, const QColor& podklad)
{
    switch (role) {
    case Qt::BackgroundRole: {
        // Made once per background: the grids ask for every cell they paint.
        static QHash<QRgb, QBrush> vzory;
        // An invalid colour becomes fully transparent, so the grid's own background shows between
        // the lines.
        const QRgb pozadi = podklad.isValid() ? podklad.rgba() : qRgba(0, 0, 0, 0);
        auto vzor = vzory.find(pozadi);
        if (vzor == vzory.end()) {
            // Lines from bottom left to top right, every 6 pixels.
            constexpr int kKrok = 6;
            QImage obraz(kKrok, kKrok, QImage::Format_ARGB32);
            obraz.fill(pozadi);
            for (int i = 0; i < kKrok; ++i)
                obraz.setPixel(i, kKrok - 1 - i, kBarvaCarNull);
            vzor = vzory.insert(pozadi, QBrush(obraz));
        }
        return *vzor;
    }
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("NULL");
    default:
        return {};
    }
}
