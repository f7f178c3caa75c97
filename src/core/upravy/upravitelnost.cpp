#include "upravy/upravitelnost.h"

#include "data/sada_vysledku.h"
#include "data/sloupce.h"
#include "import/prevod.h"
#include "sqlite/sqlite_api.h"

#include <QSet>

namespace {

// The spellings SQL accepts for the rowid, in the order they are tried; a real column with one of
// these names shadows that spelling.
const char* const kJmenaRowid[] = {"rowid", "_rowid_", "oid"};

// Every reason goes through here, so a reason is never empty; callers treat an empty text as
// success.
QString nelze(const QString& proc)
{
    return QStringLiteral("Výsledek nelze upravovat: ") + proc;
}

bool jeJmenoRowid(const QString& jmeno)
{
    for (const char* j : kJmenaRowid)
        if (jmeno.compare(QLatin1String(j), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Index of the first column whose name matches without regard to case, or -1.
int najdiSloupec(const std::vector<SloupecTabulky>& sloupce, const QString& jmeno)
{
    for (size_t i = 0; i < sloupce.size(); ++i)
        if (sloupce[i].jmeno.compare(jmeno, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// What the table is: its columns, WITHOUT ROWID, STRICT, how SQL names its
// rowid, the b-trees that hold it (the table and its indexes). An empty
// text when all is known, else why the table cannot be edited.
struct Tabulka {
    // The columns and flags that end up in the result's CilUprav once the checks pass.
    CilUprav cil;
    // Root page of the table's b-tree; compared with the root pages that OpenRead and OpenWrite
    // name in the EXPLAIN program.
    qint64 koren = 0;
    // Root pages of the table's indexes: a query may read the table through an index, and such
    // opens still count as this table.
    QSet<qint64> indexy;
    int alias = -1; // the column that is the rowid
};

// Fills t and returns an empty text, or the reason the table cannot be edited; a statement that
// fails to prepare throws Chyba to the caller.
QString nactiTabulku(Spojeni& db, const QString& databaze, const QString& tabulka, Tabulka& t)
{
    CilUprav& cil = t.cil;
    cil.databaze = databaze;
    cil.tabulka = tabulka;
    const QString schema = uvozIdentifikator(databaze) + QStringLiteral(".sqlite_schema");
    for (const char* systemova : {"sqlite_master", "sqlite_schema", "sqlite_temp_master", "sqlite_temp_schema"})
        if (tabulka.compare(QLatin1String(systemova), Qt::CaseInsensitive) == 0)
            return nelze(QStringLiteral("%1 je tabulka schématu, kterou spravuje SQLite.").arg(uvozHodnotu(tabulka)));
    {
        // Looks the name up in the given database's own schema; a view or index of that name fails
        // the type test and is reported as not present.
        Prikaz p = db.priprav(QStringLiteral("SELECT type, rootpage FROM %1 WHERE name = ?1").arg(schema));
        p.navazText(1, tabulka);
        if (!p.krok() || p.text(0) != QLatin1String("table"))
            return nelze(QStringLiteral("tabulka %1 není v databázi.").arg(uvozHodnotu(tabulka)));
        t.koren = p.cislo(1);
    }
    const QString jmeno = uvozHodnotu(tabulka);
    // A virtual table has root page 0 in the schema.
    if (t.koren <= 0)
        return nelze(QStringLiteral("%1 je virtuální tabulka.").arg(jmeno));
    {
        Prikaz p = db.priprav(QStringLiteral("SELECT rootpage FROM %1 WHERE type = 'index' AND tbl_name = ?1").arg(schema));
        p.navazText(1, tabulka);
        while (p.krok())
            t.indexy.insert(p.cislo(0));
    }
    {
        // table_xinfo also lists generated columns, which table_info would omit; hidden 2 and 3
        // are generated columns.
        Prikaz p = db.priprav(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden "
                                             "FROM pragma_table_xinfo(?1, ?2) ORDER BY cid"));
        p.navazText(1, tabulka);
        p.navazText(2, databaze);
        while (p.krok()) {
            SloupecTabulky s;
            s.jmeno = p.text(0);
            s.deklarovanyTyp = p.text(1);
            s.notNull = p.cislo(2) != 0;
            s.vychozi = p.typHodnoty(3) == SQLITE_NULL ? QString() : p.text(3);
            s.klic = int(p.cislo(4));
            const qint64 skryty = p.cislo(5);
            s.generovany = skryty == 2 || skryty == 3;
            if (skryty == 1)
                continue; // a virtual table's hidden column; none in an ordinary table
            cil.sloupce.push_back(std::move(s));
        }
    }
    if (cil.sloupce.empty())
        return nelze(QStringLiteral("sloupce tabulky %1 nelze přečíst.").arg(jmeno));
    // Takes the first spelling not shadowed by a column: a table with a column named rowid gets
    // "_rowid_", and one that shadows all three gets none.
    for (const char* j : kJmenaRowid) {
        if (najdiSloupec(cil.sloupce, QLatin1String(j)) < 0) {
            cil.jmenoRowid = QLatin1String(j);
            break;
        }
    }
    // WITHOUT ROWID and STRICT as the library tells them (3.37 and newer);
    // an older library knows no STRICT, and a table without a rowid is one
    // whose rowid cannot be named.
    bool znamo = false;
    try {
        Prikaz p = db.priprav(QStringLiteral("SELECT wr, strict FROM pragma_table_list(?1, ?2)"));
        p.navazText(1, tabulka);
        p.navazText(2, databaze);
        if (p.krok()) {
            cil.bezRowid = p.cislo(0) != 0;
            cil.strict = p.cislo(1) != 0;
            znamo = true;
        }
    } catch (const Chyba&) {
    }
    // Fallback: if the rowid cannot be selected by its name, the table is treated as WITHOUT
    // ROWID. With every spelling shadowed no probe is made and bezRowid stays false.
    if (!znamo && !cil.jmenoRowid.isEmpty()) {
        try {
            db.priprav(QStringLiteral("SELECT %1 FROM %2.%3 LIMIT 0")
                           .arg(cil.jmenoRowid, uvozIdentifikator(databaze), uvozIdentifikator(tabulka)));
        } catch (const Chyba&) {
            cil.bezRowid = true;
        }
    }
    // A WITHOUT ROWID table gets no rowid name, so nothing later can name one. Otherwise only the
    // first primary-key column is offered to jeAliasRowid as the alias.
    if (cil.bezRowid) {
        cil.jmenoRowid.clear();
    } else {
        for (size_t i = 0; i < cil.sloupce.size(); ++i) {
            if (cil.sloupce[i].klic == 1
                && jeAliasRowid(db.handle(), databaze.toUtf8(), tabulka.toUtf8(), cil.sloupce[i].jmeno.toUtf8())) {
                t.alias = int(i);
                break;
            }
        }
    }
    return {};
}

// What the statement reads, told by SQLite's authorizer while the statement
// is prepared again: the tables, and whether any of it comes through a view.
struct Cteni {
    QSet<std::pair<QString, QString>> tabulky; // (database, table)
    QString pohled;
};

// Authorizer callback: records each table a SQLITE_READ touches, and the first view reported as
// the source. It returns SQLITE_OK, so it never changes whether preparation succeeds.
int zaznamenejCteni(void* kontext, int akce, const char* tabulka, const char*, const char* databaze,
                    const char* pohledNeboSpoustec)
{
    auto* c = static_cast<Cteni*>(kontext);
    if (akce == SQLITE_READ) {
        if (pohledNeboSpoustec && c->pohled.isEmpty())
            c->pohled = QString::fromUtf8(pohledNeboSpoustec);
        if (tabulka)
            c->tabulky.insert({QString::fromUtf8(databaze ? databaze : ""), QString::fromUtf8(tabulka)});
    }
    return SQLITE_OK;
}

// Checks with EXPLAIN that the statement reads the table directly and once,
// and nothing else: no view, no other table (a join, a subquery), not the
// table twice (joined with itself, a compound SELECT), no virtual table.
QString kontrolaPrikazu(Spojeni& db, const QByteArray& text, const Tabulka& t)
{
    const SqliteApi& api = sqlite::api();
    const CilUprav& cil = t.cil;
    const QString jmeno = uvozHodnotu(cil.tabulka);
    // Schema number of the target database, which OpenRead's third operand carries; if no database
    // has that name it stays -1 and every open is rejected.
    qint64 cisloDatabaze = -1;
    {
        Prikaz p = db.priprav(QStringLiteral("SELECT seq FROM pragma_database_list WHERE name = ?1"));
        p.navazText(1, cil.databaze);
        if (p.krok())
            cisloDatabaze = p.cislo(0);
    }
    Cteni cteni;
    Prikaz vysvetleni;
    // The authorizer stays installed only while the statement is prepared, and is removed on both
    // paths; otherwise later statements on the connection would write into this local cteni.
    api.sqlite3_set_authorizer(db.handle(), &zaznamenejCteni, &cteni);
    try {
        vysvetleni = db.priprav(QStringLiteral("EXPLAIN ") + QString::fromUtf8(text));
    } catch (const Chyba&) {
        api.sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
        return nelze(QStringLiteral("dotaz nelze rozebrat."));
    }
    api.sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    if (!cteni.pohled.isEmpty())
        return nelze(QStringLiteral("pochází z pohledu %1; pohled nelze upravovat.").arg(uvozHodnotu(cteni.pohled)));
    // A read with no database name is accepted as long as the table name matches.
    for (const auto& [databaze, tabulka] : std::as_const(cteni.tabulky))
        if (tabulka.compare(cil.tabulka, Qt::CaseInsensitive) != 0
            || (!databaze.isEmpty() && databaze.compare(cil.databaze, Qt::CaseInsensitive) != 0))
            return nelze(QStringLiteral("dotaz čte i jiné tabulky než %1 (spojení nebo poddotaz).").arg(jmeno));
    // Counts only opens of the table's own root page. A query that opens an index and then the
    // table counts once; a self-join opens the table twice and is rejected.
    int tabulkou = 0;
    while (vysvetleni.krok()) {
        const QString operace = vysvetleni.text(1);
        if (operace == QLatin1String("VOpen"))
            return nelze(QStringLiteral("dotaz čte virtuální tabulku."));
        if (operace != QLatin1String("OpenRead") && operace != QLatin1String("OpenWrite"))
            continue;
        const qint64 koren = vysvetleni.cislo(3);
        if (vysvetleni.cislo(4) != cisloDatabaze || (koren != t.koren && !t.indexy.contains(koren)))
            return nelze(QStringLiteral("dotaz čte i jiné tabulky než %1 (spojení nebo poddotaz).").arg(jmeno));
        if (koren == t.koren && ++tabulkou > 1)
            return nelze(QStringLiteral("dotaz čte tabulku %1 vícekrát (spojení se sebou, UNION, poddotaz).").arg(jmeno));
    }
    return {};
}

} // namespace

QString CilUprav::jmenoSql() const
{
    return uvozIdentifikator(databaze) + QLatin1Char('.') + uvozIdentifikator(tabulka);
}

// Throws if the stored column is out of range; the rowid is named by jmenoRowid without quoting,
// the table column by its quoted name.
QString CilUprav::sloupecSql(int sloupecVysledku) const
{
    const int s = zVysledku.at(size_t(sloupecVysledku));
    return s == kRowid ? jmenoRowid : uvozIdentifikator(sloupce.at(size_t(s)).jmeno);
}

Upravitelnost zjistiUpravitelnost(Spojeni& db, const SadaVysledku& sada)
{
    Upravitelnost u;
    const int sloupcu = sada.ulozenychSloupcu();
    if (!sada.otevrena() || sloupcu == 0) {
        u.duvod = nelze(QStringLiteral("není otevřený."));
        return u;
    }
    const SqliteApi& api = sqlite::api();
    // A null pointer means the loaded library offers no column-origin functions, so no origin
    // could be trusted.
    if (!api.sqlite3_column_table_name || !api.sqlite3_column_origin_name || !api.sqlite3_column_database_name) {
        u.duvod = nelze(QStringLiteral("knihovna SQLite neříká, ze kterých tabulek sloupce výsledku pocházejí."));
        return u;
    }
    // One table, every column of it.
    const PuvodSloupce& prvni = sada.puvod(0);
    for (int c = 0; c < sloupcu; ++c) {
        const PuvodSloupce& p = sada.puvod(c);
        // The name shown to the user: the result field's name, or for a stored column past the
        // fields, its origin.
        const QString jmeno = c < sada.pocetPoli() ? sada.pole(c).jmeno : QString::fromUtf8(p.sloupec);
        if (p.tabulka.isEmpty() || p.sloupec.isEmpty()) {
            u.duvod = nelze(QStringLiteral("sloupec %1 není sloupcem tabulky (je to výraz, výpočet nebo konstanta).")
                                .arg(uvozHodnotu(jmeno)));
            return u;
        }
        if (p.tabulka != prvni.tabulka || p.databaze != prvni.databaze) {
            u.duvod = nelze(QStringLiteral("sloupce pocházejí z více tabulek."));
            return u;
        }
    }
    // Any Chyba while reading the schema or preparing becomes the reason, so this function never
    // throws.
    Tabulka t;
    try {
        u.duvod = nactiTabulku(db, QString::fromUtf8(prvni.databaze), QString::fromUtf8(prvni.tabulka), t);
        if (u.duvod.isEmpty())
            u.duvod = kontrolaPrikazu(db, sada.textPrikazu(), t);
    } catch (const Chyba& e) {
        u.duvod = nelze(e.zprava());
    }
    if (!u.duvod.isEmpty())
        return u;

    CilUprav& cil = t.cil;
    cil.zVysledku.assign(size_t(sloupcu), CilUprav::kRowid);
    int klicRowid = -1;
    // Index of a real table column named "rowid", or -1; only then can an origin of "rowid" be
    // ambiguous.
    const int sloupecRowid = najdiSloupec(cil.sloupce, QStringLiteral("rowid"));
    for (int c = 0; c < sloupcu; ++c) {
        const QString origin = QString::fromUtf8(sada.puvod(c).sloupec);
        int s = najdiSloupec(cil.sloupce, origin);
        // SQLite names the rowid "rowid" as its origin, also in a table with
        // a column of that name; the result column's own name tells them
        // apart, and the hidden column is the rowid the program asked for.
        if (s >= 0 && s == sloupecRowid && origin == QLatin1String("rowid") && !cil.jmenoRowid.isEmpty()) {
            const QString jmeno = c < sada.pocetPoli() ? sada.pole(c).jmeno : cil.jmenoRowid;
            // A hidden stored column, or one named by an unshadowed rowid spelling, is the rowid.
            // Any other name apart from "rowid" is ambiguous: SELECT rowid AS x on such a table
            // fails here.
            if (c >= sada.pocetPoli() || (jeJmenoRowid(jmeno) && najdiSloupec(cil.sloupce, jmeno) < 0)) {
                s = -1;
            } else if (jmeno.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0) {
                u.duvod = nelze(QStringLiteral("u sloupce %1 nelze poznat, zda je to rowid, nebo sloupec %2.")
                                    .arg(uvozHodnotu(jmeno), uvozHodnotu(cil.sloupce[size_t(s)].jmeno)));
                return u;
            }
        }
        // An unmatched origin is allowed only when it is a rowid spelling and the table has a
        // rowid SQL can name.
        if (s < 0 && !(jeJmenoRowid(origin) && !cil.bezRowid && !cil.jmenoRowid.isEmpty())) {
            u.duvod = nelze(QStringLiteral("sloupec %1 v tabulce %2 není.").arg(uvozHodnotu(origin), uvozHodnotu(cil.tabulka)));
            return u;
        }
        if (s < 0 && t.alias >= 0)
            s = t.alias; // the rowid by another name is the alias column
        cil.zVysledku[size_t(c)] = s < 0 ? CilUprav::kRowid : s;
        // The key of a rowid table is the first stored column holding the rowid or its alias.
        if (klicRowid < 0 && !cil.bezRowid && (s < 0 || s == t.alias))
            klicRowid = c;
    }
    // For each key position 1 up to the highest one, the first stored column mapped to that key
    // column. With PRIMARY KEY(b, a) and result columns a, b, klic becomes {1, 0}.
    if (cil.bezRowid) {
        int klicu = 0;
        for (const SloupecTabulky& s : cil.sloupce)
            klicu = qMax(klicu, s.klic);
        for (int k = 1; k <= klicu; ++k) {
            int nalezen = -1;
            for (int c = 0; c < sloupcu && nalezen < 0; ++c) {
                const int s = cil.zVysledku[size_t(c)];
                if (s >= 0 && cil.sloupce[size_t(s)].klic == k)
                    nalezen = c;
            }
            if (nalezen < 0) {
                u.duvod = nelze(QStringLiteral("neobsahuje všechny sloupce primárního klíče tabulky %1.")
                                    .arg(uvozHodnotu(cil.tabulka)));
                return u;
            }
            cil.klic.push_back(nalezen);
        }
    } else {
        if (klicRowid < 0) {
            u.duvod = nelze(QStringLiteral("neobsahuje klíč tabulky %1 (rowid). Použijte „Upravit data tabulky“ "
                                           "nebo přidejte rowid do dotazu.")
                                .arg(uvozHodnotu(cil.tabulka)));
            return u;
        }
        cil.klic.push_back(klicRowid);
    }
    // The target is filled in only on success; on any failure u.cil keeps its defaults.
    u.cil = std::move(cil);
    return u;
}

// Always reads the main database. If the table cannot be read, the plain SELECT * comes back with
// no hidden column.
DotazNaTabulku dotazNaUpravyTabulky(Spojeni& db, const QString& tabulka)
{
    DotazNaTabulku d;
    const QString jmeno = uvozIdentifikator(tabulka);
    d.sql = QStringLiteral("SELECT * FROM %1").arg(jmeno);
    Tabulka t;
    try {
        if (!nactiTabulku(db, QStringLiteral("main"), tabulka, t).isEmpty())
            return d;
    } catch (const Chyba&) {
        return d;
    }
    // The rowid is appended only when no alias column already carries it. A table with a column
    // named rowid gets "SELECT *, _rowid_".
    if (!t.cil.bezRowid && t.alias < 0 && !t.cil.jmenoRowid.isEmpty()) {
        d.sql = QStringLiteral("SELECT *, %1 FROM %2").arg(t.cil.jmenoRowid, jmeno);
        d.skrytych = 1;
    }
    return d;
}
