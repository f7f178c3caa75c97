/*
 * Builds tab-separated text of chosen cells for copying, quoted by csvPole, with CR LF after each
 * row. Row numbers are display positions and are mapped to stored rows. When editable edits are
 * given, their cell state is used instead of the stored values, including the new rows past the
 * records. Progress is reported once at the start and then at most every 64 rows; a cancellation
 * returns nullopt and drops the text.
 */
#include "export/kopie_rozsahu.h"

#include "data/hodnota.h"
#include "export/export_csv.h"
#include "export/zapisovac.h"
#include "upravy/upravy_vysledku.h"

#include <QElapsedTimer>

std::optional<QByteArray> textRozsahu(const SadaVysledku& sada, const std::vector<qint64>& radky,
                                      const std::vector<int>& sloupce,
                                      const std::function<bool(qint64, int)>& vybrana, const QLocale& mistni,
                                      const Prubeh& prubeh, const UpravyVysledku* upravy)
{
    // Edits that are not editable are ignored, so only the records count as rows.
    if (upravy && !upravy->upravitelna())
        upravy = nullptr;
    const qint64 zaznamu = sada.zobrazeno();
    const qint64 radku = zaznamu + (upravy ? upravy->novychRadku() : 0);
    const MistniFormaty formaty(mistni);
    const qint64 celkem = qint64(radky.size());
    if (prubeh.hlaseni && !prubeh.hlaseni({0, celkem}))
        return std::nullopt;
    QByteArray text;
    QByteArray pomocny;
    bool zruseno = false;
    QElapsedTimer hodiny;
    hodiny.start();
    ZapisovacBajtu w([&text](QByteArrayView kus) { text.append(kus); });
    for (qint64 i = 0; i < celkem && !zruseno; ++i) {
        const qint64 radek = radky[size_t(i)];
        bool prvni = true;
        for (const int sloupec : sloupce) {
            if (!prvni)
                w.pridej('\t');
            prvni = false;
            // A cell that is out of range or not chosen stays empty, but its tab is still written,
            // so later columns keep their place.
            if (radek < 0 || radek >= radku || sloupec < 0 || sloupec >= sada.pocetPoli()
                || !vybrana(radek, sloupec))
                continue;
            // A record's stored row; the new rows of the edits follow the records.
            const qint64 ulozeny = radek < zaznamu ? sada.ulozenyRadek(radek) : sada.ulozeno() + (radek - zaznamu);
            if (upravy) {
                // pomocny is cleared first because pridejTextBunky adds to what it already holds.
                pomocny.clear();
                pridejTextBunky(pomocny, sada.pole(sloupec).typ, upravy->bunka(ulozeny, sloupec), formaty);
                csvPole(w, pomocny, '\t');
            } else {
                csvPole(w, textHodnotyUtf8(sada, ulozeny, sloupec, formaty, pomocny), '\t');
            }
        }
        w.pridej("\r\n");
        // (i & 63) == 63 checks the clock only after every 64th row, and the report gives the rows
        // done so far, i + 1.
        if (prubeh.hlaseni && (i & 63) == 63 && hodiny.elapsed() >= prubeh.intervalMs) {
            zruseno = !prubeh.hlaseni({i + 1, celkem});
            hodiny.restart();
        }
    }
    if (zruseno)
        return std::nullopt;
    // The writer passes its bytes to the lambda above; vyprazdni hands on whatever it still holds
    // before text is returned.
    w.vyprazdni();
    return text;
}
