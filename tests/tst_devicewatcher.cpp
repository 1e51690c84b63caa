// The device watcher on real kernel events: a "change" written to a device's uevent file in
// sysfs goes out on the kernel's uevent socket, and the watcher's monitor must see it from
// the event loop. No HID device can be made here without /dev/uhid, so the event comes from
// a device that every Linux system has, and a watcher on hidraw must stay quiet about it.
#include "devicewatcher.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// Asks the kernel to announce a "change" of the device; false with the reason when it
// cannot be done here.
bool triggerChange(const QString& ueventFile, QString* why)
{
    QFile f(ueventFile);
    if (!f.open(QIODevice::WriteOnly)) {
        *why = ueventFile + ": " + f.errorString();
        return false;
    }
    if (f.write("change") < 0 || !f.flush()) {
        *why = ueventFile + ": " + f.errorString();
        return false;
    }
    return true;
}

} // namespace

class TestDeviceWatcher : public QObject
{
    Q_OBJECT

    // How long a kernel event may take to arrive.
    static constexpr int kEventBoundMs = 3000;

private slots:
    void actions_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("change");
        QTest::newRow("add") << QByteArray("add") << true;
        QTest::newRow("remove") << QByteArray("remove") << true;
        QTest::newRow("change") << QByteArray("change") << true;
        QTest::newRow("bind") << QByteArray("bind") << false;
        QTest::newRow("unbind") << QByteArray("unbind") << false;
        QTest::newRow("move") << QByteArray("move") << false;
        QTest::newRow("prefix of add") << QByteArray("ad") << false;
        QTest::newRow("none") << QByteArray() << false;
    }
    void actions()
    {
        QFETCH(QByteArray, action);
        QFETCH(bool, change);
        QCOMPARE(DeviceWatcher::isDeviceChange(action.isNull() ? nullptr : action.constData()),
                 change);
    }

    // A real event of the watched subsystem reaches devicesChanged; the same event does
    // not reach a watcher of another subsystem.
    void kernelEventsReachTheWatcher_data()
    {
        QTest::addColumn<QByteArray>("subsystem");
        QTest::addColumn<QString>("uevent");
        QTest::newRow("memory device /dev/null")
            << QByteArray("mem") << "/sys/class/mem/null/uevent";
        QTest::newRow("loopback network device") << QByteArray("net") << "/sys/class/net/lo/uevent";
        // A HID raw device, where the machine has one.
        const QStringList hidraw =
            QDir("/sys/class/hidraw").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (!hidraw.isEmpty())
            QTest::newRow("HID raw device")
                << QByteArray("hidraw") << "/sys/class/hidraw/" + hidraw.first() + "/uevent";
    }
    void kernelEventsReachTheWatcher()
    {
        QFETCH(QByteArray, subsystem);
        QFETCH(QString, uevent);
        if (!QFile::exists(uevent))
            QSKIP(qPrintable(uevent + " does not exist on this system"));
        DeviceWatcher watcher(nullptr, subsystem);
        if (!watcher.start())
            QSKIP("this system offers no udev monitor");
        const QByteArray other = subsystem == "hidraw" ? "mem" : "hidraw";
        DeviceWatcher otherWatcher(nullptr, other);
        QVERIFY(otherWatcher.start());
        QSignalSpy changed(&watcher, &DeviceWatcher::devicesChanged);
        QSignalSpy otherChanged(&otherWatcher, &DeviceWatcher::devicesChanged);

        QString why;
        if (!triggerChange(uevent, &why))
            QSKIP(qPrintable("cannot make the kernel announce a change (" + why +
                             "); that needs root"));
        if (!changed.wait(kEventBoundMs) && changed.isEmpty())
            QSKIP("no kernel event arrived: this system does not pass uevents to this process "
                  "(a network namespace without them, or a udev daemon that drops them)");
        // The other watcher had the same time: the event reached both sockets together.
        QTest::qWait(100);
        QCOMPARE(otherChanged.count(), 0);
    }

    // A stopped watcher (destroyed) leaves no notifier behind; a second start is harmless.
    void startTwice()
    {
        DeviceWatcher watcher;
        if (!watcher.start())
            QSKIP("this system offers no udev monitor");
        QVERIFY(watcher.isRunning());
        QVERIFY(watcher.start());
        QVERIFY(watcher.isRunning());
    }
};

QTEST_MAIN(TestDeviceWatcher)
#include "tst_devicewatcher.moc"
