// The table designer's two commands: "Nová tabulka…" and "Upravit tabulku…"
// (the table chosen in CB_Tabulky, or the one whose block of the "Tabulky"
// listing holds the caret). The window is navrh/navrh_tabulky, the plans and
// the changes are core (navrh/zmena_tabulky).
#include "hlavni/hlavni.h"

#include "dialogy/dialogy.h"
#include "navrh/navrh_tabulky.h"

#include "data/schema.h"
#include "data/vzory_data_casu.h"
#include "import/prevod.h"
#include "navrh/definice_tabulky.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>

void THlavni::vytvorNavrh()
{
    pripoj(Akce_NovaTabulka, &THlavni::Akce_NovaTabulkaExecute);
    pripoj(Akce_UpravitTabulku, &THlavni::Akce_UpravitTabulkuExecute);
}

QString THlavni::tabulkaKUprave() const
{
    const QWidget* fokus = QApplication::focusWidget();
    if (fokus && (fokus == SynEdit_tab || SynEdit_tab->isAncestorOf(fokus))) {
        int radek = 0, sloupec = 0;
        SynEdit_tab->getCursorPosition(&radek, &sloupec);
        QStringList radky;
        for (int i = 0; i < SynEdit_tab->lines(); ++i) {
            QString r = SynEdit_tab->text(i);
            while (r.endsWith(QLatin1Char('\n')) || r.endsWith(QLatin1Char('\r')))
                r.chop(1);
            radky.append(r);
        }
        QStringList tabulky;
        for (int i = 0; i < CB_Tabulky->count(); ++i)
            tabulky.append(CB_Tabulky->itemText(i));
        const QString tabulka = tabulkaVeVypisu(radky, radek, tabulky);
        if (!tabulka.isEmpty())
            return tabulka;
    }
    return CB_Tabulky->currentText();
}

void THlavni::Akce_NovaTabulkaExecute()
{
    if (!SQLite3Connection1.pripojeno())
        return;
    Tnavrh_tabulky okno(SQLite3Connection1, std::nullopt, this);
    if (okno.exec() == QDialog::Accepted)
        Po_ZmeneTabulky(okno);
}

void THlavni::Akce_UpravitTabulkuExecute()
{
    if (!SQLite3Connection1.pripojeno())
        return;
    const QString tabulka = tabulkaKUprave();
    if (tabulka.isEmpty()) {
        Zprava(QStringLiteral("Vyberte tabulku v seznamu tabulek nebo ve výpisu na kartě „Tabulky“."));
        return;
    }
    // Changed columns would not fit the grid's pending changes any more.
    if (!Opustit_Upravy())
        return;
    Tnavrh_tabulky okno(SQLite3Connection1, prectiDefinici(SQLite3Connection1, tabulka), this);
    if (okno.exec() == QDialog::Accepted)
        Po_ZmeneTabulky(okno);
}

void THlavni::Po_ZmeneTabulky(const Tnavrh_tabulky& okno)
{
    const PlanZmeny& plan = okno.provedenyPlan();
    if (plan.prazdny())
        return;
    // A line break in a name would end the comment line.
    QString jmeno = plan.tabulka.isEmpty() ? plan.novaJmeno : plan.tabulka;
    jmeno.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    pridejDoLogu(QString());
    pridejDoLogu(casoveRazitko(QDateTime::currentDateTime())
                 + (plan.tabulka.isEmpty() ? QStringLiteral(" ***  Vytvořena tabulka „%1“  ***")
                                           : QStringLiteral(" ***  Změněna tabulka „%1“  ***"))
                       .arg(jmeno));
    QString text = plan.text();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    pridejDoLogu(text);
    pridejDoLogu(QStringLiteral("-- ***  Celkový čas: %1 ms  ***").arg(okno.trvaniMs()));
    // A grid that edits the table changed reads it no more as it now is:
    // it stays read-only until the table is opened for editing again.
    if (UpravyDat.upravitelna() && !plan.tabulka.isEmpty()
        && UpravyDat.cil().databaze.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0
        && UpravyDat.cil().tabulka.compare(plan.tabulka, Qt::CaseInsensitive) == 0) {
        UpravyDat.vypni(QStringLiteral("Výsledek nelze upravovat: tabulka %1 se od jeho načtení změnila. "
                                       "Otevřete ji znovu příkazem „Upravit data tabulky“.")
                            .arg(uvozHodnotu(plan.tabulka)));
        m_tabulkaUprav.clear();
        Nastavit_AkceUprav();
    }
    // The lists follow the schema; the table changed is the one chosen.
    Obnovit_SeznamyTabulek();
    const int i = CB_Tabulky->findText(plan.novaJmeno, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        CB_Tabulky->setCurrentIndex(i);
}
