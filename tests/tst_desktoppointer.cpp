/*
 * Tests the desktop pointer back-ends: how one is chosen from the session's environment, and that
 * each slider step and acceleration switch lands, with its exact value, where GNOME (GSettings) or
 * Plasma (its configuration files, or KWin over D-Bus) reads it. initTestCase points GIO at its
 * in-memory settings backend before anything uses it, and init gives each case a fresh temporary
 * folder that the Plasma back-end writes into. PrivateBus runs a dbus-daemon for one case and
 * publishes its address in the environment. FakeKWin serves input-device objects on that bus from
 * a thread of its own, so the back-end's blocking calls are answered while the test thread waits.
 * Most cases read the value back both from the store and through the back-end's own getter.
 */
#include "desktoppointersystem.h"
#include "gnomepointersystem.h"
#include "kdeconfigfile.h"
#include "kdepointersystem.h"
#include "pointersettings.h"
#include "recordingpointersystem.h"

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace
{

// A session bus of the test's own, named in DBUS_SESSION_BUS_ADDRESS while it lives.
class PrivateBus
{
public:
    // Unsets the address before killing the daemon, so nothing in the process that opens the
    // session bus later reaches for this one; waits up to two seconds for the process to end.
    ~PrivateBus()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_daemon.kill();
        m_daemon.waitForFinished(2000);
    }
    // Starts the bus; false when dbus-daemon is missing.
    bool start()
    {
        // --nofork keeps the daemon a child of this QProcess, so kill() in the destructor ends it;
        // --print-address=1 writes the bus address to standard output, where readLine below takes
        // it.
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        // Either failure, no daemon to run or no address printed within five seconds, gives false
        // and leaves DBUS_SESSION_BUS_ADDRESS as it was; callers then skip.
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return false;
        // The first line is the address; trimmed drops its newline so GIO and the environment get
        // it as is.
        m_address = m_daemon.readLine().trimmed();
        // From here on, code that opens the session bus by this variable reaches the private
        // daemon, not the user's bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        return true;
    }
    // A connection of its own to the bus.
    GDBusConnection* connect() const
    {
        // A new, unshared connection rather than the process's session-bus singleton;
        // MESSAGE_BUS_CONNECTION makes GIO do the bus handshake. Returns null on failure with the
        // error dropped; the caller owns the reference and must unref it.
        return g_dbus_connection_new_for_address_sync(
            m_address.constData(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
    }

private:
    QProcess m_daemon;
    // Set by start() from the daemon's output.
    QByteArray m_address;
};

// A stand-in for KWin on a private session bus: a mouse (event5) and a touchpad (event6) with
// the properties Plasma's own settings use, served from a thread of its own (the back-end's
// calls block the test's thread).
class FakeKWin
{
public:
    // The state each device object serves; the defaults describe a pointer that is not a touchpad,
    // with zero acceleration and the flat profile off.
    struct Device {
        bool pointer = true, touchpad = false;
        double accel = 0;
        bool flat = false;
    };

    // event6 is marked a touchpad, so the Wayland cases can check that a back-end handing speed or
    // acceleration to KWin leaves it untouched.
    FakeKWin()
    {
        m_devices["event5"] = Device{};
        m_devices["event6"] = Device{true, true, 0, false};
    }
    ~FakeKWin()
    {
        // Only a started thread has a loop to quit; the loop and context are unref'd after the
        // join, so the serving thread never uses them once released.
        if (m_thread.joinable()) {
            // Through the loop's own context: a quit before the loop runs would be lost.
            g_main_context_invoke(
                m_context,
                [](gpointer loop) {
                    g_main_loop_quit(static_cast<GMainLoop*>(loop));
                    return gboolean(G_SOURCE_REMOVE);
                },
                m_loop);
            // Waits for serve to leave its loop, close its connection and pop its context.
            m_thread.join();
        }
        // Both are null when start() was never called or the bus did not start.
        if (m_loop)
            g_main_loop_unref(m_loop);
        if (m_context)
            g_main_context_unref(m_context);
    }

    // Starts the bus and the service; false when dbus-daemon is missing.
    bool start()
    {
        // Without the daemon nothing else is set up and the destructor has no thread to stop.
        if (!m_bus.start())
            return false;
        // A context of its own, made thread-default inside serve, so the objects' callbacks run
        // only in the serving thread's loop, never on the test thread, whose calls block.
        m_context = g_main_context_new();
        m_loop = g_main_loop_new(m_context, FALSE);
        // start() blocks on the future until serve has registered the objects and asked for the
        // name; serve never touches the promise after setting it, so referring to this local is
        // sound.
        std::promise<bool> ready;
        m_thread = std::thread([this, &ready] { serve(&ready); });
        return ready.get_future().get();
    }

    // Takes the lock because set() writes devices on the serving thread; returns a copy, and an
    // unknown name gives a default Device.
    Device device(const QByteArray& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_devices.value(name);
    }

private:
    // The user data of each registration: it lets the static vtable's capture-less lambdas reach
    // get and set on the right owner and device.
    struct Object {
        FakeKWin* self;
        QByteArray name; // empty for the manager
    };

    // Runs on the serving thread: connects, registers the manager at the base path and each device
    // beneath it, requests the well-known name, reports through ready, then runs the loop until
    // the destructor quits it and tears down in reverse order.
    void serve(std::promise<bool>* ready)
    {
        g_main_context_push_thread_default(m_context);
        GDBusConnection* conn = m_bus.connect();
        // One node holds both interfaces; interfaces[0] is the manager's and interfaces[1] the
        // device's, in the order of the XML, which the registration loop relies on.
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
            "<node><interface name='org.kde.KWin.InputDeviceManager'>"
            "<property name='devicesSysNames' type='as' access='read'/></interface>"
            "<interface name='org.kde.KWin.InputDevice'>"
            "<property name='pointer' type='b' access='read'/>"
            "<property name='touchpad' type='b' access='read'/>"
            "<property name='pointerAcceleration' type='d' access='readwrite'/>"
            "<property name='pointerAccelerationProfileFlat' type='b' access='readwrite'/>"
            "</interface></node>",
            nullptr);
        // Static, so its address stays valid as long as any registration may use it. The
        // interfaces declare no methods, so any method call gets a D-Bus error; property reads and
        // writes go to the Object given as user data. The trailing {} fills the padding.
        static const GDBusInterfaceVTable vtable = {
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
               GDBusMethodInvocation* call, gpointer) {
                g_dbus_method_invocation_return_dbus_error(call, "org.example.NoMethod", "none");
            },
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
               GError**, gpointer data) -> GVariant* {
                return static_cast<Object*>(data)->self->get(*static_cast<Object*>(data), property);
            },
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
               GVariant* value, GError**, gpointer data) -> gboolean {
                return static_cast<Object*>(data)->self->set(*static_cast<Object*>(data), property,
                                                             value);
            },
            {}};
        // False when the connection or the node failed; each later step is then skipped by
        // short-circuit, though the objects are still listed.
        bool ok = conn && node;
        // The manager comes first, with an empty name.
        m_objects.push_back({this, QByteArray()});
        for (const QByteArray& name : m_devices.keys())
            m_objects.push_back({this, name});
        for (Object& o : m_objects) {
            // For example, the manager sits at /org/kde/KWin/InputDevice and the mouse at
            // /org/kde/KWin/InputDevice/event5.
            const QByteArray path =
                "/org/kde/KWin/InputDevice" + (o.name.isEmpty() ? "" : "/" + o.name);
            // register_object returns 0 on failure; any failure leaves ok false, so the name is
            // not requested and start() reports false.
            ok = ok && g_dbus_connection_register_object(conn, path.constData(),
                                                         node->interfaces[o.name.isEmpty() ? 0 : 1],
                                                         &vtable, &o, nullptr, nullptr) > 0;
        }
        // Asks the bus daemon for org.kde.KWin with no flags; only whether a reply came back is
        // checked, not what it says.
        GVariant* owned =
            ok ? g_dbus_connection_call_sync(conn, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                             "org.freedesktop.DBus", "RequestName",
                                             g_variant_new("(su)", "org.kde.KWin", 0u), nullptr,
                                             G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr)
               : nullptr;
        if (owned)
            g_variant_unref(owned);
        // Releases start(); start's frame may be gone right after, so the promise is not touched
        // again.
        ready->set_value(owned != nullptr);
        // Only a complete setup runs the loop; otherwise the thread goes straight to cleanup and
        // ends.
        if (owned)
            g_main_loop_run(m_loop);
        if (node)
            g_dbus_node_info_unref(node);
        if (conn) {
            // Closing drops the connection from the bus before the last reference goes.
            g_dbus_connection_close_sync(conn, nullptr, nullptr);
            g_object_unref(conn);
        }
        // Matches the push at the top of serve; both must happen on this thread.
        g_main_context_pop_thread_default(m_context);
    }

    // Runs on the serving thread under the lock, since the test thread reads devices through
    // device(). The manager answers any property with the device names, e.g. ["event5", "event6"]
    // in the QMap's key order; on a device, a property name that matches none of the first three
    // reads as the flat flag.
    GVariant* get(const Object& o, const char* property)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (o.name.isEmpty()) {
            // names keeps the QByteArrays alive while strv points into them; g_variant_new_strv
            // copies the strings into the new variant.
            QByteArrayList names = m_devices.keys();
            std::vector<const char*> strv;
            for (const QByteArray& n : names)
                strv.push_back(n.constData());
            return g_variant_new_strv(strv.data(), gssize(strv.size()));
        }
        // operator[] on the non-const map inserts a default Device for a missing name; every
        // registered device name comes from the map's keys.
        const Device& d = m_devices[o.name];
        const QByteArray p(property);
        if (p == "pointer")
            return g_variant_new_boolean(d.pointer);
        if (p == "touchpad")
            return g_variant_new_boolean(d.touchpad);
        if (p == "pointerAcceleration")
            return g_variant_new_double(d.accel);
        return g_variant_new_boolean(d.flat);
    }
    // The XML makes only pointerAcceleration and pointerAccelerationProfileFlat writable; any name
    // other than pointerAcceleration is stored as the flat flag. TRUE reports the write as done.
    gboolean set(const Object& o, const char* property, GVariant* value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Device& d = m_devices[o.name];
        if (QByteArray(property) == "pointerAcceleration")
            d.accel = g_variant_get_double(value);
        else
            d.flat = g_variant_get_boolean(value);
        return TRUE;
    }

    PrivateBus m_bus;
    // Both created in start() and released in the destructor; the serving thread only uses them.
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    // Joinable only once start() got past the bus.
    std::thread m_thread;
    // Guards m_devices between the serving thread's get and set and the test thread's device().
    std::mutex m_mutex;
    QMap<QByteArray, Device> m_devices;
    // A list, not a vector: each registration holds a pointer to its Object, and list elements
    // never move as more are appended.
    std::list<Object> m_objects;
};

} // namespace

