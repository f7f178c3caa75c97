// Sort, filter and find in the result grid: a click on a column title sorts
// by it (Ctrl: a further key), the filter fields under the titles keep the
// records that meet their conditions, Ctrl+F opens the find field under the
// grid and F3 / Shift+F3 go to the next and the previous cell that meets its
// condition. The order of the records is worked out in core (data/razeni)
// off this thread, with the progress window past half a second; the result
// set then shows its records in it, and everything that speaks of records
// (the counter, the navigator, the dumps, copying, the export) follows.
#include "hlavni/hlavni.h"

#include "dialogy/hranice_prikazu.h"
#include "dialogy/okno_prubehu.h"
#include "mrizka/hlavicka_filtru.h"
#include "mrizka/model_vysledku.h"

#include "data/filtr.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include <utility>

void THlavni::vytvorRazeni()
{
    DBGrid1_Hlavicka = pridejFiltryMrizky(DBGrid1);
    connect(DBGrid1_Hlavicka, &HlavickaFiltru::stisknutiTitulku, this,
            [this] { m_zaznamPredKlikem = SQLQuery1.otevrena() ? SQLQuery1.cisloZaznamu() : 0; });
    connect(DBGrid1_Hlavicka, &HlavickaFiltru::klikNaSloupec, this, [this](int sloupec, bool pridat) {
        provedPrikaz([this, sloupec, pridat] { Seradit_PodleSloupce(sloupec, pridat); });
    });
    connect(DBGrid1_Hlavicka, &HlavickaFiltru::filtrZmenen, this, [this] { provedPrikaz([this] { Pouzit_Filtry(); }); });
    connect(&SQLQuery1, &SadaVysledku::poZmeneStruktury, this, &THlavni::Vymazat_Poradi);

    QWidget* list = DBGrid1->parentWidget();
    Akce_ZrusitFiltry = new QAction(QStringLiteral("Zrušit všechny filtry"), list);
    Akce_ZrusitFiltry->setObjectName(QStringLiteral("Akce_ZrusitFiltry"));
    Akce_ZrusitFiltry->setToolTip(QStringLiteral("Zrušit filtry všech sloupců (řazení zůstane)"));
    Akce_ZrusitFiltry->setStatusTip(Akce_ZrusitFiltry->toolTip());
    list->addAction(Akce_ZrusitFiltry);
    pripoj(Akce_ZrusitFiltry, &THlavni::Akce_ZrusitFiltryExecute);
    DBGrid1_Hlavicka->pridejDoNabidky(Akce_ZrusitFiltry);

    // The find field under the grid, shown by Ctrl+F.
    Panel_Hledani = new QWidget(list);
    Panel_Hledani->setObjectName(QStringLiteral("Panel_Hledani"));
    auto* radek = new QHBoxLayout(Panel_Hledani);
    radek->setContentsMargins(4, 2, 4, 2);
    auto* popis = new QLabel(QStringLiteral("Hledat:"), Panel_Hledani);
    E_Hledat = new QLineEdit(Panel_Hledani);
    E_Hledat->setObjectName(QStringLiteral("E_Hledat"));
    E_Hledat->setAccessibleName(QStringLiteral("Hledat"));
    E_Hledat->setToolTip(QStringLiteral("Text, který hodnota obsahuje, nebo podmínka jako ve filtru "
                                        "(=x, <>x, <x, <=x, >x, >=x, x..y, =NULL, <>NULL, ='', /výraz/); "
                                        "Enter a F3 najdou další, Shift+F3 předchozí, Esc hledání zavře."));
    popis->setBuddy(E_Hledat);
    // Ctrl+F, F3 and Shift+F3 are the find commands of the window
    // (Akce_Hledat…), which come here while the focus is in the grid.
    auto* dalsi = new QToolButton(Panel_Hledani);
    dalsi->setObjectName(QStringLiteral("Tl_HledatDalsi"));
    dalsi->setText(QStringLiteral("Najít další"));
    dalsi->setToolTip(QStringLiteral("Najít další buňku, která odpovídá hledání (F3)"));
    auto* predchozi = new QToolButton(Panel_Hledani);
    predchozi->setObjectName(QStringLiteral("Tl_HledatPredchozi"));
    predchozi->setText(QStringLiteral("Najít předchozí"));
    predchozi->setToolTip(QStringLiteral("Najít předchozí buňku, která odpovídá hledání (Shift+F3)"));
    La_Hledani = new QLabel(Panel_Hledani);
    La_Hledani->setObjectName(QStringLiteral("La_Hledani"));
    auto* zavrit = new QToolButton(Panel_Hledani);
    zavrit->setObjectName(QStringLiteral("Tl_ZavritHledani"));
    zavrit->setText(QStringLiteral("×"));
    zavrit->setToolTip(QStringLiteral("Zavřít hledání (Esc)"));
    zavrit->setAccessibleName(QStringLiteral("Zavřít hledání"));
    zavrit->setAutoRaise(true);
    radek->addWidget(popis);
    radek->addWidget(E_Hledat, 1);
    radek->addWidget(dalsi);
    radek->addWidget(predchozi);
    radek->addWidget(La_Hledani, 1);
    radek->addWidget(zavrit);
    list->layout()->addWidget(Panel_Hledani);
    Panel_Hledani->hide();
    const auto zavriHledani = [this] {
        Panel_Hledani->hide();
        DBGrid1->setFocus(Qt::ShortcutFocusReason);
    };
    auto* esc = new QAction(E_Hledat);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WidgetShortcut);
    E_Hledat->addAction(esc);
    connect(esc, &QAction::triggered, this, zavriHledani);
    connect(zavrit, &QToolButton::clicked, this, zavriHledani);
    connect(dalsi, &QToolButton::clicked, this, [this] { provedPrikaz([this] { Hledat_VMrizce(true); }); });
    connect(predchozi, &QToolButton::clicked, this, [this] { provedPrikaz([this] { Hledat_VMrizce(false); }); });
    connect(E_Hledat, &QLineEdit::returnPressed, this, [this] { provedPrikaz([this] { Hledat_VMrizce(true); }); });
    connect(E_Hledat, &QLineEdit::textEdited, this, [this] { La_Hledani->clear(); });
}

