/*
 * Drives the SQL editors of a THlavni built anew for each test. The areas covered are template
 * insertion from the menu, lexer styles and fonts read back through Scintilla messages, margins
 * and change markers, and trimming of trailing blanks. Completion from an open database, the find
 * and replace strip, and a few keyboard commands are covered too. Tests that need a database call
 * pripoj first, which shows and activates the window before opening so the keyboard ends up in
 * SynEdit[0]; the others enable editors by hand. d records dialogs, and cleanup fails if any
 * record is left, so tests that expect dialogs clear them with d->vymaz.
 */
#include "editor/editor_sql.h"
#include "editor/hledani.h"
#include "hlavni/hlavni.h"
#include "aplikace/ikony.h"
#include "klavesnice.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "sql/vzory.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using SB = QsciScintillaBase;

namespace {

QColor barvaStylu(QsciScintilla* e, int styl, unsigned zprava = SB::SCI_STYLEGETFORE)
{
    // Scintilla gives a colour as one integer, with red in the low byte, green next and blue in
    // bits 16 to 23, so 0x000080 becomes QColor(128, 0, 0). The message is a parameter, so the
    // same unpacking also serves SCI_STYLEGETBACK and SCI_GETMARGINBACKN.
    const long bgr = e->SendScintilla(zprava, static_cast<unsigned long>(styl));
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// QScintilla passes Qt's font weight as a negative Scintilla weight; the
// editor's own bold setting is a positive one.
bool tucne(QsciScintilla* e, int styl)
{
    // 400 is the normal weight, so 700 or -700 counts as bold and 400 or -400 does not.
    return qAbs(e->SendScintilla(SB::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(styl))) > 400;
}

bool kurziva(QsciScintilla* e, int styl)
{
    return e->SendScintilla(SB::SCI_STYLEGETITALIC, static_cast<unsigned long>(styl)) != 0;
}

long pozice(QsciScintilla* e)
{
    // A byte offset into the UTF-8 text, not a character count.
    return e->SendScintilla(SB::SCI_GETCURRENTPOS);
}

// The entries of the editor's completion list as it shows them.
QStringList seznamDoplnovani(QsciScintilla* e)
{
    QStringList polozky;
    // No active list gives an empty result. Otherwise the entries come from whichever QListWidget
    // child of the editor is visible, in its own order.
    if (!e->SendScintilla(SB::SCI_AUTOCACTIVE))
        return polozky;
    for (QListWidget* l : e->findChildren<QListWidget*>())
        if (l->isVisible())
            for (int i = 0; i < l->count(); ++i)
                polozky << l->item(i)->text();
    return polozky;
}

// The editor's selection as text.
QString vyber(QsciScintilla* e)
{
    return e->selectedText();
}

QList<int> radkySeZnackou(QsciScintilla* e, int z)
{
    QList<int> radky;
    // The mask 1u << z selects marker z alone (z = 2 gives 4). Each search starts one line past
    // the last hit, so every marked line is listed once, in ascending order, until -1 ends the
    // loop.
    for (int r = e->markerFindNext(0, 1u << z); r >= 0; r = e->markerFindNext(r + 1, 1u << z))
        radky << r;
    return radky;
}

} // namespace

// init gives each test a fresh window and dialog recorder; the databases made once in initTestCase
// stay for the whole run.
class TestEditory : public QObject {
    Q_OBJECT

    std::unique_ptr<SkriptovaneDialogy> d;
    // Reset in cleanup before d is checked, so records made while the window goes away also count.
    std::unique_ptr<THlavni> okno;
    QTemporaryDir m_data;

    QString databaze() const { return m_data.filePath(QStringLiteral("editor.sqlite")); }
    QString archiv() const { return m_data.filePath(QStringLiteral("archiv.sqlite")); }

    // The window shown with the test database open; the keyboard in "SQL 1".
    void pripoj()
    {
        okno->show();
        okno->activateWindow();
        // Waits for activation before opening, so that the focus check below holds.
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        d->otevreni.append(databaze());
        // The open button is clicked with the path already queued in d->otevreni.
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
        QVERIFY(okno->spojeni().pripojeno());
        // The tests type right after this, so the keyboard must be in SynEdit[0].
        QCOMPARE(QApplication::focusWidget(), okno->SynEdit[0]);
        // Records from opening are cleared, so cleanup's empty check covers only the test's own
        // steps.
        d->vymaz();
    }

    QsciScintilla* editor() const { return okno->SynEdit[0]; }

    QList<QsciScintilla*> vsechnyEditory() const
    {
        return {okno->SynEdit[0], okno->SynEdit[1], okno->SynEdit[2], okno->SynEdit[3],
                okno->SynEdit_log, okno->SynEdit_tab};
    }

    void zvolTabulku(const QStringList& tabulky, int index)
    {
        // Fills CB_Tabulky without any database; index -1 leaves no table chosen.
        okno->CB_Tabulky->addItems(tabulky);
        okno->CB_Tabulky->setCurrentIndex(index);
    }

private slots:
    void initTestCase()
    {
        // Czech settings: the order of the completion list's words.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        Spojeni db;
        db.otevri(databaze());
        // "datum narození" needs quoting for its blank and its letters beyond ASCII, and "order"
        // because it is a keyword; the completion tests expect both to come out quoted.
        db.proved(QStringLiteral("CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno TEXT, \"datum narození\" TEXT);"
                                 "CREATE TABLE adresy (id INTEGER PRIMARY KEY, osoba INTEGER, mesto TEXT);"
                                 "CREATE TABLE \"order\" (polozka TEXT);"
                                 "CREATE INDEX adresy_osoba ON adresy (osoba);"));
        // A second file, attached under the name archiv by ctrlMezernikNaPripojeneDatabazi.
        Spojeni a;
        a.otevri(archiv());
        a.proved(QStringLiteral("CREATE TABLE faktury (cislo INTEGER, castka REAL);"
                                "CREATE TABLE dodavatele (ico TEXT, nazev TEXT);"));
    }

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
        // A test that expected dialogs must clear them with d->vymaz before it ends.
        QVERIFY(d->zaznamy.isEmpty());
        d.reset();
    }

