#include "sql/komentare.h"

#include <utility>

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

// The cleaned text being made, and where each of its characters comes from
// when that is asked for.
class Vystup {
public:
    Vystup(const QString& text, QList<qsizetype>* puvod) : m_text(text), m_puvod(puvod)
    {
        m_vystup.reserve(text.size());
        if (m_puvod) {
            m_puvod->clear();
            m_puvod->reserve(text.size() + 1);
        }
    }

    // The characters text[od, konec).
    void kopiruj(qsizetype od, qsizetype konec)
    {
        m_vystup.append(QStringView(m_text).mid(od, konec - od));
        if (m_puvod)
            for (qsizetype j = od; j < konec; ++j)
                m_puvod->append(j);
    }
    // A character of the program's own, standing for text[kde].
    void pridej(QChar c, qsizetype kde)
    {
        m_vystup.append(c);
        if (m_puvod)
            m_puvod->append(kde);
    }
    // Every line break of text[od, konec) as CR LF.
    void kopirujSCrLf(qsizetype od, qsizetype konec)
    {
        for (qsizetype j = od; j < konec;) {
            const QChar d = m_text.at(j);
            if (d == QLatin1Char('\r') || d == QLatin1Char('\n')) {
                const qsizetype delka =
                    d == QLatin1Char('\r') && j + 1 < konec && m_text.at(j + 1) == QLatin1Char('\n') ? 2 : 1;
                pridej(QLatin1Char('\r'), j);
                pridej(QLatin1Char('\n'), j + delka - 1);
                j += delka;
            } else {
                kopiruj(j, j + 1);
                ++j;
            }
        }
    }

    const QString& text() const { return m_vystup; }

    // Keeps [od, konec) of what was made; the end of it stands for the
    // place just behind the last character kept.
    QString vysledek(qsizetype od, qsizetype konec)
    {
        if (m_puvod) {
            QList<qsizetype>& p = *m_puvod;
            const qsizetype zaKoncem = konec > od ? p.at(konec - 1) + 1 : (od < p.size() ? p.at(od) : 0);
            p.resize(konec);
            p.remove(0, od);
            p.append(zaKoncem);
        }
        return m_vystup.mid(od, konec - od);
    }
    // A blank behind the result (made by vysledek()).
    static void pridejMezeru(QString& vysledek, QList<qsizetype>* puvod)
    {
        vysledek.append(QLatin1Char(' '));
        if (puvod)
            puvod->append(puvod->constLast());
    }

private:
    const QString& m_text;
    QList<qsizetype>* m_puvod;
    QString m_vystup;
};

void odstranKomentare(QString& text, QList<qsizetype>* puvod)
{
    const bool crLf = maRadkovyKomentar(text);
    const qsizetype n = text.size();
    Vystup vystup(text, puvod);
    qsizetype neuzavreny = -1;   // where an unclosed "/*" begins in vystup
    bool neuzavrenyPrazdny = true; // nothing stands behind that "/*"
    for (qsizetype i = 0; i < n;) {
        const Usek u = usek(text, i);
        switch (u.druh) {
        case Druh::Znak:
        case Druh::Uvozovky:
            vystup.kopiruj(i, u.konec);
            break;
        case Druh::KonecRadku:
            if (crLf) {
                vystup.pridej(QLatin1Char('\r'), i);
                vystup.pridej(QLatin1Char('\n'), u.konec - 1);
            } else {
                vystup.kopiruj(i, u.konec);
            }
            break;
        case Druh::Radkovy:
            break; // the LF that ends it stays
        case Druh::Blokovy:
            // The comment kept the tokens on its two sides apart ("1-/**/-1").
            if (!vystup.text().isEmpty() && !jeMezera(vystup.text().back()) && u.konec < n
                && !jeMezera(text.at(u.konec)))
                vystup.pridej(QLatin1Char(' '), i);
            break;
        case Druh::Neuzavreny:
            neuzavreny = vystup.text().size();
            neuzavrenyPrazdny = u.konec - i == 2;
            if (crLf)
                vystup.kopirujSCrLf(i, u.konec);
            else
                vystup.kopiruj(i, n);
            break;
        }
        i = u.konec;
    }

    const QString& hotovo = vystup.text();
    qsizetype zacatek = 0;
    while (zacatek < hotovo.size() && hotovo.at(zacatek).unicode() <= 32)
        ++zacatek;
    qsizetype konec = hotovo.size();
    while (konec > zacatek && hotovo.at(konec - 1).unicode() <= 32)
        --konec;
    // SQLite reads "/*" at the very end of a text as "/" and "*", so an
    // unclosed comment of blanks keeps one blank.
    const bool mezeraZaKomentarem = neuzavreny >= 0 && !neuzavrenyPrazdny && konec == neuzavreny + 2;
    QString vysledek = vystup.vysledek(zacatek, konec);
    if (mezeraZaKomentarem)
        Vystup::pridejMezeru(vysledek, puvod);
    text = std::move(vysledek);
}

} // namespace

void Odstranit_Komentare(QString& text)
{
    odstranKomentare(text, nullptr);
}

void Odstranit_Komentare(QString& text, QList<qsizetype>& puvod)
{
    odstranKomentare(text, &puvod);
}

QStringList prepnoutKomentareRadku(const QStringList& radky)
{
    const auto odsazeni = [](const QString& r) {
        qsizetype i = 0;
        while (i < r.size() && (r[i] == QLatin1Char(' ') || r[i] == QLatin1Char('\t')))
            ++i;
        return i;
    };
    bool vsechnyKomentare = true;
    bool nejakyText = false;
    qsizetype nejmensi = -1;
    for (const QString& r : radky) {
        const qsizetype o = odsazeni(r);
        if (o == r.size())
            continue;
        nejakyText = true;
        nejmensi = nejmensi < 0 ? o : qMin(nejmensi, o);
        if (!QStringView(r).mid(o).startsWith(QLatin1String("--")))
            vsechnyKomentare = false;
    }
    QStringList vysledek = radky;
    if (!nejakyText)
        return vysledek;
    for (QString& r : vysledek) {
        const qsizetype o = odsazeni(r);
        if (o == r.size())
            continue;
        if (vsechnyKomentare)
            r.remove(o, r.size() > o + 2 && r[o + 2] == QLatin1Char(' ') ? 3 : 2);
        else
            r.insert(nejmensi, QLatin1String("-- "));
    }
    return vysledek;
}
