#pragma once

#include "data/prubeh.h"
#include "dialogy/zaneprazdneni.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of long work (running SQL, export, import, loading):
// shown only when the work takes more than half a second, with the records
// done (of the total where it is known), the elapsed time and "Storno".
// While the work runs, the windows that were open when it began take no
// input, as under a modal window, so that nothing can start another command
// in the middle of it; unlike Qt's modality this lets the window system's
// close of the main window through (Qt would drop it), so that closing the
// program can ask to stop the work. Until the progress window shows, the
// windows only repaint. The busy pointer is on for as long as the object
// lives (the arrow with the hourglass once the window shows, so that
// "Storno" stays clickable). The dialog's object name is the caller's, for
// tests. One long work runs at a time (aktivni()).
class OknoPrubehu {
public:
    // popisSCelkem: the text of the progress with %1 (records done) and %2
    // (their total), e.g. "Zapsáno %1 z %2 záznamů"; popisBezCelku the text
    // for an unknown total, e.g. "Načteno %1 záznamů". Either may name the
    // statement running with %3 ("Příkaz č. %3").
    // ukazatel: the busy pointer until the window shows.
    OknoPrubehu(QWidget* vlastnik, const QString& titulek, const QString& jmenoObjektu,
                const QString& popisSCelkem, const QString& popisBezCelku,
                Qt::CursorShape ukazatel = Qt::BusyCursor);
    ~OknoPrubehu();
    OknoPrubehu(const OknoPrubehu&) = delete;
    OknoPrubehu& operator=(const OknoPrubehu&) = delete;

    // Shows the progress (a bar of the total, a busy bar when the total is
    // unknown, the elapsed time) and lets the windows paint; false once the
    // user pressed "Storno" (or Esc).
    bool hlas(const StavPrubehu& stav);
    bool zruseno() const;
    // Stops the work as "Storno" does (closing the main window asks for it).
    void zrus();

    // The long work that runs now, or nullptr.
    static OknoPrubehu* aktivni();

    // The callback for the core's long tasks: hlas().
    Prubeh prubeh();

    QProgressDialog* dialog() const { return m_dialog.get(); }

    // The delay before the window shows.
    static constexpr int kZpozdeniMs = 500;

private:
    bool ukaz(QString text, qint64 hotovo, qint64 celkem);

    std::unique_ptr<QProgressDialog> m_dialog;
    std::unique_ptr<QObject> m_blokovani; // the input of the other windows
    OknoPrubehu* m_predchozi = nullptr;
    QString m_sCelkem, m_bezCelku;
    QElapsedTimer m_hodiny;
    Zaneprazdneni m_ukazatel; // restored before the dialog goes
};
