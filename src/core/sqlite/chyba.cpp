/*
 * Turns any exception into the message the user sees by rethrowing it and matching it against the
 * cases below.
 */
#include "sqlite/chyba.h"

#include <new>

QString textVyjimky(std::exception_ptr vyjimka)
{
    try {
        std::rethrow_exception(vyjimka);
    } catch (const Chyba& e) {
        return e.zprava();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Nedostatek paměti.");
    } catch (const std::exception& e) {
        return QStringLiteral("Neočekávaná chyba: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Neočekávaná chyba.");
    }
}
