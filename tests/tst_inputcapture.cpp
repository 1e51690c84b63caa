// The translation of captured input: scan codes with their flags to keyboard usages, the
// key-down state that passes on only changes, the mouse button codes, the X keycode and
// button conversion, and the window fallback.
#include "inputcapture.h"
#include "x11inputsource.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QWindow>
#include <QtTest>

namespace
{

// One key event in the form the capture's keyEvent takes it: press or release, the scan code, the
// extended flag, and whether Alt is held.
struct KeyIn {
    bool down;
    uint scan;
    bool ext;
    bool alt;
};

using KeyOut = QPair<int, bool>; // usage, isDown

// What the mouse callback reported: the button code, press or release, and the position exactly as
// it was passed in.
struct ButtonOut {
    uint code;
    bool down;
    int x, y;
};

// Collects every callback in arrival order, so a test compares whole sequences at once, including
// the absence of a callback.
struct Recorder {
    QList<KeyOut> keys;
    QList<ButtonOut> buttons;

    // The callbacks are plain function pointers with a context pointer; the context is the
    // Recorder registered in attach, cast back here. The usage arrives as uchar and is widened to
    // int in KeyOut.
    static void onKey(uchar usage, bool isDown, void* context)
    {
        static_cast<Recorder*>(context)->keys.append({usage, isDown});
    }
    static void onButton(uint code, bool isDown, int x, int y, void* context)
    {
        static_cast<Recorder*>(context)->buttons.append({code, isDown, x, y});
    }
    // Registers both callbacks with this Recorder as the context. A capture with nothing attached
    // still runs, as unsetReceiverDropsButKeepsState relies on.
    void attach(InputCapture& capture)
    {
        capture.setKeyboardCallback(&Recorder::onKey, this);
        capture.setMouseCallback(&Recorder::onButton, this);
    }
};

// Builds a press event. The extended flag and Alt default to false, so most rows name only the
// scan code.
KeyIn press(uint scan, bool ext = false, bool alt = false)
{
    return {true, scan, ext, alt};
}
KeyIn release(uint scan, bool ext = false, bool alt = false)
{
    return {false, scan, ext, alt};
}

} // namespace

