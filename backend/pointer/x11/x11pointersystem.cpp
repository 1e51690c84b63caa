/*
 * Applies the session's pointer speed and acceleration through the X server and keeps wheel lines
 * and double-click time without applying them. A display is opened lazily once by display(), and
 * each setting first asks devicesWith() for the slave pointers carrying the matching libinput
 * property. Every request that can fail on a vanished device runs under an ErrorTrap, which swaps
 * Xlib's process-ending error handler for one that only raises a flag. When no device carries the
 * property, speed falls back to the stored value and acceleration to the core pointer control.
 */
#include "x11pointersystem.h"

#include <QtGlobal>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>
#include <vector>

namespace
{

const char kAccelSpeed[] = "libinput Accel Speed";
const char kAccelProfile[] = "libinput Accel Profile Enabled";

// Core pointer acceleration when switched on from off: the server's own default.
constexpr int kCoreAccelNumerator = 2;
constexpr int kCoreAccelDenominator = 1;

// Xlib's default error handler ends the process; a device that vanishes between the query
// and the change must only make the change fail.
bool g_xError = false;
// The flag is shared by every trap, so it is reset when each trap is constructed.
int recordError(Display*, XErrorEvent*)
{
    g_xError = true;
    return 0;
}

class ErrorTrap
{
public:
    explicit ErrorTrap(Display* dpy) : m_dpy(dpy)
    {
        // Syncing before the handler is swapped flushes earlier requests, so their errors are not
        // blamed on this trap.
        XSync(m_dpy, False);
        g_xError = false;
        m_old = XSetErrorHandler(recordError);
    }
    // Waits for the server's answer to everything sent and tells whether any of it failed.
    bool failed()
    {
        XSync(m_dpy, False);
        return g_xError;
    }
    ~ErrorTrap()
    {
        // Syncing again lets errors from this trap's requests arrive before the old handler
        // returns.
        XSync(m_dpy, False);
        XSetErrorHandler(m_old);
    }

private:
    Display* m_dpy;
    int (*m_old)(Display*, XErrorEvent*) = nullptr;
};

// Reads a device property; empty when the device lacks it or its format differs.
std::vector<unsigned char> readProperty(Display* dpy, int device, Atom property, Atom wantType,
                                        int wantFormat, unsigned long* items)
{
    Atom type = None;
    int format = 0;
    unsigned long nitems = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned char> out;
    *items = 0;
    // The request asks for at most 16 four-byte units and does not delete the property; a wrong
    // type, format or empty answer leaves out empty and *items at 0.
    if (XIGetProperty(dpy, device, property, 0, 16, False, wantType, &type, &format, &nitems,
                      &after, &data) == Success &&
        data && type == wantType && format == wantFormat && nitems > 0) {
        // Bytes are items times format/8, so one format-32 item copies 4 bytes.
        out.assign(data, data + nitems * size_t(format / 8));
        *items = nitems;
    }
    if (data)
        XFree(data);
    return out;
}

} // namespace

LinuxPointerSystem::LinuxPointerSystem(const QByteArray& displayName) : m_displayName(displayName)
{
}

LinuxPointerSystem::~LinuxPointerSystem()
{
    if (m_display)
        XCloseDisplay(m_display);
}

double LinuxPointerSystem::libinputSpeedFor(int speed)
{
    speed = qBound(1, speed, 20);
    // Each side is linear: 1 gives -9/9 = -1, 5 gives about -0.556, 10 gives 0 and 15 gives 0.5.
    return speed <= 10 ? (speed - 10) / 9.0 : (speed - 10) / 10.0;
}

int LinuxPointerSystem::speedForLibinput(double accelSpeed)
{
    accelSpeed = qBound(-1.0, accelSpeed, 1.0);
    // The inverse rounds back: -0.556 gives qRound(10 - 5.0) = 5, and 0.5 gives 15.
    return accelSpeed <= 0 ? qRound(10 + accelSpeed * 9) : qRound(10 + accelSpeed * 10);
}

QByteArray LinuxPointerSystem::accelProfileFor(const QByteArray& current, bool on)
{
    // The result keeps the device's length and zeroes every item past the first two. For example,
    // {0,1,0} switched on becomes {1,0,0}. With fewer than two items it comes back all zeros.
    QByteArray profile(current.size(), '\0');
    if (profile.size() >= 2) {
        profile[0] = on ? 1 : 0;
        profile[1] = on ? 0 : 1;
    }
    return profile;
}

bool LinuxPointerSystem::hasDisplay()
{
    return display() != nullptr;
}

_XDisplay* LinuxPointerSystem::display()
{
    if (m_triedOpen)
        return m_display;
    // Set before the attempt, so a display that fails to open is not tried again and later calls
    // get nullptr.
    m_triedOpen = true;
    // With no name and an empty $DISPLAY nothing is opened.
    if (m_displayName.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    m_display = XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData());
    if (!m_display)
        return nullptr;
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error)) {
        int major = 2, minor = 0;
        // Requests XI2 version 2.0; m_hasXi2 stays false when the extension is absent or the
        // version query fails, and devicesWith() then finds no devices.
        m_hasXi2 = XIQueryVersion(m_display, &major, &minor) == Success;
    }
    return m_display;
}

