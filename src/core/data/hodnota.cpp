#include "data/hodnota.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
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

namespace {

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
            int cifer = 0;
            for (const char* q = p + 9; q < konec; ++q) {
                if (*q < '0' || *q > '9')
                    return false;
                if (*q != '0')
                    v.zlomek = true;
                if (cifer < 3) { // further digits are below a millisecond
                    v.milisekundy = v.milisekundy * 10 + (*q - '0');
                    ++cifer;
                }
            }
            for (; cifer < 3; ++cifer)
                v.milisekundy *= 10;
        }
    }
    v.maCas = true;
    return ok && v.hodina < 24 && v.minuta < 60 && v.sekunda < 60;
}

} // namespace

bool prectiDatumCas(QByteArrayView text, DatumCas& v)
{
    v = DatumCas();
    const char* p = text.data();
    const char* konec = p + text.size();
    const qsizetype n = text.size();
    if (n >= 10 && p[4] == '-' && p[7] == '-') {
        bool ok = true;
        v.rok = dvojcisli(p, ok) * 100 + dvojcisli(p + 2, ok);
        v.mesic = dvojcisli(p + 5, ok);
        v.den = dvojcisli(p + 8, ok);
        if (!ok || v.mesic < 1 || v.mesic > 12 || v.den < 1 || v.den > dnuVMesici(v.rok, v.mesic))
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
    QByteArray skupina;       // the group separator
    QByteArray minus, plus;   // the regional signs
    bool skupinaMezera = false; // the group separator is a kind of blank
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
    d->skupina = mistni.groupSeparator().toUtf8();
    d->skupinaMezera = d->skupina == " " || d->skupina == "\xC2\xA0" || d->skupina == "\xE2\x80\xAF";
    d->minus = mistni.negativeSign().toUtf8();
    d->plus = mistni.positiveSign().toUtf8();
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
    // The shortest digits that read back as the same double ("-1.2345e+17",
    // "5e-324"): what 15 digits carry exactly keeps its 15-digit text, the
    // rest gets the 16 or 17 digits it needs.
    char buf[40];
    const char* const konec = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::scientific).ptr;
    const char* p = buf;
    if (*p == '-')
        cil.append(*p++);
    const char* const e = std::find(p, konec, 'e');
    char cifry[24];
    int n = 0;
    for (; p < e; ++p)
        if (*p != '.')
            cifry[n++] = *p;
    int mocnina = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), konec, mocnina);
    // Laid out as "%.15g" lays out: the exponent form from 1E15 and below
    // 1E-4, "1E20", "1,5E-7".
    if (mocnina < -4 || mocnina >= 15) {
        cil.append(cifry[0]);
        if (n > 1) {
            cil.append(d.desetinnaCarka);
            cil.append(cifry + 1, n - 1);
        }
        char exponent[8] = {'E'};
        cil.append(exponent, std::to_chars(exponent + 1, exponent + sizeof exponent, mocnina).ptr - exponent);
    } else if (mocnina < 0) {
        cil.append('0');
        cil.append(d.desetinnaCarka);
        cil.append("0000", -mocnina - 1);
        cil.append(cifry, n);
    } else if (n <= mocnina + 1) {
        cil.append(cifry, n);
        cil.append("00000000000000", mocnina + 1 - n);
    } else {
        cil.append(cifry, mocnina + 1);
        cil.append(d.desetinnaCarka);
        cil.append(cifry + mocnina + 1, n - mocnina - 1);
    }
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
    if (!prectiDatumCas(text, v) || v.zlomek || (v.maDatum && v.rok < 1))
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