// The desktop back-ends with the exact values each slider step gives: GNOME against GIO's
// in-memory settings backend and the installed schemas, Plasma against files in a private
// configuration folder.
class TestDesktopPointer : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_config;

    // A missing or unreadable file gives an empty array, which fails byte comparisons and reads as
    // "not loaded" in desktopModuleLoaded.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failing QVERIFY returns from this helper only; the failure is recorded, but the calling
    // case runs on.
    static void writeFile(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // A private GSettings store that the back-end and this test both see.
    static GSettings* gnomeMouse() { return g_settings_new(GnomePointerSystem::kMouseSchema); }

    // The value the GNOME and Plasma files hold for a speed step: libinput's -1..1.
    static void speedSteps()
    {
        // Each step 0..10 with the libinput acceleration expected for it.
        QTest::addColumn<uint>("step");
        QTest::addColumn<double>("accel");
        // Below the middle the steps are ninths from -1, above it fifths up to 1: step 3 gives
        // -4/9, about -0.444, step 5 gives 0 and step 7 gives 0.4.
        const double values[] = {-1.0, -8 / 9.0, -6 / 9.0, -4 / 9.0, -2 / 9.0, 0.0,
                                 0.2,  0.4,      0.6,      0.8,      1.0};
        for (uint step = 0; step <= 10; ++step)
            QTest::addRow("step %u", step) << step << values[step];
    }
    // Steps 0 through 10 alone, for cases that work out the expected value themselves.
    static void elevenSteps()
    {
        QTest::addColumn<uint>("step");
        for (uint step = 0; step <= 10; ++step)
            QTest::addRow("step %u", step) << step;
    }

private slots:
    void initTestCase()
    {
        // Before GIO picks its backend: nothing here reaches the user's settings.
        qputenv("GSETTINGS_BACKEND", "memory");
        // No case reaches the user's own session bus unless it starts a PrivateBus, which sets the
        // variable for as long as it lives.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // A skip here skips every case in the class, the Plasma and module cases included.
        if (!GnomePointerSystem::available())
            QSKIP("the GNOME schemas (gsettings-desktop-schemas) are not installed");
    }
    // A new folder per case, so files written by one case never show in another; reset removes the
    // previous folder.
    void init()
    {
        m_config.reset(new QTemporaryDir);
        QVERIFY(m_config->isValid());
    }

    // --- choosing the back-end ---

    void kindFor_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("schema");
        QTest::addColumn<int>("kind");
        using K = DesktopPointerSystem::Kind;
        QTest::newRow("GNOME") << "GNOME"
                               << "wayland" << true << int(K::Gnome);
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME"
                                        << "x11" << true << int(K::Gnome);
        QTest::newRow("GNOME Classic") << "GNOME-Classic:GNOME"
                                       << "x11" << true << int(K::Gnome);
        // Without the schemas even a GNOME session falls back to X11.
        QTest::newRow("GNOME without its schemas, X11") << "GNOME"
                                                        << "x11" << false << int(K::X11);
        QTest::newRow("Plasma X11") << "KDE"
                                    << "x11" << true << int(K::Plasma);
        QTest::newRow("Plasma Wayland") << "KDE"
                                        << "wayland" << true << int(K::Plasma);
        // Any other desktop gets X11 on an X11 session or when nothing is named, but None on
        // Wayland.
        QTest::newRow("other desktop, X11") << "XFCE"
                                            << "x11" << true << int(K::X11);
        QTest::newRow("none named, X11") << ""
                                         << "" << true << int(K::X11);
        QTest::newRow("other desktop, Wayland") << "sway"
                                                << "wayland" << true << int(K::None);
        // GNOME must match as a whole entry of the colon-separated list, as in "ubuntu:GNOME", not
        // as part of a longer name.
        QTest::newRow("a name containing GNOME is not GNOME") << "NotGNOMEish"
                                                              << "x11" << true << int(K::X11);
    }
    // The environment holds only the two variables, so the real session's variables cannot change
    // the choice; the kinds are compared as int because the data column holds int.
    void kindFor()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, session);
        QFETCH(bool, schema);
        QFETCH(int, kind);
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        env.insert("XDG_SESSION_TYPE", session);
        QCOMPARE(int(DesktopPointerSystem::kindFor(env, schema)), kind);
    }

    // Looks for the desktop module's library among the files mapped into the process, read from
    // /proc/self/maps.
    static bool desktopModuleLoaded()
    {
        return readFile("/proc/self/maps").contains("libq7pointerdesktop");
    }

    // Sessions of no desktop with its own back-end are served without loading the desktops'
    // module (and GIO with it). Runs before any case that loads the module.
    void otherSessionsLeaveTheDesktopModuleUnloaded_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("session");
        QTest::newRow("no desktop named, X11") << ""
                                               << "x11";
        QTest::newRow("other desktop, Wayland") << "sway"
                                                << "wayland";
    }
    void otherSessionsLeaveTheDesktopModuleUnloaded()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, session);
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        env.insert("XDG_SESSION_TYPE", session);
        // create hands over ownership; even a session with no desktop back-end must get a system.
        std::unique_ptr<PointerSystem> system(DesktopPointerSystem::create(env));
        QVERIFY(system);
        QVERIFY(!desktopModuleLoaded());
    }

    // The GNOME and Plasma back-ends come from the module: what the session is given lands
    // where that desktop reads it.
    void desktopBackEndsFromTheModule_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("session");
        QTest::newRow("GNOME") << "ubuntu:GNOME"
                               << "wayland";
        QTest::newRow("Plasma") << "KDE"
                                << "wayland";
    }
    void desktopBackEndsFromTheModule()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, session);
        // The Plasma back-end finds its files under XDG_CONFIG_HOME, here the case's folder; the
        // old value is put back right after create, before any check can fail and return.
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        env.insert("XDG_SESSION_TYPE", session);
        std::unique_ptr<PointerSystem> system(DesktopPointerSystem::create(env));
        qputenv("XDG_CONFIG_HOME", configHome);
        QVERIFY(desktopModuleLoaded());
        // Both desktops must report double-click as applicable before it is set.
        QVERIFY(system->canApply(PointerSystem::Setting::DoubleClick));
        if (desktop == "KDE") {
            QVERIFY(system->setDoubleClickTime(410));
            const KdeConfigFile globals(m_config->filePath("kdeglobals"));
            QCOMPARE(globals.value("KDE", "DoubleClickInterval", "absent"), QString("410"));
        } else {
            GSettings* mouse = gnomeMouse();
            // Set to 400 first, so reading 410 afterwards shows this write rather than a leftover
            // value.
            g_settings_set_int(mouse, "double-click", 400);
            QVERIFY(system->setDoubleClickTime(410));
            QCOMPARE(g_settings_get_int(mouse, "double-click"), 410);
            g_object_unref(mouse);
        }
        // Read back through the back-end's getter, whichever desktop it is.
        int back = 0;
        QVERIFY(system->doubleClickTime(&back));
        QCOMPARE(back, 410);
    }

    // The session is marked Wayland only by WAYLAND_DISPLAY, with no XDG_SESSION_TYPE.
    void waylandWithoutAKnownDesktopAppliesNothing()
    {
        QProcessEnvironment env;
        env.insert("XDG_CURRENT_DESKTOP", "sway");
        env.insert("WAYLAND_DISPLAY", "wayland-0");
        PointerSettings pointer(nullptr, DesktopPointerSystem::create(env), {});
        QCOMPARE(pointer.unappliedSettings(), (QStringList{"cursorSpeed", "verticalScrollLines",
                                                           "doubleClickSpeed", "acceleration"}));
        // ignoreMessage also requires the message: the case fails if the failed set does not print
        // it.
        QTest::ignoreMessage(QtDebugMsg, "setCursorSpeed Failed");
        pointer.setStep(PointerSettings::Slider::CursorSpeed, 3);
    }

    // --- GNOME ---

    void gnomeSpeed_data() { speedSteps(); }
    void gnomeSpeed()
    {
        QFETCH(uint, step);
        QFETCH(double, accel);
        PointerSettings pointer(nullptr, new GnomePointerSystem, {});
        pointer.setStep(PointerSettings::Slider::CursorSpeed, step);
        // A fresh GSettings on the same schema sees what the back-end wrote to the in-memory
        // store; the double is compared with a tolerance.
        GSettings* mouse = gnomeMouse();
        const double held = g_settings_get_double(mouse, "speed");
        g_object_unref(mouse);
        QVERIFY2(qAbs(held - accel) < 1e-9, qPrintable(QString::number(held)));
        int back = 0;
        QVERIFY(pointer.system()->cursorSpeed(&back));
        // Read back through the back-end, the step must come out as the speed PointerSettings
        // gives for it, not as the raw double.
        QCOMPARE(back, PointerSettings::speedForStep(step));
    }

    void gnomeDoubleClick_data() { elevenSteps(); }
    void gnomeDoubleClick()
    {
        QFETCH(uint, step);
        PointerSettings pointer(nullptr, new GnomePointerSystem, {});
        pointer.setStep(PointerSettings::Slider::DoubleClick, step);
        GSettings* mouse = gnomeMouse();
        // 70 ms less per step: step 0 gives 900 ms, step 5 gives 550 and step 10 gives 200.
        QCOMPARE(g_settings_get_int(mouse, "double-click"), 900 - 70 * int(step));
        g_object_unref(mouse);
        int back = 0;
        QVERIFY(pointer.system()->doubleClickTime(&back));
        QCOMPARE(back, 900 - 70 * int(step));
    }

    void gnomeAcceleration_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("profile");
        QTest::newRow("on") << true << "adaptive";
        QTest::newRow("off") << false << "flat";
    }
    void gnomeAcceleration()
    {
        QFETCH(bool, on);
        QFETCH(QString, profile);
        PointerSettings pointer(nullptr, new GnomePointerSystem, {});
        pointer.setAcceleration(on);
        GSettings* mouse = gnomeMouse();
        gchar* held = g_settings_get_string(mouse, "accel-profile");
        QCOMPARE(QString::fromUtf8(held), profile);
        g_free(held);
        QCOMPARE(pointer.acceleration(), on);
        // The desktop's own default is adaptive for a mouse.
        g_settings_set_string(mouse, "accel-profile", "default");
        g_object_unref(mouse);
        // "default" reads back as on.
        QCOMPARE(pointer.acceleration(), true);
    }

    // GNOME has no wheel-lines key: the setting stays unapplied after its failed set, and a later
    // successful speed set neither clears it nor adds to the list.
    void gnomeHasNoWheelLines()
    {
        PointerSettings pointer(nullptr, new GnomePointerSystem, {});
        QCOMPARE(pointer.unappliedSettings(), QStringList{"verticalScrollLines"});
        QTest::ignoreMessage(QtDebugMsg, "setVerticalScrollLines Failed");
        pointer.setStep(PointerSettings::Slider::WheelLines, 6);
        pointer.setStep(PointerSettings::Slider::CursorSpeed, 6);
        QCOMPARE(pointer.unappliedSettings(), QStringList{"verticalScrollLines"});
    }

    // --- Plasma ---

    void plasmaGlobals_data()
    {
        QTest::addColumn<uint>("step");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        for (uint step = 0; step <= 10; ++step) {
            // Both keys for every step: wheel lines are step + 1 (1 to 11), double-click as for
            // GNOME (900 down to 200).
            QTest::addRow("wheel lines, step %u", step)
                << step << "WheelScrollLines" << int(step) + 1;
            QTest::addRow("double-click, step %u", step)
                << step << "DoubleClickInterval" << 900 - 70 * int(step);
        }
    }
    void plasmaGlobals()
    {
        QFETCH(uint, step);
        QFETCH(QString, key);
        QFETCH(int, value);
        // No X11 system behind it, so only the files are written.
        auto* plasma = new KdePointerSystem(m_config->path(), nullptr);
        int notices = 0;
        // The notifier is replaced by a counter, so no notice goes out and exactly one is expected
        // per set.
        plasma->setNotifier([&notices] { ++notices; });
        PointerSettings pointer(nullptr, plasma, {});
        if (key == "WheelScrollLines")
            pointer.setStep(PointerSettings::Slider::WheelLines, step);
        else
            pointer.setStep(PointerSettings::Slider::DoubleClick, step);
        const KdeConfigFile globals(m_config->filePath("kdeglobals"));
        QCOMPARE(globals.value("KDE", key, "absent"), QString::number(value));
        QCOMPARE(notices, 1);
        int back = 0;
        QVERIFY(key == "WheelScrollLines" ? plasma->wheelScrollLines(&back)
                                          : plasma->doubleClickTime(&back));
        QCOMPARE(back, value);
        QCOMPARE(pointer.unappliedSettings(), QStringList{});
    }

    void plasmaSpeed_data() { speedSteps(); }
    void plasmaSpeed()
    {
        QFETCH(uint, step);
        QFETCH(double, accel);
        // An X11 session: the X server takes the speed at once, the file keeps it for the
        // next session.
        auto* x11 = new RecordingPointerSystem;
        // The recording system plays the X server: it must receive the speed for the step, while
        // kcminputrc keeps the acceleration.
        auto* plasma = new KdePointerSystem(m_config->path(), x11);
        PointerSettings pointer(nullptr, plasma, {});
        pointer.setStep(PointerSettings::Slider::CursorSpeed, step);
        QCOMPARE(x11->speed, PointerSettings::speedForStep(step));
        const double held = KdeConfigFile(m_config->filePath("kcminputrc"))
                                .value("Mouse", "XLbInptPointerAcceleration", "absent")
                                .toDouble();
        // A looser tolerance than GNOME's, since the value is read back from text in the file.
        QVERIFY2(qAbs(held - accel) < 1e-3, qPrintable(QString::number(held)));
        int back = 0;
        QVERIFY(plasma->cursorSpeed(&back));
        QCOMPARE(back, PointerSettings::speedForStep(step));
        QVERIFY(pointer.unappliedSettings().isEmpty());
    }

    void plasmaAcceleration_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("flat");
        QTest::newRow("on") << true << "false";
        QTest::newRow("off") << false << "true";
    }
    void plasmaAcceleration()
    {
        QFETCH(bool, on);
        QFETCH(QString, flat);
        auto* x11 = new RecordingPointerSystem;
        // Starts the recorder at the opposite value, so the check proves the back-end wrote it.
        x11->accel = !on;
        PointerSettings pointer(nullptr, new KdePointerSystem(m_config->path(), x11), {});
        pointer.setAcceleration(on);
        QCOMPARE(x11->accel, on);
        // The file stores the flat flag as text, the inverse of on.
        QCOMPARE(KdeConfigFile(m_config->filePath("kcminputrc"))
                     .value("Mouse", "XLbInptAccelProfileFlat", "absent"),
                 flat);
        QCOMPARE(pointer.acceleration(), on);
    }

    void plasmaOnWaylandWithoutKWinKeepsSpeedButCannotApplyIt()
    {
        // No X11 system and no KWin on any bus, since initTestCase unset the bus address.
        PointerSettings pointer(nullptr, new KdePointerSystem(m_config->path(), nullptr), {});
        QTest::ignoreMessage(QtDebugMsg, "setCursorSpeed Failed");
        pointer.setStep(PointerSettings::Slider::CursorSpeed, 10);
        // Step 10 is stored as "1" all the same; only applying it fails.
        QCOMPARE(KdeConfigFile(m_config->filePath("kcminputrc"))
                     .value("Mouse", "XLbInptPointerAcceleration", "absent"),
                 QString("1"));
        QCOMPARE(pointer.unappliedSettings(), QStringList{"cursorSpeed"});
    }

    void plasmaOnWaylandHandsTheSpeedToKWin_data() { speedSteps(); }
    void plasmaOnWaylandHandsTheSpeedToKWin()
    {
        QFETCH(uint, step);
        QFETCH(double, accel);
        FakeKWin kwin;
        if (!kwin.start())
            QSKIP("no private session bus (dbus-daemon)");
        auto* plasma = new KdePointerSystem(m_config->path(), nullptr);
        plasma->setNotifier({});
        PointerSettings pointer(nullptr, plasma, {});
        pointer.setStep(PointerSettings::Slider::CursorSpeed, step);
        // Only the mouse, event5, takes the step's acceleration.
        QVERIFY2(qAbs(kwin.device("event5").accel - accel) < 1e-9,
                 qPrintable(QString::number(kwin.device("event5").accel)));
        QCOMPARE(kwin.device("event6").accel, 0.0); // the touchpad keeps its own
        int back = 0;
        QVERIFY(plasma->cursorSpeed(&back));
        QCOMPARE(back, PointerSettings::speedForStep(step));
        QCOMPARE(pointer.unappliedSettings(), QStringList{});
    }

    void plasmaOnWaylandHandsAccelerationToKWin_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void plasmaOnWaylandHandsAccelerationToKWin()
    {
        QFETCH(bool, on);
        FakeKWin kwin;
        if (!kwin.start())
            QSKIP("no private session bus (dbus-daemon)");
        PointerSettings pointer(nullptr, new KdePointerSystem(m_config->path(), nullptr), {});
        pointer.setAcceleration(on);
        // Only the mouse's flat flag changes, to the inverse of on; the touchpad's stays false.
        QCOMPARE(kwin.device("event5").flat, !on);
        QCOMPARE(kwin.device("event6").flat, false);
        QCOMPARE(pointer.acceleration(), on);
        QCOMPARE(pointer.unappliedSettings(), QStringList{});
    }

    // Only [KDE] is edited: the same key in [General] stays 9, the existing key changes in place,
    // the new key is added at the end of its group before the blank line, and the comment and
    // other groups stay byte for byte.
    void plasmaKeepsTheRestOfTheUsersFile()
    {
        const QString path = m_config->filePath("kdeglobals");
        writeFile(path, "# mine\n[General]\nColorScheme=Dark\nWheelScrollLines=9\n\n"
                        "[KDE]\nSingleClick=false\nWheelScrollLines=2\n\n"
                        "[Icons]\nTheme=breeze\n");
        KdePointerSystem plasma(m_config->path(), nullptr);
        plasma.setNotifier({});
        QVERIFY(plasma.setWheelScrollLines(5));
        QVERIFY(plasma.setDoubleClickTime(480));
        QCOMPARE(
            readFile(path),
            QByteArray("# mine\n[General]\nColorScheme=Dark\nWheelScrollLines=9\n\n"
                       "[KDE]\nSingleClick=false\nWheelScrollLines=5\nDoubleClickInterval=480\n"
                       "\n[Icons]\nTheme=breeze\n"));
    }

    void plasmaLeavesAnImmutableKeyAlone()
    {
        const QString path = m_config->filePath("kdeglobals");
        // [$i] marks the key immutable: the setter must fail and leave the file unchanged.
        writeFile(path, "[KDE]\nWheelScrollLines[$i]=3\n");
        KdePointerSystem plasma(m_config->path(), nullptr);
        plasma.setNotifier({});
        QVERIFY(!plasma.setWheelScrollLines(7));
        QCOMPARE(readFile(path), QByteArray("[KDE]\nWheelScrollLines[$i]=3\n"));
    }

    void plasmaNoticeReachesTheSessionBus()
    {
        // A private session bus: the notice Plasma's programs listen for, with its arguments.
        PrivateBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon is not installed");
        GDBusConnection* listener = bus.connect();
        QVERIFY(listener);
        QList<QPair<int, int>> received;
        // Any sender, object path /KGlobalSettings; the callback appends (type, category) to the
        // local list, which outlives the subscription because it is unsubscribed below.
        const guint id = g_dbus_connection_signal_subscribe(
            listener, nullptr, "org.kde.KGlobalSettings", "notifyChange", "/KGlobalSettings",
            nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
               GVariant* args, gpointer data) {
                gint32 type = -1, category = -1;
                g_variant_get(args, "(ii)", &type, &category);
                static_cast<QList<QPair<int, int>>*>(data)->append({type, category});
            },
            &received, nullptr);
        // The match rule reaches the bus before the signal is sent.
        g_dbus_connection_call_sync(listener, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);

        KdePointerSystem plasma(m_config->path(), nullptr);
        QVERIFY(plasma.setDoubleClickTime(550));
        // Up to 200 rounds, each dispatching the default GLib context once and waiting 10 ms, so
        // about two seconds at least before giving up.
        for (int i = 0; i < 200 && received.isEmpty(); ++i) {
            g_main_context_iteration(nullptr, FALSE);
            QTest::qWait(10);
        }
        g_dbus_connection_signal_unsubscribe(listener, id);
        g_object_unref(listener);
        // SettingsChanged, SETTINGS_MOUSE.
        QCOMPARE(received, (QList<QPair<int, int>>{{3, 0}}));
    }

    // An empty folder: each getter still reports success, with 3 wheel lines, 400 ms double-click,
    // speed 10 and acceleration on.
    void plasmaDefaultsWhenTheFilesSayNothing()
    {
        KdePointerSystem plasma(m_config->path(), nullptr);
        int v = 0;
        bool on = false;
        QVERIFY(plasma.wheelScrollLines(&v));
        QCOMPARE(v, 3);
        QVERIFY(plasma.doubleClickTime(&v));
        QCOMPARE(v, 400);
        QVERIFY(plasma.cursorSpeed(&v));
        QCOMPARE(v, 10);
        QVERIFY(plasma.acceleration(&on));
        QCOMPARE(on, true);
    }
};

// No GUI application: a QCoreApplication is enough for the back-ends and files.
QTEST_GUILESS_MAIN(TestDesktopPointer)
#include "tst_desktoppointer.moc"
