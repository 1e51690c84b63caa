// Macro lines to device bytes: the key-name table, the delay rules of both devices, the
// fitting into the 128- and 192-byte slots, and the send path from a stored macro.
#include "keynames.h"
#include "macroencoder.h"
#include "macrolibrary.h"
#include "myqquickview.h"
#include "scripteddialogs.h"
#include "shellfixture.h"
#include "storeprompts.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Builds a key-press line in the stored text form: the key name, then the padded [Down] field. For
// example, down("A") gives "A    [Down]". Names that carry their own trailing blank, such as "KP 7
// ", keep it in front of the padding.
QString down(const QString& key)
{
    return key + QStringLiteral("    [Down]");
}
// Builds the release form of a key line. The expected bytes show the release as the high bit of
// the event's first byte: A down encodes as 01 04, A up as 81 04.
QString up(const QString& key)
{
    return key + QStringLiteral("      [Up]");
}
// Builds a pause line with the number in plain decimal. Negative and very large values pass
// through unchanged, so the rows can probe the encoder's limits.
QString delay(qint64 ms)
{
    return QString::number(ms) + QStringLiteral("   [Delay]");
}

// Copies the encoder's list of unsigned bytes into a QByteArray, so the results can be compared
// and printed as hex.
QByteArray bytesOf(const QList<uchar>& list)
{
    QByteArray b;
    for (uchar c : list)
        b.append(char(c));
    return b;
}

// Holds what one Sender recorded: how often it was called, the slot of the last call and a copy of
// that call's buffer.
struct SentMacro {
    int calls = 0;
    uchar slot = 0;
    QByteArray bytes;

    // A sender that records into this, taking size bytes from the buffer.
    MacroEncoder::Sender recorder(int size)
    {
        // The sender is not given the buffer length, so the caller passes the device's macro size
        // here. The lambda captures this, so the SentMacro must live as long as the encoder may
        // call it; in sendStoredMacro both are locals of the same test.
        return [this, size](uchar s, uchar* b) {
            ++calls;
            slot = s;
            // Each call overwrites the copy, so only the last send is kept; calls shows whether
            // more than one happened.
            bytes = QByteArray(reinterpret_cast<const char*>(b), size);
        };
    }
};

} // namespace

class TestMacroEncoder : public QObject
{
    Q_OBJECT

private slots:
    void keyNames_data();
    void keyNames();
    void keyNameTableShape();

    void encode_data();
    void encode();
    void encodeRandomLinesKeepsShape();
    void encodeFromScript_data();
    void encodeFromScript();

    void fitToSlot_data();
    void fitToSlot();

    void sendStoredMacro_data();
    void sendStoredMacro();
    void sendRefusesUnsafeName();

private:
    // Installed through Dialogs::install only for the length of a send, and reset before each row,
    // so its warning count and last title and text belong to that row alone.
    ScriptedDialogs m_dialogs;
};

// The rows sit at the ends of each run of codes: A..Z at 0x04..0x1D, digits with 0 after 9 at
// 0x27, and F13..F24 as a run apart from F12. Lookup is by exact text, so a missing blank, lower
// case or an unlisted name gives 0.
void TestMacroEncoder::keyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");

    QTest::newRow("A") << "A" << 0x04;
    QTest::newRow("Z") << "Z" << 0x1D;
    QTest::newRow("1") << "1" << 0x1E;
    QTest::newRow("0 after 9") << "0" << 0x27;
    QTest::newRow("backslash") << "\\ |" << 0x31;
    QTest::newRow("apostrophe blank quote") << "' \"" << 0x34;
    QTest::newRow("F12") << "F12" << 0x45;
    QTest::newRow("right arrow") << QString(QChar(0x25BA)) << 0x4F;
    QTest::newRow("left arrow") << QString(QChar(0x25C4)) << 0x50;
    QTest::newRow("down arrow") << QString(QChar(0x25BC)) << 0x51;
    QTest::newRow("up arrow") << QString(QChar(0x25B2)) << 0x52;
    // The table's name for keypad 7 ends in a blank; without it the lookup finds nothing.
    QTest::newRow("keypad 7 with its blank") << "KP 7 " << 0x5F;
    QTest::newRow("keypad 7 without blank") << "KP 7" << 0;
    QTest::newRow("keypad 8") << "KP 8" << 0x60;
    QTest::newRow("F13") << "F13" << 0x68;
    QTest::newRow("F24") << "F24" << 0x73;
    // Two spellings that differ only in where the apostrophe sits map to neighbouring codes, so
    // neither may be normalised into the other.
    QTest::newRow("Intl'2") << "Intl'2" << 0x88;
    QTest::newRow("Int'l 2") << "Int'l 2" << 0x89;
    QTest::newRow("no Int'l 3") << "Int'l 3" << 0;
    QTest::newRow("R Win") << "R Win" << 0xE7;
    QTest::newRow("MS-L") << "MS-L" << 0xF0;
    QTest::newRow("MS-B5") << "MS-B5" << 0xF4;
    QTest::newRow("case matters") << "enter" << 0;
    // An empty name gives 0, the same result as any unknown name.
    QTest::newRow("empty") << "" << 0;
}

