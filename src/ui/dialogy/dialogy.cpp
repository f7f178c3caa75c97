/*
 * Free functions that route every message, question and text window through the installed Dialogy
 * object, putting in the application title when the caller gives none. dialogy() falls back to a
 * Qt implementation while nothing is installed, so tests change the target with nastavDialogy
 * alone.
 */
#include "dialogy/dialogy.h"

#include "dialogy/dialogy_qt.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
Dialogy* g_dialogy = nullptr;

QString titulekNeboAplikace(const QString& titulek)
{
    return titulek.isEmpty() ? titulekAplikace() : titulek;
}
} // namespace

Dialogy& dialogy()
{
    // The Qt object is built only on the first call made with nothing installed, and it lives
    // until the program exits.
    if (!g_dialogy) {
        static QtDialogy qt;
        return qt;
    }
    return *g_dialogy;
}

void nastavDialogy(Dialogy* d)
{
    g_dialogy = d;
}

QString titulekAplikace()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void Zprava(const QString& text)
{
    // Line breaks are made uniform: CR LF and a lone CR both become LF, and on Windows every LF
    // then becomes CR LF.
    QString normalni = text;
    normalni.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalni.replace(QLatin1Char('\r'), QLatin1Char('\n'));
#ifdef Q_OS_WIN
    normalni.replace(QLatin1String("\n"), QLatin1String("\r\n"));
#endif
    dialogy().zprava(normalni);
}

void Zprava_Info(const QString& text)
{
    dialogy().schranka(titulekAplikace(), text, priznak::IkonaInfo);
}

void Zprava_InfoTitulek(const QString& titulek, const QString& text)
{
    dialogy().schranka(titulekNeboAplikace(titulek), text, priznak::IkonaInfo);
}

void Zprava_Varovani(const QString& titulek, const QString& text)
{
    dialogy().schranka(titulekNeboAplikace(titulek), text, priznak::IkonaVarovani);
}

int Dotaz(const QString& titulek, const QString& text, int druh)
{
    int priznaky = 0;
    switch (druh) {
    // The flag numbers are sums of the priznak constants. For example, 292 = 256 (second button
    // default) + 32 (question icon) + 4 (Yes/No), and 307 = 256 + 48 (warning icon) + 3
    // (Yes/No/Cancel).
    case 1: priznaky = 292; break; // Yes/No, question icon, No default
    case 2: priznaky = 308; break; // Yes/No, warning icon, No default
    case 3: priznaky = 291; break; // Yes/No/Cancel, question icon, No default
    case 4: priznaky = 307; break; // Yes/No/Cancel, warning icon, No default
    default: return 0;
    }
    return dialogy().schranka(titulekNeboAplikace(titulek), text, priznaky);
}

void Okno_Text(const QString& titulek, const QString& text, bool svislyPosuvnik)
{
    ParametryTextu p;
    p.titulek = titulekNeboAplikace(titulek);
    p.text = text;
    p.posuvniky = svislyPosuvnik ? posuvniky::Svisly : posuvniky::Zadny;
    dialogy().oknoText(p);
}

void Okno_TextEx(const QString& titulek, const QString& text, int sirka, int vyska,
                 bool zalamovani, int druhPosuvniku, bool pevnePismo, bool jenCteni)
{
    ParametryTextu p;
    p.titulek = titulekNeboAplikace(titulek);
    p.text = text;
    p.sirka = sirka;
    p.vyska = vyska;
    p.zalamovani = zalamovani;
    p.posuvniky = druhPosuvniku;
    p.pevnePismo = pevnePismo;
    p.jenCteni = jenCteni;
    dialogy().oknoText(p);
}

bool Otevri_URL(const QString& adresa)
{
    return dialogy().otevritUrl(adresa);
}

void Zprava_Chyba(const QString& text)
{
    dialogy().schranka(titulekAplikace(), text, priznak::IkonaChyba);
}
