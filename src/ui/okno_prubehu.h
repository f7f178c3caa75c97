#pragma once

#include "data/pruchod.h"

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of long work (running SQL, export, import, loading):
// modal, shown only when the work takes more than half a second, with the
// records done (of the total where it is known), the elapsed time and
// "Storno". Until it shows, the windows only repaint, so that a click cannot
// start another command in the middle of the work. The dialog's object name
// is the caller's, for tests. One long work runs at a time (aktivni()).
class OknoPrubehu {
public:
    // popisSCelkem: the count's text with %1 (done) and %2 (total), e.g.
    // "Zapsáno %1 z %2 záznamů"; popisBezCelku the same with %1 only, for an
    // unknown total.
    OknoPrubehu(QWidget* vlastnik, const QString& titulek, const QString& jmenoObjektu,
                const QString& popisSCelkem, const QString& popisBezCelku);
    ~OknoPrubehu();
    OknoPrubehu(const OknoPrubehu&) = delete;
    OknoPrubehu& operator=(const OknoPrubehu&) = delete;

    // Shows the counts (celkem < 0: unknown) and lets the windows paint;
    // false once the user pressed "Storno" (or Esc).
    bool hlas(qint64 hotovo, qint64 celkem);
    // The same with a text of the caller's (the elapsed time follows it) and
    // a busy bar.
    bool hlasText(const QString& text);
    // The caller's text with a bar of hotovo of celkem (celkem < 0: a busy bar).
    bool hlasText(const QString& text, qint64 hotovo, qint64 celkem);
    bool zruseno() const;
    // Stops the work as "Storno" does (closing the main window asks for it).
    void zrus();

    // The long work that runs now, or nullptr.
    static OknoPrubehu* aktivni();

    // The callback for the core's loops.
    PrubehExportu prubeh();

    QProgressDialog* dialog() const { return m_dialog.get(); }

    // The delay before the window shows.
    static constexpr int kZpozdeniMs = 500;

private:
    bool ukaz(QString text, qint64 hotovo, qint64 celkem);

    std::unique_ptr<QProgressDialog> m_dialog;
    OknoPrubehu* m_predchozi = nullptr;
    QString m_sCelkem, m_bezCelku;
    QElapsedTimer m_hodiny;
};
