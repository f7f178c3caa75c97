// Backup of the whole database to an SQL script and the running of a script
// file: the two commands of the "Soubor" menu. The dump and the run are in
// core (export/zaloha_sql, sql/skript_ze_souboru).
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"
#include "dialogy/okno_prubehu.h"
#include "mrizka/pocitadlo.h"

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

const QString kFiltrSkriptu = QStringLiteral("Skript SQL (*.sql)|*.sql");

// The file of the open database or one of SQLite's files beside it.
bool jeSouborDatabaze(const QString& soubor, const QString& databaze)
{
    const QString cil = QFileInfo(soubor).canonicalFilePath();
    const QString db = QFileInfo(databaze).canonicalFilePath();
    if (cil.isEmpty() || db.isEmpty())
        return false;
    for (const char* pripona : {"", "-journal", "-wal", "-shm"})
        if (cil == db + QLatin1String(pripona))
            return true;
    return false;
}

} // namespace

void THlavni::vytvorZalohu()
{
    pripoj(Akce_ZalohaSQL, &THlavni::Akce_ZalohaSQLExecute);
    pripoj(Akce_SpustitSkript, &THlavni::Akce_SpustitSkriptExecute);
}

void THlavni::Akce_ZalohaSQLExecute()
{
    if (!SQLite3Connection1.pripojeno())
        return;
    const QString databaze = SQLite3Connection1.soubor();
    ParametryUlozeni p;
    p.filtr = kFiltrSkriptu;
    p.indexFiltru = 1;
    p.soubor = jmenoBezPripony(databaze);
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
    if (QFileInfo::exists(soubor)
        && Dotaz(QStringLiteral("Varování"),
                 QStringLiteral("Soubor s tímto jménom na určené cestě už existuje. Chcete soubor přepsat?"), 2)
               != tlacitko::Ano)
        return;

    bool hotovo = false;
    {
        OknoPrubehu prubeh(this, QStringLiteral("Záloha databáze"), QStringLiteral("Prubeh_Zalohy"),
                           QStringLiteral("Zapsáno %1 z %2 záznamů"), QStringLiteral("Zapsáno %1 záznamů"));
        hotovo = Zaloha_SQL(SQLite3Connection1, soubor, prubeh.prubeh());
    }
    if (hotovo)
        Zprava_Info(QStringLiteral("Záloha databáze je uložena do souboru\r\n") + QDir::toNativeSeparators(soubor));
}

void THlavni::Akce_SpustitSkriptExecute()
{
    if (!SQLite3Connection1.pripojeno())
        return;
    ParametryOtevreni p;
    p.titulek = QStringLiteral("Vyberte skript SQL");
    // "*": a backup saved without an extension is listed too ("*.*" would
    // list only names with a dot).
    p.filtr = kFiltrSkriptu + QStringLiteral("|Všechny soubory (*)|*");
    p.indexFiltru = 1;
    const auto soubor = dialogy().otevritSoubor(p);
    if (!soubor)
        return;

    QElapsedTimer hodiny;
    hodiny.start();
    // The script may change or drop what the result shows.
    if (!Opustit_Upravy())
        return;
    SQLQuery1.zavri();
    ukazPocitadlo(La_Pocitadlo, 0, 0);
    Nastavit_Akce();

    Zapamatovat_VerziSchematu();
    StavSkriptu stav;
    QString chyba;
    bool hotovo = false;
    {
        // The bytes of the file read, of its size; the statements done.
        OknoPrubehu prubeh(this, QStringLiteral("Spustit skript"), QStringLiteral("Prubeh_Skriptu"),
                           QStringLiteral("Provedeno příkazů: %3\nPřečteno %1 z %2 bajtů"),
                           QStringLiteral("Provedeno příkazů: %3\nPřečteno %1 bajtů"), Qt::WaitCursor);
        try {
            hotovo = spustSkriptZeSouboru(SQLite3Connection1, *soubor, stav, prubeh.prubeh());
        } catch (const Chyba& e) {
            chyba = e.zprava();
        } catch (...) {
            chyba = textVyjimky(std::current_exception());
        }
    }
    // Tables the script made or dropped are in the lists before its message.
    Obnovit_PoZmeneSchematu();
    if (!chyba.isEmpty())
        Zprava_Varovani(QStringLiteral("Chyba"), chyba);
    else if (!hotovo && !m_zavritPoPraci) // the user stopped it to quit
        Zprava_Info(QStringLiteral("Spuštění skriptu bylo přerušeno. Žádná změna ze souboru nezůstala v databázi."));
    pridejDoLogu(QString());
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
    Nastavit_Akce();
}
