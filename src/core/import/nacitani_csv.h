#pragma once

#include "import/hlaseni_cteni.h"
#include "import/rozklad_csv.h"
#include "import/sloupce_importu.h"
#include "import/tabulka_importu.h"

// The handler of the CSV parser that loads the records into the in-memory
// table (defined here, in the header, so that the parser's loop calls it
// inline).
namespace csv {

// The name of an unnamed field i (from 0): "sloupec1", …
inline QString jmenoPole(int i)
{
    return QStringLiteral("sloupec%1").arg(i + 1);
}

// Loads the records into the table.
class NacitaniCsv {
public:
    RozkladCsv* rozklad = nullptr;

    // cisla: the decimal separators of the columns as far as they are known.
    NacitaniCsv(TabulkaImportu& tabulka, const MistniFormaty& formaty, bool hlavicka, const Prubeh& prubeh,
                CislaSloupcu cisla)
        : m_tabulka(tabulka), m_plneni(tabulka, formaty, std::move(cisla)), m_prirazeni(sloupceTabulky(tabulka)),
          m_vHlavicce(hlavicka), m_hlavicka(hlavicka), m_hlaseni(prubeh)
    {
        if (!hlavicka)
            for (int c = 0; c < tabulka.pocetPoli(); ++c)
                m_mapa.push_back(c);
    }
    // For a second reader: the columns (and their decimal separators) found
    // so far by vzor, past its header.
    NacitaniCsv(TabulkaImportu& tabulka, const MistniFormaty& formaty, const NacitaniCsv& vzor,
                const Prubeh& prubeh)
        : m_tabulka(tabulka), m_plneni(tabulka, formaty, vzor.m_plneni.cisla()), m_prirazeni(vzor.m_prirazeni),
          m_vHlavicce(false),
          m_hlavicka(vzor.m_hlavicka), m_jmena(vzor.m_jmena), m_mapa(vzor.m_mapa),
          m_poliSouboru(vzor.m_poliSouboru), m_hlaseni(prubeh)
    {
    }

    // The separators that the start of the file told, per field of the
    // file: given to the columns the fields go to.
    void predpokladej(std::vector<CislaSloupcu::Stav> vzorek)
    {
        m_vzorek = std::move(vzorek);
        if (!m_vHlavicce)
            predpokladejPodleMapy();
    }

    bool vHlavicce() const { return m_vHlavicce; }
    HlaseniCteni& hlaseni() { return m_hlaseni; }
    PlneniTabulky& plneni() { return m_plneni; }

    bool pole(QByteArrayView text, bool uvozene)
    {
        const int i = rozklad->poli() - 1;
        if (m_vHlavicce) {
            if (i >= kNejvicSloupcu)
                throw ChybaRozkladu{QStringLiteral("hlavička má víc než %1 polí, tolik sloupců tabulka mít nemůže")
                                        .arg(kNejvicSloupcu),
                                    rozklad->radek(), i + 1};
            m_jmena.append(QString::fromUtf8(text));
            return true;
        }
        if (i == 0)
            m_tabulka.zacniZaznam();
        const int c = sloupec(i);
        if (c >= 0)
            m_plneni.hodnota(c, uvozene || !text.isEmpty() ? DruhHodnoty::Text : DruhHodnoty::Null, text);
        else if (!text.isEmpty())
            throw ChybaRozkladu{i < m_jmena.size()
                                    ? QStringLiteral("záznam %1: pole %2 nemá v hlavičce jméno a v tabulce sloupec")
                                          .arg(m_tabulka.pocetZaznamu() + 1)
                                          .arg(uvozHodnotu(QString::fromUtf8(text)))
                                : m_hlavicka ? QStringLiteral("záznam %1 má víc polí, než hlavička jmen (%2), a pole %3 "
                                                            "nemá v tabulce sloupec")
                                                 .arg(m_tabulka.pocetZaznamu() + 1)
                                                 .arg(m_jmena.size())
                                                 .arg(uvozHodnotu(QString::fromUtf8(text)))
                                           : QStringLiteral("záznam %1 má víc polí, než má tabulka sloupců (%2): "
                                                            "pole %3")
                                                 .arg(m_tabulka.pocetZaznamu() + 1)
                                                 .arg(m_tabulka.pocetPoli())
                                                 .arg(uvozHodnotu(QString::fromUtf8(text))),
                                rozklad->radek(), i + 1};
        return true;
    }

