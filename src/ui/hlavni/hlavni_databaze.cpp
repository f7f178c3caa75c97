// The database commands: Otevřít, Nový, Zavřít, Výpis tabulek, and the
// connecting and disconnecting they share. The queries are in core
// (sqlite/, data/schema).
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"

#include "app/vychozi_adresar.h"
#include "data/schema.h"
#include "data/vzory_data_casu.h"
#include "sql/doplnovani.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

bool THlavni::odpojit(bool priUkonceni)
{
    // Closing, opening another file, ending the program: pending changes
    // of the grid are not lost unasked.
    if (!Opustit_Upravy())
        return false;
    // The SQL texts are kept for the database they were written for. When
    // that fails, the editors and the database stay unless the user wants
    // to go on without them.
    QString chybaTextu;
    if (!Ulozit_TextySQL(true, &chybaTextu)
        && Dotaz(priUkonceni ? QStringLiteral("Ukončení programu") : QStringLiteral("Zavření databáze"),
                 chybaTextu
                     + (priUkonceni ? QStringLiteral("\r\n\r\nChcete program přesto ukončit? "
                                                     "Neuložené texty SQL budou ztraceny.")
                                    : QStringLiteral("\r\n\r\nChcete databázi přesto zavřít? "
                                                     "Neuložené texty SQL budou ztraceny.")),
                 2)
               != tlacitko::Ano)
        return false;
    if (SQLite3Connection1.pripojeno()) {
        try {
            SQLite3Connection1.potvrd();
        } catch (const Chyba& e) {
            const QString proc = QStringLiteral("Změny v databázi se nepodařilo potvrdit.\r\n") + e.zprava();
            if (!SQLite3Connection1.transakceAktivni()) {
                // SQLite has rolled the transaction back itself: there is
                // nothing left to keep.
                Zprava_Varovani(QStringLiteral("Chyba"),
                                proc + QStringLiteral("\r\n\r\nTransakce byla vrácena zpět, "
                                                      "její nepotvrzené změny jsou ztraceny."));
            } else if (!priUkonceni) {
                // Disconnecting would roll the changes back: the database
                // stays open with its transaction, and the commit can be
                // tried again.
                Zprava_Varovani(QStringLiteral("Chyba"),
                                proc + QStringLiteral("\r\n\r\nDatabáze zůstává otevřená i s nepotvrzenými "
                                                      "změnami."));
                return false;
            } else if (Dotaz(QStringLiteral("Ukončení programu"),
                             proc + QStringLiteral("\r\n\r\nChcete program přesto ukončit? "
                                                   "Nepotvrzené změny budou ztraceny."),
                             2)
                       != tlacitko::Ano) {
                return false;
            }
        }
    }
    // The statements noted for this database go to its history, or nowhere.
    Zapsat_HistoriiPrikazu();
    m_cekajiciPrikazy.clear();
    m_klicTextu.clear();
    m_verzeSchematu = -1;
    m_doplnovani.reset();
    m_verzeDoplnovani.clear();
    SQLQuery1.zavri();
    SQLite3Connection1.zavri();
    return true;
}

void THlavni::Akce_OtevritExecute()
{
    ParametryOtevreni p;
    p.titulek = QStringLiteral("Vyberte soubor databáze");
    p.adresar = Vychozi_Adresar(DialogSouboru::Otevrit, m_adresarProgramu, Historie);
    // The usual extensions of SQLite files one click away, after the two
    // types of the program.
    p.filtr = QStringLiteral("Soubor Tabulomat (*.sqlite)|*.sqlite|Všechny formáty DB ...|*.*|"
                             "Databáze SQLite (*.sqlite *.sqlite3 *.db *.db3)|*.sqlite;*.sqlite3;*.db;*.db3");
    p.indexFiltru = 1;
    if (const auto soubor = dialogy().otevritSoubor(p))
        Pripojit_Databazi(*soubor);
}

