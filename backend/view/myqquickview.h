#pragma once

#include "filewarning.h"

#include <QList>
#include <QPointer>
#include <QQuickWidget>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class Hid_Thread;
class QQmlComponent;
class ApConfigStore;
class BackgroundWriter;
class ProfileStore;
class Localization;
class DeviceBridge;
class PointerSettings;
class SoundEffects;
class MacroLibrary;
class MacroEncoder;
class ConnectionStatus;
class UndoKeeper;
class KeyboardNavigator;

// The view host: loads the UI documents, publishes itself as `ui_View`, and offers the
// documents every backend operation as a slot. It is a thin facade: each slot forwards to
// the service that owns the concern.
//
// Sources: myqquickview.cpp (creation, start calls, calls into the documents),
// myqquickview_stores.cpp (configuration, profiles), myqquickview_i18n.cpp (languages),
// myqquickview_device.cpp (device bridge, pointer settings), myqquickview_sound.cpp (sounds),
// myqquickview_macros.cpp (macro library and encoding, captured input delivery).
class myQQuickView : public QQuickWidget
{
    Q_OBJECT
    // What the program knows of the mouse: "connected", "notAnswering", "virtual" (the
    // virtual mouse stands in for it) or "absent".
    Q_PROPERTY(QString connectionState READ connectionState NOTIFY connectionStateChanged)
public:
    // `source`, when given, is the root document the host will set: the engine starts
    // reading it at once (see the constructor).
    explicit myQQuickView(QWidget* parent = nullptr, const QUrl& source = QUrl());
    ~myQQuickView() override;

    // The transport the device operations use; set by the host window right after creation.
    void setHid(Hid_Thread* hid);
    Hid_Thread* hid = nullptr;

    // Calls a function of the root document by name; queued or direct. Does nothing when
    // there is no root object or it lacks the function.
    void invokeRoot(const char* function, const QVariantList& args, bool queued);

    // The scene's global settings panel (`_Page_Globalsetting`), made now when it does not
    // exist yet (the scene makes it on first use or after its start-up sequence); null when
    // the root document has none.
    QObject* settingsPanel();

    // Captured input, delivered to the root document as queued calls.
    void deliverKeyboardEvent(bool isDown, uchar usage);
    void deliverMouseEvent(bool isDown, uint code, uint x, uint y);

    ApConfigStore* apConfig() const { return m_apConfig; }
    ProfileStore* profiles() const { return m_profiles; }
    Localization* localization() const { return m_localization; }
    DeviceBridge* bridge() const { return m_bridge; }
    PointerSettings* pointer() const { return m_pointer; }
    SoundEffects* sounds() const { return m_sounds; }
    MacroLibrary* macros() const { return m_macros; }
    MacroEncoder* macroEncoder() const { return m_macroEncoder; }
    ConnectionStatus* connectionStatus() const { return m_connection; }
    QString connectionState() const;
    // Message texts of the loaded language for the services' warning boxes; empty texts
    // until a language is loaded.
    MessageTexts messageTexts() const;

    // One call from the documents, open while the slot runs. Some slots run the event loop
    // before they return (a device read waits for the answer, a box waits for the user), and
    // timers, keys and notices handled there can call the view again. Such a call is not run
    // inside the first: a slot that changes something or asks the user refuses it (its
    // failure result) or, without a result, runs it once the first has ended. Reads run.
    // While any call is open, the profile's batched writes wait, so one user action writes
    // each file once.
    class DocumentCall
    {
    public:
        enum Input { TakesInput, HoldsInput };
        // HoldsInput: while the call waits for the mouse, clicks and keys stay queued and are
        // handled after it, so a user action arriving meanwhile runs then instead of being
        // turned away as a call inside this one.
        DocumentCall(myQQuickView* view, const char* name, Input input = TakesInput);
        ~DocumentCall();
        DocumentCall(const DocumentCall&) = delete;
        DocumentCall& operator=(const DocumentCall&) = delete;
        // Whether this call arrived while another was open.
        bool nested() const { return m_nested; }
        // The same, and says so in the log when it did.
        bool refused() const;

