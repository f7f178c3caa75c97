/*
 * Chooses the reader for an import file and hands the look at it, its loading and the proposal of
 * a new table to the CSV, JSON or XML reader. The format comes from the file dialog's filter, else
 * the extension, else the first bytes of the file. Each entry point opens the file unbuffered and
 * throws Chyba with the system's error text when it cannot; XML takes no look and cannot give a
 * new table.
 */
#include "import/import_souboru.h"

#include "import/cteni_csv.h"
#include "import/cteni_json.h"
#include "import/cteni_xml.h"
#include "sqlite/chyba.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace {

// Compared in lower case, so "CSV" and "Csv" match too; an extension of no known format gives
// nullopt.
std::optional<FormatImportu> formatPripony(const QString& pripona)
{
    const QString p = pripona.toLower();
    if (p == QLatin1String("xml"))
        return FormatImportu::Xml;
    if (p == QLatin1String("csv") || p == QLatin1String("tsv") || p == QLatin1String("tab")
        || p == QLatin1String("txt"))
        return FormatImportu::Csv;
    if (p == QLatin1String("json") || p == QLatin1String("ndjson") || p == QLatin1String("jsonl"))
        return FormatImportu::Json;
    return std::nullopt;
}

// A file that cannot be opened is taken as CSV here; the reader's own open then reports the error.
FormatImportu formatObsahu(const QString& soubor)
{
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        return FormatImportu::Csv;
    const QByteArray z = f.read(256);
    qsizetype i = 0;
    int krok = 1;
    bool le = true;
    // A UTF-8 byte order mark is skipped; a UTF-16 mark makes the loop step over two-byte units,
    // little-endian when the first byte is 0xFF.
    if (z.startsWith("\xEF\xBB\xBF")) {
        i = 3;
    } else if (z.startsWith("\xFF\xFE") || z.startsWith("\xFE\xFF")) {
        i = 2;
        krok = 2;
        le = z[0] == '\xFF';
    }
    // The condition keeps a half unit at the end out; 256 bytes of blanks only end the loop and
    // give CSV.
    for (; i + krok - 1 < z.size(); i += krok) {
        // A UTF-16 unit whose high byte is not zero becomes 0x01, which matches no tested
        // character and so gives CSV. Example: little-endian bytes 3C 00 give '<', thus XML.
        const char c = krok == 1 ? z[i] : (le ? (z[i + 1] == 0 ? z[i] : '\x01') : (z[i] == 0 ? z[i + 1] : '\x01'));
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '<')
            return FormatImportu::Xml;
        if (c == '[' || c == '{')
            return FormatImportu::Json;
        break;
    }
    return FormatImportu::Csv;
}

} // namespace

FormatImportu formatImportu(const QString& soubor, const QString& filtr)
{
    // Captures the extension after "*."; "*.*" does not match because a letter or digit must
    // follow.
    static const QRegularExpression vzor(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    std::optional<FormatImportu> podleFiltru;
    bool jeden = true;
    for (auto it = vzor.globalMatch(filtr); it.hasNext();) {
        const std::optional<FormatImportu> f = formatPripony(it.next().captured(1));
        // Patterns of two formats, or one of no known format, make the filter undecided; e.g.
        // "*.csv *.txt" is CSV, "*.csv *.json" falls through to the extension.
        if (!f || (podleFiltru && *podleFiltru != *f))
            jeden = false;
        else
            podleFiltru = f;
    }
    if (podleFiltru && jeden)
        return *podleFiltru;
    if (const auto f = formatPripony(QFileInfo(soubor).suffix()))
        return *f;
    return formatObsahu(soubor);
}

RozborSouboru Rozebrat_Soubor(const QString& soubor, FormatImportu format, const ParametryImportu& parametry,
                              const std::vector<Pole>* sloupce, const Prubeh& prubeh)
{
    // XML is not inspected; its element names give the columns, hence a header is reported.
    if (format == FormatImportu::Xml) {
        RozborSouboru r;
        r.format = FormatImportu::Xml;
        r.hlavicka = true;
        return r;
    }
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Chyba(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(soubor, f.errorString()));
    return format == FormatImportu::Csv ? Rozebrat_CSV(f, parametry, sloupce) : Rozebrat_JSON(f, parametry, prubeh);
}

bool Nacist_Soubor(const QString& soubor, FormatImportu format, const ParametryImportu& parametry,
                   TabulkaImportu& tabulka, const MistniFormaty& formaty, const Prubeh& prubeh,
                   RozborSouboru* pouzito)
{
    if (format == FormatImportu::Xml) {
        if (pouzito) {
            *pouzito = RozborSouboru();
            pouzito->format = FormatImportu::Xml;
        }
        // The XML reader is handed the file name and manages the table's records itself.
        return Nacist_XML(soubor, tabulka, formaty, prubeh);
    }
    // CSV and JSON loading start from an empty table, so nothing remains from an earlier load when
    // these readers throw or are cancelled.
    tabulka.vyprazdni();
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Chyba(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(soubor, f.errorString()));
    return format == FormatImportu::Csv ? Nacist_CSV(f, parametry, tabulka, formaty, prubeh, pouzito)
                                        : Nacist_JSON(f, parametry, tabulka, formaty, prubeh, pouzito);
}

bool Navrhnout_Tabulku(const QString& soubor, FormatImportu format, const ParametryImportu& parametry,
                       const QStringList& tabulky, NavrhTabulky& navrh, const Prubeh& prubeh)
{
    if (format == FormatImportu::Xml)
        throw Chyba(QStringLiteral("Novou tabulku lze vytvořit jen ze souboru CSV nebo JSON."));
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Chyba(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(soubor, f.errorString()));
    // Default regional settings are used while guessing types, before the user has chosen any.
    const MistniFormaty formaty;
    OdhadTypu odhad;
    QStringList jmena;
    const bool hotovo = format == FormatImportu::Csv
                            ? Prohlednout_CSV(f, parametry, formaty, jmena, odhad, prubeh)
                            : Prohlednout_JSON(f, parametry, formaty, jmena, odhad, prubeh);
    if (!hotovo)
        return false;
    if (jmena.isEmpty())
        throw Chyba(QStringLiteral("Soubor neobsahuje žádný sloupec, ze kterého by šlo vytvořit tabulku."));
    navrh.jmeno = jmenoNoveTabulky(soubor, tabulky);
    navrhniSloupce(jmena, odhad, navrh);
    return true;
}
