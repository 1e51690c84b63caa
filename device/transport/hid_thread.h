#pragma once

#include "devicelock.h"
#include "devicetable.h"
#include "hidbackend.h"
#include "runtimepaths.h"

#include <QEventLoop>
#include <QFuture>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>

// Whether the most recent device check accepted the current device. GUI thread only: checks
// write it and start-up and the host window read it there; exchanges never look at it.
extern bool deviceConnected;
// Whether the loaded language file passed its check; every exchange refuses while false.
extern std::atomic<bool> languageChecksumOk;

// One entry of the transport's device list (one row of the device table).
struct DeviceRecord {
    int index = 0;
    QString name;
    int type = -1;
    QString commandPath;
    QString eventPath;
    quint32 reportLength = 0;
};

// The transport and command object. Derives from QThread for the object system only: its
// own thread is never started. Set exchanges run on the global thread pool, gets on the
// calling (GUI) thread; the claim `transportIdle` keeps exactly one exchange in flight.
//
// Sources: hid_thread.cpp (discovery, monitor, transport), mousecommands.cpp and
// keyboardcommands.cpp (the two command families).
class Hid_Thread : public QThread
{
    Q_OBJECT
public:
    explicit Hid_Thread(QObject* parent = nullptr);
    ~Hid_Thread() override;

    // The backend every device access goes through. Not owned; defaults to the hidapi one.
    void setBackend(HidBackend* backend);
    HidBackend* backend() const { return m_backend; }

    // The sleeps of the transport (pacing, settling, claim polling) go through this seam.
    // Default: QThread::msleep, and for the claim a pause that keeps processing events.
    // Set before the first exchange (pool exchanges call it without a lock).
    void setSleeper(std::function<void(int ms)> sleeper);
    void sleepMs(int ms) const;

    // Bound of one bulk input frame, in milliseconds.
    static constexpr int kBulkReadTimeoutMs = 1000;
    // Another bound for the frames (tests that run thousands of gets on a device that
    // sends no frames); kBulkReadTimeoutMs unless set.
    void setBulkReadTimeout(int ms) { m_bulkReadTimeoutMs.store(ms); }
    // One period of the wait for the mouse to settle around a command, in milliseconds.
    static constexpr int kSettlePeriodMs = 64;
    // Another period (the virtual mouse under tests that send thousands of commands).
    void setSettlePeriod(int ms) { m_settlePeriodMs.store(qMax(0, ms)); }
    // Most stale input reports drained before a get with payload (hidraw queues 64).
    static constexpr int kMaxStaleReports = 64;
    // Bound of one read of the device monitor, in milliseconds.
    static constexpr int kMonitorReadTimeoutMs = 500;
    // Largest report length an exchange accepts (the biggest report hidraw carries).
    static constexpr quint32 kMaxReportLength = 4096;

    // Also held for every exchange, so another process on the same mouse (the window beside
    // a command line) waits its turn; the claim gives up at its usual bound when the other
    // keeps it. Not owned; nullptr (the default) takes no lock.
    void setDeviceLock(DeviceLock* lock) { m_deviceLock = lock; }
    DeviceLock* deviceLock() const { return m_deviceLock; }

    // The application configuration the acceptance reads the scrambling code from.
    void setConfigPath(const QString& apConfigPath) { m_configPath = apConfigPath; }

    // --- discovery and connection ---
    void enumerateDevices(const QList<DeviceDescriptor>& descriptors);
    void startMonitor(uint did);
    void deviceMonitor(uint did);
    HidDevice* openCurrentDevice(int index);
    void closeCommandInterface();
    void closeEventInterface();
    // Stops the monitor and waits for its task (used by the host window's destructor).
    void stopMonitor();
    // Snapshot of the device list, safe against the monitor and pool exchanges.
    QList<DeviceRecord> deviceRecords() const;
    bool isMonitorRunning() const { return monitorRunning.load(); }

    // --- transport ---
    bool acquireTransport();
    void waitQuiet();
    // One exchange with the current device; the claim must be held, and is released when
    // the exchange ends.
    bool sendExchange(int length, bool settle);
    // `beforeRelease`, when given, runs with the outcome while the claim is still held, so
    // the caller takes the answer and payload out of the report buffers before any other
    // command can write them.
    bool receiveExchange(int length, const std::function<void(bool ok)>& beforeRelease = {});
    // Runs the exchange of sendExchange(length, settle) on the global thread pool without
    // waiting, addressed to the device that is current now.
    void startSendExchange(int length, bool settle);
    // Waits (bounded) until the last started pool exchange has ended. For tests and shutdown.
    bool waitForIdle(int timeoutMs = 5000);
    // True once a read from the device has failed or timed out: further gets fail at once,
    // without waiting, until the device answers again (a set goes through, the monitor
    // reads a report) or a check accepts it.
    bool readsStalled() const { return m_readsStalled.load(); }

    // Does nothing: the object's own thread has no work. A document may still call the
    // inherited start() slot; the thread then ends at once and the destructor waits for it.
    void run() override {}

