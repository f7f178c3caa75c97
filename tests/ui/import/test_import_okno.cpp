// The import command and the import window as a user drives them: the
// command's checks, the window's components, choosing a table with the
// keyboard, "Otevřít" and "Import" clicked with the mouse, values typed into
// the grid, the messages (scripted dialogs), progress and "Storno", hostile
// files, and what reaches the database (read back with SQL).
#include "hlavni/hlavni.h"
#include "import/import_okno.h"
#include "import/model_importu.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"

#include "mrizka/text_bunky.h"

#include "app/program.h"
#include "app/udaje_programu.h"
#include "export/export_csv.h"
#include "export/export_json.h"
#include "import/cteni_xml.h"
#include "sql/identifikatory.h"
#include "sql/spoustec.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Python's csv and json modules read a file into rows of [storage class,
// value], the columns in the order given, each by the conversion the column
// should get: "text", "int" (group separators dropped), "real." and "real,"
// (the decimal separator given), "date" (17.12.2026 as 2026-12-17); JSON
// values by their own kind, arrays and objects as minified JSON text.
const char* const kOrakulum = R"(
import csv, json, sys
cesta, druh, kodovani, oddelovac, clen = sys.argv[1:6]
sloupce = json.loads(sys.argv[6])
def hodnota(v, prevod):
    if v is None:
        return ['null', None]
    if isinstance(v, (list, dict)):
        return ['text', json.dumps(v, ensure_ascii=False, separators=(',', ':'))]
    if isinstance(v, bool):
        return ['integer', str(int(v))]
    if isinstance(v, int):
        return ['integer', str(v)]
    if isinstance(v, float):
        return ['real', '%.17g' % v]
    if prevod == 'text':
        return ['null', None] if v == '' else ['text', v]
    t = v.strip()
    if t == '':
        return ['null', None]
    if prevod == 'date':
        d, m, r = [int(x) for x in t.replace(' ', '').split('.')]
        return ['text', '%04d-%02d-%02d' % (r, m, d)]
    desetinna = ',' if prevod == 'real,' else '.'
    for z in (' ', ' ', ' ', '.' if desetinna == ',' else ','):
        t = t.replace(z, '')
    t = t.replace(desetinna, '.')
    return ['integer', str(int(t))] if prevod == 'int' else ['real', '%.17g' % float(t)]
radky = []
if druh == 'csv':
    with open(cesta, newline='', encoding=kodovani) as f:
        zaznamy = [z for z in csv.reader(f, delimiter=oddelovac) if z]
    hlavicka = zaznamy[0]
    for z in zaznamy[1:]:
        radky.append([hodnota(z[hlavicka.index(j)] if hlavicka.index(j) < len(z) else '', p) for j, p in sloupce])
else:
    with open(cesta, encoding='utf-8-sig') as f:
        data = json.load(f)
    for z in (data[clen] if clen else data):
        radky.append([hodnota(z.get(j), p) for j, p in sloupce])
print(json.dumps(radky, ensure_ascii=False))
)";

// The rows of the oracle for a file: sloupce as pairs of a name and its conversion.
QJsonArray orakulum(const QString& soubor, const QString& druh, const QString& kodovani, char oddelovac,
                    const QString& clen, const QList<std::pair<QString, QString>>& sloupce)
{
    // Builds the column description as a JSON array of [name, conversion] pairs, the shape the
    // script reads from its sixth argument, so that the order of sloupce becomes the order of
    // values in every row it prints.
    QJsonArray popis;
    for (const auto& [jmeno, prevod] : sloupce)
        popis.append(QJsonArray{jmeno, prevod});
    // The script is passed inline with -c, so no file of it is written. The file, kind, encoding,
    // one-character delimiter and member become its positional arguments, in the order the script
    // unpacks them.
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kOrakulum), soubor, druh, kodovani,
                                        QString(QLatin1Char(oddelovac)), clen,
                                        QString::fromUtf8(QJsonDocument(popis).toJson(QJsonDocument::Compact))});
    // A timeout or a non-zero exit only prints the script's error output. The standard output is
    // still parsed, so a failed run yields an empty array, and the callers' size and emptiness
    // checks then fail instead of comparing garbage.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning("python3: %s", p.readAllStandardError().constData());
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Three XML records with a UTF-8 byte order mark and CR LF line ends. They cover a grouped
// decimal-comma price, a full date-time and a date-only value, a name padded with spaces, a name
// of spaces only, and self-closing empty elements for count, price and date.
const QByteArray kTriZaznamy =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data>\r\n"
    "  <zaznam>\r\n    <klic>1</klic>\r\n    <jmeno>Alice</jmeno>\r\n    <pocet>1</pocet>\r\n"
    "    <cena>1 234,5</cena>\r\n    <kdy>05.03.2024 14:05:09</kdy>\r\n  </zaznam>\r\n"
    "  <zaznam>\r\n    <klic>2</klic>\r\n    <jmeno>  Bob  </jmeno>\r\n    <pocet/>\r\n    <cena>0,5</cena>\r\n"
    "    <kdy>05.03.2024</kdy>\r\n  </zaznam>\r\n"
    "  <zaznam>\r\n    <klic>3</klic>\r\n    <jmeno>   </jmeno>\r\n    <pocet>3</pocet>\r\n    <cena/>\r\n"
    "    <kdy/>\r\n  </zaznam>\r\n</data>";

} // namespace

