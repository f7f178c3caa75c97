#include "import/cteni_xml.h"

#include "export/export_xml.h"
#include "sqlite/chyba.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// The largest value SQLite stores by default.
constexpr qsizetype kNejdelsiHodnota = 1000000000;

// UTF-16 appended to UTF-8 bytes; a lone surrogate becomes U+FFFD.
// Room for the UTF-8 of a text: exact but for surrogate pairs.
qsizetype delkaUtf8(QStringView text)
{
    qsizetype n = 0;
    for (const QChar c : text) {
        const char16_t z = c.unicode();
        n += z < 0x80 ? 1 : z < 0x800 ? 2 : 3; // a surrogate pair takes 4 of the 6 counted
    }
    return n;
}

void pridejUtf8(QByteArray& cil, QStringView text)
{
    const qsizetype zacatek = cil.size();
    // Short texts get room for the worst case; a long one is measured first,
    // so that a value of a hundred megabytes does not take three hundred.
    cil.resize(zacatek + (text.size() > 4096 ? delkaUtf8(text) : text.size() * 3));
    char* p = cil.data() + zacatek;
    const char16_t* z = text.utf16();
    const char16_t* konec = z + text.size();
    while (z < konec) {
        char32_t c = *z++;
        if (c < 0x80) {
            *p++ = char(c);
            continue;
        }
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && z < konec && *z >= 0xDC00 && *z <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*z++) - 0xDC00);
                *p++ = char(0xF0 | (c >> 18));
                *p++ = char(0x80 | ((c >> 12) & 0x3F));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
                continue;
            }
            c = 0xFFFD;
        }
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    cil.resize(p - cil.constData());
}

// The kind of a child node of a value element.
enum class Uzel : quint8 { Zadny, Text, Jiny };

// The value element being read: its column, its first child node and its
// first child node that is not a text of white space only (which does not
// count once the element holds an element).
struct Hodnota {
    int sloupec = -1;
    Uzel prvni = Uzel::Zadny;
    Uzel prvniPlny = Uzel::Zadny;
    bool plnyJePrvni = false;
    bool maPrvek = false;
    QByteArray textPrvniho;
    QByteArray textPlneho;
    // The text node being gathered (several tokens may form one node).
    bool vTextu = false;
    bool textJenMezery = true;
    QByteArray text;

    void zacni(int s)
    {
        sloupec = s;
        prvni = prvniPlny = Uzel::Zadny;
        maPrvek = vTextu = false;
        text.resize(0);
    }
    bool potrebujeText() const { return prvni == Uzel::Zadny || prvniPlny == Uzel::Zadny; }
    // The buffers are swapped, not copied: no allocation per value.
    void pridejUzel(Uzel druh, bool jenMezery, QByteArray* obsah)
    {
        if (prvni == Uzel::Zadny) {
            prvni = druh;
            if (obsah)
                std::swap(textPrvniho, *obsah);
            if (!jenMezery) {
                prvniPlny = druh;
                plnyJePrvni = true;
            }
            return;
        }
        if (!jenMezery && prvniPlny == Uzel::Zadny) {
            prvniPlny = druh;
            plnyJePrvni = false;
            if (obsah)
                std::swap(textPlneho, *obsah);
        }
    }
    void ukonciText()
    {
        if (!vTextu)
            return;
        vTextu = false;
        pridejUzel(Uzel::Text, textJenMezery, &text);
        text.resize(0);
    }
    // White space only is a value in an element without elements inside.
    Uzel uzel() const { return maPrvek ? prvniPlny : prvni; }
    const QByteArray& hodnota() const { return maPrvek && !plnyJePrvni ? textPlneho : textPrvniho; }
};

class Cteni {
public:
    Cteni(TabulkaImportu& tabulka, const MistniFormaty& formaty, const PrubehExportu& prubeh)
        : m_tabulka(tabulka), m_formaty(formaty), m_prubeh(prubeh)
    {
        for (int c = 0; c < tabulka.pocetPoli(); ++c) {
            m_jmena.append(tabulka.pole(c).jmeno);
            m_xmlJmena.append(xmlJmeno(tabulka.pole(c).jmeno));
        }
    }

    bool cti(QIODevice& vstup);

private:
    int sloupecPrvku(QStringView jmeno);
    void zacniZaznam();
    void dokonciZaznam();
    void dokonciHodnotu();
    [[noreturn]] void chybaHodnoty(int sloupec, const QByteArray& text, const QString& duvod);
    [[noreturn]] void chybaCteni(const QXmlStreamReader& r, const QString& popis);
    bool hlas();

