#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

// The data grid "DBGrid1" over a model, as the main window and the import
// window show it: cells selected one by one or in ranges, no word wrap, fixed row
// heights (a million rows scroll without measuring any of them), columns 60
// pixels wide until the user or the program sets them.
QTableView* vytvorMrizku(QWidget* rodic, QAbstractItemModel* model);
