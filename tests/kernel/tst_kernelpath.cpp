// The transport and the mouse command set on the kernel's own HID stack: runs inside the test
// guest, against the q7uhid emulation, through the real hidapi hidraw library.
//
//   tst_kernelpath [--dir DIR]          set and get round trips through Hid_Thread
//   tst_kernelpath --raw [--dir DIR]    the same emulator driven directly with hidapi on one
//                                       handle, to show that the emulator itself is right
//
// DIR (default /tmp/q7) is where q7uhid reads its timing mode and writes what it received.
// Every round trip prints one line; the last line is "KERNELPATH RESULT: PASS n/n" or
// "KERNELPATH RESULT: FAIL k/n" with k the failed ones ("KERNELPATH-RAW RESULT: ..." for
// --raw). Exit 0 on PASS.
#include "blockscrambler.h"
#include "devicetable.h"
#include "hid_thread.h"

#include "../support/devicerows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <hidapi.h>
#include <random>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uchar>;

const char* const kModes[] = {"atonce", "afteranswer", "late5", "gap5", "stale"};
constexpr uchar kSentinel = 0xC3;
constexpr int kSetFileWaitMs = 2000;
// The modes differ only in when the emulator sends a get's chunks; the sets before the gets
// are the same in each. The first mode runs them with the transport's true settling wait, the
// later ones with this short one, so that their time goes to the gets they are there for.
constexpr int kShortSettlePeriodMs = 8;

// One bulk setting: the set command, its parameter (colour type, stage count or macro slot)
// and the payload length; the get is the same command with bit 7 set.
struct BulkCase {
    uchar cmd;
    uchar param;
    int length;
};

// clang-format off
const BulkCase kCases[] = {
    {0x10, 0, 24},  // palette colours
    {0x10, 1, 24},  // DPI-stage colours
    {0x10, 2, 4},   // DPI-stage colour indexes, packed
    {0x11, 6, 8},   // six DPI stages, eight resolution codes
    {0x12, 1, 64},  // key matrix
    {0x13, 1, 128}, // first macro slot
    {0x13, 7, 128},
    {0x13, 12, 128}, // last macro slot
};
// clang-format on

// Where the emulator files a set: the colour type and the macro slot tell payloads apart,
// the DPI codes and the key matrix exist once.
int storageParam(const BulkCase& c)
{
    return c.cmd == 0x10 || c.cmd == 0x13 ? c.param : 0;
}

QString setFilePath(const QString& dir, const BulkCase& c)
{
    return QStringLiteral("%1/set_%2_%3.bin")
        .arg(dir)
        .arg(uint(c.cmd), 2, 16, QLatin1Char('0'))
        .arg(storageParam(c));
}

// Distinctive bytes per mode and case, so a payload left from another round trip is caught.
Bytes makePayload(uint seed, int length)
{
    std::mt19937 gen(seed);
    Bytes b(static_cast<size_t>(length));
    for (uchar& x : b)
        x = uchar(gen() & 0xFF);
    return b;
}

constexpr size_t kChunk = 32;

// What each 32-byte frame's worth of a received payload holds, for payloads of several
// frames: "=" the right chunk, a digit the payload's chunk of that number (0 based) in the
// wrong place, "-" nothing written, "?" anything else. Lost or shifted frames show at once.
std::string chunkMap(const Bytes& expected, const uchar* got)
{
    std::string map;
    for (size_t at = 0; at < expected.size(); at += kChunk) {
        const size_t w = std::min(kChunk, expected.size() - at);
        char label = '?';
        if (std::memcmp(got + at, expected.data() + at, w) == 0)
            label = '=';
        else if (std::all_of(got + at, got + at + w, [](uchar x) { return x == kSentinel; }))
            label = '-';
        else
            for (size_t j = 0; j + w <= expected.size(); j += kChunk)
                if (std::memcmp(got + at, expected.data() + j, w) == 0)
                    label = char('0' + j / kChunk);
        map += label;
    }
    return map;
}

