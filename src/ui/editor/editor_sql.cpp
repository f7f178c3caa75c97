#include "editor/editor_sql.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QScreen>

namespace {

// Keywords: SQLite's own keyword list, less the words shown as data types.
constexpr char kKlicovaSlova[] =
    "abort action add after all alter always analyze and as asc attach autoincrement before "
    "begin between by cascade case cast check collate column commit conflict constraint create "
    "cross current current_date current_time current_timestamp database default deferrable "
    "deferred delete desc detach distinct do drop each else end escape except exclude exclusive "
    "exists explain fail filter first following for foreign from full generated glob group "
    "groups having if ignore immediate in index indexed initially inner insert instead "
    "intersect into is isnull join key last left like limit match materialized natural no not "
    "nothing notnull null nulls of offset on or order others outer over partition plan pragma "
    "preceding primary query raise range recursive references regexp reindex release rename "
    "replace restrict returning right rollback row rows savepoint select set table temp "
    "temporary then ties to transaction trigger unbounded union unique update using vacuum "
    "values view virtual when where window with without";

// Data types: the type names SQLite and Transact-SQL databases declare.
constexpr char kDatoveTypy[] =
    "bigint binary bit blob bool boolean char character clob date datetime datetime2 decimal "
    "double float image int int2 int8 integer long mediumint money nchar ntext numeric "
    "nvarchar precision real smalldatetime smallint smallmoney text time timestamp tinyint "
    "uniqueidentifier unsigned varbinary varchar varying";

// Functions: SQLite's core, date, aggregate, window, math and JSON functions.
constexpr char kFunkce[] =
    "abs acos acosh asin asinh atan atan2 atanh avg ceil ceiling changes coalesce concat "
    "concat_ws cos cosh count cume_dist degrees dense_rank exp first_value floor format "
    "group_concat hex ifnull iif instr json json_array json_array_length json_each "
    "json_extract json_group_array json_group_object json_insert json_object json_patch "
    "json_quote json_remove json_replace json_set json_tree json_type json_valid julianday "
    "lag last_insert_rowid last_value lead length likelihood likely ln load_extension log "
    "log10 log2 lower ltrim max min mod nth_value ntile nullif octet_length percent_rank pi "
    "pow power printf quote radians random randomblob rank round row_number rtrim sign sin "
    "sinh soundex sqlite_compileoption_get sqlite_compileoption_used sqlite_offset "
    "sqlite_source_id sqlite_version sqrt strftime string_agg substr substring sum tan tanh "
    "timediff total total_changes trim trunc typeof unhex unicode unixepoch unlikely upper "
    "zeroblob";

QFont pismoEditoru()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // 13 pixels high. QScintilla takes font sizes in points only.
    const QScreen* obrazovka = QGuiApplication::primaryScreen();
    const qreal dpi = obrazovka ? obrazovka->logicalDotsPerInchY() : 96.0;
    f.setPointSizeF(13.0 * 72.0 / (dpi > 0 ? dpi : 96.0));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace

TSQLZvyrazneni::TSQLZvyrazneni(QObject* rodic) : QsciLexerSQL(rodic)
{
    setObjectName(QStringLiteral("SynSQLSyn1"));
    const QFont pismo = pismoEditoru();
    setDefaultFont(pismo);
    setFont(pismo);
    // `name` is an identifier, as SQLite reads it.
    setQuotedIdentifiers(true);
}

// Keyword sets of the lexer and the token class each one shows:
//   1 keywords, 2 table names (left empty: no word is coloured as a table),
//   4 SQL*Plus words, 5 default packages and PL/SQL words, 6 data types,
//   7 functions, 8 exceptions. SQL*Plus words, PL/SQL words, default packages
//   and exceptions belong to Oracle's dialects and have no words here; their
//   classes keep their look for the lexer's own use (SQL*Plus comments and
//   prompts).
const char* TSQLZvyrazneni::keywords(int sada) const
{
    switch (sada) {
    case 1:
        return kKlicovaSlova;
    case 6:
        return kDatoveTypy;
    case 7:
        return kFunkce;
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
        return "";
    default:
        return nullptr;
    }
}

QString TSQLZvyrazneni::description(int styl) const
{
    // The lexer styles set 2 but has no name for it; a name makes it a style
    // of this highlighter like the others.
    if (styl == 16)
        return QStringLiteral("Table name");
    return QsciLexerSQL::description(styl);
}

QList<int> stylyTridy(TridaTokenu trida)
{
    using L = QsciLexerSQL;
    switch (trida) {
    case TridaTokenu::Komentar:
        return {L::Comment, L::CommentLine, L::CommentDoc, L::CommentLineHash, L::PlusComment,
                L::CommentDocKeyword, L::CommentDocKeywordError};
    case TridaTokenu::DatovyTyp:
        return {L::KeywordSet6};
    case TridaTokenu::VychoziBalik:
    case TridaTokenu::SlovoPLSQL:
        return {L::KeywordSet5};
    case TridaTokenu::Vyjimka:
        return {L::KeywordSet8};
    case TridaTokenu::Funkce:
        return {L::KeywordSet7};
    case TridaTokenu::Identifikator:
        return {L::Identifier, L::QuotedIdentifier};
    case TridaTokenu::KlicoveSlovo:
        return {L::Keyword};
    case TridaTokenu::Cislo:
        return {L::Number};
    case TridaTokenu::Mezera:
        return {L::Default};
    case TridaTokenu::SlovoSQLPlus:
        return {L::PlusKeyword, L::PlusPrompt};
    case TridaTokenu::Retezec:
        return {L::SingleQuotedString, L::DoubleQuotedString};
    case TridaTokenu::Symbol:
        return {L::Operator, L::QuotedOperator};
    case TridaTokenu::NazevTabulky:
        return {16};
    case TridaTokenu::Promenna:
        // The lexer knows no variables: @name, :name and $name are read as a
        // plain or symbol character followed by an identifier.
        return {};
    }
    return {};
}

namespace {

using SB = QsciScintillaBase;

constexpr int kSirkaZalozek = 24;
constexpr int kMinSirkaCisel = 17;
constexpr int kSirkaZmen = 4;
constexpr int kSirkaSbalovani = 10;

const QColor kZmeneno(252, 233, 0);
const QColor kUlozeno(0, 128, 0);
const QColor kSeda(128, 128, 128);
const QColor kCervena(220, 0, 0);

// Keeps an editor's change marks and line-number width, and trims the blanks
// the user typed at the end of a line once the caret leaves it.
class Hlidac : public QObject {
public:
    explicit Hlidac(QsciScintilla* editor) : QObject(editor), m_editor(editor)
    {
        setObjectName(QStringLiteral("hlidacEditoru"));
        connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, &Hlidac::zmena);
        connect(editor, &QsciScintillaBase::SCN_CHARADDED, this, &Hlidac::znak);
        // The caret moves while the editor repaints; the text is trimmed after.
        connect(editor, &QsciScintilla::cursorPositionChanged, this, &Hlidac::kurzor,
                Qt::QueuedConnection);
        connect(editor, &QsciScintilla::linesChanged, this, &Hlidac::sirkaCisel);
        sirkaCisel();

