/*
 * Small text helpers: repeating a character, splitting at "|", reading an integer, yes/no words,
 * and trimming codes 0–32 from both ends of texts and byte views.
 */
#include "text/textove_funkce.h"

QString Opakuj_Text(QChar ch, int n)
{
    return n > 0 ? QString(n, ch) : QString();
}

void Rozdel_Text(const QString& text, QStringList& seznam)
{
    seznam.clear();
    QString kus;
    for (const QChar c : text) {
        // "a||b" gives "a", "", "b"; an empty text gives one empty item.
        if (c == QLatin1Char('|')) {
            seznam.append(kus);
            kus.clear();
        } else {
            kus.append(c);
        }
    }
    seznam.append(kus);
}

int Text_NaCislo(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("0"))
        return 0;
    QString znaky;
    // Every other character is dropped, so "1 2x3" reads 123, while "1-2" keeps "1-2", which toInt
    // refuses, giving 0.
    for (const QChar c : text) {
        if (c == QLatin1Char('+') || c == QLatin1Char('-')
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            znaky.append(c);
    }
    if (znaky.isEmpty())
        znaky = QStringLiteral("0");
    bool ok = false;
    // A value outside the 32-bit range also fails ok and gives 0.
    const int cislo = znaky.toInt(&ok, 10);
    return ok ? cislo : 0;
}

QString Logicka_NaText(bool b)
{
    return b ? QStringLiteral("ano") : QStringLiteral("ne");
}

QString orizni(const QString& text)
{
    qsizetype zacatek = 0;
    qsizetype konec = text.size();
    while (zacatek < konec && text.at(zacatek).unicode() <= 32)
        ++zacatek;
    // This loop stops at zacatek, so an all-blank text gives an empty result.
    while (konec > zacatek && text.at(konec - 1).unicode() <= 32)
        --konec;
    return text.mid(zacatek, konec - zacatek);
}

QByteArrayView orizniMezery(QByteArrayView text)
{
    qsizetype od = 0;
    qsizetype po = text.size();
    while (od < po && static_cast<unsigned char>(text[od]) <= 32)
        ++od;
    while (po > od && static_cast<unsigned char>(text[po - 1]) <= 32)
        --po;
    // The result points into the caller's bytes, which must outlive it.
    return text.sliced(od, po - od);
}
