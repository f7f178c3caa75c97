#include "import/cteni_csv.h"

#include "import/dva_ctenari_csv.h"
#include "import/kodovani_textu.h"
#include "import/nacitani_csv.h"
#include "import/rozbor_csv.h"
#include "sqlite/chyba.h"
#include "text/textove_funkce.h"

namespace {

using namespace csv;

// No second reader.
struct BezPomocnika {
    qint64 hranice() const { return -1; }
    void poPrvnimKusu(const CteckaTextu&, qint64) {}
    int naHranici(bool) { return 0; }
};

// Reads the whole text of the file into the parser with the handler; false
// when the handler stopped. Throws ChybaRozkladu, also for bytes that are no
// text (ChybaKodovani with the place where they are), and ChybaKodovani for
// a file taken for UTF-8 that is not. A second reader (pomocnik) may read
// the text from a place (its hranice) on: when this reading gets there at
// the start of a record, the second reader's records end it.
template <class O, class P>
bool rozlozSoubor(QIODevice& vstup, const QByteArray& kodovani, char oddelovac, O& o, P& pomocnik, bool& prazdny,
                  QByteArray& pouziteKodovani, bool& bom)
{
    if (!vstup.seek(0))
        throw Chyba(QStringLiteral("Soubor nelze číst: %1").arg(vstup.errorString()));
    CteckaTextu cteni(vstup, kodovani);
    pouziteKodovani = cteni.kodovani();
    RozkladCsv rozklad(oddelovac, kNejdelsiHodnotaSouboru);
    o.rozklad = &rozklad;
    prazdny = true;
    qint64 precteno = 0; // the text handed to the parser
    bool prvni = true;
    try {
        for (;;) {
            QByteArrayView kus = cteni.dalsi();
            if (kus.isEmpty())
                break;
            if (prazdny && !orizniMezery(kus).isEmpty())
                prazdny = false;
            const qint64 hranice = pomocnik.hranice();
            if (hranice >= precteno && hranice < precteno + kus.size()) {
                const qsizetype pred = qsizetype(hranice - precteno);
                if (!rozklad.zpracuj(kus.first(pred), o))
                    return false;
                const int dal = pomocnik.naHranici(rozklad.naZacatkuZaznamu() && !o.vHlavicce());
                if (dal < 0)
                    return false;
                if (dal > 0) {
                    pouziteKodovani = cteni.kodovani();
                    bom = cteni.bom();
                    return true;
                }
                precteno += pred;
                kus = kus.sliced(pred);
            }
            if (!rozklad.zpracuj(kus, o))
                return false;
            precteno += kus.size();
            if (prvni) {
                prvni = false;
                pomocnik.poPrvnimKusu(cteni, precteno);
            }
        }
    } catch (const ChybaKodovani& e) {
        if (e.automatickeUtf8)
            throw;
        throw ChybaRozkladu{e.popis, rozklad.radek(), rozklad.poli() + 1};
    }
    pouziteKodovani = cteni.kodovani();
    bom = cteni.bom();
    return rozklad.dokonci(o);
}

// Reads the names and the types of the columns for a new table.
class ProhlizeniCsv {
public:
    RozkladCsv* rozklad = nullptr;
    QStringList jmena;

    ProhlizeniCsv(OdhadTypu& odhad, bool hlavicka, const Prubeh& prubeh)
        : m_odhad(odhad), m_vHlavicce(hlavicka), m_hlaseni(prubeh)
    {
    }
    bool vHlavicce() const { return m_vHlavicce; }

    bool pole(QByteArrayView text, bool uvozene)
    {
        const int i = rozklad->poli() - 1;
        if (i >= kNejvicSloupcu)
            throw ChybaRozkladu{QStringLiteral("záznam má víc než %1 polí, tolik sloupců tabulka mít nemůže")
                                    .arg(kNejvicSloupcu),
                                rozklad->radek(), i + 1};
        if (m_vHlavicce) {
            jmena.append(QString::fromUtf8(text));
            return true;
        }
        m_odhad.hodnota(i, uvozene || !text.isEmpty() ? DruhHodnoty::Text : DruhHodnoty::Null, text);
        if (i >= jmena.size())
            jmena.append(QString());
        return true;
    }

