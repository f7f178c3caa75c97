#include "editor/doplnovani_editoru.h"

#include "sql/doplnovani.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>

namespace {

using SB = QsciScintillaBase;

// The list's separators: characters that no entry holds (the offer leaves
// out names with them).
constexpr char kOddelovac = '\x1E';
constexpr char kOddelovacTypu = '\x1D';
// Rows of the list, as the editors' completion has always been set up.
constexpr long kRadkuSeznamu = 6;

class DoplnovaniEditoru : public QObject {
public:
    DoplnovaniEditoru(QsciScintilla* editor, std::function<const Doplnovani*()> zdroj)
        : QObject(editor), m_editor(editor), m_zdroj(std::move(zdroj))
    {
        setObjectName(QStringLiteral("doplnovaniEditoru"));
        connect(editor, &SB::SCN_CHARADDED, this, &DoplnovaniEditoru::znak);
        connect(editor, &SB::SCN_MODIFIED, this, &DoplnovaniEditoru::zmena);
        // A shorter beginning may fit names that a list cut short left out.
        connect(editor, &SB::SCN_AUTOCCHARDELETED, this, [this] {
            if (m_nabidka.cela)
                return;
            m_editor->SendScintilla(SB::SCI_AUTOCCANCEL);
            nabidni(PodnetDoplnovani::Vyzadano, false);
        });
        connect(editor, qOverload<const char*, int, int, int>(&SB::SCN_AUTOCSELECTION), this,
                &DoplnovaniEditoru::vybrano);
        editor->installEventFilter(this);
    }

