// Every slot of the view host that forwards to a service, called with arguments of its own,
// against the service that should receive it. A slot that reaches the wrong service, the
// wrong operation or passes its arguments on changed shows here: what the call through the
// view did (its result, the device commands, the dialogs asked, the files and settings left
// behind, the sounds) must be what the service's own operation does with the same
// arguments, and must be something (no call may pass unnoticed).
//
// The state every call starts from is distinctive for the same reason: the three slider
// steps, the stored switches and the device's answers all differ, so reading the wrong one
// gives another value.
#include "apconfigstore.h"
#include "devicebridge.h"
#include "localization.h"
#include "macroencoder.h"
#include "macrolibrary.h"
#include "myqquickview.h"
#include "pointersettings.h"
#include "profilestore.h"
#include "scripteddialogs.h"
#include "shellfixture.h"
#include "soundeffects.h"
#include "soundplayer.h"
#include "storeprompts.h"
#include "wirefixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMediaPlayer>
#include <QSettings>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{

// A stored macro of this test under the name.
void makeMacro(MacroLibrary* m, const QString& name)
{
    m->renameMacroIniFile(m->createMacroIni(), name);
    m->saveMacroIni(name, {"A    [Down]", "50   [Delay]", "A      [Up]"});
    m->setMacroIniConfig(name, {4, 2});
}

// A running view host on a copy of the runtime folder, on the virtual mouse, with scripted
// dialogs.
struct Fixture {
    TemporaryCurrentDir cwd;
    WireFixture wire;
    ScriptedDialogs dialogs;
    QStringList macroSends; // "<slot> <bytes>" of the macro senders
    std::unique_ptr<myQQuickView> view;

    bool setUp()
    {
        if (!cwd.isValid() || !copyTree(shellSourceDir() + "/modules", cwd.filePath("modules")))
            return false;
        // Two skins, so the skin question has the answer "yes".
        QDir().mkpath("modules/img/skinA");
        QDir().mkpath("modules/img/skinB");
        Dialogs::install(&dialogs);
        view.reset(new myQQuickView);
        view->setHid(&wire.hid);
        // Answers the mouse's firmware does not give: the keyboard's reads with a payload
        // (the stage count 91H shares its byte with the keyboard's macro read), and a button
        // sensitivity (84H) that differs from the keyboard option (83H), so the two reads
        // cannot stand in for each other.
        const auto bulk = [](int n, int seed) {
            QByteArray b;
            for (int i = 0; i < n; ++i)
                b.append(char((i * 7 + seed) & 0xFF));
            return b;
        };
        wire.firmware.script(0x84, QByteArray::fromHex("1a1b1c1d"));
        wire.firmware.script(0x8D, QByteArray(), bulk(512, 1));
        wire.firmware.script(0x8E, QByteArray(), bulk(21, 2));
        wire.firmware.script(0x91, QByteArray::fromHex("06"), bulk(192, 3));
        view->macroEncoder()->setMouseSender([this](uchar slot, uchar* bytes) {
            macroSends << QStringLiteral("13 %1 %2")
                              .arg(slot)
                              .arg(QString::fromLatin1(
                                  QByteArray(reinterpret_cast<char*>(bytes), 128).toHex()));
        });
        view->macroEncoder()->setKeyboardSender([this](uchar slot, uchar* bytes) {
            macroSends << QStringLiteral("11 %1 %2")
                              .arg(slot)
                              .arg(QString::fromLatin1(
                                  QByteArray(reinterpret_cast<char*>(bytes), 192).toHex()));
        });

        // The view re-sends a saved macro that holds a device slot itself; the library's own
        // save does it through these.
        view->macros()->setMouseResend([this](uchar slot, const QString& name) {
            StorePrompts::sendMouseMacro(*view->macroEncoder(), slot, name, view.get());
        });
        view->macros()->setKeyboardResend([this](uchar slot, const QString& name) {
            StorePrompts::sendKeyboardMacro(*view->macroEncoder(), slot, name, view.get());
        });

        // Distinct values wherever two reads could be confused.
        ProfileStore* p = view->profiles();
        p->setValue("sensor/cursorSpeed_Q7", 3u);
        p->setValue("sensor/verticalScrollLines_Q7", 7u);
        p->setValue("sensor/doubleClickSpeed_Q7", 9u);
        p->setValue("keydefine_Q7/scrollswap", true);
        MacroLibrary* m = view->macros();
        makeMacro(m, "M1");
        // A profile and a macro to import.
        QFile::copy("modules/setting/p2.bin", "import.pf");
        QSettings("import.pf", QSettings::IniFormat).setValue("sensor/cursorSpeed_Q7", 8u);
        QFile::copy(m->filePath("M1"), "import.mc");
        QSettings("import.mc", QSettings::IniFormat).setValue("config/repeat", 5);
        return true;
    }
    ~Fixture()
    {
        view.reset();
        Dialogs::install(nullptr);
    }
    void forget()
    {
        wire.clear();
        macroSends.clear();
        const ScriptedDialogs answers = dialogs;
        dialogs = ScriptedDialogs();
        dialogs.nextOpen = answers.nextOpen;
        dialogs.nextSave = answers.nextSave;
        dialogs.nextConfirm = answers.nextConfirm;
    }
};

