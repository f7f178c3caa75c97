#pragma once

#include "history/historie_prikazu.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class ModelHistoriePrikazu;

// "Historie příkazů": the statements run in the open database, the newest
// first, with their time, duration and outcome. What is typed into the search
// field narrows the list at once (every word must be in the statement, letter
// case aside). Enter (or "Vložit do editoru", a double click) takes the chosen
// statement into the active editor, F9 (or "Spustit") takes it there and runs
// it; Esc closes the window.
class OknoHistoriePrikazu : public QDialog {
    Q_OBJECT

public:
    enum class Volba { Nic, Vlozit, Spustit };

    OknoHistoriePrikazu(QList<PrikazHistorie> historie, QWidget* rodic);
    ~OknoHistoriePrikazu() override;

    Volba volba() const { return m_volba; }
    // The text of the chosen statement.
    QString text() const { return m_text; }

    QLineEdit* Ed_Hledat = nullptr;
    QTableView* Seznam = nullptr;
    QPlainTextEdit* Nahled = nullptr;
    QLabel *La_Pocet = nullptr, *La_Poznamka = nullptr;
    QPushButton *Tl_Vlozit = nullptr, *Tl_Spustit = nullptr, *Tl_Zavrit = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    void hledej();
    void ukazVybrany();
    void zvol(Volba volba);

    QList<PrikazHistorie> m_historie;
    ModelHistoriePrikazu* m_model = nullptr;
    Volba m_volba = Volba::Nic;
    QString m_text;
};
