/*
 * One THlavni method, vytvorNapovedu, whose body does nothing.
 */
#include "hlavni.h"

void THlavni::vytvorNapovedu()
{
}
