#include "import/cteni_csv.h"

#include "data/vzory_data_casu.h"

#include "import/kodovani_textu.h"
#include "import/rozklad_csv.h"
#include "sqlite/chyba.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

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

bool najdiHlavicku(const std::vector<QList<QByteArray>>& zaznamy, const std::vector<Pole>* sloupce,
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
                      const std::vector<Pole>* sloupce, const MistniFormaty& formaty)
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
            if (prazdny && !orizni(kus).isEmpty())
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

// Time to tell the progress callback (the records of a second reader, when
// there is one, counted in).
struct Hlaseni {
    const Prubeh& prubeh;
    QElapsedTimer hodiny;
    const std::atomic<qint64>* druhy = nullptr;
    explicit Hlaseni(const Prubeh& p) : prubeh(p) { hodiny.start(); }
    bool po(qint64 zaznamu)
    {
        if (!prubeh.hlaseni || (zaznamu & 63) != 0 || hodiny.elapsed() < prubeh.intervalMs)
            return true;
        return hned(zaznamu);
    }
    bool hned(qint64 zaznamu)
    {
        hodiny.restart();
        return prubeh.hlaseni({zaznamu + (druhy ? druhy->load() : 0), -1});
    }
};

// Loads the records into the table.
class NacitaniCsv {
public:
    RozkladCsv* rozklad = nullptr;

    NacitaniCsv(TabulkaImportu& tabulka, const MistniFormaty& formaty, bool hlavicka, const Prubeh& prubeh)
        : m_tabulka(tabulka), m_plneni(tabulka, formaty), m_prirazeni(sloupceTabulky(tabulka)),
          m_vHlavicce(hlavicka), m_hlavicka(hlavicka), m_hlaseni(prubeh)
    {
        if (!hlavicka)
            for (int c = 0; c < tabulka.pocetPoli(); ++c)
                m_mapa.push_back(c);
    }
    // For a second reader: the columns found so far by vzor, past its header.
    NacitaniCsv(TabulkaImportu& tabulka, const MistniFormaty& formaty, const NacitaniCsv& vzor,
                const Prubeh& prubeh)
        : m_tabulka(tabulka), m_plneni(tabulka, formaty), m_prirazeni(vzor.m_prirazeni), m_vHlavicce(false),
          m_hlavicka(vzor.m_hlavicka), m_jmena(vzor.m_jmena), m_mapa(vzor.m_mapa),
          m_poliSouboru(vzor.m_poliSouboru), m_hlaseni(prubeh)
    {
    }

    bool vHlavicce() const { return m_vHlavicce; }
    Hlaseni& hlaseni() { return m_hlaseni; }

