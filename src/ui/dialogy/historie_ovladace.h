#pragma once

#include "history/historie.h"

#include <QString>

class QMenu;
class QTreeWidget;

// Captions and shows or hides the top-level items "Menu_Hist1".."Menu_Hist20"
// of the menu from the history; an item that is not there is skipped.
void Napln_MenuHistorie(QMenu* menu, const HistorieSeznam& historie);

// Turns the list into a read-only table whose headers ignore clicks, with
// one column per "|"-separated caption. The widths, also separated
// by "|", go to the columns in order; a last width of 0 makes that column
// fill the rest of the list's client width less 20 pixels.
void Nastav_Sloupce(QTreeWidget* seznam, const QString& titulky, const QString& sirky);

// Width of the list's client area (inside the frame, without a vertical
// scroll bar that is switched on for good), known also before it is shown.
int sirkaKlienta(const QTreeWidget* seznam);
