/*
 * Tests DeviceBridge, which takes page calls, keeps their values in the current slot of a
 * ProfileStore and passes commands to a HID transport, and which answers reads either from that
 * profile or by asking the device. Each test starts from a fresh temporary directory, WireFixture
 * and bridge built by init and makeBridge. The WireFixture records every exchange and every sent
 * block with its payload, so a test can check what left and in what order. Most tests are
 * data-driven: a _data slot adds rows, and std::function columns carry the bridge call each row
 * makes. A few tests drive the bridge through a real command transport or through the view host's
 * script documents.
 */
#include "commandfixture.h"
#include "devicebridge.h"
#include "myqquickview.h"
#include "pointersettings.h"
#include "profilestore.h"
#include "shellfixture.h"
#include "wirefixture.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

using Set = DeviceBridge::Set;
using Get = DeviceBridge::Get;
using BridgeOp = std::function<void(DeviceBridge&)>;
using BridgeRead = std::function<QVariant(DeviceBridge&)>;
// These declarations let the std::function aliases be QTest columns, so addColumn and QFETCH can
// carry a bridge call per row.
Q_DECLARE_METATYPE(BridgeOp)
Q_DECLARE_METATYPE(BridgeRead)

namespace
{

// Consecutive ints starting at from, for example numbers(100, 3) gives 100, 101, 102; a count of
// zero or less gives an empty list.
QVariantList numbers(int from, int count)
{
    QVariantList l;
    for (int i = 0; i < count; ++i)
        l.append(from + i);
    return l;
}

// 00 01 .. ff 00 01 ..: the low bytes of numbers(0, n).
QByteArray countingBytes(int n)
{
    QByteArray b;
    // Masking with 0xFF wraps at 256, so 512 bytes hold the run 00..ff twice, matching a bridge
    // that keeps only the low 8 bits of each entry.
    for (int i = 0; i < n; ++i)
        b.append(char(i & 0xFF));
    return b;
}

// Int zeros, the kind the bridge's failed device reads are expected to return, so sameValueAndKind
// can compare them.
QVariantList zeros(int count)
{
    return QVariantList(QVector<QVariant>(count, 0).toList());
}

// Each entry stays a QString, the kind the profile returns for keys it reads back as text.
QVariantList strings(const QStringList& l)
{
    QVariantList out;
    for (const QString& s : l)
        out.append(s);
    return out;
}

// Entries are uint rather than int, which matters because sameValueAndKind treats 4u and 4 as
// different.
QVariantList unsignedList(std::initializer_list<uint> l)
{
    QVariantList out;
    for (uint v : l)
        out.append(v);
    return out;
}

// A block as the transport builds it: the seven bytes given, then the checksum.
QByteArray block(const char* hex7)
{
    // leftJustified with truncation pads a short input with zero bytes up to seven and cuts a
    // longer one down to seven.
    QByteArray b = QByteArray::fromHex(hex7).leftJustified(7, '\0', true);
    // The checksum is the low byte of the complemented byte sum: block("0104") sums 1 + 4 = 5, and
    // ~5 & 0xFF = 0xFA, giving 01 04 00 00 00 00 00 fa, whose eight bytes add up to 0xFF.
    uint sum = 0;
    for (char c : b)
        sum += uchar(c);
    return b + char(~sum & 0xFF);
}

// QVariant's == converts between kinds ("3" equals 3), so the kinds are compared as well.
bool sameValueAndKind(const QVariant& a, const QVariant& b)
{
    // Lists are compared entry by entry, since QVariantList equality would let a text "3" match
    // the number 3 inside the list.
    if (a.userType() == QMetaType::QVariantList || b.userType() == QMetaType::QVariantList) {
        const QVariantList la = a.toList(), lb = b.toList();
        // A QVariantList against any other kind (a QStringList included) fails here, as does a
        // length mismatch.
        if (a.userType() != b.userType() || la.size() != lb.size())
            return false;
        for (int i = 0; i < la.size(); ++i)
            if (!sameValueAndKind(la.at(i), lb.at(i)))
                return false;
        return true;
    }
    // Scalars must agree in kind before value, so uint 4 and int 4 count as different.
    return a.userType() == b.userType() && a == b;
}

} // namespace

