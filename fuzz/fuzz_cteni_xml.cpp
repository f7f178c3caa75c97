// The XML import reader on any bytes: no crash, memory bounded (the fuzzer's
// -rss_limit_mb and -malloc_limit_mb), and either records or a clear error:
//   - read whole: every loaded value is of its column's kind (numbers in
//     numeric columns, ISO texts in date columns, bytes in blob columns), the
//     NOT NULL column has a value, the auto-increment column none;
//   - refused: a Czech message; a file that cannot be read loads nothing
//     ("Soubor XML nelze načíst: …"), a bad value keeps the records before it
//     ("Záznam N nelze načíst: …" with N - 1 records loaded).
#include "podpora.h"

#include "data/hodnota.h"
#include "import/cteni_xml.h"
#include "sqlite/chyba.h"

#include <QBuffer>
#include <QRegularExpression>
#include <memory>

namespace {

using enum TypPole;

std::unique_ptr<MistniFormaty> g_formaty;

std::vector<SadaVysledku::Pole> sloupce()
{
    const auto pole = [](const char* jmeno, TypPole typ, bool notNull = false) {
        SadaVysledku::Pole p;
        p.jmeno = QString::fromUtf8(jmeno);
        p.typ = typ;
        p.notNull = notNull;
        return p;
    };
    return {pole("id", ftAutoInc), pole("jmeno", ftMemo), pole("pocet", ftInteger), pole("cena", ftFloat),
            pole("datum", ftDate), pole("cas", ftDateTime), pole("data", ftBlob), pole("ok", ftBoolean),
            pole("povinne", ftString, true), pole("divné jméno", ftMemo)};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    g_formaty = std::make_unique<MistniFormaty>(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost)
{
    QByteArray bajty = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(velikost));
    QBuffer vstup(&bajty);
    vstup.open(QIODevice::ReadOnly);
    TabulkaImportu t;
    t.priprav(sloupce());
    QString chyba;
    try {
        if (!Nacist_XML(vstup, t, *g_formaty))
            poruseno("nothing cancels the reading", QString());
    } catch (const Chyba& e) {
        chyba = e.zprava();
    }
    const auto selhani = [&](const char* vlastnost, const QString& co) {
        poruseno(vlastnost, QStringLiteral("%1\nmessage: %2\nrecords: %3\nfile: %4")
                                .arg(co, chyba)
                                .arg(t.pocetZaznamu())
                                .arg(citelne(bajty)));
    };
    if (!chyba.isEmpty()) {
        static const QRegularExpression cteni(QStringLiteral(
            "^Soubor XML nelze načíst: .+ \\(řádek [0-9]+, sloupec [0-9]+\\)\\.$"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression hodnota(QStringLiteral("^Záznam ([1-9][0-9]*) nelze načíst: .+\\.$"),
                                                QRegularExpression::DotMatchesEverythingOption);
        if (cteni.match(chyba).hasMatch()) {
            if (t.pocetZaznamu() != 0)
                selhani("an unreadable file loads nothing", QString());
        } else if (const auto s = hodnota.match(chyba); s.hasMatch()) {
            if (t.pocetZaznamu() != s.captured(1).toLongLong() - 1)
                selhani("a bad value keeps the records before it", QString());
        } else {
            selhani("a clear message", QString());
        }
    }
    for (qint64 r = 0; r < t.pocetZaznamu(); ++r) {
        for (int c = 0; c < t.pocetPoli(); ++c) {
            const Bunka b = t.bunka(r, c);
            const TypPole typ = t.pole(c).typ;
            bool ok = true;
            if (typ == ftAutoInc)
                ok = b.typ == SQLITE_NULL;
            else if (b.typ == SQLITE_NULL)
                ok = !t.pole(c).notNull;
            else if (typ == ftInteger || typ == ftFloat || typ == ftBoolean)
                ok = b.typ == SQLITE_INTEGER || b.typ == SQLITE_FLOAT;
            else if (typ == ftBlob)
                ok = b.typ == SQLITE_BLOB;
            else if (typ == ftDate || typ == ftDateTime) {
                DatumCas v;
                ok = b.typ == SQLITE_TEXT && prectiDatumCas(b.bajty(), v);
            } else
                ok = b.typ == SQLITE_TEXT && b.delka > 0;
            if (!ok)
                selhani("a loaded value is of its column's kind", QStringLiteral("record %1, column %2").arg(r).arg(c));
        }
    }
    return 0;
}
