#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>

class Hid_Thread;
class ProfileStore;

// Turns the UI's value lists into device commands and back, straight onto the transport's
// hid_ commands. Every operation but the profile switch is one row of a table
// (devicebridge.cpp), and one generic function runs the rows of each kind:
// - a set row names the profile key it keeps, the payload length, the conversion of the
//   page's values to bytes and the Hid_Thread command it calls; set() keeps the value in the
//   current profile slot first and then sends, so a failed exchange still leaves the user's
//   choice in the profile;
// - a get row names where the answer comes from (the device's hid_ read, or a profile key),
//   how the answer becomes the value the documents get, and what a failed read gives.
//
// Works without a profile store (nothing is kept, getters give their defaults) and without
// a transport (nothing is sent, device reads give what a failed read gives; the mouse is
// then taken as the current device, the record the transport starts with).
//
// Threads: GUI thread only, like the view host that calls it. It keeps nothing a pool worker
// reads: a set hands its payload to the transport, which copies it into its report buffers
// under the claim before the exchange starts on the pool.
class DeviceBridge : public QObject
{
    Q_OBJECT
public:
    explicit DeviceBridge(ProfileStore* profiles, QObject* parent = nullptr);

    // The transport the commands go to (not owned); nullptr detaches it.
    void setHid(Hid_Thread* hid) { m_hid = hid; }
    Hid_Thread* hid() const { return m_hid; }

    // --- list and byte conversions ---
    // Fills buf[0..size) from the list: each entry as an integer (numeric text by its
    // decimal value), low 8 bits. Missing entries give 0, extra entries are ignored.
    static void listToBytes(const QVariantList& list, uchar* buf, int size);
    // n bytes as a list of n integers 0..255.
    static QVariantList bytesToList(const uchar* buf, int n);
    // Packs eight colour indexes (one per byte) two to a byte into buf[0..3]: byte k holds
    // the index of stage 2k+1 in its low nibble and of stage 2k+2 in its high nibble.
    static void packStageIndexes(uchar* buf);

    // --- set operations: one row each ---
    // Beside each, the view host's slot that runs it. The rows of a table stand in the order
    // of its list (the build checks it).
    enum class Set {
        ReportRate,            // ui_01H_SetReportRate
        KeyboardOption,        // ui_03H_SetKeyboardoption (keyboard)
        ButtonSensitivity,     // ui_04H_SetButtonSensitivity (keyboard)
        ControlIndicatorLight, // ui_07H_SetControlIndicatorLight (keyboard)
        LEDType,               // ui_08H_SetLEDType (keyboard)
        KeyboardMode,          // ui_09H_SetKeyboardMode (keyboard)
        CurrentDPIStage,       // ui_0BH_SetCurrentDPIStage
        KeyMatrix,             // ui_0DH_SetKeyMatrix (keyboard: 128 keys)
        RGBLedEffect,          // ui_0DH_SetRGBLedEffect (mouse: lighting effect)
        KeyOnOff,              // ui_0EH_SetKeyOnOff (keyboard)
        LED8StageColor,        // ui_10H_SetLED8StageColor
        DPISet,                // ui_11H_SetDPISet
        UserPicture,           // ui_12H_SetUserPicture (keyboard)
        ButtonMatrix,          // ui_12H_SetKeyMatrix (mouse: 16 buttons)
        RecoveryData,          // ui_13H_SetRecoveryData (keyboard)
        Color,                 // ui_14H_SetColor (keyboard)
    };
    Q_ENUM(Set)
    // Runs the row of `op`: keeps what the row keeps in the current profile slot, converts
    // `list` into the row's payload and calls its hid_ command with `params` (the
    // operation's byte parameters in call order). `record` is the page's own record a row
    // keeps without sending it (11H's resolution values, 0DH's control settings).
    void set(Set op, std::initializer_list<uchar> params, const QVariantList& list = {},
             const QVariant& record = {});

    // Switches the profile slot; not a set row: it keeps nothing, and only the keyboard is
    // told (02H). The mouse learns of a switch through the settings the pages apply after.
    void ui_02H_SetCurrentProfile(int profile);

    // --- get operations: one row each ---
    // Beside each, the view host's slot that runs it, and where the answer comes from when
    // it is not the device (rows in this order too).
    enum class Get {
        FWVersion,         // ui_80H_GetFWVersion
        ReportRate,        // ui_81H_GetReportRate (mouse: profile; keyboard: device)
        CurrentProfile,    // ui_82H_GetCurrentProfile (keyboard)
        KeyboardOption,    // ui_83H_GetKeyboardoption (keyboard)
        ButtonSensitivity, // ui_84H_GetButtonSensitivity (keyboard)
        LEDType,           // ui_88H_GetLEDType (keyboard; profile)
        KeyboardMode,      // ui_89H_GetKeyboardMode (keyboard)
        CurrentDPIStage,   // ui_8BH_GetCurrentDPIStage (profile)
        KeyMatrix,         // ui_8DH_GetKeyMatrix (keyboard: 128 keys)
        RGBLedEffect,      // ui_8DH_GetRGBLedEffect (profile)
        KeyOnOff,          // ui_8EH_GetKeyOnOff (keyboard)
        LED8StageColor,    // ui_90H_GetLED8StageColor (profile)
        KeyboardMacro,     // ui_91H_GetMacroKey (keyboard)
        DPISet,            // ui_91H_GetDPISet (profile)
        DPIStageCount,     // ui_91H_SyncDPI
        UserPicture,       // ui_92H_GetUserPicture (keyboard; profile)
        ButtonMatrix,      // ui_92H_GetKeyMatrix (mouse: 16 buttons)
        MouseMacro,        // ui_93H_GetMacroKey
        Color,             // ui_94H_GetColor (keyboard; profile)
        SensorType,        // getSensorType
        LogoLedWorks,      // chkIsLogoLedWork
    };
    Q_ENUM(Get)
    // Runs the row of `op` with `params` (the operation's byte parameters in call order) and
    // returns the value the documents get, of the kind the view host's slot returns: an
    // integer, a list (of integers, unsigned numbers or texts, as the row says), a text, a
    // byte (DPIStageCount) or a truth value (LogoLedWorks).
    QVariant get(Get op, std::initializer_list<uchar> params = {});

    // The device record the commands address: 0 keyboard, 1 mouse.
    uint currentDevice() const;

private:
    void store(const QString& key, const QVariant& value);
    QVariant stored(const QString& key, const QVariant& defaultValue = QVariant()) const;

    // GUI thread only (see above); neither is owned.
    ProfileStore* m_profiles = nullptr;
    Hid_Thread* m_hid = nullptr;
};
