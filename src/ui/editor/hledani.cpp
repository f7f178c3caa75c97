/*
 * Builds the two rows of the strip, then carries out each search step on the editor that m_zdroj
 * returns at the moment of the call. A step first works out its range with rozsah: the whole text,
 * or the part marked with the OblastHledani indicator. It then runs QScintilla's findFirst through
 * najdi and keeps only matches inside that range. dalsi wraps round once and puts the user's
 * selection back when nothing fits. nahradit replaces only a selection that is itself a match, and
 * nahraditVse loops inside one undo action, stretching the range by each length change. The strip
 * remembers which editor holds the marked part (m_oznaceny) and the selection seen when the strip
 * opened, which oznacRozsah prefers over the current one.
 */
#include "editor/hledani.h"

#include "editor/editor_sql.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using SB = QsciScintillaBase;

// Sends a Scintilla message without arguments and returns its result as long; here it reads
// positions and lengths, which are byte offsets.
long pozice(QsciScintilla* e, unsigned zprava)
{
    return e->SendScintilla(zprava);
}

} // namespace

PruhHledani::PruhHledani(std::function<QsciScintilla*()> zdroj, QWidget* rodic)
    : QWidget(rodic), m_zdroj(std::move(zdroj))
{
    setObjectName(QStringLiteral("PruhHledani"));
    auto* svisle = new QVBoxLayout(this);
    svisle->setContentsMargins(4, 2, 4, 2);
    svisle->setSpacing(2);

    auto* hledani = new QHBoxLayout;
    hledani->setSpacing(4);
    auto* popis = new QLabel(QStringLiteral("Hledat:"), this);
    Ed_Hledat = new QLineEdit(this);
    Ed_Hledat->setObjectName(QStringLiteral("Ed_Hledat"));
    Ed_Hledat->setClearButtonEnabled(true);
    popis->setBuddy(Ed_Hledat);
    Tl_Predchozi = new QPushButton(QStringLiteral("Předchozí"), this);
    Tl_Predchozi->setObjectName(QStringLiteral("Tl_Predchozi"));
    Tl_Predchozi->setToolTip(QStringLiteral("Najít předchozí (Shift+F3)"));
    Tl_Dalsi = new QPushButton(QStringLiteral("Další"), this);
    Tl_Dalsi->setObjectName(QStringLiteral("Tl_Dalsi"));
    Tl_Dalsi->setToolTip(QStringLiteral("Najít další (F3)"));
    CB_Velikost = new QCheckBox(QStringLiteral("Velikost písmen"), this);
    CB_Velikost->setObjectName(QStringLiteral("CB_Velikost"));
    CB_Velikost->setToolTip(QStringLiteral("Rozlišovat velká a malá písmena"));
    CB_CelaSlova = new QCheckBox(QStringLiteral("Celá slova"), this);
    CB_CelaSlova->setObjectName(QStringLiteral("CB_CelaSlova"));
    CB_Regularni = new QCheckBox(QStringLiteral("Regulární výraz"), this);
    CB_Regularni->setObjectName(QStringLiteral("CB_Regularni"));
    CB_VeVyberu = new QCheckBox(QStringLiteral("Jen ve výběru"), this);
    CB_VeVyberu->setObjectName(QStringLiteral("CB_VeVyberu"));
    CB_VeVyberu->setToolTip(QStringLiteral("Hledat a nahrazovat jen v textu, který byl vybrán při zaškrtnutí"));
    Tl_Zavrit = new QToolButton(this);
    Tl_Zavrit->setObjectName(QStringLiteral("Tl_ZavritHledani"));
    Tl_Zavrit->setText(QStringLiteral("✕"));
    Tl_Zavrit->setAutoRaise(true);
    Tl_Zavrit->setToolTip(QStringLiteral("Zavřít (Esc)"));
    hledani->addWidget(popis);
    hledani->addWidget(Ed_Hledat, 1);
    hledani->addWidget(Tl_Predchozi);
    hledani->addWidget(Tl_Dalsi);
    hledani->addWidget(CB_Velikost);
    hledani->addWidget(CB_CelaSlova);
    hledani->addWidget(CB_Regularni);
    hledani->addWidget(CB_VeVyberu);
    La_Vysledek = new QLabel(this);
    La_Vysledek->setObjectName(QStringLiteral("La_Vysledek"));
    hledani->addWidget(La_Vysledek);
    hledani->addWidget(Tl_Zavrit);
    svisle->addLayout(hledani);

    m_radekNahrazeni = new QWidget(this);
    auto* nahrazeni = new QHBoxLayout(m_radekNahrazeni);
    nahrazeni->setContentsMargins(0, 0, 0, 0);
    nahrazeni->setSpacing(4);
    auto* popisN = new QLabel(QStringLiteral("Nahradit:"), m_radekNahrazeni);
    // Each label is made at least as wide as the other's hint, so both are as wide as the wider
    // one and the two fields begin at the same x.
    popisN->setMinimumWidth(popis->sizeHint().width());
    popis->setMinimumWidth(popisN->sizeHint().width());
    Ed_Nahradit = new QLineEdit(m_radekNahrazeni);
    Ed_Nahradit->setObjectName(QStringLiteral("Ed_Nahradit"));
    popisN->setBuddy(Ed_Nahradit);
    Tl_Nahradit = new QPushButton(QStringLiteral("Nahradit"), m_radekNahrazeni);
    Tl_Nahradit->setObjectName(QStringLiteral("Tl_Nahradit"));
    Tl_NahraditVse = new QPushButton(QStringLiteral("Nahradit vše"), m_radekNahrazeni);
    Tl_NahraditVse->setObjectName(QStringLiteral("Tl_NahraditVse"));

    nahrazeni->addWidget(popisN);
    nahrazeni->addWidget(Ed_Nahradit, 1);
    nahrazeni->addWidget(Tl_Nahradit);
    nahrazeni->addWidget(Tl_NahraditVse);
    nahrazeni->addStretch(1);
    svisle->addWidget(m_radekNahrazeni);

    // A click on a button or an option leaves the keyboard where it was.
    for (QPushButton* t : {Tl_Predchozi, Tl_Dalsi, Tl_Nahradit, Tl_NahraditVse}) {
        // No button becomes the one Enter presses; Enter in the two fields is handled by
        // eventFilter instead.
        t->setAutoDefault(false);
        t->setFocusPolicy(Qt::TabFocus);
    }
    for (QCheckBox* c : {CB_Velikost, CB_CelaSlova, CB_Regularni, CB_VeVyberu})
        c->setFocusPolicy(Qt::TabFocus);
    // The close button takes no focus at all, not even by Tab; Esc does the same job.
    Tl_Zavrit->setFocusPolicy(Qt::NoFocus);
    Ed_Nahradit->setToolTip(QStringLiteral("V regulárním výrazu znamená \\1 až \\9 text skupiny v závorkách."));
    // Tab goes from the text to find to its replacement.
    QWidget::setTabOrder(Ed_Hledat, Ed_Nahradit);
    QWidget::setTabOrder(Ed_Nahradit, Tl_Predchozi);
    QWidget::setTabOrder(Tl_Predchozi, Tl_Dalsi);
    QWidget::setTabOrder(Tl_Dalsi, Tl_Nahradit);
    QWidget::setTabOrder(Tl_Nahradit, Tl_NahraditVse);
    QWidget::setTabOrder(Tl_NahraditVse, CB_Velikost);
    QWidget::setTabOrder(CB_Velikost, CB_CelaSlova);
    QWidget::setTabOrder(CB_CelaSlova, CB_Regularni);
    QWidget::setTabOrder(CB_Regularni, CB_VeVyberu);
    connect(Tl_Dalsi, &QPushButton::clicked, this, [this] { dalsi(true); });
    connect(Tl_Predchozi, &QPushButton::clicked, this, [this] { dalsi(false); });
    connect(Tl_Nahradit, &QPushButton::clicked, this, [this] { nahradit(); });
    connect(Tl_NahraditVse, &QPushButton::clicked, this, [this] { nahraditVse(); });
    connect(Tl_Zavrit, &QToolButton::clicked, this, [this] { zavri(); });
    // textEdited comes only from the user's typing, not from setText in otevri, so opening the
    // strip with a selection does not search by itself.
    connect(Ed_Hledat, &QLineEdit::textEdited, this, [this] { hledatPriPsani(); });
    connect(CB_VeVyberu, &QCheckBox::toggled, this, [this](bool zapnuto) { oznacRozsah(zapnuto); });
    // Enter, Shift+Enter and Esc in the two fields reach eventFilter before the fields handle
    // them.
    Ed_Hledat->installEventFilter(this);
    Ed_Nahradit->installEventFilter(this);
    hide();
}

