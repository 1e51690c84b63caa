/*
 * Stores pointer settings where Plasma keeps them and tells running Plasma programs about changes.
 * Wheel lines and double-click time go to the "KDE" group of kdeglobals. After each successful
 * write there, a notifyChange signal goes out on the session bus. Cursor speed and acceleration go
 * to the "Mouse" group of kcminputrc and are also handed to the X11 backend, if one was given. The
 * readers take their values from the same files. Missing or unreadable values fall back to
 * defaults, so every reader returns true.
 */
#include "kdepointersystem.h"

#include "kdeconfigfile.h"
#include "linuxpointersystem.h"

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

} // namespace

// m_x11 may be null; every method that uses it checks first. m_notify only logs a failed send, so
// a missing bus never makes a setter fail.
KdePointerSystem::KdePointerSystem(const QString& configHome, PointerSystem* x11)
    : m_globals(configHome + QStringLiteral("/kdeglobals")),
      m_input(configHome + QStringLiteral("/kcminputrc")), m_x11(x11), m_notify([] {
          if (!notifyMouseSettingsChanged())
              qDebug() << "Plasma settings notice not sent: no session bus";
      })
{
}

KdePointerSystem::~KdePointerSystem() = default;

bool KdePointerSystem::notifyMouseSettingsChanged()
{
    // Without an address GIO would try to start a bus of its own; there is none to reach.
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    // Gives up when no address is set and no socket exists at $XDG_RUNTIME_DIR/bus. For example,
    // with no address and no "bus" file in the runtime folder, nothing is attempted and false
    // comes back.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus)))
        return false;
    // A connection of its own: GIO's shared one would end the process when the bus goes.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // The connection authenticates as a client and registers with the bus. A null address or a
    // failed connection both end in false.
    GDBusConnection* bus =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, nullptr)
                : nullptr;
    g_free(address);
    if (!bus)
        return false;
    // A null destination broadcasts the signal. The floating GVariant is consumed by the call.
    const bool sent = g_dbus_connection_emit_signal(
        bus, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange",
        g_variant_new("(ii)", kSettingsChanged, kSettingsMouse), nullptr);
    // Flushing before closing makes the queued signal leave; closing first could drop it.
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return sent;
}

bool KdePointerSystem::canApply(Setting s) const
{
    // These two are written by this class itself, so they apply even without an X11 backend.
    if (s == Setting::WheelLines || s == Setting::DoubleClick)
        return true;
    return m_x11 && m_x11->canApply(s);
}

bool KdePointerSystem::setGlobal(const char* key, int value)
{
    // A fresh KdeConfigFile is opened on each call. The notice goes out only after the value was
    // written.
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
    // The fallback is also the default text, so a missing key parses to it. A value such as "abc"
    // fails toInt and also gives the fallback, e.g. 400 for the double-click time.
    const int v = KdeConfigFile(m_globals)
                      .value(kGlobalsGroup, QLatin1String(key), QString::number(fallback))
                      .toInt(&ok);
    *value = ok ? v : fallback;
    return true;
}

bool KdePointerSystem::setCursorSpeed(int speed)
{
    // The 0..n speed becomes a libinput acceleration, written with four significant digits.
    const double accel = LinuxPointerSystem::libinputSpeedFor(speed);
    const bool written =
        KdeConfigFile(m_input).setValue(kMouseGroup, kSpeedKey, QString::number(accel, 'g', 4));
    // The file is written before the X11 call. True needs both the write and the X11 call to
    // succeed, so a write without a backend still reports false.
    return m_x11 && m_x11->setCursorSpeed(speed) && written;
}

bool KdePointerSystem::cursorSpeed(int* speed)
{
    bool ok = false;
    // A missing key or an unparsable value is read as 0.0 before it is converted back.
    const double accel =
        KdeConfigFile(m_input).value(kMouseGroup, kSpeedKey, QStringLiteral("0")).toDouble(&ok);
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
    // The key says "flat", so it stores the opposite of on: on writes "false".
    const bool written = KdeConfigFile(m_input).setValue(
        kMouseGroup, kFlatKey, on ? QStringLiteral("false") : QStringLiteral("true"));
    return m_x11 && m_x11->setAcceleration(on) && written;
}

// Only the exact text "true" means off. A missing key gives "false", which means on.
bool KdePointerSystem::acceleration(bool* on)
{
    *on = KdeConfigFile(m_input).value(kMouseGroup, kFlatKey, QStringLiteral("false")) !=
          QLatin1String("true");
    return true;
}
