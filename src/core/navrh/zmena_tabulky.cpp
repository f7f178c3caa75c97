#include "navrh/zmena_tabulky.h"

#include "sql/identifikatory.h"
#include "sql/tokeny.h"
#include "sqlite/chyba.h"
#include "sqlite/transakce.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>

namespace {

// ------------------------------------------------------------ small helpers

QString q(const QString& jmeno)
{
    // Identifiers that go into generated statements are quoted through jmenoProSql here.
    return jmenoProSql(jmeno);
}

QString uv(const QString& text)
{
    // Only for the texts shown to the user: the name is put between Czech quotation marks as it
    // is, without any escaping, so the result never goes into SQL.
    return QStringLiteral("„%1“").arg(text);
}

// Runs exactly one statement. SQL taken over from the schema (a trigger, an
// index) is run by the program only as the one statement it claims to be:
// a text with more behind it (a file's sqlite_schema can hold anything) is
// refused before anything of it runs.
void provedJeden(Spojeni& db, const QString& sql)
{
    const SqliteApi& api = sqlite::api();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* zbytek = nullptr;
    // prepare_v2 compiles only the first statement of the UTF-8 copy and points zbytek just behind
    // it, inside utf8, which therefore has to stay alive until the rest has been read.
    if (api.sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &s, &zbytek) != SQLITE_OK)
        throw db.chyba();
    // From here Prikaz owns the compiled statement, so it is finalized on every way out, the
    // throws below included.
    Prikaz p(db.handle(), s);
    // The rest's length is the byte distance from zbytek to the end of the buffer; for "DROP INDEX
    // a; DROP TABLE t" the rest is " DROP TABLE t".
    const TokenyTextu za(QString::fromUtf8(zbytek, utf8.constData() + utf8.size() - zbytek));
    // Only semicolons may follow the first statement: "DROP INDEX a;;" passes, "DROP INDEX a;
    // SELECT 1" is refused before the first statement has run.
    for (qsizetype i = 0; i < za.pocet(); ++i)
        if (!za.jeZnak(i, QLatin1Char(';')))
            throw Chyba(QStringLiteral("Text SQL obsahuje víc než jeden příkaz:\r\n") + sql.left(500));
    // A text of blanks, comments or semicolons alone compiles to no statement; that is refused
    // instead of quietly doing nothing.
    if (!p)
        throw Chyba(QStringLiteral("Text SQL neobsahuje žádný příkaz."));
    // Steps until krok reports no further row; rows a statement returns are read and thrown away.
    while (p.krok()) {
    }
}

// Only sql is set; the other fields of the step keep KrokZmeny's defaults, which is how an
// ordinary statement step is told from a foreign-key check step.
KrokZmeny prikaz(const QString& sql)
{
    KrokZmeny k;
    k.sql = sql;
    return k;
}

bool nastaveni(Spojeni& db, const char* pragma)
{
    Prikaz p = db.priprav(QStringLiteral("PRAGMA ") + QLatin1String(pragma));
    return p.krok() && p.cislo(0) != 0;
}

// A piece of SQL that the user typed for one place in a statement (an
// expression, a type, a constraint): complete in itself, so that it cannot
// end the statement it goes into or change its shape. Throws Chyba naming
// the place otherwise.
void overKus(const QString& text, const QString& popis, bool carkyVZavorkach = true)
{
    // The text is cut into tokens once and then walked with the gaps between tokens, so both the
    // tokens and whatever lies between them are checked.
    const TokenyTextu t(text);
    // Every refusal throws the same message, naming the place given in popis.
    const auto chyba = [&] { throw Chyba(QStringLiteral("%1 není úplný výraz SQL.").arg(popis)); };
    // An empty or blank text has no tokens and is refused: it would leave a hole in the statement.
    if (t.pocet() == 0)
        chyba();
    // hloubka counts the open parentheses: for "f(a, b)" it is 1 at the comma and 0 again at the
    // end.
    int hloubka = 0;
    qsizetype konecMinulého = 0;
    for (qsizetype i = 0; i < t.pocet(); ++i) {
        // Between two tokens only blanks: a comment could hide the rest of
        // the statement.
        for (qsizetype k = konecMinulého; k < t[i].od; ++k)
            if (!text.at(k).isSpace())
                chyba();
        // konecMinulého is where the last token ended; the gap before the next token and the tail
        // after the last one are checked from it.
        konecMinulého = t[i].po;
        const QStringView kus = t.kus(i);
        switch (t[i].druh) {
        case TokenSql::Druh::Retezec:
        case TokenSql::Druh::Blob:
            // A string must end in its quote and be at least '' long, a blob at least X''; an
            // unterminated 'abc, which would swallow the rest of the statement, is refused.
            if (kus.size() < 2 + (t[i].druh == TokenSql::Druh::Blob ? 1 : 0) || !kus.endsWith(QLatin1Char('\'')))
                chyba();
            break;
        case TokenSql::Druh::Jmeno:
            // A quoted name must close with the character matching its opening one, ] for [ and
            // otherwise the same quote, so "abc without its closing quote is refused.
            if (kus.size() < 2
                || !kus.endsWith(kus.front() == QLatin1Char('[') ? QLatin1Char(']') : kus.front()))
                chyba();
            break;
        case TokenSql::Druh::Znak:
            // A ')' that closes more than was opened is refused at once ("a) (b" fails at the
            // first ')'); a ';' anywhere would end the statement; a comma outside all parentheses
            // would add another term or column to the list around the piece, and with
            // carkyVZavorkach false commas are refused inside parentheses too.
            if (kus == QLatin1String("("))
                ++hloubka;
            else if (kus == QLatin1String(")") && --hloubka < 0)
                chyba();
            else if (kus == QLatin1String(";"))
                chyba();
            else if (kus == QLatin1String(",") && (hloubka == 0 || !carkyVZavorkach))
                chyba();
            break;
        default:
            break;
        }
    }
    // The text behind the last token must be blank as well, so a trailing comment cannot hide what
    // follows the piece.
    for (qsizetype k = konecMinulého; k < text.size(); ++k)
        if (!text.at(k).isSpace())
            chyba();
    // A parenthesis left open, as in "f(a", is refused.
    if (hloubka != 0)
        chyba();
}

// A declared type: names, and numbers in one pair of parentheses.
void overTyp(const QString& typ, const QString& sloupec)
{
    // A column may have no declared type at all, so a blank type passes unchecked.
    if (typ.trimmed().isEmpty())
        return;
    const QString popis = QStringLiteral("Typ sloupce %1").arg(uv(sloupec));
    // The general completeness check runs first; the loop below then allows only the shape of a
    // type name.
    overKus(typ, popis);
    const TokenyTextu t(typ);
    bool zavorka = false;
    for (qsizetype i = 0; i < t.pocet(); ++i) {
        const TokenSql::Druh d = t[i].druh;
        // Before the parenthesis, words, quoted names and strings make the type's name, but
        // constraint keywords are refused among them: "INTEGER NOT NULL" typed as a type is
        // refused here, as NOT NULL belongs to the column's own field.
        if (!zavorka && (d == TokenSql::Druh::Slovo || d == TokenSql::Druh::Jmeno || d == TokenSql::Druh::Retezec)) {
            for (const char* slovo : {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK", "DEFAULT", "COLLATE",
                                      "REFERENCES", "GENERATED", "AS"})
                if (t.jeSlovo(i, slovo))
                    throw Chyba(QStringLiteral("%1 smí obsahovat jen názvy a čísla v závorkách; omezení patří "
                                               "do jejich sloupců.")
                                    .arg(popis));
            continue;
        }
        // The first '(' after at least one name word opens the size part; a '(' as the very first
        // token falls through to the error below.
        if (t.jeZnak(i, QLatin1Char('(')) && !zavorka && i > 0) {
            zavorka = true;
            continue;
        }
        // Inside the parentheses only numbers, commas and signs: VARCHAR(10) and DECIMAL(10, 2)
        // pass.
        if (zavorka && (d == TokenSql::Druh::Cislo || t.jeZnak(i, QLatin1Char(',')) || t.jeZnak(i, QLatin1Char('+'))
                        || t.jeZnak(i, QLatin1Char('-'))))
            continue;
        // The ')' must be the last token, so "VARCHAR(10) X" and a second pair of parentheses are
        // refused.
        if (zavorka && t.jeZnak(i, QLatin1Char(')')) && i == t.pocet() - 1)
            continue;
        // Anything else, such as an operator in the name or a word inside the parentheses, is
        // refused.
        throw Chyba(QStringLiteral("%1 smí obsahovat jen názvy a čísla v závorkách.").arg(popis));
    }
}

// The foreign-key actions the designer accepts; overAkci compares them exactly, so "cascade" in
// lower case is refused.
const char* const kAkceKlice[] = {"CASCADE", "SET NULL", "SET DEFAULT", "RESTRICT", "NO ACTION"};

void overAkci(const QString& akce, const QString& sloupec)
{
    // An empty action means the clause is left out of REFERENCES.
    if (akce.isEmpty())
        return;
    for (const char* a : kAkceKlice)
        if (akce == QLatin1String(a))
            return;
    throw Chyba(QStringLiteral("Akce cizího klíče sloupce %1 musí být CASCADE, SET NULL, SET DEFAULT, RESTRICT "
                               "nebo NO ACTION.")
                    .arg(uv(sloupec)));
}

// The DEFAULT value as it goes behind the keyword: a literal, a signed
// number and a parenthesized expression as written, anything else in
// parentheses (DEFAULT takes only those three without them).
QString textVychozi(const QString& vychozi)
{
    // Examples: "5" stays 5, "-5" stays -5, "'a'" stays 'a', "(1 + 2)" stays as it is, "1 + 2"
    // becomes (1 + 2) and datetime('now') becomes (datetime('now')).
    const TokenyTextu t(vychozi);
    const qsizetype n = t.pocet();
    // One token: a number, a string, a blob, NULL, TRUE, FALSE or one of the CURRENT_ keywords go
    // behind DEFAULT as they are.
    if (n == 1) {
        const TokenSql::Druh d = t[0].druh;
        if (d == TokenSql::Druh::Cislo || d == TokenSql::Druh::Retezec || d == TokenSql::Druh::Blob)
            return vychozi.trimmed();
        for (const char* slovo : {"NULL", "TRUE", "FALSE", "CURRENT_TIME", "CURRENT_DATE", "CURRENT_TIMESTAMP"})
            if (t.jeSlovo(0, slovo))
                return vychozi.trimmed();
    }
    // A signed number is two tokens, a sign and a number, and also needs no parentheses.
    if (n == 2 && (t.jeZnak(0, QLatin1Char('-')) || t.jeZnak(0, QLatin1Char('+'))) && t[1].druh == TokenSql::Druh::Cislo)
        return vychozi.trimmed();
    // Kept as written only when the first '(' closes at the last token: "(a) + (b)" closes at its
    // third token and is therefore wrapped whole as ((a) + (b)).
    if (n >= 2 && t.jeZnak(0, QLatin1Char('(')) && t.konecZavorky(0) == n - 1)
        return vychozi.trimmed();
    return QLatin1Char('(') + vychozi.trimmed() + QLatin1Char(')');
}

// No default and DEFAULT NULL both give new rows NULL; lzePrimo and zkontrolujHodnoty treat them
// alike.
bool vychoziJeNull(const QString& vychozi)
{
    const TokenyTextu t(vychozi);
    return t.pocet() == 0 || (t.pocet() == 1 && t.jeSlovo(0, "NULL"));
}

