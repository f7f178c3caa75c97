/*
 * Sets up each newly opened connection: one schema setting and four limits, then a single read of
 * the file's schema under tighter limits. It also explains in Czech the SQLite messages that these
 * limits cause. nastavSpojeni runs first. prectiSchema then lowers the two length limits for the
 * read and sets them back to the values nastavSpojeni chose.
 */
#include "sqlite/ochrana_spojeni.h"

#include <QLocale>
#include <QRegularExpression>

namespace ochrana {

void nastavSpojeni(const SqliteApi& api, sqlite3* db)
{
    // The zero turns trusted schema off; no pointer is given for SQLite to report the resulting
    // state.
    api.sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    api.sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kNejdelsiHodnota);
    api.sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kNejdelsiPrikaz);
    api.sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, kNejhlubsiVyraz);
    api.sqlite3_limit(db, SQLITE_LIMIT_VDBE_OP, kNejviceInstrukci);
}

QString prectiSchema(const SqliteApi& api, sqlite3* db)
{
    // With kNejdelsiPrikazSchematu at 1 500 000, schema statements are capped at that many bytes
    // and values at 3 000 000.
    api.sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kNejdelsiPrikazSchematu);
    api.sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 2 * kNejdelsiPrikazSchematu);
    // Asking for a table's existence reads every schema of the connection
    // and sends no SQL.
    const int rc = api.sqlite3_table_column_metadata(db, "main", "sqlite_schema", nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr);
    // Only the message matters from here on; success leaves it empty.
    const QString zprava = rc == SQLITE_OK ? QString() : QString::fromUtf8(api.sqlite3_errmsg(db));
    // Both limits are set back whatever the read gave, so the connection always ends with the full
    // limits.
    api.sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, kNejdelsiPrikaz);
    api.sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kNejdelsiHodnota);
    // A text over the value limit is not read ("string or blob too big"); a
    // statement over the statement limit stops the parser, which SQLite
    // words "malformed database schema (name) - string or blob too big".
    static const QRegularExpression parser(
        QStringLiteral("^malformed database schema \\((.*)\\) - string or blob too big$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch shoda = parser.match(zprava);
    // An empty message or any other error gives no refusal; the file opens and that trouble shows
    // later.
    if (zprava != QLatin1String("string or blob too big") && !shoda.hasMatch())
        return {};
    // The captured group is the object name SQLite put in the message; dots also match line
    // breaks, so a name with a newline is still caught.
    const QString objekt = shoda.hasMatch() ? QStringLiteral(" (objekt „%1“)").arg(shoda.captured(1)) : QString();
    return QStringLiteral("Schéma souboru obsahuje příkaz delší než %1 bajtů%2. SQLite při čtení schématu "
                          "sestavuje každý jeho výraz, což by u tak dlouhého příkazu trvalo neúměrně dlouho a "
                          "spotřebovalo mnoho paměti; takový soubor program neotevře.")
        .arg(QLocale().toString(kNejdelsiPrikazSchematu), objekt);
}

QString vysvetleni(const QString& zpravaSqlite)
{
    // Matched by its beginning, as SQLite's message goes on to name what was used.
    if (zpravaSqlite.startsWith(QLatin1String("unsafe use of")))
        return QStringLiteral("\r\nSchéma souboru volá funkci nebo virtuální tabulku, kterou program v pohledech, "
                              "spouštích a výrazech schématu nepovoluje. Pokud souboru důvěřujete, spusťte nejdřív "
                              "PRAGMA trusted_schema = ON.");
    // Exact matches only; each number is formatted with the default locale's digit grouping.
    if (zpravaSqlite == QLatin1String("string or blob too big"))
        return QStringLiteral("\r\nHodnota nebo řádek by měly víc než %1 bajtů, a tolik program nedovolí.")
            .arg(QLocale().toString(kNejdelsiHodnota));
    if (zpravaSqlite == QLatin1String("statement too long"))
        return QStringLiteral("\r\nPříkaz má víc než %1 bajtů.").arg(QLocale().toString(kNejdelsiPrikaz));
    // Going over the instruction limit is reported under the same message as memory running out,
    // so both causes are named.
    if (zpravaSqlite == QLatin1String("out of memory"))
        return QStringLiteral("\r\nDošla paměť, nebo je příkaz tak složitý, že by měl víc než %1 instrukcí.")
            .arg(QLocale().toString(kNejviceInstrukci));
    return {};
}

} // namespace ochrana
