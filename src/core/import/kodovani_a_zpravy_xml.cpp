#include "import/kodovani_a_zpravy_xml.h"

#include "import/cteni_xml.h"

#include <QStringDecoder>

bool cteni_xml::jednobajtoveKodovani(const char* jmeno, int mapa[256])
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

QString zpravaDtd()
{
    return QStringLiteral("soubor obsahuje definici typu dokumentu (DOCTYPE); "
                          "program ji z bezpečnostních důvodů nepřijímá, aby soubor nemohl číst jiné soubory "
                          "ani rozvinout entity");
}
