#pragma once

#include "dialogy/dialogy.h"

class QWidget;

// The text window: a modal window of a fixed size with a read-only or
// editable text in a source editor without margins, centred on the screen.
// Built but not shown (the dialogs show it; tests look at it).
QWidget* vytvorOknoText(const ParametryTextu& p, QWidget* vlastnik);
