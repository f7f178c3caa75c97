/*
 * Turns stored cells into the UTF-8 text the grid shows: integers, doubles as the shortest digits
 * that read back with the regional separator, fixed decimals for BCD fields, "True"/"False",
 * upper-case hex for BLOBs, and regional dates through pridejDatumCas. Small pieces go through a
 * Pripis, which gathers them on the stack and appends them to its QByteArray when it fills or is
 * destroyed, so each Pripis must be gone before that array is read. pridejTextBunky does the work;
 * the other public functions fetch the cell from a result set or wrap the bytes in a QString.
 */
#include "data/hodnota.h"

#include "data/mistni_formaty_vnitrni.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

using namespace hodnoty;

namespace {

// ------------------------------------------------------------------ numbers

void pridejCele(Pripis& cil, qint64 hodnota)
{
    // 24 bytes hold the longest qint64, "-9223372036854775808" (20 characters).
    char buf[24];
    const char* konec = std::to_chars(buf, buf + sizeof buf, hodnota).ptr;
    cil.append(buf, konec - buf);
}

// A number in C notation with its "." replaced by the regional separator.
void pridejSCarkou(Pripis& cil, const Data& d, const char* od, const char* konec)
{
    for (const char* p = od; p < konec; ++p) {
        if (*p == '.')
            cil.append(d.desetinnaCarka);
        else
            cil.append(*p);
    }
}

// Traced: 1234.5 gives "1.2345e+03", so cifry "12345", n 5, mocnina 3, and the last branch writes
// "1234", the separator, "5"; 0.00015 gives mocnina -4 and "0,00015"; 1500 gives cifry "15" and
// "1500"; 1e20 gives "1E20".
void pridejRealne(Pripis& cil, const Data& d, double hodnota)
{
    if (std::isnan(hodnota)) {
        cil.append("Nan");
        return;
    }
    if (std::isinf(hodnota)) {
        cil.append(hodnota > 0 ? "+Inf" : "-Inf");
        return;
    }
    // The shortest digits that read back as the same double ("-1.2345e+17",
    // "5e-324"): what 15 digits carry exactly keeps its 15-digit text, the
    // rest gets the 16 or 17 digits it needs.
    char buf[40];
    const char* const konec = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::scientific).ptr;
    const char* p = buf;
    if (*p == '-')
        cil.append(*p++);
    const char* const e = std::find(p, konec, 'e');
    char cifry[24];
    int n = 0;
    for (; p < e; ++p)
        if (*p != '.')
            cifry[n++] = *p;
    int mocnina = 0;
    // from_chars takes no leading "+", so it is skipped; a "-" is kept and read.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), konec, mocnina);
    // Laid out as "%.15g" lays out: the exponent form from 1E15 and below
    // 1E-4, "1E20", "1,5E-7".
    if (mocnina < -4 || mocnina >= 15) {
        cil.append(cifry[0]);
        if (n > 1) {
            cil.append(d.desetinnaCarka);
            cil.append(cifry + 1, n - 1);
        }
        char exponent[8] = {'E'};
        cil.append(exponent, std::to_chars(exponent + 1, exponent + sizeof exponent, mocnina).ptr - exponent);
    } else if (mocnina < 0) {
        cil.append('0');
        cil.append(d.desetinnaCarka);
        // Here mocnina is -1 to -4, so 0 to 3 zeros are taken from the four-character text.
        cil.append("0000", -mocnina - 1);
        cil.append(cifry, n);
    } else if (n <= mocnina + 1) {
        cil.append(cifry, n);
        // mocnina is at most 14 and n at least 1, so at most 14 zeros are needed, as many as the
        // text holds.
        cil.append("00000000000000", mocnina + 1 - n);
    } else {
        cil.append(cifry, mocnina + 1);
        cil.append(d.desetinnaCarka);
        cil.append(cifry + mocnina + 1, n - mocnina - 1);
    }
}

void pridejDesetinne(Pripis& cil, const Data& d, double hodnota)
{
    if (!std::isfinite(hodnota)) {
        pridejRealne(cil, d, hodnota);
        return;
    }
    // Room for the fixed form of any finite double: 309 integer digits for the largest and about
    // 330 characters for the smallest subnormals.
    char buf[512];
    const char* konec = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::fixed).ptr;
    pridejSCarkou(cil, d, buf, konec);
}

