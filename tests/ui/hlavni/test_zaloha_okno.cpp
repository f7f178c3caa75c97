// The two commands of the "Soubor" menu: "Záloha databáze do SQL…" and
// "Spustit skript ze souboru…": their enabling, the file dialogs, the
// messages and the log, and "Storno" (a real click, Esc) in their progress
// windows.
#include "hlavni/hlavni.h"
#include "dialogy/dialogy_qt.h"
#include "pri_okne_prubehu.h"
#include "skriptovane_dialogy.h"
#include "soubory.h"

#include "app/program.h"
#include "sqlite/spojeni.h"
#include "sqlite/sqlite_api.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QScopeGuard>
#include <functional>

namespace {

QString dotaz(const QString& soubor, const QString& sql)
{
    Spojeni db;
    db.otevri(soubor);
    Prikaz p = db.priprav(sql);
    return p.krok() ? p.text(0) : QString();
}

// The scripted dialogs, but the real Qt file dialog for "Otevřít" once
// skutecny is set.
class SkutecneOtevreni : public SkriptovaneDialogy {
public:
    bool skutecny = false;
    std::optional<QString> otevritSoubor(const ParametryOtevreni& p) override
    {
        if (!skutecny)
            return SkriptovaneDialogy::otevritSoubor(p);
        Zaznam z;
        z.druh = QStringLiteral("otevrit");
        z.otevreni = p;
        zaznamy.append(z);
        return QtDialogy().otevritSoubor(p);
    }
};

// Whether the file dialog's list shows a file of that name.
bool vSeznamu(QFileDialog* dialog, const QString& jmeno)
{
    auto* seznam = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!seznam || !seznam->model())
        return false;
    const QAbstractItemModel* m = seznam->model();
    for (int r = 0; r < m->rowCount(seznam->rootIndex()); ++r)
        if (m->index(r, 0, seznam->rootIndex()).data().toString() == jmeno)
            return true;
    return false;
}

const QString kPrepsat = QStringLiteral("Soubor s tímto jménom na určené cestě už existuje. Chcete soubor přepsat?");

} // namespace

class TestZalohaOkno : public QObject {
    Q_OBJECT

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    int m_cislo = 0;
    std::unique_ptr<SkriptovaneDialogy> d;
    std::unique_ptr<THlavni> okno;

    QString cesta(const QString& jmeno) const { return m_data.filePath(jmeno); }

    // A new database file made by the SQL; returns its name.
    QString databaze(const QString& sql)
    {
        const QString soubor = cesta(QStringLiteral("d%1.sqlite").arg(++m_cislo));
        Spojeni db;
        db.otevri(soubor);
        db.proved(sql);
        return soubor;
    }

    void otevri(const QString& soubor)
    {
        if (okno->spojeni().pripojeno())
            okno->Akce_Zavrit->trigger();
        d->otevreni.append(soubor);
        okno->Akce_Otevrit->trigger();
        QVERIFY(okno->spojeni().pripojeno());
        d->vymaz();
    }

    // Runs the script file in the open database.
    void spustSkript(const QString& soubor)
    {
        d->otevreni.append(soubor);
        okno->Akce_SpustitSkript->trigger();
    }

    // Chooses a command of the "Soubor" menu with the mouse, as a user does.
    void klikniVMenu(QAction* akce)
    {
        QMenuBar* lista = okno->menuBar();
        auto* soubor = lista->findChild<QMenu*>(QStringLiteral("HMenu"));
        QVERIFY(soubor);
        QTest::mouseClick(lista, Qt::LeftButton, {}, lista->actionGeometry(soubor->menuAction()).center());
        QTRY_VERIFY(soubor->isVisible());
        QVERIFY(soubor->actions().contains(akce));
        QTest::mouseClick(soubor, Qt::LeftButton, {}, soubor->actionGeometry(akce).center());
    }

    // While the work runs the main window takes no input: a real click on
    // "Zavřít" leaves the database open.
    void neberouVstup()
    {
        QTest::mouseClick(okno->findChild<QToolButton*>(QStringLiteral("Tl_Zavrit")), Qt::LeftButton);
        QVERIFY(okno->spojeni().pripojeno());
    }