void PruhHledani::otevri(bool nahrazovat)
{
    // With no editor the saved selection is {0, 0}, which oznacRozsah treats as no selection.
    QsciScintilla* e = m_zdroj();
    // The selection as the user left it: "Jen ve výběru" keeps to it even
    // when the search has moved the selection since.
    m_editorPriOtevreni = e;
    m_vyberPriOtevreni = e ? Rozsah{pozice(e, SB::SCI_GETSELECTIONSTART), pozice(e, SB::SCI_GETSELECTIONEND)}
                           : Rozsah{0, 0};
    if (e && e->hasSelectedText()) {
        const QString vybrane = e->selectedText();
        // With the option already ticked, the selection becomes the new marked part rather than
        // the text to find; a selection spanning lines never goes into the one-line field.
        if (CB_VeVyberu->isChecked())
            oznacRozsah(true);
        else if (!vybrane.contains(QLatin1Char('\n')) && !vybrane.contains(QLatin1Char('\r')))
            Ed_Hledat->setText(vybrane);
    }
    // The replace row shows only for Ctrl+H; a later Ctrl+F hides it again.
    m_radekNahrazeni->setVisible(nahrazovat);
    La_Vysledek->clear();
    show();
    Ed_Hledat->setFocus(Qt::ShortcutFocusReason);
    Ed_Hledat->selectAll();
}

