#include "data/razeni.h"

#include "sqlite/chyba.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// ------------------------------------------------------------ the keys

std::vector<KlicRazeni> klikNaSloupec(std::vector<KlicRazeni> klice, int sloupec, bool pridat)
{
    const auto klic = std::find_if(klice.begin(), klice.end(), [&](const KlicRazeni& k) { return k.sloupec == sloupec; });
    if (!pridat) {
        if (klice.size() == 1 && klic != klice.end())
            return klic->sestupne ? std::vector<KlicRazeni>{} : std::vector<KlicRazeni>{{sloupec, true}};
        return {{sloupec, false}};
    }
    if (klic == klice.end())
        klice.push_back({sloupec, false});
    else if (!klic->sestupne)
        klic->sestupne = true;
    else
        klice.erase(klic);
    return klice;
}

QString oznaceniRazeni(const std::vector<KlicRazeni>& klice, int sloupec)
{
    for (size_t i = 0; i < klice.size(); ++i) {
        if (klice[i].sloupec != sloupec)
            continue;
        QString s = klice[i].sestupne ? QStringLiteral(" ▼") : QStringLiteral(" ▲");
        if (klice.size() > 1)
            s += QString::number(i + 1);
        return s;
    }
    return {};
}

QString popisRazeni(const std::vector<KlicRazeni>& klice, int sloupec)
{
    for (size_t i = 0; i < klice.size(); ++i) {
        if (klice[i].sloupec != sloupec)
            continue;
        const QString smer = klice[i].sestupne ? QStringLiteral("sestupně") : QStringLiteral("vzestupně");
        if (klice.size() == 1)
            return QStringLiteral("řazeno ") + smer;
        return QStringLiteral("%1. klíč řazení, %2").arg(i + 1).arg(smer);
    }
    return {};
}

// ------------------------------------------------------------ work in threads

