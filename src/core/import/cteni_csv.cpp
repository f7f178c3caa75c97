#include "import/cteni_csv.h"

#include "import/kodovani_textu.h"
#include "import/rozklad_csv.h"
#include "sqlite/chyba.h"

#include <QElapsedTimer>
#include <QSet>

namespace {

// How much of the start of the file decides the delimiter and the header.
constexpr qsizetype kVzorek = qsizetype(64) << 10;
constexpr int kZaznamuVzorku = 100;
// The delimiters looked for, the first preferred when the lines do not decide.
constexpr char kOddelovace[] = {';', ',', '\t', '|'};
// The code page of Czech spreadsheets, for a file that is not UTF-8.
constexpr char kNahradniKodovani[] = "windows-1250";

QString zprava(const ChybaRozkladu& e)
{
    return QStringLiteral("Soubor CSV nelze načíst: %1 (řádek %2, pole %3).")
        .arg(e.popis, QString::number(e.radek), QString::number(e.pole));
}

QString jmenoPole(int i)
{
    return QStringLiteral("sloupec%1").arg(i + 1);
}

// The start of the file as text.
struct Vzorek {
    QByteArray text;
    bool cely = false; // the whole file
    QByteArray kodovani;
    bool bom = false;
};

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

// The number of fields of each record of the sample (empty lines left out).
struct PocitaniPoli {
    std::vector<int> pocty;
    bool pole(QByteArrayView, bool) { return true; }
    bool konecZaznamu(int poli)
    {
        if (poli > 0)
            pocty.push_back(poli);
        return int(pocty.size()) < kZaznamuVzorku;
    }
};

// The fields of the records of the sample (empty lines left out).
struct SberZaznamu {
    std::vector<QList<QByteArray>> zaznamy;
    QList<QByteArray> aktualni;
    bool pole(QByteArrayView text, bool)
    {
        aktualni.append(text.toByteArray());
        return true;
    }
    bool konecZaznamu(int poli)
    {
        if (poli > 0)
            zaznamy.push_back(std::move(aktualni));
        aktualni.clear();
        return int(zaznamy.size()) < kZaznamuVzorku;
    }
};

template <class O>
void rozlozVzorek(const Vzorek& v, char oddelovac, O& o)
{
    RozkladCsv rozklad(oddelovac);
    try {
        if (rozklad.zpracuj(v.text, o) && v.cely)
            rozklad.dokonci(o);
    } catch (const ChybaRozkladu&) {
        // The reading will report it.
    }
}

char najdiOddelovac(const Vzorek& v)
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

QByteArrayView orizni(QByteArrayView text)
{
    qsizetype od = 0;
    qsizetype po = text.size();
    while (od < po && static_cast<unsigned char>(text[od]) <= 32)
        ++od;
    while (po > od && static_cast<unsigned char>(text[po - 1]) <= 32)
        --po;
    return text.sliced(od, po - od);
}

// A number (regional or C form, grouped or not) or an ISO date or time: data,
// not a name.
bool jeData(QByteArrayView text, const MistniFormaty& formaty)
{
    const QByteArrayView t = orizni(text);
    if (t.isEmpty())
        return false;
    bool jeCele = false;
    qint64 cele = 0;
    double realne = 0;
    if (prectiMistniCislo(t, formaty, jeCele, cele, realne))
        return true;
    OdhadTypu odhad(formaty);
    odhad.hodnota(0, DruhHodnoty::Text, t);
    if (odhad.typ(0) != QLatin1String("TEXT"))
        return true;
    DatumCas d;
    return prectiDatumCas(t, d);
}

bool najdiHlavicku(const std::vector<QList<QByteArray>>& zaznamy, const std::vector<SadaVysledku::Pole>* sloupce,
                   const MistniFormaty& formaty)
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
        if (orizni(p).isEmpty() || jeData(p, formaty))
            return false;
        ruzna.insert(QString::fromUtf8(p).trimmed().toCaseFolded());
    }
    // A column of numbers below a name.
    for (qsizetype c = 0; c < prvni.size(); ++c) {
        int cisel = 0;
        bool jenCisla = true;
        for (size_t r = 1; r < zaznamy.size() && jenCisla; ++r) {
            if (c >= zaznamy[r].size() || orizni(zaznamy[r][c]).isEmpty())
                continue;
            if (jeData(zaznamy[r][c], formaty))
                ++cisel;
            else
                jenCisla = false;
        }
        if (jenCisla && cisel > 0)
            return true;
    }
    return !sloupce && ruzna.size() == prvni.size();
}

