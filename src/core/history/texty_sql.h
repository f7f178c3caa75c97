#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

// The texts of the four SQL tabs kept per database file: one small JSON file
// per database in a folder of the user's data, named after a hash of the
// database's canonical path and holding that path, the time of the save and
// the four texts. The files are replaced whole (QSaveFile), so a crash leaves
// the old texts or the new ones, never a part.
inline constexpr int kPocetTextuSQL = 4;
using TextySQL = std::array<QString, kPocetTextuSQL>;

// The key of a database file: its canonical path (links resolved); its
// absolute path when it does not exist.
QString klicDatabaze(const QString& soubor);

// The file that keeps the texts of the database with the given key.
QString souborTextuSQL(const QString& adresar, const QString& klic);

// The kept texts of the database, or nothing when none are kept (or their
// file cannot be read or is not one of ours).
std::optional<TextySQL> nactiTextySQL(const QString& adresar, const QString& klic);

// Keeps the texts (the folder is made when missing); four empty texts remove
// the kept ones. Throws Chyba when the file cannot be written; the texts kept
// before then stay as they were.
void ulozTextySQL(const QString& adresar, const QString& klic, const TextySQL& texty,
                  const QDateTime& kdy = QDateTime::currentDateTimeUtc());

// Removes the texts of databases that are no longer at their path and were
// last saved more than a year before ted; the texts of a database that is
// still there stay however old they are, and so does every file that is not
// one of ours. Returns how many were removed.
int uklidTextySQL(const QString& adresar, const QDateTime& ted = QDateTime::currentDateTimeUtc());
