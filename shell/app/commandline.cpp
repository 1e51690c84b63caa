/*
 * Implements the commands that run without a window. Each command checks the profile number with
 * profileNumber and creates ConsoleDialogs before any store or Session, so boxes and transport
 * debug output go to the console from the start. applyProfile and info open a Session, which
 * enumerates devices through Hid_Thread under the per-user device lock and closes both interfaces
 * when it is destroyed. exportProfile and importProfile use only ProfileStore. Results are printed
 * with out(); failures go through fail(), whose 1 becomes the exit status.
 */
#include "commandline.h"

#include "demofaults.h"
#include "desktoppointersystem.h"
#include "devicelock.h"
#include "devicetable.h"
#include "dialogs.h"
#include "hid_thread.h"
#include "hidrawaccess.h"
#include "pagetables.h"
#include "pointersystem.h"
#include "profileapplier.h"
#include "profilechangenotice.h"
#include "profilestore.h"
#include "startupreport.h"
#include "virtualmouse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>
#include <atomic>
#include <memory>

namespace
{

// The "./" makes these folders relative to the current working directory, not to the program's
// location.
const QString kSettingFolder = QStringLiteral("./modules/setting");
const QString kMacroFolder = QStringLiteral("./modules/macro");

void out(const QString& line)
{
    // Each line uses a new stream, whose destructor flushes it, so every line is out before the
    // next step runs.
    QTextStream(stdout) << line << '\n';
}

// Every error line carries the program's prefix and yields exit status 1.
int fail(const QString& reason)
{
    QTextStream(stderr) << "q7config: " << reason << '\n';
    return 1;
}

int noProfile(const QString& number, const QString& consequence)
{
    // The consequence follows the range: noProfile("11", "; nothing was sent") prints there is no
    // profile "11"; profiles are 1 to 10; nothing was sent.
    return fail(QStringLiteral("there is no profile \"%1\"; profiles are 1 to 10%2")
                    .arg(number, consequence));
}

// The transport's one-line debug reports ("cmd Failed 01") say less than the reason the
// command prints; they are left out of a script's output. Warnings stay.
QtMessageHandler previousHandler = nullptr;

void quietDebug(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Warnings, critical and fatal messages are passed to the handler that was there before, or
    // written to stderr when there was none.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        QTextStream(stderr) << message << '\n';
}

// Boxes the reused stores would show go to standard error instead; file dialogs are
// cancelled and questions declined.
class ConsoleDialogs : public Dialogs
{
public:
    ConsoleDialogs()
    {
        // From here on the stores' boxes come to this object instead of a window.
        Dialogs::install(this);
        // Setting Q7_DEBUG keeps the transport's debug lines for troubleshooting.
        if (!qEnvironmentVariableIsSet("Q7_DEBUG"))
            previousHandler = qInstallMessageHandler(quietDebug);
    }
    // Uninstalling on destruction keeps later Dialogs calls from reaching a destroyed object.
    ~ConsoleDialogs() override { Dialogs::install(nullptr); }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        // An empty name reads to the caller as a cancelled dialog.
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    void warning(QWidget*, const QString& title, const QString& text) override
    {
        QTextStream(stderr) << "q7config: " << title << ": " << text << '\n';
    }
    // Every question is declined, so no command changes anything on an unanswered prompt.
    bool confirm(QWidget*, const QString&, const QString&) override { return false; }
};

// The mouse the window would use: the attached one, or the virtual one with --demo; each
// exchange holds the per-user device lock, so a running window and this take turns.
struct Session {
    // Members are destroyed in reverse order, so hid, which is handed pointers to virtualMouse and
    // lock, goes first.
    VirtualMouse virtualMouse;
    std::unique_ptr<DemoFaults> faults;
    DeviceLock lock;
    Hid_Thread hid;
    QString error;

