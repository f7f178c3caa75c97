#pragma once

#include "dialogy/dialogy.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A Dialogy double: answers questions and file dialogs from queues, records
// everything shown, and notes any dialog that the test did not script.
// Installs itself for its lifetime.
class SkriptovaneDialogy : public Dialogy {
public:
    struct Zaznam {
        QString druh; // "zprava", "schranka", "okno", "upravit", "otevrit", "ulozit", "vstup", "url"
        QString titulek;
        QString text;
        int priznaky = 0;
        ParametryTextu okno;
        ParametryOtevreni otevreni;
        ParametryUlozeni ulozeni;
    };

    SkriptovaneDialogy();
    ~SkriptovaneDialogy() override;

    // Scripted answers, taken in order.
    QList<int> odpovedi;                              // buttons of question boxes
    QList<std::optional<QString>> otevreni;           // open dialogs; nullopt = cancel
    // The filters chosen in open dialogs that tell it (from 1); when none is
    // queued, the one the program proposed.
    QList<int> filtryOtevreni;
    QList<std::optional<VysledekUlozeni>> ulozeni;    // save dialogs; nullopt = cancel
    QList<std::optional<QString>> vstupy;             // input boxes; nullopt = cancel
    // Text windows for editing: the edited text; nullopt = "Storno".
    QList<std::optional<QString>> upravyTextu;
    bool vysledekUrl = true;
    // Called when an open dialog has been answered, before the program goes
    // on (a file can vanish between the choice and its opening).
    std::function<void()> poOtevreni;

    QList<Zaznam> zaznamy;
    QStringList neocekavane; // dialogs that needed an answer nobody scripted

    // Texts of the records of one kind, in order.
    QStringList texty(const QString& druh) const;
    void vymaz() { zaznamy.clear(); neocekavane.clear(); }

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
