#pragma once

// Makes a folder refuse new files, or a file refuse changes, even to root
// (the tests run as root, where file modes stop nothing): the immutable
// attribute, or else, for a folder, a read-only bind mount of the folder onto
// itself. Undone when the object goes. funguje() tells whether either worked;
// jak() which one, proc() why none did (for QSKIP).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

class ZakazZapisu {
public:
    explicit ZakazZapisu(const QString& cesta) : m_cesta(cesta), m_slozka(QFileInfo(cesta).isDir())
    {
        const QByteArray c = QFile::encodeName(cesta);
        const int fd = ::open(c.constData(), O_RDONLY | (m_slozka ? O_DIRECTORY : 0));
        int priznaky = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &priznaky) == 0) {
            const int nove = priznaky | FS_IMMUTABLE_FL;
            if (ioctl(fd, FS_IOC_SETFLAGS, &nove) == 0 && zakazano()) {
                m_fd = fd;
                m_priznaky = priznaky;
                m_jak = QStringLiteral("immutable attribute");
                return;
            }
            ioctl(fd, FS_IOC_SETFLAGS, &priznaky);
            m_proc = QStringLiteral("the immutable attribute cannot be set or does not stop writing here");
        } else {
            m_proc = QStringLiteral("the file system has no immutable attribute (%1)").arg(qt_error_string(errno));
        }
        if (fd >= 0)
            ::close(fd);
        if (!m_slozka)
            return;
        if (mount(c.constData(), c.constData(), nullptr, MS_BIND, nullptr) == 0) {
            if (mount(nullptr, c.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0 && zakazano()) {
                m_pripojeno = true;
                m_jak = QStringLiteral("read-only bind mount");
                return;
            }
            umount(c.constData());
            m_proc += QStringLiteral("; a read-only bind mount does not stop writing here");
        } else {
            m_proc += QStringLiteral("; no bind mount is allowed here (%1)").arg(qt_error_string(errno));
        }
    }
    ~ZakazZapisu()
    {
        if (m_fd >= 0) {
            ioctl(m_fd, FS_IOC_SETFLAGS, &m_priznaky);
            ::close(m_fd);
        }
        if (m_pripojeno)
            umount(QFile::encodeName(m_cesta).constData());
    }
    ZakazZapisu(const ZakazZapisu&) = delete;
    ZakazZapisu& operator=(const ZakazZapisu&) = delete;

    bool funguje() const { return !m_jak.isEmpty(); }
    QString jak() const { return m_jak; }
    QString proc() const { return m_proc; }

private:
    bool zakazano() const
    {
        if (!m_slozka) {
            QFile f(m_cesta);
            return !f.open(QIODevice::Append);
        }
        QFile zkouska(m_cesta + QStringLiteral("/.zkouska"));
        if (zkouska.open(QIODevice::WriteOnly)) {
            zkouska.remove();
            return false;
        }
        return true;
    }

    QString m_cesta;
    bool m_slozka;
    int m_fd = -1;
    int m_priznaky = 0;
    bool m_pripojeno = false;
    QString m_jak, m_proc;
};
