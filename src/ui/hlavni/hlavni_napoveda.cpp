/*
 * Opens the help, documentation, tutorial and home page through Otevri_URL, and shows the About
 * window. vytvorNapovedu connects all five actions to their handlers. The help and home-page
 * addresses are derived from the program's directory, while the documentation and tutorial
 * addresses take no argument.
 */
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"
#include "dialogy/o_programu.h"

#include "app/program.h"
#include "app/udaje_programu.h"

void THlavni::vytvorNapovedu()
{
    pripoj(Akce_NapovedaOnLine, &THlavni::Akce_NapovedaOnLineExecute);
    pripoj(Akce_Dokum, &THlavni::Akce_DokumExecute);
    pripoj(Akce_Tutorial, &THlavni::Akce_TutorialExecute);
    pripoj(Akce_Domu, &THlavni::Akce_DomuExecute);
    pripoj(Akce_OProgramu, &THlavni::Akce_OProgramuExecute);
}

// When no browser can be started there is nothing to report.

void THlavni::Akce_NapovedaOnLineExecute()
{
    Otevri_URL(Adresa_Napovedy(m_adresarProgramu));
}

void THlavni::Akce_DokumExecute()
{
    Otevri_URL(Adresa_Dokumentace());
}

void THlavni::Akce_TutorialExecute()
{
    Otevri_URL(Adresa_Tutorialu());
}

void THlavni::Akce_DomuExecute()
{
    Otevri_URL(Adresa_DomovskeStranky(m_adresarProgramu));
}

void THlavni::Akce_OProgramuExecute()
{
    // The About window gets the name, version, licence text and home page.
    Okno_OProgramu(QStringLiteral("Tabulomat"), Verze_Programu(), Text_Licence(),
                   Adresa_DomovskeStranky(m_adresarProgramu), this);
}
