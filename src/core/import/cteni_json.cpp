#include "import/cteni_json.h"

#include "import/hlaseni_cteni.h"
#include "import/kodovani_textu.h"
#include "sqlite/chyba.h"

#include <QHash>
#include <QSet>

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Records the look at the start of a file reads.
constexpr qint64 kZaznamuRozboru = 100;
// Different member names a file may have beyond the table's columns.
constexpr int kNejvicJmen = kNejvicSloupcu;

// A string longer than a value may be.
struct PrilisDlouhyText {};

// The reader's own stack (strings, numbers, the nesting) grows only up to
// the longest value SQLite stores.
class AlokatorJson {
public:
    static const bool kNeedFree = true;
    void* Malloc(size_t velikost)
    {
        if (velikost > size_t(kNejdelsiHodnotaSouboru) + 4096)
            throw PrilisDlouhyText{};
        return velikost ? std::malloc(velikost) : nullptr;
    }
    void* Realloc(void* p, size_t, size_t nova)
    {
        if (nova == 0) {
            std::free(p);
            return nullptr;
        }
        if (nova > size_t(kNejdelsiHodnotaSouboru) + 4096)
            throw PrilisDlouhyText{};
        return std::realloc(p, nova);
    }
    static void Free(void* p) { std::free(p); }
};

using CteniJson = rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, AlokatorJson>;

// (The text comes valid UTF-8 from CteckaTextu: the reader need not check it again.)
constexpr unsigned kPriznaky = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag
                               | rapidjson::kParseStopWhenDoneFlag;

// The text of the file for RapidJSON, piece by piece, with the place of any
// byte in the current piece as a line and a column.
class ProudJson {
public:
    typedef char Ch;

    explicit ProudJson(CteckaTextu& cteni) : m_cteni(cteni) {}

    Q_ALWAYS_INLINE Ch Peek()
    {
        if (m_p == m_konec && !dopln())
            return '\0';
        return *m_p;
    }
    Q_ALWAYS_INLINE Ch Take()
    {
        if (m_p == m_konec && !dopln())
            return '\0';
        return *m_p++;
    }
    size_t Tell() const { return size_t(m_predKusem + (m_p - m_zacatek)); }
    Ch* PutBegin()
    {
        RAPIDJSON_ASSERT(false);
        return nullptr;
    }
    void Put(Ch) { RAPIDJSON_ASSERT(false); }
    void Flush() { RAPIDJSON_ASSERT(false); }
    size_t PutEnd(Ch*)
    {
        RAPIDJSON_ASSERT(false);
        return 0;
    }

    bool naKonci() { return Peek() == '\0' && m_konecSouboru; }
    // Skips blanks within the piece in one loop.
    void preskocMezery()
    {
        for (;;) {
            while (m_p < m_konec && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
                ++m_p;
            if (m_p < m_konec || !dopln())
                return;
        }
    }
    qint64 delkaTextu() const { return m_predKusem + (m_konec - m_zacatek); }
    // The text read so far may hold a "\\u" escape of half a surrogate pair
    // (only such an escape gives a string bytes that are no UTF-8).
    bool mozneNahradni() const { return m_nahradni; }
    const std::optional<ChybaKodovani>& chybaKodovani() const { return m_chybaKodovani; }

    // The line and the column (from 1, in characters) of a place of the
    // current piece (or of its end).
    void misto(qint64 pozice, qint64& radek, qint64& sloupec) const
    {
        const char* kde = m_zacatek + std::clamp<qint64>(pozice - m_predKusem, 0, m_konec - m_zacatek);
        const qint64 radku = std::count(m_zacatek, kde, '\n');
        radek = m_radkuPred + radku + 1;
        if (radku > 0) {
            const char* lf = kde;
            while (lf[-1] != '\n')
                --lf;
            sloupec = znaku(lf, kde) + 1;
        } else {
            sloupec = m_znakuNaRadku + znaku(m_zacatek, kde) + 1;
        }
    }

private:
    static qint64 znaku(const char* od, const char* po)
    {
        qint64 n = 0;
        for (; od < po; ++od)
            n += (static_cast<unsigned char>(*od) & 0xC0) != 0x80;
        return n;
    }

    bool dopln()
    {
        if (m_konecSouboru)
            return false;
        // The lines of the piece read.
        const qint64 radku = std::count(m_zacatek, m_konec, '\n');
        if (radku > 0) {
            const char* lf = m_konec;
            while (lf[-1] != '\n')
                --lf;
            m_znakuNaRadku = znaku(lf, m_konec);
        } else {
            m_znakuNaRadku += znaku(m_zacatek, m_konec);
        }
        m_radkuPred += radku;
        m_predKusem += m_konec - m_zacatek;
        QByteArrayView kus;
        try {
            kus = m_cteni.dalsi();
        } catch (const ChybaKodovani& e) {
            m_chybaKodovani = e;
        }
        m_zacatek = m_p = kus.data();
        m_konec = m_p + kus.size();
        if (kus.isEmpty()) {
            m_konecSouboru = true;
            m_zacatek = m_p = m_konec = nullptr;
            return false;
        }
        if (!m_nahradni)
            m_nahradni = zapisNahradni(kus);
        return true;
    }

    // Whether the piece holds a "\\u" escape of half a surrogate pair
    // ("\\ud8…" to "\\udf…"); an escape cut at the piece's end counts.
    static bool zapisNahradni(QByteArrayView kus)
    {
        const char* p = kus.data();
        const char* const konec = p + kus.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\\', size_t(konec - p))))) {
            if (konec - p < 4)
                return true;
            if (p[1] == 'u' && (p[2] == 'd' || p[2] == 'D')
                && ((p[3] >= '8' && p[3] <= '9') || (p[3] >= 'a' && p[3] <= 'f') || (p[3] >= 'A' && p[3] <= 'F')))
                return true;
            p += p[1] == '\\' ? 2 : 1;
        }
        return false;
    }