    bool konecZaznamu(int poli)
    {
        if (poli == 0)
            return true;
        if (m_vHlavicce) {
            m_vHlavicce = false;
            return true;
        }
        return m_hlaseni.po(++m_zaznamu);
    }

private:
    OdhadTypu& m_odhad;
    bool m_vHlavicce;
    qint64 m_zaznamu = 0;
    HlaseniCteni m_hlaseni;
};

// Runs the reading; a file taken for UTF-8 that is not is read again as
// windows-1250.
template <class F>
bool sNahradnimKodovanim(const QByteArray& kodovani, F&& cteni)
{
    try {
        try {
            return cteni(kodovani);
        } catch (const ChybaKodovani& e) {
            if (!e.automatickeUtf8)
                throw;
            return cteni(QByteArray(kNahradniKodovani));
        }
    } catch (const ChybaKodovani& e) {
        throw Chyba(QStringLiteral("Soubor CSV nelze načíst: %1.").arg(e.popis));
    } catch (const ChybaRozkladu& e) {
        throw Chyba(zprava(e));
    }
}

// The encoding to read the whole file in: as the start was read, but a file
// that started as UTF-8 without being told so may still turn out not to be.
QByteArray kodovaniCteni(const ParametryImportu& parametry, const RozborSouboru& r)
{
    return parametry.kodovani.isEmpty() && r.kodovani == "UTF-8" ? QByteArray() : r.kodovani;
}

} // namespace

RozborSouboru Rozebrat_CSV(QIODevice& vstup, const ParametryImportu& parametry,
                           const std::vector<Pole>* sloupce)
{
    const Vzorek v = nactiVzorek(vstup, parametry.kodovani);
    const RozborSouboru r = rozeber(v, parametry, sloupce);
    vstup.seek(0);
    return r;
}

bool Nacist_CSV(QIODevice& vstup, const ParametryImportu& parametry, TabulkaImportu& tabulka,
                const MistniFormaty& formaty, const Prubeh& prubeh, RozborSouboru* pouzito)
{
    tabulka.vyprazdni();
    if (prubeh.hlaseni && !prubeh.hlaseni({0, -1}))
        return false;
    std::vector<Pole> sloupce;
    for (int c = 0; c < tabulka.pocetPoli(); ++c)
        sloupce.push_back(tabulka.pole(c));
    const Vzorek vzorek = nactiVzorek(vstup, parametry.kodovani);
    RozborSouboru r = rozeber(vzorek, parametry, &sloupce);
    // What the first records tell of the numbers, before the reading meets
    // a value that could be read two ways.
    const std::vector<CislaSloupcu::Stav> cislaZeZacatku = cislaVzorku(vzorek, r.oddelovac, r.hlavicka);
    bool hotovo = false;
    try {
        hotovo = sNahradnimKodovanim(kodovaniCteni(parametry, r), [&](const QByteArray& kodovani) {
            CislaSloupcu cisla = pocatecniCisla(parametry, r.oddelovac);
            for (;;) {
                tabulka.vyprazdni();
                NacitaniCsv nacitani(tabulka, formaty, r.hlavicka, prubeh, cisla);
                nacitani.predpokladej(cislaZeZacatku);
                DvaCtenari dva(vstup, r.oddelovac, tabulka, nacitani, formaty);
                bool prazdny = true;
                const bool dokonceno
                    = rozlozSoubor(vstup, kodovani, r.oddelovac, nacitani, dva, prazdny, r.kodovani, r.bom);
                if (prazdny)
                    throw ChybaRozkladu{QStringLiteral("soubor je prázdný"), 1, 1};
                if (!dokonceno)
                    return false;
                // Numbers read before the later values decided a column's
                // decimal separator: read again with the separators known.
                CislaSloupcu& zjistena = nacitani.plneni().cisla();
                if (!zjistena.znovu())
                    return true;
                zjistena.zafixuj();
                cisla = zjistena;
            }
        });
    } catch (...) {
        tabulka.vyprazdni();
        throw;
    }
    if (!hotovo)
        tabulka.vyprazdni();
    if (pouzito)
        *pouzito = r;
    return hotovo;
}

bool Prohlednout_CSV(QIODevice& vstup, const ParametryImportu& parametry, const MistniFormaty&,
                     QStringList& jmena, OdhadTypu& odhad, const Prubeh& prubeh)
{
    if (prubeh.hlaseni && !prubeh.hlaseni({0, -1}))
        return false;
    RozborSouboru r = rozeber(nactiVzorek(vstup, parametry.kodovani), parametry, nullptr);
    return sNahradnimKodovanim(kodovaniCteni(parametry, r), [&](const QByteArray& kodovani) {
        odhad = OdhadTypu(r.oddelovac);
        ProhlizeniCsv prohlizeni(odhad, r.hlavicka, prubeh);
        BezPomocnika zadny;
        bool prazdny = true;
        const bool dokonceno
            = rozlozSoubor(vstup, kodovani, r.oddelovac, prohlizeni, zadny, prazdny, r.kodovani, r.bom);
        if (prazdny)
            throw ChybaRozkladu{QStringLiteral("soubor je prázdný"), 1, 1};
        jmena = prohlizeni.jmena;
        return dokonceno;
    });
}
