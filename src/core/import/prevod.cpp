/*
 * Turns the UTF-8 text of an imported field into a value with its SQLite storage class, by the
 * field's type. prevedText resets the value, then picks one of six kinds: variant, text, number,
 * boolean, date or blob. Every kind but text and variant is trimmed first, and each kind is handed
 * to its own reader. A failed reading leaves NULL behind and reports the reason from duvodPrevodu.
 * bunkaHodnoty then shows the result as a Bunka whose text or blob bytes point into the
 * HodnotaImportu.
 */
#include "import/prevod.h"

#include "data/hodnota.h"
#include "data/vzory_data_casu.h"
#include "text/textove_funkce.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <cstdio>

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

// prectiMistniCislo reads the regional form and tells whether it was whole, which picks the
// integer or the double storage class.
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
    // Each byte takes two digits, the high one first: "4a" gives 4 * 16 + 10 = 74. An odd length
    // can never be whole bytes.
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

// "17.12.2026" and "17. 12. 2026" (day, month, four-digit year, as Czech
// spreadsheets write dates whatever the reader's settings) as "2026-12-17".
bool datumSTeckami(QByteArrayView t, QByteArray& iso)
{
    int cisla[3] = {0, 0, 0};
    qsizetype i = 0;
    for (int k = 0; k < 3; ++k) {
        const qsizetype od = i;
        // A part reads at most four digits. Day and month may have one or two, and the year must
        // have exactly four, so "17.12.26" is refused.
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - od < 4)
            cisla[k] = cisla[k] * 10 + (t[i++] - '0');
        const qsizetype cifer = i - od;
        if (cifer == 0 || (k < 2 && cifer > 2) || (k == 2 && cifer != 4))
            return false;
        if (k < 2) {
            if (i >= t.size() || t[i] != '.')
                return false;
            ++i;
            // One blank may follow each dot, which admits "17. 12. 2026".
            if (i < t.size() && t[i] == ' ')
                ++i;
        }
    }
    // The text must end after the year, and the date must exist: "31.02.2026" fails
    // QDate::isValid.
    if (i != t.size() || !QDate::isValid(cisla[2], cisla[1], cisla[0]))
        return false;
    iso = QDate(cisla[2], cisla[1], cisla[0]).toString(Qt::ISODate).toLatin1();
    return true;
}

// The text of a double as SQLite writes it ("%!.15g": "1.5", "100.0",
// "1.0e+20").
QByteArray textRealnehoSqlite(double v)
{
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.15g", v);
    QByteArray t(buf, n);
    // "%.15g" gives "100" for 100.0, which becomes "100.0", and "1e+20", which gets ".0" before
    // the 'e'. A text holding 'n' or 'N' (nan, inf) is left as it is.
    if (!t.contains('.') && !t.contains('n') && !t.contains('N')) {
        const qsizetype e = t.indexOf('e');
        t.insert(e < 0 ? t.size() : e, ".0");
    }
    return t;
}

