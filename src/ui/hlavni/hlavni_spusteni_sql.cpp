// Running SQL (F9, Ctrl+Enter): the text of the active editor, the run with
// its progress window, the log. The statements run in core (sql/spoustec).
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"
#include "dialogy/okno_prubehu.h"
#include "mrizka/model_vysledku.h"

#include "data/vzory_data_casu.h"
#include "sql/komentare.h"
#include "sql/spoustec.h"
#include "sqlite/sqlite_api.h"
#include "sqlite/transakce.h"
#include "text/textove_funkce.h"

#include <Qsci/qsciscintilla.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>

#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kPreruseno = QStringLiteral("Zpracování bylo přerušeno.");
const QString kTransakceVracena = textZtraceneTransakce();

} // namespace

QsciScintilla* THlavni::aktivniEditor() const
{
    const int strana = PageControlSQL->currentIndex();
    if (strana < 0 || strana > 3)
        return nullptr;
    return SynEdit[size_t(strana)];
}

void THlavni::pridejDoLogu(const QString& radek)
{
    const QByteArray utf8 = (radek + kCrLf).toUtf8();
    SynEdit_log->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                               utf8.constData());
}

bool THlavni::prubehBehu(OknoPrubehu& okno, const StavPrubehu& stav)
{
    // The rows fetched so far show in the grid while the rest is coming; the
    // first of them are current, as the grid is at the top.
    const bool prvniRadky = SQLQuery1.ulozeno() > 0 && m_model->rowCount() == 0;
    SQLQuery1.zverejniRadky();
    if (prvniRadky)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
    const QLocale mistni;
    La_Prubeh->setText(QStringLiteral("Načteno %1 záznamů…").arg(mistni.toString(stav.radku)));
    return okno.hlas(stav);
}

QString THlavni::textKeSpusteni(long* zacatek) const
{
    QsciScintilla* editor = aktivniEditor();
    if (!editor)
        return {};
    // The editor's own "has a selection" flag lags behind typing that
    // replaced a selection; its selection positions do not.
    long od = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    long po = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (od == po) {
        od = 0;
        po = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    }
    if (zacatek)
        *zacatek = od;
    // The bytes as they are: a NUL among them must not end the text unseen.
    // (The editor hands the range over with a terminating NUL of its own.)
    QByteArray bajty = editor->bytes(int(od), int(po));
    bajty.truncate(po - od);
    return QString::fromUtf8(bajty);
}

void THlavni::Akce_SpustitSQLExecute()
{
    QElapsedTimer hodiny;
    hodiny.start();
    QsciScintilla* editor = aktivniEditor();
    long zacatek = 0;
    QString text = textKeSpusteni(&zacatek);
    if (orizni(text).isEmpty()) {
        Zprava(QStringLiteral("Není zadán SQL dotaz."));
        return;
    }
    if (text.contains(QChar(0))) {
        Zprava(QStringLiteral("Text dotazu obsahuje znak NUL."));
        return;
    }
    // The run replaces the result: its pending changes are not lost unasked.
    if (!Opustit_Upravy())
        return;
    // The error's place is found again in the text as written.
    const QString napsano = text;
    QList<qsizetype> puvod;
    Odstranit_Komentare(text, puvod);
    m_tabulkaUprav.clear();
    Spustit_SQL(text, hodiny, 0, editor, zacatek, napsano, puvod);
}

void THlavni::Spustit_SQL(const QString& text, const QElapsedTimer& hodiny, int skrytych, QsciScintilla* editor,
                          long zacatek, const QString& napsano, const QList<qsizetype>& puvod)
{
    const QDateTime zacatekBehu = QDateTime::currentDateTimeUtc();
    QString chyba;
    QString zpravaChyby;
    KonecBehu konec;
    std::optional<MistoChyby> misto;
    Zapamatovat_VerziSchematu();
    const qint64 zmenPredtim = SQLite3Connection1.pripojeno()
                                   ? sqlite::api().sqlite3_total_changes(SQLite3Connection1.handle())
                                   : 0;
    {
        // The counter and the commands wait for the end of the run,
        // however it ends.
        const QScopedValueRollback beh(m_behSQL, true);
        // Paints about every 50 ms; after half a second the progress
        // window with "Storno" shows.
        OknoPrubehu okno(this, QStringLiteral("Spustit SQL"), QStringLiteral("Prubeh_SQL"), QString(),
                         QStringLiteral("Příkaz č. %3\nNačteno záznamů: %1"), Qt::WaitCursor);
        Prubeh prubeh;
        prubeh.hlaseni = [this, &okno](const StavPrubehu& stav) { return prubehBehu(okno, stav); };
        try {
            spustSQL(SQLite3Connection1, text, SQLQuery1, prubeh, &konec, skrytych);
        } catch (const Chyba& e) {
            zpravaChyby = e.zprava();
            misto = e.misto();
        } catch (const std::bad_alloc&) {
            zpravaChyby = QStringLiteral("Nedostatek paměti pro výsledek dotazu.");
        } catch (...) {
            zpravaChyby = textVyjimky(std::current_exception());
        }
        if (!zpravaChyby.isEmpty())
            chyba = QStringLiteral("Chyba: ") + zpravaChyby;
        if (!chyba.isEmpty())
            SQLQuery1.zavri();
    }
    La_Prubeh->clear();
    // The history gets the text as it was written, and how the run ended
    // (a run of the user's text; a command's own SELECT, such as "Upravit
    // data tabulky", has none).
    if (!napsano.isEmpty()) {
        PrikazHistorie zaznam = zaznamPrikazu(napsano, zacatekBehu, hodiny.elapsed());
        if (konec.preruseno) {
            zaznam.preruseno = true;
        } else if (!chyba.isEmpty()) {
            zaznam.chyba = zpravaChyby;
        } else {
            zaznam.radku = SQLQuery1.otevrena() ? SQLQuery1.pocetZaznamu() : -1;
            if (SQLite3Connection1.pripojeno())
                zaznam.zmen = sqlite::api().sqlite3_total_changes(SQLite3Connection1.handle()) - zmenPredtim;
        }
        Zaznamenat_Prikaz(std::move(zaznam));
    }
    if (!chyba.isEmpty()) {
        const QString vracena = konec.transakceVracena ? kCrLf + kTransakceVracena : QString();
        // The user's own "Storno" is no error.
        if (konec.preruseno) {
            Zprava_Info(kPreruseno + vracena);
        } else {
            if (misto && editor)
                Ukazat_MistoChyby(editor, zacatek, napsano, text, puvod, *misto);
            Zprava_Varovani(QStringLiteral("Chyba"), chyba + vracena);
        }
    }
    pridejDoLogu(QString());
    if (konec.transakceVracena)
        pridejDoLogu(casoveRazitko(QDateTime::currentDateTime()) + QLatin1Char(' ') + kTransakceVracena);
    if (chyba.isEmpty()) {
        pridejDoLogu(casoveRazitko(QDateTime::currentDateTime())
                     + QStringLiteral(" ***  Zahájeno zpracování SQL dotazu  ***"));
        pridejDoLogu(text);
        pridejDoLogu(QStringLiteral("-- ***  Celkový čas: %1 ms  ***").arg(hodiny.elapsed()));
    }
    if (SQLQuery1.otevrena()) {
        Nastavit_SirkyPoliMin();
        DataSource1DataChange();
    }
    if (SQLQuery1.pocetZaznamu() > 0)
        SQLQuery1.posledni();
    Nastavit_Upravy();
    Nastavit_Akce();
    Obnovit_PoZmeneSchematu();
}
