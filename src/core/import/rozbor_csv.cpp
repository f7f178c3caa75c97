/*
 * Reads the start of a CSV file as text and works out its dialect from it. nactiVzorek reads up to
 * about 64 KiB through CteckaTextu and, when automatically assumed UTF-8 fails, reads again in
 * kNahradniKodovani. rozeber first picks the delimiter by parsing that sample with each candidate
 * and scoring how consistent the field counts are. It then collects the sample's records with the
 * chosen delimiter and decides whether the first record names the columns. cislaVzorku parses the
 * same sample again so that OdhadTypu can judge the decimal separators per field, and parse errors
 * in the sample are swallowed throughout.
 */
#include "import/rozbor_csv.h"

#include "data/vzory_data_casu.h"
#include "import/cisla_souboru.h"
#include "import/kodovani_textu.h"
#include "import/sloupce_importu.h"
#include "sqlite/chyba.h"
#include "text/textove_funkce.h"

#include <QSet>

#include <algorithm>

namespace {

// How much of the start of the file decides the delimiter and the header.
constexpr qsizetype kVzorek = qsizetype(64) << 10;
// Both collectors below make RozkladCsv stop, by returning false from konecZaznamu, once this many
// non-empty records are gathered.
constexpr int kZaznamuVzorku = 100;
// The delimiters looked for, the first preferred when the lines do not decide.
constexpr char kOddelovace[] = {';', ',', '\t', '|'};

// The number of fields of each record of the sample (empty lines left out).
struct PocitaniPoli {
    std::vector<int> pocty;
    // The text is ignored and parsing always goes on; only the counts per record matter.
    bool pole(QByteArrayView, bool) { return true; }
    bool konecZaznamu(int poli)
    {
        // RozkladCsv reports an empty line as a record with 0 fields, so such lines never vote on
        // the delimiter.
        if (poli > 0)
            pocty.push_back(poli);
        return int(pocty.size()) < kZaznamuVzorku;
    }
};

// The fields of the records of the sample (empty lines left out).
struct SberZaznamu {
    std::vector<QList<QByteArray>> zaznamy;
    // The fields of the record being parsed, moved into zaznamy when the record ends.
    QList<QByteArray> aktualni;
    bool pole(QByteArrayView text, bool)
    {
        // Copied, because the view handed in is valid only until this call returns.
        aktualni.append(text.toByteArray());
        return true;
    }
    bool konecZaznamu(int poli)
    {
        if (poli > 0)
            zaznamy.push_back(std::move(aktualni));
        // Leaves the moved-from list in a known empty state for the next record.
        aktualni.clear();
        return int(zaznamy.size()) < kZaznamuVzorku;
    }
};

// dokonci runs only when the sample is the whole file and parsing was not stopped early, so a
// record cut off by the end of the sample is never reported as if it were complete. Records
// gathered before a parse error stay in o.
template <class O>
void rozlozVzorek(const csv::Vzorek& v, char oddelovac, O& o)
{
    RozkladCsv rozklad(oddelovac);
    try {
        if (rozklad.zpracuj(v.text, o) && v.cely)
            rozklad.dokonci(o);
    } catch (const ChybaRozkladu&) {
        // The reading will report it.
    }
}

// For each candidate, takes the most frequent field count (ties go to the larger count), skips the
// candidate if that count is below 2, and scores the share of records having it. A strict > keeps
// the earlier candidate on equal scores, and ',' is returned when no candidate qualifies. Example:
// 10 records with ';' giving 4 fields in 9 and 5 in one score 0.9, while ',' giving 1 field in 7
// records is skipped.
char najdiOddelovac(const csv::Vzorek& v)
{
    char nejlepsi = ',';
    double nejvyssi = 0;
    for (const char kandidat : kOddelovace) {
        PocitaniPoli p;
        rozlozVzorek(v, kandidat, p);
        if (p.pocty.empty())
            continue;
        // The count of fields most records have, and how many have it.
        std::vector<int> serazene = p.pocty;
        std::sort(serazene.begin(), serazene.end());
        int nejcastejsi = 0, kolik = 0;
        for (size_t i = 0; i < serazene.size();) {
            size_t j = i;
            while (j < serazene.size() && serazene[j] == serazene[i])
                ++j;
            if (int(j - i) > kolik || (int(j - i) == kolik && serazene[i] > nejcastejsi)) {
                kolik = int(j - i);
                nejcastejsi = serazene[i];
            }
            i = j;
        }
        if (nejcastejsi < 2)
            continue;
        const double skore = double(kolik) / double(p.pocty.size());
        if (skore > nejvyssi) {
            nejvyssi = skore;
            nejlepsi = kandidat;
        }
    }
    return nejlepsi;
}

// A number (as files write them, grouped or not) or an ISO date or time:
// data, not a name.
bool jeData(QByteArrayView text)
{
    // Text that is empty after trimming is never data. Otherwise it counts when either the tecka
    // or the carka reading of prectiObeCteni accepts it, and failing that when prectiDatumCas
    // parses it.
    const QByteArrayView t = orizniMezery(text);
    if (t.isEmpty())
        return false;
    const CteniCisla c = prectiObeCteni(t, true);
    if (c.tecka || c.carka)
        return true;
    DatumCas d;
    return prectiDatumCas(t, d);
}

// The tests run in order. With target columns, any first-record name that matches a column means a
// header. Then any blank or data-like field in the first record means no header. Then a column
// whose later non-blank values are all data means a header. Last, for a new table only, the first
// record is a header if its trimmed, case-folded names are all distinct. Example: "id;name" above
// "1;Anna" gives a header through column 0.
bool najdiHlavicku(const std::vector<QList<QByteArray>>& zaznamy, const std::vector<Pole>* sloupce)
{
    if (zaznamy.empty())
        return false;
    const QList<QByteArray>& prvni = zaznamy.front();
    if (sloupce) {
        QStringList jmena;
        for (const QByteArray& p : prvni)
            jmena.append(QString::fromUtf8(p));
        PrirazeniSloupcu prirazeni(*sloupce);
        for (const int c : prirazeni.sloupce(jmena))
            if (c >= 0)
                return true;
    }
    QSet<QString> ruzna;
    for (const QByteArray& p : prvni) {
        if (orizniMezery(p).isEmpty() || jeData(p))
            return false;
        ruzna.insert(QString::fromUtf8(p).trimmed().toCaseFolded());
    }
    // A column of numbers below a name.
    for (qsizetype c = 0; c < prvni.size(); ++c) {
        int cisel = 0;
        bool jenCisla = true;
        // Short records and blank cells are skipped, and the scan of a column stops at its first
        // non-data value.
        for (size_t r = 1; r < zaznamy.size() && jenCisla; ++r) {
            if (c >= zaznamy[r].size() || orizniMezery(zaznamy[r][c]).isEmpty())
                continue;
            if (jeData(zaznamy[r][c]))
                ++cisel;
            else
                jenCisla = false;
        }
        if (jenCisla && cisel > 0)
            return true;
    }
    return !sloupce && ruzna.size() == prvni.size();
}

} // namespace

