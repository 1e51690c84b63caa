#pragma once

#include "pointersystem.h"

#include <QString>
#include <functional>
#include <memory>

// The pointer settings of a Plasma session, where Plasma reads them:
// - wheel lines and double-click time: kdeglobals [KDE] WheelScrollLines and
//   DoubleClickInterval (ms), followed by the notice that makes running programs reload them
//   (D-Bus signal notifyChange(SettingsChanged = 3, SETTINGS_MOUSE = 0) on /KGlobalSettings,
//   interface org.kde.KGlobalSettings);
// - speed and acceleration: on X11, kcminputrc [Mouse] XLbInptPointerAcceleration (libinput's
//   -1..1) and XLbInptAccelProfileFlat, which Plasma applies when a session starts, and the
//   running session gets them at once through the X server (LinuxPointerSystem). On Wayland
//   the compositor drives the devices: every mouse it lists on the session bus
//   (org.kde.KWin.InputDeviceManager devicesSysNames at /org/kde/KWin/InputDevice; the
//   devices' org.kde.KWin.InputDevice "pointer" and not "touchpad") gets the properties
//   pointerAcceleration and pointerAccelerationProfileFlat, which KWin applies and keeps in
//   its per-device configuration; reading back asks the first of them.
class KdePointerSystem : public PointerSystem
{
public:
    using Notifier = std::function<void()>;

    // configHome: the folder of kdeglobals and kcminputrc. x11: applies speed and acceleration
    // on a running X11 session (owned); null on Wayland, where KWin applies them.
    KdePointerSystem(const QString& configHome, PointerSystem* x11);
    ~KdePointerSystem() override;

    // Replaces the reload notice (default: the D-Bus signal on the session bus).
    void setNotifier(Notifier notifier) { m_notify = std::move(notifier); }
    // Sends the D-Bus signal; false when there is no session bus or it refused.
    static bool notifyMouseSettingsChanged();

    bool canApply(Setting s) const override;
    bool setCursorSpeed(int speed) override;
    bool cursorSpeed(int* speed) override;
    bool setWheelScrollLines(int lines) override;
    bool wheelScrollLines(int* lines) override;
    bool setDoubleClickTime(int ms) override;
    bool doubleClickTime(int* ms) override;
    bool setAcceleration(bool on) override;
    bool acceleration(bool* on) override;

private:
    bool setGlobal(const char* key, int value);
    bool readGlobal(const char* key, int fallback, int* value) const;

    QString m_globals, m_input;
    std::unique_ptr<PointerSystem> m_x11;
    Notifier m_notify;
};
