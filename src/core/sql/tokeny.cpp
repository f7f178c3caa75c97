/*
 * Splits an SQL text into tokens once, when the object is built, keeping for each token its kind
 * and its start and end index in the QString; blanks and both kinds of comment make no token. A
 * literal, bracketed name, blob or comment left open runs to the end of the text instead of
 * failing. The other methods work on token indices, test a token's kind within bounds, or cut text
 * back out of the original string. The free functions build on the same tokens to unquote names
 * and to split lists at top-level commas.
 */
#include "sql/tokeny.h"

namespace {

bool jeMezera(char16_t z)
{
    return z == u' ' || z == u'\t' || z == u'\n' || z == u'\f' || z == u'\r';
}

bool jeCislice(char16_t z)
{
    return z >= u'0' && z <= u'9';
}

bool jeHex(char16_t z)
{
    return jeCislice(z) || (z >= u'a' && z <= u'f') || (z >= u'A' && z <= u'F');
}

bool zacinaJmeno(char16_t z)
{
    // Every UTF-16 unit from 0x80 up starts or continues a name, surrogate halves included, so
    // words in any alphabet stay one Slovo token.
    return (z >= u'a' && z <= u'z') || (z >= u'A' && z <= u'Z') || z == u'_' || z >= 0x80;
}

bool pokracujeJmeno(char16_t z)
{
    return zacinaJmeno(z) || jeCislice(z) || z == u'$';
}

} // namespace

