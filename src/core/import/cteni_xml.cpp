#include "import/cteni_xml.h"

#include "sqlite/chyba.h"
#include "text/xml_jmeno.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QThread>

#include <expat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The largest value SQLite stores by default.
constexpr qsizetype kNejdelsiHodnota = 1000000000;
// Of a text too long to be a value only its start is kept, for the message.
constexpr qsizetype kZacatekDlouheho = 256;
// Elements open at once (the parser keeps about 150 bytes for each).
constexpr int kNejvetsiHloubka = 1 << 18;
// The file is read in blocks of this size straight into the parser's buffer.
constexpr int kBlok = 1 << 18;
// A text value at least this long is handed to the table whole, not copied.
constexpr qsizetype kDlouhyText = 1 << 20;
// A file at least this long is read by two threads, from its start and from
// a record start near its middle, when the machine has two cores.
constexpr qint64 kDvaCtenariOd = qint64(2) << 20;
// How far past the middle a record start is looked for.
constexpr qint64 kHledaniHranice = qint64(1) << 20;

bool jenMezery(const char* s, int n)
{
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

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

// The characters of a single-byte encoding that QStringDecoder knows, as the
// parser wants them (-1 for a byte that is no character). False for an
// unknown name and for an encoding with characters of several bytes or with
// shift states.
bool jednobajtoveKodovani(const char* jmeno, int mapa[256])
{
    QStringDecoder dekoder(jmeno);
    if (!dekoder.isValid())
        return false;
    char16_t znaky[256];
    for (int b = 0; b < 256; ++b) {
        dekoder.resetState();
        const char bajt = char(b);
        const QString znak = dekoder.decode(QByteArrayView(&bajt, 1));
        if (znak.size() != 1 || znak.front().isSurrogate())
            return false;
        znaky[b] = znak.front().unicode();
        mapa[b] = znaky[b] == 0xFFFD ? -1 : int(znaky[b]);
    }
    // Every pair of bytes, and the sequences that switch the states of the
    // ISO 2022, HZ and UTF-7 families, read as their bytes one by one.
    QByteArray zkouska;
    zkouska.reserve(2 * 256 * 256 + 32);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            zkouska.append(char(a));
            zkouska.append(char(b));
        }
    }
    zkouska.append("\x1B$B\x1B$@\x1B(J\x1B(B\x1B$)C\x0E\x0F~{~}+AGE-");
    dekoder.resetState();
    const QString vysledek = dekoder.decode(zkouska);
    if (vysledek.size() != zkouska.size())
        return false;
    for (qsizetype i = 0; i < zkouska.size(); ++i)
        if (vysledek[i].unicode() != znaky[static_cast<unsigned char>(zkouska[i])])
            return false;
    return true;
}

// The parser's error in Czech.
QString popisChyby(XML_Error kod)
{
    switch (kod) {
    case XML_ERROR_NO_MEMORY: return QStringLiteral("nedostatek paměti");
    case XML_ERROR_SYNTAX: return QStringLiteral("chyba syntaxe");
    case XML_ERROR_NO_ELEMENTS: return QStringLiteral("dokument končí předčasně (chybí kořenový element nebo jeho konec)");
    case XML_ERROR_INVALID_TOKEN: return QStringLiteral("dokument není správně utvořený (neplatný znak nebo značka)");
    case XML_ERROR_UNCLOSED_TOKEN: return QStringLiteral("dokument končí uprostřed značky");
    case XML_ERROR_PARTIAL_CHAR: return QStringLiteral("dokument končí uprostřed znaku");
    case XML_ERROR_TAG_MISMATCH: return QStringLiteral("koncová značka neodpovídá počáteční");
    case XML_ERROR_DUPLICATE_ATTRIBUTE: return QStringLiteral("atribut se v elementu opakuje");
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT: return QStringLiteral("za kořenovým elementem následuje další obsah");
    case XML_ERROR_PARAM_ENTITY_REF: return QStringLiteral("odkaz na parametrickou entitu");
    case XML_ERROR_UNDEFINED_ENTITY: return QStringLiteral("odkaz na nedefinovanou entitu");
    case XML_ERROR_RECURSIVE_ENTITY_REF: return QStringLiteral("rekurzivní odkaz na entitu");
    case XML_ERROR_BAD_CHAR_REF: return QStringLiteral("odkaz na znak, který XML nepřipouští");
    case XML_ERROR_BINARY_ENTITY_REF:
    case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF:
    case XML_ERROR_EXTERNAL_ENTITY_HANDLING: return QStringLiteral("odkaz na externí entitu");
    case XML_ERROR_MISPLACED_XML_PI: return QStringLiteral("deklarace XML není na začátku souboru");
    case XML_ERROR_UNKNOWN_ENCODING: return QStringLiteral("neznámé kódování");
    case XML_ERROR_INCORRECT_ENCODING: return QStringLiteral("deklarované kódování neodpovídá obsahu souboru");
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return QStringLiteral("neukončená sekce CDATA");
    case XML_ERROR_XML_DECL: return QStringLiteral("chybná deklarace XML");
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH: return QStringLiteral("rozvinutí entit překročilo bezpečnou mez");
    default: return QString::fromLatin1(XML_ErrorString(kod));
    }
}

