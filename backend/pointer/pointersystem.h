#pragma once

// The system-wide pointer settings of the desktop session. Each call returns whether the
// system took (or gave) the value; a setting the platform cannot apply is kept by the
// implementation and reported as not applied.
//
// Units are those the settings pages are built around: speed 1..20 (10 leaves the pointer
// unscaled), wheel lines per notch, double-click time in milliseconds.
class PointerSystem
{
public:
    enum class Setting { Speed, WheelLines, DoubleClick, Acceleration };

    virtual ~PointerSystem() = default;

    // Whether the running desktop has a place for the setting at all; one it lacks is kept
    // and every set reports it as not applied.
    virtual bool canApply(Setting) const { return true; }

    virtual bool setCursorSpeed(int speed) = 0;
    virtual bool cursorSpeed(int* speed) = 0;

    virtual bool setWheelScrollLines(int lines) = 0;
    virtual bool wheelScrollLines(int* lines) = 0;

    virtual bool setDoubleClickTime(int ms) = 0;
    virtual bool doubleClickTime(int* ms) = 0;

    // Acceleration: the pointer moves farther per count when the mouse moves fast. Setting
    // it keeps every other parameter of the system's pointer control as it was.
    virtual bool setAcceleration(bool on) = 0;
    virtual bool acceleration(bool* on) = 0;
};

// A setting the platform has no place for: the value is kept, and every set and get
// reports it as not applied.
template <typename T> struct UnappliedValue {
    T value;
    bool set(T v)
    {
        value = v;
        return false;
    }
    bool get(T* out) const
    {
        *out = value;
        return false;
    }
};
