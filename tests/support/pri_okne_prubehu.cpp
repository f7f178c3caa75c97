/*
 * Sets up two timers on one helper object: a 20 ms poll that runs the action once on the named
 * progress dialog, and a one-shot guard that interrupts the main window's SQLite connection when
 * it fires.
 */
#include "pri_okne_prubehu.h"

#include "hlavni/hlavni.h"

#include "sqlite/sqlite_api.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

PriOknePrubehu::PriOknePrubehu(THlavni& okno, const QString& jmeno, std::function<void(QProgressDialog*)> akce,
                               int pojistkaMs)
    : m_okno(okno), m_akce(std::move(akce))
{
    m_casovac.setInterval(20);
    connect(&m_casovac, &QTimer::timeout, this, [this, jmeno] {
        auto* d = m_okno.findChild<QProgressDialog*>(jmeno);
        // Waits until the dialog is visible and its label starts with the expected prefix; an
        // empty prefix matches any text, and m_hotovo keeps the action from running twice.
        if (!d || !d->isVisible() || m_hotovo || !d->labelText().startsWith(m_zacatekPopisu))
            return;
        m_hotovo = true;
        m_popis = d->labelText();
        m_akce(d);
    });
    m_casovac.start();
    m_pojistka.setSingleShot(true);
    connect(&m_pojistka, &QTimer::timeout, this, [this] {
        // Once this is set, hotovo() reads false even if the action also ran.
        m_pojistkaZasahla = true;
        sqlite::api().sqlite3_interrupt(m_okno.spojeni().handle());
    });
    m_pojistka.start(pojistkaMs);
}

void klikniStorno(QProgressDialog* okno)
{
    QPushButton* storno = okno->findChild<QPushButton*>();
    QVERIFY(storno);
    QCOMPARE(storno->text(), QStringLiteral("Storno"));
    QTest::mouseClick(storno, Qt::LeftButton);
}
