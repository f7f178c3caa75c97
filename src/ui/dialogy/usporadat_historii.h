#pragma once

#include "history/historie.h"

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;

// The history organiser. Works on a copy of the history in its list; the
// caller takes the texts back (texty()) only when the dialog was accepted
// with "Uložit". "Storno", Esc and closing the window reject it.
class Tusporadat_historii : public QDialog {
    Q_OBJECT

public:
    explicit Tusporadat_historii(const HistorieSeznam& historie, QWidget* vlastnik = nullptr);

    // The second-column texts of rows 1 to 20.
    QStringList texty() const;
    // The selected row counted from 0, or -1 when no row is selected.
    int vybranyIndex() const;

    // Handlers of the buttons and the list (public for tests).
    void ListView1Click();
    void Tl_SmazatClick();
    void Tl_SmazatNeexistClick();
    void Tl_SmazatVseClick();
    void Tl_OpravaClick();
    void Tl_NahoruClick();
    void Tl_DoluClick();

    QTreeWidget* ListView1 = nullptr;
    QPushButton *Tl_Smazat = nullptr, *Tl_SmazatNeexist = nullptr, *Tl_SmazatVse = nullptr,
                *Tl_Oprava = nullptr, *Tl_Nahoru = nullptr, *Tl_Dolu = nullptr,
                *Tl_Ulozit = nullptr, *Tl_Storno = nullptr;

private:
    void FormCreate(const HistorieSeznam& historie);
    void Nastavit_Tlacitka();
    QPushButton* tlacitko(const char* jmeno, const QString& titulek, int y);
    QString text(int radek) const;
    void nastavText(int radek, const QString& text);
    void vyberRadek(int radek);
    void vymenRadky(int a, int b);
};