        // QScintilla gives the bracket styles the font of the lexer's bracket
        // style whenever that changes; a matched pair is then made bold again.
        if (QsciLexer* lexer = editor->lexer())
            connect(lexer, &QsciLexer::fontChanged, this, [this, lexer](const QFont&, int styl) {
                if (styl == lexer->braceStyle())
                    tucneZavorky();
            });
        tucneZavorky();
    }

    void tucneZavorky()
    {
        m_editor->SendScintilla(SB::SCI_STYLESETBOLD, SB::STYLE_BRACELIGHT, 1L);
        m_editor->SendScintilla(SB::SCI_STYLESETBOLD, SB::STYLE_BRACEBAD, 0L);
    }

    void sirkaCisel()
    {
        const int radku = qMax(1, m_editor->lines());
        const QByteArray vzor(qMax(2, int(QString::number(radku).size())), '9');
        const long sirka = m_editor->SendScintilla(SB::SCI_TEXTWIDTH, SB::STYLE_LINENUMBER, vzor.constData());
        m_editor->setMarginWidth(okraj::Cisla, qMax(kMinSirkaCisel, int(sirka) + 2));
    }

    void zapomen() { m_editor->markerDeleteAll(znacka::Psani); }

    // The marks of an error are in the text until it changes.
    void oznacenaChyba() { m_chyba = true; }
    void smazChybu()
    {
        const long delka = m_editor->SendScintilla(SB::SCI_GETLENGTH);
        for (int i : {indikator::ChybnyPrikaz, indikator::ChybnyToken}) {
            m_editor->SendScintilla(SB::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(i));
            m_editor->SendScintilla(SB::SCI_INDICATORCLEARRANGE, 0UL, delka);
        }
        m_chyba = false;
    }

private:
    long radekPozice(long pozice) const
    {
        return m_editor->SendScintilla(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pozice));
    }

