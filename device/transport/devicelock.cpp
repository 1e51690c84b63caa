/*
 * Implements the per-user advisory lock. The descriptor is opened on the first tryLock and kept
 * until destruction, while the flock on it is taken and dropped once per exchange; heldElsewhere
 * probes with a descriptor of its own.
 */
#include "devicelock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString DeviceLock::defaultPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/q7config-device.lock");
    // The user id in the name keeps users apart in a temporary folder they share.
    return QDir::tempPath() + QStringLiteral("/q7config-device-%1.lock").arg(uint(getuid()));
}

DeviceLock::DeviceLock(const QString& path) : m_path(path) {}

DeviceLock::~DeviceLock()
{
    unlock();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DeviceLock::tryLock()
{
    if (m_locked)
        return true;
    if (m_fd < 0) {
        // O_NOFOLLOW: a link planted in a shared temporary folder is not followed.
        m_fd = ::open(QFile::encodeName(m_path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return true;
    }
    // LOCK_NB fails at once instead of waiting; flock locks on separate opens conflict even inside
    // one process.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    m_locked = true;
    return true;
}

void DeviceLock::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_UN);
}

bool DeviceLock::heldElsewhere(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    // A lock file that does not exist was never locked, so nobody holds it.
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    // The probe took the lock itself; it gives it up before closing.
    if (!held)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
}