    // While above zero, the event loops that a claim or an exchange on the GUI thread runs
    // leave user input (keys, clicks) queued instead of handling it; it is handled once the
    // command returns. GUI thread only. Held by a caller whose command should not let a click
    // start another operation meanwhile (QEventLoop::ExcludeUserInputEvents keeps the events).
    int userInputHeld = 0;

    // The device record commands address (0 keyboard, 1 mouse). GUI thread only: checks and
    // commands read and write it there; an exchange fixes the index when it is started, on
    // the calling thread, and pool workers use that copy.
    uint currentDevice = 1;

    // Report buffers, contiguous: id, command block, id, answer block, payload. Owned by
    // whoever holds the claim (transportIdle false): the command fills them after taking
    // it, the exchange (on a pool worker for sets) uses them, and a get copies its results
    // out before the claim is released.
    struct Reports {
        unsigned char outReportId = 0;
        unsigned char commandBlock[8] = {};
        unsigned char inReportId = 0;
        unsigned char answerBlock[8] = {};
        unsigned char payloadBuffer[512] = {};
    } reports;
    unsigned char* commandBlock = reports.commandBlock;
    unsigned char* answerBlock = reports.answerBlock;
    unsigned char* payloadBuffer = reports.payloadBuffer;

    // The claim: false while one command's exchange is in flight. Taken on the GUI thread
    // (acquireTransport), released by the exchange when it ends, on whichever thread ran it.
    std::atomic<bool> transportIdle{true};
    // Whether the device monitor task runs; written by the GUI thread and the task.
    std::atomic<bool> monitorRunning{false};
    // Set by the monitor when the settle report arrived; read by the exchange's waits.
    std::atomic<bool> settled{true};

signals:
    // One exchange ended: its command byte, whether it was a set, whether it went through.
    // Emitted on the thread that ran it (a pool worker for sets and gets, the GUI thread
    // when called there without an event loop), before the claim is released. Receivers on
    // the GUI thread connect queued, so reports from every thread keep their order.
    void exchangeEnded(int command, bool isSet, bool ok);
    // Reads started or stopped failing at once after a time-out (see readsStalled()). Same
    // threads and rule as exchangeEnded.
    void answeringChanged(bool answering);
    // An interface the device list names would not open for an exchange or the monitor:
    // the device has most likely gone away under an open handle. A device check says for
    // sure. Emitted on the thread that tried (a pool worker or the GUI thread).
    void deviceVanished();

public slots:
    void swichCurDevice(uint did);
    uchar hidCS(uchar* cmd);
    void USBDataEncryption(uchar FIFOBuf[], uchar SecrecyCode[]);
    void USBDataDecipher(uchar FIFOBuf[], uchar SecrecyCode[]);

    // --- mouse command set (mousecommands.cpp) ---
    void hid_01H_SetReportRate(uchar rate);
    void hid_02H_SetCurrentProfile(uchar profile);
    void hid_03H_SetFunctionOption(uchar type, uchar rate, uchar option1, uchar option2);
    void hid_07H_SetLEDInstructFunction(uchar type, uchar option1, uchar option2, uchar option3);
    void hid_0BH_SetCurrentDPIStage(uchar dpiStage);
    void hid_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2);
    void hid_10H_SetLED8StageColor(uchar type, uchar* src24);
    void hid_11H_SetDPISet(uchar dpiStage, uchar* src8);
    void hid_12H_SetKeyMatrix(uchar* src64);
    void hid_13H_SetMacroKey(uchar macroId, uchar* src128);

    void hid_80H_GetFWVersion(QString& version);
    void hid_81H_GetReportRate(uchar& rate);
    void hid_82H_GetCurrentProfile(uchar& profile);
    void hid_83H_GetFunctionOption(uchar& type, uchar& option1, uchar& option2);
    bool hid_87H_GetLEDInstructFunction(uchar type, uchar& option1, uchar& option2, uchar& option3);
    void hid_8BH_GetCurrentDPIStage(uchar& dpiStage);
    void hid_8DH_GetRGBLedEffect(uchar& effect, uchar& option1, uchar& option2);
    void hid_90H_GetLED8StageColor(uchar type, uchar* src24);
    bool hid_91H_GetDPISet(uchar& dpiMAXStage, uchar* src8);
    void hid_92H_GetKeyMatrix(uchar* src64);
    void hid_93H_GetMacroKey(uchar macroId, uchar* src128);

    // --- keyboard command set (keyboardcommands.cpp) ---
    void hid_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4);
    void hid_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3, uchar sens4);
    void hid_07H_SetControlIndicatorLight(uchar effect, uchar frequenty);
    void hid_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light, uchar color,
                            uchar direction);
    void hid_09H_SetKeyboardMode(uchar mode);
    void hid_0DH_SetKeyMatrix(uchar* src512);
    void hid_0EH_SetKeyOnOff(uchar* src21);
    void hid_11H_SetMacroKey(uchar macroId, uchar* src192);
    void hid_12H_SetUserPicture(uchar index, uchar option, uchar* src512);
    void hid_13H_SetRecoveryData();
    void hid_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue);

    void hid_83H_GetKeyboardoption(uchar& byte1, uchar& byte2, uchar& byte3, uchar& byte4);
    void hid_84H_GetButtonSensitivity(uchar& sens1, uchar& sens2, uchar& sens3, uchar& sens4);
    void hid_88H_GetLEDType(uchar& effect, uchar& speed, uchar& light, uchar& color,
                            uchar& direction);
    void hid_89H_GetKeyboardMode(uchar& mode);
    void hid_8DH_GetKeyMatrix(uchar* src512);
    void hid_8EH_GetKeyOnOff(uchar* src21);
    void hid_91H_GetMacroKey(uchar macroId, uchar* src192);
    void hid_92H_GetUserPicture(uchar index, uchar* src512);
    void hid_94H_GetColor(uchar index, uchar& rValue, uchar& gValue, uchar& bValue);

