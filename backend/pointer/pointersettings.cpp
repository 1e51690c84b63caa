/*
 * Connects the sensor page's pointer settings to the profile store, the mouse and the desktop
 * back-end. Slider steps are stored clamped in the profile, turned into desktop values by their
 * kSliders row and applied through the row's PointerSystem setter. Each outcome is kept in
 * m_applied, so unappliedSettings reports the latest attempt, or the back-end's canApply for a
 * setting never tried. The back-end is created from m_source on first use. Wheel swapping is
 * stored in the profile and also written into the mouse's function option.
 */
#include "pointersettings.h"

#include "hid_thread.h"
#include "pointersystem.h"
#include "profilestore.h"

#include <QDebug>

namespace
{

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
// unappliedSettings reports names in this array's order.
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

using SliderRow = PointerSettings::SliderRow;
using Slider = PointerSettings::Slider;
using Setting = PointerSystem::Setting;

// clang-format off
const SliderRow kSliders[] = {
    {Slider::CursorSpeed, "sensor/cursorSpeed_Q7", Setting::Speed,
     &PointerSettings::speedForStep, &PointerSystem::setCursorSpeed, "setCursorSpeed Failed"},
    {Slider::WheelLines, "sensor/verticalScrollLines_Q7", Setting::WheelLines,
     &PointerSettings::linesForStep, &PointerSystem::setWheelScrollLines,
     "setVerticalScrollLines Failed"},
    {Slider::DoubleClick, "sensor/doubleClickSpeed_Q7", Setting::DoubleClick,
     &PointerSettings::doubleClickMsForStep, &PointerSystem::setDoubleClickTime,
     "setDoubleClickSpeed Failed"},
};
// clang-format on

} // namespace

const PointerSettings::SliderRow& PointerSettings::row(Slider slider)
{
    // The first row with the slider is returned.
    for (const SliderRow& row : kSliders) {
        if (row.slider == slider)
            return row;
    }
    // Every slider has its row.
    Q_UNREACHABLE();
    return kSliders[0];
}

PointerSettings::PointerSettings(ProfileStore* profiles, PointerSystem* system,
                                 MessageSource messages, QObject* parent)
    : QObject(parent), m_profiles(profiles), m_system(system), m_messages(std::move(messages))
{
}

PointerSettings::~PointerSettings() = default;

void PointerSettings::setSystemSource(SystemSource source)
{
    // The current back-end is dropped at once, and the new source is called only when system() is
    // next asked.
    m_system.reset();
    m_source = std::move(source);
}

PointerSystem* PointerSettings::system() const
{
    // The source is called at most once: it is cleared after use, so a null result stays null
    // instead of being retried.
    if (m_source) {
        m_system.reset(m_source());
        m_source = nullptr;
    }
    return m_system.get();
}

int PointerSettings::speedForStep(uint step)
{
    // Step 0 gives speed 1 and any other step doubles, e.g. step 5 gives 10; steps above kMaxStep
    // count as kMaxStep.
    step = clampStep(step);
    return step == 0 ? 1 : int(2 * step);
}

int PointerSettings::linesForStep(uint step)
{
    // Lines are the step plus one, so step 0 scrolls one line and step 2 three.
    return int(clampStep(step)) + 1;
}

// Each step takes 70 ms off 900, e.g. step 5 gives 550 ms, so higher steps mean a shorter
// double-click time.
int PointerSettings::doubleClickMsForStep(uint step)
{
    // Unclamped, a step above 12 would give a negative time.
    return 900 - 70 * int(clampStep(step));
}

QString PointerSettings::foolProofingTitle() const
{
    // Without a message source the title is empty, and so is the text below.
    return m_messages ? m_messages(kFoolProofingTitle) : QString();
}

QString PointerSettings::foolProofingText() const
{
    return m_messages ? m_messages(kFoolProofingText) : QString();
}

void PointerSettings::setWheelSwapped(bool swapped)
{
    if (m_profiles)
        m_profiles->setValue(kScrollSwapKey, swapped);

    uchar type = 0, option1 = 0, option2 = 0;
    // The function option is read first so the sensor type and the other option bits can be sent
    // back unchanged.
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
    // Only the swap bit changes, e.g. option1 0x05 becomes 0x45 when swapped and stays 0x05
    // otherwise.
    option1 = uchar((option1 & ~kWheelSwapBit) | (swapped ? kWheelSwapBit : 0));
    // The rate just read is sent back with the type and options, so the write changes only the
    // wheel bit.
    m_hid->hid_03H_SetFunctionOption(type, rate, option1, option2);
}

bool PointerSettings::wheelSwapped() const
{
    // Without a profile store the wheel reads as not swapped.
    return m_profiles ? m_profiles->value(kScrollSwapKey, false).toBool() : false;
}

void PointerSettings::noteApplied(PointerSystem::Setting setting, bool applied)
{
    // A later attempt overwrites an earlier one, so only the latest outcome per setting is kept.
    m_applied.insert(int(setting), applied);
}

QStringList PointerSettings::unappliedSettings() const
{
    QStringList names;
    for (const SettingName& s : kSettingNames) {
        const auto last = m_applied.constFind(int(s.setting));
        // system() is called only for settings never attempted, so reporting can itself create the
        // back-end on first use.
        PointerSystem* const sys = last != m_applied.constEnd() ? nullptr : system();
        const bool applied =
            last != m_applied.constEnd() ? last.value() : sys && sys->canApply(s.setting);
        if (!applied)
            names << QLatin1String(s.name);
    }
    return names;
}

void PointerSettings::setAcceleration(bool acceleration)
{
    PointerSystem* const sys = system();
    // Having no back-end counts as a failed apply and is recorded as one.
    const bool applied = sys && sys->setAcceleration(acceleration);
    noteApplied(PointerSystem::Setting::Acceleration, applied);
    if (!applied)
        qDebug() << "setAcceleration Failed";
}

bool PointerSettings::acceleration()
{
    bool on = false;
    PointerSystem* const sys = system();
    // A missing back-end and a failed read both report acceleration off.
    if (!sys || !sys->acceleration(&on)) {
        qDebug() << "getAcceleration Failed";
        return false;
    }
    return on;
}

void PointerSettings::setStep(Slider slider, uint step)
{
    const SliderRow& r = row(slider);
    if (m_profiles)
        m_profiles->setValue(QLatin1String(r.key), clampStep(step));
    PointerSystem* const sys = system();
    // The profile keeps the clamped step, and each conversion clamps on its own, so the stored and
    // applied values agree even for steps above kMaxStep.
    const bool applied = sys && (sys->*r.apply)(r.valueForStep(step));
    noteApplied(r.setting, applied);
    if (!applied)
        qDebug() << r.failure;
}

uint PointerSettings::step(Slider slider) const
{
    // Without a profile store, or with no stored value, the step reads as 0.
    return m_profiles ? m_profiles->value(QLatin1String(row(slider).key), 0u).toUInt() : 0u;
}
