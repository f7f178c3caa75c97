#include "history/texty_sql.h"

#include "sqlite/chyba.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

const QString kPripona = QStringLiteral(".json");
const QString kSoubor = QStringLiteral("databaze");
const QString kUlozeno = QStringLiteral("ulozeno");
const QString kTexty = QStringLiteral("texty");

// A kept file is small; anything much larger is not one of ours.
constexpr qint64 kNejvetsi = qint64(256) << 20;

std::optional<QJsonObject> prectiSoubor(const QString& cesta)
{
    QFile f(cesta);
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

} // namespace

QString klicDatabaze(const QString& soubor)
{
    const QFileInfo info(soubor);
    const QString kanonicka = info.canonicalFilePath();
    return kanonicka.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : kanonicka;
}

QString souborTextuSQL(const QString& adresar, const QString& klic)
{
    const QByteArray otisk = QCryptographicHash::hash(klic.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(adresar).filePath(QString::fromLatin1(otisk.left(40)) + kPripona);
}

std::optional<TextySQL> nactiTextySQL(const QString& adresar, const QString& klic)
{
    const std::optional<QJsonObject> o = prectiSoubor(souborTextuSQL(adresar, klic));
    // Another database's texts under the same name (never seen, but cheap
    // to rule out) are not these.
    if (!o || o->value(kSoubor).toString() != klic)
        return std::nullopt;
    const QJsonArray pole = o->value(kTexty).toArray();
    TextySQL texty;
    for (int i = 0; i < kPocetTextuSQL && i < pole.size(); ++i)
        texty[size_t(i)] = pole.at(i).toString();
    return texty;
}

void ulozTextySQL(const QString& adresar, const QString& klic, const TextySQL& texty, const QDateTime& kdy)
{
    const QString cesta = souborTextuSQL(adresar, klic);
    const bool prazdne = std::all_of(texty.begin(), texty.end(), [](const QString& t) { return t.isEmpty(); });
    if (prazdne) {
        if (QFile::exists(cesta) && !QFile::remove(cesta))
            throw Chyba(QStringLiteral("Soubor \"%1\" nelze odstranit.").arg(QDir::toNativeSeparators(cesta)));
        return;
    }
    if (!QDir().mkpath(adresar))
        throw Chyba(QStringLiteral("Složku \"%1\" nelze vytvořit.").arg(QDir::toNativeSeparators(adresar)));
    QJsonArray pole;
    for (const QString& t : texty)
        pole.append(t);
    QJsonObject o;
    o.insert(kSoubor, klic);
    o.insert(kUlozeno, kdy.toUTC().toString(Qt::ISODateWithMs));
    o.insert(kTexty, pole);
    const QByteArray obsah = QJsonDocument(o).toJson(QJsonDocument::Indented);
    QSaveFile f(cesta);
    if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size() || !f.commit())
        throw Chyba(QStringLiteral("Soubor \"%1\" nelze zapsat: %2")
                        .arg(QDir::toNativeSeparators(cesta), f.errorString()));
}

int uklidTextySQL(const QString& adresar, const QDateTime& ted)
{
    int odstraneno = 0;
    const QDateTime mez = ted.addYears(-1);
    const QFileInfoList soubory =
        QDir(adresar).entryInfoList({QStringLiteral("*") + kPripona}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : soubory) {
        const std::optional<QJsonObject> o = prectiSoubor(info.filePath());
        if (!o)
            continue;
        const QDateTime ulozeno = QDateTime::fromString(o->value(kUlozeno).toString(), Qt::ISODateWithMs);
        if (!ulozeno.isValid() || ulozeno >= mez)
            continue;
        if (QFileInfo::exists(o->value(kSoubor).toString()))
            continue;
        if (QFile::remove(info.filePath()))
            ++odstraneno;
    }
    return odstraneno;
}
