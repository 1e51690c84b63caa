#include "devicebridge.h"

#include "hid_thread.h"
#include "profilestore.h"

#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace
{

// Device records the commands may address.
constexpr uint kKeyboard = 0;
constexpr uint kMouse = 1;

// The mouse offers at most eight resolution stages.
constexpr uchar kMaxDpiStages = 8;

// The longest list a page keeps in the profile: a user picture, 512 bytes. A longer list, or
// an entry that is a long text or a nested container, is not a setting the device could use;
// stored as it came, it would grow the profile without bound (rewritten on every change, and
// too large to import again once exported).
constexpr int kMaxStoredEntries = 512;
constexpr int kMaxStoredEntryChars = 32;

// A list the document passed, cut to what the profile can sensibly keep: entries past the
// limit are dropped, an unusable entry becomes 0 (what a missing entry reads as). Entries
// that are fine keep their kind.
QVariant boundedForProfile(const QVariant& value)
{
    if (value.userType() != QMetaType::QVariantList)
        return value;
    QVariantList list = value.toList().mid(0, kMaxStoredEntries);
    for (QVariant& entry : list) {
        const int type = entry.userType();
        if (type == QMetaType::QVariantList || type == QMetaType::QVariantMap ||
            type == QMetaType::QVariantHash || type == QMetaType::QStringList ||
            entry.toString().size() > kMaxStoredEntryChars)
            entry = 0;
    }
    return list;
}

} // namespace

DeviceBridge::DeviceBridge(ProfileStore* profiles, QObject* parent)
    : QObject(parent), m_profiles(profiles)
{
}

uint DeviceBridge::currentDevice() const
{
    return m_hid ? m_hid->currentDevice : kMouse;
}

// --- conversions ---

void DeviceBridge::listToBytes(const QVariantList& list, uchar* buf, int size)
{
    std::memset(buf, 0, size_t(size));
    const int n = qMin(size, list.size());
    for (int i = 0; i < n; ++i)
        buf[i] = uchar(list.at(i).toInt() & 0xFF);
}

QVariantList DeviceBridge::bytesToList(const uchar* buf, int n)
{
    QVariantList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.append(int(buf[i]));
    return list;
}

void DeviceBridge::packStageIndexes(uchar* buf)
{
    // In place is safe: byte k is written after bytes 2k and 2k+1 (k <= 2k) were read.
    for (int k = 0; k < 4; ++k)
        buf[k] = uchar((buf[2 * k] & 0x0F) | (buf[2 * k + 1] << 4));
}

// --- profile access ---

void DeviceBridge::store(const QString& key, const QVariant& value)
{
    if (m_profiles)
        m_profiles->setValue(key, boundedForProfile(value));
}

QVariant DeviceBridge::stored(const QString& key, const QVariant& defaultValue) const
{
    return m_profiles ? m_profiles->value(key, defaultValue) : defaultValue;
}

QVariantList DeviceBridge::storedStrings(const QString& key) const
{
    // A list read from the file comes back as texts, one written during the run with the
    // kinds it was written with; toStringList() gives texts in both cases and also takes a
    // one-entry list, which the file holds as a plain value.
    QVariantList out;
    for (const QString& s : stored(key).toStringList())
        out.append(s);
    return out;
}

QVariantList DeviceBridge::storedUnsigned(const QString& key) const
{
    QVariantList out;
    for (const QString& s : stored(key).toStringList())
        out.append(s.trimmed().toUInt());
    return out;
}

QVariantList DeviceBridge::readBytes(int n, void (Hid_Thread::*read)(uchar*))
{
    uchar buf[512] = {};
    if (m_hid)
        (m_hid->*read)(buf);
    return bytesToList(buf, n);
}

QVariantList DeviceBridge::readBytes(int n, uchar param, void (Hid_Thread::*read)(uchar, uchar*))
{
    uchar buf[512] = {};
    if (m_hid)
        (m_hid->*read)(param, buf);
    return bytesToList(buf, n);
}

// --- set operations ---

