/*
 * Turns values of a SadaVysledku into listing text: a field list, one column over all records, the
 * current record's memo, and the current record as "name: value" lines. Fields of the float,
 * currency and BCD types show locale separators and exactly two decimals. Blobs show as capped
 * upper-case hex, and date-time text as year first. Everything else goes through textHodnoty.
 */
#include "data/vypisy.h"

#include "data/hodnota.h"
#include "data/pruchod.h"
#include "text/textove_funkce.h"

#include <charconv>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool platnySloupec(const SadaVysledku& sada, int sloupec)
{
    return sada.otevrena() && sloupec >= 0 && sloupec < sada.pocetPoli();
}

// ------------------------------------------------------------------ numbers

// ASCII digits of a non-negative number, grouped by three, then the decimal
// separator and the two decimals, then the blank.
QString slozCislo(bool zaporne, QByteArrayView cele, QByteArrayView desetiny, const QLocale& mistni)
{
    const QString skupina = mistni.groupSeparator();
    QString text;
    text.reserve(cele.size() + cele.size() / 3 * skupina.size() + 8);
    if (zaporne)
        text += QLatin1Char('-');
    // A separator goes before each digit that starts a group counted from the right: for "1234567"
    // at i=1 and i=4, giving 1,234,567 in an English locale.
    for (qsizetype i = 0; i < cele.size(); ++i) {
        if (i > 0 && (cele.size() - i) % 3 == 0)
            text += skupina;
        text += QLatin1Char(cele[i]);
    }
    text += mistni.decimalPoint();
    text += QLatin1String(desetiny.data(), desetiny.size());
    text += QLatin1Char(' ');
    return text;
}

// Adds one to a string of decimal digits; false when it carries out of the
// first digit (all nines), which the caller then prefixes with "1".
bool pricti(QByteArray& cislice)
{
    // For decimals, "19" becomes "20". "99" becomes "00" and returns false, so the caller then
    // adds one to the integer digits.
    for (qsizetype i = cislice.size() - 1; i >= 0; --i) {
        if (cislice[i] != '9') {
            ++cislice[i];
            return true;
        }
        cislice[i] = '0';
    }
    return false;
}

// ------------------------------------------------------------ dates, times

// "yyyy-mm-dd hh:nn:ss.zzz"
QString textDatumCasu(const DatumCas& v, const QLocale& mistni)
{
    const QString oddelovac = oddelovacCasu(mistni);
    const auto cislo = [](int n, int sirka) { return QString::number(n).rightJustified(sirka, QLatin1Char('0')); };
    return cislo(v.rok, 4) + QLatin1Char('-') + cislo(v.mesic, 2) + QLatin1Char('-') + cislo(v.den, 2)
           + QLatin1Char(' ') + cislo(v.hodina, 2) + oddelovac + cislo(v.minuta, 2) + oddelovac
           + cislo(v.sekunda, 2) + QLatin1Char('.') + cislo(v.milisekundy, 3);
}

// ---------------------------------------------------------------- row dump

QString textBlobu(QByteArrayView bajty)
{
    // Only the first kNejvicBajtuBlobu bytes are encoded, two hex characters each; a longer blob
    // ends with an ellipsis.
    const bool dlouhy = bajty.size() > kNejvicBajtuBlobu;
    const QByteArrayView zacatek = bajty.first(qMin(bajty.size(), kNejvicBajtuBlobu));
    QString text = QString::fromLatin1(zacatek.toByteArray().toHex().toUpper());
    if (dlouhy)
        text += QChar(0x2026);
    return text;
}

bool jeCisloVzorem(TypPole typ)
{
    return typ == TypPole::ftFloat || typ == TypPole::ftCurrency || typ == TypPole::ftBCD;
}

QString hodnotaRadku(const SadaVysledku& sada, qint64 radek, int sloupec, const QLocale& mistni)
{
    const TypPole typ = sada.pole(sloupec).typ;
    // The stored value's class decides first: a NULL is empty and a blob is hex whatever the field
    // type. Text in a numeric or boolean field falls through to textHodnoty.
    const int ulozeni = sada.typHodnoty(radek, sloupec);
    if (ulozeni == SQLITE_NULL)
        return {};
    if (ulozeni == SQLITE_BLOB)
        return textBlobu(sada.bajty(radek, sloupec));
    if (typ == TypPole::ftBoolean) {
        if (ulozeni == SQLITE_INTEGER)
            return Logicka_NaText(sada.cislo(radek, sloupec) != 0);
        if (ulozeni == SQLITE_FLOAT)
            return Logicka_NaText(sada.realne(radek, sloupec) != 0.0);
    } else if (jeCisloVzorem(typ)) {
        if (ulozeni == SQLITE_INTEGER)
            return cisloVzorem(sada.cislo(radek, sloupec), mistni);
        if (ulozeni == SQLITE_FLOAT)
            return cisloVzorem(sada.realne(radek, sloupec), mistni);
    } else if (typ == TypPole::ftDateTime && ulozeni == SQLITE_TEXT) {
        DatumCas v;
        // Only a parse that yields a date is redrawn; a bare time or unparsable text is listed as
        // stored.
        if (prectiDatumCas(sada.bajty(radek, sloupec), v) && v.maDatum)
            return textDatumCasu(v, mistni);
    }
    return textHodnoty(sada, radek, sloupec, mistni);
}

} // namespace