void TestMacroEncoder::keyNames()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    // The returned code is widened to int to match the data column.
    QCOMPARE(int(KeyNames::code(name)), code);
}

// The table must hold 132 entries with distinct names and distinct codes. No code may be 0,
// because 0 is what code() returns for an unknown name.
void TestMacroEncoder::keyNameTableShape()
{
    const auto& entries = KeyNames::entries();
    QCOMPARE(entries.size(), 132);
    QSet<QString> names;
    QSet<int> codes;
    for (const auto& e : entries) {
        QVERIFY2(!names.contains(e.first), qPrintable(e.first));
        names.insert(e.first);
        QVERIFY(e.second != 0);
        // 0x01 must stay free: it marks the two-byte mouse pause.
        QVERIFY(e.second != 0x01);
        QVERIFY2(!codes.contains(e.second), qPrintable(e.first));
        codes.insert(e.second);
    }
    // table() is checked for the same count as entries(), so the two cannot drift apart.
    QCOMPARE(KeyNames::table().size(), 132);
    // Code 0x32 is pinned as absent; an entry added with that code fails here.
    QVERIFY(!codes.contains(0x32));
}

// Every expected output is the header 00 01, the events, then the end mark 00 00. On the mouse, a
// pause right after a key event is folded into that event's first byte in 10 ms units, up to 127
// (1270 ms). Longer mouse pauses use 20 ms units: the two-byte form count,01 for counts 64..255,
// or else the four-byte form 00 01 hi lo. The keyboard never folds; it writes 7F 00 hi lo in 10 ms
// units.
void TestMacroEncoder::encode_data()
{
    QTest::addColumn<uint>("device");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("expected");

    const uint mouse = MacroEncoder::kMouse;
    const uint keyboard = MacroEncoder::kKeyboard;
    auto hex = [](const char* h) { return QByteArray::fromHex(h); };

    // The smallest output: header and end mark only, 4 bytes.
    QTest::newRow("empty") << mouse << QStringList() << hex("00010000");
    // The largest number a file can hold: held to the longest pause, no overflow.
    QTest::newRow("mouse: pause of 2^63-1 ms")
        << mouse << QStringList{QStringLiteral("9223372036854775807   [Delay]")}
        << hex("00010001ffff0000");
    // The keyboard form hits the same cap: FFFF in its 7F 00 count.
    QTest::newRow("keyboard: pause of 2^63-1 ms")
        << keyboard << QStringList{QStringLiteral("9223372036854775807   [Delay]")}
        << hex("00017f00ffff0000");
    // 50 ms / 10 = 5 is folded into A's first byte (05 04). The release follows with no pause, so
    // it is 81 04.
    QTest::newRow("mouse: A, 50 ms, A up")
        << mouse << QStringList{down("A"), delay(50), up("A")} << hex("0001050481040000");
    // A first-line pause has no key event to fold into, so it takes the four-byte form: 100 / 20 =
    // 5, giving 00 01 00 05.
    QTest::newRow("mouse: first line 100 ms")
        << mouse << QStringList{delay(100)} << hex("0001000100050000");
    // 10 ms is half a 20 ms unit, yet the count written is 1; the random test below requires the
    // four-byte count to be non-zero.
    QTest::newRow("mouse: first line 10 ms, at least one unit")
        << mouse << QStringList{delay(10)} << hex("0001000100010000");
    // 2000 ms is past the 1270 ms fold limit. 2000 / 20 = 100 = 0x64 gives the two-byte form 64
    // 01, and A's first byte stays 01.
    QTest::newRow("mouse: 2000 ms after a key") << mouse << QStringList{down("A"), delay(2000)}
                                                << hex("000101046401"
                                                       "0000");
    // 6000 / 20 = 300 does not fit the one-byte count of the two-byte form, so it takes 00 01 01
    // 2C.
    QTest::newRow("mouse: 6000 ms after a key") << mouse << QStringList{down("A"), delay(6000)}
                                                << hex("00010104"
                                                       "0001012C"
                                                       "0000");
    // 1270 / 10 = 127 = 0x7F, the largest count that fits in the seven low bits.
    QTest::newRow("mouse: 1270 ms merges as 127") << mouse << QStringList{down("A"), delay(1270)}
                                                  << hex("00017F04"
                                                         "0000");
    // The fold keeps the release bit: 0x80 | 0x7F = 0xFF.
    QTest::newRow("mouse: 1270 ms after a release keeps the release bit")
        << mouse << QStringList{up("A"), delay(1270)}
        << hex("0001FF04"
               "0000");
    // 1271 ms no longer folds. 1271 / 20 = 63.55 is written as 0x40 = 64, the lowest first byte
    // the random test accepts for the two-byte form.
    QTest::newRow("mouse: 1271 ms is the two-byte form")
        << mouse << QStringList{down("A"), delay(1271)}
        << hex("00010104"
               "4001"
               "0000");
    // 5100 / 20 = 255 = 0xFF, the largest two-byte count.
    QTest::newRow("mouse: 5100 ms is the last two-byte pause")
        << mouse << QStringList{down("A"), delay(5100)}
        << hex("00010104"
               "FF01"
               "0000");
    // 5101 / 20 = 255.05 is again 255, but now in the four-byte form.
    QTest::newRow("mouse: 5101 ms is the four-byte form")
        << mouse << QStringList{down("A"), delay(5101)}
        << hex("00010104"
               "000100FF"
               "0000");
    // 55 / 10 = 5.5 becomes 6.
    QTest::newRow("mouse: 55 ms merges as 6 units, rounded half up")
        << mouse << QStringList{down("A"), delay(55)}
        << hex("00010604"
               "0000");
    // 54 / 10 = 5.4 becomes 5, with the release bit: 0x80 | 5 = 0x85.
    QTest::newRow("mouse: 54 ms merges as 5 units") << mouse << QStringList{up("A"), delay(54)}
                                                    << hex("00018504"
                                                           "0000");
    // 0.1 unit still leaves the first byte at 1, the same as a key event with no pause.
    QTest::newRow("mouse: 1 ms merges as one unit") << mouse << QStringList{down("A"), delay(1)}
                                                    << hex("00010104"
                                                           "0000");
    // The first pause folds into A. The second has no key event right before it, so it is written
    // on its own: 50 / 20 = 2.5 becomes 3, giving 00 01 00 03.
    QTest::newRow("mouse: two 50 ms delays in a row")
        << mouse << QStringList{down("A"), delay(50), delay(50)}
        << hex("00010504"
               "00010003"
               "0000");
    // 3000 / 10 = 300 = 0x012C.
    QTest::newRow("keyboard: 3000 ms")
        << keyboard << QStringList{delay(3000)} << hex("00017F00012C0000");
    // The 50 ms pause stands alone as 7F 00 00 05, and both key events keep first bytes 01 and 81.
    QTest::newRow("keyboard: never merges")
        << keyboard << QStringList{down("A"), delay(50), up("A")}
        << hex("00010104"
               "7F000005"
               "8104"
               "0000");
    // Unlike the mouse forms, a keyboard pause of 5 ms (half a 10 ms unit) is written with count 0
    // rather than raised to 1.
    QTest::newRow("keyboard: under 10 ms is zero units") << keyboard << QStringList{delay(5)}
                                                         << hex("00017F000000"
                                                                "0000");
    // For device 2 the pause is dropped and the key event is kept with first byte 01.
    QTest::newRow("other device: delays skipped, keys kept")
        << 2u << QStringList{down("A"), delay(50)}
        << hex("00010104"
               "0000");
    // Without its blank the name is unknown, so the line is skipped and only header and end mark
    // remain.
    QTest::newRow("KP 7 without its blank")
        << mouse << QStringList{down("KP 7")} << hex("00010000");
    QTest::newRow("KP 7 with its blank")
        << mouse << QStringList{down("KP 7 ")} << hex("0001015F0000");
    QTest::newRow("arrow name") << mouse << QStringList{down(QString(QChar(0x25B2)))}
                                << hex("000101520000");
    // A code above 127 goes in the second byte unchanged. The release bit is set only in the first
    // byte (81 F1).
    QTest::newRow("mouse button name")
        << mouse << QStringList{down("MS-R"), up("MS-R")} << hex("000101F181F10000");
    // Each line here is dropped: a zero pause, a non-numeric pause, an unknown field, a line with
    // no field, an empty line and an unknown key.
    QTest::newRow("skipped lines") << mouse
                                   << QStringList{delay(0),
                                                  QStringLiteral("x   [Delay]"),
                                                  QStringLiteral("A  [Press]"),
                                                  QStringLiteral("A"),
                                                  QString(),
                                                  down("Nope")}
                                   << hex("00010000");
    // A field with nothing in front of it gives no event.
    QTest::newRow("field only, no value")
        << mouse << QStringList{QStringLiteral("    [Down]")} << hex("00010000");

    // A short pause is folded only into a key event: folding it into the header or into the
    // count of an earlier pause would change what those bytes mean.
    QTest::newRow("mouse: short pause after a skipped first line")
        << mouse << QStringList{down("Nope"), delay(50)}
        << hex("0001"
               "00010003"
               "0000");
    // The 50 ms pause must not be added to the 64 count of the 2000 ms pause before it, so it gets
    // its own four-byte form.
    QTest::newRow("mouse: short pause after a skipped line that follows a pause")
        << mouse << QStringList{down("A"), delay(2000), QStringLiteral("junk  [Junk]"), delay(50)}
        << hex("00010104"
               "6401"
               "00010003"
               "0000");
    // The unknown key leaves nothing to fold into, and the 300 count of the first pause must stay
    // as it is.
    QTest::newRow("mouse: short pause after an unknown key that follows a long pause")
        << mouse << QStringList{delay(6000), down("Nope"), delay(50)}
        << hex("0001"
               "0001012C"
               "00010003"
               "0000");
    // An unknown key between A and the pause is skipped, so the pause still folds into A: 05 04.
    QTest::newRow("mouse: pause after a skipped line that follows a key still merges")
        << mouse << QStringList{down("A"), down("Nope"), delay(50)}
        << hex("00010504"
               "0000");

    // Out-of-range delays: a negative one means nothing; a huge one is held at the longest
    // pause the 16-bit count can carry instead of wrapping to a short one.
    QTest::newRow("negative delay, mouse") << mouse << QStringList{down("A"), delay(-50)}
                                           << hex("00010104"
                                                  "0000");
    // A negative pause writes no 7F 00 form at all.
    QTest::newRow("negative delay, keyboard")
        << keyboard << QStringList{delay(-3000)} << hex("00010000");
    // 700000 / 10 = 70000 exceeds 65535 and is held at FFFF.
    QTest::newRow("huge delay, keyboard") << keyboard << QStringList{delay(700000)}
                                          << hex("00017F00FFFF"
                                                 "0000");
    // 2000000 / 20 = 100000 exceeds 65535 and is held at FFFF.
    QTest::newRow("huge delay, mouse") << mouse << QStringList{delay(2000000)}
                                       << hex("00010001FFFF"
                                              "0000");
    // The value does not fit 32 bits and must still cap at FFFF rather than wrap.
    QTest::newRow("delay beyond 32 bits, mouse") << mouse << QStringList{delay(5000000000LL)}
                                                 << hex("00010001FFFF"
                                                        "0000");
    // What a document hands over is bounded: a line longer than any key name or pause is
    // skipped, and lines past the most a macro keeps are not encoded.
    QTest::newRow("over-long line skipped")
        << mouse
        << QStringList{QString(MacroLibrary::kMaxLineChars - 9, QLatin1Char('9')) + "   [Delay]",
                       QString(MacroLibrary::kMaxLineChars, QLatin1Char('A')) + "    [Down]",
                       down("A")}
        << hex("000101040000");
    // Fills a macro to kMaxSavedLines presses of A, each encoded as 01 04. The B and C lines after
    // it must not appear in the output.
    QStringList most;
    QByteArray mostBytes = "0001";
    for (int i = 0; i < MacroLibrary::kMaxSavedLines; ++i) {
        most.append(down("A"));
        mostBytes += "0104";
    }
    QTest::newRow("lines past the most a macro keeps")
        << mouse << (most + QStringList{down("B"), down("C")}) << hex(mostBytes + "0000");
}

