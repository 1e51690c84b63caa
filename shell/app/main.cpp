#include "animationclock.h"
#include "commandline.h"
#include "connectionstatus.h"
#include "demofaults.h"
#include "devicelock.h"
#include "devicetable.h"
#include "dialogs.h"
#include "firstframeprobe.h"
#include "hid_thread.h"
#include "hidrawaccess.h"
#include "inputcapture.h"
#include "myqquickview.h"
#include "noticereceiver.h"
#include "profilechangenotice.h"
#include "programicon.h"
#include "runtimefolder.h"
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
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        Dialogs::instance().warning(nullptr, QStringLiteral("Q7 Configurator"), text);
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
    const QString folder = QStringLiteral("modules/img/skin%1").arg(skin);
    return skin > 0 && QFileInfo(folder).isDir() ? folder : QStringLiteral("modules/img/skin1");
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
    waiting.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        waiting.move(screen->availableGeometry().center() - waiting.rect().center());
    waiting.show();
    const int code = QCoreApplication::exec();
    return handedOver ? code : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    // The scene is drawn in software (see below); without this the X11 platform would
    // still bring up OpenGL for the window, some 50 MB of driver for nothing.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") &&
        !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // On a 200 % screen the 1000 x 600 window is drawn 2000 x 1200 from the @2x pictures.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    const bool gui = !consoleOnly(argc, argv) && displayAvailable();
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
        QGuiApplication::setWindowIcon(programIcon());
        QGuiApplication::setDesktopFileName(QStringLiteral("q7config"));
    }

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
    parser.process(*app);

    const int commands = int(parser.isSet(applyOpt)) + int(parser.isSet(exportOpt)) +
                         int(parser.isSet(importOpt)) + int(parser.isSet(infoOpt)) +
                         int(parser.isSet(probeOpt)) + int(parser.isSet(notifyOpt));
    if (commands > 1) {
        printErr(QStringLiteral("q7config: give one of --apply-profile, --export-profile, "
                                "--import-profile, --info, --probe and --notify at a time"));
        return 2;
    }
    // FILE of --export-profile and --import-profile is the one argument that follows N.
    QString profileFile;
    if (parser.isSet(exportOpt) || parser.isSet(importOpt)) {
        const QStringList rest = parser.positionalArguments();
        if (rest.size() != 1) {
            printErr(QStringLiteral("q7config: --%1-profile takes N and FILE")
                         .arg(parser.isSet(exportOpt) ? QStringLiteral("export")
                                                      : QStringLiteral("import")));
            return 2;
        }
        // Resolved against the folder the user started in, before that changes below.
        profileFile = QFileInfo(rest.first()).absoluteFilePath();
    }

    if (parser.isSet(notifyOpt)) {
        QString error;
        if (!NoticeReceiver::send(parser.value(notifyOpt), NoticeReceiver::defaultServerName(),
                                  2000, &error)) {
            printErr(QStringLiteral("q7config: %1").arg(error));
            return 1;
        }
        return 0;
    }

    // Resolved against the folder the user started in, before that changes below.
    const QString startFolder = QDir::currentPath();
    QUrl uiSource;
    if (parser.isSet(uiDirOpt)) {
        const QFileInfo root(QDir(parser.value(uiDirOpt)), QStringLiteral("main.qml"));
        if (!root.isFile()) {
            printErr(QStringLiteral("q7config: %1 does not exist").arg(root.absoluteFilePath()));
            return 2;
        }
        uiSource = QUrl::fromLocalFile(root.absoluteFilePath());
    }

    // Every relative path of the program (./modules/...) is relative to the working
    // directory: the executable's folder in the build tree, the user's own folder when
    // installed (the installation's data is read-only and shared).
    QString folderError;
    const QString workingFolder =
        RuntimeFolder::workingFolder(QCoreApplication::applicationDirPath(), &folderError);
    if (workingFolder.isEmpty() || !QDir::setCurrent(workingFolder)) {
        tellStartFailure(QStringLiteral("q7config: %1")
                             .arg(folderError.isEmpty()
                                      ? QStringLiteral("cannot enter %1").arg(workingFolder)
                                      : folderError));
        return 2;
    }

    const bool demo = parser.isSet(demoOpt);
    if (parser.isSet(probeOpt))
        return probe(demo);
    if (parser.isSet(applyOpt))
        return CommandLine::applyProfile(
            parser.value(applyOpt), demo,
            uiSource.isEmpty() ? QString() : QFileInfo(uiSource.toLocalFile()).absolutePath());
    if (parser.isSet(exportOpt))
        return CommandLine::exportProfile(parser.value(exportOpt), profileFile);
    if (parser.isSet(importOpt))
        return CommandLine::importProfile(parser.value(importOpt), profileFile);
    if (parser.isSet(infoOpt))
        return CommandLine::info(demo);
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

    // The scene is pictures, text and a few animations: the software renderer draws it at
    // full speed, starts faster and uses far less memory than bringing up OpenGL, and works
    // where OpenGL does not (virtual machines, remote sessions). QT_QUICK_BACKEND overrides.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);

    // Removes the capture's hooks on every way out, before the window it delivers to goes.
    struct CaptureStopper {
        ~CaptureStopper() { InputCapture::instance().stop(); }
    };

    VirtualMouse virtualMouse;
    // A command line started beside the window takes turns with it, one exchange each.
    DeviceLock deviceLock;
    Widget w(nullptr, uiSource);
    w.hid.setDeviceLock(&deviceLock);
    if (demo) {
        // End-to-end tests read what the program sent to the mouse from this file.
        virtualMouse.setWireLog(qEnvironmentVariable("Q7_WIRE_LOG"));
        w.hid.setBackend(&virtualMouse);
        applyDemoSettlePeriod(w.hid);
        w.controller->view->connectionStatus()->setVirtual(true);
    }
    std::unique_ptr<DemoFaults> demoFaults;
    if (demo && qEnvironmentVariableIsSet("Q7_DEMO_FAULTS"))
        demoFaults.reset(new DemoFaults(&virtualMouse, qEnvironmentVariable("Q7_DEMO_FAULTS")));
    // Key assignment and macro recording see keys pressed anywhere on the desktop.
    InputCapture::instance().start(false);
    const CaptureStopper captureStopper;
    connectInputCaptureToView(w.controller->view);
    auto notices = std::make_unique<NoticeReceiver>(&w);
    notices->listen();
    // A profile a command line replaced is read again and, when shown, shown again.
    ProfileChangeNotice profileChanges(
        [&w](int slot) { ProfileChangeNotice::reshow(w.controller->view, slot); });
    profileChanges.listen();
    w.startDeviceWatch();

    w.checkDevice();
    if (!deviceConnected) {
        loadChosenLanguage(w.controller->view);
        // A window nobody can see would wait for ever on the headless platforms.
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
            tellStartFailure(CommandLine::diagnose(w.hid));
            return 1;
        }
        printErr(CommandLine::diagnose(w.hid));
        return waitForMouse(w, notices, demo, startFolder);
    }
    if (demo)
        logDemoFirmware(w.hid);

    QObject::connect(notices.get(), &NoticeReceiver::raiseRequested, &w, [&w] {
        if (!w.isVisible())
            return;
        if (w.isMinimized())
            w.showNormal();
        w.raise();
        w.activateWindow();
    });

    if (qEnvironmentVariableIsSet("Q7_STARTUP_PROBE"))
        FirstFrameProbe::watch(w.controller->view);
    w.showNormal();
    w.controller->view->initUI();
    QCoreApplication::postEvent(&w, new UserEvent(UserEvent::kStartCode));

    return app->exec();
}
