#include "animationclock.h"
#include "commandline.h"
#include "connectionstatus.h"
#include "demofaults.h"
#include "devicelock.h"
#include "devicetable.h"
#include "dialogs.h"
#include "firstframe.h"
#include "firstframeprobe.h"
#include "fontwarmup.h"
#include "hid_thread.h"
#include "hidrawaccess.h"
#include "inputcapture.h"
#include "myqquickview.h"
#include "noticereceiver.h"
#include "profilechangenotice.h"
#include "programicon.h"
#include "runtimefolder.h"
#include "runtimepaths.h"
#include "soundeffects.h"
#include "startupreport.h"
#include "ui_controler.h"
#include "userevent.h"
#include "virtualmouse.h"
#include "waitingwindow.h"
#include "widget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTextStream>
#include <cstring>
#include <memory>

namespace
{

// Options that need no window: these run on a plain core application, so they work
// without a display (over ssh, in scripts).
bool consoleOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--notify") || !std::strncmp(a, "--notify=", 9) ||
            !std::strcmp(a, "--probe") || !std::strcmp(a, "--info") ||
            !std::strncmp(a, "--apply-profile", 15) || !std::strncmp(a, "--export-profile", 16) ||
            !std::strncmp(a, "--import-profile", 16) || !std::strcmp(a, "--help") ||
            !std::strcmp(a, "-h") || !std::strcmp(a, "--help-all") ||
            !std::strcmp(a, "--version") || !std::strcmp(a, "-v"))
            return true;
    }
    return false;
}

bool displayAvailable()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

void printErr(const QString& text)
{
    QTextStream(stderr) << text << '\n';
}

// Why the program cannot go on, for the terminal and, where a window can be seen (started
// from the desktop's menu there is no terminal to read), in a box. A box nobody can see would
// wait for ever on the headless platforms.
void tellStartFailure(const QString& text)
{
    printErr(text);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        useProgramIcon();
        Dialogs::instance().warning(nullptr, QStringLiteral("Q7 Configurator"), text);
    }
}

// The language the user chose (its position in the language list, entry 4 of the stored
// configuration), loaded before the documents do it, so that a start without a mouse is
// told in that language.
void loadChosenLanguage(myQQuickView* view)
{
    const QVariantList config = view->loadApConfig();
    const QVariantList codes = view->chkLanguages().values();
    const int row = config.size() > 4 ? config.at(4).toInt() : 0;
    if (row >= 0 && row < codes.size())
        view->getGlobalStrings(codes.at(row).toString());
}

// The picture folder of the skin the user chose (the configuration's second value).
QString skinFolder(myQQuickView* view)
{
    const int skin = view->loadApConfig().value(1).toInt();
    const QString skins = RuntimePaths::imageFolder() + QStringLiteral("/skin");
    const QString folder = skins + QString::number(skin);
    return skin > 0 && QFileInfo(folder).isDir() ? folder : skins + QLatin1Char('1');
}

void logDemoFirmware(Hid_Thread& hid)
{
    QString version;
    hid.hid_80H_GetFWVersion(version);
    printErr(QStringLiteral("Running on the virtual Q7 mouse, firmware %1.").arg(version));
}

// --probe: the device check without a window.
int probe(bool demo)
{
    VirtualMouse virtualMouse;
    Hid_Thread hid;
    if (demo)
        hid.setBackend(&virtualMouse);
    hid.enumerateDevices(readDeviceTable());
    hid.swichCurDevice(hid.currentDevice);
    if (deviceConnected) {
        QTextStream(stdout) << "A Q7 mouse is attached and usable.\n";
        return 0;
    }
    printErr(CommandLine::diagnose(hid));
    return 1;
}

