// The JSON import reader on any bytes: no crash, memory bounded (the
// fuzzer's -rss_limit_mb and -malloc_limit_mb; nesting written iteratively),
// and either records of the right shape or a clear error:
//   - first byte even: the rest is a file; read whole, every value is NULL, a
//     value of its column's kind, or a text kept as it was (valid UTF-8: no
//     half of a surrogate pair), the auto-increment column stays empty, and
//     the numbers, texts and blobs are the same under Czech and C settings;
//     refused, the message is Czech ("Soubor JSON nelze načíst: … (řádek R,
//     sloupec S)." or a member that matches no column, or the empty file)
//     and nothing is loaded;
//   - first byte odd: records of texts and integers taken from the input,
//     written as the JSON export writes strings and numbers, with a nested
//     array of both, as an array, as NDJSON or inside an object beside other
//     members, come back the same (the nested array as JSON text that reads
//     as the same values).
#include "podpora.h"

#include "data/hodnota.h"
#include "export/export_json.h"
#include "import/cteni_json.h"
#include "sqlite/chyba.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstring>
#include <memory>


namespace {

using enum TypPole;

std::unique_ptr<MistniFormaty> g_formaty, g_formatyC;

Pole pole(const char* jmeno, TypPole typ)
{
    Pole p;
    p.jmeno = QString::fromUtf8(jmeno);
    p.typ = typ;
    return p;
}

std::vector<Pole> sloupce()
{
    return {pole("id", ftAutoInc), pole("jmeno", ftMemo), pole("pocet", ftInteger), pole("cena", ftFloat),
            pole("datum", ftDate), pole("data", ftBlob), pole("ok", ftBoolean)};
}

// Reads the bytes into t; the error's message, or empty.
QString nacti(const QByteArray& bajty, TabulkaImportu& t, const MistniFormaty& formaty)
{
    QByteArray kopie = bajty;
    QBuffer vstup(&kopie);
    vstup.open(QIODevice::ReadOnly);
    t.priprav(sloupce());
    try {
        if (!Nacist_JSON(vstup, {}, t, formaty))
            poruseno("nothing cancels the reading", QString());
    } catch (const Chyba& e) {
        return e.zprava();
    }
    return QString();
}

void soubor(const QByteArray& bajty)
{
    TabulkaImportu t;
    const QString chyba = nacti(bajty, t, *g_formaty);
    const auto selhani = [&](const char* vlastnost, const QString& co) {
        poruseno(vlastnost, QStringLiteral("%1\nmessage: %2\nrecords: %3\nfile: %4")
                                .arg(co, chyba)
                                .arg(t.pocetZaznamu())
                                .arg(citelne(bajty)));
    };
    if (!chyba.isEmpty()) {
        static const QRegularExpression zprava(
            QStringLiteral("^Soubor JSON nelze načíst: (.+ \\(řádek [1-9][0-9]*, sloupec [1-9][0-9]*\\)|soubor je "
                           "prázdný|členy? .+ (neodpovídá|neodpovídají) žádnému sloupci tabulky)\\.$"),
            QRegularExpression::DotMatchesEverythingOption);
        if (!zprava.match(chyba).hasMatch())
            selhani("a clear message", QString());
        if (t.pocetZaznamu() != 0)
            selhani("a refused file loads nothing", QString());
        return;
    }
    for (qint64 r = 0; r < t.pocetZaznamu(); ++r) {
        for (int c = 0; c < t.pocetPoli(); ++c) {
            const Bunka b = t.bunka(r, c);
            const TypPole typ = t.pole(c).typ;
            bool ok = true;
            if (typ == ftAutoInc)
                ok = b.typ == SQLITE_NULL;
            else if (b.typ == SQLITE_NULL)
                ok = true;
            else if (b.typ == SQLITE_TEXT)
                ok = (typ == ftMemo || b.delka > 0) && QString::fromUtf8(b.bajty()).toUtf8() == b.bajty();
            else if (typ == ftInteger || typ == ftFloat || typ == ftBoolean || typ == ftDate || typ == ftBlob)
                ok = b.typ == SQLITE_INTEGER || b.typ == SQLITE_FLOAT || (typ == ftBlob && b.typ == SQLITE_BLOB);
            else
                ok = false;
            if (!ok)
                selhani("a loaded value is of its column's kind or a kept text, valid UTF-8",
                        QStringLiteral("record %1, column %2").arg(r).arg(c));
        }
    }
    // Numbers in strings are read by the file, not by the settings (the
    // date and truth columns follow the regional forms as the XML import's).
    TabulkaImportu c;
    const QString chybaC = nacti(bajty, c, *g_formatyC);
    bool stejne = chybaC.isEmpty() && c.pocetZaznamu() == t.pocetZaznamu();
    for (qint64 r = 0; stejne && r < t.pocetZaznamu(); ++r) {
        for (const int sloupec : {1, 2, 3, 5}) {
            const Bunka a = t.bunka(r, sloupec), b = c.bunka(r, sloupec);
            stejne = stejne && a.typ == b.typ && a.bajty() == b.bajty()
                     && (a.typ != SQLITE_INTEGER || a.cislo == b.cislo)
                     && (a.typ != SQLITE_FLOAT || std::memcmp(&a.realne, &b.realne, sizeof(double)) == 0);
        }
    }
    if (!stejne)
        selhani("the same records under Czech and C settings", chybaC);
}

void tamAZpet(Vstup& v)
{
    // 0: an array, 1: NDJSON, 2: an array inside an object.
    const unsigned tvar = v.bajt() % 3;
    QList<std::pair<QByteArray, qint64>> zaznamy;
    QByteArray json = tvar == 0 ? "[" : tvar == 2 ? "{\"meta\": {\"n\": [1, {\"x\": []}]}, \"data\": [" : "";
    while (!v.prazdny() && zaznamy.size() < 50) {
        QByteArray text = v.kus();
        // Texts that are UTF-8 (the export writes other bytes as U+FFFD).
        if (QString::fromUtf8(text).toUtf8() != text)
            text = QString::fromUtf8(text).toUtf8();
        const qint64 cislo = qint64(v.slovo());
        zaznamy.append({text, cislo});
        json += doBajtu([&](ZapisovacBajtu& w) {
            if (tvar != 1 && zaznamy.size() > 1)
                w.pridej(",\r\n");
            w.pridej("{\"jmeno\": ");
            jsonRetezec(w, text);
            w.pridej(", \"pocet\": ");
            w.pridej(QByteArray::number(cislo));
            w.pridej(", \"znacky\": [ ");
            jsonRetezec(w, text);
            w.pridej(", {\"n\": ");
            w.pridej(QByteArray::number(cislo));
            w.pridej("} ]");
            w.pridej(tvar == 1 ? "}\n" : "}");
        });
    }
    json += tvar == 0 ? "]" : tvar == 2 ? "], \"dalsi\": null}" : "";
    if (zaznamy.isEmpty())
        return;
    QBuffer vstup(&json);
    vstup.open(QIODevice::ReadOnly);
    TabulkaImportu t;
    t.priprav({pole("jmeno", ftMemo), pole("pocet", ftLargeint), pole("znacky", ftMemo)});
    RozborSouboru r;
    try {
        Nacist_JSON(vstup, {}, t, *g_formaty, {}, &r);
    } catch (const Chyba& e) {
        poruseno("the export's strings and numbers are read", e.zprava() + QStringLiteral("\njson: ") + citelne(json));
    }
    if (r.clen != (tvar == 2 ? QLatin1String("data") : QLatin1String("")))
        poruseno("the member holding the records is found", r.clen + QStringLiteral("\njson: ") + citelne(json));
    bool stejne = t.pocetZaznamu() == zaznamy.size();
    for (qint64 i = 0; stejne && i < t.pocetZaznamu(); ++i) {
        const Bunka jmeno = t.bunka(i, 0);
        const Bunka pocet = t.bunka(i, 1);
        const Bunka znacky = t.bunka(i, 2);
        stejne = jmeno.bajty() == zaznamy[i].first && jmeno.typ == SQLITE_TEXT && pocet.typ == SQLITE_INTEGER
                 && pocet.cislo == zaznamy[i].second && znacky.typ == SQLITE_TEXT;
        if (!stejne)
            break;
        // The nested array: minified JSON that reads as the same values.
        const QByteArray vnorene = znacky.bajty().toByteArray();
        QJsonParseError chyba;
        const QJsonDocument d = QJsonDocument::fromJson(vnorene, &chyba);
        const QJsonArray pole = d.array();
        // Minified: no blank outside the strings.
        bool vRetezci = false, minifikovane = true;
        for (qsizetype k = 0; k < vnorene.size(); ++k) {
            const char z = vnorene[k];
            if (vRetezci && z == '\\')
                ++k;
            else if (z == '"')
                vRetezci = !vRetezci;
            else if (!vRetezci && (z == ' ' || z == '\n' || z == '\r' || z == '\t'))
                minifikovane = false;
        }
        stejne = chyba.error == QJsonParseError::NoError && minifikovane && d.isArray() && pole.size() == 2
                 && pole[0].isString() && pole[0].toString().toUtf8() == zaznamy[i].first && pole[1].isObject()
                 && pole[1].toObject().contains(QLatin1String("n"))
                 && pole[1].toObject().value(QLatin1String("n")).toInteger(~zaznamy[i].second) == zaznamy[i].second;
    }
    if (!stejne)
        poruseno("the export's strings and numbers come back the same", QStringLiteral("json: ") + citelne(json));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    g_formaty = std::make_unique<MistniFormaty>(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    g_formatyC = std::make_unique<MistniFormaty>(QLocale::c());
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost)
{
    if (velikost == 0)
        return 0;
    Vstup v(data + 1, velikost - 1);
    if (data[0] % 2 == 0)
        soubor(v.zbytek());
    else
        tamAZpet(v);
    return 0;
}
