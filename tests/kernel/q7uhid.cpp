// q7uhid: an emulated Q7 mouse on the kernel's HID stack, through /dev/uhid.
//
// It is the referee of the kernel-path test, so it shares no code with the program: the block
// scrambling below is written from the protocol's description, not taken from device/.
//
// Three HID devices stand for the three USB interfaces of the mouse (all bus USB, 04d9:a09f):
//   boot mouse      a standard 3-button mouse, never used by the test;
//   command         usage page/usage ff00/ff00, no report ids: an 8-byte feature report
//                   (command and answer blocks), 32-byte input and output reports (bulk);
//   event           usage page/usage ff01/ff01, a 4-byte input report (the settle report).
//
// Bulk sets (10H..13H) are stored per command and parameter and written to
// <dir>/set_<cmd>_<param>.bin once complete (the test checks the set direction there). The
// bulk gets (90H..93H) answer the block and send the stored payload as input reports, timed
// by the mode read from <dir>/mode at each get:
//   atonce       every chunk right after the get's command block
//   afteranswer  every chunk right after the answer block was read
//   late5        every chunk 5 ms after the answer block was read
//   gap5         first chunk right after the command block, the next ones 5 ms apart
//   stale        like afteranswer, plus one junk input report after every completed set
//
// Usage: q7uhid [dir]     (dir defaults to /tmp/q7). Stops on SIGTERM or SIGINT.
#include <linux/uhid.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kVendor = 0x04d9;
constexpr uint16_t kProduct = 0xa09f;
constexpr size_t kChunk = 32;

const uint8_t kKey[8] = {'T', 'q', 'W', 'm', 'P', 'z', 'K', 'b'};
const uint8_t kCode[8] = {0, '2', '8', '4', '6', '1', '3', 0};

// clang-format off
const uint8_t kBootMouseDescriptor[] = {
    0x05, 0x01,       // Usage Page (Generic Desktop)
    0x09, 0x02,       // Usage (Mouse)
    0xA1, 0x01,       // Collection (Application)
    0x09, 0x01,       //   Usage (Pointer)
    0xA1, 0x00,       //   Collection (Physical)
    0x05, 0x09,       //     Usage Page (Button)
    0x19, 0x01,       //     Usage Minimum (1)
    0x29, 0x03,       //     Usage Maximum (3)
    0x15, 0x00,       //     Logical Minimum (0)
    0x25, 0x01,       //     Logical Maximum (1)
    0x95, 0x03,       //     Report Count (3)
    0x75, 0x01,       //     Report Size (1)
    0x81, 0x02,       //     Input (Data, Variable, Absolute)
    0x95, 0x01,       //     Report Count (1)
    0x75, 0x05,       //     Report Size (5)
    0x81, 0x03,       //     Input (Constant)
    0x05, 0x01,       //     Usage Page (Generic Desktop)
    0x09, 0x30,       //     Usage (X)
    0x09, 0x31,       //     Usage (Y)
    0x09, 0x38,       //     Usage (Wheel)
    0x15, 0x81,       //     Logical Minimum (-127)
    0x25, 0x7F,       //     Logical Maximum (127)
    0x75, 0x08,       //     Report Size (8)
    0x95, 0x03,       //     Report Count (3)
    0x81, 0x06,       //     Input (Data, Variable, Relative)
    0xC0,             //   End Collection
    0xC0,             // End Collection
};

const uint8_t kCommandDescriptor[] = {
    0x06, 0x00, 0xFF, // Usage Page (0xFF00)
    0x0A, 0x00, 0xFF, // Usage (0xFF00)
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x09, 0x01,       //   Usage (1)
    0x95, 0x08,       //   Report Count (8)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute): command and answer blocks
    0x09, 0x02,       //   Usage (2)
    0x95, 0x20,       //   Report Count (32)
    0x81, 0x02,       //   Input (Data, Variable, Absolute): bulk in
    0x09, 0x03,       //   Usage (3)
    0x95, 0x20,       //   Report Count (32)
    0x91, 0x02,       //   Output (Data, Variable, Absolute): bulk out
    0xC0,             // End Collection
};

const uint8_t kEventDescriptor[] = {
    0x06, 0x01, 0xFF, // Usage Page (0xFF01)
    0x0A, 0x01, 0xFF, // Usage (0xFF01)
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x09, 0x01,       //   Usage (1)
    0x95, 0x04,       //   Report Count (4)
    0x81, 0x02,       //   Input (Data, Variable, Absolute): the settle report
    0xC0,             // End Collection
};
// clang-format on

