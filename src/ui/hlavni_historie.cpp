/*
 * Four THlavni methods with empty bodies; the connection hook ignores its file.
 */
#include "hlavni.h"

void THlavni::vytvorHistorii()
{
}

void THlavni::Nacti_Historii()
{
}

void THlavni::Napln_MenuHistorie()
{
}

void THlavni::Historie_PoPripojeni(const QString& soubor)
{
    Q_UNUSED(soubor);
}
