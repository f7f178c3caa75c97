/*
 * Checks how odvodTypPole picks a TypPole from a declared column type, a flag for the primary key
 * and the storage class of a value. velikostPole then gives the field size from that type and the
 * same declaration. The data rows cover case, lengths, precision and scale, and columns from
 * expressions with an empty declaration, where the storage class decides. Further slots pin the
 * enum's order through jmenoTypu and which types jeCiselny counts as numeric.
 */
#include "data/typ_pole.h"

#include <sqlite3.h>

#include <QTest>

// Lets TypPole be used as a QTest data column.
Q_DECLARE_METATYPE(TypPole)

class TestTypPole : public QObject {
    Q_OBJECT
private slots:
    void odvozeni_data()
    {
        QTest::addColumn<QString>("deklarace");
        QTest::addColumn<bool>("klic");
        QTest::addColumn<int>("ulozeni");
        QTest::addColumn<TypPole>("typ");
        QTest::addColumn<int>("velikost");
        using enum TypPole;
        // Every row with a declaration passes SQLITE_NULL, showing that the declaration alone
        // decides there.
        const int n = SQLITE_NULL;
        QTest::newRow("INTEGER") << "INTEGER" << false << n << ftInteger << 0;
        // With the key flag only INTEGER, in any case, becomes ftAutoInc. INT stays ftInteger.
        QTest::newRow("INTEGER primary key") << "INTEGER" << true << n << ftAutoInc << 0;
        QTest::newRow("integer lower case key") << "integer" << true << n << ftAutoInc << 0;
        QTest::newRow("INT key is not auto-increment") << "INT" << true << n << ftInteger << 0;
        QTest::newRow("BIGINT") << "BIGINT" << false << n << ftLargeint << 0;
        QTest::newRow("LARGEINT") << "LARGEINT" << false << n << ftLargeint << 0;
        QTest::newRow("SMALLINT") << "SMALLINT" << false << n << ftSmallint << 0;
        QTest::newRow("TINYINT") << "tinyint" << false << n << ftSmallint << 0;
        QTest::newRow("WORD") << "WORD" << false << n << ftWord << 0;
        QTest::newRow("BOOLEAN") << "BOOLEAN" << false << n << ftBoolean << 0;
        QTest::newRow("REAL") << "REAL" << false << n << ftFloat << 0;
        QTest::newRow("DOUBLE PRECISION") << "DOUBLE PRECISION" << false << n << ftFloat << 0;
        QTest::newRow("FLOAT") << "FLOAT" << false << n << ftFloat << 0;
        QTest::newRow("TIMESTAMP") << "TIMESTAMP" << false << n << ftDateTime << 0;
        QTest::newRow("DATETIME") << "DATETIME" << false << n << ftDateTime << 0;
        QTest::newRow("DATE") << "DATE" << false << n << ftDate << 0;
        QTest::newRow("TIME") << "TIME" << false << n << ftTime << 0;
        QTest::newRow("MONEY") << "MONEY" << false << n << ftCurrency << 0;
        QTest::newRow("VARCHAR(20)") << "VARCHAR(20)" << false << n << ftString << 20;
        // Without a length the size is 255, and a larger declared length is capped at 32767.
        QTest::newRow("VARCHAR without length") << "VARCHAR" << false << n << ftString << 255;
        QTest::newRow("VARCHAR too long") << "VARCHAR(100000)" << false << n << ftString << 32767;
        QTest::newRow("CHAR(3)") << "CHAR(3)" << false << n << ftFixedChar << 3;
        QTest::newRow("CHARACTER") << "CHARACTER(5)" << false << n << ftFixedChar << 5;
        // The size is the scale. Precision chooses the type: 10 and 15 give ftBCD, 17 and 20 give
        // ftFMTBcd. NUMERIC without a scale gives ftLargeint up to 18 digits, while DECIMAL(20)
        // gives ftFMTBcd.
        QTest::newRow("DECIMAL(10,2)") << "DECIMAL(10,2)" << false << n << ftBCD << 2;
        QTest::newRow("NUMERIC(20,6)") << "NUMERIC(20,6)" << false << n << ftFMTBcd << 6;
        QTest::newRow("NUMERIC") << "NUMERIC" << false << n << ftLargeint << 0;
        QTest::newRow("NUMERIC(18)") << "NUMERIC(18)" << false << n << ftLargeint << 0;
        QTest::newRow("DECIMAL(20)") << "DECIMAL(20)" << false << n << ftFMTBcd << 0;
        QTest::newRow("DECIMAL(17,2)") << "DECIMAL(17,2)" << false << n << ftFMTBcd << 2;
        QTest::newRow("DECIMAL(15,1)") << "DECIMAL(15,1)" << false << n << ftBCD << 1;
        QTest::newRow("TEXT") << "TEXT" << false << n << ftMemo << 0;
        QTest::newRow("CLOB") << "CLOB" << false << n << ftMemo << 0;
        QTest::newRow("BLOB") << "BLOB" << false << n << ftBlob << 0;
        QTest::newRow("NCHAR") << "NCHAR(4)" << false << n << ftFixedWideChar << 4;
        QTest::newRow("NVARCHAR") << "NVARCHAR(9)" << false << n << ftWideString << 9;
        QTest::newRow("NCLOB") << "NCLOB" << false << n << ftWideMemo << 0;
        QTest::newRow("VARBINARY") << "VARBINARY(8)" << false << n << ftVarBytes << 8;
        QTest::newRow("BINARY") << "BINARY" << false << n << ftBytes << 255;
        // An empty declaration falls back to the storage class. Text and NULL both give ftString
        // of 255.
        QTest::newRow("expression, integer value") << "" << false << int(SQLITE_INTEGER) << ftLargeint << 0;
        QTest::newRow("expression, real value") << "" << false << int(SQLITE_FLOAT) << ftFloat << 0;
        QTest::newRow("expression, blob value") << "" << false << int(SQLITE_BLOB) << ftBlob << 0;
        QTest::newRow("expression, text value") << "" << false << int(SQLITE_TEXT) << ftString << 255;
        QTest::newRow("expression, NULL") << "" << false << n << ftString << 255;
        // An unrecognised declaration falls back to the storage class as well.
        QTest::newRow("unknown declared type") << "STRING" << false << int(SQLITE_INTEGER) << ftLargeint << 0;
    }
    void odvozeni()
    {
        QFETCH(QString, deklarace);
        QFETCH(bool, klic);
        QFETCH(int, ulozeni);
        QFETCH(TypPole, typ);
        QFETCH(int, velikost);
        const TypPole t = odvodTypPole(deklarace, klic, ulozeni);
        // Compared by name so that a failure prints readable type names.
        QCOMPARE(jmenoTypu(t), jmenoTypu(typ));
        // The size needs the declaration as well as the type, because lengths and scales are read
        // from it.
        QCOMPARE(velikostPole(t, deklarace), velikost);
    }

    void jmenaVPoradi()
    {
        QCOMPARE(jmenoTypu(TypPole::ftUnknown), QStringLiteral("ftUnknown"));
        QCOMPARE(jmenoTypu(TypPole::ftLargeint), QStringLiteral("ftLargeint"));
        QCOMPARE(jmenoTypu(TypPole::ftWideMemo), QStringLiteral("ftWideMemo"));
        // The enum order is fixed: ftWideMemo is 39, and the names follow the same order.
        QCOMPARE(int(TypPole::ftWideMemo), 39);
    }

    void ciselneTypy()
    {
        using enum TypPole;
        // ftBCD counts as numeric but ftFMTBcd does not, and neither does ftBoolean.
        for (TypPole t : {ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftAutoInc, ftLargeint})
            QVERIFY(jeCiselny(t));
        for (TypPole t : {ftString, ftMemo, ftBoolean, ftDate, ftTime, ftDateTime, ftFMTBcd, ftBlob})
            QVERIFY(!jeCiselny(t));
    }
};

// No application object is created, as these tests use no signals or files.
QTEST_APPLESS_MAIN(TestTypPole)
#include "test_typ_pole.moc"