QString describe(const QVariant& v)
{
    if (v.userType() == QMetaType::QVariantList || v.userType() == QMetaType::QStringList) {
        QStringList parts;
        for (const QVariant& e : v.toList())
            parts << describe(e);
        return "[" + parts.join(",") + "]";
    }
    if (v.userType() == QMetaType::QVariantMap) {
        QStringList parts;
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            parts << it.key() + "=" + describe(it.value());
        return "{" + parts.join(",") + "}";
    }
    return QStringLiteral("%1:%2").arg(v.typeName() ? v.typeName() : "none", v.toString());
}

// Everything a call can change or tell, as lines.
QStringList observe(Fixture& f, const QVariant& result)
{
    QStringList o;
    o << "result " + describe(result);
    for (const WireFixture::Sent& s : f.wire.sent())
        o << "command " + s.block.toHex() + " " + s.payload.toHex();
    for (const WireFixture::Exchange& e : f.wire.exchanges())
        o << QStringLiteral("exchange %1 %2 %3")
                 .arg(e.command, 2, 16, QLatin1Char('0'))
                 .arg(e.isSet ? "set" : "get")
                 .arg(e.ok ? "ok" : "failed");
    o << f.macroSends;
    const ScriptedDialogs& d = f.dialogs;
    o << QStringLiteral("dialogs open %1 save %2 warning %3 confirm %4 notice %5")
             .arg(d.opens)
             .arg(d.saves)
             .arg(d.warnings)
             .arg(d.confirms)
             .arg(d.notices);
    o << "dialog texts " +
             QStringList{d.lastTitle, d.lastText, d.lastCaption, d.lastFilter}.join("|");

    myQQuickView& v = *f.view;
    o << QStringLiteral("current profile %1").arg(v.profiles()->currentProfile());
    for (int i = 0; i < v.profiles()->profileSettings().size(); ++i) {
        SettingsDocument* s = v.profiles()->slot(i);
        s->sync();
        for (const QString& key : s->allKeys())
            o << QStringLiteral("p%1 %2 = %3").arg(i + 1).arg(key, describe(s->value(key)));
    }
    // The files as the calls left them: the writes still on their way end first.
    v.apConfig()->flush();
    v.macros()->flush();
    o << "apconfig " + describe(v.apConfig()->load());

    o << QStringLiteral("sounds %1").arg(v.sounds()->isEnabled());
    for (int i = 0; i < SoundEffects::kPlayerCount; ++i) {
        // The tune plays on a media player, the effects on sound effects; either is made
        // only when its sound first plays.
        const QObject* p = v.sounds()->player(i);
        QString source = QStringLiteral("?");
        if (const auto* media = p->findChild<QMediaPlayer*>())
            source = media->media().request().url().toString();
        else if (const auto* effect = p->findChild<QSoundEffect*>())
            source = effect->source().toString();
        o << QStringLiteral("sound %1 %2").arg(i).arg(source);
    }

    // Files, except the profile slots read above and the sound files nobody writes.
    QDirIterator it(".", QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith("./modules/media"))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files << path + " " +
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
    }
    files.sort();
    return o + files;
}