    explicit Session(bool demo)
    {
        if (demo) {
            // Watched and broken from outside as in the window: Q7_WIRE_LOG, Q7_DEMO_FAULTS.
            virtualMouse.setWireLog(qEnvironmentVariable("Q7_WIRE_LOG"));
            if (qEnvironmentVariableIsSet("Q7_DEMO_FAULTS"))
                faults.reset(new DemoFaults(&virtualMouse, qEnvironmentVariable("Q7_DEMO_FAULTS")));
            // In demo mode the transport talks to the virtual mouse instead of hidraw.
            hid.setBackend(&virtualMouse);
            applyDemoSettlePeriod(hid);
        }
        hid.setDeviceLock(&lock);
        // The device table read from disk says which devices enumeration looks for.
        hid.enumerateDevices(readDeviceTable());
        hid.swichCurDevice(hid.currentDevice);
        // When no mouse is connected, error holds the diagnosis, and callers check it before any
        // exchange.
        if (!deviceConnected)
            error = CommandLine::diagnose(hid);
    }
    ~Session()
    {
        // Pending exchanges finish before the interfaces close under them.
        hid.waitForIdle();
        hid.closeCommandInterface();
        hid.closeEventInterface();
    }
};

QString sessionText()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString desktop = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"));
    QString server = env.value(QStringLiteral("XDG_SESSION_TYPE"));
    // Example: with XDG_SESSION_TYPE=tty and only DISPLAY set, the server is reported as "x11";
    // WAYLAND_DISPLAY wins when both are set.
    if (server.isEmpty() || server == QLatin1String("tty"))
        server = env.contains(QStringLiteral("WAYLAND_DISPLAY")) ? QStringLiteral("wayland")
                 : env.contains(QStringLiteral("DISPLAY"))       ? QStringLiteral("x11")
                                                                 : QStringLiteral("none");
    QString display;
    if (env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        display +=
            QStringLiteral(" WAYLAND_DISPLAY=") + env.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (env.contains(QStringLiteral("DISPLAY")))
        display += QStringLiteral(" DISPLAY=") + env.value(QStringLiteral("DISPLAY"));
    // Example: no desktop name and DISPLAY=:0 give "desktop: none named; display server: x11
    // (DISPLAY=:0)"; trimmed() drops the leading space.
    return QStringLiteral("desktop: %1; display server: %2%3")
        .arg(desktop.isEmpty() ? QStringLiteral("none named") : desktop, server,
             display.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(display.trimmed()));
}

// A desktop session the pointer settings could reach at all.
bool desktopReachable()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    return env.contains(QStringLiteral("DISPLAY")) ||
           env.contains(QStringLiteral("WAYLAND_DISPLAY"));
}

} // namespace