    private:
        myQQuickView* m_view;
        bool m_nested;
        const char* m_name;
        bool m_holdsInput;
    };
    // The slot running now (the outermost open call), empty when none.
    QString runningCall() const { return m_running; }
    // Runs `call` once no document call is open (from the event loop, in the order asked).
    void runLater(const char* name, std::function<void()> call);

public slots:
    // start calls
    void initUI();
    void runUI();
    // The documents made `item` after start (a page made on first use): screen readers and
    // UI automation are told.
    void announceNewItem(QObject* item);

    // application configuration
    // false when the list was refused or could not be written
    bool saveApConfig(QVariantList apConfigs);
    QVariantList loadApConfig();
    // The list of the factory configuration (apConfigD.bin), read only; empty without one.
    QVariantList loadFactoryApConfig();
    QVariantList loadDeviceApConfig();
    bool resetApconfig();
    bool getIsSkinShow();
    QString getCustomFilePath();

    // profile store
    void syncFW();
    QVariantList loadDefaultProfile(uchar uiPageId);
    // profile: an integer 0..9; anything else changes nothing. false when nothing was done.
    bool loadProfile(QVariant profile);
    bool saveProfile(QVariant profile);
    bool resetProfile(QVariant profile);
    QVariantList getKeydefine(QVariant matrixId);
    // The mouse's macro slot indexes (0..11) that the button codes of the other profiles use.
    QVariantList getMacroIndexUsedByOtherProfiles();

    // Undo of the last destructive action (ALL RESET, a profile's RESET, a macro's delete):
    // keepForUndo before it (profile: the slot it changes, -1 for none; macros: whether it
    // changes macro files), sealUndo after it, undoLastAction to put the files back. false
    // when nothing was kept or put back (undoLastAction: also when a kept file changed since,
    // which is then told to the user).
    bool keepForUndo(QVariant profile, bool macros);
    void sealUndo();
    bool undoLastAction();
    void dropUndo();
    // Asks what becomes of changes a page holds but has not applied, before an action would
    // drop them: 0 apply them, 1 discard them, 2 cancel the action. `text` says what the
    // action is.
    int askUnapplied(QVariant text);

    // macro library
    void loadMacroIniFromFile(QVariant name);
    void saveMacroIniToFile(QVariant name);
    void renameMacroIniFile(QVariant oldName, QVariant newName);
    QVariant createMacroIni();
    QVariant deleteMacroIni(QVariant name);
    QStringList getMacroIniNames();
    QVariant saveMacroIni(QVariant name, QStringList macros);
    QStringList loadMacroIni(QVariant name);
    QVariantList loadMacroIniConfig(QVariant name);
    void setMacroIniConfig(QVariant name, QVariantList config);

    // macro encoding
    // Macro lines (texts) to device bytes (numbers 0..255), in the forms scripts pass.
    QVariantList macroIncode(QVariantList macros);
    void ui_11H_SetMacroKey(QVariant macroId, QVariant name);
    void ui_13H_SetMacroKey(QVariant macroId, QVariant name);
    // A warning box with one OK button, for what a document must tell the user (the button
    // page: all twelve macro slots are taken).
    void showWarning(QVariant title, QVariant text);

