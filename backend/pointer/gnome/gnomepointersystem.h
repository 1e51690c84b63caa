#pragma once

#include "pointersystem.h"

struct _GSettings;

// The pointer settings of a GNOME session, where the desktop reads them: the GSettings schema
// org.gnome.desktop.peripherals.mouse, keys "speed" (-1..1, the same scale as libinput's, see
// LinuxPointerSystem::libinputSpeedFor), "accel-profile" ('adaptive' on, 'flat' off;
// 'default' reads as on, libinput's default for mice) and "double-click" (ms). GNOME has no
// wheel-lines setting: the lines are kept and reported as not applied. Changes are written
// through GIO's GSettings backend (dconf in a session), which the desktop watches.
class GnomePointerSystem : public PointerSystem
{
public:
    static constexpr const char* kMouseSchema = "org.gnome.desktop.peripherals.mouse";

    // Whether the schema is installed (the session can use this back-end).
    static bool available();

    GnomePointerSystem();
    ~GnomePointerSystem() override;
    GnomePointerSystem(const GnomePointerSystem&) = delete;
    GnomePointerSystem& operator=(const GnomePointerSystem&) = delete;

    bool canApply(Setting s) const override { return m_mouse && s != Setting::WheelLines; }
    bool setCursorSpeed(int speed) override;
    bool cursorSpeed(int* speed) override;
    bool setWheelScrollLines(int lines) override;
    bool wheelScrollLines(int* lines) override;
    bool setDoubleClickTime(int ms) override;
    bool doubleClickTime(int* ms) override;
    bool setAcceleration(bool on) override;
    bool acceleration(bool* on) override;

private:
    _GSettings* m_mouse = nullptr;
    UnappliedValue<int> m_lines{3};
};