QList<int> LinuxPointerSystem::devicesWith(const char* property)
{
    QList<int> ids;
    Display* dpy = display();
    if (!dpy || !m_hasXi2)
        return ids;
    // Only an existing atom can name a property some device has.
    const Atom prop = XInternAtom(dpy, property, True);
    if (prop == None)
        return ids;
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(dpy, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        // Only physical (slave) pointers carry driver properties; master pointers are skipped.
        if (info[i].use != XISlavePointer)
            continue;
        int nprops = 0;
        Atom* props = XIListProperties(dpy, info[i].deviceid, &nprops);
        for (int p = 0; p < nprops; ++p) {
            if (props[p] == prop) {
                ids.append(info[i].deviceid);
                break;
            }
        }
        if (props)
            XFree(props);
    }
    if (info)
        XIFreeDeviceInfo(info);
    return ids;
}

bool LinuxPointerSystem::setCursorSpeed(int speed)
{
    // The clamped value is kept before any device is asked, so cursorSpeed() can answer it when no
    // device is there.
    m_speed = qBound(1, speed, 20);
    const QList<int> devices = devicesWith(kAccelSpeed);
    if (devices.isEmpty())
        return false;
    Display* dpy = display();
    const Atom prop = XInternAtom(dpy, kAccelSpeed, False);
    const Atom floatType = XInternAtom(dpy, "FLOAT", False);
    // Format-32 device properties travel as 32-bit items; a float goes as its bit pattern.
    const float value = float(libinputSpeedFor(m_speed));
    quint32 item = 0;
    std::memcpy(&item, &value, sizeof item);
    int applied = 0;
    // Each device has its own trap, so one failing device does not stop the others; the call
    // succeeds if at least one took the value.
    for (int id : devices) {
        ErrorTrap trap(dpy);
        XIChangeProperty(dpy, id, prop, floatType, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*>(&item), 1);
        if (!trap.failed())
            ++applied;
    }
    return applied > 0;
}

bool LinuxPointerSystem::cursorSpeed(int* speed)
{
    *speed = m_speed;
    const QList<int> devices = devicesWith(kAccelSpeed);
    if (devices.isEmpty())
        return false;
    Display* dpy = display();
    unsigned long items = 0;
    ErrorTrap trap(dpy);
    // Only the first device is read; the others were set to the same value.
    const auto data = readProperty(dpy, devices.first(), XInternAtom(dpy, kAccelSpeed, False),
                                   XInternAtom(dpy, "FLOAT", False), 32, &items);
    if (trap.failed() || items < 1)
        return false;
    float value = 0;
    std::memcpy(&value, data.data(), sizeof value);
    *speed = speedForLibinput(value);
    return true;
}

bool LinuxPointerSystem::setWheelScrollLines(int lines)
{
    return m_lines.set(lines);
}

bool LinuxPointerSystem::wheelScrollLines(int* lines)
{
    return m_lines.get(lines);
}

bool LinuxPointerSystem::setDoubleClickTime(int ms)
{
    return m_doubleClickMs.set(ms);
}

bool LinuxPointerSystem::doubleClickTime(int* ms)
{
    return m_doubleClickMs.get(ms);
}

bool LinuxPointerSystem::setAcceleration(bool on)
{
    // Kept even without a display, so acceleration() can answer it.
    m_acceleration = on;
    Display* dpy = display();
    if (!dpy)
        return false;

    const QList<int> devices = devicesWith(kAccelProfile);
    if (!devices.isEmpty()) {
        const Atom prop = XInternAtom(dpy, kAccelProfile, False);
        int applied = 0;
        for (int id : devices) {
            ErrorTrap trap(dpy);
            unsigned long items = 0;
            const auto read = readProperty(dpy, id, prop, XA_INTEGER, 8, &items);
            // A device whose profile cannot be read, or has fewer than two items, is skipped. If
            // every device fails, false is returned and the core control is not tried.
            if (trap.failed() || items < 2)
                continue;
            QByteArray profile = accelProfileFor(
                QByteArray(reinterpret_cast<const char*>(read.data()), int(items)), on);
            XIChangeProperty(dpy, id, prop, XA_INTEGER, 8, PropModeReplace,
                             reinterpret_cast<unsigned char*>(profile.data()), profile.size());
            if (!trap.failed())
                ++applied;
        }
        return applied > 0;
    }

    int numerator = 0, denominator = 0, threshold = 0;
    ErrorTrap trap(dpy);
    XGetPointerControl(dpy, &numerator, &denominator, &threshold);
    if (trap.failed())
        return false;
    // Acceleration counts as on when the ratio is above 1; for example, 2/1 is on and 1/1 is off.
    const bool isOn = denominator > 0 && numerator > denominator;
    // Switching on when already on keeps the current ratio, and off forces 1/1.
    if (on && !isOn) {
        numerator = kCoreAccelNumerator;
        denominator = kCoreAccelDenominator;
    } else if (!on) {
        numerator = denominator = 1;
    }
    // do_threshold is False, so the threshold read above is left as it is.
    XChangePointerControl(dpy, True, False, numerator, denominator, threshold);
    return !trap.failed();
}

bool LinuxPointerSystem::acceleration(bool* on)
{
    *on = m_acceleration;
    Display* dpy = display();
    if (!dpy)
        return false;

    const QList<int> devices = devicesWith(kAccelProfile);
    if (!devices.isEmpty()) {
        ErrorTrap trap(dpy);
        unsigned long items = 0;
        const auto profile = readProperty(
            dpy, devices.first(), XInternAtom(dpy, kAccelProfile, False), XA_INTEGER, 8, &items);
        if (trap.failed() || items < 2)
            return false;
        *on = profile[0] != 0;
        return true;
    }

    int numerator = 0, denominator = 0, threshold = 0;
    ErrorTrap trap(dpy);
    XGetPointerControl(dpy, &numerator, &denominator, &threshold);
    if (trap.failed())
        return false;
    *on = denominator > 0 && numerator > denominator;
    return true;
}
