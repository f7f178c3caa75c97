/*
 * Decodes an import file, streamed in 256 KiB blocks, into UTF-8 pieces for the parsers, from
 * UTF-8, UTF-16 or a single-byte encoding. A single-byte encoding is accepted only when the text
 * decoder maps each byte alone to one character and a long test run of bytes to the same
 * characters one by one; its byte-to-UTF-8 table is built once per name and cached. CteckaTextu
 * reads a block after the bytes kept from the last one, strips a byte order mark (choosing UTF-16
 * by it when no encoding was named), hands out the valid prefix as UTF-8 and keeps a character cut
 * by the block's end. A fault found while decoding is stored and thrown on the next call, after
 * the text before it has been handed out.
 */
#include "import/kodovani_textu.h"

#include "sqlite/chyba.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <cstring>

namespace {

// The file is read in blocks of this size.
constexpr qsizetype kBlok = qsizetype(1) << 18;

// The first bytes of a file that make a byte order mark.
constexpr char kBomUtf8[] = "\xEF\xBB\xBF";

bool jeUtf8(const QByteArray& jmeno)
{
    return jmeno.compare("UTF-8", Qt::CaseInsensitive) == 0 || jmeno.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// "UTF-16" without an order is read as little-endian.
bool jeUtf16LE(const QByteArray& jmeno)
{
    return jmeno.compare("UTF-16LE", Qt::CaseInsensitive) == 0 || jmeno.compare("UTF-16", Qt::CaseInsensitive) == 0;
}

bool jeUtf16BE(const QByteArray& jmeno)
{
    return jmeno.compare("UTF-16BE", Qt::CaseInsensitive) == 0;
}

} // namespace

// Each byte is decoded alone, with the state reset, and must give exactly one UTF-16 unit that is
// no surrogate.
bool znakyJednobajtovehoKodovani(const QByteArray& jmeno, std::array<char16_t, 256>& znaky)
{
    QStringDecoder dekoder(jmeno.constData());
    if (!dekoder.isValid())
        return false;
    for (int b = 0; b < 256; ++b) {
        dekoder.resetState();
        const char bajt = char(b);
        const QString znak = dekoder.decode(QByteArrayView(&bajt, 1));
        if (znak.size() != 1 || znak.front().isSurrogate())
            return false;
        znaky[size_t(b)] = znak.front().unicode();
    }
    // Every pair of bytes, and the sequences that switch the states of the
    // ISO 2022, HZ and UTF-7 families, read as their bytes one by one.
    QByteArray zkouska;
    zkouska.reserve(2 * 256 * 256 + 32);
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            zkouska.append(char(a));
            zkouska.append(char(b));
        }
    }
    zkouska.append("\x1B$B\x1B$@\x1B(J\x1B(B\x1B$)C\x0E\x0F~{~}+AGE-");
    dekoder.resetState();
    const QString vysledek = dekoder.decode(zkouska);
    if (vysledek.size() != zkouska.size())
        return false;
    for (qsizetype i = 0; i < zkouska.size(); ++i)
        if (vysledek[i].unicode() != znaky[static_cast<unsigned char>(zkouska[i])])
            return false;
    return true;
}

