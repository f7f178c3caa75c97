#pragma once

#include <QIcon>

// Picture n of the command image list.
QIcon ikona(int n);
// Picture n (0..9) of the SQL template image list.
QIcon ikonaVzoru(int n);
