// Backup of the whole database to an SQL script and the running of a script
// file: the two commands of the "Soubor" menu. The dump and the run are in
// core (export/zaloha_sql, sql/skript_ze_souboru).
#include "hlavni.h"
#include "ikony.h"
#include "okno_prubehu.h"
#include "zaneprazdneni.h"

#include "dialogs.h"

#include "data/hodnota.h"
#include "export/typy_exportu.h"
#include "export/zaloha_sql.h"
#include "sql/skript_ze_souboru.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// Filter in label|pattern pairs separated by '|'. The script dialog appends an "all files" pair to
// it.
const QString kFiltrSkriptu = QStringLiteral("Skript SQL (*.sql)|*.sql");

// Builds an action owned by the window and added to it with a window-wide shortcut context, so its
// shortcut works while the window is active even where no menu shows it. The object name lets
// findChild locate it.
QAction* vytvorAkci(THlavni* okno, const char* jmeno, const QString& titulek, const QString& napoveda, int cisloIkony)
{
    auto* a = new QAction(ikona(cisloIkony), titulek, okno);
    a->setObjectName(QLatin1String(jmeno));
    a->setToolTip(napoveda);
    a->setStatusTip(napoveda);
    a->setShortcutContext(Qt::WindowShortcut);
    a->setIconVisibleInMenu(true);
    okno->addAction(a);
    return a;
}

// The file of the open database or one of SQLite's files beside it.
bool jeSouborDatabaze(const QString& soubor, const QString& databaze)
{
    // canonicalFilePath resolves links and ".." and gives an empty string for a file that does not
    // exist, so a new backup file never matches.
    const QString cil = QFileInfo(soubor).canonicalFilePath();
    const QString db = QFileInfo(databaze).canonicalFilePath();
    // Either path missing means no match, and the caller goes on with the backup.
    if (cil.isEmpty() || db.isEmpty())
        return false;
    // The target is compared with the database path plus each suffix. With the database at
    // /d/a.db, a target /d/a.db-wal matches and /d/a.db.sql does not.
    for (const char* pripona : {"", "-journal", "-wal", "-shm"})
        if (cil == db + QLatin1String(pripona))
            return true;
    return false;
}

} // namespace

// Creates the two actions and binds them to their handlers. If the menu named HMenu is found, they
// go just before Akce_KonecProgramu behind a new separator; otherwise they exist but appear in no
// menu.
void THlavni::vytvorZalohu()
{
    Akce_ZalohaSQL = vytvorAkci(this, "Akce_ZalohaSQL", QStringLiteral("Záloha databáze do SQL…"),
                                QStringLiteral("Uložit celou databázi jako skript SQL"), 35);
    Akce_SpustitSkript = vytvorAkci(this, "Akce_SpustitSkript", QStringLiteral("Spustit skript ze souboru…"),
                                    QStringLiteral("Spustit skript SQL ze souboru v jedné transakci"), 36);
    pripoj(Akce_ZalohaSQL, &THlavni::Akce_ZalohaSQLExecute);
    pripoj(Akce_SpustitSkript, &THlavni::Akce_SpustitSkriptExecute);
    // "Soubor": after "Zavřít", a group of their own before "Konec".
    if (auto* soubor = menuBar()->findChild<QMenu*>(QStringLiteral("HMenu"))) {
        // insertSeparator puts the separator before the exit action and returns it. Inserting both
        // actions before that separator gives the order: backup, script, separator, exit.
        QAction* oddelovac = soubor->insertSeparator(Akce_KonecProgramu);
        soubor->insertAction(oddelovac, Akce_ZalohaSQL);
        soubor->insertAction(oddelovac, Akce_SpustitSkript);
    }
}

// Asks for a target file and refuses the open database's own files. It confirms an overwrite
// itself, writes the dump under a progress window, and reports the path only on success.
void THlavni::Akce_ZalohaSQLExecute()
{
    // Without a connection there is nothing to dump, and the action returns silently.
    if (!SQLite3Connection1.pripojeno())
        return;
    const QString databaze = SQLite3Connection1.soubor();
    ParametryUlozeni p;
    p.filtr = kFiltrSkriptu;
    p.indexFiltru = 1;
    // The proposed file name is derived from the database file.
    p.soubor = jmenoBezPripony(databaze);
    // The overwrite question is asked below, on the name after the extension is settled, not on
    // the one typed in the dialog.
    p.dotazNaPrepsani = false;
    const auto volba = dialogy().ulozitSoubor(p);
    if (!volba)
        return;
    const QString soubor = opravPriponu(volba->soubor, QStringLiteral(".sql"));
    // The script would take the database's place.
    if (jeSouborDatabaze(soubor, databaze)) {
        Zprava(QStringLiteral("Zálohu nelze uložit do souboru otevřené databáze.\r\nZvolte jiný název souboru."));
        return;
    }
    // Only an explicit Ano goes on; any other answer leaves the existing file untouched.
    if (QFileInfo::exists(soubor)
        && Dotaz(QStringLiteral("Varování"),
                 QStringLiteral("Soubor s tímto jménom na určené cestě už existuje. Chcete soubor přepsat?"), 2)
               != tlacitko::Ano)
        return;

    // The result is set inside the block, so the progress window and busy cursor are destroyed
    // before the result message appears.
    bool hotovo = false;
    {
        OknoPrubehu prubeh(this, QStringLiteral("Záloha databáze"), QStringLiteral("Prubeh_Zalohy"),
                           QStringLiteral("Zapsáno %1 z %2 záznamů"), QStringLiteral("Zapsáno %1 záznamů"));
        Zaneprazdneni ukazatel(Qt::BusyCursor); // arrow with hourglass: "Storno" stays clickable
        // On false nothing more is reported here.
        hotovo = Zaloha_SQL(SQLite3Connection1, soubor, prubeh.prubeh());
    }
    if (hotovo)
        Zprava_Info(QStringLiteral("Záloha databáze je uložena do souboru\r\n") + QDir::toNativeSeparators(soubor));
}