// Drives the import command and its modal window through real clicks and keys. The main window,
// the scripted dialog double and a fresh data folder are made anew for each test, and every stored
// result is read back with SQL.
class TestImportOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    // Recreated in init, so each test gets an empty folder; otevriDatabazi always uses the same
    // file name, which is only unique because of this.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> hlavni;

    // The path of a file of that name in the current test's data folder.
    QString cesta(const QString& jmeno) const { return m_data->filePath(jmeno); }

    // Runs the SQL on the main window's own connection, so it sees whatever the window has
    // written. Returns the first column of the first row as raw text, or "(none)" when the query
    // gives no row.
    QString hodnota(const QString& sql)
    {
        SadaVysledku s;
        spustSQL(hlavni->spojeni(), sql, s);
        return s.pocetZaznamu() > 0 ? s.surovyText(0, 0) : QStringLiteral("(none)");
    }

    // Creates or reuses db.sqlite, then opens it through the window's "Otevřít" with the path
    // queued in the double. The inner block closes the direct connection before the window opens
    // the file. An empty sql only makes sure the file exists.
    void otevriDatabazi(const QString& sql)
    {
        const QString soubor = cesta(QStringLiteral("db.sqlite"));
        {
            Spojeni db;
            db.otevri(soubor);
            if (!sql.isEmpty())
                db.proved(sql);
        }
        // vymaz afterwards drops the open dialog's record, so each test counts only the dialogs it
        // causes itself.
        d->otevreni.append(soubor);
        hlavni->Akce_Otevrit->trigger();
        d->vymaz();
    }

    // Puts the SQL into the first editor tab and runs it as the user's "Spustit" would, so its
    // result fills the main window's result grid and counter.
    void spust(const QString& sql)
    {
        hlavni->SynEdit[0]->setText(sql);
        hlavni->Akce_SpustitSQL->trigger();
    }

    // Runs krok inside the modal import window that the command opens, then
    // closes the window. False when no window opened.
    bool vOkne(const std::function<void(Timport&)>& krok)
    {
        // Set only inside the timer callback. The callback runs while the import command is still
        // executing, inside the modal window's event loop, so the flag is final by the time
        // trigger returns.
        bool otevreno = false;
        // (When no window opens, the call must not outlive this function.)
        QObject strazce;
        // A zero timer fires at the first event processing after the window appears. If the
        // command only shows a scripted message and returns, the window is never found and the
        // callback leaves without doing anything.
        QTimer::singleShot(0, &strazce, [&] {
            auto* okno = hlavni->findChild<Timport*>(QStringLiteral("import"));
            if (!okno)
                return;
            otevreno = true;
            // krok runs while the window is modal and visible, so its clicks and keys reach real
            // widgets. A failing QVERIFY inside krok returns from the callback early and skips the
            // closing below, unless krok itself returned before failing.
            krok(*okno);
            okno->close();
            // A question nobody answered keeps the window open; the test
            // fails on it (cleanup), but it must not hang.
            if (okno->isVisible())
                static_cast<QDialog*>(okno)->done(QDialog::Rejected);
        });
        hlavni->Akce_Import->trigger();
        return otevreno;
    }

    // Chooses a table with the keyboard.
    void vyberTabulku(Timport& okno, const QString& tabulka)
    {
        okno.CB_Tabulky->setFocus();
        // At most count plus one presses. A table missing from the list therefore cannot loop
        // forever; the following comparison reports it.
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
        // The click on the cell's centre makes it current, checked next. F2 then opens the
        // line-edit editor that the following keys go to.
        const QModelIndex index = okno.DBGrid1->model()->index(radek, sloupec);
        QTest::mouseClick(okno.DBGrid1->viewport(), Qt::LeftButton, {}, okno.DBGrid1->visualRect(index).center());
        QCOMPARE(okno.DBGrid1->currentIndex(), index);
        QTest::keyClick(okno.DBGrid1, Qt::Key_F2);
        auto* editor = okno.DBGrid1->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Ctrl+A selects the editor's whole text first, so the typed text replaces it; for an
        // empty text, Delete clears it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the value by a queued call and deletes the
        // editor later.
        QCoreApplication::processEvents();
        // Flushes the editor's deferred deletion now, so the check that no line edit is left
        // proves the edit really ended.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!okno.DBGrid1->findChild<QLineEdit*>());
    }

    QString bunka(Timport& okno, int radek, int sloupec)
    {
        return okno.DBGrid1->model()->index(radek, sloupec).data().toString();
    }

    // The rows of the database as the oracle writes them: [storage class, value].
    QJsonArray radky(const QString& tabulka, const QStringList& sloupce)
    {
        // Each column name is quoted with uvozIdentifikator, so names with diacritics or other
        // special characters work. Ordering by rowid gives the insertion order, which matches the
        // file's row order that the oracle prints.
        QStringList vyber;
        for (const QString& j : sloupce)
            vyber.append(uvozIdentifikator(j));
        SadaVysledku s;
        spustSQL(hlavni->spojeni(),
                 QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(vyber.join(QLatin1Char(',')), uvozIdentifikator(tabulka)),
                 s);
        QJsonArray vysledek;
        for (qint64 r = 0; r < s.pocetZaznamu(); ++r) {
            QJsonArray radek;
            for (int c = 0; c < s.pocetPoli(); ++c) {
                switch (s.typHodnoty(r, c)) {
                // Each cell becomes [storage class, value] in the oracle's spelling. Integers are
                // written in decimal, and reals with 17 significant digits to match Python's
                // '%.17g'. A real 0.1 therefore compares as "0.10000000000000001" on both sides.
                case SQLITE_INTEGER: radek.append(QJsonArray{"integer", QString::number(s.cislo(r, c))}); break;
                case SQLITE_FLOAT: radek.append(QJsonArray{"real", QString::number(s.realne(r, c), 'g', 17)}); break;
                case SQLITE_TEXT: radek.append(QJsonArray{"text", QString::fromUtf8(s.bajty(r, c))}); break;
                case SQLITE_NULL: radek.append(QJsonArray{"null", QJsonValue()}); break;
                // The oracle never produces "blob", so any BLOB cell makes the comparison with it
                // fail; it is written as hex only so the failure message shows it.
                default: radek.append(QJsonArray{"blob", QString::fromLatin1(s.bajty(r, c).toByteArray().toHex())}); break;
                }
            }
            vysledek.append(radek);
        }
        return vysledek;
    }

    // A click on the header of a column of the grid, and the type chosen in
    // the menu it opens, with the keyboard.
    void vyberTyp(Timport& okno, int sloupec, const QString& typ)
    {
        bool vybrano = false;
        // The timer fires inside the header menu's own event loop, which the click below starts,
        // and finds that menu as the active popup. It is parented to okno so it dies with the
        // window if no menu opens.
        QTimer::singleShot(0, &okno, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            const QList<QAction*> akce = menu->actions();
            int i = 0;
            while (i < akce.size() && akce[i]->data().toString() != typ)
                ++i;
            QVERIFY(i < akce.size());
            // The loop presses Down i plus one times and expects the i-th action to be active. The
            // comparison below checks this, so a menu that opens with an action already active
            // fails here instead of choosing the wrong type.
            for (int k = 0; k <= i; ++k)
                QTest::keyClick(menu, Qt::Key_Down);
            QCOMPARE(menu->activeAction(), akce[i]);
            QTest::keyClick(menu, Qt::Key_Return);
            vybrano = true;
        });
        QHeaderView* zahlavi = okno.DBGrid1->horizontalHeader();
        // The click point is the middle of the section in viewport coordinates, horizontally at
        // its left edge plus half its width and vertically at half the header's height, so a
        // scrolled header still gets the right column.
        QTest::mouseClick(zahlavi->viewport(), Qt::LeftButton, {},
                          QPoint(zahlavi->sectionViewportPosition(sloupec) + zahlavi->sectionSize(sloupec) / 2,
                                 zahlavi->height() / 2));
        QVERIFY(vybrano);
    }

    // Each header text as the grid reports it. For the import grid that is the column name, a line
    // break, and the type (with its guess in parentheses when the user overrode it).
    QStringList zahlavi(Timport& okno)
    {
        QStringList z;
        for (int c = 0; c < okno.DBGrid1->model()->columnCount(); ++c)
            z << okno.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        return z;
    }

