// The export writers read back by readers that are not the program's own:
// for any small result (values of every storage class, any bytes, any column
// names, declared types of every kind), under Czech or English regional
// settings,
//   - the XML file is well-formed for QXmlStreamReader and gives every value
//     text (characters that XML 1.0 cannot hold as U+FFFD);
//   - the JSON file is accepted by QJsonDocument, each record one object with
//     a member per column, numbers of numeric fields as numbers (exact),
//     other values as their value texts, NULL and infinities as null;
//   - the delimited text, read by an RFC 4180 reader with "|", gives the
//     names and the value texts byte for byte;
//   - the SQL script, run by SQLite into a table made by CREATE TABLE … AS
//     SELECT of the same query, gives the same rows: EXCEPT both ways is
//     empty, storage classes included.
// A value text that is not well-formed UTF-8 reads back with U+FFFD in place
// of each byte that does not start a well-formed character.
#include "podpora.h"

#include "data/hodnota.h"
#include "export/export.h"
#include "export/export_xml.h"
#include "sql/identifikatory.h"
#include "sql/spoustec.h"
#include "text/textove_funkce.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>

namespace {

// One declared type per column is picked from this list by v.cislo(std::size(kTypy)), so the
// result gets integer, real, numeric, boolean, date and time, text and blob spellings, plus one
// entry that declares no type and one SQLite knows no affinity word for.
const char* const kTypy[] = {"INTEGER", "INT", "BIGINT", "SMALLINT", "WORD", "REAL", "FLOAT", "MONEY",
                             "NUMERIC(10,2)", "DECIMAL(20,6)", "NUMERIC", "BOOLEAN", "DATE", "TIME",
                             "DATETIME", "TIMESTAMP", "TEXT", "CLOB", "VARCHAR(10)", "CHAR(3)", "NVARCHAR(5)",
                             "BLOB", "", "ANY"};

// Index 0 is Czech and index 1 is English; each input picks one with v.cislo(2) and sets it as the
// default before anything is formatted.
QLocale g_mistni[2];

QByteArray precti(const QString& soubor)
{
    QFile f(soubor);
    // A file that cannot be opened reads as an empty array, so a missing export fails the
    // read-back checks instead of stopping the run.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// UTF-8 decoded strictly: every byte that does not start a well-formed
// character (overlong forms, surrogates and code points beyond U+10FFFF are
// not) is U+FFFD.
QString dekoduj(QByteArrayView b)
{
    QString v;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const auto* konec = p + b.size();
    while (p < konec) {
        const unsigned c = *p;
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
        // 11110xxx is 4, and continuation bytes 10xxxxxx or bytes 0xF8 to 0xFF give 0. For
        // example, 0xC3 gives 2.
        int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // When n is 0 this value is never used, because ok below is false.
        char32_t kod = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        // A sequence cut short by the end of the input fails here, before any following byte is
        // read.
        bool ok = n > 0 && konec - p >= n;
        // Each following byte must be 10xxxxxx, and its low six bits are appended. For C3 A1:
        // (0x03 << 6) | 0x21 = 0xE1, which is á.
        for (int i = 1; ok && i < n; ++i) {
            ok = (p[i] & 0xC0) == 0x80;
            kod = (kod << 6) | (p[i] & 0x3F);
        }
        if (ok) {
            // The minimum per length rejects overlong forms. For example, C0 80 decodes to 0,
            // which is below 0x80, so it fails. Surrogates and values above U+10FFFF fail as well.
            const char32_t nejmene[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = kod >= nejmene[n] && kod <= 0x10FFFF && !(kod >= 0xD800 && kod <= 0xDFFF);
        }
        // Only the lead byte is replaced and decoding resumes at the next byte. So E2 82 at the
        // end gives two U+FFFD: one for E2, then one for the lone 82.
        if (!ok) {
            v += QChar(0xFFFD);
            ++p;
            continue;
        }
        v += QString::fromUcs4(&kod, 1);
        p += n;
    }
    return v;
}

// What XML 1.0 holds of a text.
QString proXml(const QString& text)
{
    QString v;
    // Each code point outside the XML 1.0 Char ranges becomes U+FFFD. Controls such as U+0001 and
    // the noncharacters U+FFFE and U+FFFF are among those replaced.
    for (const char32_t z : text.toUcs4()) {
        const bool povoleny = z == 0x9 || z == 0xA || z == 0xD || (z >= 0x20 && z <= 0xD7FF)
            || (z >= 0xE000 && z <= 0xFFFD) || (z >= 0x10000 && z <= 0x10FFFF);
        v += povoleny ? QString::fromUcs4(&z, 1) : QStringLiteral("\uFFFD");
    }
    return v;
}

// Records of "|"-delimited text by RFC 4180: a field in double quotes may
// hold the delimiter, line breaks and doubled quotes; records end with CR LF.
bool ctiCsv(const QByteArray& b, QList<QList<QByteArray>>& zaznamy)
{
    // Any deviation returns false. Empty input gives zero records and true.
    qsizetype i = 0;
    const qsizetype n = b.size();
    while (i < n) {
        QList<QByteArray> zaznam;
        for (;;) {
            QByteArray pole;
            // Inside a quoted field, a doubled quote yields one quote. A quote left open to the
            // end of the data fails.
            if (i < n && b[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= n)
                        return false;
                    if (b[i] == '"') {
                        if (i + 1 < n && b[i + 1] == '"') {
                            pole += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    pole += b[i++];
                }
                // After the closing quote only the delimiter, CR or the end of data may follow, so
                // "a"b is refused.
                if (i < n && b[i] != '|' && b[i] != '\r')
                    return false;
            } else {
                // An unquoted field runs to the next "|" or CR. A bare quote or LF inside it
                // fails, because RFC 4180 lets those appear only in quoted fields.
                while (i < n && b[i] != '|' && b[i] != '\r') {
                    if (b[i] == '"' || b[i] == '\n')
                        return false;
                    pole += b[i++];
                }
            }
            zaznam.append(pole);
            // A delimiter always starts another field, so a|CRLF reads as two fields, the second
            // one empty.
            if (i < n && b[i] == '|') {
                ++i;
                continue;
            }
            break;
        }
        // Every record, the last included, must end with CR LF. A lone CR, or data ending without
        // it, fails.
        if (i + 1 >= n || b[i] != '\r' || b[i + 1] != '\n')
            return false;
        i += 2;
        zaznamy.append(zaznam);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    pripravProstredi(argc, argv);
    g_mistni[0] = QLocale(QLocale::Czech, QLocale::CzechRepublic);
    g_mistni[1] = QLocale(QLocale::English, QLocale::UnitedStates);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t velikost)
{
    // Inputs over 1500 bytes are skipped, which keeps the result and its four files small.
    if (velikost > 1500)
        return 0;
    Vstup v(data, velikost);
    QLocale::setDefault(g_mistni[v.cislo(2)]);
    // cislo(n) yields an index below n, as its use with g_mistni and kTypy requires. So there are
    // 1 to 4 columns and 0 to 4 rows.
    const int poli = 1 + int(v.cislo(4));
    const int radku = int(v.cislo(5));
    const SqliteApi& api = sqlite::api();

    Spojeni db;
    db.otevri(QStringLiteral(":memory:"));
    QStringList definice, sloupce, jmena;
    for (int c = 0; c < poli; ++c) {
        // The table's own columns are always c0, c1 and so on, so fuzzed names can never clash in
        // CREATE TABLE. The fuzzed names are only aliases in the SELECT.
        definice << QStringLiteral("c%1 %2").arg(c).arg(QLatin1String(kTypy[v.cislo(std::size(kTypy))]));
        QString jmeno = QString::fromUtf8(v.kus());
        jmeno.remove(QChar(0)); // SQL text ends at a NUL
        jmena << jmeno;
        // The alias is quoted with uvozIdentifikator, so any text, even an empty or repeated one,
        // becomes a result column name.
        sloupce << QStringLiteral("c%1 AS %2").arg(c).arg(uvozIdentifikator(jmeno));
    }
    db.proved(QStringLiteral("CREATE TABLE zdroj (%1)").arg(definice.join(QStringLiteral(", "))));
    {
        QStringList otazniky;
        for (int c = 0; c < poli; ++c)
            otazniky << QStringLiteral("?");
        // One prepared INSERT has a placeholder per column and is rebound for every row.
        Prikaz vloz = db.priprav(QStringLiteral("INSERT INTO zdroj VALUES (%1)").arg(otazniky.join(QLatin1Char(','))));
        for (int r = 0; r < radku; ++r) {
            // SQLite numbers placeholders from 1, which is why c runs from 1 to poli.
            for (int c = 1; c <= poli; ++c) {
                // Choice 0 binds NULL, 1 an integer, 2 a double built from 64 raw bits (so NaN,
                // infinities and subnormals occur), 3 a text of any bytes, and anything else a
                // blob.
                switch (v.cislo(5)) {
                case 0: api.sqlite3_bind_null(vloz.get(), c); break;
                case 1: api.sqlite3_bind_int64(vloz.get(), c, qint64(v.slovo())); break;
                case 2: {
                    const quint64 bity = v.slovo();
                    double d;
                    std::memcpy(&d, &bity, sizeof d);
                    api.sqlite3_bind_double(vloz.get(), c, d);
                    break;
                }
                case 3: {
                    const QByteArray t = v.kus();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes before t is destroyed at the
                    // end of the case.
                    api.sqlite3_bind_text(vloz.get(), c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray t = v.kus();
                    api.sqlite3_bind_blob(vloz.get(), c, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            vloz.krok();
            // The reset lets the same statement run again. Every placeholder is bound anew for the
            // next row, so old bindings never carry over.
            api.sqlite3_reset(vloz.get());
        }
    }
    // ORDER BY rowid keeps rows in insertion order. The checks below index the files' records by
    // the same r as sada.
    const QString dotaz = QStringLiteral("SELECT %1 FROM zdroj ORDER BY rowid").arg(sloupce.join(QStringLiteral(", ")));
    SadaVysledku sada;
    spustSQL(db, dotaz, sada);
    // The read-back checks index sada by radku and poli, so a result of any other shape is a
    // failure on its own.
    if (sada.pocetZaznamu() != radku || sada.pocetPoli() != poli)
        poruseno("the result", QStringLiteral("%1 x %2").arg(sada.pocetZaznamu()).arg(sada.pocetPoli()));

    const MistniFormaty formaty;
    QByteArray pomocny;
    // Gives the value text the program shows for a cell, in UTF-8 under the current regional
    // settings. pomocny is scratch space passed to every call.
    const auto hodnota = [&](int r, int c) { return textHodnotyUtf8(sada, r, c, formaty, pomocny).toByteArray(); };
    // popis records the locale, each column's name, declared and detected type, and every cell's
    // storage class and text. It heads every failure message.
    QString popis = QStringLiteral("locale %1\n").arg(QLocale().name());
    for (int c = 0; c < poli; ++c)
        popis += QStringLiteral("column %1 \"%2\" %3 (%4)\n")
                     .arg(c)
                     .arg(citelne(jmena[c].toUtf8()), sada.pole(c).deklarovanyTyp, jmenoTypu(sada.pole(c).typ));
    for (int r = 0; r < radku; ++r) {
        popis += QStringLiteral("row %1:").arg(r);
        for (int c = 0; c < poli; ++c)
            popis += QStringLiteral(" [%1 %2]").arg(sada.typHodnoty(r, c)).arg(citelne(hodnota(r, c)));
        popis += QLatin1Char('\n');
    }
    const auto selhani = [&](const char* vlastnost, const QString& co) { poruseno(vlastnost, popis + co); };

    const QString slozka = docasnaSlozka();

    // XML
    {
        const QString soubor = slozka + QStringLiteral("/export.xml");
        Export_XML(sada, soubor);
        const QByteArray obsah = precti(soubor);
        QXmlStreamReader r(obsah);
        QString chyba;
        // Only the first unmet expectation is kept, so a failure names the earliest mismatch.
        const auto cekej = [&](bool podminka, const QString& co) {
            if (!podminka && chyba.isEmpty())
                chyba = co;
        };
        // The expected shape is a root <data>, one <zaznam> per row, and inside each one element
        // per column named by xmlJmeno, in column order.
        cekej(r.readNextStartElement() && r.name() == QLatin1String("data"), QStringLiteral("root"));
        int zaznamu = 0;
        while (chyba.isEmpty() && r.readNextStartElement()) {
            cekej(r.name() == QLatin1String("zaznam") && zaznamu < radku, QStringLiteral("record element"));
            int c = 0;
            while (chyba.isEmpty() && r.readNextStartElement()) {
                cekej(c < poli && r.name() == xmlJmeno(sada.pole(c).jmeno), QStringLiteral("name of column %1").arg(c));
                if (!chyba.isEmpty())
                    break;
                // readElementText leaves the reader after the end tag, so the next
                // readNextStartElement finds the next column or ends the record.
                const QString text = r.readElementText();
                // The expected text is the value text decoded strictly and then reduced to what
                // XML 1.0 holds.
                const QString cekany = proXml(dekoduj(hodnota(zaznamu, c)));
                cekej(text == cekany, QStringLiteral("row %1 column %2: %3 against %4")
                                          .arg(zaznamu)
                                          .arg(c)
                                          .arg(citelne(text.toUtf8()), citelne(cekany.toUtf8())));
                ++c;
            }
            cekej(c == poli, QStringLiteral("columns of record %1").arg(zaznamu));
            ++zaznamu;
        }
        // hasError also catches malformed XML met after the last matching record, for example
        // trailing garbage.
        cekej(!r.hasError(), QStringLiteral("reader: ") + r.errorString());
        cekej(zaznamu == radku, QStringLiteral("records"));
        if (!chyba.isEmpty())
            selhani("the XML file reads back", chyba + QStringLiteral("\nfile:\n") + citelne(obsah));
    }

    // JSON
    {
        const QString soubor = slozka + QStringLiteral("/export.json");
        Export_JSON(sada, soubor);
        QByteArray obsah = precti(soubor);
        // The file must open with the UTF-8 byte order mark. Those 3 bytes are cut off before
        // parsing.
        if (!obsah.startsWith("\xEF\xBB\xBF"))
            selhani("the JSON file starts with a byte order mark", citelne(obsah));
        QJsonParseError chybaJson;
        const QJsonDocument d = QJsonDocument::fromJson(obsah.mid(3), &chybaJson);
        if (chybaJson.error != QJsonParseError::NoError || !d.isArray() || d.array().size() != radku)
            selhani("the JSON file reads back", chybaJson.errorString() + QStringLiteral("\n") + citelne(obsah));
        QStringList klice;
        // Keys are the trimmed column names, in column order.
        for (int c = 0; c < poli; ++c)
            klice << orizni(sada.pole(c).jmeno);
        // Members made unique as CREATE TABLE … AS SELECT names columns.
        klice = jedinecnaJmena(klice);
        for (int r = 0; r < radku; ++r) {
            const QJsonObject o = d.array().at(r).toObject();
            // A size other than poli catches both missing members and two columns falling into one
            // key.
            if (o.size() != poli)
                selhani("a JSON object has a member per column", citelne(obsah));
            for (int c = 0; c < poli; ++c) {
                const QJsonValue h = o.value(klice[c]);
                bool ok;
                const int typ = sada.typHodnoty(r, c);
                const bool ciselny = jeCiselny(sada.pole(c).typ);
                // NULL must be null. An integer in a numeric column must be a number whose variant
                // is LongLong, so it was not rounded through a double. A finite real must be equal
                // exactly, and infinities or NaN must be null. Everything else must be a string
                // equal to the strictly decoded value text.
                if (typ == SQLITE_NULL)
                    ok = h.isNull();
                else if (ciselny && typ == SQLITE_INTEGER)
                    ok = h.isDouble() && h.toInteger() == sada.cislo(r, c) && h.toVariant().userType() == QMetaType::LongLong;
                else if (ciselny && typ == SQLITE_FLOAT)
                    ok = std::isfinite(sada.realne(r, c)) ? h.isDouble() && h.toDouble() == sada.realne(r, c) : h.isNull();
                else
                    ok = h.isString() && h.toString() == dekoduj(hodnota(r, c));
                if (!ok)
                    selhani("a JSON value reads back",
                            QStringLiteral("row %1 column %2 (%3)\n%4").arg(r).arg(c).arg(klice[c], citelne(obsah)));
            }
        }
    }

    // Delimited text
    {
        const QString soubor = slozka + QStringLiteral("/export.csv");
        // With the header on and "|" as the delimiter, record 0 holds the names, so radku + 1
        // records are expected.
        Export_CSV(sada, true, '|', soubor);
        const QByteArray obsah = precti(soubor);
        QList<QList<QByteArray>> zaznamy;
        if (!ctiCsv(obsah, zaznamy) || zaznamy.size() != radku + 1)
            selhani("the delimited text reads by RFC 4180", citelne(obsah));
        for (int r = 0; r <= radku; ++r) {
            if (zaznamy[r].size() != poli)
                selhani("a line of the delimited text has a field per column", citelne(obsah));
            for (int c = 0; c < poli; ++c) {
                // Here bytes are compared as they are, with no decoding, unlike the XML and JSON
                // checks. Names are compared as UTF-8 and values as the value text.
                const QByteArray cekany = r == 0 ? sada.pole(c).jmeno.toUtf8() : hodnota(r - 1, c);
                if (zaznamy[r][c] != cekany)
                    selhani("a field of the delimited text reads back",
                            QStringLiteral("line %1 field %2: %3 against %4\n%5")
                                .arg(r)
                                .arg(c)
                                .arg(citelne(zaznamy[r][c]), citelne(cekany), citelne(obsah)));
            }
        }
    }

    // SQL script
    {
        const QString soubor = slozka + QStringLiteral("/export.sql");
        Export_SQL(sada, soubor);
        const QByteArray obsah = precti(soubor);
        QString chyba;
        try {
            // LIMIT 0 creates an empty table export whose columns come from the same query the
            // script was written from.
            db.proved(QStringLiteral("DROP TABLE IF EXISTS export; CREATE TABLE export AS %1 LIMIT 0").arg(dotaz));
            // sqlite3_exec runs the script's statements in turn and stops at the first failing
            // one. Its error text becomes the failure.
            if (api.sqlite3_exec(db.handle(), obsah.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw db.chyba();
            // typeof beside each value makes EXCEPT compare storage classes too, so integer 1 and
            // text '1' count as different rows.
            QStringList dvojice;
            for (int c = 0; c < poli; ++c)
                dvojice << QStringLiteral("typeof(c%1), c%1").arg(c);
            const QString zdrojove = QStringLiteral("SELECT %1 FROM zdroj").arg(dvojice.join(QStringLiteral(", ")));
            QStringList ocislovane;
            for (int c = 0; c < poli; ++c)
                ocislovane << QStringLiteral("typeof(%1), %1").arg(uvozIdentifikator(QStringLiteral("x%1").arg(c)));
            QStringList prejmenovani;
            for (int c = 0; c < poli; ++c)
                prejmenovani << QStringLiteral("x%1").arg(c);
            // The table's columns renamed by position, through a view.
            db.proved(QStringLiteral("DROP VIEW IF EXISTS e; CREATE TEMP VIEW e(%1) AS SELECT * FROM export")
                          .arg(prejmenovani.join(QStringLiteral(", "))));
            const QString ciloveE = QStringLiteral("SELECT %1 FROM e").arg(ocislovane.join(QStringLiteral(", ")));
            // EXCEPT drops duplicate rows, so empty differences both ways prove only equal sets.
            // The third query adds the equal row count.
            for (const QString& sql : {QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(zdrojove, ciloveE),
                                       QStringLiteral("SELECT count(*) FROM (%1 EXCEPT %2)").arg(ciloveE, zdrojove),
                                       QStringLiteral("SELECT (SELECT count(*) FROM zdroj) - (SELECT count(*) FROM export)")}) {
                Prikaz p = db.priprav(sql);
                // A query that yields no row, or a nonzero count, fails. The loop still runs the
                // rest, so the last failing query is the one reported.
                if (!p.krok() || p.cislo(0) != 0)
                    chyba = QStringLiteral("rows differ: ") + sql;
            }
        } catch (const Chyba& e) {
            // A Chyba from DROP, CREATE, the script or a prepare ends the comparison and its
            // message is reported instead.
            chyba = e.zprava();
        }
        if (!chyba.isEmpty())
            selhani("the SQL script gives the rows back", chyba + QStringLiteral("\n") + citelne(obsah));
    }
    return 0;
}
