#pragma once

#include <QString>

// One exchange at a time on the mouse across processes: the window and a command started
// beside it (`q7config --apply-profile`) each hold this per-user lock for the length of one
// exchange, so their command blocks and frames never interleave on the device. The lock is
// an advisory flock(2) on a file in the user's runtime folder; the kernel drops it when the
// holder exits, so a crashed process never leaves the mouse locked.
class DeviceLock
{
public:
    // "q7config-device.lock" in $XDG_RUNTIME_DIR, else in the temporary folder with the
    // user id in its name.
    static QString defaultPath();

    explicit DeviceLock(const QString& path = defaultPath());
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    QString path() const { return m_path; }
    // Takes the lock without waiting; false while another process (or another DeviceLock of
    // this one) holds it. A lock file that cannot be made never blocks: the lock is then
    // taken, so a read-only runtime folder cannot keep the program off the mouse.
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_locked; }

    // Whether some process holds the lock at `path` now (probes without keeping it).
    static bool heldElsewhere(const QString& path = defaultPath());

private:
    QString m_path;
    int m_fd = -1;
    bool m_locked = false;
};