void pridejHex(QByteArray& cil, QByteArrayView bajty)
{
    static constexpr char cifry[] = "0123456789ABCDEF";
    const qsizetype zacatek = cil.size();
    // Grown once, then written in place, two digits a byte: 0x0A 0xFF gives "0AFF".
    cil.resize(zacatek + 2 * bajty.size());
    char* p = cil.data() + zacatek;
    for (char b : bajty) {
        const auto u = static_cast<unsigned char>(b);
        *p++ = cifry[u >> 4];
        *p++ = cifry[u & 15];
    }
}

bool jeDatumovy(TypPole typ)
{
    return typ == TypPole::ftDate || typ == TypPole::ftTime || typ == TypPole::ftDateTime;
}

} // namespace

QString textRealneho(double hodnota, const QLocale& mistni)
{
    const MistniFormaty f(mistni);
    QByteArray b;
    {
        Pripis p(b);
        pridejRealne(p, f.data(), hodnota);
    }
    return QString::fromUtf8(b);
}

void pridejTextBunky(QByteArray& cil, TypPole typ, const Bunka& bunka, const MistniFormaty& formaty)
{
    const Data& d = formaty.data();
    switch (bunka.typ) {
    case SQLITE_NULL:
        return;
    case SQLITE_BLOB:
        pridejHex(cil, bunka.bajty());
        return;
    case SQLITE_INTEGER: {
        const qint64 v = bunka.cislo;
        // Only 0 and 1 read as booleans; any other integer of a boolean field is shown in digits.
        if (typ == TypPole::ftBoolean && (v == 0 || v == 1)) {
            cil.append(v ? "True" : "False");
        } else {
            Pripis p(cil);
            pridejCele(p, v);
        }
        return;
    }
    case SQLITE_FLOAT: {
        Pripis p(cil);
        // BCD fields get the fixed form with no exponent; other REALs get the shortest form, which
        // may use "E".
        if (typ == TypPole::ftBCD || typ == TypPole::ftFMTBcd)
            pridejDesetinne(p, d, bunka.realne);
        else
            pridejRealne(p, d, bunka.realne);
        return;
    }
    default: {
        const QByteArrayView text = bunka.bajty();
        if (jeDatumovy(typ)) {
            Pripis p(cil);
            // On false the block ends and the stored text is appended as it is.
            if (pridejDatumCas(p, text, typ, d))
                return;
        }
        cil.append(text);
        return;
    }
    }
}

void pridejTextHodnoty(QByteArray& cil, const SadaVysledku& sada, qint64 radek, int sloupec,
                       const MistniFormaty& formaty)
{
    pridejTextBunky(cil, sada.pole(sloupec).typ, sada.bunka(radek, sloupec), formaty);
}

QByteArrayView textHodnotyUtf8(const SadaVysledku& sada, qint64 radek, int sloupec,
                               const MistniFormaty& formaty, QByteArray& pomocny)
{
    // A text outside a date field is its own value text, so a view of the stored bytes is returned
    // with no copy.
    if (sada.typHodnoty(radek, sloupec) == SQLITE_TEXT && !jeDatumovy(sada.pole(sloupec).typ))
        return sada.bajty(radek, sloupec);
    // Emptied so that the view holds this value only.
    pomocny.resize(0);
    pridejTextHodnoty(pomocny, sada, radek, sloupec, formaty);
    return pomocny;
}

QString textBunky(TypPole typ, const Bunka& bunka, const QLocale& mistni)
{
    // The grid asks for one cell at a time, always with the same settings.
    thread_local std::unique_ptr<MistniFormaty> posledni;
    // Rebuilt only when this thread's previous call used other settings, since building takes the
    // patterns apart and reads every month and day name.
    if (!posledni || posledni->mistni() != mistni)
        posledni = std::make_unique<MistniFormaty>(mistni);
    QByteArray text;
    pridejTextBunky(text, typ, bunka, *posledni);
    return QString::fromUtf8(text);
}

QString textHodnoty(const SadaVysledku& sada, qint64 radek, int sloupec, const QLocale& mistni)
{
    return textBunky(sada.pole(sloupec).typ, sada.bunka(radek, sloupec), mistni);
}
