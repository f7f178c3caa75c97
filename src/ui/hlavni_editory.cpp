/*
 * Three THlavni methods whose bodies do nothing when called.
 */
#include "hlavni.h"

void THlavni::vytvorEditory()
{
}

void THlavni::Nastavit_Zvyrazneni()
{
}

void THlavni::Nastavit_VzorySQL()
{
}
