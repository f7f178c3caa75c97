#pragma once

#include <functional>

class Doplnovani;
class QsciScintilla;

// Completion in an SQL editor, in the editor's own autocompletion list: the
// list opens on Ctrl+Space, by itself after a dot behind a known name and
// once three letters of a name are typed; the offer comes from zdroj (the
// completion of the open database, or nullptr without one), which is asked
// only when a list is to open, never at other keys. Ctrl+Space with a
// single fitting entry puts it in at once. A chosen name is put in as the
// offer says (quoted where it needs it), replacing the name begun.
void Nastavit_Doplnovani(QsciScintilla* editor, std::function<const Doplnovani*()> zdroj);

// Opens the list at the caret as Ctrl+Space does.
void Doplnit(QsciScintilla* editor);
