// Where a failed run's error lies: the failing statement and, where SQLite
// names it, the token it stopped at, shown in the editor that ran them. The
// places come from core (sql/spoustec in the cleaned text, sql/misto_chyby
// back in the text as written); the editor counts in bytes of UTF-8.
#include "hlavni/hlavni.h"

#include "editor/editor_sql.h"

#include "sql/misto_chyby.h"

#include <Qsci/qsciscintilla.h>

namespace {

// The editor's position of character i of a text that begins at byte zacatek.
long poziceVEditoru(long zacatek, const QString& text, qsizetype i)
{
    return zacatek + long(QStringView(text).left(i).toUtf8().size());
}

} // namespace

void THlavni::Ukazat_MistoChyby(QsciScintilla* editor, long zacatek, const QString& napsano, const QString& cisty,
                                const QList<qsizetype>& puvod, const MistoChyby& misto)
{
    const MistoVTextu m = mistoVPuvodnimTextu(napsano, cisty, puvod, misto);
    const long od = poziceVEditoru(zacatek, napsano, m.od);
    const long po = poziceVEditoru(zacatek, napsano, m.po);
    if (m.token < 0) {
        Oznacit_Chybu(editor, od, po);
    } else {
        Oznacit_Chybu(editor, od, po, poziceVEditoru(zacatek, napsano, m.token),
                      poziceVEditoru(zacatek, napsano, m.konecTokenu));
    }
    editor->setFocus();
}
