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
// The sliders keep their steps in the current profile slot and the getters answer from
// there, so a page shows the profile's steps whatever the session holds.
class PointerSettings : public QObject
{
    Q_OBJECT
public:
    // Message i of the loaded language.
    using MessageSource = std::function<QString(int)>;

    // Highest step of the three sliders.
    static constexpr uint kMaxStep = 10;

    // Takes ownership of system. profiles may be null (nothing is kept, getters give 0).
    PointerSettings(ProfileStore* profiles, PointerSystem* system, MessageSource messages,
                    QObject* parent = nullptr);
    ~PointerSettings() override;

    // The transport the wheel switch goes to (not owned); nullptr detaches it.
    void setHid(Hid_Thread* hid) { m_hid = hid; }
    PointerSystem* system() const { return m_system.get(); }

    // Slider step (clamped to 0..10) to the session's value.
    static int speedForStep(uint step);         // 1, 2, 4, 6 .. 20
    static int linesForStep(uint step);         // 1 .. 11 lines per notch
    static int doubleClickMsForStep(uint step); // 900 .. 200 ms

    // Title and text of the confirmation asked before the last left-button assignment is
    // taken away (the view host asks it).
    QString foolProofingTitle() const;
    QString foolProofingText() const;
    void setScrollPinSwap(bool isSwap);
    bool getScrollPinSwap();
    void setAcceleration(bool acceleration);
    bool getAcceleration();
    void setCursorSpeed(uint cursorSpeed);
    uint getCursorSpeed();
    void setVerticalScrollLines(uint lines);
    uint getVerticalScrollLines();
    void setDoubleClickSpeed(uint speed);
    uint getDoubleClickSpeed();

    // The settings the desktop does not apply, by the sensor page's names ("cursorSpeed",
    // "verticalScrollLines", "doubleClickSpeed", "acceleration"): those whose last change
    // this run was refused, and, not yet changed, those the desktop has no place for.
    QStringList unappliedSettings() const;

private:
    uint storedStep(const QString& key) const;
    // Keeps the slider step, then hands the session its value; a refusal is logged.
    void applyStep(const QString& key, uint step, PointerSystem::Setting setting,
                   bool (PointerSystem::*apply)(int), int value, const char* failure);
    void noteApplied(PointerSystem::Setting setting, bool applied);

    ProfileStore* m_profiles = nullptr;
    std::unique_ptr<PointerSystem> m_system;
    MessageSource m_messages;
    Hid_Thread* m_hid = nullptr;
    // Whether the last change of each setting this run was applied.
    QHash<int, bool> m_applied;
};
