// Editing data in the result grid: "Upravit data tabulky" for the table of
// CB_Tabulky, the cell editor, NULL, new and deleted rows, undo, the larger
// editor and files for BLOBs, saving and dropping the pending changes, and
// the question before anything would lose them. What can be edited, the
// pending changes and the saving are in core (upravy/).
#include "hlavni/hlavni.h"

#include "aplikace/ikony.h"
#include "dialogy/dialogy.h"
#include "dialogy/hranice_prikazu.h"
#include "dialogy/okno_prubehu.h"
#include "mrizka/model_vysledku.h"
#include "mrizka/mrizka.h"

#include "data/hodnota.h"
#include "data/vzory_data_casu.h"
#include "import/prevod.h"
#include "upravy/upravitelnost.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The largest file a cell takes, as the connection's bound for one value.
constexpr qint64 kNejvetsiSoubor = 100'000'000;
// A BLOB up to this size is edited as hexadecimal text in the larger editor.
constexpr qsizetype kNejvetsiBlobVEditoru = 1'000'000;

// Relies on the view being a Mrizka: static_cast does no check at run time, so passing any other
// QTableView is undefined behaviour.
Mrizka* mrizka(QTableView* v)
{
    return static_cast<Mrizka*>(v);
}

} // namespace

// Must run before anything calls Nastavit_AkceUprav with effect. That method returns early while
// Akce_UpravitData is still null, and this method assigns it in the loop below and then calls
// Nastavit_AkceUprav itself at the end.
void THlavni::vytvorUpravy()
{
    // One row per editing command: clen is the THlavni member that receives the created action,
    // and obsluha is the handler connected to it.
    struct Definice {
        QAction* THlavni::*clen;
        const char* jmeno;
        const char16_t* titulek;
        const char16_t* napoveda;
        QKeySequence klavesa;
        int ikona; // -1 none; 100 + n: an icon of the templates
        bool vMrizce; // the key works while the grid has the focus
        void (THlavni::*obsluha)();
    };
    using K = QKeySequence;
    // The order of the rows only decides the order of creation. Menus and panels place the actions
    // by member, not by position here.
    const Definice definice[] = {
        {&THlavni::Akce_UpravitData, "Akce_UpravitData", u"Upravit data tabulky",
         u"Otevřít data tabulky zvolené v seznamu tabulek k úpravám", K(), 10, false, &THlavni::Akce_UpravitDataExecute},
        {&THlavni::Akce_NovyRadek, "Akce_NovyRadek", u"Nový řádek", u"Přidat řádek s výchozími hodnotami tabulky (Insert)",
         K(Qt::Key_Insert), 108, true, &THlavni::Akce_NovyRadekExecute},
        {&THlavni::Akce_SmazatRadky, "Akce_SmazatRadky", u"Smazat řádky",
         u"Označit vybrané řádky ke smazání, nebo značku zrušit (Ctrl+Delete)", K(Qt::CTRL | Qt::Key_Delete), 109, true,
         &THlavni::Akce_SmazatRadkyExecute},
        {&THlavni::Akce_UlozitZmeny, "Akce_UlozitZmeny", u"Uložit změny",
         u"Zapsat všechny změny do databáze najednou (Ctrl+S)", K(Qt::CTRL | Qt::Key_S), 35, false,
         &THlavni::Akce_UlozitZmenyExecute},
        {&THlavni::Akce_ZahoditZmeny, "Akce_ZahoditZmeny", u"Zahodit změny", u"Zahodit všechny neuložené změny", K(), 5,
         false, &THlavni::Akce_ZahoditZmenyExecute},
        {&THlavni::Akce_NastavitNull, "Akce_NastavitNull", u"Nastavit NULL",
         u"Nastavit vybraným buňkám hodnotu NULL (Ctrl+Shift+N)", K(Qt::CTRL | Qt::SHIFT | Qt::Key_N), -1, true,
         &THlavni::Akce_NastavitNullExecute},
        {&THlavni::Akce_ZpetUprava, "Akce_ZpetUprava", u"Zpět", u"Vrátit poslední neuloženou změnu (Ctrl+Z)",
         K(QKeySequence::Undo), -1, true, &THlavni::Akce_ZpetUpravaExecute},
        {&THlavni::Akce_ZnovuUprava, "Akce_ZnovuUprava", u"Znovu", u"Znovu provést vrácenou změnu (Ctrl+Y)",
         K(Qt::CTRL | Qt::Key_Y), -1, true, &THlavni::Akce_ZnovuUpravaExecute},
        {&THlavni::Akce_UpravitVOkne, "Akce_UpravitVOkne", u"Upravit v okně…",
         u"Upravit hodnotu buňky ve větším editoru (Shift+F2)", K(Qt::SHIFT | Qt::Key_F2), -1, true,
         &THlavni::Akce_UpravitVOkneExecute},
        {&THlavni::Akce_NacistZeSouboru, "Akce_NacistZeSouboru", u"Načíst ze souboru…",
         u"Nastavit buňce obsah souboru (BLOB)", K(), -1, false, &THlavni::Akce_NacistZeSouboruExecute},
        {&THlavni::Akce_UlozitDoSouboru, "Akce_UlozitDoSouboru", u"Uložit do souboru…",
         u"Uložit hodnotu buňky do souboru", K(), -1, false, &THlavni::Akce_UlozitDoSouboruExecute},
    };
    for (const Definice& d : definice) {
        QIcon obrazek;
        // Decodes ikona, for example: 108 gives ikonaVzoru(8), 10 gives ikona(10), and -1 leaves a
        // null icon.
        if (d.ikona >= 100)
            obrazek = ikonaVzoru(d.ikona - 100);
        else if (d.ikona >= 0)
            obrazek = ikona(d.ikona);
        // Grid-scoped actions are parented to DBGrid1, the rest to the window, so each action is
        // deleted with its owner.
        auto* a = new QAction(obrazek, QString::fromUtf16(d.titulek), d.vMrizce ? static_cast<QObject*>(DBGrid1) : this);
        a->setObjectName(QLatin1String(d.jmeno));
        a->setToolTip(QString::fromUtf16(d.napoveda));
        a->setStatusTip(QString::fromUtf16(d.napoveda));
        a->setShortcut(d.klavesa);
        a->setIconVisibleInMenu(true);
        if (d.vMrizce) {
            // Only in the grid: the editors keep their own keys.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut only fires for an action added to a widget. With
            // WidgetWithChildrenShortcut it fires only while focus is in DBGrid1 or one of its
            // children.
            DBGrid1->addAction(a);
        } else {
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        // Stores the new action in the member named by the row, e.g. &THlavni::Akce_NovyRadek
        // receives the "Nový řádek" action.
        this->*d.clen = a;
        pripoj(a, d.obsluha);
    }
    // Ctrl+Y and the platform's own key for redo, each once (a key bound
    // twice would be ambiguous and do nothing).
    QList<QKeySequence> znovu = QKeySequence::keyBindings(QKeySequence::Redo);
    // On platforms whose Redo bindings already include Ctrl+Y, the list is left as it is, so no
    // sequence appears twice.
    if (!znovu.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        znovu.prepend(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Replaces the single Ctrl+Y set in the loop with the whole list.
    Akce_ZnovuUprava->setShortcuts(znovu);

    // The menu: "Nástroje" opens a table for editing.
    if (auto* nastroje = menuBar()->findChild<QMenu*>(QStringLiteral("HMenu_Nastroje"))) {
        nastroje->addSeparator();
        nastroje->addAction(Akce_UpravitData);
    }
    // The button beside the table list.
    tlacitko(Panel1, "Tl_UpravitData", Akce_UpravitData, QRect(590, 4, 150, 30), false);

    // The panel above the grid, shown while the result can be edited.
    Panel_Upravy = new QWidget(DBGrid1->parentWidget());
    Panel_Upravy->setObjectName(QStringLiteral("Panel_Upravy"));
    Panel_Upravy->setFixedHeight(32);
    tlacitko(Panel_Upravy, "Tl_NovyRadek", Akce_NovyRadek, QRect(8, 2, 110, 28), false);
    tlacitko(Panel_Upravy, "Tl_SmazatRadky", Akce_SmazatRadky, QRect(122, 2, 110, 28), false);
    tlacitko(Panel_Upravy, "Tl_UlozitZmeny", Akce_UlozitZmeny, QRect(236, 2, 110, 28), false);
    tlacitko(Panel_Upravy, "Tl_ZahoditZmeny", Akce_ZahoditZmeny, QRect(350, 2, 120, 28), false);
    La_Zmeny = new QLabel(Panel_Upravy);
    La_Zmeny->setObjectName(QStringLiteral("La_Zmeny"));
    // The label is one line of the current font tall.
    La_Zmeny->setGeometry(480, 8, 340, La_Zmeny->fontMetrics().height());
    Panel_Upravy->hide();
    // Inserting at DBGrid1's own index puts the panel directly above the grid.
    if (auto* rozlozeni = qobject_cast<QVBoxLayout*>(DBGrid1->parentWidget()->layout()))
        rozlozeni->insertWidget(rozlozeni->indexOf(DBGrid1), Panel_Upravy);

    // The grid: typing, F2 and a double click edit a cell.
    DBGrid1->setItemDelegate(new DelegatUprav(DBGrid1));
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    // The model is given the pending changes so it can show them.
    m_model->nastavUpravy(&UpravyDat);
    connect(mrizka(DBGrid1), &Mrizka::upravaOdmitnuta, this, &THlavni::Ukazat_Duvod);
    // napsano is text typed before the larger editor was asked for. Upravit_VOkne appends it to
    // the cell's current value.
    connect(mrizka(DBGrid1), &Mrizka::upravitVOkne, this, [this](const QModelIndex& bunka, const QString& napsano) {
        provedPrikaz([&] { Upravit_VOkne(bunka, napsano); });
    });
    // Every change to the pending edits, and every move of the current cell, recomputes which
    // commands are enabled.
    connect(&UpravyDat, &UpravyVysledku::zmeneno, this, [this] { Nastavit_AkceUprav(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Nastavit_AkceUprav(); });
    // activated is emitted only on a user's choice, not on setCurrentIndex. So the index restored
    // in CB_TabulkyVolba does not re-enter it, while currentIndexChanged below still refreshes the
    // commands.
    connect(CB_Tabulky, &QComboBox::activated, this, [this] { provedPrikaz([this] { CB_TabulkyVolba(); }); });
    connect(CB_Tabulky, &QComboBox::currentIndexChanged, this, [this] { Nastavit_AkceUprav(); });

    // The grid's pop-up menu: "Kopírovat", and the editing commands while
    // the result can be edited.
    connect(PMenu_Data, &QMenu::aboutToShow, this, [this] {
        // actions() returns a copy, so removing while iterating is fine. Stripping all but
        // Kopirovat each time keeps repeated openings from stacking duplicate items.
        for (QAction* a : PMenu_Data->actions())
            if (a != Akce_Kopirovat)
                PMenu_Data->removeAction(a);
        // Uses the panel's own visibility, which Nastavit_AkceUprav sets from lze. The editing
        // commands therefore appear in the menu exactly when the result is editable.
        if (!Panel_Upravy->isVisibleTo(Panel_Upravy->parentWidget()))
            return;
        const QList<QList<QAction*>> skupiny = {
            {Akce_NastavitNull, Akce_UpravitVOkne, Akce_NacistZeSouboru, Akce_UlozitDoSouboru},
            {Akce_NovyRadek, Akce_SmazatRadky},
            {Akce_ZpetUprava, Akce_ZnovuUprava},
            {Akce_UlozitZmeny, Akce_ZahoditZmeny}};
        for (const QList<QAction*>& skupina : skupiny) {
            PMenu_Data->addSeparator();
            PMenu_Data->addActions(skupina);
        }
    });
    // Sets the initial enabled state and hides the panel until an editable result exists.
    Nastavit_AkceUprav();
}

// Re-derives editability for the result now open. Clearing m_tabulkaUprav when it is not editable
// stops CB_TabulkyVolba from making the grid follow the combo box.
void THlavni::Nastavit_Upravy()
{
    if (SQLQuery1.otevrena() && SQLite3Connection1.pripojeno())
        UpravyDat.nastav(zjistiUpravitelnost(SQLite3Connection1, SQLQuery1));
    else
        UpravyDat.vypni();
    if (!UpravyDat.upravitelna())
        m_tabulkaUprav.clear();
    Nastavit_AkceUprav();
}

// Falls back to the current cell when nothing is selected, and returns empty if there is neither.
// Several selected cells of one row yield that row once per cell.
QModelIndexList THlavni::vybraneBunky() const
{
    QModelIndexList bunky = DBGrid1->selectionModel()->selectedIndexes();
    if (bunky.isEmpty() && DBGrid1->currentIndex().isValid())
        bunky.append(DBGrid1->currentIndex());
    return bunky;
}

// lze needs a connection, an editable result and no SQL running. zmen is forced to 0 otherwise, so
// saving and dropping are disabled too. Saving a cell to a file needs only an open result and a
// valid cell.
void THlavni::Nastavit_AkceUprav()
{
    if (!Akce_UpravitData)
        return;
    const bool pripojeno = SQLite3Connection1.pripojeno();
    const bool lze = pripojeno && UpravyDat.upravitelna() && !m_behSQL;
    const QModelIndex bunka = DBGrid1->currentIndex();
    const bool upravitelnaBunka =
        lze && bunka.isValid() && UpravyDat.duvodBunky(m_model->radekSady(bunka.row()), bunka.column()).isEmpty();
    const qint64 zmen = lze ? UpravyDat.pocetZmen() : 0;
    Akce_UpravitData->setEnabled(pripojeno && CB_Tabulky->currentIndex() >= 0);
    Akce_NovyRadek->setEnabled(lze);
    Akce_SmazatRadky->setEnabled(lze && bunka.isValid());
    Akce_UlozitZmeny->setEnabled(zmen > 0);
    Akce_ZahoditZmeny->setEnabled(zmen > 0);
    Akce_ZpetUprava->setEnabled(lze && UpravyDat.lzeZpet());
    Akce_ZnovuUprava->setEnabled(lze && UpravyDat.lzeZnovu());
    Akce_NastavitNull->setEnabled(upravitelnaBunka);
    Akce_UpravitVOkne->setEnabled(upravitelnaBunka);
    Akce_NacistZeSouboru->setEnabled(upravitelnaBunka);
    Akce_UlozitDoSouboru->setEnabled(SQLQuery1.otevrena() && bunka.isValid());
    Panel_Upravy->setVisible(lze);
    if (lze) {
        // The count is formatted with the default locale's digit grouping.
        const QLocale mistni;
        const QString tabulka = uvozHodnotu(UpravyDat.cil().tabulka);
        La_Zmeny->setText(zmen == 0 ? QStringLiteral("Tabulka %1: žádné neuložené změny").arg(tabulka)
                                    : QStringLiteral("Tabulka %1: neuložené změny: %2").arg(tabulka, mistni.toString(zmen)));
    }
}

// Returns true when nothing would be lost or the user agrees to drop it, and false when the
// changes must stay. The open cell editor is committed first, so text being typed counts as a
// change. Any answer other than Ano keeps them.
bool THlavni::Opustit_Upravy()
{
    mrizka(DBGrid1)->potvrdUpravu();
    const qint64 zmen = UpravyDat.upravitelna() ? UpravyDat.pocetZmen() : 0;
    if (zmen == 0)
        return true;
    if (Dotaz(QStringLiteral("Neuložené změny"),
              QStringLiteral("Tabulka %1 má neuložené změny (%2), které by se ztratily.\r\n\r\n"
                             "Zahodit je? (Ne: změny zůstanou a lze je uložit příkazem „Uložit změny“.)")
                  .arg(uvozHodnotu(UpravyDat.cil().tabulka), QLocale().toString(zmen)),
              2)
        != tlacitko::Ano)
        return false;
    UpravyDat.zahod();
    return true;
}

// Opens the combo box's table for editing, running the query built by dotazNaUpravyTabulky in the
// first tab.
void THlavni::Akce_UpravitDataExecute()
{
    if (!SQLite3Connection1.pripojeno())
        return;
    const QString tabulka = CB_Tabulky->currentText();
    if (CB_Tabulky->currentIndex() < 0) {
        Zprava(QStringLiteral("Není zvolena tabulka."));
        return;
    }
    // Leaving the current edits is asked before anything changes, so a refusal keeps both the
    // result and its pending changes.
    if (!Opustit_Upravy())
        return;
    QElapsedTimer hodiny;
    hodiny.start();
    const DotazNaTabulku dotaz = dotazNaUpravyTabulky(SQLite3Connection1, tabulka);
    PageControlTAB->setCurrentIndex(0);
    Spustit_SQL(dotaz.sql, hodiny, dotaz.skrytych);
    // Read after Spustit_SQL: the table is remembered only if the result now described by
    // UpravyDat is editable.
    m_tabulkaUprav = UpravyDat.upravitelna() ? tabulka : QString();
    // The result opened but cannot be edited, so the reason is shown as a tooltip at the grid's
    // top-left corner.
    if (SQLQuery1.otevrena() && !UpravyDat.upravitelna())
        Ukazat_Duvod(QModelIndex(), UpravyDat.duvod());
    DBGrid1->setFocus();
}

void THlavni::CB_TabulkyVolba()
{
    // Only while the grid edits a table chosen here: the grid follows the
    // choice, as a browser of tables does.
    if (m_tabulkaUprav.isEmpty() || CB_Tabulky->currentText() == m_tabulkaUprav)
        return;
    const QString zvolena = CB_Tabulky->currentText();
    // Restoring the index does not emit activated, so this method is not re-entered.
    if (!Opustit_Upravy()) {
        // The choice goes back to the table being edited.
        const int index = CB_Tabulky->findText(m_tabulkaUprav, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            CB_Tabulky->setCurrentIndex(index);
        return;
    }
    Akce_UpravitDataExecute();
}

void THlavni::Ukazat_Duvod(const QModelIndex& bunka, const QString& duvod)
{
    // With no cell, a 1×1 rectangle at the viewport origin places the tooltip at the grid's
    // top-left. The tooltip stays for 8000 ms.
    const QRect kde = bunka.isValid() ? DBGrid1->visualRect(bunka) : QRect(QPoint(0, 0), QSize(1, 1));
    QToolTip::showText(DBGrid1->viewport()->mapToGlobal(kde.bottomLeft()), duvod, DBGrid1->viewport(), QRect(), 8000);
}

// Commits the cell editor first, so the typed value is recorded before the row is added.
void THlavni::Akce_NovyRadekExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    if (!UpravyDat.upravitelna())
        return;
    UpravyDat.pridejRadek();
    // The first column that takes a value, in the new row: the grid's last.
    int sloupec = 0;
    // Stops at the last column even if that one is refused too. Example: with three columns where
    // 0 and 1 have reasons, sloupec ends at 2.
    while (sloupec + 1 < SQLQuery1.pocetPoli() && !UpravyDat.duvodSloupce(sloupec).isEmpty())
        ++sloupec;
    // The added row is the model's last one, so the cursor goes to rowCount() - 1.
    const QModelIndex bunka = m_model->index(m_model->rowCount() - 1, sloupec);
    DBGrid1->setCurrentIndex(bunka);
    DBGrid1->scrollTo(bunka);
    DBGrid1->setFocus();
}

// Maps view rows to dataset rows through radekSady. Editability is not checked here; the action is
// disabled unless lze.
void THlavni::Akce_SmazatRadkyExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    std::vector<qint64> radky;
    for (const QModelIndex& i : vybraneBunky())
        radky.push_back(m_model->radekSady(i.row()));
    UpravyDat.smazRadky(std::move(radky));
}

void THlavni::Akce_NastavitNullExecute()
{
    // A cell being edited drops its text: it becomes NULL.
    mrizka(DBGrid1)->zrusUpravu();
    QString duvod;
    QModelIndex odmitnuta;
    // Refused cells are skipped and the rest still become NULL. Example: of three selected cells
    // with the second refused, the first and third are set, and the tooltip points at the second.
    // Only the last refusal is shown.
    for (const QModelIndex& i : vybraneBunky()) {
        const QString proc = UpravyDat.duvodBunky(m_model->radekSady(i.row()), i.column());
        if (!proc.isEmpty()) {
            duvod = proc;
            odmitnuta = i;
            continue;
        }
        UpravyDat.nastavNull(m_model->radekSady(i.row()), i.column());
    }
    if (!duvod.isEmpty())
        Ukazat_Duvod(odmitnuta, duvod);
}

// Committing the editor first makes a half-typed value its own step, which this undo then reverts.
void THlavni::Akce_ZpetUpravaExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    UpravyDat.zpet();
}

void THlavni::Akce_ZnovuUpravaExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    UpravyDat.znovu();
}

void THlavni::Akce_UpravitVOkneExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    const QModelIndex bunka = DBGrid1->currentIndex();
    if (bunka.isValid())
        Upravit_VOkne(bunka, QString());
}

