/*
 * Applies pointer settings in a Plasma session by writing Plasma's files and using the session
 * bus. Wheel lines and double-click time go into kdeglobals, followed by the m_notify callback,
 * which by default emits KGlobalSettings' change signal. Speed and acceleration are written to
 * kcminputrc and, in the same call, applied live through the owned X11 back-end or, on Wayland, by
 * setting properties on every mouse KWin lists. A set reports success only when both the file and
 * the live change went through. Each bus use opens a private connection and closes it before
 * returning.
 */
#include "kdepointersystem.h"

#include "kdeconfigfile.h"
#include "x11pointersystem.h"

#include <QDebug>
#include <QFileInfo>

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace
{

const QString kGlobalsGroup = QStringLiteral("KDE");
const QString kMouseGroup = QStringLiteral("Mouse");
const QString kSpeedKey = QStringLiteral("XLbInptPointerAcceleration");
const QString kFlatKey = QStringLiteral("XLbInptAccelProfileFlat");

// Plasma's values when the files say nothing.
constexpr int kDefaultWheelLines = 3;
constexpr int kDefaultDoubleClickMs = 400;

// KGlobalSettings' change type and settings category for mouse settings.
constexpr gint32 kSettingsChanged = 3;
constexpr gint32 kSettingsMouse = 0;

// KWin's input devices on the session bus.
constexpr char kKWin[] = "org.kde.KWin";
constexpr char kDevicesPath[] = "/org/kde/KWin/InputDevice";
constexpr char kDeviceInterface[] = "org.kde.KWin.InputDevice";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
// Each synchronous call gives up after 2000 ms; listing the mice takes one call plus up to two per
// device, so a silent KWin can hold up one setting for several times this.
constexpr int kCallTimeoutMs = 2000;

// The session bus over a connection of its own (GIO's shared one would end the process when
// the bus goes); null when there is none. Without an address GIO would try to start a bus
// of its own, which nothing would listen on.
GDBusConnection* openSessionBus()
{
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    // With neither a bus address in the environment nor a socket at $XDG_RUNTIME_DIR/bus, null is
    // returned before GIO is asked for an address.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus)))
        return nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // The flags make GIO authenticate as a client and register with the bus daemon, so this
    // private connection can call KWin and emit signals.
    GDBusConnection* bus =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, nullptr)
                : nullptr;
    g_free(address);
    return bus;
}

void closeBus(GDBusConnection* bus)
{
    // Flushing first makes sure a just emitted signal or set has left before the connection is
    // closed and released.
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
}

