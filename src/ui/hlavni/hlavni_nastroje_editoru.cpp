// The tools of the SQL editors: find and replace (the strip under the SQL
// tabs, editor/hledani), go to a line, comments on lines, the statement under
// the caret run alone (found as a run splits the text: sql/konec_prikazu),
// its plan (sql/plan_dotazu) and the window of the statements run
// (dialogy/historie_prikazu_okno).
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"
#include "dialogy/hranice_prikazu.h"
#include "dialogy/historie_prikazu_okno.h"
#include "dialogy/okno_prubehu.h"
#include "editor/editor_sql.h"
#include "editor/hledani.h"

#include "sql/komentare.h"
#include "sql/konec_prikazu.h"
#include "sql/plan_dotazu.h"
#include "text/textove_funkce.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace {

using SB = QsciScintillaBase;

// The line break put around text inserted from the history, and the one two-character break the
// comment toggle recognises.
const QString kCrLf = QStringLiteral("\r\n");

// Copies the whole document as UTF-8 bytes from Scintilla's buffer; every position Scintilla
// reports is a byte offset into this array, so callers cut it with those positions before
// decoding.
QByteArray textEditoru(QsciScintilla* e)
{
    const long delka = e->SendScintilla(SB::SCI_GETLENGTH);
    const auto* text = reinterpret_cast<const char*>(e->SendScintilla(SB::SCI_GETCHARACTERPOINTER));
    return QByteArray(text, delka);
}

} // namespace

void THlavni::vytvorNastrojeEditoru()
{
    // One action per entry: the member it is stored in, its object name, title, tip, keys and the
    // handler connected to it.
    struct Definice {
        QAction* THlavni::*clen;
        const char* jmeno;
        const char16_t* titulek;
        const char16_t* napoveda;
        QList<QKeySequence> klavesy;
        void (THlavni::*obsluha)();
    };
    using K = QKeySequence;
    const Definice definice[] = {
        {&THlavni::Akce_Hledat, "Akce_Hledat", u"Hledat…", u"Hledat v textu editoru", {K(Qt::CTRL | Qt::Key_F)},
         &THlavni::Akce_HledatExecute},
        {&THlavni::Akce_HledatDalsi, "Akce_HledatDalsi", u"Najít další", u"Najít další výskyt", {K(Qt::Key_F3)},
         &THlavni::Akce_HledatDalsiExecute},
        {&THlavni::Akce_HledatPredchozi, "Akce_HledatPredchozi", u"Najít předchozí", u"Najít předchozí výskyt",
         {K(Qt::SHIFT | Qt::Key_F3)}, &THlavni::Akce_HledatPredchoziExecute},
        {&THlavni::Akce_Nahradit, "Akce_Nahradit", u"Nahradit…", u"Nahradit text v editoru",
         {K(Qt::CTRL | Qt::Key_H)}, &THlavni::Akce_NahraditExecute},
        {&THlavni::Akce_PrejitNaRadek, "Akce_PrejitNaRadek", u"Přejít na řádek…", u"Přejít na řádek editoru",
         {K(Qt::CTRL | Qt::Key_G)}, &THlavni::Akce_PrejitNaRadekExecute},
        {&THlavni::Akce_Komentar, "Akce_Komentar", u"Zakomentovat řádky",
         u"Zakomentovat vybrané řádky pomocí -- nebo komentář odebrat", {K(Qt::CTRL | Qt::Key_Slash)},
         &THlavni::Akce_KomentarExecute},
        {&THlavni::Akce_SpustitPrikaz, "Akce_SpustitPrikaz", u"Spustit příkaz pod kurzorem",
         u"Spustit jen příkaz, ve kterém stojí kurzor",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter)},
         &THlavni::Akce_SpustitPrikazExecute},
        {&THlavni::Akce_PlanDotazu, "Akce_PlanDotazu", u"Plán dotazu", u"Plán dotazu pod kurzorem (EXPLAIN QUERY PLAN)",
         {}, &THlavni::Akce_PlanDotazuExecute},
        {&THlavni::Akce_HistoriePrikazu, "Akce_HistoriePrikazu", u"Historie příkazů…",
         u"Příkazy spuštěné v této databázi", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
         &THlavni::Akce_HistoriePrikazuExecute},
    };
    for (const Definice& d : definice) {
        auto* a = new QAction(QString::fromUtf16(d.titulek), this);
        a->setObjectName(QLatin1String(d.jmeno));
        a->setToolTip(QString::fromUtf16(d.napoveda));
        a->setStatusTip(QString::fromUtf16(d.napoveda));
        a->setShortcuts(d.klavesy);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        // Stored through the member pointer, so the rest of the class reaches the action by its
        // field.
        this->*d.clen = a;
        pripoj(a, d.obsluha);
        // The editors give these keys up (Ctrl+/ moves by parts of words
        // there otherwise).
        for (const QKeySequence& k : d.klavesy)
            for (QsciScintilla* e : SynEdit)
                if (QsciCommand* prikaz = e->standardCommands()->boundTo(k[0].toCombined())) {
                    // boundTo matches either of a command's two keys; this picks which one to
                    // clear. If Ctrl+/ is only the alternate key, the alternate is cleared and the
                    // main key keeps working. Only the first chord of each sequence is checked.
                    if (prikaz->key() == k[0].toCombined())
                        prikaz->setKey(0);
                    else
                        prikaz->setAlternateKey(0);
                }
    }
    // Without that menu the actions still work, because they were added to the window with
    // window-wide shortcuts.
    if (auto* nastroje = menuBar()->findChild<QMenu*>(QStringLiteral("HMenu_Nastroje"))) {
        nastroje->addSeparator();
        nastroje->addAction(Akce_SpustitPrikaz);
        nastroje->addAction(Akce_PlanDotazu);
        nastroje->addAction(Akce_HistoriePrikazu);
        nastroje->addSeparator();
        nastroje->addAction(Akce_Hledat);
        nastroje->addAction(Akce_Nahradit);
        nastroje->addAction(Akce_PrejitNaRadek);
        nastroje->addAction(Akce_Komentar);
    }
    for (QsciScintilla* e : SynEdit)
        Pruh_Hledani->hlidejEditor(e);
}