struct ZrusParser {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// An error of the reading, before its message is made: the record's number
// and the place in the file count within the part of the file that one
// reader read.
struct ChybaCteni {
    bool vZaznamu = false; // a record that cannot be loaded; otherwise the file is refused
    qint64 zaznam = 0;
    QString popis;
    quint64 radek = 0, sloupec = 0; // the line from 1, the column from 0

    QString zprava() const
    {
        if (vZaznamu)
            return QStringLiteral("Záznam %1 nelze načíst: %2").arg(QString::number(zaznam), popis);
        return QStringLiteral("Soubor XML nelze načíst: %1 (řádek %2, sloupec %3).")
            .arg(popis, QString::number(radek), QString::number(sloupec + 1));
    }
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

Cteni::Cteni(TabulkaImportu& tabulka, const MistniFormaty& formaty)
    : m_tabulka(tabulka), m_formaty(formaty), m_autoInc(tabulka.autoInc())
{
    for (int c = 0; c < tabulka.pocetPoli(); ++c) {
        m_jmena.append(tabulka.pole(c).jmeno.toUtf8());
        m_xmlJmena.append(xmlJmeno(tabulka.pole(c).jmeno).toUtf8());
        m_typy.push_back(tabulka.pole(c).typ);
        m_textove.push_back(jeTextovy(tabulka.pole(c).typ));
    }
}

Cteni::~Cteni() = default;

int XMLCALL Cteni::nezname(void* data, const XML_Char* jmeno, XML_Encoding* info)
{
    Cteni* cteni = static_cast<Cteni*>(data);
    cteni->m_kodovani = jmeno;
    if (QStringConverter::encodingForName(jmeno) == QStringConverter::Utf8) {
        cteni->m_znovuJakoUtf8 = true;
        return XML_STATUS_ERROR;
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return jednobajtoveKodovani(jmeno, info->map) ? XML_STATUS_OK : XML_STATUS_ERROR;
}

void Cteni::vytvorParser(const char* kodovani)
{
    // Names are taken as they are written (no namespaces); the text comes as
    // UTF-8 whatever the encoding of the file.
    m_vlastnik.reset(XML_ParserCreate(kodovani));
    m_parser = m_vlastnik.get();
    if (!m_parser)
        throw std::bad_alloc();
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &obsluha<&Cteni::zacatekPrvku, const XML_Char*, const XML_Char**>,
                          &obsluha<&Cteni::konecPrvku, const XML_Char*>);
    m_znakyZapnute = true;
    XML_SetCharacterDataHandler(m_parser, &obsluha<&Cteni::znaky, const XML_Char*, int>);
    prepniZnaky();
    XML_SetCdataSectionHandler(m_parser, &obsluha<&Cteni::zacatekCdata>, &obsluha<&Cteni::konecCdata>);
    XML_SetCommentHandler(m_parser, &obsluha<&Cteni::komentar, const XML_Char*>);
    XML_SetProcessingInstructionHandler(m_parser,
                                        &obsluha<&Cteni::instrukce, const XML_Char*, const XML_Char*>);
    XML_SetXmlDeclHandler(m_parser, &obsluha<&Cteni::deklaraceXml, const XML_Char*, const XML_Char*, int>);
    // A document type definition ends the reading before anything of it is
    // read: no entity is declared, no other file is opened. Nothing reads
    // external entities (no handler for them) nor parameter entities.
    XML_SetStartDoctypeDeclHandler(
        m_parser, &obsluha<&Cteni::definiceTypu, const XML_Char*, const XML_Char*, const XML_Char*, int>);
    XML_SetEntityDeclHandler(m_parser,
                             &obsluha<&Cteni::deklaraceEntity, const XML_Char*, int, const XML_Char*, int,
                                      const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*>);
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetUnknownEncodingHandler(m_parser, &Cteni::nezname, this);
}

void Cteni::zastav()
{
    m_zastaveno = true;
    XML_StopParser(m_parser, XML_FALSE);
}

void Cteni::zastavCteni(const QString& popis)
{
    m_duvodZastaveni = popis;
    m_radekZastaveni = XML_GetCurrentLineNumber(m_parser);
    m_sloupecZastaveni = XML_GetCurrentColumnNumber(m_parser);
    zastav();
}

int Cteni::sloupecPrvku(const char* jmeno)
{
    const int n = int(m_jmena.size());
    // Records name their values in the same order: the column after the last
    // one matched is tried first.
    if (m_ocekavany < n && std::strcmp(m_jmena[m_ocekavany].constData(), jmeno) == 0)
        return m_ocekavany++;
    for (int c = 0; c < n; ++c) {
        if (std::strcmp(m_jmena[c].constData(), jmeno) == 0) {
            m_ocekavany = c + 1;
            return c;
        }
    }
    // The export writes a name that XML does not allow with "_" in place of
    // the characters it cannot hold.
    for (int c = 0; c < n; ++c) {
        if (std::strcmp(m_xmlJmena[c].constData(), jmeno) == 0) {
            m_ocekavany = c + 1;
            return c;
        }
    }
    return -1;
}

void Cteni::zacniZaznam()
{
    m_tabulka.zacniZaznam();
    ++m_cisloZaznamu;
    m_ocekavany = 0;
}

void Cteni::chybaZaznamu(const QString& popis)
{
    m_tabulka.zrusZaznam();
    ChybaCteni e;
    e.vZaznamu = true;
    e.zaznam = m_cisloZaznamu;
    e.popis = popis;
    throw e;
}

void Cteni::dokonciZaznam()
{
    for (int c = 0; c < m_tabulka.pocetPoli(); ++c) {
        if (c != m_autoInc && m_tabulka.pole(c).notNull && m_tabulka.jeNullVZaznamu(c))
            chybaZaznamu(QStringLiteral("sloupec %1 musí mít hodnotu (NOT NULL).")
                             .arg(uvozHodnotu(m_tabulka.pole(c).jmeno)));
    }
    m_tabulka.dokonciZaznam();
}

// A node under the root that is no element (a comment, an instruction, a
// text, a CDATA section) is a record without values.
void Cteni::prazdnyZaznam()
{
    zacniZaznam();
    dokonciZaznam();
}

void Cteni::dokonciTextKorene()
{
    if (m_textKorene && m_textKorenePlny)
        prazdnyZaznam();
    m_textKorene = m_textKorenePlny = false;
}

void Cteni::chybaHodnoty(int sloupec, const QByteArray& text, const QString& duvod)
{
    chybaZaznamu(QStringLiteral("hodnota %1 sloupce %2 %3.")
                     .arg(uvozHodnotu(QString::fromUtf8(text)), uvozHodnotu(m_tabulka.pole(sloupec).jmeno),
                          duvod));
}

void Cteni::dokonciHodnotu()
{
    Hodnota& h = m_hodnota;
    h.ukonciText();
    const Uzel uzel = h.uzel();
    if (uzel == Uzel::Zadny || h.sloupec < 0)
        return;
    if (uzel != Uzel::Text) {
        // A comment, an instruction or an element first: no text.
        m_tabulka.nastav(h.sloupec, HodnotaImportu());
        return;
    }
    Sber& text = h.hodnota();
    if (text.prilisDlouhy)
        chybaHodnoty(h.sloupec, text.vezmi().left(60), QStringLiteral("je delší než %1 bajtů").arg(kNejdelsiHodnota));
    const TypPole typ = m_typy[size_t(h.sloupec)];
    if (m_textove[size_t(h.sloupec)]) {
        if (text.delka >= kDlouhyText)
            m_tabulka.prevezmiBajty(h.sloupec, SQLITE_TEXT, text.vezmi());
        else
            m_tabulka.nastavText(h.sloupec, text.text());
        return;
    }
    QString duvod;
    if (!prevedText(text.text(), typ, m_formaty, m_prevod, &duvod))
        chybaHodnoty(h.sloupec, text.text().toByteArray(), duvod);
    if (text.delka >= kDlouhyText)
        text = Sber(); // (a long blob's hexadecimal text) not held beside the value
    if (m_prevod.bajty.size() >= kDlouhyText)
        m_tabulka.prevezmiBajty(h.sloupec, m_prevod.typ, std::exchange(m_prevod.bajty, QByteArray()));
    else
        m_tabulka.nastav(h.sloupec, m_prevod);
}

void Cteni::zacatekPrvku(const XML_Char* jmeno, const XML_Char**)
{
    if (m_hloubka == 3)
        m_hodnota.ukonciText();
    else if (m_hloubka == 1)
        dokonciTextKorene();
    ++m_hloubka;
    prepniZnaky();
    switch (m_hloubka) {
    case 1:
        m_jmenoKorene = jmeno;
        break;
    case 2:
        if (m_pomocnik) {
            const XML_Index kde = XML_GetCurrentByteIndex(m_parser);
            if (kde == m_pomocnik->hranice) {
                // The helper has read on from here.
                m_naHranici = true;
                m_radekHranice = XML_GetCurrentLineNumber(m_parser);
                m_sloupecHranice = XML_GetCurrentColumnNumber(m_parser);
                zastav();
                return;
            }
            if (kde > m_pomocnik->hranice)
                m_pomocnik.reset(); // its start was no record: this reader reads on alone
        }
        if (m_jmenoZaznamu.isEmpty())
            m_jmenoZaznamu = jmeno;
        zacniZaznam();
        break;
    case 3: {
        const int sloupec = sloupecPrvku(jmeno);
        m_hodnota.zacni(sloupec == m_autoInc ? -1 : sloupec);
        break;
    }
    case 4:
        m_hodnota.maPrvek = true;
        m_hodnota.pridejUzel(Uzel::Jiny, false, nullptr);
        break;
    default:
        if (m_hloubka > kNejvetsiHloubka)
            zastavCteni(QStringLiteral("elementy jsou vnořeny hlouběji než do %1 úrovní").arg(kNejvetsiHloubka));
        break;
    }
}

void Cteni::konecPrvku(const XML_Char*)
{
    if (m_hloubka == 3) {
        dokonciHodnotu();
    } else if (m_hloubka == 2) {
        dokonciZaznam();
    } else if (m_hloubka == 1) {
        dokonciTextKorene();
        m_pomocnik.reset(); // the helper's start was not reached as a record
    }
    --m_hloubka;
    prepniZnaky();
}

// Text counts only right under the root and in a value element: elsewhere
// (most of it the white space between elements) the parser need not hand it
// over.
void Cteni::prepniZnaky()
{
    const bool potreba = m_hloubka == 1 || m_hloubka == 3;
    if (potreba != m_znakyZapnute) {
        m_znakyZapnute = potreba;
        XML_SetCharacterDataHandler(m_parser, potreba ? &obsluha<&Cteni::znaky, const XML_Char*, int> : nullptr);
    }
}

void Cteni::znaky(const XML_Char* s, int delka)
{
    if (m_hloubka == 3) {
        Hodnota& h = m_hodnota;
        if (!m_vCdata) {
            if (!h.vTextu) {
                h.vTextu = true;
                h.textJenMezery = true;
            }
            if (h.textJenMezery && !jenMezery(s, delka))
                h.textJenMezery = false;
        }
        if (h.potrebujeText())
            h.text.pridej(s, delka);
    } else if (m_hloubka == 1 && !m_vCdata) {
        m_textKorene = true;
        if (!m_textKorenePlny && !jenMezery(s, delka))
            m_textKorenePlny = true;
    }
}

void Cteni::zacatekCdata()
{
    if (m_hloubka == 3) {
        m_hodnota.ukonciText();
    } else if (m_hloubka == 1) {
        dokonciTextKorene();
        prazdnyZaznam();
    }
    m_vCdata = true;
}

void Cteni::konecCdata()
{
    m_vCdata = false;
    if (m_hloubka == 3) {
        Hodnota& h = m_hodnota;
        if (h.potrebujeText())
            h.pridejUzel(Uzel::Text, false, &h.text);
        h.text.vymaz();
    }
}

// A comment or a processing instruction.
void Cteni::jinyUzel()
{
    if (m_hloubka == 3) {
        m_hodnota.ukonciText();
        m_hodnota.pridejUzel(Uzel::Jiny, false, nullptr);
    } else if (m_hloubka == 1) {
        dokonciTextKorene();
        prazdnyZaznam();
    }
}

void Cteni::chybaCteni(const QString& popis, quint64 radek, quint64 sloupec)
{
    ChybaCteni e;
    e.popis = popis;
    e.radek = radek;
    e.sloupec = sloupec;
    throw e;
}

// The parser's error, or why the reading was stopped.
void Cteni::chybaParseru()
{
    if (m_vyjimka)
        std::rethrow_exception(m_vyjimka);
    if (!m_duvodZastaveni.isEmpty())
        chybaCteni(m_duvodZastaveni, m_radekZastaveni, m_sloupecZastaveni);
    const XML_Error kod = XML_GetErrorCode(m_parser);
    QString popis = popisChyby(kod);
    if (kod == XML_ERROR_UNKNOWN_ENCODING && !m_kodovani.isEmpty()) {
        popis = QStringLiteral("kódování %1 program neumí přečíst (umí UTF-8, UTF-16 a jednobajtová kódování "
                               "jako windows-1250 nebo ISO-8859-2)")
                    .arg(uvozHodnotu(QString::fromLatin1(m_kodovani)));
    } else if (kod == XML_ERROR_NO_ELEMENTS && m_precteno == 0) {
        popis = QStringLiteral("soubor je prázdný");
    } else if (!m_utf16 && !m_kodovani.toUpper().startsWith("UTF-16")) {
        // The bytes where the parser stopped, in the file's encoding.
        int posun = 0, velikost = 0;
        const char* kontext = XML_GetInputContext(m_parser, &posun, &velikost);
        const QByteArrayView misto = kontext && posun < velikost ? QByteArrayView(kontext + posun, velikost - posun)
                                                                 : QByteArrayView();
        if (kod == XML_ERROR_INVALID_TOKEN && !misto.isEmpty() && static_cast<unsigned char>(misto[0]) >= 0x80) {
            // A byte that starts no character of the file's encoding.
            popis = QStringLiteral("bajty, které nejsou znakem v kódování %1")
                        .arg(m_kodovani.isEmpty() ? QStringLiteral("UTF-8") : QString::fromLatin1(m_kodovani));
        } else if (kod == XML_ERROR_UNDEFINED_ENTITY && misto.startsWith('&')) {
            const qsizetype konec = misto.first(qMin(misto.size(), qsizetype(64))).indexOf(';');
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString jmeno = konec > 1 ? utf8.decode(misto.sliced(1, konec - 1)) : QString();
            if (!jmeno.isEmpty() && !utf8.hasError())
                popis = QStringLiteral("odkaz na nedefinovanou entitu %1").arg(uvozHodnotu(jmeno));
        }
    }
    chybaCteni(popis, XML_GetCurrentLineNumber(m_parser), XML_GetCurrentColumnNumber(m_parser));
}

bool Cteni::hlas()
{
    if (!m_prubeh->hlaseni || m_hodiny.elapsed() < m_prubeh->intervalMs)
        return true;
    m_hodiny.restart();
    const qint64 zaznamu = m_tabulka.pocetZaznamu() + (m_pomocnik ? m_pomocnik->zaznamu.load() : 0);
    return m_prubeh->hlaseni({zaznamu, -1});
}

// Reads one block of the file straight into the parser's buffer and parses
// it; true at the end of the file. Throws ChybaCteni on an error, but not
// when this reader stopped at the helper's start or is to read the file
// again as UTF-8.
bool Cteni::ctiBlok(QIODevice& vstup)
{
    void* blok = XML_GetBuffer(m_parser, kBlok);
    if (!blok)
        chybaParseru();
    const qint64 precteno = vstup.read(static_cast<char*>(blok), kBlok);
    if (precteno < 0)
        chybaCteni(QStringLiteral("soubor nelze číst: %1").arg(vstup.errorString()),
                   XML_GetCurrentLineNumber(m_parser), XML_GetCurrentColumnNumber(m_parser));
    if (m_precteno == 0 && precteno >= 2) {
        const auto* b = static_cast<const unsigned char*>(blok);
        m_utf16 = (b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0 && b[1] == '<')
                  || (b[0] == '<' && b[1] == 0);
    }
    m_precteno += precteno;
    const bool konec = precteno == 0;
    if ((XML_ParseBuffer(m_parser, int(precteno), konec) != XML_STATUS_OK || m_zastaveno) && !m_naHranici
        && !m_znovuJakoUtf8)
        chybaParseru();
    return konec;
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

} // namespace

QString zpravaDtd()
{
    return QStringLiteral("soubor obsahuje definici typu dokumentu (DOCTYPE); "
                          "program ji z bezpečnostních důvodů nepřijímá, aby soubor nemohl číst jiné soubory "
                          "ani rozvinout entity");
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
        // A refused file leaves no records; a record that cannot be loaded
        // leaves those before it.
        if (!e.vZaznamu)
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