    // ---- Template menu ------------------------------------------------------

    void polozkyVzoru()
    {
        // Each template has one action in PMenu_SQL, in order, named with its 1-based number,
        // captioned by Titulek_Vzoru and tagged with its index.
        QCOMPARE(okno->PMenu_SQL->actions().size(), kPocetVzoru);
        for (int i = 0; i < kPocetVzoru; ++i) {
            QAction* a = okno->MI[size_t(i)];
            QCOMPARE(okno->PMenu_SQL->actions().at(i), a);
            QCOMPARE(a->objectName(), QStringLiteral("MI%1").arg(i + 1));
            QCOMPARE(a->text(), Titulek_Vzoru(i));
            QCOMPARE(a->data().toInt(), i);
            // Icons repeat every ten templates, so template 13 has the icon of template 3.
            QCOMPARE(a->icon().pixmap(16).toImage(), ikonaVzoru(i % 10).pixmap(16).toImage());
        }
        QCOMPARE(okno->MI[0]->text(), QStringLiteral("SELECT"));
        // Index 19 being captioned VACUUM means there are at least 20 templates.
        QCOMPARE(okno->MI[19]->text(), QStringLiteral("VACUUM"));
        QVERIFY(okno->MI[0]->icon().pixmap(16).toImage() != okno->MI[1]->icon().pixmap(16).toImage());
    }

    void textVzoruPodleZnacky()
    {
        // The tag, not the caption, chooses the text.
        okno->MI[0]->setData(19);
        okno->MI[0]->trigger();
        // Tag 19 gives template 19's text, whatever the action's caption says.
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

        // tabulka1 is replaced even inside new_tabulka1, giving new_zakaznici.
        QTest::newRow("ALTER TABLE reaches tabulka1 inside a word")
            << 0 << 17 << QStringList{"zakaznici"} << 0 << "" << 0
            << "ALTER TABLE zakaznici \r\nRENAME TO new_zakaznici;";
        // With no table, the placeholder tabulka1 stays.
        QTest::newRow("no table in the database")
            << 0 << 0 << QStringList{} << -1 << "" << 0 << "SELECT * FROM tabulka1";
        QTest::newRow("the chosen one of several tables")
            << 0 << 18 << QStringList{"a", "faktury", "b"} << 1 << "" << 0 << "DROP TABLE faktury;";
        QTest::newRow("SQL 3 tab") << 2 << 14 << QStringList{"zakaznici"} << 0 << "" << 0
                                   << "DELETE FROM zakaznici WHERE id = 1;";
        QTest::newRow("SQL 4 tab") << 3 << 0 << QStringList{"t"} << 0 << "" << 0 << "SELECT * FROM t";
        // "AB\nCD" with 4 characters before the caret puts the 25-character template between C and
        // D.
        QTest::newRow("at the caret in the middle")
            << 1 << 4 << QStringList{"x"} << 0 << "AB\nCD" << 4 << "AB\nCSELECT * FROM x LIMIT 10;D";
        // "-- čeština\n" is 11 characters but 13 UTF-8 bytes, since č and š take two bytes each,
        // so the caret starts at byte 13.
        QTest::newRow("behind Czech text, Czech table")
            << 0 << 0 << QStringList{QStringLiteral("zákazníci")} << 0 << QStringLiteral("-- čeština\n") << 11
            << QStringLiteral("-- čeština\nSELECT * FROM zákazníci");
        // A name with a blank is quoted, and the new_ prefix goes inside the quotes.
        QTest::newRow("table name with a blank quoted")
            << 0 << 17 << QStringList{"my table"} << 0 << "" << 0
            << "ALTER TABLE \"my table\" \r\nRENAME TO \"new_my table\";";
        // A name that looks like a statement stays one quoted identifier.
        QTest::newRow("table name holding a statement stays one name")
            << 1 << 18 << QStringList{"a", "x; DROP TABLE y"} << 1 << "" << 0 << "DROP TABLE \"x; DROP TABLE y\";";
        // Template 10 has no tabulka1 and goes in unchanged.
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
        // The tab chosen here decides which editor receives the template.
        okno->PageControlSQL->setCurrentIndex(karta);
        QsciScintilla* e = okno->SynEdit[size_t(karta)];
        e->setText(predtim);
        // Characters are turned into bytes, because Scintilla positions count UTF-8 bytes.
        const long start = predtim.left(kurzor).toUtf8().size();
        e->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(start));

        okno->MI[size_t(polozka)]->trigger();

