#include "sql/komentare.h"

#include "text/text_helpers.h"

namespace {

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

// Copies a quoted stretch starting at text[i] (the opening character) and
// returns the index just behind it. Doubled closing characters stay inside.
qsizetype zkopirujUvozovky(const QString& text, qsizetype i, QString& vystup)
{
    const QChar konec = konecUvozovek(text.at(i));
    const bool zdvojeni = konec != QLatin1Char(']');
    vystup.append(text.at(i++));
    while (i < text.size()) {
        const QChar c = text.at(i);
        vystup.append(c);
        ++i;
        if (c == konec) {
            if (zdvojeni && i < text.size() && text.at(i) == konec) {
                vystup.append(text.at(i++));
                continue;
            }
            break;
        }
    }
    return i;
}

bool zacina(const QString& text, qsizetype i, char a, char b)
{
    return i + 1 < text.size() && text.at(i) == QLatin1Char(a) && text.at(i + 1) == QLatin1Char(b);
}

// Pass 1: line comments. Block comments and quotes are copied whole.
QString bezRadkovychKomentaru(const QString& text)
{
    QString vystup;        // line breaks as they were
    QString vystupCrLf;    // line breaks outside quotes as CR LF
    vystup.reserve(text.size());
    bool oriznuto = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto pripoj = [&](const QString& kus) {
        vystup.append(kus);
        vystupCrLf.append(kus);
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (zacina(text, i, '-', '-')) {
            oriznuto = true;
            while (i < n && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (zacina(text, i, '/', '*')) {
            const qsizetype konec = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype za = konec < 0 ? n : konec + 2;
            // Line breaks inside the comment are normalised like any other.
            qsizetype j = i;
            QString kus;
            QString kusCrLf;
            while (j < za) {
                const QChar d = text.at(j);
                if (d == QLatin1Char('\r') || d == QLatin1Char('\n')) {
                    const bool dvojice = d == QLatin1Char('\r') && j + 1 < za && text.at(j + 1) == QLatin1Char('\n');
                    kus.append(text.mid(j, dvojice ? 2 : 1));
                    kusCrLf.append(QLatin1String("\r\n"));
                    j += dvojice ? 2 : 1;
                } else {
                    kus.append(d);
                    kusCrLf.append(d);
                    ++j;
                }
            }
            vystup.append(kus);
            vystupCrLf.append(kusCrLf);
            i = za;
        } else if (!konecUvozovek(c).isNull()) {
            QString kus;
            i = zkopirujUvozovky(text, i, kus);
            pripoj(kus);
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            const bool dvojice = c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n');
            vystup.append(text.mid(i, dvojice ? 2 : 1));
            vystupCrLf.append(QLatin1String("\r\n"));
            i += dvojice ? 2 : 1;
        } else {
            vystup.append(c);
            vystupCrLf.append(c);
            ++i;
        }
    }
    return oriznuto ? vystupCrLf : vystup;
}

// Pass 2: block comments, each "/*" up to the first "*/" behind it.
QString bezBlokovychKomentaru(const QString& text)
{
    QString vystup;
    vystup.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (zacina(text, i, '/', '*')) {
            const qsizetype konec = text.indexOf(QLatin1String("*/"), i + 2);
            if (konec < 0) {
                vystup.append(QStringView(text).mid(i));
                break;
            }
            i = konec + 2;
        } else if (!konecUvozovek(c).isNull()) {
            i = zkopirujUvozovky(text, i, vystup);
        } else {
            vystup.append(c);
            ++i;
        }
    }
    return vystup;
}

} // namespace

void Odstranit_Komentare(QString& text)
{
    text = orizni(bezBlokovychKomentaru(bezRadkovychKomentaru(text)));
}
