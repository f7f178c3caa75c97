// The table lists follow the schema: a run that creates, drops or renames a
// table refreshes CB_Tabulky (and with it the import window's list when it
// opens next) and the listing on "Tabulky". The version of the schema tells
// such a run from the others (core: data/verze_schematu). The completion of
// the editors follows the schemas of every database of the connection the
// same way, read when a list is to open and the version is another.
#include "hlavni/hlavni.h"

#include "data/schema.h"
#include "data/verze_schematu.h"
#include "sql/doplnovani.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QFileInfo>

void THlavni::Zapamatovat_VerziSchematu()
{
    if (m_verzeSchematu < 0)
        m_verzeSchematu = verzeSchematu(SQLite3Connection1);
}

void THlavni::Obnovit_PoZmeneSchematu()
{
    const qint64 verze = verzeSchematu(SQLite3Connection1);
    if (verze < 0 || verze == m_verzeSchematu)
        return;
    Obnovit_SeznamyTabulek();
}

void THlavni::Obnovit_SeznamyTabulek()
{
    if (!SQLite3Connection1.pripojeno())
        return;
    // Both read before either list changes: a failure leaves them as they were.
    const QStringList tabulky = tabulkyDatabaze(SQLite3Connection1);
    const QString vypis =
        vypisTabulek(SQLite3Connection1, QFileInfo(SQLite3Connection1.soubor()).fileName(), tabulky);

    const QString volba = CB_Tabulky->currentText();
    CB_Tabulky->clear();
    CB_Tabulky->addItems(tabulky);
    const int index = CB_Tabulky->findText(volba, Qt::MatchExactly | Qt::MatchCaseSensitive);
    CB_Tabulky->setCurrentIndex(index >= 0 ? index : (CB_Tabulky->count() > 0 ? 0 : -1));

    // The listing in the view where the user had it.
    const int prvniRadek = SynEdit_tab->firstVisibleLine();
    SynEdit_tab->clear();
    const QByteArray utf8 = vypis.toUtf8();
    SynEdit_tab->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                               utf8.constData());
    SynEdit_tab->setFirstVisibleLine(prvniRadek);
    m_verzeSchematu = verzeSchematu(SQLite3Connection1);
}

const Doplnovani* THlavni::Doplnovani_Databaze()
{
    if (!SQLite3Connection1.pripojeno())
        return nullptr;
    const QString verze = verzeVsechSchemat(SQLite3Connection1);
    // A version that cannot be read now (a file locked by another program)
    // keeps what was read before.
    if (m_doplnovani && (verze == m_verzeDoplnovani || verze.isEmpty()))
        return m_doplnovani.get();
    try {
        m_doplnovani = std::make_unique<Doplnovani>(nactiSchemaDoplnovani(SQLite3Connection1));
        m_verzeDoplnovani = verze;
    } catch (const Chyba&) {
        // The keywords and functions serve until the names can be read.
        if (!m_doplnovani)
            m_doplnovani = std::make_unique<Doplnovani>();
    }
    return m_doplnovani.get();
}
