/*
 * Shows the history entries in a two-column list, numbered row by row, and edits them in place
 * through eight buttons down the right edge. The constructor builds the widgets and wires the
 * buttons, then FormCreate fills one row per history slot and selects the first. Every edit goes
 * through text() and nastavText(), which touch only the second column, so the ordinal column never
 * changes; moves swap texts between rows and carry the selection along. Nastavit_Tlacitka runs
 * after each selection change to keep the up and down buttons in step. Uložit and Storno only
 * close the dialog; the caller reads the result through texty().
 */
#include "dialogy/usporadat_historii.h"

#include "dialogy/dialogy.h"
#include "dialogy/historie_ovladace.h"

#include "text/textove_funkce.h"

#include <QFileInfo>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>

Tusporadat_historii::Tusporadat_historii(const HistorieSeznam& historie, QWidget* vlastnik)
    : QDialog(vlastnik)
{
    setObjectName(QStringLiteral("usporadat_historii"));
    setFixedSize(615, 395);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(8, 8, 497, 377);
    // Twenty rows never fit the height, so the scroll bar is always there and
    // the columns can be fitted to the width beside it.
    ListView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Tl_Smazat = tlacitko("Tl_Smazat", QStringLiteral("Smazat"), 8);
    Tl_SmazatNeexist = tlacitko("Tl_SmazatNeexist", QStringLiteral(" Smazat neexist."), 40);
    Tl_SmazatVse = tlacitko("Tl_SmazatVse", QStringLiteral("Smazat vše"), 72);
    Tl_Oprava = tlacitko("Tl_Oprava", QStringLiteral("Oprava"), 104);
    Tl_Nahoru = tlacitko("Tl_Nahoru", QStringLiteral("Přenést nahoru"), 168);
    Tl_Dolu = tlacitko("Tl_Dolu", QStringLiteral("Přenést dolů"), 200);
    Tl_Ulozit = tlacitko("Tl_Ulozit", QStringLiteral("Uložit"), 264);
    Tl_Storno = tlacitko("Tl_Storno", QStringLiteral("Storno"), 296);

    connect(Tl_Smazat, &QPushButton::clicked, this, &Tusporadat_historii::Tl_SmazatClick);
    connect(Tl_SmazatNeexist, &QPushButton::clicked, this, &Tusporadat_historii::Tl_SmazatNeexistClick);
    connect(Tl_SmazatVse, &QPushButton::clicked, this, &Tusporadat_historii::Tl_SmazatVseClick);
    connect(Tl_Oprava, &QPushButton::clicked, this, &Tusporadat_historii::Tl_OpravaClick);
    connect(Tl_Nahoru, &QPushButton::clicked, this, &Tusporadat_historii::Tl_NahoruClick);
    connect(Tl_Dolu, &QPushButton::clicked, this, &Tusporadat_historii::Tl_DoluClick);
    connect(Tl_Ulozit, &QPushButton::clicked, this, &QDialog::accept);
    connect(Tl_Storno, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate selects row 0 before the selection signal is connected, so it sets the buttons
    // itself; ListView1Click first runs on a later selection change.
    FormCreate(historie);
    // Every change of the selection, by mouse or keyboard, updates the move
    // buttons.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &Tusporadat_historii::ListView1Click);
}

QPushButton* Tusporadat_historii::tlacitko(const char* jmeno, const QString& titulek, int y)
{
    auto* t = new QPushButton(titulek, this);
    t->setObjectName(QLatin1String(jmeno));
    // All buttons share x 512 and a size of 97 by 25; their y values step by 32, with one empty
    // step before the move group and another before the save group.
    t->setGeometry(512, y, 97, 25);
    // Enter does not press whichever button had the focus last.
    t->setAutoDefault(false);
    return t;
}

void Tusporadat_historii::FormCreate(const HistorieSeznam& historie)
{
    setWindowTitle(QStringLiteral("Uspořádat historii"));
    Nastav_Sloupce(ListView1, QStringLiteral("Poř.|Název"), QStringLiteral("35|0"));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection keeps its colours while the list has no focus.
    QPalette paleta = ListView1->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        paleta.setColor(QPalette::Inactive, role, paleta.color(QPalette::Active, role));
    ListView1->setPalette(paleta);
    // Column 1 takes the client width left over after the 35-pixel ordinal column set just above.
    ListView1->setColumnWidth(1, sirkaKlienta(ListView1) - 35);

    // Rows are added as one batch with the empty entry, then each is filled from the history slot
    // of the same index, so historie must hold at least kPocetHistorie entries.
    QList<QTreeWidgetItem*> radky;
    for (int i = 0; i < kPocetHistorie; ++i)
        radky.append(new QTreeWidgetItem(QStringList{QStringLiteral("%1.").arg(i + 1), prazdnaPolozka()}));
    ListView1->addTopLevelItems(radky);
    for (int i = 0; i < kPocetHistorie; ++i)
        nastavText(i, historie[size_t(i)]);
    vyberRadek(0);
    Nastavit_Tlacitka();
}

QStringList Tusporadat_historii::texty() const
{
    QStringList vysledek;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        vysledek.append(text(i));
    return vysledek;
}

int Tusporadat_historii::vybranyIndex() const
{
    const QList<QTreeWidgetItem*> vybrane = ListView1->selectedItems();
    return vybrane.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(vybrane.first());
}

// radek must be an existing row; topLevelItem gives no item for any other index.
QString Tusporadat_historii::text(int radek) const
{
    return ListView1->topLevelItem(radek)->text(1);
}

void Tusporadat_historii::nastavText(int radek, const QString& text)
{
    ListView1->topLevelItem(radek)->setText(1, text);
}

void Tusporadat_historii::vyberRadek(int radek)
{
    // In single-selection mode making the row current also selects it, which fires
    // itemSelectionChanged once that is connected.
    ListView1->setCurrentItem(ListView1->topLevelItem(radek));
}

// Only the texts change places; the ordinals in column 0 stay with their positions.
void Tusporadat_historii::vymenRadky(int a, int b)
{
    const QString t = text(a);
    nastavText(a, text(b));
    nastavText(b, t);
}

// With no selection (-1) Dolu stays enabled and Nahoru disabled; row 0 disables Nahoru and the
// last row disables Dolu.
void Tusporadat_historii::Nastavit_Tlacitka()
{
    const int i = vybranyIndex();
    Tl_Dolu->setEnabled(i < kPocetHistorie - 1);
    Tl_Nahoru->setEnabled(i > 0);
}

void Tusporadat_historii::ListView1Click()
{
    Nastavit_Tlacitka();
}

void Tusporadat_historii::Tl_SmazatClick()
{
    const int i = vybranyIndex();
    if (i >= 0)
        nastavText(i, prazdnaPolozka());
}

void Tusporadat_historii::Tl_SmazatNeexistClick()
{
    for (int i = 0; i < kPocetHistorie; ++i) {
        // A link counts as the file it points to.
        if (!QFileInfo(text(i)).isFile())
            nastavText(i, prazdnaPolozka());
    }
    // The selection goes back to row 0 so the buttons match a known row.
    vyberRadek(0);
    Nastavit_Tlacitka();
}

void Tusporadat_historii::Tl_SmazatVseClick()
{
    for (int i = 0; i < kPocetHistorie; ++i)
        nastavText(i, prazdnaPolozka());
    vyberRadek(0);
    Nastavit_Tlacitka();
}

void Tusporadat_historii::Tl_OpravaClick()
{
    const int i = vybranyIndex();
    if (i < 0) {
        Zprava_Info(QStringLiteral("Není vybraná položka"));
        return;
    }
    // A cancelled input leaves the row as it was; an input that trims to nothing clears the row as
    // Smazat does.
    const std::optional<QString> novy = dialogy().vstup(
        QStringLiteral("Oprava"), QStringLiteral("Opravte výraz nebo zadejte nový :"), text(i));
    if (!novy)
        return;
    const QString oriznuty = orizni(*novy);
    nastavText(i, oriznuty.isEmpty() ? prazdnaPolozka() : oriznuty);
}

void Tusporadat_historii::Tl_NahoruClick()
{
    const int i = vybranyIndex();
    if (i > 0) {
        vymenRadky(i, i - 1);
        vyberRadek(i - 1);
    }
    Nastavit_Tlacitka();
}

void Tusporadat_historii::Tl_DoluClick()
{
    const int i = vybranyIndex();
    // The i >= 0 check is needed because Dolu stays enabled while no row is selected.
    if (i >= 0 && i < kPocetHistorie - 1) {
        vymenRadky(i, i + 1);
        vyberRadek(i + 1);
    }
    Nastavit_Tlacitka();
}