int CommandLine::profileNumber(const QString& text)
{
    const QString t = text.trimmed();
    // Only ASCII digits pass, so "+3", "-1" and non-Latin digits give -1, while " 03 " is trimmed
    // and gives 3.
    for (const QChar c : t) {
        if (!c.isDigit() || c.unicode() > 0x7f)
            return -1;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    // An empty string fails toInt and gives -1; the range is 1..ProfileStore::kSlots.
    return ok && n >= 1 && n <= ProfileStore::kSlots ? n : -1;
}

QString CommandLine::permissionProblem(Hid_Thread& hid)
{
    // Entry 1 of the table is read as the mouse; missing ids fall back to StartupReport's
    // defaults.
    const DeviceDescriptor mouse = readDeviceTable().value(1);
    const quint16 vid = mouse.vid ? mouse.vid : StartupReport::kMouseVid;
    const quint16 pid = mouse.pid ? mouse.pid : StartupReport::kMousePid;
    const QStringList denied = HidrawAccess().deniedNodes(vid, pid);
    // A denied open by the backend counts even when no hidraw node reports denied access.
    const bool backendDenied = hid.backend() && hid.backend()->lastOpenDenied();
    if (backendDenied || !denied.isEmpty())
        return StartupReport::permissionText(denied);
    return QString();
}

QString CommandLine::diagnose(Hid_Thread& hid)
{
    const QString permission = permissionProblem(hid);
    return permission.isEmpty() ? StartupReport::noDeviceText() : permission;
}

int CommandLine::applyProfile(const QString& number, bool demo, const QString& uiFolder)
{
    const int n = profileNumber(number);
    if (n < 0)
        return noProfile(number, QStringLiteral("; nothing was sent"));
    const ConsoleDialogs dialogs;
    // Without --ui-folder the default page tables are used.
    const PageTables tables(uiFolder.isEmpty() ? PageTables::defaultFolder()
                                               : QUrl::fromLocalFile(uiFolder));
    if (!tables.isValid())
        return fail(QStringLiteral("the pages' tables cannot be loaded: %1").arg(tables.error()));
    Session session(demo);
    if (!session.error.isEmpty())
        return fail(session.error);

    std::unique_ptr<PointerSystem> pointer;
    // Without DISPLAY or WAYLAND_DISPLAY no pointer system is created, and the applier gets null.
    if (desktopReachable())
        pointer.reset(DesktopPointerSystem::create());
    ProfileApplier applier(session.hid, tables, kSettingFolder, kMacroFolder);
    applier.setPointerSystem(pointer.get());
    // Each step the applier takes is printed on standard output as it happens.
    applier.setReporter(out);
    QString error;
    // Slots are 0-based inside the store, so profile 1 is slot 0.
    if (!applier.apply(n - 1, &error))
        return fail(QStringLiteral("profile %1: %2").arg(n).arg(error));
    out(QStringLiteral("profile %1 applied").arg(n));
    return 0;
}

int CommandLine::exportProfile(const QString& number, const QString& file)
{
    const int n = profileNumber(number);
    if (n < 0)
        return noProfile(number, QString());
    const ConsoleDialogs dialogs;
    ProfileStore store(kSettingFolder);
    const QString source = store.slotFilePath(n - 1);
    // A folder or other non-file at the slot path gets its own message; a missing file is left to
    // exportProfileTo.
    if (QFileInfo::exists(source) && !QFileInfo(source).isFile())
        return fail(QStringLiteral("profile %1 is not a file (%2)").arg(n).arg(source));
    QString error;
    if (!store.exportProfileTo(n - 1, file, &error))
        return fail(QStringLiteral("profile %1 was not saved to %2: %3").arg(n).arg(file, error));
    out(QStringLiteral("profile %1 saved to %2").arg(n).arg(file));
    return 0;
}

int CommandLine::importProfile(const QString& number, const QString& file)
{
    const int n = profileNumber(number);
    if (n < 0)
        return noProfile(number, QStringLiteral("; nothing was changed"));
    const ConsoleDialogs dialogs;
    ProfileStore store(kSettingFolder);
    QString error;
    QString failed;
    if (!store.importProfileFrom(n - 1, file, &error, &failed))
        return fail(QStringLiteral("profile %1 was not loaded from %2: %3; the profile is "
                                   "unchanged")
                        .arg(n)
                        .arg(file, error));
    out(QStringLiteral("profile %1 loaded from %2").arg(n).arg(file));
    // A window that runs shows the slot again from its new file.
    QString notified;
    // Without a running window nothing more is printed, and the import still succeeds with 0.
    if (ProfileChangeNotice::send(n - 1, &notified))
        out(QStringLiteral("the running configurator shows profile %1 again").arg(n));
    return 0;
}

int CommandLine::info(bool demo)
{
    out(QStringLiteral("q7config %1").arg(QCoreApplication::applicationVersion()));
    const QList<DeviceDescriptor> table = readDeviceTable();
    const DeviceDescriptor mouse = table.value(1);
    const quint16 vid = mouse.vid ? mouse.vid : StartupReport::kMouseVid;
    const quint16 pid = mouse.pid ? mouse.pid : StartupReport::kMousePid;
    const QString name = mouse.name.isEmpty() ? QStringLiteral("Q7") : mouse.name;

    out(sessionText());
    {
        const std::unique_ptr<PointerSystem> pointer(DesktopPointerSystem::create());
        const struct {
            const char* label;
            PointerSystem::Setting setting;
        } settings[] = {{"pointer speed", PointerSystem::Setting::Speed},
                        {"wheel lines", PointerSystem::Setting::WheelLines},
                        {"double-click time", PointerSystem::Setting::DoubleClick},
                        {"acceleration", PointerSystem::Setting::Acceleration}};
        QStringList applied, kept;
        for (const auto& s : settings)
            (desktopReachable() && pointer && pointer->canApply(s.setting) ? applied : kept)
                << QLatin1String(s.label);
        out(QStringLiteral("pointer settings the desktop applies: %1")
                .arg(applied.isEmpty() ? QStringLiteral("none")
                                       : applied.join(QStringLiteral(", "))));
        if (!kept.isEmpty())
            out(QStringLiteral("pointer settings only kept in the profile: %1")
                    .arg(kept.join(QStringLiteral(", "))));
    }

    // In demo mode no hidraw nodes are listed.
    if (!demo) {
        HidrawAccess access;
        const QStringList nodes = access.nodesFor(vid, pid);
        const QStringList denied = access.deniedNodes(vid, pid);
        for (const QString& node : nodes)
            out(QStringLiteral("hidraw node: %1, %2")
                    .arg(node, denied.contains(node) ? QStringLiteral("this user may not open it")
                                                     : QStringLiteral("this user may open it")));
        if (nodes.isEmpty())
            out(QStringLiteral("hidraw nodes: none for %1:%2")
                    .arg(vid, 4, 16, QLatin1Char('0'))
                    .arg(pid, 4, 16, QLatin1Char('0')));
    }

    const ConsoleDialogs dialogs;
    Session session(demo);
    if (!session.error.isEmpty())
        return fail(QStringLiteral("no usable mouse: %1").arg(session.error));
    for (const DeviceRecord& r : session.hid.deviceRecords()) {
        // Only records of type 1 that have a command path are printed.
        if (r.type != 1 || r.commandPath.isEmpty())
            continue;
        out(QStringLiteral("mouse: %1%2, USB id %3:%4")
                .arg(name, demo ? QStringLiteral(" (virtual)") : QString())
                .arg(vid, 4, 16, QLatin1Char('0'))
                .arg(pid, 4, 16, QLatin1Char('0')));
        out(QStringLiteral("command interface: %1").arg(r.commandPath));
        out(QStringLiteral("event interface: %1").arg(r.eventPath));
    }
    Hid_Thread& hid = session.hid;
    // The counter is atomic because, with a direct connection, the lambda runs in whichever thread
    // emits exchangeEnded.
    std::atomic<int> failed{0};
    QObject::connect(
        &hid, &Hid_Thread::exchangeEnded, &hid,
        [&failed](int, bool, bool ok) {
            if (!ok)
                ++failed;
        },
        Qt::DirectConnection);
    QString version;
    hid.hid_80H_GetFWVersion(version);
    uchar type = 0, option1 = 0, option2 = 0;
    hid.hid_83H_GetFunctionOption(type, option1, option2);
    uchar rate = 0;
    hid.hid_81H_GetReportRate(rate);
    uchar stage = 0;
    hid.hid_8BH_GetCurrentDPIStage(stage);
    // A single failed exchange among the four reads suppresses every value, since the outputs may
    // still hold their zero starting values.
    if (failed.load() > 0)
        return fail(QStringLiteral("the mouse does not answer its commands (firmware, sensor "
                                   "and settings could not be read)"));
    out(QStringLiteral("firmware: %1")
            .arg(version.isEmpty() ? QStringLiteral("unknown") : version));
    out(QStringLiteral("sensor type: %1").arg(type));
    out(QStringLiteral("report rate: %1")
            .arg(rate == 1 || rate == 2 || rate == 4 || rate == 8
                     ? QStringLiteral("%1 Hz").arg(1000 / rate)
                     : QStringLiteral("code %1").arg(rate)));
    out(QStringLiteral("wheel direction: %1")
            .arg(option1 & 0x40 ? QStringLiteral("swapped") : QStringLiteral("normal")));
    out(QStringLiteral("current DPI stage: %1").arg(stage));
    return 0;
}