private slots:
    void initTestCase()
    {
        // The program is constructed with the temporary m_program folder as its home. Linking the
        // SQLite library there lets it find the library where it looks, and the direct Spojeni
        // connections in the tests use the same library through nastavKnihovnu.
        QVERIFY(QFile::link(cestaKnihovny(AdresarProgramu()), cestaKnihovny(m_program.path() + QLatin1Char('/'))));
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    }

    void init()
    {
        // Czech regional settings by default, so the expected decimal commas, date formats and
        // no-break thousand separators hold. One test later switches to C for some of its rows.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        m_data = std::make_unique<QTemporaryDir>();
        d = std::make_unique<SkriptovaneDialogy>();
        hlavni = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        // FormCreate must succeed before show. Each test gets a new main window bound to the same
        // m_program folder but to a new data folder.
        QVERIFY(hlavni->FormCreate());
        hlavni->show();
    }

    void cleanup()
    {
        // The window goes first, while the double is still installed, so any dialog it raises
        // while closing is recorded.
        hlavni.reset();
        // (The double goes first: a failure must not leave it installed.)
        const QStringList neocekavane = d->neocekavane;
        d.reset();
        QLocale::setDefault(QLocale::c());
        QVERIFY2(neocekavane.isEmpty(), qPrintable(neocekavane.join(QLatin1Char('\n'))));
    }

    // A database without a table (or only sqlite_sequence): the window
    // opens with "Nová tabulka" ticked, since the file can make one. Where
    // nothing can be created (PRAGMA query_only), no window opens, the
    // message says why and the result grid stays as it was.
    void zadnaTabulka_data()
    {
        QTest::addColumn<QString>("schema");
        // An empty schema leaves the file with no table at all. The second row keeps only
        // sqlite_sequence, which SQLite creates for an AUTOINCREMENT table with a row and keeps
        // after the table is dropped.
        QTest::newRow("no table") << "";
        QTest::newRow("only sqlite_sequence")
            << "CREATE TABLE a (id INTEGER PRIMARY KEY AUTOINCREMENT); INSERT INTO a DEFAULT VALUES; DROP TABLE a;";
    }
    void zadnaTabulka()
    {
        QFETCH(QString, schema);
        otevriDatabazi(schema);
        QVERIFY(hlavni->Akce_Import->isEnabled());
        // With query_only set nothing can be created, so the command must refuse. The two-row
        // SELECT first fills the result grid ("2 z 2"), showing that the refusal leaves it open
        // and unchanged.
        spust(QStringLiteral("PRAGMA query_only = 1"));
        spust(QStringLiteral("SELECT 1 UNION SELECT 2"));
        QCOMPARE(hlavni->La_Pocitadlo->text(), QStringLiteral("2 z 2"));
        // vOkne returns false because no import window was found, and the message went through the
        // scripted "zprava" dialog instead.
        QVERIFY(!vOkne([](Timport&) {}));
        QCOMPARE(d->texty(QStringLiteral("zprava")),
                 QStringList{QStringLiteral("Databáze neobsahuje žádnou tabulku pro import dat.")});
        QVERIFY(hlavni->vysledek().otevrena());
        QCOMPARE(hlavni->La_Pocitadlo->text(), QStringLiteral("2 z 2"));

        d->vymaz();
        // Writable again: the same database now opens the window, with only the new-table path
        // available.
        spust(QStringLiteral("PRAGMA query_only = 0"));
        QVERIFY(vOkne([&](Timport& okno) {
            QVERIFY(okno.CH_NovaTabulka->isChecked());
            QVERIFY(okno.E_NovaTabulka->isEnabled());
            QCOMPARE(okno.CB_Tabulky->count(), 0);
            QVERIFY(!okno.CB_Tabulky->isEnabled());
        }));
        QVERIFY(d->texty(QStringLiteral("zprava")).isEmpty());
    }

    void prikazJenSDatabazi()
    {
        // Disabled before any database is open and again after "Zavřít", enabled only in between.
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
        // Opens a result set first, so the next checks can show that opening the import window
        // closes it and resets the main counter to "0 z 0".
        spust(QStringLiteral("SELECT * FROM t"));
        QCOMPARE(hlavni->La_Pocitadlo->text(), QStringLiteral("1 z 1"));
        QVERIFY(vOkne([&](Timport& okno) {
            QVERIFY(!hlavni->vysledek().otevrena());
            QCOMPARE(hlavni->La_Pocitadlo->text(), QStringLiteral("0 z 0"));
            QCOMPARE(hlavni->DBGrid1->model()->rowCount(), 0);
            QVERIFY(okno.isModal());
            QCOMPARE(okno.windowTitle(), QStringLiteral("Import XML"));
            // Fixed sizes and positions of the form's components, in pixels; changing the layout
            // means changing these expectations.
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
            // Both tables are offered, b before t although t was created first, and none is chosen
            // (index -1).
            QCOMPARE(polozky, (QStringList{QStringLiteral("b"), QStringLiteral("t")}));
            QCOMPARE(okno.CB_Tabulky->currentIndex(), -1);
            // Focus is put on "Import" first, so the later check proves the refused "Otevřít"
            // moves the focus to the table list rather than leaving it where it was.
            okno.Tl_Import->setFocus();
            QTest::mouseClick(okno.Tl_OtevritSoubor, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("zprava")), QStringList{QStringLiteral("Není vybraná tabulka pro import dat.")});
            QVERIFY(d->texty(QStringLiteral("otevrit")).isEmpty());
            QCOMPARE(okno.focusWidget(), okno.CB_Tabulky);
            d->vymaz();
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            // Import with nothing loaded says so as information, through the question-style box
            // ("schranka"), not through "zprava".
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{QStringLiteral("Tabulka není naplněná daty.")});
            QCOMPARE(d->zaznamy[0].priznaky, priznak::IkonaInfo);
        }));
    }

    // The whole way: a table chosen with the keyboard, a file loaded, values
    // corrected in the grid, the import asked for and done. The key is
    // assigned after the rows the table holds (its column is not "id").
    void nacteniUpravaAImport()
    {
        // t already holds keys 1 and 2 and its key column is "klic", so the imported rows must get
        // keys 3, 4 and 5 from the database instead of values from the file.
        otevriDatabazi(QStringLiteral(
            "CREATE TABLE a (x); CREATE TABLE t (klic INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER, cena REAL, "
            "kdy DATETIME); INSERT INTO t VALUES (1, 'stary', 0, 0, NULL), (2, 'druhy', 0, 0, NULL);"));
        const QString soubor = cesta(QStringLiteral("tri.xml"));
        QVERIFY(zapis(soubor, kTriZaznamy));
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("t"));
            nactiSoubor(okno, soubor);
            QCOMPARE(d->zaznamy.size(), 2);
            QCOMPARE(d->zaznamy[0].druh, QStringLiteral("otevrit"));
            const ParametryOtevreni& p = d->zaznamy[0].otevreni;
            QCOMPARE(p.titulek, QStringLiteral("Vyberte soubor ..."));
            // Four filters in "name|pattern" pairs; indexFiltru counts them from 1, so 1 means
            // "Dokument XML" is proposed the first time.
            QCOMPARE(p.filtr, QStringLiteral("Dokument XML|*.xml|Text CSV (*.csv *.txt)|*.csv;*.txt|"
                                             "Data JSON (*.json *.ndjson)|*.json;*.ndjson|Všechny soubory (*)|*"));
            QCOMPARE(p.indexFiltru, 1);
            QVERIFY(p.adresar.isEmpty() && p.soubor.isEmpty());
            QCOMPARE(d->zaznamy[1].text, QStringLiteral("Dokument XMl je zpracován."));
            QCOMPARE(d->zaznamy[1].priznaky, priznak::IkonaInfo);
            QCOMPARE(okno.La_Soubor->text(), soubor);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("3 z 3"));
            // After loading, the last record is current: row index 2 of three, which the counter's
            // "3 z 3" also shows.
            QCOMPARE(okno.DBGrid1->currentIndex().row(), 2);
            QCOMPARE(okno.DBGrid1->columnWidth(0), 30);
            QCOMPARE(okno.DBGrid1->columnWidth(1), 60);
            QCOMPARE(okno.DBGrid1->columnWidth(4), 60);
            QCOMPARE(okno.DBGrid1->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(230, 230, 230));
            QVERIFY(!okno.DBGrid1->model()->index(0, 1).data(Qt::BackgroundRole).isValid());
            // The key column stays empty; values as the regional settings show them.
            QCOMPARE(bunka(okno, 0, 0), QString());
            // The file's "1 234,5" is shown as "1234,5": the group space is gone and the decimal
            // comma follows the Czech regional setting. The padded and blank names are kept
            // character for character.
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
            // "dva" for the INTEGER column pocet is refused with one warning, and the cell keeps
            // its loaded "1".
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
            // The confirmation is asked with Ano/Ne; the queued "Ne" leaves t with its two
            // original rows.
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
            // The expected rows trace the edits: key 3 has the corrected pocet 1000 and the price
            // 1234.5 with an ISO date-time. Key 4 keeps the padded name, gets NULL for the empty
            // pocet and the date typed for it, padded to 08:00:00. Key 5 is NULL where values were
            // empty or cleared.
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
            // nullopt stands for the user cancelling the file dialog: the file label is cleared,
            // but the grid keeps the three records.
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
        // kod is UNIQUE and NOT NULL, and "A" already exists; each XML file below breaks one rule
        // or the reader's own.
        otevriDatabazi(QStringLiteral("CREATE TABLE u (id INTEGER PRIMARY KEY, kod TEXT UNIQUE NOT NULL, n INTEGER);"
                                      "INSERT INTO u VALUES (1, 'A', 1);"));
        // Records 2 and 4 repeat the existing "A"; B and C alone would fit, yet the whole import
        // must be refused.
        QVERIFY(zapis(cesta(QStringLiteral("dup.xml")),
              "<d><z><kod>B</kod></z><z><kod>A</kod></z><z><kod>C</kod></z><z><kod>A</kod></z></d>"));
        // The fifth record is empty, so it has no kod for the NOT NULL column.
        QVERIFY(zapis(cesta(QStringLiteral("povinna.xml")),
              "<d><z><kod>B</kod></z><z><kod>D</kod></z><z><kod>C</kod></z><z><kod>E</kod></z><z/></d>"));
        QVERIFY(zapis(cesta(QStringLiteral("spatna.xml")), "<d><z><kod>X</kod><n>1</n></z><z><kod>Y</kod><n>1,x</n></z></d>"));
        // Declares an external entity in a DOCTYPE and uses it in a value; the reader must refuse
        // the file, and the message starts with zpravaDtd().
        QVERIFY(zapis(cesta(QStringLiteral("dtd.xml")),
              "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e SYSTEM \"/etc/passwd\">]><d><z><kod>&e;</kod></z></d>"));
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("u"));
            // The record without the NOT NULL value ends the reading, and
            // nothing of the file stays: the records before it are no file.
            nactiSoubor(okno, cesta(QStringLiteral("povinna.xml")));
            // A failed load leaves "0 z 0" and an empty grid, not the four records read before the
            // failing one.
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("0 z 0"));
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);
            QCOMPARE(d->zaznamy.last().text,
                     QStringLiteral("Záznam 5 nelze načíst: sloupec „kod“ musí mít hodnotu (NOT NULL).\n"
                                    "Nebyl načten žádný záznam."));
            QCOMPARE(d->zaznamy.last().priznaky, priznak::IkonaChyba);
            d->vymaz();
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{QStringLiteral("Tabulka není naplněná daty.")});
            QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(kod) FROM u")), QStringLiteral("A"));

            d->vymaz();
            nactiSoubor(okno, cesta(QStringLiteral("dup.xml")));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("4 z 4"));
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            // With the queued "Ano" the import runs and fails. The second box lists records 2 and
            // 4 by their position in the file, and u still holds only "A", so nothing of B or C
            // was kept either.
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->zaznamy.size(), 2);
            QCOMPARE(d->zaznamy[1].priznaky, priznak::IkonaChyba);
            QCOMPARE(d->zaznamy[1].text,
                     QStringLiteral("Import nebyl proveden, do tabulky „u“ nebylo nic zapsáno.\nChybných záznamů: 2\n\n"
                                    "Záznam 2: sloupec „kod“: hodnota už v tabulce je (UNIQUE)\n"
                                    "Záznam 4: sloupec „kod“: hodnota už v tabulce je (UNIQUE)"));
            QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(kod) FROM u")), QStringLiteral("A"));

            // A text where a number goes is loaded as the text, as SQLite
            // keeps it.
            d->vymaz();
            nactiSoubor(okno, cesta(QStringLiteral("spatna.xml")));
            QCOMPARE(d->zaznamy.last().text, QStringLiteral("Dokument XMl je zpracován."));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("2 z 2"));
            // "1,x" is not a number, yet the load succeeds and keeps it as text in the INTEGER
            // column, as SQLite's type affinity would store it.
            QCOMPARE(bunka(okno, 1, 2), QStringLiteral("1,x"));

            d->vymaz();
            nactiSoubor(okno, cesta(QStringLiteral("dtd.xml")));
            QCOMPARE(d->zaznamy.size(), 2);
            QVERIFY2(d->zaznamy[1].text.startsWith(QStringLiteral("Soubor XML nelze načíst: ") + zpravaDtd()),
                     qPrintable(d->zaznamy[1].text));
            QVERIFY(d->zaznamy[1].text.endsWith(QStringLiteral("\nNebyl načten žádný záznam.")));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("0 z 0"));
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);

            // Still at work afterwards.
            d->vymaz();
            // After the refused file the window loads a good file again, so the failure left no
            // broken state behind.
            nactiSoubor(okno, cesta(QStringLiteral("spatna.xml")));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("2 z 2"));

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

    // A spreadsheet's CSV into a new table: Windows-1250, semicolons,
    // decimal commas, CR LF, a header, leading zeros, an empty last line. The
    // window shows what it found and the detected types before "Import"; the
    // table is created by the import and joins both table lists.
    void csvDoNoveTabulky()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE a (x);"));
        // "Jméno;PSČ;Částka;Počet" / "Žluťoučký kůň;01234;1234,5;7" / "Příliš;60200;0,25;-3" in windows-1250.
        const QByteArray csv = "Jm\xE9no;PS\xC8;\xC8\xE1stka;Po\xE8" "et\r\n"
                               "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2;01234;1234,5;7\r\n"
                               "P\xF8\xEDli\x9A;60200;0,25;-3\r\n"
                               "\r\n";
        const QString soubor = cesta(QStringLiteral("prodej-2024.csv"));
        QVERIFY(zapis(soubor, csv));
        QVERIFY(vOkne([&](Timport& okno) {
            // The name field stays disabled until "Nová tabulka" is ticked by a real click.
            QVERIFY(!okno.E_NovaTabulka->isEnabled());
            QTest::mouseClick(okno.CH_NovaTabulka, Qt::LeftButton);
            QVERIFY(okno.CH_NovaTabulka->isChecked());
            QVERIFY(okno.E_NovaTabulka->isEnabled());
            // The scripted dialog answers with the second filter, so the file is read as CSV by
            // the filter, not by guessing.
            d->filtryOtevreni.append(2); // "Text CSV (*.csv *.txt)"
            nactiSoubor(okno, soubor);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{QStringLiteral("Soubor CSV je zpracován.")});
            // The proposed table name comes from the file's base name "prodej-2024" with the
            // hyphen replaced by an underscore.
            QCOMPARE(okno.E_NovaTabulka->text(), QStringLiteral("prodej_2024"));
            QCOMPARE(char(okno.CB_Oddelovac->currentData().toInt()), ';');
            QVERIFY(okno.CH_Hlavicka->isChecked());
            QCOMPARE(okno.CB_Kodovani->currentText(), QStringLiteral("windows-1250"));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("2 z 2"));
            QStringList zahlavi;
            for (int c = 0; c < okno.DBGrid1->model()->columnCount(); ++c)
                zahlavi << okno.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
            // The PSČ column holds "01234" with a leading zero, so it is guessed TEXT and keeps
            // the zero. The decimal-comma column is REAL and the whole numbers, including -3, are
            // INTEGER.
            QCOMPARE(zahlavi, (QStringList{QStringLiteral("Jméno\nTEXT"), QStringLiteral("PSČ\nTEXT"),
                                           QStringLiteral("Částka\nREAL"), QStringLiteral("Počet\nINTEGER")}));
            QCOMPARE(bunka(okno, 0, 0), QStringLiteral("Žluťoučký kůň"));
            QCOMPARE(bunka(okno, 0, 1), QStringLiteral("01234"));
            QCOMPARE(bunka(okno, 1, 2), QStringLiteral("0,25"));

            // Without the header line the first line is a record, all texts;
            // read again without a box, the result in the status line.
            d->vymaz();
            // Unticking the header re-reads the file at once. The header line becomes a record, so
            // there are 3 records, the columns get generated names such as "sloupec3", and every
            // type is TEXT. The result goes to the status line instead of a box.
            QTest::mouseClick(okno.CH_Hlavicka, Qt::LeftButton);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("3 z 3"));
            QCOMPARE(okno.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("sloupec3\nTEXT"));
            QCOMPARE(bunka(okno, 0, 2), QStringLiteral("Částka"));
            QVERIFY2(okno.stav().startsWith(QStringLiteral("Načteno záznamů: 3.")), qPrintable(okno.stav()));
            QVERIFY(okno.La_Stav->isVisible());
            // Ticking it again returns to 2 records, and still no dialog was recorded for either
            // re-read.
            QTest::mouseClick(okno.CH_Hlavicka, Qt::LeftButton);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("2 z 2"));
            QVERIFY2(okno.stav().startsWith(QStringLiteral("Načteno záznamů: 2.")), qPrintable(okno.stav()));
            QCOMPARE(d->zaznamy.size(), 0);
            // Nothing is written before "Import".
            QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'prodej_2024'")),
                     QStringLiteral("0"));

            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->zaznamy.size(), 2);
            QCOMPARE(d->zaznamy[0].titulek, QStringLiteral("Import do tabulky prodej_2024"));
            QCOMPARE(d->zaznamy[1].text, QStringLiteral("Import je dokončen."));
            // The window's list holds the new table, chosen; the main one too.
            QCOMPARE(okno.CB_Tabulky->currentText(), QStringLiteral("prodej_2024"));
            QVERIFY(!okno.CH_NovaTabulka->isChecked());
            QVERIFY(hlavni->CB_Tabulky->findText(QStringLiteral("prodej_2024")) >= 0);
            QVERIFY(hlavni->SynEdit_tab->text().contains(QStringLiteral("prodej_2024")));
        }));
        // The created table keeps the header's names with diacritics and the detected types.
        // Stored values keep the PSČ text with its leading zero, and Počet is of storage class
        // integer.
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(name || ' ' || type, ', ') FROM pragma_table_info('prodej_2024')")),
                 QStringLiteral("Jméno TEXT, PSČ TEXT, Částka REAL, Počet INTEGER"));
        QCOMPARE(hodnota(QStringLiteral(
                     "SELECT group_concat(quote(\"Jméno\") || '|' || quote(\"PSČ\") || '|' || quote(\"Částka\") || '|' "
                     "|| quote(\"Počet\") || '|' || typeof(\"Počet\"), ';') FROM prodej_2024")),
                 QStringLiteral("'Žluťoučký kůň'|'01234'|1234.5|7|integer;'Příliš'|'60200'|0.25|-3|integer"));
    }

    // The delimiter and the encoding chosen in the window read the file
    // again without a box to click away: the result, or why nothing could be
    // read, shows in the window's status line.
    void zmenaOddelovace()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE a (x);"));
        const QString soubor = cesta(QStringLiteral("dva.txt"));
        // The header "a;b,c" splits differently by delimiter. With ';' it gives columns "a" and
        // "b,c", and the value "2,3" reads as a decimal comma, hence REAL.
        QVERIFY(zapis(soubor, "a;b,c\n\x8E" "ena;2,3\n")); // "Žena" in windows-1250
        QVERIFY(vOkne([&](Timport& okno) {
            QTest::mouseClick(okno.CH_NovaTabulka, Qt::LeftButton);
            d->filtryOtevreni.append(4); // "Všechny soubory (*)": the reader by the extension
            nactiSoubor(okno, soubor);
            QCOMPARE(char(okno.CB_Oddelovac->currentData().toInt()), ';');
            QCOMPARE(okno.CB_Kodovani->currentText(), QStringLiteral("windows-1250"));
            QCOMPARE(okno.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("b,c\nREAL"));
            d->vymaz();
            okno.CB_Oddelovac->setFocus();
            QCOMPARE(QApplication::focusWidget(), okno.CB_Oddelovac);
            // Down in the delimiter list picks ','. The same file then gives "a;b" as TEXT and "c"
            // as INTEGER, and the record's first value becomes "Žena;2", without any box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(char(okno.CB_Oddelovac->currentData().toInt()), ',');
            QCOMPARE(okno.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("a;b\nTEXT"));
            QCOMPARE(okno.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("c\nINTEGER"));
            QCOMPARE(bunka(okno, 0, 0), QStringLiteral("Žena;2"));
            QVERIFY2(okno.stav().startsWith(QStringLiteral("Načteno záznamů: 1.")), qPrintable(okno.stav()));
            QVERIFY(d->zaznamy.isEmpty());

            // UTF-8 cannot read the file: said in the status line, no box.
            okno.CB_Kodovani->setFocus();
            // Home picks the first encoding, UTF-8. The windows-1250 byte cannot be read as UTF-8,
            // so the grid empties and only the status line says why.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            QCOMPARE(okno.CB_Kodovani->currentText(), QStringLiteral("UTF-8"));
            QVERIFY(d->zaznamy.isEmpty());
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);
            QVERIFY2(okno.stav().endsWith(QStringLiteral("Nebyl načten žádný záznam.")), qPrintable(okno.stav()));
            QVERIFY(okno.La_Stav->isVisible());
            // Back to windows-1250: read again.
            while (okno.CB_Kodovani->currentText() != QStringLiteral("windows-1250")
                   && okno.CB_Kodovani->currentIndex() < okno.CB_Kodovani->count() - 1)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(okno.CB_Kodovani->currentText(), QStringLiteral("windows-1250"));
            QCOMPARE(bunka(okno, 0, 0), QStringLiteral("Žena;2"));
            QVERIFY2(okno.stav().startsWith(QStringLiteral("Načteno záznamů: 1.")), qPrintable(okno.stav()));
            QVERIFY(d->zaznamy.isEmpty());
            // Records are loaded but not imported, so closing asks whether to discard them; this
            // "Ano" answers that question.
            d->odpovedi.append(tlacitko::Ano); // closing without the import
        }));
    }

    // The reader by the filter chosen, else by the extension and the first
    // bytes; a file column that no table column matches is reported before
    // anything is written.
    void ctenarAPrirazeni()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER);"));
        // A .json name over CSV content, JSON content under .bin, and a CSV whose "vaha" column
        // has no counterpart in t.
        QVERIFY(zapis(cesta(QStringLiteral("data.json")), "jmeno;pocet\r\nA;1\r\n")); // CSV under a JSON name
        QVERIFY(zapis(cesta(QStringLiteral("data.bin")), "[{\"jmeno\": \"B\", \"pocet\": 2}]"));
        QVERIFY(zapis(cesta(QStringLiteral("cizi.csv")), "jmeno;vaha\r\nC;3\r\n"));
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("t"));
            // Filter 2 overrides the extension: data.json is read as CSV.
            d->filtryOtevreni.append(2);
            nactiSoubor(okno, cesta(QStringLiteral("data.json")));
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(), QStringLiteral("Soubor CSV je zpracován."));
            QCOMPARE(bunka(okno, 0, 1), QStringLiteral("A"));
            d->vymaz();
            d->filtryOtevreni.append(4); // "Všechny soubory (*)": by the first bytes
            nactiSoubor(okno, cesta(QStringLiteral("data.bin")));
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(), QStringLiteral("Soubor JSON je zpracován."));
            QCOMPARE(bunka(okno, 0, 2), QStringLiteral("2"));
            // With the JSON reader the delimiter list is disabled.
            QVERIFY(!okno.CB_Oddelovac->isEnabled());
            d->vymaz();
            d->filtryOtevreni.append(2);
            nactiSoubor(okno, cesta(QStringLiteral("cizi.csv")));
            QCOMPARE(d->zaznamy.size(), 2);
            // The unmatched file column is named in the error, and nothing is loaded, so a later
            // "Import" only says the table is empty.
            QVERIFY2(d->zaznamy[1].text.contains(QStringLiteral("„vaha“")), qPrintable(d->zaznamy[1].text));
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);
            d->vymaz();
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{QStringLiteral("Tabulka není naplněná daty.")});
        }));
        // After the window closes, t is still empty: none of the three files wrote a row.
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
    }

    // The program's own CSV (header on) and JSON exports imported through
    // the window into an empty copy give the same rows and storage classes.
    void vlastniExportZpet_data()
    {
        QTest::addColumn<QString>("soubor");
        QTest::addColumn<int>("filtr");
        // Filter 2 is "Text CSV" and filter 3 "Data JSON", counted from 1 in the open dialog's
        // list.
        QTest::newRow("CSV") << "tam.csv" << 2;
        QTest::newRow("JSON") << "tam.json" << 3;
    }
    void vlastniExportZpet()
    {
        QFETCH(QString, soubor);
        QFETCH(int, filtr);
        const QString sloupce = QStringLiteral(
            "(k INTEGER PRIMARY KEY, i INTEGER, r REAL, t TEXT, d DATE, b BOOLEAN, bl BLOB, n NUMERIC)");
        // %1 appears twice and arg fills both, so zdroj and kopie have identical columns. The rows
        // cover the largest 64-bit integer, a tiny and an inexact real, text with quotes, pipes,
        // semicolons and CR LF, BLOBs, NULLs, and NUMERIC holding both numbers and text.
        otevriDatabazi(QStringLiteral("CREATE TABLE zdroj %1; CREATE TABLE kopie %1;"
                                      "INSERT INTO zdroj VALUES (1, 9223372036854775807, 0.1, 'Žluť \"a\" | b; c' || char(13, 10) || 'd', "
                                      "'2024-03-05', 1, x'00ff7c', 2.5);"
                                      "INSERT INTO zdroj VALUES (2, -5, -1.5e-7, '  okraje  ', NULL, 0, NULL, 'EARTH');"
                                      "INSERT INTO zdroj VALUES (3, NULL, 1.0 / 3, 'TSG1003', 'zítra', NULL, x'00', 7);")
                           .arg(sloupce));
        SadaVysledku sada;
        spustSQL(hlavni->spojeni(), QStringLiteral("SELECT * FROM zdroj ORDER BY k"), sada);
        const QString cesta_ = cesta(soubor);
        // The CSV is exported with a header and '|' as the delimiter, the same character the text
        // values contain, so quoting is exercised.
        QVERIFY(soubor.endsWith(QLatin1String(".csv")) ? Export_CSV(sada, true, '|', cesta_) : Export_JSON(sada, cesta_));
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("kopie"));
            d->filtryOtevreni.append(filtr);
            nactiSoubor(okno, cesta_);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("3 z 3"));
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(), QStringLiteral("Import je dokončen."));
        }));
        // Selecting typeof of each column next to the values makes the comparison fail on a
        // changed storage class even when the printed value matches.
        const QString z = QStringLiteral("SELECT *, typeof(i), typeof(r), typeof(t), typeof(d), typeof(b), typeof(bl), "
                                         "typeof(n) FROM zdroj");
        QString c = z;
        // The same query over kopie, made by replacing the table name in the text.
        c.replace(QLatin1String("zdroj"), QLatin1String("kopie"));
        // EXCEPT in both directions, both empty, plus a count of 3 in kopie means every source row
        // with its storage classes came back, and nothing else.
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(z, c)), QStringLiteral("0"));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(c, z)), QStringLiteral("0"));
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM kopie")), QStringLiteral("3"));
    }

    // Records loaded for one table and written into another whose columns
    // are named otherwise: the pairs are named first; "Ne" writes nothing.
    void jinaTabulka()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE a (x INTEGER, jmeno TEXT); CREATE TABLE b (cislo INTEGER, nazev TEXT);"
                                      "CREATE TABLE c (x INTEGER, jmeno TEXT);"));
        QVERIFY(zapis(cesta(QStringLiteral("a.xml")), "<d><z><x>1</x><jmeno>Novak</jmeno></z></d>"));
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("a"));
            nactiSoubor(okno, cesta(QStringLiteral("a.xml")));
            // The records were loaded for a, then b is chosen; b's columns are named otherwise, so
            // the confirmation also lists the column pairs and names the table the records were
            // loaded for.
            vyberTabulku(okno, QStringLiteral("b"));
            d->vymaz();
            d->odpovedi.append(tlacitko::Ne);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->zaznamy.size(), 1);
            QCOMPARE(d->zaznamy[0].titulek, QStringLiteral("Import do tabulky b"));
            QCOMPARE(d->zaznamy[0].priznaky, priznak::AnoNe | priznak::IkonaVarovani | priznak::DruheTlacitko);
            QVERIFY2(d->zaznamy[0].text.contains(QStringLiteral("„x“ → „cislo“\n„jmeno“ → „nazev“")),
                     qPrintable(d->zaznamy[0].text));
            QVERIFY(d->zaznamy[0].text.contains(QStringLiteral("pro tabulku „a“")));
            QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM b")), QStringLiteral("0"));

            d->vymaz();
            // Two answers are queued because this import asks twice before writing. Three boxes in
            // all: the two questions and the final "Import je dokončen.".
            d->odpovedi << tlacitko::Ano << tlacitko::Ano;
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")).size(), 3);
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(), QStringLiteral("Import je dokončen."));
            QCOMPARE(hodnota(QStringLiteral("SELECT cislo || nazev FROM b")), QStringLiteral("1Novak"));

            // The same names: only the usual question.
            vyberTabulku(okno, QStringLiteral("c"));
            d->vymaz();
            d->odpovedi << tlacitko::Ano;
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")),
                     (QStringList{QStringLiteral("Opravdu chcete importovat záznamy v této tabulce do databáze?"),
                                  QStringLiteral("Import je dokončen.")}));
        }));
    }

    // Esc (to the widget with the focus) and the close box ask first while
    // loaded records are not imported: the first Esc ends a cell edit, the
    // second asks; "Ne" keeps the window and the records.
    void escNezahodiZaznamy()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE t (x INTEGER, jmeno TEXT);"));
        // Two records, the second without jmeno; loaded but never imported until later, so closing
        // must ask.
        QVERIFY(zapis(cesta(QStringLiteral("t.xml")), "<d><z><x>1</x><jmeno>a</jmeno></z><z><x>2</x></z></d>"));
        const QString otazka =
            QStringLiteral("Načtené záznamy nejsou importované do databáze. Opravdu chcete okno zavřít a záznamy zahodit?");
        bool zavreno = false;
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("t"));
            nactiSoubor(okno, cesta(QStringLiteral("t.xml")));
            const QModelIndex index = okno.DBGrid1->model()->index(0, 1);
            QTest::mouseClick(okno.DBGrid1->viewport(), Qt::LeftButton, {}, okno.DBGrid1->visualRect(index).center());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            d->vymaz();
            // The first Esc goes to the open cell editor and only ends the edit. Deleting the
            // editor now returns focus to the grid, and no question is recorded.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // ends the edit
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(okno.isVisible());
            QVERIFY(d->zaznamy.isEmpty());
            QCOMPARE(QApplication::focusWidget(), okno.DBGrid1);
            d->odpovedi.append(tlacitko::Ne);
            // The second Esc, now at the grid, asks whether to discard the records; "Ne" keeps the
            // window and both records.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{otazka});
            QCOMPARE(d->zaznamy[0].priznaky, priznak::AnoNe | priznak::IkonaVarovani | priznak::DruheTlacitko);
            QVERIFY(okno.isVisible());
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 2);

            // The close box, as the window system sends it.
            d->vymaz();
            d->odpovedi.append(tlacitko::Ne);
            QCloseEvent zavreni;
            // A close event sent to the window handle, as the window system sends it for the close
            // box; it goes through the same question.
            QApplication::sendEvent(okno.windowHandle(), &zavreni);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{otazka});
            QVERIFY(okno.isVisible());
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 2);

            // Once imported nothing is lost: Esc closes at once.
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(), QStringLiteral("Import je dokončen."));
            d->vymaz();
            okno.DBGrid1->setFocus();
            // After a successful import nothing is pending, so Esc closes the window without any
            // question; zavreno records that it closed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(d->zaznamy.isEmpty());
            zavreno = !okno.isVisible();
        }));
        QVERIFY(zavreno);
        // "Ano" closes and drops them.
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("t"));
            nactiSoubor(okno, cesta(QStringLiteral("t.xml")));
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            okno.DBGrid1->setFocus();
            // Without an import, "Ano" to the question closes the window. t then holds 2 rows only
            // from the earlier import in the first window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{otazka});
            zavreno = !okno.isVisible();
        }));
        QVERIFY(zavreno);
        QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("2"));
    }

    // A huge value: the import grid shows its start only, whatever its size.
    void velkaBunka()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE t (x TEXT, b BLOB);"));
        QByteArray xml("<d><z><x>");
        // A 50 MiB text value (50 << 20 bytes) and 4 MiB of 'f' characters for the BLOB column.
        xml += QByteArray(50 << 20, 'a');
        xml += "</x><b>";
        xml += QByteArray(4 << 20, 'f');
        xml += "</b></z></d>";
        QVERIFY(zapis(cesta(QStringLiteral("velka.xml")), xml));
        xml.clear();
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("t"));
            nactiSoubor(okno, cesta(QStringLiteral("velka.xml")));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("1 z 1"));
            const QString text = bunka(okno, 0, 0);
            // The cell shows kNejvicVBunce characters plus the ellipsis U+2026, and its tooltip is
            // cut the same way, so neither renders the whole 50 MiB.
            QCOMPARE(text.size(), kNejvicVBunce + 1);
            QVERIFY(text.endsWith(QChar(0x2026)));
            QCOMPARE(okno.DBGrid1->model()->index(0, 0).data(Qt::ToolTipRole).toString().size(), kNejvicVBunce + 1);
            // The hex text is read as bytes: 4194304 'f' characters, two per byte, give the
            // 2097152 B shown.
            QCOMPARE(bunka(okno, 0, 1), QStringLiteral("(BLOB, 2097152 B)"));
            d->odpovedi.append(tlacitko::Ano); // closing without the import
        }));
    }

    // A million records: the counter shows its whole text; "Storno" of the
    // progress window keeps nothing of a load and writes nothing of an import.
    void milionAStorno()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE m (x INTEGER);"));
        QByteArray xml("<d>");
        xml.reserve(12000010);
        // One million identical records, each an x of 7.
        for (int i = 0; i < 1000000; ++i)
            xml += "<z><x>7</x></z>";
        xml += "</d>";
        QVERIFY(zapis(cesta(QStringLiteral("milion.xml")), xml));
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("m"));
            // "Storno" as soon as the progress window exists.
            bool videno = false;
            // jmeno and popis are captured by value because the timer fires after storno has
            // returned. The callback does nothing if the named progress window does not exist yet
            // when it runs.
            const auto storno = [&](const char* jmeno, const QString& popis) {
                QTimer::singleShot(0, &okno, [this, &okno, &videno, jmeno, popis] {
                    if (auto* p = okno.findChild<QProgressDialog*>(QLatin1String(jmeno))) {
                        // The window takes no click while the work runs.
                        const qsizetype zaznamu = d->zaznamy.size();
                        // The click on "Otevřít" while loading or importing must record no new
                        // dialog. At that moment the progress window exists but is not yet shown,
                        // and both facts are required for videno.
                        QTest::mouseClick(okno.Tl_OtevritSoubor, Qt::LeftButton);
                        videno = d->zaznamy.size() == zaznamu && !p->isVisible();
                        QVERIFY2(p->labelText().startsWith(popis + QStringLiteral("\nUplynulý čas: ")),
                                 qPrintable(p->labelText()));
                        if (auto* tlacitko = p->findChild<QPushButton*>())
                            QCOMPARE(tlacitko->text(), QStringLiteral("Storno"));
                        // Cancelling before the progress window ever shows must still stop the
                        // work.
                        p->cancel();
                    }
                });
            };
            // The load label starts with "Načteno 0 záznamů", followed by the elapsed time on a
            // second line.
            storno("Prubeh_Nacitani", QStringLiteral("Načteno 0 záznamů"));
            nactiSoubor(okno, cesta(QStringLiteral("milion.xml")));
            QVERIFY(videno);
            // A cancelled load keeps no record and says nothing.
            QCOMPARE(okno.DBGrid1->model()->rowCount(), 0);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("0 z 0"));
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList());

            nactiSoubor(okno, cesta(QStringLiteral("milion.xml")));
            // The counter prints the count without grouping. The width checks require the whole
            // "1000000 z 1000000" to fit and to end left of the file label.
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("1000000 z 1000000"));
            QVERIFY(okno.La_Pocitadlo->width()
                    >= okno.La_Pocitadlo->fontMetrics().horizontalAdvance(okno.La_Pocitadlo->text()));
            QVERIFY(okno.La_Pocitadlo->geometry().right() < okno.La_Soubor->geometry().left());

            videno = false;
            // The import label groups the total with no-break spaces, as the Czech regional
            // setting writes 1000000.
            storno("Prubeh_Importu", QStringLiteral("Zapsáno 0 z 1\u00A0000\u00A0000 záznamů"));
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QVERIFY(videno);
            // After the cancel only the confirmation question was recorded: no success or error
            // box. m is empty and no transaction is left open.
            QCOMPARE(d->texty(QStringLiteral("schranka")).size(), 1); // the question only
            QCOMPARE(hodnota(QStringLiteral("SELECT count(*) FROM m")), QStringLiteral("0"));
            QVERIFY(!hlavni->spojeni().transakceAktivni());
            QVERIFY(!okno.findChild<QProgressDialog*>());
            // The records are not imported: closing asks first.
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
        }));
        // Closing this window asked the discard question once, with the Ano/Ne, warning and
        // second-button flags.
        QCOMPARE(d->zaznamy.size(), 1);
        QCOMPARE(d->zaznamy[0].priznaky, priznak::AnoNe | priznak::IkonaVarovani | priznak::DruheTlacitko);
    }

    // ------------------------------------------- files that people have

    // A new database made with "Nový" imports a CSV file into a new table at
    // once: no dummy table first. Python's csv module is the oracle.
    void prazdnaDatabazeDoNoveTabulky()
    {
        const QString databaze = cesta(QStringLiteral("nova.sqlite"));
        // The scripted save dialog returns this path for "Nový", so the new database has no table
        // at all.
        d->ulozeni.append(VysledekUlozeni{databaze, 1});
        hlavni->Akce_Novy->trigger();
        QVERIFY(hlavni->spojeni().pripojeno());
        QCOMPARE(hlavni->CB_Tabulky->count(), 0);
        const QString soubor = cesta(QStringLiteral("lidé.csv"));
        // A quoted field with a comma, a quoted value with diacritics, and an empty age.
        QVERIFY(zapis(soubor, "jmeno,vek,mesto\r\nAlice,30,Praha\r\nBob,,Brno\r\n\"Novák, Jan\",41,\"Ústí nad Labem\"\r\n"));
        d->vymaz();
        QVERIFY(vOkne([&](Timport& okno) {
            QVERIFY(okno.CH_NovaTabulka->isChecked());
            QCOMPARE(okno.La_NovaTabulka->text(), QStringLiteral("Název:"));
            QCOMPARE(okno.La_NovaTabulka->buddy(), okno.E_NovaTabulka);
            // The name field shows a name of twenty characters.
            QVERIFY(okno.E_NovaTabulka->width()
                    >= okno.E_NovaTabulka->fontMetrics().horizontalAdvance(QStringLiteral("objednavky_zakazniku")));
            d->filtryOtevreni.append(2);
            nactiSoubor(okno, soubor);
            QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{QStringLiteral("Soubor CSV je zpracován.")});
            // The proposed name keeps the diacritics of the file's base name "lidé".
            QCOMPARE(okno.E_NovaTabulka->text(), QStringLiteral("lidé"));
            QCOMPARE(zahlavi(okno), (QStringList{"jmeno\nTEXT", "vek\nINTEGER", "mesto\nTEXT"}));
            // Every column as wide as its header.
            for (int c = 0; c < 3; ++c)
                for (const QString& radek : zahlavi(okno)[c].split(QLatin1Char('\n')))
                    QVERIFY(okno.DBGrid1->columnWidth(c)
                            > okno.DBGrid1->horizontalHeader()->fontMetrics().horizontalAdvance(radek));
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(), QStringLiteral("Import je dokončen."));
        }));
        // Index 0 in the main list, since the new table is the only one.
        QCOMPARE(hlavni->CB_Tabulky->findText(QStringLiteral("lidé")), 0);
        // The oracle reads the file with Python's csv module: "vek" as int, the empty age as null,
        // the rest as text. Exactly three rows are expected before comparing.
        const QJsonArray ocekavane = orakulum(soubor, QStringLiteral("csv"), QStringLiteral("utf-8"), ',', QString(),
                                              {{"jmeno", "text"}, {"vek", "int"}, {"mesto", "text"}});
        QCOMPARE(ocekavane.size(), 3);
        QCOMPARE(radky(QStringLiteral("lidé"), {"jmeno", "vek", "mesto"}), ocekavane);
    }

    // Files shaped as the ones people have, under Czech and C settings: the
    // same table either way, value for value with its storage class, as
    // Python's csv and json modules read them:
    //   - records inside an object (Debian's iso-codes) with a nested member;
    //   - a ragged CSV (Debian's distro-info: trailing fields left out, a
    //     version column of "1.1" and "7" kept as text when asked);
    //   - a Czech spreadsheet's CSV (windows-1250, semicolons, decimal commas,
    //     no-break spaces between thousands): the prices sum right;
    //   - a comma-delimited file with thousands in quotes: whole numbers.
    void souboryZeSveta_data()
    {
        QTest::addColumn<QLocale>("mistni");
        QTest::addColumn<QString>("jmeno");
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<int>("filtr");
        QTest::addColumn<QString>("kodovani");
        QTest::addColumn<QString>("clen");
        QTest::addColumn<QStringList>("sloupce"); // "name:conversion"
        QTest::addColumn<QStringList>("typy");
        QTest::addColumn<QList<int>>("odpovedi"); // the questions about whole numbers in REAL columns
        QTest::addColumn<QString>("kontrola");    // SQL giving "1"
        const QByteArray iso(
            "{\n  \"3166-1\": [\n    {\"alpha_2\": \"CZ\", \"alpha_3\": \"CZE\", \"name\": \"Czechia\", \"numeric\": \"203\",\n"
            "     \"official_name\": \"Czech Republic\", \"znacky\": [\"hlavní\", {\"eu\": true}]},\n"
            "    {\"alpha_2\": \"SK\", \"alpha_3\": \"SVK\", \"name\": \"Slovakia\", \"numeric\": \"703\",\n"
            "     \"official_name\": \"Slovak Republic\"},\n"
            "    {\"alpha_2\": \"AT\", \"alpha_3\": \"AUT\", \"name\": \"Austria\", \"numeric\": \"040\", \"znacky\": []}\n"
            "  ]\n}\n");
        const QByteArray debian("version,codename,series,created,release,eol\n"
                                "1.1,Buzz,buzz,1993-08-16,1996-06-17,1997-06-05\n"
                                "2.0,Hamm,hamm,1996-09-08,1998-07-24,2000-03-09\n"
                                "7,Wheezy,wheezy,2011-02-06,2013-05-04,2016-04-25\n"
                                "13,Trixie,trixie,2023-06-10\n"
                                ",Sid,sid,1993-08-16\n");
        // "Zboží;Cena;Počet" / "Stůl;1 234,50;2" / "Židle;224;6" / "Lampa;0,80;1 000", windows-1250,
        // the thousands with no-break spaces as the spreadsheet writes them.
        const QByteArray excel("Zbo\x9E\xED;Cena;Po\xE8" "et\r\n"
                               "St\xF9l;1\xA0" "234,50;2\r\n"
                               "\x8E" "idle;224;6\r\n"
                               "Lampa;0,80;1\xA0" "000\r\n");
        const QByteArray tisice("nazev,castka\n\"A\",\"1,234\"\n\"B\",\"2,500\"\n\"C\",\"12,000\"\n");
        // Every file is tried under both Czech and C regional settings, so the imported rows must
        // not depend on the default locale; eight rows in all.
        for (const auto& [nazev, mistni] : {std::pair{"Czech", QLocale(QLocale::Czech, QLocale::CzechRepublic)},
                                            std::pair{"C", QLocale::c()}}) {
            // The records sit in the member "3166-1", proposed as table iso_3166_1, as the check's
            // FROM shows. znacky is an array holding an object for CZ, an empty array for AT, and
            // is missing for SK, which the oracle turns into null.
            QTest::addRow("iso-codes JSON, %s", nazev)
                << mistni << "iso_3166-1.json" << iso << 3 << "utf-8" << "3166-1"
                << QStringList{"alpha_2:text", "alpha_3:text", "name:text", "numeric:text", "official_name:text",
                               "znacky:text"}
                << QStringList{"TEXT", "TEXT", "TEXT", "TEXT", "TEXT", "TEXT"} << QList<int>{}
                << "SELECT znacky ->> '$[0]' = 'hlavní' AND json_extract(znacky, '$[1].eu') = 1 FROM iso_3166_1 "
                   "WHERE alpha_2 = 'CZ'";
            // Rows 13 and the nameless one omit trailing fields, which become NULL. The version
            // column is guessed REAL; its question is answered Ne, hence "TEXT (odhad REAL)". Of 5
            // rows, 4 versions stay text and the empty one is NULL.
            QTest::addRow("distro-info CSV, %s", nazev)
                << mistni << "debian.csv" << debian << 2 << "utf-8" << ""
                << QStringList{"version:text", "codename:text", "series:text", "created:text", "release:text",
                               "eol:text"}
                << QStringList{"TEXT (odhad REAL)", "TEXT", "TEXT", "TEXT", "TEXT", "TEXT"} << QList<int>{tlacitko::Ne}
                << "SELECT count(*) = 5 AND sum(typeof(version) = 'text') = 4 FROM debian";
            // Sums trace the conversions: 1234.50 + 224 + 0.80 = 1459.3 and 2 + 6 + 1000 = 1008.
            // "Ano" accepts the whole 224 in the REAL column.
            QTest::addRow("Czech spreadsheet CSV, %s", nazev)
                << mistni << "ceník.csv" << excel << 2 << "windows-1250" << ""
                << QStringList{"Zboží:text", "Cena:real,", "Počet:int"} << QStringList{"TEXT", "REAL", "INTEGER"}
                << QList<int>{tlacitko::Ano} << "SELECT sum(Cena) = 1459.3 AND sum(Počet) = 1008 FROM ceník";
            // Quoted "1,234", "2,500" and "12,000" are grouped thousands: 1234 + 2500 + 12000 =
            // 15734.
            QTest::addRow("thousands in a comma-delimited file, %s", nazev)
                << mistni << "částky.csv" << tisice << 2 << "utf-8" << "" << QStringList{"nazev:text", "castka:int"}
                << QStringList{"TEXT", "INTEGER"} << QList<int>{} << "SELECT sum(castka) = 15734 FROM částky";
        }
    }
    void souboryZeSveta()
    {
        QFETCH(QLocale, mistni);
        QFETCH(QString, jmeno);
        QFETCH(QByteArray, obsah);
        QFETCH(int, filtr);
        QFETCH(QString, kodovani);
        QFETCH(QString, clen);
        QFETCH(QStringList, sloupce);
        QFETCH(QStringList, typy);
        QFETCH(QList<int>, odpovedi);
        QFETCH(QString, kontrola);
        // Overrides the Czech default set in init; cleanup resets it to C afterwards.
        QLocale::setDefault(mistni);
        otevriDatabazi(QStringLiteral("CREATE TABLE jina (x);"));
        const QString soubor = cesta(jmeno);
        QVERIFY(zapis(soubor, obsah));
        QList<std::pair<QString, QString>> prevody;
        QStringList jmena;
        for (const QString& s : sloupce) {
            // "name:conversion" is split at the first colon.
            prevody.append({s.section(QLatin1Char(':'), 0, 0), s.section(QLatin1Char(':'), 1)});
            jmena.append(prevody.last().first);
        }
        QString tabulka;
        QVERIFY(vOkne([&](Timport& okno) {
            QTest::mouseClick(okno.CH_NovaTabulka, Qt::LeftButton);
            d->filtryOtevreni.append(filtr);
            d->odpovedi.append(odpovedi);
            nactiSoubor(okno, soubor);
            // Every queued answer was used, so exactly the expected questions were asked during
            // the load.
            QVERIFY(d->odpovedi.isEmpty());
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(),
                     filtr == 3 ? QStringLiteral("Soubor JSON je zpracován.") : QStringLiteral("Soubor CSV je zpracován."));
            QStringList z = zahlavi(okno);
            // Keeps only the type line after the column name.
            for (QString& h : z)
                h = h.section(QLatin1Char('\n'), 1);
            QCOMPARE(z, typy);
            if (!clen.isEmpty()) {
                QCOMPARE(okno.CB_Clen->currentText(), clen);
                QVERIFY(okno.La_Clen->isEnabled());
                QVERIFY2(okno.stav().contains(QStringLiteral("Záznamy jsou z členu „%1“.").arg(clen)), qPrintable(okno.stav()));
                QVERIFY2(okno.stav().contains(QStringLiteral("Vnořené hodnoty (pole a objekty) členů „znacky“ jsou uložené "
                                                             "jako text JSON.")),
                         qPrintable(okno.stav()));
            }
            tabulka = okno.E_NovaTabulka->text();
            d->vymaz();
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(), QStringLiteral("Import je dokončen."));
        }));
        const QJsonArray ocekavane = orakulum(soubor, filtr == 3 ? QStringLiteral("json") : QStringLiteral("csv"), kodovani,
                                              jmeno.endsWith(QLatin1String(".csv")) && obsah.contains(';') ? ';' : ',',
                                              clen, prevody);
        QVERIFY(!ocekavane.isEmpty());
        QCOMPARE(radky(tabulka, jmena), ocekavane);
        QCOMPARE(hodnota(kontrola), QStringLiteral("1"));
    }

    // Several arrays of records in one object: the first is read, the others
    // are offered in "Záznamy"; another one chosen with the keyboard is read
    // at once, without a box.
    void vyberClenuJson()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE t (x INTEGER, y TEXT);"));
        const QString soubor = cesta(QStringLiteral("api.json"));
        // The object has a number and two arrays of records; the first array, "users", is read,
        // and the other is offered.
        QVERIFY(zapis(soubor, "{\"page\": 1, \"users\": [{\"x\": 1}], \"items\": [{\"x\": 2, \"y\": \"b\"}, {\"x\": 3}]}"));
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("t"));
            d->filtryOtevreni.append(3);
            nactiSoubor(okno, soubor);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("1 z 1"));
            QVERIFY(okno.CB_Clen->isEnabled());
            QCOMPARE(okno.CB_Clen->count(), 2);
            QCOMPARE(okno.CB_Clen->currentText(), QStringLiteral("users"));
            QVERIFY2(okno.stav().contains(QStringLiteral("Záznamy mají i členy „items“")), qPrintable(okno.stav()));
            d->vymaz();
            okno.CB_Clen->setFocus();
            // Down picks "items", read at once without a box. Its second record lacks y.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(okno.CB_Clen->currentText(), QStringLiteral("items"));
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("2 z 2"));
            QCOMPARE(bunka(okno, 0, 1), QStringLiteral("b"));
            QVERIFY(d->zaznamy.isEmpty());
            QVERIFY2(okno.stav().contains(QStringLiteral("Záznamy jsou z členu „items“.")), qPrintable(okno.stav()));
            d->odpovedi.append(tlacitko::Ano); // closing without the import
        }));
    }

    // A column's type set from the menu on the header: TEXT keeps "1" as
    // text, DATE turns "17.12.2026" and "17. 12. 2026" into ISO dates; a
    // version column guessed REAL whose "7" would read 7.0 is kept as text
    // when the user says so. The guessed type stays in the header.
    void typZeZahlavi()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE jina (x);"));
        const QString soubor = cesta(QStringLiteral("udalosti.csv"));
        // verze holds "7", "8.04" and "10.10", so it is guessed REAL. The dates use both
        // "17.12.2026" and spaced "17. 12. 2026" forms.
        QVERIFY(zapis(soubor, "kod;datum;verze;nazev\n1;17.12.2026;7;Vánoce\n2;17. 12. 2026;8.04;Štědrý den\n"
                      "3;1. 1. 2027;10.10;Nový rok\n"));
        QVERIFY(vOkne([&](Timport& okno) {
            QTest::mouseClick(okno.CH_NovaTabulka, Qt::LeftButton);
            d->filtryOtevreni.append(2);
            // The load asks whether "7" may become 7.0; "Ne" keeps the column as text, so the cell
            // still shows "7".
            d->odpovedi.append(tlacitko::Ne); // "7" as 7.0? No: text.
            nactiSoubor(okno, soubor);
            QCOMPARE(d->zaznamy[0].druh, QStringLiteral("otevrit"));
            QCOMPARE(d->zaznamy[1].priznaky, priznak::AnoNe | priznak::IkonaVarovani | priznak::DruheTlacitko);
            QVERIFY2(d->zaznamy[1].text.contains(QStringLiteral("„verze“: „7“ → 7.0")), qPrintable(d->zaznamy[1].text));
            QCOMPARE(zahlavi(okno), (QStringList{"kod\nINTEGER", "datum\nTEXT", "verze\nTEXT (odhad REAL)", "nazev\nTEXT"}));
            QCOMPARE(bunka(okno, 0, 2), QStringLiteral("7"));

            d->vymaz();
            // Choosing TEXT for kod and DATE for datum changes the type line and keeps the guess
            // in parentheses. Nothing is asked, and the three records stay loaded.
            vyberTyp(okno, 0, QStringLiteral("TEXT"));
            QCOMPARE(zahlavi(okno)[0], QStringLiteral("kod\nTEXT (odhad INTEGER)"));
            vyberTyp(okno, 1, QStringLiteral("DATE"));
            QCOMPARE(zahlavi(okno)[1], QStringLiteral("datum\nDATE (odhad TEXT)"));
            QVERIFY(d->zaznamy.isEmpty());
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("3 z 3"));
            // A header is no menu for a table that exists.
            d->odpovedi.append(tlacitko::Ano);
            QTest::mouseClick(okno.Tl_Import, Qt::LeftButton);
            QCOMPARE(d->texty(QStringLiteral("schranka")).last(), QStringLiteral("Import je dokončen."));
        }));
        // The new table is created with the chosen types: kod TEXT, datum DATE, and verze TEXT
        // after the answer.
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(name || ' ' || type, ', ') FROM pragma_table_info('udalosti')")),
                 QStringLiteral("kod TEXT, datum DATE, verze TEXT, nazev TEXT"));
        const QJsonArray ocekavane = orakulum(soubor, QStringLiteral("csv"), QStringLiteral("utf-8"), ';', QString(),
                                              {{"kod", "text"}, {"datum", "date"}, {"verze", "text"}, {"nazev", "text"}});
        QCOMPARE(radky(QStringLiteral("udalosti"), {"kod", "datum", "verze", "nazev"}), ocekavane);
        // Both forms of 17 December become 2026-12-17, and "1. 1. 2027" becomes 2027-01-01.
        QCOMPARE(hodnota(QStringLiteral("SELECT group_concat(datum, ' ') FROM udalosti ORDER BY datum")),
                 QStringLiteral("2026-12-17 2026-12-17 2027-01-01"));
    }

    // The file type chosen in "Otevřít" is proposed the next time, also after
    // the program starts again; it is kept with the window's state, not in
    // tabulomat.ini. The first time "Dokument XML" is proposed.
    void zapamatovanyTypSouboru()
    {
        const QString stav = cesta(QStringLiteral("konfigurace/okno.ini"));
        // The SQL folder and the window-state file are set before the state is restored, so the
        // remembered file type is stored in konfigurace/okno.ini in the data folder.
        hlavni->nastavPamet(cesta(QStringLiteral("sql")), stav);
        hlavni->Obnovit_StavOkna();
        otevriDatabazi(QStringLiteral("CREATE TABLE t (jmeno TEXT);"));
        const QString soubor = cesta(QStringLiteral("jmena.csv"));
        QVERIFY(zapis(soubor, "jmeno\nAlice\n"));
        // Opens the window, cancels the file dialog, and returns the filter index it was offered.
        // It stays 0 if no window opened, which the comparisons then report.
        const auto navrzeny = [&] {
            int typ = 0;
            vOkne([&](Timport& okno) {
                vyberTabulku(okno, QStringLiteral("t"));
                d->vymaz();
                d->otevreni.append(std::nullopt);
                QTest::mouseClick(okno.Tl_OtevritSoubor, Qt::LeftButton);
                typ = d->zaznamy.value(0).otevreni.indexFiltru;
            });
            return typ;
        };
        QCOMPARE(navrzeny(), 1);
        QVERIFY(vOkne([&](Timport& okno) {
            vyberTabulku(okno, QStringLiteral("t"));
            d->filtryOtevreni.append(2); // "Text CSV (*.csv *.txt)"
            nactiSoubor(okno, soubor);
            QCOMPARE(okno.La_Pocitadlo->text(), QStringLiteral("1 z 1"));
            d->odpovedi.append(tlacitko::Ano); // closing without the import
        }));
        // After CSV was chosen once, filter 2 is proposed. The state file holds the filter's text
        // under Import/typ_souboru, and tabulomat.ini either does not exist or does not mention
        // it.
        QCOMPARE(navrzeny(), 2);
        QCOMPARE(QSettings(stav, QSettings::IniFormat).value(QStringLiteral("Import/typ_souboru")).toString(),
                 QStringLiteral("Text CSV (*.csv *.txt)"));
        QVERIFY(!QFile::exists(m_program.filePath(QStringLiteral("tabulomat.ini")))
                || !precti(m_program.filePath(QStringLiteral("tabulomat.ini"))).contains("typ_souboru"));
        // The program starts again.
        hlavni = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        hlavni->nastavPamet(cesta(QStringLiteral("sql")), stav);
        QVERIFY(hlavni->FormCreate());
        hlavni->Obnovit_StavOkna();
        hlavni->show();
        // An empty SQL reopens the existing db.sqlite unchanged, with its table t.
        otevriDatabazi(QStringLiteral(""));
        QCOMPARE(navrzeny(), 2);
    }

    // F1 in the import window opens the help page at its section on the
    // import, which explains CSV and JSON.
    void napovedaVOkne()
    {
        otevriDatabazi(QStringLiteral("CREATE TABLE t (x);"));
        QVERIFY(vOkne([&](Timport& okno) {
            // The window must be active for F1 to reach the focused combo box.
            okno.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&okno));
            okno.CB_Tabulky->setFocus();
            QCOMPARE(QApplication::focusWidget(), okno.CB_Tabulky);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        }));
        const QStringList url = d->texty(QStringLiteral("url"));
        QCOMPARE(url.size(), 1);
        QVERIFY2(url[0].endsWith(QLatin1String("napoveda.html#import")), qPrintable(url[0]));
        // The double records the URL. It must be the program folder's help address with the
        // "#import" anchor.
        QCOMPARE(url[0], Adresa_Napovedy(m_program.path() + QLatin1Char('/')) + QStringLiteral("#import"));
        // (The page the build puts next to the program.)
        const QString html = QString::fromUtf8(precti(QUrl(Adresa_Napovedy(AdresarProgramu())).toLocalFile()));
        QVERIFY(html.contains(QLatin1String("<h2 id=\"import\">")));
        QVERIFY(html.contains(QLatin1String("<h2 id=\"import-csv-json\">Import z CSV a JSON</h2>")));
        for (const char* slovo : {"Nová tabulka", "desetinným oddělovačem", "Záznamy", "text JSON", "DATE"})
            QVERIFY2(html.contains(QString::fromUtf8(slovo)), slovo);
    }
};

// Creates the application and runs every private slot of TestImportOkno, with init and cleanup
// around each test.
QTEST_MAIN(TestImportOkno)
#include "test_import_okno.moc"
