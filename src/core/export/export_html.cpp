/*
 * Writes a result set as an HTML page with a single table, and escapes text for it. Export_HTML
 * first builds the whole page head in one byte array: doctype, style sheet, caption and column
 * headings. It then opens the target, writes that head and one row per record as projdiZaznamy
 * walks the set, and closes the table. The file name, field names and values all pass through
 * htmlText.
 */
#include "export/export_html.h"

#include "data/hodnota.h"
#include "export/typy_exportu.h"
#include "export/utf8.h"

#include <vector>

namespace {

// The head of the page from the style sheet on (after the title line).
constexpr char kStyl[] =
    "<style type=\"text/css\">\r\n"
    "body {\r\n"
    "  font-family: 'Arial CE','Helvetica CE', Arial, helvetica, sans-serif;\r\n"
    "  font-size: 10pt;\r\n"
    "  font-style: normal;\r\n"
    "  padding: 10px;\r\n"
    "  margin: 0;\r\n"
    "}\r\n"
    "h1 {\r\n"
    "  text-align: center;\r\n"
    "  font-weight: normal;\r\n"
    "  font-size: 12pt;\r\n"
    "  color: rgb(255,255,255);\r\n"
    "  padding: 10px;\r\n"
    "  background-color: rgb(90, 135, 170);\r\n"
    "}\r\n"
    "h2 {\r\n"
    "  font-size: 11pt;\r\n"
    "  color: rgb(60, 105, 140);\r\n"
    "}\r\n"
    "p {\r\n"
    "  font-size: 10pt;\r\n"
    "  color: rgb(40, 40, 40);\r\n"
    "}\r\n"
    "table, th, td {\r\n"
    "border: 1px solid rgb(210, 210, 225);\r\n"
    "border-collapse: collapse;\r\n"
    "}\r\n"
    "table {\r\n"
    "margin-top: 15px;\r\n"
    "margin-bottom: 10px;\r\n"
    "}\r\n"
    "th {\r\n"
    "background: rgb(170, 170, 180);\r\n"
    "color: rgb(245, 245, 245)\r\n"
    "}\r\n"
    "td {\r\n"
    "vertical-align: top;\r\n"
    "}\r\n"
    "th, td {\r\n"
    "padding: 3px 5px;\r\n"
    "}\r\n"
    "</style>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<table>\r\n";

} // namespace

void htmlText(ZapisovacBajtu& w, QByteArrayView text)
{
    // Marks which bytes below 128 prepisUtf8 hands to the callback. Only '&', '<' and '>' are set,
    // so every other ASCII byte, quotes included, is copied as it is.
    static constexpr std::array<bool, 128> kZvlastniHtml = [] {
        std::array<bool, 128> t{};
        t['&'] = t['<'] = t['>'] = true;
        return t;
    }();
    prepisUtf8(
        w, text, kZvlastniHtml,
        [&w](unsigned char b) {
            w.pridej(b == '&' ? QByteArrayView("&amp;") : b == '<' ? QByteArrayView("&lt;") : QByteArrayView("&gt;"));
        },
        [](char32_t) { return true; });
}

bool Export_HTML(SadaVysledku& sada, bool sHlavickou, const QString& soubor, const Prubeh& prubeh)
{
    const MistniFormaty formaty;
    const int poli = sada.pocetPoli();
    const QByteArray jmenoStranky = jmenoBezPripony(soubor).toUtf8();
    const QByteArray hlava = doBajtu([&](ZapisovacBajtu& w) {
        w.pridej("<!DOCTYPE HTML>\r\n<html lang=\"cs-CZ\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>");
        htmlText(w, jmenoStranky);
        w.pridej("</title>\r\n");
        w.pridej(kStyl);
        w.pridej("<caption>");
        htmlText(w, jmenoStranky);
        w.pridej("</caption>\r\n<thead>\r\n  <tr>\r\n");
        // sHlavickou is part of the loop condition, so without it the head row is still written
        // but stays an empty <tr>.
        for (int c = 0; sHlavickou && c < poli; ++c) {
            w.pridej("    <th>");
            htmlText(w, sada.pole(c).jmeno.toUtf8());
            w.pridej("</th>\r\n");
        }
        w.pridej("  </tr>\r\n</thead>\r\n  <tbody>\r\n");
    });

    SouborExportu cil(soubor);
    ZapisovacBajtu& w = cil.vystup();
    w.pridej(hlava);
    QByteArray pomocny;
    // pomocny is the one buffer given to textHodnotyUtf8 for every cell of every row, instead of a
    // new one per value.
    const bool hotovo = projdiZaznamy(sada, prubeh, [&](qint64 radek) {
        w.pridej("  <tr>\r\n");
        for (int c = 0; c < poli; ++c) {
            const QByteArrayView text = textHodnotyUtf8(sada, radek, c, formaty, pomocny);
            // An empty value text, NULL included, becomes a non-breaking space so that no td
            // element is left without content.
            if (text.isEmpty()) {
                w.pridej("    <td>&nbsp;</td>\r\n");
            } else {
                w.pridej("    <td>");
                htmlText(w, text);
                w.pridej("</td>\r\n");
            }
        }
        w.pridej("  </tr>\r\n");
    });
    // On cancellation the function returns before potvrd, so the page is left unfinished and the
    // target is never confirmed.
    if (!hotovo)
        return false;
    w.pridej("  </tbody>\r\n</table>\r\n</body>\r\n</html>\r\n");
    cil.potvrd();
    return true;
}