// Fixture members are owned by unique_ptr and rebuilt by init for each test function and each data
// row.
class TstDeviceBridge : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The bridge is given a raw pointer to this store, so the bridge must always be destroyed
    // first.
    std::unique_ptr<ProfileStore> m_store;
    std::unique_ptr<DeviceBridge> m_bridge;
    // Holds the transport whose address the bridge is given in makeBridge, so it must outlive the
    // bridge.
    std::unique_ptr<WireFixture> m_wire;

    // A slot file written as text before the store opens it, as the program finds it.
    void writeSlotFile(const QByteArray& text)
    {
        // The bridge goes before the store it points into; destroying the store writes its file,
        // and that happens before the text below replaces it, so the text is what the new store
        // reads.
        m_bridge.reset();
        m_store.reset();
        QFile f(m_dir->filePath("p1.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        // A new store opens the directory and so reads the text just written.
        makeBridge();
    }
    void makeBridge()
    {
        // The store keeps its slot files in the temporary directory, so each test starts without
        // profile values.
        m_store.reset(new ProfileStore(m_dir->path()));
        m_bridge.reset(new DeviceBridge(m_store.get()));
        // Without this call the bridge has no transport; withoutTransport checks what that leaves.
        m_bridge->setHid(&m_wire->hid);
    }

private slots:
    // A new directory and wire per test function or data row keep values and recorded traffic from
    // leaking between rows.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_wire.reset(new WireFixture);
        makeBridge();
    }
    // Teardown runs in dependency order: bridge, then store (which writes into the directory),
    // then wire, then the directory.
    void cleanup()
    {
        m_bridge.reset();
        m_store.reset();
        m_wire.reset();
        m_dir.reset();
    }

    // Each row gives a list and the four bytes listToBytes must write for it.
    void listToBytes_data()
    {
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<QByteArray>("bytes"); // 4 bytes

        QTest::newRow("integers") << QVariantList{1, 2, 254, 255}
                                  << QByteArray::fromHex("0102feff");
        // Text entries are read as decimal numbers.
        QTest::newRow("numeric texts by decimal value")
            << QVariantList{"10", "255", "0", "16"} << QByteArray::fromHex("0aff0010");
        // Only the low byte is kept: 256 gives 00, 257 gives 01, -1 gives ff and 0x1234 gives 34.
        QTest::newRow("low 8 bits")
            << QVariantList{256, 257, -1, 0x1234} << QByteArray::fromHex("0001ff34");
        QTest::newRow("whole doubles as the documents pass them")
            << QVariantList{3.0, 128.0, 0.0, 7.0} << QByteArray::fromHex("03800007");
        QTest::newRow("short list padded with 0")
            << QVariantList{9} << QByteArray::fromHex("09000000");
        QTest::newRow("empty list") << QVariantList{} << QByteArray::fromHex("00000000");
        QTest::newRow("extra entries ignored")
            << QVariantList{1, 2, 3, 4, 5, 6} << QByteArray::fromHex("01020304");
        // "0x10" is not read as hex, so it gives 0 like the other non-numbers.
        QTest::newRow("text that is no number gives 0")
            << QVariantList{"x", "", "12", "0x10"} << QByteArray::fromHex("00000c00");
    }
    void listToBytes()
    {
        QFETCH(QVariantList, list);
        QFETCH(QByteArray, bytes);
        uchar buf[4];
        // Filling with 0xEE first exposes any byte the call leaves unwritten, which the padding
        // rows depend on.
        std::memset(buf, 0xEE, sizeof buf);
        DeviceBridge::listToBytes(list, buf, 4);
        QCOMPARE(QByteArray(reinterpret_cast<char*>(buf), 4), bytes);
    }

    // Rows give the colour type sent as the parameter, the list from the page and the payload the
    // bridge must send.
    void ledColours_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<QByteArray>("payload");

        // Type 2 packs two stage indexes per byte, the first in the low nibble: 1 and 2 become
        // 0x21, 3 and 4 become 0x43.
        QTest::newRow("stage indexes packed two to a byte")
            << 2 << QVariantList{1, 2, 3, 4, 5, 6, 7, 8} << QByteArray::fromHex("21436587");
        QTest::newRow("indexes as texts")
            << 2 << QVariantList{"15", "0", "0", "15", "10", "11", "12", "13"}
            << QByteArray::fromHex("0ff0badc");
        // The first entry 0x1F keeps only its low nibble F and the second entry 0x12 its low
        // nibble 2, shifted high, so the first byte is 0x2F.
        QTest::newRow("only the low nibble of an odd stage, high nibble of even stage truncated")
            << 2 << QVariantList{0x1F, 0x12, 0, 0, 0, 0, 0, 0} << QByteArray::fromHex("2f000000");
        QTest::newRow("short index list padded with 0")
            << 2 << QVariantList{1, 2, 3} << QByteArray::fromHex("21030000");
        // Types 0 and 1 send one byte per entry, 24 bytes in all.
        QTest::newRow("palette colours go unpacked")
            << 0 << numbers(1, 24)
            << QByteArray::fromHex("0102030405060708090a0b0c0d0e0f101112131415161718");
        QTest::newRow("stage colours go unpacked")
            << 1 << numbers(100, 24)
            << QByteArray::fromHex("6465666768696a6b6c6d6e6f707172737475767778797a7b");
        // Type 7 sends its three entries and 21 zero bytes, still 24 in total.
        QTest::newRow("unknown type sends 24 bytes")
            << 7 << numbers(0, 3) << QByteArray::fromHex("000102") + QByteArray(21, '\0');
        QTest::newRow("more than 24 entries: the rest is ignored")
            << 0 << numbers(1, 30)
            << QByteArray::fromHex("0102030405060708090a0b0c0d0e0f101112131415161718");
    }
    void ledColours()
    {
        QFETCH(int, type);
        QFETCH(QVariantList, list);
        QFETCH(QByteArray, payload);

        // The type goes as the single parameter byte and the list as the values to pack.
        m_bridge->set(Set::LED8StageColor, {uchar(type)}, list);

        const QList<WireFixture::Sent> sent = m_wire->sets();
        // The block begins with the command, the type and the payload length, for example 10 02 04
        // for type 2.
        QCOMPARE(sent.size(), 1);
        // 10 <type> <payload length> ..
        QCOMPARE(sent[0].block.left(3).toHex(),
                 (QByteArray::fromHex("10") + char(type) + char(payload.size())).toHex());
        // Both sides go through WireFixture::padded, so the packed payload is compared as the
        // fixture records it.
        QCOMPARE(sent[0].payload.toHex(), WireFixture::padded(payload).toHex());
        // The profile keeps the list as the page gave it, not the packed bytes.
        QCOMPARE(m_store->value("color_Q7/type" + QString::number(type)).toList(), list);
    }

    // Rows give the current device and whether the profile should take the new rate.
    void reportRate_data()
    {
        QTest::addColumn<uint>("device");
        QTest::addColumn<bool>("stored");

        QTest::newRow("mouse keeps the rate") << 1u << true;
        QTest::newRow("keyboard does not") << 0u << false;
        QTest::newRow("unknown device does not") << 5u << false;
    }
    void reportRate()
    {
        QFETCH(uint, device);
        QFETCH(bool, stored);
        // A preset of 2 tells a kept 4 apart from an untouched profile.
        m_store->setValue("sensor/reportRate_Q7", 2u);
        // currentDevice picks which device record the transport addresses.
        m_wire->hid.currentDevice = device;

        m_bridge->set(Set::ReportRate, {4});

        QCOMPARE(m_store->value("sensor/reportRate_Q7").toUInt(), stored ? 4u : 2u);
        // Sent whatever the device; only the mouse's record has an interface to take it.
        const QList<WireFixture::Exchange> ran = m_wire->exchanges();
        // One exchange in every row: block("0104") carries the rate 4, and only the mouse's
        // exchange succeeds.
        QCOMPARE(ran.size(), 1);
        QCOMPARE(ran[0].block.toHex(), block("0104").toHex());
        QCOMPARE(ran[0].ok, device == 1);
        // A sent block is recorded only when its exchange succeeded, which here is the mouse
        // alone.
        QCOMPARE(m_wire->sets().size(), device == 1 ? 1 : 0);
    }

    // Rows give the device, the starting slot, the requested slot, the slot expected afterwards
    // and the byte sent with command 02.
    void currentProfile_data()
    {
        QTest::addColumn<uint>("device");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("current");
        QTest::addColumn<QByteArray>("sent"); // parameter of 02H; empty: nothing sent

        QTest::newRow("mouse switches without a command") << 1u << 0 << 3 << 3 << QByteArray();
        QTest::newRow("keyboard switches and tells the device")
            << 0u << 0 << 9 << 9 << QByteArray::fromHex("09");
        QTest::newRow("same slot: nothing") << 0u << 4 << 4 << 4 << QByteArray();
        QTest::newRow("negative index changes nothing") << 0u << 2 << -1 << 2 << QByteArray();
        // Valid slots stop at 9, so 10 is rejected like a negative index.
        QTest::newRow("index 10 changes nothing") << 0u << 2 << 10 << 2 << QByteArray();
        QTest::newRow("large index changes nothing") << 1u << 5 << 1000 << 5 << QByteArray();
        // 257 has low byte 1, a valid slot, yet it is rejected, so the range is checked on the
        // full int before any narrowing.
        QTest::newRow("index whose low byte is a slot changes nothing")
            << 0u << 0 << 257 << 0 << QByteArray();
    }
    void currentProfile()
    {
        QFETCH(uint, device);
        QFETCH(int, start);
        QFETCH(int, request);
        QFETCH(int, current);
        QFETCH(QByteArray, sent);
        // The starting slot must be accepted by the store, or the row tests nothing.
        QVERIFY(m_store->setCurrentProfile(start));
        m_wire->hid.currentDevice = device;

        m_bridge->ui_02H_SetCurrentProfile(request);

        QCOMPARE(m_store->currentProfile(), current);
        // The keyboard's record has no interface here: the transport builds and tries the
        // command, and reports it failed.
        const QList<WireFixture::Exchange> ran = m_wire->exchanges();
        // Rejected requests, unchanged slots and mouse switches make no exchange.
        if (sent.isEmpty()) {
            QVERIFY(ran.isEmpty());
        } else {
            QCOMPARE(ran.size(), 1);
            QCOMPARE(ran[0].command, 0x02);
            // The slot goes in the byte after the command byte.
            QCOMPARE(ran[0].block.mid(1, 1), sent);
        }
    }

    // After a switch, sets and gets go to the new slot, while the earlier slot keeps its own
    // value; the test starts in slot 0, which is where the 3 is found again.
    void profileSwitchRedirectsStores()
    {
        m_bridge->set(Set::CurrentDPIStage, {3});
        m_bridge->ui_02H_SetCurrentProfile(6);
        m_bridge->set(Set::CurrentDPIStage, {5});
        QCOMPARE(m_bridge->get(Get::CurrentDPIStage), QVariant(5));
        m_bridge->ui_02H_SetCurrentProfile(0);
        QCOMPARE(m_bridge->get(Get::CurrentDPIStage), QVariant(3));
        // Slot 6 holds the 5 under the same key the current slot uses, read directly from the
        // store.
        QCOMPARE(m_store->slot(6)->value("sensor/stage_Q7").toUInt(), 5u);
    }

    // Rows give a bridge call, the profile key it writes, the value expected there, the block sent
    // (empty when nothing goes out) and the payload.
    void storeThenSend_data()
    {
        QTest::addColumn<BridgeOp>("op");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("block"); // empty: nothing sent
        QTest::addColumn<QByteArray>("payload");

        // These resolutions are what the profile keeps, while the codes passed alongside are what
        // goes on the wire.
        const QVariantList dpiValues{500, 1000, 1500, 2000, 0, 0, 0, 0};
        QTest::newRow("0BH current stage")
            << BridgeOp([](DeviceBridge& b) { b.set(Set::CurrentDPIStage, {4}); })
            << "sensor/stage_Q7" << QVariant(4u) << block("0b04") << QByteArray();
        // Block 11 04 08 carries the stage count 4 and the payload length 8.
        QTest::newRow("11H stages: values kept, codes sent")
            << BridgeOp([=](DeviceBridge& b) {
                   b.set(Set::DPISet, {4}, {1, 3, 5, 7, 0x80, 0x80, 0x80, 0x80}, dpiValues);
               })
            << "sensor/dpi_Q7" << QVariant(dpiValues) << block("110408")
            << QByteArray::fromHex("0103050780808080");
        // Two codes are padded with zeros to the full eight bytes.
        QTest::newRow("11H short code list padded") << BridgeOp([=](DeviceBridge& b) {
            b.set(Set::DPISet, {2}, {1, 3}, dpiValues);
        }) << "sensor/dpi_Q7" << QVariant(dpiValues) << block("110208")
                                                    << QByteArray::fromHex("0103000000000000");
        // The 64 entries are kept four per key, so key 5 holds entries 20 to 23, that is 4 × 5 up
        // to 4 × 5 + 3.
        QTest::newRow("12H button matrix: slot 5")
            << BridgeOp([](DeviceBridge& b) { b.set(Set::ButtonMatrix, {}, numbers(0, 64)); })
            << "keydefine_Q7/5" << QVariant(QVariantList{20, 21, 22, 23}) << block("12014008")
            << countingBytes(64);
        // Key 15 holds entries 60 to 63, the last of the 64.
        QTest::newRow("12H button matrix: last slot")
            << BridgeOp([](DeviceBridge& b) { b.set(Set::ButtonMatrix, {}, numbers(0, 64)); })
            << "keydefine_Q7/15" << QVariant(QVariantList{60, 61, 62, 63}) << block("12014008")
            << countingBytes(64);
        // Five entries fill key 0 and start key 1 with 5, then pad it with zeros; the payload is 5
        // bytes plus 59 zeros, 64 in all.
        QTest::newRow("12H short matrix padded in the profile and on the wire")
            << BridgeOp([](DeviceBridge& b) {
                   b.set(Set::ButtonMatrix, {}, {1, 2, 3, 4, 5});
               })
            << "keydefine_Q7/1" << QVariant(QVariantList{5, 0, 0, 0}) << block("12014008")
            << QByteArray::fromHex("0102030405") + QByteArray(59, '\0');
        // The three parameters make the block (200 is 0xc8), the list is kept in the profile as it
        // came, and there is no payload.
        QTest::newRow("0DH lighting: page record kept, not sent") << BridgeOp([](DeviceBridge& b) {
            b.set(Set::RGBLedEffect, {3, 200, 2}, {}, QVariantList{2, 7, 1});
        }) << "color_Q7/ledEffect" << QVariant(QVariantList{2, 7, 1})
                                                                  << block("0d03c802")
                                                                  << QByteArray();
        // Key matrix entries are also kept four per key: key 125 holds entries 500 to 503, while
        // all 512 go out.
        QTest::newRow("0DH key matrix: last stored key")
            << BridgeOp([](DeviceBridge& b) { b.set(Set::KeyMatrix, {}, numbers(0, 512)); })
            << "keydefine/125" << QVariant(QVariantList{500, 501, 502, 503}) << block("0d000008")
            << countingBytes(512);
        // Entries from 504 on are sent but kept under no key.
        QTest::newRow("0DH key matrix: keys past 125 are not stored")
            << BridgeOp([](DeviceBridge& b) { b.set(Set::KeyMatrix, {}, numbers(0, 512)); })
            << "keydefine/126" << QVariant() << block("0d000008") << countingBytes(512);
        // The first parameter, 9, is sent but left out of the stored record, which keeps the other
        // five as uint.
        QTest::newRow("08H light type: option not kept") << BridgeOp([](DeviceBridge& b) {
            b.set(Set::LEDType, {9, 1, 2, 3, 4, 5});
        }) << "color/ledType" << QVariant(unsignedList({1, 2, 3, 4, 5}))
                                                         << block("08090102030405") << QByteArray();
        // The first parameter picks the key color/7, and the other three are stored as uint and
        // sent after a 00 byte.
        QTest::newRow("14H colour slot") << BridgeOp([](DeviceBridge& b) {
            b.set(Set::Color, {7, 255, 128, 0});
        }) << "color/7" << QVariant(unsignedList({255, 128, 0}))
                                         << block("140007ff8000") << QByteArray();
        // Parameter 3 picks the key; the payload is the two given bytes plus 510 zeros, 512 in
        // all.
        QTest::newRow("12H user picture sent")
            << BridgeOp([](DeviceBridge& b) {
                   b.set(Set::UserPicture, {3, 1}, {9, 8});
               })
            << "userPicture/3" << QVariant(QVariantList{9, 8}) << block("1200030801")
            << QByteArray::fromHex("0908") + QByteArray(510, '\0');
        // With option 255 the picture is stored but no exchange happens at all.
        QTest::newRow("12H user picture with option 255 kept only")
            << BridgeOp([](DeviceBridge& b) {
                   b.set(Set::UserPicture, {3, 255}, {9, 8});
               })
            << "userPicture/3" << QVariant(QVariantList{9, 8}) << QByteArray() << QByteArray();
    }
    // Every row is checked twice: the value at the moment the command waits to leave, and the
    // value after the call returns.
    void storeThenSend()
    {
        QFETCH(BridgeOp, op);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, payload);
        // What the profile holds at the moment the command leaves: the transport is held
        // as by a running exchange, so the command waits in its claim, and its first pause
        // looks at the profile and lets the claim through.
        QVariant atSend(QStringLiteral("not sent"));
        // With transportIdle false a command's claim of the transport waits and calls the sleeper
        // between tries.
        Hid_Thread& hid = m_wire->hid;
        hid.transportIdle = false;
        QThread* caller = QThread::currentThread();
        bool looked = false;
        hid.setSleeper([&](int) {
            // Only the first sleep on the test's own thread records the profile; sleeps on other
            // threads pass through.
            if (QThread::currentThread() == caller && !looked) {
                looked = true;
                atSend = m_store->value(key);
                // Releasing the transport here lets the waiting command go through on its next
                // try.
                hid.transportIdle = true;
            }
        });

        op(*m_bridge);
        // Reset in case the call never slept, as in rows that send nothing.
        hid.transportIdle = true;

        QVERIFY2(sameValueAndKind(m_store->value(key), value),
                 qPrintable(m_store->value(key).toString()));
        const QList<WireFixture::Sent> sent = m_wire->sets();
        // Rows without a block must leave no sent block and no attempted exchange.
        if (block.isEmpty()) {
            QVERIFY(sent.isEmpty());
            QVERIFY(m_wire->exchanges().isEmpty());
            return;
        }
        // If the sleeper never ran, atSend still holds the text "not sent", and the kind check
        // fails.
        QVERIFY2(sameValueAndKind(atSend, value), "the value is stored before the command");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].block.toHex(), block.toHex());
        QCOMPARE(sent[0].payload.toHex(), WireFixture::padded(payload).toHex());
    }

    // Values written through the bridge are checked in the INI file the store writes, then read
    // back through a new bridge.
    void storedValuesSurviveTheFile()
    {
        m_bridge->set(Set::DPISet, {4}, numbers(1, 8),
                      QVariantList{400, 800, 1600, 3200, 0, 0, 0, 0});
        m_bridge->set(Set::RGBLedEffect, {3, 200, 2}, {}, QVariantList{2, 7, 1});
        m_bridge->set(Set::ButtonMatrix, {}, numbers(0, 64));
        // The bridge goes first since it points into the store; destroying the store writes the
        // file.
        m_bridge.reset();
        m_store.reset(); // writes the file

        // The file is read as INI, where lists are saved as text lists.
        QSettings file(m_dir->filePath("p1.bin"), QSettings::IniFormat);
        QCOMPARE(file.value("sensor/dpi_Q7").toStringList(),
                 QStringList({"400", "800", "1600", "3200", "0", "0", "0", "0"}));
        // Key 2 holds entries 8 to 11 of the matrix, four per key.
        QCOMPARE(file.value("keydefine_Q7/2").toStringList(), QStringList({"8", "9", "10", "11"}));
        makeBridge();
        // The effect record reads back as uint even though the file holds text.
        QVERIFY(sameValueAndKind(m_bridge->get(Get::RGBLedEffect), unsignedList({2, 7, 1})));
    }

    // Rows give the slot file text, the device, the read and the value expected; the kind returned
    // depends on the key: uint lists for color_Q7, text lists for dpi, colour slots and light
    // type, ints for stage and rate.
    void gettersFromProfile_data()
    {
        QTest::addColumn<QByteArray>("file"); // slot file text
        QTest::addColumn<uint>("device");
        QTest::addColumn<BridgeRead>("read");
        QTest::addColumn<QVariant>("expected");

        const BridgeRead effect = [](DeviceBridge& b) { return b.get(Get::RGBLedEffect); };
        const BridgeRead dpi = [](DeviceBridge& b) { return b.get(Get::DPISet); };
        const BridgeRead stage = [](DeviceBridge& b) { return b.get(Get::CurrentDPIStage); };
        const BridgeRead rate = [](DeviceBridge& b) { return b.get(Get::ReportRate); };
        const BridgeRead colours2 = [](DeviceBridge& b) { return b.get(Get::LED8StageColor, {2}); };

        QTest::newRow("lighting record as numbers though the file holds text")
            << QByteArray("[color_Q7]\nledEffect=3, 128, 2\n") << 1u << effect
            << QVariant(unsignedList({3, 128, 2}));
        // A missing record reads as an empty list, not an invalid value.
        QTest::newRow("lighting record missing")
            << QByteArray() << 1u << effect << QVariant(QVariantList());
        QTest::newRow("stage colour indexes as numbers")
            << QByteArray("[color_Q7]\ntype2=0, 1, 2, 3, 4, 5, 6, 15\n") << 1u << colours2
            << QVariant(unsignedList({0, 1, 2, 3, 4, 5, 6, 15}));
        // A single entry is still read back as a one-entry list.
        QTest::newRow("one-entry list read back as a list")
            << QByteArray("[color_Q7]\ntype2=7\n") << 1u << colours2 << QVariant(unsignedList({7}));
        QTest::newRow("resolutions as texts")
            << QByteArray("[sensor]\ndpi_Q7=500, 1000, 1500, 2000, 0, 0, 0, 0\n") << 1u << dpi
            << QVariant(strings({"500", "1000", "1500", "2000", "0", "0", "0", "0"}));
        QTest::newRow("resolutions missing")
            << QByteArray() << 1u << dpi << QVariant(QVariantList());
        QTest::newRow("stage") << QByteArray("[sensor]\nstage_Q7=3\n") << 1u << stage
                               << QVariant(3);
        // 258 keeps its low byte, 2.
        QTest::newRow("stage low 8 bits")
            << QByteArray("[sensor]\nstage_Q7=258\n") << 1u << stage << QVariant(2);
        QTest::newRow("stage missing") << QByteArray() << 1u << stage << QVariant(0);
        QTest::newRow("mouse rate from the profile")
            << QByteArray("[sensor]\nreportRate_Q7=2\n") << 1u << rate << QVariant(2);
        QTest::newRow("mouse rate missing") << QByteArray() << 1u << rate << QVariant(0);
        QTest::newRow("keyboard colour slot as texts")
            << QByteArray("[color]\n4=255, 0, 16\n") << 0u
            << BridgeRead([](DeviceBridge& b) { return b.get(Get::Color, {4}); })
            << QVariant(strings({"255", "0", "16"}));
        QTest::newRow("keyboard light type")
            << QByteArray("[color]\nledType=1, 2, 3, 4, 5\n") << 0u
            << BridgeRead([](DeviceBridge& b) { return b.get(Get::LEDType); })
            << QVariant(strings({"1", "2", "3", "4", "5"}));
        QTest::newRow("user picture missing")
            << QByteArray() << 0u
            << BridgeRead([](DeviceBridge& b) { return b.get(Get::UserPicture, {1}); })
            << QVariant(QVariantList());
    }
    // Each row starts from its own file text, so values from earlier rows cannot show.
    void gettersFromProfile()
    {
        QFETCH(QByteArray, file);
        QFETCH(uint, device);
        QFETCH(BridgeRead, read);
        QFETCH(QVariant, expected);
        writeSlotFile(file);
        m_wire->hid.currentDevice = device;

        const QVariant got = read(*m_bridge);

        QVERIFY2(sameValueAndKind(got, expected), qPrintable(QTest::toString(got)));
        // Answered from the profile: the device is not asked.
        QVERIFY(m_wire->exchanges().isEmpty());
    }

    // A get's parameter picks what is read: the numbered profile key, or the byte of the
    // device's block that names the slot.
    void getParameters_data()
    {
        // Rows give the read, its parameter byte, the profile value expected (invalid when the
        // device is asked) and the leading bytes of the block sent.
        QTest::addColumn<DeviceBridge::Get>("op");
        QTest::addColumn<uchar>("param");
        QTest::addColumn<QVariant>("expected"); // from the profile; invalid: asked the device
        QTest::addColumn<QByteArray>("block");  // the device's block, its first bytes

        // The file holds slots 4 and 5, so reading the wrong index would show 4s instead of 5s.
        QTest::newRow("colour slot 5 of two")
            << Get::Color << uchar(5) << QVariant(strings({"5", "5", "5"})) << QByteArray();
        QTest::newRow("user picture 3 of two")
            << Get::UserPicture << uchar(3) << QVariant(strings({"3", "3"})) << QByteArray();
        // Type 1 is read beside type 2, and its entries come back as uint.
        QTest::newRow("stage colours of type 1, beside type 2")
            << Get::LED8StageColor << uchar(1) << QVariant(unsignedList({1, 1})) << QByteArray();
        // Macro reads go to the device, with the parameter among the block's first bytes.
        QTest::newRow("mouse macro slot 7")
            << Get::MouseMacro << uchar(7) << QVariant() << hex("9307");
        QTest::newRow("keyboard macro slot 5")
            << Get::KeyboardMacro << uchar(5) << QVariant() << hex("910005");
    }
    void getParameters()
    {
        QFETCH(DeviceBridge::Get, op);
        QFETCH(uchar, param);
        QFETCH(QVariant, expected);
        QFETCH(QByteArray, block);
        // Each kind holds two entries, so the parameter must select between them.
        writeSlotFile("[color]\n4=4, 4, 4\n5=5, 5, 5\n"
                      "[userPicture]\n0=0, 0\n3=3, 3\n"
                      "[color_Q7]\ntype1=1, 1\ntype2=2, 2\n");

        const QVariant got = m_bridge->get(op, {param});

        const QList<WireFixture::Exchange> ran = m_wire->exchanges();
        // A profile answer must not also ask the device.
        if (expected.isValid()) {
            QVERIFY2(sameValueAndKind(got, expected), qPrintable(QTest::toString(got)));
            QVERIFY(ran.isEmpty());
        } else {
            QCOMPARE(ran.size(), 1);
            // Only the first bytes of the block are compared, as many as the row gives.
            QCOMPARE(ran[0].block.left(block.size()).toHex(), block.toHex());
        }
    }

    // The keyboard's rate is read from the device, never from the profile's mouse rate; an
    // unknown device has none. The keyboard's record has no interface here, so its read
    // fails and gives the preset 0, which the profile's 2 would not be.
    void reportRateRead_data()
    {
        QTest::addColumn<uint>("device");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("asked");

        // The mouse's rate comes from the profile's 2 without asking the device.
        QTest::newRow("mouse from the profile") << 1u << QVariant(2) << false;
        QTest::newRow("keyboard from the device, not the profile") << 0u << QVariant(0) << true;
        // An unknown device makes no exchange and reads 0.
        QTest::newRow("unknown device") << 3u << QVariant(0) << false;
    }
    void reportRateRead()
    {
        QFETCH(uint, device);
        QFETCH(QVariant, expected);
        QFETCH(bool, asked);
        writeSlotFile("[sensor]\nreportRate_Q7=2\n");
        m_wire->hid.currentDevice = device;

        QVERIFY(sameValueAndKind(m_bridge->get(Get::ReportRate), expected));
        const QList<WireFixture::Exchange> ran = m_wire->exchanges();
        QCOMPARE(ran.size(), asked ? 1 : 0);
        if (asked) {
            // The keyboard's rate is asked with command 0x81 as a read, not a set.
            QCOMPARE(ran[0].command, 0x81);
            QVERIFY(!ran[0].isSet);
        }
    }

    // Rows give whether the mouse refuses commands, the command scripted (0 for none), its answer
    // and bulk data, the read and the value expected.
    void gettersFromDevice_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<int>("scripted"); // the get the mouse answers as scripted; 0: none
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("bulk");
        QTest::addColumn<BridgeRead>("read");
        QTest::addColumn<QVariant>("expected");

        const BridgeRead version = [](DeviceBridge& b) { return b.get(Get::FWVersion); };
        const BridgeRead profile = [](DeviceBridge& b) { return b.get(Get::CurrentProfile); };
        const BridgeRead option = [](DeviceBridge& b) { return b.get(Get::KeyboardOption); };
        const BridgeRead sens = [](DeviceBridge& b) { return b.get(Get::ButtonSensitivity); };
        const BridgeRead mode = [](DeviceBridge& b) { return b.get(Get::KeyboardMode); };
        const BridgeRead onOff = [](DeviceBridge& b) { return b.get(Get::KeyOnOff); };
        const BridgeRead buttons = [](DeviceBridge& b) { return b.get(Get::ButtonMatrix); };
        const BridgeRead macro = [](DeviceBridge& b) { return b.get(Get::MouseMacro, {2}); };
        const BridgeRead keyboardMacro = [](DeviceBridge& b) {
            return b.get(Get::KeyboardMacro, {1});
        };
        const BridgeRead keys = [](DeviceBridge& b) { return b.get(Get::KeyMatrix); };
        const BridgeRead sensor = [](DeviceBridge& b) { return b.get(Get::SensorType); };
        const BridgeRead logo = [](DeviceBridge& b) { return b.get(Get::LogoLedWorks); };

        // Bulk answers are a0 a1 a2 repeated.
        const auto bulk = [](int n) {
            QByteArray b;
            for (int i = 0; i < n; ++i)
                b.append(char(0xA0 + i % 3));
            return b;
        };
        const auto answered = [](int n) {
            QVariantList l;
            for (int i = 0; i < n; ++i)
                l.append(0xA0 + i % 3);
            return l;
        };
        const QByteArray none;
        // Four bytes 0a 0b 0c 0d, read back as 10 to 13.
        const QByteArray kb4 = QByteArray::fromHex("0a0b0c0d");

        // The mouse's own firmware answers version 1.0A, sensor type 2 and a logo light
        // whose option 1 is 0; the keyboard's gets are scripted.
        QTest::newRow("version") << false << 0 << none << none << version
                                 << QVariant(QStringLiteral("1.0A"));
        // A failed version read gives the text "unknown" rather than an empty string.
        QTest::newRow("version failed")
            << true << 0 << none << none << version << QVariant(QStringLiteral("unknown"));
        QTest::newRow("profile") << false << 0x82 << hex("03") << none << profile << QVariant(3);
        // Failed reads give their presets: 0, zero lists of the expected length, or false.
        QTest::newRow("profile failed gives 0")
            << true << 0x82 << hex("03") << none << profile << QVariant(0);
        QTest::newRow("keyboard option")
            << false << 0x83 << kb4 << none << option << QVariant(QVariantList{10, 11, 12, 13});
        QTest::newRow("keyboard option failed")
            << true << 0x83 << kb4 << none << option << QVariant(QVariantList{0, 0, 0, 0});
        QTest::newRow("sensitivity") << false << 0x84 << hex("1a1b1c1d") << none << sens
                                     << QVariant(QVariantList{26, 27, 28, 29});
        QTest::newRow("mode") << false << 0x89 << hex("04") << none << mode << QVariant(4);
        // The key on/off read takes 21 bytes of bulk data.
        QTest::newRow("key on/off")
            << false << 0x8E << none << bulk(21) << onOff << QVariant(answered(21));
        QTest::newRow("key on/off failed")
            << true << 0x8E << none << bulk(21) << onOff << QVariant(zeros(21));
        QTest::newRow("button matrix")
            << false << 0x92 << none << bulk(64) << buttons << QVariant(answered(64));
        // Bulk read lengths differ per read: 128 for a mouse macro, 192 for a keyboard macro, 512
        // for the key matrix.
        QTest::newRow("macro of 128 bytes")
            << false << 0x93 << none << bulk(128) << macro << QVariant(answered(128));
        QTest::newRow("keyboard macro of 192 bytes")
            << false << 0x91 << none << bulk(192) << keyboardMacro << QVariant(answered(192));
        QTest::newRow("key matrix of 512 bytes")
            << false << 0x8D << none << bulk(512) << keys << QVariant(answered(512));
        QTest::newRow("key matrix failed")
            << true << 0x8D << none << bulk(512) << keys << QVariant(zeros(512));
        // Sensor type and logo light are not scripted, so the mouse firmware answers them itself.
        QTest::newRow("sensor type") << false << 0 << none << none << sensor << QVariant(2);
        QTest::newRow("sensor type failed") << true << 0 << none << none << sensor << QVariant(0);
        QTest::newRow("logo light works") << false << 0 << none << none << logo << QVariant(true);
        QTest::newRow("logo light: read failed")
            << true << 0 << none << none << logo << QVariant(false);
    }
    void gettersFromDevice()
    {
        QFETCH(bool, fail);
        QFETCH(int, scripted);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, bulk);
        QFETCH(BridgeRead, read);
        QFETCH(QVariant, expected);
        // Rows with 0 leave the firmware's own answers in place.
        if (scripted)
            m_wire->firmware.script(uchar(scripted), answer, bulk);
        // The mouse refuses every command: each exchange fails at its first transfer.
        m_wire->mouse.setWriteErrors(fail);

        const QVariant got = read(*m_bridge);
        QVERIFY2(sameValueAndKind(got, expected), qPrintable(QTest::toString(got)));
        // Reads never record a sent block.
        QVERIFY(m_wire->sets().isEmpty());
        const QList<WireFixture::Exchange> ran = m_wire->exchanges();
        // A read makes exactly one exchange, whether it succeeds or fails.
        QCOMPARE(ran.size(), 1);
        QCOMPARE(ran[0].ok, !fail);
    }

    // Only option 1 equal to 0 counts as a working logo light; 1 and 0x80 do not.
    void logoLight_data()
    {
        QTest::addColumn<uchar>("option1");
        QTest::addColumn<bool>("works");
        QTest::newRow("0 works") << uchar(0) << true;
        QTest::newRow("1 does not") << uchar(1) << false;
        QTest::newRow("0x80 does not") << uchar(0x80) << false;
    }
    void logoLight()
    {
        QFETCH(uchar, option1);
        QFETCH(bool, works);
        // The mouse keeps the option of its logo light (type 0) as last set.
        m_wire->hid.hid_07H_SetLEDInstructFunction(0, option1, 0, 0);
        // The read returns a bool kind, which sameValueAndKind checks as well.
        QVERIFY(sameValueAndKind(m_bridge->get(Get::LogoLedWorks), works));
    }

    // Counts 1 to 8 come back as the device gives them; 0, 9, an out-of-range byte and a failed
    // read all give 8.
    void syncDpi_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<uchar>("stages");
        QTest::addColumn<uchar>("expected");

        QTest::newRow("device count") << false << uchar(5) << uchar(5);
        QTest::newRow("one stage") << false << uchar(1) << uchar(1);
        QTest::newRow("eight stages") << false << uchar(8) << uchar(8);
        QTest::newRow("read failed") << true << uchar(5) << uchar(8);
        QTest::newRow("zero stages") << false << uchar(0) << uchar(8);
        QTest::newRow("nine stages") << false << uchar(9) << uchar(8);
        QTest::newRow("scrambled byte") << false << uchar(0xC3) << uchar(8);
    }
    void syncDpi()
    {
        QFETCH(bool, fail);
        QFETCH(uchar, stages);
        QFETCH(uchar, expected);
        // The mouse answers the stage count it was last given.
        QByteArray codes = hex("0102030405060708");
        // The count is set through the transport directly, and waitForIdle gives it up to 5000 ms
        // to finish before the firmware is checked.
        m_wire->hid.hid_11H_SetDPISet(stages, raw(codes));
        QVERIFY(m_wire->hid.waitForIdle(5000));
        QCOMPARE(m_wire->firmware.real().dpiStageCount(), stages);
        m_wire->mouse.setWriteErrors(fail);
        // The result is compared as a uchar, the kind the bridge returns.
        QVERIFY(sameValueAndKind(m_bridge->get(Get::DPIStageCount), QVariant::fromValue(expected)));
    }

    void pureForwards()
    {
        // The keyboard family's commands, taken by the mouse's interface so they can be
        // read off the wire.
        m_bridge->set(Set::KeyboardOption, {1, 2, 3, 4});
        m_bridge->set(Set::ButtonSensitivity, {5, 6, 7, 8});
        m_bridge->set(Set::ControlIndicatorLight, {9, 10});
        m_bridge->set(Set::KeyboardMode, {11});
        m_bridge->set(Set::KeyOnOff, {}, numbers(1, 21));
        m_bridge->set(Set::RecoveryData, {});

        const QList<WireFixture::Sent> sent = m_wire->sets();
        // Commands leave in call order, one per set.
        QCOMPARE(m_wire->commands(), QList<QByteArray>({"03", "04", "07", "09", "0E", "13"}));
        QCOMPARE(sent[0].block.toHex(), block("0301020304").toHex());
        QCOMPARE(sent[1].block.toHex(), block("0405060708").toHex());
        // Two parameters give block 07 09 0a, the rest of the seven bytes zero before the
        // checksum.
        QCOMPARE(sent[2].block.toHex(), block("07090a").toHex());
        QCOMPARE(sent[3].block.toHex(), block("090b").toHex());
        // 0x15 is the 21 entries of the on/off list, which go as the payload.
        QCOMPARE(sent[4].block.toHex(), block("0e000015").toHex());
        QCOMPARE(
            sent[4].payload.toHex(),
            WireFixture::padded(QByteArray::fromHex("0102030405060708090a0b0c0d0e0f101112131415"))
                .toHex());
        // RecoveryData called with no parameters sends ff as its parameter.
        QCOMPARE(sent[5].block.toHex(), block("13ff").toHex());
        // Every command but the on/off list has no payload.
        for (const WireFixture::Sent& s : sent.mid(0, 4) + sent.mid(5))
            QVERIFY(s.payload.isEmpty());
        // None of them is a profile value.
        QVERIFY(m_store->current()->allKeys().isEmpty());
    }

    // The store is shared with the fixture, but no transport is set, so every device read falls
    // back.
    void withoutTransport()
    {
        // The facade's bridge before a transport is attached: values are kept, nothing is
        // sent, reads give their presets.
        DeviceBridge bridge(m_store.get());
        bridge.set(Set::CurrentDPIStage, {6});
        bridge.set(Set::ReportRate, {1});
        bridge.set(Set::ButtonMatrix, {}, numbers(0, 64));
        // Kept values come back from the profile, including the rate set on a bridge with no
        // device.
        QCOMPARE(bridge.get(Get::CurrentDPIStage), QVariant(6));
        QCOMPARE(bridge.get(Get::ReportRate), QVariant(1));
        // Device reads give their presets: 8 stages, sensor type 0, false, 64 zeros and an empty
        // string.
        QVERIFY(sameValueAndKind(bridge.get(Get::DPIStageCount), QVariant::fromValue(uchar(8))));
        QCOMPARE(bridge.get(Get::SensorType), QVariant(0));
        QVERIFY(sameValueAndKind(bridge.get(Get::LogoLedWorks), false));
        QVERIFY(sameValueAndKind(bridge.get(Get::ButtonMatrix), zeros(64)));
        QVERIFY(sameValueAndKind(bridge.get(Get::FWVersion), QString()));
        QVERIFY(m_wire->exchanges().isEmpty());
    }

    // An operation added to a list without its row is told and does nothing; none is.
    void everyOperationHasItsRow()
    {
        // Static because a lambda turned into a QtMessageHandler function pointer cannot capture.
        static QStringList told;
        told.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
                if (m.contains(QLatin1String("has no row")))
                    told << m;
            });
        // No store and no transport, so sets and gets only pass through the bridge's own dispatch.
        DeviceBridge bridge(nullptr);
        const QMetaEnum sets = QMetaEnum::fromType<DeviceBridge::Set>();
        // QMetaEnum lists every value of the enum, so an added operation is covered without
        // editing the test.
        for (int i = 0; i < sets.keyCount(); ++i)
            bridge.set(DeviceBridge::Set(sets.value(i)), {});
        QStringList unanswered;
        const QMetaEnum gets = QMetaEnum::fromType<DeviceBridge::Get>();
        for (int i = 0; i < gets.keyCount(); ++i) {
            // An invalid QVariant counts as an unanswered read.
            if (!bridge.get(DeviceBridge::Get(gets.value(i))).isValid())
                unanswered << QLatin1String(gets.key(i));
        }
        // The previous handler comes back before the checks, so failure messages are printed as
        // usual.
        qInstallMessageHandler(previous);
        QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(", ")));
    }

    // With no store, values are not kept and a profile switch sends nothing; only the 0B stage
    // command reaches the wire.
    void withoutProfileStore()
    {
        DeviceBridge bridge(nullptr);
        bridge.setHid(&m_wire->hid);
        bridge.set(Set::CurrentDPIStage, {6});
        bridge.ui_02H_SetCurrentProfile(3);
        // Reads fall back to 0 and an empty list.
        QCOMPARE(bridge.get(Get::CurrentDPIStage), QVariant(0));
        QVERIFY(sameValueAndKind(bridge.get(Get::DPISet), QVariantList()));
        QCOMPARE(m_wire->commands(), QList<QByteArray>({"0B"}));
    }

    // Through the real transport: what the bridge hands over is what leaves.
    void overTheWire()
    {
        using T = RecordingBackend::Transfer;
        // CommandFixture runs the real transport over a recording backend, so the feature reports
        // and writes can be read back.
        CommandFixture f(CommandFixture::Mouse);
        DeviceBridge bridge(m_store.get());
        bridge.setHid(&f.hid);

        bridge.set(Set::LED8StageColor, {2}, {1, 2, 3, 4, 5, 6, 7, 8});
        QVERIFY(f.hid.waitForIdle(5000));
        // One feature report carries the block, then one write carries the packed 21 43 65 87
        // after a zero byte, padded to reportLength.
        QCOMPARE(f.wire(T::SendFeature),
                 QList<QByteArray>{QByteArray::fromHex("0010020400000000e9")});
        QCOMPARE(f.wire(T::Write), QList<QByteArray>{QByteArray::fromHex("0021436587") +
                                                     QByteArray(f.reportLength - 4, '\0')});

        // The backend is cleared so later checks see only the reads' traffic.
        f.backend.clear();
        // The queued answer and bulk data make the stage count read come back as 6.
        f.queueAnswer(QByteArray::fromHex("9106"));
        f.queueBulkIn(QByteArray::fromHex("0102030405068080"));
        QVERIFY(sameValueAndKind(bridge.get(Get::DPIStageCount), QVariant::fromValue(uchar(6))));

        // The queued answer makes the sensor type read give 2.
        f.queueAnswer(QByteArray::fromHex("8302088105"));
        QCOMPARE(bridge.get(Get::SensorType), QVariant(2));
    }

    // A document's calls through the view host: script numbers and arrays arrive as the
    // bridge's bytes and lists, and the getters' results come back as script values.
    void documentsReachTheBridge()
    {
        // The view is run inside a temporary current directory, restored when cwd goes out of
        // scope.
        TemporaryCurrentDir cwd;
        QVERIFY(cwd.isValid());
        {
            // The view must expose both a bridge and a pointer-settings object before any document
            // runs.
            myQQuickView view;
            QVERIFY(view.bridge() && view.pointer());
            // The view passes the fixture's transport to its bridge, so sent blocks are recorded.
            view.setHid(&m_wire->hid);
            QString error;
            // The document's onCompleted handler makes every call once it loads; error receives
            // the reason when it fails to load.
            const std::unique_ptr<QObject> obj =
                viewDocument(view,
                             "  property var dpi\n"
                             "  property var effect\n"
                             "  property int stages\n"
                             "  property int stage\n"
                             "  property bool swap\n"
                             "  Component.onCompleted: {\n"
                             "    ui_View.ui_10H_SetLED8StageColor(2, [1, 2, 3, 4, 5, 6, 7, 8]);\n"
                             "    ui_View.ui_11H_SetDPISet(3, [1, 3, 5, 128, 128, 128, 128, 128],\n"
                             "                             [400, 800, 1600, 0, 0, 0, 0, 0]);\n"
                             "    ui_View.ui_0DH_SetRGBLedEffect(4, 255, 1, [3, 10, 1]);\n"
                             "    ui_View.ui_0BH_SetCurrentDPIStage(2);\n"
                             "    ui_View.setScrollPinSwap(true);\n"
                             "    dpi = ui_View.ui_91H_GetDPISet();\n"
                             "    effect = ui_View.ui_8DH_GetRGBLedEffect();\n"
                             "    stages = ui_View.ui_91H_SyncDPI();\n"
                             "    stage = ui_View.ui_8BH_GetCurrentDPIStage();\n"
                             "    swap = ui_View.getScrollPinSwap();\n"
                             "  }\n",
                             &error);
            QVERIFY2(obj, qPrintable(error));

            const QList<WireFixture::Sent> sent = m_wire->sets();
            // Four page sets plus the scroll swap, which sends a block of its own.
            QCOMPARE(sent.size(), 5);
            QCOMPARE(sent[0].block.left(3).toHex(), QByteArray("100204"));
            QCOMPARE(sent[0].payload.left(4).toHex(), QByteArray("21436587"));
            // The stage count 3 and payload length 8 head the block, and the codes go as bytes
            // with 128 as 0x80.
            QCOMPARE(sent[1].block.left(3).toHex(), QByteArray("110308"));
            QCOMPARE(sent[1].payload.left(8).toHex(), QByteArray("0103058080808080"));
            QCOMPARE(sent[2].block.left(4).toHex(), QByteArray("0d04ff01"));
            QCOMPARE(sent[3].block.left(2).toHex(), QByteArray("0b02"));
            // The wheel switch: the mouse's sensor type 2 and rate 1 as read, bit 6 of the
            // first option set.
            QCOMPARE(sent[4].block.left(5).toHex(), QByteArray("0302014000"));
            // Resolutions come back from the profile as texts, not numbers.
            QCOMPARE(obj->property("dpi").toStringList(),
                     QStringList({"400", "800", "1600", "0", "0", "0", "0", "0"}));
            QCOMPARE(obj->property("effect").toStringList(), QStringList({"3", "10", "1"}));
            // Read back from the mouse, which took three stages a moment earlier.
            QCOMPARE(obj->property("stages").toInt(), 3);
            // The stage set just before is read back from the profile.
            QCOMPARE(obj->property("stage").toInt(), 2);
            // The swap setting reads back as it was set.
            QCOMPARE(obj->property("swap").toBool(), true);
        }
    }
};

// QTEST_MAIN runs every private slot; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_MAIN(TstDeviceBridge)
#include "tst_devicebridge.moc"
