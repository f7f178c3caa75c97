#include "import/cteni_xml.h"

#include "export/export_xml.h"
#include "sqlite/chyba.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>

#include <expat.h>

#include <cstring>
#include <exception>
#include <memory>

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

class Cteni {
public:
    Cteni(TabulkaImportu& tabulka, const MistniFormaty& formaty, const PrubehExportu& prubeh)
        : m_tabulka(tabulka), m_formaty(formaty), m_prubeh(prubeh), m_autoInc(tabulka.autoInc())
    {
        for (int c = 0; c < tabulka.pocetPoli(); ++c) {
            m_jmena.append(tabulka.pole(c).jmeno.toUtf8());
            m_xmlJmena.append(xmlJmeno(tabulka.pole(c).jmeno).toUtf8());
        }
    }

    bool cti(QFile& vstup);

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

    void zastav();
    void zastavCteni(const QString& popis);
    int sloupecPrvku(const char* jmeno);
    void zacniZaznam();
    void dokonciZaznam();
    void prazdnyZaznam();
    void dokonciTextKorene();
    void dokonciHodnotu();
    [[noreturn]] void chybaHodnoty(int sloupec, const QByteArray& text, const QString& duvod);
    [[noreturn]] void chybaCteni(const QString& popis, quint64 radek, quint64 sloupec);
    [[noreturn]] void chybaParseru();
    bool hlas();

    TabulkaImportu& m_tabulka;
    const MistniFormaty& m_formaty;
    const PrubehExportu& m_prubeh;
    const int m_autoInc;
    QList<QByteArray> m_jmena, m_xmlJmena; // UTF-8
    XML_Parser m_parser = nullptr;
    int m_ocekavany = 0; // the column that the next value element most likely names
    qint64 m_cisloZaznamu = 0;
    // Depth of the open elements: 1 in the root, 2 in a record, 3 in a value.
    int m_hloubka = 0;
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
    // The declared encoding.
    QByteArray m_kodovani;
    bool m_utf16 = false; // the file starts as UTF-16 does
    qint64 m_precteno = 0;
};

