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

// A table of rows holds one row per operation, in the order of its enumeration, so an
// operation's row is at its number; each table is checked for that where it is defined.
template <typename Row, size_t N> constexpr bool inOrder(const Row (&table)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (size_t(table[i].op) != i)
            return false;
    }
    return true;
}

// The row of `op`; nullptr (and said in the log) for an operation added without its row.
template <typename Row, typename Op, size_t N> const Row* rowIn(const Row (&table)[N], Op op)
{
    if (size_t(op) < N)
        return &table[size_t(op)];
    qWarning("DeviceBridge: operation %d has no row", int(op));
    return nullptr;
}

// The longest parameter list of an operation (08H).
constexpr int kMaxParams = 6;

// An operation's parameters in call order; those the caller left out are 0, so no row reads
// past what it was given.
struct Params {
    explicit Params(std::initializer_list<uchar> given)
    {
        std::copy_n(given.begin(), qMin(given.size(), size_t(kMaxParams)), p);
    }
    uchar p[kMaxParams] = {};
};

// A row's profile key; "%1" in it stands for `n`.
QString numberedKey(const char* key, int n)
{
    const QString k = QLatin1String(key);
    return k.contains(QLatin1String("%1")) ? k.arg(n) : k;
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
constexpr SetRow kSetRows[] = {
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
static_assert(inOrder(kSetRows), "one row per DeviceBridge::Set, in its order");

} // namespace

void DeviceBridge::set(Set op, std::initializer_list<uchar> params, const QVariantList& list,
                       const QVariant& record)
{
    const SetRow* found = rowIn(kSetRows, op);
    if (!found)
        return;
    const SetRow& row = *found;
    const Params given(params);
    const uchar* p = given.p;

    if (row.key && (row.keptFor == KeptFor::Any || currentDevice() == kMouse)) {
        const QString first = numberedKey(row.key, p[0]);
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
                store(numberedKey(row.key, n), entry);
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

namespace
{

// Where a get's answer comes from.
enum class From {
    Device,  // the row's hid_ read
    Profile, // the row's key in the current profile slot
    // The profile while the mouse is the current device, the device while the keyboard is;
    // any other device has neither, and gets what a failed read gives.
    ProfileOnMouse,
};

// How the answer becomes the value the documents get.
enum class As {
    Byte,       // device: answer byte 0; profile: the stored number's low 8 bits (default 0)
    Bytes,      // device: the row's length of answer bytes as a list of integers 0..255
    Text,       // device: the text the read gave
    Stored,     // profile: the stored list as the file gives it (empty when missing)
    Unsigned,   // profile: the stored list as unsigned numbers
    Texts,      // profile: the stored list as texts
    StageCount, // device: answer byte 0 as a byte, when the sensor page can show that many
                // stages (1..8); else all eight
    IsZero,     // device: whether answer byte 0 is 0
};

// What a device read fills: answer bytes that start at zero (a read that fails leaves them
// as its command leaves them), the text of a text read, and whether the command said it
// failed (only some do).
struct Answer {
    uchar bytes[512] = {};
    QString text;
    bool failed = false;
};

// Asks the device: the transport's read, given the parameters in call order.
using Ask = void (*)(Hid_Thread& hid, const uchar* params, Answer& answer);

// What a failed read gives (one whose command says it failed, or none without a transport).
enum class OnFailure {
    AsAnswered, // the answer as the read left it (what its command presets, else zeros)
    AllStages,  // the byte 8
    No,         // false
};

struct GetRow {
    DeviceBridge::Get op;
    From from;
    // Profile key; "%1" in it stands for the first parameter. nullptr for device reads.
    const char* key;
    Ask ask;
    As as;
    int length; // As::Bytes: answer bytes in the list
    OnFailure onFailure;
};

using G = DeviceBridge::Get;
constexpr From Device = From::Device;
constexpr From Profile = From::Profile;
constexpr OnFailure Ans = OnFailure::AsAnswered;

// Columns: operation, source, profile key, device read, conversion, answer bytes, what a
// failure gives. The comment above a row names the parameters in call order, where there are.
// clang-format off
constexpr GetRow kGetRows[] = {
    // A failed read gives "unknown", none (transport busy or missing) an empty text.
    {G::FWVersion, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) { h.hid_80H_GetFWVersion(a.text); },
     As::Text, 0, Ans},
    // The keyboard's rate is asked; the mouse's is the one its pages keep.
    {G::ReportRate, From::ProfileOnMouse, "sensor/reportRate_Q7",
     [](Hid_Thread& h, const uchar*, Answer& a) { h.hid_81H_GetReportRate(a.bytes[0]); },
     As::Byte, 0, Ans},
    {G::CurrentProfile, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) { h.hid_82H_GetCurrentProfile(a.bytes[0]); },
     As::Byte, 0, Ans},
    {G::KeyboardOption, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) {
         h.hid_83H_GetKeyboardoption(a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]); },
     As::Bytes, 4, Ans},
    {G::ButtonSensitivity, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) {
         h.hid_84H_GetButtonSensitivity(a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]); },
     As::Bytes, 4, Ans},
    {G::LEDType, Profile, "color/ledType", nullptr, As::Stored, 0, Ans},
    {G::KeyboardMode, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) { h.hid_89H_GetKeyboardMode(a.bytes[0]); },
     As::Byte, 0, Ans},
    {G::CurrentDPIStage, Profile, "sensor/stage_Q7", nullptr, As::Byte, 0, Ans},
    // 128 keys of 4 bytes
    {G::KeyMatrix, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) { h.hid_8DH_GetKeyMatrix(a.bytes); },
     As::Bytes, 512, Ans},
    // The lighting page's own record.
    {G::RGBLedEffect, Profile, "color_Q7/ledEffect", nullptr, As::Unsigned, 0, Ans},
    {G::KeyOnOff, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) { h.hid_8EH_GetKeyOnOff(a.bytes); },
     As::Bytes, 21, Ans},
    // type
    {G::LED8StageColor, Profile, "color_Q7/type%1", nullptr, As::Unsigned, 0, Ans},
    // macroId
    {G::KeyboardMacro, Device, nullptr,
     [](Hid_Thread& h, const uchar* p, Answer& a) { h.hid_91H_GetMacroKey(p[0], a.bytes); },
     As::Bytes, 192, Ans},
    // The resolutions the sensor page shows.
    {G::DPISet, Profile, "sensor/dpi_Q7", nullptr, As::Texts, 0, Ans},
    // The stage count; the eight resolution codes after it are not used.
    {G::DPIStageCount, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) {
         a.failed = !h.hid_91H_GetDPISet(a.bytes[0], a.bytes + 1); },
     As::StageCount, 0, OnFailure::AllStages},
    // index
    {G::UserPicture, Profile, "userPicture/%1", nullptr, As::Texts, 0, Ans},
    // 16 buttons of 4 bytes
    {G::ButtonMatrix, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) { h.hid_92H_GetKeyMatrix(a.bytes); },
     As::Bytes, 64, Ans},
    // macroId
    {G::MouseMacro, Device, nullptr,
     [](Hid_Thread& h, const uchar* p, Answer& a) { h.hid_93H_GetMacroKey(p[0], a.bytes); },
     As::Bytes, 128, Ans},
    // index. The three values kept under it.
    {G::Color, Profile, "color/%1", nullptr, As::Texts, 0, Ans},
    // The sensor code is the function option's type byte.
    {G::SensorType, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) {
         h.hid_83H_GetFunctionOption(a.bytes[0], a.bytes[1], a.bytes[2]); },
     As::Byte, 0, Ans},
    // The logo light (type 0) works when its first option is 0.
    {G::LogoLedWorks, Device, nullptr,
     [](Hid_Thread& h, const uchar*, Answer& a) {
         a.failed = !h.hid_87H_GetLEDInstructFunction(0, a.bytes[0], a.bytes[1], a.bytes[2]); },
     As::IsZero, 0, OnFailure::No},
};
// clang-format on
static_assert(inOrder(kGetRows), "one row per DeviceBridge::Get, in its order");

