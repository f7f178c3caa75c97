#include "editor/editor_sql.h"
#include "hlavni/hlavni.h"
#include "aplikace/ikony.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "sql/vzory.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using SB = QsciScintillaBase;

namespace {

QColor barvaStylu(QsciScintilla* e, int styl, unsigned zprava = SB::SCI_STYLEGETFORE)
{
    const long bgr = e->SendScintilla(zprava, static_cast<unsigned long>(styl));
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// QScintilla passes Qt's font weight as a negative Scintilla weight; the
// editor's own bold setting is a positive one.
bool tucne(QsciScintilla* e, int styl)
{
    return qAbs(e->SendScintilla(SB::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(styl))) > 400;
}

bool kurziva(QsciScintilla* e, int styl)
{
    return e->SendScintilla(SB::SCI_STYLEGETITALIC, static_cast<unsigned long>(styl)) != 0;
}

long pozice(QsciScintilla* e)
{
    return e->SendScintilla(SB::SCI_GETCURRENTPOS);
}

QList<int> radkySeZnackou(QsciScintilla* e, int z)
{
    QList<int> radky;
    for (int r = e->markerFindNext(0, 1u << z); r >= 0; r = e->markerFindNext(r + 1, 1u << z))
        radky << r;
    return radky;
}

} // namespace

class TestEditory : public QObject {
    Q_OBJECT

    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QList<QsciScintilla*> vsechnyEditory() const
    {
        return {okno->SynEdit[0], okno->SynEdit[1], okno->SynEdit[2], okno->SynEdit[3],
                okno->SynEdit_log, okno->SynEdit_tab};
    }

    void zvolTabulku(const QStringList& tabulky, int index)
    {
        okno->CB_Tabulky->addItems(tabulky);
        okno->CB_Tabulky->setCurrentIndex(index);
    }

private slots:
    void init()
    {
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(AdresarProgramu());
        QVERIFY(okno->FormCreate());
    }
    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        QVERIFY(d->zaznamy.isEmpty());
        d.reset();
    }

    // ---- Template menu ------------------------------------------------------

    void polozkyVzoru()
    {
        QCOMPARE(okno->PMenu_SQL->actions().size(), kPocetVzoru);
        for (int i = 0; i < kPocetVzoru; ++i) {
            QAction* a = okno->MI[size_t(i)];
            QCOMPARE(okno->PMenu_SQL->actions().at(i), a);
            QCOMPARE(a->objectName(), QStringLiteral("MI%1").arg(i + 1));
            QCOMPARE(a->text(), Titulek_Vzoru(i));
            QCOMPARE(a->data().toInt(), i);
            QCOMPARE(a->icon().pixmap(16).toImage(), ikonaVzoru(i % 10).pixmap(16).toImage());
        }
        QCOMPARE(okno->MI[0]->text(), QStringLiteral("SELECT"));
        QCOMPARE(okno->MI[19]->text(), QStringLiteral("VACUUM"));
        QVERIFY(okno->MI[0]->icon().pixmap(16).toImage() != okno->MI[1]->icon().pixmap(16).toImage());
    }

    void textVzoruPodleZnacky()
    {
        // The tag, not the caption, chooses the text.
        okno->MI[0]->setData(19);
        okno->MI[0]->trigger();
        QCOMPARE(okno->SynEdit[0]->text(), QStringLiteral("PRAGMA auto_vacuum = FULL;"));
    }

