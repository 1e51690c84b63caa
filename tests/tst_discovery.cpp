// Finding the mouse among the attached interfaces, the acceptance, and the device monitor.
#include "devicerows.h"
#include "hid_thread.h"
#include "recordingbackend.h"
#include "virtualmouse.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>
#include <cstring>

using Transfer = RecordingBackend::Transfer;
using Iface = QPair<QByteArray, QPair<int, int>>; // path, (usage page, usage)
// Makes the interface list usable as a QTest data column, so matching_data can add it with
// addColumn and matching can read it back with QFETCH.
Q_DECLARE_METATYPE(QList<Iface>)

namespace
{

// Waits (bounded) until the condition holds, keeping events going.
template <typename F> bool waitFor(F condition, int ms = 3000)
{
    // Checks the condition first and then sleeps in 5 ms steps through QTest::qWait, which keeps
    // the event loop running; it gives false only once more than `ms` have passed with the
    // condition still unmet.
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

// Each test builds its own RecordingBackend or VirtualMouse and its own Hid_Thread, and points one
// at the other with setBackend before enumerating, so no backend state carries from one test to
// the next.
class TestDiscovery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the text to a new numbered file in m_dir and returns its path. The static counter
    // gives every call its own name (ap1.bin, ap2.bin, ...), so a test never reads a file left by
    // an earlier one; a failed open ends the whole run through qFatal.
    QString config(const QByteArray& text)
    {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("ap%1.bin").arg(++n));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text);
        return path;
    }

