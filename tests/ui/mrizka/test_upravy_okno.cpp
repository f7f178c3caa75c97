// Editing data in the result grid, as a user does it: keys and clicks sent
// to the widget that has the focus. A cell typed into and committed with
// Enter, Tab or by clicking elsewhere, Esc, NULL against '', a new row with
// the table's defaults and a trigger's work, deleted rows, undo, a refused
// save, a conflict with another connection, the larger editor and files for
// BLOBs, read-only results saying why, and every slip that would lose
// pending changes asking first. The oracle is SQLite: a connection of its
// own reads the file after every step.
#include "hlavni/hlavni.h"
#include "klavesnice.h"
#include "mrizka/model_vysledku.h"
#include "okenni_system.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"

#include "app/program.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// The flags of a question of kind 2: Yes/No, the warning icon, No default.
constexpr int kDruh2 = priznak::AnoNe | priznak::IkonaVarovani | priznak::DruheTlacitko;

} // namespace

class TestUpravyOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    QString m_vzor;
    QString m_soubor;
    int m_souboru = 0;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QTableView* mriz() const { return okno->DBGrid1; }
    QModelIndex bunka(int radek, int sloupec) const { return mriz()->model()->index(radek, sloupec); }
    QString text(int radek, int sloupec) const { return bunka(radek, sloupec).data().toString(); }
    QPoint stred(int radek, int sloupec) const { return mriz()->visualRect(bunka(radek, sloupec)).center(); }
    void klik(int radek, int sloupec, Qt::KeyboardModifiers s = {})
    {
        QTest::mouseClick(mriz()->viewport(), Qt::LeftButton, s, stred(radek, sloupec));
    }
    void tlacitko(const char* jmeno)
    {
        auto* t = okno->findChild<QToolButton*>(QLatin1String(jmeno));
        QVERIFY2(t && t->isEnabled(), jmeno);
        QTest::mouseClick(t, Qt::LeftButton);
    }
    // The field's column in the grid.
    int pole(const QString& jmeno) const { return okno->vysledek().indexPole(jmeno); }
    QLineEdit* editorBunky() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Enter in a cell's editor: the grid commits the text once the key is
    // handled, as the next events come.
    void enter()
    {
        QVERIFY(editorBunky());
        stiskni(Qt::Key_Return);
        QTRY_VERIFY(!editorBunky());
    }

    // "Upravit data tabulky" for a table chosen in the list.
    void upravitTabulku(const QString& tabulka)
    {
        okno->CB_Tabulky->setCurrentIndex(okno->CB_Tabulky->findText(tabulka));
        tlacitko("Tl_UpravitData");
        QVERIFY(okno->upravy().upravitelna());
        QVERIFY(okno->Panel_Upravy->isVisible());
        QCOMPARE(QApplication::focusWidget(), mriz());
    }

    // The rows of a statement read by a connection of its own, each as its
    // values joined by "|" (NULL as NULL, text in quotes), joined by ", ".
    QString oraakl(const QString& sql)
    {
        Spojeni jine;
        jine.otevri(m_soubor, false);
        Prikaz p = jine.priprav(sql);
        QStringList radky;
        while (p.krok()) {
            QStringList hodnoty;
            for (int i = 0; i < p.pocetSloupcu(); ++i) {
                switch (p.typHodnoty(i)) {
                case SQLITE_NULL: hodnoty << QStringLiteral("NULL"); break;
                case SQLITE_INTEGER: hodnoty << QString::number(p.cislo(i)); break;
                case SQLITE_BLOB: hodnoty << QStringLiteral("X'%1'").arg(QString::fromLatin1(p.bajty(i).toHex())); break;
                default: hodnoty << QLatin1Char('\'') + p.text(i) + QLatin1Char('\''); break;
                }
            }
            radky << hodnoty.join(QLatin1Char('|'));
        }
        return radky.join(QStringLiteral(", "));
    }
    QString tabulkaT() { return oraakl(QStringLiteral("SELECT id, jmeno, pocet, pozn FROM t ORDER BY id")); }
    static QString puvodniT() { return QStringLiteral("1|'a'|1|NULL, 2|'b'|2|'', 3|'c'|3|'x'"); }

    // A pending change in t: the name of the first row typed over.
    void zmenaVT()
    {
        upravitTabulku(QStringLiteral("t"));
        klik(0, pole(QStringLiteral("jmeno")));
        napis(QStringLiteral("nové"));
        enter();
        QCOMPARE(okno->upravy().pocetZmen(), qint64(1));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        m_vzor = m_data.filePath(QStringLiteral("vzor.sqlite"));
        Spojeni db;
        db.otevri(m_vzor);
        db.proved(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER, pozn TEXT);"
            "INSERT INTO t VALUES (1, 'a', 1, NULL), (2, 'b', 2, ''), (3, 'c', 3, 'x');"
            "CREATE TABLE s (id INTEGER PRIMARY KEY, kod TEXT UNIQUE, stav TEXT DEFAULT 'nový', vytvoreno TEXT);"
            "INSERT INTO s (kod) VALUES ('A');"
            "CREATE TRIGGER po_vlozeni AFTER INSERT ON s BEGIN "
            "UPDATE s SET vytvoreno = 'spoušť ' || NEW.kod WHERE id = NEW.id; END;"
            "CREATE TABLE r (a TEXT, b BLOB); INSERT INTO r VALUES ('řádek 1' || char(10) || 'řádek 2', x'0001');"
            "CREATE TABLE u (t_id INTEGER);"));
    }

    void init()
    {
        QLocale::setDefault(QLocale::c());
        m_soubor = m_data.filePath(QStringLiteral("d%1.sqlite").arg(++m_souboru));
        QVERIFY(zapis(m_soubor, precti(m_vzor)));
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        QVERIFY(okno->FormCreate());
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        d->otevreni.append(m_soubor);
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), okno->SynEdit[0]);
        d->vymaz();
    }

    void cleanup()
    {
        // Nothing pending is left to ask about when the window goes.
        if (okno)
            okno->upravy().zahod();
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    // Typing over a cell, committed with Enter, after F2, after a double
    // click, or by clicking elsewhere (the editor losing the focus keeps the
    // text); Esc cancels only that edit. Nothing reaches the file until
    // "Uložit změny".
    void upravaBunky_data()
    {
        QTest::addColumn<QString>("zpusob");
        QTest::newRow("typing, Enter") << "Enter";
        QTest::newRow("F2, Enter") << "F2";
        QTest::newRow("double click, Enter") << "dvojklik";
        QTest::newRow("typing, a click into the SQL editor") << "jinam";
        QTest::newRow("typing, a click on another cell") << "bunka";
    }
    void upravaBunky()
    {
        QFETCH(QString, zpusob);
        upravitTabulku(QStringLiteral("t"));
        const int jmeno = pole(QStringLiteral("jmeno"));
        klik(1, jmeno);
        if (zpusob == QLatin1String("F2")) {
            stiskni(Qt::Key_F2);
            QVERIFY(editorBunky());
            QCOMPARE(editorBunky()->text(), QStringLiteral("b"));
            stiskni(Qt::Key_End);
            napis(QStringLiteral("ěž"));
        } else if (zpusob == QLatin1String("dvojklik")) {
            QTest::mouseDClick(mriz()->viewport(), Qt::LeftButton, {}, stred(1, jmeno));
            QVERIFY(editorBunky());
            stiskni(Qt::Key_End);
            napis(QStringLiteral("ěž"));
        } else {
            napis(QStringLiteral("běž"));
        }
        QVERIFY(editorBunky());
        QCOMPARE(editorBunky()->text(), QStringLiteral("běž"));
        if (zpusob == QLatin1String("jinam")) {
            QTest::mouseClick(okno->SynEdit[0]->viewport(), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), okno->SynEdit[0]);
        } else if (zpusob == QLatin1String("bunka")) {
            klik(2, jmeno);
        } else {
            enter();
        }
        QVERIFY(!editorBunky());
        QCOMPARE(text(1, jmeno), QStringLiteral("běž"));
        QCOMPARE(okno->upravy().pocetZmen(), qint64(1));
        QCOMPARE(bunka(1, jmeno).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("změněno"));
        QVERIFY(okno->La_Zmeny->text().contains(QStringLiteral("neuložené změny: 1")));
        QCOMPARE(tabulkaT(), puvodniT());

        // Esc drops only the edit in progress.
        klik(2, jmeno);
        napis(QStringLiteral("zahodit"));
        stiskni(Qt::Key_Escape);
        QVERIFY(!editorBunky());
        QCOMPARE(text(2, jmeno), QStringLiteral("c"));
        QCOMPARE(okno->upravy().pocetZmen(), qint64(1));

        stiskni(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(tabulkaT(), QStringLiteral("1|'a'|1|NULL, 2|'běž'|2|'', 3|'c'|3|'x'"));
        QCOMPARE(okno->upravy().pocetZmen(), qint64(0));
        QVERIFY(bunka(1, jmeno).data(Qt::AccessibleDescriptionRole).isNull());
        QVERIFY(d->texty(QStringLiteral("schranka")).isEmpty());
    }

    // Tab commits and opens the next cell; passing over cells with Tab
    // changes none of them (a NULL stays NULL, a number stays a number).
    void tabulatorNemeniNullNaPrazdnyText()
    {
        upravitTabulku(QStringLiteral("t"));
        const int jmeno = pole(QStringLiteral("jmeno"));
        klik(0, jmeno);
        napis(QStringLiteral("x"));
        stiskni(Qt::Key_Tab);
        QVERIFY(editorBunky());
        QCOMPARE(mriz()->currentIndex(), bunka(0, pole(QStringLiteral("pocet"))));
        QCOMPARE(editorBunky()->text(), QStringLiteral("1"));
        stiskni(Qt::Key_Tab);
        QCOMPARE(mriz()->currentIndex(), bunka(0, pole(QStringLiteral("pozn"))));
        QCOMPARE(editorBunky()->text(), QString());
        stiskni(Qt::Key_Tab);
        stiskni(Qt::Key_Escape);
        QCOMPARE(okno->upravy().pocetZmen(), qint64(1));
        stiskni(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(tabulkaT(), QStringLiteral("1|'x'|1|NULL, 2|'b'|2|'', 3|'c'|3|'x'"));
        QCOMPARE(oraakl(QStringLiteral("SELECT typeof(pocet) FROM t WHERE id = 1")), QStringLiteral("'integer'"));
    }

    // Tab into a cell whose text has more lines opens no line editor over
    // it (Shift+F2 opens the larger one); its text stays whole.
    void tabulatorDoViceradkoveBunky()
    {
        upravitTabulku(QStringLiteral("t"));
        const int pozn = pole(QStringLiteral("pozn"));
        klik(2, pozn);
        d->upravyTextu.append(QStringLiteral("první\ndruhý"));
        stiskni(Qt::Key_F2, Qt::ShiftModifier);
        QCOMPARE(d->texty(QStringLiteral("upravit")), QStringList{QStringLiteral("x")});
        klik(2, pole(QStringLiteral("pocet")));
        napis(QStringLiteral("7"));
        stiskni(Qt::Key_Tab);
        QTRY_COMPARE(mriz()->currentIndex(), bunka(2, pozn));
        QVERIFY(!editorBunky());
        stiskni(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(oraakl(QStringLiteral("SELECT pocet, pozn FROM t WHERE id = 3")), QStringLiteral("7|'první\ndruhý'"));
    }

    // NULL is set by its command (its key, the pop-up menu); an emptied cell
    // is the empty text. The grid tells them apart.
    void nullAPrazdnyText()
    {
        upravitTabulku(QStringLiteral("t"));
        const int pozn = pole(QStringLiteral("pozn"));
        // Row 1: NULL, typed and emptied: ''.
        klik(0, pozn);
        QCOMPARE(bunka(0, pozn).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("NULL"));
        napis(QStringLiteral("y"));
        stiskni(Qt::Key_Backspace);
        enter();
        QCOMPARE(bunka(0, pozn).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("změněno"));
        // Row 2: '' to NULL with the key.
        klik(1, pozn);
        stiskni(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(bunka(1, pozn).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("změněno, NULL"));
        // Row 3: 'x' to NULL from the pop-up menu, while its editor is open.
        klik(2, pozn);
        napis(QStringLiteral("zz"));
        QContextMenuEvent udalost(QContextMenuEvent::Mouse, stred(2, pozn), mriz()->viewport()->mapToGlobal(stred(2, pozn)));
        QApplication::sendEvent(mriz()->viewport(), &udalost);
        auto* nabidka = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(nabidka);
        QVERIFY(nabidka->actions().contains(okno->Akce_NastavitNull) && okno->Akce_NastavitNull->isEnabled());
        QTest::mouseClick(nabidka, Qt::LeftButton, {}, nabidka->actionGeometry(okno->Akce_NastavitNull).center());
        QCOMPARE(okno->upravy().pocetZmen(), qint64(3));
        QCOMPARE(tabulkaT(), puvodniT());
        stiskni(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(oraakl(QStringLiteral("SELECT id, typeof(pozn), pozn FROM t ORDER BY id")),
                 QStringLiteral("1|'text'|'', 2|'null'|NULL, 3|'null'|NULL"));
    }

    // "Nový řádek": the table's defaults shown, given by the database when
    // saved; what the trigger wrote and the new key come back into the grid.
    void novyRadekSVychozimiASpoustecem()
    {
        upravitTabulku(QStringLiteral("s"));
        QCOMPARE(mriz()->model()->rowCount(), 1);
        tlacitko("Tl_NovyRadek");
        QCOMPARE(mriz()->model()->rowCount(), 2);
        const int kod = pole(QStringLiteral("kod"));
        const int stav = pole(QStringLiteral("stav"));
        QCOMPARE(text(1, stav), QStringLiteral("'nový'"));
        QVERIFY(bunka(1, stav).data(Qt::AccessibleDescriptionRole).toString().contains(QStringLiteral("výchozí hodnota")));
        QCOMPARE(mriz()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("+1"));
        // The second one from the key, left with its defaults only.
        mriz()->setFocus();
        stiskni(Qt::Key_Insert);
        QCOMPARE(mriz()->model()->rowCount(), 3);
        klik(1, kod);
        napis(QStringLiteral("B"));
        enter();
        klik(2, kod);
        napis(QStringLiteral("C"));
        enter();
        QCOMPARE(okno->upravy().pocetZmen(), qint64(2));
        tlacitko("Tl_UlozitZmeny");
        QCOMPARE(oraakl(QStringLiteral("SELECT id, kod, stav, vytvoreno FROM s ORDER BY id")),
                 QStringLiteral("1|'A'|'nový'|NULL, 2|'B'|'nový'|'spoušť B', 3|'C'|'nový'|'spoušť C'"));
        QCOMPARE(mriz()->model()->rowCount(), 3);
        QCOMPARE(text(1, pole(QStringLiteral("id"))), QStringLiteral("2"));
        QCOMPARE(text(2, pole(QStringLiteral("vytvoreno"))), QStringLiteral("spoušť C"));
        QCOMPARE(text(2, stav), QStringLiteral("nový"));
        QCOMPARE(mriz()->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    }

    // Rows chosen with clicks marked with Ctrl+Delete, shown struck through,
    // gone from the file and the grid once saved.
    void mazani()
    {
        upravitTabulku(QStringLiteral("t"));
        klik(0, 0);
        klik(1, 1, Qt::ShiftModifier);
        stiskni(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(okno->upravy().pocetZmen(), qint64(2));
        QCOMPARE(bunka(0, 1).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("označeno ke smazání"));
        QVERIFY(bunka(1, 3).data(Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(bunka(2, 1).data(Qt::AccessibleDescriptionRole).isNull());
        // A marked row takes no typing, and says why.
        klik(0, 1);
        napis(QStringLiteral("x"));
        QVERIFY(!editorBunky());
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains(QStringLiteral("označen ke smazání")));
        QCOMPARE(tabulkaT(), puvodniT());
        tlacitko("Tl_UlozitZmeny");
        QCOMPARE(tabulkaT(), QStringLiteral("3|'c'|3|'x'"));
        QCOMPARE(mriz()->model()->rowCount(), 1);
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 1"));
    }

    // Ctrl+Z and Ctrl+Y take pending changes back and make them again, one
    // at a time; inside a cell's editor Ctrl+Z is the editor's own.
    void zpetAZnovu()
    {
        upravitTabulku(QStringLiteral("t"));
        const int jmeno = pole(QStringLiteral("jmeno"));
        klik(0, jmeno);
        napis(QStringLiteral("p"));
        enter();
        // Ctrl+Z in a cell's editor is the editor's: the pending change stays.
        klik(1, jmeno);
        napis(QStringLiteral("q"));
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(editorBunky());
        QCOMPARE(okno->upravy().pocetZmen(), qint64(1));
        QCOMPARE(text(0, jmeno), QStringLiteral("p"));
        stiskni(Qt::Key_Escape);
        klik(1, jmeno);
        napis(QStringLiteral("q"));
        enter();
        QCOMPARE(okno->upravy().pocetZmen(), qint64(2));
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(1, jmeno), QStringLiteral("b"));
        QCOMPARE(text(0, jmeno), QStringLiteral("p"));
        stiskni(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(text(1, jmeno), QStringLiteral("q"));
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        stiskni(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(0, jmeno), QStringLiteral("a"));
        QCOMPARE(okno->upravy().pocetZmen(), qint64(0));
        QVERIFY(!okno->Akce_UlozitZmeny->isEnabled());
        QVERIFY(!okno->Akce_ZpetUprava->isEnabled());
        stiskni(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(text(0, jmeno), QStringLiteral("p"));
        tlacitko("Tl_UlozitZmeny");
        QCOMPARE(tabulkaT(), QStringLiteral("1|'p'|1|NULL, 2|'b'|2|'', 3|'c'|3|'x'"));
    }

    // Ctrl+C copies what the grid shows: the pending values, the new rows.
    void kopirovaniUkazujeZmeny()
    {
        zmenaVT();
        const int jmeno = pole(QStringLiteral("jmeno"));
        stiskni(Qt::Key_Insert);
        klik(3, jmeno);
        napis(QStringLiteral("N"));
        enter();
        klik(0, jmeno);
        stiskni(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("nové"));
        klik(3, jmeno, Qt::ShiftModifier);
        stiskni(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("nové\r\nb\r\nc\r\nN\r\n"));
    }

    // A refused save writes nothing, names the failing row with SQLite's
    // reason in its message, marks the cell, and keeps every pending change
    // for the user to correct.
    void odmitnuteUlozeni()
    {
        upravitTabulku(QStringLiteral("s"));
        const int kod = pole(QStringLiteral("kod"));
        const int stav = pole(QStringLiteral("stav"));
        klik(0, stav);
        napis(QStringLiteral("starý"));
        enter();
        tlacitko("Tl_NovyRadek");
        klik(1, kod);
        napis(QStringLiteral("A"));
        enter();
        const QString pred = oraakl(QStringLiteral("SELECT * FROM s"));
        stiskni(Qt::Key_S, Qt::ControlModifier);
        const QStringList zpravy = d->texty(QStringLiteral("schranka"));
        QCOMPARE(zpravy.size(), 1);
        QVERIFY2(zpravy.first().contains(QStringLiteral("Nový řádek 1: UNIQUE constraint failed: s.kod")),
                 qPrintable(zpravy.first()));
        QVERIFY(zpravy.first().contains(QStringLiteral("nebylo nic zapsáno")));
        QCOMPARE(oraakl(QStringLiteral("SELECT * FROM s")), pred);
        QCOMPARE(okno->upravy().pocetZmen(), qint64(2));
        QCOMPARE(text(0, stav), QStringLiteral("starý"));
        QCOMPARE(text(1, kod), QStringLiteral("A"));
        QVERIFY(bunka(1, kod).data(Qt::AccessibleDescriptionRole).toString().contains(QStringLiteral("chyba")));
        QVERIFY(bunka(1, kod).data(Qt::ToolTipRole).toString().contains(QStringLiteral("UNIQUE")));
        // Corrected, it saves.
        klik(1, kod);
        napis(QStringLiteral("D"));
        enter();
        stiskni(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(d->texty(QStringLiteral("schranka")).size(), 1);
        QCOMPARE(oraakl(QStringLiteral("SELECT kod, stav FROM s ORDER BY id")), QStringLiteral("'A'|'starý', 'D'|'nový'"));
    }

    // Another program changes the row between the read and the save: a
    // conflict, listed; the file keeps the other program's value and the
    // grid keeps the user's change.
    void konflikt()
    {
        zmenaVT();
        {
            Spojeni jine;
            jine.otevri(m_soubor, false);
            jine.proved(QStringLiteral("UPDATE t SET jmeno = 'cizí' WHERE id = 1"));
        }
        stiskni(Qt::Key_S, Qt::ControlModifier);
        const QStringList zpravy = d->texty(QStringLiteral("schranka"));
        QCOMPARE(zpravy.size(), 1);
        QVERIFY2(zpravy.first().contains(QStringLiteral("Řádek 1 (id = 1): mezitím ho změnil nebo smazal jiný program")),
                 qPrintable(zpravy.first()));
        QCOMPARE(oraakl(QStringLiteral("SELECT jmeno FROM t WHERE id = 1")), QStringLiteral("'cizí'"));
        QCOMPARE(okno->upravy().pocetZmen(), qint64(1));
        QCOMPARE(text(0, pole(QStringLiteral("jmeno"))), QStringLiteral("nové"));
    }

    // A long or multi-line text and a BLOB open in the larger editor; a
    // BLOB is set from a file and saved to one.
    void velkyEditorASoubory()
    {
        upravitTabulku(QStringLiteral("r"));
        klik(0, 0);
        d->upravyTextu.append(QStringLiteral("jiný\nvíceřádkový text"));
        stiskni(Qt::Key_F2);
        QCOMPARE(d->texty(QStringLiteral("upravit")), QStringList{QStringLiteral("řádek 1\nřádek 2")});
        QVERIFY(!editorBunky());
        // Typing into the cell opens the editor too, the text typed added.
        d->upravyTextu.append(std::nullopt);
        napis(QStringLiteral("k"));
        QCOMPARE(d->texty(QStringLiteral("upravit")).last(), QStringLiteral("jiný\nvíceřádkový textk"));
        const QString soubor = m_data.filePath(QStringLiteral("obsah.bin"));
        const QByteArray bajty("\x00\x01\xFF binární", 12);
        QVERIFY(zapis(soubor, bajty));
        klik(0, 1);
        const qsizetype predSoubory = d->zaznamy.size();
        d->otevreni.append(soubor);
        QContextMenuEvent udalost(QContextMenuEvent::Mouse, stred(0, 1), mriz()->viewport()->mapToGlobal(stred(0, 1)));
        QApplication::sendEvent(mriz()->viewport(), &udalost);
        auto* nabidka = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(nabidka);
        QTest::mouseClick(nabidka, Qt::LeftButton, {}, nabidka->actionGeometry(okno->Akce_NacistZeSouboru).center());
        stiskni(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(oraakl(QStringLiteral("SELECT a, b FROM r")),
                 QStringLiteral("'jiný\nvíceřádkový text'|X'%1'").arg(QString::fromLatin1(bajty.toHex())));
        // Back to a file.
        const QString zpet = m_data.filePath(QStringLiteral("zpet.bin"));
        d->ulozeni.append(VysledekUlozeni{zpet, 1});
        QApplication::sendEvent(mriz()->viewport(), &udalost);
        nabidka = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(nabidka);
        QTest::mouseClick(nabidka, Qt::LeftButton, {}, nabidka->actionGeometry(okno->Akce_UlozitDoSouboru).center());
        QCOMPARE(precti(zpet), bajty);
        // A BLOB's file often has no extension, which "*.*" would hide on Linux.
        int dotazu = 0;
        for (const auto& z : d->zaznamy.mid(predSoubory)) {
            if (z.druh == QStringLiteral("otevrit")) {
                QCOMPARE(z.otevreni.filtr, QStringLiteral("Všechny soubory (*)|*"));
                ++dotazu;
            } else if (z.druh == QStringLiteral("ulozit")) {
                QCOMPARE(z.ulozeni.filtr, QStringLiteral("Všechny soubory (*)|*"));
                ++dotazu;
            }
        }
        QCOMPARE(dotazu, 2);
    }

    // A result that cannot be edited says why where the user types, in a
    // hint, never in a box; typing still moves through the rows as before.
    void jenCteniRikaProc()
    {
        QTest::mouseClick(okno->SynEdit[0]->viewport(), Qt::LeftButton);
        napis(QStringLiteral("SELECT t.id, t.jmeno FROM t JOIN u ON u.t_id = t.id UNION ALL SELECT id, jmeno FROM t"));
        stiskni(Qt::Key_F9);
        QVERIFY(!okno->upravy().upravitelna());
        QVERIFY(!okno->Panel_Upravy->isVisible());
        klik(0, 1);
        napis(QStringLiteral("x"));
        QVERIFY(!editorBunky());
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("Výsledek nelze upravovat")), qPrintable(QToolTip::text()));
        QVERIFY(d->zaznamy.isEmpty());
        // The pop-up menu offers copying only.
        QContextMenuEvent udalost(QContextMenuEvent::Mouse, stred(0, 1), mriz()->viewport()->mapToGlobal(stred(0, 1)));
        QApplication::sendEvent(mriz()->viewport(), &udalost);
        auto* nabidka = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(nabidka);
        QCOMPARE(nabidka->actions(), QList<QAction*>{okno->Akce_Kopirovat});
        nabidka->close();
    }

    // Every slip that would lose pending changes asks first (kind 2). "Ne"
    // keeps them and what the window showed; "Ano" drops them and goes on.
    void uklouznuti_data()
    {
        QTest::addColumn<QString>("kde");
        QTest::newRow("F9") << "F9";
        QTest::newRow("another table in the list") << "CB_Tabulky";
        QTest::newRow("Upravit data tabulky again") << "UpravitData";
        QTest::newRow("Zavřít") << "Zavrit";
        QTest::newRow("opening another file") << "Otevrit";
        QTest::newRow("closing the window") << "zavreniOkna";
        QTest::newRow("Import XML") << "Import";
        QTest::newRow("Upravit tabulku") << "Navrh";
        QTest::newRow("Spustit skript ze souboru") << "Skript";
        QTest::newRow("Zahodit změny") << "Zahodit";
    }
    void uklouznuti()
    {
        QFETCH(QString, kde);
        const QString skript = m_data.filePath(QStringLiteral("skript.sql"));
        QVERIFY(zapis(skript, "SELECT 1;"));
        for (const int odpoved : {tlacitko::Ne, tlacitko::Ano}) {
            zmenaVT();
            d->vymaz();
            d->odpovedi.append(odpoved);
            const auto krok = [&] {
                if (kde == QLatin1String("F9")) {
                    QTest::mouseClick(okno->SynEdit[0]->viewport(), Qt::LeftButton);
                    stiskni(Qt::Key_A, Qt::ControlModifier);
                    napis(QStringLiteral("SELECT 1"));
                    stiskni(Qt::Key_F9);
                } else if (kde == QLatin1String("CB_Tabulky")) {
                    okno->CB_Tabulky->setFocus();
                    stiskni(Qt::Key_Down);
                } else if (kde == QLatin1String("UpravitData")) {
                    tlacitko("Tl_UpravitData");
                } else if (kde == QLatin1String("Zavrit")) {
                    tlacitko("Tl_Zavrit");
                } else if (kde == QLatin1String("Otevrit")) {
                    // As the history or the command line open a file.
                    okno->Otevrit_Soubor(m_vzor);
                } else if (kde == QLatin1String("zavreniOkna")) {
                    posliZavreniOdSystemu(okno.get());
                    QCoreApplication::processEvents();
                } else if (kde == QLatin1String("Import")) {
                    okno->Akce_Import->trigger();
                } else if (kde == QLatin1String("Navrh")) {
                    okno->Akce_UpravitTabulku->trigger();
                } else if (kde == QLatin1String("Skript")) {
                    d->otevreni.append(skript);
                    okno->Akce_SpustitSkript->trigger();
                } else {
                    tlacitko("Tl_ZahoditZmeny");
                }
            };
            if (odpoved == tlacitko::Ano && (kde == QLatin1String("Import") || kde == QLatin1String("Navrh"))) {
                // The import window or the designer comes up and is closed at once.
                azSeUkaze<QDialog>(this, [](QDialog& w) { w.reject(); });
            }
            krok();
            const QList<SkriptovaneDialogy::Zaznam> otazky = [&] {
                QList<SkriptovaneDialogy::Zaznam> z;
                for (const auto& zaznam : std::as_const(d->zaznamy))
                    if (zaznam.druh == QLatin1String("schranka") && zaznam.priznaky == kDruh2)
                        z.append(zaznam);
                return z;
            }();
            QCOMPARE(otazky.size(), 1);
            QVERIFY(otazky.first().text.contains(QStringLiteral("(1)")));
            QCOMPARE(tabulkaT(), puvodniT());
            if (odpoved == tlacitko::Ne) {
                QVERIFY(okno->isVisible());
                QVERIFY(okno->spojeni().pripojeno());
                QCOMPARE(okno->upravy().pocetZmen(), qint64(1));
                QCOMPARE(text(0, pole(QStringLiteral("jmeno"))), QStringLiteral("nové"));
                QCOMPARE(okno->CB_Tabulky->currentText(), QStringLiteral("t"));
                okno->upravy().zahod();
                if (kde == QLatin1String("Skript"))
                    d->otevreni.clear();
            } else {
                QCOMPARE(okno->upravy().pocetZmen(), qint64(0));
                if (kde == QLatin1String("zavreniOkna")) {
                    QVERIFY(!okno->isVisible());
                    return;
                }
            }
            d->vymaz();
            d->odpovedi.clear();
            if (!okno->spojeni().pripojeno()) {
                d->otevreni.append(m_soubor);
                QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
            }
            if (okno->CB_Tabulky->currentText() != QLatin1String("t"))
                okno->CB_Tabulky->setCurrentIndex(okno->CB_Tabulky->findText(QStringLiteral("t")));
            d->vymaz();
        }
    }
};

QTEST_MAIN(TestUpravyOkno)
#include "test_upravy_okno.moc"