// The larger editor for one cell: refused cells and BLOBs over kNejvetsiBlobVEditoru bytes only
// show a tooltip. A 1,000,001-byte BLOB is refused, while 1,000,000 bytes opens. BLOBs open in a
// fixed-pitch font without wrapping.
void THlavni::Upravit_VOkne(const QModelIndex& bunka, const QString& napsano)
{
    const QString duvod = UpravyDat.duvodBunky(m_model->radekSady(bunka.row()), bunka.column());
    if (!duvod.isEmpty()) {
        Ukazat_Duvod(bunka, duvod);
        return;
    }
    const Bunka hodnota = UpravyDat.bunka(m_model->radekSady(bunka.row()), bunka.column());
    if (hodnota.typ == SQLITE_BLOB && hodnota.delka > kNejvetsiBlobVEditoru) {
        Ukazat_Duvod(bunka, QStringLiteral("BLOB má %1 bajtů, víc, než se dá upravit jako text. "
                                           "Použijte „Načíst ze souboru…“ a „Uložit do souboru…“.")
                                .arg(QLocale().toString(qint64(hodnota.delka))));
        return;
    }
    // The edit-role text is the starting point; the result is compared against it below.
    const QString puvodni = m_model->data(bunka, Qt::EditRole).toString();
    ParametryTextu p;
    p.titulek = QStringLiteral("Hodnota sloupce %1").arg(uvozHodnotu(SQLQuery1.pole(bunka.column()).jmeno));
    p.text = puvodni + napsano;
    p.sirka = 600;
    p.vyska = 400;
    p.zalamovani = hodnota.typ != SQLITE_BLOB;
    p.posuvniky = posuvniky::ObaPodlePotreby;
    p.pevnePismo = hodnota.typ == SQLITE_BLOB;
    p.jenCteni = false;
    const std::optional<QString> text = dialogy().upravitText(p);
    // A cancelled dialog (nullopt) or unchanged text records no pending change.
    if (!text || *text == puvodni)
        return;
    UpravyDat.nastavText(m_model->radekSady(bunka.row()), bunka.column(), *text);
    // Puts the cursor back on the edited cell after the modal dialog.
    DBGrid1->setCurrentIndex(bunka);
}