// Every key the capture knows, written out here from the USB HID usage tables (keyboard
// page 07) and the make codes of PC scan code set 1 (an E0 prefix is the extended flag),
// independently of the program's own table. Three keys follow the flag convention of the
// capture sources rather than the raw prefixes, as the sources report them: Num Lock comes
// with the extended flag and Pause without it (Pause's E1 1D 45 ends in Num Lock's code),
// and right Shift carries the extended flag so it is told from left Shift. Right GUI
// (E0 5C) is not reported.
struct ScanRow {
    // Also used as the QTest row name, so a failing row reads as a key name.
    const char* name; // as the usage table names it
    uint scan;
    bool ext;
    int usage;
};
// Each row is checked through usageFor and through keyEvent. Its (scan, ext) pairs are also the
// only ones unlistedScanCodesGiveNothing allows to have a usage. Scan codes 0x45 and 0x46 each
// appear twice, told apart only by the extended flag.
const ScanRow kScanTable[] = {
    {"a and A", 0x1E, false, 0x04},
    {"b and B", 0x30, false, 0x05},
    {"c and C", 0x2E, false, 0x06},
    {"d and D", 0x20, false, 0x07},
    {"e and E", 0x12, false, 0x08},
    {"f and F", 0x21, false, 0x09},
    {"g and G", 0x22, false, 0x0A},
    {"h and H", 0x23, false, 0x0B},
    {"i and I", 0x17, false, 0x0C},
    {"j and J", 0x24, false, 0x0D},
    {"k and K", 0x25, false, 0x0E},
    {"l and L", 0x26, false, 0x0F},
    {"m and M", 0x32, false, 0x10},
    {"n and N", 0x31, false, 0x11},
    {"o and O", 0x18, false, 0x12},
    {"p and P", 0x19, false, 0x13},
    {"q and Q", 0x10, false, 0x14},
    {"r and R", 0x13, false, 0x15},
    {"s and S", 0x1F, false, 0x16},
    {"t and T", 0x14, false, 0x17},
    {"u and U", 0x16, false, 0x18},
    {"v and V", 0x2F, false, 0x19},
    {"w and W", 0x11, false, 0x1A},
    {"x and X", 0x2D, false, 0x1B},
    {"y and Y", 0x15, false, 0x1C},
    {"z and Z", 0x2C, false, 0x1D},
    {"1 and !", 0x02, false, 0x1E},
    {"2 and @", 0x03, false, 0x1F},
    {"3 and #", 0x04, false, 0x20},
    {"4 and $", 0x05, false, 0x21},
    {"5 and %", 0x06, false, 0x22},
    {"6 and ^", 0x07, false, 0x23},
    {"7 and &", 0x08, false, 0x24},
    {"8 and *", 0x09, false, 0x25},
    {"9 and (", 0x0A, false, 0x26},
    {"0 and )", 0x0B, false, 0x27},
    {"Return (ENTER)", 0x1C, false, 0x28},
    {"ESCAPE", 0x01, false, 0x29},
    {"DELETE (Backspace)", 0x0E, false, 0x2A},
    {"Tab", 0x0F, false, 0x2B},
    {"Spacebar", 0x39, false, 0x2C},
    {"- and _", 0x0C, false, 0x2D},
    {"= and +", 0x0D, false, 0x2E},
    {"[ and {", 0x1A, false, 0x2F},
    {"] and }", 0x1B, false, 0x30},
    {"\\ and |", 0x2B, false, 0x31},
    {"; and :", 0x27, false, 0x33},
    {"' and \"", 0x28, false, 0x34},
    {"Grave Accent and Tilde", 0x29, false, 0x35},
    {", and <", 0x33, false, 0x36},
    {". and >", 0x34, false, 0x37},
    {"/ and ?", 0x35, false, 0x38},
    {"Caps Lock", 0x3A, false, 0x39},
    {"F1", 0x3B, false, 0x3A},
    {"F2", 0x3C, false, 0x3B},
    {"F3", 0x3D, false, 0x3C},
    {"F4", 0x3E, false, 0x3D},
    {"F5", 0x3F, false, 0x3E},
    {"F6", 0x40, false, 0x3F},
    {"F7", 0x41, false, 0x40},
    {"F8", 0x42, false, 0x41},
    {"F9", 0x43, false, 0x42},
    {"F10", 0x44, false, 0x43},
    {"F11", 0x57, false, 0x44},
    {"F12", 0x58, false, 0x45},
    {"PrintScreen", 0x37, true, 0x46},
    {"Scroll Lock", 0x46, false, 0x47},
    {"Pause", 0x45, false, 0x48},
    {"Pause as Break (E0 46)", 0x46, true, 0x48},
    {"Insert", 0x52, true, 0x49},
    {"Home", 0x47, true, 0x4A},
    {"PageUp", 0x49, true, 0x4B},
    {"Delete Forward", 0x53, true, 0x4C},
    {"End", 0x4F, true, 0x4D},
    {"PageDown", 0x51, true, 0x4E},
    {"RightArrow", 0x4D, true, 0x4F},
    {"LeftArrow", 0x4B, true, 0x50},
    {"DownArrow", 0x50, true, 0x51},
    {"UpArrow", 0x48, true, 0x52},
    {"Keypad Num Lock and Clear", 0x45, true, 0x53},
    {"Keypad /", 0x35, true, 0x54},
    {"Keypad *", 0x37, false, 0x55},
    {"Keypad -", 0x4A, false, 0x56},
    {"Keypad +", 0x4E, false, 0x57},
    {"Keypad ENTER", 0x1C, true, 0x58},
    {"Keypad 1 and End", 0x4F, false, 0x59},
    {"Keypad 2 and Down Arrow", 0x50, false, 0x5A},
    {"Keypad 3 and PageDn", 0x51, false, 0x5B},
    {"Keypad 4 and Left Arrow", 0x4B, false, 0x5C},
    {"Keypad 5", 0x4C, false, 0x5D},
    {"Keypad 6 and Right Arrow", 0x4D, false, 0x5E},
    {"Keypad 7 and Home", 0x47, false, 0x5F},
    {"Keypad 8 and Up Arrow", 0x48, false, 0x60},
    {"Keypad 9 and PageUp", 0x49, false, 0x61},
    {"Keypad 0 and Insert", 0x52, false, 0x62},
    {"Keypad . and Delete", 0x53, false, 0x63},
    {"Non-US \\ and |", 0x56, false, 0x64},
    {"Application", 0x5D, true, 0x65},
    {"F23", 0x6E, false, 0x72},
    {"LeftControl", 0x1D, false, 0xE0},
    {"LeftShift", 0x2A, false, 0xE1},
    {"LeftAlt", 0x38, false, 0xE2},
    {"Left GUI", 0x5B, true, 0xE3},
    {"RightControl", 0x1D, true, 0xE4},
    {"RightShift", 0x36, true, 0xE5},
    {"RightAlt", 0x38, true, 0xE6},
};