    void zmena(int pozice, int druh, const char* text, int delka, int pridanoRadku, int, int, int,
               int, int)
    {
        if (!(druh & (SB::SC_MOD_INSERTTEXT | SB::SC_MOD_DELETETEXT)))
            return;
        if (m_chyba)
            smazChybu();
        if (m_editor->length() == 0) {
            // Emptied: a fresh start without marks.
            for (int z : {znacka::Zmeneno, znacka::Ulozeno, znacka::Psani})
                m_editor->markerDeleteAll(z);
            return;
        }
        const long prvni = radekPozice(pozice);
        long posledni = prvni;
        if (druh & SB::SC_MOD_INSERTTEXT) {
            posledni = prvni + qMax(0, pridanoRadku);
            // Text ending with a line break put in front of a line leaves that
            // line as it was.
            const bool naZacatku = m_editor->SendScintilla(SB::SCI_POSITIONFROMLINE,
                                                           static_cast<unsigned long>(prvni)) == pozice;
            if (pridanoRadku > 0 && naZacatku && text && delka > 0
                && (text[delka - 1] == '\n' || text[delka - 1] == '\r'))
                --posledni;
        }
        for (long r = prvni; r <= posledni; ++r) {
            const int radek = int(r);
            const unsigned znacky = m_editor->markersAtLine(radek);
            if (znacky & (1u << znacka::Ulozeno))
                m_editor->markerDelete(radek, znacka::Ulozeno);
            if (!(znacky & (1u << znacka::Zmeneno)))
                m_editor->markerAdd(radek, znacka::Zmeneno);
        }
    }

    int radekKurzoru() const
    {
        int radek = 0, sloupec = 0;
        m_editor->getCursorPosition(&radek, &sloupec);
        return radek;
    }

    int radekPsani() const { return m_editor->markerFindNext(0, 1u << znacka::Psani); }

    void znak(int znak)
    {
        const int radek = radekKurzoru();
        const int psano = radekPsani();
        if (psano >= 0 && psano != radek)
            orizni(psano);
        if ((znak == ' ' || znak == '\t') && radekPsani() < 0)
            m_editor->markerAdd(radek, znacka::Psani);
    }

    void kurzor()
    {
        // Queued: the caret may have moved on since, so ask where it is now.
        const int psano = radekPsani();
        if (psano >= 0 && psano != radekKurzoru())
            orizni(psano);
    }

    void orizni(int radek)
    {
        m_editor->markerDelete(radek, znacka::Psani);
        const auto r = static_cast<unsigned long>(radek);
        const long zacatek = m_editor->SendScintilla(SB::SCI_POSITIONFROMLINE, r);
        const long konec = m_editor->SendScintilla(SB::SCI_GETLINEENDPOSITION, r);
        long od = konec;
        while (od > zacatek) {
            const long c = m_editor->SendScintilla(SB::SCI_GETCHARAT, static_cast<unsigned long>(od - 1));
            if (c != ' ' && c != '\t')
                break;
            --od;
        }
        if (od < konec)
            m_editor->SendScintilla(SB::SCI_DELETERANGE, static_cast<unsigned long>(od), konec - od);
    }

    QsciScintilla* m_editor;
    bool m_chyba = false;
};

Hlidac* hlidac(QsciScintilla* editor)
{
    return static_cast<Hlidac*>(
        editor->findChild<QObject*>(QStringLiteral("hlidacEditoru"), Qt::FindDirectChildrenOnly));
}

} // namespace

