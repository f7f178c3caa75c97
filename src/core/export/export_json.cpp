/*
 * Writes a result set as a JSON array of objects and supplies the string escaping it uses. For
 * each field, Export_JSON prepares the bytes that go before the member's value and whether the
 * field type is numeric. It then writes a UTF-8 byte order mark and the array while projdiZaznamy
 * walks the records. hodnotaJson picks null, a bare number or a string for each cell, and
 * jsonRetezec quotes and escapes the strings.
 */
#include "export/export_json.h"

#include "data/hodnota.h"
#include "export/cisla.h"
#include "export/utf8.h"
#include "sql/identifikatory.h"
#include "text/textove_funkce.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// Bytes below 128 that a JSON string may not hold raw: each control byte from 0x00 to 0x1F, the
// double quote and the backslash.
constexpr std::array<bool, 128> kZvlastniJson = [] {
    std::array<bool, 128> t{};
    for (int i = 0; i < 0x20; ++i)
        t[size_t(i)] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

void hodnotaJson(ZapisovacBajtu& w, const SadaVysledku& sada, qint64 radek, int sloupec, bool ciselny,
                 const MistniFormaty& formaty, QByteArray& pomocny)
{
    // The stored value's storage class decides together with the field type. An INTEGER or finite
    // REAL in a numeric field is a bare number; anything else, such as a number in a text field,
    // falls through to the string of its value text.
    switch (sada.typHodnoty(radek, sloupec)) {
    case SQLITE_NULL:
        w.pridej("null");
        return;
    case SQLITE_INTEGER:
        if (ciselny) {
            // misto reserves room for the longest number, and posun keeps only the bytes
            // zapisCeleC wrote: its returned end minus the start.
            char* p = w.misto(kMistoCisla);
            w.posun(zapisCeleC(p, sada.cislo(radek, sloupec)) - p);
            return;
        }
        break;
    case SQLITE_FLOAT:
        if (ciselny) {
            const double v = sada.realne(radek, sloupec);
            if (!std::isfinite(v)) {
                w.pridej("null"); // JSON has no infinity
            } else {
                char* p = w.misto(kMistoCisla);
                w.posun(zapisRealneC(p, v) - p);
            }
            return;
        }
        break;
    default:
        break;
    }
    jsonRetezec(w, textHodnotyUtf8(sada, radek, sloupec, formaty, pomocny));
}

} // namespace

void jsonRetezec(ZapisovacBajtu& w, QByteArrayView text)
{
    w.pridej('"');
    prepisUtf8(
        w, text, kZvlastniJson,
        [&w](unsigned char b) {
            switch (b) {
            case '"': w.pridej("\\\""); break;
            case '\\': w.pridej("\\\\"); break;
            case '\b': w.pridej("\\b"); break;
            case '\f': w.pridej("\\f"); break;
            case '\n': w.pridej("\\n"); break;
            case '\r': w.pridej("\\r"); break;
            case '\t': w.pridej("\\t"); break;
            default: {
                static constexpr char cifry[] = "0123456789abcdef";
                const char kod[] = {'\\', 'u', '0', '0', cifry[b >> 4], cifry[b & 15]};
                w.pridej(QByteArrayView(kod, sizeof kod));
                break;
            }
            }
        },
        [](char32_t) { return true; });
    w.pridej('"');
}

bool Export_JSON(SadaVysledku& sada, const QString& soubor, const Prubeh& prubeh)
{
    const MistniFormaty formaty;
    const int poli = sada.pocetPoli();
    // Per field: what comes before its value ("," after the previous member,
    // the line break, the indentation and the quoted name) and the kind of value.
    // Member names unique within an object, by the rule SQLite names the
    // columns of CREATE TABLE … AS SELECT (the second "id" is "id:1").
    QStringList jmena;
    for (int c = 0; c < poli; ++c)
        jmena.append(orizni(sada.pole(c).jmeno));
    jmena = jedinecnaJmena(jmena);
    std::vector<QByteArray> uvody;
    std::vector<bool> ciselne;
    for (int c = 0; c < poli; ++c) {
        const QByteArray jmeno = jmena[c].toUtf8();
        // Only the first member has no leading comma. For fields id and jmeno the prefixes are a
        // line break, indentation and "id": , then a comma, line break, indentation and "jmeno": .
        uvody.push_back(doBajtu([&](ZapisovacBajtu& w) {
            w.pridej(c > 0 ? ",\r\n    " : "\r\n    ");
            jsonRetezec(w, jmeno);
            w.pridej(": ");
        }));
        ciselne.push_back(jeCiselny(sada.pole(c).typ));
    }

    SouborExportu cil(soubor);
    ZapisovacBajtu& w = cil.vystup();
    w.pridej("\xEF\xBB\xBF[");
    const qint64 celkem = sada.pocetZaznamu();
    QByteArray pomocny;
    const bool hotovo = projdiZaznamy(sada, prubeh, [&](qint64 radek) {
        w.pridej("\r\n  {");
        for (int c = 0; c < poli; ++c) {
            w.pridej(uvody[size_t(c)]);
            hodnotaJson(w, sada, radek, c, ciselne[size_t(c)], formaty, pomocny);
        }
        // cisloZaznamu counts the records passed from 1. With celkem 3, the first two objects
        // close with "}," and the third with "}"; an empty set gives only the two brackets.
        w.pridej(sada.cisloZaznamu() >= celkem ? QByteArrayView("\r\n  }") : QByteArrayView("\r\n  },"));
    });
    if (!hotovo)
        return false;
    w.pridej("\r\n]");
    cil.potvrd();
    return true;
}
