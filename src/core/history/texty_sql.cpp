/*
 * Stores per-database files in one folder, each named by the first 40 hex digits of the SHA-256 of
 * the database key. The texts file is one JSON object holding the key, the save time and the array
 * of tab texts. Writes go through zapisSouborPameti (QSaveFile) while a ZamekPameti is held.
 * ulozTextySQLOkna re-reads the file under that lock and merges it three-way with the window's
 * base through sloucitTextySQL before writing. uklidTextySQL scans both file kinds, marks
 * databases found missing, unmarks returned ones and removes files marked over a year ago.
 */
#include "history/texty_sql.h"

#include "sqlite/chyba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kPripona = QStringLiteral(".json");
const QString kSoubor = QStringLiteral("databaze");
const QString kUlozeno = QStringLiteral("ulozeno");
const QString kTexty = QStringLiteral("texty");
const QString kChybiOd = QStringLiteral("chybi_od");
const QString kCrLf = QStringLiteral("\r\n");

// A kept file of texts is small; anything much larger is not one of ours.
constexpr qint64 kNejvetsi = qint64(256) << 20;
// The header line of a statement history holds a path and a time.
constexpr qint64 kNejdelsiHlavicka = qint64(1) << 20;

std::optional<QJsonObject> prectiSoubor(const QString& cesta)
{
    QFile f(cesta);
    // The size is checked before reading, so a huge foreign file is never loaded. Only an object
    // with a string "databaze" and an array "texty" is accepted.
    if (f.size() > kNejvetsi || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError chyba;
    const QJsonDocument dokument = QJsonDocument::fromJson(f.readAll(), &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject())
        return std::nullopt;
    const QJsonObject o = dokument.object();
    if (!o.value(kSoubor).isString() || !o.value(kTexty).isArray())
        return std::nullopt;
    return o;
}

// The header of a statement history: its first line.
std::optional<QJsonObject> prectiHlavickuHistorie(const QString& cesta)
{
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads just the header line, capped at kNejdelsiHlavicka, not the statements after it.
    const QByteArray radek = f.readLine(kNejdelsiHlavicka);
    const QJsonDocument dokument = QJsonDocument::fromJson(radek);
    if (!dokument.isObject() || !dokument.object().value(kSoubor).isString())
        return std::nullopt;
    return dokument.object();
}

struct UlozeneTexty {
    TextySQL texty;
    QDateTime ulozeno;
};

std::optional<UlozeneTexty> nactiSoubor(const QString& adresar, const QString& klic)
{
    const std::optional<QJsonObject> o = prectiSoubor(souborTextuSQL(adresar, klic));
    // Another database's texts under the same name (never seen, but cheap
    // to rule out) are not these.
    if (!o || o->value(kSoubor).toString() != klic)
        return std::nullopt;
    const QJsonArray pole = o->value(kTexty).toArray();
    UlozeneTexty u;
    // A shorter array leaves the remaining tabs empty, extra items are ignored, and a non-string
    // item reads as an empty text.
    for (int i = 0; i < kPocetTextuSQL && i < pole.size(); ++i)
        u.texty[size_t(i)] = pole.at(i).toString();
    // A missing or unparsable "ulozeno" gives an invalid time; the merge note then omits the save
    // time.
    u.ulozeno = QDateTime::fromString(o->value(kUlozeno).toString(), Qt::ISODateWithMs);
    return u;
}

// Keeps the texts; the caller holds the database's lock.
void zapisTexty(const QString& adresar, const QString& klic, const TextySQL& texty, const QDateTime& kdy)
{
    const QString cesta = souborTextuSQL(adresar, klic);
    const bool prazdne = std::all_of(texty.begin(), texty.end(), [](const QString& t) { return t.isEmpty(); });
    // Four empty texts remove the file instead of writing it; a file that is already absent counts
    // as success.
    if (prazdne) {
        if (QFile::exists(cesta) && !QFile::remove(cesta))
            throw Chyba(QStringLiteral("Soubor \"%1\" nelze odstranit.").arg(QDir::toNativeSeparators(cesta)));
        return;
    }
    QJsonArray pole;
    for (const QString& t : texty)
        pole.append(t);
    QJsonObject o;
    o.insert(kSoubor, klic);
    o.insert(kUlozeno, kdy.toUTC().toString(Qt::ISODateWithMs));
    o.insert(kTexty, pole);
    zapisSouborPameti(cesta, QJsonDocument(o).toJson(QJsonDocument::Indented));
}

// The file with its record of when its database was first found missing
// set (a valid time) or dropped (an invalid one). The texts are written as
// an object; a history gets a new header line before its statements.
void zapisZaznamChybeni(const QString& cesta, bool historie, QJsonObject o, const QDateTime& chybiOd)
{
    // o is a copy, so the caller's object is untouched; an invalid time removes any earlier mark.
    if (chybiOd.isValid())
        o.insert(kChybiOd, chybiOd.toUTC().toString(Qt::ISODateWithMs));
    else
        o.remove(kChybiOd);
    if (!historie) {
        zapisSouborPameti(cesta, QJsonDocument(o).toJson(QJsonDocument::Indented));
        return;
    }
    QFile f(cesta);
    // An unreadable history is left unchanged rather than rewritten with a bare header.
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray obsah = f.readAll();
    const qsizetype konecHlavicky = obsah.indexOf('\n');
    // Strips the old header line. Without any '\n' the whole content was the header, so everything
    // is removed before the new header is prepended.
    obsah.remove(0, konecHlavicky < 0 ? obsah.size() : konecHlavicky + 1);
    zapisSouborPameti(cesta, QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n' + obsah);
}

} // namespace

QString klicDatabaze(const QString& soubor)
{
    const QFileInfo info(soubor);
    // canonicalFilePath is empty for a path that does not exist, so a missing database falls back
    // to its cleaned absolute path.
    const QString kanonicka = info.canonicalFilePath();
    return kanonicka.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : kanonicka;
}

QString souborPametiDatabaze(const QString& adresar, const QString& klic, const QString& pripona)
{
    // Keeps 40 of the 64 hex digits, so the names stay fixed-length whatever the path holds.
    const QByteArray otisk = QCryptographicHash::hash(klic.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(adresar).filePath(QString::fromLatin1(otisk.left(40)) + pripona);
}

QString souborTextuSQL(const QString& adresar, const QString& klic)
{
    return souborPametiDatabaze(adresar, klic, kPripona);
}

std::optional<TextySQL> nactiTextySQL(const QString& adresar, const QString& klic)
{
    if (std::optional<UlozeneTexty> u = nactiSoubor(adresar, klic))
        return u->texty;
    return std::nullopt;
}

void zapisSouborPameti(const QString& cesta, const QByteArray& obsah)
{
    const QString adresar = QFileInfo(cesta).path();
    if (!QDir().mkpath(adresar))
        throw Chyba(QStringLiteral("Složku \"%1\" nelze vytvořit.").arg(QDir::toNativeSeparators(adresar)));
    QSaveFile f(cesta);
    // If the write is short, commit is never reached, and QSaveFile discards its temporary file,
    // leaving the old file in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size() || !f.commit())
        throw Chyba(QStringLiteral("Soubor \"%1\" nelze zapsat: %2")
                        .arg(QDir::toNativeSeparators(cesta), f.errorString()));
}

ZamekPameti::ZamekPameti(const QString& adresar, const QString& klic)
{
    if (!QDir().mkpath(adresar))
        return;
    m_zamek = std::make_unique<QLockFile>(souborPametiDatabaze(adresar, klic, QStringLiteral(".zamek")));
    // Waits up to 3000 ms. On failure the pointer is reset so nothing is held, and the callers go
    // on without the lock.
    if (!m_zamek->tryLock(3000))
        m_zamek.reset();
}

ZamekPameti::~ZamekPameti() = default;

void ulozTextySQL(const QString& adresar, const QString& klic, const TextySQL& texty, const QDateTime& kdy)
{
    const ZamekPameti zamek(adresar, klic);
    zapisTexty(adresar, klic, texty, kdy);
}

bool SlouceneTextySQL::zmenaJinde() const
{
    return std::any_of(prevzato.begin(), prevzato.end(), [](bool b) { return b; })
        || std::any_of(obeVerze.begin(), obeVerze.end(), [](bool b) { return b; });
}

SlouceneTextySQL sloucitTextySQL(const TextySQL& zaklad, const TextySQL& nase, const TextySQL& jejich,
                                 const QDateTime& jejichUlozeno)
{
    SlouceneTextySQL s;
    const QString kdy = jejichUlozeno.isValid()
                            ? QStringLiteral(" (uložen %1)")
                                  .arg(QLocale().toString(jejichUlozeno.toLocalTime(), QLocale::ShortFormat))
                            : QString();
    for (size_t i = 0; i < size_t(kPocetTextuSQL); ++i) {
        const bool zdeZmenen = nase[i] != zaklad[i];
        const bool tamZmenen = jejich[i] != zaklad[i];
        // Worked cases with zaklad "a": nase "b" and jejich "a" keep "b"; nase "a" and jejich "c"
        // take "c" and set prevzato; nase "b" and jejich "c" keep "b", a blank line, the comment
        // line, then "c", and set obeVerze.
        if (!tamZmenen || nase[i] == jejich[i]) {
            s.texty[i] = nase[i];
        } else if (!zdeZmenen) {
            s.texty[i] = jejich[i];
            s.prevzato[i] = true;
        } else {
            const QString jejichSPoznamkou = QStringLiteral("-- Text této karty z jiného okna téže databáze") + kdy
                                             + QLatin1Char(':') + kCrLf + jejich[i];
            // An empty own text gets only the other window's text under its comment line, with no
            // leading blank lines.
            s.texty[i] = nase[i].isEmpty() ? jejichSPoznamkou : nase[i] + kCrLf + kCrLf + jejichSPoznamkou;
            s.obeVerze[i] = true;
        }
    }
    return s;
}

SlouceneTextySQL ulozTextySQLOkna(const QString& adresar, const QString& klic, const TextySQL& zaklad,
                                  const TextySQL& texty, const QDateTime& kdy)
{
    const ZamekPameti zamek(adresar, klic);
    // The file is read under the same lock as the write, so no other window can write between the
    // read and the merge.
    const std::optional<UlozeneTexty> vSouboru = nactiSoubor(adresar, klic);
    SlouceneTextySQL s;
    if (vSouboru)
        s = sloucitTextySQL(zaklad, texty, vSouboru->texty, vSouboru->ulozeno);
    else
        s.texty = texty;
    // A merge that equals the file's texts is not rewritten, so the stored save time stays the
    // other window's.
    if (!vSouboru || s.texty != vSouboru->texty)
        zapisTexty(adresar, klic, s.texty, kdy);
    return s;
}

int uklidTextySQL(const QString& adresar, const QDateTime& ted)
{
    int odstraneno = 0;
    const QDateTime mez = ted.addYears(-1);
    const QDir slozka(adresar);
    const QString historie = QString::fromLatin1(kPriponaHistoriePrikazu);
    // Both kinds are listed, hidden files included; the patterns only preselect, and the content
    // checks below reject foreign files.
    const QFileInfoList soubory = slozka.entryInfoList({QStringLiteral("*") + kPripona, QStringLiteral("*") + historie},
                                                       QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : soubory) {
        const bool jeHistorie = info.fileName().endsWith(historie);
        // A history is judged by its header line only; a texts file is parsed whole.
        const std::optional<QJsonObject> o =
            jeHistorie ? prectiHlavickuHistorie(info.filePath()) : prectiSoubor(info.filePath());
        if (!o)
            continue;
        const QString databaze = o->value(kSoubor).toString();
        const QFileInfo db(databaze);
        const QDateTime chybiOd = QDateTime::fromString(o->value(kChybiOd).toString(), Qt::ISODateWithMs);
        try {
            // The lock is keyed by the path stored in the file, the same key its writers lock
            // with.
            if (db.exists()) {
                // Back again: missing from now on counts anew.
                if (o->contains(kChybiOd)) {
                    const ZamekPameti zamek(adresar, databaze);
                    zapisZaznamChybeni(info.filePath(), jeHistorie, *o, QDateTime());
                }
                continue;
            }
            // A drive or a share that is not there now says nothing of the file.
            if (!QFileInfo(db.path()).isDir())
                continue;
            // The first sighting only records ted. Removal needs a later run that finds the mark
            // older than mez.
            if (!chybiOd.isValid()) {
                const ZamekPameti zamek(adresar, databaze);
                zapisZaznamChybeni(info.filePath(), jeHistorie, *o, ted);
                continue;
            }
        } catch (const Chyba&) {
            // A folder that takes no changes keeps its files as they are.
            continue;
        }
        // The count rises only when the removal succeeds; a mark from less than a year before ted
        // keeps the file.
        if (chybiOd < mez && QFile::remove(info.filePath()))
            ++odstraneno;
    }
    return odstraneno;
}
