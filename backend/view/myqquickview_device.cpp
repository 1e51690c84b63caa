// Device-operation bridge and pointer settings: the view host's slots forward to
// DeviceBridge and PointerSettings. A bridge slot names its row of the bridge's tables and
// hands over its arguments in order: a set its bytes, the list the payload comes from and the
// page's record where the row keeps one; a get its bytes, and it returns the row's value as
// the slot's type.
#include "apconfigstore.h"
#include "connectionstatus.h"
#include "desktoppointersystem.h"
#include "devicebridge.h"
#include "dialogs.h"
#include "documentcall.h"
#include "hid_thread.h"
#include "localization.h"
#include "myqquickview.h"
#include "pointersettings.h"
#include "profilestore.h"
#include "storeprompts.h"
#include "tellqueue.h"

#include <QPointer>

// Connects the view host to the device. initDevice builds the bridge and the pointer settings over
// the profile store, and a connection status that turns store write failures and transport reports
// into a state and warning boxes. It then attaches the transport. Every ui_ setter names its
// bridge row and first hands its own call to Q7_CALL_OR_LATER. Every ui_ getter, getSensorType and
// chkIsLogoLedWork first run Q7_READ_CALL. m_profiles and m_apConfig must exist before initDevice
// runs, since both are handed over or connected here.
void myQQuickView::initDevice()
{
    // The bridge and the pointer settings both read and write through m_profiles, so initStores
    // has to have run first.
    m_bridge = new DeviceBridge(m_profiles, this);
    // messageTexts() looks up m_localization each time a message is needed, so the texts come out
    // right even if the localization service is created after this point.
    m_pointer = new PointerSettings(m_profiles, nullptr, messageTexts(), this);
    // The session's desktop is looked at, and its back-end loaded, when a page first uses it.
    m_pointer->setSystemSource([] { return DesktopPointerSystem::create(); });
    // Made before the connects below and before initMacros, which hooks the macro library's write
    // failures to it only if m_connection already exists.
    m_connection = new ConnectionStatus(this);
    connect(m_connection, &ConnectionStatus::stateChanged, this,
            &myQQuickView::connectionStateChanged);
    // Settings that did not reach the disk are told too, once per burst.
    connect(m_profiles, &ProfileStore::writeFailed, m_connection, &ConnectionStatus::saveFailed);
    connect(m_apConfig, &ApConfigStore::writeFailed, m_connection, &ConnectionStatus::saveFailed);
    // The box waits for the user, and must not do so inside the code that failed nor inside
    // a call that waits for the mouse: it is told in turn with the call's own boxes, after
    // the call (TellQueue). In the language chosen when the box shows.
    connect(m_connection, &ConnectionStatus::failureToTell, this,
            [this](ConnectionStatus::Failure failure, const QString& detail) {
                // The box runs later from TellQueue, and by then the view may be gone. The
                // QPointer turns null in that case, and the box is then skipped.
                TellQueue::tellLater([view = QPointer<myQQuickView>(this), failure, detail] {
                    if (!view)
                        return;
                    // A refused language is named by the file that is loaded when the box shows.
                    // Every other failure is named by the detail the signal carried.
                    const QString file = failure == ConnectionStatus::Failure::LanguageRefused
                                             ? view->m_localization->loadedFile()
                                             : detail;
                    const ConnectionStatus::Message m =
                        ConnectionStatus::message(failure, file, view->messageTexts());
                    Dialogs::instance().warning(nullptr, m.title, m.text);
                });
            });
    // hid may still be null at this point; attachHid checks it before making any connection.
    attachHid();
}

void myQQuickView::attachHid()
{
    // The transport is passed on even when null; only the status connections below need one.
    if (m_bridge)
        m_bridge->setHid(hid);
    if (m_pointer)
        m_pointer->setHid(hid);
    if (m_connection && hid) {
        // Queued from every thread, so the reports of the GUI thread and of pool workers
        // arrive in the order they happened; a direct one would overtake queued ones.
        const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
        // UniqueConnection lets attachHid run again with the same transport without each report
        // being delivered twice.
        connect(hid, &Hid_Thread::exchangeEnded, m_connection, &ConnectionStatus::exchangeEnded,
                queued);
        connect(hid, &Hid_Thread::answeringChanged, m_connection,
                &ConnectionStatus::answeringChanged, queued);
    }
}