volatile sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

const Clock::time_point g_start = Clock::now();

// One line per event, stamped with milliseconds since start so the timing of a get's
// chunks against its answer block can be read off the log.
void logf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_start).count();
    std::fprintf(stderr, "q7uhid: %9.3f ", double(us) / 1000.0);
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
    va_end(ap);
}

std::string hex(const uint8_t* p, size_t n)
{
    std::string s;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", p[i]);
        s += buf;
    }
    return s;
}

// --- blocks ------------------------------------------------------------------------------

uint8_t nibbleSwap(uint8_t x)
{
    return uint8_t((x << 4) | (x >> 4));
}

uint64_t toWord(const uint8_t* b)
{
    uint64_t w = 0;
    for (int i = 0; i < 8; ++i)
        w = (w << 8) | b[i];
    return w;
}

void fromWord(uint64_t w, uint8_t* b)
{
    for (int i = 7; i >= 0; --i) {
        b[i] = uint8_t(w & 0xFF);
        w >>= 8;
    }
}

void swapPairs(uint8_t* b)
{
    std::swap(b[0], b[5]);
    std::swap(b[1], b[4]);
    std::swap(b[2], b[7]);
    std::swap(b[3], b[6]);
}

// Pair swap, XOR of bytes 1..6 with the code, rotate the block left by 3 bits as one
// big-endian 64-bit number, then add the nibble-swapped key byte to every byte.
void scramble(uint8_t* b)
{
    swapPairs(b);
    for (int i = 1; i <= 6; ++i)
        b[i] ^= kCode[i];
    const uint64_t w = toWord(b);
    fromWord((w << 3) | (w >> 61), b);
    for (int j = 0; j < 8; ++j)
        b[j] = uint8_t(b[j] + nibbleSwap(kKey[j]));
}

void unscramble(uint8_t* b)
{
    for (int j = 0; j < 8; ++j)
        b[j] = uint8_t(b[j] - nibbleSwap(kKey[j]));
    const uint64_t w = toWord(b);
    fromWord((w >> 3) | (w << 61), b);
    for (int i = 1; i <= 6; ++i)
        b[i] ^= kCode[i];
    swapPairs(b);
}

uint8_t checksum(const uint8_t* b)
{
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += b[i];
    return uint8_t(~sum);
}

// Payload length of a bulk set or get; 0 for the commands without one.
size_t payloadLength(uint8_t cmd, uint8_t param)
{
    switch (cmd & 0x7F) {
    case 0x10:
        return param == 2 ? 4 : 24;
    case 0x11:
        return 8;
    case 0x12:
        return 64;
    case 0x13:
        return 128;
    default:
        return 0;
    }
}

// Which stored payload a command addresses: the colour type for 10H/90H, the macro slot for
// 13H/93H; the DPI codes and the key matrix exist once.
int storageParam(uint8_t cmd, uint8_t param)
{
    switch (cmd & 0x7F) {
    case 0x10:
    case 0x13:
        return param;
    default:
        return 0;
    }
}

// --- the emulated device -----------------------------------------------------------------

struct Scheduled {
    Clock::time_point due;
    int fd;
    Bytes data;
    const char* what;
};

class Emulator
{
public:
    explicit Emulator(std::string dir) : m_dir(std::move(dir)) {}

    bool create();
    void destroy();
    int run();

private:
    bool createOne(int& fd, const char* name, const uint8_t* rd, size_t rdSize);
    bool writeEvent(int fd, const uhid_event& ev);
    void sendInput(int fd, const Bytes& data);
    void handleCommand(int fd, const uhid_event& ev);
    void handleEvent(int fd);
    void onSetReport(int fd, const uhid_event& ev);
    void onGetReport(int fd, const uhid_event& ev);
    void onOutput(const uhid_event& ev);
    void setComplete();
    void schedule(Clock::time_point due, int fd, Bytes data, const char* what);
    void runDue();
    std::string readMode() const;
    void writeSetFile(uint8_t cmd, int param, const Bytes& payload) const;

    std::string m_dir;
    int m_mouse = -1;
    int m_command = -1;
    int m_event = -1;

    uint8_t m_block[8] = {};   // last command block, plain
    bool m_blockValid = false; // checksum of the last block was right
    std::map<std::pair<int, int>, Bytes> m_store;
    uint8_t m_stageCount = 0;
    // The report rate of the last 01H, answered by 81H as the mouse does.
    uint8_t m_reportRate = 0;