// A property of one of KWin's objects; null when KWin does not answer.
GVariant* kwinProperty(GDBusConnection* bus, const char* path, const char* interface,
                       const char* name)
{
    // Get returns the property wrapped in a variant; the expected reply type "(v)" makes GIO treat
    // any other shape as a failure, giving null.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kKWin, path, kProperties, "Get", g_variant_new("(ss)", interface, name),
        G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
    if (!reply)
        return nullptr;
    GVariant* value = nullptr;
    // The unwrapped value is a new reference of its own, so it stays valid after the reply is
    // released.
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

bool kwinFlag(GDBusConnection* bus, const QByteArray& path, const char* name)
{
    GVariant* v = kwinProperty(bus, path.constData(), kDeviceInterface, name);
    // A missing property, a non-boolean or false all count as not set.
    const bool on =
        v && g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(v);
    if (v)
        g_variant_unref(v);
    return on;
}

// The object paths of the mice KWin drives: pointer devices that are not touchpads.
QList<QByteArray> kwinMice(GDBusConnection* bus)
{
    QList<QByteArray> paths;
    GVariant* names =
        kwinProperty(bus, kDevicesPath, "org.kde.KWin.InputDeviceManager", "devicesSysNames");
    if (!names)
        return paths;
    if (g_variant_is_of_type(names, G_VARIANT_TYPE_STRING_ARRAY)) {
        gsize count = 0;
        // The array returned holds borrowed strings, so only the array itself is freed afterwards.
        const gchar** sysNames = g_variant_get_strv(names, &count);
        for (gsize i = 0; i < count; ++i) {
            // A device's object path is the manager's path plus its sysname, e.g.
            // "/org/kde/KWin/InputDevice/event3".
            const QByteArray path = QByteArray(kDevicesPath) + '/' + sysNames[i];
            // The touchpad property is asked only of pointer devices, since && stops at the first
            // false.
            if (kwinFlag(bus, path, "pointer") && !kwinFlag(bus, path, "touchpad"))
                paths << path;
        }
        g_free(sysNames);
    }
    g_variant_unref(names);
    return paths;
}

// Hands a property to every mouse KWin drives; KWin applies it at once and keeps it in its
// own per-device configuration. Takes the (floating) value.
bool setOnKWinMice(const char* property, GVariant* value)
{
    // Sinking the floating value lets g_variant_new take it for every mouse without the first call
    // consuming it; the unref after the loop releases it, also when there is no bus.
    g_variant_ref_sink(value);
    int applied = 0;
    if (GDBusConnection* bus = openSessionBus()) {
        for (const QByteArray& path : kwinMice(bus)) {
            GVariant* reply = g_dbus_connection_call_sync(
                bus, kKWin, path.constData(), kProperties, "Set",
                g_variant_new("(ssv)", kDeviceInterface, property, value), nullptr,
                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
            if (reply) {
                ++applied;
                g_variant_unref(reply);
            }
        }
        closeBus(bus);
    }
    g_variant_unref(value);
    // True when at least one mouse accepted the property; no bus or no mice gives false.
    return applied > 0;
}

// The property of the first mouse KWin drives (the caller unrefs it); null without one.
GVariant* fromKWinMouse(const char* property, const GVariantType* type)
{
    GVariant* value = nullptr;
    if (GDBusConnection* bus = openSessionBus()) {
        const QList<QByteArray> mice = kwinMice(bus);
        if (!mice.isEmpty())
            value = kwinProperty(bus, mice.first().constData(), kDeviceInterface, property);
        // A value of another type is dropped, so callers can read it with the getter matching
        // type.
        if (value && !g_variant_is_of_type(value, type)) {
            g_variant_unref(value);
            value = nullptr;
        }
        closeBus(bus);
    }
    return value;
}

} // namespace

KdePointerSystem::KdePointerSystem(const QString& configHome, PointerSystem* x11)
    : m_globals(configHome + QStringLiteral("/kdeglobals")),
      m_input(configHome + QStringLiteral("/kcminputrc")), m_x11(x11), m_notify([] {
          // The default notifier only logs when the signal could not be sent; setGlobal still
          // reports the file write as a success.
          if (!notifyMouseSettingsChanged())
              qDebug() << "Plasma settings notice not sent: no session bus";
      })
{
}

KdePointerSystem::~KdePointerSystem() = default;

bool KdePointerSystem::notifyMouseSettingsChanged()
{
    GDBusConnection* bus = openSessionBus();
    if (!bus)
        return false;
    // A null destination broadcasts the signal to every listener on the bus.
    const bool sent = g_dbus_connection_emit_signal(
        bus, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange",
        g_variant_new("(ii)", kSettingsChanged, kSettingsMouse), nullptr);
    closeBus(bus);
    return sent;
}

bool KdePointerSystem::canApply(Setting s) const
{
    // These two are only written to kdeglobals, which is always attempted, so they count as
    // applicable without checking anything live.
    if (s == Setting::WheelLines || s == Setting::DoubleClick)
        return true;
    // On Wayland KWin says at each change whether a mouse took it.
    return !m_x11 || m_x11->canApply(s);
}

bool KdePointerSystem::setGlobal(const char* key, int value)
{
    // Each call reads and rewrites the whole file; the notice follows only a successful write.
    if (!KdeConfigFile(m_globals).setValue(kGlobalsGroup, QLatin1String(key),
                                           QString::number(value)))
        return false;
    if (m_notify)
        m_notify();
    return true;
}

bool KdePointerSystem::readGlobal(const char* key, int fallback, int* value) const
{
    bool ok = false;
    // A missing key or a value that is not a number gives the fallback, so this read returns true
    // even when the file is absent.
    const int v = KdeConfigFile(m_globals)
                      .value(kGlobalsGroup, QLatin1String(key), QString::number(fallback))
                      .toInt(&ok);
    *value = ok ? v : fallback;
    return true;
}

bool KdePointerSystem::setCursorSpeed(int speed)
{
    const double accel = LinuxPointerSystem::libinputSpeedFor(speed);
    const bool written =
        KdeConfigFile(m_input).setValue(kMouseGroup, kSpeedKey, QString::number(accel, 'g', 4));
    const bool applied = m_x11 ? m_x11->setCursorSpeed(speed)
                               : setOnKWinMice("pointerAcceleration", g_variant_new_double(accel));
    // The file write and the live change are both attempted even when one fails; the result is
    // true only when both succeed.
    return applied && written;
}

bool KdePointerSystem::cursorSpeed(int* speed)
{
    bool ok = false;
    // The file's value is the starting point; on Wayland the first mouse KWin reports overrides
    // it, and with neither a number from the file nor a KWin answer the speed for 0.0 is given.
    double accel =
        KdeConfigFile(m_input).value(kMouseGroup, kSpeedKey, QStringLiteral("0")).toDouble(&ok);
    if (!m_x11) {
        if (GVariant* v = fromKWinMouse("pointerAcceleration", G_VARIANT_TYPE_DOUBLE)) {
            accel = g_variant_get_double(v);
            ok = true;
            g_variant_unref(v);
        }
    }
    *speed = LinuxPointerSystem::speedForLibinput(ok ? accel : 0.0);
    return true;
}

bool KdePointerSystem::setWheelScrollLines(int lines)
{
    return setGlobal("WheelScrollLines", lines);
}

bool KdePointerSystem::wheelScrollLines(int* lines)
{
    return readGlobal("WheelScrollLines", kDefaultWheelLines, lines);
}

bool KdePointerSystem::setDoubleClickTime(int ms)
{
    return setGlobal("DoubleClickInterval", ms);
}

bool KdePointerSystem::doubleClickTime(int* ms)
{
    return readGlobal("DoubleClickInterval", kDefaultDoubleClickMs, ms);
}

bool KdePointerSystem::setAcceleration(bool on)
{
    // The file stores the flat profile, the inverse of acceleration: on writes "false" and off
    // writes "true".
    const bool written = KdeConfigFile(m_input).setValue(
        kMouseGroup, kFlatKey, on ? QStringLiteral("false") : QStringLiteral("true"));
    const bool applied =
        m_x11 ? m_x11->setAcceleration(on)
              : setOnKWinMice("pointerAccelerationProfileFlat", g_variant_new_boolean(!on));
    return applied && written;
}

bool KdePointerSystem::acceleration(bool* on)
{
    *on = KdeConfigFile(m_input).value(kMouseGroup, kFlatKey, QStringLiteral("false")) !=
          QLatin1String("true");
    if (!m_x11) {
        if (GVariant* v = fromKWinMouse("pointerAccelerationProfileFlat", G_VARIANT_TYPE_BOOLEAN)) {
            *on = !g_variant_get_boolean(v);
            g_variant_unref(v);
        }
    }
    return true;
}