// The first check accepted no mouse: the waiting window shows until the mouse arrives, and
// the configurator then starts in a new process, as a fresh start would (the documents
// start at most once per process, and only after a first check that accepted the mouse).
// Exits 0 when it handed over to the new process, 1 when the user gave up waiting.
int waitForMouse(Widget& w, std::unique_ptr<NoticeReceiver>& notices, bool demo,
                 const QString& startFolder)
{
    WaitingWindow waiting(skinFolder(w.controller->view), !demo);
    waiting.setReason(CommandLine::permissionProblem(w.hid));
    bool handedOver = false;
    auto relaunch = [&](bool onVirtualMouse) {
        if (handedOver)
            return;
        QStringList args = QCoreApplication::arguments().mid(1);
        if (onVirtualMouse && !args.contains(QStringLiteral("--demo")))
            args << QStringLiteral("--demo");
        // The new process receives the notices (and second starts) from now on.
        notices.reset();
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), args, startFolder)) {
            printErr(QStringLiteral("q7config: cannot start the configurator"));
            notices = std::make_unique<NoticeReceiver>(&w);
            notices->listen();
            return;
        }
        handedOver = true;
        w.pollTimer.stop();
        w.retryTimer.stop();
        QCoreApplication::exit(0);
    };
    QObject::connect(&w, &Widget::deviceChecked, &waiting, [&] {
        if (deviceConnected)
            relaunch(false);
        else
            waiting.setReason(CommandLine::permissionProblem(w.hid));
    });
    QObject::connect(&waiting, &WaitingWindow::virtualMouseRequested, &waiting,
                     [&] { relaunch(true); });
    QObject::connect(notices.get(), &NoticeReceiver::raiseRequested, &waiting, [&waiting] {
        waiting.showNormal();
        waiting.raise();
        waiting.activateWindow();
    });
    useProgramIcon();
    waiting.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        waiting.move(screen->availableGeometry().center() - waiting.rect().center());
    waiting.show();
    const int code = QCoreApplication::exec();
    return handedOver ? code : 1;
}

// What the command line asks for. The options that need no window end the program once
// done; the rest start the configurator.
struct Invocation {
    enum class Command { Window, Notify, Probe, ApplyProfile, ExportProfile, ImportProfile, Info };
    Command command = Command::Window;
    // N of the profile commands, TEXT of --notify.
    QString value;
    // FILE of --export-profile and --import-profile, absolute.
    QString profileFile;
    bool demo = false;
    // The documents' main.qml from --ui-dir; empty for the compiled-in copy.
    QUrl uiSource;
    // The folder the user started in (the working folder changes later).
    QString startFolder;
};