QString myQQuickView::connectionState() const
{
    // Until initDevice has made the status object, the page reads "absent".
    return m_connection ? m_connection->state() : QStringLiteral("absent");
}

void myQQuickView::ui_01H_SetReportRate(uchar rate)
{
    // The slot's own call goes to the macro with the same arguments. A parameter added to the slot
    // has to be added in both places.
    Q7_CALL_OR_LATER(ui_01H_SetReportRate(rate));
    m_bridge->set(DeviceBridge::Set::ReportRate, {rate});
}

// The only setter that calls a named bridge method rather than set(), because the profile arrives
// as a QVariant and is first turned into a slot index.
void myQQuickView::ui_02H_SetCurrentProfile(QVariant profile)
{
    Q7_CALL_OR_LATER(ui_02H_SetCurrentProfile(profile));
    // -1 for anything that is no integer 0..9: the bridge then keeps the current slot.
    m_bridge->ui_02H_SetCurrentProfile(ProfileStore::slotIndex(profile));
}

void myQQuickView::ui_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    Q7_CALL_OR_LATER(ui_03H_SetKeyboardoption(byte1, byte2, byte3, byte4));
    m_bridge->set(DeviceBridge::Set::KeyboardOption, {byte1, byte2, byte3, byte4});
}

void myQQuickView::ui_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3, uchar sens4)
{
    Q7_CALL_OR_LATER(ui_04H_SetButtonSensitivity(sens1, sens2, sens3, sens4));
    m_bridge->set(DeviceBridge::Set::ButtonSensitivity, {sens1, sens2, sens3, sens4});
}

void myQQuickView::ui_07H_SetControlIndicatorLight(uchar effect, uchar frequenty)
{
    Q7_CALL_OR_LATER(ui_07H_SetControlIndicatorLight(effect, frequenty));
    m_bridge->set(DeviceBridge::Set::ControlIndicatorLight, {effect, frequenty});
}

void myQQuickView::ui_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light,
                                     uchar color, uchar direction)
{
    Q7_CALL_OR_LATER(ui_08H_SetLEDType(option, effect, speed, light, color, direction));
    m_bridge->set(DeviceBridge::Set::LEDType, {option, effect, speed, light, color, direction});
}

void myQQuickView::ui_09H_SetKeyboardMode(uchar mode)
{
    Q7_CALL_OR_LATER(ui_09H_SetKeyboardMode(mode));
    m_bridge->set(DeviceBridge::Set::KeyboardMode, {mode});
}

void myQQuickView::ui_0BH_SetCurrentDPIStage(uchar dpiStage)
{
    Q7_CALL_OR_LATER(ui_0BH_SetCurrentDPIStage(dpiStage));
    m_bridge->set(DeviceBridge::Set::CurrentDPIStage, {dpiStage});
}

void myQQuickView::ui_0DH_SetKeyMatrix(QVariantList src512)
{
    Q7_CALL_OR_LATER(ui_0DH_SetKeyMatrix(src512));
    // There are no fixed bytes here: the whole matrix comes from the list.
    m_bridge->set(DeviceBridge::Set::KeyMatrix, {}, src512);
}

void myQQuickView::ui_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2,
                                          QVariantList configs)
{
    Q7_CALL_OR_LATER(ui_0DH_SetRGBLedEffect(effect, option1, option2, configs));
    // The payload list stays empty and configs fills the record place. For example, effect 2,
    // option1 0 and option2 1 give the bytes {2, 0, 1}, and the per-effect settings travel only in
    // configs.
    m_bridge->set(DeviceBridge::Set::RGBLedEffect, {effect, option1, option2}, {}, configs);
}

void myQQuickView::ui_0EH_SetKeyOnOff(QVariantList src21)
{
    Q7_CALL_OR_LATER(ui_0EH_SetKeyOnOff(src21));
    m_bridge->set(DeviceBridge::Set::KeyOnOff, {}, src21);
}

