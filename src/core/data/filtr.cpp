/*
 * Parses the text a user types as a column filter into a PodminkaFiltru and tests the cells of a
 * result set against it. prectiPodminku tries, in order, a /regular expression/, a comparison
 * operator, an x..y range and finally a plain substring, and the first form that fits decides.
 * Values are read as numbers in the local format unless the column's declared type has TEXT
 * affinity. VyhodnoceniFiltru then evaluates one condition per cell, comparing through
 * porovnejBunky with an ordering built from the locale and reusing its buffers between calls.
 */
#include "data/filtr.h"

#include "data/hodnota.h"
#include "navrh/definice_tabulky.h"

#include <QStringView>
#include <cmath>

// For a text the returned Bunka points into the member text, so it is valid only while this
// HodnotaFiltru lives and its text is unchanged.
Bunka HodnotaFiltru::bunka() const
{
    Bunka b = Bunka::null();
    b.typ = quint8(typ);
    switch (typ) {
    case SQLITE_INTEGER: b.cislo = cislo; break;
    case SQLITE_FLOAT: b.realne = realne; break;
    case SQLITE_TEXT:
        b.data = text.constData();
        b.delka = quint32(text.size());
        break;
    default: break;
    }
    return b;
}

namespace {

enum class Apostrofy { Ne, Ano, Chyba };

// A text wholly in apostrophes ('' inside standing for one): its content.
Apostrofy vApostrofech(QStringView s, QString& obsah)
{
    // Ne when the text does not start with an apostrophe; Ano when the whole text is one quoted
    // string, e.g. 'O''Brien' gives O'Brien; Chyba when the closing apostrophe is missing or
    // followed by more, e.g. 'a'b.
    if (!s.startsWith(QLatin1Char('\'')))
        return Apostrofy::Ne;
    QString v;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('\'')) {
            v.append(s[i]);
            continue;
        }
        // A doubled apostrophe is an escaped one, and the pair is consumed together.
        if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
            v.append(QLatin1Char('\''));
            ++i;
            continue;
        }
        if (i + 1 != s.size())
            return Apostrofy::Chyba; // more after the closing apostrophe
        obsah = v;
        return Apostrofy::Ano;
    }
    // The text ended inside the quotes, e.g. "'abc" or a lone "'".
    return Apostrofy::Chyba;
}

bool jeNull(QStringView s)
{
    return s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

// A value after an operator or at an end of a range.
bool prectiHodnotu(QStringView s, bool textovy, const MistniFormaty& formaty, HodnotaFiltru& h,
                   QString& chyba, const QString& kde)
{
    // kde names the place for the error text, e.g. "Za „<“". A quoted value is always text and a
    // bare NULL is refused; otherwise a number is tried unless the column is textual.
    s = s.trimmed();
    if (s.isEmpty()) {
        chyba = QStringLiteral("%1 chybí hodnota.").arg(kde);
        return false;
    }
    QString text;
    switch (vApostrofech(s, text)) {
    case Apostrofy::Ano:
        h.typ = SQLITE_TEXT;
        h.text = text.toUtf8();
        return true;
    case Apostrofy::Chyba:
        chyba = QStringLiteral("Text v apostrofech není uzavřen (apostrof uvnitř se píše dvakrát: 'O''Brien').");
        return false;
    case Apostrofy::Ne: break;
    }
    if (jeNull(s)) {
        chyba = QStringLiteral("NULL se hledá jen jako =NULL nebo <>NULL.");
        return false;
    }
    const QByteArray utf8 = s.toUtf8();
    bool jeCele = false;
    qint64 cele = 0;
    double realne = 0;
    // jeCele chooses the type; both cislo and realne are stored, and bunka() uses only the one
    // that matches typ.
    if (!textovy && prectiMistniCislo(utf8, formaty, jeCele, cele, realne)) {
        h.typ = jeCele ? SQLITE_INTEGER : SQLITE_FLOAT;
        h.cislo = cele;
        h.realne = realne;
        // A real value that parsed as NaN is refused with its own message.
        if (!jeCele && std::isnan(realne)) {
            chyba = QStringLiteral("Hodnota není číslo.");
            return false;
        }
        return true;
    }
    // Anything that is not a number, e.g. abc after "<", is compared as text.
    h.typ = SQLITE_TEXT;
    h.text = utf8;
    return true;
}

// The first ".." outside apostrophes with something on both sides; -1 when none.
qsizetype mistoRozsahu(QStringView s)
{
    bool vApostrofu = false;
    // Each apostrophe toggles quoting, so a doubled '' toggles twice and stays inside; e.g. in
    // 'a..b'..c the first ".." is quoted and the second, at index 6, is found.
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == QLatin1Char('\'')) {
            vApostrofu = !vApostrofu;
            continue;
        }
        if (!vApostrofu && s[i] == QLatin1Char('.') && s[i + 1] == QLatin1Char('.')) {
            // The first unquoted ".." decides: with nothing before or after it there is no range
            // even if a later ".." would qualify, e.g. "..5" and "5.." both give -1.
            if (i > 0 && !s.mid(i + 2).trimmed().isEmpty())
                return i;
            return -1;
        }
    }
    return -1;
}

} // namespace