namespace {

// The state that the threads of one task share with the thread reporting it.
struct Rizeni {
    std::atomic<qint64> hotovo{0};
    std::atomic<qint64> celkem{0};
    std::atomic<bool> zrusit{false};
};

// Thrown inside the work once it is to stop.
struct Zruseno {};

inline void kontrola(const Rizeni& r)
{
    if (r.zrusit.load(std::memory_order_relaxed))
        throw Zruseno{};
}

// Runs prace in a thread of its own while this thread reports the progress;
// false when the callback cancelled. An exception of the work or of the
// callback passes through once the work has stopped.
template <typename F>
bool mimoVlakno(Rizeni& r, const Prubeh& prubeh, F&& prace)
{
    if (!prubeh.hlaseni) {
        try {
            prace();
        } catch (const Zruseno&) {
            return false;
        }
        return true;
    }
    if (!prubeh.hlaseni({0, r.celkem.load()}))
        return false;
    std::mutex zamek;
    std::condition_variable konec;
    bool hotovo = false;
    std::exception_ptr chyba;
    std::thread vlakno([&] {
        try {
            prace();
        } catch (...) {
            chyba = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> z(zamek);
            hotovo = true;
        }
        konec.notify_all();
    });
    bool zruseno = false;
    try {
        for (;;) {
            {
                std::unique_lock<std::mutex> z(zamek);
                if (konec.wait_for(z, std::chrono::milliseconds(qMax(prubeh.intervalMs, 1)), [&] { return hotovo; }))
                    break;
            }
            if (!zruseno && !prubeh.hlaseni({r.hotovo.load(), r.celkem.load()})) {
                zruseno = true;
                r.zrusit = true;
            }
        }
    } catch (...) {
        r.zrusit = true;
        vlakno.join();
        throw;
    }
    vlakno.join();
    if (chyba) {
        try {
            std::rethrow_exception(chyba);
        } catch (const Zruseno&) {
            return false;
        }
    }
    return !zruseno;
}

// The threads for work on n rows: a few when n is large.
int vlakenPro(qint64 n)
{
    return n >= 65536 ? int(qBound(1u, std::thread::hardware_concurrency(), 4u)) : 1;
}

// f(i) for i in [0, vlaken), each in a thread of its own (i == 0 in this
// one). The first exception of a part that is not a stop passes through once
// every part has ended.
template <typename F>
void veVlaknech(int vlaken, Rizeni& r, F&& f)
{
    if (vlaken <= 1) {
        f(0);
        return;
    }
    std::vector<std::exception_ptr> chyby(static_cast<size_t>(vlaken));
    const auto cast = [&](int i) {
        try {
            f(i);
        } catch (...) {
            chyby[size_t(i)] = std::current_exception();
            r.zrusit = true;
        }
    };
    std::vector<std::thread> vlakna;
    for (int i = 1; i < vlaken; ++i) {
        try {
            vlakna.emplace_back(cast, i);
        } catch (const std::system_error&) {
            cast(i); // no thread to be had: this one does that part
        }
    }
    cast(0);
    for (std::thread& v : vlakna)
        v.join();
    std::exception_ptr zastaveni;
    for (const std::exception_ptr& e : chyby) {
        if (!e)
            continue;
        try {
            std::rethrow_exception(e);
        } catch (const Zruseno&) {
            zastaveni = e;
        }
    }
    if (zastaveni)
        std::rethrow_exception(zastaveni);
}

// Splits [0, n) among the threads of vlakenPro(n): f(od, po).
template <typename F>
void paralelne(qint64 n, Rizeni& r, F&& f)
{
    const int vlaken = vlakenPro(n);
    veVlaknech(vlaken, r, [&](int i) { f(n * i / vlaken, n * (i + 1) / vlaken); });
}

// ------------------------------------------------------------ the sort

// A row being sorted: 12 bytes of its key (k1, then k2, both compared as
// unsigned numbers, so as the key's bytes) and its stored row.
struct Zaznam {
    quint64 k1;
    quint32 k2;
    quint32 radek;
};
static_assert(sizeof(Zaznam) == 16);

inline bool podleKlice(const Zaznam& a, const Zaznam& b)
{
    if (a.k1 != b.k1)
        return a.k1 < b.k1;
    if (a.k2 != b.k2)
        return a.k2 < b.k2;
    return a.radek < b.radek;
}

inline bool stejnyKlic(const Zaznam& a, const Zaznam& b)
{
    return a.k1 == b.k1 && a.k2 == b.k2;
}

inline void ulozKlic(Zaznam& z, const quint8* b, bool sestupne)
{
    quint64 k1 = 0;
    for (int i = 0; i < 8; ++i)
        k1 = (k1 << 8) | b[i];
    quint32 k2 = 0;
    for (int i = 8; i < 12; ++i)
        k2 = (k2 << 8) | b[i];
    z.k1 = sestupne ? ~k1 : k1;
    z.k2 = sestupne ? ~k2 : k2;
}

// The bytes of the key a text's sort key is compared by in one round.
constexpr int kBajtuKlice = 12;
// Past this many bytes of equal sort keys, the texts are compared whole.
constexpr int kNejvicBajtuKlicu = 120;

class Razeni {
public:
    // paralelni: the work may be spread among threads (the first Razeni of
    // a sort; those of its threads keep to their own).
    Razeni(const SadaVysledku& sada, const std::vector<KlicRazeni>& klice, const QLocale& mistni, Rizeni& r,
           bool paralelni)
        : m_sada(sada), m_klice(klice), m_mistni(mistni), m_r(r), m_paralelni(paralelni), m_razeni(mistni)
    {
    }