    // The log's last lines.
    QStringList konecLogu(int radku) const
    {
        const QStringList radky = okno->SynEdit_log->text().split(QStringLiteral("\r\n"));
        return radky.mid(radky.size() - radku - 1, radku);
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
        d = std::make_unique<SkriptovaneDialogy>();
        okno = std::make_unique<THlavni>(m_program.path() + QLatin1Char('/'));
        QVERIFY(okno->FormCreate());
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
    }

    void cleanup()
    {
        okno.reset();
        QVERIFY2(d->neocekavane.isEmpty(), qPrintable(d->neocekavane.join(QLatin1Char('\n'))));
        d.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Enabled while a database is open, in the "Soubor" menu after "Zavřít".
    void zapnuti()
    {
        QVERIFY(!okno->Akce_ZalohaSQL->isEnabled());
        QVERIFY(!okno->Akce_SpustitSkript->isEnabled());
        otevri(databaze(QStringLiteral("CREATE TABLE t (x)")));
        QVERIFY(okno->Akce_ZalohaSQL->isEnabled());
        QVERIFY(okno->Akce_SpustitSkript->isEnabled());
        auto* soubor = okno->menuBar()->findChild<QMenu*>(QStringLiteral("HMenu"));
        QVERIFY(soubor);
        QVERIFY(soubor->actions().contains(okno->Akce_ZalohaSQL));
        QVERIFY(soubor->actions().contains(okno->Akce_SpustitSkript));
        okno->Akce_Zavrit->trigger();
        QVERIFY(!okno->Akce_ZalohaSQL->isEnabled());
        QVERIFY(!okno->Akce_SpustitSkript->isEnabled());
    }

    // A backup through the window, run again into an empty database through
    // the window: the dialogs' parameters, the messages, the log, and the
    // same tables in the copy.
    void zalohaAObnova()
    {
        const QString zdroj = databaze(QString::fromUtf8(
            "CREATE TABLE osoby (id INTEGER PRIMARY KEY, jmeno TEXT, poznamka TEXT);"
            "INSERT INTO osoby VALUES (1, 'Jan', 'první' || char(13, 10) || 'druhý'), (2, 'Eva', NULL);"
            "CREATE VIEW jmena AS SELECT jmeno FROM osoby; PRAGMA user_version = 5;"));
        otevri(zdroj);
        const QString skript = cesta(QStringLiteral("záloha"));
        d->ulozeni.append(VysledekUlozeni{skript, 1});
        klikniVMenu(okno->Akce_ZalohaSQL);
        QCOMPARE(d->zaznamy.size(), 2);
        const ParametryUlozeni& p = d->zaznamy[0].ulozeni;
        QCOMPARE(p.filtr, QStringLiteral("Skript SQL (*.sql)|*.sql"));
        QCOMPARE(p.soubor, QFileInfo(zdroj).completeBaseName());
        QCOMPARE(d->zaznamy[1].text, QStringLiteral("Záloha databáze je uložena do souboru\r\n")
                                         + QDir::toNativeSeparators(skript + QStringLiteral(".sql")));
        QCOMPARE(d->zaznamy[1].priznaky, priznak::IkonaInfo);
        QVERIFY(precti(skript + QStringLiteral(".sql")).startsWith("PRAGMA foreign_keys=OFF;\r\n"));

        const QString kopie = databaze(QStringLiteral("PRAGMA user_version = 1"));
        otevri(kopie);
        const QString log = okno->SynEdit_log->text();
        d->otevreni.append(skript + QStringLiteral(".sql"));
        klikniVMenu(okno->Akce_SpustitSkript);
        QCOMPARE(d->zaznamy.size(), 2);
        const ParametryOtevreni& o = d->zaznamy[0].otevreni;
        QCOMPARE(o.titulek, QStringLiteral("Vyberte skript SQL"));
        QCOMPARE(o.filtr, QStringLiteral("Skript SQL (*.sql)|*.sql|Všechny soubory (*)|*"));
        QCOMPARE(d->zaznamy[1].text, QStringLiteral("Skript ze souboru „záloha.sql“ je dokončen.\r\nProvedeno příkazů: 10"));
        QCOMPARE(d->zaznamy[1].priznaky, priznak::IkonaInfo);
        // The usual lines, the file's name in place of its text.
        const QStringList radky = okno->SynEdit_log->text().mid(log.size()).split(QStringLiteral("\r\n"));
        QCOMPARE(radky.size(), 5);
        QCOMPARE(radky[0], QString());
        QVERIFY2(QRegularExpression(QStringLiteral("^-- \\d{4}-\\d\\d-\\d\\d \\d+:\\d\\d:\\d\\d\\.\\d{3} \\*\\*\\*  "
                                                   "Zahájeno zpracování SQL dotazu  \\*\\*\\*$"))
                     .match(radky[1])
                     .hasMatch(),
                 qPrintable(radky[1]));
        QCOMPARE(radky[2], QStringLiteral("-- Skript ze souboru: %1 (příkazů: 10)")
                               .arg(QDir::toNativeSeparators(skript + QStringLiteral(".sql"))));
        QVERIFY2(QRegularExpression(QStringLiteral("^-- \\*\\*\\*  Celkový čas: \\d+ ms  \\*\\*\\*$")).match(radky[3]).hasMatch(),
                 qPrintable(radky[3]));
        QCOMPARE(radky[4], QString());
        okno->Akce_Zavrit->trigger();
        QCOMPARE(dotaz(kopie, QStringLiteral("SELECT group_concat(id || jmeno || ifnull(poznamka, '-'), ';') FROM osoby")),
                 QString::fromUtf8("1Janprvní\r\ndruhý;2Eva-"));
        QCOMPARE(dotaz(kopie, QStringLiteral("PRAGMA user_version")), QStringLiteral("5"));
        QCOMPARE(dotaz(kopie, QStringLiteral("SELECT count(*) FROM jmena")), QStringLiteral("2"));
    }

    // The backup never takes the place of the open database's file; an
    // existing file is replaced only after "Ano".
    void zalohaNeprepiseDatabazi()
    {
        const QString zdroj = cesta(QStringLiteral("databaze.sql"));
        {
            Spojeni db;
            db.otevri(zdroj);
            db.proved(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        }
        otevri(zdroj);
        const QByteArray puvodni = precti(zdroj);
        d->ulozeni.append(VysledekUlozeni{zdroj, 1});
        okno->Akce_ZalohaSQL->trigger();
        QCOMPARE(d->texty(QStringLiteral("zprava")),
                 QStringList{QStringLiteral("Zálohu nelze uložit do souboru otevřené databáze.\nZvolte jiný název souboru.")});
        QCOMPARE(precti(zdroj), puvodni);

        const QString cil = cesta(QStringLiteral("existujici.sql"));
        QVERIFY(zapis(cil, "starý obsah"));
        d->vymaz();
        d->ulozeni.append(VysledekUlozeni{cil, 1});
        d->odpovedi.append(tlacitko::Ne);
        okno->Akce_ZalohaSQL->trigger();
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{kPrepsat});
        QCOMPARE(precti(cil), QByteArray("starý obsah"));
        d->ulozeni.append(VysledekUlozeni{cil, 1});
        d->odpovedi.append(tlacitko::Ano);
        okno->Akce_ZalohaSQL->trigger();
        QVERIFY(precti(cil).startsWith("PRAGMA foreign_keys=OFF;"));
    }

    // A failing script: a warning with the statement's number, its line and
    // SQLite's reason; the database as before; one empty line in the log.
    void chybaSkriptu()
    {
        const QString soubor = databaze(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        otevri(soubor);
        const QString skript = cesta(QStringLiteral("chyba.sql"));
        QVERIFY(zapis(skript, "INSERT INTO t VALUES (2);\n\nINSERT INTO nic VALUES (3);\n"));
        const QString log = okno->SynEdit_log->text();
        spustSkript(skript);
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Příkaz č. 2 na řádku 3 souboru „chyba.sql“ skončil chybou; žádná změna ze "
                                            "souboru nezůstala v databázi.\r\nSQLite3Connection1 : no such table: nic")});
        QCOMPARE(d->zaznamy.constLast().titulek, QStringLiteral("Chyba"));
        QCOMPARE(d->zaznamy.constLast().priznaky, priznak::IkonaVarovani);
        QCOMPARE(okno->SynEdit_log->text(), log + QStringLiteral("\r\n"));
        QVERIFY(!okno->spojeni().transakceAktivni());
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1"));
        QVERIFY(!QApplication::overrideCursor());
    }

    // A script that runs for a while shows its progress window after half a
    // second; a real click on "Storno" stops it: everything rolled back, a
    // notice and no error.
    void stornoBehu()
    {
        const QString soubor = databaze(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        otevri(soubor);
        const QString skript = cesta(QStringLiteral("dlouhy.sql"));
        QVERIFY(zapis(skript, "INSERT INTO t VALUES (2);\nCREATE TABLE n (a);\n"
                              "INSERT INTO n WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c;\n"));
        const QString log = okno->SynEdit_log->text();
        PriOknePrubehu priOkne(*okno, QStringLiteral("Prubeh_Skriptu"), [this](QProgressDialog* dialog) {
            neberouVstup();
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        });
        // The click comes while the endless third statement runs.
        priOkne.cekejNaPopis(QStringLiteral("Provedeno příkazů: 2\nPřečteno "));
        spustSkript(skript);
        QVERIFY(priOkne.hotovo());
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Spuštění skriptu bylo přerušeno. Žádná změna ze souboru nezůstala v databázi.")});
        QCOMPARE(d->zaznamy.constLast().priznaky, priznak::IkonaInfo);
        QCOMPARE(okno->SynEdit_log->text(), log + QStringLiteral("\r\n"));
        QVERIFY(!okno->findChild<QProgressDialog*>(QStringLiteral("Prubeh_Skriptu")));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1"));
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT count(*) FROM sqlite_schema")), QStringLiteral("1"));
    }

    // Closing the window while a script file runs asks first; "Ano" stops
    // the run, rolls it back, and the window closes without another word.
    void zavreniOknaBehemSkriptu()
    {
        const QString soubor = databaze(QStringLiteral("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
        otevri(soubor);
        const QString skript = cesta(QStringLiteral("nekonecny.sql"));
        QVERIFY(zapis(skript, "INSERT INTO t VALUES (2);\n"
                              "INSERT INTO t WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c;\n"));
        d->odpovedi << tlacitko::Ano;
        PriOknePrubehu priOkne(*okno, QStringLiteral("Prubeh_Skriptu"), [this](QProgressDialog*) { okno->close(); });
        spustSkript(skript);
        QVERIFY(priOkne.hotovo());
        QCOMPARE(d->texty(QStringLiteral("schranka")),
                 QStringList{QStringLiteral("Probíhá zpracování. Chcete ho přerušit a program ukončit?")});
        QTRY_VERIFY(!okno->isVisible());
        QVERIFY(!okno->spojeni().pripojeno());
        QCOMPARE(dotaz(soubor, QStringLiteral("SELECT group_concat(x) FROM t")), QStringLiteral("1"));
    }

    // Esc in the backup's progress window stops it: an existing file stays as
    // it was, nothing else is left in its folder, nothing is said. Four REAL
    // columns over 2.5 million rows keep the backup busy for seconds, well past
    // the half second before its progress window shows, on a fast machine too.
    void stornoZalohy()
    {
        const QString soubor = databaze(QStringLiteral(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, a, b, c, d);"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 2500000) "
            "INSERT INTO t SELECT i, i / 7.0, i / 3.0, i * 1.1, i / 9.0 FROM c;"));
        otevri(soubor);
        QTemporaryDir slozka;
        const QString cil = slozka.filePath(QStringLiteral("zaloha.sql"));
        QVERIFY(zapis(cil, "starý obsah"));
        d->ulozeni.append(VysledekUlozeni{cil, 1});
        d->odpovedi.append(tlacitko::Ano);
        PriOknePrubehu priOkne(*okno, QStringLiteral("Prubeh_Zalohy"), [this](QProgressDialog* dialog) {
            neberouVstup();
            QWidget* fokus = QApplication::focusWidget();
            QTest::keyClick(fokus && dialog->isAncestorOf(fokus) ? fokus : static_cast<QWidget*>(dialog), Qt::Key_Escape);
        });
        okno->Akce_ZalohaSQL->trigger();
        QVERIFY(priOkne.hotovo());
        QVERIFY2(priOkne.popis().startsWith(QStringLiteral("Zapsáno ")), qPrintable(priOkne.popis()));
        QCOMPARE(d->texty(QStringLiteral("schranka")), QStringList{kPrepsat});
        QCOMPARE(precti(cil), QByteArray("starý obsah"));
        QCOMPARE(QDir(slozka.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("zaloha.sql")});
        QVERIFY(!okno->spojeni().transakceAktivni());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A backup saved without an extension: the real file dialog of
    // "Spustit skript ze souboru…" does not list it under "Skript SQL", lists
    // it under "Všechny soubory" (chosen with the keyboard), and the script
    // chosen there runs.
    void skriptBezPriponyVeVsechSouborech()
    {
        otevri(databaze(QStringLiteral("PRAGMA user_version = 1")));
        QVERIFY(QDir(m_data.path()).mkpath(QStringLiteral("skripty")));
        const QString slozka = cesta(QStringLiteral("skripty"));
        QVERIFY(zapis(slozka + QStringLiteral("/zaloha"), "CREATE TABLE z (x);\nINSERT INTO z VALUES (42);\n"));
        QVERIFY(zapis(slozka + QStringLiteral("/jiny.sql"), "SELECT 1;\n"));
        d.reset(); // (one double installed at a time: the old one uninstalls itself)
        auto skutecne = std::make_unique<SkutecneOtevreni>();
        SkutecneOtevreni* dialogy = skutecne.get();
        d = std::move(skutecne);
        dialogy->skutecny = true;
        bool videno = false;
        // The dialog starts in the working folder.
        const QString pracovni = QDir::currentPath();
        const auto zpet = qScopeGuard([pracovni] { QDir::setCurrent(pracovni); });
        QVERIFY(QDir::setCurrent(slozka));
        QObject strazce;
        QTimer::singleShot(0, &strazce, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* jmeno = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* typ = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(jmeno && typ);
            const auto zavri = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            QCOMPARE(typ->currentText(), QStringLiteral("Skript SQL (*.sql)"));
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(slozka).canonicalPath());
            QTRY_VERIFY_WITH_TIMEOUT(vSeznamu(dialog, QStringLiteral("jiny.sql")), 30000); // (listed by a thread)
            QVERIFY(!vSeznamu(dialog, QStringLiteral("zaloha")));
            typ->setFocus();
            QTest::keyClick(typ, Qt::Key_Down);
            QCOMPARE(typ->currentText(), QStringLiteral("Všechny soubory (*)"));
            QTRY_VERIFY_WITH_TIMEOUT(vSeznamu(dialog, QStringLiteral("zaloha")), 30000);
            QVERIFY(vSeznamu(dialog, QStringLiteral("jiny.sql")));
            jmeno->setFocus();
            jmeno->clear();
            QTest::keyClicks(jmeno, QStringLiteral("zaloha"));
            QTest::keyClick(jmeno, Qt::Key_Return);
            videno = true;
        });
        okno->Akce_SpustitSkript->trigger();
        QVERIFY(videno);
        QCOMPARE(d->zaznamy.value(0).otevreni.filtr, QStringLiteral("Skript SQL (*.sql)|*.sql|Všechny soubory (*)|*"));
        QCOMPARE(d->texty(QStringLiteral("schranka")).value(0).section(QStringLiteral("\r\n"), 0, 0),
                 QStringLiteral("Skript ze souboru „zaloha“ je dokončen."));
        QCOMPARE(dotaz(okno->spojeni().soubor(), QStringLiteral("SELECT x FROM z")), QStringLiteral("42"));
    }
};

QTEST_MAIN(TestZalohaOkno)
#include "test_zaloha_okno.moc"
