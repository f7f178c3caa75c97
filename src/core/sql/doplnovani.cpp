/*
 * Builds the completion offers of an SQL editor from a connection's schema. nactiSchemaDoplnovani
 * reads, for every database of the connection, the tables and views with their columns, and it
 * reads the library's function names. The Doplnovani constructor turns these, with the SQL
 * keywords, into lists sorted by an ASCII-uppercased byte key. It then ranks every distinct name
 * once with a locale collator. For each offer, nabidka tokenizes the statement under the caret and
 * finds the name begun in front of it, any qualifier and the tables the statement names. It then
 * picks the lists that fit that place, takes their entries by prefix with binary search and
 * returns them in rank order, without touching the database again.
 */
#include "sql/doplnovani.h"

#include "sql/identifikatory.h"
#include "sql/konec_prikazu.h"
#include "sqlite/casova_mez.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace {

// ---------------------------------------------------------------- reading

// The columns of one table or view, as the table listing reads them.
QStringList sloupceObjektu(Spojeni& db, const QString& databaze, const QString& objekt)
{
    // hidden <> 1 leaves out the hidden columns of virtual tables but keeps generated columns
    // (hidden 2 and 3); ?2 names the database, so an attached database is asked directly and not
    // through the search order.
    Prikaz p = db.priprav(QStringLiteral("SELECT name FROM pragma_table_xinfo(?1, ?2) WHERE hidden <> 1 ORDER BY cid"));
    p.navazText(1, objekt);
    p.navazText(2, databaze);
    QStringList sloupce;
    while (p.krok())
        sloupce << p.text(0);
    return sloupce;
}

// The tables and views of one database, the columns of its tables; the
// views are left for later (pohledy).
void nactiDatabazi(Spojeni& db, DatabazeDoplnovani& d, std::vector<size_t>& pohledy)
{
    // The schema table is qualified by the database's quoted name, so temp and every attached
    // database each read their own list.
    const QString schema = uvozIdentifikator(d.jmeno) + QStringLiteral(".sqlite_schema");
    QHash<QString, size_t> tabulky;
    {
        // Each object's index in d.objekty is kept: views go to pohledy for the second pass,
        // tables into the name map that the joined statement below fills.
        Prikaz p = db.priprav(QStringLiteral("SELECT name, type FROM %1 WHERE type IN ('table', 'view')").arg(schema));
        while (p.krok()) {
            if (p.text(1) == QLatin1String("view"))
                pohledy.push_back(d.objekty.size());
            else
                tabulky.insert(p.text(0), d.objekty.size());
            d.objekty.push_back({p.text(0), {}});
        }
    }
    // The columns of all tables in one statement; when one table's columns
    // cannot be read (a virtual table whose module is missing), table by
    // table.
    try {
        // Each row pairs a table's name with one of its columns; the map turns the name back into
        // the object's index, so the columns land in cid order on the right object.
        Prikaz p = db.priprav(QStringLiteral("SELECT m.name, c.name FROM %1 AS m, pragma_table_xinfo(m.name, ?1) AS c "
                                             "WHERE m.type = 'table' AND c.hidden <> 1 ORDER BY m.rowid, c.cid")
                                  .arg(schema));
        p.navazText(1, d.jmeno);
        while (p.krok())
            if (const auto i = tabulky.constFind(p.text(0)); i != tabulky.cend())
                d.objekty[*i].sloupce << p.text(1);
    } catch (const Chyba&) {
        // The joined statement may have filled some tables before it failed, so each list is
        // cleared and read again alone; a table that fails again keeps an empty list and is still
        // offered by name.
        for (const size_t i : std::as_const(tabulky)) {
            d.objekty[i].sloupce.clear();
            try {
                d.objekty[i].sloupce = sloupceObjektu(db, d.jmeno, d.objekty[i].jmeno);
            } catch (const Chyba&) {
            }
        }
    }
}

// ---------------------------------------------------------------- tokens

enum class DruhTokenu { Jmeno, Uvozene, Retezec, Tecka, Carka, Leva, Prava, Jine };

// One token as byte offsets [od, po) into the UTF-8 text; uzavreny is false only for a quoted name
// or string whose closing character is missing before the end of the range.
struct Token {
    DruhTokenu druh;
    qsizetype od;
    qsizetype po;
    bool uzavreny = true;
};