QString textOdkazu(const OdkazKlice& o)
{
    // Built from the parts: for table a, columns {id} and ON DELETE CASCADE the clause is
    // REFERENCES a (id) ON DELETE CASCADE, with the names quoted by q.
    QString s = QStringLiteral("REFERENCES ") + q(o.tabulka);
    if (!o.sloupce.isEmpty()) {
        QStringList jmena;
        for (const QString& j : o.sloupce)
            jmena.append(q(j));
        s += QStringLiteral(" (") + jmena.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (!o.priSmazani.isEmpty())
        s += QStringLiteral(" ON DELETE ") + o.priSmazani;
    if (!o.priZmene.isEmpty())
        s += QStringLiteral(" ON UPDATE ") + o.priZmene;
    // doplnek goes in as typed; over has checked it with overKus before any text is built.
    if (!o.doplnek.isEmpty())
        s += QLatin1Char(' ') + o.doplnek;
    return s;
}

// Whether the names of the text (not inside strings, not a function's name)
// include one of jmena.
bool pouzivaJmeno(const QString& text, const QSet<QString>& klice)
{
    const TokenyTextu t(text);
    for (qsizetype i = 0; i < t.pocet(); ++i) {
        const TokenSql::Druh d = t[i].druh;
        // A word followed by '(' is a function's name, so in lower(b) only b counts; names are
        // compared through their klicJmena keys, as the set holds.
        if ((d == TokenSql::Druh::Slovo || d == TokenSql::Druh::Jmeno) && !t.jeZnak(i + 1, QLatin1Char('('))
            && klice.contains(klicJmena(t.jmeno(i))))
            return true;
    }
    return false;
}

bool indexPouziva(const IndexDefinice& x, const QSet<QString>& klice)
{
    // An index uses a column when any of its terms or its WHERE condition names it.
    for (const QString& clen : x.sloupce)
        if (pouzivaJmeno(clen, klice))
            return true;
    return !x.podminka.isEmpty() && pouzivaJmeno(x.podminka, klice);
}

QString textIndexu(const IndexDefinice& x, const QString& tabulka)
{
    // The terms are joined as written, with their COLLATE and DESC, and the index is put on the
    // given table name.
    QString s = QStringLiteral("CREATE ") + (x.unikatni ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
                + q(x.jmeno) + QStringLiteral(" ON ") + q(tabulka) + QStringLiteral(" (") + x.sloupce.join(QStringLiteral(", "))
                + QLatin1Char(')');
    if (!x.podminka.trimmed().isEmpty())
        s += QStringLiteral(" WHERE ") + x.podminka.trimmed();
    return s;
}

// A name of the given stem that none of the names uses (ASCII case ignored).
QString volneJmeno(const QString& kmen, const QSet<QString>& pouzita)
{
    // Tries the stem, then stem_2, stem_3 and so on: with x and x_2 used, x_3 is returned.
    QString jmeno = kmen;
    for (int i = 2; pouzita.contains(klicJmena(jmeno)); ++i)
        jmeno = kmen + QLatin1Char('_') + QString::number(i);
    return jmeno;
}

QSet<QString> jmenaObjektu(Spojeni& db)
{
    // Every name in the main schema, tables, indexes, views and triggers alike, keyed so that
    // ASCII case does not matter.
    QSet<QString> jmena;
    Prikaz p = db.priprav(QStringLiteral("SELECT name FROM main.sqlite_schema"));
    while (p.krok())
        jmena.insert(klicJmena(p.text(0)));
    return jmena;
}

// ---------------------------------------------------- views and triggers

struct Objekt {
    // The kind as sqlite_schema stores it; popisObjektu and porovnejObjekty tell the kinds apart
    // by it.
    QString druh; // "view", "trigger", "index"
    QString jmeno;
    // Starts true and stays true for indexes, which are never prepared; only views and triggers
    // can turn it false.
    bool pripravi = true;
    // SQLite's message when the object did not prepare.
    QString chyba;
};

// The statement that makes SQLite compile a trigger (prepared, never run).
QString prikazSpoustece(Spojeni& db, const QString& sql, const QString& tabulka)
{
    // A trigger is compiled only together with a statement that fires it, so this finds its event
    // between TRIGGER and ON and writes a statement of that event on the trigger's table.
    const TokenyTextu t(sql);
    qsizetype i = 0;
    while (i < t.pocet() && !t.jeSlovo(i, "TRIGGER"))
        ++i;
    for (; i < t.pocet(); ++i) {
        // The search stops at ON, so words of the table part or of the trigger's body are never
        // taken for the event.
        if (t.jeSlovo(i, "ON"))
            break;
        if (t.jeSlovo(i, "INSERT"))
            return QStringLiteral("INSERT INTO main.%1 DEFAULT VALUES").arg(q(tabulka));
        if (t.jeSlovo(i, "DELETE"))
            return QStringLiteral("DELETE FROM main.%1").arg(q(tabulka));
        if (t.jeSlovo(i, "UPDATE")) {
            QStringList sloupce;
            // For UPDATE OF a, b each listed column is assigned to itself, so exactly the triggers
            // of those columns are compiled with it.
            if (t.jeSlovo(i + 1, "OF")) {
                for (qsizetype k = i + 2; k < t.pocet() && !t.jeSlovo(k, "ON"); ++k)
                    if (t.jeJmeno(k))
                        sloupce.append(t.jmeno(k));
            } else {
                // A plain UPDATE trigger fires for any column: the first column that table_xinfo
                // does not mark hidden is assigned to itself.
                Prikaz p = db.priprav(QStringLiteral("SELECT name FROM pragma_table_xinfo(?1, 'main') WHERE hidden = 0"));
                p.navazText(1, tabulka);
                if (p.krok())
                    sloupce.append(p.text(0));
            }
            QStringList prirazeni;
            for (const QString& s : sloupce)
                prirazeni.append(QStringLiteral("%1 = %1").arg(q(s)));
            return QStringLiteral("UPDATE main.%1 SET %2").arg(q(tabulka), prirazeni.join(QStringLiteral(", ")));
        }
    }
    // No event found: the empty text means nothing is prepared, and the trigger counts as
    // preparing.
    return {};
}

// Every view, trigger and index (with stored SQL) of the main database, and
// whether each view and trigger prepares.
QMap<QString, Objekt> stavObjektu(Spojeni& db)
{
    struct Radek {
        QString druh, jmeno, tabulka, sql;
    };
    // The rows are read to the end in their own block before anything is prepared, so no prepare
    // or trigger query runs while the statement over sqlite_schema is still open.
    QList<Radek> radky;
    {
        Prikaz p = db.priprav(QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_schema "
                                             "WHERE type IN ('view', 'trigger') OR (type = 'index' AND sql IS NOT NULL)"));
        while (p.krok())
            radky.append({p.text(0), p.text(1), p.text(2), p.text(3)});
    }
    QMap<QString, Objekt> stav;
    for (const Radek& r : radky) {
        Objekt o;
        o.druh = r.druh;
        o.jmeno = r.jmeno;
        try {
            QString prikaz;
            if (r.druh == QLatin1String("view"))
                prikaz = QStringLiteral("SELECT * FROM main.%1").arg(q(r.jmeno));
            else if (r.druh == QLatin1String("trigger"))
                prikaz = prikazSpoustece(db, r.sql, r.tabulka);
            // Preparing alone is the test; the prepared statement is thrown away and never run.
            if (!prikaz.isEmpty())
                db.priprav(prikaz);
        } catch (const Chyba& e) {
            o.pripravi = false;
            o.chyba = e.zprava();
        }
        // The map is keyed by klicJmena, so the states before and after a change can be matched
        // however the case of a name is written.
        stav.insert(klicJmena(r.jmeno), o);
    }
    return stav;
}

QString popisObjektu(const Objekt& o)
{
    // The kind word in Czech followed by the quoted name, for the lines listing what a change
    // would break.
    if (o.druh == QLatin1String("view"))
        return QStringLiteral("Pohled ") + uv(o.jmeno);
    if (o.druh == QLatin1String("trigger"))
        return QStringLiteral("Spouštěč ") + uv(o.jmeno);
    return QStringLiteral("Index ") + uv(o.jmeno);
}

// SQLite's words without the connection's name in front.
QString slovaSqlite(const QString& zprava)
{
    // Only that exact prefix is cut off; a message without it comes back unchanged.
    const QString predpona = QString::fromLatin1(Spojeni::kJmeno) + QStringLiteral(" : ");
    return zprava.startsWith(predpona) ? zprava.mid(predpona.size()) : zprava;
}

// What the change did to the views, triggers and indexes that were there
// before it: one line for each that is gone or no longer prepares.
QStringList porovnejObjekty(const QMap<QString, Objekt>& pred, const QMap<QString, Objekt>& po,
                            const QStringList& odstraneneIndexy)
{
    QSet<QString> odstranene;
    // Indexes the plan drops on purpose are expected to be gone and are skipped below.
    for (const QString& j : odstraneneIndexy)
        odstranene.insert(klicJmena(j));
    QStringList vady;
    for (auto it = pred.cbegin(); it != pred.cend(); ++it) {
        if (it->druh == QLatin1String("index") && odstranene.contains(it.key()))
            continue;
        const auto ted = po.constFind(it.key());
        // An object that was there before and has no entry after the change is reported as
        // missing.
        if (ted == po.cend()) {
            vady.append(popisObjektu(*it) + QStringLiteral(" po změně chybí."));
            continue;
        }
        // Only a view or trigger that prepared before is reported; one that was already broken is
        // not laid to the change.
        if (it->pripravi && !ted->pripravi)
            vady.append(popisObjektu(*ted) + QStringLiteral(" po změně nejde připravit: ") + slovaSqlite(ted->chyba));
    }
    return vady;
}

// --------------------------------------------------- foreign-key checks

struct VysledekKontroly {
    // The key joins the row's rowid with its parent, so a row whose references to two parents
    // break counts once for each; rows without a rowid all share "-" and are counted together for
    // each parent.
    QMap<QString, int> porušení; // "rowid|parent" -> count
    QMap<QString, QString> popis; // the same key -> its words
    QString chyba;                // the check itself failed (foreign key mismatch)
};

VysledekKontroly kontrolaKlicu(Spojeni& db, const QString& tabulka, const QString& tabulkaZmeny,
                                const QString& novaJmenoZmeny)
{
    VysledekKontroly v;
    try {
        // Each result row of foreign_key_check gives the child table, the row's rowid (NULL for a
        // WITHOUT ROWID table) and the parent table.
        Prikaz p = db.priprav(QStringLiteral("PRAGMA main.foreign_key_check(%1)").arg(q(tabulka)));
        while (p.krok()) {
            const bool maRowid = p.typHodnoty(1) != SQLITE_NULL;
            const QString rowid = maRowid ? QString::number(p.cislo(1)) : QStringLiteral("-");
            QString rodic = p.text(2);
            // The changed table under its old and its new name gets one shared key, so a violation
            // counted before a rename matches the same violation afterwards.
            const QString rodicKlic = stejneJmeno(rodic, tabulkaZmeny) || stejneJmeno(rodic, novaJmenoZmeny)
                                          ? QStringLiteral("\x1f")
                                          : klicJmena(rodic);
            const QString klic = rowid + QLatin1Char('|') + rodicKlic;
            // For rowid 5 with two broken references to parent p, the key "5|p" counts 2.
            ++v.porušení[klic];
            v.popis.insert(klic, QStringLiteral("Tabulka %1, %2: odkaz do %3 nemá protějšek.")
                                     .arg(uv(p.text(0)),
                                          maRowid ? QStringLiteral("řádek s rowid %1").arg(rowid)
                                                  : QStringLiteral("řádek tabulky bez rowid"),
                                          uv(rodic)));
        }
    } catch (const Chyba& e) {
        // An error of the check itself, such as a mismatch, is kept as text so that novaPoruseni
        // can tell an error there before from a new one.
        v.chyba = slovaSqlite(e.zprava());
    }
    return v;
}

QStringList novaPoruseni(const VysledekKontroly& pred, const VysledekKontroly& po, const QString& tabulka)
{
    QStringList vady;
    // A check that fails after the change where it did not fail, or failed otherwise, before is
    // itself reported; counts are not compared then.
    if (!po.chyba.isEmpty() && po.chyba != pred.chyba) {
        vady.append(QStringLiteral("Cizí klíče tabulky %1 nejdou po změně ověřit: %2").arg(uv(tabulka), po.chyba));
        return vady;
    }
    // Only counts that grew are reported: a key at 1 before and 2 after is reported, one at 2
    // before and 1 after is not, and a key new after is compared with 0.
    for (auto it = po.porušení.cbegin(); it != po.porušení.cend(); ++it)
        if (it.value() > pred.porušení.value(it.key()))
            vady.append(po.popis.value(it.key()));
    return vady;
}

// Lists at most a few lines, then how many more there are.
QString seznam(const QStringList& radky, int nejvic = 12)
{
    // With 15 lines and nejvic 12, the first 12 lines are kept and a thirteenth gives the total of
    // 15.
    QStringList s = radky.mid(0, nejvic);
    if (radky.size() > nejvic)
        s.append(QStringLiteral("… a další (celkem %1)").arg(QLocale().toString(radky.size())));
    return s.join(QStringLiteral("\r\n"));
}

// ------------------------------------------------------------ the copy

// An empty copy of the main database's schema in memory, with the same
// foreign-key and ALTER settings: plans are tried there first.
class Nacrt {
public:
    explicit Nacrt(Spojeni& zdroj)
    {
        // The copy lives in memory only and holds no rows, so plans can be run on it freely.
        db.otevri(QStringLiteral(":memory:"));
        // Both settings are read from the real connection now but set on the copy only at the end,
        // once every object has been made there.
        const bool ciziKlice = nastaveni(zdroj, "foreign_keys");
        const bool legacy = nastaveni(zdroj, "legacy_alter_table");
        QSet<QString> stinove;
        try {
            // Shadow tables are made again by the CREATE of their virtual table; making them
            // separately as well would fail, so their names are collected and skipped.
            Prikaz p = zdroj.priprav(QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'shadow'"));
            while (p.krok())
                stinove.insert(klicJmena(p.text(0)));
        } catch (const Chyba&) {
            // Before 3.37: a shadow table then fails to be made again below
            // (its virtual table has made it) and is left out.
        }
        struct Radek {
            QString druh, jmeno, tabulka, sql;
        };
        QList<Radek> radky;
        {
            // Indexes without SQL come back with their tables; ORDER BY rowid keeps the order the
            // objects were made in within each kind.
            Prikaz p = zdroj.priprav(QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_schema "
                                                    "WHERE sql IS NOT NULL ORDER BY rowid"));
            while (p.krok())
                radky.append({p.text(0), p.text(1), p.text(2), p.text(3)});
        }
        // Tables first, then indexes, views and triggers, so each object finds the tables it
        // stands on already made.
        for (const char* druh : {"table", "index", "view", "trigger"})
            for (const Radek& r : std::as_const(radky)) {
                if (r.druh != QLatin1String(druh))
                    continue;
                // Names starting sqlite_ are reserved: such tables are made by SQLite itself or
                // cannot be made by a statement.
                if (r.druh == QLatin1String("table")
                    && (r.jmeno.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
                        || stinove.contains(klicJmena(r.jmeno))))
                    continue;
                try {
                    // Each stored text runs as exactly one statement; one that fails is recorded
                    // and the copy goes on without it.
                    provedJeden(db, r.sql);
                } catch (const Chyba& e) {
                    // A virtual table whose module the library lacks, and
                    // what stands on it: the database cannot use them either.
                    nepreneseno.append({r.druh, r.jmeno, r.tabulka, slovaSqlite(e.zprava())});
                }
            }
        // From here on the copy behaves as the real connection does for the plan's statements,
        // foreign keys and the legacy RENAME included.
        db.proved(QStringLiteral("PRAGMA foreign_keys = %1; PRAGMA legacy_alter_table = %2")
                      .arg(ciziKlice ? 1 : 0)
                      .arg(legacy ? 1 : 0));
    }

    // The copy's connection; it lives as long as the Nacrt does.
    Spojeni db;
    // What could not be made again in the copy, and why.
    struct Nepreneseny {
        QString druh, jmeno, tabulka, chyba;
    };
    // Filled by the constructor; prestavba refuses a rebuild when an index or trigger of the
    // changed table is among these.
    QList<Nepreneseny> nepreneseno;
};

// Runs statements on the copy; a failure names the statement.
void provedVNacrtu(Nacrt& n, const QString& sql)
{
    // Runs one statement on the copy through provedJeden, so the copy refuses several statements
    // in one text as the real run does.
    try {
        provedJeden(n.db, sql);
    } catch (const Chyba& e) {
        // The message gives SQLite's words and the statement refused, so the user sees which step
        // of the plan fails.
        throw Chyba(QStringLiteral("SQLite změnu odmítne:\r\n%1\r\n%2").arg(slovaSqlite(e.zprava()), sql));
    }
}

// ------------------------------------------------------------ the planner

struct Prejmenovani {
    // One column's rename from z to na, both as names of the table.
    QString z, na;
};

class Planovac {
public:
    // O is the definition as read (empty for a new table) and N the edited one; both are held by
    // reference, so they must outlive the planner.
    Planovac(Spojeni& db, const DefiniceTabulky& o, const DefiniceTabulky& n) : m_db(db), O(o), N(n) {}

    PlanZmeny plan();

private:
    void over();
    void sparuj();
    bool lzePrimo() const;
    QStringList prikazyPrejmenovani(bool odstraneneJsouPryc) const;
    PlanZmeny primo();
    PlanZmeny prestavba();
    // Tries the plan on a fresh copy of the schema: the warnings of what it
    // breaks go into the plan; throws Chyba when SQLite refuses a statement.
    void zkusit(PlanZmeny& plan, const QStringList& uzProvedene = {});
    QString textTabulky(const QString& jmeno, const DefiniceTabulky& p) const;
    QString textSloupce(int i, const DefiniceTabulky& p, bool klicNaSloupci) const;
    // The foreign-key checks: the table's own, and with nacrt (the schema
    // after the renames) those of the tables that refer to it.
    QList<KrokZmeny> kontrolyKlicu(Nacrt* nacrt, const QString& jmenoPo) const;

    Spojeni& m_db;
    const DefiniceTabulky& O;
    const DefiniceTabulky& N;
    // Indexes into O.sloupce, parallel to N.sloupce; -1 marks a column added by the change.
    QList<int> m_zdroj;             // for each column of N: its column in O, or -1
    // In O's own order; these columns are dropped directly or simply not copied by a rebuild.
    QList<int> m_odstranene;        // the columns of O that N has not
    bool m_ciziKlice = false;        // PRAGMA foreign_keys
    bool m_legacy = false;           // PRAGMA legacy_alter_table
    // Set by sparuj: N's key names the same old columns in the same order as O's key.
    bool m_klicBezeZmeny = false;
};

void Planovac::over()
{
    // A blank name is refused before any statement is built.
    if (N.jmeno.trimmed().isEmpty())
        throw Chyba(QStringLiteral("Zadejte název tabulky."));
    // SQLite reserves these names and refuses to create a table with one.
    if (N.jmeno.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        throw Chyba(QStringLiteral("Názvy začínající „sqlite_“ si vyhrazuje SQLite."));
    if (N.sloupce.isEmpty())
        throw Chyba(QStringLiteral("Tabulka musí mít aspoň jeden sloupec."));
    QSet<QString> jmena;
    for (const SloupecDefinice& s : N.sloupce) {
        if (s.jmeno.trimmed().isEmpty())
            throw Chyba(QStringLiteral("Každý sloupec musí mít název."));
        // Names are compared through klicJmena, so "Id" and "id" count as the same name, as SQLite
        // takes them.
        if (jmena.contains(klicJmena(s.jmeno)))
            throw Chyba(QStringLiteral("Sloupec %1 je v tabulce dvakrát.").arg(uv(s.jmeno)));
        jmena.insert(klicJmena(s.jmeno));
        overTyp(s.typ, s.jmeno);
        if (!s.kontrola.isEmpty())
            overKus(s.kontrola, QStringLiteral("Podmínka CHECK sloupce %1").arg(uv(s.jmeno)));
        if (!s.vychozi.isEmpty())
            overKus(s.vychozi, QStringLiteral("Výchozí hodnota sloupce %1").arg(uv(s.jmeno)));
        if (!s.generovany.isEmpty())
            overKus(s.generovany, QStringLiteral("Výraz generovaného sloupce %1").arg(uv(s.jmeno)));
        // A collation made only of blanks has no name to put behind COLLATE.
        if (!s.razeni.isEmpty() && s.razeni.trimmed().isEmpty())
            throw Chyba(QStringLiteral("Řazení sloupce %1 nemá název.").arg(uv(s.jmeno)));
        if (s.odkaz.jeKlic()) {
            overAkci(s.odkaz.priSmazani, s.jmeno);
            overAkci(s.odkaz.priZmene, s.jmeno);
            if (!s.odkaz.doplnek.isEmpty())
                overKus(s.odkaz.doplnek, QStringLiteral("Doplněk cizího klíče sloupce %1").arg(uv(s.jmeno)));
        }
        // AUTOINCREMENT is accepted only on the rowid alias: a rowid table whose key is this one
        // column declared exactly INTEGER.
        if (s.autoincrement) {
            const int alias = N.aliasRowid();
            if (alias < 0 || !stejneJmeno(N.sloupce[alias].jmeno, s.jmeno))
                throw Chyba(QStringLiteral("AUTOINCREMENT smí mít jen jediný sloupec primárního klíče typu INTEGER "
                                           "v tabulce s rowid (sloupec %1).")
                                .arg(uv(s.jmeno)));
        }
    }
    // Every key entry must name a column of N.
    for (const QString& k : N.klic)
        if (N.sloupec(k) < 0)
            throw Chyba(QStringLiteral("Primární klíč uvádí sloupec %1, který tabulka nemá.").arg(uv(k)));
    // A WITHOUT ROWID table cannot exist without a PRIMARY KEY.
    if (N.bezRowid && N.klic.isEmpty())
        throw Chyba(QStringLiteral("Tabulka WITHOUT ROWID musí mít primární klíč."));
    // Each table constraint must be a complete piece; the message names the constraint by its text
    // with the blanks simplified.
    for (const OmezeniTabulky& o : N.omezeni)
        overKus(o.text, QStringLiteral("Omezení tabulky „%1“").arg(o.text.simplified()));
    QSet<QString> indexy;
    // Index names must be present, unique within the list (ASCII case ignored) and have at least
    // one term; terms and conditions are checked as complete pieces.
    for (const IndexDefinice& x : N.indexy) {
        if (x.jmeno.trimmed().isEmpty())
            throw Chyba(QStringLiteral("Každý index musí mít název."));
        if (indexy.contains(klicJmena(x.jmeno)))
            throw Chyba(QStringLiteral("Index %1 je v seznamu dvakrát.").arg(uv(x.jmeno)));
        indexy.insert(klicJmena(x.jmeno));
        if (x.sloupce.isEmpty())
            throw Chyba(QStringLiteral("Index %1 nemá žádný sloupec.").arg(uv(x.jmeno)));
        for (const QString& clen : x.sloupce)
            overKus(clen, QStringLiteral("Sloupec indexu %1").arg(uv(x.jmeno)));
        if (!x.podminka.trimmed().isEmpty())
            overKus(x.podminka, QStringLiteral("Podmínka indexu %1").arg(uv(x.jmeno)));
    }
    // Another object of the name (the table itself may keep its name).
    const QSet<QString> objekty = jmenaObjektu(m_db);
    // Renaming t to T or keeping t passes; renaming t to the name of an existing view, index or
    // table fails, and so does a new table named as any existing object.
    if (objekty.contains(klicJmena(N.jmeno)) && !(O.sql.size() && stejneJmeno(N.jmeno, O.jmeno)))
        throw Chyba(QStringLiteral("Název %1 už v databázi nese jiný objekt.").arg(uv(N.jmeno)));
}

void Planovac::sparuj()
{
    m_zdroj.clear();
    QSet<int> pouzite;
    for (const SloupecDefinice& s : N.sloupce) {
        // O.sloupec looks the old name up with ASCII case ignored; an empty puvodniJmeno marks a
        // new column.
        const int k = O.sloupec(s.puvodniJmeno);
        // An old name that O lacks, or one already claimed by another column of N, is refused:
        // each old column feeds at most one new column.
        if (!s.puvodniJmeno.isEmpty() && (k < 0 || pouzite.contains(k)))
            throw Chyba(QStringLiteral("Sloupec %1 v tabulce není.").arg(uv(s.puvodniJmeno)));
        m_zdroj.append(s.puvodniJmeno.isEmpty() ? -1 : k);
        if (k >= 0)
            pouzite.insert(k);
    }
    // The old columns no new column came from; they are what the change drops.
    m_odstranene.clear();
    for (int k = 0; k < O.sloupce.size(); ++k)
        if (!pouzite.contains(k))
            m_odstranene.append(k);
    // The key as it was: the same columns in the same order.
    QStringList puvodni;
    // Each key column of N is mapped back to the old column's name; a new column gives an empty
    // name, which never matches.
    for (const QString& k : N.klic) {
        const int i = N.sloupec(k);
        puvodni.append(m_zdroj[i] >= 0 ? O.sloupce[m_zdroj[i]].jmeno : QString());
    }
    // O key (a, b) with N key (a, b) is unchanged, even when a was renamed in N; N key (b, a) or
    // (a) is changed.
    m_klicBezeZmeny = puvodni.size() == O.klic.size();
    for (int i = 0; m_klicBezeZmeny && i < puvodni.size(); ++i)
        m_klicBezeZmeny = !puvodni[i].isEmpty() && stejneJmeno(puvodni[i], O.klic[i]);
}

bool Planovac::lzePrimo() const
{
    // A change of WITHOUT ROWID, STRICT, the key or the table's constraints needs a rebuild, since
    // ALTER TABLE cannot make it.
    if (N.bezRowid != O.bezRowid || N.strict != O.strict || !m_klicBezeZmeny || N.omezeni != O.omezeni)
        return false;
    // The kept columns must stay in O's order and all come before any new one: ADD COLUMN appends
    // and neither DROP COLUMN nor RENAME reorders. With O (a, b, c) and N (b, a), a follows b, and
    // the table must be rebuilt.
    int posledniPuvodni = -1;
    bool pridany = false;
    for (int i = 0; i < N.sloupce.size(); ++i) {
        const SloupecDefinice& s = N.sloupce[i];
        const int k = m_zdroj[i];
        if (k >= 0) {
            // stejnaDefinice compares all but the name, so a rename alone keeps the direct way
            // open.
            if (pridany || k < posledniPuvodni || !s.stejnaDefinice(O.sloupce[k]))
                return false;
            posledniPuvodni = k;
            continue;
        }
        // ALTER TABLE … ADD COLUMN takes a column at the end, and not every one.
        pridany = true;
        // ADD COLUMN refuses a UNIQUE or PRIMARY KEY column, and AUTOINCREMENT needs the key.
        if (s.unikatni || s.autoincrement || N.klic.contains(s.jmeno, Qt::CaseInsensitive))
            return false;
        // A STORED generated column cannot be added by ADD COLUMN; a VIRTUAL one can.
        if (s.jeGenerovany() && s.ulozeny)
            return false;
        const TokenyTextu v(s.vychozi);
        // A default in parentheses or a CURRENT_ keyword is not constant, which ADD COLUMN
        // refuses.
        if (v.jeZnak(0, QLatin1Char('(')) || v.jeSlovo(0, "CURRENT_TIME") || v.jeSlovo(0, "CURRENT_DATE")
            || v.jeSlovo(0, "CURRENT_TIMESTAMP"))
            return false;
        // ADD COLUMN needs a non-NULL default for a NOT NULL column, unless it is generated.
        if (s.notNull && !s.jeGenerovany() && vychoziJeNull(s.vychozi))
            return false;
        // With foreign keys on, an added REFERENCES column must default to NULL.
        if (s.odkaz.jeKlic() && m_ciziKlice && !vychoziJeNull(s.vychozi))
            return false;
    }
    return true;
}

// The column renames, and the table's, in an order SQLite takes: a name that
// another column still has is reached through a temporary name.
// odstraneneJsouPryc: the dropped columns are gone already (else they are
// still in the table and stand in the way too).
QStringList Planovac::prikazyPrejmenovani(bool odstraneneJsouPryc) const
{
    QStringList prikazy;
    // tabulka follows the table's name as the statements go, so each later statement names the
    // table as it is by then.
    QString tabulka = O.jmeno;
    QSet<QString> objekty = jmenaObjektu(m_db);
    // The names are compared exactly: a change of case alone also renames, through the temporary
    // name below.
    if (N.jmeno != O.jmeno) {
        if (stejneJmeno(N.jmeno, O.jmeno)) {
            // SQLite takes the new name for the old one's: through another.
            const QString docasne = volneJmeno(QStringLiteral("tabulomat_prejmenovani"), objekty);
            prikazy.append(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(tabulka), q(docasne)));
            tabulka = docasne;
        }
        prikazy.append(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(tabulka), q(N.jmeno)));
        tabulka = N.jmeno;
    }
    QList<Prejmenovani> zmeny;
    QSet<QString> nazvy; // the columns' names as they are when the renames start
    // When dropped columns are still in the table, their names stand in the way too and count
    // here.
    for (int k = 0; k < O.sloupce.size(); ++k)
        if (!odstraneneJsouPryc || !m_odstranene.contains(k))
            nazvy.insert(klicJmena(O.sloupce[k].jmeno));
    // Renames are listed only for kept columns whose name changes exactly, a change of case
    // included.
    for (int i = 0; i < N.sloupce.size(); ++i)
        if (m_zdroj[i] >= 0 && O.sloupce[m_zdroj[i]].jmeno != N.sloupce[i].jmeno)
            zmeny.append({O.sloupce[m_zdroj[i]].jmeno, N.sloupce[i].jmeno});
    bool srazka = false;
    for (const Prejmenovani& p : zmeny)
        srazka = srazka || (nazvy.contains(klicJmena(p.na)) && !stejneJmeno(p.z, p.na));
    const QString alter = QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3");
    if (!srazka) {
        for (const Prejmenovani& p : zmeny)
            prikazy.append(alter.arg(q(tabulka), q(p.z), q(p.na)));
        return prikazy;
    }
    // The temporary names avoid both the names at the start and every final name, so neither phase
    // can hit one.
    QSet<QString> pouzita = nazvy;
    for (const SloupecDefinice& s : N.sloupce)
        pouzita.insert(klicJmena(s.jmeno));
    QList<Prejmenovani> druhe;
    const auto docasne = [&](const QString& z) {
        const QString jmeno = volneJmeno(QStringLiteral("tabulomat_docasny"), pouzita);
        pouzita.insert(klicJmena(jmeno));
        prikazy.append(alter.arg(q(tabulka), q(z), q(jmeno)));
        return jmeno;
    };
    // First every renamed column moves to a temporary name, then each goes from there to its final
    // name: the swap of a and b runs a to tabulomat_docasny, b to tabulomat_docasny_2, then
    // tabulomat_docasny to b and tabulomat_docasny_2 to a.
    for (const Prejmenovani& p : zmeny)
        druhe.append({docasne(p.z), p.na});
    // A dropped column still present whose name is some target is moved aside as well and never
    // renamed back; the rebuild does not copy it.
    if (!odstraneneJsouPryc) {
        QSet<QString> cile;
        for (const Prejmenovani& p : zmeny)
            cile.insert(klicJmena(p.na));
        for (int k : m_odstranene)
            if (cile.contains(klicJmena(O.sloupce[k].jmeno)))
                docasne(O.sloupce[k].jmeno);
    }
    for (const Prejmenovani& p : druhe)
        prikazy.append(alter.arg(q(tabulka), q(p.z), q(p.na)));
    return prikazy;
}

