// The XML import reader on any bytes: no crash, memory bounded (the fuzzer's
// -rss_limit_mb and -malloc_limit_mb), and either records or a clear error:
//   - read whole: every loaded value is of its column's kind (numbers in
//     numeric columns, ISO texts in date columns, bytes in blob columns), or
//     it is a text that is no value of that kind, kept as the text it is (as
//     SQLite keeps it); a text column holds no empty text; the NOT NULL
//     column has a value, the auto-increment column none;
//   - refused: a Czech message ("Soubor XML nelze načíst: …" with the line
//     and column, or "Záznam N nelze načíst: …"), and nothing loaded: a part
//     of a file never passes for the whole.
#include "podpora.h"

#include "data/hodnota.h"
#include "import/cteni_xml.h"
#include "import/prevod.h"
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
        if (!cteni.match(chyba).hasMatch() && !hodnota.match(chyba).hasMatch())
            selhani("a clear message", QString());
        if (t.pocetZaznamu() != 0)
            selhani("a refused file loads nothing", QString());
    }
    for (qint64 r = 0; r < t.pocetZaznamu(); ++r) {
        for (int c = 0; c < t.pocetPoli(); ++c) {
            const Bunka b = t.bunka(r, c);
            const TypPole typ = t.pole(c).typ;
            // A text kept as it is: no value of the column's kind.
            const auto ponechanyText = [&] {
                HodnotaImportu h;
                return b.typ == SQLITE_TEXT && !prevedText(b.bajty(), typ, *g_formaty, h);
            };
            bool ok = true;
            if (typ == ftAutoInc)
                ok = b.typ == SQLITE_NULL;
            else if (b.typ == SQLITE_NULL)
                ok = !t.pole(c).notNull;
            else if (typ == ftInteger || typ == ftFloat || typ == ftBoolean)
                ok = b.typ == SQLITE_INTEGER || b.typ == SQLITE_FLOAT || ponechanyText();
            else if (typ == ftBlob)
                ok = b.typ == SQLITE_BLOB || ponechanyText();
            else if (typ == ftDate || typ == ftDateTime) {
                DatumCas v;
                ok = b.typ == SQLITE_TEXT && (prectiDatumCas(b.bajty(), v) || ponechanyText());
            } else
                ok = b.typ == SQLITE_TEXT && b.delka > 0;
            if (!ok)
                selhani("a loaded value is of its column's kind", QStringLiteral("record %1, column %2").arg(r).arg(c));
        }
    }
    return 0;
}
