#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstring>
#include <vector>

// Delimited text (RFC 4180 with any one-byte delimiter) taken apart into
// records and fields, piece by piece, as Python's csv module reads it:
//   - a field in double quotes may hold the delimiter, line breaks and
//     doubled double quotes (one double quote each);
//   - a record ends with CR LF, LF or CR (outside double quotes);
//   - a double quote inside a field that does not start with one is a
//     character like any other; text after the closing double quote of a
//     field is added to it;
//   - blanks are kept;
//   - an empty line is a record without fields; the end of the file ends the
//     last record (no line end needed after it).
// A field that starts with a double quote and has no closing one before the
// end of the file is an error (ChybaRozkladu), as is a field longer than the
// given limit.
struct ChybaRozkladu {
    QString popis;
    qint64 radek = 0; // from 1
    int pole = 0;     // from 1
};

class RozkladCsv {
public:
    explicit RozkladCsv(char oddelovac, qsizetype nejdelsiPole = 1000000000) : m_oddelovac(oddelovac), m_nejdelsi(nejdelsiPole)
    {
        m_konciPole.fill(false);
        m_konciPole[static_cast<unsigned char>(oddelovac)] = true;
        m_konciPole['\n'] = m_konciPole['\r'] = true;
        m_vUvozovkach.fill(false);
        m_vUvozovkach['"'] = m_vUvozovkach['\n'] = m_vUvozovkach['\r'] = true;
    }

    // Takes the next piece of the text (UTF-8) apart and calls, for each
    // field, o.pole(text, uvozene) (uvozene: the field started with a double
    // quote; the text is valid until the call returns) and for each end of a
    // record o.konecZaznamu(poli) (0 fields: an empty line). Returns false as
    // soon as one of them returns false.
    template <class O>
    bool zpracuj(QByteArrayView kus, O& o);
    // The end of the text: ends the last record. Throws ChybaRozkladu for an
    // unterminated double quote.
    template <class O>
    bool dokonci(O& o);

    char oddelovac() const { return m_oddelovac; }
    // The line being read, from 1.
    qint64 radek() const { return m_radek; }
    // The line where the current (or the last) record started.
    qint64 radekZaznamu() const { return m_radekZaznamu; }
    // The fields of the current record handed out so far.
    int poli() const { return m_poli; }
    // Between records: the next character starts a record.
    bool naZacatkuZaznamu() const { return m_stav == Stav::ZacatekZaznamu; }

private:
    enum class Stav : quint8 { ZacatekZaznamu, ZacatekPole, VPoli, VUvozovkach, UvozovkaVUvozovkach, PoCR };

    void pridej(const char* s, qsizetype n)
    {
        if (n <= 0)
            return;
        const qsizetype nova = m_delka + n;
        if (nova > m_pole.size()) {
            if (nova > m_nejdelsi)
                chybaDelky();
            m_pole.resize(qMax(qMax(nova, qsizetype(256)), qMin(2 * m_pole.size(), m_nejdelsi)));
        }
        std::memcpy(m_pole.data() + m_delka, s, size_t(n));
        m_delka = nova;
    }
    [[noreturn]] void chybaDelky() const
    {
        throw ChybaRozkladu{QStringLiteral("pole je delší než %1 bajtů").arg(m_nejdelsi), m_radek, m_poli + 1};
    }
    QByteArrayView nasbirane() const { return QByteArrayView(m_pole.constData(), m_delka); }
    template <class O>
    bool predej(O& o, QByteArrayView text)
    {
        ++m_poli;
        return o.pole(text, m_uvozene);
    }
    template <class O>
    bool konecZaznamu(O& o, char c)
    {
        ++m_radek;
        m_stav = c == '\r' ? Stav::PoCR : Stav::ZacatekZaznamu;
        const int poli = m_poli;
        m_poli = 0;
        return o.konecZaznamu(poli);
    }

    const char m_oddelovac;
    const qsizetype m_nejdelsi;
    std::array<bool, 256> m_konciPole;
    std::array<bool, 256> m_vUvozovkach;
    Stav m_stav = Stav::ZacatekZaznamu;
    bool m_uvozene = false;
    char m_predchozi = 0; // the last character of the last piece
    qint64 m_radek = 1;
    qint64 m_radekZaznamu = 1;
    qint64 m_radekUvozovek = 1;
    int m_poli = 0;
    QByteArray m_pole; // the bytes of a field that spans pieces or has doubled quotes
    qsizetype m_delka = 0;
};

