#pragma once

// The internals shared by the value texts (hodnota.cpp), the regional numbers
// (mistni_cisla.cpp) and the date and time patterns (vzory_data_casu.cpp):
// the regional data prepared once, a date or time pattern taken apart, and
// small appends gathered on the stack.

#include "data/mistni_cisla.h"
#include "data/vzory_data_casu.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <array>
#include <cstring>
#include <vector>

namespace hodnoty {

// The fields of a date or time pattern.
enum class PoleVzoru : quint8 {
    Text, Rok4, Rok2, Mesic1, Mesic2, MesicKratky, MesicDlouhy, Den1, Den2, DenKratky, DenDlouhy,
    Hodina1, Hodina2, Hodina24_1, Hodina24_2, Minuta1, Minuta2, Sekunda1, Sekunda2,
    Milisekundy1, Milisekundy3, AmPmVelke, AmPmMale, AmPm
};

struct Prvek {
    PoleVzoru pole = PoleVzoru::Text;
    QByteArray text; // PoleVzoru::Text
};

struct Vzor {
    std::vector<Prvek> prvky;
    bool dvanactHodin = false; // the pattern shows AM/PM
};

// Takes a pattern apart the way QLocale reads it; only date fields in a date
// pattern and only time fields in a time pattern, other letters are literal.
Vzor prelozVzor(QStringView vzor, bool datum);

} // namespace hodnoty

// The regional settings of MistniFormaty, as UTF-8.
struct MistniFormaty::Data {
    QByteArray desetinnaCarka;
    QByteArray skupina;       // the group separator
    QByteArray minus, plus;   // the regional signs
    bool skupinaMezera = false; // the group separator is a kind of blank
    hodnoty::Vzor datum; // the short date pattern
    hodnoty::Vzor cas;   // the long time pattern
    bool asciiCislice = true;
    std::array<QByteArray, 10> cislice;
    std::array<QByteArray, 13> mesiceKratke, mesiceDlouhe; // 1..12
    std::array<QByteArray, 8> dnyKratke, dnyDlouhe;        // 1 = Monday .. 7
    QByteArray am, pm, amVelke, pmVelke, amMale, pmMale;
};

namespace hodnoty {

using Data = MistniFormaty::Data;

// Small appends to a QByteArray gathered on the stack and appended at once:
// a date is a dozen pieces, and QByteArray's own appends are not free.
class Pripis {
public:
    explicit Pripis(QByteArray& cil) : m_cil(cil) {}
    ~Pripis() { vyprazdni(); }
    Pripis(const Pripis&) = delete;
    Pripis& operator=(const Pripis&) = delete;

    void append(char z)
    {
        if (m_n == kMisto)
            vyprazdni();
        m_data[m_n++] = z;
    }
    void append(const char* od, qsizetype n)
    {
        if (n > kMisto - m_n) {
            vyprazdni();
            if (n > kMisto) {
                m_cil.append(od, n);
                return;
            }
        }
        std::memcpy(m_data + m_n, od, size_t(n));
        m_n += n;
    }
    void append(QByteArrayView v) { append(v.data(), v.size()); }
    void vyprazdni()
    {
        if (m_n > 0)
            m_cil.append(m_data, m_n);
        m_n = 0;
    }

private:
    static constexpr qsizetype kMisto = 512;
    QByteArray& m_cil;
    char m_data[kMisto];
    qsizetype m_n = 0;
};

// A run of ASCII digits in the regional digits.
void pridejCislice(Pripis& cil, const Data& d, const char* od, const char* konec);
// A non-negative number in the regional digits, zero-padded to sirka.
void pridejPoleCisla(Pripis& cil, const Data& d, int hodnota, int sirka);

// Appends the regional text of a date/time value; false when the stored text
// does not fit the field type without losing something.
bool pridejDatumCas(Pripis& cil, QByteArrayView text, TypPole typ, const Data& d);

// Length of a blank at p: " ", no-break space, narrow no-break space; 0 when
// there is none. The regional patterns use any of them.
qsizetype delkaMezery(const char* p, const char* konec);
bool zacinaNa(const char* p, const char* konec, QByteArrayView co);
// One digit, ASCII or regional; its value or -1.
int cislice(const char*& p, const char* konec, const Data& d);

} // namespace hodnoty
