// Comment removal with SQLite as the oracle: for any text, the text as
// written and as cleaned, run statement by statement in two fresh in-memory
// databases with the same small schema, give the same rows, or both stop
// with an error at the same statement. SQLite understands comments itself.
//
// Left out on purpose: the trimming of characters 0 to 32 at both ends (so
// texts with control characters other than tab, LF, FF and CR are skipped:
// SQLite refuses those, the trimming would drop them); the re-joining of
// lines with CR LF behind a cut line comment (text values are compared with
// their line breaks folded to LF, and column names are not compared); the
// text SQLite keeps of a CREATE statement, comments and all (the "sql" column
// of its schema tables reads as NULL, pragmas are refused); SQLite's TCL-style parameters
// ("$v(…)", also with "@", ":" and "#"), whose parentheses may hold anything;
// and a NUL, which the program refuses before the run.
#include "podpora.h"

#include "sql/komentare.h"

#include <QRegularExpression>

namespace {

constexpr int kNejvicKroku = 2000; // progress calls of 100 steps each
constexpr int kNejvicRadku = 200;

const char kSchema[] =
    "CREATE TABLE t(a, b, ab); INSERT INTO t VALUES (1, 2, 3), ('x', NULL, 2.5);"
    "CREATE TABLE \"a--b\"(x); INSERT INTO \"a--b\" VALUES ('v');"
    "CREATE TABLE u(id INTEGER PRIMARY KEY, s TEXT); INSERT INTO u(s) VALUES ('a/*b'), ('--'), ('*/');";

// The stored text of CREATE statements reads as NULL; pragmas (which show
// the text of default values) are refused.
int povoleni(void*, int akce, const char* a, const char* b, const char*, const char*)
{
    if (akce == SQLITE_PRAGMA)
        return SQLITE_DENY;
    if (akce == SQLITE_READ && a && b && qstrnicmp(a, "sqlite_", 7) == 0 && qstricmp(b, "sql") == 0)
        return SQLITE_IGNORE;
    return SQLITE_OK;
}

int prubeh(void* kontext)
{
    return ++*static_cast<int*>(kontext) > kNejvicKroku;
}

QString slozKonceRadku(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// What SQLite makes of a text: per statement its rows (storage class and
// bytes of every value), then "error" if a statement failed.
QString beh(const QString& text, bool slozit)
{
    const SqliteApi& api = sqlite::api();
    static auto limit = reinterpret_cast<decltype(&sqlite3_limit)>(funkceSqlite("sqlite3_limit"));
    sqlite3* db = nullptr;
    if (api.sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, fuzzVfs()) != SQLITE_OK)
        poruseno("open", QString::fromUtf8(api.sqlite3_errmsg(db)));
    limit(db, SQLITE_LIMIT_LENGTH, 100000);
    limit(db, SQLITE_LIMIT_SQL_LENGTH, 100000);
    if (api.sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        poruseno("schema", QString::fromUtf8(api.sqlite3_errmsg(db)));
    static auto autorizace =
        reinterpret_cast<decltype(&sqlite3_set_authorizer)>(funkceSqlite("sqlite3_set_authorizer"));
    autorizace(db, povoleni, nullptr);
    pevnaNahoda();
    int kroku = 0;
    api.sqlite3_progress_handler(db, 100, prubeh, &kroku);

    const QByteArray utf8 = text.toUtf8();
    const char* z = utf8.constData();
    const char* const konec = z + utf8.size();
    QString vysledek;
    int radku = 0;
    while (z < konec) {
        sqlite3_stmt* s = nullptr;
        const char* zbytek = nullptr;
        if (api.sqlite3_prepare_v2(db, z, int(konec - z), &s, &zbytek) != SQLITE_OK) {
            api.sqlite3_finalize(s);
            vysledek += QStringLiteral("error\n");
            break;
        }
        if (!s) {
            if (zbytek <= z)
                break;
            z = zbytek;
            continue;
        }
        vysledek += QStringLiteral("statement\n");
        int rc;
        while ((rc = api.sqlite3_step(s)) == SQLITE_ROW && radku++ < kNejvicRadku) {
            for (int c = 0; c < api.sqlite3_column_count(s); ++c) {
                const int typ = api.sqlite3_column_type(s, c);
                const auto* data = reinterpret_cast<const char*>(typ == SQLITE_BLOB ? api.sqlite3_column_blob(s, c)
                                                                                    : api.sqlite3_column_text(s, c));
                const QString hodnota = QString::fromUtf8(data, api.sqlite3_column_bytes(s, c));
                vysledek += QString::number(typ) + QLatin1Char(':') + (slozit ? slozKonceRadku(hodnota) : hodnota)
                    + QLatin1Char('|');
            }
            vysledek += QLatin1Char('\n');
        }
        api.sqlite3_finalize(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            vysledek += QStringLiteral("error\n");
            break;
        }
        if (radku > kNejvicRadku)
            break;
        z = zbytek;
    }
    api.sqlite3_close_v2(db);
    return vysledek;
}

bool vynechat(const QString& text)
{
    for (const QChar z : text) {
        const char16_t u = z.unicode();
        if (u < 32 && u != '\t' && u != '\n' && u != '\f' && u != '\r')
            return true;
    }
    static const QRegularExpression tcl(QStringLiteral("[$@:#][0-9A-Za-z_$:\\x{80}-\\x{10FFFF}]*\\("));
    return tcl.match(text).hasMatch();
}

// The map of origins, for any text: the same cleaned text, one entry more
// than its characters, never going back, each character the one it stands
// for, or a blank for a comment or for trimmed blanks, or the CR or LF of a
// line break written anew.
void zkontrolujPuvod(const QString& text, const QString& cisty)
{
    QString sPuvodem = text;
    QList<qsizetype> puvod;
    Odstranit_Komentare(sPuvodem, puvod);
    const auto chyba = [&](const char* co) {
        poruseno("each cleaned character knows where it came from",
                 QStringLiteral("%1\ntext:     %2\ncleaned:  %3").arg(QLatin1String(co), citelne(text.toUtf8()),
                                                                   citelne(cisty.toUtf8())));
    };
    if (sPuvodem != cisty || puvod.size() != cisty.size() + 1)
        chyba("another text or another length");
    for (qsizetype i = 0; i < cisty.size(); ++i) {
        const qsizetype j = puvod.at(i);
        if (j < 0 || j >= text.size() || (i > 0 && j < puvod.at(i - 1)))
            chyba("a place outside the text or going back");
        const QChar c = cisty.at(i), z = text.at(j);
        const bool konecRadku = (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            && (z == QLatin1Char('\r') || z == QLatin1Char('\n'));
        const bool mezera = c == QLatin1Char(' ') && (z.unicode() <= 32 || text.mid(j).startsWith(QLatin1String("/*")));
        if (c != z && !konecRadku && !mezera)
            chyba("a character that stands for another");
    }
    if (puvod.constLast() > text.size())
        chyba("the end beyond the text");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    fuzzVfs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost)
{
    if (velikost > 2000)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(velikost));
    QString cisty = text;
    Odstranit_Komentare(cisty);
    zkontrolujPuvod(text, cisty);
    if (vynechat(text))
        return -1;
    const bool slozit = text.contains(QLatin1String("--"));
    const QString napsany = beh(text, slozit);
    const QString vycisteny = beh(cisty, slozit);
    if (napsany != vycisteny)
        poruseno("the cleaned text runs as the text",
                 QStringLiteral("text:     %1\ncleaned:  %2\nruns as:\n%3\ncleaned runs as:\n%4")
                     .arg(citelne(text.toUtf8()), citelne(cisty.toUtf8()), napsany, vycisteny));
    return 0;
}