    CteckaTextu& m_cteni;
    const char* m_zacatek = nullptr;
    const char* m_p = nullptr;
    const char* m_konec = nullptr;
    qint64 m_predKusem = 0;
    qint64 m_radkuPred = 0;
    qint64 m_znakuNaRadku = 0;
    bool m_konecSouboru = false;
    std::optional<ChybaKodovani> m_chybaKodovani;
    bool m_nahradni = false; // a surrogate escape may be in the text read
};

// RapidJSON's reader skips blanks through this (found by argument-dependent
// lookup, preferred to its own loop of Peek and Take).
inline void SkipWhitespace(ProudJson& proud)
{
    proud.preskocMezery();
}

// Where the records go: the in-memory table, or the names and types of a new table.
class CilJson {
public:
    virtual ~CilJson() = default;
    // The index of a member name seen for the first time (in record zaznam,
    // from 1), or -1 when its values are not wanted.
    virtual int clen(const QByteArray& jmeno, qint64 zaznam) = 0;
    virtual void zacniZaznam() = 0;
    virtual void hodnota(int index, DruhHodnoty druh, QByteArrayView text) = 0;
    // False stops the reading (a cancel, or enough records).
    virtual bool dokonciZaznam(qint64 zaznamu) = 0;
};

struct ChybaJson {
    QString popis;
    qint64 radek = 0, sloupec = 0;
};

// The code point of a UTF-16 surrogate that a "\u" escape put into a text by
// itself (RapidJSON writes it as the three bytes ED A0..BF xx), or 0.
char16_t osamocenaPolovina(const char* s, rapidjson::SizeType n)
{
    const char* const konec = s + n;
    for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\xED', size_t(konec - p)))); ++p) {
        if (konec - p >= 3 && (static_cast<unsigned char>(p[1]) & 0xE0) == 0xA0)
            return char16_t(0xD000 | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    }
    return 0;
}

// The reader's events: an array of objects, objects one after another, or
// an object holding the array of objects in a member (obal); each object a
// record. A member's array or object value is written as minified JSON text
// (RapidJSON's writer) and given as one value.
class ObsluhaJson {
public:
    ObsluhaJson(CilJson& cil, ProudJson& proud, const QByteArray& obal)
        : m_cil(cil), m_proud(proud), m_obalovyClen(obal)
    {
    }