    // Bulk set in progress.
    bool m_receiving = false;
    uint8_t m_setCmd = 0;
    int m_setParam = 0;
    size_t m_setLength = 0;
    Bytes m_setData;

    // Get whose payload waits for the answer block to be read.
    std::string m_getMode;
    Bytes m_getPayload;
    bool m_getPending = false;

    std::vector<Scheduled> m_queue;
};

bool Emulator::writeEvent(int fd, const uhid_event& ev)
{
    const ssize_t n = ::write(fd, &ev, sizeof ev);
    if (n != ssize_t(sizeof ev)) {
        logf("write to uhid failed: %s", n < 0 ? std::strerror(errno) : "short write");
        return false;
    }
    return true;
}

bool Emulator::createOne(int& fd, const char* name, const uint8_t* rd, size_t rdSize)
{
    fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        logf("cannot open /dev/uhid: %s", std::strerror(errno));
        return false;
    }
    uhid_event ev{};
    ev.type = UHID_CREATE2;
    std::snprintf(reinterpret_cast<char*>(ev.u.create2.name), sizeof ev.u.create2.name,
                  "Q7 emulated %s", name);
    std::snprintf(reinterpret_cast<char*>(ev.u.create2.phys), sizeof ev.u.create2.phys, "q7uhid/%s",
                  name);
    std::memcpy(ev.u.create2.rd_data, rd, rdSize);
    ev.u.create2.rd_size = uint16_t(rdSize);
    ev.u.create2.bus = BUS_USB;
    ev.u.create2.vendor = kVendor;
    ev.u.create2.product = kProduct;
    ev.u.create2.version = 0x0100;
    ev.u.create2.country = 0;
    return writeEvent(fd, ev);
}

bool Emulator::create()
{
    return createOne(m_mouse, "mouse", kBootMouseDescriptor, sizeof kBootMouseDescriptor) &&
           createOne(m_command, "command", kCommandDescriptor, sizeof kCommandDescriptor) &&
           createOne(m_event, "event", kEventDescriptor, sizeof kEventDescriptor);
}

void Emulator::destroy()
{
    for (int* fd : {&m_mouse, &m_command, &m_event}) {
        if (*fd < 0)
            continue;
        uhid_event ev{};
        ev.type = UHID_DESTROY;
        writeEvent(*fd, ev);
        ::close(*fd);
        *fd = -1;
    }
}

void Emulator::sendInput(int fd, const Bytes& data)
{
    uhid_event ev{};
    ev.type = UHID_INPUT2;
    ev.u.input2.size = uint16_t(data.size());
    std::memcpy(ev.u.input2.data, data.data(), data.size());
    writeEvent(fd, ev);
}

void Emulator::schedule(Clock::time_point due, int fd, Bytes data, const char* what)
{
    m_queue.push_back({due, fd, std::move(data), what});
    std::stable_sort(m_queue.begin(), m_queue.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.due < b.due; });
}

void Emulator::runDue()
{
    const auto now = Clock::now();
    while (!m_queue.empty() && m_queue.front().due <= now) {
        Scheduled s = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        sendInput(s.fd, s.data);
        logf("sent %s", s.what);
    }
}

std::string Emulator::readMode() const
{
    std::string mode = "afteranswer";
    if (FILE* f = std::fopen((m_dir + "/mode").c_str(), "r")) {
        char buf[64] = {};
        if (std::fgets(buf, sizeof buf, f)) {
            std::string s(buf);
            s.erase(s.find_last_not_of(" \t\r\n") + 1);
            if (!s.empty())
                mode = s;
        }
        std::fclose(f);
    }
    return mode;
}

void Emulator::writeSetFile(uint8_t cmd, int param, const Bytes& payload) const
{
    char name[64];
    std::snprintf(name, sizeof name, "/set_%02x_%d.bin", cmd, param);
    const std::string path = m_dir + name;
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        logf("cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return;
    }
    const bool ok = std::fwrite(payload.data(), 1, payload.size(), f) == payload.size();
    if (std::fclose(f) == 0 && ok)
        std::rename(tmp.c_str(), path.c_str());
}

