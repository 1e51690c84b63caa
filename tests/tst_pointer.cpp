/*
 * Tests how pointer settings turn a slider step into a session value and a stored profile step,
 * how the wheel swap rewrites one bit of the mouse's function option, how the last-left-button
 * prompt is asked, and the X11 session helpers that need no server. Each test gets a fresh
 * temporary directory, profile store, recording session back-end, settings object and wire fixture
 * from init, with scripted dialogs installed. The settings object reads the store, drives the
 * recording back-end and sends device commands through the fixture's hid, so the tests check all
 * three after a single call.
 */
#include "commandfixture.h"
#include "pointersettings.h"
#include "profilestore.h"
#include "recordingpointersystem.h"
#include "scripteddialogs.h"
#include "storeprompts.h"
#include "wirefixture.h"
#include "x11pointersystem.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

using Slider = PointerSettings::Slider;
constexpr Slider Speed = Slider::CursorSpeed;
constexpr Slider Lines = Slider::WheelLines;
constexpr Slider DoubleClick = Slider::DoubleClick;

// Where a slider is kept and what of the session it sets.
struct SliderApi {
    // Profile key the slider's step is kept under; sliders reads it back from the store as an
    // unsigned step.
    const char* key;
    // Pointer-to-member into the recording back-end, so applied() reads whichever field that
    // slider's setter wrote.
    int RecordingPointerSystem::*applied;
};

// Indexes the table by the enum's integer value, so the entries must stay in the enum's order and
// only these three sliders are valid arguments.
const SliderApi& apiOf(Slider s)
{
    static const SliderApi apis[] = {
        {"sensor/cursorSpeed_Q7", &RecordingPointerSystem::speed},
        {"sensor/verticalScrollLines_Q7", &RecordingPointerSystem::lines},
        {"sensor/doubleClickSpeed_Q7", &RecordingPointerSystem::doubleClickMs},
    };
    return apis[int(s)];
}

} // namespace

// Lets the enums be data-table columns for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Slider)
Q_DECLARE_METATYPE(PointerSystem::Setting)

class TstPointer : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProfileStore> m_store;
    std::unique_ptr<PointerSettings> m_pointer;
    RecordingPointerSystem* m_system = nullptr; // owned by m_pointer
    std::unique_ptr<WireFixture> m_wire;
    // Texts the settings object asks for by index; value() gives an empty string past the end,
    // which foolProofingWithoutLanguage relies on after clearing the list. Index 4 is the prompt's
    // title and 5 its text.
    QStringList m_messages;
    // Answers and counts prompts instead of showing boxes; reset in init so counts never carry
    // over between tests.
    ScriptedDialogs m_dialogs;

    void set(Slider s, uint step) { m_pointer->setStep(s, step); }
    uint get(Slider s) { return m_pointer->step(s); }
    // Dereferences the member pointer from apiOf on the recording back-end.
    int applied(Slider s) const { return m_system->*apiOf(s).applied; }

