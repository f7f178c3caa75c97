#include "data/porovnani.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

#include <QChar>
#include <QString>
#include <cmath>
#include <cstring>
#include <vector>

RazeniTextu::RazeniTextu(const QLocale& mistni)
{
    if (mistni.language() == QLocale::C)
        return;
    UErrorCode chyba = U_ZERO_ERROR;
    // The settings QCollator gives its ICU collator by default.
    m_kolator = ucol_open(mistni.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1().constData(), &chyba);
    if (U_FAILURE(chyba)) {
        m_kolator = nullptr;
        chyba = U_ZERO_ERROR;
        m_kolator = ucol_open("", &chyba); // the root collation of every language
        if (U_FAILURE(chyba)) {
            m_kolator = nullptr;
            return;
        }
    }
    ucol_setAttribute(m_kolator, UCOL_NORMALIZATION_MODE, UCOL_ON, &chyba);
    ucol_setAttribute(m_kolator, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &chyba);
    ucol_setAttribute(m_kolator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &chyba);
    ucol_setAttribute(m_kolator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &chyba);
}

RazeniTextu::~RazeniTextu()
{
    if (m_kolator)
        ucol_close(m_kolator);
}

namespace {

int porovnejBajty(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    if (n > 0)
        if (const int r = std::memcmp(a.data(), b.data(), size_t(n)))
            return r;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

int RazeniTextu::porovnej(QByteArrayView a, QByteArrayView b) const
{
    if (!m_kolator)
        return porovnejBajty(a, b);
    // ICU takes lengths of 32 bits; longer texts are compared by their
    // first 2 GiB (no value is that long: the connection's limit is lower).
    const auto delka = [](QByteArrayView t) { return int32_t(qMin<qsizetype>(t.size(), 0x7FFFFFFF)); };
    UErrorCode chyba = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(m_kolator, a.data(), delka(a), b.data(), delka(b), &chyba);
    if (U_FAILURE(chyba))
        return porovnejBajty(a, b);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void RazeniTextu::castKlice(QByteArrayView text, int od, quint8* cil, int n) const
{
    std::memset(cil, 0, size_t(n));
    if (!m_kolator)
        return;
    UCharIterator iterator;
    uiter_setUTF8(&iterator, text.data(), int32_t(qMin<qsizetype>(text.size(), 0x7FFFFFFF)));
    uint32_t stav[2] = {0, 0};
    UErrorCode chyba = U_ZERO_ERROR;
    // The key from its start: the part before od is made and dropped.
    quint8 naZasobniku[256];
    std::vector<quint8> naHalde;
    quint8* buf = naZasobniku;
    if (od + n > int(sizeof naZasobniku)) {
        naHalde.resize(size_t(od + n));
        buf = naHalde.data();
    }
    const int32_t mame = ucol_nextSortKeyPart(m_kolator, &iterator, stav, buf, od + n, &chyba);
    if (U_FAILURE(chyba))
        return;
    if (mame > od)
        std::memcpy(cil, buf + od, size_t(mame - od));
}

int porovnejCeleARealne(qint64 a, double b)
{
    if (std::isnan(b))
        return 1; // SQLite keeps no NaN; a NaN goes below every number
    if (b < -9223372036854775808.0)
        return 1;
    if (b >= 9223372036854775808.0)
        return -1;
    const double cela = std::trunc(b);
    const auto y = qint64(cela); // exact: |cela| < 2^63
    if (a < y)
        return -1;
    if (a > y)
        return 1;
    return b > cela ? -1 : b < cela ? 1 : 0;
}

int porovnejBunky(const Bunka& a, const Bunka& b, const RazeniTextu& razeni)
{
    const int ta = tridaHodnoty(a.typ);
    const int tb = tridaHodnoty(b.typ);
    if (ta != tb)
        return ta < tb ? -1 : 1;
    switch (ta) {
    case 1:
        if (a.typ == SQLITE_INTEGER && b.typ == SQLITE_INTEGER)
            return a.cislo < b.cislo ? -1 : a.cislo > b.cislo ? 1 : 0;
        if (a.typ == SQLITE_FLOAT && b.typ == SQLITE_FLOAT)
            return a.realne < b.realne ? -1 : a.realne > b.realne ? 1 : 0;
        if (a.typ == SQLITE_INTEGER)
            return porovnejCeleARealne(a.cislo, b.realne);
        return -porovnejCeleARealne(b.cislo, a.realne);
    case 2: return razeni.porovnej(a.bajty(), b.bajty());
    case 3: return porovnejBajty(a.bajty(), b.bajty());
    default: return 0;
    }
}

// ------------------------------------------------------------ folded texts

namespace {

// The folded UTF-8 of every character of the basic plane, built once.
struct TabulkaSkladani {
    std::vector<quint32> zacatek; // 0x10001 offsets into bajty
    std::string bajty;

    TabulkaSkladani()
    {
        zacatek.reserve(0x10001);
        for (char32_t z = 0; z < 0x10000; ++z) {
            zacatek.push_back(quint32(bajty.size()));
            if (z < 0x80) {
                bajty.push_back(char(z >= 'A' && z <= 'Z' ? z + 32 : z));
                continue;
            }
            if (z >= 0xD800 && z < 0xE000)
                continue; // no character: never read from valid UTF-8
            const QString puvodni{QChar(char16_t(z))};
            QString rozlozeny = puvodni.normalized(QString::NormalizationForm_KD);
            QString bezZnamenek;
            for (const QChar c : std::as_const(rozlozeny))
                if (c.category() != QChar::Mark_NonSpacing)
                    bezZnamenek.append(c);
            // A mark alone is dropped; a character that decomposes into
            // marks only (none does in the basic plane) would be too.
            bajty += bezZnamenek.toCaseFolded().toStdString();
        }
        zacatek.push_back(quint32(bajty.size()));
    }
};

const TabulkaSkladani& tabulkaSkladani()
{
    static const TabulkaSkladani tabulka;
    return tabulka;
}

// The length of the UTF-8 sequence starting at p (at most n bytes) and its
// code point; 0 when the bytes are no valid UTF-8.
int prectiUtf8(const unsigned char* p, qsizetype n, char32_t& z)
{
    const unsigned char b = p[0];
    int delka;
    char32_t min;
    if (b < 0xC2)
        return 0;
    if (b < 0xE0) {
        delka = 2;
        z = b & 0x1F;
        min = 0x80;
    } else if (b < 0xF0) {
        delka = 3;
        z = b & 0x0F;
        min = 0x800;
    } else if (b < 0xF5) {
        delka = 4;
        z = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (n < delka)
        return 0;
    for (int i = 1; i < delka; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        z = (z << 6) | (p[i] & 0x3F);
    }
    if (z < min || z > 0x10FFFF || (z >= 0xD800 && z < 0xE000))
        return 0;
    return delka;
}

} // namespace

void slozText(QByteArrayView utf8, std::string& cil)
{
    const TabulkaSkladani& t = tabulkaSkladani();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            cil.push_back(char(b >= 'A' && b <= 'Z' ? b + 32 : b));
            ++i;
            continue;
        }
        char32_t z = 0;
        const int delka = prectiUtf8(p + i, n - i, z);
        if (delka == 0) {
            cil.push_back(char(b));
            ++i;
            continue;
        }
        if (z < 0x10000)
            cil.append(t.bajty, t.zacatek[z], t.zacatek[z + 1] - t.zacatek[z]);
        else
            cil.append(reinterpret_cast<const char*>(p + i), size_t(delka));
        i += delka;
    }
}

std::string slozText(const QString& text)
{
    std::string vysledek;
    slozText(text.toUtf8(), vysledek);
    return vysledek;
}