// Needed so event and expected lists can be QTest data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<KeyIn>)
Q_DECLARE_METATYPE(QList<KeyOut>)

class TestInputCapture : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void unsetReceiverDropsButKeepsState();
    void scanCodeTable_data();
    void scanCodeTable();
    void unlistedScanCodesGiveNothing();

    void buttons_data();
    void buttons();

    void xKeycodes_data();
    void xKeycodes();
    void xButtons_data();
    void xButtons();

    void windowFallback();
};

// Each row feeds a list of key events to a fresh capture and names the exact callbacks expected.
// Repeated presses of a held key and releases of keys not down must produce nothing.
void TestInputCapture::keys_data()
{
    QTest::addColumn<bool>("useNonUsHash");
    QTest::addColumn<QList<KeyIn>>("events");
    QTest::addColumn<QList<KeyOut>>("expected");

    // Shorthand for the extended flag, keeping rows on one line.
    const bool E = true;
    // Three presses of A while held give a single down; the release gives the single up.
    QTest::newRow("A held down, then released")
        << false << QList<KeyIn>{press(0x1E), press(0x1E), press(0x1E), release(0x1E)}
        << QList<KeyOut>{{0x04, true}, {0x04, false}};
    // A release with no matching press is not a change, so no callback runs.
    QTest::newRow("release never seen down")
        << false << QList<KeyIn>{release(0x1E)} << QList<KeyOut>{};
    QTest::newRow("keypad Enter") << false << QList<KeyIn>{press(0x1C, E)}
                                  << QList<KeyOut>{{0x58, true}};
    QTest::newRow("Enter") << false << QList<KeyIn>{press(0x1C)} << QList<KeyOut>{{0x28, true}};
    QTest::newRow("right Control")
        << false << QList<KeyIn>{press(0x1D, E)} << QList<KeyOut>{{0xE4, true}};
    QTest::newRow("left Control") << false << QList<KeyIn>{press(0x1D)}
                                  << QList<KeyOut>{{0xE0, true}};
    // 0x54 is not in the table on its own; only with Alt held does it become Print Screen (usage
    // 0x46).
    QTest::newRow("54 without Alt") << false << QList<KeyIn>{press(0x54)} << QList<KeyOut>{};
    QTest::newRow("54 with Alt is Print Screen")
        << false << QList<KeyIn>{press(0x54, false, true)} << QList<KeyOut>{{0x46, true}};
    // Both inputs map to usage 0x46 and share one key-down entry, so the Alt+54 press is a repeat
    // and the single release of 0x37 ends the key.
    QTest::newRow("Print Screen and Alt+54 share one state")
        << false << QList<KeyIn>{press(0x37, E), press(0x54, false, true), release(0x37, E)}
        << QList<KeyOut>{{0x46, true}, {0x46, false}};
    QTest::newRow("46 extended is Pause")
        << false << QList<KeyIn>{press(0x46, E)} << QList<KeyOut>{{0x48, true}};
    QTest::newRow("46 is Scroll Lock")
        << false << QList<KeyIn>{press(0x46)} << QList<KeyOut>{{0x47, true}};
    // The same code 0x45 gives Pause (0x48) plain and Num Lock (0x53) with the extended flag, as
    // the table comment describes.
    QTest::newRow("45 is Pause, 45 extended is Num Lock")
        << false << QList<KeyIn>{press(0x45), press(0x45, E)}
        << QList<KeyOut>{{0x48, true}, {0x53, true}};
    // Right Shift is listed only with the extended flag, so plain 0x36 gives no usage.
    QTest::newRow("36 without the extended flag")
        << false << QList<KeyIn>{press(0x36)} << QList<KeyOut>{};
    QTest::newRow("36 extended is right Shift")
        << false << QList<KeyIn>{press(0x36, E)} << QList<KeyOut>{{0xE5, true}};
    QTest::newRow("A with the extended flag")
        << false << QList<KeyIn>{press(0x1E, E)} << QList<KeyOut>{};
    QTest::newRow("Alt does not change other keys")
        << false << QList<KeyIn>{press(0x1E, false, true)} << QList<KeyOut>{{0x04, true}};
    // 0x11E has A's code 0x1E in its low byte, yet gives nothing: codes above one byte are not
    // truncated into the table.
    QTest::newRow("code above one byte is no key")
        << false << QList<KeyIn>{press(0x11E)} << QList<KeyOut>{};
    QTest::newRow("Up arrow and keypad 8") << false << QList<KeyIn>{press(0x48, E), press(0x48)}
                                           << QList<KeyOut>{{0x52, true}, {0x60, true}};
    QTest::newRow("F11, F12, F23") << false << QList<KeyIn>{press(0x57), press(0x58), press(0x6E)}
                                   << QList<KeyOut>{{0x44, true}, {0x45, true}, {0x72, true}};
    QTest::newRow("backslash") << false << QList<KeyIn>{press(0x2B)} << QList<KeyOut>{{0x31, true}};
    // With useNonUsHash set, the same scan code 0x2B maps to usage 0x32 instead of 0x31.
    QTest::newRow("backslash as non-US hash")
        << true << QList<KeyIn>{press(0x2B)} << QList<KeyOut>{{0x32, true}};
    // Shift and A each keep their own down state. The second A press comes while A is still down
    // and is dropped, even though Shift was released in between.
    QTest::newRow("interleaved keys keep their own state")
        << false
        << QList<KeyIn>{press(0x2A), press(0x1E), release(0x2A), press(0x1E), release(0x1E)}
        << QList<KeyOut>{{0xE1, true}, {0x04, true}, {0xE1, false}, {0x04, false}};
}

