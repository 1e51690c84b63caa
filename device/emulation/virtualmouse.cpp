/*
 * Emulates the mouse as a HID backend with two interfaces. The command interface carries feature
 * reports and bulk output and input reports; the event interface only delivers settle reports. The
 * VirtualMouse and every Device it opens share one State under one mutex. Each transfer counts
 * toward the unplug countdown and unscrambles or scrambles the 8-byte block when scrambling is on.
 * Plain traffic goes to the FirmwareModel, and each accepted write schedules a settle report for a
 * waiting event read. Fault switches set from outside take effect on the next transfer.
 */
#include "virtualmouse.h"

#include "blockscrambler.h"
#include "devicetable.h"
#include "q7firmware.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>
#include <cstring>
#include <memory>

const QByteArray VirtualMouse::kCommandPath = QByteArrayLiteral("virtual:q7:cmd");
const QByteArray VirtualMouse::kEventPath = QByteArrayLiteral("virtual:q7:evt");

namespace
{
// A read the caller wants to wait without limit still ends here, so that a fault in the
// caller shows up as a slow failure instead of a hung test.
constexpr int kEndlessReadCapMs = 30000;
// The report handed to an event read once a write's settle delay has passed.
constexpr unsigned char kSettleReport[4] = {0x04, 0x04, 0x00, 0x00};
} // namespace

struct VirtualMouse::State {
    mutable QMutex mutex;
    QWaitCondition changed; // a settle report was posted or the mouse went away
    // The built-in model is kept even when another is installed, so setFirmware(nullptr) can fall
    // back to it; an installed model is only pointed to.
    std::unique_ptr<FirmwareModel> own{new Q7Firmware};
    FirmwareModel* firmware = own.get();
    QByteArray code;
    bool present = true;
    int unplugAfter = -1;
    bool stallReads = false;
    bool writeErrors = false;
    int latencyMs = 0;
    int settleDelayMs = 10;
    int transfers = 0;
    int opens = 0;
    bool settlePending = false;
    QElapsedTimer clock;
    qint64 settleAt = 0;
    std::unique_ptr<QFile> wireLog;

    void logWire(const char* kind, const unsigned char* bytes, int n)
    {
        if (!wireLog)
            return;
        // Each line is the kind, a space and the bytes in hex, flushed at once so the log stays
        // complete if the process stops.
        wireLog->write(QByteArray(kind) + ' ' +
                       QByteArray(reinterpret_cast<const char*>(bytes), n).toHex() + '\n');
        wireLog->flush();
    }

    State() { clock.start(); }

    void codeBytes(unsigned char out[8]) const
    {
        // A six-byte code from setCode fills bytes 1 to 6 with bytes 0 and 7 zero; any other size
        // uses the current scrambling code.
        if (code.size() == 6) {
            out[0] = out[7] = 0;
            std::memcpy(out + 1, code.constData(), 6);
        } else {
            std::memcpy(out, currentScrambling().code, 8);
        }
    }

    // Counts one transfer; false when the mouse is (or just became) absent.
    bool countTransfer()
    {
        if (!present)
            return false;
        ++transfers;
        // With unplugAfter 2, the first two transfers pass (2 to 1, 1 to 0). The third finds 0,
        // counts, unplugs the mouse and fails. Waking waiters ends reads blocked on either
        // interface.
        if (unplugAfter >= 0 && unplugAfter-- == 0) {
            present = false;
            changed.wakeAll();
            return false;
        }
        return true;
    }

    void postSettle()
    {
        settlePending = true;
        // A later write moves the due time forward, and only one settle report is ever pending.
        settleAt = clock.elapsed() + settleDelayMs;
        changed.wakeAll();
    }

    int latency() const
    {
        // Takes the lock itself, because delay() runs before a transfer takes the mutex, so the
        // simulated latency never holds it.
        QMutexLocker l(&mutex);
        return latencyMs;
    }
};

class VirtualMouse::Device : public HidDevice
{
public:
    Device(QSharedPointer<State> state, bool event) : m_state(std::move(state)), m_event(event) {}