void PruhHledani::zavri()
{
    hide();
    if (QsciScintilla* e = m_zdroj())
        e->setFocus(Qt::OtherFocusReason);
}

void PruhHledani::hlaseni(const QString& text, bool chyba)
{
    La_Vysledek->setText(text);
    // Errors show in red; an empty style sheet returns to the normal colour.
    La_Vysledek->setStyleSheet(chyba ? QStringLiteral("color: #c00000;") : QString());
}

PruhHledani::Rozsah PruhHledani::rozsah(QsciScintilla* e) const
{
    const long delka = pozice(e, SB::SCI_GETLENGTH);
    // The whole text is searched when the option is off, or when the marked part belongs to
    // another editor, as after a tab switch.
    if (!CB_VeVyberu->isChecked() || e != m_oznaceny)
        return {0, delka};
    const auto i = static_cast<unsigned long>(indikator::OblastHledani);
    // If position 0 is marked, the part starts there; otherwise INDICATOREND from 0 skips the
    // unmarked run. Example: text of 50 bytes with 10..20 marked gives od 10, then INDICATOREND
    // from 10 gives 20, so {10, 20}. Only the first marked run counts.
    const long od = e->SendScintilla(SB::SCI_INDICATORVALUEAT, i, 0L) ? 0
                                                                        : e->SendScintilla(SB::SCI_INDICATOREND, i, 0L);
    // When no marked run remains, od reaches the length and the range is empty at the end of the
    // text.
    if (od >= delka)
        return {delka, delka};
    return {od, e->SendScintilla(SB::SCI_INDICATOREND, i, od)};
}

