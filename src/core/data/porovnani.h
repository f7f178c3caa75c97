#pragma once

#include "data/uloziste_bunek.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <string>

struct UCollator;

// How values compare when the grid sorts and filters them: as SQLite orders
// storage classes (NULL, then numbers by value, then texts, then BLOBs by
// their bytes), texts in the regional collation.

// The order of texts under the given regional settings: the collation of
// the language (ICU, as QCollator uses it: canonical equivalents equal,
// numbers in texts compared digit by digit, punctuation not ignored, case
// and accents deciding only between texts equal otherwise; in Czech "ch"
// after "h" and "č" after "c"); under the C settings the bytes of the UTF-8
// texts, the order of SQLite's BINARY collation. One object serves one
// thread at a time.
class RazeniTextu {
public:
    explicit RazeniTextu(const QLocale& mistni = QLocale());
    ~RazeniTextu();
    RazeniTextu(const RazeniTextu&) = delete;
    RazeniTextu& operator=(const RazeniTextu&) = delete;

    // The C settings: bytes in their order.
    bool bajtove() const { return m_kolator == nullptr; }
    // <0, 0 or >0 as text a (UTF-8) comes before, equals or follows b.
    int porovnej(QByteArrayView a, QByteArrayView b) const;
    // Bytes [od, od + n) of the sort key of a UTF-8 text, zeros past its
    // end: sort keys compare byte by byte as the texts do, and a zero byte
    // in them ends the key (collation only; not for bajtove()).
    void castKlice(QByteArrayView text, int od, quint8* cil, int n) const;

private:
    UCollator* m_kolator = nullptr;
};

// <0, 0 or >0 as the integer a is below, equal to or above the double b,
// exactly (a 64-bit integer is not rounded to a double).
int porovnejCeleARealne(qint64 a, double b);

// <0, 0 or >0 as the stored value a comes before, equals or follows b in
// SQLite's order of values: NULL first (NULLs equal), then integers and
// reals by value, then texts by razeni, then BLOBs by their bytes (a
// shorter one first when it begins the other).
int porovnejBunky(const Bunka& a, const Bunka& b, const RazeniTextu& razeni);

// The place of a storage class in that order: 0 NULL, 1 number, 2 text, 3 BLOB.
inline int tridaHodnoty(int typ)
{
    switch (typ) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return 1;
    case SQLITE_TEXT: return 2;
    case SQLITE_BLOB: return 3;
    default: return 0;
    }
}

// Texts for "contains": case and diacritics left out (compatibility
// decomposition, combining marks dropped, case folded: "Čápová" gives
// "capova", "ﬁ" gives "fi", a no-break space a space). Appends the folded
// UTF-8 of a UTF-8 text to cil; bytes that are no UTF-8 stay as they are.
void slozText(QByteArrayView utf8, std::string& cil);
std::string slozText(const QString& text);