    int setBlocking(bool) override
    {
        QMutexLocker l(&m_state->mutex);
        return m_state->present ? 0 : -1;
    }

    int sendFeatureReport(const unsigned char* data, size_t length) override
    {
        delay();
        QMutexLocker l(&m_state->mutex);
        // A command block is refused when writes fail, on the event interface, unless it comes as
        // report id 0 plus eight bytes, or when the mouse is absent.
        if (!m_state->countTransfer() || m_state->writeErrors || m_event || length != 9 ||
            data[0] != 0)
            return -1;
        unsigned char block[8];
        std::memcpy(block, data + 1, 8);
        if (currentScrambling().on) {
            unsigned char code[8];
            m_state->codeBytes(code);
            BlockScrambler::unscramble(block, code);
        }
        m_state->logWire("cmd", block, 8);
        m_state->firmware->onCommand(block);
        // The settle report is scheduled even for a block the firmware rejects, because the
        // transport accepted it.
        m_state->postSettle();
        return int(length);
    }

    int getFeatureReport(unsigned char* data, size_t length) override
    {
        delay();
        QMutexLocker l(&m_state->mutex);
        // Answer reads are not refused by write errors; only absence, the event interface or a
        // short buffer fail them.
        if (!m_state->countTransfer() || m_event || length < 9 || data[0] != 0)
            return -1;
        unsigned char block[8];
        m_state->firmware->answer(block);
        if (currentScrambling().on) {
            unsigned char code[8];
            m_state->codeBytes(code);
            BlockScrambler::scramble(block, code);
        }
        std::memcpy(data + 1, block, 8);
        return 9;
    }

    int write(const unsigned char* data, size_t length) override
    {
        delay();
        QMutexLocker l(&m_state->mutex);
        // An output report must be exactly report id 0 plus kReportLength bytes.
        if (!m_state->countTransfer() || m_state->writeErrors || m_event ||
            length != size_t(kReportLength + 1) || data[0] != 0)
            return -1;
        m_state->logWire("out", data + 1, kReportLength);
        m_state->firmware->onBulkOut(data + 1, kReportLength);
        m_state->postSettle();
        return int(length);
    }

    int readTimeout(unsigned char* data, size_t length, int timeoutMs) override
    {
        delay();
        // A negative timeout means no limit, but the wait is still capped.
        const int bound = timeoutMs < 0 ? kEndlessReadCapMs : timeoutMs;
        const QDeadlineTimer deadline(bound);
        QMutexLocker l(&m_state->mutex);
        if (!m_state->countTransfer())
            return -1;
        // While reads stall, even staged firmware data is held back and the read waits out its
        // bound. The event interface never carries firmware data.
        if (!m_event && !m_state->stallReads) {
            unsigned char report[kReportLength];
            if (m_state->firmware->nextBulkIn(report, kReportLength)) {
                const size_t n = qMin(length, size_t(kReportLength));
                std::memcpy(data, report, n);
                return int(n);
            }
        }
        // Nothing to send: wait out the bound, but hand over a settle report on the event
        // interface as soon as it is due.
        for (;;) {
            if (!m_state->present)
                return -1;
            qint64 waitMs = deadline.remainingTime();
            // Settle reports go only to the event interface and are withheld while reads stall.
            if (m_event && !m_state->stallReads && m_state->settlePending) {
                const qint64 due = m_state->settleAt - m_state->clock.elapsed();
                if (due <= 0) {
                    m_state->settlePending = false;
                    const size_t n = qMin(length, sizeof kSettleReport);
                    std::memcpy(data, kSettleReport, n);
                    return int(n);
                }
                waitMs = qMin(waitMs, due);
            }
            if (deadline.hasExpired())
                return 0;
            // The wait releases the mutex and always lasts at least 1 ms, so a due time already
            // reached is rechecked without spinning.
            m_state->changed.wait(&m_state->mutex, QDeadlineTimer(qMax<qint64>(waitMs, 1)));
        }
    }

private:
    void delay() const
    {
        const int ms = m_state->latency();
        if (ms > 0)
            QThread::msleep(ulong(ms));
    }