// The focus decides which find is meant: inside the grid's area the grid's find field, elsewhere
// the editor strip.
void THlavni::Akce_HledatExecute()
{
    if (Hledani_VMrizce())
        Otevrit_HledaniVMrizce();
    else
        Pruh_Hledani->otevri(false);
}

// Replace always opens the editor strip, even when the focus is in the grid.
void THlavni::Akce_NahraditExecute()
{
    Pruh_Hledani->otevri(true);
}

void THlavni::Akce_HledatDalsiExecute()
{
    if (Hledani_VMrizce())
        Hledat_VMrizce(true);
    else
        Pruh_Hledani->dalsi(true);
}

void THlavni::Akce_HledatPredchoziExecute()
{
    if (Hledani_VMrizce())
        Hledat_VMrizce(false);
    else
        Pruh_Hledani->dalsi(false);
}

void THlavni::Akce_PrejitNaRadekExecute()
{
    QsciScintilla* e = aktivniEditor();
    if (!e)
        return;
    int radek = 0, sloupec = 0;
    // The caret line is 0-based; the default answer shows it 1-based.
    e->getCursorPosition(&radek, &sloupec);
    // At least 1, so the prompt never offers "1 to 0" and the clamp below never gives line -1.
    const int radku = qMax(1, e->lines());
    const QLocale mistni;
    const std::optional<QString> odpoved =
        dialogy().vstup(QStringLiteral("Přejít na řádek"),
                        QStringLiteral("Číslo řádku (1 až %1):").arg(mistni.toString(radku)),
                        QString::number(radek + 1));
    if (!odpoved)
        return;
    bool cislo = false;
    // Parsed with the same locale that printed the range in the prompt.
    const qlonglong cil = mistni.toLongLong(orizni(*odpoved), &cislo);
    if (!cislo || cil < 1) {
        Zprava(QStringLiteral("Číslo řádku musí být celé číslo od 1 do %1.").arg(mistni.toString(radku)));
        return;
    }
    // Beyond the last line: the last line, as far as the user can go.
    const int na = int(qMin<qlonglong>(cil, radku)) - 1;
    // Column 0 is used whatever column the caret was in.
    e->setCursorPosition(na, 0);
    e->ensureLineVisible(na);
    e->setFocus();
}