    // Sorts by the keys from the k-th on.
    void serad(Zaznam* z, qint64 n, size_t k, bool hlasit)
    {
        const int sloupec = m_klice[k].sloupec;
        const bool sestupne = m_klice[k].sestupne;
        // The storage classes apart, in their order (reversed when
        // descending); within each the values by their kind.
        qint64 vTride[4] = {0, 0, 0, 0};
        for (qint64 i = 0; i < n; ++i) {
            const int trida = tridaHodnoty(bunka(z[i].radek, sloupec).typ);
            z[i].k2 = quint32(trida);
            ++vTride[trida];
        }
        kontrola(m_r);
        qint64 zacatek = 0;
        for (int i = 0; i < 4; ++i) {
            const int trida = sestupne ? 3 - i : i;
            const qint64 m = vTride[trida];
            if (m == 0)
                continue;
            Zaznam* usek = z + zacatek;
            if (m < n - zacatek)
                std::partition(usek, z + n, [&](const Zaznam& x) { return x.k2 == quint32(trida); });
            switch (trida) {
            case 0:
                dokonci(usek, m, k, false);
                hlas(m, hlasit);
                break;
            case 1: seradCisla(usek, m, k, hlasit); break;
            case 2:
                if (m_razeni.bajtove())
                    seradBajty(usek, m, k, hlasit);
                else
                    seradTexty(usek, m, k, hlasit);
                break;
            default: seradBajty(usek, m, k, hlasit); break;
            }
            zacatek += m;
            kontrola(m_r);
        }
    }

    // Groups of equal key bytes [od, od + 12) of texts: those whose sort
    // keys go on are sorted by their next bytes.
    void upresniTexty(Zaznam* z, qint64 n, size_t k, int od)
    {
        const int sloupec = m_klice[k].sloupec;
        const bool sestupne = m_klice[k].sestupne;
        skupiny(z, n, [&](Zaznam* s, qint64 m) {
            const quint32 posledni = sestupne ? ~s[0].k2 : s[0].k2;
            if ((posledni & 0xFF) == 0 || stejneBajty(s, m, sloupec)) {
                dokonci(s, m, k, true); // the whole keys are equal
                return;
            }
            const int dal = od + kBajtuKlice;
            if (dal >= kNejvicBajtuKlicu) {
                seradPorovnanim(s, m, k);
                return;
            }
            quint8 b[kBajtuKlice];
            for (qint64 i = 0; i < m; ++i) {
                m_razeni.castKlice(bunka(s[i].radek, sloupec).bajty(), dal, b, kBajtuKlice);
                ulozKlic(s[i], b, sestupne);
                if ((i & 1023) == 1023)
                    kontrola(m_r);
            }
            std::sort(s, s + m, podleKlice);
            upresniTexty(s, m, k, dal);
        });
    }

private:
    const Bunka& bunka(quint32 radek, int sloupec) const { return m_sada.bunka(radek, sloupec); }

    // Rows equal by the k-th key: by the next key, else by their stored
    // order (which they may have already: vPoradiRadku).
    void dokonci(Zaznam* z, qint64 n, size_t k, bool vPoradiRadku)
    {
        if (n < 2)
            return;
        if (k + 1 < m_klice.size())
            serad(z, n, k + 1, false);
        else if (!vPoradiRadku)
            std::sort(z, z + n, [](const Zaznam& a, const Zaznam& b) { return a.radek < b.radek; });
    }

    void hlas(qint64 pocet, bool hlasit)
    {
        if (hlasit)
            m_r.hotovo += pocet;
    }

