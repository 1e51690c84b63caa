// Discovery, connection, the device monitor and the report transport of Hid_Thread. The two
// command families live in mousecommands.cpp and keyboardcommands.cpp.
#include "hid_thread.h"

#include "blockscrambler.h"
#include "hidapibackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent>
#include <cstring>
#include <vector>

bool deviceConnected = false;
std::atomic<bool> languageChecksumOk{true};

namespace
{

HidBackend* processBackend()
{
    static HidapiBackend backend;
    return &backend;
}

constexpr int kFeatureReportSize = 9; // id 0 + 8-byte block
constexpr int kPayloadCapacity = int(sizeof(Hid_Thread::Reports::payloadBuffer));
constexpr unsigned char kSettleReport[4] = {0x04, 0x04, 0x00, 0x00};

} // namespace

Hid_Thread::Hid_Thread(QObject* parent) : QThread(parent), m_backend(processBackend())
{
    // The monitor holds one pool thread for as long as it runs; on a two-core machine the
    // global pool has only two, and a set exchange must never queue behind other work
    // until its claim times out.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->maxThreadCount() < 4)
        pool->setMaxThreadCount(4);
}

Hid_Thread::~Hid_Thread()
{
    // A document may have started the inherited thread; run() returns at once, so this
    // wait is short, and a QThread must not be destroyed while it runs.
    wait(2000);
    stopMonitor();
    // Bounded: every transfer of an exchange is bounded, and so are its sleeps.
    exchangeFuture.waitForFinished();
    closeCommandInterface();
    closeEventInterface();
    QMutexLocker l(&m_lock);
    qDeleteAll(devices);
    devices.clear();
}

void Hid_Thread::setBackend(HidBackend* backend)
{
    m_backend = backend ? backend : processBackend();
}

void Hid_Thread::setSleeper(std::function<void(int)> sleeper)
{
    m_sleep = std::move(sleeper);
}

void Hid_Thread::sleepMs(int ms) const
{
    if (m_sleep)
        m_sleep(ms);
    else
        QThread::msleep(ulong(ms));
}

// --- discovery and connection ----------------------------------------------------------

void Hid_Thread::enumerateDevices(const QList<DeviceDescriptor>& descriptors)
{
    QList<DeviceRecord*> list;
    for (int n = 0; n < descriptors.size(); ++n) {
        const DeviceDescriptor& d = descriptors.at(n);
        auto* record = new DeviceRecord{n, d.name, d.type, QString(), QString(), d.reportLength};
        list.append(record);
        // Only the mouse row is ever searched for; the keyboard row keeps empty paths.
        if (n != 1)
            continue;
        QByteArray command;
        QByteArray event;
        for (const HidInterfaceInfo& info : m_backend->enumerate(d.vid, d.pid)) {
            if (info.usagePage == d.usagePage && info.usage == d.usage)
                command = info.path;
            if (info.usagePage == d.usagePage2 && info.usage == d.usage2)
                event = info.path;
            if (!command.isEmpty() && !event.isEmpty()) {
                record->commandPath = QString::fromLocal8Bit(command);
                record->eventPath = QString::fromLocal8Bit(event);
            }
        }
    }
    QList<DeviceRecord*> old;
    {
        QMutexLocker l(&m_lock);
        old.swap(devices);
        devices = list;
    }
    qDeleteAll(old);
}

void Hid_Thread::swichCurDevice(uint did)
{
    if (did != currentDevice) {
        currentDevice = did;
        startMonitor(did);
    }
    if (currentDevice == 0 || currentDevice == 1)
        loadSecrecyCode(currentDevice, m_configPath);
    // The accepted interface stays open for every exchange until the device goes away. An
    // idle transport gets a fresh handle (a device plugged in again may have come back on
    // the same path, and the old handle would be dead); an exchange in flight keeps its own.
    QMutexLocker use(&m_commandUse);
    const bool reopen = transportIdle.load();
    HidDevice* h = interfaceLocked(int(currentDevice), Interface::Command, reopen);
    deviceConnected = h != nullptr;
    if (!h)
        closeInterfaceLocked(Interface::Command);
    // Whether or not it answers now, the next read may try it again.
    setReadsStalled(false);
}

void Hid_Thread::startMonitor(uint did)
{
    stopMonitor();
    monitorRunning.store(true);
    monitorFuture = QtConcurrent::run(this, &Hid_Thread::deviceMonitor, did);
}

void Hid_Thread::stopMonitor()
{
    monitorRunning.store(false);
    // Bounded: the task looks at the flag after every read, and each read is bounded.
    monitorFuture.waitForFinished();
    closeEventInterface();
}