    bool Null()
    {
        if (m_vnoreni)
            return m_zapis.Null() && hlidejVnoreni();
        return hodnota(DruhHodnoty::Null, {});
    }
    bool Bool(bool b)
    {
        if (m_vnoreni)
            return m_zapis.Bool(b) && hlidejVnoreni();
        return hodnota(b ? DruhHodnoty::Pravda : DruhHodnoty::Nepravda, {});
    }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool)
    {
        if (m_vnoreni)
            return m_zapis.RawValue(s, n, rapidjson::kNumberType) && hlidejVnoreni();
        return hodnota(DruhHodnoty::Cislo, QByteArrayView(s, n));
    }
    bool String(const char* s, rapidjson::SizeType n, bool)
    {
        if (m_preskoc)
            return true;
        if (m_proud.mozneNahradni() && (m_vZaznamu || m_vnoreni))
            if (const char16_t z = osamocenaPolovina(s, n))
                return osamocena(z, false);
        if (m_vnoreni)
            return m_zapis.String(s, n) && hlidejVnoreni();
        return hodnota(DruhHodnoty::Text, QByteArrayView(s, n));
    }
    // (Numbers come as RawNumber.)
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }

    bool Key(const char* s, rapidjson::SizeType n, bool)
    {
        if (m_preskoc)
            return true;
        if (m_vnoreni) {
            if (m_proud.mozneNahradni())
                if (const char16_t z = osamocenaPolovina(s, n))
                    return osamocena(z, false);
            return m_zapis.Key(s, n) && hlidejVnoreni();
        }
        if (m_obal && m_hloubka == 1) {
            // A member of the object around the records.
            m_dalsiJsouZaznamy = !m_obalNalezen && QByteArrayView(s, n) == QByteArrayView(m_obalovyClen);
            return true;
        }
        if (m_proud.mozneNahradni())
            if (const char16_t z = osamocenaPolovina(s, n))
                return osamocena(z, true);
        // Records name their members in the same order: the name at the same
        // place of the last record is tried first.
        const QByteArrayView jmeno(s, n);
        const size_t k = m_poziceClenu++;
        if (k < m_poradi.size() && m_poradi[k].first == jmeno) {
            m_clen = m_poradi[k].second;
        } else {
            const auto it = m_indexy.constFind(QByteArray::fromRawData(s, qsizetype(n)));
            if (it != m_indexy.cend()) {
                m_clen = *it;
            } else {
                if (m_indexy.size() >= kNejvicJmen)
                    return chyba(QStringLiteral("soubor má víc než %1 různých jmen členů").arg(kNejvicJmen));
                m_clen = m_cil.clen(jmeno.toByteArray(), m_zaznamu + 1);
                m_indexy.insert(jmeno.toByteArray(), m_clen);
            }
            if (k >= m_poradi.size())
                m_poradi.resize(k + 1);
            m_poradi[k] = {jmeno.toByteArray(), m_clen};
        }
        m_posledniKlic = k;
        m_poKlici = true;
        return true;
    }

    bool StartObject()
    {
        if (m_preskoc) {
            ++m_preskoc;
            return true;
        }
        if (m_vnoreni) {
            ++m_vnoreni;
            return m_zapis.StartObject() && hlidejVnoreni();
        }
        if (m_vZaznamu)
            return zacniVnoreni(true);
        if (m_hloubka == 0) {
            if (!m_obalovyClen.isEmpty()) {
                m_obal = true;
            } else {
                m_poObjektech = true;
                zacniZaznam();
            }
        } else if (m_jePole && m_hloubka == 1) {
            zacniZaznam();
        } else if (m_obal && m_hloubka == 1) {
            if (m_dalsiJsouZaznamy)
                return neniPoleZaznamu();
            m_preskoc = 1;
            return true;
        } else if (m_obal && m_hloubka == 2) {
            zacniZaznam();
        } else {
            return prvekNeniObjekt();
        }
        ++m_hloubka;
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        if (m_preskoc) {
            --m_preskoc;
            return true;
        }
        if (m_vnoreni) {
            if (!m_zapis.EndObject())
                return false;
            return --m_vnoreni > 0 || dokonciVnoreni();
        }
        --m_hloubka;
        if (!m_vZaznamu) {
            // The object around the records.
            m_poleSkonceno = true;
            if (!m_obalNalezen)
                return chyba(QStringLiteral("objekt nemá člen %1 s polem záznamů")
                                 .arg(uvozHodnotu(QString::fromUtf8(m_obalovyClen))));
            return true;
        }
        m_vZaznamu = false;
        ++m_zaznamu;
        if (!m_cil.dokonciZaznam(m_zaznamu)) {
            m_zastaveno = true;
            return false;
        }
        return true;
    }
    bool StartArray()
    {
        if (m_preskoc) {
            ++m_preskoc;
            return true;
        }
        if (m_vnoreni) {
            ++m_vnoreni;
            return m_zapis.StartArray() && hlidejVnoreni();
        }
        if (m_vZaznamu)
            return zacniVnoreni(false);
        if (m_hloubka == 0) {
            if (!m_obalovyClen.isEmpty())
                return chyba(QStringLiteral("soubor není objekt se členem %1").arg(uvozHodnotu(QString::fromUtf8(m_obalovyClen))));
            if (m_poObjektech)
                return chyba(QStringLiteral("záznam %1 není objekt").arg(m_zaznamu + 1));
            m_jePole = true;
            ++m_hloubka;
            return true;
        }
        if (m_obal && m_hloubka == 1) {
            if (!m_dalsiJsouZaznamy) {
                m_preskoc = 1;
                return true;
            }
            m_dalsiJsouZaznamy = false;
            m_obalNalezen = true;
            ++m_hloubka;
            return true;
        }
        return prvekNeniObjekt();
    }
    bool EndArray(rapidjson::SizeType)
    {
        if (m_preskoc) {
            --m_preskoc;
            return true;
        }
        if (m_vnoreni) {
            if (!m_zapis.EndArray())
                return false;
            return --m_vnoreni > 0 || dokonciVnoreni();
        }
        --m_hloubka;
        if (!m_obal)
            m_poleSkonceno = true;
        return true;
    }

    bool poleSkonceno() const { return m_poleSkonceno; }
    bool zastaveno() const { return m_zastaveno; }
    const std::optional<ChybaJson>& chybaObsluhy() const { return m_chyba; }
    qint64 zaznamu() const { return m_zaznamu; }
    bool neco() const { return m_jePole || m_poObjektech || m_obal; }
    // The members whose values were arrays or objects, in the order seen.
    const QStringList& vnorene() const { return m_vnorene; }
    // Where the reading is, for an error that the reader found in a text:
    // "záznam 2, člen „x“: " inside a member's value, "záznam 2: " between
    // members, empty outside the records.
    QString misto() const
    {
        if (!m_vZaznamu)
            return QString();
        if (m_vnoreni || m_poKlici)
            return QStringLiteral("záznam %1, člen %2: ").arg(QString::number(m_zaznamu + 1), uvozHodnotu(jmenoClenu()));
        return QStringLiteral("záznam %1: ").arg(m_zaznamu + 1);
    }