QList<KrokZmeny> Planovac::kontrolyKlicu(Nacrt* nacrt, const QString& jmenoPo) const
{
    QList<KrokZmeny> kroky;
    // The changed table's own check: its sql uses the name after the change, tabulkaPred the name
    // read, which the runner maps to the new one.
    kroky.append({QStringLiteral("PRAGMA foreign_key_check(%1)").arg(q(jmenoPo)), KrokZmeny::Druh::KontrolaKlicu,
                  O.jmeno});
    // Without a copy, only the own check is made, as primo needs after adding REFERENCES columns.
    if (!nacrt)
        return kroky;
    // The tables whose foreign keys refer to this one.
    Prikaz p = nacrt->db.priprav(QStringLiteral(
        "SELECT DISTINCT m.name FROM main.sqlite_schema AS m, pragma_foreign_key_list(m.name) AS f "
        "WHERE m.type = 'table' AND (f.\"table\" = ?1 COLLATE NOCASE OR f.\"table\" = ?2 COLLATE NOCASE) "
        "AND m.name <> ?1 COLLATE NOCASE AND m.name <> ?2 COLLATE NOCASE ORDER BY m.rowid"));
    // Children are looked up in the copy after the renames, matching the table by its new or old
    // name with case ignored and leaving the table itself out, as its own check is already listed;
    // the order follows the children's rowid.
    p.navazText(1, jmenoPo);
    p.navazText(2, O.jmeno);
    while (p.krok())
        kroky.append({QStringLiteral("PRAGMA foreign_key_check(%1)").arg(q(p.text(0))), KrokZmeny::Druh::KontrolaKlicu,
                      p.text(0)});
    return kroky;
}

