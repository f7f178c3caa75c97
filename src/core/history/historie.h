#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The recent-files history: twenty entries, index 0 is entry 1, the most
// recently opened file. Each entry is a full database path or "none", the
// mark of an empty slot (compared exactly, letter case included).
inline constexpr int kPocetHistorie = 20;
using HistorieSeznam = std::array<QString, kPocetHistorie>;

// "none"
QString prazdnaPolozka();
// Twenty "none" entries.
HistorieSeznam prazdnaHistorie();

// The settings file "tabulomat.ini" in the given program folder, which ends
// with a path separator.
QString cestaNastaveni(const QString& adresarProgramu);

// Reads keys "Hist1".."Hist20" of section "Historie" of the settings file.
// An entry that is missing, blank (only characters of code 0 to 32), not a
// plain text, or damaged by bytes that are not UTF-8 reads as "none". A file
// that is missing or cannot be read or parsed gives "none" for whatever
// could not be read. Never fails.
void Nacti_Historii(const QString& souborNastaveni, HistorieSeznam& historie);

// Writes all twenty entries, unchanged, to keys "Hist1".."Hist20" of section
// "Historie". Other sections and keys stay as they are; a file that cannot be
// parsed is replaced by one that keeps what could be read of it. The file is
// created when missing. Throws Chyba when the file cannot be written.
void Uloz_Historii(const QString& souborNastaveni, const HistorieSeznam& historie);

// Puts cesta at the front. An entry equal to cesta ignoring letter case
// (accented letters included) moves to the front and takes cesta's spelling;
// otherwise every entry moves one place down and entry 20 is dropped. When
// the first entry already matches, nothing changes. True when the history
// changed.
bool Pridej_DoHistorie(const QString& cesta, HistorieSeznam& historie);

// How one item of the history menu shows its entry.
struct PolozkaMenuHistorie {
    bool viditelna = false;
    QString titulek; // "none" for a hidden item, else "<number>. <path>"
};
using MenuHistorie = std::array<PolozkaMenuHistorie, kPocetHistorie>;
using PritomnePolozky = std::array<bool, kPocetHistorie>;

// Captions of the menu items "Menu_Hist1".."Menu_Hist20": an item of an
// empty slot is hidden; the visible ones are numbered from 1 without gaps,
// while each keeps showing its own slot. Items marked absent in pritomne are
// skipped and not counted.
MenuHistorie Popisky_MenuHistorie(const HistorieSeznam& historie);
MenuHistorie Popisky_MenuHistorie(const HistorieSeznam& historie, const PritomnePolozky& pritomne);

// Takes the history back from the organiser's texts, one per entry in
// order; a blank or missing text becomes "none", others are kept unchanged.
void Nacti_HistoriiZeSeznamu(const QStringList& texty, HistorieSeznam& historie);