namespace
{

// What a set keeps in the current profile slot before it sends.
enum class Keep {
    Nothing,
    FirstParam,   // the first parameter, as an unsigned number
    LaterParams,  // the parameters after the first, as a list of unsigned numbers
    List,         // the list as the page gave it
    Record,       // the page's own record, which is not sent
    GroupsOfFour, // entries 4n..4n+3 of the list under the key with n, for n = 0..count-1
};

// Kept whatever the current device, or only while it is the mouse.
enum class KeptFor { Any, Mouse };

// Changes the payload after the generic conversion (list entries, low 8 bits, zero-padded)
// where a row needs more; false when the row keeps its value without sending it.
using Convert = bool (*)(const uchar* params, uchar* payload);
// The transport's command, given the parameters in call order and the payload.
using Send = void (*)(Hid_Thread& hid, const uchar* params, uchar* payload);

struct SetRow {
    DeviceBridge::Set op;
    // Profile key; "%1" in it stands for the first parameter (the group's number for
    // Keep::GroupsOfFour). nullptr when nothing is kept.
    const char* key;
    Keep keep;
    int count; // Keep::GroupsOfFour: groups kept
    KeptFor keptFor;
    int length; // payload bytes converted from the list (0: none)
    Convert convert;
    Send send;
};

// Stage colour indexes (type 2) travel two to a byte.
bool packIndexesOfType2(const uchar* params, uchar* payload)
{
    if (params[0] == 2)
        DeviceBridge::packStageIndexes(payload);
    return true;
}

// Option 255 keeps the picture in the profile without sending it.
bool unlessOption255(const uchar* params, uchar*)
{
    return params[1] != 255;
}

using S = DeviceBridge::Set;
constexpr KeptFor Any = KeptFor::Any;
constexpr KeptFor Mouse = KeptFor::Mouse;

// Columns: operation, profile key, what is kept, groups kept, kept for, payload bytes,
// conversion; then the command. The comment above a row names the parameters in call order.
// clang-format off
const SetRow kSetRows[] = {
    // rate. The profile keeps the mouse's rate only; the keyboard's is not a profile value.
    {S::ReportRate, "sensor/reportRate_Q7", Keep::FirstParam, 0, Mouse, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) { h.hid_01H_SetReportRate(p[0]); }},
    // byte1 byte2 byte3 byte4
    {S::KeyboardOption, nullptr, Keep::Nothing, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) {
         h.hid_03H_SetKeyboardoption(p[0], p[1], p[2], p[3]); }},
    // sens1 sens2 sens3 sens4
    {S::ButtonSensitivity, nullptr, Keep::Nothing, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) {
         h.hid_04H_SetButtonSensitivity(p[0], p[1], p[2], p[3]); }},
    // effect frequenty
    {S::ControlIndicatorLight, nullptr, Keep::Nothing, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) { h.hid_07H_SetControlIndicatorLight(p[0], p[1]); }},
    // option effect speed light color direction. The option byte is not kept.
    {S::LEDType, "color/ledType", Keep::LaterParams, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) {
         h.hid_08H_SetLEDType(p[0], p[1], p[2], p[3], p[4], p[5]); }},
    // mode
    {S::KeyboardMode, nullptr, Keep::Nothing, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) { h.hid_09H_SetKeyboardMode(p[0]); }},
    // dpiStage
    {S::CurrentDPIStage, "sensor/stage_Q7", Keep::FirstParam, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) { h.hid_0BH_SetCurrentDPIStage(p[0]); }},
    // list: 128 keys of 4 bytes. The profile keeps the first 126 (504..511 have no key).
    {S::KeyMatrix, "keydefine/%1", Keep::GroupsOfFour, 126, Any, 512, nullptr,
     [](Hid_Thread& h, const uchar*, uchar* b) { h.hid_0DH_SetKeyMatrix(b); }},
    // effect option1 option2; record: the lighting page's own settings.
    {S::RGBLedEffect, "color_Q7/ledEffect", Keep::Record, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) { h.hid_0DH_SetRGBLedEffect(p[0], p[1], p[2]); }},
    // list: 21 bytes
    {S::KeyOnOff, nullptr, Keep::Nothing, 0, Any, 21, nullptr,
     [](Hid_Thread& h, const uchar*, uchar* b) { h.hid_0EH_SetKeyOnOff(b); }},
    // type; list: the colours. The profile keeps the page's list, not the packed bytes.
    {S::LED8StageColor, "color_Q7/type%1", Keep::List, 0, Any, 24, packIndexesOfType2,
     [](Hid_Thread& h, const uchar* p, uchar* b) { h.hid_10H_SetLED8StageColor(p[0], b); }},
    // dpiStage; list: eight resolution codes; record: the resolutions the page shows.
    {S::DPISet, "sensor/dpi_Q7", Keep::Record, 0, Any, 8, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar* b) { h.hid_11H_SetDPISet(p[0], b); }},
    // index option; list: 512 bytes of picture
    {S::UserPicture, "userPicture/%1", Keep::List, 0, Any, 512, unlessOption255,
     [](Hid_Thread& h, const uchar* p, uchar* b) { h.hid_12H_SetUserPicture(p[0], p[1], b); }},
    // list: 16 buttons of 4 bytes
    {S::ButtonMatrix, "keydefine_Q7/%1", Keep::GroupsOfFour, 16, Any, 64, nullptr,
     [](Hid_Thread& h, const uchar*, uchar* b) { h.hid_12H_SetKeyMatrix(b); }},
    // (none)
    {S::RecoveryData, nullptr, Keep::Nothing, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar*, uchar*) { h.hid_13H_SetRecoveryData(); }},
    // index rValue gValue bValue. Kept: the three values under the index.
    {S::Color, "color/%1", Keep::LaterParams, 0, Any, 0, nullptr,
     [](Hid_Thread& h, const uchar* p, uchar*) { h.hid_14H_SetColor(p[0], p[1], p[2], p[3]); }},
};
// clang-format on