void TestMacroEncoder::encode()
{
    QFETCH(uint, device);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, expected);
    // Both sides are compared as hex, so a failure prints the bytes that differ.
    QCOMPARE(bytesOf(MacroEncoder::encode(lines, device)).toHex(), expected.toHex());
}

// The documents' way in: a script array of lines through the engine to the view host, and
// the bytes back as a script array of numbers.
void TestMacroEncoder::encodeFromScript_data()
{
    QTest::addColumn<QString>("lines"); // a script expression
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("A, 50 ms, A up") << R"(["A    [Down]", "50   [Delay]", "A      [Up]"])"
                                    << QVariantList{0x00, 0x01, 0x05, 0x04, 0x81, 0x04, 0, 0};
    QTest::newRow("55 ms after a key")
        << R"(["A    [Down]", "55   [Delay]"])" << QVariantList{0x00, 0x01, 0x06, 0x04, 0, 0};
    QTest::newRow("empty") << "[]" << QVariantList{0x00, 0x01, 0, 0};
    // 0xF1 must come back to the script as the number 241, not as a negative signed byte.
    QTest::newRow("release of a mouse button, code above 127")
        << R"(["MS-R      [Up]"])" << QVariantList{0x00, 0x01, 0x81, 0xF1, 0, 0};
}