void THlavni::Seradit_PodleSloupce(int sloupec, bool pridat)
{
    if (m_behSQL || !SQLQuery1.otevrena() || sloupec < 0 || sloupec >= SQLQuery1.pocetPoli())
        return;
    // The record the user was on stays current (and moves with its row),
    // not the top one the press made current; the current cell is in the
    // column clicked, which the press selected.
    Obnovit_Poradi(klikNaSloupec(m_klice, sloupec, pridat), std::exchange(m_zaznamPredKlikem, 0));
}

void THlavni::Pouzit_Filtry()
{
    if (m_behSQL || !SQLQuery1.otevrena())
        return;
    Obnovit_Poradi(m_klice);
}

void THlavni::Akce_ZrusitFiltryExecute()
{
    DBGrid1_Hlavicka->vymazFiltry();
    if (!m_behSQL && SQLQuery1.otevrena())
        Obnovit_Poradi(m_klice);
}

bool THlavni::Obnovit_Poradi(const std::vector<KlicRazeni>& klice, qint64 zaznam)
{
    const int poli = SQLQuery1.pocetPoli();
    const MistniFormaty formaty{QLocale()};
    std::vector<FiltrSloupce> filtry;
    std::vector<QString> texty(static_cast<size_t>(poli));
    QString prvniChyba;
    for (int c = 0; c < poli; ++c) {
        const QString text = DBGrid1_Hlavicka->textFiltru(c).trimmed();
        CteniPodminky cteni = prectiPodminku(text, SQLQuery1.pole(c).deklarovanyTyp, formaty);
        DBGrid1_Hlavicka->oznacChybu(c, cteni.chyba);
        if (!cteni.chyba.isEmpty()) {
            if (prvniChyba.isEmpty())
                prvniChyba = QStringLiteral("Filtr sloupce %1: %2").arg(SQLQuery1.pole(c).jmeno, cteni.chyba);
            continue;
        }
        if (cteni.podminka) {
            filtry.push_back({c, std::move(*cteni.podminka)});
            texty[size_t(c)] = text;
        }
    }
    m_pouziteFiltry.resize(size_t(poli));
    const bool stejneFiltry = texty == m_pouziteFiltry;
    if (stejneFiltry && klice == m_klice) {
        DBGrid1_Hlavicka->potvrdFiltry();
        Ukazat_StavFiltru(prvniChyba);
        return true;
    }

    // Whole selected columns stay selected; other selected cells would no
    // longer be where they were and are let go.
    QItemSelectionModel* vyber = DBGrid1->selectionModel();
    const int radku = m_model->rowCount();
    std::vector<std::pair<int, int>> celeSloupce;
    for (const QItemSelectionRange& r : vyber->selection())
        if (radku > 0 && r.top() == 0 && r.bottom() == radku - 1)
            celeSloupce.emplace_back(r.left(), r.right());
    const int sloupec = DBGrid1->currentIndex().column();
    if (zaznam > 0 && zaznam != SQLQuery1.cisloZaznamu())
        SQLQuery1.presunNa(zaznam);

    if (klice.empty() && filtry.empty()) {
        vyber->clearSelection();
        SQLQuery1.zrusPoradi();
    } else {
        // A new sort of what the same filter let through needs no new test
        // of the conditions.
        const PoradiRadku* zaklad = stejneFiltry && SQLQuery1.filtrovana() ? &SQLQuery1.poradi() : nullptr;
        std::optional<PoradiRadku> poradi;
        {
            OknoPrubehu okno(this, QStringLiteral("Řazení a filtr"), QStringLiteral("Prubeh_Razeni"),
                             QStringLiteral("Řadím a vybírám záznamy…"), QStringLiteral("Řadím a vybírám záznamy…"));
            poradi = spoctiPoradi(SQLQuery1, klice, filtry, QLocale(), okno.prubeh(), zaklad);
        }
        if (!poradi) {
            // "Storno": the records stay as they were; the fields whose
            // condition is new say that it is not used.
            for (int c = 0; c < poli; ++c)
                if (texty[size_t(c)] != m_pouziteFiltry[size_t(c)] && DBGrid1_Hlavicka->chyba(c).isEmpty())
                    DBGrid1_Hlavicka->oznacChybu(
                        c, QStringLiteral("Podmínka se nepoužila: řazení a filtr byly přerušeny. Enter ji použije."));
            Ukazat_StavFiltru(QStringLiteral("Řazení a filtr přerušeny, záznamy zůstaly, jak byly."));
            return false;
        }
        vyber->clearSelection();
        SQLQuery1.nastavPoradi(std::move(*poradi), !filtry.empty());
    }
    m_klice = klice;
    m_pouziteFiltry = std::move(texty);
    m_model->nastavRazeni(m_klice);
    DBGrid1_Hlavicka->potvrdFiltry();

    // The current record's cell in the column it was in; the whole columns
    // selected again.
    const int novychRadku = m_model->rowCount();
    if (sloupec >= 0 && SQLQuery1.cisloZaznamu() > 0 && DBGrid1->currentIndex().column() != sloupec)
        vyber->setCurrentIndex(m_model->index(int(SQLQuery1.cisloZaznamu() - 1), sloupec),
                               QItemSelectionModel::NoUpdate);
    if (novychRadku > 0 && !celeSloupce.empty()) {
        QItemSelection sloupce;
        for (const auto& [od, po] : celeSloupce)
            sloupce.select(m_model->index(0, od), m_model->index(novychRadku - 1, po));
        vyber->select(sloupce, QItemSelectionModel::Select);
    }
    Ukazat_StavFiltru(prvniChyba);
    Nastavit_Akce();
    return true;
}

