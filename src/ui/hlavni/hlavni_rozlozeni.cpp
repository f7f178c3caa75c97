// The layout of the main window: the top strip with its buttons and the
// table list, the SQL tabs over the result tabs (the grid with its navigator
// and record counter, the log, the table listing), the status strip, the
// pop-up menus.
#include "hlavni/hlavni.h"

#include "aplikace/ikony.h"
#include "editor/hledani.h"
#include "mrizka/model_vysledku.h"
#include "mrizka/mrizka.h"
#include "mrizka/pocitadlo.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Creates a tool button at a fixed place on rodic. With an action, the button takes its caption,
// icon and enabled state from it. Without one (nullptr), it stays bare for the caller to set up.
// Icon-only buttons are auto-raised and left out of m_tlacitkaSTextem. Captioned ones go into that
// list so that sjednotPismoTlacitek can shrink their font together. The parent owns the button, so
// callers may drop the returned pointer.
QToolButton* THlavni::tlacitko(QWidget* rodic, const char* jmeno, QAction* akce, QRect misto,
                               bool jenIkona)
{
    auto* t = new QToolButton(rodic);
    t->setObjectName(QLatin1String(jmeno));
    if (akce)
        t->setDefaultAction(akce);
    t->setToolButtonStyle(jenIkona ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    t->setIconSize(QSize(16, 16));
    t->setAutoRaise(jenIkona);
    t->setGeometry(misto);
    if (!jenIkona)
        m_tlacitkaSTextem.append(t);
    return t;
}

// Builds the whole client area top to bottom: the top strip, the splitter with the SQL tabs over
// the result tabs, and the status strip. The pop-up menus come last. The Akce_* actions are read
// as they stand at call time, and SQLQuery1 is handed to the result model, so both must exist
// first.
void THlavni::vytvorRozlozeni()
{
    auto* klient = new QWidget(this);
    klient->setObjectName(QStringLiteral("klient"));
    // The splitter's starting sizes below are worked out from this 560 and from the fixed strip
    // heights.
    klient->setMinimumSize(830, 560);
    auto* svisle = new QVBoxLayout(klient);
    svisle->setContentsMargins(0, 0, 0, 0);
    svisle->setSpacing(0);

    // Top strip.
    Panel1 = new QWidget(klient);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(40);
    tlacitko(Panel1, "Tl_Otevrit", Akce_Otevrit, QRect(8, 4, 75, 30), false);
    tlacitko(Panel1, "Tl_Historie", Akce_Historie, QRect(88, 4, 75, 30), false);
    tlacitko(Panel1, "Tl_Zavrit", Akce_Zavrit, QRect(168, 4, 75, 30), false);
    tlacitko(Panel1, "Tl_SpustitSQL", Akce_SpustitSQL, QRect(328, 4, 88, 30), false);
    // This button has no action, so its icon and tooltip are set here. Being icon-only, it is not
    // in the font list.
    Tl_VzorySQL = tlacitko(Panel1, "Tl_VzorySQL", nullptr, QRect(420, 4, 32, 30), true);
    Tl_VzorySQL->setIcon(ikona(9));
    Tl_VzorySQL->setToolTip(QStringLiteral("Základní SQL příkazy"));
    CB_Tabulky = new QComboBox(Panel1);
    CB_Tabulky->setObjectName(QStringLiteral("CB_Tabulky"));
    CB_Tabulky->setEditable(false);
    CB_Tabulky->setToolTip(QStringLiteral("Volba názvu tabulky pro SQL vzor"));
    // The height comes from the combo's own size hint, so it follows the font rather than a fixed
    // number.
    CB_Tabulky->setGeometry(456, 8, 128, CB_Tabulky->sizeHint().height());
    svisle->addWidget(Panel1);

    // SQL tabs over the result tabs.
    Splitter1 = new QSplitter(Qt::Vertical, klient);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(8);
    Splitter1->setChildrenCollapsible(false);
    // The SQL tabs with the find strip under them.
    auto* PanelSQL = new QWidget(Splitter1);
    PanelSQL->setObjectName(QStringLiteral("PanelSQL"));
    auto* sqlSvisle = new QVBoxLayout(PanelSQL);
    sqlSvisle->setContentsMargins(0, 0, 0, 0);
    sqlSvisle->setSpacing(0);
    PageControlSQL = new QTabWidget(PanelSQL);
    PageControlSQL->setObjectName(QStringLiteral("PageControlSQL"));
    // Tab index i holds SynEdit[i], so the current tab index picks the editor (aktivniEditor
    // accepts only 0 to 3).
    for (int i = 0; i < 4; ++i) {
        auto* editor = new QsciScintilla(PageControlSQL);
        editor->setObjectName(QStringLiteral("SynEdit%1").arg(i + 1));
        editor->setUtf8(true);
        editor->setEolMode(QsciScintilla::EolWindows);
        SynEdit[size_t(i)] = editor;
        PageControlSQL->addTab(editor, QStringLiteral("SQL %1").arg(i + 1));
        PageControlSQL->widget(i)->setProperty("tabSheet", QStringLiteral("TabSheetSQL%1").arg(i + 1));
    }
    sqlSvisle->addWidget(PageControlSQL, 1);
    // The strip asks for the editor each time through the lambda, so it follows tab switches
    // instead of staying bound to one editor.
    Pruh_Hledani = new PruhHledani([this] { return aktivniEditor(); }, PanelSQL);
    sqlSvisle->addWidget(Pruh_Hledani);
    Splitter1->addWidget(PanelSQL);

    PageControlTAB = new QTabWidget(Splitter1);
    PageControlTAB->setObjectName(QStringLiteral("PageControlTAB"));
    auto* TabSheet1 = new QWidget(PageControlTAB);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* data = new QVBoxLayout(TabSheet1);
    data->setContentsMargins(0, 0, 0, 0);
    data->setSpacing(0);
    Panel2 = new QWidget(TabSheet1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(40);
    // The four navigator buttons are 40 wide and touch each other (8, 48, 88, 128). The counter
    // therefore starts at 128 + 40 = 168.
    tlacitko(Panel2, "Tl_NaZacatek", Akce_NaZacatek, QRect(8, 8, 40, 25), true);
    tlacitko(Panel2, "Tl_Vzad", Akce_Vzad, QRect(48, 8, 40, 25), true);
    tlacitko(Panel2, "Tl_Vpred", Akce_Vpred, QRect(88, 8, 40, 25), true);
    tlacitko(Panel2, "Tl_NaKonec", Akce_NaKonec, QRect(128, 8, 40, 25), true);
    La_Pocitadlo = new QLabel(QStringLiteral("0 z 0"), Panel2);
    La_Pocitadlo->setObjectName(QStringLiteral("La_Pocitadlo"));
    La_Pocitadlo->setAlignment(Qt::AlignCenter);
    // The counter is at least 13 px high, or the font's line height when that is taller.
    La_Pocitadlo->setGeometry(168, 12, 97, qMax(13, La_Pocitadlo->fontMetrics().height()));
    tlacitko(Panel2, "Tl_SirkaPoliMin", Akce_SirkaPoliMin, QRect(264, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_SirkaPoliPodleZahlavi", Akce_SirkaPoliPodleZahlavi, QRect(344, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_Export", Akce_Export, QRect(424, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_Info", Akce_Info, QRect(504, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_VypisSloupce", Akce_VypisSloupce, QRect(584, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_VypisRadku", Akce_VypisRadku, QRect(664, 4, 75, 30), false);
    tlacitko(Panel2, "Tl_VypisMemo", Akce_VypisMemo, QRect(744, 4, 75, 30), false);
    // The buttons right of the counter move when it widens.
    zapamatujRozlozeniPocitadla(La_Pocitadlo);
    data->addWidget(Panel2);
    m_model = new ModelVysledku(SQLQuery1, this);
    DBGrid1 = vytvorMrizku(TabSheet1, m_model);
    // Follows the grid's current row into the query, whose records count from 1: grid row 0 moves
    // to record 1. The move is skipped during a run, when prubehBehu sets the current index
    // itself, and while the query is closed.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& aktualni) {
                if (!m_behSQL && aktualni.isValid() && SQLQuery1.otevrena())
                    SQLQuery1.presunNa(aktualni.row() + 1);
            });
    data->addWidget(DBGrid1);
    PageControlTAB->addTab(TabSheet1, QStringLiteral("Data"));

    SynEdit_log = new QsciScintilla(PageControlTAB);
    SynEdit_log->setObjectName(QStringLiteral("SynEdit_log"));
    SynEdit_log->setUtf8(true);
    SynEdit_log->setEolMode(QsciScintilla::EolWindows);
    PageControlTAB->addTab(SynEdit_log, QStringLiteral("Log"));
    SynEdit_tab = new QsciScintilla(PageControlTAB);
    SynEdit_tab->setObjectName(QStringLiteral("SynEdit_tab"));
    SynEdit_tab->setUtf8(true);
    SynEdit_tab->setEolMode(QsciScintilla::EolWindows);
    PageControlTAB->addTab(SynEdit_tab, QStringLiteral("Tabulky"));
    Splitter1->addWidget(PageControlTAB);
    // When the window resizes, the SQL area takes the gain or loss and the result tabs keep their
    // height.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // 560 - 40 - 21 - 8 = 491 for the two areas; the lower one starts 247 high.
    Splitter1->setSizes({491 - 247, 247});
    svisle->addWidget(Splitter1, 1);

    // Status strip.
    Panel3 = new QWidget(klient);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // This 21 is the status strip's part of the splitter arithmetic above.
    Panel3->setFixedHeight(21);
    La_Soubor = new QLabel(Panel3);
    La_Soubor->setObjectName(QStringLiteral("La_Soubor"));
    La_Soubor->move(8, 4);
    // The file name ends at 8 + 600 = 608. The progress label runs from 620 to 820, right-aligned,
    // inside the minimum width of 830.
    La_Soubor->resize(600, La_Soubor->fontMetrics().height());
    La_Prubeh = new QLabel(Panel3);
    La_Prubeh->setObjectName(QStringLiteral("La_Prubeh"));
    La_Prubeh->setGeometry(620, 4, 200, La_Prubeh->fontMetrics().height());
    La_Prubeh->setAlignment(Qt::AlignRight);
    svisle->addWidget(Panel3);

    setCentralWidget(klient);
    // Called only now, when every captioned button exists and has its geometry, since the fit test
    // compares size hints with widths.
    sjednotPismoTlacitek();

    // Pop-up menus.
    PMenu_Historie = new QMenu(this);
    PMenu_Historie->setObjectName(QStringLiteral("PMenu_Historie"));
    // Twenty placeholder entries start hidden. Their data holds 1 to 20, the entry's number.
    for (int i = 0; i < 20; ++i) {
        QAction* a = PMenu_Historie->addAction(QStringLiteral("none"));
        a->setObjectName(QStringLiteral("Menu_Hist%1").arg(i + 1));
        a->setData(i + 1); // tag
        a->setVisible(false);
        Menu_Hist[size_t(i)] = a;
    }
    PMenu_SQL = new QMenu(this);
    PMenu_SQL->setObjectName(QStringLiteral("PMenu_SQL"));
    for (int i = 0; i < 20; ++i) {
        // The icons repeat every ten entries: MI1 and MI11 share icon 0. The entries are created
        // with no text.
        QAction* a = PMenu_SQL->addAction(ikonaVzoru(i % 10), QString());
        a->setObjectName(QStringLiteral("MI%1").arg(i + 1));
        a->setIconVisibleInMenu(true);
        MI[size_t(i)] = a;
    }
}

void THlavni::sjednotPismoTlacitek()
{
    // The buttons keep their designed widths; when a caption does not fit,
    // all captioned buttons get the same smaller font rather than some being
    // cut short.
    QFont pismo = font();
    const auto vejdouSe = [this] {
        for (QToolButton* t : std::as_const(m_tlacitkaSTextem))
            if (t->sizeHint().width() > t->width())
                return false;
        return true;
    };
    // Shrinks in 0.5 pt steps, checking the fit before each step. From 9 pt: 8.5, 8.0 and so on;
    // from 7.0 the last step gives 6.5, and the loop stops there even if captions still overflow.
    // A font sized in pixels has pointSizeF of -1, so it is left unchanged.
    while (!vejdouSe() && pismo.pointSizeF() > 6.5) {
        pismo.setPointSizeF(pismo.pointSizeF() - 0.5);
        for (QToolButton* t : std::as_const(m_tlacitkaSTextem))
            t->setFont(pismo);
    }
}