// "" when equal, else where and how the two differ.
std::string describeDifference(const Bytes& expected, const uchar* got, size_t gotSize)
{
    if (gotSize != expected.size()) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "%zu bytes instead of %zu", gotSize, expected.size());
        return buf;
    }
    size_t first = expected.size();
    size_t count = 0;
    size_t sentinels = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == got[i])
            continue;
        if (first == expected.size())
            first = i;
        ++count;
        if (got[i] == kSentinel)
            ++sentinels;
    }
    if (count == 0)
        return {};
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%zu of %zu bytes differ, first at offset %zu: expected %02x got %02x%s", count,
                  expected.size(), first, expected[first], got[first],
                  sentinels == count ? " (never written)" : "");
    std::string text = buf;
    if (expected.size() > kChunk)
        text += ", chunks [" + chunkMap(expected, got) + "]";
    return text;
}

bool writeMode(const QString& dir, const char* mode)
{
    QFile f(dir + QStringLiteral("/mode"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(mode) == qint64(std::strlen(mode));
}

// Waits (bounded) for the emulator's record of a set and returns it.
QByteArray readSetFile(const QString& path)
{
    QElapsedTimer t;
    t.start();
    do {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
        QThread::msleep(5);
    } while (t.elapsed() < kSetFileWaitMs);
    return {};
}

struct Tally {
    int passed = 0;
    int total = 0;
    void add(bool ok)
    {
        ++total;
        passed += ok ? 1 : 0;
    }
    // Prints the summary lines the host driver looks for; the exit status of the run.
    int finish(const char* prefix) const
    {
        std::printf("%s %d of %d round trips passed, %d failed\n", prefix, passed, total,
                    total - passed);
        std::printf("%s RESULT: %s %d/%d\n", prefix, passed == total ? "PASS" : "FAIL",
                    passed == total ? passed : total - passed, total);
        return passed == total ? 0 : 1;
    }
};

void report(const char* prefix, const char* mode, const std::string& what, bool ok, qint64 setMs,
            qint64 getMs, const std::string& detail)
{
    std::printf("%s mode=%-11s %-22s %s", prefix, mode, what.c_str(), ok ? "PASS" : "FAIL");
    if (setMs >= 0)
        std::printf("  set %lld ms", static_cast<long long>(setMs));
    std::printf("  get %lld ms", static_cast<long long>(getMs));
    if (!detail.empty())
        std::printf("  -- %s", detail.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

void startSet(Hid_Thread& hid, const BulkCase& c, Bytes& payload)
{
    switch (c.cmd) {
    case 0x10:
        hid.hid_10H_SetLED8StageColor(c.param, payload.data());
        break;
    case 0x11:
        hid.hid_11H_SetDPISet(c.param, payload.data());
        break;
    case 0x12:
        hid.hid_12H_SetKeyMatrix(payload.data());
        break;
    case 0x13:
        hid.hid_13H_SetMacroKey(c.param, payload.data());
        break;
    }
}

// Runs the get of case c into buffer (sized for the command's largest payload). Returns an
// error text for failures the buffer cannot show.
std::string runGet(Hid_Thread& hid, const BulkCase& c, uchar* buffer)
{
    switch (c.cmd) {
    case 0x10:
        hid.hid_90H_GetLED8StageColor(c.param, buffer);
        break;
    case 0x11: {
        uchar stages = 0xEE;
        if (!hid.hid_91H_GetDPISet(stages, buffer))
            return "91H reported failure";
        if (stages != c.param) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "stage count %u, expected %u", stages, c.param);
            return buf;
        }
        break;
    }
    case 0x12:
        hid.hid_92H_GetKeyMatrix(buffer);
        break;
    case 0x13:
        hid.hid_93H_GetMacroKey(c.param, buffer);
        break;
    }
    return {};
}

std::string caseName(const BulkCase& c)
{
    char buf[48];
    const char* what = c.cmd == 0x10 ? "type" : c.cmd == 0x11 ? "stages" : "macro";
    if (c.cmd == 0x12)
        std::snprintf(buf, sizeof buf, "%02XH/%02XH", c.cmd, c.cmd | 0x80);
    else
        std::snprintf(buf, sizeof buf, "%02XH/%02XH %s=%u", c.cmd, c.cmd | 0x80, what, c.param);
    return buf;
}

int runTransport(const QString& dir)
{
    const char* prefix = "KERNELPATH";
    Hid_Thread hid;
    isEncode = true;
    hid.enumerateDevices(shippedDeviceRows());
    for (const DeviceRecord& r : hid.deviceRecords())
        std::printf("%s device %d %s command=%s event=%s report length %u\n", prefix, r.index,
                    qPrintable(r.name), qPrintable(r.commandPath), qPrintable(r.eventPath),
                    r.reportLength);
    hid.swichCurDevice(1);
    if (!deviceConnected) {
        std::printf("%s the mouse was not accepted\n%s RESULT: FAIL 1/1\n", prefix, prefix);
        return 1;
    }

    Tally tally;
    uint seed = 1;
    for (const char* mode : kModes) {
        hid.setSettlePeriod(mode == kModes[0] ? Hid_Thread::kSettlePeriodMs : kShortSettlePeriodMs);
        if (!writeMode(dir, mode)) {
            std::printf("%s cannot write the mode file in %s\n", prefix, qPrintable(dir));
            tally.add(false);
            continue;
        }
        {
            QElapsedTimer t;
            t.start();
            QString version = QStringLiteral("untouched");
            hid.hid_80H_GetFWVersion(version);
            const bool ok = version == QLatin1String("1.0A");
            report(prefix, mode, "80H version", ok, -1, t.elapsed(),
                   ok ? std::string() : "got \"" + version.toStdString() + "\"");
            tally.add(ok);
        }
        for (const BulkCase& c : kCases) {
            Bytes payload = makePayload(seed++ * 2654435761u, c.length);
            const QString file = setFilePath(dir, c);
            QFile::remove(file);

            QElapsedTimer t;
            t.start();
            startSet(hid, c, payload);
            const bool idle = hid.waitForIdle(10000);
            const qint64 setMs = t.elapsed();
            std::string detail;
            if (!idle)
                detail = "set exchange did not end";
            const QByteArray received = readSetFile(file);
            if (detail.empty()) {
                const std::string diff =
                    describeDifference(payload, reinterpret_cast<const uchar*>(received.data()),
                                       size_t(received.size()));
                if (!diff.empty())
                    detail = "set: " + (received.isEmpty() ? "nothing received" : diff);
            }

            // Sized for the command's whole buffer; bytes past the payload must stay.
            Bytes buffer(size_t(c.cmd == 0x10 ? 24 : c.length), kSentinel);
            t.restart();
            const std::string getError = runGet(hid, c, buffer.data());
            const qint64 getMs = t.elapsed();
            if (detail.empty() && !getError.empty())
                detail = "get: " + getError;
            if (detail.empty()) {
                Bytes expected = payload;
                expected.resize(buffer.size(), kSentinel);
                const std::string diff = describeDifference(expected, buffer.data(), buffer.size());
                if (!diff.empty())
                    detail = "get: " + diff;
            }
            report(prefix, mode, caseName(c), detail.empty(), setMs, getMs, detail);
            tally.add(detail.empty());
        }
    }
    return tally.finish(prefix);
}

// --- the emulator on one handle ----------------------------------------------------------

constexpr int kRawReadMs = 1000;
const unsigned char kRawCode[8] = {0, '2', '8', '4', '6', '1', '3', 0};

void sealBlock(uchar* block)
{
    uint sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += block[i];
    block[7] = uchar(~sum);
    BlockScrambler::scramble(block, kRawCode);
}

// One set and one get of case c on a single open handle. "" on success.
std::string rawRoundTrip(hid_device* dev, const BulkCase& c, const Bytes& payload, qint64& setMs,
                         qint64& getMs)
{
    QElapsedTimer t;
    t.start();
    uchar feature[9] = {0, c.cmd, c.param, uchar(c.length), 0, 0, 0, 0, 0};
    if (c.cmd == 0x12)
        feature[4] = 8;
    sealBlock(feature + 1);
    if (hid_send_feature_report(dev, feature, sizeof feature) != int(sizeof feature))
        return "set: command block not sent";
    for (int off = 0; off < c.length; off += int(kChunk)) {
        uchar frame[33] = {};
        std::memcpy(frame + 1, payload.data() + off, size_t(std::min(int(kChunk), c.length - off)));
        if (hid_write(dev, frame, sizeof frame) != int(sizeof frame))
            return "set: frame not written";
    }
    // What a transport has to do before a get: take what the device sent meanwhile.
    uchar junk[33];
    while (hid_read_timeout(dev, junk, sizeof junk, 150) > 0) {
    }
    setMs = t.elapsed();

    t.restart();
    uchar get[9] = {0, uchar(c.cmd | 0x80), c.cmd == 0x12 ? uchar(1) : c.param, 0, 0, 0, 0, 0, 0};
    if (c.cmd == 0x11)
        get[2] = 0;
    sealBlock(get + 1);
    if (hid_send_feature_report(dev, get, sizeof get) != int(sizeof get))
        return "get: command block not sent";
    uchar answer[9] = {};
    if (hid_get_feature_report(dev, answer, sizeof answer) != int(sizeof answer))
        return "get: answer block not read";
    BlockScrambler::unscramble(answer + 1, kRawCode);
    Bytes received;
    for (int off = 0; off < c.length; off += int(kChunk)) {
        uchar frame[33] = {};
        const int n = hid_read_timeout(dev, frame, sizeof frame, kRawReadMs);
        if (n <= 0)
            break;
        received.insert(received.end(), frame, frame + std::min(int(kChunk), c.length - off));
    }
    getMs = t.elapsed();
    if (answer[1] != (c.cmd | 0x80))
        return "get: answer block starts with " + std::to_string(answer[1]);
    const std::string diff = describeDifference(payload, received.data(), received.size());
    return diff.empty() ? diff : "get: " + diff;
}

int runRaw(const QString& dir)
{
    const char* prefix = "KERNELPATH-RAW";
    if (hid_init() != 0) {
        std::printf("%s hid_init failed\n%s RESULT: FAIL 1/1\n", prefix, prefix);
        return 1;
    }
    std::string path;
    hid_device_info* all = hid_enumerate(0x04d9, 0xa09f);
    for (hid_device_info* d = all; d; d = d->next) {
        std::printf("%s interface %s usage %04x:%04x\n", prefix, d->path, d->usage_page, d->usage);
        if (d->usage_page == 0xff00 && d->usage == 0xff00)
            path = d->path;
    }
    hid_free_enumeration(all);
    hid_device* dev = path.empty() ? nullptr : hid_open_path(path.c_str());
    if (!dev) {
        std::printf("%s command interface not found or not opened\n%s RESULT: FAIL 1/1\n", prefix,
                    prefix);
        return 1;
    }

    const BulkCase cases[] = {{0x11, 3, 8}, {0x12, 1, 64}, {0x13, 5, 128}};
    Tally tally;
    uint seed = 1000;
    for (const char* mode : kModes) {
        writeMode(dir, mode);
        for (const BulkCase& c : cases) {
            const Bytes payload = makePayload(seed++ * 2654435761u, c.length);
            qint64 setMs = 0;
            qint64 getMs = 0;
            const std::string detail = rawRoundTrip(dev, c, payload, setMs, getMs);
            report(prefix, mode, caseName(c), detail.empty(), setMs, getMs, detail);
            tally.add(detail.empty());
        }
    }
    hid_close(dev);
    hid_exit();
    return tally.finish(prefix);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString dir = QStringLiteral("/tmp/q7");
    const int dirAt = args.indexOf(QStringLiteral("--dir"));
    if (dirAt > 0 && dirAt + 1 < args.size())
        dir = args.at(dirAt + 1);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return args.contains(QStringLiteral("--raw")) ? runRaw(dir) : runTransport(dir);
}