void myQQuickView::ui_10H_SetLED8StageColor(uchar type, QVariantList src24)
{
    Q7_CALL_OR_LATER(ui_10H_SetLED8StageColor(type, src24));
    m_bridge->set(DeviceBridge::Set::LED8StageColor, {type}, src24);
}

void myQQuickView::ui_11H_SetDPISet(uchar dpiStage, QVariantList src8, QVariantList valueForIndex)
{
    Q7_CALL_OR_LATER(ui_11H_SetDPISet(dpiStage, src8, valueForIndex));
    // The only setter that puts a value in all three places: the stage byte, src8 as the payload
    // and valueForIndex as the record.
    m_bridge->set(DeviceBridge::Set::DPISet, {dpiStage}, src8, valueForIndex);
}

void myQQuickView::ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src512)
{
    Q7_CALL_OR_LATER(ui_12H_SetUserPicture(index, option, src512));
    m_bridge->set(DeviceBridge::Set::UserPicture, {index, option}, src512);
}

void myQQuickView::ui_12H_SetKeyMatrix(QVariantList src64)
{
    Q7_CALL_OR_LATER(ui_12H_SetKeyMatrix(src64));
    // Shares its name with ui_0DH_SetKeyMatrix but writes the ButtonMatrix row.
    m_bridge->set(DeviceBridge::Set::ButtonMatrix, {}, src64);
}

void myQQuickView::ui_13H_SetRecoveryData()
{
    Q7_CALL_OR_LATER(ui_13H_SetRecoveryData());
    // This row takes nothing, so the empty byte list is the whole request.
    m_bridge->set(DeviceBridge::Set::RecoveryData, {});
}

void myQQuickView::ui_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue)
{
    Q7_CALL_OR_LATER(ui_14H_SetColor(index, rValue, gValue, bValue));
    m_bridge->set(DeviceBridge::Set::Color, {index, rValue, gValue, bValue});
}

QString myQQuickView::ui_80H_GetFWVersion()
{
    Q7_READ_CALL();
    // Read as text. A value that cannot convert to a string comes back empty.
    return m_bridge->get(DeviceBridge::Get::FWVersion).toString();
}

QVariant myQQuickView::ui_81H_GetReportRate()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::ReportRate);
}

QVariant myQQuickView::ui_82H_GetCurrentProfile()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::CurrentProfile);
}

QVariantList myQQuickView::ui_83H_GetKeyboardoption()
{
    Q7_READ_CALL();
    // toList() gives an empty list when the bridge's value is not a list, so the page sees []
    // rather than an error.
    return m_bridge->get(DeviceBridge::Get::KeyboardOption).toList();
}

QVariantList myQQuickView::ui_84H_GetButtonSensitivity()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::ButtonSensitivity).toList();
}

QVariantList myQQuickView::ui_88H_GetLEDType()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::LEDType).toList();
}

QVariant myQQuickView::ui_89H_GetKeyboardMode()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::KeyboardMode);
}

QVariant myQQuickView::ui_8BH_GetCurrentDPIStage()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::CurrentDPIStage);
}

QVariantList myQQuickView::ui_8DH_GetKeyMatrix()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::KeyMatrix).toList();
}

QVariantList myQQuickView::ui_8DH_GetRGBLedEffect()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::RGBLedEffect).toList();
}

QVariantList myQQuickView::ui_8EH_GetKeyOnOff()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::KeyOnOff).toList();
}

QVariantList myQQuickView::ui_90H_GetLED8StageColor(uchar type)
{
    Q7_READ_CALL();
    // The type byte goes over as the get's byte list and picks which stage colour set is read.
    return m_bridge->get(DeviceBridge::Get::LED8StageColor, {type}).toList();
}

QVariantList myQQuickView::ui_91H_GetMacroKey(uchar macroId)
{
    Q7_READ_CALL();
    // Opcode 91H serves three slots: this one reads the KeyboardMacro row, the next reads DPISet,
    // and ui_91H_SyncDPI reads DPIStageCount. The row chosen decides what comes back, not the
    // slot's name.
    return m_bridge->get(DeviceBridge::Get::KeyboardMacro, {macroId}).toList();
}

