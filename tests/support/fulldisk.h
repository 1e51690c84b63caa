#pragma once

#include "atomicfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QScopedPointer>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

// A small file system of its own (a 64 KiB tmpfs on a temporary folder) that a test fills to
// the last page, so writes fail as they do on a full disk. Mounting needs root; where it is
// not permitted, isMounted() is false and why() says so.
class FullDisk
{
public:
    explicit FullDisk(const QByteArray& size = "64k")
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray where = QFile::encodeName(m_dir.path());
        const QByteArray options = "size=" + size;
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) != 0) {
            m_why = QStringLiteral("mounting a tmpfs is not permitted here: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }

    // Takes every free page: writes a filler file until the file system refuses more.
    bool fill()
    {
        QFile filler(m_dir.path() + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        // Then byte by byte, so not even the filler's last page has room left.
        while (filler.write("f", 1) == 1) {
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

// While it lives, every write of AtomicFile stops after `bytesAccepted` bytes and then fails,
// as a write to a disk that runs full part way through.
class FailingWrites
{
public:
    explicit FailingWrites(qint64 bytesAccepted = 16)
    {
        AtomicFile::setWriter([left = bytesAccepted](QFileDevice& file, const char* data,
                                                     qint64 size) mutable -> qint64 {
            if (left <= 0)
                return -1;
            const qint64 n = qMin(left, size);
            left -= n;
            return file.write(data, n);
        });
    }
    ~FailingWrites() { AtomicFile::setWriter({}); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
};
