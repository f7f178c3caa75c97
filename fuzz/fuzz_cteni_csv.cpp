// The CSV import reader on any bytes: no crash, memory bounded (the fuzzer's
// -rss_limit_mb and -malloc_limit_mb), and either records of the right shape
// or a clear error:
//   - first byte even: the rest is a file, read with the delimiter, header
//     and encoding found by the reader; read whole, every value is NULL, a
//     value of its column's kind, or a text kept as it was (never an empty
//     one outside the text column), the auto-increment column stays empty;
//     refused, the message is Czech ("Soubor CSV nelze načíst: … (řádek R,
//     pole P)." or the empty file) and nothing is loaded;
//   - first byte odd: fields taken from the input, written by the export's
//     escaper with one of the delimiters, come back the same from the parser.
#include "podpora.h"

#include "data/hodnota.h"
#include "export/export_csv.h"
#include "import/cteni_csv.h"
#include "import/rozklad_csv.h"
#include "sqlite/chyba.h"

#include <QBuffer>
#include <QRegularExpression>
#include <memory>

namespace {

using enum TypPole;

std::unique_ptr<MistniFormaty> g_formaty;

std::vector<Pole> sloupce()
{
    const auto pole = [](const char* jmeno, TypPole typ) {
        Pole p;
        p.jmeno = QString::fromUtf8(jmeno);
        p.typ = typ;
        return p;
    };
    return {pole("id", ftAutoInc), pole("jmeno", ftMemo), pole("pocet", ftInteger), pole("cena", ftFloat),
            pole("datum", ftDate), pole("data", ftBlob), pole("ok", ftBoolean)};
}

void soubor(const QByteArray& bajty)
{
    QByteArray kopie = bajty;
    QBuffer vstup(&kopie);
    vstup.open(QIODevice::ReadOnly);
    TabulkaImportu t;
    t.priprav(sloupce());
    QString chyba;
    try {
        if (!Nacist_CSV(vstup, {}, t, *g_formaty))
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
            QStringLiteral("^Soubor CSV nelze načíst: (.+ \\(řádek [1-9][0-9]*, pole [1-9][0-9]*\\)|soubor je prázdný)\\.$"),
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
            else if (typ == ftInteger || typ == ftFloat || typ == ftBoolean)
                ok = b.typ == SQLITE_INTEGER || b.typ == SQLITE_FLOAT;
            else if (typ == ftBlob)
                ok = b.typ == SQLITE_BLOB;
            else
                ok = false;
            if (!ok)
                selhani("a loaded value is of its column's kind or a kept text",
                        QStringLiteral("record %1, column %2").arg(r).arg(c));
        }
    }
}

struct Sber {
    QList<QList<QByteArray>> zaznamy;
    QList<QByteArray> aktualni;
    bool pole(QByteArrayView text, bool)
    {
        aktualni.append(text.toByteArray());
        return true;
    }
    bool konecZaznamu(int)
    {
        zaznamy.append(aktualni);
        aktualni.clear();
        return true;
    }
};

void tamAZpet(Vstup& v)
{
    static constexpr char kOddelovace[] = {',', ';', '\t', '|'};
    const char oddelovac = kOddelovace[v.cislo(4)];
    QList<QList<QByteArray>> zaznamy;
    QByteArray text;
    while (!v.prazdny() && zaznamy.size() < 50) {
        const unsigned poli = 1 + v.cislo(6);
        QList<QByteArray> zaznam;
        for (unsigned i = 0; i < poli; ++i)
            zaznam.append(v.kus());
        zaznamy.append(zaznam);
        text += doBajtu([&](ZapisovacBajtu& w) {
            for (qsizetype i = 0; i < zaznam.size(); ++i) {
                if (i > 0)
                    w.pridej(oddelovac);
                csvPole(w, zaznam[i], oddelovac);
            }
            w.pridej("\r\n");
        });
    }
    // A record of one empty field is an empty line: no fields.
    for (QList<QByteArray>& z : zaznamy)
        if (z.size() == 1 && z.front().isEmpty())
            z.clear();
    RozkladCsv rozklad(oddelovac);
    Sber sber;
    try {
        // In two pieces, cut anywhere.
        const qsizetype rez = text.isEmpty() ? 0 : qsizetype(v.slovo() % quint64(text.size()));
        rozklad.zpracuj(QByteArrayView(text).first(rez), sber);
        rozklad.zpracuj(QByteArrayView(text).sliced(rez), sber);
        rozklad.dokonci(sber);
    } catch (const ChybaRozkladu& e) {
        poruseno("the export's fields are read", e.popis + QStringLiteral("\ntext: ") + citelne(text));
    }
    if (sber.zaznamy != zaznamy)
        poruseno("the export's fields come back the same", QStringLiteral("text: ") + citelne(text));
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
