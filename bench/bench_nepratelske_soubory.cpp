// Hostile XML, CSV and JSON files for the import: makes them and loads each
// into the import's in-memory table (the reader chosen by the extension, as
// the window does under "Všechny soubory"), measuring the time and the peak
// memory that the load adds.
//   bench_nepratelske_soubory vyrob <kind> <file>
//   bench_nepratelske_soubory nacti <file>
// Kinds: csv_neukoncene_uvozovky (a double quote opened at the start of
// 100 MB that never closes), csv_milion_poli (a line of 1,000,000 fields),
// csv_pole_100mb (one field of 100 MB), csv_ne_text (bytes 0 after 100,000
// good records), csv_prazdny (empty file), json_vnoreni_100000 (arrays nested
// 100,000 deep inside a record), json_velke_cislo (a number beyond a double
// after 100,000 records), json_useknuty (a file cut in the middle of its
// 100,000th record), json_text_100mb (one string of 100 MB); XML:
// miliarda_smichu (billion laughs), externi_entita (an external entity naming
// a local file), text_100mb (one text node of 100 MB), milion_zaznamu
// (1,000,000 empty records), vnoreni_100000 (elements nested 100,000 deep),
// neplatne_utf8 (bytes that are not UTF-8 after 100,000 good records).
// "nacti" prints: records=N ms=T peak_above_kib=P file_kib=F result=…
#include "pamet.h"

#include "app/program.h"
#include "data/hodnota.h"
#include "import/import_souboru.h"
#include "import/zapis_importu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr const char* kHlavickaXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