    void seradCisla(Zaznam* z, qint64 n, size_t k, bool hlasit)
    {
        const int sloupec = m_klice[k].sloupec;
        const bool sestupne = m_klice[k].sestupne;
        bool cela = true;
        bool realna = true;
        qint64 nejmensi = std::numeric_limits<qint64>::max();
        qint64 nejvetsi = std::numeric_limits<qint64>::min();
        for (qint64 i = 0; i < n; ++i) {
            const Bunka& b = bunka(z[i].radek, sloupec);
            if (b.typ == SQLITE_INTEGER) {
                realna = false;
                nejmensi = qMin(nejmensi, b.cislo);
                nejvetsi = qMax(nejvetsi, b.cislo);
            } else {
                cela = false;
            }
        }
        kontrola(m_r);
        if (cela && quint64(nejvetsi) - quint64(nejmensi) <= 0xFFFFFFFFu) {
            seradMalaCela(z, n, k, nejmensi, quint64(nejvetsi) - quint64(nejmensi), hlasit);
            return;
        }
        for (qint64 i = 0; i < n; ++i) {
            const Bunka& b = bunka(z[i].radek, sloupec);
            quint64 u;
            if (cela) {
                u = quint64(b.cislo) ^ (quint64(1) << 63);
            } else {
                // A double's bits in the order of its value; with integers
                // among the reals only an approximation, made exact below.
                double d = b.typ == SQLITE_INTEGER ? double(b.cislo) : b.realne;
                if (d == 0)
                    d = 0; // -0 is 0
                std::memcpy(&u, &d, sizeof u);
                u = (u >> 63) ? ~u : u | (quint64(1) << 63);
            }
            z[i].k1 = sestupne ? ~u : u;
            z[i].k2 = 0;
            if ((i & 4095) == 4095) {
                kontrola(m_r);
                hlas(4096, hlasit);
            }
        }
        hlas(n & 4095, hlasit);
        std::sort(z, z + n, podleKlice);
        skupiny(z, n, [&](Zaznam* s, qint64 m) {
            if (cela || realna)
                dokonci(s, m, k, true);
            else
                seradPorovnanim(s, m, k);
        });
    }

    // Integers within 2^32 of each other: the value and the stored row in
    // one 64-bit number, sorted by its bits (radix sort) in the rows' own
    // memory: the numbers in its front half, the sort's second copy in the
    // back half.
    void seradMalaCela(Zaznam* z, qint64 n, size_t k, qint64 nejmensi, quint64 rozsah, bool hlasit)
    {
        const int sloupec = m_klice[k].sloupec;
        const bool sestupne = m_klice[k].sestupne;
        quint32 nejvetsiRadek = 0;
        for (qint64 i = 0; i < n; ++i)
            nejvetsiRadek = qMax(nejvetsiRadek, z[i].radek);
        const auto bitu = [](quint64 x) { return x == 0 ? 0 : 64 - qCountLeadingZeroBits(x); };
        const int bituRadku = bitu(nejvetsiRadek);
        const int bituCelkem = bituRadku + bitu(rozsah);
        auto* u = reinterpret_cast<quint64*>(z);
        // u[i] lies within z[i / 2]: each row is read before its place is
        // written.
        for (qint64 i = 0; i < n; ++i) {
            const quint32 radek = z[i].radek;
            quint64 v = quint64(bunka(radek, sloupec).cislo) - quint64(nejmensi);
            if (sestupne)
                v = rozsah - v;
            u[i] = (v << bituRadku) | radek;
            if ((i & 4095) == 4095) {
                kontrola(m_r);
                hlas(4096, hlasit);
            }
        }
        hlas(n & 4095, hlasit);
        quint64* a = u;
        quint64* b = u + n;
        constexpr int kBituCislice = 11;
        std::vector<qint64> pocty(size_t(1) << kBituCislice);
        for (int posun = 0; posun < bituCelkem; posun += kBituCislice) {
            std::fill(pocty.begin(), pocty.end(), 0);
            const quint64 maska = (quint64(1) << kBituCislice) - 1;
            for (qint64 i = 0; i < n; ++i)
                ++pocty[size_t((a[i] >> posun) & maska)];
            qint64 soucet = 0;
            for (qint64& p : pocty)
                soucet += std::exchange(p, soucet);
            for (qint64 i = 0; i < n; ++i)
                b[pocty[size_t((a[i] >> posun) & maska)]++] = a[i];
            std::swap(a, b);
            kontrola(m_r);
        }
        if (a != u)
            std::memcpy(u, a, size_t(n) * sizeof(quint64));
        // Back from the end: z[i] covers u[2i] and u[2i + 1], read before.
        const quint64 maskaRadku = (quint64(1) << bituRadku) - 1;
        for (qint64 i = n - 1; i >= 0; --i) {
            const quint64 x = u[i];
            z[i].radek = quint32(x & maskaRadku);
            z[i].k1 = x >> bituRadku;
            z[i].k2 = 0;
        }
        if (k + 1 < m_klice.size())
            skupiny(z, n, [&](Zaznam* s, qint64 m) { dokonci(s, m, k, true); });
    }