namespace {

// The characters of a single-byte encoding as UTF-8 (length 0 for a byte
// that is no character: one the code page leaves undefined, which Qt gives
// as U+FFFD or as a C1 control character, and the byte 0). Empty when
// znakyJednobajtovehoKodovani() refuses the encoding.
template <typename Znak>
std::vector<Znak> tabulkaJednobajtoveho(const QByteArray& jmeno)
{
    std::array<char16_t, 256> znaky;
    if (!znakyJednobajtovehoKodovani(jmeno, znaky))
        return {};
    std::vector<Znak> tabulka(256);
    for (int b = 0; b < 256; ++b) {
        const char16_t z = znaky[size_t(b)];
        // Zero, undefined bytes and C1 controls get length 0; a UTF-16 unit outside surrogates
        // takes at most 3 UTF-8 bytes, which fits bajty.
        if (z == 0 || z == 0xFFFD || (z >= 0x80 && z <= 0x9F))
            continue;
        const QByteArray utf8 = QString(QChar(z)).toUtf8();
        tabulka[size_t(b)].delka = quint8(utf8.size());
        std::memcpy(tabulka[size_t(b)].bajty, utf8.constData(), size_t(utf8.size()));
    }
    return tabulka;
}

struct ZnakTabulky {
    quint8 delka = 0;
    char bajty[3] = {};
};

// The tables made so far (making one decodes 64K pairs of bytes).
std::vector<ZnakTabulky> tabulkaKodovani(const QByteArray& jmeno)
{
    static QMutex zamek;
    static QHash<QByteArray, std::vector<ZnakTabulky>> tabulky;
    const QMutexLocker z(&zamek);
    const QByteArray klic = jmeno.toLower();
    auto it = tabulky.find(klic);
    if (it == tabulky.end()) {
        if (tabulky.size() > 64)
            tabulky.clear();
        it = tabulky.insert(klic, tabulkaJednobajtoveho<ZnakTabulky>(jmeno));
    }
    return *it;
}

// The bytes from the start that are whole valid UTF-8 characters other than
// U+0000. vada: whether a fault (not the end of the bytes cutting a
// character) stops them.
qsizetype platneUtf8(const char* s, qsizetype n, bool& vada)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const auto* const konec = p + n;
    vada = false;
    while (p < konec) {
        // Eight ASCII bytes at once, none of them 0.
        while (konec - p >= 8) {
            quint64 v;
            std::memcpy(&v, p, 8);
            // A byte with its high bit set, or a zero byte, sets a bit in the mask and ends the
            // fast path; the byte loop below then decides which byte it was.
            if (((v | ((v - 0x0101010101010101ULL) & ~v)) & 0x8080808080808080ULL) != 0)
                break;
            p += 8;
        }
        if (p >= konec)
            break;
        const unsigned c = *p;
        if (c < 0x80) {
            if (c == 0) {
                vada = true;
                break;
            }
            ++p;
            continue;
        }
        int delka;
        // Only C2–F4 start a sequence; C0, C1, F5–FF and a lone continuation byte are faults.
        if (c >= 0xC2 && c <= 0xDF)
            delka = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            delka = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            delka = 4;
        else {
            vada = true;
            break;
        }
        bool uplny = true;
        for (int i = 1; i < delka; ++i) {
            if (p + i >= konec) {
                uplny = false;
                break;
            }
            if ((p[i] & 0xC0) != 0x80) {
                vada = true;
                break;
            }
        }
        if (vada)
            break;
        // Overlong forms, surrogates, beyond U+10FFFF.
        if (konec - p >= 2
            && ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F) || (c == 0xF0 && p[1] < 0x90)
                || (c == 0xF4 && p[1] > 0x8F))) {
            vada = true;
            break;
        }
        if (!uplny)
            break;
        p += delka;
    }
    return p - reinterpret_cast<const unsigned char*>(s);
}

// Writes one code point as 1 to 4 UTF-8 bytes and returns the position after them; callers pass no
// surrogate values.
char* pridejUtf8(char* w, char32_t kod)
{
    if (kod < 0x80) {
        *w++ = char(kod);
    } else if (kod < 0x800) {
        *w++ = char(0xC0 | (kod >> 6));
        *w++ = char(0x80 | (kod & 0x3F));
    } else if (kod < 0x10000) {
        *w++ = char(0xE0 | (kod >> 12));
        *w++ = char(0x80 | ((kod >> 6) & 0x3F));
        *w++ = char(0x80 | (kod & 0x3F));
    } else {
        *w++ = char(0xF0 | (kod >> 18));
        *w++ = char(0x80 | ((kod >> 12) & 0x3F));
        *w++ = char(0x80 | ((kod >> 6) & 0x3F));
        *w++ = char(0x80 | (kod & 0x3F));
    }
    return w;
}

} // namespace