// Bytes 0x80 and above count as name characters, so every byte of a UTF-8 encoded letter stays in
// the name; digits and $ count as well, and nabidka refuses a typed name that starts with a digit.
bool znakJmena(unsigned char z)
{
    return (z >= 'a' && z <= 'z') || (z >= 'A' && z <= 'Z') || (z >= '0' && z <= '9') || z == '_' || z == '$'
        || z >= 0x80;
}

// The tokens of text[od, po); false when the caret stands inside a comment
// or a string, where nothing is offered.
bool tokeny(QByteArrayView text, qsizetype od, qsizetype po, qsizetype kurzor, std::vector<Token>& vysledek)
{
    qsizetype i = od;
    while (i < po) {
        const auto z = static_cast<unsigned char>(text[i]);
        // Every byte up to the space, control characters included, separates tokens.
        if (z <= ' ') {
            ++i;
            continue;
        }
        const qsizetype zacatek = i;
        // A line comment runs up to the newline, which is not part of it; a caret right before
        // that newline still counts as inside, so typing at the end of a comment line offers
        // nothing.
        if (z == '-' && i + 1 < po && text[i + 1] == '-') {
            while (i < po && text[i] != '\n')
                ++i;
            if (zacatek < kurzor && kurzor <= i)
                return false;
            continue;
        }
        if (z == '/' && i + 1 < po && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < po && !(text[i] == '*' && text[i + 1] == '/'))
                ++i;
            const bool uzavren = i + 1 < po;
            i = uzavren ? i + 2 : po;
            if (zacatek < kurzor && (kurzor < i || (!uzavren && kurzor <= i)))
                return false;
            continue;
        }
        // Quoted text ends at its own closing character; a doubled ' " or ` stands for one
        // character and does not end it, while ] is never doubled. In 'it''s' the scan passes the
        // pair and stops after the last quote.
        if (z == '\'' || z == '"' || z == '`' || z == '[') {
            const char zavira = z == '[' ? ']' : char(z);
            const bool zdvojeni = z != '[';
            bool uzavren = false;
            ++i;
            while (i < po) {
                if (text[i++] != zavira)
                    continue;
                if (zdvojeni && i < po && text[i] == zavira) {
                    ++i;
                    continue;
                }
                uzavren = true;
                break;
            }
            // Only a string hides the caret; a quoted name stays a token with the caret in it,
            // since nabidka completes names inside an open quote.
            if (z == '\'') {
                if (zacatek < kurzor && (kurzor < i || (!uzavren && kurzor <= i)))
                    return false;
                vysledek.push_back({DruhTokenu::Retezec, zacatek, i, uzavren});
            } else {
                vysledek.push_back({DruhTokenu::Uvozene, zacatek, i, uzavren});
            }
            continue;
        }
        if (znakJmena(z)) {
            while (i < po && znakJmena(static_cast<unsigned char>(text[i])))
                ++i;
            vysledek.push_back({DruhTokenu::Jmeno, zacatek, i});
            continue;
        }
        // Any other byte is a token of one byte; only . , ( and ) get kinds of their own, because
        // odkazy and the qualifier search need just these.
        ++i;
        const DruhTokenu druh = z == '.' ? DruhTokenu::Tecka
                                : z == ',' ? DruhTokenu::Carka
                                : z == '(' ? DruhTokenu::Leva
                                : z == ')' ? DruhTokenu::Prava
                                           : DruhTokenu::Jine;
        vysledek.push_back({druh, zacatek, i});
    }
    return true;
}

// The name a token stands for: a quoted one without its quotes.
QString jmenoTokenu(QByteArrayView text, const Token& t)
{
    // The quotes are cut off by position: the first byte always, the last only when the token is
    // closed; qMax keeps a lone opening quote from giving a negative length. For "a""b" the inside
    // a""b becomes a"b.
    const QByteArrayView b = text.sliced(t.od, t.po - t.od);
    if (t.druh != DruhTokenu::Uvozene)
        return QString::fromUtf8(b);
    const char uvozovka = b[0];
    const qsizetype konec = t.uzavreny ? b.size() - 1 : b.size();
    QString jmeno = QString::fromUtf8(b.sliced(1, qMax(qsizetype(0), konec - 1)));
    if (uvozovka != '[') {
        const QString jedna = QString(QLatin1Char(uvozovka));
        jmeno.replace(jedna + jedna, jedna);
    }
    return jmeno;
}

