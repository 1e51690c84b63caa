/*
 * Implements each DeviceCommands operation as a guarded forward to the attached Hid_Thread. When a
 * transport is attached, the call and its arguments pass through unchanged; when none is, nothing
 * is called. In that case sets do nothing, void gets leave every output reference and buffer as
 * the caller filled it, and the two bool gets report false. No state is kept here besides the
 * transport pointer, so attaching or detaching takes effect on the very next call.
 */
#include "hiddevicecommands.h"

#include "hid_thread.h"

uint HidDeviceCommands::currentDevice() const
{
    // Reads the transport's currentDevice field directly; with no transport the answer is 1, so
    // callers that choose keyboard or mouse rows treat a detached instance as the mouse.
    return m_hid ? m_hid->currentDevice : 1u;
}

void HidDeviceCommands::hid_01H_SetReportRate(uchar rate)
{
    // Each forward below repeats this null check; without it a detached instance would dereference
    // a null transport.
    if (m_hid)
        m_hid->hid_01H_SetReportRate(rate);
}

void HidDeviceCommands::hid_02H_SetCurrentProfile(uchar profile)
{
    if (m_hid)
        m_hid->hid_02H_SetCurrentProfile(profile);
}

// With no transport, version is left exactly as the caller passed it, so the caller's initial text
// serves as the failed-read result.
void HidDeviceCommands::hid_80H_GetFWVersion(QString& version)
{
    if (m_hid)
        m_hid->hid_80H_GetFWVersion(version);
}

void HidDeviceCommands::hid_81H_GetReportRate(uchar& rate)
{
    if (m_hid)
        m_hid->hid_81H_GetReportRate(rate);
}

void HidDeviceCommands::hid_82H_GetCurrentProfile(uchar& profile)
{
    if (m_hid)
        m_hid->hid_82H_GetCurrentProfile(profile);
}

void HidDeviceCommands::hid_03H_SetFunctionOption(uchar type, uchar rate, uchar option1,
                                                  uchar option2)
{
    if (m_hid)
        m_hid->hid_03H_SetFunctionOption(type, rate, option1, option2);
}

void HidDeviceCommands::hid_0BH_SetCurrentDPIStage(uchar dpiStage)
{
    if (m_hid)
        m_hid->hid_0BH_SetCurrentDPIStage(dpiStage);
}

void HidDeviceCommands::hid_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2)
{
    if (m_hid)
        m_hid->hid_0DH_SetRGBLedEffect(effect, option1, option2);
}

// The buffer pointer is handed on as is; under the DeviceCommands rules the transport copies it
// before returning, so the caller may reuse its buffer right after.
void HidDeviceCommands::hid_10H_SetLED8StageColor(uchar type, uchar* src24)
{
    if (m_hid)
        m_hid->hid_10H_SetLED8StageColor(type, src24);
}

void HidDeviceCommands::hid_11H_SetDPISet(uchar dpiStage, uchar* src8)
{
    if (m_hid)
        m_hid->hid_11H_SetDPISet(dpiStage, src8);
}

void HidDeviceCommands::hid_12H_SetKeyMatrix(uchar* src64)
{
    if (m_hid)
        m_hid->hid_12H_SetKeyMatrix(src64);
}

void HidDeviceCommands::hid_83H_GetFunctionOption(uchar& type, uchar& option1, uchar& option2)
{
    if (m_hid)
        m_hid->hid_83H_GetFunctionOption(type, option1, option2);
}

bool HidDeviceCommands::hid_87H_GetLEDInstructFunction(uchar type, uchar& option1, uchar& option2,
                                                       uchar& option3)
{
    // The && short-circuits: without a transport the read is not attempted, false is returned and
    // option1..option3 keep the caller's values; otherwise the transport's own success flag comes
    // back.
    return m_hid && m_hid->hid_87H_GetLEDInstructFunction(type, option1, option2, option3);
}

bool HidDeviceCommands::hid_91H_GetDPISet(uchar& dpiMAXStage, uchar* src8)
{
    // Same shape as 87H: false with dpiMAXStage and src8 untouched when detached, otherwise the
    // transport's result.
    return m_hid && m_hid->hid_91H_GetDPISet(dpiMAXStage, src8);
}