// Sets the current cell to a file's bytes, always stored with type SQLITE_BLOB. Size is checked
// before reading, so a 100,000,001-byte file is refused without being loaded.
void THlavni::Akce_NacistZeSouboruExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    const QModelIndex bunka = DBGrid1->currentIndex();
    if (!bunka.isValid())
        return;
    const QString duvod = UpravyDat.duvodBunky(m_model->radekSady(bunka.row()), bunka.column());
    if (!duvod.isEmpty()) {
        Ukazat_Duvod(bunka, duvod);
        return;
    }
    ParametryOtevreni p;
    p.titulek = QStringLiteral("Vyberte soubor pro hodnotu buňky");
    p.filtr = QStringLiteral("Všechny soubory (*)|*");
    const std::optional<QString> soubor = dialogy().otevritSoubor(p);
    if (!soubor)
        return;
    QFile f(*soubor);
    if (!f.open(QIODevice::ReadOnly)) {
        Zprava_Varovani(QStringLiteral("Chyba"),
                        QStringLiteral("Soubor %1 nelze přečíst: %2").arg(QDir::toNativeSeparators(*soubor), f.errorString()));
        return;
    }
    if (f.size() > kNejvetsiSoubor) {
        Zprava_Varovani(QStringLiteral("Chyba"),
                        QStringLiteral("Soubor %1 má %2 bajtů; hodnota buňky smí mít nejvýš %3 bajtů.")
                            .arg(QDir::toNativeSeparators(*soubor), QLocale().toString(f.size()),
                                 QLocale().toString(kNejvetsiSoubor)));
        return;
    }
    HodnotaImportu h;
    h.typ = SQLITE_BLOB;
    h.bajty = f.readAll();
    // A read shorter than the reported size is treated as a failure, rather than storing a
    // truncated value.
    if (h.bajty.size() != f.size()) {
        Zprava_Varovani(QStringLiteral("Chyba"),
                        QStringLiteral("Soubor %1 nelze přečíst: %2").arg(QDir::toNativeSeparators(*soubor), f.errorString()));
        return;
    }
    UpravyDat.nastavHodnotu(m_model->radekSady(bunka.row()), bunka.column(), h);
}

