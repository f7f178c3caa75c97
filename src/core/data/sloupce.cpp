/*
 * For each result column of a prepared statement, finds the database, table and column it was read
 * from, whether that column is NOT NULL, and whether it is the table's rowid alias. puvodSloupcu
 * reads the origins through the column metadata calls of the loaded API. Only when every named
 * origin is one table does it ask jeAliasRowid about each column. jeAliasRowid joins the declared
 * type and key flag with a count of the table's key indexes.
 */
#include "data/sloupce.h"

#include "sqlite/sqlite_api.h"

#include <QSet>
#include <utility>

bool jeAliasRowid(sqlite3* db, const QByteArray& databaze, const QByteArray& tabulka,
                  const QByteArray& sloupec)
{
    const SqliteApi& api = sqlite::api();
    const char* deklarace = nullptr;
    int jeKlic = 0;
    // A failed lookup, such as an unknown table or column, counts as no alias. The type must equal
    // INTEGER ignoring case, so "INT" or "INTEGER(8)" does not qualify.
    if (api.sqlite3_table_column_metadata(db, databaze.constData(), tabulka.constData(),
                                          sloupec.constData(), &deklarace, nullptr, nullptr,
                                          &jeKlic, nullptr)
            != SQLITE_OK
        || !jeKlic || !deklarace || QByteArray(deklarace).toUpper() != "INTEGER")
        return false;
    // A rowid table whose key is the rowid keeps no index for it; a composite
    // key, a key declared DESC and a WITHOUT ROWID table's key all have one.
    sqlite3_stmt* s = nullptr;
    static constexpr char kDotaz[] =
        "SELECT count(*) FROM pragma_index_list(?1, ?2) WHERE origin = 'pk'";
    // When the prepare fails, SQLite leaves s null, and finalizing a null statement does nothing.
    if (api.sqlite3_prepare_v2(db, kDotaz, -1, &s, nullptr) != SQLITE_OK) {
        api.sqlite3_finalize(s);
        return false;
    }
    api.sqlite3_bind_text(s, 1, tabulka.constData(), int(tabulka.size()), SQLITE_TRANSIENT);
    api.sqlite3_bind_text(s, 2, databaze.constData(), int(databaze.size()), SQLITE_TRANSIENT);
    // A step that returns no row also yields false.
    const bool alias = api.sqlite3_step(s) == SQLITE_ROW && api.sqlite3_column_int64(s, 0) == 0;
    api.sqlite3_finalize(s);
    return alias;
}

std::vector<PuvodSloupce> puvodSloupcu(sqlite3* db, sqlite3_stmt* prikaz)
{
    const SqliteApi& api = sqlite::api();
    const int n = api.sqlite3_column_count(prikaz);
    std::vector<PuvodSloupce> puvod(static_cast<size_t>(n));
    QSet<std::pair<QByteArray, QByteArray>> tabulky;
    if (!api.sqlite3_column_database_name || !api.sqlite3_column_table_name || !api.sqlite3_column_origin_name)
        return puvod;
    for (int c = 0; c < n; ++c) {
        PuvodSloupce& p = puvod[size_t(c)];
        const char* d = api.sqlite3_column_database_name(prikaz, c);
        const char* t = api.sqlite3_column_table_name(prikaz, c);
        const char* s = api.sqlite3_column_origin_name(prikaz, c);
        // An expression or aggregate column has no origin; it keeps empty names and both flags
        // false.
        if (!d || !t || !s)
            continue;
        p.databaze = d;
        p.tabulka = t;
        p.sloupec = s;
        tabulky.insert({p.databaze, p.tabulka});
        int notNull = 0;
        if (api.sqlite3_table_column_metadata(db, d, t, s, nullptr, nullptr, &notNull, nullptr,
                                              nullptr)
            == SQLITE_OK)
            p.notNull = notNull != 0;
    }
    // Zero pairs (pure expressions) or several (a join of different tables) mean no alias is
    // marked.
    if (tabulky.size() != 1)
        return puvod;
    int alias = -1;
    int vyskytu = 0;
    for (int c = 0; c < n; ++c) {
        const PuvodSloupce& p = puvod[size_t(c)];
        if (!p.sloupec.isEmpty() && jeAliasRowid(db, p.databaze, p.tabulka, p.sloupec)) {
            alias = c;
            ++vyskytu;
        }
    }
    // In "SELECT id, id FROM t" the alias is found twice, so neither column is marked.
    if (vyskytu == 1)
        puvod[size_t(alias)].aliasRowid = true;
    return puvod;
}