TokenyTextu::TokenyTextu(const QString& text) : m_text(text)
{
    const qsizetype n = m_text.size();
    const char16_t* t = reinterpret_cast<const char16_t*>(m_text.constData());
    // Past the end this yields NUL, which none of the tests below accept, so the one- and
    // two-character lookaheads need no bounds checks of their own.
    auto znak = [&](qsizetype i) -> char16_t { return i < n ? t[i] : u'\0'; };
    qsizetype i = 0;
    while (i < n) {
        const char16_t z = t[i];
        if (jeMezera(z)) {
            ++i;
            continue;
        }
        if (z == u'-' && znak(i + 1) == u'-') {
            // The comment stops before the newline; the next pass skips it as a blank.
            while (i < n && t[i] != u'\n')
                ++i;
            continue;
        }
        if (z == u'/' && znak(i + 1) == u'*') {
            i += 2;
            while (i < n && !(t[i] == u'*' && znak(i + 1) == u'/'))
                ++i;
            i = qMin(n, i + 2);
            continue;
        }
        TokenSql tok;
        tok.od = i;
        if (z == u'\'' || z == u'"' || z == u'`') {
            tok.druh = z == u'\'' ? TokenSql::Druh::Retezec : TokenSql::Druh::Jmeno;
            ++i;
            while (i < n) {
                // A doubled quote is part of the literal: 'it''s' is a single Retezec token.
                if (t[i] == z) {
                    if (znak(i + 1) == z) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (z == u'[') {
            tok.druh = TokenSql::Druh::Jmeno;
            // Brackets know no escape, so the first "]" ends the name.
            while (i < n && t[i] != u']')
                ++i;
            i = qMin(n, i + 1);
        } else if ((z == u'x' || z == u'X') && znak(i + 1) == u'\'') {
            tok.druh = TokenSql::Druh::Blob;
            i += 2;
            while (i < n && t[i] != u'\'')
                ++i;
            i = qMin(n, i + 1);
        } else if (jeCislice(z) || (z == u'.' && jeCislice(znak(i + 1)))) {
            tok.druh = TokenSql::Druh::Cislo;
            // Read as hex only when a hex digit follows "0x"; a bare "0x" is still one token,
            // because the loop behind takes the "x".
            if (z == u'0' && (znak(i + 1) == u'x' || znak(i + 1) == u'X') && jeHex(znak(i + 2))) {
                i += 2;
                while (i < n && jeHex(t[i]))
                    ++i;
            } else {
                while (i < n && jeCislice(t[i]))
                    ++i;
                if (znak(i) == u'.') {
                    ++i;
                    while (i < n && jeCislice(t[i]))
                        ++i;
                }
                // The exponent is taken only with a digit after "e" or after its sign; "1e+5"
                // skips "e+" and then reads the digits.
                if ((znak(i) == u'e' || znak(i) == u'E')
                    && (jeCislice(znak(i + 1))
                        || ((znak(i + 1) == u'+' || znak(i + 1) == u'-') && jeCislice(znak(i + 2))))) {
                    i += 2;
                    while (i < n && jeCislice(t[i]))
                        ++i;
                }
            }
            // SQLite reads "12abc" as one (faulty) token.
            while (i < n && pokracujeJmeno(t[i]))
                ++i;
        } else if (zacinaJmeno(z)) {
            tok.druh = TokenSql::Druh::Slovo;
            while (i < n && pokracujeJmeno(t[i]))
                ++i;
        } else if (z == u'?') {
            tok.druh = TokenSql::Druh::Promenna;
            ++i;
            while (i < n && jeCislice(t[i]))
                ++i;
        } else if (z == u':' || z == u'@' || z == u'$' || z == u'#') {
            tok.druh = TokenSql::Druh::Promenna;
            ++i;
            while (i < n && pokracujeJmeno(t[i]))
                ++i;
        } else {
            tok.druh = TokenSql::Druh::Znak;
            const char16_t d = znak(i + 1);
            int delka = 1;
            // Two-character operators are one Znak token; "->" and "->>" too, so "->>" is three
            // characters long.
            if ((z == u'=' && d == u'=') || (z == u'<' && (d == u'=' || d == u'>' || d == u'<'))
                || (z == u'>' && (d == u'=' || d == u'>')) || (z == u'!' && d == u'=') || (z == u'|' && d == u'|'))
                delka = 2;
            else if (z == u'-' && d == u'>')
                delka = znak(i + 2) == u'>' ? 3 : 2;
            i += delka;
        }
        tok.po = i;
        m_tokeny.append(tok);
    }
}

QStringView TokenyTextu::kus(qsizetype i) const
{
    const TokenSql& t = m_tokeny[i];
    return QStringView(m_text).mid(t.od, t.delka());
}

QString TokenyTextu::usek(qsizetype od, qsizetype po) const
{
    // Covers tokens od to po and all text between them, comments and blanks included; po must be a
    // valid index.
    if (od > po || od >= m_tokeny.size())
        return {};
    return m_text.mid(m_tokeny[od].od, m_tokeny[po].po - m_tokeny[od].od);
}

bool TokenyTextu::jeSlovo(qsizetype i, const char* klicoveSlovo) const
{
    return i >= 0 && i < m_tokeny.size() && m_tokeny[i].druh == TokenSql::Druh::Slovo
           && kus(i).compare(QLatin1String(klicoveSlovo), Qt::CaseInsensitive) == 0;
}

bool TokenyTextu::jeZnak(qsizetype i, QChar znak) const
{
    // The length test keeps "==" or "<=" from matching "=" or "<".
    return i >= 0 && i < m_tokeny.size() && m_tokeny[i].druh == TokenSql::Druh::Znak && m_tokeny[i].delka() == 1
           && m_text.at(m_tokeny[i].od) == znak;
}

bool TokenyTextu::jeJmeno(qsizetype i) const
{
    if (i < 0 || i >= m_tokeny.size())
        return false;
    const TokenSql::Druh d = m_tokeny[i].druh;
    return d == TokenSql::Druh::Slovo || d == TokenSql::Druh::Jmeno || d == TokenSql::Druh::Retezec;
}

QString TokenyTextu::jmeno(qsizetype i) const
{
    return jmenoZTokenu(kus(i));
}

qsizetype TokenyTextu::konecZavorky(qsizetype i) const
{
    // Called at an opening parenthesis, returns the index of its matching one; with none, the
    // token count.
    int hloubka = 0;
    for (qsizetype j = i; j < m_tokeny.size(); ++j) {
        if (jeZnak(j, QLatin1Char('(')))
            ++hloubka;
        else if (jeZnak(j, QLatin1Char(')')) && --hloubka == 0)
            return j;
    }
    return m_tokeny.size();
}

QString jmenoZTokenu(QStringView kus)
{
    if (kus.isEmpty())
        return {};
    const QChar prvni = kus.front();
    if (prvni == QLatin1Char('[')) {
        QStringView vnitrek = kus.mid(1);
        if (vnitrek.endsWith(QLatin1Char(']')))
            vnitrek.chop(1);
        // Bracketed names have no escapes, so the inside is taken as it stands.
        return vnitrek.toString();
    }
    if (prvni == QLatin1Char('"') || prvni == QLatin1Char('`') || prvni == QLatin1Char('\'')) {
        QStringView vnitrek = kus.mid(1);
        if (vnitrek.endsWith(prvni))
            vnitrek.chop(1);
        QString jmeno = vnitrek.toString();
        // Doubled quotes inside become one: "a""b" gives a"b.
        jmeno.replace(QString(2, prvni), QString(prvni));
        return jmeno;
    }
    return kus.toString();
}

QStringList rozdelCarkami(const QString& text)
{
    const TokenyTextu t(text);
    QStringList cleny;
    qsizetype od = 0;
    int hloubka = 0;
    for (qsizetype i = 0; i < t.pocet(); ++i) {
        if (t.jeZnak(i, QLatin1Char('(')))
            ++hloubka;
        else if (t.jeZnak(i, QLatin1Char(')')))
            --hloubka;
        else if (hloubka == 0 && t.jeZnak(i, QLatin1Char(','))) {
            // Commas inside parentheses are skipped, so "a, f(b, c)" gives "a" and "f(b, c)".
            cleny.append(text.mid(od, t[i].od - od).trimmed());
            od = t[i].po;
        }
    }
    const QString posledni = text.mid(od).trimmed();
    // An empty text gives an empty list, but "a," gives "a" and an empty last member.
    if (!posledni.isEmpty() || !cleny.isEmpty())
        cleny.append(posledni);
    return cleny;
}