const SetRow& rowOf(DeviceBridge::Set op)
{
    for (const SetRow& row : kSetRows) {
        if (row.op == op)
            return row;
    }
    // Every enumerator has its row.
    Q_UNREACHABLE();
    return kSetRows[0];
}

// The longest parameter list of a set (08H).
constexpr int kMaxParams = 6;

} // namespace

void DeviceBridge::set(Set op, std::initializer_list<uchar> params, const QVariantList& list,
                       const QVariant& record)
{
    const SetRow& row = rowOf(op);
    // Parameters the caller left out are 0, so no row reads past what it was given.
    uchar p[kMaxParams] = {};
    std::copy_n(params.begin(), qMin(params.size(), size_t(kMaxParams)), p);

    if (row.key && (row.keptFor == KeptFor::Any || currentDevice() == kMouse)) {
        const QString key = QLatin1String(row.key);
        const bool numbered = key.contains(QLatin1String("%1"));
        const QString first = numbered ? key.arg(p[0]) : key;
        switch (row.keep) {
        case Keep::Nothing:
            break;
        case Keep::FirstParam:
            store(first, uint(p[0]));
            break;
        case Keep::LaterParams: {
            QVariantList values;
            for (size_t i = 1; i < params.size() && i < size_t(kMaxParams); ++i)
                values.append(uint(p[i]));
            store(first, values);
            break;
        }
        case Keep::List:
            store(first, list);
            break;
        case Keep::Record:
            store(first, record);
            break;
        case Keep::GroupsOfFour:
            for (int n = 0; n < row.count; ++n) {
                QVariantList entry;
                for (int j = 0; j < 4; ++j)
                    entry.append(list.value(4 * n + j, 0));
                store(key.arg(n), entry);
            }
            break;
        }
    }

    uchar payload[512] = {};
    listToBytes(list, payload, row.length);
    if (row.convert && !row.convert(p, payload))
        return;
    if (m_hid)
        row.send(*m_hid, p, payload);
}

void DeviceBridge::ui_02H_SetCurrentProfile(int profile)
{
    if (!m_profiles || profile == m_profiles->currentProfile())
        return;
    if (!m_profiles->setCurrentProfile(profile)) {
        qDebug() << "ui_02H_SetCurrentProfile: no profile slot" << profile;
        return;
    }
    // The mouse learns of a switch only through the settings the pages apply afterwards.
    if (m_hid && currentDevice() == kKeyboard)
        m_hid->hid_02H_SetCurrentProfile(uchar(profile & 0xFF));
}

// --- get operations ---

QString DeviceBridge::ui_80H_GetFWVersion()
{
    QString version;
    if (m_hid)
        m_hid->hid_80H_GetFWVersion(version);
    return version;
}

