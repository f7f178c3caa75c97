#pragma once

#include <QString>
#include <optional>

// Everything the program asks or shows the user goes through one Dialogy
// object. The program installs the Qt implementation; tests install a double
// that answers from a script and records what was shown.

// Standard message-box flag values and button results.
namespace priznak {
inline constexpr int Ok = 0, AnoNe = 4, AnoNeStorno = 3;
inline constexpr int IkonaChyba = 16, IkonaOtaznik = 32, IkonaVarovani = 48, IkonaInfo = 64;
inline constexpr int DruheTlacitko = 256;
} // namespace priznak
namespace tlacitko {
inline constexpr int Ok = 1, Storno = 2, Ano = 6, Ne = 7;
}

// Scroll-bar kinds of the text window.
namespace posuvniky {
inline constexpr int Oba = 0, Vodorovny = 1, Zadny = 2, Svisly = 3, ObaPodlePotreby = 4,
                     VodorovnyPodlePotreby = 5, SvislyPodlePotreby = 6;
}

struct ParametryTextu {
    QString titulek;
    QString text;
    int sirka = 450;
    int vyska = 250;
    bool zalamovani = true;
    int posuvniky = posuvniky::Zadny;
    bool pevnePismo = false;
    bool jenCteni = true;
};

// Filters are written "label|pattern|label|pattern"; indexes count from 1.
struct ParametryOtevreni {
    QString titulek;
    QString adresar;
    QString soubor;
    QString filtr;
    int indexFiltru = 1;
};

struct ParametryUlozeni {
    QString titulek;
    QString adresar;
    QString soubor;
    QString filtr;
    int indexFiltru = 1;
    QString vychoziPripona;
    bool dotazNaPrepsani = false;
};

struct VysledekUlozeni {
    QString soubor;
    int indexFiltru = 1;
};

class Dialogy {
public:
    virtual ~Dialogy() = default;
    // Plain message: no icon, one OK button, the application title.
    virtual void zprava(const QString& text) = 0;
    // Message box with standard flags; returns the standard button number.
    virtual int schranka(const QString& titulek, const QString& text, int priznaky) = 0;
    // Modal window with a multi-line text box.
    virtual void oknoText(const ParametryTextu& p) = 0;
    // The same window for editing a text, with "OK" and "Storno"; the
    // edited text, or nothing when cancelled. (A double that edits nothing
    // shows the text and changes nothing.)
    virtual std::optional<QString> upravitText(const ParametryTextu& p)
    {
        oknoText(p);
        return std::nullopt;
    }
    virtual std::optional<QString> otevritSoubor(const ParametryOtevreni& p) = 0;
    // The same, also telling which filter was chosen (from 1).
    virtual std::optional<VysledekUlozeni> otevritSouborSFiltrem(const ParametryOtevreni& p)
    {
        const std::optional<QString> soubor = otevritSoubor(p);
        if (!soubor)
            return std::nullopt;
        return VysledekUlozeni{*soubor, p.indexFiltru};
    }
    virtual std::optional<VysledekUlozeni> ulozitSoubor(const ParametryUlozeni& p) = 0;
    // One-line input box; the edited text, or nothing when cancelled.
    virtual std::optional<QString> vstup(const QString& titulek, const QString& vyzva,
                                         const QString& text) = 0;
    virtual bool otevritUrl(const QString& adresa) = 0;
};

// The installed implementation (the Qt one unless a test installed another).
Dialogy& dialogy();
// Installs d; nullptr goes back to the Qt implementation.
void nastavDialogy(Dialogy* d);

// The application title: the executable's file name without extension.
QString titulekAplikace();

void Zprava(const QString& text);
void Zprava_Info(const QString& text);
void Zprava_InfoTitulek(const QString& titulek, const QString& text);
void Zprava_Varovani(const QString& titulek, const QString& text);
// kind 1..4 (see the flags in dialogy.cpp); any other kind shows nothing and returns 0.
int Dotaz(const QString& titulek, const QString& text, int druh);
void Okno_Text(const QString& titulek, const QString& text, bool svislyPosuvnik);
void Okno_TextEx(const QString& titulek, const QString& text, int sirka, int vyska,
                 bool zalamovani, int druhPosuvniku, bool pevnePismo, bool jenCteni);
bool Otevri_URL(const QString& adresa);

// The general error report: a message box with the error's text.
void Zprava_Chyba(const QString& text);