private:
    void zacniZaznam()
    {
        m_vZaznamu = true;
        m_poziceClenu = 0;
        m_cil.zacniZaznam();
    }

    bool hodnota(DruhHodnoty druh, QByteArrayView text)
    {
        if (m_preskoc)
            return true;
        if (!m_vZaznamu) {
            if (m_obal && m_hloubka == 1) {
                // Another member of the object around the records: not wanted.
                if (m_dalsiJsouZaznamy)
                    return neniPoleZaznamu();
                return true;
            }
            if (m_hloubka == 0)
                return chyba(QStringLiteral("soubor musí obsahovat pole objektů nebo objekty za sebou (NDJSON), "
                                            "ne samotnou hodnotu"));
            return prvekNeniObjekt();
        }
        m_poKlici = false;
        if (m_clen >= 0)
            m_cil.hodnota(m_clen, druh, text);
        return true;
    }

    // A member's value that is an array or an object: written as JSON text.
    Q_NEVER_INLINE bool zacniVnoreni(bool objekt)
    {
        if (m_clen < 0) {
            m_preskoc = 1; // a member nobody wants
            m_poKlici = false;
            return true;
        }
        m_vnoreni = 1;
        m_text.Clear();
        m_zapis.Reset(m_text);
        return objekt ? m_zapis.StartObject() : m_zapis.StartArray();
    }
    bool hlidejVnoreni()
    {
        if (qint64(m_text.GetSize()) <= kNejdelsiHodnotaSouboru)
            return true;
        return chyba(QStringLiteral("záznam %1, člen %2: hodnota je delší než %3 bajtů")
                         .arg(QString::number(m_zaznamu + 1), uvozHodnotu(jmenoClenu()))
                         .arg(kNejdelsiHodnotaSouboru));
    }
    Q_NEVER_INLINE bool dokonciVnoreni()
    {
        m_poKlici = false;
        if (!hlidejVnoreni())
            return false;
        m_cil.hodnota(m_clen, DruhHodnoty::Json, QByteArrayView(m_text.GetString(), qsizetype(m_text.GetSize())));
        const QString jmeno = jmenoClenu();
        if (m_vnoreneJmena.size() < kNejvicJmen && !m_vnoreneJmena.contains(jmeno)) {
            m_vnoreneJmena.insert(jmeno);
            m_vnorene.append(jmeno);
        }
        return true;
    }

    QString jmenoClenu() const
    {
        return m_posledniKlic < m_poradi.size() ? QString::fromUtf8(m_poradi[m_posledniKlic].first) : QString();
    }

    Q_NEVER_INLINE bool chyba(const QString& popis)
    {
        ChybaJson e;
        e.popis = popis;
        m_proud.misto(qint64(m_proud.Tell()), e.radek, e.sloupec);
        m_chyba = e;
        return false;
    }
    // A "\u" escape of one half of a surrogate pair, by itself: no character.
    Q_NEVER_INLINE bool osamocena(char16_t z, bool veJmene)
    {
        const QString kod = QStringLiteral("\\u%1").arg(int(z), 4, 16, QLatin1Char('0'));
        if (veJmene)
            return chyba(QStringLiteral("záznam %1: jméno členu obsahuje zápis %2, samotnou polovinu náhradní dvojice "
                                        "UTF-16, která není znakem")
                             .arg(QString::number(m_zaznamu + 1), kod));
        return chyba(QStringLiteral("záznam %1, člen %2: zápis %3 je samotná polovina náhradní dvojice UTF-16, ne znak")
                         .arg(QString::number(m_zaznamu + 1), uvozHodnotu(jmenoClenu()), kod));
    }
    bool prvekNeniObjekt()
    {
        return chyba(QStringLiteral("prvek %1 pole není objekt (záznam)").arg(m_zaznamu + 1));
    }
    bool neniPoleZaznamu()
    {
        return chyba(QStringLiteral("člen %1 neobsahuje pole záznamů").arg(uvozHodnotu(QString::fromUtf8(m_obalovyClen))));
    }

    CilJson& m_cil;
    ProudJson& m_proud;
    const QByteArray m_obalovyClen; // the member whose array holds the records, or empty
    int m_hloubka = 0;
    bool m_jePole = false;      // the file is an array of records
    bool m_poObjektech = false; // the file is records one after another
    bool m_obal = false;        // the file is an object holding the array of records
    bool m_dalsiJsouZaznamy = false; // the next value of that object is the array of records
    bool m_obalNalezen = false;
    bool m_poleSkonceno = false;
    bool m_vZaznamu = false;
    bool m_zastaveno = false;
    bool m_poKlici = false; // a member's name was read, its value not yet
    int m_preskoc = 0;  // the nesting of a value skipped, or 0
    int m_vnoreni = 0;  // the nesting of a member's array or object being written, or 0
    rapidjson::StringBuffer m_text;
    rapidjson::Writer<rapidjson::StringBuffer> m_zapis;
    qint64 m_zaznamu = 0;
    int m_clen = -1;
    size_t m_poziceClenu = 0;
    size_t m_posledniKlic = 0;
    std::vector<std::pair<QByteArray, int>> m_poradi;
    QHash<QByteArray, int> m_indexy;
    QStringList m_vnorene;
    QSet<QString> m_vnoreneJmena;
    std::optional<ChybaJson> m_chyba;
};