    void seradTexty(Zaznam* z, qint64 n, size_t k, bool hlasit)
    {
        const int sloupec = m_klice[k].sloupec;
        const bool sestupne = m_klice[k].sestupne;
        const auto klice = [&](qint64 od, qint64 po) {
            // Each thread with a collator of its own.
            const RazeniTextu razeni(m_mistni);
            quint8 b[kBajtuKlice];
            for (qint64 i = od; i < po; ++i) {
                razeni.castKlice(bunka(z[i].radek, sloupec).bajty(), 0, b, kBajtuKlice);
                ulozKlic(z[i], b, sestupne);
                if (((i - od) & 1023) == 1023) {
                    kontrola(m_r);
                    hlas(1024, hlasit);
                }
            }
            hlas((po - od) & 1023, hlasit);
        };
        if (m_paralelni)
            paralelne(n, m_r, klice);
        else
            klice(0, n);
        std::sort(z, z + n, podleKlice);
        const int vlaken = m_paralelni ? vlakenPro(n) : 1;
        if (vlaken == 1) {
            upresniTexty(z, n, k, 0);
            return;
        }
        // The groups of equal bytes among the threads: parts of about equal
        // size, each ending where a group ends.
        std::vector<qint64> hranice{0};
        for (int i = 1; i < vlaken; ++i) {
            qint64 h = qMax(hranice.back(), n * i / vlaken);
            while (h > 0 && h < n && stejnyKlic(z[h - 1], z[h]))
                ++h;
            hranice.push_back(h);
        }
        hranice.push_back(n);
        veVlaknech(vlaken, m_r, [&](int i) {
            Razeni vlastni(m_sada, m_klice, m_mistni, m_r, false);
            vlastni.upresniTexty(z + hranice[size_t(i)], hranice[size_t(i) + 1] - hranice[size_t(i)], k, 0);
        });
    }

    bool stejneBajty(const Zaznam* z, qint64 n, int sloupec) const
    {
        const QByteArrayView prvni = bunka(z[0].radek, sloupec).bajty();
        for (qint64 i = 1; i < n; ++i)
            if (bunka(z[i].radek, sloupec).bajty() != prvni)
                return false;
        return true;
    }

    // Texts under the C settings and BLOBs: their first bytes, then the
    // whole values where those are equal.
    void seradBajty(Zaznam* z, qint64 n, size_t k, bool hlasit)
    {
        const int sloupec = m_klice[k].sloupec;
        const bool sestupne = m_klice[k].sestupne;
        for (qint64 i = 0; i < n; ++i) {
            const QByteArrayView t = bunka(z[i].radek, sloupec).bajty();
            quint8 b[kBajtuKlice] = {};
            if (!t.isEmpty())
                std::memcpy(b, t.data(), size_t(qMin<qsizetype>(t.size(), kBajtuKlice)));
            ulozKlic(z[i], b, sestupne);
            if ((i & 4095) == 4095) {
                kontrola(m_r);
                hlas(4096, hlasit);
            }
        }
        hlas(n & 4095, hlasit);
        std::sort(z, z + n, podleKlice);
        skupiny(z, n, [&](Zaznam* s, qint64 m) { seradPorovnanim(s, m, k); });
    }

    // Values of one storage class compared whole, then the rows equal by them.
    void seradPorovnanim(Zaznam* z, qint64 n, size_t k)
    {
        const int sloupec = m_klice[k].sloupec;
        const int smer = m_klice[k].sestupne ? -1 : 1;
        const auto porovnej = [&](const Zaznam& a, const Zaznam& b) {
            return smer * porovnejBunky(bunka(a.radek, sloupec), bunka(b.radek, sloupec), m_razeni);
        };
        std::sort(z, z + n, [&](const Zaznam& a, const Zaznam& b) {
            const int c = porovnej(a, b);
            return c < 0 || (c == 0 && a.radek < b.radek);
        });
        kontrola(m_r);
        qint64 i = 0;
        while (i < n) {
            qint64 j = i + 1;
            while (j < n && porovnej(z[i], z[j]) == 0)
                ++j;
            if (j - i > 1)
                dokonci(z + i, j - i, k, true);
            i = j;
        }
    }

