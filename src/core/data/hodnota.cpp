#include "data/hodnota.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

// ------------------------------------------------------------ date patterns
//
// Date and time patterns are the ones of QLocale ("dd.MM.yy", "h:mm:ss AP t").
// A pattern is a sequence of pieces: a quoted literal ('...', with '' for an
// apostrophe), or a run of one repeated character. The value texts format
// them here, field by field, without going through QDate/QTime strings, so
// that writing a million dates makes no heap object per date.

namespace {

struct Kus {
    qsizetype od = 0;
    qsizetype delka = 0;
    bool citace = false; // a quoted literal
};

// Length of the quoted literal that starts at vzor[i] (an apostrophe).
qsizetype delkaCitace(QStringView vzor, qsizetype i)
{
    const qsizetype od = i++;
    if (i < vzor.size() && vzor[i] == QLatin1Char('\''))
        return 2; // '' outside a literal: one apostrophe
    while (i < vzor.size()) {
        if (vzor[i] == QLatin1Char('\'')) {
            if (i + 1 < vzor.size() && vzor[i + 1] == QLatin1Char('\'')) {
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        ++i;
    }
    return i - od;
}

std::vector<Kus> rozdelVzor(QStringView vzor)
{
    std::vector<Kus> kusy;
    qsizetype i = 0;
    while (i < vzor.size()) {
        const qsizetype od = i;
        if (vzor[i] == QLatin1Char('\'')) {
            i += delkaCitace(vzor, i);
            kusy.push_back({od, i - od, true});
            continue;
        }
        while (i < vzor.size() && vzor[i] == vzor[od])
            ++i;
        kusy.push_back({od, i - od, false});
    }
    return kusy;
}

// The text of a quoted literal piece.
QString textCitace(QStringView kus)
{
    if (kus == u"''")
        return QStringLiteral("'");
    QString vysledek;
    qsizetype i = 1;
    while (i < kus.size()) {
        if (kus[i] == QLatin1Char('\'')) {
            if (i + 1 < kus.size() && kus[i + 1] == QLatin1Char('\'')) {
                vysledek += QLatin1Char('\'');
                i += 2;
                continue;
            }
            break;
        }
        vysledek += kus[i++];
    }
    return vysledek;
}

bool jeOddelovacZony(QStringView kus)
{
    for (QChar z : kus)
        if (!z.isSpace() && z != QLatin1Char(','))
            return false;
    return true;
}

enum class Pole : quint8 {
    Text, Rok4, Rok2, Mesic1, Mesic2, MesicKratky, MesicDlouhy, Den1, Den2, DenKratky, DenDlouhy,
    Hodina1, Hodina2, Hodina24_1, Hodina24_2, Minuta1, Minuta2, Sekunda1, Sekunda2,
    Milisekundy1, Milisekundy3, AmPmVelke, AmPmMale, AmPm
};

struct Prvek {
    Pole pole = Pole::Text;
    QByteArray text; // Pole::Text
};

struct Vzor {
    std::vector<Prvek> prvky;
    bool dvanactHodin = false; // the pattern shows AM/PM
};

bool obsahujeAmPm(QStringView vzor)
{
    const std::vector<Kus> kusy = rozdelVzor(vzor);
    for (const Kus& k : kusy)
        if (!k.citace && vzor[k.od].toLower() == QLatin1Char('a'))
            return true;
    return false;
}

// Takes a pattern apart the way QLocale reads it; only date fields in a date
// pattern and only time fields in a time pattern, other letters are literal.
Vzor prelozVzor(QStringView vzor, bool datum)
{
    Vzor v;
    v.dvanactHodin = !datum && obsahujeAmPm(vzor);
    QString text;
    const auto pridejText = [&](const QString& t) { text += t; };
    const auto pridejPole = [&](Pole p) {
        if (!text.isEmpty()) {
            v.prvky.push_back({Pole::Text, text.toUtf8()});
            text.clear();
        }
        v.prvky.push_back({p, {}});
    };
    qsizetype i = 0;
    while (i < vzor.size()) {
        if (vzor[i] == QLatin1Char('\'')) {
            const qsizetype delka = delkaCitace(vzor, i);
            pridejText(textCitace(vzor.mid(i, delka)));
            i += delka;
            continue;
        }
        const QChar z = vzor[i];
        qsizetype opakovani = 1;
        while (i + opakovani < vzor.size() && vzor[i + opakovani] == z)
            ++opakovani;
        bool pouzito = true;
        const char16_t c = z.unicode();
        if (datum && c == u'y') {
            if (opakovani >= 4) {
                opakovani = 4;
                pridejPole(Pole::Rok4);
            } else if (opakovani >= 2) {
                opakovani = 2;
                pridejPole(Pole::Rok2);
            } else {
                pouzito = false;
            }
        } else if (datum && (c == u'M' || c == u'd')) {
            opakovani = qMin<qsizetype>(opakovani, 4);
            static constexpr Pole mesic[] = {Pole::Mesic1, Pole::Mesic2, Pole::MesicKratky, Pole::MesicDlouhy};
            static constexpr Pole den[] = {Pole::Den1, Pole::Den2, Pole::DenKratky, Pole::DenDlouhy};
            pridejPole((c == u'M' ? mesic : den)[opakovani - 1]);
        } else if (!datum && (c == u'h' || c == u'H' || c == u'm' || c == u's')) {
            opakovani = qMin<qsizetype>(opakovani, 2);
            const bool dve = opakovani == 2;
            switch (c) {
            case u'h': pridejPole(dve ? Pole::Hodina2 : Pole::Hodina1); break;
            case u'H': pridejPole(dve ? Pole::Hodina24_2 : Pole::Hodina24_1); break;
            case u'm': pridejPole(dve ? Pole::Minuta2 : Pole::Minuta1); break;
            default: pridejPole(dve ? Pole::Sekunda2 : Pole::Sekunda1); break;
            }
        } else if (!datum && (c == u'a' || c == u'A')) {
            const bool sP = i + 1 < vzor.size() && vzor[i + 1].toLower() == QLatin1Char('p');
            opakovani = sP ? 2 : 1;
            if (!sP || vzor[i + 1] == (c == u'A' ? QLatin1Char('P') : QLatin1Char('p')))
                pridejPole(c == u'A' ? Pole::AmPmVelke : Pole::AmPmMale);
            else
                pridejPole(Pole::AmPm);
        } else if (!datum && c == u'z') {
            opakovani = opakovani >= 3 ? 3 : 1;
            pridejPole(opakovani == 3 ? Pole::Milisekundy3 : Pole::Milisekundy1);
        } else if (!datum && c == u't') {
            opakovani = 1; // time zones are not shown (dlouhyFormatCasu drops them)
        } else {
            pouzito = false;
        }
        if (!pouzito)
            pridejText(QString(opakovani, z));
        i += opakovani;
    }
    if (!text.isEmpty())
        v.prvky.push_back({Pole::Text, text.toUtf8()});
    return v;
}

} // namespace

QString kratkyFormatData(const QLocale& mistni)
{
    const QString f = mistni.dateFormat(QLocale::ShortFormat);
    QString vysledek;
    for (const Kus& k : rozdelVzor(f)) {
        const QStringView kus = QStringView(f).mid(k.od, k.delka);
        // A two-digit year ("yy") cannot tell 1924 from 2024.
        if (!k.citace && kus[0] == QLatin1Char('y') && (k.delka == 2 || k.delka == 3))
            vysledek += QLatin1String("yyyy");
        else
            vysledek += kus;
    }
    return vysledek;
}

QString dlouhyFormatCasu(const QLocale& mistni)
{
    const QString f = mistni.timeFormat(QLocale::LongFormat);
    std::vector<Kus> kusy = rozdelVzor(f);
    const auto text = [&](size_t i) { return QStringView(f).mid(kusy[i].od, kusy[i].delka); };
    // The time zone ("t", also "(t)", "[t]") goes with the spaces and commas
    // that separate it from the time.
    for (size_t i = 0; i < kusy.size();) {
        if (kusy[i].citace || text(i)[0] != QLatin1Char('t')) {
            ++i;
            continue;
        }
        size_t od = i;
        size_t po = i + 1;
        if (od > 0 && po < kusy.size() && !kusy[od - 1].citace && !kusy[po].citace
            && ((text(od - 1) == u"(" && text(po) == u")") || (text(od - 1) == u"[" && text(po) == u"]"))) {
            --od;
            ++po;
        }
        if (od > 0) {
            while (od > 0 && !kusy[od - 1].citace && jeOddelovacZony(text(od - 1)))
                --od;
        } else {
            while (po < kusy.size() && !kusy[po].citace && jeOddelovacZony(text(po)))
                ++po;
        }
        kusy.erase(kusy.begin() + qsizetype(od), kusy.begin() + qsizetype(po));
        i = od;
    }
    QString vysledek;
    for (size_t i = 0; i < kusy.size(); ++i)
        vysledek += text(i);
    return vysledek;
}

QString oddelovacCasu(const QLocale& mistni)
{
    const QString f = mistni.timeFormat(QLocale::ShortFormat);
    const std::vector<Kus> kusy = rozdelVzor(f);
    for (size_t i = 0; i + 2 < kusy.size(); ++i) {
        const QChar z = f[kusy[i].od];
        if (!kusy[i].citace && (z == QLatin1Char('h') || z == QLatin1Char('H'))
            && !kusy[i + 2].citace && f[kusy[i + 2].od] == QLatin1Char('m')) {
            const QStringView oddelovac = QStringView(f).mid(kusy[i + 1].od, kusy[i + 1].delka);
            return kusy[i + 1].citace ? textCitace(oddelovac) : oddelovac.toString();
        }
    }
    return QStringLiteral(":");
}

QString casoveRazitko(const QDateTime& kdy, const QLocale& mistni)
{
    const QString o = oddelovacCasu(mistni);
    const QDate d = kdy.date();
    const QTime t = kdy.time();
    return QStringLiteral("-- %1-%2-%3 %4%5%6%7%8.%9")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour())
        .arg(o)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(o)
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(t.msec(), 3, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------- regional data

struct MistniFormaty::Data {
    QByteArray desetinnaCarka;
    Vzor datum;
    Vzor cas;
    bool asciiCislice = true;
    std::array<QByteArray, 10> cislice;
    std::array<QByteArray, 13> mesiceKratke, mesiceDlouhe; // 1..12
    std::array<QByteArray, 8> dnyKratke, dnyDlouhe;        // 1 = Monday .. 7
    QByteArray am, pm, amVelke, pmVelke, amMale, pmMale;
};

MistniFormaty::MistniFormaty(const QLocale& mistni) : m_mistni(mistni)
{
    auto d = std::make_unique<Data>();
    d->desetinnaCarka = mistni.decimalPoint().toUtf8();
    d->datum = prelozVzor(kratkyFormatData(mistni), true);
    d->cas = prelozVzor(dlouhyFormatCasu(mistni), false);
    const QString nula = mistni.zeroDigit();
    const char32_t kodNuly = nula.isEmpty() ? U'0' : nula.toUcs4().constFirst();
    d->asciiCislice = kodNuly == U'0';
    for (int i = 0; i < 10; ++i) {
        const char32_t kod = kodNuly + char32_t(i);
        d->cislice[size_t(i)] = QString::fromUcs4(&kod, 1).toUtf8();
    }
    for (int m = 1; m <= 12; ++m) {
        d->mesiceKratke[size_t(m)] = mistni.monthName(m, QLocale::ShortFormat).toUtf8();
        d->mesiceDlouhe[size_t(m)] = mistni.monthName(m, QLocale::LongFormat).toUtf8();
    }
    for (int den = 1; den <= 7; ++den) {
        d->dnyKratke[size_t(den)] = mistni.dayName(den, QLocale::ShortFormat).toUtf8();
        d->dnyDlouhe[size_t(den)] = mistni.dayName(den, QLocale::LongFormat).toUtf8();
    }
    d->am = mistni.amText().toUtf8();
    d->pm = mistni.pmText().toUtf8();
    d->amVelke = mistni.amText().toUpper().toUtf8();
    d->pmVelke = mistni.pmText().toUpper().toUtf8();
    d->amMale = mistni.amText().toLower().toUtf8();
    d->pmMale = mistni.pmText().toLower().toUtf8();
    m_data = std::move(d);
}

MistniFormaty::~MistniFormaty() = default;

namespace {

using Data = MistniFormaty::Data;

// Small appends to a QByteArray gathered on the stack and appended at once:
// a date is a dozen pieces, and QByteArray's own appends are not free.
class Pripis {
public:
    explicit Pripis(QByteArray& cil) : m_cil(cil) {}
    ~Pripis() { vyprazdni(); }
    Pripis(const Pripis&) = delete;
    Pripis& operator=(const Pripis&) = delete;

    void append(char z)
    {
        if (m_n == kMisto)
            vyprazdni();
        m_data[m_n++] = z;
    }
    void append(const char* od, qsizetype n)
    {
        if (n > kMisto - m_n) {
            vyprazdni();
            if (n > kMisto) {
                m_cil.append(od, n);
                return;
            }
        }
        std::memcpy(m_data + m_n, od, size_t(n));
        m_n += n;
    }
    void append(QByteArrayView v) { append(v.data(), v.size()); }
    void vyprazdni()
    {
        if (m_n > 0)
            m_cil.append(m_data, m_n);
        m_n = 0;
    }

private:
    static constexpr qsizetype kMisto = 512;
    QByteArray& m_cil;
    char m_data[kMisto];
    qsizetype m_n = 0;
};

// ------------------------------------------------------------------ numbers

void pridejCislice(Pripis& cil, const Data& d, const char* od, const char* konec)
{
    if (d.asciiCislice) {
        cil.append(od, konec - od);
        return;
    }
    for (const char* p = od; p < konec; ++p)
        cil.append(d.cislice[size_t(*p - '0')]);
}

// A non-negative number in the regional digits, zero-padded to sirka.
void pridejPoleCisla(Pripis& cil, const Data& d, int hodnota, int sirka)
{
    char buf[16];
    char* konec = std::to_chars(buf, buf + sizeof buf, hodnota).ptr;
    for (qsizetype n = konec - buf; n < sirka; ++n)
        cil.append(d.cislice[0]);
    pridejCislice(cil, d, buf, konec);
}

void pridejCele(Pripis& cil, qint64 hodnota)
{
    char buf[24];
    const char* konec = std::to_chars(buf, buf + sizeof buf, hodnota).ptr;
    cil.append(buf, konec - buf);
}

// A number in C notation with its "." replaced by the regional separator.
void pridejSCarkou(Pripis& cil, const Data& d, const char* od, const char* konec)
{
    for (const char* p = od; p < konec; ++p) {
        if (*p == '.')
            cil.append(d.desetinnaCarka);
        else
            cil.append(*p);
    }
}

void pridejRealne(Pripis& cil, const Data& d, double hodnota)
{
    if (std::isnan(hodnota)) {
        cil.append("Nan");
        return;
    }
    if (std::isinf(hodnota)) {
        cil.append(hodnota > 0 ? "+Inf" : "-Inf");
        return;
    }
    char buf[64];
    const char* konec = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::general, 15).ptr;
    const char* e = std::find(static_cast<const char*>(buf), konec, 'e');
    pridejSCarkou(cil, d, buf, e);
    if (e == konec)
        return;
    // "1e+20" -> "1E20", "1.5e-07" -> "1,5E-7"
    cil.append('E');
    const char* p = e + 1;
    if (*p == '-')
        cil.append('-');
    if (*p == '-' || *p == '+')
        ++p;
    while (p + 1 < konec && *p == '0')
        ++p;
    cil.append(p, konec - p);
}

void pridejDesetinne(Pripis& cil, const Data& d, double hodnota)
{
    if (!std::isfinite(hodnota)) {
        pridejRealne(cil, d, hodnota);
        return;
    }
    char buf[512];
    const char* konec = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::fixed).ptr;
    pridejSCarkou(cil, d, buf, konec);
}

void pridejHex(QByteArray& cil, QByteArrayView bajty)
{
    static constexpr char cifry[] = "0123456789ABCDEF";
    const qsizetype zacatek = cil.size();
    cil.resize(zacatek + 2 * bajty.size());
    char* p = cil.data() + zacatek;
    for (char b : bajty) {
        const auto u = static_cast<unsigned char>(b);
        *p++ = cifry[u >> 4];
        *p++ = cifry[u & 15];
    }
}

// ------------------------------------------------------------ dates, times

struct DatumCas {
    int rok = 0, mesic = 0, den = 0;
    int hodina = 0, minuta = 0, sekunda = 0;
    bool maDatum = false, maCas = false;
    bool zlomek = false; // a non-zero fraction of a second
};

int dvojcisli(const char* p, bool& ok)
{
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') {
        ok = false;
        return 0;
    }
    return (p[0] - '0') * 10 + (p[1] - '0');
}

int dnuVMesici(int rok, int mesic)
{
    static constexpr int dny[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mesic == 2 && ((rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0))
        return 29;
    return dny[mesic - 1];
}

// "HH:MM", "HH:MM:SS", "HH:MM:SS.fff…"
bool prectiCas(const char* p, const char* konec, DatumCas& v)
{
    const qsizetype n = konec - p;
    if (n < 5 || p[2] != ':')
        return false;
    bool ok = true;
    v.hodina = dvojcisli(p, ok);
    v.minuta = dvojcisli(p + 3, ok);
    if (n > 5) {
        if (n < 8 || p[5] != ':')
            return false;
        v.sekunda = dvojcisli(p + 6, ok);
        if (n > 8) {
            if (p[8] != '.' || n == 9)
                return false;
            for (const char* q = p + 9; q < konec; ++q) {
                if (*q < '0' || *q > '9')
                    return false;
                if (*q != '0')
                    v.zlomek = true;
            }
        }
    }
    v.maCas = true;
    return ok && v.hodina < 24 && v.minuta < 60 && v.sekunda < 60;
}

// The ISO 8601 forms that SQLite writes: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]"
// (also with "T"), "HH:MM[:SS[.fff]]". Nothing before or after (no time zone).
bool prectiDatumCas(QByteArrayView text, DatumCas& v)
{
    const char* p = text.data();
    const char* konec = p + text.size();
    const qsizetype n = text.size();
    if (n >= 10 && p[4] == '-' && p[7] == '-') {
        bool ok = true;
        v.rok = dvojcisli(p, ok) * 100 + dvojcisli(p + 2, ok);
        v.mesic = dvojcisli(p + 5, ok);
        v.den = dvojcisli(p + 8, ok);
        if (!ok || v.rok < 1 || v.mesic < 1 || v.mesic > 12 || v.den < 1
            || v.den > dnuVMesici(v.rok, v.mesic))
            return false;
        v.maDatum = true;
        if (n == 10)
            return true;
        if (p[10] != ' ' && p[10] != 'T')
            return false;
        return prectiCas(p + 11, konec, v);
    }
    return prectiCas(p, konec, v);
}

int denVTydnu(int rok, int mesic, int den) // 1 = Monday .. 7 = Sunday
{
    static constexpr int posun[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (mesic < 3)
        --rok;
    const int d = (rok + rok / 4 - rok / 100 + rok / 400 + posun[mesic - 1] + den) % 7;
    return d == 0 ? 7 : d;
}

void formatuj(Pripis& cil, const Vzor& vzor, const Data& d, const DatumCas& v)
{
    for (const Prvek& p : vzor.prvky) {
        switch (p.pole) {
        case Pole::Text: cil.append(p.text); break;
        case Pole::Rok4: pridejPoleCisla(cil, d, v.rok, 4); break;
        case Pole::Rok2: pridejPoleCisla(cil, d, v.rok % 100, 2); break;
        case Pole::Mesic1: pridejPoleCisla(cil, d, v.mesic, 1); break;
        case Pole::Mesic2: pridejPoleCisla(cil, d, v.mesic, 2); break;
        case Pole::MesicKratky: cil.append(d.mesiceKratke[size_t(v.mesic)]); break;
        case Pole::MesicDlouhy: cil.append(d.mesiceDlouhe[size_t(v.mesic)]); break;
        case Pole::Den1: pridejPoleCisla(cil, d, v.den, 1); break;
        case Pole::Den2: pridejPoleCisla(cil, d, v.den, 2); break;
        case Pole::DenKratky: cil.append(d.dnyKratke[size_t(denVTydnu(v.rok, v.mesic, v.den))]); break;
        case Pole::DenDlouhy: cil.append(d.dnyDlouhe[size_t(denVTydnu(v.rok, v.mesic, v.den))]); break;
        case Pole::Hodina1:
        case Pole::Hodina2: {
            int h = v.hodina;
            if (vzor.dvanactHodin) {
                if (h > 12)
                    h -= 12;
                else if (h == 0)
                    h = 12;
            }
            pridejPoleCisla(cil, d, h, p.pole == Pole::Hodina2 ? 2 : 1);
            break;
        }
        case Pole::Hodina24_1: pridejPoleCisla(cil, d, v.hodina, 1); break;
        case Pole::Hodina24_2: pridejPoleCisla(cil, d, v.hodina, 2); break;
        case Pole::Minuta1: pridejPoleCisla(cil, d, v.minuta, 1); break;
        case Pole::Minuta2: pridejPoleCisla(cil, d, v.minuta, 2); break;
        case Pole::Sekunda1: pridejPoleCisla(cil, d, v.sekunda, 1); break;
        case Pole::Sekunda2: pridejPoleCisla(cil, d, v.sekunda, 2); break;
        // Only times without a fraction of a second are formatted here.
        case Pole::Milisekundy1: pridejPoleCisla(cil, d, 0, 1); break;
        case Pole::Milisekundy3: pridejPoleCisla(cil, d, 0, 3); break;
        case Pole::AmPmVelke: cil.append(v.hodina < 12 ? d.amVelke : d.pmVelke); break;
        case Pole::AmPmMale: cil.append(v.hodina < 12 ? d.amMale : d.pmMale); break;
        case Pole::AmPm: cil.append(v.hodina < 12 ? d.am : d.pm); break;
        }
    }
}

// Appends the regional text of a date/time value; false when the stored text
// does not fit the field type without losing something.
bool pridejDatumCas(Pripis& cil, QByteArrayView text, TypPole typ, const Data& d)
{
    DatumCas v;
    if (!prectiDatumCas(text, v) || v.zlomek)
        return false;
    const bool nulovyCas = v.hodina == 0 && v.minuta == 0 && v.sekunda == 0;
    switch (typ) {
    case TypPole::ftDate:
        if (!v.maDatum || !nulovyCas)
            return false;
        formatuj(cil, d.datum, d, v);
        return true;
    case TypPole::ftTime:
        if (v.maDatum)
            return false;
        formatuj(cil, d.cas, d, v);
        return true;
    default:
        if (!v.maDatum)
            return false;
        formatuj(cil, d.datum, d, v);
        if (!nulovyCas) {
            cil.append(' ');
            formatuj(cil, d.cas, d, v);
        }
        return true;
    }
}

bool jeDatumovy(TypPole typ)
{
    return typ == TypPole::ftDate || typ == TypPole::ftTime || typ == TypPole::ftDateTime;
}

} // namespace

QString textRealneho(double hodnota, const QLocale& mistni)
{
    const MistniFormaty f(mistni);
    QByteArray b;
    {
        Pripis p(b);
        pridejRealne(p, f.data(), hodnota);
    }
    return QString::fromUtf8(b);
}

void pridejTextHodnoty(QByteArray& cil, const SadaVysledku& sada, qint64 radek, int sloupec,
                       const MistniFormaty& formaty)
{
    const Data& d = formaty.data();
    const TypPole typ = sada.pole(sloupec).typ;
    switch (sada.typHodnoty(radek, sloupec)) {
    case SQLITE_NULL:
        return;
    case SQLITE_BLOB:
        pridejHex(cil, sada.bajty(radek, sloupec));
        return;
    case SQLITE_INTEGER: {
        const qint64 v = sada.cislo(radek, sloupec);
        if (typ == TypPole::ftBoolean && (v == 0 || v == 1)) {
            cil.append(v ? "True" : "False");
        } else {
            Pripis p(cil);
            pridejCele(p, v);
        }
        return;
    }
    case SQLITE_FLOAT: {
        Pripis p(cil);
        if (typ == TypPole::ftBCD || typ == TypPole::ftFMTBcd)
            pridejDesetinne(p, d, sada.realne(radek, sloupec));
        else
            pridejRealne(p, d, sada.realne(radek, sloupec));
        return;
    }
    default: {
        const QByteArrayView text = sada.bajty(radek, sloupec);
        if (jeDatumovy(typ)) {
            Pripis p(cil);
            if (pridejDatumCas(p, text, typ, d))
                return;
        }
        cil.append(text);
        return;
    }
    }
}

QByteArrayView textHodnotyUtf8(const SadaVysledku& sada, qint64 radek, int sloupec,
                               const MistniFormaty& formaty, QByteArray& pomocny)
{
    if (sada.typHodnoty(radek, sloupec) == SQLITE_TEXT && !jeDatumovy(sada.pole(sloupec).typ))
        return sada.bajty(radek, sloupec);
    pomocny.resize(0);
    pridejTextHodnoty(pomocny, sada, radek, sloupec, formaty);
    return pomocny;
}

QString textHodnoty(const SadaVysledku& sada, qint64 radek, int sloupec, const QLocale& mistni)
{
    // The grid asks for one cell at a time, always with the same settings.
    thread_local std::unique_ptr<MistniFormaty> posledni;
    if (!posledni || posledni->mistni() != mistni)
        posledni = std::make_unique<MistniFormaty>(mistni);
    QByteArray text;
    pridejTextHodnoty(text, sada, radek, sloupec, *posledni);
    return QString::fromUtf8(text);
}