// A new capture per row keeps key-down state from leaking between rows. fillTables runs before any
// event so the lookups have their tables.
void TestInputCapture::keys()
{
    QFETCH(bool, useNonUsHash);
    QFETCH(QList<KeyIn>, events);
    QFETCH(QList<KeyOut>, expected);

    InputCapture capture;
    capture.fillTables(useNonUsHash);
    Recorder rec;
    rec.attach(capture);
    for (const KeyIn& e : events)
        capture.keyEvent(e.down, e.scan, e.ext, e.alt);
    QCOMPARE(rec.keys, expected);
}

// The first press happens with no callbacks attached. It is not reported but is still recorded as
// down, so the next press is a repeat and only the release reaches the Recorder.
void TestInputCapture::unsetReceiverDropsButKeepsState()
{
    InputCapture capture;
    capture.fillTables(false);
    capture.keyEvent(true, 0x1E, false, false);
    Recorder rec;
    rec.attach(capture);
    capture.keyEvent(true, 0x1E, false, false);
    capture.keyEvent(false, 0x1E, false, false);
    QCOMPARE(rec.keys, (QList<KeyOut>{{0x04, false}}));
}

// One row per table entry, typed to match the row fields.
void TestInputCapture::scanCodeTable_data()
{
    QTest::addColumn<uint>("scan");
    QTest::addColumn<bool>("ext");
    QTest::addColumn<int>("usage");
    for (const ScanRow& row : kScanTable)
        QTest::newRow(row.name) << row.scan << row.ext << row.usage;
}

