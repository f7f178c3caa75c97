// The JSON import reader on any bytes: no crash, memory bounded (the
// fuzzer's -rss_limit_mb and -malloc_limit_mb; nesting refused at once), and
// either records of the right shape or a clear error:
//   - first byte even: the rest is a file; read whole, every value is NULL, a
//     value of its column's kind, or a text kept as it was, the
//     auto-increment column stays empty; refused, the message is Czech
//     ("Soubor JSON nelze načíst: … (řádek R, sloupec S)." or a member that
//     matches no column, or the empty file) and nothing is loaded;
//   - first byte odd: records of texts and integers taken from the input,
//     written as the JSON export writes strings and numbers, as an array or
//     as NDJSON, come back the same.
#include "podpora.h"

#include "data/hodnota.h"
#include "export/export_json.h"
#include "import/cteni_json.h"
#include "sqlite/chyba.h"

#include <QBuffer>
#include <QRegularExpression>
#include <memory>

namespace {

using enum TypPole;

std::unique_ptr<MistniFormaty> g_formaty;

Pole pole(const char* jmeno, TypPole typ)
{
    Pole p;
    p.jmeno = QString::fromUtf8(jmeno);
    p.typ = typ;
    return p;
}

void soubor(const QByteArray& bajty)
{
    QByteArray kopie = bajty;
    QBuffer vstup(&kopie);
    vstup.open(QIODevice::ReadOnly);
    TabulkaImportu t;
    t.priprav({pole("id", ftAutoInc), pole("jmeno", ftMemo), pole("pocet", ftInteger), pole("cena", ftFloat),
               pole("datum", ftDate), pole("data", ftBlob), pole("ok", ftBoolean)});
    QString chyba;
    try {
        if (!Nacist_JSON(vstup, {}, t, *g_formaty))
            poruseno("nothing cancels the reading", QString());
    } catch (const Chyba& e) {
        chyba = e.zprava();
    }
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
                ok = typ == ftMemo || b.delka > 0;
            else if (typ == ftInteger || typ == ftFloat || typ == ftBoolean || typ == ftDate || typ == ftBlob)
                ok = b.typ == SQLITE_INTEGER || b.typ == SQLITE_FLOAT || (typ == ftBlob && b.typ == SQLITE_BLOB);
            else
                ok = false;
            if (!ok)
                selhani("a loaded value is of its column's kind or a kept text",
                        QStringLiteral("record %1, column %2").arg(r).arg(c));
        }
    }
}

void tamAZpet(Vstup& v)
{
    const bool ndjson = v.bajt() % 2 == 1;
    QList<std::pair<QByteArray, qint64>> zaznamy;
    QByteArray json = ndjson ? "" : "[";
    while (!v.prazdny() && zaznamy.size() < 50) {
        QByteArray text = v.kus();
        // Texts that are UTF-8 (the export writes other bytes as U+FFFD).
        if (QString::fromUtf8(text).toUtf8() != text)
            text = QString::fromUtf8(text).toUtf8();
        const qint64 cislo = qint64(v.slovo());
        zaznamy.append({text, cislo});
        json += doBajtu([&](ZapisovacBajtu& w) {
            if (!ndjson && zaznamy.size() > 1)
                w.pridej(",\r\n");
            w.pridej("{\"jmeno\": ");
            jsonRetezec(w, text);
            w.pridej(", \"pocet\": ");
            w.pridej(QByteArray::number(cislo));
            w.pridej(ndjson ? "}\n" : "}");
        });
    }
    if (!ndjson)
        json += "]";
    if (zaznamy.isEmpty())
        return;
    QBuffer vstup(&json);
    vstup.open(QIODevice::ReadOnly);
    TabulkaImportu t;
    t.priprav({pole("jmeno", ftMemo), pole("pocet", ftLargeint)});
    try {
        Nacist_JSON(vstup, {}, t, *g_formaty);
    } catch (const Chyba& e) {
        poruseno("the export's strings and numbers are read", e.zprava() + QStringLiteral("\njson: ") + citelne(json));
    }
    bool stejne = t.pocetZaznamu() == zaznamy.size();
    for (qint64 r = 0; stejne && r < t.pocetZaznamu(); ++r) {
        const Bunka jmeno = t.bunka(r, 0);
        const Bunka pocet = t.bunka(r, 1);
        stejne = jmeno.bajty() == zaznamy[r].first && jmeno.typ == SQLITE_TEXT && pocet.typ == SQLITE_INTEGER
                 && pocet.cislo == zaznamy[r].second;
    }
    if (!stejne)
        poruseno("the export's strings and numbers come back the same", QStringLiteral("json: ") + citelne(json));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    g_formaty = std::make_unique<MistniFormaty>(QLocale(QLocale::Czech, QLocale::CzechRepublic));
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