    QSharedPointer<State> m_state;
    bool m_event;
};

VirtualMouse::VirtualMouse() : m_state(new State) {}

VirtualMouse::~VirtualMouse()
{
    // Devices still open share the state; they see an absent mouse from now on.
    QMutexLocker l(&m_state->mutex);
    // Devices still open share the state through their own pointers, so it outlives this object.
    m_state->present = false;
    m_state->changed.wakeAll();
}

void VirtualMouse::setFirmware(FirmwareModel* firmware)
{
    QMutexLocker l(&m_state->mutex);
    // Null restores the built-in firmware model.
    m_state->firmware = firmware ? firmware : m_state->own.get();
}

FirmwareModel* VirtualMouse::firmware() const
{
    QMutexLocker l(&m_state->mutex);
    return m_state->firmware;
}

void VirtualMouse::setCode(const QByteArray& code)
{
    QMutexLocker l(&m_state->mutex);
    m_state->code = code;
}

void VirtualMouse::setPresent(bool present)
{
    QMutexLocker l(&m_state->mutex);
    m_state->present = present;
    m_state->changed.wakeAll();
}

bool VirtualMouse::isPresent() const
{
    QMutexLocker l(&m_state->mutex);
    return m_state->present;
}

void VirtualMouse::setUnplugAfter(int transfers)
{
    QMutexLocker l(&m_state->mutex);
    m_state->unplugAfter = transfers;
}

void VirtualMouse::setStallReads(bool stall)
{
    QMutexLocker l(&m_state->mutex);
    m_state->stallReads = stall;
}

void VirtualMouse::setWriteErrors(bool fail)
{
    QMutexLocker l(&m_state->mutex);
    m_state->writeErrors = fail;
}

void VirtualMouse::setWireLog(const QString& path)
{
    QMutexLocker l(&m_state->mutex);
    // The previous log is closed first; a path that cannot be opened leaves logging off.
    m_state->wireLog.reset();
    if (path.isEmpty())
        return;
    std::unique_ptr<QFile> file(new QFile(path));
    if (file->open(QIODevice::WriteOnly | QIODevice::Append))
        m_state->wireLog = std::move(file);
}

void VirtualMouse::setLatencyMs(int ms)
{
    QMutexLocker l(&m_state->mutex);
    // Negative values are stored as zero.
    m_state->latencyMs = qMax(0, ms);
}

void VirtualMouse::setSettleDelayMs(int ms)
{
    QMutexLocker l(&m_state->mutex);
    // Negative values are stored as zero.
    m_state->settleDelayMs = qMax(0, ms);
}

int VirtualMouse::transferCount() const
{
    QMutexLocker l(&m_state->mutex);
    return m_state->transfers;
}

int VirtualMouse::openCount() const
{
    QMutexLocker l(&m_state->mutex);
    return m_state->opens;
}

QList<HidInterfaceInfo> VirtualMouse::enumerate(quint16 vendorId, quint16 productId)
{
    QMutexLocker l(&m_state->mutex);
    // Nothing is listed while the mouse is absent or for any other vendor or product.
    if (!m_state->present || vendorId != kVendorId || productId != kProductId)
        return {};
    HidInterfaceInfo command;
    command.path = kCommandPath;
    command.vendorId = kVendorId;
    command.productId = kProductId;
    command.usagePage = 0xFF00;
    command.usage = 0xFF00;
    command.interfaceNumber = 1;
    // The event interface copies the command entry and differs only in path, usage page, usage and
    // interface number.
    HidInterfaceInfo event = command;
    event.path = kEventPath;
    event.usagePage = 0xFF01;
    event.usage = 0xFF01;
    event.interfaceNumber = 2;
    return {command, event};
}

HidDevice* VirtualMouse::open(const QByteArray& path)
{
    QMutexLocker l(&m_state->mutex);
    if (!m_state->present || (path != kCommandPath && path != kEventPath))
        return nullptr;
    // Every successful open is counted, and each returns a new Device sharing the state; the count
    // shows how often callers reopen the mouse.
    ++m_state->opens;
    return new Device(m_state, path == kEventPath);
}