// Works on any open result, not only an editable one. With editing on, the value includes pending
// changes. Otherwise a row at or beyond SQLQuery1.ulozeno() gives Bunka::null().
void THlavni::Akce_UlozitDoSouboruExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    const QModelIndex bunka = DBGrid1->currentIndex();
    if (!bunka.isValid() || !SQLQuery1.otevrena() || bunka.column() >= SQLQuery1.pocetPoli())
        return;
    const qint64 radek = m_model->radekSady(bunka.row());
    const Bunka hodnota = UpravyDat.upravitelna() ? UpravyDat.bunka(radek, bunka.column())
                          : radek < SQLQuery1.ulozeno()  ? SQLQuery1.bunka(radek, bunka.column())
                                                         : Bunka::null();
    // A BLOB or a text as its bytes; a number as its value text.
    QByteArray bajty = hodnota.bajty().toByteArray();
    // Integers and floats are written as their display text for the column's declared type, in
    // UTF-8.
    if (hodnota.typ == SQLITE_INTEGER || hodnota.typ == SQLITE_FLOAT)
        bajty = textBunky(SQLQuery1.pole(bunka.column()).typ, hodnota).toUtf8();
    ParametryUlozeni p;
    p.titulek = QStringLiteral("Uložit hodnotu buňky do souboru");
    p.filtr = QStringLiteral("Všechny soubory (*)|*");
    // The suggested file name is the column name.
    p.soubor = SQLQuery1.pole(bunka.column()).jmeno;
    p.dotazNaPrepsani = true;
    const std::optional<VysledekUlozeni> volba = dialogy().ulozitSoubor(p);
    if (!volba)
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves any existing file untouched.
    QSaveFile f(volba->soubor);
    if (!f.open(QIODevice::WriteOnly) || f.write(bajty) != bajty.size() || !f.commit())
        Zprava_Varovani(QStringLiteral("Chyba"), QStringLiteral("Soubor %1 nelze zapsat: %2")
                                                     .arg(QDir::toNativeSeparators(volba->soubor), f.errorString()));
}

