#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

class Hid_Thread;
class VirtualMouse;

// Sets the settle period of `hid` on the virtual mouse from Q7_DEMO_SETTLE_MS (milliseconds),
// where tests that send thousands of commands set it; without it the real mouse's stays.
void applyDemoSettlePeriod(Hid_Thread& hid);

// Faults of the virtual mouse switched from outside while the program runs on it (--demo),
// so the whole program can be seen meeting a mouse that refuses, stalls or goes away. The
// file named by Q7_DEMO_FAULTS holds words, read again whenever the file changes:
//
//   write-errors     the mouse refuses every command block and bulk frame
//   stall-reads      its reads time out
//   unplugged        it is gone (absent from the enumeration, open handles fail)
//   unplug-after=N   it goes after N more transfers
//
// A missing or empty file means a sound mouse. Unknown words are ignored.
class DemoFaults : public QObject
{
    Q_OBJECT
public:
    // How often the file is looked at.
    static constexpr int kPollMs = 100;

    DemoFaults(VirtualMouse* mouse, const QString& path, QObject* parent = nullptr);

    // Sets every fault of `mouse` from `words` (absent words switch theirs off).
    static void apply(VirtualMouse& mouse, const QString& words);

private:
    void poll();

    VirtualMouse* m_mouse;
    QString m_path;
    QTimer m_timer;
    QDateTime m_modified;
    qint64 m_size = -1;
};
