/*
 * Gathers output bytes in a fixed buffer and hands them in blocks to a sink callback. doBajtu
 * collects everything into a QByteArray. SouborExportu sinks into a save file: callers write, then
 * call potvrd, and if potvrd is never reached the destructor cancels, leaving any existing file as
 * it was.
 */
#include "export/zapisovac.h"

#include "sqlite/chyba.h"

#include <QDir>

// The buffer starts uninitialised; only the bytes before m_kurzor are ever handed to the sink.
ZapisovacBajtu::ZapisovacBajtu(Cil cil, qsizetype kapacita)
    : m_cil(std::move(cil)),
      m_data(std::make_unique_for_overwrite<char[]>(size_t(kapacita))),
      m_kurzor(m_data.get()),
      m_konec(m_data.get() + kapacita)
{
}

void ZapisovacBajtu::vyprazdni()
{
    const qsizetype n = m_kurzor - m_data.get();
    if (n == 0)
        return;
    // Empty first: a sink that throws must not see the same bytes again.
    m_kurzor = m_data.get();
    m_cil(QByteArrayView(m_data.get(), n));
}

void ZapisovacBajtu::pridejDlouhe(QByteArrayView bajty)
{
    // Flushed first so the buffered bytes keep their place ahead of this run.
    vyprazdni();
    // A run that fits the now-empty buffer is copied; a larger one goes straight to the sink.
    if (bajty.size() <= m_konec - m_kurzor) {
        std::memcpy(m_kurzor, bajty.data(), size_t(bajty.size()));
        m_kurzor += bajty.size();
    } else {
        m_cil(bajty);
    }
}

QByteArray doBajtu(const std::function<void(ZapisovacBajtu&)>& zapis)
{
    QByteArray vysledek;
    ZapisovacBajtu w([&vysledek](QByteArrayView b) { vysledek.append(b); }, 4096);
    zapis(w);
    // Without this final flush, bytes still in the buffer would never reach vysledek.
    w.vyprazdni();
    return vysledek;
}

SouborExportu::SouborExportu(const QString& soubor)
    : m_jmeno(soubor), m_soubor(soubor), m_vystup([this](QByteArrayView b) { zapis(b); })
{
    // Unbuffered: the writer gathers large blocks itself, and a failed write
    // shows at once.
    if (!m_soubor.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Chyba(QStringLiteral("Soubor \"%1\" nelze vytvořit.\n%2")
                        .arg(QDir::toNativeSeparators(m_jmeno), m_soubor.errorString()));
}

SouborExportu::~SouborExportu()
{
    // Reached after an exception or a cancellation: the temporary file is discarded.
    if (!m_potvrzeno)
        m_soubor.cancelWriting();
}

void SouborExportu::zapis(QByteArrayView bajty)
{
    if (m_soubor.write(bajty.data(), bajty.size()) != bajty.size())
        throw Chyba(QStringLiteral("Do souboru \"%1\" nelze zapisovat.\n%2")
                        .arg(QDir::toNativeSeparators(m_jmeno), m_soubor.errorString()));
}

void SouborExportu::potvrd()
{
    // The last partial block must reach the file before commit.
    m_vystup.vyprazdni();
    if (!m_soubor.commit()) {
        m_potvrzeno = true; // commit() has removed the temporary file
        throw Chyba(QStringLiteral("Soubor \"%1\" nelze uložit.\n%2")
                        .arg(QDir::toNativeSeparators(m_jmeno), m_soubor.errorString()));
    }
    m_potvrzeno = true;
}