using Call = std::function<QVariant(myQQuickView&)>;
// Run between the call through the view and the direct one, to undo what the first did
// where a second call would otherwise meet another state (given the first call's result).
using Undo = std::function<void(Fixture&, const QVariant&)>;

struct Row {
    const char* name;
    Call viaView;
    Call direct;
    Undo undo = nullptr;
    std::function<void(Fixture&)> prepare = nullptr;
};

#define GET(expr) [](myQQuickView& v) { return QVariant::fromValue(v.expr); }
#define RUN(expr)                                                                                  \
    [](myQQuickView& v) {                                                                          \
        v.expr;                                                                                    \
        return QVariant();                                                                         \
    }

// The same with a call that is not the view's own: the slots that ask the user before a store
// operation or tell after it (StorePrompts) are compared with those prompts around the store.
#define CALL(expr) [](myQQuickView& v) { return QVariant::fromValue(expr); }
#define DO(expr)                                                                                   \
    [](myQQuickView& v) {                                                                          \
        expr;                                                                                      \
        return QVariant();                                                                         \
    }

QVariantList bytesAsList(const QList<uchar>& bytes)
{
    QVariantList l;
    for (uchar b : bytes)
        l << int(b);
    return l;
}

QVariantList numbers(int from, int count)
{
    QVariantList l;
    for (int i = 0; i < count; ++i)
        l << (from + i) % 256;
    return l;
}

const QStringList kLines{"B    [Down]", "70   [Delay]", "B      [Up]"};

// The configuration list as stored, with one entry changed to a value of this test.
QVariantList changedApConfig()
{
    QVariantList l =
        ApConfigStore(QStringLiteral("./modules/setting"), QStringLiteral("./modules/img")).load();
    if (l.size() > 5)
        l[5] = "53";
    return l;
}

