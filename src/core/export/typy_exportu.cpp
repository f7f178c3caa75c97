/*
 * Lists the export's file types in the save dialog's order, builds the dialog's filter string from
 * them, and finds, replaces or strips a file name's extension. Only the part after the last '/'
 * counts as the name, so a dot in a directory name is never taken for an extension.
 */
#include "export/typy_exportu.h"

#include <QStringList>

const std::array<TypSouboruExportu, 5>& typySouboruExportu()
{
    // Built once, on the first call; every caller gets a reference to the same array.
    static const std::array<TypSouboruExportu, 5> typy = {{
        {TypExportu::XML, QStringLiteral("Dokument XML"), QStringLiteral(".xml")},
        {TypExportu::JSON, QStringLiteral("Format JSON"), QStringLiteral(".json")},
        {TypExportu::SQL, QStringLiteral("Výpis SQL"), QStringLiteral(".sql")},
        {TypExportu::CSV, QStringLiteral("Database CSV"), QStringLiteral(".csv")},
        {TypExportu::HTML, QStringLiteral("Dokument HTML"), QStringLiteral(".html")},
    }};
    return typy;
}

const TypSouboruExportu& typSouboruExportu(int index)
{
    const auto& typy = typySouboruExportu();
    // Index 0, a negative index or one above the type count falls back to 1, e.g. 7 -> the XML
    // entry.
    if (index < 1 || index > int(typy.size()))
        index = 1;
    return typy[size_t(index - 1)];
}

QString filtrExportu()
{
    QStringList casti;
    for (const TypSouboruExportu& t : typySouboruExportu())
        casti << t.popis + QStringLiteral(" (*") + t.pripona + QStringLiteral(")|*") + t.pripona;
    return casti.join(QLatin1Char('|'));
}

namespace {

qsizetype zacatekJmena(const QString& soubor)
{
    return soubor.lastIndexOf(QLatin1Char('/')) + 1;
}

// Position of the extension's dot, or -1.
qsizetype tecka(const QString& soubor)
{
    const qsizetype i = soubor.lastIndexOf(QLatin1Char('.'));
    // A dot before the name is ignored: for "a.b/c" the dot is at 1 and the name starts at 4, so
    // -1; "/x/.sql" has its dot at 3 = start, so ".sql" is the extension.
    return i >= zacatekJmena(soubor) ? i : -1;
}

QString maleAscii(QString text)
{
    // Only A–Z is lowered, so the comparison never depends on the locale.
    for (QChar& z : text)
        if (z >= QLatin1Char('A') && z <= QLatin1Char('Z'))
            z = QChar(z.unicode() + ('a' - 'A'));
    return text;
}

} // namespace

QString priponaSouboru(const QString& soubor)
{
    const qsizetype i = tecka(soubor);
    return i < 0 ? QString() : soubor.mid(i);
}

QString opravPriponu(const QString& soubor, const QString& pripona)
{
    const qsizetype i = tecka(soubor);
    if (i < 0)
        return soubor + pripona;
    // Only the name's side is lowered: "a.XML" with ".xml" is kept.
    if (maleAscii(soubor.mid(i)) == pripona)
        return soubor;
    return soubor.left(i) + pripona;
}

QString jmenoBezPripony(const QString& soubor)
{
    const qsizetype od = zacatekJmena(soubor);
    const qsizetype i = tecka(soubor);
    // For "/a/b.c", od is 3 and the dot is at 4, giving "b".
    return soubor.mid(od, (i < 0 ? soubor.size() : i) - od);
}
