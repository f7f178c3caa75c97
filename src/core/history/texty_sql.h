#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QLockFile;

// What the program keeps per database file in a folder of the user's data:
// the texts of the four SQL tabs (one small JSON file per database) and the
// history of the statements run in it (historie_prikazu). Both files are
// named after a hash of the database's canonical path and hold that path;
// both are replaced whole (QSaveFile), so a crash leaves the old file or the
// new one, never a part, and windows of this program on the same database
// take turns at them (a lock file beside them). The clean-up at start-up
// removes both kinds once their database has been missing for a year.
inline constexpr int kPocetTextuSQL = 4;
using TextySQL = std::array<QString, kPocetTextuSQL>;

// The key of a database file: its canonical path (links resolved); its
// absolute path when it does not exist.
QString klicDatabaze(const QString& soubor);

// The file that keeps the texts of the database with the given key.
QString souborTextuSQL(const QString& adresar, const QString& klic);

// The file of the given kind (pripona, e.g. ".json") kept for the database
// with the given key.
QString souborPametiDatabaze(const QString& adresar, const QString& klic, const QString& pripona);

// The kept texts of the database, or nothing when none are kept (or their
// file cannot be read or is not one of ours).
std::optional<TextySQL> nactiTextySQL(const QString& adresar, const QString& klic);

// Keeps the texts (the folder is made when missing); four empty texts remove
// the kept ones. Throws Chyba when the file cannot be written; the texts kept
// before then stay as they were.
void ulozTextySQL(const QString& adresar, const QString& klic, const TextySQL& texty,
                  const QDateTime& kdy = QDateTime::currentDateTimeUtc());

// Texts of one window merged with those that another window on the same
// database kept meanwhile.
struct SlouceneTextySQL {
    TextySQL texty; // kept now; the window's tabs are to show them
    // The tab took the other window's text: its own had not changed.
    std::array<bool, kPocetTextuSQL> prevzato{};
    // Both windows changed the tab: it holds its own text and, below a
    // comment line saying so, the other window's.
    std::array<bool, kPocetTextuSQL> obeVerze{};
    bool zmenaJinde() const;
};

// The merge, tab by tab, of this window's texts (nase) with the texts in the
// file (jejich, kept at jejichUlozeno) when both started from zaklad: a tab
// that changed on one side only takes that side's text; a tab that changed
// on both sides to different texts keeps both.
SlouceneTextySQL sloucitTextySQL(const TextySQL& zaklad, const TextySQL& nase, const TextySQL& jejich,
                                 const QDateTime& jejichUlozeno);

// Keeps the texts of a window that last read or kept zaklad (the texts of its
// tabs and of the file alike then): when the file holds something else now,
// another window has kept its texts since, and the two are merged
// (sloucitTextySQL) so that neither is lost. A file that is gone or cannot be
// read takes the window's texts as they are. Throws Chyba as ulozTextySQL.
SlouceneTextySQL ulozTextySQLOkna(const QString& adresar, const QString& klic, const TextySQL& zaklad,
                                  const TextySQL& texty, const QDateTime& kdy = QDateTime::currentDateTimeUtc());

// The clean-up of the kept files (texts and statement histories) of
// databases that are no longer at their path. The first time a database is
// found missing, that time is recorded in its files; they are removed once
// that record is more than a year older than ted. A database that is back
// loses its record; a database whose folder is missing (a drive or a share
// that is not mounted now) is left alone, recorded or not. Files that are not
// ours stay. Returns how many files were removed.
int uklidTextySQL(const QString& adresar, const QDateTime& ted = QDateTime::currentDateTimeUtc());

// ---- Shared by the files kept per database (texts, statement history) ----

// The statement history's file kind: JSON Lines, its first line the header
// {"databaze": key[, "chybi_od": time]}, every further line one statement.
inline constexpr char kPriponaHistoriePrikazu[] = ".prikazy.jsonl";

// Writes a kept file whole (QSaveFile; the folder is made when missing).
// Throws Chyba naming the file when that fails; the old file stays then.
void zapisSouborPameti(const QString& cesta, const QByteArray& obsah);

// While it lives, the windows of this program take turns at the files kept
// for one database (a lock file beside them). A lock that cannot be had
// within a few seconds (a folder that takes no new file) is gone without:
// the files are still replaced whole.
class ZamekPameti {
public:
    ZamekPameti(const QString& adresar, const QString& klic);
    ~ZamekPameti();
    ZamekPameti(const ZamekPameti&) = delete;
    ZamekPameti& operator=(const ZamekPameti&) = delete;

private:
    std::unique_ptr<QLockFile> m_zamek;
};
