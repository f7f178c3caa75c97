#include "import/cteni_xml.h"

#include "import/ctenar_xml.h"
#include "sqlite/chyba.h"

#include <QThread>

#include <system_error>

using namespace cteni_xml;

namespace {

// A file at least this long is read by two threads, from its start and from
// a record start near its middle, when the machine has two cores.
constexpr qint64 kDvaCtenariOd = qint64(2) << 20;
// How far past the middle a record start is looked for.
constexpr qint64 kHledaniHranice = qint64(1) << 20;

} // namespace

bool Cteni::hlas()
{
    if (!m_prubeh->hlaseni || m_hodiny.elapsed() < m_prubeh->intervalMs)
        return true;
    m_hodiny.restart();
    const qint64 zaznamu = m_tabulka.pocetZaznamu() + (m_pomocnik ? m_pomocnik->zaznamu.load() : 0);
    return m_prubeh->hlaseni({zaznamu, -1});
}

// Starts the helper on the second half of a large UTF-8 file, at the first
// start tag of a record (named as the first record) after the middle.
void Cteni::zkusRozdelit(const QString& soubor, qint64 velikost)
{
    // (The parser's byte index must count past 4 GiB.)
    if constexpr (sizeof(XML_Index) < sizeof(qint64))
        return;
    if (velikost < kDvaCtenariOd || QThread::idealThreadCount() < 2 || m_hloubka < 1 || m_jmenoZaznamu.isEmpty())
        return;
    if (m_utf16 || (!m_kodovani.isEmpty() && m_kodovani.compare("UTF-8", Qt::CaseInsensitive) != 0))
        return;
    const qint64 stred = velikost / 2;
    if (stred <= m_precteno)
        return;
    QFile hledani(soubor);
    if (!hledani.open(QIODevice::ReadOnly) || !hledani.seek(stred))
        return;
    const QByteArray okno = hledani.read(kHledaniHranice);
    const QByteArray hledany = '<' + m_jmenoZaznamu;
    qsizetype i = 0;
    for (;;) {
        i = okno.indexOf(hledany, i);
        if (i < 0 || i + hledany.size() >= okno.size())
            return;
        const char za = okno[i + hledany.size()];
        if (za == '>' || za == '/' || za == ' ' || za == '\t' || za == '\r' || za == '\n')
            break;
        ++i;
    }
    const qint64 hranice = stred + i;
    // The helper's parser reads the root's start tag first: it is then where
    // this one is at the start of a record.
    auto pomocnik = std::make_unique<Pomocnik>(m_tabulka, hranice, '<' + m_jmenoKorene + '>');
    pomocnik->soubor.setFileName(soubor);
    if (!pomocnik->soubor.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !pomocnik->soubor.seek(hranice))
        return;
    try {
        pomocnik->spust(m_formaty, m_kodovani);
    } catch (const std::system_error&) {
        return; // no thread: one reader does
    }
    m_pomocnik = std::move(pomocnik);
}

// This reader has reached the helper's start: waits for the helper (the
// progress told meanwhile) and takes over its records, or its error with the
// record's number and the place counted in the whole file.
bool Cteni::dokonciSPomocnikem()
{
    Pomocnik& p = *m_pomocnik;
    while (!p.pockej(std::chrono::milliseconds(20))) {
        if (!hlas()) {
            m_pomocnik.reset();
            m_tabulka.vyprazdni();
            return false;
        }
    }
    p.vlakno.join();
    if (p.vyjimka)
        std::rethrow_exception(p.vyjimka);
    if (p.chyba) {
        ChybaCteni e = *p.chyba;
        if (e.vZaznamu) {
            m_tabulka.pripoj(p.tabulka);
            e.zaznam += m_cisloZaznamu;
        } else if (e.radek <= 1) {
            // The first line of the helper's part starts with the root's start tag.
            qint64 predpona = 0;
            for (const char c : p.predpona)
                predpona += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            e.radek = m_radekHranice;
            e.sloupec = quint64(qMax(qint64(0), qint64(m_sloupecHranice) + qint64(e.sloupec) - predpona));
        } else {
            e.radek += m_radekHranice - 1;
        }
        m_pomocnik.reset();
        throw e;
    }
    m_tabulka.pripoj(p.tabulka);
    m_pomocnik.reset();
    return true;
}

bool Cteni::ctiSoubor(const QString& soubor, QIODevice& vstup, const Prubeh& prubeh)
{
    m_prubeh = &prubeh;
    m_hodiny.start();
    if (prubeh.hlaseni && !prubeh.hlaseni({0, -1}))
        return false;
    vytvorParser(nullptr);
    bool prvni = true;
    for (;;) {
        const bool konec = ctiBlok(vstup);
        if (m_naHranici)
            return dokonciSPomocnikem();
        if (m_znovuJakoUtf8) {
            // Another name of UTF-8 in the declaration: nothing has been read
            // but the declaration, which is read again.
            m_znovuJakoUtf8 = false;
            if (!vstup.seek(0))
                chybaCteni(QStringLiteral("soubor nelze číst: %1").arg(vstup.errorString()), 1, 0);
            vytvorParser("UTF-8");
            m_precteno = 0;
            continue;
        }
        if (konec) {
            m_pomocnik.reset();
            return true;
        }
        if (prvni) {
            prvni = false;
            if (!soubor.isEmpty())
                zkusRozdelit(soubor, vstup.size());
        }
        if (!hlas()) {
            m_pomocnik.reset();
            m_tabulka.vyprazdni();
            return false;
        }
    }
}

void Cteni::ctiCast(QFile& vstup, const QByteArray& predpona, const QByteArray& kodovani,
                    const std::atomic<bool>& zrusit, std::atomic<qint64>& zaznamu)
{
    m_kodovani = kodovani;
    vytvorParser("UTF-8");
    if (XML_Parse(m_parser, predpona.constData(), int(predpona.size()), XML_FALSE) != XML_STATUS_OK || m_zastaveno)
        chybaParseru();
    m_precteno = predpona.size();
    while (!zrusit.load()) {
        const bool konec = ctiBlok(vstup);
        zaznamu.store(m_tabulka.pocetZaznamu());
        if (konec)
            return;
    }
}

namespace {

// Reads from the device; the file's name, when there is one, lets a large
// file be read by two threads.
bool nacti(const QString& soubor, QIODevice& vstup, TabulkaImportu& tabulka, const MistniFormaty& formaty,
           const Prubeh& prubeh)
{
    tabulka.vyprazdni();
    try {
        Cteni cteni(tabulka, formaty);
        return cteni.ctiSoubor(soubor, vstup, prubeh);
    } catch (const ChybaCteni& e) {
        // A reading that ends with an error leaves no records: a part of the
        // file must not pass for the whole of it.
        tabulka.vyprazdni();
        throw Chyba(e.zprava());
    }
}

} // namespace

bool Nacist_XML(const QString& soubor, TabulkaImportu& tabulka, const MistniFormaty& formaty,
                const Prubeh& prubeh)
{
    tabulka.vyprazdni();
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Chyba(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(soubor, f.errorString()));
    return nacti(soubor, f, tabulka, formaty, prubeh);
}

bool Nacist_XML(QIODevice& vstup, TabulkaImportu& tabulka, const MistniFormaty& formaty,
                const Prubeh& prubeh)
{
    return nacti(QString(), vstup, tabulka, formaty, prubeh);
}