// The UTF encodings are always offered; the single-byte ones only when znameKodovani accepts them.
QStringList kodovaniTextu()
{
    QStringList vysledek{QStringLiteral("UTF-8"), QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE")};
    for (const char* jmeno : {"windows-1250", "ISO-8859-2", "IBM852", "windows-1252", "ISO-8859-1"})
        if (znameKodovani(jmeno))
            vysledek.append(QString::fromLatin1(jmeno));
    return vysledek;
}

bool znameKodovani(const QByteArray& jmeno)
{
    if (jeUtf8(jmeno) || jeUtf16LE(jmeno) || jeUtf16BE(jmeno))
        return true;
    return !tabulkaKodovani(jmeno).empty();
}

// An empty name means automatic: UTF-8 unless a UTF-16 byte order mark says otherwise. A name of
// no accepted encoding throws ChybaKodovani.
CteckaTextu::CteckaTextu(QIODevice& vstup, const QByteArray& kodovani) : m_vstup(vstup)
{
    if (kodovani.isEmpty()) {
        m_automaticky = true;
        m_kodovani = "UTF-8";
    } else if (jeUtf8(kodovani)) {
        m_kodovani = "UTF-8";
    } else if (jeUtf16LE(kodovani)) {
        m_druh = Druh::Utf16LE;
        m_kodovani = "UTF-16LE";
    } else if (jeUtf16BE(kodovani)) {
        m_druh = Druh::Utf16BE;
        m_kodovani = "UTF-16BE";
    } else {
        const std::vector<ZnakTabulky> t = tabulkaKodovani(kodovani);
        if (t.empty()) {
            ChybaKodovani e;
            e.popis = QStringLiteral("kódování %1 program neumí přečíst (umí UTF-8, UTF-16 a jednobajtová kódování "
                                     "jako windows-1250 nebo ISO-8859-2)")
                          .arg(QChar(0x201E) + QString::fromLatin1(kodovani) + QChar(0x201C));
            throw e;
        }
        m_druh = Druh::Jednobajtove;
        m_kodovani = kodovani;
        m_tabulka.resize(256);
        for (int b = 0; b < 256; ++b) {
            m_tabulka[size_t(b)].delka = t[size_t(b)].delka;
            std::memcpy(m_tabulka[size_t(b)].bajty, t[size_t(b)].bajty, 3);
        }
    }
}

void CteckaTextu::chyba(const QString& popis)
{
    ChybaKodovani e;
    e.popis = popis;
    // (The byte 0 is no text in any encoding: it does not make the file
    // another encoding's.)
    e.automatickeUtf8 = m_automaticky && m_druh == Druh::Utf8 && !m_bom && !m_nula;
    throw e;
}

// Reads the next block after the bytes kept from the last one (a character
// cut by the end of that block); false at the end of the file.
bool CteckaTextu::nacti()
{
    if (m_zbyva > 0 && m_odZbytku > 0)
        std::memmove(m_vstupni.data(), m_vstupni.constData() + m_odZbytku, size_t(m_zbyva));
    m_odZbytku = 0;
    m_vstupni.resize(m_zbyva + kBlok);
    qint64 n = m_vstup.read(m_vstupni.data() + m_zbyva, kBlok);
    if (n < 0)
        throw Chyba(QStringLiteral("Soubor nelze číst: %1").arg(m_vstup.errorString()));
    m_precteno += n;
    // At least 3 bytes are gathered when the file has them, so that a byte order mark split by a
    // short read is still recognized.
    if (m_zacatek && n > 0) {
        // The byte order mark may be cut by a short read.
        while (n < 3) {
            const qint64 vic = m_vstup.read(m_vstupni.data() + m_zbyva + n, 3 - n);
            if (vic <= 0)
                break;
            n += vic;
            m_precteno += vic;
        }
    }
    m_vstupni.resize(m_zbyva + n);
    if (n == 0) {
        m_konec = true;
        return false;
    }
    if (m_zacatek) {
        m_zacatek = false;
        const QByteArrayView z(m_vstupni);
        qsizetype bom = 0;
        const bool bomUtf8 = z.startsWith(QByteArrayView(kBomUtf8, 3));
        const bool bomLE = z.startsWith(QByteArrayView("\xFF\xFE", 2));
        const bool bomBE = z.startsWith(QByteArrayView("\xFE\xFF", 2));
        // In automatic mode a UTF-8 mark keeps UTF-8; a mark not matching a named encoding stays
        // in the text.
        if (m_automaticky) {
            if (bomLE) {
                m_druh = Druh::Utf16LE;
                m_kodovani = "UTF-16LE";
            } else if (bomBE) {
                m_druh = Druh::Utf16BE;
                m_kodovani = "UTF-16BE";
            }
        }
        if (m_druh == Druh::Utf8 && bomUtf8)
            bom = 3;
        else if ((m_druh == Druh::Utf16LE && bomLE) || (m_druh == Druh::Utf16BE && bomBE))
            bom = 2;
        if (bom > 0) {
            m_bom = true;
            m_vstupni.remove(0, bom);
        }
    }
    return true;
}

QByteArrayView CteckaTextu::dalsi()
{
    for (;;) {
        // A fault stored by the last decoding is thrown only now, after the valid text before it
        // was returned.
        if (!m_chyba.isEmpty())
            chyba(m_chyba);
        if (m_konec)
            return {};
        if (!nacti()) {
            // Bytes still kept at the end of the file are a character cut by it.
            if (m_zbyva > 0)
                chyba(QStringLiteral("soubor končí uprostřed znaku v kódování %1").arg(QString::fromLatin1(m_kodovani)));
            return {};
        }
        QByteArrayView kus;
        switch (m_druh) {
        case Druh::Utf8: kus = dekodujUtf8(); break;
        case Druh::Utf16LE:
        case Druh::Utf16BE: kus = dekodujUtf16(); break;
        case Druh::Jednobajtove: kus = dekodujJednobajtove(); break;
        }
        // An empty view would mean the end to the caller, so a block giving no text (only a cut
        // character) is followed by reading the next one.
        if (!kus.isEmpty())
            return kus;
    }
}

// The valid part of the bytes read is handed out where it is; a character
// cut by the end of the block waits for the next one.
QByteArrayView CteckaTextu::dekodujUtf8()
{
    bool vada = false;
    const qsizetype n = m_vstupni.size();
    const qsizetype platnych = platneUtf8(m_vstupni.constData(), n, vada);
    if (vada) {
        const auto b = static_cast<unsigned char>(m_vstupni[platnych]);
        m_chyba = b == 0 ? QStringLiteral("bajt 0, který v textu nebývá (není to textový soubor?)")
                         : QStringLiteral("bajty, které nejsou znakem v kódování UTF-8");
        m_nula = b == 0;
        // Nothing is kept after a fault; the next call throws the stored message.
        m_zbyva = 0;
    } else {
        // The cut character's bytes start at platnych; nacti moves them to the front before the
        // next block.
        m_zbyva = n - platnych;
        m_odZbytku = platnych;
    }
    return QByteArrayView(m_vstupni.constData(), platnych);
}

QByteArrayView CteckaTextu::dekodujUtf16()
{
    const auto* b = reinterpret_cast<const unsigned char*>(m_vstupni.constData());
    const qsizetype n = m_vstupni.size();
    const bool le = m_druh == Druh::Utf16LE;
    // Each 2-byte unit gives at most 3 UTF-8 bytes and a 4-byte surrogate pair gives 4, so n / 2 *
    // 3 + 4 always suffices.
    m_vystup.resize(n / 2 * 3 + 4);
    char* w = m_vystup.data();
    const auto jednotka = [&](qsizetype i) -> unsigned {
        return le ? unsigned(b[i]) | unsigned(b[i + 1]) << 8 : unsigned(b[i]) << 8 | unsigned(b[i + 1]);
    };
    qsizetype i = 0;
    while (i + 1 < n) {
        const unsigned u = jednotka(i);
        if (u == 0) {
            m_chyba = QStringLiteral("znak 0, který v textu nebývá (není to textový soubor?)");
            break;
        }
        if (u < 0xD800 || u > 0xDFFF) {
            w = pridejUtf8(w, char32_t(u));
            i += 2;
            continue;
        }
        if (u <= 0xDBFF) {
            // A high surrogate whose low half lies past the block waits; e.g. n = 10, i = 8 needs
            // bytes 8 to 11.
            if (i + 3 >= n)
                break; // the pair is cut
            const unsigned u2 = jednotka(i + 2);
            if (u2 >= 0xDC00 && u2 <= 0xDFFF) {
                w = pridejUtf8(w, char32_t(0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00)));
                i += 4;
                continue;
            }
        }
        // Reached by a low surrogate alone or a high one not followed by a low one.
        m_chyba = QStringLiteral("bajty, které nejsou znakem v kódování %1 (osamocená náhradní dvojice)")
                      .arg(QString::fromLatin1(m_kodovani));
        break;
    }
    // Without a fault, an odd last byte or a cut pair is kept for the next block.
    m_zbyva = m_chyba.isEmpty() ? n - i : 0;
    m_odZbytku = i;
    return QByteArrayView(m_vystup.constData(), w - m_vystup.constData());
}

QByteArrayView CteckaTextu::dekodujJednobajtove()
{
    const qsizetype n = m_vstupni.size();
    // Up to 3 output bytes per input byte; copying all 3 bytes of a shorter character stays within
    // this buffer, and the extra bytes are overwritten next.
    m_vystup.resize(n * 3);
    char* w = m_vystup.data();
    const auto* b = reinterpret_cast<const unsigned char*>(m_vstupni.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const Znak& z = m_tabulka[b[i]];
        if (z.delka == 1) {
            *w++ = z.bajty[0];
        } else if (z.delka > 1) {
            std::memcpy(w, z.bajty, 3);
            w += z.delka;
        } else {
            m_chyba = b[i] == 0 ? QStringLiteral("bajt 0, který v textu nebývá (není to textový soubor?)")
                                : QStringLiteral("bajt 0x%1, který v kódování %2 není znakem")
                                      .arg(QString::number(b[i], 16).toUpper(), QString::fromLatin1(m_kodovani));
            break;
        }
    }
    // A single-byte encoding never cuts a character, so nothing is kept.
    m_zbyva = 0;
    return QByteArrayView(m_vystup.constData(), w - m_vystup.constData());
}
