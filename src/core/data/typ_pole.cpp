/*
 * Maps a column's declared SQL type, rowid-alias status and first stored value to a TypPole field
 * type, and gives names, sizes and the numeric, text or binary class of field types. odvodTypPole
 * and typZDeklarace trim and upper-case the declaration and match it by prefix against one ordered
 * table. NUMERIC and DECIMAL are then refined by precision and scale. Only a declaration with no
 * known prefix falls back to the storage class.
 */
#include "data/typ_pole.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <array>
#include <limits>
#include <utility>

QString jmenoTypu(TypPole typ)
{
    // Indexed by the enum's value, so this list must keep the order and count of the TypPole
    // enumerators.
    static const char* const jmena[] = {
        "ftUnknown", "ftString", "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat",
        "ftCurrency", "ftBCD", "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes",
        "ftAutoInc", "ftBlob", "ftMemo", "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle",
        "ftTypedBinary", "ftCursor", "ftFixedChar", "ftWideString", "ftLargeint", "ftADT",
        "ftArray", "ftReference", "ftDataSet", "ftOraBlob", "ftOraClob", "ftVariant",
        "ftInterface", "ftIDispatch", "ftGuid", "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar",
        "ftWideMemo"};
    return QLatin1String(jmena[static_cast<int>(typ)]);
}

namespace {

// Precision and scale from "NUMERIC(p,s)"; -1 where not given.
std::pair<int, int> presnostAMeritko(const QString& deklarace)
{
    // Takes the first parenthesised group anywhere in the text: "(10)" gives (10,-1) and "( 12 , 3
    // )" gives (12,3). "(max)" does not match and gives (-1,-1).
    static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const auto shoda = re.match(deklarace);
    if (!shoda.hasMatch())
        return {-1, -1};
    // A number too long for an int counts as the largest one.
    const auto cislo = [](QStringView cislice) {
        bool ok = false;
        const int n = cislice.toInt(&ok);
        return ok ? n : std::numeric_limits<int>::max();
    };
    const int p = cislo(shoda.capturedView(1));
    const int s = shoda.capturedView(2).isEmpty() ? -1 : cislo(shoda.capturedView(2));
    return {p, s};
}

// The field type that a declared type's start names, or ftUnknown.
TypPole typPredpony(const QString& t)
{
    using enum TypPole;
    // The first matching prefix wins, so order matters. "TIMESTAMP" must come before "TIME" and
    // "DATETIME" before "DATE". "INT" also takes "INTEGER" and "INT8".
    static const std::pair<const char*, TypPole> predpony[] = {
        {"INT", ftInteger}, {"LARGEINT", ftLargeint}, {"BIGINT", ftLargeint},
        {"SMALLINT", ftSmallint}, {"TINYINT", ftSmallint}, {"WORD", ftWord},
        {"BOOLEAN", ftBoolean}, {"REAL", ftFloat}, {"FLOAT", ftFloat}, {"DOUBLE", ftFloat},
        {"TIMESTAMP", ftDateTime}, {"DATETIME", ftDateTime}, {"DATE", ftDate}, {"TIME", ftTime},
        {"CURRENCY", ftCurrency}, {"MONEY", ftCurrency}, {"VARCHAR", ftString},
        {"CHAR", ftFixedChar}, {"NUMERIC", ftBCD}, {"DECIMAL", ftBCD}, {"TEXT", ftMemo},
        {"CLOB", ftMemo}, {"BLOB", ftBlob}, {"NCHAR", ftFixedWideChar},
        {"NVARCHAR", ftWideString}, {"NCLOB", ftWideMemo}, {"VARBINARY", ftVarBytes},
        {"BINARY", ftBytes}};
    if (!t.isEmpty())
        for (const auto& [predpona, kandidat] : predpony)
            if (t.startsWith(QLatin1String(predpona)))
                return kandidat;
    return ftUnknown;
}

} // namespace

bool typZDeklarace(const QString& deklarovanyTyp)
{
    // An empty declaration or "ANY" gives false, so such a column's type would rest on a value.
    return typPredpony(deklarovanyTyp.trimmed().toUpper()) != TypPole::ftUnknown;
}

TypPole odvodTypPole(const QString& deklarovanyTyp, bool aliasRowid, int ulozeniPrvniHodnoty)
{
    const QString t = deklarovanyTyp.trimmed().toUpper();
    using enum TypPole;
    TypPole typ = typPredpony(t);
    // Only the exact word INTEGER can be the alias; "INT PRIMARY KEY" stays ftInteger.
    if (typ == ftInteger && t == QLatin1String("INTEGER") && aliasRowid)
        return ftAutoInc;
    // Plain "NUMERIC" is taken as (18,0), which gives ftLargeint. "DECIMAL(10,2)" gives ftBCD.
    // "NUMERIC(10,6)" (scale above 4) and "NUMERIC(20)" (20 integer digits, above 14) give
    // ftFMTBcd.
    if (typ == ftBCD) {
        auto [p, s] = presnostAMeritko(t);
        const int presnost = p < 0 ? 18 : p;
        const int meritko = s < 0 ? 0 : s;
        if (presnost <= 18 && meritko == 0)
            return ftLargeint;
        if (meritko > 4 || presnost - meritko > 14)
            return ftFMTBcd;
        return ftBCD;
    }
    if (typ != ftUnknown)
        return typ;
    // Reached only for a declaration with no known prefix; text, NULL and any other code give
    // ftString.
    switch (ulozeniPrvniHodnoty) {
    case SQLITE_INTEGER: return ftLargeint;
    case SQLITE_FLOAT: return ftFloat;
    case SQLITE_BLOB: return ftBlob;
    default: return ftString;
    }
}

int velikostPole(TypPole typ, const QString& deklarovanyTyp)
{
    using enum TypPole;
    switch (typ) {
    case ftString:
    case ftBytes:
    case ftVarBytes:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar: {
        // "VARCHAR(40)" gives 40 and "CHAR" gives 255. "VARCHAR(100000)" is capped at 32767, as is
        // a digit string too long for an int.
        const int delka = presnostAMeritko(deklarovanyTyp).first;
        if (delka < 0)
            return 255;
        return qMin(delka, 32767);
    }
    case ftBCD:
    case ftFMTBcd:
        // "DECIMAL(10,2)" gives 2; with no scale the size is 0.
        return qMax(0, presnostAMeritko(deklarovanyTyp).second);
    default:
        return 0;
    }
}

bool jeCiselny(TypPole typ)
{
    using enum TypPole;
    switch (typ) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD:
    case ftAutoInc: case ftLargeint:
        return true;
    default:
        return false;
    }
}

bool jeTextovy(TypPole typ)
{
    using enum TypPole;
    switch (typ) {
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftMemo:
    case ftWideMemo:
        return true;
    default:
        return false;
    }
}

bool jeBinarni(TypPole typ)
{
    using enum TypPole;
    return typ == ftBlob || typ == ftBytes || typ == ftVarBytes;
}