// Settings that must be in place before the application object exists.
void prepareProcess()
{
    // The scene is drawn in software (see useSoftwareScene); without this the X11 platform
    // would still bring up OpenGL for the window, some 50 MB of driver for nothing.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") &&
        !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // On a 200 % screen the 1000 x 600 window is drawn 2000 x 1200 from the @2x pictures.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[], bool gui)
{
    std::unique_ptr<QCoreApplication> app(gui ? new QApplication(argc, argv)
                                              : new QCoreApplication(argc, argv));
    // Tests that drive the window may run its animations faster (Q7_ANIMATION_RATE).
    if (gui)
        AnimationClock::installFromEnvironment();
    QCoreApplication::setApplicationName(QStringLiteral("q7config"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    if (gui) {
        // Every window of the program (the main one, the waiting one, boxes) carries the
        // icon; the desktop file name lets task bars match the windows to the menu entry.
        useProgramIconForOtherWindows();
        QGuiApplication::setDesktopFileName(QStringLiteral("q7config"));
    }
    return app;
}

// Reads the command line into `invocation`. Returns the exit status when the program ends
// here (help, version, a misuse), -1 to go on. Relative paths are resolved against the
// folder the user started in.
int readCommandLine(QCoreApplication& app, Invocation& invocation)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Configures the Q7 USB gaming mouse."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demoOpt(QStringLiteral("demo"),
                                     QStringLiteral("Run on the virtual Q7 mouse."));
    const QCommandLineOption uiDirOpt(QStringLiteral("ui-dir"),
                                      QStringLiteral("Load the UI documents from DIR instead "
                                                     "of the compiled-in copy."),
                                      QStringLiteral("DIR"));
    const QCommandLineOption notifyOpt(QStringLiteral("notify"),
                                       QStringLiteral("Show TEXT in the running configurator "
                                                      "and exit."),
                                       QStringLiteral("TEXT"));
    const QCommandLineOption probeOpt(QStringLiteral("probe"),
                                      QStringLiteral("Exit 0 when a Q7 mouse is attached and "
                                                     "usable, 1 otherwise."));
    const QCommandLineOption applyOpt(
        QStringLiteral("apply-profile"),
        QStringLiteral("Send every setting of profile N (1 to 10) to the mouse, one line per "
                       "setting, and exit: 0 when the mouse took them all, 1 otherwise."),
        QStringLiteral("N"));
    const QCommandLineOption exportOpt(
        QStringLiteral("export-profile"),
        QStringLiteral("Save profile N to FILE (the profile menu's SAVE) and exit."),
        QStringLiteral("N FILE"));
    const QCommandLineOption importOpt(
        QStringLiteral("import-profile"),
        QStringLiteral("Replace profile N by FILE (the profile menu's LOAD) and exit; a "
                       "running window shows it again."),
        QStringLiteral("N FILE"));
    const QCommandLineOption infoOpt(
        QStringLiteral("info"),
        QStringLiteral("Print what a bug report needs (version, mouse, access, firmware, "
                       "settings, desktop) and exit: 1 when no mouse is usable."));
    parser.addOptions(
        {demoOpt, uiDirOpt, notifyOpt, probeOpt, applyOpt, exportOpt, importOpt, infoOpt});
    parser.process(app);

    using Command = Invocation::Command;
    const std::pair<const QCommandLineOption*, Command> commands[] = {
        {&applyOpt, Command::ApplyProfile},   {&exportOpt, Command::ExportProfile},
        {&importOpt, Command::ImportProfile}, {&infoOpt, Command::Info},
        {&probeOpt, Command::Probe},          {&notifyOpt, Command::Notify}};
    int given = 0;
    for (const auto& [option, command] : commands) {
        if (parser.isSet(*option)) {
            ++given;
            invocation.command = command;
            if (option->valueName().size())
                invocation.value = parser.value(*option);
        }
    }
    if (given > 1) {
        printErr(QStringLiteral("q7config: give one of --apply-profile, --export-profile, "
                                "--import-profile, --info, --probe and --notify at a time"));
        return 2;
    }
    // FILE of --export-profile and --import-profile is the one argument that follows N.
    if (parser.isSet(exportOpt) || parser.isSet(importOpt)) {
        const QStringList rest = parser.positionalArguments();
        if (rest.size() != 1) {
            printErr(QStringLiteral("q7config: --%1-profile takes N and FILE")
                         .arg(parser.isSet(exportOpt) ? QStringLiteral("export")
                                                      : QStringLiteral("import")));
            return 2;
        }
        invocation.profileFile = QFileInfo(rest.first()).absoluteFilePath();
    }
    if (invocation.command == Command::Notify)
        return -1;

    invocation.startFolder = QDir::currentPath();
    invocation.demo = parser.isSet(demoOpt);
    if (parser.isSet(uiDirOpt)) {
        const QFileInfo root(QDir(parser.value(uiDirOpt)), QStringLiteral("main.qml"));
        if (!root.isFile()) {
            printErr(QStringLiteral("q7config: %1 does not exist").arg(root.absoluteFilePath()));
            return 2;
        }
        invocation.uiSource = QUrl::fromLocalFile(root.absoluteFilePath());
    }
    return -1;
}

int sendNotice(const QString& text)
{
    QString error;
    if (!NoticeReceiver::send(text, NoticeReceiver::defaultServerName(), 2000, &error)) {
        printErr(QStringLiteral("q7config: %1").arg(error));
        return 1;
    }
    return 0;
}

// Every relative path of the program (./modules/...) is relative to the working directory:
// the executable's folder in the build tree, the user's own folder when installed (the
// installation's data is read-only and shared). Returns false, having told why, when that
// folder cannot be entered.
bool enterWorkingFolder()
{
    QString folderError;
    const QString workingFolder =
        RuntimeFolder::workingFolder(QCoreApplication::applicationDirPath(), &folderError);
    if (!workingFolder.isEmpty() && QDir::setCurrent(workingFolder))
        return true;
    tellStartFailure(QStringLiteral("q7config: %1")
                         .arg(folderError.isEmpty()
                                  ? QStringLiteral("cannot enter %1").arg(workingFolder)
                                  : folderError));
    return false;
}

// The options that do their work without a window.
int runCommand(const Invocation& invocation)
{
    using Command = Invocation::Command;
    switch (invocation.command) {
    case Command::Probe:
        return probe(invocation.demo);
    case Command::ApplyProfile:
        return CommandLine::applyProfile(
            invocation.value, invocation.demo,
            invocation.uiSource.isEmpty()
                ? QString()
                : QFileInfo(invocation.uiSource.toLocalFile()).absolutePath());
    case Command::ExportProfile:
        return CommandLine::exportProfile(invocation.value, invocation.profileFile);
    case Command::ImportProfile:
        return CommandLine::importProfile(invocation.value, invocation.profileFile);
    case Command::Info:
        return CommandLine::info(invocation.demo);
    case Command::Notify:
        return sendNotice(invocation.value);
    case Command::Window:
        break;
    }
    return -1;
}

// The scene is pictures, text and a few animations: the software renderer draws it at full
// speed, starts faster and uses far less memory than bringing up OpenGL, and works where
// OpenGL does not (virtual machines, remote sessions). QT_QUICK_BACKEND overrides.
void useSoftwareScene()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

// The configurator's window and what serves it: the transport on the mouse (or the virtual
// one), the host window with the documents loaded and the device watch. What only the running
// window needs (the input capture, the notice server, the profile-change listener) starts with
// it, after its first frame; the waiting window starts the notice server at once.
class Configurator
{
public:
    explicit Configurator(const Invocation& invocation)
        : m_window(nullptr, invocation.uiSource), m_demo(invocation.demo)
    {
        m_window.hid.setDeviceLock(&m_deviceLock);
        if (m_demo) {
            // End-to-end tests read what the program sent to the mouse from this file.
            m_virtualMouse.setWireLog(qEnvironmentVariable("Q7_WIRE_LOG"));
            m_window.hid.setBackend(&m_virtualMouse);
            applyDemoSettlePeriod(m_window.hid);
            m_window.controller->view->connectionStatus()->setVirtual(true);
            if (qEnvironmentVariableIsSet("Q7_DEMO_FAULTS"))
                m_demoFaults.reset(
                    new DemoFaults(&m_virtualMouse, qEnvironmentVariable("Q7_DEMO_FAULTS")));
        }
        m_window.startDeviceWatch();
    }

    // Removes the capture's hooks on every way out, before the window it delivers to goes.
    ~Configurator() { InputCapture::instance().stop(); }

    Widget& window() { return m_window; }

    // The notice server: a second start brings this process's window forward, and notices
    // are shown in it. Made once.
    std::unique_ptr<NoticeReceiver>& notices()
    {
        if (!m_notices) {
            m_notices = std::make_unique<NoticeReceiver>(&m_window);
            m_notices->listen();
        }
        return m_notices;
    }

    // After a first check that accepted the mouse: shows the window and starts the
    // documents, their initUI before their run. `fonts` is where the font list's reading
    // is kept once started.
    void start(std::unique_ptr<FontWarmup>& fonts)
    {
        Widget& w = m_window;
        if (qEnvironmentVariableIsSet("Q7_STARTUP_PROBE"))
            FirstFrameProbe::watch(w.controller->view);
        // The first frame of the start-up sequence shows the logo at opacity 0 and no text:
        // the rest of the scene, the fonts, the start-up sound, the window's icon and what
        // serves the running window wait for it. The parts of the scene are made at once
        // then, while the logo is still too faint to be seen; the font list is read on a
        // thread of its own meanwhile, up to the first text.
        myQQuickView* view = w.controller->view;
        view->sounds()->hold();
        FirstFrame::after(view, [this, view, &fonts] {
            // Closed before its first frame (the documents may close it when run): the
            // program is ending, and the work below would only hold it up. A get to the
            // mouse, for one, runs an event loop, and a new event loop drops the request
            // to quit that the closing of the last window has posted.
            if (!m_window.isVisible())
                return;
            fonts = std::make_unique<FontWarmup>();
            serveWindow();
            if (QObject* root = view->rootObject())
                QMetaObject::invokeMethod(root, "makeScene");
            view->sounds()->release();
            useProgramIcon();
            if (m_demo)
                logDemoFirmware(m_window.hid);
        });
        w.showNormal();
        w.controller->view->initUI();
        QCoreApplication::postEvent(&w, new UserEvent(UserEvent::kStartCode));
    }

private:
    // What only the running window needs.
    void serveWindow()
    {
        Widget& w = m_window;
        // Key assignment and macro recording see keys pressed anywhere on the desktop.
        InputCapture::instance().start(false);
        connectInputCaptureToView(w.controller->view);
        QObject::connect(notices().get(), &NoticeReceiver::raiseRequested, &w, [&w] {
            if (!w.isVisible())
                return;
            if (w.isMinimized())
                w.showNormal();
            w.raise();
            w.activateWindow();
        });
        m_profileChanges.listen();
    }

    VirtualMouse m_virtualMouse;
    // A command line started beside the window takes turns with it, one exchange each.
    DeviceLock m_deviceLock;
    Widget m_window;
    bool m_demo;
    std::unique_ptr<DemoFaults> m_demoFaults;
    std::unique_ptr<NoticeReceiver> m_notices;
    // A profile a command line replaced is read again and, when shown, shown again.
    ProfileChangeNotice m_profileChanges{
        [this](int slot) { ProfileChangeNotice::reshow(m_window.controller->view, slot); }};
};

// The first check accepted no mouse: says why, and waits for it where a window can be seen.
int withoutMouse(Configurator& configurator, const Invocation& invocation)
{
    Widget& w = configurator.window();
    loadChosenLanguage(w.controller->view);
    // A window nobody can see would wait for ever on the headless platforms.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        tellStartFailure(CommandLine::diagnose(w.hid));
        return 1;
    }
    printErr(CommandLine::diagnose(w.hid));
    return waitForMouse(w, configurator.notices(), invocation.demo, invocation.startFolder);
}

} // namespace

