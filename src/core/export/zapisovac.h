#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <cstring>
#include <functional>
#include <memory>

// A byte buffer in front of a sink: bytes are gathered in a fixed block and
// handed on whenever it fills up and when vyprazdni() is called. The sink may
// throw (a failed write); the exception then leaves pridej()/vyprazdni().
class ZapisovacBajtu {
public:
    using Cil = std::function<void(QByteArrayView)>;

    explicit ZapisovacBajtu(Cil cil, qsizetype kapacita = qsizetype(1) << 18);
    ZapisovacBajtu(const ZapisovacBajtu&) = delete;
    ZapisovacBajtu& operator=(const ZapisovacBajtu&) = delete;

    void pridej(char c)
    {
        if (m_kurzor == m_konec)
            vyprazdni();
        *m_kurzor++ = c;
    }
    void pridej(QByteArrayView bajty)
    {
        if (bajty.size() <= m_konec - m_kurzor) {
            if (!bajty.isEmpty())
                std::memcpy(m_kurzor, bajty.data(), size_t(bajty.size()));
            m_kurzor += bajty.size();
        } else {
            pridejDlouhe(bajty);
        }
    }
    // Room for at least n bytes (n up to the capacity) at misto(); the bytes
    // written there count after posun().
    char* misto(qsizetype n)
    {
        if (m_konec - m_kurzor < n)
            vyprazdni();
        return m_kurzor;
    }
    void posun(qsizetype n) { m_kurzor += n; }
    // Where the bytes not yet handed on begin: misto() - zacatek() of them
    // stand before the place misto() gave.
    const char* zacatek() const { return m_data.get(); }

    // Hands everything gathered so far to the sink.
    void vyprazdni();

private:
    void pridejDlouhe(QByteArrayView bajty);

    Cil m_cil;
    std::unique_ptr<char[]> m_data;
    char* m_kurzor;
    char* m_konec;
};

// The bytes that zapis writes into a ZapisovacBajtu, gathered in memory (for
// the names of a result's fields, which are encoded once per export).
QByteArray doBajtu(const std::function<void(ZapisovacBajtu&)>& zapis);

// The target file of an export, written through QSaveFile: the bytes go to a
// temporary file beside it, which replaces the target only in potvrd(). On
// every other way out (an error, a cancelled walk) the temporary file is
// removed and an existing target stays exactly as it was.
class SouborExportu {
public:
    // Throws Chyba when the file cannot be created.
    explicit SouborExportu(const QString& soubor);
    ~SouborExportu();
    SouborExportu(const SouborExportu&) = delete;
    SouborExportu& operator=(const SouborExportu&) = delete;

    ZapisovacBajtu& vystup() { return m_vystup; }

    // Writes what is left and replaces the target. Throws Chyba on failure.
    void potvrd();

private:
    void zapis(QByteArrayView bajty);

    QString m_jmeno;
    QSaveFile m_soubor;
    ZapisovacBajtu m_vystup;
    bool m_potvrzeno = false;
};
