#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The history of the statements run in one database ("Historie příkazů"):
// kept per database file beside its SQL texts, with the same folder, names,
// lock, whole-file writing and clean-up (texty_sql). One file of JSON Lines
// (kPriponaHistoriePrikazu): the header, then one statement a line, the
// oldest first. Apart from the recent files and their tabulomat.ini.

// The newest statements kept per database.
inline constexpr int kNejvicePrikazu = 10000;
// A longer text is kept cut to this many bytes of UTF-8, with a note.
inline constexpr qsizetype kNejdelsiTextPrikazu = qsizetype(1) << 20;

struct PrikazHistorie {
    QDateTime cas;         // when it began (UTC)
    qint64 ms = 0;         // how long it ran
    QString text;          // as the user ran it (cut, see puvodniDelka)
    qint64 puvodniDelka = -1; // bytes of the whole text when it was cut; -1: whole
    qint64 radku = -1;     // rows of its result; -1: none
    qint64 zmen = -1;      // rows it inserted, changed or deleted; -1: not known
    QString chyba;         // what went wrong; empty when it ran
    bool preruseno = false; // stopped by the user ("Storno")
};

// The file that keeps the history of the database with the given key.
QString souborHistoriePrikazu(const QString& adresar, const QString& klic);

// The entry of a statement text that ran: a text over kNejdelsiTextPrikazu
// bytes is cut at a character's end and its whole length noted.
PrikazHistorie zaznamPrikazu(const QString& text, const QDateTime& cas, qint64 ms);

// Appends entries (in the order they ran) to the database's history: what
// the file holds stays, also what another window appended meanwhile; only the
// newest kNejvicePrikazu are kept. The file is replaced whole. Throws Chyba
// when it cannot be written; the history is then as it was.
void pridejDoHistoriePrikazu(const QString& adresar, const QString& klic, const QList<PrikazHistorie>& nove);

// The history, the newest first; empty when there is none (or it is not
// one of ours). Lines that hold no entry are passed over.
QList<PrikazHistorie> nactiHistoriiPrikazu(const QString& adresar, const QString& klic);

// The entries (indexes into historie, in its order) whose text holds every
// word of dotaz, letter case aside; all of them for an empty one.
QList<int> hledejVHistorii(const QList<PrikazHistorie>& historie, const QString& dotaz);

// How it ended, for people: "Chyba: …", "Přerušeno", "12 řádků", "3 změny".
QString vysledekPrikazu(const PrikazHistorie& p);