QString Planovac::textSloupce(int i, const DefiniceTabulky& p, bool klicNaSloupci) const
{
    // k < 0 marks a new column; its every piece is built from N.
    const SloupecDefinice& n = N.sloupce[i];
    const int k = i < m_zdroj.size() ? m_zdroj[i] : -1;
    const SloupecDefinice* o = k >= 0 ? &O.sloupce[k] : nullptr;
    // po is the same old column in p, the table read after the renames, so a kept piece such as a
    // CHECK naming a renamed column carries the new name.
    const SloupecDefinice* po = k >= 0 ? &p.sloupce[k] : nullptr;
    const bool klicByl = o && !o->zapis.klic.isEmpty();
    // A column unchanged in all but possibly the name, whose key stays where it was and whose name
    // in p is already the final one, is written exactly as stored.
    if (o && n.stejnaDefinice(*o) && klicByl == klicNaSloupci && n.jmeno == po->jmeno)
        return po->zapis.cely;
    QStringList casti{q(n.jmeno)};
    if (!n.typ.trimmed().isEmpty())
        casti.append(n.typ.trimmed());
    // The key piece as written is kept only when AUTOINCREMENT did not change; otherwise it is
    // built again.
    if (klicNaSloupci)
        casti.append(klicByl && n.autoincrement == o->autoincrement
                         ? po->zapis.klic
                         : QStringLiteral("PRIMARY KEY") + (n.autoincrement ? QStringLiteral(" AUTOINCREMENT") : QString()));
    // Each piece below is taken as written, its CONSTRAINT name included, when the same in O, and
    // built from N otherwise.
    if (n.notNull)
        casti.append(o && o->notNull ? po->zapis.notNull : QStringLiteral("NOT NULL"));
    if (n.unikatni)
        casti.append(o && o->unikatni ? po->zapis.unikatni : QStringLiteral("UNIQUE"));
    if (!n.kontrola.isEmpty())
        casti.append(o && o->kontrola == n.kontrola ? po->zapis.kontrola
                                                    : QStringLiteral("CHECK (%1)").arg(n.kontrola.trimmed()));
    if (!n.vychozi.isEmpty())
        casti.append(o && o->vychozi == n.vychozi ? po->zapis.vychozi
                                                  : QStringLiteral("DEFAULT ") + textVychozi(n.vychozi));
    if (!n.razeni.isEmpty())
        casti.append(o && o->razeni == n.razeni ? po->zapis.razeni
                                                : QStringLiteral("COLLATE ") + q(n.razeni.trimmed()));
    if (n.odkaz.jeKlic())
        casti.append(o && o->odkaz == n.odkaz ? po->zapis.odkaz : textOdkazu(n.odkaz));
    // A generated column keeps its stored clause only when both the expression and STORED or
    // VIRTUAL are unchanged.
    if (n.jeGenerovany())
        casti.append(o && o->generovany == n.generovany && o->ulozeny == n.ulozeny
                         ? po->zapis.generovany
                         : QStringLiteral("GENERATED ALWAYS AS (%1) %2")
                               .arg(n.generovany.trimmed(), n.ulozeny ? QStringLiteral("STORED") : QStringLiteral("VIRTUAL")));
    return casti.join(QLatin1Char(' '));
}