bool jeJmeno(const Token& t)
{
    return t.druh == DruhTokenu::Jmeno || t.druh == DruhTokenu::Uvozene;
}

// The keyword a token is, in upper case; empty for anything else.
QString klicoveSlovo(QByteArrayView text, const Token& t)
{
    // Only unquoted words can be keywords, so "FROM" in quotes is a name; the set is built once,
    // on the first call.
    if (t.druh != DruhTokenu::Jmeno)
        return {};
    static const QSet<QString> slova(klicovaSlovaSql().begin(), klicovaSlovaSql().end());
    const QString slovo = QString::fromUtf8(text.sliced(t.od, t.po - t.od)).toUpper();
    return slova.contains(slovo) ? slovo : QString();
}

// A table named in the statement, with the alias it got there.
struct Odkaz {
    QString databaze; // empty: SQLite's search order
    QString objekt;
    QString alias;
};

bool konciFrom(const QString& slovo)
{
    // Words after which no further table of the same FROM list follows; ON and USING end it too,
    // so a comma inside a join condition offers no tables.
    static const QSet<QString> slova{"WHERE", "GROUP",  "ORDER", "HAVING", "LIMIT",  "WINDOW", "UNION",    "EXCEPT",
                                     "INTERSECT", "ON", "USING", "SET",    "VALUES", "SELECT", "RETURNING"};
    return slova.contains(slovo);
}

// The tables the statement names (behind FROM, JOIN, UPDATE and INTO, and
// between the commas of FROM) with their aliases; ocekavaTabulku tells for
// each token whether a table's name may follow it.
std::vector<Odkaz> odkazy(QByteArrayView text, const std::vector<Token>& t, std::vector<bool>& ocekavaTabulku)
{
    std::vector<Odkaz> vysledek;
    // ocekavaTabulku[i] ends up true when a table name may follow token i; nabidka reads it at the
    // token in front of the typed name.
    ocekavaTabulku.assign(t.size(), false);
    bool ocekava = false;
    bool vFrom = false;
    // hloubka counts open parentheses and hloubkaFrom holds the depth of the last FROM or JOIN, so
    // the parenthesis that closes a subquery holding FROM also ends that FROM.
    int hloubka = 0;
    int hloubkaFrom = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const QString slovo = klicoveSlovo(text, t[i]);
        if (slovo == QLatin1String("FROM") || slovo == QLatin1String("JOIN")) {
            ocekava = true;
            vFrom = true;
            hloubkaFrom = hloubka;
        } else if (slovo == QLatin1String("UPDATE") || slovo == QLatin1String("INTO")
                   || slovo == QLatin1String("TABLE")) {
            ocekava = true;
        } else if (!slovo.isEmpty() && konciFrom(slovo)) {
            ocekava = false;
            vFrom = false;
        } else if (t[i].druh == DruhTokenu::Leva) {
            ++hloubka;
            ocekava = false;
        } else if (t[i].druh == DruhTokenu::Prava) {
            --hloubka;
            if (hloubka < hloubkaFrom)
                vFrom = false;
            ocekava = false;
        } else if (t[i].druh == DruhTokenu::Carka) {
            // A comma continues FROM only at the FROM's own depth: in FROM a, b both are tables,
            // in FROM f(x, y) y is not.
            ocekava = vFrom && hloubka == hloubkaFrom;
        } else if (ocekava && jeJmeno(t[i]) && slovo.isEmpty()) {
            Odkaz o;
            o.objekt = jmenoTokenu(text, t[i]);
            // A name followed by a dot and a name is database.object; the database token and the
            // dot are marked as places where a table may follow.
            if (i + 2 < t.size() && t[i + 1].druh == DruhTokenu::Tecka && jeJmeno(t[i + 2])) {
                o.databaze = o.objekt;
                o.objekt = jmenoTokenu(text, t[i + 2]);
                ocekavaTabulku[i] = ocekavaTabulku[i + 1] = true;
                i += 2;
            }
            // An alias follows as AS name or as a bare name that is no keyword, so in FROM t WHERE
            // the word WHERE is not taken as an alias.
            if (i + 2 < t.size() && klicoveSlovo(text, t[i + 1]) == QLatin1String("AS") && jeJmeno(t[i + 2])) {
                o.alias = jmenoTokenu(text, t[i + 2]);
                i += 2;
            } else if (i + 1 < t.size() && jeJmeno(t[i + 1]) && klicoveSlovo(text, t[i + 1]).isEmpty()) {
                o.alias = jmenoTokenu(text, t[i + 1]);
                i += 1;
            }
            vysledek.push_back(o);
            ocekava = false;
            // continue skips the marking below, so the token that ends a table and its alias
            // expects no further table until a comma or JOIN comes.
            continue;
        } else {
            ocekava = false;
        }
        ocekavaTabulku[i] = ocekava;
    }
    return vysledek;
}