    bool pole(QByteArrayView text, bool uvozene)
    {
        const int i = rozklad->poli() - 1;
        if (m_vHlavicce) {
            if (i >= kNejvicSloupcu)
                throw ChybaRozkladu{QStringLiteral("hlavička má víc než %1 polí, tolik sloupců tabulka mít nemůže")
                                        .arg(kNejvicSloupcu),
                                    rozklad->radek(), i + 1};
            m_jmena.append(QString::fromUtf8(text));
            return true;
        }
        if (i == 0)
            m_tabulka.zacniZaznam();
        const int c = sloupec(i);
        if (c >= 0)
            m_plneni.hodnota(c, uvozene || !text.isEmpty() ? DruhHodnoty::Text : DruhHodnoty::Null, text);
        else if (!text.isEmpty())
            throw ChybaRozkladu{i < m_jmena.size()
                                    ? QStringLiteral("záznam %1: pole %2 nemá v hlavičce jméno a v tabulce sloupec")
                                          .arg(m_tabulka.pocetZaznamu() + 1)
                                          .arg(uvozHodnotu(QString::fromUtf8(text)))
                                : m_hlavicka ? QStringLiteral("záznam %1 má víc polí, než hlavička jmen (%2), a pole %3 "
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
    static std::vector<Pole> sloupceTabulky(const TabulkaImportu& t)
    {
        std::vector<Pole> s;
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
    Hlaseni m_hlaseni;
};

// A file at least this long is read by two threads, from its start and from
// a line start near its middle, when the machine has two cores.
constexpr qint64 kDvaCtenariOd = qint64(2) << 20;
// How far past the middle a line start is looked for.
constexpr qint64 kHledaniHranice = qint64(1) << 20;

// The second half of a large UTF-8 file, read by a thread of its own into a
// table of its own from a line start (hranice) that the first reader
// confirms as a record start when it gets there; otherwise, and when the
// second reader fails (its error is then found by the first, with the right
// line and record), its work is thrown away.
class DvaCtenari {
public:
    DvaCtenari(QIODevice& vstup, char oddelovac, TabulkaImportu& tabulka, NacitaniCsv& nacitani,
               const MistniFormaty& formaty)
        : m_vstup(vstup), m_oddelovac(oddelovac), m_tabulka(tabulka), m_nacitani(nacitani), m_formaty(formaty)
    {
    }
    ~DvaCtenari() { zastav(); }
    DvaCtenari(const DvaCtenari&) = delete;
    DvaCtenari& operator=(const DvaCtenari&) = delete;

    qint64 hranice() const { return m_pomocnik ? m_hraniceTextu : -1; }

    void poPrvnimKusu(const CteckaTextu& cteni, qint64 precteno)
    {
        const auto* soubor = qobject_cast<const QFile*>(&m_vstup);
        if (!soubor || cteni.kodovani() != "UTF-8" || m_nacitani.vHlavicce() || QThread::idealThreadCount() < 2)
            return;
        const qint64 velikost = m_vstup.size();
        const qint64 bom = cteni.bom() ? 3 : 0;
        const qint64 stred = velikost / 2;
        if (velikost < kDvaCtenariOd || stred <= precteno + bom)
            return;
        QFile hledani(soubor->fileName());
        if (!hledani.open(QIODevice::ReadOnly) || !hledani.seek(stred))
            return;
        const qsizetype lf = hledani.read(kHledaniHranice).indexOf('\n');
        if (lf < 0)
            return;
        const qint64 hranice = stred + lf + 1;
        auto p = std::make_unique<Pomocnik>(m_oddelovac, m_tabulka, m_nacitani, m_formaty);
        p->soubor.setFileName(soubor->fileName());
        if (!p->soubor.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !p->soubor.seek(hranice))
            return;
        try {
            p->vlakno = std::thread([q = p.get()] { q->cti(); });
        } catch (const std::system_error&) {
            return; // no thread: one reader does
        }
        m_pomocnik = std::move(p);
        m_hraniceTextu = hranice - bom;
        m_nacitani.hlaseni().druhy = &m_pomocnik->zaznamu;
    }

    // 1: the second reader's records end the reading; 0: this reader reads
    // on alone; -1: cancelled.
    int naHranici(bool zacatekZaznamu)
    {
        if (!zacatekZaznamu) {
            zastav();
            return 0;
        }
        Pomocnik& p = *m_pomocnik;
        for (;;) {
            {
                std::unique_lock<std::mutex> z(p.zamek);
                if (p.dohrano.wait_for(z, std::chrono::milliseconds(20), [&p] { return p.hotovo; }))
                    break;
            }
            if (m_nacitani.hlaseni().prubeh.hlaseni && !m_nacitani.hlaseni().hned(m_tabulka.pocetZaznamu())) {
                zastav();
                return -1;
            }
        }
        p.vlakno.join();
        if (!p.uspech) {
            zastav();
            return 0;
        }
        m_tabulka.pripoj(p.tabulka);
        zastav();
        return 1;
    }

private:
    struct Pomocnik {
        Pomocnik(char oddelovac, const TabulkaImportu& vzor, const NacitaniCsv& vzorNacitani,
                 const MistniFormaty& formaty)
            : rozklad(oddelovac, kNejdelsiHodnotaSouboru), nacitani(pripravena(vzor), formaty, vzorNacitani, bezPrubehu)
        {
            nacitani.rozklad = &rozklad;
        }
        TabulkaImportu& pripravena(const TabulkaImportu& vzor)
        {
            std::vector<TabulkaImportu::Pole> pole;
            for (int c = 0; c < vzor.pocetPoli(); ++c)
                pole.push_back(vzor.pole(c));
            tabulka.priprav(std::move(pole));
            return tabulka;
        }
        void cti()
        {
            bool dobre = false;
            try {
                CteckaTextu cteni(soubor, "UTF-8");
                for (;;) {
                    if (zrusit.load())
                        break;
                    const QByteArrayView kus = cteni.dalsi();
                    if (kus.isEmpty()) {
                        rozklad.dokonci(nacitani);
                        dobre = true;
                        break;
                    }
                    rozklad.zpracuj(kus, nacitani);
                    zaznamu.store(tabulka.pocetZaznamu());
                }
            } catch (...) {
            }
            {
                const std::lock_guard<std::mutex> z(zamek);
                uspech = dobre && !zrusit.load();
                hotovo = true;
            }
            dohrano.notify_all();
        }

        const Prubeh bezPrubehu;
        TabulkaImportu tabulka;
        RozkladCsv rozklad;
        NacitaniCsv nacitani;
        QFile soubor;
        std::thread vlakno;
        std::atomic<bool> zrusit{false};
        std::atomic<qint64> zaznamu{0};
        std::mutex zamek;
        std::condition_variable dohrano;
        bool hotovo = false;
        bool uspech = false;
    };

    void zastav()
    {
        if (!m_pomocnik)
            return;
        m_pomocnik->zrusit = true;
        if (m_pomocnik->vlakno.joinable())
            m_pomocnik->vlakno.join();
        m_nacitani.hlaseni().druhy = nullptr;
        m_pomocnik.reset();
    }

    QIODevice& m_vstup;
    const char m_oddelovac;
    TabulkaImportu& m_tabulka;
    NacitaniCsv& m_nacitani;
    const MistniFormaty& m_formaty;
    std::unique_ptr<Pomocnik> m_pomocnik;
    qint64 m_hraniceTextu = -1;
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
    const MistniFormaty formaty;
    const Vzorek v = nactiVzorek(vstup, parametry.kodovani);
    const RozborSouboru r = rozeber(v, parametry, sloupce, formaty);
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
    RozborSouboru r = rozeber(nactiVzorek(vstup, parametry.kodovani), parametry, &sloupce, formaty);
    bool hotovo = false;
    try {
        hotovo = sNahradnimKodovanim(kodovaniCteni(parametry, r),
                                      [&](const QByteArray& kodovani) {
                                          tabulka.vyprazdni();
                                          NacitaniCsv nacitani(tabulka, formaty, r.hlavicka, prubeh);
                                          DvaCtenari dva(vstup, r.oddelovac, tabulka, nacitani, formaty);
                                          bool prazdny = true;
                                          const bool dokonceno = rozlozSoubor(vstup, kodovani, r.oddelovac, nacitani,
                                                                              dva, prazdny, r.kodovani, r.bom);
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
                     QStringList& jmena, OdhadTypu& odhad, const Prubeh& prubeh)
{
    if (prubeh.hlaseni && !prubeh.hlaseni({0, -1}))
        return false;
    RozborSouboru r = rozeber(nactiVzorek(vstup, parametry.kodovani), parametry, nullptr, formaty);
    return sNahradnimKodovanim(kodovaniCteni(parametry, r),
                               [&](const QByteArray& kodovani) {
                                   odhad.vymaz();
                                   ProhlizeniCsv prohlizeni(odhad, r.hlavicka, prubeh);
                                   BezPomocnika zadny;
                                   bool prazdny = true;
                                   const bool dokonceno = rozlozSoubor(vstup, kodovani, r.oddelovac, prohlizeni,
                                                                       zadny, prazdny, r.kodovani, r.bom);
                                   if (prazdny)
                                       throw ChybaRozkladu{QStringLiteral("soubor je prázdný"), 1, 1};
                                   jmena = prohlizeni.jmena;
                                   return dokonceno;
                               });
}
