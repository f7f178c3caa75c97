/*
 * Checks the text helpers with Qt Test, without an application object. Table-driven rows cover
 * parsing numbers and splitting on "|", and each _data slot feeds the slot of the same name
 * through QFETCH. Direct checks cover repeating a character, yes/no text and trimming.
 */
#include "text/textove_funkce.h"

#include <QTest>

class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void textNaCislo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cislo");
        // As these rows expect, every digit counts wherever it stands, so "a1b2c3" gives 123 and
        // "3.5" gives 35. A sign counts only once and only in front; otherwise the result is 0.
        QTest::newRow("digits behind a word") << "12 ks" << 12;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("letters only") << "abc" << 0;
        QTest::newRow("sign in the middle") << "1-2" << 0;
        QTest::newRow("sign at the end") << "5-" << 0;
        QTest::newRow("two signs") << "--5" << 0;
        QTest::newRow("sign alone") << "+" << 0;
        QTest::newRow("explicit plus") << "+35" << 35;
        // Values outside the int32 range give 0 rather than wrapping, while both ends of the range
        // still parse.
        QTest::newRow("eleven nines") << "99999999999" << 0;
        QTest::newRow("int32 max") << "2147483647" << 2147483647;
        // The LL suffix does the negation in long long, because 2147483648 does not fit in int.
        QTest::newRow("int32 min") << "-2147483648" << int(-2147483648LL);
        QTest::newRow("just beyond int32") << "2147483648" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("digits scattered") << "a1b2c3" << 123;
        QTest::newRow("decimal point dropped") << "3.5" << 35;
    }
    void textNaCislo()
    {
        QFETCH(QString, text);
        QFETCH(int, cislo);
        QCOMPARE(Text_NaCislo(text), cislo);
    }

    void rozdelText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("kusy");
        // An empty text and each bar at an edge or doubled yield an empty item.
        QTest::newRow("empty text gives one empty item") << "" << QStringList{""};
        QTest::newRow("trailing bar") << "a|" << QStringList{"a", ""};
        QTest::newRow("leading bar") << "|a" << QStringList{"", "a"};
        QTest::newRow("double bar") << "a||b" << QStringList{"a", "", "b"};
        QTest::newRow("captions") << "Poř.|Název" << QStringList{"Poř.", "Název"};
        QTest::newRow("no bar") << "abc" << QStringList{"abc"};
    }
    void rozdelText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, kusy);
        // The list starts non-empty, so the test shows that Rozdel_Text replaces its content
        // rather than appending to it.
        QStringList seznam{"stale item"};
        Rozdel_Text(text, seznam);
        QCOMPARE(seznam, kusy);
    }

    void opakujText()
    {
        QCOMPARE(Opakuj_Text(QLatin1Char('='), 50), QString(50, QLatin1Char('=')));
        QCOMPARE(Opakuj_Text(QLatin1Char('='), 50).size(), 50);
        // Zero and negative counts both give an empty string.
        QCOMPARE(Opakuj_Text(QLatin1Char('='), 0), QString());
        QCOMPARE(Opakuj_Text(QLatin1Char('='), -3), QString());
    }

    void logickaNaText()
    {
        QCOMPARE(Logicka_NaText(true), QStringLiteral("ano"));
        QCOMPARE(Logicka_NaText(false), QStringLiteral("ne"));
    }

    void orizniOdstraniRidiciZnaky()
    {
        // The control characters \x01 and \x1f are trimmed with the blanks, but the inner space
        // stays.
        QCOMPARE(orizni(QStringLiteral("\t\r\n  a b \x01\x1f ")), QStringLiteral("a b"));
        QCOMPARE(orizni(QStringLiteral(" \n ")), QString());
        // The no-break space U+00A0 is not trimmed.
        QCOMPARE(orizni(QStringLiteral("\u00a0x\u00a0")), QStringLiteral("\u00a0x\u00a0"));
    }
};

QTEST_APPLESS_MAIN(TestTextHelpers)
#include "test_textove_funkce.moc"