private:
    // Ends an exchange: the device lock first, then the claim.
    void releaseTransport();

    // Set on the GUI thread before any exchange runs, and read-only afterwards: exchanges on
    // the pool read them without a lock.
    HidBackend* m_backend = nullptr;
    DeviceLock* m_deviceLock = nullptr;
    std::function<void(int)> m_sleep;
    // Seams a test may change between commands, while a set's exchange may still run on the
    // pool and read them.
    std::atomic<int> m_bulkReadTimeoutMs{kBulkReadTimeoutMs};
    std::atomic<int> m_settlePeriodMs{kSettlePeriodMs};

    // Guards `devices` and the two handles against the monitor task, pool exchanges and
    // the check on the GUI thread.
    mutable QMutex m_lock;
    QList<DeviceRecord*> devices;
    HidDevice* commandHandle = nullptr;
    HidDevice* eventHandle = nullptr;
    // The path each handle was opened on, so a check that finds the device elsewhere (or
    // not at all) is noticed and the old handle is not used for it.
    QString m_commandHandlePath;
    QString m_eventHandlePath;
    // GUI thread only.
    QFuture<void> monitorFuture;
    QFuture<bool> exchangeFuture;
    // Written by exchanges and checks on any thread.
    std::atomic<bool> m_readsStalled{false};
    // After a read failed: whether the interface of record `index` no longer opens (the
    // mouse was pulled out, not stalled); says so through deviceVanished(). Leaves the
    // interface closed.
    bool interfaceGone(int index);
    // Changes m_readsStalled and says so when it changed.
    void setReadsStalled(bool stalled);

    // Held by whoever opens, uses or closes the command (event) interface, so the check on
    // the GUI thread never closes a handle under a running transfer. Lock order: a use
    // lock first, then m_lock.
    QMutex m_commandUse;
    QMutex m_eventUse;
    // GUI thread only (checks read the scrambling code from it).
    QString m_configPath = RuntimePaths::apConfigFile();

    enum class Interface { Command, Event };
    // With the interface's use lock held: the open handle of record `index`'s interface,
    // opened now when it is not open yet (or was opened on another path). `reopen` closes
    // an open handle first. nullptr when the record has no such path or the open failed;
    // `openFailed` (when given) says which.
    HidDevice* interfaceLocked(int index, Interface which, bool reopen = false,
                               bool* openFailed = nullptr);
    void closeInterfaceLocked(Interface which);
    // Runs one transfer on the command interface of record `index`, opening it when it is
    // not open. A transfer that fails closes the interface; the next one opens it again.
    // Returns the transfer's result, or -1 when the interface did not open.
    int commandTransfer(int index, const std::function<int(HidDevice*)>& transfer);
    // The transfers of a set: block, settling, frames, settling. The caller releases.
    bool sendTransfers(int index, int length, bool settle);
    // The transfers of a get after the claim and the gate: drain, block, answer, frames.
    bool receiveTransfers(int index, int length);
    // sendExchange addressed to record `index`.
    bool sendExchangeTo(int index, int length, bool settle);
    // Runs `work` on a worker while this (GUI) thread goes on handling events, and returns
    // its result; off the GUI thread it simply calls it.
    bool runWhileHandlingEvents(const std::function<bool()>& work);
    // Report length of record `index` (0 when there is none), read under the lock.
    quint32 reportLengthOf(int index) const;

    // One pause of the claim: `ms` milliseconds during which the GUI thread's events are
    // processed.
    void claimPause(int ms);
    // What those event loops handle: everything, or all but user input while it is held.
    QEventLoop::ProcessEventsFlags eventLoopFlags() const;

    // What one exchange works with, fixed when it starts.
    struct ExchangeSetup {
        int index = 0;
        quint32 reportLength = 0;
        bool scrambled = false;
        unsigned char code[8] = {};
    };
    // The part both exchanges share: the gate, the report-length check, scrambling and
    // sending the command block. False when the exchange must fail.
    // `drainStale` first reads away input reports still queued from earlier.
    bool beginExchange(int index, int length, ExchangeSetup& setup, bool drainStale);
};