    // f(group, size) for each run of two or more rows with the same key bytes.
    template <typename F>
    void skupiny(Zaznam* z, qint64 n, F&& f)
    {
        qint64 i = 0;
        while (i < n) {
            qint64 j = i + 1;
            while (j < n && stejnyKlic(z[i], z[j]))
                ++j;
            if (j - i > 1)
                f(z + i, j - i);
            i = j;
        }
    }

    const SadaVysledku& m_sada;
    const std::vector<KlicRazeni>& m_klice;
    const QLocale& m_mistni;
    Rizeni& m_r;
    const bool m_paralelni;
    RazeniTextu m_razeni;
};

struct UvolneniPameti {
    void operator()(void* p) const noexcept { std::free(p); }
};

Chyba chybaPameti()
{
    return Chyba(QStringLiteral("Na seřazení a filtr výsledku není dost paměti."));
}

} // namespace

std::optional<PoradiRadku> spoctiPoradi(const SadaVysledku& sada, const std::vector<KlicRazeni>& klice,
                                        const std::vector<FiltrSloupce>& filtry, const QLocale& mistni,
                                        const Prubeh& prubeh, const PoradiRadku* zaklad)
{
    const qint64 ulozeno = sada.ulozeno();
    if (ulozeno > qint64(std::numeric_limits<quint32>::max()))
        throw Chyba(QStringLiteral("Výsledek má příliš mnoho řádků na řazení a filtr (nejvýše %1).")
                        .arg(std::numeric_limits<quint32>::max()));
    for (const KlicRazeni& k : klice)
        if (k.sloupec < 0 || k.sloupec >= sada.pocetPoli())
            throw Chyba(QStringLiteral("Výsledek nemá sloupec č. %1.").arg(k.sloupec + 1));
    for (const FiltrSloupce& f : filtry)
        if (f.sloupec < 0 || f.sloupec >= sada.pocetPoli())
            throw Chyba(QStringLiteral("Výsledek nemá sloupec č. %1.").arg(f.sloupec + 1));

    const bool filtrovat = !zaklad && !filtry.empty();
    const qint64 radku = zaklad ? zaklad->size() : ulozeno;
    Rizeni r;
    r.celkem = (filtrovat ? ulozeno : 0) + (klice.empty() ? 0 : radku);

    std::unique_ptr<Zaznam, UvolneniPameti> pamet(
        static_cast<Zaznam*>(std::malloc(size_t(qMax<qint64>(radku, 1)) * sizeof(Zaznam))));
    if (!pamet)
        throw chybaPameti();
    Zaznam* z = pamet.get();
    qint64 pocet = 0;

    bool hotovo = false;
    try {
        hotovo = mimoVlakno(r, prubeh, [&] {
            if (zaklad) {
                for (qint64 i = 0; i < radku; ++i)
                    z[i].radek = (*zaklad)[i];
                pocet = radku;
            } else if (!filtrovat) {
                for (qint64 i = 0; i < radku; ++i)
                    z[i].radek = quint32(i);
                pocet = radku;
            } else {
                // Each part of the rows fills the records from its own
                // start; the parts are then moved together.
                std::vector<std::pair<qint64, qint64>> casti;
                std::mutex zamek;
                paralelne(ulozeno, r, [&](qint64 od, qint64 po) {
                    VyhodnoceniFiltru vyhodnoceni(sada, mistni);
                    // Regular expressions of this thread's own.
                    std::vector<FiltrSloupce> podminky = filtry;
                    for (FiltrSloupce& f : podminky)
                        if (f.podminka.druh == PodminkaFiltru::Druh::Vyraz)
                            f.podminka.vyraz = QRegularExpression(f.podminka.vyraz.pattern(),
                                                                  f.podminka.vyraz.patternOptions());
                    qint64 m = od;
                    for (qint64 radek = od; radek < po; ++radek) {
                        bool plati = true;
                        for (const FiltrSloupce& f : podminky)
                            if (!vyhodnoceni.splnuje(f.podminka, radek, f.sloupec)) {
                                plati = false;
                                break;
                            }
                        if (plati)
                            z[m++].radek = quint32(radek);
                        // A condition may cost much (a regular expression
                        // on a long text): a stop is looked for every row.
                        kontrola(r);
                        if (((radek - od) & 63) == 63)
                            r.hotovo += 64;
                    }
                    r.hotovo += (po - od) & 63;
                    std::lock_guard<std::mutex> zz(zamek);
                    casti.emplace_back(od, m);
                });
                std::sort(casti.begin(), casti.end());
                for (const auto& [od, po] : casti) {
                    if (od != pocet)
                        std::memmove(z + pocet, z + od, size_t(po - od) * sizeof(Zaznam));
                    pocet += po - od;
                }
                r.celkem = ulozeno + (klice.empty() ? 0 : pocet);
            }
            if (!klice.empty()) {
                Razeni razeni(sada, klice, mistni, r, true);
                razeni.serad(z, pocet, 0, true);
            } else if (zaklad) {
                // Without keys the rows go back to their stored order.
                std::sort(z, z + pocet, [](const Zaznam& a, const Zaznam& b) { return a.radek < b.radek; });
            }
        });
    } catch (const std::bad_alloc&) {
        throw chybaPameti();
    } catch (const std::system_error&) {
        throw chybaPameti();
    }
    if (!hotovo)
        return std::nullopt;

    // The stored rows into the front of the same memory (each number is
    // read before its place is written), the rest given back.
    auto* radky = reinterpret_cast<quint32*>(z);
    for (qint64 i = 0; i < pocet; ++i) {
        const quint32 radek = z[i].radek;
        radky[i] = radek;
    }
    return PoradiRadku::prevezmi(reinterpret_cast<quint32*>(pamet.release()), pocet);
}