    bool konecZaznamu(int poli)
    {
        if (poli == 0) {
            // An empty line: a record in a file of one column.
            if (m_poliSouboru != 1 || m_vHlavicce)
                return true;
            m_tabulka.zacniZaznam();
            if (sloupec(0) >= 0)
                m_plneni.hodnota(sloupec(0), DruhHodnoty::Null);
        } else if (m_vHlavicce) {
            m_vHlavicce = false;
            m_poliSouboru = poli;
            prirad();
            return true;
        }
        if (m_poliSouboru == 0)
            m_poliSouboru = poli;
        m_tabulka.dokonciZaznam();
        return m_hlaseni.po(m_tabulka.pocetZaznamu());
    }

private:
    static std::vector<Pole> sloupceTabulky(const TabulkaImportu& t)
    {
        std::vector<Pole> s;
        for (int c = 0; c < t.pocetPoli(); ++c)
            s.push_back(t.pole(c));
        return s;
    }

    // The column of field i (from 0), or -1: none, the field must be empty.
    int sloupec(int i)
    {
        if (i < int(m_mapa.size()))
            return m_mapa[size_t(i)];
        if (!m_hlavicka || i >= kNejvicSloupcu)
            return -1;
        // A field beyond the header goes where its number names a column.
        while (int(m_mapa.size()) <= i)
            m_mapa.push_back(m_prirazeni.sloupec(jmenoPole(int(m_mapa.size()))));
        return m_mapa[size_t(i)];
    }

    // The header's names matched with the columns; an unnamed field is named
    // by its number.
    void predpokladejPodleMapy()
    {
        for (size_t i = 0; i < m_vzorek.size() && i < m_mapa.size(); ++i)
            if (m_mapa[i] >= 0)
                m_plneni.cisla().predpoklad(m_mapa[i], m_vzorek[i]);
    }

    void prirad()
    {
        QStringList jmena = m_jmena;
        for (qsizetype i = 0; i < jmena.size(); ++i)
            if (jmena[i].isEmpty())
                jmena[i] = jmenoPole(int(i));
        m_mapa = m_prirazeni.sloupce(jmena);
        QStringList chybi;
        int prvni = 0;
        for (qsizetype i = 0; i < m_jmena.size(); ++i) {
            if (m_mapa[size_t(i)] < 0 && !m_jmena[i].isEmpty()) {
                if (chybi.isEmpty())
                    prvni = int(i) + 1;
                chybi.append(m_jmena[i]);
            }
        }
        if (!chybi.isEmpty())
            throw ChybaRozkladu{(chybi.size() == 1 ? QStringLiteral("sloupec souboru %1 neodpovídá žádnému sloupci tabulky")
                                                   : QStringLiteral("sloupce souboru %1 neodpovídají žádnému sloupci tabulky"))
                                    .arg(vycetJmen(chybi)),
                                rozklad->radekZaznamu(), prvni};
        predpokladejPodleMapy();
    }

    TabulkaImportu& m_tabulka;
    PlneniTabulky m_plneni;
    PrirazeniSloupcu m_prirazeni;
    bool m_vHlavicce;
    const bool m_hlavicka;
    QStringList m_jmena;
    std::vector<int> m_mapa;
    int m_poliSouboru = 0;
    HlaseniCteni m_hlaseni;
    std::vector<CislaSloupcu::Stav> m_vzorek;
};

} // namespace csv