// What a look at a file starting with an object finds: the members of that
// object that hold a non-empty array of objects (each with its count). Empty
// when the file is no single object (objects one after another, an array,
// a syntax error that the reading proper reports).
class HledaniPoli {
public:
    HledaniPoli(HlaseniCteni& hlaseni) : m_hlaseni(hlaseni) {}

    std::vector<std::pair<QByteArray, qint64>> pole;
    bool zastaveno = false;

    bool Null() { return skalar(); }
    bool Bool(bool) { return skalar(); }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return skalar(); }
    bool String(const char*, rapidjson::SizeType, bool) { return skalar(); }
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool Key(const char* s, rapidjson::SizeType n, bool)
    {
        if (m_hloubka == 1)
            m_klic = QByteArray(s, qsizetype(n));
        return true;
    }
    bool StartObject()
    {
        if (m_hloubka == 2) {
            ++m_objektu;
            ++m_celkem;
            if (!m_hlaseni.po(m_celkem)) {
                zastaveno = true;
                return false;
            }
        }
        ++m_hloubka;
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        --m_hloubka;
        return true;
    }
    bool StartArray()
    {
        if (m_hloubka == 0)
            return false; // an array of records: nothing to look for
        if (m_hloubka == 1) {
            m_jenObjekty = true;
            m_objektu = 0;
        } else if (m_hloubka == 2) {
            m_jenObjekty = false;
        }
        ++m_hloubka;
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        --m_hloubka;
        if (m_hloubka == 1 && m_jenObjekty && m_objektu > 0 && pole.size() < size_t(kNejvicJmen))
            pole.emplace_back(m_klic, m_objektu);
        return true;
    }

private:
    bool skalar()
    {
        if (m_hloubka == 0)
            return false;
        if (m_hloubka == 2)
            m_jenObjekty = false;
        return true;
    }

    HlaseniCteni& m_hlaseni;
    int m_hloubka = 0;
    QByteArray m_klic;
    bool m_jenObjekty = false;
    qint64 m_objektu = 0;
    qint64 m_celkem = 0;
};