template <class O>
bool RozkladCsv::zpracuj(QByteArrayView kus, O& o)
{
    const char* p = kus.data();
    const char* const konec = p + kus.size();
    const char* const zacatek = p;
    while (p < konec) {
        switch (m_stav) {
        case Stav::PoCR:
            if (*p == '\n')
                ++p;
            m_stav = Stav::ZacatekZaznamu;
            break;
        case Stav::ZacatekZaznamu:
            if (*p == '\n' || *p == '\r') {
                // An empty line.
                m_radekZaznamu = m_radek;
                const char c = *p++;
                if (!konecZaznamu(o, c))
                    return false;
                break;
            }
            m_radekZaznamu = m_radek;
            m_stav = Stav::ZacatekPole;
            [[fallthrough]];
        case Stav::ZacatekPole:
            m_delka = 0;
            if (*p == '"') {
                ++p;
                m_uvozene = true;
                m_radekUvozovek = m_radek;
                m_stav = Stav::VUvozovkach;
                break;
            }
            m_uvozene = false;
            m_stav = Stav::VPoli;
            [[fallthrough]];
        case Stav::VPoli: {
            const char* q = p;
            while (q < konec && !m_konciPole[static_cast<unsigned char>(*q)])
                ++q;
            if (q == konec) {
                pridej(p, q - p);
                p = q;
                break;
            }
            bool dal;
            if (m_delka == 0) {
                if (q - p > m_nejdelsi)
                    chybaDelky();
                dal = predej(o, QByteArrayView(p, q - p));
            } else {
                pridej(p, q - p);
                dal = predej(o, nasbirane());
            }
            const char c = *q;
            p = q + 1;
            if (c == m_oddelovac)
                m_stav = Stav::ZacatekPole;
            else
                dal = konecZaznamu(o, c) && dal;
            if (!dal)
                return false;
            break;
        }
        case Stav::VUvozovkach: {
            const char* q = p;
            while (q < konec && !m_vUvozovkach[static_cast<unsigned char>(*q)])
                ++q;
            pridej(p, q - p);
            p = q;
            if (q == konec)
                break;
            if (*q == '"') {
                ++p;
                m_stav = Stav::UvozovkaVUvozovkach;
                break;
            }
            // A line break inside the field: CR LF counts once.
            const char predchozi = q > zacatek ? q[-1] : m_predchozi;
            if (*q == '\r' || predchozi != '\r')
                ++m_radek;
            pridej(q, 1);
            ++p;
            break;
        }
        case Stav::UvozovkaVUvozovkach: {
            const char c = *p;
            if (c == '"') {
                pridej(p, 1);
                ++p;
                m_stav = Stav::VUvozovkach;
                break;
            }
            if (c == m_oddelovac || c == '\n' || c == '\r') {
                ++p;
                bool dal = predej(o, nasbirane());
                if (c == m_oddelovac)
                    m_stav = Stav::ZacatekPole;
                else
                    dal = konecZaznamu(o, c) && dal;
                if (!dal)
                    return false;
                break;
            }
            // Text after the closing double quote belongs to the field (what
            // was collected so far stays; when nothing was, the rest of the
            // field is all of it).
            m_stav = Stav::VPoli;
            break;
        }
        }
    }
    if (konec > zacatek)
        m_predchozi = konec[-1];
    return true;
}

template <class O>
bool RozkladCsv::dokonci(O& o)
{
    switch (m_stav) {
    case Stav::ZacatekZaznamu:
    case Stav::PoCR:
        return true;
    case Stav::VUvozovkach:
        throw ChybaRozkladu{QStringLiteral("pole začíná uvozovkami, které se do konce souboru neuzavřou"),
                            m_radekUvozovek, m_poli + 1};
    case Stav::ZacatekPole:
        m_delka = 0;
        m_uvozene = false;
        [[fallthrough]];
    case Stav::VPoli:
    case Stav::UvozovkaVUvozovkach: {
        const bool dal = predej(o, nasbirane());
        m_stav = Stav::ZacatekZaznamu;
        const int poli = m_poli;
        m_poli = 0;
        return o.konecZaznamu(poli) && dal;
    }
    }
    return true;
}