void HidDeviceCommands::hid_92H_GetKeyMatrix(uchar* src64)
{
    if (m_hid)
        m_hid->hid_92H_GetKeyMatrix(src64);
}

void HidDeviceCommands::hid_93H_GetMacroKey(uchar macroId, uchar* src128)
{
    if (m_hid)
        m_hid->hid_93H_GetMacroKey(macroId, src128);
}

void HidDeviceCommands::hid_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3,
                                                  uchar byte4)
{
    if (m_hid)
        m_hid->hid_03H_SetKeyboardoption(byte1, byte2, byte3, byte4);
}

void HidDeviceCommands::hid_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3,
                                                     uchar sens4)
{
    if (m_hid)
        m_hid->hid_04H_SetButtonSensitivity(sens1, sens2, sens3, sens4);
}

void HidDeviceCommands::hid_07H_SetControlIndicatorLight(uchar effect, uchar frequenty)
{
    if (m_hid)
        m_hid->hid_07H_SetControlIndicatorLight(effect, frequenty);
}

void HidDeviceCommands::hid_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light,
                                           uchar color, uchar direction)
{
    if (m_hid)
        m_hid->hid_08H_SetLEDType(option, effect, speed, light, color, direction);
}

void HidDeviceCommands::hid_09H_SetKeyboardMode(uchar mode)
{
    if (m_hid)
        m_hid->hid_09H_SetKeyboardMode(mode);
}

void HidDeviceCommands::hid_0DH_SetKeyMatrix(uchar* src512)
{
    if (m_hid)
        m_hid->hid_0DH_SetKeyMatrix(src512);
}

void HidDeviceCommands::hid_0EH_SetKeyOnOff(uchar* src21)
{
    if (m_hid)
        m_hid->hid_0EH_SetKeyOnOff(src21);
}

void HidDeviceCommands::hid_12H_SetUserPicture(uchar index, uchar option, uchar* src512)
{
    if (m_hid)
        m_hid->hid_12H_SetUserPicture(index, option, src512);
}

void HidDeviceCommands::hid_13H_SetRecoveryData()
{
    // Takes no arguments; when detached the call is dropped like every other set.
    if (m_hid)
        m_hid->hid_13H_SetRecoveryData();
}

void HidDeviceCommands::hid_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue)
{
    if (m_hid)
        m_hid->hid_14H_SetColor(index, rValue, gValue, bValue);
}

void HidDeviceCommands::hid_83H_GetKeyboardoption(uchar& byte1, uchar& byte2, uchar& byte3,
                                                  uchar& byte4)
{
    if (m_hid)
        m_hid->hid_83H_GetKeyboardoption(byte1, byte2, byte3, byte4);
}

void HidDeviceCommands::hid_84H_GetButtonSensitivity(uchar& sens1, uchar& sens2, uchar& sens3,
                                                     uchar& sens4)
{
    if (m_hid)
        m_hid->hid_84H_GetButtonSensitivity(sens1, sens2, sens3, sens4);
}

void HidDeviceCommands::hid_89H_GetKeyboardMode(uchar& mode)
{
    if (m_hid)
        m_hid->hid_89H_GetKeyboardMode(mode);
}

void HidDeviceCommands::hid_8DH_GetKeyMatrix(uchar* src512)
{
    if (m_hid)
        m_hid->hid_8DH_GetKeyMatrix(src512);
}

void HidDeviceCommands::hid_8EH_GetKeyOnOff(uchar* src21)
{
    if (m_hid)
        m_hid->hid_8EH_GetKeyOnOff(src21);
}

void HidDeviceCommands::hid_91H_GetMacroKey(uchar macroId, uchar* src192)
{
    // As with 8DH and 8EH, src192 is written only when a transport is attached, so whatever the
    // caller put there beforehand is the failed-read content.
    if (m_hid)
        m_hid->hid_91H_GetMacroKey(macroId, src192);
}
