/*
 * Writes a result set as CSV: an optional line of field names, then one line per record, with
 * fields split by the delimiter and lines ended by CR LF. csvPole quotes a field only when it has
 * to. The header is built in memory before SouborExportu is constructed, and the output is
 * confirmed only when projdiZaznamy finishes without a cancel.
 */
#include "export/export_csv.h"

#include "data/hodnota.h"

void csvPole(ZapisovacBajtu& w, QByteArrayView text, char oddelovac)
{
    bool uvozovky = false;
    for (const char z : text) {
        if (z == oddelovac || z == '"' || z == '\r' || z == '\n') {
            uvozovky = true;
            break;
        }
    }
    if (!uvozovky) {
        w.pridej(text);
        return;
    }
    w.pridej('"');
    qsizetype beh = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each quote is written with the text before it and then once more, so a"b becomes "a""b".
        if (text[i] == '"') {
            w.pridej(text.sliced(beh, i + 1 - beh));
            w.pridej('"');
            beh = i + 1;
        }
    }
    w.pridej(text.sliced(beh));
    w.pridej('"');
}

bool Export_CSV(SadaVysledku& sada, bool sHlavickou, char oddelovac, const QString& soubor,
                const Prubeh& prubeh)
{
    const MistniFormaty formaty;
    const int poli = sada.pocetPoli();
    QByteArray hlavicka;
    if (sHlavickou) {
        hlavicka = doBajtu([&](ZapisovacBajtu& w) {
            for (int c = 0; c < poli; ++c) {
                if (c > 0)
                    w.pridej(oddelovac);
                csvPole(w, sada.pole(c).jmeno.toUtf8(), oddelovac);
            }
            w.pridej("\r\n");
        });
    }

    SouborExportu cil(soubor);
    ZapisovacBajtu& w = cil.vystup();
    w.pridej(hlavicka);
    // One scratch buffer is reused for every value.
    QByteArray pomocny;
    const bool hotovo = projdiZaznamy(sada, prubeh, [&](qint64 radek) {
        for (int c = 0; c < poli; ++c) {
            if (c > 0)
                w.pridej(oddelovac);
            csvPole(w, textHodnotyUtf8(sada, radek, c, formaty, pomocny), oddelovac);
        }
        w.pridej("\r\n");
    });
    if (!hotovo)
        return false;
    cil.potvrd();
    return true;
}