void Hid_Thread::deviceMonitor(uint did)
{
    const int index = int(did);
    {
        QMutexLocker l(&m_lock);
        if (index < 0 || index >= devices.size() || devices.at(index)->eventPath.isEmpty())
            return;
    }
    // One handle for the whole run: reports that arrive between two reads wait in its
    // queue instead of being dropped with a closed file.
    while (monitorRunning.load()) {
        int n = 0;
        {
            QMutexLocker use(&m_eventUse);
            HidDevice* h = interfaceLocked(index, Interface::Event);
            if (!h) {
                qDebug("Device removed");
                emit deviceVanished();
                QMutexLocker l(&m_lock);
                if (index < devices.size())
                    devices.at(index)->eventPath.clear();
                monitorRunning.store(false);
                return;
            }
            unsigned char report[4] = {};
            n = h->readTimeout(report, sizeof report, kMonitorReadTimeoutMs);
            if (n == 4 && std::memcmp(report, kSettleReport, 4) == 0)
                settled.store(true);
            if (n > 0)
                setReadsStalled(false);
            // A failed read closes the interface; the next pass opens it again, or finds
            // the device gone.
            if (n < 0)
                closeInterfaceLocked(Interface::Event);
        }
        // A read that fails at once (while the interface still opens) would otherwise spin
        // this pool thread; keep the pass as long as a timed-out read.
        if (n < 0) {
            QElapsedTimer t;
            t.start();
            while (monitorRunning.load() && t.elapsed() < kMonitorReadTimeoutMs)
                QThread::msleep(10);
        }
    }
}

HidDevice* Hid_Thread::interfaceLocked(int index, Interface which, bool reopen, bool* openFailed)
{
    if (openFailed)
        *openFailed = false;
    const bool command = which == Interface::Command;
    HidDevice* old = nullptr;
    QString path;
    {
        QMutexLocker l(&m_lock);
        HidDevice*& handle = command ? commandHandle : eventHandle;
        QString& openPath = command ? m_commandHandlePath : m_eventHandlePath;
        if (index >= 0 && index < devices.size()) {
            const DeviceRecord* record = devices.at(index);
            path = command ? record->commandPath : record->eventPath;
        }
        if (handle && !reopen && !path.isEmpty() && openPath == path)
            return handle;
        // Not open, opened on a path the device no longer has, or a fresh one is asked for.
        old = handle;
        handle = nullptr;
        openPath.clear();
    }
    delete old;
    if (path.isEmpty())
        return nullptr;

    HidDevice* h = m_backend->open(path.toLocal8Bit());
    if (!h) {
        if (openFailed)
            *openFailed = true;
        return nullptr; // the path stays listed: the next exchange tries it again
    }
    h->setBlocking(true);
    QMutexLocker l(&m_lock);
    (command ? commandHandle : eventHandle) = h;
    (command ? m_commandHandlePath : m_eventHandlePath) = path;
    return h;
}

void Hid_Thread::closeInterfaceLocked(Interface which)
{
    HidDevice* h = nullptr;
    {
        QMutexLocker l(&m_lock);
        const bool command = which == Interface::Command;
        HidDevice*& handle = command ? commandHandle : eventHandle;
        h = handle;
        handle = nullptr;
        (command ? m_commandHandlePath : m_eventHandlePath).clear();
    }
    delete h;
}

HidDevice* Hid_Thread::openCurrentDevice(int index)
{
    QMutexLocker use(&m_commandUse);
    bool openFailed = false;
    HidDevice* h = interfaceLocked(index, Interface::Command, false, &openFailed);
    if (openFailed)
        emit deviceVanished();
    return h;
}

void Hid_Thread::closeCommandInterface()
{
    QMutexLocker use(&m_commandUse);
    closeInterfaceLocked(Interface::Command);
}

void Hid_Thread::closeEventInterface()
{
    QMutexLocker use(&m_eventUse);
    closeInterfaceLocked(Interface::Event);
}

QList<DeviceRecord> Hid_Thread::deviceRecords() const
{
    QMutexLocker l(&m_lock);
    QList<DeviceRecord> out;
    for (const DeviceRecord* r : devices)
        out.append(*r);
    return out;
}

quint32 Hid_Thread::reportLengthOf(int index) const
{
    QMutexLocker l(&m_lock);
    return index >= 0 && index < devices.size() ? devices.at(index)->reportLength : 0;
}

int Hid_Thread::commandTransfer(int index, const std::function<int(HidDevice*)>& transfer)
{
    QMutexLocker use(&m_commandUse);
    bool openFailed = false;
    HidDevice* h = interfaceLocked(index, Interface::Command, false, &openFailed);
    if (!h) {
        if (openFailed)
            emit deviceVanished();
        return -1;
    }
    const int result = transfer(h);
    if (result < 0)
        closeInterfaceLocked(Interface::Command);
    return result;
}

