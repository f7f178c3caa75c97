#pragma once

#include <QtGlobal>

class QLabel;

// The record counter "N z M" of a grid (the main window's, the import
// window's). It keeps its designed width while its text fits; a longer text
// (seven digits and more) widens it, and the widgets to its right in the same
// panel move along; a short text again brings back the designed layout.

// Notes the counter's designed width and the places of the widgets to its
// right; called once the panel is laid out.
void zapamatujRozlozeniPocitadla(QLabel* pocitadlo);

// Shows "cislo z pocet" in the counter and fits it to the text.
void ukazPocitadlo(QLabel* pocitadlo, qint64 cislo, qint64 pocet);
