#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QProgressDialog;
class THlavni;

// Calls akce() once the progress window of the given name is on screen in
// the main window (polled by a timer, which runs while the window paints);
// a guard interrupts the connection's work when nothing stopped it within
// pojistkaMs, so that a failing test fails instead of hanging.
class PriOknePrubehu : public QObject {
public:
    PriOknePrubehu(THlavni& okno, const QString& jmeno, std::function<void(QProgressDialog*)> akce,
                   int pojistkaMs = 60000);

    // The action waits, too, until the window's text starts with zacatek
    // (a busy machine may show the window before the work reached the
    // point the test is about).
    void cekejNaPopis(const QString& zacatek) { m_zacatekPopisu = zacatek; }

    // The action was taken, and it was not the guard that ended the work.
    bool hotovo() const { return m_hotovo && !m_pojistkaZasahla; }
    // The window's text when it showed.
    QString popis() const { return m_popis; }

private:
    THlavni& m_okno;
    std::function<void(QProgressDialog*)> m_akce;
    QTimer m_casovac, m_pojistka;
    bool m_hotovo = false;
    bool m_pojistkaZasahla = false;
    QString m_popis;
    QString m_zacatekPopisu;
};

// The usual action: a real click on the window's "Storno".
void klikniStorno(QProgressDialog* okno);