CteniPodminky prectiPodminku(const QString& text, const QString& deklarovanyTyp, const MistniFormaty& formaty)
{
    CteniPodminky v;
    const QString t = text.trimmed();
    // An empty or all-space text returns the default CteniPodminky with no error.
    if (t.isEmpty())
        return v;
    // A number typed for a column of TEXT affinity is a text, as SQLite
    // converts it.
    const bool textovy = afinitaTypu(deklarovanyTyp) == QLatin1String("TEXT");
    PodminkaFiltru p;

    // /re/ and /re/i
    const bool vyrazI = t.size() >= 3 && t.startsWith(QLatin1Char('/')) && t.endsWith(QLatin1String("/i"));
    if (t.size() >= 2 && t.startsWith(QLatin1Char('/')) && (t.endsWith(QLatin1Char('/')) || vyrazI)) {
        // The slashes and the flag are stripped, e.g. "/ab+/i" gives the pattern "ab+" matched
        // without regard to case.
        const QString vzor = t.mid(1, t.size() - (vyrazI ? 3 : 2));
        QRegularExpression::PatternOptions volby = QRegularExpression::UseUnicodePropertiesOption;
        if (vyrazI)
            volby |= QRegularExpression::CaseInsensitiveOption;
        p.druh = PodminkaFiltru::Druh::Vyraz;
        p.vyraz = QRegularExpression(vzor, volby);
        if (!p.vyraz.isValid()) {
            // The error offset is shown counted from 1.
            v.chyba = QStringLiteral("Regulární výraz nelze přečíst: %1 (znak %2).")
                          .arg(p.vyraz.errorString())
                          .arg(p.vyraz.patternErrorOffset() + 1);
            return v;
        }
        p.vyraz.optimize();
        v.podminka = std::move(p);
        return v;
    }

    // Operators, the longer ones first.
    struct Operator {
        const char* znaky;
        PodminkaFiltru::Druh druh;
    };
    // Longer operators come first so that "<=5" is not read as "<" with the value "=5".
    static const Operator operatory[] = {
        {"<=", PodminkaFiltru::Druh::NejvyseRovno}, {">=", PodminkaFiltru::Druh::AsponRovno},
        {"<>", PodminkaFiltru::Druh::Ruzne},        {"!=", PodminkaFiltru::Druh::Ruzne},
        {"=", PodminkaFiltru::Druh::Rovno},         {"<", PodminkaFiltru::Druh::Mensi},
        {">", PodminkaFiltru::Druh::Vetsi},
    };
    for (const Operator& o : operatory) {
        const QLatin1String znaky(o.znaky);
        if (!t.startsWith(znaky))
            continue;
        const QStringView zbytek = QStringView(t).mid(znaky.size()).trimmed();
        p.druh = o.druh;
        // "=NULL", "<>NULL" and "!=NULL", in any letter case, become null tests; "<NULL" and the
        // like go on to prectiHodnotu, which refuses NULL.
        if (jeNull(zbytek) && (o.druh == PodminkaFiltru::Druh::Rovno || o.druh == PodminkaFiltru::Druh::Ruzne)) {
            p.druh = o.druh == PodminkaFiltru::Druh::Rovno ? PodminkaFiltru::Druh::JeNull
                                                          : PodminkaFiltru::Druh::NeniNull;
            v.podminka = std::move(p);
            return v;
        }
        if (!prectiHodnotu(zbytek, textovy, formaty, p.a, v.chyba,
                           QStringLiteral("Za „%1“").arg(znaky)))
            return v;
        v.podminka = std::move(p);
        return v;
    }

    // x..y
    const qsizetype rozsah = mistoRozsahu(t);
    // Both ends go through prectiHodnotu, so "1..10" compares numbers and "'a'..'m'" compares
    // texts; an error at either end returns with chyba set and no condition stored.
    if (rozsah > 0) {
        p.druh = PodminkaFiltru::Druh::Rozsah;
        if (!prectiHodnotu(QStringView(t).left(rozsah), textovy, formaty, p.a, v.chyba,
                           QStringLiteral("Před „..“"))
            || !prectiHodnotu(QStringView(t).mid(rozsah + 2), textovy, formaty, p.b, v.chyba,
                              QStringLiteral("Za „..“")))
            return v;
        v.podminka = std::move(p);
        return v;
    }

    // A text the value text contains; in apostrophes when it would read as
    // an operator.
    QString hledany = t;
    QString obsah;
    // Quoting lets a search start with an operator character, e.g. '<b>' searches for <b>; without
    // quotes "<b>" would be the operator "<" with the value "b>".
    if (vApostrofech(t, obsah) == Apostrofy::Ano)
        hledany = obsah;
    p.druh = PodminkaFiltru::Druh::Obsahuje;
    // The search text goes through slozText, the same function splnuje applies to each cell's text
    // before find, so both sides are prepared alike.
    p.hledany = slozText(hledany);
    v.podminka = std::move(p);
    return v;
}