    void vlozeni_data()
    {
        QTest::addColumn<int>("karta");
        QTest::addColumn<int>("polozka"); // index of MI
        QTest::addColumn<QStringList>("tabulky");
        QTest::addColumn<int>("zvolena");
        QTest::addColumn<QString>("predtim");
        QTest::addColumn<int>("kurzor"); // characters before the caret
        QTest::addColumn<QString>("potom");

        QTest::newRow("ALTER TABLE reaches tabulka1 inside a word")
            << 0 << 17 << QStringList{"zakaznici"} << 0 << "" << 0
            << "ALTER TABLE zakaznici \r\nRENAME TO new_zakaznici;";
        QTest::newRow("no table in the database")
            << 0 << 0 << QStringList{} << -1 << "" << 0 << "SELECT * FROM tabulka1";
        QTest::newRow("the chosen one of several tables")
            << 0 << 18 << QStringList{"a", "faktury", "b"} << 1 << "" << 0 << "DROP TABLE faktury;";
        QTest::newRow("SQL 3 tab") << 2 << 14 << QStringList{"zakaznici"} << 0 << "" << 0
                                   << "DELETE FROM zakaznici WHERE id = 1;";
        QTest::newRow("SQL 4 tab") << 3 << 0 << QStringList{"t"} << 0 << "" << 0 << "SELECT * FROM t";
        QTest::newRow("at the caret in the middle")
            << 1 << 4 << QStringList{"x"} << 0 << "AB\nCD" << 4 << "AB\nCSELECT * FROM x LIMIT 10;D";
        QTest::newRow("behind Czech text, Czech table")
            << 0 << 0 << QStringList{QStringLiteral("zákazníci")} << 0 << QStringLiteral("-- čeština\n") << 11
            << QStringLiteral("-- čeština\nSELECT * FROM zákazníci");
        QTest::newRow("table name with a blank quoted")
            << 0 << 17 << QStringList{"my table"} << 0 << "" << 0
            << "ALTER TABLE \"my table\" \r\nRENAME TO \"new_my table\";";
        QTest::newRow("table name holding a statement stays one name")
            << 1 << 18 << QStringList{"a", "x; DROP TABLE y"} << 1 << "" << 0 << "DROP TABLE \"x; DROP TABLE y\";";
        QTest::newRow("template without tabulka1 unchanged")
            << 0 << 10 << QStringList{"zakaznici"} << 0 << "" << 0 << Text_Vzoru(10);
        QTest::newRow("no line break added")
            << 0 << 19 << QStringList{} << -1 << "x" << 1 << "xPRAGMA auto_vacuum = FULL;";
    }
    void vlozeni()
    {
        QFETCH(int, karta);
        QFETCH(int, polozka);
        QFETCH(QStringList, tabulky);
        QFETCH(int, zvolena);
        QFETCH(QString, predtim);
        QFETCH(int, kurzor);
        QFETCH(QString, potom);

        zvolTabulku(tabulky, zvolena);
        okno->PageControlSQL->setCurrentIndex(karta);
        QsciScintilla* e = okno->SynEdit[size_t(karta)];
        e->setText(predtim);
        const long start = predtim.left(kurzor).toUtf8().size();
        e->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(start));

        okno->MI[size_t(polozka)]->trigger();