void THlavni::Akce_KomentarExecute()
{
    QsciScintilla* e = aktivniEditor();
    if (!e)
        return;
    int radekOd = 0, sloupecOd = 0, radekPo = 0, sloupecPo = 0;
    if (e->hasSelectedText()) {
        e->getSelection(&radekOd, &sloupecOd, &radekPo, &sloupecPo);
        // A selection that ends at a line's start leaves that line alone.
        if (sloupecPo == 0 && radekPo > radekOd)
            --radekPo;
    } else {
        // Without a selection only the caret's line is toggled.
        e->getCursorPosition(&radekOd, &sloupecOd);
        radekPo = radekOd;
    }
    const auto u = [](long x) { return static_cast<unsigned long>(x); };
    // Byte range from the first line's start to the last line's end before its break, so the last
    // break is never part of the text replaced.
    const long od = e->SendScintilla(SB::SCI_POSITIONFROMLINE, u(radekOd));
    const long po = e->SendScintilla(SB::SCI_GETLINEENDPOSITION, u(radekPo));
    const QString text = QString::fromUtf8(textEditoru(e).mid(od, po - od));
    // The lines as they are, their own line breaks kept.
    QStringList radky;
    // Kept parallel to radky: the break that followed each line, empty for the last one.
    QStringList konce;
    qsizetype i = 0;
    while (true) {
        // \r\n is tried first, so a CRLF counts as one break. Example: "a\r\nb" gives radky
        // ["a","b"] and konce ["\r\n",""].
        const qsizetype konec = text.indexOf(QRegularExpression(QStringLiteral("\r\n|\r|\n")), i);
        if (konec < 0) {
            radky << text.mid(i);
            konce << QString();
            break;
        }
        radky << text.mid(i, konec - i);
        const qsizetype delka = text.mid(konec, 2) == kCrLf ? 2 : 1;
        konce << text.mid(konec, delka);
        i = konec + delka;
    }
    // Each returned line is rejoined with the break at the same index in konce.
    const QStringList nove = prepnoutKomentareRadku(radky);
    QString vysledek;
    for (qsizetype r = 0; r < nove.size(); ++r)
        vysledek += nove[r] + konce[r];
    // If nothing changed, no edit and no empty undo step is made.
    if (vysledek == text)
        return;
    const QByteArray utf8 = vysledek.toUtf8();
    Zapomenout_Psani(e);
    // Grouped so that one undo restores all the lines.
    e->beginUndoAction();
    e->SendScintilla(SB::SCI_SETTARGETRANGE, u(od), po);
    // The byte length is passed explicitly, so the replacement is not cut at an embedded zero.
    e->SendScintilla(SB::SCI_REPLACETARGET, u(utf8.size()), utf8.constData());
    e->endUndoAction();
    // The lines stay selected, so that the key works again on them.
    e->SendScintilla(SB::SCI_SETSEL, u(od), od + long(utf8.size()));
}

// Selects the statement the caret is in, found on the byte text and the caret's byte position, so
// that the run and plan commands that follow see it as the selection. Returns false after a
// message when there is no statement there.
bool THlavni::Vybrat_PrikazPodKurzorem(QsciScintilla* e)
{
    const QByteArray text = textEditoru(e);
    const long kurzor = e->SendScintilla(SB::SCI_GETCURRENTPOS);
    const std::optional<RozsahPrikazu> r = prikazPodKurzorem(text, kurzor);
    if (!r) {
        Zprava(QStringLiteral("Není zadán SQL dotaz."));
        return false;
    }
    e->SendScintilla(SB::SCI_SETSEL, static_cast<unsigned long>(r->od), long(r->po));
    // The end is the secondary position and the start the primary one, so a statement taller than
    // the view shows its start.
    e->SendScintilla(SB::SCI_SCROLLRANGE, static_cast<unsigned long>(r->po), long(r->od));
    return true;
}

void THlavni::Akce_SpustitPrikazExecute()
{
    QsciScintilla* e = aktivniEditor();
    if (!e || !Vybrat_PrikazPodKurzorem(e))
        return;
    // The general run command runs with the single statement left selected.
    Akce_SpustitSQLExecute();
}