// Entries of a sorted list whose key begins with the prefix.
template <typename P, typename F>
void sPredponou(const std::vector<P>& seznam, const QByteArray& predpona, F pridej)
{
    // The list must be sorted by klic: lower_bound finds the first key not below the prefix, and
    // the keys that begin with it follow in one run; an empty prefix yields the whole list.
    auto i = std::lower_bound(seznam.begin(), seznam.end(), predpona,
                              [](const P& p, const QByteArray& k) { return p.klic < k; });
    for (; i != seznam.end() && i->klic.startsWith(predpona); ++i)
        pridej(*i);
}

} // namespace

// ---------------------------------------------------------------- reading

SchemaDoplnovani nactiSchemaDoplnovani(Spojeni& db)
{
    SchemaDoplnovani s;
    // Without an open connection the schema stays empty, and the completion then has keywords
    // only.
    if (!db.pripojeno())
        return s;
    {
        // Databases come in the order SQLite numbers them; the constructor later moves temp in
        // front.
        Prikaz p = db.priprav(QStringLiteral("SELECT name FROM pragma_database_list ORDER BY seq"));
        while (p.krok())
            s.databaze.push_back({p.text(0), {}});
    }
    // One list of view indexes per database, filled by nactiDatabazi and read in the pass below.
    std::vector<std::vector<size_t>> pohledy(s.databaze.size());
    for (size_t i = 0; i < s.databaze.size(); ++i)
        nactiDatabazi(db, s.databaze[i], pohledy[i]);
    {
        // A view's columns mean preparing its query; the views that do not
        // fit in a second go without them.
        CasovaMez mez(db.handle(), 1000);
        // One CasovaMez covers all views of all databases; a Chyba from one view is swallowed,
        // that view keeps an empty column list, and the rest are still tried.
        for (size_t i = 0; i < s.databaze.size(); ++i) {
            DatabazeDoplnovani& d = s.databaze[i];
            for (const size_t j : pohledy[i]) {
                try {
                    mez.proved([&] { d.objekty[j].sloupce = sloupceObjektu(db, d.jmeno, d.objekty[j].jmeno); },
                               QString());
                } catch (const Chyba&) {
                }
            }
        }
    }
    try {
        // DISTINCT because the list has a row for each form of a function (argument count,
        // encoding), and one name is enough here.
        Prikaz p = db.priprav(QStringLiteral("SELECT DISTINCT name FROM pragma_function_list"));
        while (p.krok())
            s.funkce << p.text(0);
    } catch (const Chyba&) {
        // A library without the list: the keywords and the names still serve.
    }
    return s;
}

// ---------------------------------------------------------------- offering

QByteArray klicRazeniDoplnovani(QByteArrayView utf8)
{
    // Only ASCII a to z are raised, byte by byte, and the bytes of UTF-8 letters stay as they are,
    // so order and matching ignore case for ASCII only: "sel" and "SEL" both give SEL, a prefix of
    // SELECT.
    QByteArray klic = utf8.toByteArray();
    for (char& z : klic)
        if (z >= 'a' && z <= 'z')
            z = char(z - 'a' + 'A');
    return klic;
}

