#pragma once

#include <QString>

// Field types of result columns. The order is the order of their names in
// the dataset information window.
enum class TypPole {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString,
    ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant,
    ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo
};

// "ftInteger" and so on.
QString jmenoTypu(TypPole typ);

// Storage class of a value as SQLite reports it (SQLITE_INTEGER ... SQLITE_NULL).
// The field type of a column: from its declared type; a column declared
// exactly INTEGER that is the rowid alias of the one table the query reads
// (see puvodSloupcu) is ftAutoInc; a column whose declared type says nothing takes the storage class
// of its value in the first row (ulozeniPrvniHodnoty).
TypPole odvodTypPole(const QString& deklarovanyTyp, bool aliasRowid, int ulozeniPrvniHodnoty);

// Whether the declared type names a field type of its own (one that
// odvodTypPole finds without the first row's value).
bool typZDeklarace(const QString& deklarovanyTyp);

// Size of a field: the declared length of string and byte types (255 when
// none, at most 32767), the declared scale of BCD types, else 0.
int velikostPole(TypPole typ, const QString& deklarovanyTyp);

// Types whose values the JSON and SQL writers treat as numbers.
bool jeCiselny(TypPole typ);
bool jeTextovy(TypPole typ);
bool jeBinarni(TypPole typ);