void pridejTextBunky(QByteArray& cil, TypPole typ, const Bunka& bunka, const MistniFormaty& formaty)
{
    const Data& d = formaty.data();
    switch (bunka.typ) {
    case SQLITE_NULL:
        return;
    case SQLITE_BLOB:
        pridejHex(cil, bunka.bajty());
        return;
    case SQLITE_INTEGER: {
        const qint64 v = bunka.cislo;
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
            pridejDesetinne(p, d, bunka.realne);
        else
            pridejRealne(p, d, bunka.realne);
        return;
    }
    default: {
        const QByteArrayView text = bunka.bajty();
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

void pridejTextHodnoty(QByteArray& cil, const SadaVysledku& sada, qint64 radek, int sloupec,
                       const MistniFormaty& formaty)
{
    pridejTextBunky(cil, sada.pole(sloupec).typ, sada.bunka(radek, sloupec), formaty);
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

QString textBunky(TypPole typ, const Bunka& bunka, const QLocale& mistni)
{
    // The grid asks for one cell at a time, always with the same settings.
    thread_local std::unique_ptr<MistniFormaty> posledni;
    if (!posledni || posledni->mistni() != mistni)
        posledni = std::make_unique<MistniFormaty>(mistni);
    QByteArray text;
    pridejTextBunky(text, typ, bunka, *posledni);
    return QString::fromUtf8(text);
}

QString textHodnoty(const SadaVysledku& sada, qint64 radek, int sloupec, const QLocale& mistni)
{
    return textBunky(sada.pole(sloupec).typ, sada.bunka(radek, sloupec), mistni);
}

// ------------------------------------------------- reading the value texts

namespace {

// Length of a blank at p: " ", no-break space, narrow no-break space; 0 when
// there is none. The regional patterns use any of them.
qsizetype delkaMezery(const char* p, const char* konec)
{
    if (p < konec && *p == ' ')
        return 1;
    if (konec - p >= 2 && p[0] == '\xC2' && p[1] == '\xA0')
        return 2;
    if (konec - p >= 3 && p[0] == '\xE2' && p[1] == '\x80' && p[2] == '\xAF')
        return 3;
    return 0;
}

bool zacinaNa(const char* p, const char* konec, QByteArrayView co)
{
    return !co.isEmpty() && konec - p >= co.size() && std::memcmp(p, co.data(), size_t(co.size())) == 0;
}

// One digit, ASCII or regional; its value or -1.
int cislice(const char*& p, const char* konec, const Data& d)
{
    if (p < konec && *p >= '0' && *p <= '9')
        return *p++ - '0';
    if (!d.asciiCislice) {
        for (int i = 0; i < 10; ++i) {
            if (zacinaNa(p, konec, d.cislice[size_t(i)])) {
                p += d.cislice[size_t(i)].size();
                return i;
            }
        }
    }
    return -1;
}

// nejmene to nejvic digits.
bool ctiCislo(const char*& p, const char* konec, const Data& d, int nejvic, int& hodnota, int nejmene = 1)
{
    hodnota = 0;
    int n = 0;
    while (n < nejvic) {
        const char* zpet = p;
        const int c = cislice(p, konec, d);
        if (c < 0) {
            p = zpet;
            break;
        }
        hodnota = hodnota * 10 + c;
        ++n;
    }
    return n >= nejmene;
}

// The longest of the names that the text continues with; its index or -1.
template <size_t N>
int ctiJmeno(const char*& p, const char* konec, const std::array<QByteArray, N>& jmena, size_t od)
{
    int nejlepsi = -1;
    qsizetype delka = 0;
    for (size_t i = od; i < N; ++i) {
        if (jmena[i].size() > delka && zacinaNa(p, konec, jmena[i])) {
            nejlepsi = int(i);
            delka = jmena[i].size();
        }
    }
    p += delka;
    return nejlepsi;
}

bool ctiText(const char*& p, const char* konec, QByteArrayView text)
{
    const char* t = text.data();
    const char* tKonec = t + text.size();
    while (t < tKonec) {
        const qsizetype mezeraVzoru = delkaMezery(t, tKonec);
        if (mezeraVzoru > 0) {
            const qsizetype mezera = delkaMezery(p, konec);
            if (mezera == 0)
                return false;
            t += mezeraVzoru;
            p += mezera;
        } else {
            if (p == konec || *p != *t)
                return false;
            ++p;
            ++t;
        }
    }
    return true;
}

// Reads the fields of a pattern from the text at p; moves p behind them.
bool ctiVzor(const Vzor& vzor, const Data& d, const char*& p, const char* konec, DatumCas& v)
{
    int pm = -1; // -1 no AM/PM in the text, 0 AM, 1 PM
    int hodina12 = -1;
    int zbytek = 0;
    for (const Prvek& prvek : vzor.prvky) {
        switch (prvek.pole) {
        case Pole::Text:
            if (!ctiText(p, konec, prvek.text))
                return false;
            break;
        case Pole::Rok4:
            if (!ctiCislo(p, konec, d, 4, v.rok, 4))
                return false;
            break;
        case Pole::Rok2:
            return false; // the short date pattern always has a four-digit year
        case Pole::Mesic1:
        case Pole::Mesic2:
            if (!ctiCislo(p, konec, d, 2, v.mesic))
                return false;
            break;
        case Pole::MesicKratky:
        case Pole::MesicDlouhy:
            v.mesic = ctiJmeno(p, konec, prvek.pole == Pole::MesicKratky ? d.mesiceKratke : d.mesiceDlouhe, 1);
            if (v.mesic < 0)
                return false;
            break;
        case Pole::Den1:
        case Pole::Den2:
            if (!ctiCislo(p, konec, d, 2, v.den))
                return false;
            break;
        case Pole::DenKratky:
        case Pole::DenDlouhy:
            if (ctiJmeno(p, konec, prvek.pole == Pole::DenKratky ? d.dnyKratke : d.dnyDlouhe, 1) < 0)
                return false;
            break;
        case Pole::Hodina1:
        case Pole::Hodina2:
            if (!ctiCislo(p, konec, d, 2, vzor.dvanactHodin ? hodina12 : v.hodina))
                return false;
            break;
        case Pole::Hodina24_1:
        case Pole::Hodina24_2:
            if (!ctiCislo(p, konec, d, 2, v.hodina))
                return false;
            break;
        case Pole::Minuta1:
        case Pole::Minuta2:
            if (!ctiCislo(p, konec, d, 2, v.minuta))
                return false;
            break;
        case Pole::Sekunda1:
        case Pole::Sekunda2:
            if (!ctiCislo(p, konec, d, 2, v.sekunda))
                return false;
            break;
        case Pole::Milisekundy1:
        case Pole::Milisekundy3:
            if (!ctiCislo(p, konec, d, 3, zbytek) || zbytek != 0)
                return false; // the value texts write no fractions of a second
            break;
        case Pole::AmPmVelke:
        case Pole::AmPmMale:
        case Pole::AmPm: {
            const std::array<QByteArray, 6> texty{d.am, d.pm, d.amVelke, d.pmVelke, d.amMale, d.pmMale};
            const int i = ctiJmeno(p, konec, texty, 0);
            if (i < 0)
                return false;
            pm = i % 2;
            break;
        }
        }
    }
    if (vzor.dvanactHodin && hodina12 >= 0) {
        if (pm < 0 || hodina12 < 1 || hodina12 > 12)
            return false;
        v.hodina = hodina12 % 12 + (pm == 1 ? 12 : 0);
    }
    return true;
}

// Two digits at w, which moves behind them.
void pisDvojcisli(char*& w, int n)
{
    *w++ = char('0' + n / 10);
    *w++ = char('0' + n % 10);
}

// Whether a regional text is this one character.
bool jeZnak(const QByteArray& text, char znak)
{
    return text.size() == 1 && text.front() == znak;
}

} // namespace

bool prectiMistniCislo(QByteArrayView text, const MistniFormaty& formaty, bool& jeCele, qint64& cele,
                       double& realne)
{
    const Data& d = formaty.data();
    const char* p = text.data();
    const char* konec = p + text.size();
    // The number in C notation, for std::from_chars.
    char buf[400];
    char* w = buf;
    char* const wKonec = buf + sizeof buf - 8;
    bool zaporne = false;
    if (p < konec && *p == '-') {
        zaporne = true;
        ++p;
    } else if (!jeZnak(d.minus, '-') && zacinaNa(p, konec, d.minus)) {
        zaporne = true;
        p += d.minus.size();
    } else if (p < konec && *p == '+') {
        ++p;
    } else if (!jeZnak(d.plus, '+') && zacinaNa(p, konec, d.plus)) {
        p += d.plus.size();
    }
    if (konec - p == 3 && std::memcmp(p, "Inf", 3) == 0) {
        jeCele = false;
        realne = zaporne ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (zaporne)
        *w++ = '-';
    const bool teckaJeCarka = !jeZnak(d.desetinnaCarka, '.') && !jeZnak(d.skupina, '.');
    // Integer part, with group separators between groups of three digits.
    int cifer = 0;      // digits of the current group
    bool skupiny = false;
    bool desetinna = false, exponent = false;
    int vsechCifer = 0;
    while (p < konec) {
        const char* zpet = p;
        const int c = cislice(p, konec, d);
        if (c >= 0) {
            if (w >= wKonec)
                return false;
            *w++ = char('0' + c);
            ++cifer;
            ++vsechCifer;
            continue;
        }
        p = zpet;
        const qsizetype mezera = d.skupinaMezera ? delkaMezery(p, konec) : 0;
        const qsizetype skupina = mezera > 0 ? mezera : (zacinaNa(p, konec, d.skupina) ? d.skupina.size() : 0);
        if (skupina > 0) {
            if (cifer == 0 || cifer > 3 || (skupiny && cifer != 3))
                return false;
            skupiny = true;
            cifer = 0;
            p += skupina;
            continue;
        }
        break;
    }
    if (skupiny && cifer != 3)
        return false;
    // Copies the digits at p; their count, or -1 when they do not fit.
    const auto opisCifry = [&]() {
        int n = 0;
        for (int c; (c = cislice(p, konec, d)) >= 0; ++n) {
            if (w >= wKonec)
                return -1;
            *w++ = char('0' + c);
        }
        return n;
    };
    if (zacinaNa(p, konec, d.desetinnaCarka) || (teckaJeCarka && p < konec && *p == '.')) {
        p += *p == '.' ? 1 : d.desetinnaCarka.size();
        desetinna = true;
        *w++ = '.';
        const int cifry = opisCifry();
        if (cifry < 0)
            return false;
        vsechCifer += cifry;
    }
    if (vsechCifer == 0)
        return false;
    if (p < konec && (*p == 'E' || *p == 'e')) {
        ++p;
        exponent = true;
        *w++ = 'e';
        if (p < konec && (*p == '-' || *p == '+'))
            *w++ = *p++;
        else if (!jeZnak(d.minus, '-') && zacinaNa(p, konec, d.minus)) {
            *w++ = '-';
            p += d.minus.size();
        }
        if (opisCifry() <= 0)
            return false;
    }
    if (p != konec)
        return false;
    if (!desetinna && !exponent) {
        const auto [kde, chyba] = std::from_chars(buf, w, cele);
        // "-0" is the text of a double's negative zero; an integer has none.
        if (chyba == std::errc() && kde == w && !(cele == 0 && zaporne)) {
            jeCele = true;
            return true;
        }
    }
    const auto [kde, chyba] = std::from_chars(buf, w, realne);
    if (kde != w || (chyba != std::errc() && chyba != std::errc::result_out_of_range))
        return false;
    if (chyba == std::errc::result_out_of_range) {
        // Beyond the range of a double: infinity or zero, as SQLite reads it;
        // but the value text of the largest doubles, rounded to 15 digits,
        // lies just above the largest double and stands for it.
        constexpr long double kTextNejvetsiho = 1.797693134862325e308L;
        long double dlouhe = 0;
        const auto [kdeDlouhe, chybaDlouhe] = std::from_chars(buf, w, dlouhe);
        bool maly;
        if (kdeDlouhe == w && chybaDlouhe == std::errc()) {
            maly = std::fabs(dlouhe) < 1;
        } else {
            const char* e = std::find(static_cast<const char*>(buf), static_cast<const char*>(w), 'e');
            maly = e != w && e[1] == '-';
        }
        if (maly)
            realne = 0.0;
        else
            realne = chybaDlouhe == std::errc() && std::fabs(dlouhe) <= kTextNejvetsiho ? DBL_MAX : HUGE_VAL;
        if (zaporne)
            realne = -realne;
    }
    jeCele = false;
    return true;
}

bool prectiMistniDatumCas(QByteArrayView text, TypPole typ, const MistniFormaty& formaty, QByteArray& iso)
{
    const Data& d = formaty.data();
    const char* p = text.data();
    const char* konec = p + text.size();
    DatumCas v;
    const bool datum = typ != TypPole::ftTime;
    const bool cas = typ != TypPole::ftDate;
    if (datum && !ctiVzor(d.datum, d, p, konec, v))
        return false;
    if (cas) {
        if (datum && p == konec) {
            // A date and time at midnight shows the date only.
        } else {
            if (datum) {
                const qsizetype mezera = delkaMezery(p, konec);
                if (mezera == 0)
                    return false;
                p += mezera;
            }
            if (!ctiVzor(d.cas, d, p, konec, v))
                return false;
        }
    }
    if (p != konec)
        return false;
    if (datum && (v.rok < 1 || v.mesic < 1 || v.mesic > 12 || v.den < 1 || v.den > dnuVMesici(v.rok, v.mesic)))
        return false;
    if (v.hodina > 23 || v.minuta > 59 || v.sekunda > 59)
        return false;
    char buf[20]; // "YYYY-MM-DD HH:MM:SS"
    char* w = buf;
    if (datum) {
        pisDvojcisli(w, v.rok / 100);
        pisDvojcisli(w, v.rok % 100);
        *w++ = '-';
        pisDvojcisli(w, v.mesic);
        *w++ = '-';
        pisDvojcisli(w, v.den);
    }
    if (cas) {
        if (datum)
            *w++ = ' ';
        pisDvojcisli(w, v.hodina);
        *w++ = ':';
        pisDvojcisli(w, v.minuta);
        *w++ = ':';
        pisDvojcisli(w, v.sekunda);
    }
    iso.resize(w - buf);
    std::memcpy(iso.data(), buf, size_t(w - buf));
    return true;
}
