#include "pointersettings.h"

#include "hid_thread.h"
#include "pointersystem.h"
#include "profilestore.h"

#include <QDebug>

namespace
{

const QString kSpeedKey = QStringLiteral("sensor/cursorSpeed_Q7");
const QString kLinesKey = QStringLiteral("sensor/verticalScrollLines_Q7");
const QString kDoubleClickKey = QStringLiteral("sensor/doubleClickSpeed_Q7");
const QString kScrollSwapKey = QStringLiteral("keydefine_Q7/scrollswap");

// Bit of the function option's first byte that swaps the wheel direction.
constexpr uchar kWheelSwapBit = 0x40;

// Indexes of the confirmation box's title and text among the language's messages.
constexpr int kFoolProofingTitle = 4;
constexpr int kFoolProofingText = 5;

// The settings in the order the sensor page names them.
struct SettingName {
    PointerSystem::Setting setting;
    const char* name;
};
constexpr SettingName kSettingNames[] = {
    {PointerSystem::Setting::Speed, "cursorSpeed"},
    {PointerSystem::Setting::WheelLines, "verticalScrollLines"},
    {PointerSystem::Setting::DoubleClick, "doubleClickSpeed"},
    {PointerSystem::Setting::Acceleration, "acceleration"},
};

uint clampStep(uint step)
{
    return qMin(step, PointerSettings::kMaxStep);
}

} // namespace

PointerSettings::PointerSettings(ProfileStore* profiles, PointerSystem* system,
                                 MessageSource messages, QObject* parent)
    : QObject(parent), m_profiles(profiles), m_system(system), m_messages(std::move(messages))
{
}

PointerSettings::~PointerSettings() = default;

int PointerSettings::speedForStep(uint step)
{
    step = clampStep(step);
    return step == 0 ? 1 : int(2 * step);
}

int PointerSettings::linesForStep(uint step)
{
    return int(clampStep(step)) + 1;
}

int PointerSettings::doubleClickMsForStep(uint step)
{
    // Unclamped, a step above 12 would give a negative time.
    return 900 - 70 * int(clampStep(step));
}

uint PointerSettings::storedStep(const QString& key) const
{
    return m_profiles ? m_profiles->value(key, 0u).toUInt() : 0u;
}

QString PointerSettings::foolProofingTitle() const
{
    return m_messages ? m_messages(kFoolProofingTitle) : QString();
}

QString PointerSettings::foolProofingText() const
{
    return m_messages ? m_messages(kFoolProofingText) : QString();
}

void PointerSettings::setScrollPinSwap(bool isSwap)
{
    if (m_profiles)
        m_profiles->setValue(kScrollSwapKey, isSwap);

    uchar type = 0, option1 = 0, option2 = 0;
    if (m_hid)
        m_hid->hid_83H_GetFunctionOption(type, option1, option2);
    // The rate read keeps the preset 0 when it fails, and 0 is no rate code; with no answer
    // (no mouse, transport busy) the function-option read has given zeros too. Writing
    // those back would reset the mouse's sensor type and rate, so nothing is sent then.
    uchar rate = 0;
    if (m_hid)
        m_hid->hid_81H_GetReportRate(rate);
    if (rate == 0) {
        qDebug() << "setScrollPinSwap Failed";
        return;
    }
    option1 = uchar((option1 & ~kWheelSwapBit) | (isSwap ? kWheelSwapBit : 0));
    m_hid->hid_03H_SetFunctionOption(type, rate, option1, option2);
}

bool PointerSettings::getScrollPinSwap()
{
    return m_profiles ? m_profiles->value(kScrollSwapKey, false).toBool() : false;
}

void PointerSettings::noteApplied(PointerSystem::Setting setting, bool applied)
{
    m_applied.insert(int(setting), applied);
}

QStringList PointerSettings::unappliedSettings() const
{
    QStringList names;
    for (const SettingName& s : kSettingNames) {
        const auto last = m_applied.constFind(int(s.setting));
        const bool applied =
            last != m_applied.constEnd() ? last.value() : m_system && m_system->canApply(s.setting);
        if (!applied)
            names << QLatin1String(s.name);
    }
    return names;
}

void PointerSettings::setAcceleration(bool acceleration)
{
    const bool applied = m_system && m_system->setAcceleration(acceleration);
    noteApplied(PointerSystem::Setting::Acceleration, applied);
    if (!applied)
        qDebug() << "setAcceleration Failed";
}

bool PointerSettings::getAcceleration()
{
    bool on = false;
    if (!m_system || !m_system->acceleration(&on)) {
        qDebug() << "getAcceleration Failed";
        return false;
    }
    return on;
}

void PointerSettings::applyStep(const QString& key, uint step, PointerSystem::Setting setting,
                                bool (PointerSystem::*apply)(int), int value, const char* failure)
{
    // The step is kept even when the session refuses the value, so the page still shows it.
    if (m_profiles)
        m_profiles->setValue(key, clampStep(step));
    const bool applied = m_system && (m_system.get()->*apply)(value);
    noteApplied(setting, applied);
    if (!applied)
        qDebug() << failure;
}

void PointerSettings::setCursorSpeed(uint cursorSpeed)
{
    applyStep(kSpeedKey, cursorSpeed, PointerSystem::Setting::Speed, &PointerSystem::setCursorSpeed,
              speedForStep(cursorSpeed), "setCursorSpeed Failed");
}

uint PointerSettings::getCursorSpeed()
{
    return storedStep(kSpeedKey);
}

void PointerSettings::setVerticalScrollLines(uint lines)
{
    applyStep(kLinesKey, lines, PointerSystem::Setting::WheelLines,
              &PointerSystem::setWheelScrollLines, linesForStep(lines),
              "setVerticalScrollLines Failed");
}

uint PointerSettings::getVerticalScrollLines()
{
    return storedStep(kLinesKey);
}

void PointerSettings::setDoubleClickSpeed(uint speed)
{
    applyStep(kDoubleClickKey, speed, PointerSystem::Setting::DoubleClick,
              &PointerSystem::setDoubleClickTime, doubleClickMsForStep(speed),
              "setDoubleClickSpeed Failed");
}

uint PointerSettings::getDoubleClickSpeed()
{
    return storedStep(kDoubleClickKey);
}