namespace {

template <typename P>
void serad(std::vector<P>& seznam)
{
    // Sorting by the byte key is what sPredponou needs; the order the user sees comes from poradi
    // instead.
    std::sort(seznam.begin(), seznam.end(), [](const P& a, const P& b) { return a.klic < b.klic; });
}

} // namespace

Doplnovani::Doplnovani() = default;

Doplnovani::Doplnovani(const SchemaDoplnovani& schema)
{
    // slova holds the keys of the keywords and of the functions already taken, so a function named
    // like a keyword, or listed twice, is skipped.
    QSet<QString> slova;
    for (const QString& s : klicovaSlovaSql()) {
        m_slova.push_back({klicRazeniDoplnovani(s.toUtf8()), s, Druh::KlicoveSlovo});
        slova.insert(klicJmena(s));
    }
    for (const QString& f : schema.funkce) {
        // Operators (->) and the keywords that are functions too are left out.
        if (!jeProsteJmenoSql(f) || slova.contains(klicJmena(f)))
            continue;
        slova.insert(klicJmena(f));
        m_slova.push_back({klicRazeniDoplnovani(f.toUtf8()), f, Druh::Funkce});
    }
    serad(m_slova);

    QSet<QString> objekty, sloupce;
    // SQLite looks for a table without a database in temp, then main, then
    // the attached ones in their order.
    std::vector<const DatabazeDoplnovani*> poradi;
    // temp goes first and the rest keep their order, so m_databaze follows the search order that
    // objekt relies on when no database is given.
    for (const DatabazeDoplnovani& d : schema.databaze)
        if (d.jmeno == QLatin1String("temp"))
            poradi.insert(poradi.begin(), &d);
        else
            poradi.push_back(&d);
    for (const DatabazeDoplnovani* d : poradi) {
        Databaze db;
        db.jmeno = d->jmeno;
        m_jmenaDatabazi.push_back({klicRazeniDoplnovani(d->jmeno.toUtf8()), d->jmeno, Druh::Jmeno});
        for (const ObjektDoplnovani& o : d->objekty) {
            Objekt obj;
            obj.jmeno = o.jmeno;
            QSet<QString> jeho;
            // Columns are deduplicated by klicJmena within the object and, for m_sloupce, across
            // all objects; the first spelling met wins.
            for (const QString& s : o.sloupce) {
                const QString k = klicJmena(s);
                if (jeho.contains(k))
                    continue;
                jeho.insert(k);
                const Polozka p{klicRazeniDoplnovani(s.toUtf8()), s, Druh::Jmeno};
                obj.sloupce.push_back(p);
                if (!sloupce.contains(k)) {
                    sloupce.insert(k);
                    m_sloupce.push_back(p);
                }
            }
            serad(obj.sloupce);
            const QString k = klicJmena(o.jmeno);
            // A second object with the same key in one database is skipped; podleJmena maps each
            // key to the object's index in db.objekty.
            if (db.podleJmena.contains(k))
                continue;
            db.podleJmena.insert(k, int(db.objekty.size()));
            const Polozka p{klicRazeniDoplnovani(o.jmeno.toUtf8()), o.jmeno, Druh::Jmeno};
            db.jmenaObjektu.push_back(p);
            // m_objekty holds each object name once across databases, since an offer inserts only
            // the name.
            if (!objekty.contains(k)) {
                objekty.insert(k);
                m_objekty.push_back(p);
            }
            db.objekty.push_back(std::move(obj));
        }
        serad(db.jmenaObjektu);
        m_databaze.push_back(std::move(db));
    }
    serad(m_objekty);
    serad(m_jmenaDatabazi);
    serad(m_sloupce);
    // This runs last because it ranks the entries of every list, the per-database and per-object
    // ones included, once all of them are built.
    seradPodleMistnichZvyklosti();
}

