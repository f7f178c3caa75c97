// Sort, filter and find in the result grid as a user does them: clicks on
// the column titles (plain and with Ctrl), conditions typed into the focused
// filter fields, Ctrl+F, F3 and Shift+F3. The rows shown are checked against
// oracles outside the program: Python's locale.strxfrm under cs_CZ.UTF-8 for
// the Czech order, SQLite's ORDER BY for the order of storage classes and its
// WHERE for each operator (a connection of its own reading the file), Python's
// csv module for the exported file and the copied range.
#include "hlavni/hlavni.h"
#include "klavesnice.h"
#include "editor/hledani.h"
#include "mrizka/hlavicka_filtru.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"

#include "app/program.h"
#include "sqlite/spojeni.h"
#include "sqlite/sqlite_api.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Czech words: ch after h, Č after C, Ř after R, accents second, case last,
// and numbers. glibc's cs_CZ puts digits after the letters (ČSN 97 6030);
// the program follows the regional collation of Qt (CLDR), which puts them
// before the letters. The oracle's order is taken as it is but for that one
// difference: the words that begin with a digit come first.
const QStringList kSlova{
    "chata", "hrad",  "Hrad",   "cena",   "čáp",    "Čáp",  "cap",   "Cap",     "řeka",   "Řím",
    "rum",   "ruka",  "zámek",  "zamek",  "Zámek",  "žába", "zebra", "10",      "9",      "1",
    "2a",    "ahoj",  "ách",    "cháva",  "choroba", "hůl",  "hustý", "ďábel",   "dub",    "ťuk",
    "tuk",   "ňadra", "nos",    "ěra",    "epos",   "úl",   "ulice", "ůl",      "ýkat",   "yeti",
    "šance", "sál",   "Šimon",  "sirup",  "ó",      "oko",  "Chrudim", "Holice", "Čechy", "Cheb",
    "česnek", "celer"};

QStringList json(const QByteArray& text)
{
    QStringList v;
    for (const QJsonValue& x : QJsonDocument::fromJson(text).array())
        v << (x.isArray() ? QString::fromUtf8(QJsonDocument(x.toArray()).toJson(QJsonDocument::Compact))
                          : x.toString());
    return v;
}

} // namespace

class TestRazeniOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    QString m_python;
    QString m_soubor;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    QTableView* mriz() const { return okno->DBGrid1; }
    HlavickaFiltru* hlavicka() const { return okno->DBGrid1_Hlavicka; }

    void spust(const QString& sql)
    {
        okno->SynEdit[0]->setFocus();
        okno->SynEdit[0]->selectAll();
        napis(sql);
        stiskni(Qt::Key_F9);
    }

    // The texts of a column as the grid shows them, top to bottom.
    QStringList sloupec(int c) const
    {
        QStringList v;
        for (int r = 0; r < mriz()->model()->rowCount(); ++r)
            v << mriz()->model()->index(r, c).data().toString();
        return v;
    }

    // The first column of a query, read by a connection of its own.
    QStringList sqlite(const QString& sql) const
    {
        Spojeni db;
        db.otevri(m_soubor, false);
        Prikaz p = db.priprav(sql);
        QStringList v;
        while (p.krok())
            v << p.text(0);
        return v;
    }

    void klikNaTitulek(int c, Qt::KeyboardModifiers s = {})
    {
        QHeaderView* h = mriz()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, s, QPoint(h->sectionViewportPosition(c) + 5, 5));
    }

    // A condition typed into the filter field of column c, with Enter.
    void filtruj(int c, const QString& podminka)
    {
        QLineEdit* pole = hlavicka()->pole(c);
        QTest::mouseClick(pole, Qt::LeftButton, {}, QPoint(5, pole->height() / 2));
        QCOMPARE(QApplication::focusWidget(), pole);
        QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pole, Qt::Key_Delete);
        napis(podminka);
        stiskni(Qt::Key_Return);
    }

    QString python(const QString& skript, const QStringList& argumenty = {}, const QByteArray& vstup = {})
    {
        QProcess p;
        p.start(m_python, QStringList{QStringLiteral("-c"), skript} + argumenty);
        p.write(vstup);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("(python failed) ") + QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        m_python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!m_python.isEmpty(), "python3 (scripts/install-deps.sh) is needed");
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        m_soubor = m_data.filePath(QStringLiteral("razeni.sqlite"));
        Spojeni db;
        db.otevri(m_soubor);
        db.proved(QStringLiteral(
            "CREATE TABLE slova (id INTEGER PRIMARY KEY, slovo TEXT);"
            "CREATE TABLE smes (id INTEGER PRIMARY KEY, v);"
            "INSERT INTO smes (v) VALUES (NULL), (1), (1.0), ('abc'), (X''), ('ABC'), (''), (X'00'), (NULL),"
            " (9223372036854775807), (9223372036854775807.0), (-9223372036854775808), (9007199254740993),"
            " (9007199254740992.0), ('10'), (10), (2.5), (-2), ('a'), ('Ž'), (X'FF'), ('abc'), (1);"
            "CREATE TABLE f (id INTEGER PRIMARY KEY, n, t TEXT, i INTEGER, r REAL);"
            "INSERT INTO f (n, t, i, r) VALUES"
            " (5, 'abc', 5, 2.5), ('5', '5', -3, 1.0), (2.5, 'Abd', 0, NULL), (NULL, NULL, NULL, -7.25),"
            " ('abc', '', 12, 1000.0), (X'6162', 'xyz', 7, 0.0), (7, 'ab c', 5, 2.5), (-1, 'ba', 100, 3.75),"
            " ('a''b', 'a''b', 2, 2.0), (1000, 'mab', 1000, 1e3), ('', 'b', -100, -0.5), (5.0, 'ABC', 5, 5.0);"
            "CREATE TABLE dlouhe (t TEXT); BEGIN;"));
        Prikaz vloz = db.priprav(QStringLiteral("INSERT INTO slova (slovo) VALUES (?1)"));
        // In an order of their own (neither sorted nor reversed).
        for (int i = 0; i < kSlova.size(); ++i) {
            vloz.navazText(1, kSlova[(i * 7) % kSlova.size()]);
            vloz.krok();
            sqlite::api().sqlite3_reset(vloz.get());
        }
        // Values on which a regular expression backtracks for long.
        vloz = db.priprav(QStringLiteral("INSERT INTO dlouhe VALUES (?1)"));
        for (int i = 0; i < 200; ++i) {
            vloz.navazText(1, QString(40, QLatin1Char('x')) + QLatin1Char('!'));
            vloz.krok();
            sqlite::api().sqlite3_reset(vloz.get());
        }
        vloz = Prikaz();
        db.proved(QStringLiteral("COMMIT"));
    }

    void init()
    {
        QLocale::setDefault(QLocale::c());
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        QVERIFY(okno->FormCreate());
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        d->otevreni.append(m_soubor);
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")), Qt::LeftButton);
        m_tester = std::make_unique<QAbstractItemModelTester>(mriz()->model(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
        d->vymaz();
    }

    void cleanup()
    {
        m_tester.reset();
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        QLocale::setDefault(QLocale::c());
    }

    // ------------------------------------------------------------ sort

    // Czech words sorted by a click on the title: the order of glibc's
    // cs_CZ.UTF-8 collation; the second click the reverse, the third the
    // result's own order. The title and its accessible name say so.
    void ceskePoradi()
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        spust(QStringLiteral("SELECT slovo, id FROM slova ORDER BY id"));
        const QStringList vysledek = sloupec(0);
        QCOMPARE(vysledek.size(), kSlova.size());

        const QString oracle = python(QStringLiteral("import json, locale, sys\n"
                                                     "locale.setlocale(locale.LC_COLLATE, 'cs_CZ.UTF-8')\n"
                                                     "w = json.load(sys.stdin)\n"
                                                     "print(json.dumps(sorted(w, key=locale.strxfrm)))\n"),
                                      {}, QJsonDocument(QJsonArray::fromStringList(vysledek)).toJson());
        QStringList podleGlibc = json(oracle.toUtf8());
        QVERIFY2(podleGlibc.size() == kSlova.size(),
                 qPrintable(oracle + QStringLiteral(" (scripts/install-deps.sh generates cs_CZ.UTF-8)")));
        QStringList ocekavane;
        for (const QString& s : std::as_const(podleGlibc))
            if (s.front().isDigit())
                ocekavane << s;
        for (const QString& s : std::as_const(podleGlibc))
            if (!s.front().isDigit())
                ocekavane << s;

        klikNaTitulek(0);
        QCOMPARE(sloupec(0), ocekavane);
        QCOMPARE(mriz()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("slovo ▲"));
        QAccessibleInterface* tabulka = QAccessible::queryAccessibleInterface(mriz());
        QVERIFY(tabulka && tabulka->tableInterface());
        QAccessibleInterface* bunka = tabulka->tableInterface()->cellAt(0, 0);
        QVERIFY(bunka && bunka->tableCellInterface());
        QAccessibleInterface* titulek = bunka->tableCellInterface()->columnHeaderCells().value(0);
        QVERIFY(titulek);
        QCOMPARE(titulek->text(QAccessible::Name), QStringLiteral("slovo, řazeno vzestupně"));

        klikNaTitulek(0);
        std::reverse(ocekavane.begin(), ocekavane.end());
        QCOMPARE(sloupec(0), ocekavane);
        QCOMPARE(mriz()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("slovo ▼"));
        QCOMPARE(mriz()->model()->headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("slovo, řazeno sestupně"));

        klikNaTitulek(0);
        QCOMPARE(sloupec(0), vysledek);
        QCOMPARE(mriz()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("slovo"));
        QVERIFY(d->zaznamy.isEmpty());
    }

    // Every storage class in one column, ascending and descending, as
    // SQLite's ORDER BY (rows of equal values in the result's order).
    void poradiTrid()
    {
        spust(QStringLiteral("SELECT id, v FROM smes ORDER BY id"));
        klikNaTitulek(1);
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM smes ORDER BY v, id")));
        klikNaTitulek(1);
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM smes ORDER BY v DESC, id")));
    }

    // Ctrl+click adds a key: the titles number the keys; the record the
    // user was on stays current, wherever it moves.
    void dvaKlice()
    {
        spust(QStringLiteral("SELECT id, n, t, i FROM f ORDER BY id"));
        QTest::mouseClick(mriz()->viewport(), Qt::LeftButton, {},
                          mriz()->visualRect(mriz()->model()->index(1, 2)).center()); // id 2
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 12"));
        klikNaTitulek(3);
        klikNaTitulek(3);
        klikNaTitulek(1, Qt::ControlModifier);
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM f ORDER BY i DESC, n, id")));
        QCOMPARE(mriz()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("i ▼1"));
        QCOMPARE(mriz()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("n ▲2"));
        QCOMPARE(mriz()->model()->headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("n, 2. klíč řazení, vzestupně"));
        // id 2 has i = -3: the tenth of twelve. The current cell is in the
        // column clicked last.
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("10 z 12"));
        QCOMPARE(mriz()->currentIndex(), mriz()->model()->index(9, 1));
        QCOMPARE(mriz()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("2"));
        // The navigator goes through the rows as shown.
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_NaZacatek")), Qt::LeftButton);
        QCOMPARE(mriz()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("10"));
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Vpred")), Qt::LeftButton);
        QCOMPARE(mriz()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("8"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("2 z 12"));
    }

    // ------------------------------------------------------------ filter

    // Each operator typed into a filter field, as SQLite's WHERE keeps the
    // rows; the counter counts the rows that pass, the status strip the
    // rows hidden.
    void filtr_data()
    {
        QTest::addColumn<int>("sloupec");
        QTest::addColumn<QString>("podminka");
        QTest::addColumn<QString>("kde");
        QTest::newRow("contains") << 2 << "AB" << "t LIKE '%ab%'";
        QTest::newRow("=") << 1 << "=5" << "n = 5";
        QTest::newRow("= on a TEXT column") << 2 << "=5" << "t = '5'";
        QTest::newRow("<>") << 3 << "<>5" << "i <> 5";
        QTest::newRow("<") << 4 << "<2.5" << "r < 2.5";
        QTest::newRow("<=") << 1 << "<=abc" << "n <= 'abc'";
        QTest::newRow(">") << 1 << ">5" << "n > 5";
        QTest::newRow(">=") << 3 << ">=7" << "i >= 7";
        QTest::newRow("range") << 3 << "0..12" << "i BETWEEN 0 AND 12";
        QTest::newRow("=NULL") << 2 << "=NULL" << "t IS NULL";
        QTest::newRow("<>NULL") << 4 << "<>NULL" << "r IS NOT NULL";
        QTest::newRow("=''") << 2 << "=''" << "t = ''";
        QTest::newRow("regular expression") << 2 << "/^a.c$/" << "t GLOB 'a?c'";
    }
    void filtr()
    {
        QFETCH(int, sloupec);
        QFETCH(QString, podminka);
        QFETCH(QString, kde);
        spust(QStringLiteral("SELECT id, n, t, i, r FROM f ORDER BY id"));
        filtruj(sloupec, podminka);
        const QStringList ocekavane = sqlite(QStringLiteral("SELECT id FROM f WHERE %1 ORDER BY id").arg(kde));
        QVERIFY(!ocekavane.isEmpty());
        QCOMPARE(this->sloupec(0), ocekavane);
        // The record that was current (the last, id 12) stays current when
        // it passes; otherwise the first one is.
        QCOMPARE(okno->La_Pocitadlo->text(),
                 QStringLiteral("%1 z %2").arg(qMax(1, int(ocekavane.indexOf(QStringLiteral("12"))) + 1)).arg(ocekavane.size()));
        QCOMPARE(okno->La_Prubeh->text(), QStringLiteral("Filtr skrývá %1 z 12 záznamů.").arg(12 - ocekavane.size()));
        QVERIFY(hlavicka()->chyba(sloupec).isEmpty());
        QVERIFY(d->zaznamy.isEmpty());
    }

    // Filters of two columns hold together; a sort keeps them; the one
    // command clears them all (from a field's menu of operators).
    void filtryASerazeni()
    {
        spust(QStringLiteral("SELECT id, n, t, i, r FROM f ORDER BY id"));
        filtruj(3, QStringLiteral(">0"));
        filtruj(2, QStringLiteral("a"));
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM f WHERE i > 0 AND t LIKE '%a%' ORDER BY id")));
        klikNaTitulek(4);
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM f WHERE i > 0 AND t LIKE '%a%' ORDER BY r, id")));
        QCOMPARE(okno->La_Prubeh->text(), QStringLiteral("Filtr skrývá 6 z 12 záznamů."));

        // The menu of a field: its operator button, then "<x" puts "<" in
        // front of the text and uses it.
        filtruj(1, QStringLiteral("7"));
        QLineEdit* pole = hlavicka()->pole(1);
        auto* tlacitko = pole->findChild<QToolButton*>();
        QVERIFY(tlacitko && tlacitko->isVisible());
        QTest::mouseClick(tlacitko, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* nabidka = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* mensi = nullptr;
        for (QAction* a : nabidka->actions())
            if (a->text().startsWith(QStringLiteral("<x:")))
                mensi = a;
        QVERIFY(mensi);
        QTest::mouseClick(nabidka, Qt::LeftButton, {}, nabidka->actionGeometry(mensi).center());
        QCOMPARE(pole->text(), QStringLiteral("<7"));
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM f WHERE i > 0 AND t LIKE '%a%' AND n < 7 ORDER BY r, id")));

        QTest::mouseClick(tlacitko, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        nabidka = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* zrusit = okno->Akce_ZrusitFiltry;
        QVERIFY(nabidka->actions().contains(zrusit));
        QCOMPARE(zrusit->text(), QStringLiteral("Zrušit všechny filtry"));
        QTest::mouseClick(nabidka, Qt::LeftButton, {}, nabidka->actionGeometry(zrusit).center());
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM f ORDER BY r, id")));
        for (int c = 0; c < 5; ++c)
            QVERIFY(hlavicka()->textFiltru(c).isEmpty());
        QVERIFY(okno->La_Prubeh->text().isEmpty());
        QCOMPARE(okno->La_Pocitadlo->text().section(QLatin1Char(' '), 2), QStringLiteral("12"));
        QVERIFY(d->zaznamy.isEmpty());
    }

    // A condition that cannot be read is marked at its field with the
    // reason, no box; the other filters stay in use. Esc in a field brings
    // back the condition in use.
    void chybnaPodminka()
    {
        spust(QStringLiteral("SELECT id, n, t, i, r FROM f ORDER BY id"));
        filtruj(3, QStringLiteral(">0"));
        const QStringList kladne = sqlite(QStringLiteral("SELECT id FROM f WHERE i > 0 ORDER BY id"));
        filtruj(1, QStringLiteral("<"));
        QCOMPARE(hlavicka()->chyba(1), QStringLiteral("Za „<“ chybí hodnota."));
        QCOMPARE(hlavicka()->pole(1)->toolTip(), QStringLiteral("Za „<“ chybí hodnota."));
        QCOMPARE(hlavicka()->pole(1)->accessibleDescription(), QStringLiteral("Za „<“ chybí hodnota."));
        QVERIFY(hlavicka()->pole(1)->palette().color(QPalette::Base) != hlavicka()->pole(2)->palette().color(QPalette::Base));
        QCOMPARE(okno->La_Prubeh->text(), QStringLiteral("Filtr sloupce n: Za „<“ chybí hodnota."));
        QCOMPARE(sloupec(0), kladne);
        QVERIFY(d->zaznamy.isEmpty());

        filtruj(1, QStringLiteral("/a(/"));
        QVERIFY(hlavicka()->chyba(1).startsWith(QStringLiteral("Regulární výraz nelze přečíst:")));
        filtruj(1, QStringLiteral("<7"));
        QVERIFY(hlavicka()->chyba(1).isEmpty());
        QCOMPARE(hlavicka()->pole(1)->accessibleDescription(), QString());
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM f WHERE i > 0 AND n < 7 ORDER BY id")));

        // Esc: the text goes back to the condition in use, the focus to the grid.
        QTest::mouseClick(hlavicka()->pole(1), Qt::LeftButton);
        napis(QStringLiteral("99"));
        stiskni(Qt::Key_Escape);
        QCOMPARE(hlavicka()->textFiltru(1), QStringLiteral("<7"));
        QCOMPARE(QApplication::focusWidget(), mriz());
        QVERIFY(d->zaznamy.isEmpty());
    }

    // A filter that takes long shows the progress window after half a
    // second; "Storno" leaves the records as they were and says so at the
    // field.
    void dlouhyFiltrAStorno()
    {
        spust(QStringLiteral("SELECT rowid, t FROM dlouhe"));
        QCOMPARE(okno->vysledek().pocetZaznamu(), qint64(200));
        bool videno = false;
        QTimer hlidac;
        hlidac.setInterval(20);
        connect(&hlidac, &QTimer::timeout, this, [&] {
            auto* dialog = okno->findChild<QProgressDialog*>(QStringLiteral("Prubeh_Razeni"));
            if (videno || !dialog || !dialog->isVisible())
                return;
            videno = true;
            auto* storno = dialog->findChild<QPushButton*>();
            QVERIFY(storno && storno->text() == QStringLiteral("Storno"));
            QTest::mouseClick(storno, Qt::LeftButton);
        });
        hlidac.start();
        QElapsedTimer hodiny;
        hodiny.start();
        filtruj(1, QStringLiteral("/^(x|xx)+$/"));
        hlidac.stop();
        QVERIFY(videno);
        QVERIFY2(hodiny.elapsed() < 20000, "Storno stops the filter");
        QCOMPARE(okno->vysledek().pocetZaznamu(), qint64(200));
        QVERIFY(!okno->vysledek().maPoradi());
        QVERIFY(hlavicka()->chyba(1).startsWith(QStringLiteral("Podmínka se nepoužila")));
        QCOMPARE(okno->La_Prubeh->text(), QStringLiteral("Řazení a filtr přerušeny, záznamy zůstaly, jak byly."));
        QVERIFY(d->zaznamy.isEmpty());
    }

    // ------------------------------------------------------------ find

    // Ctrl+F in the grid opens the find field; Enter and F3 go to the next
    // cell that meets the condition (the same as a filter's), Shift+F3 to
    // the previous; the cell is selected and its record current. Finding
    // goes through the rows as shown.
    void hledani()
    {
        spust(QStringLiteral("SELECT id, n, t FROM f ORDER BY id"));
        klikNaTitulek(0);
        klikNaTitulek(0); // id descending: 12, 11, ..., 1
        QTest::mouseClick(mriz()->viewport(), Qt::LeftButton, {}, mriz()->visualRect(mriz()->model()->index(0, 0)).center());
        QCOMPARE(QApplication::focusWidget(), mriz());
        stiskni(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), okno->E_Hledat);
        QVERIFY(okno->Panel_Hledani->isVisible());
        napis(QStringLiteral("ab"));
        stiskni(Qt::Key_Return);
        // id 12 "ABC" in the same row, column t.
        QCOMPARE(mriz()->currentIndex(), mriz()->model()->index(0, 2));
        QCOMPARE(mriz()->selectionModel()->selectedIndexes(), QModelIndexList{mriz()->model()->index(0, 2)});
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("1 z 12"));
        stiskni(Qt::Key_F3);
        QCOMPARE(mriz()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("10")); // "mab"
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("3 z 12"));
        // From the grid too.
        mriz()->setFocus();
        stiskni(Qt::Key_F3);
        QCOMPARE(mriz()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("7")); // "ab c"
        stiskni(Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(mriz()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("10"));
        stiskni(Qt::Key_F3, Qt::ShiftModifier);
        stiskni(Qt::Key_F3, Qt::ShiftModifier);
        // Before the first row: on from the last one (id 1 "abc").
        QCOMPARE(okno->La_Hledani->text(), QStringLiteral("Hledání pokračovalo od konce."));
        QCOMPARE(mriz()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("1"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("12 z 12"));

        // An operator, and a text nowhere.
        stiskni(Qt::Key_F, Qt::ControlModifier);
        napis(QStringLiteral("=1000"));
        stiskni(Qt::Key_Return);
        QCOMPARE(mriz()->currentIndex(), mriz()->model()->index(2, 1)); // id 10, n = 1000
        stiskni(Qt::Key_F, Qt::ControlModifier);
        napis(QStringLiteral("nikde"));
        stiskni(Qt::Key_F3);
        QCOMPARE(okno->La_Hledani->text(), QStringLiteral("„nikde“ nebylo nalezeno."));
        QCOMPARE(mriz()->currentIndex(), mriz()->model()->index(2, 1));
        // A condition that cannot be read: said at the field, no box.
        stiskni(Qt::Key_F, Qt::ControlModifier);
        napis(QStringLiteral(">="));
        stiskni(Qt::Key_Return);
        QCOMPARE(okno->La_Hledani->text(), QStringLiteral("Za „>=“ chybí hodnota."));
        // Esc closes the field; the grid has the focus.
        stiskni(Qt::Key_Escape);
        QVERIFY(!okno->Panel_Hledani->isVisible());
        QCOMPARE(QApplication::focusWidget(), mriz());

        // The same keys in the SQL editor find in its text, not in the grid.
        okno->SynEdit[0]->setFocus();
        stiskni(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(okno->Pruh_Hledani->isVisible());
        QCOMPARE(QApplication::focusWidget(), okno->Pruh_Hledani->Ed_Hledat);
        QVERIFY(!okno->Panel_Hledani->isVisible());
        stiskni(Qt::Key_F3);
        QVERIFY(!okno->Panel_Hledani->isVisible());
        QCOMPARE(mriz()->currentIndex(), mriz()->model()->index(2, 1));
        QVERIFY(d->zaznamy.isEmpty());
    }

    // ------------------------------------------------------------ what follows

    // Export, the dumps and the copy of a range take the rows as shown: in
    // the order of the sort, only those the filter lets through; the export
    // says that a filter was on.
    void exportVypisyAKopie()
    {
        spust(QStringLiteral("SELECT id, t, i FROM f ORDER BY id"));
        filtruj(2, QStringLiteral(">0"));
        klikNaTitulek(1);
        const QStringList ids = sqlite(QStringLiteral("SELECT id FROM f WHERE i > 0 ORDER BY t, id"));
        QCOMPARE(sloupec(0), ids);

        const QString soubor = m_data.filePath(QStringLiteral("vyber.csv"));
        d->ulozeni.append(VysledekUlozeni{soubor, 4});
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Export")), Qt::LeftButton);
        const QString precteno = python(QStringLiteral("import csv, json, sys\n"
                                                       "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                                       "    print(json.dumps([r[0] for r in csv.reader(f, delimiter='|')][1:]))\n"),
                                        {soubor});
        QCOMPARE(json(precteno.toUtf8()), ids);
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Zapsáno %1 záznamů, které propustil filtr tabulky; dalších %2 z celkem 12 "
                                            "záznamů výsledku filtr skryl.")
                                 .arg(ids.size())
                                 .arg(12 - ids.size())});
        d->vymaz();

        // The column dump, then the row and the memo of the current record.
        QTest::mouseClick(mriz()->viewport(), Qt::LeftButton, {}, mriz()->visualRect(mriz()->model()->index(0, 0)).center());
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_VypisSloupce")), Qt::LeftButton);
        QCOMPARE(d->texty(QStringLiteral("okno")).value(0), ids.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QCOMPARE(okno->La_Pocitadlo->text(), QStringLiteral("%1 z %1").arg(ids.size()));
        d->vymaz();
        QTest::mouseClick(mriz()->viewport(), Qt::LeftButton, {}, mriz()->visualRect(mriz()->model()->index(1, 1)).center());
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_VypisRadku")), Qt::LeftButton);
        const QString druhy = ids[1];
        QVERIFY2(d->texty(QStringLiteral("okno")).value(0).startsWith(QStringLiteral("\r\nid: ") + druhy + QStringLiteral("\r\n")),
                 qPrintable(d->texty(QStringLiteral("okno")).value(0)));
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_VypisMemo")), Qt::LeftButton);
        QCOMPARE(d->texty(QStringLiteral("okno")).value(1),
                 sqlite(QStringLiteral("SELECT t FROM f WHERE id = %1").arg(druhy)).value(0));
        d->vymaz();

        // A range: rows 2 to 4 of the shown order, columns id and t.
        QTest::mouseClick(mriz()->viewport(), Qt::LeftButton, {}, mriz()->visualRect(mriz()->model()->index(1, 0)).center());
        QTest::mouseClick(mriz()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          mriz()->visualRect(mriz()->model()->index(3, 1)).center());
        stiskni(Qt::Key_C, Qt::ControlModifier);
        const QString kopie = python(QStringLiteral("import csv, json, sys\n"
                                                    "print(json.dumps([r[0] + '/' + r[1] for r in csv.reader(sys.stdin, dialect='excel-tab')]))\n"),
                                     {}, QGuiApplication::clipboard()->text().toUtf8());
        QStringList ocekavane;
        for (const QString& id : ids.mid(1, 3))
            ocekavane << id + QLatin1Char('/') + sqlite(QStringLiteral("SELECT t FROM f WHERE id = %1").arg(id)).value(0);
        QCOMPARE(json(kopie.toUtf8()), ocekavane);
        QVERIFY(d->zaznamy.isEmpty());
    }

    // A new result drops the sort and the filters; a header click selects
    // the whole column as before, and the column stays selected when sorted.
    void novyVysledek()
    {
        spust(QStringLiteral("SELECT id, t, i FROM f ORDER BY id"));
        filtruj(2, QStringLiteral(">0"));
        klikNaTitulek(1);
        QVERIFY(okno->vysledek().maPoradi());
        spust(QStringLiteral("SELECT id, t, i FROM f ORDER BY id"));
        QVERIFY(!okno->vysledek().maPoradi());
        QCOMPARE(okno->La_Pocitadlo->text().section(QLatin1Char(' '), 2), QStringLiteral("12"));
        QCOMPARE(mriz()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("t"));
        QVERIFY(hlavicka()->textFiltru(2).isEmpty());
        QVERIFY(okno->La_Prubeh->text().isEmpty());
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM f ORDER BY id")));

        klikNaTitulek(1);
        const QModelIndexList vybrane = mriz()->selectionModel()->selectedIndexes();
        QCOMPARE(vybrane.size(), 12);
        for (const QModelIndex& i : vybrane)
            QCOMPARE(i.column(), 1);
        QCOMPARE(sloupec(0), sqlite(QStringLiteral("SELECT id FROM f ORDER BY t, id")));
    }
};

QTEST_MAIN(TestRazeniOkno)
#include "test_razeni_okno.moc"