void THlavni::Ukazat_StavFiltru(const QString& text)
{
    QString t = text;
    if (t.isEmpty() && SQLQuery1.filtrovana()) {
        const QLocale mistni;
        t = QStringLiteral("Filtr skrývá %1 z %2 záznamů.")
                .arg(mistni.toString(SQLQuery1.ulozeno() - SQLQuery1.pocetZaznamu()), mistni.toString(SQLQuery1.ulozeno()));
    }
    La_Prubeh->setText(t);
    La_Prubeh->setToolTip(t);
    // Right-aligned at its designed right edge; a longer text reaches left.
    const int sirka = qMax(200, La_Prubeh->fontMetrics().horizontalAdvance(t) + 8);
    La_Prubeh->setGeometry(qMax(8, 820 - sirka), La_Prubeh->y(), sirka, La_Prubeh->height());
    La_Prubeh->raise();
}

void THlavni::Vymazat_Poradi()
{
    m_klice.clear();
    m_pouziteFiltry.clear();
    if (DBGrid1_Hlavicka)
        DBGrid1_Hlavicka->vymazFiltry();
    if (m_model)
        m_model->nastavRazeni({});
    Ukazat_StavFiltru();
}

// ------------------------------------------------------------ find

bool THlavni::Hledani_VMrizce() const
{
    // The grid, its titles with the filter fields and the find field share
    // one parent.
    const QWidget* fokus = QApplication::focusWidget();
    return fokus && DBGrid1->parentWidget()->isAncestorOf(fokus);
}