QList<Row> rows()
{
    const auto opens = [](const char* file) {
        return [file](Fixture& f) { f.dialogs.nextOpen = QDir::current().filePath(file); };
    };
    const auto saves = [](const char* file) {
        return [file](Fixture& f) { f.dialogs.nextSave = QDir::current().filePath(file); };
    };
    return {
        // application configuration
        {"saveApConfig", RUN(saveApConfig(changedApConfig())),
         RUN(apConfig()->save(changedApConfig()))},
        {"loadApConfig", GET(loadApConfig()), GET(apConfig()->load())},
        {"loadFactoryApConfig", GET(loadFactoryApConfig()), GET(apConfig()->loadFactory())},
        {"loadDeviceApConfig", GET(loadDeviceApConfig()), GET(apConfig()->loadDevice())},
        {"resetApconfig", RUN(resetApconfig()), DO(StorePrompts::resetApConfig(*v.apConfig())),
         nullptr, [](Fixture& f) { f.view->apConfig()->save(changedApConfig()); }},
        {"getIsSkinShow", GET(getIsSkinShow()), GET(apConfig()->isSkinShow())},
        {"getCustomFilePath", GET(getCustomFilePath()),
         CALL(StorePrompts::customFilePath(*v.apConfig(), &v)), nullptr, opens("picture.png")},

        // profile store
        {"loadDefaultProfile", GET(loadDefaultProfile(3)), GET(profiles()->loadDefaultProfile(3))},
        {"loadProfile", RUN(loadProfile(4)), DO(StorePrompts::importProfile(*v.profiles(), 4, &v)),
         nullptr, opens("import.pf")},
        {"saveProfile", RUN(saveProfile(6)), DO(StorePrompts::exportProfile(*v.profiles(), 6, &v)),
         nullptr, saves("export.pf")},
        {"resetProfile", RUN(resetProfile(0)), DO(StorePrompts::resetProfile(*v.profiles(), 0))},
        {"getKeydefine", GET(getKeydefine(5)), GET(profiles()->keydefine(5, 1))},
        {"getMacroIndexUsedByOtherProfiles", GET(getMacroIndexUsedByOtherProfiles()),
         GET(profiles()->macroIndexesUsed(v.profiles()->currentProfile())), nullptr,
         [](Fixture& f) {
             f.view->profiles()->slot(3)->setValue("keydefine_Q7/2", QVariantList{9, 0, 4, 0});
         }},

        // macro library
        {"loadMacroIniFromFile", RUN(loadMacroIniFromFile("M7")),
         DO(StorePrompts::importMacro(*v.macros(), "M7", &v)), nullptr, opens("import.mc")},
        {"saveMacroIniToFile", RUN(saveMacroIniToFile("M1")),
         DO(StorePrompts::exportMacro(*v.macros(), "M1", &v)), nullptr, saves("export.mc")},
        {"renameMacroIniFile", RUN(renameMacroIniFile("M1", "M3")),
         DO(StorePrompts::renameMacro(*v.macros(), "M1", "M3", &v)),
         [](Fixture& f, const QVariant&) { f.view->macros()->renameMacroIniFile("M3", "M1"); }},
        {"createMacroIni", GET(createMacroIni()), GET(macros()->createMacroIni()),
         [](Fixture& f, const QVariant& made) { f.view->macros()->deleteMacroIni(made); }},
        {"deleteMacroIni", GET(deleteMacroIni("M1")), GET(macros()->deleteMacroIni("M1")),
         [](Fixture& f, const QVariant&) { makeMacro(f.view->macros(), "M1"); }},
        {"getMacroIniNames", GET(getMacroIniNames()), GET(macros()->getMacroIniNames()), nullptr,
         [](Fixture& f) { makeMacro(f.view->macros(), "M2"); }},
        {"saveMacroIni", GET(saveMacroIni("M1", kLines)),
         GET(macros()->saveMacroIni("M1", kLines))},
        {"loadMacroIni", GET(loadMacroIni("M1")),
         CALL(StorePrompts::loadMacro(*v.macros(), "M1", &v))},
        {"loadMacroIniConfig", GET(loadMacroIniConfig("M1")),
         GET(macros()->loadMacroIniConfig("M1"))},
        {"setMacroIniConfig", RUN(setMacroIniConfig("M1", QVariantList({7, 9}))),
         RUN(macros()->setMacroIniConfig("M1", QVariantList({7, 9})))},

        // macro encoding
        {"macroIncode", GET(macroIncode({kLines[0], kLines[1], kLines[2]})),
         [](myQQuickView& v) {
             return QVariant(bytesAsList(v.macroEncoder()->macroIncode(kLines)));
         }},
        {"ui_11H_SetMacroKey", RUN(ui_11H_SetMacroKey(9, "M1")),
         DO(StorePrompts::sendKeyboardMacro(*v.macroEncoder(), 9, "M1", &v))},
        {"ui_13H_SetMacroKey", RUN(ui_13H_SetMacroKey(10, "M1")),
         DO(StorePrompts::sendMouseMacro(*v.macroEncoder(), 10, "M1", &v))},
        {"showWarning", RUN(showWarning("MACRO", "All slots taken")),
         [](myQQuickView& v) {
             Dialogs::instance().warning(&v, "MACRO", "All slots taken");
             return QVariant();
         }},

        // device-operation bridge
        {"ui_01H_SetReportRate", RUN(ui_01H_SetReportRate(2)),
         RUN(bridge()->set(DeviceBridge::Set::ReportRate, {2}))},
        {"ui_02H_SetCurrentProfile", RUN(ui_02H_SetCurrentProfile(7)),
         RUN(bridge()->ui_02H_SetCurrentProfile(7))},
        {"ui_03H_SetKeyboardoption", RUN(ui_03H_SetKeyboardoption(0x31, 0x32, 0x33, 0x34)),
         RUN(bridge()->set(DeviceBridge::Set::KeyboardOption, {0x31, 0x32, 0x33, 0x34}))},
        {"ui_04H_SetButtonSensitivity", RUN(ui_04H_SetButtonSensitivity(0x41, 0x42, 0x43, 0x44)),
         RUN(bridge()->set(DeviceBridge::Set::ButtonSensitivity, {0x41, 0x42, 0x43, 0x44}))},
        {"ui_07H_SetControlIndicatorLight", RUN(ui_07H_SetControlIndicatorLight(0x71, 0x72)),
         RUN(bridge()->set(DeviceBridge::Set::ControlIndicatorLight, {0x71, 0x72}))},
        {"ui_08H_SetLEDType", RUN(ui_08H_SetLEDType(0x81, 0x82, 0x83, 0x84, 0x85, 0x86)),
         RUN(bridge()->set(DeviceBridge::Set::LEDType, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86}))},
        {"ui_09H_SetKeyboardMode", RUN(ui_09H_SetKeyboardMode(0x91)),
         RUN(bridge()->set(DeviceBridge::Set::KeyboardMode, {0x91}))},
        {"ui_0BH_SetCurrentDPIStage", RUN(ui_0BH_SetCurrentDPIStage(5)),
         RUN(bridge()->set(DeviceBridge::Set::CurrentDPIStage, {5}))},
        {"ui_0DH_SetKeyMatrix", RUN(ui_0DH_SetKeyMatrix(numbers(0xD0, 512))),
         RUN(bridge()->set(DeviceBridge::Set::KeyMatrix, {}, numbers(0xD0, 512)))},
        {"ui_0DH_SetRGBLedEffect", RUN(ui_0DH_SetRGBLedEffect(3, 0xD2, 0xD3, numbers(1, 3))),
         RUN(bridge()->set(DeviceBridge::Set::RGBLedEffect, {3, 0xD2, 0xD3}, {}, numbers(1, 3)))},
        {"ui_0EH_SetKeyOnOff", RUN(ui_0EH_SetKeyOnOff(numbers(0xE0, 21))),
         RUN(bridge()->set(DeviceBridge::Set::KeyOnOff, {}, numbers(0xE0, 21)))},
        {"ui_10H_SetLED8StageColor", RUN(ui_10H_SetLED8StageColor(1, numbers(0x10, 24))),
         RUN(bridge()->set(DeviceBridge::Set::LED8StageColor, {1}, numbers(0x10, 24)))},
        {"ui_11H_SetDPISet",
         RUN(ui_11H_SetDPISet(4, numbers(0x11, 8), QVariantList({100, 200, 300, 400, 0, 0, 0, 0}))),
         RUN(bridge()->set(DeviceBridge::Set::DPISet, {4}, numbers(0x11, 8),
                           QVariantList({100, 200, 300, 400, 0, 0, 0, 0})))},
        {"ui_12H_SetUserPicture", RUN(ui_12H_SetUserPicture(0x21, 0x22, numbers(0x12, 512))),
         RUN(bridge()->set(DeviceBridge::Set::UserPicture, {0x21, 0x22}, numbers(0x12, 512)))},
        {"ui_12H_SetKeyMatrix", RUN(ui_12H_SetKeyMatrix(numbers(0x40, 64))),
         RUN(bridge()->set(DeviceBridge::Set::ButtonMatrix, {}, numbers(0x40, 64)))},
        {"ui_13H_SetRecoveryData", RUN(ui_13H_SetRecoveryData()),
         RUN(bridge()->set(DeviceBridge::Set::RecoveryData, {}))},
        {"ui_14H_SetColor", RUN(ui_14H_SetColor(0x14, 0x15, 0x16, 0x17)),
         RUN(bridge()->set(DeviceBridge::Set::Color, {0x14, 0x15, 0x16, 0x17}))},
        {"ui_80H_GetFWVersion", GET(ui_80H_GetFWVersion()), GET(bridge()->ui_80H_GetFWVersion())},
        {"ui_81H_GetReportRate", GET(ui_81H_GetReportRate()),
         GET(bridge()->ui_81H_GetReportRate())},
        {"ui_82H_GetCurrentProfile", GET(ui_82H_GetCurrentProfile()),
         GET(bridge()->ui_82H_GetCurrentProfile())},
        {"ui_83H_GetKeyboardoption", GET(ui_83H_GetKeyboardoption()),
         GET(bridge()->ui_83H_GetKeyboardoption())},
        {"ui_84H_GetButtonSensitivity", GET(ui_84H_GetButtonSensitivity()),
         GET(bridge()->ui_84H_GetButtonSensitivity())},
        {"ui_88H_GetLEDType", GET(ui_88H_GetLEDType()), GET(bridge()->ui_88H_GetLEDType())},
        {"ui_89H_GetKeyboardMode", GET(ui_89H_GetKeyboardMode()),
         GET(bridge()->ui_89H_GetKeyboardMode())},
        {"ui_8BH_GetCurrentDPIStage", GET(ui_8BH_GetCurrentDPIStage()),
         GET(bridge()->ui_8BH_GetCurrentDPIStage())},
        {"ui_8DH_GetKeyMatrix", GET(ui_8DH_GetKeyMatrix()), GET(bridge()->ui_8DH_GetKeyMatrix())},
        {"ui_8DH_GetRGBLedEffect", GET(ui_8DH_GetRGBLedEffect()),
         GET(bridge()->ui_8DH_GetRGBLedEffect())},
        {"ui_8EH_GetKeyOnOff", GET(ui_8EH_GetKeyOnOff()), GET(bridge()->ui_8EH_GetKeyOnOff())},
        {"ui_90H_GetLED8StageColor", GET(ui_90H_GetLED8StageColor(1)),
         GET(bridge()->ui_90H_GetLED8StageColor(1))},
        {"ui_91H_GetMacroKey", GET(ui_91H_GetMacroKey(6)), GET(bridge()->ui_91H_GetMacroKey(6))},
        {"ui_91H_GetDPISet", GET(ui_91H_GetDPISet()), GET(bridge()->ui_91H_GetDPISet())},
        {"ui_91H_SyncDPI", GET(ui_91H_SyncDPI()), GET(bridge()->ui_91H_SyncDPI())},
        {"ui_92H_GetUserPicture", GET(ui_92H_GetUserPicture(2)),
         GET(bridge()->ui_92H_GetUserPicture(2))},
        {"ui_92H_GetKeyMatrix", GET(ui_92H_GetKeyMatrix()), GET(bridge()->ui_92H_GetKeyMatrix())},
        {"ui_93H_GetMacroKey", GET(ui_93H_GetMacroKey(11)), GET(bridge()->ui_93H_GetMacroKey(11))},
        {"ui_94H_GetColor", GET(ui_94H_GetColor(3)), GET(bridge()->ui_94H_GetColor(3))},
        {"getSensorType", GET(getSensorType()), GET(bridge()->getSensorType())},
        {"chkIsLogoLedWork", GET(chkIsLogoLedWork()), GET(bridge()->chkIsLogoLedWork())},

        // localization
        {"chkLanguages", GET(chkLanguages()), GET(localization()->languages())},
        {"getGlobalStrings", GET(getGlobalStrings("031000")),
         GET(localization()->globalStrings("031000"))},
        {"getProductLayoutStrings_Q7", GET(getProductLayoutStrings_Q7("042000")),
         GET(localization()->productLayoutStrings("042000"))},
        {"getLanguageName", GET(getLanguageName("037000")),
         [](myQQuickView&) { return QVariant(Localization::nativeName("037000")); }},

        // pointer settings
        {"getMsgAns_FoolProofing", GET(getMsgAns_FoolProofing()),
         CALL(StorePrompts::confirmFoolProofing(*v.pointer())), nullptr,
         [](Fixture& f) { f.dialogs.nextConfirm = true; }},
        {"setScrollPinSwap", RUN(setScrollPinSwap(false)), RUN(pointer()->setScrollPinSwap(false))},
        {"getScrollPinSwap", GET(getScrollPinSwap()), GET(pointer()->getScrollPinSwap())},
        {"setCursorSpeed", RUN(setCursorSpeed(6)), RUN(pointer()->setCursorSpeed(6))},
        {"getCursorSpeed", GET(getCursorSpeed()), GET(pointer()->getCursorSpeed())},
        {"setVerticalScrollLines", RUN(setVerticalScrollLines(4)),
         RUN(pointer()->setVerticalScrollLines(4))},
        {"getVerticalScrollLines", GET(getVerticalScrollLines()),
         GET(pointer()->getVerticalScrollLines())},
        {"setDoubleClickSpeed", RUN(setDoubleClickSpeed(2)),
         RUN(pointer()->setDoubleClickSpeed(2))},
        {"getDoubleClickSpeed", GET(getDoubleClickSpeed()), GET(pointer()->getDoubleClickSpeed())},
        {"getUnappliedPointerSettings", GET(getUnappliedPointerSettings()),
         GET(pointer()->unappliedSettings())},

        // sound effects
        {"setEnableAudio", RUN(setEnableAudio(false)), RUN(sounds()->setEnabled(false))},
        {"playMedia_Index", RUN(playMedia_Index(3)), RUN(sounds()->playIndex(3))},
        {"playMedia_Background", RUN(playMedia_Background()), RUN(sounds()->playBackground())},
        {"clearAllMedia", RUN(clearAllMedia()), RUN(sounds()->clearAll()), nullptr,
         [](Fixture& f) { f.view->sounds()->playIndex(2); }},
    };
}

