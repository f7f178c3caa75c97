#pragma once

// What the fuzz targets share: the application object and the SQLite library
// next to the target, a scratch folder, extra SQLite functions and the report
// of a broken property.

#include "sqlite/sqlite_api.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Creates the application object and points the program at the SQLite
// library next to the target. Call from LLVMFuzzerInitialize.
void pripravProstredi(int* argc, char*** argv);

// A folder for the files of one run of a target (in memory when /dev/shm is
// there); removed when the process ends normally.
QString docasnaSlozka();

// A function of the loaded SQLite library that the program itself does not
// call (the VFS and test interfaces).
void* funkceSqlite(const char* jmeno);

// Registers, once, a VFS named "tabulomat_fuzz" over the default one that
// opens no file by name (ATTACH and VACUUM INTO fail), whose random bytes and
// current time are fixed; with pevnaNahoda() the run of a text does not
// depend on the moment or on the runs before it.
const char* fuzzVfs();
// Reseeds SQLite's random numbers from the fixed bytes.
void pevnaNahoda();

// Reports a broken property with the input and ends the process (the fuzzer
// keeps the input as a crash).
[[noreturn]] void poruseno(const char* vlastnost, const QString& podrobnosti);

// Bytes in a readable form for the reports: printable ASCII as it is, the
// rest as %XX.
QString citelne(const QByteArray& bajty);

// Reads the fuzzer's bytes from the front.
class Vstup {
public:
    Vstup(const uint8_t* data, size_t velikost) : m_p(data), m_konec(data + velikost) {}
    bool prazdny() const { return m_p == m_konec; }
    size_t zbyva() const { return size_t(m_konec - m_p); }
    uint8_t bajt() { return m_p < m_konec ? *m_p++ : 0; }
    // A number below mez (mez > 0).
    unsigned cislo(unsigned mez) { return bajt() % mez; }
    quint64 slovo()
    {
        quint64 v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | bajt();
        return v;
    }
    // Bytes up to the next byte 0xFF (not included), or to the end.
    QByteArray kus()
    {
        const uint8_t* z = m_p;
        while (m_p < m_konec && *m_p != 0xFF)
            ++m_p;
        QByteArray v(reinterpret_cast<const char*>(z), m_p - z);
        if (m_p < m_konec)
            ++m_p;
        return v;
    }
    QByteArray zbytek()
    {
        QByteArray v(reinterpret_cast<const char*>(m_p), m_konec - m_p);
        m_p = m_konec;
        return v;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_konec;
};