// Runs a chosen script file on the connection and closes the current result first. Progress shows
// the statements counted in stav and the bytes read. On success it logs the file, count and
// elapsed time; exceptions from the run are caught and shown as a warning.
void THlavni::Akce_SpustitSkriptExecute()
{
    if (!SQLite3Connection1.pripojeno())
        return;
    ParametryOtevreni p;
    p.titulek = QStringLiteral("Vyberte skript SQL");
    // The extra pair lets scripts with other suffixes be chosen; index 1 still selects the SQL
    // pattern.
    p.filtr = kFiltrSkriptu + QStringLiteral("|Všechny soubory (*.*)|*.*");
    p.indexFiltru = 1;
    const auto soubor = dialogy().otevritSoubor(p);
    if (!soubor)
        return;

    // Started before the result is closed, so the logged total covers that step as well as the
    // run.
    QElapsedTimer hodiny;
    hodiny.start();
    // The script may change or drop what the result shows.
    SQLQuery1.zavri();
    // The counter shows an empty result while the query is closed.
    La_Pocitadlo->setText(QStringLiteral("0 z 0"));
    prizpusobPocitadlo();
    // Actions are refreshed now for the closed result, and again at the end after the run.
    Nastavit_Akce();

    // stav.prikazu is filled by the run and read both by the progress text and by the final
    // report.
    StavSkriptu stav;
    QString chyba;
    bool hotovo = false;
    {
        Zaneprazdneni ukazatel;
        // Empty format strings, because the progress text comes from the hlaseni callback instead.
        OknoPrubehu prubeh(this, QStringLiteral("Spustit skript"), QStringLiteral("Prubeh_Skriptu"), QString(),
                           QString());
        PrubehExportu hlaseni;
        // Called with bytes read and file size; it returns what hlasText returns. It captures
        // prubeh and stav by reference, which is sound only because it is called while the run
        // inside this block lasts.
        hlaseni.hlaseni = [&prubeh, &stav](qint64 precteno, qint64 velikost) {
            // The default locale formats the count with grouping and the sizes in traditional
            // units, e.g. 1572864 bytes reads as 1.5 MB.
            const QLocale mistni;
            return prubeh.hlasText(QStringLiteral("Provedeno příkazů: %1\nPřečteno %2 z %3")
                                       .arg(mistni.toString(stav.prikazu),
                                            mistni.formattedDataSize(precteno, 1, QLocale::DataSizeTraditionalFormat),
                                            mistni.formattedDataSize(velikost, 1, QLocale::DataSizeTraditionalFormat)),
                                   precteno, velikost);
        };
        // A Chyba carries its own message; any other exception is turned into text by textVyjimky.
        try {
            hotovo = spustSkriptZeSouboru(SQLite3Connection1, *soubor, stav, hlaseni);
        } catch (const Chyba& e) {
            chyba = e.zprava();
        } catch (...) {
            chyba = textVyjimky(std::current_exception());
        }
        // The busy indicator is ended before any message box, rather than when the block closes.
        ukazatel.ukonci();
        // An error takes precedence. A run that merely returned false gets the interruption note,
        // unless m_zavritPoPraci is set.
        if (!chyba.isEmpty())
            Zprava_Varovani(QStringLiteral("Chyba"), chyba);
        else if (!hotovo && !m_zavritPoPraci) // the user stopped it to quit
            Zprava_Info(QStringLiteral("Spuštění skriptu bylo přerušeno. Žádná změna ze souboru nezůstala v databázi."));
    }
    // A blank line separates this entry in the log and is written whatever the outcome.
    pridejDoLogu(QString());
    // Only a finished run is logged, with a time stamp, the file, the statement count and the
    // total milliseconds.
    if (hotovo) {
        const QLocale mistni;
        pridejDoLogu(casoveRazitko(QDateTime::currentDateTime())
                     + QStringLiteral(" ***  Zahájeno zpracování SQL dotazu  ***"));
        pridejDoLogu(QStringLiteral("-- Skript ze souboru: %1 (příkazů: %2)")
                         .arg(QDir::toNativeSeparators(*soubor), mistni.toString(stav.prikazu)));
        pridejDoLogu(QStringLiteral("-- ***  Celkový čas: %1 ms  ***").arg(hodiny.elapsed()));
        Zprava_Info(QStringLiteral("Skript ze souboru „%1“ je dokončen.\r\nProvedeno příkazů: %2")
                        .arg(QFileInfo(*soubor).fileName(), mistni.toString(stav.prikazu)));
    }
    // Actions are refreshed for the state after the run, whatever its outcome.
    Nastavit_Akce();
}
