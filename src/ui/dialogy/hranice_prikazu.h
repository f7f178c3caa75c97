#pragma once

#include <QString>
#include <functional>

// The one boundary of the window layer's commands: runs a command's handler;
// an error that escapes it goes to the general error report (Zprava_Chyba)
// with the text the user sees for it (textVyjimky: the message of a Chyba, a
// Czech text for anything else) and the program goes on. nedostatekPameti,
// when given, is the command's own text for memory running out.
void provedPrikaz(const std::function<void()>& obsluha, const QString& nedostatekPameti = QString());