VyhodnoceniFiltru::VyhodnoceniFiltru(const SadaVysledku& sada, const QLocale& mistni)
    : m_sada(sada), m_formaty(mistni), m_razeni(mistni)
{
}

QByteArrayView VyhodnoceniFiltru::textHodnoty(qint64 radek, int sloupec)
{
    return textHodnotyUtf8(m_sada, radek, sloupec, m_formaty, m_pomocny);
}

bool VyhodnoceniFiltru::splnuje(const PodminkaFiltru& p, qint64 radek, int sloupec)
{
    using D = PodminkaFiltru::Druh;
    const Bunka& b = m_sada.bunka(radek, sloupec);
    if (p.druh == D::JeNull)
        return b.typ == SQLITE_NULL;
    if (p.druh == D::NeniNull)
        return b.typ != SQLITE_NULL;
    // NULL cells pass only the null tests: every other kind of condition, Ruzne included, fails on
    // them.
    if (b.typ == SQLITE_NULL)
        return false;
    switch (p.druh) {
    case D::Obsahuje: {
        // An empty search text matches every non-null cell.
        if (p.hledany.empty())
            return true;
        m_slozeny.clear();
        slozText(textHodnoty(radek, sloupec), m_slozeny);
        return m_slozeny.find(p.hledany) != std::string::npos;
    }
    // The regular expression matches the cell's displayed text, converted to QString for each
    // call.
    case D::Vyraz: return p.vyraz.match(QString::fromUtf8(textHodnoty(radek, sloupec))).hasMatch();
    case D::Rovno: return porovnejBunky(b, p.a.bunka(), m_razeni) == 0;
    case D::Ruzne: return porovnejBunky(b, p.a.bunka(), m_razeni) != 0;
    case D::Mensi: return porovnejBunky(b, p.a.bunka(), m_razeni) < 0;
    case D::NejvyseRovno: return porovnejBunky(b, p.a.bunka(), m_razeni) <= 0;
    case D::Vetsi: return porovnejBunky(b, p.a.bunka(), m_razeni) > 0;
    case D::AsponRovno: return porovnejBunky(b, p.a.bunka(), m_razeni) >= 0;
    case D::Rozsah:
        // A range includes both ends, e.g. "1..3" keeps 1, 2 and 3.
        return porovnejBunky(b, p.a.bunka(), m_razeni) >= 0 && porovnejBunky(b, p.b.bunka(), m_razeni) <= 0;
    default: return false;
    }
}
