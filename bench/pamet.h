#pragma once

// Memory readings of this process for the benchmarks (Linux /proc).

#include <QByteArray>
#include <QFile>
#include <cstring>

// A field of /proc/self/status in KiB, e.g. "VmRSS:" or "VmHWM:"; -1 when unknown.
inline qint64 udajStavu(const char* klic)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& radek : f.readAll().split('\n')) {
        if (radek.startsWith(klic))
            return radek.mid(qsizetype(std::strlen(klic))).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}

// Resets the peak resident memory (VmHWM) to the current level.
inline void vynulujSpicku()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}
