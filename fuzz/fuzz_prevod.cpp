// Value texts and the import's conversion: for any stored value, under Czech
// and English regional settings, the value text converted back by the
// column's field type gives the stored value:
//   - integers exactly; REALs bit for bit (negative zero and infinities
//     included; BCD fields by value, their text being the whole number);
//   - dates, times and date-times the same moment (stored back in the ISO
//     form); a stored text that the regional form cannot show whole is its
//     own value text and comes back as it is;
//   - texts and blobs byte for byte;
// except that an empty text or blob comes back NULL (the value text of both
// is empty). Values stored in a class that is not their field type's own
// (letters in an INTEGER column) must convert or be refused with a reason,
// never crash.
#include "podpora.h"

#include "data/hodnota.h"
#include "import/prevod.h"

#include <bit>
#include <cmath>
#include <memory>

namespace {

using enum TypPole;

const TypPole kTypy[] = {ftSmallint, ftInteger, ftWord, ftLargeint, ftAutoInc, ftFloat, ftCurrency, ftBCD,
                         ftFMTBcd, ftBoolean, ftDate, ftTime, ftDateTime, ftString, ftMemo, ftFixedChar,
                         ftWideString, ftWideMemo, ftBlob, ftBytes, ftVarBytes};

QLocale g_mistni[2];
std::unique_ptr<MistniFormaty> g_formaty[2];

bool jeDatumovy(TypPole t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}

bool jeCiselnyTyp(TypPole t)
{
    return jeCiselny(t) || t == ftFMTBcd || t == ftBoolean;
}

QString popisBunky(const Bunka& b)
{
    switch (b.typ) {
    case SQLITE_INTEGER: return QStringLiteral("integer %1").arg(b.cislo);
    case SQLITE_FLOAT: return QStringLiteral("real %1").arg(b.realne, 0, 'g', 17);
    case SQLITE_TEXT: return QStringLiteral("text %1").arg(citelne(b.bajty().toByteArray()));
    case SQLITE_BLOB: return QStringLiteral("blob %1").arg(citelne(b.bajty().toByteArray()));
    default: return QStringLiteral("null");
    }
}

QString popisHodnoty(const HodnotaImportu& h)
{
    return popisBunky(bunkaHodnoty(h));
}

// An ISO 8601 text of a date and/or time from the fuzzer's bytes, sometimes
// one that is no such value.
QByteArray isoText(Vstup& v)
{
    const unsigned druh = v.cislo(8);
    const int rok = int(v.cislo(10000));
    const int mesic = 1 + int(v.cislo(13));
    const int den = 1 + int(v.cislo(31));
    const int hodina = int(v.cislo(25)), minuta = int(v.cislo(60)), sekunda = int(v.cislo(60));
    const int ms = int(v.cislo(1000));
    const bool pulnoc = v.cislo(3) == 0;
    const auto d = [](int n, int sirka) { return QByteArray::number(n).rightJustified(sirka, '0'); };
    const QByteArray datum = d(rok, 4) + '-' + d(mesic, 2) + '-' + d(den, 2);
    const QByteArray cas = pulnoc ? QByteArray("00:00:00") : d(hodina, 2) + ':' + d(minuta, 2) + ':' + d(sekunda, 2);
    switch (druh) {
    case 0: return datum;
    case 1: return datum + ' ' + cas;
    case 2: return datum + 'T' + cas;
    case 3: return datum + ' ' + cas.left(5);
    case 4: return datum + ' ' + cas + '.' + d(ms, 3);
    case 5: return cas;
    case 6: return cas.left(5);
    default: return cas + '.' + d(ms, 3);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    g_mistni[0] = QLocale(QLocale::Czech, QLocale::CzechRepublic);
    g_mistni[1] = QLocale(QLocale::English, QLocale::UnitedStates);
    for (int i = 0; i < 2; ++i)
        g_formaty[i] = std::make_unique<MistniFormaty>(g_mistni[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost)
{
    if (velikost > 1000)
        return 0;
    Vstup v(data, velikost);
    const TypPole typ = kTypy[v.cislo(std::size(kTypy))];
    const int m = v.cislo(2);
    const QLocale& mistni = g_mistni[m];
    const MistniFormaty& formaty = *g_formaty[m];

    // The stored value: its class chosen by the fuzzer.
    Bunka b = Bunka::null();
    QByteArray bajty;
    switch (v.cislo(6)) {
    case 0: break;
    case 1:
        b.typ = SQLITE_INTEGER;
        b.cislo = qint64(v.slovo());
        break;
    case 2: {
        const quint64 bity = v.slovo();
        std::memcpy(&b.realne, &bity, sizeof bity);
        if (std::isnan(b.realne))
            return -1; // SQLite stores no NaN
        b.typ = SQLITE_FLOAT;
        break;
    }
    case 3:
        bajty = isoText(v);
        b.typ = SQLITE_TEXT;
        break;
    case 4:
        bajty = v.zbytek();
        b.typ = SQLITE_TEXT;
        break;
    default:
        bajty = v.zbytek();
        b.typ = SQLITE_BLOB;
        break;
    }
    if (b.typ == SQLITE_TEXT || b.typ == SQLITE_BLOB) {
        b.data = bajty.constData();
        b.delka = quint32(bajty.size());
    }

    QByteArray text;
    pridejTextBunky(text, typ, b, formaty);
    if (textBunky(typ, b, mistni).toUtf8() != QString::fromUtf8(text).toUtf8())
        poruseno("the value text is one", popisBunky(b));
    HodnotaImportu h;
    QString duvod;
    const bool ok = prevedText(text, typ, formaty, h, &duvod);
    const auto selhani = [&](const char* vlastnost) {
        poruseno(vlastnost, QStringLiteral("type %1, %2\nstored: %3\nvalue text: %4\nconverted: %5 %6")
                                .arg(jmenoTypu(typ), mistni.name(), popisBunky(b), citelne(text),
                                     ok ? popisHodnoty(h) : QStringLiteral("refused:"), duvod));
    };
    if (!ok && duvod.isEmpty())
        selhani("a refusal gives its reason");
    if (ok && !duvod.isEmpty())
        selhani("no reason without a refusal");

    if (b.typ == SQLITE_NULL) {
        if (!ok || h.typ != SQLITE_NULL)
            selhani("NULL comes back NULL");
        return 0;
    }
    if (jeCiselnyTyp(typ) && (b.typ == SQLITE_INTEGER || b.typ == SQLITE_FLOAT)) {
        if (!ok || (h.typ != SQLITE_INTEGER && h.typ != SQLITE_FLOAT))
            selhani("a number comes back a number");
        if (b.typ == SQLITE_INTEGER) {
            if (h.typ != SQLITE_INTEGER || h.cislo != b.cislo)
                selhani("an integer comes back exactly");
        } else {
            const double zpet = h.typ == SQLITE_INTEGER ? double(h.cislo) : h.realne;
            const bool presne = typ == ftBCD || typ == ftFMTBcd;
            if (presne ? !(zpet == b.realne) : std::bit_cast<quint64>(zpet) != std::bit_cast<quint64>(b.realne))
                selhani(presne ? "a BCD value comes back exactly" : "a REAL comes back bit for bit");
        }
        return 0;
    }
    if (jeDatumovy(typ) && b.typ == SQLITE_TEXT) {
        DatumCas ulozeny;
        const bool iso = prectiDatumCas(bajty, ulozeny);
        if (text == bajty) {
            // Shown as stored: comes back as stored when it is an ISO text.
            if (iso && (!ok || h.typ != SQLITE_TEXT || h.bajty != bajty))
                selhani("a date shown as stored comes back as stored");
            return 0;
        }
        DatumCas zpet;
        if (!ok || h.typ != SQLITE_TEXT || !prectiDatumCas(h.bajty, zpet))
            selhani("a date comes back as an ISO text");
        const bool stejne = zpet.maDatum == ulozeny.maDatum && zpet.rok == ulozeny.rok && zpet.mesic == ulozeny.mesic
            && zpet.den == ulozeny.den && zpet.hodina == ulozeny.hodina && zpet.minuta == ulozeny.minuta
            && zpet.sekunda == ulozeny.sekunda && zpet.milisekundy == ulozeny.milisekundy;
        if (!stejne)
            selhani("a date comes back the same moment");
        return 0;
    }
    if (jeTextovy(typ) && b.typ == SQLITE_TEXT) {
        const bool cekanaNull = bajty.isEmpty();
        if (!ok || (cekanaNull ? h.typ != SQLITE_NULL : h.typ != SQLITE_TEXT || h.bajty != bajty))
            selhani("a text comes back byte for byte");
        return 0;
    }
    if (jeBinarni(typ) && b.typ == SQLITE_BLOB) {
        const bool cekanaNull = bajty.isEmpty();
        if (!ok || (cekanaNull ? h.typ != SQLITE_NULL : h.typ != SQLITE_BLOB || h.bajty != bajty))
            selhani("a blob comes back byte for byte");
        return 0;
    }
    // A value in a class that is not its field type's own: converted to some
    // value of the type's kind, or refused with a reason.
    if (ok && h.typ != SQLITE_NULL) {
        const bool druhSedi = jeTextovy(typ) ? h.typ == SQLITE_TEXT
                            : jeBinarni(typ) ? h.typ == SQLITE_BLOB
                            : jeDatumovy(typ) ? h.typ == SQLITE_TEXT
                                              : h.typ == SQLITE_INTEGER || h.typ == SQLITE_FLOAT;
        if (!druhSedi)
            selhani("a converted value is of its type's kind");
    }
    return 0;
}
