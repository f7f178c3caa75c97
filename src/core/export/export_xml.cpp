/*
 * Writes a result set as an XML document, and escapes text content for it. The document has a root
 * element, one element per record and one child element per field. Element names come from
 * xmlJmeno and are built once per field before the walk; values go through xmlText. The target is
 * confirmed only after the root is closed.
 */
#include "export/export_xml.h"

#include "data/hodnota.h"
#include "export/utf8.h"

#include <array>
#include <vector>

namespace {

constexpr std::array<bool, 128> kZvlastniXml = [] {
    std::array<bool, 128> t{};
    for (int i = 0; i < 0x20; ++i)
        t[size_t(i)] = i != '\t' && i != '\n';
    t['&'] = t['<'] = t['>'] = true;
    return t;
}();

} // namespace

void xmlText(ZapisovacBajtu& w, QByteArrayView text)
{
    prepisUtf8(
        w, text, kZvlastniXml,
        [&w](unsigned char b) {
            switch (b) {
            case '&': w.pridej("&amp;"); break;
            case '<': w.pridej("&lt;"); break;
            case '>': w.pridej("&gt;"); break;
            case '\r': w.pridej("&#13;"); break;
            default: w.pridej(kNahradniZnak); break; // not allowed in XML 1.0
            }
        },
        [](char32_t kod) { return kod != 0xFFFE && kod != 0xFFFF; });
}

bool Export_XML(SadaVysledku& sada, const QString& soubor, const Prubeh& prubeh)
{
    const MistniFormaty formaty;
    const int poli = sada.pocetPoli();
    // Per field: the line up to the value, the end tag, the empty element.
    std::vector<QByteArray> otevreni, zavreni, prazdne;
    for (int c = 0; c < poli; ++c) {
        const QByteArray jmeno = xmlJmeno(sada.pole(c).jmeno).toUtf8();
        otevreni.push_back("\r\n    <" + jmeno + '>');
        zavreni.push_back("</" + jmeno + '>');
        prazdne.push_back("\r\n    <" + jmeno + "/>");
    }

    SouborExportu cil(soubor);
    ZapisovacBajtu& w = cil.vystup();
    w.pridej("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data>");
    QByteArray pomocny;
    const bool hotovo = projdiZaznamy(sada, prubeh, [&](qint64 radek) {
        w.pridej("\r\n  <zaznam>");
        for (int c = 0; c < poli; ++c) {
            const QByteArrayView text = textHodnotyUtf8(sada, radek, c, formaty, pomocny);
            // An empty value text, NULL included, is written as a self-closing element.
            if (text.isEmpty()) {
                w.pridej(prazdne[size_t(c)]);
            } else {
                w.pridej(otevreni[size_t(c)]);
                xmlText(w, text);
                w.pridej(zavreni[size_t(c)]);
            }
        }
        w.pridej("\r\n  </zaznam>");
    });
    if (!hotovo)
        return false;
    w.pridej("\r\n</data>");
    cil.potvrd();
    return true;
}
