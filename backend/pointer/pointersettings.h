#pragma once

#include "pointersystem.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include <QHash>
#include <QStringList>

class Hid_Thread;
class ProfileStore;

// The pointer settings of the sensor and button pages: three 11-step sliders applied to the
// desktop session (pointer speed, wheel lines, double-click time), the system acceleration,
// the wheel-direction switch the mouse applies itself, and the confirmation asked before
// the last left-button assignment is taken away.
//
// The sliders keep their steps in the current profile slot and are read from there, so a
// page shows the profile's steps whatever the session holds. The three are rows of one table
// (pointersettings.cpp) run by one setter and one getter; the view host's slots name the
// row they serve.
//
// Threads: GUI thread only; nothing of it is read by another thread.
class PointerSettings : public QObject
{
    Q_OBJECT
public:
    // Message i of the loaded language.
    using MessageSource = std::function<QString(int)>;
    // Makes the session's back-end (the caller of it owns what it returns).
    using SystemSource = std::function<PointerSystem*()>;

    // Highest step of the three sliders.
    static constexpr uint kMaxStep = 10;

    // Beside each, the view host's slots that set and read it.
    enum class Slider {
        CursorSpeed, // setCursorSpeed, getCursorSpeed
        WheelLines,  // setVerticalScrollLines, getVerticalScrollLines
        DoubleClick, // setDoubleClickSpeed, getDoubleClickSpeed
    };

    // What a slider keeps and hands the session, for whoever applies a stored profile.
    struct SliderRow {
        Slider slider;
        const char* key; // its step in the profile
        PointerSystem::Setting setting;
        int (*valueForStep)(uint step); // the session's value for a step (clamped to 0..10)
        bool (PointerSystem::*apply)(int value);
        const char* failure; // the log line when the session refuses the value
    };
    static const SliderRow& row(Slider slider);

    // Takes ownership of system. profiles may be null (nothing is kept, steps read 0).
    PointerSettings(ProfileStore* profiles, PointerSystem* system, MessageSource messages,
                    QObject* parent = nullptr);
    ~PointerSettings() override;

    // Has the session's back-end made by source the first time a setting of the session is
    // read, written or asked about, instead of the one given to the constructor: finding
    // the desktop and loading its back-end then waits until the pages need it.
    void setSystemSource(SystemSource source);

    // The transport the wheel switch goes to (not owned); nullptr detaches it.
    void setHid(Hid_Thread* hid) { m_hid = hid; }
    PointerSystem* system() const;

    // Slider step (clamped to 0..10) to the session's value.
    static int speedForStep(uint step);         // 1, 2, 4, 6 .. 20
    static int linesForStep(uint step);         // 1 .. 11 lines per notch
    static int doubleClickMsForStep(uint step); // 900 .. 200 ms

    // Title and text of the confirmation asked before the last left-button assignment is
    // taken away (the view host asks it).
    QString foolProofingTitle() const;
    QString foolProofingText() const;

    // Keeps the slider's step (clamped to 0..10) in the current profile slot, then hands the
    // session its value; a refusal is logged and named by unappliedSettings(). The step is
    // kept even when the session refuses, so the page still shows it.
    void setStep(Slider slider, uint step);
    // The step the current profile slot keeps for the slider (0 when none).
    uint step(Slider slider) const;

    // The system acceleration, straight to and from the session (false when it gives none).
    void setAcceleration(bool on);
    bool acceleration();

    // The wheel direction: kept in the profile, and sent to the mouse in its function
    // option (read, bit 6 changed, written back) when the mouse tells its report rate.
    void setWheelSwapped(bool swapped);
    bool wheelSwapped() const;

    // The settings the desktop does not apply, by the sensor page's names ("cursorSpeed",
    // "verticalScrollLines", "doubleClickSpeed", "acceleration"): those whose last change
    // this run was refused, and, not yet changed, those the desktop has no place for.
    QStringList unappliedSettings() const;

private:
    void noteApplied(PointerSystem::Setting setting, bool applied);

    ProfileStore* m_profiles = nullptr;
    // Made from m_source on first use when that is set.
    mutable std::unique_ptr<PointerSystem> m_system;
    mutable SystemSource m_source;
    MessageSource m_messages;
    Hid_Thread* m_hid = nullptr;
    // Whether the last change of each setting this run was applied.
    QHash<int, bool> m_applied;
};