private slots:
    // The back-end is made raw and handed to the settings object, which owns it; m_system keeps
    // only an observing pointer.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        m_store.reset(new ProfileStore(m_dir->path()));
        m_system = new RecordingPointerSystem;
        m_messages =
            QStringList{"m0", "m1", "m2", "m3", "Warning %1", "Remove the last left button?"};
        m_pointer.reset(new PointerSettings(m_store.get(), m_system,
                                            [this](int i) { return m_messages.value(i); }));
        m_wire.reset(new WireFixture);
        m_pointer->setHid(&m_wire->hid);
        m_dialogs = ScriptedDialogs();
        Dialogs::install(&m_dialogs);
    }
    // Dialogs are uninstalled first, and the settings object goes before the store and wire it
    // holds pointers into; the directory goes last because the store lives in it.
    void cleanup()
    {
        Dialogs::install(nullptr);
        m_pointer.reset();
        m_store.reset();
        m_wire.reset();
        m_dir.reset();
    }

    // Worked values: speed is twice the step with step 0 raised to 1, lines is step plus one,
    // double-click is 900 minus 70 per step (5 gives 550). Steps past 10 are clamped before
    // storing, so 13 keeps 10 and gives 200 rather than a negative time, and 4000000000 keeps 10.
    void sliders_data()
    {
        QTest::addColumn<Slider>("slider");
        QTest::addColumn<uint>("step");
        QTest::addColumn<int>("value"); // handed to the system
        QTest::addColumn<uint>("kept"); // step in the profile

        QTest::newRow("speed step 0 is 1, not 0") << Speed << 0u << 1 << 0u;
        QTest::newRow("speed step 1") << Speed << 1u << 2 << 1u;
        QTest::newRow("speed step 5 unscaled") << Speed << 5u << 10 << 5u;
        QTest::newRow("speed step 10") << Speed << 10u << 20 << 10u;
        QTest::newRow("speed step past the slider") << Speed << 11u << 20 << 10u;
        QTest::newRow("lines step 0 is one line") << Lines << 0u << 1 << 0u;
        QTest::newRow("lines step 2") << Lines << 2u << 3 << 2u;
        QTest::newRow("lines step 10") << Lines << 10u << 11 << 10u;
        QTest::newRow("lines step past the slider") << Lines << 4000000000u << 11 << 10u;
        QTest::newRow("double-click step 0 slowest") << DoubleClick << 0u << 900 << 0u;
        QTest::newRow("double-click step 5") << DoubleClick << 5u << 550 << 5u;
        QTest::newRow("double-click step 10 fastest") << DoubleClick << 10u << 200 << 10u;
        QTest::newRow("double-click step 13 not negative") << DoubleClick << 13u << 200 << 10u;
    }
    // One setStep must make exactly one call on the back-end, store the clamped step and leave the
    // device untouched.
    void sliders()
    {
        QFETCH(Slider, slider);
        QFETCH(uint, step);
        QFETCH(int, value);
        QFETCH(uint, kept);

        set(slider, step);

        QCOMPARE(applied(slider), value);
        QCOMPARE(m_store->value(apiOf(slider).key).toUInt(), kept);
        QCOMPARE(get(slider), kept);
        QCOMPARE(m_system->setCalls, 1);
        // The session's, not the mouse's: nothing goes to the device.
        QVERIFY(m_wire->exchanges().isEmpty());
    }

    void systemRefuses_data()
    {
        QTest::addColumn<Slider>("slider");
        QTest::addColumn<QString>("message");
        QTest::newRow("speed") << Speed << "setCursorSpeed Failed";
        QTest::newRow("lines") << Lines << "setVerticalScrollLines Failed";
        QTest::newRow("double-click") << DoubleClick << "setDoubleClickSpeed Failed";
    }
    // With refuse set the back-end's setter fails and a debug message names it; ignoreMessage both
    // silences it and makes the test fail if it never appears.
    void systemRefuses()
    {
        QFETCH(Slider, slider);
        QFETCH(QString, message);
        m_system->refuse = true;

        QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        set(slider, 7);

        // The step stays for the page even though the session did not take it.
        QCOMPARE(get(slider), 7u);
    }

    // Profile slot 4 has never been written, so every getter falls back to 0 or false; switching
    // back to slot 0 shows the values were kept per slot.
    void gettersAnswerFromTheCurrentSlot()
    {
        m_pointer->setStep(Speed, 3);
        m_pointer->setWheelSwapped(true);
        QVERIFY(m_store->setCurrentProfile(4));

        // A slot without the keys.
        QCOMPARE(m_pointer->step(Speed), 0u);
        QCOMPARE(m_pointer->step(Lines), 0u);
        QCOMPARE(m_pointer->step(DoubleClick), 0u);
        QCOMPARE(m_pointer->wheelSwapped(), false);

        QVERIFY(m_store->setCurrentProfile(0));
        QCOMPARE(m_pointer->step(Speed), 3u);
        QCOMPARE(m_pointer->wheelSwapped(), true);
        // The getters never ask the session.
        m_system->refuse = true;
        // Would still fail to match if the getter went to the refusing session instead of the
        // profile.
        QCOMPARE(m_pointer->step(Speed), 3u);
    }

    // Swap is bit 6 (0x40) of the first option: 0x81 | 0x40 gives 0xC1, 0xFF with the bit cleared
    // gives 0xBF, and the other bits are always copied through.
    void scrollPinSwap_data()
    {
        QTest::addColumn<bool>("swap");
        QTest::addColumn<uchar>("readOption1");
        QTest::addColumn<uchar>("sentOption1");

        QTest::newRow("swap on sets bit 6") << true << uchar(0x81) << uchar(0xC1);
        QTest::newRow("swap off clears bit 6") << false << uchar(0xC1) << uchar(0x81);
        QTest::newRow("swap on when already on") << true << uchar(0xC1) << uchar(0xC1);
        QTest::newRow("swap off keeps the other bits") << false << uchar(0xFF) << uchar(0xBF);
        QTest::newRow("swap on from nothing") << true << uchar(0x00) << uchar(0x40);
    }
    void scrollPinSwap()
    {
        QFETCH(bool, swap);
        QFETCH(uchar, readOption1);
        QFETCH(uchar, sentOption1);
        // The mouse holds sensor type 3, rate 2 and the two options.
        m_wire->hid.hid_03H_SetFunctionOption(3, 2, readOption1, 0x5A);
        // Forgets the priming exchange so only what setWheelSwapped sends is counted.
        m_wire->clear();

        m_pointer->setWheelSwapped(swap);

        QCOMPARE(m_pointer->wheelSwapped(), swap);
        // Read first (function option, rate), then written back.
        QCOMPARE(m_wire->commands(), QList<QByteArray>({"83", "81", "03"}));
        // For the first row the written block starts 03 03 02 C1 5A.
        const QList<WireFixture::Sent> sent = m_wire->sets();
        // Type, rate and the second option go back as read.
        QCOMPARE(sent[0].block.left(5).toHex(),
                 (QByteArray::fromHex("030302") + char(sentOption1) + QByteArray::fromHex("5a"))
                     .toHex());
        // The fixture's firmware model must hold the new option, proving the write landed and not
        // just that it was sent.
        QCOMPARE(m_wire->firmware.real().functionOption1(), sentOption1);
    }

    // When reads fail nothing is written, since writing would replace the mouse's type, rate and
    // options with the zeros of the failed reads.
    void scrollPinSwapWithoutDeviceAnswer()
    {
        // The mouse refuses every command, so both reads fail.
        m_wire->mouse.setWriteErrors(true);
        QTest::ignoreMessage(QtDebugMsg, "setScrollPinSwap Failed");

        m_pointer->setWheelSwapped(true);

        // Kept for the page; the zeros of the failed reads are not written to the mouse.
        QCOMPARE(m_pointer->wheelSwapped(), true);
        const QList<WireFixture::Exchange> ran = m_wire->exchanges();
        // Exactly the two reads, each failed and neither a set.
        QCOMPARE(ran.size(), 2);
        for (const WireFixture::Exchange& e : ran)
            QVERIFY2(!e.isSet && !e.ok, qPrintable(QString::number(e.command, 16)));
    }

    void foolProofing_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    // The title is compared with "Warning %1" as given, so the prompt passes the text on without
    // filling the placeholder.
    void foolProofing()
    {
        QFETCH(bool, answer);
        m_dialogs.nextConfirm = answer;

        QCOMPARE(StorePrompts::confirmFoolProofing(*m_pointer), answer);
        QCOMPARE(m_dialogs.confirms, 1);
        QCOMPARE(m_dialogs.lastTitle, QString("Warning %1"));
        QCOMPARE(m_dialogs.lastText, QString("Remove the last left button?"));
    }

    // The program's own confirmation box, answered the way a person would. Cancel is its
    // default and escape button, so an Enter or Escape typed by accident keeps the last
    // left button; only OK confirms.
    void foolProofingRealBox_data()
    {
        QTest::addColumn<int>("key"); // 0: OK is clicked
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Return") << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("OK clicked") << 0 << true;
    }
    // Shows the real box: confirmFoolProofing blocks in the box's own event loop, so a 10 ms timer
    // polls for the active modal widget and answers from inside that loop.
    void foolProofingRealBox()
    {
        QFETCH(int, key);
        QFETCH(bool, confirmed);
        // Without scripted dialogs the program's own message box is used.
        Dialogs::install(nullptr);

        struct Seen {
            bool box = false, stuck = false;
            QString defaultText, escapeText, title, text;
        } seen;
        QElapsedTimer clock;
        clock.start();
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                // Gives up polling after five seconds so a missing box cannot leave the timer
                // running; seen.box then stays false.
                if (clock.elapsed() > 5000)
                    answer.stop(); // no box came; the checks below say so
                return;
            }
            if (seen.box) {
                // Still open after its answer: close it, so the call returns and fails.
                if (clock.elapsed() > 3000) {
                    seen.stuck = true;
                    box->done(QMessageBox::Cancel);
                }
                return;
            }
            seen.box = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            if (box->defaultButton())
                seen.defaultText = box->defaultButton()->text();
            if (box->escapeButton())
                seen.escapeText = box->escapeButton()->text();
            // Keys go to the focused button when there is one, as a typed key would; with no key
            // OK is clicked directly.
            if (key)
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key));
            else
                box->button(QMessageBox::Ok)->click();
        });
        answer.start();
        const bool result = StorePrompts::confirmFoolProofing(*m_pointer);
        answer.stop();

        QVERIFY(seen.box);
        QVERIFY(!seen.stuck);
        QCOMPARE(result, confirmed);
        // Takes the Cancel text from a throwaway box so the comparison follows the platform's
        // button text instead of a fixed string.
        const QString cancel = QMessageBox().addButton(QMessageBox::Cancel)->text();
        QCOMPARE(seen.defaultText, cancel);
        QCOMPARE(seen.escapeText, cancel);
        QCOMPARE(seen.title, QString("Warning %1"));
        QCOMPARE(seen.text, QString("Remove the last left button?"));
    }

    // With no language texts the title is empty, yet the scripted answer is still returned.
    void foolProofingWithoutLanguage()
    {
        m_messages.clear();
        m_dialogs.nextConfirm = true;
        QCOMPARE(StorePrompts::confirmFoolProofing(*m_pointer), true);
        QCOMPARE(m_dialogs.lastTitle, QString());
    }

    void acceleration_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("setMessage");
        QTest::addColumn<bool>("got");

        QTest::newRow("on") << true << false << QString() << true;
        QTest::newRow("off") << false << false << QString() << false;
        QTest::newRow("refused") << true << true << "setAcceleration Failed" << false;
    }
    // The back-end starts at the opposite of the wanted state, so reading back the wanted state
    // proves the set reached it. When refused, both the set and the read fail and the read reports
    // false.
    void acceleration()
    {
        QFETCH(bool, on);
        QFETCH(bool, refuse);
        QFETCH(QString, setMessage);
        QFETCH(bool, got);
        m_system->accel = !on;
        m_system->refuse = refuse;

        if (!setMessage.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(setMessage));
        m_pointer->setAcceleration(on);
        if (refuse)
            QTest::ignoreMessage(QtDebugMsg, "getAcceleration Failed");
        QCOMPARE(m_pointer->acceleration(), got);
        // Acceleration belongs to the session, not the profile.
        QVERIFY(m_store->current()->allKeys().isEmpty());
    }

    // Without a store the step still reaches the session (4 gives 8), but nothing is kept: the
    // getters report defaults and the prompt answers false without asking.
    void withoutProfileStore()
    {
        auto* system = new RecordingPointerSystem;
        PointerSettings pointer(nullptr, system, {});
        pointer.setHid(&m_wire->hid);
        pointer.setStep(Speed, 4);
        QCOMPARE(system->speed, 8);
        QCOMPARE(pointer.step(Speed), 0u);
        QCOMPARE(pointer.wheelSwapped(), false);
        QCOMPARE(StorePrompts::confirmFoolProofing(pointer), false);
    }

    // A back-end given by its source is made when the session is first used, once: reading
    // a page's steps (profile only) does not make it; each kind of first use does.
    void systemMadeOnFirstUse_data()
    {
        QTest::addColumn<int>("use");
        QTest::newRow("slider set") << 0;
        QTest::newRow("acceleration read") << 1;
        QTest::newRow("unapplied settings asked") << 2;
    }
    // The source counts how often it is called; two rounds of the same use must still make one
    // back-end, and reading steps before that must make none.
    void systemMadeOnFirstUse()
    {
        QFETCH(int, use);
        int made = 0;
        RecordingPointerSystem* system = nullptr;
        PointerSettings pointer(m_store.get(), nullptr, {});
        pointer.setSystemSource([&] {
            ++made;
            return system = new RecordingPointerSystem;
        });
        QCOMPARE(pointer.step(Speed), 0u);
        QCOMPARE(pointer.wheelSwapped(), false);
        QCOMPARE(made, 0);
        for (int round = 0; round < 2; ++round) {
            if (use == 0)
                pointer.setStep(Speed, 4);
            else if (use == 1)
                pointer.acceleration();
            else
                QCOMPARE(pointer.unappliedSettings(), QStringList());
        }
        QCOMPARE(made, 1);
        QCOMPARE(pointer.system(), system);
        if (use == 0)
            QCOMPARE(system->speed, 8);
    }

    // Runs the swap through the command layer's real encoding with two queued answers: the
    // function-option read and the rate read. The third feature block sent is the write, carrying
    // type 1, rate 2, option1 0x81 with bit 6 set as 0xC1, and option2 5 as read.
    void scrollPinSwapOverTheWire()
    {
        using T = RecordingBackend::Transfer;
        CommandFixture f(CommandFixture::Mouse);
        m_pointer->setHid(&f.hid);
        f.queueAnswer(QByteArray::fromHex("8301028105")); // type 1, option1 0x81, option2 5
        f.queueAnswer(QByteArray::fromHex("8102"));       // rate 2 (500 Hz)

        m_pointer->setWheelSwapped(true);
        QVERIFY(f.hid.waitForIdle(5000));

        const QList<QByteArray> blocks = f.wire(T::SendFeature);
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(blocks.at(2), QByteArray::fromHex("00030102c105000033"));
    }

    // --- the X11 session implementation, where it needs no server ---

    void libinputSpeed_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("accelSpeed");
        QTest::newRow("slowest") << 1 << -1.0;
        QTest::newRow("unscaled") << 10 << 0.0;
        QTest::newRow("fastest") << 20 << 1.0;
        QTest::newRow("between unscaled and fastest") << 15 << 0.5;
        QTest::newRow("below the range") << 0 << -1.0;
        QTest::newRow("above the range") << 40 << 1.0;
    }
    // Maps the 1 to 20 speed onto libinput's -1 to 1 range with 10 at 0 and 15 at 0.5; speeds
    // outside 1 to 20 clamp to the ends.
    void libinputSpeed()
    {
        QFETCH(int, speed);
        QFETCH(double, accelSpeed);
        QCOMPARE(LinuxPointerSystem::libinputSpeedFor(speed), accelSpeed);
    }

    // Passes through float as the server would hold it, and each of the 20 speeds must map back to
    // itself despite the rounding.
    void libinputSpeedRoundTrip()
    {
        for (int speed = 1; speed <= 20; ++speed) {
            const float onTheServer = float(LinuxPointerSystem::libinputSpeedFor(speed));
            QCOMPARE(LinuxPointerSystem::speedForLibinput(onTheServer), speed);
        }
    }

    // The profile holds one byte per profile: adaptive is a 1 in the first byte, flat a 1 in the
    // second. Any other byte set is cleared, and the array's length is kept.
    void libinputAccelProfile_data()
    {
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("flat to adaptive")
            << QByteArray::fromHex("0001") << true << QByteArray::fromHex("0100");
        QTest::newRow("adaptive to flat")
            << QByteArray::fromHex("0100") << false << QByteArray::fromHex("0001");
        QTest::newRow("custom profile left for adaptive, length kept")
            << QByteArray::fromHex("000001") << true << QByteArray::fromHex("010000");
        QTest::newRow("custom profile left for flat")
            << QByteArray::fromHex("000001") << false << QByteArray::fromHex("000100");
    }
    void libinputAccelProfile()
    {
        QFETCH(QByteArray, current);
        QFETCH(bool, on);
        QFETCH(QByteArray, written);
        QCOMPARE(LinuxPointerSystem::accelProfileFor(current, on), written);
    }

    void unappliedSettings_data()
    {
        QTest::addColumn<QList<PointerSystem::Setting>>("lacking");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QStringList>("unapplied");
        using S = PointerSystem::Setting;
        QTest::newRow("all apply") << QList<S>{} << false << QStringList{} << QStringList{};
        QTest::newRow("no place for wheel lines, nothing changed yet")
            << QList<S>{S::WheelLines} << false << QStringList{}
            << QStringList{"verticalScrollLines"};
        QTest::newRow("no place for any, in the page's order")
            << QList<S>{S::Acceleration, S::DoubleClick, S::WheelLines, S::Speed} << false
            << QStringList{}
            << QStringList{"cursorSpeed", "verticalScrollLines", "doubleClickSpeed",
                           "acceleration"};
        QTest::newRow("refused changes")
            << QList<S>{} << true << QStringList{"speed", "acceleration"}
            << QStringList{"cursorSpeed", "acceleration"};
        QTest::newRow("a change that applied counts over the desktop's word")
            << QList<S>{S::DoubleClick} << false << QStringList{"double-click"} << QStringList{};
    }
    // Lacking settings make the back-end report no place for them, and refuse makes changes fail.
    // The list always follows the page's order, whatever order the lacking set was filled in. A
    // change that applied removes its setting even when the back-end says it lacks a place for it.
    void unappliedSettings()
    {
        QFETCH(QList<PointerSystem::Setting>, lacking);
        QFETCH(bool, refuse);
        QFETCH(QStringList, change);
        QFETCH(QStringList, unapplied);
        for (PointerSystem::Setting s : lacking)
            m_system->lacking.insert(int(s));
        m_system->refuse = refuse;
        // Matches the one failure message from the refused speed change; the acceleration failure
        // is expected separately below.
        if (refuse)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Failed$"));
        if (change.contains("speed"))
            m_pointer->setStep(Speed, 4);
        if (change.contains("double-click"))
            m_pointer->setStep(DoubleClick, 4);
        if (change.contains("acceleration")) {
            QTest::ignoreMessage(QtDebugMsg, "setAcceleration Failed");
            m_pointer->setAcceleration(false);
        }
        QCOMPARE(m_pointer->unappliedSettings(), unapplied);
    }

    // A refused change is listed until a later change of the same setting applies.
    void aRefusalIsForgottenWhenTheNextChangeApplies()
    {
        m_system->refuse = true;
        QTest::ignoreMessage(QtDebugMsg, "setVerticalScrollLines Failed");
        m_pointer->setStep(Lines, 3);
        QCOMPARE(m_pointer->unappliedSettings(), QStringList{"verticalScrollLines"});
        m_system->refuse = false;
        m_pointer->setStep(Lines, 4);
        QCOMPARE(m_pointer->unappliedSettings(), QStringList{});
    }

    // No server answers on this display name: setters report failure but remember the value, and
    // getters report failure while still filling in the remembered value, 14, 5, 340 and false.
    void noDisplayKeepsValues()
    {
        // A display that does not exist: everything is kept and reported as not applied.
        LinuxPointerSystem system(":64999");
        QVERIFY(!system.hasDisplay());
        QVERIFY(!system.setCursorSpeed(14));
        QVERIFY(!system.setWheelScrollLines(5));
        QVERIFY(!system.setDoubleClickTime(340));
        QVERIFY(!system.setAcceleration(false));
        int v = 0;
        bool on = true;
        QVERIFY(!system.cursorSpeed(&v));
        QCOMPARE(v, 14);
        QVERIFY(!system.wheelScrollLines(&v));
        QCOMPARE(v, 5);
        QVERIFY(!system.doubleClickTime(&v));
        QCOMPARE(v, 340);
        QVERIFY(!system.acceleration(&on));
        QCOMPARE(on, false);
    }
};

// Builds the test's main, which runs each private slot with init before and cleanup after it.
QTEST_MAIN(TstPointer)
#include "tst_pointer.moc"