    // vlozitJedinou: a single entry asked for goes in at once.
    void nabidni(PodnetDoplnovani podnet, bool vlozitJedinou = true)
    {
        const Doplnovani* d = m_zdroj ? m_zdroj() : nullptr;
        if (!d)
            return;
        const long kurzor = m_editor->SendScintilla(SB::SCI_GETCURRENTPOS);
        // The document's own bytes, without a copy.
        const auto* text = reinterpret_cast<const char*>(m_editor->SendScintilla(SB::SCI_GETCHARACTERPOINTER));
        const long delka = m_editor->SendScintilla(SB::SCI_GETLENGTH);
        NabidkaDoplnovani n = d->nabidka(QByteArrayView(text, delka), kurzor, podnet);
        if (n.prazdna()) {
            if (podnet == PodnetDoplnovani::Pismeno)
                m_bezNabidky = kurzor;
            return;
        }
        if (podnet == PodnetDoplnovani::Vyzadano && vlozitJedinou && n.polozky.size() == 1) {
            vloz(kurzor - long(n.zadano), kurzor, n.vlozit.first());
            return;
        }
        m_nabidka = std::move(n);
        QByteArray seznam;
        for (const QString& p : std::as_const(m_nabidka.polozky)) {
            if (!seznam.isEmpty())
                seznam += kOddelovac;
            seznam += p.toUtf8();
        }
        m_editor->SendScintilla(SB::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(kOddelovac));
        m_editor->SendScintilla(SB::SCI_AUTOCSETTYPESEPARATOR, static_cast<unsigned long>(kOddelovacTypu));
        m_editor->SendScintilla(SB::SCI_AUTOCSETIGNORECASE, 1UL);
        // The list is shown in the offer's order; the editor finds the
        // entries that fit what is typed by itself.
        m_editor->SendScintilla(SB::SCI_AUTOCSETORDER, static_cast<unsigned long>(SB::SC_ORDER_CUSTOM));
        m_editor->SendScintilla(SB::SCI_AUTOCSETAUTOHIDE, 1UL);
        m_editor->SendScintilla(SB::SCI_AUTOCSETCHOOSESINGLE, 0UL);
        m_editor->SendScintilla(SB::SCI_AUTOCSETDROPRESTOFWORD, 1UL);
        m_editor->SendScintilla(SB::SCI_AUTOCSETMAXHEIGHT, static_cast<unsigned long>(kRadkuSeznamu));
        m_editor->SendScintilla(SB::SCI_AUTOCSHOW, static_cast<unsigned long>(m_nabidka.zadano), seznam.constData());
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override
    {
        if (udalost->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(udalost);
            if (k->key() == Qt::Key_Space && k->modifiers() == Qt::ControlModifier) {
                m_editor->SendScintilla(SB::SCI_AUTOCCANCEL);
                nabidni(PodnetDoplnovani::Vyzadano);
                return true;
            }
        }
        return QObject::eventFilter(objekt, udalost);
    }

private:
    long zacatekSlova() const
    {
        const long kurzor = m_editor->SendScintilla(SB::SCI_GETCURRENTPOS);
        return m_editor->SendScintilla(SB::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(kurzor), 1L);
    }

    void znak(int z)
    {
        if (m_editor->SendScintilla(SB::SCI_AUTOCACTIVE)) {
            // A dot ends the name in the list and opens the next one; a name
            // typed whole, which no other entry goes on from, closes it (so
            // that Enter makes a new line); a list that could not hold every
            // name is made anew for the longer beginning.
            if (z == '.') {
                m_editor->SendScintilla(SB::SCI_AUTOCCANCEL);
            } else if (napsanoCele()) {
                m_editor->SendScintilla(SB::SCI_AUTOCCANCEL);
                return;
            } else if (!m_nabidka.cela) {
                m_editor->SendScintilla(SB::SCI_AUTOCCANCEL);
                nabidni(PodnetDoplnovani::Vyzadano, false);
                return;
            } else {
                return;
            }
        }
        // Only what is typed at a caret without a selection.
        if (m_editor->SendScintilla(SB::SCI_GETSELECTIONS) != 1)
            return;
        if (z == '.') {
            nabidni(PodnetDoplnovani::Tecka);
            return;
        }
        const bool pismeno = (z >= 'a' && z <= 'z') || (z >= 'A' && z <= 'Z') || z == '_' || z >= 0x80
                          || (z >= '0' && z <= '9');
        if (!pismeno)
            return;
        // A name that offered nothing offers nothing more as it grows.
        if (m_bezNabidky >= 0)
            return;
        const long kurzor = m_editor->SendScintilla(SB::SCI_GETCURRENTPOS);
        const long zacatek = zacatekSlova();
        QByteArray slovo = m_editor->bytes(int(zacatek), int(kurzor));
        slovo.truncate(kurzor - zacatek); // the editor adds a NUL of its own
        if (QString::fromUtf8(slovo).size() < kPismenPredNabidkou)
            return;
        nabidni(PodnetDoplnovani::Pismeno);
    }

    bool napsanoCele() const
    {
        const long kurzor = m_editor->SendScintilla(SB::SCI_GETCURRENTPOS);
        const long zacatek = m_editor->SendScintilla(SB::SCI_AUTOCPOSSTART) - long(m_nabidka.zadano);
        if (zacatek < 0 || zacatek > kurzor)
            return false;
        QByteArray napsano = m_editor->bytes(int(zacatek), int(kurzor));
        napsano.truncate(kurzor - zacatek);
        const QByteArray klic = klicRazeniDoplnovani(napsano);
        int zacina = 0;
        bool cele = false;
        for (const QString& p : m_nabidka.polozky) {
            const QByteArray k = klicRazeniDoplnovani(p.toUtf8());
            if (k.startsWith(klic)) {
                ++zacina;
                cele = cele || k == klic;
            }
        }
        return cele && zacina == 1;
    }

    // Typing that goes on at the end of a name that offered nothing keeps
    // it so; any other change ends that.
    void zmena(int pozice, int druh, const char*, int delka, int, int, int, int, int, int)
    {
        if (m_bezNabidky < 0 || !(druh & (SB::SC_MOD_INSERTTEXT | SB::SC_MOD_DELETETEXT)))
            return;
        if ((druh & SB::SC_MOD_INSERTTEXT) && pozice == m_bezNabidky)
            m_bezNabidky += delka;
        else
            m_bezNabidky = -1;
    }

    void vybrano(const char*, int pozice, int, int)
    {
        const long i = m_editor->SendScintilla(SB::SCI_AUTOCGETCURRENT);
        if (i < 0 || i >= m_nabidka.polozky.size())
            return;
        const QString& vlozit = m_nabidka.vlozit.at(i);
        if (vlozit == m_nabidka.polozky.at(i))
            return;
        // The entry is shown as the name is; the text gets it quoted.
        m_editor->SendScintilla(SB::SCI_AUTOCCANCEL);
        vloz(pozice, m_editor->SendScintilla(SB::SCI_GETCURRENTPOS), vlozit);
    }

    // Replaces [od, po) and the rest of the name behind it with the text.
    void vloz(long od, long po, const QString& text)
    {
        const long konecSlova = m_editor->SendScintilla(SB::SCI_WORDENDPOSITION, static_cast<unsigned long>(po), 1L);
        po = qMax(po, konecSlova);
        const QByteArray utf8 = text.toUtf8();
        m_editor->beginUndoAction();
        m_editor->SendScintilla(SB::SCI_SETTARGETRANGE, static_cast<unsigned long>(od), po);
        m_editor->SendScintilla(SB::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
        m_editor->SendScintilla(SB::SCI_GOTOPOS, static_cast<unsigned long>(od + utf8.size()));
        m_editor->endUndoAction();
    }

    QsciScintilla* m_editor;
    std::function<const Doplnovani*()> m_zdroj;
    NabidkaDoplnovani m_nabidka;
    long m_bezNabidky = -1; // the end of a name that offered nothing, or -1
};

} // namespace

void Nastavit_Doplnovani(QsciScintilla* editor, std::function<const Doplnovani*()> zdroj)
{
    new DoplnovaniEditoru(editor, std::move(zdroj));
}

void Doplnit(QsciScintilla* editor)
{
    if (QObject* d = editor->findChild<QObject*>(QStringLiteral("doplnovaniEditoru"), Qt::FindDirectChildrenOnly))
        static_cast<DoplnovaniEditoru*>(d)->nabidni(PodnetDoplnovani::Vyzadano);
}
