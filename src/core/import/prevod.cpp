#include "import/prevod.h"

#include "data/vzory_data_casu.h"
#include "text/textove_funkce.h"

namespace {

bool jeCelociselny(TypPole typ)
{
    using enum TypPole;
    return typ == ftSmallint || typ == ftInteger || typ == ftWord || typ == ftLargeint || typ == ftAutoInc;
}

bool jeDesetinny(TypPole typ)
{
    using enum TypPole;
    return typ == ftFloat || typ == ftCurrency || typ == ftBCD || typ == ftFMTBcd;
}

bool jeDatumovy(TypPole typ)
{
    return typ == TypPole::ftDate || typ == TypPole::ftTime || typ == TypPole::ftDateTime;
}

bool cislo(QByteArrayView text, const MistniFormaty& formaty, HodnotaImportu& h)
{
    bool jeCele = false;
    if (!prectiMistniCislo(text, formaty, jeCele, h.cislo, h.realne))
        return false;
    h.typ = jeCele ? SQLITE_INTEGER : SQLITE_FLOAT;
    return true;
}

int hexCifra(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool hex(QByteArrayView text, HodnotaImportu& h)
{
    if (text.size() % 2 != 0)
        return false;
    h.bajty.resize(text.size() / 2);
    char* cil = h.bajty.data();
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int a = hexCifra(text[i]);
        const int b = hexCifra(text[i + 1]);
        if (a < 0 || b < 0)
            return false;
        *cil++ = char(a * 16 + b);
    }
    h.typ = SQLITE_BLOB;
    return true;
}

bool rovnaSeBezVelikosti(QByteArrayView a, const char* b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString duvodPrevodu(TypPole typ)
{
    if (jeCelociselny(typ) || jeDesetinny(typ))
        return QStringLiteral("není číslo");
    switch (typ) {
    case TypPole::ftBoolean: return QStringLiteral("není logická hodnota (True nebo False)");
    case TypPole::ftDate: return QStringLiteral("není datum");
    case TypPole::ftTime: return QStringLiteral("není čas");
    case TypPole::ftDateTime: return QStringLiteral("není datum a čas");
    default: return QStringLiteral("není šestnáctkový zápis bajtů");
    }
}

QString uvozHodnotu(const QString& hodnota)
{
    constexpr qsizetype kNejvic = 60;
    QString text = hodnota.size() > kNejvic ? hodnota.left(kNejvic) + QChar(0x2026) : hodnota;
    return QChar(0x201E) + text + QChar(0x201C);
}

bool prevedText(QByteArrayView text, TypPole typ, const MistniFormaty& formaty, HodnotaImportu& h,
                QString* duvod)
{
    h.typ = SQLITE_NULL;
    h.bajty.resize(0);
    const bool jeCislo = jeCelociselny(typ) || jeDesetinny(typ);
    const bool jeLogicka = typ == TypPole::ftBoolean;
    const bool jeDatum = jeDatumovy(typ);
    const bool jeBlob = jeBinarni(typ);
    if (!jeCislo && !jeLogicka && !jeDatum && !jeBlob) {
        if (!text.isEmpty()) {
            h.typ = SQLITE_TEXT;
            h.bajty.append(text);
        }
        return true;
    }
    const QByteArrayView t = orizniMezery(text);
    if (t.isEmpty())
        return true;
    bool ok = false;
    if (jeCislo) {
        ok = cislo(t, formaty, h);
    } else if (jeLogicka) {
        if (rovnaSeBezVelikosti(t, "True") || rovnaSeBezVelikosti(t, "False")) {
            h.typ = SQLITE_INTEGER;
            h.cislo = rovnaSeBezVelikosti(t, "True") ? 1 : 0;
            ok = true;
        } else {
            ok = cislo(t, formaty, h);
        }
    } else if (jeDatum) {
        DatumCas v;
        if (prectiDatumCas(t, v)) {
            h.typ = SQLITE_TEXT;
            h.bajty.append(t);
            ok = true;
        } else if (prectiMistniDatumCas(t, typ, formaty, h.bajty)) {
            h.typ = SQLITE_TEXT;
            ok = true;
        }
    } else {
        ok = hex(t, h);
    }
    if (!ok) {
        h.typ = SQLITE_NULL;
        h.bajty.resize(0);
        if (duvod)
            *duvod = duvodPrevodu(typ);
    }
    return ok;
}