int XMLCALL Cteni::nezname(void* data, const XML_Char* jmeno, XML_Encoding* info)
{
    Cteni* cteni = static_cast<Cteni*>(data);
    cteni->m_kodovani = jmeno;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return jednobajtoveKodovani(jmeno, info->map) ? XML_STATUS_OK : XML_STATUS_ERROR;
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
    m_sloupecZastaveni = XML_GetCurrentColumnNumber(m_parser) + 1;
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

void Cteni::dokonciZaznam()
{
    for (int c = 0; c < m_tabulka.pocetPoli(); ++c) {
        if (c != m_autoInc && m_tabulka.pole(c).notNull && m_tabulka.jeNullVZaznamu(c)) {
            m_tabulka.zrusZaznam();
            throw Chyba(QStringLiteral("Záznam %1 nelze načíst: sloupec %2 musí mít hodnotu (NOT NULL).")
                            .arg(m_cisloZaznamu)
                            .arg(uvozHodnotu(m_tabulka.pole(c).jmeno)));
        }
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
    m_tabulka.zrusZaznam();
    throw Chyba(QStringLiteral("Záznam %1 nelze načíst: hodnota %2 sloupce %3 %4.")
                    .arg(m_cisloZaznamu)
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
    const TypPole typ = m_tabulka.pole(h.sloupec).typ;
    if (jeTextovy(typ)) {
        if (text.delka >= kDlouhyText)
            m_tabulka.prevezmiText(h.sloupec, text.vezmi());
        else
            m_tabulka.nastavText(h.sloupec, text.text());
        return;
    }
    QString duvod;
    if (!prevedText(text.text(), typ, m_formaty, m_prevod, &duvod))
        chybaHodnoty(h.sloupec, text.text().toByteArray(), duvod);
    m_tabulka.nastav(h.sloupec, m_prevod);
}

void Cteni::zacatekPrvku(const XML_Char* jmeno, const XML_Char**)
{
    if (m_hloubka == 3)
        m_hodnota.ukonciText();
    else if (m_hloubka == 1)
        dokonciTextKorene();
    ++m_hloubka;
    switch (m_hloubka) {
    case 2: zacniZaznam(); break;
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
    if (m_hloubka == 3)
        dokonciHodnotu();
    else if (m_hloubka == 2)
        dokonciZaznam();
    else if (m_hloubka == 1)
        dokonciTextKorene();
    --m_hloubka;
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
    m_tabulka.vyprazdni();
    throw Chyba(QStringLiteral("Soubor XML nelze načíst: %1 (řádek %2, sloupec %3).")
                    .arg(popis)
                    .arg(radek)
                    .arg(sloupec));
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
    chybaCteni(popis, XML_GetCurrentLineNumber(m_parser), XML_GetCurrentColumnNumber(m_parser) + 1);
}

bool Cteni::hlas()
{
    if (!m_prubeh.hlaseni || m_hodiny.elapsed() < m_prubeh.intervalMs)
        return true;
    m_hodiny.restart();
    return m_prubeh.hlaseni(m_tabulka.pocetZaznamu(), -1);
}

bool Cteni::cti(QFile& vstup)
{
    m_hodiny.start();
    if (m_prubeh.hlaseni && !m_prubeh.hlaseni(0, -1))
        return false;
    // Names are taken as they are written (no namespaces); the text comes as
    // UTF-8 whatever the encoding of the file.
    const std::unique_ptr<XML_ParserStruct, ZrusParser> parser(XML_ParserCreate(nullptr));
    if (!parser)
        throw std::bad_alloc();
    m_parser = parser.get();
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &obsluha<&Cteni::zacatekPrvku, const XML_Char*, const XML_Char**>,
                          &obsluha<&Cteni::konecPrvku, const XML_Char*>);
    XML_SetCharacterDataHandler(m_parser, &obsluha<&Cteni::znaky, const XML_Char*, int>);
    XML_SetCdataSectionHandler(m_parser, &obsluha<&Cteni::zacatekCdata>, &obsluha<&Cteni::konecCdata>);
    XML_SetCommentHandler(m_parser, &obsluha<&Cteni::komentar, const XML_Char*>);
    XML_SetProcessingInstructionHandler(m_parser,
                                        &obsluha<&Cteni::instrukce, const XML_Char*, const XML_Char*>);
    XML_SetXmlDeclHandler(m_parser,
                          &obsluha<&Cteni::deklaraceXml, const XML_Char*, const XML_Char*, int>);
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

    bool prvni = true;
    for (;;) {
        void* blok = XML_GetBuffer(m_parser, kBlok);
        if (!blok)
            chybaParseru();
        const qint64 precteno = vstup.read(static_cast<char*>(blok), kBlok);
        if (precteno < 0)
            chybaCteni(vstup.errorString(), XML_GetCurrentLineNumber(m_parser),
                       XML_GetCurrentColumnNumber(m_parser) + 1);
        const bool konec = precteno == 0;
        m_precteno += precteno;
        if (prvni) {
            const auto* b = static_cast<const unsigned char*>(blok);
            m_utf16 = precteno >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)
                                        || (b[0] == 0 && b[1] == '<') || (b[0] == '<' && b[1] == 0));
            prvni = false;
        }
        if (XML_ParseBuffer(m_parser, int(precteno), konec) != XML_STATUS_OK || m_zastaveno)
            chybaParseru();
        if (konec)
            return true;
        if (!hlas()) {
            m_tabulka.vyprazdni();
            return false;
        }
    }
}

} // namespace

QString zpravaDtd()
{
    return QStringLiteral("soubor obsahuje definici typu dokumentu (DOCTYPE); "
                          "program ji z bezpečnostních důvodů nepřijímá, aby soubor nemohl číst jiné soubory "
                          "ani rozvinout entity");
}

bool Nacist_XML(const QString& soubor, TabulkaImportu& tabulka, const MistniFormaty& formaty,
                const PrubehExportu& prubeh)
{
    tabulka.vyprazdni();
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Chyba(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(soubor, f.errorString()));
    Cteni cteni(tabulka, formaty, prubeh);
    return cteni.cti(f);
}