QString popisChyby(rapidjson::ParseErrorCode kod)
{
    using namespace rapidjson;
    switch (kod) {
    case kParseErrorDocumentEmpty: return QStringLiteral("soubor je prázdný");
    case kParseErrorValueInvalid: return QStringLiteral("neplatná hodnota");
    case kParseErrorObjectMissName: return QStringLiteral("chybí jméno členu objektu");
    case kParseErrorObjectMissColon: return QStringLiteral("za jménem členu chybí dvojtečka");
    case kParseErrorObjectMissCommaOrCurlyBracket: return QStringLiteral("v objektu chybí čárka nebo „}“");
    case kParseErrorArrayMissCommaOrSquareBracket: return QStringLiteral("v poli chybí čárka nebo „]“");
    case kParseErrorStringUnicodeEscapeInvalidHex: return QStringLiteral("neplatný zápis \\u v textu");
    case kParseErrorStringUnicodeSurrogateInvalid: return QStringLiteral("neplatná náhradní dvojice v zápisu \\u");
    case kParseErrorStringEscapeInvalid: return QStringLiteral("neplatný zápis se zpětným lomítkem nebo řídicí znak v textu");
    case kParseErrorStringMissQuotationMark: return QStringLiteral("text nemá koncové uvozovky");
    case kParseErrorStringInvalidEncoding: return QStringLiteral("bajty, které nejsou znakem v kódování UTF-8");
    case kParseErrorNumberTooBig: return QStringLiteral("číslo je mimo rozsah čísel s plovoucí čárkou");
    case kParseErrorNumberMissFraction: return QStringLiteral("za desetinnou tečkou chybí číslice");
    case kParseErrorNumberMissExponent: return QStringLiteral("v exponentu chybí číslice");
    default: return QStringLiteral("chyba syntaxe");
    }
}

QString zprava(const ChybaJson& e)
{
    return QStringLiteral("Soubor JSON nelze načíst: %1 (řádek %2, sloupec %3).")
        .arg(e.popis, QString::number(e.radek), QString::number(e.sloupec));
}

// The text of the file from its start, for RapidJSON. Throws Chyba.
std::optional<CteckaTextu> otevriText(QIODevice& vstup, const ParametryImportu& parametry)
{
    if (!vstup.seek(0))
        throw Chyba(QStringLiteral("Soubor nelze číst: %1").arg(vstup.errorString()));
    std::optional<CteckaTextu> cteni;
    try {
        cteni.emplace(vstup, parametry.kodovani);
    } catch (const ChybaKodovani& e) {
        throw Chyba(QStringLiteral("Soubor JSON nelze načíst: %1.").arg(e.popis));
    }
    return cteni;
}

// A file that is one object: the members holding arrays of objects (the
// records), in their order. Empty for any other file; nullopt when the
// progress callback cancelled.
std::optional<std::vector<std::pair<QByteArray, qint64>>> najdiPoleZaznamu(QIODevice& vstup,
                                                                            const ParametryImportu& parametry,
                                                                            const Prubeh& prubeh)
{
    std::optional<CteckaTextu> cteni = otevriText(vstup, parametry);
    ProudJson proud(*cteni);
    proud.preskocMezery();
    if (proud.Peek() != '{')
        return std::vector<std::pair<QByteArray, qint64>>();
    HlaseniCteni hlaseni(prubeh);
    HledaniPoli hledani(hlaseni);
    CteniJson cteniJson;
    try {
        const rapidjson::ParseResult vysledek = cteniJson.Parse<kPriznaky>(proud, hledani);
        if (hledani.zastaveno)
            return std::nullopt;
        if (vysledek.IsError() || proud.chybaKodovani())
            return std::vector<std::pair<QByteArray, qint64>>();
    } catch (const PrilisDlouhyText&) {
        return std::vector<std::pair<QByteArray, qint64>>();
    }
    // Objects one after another (NDJSON) are records themselves.
    proud.preskocMezery();
    if (!proud.naKonci())
        return std::vector<std::pair<QByteArray, qint64>>();
    return hledani.pole;
}

