/*
 * Lets a second thread parse the second half of a large UTF-8 CSV file while the caller's reader
 * parses the first half. poPrvnimKusu, called after the first piece of text, finds the first line
 * feed past the middle, opens the file a second time and starts a Pomocnik thread there, with its
 * own table, parser and loading state; its record count is added to the caller's progress. When
 * the main reader reaches that boundary, naHranici either waits for the helper and appends its
 * records, or drops them. zastav, also run by the destructor, cancels and joins the thread,
 * detaches the count and frees the helper.
 */
#include "import/dva_ctenari_csv.h"

#include "import/kodovani_textu.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace csv {

namespace {

// A file at least this long is read by two threads, from its start and from
// a line start near its middle, when the machine has two cores.
constexpr qint64 kDvaCtenariOd = qint64(2) << 20;
// How far past the middle a line start is looked for.
constexpr qint64 kHledaniHranice = qint64(1) << 20;

} // namespace

struct DvaCtenari::Pomocnik {
    // Members are initialized in declaration order, so bezPrubehu, tabulka and rozklad exist
    // before nacitani is built from them; the helper's loading copies the caller's settings but
    // reports no progress.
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
    // Runs on the helper thread. Any exception from decoding or parsing leaves dobre false, and
    // the first reader then meets the same fault itself.
    void cti()
    {
        bool dobre = false;
        try {
            CteckaTextu cteni(soubor, "UTF-8");
            for (;;) {
                // The cancel flag is looked at only between pieces, so zastav waits at most for
                // one piece to be parsed.
                if (zrusit.load())
                    break;
                const QByteArrayView kus = cteni.dalsi();
                if (kus.isEmpty()) {
                    rozklad.dokonci(nacitani);
                    dobre = true;
                    break;
                }
                rozklad.zpracuj(kus, nacitani);
                // Published for the main thread, whose progress reports add it in.
                zaznamu.store(tabulka.pocetZaznamu());
            }
        } catch (...) {
        }
        {
            // hotovo and uspech are set under the mutex so that the waiting predicate sees both
            // together; a cancel arriving after the last piece still counts as failure.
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

DvaCtenari::DvaCtenari(QIODevice& vstup, char oddelovac, TabulkaImportu& tabulka, NacitaniCsv& nacitani,
                       const MistniFormaty& formaty)
    : m_vstup(vstup), m_oddelovac(oddelovac), m_tabulka(tabulka), m_nacitani(nacitani), m_formaty(formaty)
{
}

DvaCtenari::~DvaCtenari()
{
    zastav();
}

void DvaCtenari::poPrvnimKusu(const CteckaTextu& cteni, qint64 precteno)
{
    const auto* soubor = qobject_cast<const QFile*>(&m_vstup);
    // Needs a real file (a second handle is opened by name), UTF-8 text, a header already passed
    // and at least two cores.
    if (!soubor || cteni.kodovani() != "UTF-8" || m_nacitani.vHlavicce() || QThread::idealThreadCount() < 2)
        return;
    const qint64 velikost = m_vstup.size();
    // The parser's positions leave out a UTF-8 byte order mark, so the boundary in text is the
    // file offset less these 3 bytes.
    const qint64 bom = cteni.bom() ? 3 : 0;
    const qint64 stred = velikost / 2;
    // Example: a 3 MiB file gives stred = 1.5 MiB; when the first piece already reaches past it,
    // one reader is enough.
    if (velikost < kDvaCtenariOd || stred <= precteno + bom)
        return;
    QFile hledani(soubor->fileName());
    if (!hledani.open(QIODevice::ReadOnly) || !hledani.seek(stred))
        return;
    // Only the first line feed within 1 MiB after the middle is used; it may lie inside a quoted
    // field, which naHranici later learns.
    const qsizetype lf = hledani.read(kHledaniHranice).indexOf('\n');
    if (lf < 0)
        return;
    const qint64 hranice = stred + lf + 1;
    auto p = std::make_unique<Pomocnik>(m_oddelovac, m_tabulka, m_nacitani, m_formaty);
    p->soubor.setFileName(soubor->fileName());
    // Returning here frees p while its thread is not yet started, so its destructor has nothing to
    // join.
    if (!p->soubor.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !p->soubor.seek(hranice))
        return;
    try {
        // The raw pointer stays valid for the thread's whole life because zastav joins before it
        // frees the helper.
        p->vlakno = std::thread([q = p.get()] { q->cti(); });
    } catch (const std::system_error&) {
        return; // no thread: one reader does
    }
    m_pomocnik = std::move(p);
    m_hraniceTextu = hranice - bom;
    m_nacitani.hlaseni().zapocitej(&m_pomocnik->zaznamu);
}

// zacatekZaznamu false means the boundary falls inside a record, so the helper's records are
// useless and the first reader reads on alone.
int DvaCtenari::naHranici(bool zacatekZaznamu)
{
    if (!zacatekZaznamu) {
        zastav();
        return 0;
    }
    Pomocnik& p = *m_pomocnik;
    for (;;) {
        {
            std::unique_lock<std::mutex> z(p.zamek);
            // Waiting in 20 ms slices lets progress be reported and a cancel be noticed while the
            // helper works.
            if (p.dohrano.wait_for(z, std::chrono::milliseconds(20), [&p] { return p.hotovo; }))
                break;
        }
        if (m_nacitani.hlaseni().maHlaseni() && !m_nacitani.hlaseni().hned(m_tabulka.pocetZaznamu())) {
            zastav();
            return -1;
        }
    }
    p.vlakno.join();
    // A failed helper gives 0: the first reader parses past the boundary and reports the fault
    // with the right line and record.
    if (!p.uspech) {
        zastav();
        return 0;
    }
    m_tabulka.pripoj(p.tabulka);
    // The numbers of the second half tell the columns' separators too.
    m_nacitani.plneni().cisla().spoj(p.nacitani.plneni().cisla());
    // Detaching the counter matters here: the helper's records are now in m_tabulka and would
    // otherwise be counted twice.
    zastav();
    return 1;
}

void DvaCtenari::zastav()
{
    if (!m_pomocnik)
        return;
    m_pomocnik->zrusit = true;
    if (m_pomocnik->vlakno.joinable())
        m_pomocnik->vlakno.join();
    // The progress object must drop the pointer before the helper holding the atomic is freed.
    m_nacitani.hlaseni().zapocitej(nullptr);
    m_pomocnik.reset();
}

} // namespace csv
