// The virtual mouse at transport level: its interfaces, the scrambling it undoes and
// applies, bulk framing, the settle report, and each of its faults.
#include "blockscrambler.h"
#include "devicerows.h"
#include "devicetable.h"
#include "firmwaremodel.h"
#include "hid_thread.h"
#include "virtualmouse.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QQueue>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

namespace
{

// Records what reaches the firmware and answers from fixed data.
class ScriptedFirmware : public FirmwareModel
{
public:
    // Each 8-byte command block the firmware received, in arrival order; the tests compare these
    // with plain blocks, so they hold what is left after the mouse undoes any scrambling.
    QList<QByteArray> commands;
    QList<QByteArray> bulkOut;
    // nextBulkIn dequeues from here, and an empty queue means no bulk data is ready.
    QQueue<QByteArray> bulkIn;
    // Sent in answer to the next command block, the way the mouse answers a bulk get.
    QList<QByteArray> bulkInAfterCommand;
    // Copied whole into every answer, whatever command came before.
    QByteArray answerBlock = QByteArray::fromHex("9108000000000066");

    // Moves the pending bulkInAfterCommand blocks into bulkIn only when a command arrives, so data
    // staged for a get cannot be read before the get command reaches the firmware.
    void onCommand(const unsigned char block[8]) override
    {
        commands.append(QByteArray(reinterpret_cast<const char*>(block), 8));
        for (const QByteArray& b : qAsConst(bulkInAfterCommand))
            bulkIn.enqueue(b);
        bulkInAfterCommand.clear();
    }
    void answer(unsigned char block[8]) override { std::memcpy(block, answerBlock.constData(), 8); }
    void onBulkOut(const unsigned char* data, int length) override
    {
        bulkOut.append(QByteArray(reinterpret_cast<const char*>(data), length));
    }
    bool nextBulkIn(unsigned char* data, int length) override
    {
        if (bulkIn.isEmpty())
            return false;
        // leftJustified pads a short block with zeros up to length; a longer block is cut to
        // length bytes because memcpy copies only that many.
        std::memcpy(data, bulkIn.dequeue().leftJustified(length, '\0').constData(), size_t(length));
        return true;
    }
};

const unsigned char kCode[8] = {0, '2', '8', '4', '6', '1', '3', 0};

// Returns a scrambled copy, since the block is taken by value; the tests use it to build the bytes
// expected on the wire for a given code.
QByteArray scrambled(QByteArray block, const unsigned char code[8] = kCode)
{
    BlockScrambler::scramble(reinterpret_cast<unsigned char*>(block.data()), code);
    return block;
}

// Prepends report id 0, turning an 8-byte block into the 9-byte feature report the command
// interface takes.
QByteArray report(const QByteArray& block)
{
    return QByteArray(1, '\0') + block;
}

int send(HidDevice* d, const QByteArray& r)
{
    return d->sendFeatureReport(reinterpret_cast<const unsigned char*>(r.constData()),
                                size_t(r.size()));
}

// Reads one 9-byte feature report and returns the 8-byte block without its report id, but only
// when all 9 bytes came back; otherwise it returns an empty array, and the raw count goes out
// through result so fault tests can see the -1.
QByteArray getAnswer(HidDevice* d, int* result = nullptr)
{
    unsigned char buf[9] = {};
    const int n = d->getFeatureReport(buf, 9);
    if (result)
        *result = n;
    return n == 9 ? QByteArray(reinterpret_cast<char*>(buf) + 1, 8) : QByteArray();
}

int write(HidDevice* d, const QByteArray& frame)
{
    return d->write(reinterpret_cast<const unsigned char*>(frame.constData()),
                    size_t(frame.size()));
}

} // namespace

class TestVirtualMouse : public QObject
{
    Q_OBJECT