// Reads the file (from its start) into the target; false when the target
// (or the look for the array of records) stopped the reading. Throws Chyba.
bool ctiJson(QIODevice& vstup, const ParametryImportu& parametry, CilJson& cil, RozborSouboru* rozbor,
             const Prubeh& prubeh)
{
    QByteArray obal = parametry.clen.toUtf8();
    if (obal.isEmpty()) {
        const auto pole = najdiPoleZaznamu(vstup, parametry, prubeh);
        if (!pole)
            return false;
        if (!pole->empty())
            obal = pole->front().first;
        if (rozbor) {
            rozbor->clenyZaznamu.clear();
            for (const auto& [jmeno, pocet] : *pole)
                rozbor->clenyZaznamu.append(QString::fromUtf8(jmeno));
        }
    }
    std::optional<CteckaTextu> cteni = otevriText(vstup, parametry);
    ProudJson proud(*cteni);
    ObsluhaJson obsluha(cil, proud, obal);
    CteniJson cteniJson;
    const auto chybaNaMiste = [&](const QString& popis, qint64 pozice) {
        ChybaJson e;
        e.popis = popis;
        proud.misto(pozice, e.radek, e.sloupec);
        throw Chyba(zprava(e));
    };
    bool prazdny = true;
    proud.Peek(); // the first piece, and with it the byte order mark
    if (rozbor) {
        rozbor->format = FormatImportu::Json;
        rozbor->kodovani = cteni->kodovani();
        rozbor->bom = cteni->bom();
        rozbor->hlavicka = true;
        rozbor->clen = QString::fromUtf8(obal);
    }
    try {
        for (;;) {
            proud.preskocMezery();
            if (proud.naKonci())
                break;
            if (obsluha.poleSkonceno())
                chybaNaMiste(obal.isEmpty() ? QStringLiteral("za polem záznamů následuje další obsah")
                                            : QStringLiteral("za objektem se záznamy následuje další obsah"),
                             qint64(proud.Tell()));
            prazdny = false;
            const rapidjson::ParseResult vysledek = cteniJson.Parse<kPriznaky>(proud, obsluha);
            if (!vysledek.IsError())
                continue;
            if (obsluha.zastaveno())
                return false;
            if (const auto& e = obsluha.chybaObsluhy())
                throw Chyba(zprava(*e));
            if (const auto& e = proud.chybaKodovani())
                chybaNaMiste(e->popis, qint64(proud.Tell()));
            const qint64 pozice = qint64(vysledek.Offset());
            if (proud.naKonci() && pozice >= proud.delkaTextu())
                chybaNaMiste(QStringLiteral("soubor končí předčasně"), pozice);
            // A "\\u" escape that is no character: the record and the member.
            if (vysledek.Code() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid)
                chybaNaMiste(obsluha.misto() + popisChyby(vysledek.Code()), pozice);
            chybaNaMiste(popisChyby(vysledek.Code()), pozice);
        }
    } catch (const PrilisDlouhyText&) {
        chybaNaMiste(QStringLiteral("hodnota je delší než %1 bajtů").arg(kNejdelsiHodnotaSouboru), qint64(proud.Tell()));
    }
    if (const auto& e = proud.chybaKodovani())
        chybaNaMiste(e->popis, qint64(proud.Tell()));
    if (prazdny)
        throw Chyba(QStringLiteral("Soubor JSON nelze načíst: soubor je prázdný."));
    if (rozbor)
        rozbor->vnorene = obsluha.vnorene();
    return true;
}

class NacitaniJson : public CilJson {
public:
    NacitaniJson(TabulkaImportu& tabulka, const MistniFormaty& formaty, const Prubeh& prubeh, CislaSloupcu cisla)
        : m_tabulka(tabulka), m_plneni(tabulka, formaty, std::move(cisla)), m_prirazeni(sloupce(tabulka)),
          m_hlaseni(prubeh)
    {
    }

    int clen(const QByteArray& jmeno, qint64 zaznam) override
    {
        const QString j = QString::fromUtf8(jmeno);
        const int c = m_prirazeni.sloupec(j);
        if (c < 0)
            m_nezname.append(QStringLiteral("%1 (záznam %2)").arg(uvozHodnotu(j)).arg(zaznam));
        return c;
    }
    void zacniZaznam() override { m_tabulka.zacniZaznam(); }
    void hodnota(int index, DruhHodnoty druh, QByteArrayView text) override { m_plneni.hodnota(index, druh, text); }
    bool dokonciZaznam(qint64 zaznamu) override
    {
        m_tabulka.dokonciZaznam();
        return m_hlaseni.po(zaznamu);
    }

    const QStringList& nezname() const { return m_nezname; }
    CislaSloupcu& cisla() { return m_plneni.cisla(); }

private:
    static std::vector<Pole> sloupce(const TabulkaImportu& t)
    {
        std::vector<Pole> s;
        for (int c = 0; c < t.pocetPoli(); ++c)
            s.push_back(t.pole(c));
        return s;
    }

    TabulkaImportu& m_tabulka;
    PlneniTabulky m_plneni;
    PrirazeniSloupcu m_prirazeni;
    HlaseniCteni m_hlaseni;
    QStringList m_nezname;
};

class ProhlizeniJson : public CilJson {
public:
    ProhlizeniJson(OdhadTypu& odhad, const Prubeh& prubeh, qint64 nejvic = -1)
        : m_odhad(odhad), m_hlaseni(prubeh), m_nejvic(nejvic)
    {
    }

    QStringList jmena;