RozborSouboru rozeber(const Vzorek& v, const ParametryImportu& parametry,
                      const std::vector<SadaVysledku::Pole>* sloupce, const MistniFormaty& formaty)
{
    RozborSouboru r;
    r.format = FormatImportu::Csv;
    r.kodovani = v.kodovani;
    r.bom = v.bom;
    r.oddelovac = parametry.oddelovac != 0 ? parametry.oddelovac : najdiOddelovac(v);
    SberZaznamu sber;
    rozlozVzorek(v, r.oddelovac, sber);
    if (sber.zaznamy.empty() && v.cely && orizni(v.text).isEmpty())
        throw Chyba(QStringLiteral("Soubor CSV nelze načíst: soubor je prázdný."));
    r.hlavicka = parametry.hlavicka == Hlavicka::Rozpoznat ? najdiHlavicku(sber.zaznamy, sloupce, formaty)
                                                            : parametry.hlavicka == Hlavicka::Ano;
    if (!sber.zaznamy.empty()) {
        r.sloupcu = int(sber.zaznamy.front().size());
        if (r.hlavicka)
            for (const QByteArray& p : sber.zaznamy.front())
                r.jmena.append(QString::fromUtf8(p));
    }
    return r;
}

// Reads the whole text of the file into the parser with the handler; false
// when the handler stopped. Throws ChybaRozkladu, also for bytes that are no
// text (ChybaKodovani with the place where they are), and ChybaKodovani for
// a file taken for UTF-8 that is not.
template <class O>
bool rozlozSoubor(QIODevice& vstup, const QByteArray& kodovani, char oddelovac, O& o, bool& prazdny,
                  QByteArray& pouziteKodovani, bool& bom)
{
    if (!vstup.seek(0))
        throw Chyba(QStringLiteral("Soubor nelze číst: %1").arg(vstup.errorString()));
    CteckaTextu cteni(vstup, kodovani);
    pouziteKodovani = cteni.kodovani();
    RozkladCsv rozklad(oddelovac, kNejdelsiHodnotaSouboru);
    o.rozklad = &rozklad;
    prazdny = true;
    try {
        for (;;) {
            const QByteArrayView kus = cteni.dalsi();
            if (kus.isEmpty())
                break;
            if (prazdny && !orizni(kus).isEmpty())
                prazdny = false;
            if (!rozklad.zpracuj(kus, o))
                return false;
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

// Time to tell the progress callback.
struct Hlaseni {
    const PrubehExportu& prubeh;
    QElapsedTimer hodiny;
    explicit Hlaseni(const PrubehExportu& p) : prubeh(p) { hodiny.start(); }
    bool po(qint64 zaznamu)
    {
        if (!prubeh.hlaseni || (zaznamu & 63) != 0 || hodiny.elapsed() < prubeh.intervalMs)
            return true;
        hodiny.restart();
        return prubeh.hlaseni(zaznamu, -1);
    }
};

// Loads the records into the table.
class NacitaniCsv {
public:
    RozkladCsv* rozklad = nullptr;

    NacitaniCsv(TabulkaImportu& tabulka, const MistniFormaty& formaty, bool hlavicka, const PrubehExportu& prubeh)
        : m_tabulka(tabulka), m_plneni(tabulka, formaty), m_prirazeni(sloupceTabulky(tabulka)),
          m_vHlavicce(hlavicka), m_hlavicka(hlavicka), m_hlaseni(prubeh)
    {
        if (!hlavicka)
            for (int c = 0; c < tabulka.pocetPoli(); ++c)
                m_mapa.push_back(c);
    }

    bool pole(QByteArrayView text, bool uvozene)
    {
        const int i = rozklad->poli() - 1;
        if (m_vHlavicce) {
            m_jmena.append(QString::fromUtf8(text));
            return true;
        }
        if (i == 0)
            m_tabulka.zacniZaznam();
        const int c = sloupec(i);
        if (c >= 0)
            m_plneni.hodnota(c, uvozene || !text.isEmpty() ? DruhHodnoty::Text : DruhHodnoty::Null, text);
        else if (!text.isEmpty())
            throw ChybaRozkladu{m_hlavicka ? QStringLiteral("záznam %1 má víc polí, než hlavička jmen (%2), a pole %3 "
                                                            "nemá v tabulce sloupec")
                                                 .arg(m_tabulka.pocetZaznamu() + 1)
                                                 .arg(m_jmena.size())
                                                 .arg(uvozHodnotu(QString::fromUtf8(text)))
                                           : QStringLiteral("záznam %1 má víc polí, než má tabulka sloupců (%2): "
                                                            "pole %3")
                                                 .arg(m_tabulka.pocetZaznamu() + 1)
                                                 .arg(m_tabulka.pocetPoli())
                                                 .arg(uvozHodnotu(QString::fromUtf8(text))),
                                rozklad->radek(), i + 1};
        return true;
    }

    bool konecZaznamu(int poli)
    {
        if (poli == 0) {
            // An empty line: a record in a file of one column.
            if (m_poliSouboru != 1 || m_vHlavicce)
                return true;
            m_tabulka.zacniZaznam();
            if (sloupec(0) >= 0)
                m_plneni.hodnota(sloupec(0), DruhHodnoty::Null);
        } else if (m_vHlavicce) {
            m_vHlavicce = false;
            m_poliSouboru = poli;
            prirad();
            return true;
        }
        if (m_poliSouboru == 0)
            m_poliSouboru = poli;
        m_tabulka.dokonciZaznam();
        return m_hlaseni.po(m_tabulka.pocetZaznamu());
    }

private:
    static std::vector<SadaVysledku::Pole> sloupceTabulky(const TabulkaImportu& t)
    {
        std::vector<SadaVysledku::Pole> s;
        for (int c = 0; c < t.pocetPoli(); ++c)
            s.push_back(t.pole(c));
        return s;
    }

    // The column of field i (from 0), or -1: none, the field must be empty.
    int sloupec(int i)
    {
        if (i < int(m_mapa.size()))
            return m_mapa[size_t(i)];
        if (!m_hlavicka || i >= kNejvicSloupcu)
            return -1;
        // A field beyond the header goes where its number names a column.
        while (int(m_mapa.size()) <= i)
            m_mapa.push_back(m_prirazeni.sloupec(jmenoPole(int(m_mapa.size()))));
        return m_mapa[size_t(i)];
    }

    // The header's names matched with the columns; an unnamed field is named
    // by its number.
    void prirad()
    {
        QStringList jmena = m_jmena;
        for (qsizetype i = 0; i < jmena.size(); ++i)
            if (jmena[i].isEmpty())
                jmena[i] = jmenoPole(int(i));
        m_mapa = m_prirazeni.sloupce(jmena);
        QStringList chybi;
        int prvni = 0;
        for (qsizetype i = 0; i < m_jmena.size(); ++i) {
            if (m_mapa[size_t(i)] < 0 && !m_jmena[i].isEmpty()) {
                if (chybi.isEmpty())
                    prvni = int(i) + 1;
                chybi.append(m_jmena[i]);
            }
        }
        if (!chybi.isEmpty())
            throw ChybaRozkladu{(chybi.size() == 1 ? QStringLiteral("sloupec souboru %1 neodpovídá žádnému sloupci tabulky")
                                                   : QStringLiteral("sloupce souboru %1 neodpovídají žádnému sloupci tabulky"))
                                    .arg(vycetJmen(chybi)),
                                rozklad->radekZaznamu(), prvni};
    }

    TabulkaImportu& m_tabulka;
    PlneniTabulky m_plneni;
    PrirazeniSloupcu m_prirazeni;
    bool m_vHlavicce;
    const bool m_hlavicka;
    QStringList m_jmena;
    std::vector<int> m_mapa;
    int m_poliSouboru = 0;
    Hlaseni m_hlaseni;
};

// Reads the names and the types of the columns for a new table.
class ProhlizeniCsv {
public:
    RozkladCsv* rozklad = nullptr;
    QStringList jmena;

    ProhlizeniCsv(OdhadTypu& odhad, bool hlavicka, const PrubehExportu& prubeh)
        : m_odhad(odhad), m_vHlavicce(hlavicka), m_hlaseni(prubeh)
    {
    }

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
    Hlaseni m_hlaseni;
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
                           const std::vector<SadaVysledku::Pole>* sloupce)
{
    const MistniFormaty formaty;
    const Vzorek v = nactiVzorek(vstup, parametry.kodovani);
    const RozborSouboru r = rozeber(v, parametry, sloupce, formaty);
    vstup.seek(0);
    return r;
}

bool Nacist_CSV(QIODevice& vstup, const ParametryImportu& parametry, TabulkaImportu& tabulka,
                const MistniFormaty& formaty, const PrubehExportu& prubeh, RozborSouboru* pouzito)
{
    tabulka.vyprazdni();
    if (prubeh.hlaseni && !prubeh.hlaseni(0, -1))
        return false;
    std::vector<SadaVysledku::Pole> sloupce;
    for (int c = 0; c < tabulka.pocetPoli(); ++c)
        sloupce.push_back(tabulka.pole(c));
    RozborSouboru r = rozeber(nactiVzorek(vstup, parametry.kodovani), parametry, &sloupce, formaty);
    bool hotovo = false;
    try {
        hotovo = sNahradnimKodovanim(kodovaniCteni(parametry, r),
                                      [&](const QByteArray& kodovani) {
                                          tabulka.vyprazdni();
                                          NacitaniCsv nacitani(tabulka, formaty, r.hlavicka, prubeh);
                                          bool prazdny = true;
                                          const bool dokonceno = rozlozSoubor(vstup, kodovani, r.oddelovac, nacitani,
                                                                              prazdny, r.kodovani, r.bom);
                                          if (prazdny)
                                              throw ChybaRozkladu{QStringLiteral("soubor je prázdný"), 1, 1};
                                          return dokonceno;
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

bool Prohlednout_CSV(QIODevice& vstup, const ParametryImportu& parametry, const MistniFormaty& formaty,
                     QStringList& jmena, OdhadTypu& odhad, const PrubehExportu& prubeh)
{
    if (prubeh.hlaseni && !prubeh.hlaseni(0, -1))
        return false;
    RozborSouboru r = rozeber(nactiVzorek(vstup, parametry.kodovani), parametry, nullptr, formaty);
    return sNahradnimKodovanim(kodovaniCteni(parametry, r),
                               [&](const QByteArray& kodovani) {
                                   odhad.vymaz();
                                   ProhlizeniCsv prohlizeni(odhad, r.hlavicka, prubeh);
                                   bool prazdny = true;
                                   const bool dokonceno = rozlozSoubor(vstup, kodovani, r.oddelovac, prohlizeni,
                                                                       prazdny, r.kodovani, r.bom);
                                   if (prazdny)
                                       throw ChybaRozkladu{QStringLiteral("soubor je prázdný"), 1, 1};
                                   jmena = prohlizeni.jmena;
                                   return dokonceno;
                               });
}
