#pragma once

#include <QString>

class QDialog;
class QWidget;

// The About box "O programu": the title (product name), the version text, the
// licence text, the author, the hotline, the rights notice and the home-page
// link. Built without being shown, for whoever shows it; the caller owns it.
QDialog* Vytvorit_OknoOProgramu(const QString& titulek, const QString& verze,
                                const QString& licence, const QString& domovskaStranka,
                                QWidget* rodic = nullptr);

// Shows the About box modally, centred on rodic, and releases it once the user
// has closed it with "Ok" or Esc.
void Okno_OProgramu(const QString& titulek, const QString& verze, const QString& licence,
                    const QString& domovskaStranka, QWidget* rodic = nullptr);
