#pragma once

#include <QHeaderView>
#include <QString>
#include <vector>

class QLineEdit;
class QMenu;
class QTableView;

// The column titles of the result grid with a row of filter fields under
// them, one per column, each aligned with its column as it is resized or
// scrolled. A click on a title asks for a sort (klikNaSloupec, Ctrl: a
// further key). A field's text is a condition (data/filtr.h); Enter or
// leaving a changed field asks for it to be used (filtrZmenen); Esc puts
// back the text last used. A button in each field opens the menu of the
// operators, which puts the operator in front of what the field holds,
// followed by the commands given (pridejDoNabidky: clearing every filter). A condition that cannot be read is marked
// at its field: a reddish field, the reason in its tool tip and for screen
// readers.
class HlavickaFiltru : public QHeaderView {
    Q_OBJECT

public:
    explicit HlavickaFiltru(QWidget* rodic = nullptr);

    int pocetPoli() const { return int(m_pole.size()); }
    QLineEdit* pole(int sloupec) const;
    QString textFiltru(int sloupec) const;
    // The texts last used, to compare with and to go back to on Esc.
    void potvrdFiltry();
    QString pouzityText(int sloupec) const;
    void vymazFiltry();
    // Marks the field with the reason why its condition is not used (empty:
    // the mark goes).
    void oznacChybu(int sloupec, const QString& duvod);
    QString chyba(int sloupec) const;
    // The menu of the operators of a field (built when first asked for).
    QMenu* nabidkaOperatoru(int sloupec);
    // A command at the end of every field's menu.
    void pridejDoNabidky(QAction* akce);

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel* model) override;

public slots:
    // Puts the fields under their columns (after a scroll of the grid).
    void rozmistiPole();

signals:
    // A button pressed on a title (before the grid selects its column and
    // moves its current cell there), and the click on it.
    void stisknutiTitulku();
    void klikNaSloupec(int sloupec, bool pridat);
    void filtrZmenen();

protected:
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* udalost) override;
    void mouseReleaseEvent(QMouseEvent* udalost) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void postavPole();
    // The fields' names and tips after the columns' names.
    void popisPole();
    int vyskaPole() const;
    void vlozOperator(int sloupec, const QString& operatorText);
    QString vychoziNapoveda(int sloupec) const;

    std::vector<QLineEdit*> m_pole;
    std::vector<QString> m_pouzite;
    std::vector<QString> m_chyby;
    std::vector<QMenu*> m_nabidky;
    QList<QAction*> m_prikazy;
    Qt::KeyboardModifiers m_modifikatory;
};

// Gives the grid the titles with filter fields (the grid's own header
// settings kept) and keeps the fields in place as it scrolls.
HlavickaFiltru* pridejFiltryMrizky(QTableView* mrizka);