void THlavni::Pripojit_Databazi(const QString& soubor)
{
    if (!odpojit())
        return;
    QStringList tabulky;
    QString vypis;
    try {
        // The file was chosen as an existing one: if it has gone meanwhile,
        // that is an error, not a new empty database in its place.
        SQLite3Connection1.otevri(soubor, false);
        // A file that is not a database fails here, at its first query: the
        // window then stays without a database.
        tabulky = tabulkyDatabaze(SQLite3Connection1);
        vypis = vypisTabulek(SQLite3Connection1, QFileInfo(soubor).fileName(), tabulky);
    } catch (const Chyba& e) {
        SQLite3Connection1.zavri();
        Nastavit_Akce();
        Zprava(QStringLiteral("Chyba připojení k databázi.\r\n") + e.zprava());
        return;
    }
    La_Soubor->setText(soubor);
    pridejDoLogu(casoveRazitko(QDateTime::currentDateTime()) + QStringLiteral(" Připojeno k databázi - ")
                 + soubor);
    pridejDoLogu(QString());
    pridejDoLogu(QString());
    const QByteArray utf8 = vypis.toUtf8();
    SynEdit_tab->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                               utf8.constData());
    Historie_PoPripojeni(soubor);
    CB_Tabulky->clear();
    CB_Tabulky->addItems(tabulky);
    if (CB_Tabulky->count() > 0)
        CB_Tabulky->setCurrentIndex(0);
    Obnovit_TextySQL(soubor);
    Nastavit_Akce();
    PageControlSQL->setCurrentIndex(0);
    PageControlTAB->setCurrentIndex(0);
    SynEdit[0]->setFocus();
}

void THlavni::Akce_ZavritExecute()
{
    if (!odpojit())
        return;
    La_Soubor->clear();
    for (QsciScintilla* e : SynEdit)
        e->clear();
    SynEdit_log->clear();
    SynEdit_tab->clear();
    CB_Tabulky->clear();
    PageControlSQL->setCurrentIndex(0);
    PageControlTAB->setCurrentIndex(0);
    Nastavit_Akce();
}

void THlavni::Akce_NovyExecute()
{
    ParametryUlozeni p;
    p.adresar = Vychozi_Adresar(DialogSouboru::Novy, m_adresarProgramu, Historie);
    p.filtr = QStringLiteral("Tabulomat|*.sqlite");
    p.indexFiltru = 1;
    p.soubor = QStringLiteral("nova_databaze");
    p.vychoziPripona = QStringLiteral("sqlite");
    p.dotazNaPrepsani = true;
    const auto volba = dialogy().ulozitSoubor(p);
    if (!volba)
        return;
    if (!odpojit())
        return;
    const QString soubor = volba->soubor;
    const QFileInfo info(soubor);
    if (info.exists() || info.isSymLink()) {
        // The user agreed to replace it. SQLite's journal files of the old
        // database go too, or SQLite would apply them to the new one.
        if (!QFile::remove(soubor)) {
            Zprava(QStringLiteral("Soubor \"") + info.fileName()
                   + QStringLiteral("\" existuje. Nový soubor databáze nelze založit.\r\n\r\n"
                                    "Zvolte jiný název nebo stávající soubor odstraňte."));
            return;
        }
        for (const char* pripona : {"-journal", "-wal", "-shm"})
            QFile::remove(soubor + QLatin1String(pripona));
    }
    try {
        SQLite3Connection1.otevri(soubor);
        // Taking the write lock makes SQLite create the file now.
        SQLite3Connection1.proved(QStringLiteral("BEGIN IMMEDIATE; COMMIT;"));
    } catch (const Chyba& e) {
        Zprava_Varovani(QStringLiteral("Pozor"),
                        QStringLiteral("Soubor databaze se nepodarilo zalozit.\r\n") + e.zprava());
    }
    SQLite3Connection1.zavri();
    if (QFileInfo::exists(soubor))
        Pripojit_Databazi(soubor);
    else
        Nastavit_Akce();
}

void THlavni::Akce_VypisTabulekExecute()
{
    Okno_Text(QStringLiteral("Výpis tabulek"), Seznam_Tabulek(SQLite3Connection1), false);
}
