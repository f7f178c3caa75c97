#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The encodings of the text files (CSV, JSON) that the import reads, and
// their decoding into UTF-8 piece by piece.
//
// An encoding is named as the window offers it: "UTF-8", "UTF-16LE",
// "UTF-16BE", or a single-byte encoding that Qt knows ("windows-1250",
// "ISO-8859-2", …). An empty name means "by the file": a byte order mark
// decides (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE), without one the
// file is read as UTF-8 (and the CSV reader reads a file that is not valid
// UTF-8 again as windows-1250, the code page of Czech spreadsheets). A byte
// order mark of the chosen encoding is skipped.
//
// Text is what the encoding defines: bytes that are no character of it
// (a broken UTF-8 sequence, an unpaired UTF-16 surrogate, a byte that a
// code page leaves undefined) and the character U+0000 (a binary file) are
// refused.

// The encodings the window offers, "UTF-8" first.
QStringList kodovaniTextu();

// The characters of a single-byte encoding that Qt knows, one per byte
// (U+FFFD for a byte that the code page leaves undefined). False for an
// unknown name and for an encoding with characters of several bytes or with
// shift states. The one code-page table of the text and the XML readers.
bool znakyJednobajtovehoKodovani(const QByteArray& jmeno, std::array<char16_t, 256>& znaky);

// Whether the name is an encoding that the reader can read.
bool znameKodovani(const QByteArray& jmeno);

// Why a file is no text in its encoding; thrown by CteckaTextu::dalsi()
// after every piece before the fault has been handed out.
struct ChybaKodovani {
    QString popis;           // Czech, e.g. "bajty, které nejsou znakem v kódování UTF-8"
    bool automatickeUtf8 = false; // the file was taken for UTF-8 without being told so
};

// Reads a device as text in blocks and hands it out as valid UTF-8.
class CteckaTextu {
public:
    // kodovani: a name of kodovaniTextu() (or another one znameKodovani()
    // accepts), or empty for "by the file". Throws ChybaKodovani for an
    // unknown name, Chyba when the device cannot be read.
    CteckaTextu(QIODevice& vstup, const QByteArray& kodovani);

    // The next piece of the text as UTF-8; an empty view at the end of the
    // file. Valid until the next call. Throws ChybaKodovani once the text
    // before the fault has been handed out, Chyba when the device cannot be
    // read.
    QByteArrayView dalsi();

    // The encoding in use and whether the file starts with its byte order mark.
    const QByteArray& kodovani() const { return m_kodovani; }
    bool bom() const { return m_bom; }
    // Bytes of the file read so far.
    qint64 precteno() const { return m_precteno; }

private:
    enum class Druh { Utf8, Utf16LE, Utf16BE, Jednobajtove };

    bool nacti();
    QByteArrayView dekodujUtf8();
    QByteArrayView dekodujUtf16();
    QByteArrayView dekodujJednobajtove();
    [[noreturn]] void chyba(const QString& popis);

    QIODevice& m_vstup;
    QByteArray m_kodovani;
    Druh m_druh = Druh::Utf8;
    bool m_automaticky = false;
    bool m_bom = false;
    bool m_zacatek = true;
    bool m_konec = false;
    qint64 m_precteno = 0;
    // Bytes read but not yet decoded (a character cut by the end of a block
    // stays here), and the decoded text.
    QByteArray m_vstupni;
    qsizetype m_zbyva = 0;    // bytes of m_vstupni kept for the next block
    qsizetype m_odZbytku = 0; // where they are
    QByteArray m_vystup;
    // The fault found after the text handed out last (m_nula: the byte 0).
    QString m_chyba;
    bool m_nula = false;
    // A single-byte encoding: each byte's character as UTF-8 (length 0: no character).
    struct Znak {
        quint8 delka = 0;
        char bajty[3] = {};
    };
    std::vector<Znak> m_tabulka;
};