void TestMacroEncoder::encodeFromScript()
{
    QFETCH(QString, lines);
    QFETCH(QVariantList, expected);
    TemporaryCurrentDir cwd;
    QVERIFY(cwd.isValid());
    myQQuickView view; // no transport: the mouse's encoding
    QString error;
    // The document calls ui_View.macroIncode with the array literal from the row. It also records
    // whether every element of the result is a script number, which the next checks read.
    const std::unique_ptr<QObject> obj =
        viewDocument(view,
                     "  property var bytes\n"
                     "  property bool numbers\n"
                     "  Component.onCompleted: {\n"
                     "    bytes = ui_View.macroIncode(" +
                         lines.toUtf8() +
                         ");\n"
                         "    numbers = Array.isArray(bytes) && bytes.every(function(b) {\n"
                         "      return typeof b === 'number'; });\n"
                         "  }\n",
                     &error);
    QVERIFY2(obj, qPrintable(error));
    QVERIFY(obj->property("numbers").toBool());
    QVariantList got;
    // Each element is converted with toInt, so the comparison does not depend on the numeric type
    // the engine hands back.
    for (const QVariant& b : rootValue(obj.get(), "bytes").toList())
        got << b.toInt();
    QCOMPARE(got, expected);
}

// Feeds many random line lists and checks that every output parses as header, events or
// pauses of the device's forms, and end mark: a fold into the wrong byte breaks the parse.
void TestMacroEncoder::encodeRandomLinesKeepsShape()
{
    // The seed comes from the global generator and is printed in every failure context, so a
    // failing round can be replayed by fixing the seed here.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    const auto& entries = KeyNames::entries();
    const QStringList fields{QStringLiteral("    [Down]"), QStringLiteral("      [Up]"),
                             QStringLiteral("   [Delay]"), QStringLiteral("  [Bogus] "), QString()};
    QSet<uchar> codes;
    for (const auto& e : entries)
        codes.insert(e.second);

    // 3000 rounds, each with 0 to 39 lines.
    for (int round = 0; round < 3000; ++round) {
        QStringList lines;
        const int count = rng.bounded(40);
        for (int i = 0; i < count; ++i) {
            const QString field = fields.at(rng.bounded(fields.size()));
            QString value;
            // The value is one of four kinds: a real key name; a pause from -100 to 6899 ms,
            // covering negatives, folds and all pause forms; a random 64-bit number shifted right
            // by 0..63 bits, reaching values past qint64; or 0 to 11 random characters below
            // 0x3000.
            switch (rng.bounded(4)) {
            case 0:
                value = entries.at(rng.bounded(entries.size())).first;
                break;
            case 1:
                value = QString::number(qint64(rng.bounded(7000)) - 100);
                break;
            case 2:
                value = QString::number(rng.generate64() >> rng.bounded(64));
                break;
            default:
                for (int k = rng.bounded(12); k > 0; --k)
                    value.append(QChar(ushort(rng.bounded(1, 0x3000))));
            }
            lines.append(value + field);
        }
        // Devices 0, 1 and 2, so the path that drops pauses is exercised too.
        const uint device = uint(rng.bounded(3));
        const QList<uchar> out = MacroEncoder::encode(lines, device);
        const QString context = QStringLiteral("seed %1 round %2 device %3: %4")
                                    .arg(seed)
                                    .arg(round)
                                    .arg(device)
                                    .arg(QString::fromLatin1(bytesOf(out).toHex()));

        // Every form is whole byte pairs, so the output has even length and at least a header and
        // an end mark.
        QVERIFY2(out.size() >= 4 && out.size() % 2 == 0, qPrintable(context));
        QVERIFY2(out.at(0) == 0x00 && out.at(1) == 0x01, qPrintable(context));
        QVERIFY2(out.at(out.size() - 2) == 0x00 && out.last() == 0x00, qPrintable(context));
        // Walks the body two bytes at a time, from just after the header to just before the end
        // mark.
        int p = 2;
        const int end = out.size() - 2;
        while (p < end) {
            const uchar a = out.at(p);
            const uchar b = out.at(p + 1);
            // There is no bounds check here. A form that runs past the end leaves p beyond end,
            // and the final check fails.
            if (device == MacroEncoder::kKeyboard && a == 0x7F && b == 0x00) {
                p += 4; // 7F 00 and the count
            } else if (device == MacroEncoder::kMouse && a == 0x00 && b == 0x01) {
                QVERIFY2(p + 4 <= end, qPrintable(context));
                QVERIFY2(out.at(p + 2) != 0 || out.at(p + 3) != 0, qPrintable(context));
                p += 4;
            } else if (device == MacroEncoder::kMouse && b == 0x01) {
                QVERIFY2(a >= 64, qPrintable(context));
                p += 2;
            } else {
                QVERIFY2(codes.contains(b), qPrintable(context));
                QVERIFY2((a & 0x7F) >= 1, qPrintable(context));
                if (device != MacroEncoder::kMouse)
                    QVERIFY2((a & 0x7F) == 1, qPrintable(context));
                p += 2;
            }
        }
        // p lands exactly on the end mark only if no form overran it.
        QVERIFY2(p == end, qPrintable(context));
    }
}