// Checks one key three ways: direct lookup without Alt, direct lookup with Alt, and a press and
// release through keyEvent giving exactly one down and one up.
void TestInputCapture::scanCodeTable()
{
    QFETCH(uint, scan);
    QFETCH(bool, ext);
    QFETCH(int, usage);
    InputCapture capture;
    capture.fillTables(false);
    QCOMPARE(int(capture.usageFor(scan, ext, false)), usage);
    // Alt down changes no key but 54 (checked in keys()).
    QCOMPARE(int(capture.usageFor(scan, ext, true)), usage);
    // The same key through the key-down path.
    Recorder rec;
    rec.attach(capture);
    capture.keyEvent(true, scan, ext, false);
    capture.keyEvent(false, scan, ext, false);
    QCOMPARE(rec.keys, (QList<KeyOut>{{usage, true}, {usage, false}}));
}

// Walks all 256 codes with and without the extended flag. Each pair is keyed as scan*2+ext, so
// 0x1C extended becomes 0x39. Any unlisted pair with a nonzero usage is reported in hex, for
// example "1c E -> 58".
void TestInputCapture::unlistedScanCodesGiveNothing()
{
    InputCapture capture;
    capture.fillTables(false);
    QSet<uint> listed;
    for (const ScanRow& row : kScanTable)
        listed.insert(row.scan * 2 + row.ext);
    QStringList stray;
    for (uint scan = 0; scan < 0x100; ++scan) {
        for (bool ext : {false, true}) {
            const int usage = capture.usageFor(scan, ext, false);
            if (!listed.contains(scan * 2 + ext) && usage != 0)
                stray << QStringLiteral("%1%2 -> %3")
                             .arg(scan, 2, 16, QChar('0'))
                             .arg(ext ? " E" : "")
                             .arg(usage, 2, 16, QChar('0'));
        }
    }
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(", ")));
}

// The row names say which button and action each message number is. Only press and release of
// left, right and middle map to a code (0xF0, 0xF1 and 0xF2). Double clicks, the wheel, side
// buttons and movement give 0, meaning no callback.
void TestInputCapture::buttons_data()
{
    QTest::addColumn<uint>("message");
    QTest::addColumn<int>("code"); // 0: nothing
    QTest::addColumn<bool>("down");

    QTest::newRow("left down") << 0x0201u << 0xF0 << true;
    QTest::newRow("left up") << 0x0202u << 0xF0 << false;
    QTest::newRow("left double click") << 0x0203u << 0 << false;
    QTest::newRow("right down") << 0x0204u << 0xF1 << true;
    QTest::newRow("right up") << 0x0205u << 0xF1 << false;
    QTest::newRow("right double click") << 0x0206u << 0 << false;
    QTest::newRow("middle down") << 0x0207u << 0xF2 << true;
    QTest::newRow("middle up") << 0x0208u << 0xF2 << false;
    QTest::newRow("middle double click") << 0x0209u << 0 << false;
    QTest::newRow("wheel") << 0x020Au << 0 << false;
    QTest::newRow("side button down") << 0x020Bu << 0 << false;
    QTest::newRow("side button up") << 0x020Cu << 0 << false;
    QTest::newRow("movement") << 0x0200u << 0 << false;
}

