// The CSV import reader on any bytes: no crash, memory bounded (the fuzzer's
// -rss_limit_mb and -malloc_limit_mb), and either records of the right shape
// or a clear error:
//   - first byte even: the rest is a file, read with the delimiter, header
//     and encoding found by the reader; read whole, every value is NULL, a
//     value of its column's kind, or a text kept as it was (never an empty
//     one outside the text column), the auto-increment column stays empty,
//     and the numbers, texts and blobs are the same under Czech and C
//     settings (numbers are read by the file); refused, the message is Czech
//     ("Soubor CSV nelze načíst: … (řádek R, pole P)." or the empty file)
//     and nothing is loaded. A new table made from the file has the same
//     columns and types under both settings, and each of its INTEGER and
//     REAL columns takes every value of the file as a number;
//   - first byte odd: fields taken from the input, written by the export's
//     escaper with one of the delimiters, come back the same from the parser.
#include "podpora.h"

#include "data/hodnota.h"
#include "export/export_csv.h"
#include "import/cteni_csv.h"
#include "import/import_souboru.h"
#include "import/rozklad_csv.h"
#include "sqlite/chyba.h"

#include <QBuffer>
#include <QRegularExpression>
#include <cstring>
#include <memory>

namespace {

using enum TypPole;

std::unique_ptr<MistniFormaty> g_formaty, g_formatyC;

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

// Reads the bytes into t (with the columns given, else sloupce()); the
// error's message, or empty.
QString nacti(const QByteArray& bajty, TabulkaImportu& t, const MistniFormaty& formaty,
              const ParametryImportu& parametry = {}, const std::vector<Pole>* jine = nullptr)
{
    QByteArray kopie = bajty;
    QBuffer vstup(&kopie);
    vstup.open(QIODevice::ReadOnly);
    t.priprav(jine ? *jine : sloupce());
    try {
        if (!Nacist_CSV(vstup, parametry, t, formaty))
            poruseno("nothing cancels the reading", QString());
    } catch (const Chyba& e) {
        return e.zprava();
    }
    return QString();
}

bool stejnaBunka(const Bunka& a, const Bunka& b)
{
    return a.typ == b.typ && a.bajty() == b.bajty() && (a.typ != SQLITE_INTEGER || a.cislo == b.cislo)
           && (a.typ != SQLITE_FLOAT || std::memcmp(&a.realne, &b.realne, sizeof(double)) == 0);
}

// A new table from the file: the names and types (the same under both
// settings) and the loading into it, every value of an INTEGER or REAL
// column a number.
void novaTabulka(const QByteArray& bajty)
{
    const auto navrhni = [&](const MistniFormaty& formaty, QStringList& jmena, OdhadTypu& odhad) {
        QByteArray kopie = bajty;
        QBuffer vstup(&kopie);
        vstup.open(QIODevice::ReadOnly);
        try {
            return Prohlednout_CSV(vstup, {}, formaty, jmena, odhad);
        } catch (const Chyba&) {
            return false;
        }
    };
    QStringList jmena, jmenaC;
    OdhadTypu odhad, odhadC;
    if (!navrhni(*g_formaty, jmena, odhad) || jmena.isEmpty())
        return;
    if (!navrhni(*g_formatyC, jmenaC, odhadC) || jmena != jmenaC)
        poruseno("a new table's columns are the same under Czech and C settings", citelne(bajty));
    NavrhTabulky navrh, navrhC;
    navrhniSloupce(jmena, odhad, navrh);
    navrhniSloupce(jmenaC, odhadC, navrhC);
    for (size_t i = 0; i < navrh.sloupce.size(); ++i)
        if (navrh.sloupce[i].deklarovanyTyp != navrhC.sloupce[i].deklarovanyTyp)
            poruseno("a new table's types are the same under Czech and C settings",
                     QStringLiteral("column %1\nfile: %2").arg(i).arg(citelne(bajty)));
    // Loaded as the import window loads it: with the delimiter and the
    // header line the look found, and the separators of the columns.
    ParametryImportu parametry;
    {
        QByteArray kopie = bajty;
        QBuffer vstup(&kopie);
        vstup.open(QIODevice::ReadOnly);
        try {
            const RozborSouboru r = Rozebrat_CSV(vstup, {});
            parametry.oddelovac = r.oddelovac;
            parametry.hlavicka = r.hlavicka ? Hlavicka::Ano : Hlavicka::Ne;
        } catch (const Chyba&) {
            return;
        }
    }
    for (const NavrhTabulky::Odhad& o : navrh.odhad)
        parametry.cisla.push_back(o.cisla);
    TabulkaImportu t;
    if (!nacti(bajty, t, *g_formatyC, parametry, &navrh.sloupce).isEmpty())
        return;
    for (qint64 r = 0; r < t.pocetZaznamu(); ++r) {
        for (int c = 0; c < t.pocetPoli(); ++c) {
            const Bunka b = t.bunka(r, c);
            const QString& typ = navrh.sloupce[size_t(c)].deklarovanyTyp;
            const bool ok = b.typ == SQLITE_NULL || (typ == QLatin1String("INTEGER") && b.typ == SQLITE_INTEGER)
                            || (typ == QLatin1String("REAL") && (b.typ == SQLITE_INTEGER || b.typ == SQLITE_FLOAT))
                            || typ == QLatin1String("TEXT");
            if (!ok)
                poruseno("a new table's INTEGER and REAL columns take every value as a number",
                         QStringLiteral("record %1, column %2 (%3)\nfile: %4").arg(r).arg(c).arg(typ, citelne(bajty)));
        }
    }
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
    // The numbers are read by the file, not by the settings (the date and
    // truth columns follow the regional forms as the XML import's).
    TabulkaImportu c;
    const QString chybaC = nacti(bajty, c, *g_formatyC);
    bool stejne = chybaC.isEmpty() && c.pocetZaznamu() == t.pocetZaznamu();
    for (qint64 r = 0; stejne && r < t.pocetZaznamu(); ++r)
        for (const int sloupec : {1, 2, 3, 5})
            stejne = stejne && stejnaBunka(t.bunka(r, sloupec), c.bunka(r, sloupec));
    if (!stejne)
        selhani("the same records under Czech and C settings", chybaC);
    novaTabulka(bajty);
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
