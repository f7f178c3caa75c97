/*
 * Sets up the SQL editors, their syntax highlighting and the SQL templates. vytvorEditory gives
 * every editor in SynEdit the shared lexer SynSQLSyn1 and completion from the database, while the
 * log and table-listing editors get only the lexer. Nastavit_Zvyrazneni styles that lexer, so it
 * must run after vytvorEditory has created it. Nastavit_VzorySQL labels the MI actions and stores
 * each template's number in its data. MI1Click reads that number back, fills the template with the
 * current table and inserts it into the editor of the current SQL page.
 */
#include "hlavni/hlavni.h"

#include "dialogy/hranice_prikazu.h"
#include "editor/doplnovani_editoru.h"
#include "editor/editor_sql.h"

#include "sql/vzory.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

void THlavni::vytvorEditory()
{
    SynSQLSyn1 = new TSQLZvyrazneni(this);
    for (QsciScintilla* e : SynEdit) {
        Nastavit_Editor(e, SynSQLSyn1);
        // The editor gets a function rather than a word list, so completion reflects whatever
        // database is open when it is asked.
        Nastavit_Doplnovani(e, [this] { return Doplnovani_Databaze(); });
    }
    Nastavit_Editor(SynEdit_log, SynSQLSyn1);
    Nastavit_Editor(SynEdit_tab, SynSQLSyn1);

    // The template button and the template actions run through provedPrikaz, as the other commands
    // do.
    connect(Tl_VzorySQL, &QToolButton::clicked, this, [this] { provedPrikaz([this] { Tl_VzorySQLClick(); }); });
    for (QAction* a : MI)
        connect(a, &QAction::triggered, this, [this, a] { provedPrikaz([this, a] { MI1Click(a); }); });
}

void THlavni::Nastavit_Zvyrazneni()
{
    struct Vzhled {
        TridaTokenu trida;
        QColor barva; // invalid: the editor's ordinary text colour
        bool tucne;
        bool kurziva;
    };
    const QColor zelena(0, 128, 0), hneda(128, 0, 0), namornicka(0, 0, 128), cervena(255, 0, 0);
    const Vzhled vzhledy[] = {
        {TridaTokenu::Komentar, zelena, false, true},
        {TridaTokenu::DatovyTyp, {}, true, false},
        {TridaTokenu::VychoziBalik, {}, true, false},
        {TridaTokenu::Vyjimka, {}, false, true},
        {TridaTokenu::Funkce, {}, true, false},
        {TridaTokenu::Identifikator, hneda, false, false},
        {TridaTokenu::KlicoveSlovo, namornicka, true, false},
        {TridaTokenu::Cislo, cervena, false, false},
        {TridaTokenu::SlovoPLSQL, {}, true, false},
        {TridaTokenu::Mezera, {}, false, false},
        {TridaTokenu::SlovoSQLPlus, {}, true, false},
        {TridaTokenu::Retezec, zelena, false, false},
        {TridaTokenu::Symbol, {}, false, false},
        {TridaTokenu::NazevTabulky, {}, false, false},
        {TridaTokenu::Promenna, {}, false, false},
    };
    // The qualified call uses QsciLexer's own default colour, bypassing any override in
    // TSQLZvyrazneni.
    const QColor obycejna = SynSQLSyn1->QsciLexer::defaultColor();
    for (const Vzhled& v : vzhledy) {
        // The font is built fresh for each class, so bold or italic set for one class does not
        // carry over to the next.
        QFont pismo = SynSQLSyn1->QsciLexer::defaultFont();
        pismo.setBold(v.tucne);
        pismo.setItalic(v.kurziva);
        // One token class can cover several lexer styles, and each of them gets the same colour
        // and font.
        for (int styl : stylyTridy(v.trida)) {
            SynSQLSyn1->setColor(v.barva.isValid() ? v.barva : obycejna, styl);
            SynSQLSyn1->setFont(pismo, styl);
        }
    }
}

void THlavni::Nastavit_VzorySQL()
{
    // MI must hold at least kPocetVzoru actions.
    for (int i = 0; i < kPocetVzoru; ++i) {
        QAction* a = MI[size_t(i)];
        a->setText(Titulek_Vzoru(i));
        a->setData(i); // tag: the template's number
    }
}

void THlavni::Tl_VzorySQLClick()
{
    // The menu opens just below the button's bottom-left corner, in screen coordinates.
    PMenu_SQL->popup(Tl_VzorySQL->mapToGlobal(QPoint(0, Tl_VzorySQL->height())));
}

void THlavni::MI1Click(QAction* Sender)
{
    // The template number comes from the action's data set in Nastavit_VzorySQL. With no table in
    // the list the text is empty.
    const QString text = Vyplneny_Vzor(Sender->data().toInt(), CB_Tabulky->currentText());
    const int strana = PageControlSQL->currentIndex();
    // With no valid page, such as index -1, nothing is inserted.
    if (strana < 0 || strana >= int(SynEdit.size()))
        return;
    QsciScintilla* editor = SynEdit[size_t(strana)];
    // Inserted at the caret; a selection stays in the text. The caret ends
    // behind the last inserted character.
    Zapomenout_Psani(editor);
    const long pozice = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const QByteArray utf8 = text.toUtf8();
    editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(pozice), utf8.constData());
    // Scintilla positions count UTF-8 bytes, so the caret moves by the byte length. For example,
    // at 10 with "SELECT č" (9 bytes) it ends at 19.
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(pozice + utf8.size()));
}