bool Hid_Thread::interfaceGone(int index)
{
    QMutexLocker use(&m_commandUse);
    bool openFailed = false;
    interfaceLocked(index, Interface::Command, false, &openFailed);
    // Only a probe: a failed transfer leaves the interface closed, and the next exchange
    // opens it afresh.
    closeInterfaceLocked(Interface::Command);
    if (openFailed)
        emit deviceVanished();
    return openFailed;
}

void Hid_Thread::setReadsStalled(bool stalled)
{
    if (m_readsStalled.exchange(stalled) != stalled)
        emit answeringChanged(!stalled);
}

// --- blocks ------------------------------------------------------------------------------

uchar Hid_Thread::hidCS(uchar* cmd)
{
    uchar sum = 0;
    for (int i = 0; i < 7; ++i)
        sum = uchar(sum + cmd[i]);
    return uchar(~sum);
}

void Hid_Thread::USBDataEncryption(uchar FIFOBuf[], uchar SecrecyCode[])
{
    BlockScrambler::scramble(FIFOBuf, SecrecyCode);
}

void Hid_Thread::USBDataDecipher(uchar FIFOBuf[], uchar SecrecyCode[])
{
    BlockScrambler::unscramble(FIFOBuf, SecrecyCode);
}

// --- transport ---------------------------------------------------------------------------

bool Hid_Thread::acquireTransport()
{
    for (int count = 255;;) {
        bool idle = true;
        if (transportIdle.compare_exchange_strong(idle, false)) {
            if (!m_deviceLock || m_deviceLock->tryLock())
                return true;
            transportIdle.store(true);
        }
        claimPause(8);
        if (--count == 0)
            return false;
    }
}

void Hid_Thread::releaseTransport()
{
    if (m_deviceLock)
        m_deviceLock->unlock();
    transportIdle.store(true);
}

QEventLoop::ProcessEventsFlags Hid_Thread::eventLoopFlags() const
{
    return userInputHeld > 0 ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
}

void Hid_Thread::claimPause(int ms)
{
    if (m_sleep) {
        sleepMs(ms);
        QCoreApplication::processEvents(eventLoopFlags());
        return;
    }
    // Events are handled all through the pause, not only after it: back-to-back commands
    // (claim, return, claim again) would otherwise hold the event loop for two pauses.
    const QDeadlineTimer until(ms, Qt::PreciseTimer);
    do {
        QThread::msleep(ulong(qBound<qint64>(0, until.remainingTime(), 1)));
        QCoreApplication::processEvents(eventLoopFlags());
    } while (!until.hasExpired());
}

void Hid_Thread::waitQuiet()
{
    // Ends after one period when the monitor saw the settle report within it, else after
    // two: the flag is set at the end of the first period, so the second always stops.
    settled.store(false);
    for (int i = 0; i < 256; ++i) {
        sleepMs(m_settlePeriodMs.load());
        if (settled.load())
            break;
        settled.store(true);
    }
}

bool Hid_Thread::beginExchange(int index, int length, ExchangeSetup& setup, bool drainStale)
{
    setup.index = index;
    if (!languageChecksumOk.load() || length < 0 || length > kPayloadCapacity)
        return false;
    if (!openCurrentDevice(setup.index))
        return false;
    setup.reportLength = reportLengthOf(setup.index);
    // A payload needs frames to travel in; refuse before the device sees the command.
    if (length > 0 && (setup.reportLength == 0 || setup.reportLength > kMaxReportLength))
        return false;

    // Frames left over from an earlier exchange (one that failed half-way, or a report the
    // mouse sent unasked) would be read as this get's first chunks.
    if (drainStale) {
        std::vector<unsigned char> frame(size_t(setup.reportLength) + 1, 0);
        for (int i = 0; i < kMaxStaleReports; ++i) {
            if (commandTransfer(setup.index, [&frame](HidDevice* h) {
                    return h->readTimeout(frame.data(), frame.size(), 0);
                }) <= 0)
                break;
        }
    }

    // The table and the code can change under a later check; use one view of them.
    const Scrambling scrambling = currentScrambling();
    setup.scrambled = scrambling.on;
    std::memcpy(setup.code, scrambling.code, sizeof setup.code);
    if (setup.scrambled)
        USBDataEncryption(commandBlock, setup.code);

    return commandTransfer(setup.index, [this](HidDevice* h) {
               return h->sendFeatureReport(&reports.outReportId, kFeatureReportSize);
           }) >= 0;
}

bool Hid_Thread::sendExchange(int length, bool settle)
{
    return sendExchangeTo(int(currentDevice), length, settle);
}