// Commits the cell editor first, so typed text is counted and dropped with the rest. Nothing is
// asked when there are no changes.
void THlavni::Akce_ZahoditZmenyExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    const qint64 zmen = UpravyDat.pocetZmen();
    if (zmen == 0)
        return;
    if (Dotaz(QStringLiteral("Zahodit změny"),
              QStringLiteral("Zahodit všechny neuložené změny tabulky %1 (%2)?")
                  .arg(uvozHodnotu(UpravyDat.cil().tabulka), QLocale().toString(zmen)),
              2)
        != tlacitko::Ano)
        return;
    UpravyDat.zahod();
}

// Saves all pending changes with a progress window, then restores the cursor and scroll position
// and logs the outcome.
void THlavni::Akce_UlozitZmenyExecute()
{
    mrizka(DBGrid1)->potvrdUpravu();
    if (!UpravyDat.upravitelna() || UpravyDat.pocetZmen() == 0)
        return;
    // The grid keeps its place: the same stored row and column, scrolled
    // as before.
    const QModelIndex bunka = DBGrid1->currentIndex();
    // The scroll value is taken before saving, because the model may be rebuilt and lose it.
    const int posun = DBGrid1->verticalScrollBar()->value();
    const QString tabulka = UpravyDat.cil().tabulka;
    UpravyVysledku::VysledekUlozeni v;
    {
        // The scope closes the progress window before messages and log lines appear.
        OknoPrubehu okno(this, Akce_UlozitZmeny->text(), QStringLiteral("Prubeh_Ukladani"),
                         QStringLiteral("Zpracováno %1 z %2 řádků"), QStringLiteral("Zpracováno %1 řádků"));
        v = UpravyDat.uloz(SQLite3Connection1, okno.prubeh());
    }
    if (bunka.isValid() && m_model->rowCount() > 0) {
        // Clamps to the new row count. Example: the cursor on row 50 with 40 rows after saving
        // lands on row 39, in the same column.
        const QModelIndex nova = m_model->index(qMin(bunka.row(), m_model->rowCount() - 1), bunka.column());
        DBGrid1->setCurrentIndex(nova);
        DBGrid1->verticalScrollBar()->setValue(posun);
    }
    pridejDoLogu(QString());
    const QString cas = casoveRazitko(QDateTime::currentDateTime());
    if (v.ulozeno) {
        pridejDoLogu(cas + QStringLiteral(" ***  Uloženy změny tabulky %1, řádků: %2  ***")
                               .arg(uvozHodnotu(tabulka))
                               .arg(v.radku));
    } else if (v.zruseno) {
        pridejDoLogu(cas + QStringLiteral(" Ukládání změn bylo přerušeno, nic nebylo zapsáno."));
        // When the application is closing after the work, the information box is not shown; the
        // log line still records it.
        if (!m_zavritPoPraci)
            Zprava_Info(QStringLiteral("Ukládání bylo přerušeno. Nic nebylo zapsáno, změny zůstávají neuložené."));
    } else {
        pridejDoLogu(cas + QStringLiteral(" Změny tabulky %1 nebyly uloženy.").arg(uvozHodnotu(tabulka)));
        // Logged separately because a rolled-back open transaction loses changes beyond this
        // table's edits.
        if (v.transakceVracena)
            pridejDoLogu(cas + QStringLiteral(" Otevřená transakce byla vrácena zpět, její nepotvrzené změny jsou ztraceny."));
        Zprava_Varovani(Akce_UlozitZmeny->text(), v.zprava);
    }
    // Refreshes all commands, since saving may change the result and editability.
    Nastavit_Akce();
    DBGrid1->setFocus();
}
