/*
 * Keeps the statements run in one database as a JSON Lines file: a header line naming the database
 * key, then one compact JSON object per statement, oldest first. pridejDoHistoriePrikazu reads the
 * current lines under the database's ZamekPameti, appends the new entries, trims the oldest and
 * rewrites the whole file through zapisSouborPameti. nactiHistoriiPrikazu reads the same lines
 * back newest first. zaznamPrikazu builds entries with a capped text, and hledejVHistorii and
 * vysledekPrikazu search and describe the loaded list.
 */
#include "history/historie_prikazu.h"

#include "history/texty_sql.h"
#include "sqlite/chyba.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

namespace {

const QString kSoubor = QStringLiteral("databaze");
const QString kCas = QStringLiteral("cas");
const QString kMs = QStringLiteral("ms");
const QString kText = QStringLiteral("text");
const QString kPuvodniDelka = QStringLiteral("puvodni_delka");
const QString kRadku = QStringLiteral("radku");
const QString kZmen = QStringLiteral("zmen");
const QString kChyba = QStringLiteral("chyba");
const QString kPreruseno = QStringLiteral("preruseno");

// Optional fields are written only when set; nactiHistoriiPrikazu reads an absent count back as
// -1, an absent error as empty and an absent "preruseno" as false, so omitting them loses nothing.
QByteArray radek(const PrikazHistorie& p)
{
    QJsonObject o;
    o.insert(kCas, p.cas.toUTC().toString(Qt::ISODateWithMs));
    o.insert(kMs, p.ms);
    o.insert(kText, p.text);
    if (p.puvodniDelka >= 0)
        o.insert(kPuvodniDelka, p.puvodniDelka);
    if (p.radku >= 0)
        o.insert(kRadku, p.radku);
    if (p.zmen >= 0)
        o.insert(kZmen, p.zmen);
    if (!p.chyba.isEmpty())
        o.insert(kChyba, p.chyba);
    if (p.preruseno)
        o.insert(kPreruseno, true);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The lines of the file: its header and its entries, or nothing when the
// file is missing or another database's.
bool prectiRadky(const QString& cesta, const QString& klic, QList<QByteArray>& radky)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The file ends with '\n', so the split leaves an empty last element; callers skip it because
    // it holds no entry.
    radky = f.readAll().split('\n');
    if (radky.isEmpty())
        return false;
    const QJsonObject hlavicka = QJsonDocument::fromJson(radky.takeFirst()).object();
    // A header that does not parse gives an empty object and an empty key, so it never matches. On
    // false, radky may already hold the other file's lines.
    return hlavicka.value(kSoubor).toString() == klic;
}

// Czech number agreement: 1 řádek, 2–4 řádky, 5 řádků (and 1,5 řádku).
QString pocet(qint64 n, const char16_t* jeden, const char16_t* dva, const char16_t* pet)
{
    const qint64 a = n < 0 ? -n : n;
    // Chooses by the absolute value: 1 gives jeden, 3 gives dva, and 0, 5 or 12 give pet. The
    // number itself is formatted by the current locale.
    const char16_t* slovo = a == 1 ? jeden : (a >= 2 && a <= 4) ? dva : pet;
    return QLocale().toString(n) + QLatin1Char(' ') + QString::fromUtf16(slovo);
}

} // namespace

QString souborHistoriePrikazu(const QString& adresar, const QString& klic)
{
    return souborPametiDatabaze(adresar, klic, QString::fromLatin1(kPriponaHistoriePrikazu));
}

PrikazHistorie zaznamPrikazu(const QString& text, const QDateTime& cas, qint64 ms)
{
    PrikazHistorie p;
    p.cas = cas.toUTC();
    p.ms = ms;
    const QByteArray utf8 = text.toUtf8();
    // The limit counts UTF-8 bytes, not characters.
    if (utf8.size() <= kNejdelsiTextPrikazu) {
        p.text = text;
        return p;
    }
    // Cut where a character ends: never inside one's bytes.
    qsizetype konec = kNejdelsiTextPrikazu;
    // Continuation bytes look like 10xxxxxx. Walking back from the first byte past the limit stops
    // on a character's first byte, and the cut falls before it. Example: a two-byte character that
    // starts at the limit minus 1 makes utf8[limit] a continuation byte, so konec moves back by 1
    // and the whole character is dropped.
    while (konec > 0 && (static_cast<unsigned char>(utf8[konec]) & 0xC0) == 0x80)
        --konec;
    p.text = QString::fromUtf8(utf8.constData(), konec);
    p.puvodniDelka = utf8.size();
    return p;
}