// Mouse slots hold 128 bytes and keyboard slots 192. With 4 + 2 × 62 = 128 and 4 + 2 × 94 = 192
// the sequence fits exactly, and one more event makes it 2 bytes too long. On the mouse the repeat
// replaces the header: 0x1234 must show as 12 34.
void TestMacroEncoder::fitToSlot_data()
{
    QTest::addColumn<bool>("mouse");
    QTest::addColumn<int>("keyEvents");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("cut");

    // Sequence length = 4 + 2 x events.
    QTest::newRow("mouse, fits exactly") << true << 62 << 3 << false;
    QTest::newRow("mouse, one pair too long") << true << 63 << 3 << true;
    QTest::newRow("mouse, repeat above 255") << true << 2 << 0x1234 << false;
    QTest::newRow("keyboard, fits exactly") << false << 94 << 0 << false;
    QTest::newRow("keyboard, one pair too long") << false << 95 << 0 << true;
}

void TestMacroEncoder::fitToSlot()
{
    QFETCH(bool, mouse);
    QFETCH(int, keyEvents);
    QFETCH(int, repeat);
    QFETCH(bool, cut);

    QStringList lines;
    for (int i = 0; i < keyEvents; ++i)
        lines.append(i % 2 ? up("B") : down("B"));
    const QList<uchar> seq = MacroEncoder::encode(lines, mouse ? 1 : 0);
    // The flag starts at the opposite of the expected value, so the check passes only if the
    // function writes it.
    bool wasCut = !cut;
    const QByteArray bytes = mouse ? MacroEncoder::mouseMacro(seq, quint16(repeat), &wasCut)
                                   : MacroEncoder::keyboardMacro(seq, &wasCut);
    QCOMPARE(wasCut, cut);
    QCOMPARE(bytes.size(), mouse ? 128 : 192);
    // The mouse header is the repeat in big-endian order. The keyboard header stays 00 01.
    QCOMPARE(uchar(bytes.at(0)), mouse ? uchar(repeat >> 8) : uchar(0x00));
    QCOMPARE(uchar(bytes.at(1)), mouse ? uchar(repeat & 0xFF) : uchar(0x01));
    // After the header the slot copies the sequence as far as it fits, and any remaining bytes up
    // to the slot size must be zero.
    const int kept = qMin(bytes.size(), seq.size());
    for (int i = 2; i < kept; ++i)
        QCOMPARE(uchar(bytes.at(i)), seq.at(i));
    for (int i = kept; i < bytes.size(); ++i)
        QCOMPARE(bytes.at(i), '\0');
}