    // device-operation bridge
    void ui_01H_SetReportRate(uchar rate);
    void ui_02H_SetCurrentProfile(QVariant profile);
    void ui_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4);
    void ui_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3, uchar sens4);
    void ui_07H_SetControlIndicatorLight(uchar effect, uchar frequenty);
    void ui_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light, uchar color,
                           uchar direction);
    void ui_09H_SetKeyboardMode(uchar mode);
    void ui_0BH_SetCurrentDPIStage(uchar dpiStage);
    void ui_0DH_SetKeyMatrix(QVariantList src512);
    void ui_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2, QVariantList configs);
    void ui_0EH_SetKeyOnOff(QVariantList src21);
    void ui_10H_SetLED8StageColor(uchar type, QVariantList src24);
    void ui_11H_SetDPISet(uchar dpiStage, QVariantList src8, QVariantList valueForIndex);
    void ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src512);
    void ui_12H_SetKeyMatrix(QVariantList src64);
    void ui_13H_SetRecoveryData();
    void ui_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue);
    QString ui_80H_GetFWVersion();
    QVariant ui_81H_GetReportRate();
    QVariant ui_82H_GetCurrentProfile();
    QVariantList ui_83H_GetKeyboardoption();
    QVariantList ui_84H_GetButtonSensitivity();
    QVariantList ui_88H_GetLEDType();
    QVariant ui_89H_GetKeyboardMode();
    QVariant ui_8BH_GetCurrentDPIStage();
    QVariantList ui_8DH_GetKeyMatrix();
    QVariantList ui_8DH_GetRGBLedEffect();
    QVariantList ui_8EH_GetKeyOnOff();
    QVariantList ui_90H_GetLED8StageColor(uchar type);
    QVariantList ui_91H_GetMacroKey(uchar macroId);
    QVariantList ui_91H_GetDPISet();
    uchar ui_91H_SyncDPI();
    QVariantList ui_92H_GetUserPicture(uchar index);
    QVariantList ui_92H_GetKeyMatrix();
    QVariantList ui_93H_GetMacroKey(uchar macroId);
    QVariantList ui_94H_GetColor(uchar index);
    QVariant getSensorType();
    bool chkIsLogoLedWork();

    // localization
    QVariantMap chkLanguages();
    QStringList getGlobalStrings(QString langCode);
    QStringList getProductLayoutStrings_Q7(QString langCode);
    // Name of a language in that language ("DEUTSCH", "FRANÇAIS"), for the language list;
    // chkLanguages keeps the English names, whose order the stored list position follows.
    QString getLanguageName(QString langCode);

    // pointer settings
    bool getMsgAns_FoolProofing();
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
    // The pointer settings the running desktop does not apply (PointerSettings names them),
    // for the sensor page's hover text.
    QStringList getUnappliedPointerSettings();

    // sound effects
    void setEnableAudio(bool isEnable);
    void playMedia_Index(uchar index);
    void playMedia_Background();
    void clearAllMedia();

signals:
    void connectionStateChanged();

protected:
    // Keys go to the scene first; what it leaves moves the focus, presses, closes pop-ups.
    bool event(QEvent* event) override;

private:
    // Each is defined in the source file of its group (see above) and run by the constructor.
    void initStores();       // myqquickview_stores.cpp
    void initLocalization(); // myqquickview_i18n.cpp
    void initDevice();       // myqquickview_device.cpp
    void initSounds();       // myqquickview_sound.cpp
    void initMacros();       // myqquickview_macros.cpp
    // Last: the stores' files are written off the window's thread from then on.
    void initWrites(); // myqquickview_stores.cpp
    // Run by setHid() for the services that address the device.
    void attachHid();

    void runDeferredCalls();

    int m_callDepth = 0;
    QString m_running;
    QList<std::function<void()>> m_deferred;
    bool m_deferredScheduled = false;

    // Writes the stores' files, one at a time in the order asked for. Made after the stores,
    // so it goes after them: what they write out as they go still has it.
    BackgroundWriter* m_writer = nullptr;
    ApConfigStore* m_apConfig = nullptr;
    ProfileStore* m_profiles = nullptr;
    Localization* m_localization = nullptr;
    DeviceBridge* m_bridge = nullptr;
    PointerSettings* m_pointer = nullptr;
    SoundEffects* m_sounds = nullptr;
    MacroLibrary* m_macros = nullptr;
    MacroEncoder* m_macroEncoder = nullptr;
    ConnectionStatus* m_connection = nullptr;
    std::unique_ptr<UndoKeeper> m_undo;
    std::unique_ptr<KeyboardNavigator> m_keys;
    // The root document read ahead on the engine's loader thread, until the view has it.
    QPointer<QQmlComponent> m_readAhead;
};