void pridejDoHistoriePrikazu(const QString& adresar, const QString& klic, const QList<PrikazHistorie>& nove)
{
    if (nove.isEmpty())
        return;
    // The lock spans the read and the write, so statements that another window appends in between
    // are not overwritten.
    const ZamekPameti zamek(adresar, klic);
    const QString cesta = souborHistoriePrikazu(adresar, klic);
    QList<QByteArray> radky;
    // The lines of another database's file are dropped, and that file is then rewritten under this
    // key.
    if (!prectiRadky(cesta, klic, radky))
        radky.clear();
    // Drops the empty trailing element and any blank or stray line before new entries are added.
    radky.removeIf([](const QByteArray& r) { return !r.startsWith('{'); });
    for (const PrikazHistorie& p : nove)
        radky.append(radek(p));
    // Trims from the front, the oldest end. Example: 9,998 kept plus 5 new gives 10,003, so the
    // first 3 are removed.
    const qsizetype navic = radky.size() - kNejvicePrikazu;
    if (navic > 0)
        radky.remove(0, navic);
    QJsonObject hlavicka;
    hlavicka.insert(kSoubor, klic);
    QByteArray obsah = QJsonDocument(hlavicka).toJson(QJsonDocument::Compact) + '\n';
    // The exact size is summed first, so the buffer is allocated once.
    qsizetype delka = obsah.size();
    for (const QByteArray& r : std::as_const(radky))
        delka += r.size() + 1;
    obsah.reserve(delka);
    for (const QByteArray& r : std::as_const(radky))
        obsah += r + '\n';
    zapisSouborPameti(cesta, obsah);
}

QList<PrikazHistorie> nactiHistoriiPrikazu(const QString& adresar, const QString& klic)
{
    QList<QByteArray> radky;
    QList<PrikazHistorie> historie;
    if (!prectiRadky(souborHistoriePrikazu(adresar, klic), klic, radky))
        return historie;
    historie.reserve(radky.size());
    // Walking backwards yields the newest first.
    for (qsizetype i = radky.size() - 1; i >= 0; --i) {
        const QJsonObject o = QJsonDocument::fromJson(radky[i]).object();
        // A line that does not parse gives an empty object without "text" and is skipped; the
        // empty trailing line is skipped the same way.
        if (!o.value(kText).isString())
            continue;
        PrikazHistorie p;
        p.cas = QDateTime::fromString(o.value(kCas).toString(), Qt::ISODateWithMs);
        // JSON numbers arrive as doubles and are truncated; a missing "ms" reads as 0.
        p.ms = qint64(o.value(kMs).toDouble());
        p.text = o.value(kText).toString();
        p.puvodniDelka = qint64(o.value(kPuvodniDelka).toDouble(-1));
        p.radku = qint64(o.value(kRadku).toDouble(-1));
        p.zmen = qint64(o.value(kZmen).toDouble(-1));
        p.chyba = o.value(kChyba).toString();
        p.preruseno = o.value(kPreruseno).toBool();
        historie.append(p);
    }
    return historie;
}

QList<int> hledejVHistorii(const QList<PrikazHistorie>& historie, const QString& dotaz)
{
    static const QRegularExpression mezery(QStringLiteral("\\s+"));
    // An empty or all-blank dotaz gives no words, so vsechna stays true for every entry.
    const QStringList slova = dotaz.split(mezery, Qt::SkipEmptyParts);
    QList<int> nalezene;
    for (int i = 0; i < historie.size(); ++i) {
        bool vsechna = true;
        for (const QString& s : slova)
            if (!historie[i].text.contains(s, Qt::CaseInsensitive)) {
                vsechna = false;
                break;
            }
        if (vsechna)
            nalezene.append(i);
    }
    return nalezene;
}

QString vysledekPrikazu(const PrikazHistorie& p)
{
    // An interrupted statement shows as interrupted even if an error was also recorded.
    if (p.preruseno)
        return QStringLiteral("Přerušeno");
    if (!p.chyba.isEmpty()) {
        // Only the first line of a multi-line error is shown.
        const qsizetype konec = p.chyba.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        return konec < 0 ? p.chyba : p.chyba.left(konec);
    }
    QStringList casti;
    if (p.radku >= 0)
        casti << pocet(p.radku, u"řádek", u"řádky", u"řádků");
    // Changes show when there are some, or when there is no row count but the change count is
    // known. Example: radku 12 and zmen 0 give "12 řádků"; radku -1 and zmen 0 give "0 změn"; both
    // -1 give "Provedeno".
    if (p.zmen > 0 || (p.radku < 0 && p.zmen >= 0))
        casti << pocet(p.zmen, u"změna", u"změny", u"změn");
    return casti.isEmpty() ? QStringLiteral("Provedeno") : casti.join(QStringLiteral(", "));
}
