// Hostile XML files for the import: makes them and loads each into the
// import's in-memory table, measuring the time and the peak memory that the
// load adds.
//   bench_nepratelske_xml vyrob <kind> <file>
//   bench_nepratelske_xml nacti <file>
// Kinds: miliarda_smichu (billion laughs), externi_entita (an external
// entity naming a local file), text_100mb (one text node of 100 MB),
// milion_zaznamu (1,000,000 empty records), vnoreni_100000 (elements nested
// 100,000 deep), neplatne_utf8 (bytes that are not UTF-8 after 100,000 good
// records).
// "nacti" prints: records=N ms=T peak_above_kib=P file_kib=F result=…
#include "pamet.h"

#include "app/program.h"
#include "data/hodnota.h"
#include "import/cteni_xml.h"
#include "import/zapis_importu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool vyrob(const QString& druh, const QString& soubor)
{
    QFile f(soubor);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const auto opakuj = [&f](const QByteArray& kus, qint64 kolikrat) {
        // In blocks, so that no kind needs its whole size in memory.
        const qint64 naBlok = qMax<qint64>(1, (1 << 20) / qMax<qint64>(1, kus.size()));
        const QByteArray blok = kus.repeated(naBlok);
        for (qint64 i = 0; i < kolikrat; i += naBlok) {
            const qint64 n = qMin(naBlok, kolikrat - i);
            f.write(n == naBlok ? blok : kus.repeated(n));
        }
    };
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    if (druh == QLatin1String("miliarda_smichu")) {
        f.write("<!DOCTYPE data [\n <!ENTITY lol \"lol\">\n");
        for (int i = 1; i <= 9; ++i) {
            f.write(QStringLiteral(" <!ENTITY lol%1 \"").arg(i).toUtf8());
            for (int j = 0; j < 10; ++j)
                f.write(i == 1 ? "&lol;" : QStringLiteral("&lol%1;").arg(i - 1).toUtf8());
            f.write("\">\n");
        }
        f.write("]>\n<data><zaznam><jmeno>&lol9;</jmeno></zaznam></data>\n");
    } else if (druh == QLatin1String("externi_entita")) {
        f.write("<!DOCTYPE data [<!ENTITY soubor SYSTEM \"file:///etc/passwd\">]>\n"
                "<data><zaznam><jmeno>&soubor;</jmeno></zaznam></data>\n");
    } else if (druh == QLatin1String("text_100mb")) {
        f.write("<data><zaznam><jmeno>");
        opakuj("x", 100 * 1000 * 1000);
        f.write("</jmeno></zaznam></data>\n");
    } else if (druh == QLatin1String("milion_zaznamu")) {
        f.write("<data>");
        opakuj("<zaznam/>", 1000000);
        f.write("</data>\n");
    } else if (druh == QLatin1String("vnoreni_100000")) {
        f.write("<data>");
        opakuj("<a>", 100000);
        opakuj("</a>", 100000);
        f.write("</data>\n");
    } else if (druh == QLatin1String("neplatne_utf8")) {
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
        std::fprintf(stderr, "usage: bench_nepratelske_xml vyrob <kind> <file> | nacti <file>\n");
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
            Nacist_XML(a[2], t, formaty);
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