// Each message is sent twice with different positions. A mapped button must be reported both
// times, with coordinates passed through unchanged, including the negative x.
void TestInputCapture::buttons()
{
    QFETCH(uint, message);
    QFETCH(int, code);
    QFETCH(bool, down);

    InputCapture capture;
    Recorder rec;
    rec.attach(capture);
    // Buttons keep no state: a repeated event is passed on again.
    capture.mouseMessage(message, -5, 700);
    capture.mouseMessage(message, 10, 20);
    if (code == 0) {
        QCOMPARE(rec.buttons.size(), 0);
        return;
    }
    QCOMPARE(rec.buttons.size(), 2);
    QCOMPARE(rec.buttons.at(0).code, uint(code));
    QCOMPARE(rec.buttons.at(0).down, down);
    QCOMPARE(rec.buttons.at(0).x, -5);
    QCOMPARE(rec.buttons.at(0).y, 700);
    // Checking only x of the second call is enough to show it carries its own position and not the
    // first one's.
    QCOMPARE(rec.buttons.at(1).x, 10);
}

// Keycodes below 8 fall under the offset and give nothing. SysRq (107) and Print (218) both reach
// usage 0x46.
void TestInputCapture::xKeycodes_data()
{
    QTest::addColumn<uint>("keycode"); // X keycode = evdev code + 8
    QTest::addColumn<int>("usage");    // after the translation; 0: nothing

    QTest::newRow("A") << 38u << 0x04;
    QTest::newRow("Escape") << 9u << 0x29;
    QTest::newRow("Enter") << 36u << 0x28;
    QTest::newRow("keypad Enter") << 104u << 0x58;
    QTest::newRow("right Control") << 105u << 0xE4;
    QTest::newRow("left Control") << 37u << 0xE0;
    QTest::newRow("right Shift") << 62u << 0xE5;
    QTest::newRow("right Alt") << 108u << 0xE6;
    QTest::newRow("Print Screen (SysRq)") << 107u << 0x46;
    QTest::newRow("Print") << 218u << 0x46;
    QTest::newRow("Pause") << 127u << 0x48;
    QTest::newRow("Num Lock") << 77u << 0x53;
    QTest::newRow("Scroll Lock") << 78u << 0x47;
    QTest::newRow("keypad slash") << 106u << 0x54;
    QTest::newRow("keypad asterisk") << 63u << 0x55;
    QTest::newRow("keypad 7") << 79u << 0x5F;
    QTest::newRow("Home") << 110u << 0x4A;
    QTest::newRow("Up") << 111u << 0x52;
    QTest::newRow("Left") << 113u << 0x50;
    QTest::newRow("Right") << 114u << 0x4F;
    QTest::newRow("Down") << 116u << 0x51;
    QTest::newRow("Insert") << 118u << 0x49;
    QTest::newRow("Delete") << 119u << 0x4C;
    QTest::newRow("left GUI") << 133u << 0xE3;
    QTest::newRow("right GUI has no usage") << 134u << 0;
    QTest::newRow("Application") << 135u << 0x65;
    QTest::newRow("non-US backslash") << 94u << 0x64;
    QTest::newRow("F11") << 95u << 0x44;
    QTest::newRow("F12") << 96u << 0x45;
    QTest::newRow("F23") << 201u << 0x72;
    QTest::newRow("below the keycode offset") << 3u << 0;
    QTest::newRow("unassigned 84") << 92u << 0;
    QTest::newRow("unknown high keycode") << 255u << 0;
}

// Two steps: scanCodeOf turns the X keycode into a scan code and extended flag, then usageFor
// looks that up. A keycode scanCodeOf does not know counts as usage 0, the same as a known code
// with no usage.
void TestInputCapture::xKeycodes()
{
    QFETCH(uint, keycode);
    QFETCH(int, usage);

    InputCapture capture;
    capture.fillTables(false);
    uint scan = 0;
    bool ext = false;
    const bool known = X11InputSource::scanCodeOf(keycode, &scan, &ext);
    QCOMPARE(known ? int(capture.usageFor(scan, ext, false)) : 0, usage);
}