void PruhHledani::oznacRozsah(bool vyber)
{
    const auto i = static_cast<unsigned long>(indikator::OblastHledani);
    // The old mark is cleared over the whole text of its editor first, so at most one editor
    // carries it.
    if (m_oznaceny) {
        m_oznaceny->SendScintilla(SB::SCI_SETINDICATORCURRENT, i);
        m_oznaceny->SendScintilla(SB::SCI_INDICATORCLEARRANGE, 0UL, pozice(m_oznaceny, SB::SCI_GETLENGTH));
        m_oznaceny = nullptr;
    }
    QsciScintilla* e = m_zdroj();
    // Unticking the option only clears the mark.
    if (!vyber || !e)
        return;
    long od = pozice(e, SB::SCI_GETSELECTIONSTART);
    long po = pozice(e, SB::SCI_GETSELECTIONEND);
    // The selection from opening time wins if it is in the same editor, is not empty and still
    // lies within the text, since searching since then has moved the selection onto matches.
    if (e == m_editorPriOtevreni && m_vyberPriOtevreni.od != m_vyberPriOtevreni.po
        && m_vyberPriOtevreni.po <= pozice(e, SB::SCI_GETLENGTH)) {
        od = m_vyberPriOtevreni.od;
        po = m_vyberPriOtevreni.po;
    }
    // setChecked(false) emits toggled and calls this method again with false; that call returns at
    // once because m_oznaceny is already null, so the message stays.
    if (od == po) {
        hlaseni(QStringLiteral("Nejprve vyberte text, ve kterém se má hledat."), true);
        CB_VeVyberu->setChecked(false);
        return;
    }
    e->SendScintilla(SB::SCI_SETINDICATORCURRENT, i);
    // FILLRANGE takes a start and a length: a selection of 10..20 fills 10 bytes from 10.
    e->SendScintilla(SB::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(od), po - od);
    m_oznaceny = e;
    hlaseni(QString());
}

bool PruhHledani::spatnyVyraz(QsciScintilla* e)
{
    // The editor keeps the error of a regular expression it cannot read.
    const long stav = e->SendScintilla(SB::SCI_GETSTATUS);
    // Status 0 means no error; any other value is reset so the next search does not see it again.
    if (stav == 0)
        return false;
    e->SendScintilla(SB::SCI_SETSTATUS, 0UL);
    hlaseni(QStringLiteral("Neplatný regulární výraz."), true);
    return true;
}

bool PruhHledani::najdi(QsciScintilla* e, long od, bool dopredu, Rozsah r)
{
    int radek = 0, index = 0;
    // findFirst wants a line and an index, so the byte position is converted first.
    e->lineIndexFromPosition(int(od), &radek, &index);
    const bool re = CB_Regularni->isChecked();
    // Wrapping is off because dalsi wraps within the range itself; show is on, so a match becomes
    // the selection even when it falls outside the range.
    if (!e->findFirst(Ed_Hledat->text(), re, CB_Velikost->isChecked(), CB_CelaSlova->isChecked(), false,
                      dopredu, radek, index, true, false, re))
        return false;
    const long zacatek = pozice(e, SB::SCI_GETSELECTIONSTART);
    const long konec = pozice(e, SB::SCI_GETSELECTIONEND);
    // Example: range {10, 20} and a match at 18..22 give false, although the editor now selects
    // 18..22.
    return zacatek >= r.od && konec <= r.po;
}

