/*
 * Keeps the recently opened database files (20 entries) in Historie, in its popup menu and in the
 * settings file, mostly through free functions of the same names. Each connection calls
 * Historie_PoPripojeni, which adds the file, refills the menu and saves. The arrange dialog
 * replaces the whole list. Each menu entry carries a 1-based tag, which Menu_Hist1Click turns into
 * a path for Otevrit_Soubor and then Pripojit_Databazi.
 */
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"
#include "dialogy/historie_ovladace.h"
#include "dialogy/hranice_prikazu.h"
#include "dialogy/usporadat_historii.h"

#include "app/umisteni_nastaveni.h"
#include "history/historie.h"
#include "sqlite/chyba.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <type_traits>

// The window's member is spelled out in its header without the history header.
static_assert(std::is_same_v<std::array<QString, 20>, HistorieSeznam>);

void THlavni::vytvorHistorii()
{
    // The list starts empty; Nacti_Historii later fills it from the settings file.
    Historie = prazdnaHistorie();
    pripoj(Akce_Historie, &THlavni::Akce_HistorieExecute);
    pripoj(Akce_usporadat_historii, &THlavni::Akce_usporadat_historiiExecute);
    for (QAction* polozka : Menu_Hist) {
        connect(polozka, &QAction::triggered, this, [this, polozka] {
            // The action's data holds its 1-based place in Historie.
            provedPrikaz([this, polozka] { Menu_Hist1Click(polozka->data().toInt()); });
        });
    }
}

QString THlavni::souborNastaveni() const
{
    return Soubor_Nastaveni(m_adresarProgramu);
}

void THlavni::Nacti_Historii()
{
    ::Nacti_Historii(souborNastaveni(), Historie);
}

void THlavni::Napln_MenuHistorie()
{
    ::Napln_MenuHistorie(PMenu_Historie, Historie);
}

void THlavni::Historie_PoPripojeni(const QString& soubor)
{
    // When the list is left unchanged, neither the menu nor the file is touched.
    if (!::Pridej_DoHistorie(soubor, Historie))
        return;
    Napln_MenuHistorie();
    // A failed save is only reported; the new entry stays in memory and in the menu.
    try {
        ::Uloz_Historii(souborNastaveni(), Historie);
    } catch (const Chyba& e) {
        Zprava_Chyba(e.zprava());
    }
}

void THlavni::Akce_HistorieExecute()
{
    // The menu is anchored below the toolbar button found by its object name, or at the window's
    // top-left corner when there is none.
    auto* tlacitko = findChild<QToolButton*>(QStringLiteral("Tl_Historie"));
    const QPoint bod = tlacitko ? tlacitko->mapToGlobal(QPoint(0, tlacitko->height()))
                                : mapToGlobal(QPoint(0, 0));
    PMenu_Historie->popup(bod);
}

void THlavni::Akce_usporadat_historiiExecute()
{
    Tusporadat_historii dialog(Historie, this);
    // Cancelling leaves the history as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    ::Nacti_HistoriiZeSeznamu(dialog.texty(), Historie);
    // The menu follows the new history even when saving it fails.
    Napln_MenuHistorie();
    ::Uloz_Historii(souborNastaveni(), Historie);
}

void THlavni::Menu_Hist1Click(int tag)
{
    // Only tags from 1 to kPocetHistorie are used: tag 1 reads Historie[0].
    if (tag < 1 || tag > kPocetHistorie)
        return;
    // A copy: connecting reorders Historie.
    const QString cesta = Historie[size_t(tag - 1)];
    Otevrit_Soubor(cesta);
}

void THlavni::Otevrit_Soubor(const QString& cesta)
{
    // A link counts as the file it points to. SQLite would create a missing
    // file, so it is not asked.
    if (QFileInfo(cesta).isFile())
        Pripojit_Databazi(cesta);
    else
        Zprava_InfoTitulek(QStringLiteral("Upozornění"),
                           QStringLiteral("Soubor \"%1\" neexistuje nebo je poškozený.").arg(cesta));
}