    int clen(const QByteArray& jmeno, qint64) override
    {
        jmena.append(QString::fromUtf8(jmeno));
        m_odhad.hodnota(int(jmena.size()) - 1, DruhHodnoty::Null);
        return int(jmena.size()) - 1;
    }
    void zacniZaznam() override {}
    void hodnota(int index, DruhHodnoty druh, QByteArrayView text) override
    {
        if (druh == DruhHodnoty::Text) {
            if (!text.isEmpty())
                m_odhad.text(index);
        } else {
            m_odhad.hodnota(index, druh, text);
        }
    }
    bool dokonciZaznam(qint64 zaznamu) override
    {
        if (m_nejvic >= 0 && zaznamu >= m_nejvic)
            return false;
        return m_hlaseni.po(zaznamu);
    }

private:
    OdhadTypu& m_odhad;
    HlaseniCteni m_hlaseni;
    const qint64 m_nejvic;
};

} // namespace

RozborSouboru Rozebrat_JSON(QIODevice& vstup, const ParametryImportu& parametry, const Prubeh& prubeh)
{
    OdhadTypu odhad;
    const Prubeh bezPrubehu;
    ProhlizeniJson prohlizeni(odhad, bezPrubehu, kZaznamuRozboru);
    RozborSouboru r;
    if (parametry.clen.isEmpty()) {
        // The look for the array of records reads the whole of a file that
        // is one object; the first records are read after it.
        const auto pole = najdiPoleZaznamu(vstup, parametry, prubeh);
        if (!pole) {
            r.format = FormatImportu::Json;
            r.zruseno = true;
            return r;
        }
        ParametryImportu sClenem = parametry;
        for (const auto& [jmeno, pocet] : *pole)
            r.clenyZaznamu.append(QString::fromUtf8(jmeno));
        if (!pole->empty())
            sClenem.clen = r.clenyZaznamu.front();
        ctiJson(vstup, sClenem, prohlizeni, &r, bezPrubehu);
    } else {
        ctiJson(vstup, parametry, prohlizeni, &r, bezPrubehu);
    }
    r.jmena = prohlizeni.jmena;
    r.sloupcu = int(r.jmena.size());
    vstup.seek(0);
    return r;
}

bool Nacist_JSON(QIODevice& vstup, const ParametryImportu& parametry, TabulkaImportu& tabulka,
                 const MistniFormaty& formaty, const Prubeh& prubeh, RozborSouboru* pouzito)
{
    tabulka.vyprazdni();
    if (prubeh.hlaseni && !prubeh.hlaseni({0, -1}))
        return false;
    RozborSouboru r;
    bool hotovo = false;
    try {
        CislaSloupcu cisla = pocatecniCisla(parametry, 0);
        ParametryImportu sClenem = parametry;
        for (;;) {
            tabulka.vyprazdni();
            NacitaniJson nacitani(tabulka, formaty, prubeh, cisla);
            hotovo = ctiJson(vstup, sClenem, nacitani, &r, prubeh);
            const QStringList& nezname = nacitani.nezname();
            if (hotovo && !nezname.isEmpty()) {
                QStringList vypsane = nezname.mid(0, 20);
                QString seznam = vypsane.join(QStringLiteral(", "));
                if (nezname.size() > vypsane.size())
                    seznam += QStringLiteral(" a %1 dalších").arg(nezname.size() - vypsane.size());
                throw Chyba((nezname.size() == 1
                                 ? QStringLiteral("Soubor JSON nelze načíst: člen %1 neodpovídá žádnému sloupci tabulky.")
                                 : QStringLiteral("Soubor JSON nelze načíst: členy %1 neodpovídají žádnému sloupci tabulky."))
                                .arg(seznam));
            }
            if (!hotovo || !nacitani.cisla().znovu())
                break;
            // Texts read as numbers before the later values decided a
            // column's decimal separator: read again with the separators known.
            nacitani.cisla().zafixuj();
            cisla = nacitani.cisla();
            sClenem.clen = r.clen; // (the array of records is known now)
        }
    } catch (...) {
        tabulka.vyprazdni();
        throw;
    }
    if (!hotovo)
        tabulka.vyprazdni();
    if (pouzito) {
        for (int c = 0; c < tabulka.pocetPoli(); ++c)
            r.jmena.append(tabulka.pole(c).jmeno);
        r.sloupcu = int(r.jmena.size());
        *pouzito = r;
    }
    return hotovo;
}

bool Prohlednout_JSON(QIODevice& vstup, const ParametryImportu& parametry, const MistniFormaty&,
                      QStringList& jmena, OdhadTypu& odhad, const Prubeh& prubeh)
{
    if (prubeh.hlaseni && !prubeh.hlaseni({0, -1}))
        return false;
    odhad = OdhadTypu();
    ProhlizeniJson prohlizeni(odhad, prubeh);
    if (!ctiJson(vstup, parametry, prohlizeni, nullptr, prubeh))
        return false;
    jmena = prohlizeni.jmena;
    return true;
}
