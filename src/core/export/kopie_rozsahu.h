#pragma once

#include "data/prubeh.h"
#include "data/sada_vysledku.h"

#include <QByteArray>
#include <QLocale>
#include <functional>
#include <optional>
#include <vector>

class UpravyVysledku;

// Cells of a result set as tab-separated lines, the way spreadsheets take
// them from the clipboard and paste them as cells: for every row of radky
// (0-based rows as the grid shows them, ascending; a sort or a filter maps
// them to stored rows) one line with a field for every column of sloupce
// (ascending), each the value text under the regional settings (the whole
// of it, as the dumps give it; NULL empty), written as a field of delimited
// text with a tab for the delimiter (csvPole: enclosed in double quotes when
// it holds a tab, a double quote, CR or LF); a cell for which vybrana
// answers false is an empty field. Every line ends with CR LF. UTF-8.
// Nothing when the progress callback cancelled. With the pending changes of
// an edited result (upravy), the cells are the ones the grid shows: the
// changed values and the new rows.
std::optional<QByteArray> textRozsahu(const SadaVysledku& sada, const std::vector<qint64>& radky,
                                      const std::vector<int>& sloupce,
                                      const std::function<bool(qint64, int)>& vybrana,
                                      const QLocale& mistni = QLocale(), const Prubeh& prubeh = {},
                                      const UpravyVysledku* upravy = nullptr);
