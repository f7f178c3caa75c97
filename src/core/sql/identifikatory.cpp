/*
 * Folds, checks, quotes and de-duplicates SQL names. Names are compared through klicJmena, which
 * lowers only ASCII A–Z, both in the keyword test of jeProsteJmenoSql and in the clash test of
 * jedinecnaJmena. The keyword table is built once, on first use, into a lower-case set for lookups
 * and an upper-case list for klicovaSlovaSql.
 */
#include "sql/identifikatory.h"

#include "sqlite/spojeni.h"

#include <QSet>

namespace {

// SQLite's keywords (sqlite3_keyword_name), which a name must not be without
// quotes.
const char* const kKlicovaSlova[] = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS",
    "ASC", "ATTACH", "AUTOINCREMENT", "BEFORE", "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE",
    "CAST", "CHECK", "COLLATE", "COLUMN", "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE",
    "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE",
    "DEFAULT", "DEFERRABLE", "DEFERRED", "DELETE", "DESC", "DETACH", "DISTINCT", "DO",
    "DROP", "EACH", "ELSE", "END", "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXISTS",
    "EXPLAIN", "FAIL", "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FROM", "FULL",
    "GENERATED", "GLOB", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "IMMEDIATE", "IN",
    "INDEX", "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS",
    "ISNULL", "JOIN", "KEY", "LAST", "LEFT", "LIKE", "LIMIT", "MATCH", "MATERIALIZED",
    "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL", "NULLS", "OF", "OFFSET", "ON",
    "OR", "ORDER", "OTHERS", "OUTER", "OVER", "PARTITION", "PLAN", "PRAGMA", "PRECEDING",
    "PRIMARY", "QUERY", "RAISE", "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX",
    "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW",
    "ROWS", "SAVEPOINT", "SELECT", "SET", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO",
    "TRANSACTION", "TRIGGER", "UNBOUNDED", "UNION", "UNIQUE", "UPDATE", "USING", "VACUUM",
    "VALUES", "VIEW", "VIRTUAL", "WHEN", "WHERE", "WINDOW", "WITH", "WITHOUT"};

const QSet<QString>& klicovaSlova()
{
    // Lower case, so a lookup with klicJmena of a name finds a keyword in any letter case.
    static const QSet<QString> slova = [] {
        QSet<QString> s;
        for (const char* slovo : kKlicovaSlova)
            s.insert(QString::fromLatin1(slovo).toLower());
        return s;
    }();
    return slova;
}

} // namespace

// Non-ASCII letters are left as they are, so "Ä" and "ä" give different keys.
QString klicJmena(const QString& jmeno)
{
    QString klic = jmeno;
    for (QChar& z : klic)
        if (z >= QLatin1Char('A') && z <= QLatin1Char('Z'))
            z = QChar(z.unicode() + ('a' - 'A'));
    return klic;
}

bool stejneJmeno(const QString& a, const QString& b)
{
    // Folding keeps the length, so names of different sizes can never be one; the size test spares
    // the folding.
    return a.size() == b.size() && klicJmena(a) == klicJmena(b);
}

const QStringList& klicovaSlovaSql()
{
    static const QStringList slova = [] {
        QStringList s;
        for (const char* slovo : kKlicovaSlova)
            s << QString::fromLatin1(slovo);
        return s;
    }();
    return slova;
}

namespace {

bool jeCislice(QChar z)
{
    return z >= QLatin1Char('0') && z <= QLatin1Char('9');
}

} // namespace

bool jeProsteJmenoSql(const QString& jmeno)
{
    if (jmeno.isEmpty())
        return false;
    for (qsizetype i = 0; i < jmeno.size(); ++i) {
        const char16_t z = jmeno[i].unicode();
        // Every code unit from 0x80 on counts as a letter, so any name with non-ASCII characters
        // passes this test.
        const bool pismeno = (z >= u'a' && z <= u'z') || (z >= u'A' && z <= u'Z') || z == u'_' || z >= 0x80;
        const bool cislice = z >= u'0' && z <= u'9';
        // A digit may stand anywhere but first: "a1" passes, "1a" does not.
        if (!pismeno && !(cislice && i > 0))
            return false;
    }
    return !klicovaSlova().contains(klicJmena(jmeno));
}

QString jmenoProSql(const QString& jmeno)
{
    return jeProsteJmenoSql(jmeno) ? jmeno : uvozIdentifikator(jmeno);
}

QString uvozRetezec(const QString& text)
{
    QString vysledek = text;
    // "it's" becomes 'it''s'.
    vysledek.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + vysledek + QLatin1Char('\'');
}

QStringList jedinecnaJmena(const QStringList& jmena)
{
    QStringList vysledek;
    vysledek.reserve(jmena.size());
    QSet<QString> pouzita;
    for (const QString& jmeno : jmena) {
        QString nove = jmeno;
        quint64 poradi = 0;
        // Example with id, ID, id: "ID" folds to the used "id" and becomes "ID:1"; the third "id"
        // becomes "id:1", which clashes with "ID:1", so its ":1" is cut and it becomes "id:2".
        while (pouzita.contains(klicJmena(nove))) {
            // A ":digits" ending (or a lone ":" at the end) goes before the
            // new number; a name that is only ":digits" keeps nothing.
            qsizetype delka = nove.size();
            if (delka > 0) {
                qsizetype j = delka - 1;
                // j stops at 0, so ":12" is checked at its ':' and cut to nothing, giving ":1".
                while (j > 0 && jeCislice(nove.at(j)))
                    --j;
                if (nove.at(j) == QLatin1Char(':'))
                    delka = j;
            }
            nove = nove.left(delka) + QLatin1Char(':') + QString::number(++poradi);
        }
        // The folded key goes in, so later names clash with this one in any ASCII letter case.
        pouzita.insert(klicJmena(nove));
        vysledek.append(nove);
    }
    return vysledek;
}
