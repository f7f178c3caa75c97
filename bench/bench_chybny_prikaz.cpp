// A failing statement in a long text: a multi-row INSERT of 3.4 MB of HTML
// text (an entity's ";" in every value) run through the program's run path
// into a new database, once failing on a UNIQUE constraint at its last row
// (SQLite has inserted every row before it) and once failing to parse at its
// end. Prints the best time of the repetitions from the call to the error
// with its "Chybný příkaz č. N" line, and the time of the same INSERT
// succeeding:
//   failed_statement_ms  the UNIQUE failure
//   failed_parse_ms      the syntax error
//   statement_ms         the INSERT without the failing row
//   bench_chybny_prikaz <repetitions>
#include "app/program.h"
#include "data/sada_vysledku.h"
#include "sql/spoustec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The rows of the INSERT, up to about 3.4 MB: a table row of a web page
// each, with one entity in it.
QByteArray radky()
{
    QByteArray text;
    text.reserve(3'500'000);
    for (int i = 1; text.size() < 3'400'000; ++i) {
        if (i > 1)
            text += ",\n";
        text += "(" + QByteArray::number(i) + ", '<tr class=\"radek\"><td>Kavárna u nádraží č. " + QByteArray::number(i)
            + "</td><td>12,50&nbsp;Kč</td><td><a href=\"/mista/" + QByteArray::number(i) + "\">více</a></td></tr>')";
    }
    return text;
}

// Milliseconds of the best of n runs of the text into a new table; the
// error message, if any, in chyba.
qint64 nejlepsi(const QTemporaryDir& adresar, const QString& text, int n, QString& chyba)
{
    qint64 nejlepsi = -1;
    for (int i = 0; i < n; ++i) {
        const QString soubor = adresar.filePath(QStringLiteral("chybny_prikaz.sqlite"));
        QFile::remove(soubor);
        Spojeni db;
        db.otevri(soubor);
        db.proved(QStringLiteral("CREATE TABLE h (k INTEGER UNIQUE, t TEXT)"));
        SadaVysledku sada;
        QElapsedTimer hodiny;
        hodiny.start();
        chyba.clear();
        try {
            spustSQL(db, text, sada);
        } catch (const Chyba& e) {
            chyba = e.zprava();
        }
        const qint64 ms = hodiny.elapsed();
        nejlepsi = nejlepsi < 0 ? ms : std::min(nejlepsi, ms);
    }
    return nejlepsi;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_chybny_prikaz <repetitions>\n");
        return 2;
    }
    const int opakovani = std::max(1, QByteArray(argv[1]).toInt());
    try {
        sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
        QTemporaryDir adresar;
        const QByteArray hodnoty = radky();
        const QByteArray zacatek = "INSERT INTO h VALUES (0, 'first');\nINSERT INTO h (k, t) VALUES\n";
        const QString unique = QString::fromUtf8(zacatek + hodnoty + ",\n(1, '<p>&amp;</p>');\n");
        const QString syntaxe = QString::fromUtf8(zacatek + hodnoty + ",\n(0, '<p>&amp;</p>') ORDER;\n");
        const QString uspech = QString::fromUtf8(zacatek + hodnoty + ";\n");
        QString chyba;
        const qint64 msUnique = nejlepsi(adresar, unique, opakovani, chyba);
        std::printf("UNIQUE failure of a %.1f MB statement: %s\n", double(unique.toUtf8().size()) / 1e6,
                    qPrintable(chyba.replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
        const qint64 msSyntaxe = nejlepsi(adresar, syntaxe, opakovani, chyba);
        std::printf("syntax error: %s\n", qPrintable(chyba.replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
        const qint64 msUspech = nejlepsi(adresar, uspech, opakovani, chyba);
        if (!chyba.isEmpty())
            std::printf("the INSERT failed: %s\n", qPrintable(chyba));
        std::printf("failed_statement_ms=%lld failed_parse_ms=%lld statement_ms=%lld\n", msUnique, msSyntaxe,
                    msUspech);
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.zprava()));
        return 1;
    }
    return 0;
}