// A value of a column that declares no type, by the value itself: the text
// of a whole number as SQLite and this program write it ("-12": no leading
// zeros, blanks or "+") is that integer; the text of a double exactly as this
// program writes it under the regional settings or in the C form, or as
// SQLite writes it ("0,5" in Czech, "0.5", "1.5E-7", "100.0"), is that
// double; anything else stays text.
bool kanonickeCislo(QByteArrayView t, const MistniFormaty& formaty, HodnotaImportu& h)
{
    // A text longer than 40 bytes is never taken for a number and stays text.
    if (t.isEmpty() || t.size() > 40)
        return false;
    const char* p = t.data();
    const char* const k = p + t.size();
    const char* cifry = *p == '-' ? p + 1 : p;
    if (cifry == k || !(*cifry >= '0' && *cifry <= '9'))
        return false;
    bool jenCislice = true;
    for (const char* q = cifry; q < k; ++q)
        jenCislice = jenCislice && *q >= '0' && *q <= '9';
    if (jenCislice) {
        // A leading zero makes it text: "007" and "-0" stay text, while "0" is the integer 0.
        if (*cifry == '0' && (k - cifry > 1 || cifry != p))
            return false;
        const auto [kde, chyba] = std::from_chars(p, k, h.cislo);
        // A whole number beyond 64 bits fails in from_chars and so stays text.
        if (chyba != std::errc() || kde != k)
            return false;
        h.typ = SQLITE_INTEGER;
        return true;
    }
    double v = 0;
    const auto [kde, chyba] = std::from_chars(p, k, v, std::chars_format::general);
    // The double counts only when writing it back in the C form or the SQLite form gives exactly
    // the same bytes, so "0.50" or "1e5" keep their spelling as text unless one of these writers
    // produces it.
    if (chyba == std::errc() && kde == k && std::isfinite(v)
        && (t == QByteArrayView(textRealneho(v, QLocale::c()).toLatin1()) || t == QByteArrayView(textRealnehoSqlite(v)))) {
        h.typ = SQLITE_FLOAT;
        h.realne = v;
        return true;
    }
    bool jeCele = false;
    qint64 cele = 0;
    // The regional form counts only for a number that is not whole and that writes back to the
    // same text.
    if (prectiMistniCislo(t, formaty, jeCele, cele, v) && !jeCele && std::isfinite(v)
        && t == QByteArrayView(textRealneho(v, formaty.mistni()).toUtf8())) {
        h.typ = SQLITE_FLOAT;
        h.realne = v;
        return true;
    }
    return false;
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
    // At most 60 characters are kept, and a longer value gets an ellipsis after them.
    QString text = hodnota.size() > kNejvic ? hodnota.left(kNejvic) + QChar(0x2026) : hodnota;
    return QChar(0x201E) + text + QChar(0x201C);
}

bool prevedText(QByteArrayView text, TypPole typ, const MistniFormaty& formaty, HodnotaImportu& h,
                QString* duvod)
{
    // h may carry an earlier value, so its class and bytes are cleared before anything else.
    h.typ = SQLITE_NULL;
    h.bajty.resize(0);
    const bool jeCislo = jeCelociselny(typ) || jeDesetinny(typ);
    const bool jeLogicka = typ == TypPole::ftBoolean;
    const bool jeDatum = jeDatumovy(typ);
    const bool jeBlob = jeBinarni(typ);
    if (typ == TypPole::ftVariant) {
        // An empty variant stays NULL. A canonical number has been stored by kanonickeCislo, and
        // anything else is kept as text.
        if (!text.isEmpty() && !kanonickeCislo(text, formaty, h)) {
            h.typ = SQLITE_TEXT;
            h.bajty.append(text);
        }
        return true;
    }
    if (!jeCislo && !jeLogicka && !jeDatum && !jeBlob) {
        if (!text.isEmpty()) {
            h.typ = SQLITE_TEXT;
            h.bajty.append(text);
        }
        return true;
    }
    // Typed fields are read from the trimmed text. A date kept in ISO form is stored trimmed too,
    // not as it came.
    const QByteArrayView t = orizniMezery(text);
    if (t.isEmpty())
        return true;
    bool ok = false;
    if (jeCislo) {
        ok = cislo(t, formaty, h);
    } else if (jeLogicka) {
        // "TRUE" and "false" are matched as well. Any other text must be a number, which is stored
        // as it reads, not reduced to 0 or 1.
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
        } else if (typ == TypPole::ftDate && datumSTeckami(t, h.bajty)) {
            h.typ = SQLITE_TEXT;
            ok = true;
        } else if (prectiMistniDatumCas(t, typ, formaty, h.bajty)) {
            h.typ = SQLITE_TEXT;
            ok = true;
        }
    } else {
        ok = hex(t, h);
    }
    if (!ok) {
        // Cleared again because hex may have filled bytes before it met a bad digit.
        h.typ = SQLITE_NULL;
        h.bajty.resize(0);
        if (duvod)
            *duvod = duvodPrevodu(typ);
    }
    return ok;
}

Bunka bunkaHodnoty(const HodnotaImportu& h)
{
    // The cell borrows h.bajty for text and blob values, so it must not outlive h or a change to
    // it.
    Bunka b = Bunka::null();
    b.typ = quint8(h.typ);
    switch (h.typ) {
    case SQLITE_INTEGER: b.cislo = h.cislo; break;
    case SQLITE_FLOAT: b.realne = h.realne; break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        b.data = h.bajty.constData();
        b.delka = quint32(h.bajty.size());
        break;
    default: break;
    }
    return b;
}
