#pragma once

#include "dialogy/dialogy.h"

#include <QStringList>

class QWidget;

// The real dialogs: QMessageBox, QFileDialog, QInputDialog, a text window and
// the desktop's browser.
class QtDialogy : public Dialogy {
public:
    void zprava(const QString& text) override;
    int schranka(const QString& titulek, const QString& text, int priznaky) override;
    void oknoText(const ParametryTextu& p) override;
    std::optional<QString> upravitText(const ParametryTextu& p) override;
    std::optional<QString> otevritSoubor(const ParametryOtevreni& p) override;
    std::optional<VysledekUlozeni> otevritSouborSFiltrem(const ParametryOtevreni& p) override;
    std::optional<VysledekUlozeni> ulozitSoubor(const ParametryUlozeni& p) override;
    std::optional<QString> vstup(const QString& titulek, const QString& vyzva,
                                 const QString& text) override;
    bool otevritUrl(const QString& adresa) override;
};

// "label|pattern|label|pattern" as Qt name filters, one per pair.
QStringList filtryQt(const QString& filtr);
