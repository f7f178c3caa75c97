#include "export/zaloha_sql.h"

#include "export/export_sql.h"
#include "export/zapisovac.h"
#include "sqlite/transakce.h"

#include <QElapsedTimer>
#include <vector>

// How the script treats the kinds of tables:
//
// - Ordinary tables (rowid, WITHOUT ROWID, STRICT): their CREATE statement as
//   stored, then their rows. A rowid table whose rowid is not a column of its
//   own (no INTEGER PRIMARY KEY) gets the rowid written too, under a name that
//   no column shadows (rowid, _rowid_ or oid), so that the copy keeps the
//   rowids that an external-content FTS index or the application refers to;
//   the sqlite3 shell's .dump renumbers them.
//
// - Virtual tables (FTS5, FTS4, R*Tree, …) are written the way the sqlite3
//   shell's .dump writes them: not as CREATE VIRTUAL TABLE, which would run
//   the module's constructor and make new, empty shadow tables, but as their
//   row of sqlite_schema, inserted under PRAGMA writable_schema. Their shadow
//   tables (the virtual table's name, "_" and a suffix: f_data, f_idx,
//   f_content, f_docsize, f_config for FTS5) are ordinary tables that come
//   right after it in sqlite_schema; they are written like any other table,
//   with IF NOT EXISTS as the shell writes them, rows included. The restored
//   full-text index is thus the same bytes and needs no rebuild, and a module
//   that the restoring library lacks does not stop the restore. Unlike the
//   shell's script, the insert is followed by PRAGMA writable_schema=RESET,
//   which switches the writing off again and makes the restoring connection
//   read its schema anew (after the shell's script that connection does not
//   know the virtual table until it reconnects). The rows of the virtual
//   table itself are not written: they live in its shadow tables (or outside
//   the database, for a module such as csv).
//
// - sqlite_sequence is made by SQLite with the first AUTOINCREMENT table; its
//   rows are written after all other rows (DELETE, then INSERT), since the
//   inserts into those tables change it. Should no AUTOINCREMENT table be left
//   to make it, it is made under writable_schema.
//
// - sqlite_stat1 is made by "ANALYZE sqlite_schema", as the shell does; other
//   internal tables (sqlite_stat4) under writable_schema; then their rows.