// X numbers the buttons 1 left, 2 middle, 3 right, while the codes run 0xF0 left, 0xF1 right, 0xF2
// middle; rows 2 and 3 check that crossover. Wheel and side buttons map to nothing.
void TestInputCapture::xButtons_data()
{
    QTest::addColumn<uint>("button");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("code");

    QTest::newRow("1 is left") << 1u << true << 0xF0;
    QTest::newRow("1 released") << 1u << false << 0xF0;
    QTest::newRow("3 is right") << 3u << true << 0xF1;
    QTest::newRow("2 is middle") << 2u << true << 0xF2;
    QTest::newRow("wheel up") << 4u << true << 0;
    QTest::newRow("side button") << 8u << true << 0;
    QTest::newRow("button 12") << 12u << true << 0;
}

// messageOf builds a message from the X button, and buttonFor decodes it. isDown starts as the
// opposite of the expected value, so a match proves buttonFor wrote it; it is checked only when a
// code is expected.
void TestInputCapture::xButtons()
{
    QFETCH(uint, button);
    QFETCH(bool, down);
    QFETCH(int, code);

    bool isDown = !down;
    QCOMPARE(int(InputCapture::buttonFor(X11InputSource::messageOf(button, down), &isDown)), code);
    if (code)
        QCOMPARE(isDown, down);
}

// Without an X display the program's own windows are watched, with the same translation.
void TestInputCapture::windowFallback()
{
    // The window source forwards Qt events it sees into the same capture and callbacks as the
    // other sources.
    InputCapture capture;
    capture.fillTables(false);
    Recorder rec;
    rec.attach(capture);
    WindowInputSource source(&capture);

    // create() gives the window a platform handle, which the fallback needs to treat it as a
    // watched window; the test stops if there is none.
    QWindow window;
    window.create();
    QVERIFY(window.handle());
    // The native scan code 104 is keypad Enter's X keycode from xKeycodes, so the expected usage
    // is 0x58 as there.
    QKeyEvent keyDown(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, 104, 0, 0);
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_Enter, Qt::NoModifier, 104, 0, 0);
    // A held key repeats as release and press pairs marked as repeats: the key stays down.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Enter, Qt::NoModifier, 104, 0, 0, QString(),
                       true);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier, 104, 0, 0, QString(),
                         true);
    // Two presses, a repeat release/press pair and a final release must give exactly one down and
    // one up; the repeat pair must not end the key.
    QCoreApplication::sendEvent(&window, &keyDown);
    QCoreApplication::sendEvent(&window, &keyDown);
    QCoreApplication::sendEvent(&window, &repeatUp);
    QCoreApplication::sendEvent(&window, &repeatDown);
    QCoreApplication::sendEvent(&window, &keyUp);
    QCOMPARE(rec.keys, (QList<KeyOut>{{0x58, true}, {0x58, false}}));

    // The reported position is the second point (30, 40), not the first (1, 2).
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 2), QPointF(30, 40), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // A double click gives no callback, matching the double-click message rows in buttons().
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 2), QPointF(30, 40), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &click);
    QCoreApplication::sendEvent(&window, &dbl);
    QCOMPARE(rec.buttons.size(), 1);
    QCOMPARE(rec.buttons.at(0).code, 0xF1u);
    QCOMPARE(rec.buttons.at(0).down, true);
    QCOMPARE(rec.buttons.at(0).x, 30);
    QCOMPARE(rec.buttons.at(0).y, 40);

    // Objects that are not platform windows see the same event again as it travels on.
    QObject plain;
    QKeyEvent again(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0);
    QCoreApplication::sendEvent(&plain, &again);
    QCOMPARE(rec.keys.size(), 2);
}

QTEST_MAIN(TestInputCapture)
#include "tst_inputcapture.moc"
