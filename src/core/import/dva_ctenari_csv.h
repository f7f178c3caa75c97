#pragma once

#include "import/nacitani_csv.h"

#include <QIODevice>

#include <memory>

class CteckaTextu;

namespace csv {

// The second half of a large UTF-8 file, read by a thread of its own into a
// table of its own from a line start (hranice) that the first reader
// confirms as a record start when it gets there; otherwise, and when the
// second reader fails (its error is then found by the first, with the right
// line and record), its work is thrown away.
class DvaCtenari {
public:
    DvaCtenari(QIODevice& vstup, char oddelovac, TabulkaImportu& tabulka, NacitaniCsv& nacitani,
               const MistniFormaty& formaty);
    ~DvaCtenari();
    DvaCtenari(const DvaCtenari&) = delete;
    DvaCtenari& operator=(const DvaCtenari&) = delete;

    // Where the second reader starts in the text (the bytes handed to the
    // parser), or -1 when there is none.
    qint64 hranice() const { return m_pomocnik ? m_hraniceTextu : -1; }
    // After the first piece of the text: starts the second reader when the
    // file is large enough, UTF-8 and past its header.
    void poPrvnimKusu(const CteckaTextu& cteni, qint64 precteno);
    // 1: the second reader's records end the reading; 0: this reader reads
    // on alone; -1: cancelled.
    int naHranici(bool zacatekZaznamu);

private:
    struct Pomocnik;
    void zastav();

    QIODevice& m_vstup;
    const char m_oddelovac;
    TabulkaImportu& m_tabulka;
    NacitaniCsv& m_nacitani;
    const MistniFormaty& m_formaty;
    std::unique_ptr<Pomocnik> m_pomocnik;
    qint64 m_hraniceTextu = -1;
};

} // namespace csv