        QCOMPARE(e->text(), potom);
        // The caret ends right after the inserted text. In the "at the caret" row: 4 + 30 − 5 =
        // 29.
        QCOMPARE(pozice(e), start + potom.toUtf8().size() - predtim.toUtf8().size());
        // The other three SQL tabs stay empty.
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
        // "SELECT * FROM zakaznici" is 23 ASCII characters, so the caret after the second copy is
        // at 46.
        QCOMPARE(pozice(okno->SynEdit[0]), long(2 * jednou.size()));
    }

    void vyberZustavaVTextu()
    {
        QsciScintilla* e = okno->SynEdit[0];
        e->setText(QStringLiteral("SELECT 1"));
        e->setSelection(0, 0, 0, 8); // caret at the end of the selection
        okno->MI[18]->trigger();
        // The selection is kept and the template goes in at the caret, position 8; the caret ends
        // at the text's end.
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
        // Lets any queued handling run before the text is compared.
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
        // The menu opens at the button's bottom-left corner, in screen coordinates.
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
        // An invalid QColor stands for the ordinary text colour.
        const QColor obycejna;
        QTest::newRow("line comment") << "-- 2024-05-11 9:05:01.007 komentář" << QColor(0, 128, 0) << false << true;
        QTest::newRow("block comment") << "/* blok */" << QColor(0, 128, 0) << false << true;
        QTest::newRow("string") << "'text'" << QColor(0, 128, 0) << false << false;
        QTest::newRow("number") << "42" << QColor(255, 0, 0) << false << false;
        QTest::newRow("keyword") << "SELECT" << QColor(0, 0, 128) << true << false;
        QTest::newRow("keyword in lower case") << "from" << QColor(0, 0, 128) << true << false;
        QTest::newRow("identifier") << "jmeno" << QColor(128, 0, 0) << false << false;
        // Functions and data types keep the ordinary colour but are bold.
        QTest::newRow("function") << "count" << obycejna << true << false;
        QTest::newRow("data type") << "VARCHAR" << obycejna << true << false;
        QTest::newRow("symbol") << "(" << obycejna << false << false;
        // A table name is styled as an identifier.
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
        // The word's first occurrence, as a UTF-8 byte offset, which is the unit SCI_GETSTYLEAT
        // takes. A word must not appear earlier in the sample, or the earlier spot would be tested
        // instead.
        const int od = int(utf8.indexOf(slovo.toUtf8()));
        QVERIFY(od >= 0);
        // All six editors, the log and the table list included, must style alike.
        for (QsciScintilla* e : vsechnyEditory()) {
            e->setEnabled(true); // as with an open database
            e->setText(ukazka);
            // Styles the whole text now: start 0, end -1 for the document's end.
            e->SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
            const QColor obycejna = barvaStylu(e, SB::STYLE_DEFAULT);
            const QColor ocekavana = barva.isValid() ? barva : obycejna;
            const int styl = int(e->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(od)));
            // Every byte of the word must carry the style of its first byte.
            for (int i = 0; i < slovo.toUtf8().size(); ++i)
                QCOMPARE(int(e->SendScintilla(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(od + i))), styl);
            const QString kde = e->objectName() + QLatin1Char(' ') + slovo;
            QVERIFY2(barvaStylu(e, styl) == ocekavana, qPrintable(kde + QLatin1String(": colour ")
                                                                  + barvaStylu(e, styl).name()));
            // Written ::tucne and ::kurziva because the fetched bools of the same names hide the
            // helpers.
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
        // stylyTridy gives the Scintilla styles of one class, and none of the lists may be empty.
        const QList<int> styly = stylyTridy(TridaTokenu(trida));
        QVERIFY(!styly.isEmpty());
        for (QsciScintilla* e : vsechnyEditory()) {
            e->setEnabled(true);
            for (int styl : styly) {
                // Each such style keeps the default colour; classes differ only in bold and
                // italic.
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
                // A zeroed 64-byte buffer that SCI_STYLEGETFONT fills with the name; the zeros end
                // the string.
                char jmeno[64] = {};
                e->SendScintilla(SB::SCI_STYLEGETFONT, static_cast<unsigned long>(styl), jmeno);
                QCOMPARE(QString::fromLatin1(jmeno), QStringLiteral("Courier New"));
            }
            // UTF-8 mode, which the byte offsets in the other tests assume.
            QVERIFY(e->isUtf8());
        }
    }

    // ---- Gutter and editing options ---------------------------------------

    void okraje()
    {
        for (QsciScintilla* e : vsechnyEditory()) {
            e->setEnabled(true);
            // Six margins in all.
            QCOMPARE(e->margins(), 6);
            QCOMPARE(e->marginWidth(okraj::Zalozky), 24);
            QCOMPARE(e->marginType(okraj::Cisla), QsciScintilla::NumberMargin);
            QVERIFY(e->marginWidth(okraj::Cisla) >= 17);
            QCOMPARE(e->marginWidth(okraj::Zmeny), 4);
            // The two separator margins take 2 pixels between them.
            QCOMPARE(e->marginWidth(okraj::OddelovacSvetly) + e->marginWidth(okraj::OddelovacCara), 2);
            QCOMPARE(barvaStylu(e, okraj::OddelovacSvetly, SB::SCI_GETMARGINBACKN), QColor(Qt::white));
            QCOMPARE(barvaStylu(e, okraj::OddelovacCara, SB::SCI_GETMARGINBACKN), QColor(128, 128, 128));
            QVERIFY(e->marginWidth(okraj::Sbalovani) > 0);
            // No right text margin.
            QCOMPARE(e->SendScintilla(SB::SCI_GETMARGINRIGHT), 0L);
            // The caret may be moved past a line's end.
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
        // 98 line breaks make 99 lines, the most that two digits can number.
        e->setText(QString(98, QLatin1Char('\n'))); // 99 lines
        QCOMPARE(e->marginWidth(okraj::Cisla), dveCislice);
        // The 100th line needs three digits, and the margin widens.
        e->append(QStringLiteral("\n"));            // 100 lines
        QVERIFY(e->marginWidth(okraj::Cisla) > dveCislice);
        e->clear();
        // Cleared to a single line, the width goes back to two digits and no further.
        QCOMPARE(e->marginWidth(okraj::Cisla), dveCislice);
    }

    void znackyZmen()
    {
        QsciScintilla* e = okno->SynEdit_log;
        for (QsciScintilla* ed : vsechnyEditory())
            QVERIFY(radkySeZnackou(ed, znacka::Zmeneno).isEmpty());

        // The two appended lines are marked as changed; the empty line after the last break is
        // not.
        e->append(QStringLiteral("-- a\r\n-- b\r\n"));
        QCOMPARE(radkySeZnackou(e, znacka::Zmeneno), (QList<int>{0, 1}));
        e->append(QStringLiteral("\r\n-- c\r\n"));
        QCOMPARE(radkySeZnackou(e, znacka::Zmeneno), (QList<int>{0, 1, 2, 3}));

        // Text put in front of a line with its own line break leaves it unmarked.
        QsciScintilla* f = okno->SynEdit[1];
        f->setText(QStringLiteral("jedna\ndva\ntri"));
        // Changed marks turn into saved marks on every line.
        Oznacit_Ulozene(f);
        QCOMPARE(radkySeZnackou(f, znacka::Zmeneno), QList<int>{});
        QCOMPARE(radkySeZnackou(f, znacka::Ulozeno), (QList<int>{0, 1, 2}));
        f->insertAt(QStringLiteral("nova\n"), 1, 0);
        QCOMPARE(radkySeZnackou(f, znacka::Zmeneno), QList<int>{1});
        QCOMPARE(radkySeZnackou(f, znacka::Ulozeno), (QList<int>{0, 2, 3}));
        f->insertAt(QStringLiteral("x"), 3, 1);
        QCOMPARE(radkySeZnackou(f, znacka::Zmeneno), (QList<int>{1, 3}));

        e->clear();
        // clear() removes every mark.
        QVERIFY(radkySeZnackou(e, znacka::Zmeneno).isEmpty());
    }

    void barvyZnacekZmen()
    {
        QsciScintilla* e = okno->SynEdit_log;
        okno->show();
        // The log tab is made current so the editor is painted and grab shows it.
        okno->PageControlTAB->setCurrentWidget(e);
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        e->setText(QStringLiteral("-- a\n-- b"));
        const int x = e->marginWidth(okraj::Zalozky) + e->marginWidth(okraj::Cisla) + 1;
        const int y = e->textHeight(0) / 2;
        // The colour for changed lines, and after Oznacit_Ulozene the colour for saved ones.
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
        // Leaving the line drops its trailing blanks once the move is reported, which needs the
        // queued events to run.
        QCoreApplication::processEvents();
        QCOMPARE(e->text(), QStringLiteral("abc\nkonec"));

        e->setText(QString());
        QTest::keyClicks(e, QStringLiteral("SELECT  "));
        // Return ends the line with "\r\n" and trims it the same way.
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
        // Coming back and leaving again changes nothing more.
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
        // No database is open here, and in no SQL tab does either key bring up a list or a call
        // tip.
        for (QsciScintilla* e : okno->SynEdit) {
            e->setEnabled(true);
            okno->PageControlSQL->setCurrentWidget(e);
            // Words that would match "sel" stand in the text itself.
            e->setText(QStringLiteral("SELECT selection, selected FROM t WHERE sel"));
            // The caret goes to the end, right after "sel".
            e->SendScintilla(SB::SCI_DOCUMENTEND);
            e->setFocus();
            QTest::keyClick(e, Qt::Key_Space, Qt::KeyboardModifiers(modifikator));
            QVERIFY(!e->isListActive());
            QVERIFY(!e->SendScintilla(SB::SCI_AUTOCACTIVE));
            QVERIFY(!e->isCallTipActive());
        }
    }

    // ---- Completion from the open database -----------------------------

    // After "alias." the columns of the aliased table, the alias declared
    // further on in the statement; typing narrows the list, Enter takes the
    // entry, quoted where the name needs it.
    void doplnovaniPoTeckeSAliasem()
    {
        pripoj();
        // The alias o is declared after the other table of the join; the list offers osoby's
        // columns, sorted under Czech settings.
        napis(QStringLiteral("SELECT * FROM osoby o JOIN adresy a ON a.osoba = o."));
        QCOMPARE(seznamDoplnovani(editor()), (QStringList{"datum narození", "id", "jmeno"}));
        // "da" narrows the list to one entry, and Enter takes it, quoted for its blank.
        napis(QStringLiteral("da"));
        stiskni(Qt::Key_Return);
        QCOMPARE(editor()->text(), QStringLiteral("SELECT * FROM osoby o JOIN adresy a ON a.osoba = o.\"datum narození\""));
        QVERIFY(!editor()->SendScintilla(SB::SCI_AUTOCACTIVE));
        // The other alias, in front of the FROM that declares it.
        editor()->clear();
        napis(QStringLiteral("SELECT a.m FROM adresy AS a"));
        // Byte 10 is right after "SELECT a.m".
        editor()->SendScintilla(SB::SCI_GOTOPOS, 10UL);
        napis(QStringLiteral("e"));
        QVERIFY(!editor()->SendScintilla(SB::SCI_AUTOCACTIVE)); // two letters only
        // With a single fitting column, Ctrl+Space inserts it without showing a list.
        stiskni(Qt::Key_Space, Qt::ControlModifier);             // the one column that fits goes in at once
        QCOMPARE(editor()->text(), QStringLiteral("SELECT a.mesto FROM adresy AS a"));
        // One Ctrl+Z takes it back.
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        // One undo step brings back the "me" as typed.
        QCOMPARE(editor()->text(), QStringLiteral("SELECT a.me FROM adresy AS a"));
    }

    // Three letters of a name open the list by itself; two do not. Where a
    // table is expected, only tables (a keyword's name quoted).
    void doplnovaniPoTrechPismenech()
    {
        pripoj();
        napis(QStringLiteral("SELECT * FROM ad"));
        QVERIFY(!editor()->SendScintilla(SB::SCI_AUTOCACTIVE));
        napis(QStringLiteral("r"));
        QCOMPARE(seznamDoplnovani(editor()), QStringList{"adresy"});
        // Tab takes the entry just as Enter does.
        stiskni(Qt::Key_Tab);
        QCOMPARE(editor()->text(), QStringLiteral("SELECT * FROM adresy"));
        napis(QStringLiteral(", ord"));
        // After a comma in the FROM list only tables are offered; "order" is a keyword, so it
        // comes quoted.
        QCOMPARE(seznamDoplnovani(editor()), QStringList{"order"});
        stiskni(Qt::Key_Return);
        QCOMPARE(editor()->text(), QStringLiteral("SELECT * FROM adresy, \"order\""));
        // Keywords and columns elsewhere; a word typed whole closes the list,
        // so Enter makes a new line.
        napis(QStringLiteral(" WHERE mes"));
        QCOMPARE(seznamDoplnovani(editor()), QStringList{"mesto"});
        napis(QStringLiteral("to"));
        QVERIFY(!editor()->SendScintilla(SB::SCI_AUTOCACTIVE));
        stiskni(Qt::Key_Return);
        // With the list closed, Return breaks the line with "\r\n".
        QCOMPARE(editor()->text(), QStringLiteral("SELECT * FROM adresy, \"order\" WHERE mesto\r\n"));
        napis(QStringLiteral("ord"));
        // At a statement's start the keyword is offered in capitals.
        QCOMPARE(seznamDoplnovani(editor()), QStringList{"ORDER"});
        // Nothing inside a string.
        stiskni(Qt::Key_Escape);
        napis(QStringLiteral(" 'adr"));
        // No list opens inside a string literal.
        QVERIFY(!editor()->SendScintilla(SB::SCI_AUTOCACTIVE));
    }

    // Ctrl+Space on a table of an attached database: the tables of that
    // database after its name, the one that fits at once.
    void ctrlMezernikNaPripojeneDatabazi()
    {
        pripoj();
        napis(QStringLiteral("ATTACH DATABASE '") + archiv() + QStringLiteral("' AS archiv"));
        // F9 runs the ATTACH; an empty list of "schranka" texts means no error was shown.
        stiskni(Qt::Key_F9);
        QVERIFY(d->texty(QStringLiteral("schranka")).isEmpty());
        // Ctrl+A and Delete empty the editor.
        stiskni(Qt::Key_A, Qt::ControlModifier);
        stiskni(Qt::Key_Delete);
        napis(QStringLiteral("SELECT * FROM archiv."));
        // The tables of archiv, sorted.
        QCOMPARE(seznamDoplnovani(editor()), (QStringList{"dodavatele", "faktury"}));
        stiskni(Qt::Key_Escape);
        napis(QStringLiteral("fa"));
        // "fa" fits faktury alone, so Ctrl+Space inserts it.
        stiskni(Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(editor()->text(), QStringLiteral("SELECT * FROM archiv.faktury"));
        napis(QStringLiteral(" f WHERE f."));
        // The alias f of archiv.faktury gives that table's two columns.
        QCOMPARE(seznamDoplnovani(editor()), (QStringList{"castka", "cislo"}));
        // The database's name is offered among the names.
        stiskni(Qt::Key_Escape);
        napis(QStringLiteral(" AND "));
        // With an empty word after "AND ", Ctrl+Space lists everything: database names, tables,
        // the columns of the tables this statement names, keywords and functions.
        stiskni(Qt::Key_Space, Qt::ControlModifier);
        const QStringList vse = seznamDoplnovani(editor());
        for (const char* jmeno : {"archiv", "main", "osoby", "cislo", "castka", "SELECT", "count"})
            QVERIFY2(vse.contains(QLatin1String(jmeno)), jmeno);
        QVERIFY(!vse.contains(QStringLiteral("mesto"))); // a column of a table the statement does not name
        stiskni(Qt::Key_Escape);
    }

    // A table made with F9 is offered at the next list, with its columns.
    void doplnovaniPoCreateTable()
    {
        pripoj();
        napis(QStringLiteral("SELECT * FROM nov"));
        // "nov" fits no table yet.
        QVERIFY(!editor()->SendScintilla(SB::SCI_AUTOCACTIVE));
        stiskni(Qt::Key_A, Qt::ControlModifier);
        napis(QStringLiteral("CREATE TABLE nova_tabulka (sloupec_x, sloupec_y)"));
        // Once F9 has run the CREATE, the next list knows the new table and its columns.
        stiskni(Qt::Key_F9);
        QVERIFY(d->texty(QStringLiteral("schranka")).isEmpty());
        stiskni(Qt::Key_A, Qt::ControlModifier);
        napis(QStringLiteral("SELECT * FROM nov"));
        QCOMPARE(seznamDoplnovani(editor()), QStringList{"nova_tabulka"});
        stiskni(Qt::Key_Return);
        napis(QStringLiteral(" n WHERE n."));
        QCOMPARE(seznamDoplnovani(editor()), (QStringList{"sloupec_x", "sloupec_y"}));
        stiskni(Qt::Key_Escape);
        // Dropped: gone from the list.
        stiskni(Qt::Key_A, Qt::ControlModifier);
        napis(QStringLiteral("DROP TABLE nova_tabulka"));
        // The DROP, run by F9, removes the table from later lists.
        stiskni(Qt::Key_F9);
        stiskni(Qt::Key_A, Qt::ControlModifier);
        napis(QStringLiteral("SELECT * FROM nov"));
        QVERIFY(!editor()->SendScintilla(SB::SCI_AUTOCACTIVE));
    }

    // A list that cannot hold every name that fits is made anew as the
    // name grows, so that typing reaches the names left out.
    void dlouhyVycetDoplnovani()
    {
        const QString mnoho = m_data.filePath(QStringLiteral("mnoho.sqlite"));
        {
            Spojeni db;
            db.otevri(mnoho);
            QString sql;
            // 1200 tables, t1 to t1200, made in one transaction.
            for (int i = 1; i <= 1200; ++i)
                sql += QStringLiteral("CREATE TABLE t%1 (a);").arg(i);
            db.proved(QStringLiteral("BEGIN;") + sql + QStringLiteral("COMMIT;"));
        }
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        d->otevreni.append(mnoho);
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
        d->vymaz();
        napis(QStringLiteral("SELECT * FROM t"));
        stiskni(Qt::Key_Space, Qt::ControlModifier);
        const QStringList prvni = seznamDoplnovani(editor());
        // Ctrl+Space on "t" shows 1000 names at most, and t1200 is not among them.
        QCOMPARE(prvni.size(), 1000);
        QVERIFY(!prvni.contains(QStringLiteral("t1200")));
        // "t1" fits 312 names: all of them now; the list follows "t12" by itself.
        napis(QStringLiteral("12"));
        const QStringList dalsi = seznamDoplnovani(editor());
        // 1 + 10 (t10–t19) + 100 (t100–t199) + 201 (t1000–t1200) = 312, under the cap. The list is
        // rebuilt whole at "t1", and the "2" only moves the current entry.
        QCOMPARE(dalsi.size(), 312);
        QVERIFY(dalsi.contains(QStringLiteral("t1200")));
        // The current entry is t12 itself.
        QCOMPARE(editor()->SendScintilla(SB::SCI_AUTOCGETCURRENT), long(dalsi.indexOf(QStringLiteral("t12"))));
        stiskni(Qt::Key_Escape);
        // Escape closes the list and keeps the text as typed.
        QCOMPARE(editor()->text(), QStringLiteral("SELECT * FROM t12"));
    }

    // ---- Find and replace ------------------------------------------------

    void hledaniANahrazeni()
    {
        pripoj();
        const QString text = QStringLiteral("SELECT a, A, aa FROM t WHERE a = 'a';");
        napis(text);
        stiskni(Qt::Key_Home);
        stiskni(Qt::Key_F, Qt::ControlModifier);
        PruhHledani* pruh = okno->Pruh_Hledani;
        QVERIFY(pruh->isVisible());
        QCOMPARE(QApplication::focusWidget(), pruh->Ed_Hledat);
        QVERIFY(!pruh->Ed_Nahradit->isVisible());
        // Found while typed; F3 and Shift+F3 go on and back, round the end.
        napis(QStringLiteral("a"));
        // In "SELECT a, A, aa FROM t WHERE a = 'a';" the first "a" starts at byte 7. The "A"
        // follows at 10, the whole-word "a" at 29 and the one in quotes at 34.
        QCOMPARE(editor()->SendScintilla(SB::SCI_GETSELECTIONSTART), 7L);
        stiskni(Qt::Key_F3);
        QCOMPARE(editor()->SendScintilla(SB::SCI_GETSELECTIONSTART), 10L); // "A": letter case aside
        // With both boxes on, neither "A" nor "aa" matches any more.
        QTest::mouseClick(pruh->CB_Velikost, Qt::LeftButton);
        QTest::mouseClick(pruh->CB_CelaSlova, Qt::LeftButton);
        stiskni(Qt::Key_F3);
        QCOMPARE(editor()->SendScintilla(SB::SCI_GETSELECTIONSTART), 29L); // whole words: not "aa"
        stiskni(Qt::Key_F3);
        QCOMPARE(editor()->SendScintilla(SB::SCI_GETSELECTIONSTART), 34L); // inside the quotes
        stiskni(Qt::Key_F3);
        // Past 34 the search wraps round to 7, and La_Vysledek says so.
        QCOMPARE(editor()->SendScintilla(SB::SCI_GETSELECTIONSTART), 7L);
        QCOMPARE(pruh->La_Vysledek->text(), QStringLiteral("Hledání pokračovalo od začátku."));
        stiskni(Qt::Key_F3, Qt::ShiftModifier);
        // Shift+F3 from 7 goes backward round the start to 34.
        QCOMPARE(editor()->SendScintilla(SB::SCI_GETSELECTIONSTART), 34L);

        // Esc: the strip goes, the editor has the keyboard.
        stiskni(Qt::Key_Escape);
        QVERIFY(!pruh->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor());

        // Ctrl+H: one replaced, then all, all undone by one Ctrl+Z.
        stiskni(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(pruh->Ed_Nahradit->isVisible());
        // The find field takes the "a" selected at 34.
        QCOMPARE(pruh->Ed_Hledat->text(), QStringLiteral("a")); // the selection
        stiskni(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pruh->Ed_Nahradit);
        napis(QStringLiteral("x"));
        // Only the "a" at 34 is replaced.
        stiskni(Qt::Key_Return); // replaces the selected "a" and finds the next
        const QString jedenNahrazen = QStringLiteral("SELECT a, A, aa FROM t WHERE a = 'x';");
        QCOMPARE(editor()->text(), jedenNahrazen);
        QTest::mouseClick(pruh->Tl_NahraditVse, Qt::LeftButton);
        // Case and whole words are still on, so only the "a"s at 7 and 29 change, while "A" and
        // "aa" stay.
        QCOMPARE(editor()->text(), QStringLiteral("SELECT x, A, aa FROM t WHERE x = 'x';"));
        QCOMPARE(pruh->La_Vysledek->text(), QStringLiteral("Nahrazeno: 2"));
        stiskni(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), editor());
        // Two undo steps: the replace-all is one and the single replacement the other.
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->text(), jedenNahrazen);
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->text(), text);
    }

    // "Nahradit vše" with the options, through the strip's fields and
    // buttons; every match once, a replacement holding the text found
    // included, an empty match of a regular expression too; in the selection
    // only; one Ctrl+Z takes it all back.
    void nahraditVse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hledat");
        QTest::addColumn<QString>("nahradit");
        QTest::addColumn<QString>("volby"); // c: case, w: whole words, r: regular expression, s: selection
        QTest::addColumn<int>("vyberOd");   // characters; the selection for "s"
        QTest::addColumn<int>("vyberPo");
        QTest::addColumn<QString>("potom");
        QTest::addColumn<int>("pocet");
        QTest::newRow("the replacement holds the text") << "ab ab" << "ab" << "abab" << "" << 0 << 0 << "abab abab" << 2;
        QTest::newRow("letter case aside") << "Ab aB ab" << "ab" << "x" << "" << 0 << 0 << "x x x" << 3;
        QTest::newRow("letter case") << "Ab aB ab" << "ab" << "x" << "c" << 0 << 0 << "Ab aB x" << 1;
        QTest::newRow("whole words") << "id idx id_1 id" << "id" << "k" << "w" << 0 << 0 << "k idx id_1 k" << 2;
        QTest::newRow("regular expression with a group")
            << "t1, t22, t3" << "t([0-9]+)" << "s\\1" << "r" << 0 << 0 << "s1, s22, s3" << 3;
        // "^" matches an empty string at each line start, and the typed line break comes out as
        // "\r\n".
        QTest::newRow("empty matches at the lines' starts") << "ab\ncd" << "^" << "-- " << "r" << 0 << 0
                                                            << "-- ab\r\n-- cd" << 2;
        QTest::newRow("beyond ASCII") << "žluť žluť" << "luť" << "ŁŤ" << "" << 0 << 0 << "žŁŤ žŁŤ" << 2;
        // Characters 2 to 5 of "a a a a" select "a a", that is the second and third a.
        QTest::newRow("in the selection only") << "a a a a" << "a" << "bb" << "s" << 2 << 5 << "a bb bb a" << 2;
    }
    void nahraditVse()
    {
        QFETCH(QString, text);
        QFETCH(QString, hledat);
        QFETCH(QString, nahradit);
        QFETCH(QString, volby);
        QFETCH(int, vyberOd);
        QFETCH(int, vyberPo);
        QFETCH(QString, potom);
        QFETCH(int, pocet);
        pripoj();
        napis(text);
        // The text as the editor holds it, line breaks included; the undo must return exactly to
        // this.
        const QString napsano = editor()->text();
        if (volby.contains(QLatin1Char('s'))) {
            stiskni(Qt::Key_Home);
            // Home, then Right vyberOd times and Shift+Right up to vyberPo, counting characters.
            for (int i = 0; i < vyberOd; ++i)
                stiskni(Qt::Key_Right);
            for (int i = vyberOd; i < vyberPo; ++i)
                stiskni(Qt::Key_Right, Qt::ShiftModifier);
        }
        stiskni(Qt::Key_H, Qt::ControlModifier);
        PruhHledani* pruh = okno->Pruh_Hledani;
        // Ctrl+A in the find field that Ctrl+H opened, so the typed pattern replaces any text
        // already there.
        stiskni(Qt::Key_A, Qt::ControlModifier);
        napis(hledat);
        QTest::mouseClick(pruh->Ed_Nahradit, Qt::LeftButton);
        napis(nahradit);
        const QList<std::pair<char, QCheckBox*>> moznosti{
            {'c', pruh->CB_Velikost}, {'w', pruh->CB_CelaSlova}, {'r', pruh->CB_Regularni}, {'s', pruh->CB_VeVyberu}};
        // A box is clicked only where its state differs from the one wanted.
        for (const auto& [znak, volba] : moznosti)
            if (volby.contains(QLatin1Char(znak)) != volba->isChecked())
                QTest::mouseClick(volba, Qt::LeftButton);
        QTest::mouseClick(pruh->Tl_NahraditVse, Qt::LeftButton);
        QCOMPARE(editor()->text(), potom);
        QCOMPARE(pruh->La_Vysledek->text(), QStringLiteral("Nahrazeno: %1").arg(pocet));
        stiskni(Qt::Key_Escape);
        // A single undo takes back the whole replace-all.
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->text(), napsano);
        for (const auto& moznost : moznosti)
            moznost.second->setChecked(false);
    }

    // ---- Small habits --------------------------------------------------

    // Ctrl+/ on three selected lines, and back to the text as it was.
    void komentarTriRadky()
    {
        pripoj();
        // Five lines, the third of them empty.
        const QString text = QStringLiteral("SELECT 1\nFROM t\n\nWHERE x;\nSELECT 2");
        napis(text);
        const QString napsano = editor()->text();
        stiskni(Qt::Key_Home);
        stiskni(Qt::Key_Up, Qt::ShiftModifier);
        stiskni(Qt::Key_Up, Qt::ShiftModifier);
        stiskni(Qt::Key_Up, Qt::ShiftModifier);
        stiskni(Qt::Key_Up, Qt::ShiftModifier);
        stiskni(Qt::Key_Slash, Qt::ControlModifier);
        // The empty line gets no comment sign.
        QCOMPARE(editor()->text(), QStringLiteral("-- SELECT 1\r\n-- FROM t\r\n\r\n-- WHERE x;\r\nSELECT 2"));
        stiskni(Qt::Key_Slash, Qt::ControlModifier);
        // Ctrl+/ again takes the signs off.
        QCOMPARE(editor()->text(), napsano);
        // The caret's line without a selection; one Ctrl+Z each.
        stiskni(Qt::Key_Down);
        stiskni(Qt::Key_Down);
        stiskni(Qt::Key_Slash, Qt::ControlModifier);
        // Without a selection only the caret's line, here "SELECT 2", is toggled.
        QCOMPARE(editor()->text(), QStringLiteral("SELECT 1\r\nFROM t\r\n\r\nWHERE x;\r\n-- SELECT 2"));
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->text(), napsano);
    }

    // Ctrl+G: the number asked for, the caret at that line's start.
    void prejitNaRadek()
    {
        pripoj();
        napis(QStringLiteral("SELECT 1\nFROM t\nWHERE x"));
        // Answers to the next three input prompts, in turn.
        d->vstupy = {QStringLiteral("2"), QStringLiteral("99"), QStringLiteral("nula")};
        stiskni(Qt::Key_G, Qt::ControlModifier);
        int radek = 0, sloupec = 0;
        editor()->getCursorPosition(&radek, &sloupec);
        // "2" puts the caret at line index 1, column 0.
        QCOMPARE(radek, 1);
        QCOMPARE(sloupec, 0);
        QCOMPARE(d->zaznamy.at(0).druh, QStringLiteral("vstup"));
        QCOMPARE(d->zaznamy.at(0).titulek, QStringLiteral("Přejít na řádek"));
        QCOMPARE(d->zaznamy.at(0).okno.text, QStringLiteral("Číslo řádku (1 až 3):"));
        QCOMPARE(d->zaznamy.at(0).text, QStringLiteral("3")); // the caret's line
        stiskni(Qt::Key_G, Qt::ControlModifier); // beyond the end: the last line
        editor()->getCursorPosition(&radek, &sloupec);
        QCOMPARE(radek, 2);
        stiskni(Qt::Key_G, Qt::ControlModifier);
        // "nula" is not a number, so a message appears and the caret stays where it was.
        QCOMPARE(d->texty(QStringLiteral("zprava")), QStringList{"Číslo řádku musí být celé číslo od 1 do 3."});
        editor()->getCursorPosition(&radek, &sloupec);
        QCOMPARE(radek, 2);
        // The keyboard goes back to the editor.
        QCOMPARE(QApplication::focusWidget(), editor());
        d->vymaz();
    }

    // Ctrl+Shift+Enter on the middle one of three statements: it alone is
    // selected and run, the log shows it alone.
    void prikazPodKurzorem()
    {
        pripoj();
        napis(QStringLiteral("SELECT 1 AS prvni;\nSELECT 2 AS druhy,\n  'dva' AS text;\nSELECT 3 AS treti;"));
        // Up moves the caret from the last line onto the second line of the middle statement.
        stiskni(Qt::Key_Up);
        stiskni(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(d->texty(QStringLiteral("schranka")).isEmpty());
        QCOMPARE(vyber(editor()), QStringLiteral("SELECT 2 AS druhy,\r\n  'dva' AS text;"));
        // Two columns, the first of them "druhy".
        QCOMPARE(okno->vysledek().pocetPoli(), 2);
        QCOMPARE(okno->vysledek().pole(0).jmeno, QStringLiteral("druhy"));
        const QString log = okno->SynEdit_log->text();
        QVERIFY2(log.contains(QStringLiteral("SELECT 2 AS druhy,\r\n  'dva' AS text;")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("prvni")) && !log.contains(QStringLiteral("treti")), qPrintable(log));
        // A failing one: the message and the mark as for F9 on a selection.
        stiskni(Qt::Key_A, Qt::ControlModifier);
        napis(QStringLiteral("SELECT 1;\nSELECT nic FROM osoby;\nSELECT 3;"));
        stiskni(Qt::Key_Up);
        // The keypad Enter works like Return.
        stiskni(Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{"Chyba: SQLite3Connection1 : no such column: nic"});
        int radek = 0, sloupec = 0;
        editor()->getCursorPosition(&radek, &sloupec);
        QCOMPARE(radek, 1);
        QCOMPARE(sloupec, 7);
        d->vymaz();
    }

    // "Plán dotazu" of a join, from the menu: the tree that the sqlite3 shell
    // draws for the same statement in the same file.
    void planSpojeni()
    {
        pripoj();
        const QString dotaz = QStringLiteral("SELECT o.jmeno, a.mesto FROM osoby o JOIN adresy a ON a.osoba = o.id "
                                             "WHERE o.id IN (SELECT osoba FROM adresy) ORDER BY 1");
        // The join is the middle statement, and Up puts the caret into it.
        napis(QStringLiteral("SELECT 1;\n") + dotaz + QStringLiteral(";\nSELECT 2;"));
        stiskni(Qt::Key_Up);
        QMenu* nastroje = okno->menuBar()->findChild<QMenu*>(QStringLiteral("HMenu_Nastroje"));
        QVERIFY(nastroje);
        // The menu is opened by hand and its action clicked; QTRY waits for it to show.
        nastroje->popup(QPoint(0, 0));
        QTRY_VERIFY(nastroje->isVisible());
        QTest::mouseClick(nastroje, Qt::LeftButton, {}, nastroje->actionGeometry(okno->Akce_PlanDotazu).center());
        // The plan arrives as one record of kind "okno".
        QTRY_COMPARE(d->texty(QStringLiteral("okno")).size(), 1);
        const auto& z = d->zaznamy.constLast();
        QCOMPARE(z.titulek, QStringLiteral("Plán dotazu"));
        QProcess shell;
        // The sqlite3 command-line shell must be on the path; it runs EXPLAIN QUERY PLAN on the
        // same file.
        shell.start(QStringLiteral("sqlite3"), {databaze(), QStringLiteral("EXPLAIN QUERY PLAN ") + dotaz});
        QVERIFY(shell.waitForFinished(30000));
        const QString ocekavany = QString::fromUtf8(shell.readAllStandardOutput());
        QVERIFY2(ocekavany.contains(QStringLiteral("SCAN")) && ocekavany.contains(QStringLiteral("SEARCH")),
                 qPrintable(ocekavany));
        // Compared after "\r\n" is turned into "\n".
        QCOMPARE(QString(z.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), ocekavany);
        // Nothing ran: no result, nothing in the log but the connection.
        QVERIFY(!okno->vysledek().otevrena());
        QVERIFY(!okno->SynEdit_log->text().contains(QStringLiteral("Zahájeno")));
        d->vymaz();
    }
};

// QTEST_MAIN supplies main with the QApplication that the windows need.
QTEST_MAIN(TestEditory)
#include "test_editory.moc"
