#include "sql/komentare.h"

namespace {

enum class Druh {
    Znak,       // any other character
    Uvozovky,   // '…', "…", `…` or […], to its end or to the end of the text
    Radkovy,    // "--" up to the next LF (not included) or the end of the text
    Blokovy,    // "/*" up to and including the first "*/" behind it
    Neuzavreny, // "/*" without a "*/" behind it, to the end of the text
    KonecRadku, // CR LF, CR or LF
};

struct Usek {
    Druh druh;
    qsizetype konec; // index just behind the stretch
};

QChar konecUvozovek(QChar c)
{
    switch (c.unicode()) {
    case '\'': return QLatin1Char('\'');
    case '"': return QLatin1Char('"');
    case '`': return QLatin1Char('`');
    case '[': return QLatin1Char(']');
    default: return QChar();
    }
}

bool zacina(const QString& text, qsizetype i, char a, char b)
{
    return i + 1 < text.size() && text.at(i) == QLatin1Char(a) && text.at(i + 1) == QLatin1Char(b);
}

// The stretch of text that begins at index i, read the way SQLite reads it:
// nothing inside quotes is a comment, a line comment ends only at LF, a block
// comment at the first "*/" behind its "/*".
Usek usek(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    const QChar c = text.at(i);
    if (zacina(text, i, '-', '-')) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), i + 2);
        return {Druh::Radkovy, lf < 0 ? n : lf};
    }
    if (zacina(text, i, '/', '*')) {
        const qsizetype konec = text.indexOf(QLatin1String("*/"), i + 2);
        return konec < 0 ? Usek{Druh::Neuzavreny, n} : Usek{Druh::Blokovy, konec + 2};
    }
    const QChar uzavira = konecUvozovek(c);
    if (!uzavira.isNull()) {
        // Doubled closing characters stay inside (not in brackets).
        const bool zdvojeni = uzavira != QLatin1Char(']');
        qsizetype j = i + 1;
        while (j < n) {
            if (text.at(j++) != uzavira)
                continue;
            if (zdvojeni && j < n && text.at(j) == uzavira) {
                ++j;
                continue;
            }
            break;
        }
        return {Druh::Uvozovky, j};
    }
    if (c == QLatin1Char('\r'))
        return {Druh::KonecRadku, i + 1 < n && text.at(i + 1) == QLatin1Char('\n') ? i + 2 : i + 1};
    if (c == QLatin1Char('\n'))
        return {Druh::KonecRadku, i + 1};
    return {Druh::Znak, i + 1};
}

// The characters that SQLite skips between tokens.
bool jeMezera(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\f')
        || c == QLatin1Char('\r');
}

bool maRadkovyKomentar(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const Usek u = usek(text, i);
        if (u.druh == Druh::Radkovy)
            return true;
        i = u.konec;
    }
    return false;
}

// Appends text[od, do) with every line break in it as CR LF.
void pripojSCrLf(QString& vystup, const QString& text, qsizetype od, qsizetype konec)
{
    for (qsizetype j = od; j < konec;) {
        const QChar d = text.at(j);
        if (d == QLatin1Char('\r') || d == QLatin1Char('\n')) {
            vystup.append(QLatin1String("\r\n"));
            j += d == QLatin1Char('\r') && j + 1 < konec && text.at(j + 1) == QLatin1Char('\n') ? 2 : 1;
        } else {
            vystup.append(d);
            ++j;
        }
    }
}

} // namespace

void Odstranit_Komentare(QString& text)
{
    const bool crLf = maRadkovyKomentar(text);
    const qsizetype n = text.size();
    QString vystup;
    vystup.reserve(n);
    qsizetype neuzavreny = -1;   // where an unclosed "/*" begins in vystup
    bool neuzavrenyPrazdny = true; // nothing stands behind that "/*"
    for (qsizetype i = 0; i < n;) {
        const Usek u = usek(text, i);
        switch (u.druh) {
        case Druh::Znak:
        case Druh::Uvozovky:
            vystup.append(QStringView(text).mid(i, u.konec - i));
            break;
        case Druh::KonecRadku:
            if (crLf)
                vystup.append(QLatin1String("\r\n"));
            else
                vystup.append(QStringView(text).mid(i, u.konec - i));
            break;
        case Druh::Radkovy:
            break; // the LF that ends it stays
        case Druh::Blokovy:
            // The comment kept the tokens on its two sides apart ("1-/**/-1").
            if (!vystup.isEmpty() && !jeMezera(vystup.back()) && u.konec < n && !jeMezera(text.at(u.konec)))
                vystup.append(QLatin1Char(' '));
            break;
        case Druh::Neuzavreny:
            neuzavreny = vystup.size();
            neuzavrenyPrazdny = u.konec - i == 2;
            if (crLf)
                pripojSCrLf(vystup, text, i, u.konec);
            else
                vystup.append(QStringView(text).mid(i));
            break;
        }
        i = u.konec;
    }

    qsizetype zacatek = 0;
    while (zacatek < vystup.size() && vystup.at(zacatek).unicode() <= 32)
        ++zacatek;
    qsizetype konec = vystup.size();
    while (konec > zacatek && vystup.at(konec - 1).unicode() <= 32)
        --konec;
    // SQLite reads "/*" at the very end of a text as "/" and "*", so an
    // unclosed comment of blanks keeps one blank.
    const bool mezeraZaKomentarem = neuzavreny >= 0 && !neuzavrenyPrazdny && konec == neuzavreny + 2;
    text = vystup.mid(zacatek, konec - zacatek);
    if (mezeraZaKomentarem)
        text.append(QLatin1Char(' '));
}