QString cisloVzorem(qint64 hodnota, const QLocale& mistni)
{
    // Through the unsigned type, so that the most negative number keeps its digits.
    const quint64 velikost = hodnota < 0 ? 0 - quint64(hodnota) : quint64(hodnota);
    // 24 bytes hold any 64-bit magnitude, up to 9223372036854775808 for the most negative value.
    char buf[24];
    const char* konec = std::to_chars(buf, buf + sizeof buf, velikost).ptr;
    return slozCislo(hodnota < 0, QByteArrayView(buf, konec - buf), "00", mistni);
}

QString cisloVzorem(double hodnota, const QLocale& mistni)
{
    if (!std::isfinite(hodnota))
        return textRealneho(hodnota, mistni);
    // The shortest form that reads back as the same double ("1.005", not
    // "1.00499999999999989"), rounded as written.
    char buf[512];
    const auto [konec, chyba] = std::to_chars(buf, buf + sizeof buf, std::fabs(hodnota), std::chars_format::fixed);
    Q_ASSERT(chyba == std::errc());
    const QByteArrayView text(buf, konec - buf);
    const qsizetype tecka = text.indexOf('.');
    QByteArray cele = (tecka < 0 ? text : text.first(tecka)).toByteArray();
    QByteArray desetiny = tecka < 0 ? QByteArray() : text.sliced(tecka + 1).toByteArray();
    // Rounds half up at the third decimal. 1.005 gives 1.01 and 0.994 gives 0.99. 9.995 carries
    // into the integer part as 10.00, and 99.995 carries through both as 100.00.
    const bool nahoru = desetiny.size() > 2 && desetiny[2] >= '5';
    desetiny = desetiny.leftJustified(2, '0', true);
    if (nahoru && !pricti(desetiny) && !pricti(cele))
        cele.prepend('1');
    // A negative value that rounds to zero, such as -0.001 or -0.0, is shown without a minus.
    const bool nula = cele.count('0') == cele.size() && desetiny == "00";
    return slozCislo(std::signbit(hodnota) && !nula, cele, desetiny, mistni);
}

QString seznamPoli(const SadaVysledku& sada)
{
    QString text;
    for (int i = 0; i < sada.pocetPoli(); ++i) {
        const Pole& p = sada.pole(i);
        // One line per field: number from 1, name, type name and size, e.g. "1 id ftAutoInc 0".
        text += QString::number(i + 1) + QLatin1Char(' ') + p.jmeno + QLatin1Char(' ') + jmenoTypu(p.typ)
                + QLatin1Char(' ') + QString::number(p.velikost) + kCrLf;
    }
    return text;
}

QString vypisSloupce(SadaVysledku& sada, int sloupec, const QLocale& mistni)
{
    if (!platnySloupec(sada, sloupec))
        return {};
    QString text;
    // Each visited record adds its value and CR LF, so an empty value still takes a line.
    projdiZaznamy(sada, {}, [&](qint64 radek) {
        text += textHodnoty(sada, radek, sloupec, mistni);
        text += kCrLf;
    });
    return text;
}

QString vypisMemo(const SadaVysledku& sada, int sloupec, const QLocale& mistni)
{
    // A record number of 0 is taken as no current record.
    if (!platnySloupec(sada, sloupec) || sada.cisloZaznamu() == 0)
        return {};
    return textHodnoty(sada, sada.radekZaznamu(), sloupec, mistni);
}

QString vypisRadku(const SadaVysledku& sada, const QLocale& mistni)
{
    if (!sada.otevrena() || sada.cisloZaznamu() == 0)
        return {};
    const qint64 radek = sada.radekZaznamu();
    QString text;
    for (int c = 0; c < sada.pocetPoli(); ++c)
        text += kCrLf + sada.pole(c).jmeno + QStringLiteral(": ") + hodnotaRadku(sada, radek, c, mistni);
    return text;
}