bool vyrob(const QString& druh, const QString& soubor)
{
    QFile f(soubor);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto opakuj = [&f](const QByteArray& kus, qint64 kolikrat) {
        const qint64 naBlok = qMax<qint64>(1, (1 << 20) / qMax<qint64>(1, kus.size()));
        const QByteArray blok = kus.repeated(naBlok);
        for (qint64 i = 0; i < kolikrat; i += naBlok) {
            const qint64 n = qMin(naBlok, kolikrat - i);
            f.write(n == naBlok ? blok : kus.repeated(n));
        }
    };
    if (druh == QLatin1String("csv_neukoncene_uvozovky")) {
        f.write("jmeno;pocet\r\n\"");
        opakuj("Žluťoučký kůň;1\r\n", 100 * 1000 * 1000 / 20);
    } else if (druh == QLatin1String("csv_milion_poli")) {
        f.write("jmeno;pocet\r\n");
        opakuj("x;", 1000000);
        f.write("\r\n");
    } else if (druh == QLatin1String("csv_pole_100mb")) {
        f.write("jmeno;pocet\r\n\"");
        opakuj("x", 100 * 1000 * 1000);
        f.write("\";1\r\n");
    } else if (druh == QLatin1String("csv_ne_text")) {
        f.write("jmeno;pocet\r\n");
        opakuj("Žluťoučký kůň;1\r\n", 100000);
        opakuj(QByteArray(16, '\0'), 1);
    } else if (druh == QLatin1String("csv_prazdny")) {
    } else if (druh == QLatin1String("json_vnoreni_100000")) {
        f.write("[{\"jmeno\": ");
        opakuj("[", 100000);
        opakuj("]", 100000);
        f.write("}]");
    } else if (druh == QLatin1String("json_velke_cislo")) {
        f.write("[");
        opakuj("{\"jmeno\": \"Žluťoučký kůň\", \"pocet\": 1},\n", 100000);
        f.write("{\"pocet\": 1e400}]");
    } else if (druh == QLatin1String("json_useknuty")) {
        f.write("[");
        opakuj("{\"jmeno\": \"Žluťoučký kůň\", \"pocet\": 1},\n", 99999);
        f.write("{\"jmeno\": \"Žluťou");
    } else if (druh == QLatin1String("json_text_100mb")) {
        f.write("[{\"jmeno\": \"");
        opakuj("x", 100 * 1000 * 1000);
        f.write("\"}]");
    } else if (druh == QLatin1String("miliarda_smichu")) {
        f.write(kHlavickaXml);
        f.write("<!DOCTYPE data [\n <!ENTITY lol \"lol\">\n");
        for (int i = 1; i <= 9; ++i) {
            f.write(QStringLiteral(" <!ENTITY lol%1 \"").arg(i).toUtf8());
            for (int j = 0; j < 10; ++j)
                f.write(i == 1 ? "&lol;" : QStringLiteral("&lol%1;").arg(i - 1).toUtf8());
            f.write("\">\n");
        }
        f.write("]>\n<data><zaznam><jmeno>&lol9;</jmeno></zaznam></data>\n");
    } else if (druh == QLatin1String("externi_entita")) {
        f.write(kHlavickaXml);
        f.write("<!DOCTYPE data [<!ENTITY soubor SYSTEM \"file:///etc/passwd\">]>\n"
                "<data><zaznam><jmeno>&soubor;</jmeno></zaznam></data>\n");
    } else if (druh == QLatin1String("text_100mb")) {
        f.write(kHlavickaXml);
        f.write("<data><zaznam><jmeno>");
        opakuj("x", 100 * 1000 * 1000);
        f.write("</jmeno></zaznam></data>\n");
    } else if (druh == QLatin1String("milion_zaznamu")) {
        f.write(kHlavickaXml);
        f.write("<data>");
        opakuj("<zaznam/>", 1000000);
        f.write("</data>\n");
    } else if (druh == QLatin1String("vnoreni_100000")) {
        f.write(kHlavickaXml);
        f.write("<data>");
        opakuj("<a>", 100000);
        opakuj("</a>", 100000);
        f.write("</data>\n");
    } else if (druh == QLatin1String("neplatne_utf8")) {
        f.write(kHlavickaXml);
        f.write("<data>");
        opakuj("<zaznam><jmeno>Žluťoučký kůň</jmeno><pocet>1</pocet></zaznam>", 100000);
        f.write("<zaznam><jmeno>\xC8\xED\xFF\xFE</jmeno></zaznam></data>\n");
    } else {
        return false;
    }
    return f.error() == QFileDevice::NoError;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 4 && a[1] == QLatin1String("vyrob"))
        return vyrob(a[2], a[3]) ? 0 : 1;
    if (a.size() != 3 || a[1] != QLatin1String("nacti")) {
        std::fprintf(stderr, "usage: bench_nepratelske_soubory vyrob <kind> <file> | nacti <file>\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    sqlite::nastavKnihovnu(cestaKnihovny(AdresarProgramu()));
    try {
        Spojeni db;
        db.otevri(QStringLiteral(":memory:"));
        db.proved(QStringLiteral("CREATE TABLE data (id INTEGER PRIMARY KEY, jmeno TEXT, pocet INTEGER)"));
        TabulkaImportu t;
        t.priprav(Struktura_Tabulky(db, QStringLiteral("data")));
        const MistniFormaty formaty;
        vynulujSpicku();
        const qint64 pred = udajStavu("VmRSS:");
        QElapsedTimer hodiny;
        hodiny.start();
        QString vysledek = QStringLiteral("loaded");
        try {
            Nacist_Soubor(a[2], formatImportu(a[2]), {}, t, formaty);
        } catch (const Chyba& e) {
            vysledek = QStringLiteral("refused: ") + e.zprava();
        }
        const qint64 ms = hodiny.elapsed();
        const qint64 spicka = udajStavu("VmHWM:") - pred;
        std::printf("records=%lld ms=%lld peak_above_kib=%lld file_kib=%lld result=%s\n", t.pocetZaznamu(), ms,
                    spicka, QFileInfo(a[2]).size() / 1024, vysledek.left(200).toUtf8().constData());
    } catch (const Chyba& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