// Each row gives the device, stored repeat, event count and the id handed to the send, then the
// expected slot, leading bytes and whether a warning appears. Text "261" gives slot 261 & 0xFF =
// 5, and repeat 0x10002 is sent as 00 02. Long rows need 4 + 2 × 80 = 164 > 128 or 4 + 2 × 120 =
// 244 > 192 bytes, so they are cut and warned. The keyboard header stays 00 01 whatever the
// repeat.
void TestMacroEncoder::sendStoredMacro_data()
{
    QTest::addColumn<bool>("mouse");
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("keyEvents");
    QTest::addColumn<QVariant>("macroId");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("warned");

    QTest::newRow("mouse, repeat 3") << true << 3 << 2 << QVariant(5) << 5
                                     << QByteArray::fromHex("0003"
                                                            "0104"
                                                            "8104"
                                                            "0000")
                                     << false;
    QTest::newRow("mouse, slot from text, low 8 bits")
        << true << 1 << 0 << QVariant(QStringLiteral("261")) << 5 << QByteArray::fromHex("00010000")
        << false;
    QTest::newRow("mouse, repeat keeps its low 16 bits")
        << true << 0x10002 << 0 << QVariant(1) << 1 << QByteArray::fromHex("00020000") << false;
    QTest::newRow("mouse, too long: warned and cut")
        << true << 2 << 80 << QVariant(12) << 12 << QByteArray::fromHex("00020104") << true;
    QTest::newRow("keyboard, header stays") << false << 3 << 2 << QVariant(7) << 7
                                            << QByteArray::fromHex("0001"
                                                                   "0104"
                                                                   "8104"
                                                                   "0000")
                                            << false;
    QTest::newRow("keyboard, too long: warned and cut")
        << false << 3 << 120 << QVariant(34) << 34 << QByteArray::fromHex("00010104") << true;
}