namespace csv {

QString zprava(const ChybaRozkladu& e)
{
    return QStringLiteral("Soubor CSV nelze načíst: %1 (řádek %2, pole %3).")
        .arg(e.popis, QString::number(e.radek), QString::number(e.pole));
}

// Seeking to 0 lets the fallback retry start again from the top. Reading stops at an empty chunk
// (the end, so cely) or once the size reaches kVzorek, which means the sample can exceed 64 KiB by
// part of one chunk.
Vzorek nactiVzorek(QIODevice& vstup, const QByteArray& kodovani)
{
    if (!vstup.seek(0))
        throw Chyba(QStringLiteral("Soubor nelze číst: %1").arg(vstup.errorString()));
    Vzorek v;
    try {
        CteckaTextu cteni(vstup, kodovani);
        try {
            for (;;) {
                const QByteArrayView kus = cteni.dalsi();
                if (kus.isEmpty()) {
                    v.cely = true;
                    break;
                }
                v.text.append(kus);
                if (v.text.size() >= kVzorek)
                    break;
            }
        } catch (const ChybaKodovani& e) {
            // The retry builds a fresh Vzorek, so the text read so far is dropped.
            if (e.automatickeUtf8)
                return nactiVzorek(vstup, kNahradniKodovani);
            // The reading will name the place; the start is looked at.
            if (v.text.isEmpty())
                throw ChybaRozkladu{e.popis, 1, 1};
        }
        v.kodovani = cteni.kodovani();
        v.bom = cteni.bom();
    } catch (const ChybaKodovani& e) {
        throw Chyba(QStringLiteral("Soubor CSV nelze načíst: %1.").arg(e.popis));
    } catch (const ChybaRozkladu& e) {
        throw Chyba(zprava(e));
    }
    return v;
}

// A nonzero delimiter in the parameters wins over detection. The empty-file error needs the whole
// file read, no records and only blanks, so a file of blank lines also counts as empty.
RozborSouboru rozeber(const Vzorek& v, const ParametryImportu& parametry, const std::vector<Pole>* sloupce)
{
    RozborSouboru r;
    r.format = FormatImportu::Csv;
    r.kodovani = v.kodovani;
    r.bom = v.bom;
    r.oddelovac = parametry.oddelovac != 0 ? parametry.oddelovac : najdiOddelovac(v);
    SberZaznamu sber;
    rozlozVzorek(v, r.oddelovac, sber);
    if (sber.zaznamy.empty() && v.cely && orizniMezery(v.text).isEmpty())
        throw Chyba(QStringLiteral("Soubor CSV nelze načíst: soubor je prázdný."));
    r.hlavicka = parametry.hlavicka == Hlavicka::Rozpoznat ? najdiHlavicku(sber.zaznamy, sloupce)
                                                            : parametry.hlavicka == Hlavicka::Ano;
    if (!sber.zaznamy.empty()) {
        // The column count comes from the first record whether or not that record is a header.
        r.sloupcu = int(sber.zaznamy.front().size());
        if (r.hlavicka)
            for (const QByteArray& p : sber.zaznamy.front())
                r.jmena.append(QString::fromUtf8(p));
    }
    return r;
}

// An empty field is passed as Null so that it does not vote. The number of states returned is the
// widest record after the header, and a column that never held a value comes back as Otevreny.
std::vector<CislaSloupcu::Stav> cislaVzorku(const Vzorek& v, char oddelovac, bool hlavicka)
{
    SberZaznamu sber;
    rozlozVzorek(v, oddelovac, sber);
    OdhadTypu odhad(oddelovac);
    int poli = 0;
    for (size_t r = hlavicka ? 1 : 0; r < sber.zaznamy.size(); ++r) {
        const QList<QByteArray>& zaznam = sber.zaznamy[r];
        poli = qMax(poli, int(zaznam.size()));
        for (qsizetype i = 0; i < zaznam.size(); ++i)
            odhad.hodnota(int(i), zaznam[i].isEmpty() ? DruhHodnoty::Null : DruhHodnoty::Text, zaznam[i]);
    }
    std::vector<CislaSloupcu::Stav> cisla;
    for (int i = 0; i < poli; ++i)
        cisla.push_back(odhad.cisla(i));
    return cisla;
}

} // namespace csv