void Doplnovani::seradPodleMistnichZvyklosti()
{
    // Every name once through the collator, when the names are read; an
    // offer then orders its entries by a number.
    std::vector<std::vector<Polozka>*> seznamy{&m_slova, &m_objekty, &m_jmenaDatabazi, &m_sloupce};
    for (Databaze& d : m_databaze) {
        seznamy.push_back(&d.jmenaObjektu);
        for (Objekt& o : d.objekty)
            seznamy.push_back(&o.sloupce);
    }
    // Case-insensitive numeric collation puts t2 before t10 and Name next to name.
    QCollator razeni;
    razeni.setCaseSensitivity(Qt::CaseInsensitive);
    razeni.setNumericMode(true);
    QHash<QString, int> poradi;
    std::vector<std::pair<QCollatorSortKey, QString>> klice;
    // Each distinct spelling gets one collator key, however many lists hold it; poradi serves
    // meanwhile as the set of names already seen.
    for (const std::vector<Polozka>* seznam : seznamy)
        for (const Polozka& p : *seznam)
            if (!poradi.contains(p.jmeno)) {
                poradi.insert(p.jmeno, 0);
                klice.emplace_back(razeni.sortKey(p.jmeno), p.jmeno);
            }
    // Equal collator keys, such as names differing only in case, are ordered by QString's
    // comparison, so every name gets a rank of its own and the order is the same on every run.
    std::sort(klice.begin(), klice.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : a.second < b.second;
    });
    // A name's rank is its position in that order: for a, B and c the ranks are 0, 1 and 2, and
    // every entry of that name carries the same rank.
    for (size_t i = 0; i < klice.size(); ++i)
        poradi[klice[i].second] = int(i);
    for (std::vector<Polozka>* seznam : seznamy)
        for (Polozka& p : *seznam)
            p.poradi = poradi.value(p.jmeno);
}

// Linear search by klicJmena; nullptr when no database of the connection has that name.
const Doplnovani::Databaze* Doplnovani::databaze(const QString& jmeno) const
{
    const QString k = klicJmena(jmeno);
    for (const Databaze& d : m_databaze)
        if (klicJmena(d.jmeno) == k)
            return &d;
    return nullptr;
}

// With no database given, the databases are searched in m_databaze order, temp first, and the
// first that holds the name wins, as SQLite resolves an unqualified name.
const Doplnovani::Objekt* Doplnovani::objekt(const QString& jmenoDatabaze, const QString& jmeno) const
{
    const QString k = klicJmena(jmeno);
    for (const Databaze& d : m_databaze) {
        if (!jmenoDatabaze.isEmpty() && klicJmena(d.jmeno) != klicJmena(jmenoDatabaze))
            continue;
        if (const auto i = d.podleJmena.constFind(k); i != d.podleJmena.cend())
            return &d.objekty[size_t(*i)];
    }
    return nullptr;
}

