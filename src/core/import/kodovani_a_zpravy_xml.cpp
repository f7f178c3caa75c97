/*
 * Gives the XML parser (Expat) what it needs around encodings and errors: the byte map of a
 * single-byte encoding for the parser's unknown-encoding handling, Czech texts for the parser's
 * error codes, and the message refusing a document type definition. The byte map is built from the
 * text decoder's table of the encoding, which also rejects multi-byte and stateful encodings.
 */
#include "import/kodovani_a_zpravy_xml.h"

#include "import/cteni_xml.h"
#include "import/kodovani_textu.h"

// mapa must have 256 entries; on false it is left untouched.
bool cteni_xml::jednobajtoveKodovani(const char* jmeno, int mapa[256])
{
    std::array<char16_t, 256> znaky;
    if (!znakyJednobajtovehoKodovani(QByteArray(jmeno), znaky))
        return false;
    for (int b = 0; b < 256; ++b)
        mapa[b] = znaky[size_t(b)] == 0xFFFD ? -1 : int(znaky[size_t(b)]);
    return true;
}

// Codes without a Czech text fall back to the parser's own English description.
QString cteni_xml::popisChyby(XML_Error kod)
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

// Declared in cteni_xml.h outside the namespace, so it is defined without the cteni_xml prefix.
QString zpravaDtd()
{
    return QStringLiteral("soubor obsahuje definici typu dokumentu (DOCTYPE); "
                          "program ji z bezpečnostních důvodů nepřijímá, aby soubor nemohl číst jiné soubory "
                          "ani rozvinout entity");
}
