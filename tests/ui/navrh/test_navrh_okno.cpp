// The table designer window driven as a user drives it: the menu "Nástroje",
// keys typed into the grid's cells, buttons and tabs clicked, Esc. What the
// window did is checked in the file by a connection of the test's own.
#include "hlavni/hlavni.h"
#include "klavesnice.h"
#include "okenni_system.h"
#include "navrh/navrh_tabulky.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"

#include "app/program.h"
#include "sqlite/spojeni.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

QString hodnota(const QString& soubor, const QString& sql)
{
    Spojeni db;
    db.otevri(soubor);
    Prikaz p = db.priprav(sql);
    QStringList radky;
    while (p.krok())
        radky.append(p.text(0));
    return radky.join(QLatin1Char('\n'));
}

void klikni(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// A click into a cell of the grid.
void klikniNaBunku(QTableWidget* t, int radek, int sloupec)
{
    const QRect r = t->visualRect(t->model()->index(radek, sloupec));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

// A tab of the designer chosen with the mouse.
void vyberKartu(QTabWidget* karty, const QString& titulek)
{
    QTabBar* lista = karty->tabBar();
    for (int i = 0; i < lista->count(); ++i)
        if (lista->tabText(i) == titulek)
            QTest::mouseClick(lista, Qt::LeftButton, {}, lista->tabRect(i).center());
}

} // namespace

class TestNavrhOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;
    QString m_soubor;

    QString adresarProgramu() const { return m_program.path() + QLatin1Char('/'); }

    // The command chosen in the menu "Nástroje" with the mouse; krok runs in
    // the designer window while it is open (and closes what it leaves open).
    void vNavrhari(QAction* prikaz, const std::function<void(Tnavrh_tabulky&)>& krok)
    {
        bool probehlo = false;
        azSeUkaze<Tnavrh_tabulky>(okno.get(), [&](Tnavrh_tabulky& n) {
            // (The offscreen platform leaves a new window inactive, and
            // qWaitForWindowActive counts its transient parent's activity.)
            n.activateWindow();
            if (QTest::qWaitFor([&] { return n.isActiveWindow(); }))
                krok(n);
            else
                QTest::qFail("the designer window is not active", __FILE__, __LINE__);
            probehlo = true;
            if (n.isVisible())
                n.done(QDialog::Rejected);
        });
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        QMenuBar* lista = okno->menuBar();
        auto* nastroje = lista->findChild<QMenu*>(QStringLiteral("HMenu_Nastroje"));
        QVERIFY(nastroje);
        QTest::mouseClick(lista, Qt::LeftButton, {}, lista->actionGeometry(nastroje->menuAction()).center());
        QTRY_VERIFY(nastroje->isVisible());
        QTest::mouseClick(nastroje, Qt::LeftButton, {}, nastroje->actionGeometry(prikaz).center());
        QTRY_VERIFY(probehlo);
    }

    QStringList polozky() const
    {
        QStringList p;
        for (int i = 0; i < okno->CB_Tabulky->count(); ++i)
            p << okno->CB_Tabulky->itemText(i);
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(adresarProgramu())));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    void init()
    {
        m_soubor = m_data.filePath(QStringLiteral("%1.sqlite").arg(QTest::currentTestFunction()));
        QFile::remove(m_soubor);
        {
            Spojeni db;
            db.otevri(m_soubor);
            db.proved(QStringLiteral("CREATE TABLE a (x INTEGER, y TEXT); INSERT INTO a VALUES (1, 'jedna'), (2, NULL);"
                                     "CREATE TABLE b (z TEXT); CREATE VIEW v AS SELECT x, y FROM a;"));
        }
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(adresarProgramu());
        QVERIFY(okno->FormCreate());
        okno->show();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno.get()));
        d->otevreni.append(m_soubor);
        klikni(okno->findChild<QToolButton*>(QStringLiteral("Tl_Otevrit")));
        QCOMPARE(polozky(), (QStringList{"a", "b"}));
        d->vymaz();
    }

    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
    }

    // A new table typed in: its name, a column with its type, NOT NULL and
    // the key by the space bar, a second column; the SQL tab shows the
    // statement; "Provést" makes the table, the lists show it chosen, the
    // log has its SQL.
    void novaTabulka()
    {
        vNavrhari(okno->Akce_NovaTabulka, [&](Tnavrh_tabulky& n) {
            QCOMPARE(n.windowTitle(), QStringLiteral("Nová tabulka"));
            QCOMPARE(QApplication::focusWidget(), n.E_Nazev);
            napis(QStringLiteral("zboží"));
            klikni(n.Tl_PridatSloupec);
            napis(QStringLiteral("id"));
            stiskni(Qt::Key_Tab);
            napis(QStringLiteral("INTEGER"));
            stiskni(Qt::Key_Tab);
            QCOMPARE(n.TW_Sloupce->currentColumn(), int(Tnavrh_tabulky::SlNotNull));
            stiskni(Qt::Key_Space);
            stiskni(Qt::Key_Right);
            stiskni(Qt::Key_Space);
            klikni(n.Tl_PridatSloupec);
            napis(QStringLiteral("název"));
            stiskni(Qt::Key_Tab);
            napis(QStringLiteral("TEXT"));
            stiskni(Qt::Key_Return);
            QTRY_COMPARE(n.TW_Sloupce->item(1, Tnavrh_tabulky::SlTyp)->text(), QStringLiteral("TEXT"));
            // A foreign key: the table and column typed, the action chosen
            // from its list by its first letter.
            klikni(n.Tl_PridatSloupec);
            napis(QStringLiteral("a_x"));
            stiskni(Qt::Key_Tab);
            napis(QStringLiteral("INTEGER"));
            stiskni(Qt::Key_Tab);
            while (n.TW_Sloupce->currentColumn() < Tnavrh_tabulky::SlOdkazTabulka)
                stiskni(Qt::Key_Tab);
            napis(QStringLiteral("a"));
            stiskni(Qt::Key_Tab);
            napis(QStringLiteral("x"));
            stiskni(Qt::Key_Tab);
            QCOMPARE(n.TW_Sloupce->currentColumn(), int(Tnavrh_tabulky::SlPriSmazani));
            napis(QStringLiteral("C"));
            stiskni(Qt::Key_Return);
            QTRY_COMPARE(n.TW_Sloupce->item(2, Tnavrh_tabulky::SlPriSmazani)->text(), QStringLiteral("CASCADE"));
            QCOMPARE(n.TW_Sloupce->rowCount(), 3);
            vyberKartu(n.PageControl, QStringLiteral("SQL"));
            QCOMPARE(n.SynEdit_SQL->text().section(QLatin1Char('\n'), 0, 6),
                     QStringLiteral("BEGIN;\n"
                                    "CREATE TABLE zboží (\n"
                                    "    id INTEGER PRIMARY KEY NOT NULL,\n"
                                    "    název TEXT,\n"
                                    "    a_x INTEGER REFERENCES a (x) ON DELETE CASCADE\n"
                                    ");\n"
                                    "-- Před potvrzením program ověří, že každý pohled a spouštěč, který šel připravit, jde připravit"));
            klikni(n.Tl_KopirovatSQL);
            QCOMPARE(QGuiApplication::clipboard()->text(), n.SynEdit_SQL->text());
            klikni(n.Tl_Provest);
            QVERIFY(!n.isVisible());
        });
        QCOMPARE(hodnota(m_soubor, QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'zboží'")),
                 QStringLiteral("CREATE TABLE zboží (\n    id INTEGER PRIMARY KEY NOT NULL,\n    název TEXT,\n"
                                "    a_x INTEGER REFERENCES a (x) ON DELETE CASCADE\n)"));
        QCOMPARE(polozky(), (QStringList{"a", "b", "zboží"}));
        QCOMPARE(okno->CB_Tabulky->currentText(), QStringLiteral("zboží"));
        QVERIFY(okno->SynEdit_log->text().contains(QStringLiteral("***  Vytvořena tabulka „zboží“  ***")));
        QVERIFY(okno->SynEdit_log->text().contains(QStringLiteral("CREATE TABLE zboží (")));
        QVERIFY(okno->SynEdit_tab->text().contains(QStringLiteral("-- zboží\r\n-- =====\r\nid, název, a_x\r\n")));
        QVERIFY(d->zaznamy.isEmpty());
    }

    // The table chosen in CB_Tabulky: a column renamed (F2, typing, Enter),
    // one added; the SQL tab shows ALTER TABLE; Esc asks before the edits go
    // ("No" keeps the window), "Storno" with "Yes" closes it; the file is as
    // it was.
    void upravitAStorno()
    {
        const QByteArray predtim = precti(m_soubor);
        vNavrhari(okno->Akce_UpravitTabulku, [&](Tnavrh_tabulky& n) {
            QCOMPARE(n.windowTitle(), QStringLiteral("Upravit tabulku „a“"));
            QCOMPARE(QApplication::focusWidget(), n.TW_Sloupce);
            QCOMPARE(n.TW_Sloupce->currentRow(), 0);
            stiskni(Qt::Key_F2);
            napis(QStringLiteral("alfa"));
            stiskni(Qt::Key_Return);
            // (The grid takes the text when Return has been handled.)
            QTRY_COMPARE(n.TW_Sloupce->item(0, Tnavrh_tabulky::SlNazev)->text(), QStringLiteral("alfa"));
            klikniNaBunku(n.TW_Sloupce, 1, Tnavrh_tabulky::SlNazev);
            klikni(n.Tl_PridatSloupec);
            // The tab chosen while the name is still being typed: it counts.
            napis(QStringLiteral("nový"));
            vyberKartu(n.PageControl, QStringLiteral("SQL"));
            QCOMPARE(n.SynEdit_SQL->text().section(QLatin1Char('\n'), 0, 2),
                     QStringLiteral("BEGIN;\nALTER TABLE a RENAME COLUMN x TO alfa;\nALTER TABLE a ADD COLUMN nový;"));
            n.SynEdit_SQL->setFocus();
            d->odpovedi.append(tlacitko::Ne);
            stiskni(Qt::Key_Escape);
            QVERIFY(n.isVisible());
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy[0].text, QStringLiteral("Zahodit úpravy tabulky?"));
            d->odpovedi.append(tlacitko::Ano);
            klikni(n.Tl_Storno);
            QVERIFY(!n.isVisible());
        });
        QCOMPARE(precti(m_soubor), predtim);
        QCOMPARE(d->zaznamy.size(), 2);
    }

    // The close box while a cell is still being typed in: the typed name
    // counts as an edit, so the window asks; "No" keeps the window with it.
    void zavreniSRozepsanouBunkou()
    {
        vNavrhari(okno->Akce_UpravitTabulku, [&](Tnavrh_tabulky& n) {
            stiskni(Qt::Key_F2);
            napis(QStringLiteral("zzz"));
            d->odpovedi.append(tlacitko::Ne);
            posliZavreniOdSystemu(&n);
            QTRY_COMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy[0].text, QStringLiteral("Zahodit úpravy tabulky?"));
            QVERIFY(n.isVisible());
            QCOMPARE(n.TW_Sloupce->item(0, Tnavrh_tabulky::SlNazev)->text(), QStringLiteral("zzz"));
            d->odpovedi.append(tlacitko::Ano);
            klikni(n.Tl_Storno);
            QVERIFY(!n.isVisible());
        });
    }

    // "Upravit tabulku…" on the table whose block of the "Tabulky" listing
    // holds the caret; closed without edits, nothing is asked.
    void upravitZVypisu()
    {
        QTabBar* karty = okno->PageControlTAB->tabBar();
        QTest::mouseClick(karty, Qt::LeftButton, {}, karty->tabRect(2).center());
        QsciScintilla* vypis = okno->SynEdit_tab;
        QTRY_VERIFY(vypis->isVisible());
        int radek = -1;
        for (int i = 0; i < vypis->lines(); ++i)
            if (vypis->text(i).startsWith(QLatin1String("z\r")))
                radek = i;
        QVERIFY(radek > 0);
        vypis->ensureLineVisible(radek);
        const long pozice = vypis->positionFromLineIndex(radek, 0);
        const int x = int(vypis->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pozice));
        const int y = int(vypis->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pozice));
        QTest::mouseClick(vypis->viewport(), Qt::LeftButton, {}, QPoint(x + 2, y + 4));
        QCOMPARE(okno->tabulkaKUprave(), QStringLiteral("b"));
        QCOMPARE(okno->CB_Tabulky->currentText(), QStringLiteral("a"));
        vNavrhari(okno->Akce_UpravitTabulku, [&](Tnavrh_tabulky& n) {
            QCOMPARE(n.windowTitle(), QStringLiteral("Upravit tabulku „b“"));
            stiskni(Qt::Key_Escape);
            QVERIFY(!n.isVisible());
        });
        QVERIFY(d->zaznamy.isEmpty());
    }

    // A rebuild from the window: NOT NULL over a NULL is named with its row
    // before anything runs ("No" keeps the window); run anyway it fails, the
    // window stays with the edits and the file is as it was; a column moved
    // up instead is done, the view still reads the table, the lists follow.
    void prestavbaZOkna()
    {
        const QByteArray predtim = precti(m_soubor);
        vNavrhari(okno->Akce_UpravitTabulku, [&](Tnavrh_tabulky& n) {
            klikniNaBunku(n.TW_Sloupce, 1, Tnavrh_tabulky::SlNotNull);
            stiskni(Qt::Key_Space);
            QCOMPARE(n.TW_Sloupce->item(1, Tnavrh_tabulky::SlNotNull)->checkState(), Qt::Checked);
            d->odpovedi.append(tlacitko::Ne);
            klikni(n.Tl_Provest);
            QVERIFY(n.isVisible());
            QCOMPARE(d->zaznamy.size(), 1);
            QVERIFY2(d->zaznamy[0].text.contains(QStringLiteral("Sloupec „y“ má hodnotu NULL v řádku: rowid 2.")),
                     qPrintable(d->zaznamy[0].text));
            d->odpovedi.append(tlacitko::Ano);
            klikni(n.Tl_Provest);
            QVERIFY(n.isVisible());
            QCOMPARE(d->zaznamy.size(), 3);
            QVERIFY2(d->zaznamy[2].text.contains(QStringLiteral("NOT NULL constraint failed")), qPrintable(d->zaznamy[2].text));
            QCOMPARE(precti(m_soubor), predtim);
            QCOMPARE(n.TW_Sloupce->item(1, Tnavrh_tabulky::SlNotNull)->checkState(), Qt::Checked);

            klikniNaBunku(n.TW_Sloupce, 1, Tnavrh_tabulky::SlNotNull);
            stiskni(Qt::Key_Space);
            QCOMPARE(n.TW_Sloupce->item(1, Tnavrh_tabulky::SlNotNull)->checkState(), Qt::Unchecked);
            klikni(n.Tl_Nahoru);
            QCOMPARE(n.TW_Sloupce->item(0, Tnavrh_tabulky::SlNazev)->text(), QStringLiteral("y"));
            QCOMPARE(n.TW_Sloupce->currentRow(), 0);
            klikni(n.Tl_Provest);
            QVERIFY(!n.isVisible());
        });
        QCOMPARE(hodnota(m_soubor, QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('a')")),
                 QStringLiteral("y,x"));
        QCOMPARE(hodnota(m_soubor, QStringLiteral("SELECT group_concat(x || ifnull(y, '-')) FROM v")), QStringLiteral("1jedna,2-"));
        QCOMPARE(hodnota(m_soubor, QStringLiteral("SELECT group_concat(rowid) FROM a")), QStringLiteral("1,2"));
        QVERIFY(okno->SynEdit_log->text().contains(QStringLiteral("***  Změněna tabulka „a“  ***")));
        QVERIFY(okno->SynEdit_tab->text().contains(QStringLiteral("-- a\r\n-- =\r\ny, x\r\n")));
    }

    // With the user's transaction open the designer asks first; "No" runs
    // nothing, "Yes" makes the change inside it, which stays open.
    void otevrenaTransakce()
    {
        okno->spojeni().proved(QStringLiteral("BEGIN; INSERT INTO b VALUES ('moje')"));
        for (int odpoved : {tlacitko::Ne, tlacitko::Ano}) {
            d->vymaz();
            vNavrhari(okno->Akce_UpravitTabulku, [&](Tnavrh_tabulky& n) {
                stiskni(Qt::Key_F2);
                napis(QStringLiteral("iks"));
                stiskni(Qt::Key_Return);
                QTRY_COMPARE(n.TW_Sloupce->item(0, Tnavrh_tabulky::SlNazev)->text(), QStringLiteral("iks"));
                d->odpovedi.append(odpoved);
                klikni(n.Tl_Provest);
                QCOMPARE(d->zaznamy.size(), 1);
                QVERIFY(d->zaznamy[0].text.startsWith(QStringLiteral("Je otevřená transakce.")));
                QCOMPARE(n.isVisible(), odpoved == tlacitko::Ne);
                if (n.isVisible()) {
                    d->odpovedi.append(tlacitko::Ano);
                    klikni(n.Tl_Storno);
                }
            });
        }
        QVERIFY(okno->spojeni().transakceAktivni());
        Prikaz p = okno->spojeni().priprav(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('a')"));
        QVERIFY(p.krok());
        QCOMPARE(p.text(0), QStringLiteral("iks,y"));
        okno->spojeni().vratZpet();
        QCOMPARE(hodnota(m_soubor, QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('a')")),
                 QStringLiteral("x,y"));
    }
};

QTEST_MAIN(TestNavrhOkno)
#include "test_navrh_okno.moc"
