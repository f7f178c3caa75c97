#pragma once

// The XML reader's internals: one reader (Cteni) that streams a file, or a
// part of it, through expat into the in-memory table, and the helper that
// runs a second reader on the second half of a large file in a thread of its
// own. The reader's element handlers are in ctenar_xml.cpp, the coordination
// of the two readers in cteni_xml.cpp.

#include "import/cteni_xml.h"
#include "import/kodovani_a_zpravy_xml.h"

#include <QElapsedTimer>
#include <QFile>

#include <expat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace cteni_xml {

// The largest value SQLite stores by default.
constexpr qsizetype kNejdelsiHodnota = 1000000000;
// Of a text too long to be a value only its start is kept, for the message.
constexpr qsizetype kZacatekDlouheho = 256;
// Elements open at once (the parser keeps about 150 bytes for each).
constexpr int kNejvetsiHloubka = 1 << 18;
// A text value at least this long is handed to the table whole, not copied.
constexpr qsizetype kDlouhyText = 1 << 20;

// Text gathered from the pieces that the parser hands over (UTF-8): the
// first delka bytes of bajty, which only grows. Beyond the longest value only
// its start is kept, with a mark.
struct Sber {
    QByteArray bajty;
    qsizetype delka = 0;
    bool prilisDlouhy = false;

    QByteArrayView text() const { return QByteArrayView(bajty.constData(), delka); }
    void vymaz()
    {
        delka = 0;
        prilisDlouhy = false;
    }
    void pridej(const char* s, int n)
    {
        if (prilisDlouhy)
            return;
        const qsizetype nova = delka + n;
        if (nova > bajty.size()) {
            if (nova > kNejdelsiHodnota) {
                bajty.truncate(qMin(delka, kZacatekDlouheho));
                bajty.squeeze();
                delka = bajty.size();
                prilisDlouhy = true;
                return;
            }
            bajty.resize(qMax(qMax(nova, qsizetype(64)), qMin(2 * bajty.size(), kNejdelsiHodnota)));
        }
        std::memcpy(bajty.data() + delka, s, size_t(n));
        delka = nova;
    }
    // The text as a byte array of its own, to be kept.
    QByteArray vezmi()
    {
        bajty.truncate(delka);
        QByteArray vysledek = std::move(bajty);
        bajty = QByteArray();
        delka = 0;
        return vysledek;
    }
};

// The kind of a child node of a value element.
enum class Uzel : quint8 { Zadny, Text, Jiny };

// The value element being read: its column, its first child node and its
// first child node that is not a text of white space only (which does not
// count once the element holds an element).
struct Hodnota {
    int sloupec = -1;
    Uzel prvni = Uzel::Zadny;
    Uzel prvniPlny = Uzel::Zadny;
    bool plnyJePrvni = false;
    bool maPrvek = false;
    Sber textPrvniho;
    Sber textPlneho;
    // The text node (or CDATA section) being gathered: the parser hands a
    // node over in several pieces.
    bool vTextu = false;
    bool textJenMezery = true;
    Sber text;

    void zacni(int s)
    {
        sloupec = s;
        prvni = prvniPlny = Uzel::Zadny;
        maPrvek = vTextu = false;
        text.vymaz();
        // A long text of an earlier value is not held on to.
        for (Sber* b : {&textPrvniho, &textPlneho, &text})
            if (b->bajty.capacity() > kDlouhyText)
                *b = Sber();
    }
    bool potrebujeText() const { return prvni == Uzel::Zadny || prvniPlny == Uzel::Zadny; }
    // The buffers are swapped, not copied: no allocation per value.
    void pridejUzel(Uzel druh, bool jenMezery, Sber* obsah)
    {
        if (prvni == Uzel::Zadny) {
            prvni = druh;
            if (obsah)
                std::swap(textPrvniho, *obsah);
            if (!jenMezery) {
                prvniPlny = druh;
                plnyJePrvni = true;
            }
            return;
        }
        if (!jenMezery && prvniPlny == Uzel::Zadny) {
            prvniPlny = druh;
            plnyJePrvni = false;
            if (obsah)
                std::swap(textPlneho, *obsah);
        }
    }
    void ukonciText()
    {
        if (!vTextu)
            return;
        vTextu = false;
        pridejUzel(Uzel::Text, textJenMezery, &text);
        text.vymaz();
    }
    // White space only is a value in an element without elements inside.
    Uzel uzel() const { return maPrvek ? prvniPlny : prvni; }
    Sber& hodnota() { return maPrvek && !plnyJePrvni ? textPlneho : textPrvniho; }
};

