/*
 * Turns a small text file of fault words into the virtual mouse's fault switches. The file is
 * checked on a timer and reread only when its modification time or size changes. The settle period
 * is taken from an environment variable.
 */
#include "demofaults.h"

#include "hid_thread.h"
#include "virtualmouse.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{

// The file is a handful of words; anything longer is not one of ours.
constexpr qint64 kMaxFileSize = 4096;

} // namespace

void applyDemoSettlePeriod(Hid_Thread& hid)
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("Q7_DEMO_SETTLE_MS", &ok);
    // An unset or non-numeric variable leaves ok false, and a negative value is ignored, so the
    // current period stays.
    if (ok && ms >= 0)
        hid.setSettlePeriod(ms);
}

DemoFaults::DemoFaults(VirtualMouse* mouse, const QString& path, QObject* parent)
    : QObject(parent), m_mouse(mouse), m_path(path)
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &DemoFaults::poll);
    // Polling once here makes the file's faults hold from construction, before the first timer
    // tick.
    poll();
    m_timer.start();
}

void DemoFaults::apply(VirtualMouse& mouse, const QString& words)
{
    const QStringList list = words.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    mouse.setWriteErrors(list.contains(QStringLiteral("write-errors")));
    mouse.setStallReads(list.contains(QStringLiteral("stall-reads")));
    mouse.setPresent(!list.contains(QStringLiteral("unplugged")));
    int after = -1;
    for (const QString& w : list) {
        if (w.startsWith(QStringLiteral("unplug-after="))) {
            bool ok = false;
            // Thirteen is the length of the unplug-after= prefix. A bad or negative number leaves
            // that word without effect, and when several valid words appear the last one wins.
            const int n = w.mid(13).toInt(&ok);
            if (ok && n >= 0)
                after = n;
        }
    }
    mouse.setUnplugAfter(after);
}

void DemoFaults::poll()
{
    const QFileInfo info(m_path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    // A missing file gives a null time and size -1, so deleting the file counts as a change and
    // applies an empty word list, which switches every fault off.
    if (modified == m_modified && size == m_size)
        return;
    m_modified = modified;
    m_size = size;
    QString words;
    QFile f(m_path);
    // A file over the size cap, or one that cannot be opened, is treated as empty.
    if (size >= 0 && size <= kMaxFileSize && f.open(QIODevice::ReadOnly))
        words = QString::fromUtf8(f.read(kMaxFileSize));
    apply(*m_mouse, words);
}
