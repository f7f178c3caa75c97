// The import command and the import window as a user drives them: the
// command's checks, the window's components, choosing a table with the
// keyboard, "Otevřít" and "Import" clicked with the mouse, values typed into
// the grid, the messages (scripted dialogs), progress and "Storno", hostile
// files, and what reaches the database (read back with SQL).
#include "hlavni/hlavni.h"
#include "import/import_okno.h"
#include "import/model_importu.h"
#include "skriptovane_dialogy.h"

#include "app/program.h"
#include "import/cteni_xml.h"
#include "sql/spoustec.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

void zapis(const QString& soubor, const QByteArray& obsah)
{
    QFile f(soubor);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(obsah);
}

const QByteArray kTriZaznamy =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data>\r\n"
    "  <zaznam>\r\n    <klic>1</klic>\r\n    <jmeno>Alice</jmeno>\r\n    <pocet>1</pocet>\r\n"
    "    <cena>1 234,5</cena>\r\n    <kdy>05.03.2024 14:05:09</kdy>\r\n  </zaznam>\r\n"
    "  <zaznam>\r\n    <klic>2</klic>\r\n    <jmeno>  Bob  </jmeno>\r\n    <pocet/>\r\n    <cena>0,5</cena>\r\n"
    "    <kdy>05.03.2024</kdy>\r\n  </zaznam>\r\n"
    "  <zaznam>\r\n    <klic>3</klic>\r\n    <jmeno>   </jmeno>\r\n    <pocet>3</pocet>\r\n    <cena/>\r\n"
    "    <kdy/>\r\n  </zaznam>\r\n</data>";

} // namespace

class TestImportOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> hlavni;

    QString cesta(const QString& jmeno) const { return m_data->filePath(jmeno); }

    QString hodnota(const QString& sql)
    {
        SadaVysledku s;
        spustSQL(hlavni->spojeni(), sql, s);
        return s.pocetZaznamu() > 0 ? s.surovyText(0, 0) : QStringLiteral("(none)");
    }

    void otevriDatabazi(const QString& sql)
    {
        const QString soubor = cesta(QStringLiteral("db.sqlite"));
        {
            Spojeni db;
            db.otevri(soubor);
            if (!sql.isEmpty())
                db.proved(sql);
        }
        d->otevreni.append(soubor);
        hlavni->Akce_Otevrit->trigger();
        d->vymaz();
    }

    void spust(const QString& sql)
    {
        hlavni->SynEdit[0]->setText(sql);
        hlavni->Akce_SpustitSQL->trigger();
    }

    // Runs krok inside the modal import window that the command opens, then
    // closes the window. False when no window opened.
    bool vOkne(const std::function<void(Timport&)>& krok)
    {
        bool otevreno = false;
        QTimer::singleShot(0, hlavni.get(), [&] {
            auto* okno = hlavni->findChild<Timport*>(QStringLiteral("import"));
            if (!okno)
                return;
            otevreno = true;
            krok(*okno);
            okno->close();
        });
        hlavni->Akce_Import->trigger();
        return otevreno;
    }

    // Chooses a table with the keyboard.
    void vyberTabulku(Timport& okno, const QString& tabulka)
    {
        okno.CB_Tabulky->setFocus();
        for (int i = 0; i <= okno.CB_Tabulky->count() && okno.CB_Tabulky->currentText() != tabulka; ++i)
            QTest::keyClick(okno.CB_Tabulky, Qt::Key_Down);
        QCOMPARE(okno.CB_Tabulky->currentText(), tabulka);
    }

    // "Otevřít" clicked, the file chosen in the dialog.
    void nactiSoubor(Timport& okno, const QString& soubor)
    {
        d->otevreni.append(soubor);
        QTest::mouseClick(okno.Tl_OtevritSoubor, Qt::LeftButton);
    }

    // Types text into a cell of the grid and presses Enter.
    void napis(Timport& okno, int radek, int sloupec, const QString& text)
    {
        const QModelIndex index = okno.DBGrid1->model()->index(radek, sloupec);
        QTest::mouseClick(okno.DBGrid1->viewport(), Qt::LeftButton, {}, okno.DBGrid1->visualRect(index).center());
        QCOMPARE(okno.DBGrid1->currentIndex(), index);
        QTest::keyClick(okno.DBGrid1, Qt::Key_F2);
        auto* editor = okno.DBGrid1->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the value by a queued call and deletes the
        // editor later.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!okno.DBGrid1->findChild<QLineEdit*>());
    }

    QString bunka(Timport& okno, int radek, int sloupec)
    {
        return okno.DBGrid1->model()->index(radek, sloupec).data().toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        m_data = std::make_unique<QTemporaryDir>();
        d = std::make_unique<SkriptovaneDialogy>();
        hlavni = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        QVERIFY(hlavni->FormCreate());
        hlavni->show();
    }

    void cleanup()
    {
        hlavni.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Without a table to import into no window opens and the result grid
    // stays as it was.
    void zadnaTabulka_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::newRow("no table") << "";
        QTest::newRow("only sqlite_sequence")
            << "CREATE TABLE a (id INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO a DEFAULT VALUES; DROP TABLE a;";
    }
    void zadnaTabulka()
    {
        QFETCH(QString, schema);
        otevriDatabazi(schema);
        QVERIFY(hlavni->Akce_Import->isEnabled());
        spust(QStringLiteral("SELECT 1 UNION SELECT 2"));
        QCOMPARE(hlavni->La_Pocitadlo->text(), QStringLiteral("2 z 2"));
        QVERIFY(!vOkne([](Timport&) {}));
        QCOMPARE(d->texty(QStringLiteral("zprava")),
                 QStringList{QStringLiteral("Databáze neobsahuje žádnou tabulku pro import dat.")});
        QVERIFY(hlavni->vysledek().otevrena());
        QCOMPARE(hlavni->La_Pocitadlo->text(), QStringLiteral("2 z 2"));
    }

    void prikazJenSDatabazi()
    {
        QVERIFY(!hlavni->Akce_Import->isEnabled());
        otevriDatabazi(QStringLiteral("CREATE TABLE t (x);"));
        QVERIFY(hlavni->Akce_Import->isEnabled());
        hlavni->Akce_Zavrit->trigger();
        QVERIFY(!hlavni->Akce_Import->isEnabled());
    }

    // The window: the main result set closed, "0 z 0"; caption, size,
    // components, hints, no table chosen, so "Otevřít" first says so.
    void okno()
    {
        otevriDatabazi(QStringLiteral(
            "CREATE TABLE t (klic INTEGER PRIMARY KEY AUTOINCREMENT, jmeno TEXT); INSERT INTO t (jmeno) VALUES ('a');"
            "CREATE TABLE b (x);"));
        spust(QStringLiteral("SELECT * FROM t"));
        QCOMPARE(hlavni->La_Pocitadlo->text(), QStringLiteral("1 z 1"));
        QVERIFY(vOkne([&](Timport& okno) {
            QVERIFY(!hlavni->vysledek().otevrena());
            QCOMPARE(hlavni->La_Pocitadlo->text(), QStringLiteral("0 z 0"));
            QCOMPARE(hlavni->DBGrid1->model()->rowCount(), 0);
            QVERIFY(okno.isModal());
            QCOMPARE(okno.windowTitle(), QStringLiteral("Import XML"));
            QCOMPARE(okno.size(), QSize(731, 457));
            QCOMPARE(okno.CB_Tabulky->geometry(), QRect(56, 8, 128, 23));
            QCOMPARE(okno.Tl_OtevritSoubor->geometry(), QRect(248, 8, 75, 25));
            QCOMPARE(okno.Tl_OtevritSoubor->text(), QStringLiteral("Otevřít"));
            QCOMPARE(okno.Tl_Import->geometry(), QRect(608, 8, 75, 25));
            QCOMPARE(okno.Tl_Import->text(), QStringLiteral("Import"));
            QCOMPARE(okno.DBNavigator1->geometry(), QRect(384, 8, 180, 25));
            QCOMPARE(okno.La_Tabulka->text(), QStringLiteral("Tabulka"));
            QCOMPARE(okno.La_Tabulka->pos(), QPoint(9, 13));
            QCOMPARE(okno.La_Pocitadlo->pos(), QPoint(8, 4));
            QCOMPARE(okno.La_Soubor->pos(), QPoint(192, 4));
            QCOMPARE(okno.Panel_nastrojovy_panel->height(), 40);
            QCOMPARE(okno.Panel_stavovy_radek->height(), 24);
            QCOMPARE(okno.CB_Tabulky->toolTip(), QStringLiteral("Volba tabulky pro import"));
            QVERIFY(okno.Tl_OtevritSoubor->toolTip().isEmpty());
            QVERIFY(okno.Tl_Import->toolTip().isEmpty());
            QCOMPARE(okno.Tl_OtevritSoubor->statusTip(), QStringLiteral("Otevřít XML soubor s daty"));
            QCOMPARE(okno.Tl_Import->statusTip(), QStringLiteral("Spustit vlastní import dat z XML do vybrané tabulky"));
            QCOMPARE((QStringList{okno.Nav_Prvni->toolTip(), okno.Nav_Predchozi->toolTip(), okno.Nav_Dalsi->toolTip(),
                                  okno.Nav_Posledni->toolTip()}),
                     (QStringList{QStringLiteral("První záznam"), QStringLiteral("Předchozí záznam"),
                                  QStringLiteral("Následující záznam"), QStringLiteral("Poslední záznam")}));
            QVERIFY(okno.La_Pocitadlo->text().isEmpty());
            QVERIFY(okno.La_Soubor->text().isEmpty());
            QStringList polozky;
            for (int i = 0; i < okno.CB_Tabulky->count(); ++i)
                polozky.append(okno.CB_Tabulky->itemText(i));
            QCOMPARE(polozky, (QStringList{QStringLiteral("b"), QStringLiteral("t")}));
            QCOMPARE(okno.CB_Tabulky->currentIndex(), -1);
            okno.Tl_Import->setFocus();
            QTest::mouseClick(okno.Tl_OtevritSoubor, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("zprava")), QStringList{QStringLiteral("Není vybraná tabulka pro import dat.")});
            QVERIFY(d->texty(QStringLiteral("otevrit")).isEmpty());
            QCOMPARE(okno.focusWidget(), okno.CB_Tabulky);
            d->vymaz();
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{QStringLiteral("Tabulka není naplněná daty.")});
            QCOMPARE(d->zaznamy[0].priznaky, priznak::IkonaInfo);
        }));
    }

    // The whole way: a table chosen with the keyboard, a file loaded, values
    // corrected in the grid, the import asked for and done. The key is
    // assigned after the rows the table holds (its column is not "id").
    void nacteniUpravaAImport()
    {
        otevriDatabazi(QStringLiteral(
            "CREATE TABLE a (x); CREATE TABLE t (klic INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER, cena REAL, "
            "kdy DATETIME); INSERT INTO t VALUES (1, 'stary', 0, 0, NULL), (2, 'druhy', 0, 0, NULL);"));
        const QString soubor = cesta(QStringLiteral("tri.xml"));
        zapis(soubor, kTriZaznamy);
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("t"));
            nactiSoubor(okno, soubor);
            QCOMPARE(d->zaznamy.size(), 2);
            QCOMPARE(d->zaznamy[0].druh, QStringLiteral("otevrit"));
            const ParametryOtevreni& p = d->zaznamy[0].otevreni;
            QCOMPARE(p.titulek, QStringLiteral("Vyberte soubor ..."));
            QCOMPARE(p.filtr, QStringLiteral("Dokument XML|*.xml"));
            QCOMPARE(p.indexFiltru, 1);
            QVERIFY(p.adresar.isEmpty() && p.soubor.isEmpty());
            QCOMPARE(d->zaznamy[1].text, QStringLiteral("Dokument XMl je zpracován."));
            QCOMPARE(d->zaznamy[1].priznaky, priznak::IkonaInfo);
            QCOMPARE(okno.La_Soubor->text(), soubor);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("3 z 3"));
            QCOMPARE(okno.DBGrid1->currentIndex().row(), 2);
            QCOMPARE(okno.DBGrid1->columnWidth(0), 30);
            QCOMPARE(okno.DBGrid1->columnWidth(1), 60);
            QCOMPARE(okno.DBGrid1->columnWidth(4), 60);
            QCOMPARE(okno.DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(230, 230, 230));
            QVERIFY(!okno.DBGrid1->model()->index(0, 1).data(Qt::BackgroundRole).isValid());
            // The key column stays empty; values as the regional settings show them.
            QCOMPARE(bunka(okno, 0, 0), QString());
            QCOMPARE(bunka(okno, 0, 3), QStringLiteral("1234,5"));
            QCOMPARE(bunka(okno, 0, 4), QStringLiteral("05.03.2024 14:05:09"));
            QCOMPARE(bunka(okno, 1, 1), QStringLiteral("  Bob  "));
            QCOMPARE(bunka(okno, 2, 1), QStringLiteral("   "));
            // The navigator moves through the records; the counter follows.
            QTest::mouseClick(okno.Nav_Prvni, Qt::LeftButton);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("1 z 3"));
            QTest::mouseClick(okno.Nav_Dalsi, Qt::LeftButton);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("2 z 3"));
            QTest::mouseClick(okno.Nav_Posledni, Qt::LeftButton);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("3 z 3"));
            QTest::mouseClick(okno.Nav_Predchozi, Qt::LeftButton);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("2 z 3"));

            // A value the column cannot take is refused, the old one stays.
            d->vymaz();
            napis(okno, 0, 2, QStringLiteral("dva"));
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy[0].priznaky, priznak::IkonaVarovani);
            QCOMPARE(d->zaznamy[0].text, QStringLiteral("Hodnotu „dva“ nelze uložit do sloupce „pocet“: není číslo.\n"
                                                          "Původní hodnota zůstává."));
            QCOMPARE(bunka(okno, 0, 2), QStringLiteral("1"));
            // Accepted values are what gets imported.
            napis(okno, 0, 2, QStringLiteral("1 000"));
            napis(okno, 1, 4, QStringLiteral("06.03.2024 8:00:00"));
            napis(okno, 2, 1, QString());
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(bunka(okno, 0, 2), QStringLiteral("1000"));
            QVERIFY(!(okno.DBGrid1->model()->index(0, 0).flags() & Qt::ItemIsEditable));

            // "No" writes nothing.
            d->vymaz();
            d->odpovedi.append(tlacitko::Ne);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy[0].titulek, QStringLiteral("Import do tabulky t"));
            QCOMPARE(d->zaznamy[0].text, QStringLiteral("Opravdu chcete importovat záznamy v této tabulce do databáze?"));
            QCOMPARE(d->zaznamy[0].priznaky, priznak::AnoNe | priznak::IkonaVarovani | priznak::DruheTlacitko);
            QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("2"));

            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")),
                     (QStringList{QStringLiteral("Opravdu chcete importovat záznamy v této tabulce do databáze?"),
                                  QStringLiteral("Import je dokončen.")}));
            QCOMPARE(hodnota(QStringLiteral(
                         "SELECT group_concat(klic || '|' || quote(jmeno) || '|' || quote(pocet) || '|' || quote(cena) "
                         "|| '|' || quote(kdy), ';') FROM (SELECT * FROM t WHERE klic > 2 ORDER BY klic)")),
                     QStringLiteral("3|'Alice'|1000|1234.5|'2024-03-05 14:05:09';"
                                    "4|'  Bob  '|NULL|0.5|'2024-03-06 08:00:00';5|NULL|3|NULL|NULL"));
            // The loaded records stay: importing again appends them again.
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("3 z 3"));
            QVERIFY(!hlavni->vysledek().otevrena());

            // Cancelling the dialog empties the file label, keeps the records.
            d->vymaz();
            d->otevreni.append(std::nullopt);
            QTest::mouseClick(okno.Tl_OtevritSoubor, Qt::LeftButton);
            QVERIFY(okno.La_Soubor->text().isEmpty());
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("3 z 3"));
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 3);
        }));
        // Closing the window discards the records: the next one starts empty.
        QVERIFY(vOkne([&](Timport& okno) {
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);
            QVERIFY(okno.La_Pocitadlo->text().isEmpty());
            QVERIFY(!okno.tabulka().otevrena());
        }));
    }

    // A refused import writes nothing and lists the failing records; a bad
    // value in the file names record, column and value; a hostile file is
    // refused; the window goes on working.
    void chyby()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE u (id INTEGER PRIMARY KEY, kod TEXT UNIQUE NOT NULL, n INTEGER);"
                                      "INSERT INTO u VALUES (1, 'A', 1);"));
        zapis(cesta(QStringLiteral("dup.xml")),
              "<d><z><kod>B</kod></z><z><kod>A</kod></z><z><kod>C</kod></z><z><kod>A</kod></z><z/></d>");
        zapis(cesta(QStringLiteral("spatna.xml")), "<d><z><kod>X</kod><n>1</n></z><z><kod>Y</kod><n>1,x</n></z></d>");
        zapis(cesta(QStringLiteral("dtd.xml")),
              "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"/etc/passwd\">]><d><z><kod>&e;</kod></z></d>");
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("u"));
            nactiSoubor(okno, cesta(QStringLiteral("dup.xml")));
            // The record without the NOT NULL value ends the reading.
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("4 z 4"));
            QCOMPARE(d->zaznamy.last().text,
                     QStringLiteral("Záznam 5 nelze načíst: sloupec „kod“ musí mít hodnotu (NOT NULL)."));
            QCOMPARE(d->zaznamy.last().priznaky, priznak::IkonaChyba);
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->zaznamy.size(), 2);
            QCOMPARE(d->zaznamy[1].priznaky, priznak::IkonaChyba);
            QCOMPARE(d->zaznamy[1].text,
                     QStringLiteral("Import nebyl proveden, do tabulky „u“ nebylo nic zapsáno.\nChybných záznamů: 2\n\n"
                                    "Záznam 2: sloupec „kod“: hodnota už v tabulce je (UNIQUE)\n"
                                    "Záznam 4: sloupec „kod“: hodnota už v tabulce je (UNIQUE)"));
            QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(kod) FROM u")), QStringLiteral("A"));

            d->vymaz();
            nactiSoubor(okno, cesta(QStringLiteral("spatna.xml")));
            QCOMPARE(d->zaznamy.last().text,
                     QStringLiteral("Záznam 2 nelze načíst: hodnota „1,x“ sloupce „n“ není číslo."));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("1 z 1"));

            d->vymaz();
            nactiSoubor(okno, cesta(QStringLiteral("dtd.xml")));
            QCOMPARE(d->zaznamy.size(), 2);
            QVERIFY2(d->zaznamy[1].text.startsWith(QStringLiteral("Soubor XML nelze načíst: ") + zpravaDtd()),
                     qPrintable(d->zaznamy[1].text));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("0 z 0"));
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);

            // Still at work afterwards.
            d->vymaz();
            nactiSoubor(okno, cesta(QStringLiteral("spatna.xml")));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("1 z 1"));

            // A table dropped meanwhile: its error, nothing loaded or written.
            hlavni->spojeni().proved(QStringLiteral("DROP TABLE u"));
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->zaznamy.size(), 2);
            QVERIFY2(d->zaznamy[1].text.contains(QStringLiteral("no such table: u")), qPrintable(d->zaznamy[1].text));
            d->vymaz();
            nactiSoubor(okno, cesta(QStringLiteral("spatna.xml")));
            QCOMPARE(d->zaznamy.size(), 2);
            QCOMPARE(d->zaznamy[1].priznaky, priznak::IkonaChyba);
            QVERIFY2(d->zaznamy[1].text.contains(QStringLiteral("no such table: u")), qPrintable(d->zaznamy[1].text));
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);
        }));
    }

    // A million records: the counter shows its whole text; "Storno" of the
    // progress window keeps nothing of a load and writes nothing of an import.
    void milionAStorno()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE m (x INTEGER);"));
        QByteArray xml("<d>");
        xml.reserve(12000010);
        for (int i = 0; i < 1000000; ++i)
            xml += "<z><x>7</x></z>";
        xml += "</d>";
        zapis(cesta(QStringLiteral("milion.xml")), xml);
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("m"));
            // "Storno" as soon as the progress window exists.
            bool videno = false;
            const auto storno = [&](const char* jmeno, const QString& popis) {
                QTimer::singleShot(0, &okno, [this, &okno, &videno, jmeno, popis] {
                    if (auto* p = okno.findChild<QProgressDialog*>(QLatin1String(jmeno))) {
                        // The window takes no click while the work runs.
                        const qsizetype zaznamu = d->zaznamy.size();
                        QTest::mouseClick(okno.Tl_OtevritSoubor, Qt::LeftButton);
                        videno = d->zaznamy.size() == zaznamu && !p->isVisible();
                        QVERIFY2(p->labelText().startsWith(popis + QStringLiteral("\nUplynulý čas: ")),
                                 qPrintable(p->labelText()));
                        if (auto* tlacitko = p->findChild<QPushButton*>())
                            QCOMPARE(tlacitko->text(), QStringLiteral("Storno"));
                        p->cancel();
                    }
                });
            };
            storno("Prubeh_Nacitani", QStringLiteral("Načteno 0 záznamů"));
            nactiSoubor(okno, cesta(QStringLiteral("milion.xml")));
            QVERIFY(videno);
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("0 z 0"));
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList());

            nactiSoubor(okno, cesta(QStringLiteral("milion.xml")));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("1000000 z 1000000"));
            QVERIFY(okno.La_Pocitadlo->width()
                    >= okno.La_Pocitadlo->fontMetrics().horizontalAdvance(okno.La_Pocitadlo->text()));
            QVERIFY(okno.La_Pocitadlo->geometry().right() < okno.La_Soubor->geometry().left());

            videno = false;
            storno("Prubeh_Importu", QStringLiteral("Zapsáno 0 z 1\u00A0000\u00A0000 záznamů"));
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QVERIFY(videno);
            QCOMPARE(d->texty(QStringLiteral("schranka")).size(), 1); // the question only
            QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM m")), QStringLiteral("0"));
            QVERIFY(!hlavni->spojeni().transakceAktivni());
            QVERIFY(!okno.findChild<QProgressDialog*>());
        }));
    }
};

QTEST_MAIN(TestImportOkno)
#include "test_import_okno.moc"