void Nastavit_Editor(QsciScintilla* editor, QsciLexer* zvyrazneni)
{
    const QFont pismo = zvyrazneni->defaultFont();
    editor->setUtf8(true);
    editor->setFont(pismo);
    editor->setLexer(zvyrazneni);

    // Left gutter: bookmarks, line numbers, change marks, separator, folding.
    const QColor plocha = QApplication::palette().color(QPalette::Button);
    editor->setMargins(6);
    editor->setMarginsFont(pismo);
    editor->setMarginsBackgroundColor(plocha);

    editor->setMarginType(okraj::Zalozky, QsciScintilla::SymbolMargin);
    editor->setMarginWidth(okraj::Zalozky, kSirkaZalozek);
    editor->setMarginMarkerMask(okraj::Zalozky, 1 << znacka::Zalozka);
    editor->markerDefine(QsciScintilla::Bookmark, znacka::Zalozka);

    editor->setMarginType(okraj::Cisla, QsciScintilla::NumberMargin);
    editor->setMarginMarkerMask(okraj::Cisla, 0);

    editor->setMarginType(okraj::Zmeny, QsciScintilla::SymbolMargin);
    editor->setMarginWidth(okraj::Zmeny, kSirkaZmen);
    editor->setMarginMarkerMask(okraj::Zmeny, (1 << znacka::Zmeneno) | (1 << znacka::Ulozeno));
    editor->markerDefine(QsciScintilla::FullRectangle, znacka::Zmeneno);
    editor->setMarkerBackgroundColor(kZmeneno, znacka::Zmeneno);
    editor->setMarkerForegroundColor(kZmeneno, znacka::Zmeneno);
    editor->markerDefine(QsciScintilla::FullRectangle, znacka::Ulozeno);
    editor->setMarkerBackgroundColor(kUlozeno, znacka::Ulozeno);
    editor->setMarkerForegroundColor(kUlozeno, znacka::Ulozeno);
    editor->markerDefine(QsciScintilla::Invisible, znacka::Psani);

    editor->setMarginType(okraj::OddelovacSvetly, QsciScintilla::SymbolMarginColor);
    editor->setMarginBackgroundColor(okraj::OddelovacSvetly, Qt::white);
    editor->setMarginWidth(okraj::OddelovacSvetly, 1);
    editor->setMarginMarkerMask(okraj::OddelovacSvetly, 0);
    editor->setMarginType(okraj::OddelovacCara, QsciScintilla::SymbolMarginColor);
    editor->setMarginBackgroundColor(okraj::OddelovacCara, kSeda);
    editor->setMarginWidth(okraj::OddelovacCara, 1);
    editor->setMarginMarkerMask(okraj::OddelovacCara, 0);

    editor->setFolding(QsciScintilla::BoxedTreeFoldStyle, okraj::Sbalovani);
    editor->setMarginWidth(okraj::Sbalovani, kSirkaSbalovani);
    editor->setFoldMarginColors(plocha, plocha);
    for (int z = int(SB::SC_MARKNUM_FOLDEREND); z <= int(SB::SC_MARKNUM_FOLDEROPEN); ++z) {
        editor->setMarkerForegroundColor(Qt::white, z);
        editor->setMarkerBackgroundColor(kSeda, z);
    }
    // Folded code: a grey line under the folded block and grey boxed text.
    editor->SendScintilla(SB::SCI_SETFOLDFLAGS, SB::SC_FOLDFLAG_LINEAFTER_CONTRACTED);
    editor->SendScintilla(SB::SCI_FOLDDISPLAYTEXTSETSTYLE, SB::SC_FOLDDISPLAYTEXT_BOXED);
    editor->SendScintilla(SB::SCI_STYLESETFORE, SB::STYLE_FOLDDISPLAYTEXT, kSeda);

    // The marks of a failed run's error.
    editor->SendScintilla(SB::SCI_INDICSETSTYLE, static_cast<unsigned long>(indikator::ChybnyPrikaz),
                          long(SB::INDIC_STRAIGHTBOX));
    editor->SendScintilla(SB::SCI_INDICSETFORE, static_cast<unsigned long>(indikator::ChybnyPrikaz),
                          kCervena);
    editor->SendScintilla(SB::SCI_INDICSETALPHA, static_cast<unsigned long>(indikator::ChybnyPrikaz), 30L);
    editor->SendScintilla(SB::SCI_INDICSETOUTLINEALPHA, static_cast<unsigned long>(indikator::ChybnyPrikaz), 90L);
    editor->SendScintilla(SB::SCI_INDICSETUNDER, static_cast<unsigned long>(indikator::ChybnyPrikaz), 1L);
    editor->SendScintilla(SB::SCI_INDICSETSTYLE, static_cast<unsigned long>(indikator::ChybnyToken),
                          long(SB::INDIC_SQUIGGLE));
    editor->SendScintilla(SB::SCI_INDICSETFORE, static_cast<unsigned long>(indikator::ChybnyToken), kCervena);

    // The part of the text that find and replace keep to.
    editor->SendScintilla(SB::SCI_INDICSETSTYLE, static_cast<unsigned long>(indikator::OblastHledani),
                          long(SB::INDIC_FULLBOX));
    editor->SendScintilla(SB::SCI_INDICSETFORE, static_cast<unsigned long>(indikator::OblastHledani),
                          QColor(0, 90, 200));
    editor->SendScintilla(SB::SCI_INDICSETALPHA, static_cast<unsigned long>(indikator::OblastHledani), 25L);
    editor->SendScintilla(SB::SCI_INDICSETUNDER, static_cast<unsigned long>(indikator::OblastHledani), 1L);

    // No right gutter.
    editor->SendScintilla(SB::SCI_SETMARGINRIGHT, 0UL, 0L);

    // Editing options.
    editor->setAutoIndent(true);
    editor->setIndentationsUseTabs(false);
    editor->setTabIndents(true);
    editor->setBackspaceUnindents(true);
    editor->SendScintilla(SB::SCI_SETVIRTUALSPACEOPTIONS,
                          SB::SCVS_USERACCESSIBLE | SB::SCVS_RECTANGULARSELECTION);
    editor->setCaretLineVisible(false);
    editor->setHotspotForegroundColor(Qt::blue);

    // Bracket highlighting: both brackets of a pair in bold, colours as they
    // were; a bracket without its pair is shown as any other.
    editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    const QColor text = zvyrazneni->defaultColor();
    const QColor papir = zvyrazneni->defaultPaper();
    editor->setMatchedBraceForegroundColor(text);
    editor->setMatchedBraceBackgroundColor(papir);
    editor->setUnmatchedBraceForegroundColor(text);
    editor->setUnmatchedBraceBackgroundColor(papir);

    // QScintilla's own completion stays off: the SQL editors open the list
    // themselves with the names of the database (doplnovani_editoru), the
    // log and the listing none.
    editor->setAutoCompletionSource(QsciScintilla::AcsNone);
    editor->setAutoCompletionThreshold(-1);
    editor->setCallTipsStyle(QsciScintilla::CallTipsNone);

    new Hlidac(editor);
}

