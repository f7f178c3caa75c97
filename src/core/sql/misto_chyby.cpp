/*
 * Maps an error place that SQLite gives in bytes of the cleaned UTF-8 text back to UTF-16 indexes
 * of the text the user wrote. indexZnaku turns bytes into character indexes, puvod carries these
 * into the original text, and konecTokenu widens the token's start to its whole extent.
 */
#include "sql/misto_chyby.h"

#include "sql/komentare.h"

namespace {

// Every UTF-16 unit above 0x7F, surrogates included, belongs to a name.
bool znakJmena(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$'
        || u > 0x7F;
}

} // namespace

qsizetype indexZnaku(const QByteArray& utf8, qsizetype bajt)
{
    const qsizetype konec = qBound(qsizetype(0), bajt, utf8.size());
    qsizetype znaku = 0;
    for (qsizetype i = 0; i < konec; ++i) {
        const auto b = static_cast<unsigned char>(utf8.at(i));
        // Continuation bytes start no character. Example: "é€😀" takes 2+3+4 bytes, so byte 9 gives
        // index 4.
        if ((b & 0xC0) != 0x80)
            znaku += b >= 0xF0 ? 2 : 1; // four bytes: a pair of surrogates
    }
    return znaku;
}

qsizetype konecTokenu(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    if (i < 0 || i >= n)
        return qBound(qsizetype(0), i, n);
    const QChar c = text.at(i);
    // A negative result means no quoted token begins at i.
    if (const qsizetype konec = konecUvozovek(text, i); konec >= 0)
        return konec;
    if (znakJmena(c)) {
        qsizetype j = i + 1;
        while (j < n && znakJmena(text.at(j)))
            ++j;
        return j;
    }
    return i + 1 < n && c.isHighSurrogate() && text.at(i + 1).isLowSurrogate() ? i + 2 : i + 1;
}

MistoVTextu mistoVPuvodnimTextu(const QString& puvodni, const QString& cisty, const QList<qsizetype>& puvod,
                               const MistoChyby& misto)
{
    MistoVTextu m;
    // A puvod of the wrong size yields the default place with token -1.
    if (puvod.size() != cisty.size() + 1)
        return m;
    const QByteArray utf8 = cisty.toUtf8();
    const qsizetype od = indexZnaku(utf8, misto.od);
    const qsizetype po = qMax(od, indexZnaku(utf8, misto.po));
    const qsizetype n = puvodni.size();
    m.od = qBound(qsizetype(0), puvod.at(od), n);
    // The end maps the last character's origin plus one, so a comment inside the statement stays
    // inside the range.
    m.po = po > od ? qBound(m.od, puvod.at(po - 1) + 1, n) : m.od;
    if (misto.posun >= 0) {
        // The token is kept within the statement's range.
        const qsizetype token = qBound(m.od, puvod.at(indexZnaku(utf8, misto.posun)), m.po);
        m.token = token;
        m.konecTokenu = qBound(token, konecTokenu(puvodni, token), m.po);
    }
    return m;
}