struct ZrusParser {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

struct Pomocnik;

class Cteni {
public:
    Cteni(TabulkaImportu& tabulka, const MistniFormaty& formaty);
    ~Cteni();
    Cteni(const Cteni&) = delete;
    Cteni& operator=(const Cteni&) = delete;

    // Reads the whole file; a large one in two halves, the second half by a
    // helper thread. False when the progress callback cancelled (the table
    // then holds no records). Throws ChybaCteni.
    bool ctiSoubor(const QString& soubor, QIODevice& vstup, const Prubeh& prubeh);
    // (In the helper thread.) Reads the file from its position on to its
    // end, after the root's start tag given as predpona, until cancelled.
    void ctiCast(QFile& vstup, const QByteArray& predpona, const QByteArray& kodovani,
                 const std::atomic<bool>& zrusit, std::atomic<qint64>& zaznamu);

private:
    // The parser calls these through obsluha(), which stops it on an error.
    void zacatekPrvku(const XML_Char* jmeno, const XML_Char** atributy);
    void konecPrvku(const XML_Char* jmeno);
    void znaky(const XML_Char* s, int delka);
    void zacatekCdata();
    void konecCdata();
    void jinyUzel();
    void komentar(const XML_Char*) { jinyUzel(); }
    void instrukce(const XML_Char*, const XML_Char*) { jinyUzel(); }
    void deklaraceXml(const XML_Char*, const XML_Char* kodovani, int)
    {
        if (kodovani)
            m_kodovani = kodovani;
    }
    void definiceTypu(const XML_Char*, const XML_Char*, const XML_Char*, int) { zastavCteni(zpravaDtd()); }
    void deklaraceEntity(const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                         const XML_Char*, const XML_Char*)
    {
        zastavCteni(zpravaDtd());
    }

    template <auto metoda, typename... A>
    static void XMLCALL obsluha(void* data, A... argumenty)
    {
        Cteni* cteni = static_cast<Cteni*>(data);
        if (cteni->m_zastaveno)
            return;
        try {
            (cteni->*metoda)(argumenty...);
        } catch (...) {
            cteni->m_vyjimka = std::current_exception();
            cteni->zastav();
        }
    }
    static int XMLCALL nezname(void* data, const XML_Char* jmeno, XML_Encoding* info);

    void vytvorParser(const char* kodovani);
    void prepniZnaky();
    bool ctiBlok(QIODevice& vstup);
    void zkusRozdelit(const QString& soubor, qint64 velikost);
    bool dokonciSPomocnikem();
    void zastav();
    void zastavCteni(const QString& popis);
    int sloupecPrvku(const char* jmeno);
    void zacniZaznam();
    void dokonciZaznam();
    void prazdnyZaznam();
    void dokonciTextKorene();
    void dokonciHodnotu();
    [[noreturn]] void chybaZaznamu(const QString& popis);
    [[noreturn]] void chybaHodnoty(int sloupec, const QByteArray& text, const QString& duvod);
    [[noreturn]] void chybaCteni(const QString& popis, quint64 radek, quint64 sloupec);
    [[noreturn]] void chybaParseru();
    bool hlas();