bool Hid_Thread::sendExchangeTo(int index, int length, bool settle)
{
    const int command = commandBlock[0];
    const bool ok = sendTransfers(index, length, settle);
    // Told before the claim is released, so reports keep the order of the commands.
    emit exchangeEnded(command, true, ok);
    releaseTransport();
    return ok;
}

bool Hid_Thread::sendTransfers(int index, int length, bool settle)
{
    ExchangeSetup setup;
    if (!beginExchange(index, length, setup, false))
        return false;
    if (settle)
        waitQuiet();
    if (length > 0) {
        const int rl = int(setup.reportLength);
        const int chunk = qMin(length, rl);
        std::vector<unsigned char> frame(size_t(rl) + 1, 0);
        for (int offset = 0; offset < length; offset += chunk) {
            frame[0] = 0;
            // The last frame carries a whole chunk; past the end of the buffer it carries 0.
            const int inBuffer = qMin(chunk, kPayloadCapacity - offset);
            std::memcpy(frame.data() + 1, payloadBuffer + offset, size_t(inBuffer));
            std::memset(frame.data() + 1 + inBuffer, 0, size_t(chunk - inBuffer));
            const int written = commandTransfer(setup.index, [&frame](HidDevice* h) {
                return h->write(frame.data(), frame.size());
            });
            if (written < 0)
                return false;
            sleepMs(8);
        }
        if (settle)
            waitQuiet();
    }
    // The mouse took the whole command: it answers again.
    setReadsStalled(false);
    return true;
}

bool Hid_Thread::receiveExchange(int length, const std::function<void(bool ok)>& beforeRelease)
{
    const int command = commandBlock[0];
    const int index = int(currentDevice);
    // A mouse that stopped answering is not waited for again and again: one time-out is
    // enough, the rest of the reads fail at once until it answers.
    const bool ok = !m_readsStalled.load() && runWhileHandlingEvents([this, index, length] {
        return receiveTransfers(index, length);
    });
    if (beforeRelease)
        beforeRelease(ok);
    emit exchangeEnded(command, false, ok);
    releaseTransport();
    return ok;
}

bool Hid_Thread::receiveTransfers(int index, int length)
{
    ExchangeSetup setup;
    if (!beginExchange(index, length, setup, length > 0))
        return false;
    reports.inReportId = 0;
    const int got = commandTransfer(setup.index, [this](HidDevice* h) {
        return h->getFeatureReport(&reports.inReportId, kFeatureReportSize);
    });
    // A mouse that went away is not one that stopped answering: the check it brings says so.
    if (got < 0 && !interfaceGone(setup.index))
        setReadsStalled(true);
    // A short answer would mix fresh bytes with the last command's.
    if (got < kFeatureReportSize)
        return false;
    // Every answer block arrives scrambled on such a device, bulk gets included.
    if (setup.scrambled)
        USBDataDecipher(answerBlock, setup.code);
    if (length == 0)
        return true;

    const int rl = int(setup.reportLength);
    const int chunk = qMin(length, rl);
    std::vector<unsigned char> frame(size_t(rl) + 1, 0);
    for (int offset = 0; offset < length; offset += chunk) {
        // Bounded: a device that never sends its report must not hold the caller. Only a
        // whole report counts as a frame; anything shorter is not this exchange's data.
        const QDeadlineTimer deadline(m_bulkReadTimeoutMs.load(), Qt::PreciseTimer);
        int read = 0;
        do {
            std::fill(frame.begin(), frame.end(), 0);
            const int wait = int(qMax<qint64>(0, deadline.remainingTime()));
            read = commandTransfer(setup.index, [&frame, wait](HidDevice* h) {
                return h->readTimeout(frame.data(), frame.size(), wait);
            });
        } while (read > 0 && read != rl && !deadline.hasExpired());
        if (read != rl) {
            if (read >= 0 || !interfaceGone(setup.index))
                setReadsStalled(true);
            return false;
        }
        std::memcpy(payloadBuffer + offset, frame.data(),
                    size_t(qMin(chunk, kPayloadCapacity - offset)));
    }
    return true;
}

bool Hid_Thread::runWhileHandlingEvents(const std::function<bool()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return work();
    // The caller still gets the answer before this returns, but the window keeps drawing
    // and taking input while the mouse takes its time (up to a time-out per frame).
    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(work));
    if (!watcher.isFinished())
        loop.exec(eventLoopFlags());
    return watcher.future().result();
}

void Hid_Thread::startSendExchange(int length, bool settle)
{
    exchangeFuture =
        QtConcurrent::run(this, &Hid_Thread::sendExchangeTo, int(currentDevice), length, settle);
}

bool Hid_Thread::waitForIdle(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!exchangeFuture.isFinished()) {
        if (t.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}