void TestMacroEncoder::sendStoredMacro()
{
    QFETCH(bool, mouse);
    QFETCH(int, repeat);
    QFETCH(int, keyEvents);
    QFETCH(QVariant, macroId);
    QFETCH(int, slot);
    QFETCH(QByteArray, head);
    QFETCH(bool, warned);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MacroLibrary library(dir.path());
    const uint device = mouse ? MacroLibrary::kMouse : MacroLibrary::kKeyboard;
    // The library reports the row's device through the callback.
    library.setDeviceId([device] { return device; });
    const QString name = library.createMacroIni().toString();
    QStringList lines;
    for (int i = 0; i < keyEvents; ++i)
        lines.append(i % 2 ? up("A") : down("A"));
    QVERIFY(library.saveMacroIni(name, lines).toBool());
    // Stores index -1 and the row's repeat; the repeat is what the mouse header must carry.
    library.setMacroIniConfig(name, {-1, repeat});

    // The encoder takes the current device from its library.
    MacroEncoder encoder(&library);
    // Numbered messages make the keyboard warning's title and text checkable as message 0 and
    // message 1.
    encoder.setMessages([](int i) { return QStringLiteral("message %1").arg(i); });
    SentMacro mouseSent, keyboardSent;
    encoder.setMouseSender(mouseSent.recorder(MacroEncoder::kMouseMacroSize));
    encoder.setKeyboardSender(keyboardSent.recorder(MacroEncoder::kKeyboardMacroSize));

    // A fresh dialog record per row, installed only around the send and removed before the checks.
    m_dialogs = ScriptedDialogs();
    Dialogs::install(&m_dialogs);
    if (mouse)
        StorePrompts::sendMouseMacro(encoder, macroId, name, nullptr);
    else
        StorePrompts::sendKeyboardMacro(encoder, macroId, name, nullptr);
    Dialogs::install(nullptr);

    const SentMacro& sent = mouse ? mouseSent : keyboardSent;
    // Only the sender for the row's device may be called, and only once.
    QCOMPARE((mouse ? keyboardSent : mouseSent).calls, 0);
    QCOMPARE(sent.calls, 1);
    QCOMPARE(int(sent.slot), slot);
    QCOMPARE(sent.bytes.left(head.size()).toHex(), head.toHex());
    QCOMPARE(m_dialogs.warnings, warned ? 1 : 0);
    // The mouse warning uses fixed title and text, while the keyboard warning takes both from the
    // messages set above.
    if (warned && mouse) {
        QCOMPARE(m_dialogs.lastTitle, QStringLiteral("MACRO"));
        QCOMPARE(m_dialogs.lastText,
                 QStringLiteral("Out of memory,\nsome command line has been cut."));
    } else if (warned) {
        QCOMPARE(m_dialogs.lastTitle, QStringLiteral("message 0"));
        QCOMPARE(m_dialogs.lastText, QStringLiteral("message 1"));
    }
}

void TestMacroEncoder::sendRefusesUnsafeName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The library points at a folder that is never created, so no name here can match a file.
    MacroLibrary library(dir.path() + QStringLiteral("/macro"));
    MacroEncoder encoder(&library);
    int sends = 0;
    encoder.setMouseSender([&sends](uchar, uchar*) { ++sends; });
    encoder.setKeyboardSender([&sends](uchar, uchar*) { ++sends; });

    // A name with a parent step and an empty name must both be refused before any sender is
    // called.
    encoder.ui_13H_SetMacroKey(1, QStringLiteral("../x"));
    encoder.ui_11H_SetMacroKey(1, QString());
    QCOMPARE(sends, 0);

    // A safe name without file is the empty macro, as stored macros may vanish meanwhile.
    encoder.ui_13H_SetMacroKey(1, QStringLiteral("gone"));
    // A name that passes the check but has no file still produces exactly one send.
    QCOMPARE(sends, 1);
}

QTEST_MAIN(TestMacroEncoder)
#include "tst_macroencoder.moc"