void THlavni::Otevrit_HledaniVMrizce()
{
    Panel_Hledani->show();
    E_Hledat->setFocus(Qt::ShortcutFocusReason);
    E_Hledat->selectAll();
}

void THlavni::Hledat_VMrizce(bool vpred)
{
    const bool bylSkryty = Panel_Hledani->isHidden();
    Panel_Hledani->show();
    QPalette paleta = La_Hledani->palette();
    paleta.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    La_Hledani->setPalette(paleta);
    const QString text = E_Hledat->text().trimmed();
    if (text.isEmpty()) {
        E_Hledat->setFocus(Qt::ShortcutFocusReason);
        if (!bylSkryty)
            La_Hledani->setText(QStringLiteral("Napište, co hledat."));
        return;
    }
    if (m_behSQL || !SQLQuery1.otevrena() || SQLQuery1.pocetZaznamu() == 0) {
        La_Hledani->setText(QStringLiteral("Tabulka výsledku nemá žádný záznam."));
        return;
    }
    const MistniFormaty formaty{QLocale()};
    std::vector<std::optional<PodminkaFiltru>> podminky;
    for (int c = 0; c < SQLQuery1.pocetPoli(); ++c) {
        CteniPodminky cteni = prectiPodminku(text, SQLQuery1.pole(c).deklarovanyTyp, formaty);
        if (!cteni.chyba.isEmpty()) {
            // Marked at the field, no box.
            paleta.setColor(QPalette::WindowText, QColor(176, 0, 0));
            La_Hledani->setPalette(paleta);
            La_Hledani->setText(cteni.chyba);
            return;
        }
        podminky.push_back(std::move(cteni.podminka));
    }
    const QModelIndex aktualni = DBGrid1->currentIndex();
    Nalez nalez;
    {
        OknoPrubehu okno(this, QStringLiteral("Hledat"), QStringLiteral("Prubeh_Hledani"),
                         QStringLiteral("Prohledáno %1 z %2 záznamů"), QStringLiteral("Prohledáno %1 záznamů"));
        nalez = najdi(SQLQuery1, podminky, aktualni.isValid() ? aktualni.row() : -1,
                      aktualni.isValid() ? aktualni.column() : -1, vpred, QLocale(), okno.prubeh());
    }
    switch (nalez.stav) {
    case Nalez::Stav::Nalezeno: {
        // The cell alone selected and current: its record too (the counter
        // follows).
        const QModelIndex bunka = m_model->index(int(nalez.zaznam), nalez.sloupec);
        DBGrid1->selectionModel()->setCurrentIndex(bunka, QItemSelectionModel::ClearAndSelect);
        DBGrid1->scrollTo(bunka);
        La_Hledani->setText(!nalez.kolemKonce ? QString()
                            : vpred          ? QStringLiteral("Hledání pokračovalo od začátku.")
                                             : QStringLiteral("Hledání pokračovalo od konce."));
        break;
    }
    case Nalez::Stav::Nenalezeno:
        La_Hledani->setText(QStringLiteral("„%1“ nebylo nalezeno.").arg(text));
        break;
    case Nalez::Stav::Zruseno: La_Hledani->setText(QStringLiteral("Hledání bylo přerušeno.")); break;
    }
}