void Emulator::onSetReport(int fd, const uhid_event& ev)
{
    uhid_event reply{};
    reply.type = UHID_SET_REPORT_REPLY;
    reply.u.set_report_reply.id = ev.u.set_report.id;
    reply.u.set_report_reply.err = 0;

    const auto& sr = ev.u.set_report;
    // The feature report arrives as report id 0 followed by the 8-byte block.
    if (sr.rtype != UHID_FEATURE_REPORT || sr.size != 9 || sr.data[0] != 0) {
        logf("unexpected SET_REPORT type %u size %u", unsigned(sr.rtype), unsigned(sr.size));
        reply.u.set_report_reply.err = EIO;
        writeEvent(fd, reply);
        return;
    }
    uint8_t b[8];
    std::memcpy(b, sr.data + 1, 8);
    unscramble(b);
    std::memcpy(m_block, b, 8);
    m_blockValid = checksum(b) == b[7];
    logf("block %s%s", hex(b, 8).c_str(), m_blockValid ? "" : " (BAD CHECKSUM)");
    if (!m_blockValid) {
        reply.u.set_report_reply.err = EIO;
        writeEvent(fd, reply);
        return;
    }
    if (m_receiving)
        logf("set %02xH abandoned after %zu of %zu bytes", m_setCmd, m_setData.size(), m_setLength);
    // A new command ends the last get: its chunks still waiting are not sent any more.
    const auto before = m_queue.size();
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [this](const Scheduled& s) { return s.fd == m_command; }),
                  m_queue.end());
    if (m_queue.size() != before)
        logf("dropped %zu chunks of the last get", before - m_queue.size());
    m_receiving = false;
    m_getPending = false;

    const uint8_t cmd = b[0];
    const size_t n = payloadLength(cmd, b[1]);
    if (cmd == 0x01)
        m_reportRate = b[1];
    if (cmd >= 0x10 && cmd <= 0x13) {
        if (cmd == 0x11)
            m_stageCount = b[1];
        if (b[2] != (n & 0xFF))
            logf("set %02xH announces %u bytes, expected %zu", cmd, unsigned(b[2]), n);
        m_receiving = true;
        m_setCmd = cmd;
        m_setParam = storageParam(cmd, b[1]);
        m_setLength = n;
        m_setData.clear();
    }
    writeEvent(fd, reply);

    if (cmd >= 0x90 && cmd <= 0x93) {
        const auto it = m_store.find({cmd & 0x7F, storageParam(cmd, b[1])});
        m_getPayload = it != m_store.end() ? it->second : Bytes(n, 0);
        m_getPayload.resize(n, 0);
        m_getMode = readMode();
        m_getPending = true;
        logf("get %02xH, %zu bytes, mode %s", cmd, n, m_getMode.c_str());
        const auto now = Clock::now();
        if (m_getMode == "atonce" || m_getMode == "gap5") {
            const auto step = std::chrono::milliseconds(m_getMode == "gap5" ? 5 : 0);
            for (size_t off = 0, k = 0; off < n; off += kChunk, ++k) {
                Bytes chunk(kChunk, 0);
                std::copy_n(m_getPayload.begin() + long(off), std::min(kChunk, n - off),
                            chunk.begin());
                schedule(now + step * k, m_command, std::move(chunk), "bulk chunk");
            }
            m_getPending = false;
            runDue();
        }
    }
}

void Emulator::onGetReport(int fd, const uhid_event& ev)
{
    uhid_event reply{};
    reply.type = UHID_GET_REPORT_REPLY;
    reply.u.get_report_reply.id = ev.u.get_report.id;
    if (ev.u.get_report.rtype != UHID_FEATURE_REPORT || ev.u.get_report.rnum != 0 ||
        !m_blockValid) {
        logf("GET_REPORT refused (type %u, id %u)", unsigned(ev.u.get_report.rtype),
             unsigned(ev.u.get_report.rnum));
        reply.u.get_report_reply.err = EIO;
        writeEvent(fd, reply);
        return;
    }
    uint8_t a[8] = {};
    a[0] = m_block[0];
    switch (m_block[0]) {
    case 0x80: // firmware version 1.0A
        a[1] = 0x01;
        a[2] = 0x0A;
        break;
    case 0x81:
        a[1] = m_reportRate;
        break;
    case 0x91:
        a[1] = m_stageCount;
        break;
    default:
        break;
    }
    a[7] = checksum(a);
    logf("answer %s", hex(a, 8).c_str());
    scramble(a);
    reply.u.get_report_reply.err = 0;
    reply.u.get_report_reply.size = 9;
    reply.u.get_report_reply.data[0] = 0;
    std::memcpy(reply.u.get_report_reply.data + 1, a, 8);
    writeEvent(fd, reply);

    if (!m_getPending)
        return;
    m_getPending = false;
    const auto delay = std::chrono::milliseconds(m_getMode == "late5" ? 5 : 0);
    const auto now = Clock::now();
    for (size_t off = 0; off < m_getPayload.size(); off += kChunk) {
        Bytes chunk(kChunk, 0);
        std::copy_n(m_getPayload.begin() + long(off), std::min(kChunk, m_getPayload.size() - off),
                    chunk.begin());
        schedule(now + delay, m_command, std::move(chunk), "bulk chunk");
    }
    runDue();
}