// The value of a device read's answer.
QVariant fromAnswer(const GetRow& row, const Answer& answer)
{
    const uchar first = answer.bytes[0];
    switch (row.as) {
    case As::Byte:
        return int(first);
    case As::Bytes:
        return DeviceBridge::bytesToList(answer.bytes, row.length);
    case As::Text:
        return answer.text;
    case As::StageCount:
        // The sensor page builds one row per stage from this count; a count it cannot show
        // (0, or a byte that was never unscrambled) falls back to all eight stages.
        return QVariant::fromValue(first >= 1 && first <= kMaxDpiStages ? first : kMaxDpiStages);
    case As::IsZero:
        return first == 0;
    case As::Stored:
    case As::Unsigned:
    case As::Texts:
        break;
    }
    return QVariant();
}

QVariant failedRead(const GetRow& row, const Answer& answer)
{
    switch (row.onFailure) {
    case OnFailure::AsAnswered:
        break;
    case OnFailure::AllStages:
        return QVariant::fromValue(kMaxDpiStages);
    case OnFailure::No:
        return false;
    }
    return fromAnswer(row, answer);
}

// The value of what the profile holds (`value`, invalid when the key is missing).
QVariant fromProfile(As as, const QVariant& value)
{
    switch (as) {
    case As::Byte:
        return int(value.toUInt() & 0xFF);
    case As::Stored:
        return value.toList();
    case As::Unsigned:
    case As::Texts: {
        // A list read from the file comes back as texts, one written during the run with
        // the kinds it was written with; toStringList() gives texts in both cases and also
        // takes a one-entry list, which the file holds as a plain value.
        QVariantList out;
        for (const QString& s : value.toStringList())
            out.append(as == As::Texts ? QVariant(s) : QVariant(s.trimmed().toUInt()));
        return out;
    }
    case As::Bytes:
    case As::Text:
    case As::StageCount:
    case As::IsZero:
        break;
    }
    return QVariant();
}

} // namespace

QVariant DeviceBridge::get(Get op, std::initializer_list<uchar> params)
{
    const GetRow* found = rowIn(kGetRows, op);
    if (!found)
        return QVariant();
    const GetRow& row = *found;
    const Params p(params);

    From from = row.from;
    Answer answer;
    if (from == From::ProfileOnMouse) {
        const uint device = currentDevice();
        if (device != kMouse && device != kKeyboard)
            return failedRead(row, answer);
        from = device == kMouse ? From::Profile : From::Device;
    }
    if (from == From::Profile)
        return fromProfile(row.as, stored(numberedKey(row.key, p.p[0])));
    if (!m_hid)
        return failedRead(row, answer);
    row.ask(*m_hid, p.p, answer);
    return answer.failed ? failedRead(row, answer) : fromAnswer(row, answer);
}