namespace {

// The most rows of one INSERT statement, and about the most bytes of its
// values (a few big values end it sooner). SQLite parses statements of about
// a hundred rows fastest: fewer statements than one a row, and no parse
// trees so big that the memory allocator starts to consolidate.
constexpr qint64 kRadkuZalohy = 100;
constexpr qint64 kBajtuVPrikazu = qint64(1) << 18;

const QByteArrayView kRadek("\r\n");

struct Objekt {
    QString typ;
    QString jmeno;
    QString tabulka;
    QByteArray jmenoBajty, tabulkaBajty; // the names' bytes, as stored
    qint64 korenovaStrana = 0;
    QByteArray sql; // as stored; empty for an automatic index
};

// A text column as UTF-8 bytes, as SQLite hands them out (also from a
// UTF-16 database), without a round trip through QString.
QByteArray textUtf8(const Prikaz& p, int i)
{
    const SqliteApi& api = sqlite::api();
    const auto* data = reinterpret_cast<const char*>(api.sqlite3_column_text(p.get(), i));
    return QByteArray(data, api.sqlite3_column_bytes(p.get(), i));
}

std::vector<Objekt> objektySchematu(Spojeni& db)
{
    Prikaz p = db.priprav(QStringLiteral(
        "SELECT type, name, tbl_name, rootpage, sql FROM main.sqlite_schema ORDER BY rowid"));
    std::vector<Objekt> objekty;
    while (p.krok()) {
        Objekt o;
        o.typ = p.text(0);
        o.jmeno = p.text(1);
        o.tabulka = p.text(2);
        o.jmenoBajty = textUtf8(p, 1);
        o.tabulkaBajty = textUtf8(p, 2);
        o.korenovaStrana = p.cislo(3);
        o.sql = textUtf8(p, 4);
        objekty.push_back(std::move(o));
    }
    return objekty;
}

qint64 cisloZDotazu(Spojeni& db, const QString& sql)
{
    Prikaz p = db.priprav(sql);
    return p.krok() ? p.cislo(0) : 0;
}

// The table's rows as the script writes them: the SELECT that reads them in
// rowid or key order and the head of the INSERT that writes them back.
struct RozvrhTabulky {
    QString dotaz;
    QByteArray hlava;
    bool autoincrement = false;
};

RozvrhTabulky rozvrhTabulky(Spojeni& db, const QString& tabulka)
{
    struct Sloupec {
        QString jmeno;
        int skryty = 0; // 2 and 3: generated columns
        int pk = 0;
    };
    std::vector<Sloupec> sloupce;
    {
        Prikaz p = db.priprav(QStringLiteral("SELECT name, hidden, pk FROM pragma_table_xinfo(?1, 'main')"));
        p.navazText(1, tabulka);
        while (p.krok())
            sloupce.push_back({p.text(0), int(p.cislo(1)), int(p.cislo(2))});
    }
    // The index of the primary key, when the key has one of its own: in every
    // WITHOUT ROWID table, and in a rowid table whose key is not its rowid.
    QString indexKlice;
    {
        Prikaz p = db.priprav(QStringLiteral("SELECT name FROM pragma_index_list(?1, 'main') WHERE origin = 'pk'"));
        p.navazText(1, tabulka);
        if (p.krok())
            indexKlice = p.text(0);
    }
    // The rowid (cid -1) stands in every index of a rowid table; the key of a
    // WITHOUT ROWID table is its index's key, collations and order included.
    bool maRowid = true;
    QStringList razeni;
    if (!indexKlice.isEmpty()) {
        Prikaz p = db.priprav(QStringLiteral(
            "SELECT cid, name, desc, coll, key FROM pragma_index_xinfo(?1, 'main') ORDER BY seqno"));
        p.navazText(1, indexKlice);
        maRowid = false;
        while (p.krok()) {
            if (p.cislo(0) == -1) {
                maRowid = true;
                razeni.clear();
                break;
            }
            if (p.cislo(4) != 0)
                razeni.append(uvozIdentifikator(p.text(1)) + QStringLiteral(" COLLATE ")
                              + uvozIdentifikator(p.text(3))
                              + (p.cislo(2) != 0 ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
        }
    }

    RozvrhTabulky r;
    QStringList vkladane; // quoted, in the table's order
    if (maRowid) {
        const Sloupec* klic = nullptr;
        int klicovych = 0;
        for (const Sloupec& s : sloupce)
            if (s.pk > 0) {
                ++klicovych;
                klic = &s;
            }
        if (indexKlice.isEmpty() && klicovych == 1) {
            // A single key column without an index of its own is the rowid.
            razeni = QStringList{uvozIdentifikator(klic->jmeno)};
            const QByteArray t = tabulka.toUtf8();
            const QByteArray s = klic->jmeno.toUtf8();
            int autoinc = 0;
            if (sqlite::api().sqlite3_table_column_metadata(db.handle(), "main", t.constData(), s.constData(),
                                                            nullptr, nullptr, nullptr, nullptr, &autoinc)
                != SQLITE_OK)
                throw db.chyba();
            r.autoincrement = autoinc != 0;
        } else {
            QString rowid;
            for (const char* jmeno : {"rowid", "_rowid_", "oid"}) {
                const QString kandidat = QLatin1String(jmeno);
                const bool zastineno = std::any_of(sloupce.begin(), sloupce.end(), [&](const Sloupec& s) {
                    return s.jmeno.compare(kandidat, Qt::CaseInsensitive) == 0;
                });
                if (!zastineno) {
                    rowid = kandidat;
                    break;
                }
            }
            // With all three names taken by columns the rowid cannot be
            // named: the rows still come in rowid order (a NOT INDEXED scan),
            // and the copy numbers them anew.
            if (!rowid.isEmpty()) {
                vkladane.append(uvozIdentifikator(rowid));
                razeni = QStringList{uvozIdentifikator(rowid)};
            }
        }
    }
    for (const Sloupec& s : sloupce)
        if (s.skryty == 0)
            vkladane.append(uvozIdentifikator(s.jmeno));
    const QString jmeno = uvozIdentifikator(tabulka);
    r.dotaz = QStringLiteral("SELECT ") + vkladane.join(QLatin1Char(',')) + QStringLiteral(" FROM main.") + jmeno
              + QStringLiteral(" NOT INDEXED");
    if (!razeni.isEmpty())
        r.dotaz += QStringLiteral(" ORDER BY ") + razeni.join(QLatin1Char(','));
    // Named in main: a TEMP table of the same name on the restoring
    // connection would take the rows otherwise.
    r.hlava = (QStringLiteral("INSERT INTO main.") + jmeno + QLatin1Char('(') + vkladane.join(QLatin1Char(','))
               + QStringLiteral(") VALUES\r\n"))
                  .toUtf8();
    return r;
}

// Progress over the rows of all tables.
class Postup {
public:
    explicit Postup(const Prubeh& prubeh) : m_prubeh(prubeh) { m_hodiny.start(); }

    bool zacni(qint64 celkem)
    {
        m_celkem = celkem;
        return !m_prubeh.hlaseni || m_prubeh.hlaseni(stav());
    }
    // After each row; reading the clock after every 64th is enough.
    bool radek()
    {
        ++m_hotovo;
        if (!m_prubeh.hlaseni || (m_prubeh.intervalMs > 0 && (m_hotovo & 63) != 0)
            || m_hodiny.elapsed() < m_prubeh.intervalMs)
            return true;
        m_hodiny.restart();
        return m_prubeh.hlaseni(stav());
    }

    StavPrubehu stav() const
    {
        StavPrubehu s;
        s.radku = m_hotovo;
        s.celkem = m_celkem;
        return s;
    }

private:
    const Prubeh& m_prubeh;
    QElapsedTimer m_hodiny;
    qint64 m_hotovo = 0;
    qint64 m_celkem = 0;
};

// The rows of a table as INSERT statements, through the value writer (and
// handed on to its target before the function returns). False when
// cancelled.
bool zapisRadky(Spojeni& db, const RozvrhTabulky& rozvrh, HodnotySql& hodnoty, Postup& postup)
{
    const SqliteApi& api = sqlite::api();
    ZapisovacBajtu& w = hodnoty.vystup();
    Prikaz p = db.priprav(rozvrh.dotaz);
    sqlite3_stmt* s = p.get();
    const int sloupcu = api.sqlite3_column_count(s);
    qint64 vPrikazu = 0;
    qint64 bajtu = 0;
    int rc;
    while ((rc = api.sqlite3_step(s)) == SQLITE_ROW) {
        w.pridej(vPrikazu == 0 ? QByteArrayView(rozvrh.hlava) : QByteArrayView(",\r\n"));
        w.pridej('(');
        for (int i = 0; i < sloupcu; ++i) {
            if (i > 0)
                w.pridej(',');
            bajtu += hodnoty.zapis(s, i) + 8;
        }
        w.pridej(')');
        if (++vPrikazu >= kRadkuZalohy || bajtu >= kBajtuVPrikazu) {
            w.pridej(";\r\n");
            vPrikazu = 0;
            bajtu = 0;
        }
        if (!postup.radek())
            return false;
    }
    if (rc != SQLITE_DONE)
        throw db.chyba();
    if (vPrikazu > 0)
        w.pridej(";\r\n");
    hodnoty.vyprazdni();
    return true;
}

// The text ends inside a line comment (outside literals and quoted names).
bool konciKomentarem(QByteArrayView sql)
{
    char uvnitr = 0; // the quote that closes the literal or name we are in
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (uvnitr) {
            if (c == uvnitr)
                uvnitr = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            uvnitr = c;
        } else if (c == '[') {
            uvnitr = ']';
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const qsizetype konec = sql.indexOf('\n', i);
            if (konec < 0)
                return true;
            i = konec;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const qsizetype konec = sql.indexOf("*/", i + 2);
            if (konec < 0)
                return false;
            i = konec + 1;
        }
    }
    return false;
}

// A statement of the schema as stored, ended with ";". A text that the
// program did not make could end in a line comment, which would swallow a
// ";" on its line.
void zapisPrikaz(ZapisovacBajtu& w, QByteArrayView sql)
{
    w.pridej(sql);
    if (konciKomentarem(sql))
        w.pridej(kRadek);
    w.pridej(";\r\n");
}

// "CREATE TABLE x…" as "CREATE TABLE IF NOT EXISTS x…" (SQLite stores every
// table's text with that beginning).
void zapisKdyzNeni(ZapisovacBajtu& w, const QByteArray& sql)
{
    const QByteArrayView zacatek("CREATE TABLE ");
    if (sql.startsWith(zacatek)) {
        w.pridej(zacatek);
        w.pridej("IF NOT EXISTS ");
        zapisPrikaz(w, QByteArrayView(sql).sliced(zacatek.size()));
    } else {
        zapisPrikaz(w, sql);
    }
}

bool zacinaBezOhleduNaVelikost(const QString& text, const QString& zacatek)
{
    return text.startsWith(zacatek, Qt::CaseInsensitive);
}

// An index or a trigger, created in main: unqualified, SQLite would put it
// on a TEMP table of the same name on the restoring connection. SQLite
// stores the text from the object's name on behind a fixed beginning, and
// stores it so again (without "main.") when the script runs.
void zapisVMain(ZapisovacBajtu& w, QByteArrayView sql)
{
    for (const char* zacatek : {"CREATE INDEX ", "CREATE UNIQUE INDEX ", "CREATE TRIGGER "}) {
        const QByteArrayView z(zacatek);
        if (!sql.startsWith(z))
            continue;
        const QByteArrayView zbytek = sql.sliced(z.size());
        // A text written into sqlite_schema by hand may hold anything.
        if (zbytek.size() > 3 && qstrnicmp(zbytek.data(), 3, "IF ", 3) == 0)
            break;
        w.pridej(z);
        w.pridej("main.");
        zapisPrikaz(w, zbytek);
        return;
    }
    zapisPrikaz(w, sql);
}

} // namespace

bool Zaloha_SQL(Spojeni& db, const QString& soubor, const Prubeh& prubeh)
{
    if (!db.pripojeno())
        throw db.chyba();
    // One consistent state: a read transaction of its own, or a savepoint in
    // the one open. Nothing is written: rolling it back only ends the read.
    Transakce cteni(db);

    const std::vector<Objekt> objekty = objektySchematu(db);
    // The tables whose rows are written, with their layouts.
    std::vector<RozvrhTabulky> rozvrhy(objekty.size());
    QStringList virtualni;
    bool autoincrement = false;
    const auto jeTabulkaSRadky = [](const Objekt& o) { return o.typ == QLatin1String("table") && o.korenovaStrana != 0; };
    for (size_t i = 0; i < objekty.size(); ++i)
        if (jeTabulkaSRadky(objekty[i])) {
            rozvrhy[i] = rozvrhTabulky(db, objekty[i].jmeno);
            autoincrement = autoincrement || rozvrhy[i].autoincrement;
        }

    Postup postup(prubeh);
    if (!postup.zacni(-1))
        return false;
    qint64 celkem = 0;
    for (size_t i = 0; i < objekty.size(); ++i)
        if (jeTabulkaSRadky(objekty[i]))
            celkem += cisloZDotazu(db, QStringLiteral("SELECT count(*) FROM main.") + uvozIdentifikator(objekty[i].jmeno));
    if (!postup.zacni(celkem))
        return false;

    // The database's text encoding: a UTF-16 database makes a UTF-16 copy
    // (SQLite takes this only while the database is still empty), and its
    // texts are written as the bytes it stores where UTF-8 cannot carry them.
    QByteArray kodovani;
    {
        Prikaz p = db.priprav(QStringLiteral("PRAGMA main.encoding"));
        kodovani = p.krok() ? textUtf8(p, 0) : QByteArray();
    }
    const bool utf16 = !kodovani.isEmpty() && kodovani != "UTF-8";
    SouborExportu cil(soubor);
    ZapisovacBajtu& w = cil.vystup();
    HodnotySql hodnoty(w, !utf16                    ? KodovaniDatabaze::Utf8
                          : kodovani == "UTF-16be" ? KodovaniDatabaze::Utf16be
                                                   : KodovaniDatabaze::Utf16le);
    w.pridej("PRAGMA foreign_keys=OFF;\r\nBEGIN TRANSACTION;\r\n");
    if (utf16) {
        w.pridej("PRAGMA encoding=");
        sqlRetezec(w, kodovani);
        w.pridej(";\r\n");
    }
    // Like the encoding, the page size and auto_vacuum take effect while the
    // restored database is still empty.
    for (const char* nastaveni : {"page_size", "auto_vacuum", "user_version", "application_id"}) {
        const qint64 hodnota = cisloZDotazu(db, QStringLiteral("PRAGMA main.") + QLatin1String(nastaveni));
        w.pridej(QStringLiteral("PRAGMA %1=%2;\r\n").arg(QLatin1String(nastaveni)).arg(hodnota).toUtf8());
    }

    // Everything comes in the order of sqlite_schema, so that the restored
    // database lists its objects as the original does. What an object needs
    // comes before it there (SQLite reads a schema in that order and
    // refuses an index or a trigger ahead of its table or view), and a table
    // is written with its rows before anything behind it: a trigger never
    // fires on the restored rows.
    int sekvence = -1;
    for (size_t i = 0; i < objekty.size(); ++i) {
        const Objekt& o = objekty[i];
        if (o.typ != QLatin1String("table")) {
            // An index that SQLite makes itself has no text.
            if (o.typ == QLatin1String("view"))
                zapisPrikaz(w, o.sql);
            else if (!o.sql.isEmpty())
                zapisVMain(w, o.sql);
            continue;
        }
        if (o.korenovaStrana == 0) {
            w.pridej("PRAGMA writable_schema=ON;\r\n"
                     "INSERT INTO main.sqlite_schema(type,name,tbl_name,rootpage,sql) VALUES('table',");
            sqlRetezec(w, o.jmenoBajty);
            w.pridej(',');
            sqlRetezec(w, o.tabulkaBajty);
            w.pridej(",0,");
            sqlRetezec(w, o.sql);
            w.pridej(");\r\nPRAGMA writable_schema=RESET;\r\n");
            virtualni.append(o.jmeno + QLatin1Char('_'));
            continue;
        }
        if (o.jmeno.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0) {
            sekvence = int(i);
            if (!autoincrement) {
                w.pridej("PRAGMA writable_schema=ON;\r\n");
                zapisKdyzNeni(w, o.sql);
                w.pridej("PRAGMA writable_schema=OFF;\r\n");
            }
            continue; // its rows come after all others
        }
        if (o.jmeno.compare(QLatin1String("sqlite_stat1"), Qt::CaseInsensitive) == 0) {
            w.pridej("ANALYZE main.sqlite_schema;\r\n");
        } else if (zacinaBezOhleduNaVelikost(o.jmeno, QStringLiteral("sqlite_"))) {
            w.pridej("PRAGMA writable_schema=ON;\r\n");
            zapisKdyzNeni(w, o.sql);
            w.pridej("PRAGMA writable_schema=OFF;\r\n");
        } else if (std::any_of(virtualni.begin(), virtualni.end(),
                               [&](const QString& v) { return zacinaBezOhleduNaVelikost(o.jmeno, v); })) {
            zapisKdyzNeni(w, o.sql);
        } else {
            zapisPrikaz(w, o.sql);
        }
        if (!zapisRadky(db, rozvrhy[i], hodnoty, postup))
            return false;
    }
    if (sekvence >= 0) {
        w.pridej("DELETE FROM main.sqlite_sequence;\r\n");
        if (!zapisRadky(db, rozvrhy[size_t(sekvence)], hodnoty, postup))
            return false;
    }
    w.pridej("COMMIT;\r\n");
    cil.potvrd();
    return true;
}