void Oznacit_Ulozene(QsciScintilla* editor)
{
    for (int radek = editor->markerFindNext(0, 1u << znacka::Zmeneno); radek >= 0;
         radek = editor->markerFindNext(radek + 1, 1u << znacka::Zmeneno)) {
        editor->markerDelete(radek, znacka::Zmeneno);
        editor->markerAdd(radek, znacka::Ulozeno);
    }
}

void Zapomenout_Psani(QsciScintilla* editor)
{
    if (Hlidac* h = hlidac(editor))
        h->zapomen();
}

void Oznacit_Chybu(QsciScintilla* editor, long od, long po, long token, long konecTokenu)
{
    Hlidac* h = hlidac(editor);
    if (h)
        h->smazChybu();
    const auto u = [](long pozice) { return static_cast<unsigned long>(pozice); };
    if (token < 0) {
        // Selected, the statement's start in view.
        editor->SendScintilla(SB::SCI_SETSEL, u(od), po);
        editor->SendScintilla(SB::SCI_SCROLLRANGE, u(po), od);
        return;
    }
    editor->SendScintilla(SB::SCI_SETINDICATORCURRENT, u(indikator::ChybnyPrikaz));
    editor->SendScintilla(SB::SCI_INDICATORFILLRANGE, u(od), po - od);
    editor->SendScintilla(SB::SCI_SETINDICATORCURRENT, u(indikator::ChybnyToken));
    editor->SendScintilla(SB::SCI_INDICATORFILLRANGE, u(token), konecTokenu - token);
    editor->SendScintilla(SB::SCI_GOTOPOS, u(token));
    if (h)
        h->oznacenaChyba();
}