QVariant DeviceBridge::ui_81H_GetReportRate()
{
    const uint device = currentDevice();
    if (device == kKeyboard) {
        uchar rate = 0;
        if (m_hid)
            m_hid->hid_81H_GetReportRate(rate);
        return int(rate);
    }
    if (device == kMouse)
        return int(stored(QStringLiteral("sensor/reportRate_Q7"), 0).toUInt() & 0xFF);
    return 0;
}

QVariant DeviceBridge::ui_82H_GetCurrentProfile()
{
    uchar profile = 0;
    if (m_hid)
        m_hid->hid_82H_GetCurrentProfile(profile);
    return int(profile);
}

QVariantList DeviceBridge::ui_83H_GetKeyboardoption()
{
    uchar b[4] = {};
    if (m_hid)
        m_hid->hid_83H_GetKeyboardoption(b[0], b[1], b[2], b[3]);
    return bytesToList(b, 4);
}

QVariantList DeviceBridge::ui_84H_GetButtonSensitivity()
{
    uchar s[4] = {};
    if (m_hid)
        m_hid->hid_84H_GetButtonSensitivity(s[0], s[1], s[2], s[3]);
    return bytesToList(s, 4);
}

QVariantList DeviceBridge::ui_88H_GetLEDType()
{
    return stored(QStringLiteral("color/ledType")).toList();
}

QVariant DeviceBridge::ui_89H_GetKeyboardMode()
{
    uchar mode = 0;
    if (m_hid)
        m_hid->hid_89H_GetKeyboardMode(mode);
    return int(mode);
}

QVariant DeviceBridge::ui_8BH_GetCurrentDPIStage()
{
    return int(stored(QStringLiteral("sensor/stage_Q7"), 0).toUInt() & 0xFF);
}

QVariantList DeviceBridge::ui_8DH_GetKeyMatrix()
{
    return readBytes(512, &Hid_Thread::hid_8DH_GetKeyMatrix);
}

QVariantList DeviceBridge::ui_8DH_GetRGBLedEffect()
{
    return storedUnsigned(QStringLiteral("color_Q7/ledEffect"));
}

QVariantList DeviceBridge::ui_8EH_GetKeyOnOff()
{
    return readBytes(21, &Hid_Thread::hid_8EH_GetKeyOnOff);
}

QVariantList DeviceBridge::ui_90H_GetLED8StageColor(uchar type)
{
    return storedUnsigned(QStringLiteral("color_Q7/type") + QString::number(type));
}

QVariantList DeviceBridge::ui_91H_GetMacroKey(uchar macroId)
{
    return readBytes(192, macroId, &Hid_Thread::hid_91H_GetMacroKey);
}

QVariantList DeviceBridge::ui_91H_GetDPISet()
{
    return storedStrings(QStringLiteral("sensor/dpi_Q7"));
}

uchar DeviceBridge::ui_91H_SyncDPI()
{
    uchar stages = 0;
    uchar codes[8] = {};
    if (!m_hid || !m_hid->hid_91H_GetDPISet(stages, codes))
        return kMaxDpiStages;
    // The sensor page builds one row per stage from this count; a count it cannot show
    // (0, or a byte that was never unscrambled) falls back to all eight stages.
    if (stages < 1 || stages > kMaxDpiStages)
        return kMaxDpiStages;
    return stages;
}

QVariantList DeviceBridge::ui_92H_GetUserPicture(uchar index)
{
    return storedStrings(QStringLiteral("userPicture/") + QString::number(index));
}

QVariantList DeviceBridge::ui_92H_GetKeyMatrix()
{
    return readBytes(64, &Hid_Thread::hid_92H_GetKeyMatrix);
}

QVariantList DeviceBridge::ui_93H_GetMacroKey(uchar macroId)
{
    return readBytes(128, macroId, &Hid_Thread::hid_93H_GetMacroKey);
}

QVariantList DeviceBridge::ui_94H_GetColor(uchar index)
{
    return storedStrings(QStringLiteral("color/") + QString::number(index));
}

QVariant DeviceBridge::getSensorType()
{
    uchar type = 0, option1 = 0, option2 = 0;
    if (m_hid)
        m_hid->hid_83H_GetFunctionOption(type, option1, option2);
    return int(type);
}

bool DeviceBridge::chkIsLogoLedWork()
{
    uchar option1 = 0, option2 = 0, option3 = 0;
    return m_hid && m_hid->hid_87H_GetLEDInstructFunction(0, option1, option2, option3) &&
           option1 == 0;
}