// ------------------------------------------------------------ finding

Nalez najdi(const SadaVysledku& sada, const std::vector<std::optional<PodminkaFiltru>>& podminky, qint64 zaznam,
            int sloupec, bool vpred, const QLocale& mistni, const Prubeh& prubeh)
{
    Nalez nalez;
    const qint64 zaznamu = sada.pocetZaznamu();
    const int sloupcu = qMin(sada.pocetPoli(), int(podminky.size()));
    if (zaznamu == 0 || sloupcu == 0 || sada.pocetPoli() != int(podminky.size()))
        return nalez;
    const qint64 bunek = zaznamu * sloupcu;
    qint64 start;
    if (zaznam < 0 || zaznam >= zaznamu || sloupec < 0 || sloupec >= sloupcu)
        start = vpred ? -1 : bunek;
    else
        start = zaznam * sloupcu + sloupec;
    Rizeni r;
    r.celkem = zaznamu;
    const bool hotovo = mimoVlakno(r, prubeh, [&] {
        VyhodnoceniFiltru vyhodnoceni(sada, mistni);
        for (qint64 krok = 1; krok <= bunek; ++krok) {
            qint64 i = vpred ? start + krok : start - krok;
            bool kolem = false;
            if (i >= bunek) {
                i -= bunek;
                kolem = true;
            } else if (i < 0) {
                i += bunek;
                kolem = true;
            }
            const int s = int(i % sloupcu);
            if (const auto& p = podminky[size_t(s)]) {
                const qint64 z = i / sloupcu;
                if (vyhodnoceni.splnuje(*p, sada.ulozenyRadek(z), s)) {
                    nalez.stav = Nalez::Stav::Nalezeno;
                    nalez.zaznam = z;
                    nalez.sloupec = s;
                    nalez.kolemKonce = kolem && start >= 0 && start < bunek;
                    return;
                }
            }
            kontrola(r);
            if ((krok & 63) == 0)
                r.hotovo = krok / sloupcu;
        }
    });
    if (!hotovo)
        nalez.stav = Nalez::Stav::Zruseno;
    return nalez;
}
