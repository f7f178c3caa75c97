// The texts of the four SQL tabs kept per database file (core:
// history/texty_sql): brought back when the file is opened, kept when it is
// closed, when the program ends and two seconds after typing stops (ten
// seconds at most while it does not stop), so a crash loses at most those
// seconds. What another window on the same database kept meanwhile is merged
// in tab by tab; when a save fails, closing asks before it lets the texts go.
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"
#include "dialogy/hranice_prikazu.h"
#include "editor/editor_sql.h"

#include "data/vzory_data_casu.h"
#include "history/texty_sql.h"

#include <Qsci/qsciscintilla.h>

#include <QDateTime>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

namespace {
// How long typing must stop before the texts are kept; typing that does not
// stop is kept all the same this long after its first unkept change.
constexpr int kPrestavkaPsaniMs = 2000;
constexpr int kNejdeleNeulozenoMs = 10000;
} // namespace

void THlavni::nastavPamet(const QString& adresarTextu, const QString& souborStavu)
{
    m_adresarTextu = adresarTextu;
    m_souborStavu = souborStavu;
    if (!m_casovacTextu) {
        m_casovacTextu = new QTimer(this);
        m_casovacTextu->setObjectName(QStringLiteral("casovacTextu"));
        m_casovacTextu->setSingleShot(true);
        m_casovacTextu->setInterval(kPrestavkaPsaniMs);
        connect(m_casovacTextu, &QTimer::timeout, this, [this] { provedPrikaz([this] { Ulozit_TextySQL(false); }); });
        for (QsciScintilla* e : SynEdit)
            connect(e, &QsciScintilla::textChanged, this, [this] {
                if (m_klicTextu.isEmpty())
                    return;
                if (!m_casovacTextu->isActive())
                    m_odPrvniZmeny.start();
                else if (m_odPrvniZmeny.elapsed() >= kNejdeleNeulozenoMs - kPrestavkaPsaniMs)
                    return; // the timer runs out soon however the typing goes on
                m_casovacTextu->start();
            });
    }
    if (!m_adresarTextu.isEmpty())
        uklidTextySQL(m_adresarTextu);
}

void THlavni::Obnovit_TextySQL(const QString& soubor)
{
    m_klicTextu.clear();
    m_ulozeneTexty = {};
    if (m_adresarTextu.isEmpty())
        return;
    const QString klic = klicDatabaze(soubor);
    if (const std::optional<TextySQL> texty = nactiTextySQL(m_adresarTextu, klic)) {
        for (size_t i = 0; i < SynEdit.size(); ++i) {
            QsciScintilla* e = SynEdit[i];
            e->setText((*texty)[i]);
            // Undo does not take the editor back to empty.
            e->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            Oznacit_Ulozene(e);
        }
        m_ulozeneTexty = *texty;
    }
    m_klicTextu = klic;
    m_casovacTextu->stop();
}

bool THlavni::Ulozit_TextySQL(bool vzdyHlasit, QString* chyba)
{
    if (m_casovacTextu)
        m_casovacTextu->stop();
    if (m_adresarTextu.isEmpty() || m_klicTextu.isEmpty())
        return true;
    TextySQL texty;
    for (size_t i = 0; i < SynEdit.size(); ++i)
        texty[i] = SynEdit[i]->text();
    if (texty == m_ulozeneTexty)
        return true;
    SlouceneTextySQL s;
    try {
        s = ulozTextySQLOkna(m_adresarTextu, m_klicTextu, m_ulozeneTexty, texty);
    } catch (const Chyba& e) {
        const QString zprava = QStringLiteral("Texty SQL se nepodařilo uložit do složky \"%1\".\r\n%2")
                                   .arg(QDir::toNativeSeparators(m_adresarTextu), e.zprava());
        if (chyba) {
            *chyba = zprava;
        } else if (vzdyHlasit || !m_chybaUlozeniHlasena) {
            // While typing goes on, once until a save succeeds again.
            Zprava_Chyba(zprava);
        }
        m_chybaUlozeniHlasena = true;
        return false;
    }
    m_chybaUlozeniHlasena = false;
    if (s.zmenaJinde())
        Prevzit_TextyJinehoOkna(s, texty);
    m_ulozeneTexty = s.texty;
    for (QsciScintilla* e : SynEdit)
        Oznacit_Ulozene(e);
    return true;
}

void THlavni::Prevzit_TextyJinehoOkna(const SlouceneTextySQL& s, const TextySQL& predtim)
{
    QStringList prevzato, obe;
    for (size_t i = 0; i < SynEdit.size(); ++i) {
        if (!s.prevzato[i] && !s.obeVerze[i])
            continue;
        QsciScintilla* e = SynEdit[i];
        const QString karta = PageControlSQL->tabText(int(i));
        // One step of undo; the tab's own text stays where it is when the
        // other window's is added below it.
        const QByteArray utf8 = s.obeVerze[i] ? s.texty[i].mid(predtim[i].size()).toUtf8() : s.texty[i].toUtf8();
        const long od = s.obeVerze[i] ? e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) : 0;
        e->beginUndoAction();
        e->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(od),
                         e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        e->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()),
                         utf8.constData());
        e->endUndoAction();
        (s.obeVerze[i] ? obe : prevzato) << karta;
    }
    const QString cas = casoveRazitko(QDateTime::currentDateTime());
    if (!prevzato.isEmpty())
        pridejDoLogu(QStringLiteral("%1 Texty SQL mezitím uložilo jiné okno téže databáze; převzato na kartách: %2")
                         .arg(cas, prevzato.join(QStringLiteral(", "))));
    if (!obe.isEmpty())
        pridejDoLogu(QStringLiteral("%1 Jiné okno téže databáze mezitím změnilo i texty, které se změnily zde; "
                                    "obě verze jsou na kartách: %2 (text druhého okna je pod řádkem s poznámkou)")
                         .arg(cas, obe.join(QStringLiteral(", "))));
}