bool PruhHledani::dalsi(bool dopredu)
{
    QsciScintilla* e = m_zdroj();
    if (!e)
        return false;
    if (Ed_Hledat->text().isEmpty()) {
        // With nothing to find the strip opens; it keeps the replace row only if the strip is
        // showing with that row.
        otevri(m_radekNahrazeni->isVisible() && isVisible());
        return false;
    }
    const Rozsah r = rozsah(e);
    const long vyberOd = pozice(e, SB::SCI_GETSELECTIONSTART);
    const long vyberPo = pozice(e, SB::SCI_GETSELECTIONEND);
    // Forward starts at the selection's end so the current match is skipped; backward starts at
    // its start. Example: selection 5..8, range {10, 20}, forward gives od = 10.
    long od = qBound(r.od, dopredu ? vyberPo : vyberOd, r.po);
    hlaseni(QString());
    if (najdi(e, od, dopredu, r)) {
        e->ensureCursorVisible();
        return true;
    }
    // A regular expression that cannot be read fails both tries, so it is reported before
    // wrapping.
    if (spatnyVyraz(e))
        return false;
    // Round the end (the start) of the text or of the marked part.
    od = dopredu ? r.od : r.po;
    if (najdi(e, od, dopredu, r)) {
        e->ensureCursorVisible();
        hlaseni(dopredu ? QStringLiteral("Hledání pokračovalo od začátku.")
                        : QStringLiteral("Hledání pokračovalo od konce."));
        return true;
    }
    // najdi may have left a match outside the range selected, so the user's selection is put back.
    e->SendScintilla(SB::SCI_SETSEL, static_cast<unsigned long>(vyberOd), vyberPo);
    hlaseni(QStringLiteral("Text „%1“ nebyl nalezen.").arg(Ed_Hledat->text()), true);
    return false;
}

void PruhHledani::hledatPriPsani()
{
    QsciScintilla* e = m_zdroj();
    // Regular expressions are not searched while typing; F3 or Enter runs them.
    if (!e || Ed_Hledat->text().isEmpty() || CB_Regularni->isChecked())
        return;
    // From where the match being typed begins, so that it grows in place.
    e->SendScintilla(SB::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pozice(e, SB::SCI_GETSELECTIONSTART)));
    dalsi(true);
}

void PruhHledani::nahradit()
{
    QsciScintilla* e = m_zdroj();
    if (!e || Ed_Hledat->text().isEmpty())
        return;
    const Rozsah r = rozsah(e);
    const long od = pozice(e, SB::SCI_GETSELECTIONSTART);
    const long po = pozice(e, SB::SCI_GETSELECTIONEND);
    // The selection is replaced only when it is a match itself.
    if (od != po && najdi(e, od, true, r) && pozice(e, SB::SCI_GETSELECTIONSTART) == od
        && pozice(e, SB::SCI_GETSELECTIONEND) == po) {
        e->replace(Ed_Nahradit->text());
        // novyKonec minus po is how much the text grew or shrank.
        const long novyKonec = pozice(e, SB::SCI_GETSELECTIONEND);
        if (e == m_oznaceny) {
            const auto i = static_cast<unsigned long>(indikator::OblastHledani);
            e->SendScintilla(SB::SCI_SETINDICATORCURRENT, i);
            // Example: marked {10, 30}, match 12..15 replaced by five bytes gives novyKonec 17,
            // and the part is filled again as 10..32.
            e->SendScintilla(SB::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(r.od),
                             r.po + (novyKonec - po) - r.od);
        }
        // The caret after the replacement makes dalsi go on behind it, never into the text just
        // put in.
        e->SendScintilla(SB::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(novyKonec));
    } else {
        // The selection is not a match, so it is put back; dalsi then selects the next match after
        // it.
        e->SendScintilla(SB::SCI_SETSEL, static_cast<unsigned long>(od), po);
    }
    dalsi(true);
}