// The CREATE TABLE of N under the name jmeno; p: the table as read, after
// the renames (the pieces kept as written come from it).
QString Planovac::textTabulky(const QString& jmeno, const DefiniceTabulky& p) const
{
    // Where the key is declared: as it was while it stays, otherwise on its
    // column when it is one column (AUTOINCREMENT can only be there).
    bool klicVTabulce = false;
    // The single key column's index in N when the key is declared on it; -1 otherwise.
    int klicovySloupec = -1;
    bool autoinc = false;
    for (const SloupecDefinice& s : N.sloupce)
        autoinc = autoinc || s.autoincrement;
    // An unchanged key written at table level stays there, unless some column has AUTOINCREMENT,
    // which is only allowed on the column.
    if (m_klicBezeZmeny && !O.zapisKlice.isEmpty() && !autoinc)
        klicVTabulce = true;
    else if (N.klic.size() == 1)
        klicovySloupec = N.sloupec(N.klic.first());
    else if (N.klic.size() > 1)
        klicVTabulce = true;
    QStringList radky;
    for (int i = 0; i < N.sloupce.size(); ++i)
        radky.append(textSloupce(i, p, i == klicovySloupec));
    if (klicVTabulce) {
        if (m_klicBezeZmeny && !O.zapisKlice.isEmpty()) {
            // The kept PRIMARY KEY (…) comes from p, so renamed columns appear under their new
            // names.
            radky.append(p.zapisKlice);
        } else {
            QStringList jmena;
            for (const QString& k : N.klic)
                jmena.append(q(N.sloupce[N.sloupec(k)].jmeno));
            radky.append(QStringLiteral("PRIMARY KEY (") + jmena.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
    }
    for (const OmezeniTabulky& o : N.omezeni) {
        // A constraint is kept as written only when its puvodni index points at an O constraint
        // with the same text; its text then comes from p with the renames applied, and an edited
        // one goes in as typed.
        const bool puvodni = o.puvodni >= 0 && o.puvodni < O.omezeni.size() && O.omezeni[o.puvodni].text == o.text;
        radky.append(puvodni ? p.omezeni[o.puvodni].text : o.text.trimmed());
    }
    // For columns a and b of a STRICT table the text is CREATE TABLE t (, then each column on its
    // own indented line, then ) STRICT.
    QString sql = QStringLiteral("CREATE TABLE %1 (\n    ").arg(q(jmeno)) + radky.join(QStringLiteral(",\n    "))
                  + QStringLiteral("\n)");
    QStringList volby;
    if (N.bezRowid)
        volby.append(QStringLiteral("WITHOUT ROWID"));
    if (N.strict)
        volby.append(QStringLiteral("STRICT"));
    if (!volby.isEmpty())
        sql += QLatin1Char(' ') + volby.join(QStringLiteral(", "));
    return sql;
}

void Planovac::zkusit(PlanZmeny& plan, const QStringList& uzProvedene)
{
    // Each try builds a fresh copy, so nothing of an earlier try stays in it.
    Nacrt nacrt(m_db);
    // The state before is taken ahead of any statement, so an object already broken before is not
    // reported.
    const QMap<QString, Objekt> pred = stavObjektu(nacrt.db);
    for (const QString& s : uzProvedene)
        provedVNacrtu(nacrt, s);
    for (const QString& s : plan.predTransakci)
        provedVNacrtu(nacrt, s);
    // A statement step runs; a check step is run as a check and is never executed as SQL.
    for (const KrokZmeny& k : plan.kroky) {
        if (k.druh == KrokZmeny::Druh::Prikaz) {
            provedVNacrtu(nacrt, k.sql);
            continue;
        }
        // The copy has no rows: only a key that points nowhere shows.
        const VysledekKontroly v = kontrolaKlicu(nacrt.db, k.tabulkaPred == O.jmeno ? N.jmeno : k.tabulkaPred,
                                                 O.jmeno, N.jmeno);
        if (!v.chyba.isEmpty())
            plan.varovani.append(QStringLiteral("Cizí klíče tabulky %1 by po změně nešly ověřit (%2); změna se při "
                                                "provedení vrátí zpět.")
                                     .arg(uv(k.tabulkaPred == O.jmeno ? N.jmeno : k.tabulkaPred), v.chyba));
    }
    // A gone or no longer preparing object becomes a warning in the plan instead of stopping the
    // planning.
    for (const QString& vada : porovnejObjekty(pred, stavObjektu(nacrt.db), plan.odstraneneIndexy))
        plan.varovani.append(vada + QStringLiteral(" Změna se při provedení vrátí zpět."));
}

PlanZmeny Planovac::primo()
{
    PlanZmeny plan;
    QSet<QString> odstranene;
    for (int k : m_odstranene)
        odstranene.insert(klicJmena(O.sloupce[k].jmeno));
    QStringList vytvorit;
    QSet<QString> zachovane;
    // An index stays untouched only when the O index of its original name has the same name
    // exactly and the same definition.
    for (const IndexDefinice& x : N.indexy) {
        bool beze = false;
        for (const IndexDefinice& p : O.indexy)
            if (!x.puvodniJmeno.isEmpty() && stejneJmeno(p.jmeno, x.puvodniJmeno) && p.jmeno == x.jmeno
                && p.stejnaDefinice(x))
                beze = true;
        // Unchanged and not using a dropped column: it is left as it is, neither dropped nor made
        // again.
        if (beze && !indexPouziva(x, odstranene)) {
            zachovane.insert(klicJmena(x.jmeno));
            continue;
        }
        // Unchanged but using a dropped column: it is dropped below with the others and not made
        // again.
        if (beze) {
            plan.varovani.append(QStringLiteral("Index %1 používá odstraněný sloupec a zanikne s ním.").arg(uv(x.jmeno)));
            continue;
        }
        // New or changed indexes are created at the end, once the columns they name exist under
        // their final names.
        vytvorit.append(textIndexu(x, N.jmeno));
    }
    // Drops come first, so DROP COLUMN is not held up by an index on the column and a changed
    // index can be made again under its old name.
    for (const IndexDefinice& p : O.indexy)
        if (!zachovane.contains(klicJmena(p.jmeno))) {
            plan.kroky.append(prikaz(QStringLiteral("DROP INDEX %1").arg(q(p.jmeno))));
            plan.odstraneneIndexy.append(p.jmeno);
        }
    // Columns are dropped before the renames, which are then built as if they were gone, so a
    // column can take a dropped one's name.
    for (int k : m_odstranene)
        plan.kroky.append(prikaz(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(q(O.jmeno), q(O.sloupce[k].jmeno))));
    for (const QString& s : prikazyPrejmenovani(true))
        plan.kroky.append(prikaz(s));
    bool odkaz = false;
    for (int i = 0; i < N.sloupce.size(); ++i)
        if (m_zdroj[i] < 0) {
            // ADD COLUMN names the table by its new name, as the renames have already run.
            plan.kroky.append(prikaz(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(q(N.jmeno), textSloupce(i, N, false))));
            odkaz = odkaz || N.sloupce[i].odkaz.jeKlic();
        }
    for (const QString& s : vytvorit)
        plan.kroky.append(prikaz(s));
    // Only an added REFERENCES column needs a check; kept columns keep their keys unchanged.
    if (odkaz)
        plan.kroky.append(kontrolyKlicu(nullptr, N.jmeno));
    return plan;
}

PlanZmeny Planovac::prestavba()
{
    PlanZmeny plan;
    plan.prestavba = true;
    const bool transakce = m_db.transakceAktivni();
    if (m_ciziKlice) {
        if (!transakce) {
            // Outside a transaction, keys are turned off before BEGIN and on after COMMIT, so
            // dropping the old table does not act on rows that refer to it.
            plan.predTransakci.append(QStringLiteral("PRAGMA foreign_keys = OFF"));
            plan.poTransakci.append(QStringLiteral("PRAGMA foreign_keys = ON"));
        } else {
            // Children of the table (itself included) would see the old
            // table's rows deleted.
            Prikaz p = m_db.priprav(QStringLiteral(
                "SELECT m.name FROM main.sqlite_schema AS m, pragma_foreign_key_list(m.name) AS f "
                "WHERE m.type = 'table' AND f.\"table\" = ?1 COLLATE NOCASE LIMIT 1"));
            // Inside a transaction the rebuild is refused only when some table refers to this one.
            p.navazText(1, O.jmeno);
            if (p.krok())
                throw Chyba(QStringLiteral(
                                "Tuto změnu nelze provést uvnitř otevřené transakce: tabulka se musí přestavět, "
                                "na tabulku %1 odkazují cizí klíče (tabulky %2) a jejich kontrola je zapnutá. "
                                "PRAGMA foreign_keys nejde uvnitř transakce vypnout a odstranění staré tabulky "
                                "by spustilo akce ON DELETE. Transakci nejdřív potvrďte nebo vraťte.")
                                .arg(uv(O.jmeno), uv(p.text(0))));
        }
    }
    QStringList prejmenovani;
    // The renames run in the current form, which rewrites the references to the renamed columns
    // and table in the rest of the schema.
    if (m_legacy)
        prejmenovani.append(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    prejmenovani.append(prikazyPrejmenovani(false));

    // The table, its indexes and its triggers as the renames leave them.
    Nacrt nacrt(m_db);
    // An index or trigger of this table that the copy could not make has no SQL to make it again
    // after the rebuild, so the rebuild is refused.
    for (const Nacrt::Nepreneseny& x : nacrt.nepreneseno)
        if (stejneJmeno(x.tabulka, O.jmeno) && (x.druh == QLatin1String("index") || x.druh == QLatin1String("trigger")))
            throw Chyba(QStringLiteral("%1 %2 tabulky nejde vytvořit znovu, a tabulka proto nejde přestavět:\r\n%3")
                            .arg(x.druh == QLatin1String("index") ? QStringLiteral("Index") : QStringLiteral("Spouštěč"),
                                 uv(x.jmeno), x.chyba));
    // The renames run on the copy, so the table's, indexes' and triggers' stored SQL read below
    // already carries the new names.
    for (const QString& s : prejmenovani)
        provedVNacrtu(nacrt, s);
    DefiniceTabulky p;
    {
        Prikaz x = nacrt.db.priprav(QStringLiteral("SELECT sql FROM main.sqlite_schema WHERE type = 'table' AND name = ?1"));
        x.navazText(1, N.jmeno);
        // No table under N's name in the copy after the renames: the renames did not take.
        if (!x.krok())
            throw Chyba(QStringLiteral("Tabulku %1 se nepodařilo přejmenovat.").arg(uv(O.jmeno)));
        p = rozeberCreateTable(x.text(0));
    }
    // p must line up with O position by position: textSloupce reads p.sloupce and textTabulky
    // reads p.omezeni at O's indexes.
    if (p.sloupce.size() != O.sloupce.size() || p.omezeni.size() != O.omezeni.size())
        throw Chyba(QStringLiteral("Definici tabulky %1 se nepodařilo přečíst.").arg(uv(O.jmeno)));
    QHash<QString, QString> indexyPo;
    QStringList spoustece;
    {
        // Dropping the old table drops its indexes and triggers, so their SQL after the renames is
        // kept here to run again later; triggers stay in creation order.
        Prikaz x = nacrt.db.priprav(QStringLiteral(
            "SELECT type, name, sql FROM main.sqlite_schema WHERE type IN ('index', 'trigger') AND sql IS NOT NULL "
            "AND tbl_name = ?1 COLLATE NOCASE ORDER BY rowid"));
        x.navazText(1, N.jmeno);
        while (x.krok()) {
            if (x.text(0) == QLatin1String("index"))
                indexyPo.insert(klicJmena(x.text(1)), x.text(2));
            else
                spoustece.append(x.text(2));
        }
    }

    // The rows: every column kept, and the rowid where both tables have one.
    QSet<QString> staraJmena; // the old table's columns after the renames
    // The old table's column names after the renames, which a rowid name must not hit.
    for (const SloupecDefinice& s : p.sloupce)
        staraJmena.insert(klicJmena(s.jmeno));
    QSet<QString> novaJmena;
    for (const SloupecDefinice& s : N.sloupce)
        novaJmena.insert(klicJmena(s.jmeno));
    // The first of rowid, _rowid_ and oid that is not a column's name: for columns (rowid, x) it
    // gives _rowid_; empty when all three are taken.
    const auto volnyRowid = [](const QSet<QString>& jmena) -> QString {
        for (const char* j : {"rowid", "_rowid_", "oid"})
            if (!jmena.contains(QLatin1String(j)))
                return QLatin1String(j);
        return {};
    };
    QStringList cile, zdroje;
    const int aliasPo = N.aliasRowid();
    const int aliasPred = O.aliasRowid();
    QString rowidPred;
    // How the old rows' rowid is read: by a free name, else through the INTEGER PRIMARY KEY
    // column, which is the rowid.
    if (!O.bezRowid) {
        rowidPred = volnyRowid(staraJmena);
        if (rowidPred.isEmpty() && aliasPred >= 0)
            rowidPred = q(p.sloupce[aliasPred].jmeno);
    }
    for (int i = 0; i < N.sloupce.size(); ++i) {
        const SloupecDefinice& s = N.sloupce[i];
        // A generated column gets no value: SQLite computes it and refuses an insert into it.
        if (s.jeGenerovany())
            continue;
        if (m_zdroj[i] >= 0) {
            cile.append(q(s.jmeno));
            // Kept columns are read by their names in the old table after the renames.
            zdroje.append(q(p.sloupce[m_zdroj[i]].jmeno));
        } else if (i == aliasPo && !rowidPred.isEmpty()) {
            // A new INTEGER PRIMARY KEY takes the rows' rowids.
            cile.append(q(s.jmeno));
            // Read from the old rowid, the new INTEGER PRIMARY KEY gets the rowids the rows
            // already had.
            zdroje.append(rowidPred);
        }
    }
    // New and old tables both have a rowid and the new one has no alias: the rowid is copied as a
    // column of its own, as in INSERT INTO n (rowid, a) SELECT rowid, a FROM t.
    if (!N.bezRowid && !O.bezRowid && aliasPo < 0) {
        const QString rowidPo = volnyRowid(novaJmena);
        if (!rowidPo.isEmpty() && !rowidPred.isEmpty()) {
            cile.prepend(rowidPo);
            zdroje.prepend(rowidPred);
        } else {
            plan.varovani.append(QStringLiteral("Řádky nemohou zachovat svá rowid: sloupce tabulky se jmenují rowid, "
                                                "_rowid_ i oid."));
        }
    }
    if (!O.bezRowid && aliasPred < 0 && N.bezRowid)
        plan.varovani.append(QStringLiteral("Tabulka WITHOUT ROWID nemá rowid: dosavadní čísla řádků (rowid) se "
                                            "nezachovají."));
    // The alias now comes from another old column, whose values become the rowids.
    if (!O.bezRowid && !N.bezRowid && aliasPo >= 0 && m_zdroj[aliasPo] >= 0 && m_zdroj[aliasPo] != aliasPred)
        plan.varovani.append(QStringLiteral("Řádky dostanou rowid z hodnot sloupce %1.").arg(uv(N.sloupce[aliasPo].jmeno)));

    // The table being built gets a name clashing with no object and not with N's name.
    QSet<QString> objekty = jmenaObjektu(m_db);
    objekty.insert(klicJmena(N.jmeno));
    const QString nova = volneJmeno(QStringLiteral("tabulomat_prestavba"), objekty);
    QStringList s = prejmenovani;
    s.append(textTabulky(nova, p));
    // cile is empty when no column and no rowid carry over; the INSERT is then left out.
    if (!cile.isEmpty())
        s.append(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                     .arg(q(nova), cile.join(QStringLiteral(", ")), zdroje.join(QStringLiteral(", ")), q(N.jmeno)));
    bool autoinc = false, autoincPred = false;
    for (const SloupecDefinice& x : N.sloupce)
        autoinc = autoinc || x.autoincrement;
    for (const SloupecDefinice& x : O.sloupce)
        autoincPred = autoincPred || x.autoincrement;
    if (autoinc && autoincPred) {
        // AUTOINCREMENT never gives a number it gave before: the sequence
        // goes on from the old table's, not from its highest row left.
        s.append(QStringLiteral("UPDATE sqlite_sequence SET seq = (SELECT max(seq) FROM sqlite_sequence WHERE name IN (%1, %2)) "
                                "WHERE name = %2")
                     .arg(uvozRetezec(N.jmeno), uvozRetezec(nova)));
        s.append(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT %2, seq FROM sqlite_sequence WHERE name = %1 "
                                "AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = %2)")
                     .arg(uvozRetezec(N.jmeno), uvozRetezec(nova)));
    }
    // The old table has N's name by now, after the renames.
    s.append(QStringLiteral("DROP TABLE %1").arg(q(N.jmeno)));
    // The new table takes the old one's name; the legacy form of RENAME
    // leaves the views and triggers that name it as they are (they meant the
    // old table and mean the new one now; the current form would refuse
    // them while the old one is gone).
    s.append(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    s.append(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(nova), q(N.jmeno)));
    // The setting goes back to what the connection had, for the statements after it.
    s.append(QStringLiteral("PRAGMA legacy_alter_table = %1").arg(m_legacy ? QStringLiteral("ON") : QStringLiteral("OFF")));

    QSet<QString> odstranene;
    for (int k : m_odstranene)
        odstranene.insert(klicJmena(O.sloupce[k].jmeno));
    QSet<QString> zachovane;
    // Indexes are made after the new table has its final name: unchanged ones from their stored
    // SQL after the renames, new or changed ones from N.
    for (const IndexDefinice& x : N.indexy) {
        bool beze = false;
        for (const IndexDefinice& o : O.indexy)
            if (!x.puvodniJmeno.isEmpty() && stejneJmeno(o.jmeno, x.puvodniJmeno) && o.jmeno == x.jmeno
                && o.stejnaDefinice(x))
                beze = true;
        // An unchanged index that uses a dropped column vanishes with the old table and is not
        // made again.
        if (beze && indexPouziva(x, odstranene)) {
            plan.varovani.append(QStringLiteral("Index %1 používá odstraněný sloupec a zanikne s ním.").arg(uv(x.jmeno)));
            continue;
        }
        // An unchanged index missing from the copy's list is built from N instead, yet still
        // counts as kept.
        if (beze && indexyPo.contains(klicJmena(x.jmeno))) {
            s.append(indexyPo.value(klicJmena(x.jmeno)));
            zachovane.insert(klicJmena(x.jmeno));
        } else {
            s.append(textIndexu(x, N.jmeno));
            if (beze)
                zachovane.insert(klicJmena(x.jmeno));
        }
    }
    // An old index not counted as kept is listed as dropped, a changed one made again under its
    // name included, so the object check does not report it as missing.
    for (const IndexDefinice& o : O.indexy)
        if (!zachovane.contains(klicJmena(o.jmeno)))
            plan.odstraneneIndexy.append(o.jmeno);
    // Triggers last, in their form after the renames, so their table and columns exist when they
    // are made.
    s.append(spoustece);
    for (const QString& x : s)
        plan.kroky.append(prikaz(x));
    // The checks cover this table and the tables that refer to it, as the copy shows them after
    // the renames.
    plan.kroky.append(kontrolyKlicu(&nacrt, N.jmeno));
    return plan;
}

PlanZmeny Planovac::plan()
{
    over();
    m_ciziKlice = nastaveni(m_db, "foreign_keys");
    m_legacy = nastaveni(m_db, "legacy_alter_table");
    PlanZmeny plan;
    if (O.sql.isEmpty()) {
        // A new table.
        m_zdroj = QList<int>(N.sloupce.size(), -1);
        // A new table: every column is new, so textSloupce builds each from N and never reads the
        // table passed as p.
        m_klicBezeZmeny = false;
        plan.kroky.append(prikaz(textTabulky(N.jmeno, N)));
        for (const IndexDefinice& x : N.indexy)
            plan.kroky.append(prikaz(textIndexu(x, N.jmeno)));
    } else {
        sparuj();
        bool primoZkouseno = false;
        // The direct way is tried on the copy; if SQLite refuses any of its statements, the table
        // is rebuilt instead.
        if (lzePrimo()) {
            plan = primo();
            // The current form of RENAME is needed for the direct steps, so the legacy setting is
            // switched off around them when it is on.
            if (m_legacy && !plan.kroky.isEmpty()) {
                plan.kroky.prepend(prikaz(QStringLiteral("PRAGMA legacy_alter_table = OFF")));
                plan.kroky.append(prikaz(QStringLiteral("PRAGMA legacy_alter_table = ON")));
            }
            try {
                plan.tabulka = O.jmeno;
                plan.novaJmeno = N.jmeno;
                zkusit(plan);
                primoZkouseno = true;
            } catch (const Chyba&) {
                // SQLite does not take this change directly (a dropped
                // column that a CHECK or a key names): the table is rebuilt.
            }
        }
        // Reached when the direct way is not possible or was refused on the copy; errors of the
        // rebuild reach the caller.
        if (!primoZkouseno)
            plan = prestavba();
    }
    // For a new table O.jmeno is empty; uvodChyby words its message as a table not created.
    plan.tabulka = O.jmeno;
    plan.novaJmeno = N.jmeno;
    // The transaction state and the schema hash at planning time; provedZmenu refuses to run when
    // either differs.
    plan.vTransakci = m_db.transakceAktivni();
    plan.otisk = otiskSchematu(m_db);
    // The direct plan has already been tried; a rebuild or a new table is tried here.
    if (plan.prestavba || O.sql.isEmpty())
        zkusit(plan);
    return plan;
}

// ------------------------------------------------------------ the runner

// SQLite's progress handler while the plan runs: the callback, and a stop.
class Hlidac {
public:
    // The handler is installed only when there is a callback; SQLite calls it every 1000 virtual
    // machine instructions.
    Hlidac(Spojeni& db, const Prubeh& prubeh, qint64 celkem) : m_db(db), m_prubeh(prubeh), m_celkem(celkem)
    {
        m_hodiny.start();
        if (m_prubeh.hlaseni)
            sqlite::api().sqlite3_progress_handler(m_db.handle(), 1000, &Hlidac::obsluha, this);
    }
    ~Hlidac()
    {
        // Removed when the watcher goes, so SQLite never calls into a destroyed object.
        if (m_prubeh.hlaseni)
            sqlite::api().sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
    }
    Hlidac(const Hlidac&) = delete;
    Hlidac& operator=(const Hlidac&) = delete;

    // Before statement i (from 0): tells the callback; false when stopped.
    bool krok(qint64 i)
    {
        // The step index goes into the report; at a step's start the report is made whatever the
        // interval.
        m_krok = i;
        return hlas(true);
    }
    bool preruseno() const { return m_preruseno; }

private:
    // A nonzero return makes SQLite interrupt the running statement, which then fails; the runner
    // tells that from a real failure by preruseno.
    static int obsluha(void* ja) { return static_cast<Hlidac*>(ja)->hlas(false) ? 0 : 1; }
    bool hlas(bool vzdy)
    {
        // Once stopped, every later call says stopped, without calling back again.
        if (!m_prubeh.hlaseni || m_preruseno)
            return !m_preruseno;
        const qint64 ted = m_hodiny.elapsed();
        // Inside a statement, reports come at most once per intervalMs.
        if (!vzdy && ted - m_posledni < m_prubeh.intervalMs)
            return true;
        m_posledni = ted;
        StavPrubehu s;
        s.radku = m_krok;
        s.celkem = m_celkem;
        // s.prikaz counts steps from 1; s.radku holds the 0-based index.
        s.prikaz = int(m_krok + 1);
        s.ms = ted;
        try {
            // A callback that throws counts as a stop, so no exception crosses SQLite's frames.
            m_preruseno = !m_prubeh.hlaseni(s);
        } catch (...) {
            m_preruseno = true;
        }
        return !m_preruseno;
    }

    Spojeni& m_db;
    const Prubeh& m_prubeh;
    qint64 m_celkem;
    qint64 m_krok = 0;
    // The last report lies far in the past, so the first call always reports.
    qint64 m_posledni = -1000000;
    bool m_preruseno = false;
    QElapsedTimer m_hodiny;
};

// The connection's settings as they were, whatever way the change ends.
class Nastaveni {
public:
    // Both settings are taken at construction, before any of the plan's statements run.
    Nastaveni(Spojeni& db, const PlanZmeny& plan)
        : m_db(db), m_plan(plan), m_ciziKlice(nastaveni(db, "foreign_keys")), m_legacy(nastaveni(db, "legacy_alter_table"))
    {
    }
    ~Nastaveni()
    {
        try {
            // The closing statements run only when the opening ones did, turning foreign keys back
            // on, for example.
            if (m_predProvedeno)
                for (const QString& s : m_plan.poTransakci)
                    m_db.proved(s);
            if (nastaveni(m_db, "foreign_keys") != m_ciziKlice && !m_db.transakceAktivni())
                m_db.proved(QStringLiteral("PRAGMA foreign_keys = %1").arg(m_ciziKlice ? 1 : 0));
            // The legacy setting is set back whenever it differs.
            if (nastaveni(m_db, "legacy_alter_table") != m_legacy)
                m_db.proved(QStringLiteral("PRAGMA legacy_alter_table = %1").arg(m_legacy ? 1 : 0));
        } catch (...) {
            // The first error is the one reported.
        }
    }
    Nastaveni(const Nastaveni&) = delete;
    Nastaveni& operator=(const Nastaveni&) = delete;

    // Called right after the pre-transaction statements, so the closing ones run even when the
    // change then fails.
    void predProvedeno() { m_predProvedeno = true; }

private:
    Spojeni& m_db;
    const PlanZmeny& m_plan;
    bool m_ciziKlice, m_legacy;
    bool m_predProvedeno = false;
};

QString uvodChyby(const PlanZmeny& plan)
{
    // An empty tabulka marks a new table: the message says the table was not created.
    return plan.tabulka.isEmpty()
               ? QStringLiteral("Tabulka %1 se nevytvořila; databáze zůstala, jak byla.").arg(uv(plan.novaJmeno))
               : QStringLiteral("Změna tabulky %1 se neprovedla; databáze zůstala, jak byla.").arg(uv(plan.tabulka));
}

} // namespace

QString PlanZmeny::text() const
{
    // A plan without steps changes nothing and shows one comment line.
    if (kroky.isEmpty())
        return QStringLiteral("-- Tabulka se nemění.\n");
    QString s;
    for (const QString& p : predTransakci)
        s += p + QStringLiteral(";\n");
    // The opening and closing statements depend on whether a transaction was already open at
    // planning time.
    s += Transakce::prikazZacatku(vTransakci) + QStringLiteral(";\n");
    for (const KrokZmeny& k : kroky)
        s += k.sql + QStringLiteral(";\n");
    s += QStringLiteral("-- Před potvrzením program ověří, že každý pohled a spouštěč, který šel připravit, jde připravit\n"
                        "-- i po změně, že žádný pohled, spouštěč ani index nezmizel a že kontroly cizích klíčů\n"
                        "-- nenašly nová porušení (stejné kontroly proběhnou i před změnou). Jinak se vše vrátí zpět.\n");
    s += Transakce::prikazPotvrzeni(vTransakci) + QStringLiteral(";\n");
    for (const QString& p : poTransakci)
        s += p + QStringLiteral(";\n");
    return s;
}

QByteArray otiskSchematu(Spojeni& db)
{
    // The hash covers the whole stored schema in rowid order.
    QCryptographicHash h(QCryptographicHash::Sha256);
    Prikaz p = db.priprav(QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_schema ORDER BY rowid"));
    while (p.krok()) {
        for (int i = 0; i < 4; ++i) {
            const QByteArray b = p.text(i).toUtf8();
            const qint64 delka = b.size();
            // Each of the four fields goes in behind its byte length as an 8-byte native integer,
            // so ("ab", "c") and ("a", "bc") hash differently.
            h.addData(QByteArrayView(reinterpret_cast<const char*>(&delka), sizeof delka));
            h.addData(b);
        }
    }
    return h.result();
}

PlanZmeny naplanujZmenu(Spojeni& db, const std::optional<DefiniceTabulky>& puvodni, const DefiniceTabulky& nova)
{
    // Without puvodni an empty definition stands for O; its empty sql marks a new table, and it
    // lives until the plan is returned.
    const DefiniceTabulky prazdna;
    Planovac p(db, puvodni ? *puvodni : prazdna, nova);
    return p.plan();
}

bool provedZmenu(Spojeni& db, const PlanZmeny& plan, const Prubeh& prubeh)
{
    // An empty plan has nothing to run and counts as done.
    if (plan.prazdny())
        return true;
    // The opening and closing statements were chosen for the transaction state at planning time,
    // so a changed state needs a new plan.
    if (db.transakceAktivni() != plan.vTransakci)
        throw Chyba(uvodChyby(plan)
                    + QStringLiteral("\r\nOd přípravy změny se otevřela nebo skončila transakce; připravte změnu znovu."));
    // The settings guard is made before the progress watcher and outside the try, so the watcher
    // is removed first and the settings are put back last, after the transaction's scope has
    // ended.
    Nastaveni nastaveniSpojeni(db, plan);
    Hlidac hlidac(db, prubeh, plan.kroky.size());
    try {
        for (const QString& s : plan.predTransakci)
            db.proved(s);
        // From here the closing statements run however the change ends.
        nastaveniSpojeni.predProvedeno();
        Transakce transakce(db);
        // The hash is compared only after the transaction has begun, and right before the first
        // step.
        if (otiskSchematu(db) != plan.otisk)
            throw Chyba(QStringLiteral("Schéma databáze se od přípravy změny změnilo; připravte změnu znovu."));
        // The state of views, triggers and indexes, taken in the same transaction before any step.
        const QMap<QString, Objekt> pred = stavObjektu(db);
        QList<VysledekKontroly> kontrolyPred;
        // Every foreign-key check runs once before any step, in step order; kontrola counts the
        // check steps below so each is matched with its own earlier result.
        for (const KrokZmeny& k : plan.kroky)
            if (k.druh == KrokZmeny::Druh::KontrolaKlicu)
                kontrolyPred.append(kontrolaKlicu(db, k.tabulkaPred, plan.tabulka, plan.novaJmeno));
        QStringList vady;
        int kontrola = 0;
        for (qsizetype i = 0; i < plan.kroky.size(); ++i) {
            const KrokZmeny& k = plan.kroky[i];
            // A stop before a step returns false; the transaction's scope ends without potvrd.
            if (!hlidac.krok(i))
                return false;
            if (k.druh == KrokZmeny::Druh::KontrolaKlicu) {
                // The changed table's own check runs under the name it has after the change.
                const QString jmeno = stejneJmeno(k.tabulkaPred, plan.tabulka) ? plan.novaJmeno : k.tabulkaPred;
                vady.append(novaPoruseni(kontrolyPred[kontrola++], kontrolaKlicu(db, jmeno, plan.tabulka, plan.novaJmeno),
                                         jmeno));
                continue;
            }
            try {
                provedJeden(db, k.sql);
            } catch (const Chyba& e) {
                // A failure caused by the callback's stop counts as a stop, not as an error.
                if (hlidac.preruseno())
                    return false;
                QString zprava = QStringLiteral("Příkaz č. %1 selhal:\r\n%2\r\n%3")
                                     .arg(i + 1)
                                     .arg(k.sql.left(500), e.zprava());
                // SQLite may have ended the transaction itself (ON CONFLICT
                // ROLLBACK, a full disk): nothing more runs.
                if (plan.vTransakci && !db.transakceAktivni())
                    zprava += QStringLiteral("\r\nSQLite při tom ukončil i otevřenou transakci: její dřívější změny se "
                                             "vrátily.");
                // The message names the step by its 1-based number and gives at most 500
                // characters of its SQL.
                throw Chyba(zprava);
            }
            // Nothing runs on outside the transaction.
            if (!db.transakceAktivni())
                throw Chyba(QStringLiteral("Po příkazu č. %1 SQLite transakci sám ukončil; změna se nedokončila.").arg(i + 1));
        }
        // A final report after the last step, with the index equal to the step count.
        if (!hlidac.krok(plan.kroky.size()))
            return false;
        // Objects are compared only after every step, as the rebuild drops and makes them in
        // between.
        const QStringList objekty = porovnejObjekty(pred, stavObjektu(db), plan.odstraneneIndexy);
        if (!vady.isEmpty())
            vady.prepend(QStringLiteral("Změna by porušila cizí klíče:"));
        if (!objekty.isEmpty()) {
            vady.append(objekty);
        }
        // All defects are reported together, at most 20 lines, and the change does not go through.
        if (!vady.isEmpty())
            throw Chyba(seznam(vady, 20));
        // Committed only after all steps and checks have passed.
        transakce.potvrd();
    } catch (const Chyba& e) {
        if (hlidac.preruseno())
            return false;
        QString zprava = uvodChyby(plan) + QStringLiteral("\r\n") + e.zprava();
        // SQLite's text for a lock gets a hint in Czech on what to do.
        if (e.zprava().contains(QLatin1String("database is locked")))
            zprava += QStringLiteral("\r\nSoubor databáze má právě zamčený jiný program; zkuste to znovu, až ho uvolní.");
        throw Chyba(zprava);
    }
    return true;
}

std::optional<QStringList> zkontrolujHodnoty(Spojeni& db, const DefiniceTabulky& O, const DefiniceTabulky& N,
                                             const Prubeh& prubeh)
{
    QStringList varovani;
    // Only the table as it is now is read, under O's names; nothing is changed in it.
    const QString tabulka = q(O.jmeno);
    // How a row is named: its rowid, or its key's values.
    QString klic;
    // A row is named by its rowid, read through the first of rowid, _rowid_ and oid that is not a
    // column's name, else through the INTEGER PRIMARY KEY column.
    bool podleRowid = !O.bezRowid;
    if (podleRowid) {
        QSet<QString> jmena;
        for (const SloupecDefinice& s : O.sloupce)
            jmena.insert(klicJmena(s.jmeno));
        for (const char* j : {"rowid", "_rowid_", "oid"})
            if (klic.isEmpty() && !jmena.contains(QLatin1String(j)))
                klic = QLatin1String(j);
        if (klic.isEmpty() && O.aliasRowid() >= 0)
            klic = q(O.sloupce[O.aliasRowid()].jmeno);
    }
    if (klic.isEmpty()) {
        // Without a rowid name, the key's values are quoted and joined: key (a, b) gives quote(a)
        // || ', ' || quote(b), as in "1, 'x'"; a table without a key uses its first column.
        podleRowid = false;
        QStringList casti;
        for (const QString& k : O.klic.isEmpty() ? QStringList{O.sloupce.first().jmeno} : O.klic)
            casti.append(QStringLiteral("quote(%1)").arg(q(k)));
        klic = casti.join(QStringLiteral(" || ', ' || "));
    }
    // "v řádku: rowid 5", "v řádcích: rowid 2, 5, … (celkem 12)".
    const auto radky = [&](const QStringList& klice, qint64 pocet) {
        // At most the keys given are listed, then "…" when there are more rows, and the total for
        // several rows.
        QStringList s = klice;
        if (pocet > klice.size())
            s.append(QStringLiteral("…"));
        const QString seznam = (podleRowid ? QStringLiteral("rowid ") : QStringLiteral("klíč "))
                               + s.join(podleRowid ? QStringLiteral(", ") : QStringLiteral("; "));
        if (pocet == 1)
            return QStringLiteral("v řádku: ") + seznam;
        return QStringLiteral("v řádcích: %1 (celkem %2)").arg(seznam, QLocale().toString(pocet));
    };
    QElapsedTimer hodiny;
    hodiny.start();
    qint64 posledni = -1000000, precteno = 0;
    // Without a callback it never stops; with one it reports at most once per intervalMs, and a
    // false answer ends the whole check with nullopt.
    const auto hlas = [&]() {
        if (!prubeh.hlaseni || hodiny.elapsed() - posledni < prubeh.intervalMs)
            return true;
        posledni = hodiny.elapsed();
        StavPrubehu s;
        s.radku = precteno;
        return prubeh.hlaseni(s);
    };
    bool maRadky = false;
    {
        // Whether the table has any row at all, which decides the warning for a new NOT NULL
        // column.
        Prikaz p = db.priprav(QStringLiteral("SELECT 1 FROM main.%1 LIMIT 1").arg(tabulka));
        maRadky = p.krok();
    }
    for (int i = 0; i < N.sloupce.size(); ++i) {
        const SloupecDefinice& n = N.sloupce[i];
        const int k = O.sloupec(n.puvodniJmeno);
        // A new column has no old values; only NOT NULL without a default on a non-empty table is
        // worth a warning.
        if (n.puvodniJmeno.isEmpty() || k < 0) {
            if (maRadky && n.notNull && !n.jeGenerovany() && vychoziJeNull(n.vychozi))
                varovani.append(QStringLiteral("Nový sloupec %1 je NOT NULL bez výchozí hodnoty, ale tabulka má řádky: "
                                               "změna se nepovede.")
                                    .arg(uv(n.jmeno)));
            continue;
        }
        // A generated column's values are computed again, so there is nothing to check.
        if (n.jeGenerovany())
            continue;
        const SloupecDefinice& o = O.sloupce[k];
        const QString sloupec = q(o.jmeno);
        // The type is checked before its text goes into CREATE TABLE z below; a bad type throws
        // Chyba.
        overTyp(n.typ, n.jmeno);
        // Only a column that becomes NOT NULL can have values that the constraint would refuse.
        if (n.notNull && !o.notNull) {
            Prikaz p = db.priprav(QStringLiteral("SELECT %1 FROM main.%2 WHERE %3 IS NULL").arg(klic, tabulka, sloupec));
            QStringList klice;
            qint64 pocet = 0;
            while (p.krok()) {
                if (klice.size() < 10)
                    klice.append(p.text(0));
                ++pocet;
                ++precteno;
                if (!hlas())
                    return std::nullopt;
            }
            // Each NULL row counts, but at most 10 keys are named.
            if (pocet > 0)
                varovani.append(QStringLiteral("Sloupec %1 má hodnotu NULL %2. NOT NULL ji odmítne a změna se "
                                               "nepovede.")
                                    .arg(uv(n.jmeno), radky(klice, pocet)));
        }
        const bool jinaAfinita = afinitaTypu(n.typ) != afinitaTypu(o.typ);
        const bool prisnejsi = N.strict && (!O.strict || n.typ.trimmed().compare(o.typ.trimmed(), Qt::CaseInsensitive) != 0);
        // Without a new affinity and without a new or different type under STRICT, values pass
        // unchanged.
        if (!jinaAfinita && !prisnejsi)
            continue;
        // The values go through a table of the new type, as SQLite converts
        // them on the way into the new table.
        Spojeni zkouska;
        // An empty file name makes SQLite open a private temporary database, apart from the
        // user's.
        zkouska.otevri(QString());
        // k and puv hold the values unconverted, as ANY under STRICT and without a type otherwise,
        // and nov gets the new type; inserting the same value ?2 into both shows what the new type
        // does to it.
        zkouska.proved(N.strict ? QStringLiteral("CREATE TABLE z (k ANY, puv ANY, nov %1) STRICT").arg(n.typ.trimmed())
                                : QStringLiteral("CREATE TABLE z (k, puv, nov %1)").arg(n.typ.trimmed()));
        // All inserts go into one transaction of the trial database; it is never committed.
        zkouska.proved(QStringLiteral("BEGIN"));
        Prikaz zdroj = db.priprav(QStringLiteral("SELECT %1, %2 FROM main.%3").arg(klic, sloupec, tabulka));
        Prikaz vloz = zkouska.priprav(QStringLiteral("INSERT INTO z VALUES (?1, ?2, ?2)"));
        QStringList odmitnute;
        qint64 odmitnuto = 0;
        const SqliteApi& api = sqlite::api();
        // Values are bound as sqlite3_value straight from the source row, so they keep their
        // storage class and are never passed through text.
        while (zdroj.krok()) {
            // Resetting before each bind frees the statement for the next row; on the first row it
            // does nothing.
            api.sqlite3_reset(vloz.get());
            api.sqlite3_bind_value(vloz.get(), 1, api.sqlite3_column_value(zdroj.get(), 0));
            api.sqlite3_bind_value(vloz.get(), 2, api.sqlite3_column_value(zdroj.get(), 1));
            const int rc = api.sqlite3_step(vloz.get());
            // A value the STRICT type refuses fails its insert; it is counted and its row named,
            // and it does not reach z.
            if (rc != SQLITE_DONE) {
                if (odmitnute.size() < 10)
                    odmitnute.append(zdroj.text(0));
                ++odmitnuto;
            }
            ++precteno;
            if (!hlas())
                return std::nullopt;
        }
        if (odmitnuto > 0)
            varovani.append(QStringLiteral("Sloupec %1: tabulka STRICT odmítne hodnoty, které nejsou typu %2, %3. "
                                           "Změna se nepovede.")
                                .arg(uv(n.jmeno), n.typ.trimmed(), radky(odmitnute, odmitnuto)));
        // A value counts as changed when it no longer IS the same or its type differs, with
        // integer and real taken as one: the text '5' under INTEGER becomes the integer 5 and is
        // listed, while an integer 3 stored as real 3.0 is not.
        Prikaz zmenene = zkouska.priprav(QStringLiteral(
            "SELECT k FROM z WHERE NOT (puv IS nov AND (typeof(puv) = typeof(nov) "
            "OR (typeof(puv) IN ('integer', 'real') AND typeof(nov) IN ('integer', 'real'))))"));
        QStringList klice;
        qint64 pocet = 0;
        // Only rows that went into z are compared; refused ones are already in the warning above.
        while (zmenene.krok()) {
            if (klice.size() < 10)
                klice.append(zmenene.text(0));
            ++pocet;
        }
        if (pocet > 0)
            varovani.append(QStringLiteral("Sloupec %1: s typem %2 se změní druh hodnoty %3.")
                                .arg(uv(n.jmeno), n.typ.trimmed().isEmpty() ? QStringLiteral("bez názvu") : n.typ.trimmed(),
                                     radky(klice, pocet)));
    }
    // An empty list means no row was found that the change would refuse or convert.
    return varovani;
}