QVariantList myQQuickView::ui_91H_GetDPISet()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::DPISet).toList();
}

uchar myQQuickView::ui_91H_SyncDPI()
{
    Q7_READ_CALL();
    // value<uchar>() yields 0 when the bridge's value cannot convert to a byte.
    return m_bridge->get(DeviceBridge::Get::DPIStageCount).value<uchar>();
}

QVariantList myQQuickView::ui_92H_GetUserPicture(uchar index)
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::UserPicture, {index}).toList();
}

QVariantList myQQuickView::ui_92H_GetKeyMatrix()
{
    Q7_READ_CALL();
    // Like its setter, this reads the ButtonMatrix row, not KeyMatrix.
    return m_bridge->get(DeviceBridge::Get::ButtonMatrix).toList();
}

QVariantList myQQuickView::ui_93H_GetMacroKey(uchar macroId)
{
    Q7_READ_CALL();
    // Takes the same macroId argument as ui_91H_GetMacroKey but reads the MouseMacro row.
    return m_bridge->get(DeviceBridge::Get::MouseMacro, {macroId}).toList();
}

QVariantList myQQuickView::ui_94H_GetColor(uchar index)
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::Color, {index}).toList();
}

QVariant myQQuickView::getSensorType()
{
    Q7_READ_CALL();
    return m_bridge->get(DeviceBridge::Get::SensorType);
}

bool myQQuickView::chkIsLogoLedWork()
{
    Q7_READ_CALL();
    // An invalid value reads as false.
    return m_bridge->get(DeviceBridge::Get::LogoLedWorks).toBool();
}

bool myQQuickView::getMsgAns_FoolProofing()
{
    // The macro's argument, false, is what the page gets when the call is refused.
    Q7_CALL_OR_REFUSE(false);
    return StorePrompts::confirmFoolProofing(*m_pointer);
}

void myQQuickView::setScrollPinSwap(bool isSwap)
{
    Q7_CALL_OR_LATER(setScrollPinSwap(isSwap));
    m_pointer->setWheelSwapped(isSwap);
}

bool myQQuickView::getScrollPinSwap()
{
    // The pointer getters run no guard macro and read PointerSettings directly.
    return m_pointer->wheelSwapped();
}

void myQQuickView::setAcceleration(bool acceleration)
{
    Q7_CALL_OR_LATER(setAcceleration(acceleration));
    m_pointer->setAcceleration(acceleration);
}

bool myQQuickView::getAcceleration()
{
    return m_pointer->acceleration();
}

void myQQuickView::setCursorSpeed(uint cursorSpeed)
{
    Q7_CALL_OR_LATER(setCursorSpeed(cursorSpeed));
    // All three sliders share setStep and step and are told apart by PointerSettings::Slider.
    m_pointer->setStep(PointerSettings::Slider::CursorSpeed, cursorSpeed);
}

uint myQQuickView::getCursorSpeed()
{
    return m_pointer->step(PointerSettings::Slider::CursorSpeed);
}

void myQQuickView::setVerticalScrollLines(uint lines)
{
    Q7_CALL_OR_LATER(setVerticalScrollLines(lines));
    m_pointer->setStep(PointerSettings::Slider::WheelLines, lines);
}

uint myQQuickView::getVerticalScrollLines()
{
    return m_pointer->step(PointerSettings::Slider::WheelLines);
}

void myQQuickView::setDoubleClickSpeed(uint speed)
{
    Q7_CALL_OR_LATER(setDoubleClickSpeed(speed));
    m_pointer->setStep(PointerSettings::Slider::DoubleClick, speed);
}

uint myQQuickView::getDoubleClickSpeed()
{
    return m_pointer->step(PointerSettings::Slider::DoubleClick);
}

QStringList myQQuickView::getUnappliedPointerSettings()
{
    // Returns the list that PointerSettings reports, unchanged.
    return m_pointer->unappliedSettings();
}