int PruhHledani::nahraditVse()
{
    QsciScintilla* e = m_zdroj();
    if (!e || Ed_Hledat->text().isEmpty())
        return 0;
    Rozsah r = rozsah(e);
    const long vyberOd = pozice(e, SB::SCI_GETSELECTIONSTART);
    const long vyberPo = pozice(e, SB::SCI_GETSELECTIONEND);
    int nahrazeno = 0;
    long od = r.od;
    // All replacements form one step of undo.
    e->beginUndoAction();
    while (od <= r.po && najdi(e, od, true, r)) {
        const long zacatek = pozice(e, SB::SCI_GETSELECTIONSTART);
        const long konec = pozice(e, SB::SCI_GETSELECTIONEND);
        e->replace(Ed_Nahradit->text());
        const long novyKonec = pozice(e, SB::SCI_GETSELECTIONEND);
        // The range end follows each length change. Example: range {0, 100}, "ab" at 10..12
        // becomes "xyz", novyKonec is 13 and r.po becomes 101.
        r.po += novyKonec - konec;
        ++nahrazeno;
        od = novyKonec;
        // An empty match (a regular expression such as "x*") moves on by a
        // character, so that it is replaced once.
        if (zacatek == konec) {
            // An empty match at the range end stops the loop, since moving past it would leave the
            // range.
            if (od >= r.po)
                break;
            // POSITIONAFTER moves by a whole character, which may span several UTF-8 bytes.
            od = e->SendScintilla(SB::SCI_POSITIONAFTER, static_cast<unsigned long>(od));
        }
    }
    e->endUndoAction();
    // With nothing replaced, the selection that najdi moved is put back, and the message names
    // either the bad expression or the missing text.
    if (nahrazeno == 0) {
        e->SendScintilla(SB::SCI_SETSEL, static_cast<unsigned long>(vyberOd), vyberPo);
        if (!spatnyVyraz(e))
            hlaseni(QStringLiteral("Text „%1“ nebyl nalezen.").arg(Ed_Hledat->text()), true);
        return 0;
    }
    // The marked part is set again to its new extent and selected.
    if (e == m_oznaceny) {
        const auto i = static_cast<unsigned long>(indikator::OblastHledani);
        e->SendScintilla(SB::SCI_SETINDICATORCURRENT, i);
        e->SendScintilla(SB::SCI_INDICATORCLEARRANGE, 0UL, pozice(e, SB::SCI_GETLENGTH));
        e->SendScintilla(SB::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(r.od), r.po - r.od);
        e->SendScintilla(SB::SCI_SETSEL, static_cast<unsigned long>(r.od), r.po);
    } else {
        // Otherwise the caret goes after the last replacement.
        e->SendScintilla(SB::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(od));
    }
    // The count is written in the user's locale.
    hlaseni(QStringLiteral("Nahrazeno: %1").arg(QLocale().toString(nahrazeno)));
    return nahrazeno;
}

void PruhHledani::keyPressEvent(QKeyEvent* udalost)
{
    // Esc reaches the strip here from its own widgets that leave the key unhandled, such as the
    // check boxes.
    if (udalost->key() == Qt::Key_Escape && udalost->modifiers() == Qt::NoModifier) {
        zavri();
        return;
    }
    QWidget::keyPressEvent(udalost);
}

void PruhHledani::hlidejEditor(QsciScintilla* e)
{
    // Keys typed in the editor now pass through eventFilter first.
    e->installEventFilter(this);
}

bool PruhHledani::eventFilter(QObject* objekt, QEvent* udalost)
{
    if (udalost->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(udalost);
        auto* editor = qobject_cast<QsciScintilla*>(objekt);
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
            // In the editor, Esc closes its own list first.
            if (editor && (!isVisible() || editor->SendScintilla(SB::SCI_AUTOCACTIVE)))
                return false;
            zavri();
            return true;
        }
        // Other keys in the editor go to it unchanged.
        if (editor)
            return false;
        // Enter in the replace field replaces; in the find field Enter finds forward and
        // Shift+Enter backward.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (objekt == Ed_Nahradit)
                nahradit();
            else
                dalsi(!(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(objekt, udalost);
}
