#include "import/ctenar_xml.h"

#include "sqlite/chyba.h"
#include "text/xml_jmeno.h"

#include <QStringDecoder>

using namespace cteni_xml;

namespace {

// The file is read in blocks of this size straight into the parser's buffer.
constexpr int kBlok = 1 << 18;

bool jenMezery(const char* s, int n)
{
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r')
            return false;
    }
    return true;
}

} // namespace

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
    if (!prevedText(text.text(), typ, m_formaty, m_prevod)) {
        // A text that is no value of the column's type is kept as the text
        // it is, as SQLite keeps it (a STRICT table refuses it when the
        // records are written).
        if (text.delka >= kDlouhyText)
            m_tabulka.prevezmiBajty(h.sloupec, SQLITE_TEXT, text.vezmi());
        else
            m_tabulka.nastavText(h.sloupec, text.text());
        return;
    }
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