    TabulkaImportu& m_tabulka;
    const MistniFormaty& m_formaty;
    const Prubeh* m_prubeh = nullptr;
    const int m_autoInc;
    QList<QByteArray> m_jmena, m_xmlJmena; // UTF-8
    std::vector<TypPole> m_typy;
    std::vector<bool> m_textove;
    std::unique_ptr<XML_ParserStruct, ZrusParser> m_vlastnik;
    XML_Parser m_parser = nullptr;
    int m_ocekavany = 0; // the column that the next value element most likely names
    qint64 m_cisloZaznamu = 0;
    // Depth of the open elements: 1 in the root, 2 in a record, 3 in a value.
    int m_hloubka = 0;
    bool m_znakyZapnute = false;
    bool m_vCdata = false;
    // Text right under the root that is not white space only is a record.
    bool m_textKorene = false, m_textKorenePlny = false;
    Hodnota m_hodnota;
    HodnotaImportu m_prevod;
    QElapsedTimer m_hodiny;
    // How the reading stopped early: an error of a handler, or a file that
    // the program refuses (its reason and place).
    bool m_zastaveno = false;
    std::exception_ptr m_vyjimka;
    QString m_duvodZastaveni;
    quint64 m_radekZastaveni = 0, m_sloupecZastaveni = 0;
    // The declared encoding; another name of UTF-8 is read again as UTF-8.
    QByteArray m_kodovani;
    bool m_znovuJakoUtf8 = false;
    bool m_utf16 = false; // the file starts as UTF-16 does
    qint64 m_precteno = 0;
    // The names of the root and of its first record, and the helper reading
    // the second half: its first record, once reached here, ends this
    // reading (m_naHranici, with the place of that record).
    QByteArray m_jmenoKorene, m_jmenoZaznamu;
    std::unique_ptr<Pomocnik> m_pomocnik;
    bool m_naHranici = false;
    quint64 m_radekHranice = 0, m_sloupecHranice = 0;
};

// The second half of a large file, read by a thread of its own into a table
// of its own from a record start (hranice) that the first reader confirms
// when it gets there; otherwise its work is thrown away.
struct Pomocnik {
    Pomocnik(const TabulkaImportu& vzor, qint64 hranice, QByteArray predpona)
        : hranice(hranice), predpona(std::move(predpona))
    {
        std::vector<Pole> pole;
        for (int c = 0; c < vzor.pocetPoli(); ++c)
            pole.push_back(vzor.pole(c));
        tabulka.priprav(std::move(pole));
    }
    ~Pomocnik()
    {
        zrusit = true;
        if (vlakno.joinable())
            vlakno.join();
    }
    Pomocnik(const Pomocnik&) = delete;
    Pomocnik& operator=(const Pomocnik&) = delete;

    void spust(const MistniFormaty& formaty, const QByteArray& kodovani)
    {
        vlakno = std::thread([this, &formaty, kodovani] {
            try {
                Cteni cteni(tabulka, formaty);
                cteni.ctiCast(soubor, predpona, kodovani, zrusit, zaznamu);
            } catch (const ChybaCteni& e) {
                chyba = e;
            } catch (...) {
                vyjimka = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> z(zamek);
                hotovo = true;
            }
            dohrano.notify_all();
        });
    }
    // Waits at most the given time for the end of the reading.
    bool pockej(std::chrono::milliseconds cas)
    {
        std::unique_lock<std::mutex> z(zamek);
        return dohrano.wait_for(z, cas, [this] { return hotovo; });
    }

    const qint64 hranice;
    const QByteArray predpona; // the root's start tag
    QFile soubor;              // open, at hranice
    TabulkaImportu tabulka;
    std::thread vlakno;
    std::atomic<bool> zrusit{false};
    std::atomic<qint64> zaznamu{0};
    std::mutex zamek;
    std::condition_variable dohrano;
    bool hotovo = false;
    std::optional<ChybaCteni> chyba;
    std::exception_ptr vyjimka;
};

} // namespace cteni_xml
