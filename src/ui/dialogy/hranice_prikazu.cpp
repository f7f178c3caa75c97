/*
 * Runs a command handler and reports any exception that escapes it as an error; running out of
 * memory uses the caller's own text when one is given.
 */
#include "dialogy/hranice_prikazu.h"

#include "dialogy/dialogy.h"

#include "sqlite/chyba.h"

#include <new>

void provedPrikaz(const std::function<void()>& obsluha, const QString& nedostatekPameti)
{
    try {
        obsluha();
    } catch (const std::bad_alloc&) {
        Zprava_Chyba(nedostatekPameti.isEmpty() ? textVyjimky(std::current_exception()) : nedostatekPameti);
    } catch (...) {
        Zprava_Chyba(textVyjimky(std::current_exception()));
    }
}