NabidkaDoplnovani Doplnovani::nabidka(QByteArrayView text, qsizetype kurzor, PodnetDoplnovani podnet) const
{
    NabidkaDoplnovani n;
    // A caret outside the text is moved to its nearest end.
    kurzor = qBound(qsizetype(0), kurzor, text.size());
    // fromRawData wraps the caller's bytes without copying, and utf8 is used only within this
    // call, while text is alive.
    const QByteArray utf8 = QByteArray::fromRawData(text.data(), text.size());
    const std::optional<RozsahPrikazu> prikaz = prikazPodKurzorem(utf8, kurzor);
    // The statement as a run would take it, with the caret in it: a
    // statement ended by ";" in front of the caret is not the one typed.
    qsizetype od = prikaz ? qMin(prikaz->od, kurzor) : kurzor;
    qsizetype po = prikaz ? qMax(prikaz->po, kurzor) : kurzor;
    // In "SELECT 1;|" the statement found ends at the caret with ";", so the range becomes empty
    // and no tokens are made; unless a typed letter asked, keywords, objects and database names
    // are then offered.
    if (prikaz && prikaz->po <= kurzor && prikaz->po > prikaz->od && text[prikaz->po - 1] == ';') {
        od = kurzor;
        po = kurzor;
    }
    std::vector<Token> t;
    // A caret in a comment or a string gets an empty offer.
    if (!tokeny(text, od, qMin(po, text.size()), kurzor, t))
        return n;

    // The name begun in front of the caret and what stands before it.
    size_t pred = 0; // tokens wholly in front of the name (or the caret)
    // pred stops at the first token that reaches the caret or lies after it.
    while (pred < t.size() && t[pred].po < kurzor)
        ++pred;
    qsizetype zacatekJmena = kurzor;
    bool uvozene = false;
    if (pred < t.size() && t[pred].od < kurzor) {
        const Token& j = t[pred];
        // For a name that holds the caret or ends at it, only its part in front of the caret
        // counts as typed: in sel|ect the prefix is sel.
        if (j.druh == DruhTokenu::Jmeno && j.po >= kurzor) {
            zacatekJmena = j.od;
        } else if (j.druh == DruhTokenu::Uvozene && (!j.uzavreny || kurzor < j.po)) {
            zacatekJmena = j.od;
            uvozene = true;
        } else if (j.po == kurzor) {
            ++pred; // a token that ends at the caret and is no name
        } else {
            // The caret stands inside some other token, so nothing is offered.
            return n;
        }
    } else if (pred < t.size() && t[pred].po == kurzor) {
        ++pred;
    }
    const QByteArrayView zadano = text.sliced(zacatekJmena, kurzor - zacatekJmena);
    // A name starts with a letter: a number is no name.
    if (!uvozene && !zadano.isEmpty() && zadano[0] >= '0' && zadano[0] <= '9')
        return n;
    // pismen counts the UTF-16 units of the typed name without its opening quote; a typed letter
    // opens the offer only when there are at least kPismenPredNabidkou of them.
    const qsizetype pismen = QString::fromUtf8(uvozene ? zadano.sliced(1) : zadano).size();
    if (podnet == PodnetDoplnovani::Pismeno && pismen < kPismenPredNabidkou)
        return n;

    // A qualifier: "name." or "database.name." right in front of it.
    QStringList kvalifikace;
    size_t k = pred;
    // Each step takes a name and a dot that touch each other and what follows, at most twice: in
    // "main.t.co|" kvalifikace becomes main and t with co typed, while "t .co" has no qualifier.
    while (k >= 2 && t[k - 1].druh == DruhTokenu::Tecka && t[k - 1].po == (k == pred ? zacatekJmena : t[k].od)
           && jeJmeno(t[k - 2]) && t[k - 2].po == t[k - 1].od && kvalifikace.size() < 2) {
        kvalifikace.prepend(jmenoTokenu(text, t[k - 2]));
        k -= 2;
    }
    // A dot opens the offer only right after a qualifier, with nothing typed behind it yet.
    if (podnet == PodnetDoplnovani::Tecka && (kvalifikace.isEmpty() || !zadano.isEmpty()))
        return n;

    std::vector<bool> ocekavaTabulku;
    const std::vector<Odkaz> tabulky = odkazy(text, t, ocekavaTabulku);

    // What may stand here.
    std::vector<const std::vector<Polozka>*> zdroje;
    std::vector<Polozka> sloupceTabulek;
    // Two qualifiers name a database and an object, whose columns are offered.
    if (kvalifikace.size() == 2) {
        if (const Objekt* o = objekt(kvalifikace[0], kvalifikace[1]))
            zdroje.push_back(&o->sloupce);
    } else if (kvalifikace.size() == 1) {
        // One qualifier is tried first as an alias in the statement, where the last matching alias
        // wins; then as a database, whose objects are offered; then as an object in the search
        // order.
        const QString q = klicJmena(kvalifikace[0]);
        const Objekt* o = nullptr;
        for (const Odkaz& odkaz : tabulky)
            if (!odkaz.alias.isEmpty() && klicJmena(odkaz.alias) == q)
                o = objekt(odkaz.databaze, odkaz.objekt);
        if (o) {
            zdroje.push_back(&o->sloupce);
        } else if (const Databaze* d = databaze(kvalifikace[0])) {
            zdroje.push_back(&d->jmenaObjektu);
        } else if ((o = objekt(QString(), kvalifikace[0]))) {
            zdroje.push_back(&o->sloupce);
        }
    } else if (pred > 0 && ocekavaTabulku[pred - 1]) {
        zdroje.push_back(&m_objekty);
        zdroje.push_back(&m_jmenaDatabazi);
    } else {
        zdroje.push_back(&m_slova);
        zdroje.push_back(&m_objekty);
        zdroje.push_back(&m_jmenaDatabazi);
        // Otherwise columns come from the known tables the statement names, each column once; if
        // none of them is known, all columns are added, but only once something is typed.
        QSet<QString> videne;
        bool nektera = false;
        for (const Odkaz& odkaz : tabulky) {
            const Objekt* o = objekt(odkaz.databaze, odkaz.objekt);
            if (!o)
                continue;
            nektera = true;
            for (const Polozka& p : o->sloupce) {
                const QString kp = klicJmena(p.jmeno);
                if (!videne.contains(kp)) {
                    videne.insert(kp);
                    sloupceTabulek.push_back(p);
                }
            }
        }
        if (nektera) {
            serad(sloupceTabulek);
            zdroje.push_back(&sloupceTabulek);
        } else if (!zadano.isEmpty()) {
            zdroje.push_back(&m_sloupce);
        }
    }

    // The entries: plain names as they are (put in quoted where they need
    // it), or all in the quote begun.
    const char uvozovka = uvozene ? zadano[0] : 0;
    const QByteArray predpona = klicRazeniDoplnovani(uvozene ? zadano.sliced(1) : zadano);
    const QByteArray celaPredpona = klicRazeniDoplnovani(zadano);
    struct Nabizena {
        int poradi;
        QString polozka;
        QString vlozit;
    };
    std::vector<Nabizena> nabizene;
    // The same name from two sources once: a keyword before a function or a
    // table of that name, a table before a column.
    QSet<QString> jednou;
    for (const std::vector<Polozka>* zdroj : zdroje) {
        sPredponou(*zdroj, predpona, [&](const Polozka& p) {
            // Inside a quote only names are offered, and between brackets a name that holds ]
            // cannot be written, so it is left out.
            if (uvozene && p.druh != Druh::Jmeno)
                return;
            QString polozka = p.jmeno;
            QString vlozit = p.jmeno;
            if (uvozene) {
                const QChar q = QLatin1Char(uvozovka);
                if (uvozovka != '[')
                    polozka.replace(q, QString(2, q));
                else if (polozka.contains(QLatin1Char(']')))
                    return;
                polozka = q + polozka + (uvozovka == '[' ? QLatin1Char(']') : q);
                vlozit = polozka;
            } else if (p.druh == Druh::Jmeno) {
                // A plain name goes through jmenoProSql for insertion while the list shows it as
                // it is; keywords and functions are inserted unchanged.
                vlozit = jmenoProSql(p.jmeno);
            }
            // The list's own separators cannot stand in an entry.
            if (polozka.contains(QChar(0x1E)) || polozka.contains(QChar(0x1D)))
                return;
            // Drops entries the key lookup found but whose shown form, once quoted, no longer
            // begins with what was typed.
            if (!klicRazeniDoplnovani(polozka.toUtf8()).startsWith(celaPredpona))
                return;
            const QString k = klicJmena(polozka);
            if (jednou.contains(k))
                return;
            jednou.insert(k);
            nabizene.push_back({p.poradi, polozka, vlozit});
        });
    }
    // In the user's order of words: the list finds its entries by itself
    // however they are ordered.
    std::stable_sort(nabizene.begin(), nabizene.end(),
                     [](const Nabizena& a, const Nabizena& b) { return a.poradi < b.poradi; });
    // stable_sort keeps the source order among equal ranks; past kNejviceNabidek the entries are
    // cut off, and cela false tells the list that it is incomplete.
    if (nabizene.size() > size_t(kNejviceNabidek)) {
        nabizene.resize(size_t(kNejviceNabidek));
        n.cela = false;
    }
    for (Nabizena& z : nabizene) {
        n.polozky << z.polozka;
        n.vlozit << z.vlozit;
    }
    // After a typed letter, an offer whose only entry already matches what is typed (ASCII case
    // aside) is dropped, since choosing it would add nothing.
    if (podnet == PodnetDoplnovani::Pismeno && n.polozky.size() == 1
        && klicRazeniDoplnovani(n.polozky[0].toUtf8()) == celaPredpona) {
        n.polozky.clear();
        n.vlozit.clear();
        return n;
    }
    // zadano is the number of bytes the name takes in front of the caret, its opening quote
    // included.
    n.zadano = kurzor - zacatekJmena;
    return n;
}
