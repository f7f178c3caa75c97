#include "export/kopie_rozsahu.h"

#include "data/hodnota.h"
#include "export/export_csv.h"
#include "export/zapisovac.h"

#include <QElapsedTimer>

std::optional<QByteArray> textRozsahu(const SadaVysledku& sada, const std::vector<qint64>& radky,
                                      const std::vector<int>& sloupce,
                                      const std::function<bool(qint64, int)>& vybrana, const QLocale& mistni,
                                      const Prubeh& prubeh)
{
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
            if (radek < 0 || radek >= sada.zobrazeno() || sloupec < 0 || sloupec >= sada.pocetPoli()
                || !vybrana(radek, sloupec))
                continue;
            csvPole(w, textHodnotyUtf8(sada, sada.ulozenyRadek(radek), sloupec, formaty, pomocny), '\t');
        }
        w.pridej("\r\n");
        if (prubeh.hlaseni && (i & 63) == 63 && hodiny.elapsed() >= prubeh.intervalMs) {
            zruseno = !prubeh.hlaseni({i + 1, celkem});
            hodiny.restart();
        }
    }
    if (zruseno)
        return std::nullopt;
    w.vyprazdni();
    return text;
}