int main(int argc, char* argv[])
{
    prepareProcess();
    const bool gui = !consoleOnly(argc, argv) && displayAvailable();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv, gui);
    // Declared after the application object, so it is joined before that goes.
    std::unique_ptr<FontWarmup> fontWarmup;

    Invocation invocation;
    if (const int status = readCommandLine(*app, invocation); status >= 0)
        return status;
    if (invocation.command == Invocation::Command::Notify)
        return sendNotice(invocation.value);
    if (!enterWorkingFolder())
        return 2;
    if (invocation.command != Invocation::Command::Window)
        return runCommand(invocation);
    if (!gui) {
        printErr(QStringLiteral("q7config: no display found; the configurator needs a "
                                "graphical session (try --probe to check the mouse)."));
        return 2;
    }

    // One configurator per user: a second start brings the running one's window forward
    // (or its waiting window) and ends, rather than opening a second window on the same
    // files.
    if (NoticeReceiver::sendRaise(NoticeReceiver::defaultServerName(), 1000)) {
        printErr(QStringLiteral("q7config: the configurator is already running; its window "
                                "was brought forward."));
        return 0;
    }

    useSoftwareScene();
    Ui_Controler::setSceneAfterFirstFrame(true);
    Configurator configurator(invocation);
    configurator.window().checkDevice();
    if (!deviceConnected)
        return withoutMouse(configurator, invocation);
    configurator.start(fontWarmup);
    return app->exec();
}