void Emulator::onOutput(const uhid_event& ev)
{
    const auto& out = ev.u.output;
    // An output report arrives as report id 0 followed by 32 payload bytes.
    if (out.rtype != UHID_OUTPUT_REPORT || out.size != kChunk + 1 || out.data[0] != 0) {
        logf("unexpected OUTPUT type %u size %u", unsigned(out.rtype), unsigned(out.size));
        return;
    }
    if (!m_receiving) {
        logf("output report without a bulk set");
        return;
    }
    const size_t take = std::min(kChunk, m_setLength - m_setData.size());
    m_setData.insert(m_setData.end(), out.data + 1, out.data + 1 + take);
    if (m_setData.size() == m_setLength)
        setComplete();
}

void Emulator::setComplete()
{
    m_receiving = false;
    m_store[{m_setCmd, m_setParam}] = m_setData;
    writeSetFile(m_setCmd, m_setParam, m_setData);
    logf("set %02xH param %d complete, %zu bytes", m_setCmd, m_setParam, m_setData.size());
    const auto now = Clock::now();
    schedule(now, m_event, Bytes{0x04, 0x04, 0x00, 0x00}, "settle report");
    if (readMode() == "stale")
        schedule(now, m_command, Bytes(kChunk, 0xA5), "stale junk report");
    runDue();
}

void Emulator::handleCommand(int fd, const uhid_event& ev)
{
    switch (ev.type) {
    case UHID_SET_REPORT:
        onSetReport(fd, ev);
        break;
    case UHID_GET_REPORT:
        onGetReport(fd, ev);
        break;
    case UHID_OUTPUT:
        onOutput(ev);
        break;
    default:
        break;
    }
}

// The boot mouse and the event interface take no requests; refuse the ones that need an
// answer so that nobody waits for one.
void Emulator::handleEvent(int fd)
{
    uhid_event ev{};
    if (::read(fd, &ev, sizeof ev) <= 0)
        return;
    uhid_event reply{};
    if (ev.type == UHID_GET_REPORT) {
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply.id = ev.u.get_report.id;
        reply.u.get_report_reply.err = EIO;
        writeEvent(fd, reply);
    } else if (ev.type == UHID_SET_REPORT) {
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply.id = ev.u.set_report.id;
        reply.u.set_report_reply.err = EIO;
        writeEvent(fd, reply);
    }
}

int Emulator::run()
{
    logf("running, files in %s", m_dir.c_str());
    while (!g_stop) {
        int timeoutMs = -1;
        if (!m_queue.empty()) {
            const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(
                m_queue.front().due - Clock::now());
            timeoutMs = wait.count() <= 0 ? 0 : int((wait.count() + 999) / 1000);
        }
        pollfd fds[3] = {{m_command, POLLIN, 0}, {m_mouse, POLLIN, 0}, {m_event, POLLIN, 0}};
        const int n = ::poll(fds, 3, timeoutMs);
        if (n < 0 && errno != EINTR) {
            logf("poll failed: %s", std::strerror(errno));
            return 1;
        }
        if (n > 0) {
            if (fds[0].revents & (POLLERR | POLLHUP)) {
                logf("command interface closed");
                return 1;
            }
            if (fds[0].revents & POLLIN) {
                uhid_event ev{};
                if (::read(m_command, &ev, sizeof ev) > 0)
                    handleCommand(m_command, ev);
            }
            if (fds[1].revents & POLLIN)
                handleEvent(m_mouse);
            if (fds[2].revents & POLLIN)
                handleEvent(m_event);
        }
        runDue();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : "/tmp/q7";
    struct sigaction sa {
    };
    sa.sa_handler = onSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);

    Emulator emulator(dir);
    if (!emulator.create()) {
        emulator.destroy();
        return 1;
    }
    const int rc = emulator.run();
    emulator.destroy();
    logf("stopped");
    return rc;
}