    TabulkaImportu& m_tabulka;
    const MistniFormaty& m_formaty;
    const PrubehExportu& m_prubeh;
    QStringList m_jmena, m_xmlJmena;
    int m_ocekavany = 0; // the column that the next value element most likely names
    qint64 m_cisloZaznamu = 0;
    bool m_vZaznamu = false;
    Hodnota m_hodnota;
    HodnotaImportu m_prevod;
    QElapsedTimer m_hodiny;
};

int Cteni::sloupecPrvku(QStringView jmeno)
{
    const int n = int(m_jmena.size());
    if (n == 0)
        return -1;
    // Records name their values in the same order: the column after the last
    // one matched is tried first.
    if (m_ocekavany < n && m_jmena[m_ocekavany] == jmeno)
        return m_ocekavany++;
    for (int c = 0; c < n; ++c) {
        if (m_jmena[c] == jmeno) {
            m_ocekavany = c + 1;
            return c;
        }
    }
    // The export writes a name that XML does not allow with "_" in place of
    // the characters it cannot hold.
    for (int c = 0; c < n; ++c) {
        if (m_xmlJmena[c] == jmeno) {
            m_ocekavany = c + 1;
            return c;
        }
    }
    return -1;
}

void Cteni::zacniZaznam()
{
    m_tabulka.zacniZaznam();
    ++m_cisloZaznamu;
    m_ocekavany = 0;
}

void Cteni::dokonciZaznam()
{
    for (int c = 0; c < m_tabulka.pocetPoli(); ++c) {
        if (c != m_tabulka.autoInc() && m_tabulka.pole(c).notNull && m_tabulka.jeNullVZaznamu(c)) {
            m_tabulka.zrusZaznam();
            throw Chyba(QStringLiteral("Záznam %1 nelze načíst: sloupec %2 musí mít hodnotu (NOT NULL).")
                            .arg(m_cisloZaznamu)
                            .arg(uvozHodnotu(m_tabulka.pole(c).jmeno)));
        }
    }
    m_tabulka.dokonciZaznam();
}

void Cteni::chybaHodnoty(int sloupec, const QByteArray& text, const QString& duvod)
{
    m_tabulka.zrusZaznam();
    throw Chyba(QStringLiteral("Záznam %1 nelze načíst: hodnota %2 sloupce %3 %4.")
                    .arg(m_cisloZaznamu)
                    .arg(uvozHodnotu(QString::fromUtf8(text)), uvozHodnotu(m_tabulka.pole(sloupec).jmeno),
                         duvod));
}

void Cteni::dokonciHodnotu()
{
    Hodnota& h = m_hodnota;
    h.ukonciText();
    const Uzel uzel = h.uzel();
    if (uzel == Uzel::Zadny || h.sloupec < 0)
        return;
    const QByteArray& text = h.hodnota();
    if (uzel != Uzel::Text) {
        // A comment, an instruction or an element first: no text.
        m_tabulka.nastav(h.sloupec, HodnotaImportu());
        return;
    }
    if (text.size() > kNejdelsiHodnota)
        chybaHodnoty(h.sloupec, text.left(60), QStringLiteral("je delší než %1 bajtů").arg(kNejdelsiHodnota));
    const TypPole typ = m_tabulka.pole(h.sloupec).typ;
    if (jeTextovy(typ)) {
        m_tabulka.nastavText(h.sloupec, text);
        return;
    }
    QString duvod;
    if (!prevedText(text, typ, m_formaty, m_prevod, &duvod))
        chybaHodnoty(h.sloupec, text, duvod);
    m_tabulka.nastav(h.sloupec, m_prevod);
}

void Cteni::chybaCteni(const QXmlStreamReader& r, const QString& popis)
{
    m_tabulka.vyprazdni();
    throw Chyba(QStringLiteral("Soubor XML nelze načíst: %1 (řádek %2, sloupec %3).")
                    .arg(popis)
                    .arg(r.lineNumber())
                    .arg(r.columnNumber()));
}

bool Cteni::hlas()
{
    if (!m_prubeh.hlaseni || m_hodiny.elapsed() < m_prubeh.intervalMs)
        return true;
    m_hodiny.restart();
    return m_prubeh.hlaseni(m_tabulka.pocetZaznamu(), -1);
}

