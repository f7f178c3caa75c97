#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;
class QToolButton;

// The find and replace strip of the SQL editors: a strip under the SQL tabs,
// not a window of its own. It finds in the editor that zdroj gives (the
// active tab's) with the editor's own search (QsciScintilla::findFirst and
// replace): letter case, whole words, a regular expression (ECMAScript, as
// C++ has it; \1 to \9 in the replacement stand for its groups), and within the part of the text that was selected when "Jen ve
// výběru" was ticked (marked in the text while the option holds). The search
// goes round the end of the text (or of that part) and says so. "Nahradit vše"
// is one step of the editor's undo. Esc closes the strip and gives the
// keyboard back to the editor.
class PruhHledani : public QWidget {
    Q_OBJECT

public:
    PruhHledani(std::function<QsciScintilla*()> zdroj, QWidget* rodic);

    // Ctrl+F (without the replace row) and Ctrl+H: shows the strip with the
    // editor's selection (one line of it) as the text to find, the keyboard
    // in the find field.
    void otevri(bool nahrazovat);
    // F3 and Shift+F3: the next or previous match; the strip opens when
    // there is nothing to find yet. False when nothing was found.
    bool dalsi(bool dopredu = true);
    // "Nahradit": the current match is replaced and the next one selected.
    void nahradit();
    // "Nahradit vše": returns how many matches were replaced.
    int nahraditVse();
    // Esc: hides the strip; the editor has the keyboard.
    void zavri();
    // Esc in the editor closes the strip too while it shows.
    void hlidejEditor(QsciScintilla* e);

    QLineEdit *Ed_Hledat = nullptr, *Ed_Nahradit = nullptr;
    QCheckBox *CB_Velikost = nullptr, *CB_CelaSlova = nullptr, *CB_Regularni = nullptr, *CB_VeVyberu = nullptr;
    QPushButton *Tl_Predchozi = nullptr, *Tl_Dalsi = nullptr, *Tl_Nahradit = nullptr, *Tl_NahraditVse = nullptr;
    QToolButton* Tl_Zavrit = nullptr;
    QLabel* La_Vysledek = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    struct Rozsah {
        long od;
        long po;
    };
    // Where the search runs in the editor: the marked part, or all of it.
    Rozsah rozsah(QsciScintilla* e) const;
    void oznacRozsah(bool vyber);
    // The match at or behind (before) pozice within [r.od, r.po); false when
    // none. Sets the editor's selection to it.
    bool najdi(QsciScintilla* e, long pozice, bool dopredu, Rozsah r);
    bool spatnyVyraz(QsciScintilla* e);
    void hlaseni(const QString& text, bool chyba = false);
    void hledatPriPsani();

    std::function<QsciScintilla*()> m_zdroj;
    QWidget* m_radekNahrazeni = nullptr;
    QsciScintilla* m_oznaceny = nullptr; // the editor whose part is marked
    QsciScintilla* m_editorPriOtevreni = nullptr;
    Rozsah m_vyberPriOtevreni{0, 0}; // its selection when the strip opened
};
