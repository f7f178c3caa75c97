#include "navrh/definice_tabulky.h"

#include "sql/identifikatory.h"
#include "sql/tokeny.h"
#include "sqlite/chyba.h"

namespace {

// These words end a column's type and start its first constraint; AS starts the short form of a
// generated column.
const char* const kZacatkyOmezeni[] = {"CONSTRAINT", "PRIMARY", "NOT",     "NULL",      "UNIQUE", "CHECK",
                                       "DEFAULT",    "COLLATE", "REFERENCES", "GENERATED", "AS"};

// Reads one CREATE statement token by token; every failure is the same
// Czech message naming what was read.
class Ctenar {
public:
    // coCte is the word put into the failure message, such as "tabulky" or "indexu".
    Ctenar(const QString& sql, QString coCte) : t(sql), m_coCte(std::move(coCte)) {}

    TokenyTextu t;

    [[noreturn]] void chyba() const
    {
        throw Chyba(QStringLiteral("Definici %1 se nepodařilo přečíst.").arg(m_coCte));
    }
    void ocekavej(qsizetype i, const char* slovo) const
    {
        if (!t.jeSlovo(i, slovo))
            chyba();
    }
    void ocekavejZnak(qsizetype i, QChar znak) const
    {
        if (!t.jeZnak(i, znak))
            chyba();
    }
    bool zacinaOmezeni(qsizetype i) const
    {
        for (const char* slovo : kZacatkyOmezeni)
            if (t.jeSlovo(i, slovo))
                return true;
        return false;
    }
    // "ON CONFLICT x" at i: the index behind it, else i.
    qsizetype konflikt(qsizetype i) const
    {
        if (t.jeSlovo(i, "ON") && t.jeSlovo(i + 1, "CONFLICT")) {
            // ON CONFLICT must be followed by one more token, which is skipped without being
            // checked.
            if (i + 2 >= t.pocet())
                chyba();
            return i + 3;
        }
        return i;
    }
    // The names of a parenthesized list at i ("(a, b)"), each term's first
    // token; j is moved behind the ")".
    QStringList seznamJmen(qsizetype i, qsizetype& j) const
    {
        ocekavejZnak(i, QLatin1Char('('));
        // An index at or past the token count is taken as an unclosed list.
        const qsizetype konec = t.konecZavorky(i);
        if (konec >= t.pocet())
            chyba();
        QStringList jmena;
        bool novyClen = true;
        // Nested parentheses are skipped whole. Only the first token of a term counts, and only
        // when it is a name: "(a COLLATE x, b DESC)" gives a and b.
        for (qsizetype k = i + 1; k < konec; ++k) {
            if (t.jeZnak(k, QLatin1Char('('))) {
                k = t.konecZavorky(k);
                continue;
            }
            if (t.jeZnak(k, QLatin1Char(','))) {
                novyClen = true;
                continue;
            }
            if (novyClen && t.jeJmeno(k))
                jmena.append(t.jmeno(k));
            novyClen = false;
        }
        j = konec + 1;
        return jmena;
    }
    // The terms of a parenthesized list at i as written ("a", "lower(b)",
    // "c COLLATE NOCASE DESC"); j is moved behind the ")".
    QStringList seznamClenu(qsizetype i, qsizetype& j) const
    {
        ocekavejZnak(i, QLatin1Char('('));
        const qsizetype konec = t.konecZavorky(i);
        if (konec >= t.pocet())
            chyba();
        QStringList cleny;
        qsizetype zacatek = i + 1;
        // The loop reaches konec itself so that the last term ends at ")". For example, "(a,
        // lower(b))" gives "a" and "lower(b)".
        for (qsizetype k = i + 1; k <= konec; ++k) {
            if (t.jeZnak(k, QLatin1Char('('))) {
                k = t.konecZavorky(k);
                continue;
            }
            if (t.jeZnak(k, QLatin1Char(',')) || k == konec) {
                // k == zacatek means a term with no tokens, as in "(a,,b)" or "()".
                if (k == zacatek)
                    chyba();
                cleny.append(t.usek(zacatek, k - 1));
                zacatek = k + 1;
            }
        }
        j = konec + 1;
        return cleny;
    }
    // The foreign-key clause from REFERENCES at i; j is moved behind it.
    OdkazKlice odkaz(qsizetype i, qsizetype& j) const
    {
        ocekavej(i, "REFERENCES");
        OdkazKlice o;
        if (!t.jeJmeno(i + 1))
            chyba();
        o.tabulka = t.jmeno(i + 1);
        // Without a column list after the table name, o.sloupce stays empty.
        j = i + 2;
        if (t.jeZnak(j, QLatin1Char('(')))
            o.sloupce = seznamJmen(j, j);
        // ON DELETE and ON UPDATE are parsed into actions. MATCH and DEFERRABLE clauses are kept
        // as written in doplnek, spanning from the first such clause to the last.
        qsizetype zacatekDoplnku = -1, konecDoplnku = -1;
        for (;;) {
            if (t.jeSlovo(j, "ON") && (t.jeSlovo(j + 1, "DELETE") || t.jeSlovo(j + 1, "UPDATE"))) {
                const bool smazani = t.jeSlovo(j + 1, "DELETE");
                qsizetype k = j + 2;
                QString akce;
                if (t.jeSlovo(k, "SET") && (t.jeSlovo(k + 1, "NULL") || t.jeSlovo(k + 1, "DEFAULT"))) {
                    // Actions are upper-cased: "on delete set null" stores "SET NULL".
                    akce = QStringLiteral("SET ") + t.kus(k + 1).toString().toUpper();
                    k += 2;
                } else if (t.jeSlovo(k, "NO") && t.jeSlovo(k + 1, "ACTION")) {
                    akce = QStringLiteral("NO ACTION");
                    k += 2;
                } else if (t.jeSlovo(k, "CASCADE") || t.jeSlovo(k, "RESTRICT")) {
                    akce = t.kus(k).toString().toUpper();
                    k += 1;
                } else {
                    // Any other word after ON DELETE or ON UPDATE fails.
                    chyba();
                }
                (smazani ? o.priSmazani : o.priZmene) = akce;
                j = k;
                continue;
            }
            qsizetype k = j;
            if (t.jeSlovo(k, "MATCH") && t.jeJmeno(k + 1)) {
                k += 2;
            } else if (t.jeSlovo(k, "DEFERRABLE") || (t.jeSlovo(k, "NOT") && t.jeSlovo(k + 1, "DEFERRABLE"))) {
                k += t.jeSlovo(k, "NOT") ? 2 : 1;
                if (t.jeSlovo(k, "INITIALLY") && (t.jeSlovo(k + 1, "DEFERRED") || t.jeSlovo(k + 1, "IMMEDIATE")))
                    k += 2;
            } else {
                // The clause ends at the first token that none of these forms accepts.
                break;
            }
            if (zacatekDoplnku < 0)
                zacatekDoplnku = j;
            konecDoplnku = k - 1;
            j = k;
        }
        if (zacatekDoplnku >= 0)
            o.doplnek = t.usek(zacatekDoplnku, konecDoplnku);
        return o;
    }

private:
    QString m_coCte;
};

// Joins with a space, for a column that repeats a kind of constraint.
void pridejText(QString& kam, const QString& co)
{
    if (!kam.isEmpty())
        kam += QLatin1Char(' ');
    kam += co;
}

// One column definition, tokens [a, b].
SloupecDefinice sloupec(const Ctenar& c, qsizetype a, qsizetype b)
{
    const TokenyTextu& t = c.t;
    SloupecDefinice s;
    if (!t.jeJmeno(a))
        c.chyba();
    s.jmeno = t.jmeno(a);
    // puvodniJmeno starts equal to the name; sloupecPuvodne searches by it.
    s.puvodniJmeno = s.jmeno;
    s.zapis.cely = t.usek(a, b);
    qsizetype j = a + 1;
    // The type is every token before the first constraint word, with parentheses skipped whole:
    // "DECIMAL(10, 2) NOT NULL" gives "DECIMAL(10, 2)".
    while (j <= b && !c.zacinaOmezeni(j)) {
        if (t.jeZnak(j, QLatin1Char('(')))
            j = t.konecZavorky(j);
        ++j;
    }
    // A parenthesis in the type that closes beyond the column's last token fails.
    if (j > b + 1)
        c.chyba();
    // Without type tokens, typ stays empty.
    if (j > a + 1)
        s.typ = t.usek(a + 1, j - 1);
    QStringList kontroly;
    while (j <= b) {
        // zacatek is taken before CONSTRAINT, so the stored text keeps "CONSTRAINT name".
        const qsizetype zacatek = j;
        if (t.jeSlovo(j, "CONSTRAINT")) {
            if (!t.jeJmeno(j + 1))
                c.chyba();
            j += 2;
        }
        QString* zapis = nullptr;
        if (t.jeSlovo(j, "PRIMARY")) {
            c.ocekavej(j + 1, "KEY");
            j += 2;
            // ASC or DESC is kept only in the stored text, where aliasRowid looks for DESC.
            if (t.jeSlovo(j, "ASC") || t.jeSlovo(j, "DESC"))
                ++j;
            j = c.konflikt(j);
            if (t.jeSlovo(j, "AUTOINCREMENT")) {
                s.autoincrement = true;
                ++j;
            }
            zapis = &s.zapis.klic;
        } else if (t.jeSlovo(j, "NOT")) {
            c.ocekavej(j + 1, "NULL");
            j = c.konflikt(j + 2);
            s.notNull = true;
            zapis = &s.zapis.notNull;
        } else if (t.jeSlovo(j, "NULL")) {
            // NULL sets nothing and leaves zapis null, so its text is not stored.
            j = c.konflikt(j + 1);
        } else if (t.jeSlovo(j, "UNIQUE")) {
            j = c.konflikt(j + 1);
            s.unikatni = true;
            zapis = &s.zapis.unikatni;
        } else if (t.jeSlovo(j, "CHECK")) {
            c.ocekavejZnak(j + 1, QLatin1Char('('));
            const qsizetype konec = t.konecZavorky(j + 1);
            // konec == j + 2 means an empty "CHECK ()".
            if (konec > b || konec == j + 2)
                c.chyba();
            kontroly.append(t.usek(j + 2, konec - 1));
            j = konec + 1;
            zapis = &s.zapis.kontrola;
        } else if (t.jeSlovo(j, "DEFAULT")) {
            const qsizetype hodnota = j + 1;
            qsizetype konec = hodnota;
            // A default is a parenthesized expression, a sign with one following token, or a
            // single token: "DEFAULT -1" gives "-1".
            if (t.jeZnak(hodnota, QLatin1Char('('))) {
                konec = t.konecZavorky(hodnota);
            } else if (t.jeZnak(hodnota, QLatin1Char('+')) || t.jeZnak(hodnota, QLatin1Char('-'))) {
                konec = hodnota + 1;
            }
            if (konec > b)
                c.chyba();
            s.vychozi = t.usek(hodnota, konec);
            j = konec + 1;
            zapis = &s.zapis.vychozi;
        } else if (t.jeSlovo(j, "COLLATE")) {
            if (!t.jeJmeno(j + 1) || j + 1 > b)
                c.chyba();
            s.razeni = t.jmeno(j + 1);
            j += 2;
            zapis = &s.zapis.razeni;
        } else if (t.jeSlovo(j, "REFERENCES")) {
            // odkaz moves j past the whole foreign-key clause.
            s.odkaz = c.odkaz(j, j);
            zapis = &s.zapis.odkaz;
        } else if (t.jeSlovo(j, "GENERATED") || t.jeSlovo(j, "AS")) {
            if (t.jeSlovo(j, "GENERATED")) {
                c.ocekavej(j + 1, "ALWAYS");
                j += 2;
            }
            c.ocekavej(j, "AS");
            c.ocekavejZnak(j + 1, QLatin1Char('('));
            const qsizetype konec = t.konecZavorky(j + 1);
            if (konec > b || konec == j + 2)
                c.chyba();
            s.generovany = t.usek(j + 2, konec - 1);
            j = konec + 1;
            if (t.jeSlovo(j, "STORED") || t.jeSlovo(j, "VIRTUAL")) {
                s.ulozeny = t.jeSlovo(j, "STORED");
                ++j;
            }
            zapis = &s.zapis.generovany;
        } else {
            c.chyba();
        }
        // A constraint that runs past the column's last token fails.
        if (j > b + 1)
            c.chyba();
        if (zapis)
            pridejText(*zapis, t.usek(zacatek, j - 1));
    }
    // Several CHECKs are joined, each in parentheses: "a > 0" and "a < 9" give "(a > 0) AND (a <
    // 9)".
    if (kontroly.size() == 1) {
        s.kontrola = kontroly.first();
    } else if (kontroly.size() > 1) {
        for (QString& k : kontroly)
            k = QLatin1Char('(') + k + QLatin1Char(')');
        s.kontrola = kontroly.join(QStringLiteral(" AND "));
    }
    return s;
}

bool jeAsciiNocase(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// The checks go in this order, so INT wins over the rest. For example, "BIGINT" gives INTEGER,
// "VARCHAR(10)" TEXT, "" BLOB, "DOUBLE" REAL and "DECIMAL" NUMERIC.
QString afinitaTypu(const QString& typ)
{
    const QString t = typ.toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (t.contains(QLatin1String("BLOB")) || t.trimmed().isEmpty())
        return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

bool SloupecDefinice::stejnaDefinice(const SloupecDefinice& j) const
{
    // Names are not compared, and ulozeny counts only for generated columns.
    return typ == j.typ && notNull == j.notNull && unikatni == j.unikatni && autoincrement == j.autoincrement
           && vychozi == j.vychozi && kontrola == j.kontrola && razeni == j.razeni && generovany == j.generovany
           && (generovany.isEmpty() || ulozeny == j.ulozeny) && odkaz == j.odkaz;
}

bool IndexDefinice::stejnaDefinice(const IndexDefinice& j) const
{
    return unikatni == j.unikatni && sloupce == j.sloupce && podminka == j.podminka;
}

// Returns the first column that stejneJmeno matches, or -1.
int DefiniceTabulky::sloupec(const QString& hledane) const
{
    for (int i = 0; i < sloupce.size(); ++i)
        if (stejneJmeno(sloupce[i].jmeno, hledane))
            return i;
    return -1;
}

int DefiniceTabulky::sloupecPuvodne(const QString& puvodni) const
{
    // An empty original name never matches.
    if (puvodni.isEmpty())
        return -1;
    for (int i = 0; i < sloupce.size(); ++i)
        if (stejneJmeno(sloupce[i].puvodniJmeno, puvodni))
            return i;
    return -1;
}

int DefiniceTabulky::aliasRowid() const
{
    // Only a rowid table with a one-column key whose column is typed exactly INTEGER (trimmed, any
    // case) qualifies; "INT" does not.
    if (bezRowid || klic.size() != 1)
        return -1;
    const int i = sloupec(klic.first());
    if (i < 0 || !jeAsciiNocase(sloupce[i].typ.trimmed(), "INTEGER"))
        return -1;
    // "INTEGER PRIMARY KEY DESC" on the column is an ordinary column.
    const TokenyTextu t(sloupce[i].zapis.klic);
    // Only the column's own PRIMARY KEY text is searched. A table-level key leaves zapis.klic
    // empty, so nothing is found there.
    for (qsizetype k = 0; k < t.pocet(); ++k)
        if (t.jeSlovo(k, "DESC"))
            return -1;
    return i;
}

DefiniceTabulky rozeberCreateTable(const QString& sql)
{
    Ctenar c(sql, QStringLiteral("tabulky"));
    const TokenyTextu& t = c.t;
    DefiniceTabulky d;
    d.sql = sql;
    c.ocekavej(0, "CREATE");
    qsizetype j = 1;
    // TEMP and TEMPORARY are accepted and not recorded.
    if (t.jeSlovo(j, "TEMP") || t.jeSlovo(j, "TEMPORARY"))
        ++j;
    if (t.jeSlovo(j, "VIRTUAL"))
        throw Chyba(QStringLiteral("Virtuální tabulku určuje její modul; návrhář ji nemění."));
    c.ocekavej(j, "TABLE");
    ++j;
    if (t.jeSlovo(j, "IF") && t.jeSlovo(j + 1, "NOT") && t.jeSlovo(j + 2, "EXISTS"))
        j += 3;
    if (!t.jeJmeno(j))
        c.chyba();
    d.jmeno = t.jmeno(j);
    ++j;
    // In "schema.name" the part after the dot is the name.
    if (t.jeZnak(j, QLatin1Char('.'))) {
        if (!t.jeJmeno(j + 1))
            c.chyba();
        d.jmeno = t.jmeno(j + 1);
        j += 2;
    }
    if (!t.jeZnak(j, QLatin1Char('(')))
        c.chyba();
    const qsizetype konec = t.konecZavorky(j);
    if (konec >= t.pocet())
        c.chyba();
    bool omezeniTabulky = false;
    qsizetype zacatek = j + 1;
    // Items end at top-level commas or at the closing ")", and nested parentheses are skipped
    // whole.
    for (qsizetype k = j + 1; k <= konec; ++k) {
        if (t.jeZnak(k, QLatin1Char('('))) {
            k = t.konecZavorky(k);
            continue;
        }
        if (!t.jeZnak(k, QLatin1Char(',')) && k != konec)
            continue;
        const qsizetype a = zacatek, b = k - 1;
        zacatek = k + 1;
        // An empty item, as in ",," or "()", fails.
        if (b < a)
            c.chyba();
        // Once a table constraint is seen, every later item is read as a constraint.
        if (!omezeniTabulky)
            for (const char* slovo : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
                omezeniTabulky = omezeniTabulky || t.jeSlovo(a, slovo);
        if (!omezeniTabulky) {
            d.sloupce.append(sloupec(c, a, b));
            continue;
        }
        qsizetype m = a;
        if (t.jeSlovo(m, "CONSTRAINT"))
            m += 2;
        if (t.jeSlovo(m, "PRIMARY")) {
            c.ocekavej(m + 1, "KEY");
            // za is not used further; tokens after the key list stay only in zapisKlice.
            qsizetype za = 0;
            d.klic = c.seznamJmen(m + 2, za);
            d.zapisKlice = t.usek(a, b);
        } else {
            // Other table constraints are kept as text with their order number.
            d.omezeni.append({t.usek(a, b), int(d.omezeni.size())});
        }
    }
    // A key given both on a column and on the table, or on two columns, fails.
    for (const SloupecDefinice& s : d.sloupce)
        if (!s.zapis.klic.isEmpty()) {
            if (!d.klic.isEmpty())
                c.chyba();
            d.klic = {s.jmeno};
        }
    // After the closing ")" only WITHOUT ROWID, STRICT, commas and semicolons may follow.
    for (qsizetype k = konec + 1; k < t.pocet(); ++k) {
        if (t.jeZnak(k, QLatin1Char(',')))
            continue;
        if (t.jeSlovo(k, "WITHOUT") && t.jeSlovo(k + 1, "ROWID")) {
            d.bezRowid = true;
            ++k;
        } else if (t.jeSlovo(k, "STRICT")) {
            d.strict = true;
        } else if (!t.jeZnak(k, QLatin1Char(';'))) {
            c.chyba();
        }
    }
    if (d.sloupce.isEmpty())
        c.chyba();
    return d;
}

IndexDefinice rozeberCreateIndex(const QString& sql)
{
    Ctenar c(sql, QStringLiteral("indexu"));
    const TokenyTextu& t = c.t;
    IndexDefinice x;
    x.sql = sql;
    c.ocekavej(0, "CREATE");
    qsizetype j = 1;
    if (t.jeSlovo(j, "UNIQUE")) {
        x.unikatni = true;
        ++j;
    }
    c.ocekavej(j, "INDEX");
    ++j;
    if (t.jeSlovo(j, "IF") && t.jeSlovo(j + 1, "NOT") && t.jeSlovo(j + 2, "EXISTS"))
        j += 3;
    if (!t.jeJmeno(j))
        c.chyba();
    x.jmeno = t.jmeno(j);
    ++j;
    if (t.jeZnak(j, QLatin1Char('.'))) {
        if (!t.jeJmeno(j + 1))
            c.chyba();
        x.jmeno = t.jmeno(j + 1);
        j += 2;
    }
    x.puvodniJmeno = x.jmeno;
    c.ocekavej(j, "ON");
    if (!t.jeJmeno(j + 1))
        c.chyba();
    j += 2;
    x.sloupce = c.seznamClenu(j, j);
    // A WHERE condition runs to the last token, with trailing semicolons dropped.
    if (t.jeSlovo(j, "WHERE")) {
        qsizetype konec = t.pocet() - 1;
        while (konec > j && t.jeZnak(konec, QLatin1Char(';')))
            --konec;
        if (konec <= j)
            c.chyba();
        x.podminka = t.usek(j + 1, konec);
    } else if (j < t.pocet() && !t.jeZnak(j, QLatin1Char(';'))) {
        c.chyba();
    }
    return x;
}

DefiniceTabulky prectiDefinici(Spojeni& db, const QString& tabulka)
{
    const QString uvozene = QStringLiteral("„%1“").arg(tabulka);
    if (tabulka.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        throw Chyba(QStringLiteral("Tabulku %1 spravuje SQLite sama; návrhář ji nemění.").arg(uvozene));
    QString sql;
    {
        Prikaz p = db.priprav(QStringLiteral("SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1"));
        p.navazText(1, tabulka);
        // Only type 'table' rows count, so a view of that name is reported as missing.
        if (!p.krok())
            throw Chyba(QStringLiteral("Tabulka %1 v databázi není.").arg(uvozene));
        sql = p.text(0);
    }
    // A virtual table's shadow tables belong to its module.
    bool stinova = false;
    try {
        Prikaz p = db.priprav(QStringLiteral("SELECT type FROM pragma_table_list(?1) WHERE schema = 'main'"));
        p.navazText(1, tabulka);
        stinova = p.krok() && p.text(0) == QLatin1String("shadow");
    } catch (const Chyba&) {
        // Libraries before 3.37 have no table_list: a shadow table then
        // fails where the module refuses the change.
    }
    if (stinova)
        throw Chyba(QStringLiteral("Tabulka %1 patří virtuální tabulce a spravuje ji její modul; návrhář ji nemění.")
                        .arg(uvozene));
    DefiniceTabulky d;
    try {
        d = rozeberCreateTable(sql);
    } catch (const Chyba& e) {
        throw Chyba(QStringLiteral("Tabulka %1: %2").arg(uvozene, e.zprava()));
    }
    // The name is replaced by the one asked for rather than the form written in the text.
    d.jmeno = tabulka;

    // The stored text against what SQLite made of it.
    Prikaz x = db.priprav(QStringLiteral("SELECT name, pk, hidden FROM pragma_table_xinfo(?1, 'main') ORDER BY cid"));
    x.navazText(1, tabulka);
    QStringList klic;
    QList<int> poradi;
    int i = 0;
    while (x.krok()) {
        const QString jmeno = x.text(0);
        // Columns in cid order must equal the parsed ones by exact name. A hidden value of 2 or 3
        // must agree with the column being generated.
        if (i >= d.sloupce.size() || d.sloupce[i].jmeno != jmeno
            || (x.cislo(2) == 2 || x.cislo(2) == 3) != d.sloupce[i].jeGenerovany())
            throw Chyba(QStringLiteral("Definici tabulky %1 se nepodařilo přečíst.").arg(uvozene));
        // pk is the column's 1-based place in the key; 0 means the column is not part of it.
        if (x.cislo(1) > 0) {
            klic.append(jmeno);
            poradi.append(int(x.cislo(1)));
        }
        ++i;
    }
    if (i != d.sloupce.size())
        throw Chyba(QStringLiteral("Definici tabulky %1 se nepodařilo přečíst.").arg(uvozene));
    QStringList serazeny(klic.size());
    for (int k = 0; k < klic.size(); ++k) {
        // For PRIMARY KEY (b, a) over columns a, b: klic is [a, b] and poradi is [2, 1], so
        // serazeny becomes [b, a].
        if (poradi[k] < 1 || poradi[k] > klic.size())
            throw Chyba(QStringLiteral("Definici tabulky %1 se nepodařilo přečíst.").arg(uvozene));
        serazeny[poradi[k] - 1] = klic[k];
    }
    // SQLite's key must have the same columns in the same order as the parsed one.
    if (serazeny.size() != d.klic.size())
        throw Chyba(QStringLiteral("Definici tabulky %1 se nepodařilo přečíst.").arg(uvozene));
    for (int k = 0; k < serazeny.size(); ++k)
        if (!stejneJmeno(serazeny[k], d.klic[k]))
            throw Chyba(QStringLiteral("Definici tabulky %1 se nepodařilo přečíst.").arg(uvozene));
    d.klic = serazeny;

    // The indexes made by CREATE INDEX (those of UNIQUE and PRIMARY KEY
    // constraints come with the table).
    Prikaz ix = db.priprav(QStringLiteral("SELECT s.sql FROM pragma_index_list(?1, 'main') AS l "
                                          "JOIN main.sqlite_schema AS s ON s.type = 'index' AND s.name = l.name "
                                          "WHERE l.origin = 'c' AND s.sql IS NOT NULL ORDER BY s.rowid"));
    ix.navazText(1, tabulka);
    // Origin 'c' marks indexes made by CREATE INDEX; an index without SQL text is left out.
    while (ix.krok()) {
        try {
            d.indexy.append(rozeberCreateIndex(ix.text(0)));
        } catch (const Chyba& e) {
            throw Chyba(QStringLiteral("Tabulka %1: %2").arg(uvozene, e.zprava()));
        }
    }
    return d;
}