bool Cteni::cti(QIODevice& vstup)
{
    m_hodiny.start();
    if (m_prubeh.hlaseni && !m_prubeh.hlaseni(0, -1))
        return false;
    QXmlStreamReader r(&vstup);
    // Depth of the open elements: 1 in the root, 2 in a record, 3 in a value.
    int hloubka = 0;
    // Text right under the root that is not white space only is a record.
    bool textKoren = false, textKorenPlny = false;
    const int autoInc = m_tabulka.autoInc();
    qint64 tokenu = 0;
    const auto dokonciTextKorene = [&] {
        if (textKoren && textKorenPlny) {
            zacniZaznam();
            dokonciZaznam();
        }
        textKoren = textKorenPlny = false;
    };
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if ((++tokenu & 0xFFF) == 0 && !hlas()) {
            m_tabulka.vyprazdni();
            return false;
        }
        if (token == QXmlStreamReader::Characters) {
            if (hloubka == 3) {
                Hodnota& h = m_hodnota;
                if (r.isCDATA()) {
                    h.ukonciText();
                    if (h.potrebujeText()) {
                        QByteArray obsah;
                        pridejUtf8(obsah, r.text());
                        h.pridejUzel(Uzel::Text, false, &obsah);
                    }
                } else {
                    if (!h.vTextu) {
                        h.vTextu = true;
                        h.textJenMezery = true;
                    }
                    if (!r.isWhitespace())
                        h.textJenMezery = false;
                    if (h.potrebujeText())
                        pridejUtf8(h.text, r.text());
                }
            } else if (hloubka == 1) {
                if (r.isCDATA()) {
                    dokonciTextKorene();
                    zacniZaznam();
                    dokonciZaznam();
                } else {
                    textKoren = true;
                    if (!r.isWhitespace())
                        textKorenPlny = true;
                }
            }
            continue;
        }
        if (hloubka == 3)
            m_hodnota.ukonciText();
        else if (hloubka == 1)
            dokonciTextKorene();
        switch (token) {
        case QXmlStreamReader::StartElement:
            ++hloubka;
            if (hloubka == 2) {
                zacniZaznam();
                m_vZaznamu = true;
            } else if (hloubka == 3) {
                const int sloupec = sloupecPrvku(r.name());
                m_hodnota.zacni(sloupec == autoInc ? -1 : sloupec);
            } else if (hloubka == 4) {
                m_hodnota.maPrvek = true;
                m_hodnota.pridejUzel(Uzel::Jiny, false, nullptr);
            }
            break;
        case QXmlStreamReader::EndElement:
            if (hloubka == 3) {
                dokonciHodnotu();
            } else if (hloubka == 2) {
                m_vZaznamu = false;
                dokonciZaznam();
            }
            --hloubka;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (hloubka == 3) {
                m_hodnota.pridejUzel(Uzel::Jiny, false, nullptr);
            } else if (hloubka == 1) {
                zacniZaznam();
                dokonciZaznam();
            }
            break;
        case QXmlStreamReader::DTD:
            chybaCteni(r, zpravaDtd());
        case QXmlStreamReader::EntityReference:
            chybaCteni(r, QStringLiteral("odkaz na entitu „%1“, kterou nelze rozvinout").arg(r.name()));
        default:
            break;
        }
    }
    if (r.hasError()) {
        if (m_vZaznamu)
            m_tabulka.zrusZaznam();
        chybaCteni(r, r.errorString());
    }
    return true;
}

} // namespace

QString zpravaDtd()
{
    return QStringLiteral("soubor obsahuje definici typu dokumentu (DOCTYPE); "
                          "program ji z bezpečnostních důvodů nepřijímá, aby soubor nemohl číst jiné soubory "
                          "ani rozvinout entity");
}

bool Nacist_XML(const QString& soubor, TabulkaImportu& tabulka, const MistniFormaty& formaty,
                const PrubehExportu& prubeh)
{
    tabulka.vyprazdni();
    QFile f(soubor);
    if (!f.open(QIODevice::ReadOnly))
        throw Chyba(QStringLiteral("Soubor „%1“ nelze otevřít: %2").arg(soubor, f.errorString()));
    return Nacist_XML(f, tabulka, formaty, prubeh);
}

bool Nacist_XML(QIODevice& vstup, TabulkaImportu& tabulka, const MistniFormaty& formaty,
                const PrubehExportu& prubeh)
{
    tabulka.vyprazdni();
    Cteni cteni(tabulka, formaty, prubeh);
    return cteni.cti(vstup);
}