    std::unique_ptr<VirtualMouse> m_mouse;
    ScriptedFirmware m_fw;

private slots:
    // Runs before every test: it puts the process-wide isEncode and SecrecyCode back because the
    // scrambling tests change them, builds a fresh mouse with no faults set, and resets the
    // recorder before handing its address to the mouse.
    void init()
    {
        isEncode = false;
        std::memcpy(SecrecyCode, kCode, 8);
        m_mouse.reset(new VirtualMouse);
        m_fw = ScriptedFirmware();
        m_mouse->setFirmware(&m_fw);
    }

    // The mouse shows exactly two interfaces for its own ids: the command path on usage page
    // 0xff00 and the event path on 0xff01. Any other id pair enumerates nothing, and an unknown
    // path opens nothing.
    void interfaces()
    {
        const QList<HidInterfaceInfo> list =
            m_mouse->enumerate(VirtualMouse::kVendorId, VirtualMouse::kProductId);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).path, VirtualMouse::kCommandPath);
        QCOMPARE(list.at(0).usagePage, quint16(0xff00));
        QCOMPARE(list.at(0).usage, quint16(0xff00));
        QCOMPARE(list.at(1).path, VirtualMouse::kEventPath);
        QCOMPARE(list.at(1).usagePage, quint16(0xff01));
        QCOMPARE(list.at(1).usage, quint16(0xff01));
        QVERIFY(m_mouse->enumerate(0x04d9, 0x8008).isEmpty());
        QVERIFY(!m_mouse->open("elsewhere"));
        std::unique_ptr<HidDevice> d(m_mouse->open(VirtualMouse::kCommandPath));
        QVERIFY(d);
        QCOMPARE(d->setBlocking(true), 0);
    }

    // A mouse starts with a firmware model of its own; setting nullptr goes back to an internal
    // model instead of keeping the recorder.
    void ownFirmwareByDefault()
    {
        VirtualMouse mouse;
        QVERIFY(mouse.firmware() != nullptr);
        mouse.setFirmware(&m_fw);
        QCOMPARE(mouse.firmware(), static_cast<FirmwareModel*>(&m_fw));
        mouse.setFirmware(nullptr);
        QVERIFY(mouse.firmware() != &m_fw);
    }

    void scrambling_data()
    {
        QTest::addColumn<bool>("encode");
        QTest::addColumn<QByteArray>("givenCode"); // empty: the process-wide code
        QTest::newRow("plain") << false << QByteArray();
        QTest::newRow("process code") << true << QByteArray();
        QTest::newRow("given code") << true << QByteArray("Zq9!x0");
    }
    void scrambling()
    {
        QFETCH(bool, encode);
        QFETCH(QByteArray, givenCode);
        isEncode = encode;
        unsigned char code[8] = {};
        if (givenCode.isEmpty()) {
            std::memcpy(code, kCode, 8);
        } else {
            // A given code of six characters fills bytes 1 to 6 of the expected code, and bytes 0
            // and 7 stay zero, the same layout as kCode.
            m_mouse->setCode(givenCode);
            std::memcpy(code + 1, givenCode.constData(), 6);
        }
        std::unique_ptr<HidDevice> d(m_mouse->open(VirtualMouse::kCommandPath));
        const QByteArray block = QByteArray::fromHex("0b020000000000f2");
        // A result of 9 means the whole report was taken; whatever the scrambling, the firmware
        // must see the plain block, and the answer must come back scrambled with the same code.
        QCOMPARE(send(d.get(), report(encode ? scrambled(block, code) : block)), 9);
        QCOMPARE(m_fw.commands.size(), 1);
        QCOMPARE(m_fw.commands.at(0).toHex(), block.toHex());
        const QByteArray wire = getAnswer(d.get());
        QCOMPARE(wire.toHex(),
                 (encode ? scrambled(m_fw.answerBlock, code) : m_fw.answerBlock).toHex());
    }

    void bulk()
    {
        std::unique_ptr<HidDevice> d(m_mouse->open(VirtualMouse::kCommandPath));
        // A bulk frame is 33 bytes: report id 0 followed by 32 data bytes. Only the 32 data bytes
        // reach the firmware.
        QByteArray frame(33, '\0');
        for (int i = 1; i < 33; ++i)
            frame[i] = char(i);
        QCOMPARE(write(d.get(), frame), 33);
        QCOMPARE(m_fw.bulkOut.size(), 1);
        QCOMPARE(m_fw.bulkOut.at(0), frame.mid(1));
        // Frames of another size, or with another report id, are refused.
        QCOMPARE(write(d.get(), frame.left(32)), -1);
        QCOMPARE(write(d.get(), QByteArray(65, '\0')), -1);
        frame[0] = 1;
        QCOMPARE(write(d.get(), frame), -1);
        QCOMPARE(m_fw.bulkOut.size(), 1);

        m_fw.bulkIn.enqueue(QByteArray(32, '\x5a'));
        unsigned char in[33] = {};
        // Reads hand back the 32 data bytes with no report id in front.
        QCOMPARE(d->readTimeout(in, 33, 100), 32);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(in), 32), QByteArray(32, '\x5a'));
        QElapsedTimer t;
        t.start();
        // With the queue empty, the read waits out the whole 80 ms and returns 0; checking against
        // 75 leaves room for timer granularity.
        QCOMPARE(d->readTimeout(in, 33, 80), 0);
        QVERIFY(t.elapsed() >= 75);
    }

    void settleReport()
    {
        // After each command, the event interface sends one 4-byte report once this delay has
        // passed. The 15 to 400 ms bounds below allow for timer slack around the 20 ms.
        m_mouse->setSettleDelayMs(20);
        std::unique_ptr<HidDevice> evt(m_mouse->open(VirtualMouse::kEventPath));
        std::unique_ptr<HidDevice> cmd(m_mouse->open(VirtualMouse::kCommandPath));
        unsigned char r[4] = {};
        QCOMPARE(evt->readTimeout(r, 4, 50), 0); // nothing happened yet

        QElapsedTimer t;
        t.start();
        QCOMPARE(send(cmd.get(), report(QByteArray::fromHex("0b020000000000f2"))), 9);
        QCOMPARE(evt->readTimeout(r, 4, 500), 4);
        QVERIFY2(t.elapsed() >= 15 && t.elapsed() < 400, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(QByteArray(reinterpret_cast<char*>(r), 4), QByteArray::fromHex("04040000"));
        QCOMPARE(evt->readTimeout(r, 4, 30), 0); // one report per command
        // The event interface carries no command traffic.
        QCOMPARE(send(evt.get(), report(QByteArray(8, '\0'))), -1);
    }

    void absent()
    {
        // An absent mouse neither enumerates nor opens; making it present again restores opening.
        m_mouse->setPresent(false);
        QVERIFY(m_mouse->enumerate(VirtualMouse::kVendorId, VirtualMouse::kProductId).isEmpty());
        QVERIFY(!m_mouse->open(VirtualMouse::kCommandPath));
        m_mouse->setPresent(true);
        QVERIFY(m_mouse->open(VirtualMouse::kCommandPath) != nullptr);
    }

    void unplugAfterTransfers()
    {
        std::unique_ptr<HidDevice> d(m_mouse->open(VirtualMouse::kCommandPath));
        // Two transfers succeed, and the third fails with -1 and unplugs the mouse. After that,
        // gets also fail, and the firmware has seen only the first two commands.
        m_mouse->setUnplugAfter(2);
        const QByteArray r = report(QByteArray::fromHex("0b020000000000f2"));
        QCOMPARE(send(d.get(), r), 9);
        QCOMPARE(send(d.get(), r), 9);
        QCOMPARE(send(d.get(), r), -1);
        int result = 0;
        getAnswer(d.get(), &result);
        QCOMPARE(result, -1);
        QVERIFY(!m_mouse->isPresent());
        QVERIFY(!m_mouse->open(VirtualMouse::kCommandPath));
        QVERIFY(m_mouse->enumerate(VirtualMouse::kVendorId, VirtualMouse::kProductId).isEmpty());
        QCOMPARE(m_fw.commands.size(), 2);
    }

    void unplugWakesAWaitingRead()
    {
        std::unique_ptr<HidDevice> evt(m_mouse->open(VirtualMouse::kEventPath));
        // The timer fires on the main thread while qWaitFor processes events, and the unplug must
        // wake the reader blocked in a 2000 ms read so that it returns -1 well before that
        // timeout.
        QTimer::singleShot(50, [this] { m_mouse->setPresent(false); });
        QElapsedTimer t;
        t.start();
        unsigned char r[4];
        int n = 0;
        QThread* reader = QThread::create([&] { n = evt->readTimeout(r, 4, 2000); });
        reader->start();
        QVERIFY(QTest::qWaitFor([&] { return reader->isFinished(); }, 3000));
        delete reader;
        QCOMPARE(n, -1);
        QVERIFY(t.elapsed() < 1500);
    }

    // The wire log holds the plain blocks and frames the mouse took, in order; refused
    // traffic is not in it.
    void wireLog()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wire.log"));
        m_mouse->setWireLog(path);
        std::unique_ptr<HidDevice> d(m_mouse->open(VirtualMouse::kCommandPath));
        const QByteArray block = QByteArray::fromHex("0b030000000000f1");
        // init has reset isEncode, so the block goes out plain; either way the log records the
        // plain block.
        QCOMPARE(send(d.get(), report(isEncode ? scrambled(block) : block)), 9);
        QByteArray frame(33, '\0');
        frame[1] = char(0x42);
        QCOMPARE(write(d.get(), frame), 33);
        QCOMPARE(write(d.get(), frame.left(10)), -1);
        // Logging is switched off before the file is read back.
        m_mouse->setWireLog(QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One line per accepted transfer: "cmd" with the hex of the 8-byte block, then "out" with
        // the hex of the 32 data bytes, here 0x42 followed by 31 zero bytes; the refused 10-byte
        // frame leaves no line.
        QCOMPARE(f.readAll(),
                 QByteArray("cmd 0b030000000000f1\nout 42") + QByteArray(31, '\0').toHex() + "\n");
    }

    void stalledReads()
    {
        m_mouse->setStallReads(true);
        m_fw.bulkIn.enqueue(QByteArray(32, '\x01'));
        std::unique_ptr<HidDevice> d(m_mouse->open(VirtualMouse::kCommandPath));
        unsigned char in[33];
        QElapsedTimer t;
        t.start();
        // While reads are stalled, queued data is held back and the read returns 0 after the full
        // timeout. The second read shows that the stall did not consume the block.
        QCOMPARE(d->readTimeout(in, 33, 120), 0);
        QVERIFY(t.elapsed() >= 115);
        m_mouse->setStallReads(false);
        QCOMPARE(d->readTimeout(in, 33, 120), 32);
    }

    void writeErrors()
    {
        m_mouse->setWriteErrors(true);
        std::unique_ptr<HidDevice> d(m_mouse->open(VirtualMouse::kCommandPath));
        // With write errors on, sends and bulk writes fail and nothing reaches the firmware, while
        // feature-report gets still return all 9 bytes.
        QCOMPARE(send(d.get(), report(QByteArray(8, '\0'))), -1);
        QCOMPARE(write(d.get(), QByteArray(33, '\0')), -1);
        QVERIFY(m_fw.commands.isEmpty());
        QVERIFY(m_fw.bulkOut.isEmpty());
        int result = 0;
        getAnswer(d.get(), &result);
        QCOMPARE(result, 9); // reads still work
    }

    void latency()
    {
        m_mouse->setLatencyMs(30);
        std::unique_ptr<HidDevice> d(m_mouse->open(VirtualMouse::kCommandPath));
        QElapsedTimer t;
        t.start();
        send(d.get(), report(QByteArray(8, '\0')));
        getAnswer(d.get());
        // Each transfer is delayed by 30 ms, so a send plus a get take at least 60 ms, and
        // transferCount counts both.
        QVERIFY2(t.elapsed() >= 60, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(m_mouse->transferCount(), 2);
    }

    // The transport and the mouse agree on the wire format, scrambled or not.
    void transportRoundTrip_data()
    {
        QTest::addColumn<bool>("encode");
        QTest::newRow("plain") << false;
        QTest::newRow("scrambled") << true;
    }
    void transportRoundTrip()
    {
        QFETCH(bool, encode);
        isEncode = encode;
        Hid_Thread hid;
        hid.setBackend(m_mouse.get());
        // A no-op sleeper keeps the transport's waits from slowing the test.
        hid.setSleeper([](int) {});
        hid.enumerateDevices(shippedDeviceRows());
        hid.currentDevice = 1;

        const uchar set[7] = {0x13, 0x02, 0x80, 0, 0, 0, 0};
        std::memcpy(hid.commandBlock, set, 7);
        // Byte 7 is the checksum hidCS computes over the first seven bytes, so the block is valid
        // for the transport.
        hid.commandBlock[7] = hid.hidCS(hid.commandBlock);
        const QByteArray plainSet(reinterpret_cast<char*>(hid.commandBlock), 8);
        for (int i = 0; i < 128; ++i)
            hid.payloadBuffer[i] = uchar(255 - i);
        const QByteArray macro(reinterpret_cast<char*>(hid.payloadBuffer), 128);
        // The exchange is started from a busy transport; the fault test checks that a failed
        // exchange leaves it idle again.
        hid.transportIdle = false;
        // A 128-byte payload goes out as the command block followed by four 32-byte bulk frames,
        // which joined back together equal the payload.
        QVERIFY(hid.sendExchange(128, true));
        QCOMPARE(m_fw.commands.value(0).toHex(), plainSet.toHex());
        QCOMPARE(m_fw.bulkOut.size(), 4);
        QCOMPARE(m_fw.bulkOut.join(), macro);

        // Staged so the two 32-byte frames become readable only after the get command has arrived.
        m_fw.bulkInAfterCommand << macro.left(32) << macro.mid(32, 32);
        // The whole buffer is cleared so that received bytes cannot be left over from the set
        // payload.
        std::memset(hid.payloadBuffer, 0, 512);
        const uchar get[7] = {0x91, 0, 0, 0, 0, 0, 0};
        std::memcpy(hid.commandBlock, get, 7);
        hid.commandBlock[7] = hid.hidCS(hid.commandBlock);
        hid.transportIdle = false;
        // Receiving 64 bytes reads the two staged frames; the firmware's answer block must land in
        // answerBlock unchanged.
        QVERIFY(hid.receiveExchange(64));
        QCOMPARE(m_fw.commands.value(1).toHex(), QByteArray::fromHex("910000000000006e").toHex());
        QCOMPARE(QByteArray(reinterpret_cast<char*>(hid.answerBlock), 8).toHex(),
                 m_fw.answerBlock.toHex());
        QCOMPARE(QByteArray(reinterpret_cast<char*>(hid.payloadBuffer), 64), macro.left(64));
    }

    void transportSeesTheFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("absent") << "absent";
        QTest::newRow("unplugged mid-payload") << "unplug";
        QTest::newRow("write errors") << "write";
    }
    // Each fault must make sendExchange fail and return the transport to idle. At most one bulk
    // frame may reach the firmware, since an unplug after two transfers lets the command block and
    // one frame through.
    void transportSeesTheFaults()
    {
        QFETCH(QString, fault);
        Hid_Thread hid;
        hid.setBackend(m_mouse.get());
        hid.setSleeper([](int) {});
        hid.enumerateDevices(shippedDeviceRows());
        hid.currentDevice = 1;
        if (fault == QLatin1String("absent"))
            m_mouse->setPresent(false);
        else if (fault == QLatin1String("unplug"))
            m_mouse->setUnplugAfter(2);
        else
            m_mouse->setWriteErrors(true);
        hid.commandBlock[0] = 0x12;
        hid.transportIdle = false;
        QVERIFY(!hid.sendExchange(64, true));
        QVERIFY(hid.transportIdle);
        QVERIFY(m_fw.bulkOut.size() < 2);
    }
};

QTEST_MAIN(TestVirtualMouse)
#include "tst_virtualmouse.moc"