#undef GET
#undef RUN

} // namespace

class TestViewForwarding : public QObject
{
    Q_OBJECT

private slots:
    void everySlotReachesItsService()
    {
        // Every row runs, and every fault is told, before the verdict.
        QStringList faults;
        for (const Row& row : rows()) {
            const QString name = QString::fromLatin1(row.name);
            Fixture f;
            QVERIFY2(f.setUp(), row.name);
            if (row.prepare)
                row.prepare(f);
            f.forget();
            const QStringList before = observe(f, QVariant());

            f.forget();
            const QVariant viaView = row.viaView(*f.view);
            const QStringList seenViaView = observe(f, viaView);
            if (row.undo)
                row.undo(f, viaView);
            f.forget();
            const QVariant direct = row.direct(*f.view);
            const QStringList seenDirect = observe(f, direct);

            if (seenViaView == before)
                faults << name + ": the call left no trace";
            for (int i = 0; i < qMax(seenViaView.size(), seenDirect.size()); ++i) {
                if (seenViaView.value(i) != seenDirect.value(i)) {
                    faults << name + ": through the view " + seenViaView.value(i) +
                                  "\n    directly " + seenDirect.value(i);
                    break;
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // Every published slot of the view host appears in the table above, or is one of those
    // left out on purpose: the start calls and the notice of a page made after start (they
    // reach the documents and the accessibility tree; the view host's own tests and the
    // end-to-end drivers cover them), the picture sync (it needs a transport), and the acceleration
    // pair, which acts on the desktop session the tests run in and keeps nothing to compare.
    void theTableCoversEverySlot()
    {
        QSet<QByteArray> listed{"initUI", "runUI",           "announceNewItem",
                                "syncFW", "setAcceleration", "getAcceleration"};
        // The undo slots hold the view's own UndoKeeper (tst_undokeeper), and askUnapplied is
        // a question box: neither forwards to a service of the table.
        listed.unite({"keepForUndo", "sealUndo", "undoLastAction", "dropUndo", "askUnapplied"});
        for (const Row& row : rows())
            listed.insert(row.name);
        const QMetaObject& mo = myQQuickView::staticMetaObject;
        QStringList missing;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            const QMetaMethod m = mo.method(i);
            if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Public &&
                !listed.contains(m.name()))
                missing << m.name();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }
};

QTEST_MAIN(TestViewForwarding)
#include "tst_viewforwarding.moc"
