/*
 * Sends one stored profile to the mouse without the configurator window. apply checks the profile
 * file, then runs the sensor, lighting and button steps in that order, stopping at the first that
 * fails. Each device operation goes through run, which compares the exchanges Hid_Thread reports
 * through exchangeEnded before and after it, so a write the mouse refused or never got becomes an
 * error text. Stored values become device codes through PageTables, DeviceBridge and
 * PointerSettings, as the pages make them, and each step sent is described through say.
 */
#include "profileapplier.h"

#include "devicebridge.h"
#include "hid_thread.h"
#include "macroencoder.h"
#include "macrolibrary.h"
#include "pagetables.h"
#include "pointersettings.h"
#include "pointersystem.h"
#include "settingsdocument.h"
#include "settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

namespace
{

constexpr int kButtons = 16;
constexpr int kMacroCode = 0x09;

QString hexByte(int b)
{
    // Formats a command byte as the reports show it; for example 11 becomes "0b" with padding and
    // "0BH" after the suffix and upper-casing.
    return QStringLiteral("%1H").arg(b & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString joined(const QVariantList& list)
{
    QStringList parts;
    for (const QVariant& v : list)
        parts << QString::number(v.toInt());
    return parts.join(QStringLiteral(", "));
}

// Whether every entry is a whole number (as the profile keeps it: text).
bool allWholeNumbers(const QVariantList& list)
{
    for (const QVariant& v : list) {
        bool ok = false;
        // Trimming lets " 12" pass, while toLongLong refuses "2.5" and empty text.
        v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// A list key the page takes only at exactly one of `lengths` entries, each a whole number.
QString listRefusal(const SettingsDocument& s, const QString& key,
                    std::initializer_list<int> lengths)
{
    if (!s.contains(key))
        return QStringLiteral("%1 is missing").arg(key);
    const QVariantList list = s.value(key).toList();
    // The length must equal one of the given counts exactly; for example {3, 4} takes a three- or
    // four-entry record and refuses five.
    bool lengthOk = false;
    for (int n : lengths)
        lengthOk = lengthOk || list.size() == n;
    if (!lengthOk)
        return QStringLiteral("%1 holds %2 values").arg(key).arg(list.size());
    if (!allWholeNumbers(list))
        return QStringLiteral("%1 holds a value that is not a whole number").arg(key);
    return {};
}

// The button page's test of a stored code: four whole numbers 0..255.
bool isCode(const QVariantList& list)
{
    if (list.size() != 4)
        return false;
    for (const QVariant& v : list) {
        bool ok = false;
        const double n = v.toString().trimmed().toDouble(&ok);
        if (!ok || n != qint64(n) || n < 0 || n > 255)
            return false;
    }
    return true;
}

uint storedStep(const SettingsDocument& s, const QString& key)
{
    // A missing key gives step 0.
    return s.value(key, 0).toUInt();
}

// Where the button page finds the macro of a device slot: the listed macro whose
// assignment names that slot (the last one in list order, as the page shows it).
QString macroOfSlot(const MacroLibrary& macros, int deviceSlot)
{
    QString found;
    for (const QString& file : macros.getMacroIniNames()) {
        // Drops the last four characters of each listed file name to get the name the library's
        // other calls take.
        const QString name = file.left(file.size() - 4);
        const QVariantList config = macros.loadMacroIniConfig(name);
        // The config's first entry counts slots from 0, so device slot 1 matches 0. A later match
        // overwrites an earlier one.
        if (!config.isEmpty() && config.at(0).toInt() == deviceSlot - 1)
            found = name;
    }
    return found;
}

} // namespace

ProfileApplier::ProfileApplier(Hid_Thread& hid, const PageTables& tables,
                               const QString& settingFolder, const QString& macroFolder)
    : m_hid(hid), m_tables(tables), m_settingFolder(settingFolder), m_macroFolder(macroFolder)
{
    // The connection is direct, so the lambda runs in whichever thread emits exchangeEnded. The
    // mutex keeps its appends apart from run's reads of m_exchanges.
    QObject::connect(
        &m_hid, &Hid_Thread::exchangeEnded, &m_hid,
        [this](int command, bool isSet, bool ok) {
            QMutexLocker locker(&m_lock);
            m_exchanges.append({command, isSet, ok});
        },
        Qt::DirectConnection);
}

ProfileApplier::~ProfileApplier()
{
    // Removes the lambda, which captures this, so exchanges after destruction no longer reach a
    // destroyed applier.
    QObject::disconnect(&m_hid, &Hid_Thread::exchangeEnded, &m_hid, nullptr);
}

void ProfileApplier::say(const QString& line) const
{
    if (m_report)
        m_report(line);
}

bool ProfileApplier::run(const std::function<void()>& op, int expected, const QString& what,
                         QString* error, const QString& shortfall)
{
    int before;
    {
        QMutexLocker locker(&m_lock);
        // Only the exchanges appended after this count belong to op.
        before = m_exchanges.size();
    }
    op();
    // Waits until Hid_Thread has finished the work op queued, so every exchange it caused is in
    // the list before it is read.
    m_hid.waitForIdle();
    QList<Exchange> ran;
    {
        QMutexLocker locker(&m_lock);
        ran = m_exchanges.mid(before);
    }
    // Any refused exchange fails the step, whatever the count.
    for (const Exchange& e : ran) {
        if (!e.ok) {
            *error = QStringLiteral("the mouse did not take %1 (command %2)")
                         .arg(what, hexByte(e.command));
            return false;
        }
    }
    // When some but not all expected exchanges ran, the caller's own shortfall text wins if it
    // gave one. When none ran, the device-lock message below is used instead.
    if (ran.size() < expected && !ran.isEmpty() && !shortfall.isEmpty()) {
        *error = shortfall;
        return false;
    }
    if (ran.size() < expected) {
        // Too few ran: the text depends on whether another process holds the device lock while
        // this one does not hold it.
        const DeviceLock* lock = m_hid.deviceLock();
        *error = lock && DeviceLock::heldElsewhere(lock->path()) && !lock->isLocked()
                     ? QStringLiteral("%1 was not sent: another q7config (the configurator "
                                      "window) kept the mouse busy; try again")
                           .arg(what)
                     : QStringLiteral("%1 was not sent: the mouse could not be claimed").arg(what);
        return false;
    }
    return true;
}

QString ProfileApplier::refusalOf(const SettingsDocument& s)
{
    // Checks only the keys whose length needs no device read. The sensor colours depend on the
    // indicator kind read from the mouse, so applySensor checks them.
    for (const QString& why : {listRefusal(s, QStringLiteral("color_Q7/type0"), {24}),
                               listRefusal(s, QStringLiteral("color_Q7/ledEffect"), {3, 4})}) {
        if (!why.isEmpty())
            return why;
    }
    return {};
}

bool ProfileApplier::apply(int profile, QString* error)
{
    QString ignored;
    // Points error at a local string so every later step may write through it.
    if (!error)
        error = &ignored;
    // profile counts from 0 while files and messages count from 1: profile 0 is p1.bin and 9 is
    // p10.bin.
    if (profile < 0 || profile >= 10) {
        *error = QStringLiteral("there is no profile %1; profiles are 1 to 10").arg(profile + 1);
        return false;
    }
    const QString path = QDir(m_settingFolder).filePath(QStringLiteral("p%1.bin").arg(profile + 1));
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("profile %1 has no file (%2)").arg(profile + 1).arg(path);
        return false;
    }
    const SettingsDocument settings(path);
    if (settings.refusal() != SettingsFile::Refusal::None) {
        *error = QStringLiteral("profile %1 was refused: %2")
                     .arg(profile + 1)
                     .arg(settings.refusalDetail().isEmpty() ? path : settings.refusalDetail());
        return false;
    }
    const QString invalid = refusalOf(settings);
    if (!invalid.isEmpty()) {
        *error = QStringLiteral("profile %1 was refused: %2").arg(profile + 1).arg(invalid);
        return false;
    }
    // && stops at the first failing step, so a failed sensor step sends no lighting and no
    // buttons.
    return applySensor(settings, error) && applyLighting(settings, error) &&
           applyButtons(settings, error);
}

bool ProfileApplier::applySensor(const SettingsDocument& s, QString* error)
{
    // What the sensor page reads from the mouse when it shows a profile.
    uchar type = 0, option1 = 0, option2 = 0;
    // Three reads come first; each must complete its one exchange before anything is written.
    if (!run([&] { m_hid.hid_83H_GetFunctionOption(type, option1, option2); }, 1,
             QStringLiteral("the sensor type"), error))
        return false;
    uchar led1 = 0, led2 = 0, led3 = 0;
    bool logoLed = false;
    if (!run(
            [&] {
                // The logo indicator is taken only when the read succeeded and its first value is
                // 0.
                logoLed = m_hid.hid_87H_GetLEDInstructFunction(0, led1, led2, led3) && led1 == 0;
            },
            1, QStringLiteral("the indicator kind"), error))
        return false;
    uchar stages = 0;
    uchar current[8] = {};
    bool synced = false;
    if (!run([&] { synced = m_hid.hid_91H_GetDPISet(stages, current); }, 1,
             QStringLiteral("the stage count"), error))
        return false;
    // When the stage read did not succeed, eight stages are sent.
    if (!synced)
        stages = 8;

    const QString colourKey =
        logoLed ? QStringLiteral("color_Q7/type2") : QStringLiteral("color_Q7/type1");
    // Checked after the reads but before the first write: the logo indicator takes 8 colour
    // numbers, the other kind 24 values.
    const QString colourRefusal = listRefusal(s, colourKey, {logoLed ? 8 : 24});
    if (!colourRefusal.isEmpty()) {
        *error = QStringLiteral("the profile was refused: %1").arg(colourRefusal);
        return false;
    }

    // The bridge works on the same Hid_Thread, so its writes show up in run's count.
    DeviceBridge bridge(nullptr);
    bridge.setHid(&m_hid);
    // eightValues passes the stored list through the page's own handling, so eight values go out
    // even for a short or missing list. Their codes depend on the sensor type read above.
    const QVariantList values =
        m_tables.eightValues(s.value(QStringLiteral("sensor/dpi_Q7")).toList());
    const QVariantList codes = m_tables.dpiCodes(type, values);
    if (!run([&] { bridge.set(DeviceBridge::Set::DPISet, {stages}, codes, values); }, 1,
             QStringLiteral("the DPI values"), error))
        return false;
    say(QStringLiteral("DPI values: %1 (%2 stages, sensor %3; 11H)")
            .arg(joined(values))
            .arg(stages)
            .arg(type));

    const QVariantList colours = s.value(colourKey).toList();
    if (!run(
            [&] {
                bridge.set(DeviceBridge::Set::LED8StageColor, {uchar(logoLed ? 2 : 1)}, colours);
            },
            1, QStringLiteral("the DPI colours"), error))
        return false;
    say(logoLed ? QStringLiteral("DPI colours: colour numbers %1 (10H type 2)").arg(joined(colours))
                : QStringLiteral("DPI colours: %1 (10H type 1)").arg(joined(colours)));

    // Masked to one byte before the page table turns it into a code.
    const int rate =
        m_tables.reportRateCode(s.value(QStringLiteral("sensor/reportRate_Q7"), 0).toUInt() & 0xFF);
    if (!run([&] { bridge.set(DeviceBridge::Set::ReportRate, {uchar(rate)}); }, 1,
             QStringLiteral("the report rate"), error))
        return false;
    // The report shows 1000 / code in hertz, for example code 8 as 125 Hz. A code of 0 shows 0
    // rather than dividing by zero.
    say(QStringLiteral("report rate: %1 Hz (01H)").arg(rate > 0 ? 1000 / rate : 0));

    // The sliders as the window keeps and applies them (PointerSettings), with their words.
    struct Pointer {
        const char* label;
        PointerSettings::Slider slider;
        const char* unit;
    };
    const Pointer pointers[] = {
        {"pointer speed", PointerSettings::Slider::CursorSpeed, "speed %1"},
        {"wheel lines", PointerSettings::Slider::WheelLines, "%1 lines per notch"},
        {"double-click time", PointerSettings::Slider::DoubleClick, "%1 ms"},
    };
    // The desktop sliders never fail the apply: each outcome, including "not applied", is only
    // reported.
    for (const Pointer& p : pointers) {
        const PointerSettings::SliderRow& slider = PointerSettings::row(p.slider);
        // A missing key gives step 0. The report caps the step at kMaxStep, while the value comes
        // from valueForStep on the stored step.
        const uint step = storedStep(s, QLatin1String(slider.key));
        const int value = slider.valueForStep(step);
        QString outcome;
        if (!m_pointer)
            outcome = QStringLiteral("not applied: no desktop session is reachable");
        else if (!m_pointer->canApply(slider.setting))
            outcome = QStringLiteral("not applied: this desktop has no place for it");
        else if (!(m_pointer->*slider.apply)(value))
            outcome = QStringLiteral("not applied: the desktop refused it");
        else
            outcome = QStringLiteral("applied to the desktop");
        say(QStringLiteral("%1: step %2 (%3), %4")
                .arg(QLatin1String(p.label))
                .arg(qMin(step, PointerSettings::kMaxStep))
                .arg(QString(QLatin1String(p.unit)).arg(value))
                .arg(outcome));
    }

    const int stored = int(s.value(QStringLiteral("sensor/stage_Q7"), 0).toUInt() & 0xFF);
    // Stages count from 1 and are bound to 1..8: a stored 0 or a missing key becomes 1, a stored 9
    // becomes 8.
    const int stage = qBound(0, stored - 1, 7) + 1;
    if (!run([&] { bridge.set(DeviceBridge::Set::CurrentDPIStage, {uchar(stage)}); }, 1,
             QStringLiteral("the current DPI stage"), error))
        return false;
    say(QStringLiteral("current DPI stage: %1 (0BH)").arg(stage));
    return true;
}

bool ProfileApplier::applyLighting(const SettingsDocument& s, QString* error)
{
    DeviceBridge bridge(nullptr);
    bridge.setHid(&m_hid);
    // refusalOf has already required 24 whole numbers here.
    const QVariantList colours = s.value(QStringLiteral("color_Q7/type0")).toList();
    if (!run([&] { bridge.set(DeviceBridge::Set::LED8StageColor, {0}, colours); }, 1,
             QStringLiteral("the lighting colours"), error))
        return false;
    say(QStringLiteral("lighting colours: %1 (10H type 0)").arg(joined(colours)));

    const QVariantList stored = s.value(QStringLiteral("color_Q7/ledEffect")).toList();
    const QVariantList sent = m_tables.lightingSent(stored);
    // Any count but three stops the step before the effect is written. This includes the empty
    // list a failed table call gives.
    if (sent.size() != 3) {
        *error = QStringLiteral("the lighting effect could not be worked out");
        return false;
    }
    // The record is passed along but not kept: the bridge has no profile here.
    if (!run(
            [&] {
                bridge.set(DeviceBridge::Set::RGBLedEffect,
                           {uchar(sent[0].toInt()), uchar(sent[1].toInt()), uchar(sent[2].toInt())},
                           {}, stored);
            },
            1, QStringLiteral("the lighting effect"), error))
        return false;
    say(sent[0].toInt() == 0 ? QStringLiteral("lighting: off (0DH)")
                             : QStringLiteral("lighting: effect %1, options %2, %3 (0DH)")
                                   .arg(sent[0].toInt())
                                   .arg(sent[1].toInt())
                                   .arg(sent[2].toInt()));
    return true;
}

QVariantList ProfileApplier::keyCodes(const SettingsDocument& s) const
{
    // The default table: the default profile's sixteen codes when it holds them all, else
    // the page's built-in one.
    QVariantList defaults;
    {
        // The default profile pD.bin sits in the same folder as the numbered profiles.
        const QString pd = QDir(m_settingFolder).filePath(QStringLiteral("pD.bin"));
        const SettingsDocument def(pd);
        for (int n = 0; n < kButtons; ++n)
            defaults += def.value(QStringLiteral("keydefine_Q7/") + QString::number(n)).toList();
        // Only a total of 64 values (16 buttons × 4) replaces the built-in table.
        if (defaults.size() != 4 * kButtons)
            defaults = m_tables.defaultKeyCodes();
    }
    QVariantList codes;
    for (int n = 0; n < kButtons; ++n) {
        const QVariantList stored =
            s.value(QStringLiteral("keydefine_Q7/") + QString::number(n)).toList();
        // A button whose stored code fails isCode takes its four entries from the default table;
        // for example, button 3 takes entries 12 to 15.
        const QVariantList code = isCode(stored) ? stored : defaults.mid(4 * n, 4);
        for (const QVariant& b : code)
            codes.append(int(b.toString().trimmed().toDouble()));
    }
    return codes;
}

bool ProfileApplier::applyButtons(const SettingsDocument& s, QString* error)
{
    const QVariantList codes = keyCodes(s);

    // Each macro a button plays goes to the device slot the button names, once.
    MacroLibrary macros(m_macroFolder);
    QList<int> sentSlots;
    for (int n = 0; n < kButtons; ++n) {
        // Only buttons whose first code is kMacroCode play a macro; their third code names the
        // device slot.
        if (codes.at(4 * n).toInt() != kMacroCode)
            continue;
        const int deviceSlot = codes.at(4 * n + 2).toInt();
        // When two buttons name the same slot, its macro is sent once.
        if (sentSlots.contains(deviceSlot))
            continue;
        // The range is checked after the duplicate test, so only the first button on a slot can
        // raise this error.
        if (deviceSlot < 1 || deviceSlot > MacroLibrary::kMouseSlots) {
            *error = QStringLiteral("button %1 plays macro slot %2; the mouse has slots 1 to %3")
                         .arg(n)
                         .arg(deviceSlot)
                         .arg(MacroLibrary::kMouseSlots);
            return false;
        }
        const QString name = macroOfSlot(macros, deviceSlot);
        if (name.isEmpty()) {
            *error = QStringLiteral("button %1 plays macro slot %2, but no macro in %3 is "
                                    "assigned to it")
                         .arg(n)
                         .arg(deviceSlot)
                         .arg(m_macroFolder);
            return false;
        }
        SettingsFile::Refusal why = SettingsFile::Refusal::None;
        const QStringList lines = macros.loadMacroIni(name, &why);
        // An empty line list passes only when the macro exists. Any refusal while reading fails
        // the step.
        if ((lines.isEmpty() && !macros.exists(name)) || why != SettingsFile::Refusal::None) {
            *error = QStringLiteral("macro \"%1\" cannot be read").arg(name);
            return false;
        }
        bool cut = false;
        // The encoded lines and the stored repeat become the slot's bytes; cut is set when they
        // had to be shortened.
        QByteArray bytes = MacroEncoder::mouseMacro(
            MacroEncoder::encode(lines, MacroLibrary::kMouse), macros.storedRepeat(name), &cut);
        if (!run(
                [&] {
                    m_hid.hid_13H_SetMacroKey(uchar(deviceSlot),
                                              reinterpret_cast<uchar*>(bytes.data()));
                },
                1, QStringLiteral("macro \"%1\"").arg(name), error))
            return false;
        sentSlots.append(deviceSlot);
        say(QStringLiteral("macro \"%1\": slot %2, %3 lines%4 (13H)")
                .arg(name)
                .arg(deviceSlot)
                .arg(lines.size())
                .arg(cut ? QStringLiteral(", cut to fit the slot") : QString()));
    }

    // The wheel switch: the mouse's function option, read, changed in bit 6 and written.
    const bool swap = s.value(QStringLiteral("keydefine_Q7/scrollswap"), false).toBool();
    PointerSettings pointer(nullptr, nullptr, [](int) { return QString(); });
    // Three exchanges are expected here. When only some run, the shortfall text below replaces the
    // device-lock message.
    pointer.setHid(&m_hid);
    // Without a report rate to write back (the read gave 0) the option is left alone.
    if (!run([&] { pointer.setWheelSwapped(swap); }, 3, QStringLiteral("the wheel direction"),
             error,
             QStringLiteral("the mouse reported no report rate, so the wheel direction (03H, "
                            "which carries the rate) was not sent")))
        return false;
    say(QStringLiteral("wheel direction: %1 (03H)")
            .arg(swap ? QStringLiteral("swapped") : QStringLiteral("normal")));

    DeviceBridge bridge(nullptr);
    bridge.setHid(&m_hid);
    // The button table is written last, after every macro the buttons play; codes holds four
    // numbers for each of the sixteen buttons.
    if (!run([&] { bridge.set(DeviceBridge::Set::ButtonMatrix, {}, codes); }, 1,
             QStringLiteral("the button functions"), error))
        return false;
    say(QStringLiteral("button functions: %1 buttons (12H)").arg(kButtons));
    return true;
}
