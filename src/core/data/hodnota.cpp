#include "data/hodnota.h"

#include "data/mistni_formaty_vnitrni.h"
#include "export/cisla.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

using namespace hodnoty;

namespace {

// ------------------------------------------------------------------ numbers

void pridejCele(Pripis& cil, qint64 hodnota)
{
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
    char buf[64];
    const char* konec = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::general, 15).ptr;
    const char* e = std::find(static_cast<const char*>(buf), konec, 'e');
    pridejSCarkou(cil, d, buf, e);
    if (e == konec)
        return;
    // "1e+20" -> "1E20", "1.5e-07" -> "1,5E-7"
    char exponent[16];
    cil.append(exponent, zapisExponent(exponent, e, konec) - exponent);
}

void pridejDesetinne(Pripis& cil, const Data& d, double hodnota)
{
    if (!std::isfinite(hodnota)) {
        pridejRealne(cil, d, hodnota);
        return;
    }
    char buf[512];
    const char* konec = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::fixed).ptr;
    pridejSCarkou(cil, d, buf, konec);
}

void pridejHex(QByteArray& cil, QByteArrayView bajty)
{
    static constexpr char cifry[] = "0123456789ABCDEF";
    const qsizetype zacatek = cil.size();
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
    if (sada.typHodnoty(radek, sloupec) == SQLITE_TEXT && !jeDatumovy(sada.pole(sloupec).typ))
        return sada.bajty(radek, sloupec);
    pomocny.resize(0);
    pridejTextHodnoty(pomocny, sada, radek, sloupec, formaty);
    return pomocny;
}

QString textBunky(TypPole typ, const Bunka& bunka, const QLocale& mistni)
{
    // The grid asks for one cell at a time, always with the same settings.
    thread_local std::unique_ptr<MistniFormaty> posledni;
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
