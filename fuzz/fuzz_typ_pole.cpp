// Field types from any declared type: no crash, and the rules hold:
//   - a type is always given (never ftUnknown), the same for any letter case
//     of the ASCII letters;
//   - the storage class of the first value matters only for a declared type
//     that none of the prefixes names, and then gives ftLargeint, ftFloat,
//     ftBlob or ftString;
//   - ftAutoInc only for the rowid alias declared exactly INTEGER; otherwise
//     the alias changes nothing;
//   - NUMERIC and DECIMAL follow their precision and scale, read here with
//     numbers of any length;
//   - the size of a string or byte field is its declared length (at most
//     32767; 255 when none is given), of a BCD field its scale, else 0;
//   - a type is numeric, textual or binary, never two of these.
#include "podpora.h"

#include "data/typ_pole.h"

namespace {

using enum TypPole;

QString asciiMala(const QString& t)
{
    QString v = t;
    for (QChar& z : v)
        if (z >= QLatin1Char('A') && z <= QLatin1Char('Z'))
            z = QChar(z.unicode() + 32);
    return v;
}

QString asciiVelka(const QString& t)
{
    QString v = t;
    for (QChar& z : v)
        if (z >= QLatin1Char('a') && z <= QLatin1Char('z'))
            z = QChar(z.unicode() - 32);
    return v;
}

bool jeCislice(QChar z)
{
    return z >= QLatin1Char('0') && z <= QLatin1Char('9');
}

// The blanks of a regular expression's \s: ASCII only.
bool jeMezera(QChar z)
{
    return z == QLatin1Char(' ') || (z.unicode() >= 9 && z.unicode() <= 13);
}

// A decimal number of any length compared with a limit: -1, 0, 1.
int porovnej(QStringView cislice, int mez)
{
    qsizetype i = 0;
    while (i + 1 < cislice.size() && cislice[i] == QLatin1Char('0'))
        ++i;
    const QStringView bez = cislice.mid(i);
    const QString m = QString::number(mez);
    if (bez.size() != m.size())
        return bez.size() < m.size() ? -1 : 1;
    return bez.compare(m);
}

// The first "(p)" or "(p, s)" of the text: blanks allowed inside, ASCII digits.
bool parametry(const QString& t, QString& p, QString& s)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != QLatin1Char('('))
            continue;
        qsizetype j = i + 1;
        while (j < t.size() && jeMezera(t[j]))
            ++j;
        const qsizetype a = j;
        while (j < t.size() && jeCislice(t[j]))
            ++j;
        if (j == a)
            continue;
        p = t.mid(a, j - a);
        while (j < t.size() && jeMezera(t[j]))
            ++j;
        s.clear();
        if (j < t.size() && t[j] == QLatin1Char(',')) {
            ++j;
            while (j < t.size() && jeMezera(t[j]))
                ++j;
            const qsizetype b = j;
            while (j < t.size() && jeCislice(t[j]))
                ++j;
            if (j == b)
                continue;
            s = t.mid(b, j - b);
            while (j < t.size() && jeMezera(t[j]))
                ++j;
        }
        if (j < t.size() && t[j] == QLatin1Char(')'))
            return true;
    }
    return false;
}

// The rule for NUMERIC and DECIMAL from the precision and scale as texts.
TypPole typBcd(const QString& t)
{
    QString p, s;
    if (!parametry(t, p, s))
        return ftLargeint; // precision 18, scale 0
    const bool meritkoNula = s.isEmpty() || porovnej(s, 0) == 0;
    if (porovnej(p, 18) <= 0 && meritkoNula)
        return ftLargeint;
    if (!s.isEmpty() && porovnej(s, 4) > 0)
        return ftFMTBcd;
    // precision - scale > 14, the scale being at most 4 here
    const int meritko = s.isEmpty() ? 0 : s.toInt();
    if (porovnej(p, 14 + meritko) > 0)
        return ftFMTBcd;
    return ftBCD;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost)
{
    if (velikost > 300)
        return 0;
    Vstup v(data, velikost);
    const bool alias = v.bajt() & 1;
    const QString deklarace = QString::fromUtf8(v.zbytek());
    const auto popis = [&](TypPole a, TypPole b) {
        return QStringLiteral("declared: %1\nalias: %2\n%3 against %4")
            .arg(citelne(deklarace.toUtf8()))
            .arg(alias)
            .arg(jmenoTypu(a), jmenoTypu(b));
    };

    const int ulozeni[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL};
    TypPole typy[5];
    for (int i = 0; i < 5; ++i) {
        typy[i] = odvodTypPole(deklarace, alias, ulozeni[i]);
        if (typy[i] == ftUnknown)
            poruseno("a type is always given", popis(typy[i], typy[i]));
        for (const QString& jina : {asciiMala(deklarace), asciiVelka(deklarace)}) {
            const TypPole t = odvodTypPole(jina, alias, ulozeni[i]);
            if (t != typy[i])
                poruseno("letter case does not matter", popis(typy[i], t));
        }
    }
    bool zUlozeni = false;
    for (int i = 1; i < 5; ++i)
        zUlozeni = zUlozeni || typy[i] != typy[0];
    if (zUlozeni) {
        const TypPole cekane[] = {ftLargeint, ftFloat, ftString, ftBlob, ftString};
        for (int i = 0; i < 5; ++i)
            if (typy[i] != cekane[i])
                poruseno("the storage class decides only for an undeclared type", popis(typy[i], cekane[i]));
    }
    const QString t = asciiVelka(deklarace.trimmed());
    if (typy[0] == ftAutoInc && !(alias && t == QLatin1String("INTEGER")))
        poruseno("ftAutoInc only for the rowid alias declared INTEGER", popis(typy[0], ftInteger));
    if (alias && typy[0] != ftAutoInc) {
        const TypPole bez = odvodTypPole(deklarace, false, SQLITE_INTEGER);
        if (bez != typy[0])
            poruseno("the alias changes only INTEGER", popis(typy[0], bez));
    }
    if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL"))) {
        const TypPole cekany = typBcd(t);
        if (typy[0] != cekany)
            poruseno("precision and scale of NUMERIC and DECIMAL", popis(typy[0], cekany));
    }

    const int velikostTypu = velikostPole(typy[0], deklarace);
    int cekanaVelikost = 0;
    QString p, s;
    const bool maParametry = parametry(deklarace, p, s);
    switch (typy[0]) {
    case ftString: case ftBytes: case ftVarBytes: case ftFixedChar: case ftWideString: case ftFixedWideChar:
        cekanaVelikost = !maParametry ? 255 : porovnej(p, 32767) >= 0 ? 32767 : p.toInt();
        break;
    case ftBCD: case ftFMTBcd:
        cekanaVelikost = !maParametry || s.isEmpty() ? 0 : porovnej(s, 32767) >= 0 ? -1 : s.toInt();
        break;
    default:
        break;
    }
    if (cekanaVelikost >= 0 && velikostTypu != cekanaVelikost)
        poruseno("the size of a field",
                 popis(typy[0], typy[0]) + QStringLiteral("\nsize %1, expected %2").arg(velikostTypu).arg(cekanaVelikost));
    if (velikostTypu < 0)
        poruseno("a size is never negative", popis(typy[0], typy[0]));

    if (int(jeCiselny(typy[0])) + int(jeTextovy(typy[0])) + int(jeBinarni(typy[0])) > 1)
        poruseno("numeric, textual or binary", popis(typy[0], typy[0]));
    return 0;
}