        QCOMPARE(e->text(), potom);
        QCOMPARE(pozice(e), start + potom.toUtf8().size() - predtim.toUtf8().size());
        for (int i = 0; i < 4; ++i)
            if (i != karta)
                QVERIFY2(okno->SynEdit[size_t(i)]->text().isEmpty(), qPrintable(QString::number(i)));
    }

    void dvakratZaSebou()
    {
        zvolTabulku({"zakaznici"}, 0);
        okno->MI[0]->trigger();
        okno->MI[0]->trigger();
        const QString jednou = QStringLiteral("SELECT * FROM zakaznici");
        QCOMPARE(okno->SynEdit[0]->text(), jednou + jednou);
        QCOMPARE(pozice(okno->SynEdit[0]), long(2 * jednou.size()));
    }

    void vyberZustavaVTextu()
    {
        QsciScintilla* e = okno->SynEdit[0];
        e->setText(QStringLiteral("SELECT 1"));
        e->setSelection(0, 0, 0, 8); // caret at the end of the selection
        okno->MI[18]->trigger();
        QCOMPARE(e->text(), QStringLiteral("SELECT 1DROP TABLE tabulka1;"));
        QCOMPARE(pozice(e), long(e->text().size()));
    }

    void mezeraNaKonciVzoruZustava()
    {
        // Blanks typed by the user before the template do not make the
        // template's own trailing blank go away.
        QsciScintilla* e = okno->SynEdit[0];
        e->setEnabled(true);
        zvolTabulku({"zakaznici"}, 0);
        QTest::keyClicks(e, QStringLiteral("  "));
        okno->MI[17]->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(e->text(), QStringLiteral("  ALTER TABLE zakaznici \r\nRENAME TO new_zakaznici;"));
    }

    void tlacitkoVzoruUkazeMenu()
    {
        okno->move(0, 0); // room for the whole menu on the screen
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        okno->Tl_VzorySQL->setEnabled(true); // enabled by an open database
        QTest::mouseClick(okno->Tl_VzorySQL, Qt::LeftButton);
        QVERIFY(okno->PMenu_SQL->isVisible());
        QCOMPARE(okno->PMenu_SQL->pos(), okno->Tl_VzorySQL->mapToGlobal(QPoint(0, okno->Tl_VzorySQL->height())));
        okno->PMenu_SQL->hide();
    }

    // ---- Highlighting --------------------------------------------------------

    void zvyrazneni_data()
    {
        QTest::addColumn<QString>("slovo");
        QTest::addColumn<QColor>("barva"); // invalid: the ordinary text colour
        QTest::addColumn<bool>("tucne");
        QTest::addColumn<bool>("kurziva");
        const QColor obycejna;
        QTest::newRow("line comment") << "-- 2024-05-11 9:05:01.007 komentář" << QColor(0, 128, 0) << false << true;
        QTest::newRow("block comment") << "/* blok */" << QColor(0, 128, 0) << false << true;
        QTest::newRow("string") << "'text'" << QColor(0, 128, 0) << false << false;
        QTest::newRow("number") << "42" << QColor(255, 0, 0) << false << false;
        QTest::newRow("keyword") << "SELECT" << QColor(0, 0, 128) << true << false;
        QTest::newRow("keyword in lower case") << "from" << QColor(0, 0, 128) << true << false;
        QTest::newRow("identifier") << "jmeno" << QColor(128, 0, 0) << false << false;
        QTest::newRow("function") << "count" << obycejna << true << false;
        QTest::newRow("data type") << "VARCHAR" << obycejna << true << false;
        QTest::newRow("symbol") << "(" << obycejna << false << false;
        QTest::newRow("table name is no class of its own") << "zakaznici" << QColor(128, 0, 0) << false << false;
        QTest::newRow("quoted identifier") << "`ucty`" << QColor(128, 0, 0) << false << false;
    }
    void zvyrazneni()
    {
        QFETCH(QString, slovo);
        QFETCH(QColor, barva);
        QFETCH(bool, tucne);
        QFETCH(bool, kurziva);
        const QString ukazka = QStringLiteral(
            "-- 2024-05-11 9:05:01.007 komentář\r\n"
            "SELECT jmeno, 'text', 42, count(*) from zakaznici /* blok */\r\n"
            "CREATE TABLE `ucty` (id VARCHAR(20));\r\n");
        const QByteArray utf8 = ukazka.toUtf8();
        const int od = int(utf8.indexOf(slovo.toUtf8()));
        QVERIFY(od >= 0);
        for (QsciScintilla* e : vsechnyEditory()) {
            e->setEnabled(true); // as with an open database
            e->setText(ukazka);
            e->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
            const QColor obycejna = barvaStylu(e, SB::STYLE_DEFAULT);
            const QColor ocekavana = barva.isValid() ? barva : obycejna;
            const int styl = int(e->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(od)));
            for (int i = 0; i < slovo.toUtf8().size(); ++i)
                QCOMPARE(int(e->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(od + i))), styl);
            const QString kde = e->objectName() + QLatin1Char(' ') + slovo;
            QVERIFY2(barvaStylu(e, styl) == ocekavana, qPrintable(kde + QLatin1String(": colour ")
                                                                  + barvaStylu(e, styl).name()));
            QVERIFY2(::tucne(e, styl) == tucne, qPrintable(kde));
            QVERIFY2(::kurziva(e, styl) == kurziva, qPrintable(kde));
        }
    }

    void tridyBezSlov_data()
    {
        QTest::addColumn<int>("trida");
        QTest::addColumn<bool>("tucne");
        QTest::addColumn<bool>("kurziva");
        QTest::newRow("default package") << int(TridaTokenu::VychoziBalik) << true << false;
        QTest::newRow("PL/SQL word") << int(TridaTokenu::SlovoPLSQL) << true << false;
        QTest::newRow("exception") << int(TridaTokenu::Vyjimka) << false << true;
        QTest::newRow("SQL*Plus word") << int(TridaTokenu::SlovoSQLPlus) << true << false;
        QTest::newRow("space") << int(TridaTokenu::Mezera) << false << false;
        QTest::newRow("table name") << int(TridaTokenu::NazevTabulky) << false << false;
    }
    void tridyBezSlov()
    {
        // Classes that no word of the sample reaches: their styles directly.
        QFETCH(int, trida);
        QFETCH(bool, tucne);
        QFETCH(bool, kurziva);
        const QList<int> styly = stylyTridy(TridaTokenu(trida));
        QVERIFY(!styly.isEmpty());
        for (QsciScintilla* e : vsechnyEditory()) {
            e->setEnabled(true);
            for (int styl : styly) {
                QCOMPARE(barvaStylu(e, styl), barvaStylu(e, SB::STYLE_DEFAULT));
                QCOMPARE(::tucne(e, styl), tucne);
                QCOMPARE(::kurziva(e, styl), kurziva);
            }
        }
    }

    void pismo()
    {
        for (QsciScintilla* e : vsechnyEditory()) {
            for (int styl : {0, int(QsciLexerSQL::Keyword), int(QsciLexerSQL::Comment)}) {
                char jmeno[64] = {};
                e->SendScintilla(SB::SCI_STYLEGETFONT, static_cast<unsigned long>(styl), jmeno);
                QCOMPARE(QString::fromLatin1(jmeno), QStringLiteral("Courier New"));
            }
            QVERIFY(e->isUtf8());
        }
    }

    // ---- Gutter and editing options ---------------------------------------

    void okraje()
    {
        for (QsciScintilla* e : vsechnyEditory()) {
            e->setEnabled(true);
            QCOMPARE(e->margins(), 6);
            QCOMPARE(e->marginWidth(okraj::Zalozky), 24);
            QCOMPARE(e->marginType(okraj::Cisla), QsciScintilla::NumberMargin);
            QVERIFY(e->marginWidth(okraj::Cisla) >= 17);
            QCOMPARE(e->marginWidth(okraj::Zmeny), 4);
            QCOMPARE(e->marginWidth(okraj::OddelovacSvetly) + e->marginWidth(okraj::OddelovacCara), 2);
            QCOMPARE(barvaStylu(e, okraj::OddelovacSvetly, SB::SCI_GETMARGINBACKN), QColor(Qt::white));
            QCOMPARE(barvaStylu(e, okraj::OddelovacCara, SB::SCI_GETMARGINBACKN), QColor(128, 128, 128));
            QVERIFY(e->marginWidth(okraj::Sbalovani) > 0);
            QCOMPARE(e->SendScintilla(SB::SCI_GETMARGINRIGHT), 0L);
            QCOMPARE(e->SendScintilla(SB::SCI_GETVIRTUALSPACEOPTIONS) & SB::SCVS_USERACCESSIBLE,
                     long(SB::SCVS_USERACCESSIBLE));
            QVERIFY(e->autoIndent());
            QVERIFY(!e->indentationsUseTabs());
            QVERIFY(!e->SendScintilla(SB::SCI_GETCARETLINEVISIBLE));
            QCOMPARE(e->braceMatching(), QsciScintilla::SloppyBraceMatch);
            // A bracket pair: bold, colours as before; an unpaired one unchanged.
            QVERIFY(tucne(e, SB::STYLE_BRACELIGHT));
            QCOMPARE(barvaStylu(e, SB::STYLE_BRACELIGHT), barvaStylu(e, QsciLexerSQL::Operator));
            QCOMPARE(barvaStylu(e, SB::STYLE_BRACELIGHT, SB::SCI_STYLEGETBACK),
                     barvaStylu(e, QsciLexerSQL::Operator, SB::SCI_STYLEGETBACK));
            QVERIFY(!tucne(e, SB::STYLE_BRACEBAD));
            QCOMPARE(barvaStylu(e, SB::STYLE_BRACEBAD), barvaStylu(e, QsciLexerSQL::Operator));
        }
    }

    void cislaRadkuRostou()
    {
        QsciScintilla* e = okno->SynEdit_log;
        const int dveCislice = e->marginWidth(okraj::Cisla);
        e->setText(QString(98, QLatin1Char('\n'))); // 99 lines
        QCOMPARE(e->marginWidth(okraj::Cisla), dveCislice);
        e->append(QStringLiteral("\n"));            // 100 lines
        QVERIFY(e->marginWidth(okraj::Cisla) > dveCislice);
        e->clear();
        QCOMPARE(e->marginWidth(okraj::Cisla), dveCislice);
    }

    void znackyZmen()
    {
        QsciScintilla* e = okno->SynEdit_log;
        for (QsciScintilla* ed : vsechnyEditory())
            QVERIFY(radkySeZnackou(ed, znacka::Zmeneno).isEmpty());

        e->append(QStringLiteral("-- a\r\n-- b\r\n"));
        QCOMPARE(radkySeZnackou(e, znacka::Zmeneno), (QList<int>{0, 1}));
        e->append(QStringLiteral("\r\n-- c\r\n"));
        QCOMPARE(radkySeZnackou(e, znacka::Zmeneno), (QList<int>{0, 1, 2, 3}));

        // Text put in front of a line with its own line break leaves it unmarked.
        QsciScintilla* f = okno->SynEdit[1];
        f->setText(QStringLiteral("jedna\ndva\ntri"));
        Oznacit_Ulozene(f);
        QCOMPARE(radkySeZnackou(f, znacka::Zmeneno), QList<int>{});
        QCOMPARE(radkySeZnackou(f, znacka::Ulozeno), (QList<int>{0, 1, 2}));
        f->insertAt(QStringLiteral("nova\n"), 1, 0);
        QCOMPARE(radkySeZnackou(f, znacka::Zmeneno), QList<int>{1});
        QCOMPARE(radkySeZnackou(f, znacka::Ulozeno), (QList<int>{0, 2, 3}));
        f->insertAt(QStringLiteral("x"), 3, 1);
        QCOMPARE(radkySeZnackou(f, znacka::Zmeneno), (QList<int>{1, 3}));

        e->clear();
        QVERIFY(radkySeZnackou(e, znacka::Zmeneno).isEmpty());
    }

    void barvyZnacekZmen()
    {
        QsciScintilla* e = okno->SynEdit_log;
        okno->show();
        okno->PageControlTAB->setCurrentWidget(e);
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        e->setText(QStringLiteral("-- a\n-- b"));
        const int x = e->marginWidth(okraj::Zalozky) + e->marginWidth(okraj::Cisla) + 1;
        const int y = e->textHeight(0) / 2;
        QCOMPARE(e->grab().toImage().pixelColor(x, y), QColor(252, 233, 0));
        Oznacit_Ulozene(e);
        QCOMPARE(e->grab().toImage().pixelColor(x, y), QColor(0, 128, 0));
    }

    void orezaniMezer()
    {
        // The caret's moves are reported when the editor repaints.
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        QsciScintilla* e = okno->SynEdit[0];
        e->setEnabled(true);
        e->setText(QStringLiteral("\nkonec"));
        QTest::keyClicks(e, QStringLiteral("abc   "));
        QCOMPARE(e->text(0), QStringLiteral("abc   \n"));
        QTest::keyClick(e, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(e->text(), QStringLiteral("abc\nkonec"));

        e->setText(QString());
        QTest::keyClicks(e, QStringLiteral("SELECT  "));
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(e->text(0), QStringLiteral("SELECT\r\n"));

        // Blanks between words stay; the program's own text keeps its blanks.
        e->setText(QStringLiteral("a  b \n"));
        e->setCursorPosition(0, 0);
        QTest::keyClicks(e, QStringLiteral(" "));
        QTest::keyClick(e, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(e->text(), QStringLiteral(" a  b\n"));
        QTest::keyClick(e, Qt::Key_Up);
        QCoreApplication::processEvents();
        QCOMPARE(e->text(), QStringLiteral(" a  b\n"));
    }

    void zadneDoplnovani_data()
    {
        QTest::addColumn<int>("modifikator");
        QTest::newRow("Ctrl+Space") << int(Qt::ControlModifier);
        QTest::newRow("Shift+Space") << int(Qt::ShiftModifier);
    }
    void zadneDoplnovani()
    {
        QFETCH(int, modifikator);
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        for (QsciScintilla* e : okno->SynEdit) {
            e->setEnabled(true);
            okno->PageControlSQL->setCurrentWidget(e);
            e->setText(QStringLiteral("SELECT selection, selected FROM t WHERE sel"));
            e->SendScintilla(SB::SCI_DOCUMENTEND);
            e->setFocus();
            QTest::keyClick(e, Qt::Key_Space, Qt::KeyboardModifiers(modifikator));
            QVERIFY(!e->isListActive());
            QVERIFY(!e->SendScintilla(SB::SCI_AUTOCACTIVE));
            QVERIFY(!e->isCallTipActive());
        }
    }
};

QTEST_MAIN(TestEditory)
#include "test_editory.moc"
