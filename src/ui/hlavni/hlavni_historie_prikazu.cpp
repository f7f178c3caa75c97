// The history of the statements run in the open database (core:
// history/historie_prikazu), kept beside its SQL texts: noted after every
// run, written once the run is over (a timer of no delay), and when the
// database closes.
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"
#include "dialogy/hranice_prikazu.h"

#include <QDir>
#include <QTimer>

void THlavni::Zaznamenat_Prikaz(PrikazHistorie prikaz)
{
    if (m_adresarTextu.isEmpty() || m_klicTextu.isEmpty())
        return;
    m_cekajiciPrikazy.append(std::move(prikaz));
    if (!m_casovacHistorie) {
        m_casovacHistorie = new QTimer(this);
        m_casovacHistorie->setObjectName(QStringLiteral("casovacHistorie"));
        m_casovacHistorie->setSingleShot(true);
        m_casovacHistorie->setInterval(0);
        connect(m_casovacHistorie, &QTimer::timeout, this, [this] { provedPrikaz([this] { Zapsat_HistoriiPrikazu(); }); });
    }
    m_casovacHistorie->start();
}

void THlavni::Zapsat_HistoriiPrikazu()
{
    if (m_casovacHistorie)
        m_casovacHistorie->stop();
    if (m_cekajiciPrikazy.isEmpty() || m_adresarTextu.isEmpty() || m_klicTextu.isEmpty())
        return;
    try {
        pridejDoHistoriePrikazu(m_adresarTextu, m_klicTextu, m_cekajiciPrikazy);
    } catch (const Chyba& e) {
        // The entries wait for the next write; the user hears of it once.
        if (!m_chybaHistorieHlasena)
            Zprava_Chyba(QStringLiteral("Historii příkazů se nepodařilo uložit do složky \"%1\".\r\n%2")
                             .arg(QDir::toNativeSeparators(m_adresarTextu), e.zprava()));
        m_chybaHistorieHlasena = true;
        return;
    }
    m_chybaHistorieHlasena = false;
    m_cekajiciPrikazy.clear();
}