private slots:
    // Resets the two shared flags before every test function, so a value left by one test cannot
    // change the outcome of the next.
    void init()
    {
        languageChecksumOk = true;
        isEncode = false;
    }

    // Each row lists the attached interfaces as (path, usage page, usage) and the command and
    // event paths expected on record 1. In these rows a 0xff00/0xff00 interface gives the command
    // path and a 0xff01/0xff01 one the event path, in either order.
    void matching_data()
    {
        QTest::addColumn<QList<Iface>>("interfaces");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("event");

        auto i = [](const char* path, int page, int usage) {
            return Iface(QByteArray(path), qMakePair(page, usage));
        };
        QTest::newRow("both interfaces")
            << QList<Iface>{i("a", 0xff00, 0xff00), i("b", 0xff01, 0xff01)} << "a"
            << "b";
        QTest::newRow("event listed first")
            << QList<Iface>{i("b", 0xff01, 0xff01), i("a", 0xff00, 0xff00)} << "a"
            << "b";
        // With a1 listed before a2, both match the command pair and the later one replaces the
        // earlier, so the command path ends as a2.
        QTest::newRow("later command interface wins")
            << QList<Iface>{i("a1", 0xff00, 0xff00), i("b", 0xff01, 0xff01),
                            i("a2", 0xff00, 0xff00)}
            << "a2"
            << "b";
        QTest::newRow("later event interface wins")
            << QList<Iface>{i("b1", 0xff01, 0xff01), i("a", 0xff00, 0xff00),
                            i("b2", 0xff01, 0xff01)}
            << "a"
            << "b2";
        // "x" has the command usage page but usage 0xff01, so it is skipped: the page alone does
        // not select an interface.
        QTest::newRow("unrelated interfaces are skipped")
            << QList<Iface>{i("k", 0x0001, 0x0002), i("a", 0xff00, 0xff00), i("x", 0xff00, 0xff01),
                            i("b", 0xff01, 0xff01)}
            << "a"
            << "b";
        // With only one kind found, the expected paths are both empty rather than one filled.
        QTest::newRow("no event interface") << QList<Iface>{i("a", 0xff00, 0xff00)} << ""
                                            << "";
        QTest::newRow("no command interface") << QList<Iface>{i("b", 0xff01, 0xff01)} << ""
                                              << "";
        QTest::newRow("nothing attached") << QList<Iface>{} << ""
                                          << "";
    }
    // Every interface gets the same vendor and product ids, so only page and usage tell them
    // apart. The shipped table always yields two records, and the mouse is record 1.
    void matching()
    {
        QFETCH(QList<Iface>, interfaces);
        QFETCH(QString, command);
        QFETCH(QString, event);
        RecordingBackend backend;
        for (const Iface& f : interfaces)
            backend.addInterface(RecordingBackend::makeInterface(
                f.first, 0x04d9, 0xa09f, quint16(f.second.first), quint16(f.second.second)));
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.enumerateDevices(shippedDeviceRows());
        const QList<DeviceRecord> records = hid.deviceRecords();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(1).commandPath, command);
        QCOMPARE(records.at(1).eventPath, event);
    }

    // The copied row 1 gets its second pair set equal to its first, so a single interface at
    // 0xff00/0xff00 matches both pairs and fills both paths.
    void oneInterfaceCanServeBothPairs()
    {
        RecordingBackend backend;
        QList<DeviceDescriptor> t = shippedDeviceRows();
        t[1].usagePage2 = t[1].usagePage;
        t[1].usage2 = t[1].usage;
        backend.addInterface(
            RecordingBackend::makeInterface("both", 0x04d9, 0xa09f, 0xff00, 0xff00));
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.enumerateDevices(t);
        QCOMPARE(hid.deviceRecords().at(1).commandPath, QStringLiteral("both"));
        QCOMPARE(hid.deviceRecords().at(1).eventPath, QStringLiteral("both"));
    }

    // Each record carries index, name, type and report length from its table row whatever is
    // attached; row 0 keeps empty paths even with matching keyboard interfaces present.
    void recordsCopyTheTable()
    {
        RecordingBackend backend;
        backend.addMouseInterfaces();
        // The keyboard is attached too, but only the mouse row is ever searched for.
        backend.addInterface(RecordingBackend::makeInterface("kc", 0x04d9, 0x8008, 0xff01, 0x0001));
        backend.addInterface(RecordingBackend::makeInterface("ke", 0x04d9, 0x8008, 0xff02, 0x0001));
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.enumerateDevices(shippedDeviceRows());
        const QList<DeviceRecord> r = hid.deviceRecords();
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).index, 0);
        QCOMPARE(r.at(0).name, QStringLiteral("Keyboard"));
        QCOMPARE(r.at(0).type, 0);
        // The report lengths come from the shipped table: 64 for row 0 and 32 for row 1.
        QCOMPARE(r.at(0).reportLength, 64u);
        QVERIFY(r.at(0).commandPath.isEmpty());
        QVERIFY(r.at(0).eventPath.isEmpty());
        QCOMPARE(r.at(1).index, 1);
        QCOMPARE(r.at(1).name, QStringLiteral("Q7"));
        QCOMPARE(r.at(1).type, 1);
        QCOMPARE(r.at(1).reportLength, 32u);
        QCOMPARE(r.at(1).commandPath, QStringLiteral("cmd"));
    }

    // Row 0 is overwritten with a copy of row 1, so the attached mouse matches row 0's ids too,
    // yet only record 1 gets paths.
    void onlyRowOneIsSearched()
    {
        RecordingBackend backend;
        backend.addMouseInterfaces();
        QList<DeviceDescriptor> t = shippedDeviceRows();
        t[0] = t[1]; // row 0 now describes the attached mouse
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.enumerateDevices(t);
        QVERIFY(hid.deviceRecords().at(0).commandPath.isEmpty());
        QCOMPARE(hid.deviceRecords().at(1).commandPath, QStringLiteral("cmd"));

        // A one-row table has no row 1 at all, so nothing is searched and the single record keeps
        // empty paths.
        hid.enumerateDevices(t.mid(0, 1)); // a table with the mouse as its only row
        QCOMPARE(hid.deviceRecords().size(), 1);
        QVERIFY(hid.deviceRecords().at(0).commandPath.isEmpty());
    }

    // present attaches the mouse interfaces, opens decides whether opening them succeeds, and
    // connected is the deviceConnected value expected after switching to row 1.
    void acceptance_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("connected");
        QTest::newRow("mouse attached") << true << true << true;
        QTest::newRow("mouse absent") << false << true << false;
        QTest::newRow("interface will not open") << true << false << false;
    }
    // Switching to the current row loads the code from the config, then looks for and opens the
    // mouse; the counts below show exactly one open attempt when the mouse is there and none when
    // it is absent.
    void acceptance()
    {
        QFETCH(bool, present);
        QFETCH(bool, opens);
        QFETCH(bool, connected);
        RecordingBackend backend;
        if (present)
            backend.addMouseInterfaces();
        backend.setOpenFails(!opens);
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.setConfigPath(config("[common]\nsCode1=abcdef\n"));
        hid.enumerateDevices(shippedDeviceRows());
        // Preset to the opposite of the expected value, so the comparison proves swichCurDevice
        // wrote the flag rather than leaving it.
        deviceConnected = !connected;
        hid.swichCurDevice(hid.currentDevice);
        QCOMPARE(deviceConnected, connected);
        // After the switch returns, no monitor is left running.
        QVERIFY(!hid.isMonitorRunning());
        // The accepted interface stays open for the exchanges that follow.
        QCOMPARE(backend.openDevices(), connected ? 1 : 0);
        // One open attempt only when the mouse is present, and no close even when that open
        // failed.
        QCOMPARE(backend.count(Transfer::Open), present ? 1 : 0);
        QCOMPARE(backend.count(Transfer::Close), 0);
        // A mouse that would not open stays listed, so the next exchange tries again.
        QCOMPARE(hid.deviceRecords().at(1).commandPath.isEmpty(), !present);
        // Closing the command interface releases the handle that acceptance left open.
        hid.closeCommandInterface();
        QCOMPARE(backend.openDevices(), 0);
        // The code is loaded before the device is opened, found or not.
        QCOMPARE(QByteArray(reinterpret_cast<char*>(SecrecyCode) + 1, 6), QByteArray("abcdef"));
    }

    // Enumerating and switching twice gives the same paths in every record, keeps current device
    // 1, leaves no monitor running and keeps the connected flag set.
    void secondCheckRebuildsTheSameRecords()
    {
        RecordingBackend backend;
        backend.addMouseInterfaces();
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.setConfigPath(config(""));
        hid.enumerateDevices(shippedDeviceRows());
        hid.swichCurDevice(hid.currentDevice);
        const QList<DeviceRecord> first = hid.deviceRecords();
        hid.enumerateDevices(shippedDeviceRows());
        hid.swichCurDevice(hid.currentDevice);
        const QList<DeviceRecord> second = hid.deviceRecords();
        QCOMPARE(second.size(), first.size());
        for (int n = 0; n < first.size(); ++n) {
            QCOMPARE(second.at(n).commandPath, first.at(n).commandPath);
            QCOMPARE(second.at(n).eventPath, first.at(n).eventPath);
        }
        QCOMPARE(hid.currentDevice, 1u);
        QVERIFY(!hid.isMonitorRunning());
        QVERIFY(deviceConnected);
    }

    // Switching to row 0 loads sCode0 rather than sCode1 and leaves deviceConnected false, as row
    // 0 has no paths to open.
    void switchingToTheKeyboardRow()
    {
        RecordingBackend backend;
        backend.addMouseInterfaces();
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.setConfigPath(config("[common]\nsCode0=kbcode\nsCode1=mscode\n"));
        hid.enumerateDevices(shippedDeviceRows());
        hid.swichCurDevice(0);
        QCOMPARE(hid.currentDevice, 0u);
        QVERIFY(!deviceConnected);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(SecrecyCode) + 1, 6), QByteArray("kbcode"));
        // The monitor for row 0 finds no event path and ends without touching the mouse.
        hid.stopMonitor();
        QCOMPARE(backend.count(Transfer::Read), 0);
        QCOMPARE(backend.count(Transfer::Open), 0);
    }

    // No interfaces are attached, and row 5 lies outside the two-row table; the marker written
    // into SecrecyCode must survive, showing that sCode5 was not loaded.
    void codeLoadedOnlyForTheTwoRows()
    {
        RecordingBackend backend;
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.setConfigPath(config("[common]\nsCode5=zzzzzz\n"));
        hid.enumerateDevices(shippedDeviceRows());
        // The eight bytes are a leading NUL, the six marker bytes read back below from offset 1,
        // and a closing NUL.
        std::memcpy(SecrecyCode, "\0keepme\0", 8);
        hid.swichCurDevice(5);
        hid.stopMonitor();
        QCOMPARE(QByteArray(reinterpret_cast<char*>(SecrecyCode) + 1, 6), QByteArray("keepme"));
        QVERIFY(!deviceConnected);
    }

    // In these rows settled becomes true only when the report begins with exactly 04 04 00 00;
    // bytes after those four are allowed, a shorter or differing report is not, and a timeout
    // leaves settled false.
    void monitorSettleReport_data()
    {
        QTest::addColumn<QByteArray>("report"); // empty: the read times out
        QTest::addColumn<bool>("settled");
        QTest::newRow("settle report") << QByteArray::fromHex("04040000") << true;
        QTest::newRow("longer report starting with it")
            << QByteArray::fromHex("04040000ff") << true;
        QTest::newRow("last byte differs") << QByteArray::fromHex("04040001") << false;
        QTest::newRow("first byte differs") << QByteArray::fromHex("05040000") << false;
        QTest::newRow("too short") << QByteArray::fromHex("040400") << false;
        QTest::newRow("timeout") << QByteArray() << false;
    }
    void monitorSettleReport()
    {
        QFETCH(QByteArray, report);
        QFETCH(bool, settled);
        RecordingBackend backend;
        backend.addMouseInterfaces();
        backend.setStallSleepCapMs(5);
        if (!report.isEmpty())
            backend.queueInputReport(report, "evt");
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.enumerateDevices(shippedDeviceRows());
        // Cleared first, so only the monitor can have set it.
        hid.settled = false;
        hid.startMonitor(1);
        QVERIFY(hid.isMonitorRunning());
        // Waiting for two reads makes sure the queued report, if any, was read and handled before
        // the monitor stops.
        QVERIFY(waitFor([&] { return backend.count(Transfer::Read) >= 2; }));
        hid.stopMonitor();
        QCOMPARE(bool(hid.settled), settled);
        const QList<Transfer> reads = backend.transfersOfKind(Transfer::Read);
        // Every read goes to the event path "evt" and uses the monitor's own read timeout.
        for (const Transfer& t : reads) {
            QCOMPARE(t.path, QByteArray("evt"));
            QCOMPARE(t.timeoutMs, Hid_Thread::kMonitorReadTimeoutMs);
        }
        // One handle for the whole run, closed when the monitor stops.
        QCOMPARE(backend.count(Transfer::Open), 1);
        QCOMPARE(backend.openDevices(), 0);
    }

    void monitorEndsWhenTheMouseIsGone()
    {
        RecordingBackend backend;
        backend.addMouseInterfaces();
        backend.setStallSleepCapMs(5);
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.enumerateDevices(shippedDeviceRows());
        // QTest::ignoreMessage also fails the test if this message is never logged, so it checks
        // that the monitor logs the removal.
        QTest::ignoreMessage(QtDebugMsg, "Device removed");
        hid.startMonitor(1);
        QVERIFY(waitFor([&] { return backend.count(Transfer::Read) >= 1; }));
        // Unplugged: the open handle fails its reads, and it does not open again.
        backend.setOpenFails(true);
        backend.setFailOnTransfer(1, true);
        QVERIFY(waitFor([&] { return !hid.isMonitorRunning(); }));
        QCOMPARE(backend.openDevices(), 0);
        hid.stopMonitor();
        // The removal clears only the event path; the command path is kept.
        QVERIFY(hid.deviceRecords().at(1).eventPath.isEmpty());
        QCOMPARE(hid.deviceRecords().at(1).commandPath, QStringLiteral("cmd"));
    }

    // A read that fails at once while the interface still opens must not spin the task.
    void monitorPacesFailingReads()
    {
        RecordingBackend backend;
        backend.addMouseInterfaces();
        backend.setFailOnTransfer(1, true);
        Hid_Thread hid;
        hid.setBackend(&backend);
        hid.enumerateDevices(shippedDeviceRows());
        hid.startMonitor(1);
        // At most two reads are allowed in 300 ms, so a read that fails at once is followed by a
        // wait rather than an immediate retry.
        QTest::qWait(300);
        hid.stopMonitor();
        QVERIFY2(backend.count(Transfer::Read) <= 2,
                 qPrintable(QString::number(backend.count(Transfer::Read))));
    }

    // VirtualMouse's event reads block for their full timeout, so stopMonitor must finish within
    // one read timeout plus 300 ms: at most it waits out the read in progress.
    void stopMonitorIsPrompt()
    {
        VirtualMouse mouse; // its event reads wait their full bound
        Hid_Thread hid;
        hid.setBackend(&mouse);
        hid.enumerateDevices(shippedDeviceRows());
        hid.startMonitor(1);
        QTest::qWait(50);
        QElapsedTimer t;
        t.start();
        hid.stopMonitor();
        QVERIFY(t.elapsed() < Hid_Thread::kMonitorReadTimeoutMs + 300);
        QVERIFY(!hid.isMonitorRunning());
    }

    // With the monitor running, a settling wait ends after one period. The period is longer
    // than the true one so that a monitor kept waiting by a busy machine still sees the
    // report within it, and a late wake of the sleeper stays far from a second period.
    void monitorShortensTheSettlingWait()
    {
        constexpr int kPeriod = 160;
        VirtualMouse mouse;
        Hid_Thread hid;
        hid.setSettlePeriod(kPeriod);
        hid.setBackend(&mouse);
        hid.enumerateDevices(shippedDeviceRows());
        // The settling wait below applies to the mouse row, so the current device is set to row 1.
        hid.currentDevice = 1;
        hid.startMonitor(1);
        QTest::qWait(20);
        // Bytes 0 and 1 are set and byte 7 holds the checksum hidCS computes over the block, so
        // the exchange carries a block with a matching checksum.
        hid.commandBlock[0] = 0x0b;
        hid.commandBlock[1] = 0x02;
        hid.commandBlock[7] = hid.hidCS(hid.commandBlock);
        hid.transportIdle = false;
        QElapsedTimer t;
        t.start();
        QVERIFY(hid.sendExchange(0, true));
        const qint64 took = t.elapsed();
        hid.stopMonitor();
        // With kPeriod at 160 the time must be at least 160 ms and under 290 ms: the wait ended
        // within one period, with 30 ms of margin before a second.
        QVERIFY2(took >= kPeriod && took < 2 * kPeriod - 30, qPrintable(QString::number(took)));
    }

    // Checks on the GUI thread replace the list while exchanges and the monitor run.
    void checksDuringExchanges()
    {
        VirtualMouse mouse;
        Hid_Thread hid;
        hid.setBackend(&mouse);
        hid.setConfigPath(config(""));
        // Each sleep takes 1 ms, which keeps 200 rounds of exchanges short.
        hid.setSleeper([](int) { QThread::msleep(1); });
        hid.enumerateDevices(shippedDeviceRows());
        hid.startMonitor(1);
        for (int round = 0; round < 200; ++round) {
            // The transport is acquired before every exchange is started, and the exchange then
            // runs while the list is rebuilt on this thread.
            QVERIFY(hid.acquireTransport());
            hid.commandBlock[0] = 0x13;
            hid.commandBlock[1] = 1;
            hid.commandBlock[2] = 0x80;
            hid.startSendExchange(128, true);
            hid.enumerateDevices(shippedDeviceRows());
            hid.swichCurDevice(1);
            // Every 50th round the list is emptied by enumerating an empty table while an exchange
            // may still be running.
            if (round % 50 == 0)
                hid.enumerateDevices({});
        }
        // All 200 exchanges must finish within 5 s, leaving the transport idle after the monitor
        // stops.
        QVERIFY(hid.waitForIdle(5000));
        hid.stopMonitor();
        QVERIFY(hid.transportIdle);
    }
};

// QTEST_MAIN creates the application object that the linked Qt modules call for, then runs every
// private slot in order, each _data slot feeding its test.
QTEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"