void THlavni::Akce_PlanDotazuExecute()
{
    QsciScintilla* e = aktivniEditor();
    if (!e || !Vybrat_PrikazPodKurzorem(e))
        return;
    // Read only after the statement has been selected.
    const QString prikaz = textKeSpusteni();
    QString plan;
    // Filled in by planDotazu even when it throws, so the handler can tell a user's cancel from an
    // error.
    KonecBehu konec;
    try {
        // The progress window lives inside the try block, so it is closed before any message
        // appears.
        OknoPrubehu okno(this, QStringLiteral("Plán dotazu"), QStringLiteral("Prubeh_Planu"), QString(),
                         QStringLiteral("Sestavuje se plán dotazu…"), Qt::WaitCursor);
        plan = planDotazu(SQLite3Connection1, prikaz, okno.prubeh(), &konec);
    } catch (const Chyba& e) {
        if (konec.preruseno)
            Zprava_Info(QStringLiteral("Zpracování bylo přerušeno."));
        else
            Zprava_Varovani(QStringLiteral("Chyba"), QStringLiteral("Chyba: ") + e.zprava());
        return;
    }
    Okno_TextEx(QStringLiteral("Plán dotazu"), plan, 640, 360, false, posuvniky::ObaPodlePotreby, true, true);
}

void THlavni::Akce_HistoriePrikazuExecute()
{
    Zapsat_HistoriiPrikazu();
    // Without a directory or key only the commands not yet written are listed.
    QList<PrikazHistorie> historie;
    if (!m_adresarTextu.isEmpty() && !m_klicTextu.isEmpty())
        historie = nactiHistoriiPrikazu(m_adresarTextu, m_klicTextu);
    // What could not be written yet is there too.
    for (const PrikazHistorie& p : std::as_const(m_cekajiciPrikazy))
        historie.prepend(p);
    // Each pending command is prepended, so their order is reversed: pending [A, B] is listed as
    // B, A, followed by the saved history.
    OknoHistoriePrikazu okno(std::move(historie), this);
    okno.exec();
    // Nic leaves the editor untouched; the other choices insert the text, and Spustit also runs
    // it.
    if (okno.volba() == OknoHistoriePrikazu::Volba::Nic)
        return;
    Vlozit_DoEditoru(okno.text());
    if (okno.volba() == OknoHistoriePrikazu::Volba::Spustit)
        Akce_SpustitSQLExecute();
}

// Replaces the selection with the text, or inserts it at the caret, as one undo step. The inserted
// text is then left selected and scrolled into view.
void THlavni::Vlozit_DoEditoru(const QString& text)
{
    QsciScintilla* e = aktivniEditor();
    if (!e)
        return;
    const auto u = [](long x) { return static_cast<unsigned long>(x); };
    long od = e->SendScintilla(SB::SCI_GETSELECTIONSTART);
    long po = e->SendScintilla(SB::SCI_GETSELECTIONEND);
    QString pred, za;
    // Line breaks are added only at a bare caret; a selection is replaced exactly.
    if (od == po) {
        // On a line of its own: the text around the caret stays whole.
        const long radek = e->SendScintilla(SB::SCI_LINEFROMPOSITION, u(od));
        const long zacatekRadku = e->SendScintilla(SB::SCI_POSITIONFROMLINE, u(radek));
        const long konecRadku = e->SendScintilla(SB::SCI_GETLINEENDPOSITION, u(radek));
        const QByteArray cely = textEditoru(e);
        // Non-blank text before the caret on its line: the insert starts on a new line. For
        // example, with the caret after "SELECT 1;" the inserted text goes on the next line.
        if (!cely.mid(zacatekRadku, od - zacatekRadku).trimmed().isEmpty())
            pred = kCrLf;
        if (!cely.mid(od, konecRadku - od).trimmed().isEmpty())
            za = kCrLf;
    }
    const QByteArray utf8 = (pred + text + za).toUtf8();
    Zapomenout_Psani(e);
    e->beginUndoAction();
    e->SendScintilla(SB::SCI_SETTARGETRANGE, u(od), po);
    e->SendScintilla(SB::SCI_REPLACETARGET, u(utf8.size()), utf8.constData());
    e->endUndoAction();
    // The selection covers the inserted text alone, not the breaks added around it.
    const long zacatek = od + long(pred.toUtf8().size());
    e->SendScintilla(SB::SCI_SETSEL, u(zacatek), zacatek + long(text.toUtf8().size()));
    e->SendScintilla(SB::SCI_SCROLLRANGE, u(zacatek + long(text.toUtf8().size())), zacatek);
    e->setFocus();
}
