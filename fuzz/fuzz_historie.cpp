// The history settings reader on any bytes: no crash, twenty entries always,
// each a path that is not blank or "none"; and a valid history written over
// whatever the file holds reads back unchanged (loses nothing).
#include "podpora.h"

#include "history/historie.h"
#include "sqlite/chyba.h"
#include "text/textove_funkce.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost)
{
    if (velikost > 4000)
        return 0;
    static quint64 citac = 0;
    // A new name each time: the settings reader keeps parsed files in a cache.
    const QString soubor = docasnaSlozka() + QStringLiteral("/h%1.ini").arg(++citac);
    Vstup v(data, velikost);
    const QByteArray obsah = v.kus();
    HistorieSeznam nova = prazdnaHistorie();
    for (QString& polozka : nova) {
        if (v.prazdny())
            break;
        QString cesta = QString::fromUtf8(v.kus());
        cesta.remove(QChar(0)); // no path holds a NUL
        if (!orizni(cesta).isEmpty())
            polozka = cesta;
    }
    {
        QFile f(soubor);
        if (!f.open(QIODevice::WriteOnly) || f.write(obsah) != obsah.size())
            poruseno("scratch file", f.errorString());
    }
    const auto popis = [&](const HistorieSeznam& h) {
        QString t = QStringLiteral("file: %1\n").arg(citelne(obsah));
        for (int i = 0; i < kPocetHistorie; ++i)
            t += QStringLiteral("%1: %2 | %3\n").arg(i + 1).arg(citelne(nova[size_t(i)].toUtf8()),
                                                               citelne(h[size_t(i)].toUtf8()));
        return t;
    };

    HistorieSeznam h;
    h.fill(QStringLiteral("unread"));
    Nacti_Historii(soubor, h);
    for (const QString& polozka : h)
        if (polozka != prazdnaPolozka() && orizni(polozka).isEmpty())
            poruseno("twenty entries, none of them blank", popis(h));
    for (const QString& polozka : h)
        if (polozka == QLatin1String("unread"))
            poruseno("twenty entries read", popis(h));

    try {
        Uloz_Historii(soubor, nova);
    } catch (const Chyba& e) {
        poruseno("a history is written over any file", e.zprava() + QLatin1Char('\n') + popis(h));
    }
    HistorieSeznam zpet;
    Nacti_Historii(soubor, zpet);
    if (zpet != nova) {
        QFile f(soubor);
        f.open(QIODevice::ReadOnly);
        poruseno("a valid history reads back unchanged",
                 popis(zpet) + QStringLiteral("written file: %1").arg(citelne(f.readAll())));
    }
    QFile::remove(soubor);
    return 0;
}
