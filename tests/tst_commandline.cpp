/*
 * Tests the windowless options of q7config by running the built executable as a child process in a
 * private copy of its folder, on the virtual mouse, and reading back what reached the mouse from
 * the wire log the program writes. makeApp builds that copy, environment strips every display
 * variable and points the runtime folder, wire log and faults file into it, run starts the process
 * with a time bound, and collect turns the exit status, both output streams and the wire log into
 * a Result. commands and firstSet look into the set commands a Result holds, while writeKey and
 * storedCodes edit and read the INI profile files. Some tests also drive DeviceLock,
 * ProfileChangeNotice, ProfileStore and PageTables in this process. Every test needs q7config in
 * the working folder; initTestCase skips them all without it.
 */
#include "devicelock.h"
#include "macroencoder.h"
#include "macrolibrary.h"
#include "pagetables.h"
#include "profilechangenotice.h"
#include "profilestore.h"
#include "shellfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The options that run without a window (--apply-profile, --export-profile, --import-profile,
// --info), run as users run them: the real executable, without a display, on the virtual
// mouse, in a private copy of its runtime folder, reading what reached the mouse from the
// virtual mouse's wire log.
class TestCommandLine : public QObject
{
    Q_OBJECT

    struct Wire {
        QByteArray block; // 8 bytes
        // Every "out " line of the wire log that came after this command, joined in log order.
        QByteArray payload;
    };
    // code stays -1 when the process crashed or the run timed out, so a test that checks for 0 or
    // 1 fails on both.
    struct Result {
        int code = -1;
        QString out, err;
        QList<Wire> sets; // the set commands the mouse took, in order
        // Unlike sets, this count also takes commands whose first byte is 0x80 or higher.
        int blocks = 0;   // every block, gets included
    };

    // A private copy of the program and its runtime folder, with its own runtime folder for
    // the device lock and the notices.
    struct App {
        // QTemporaryDir removes the whole tree when the App is destroyed, so each test's copy goes
        // away with it.
        QTemporaryDir dir;
        // The executable sits in app/, beside app/modules, the layout the program expects next to
        // its own file.
        QString exe() const { return dir.filePath("app/q7config"); }
        QString setting(const QString& file) const
        {
            return dir.filePath("app/modules/setting/" + file);
        }
        QString macroFolder() const { return dir.filePath("app/modules/macro"); }
        // Passed as XDG_RUNTIME_DIR; the tests build the device lock and notice paths inside this
        // folder.
        QString runtime() const { return dir.filePath("xdg"); }
        QString wireLog() const { return dir.filePath("wire.log"); }
        QString faults() const { return dir.filePath("faults"); }
    };

    // The working folder at start, which holds the built q7config and its modules tree.
    QString m_build;
    // One run of --apply-profile 2 on the shipped files, which every row of applyBytes reads.
    std::unique_ptr<App> m_profile2App;
    // Filled by the first applyBytes row and read by every later row, so profile 2 is applied once
    // for all of them.
    Result m_profile2;

    // Copies the setting, macro and i18n trees from the build into a new private folder, then
    // links or copies the executable into it.
    std::unique_ptr<App> makeApp()
    {
        auto app = std::make_unique<App>();
        const QString root = app->dir.filePath("app");
        QDir().mkpath(root + "/modules");
        for (const char* sub : {"setting", "macro", "i18n"})
            copyTree(m_build + "/modules/" + sub, root + "/modules/" + sub);
        // Created even when the build has no macro folder, since MacroLibrary writes into it
        // directly.
        QDir().mkpath(app->macroFolder());
        // A hard link where the folders share a file system, a copy elsewhere: the program
        // finds its runtime folder next to its own file.
        if (::link(QFile::encodeName(m_build + "/q7config").constData(),
                   QFile::encodeName(app->exe()).constData()) != 0)
            QFile::copy(m_build + "/q7config", app->exe());
        // Owner-only access, as a runtime folder given through XDG_RUNTIME_DIR is expected to
        // have.
        QDir().mkpath(app->runtime());
        QFile::setPermissions(app->runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        return app;
    }

    // Starts from this process's environment, so everything except the entries changed here is
    // inherited by the child.
    QProcessEnvironment environment(const App& app, const QString& faults = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no display variables left the program has no desktop, and an inherited
        // Q7_DEMO_FAULTS cannot bring faults into rows that ask for none.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "Q7_DEMO_FAULTS"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", app.runtime());
        // The program writes every block it exchanges with the virtual mouse to this file, which
        // collect reads.
        env.insert("Q7_WIRE_LOG", app.wireLog());
        // The virtual mouse needs no time to settle; no check here times the exchanges.
        env.insert("Q7_DEMO_SETTLE_MS", "1");
        // The virtual mouse's faults, as the window takes them: words in a file.
        if (!faults.isEmpty()) {
            // If the file cannot be opened, the variable still names it and the program gets no
            // faults from it.
            QFile file(app.faults());
            if (file.open(QIODevice::WriteOnly))
                file.write(faults.toUtf8());
            env.insert("Q7_DEMO_FAULTS", app.faults());
        }
        return env;
    }

    static void collect(QProcess& p, const App& app, Result& r)
    {
        // A crash is reported as -1, the same value Result starts with.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        QFile log(app.wireLog());
        if (!log.open(QIODevice::ReadOnly))
            return;
        // Each log line is a four-character tag, "cmd " or "out ", followed by hex; mid(4) drops
        // the tag before decoding.
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QByteArray data = QByteArray::fromHex(line.mid(4));
            if (line.startsWith("cmd ")) {
                ++r.blocks;
                // Only commands whose first byte is below 0x80 are kept as set commands; the rest
                // are only counted in blocks.
                if (uchar(data.at(0)) < 0x80)
                    r.sets.append({data, {}});
            } else if (line.startsWith("out ") && !r.sets.isEmpty()) {
                r.sets.last().payload += data;
            }
        }
    }

    // Removes the previous run's wire log first, so collect reads only this run's exchanges.
    Result run(const App& app, const QStringList& args, const QString& faults = QString())
    {
        QFile::remove(app.wireLog());
        QProcess p;
        p.setProcessEnvironment(environment(app, faults));
        p.start(app.exe(), args);
        Result r;
        // Sixty seconds is the bound; on a timeout the process is killed and the Result keeps code
        // -1, the text "timed out" and no sets.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(2000);
            r.err = "timed out";
            return r;
        }
        collect(p, app, r);
        return r;
    }

    // The first byte of each set command in order; profile 2 gives 11, 10, 01, 0b, 10, 0d, 03, 12.
    static QByteArray commands(const Result& r)
    {
        QByteArray bytes;
        for (const Wire& w : r.sets)
            bytes += w.block.left(1);
        return bytes;
    }

    // The pointer points into r.sets and is valid only while r lives unchanged; nullptr when no
    // set command has that byte.
    static const Wire* firstSet(const Result& r, uchar command)
    {
        for (const Wire& w : r.sets) {
            if (uchar(w.block.at(0)) == command)
                return &w;
        }
        return nullptr;
    }

    // A null value removes the key; a value holding ", " is stored as a list, so "1, 2, 3, 0"
    // becomes four entries, as QSettings writes lists.
    static void writeKey(const QString& file, const QString& key, const QString& value)
    {
        QSettings s(file, QSettings::IniFormat);
        if (value.isNull())
            s.remove(key);
        else
            s.setValue(key, value.contains(", ") ? QVariant(value.split(", ")) : QVariant(value));
        s.sync();
    }

    // Joins keydefine_Q7/0 to keydefine_Q7/15, one byte per value, giving 64 bytes when each
    // button holds four values; a value that is not a number becomes 0.
    static QByteArray storedCodes(const QString& profile)
    {
        const QSettings s(profile, QSettings::IniFormat);
        QByteArray codes;
        for (int n = 0; n < 16; ++n)
            for (const QVariant& v : s.value("keydefine_Q7/" + QString::number(n)).toList())
                codes += char(v.toInt());
        return codes;
    }

private slots:
    void initTestCase()
    {
        // The test is run from the build folder, where q7config and its modules tree are expected.
        m_build = QDir::currentPath();
        if (!QFileInfo(m_build + "/q7config").isExecutable())
            QSKIP("q7config is not built in the working folder");
    }

    // --- --apply-profile ----------------------------------------------------------------

    // The shipped profile 2 on the virtual mouse (sensor type 2, indicator with colour
    // numbers): the sensor page, the lighting page and the button page, in that order.
    void applySendsEveryPageInOrder()
    {
        const auto app = makeApp();
        const Result r = run(*app, {"--demo", "--apply-profile", "2"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // 10H appears twice: first for the DPI colour numbers, then for the lighting colours, as
        // applyBytes rows 1 and 4 show.
        QCOMPARE(commands(r).toHex(), QByteArray("111001"
                                                 "0b"
                                                 "10"
                                                 "0d"
                                                 "03"
                                                 "12"));
        QVERIFY2(r.out.endsWith("profile 2 applied\n"), qPrintable(r.out));
        // One line per setting: 11H, 10H, 01H, three pointer settings, 0BH, 10H, 0DH, 03H,
        // 12H, and the closing line.
        QCOMPARE(r.out.count('\n'), 12);
        // Without a display nothing reaches a desktop, and that is said.
        QCOMPARE(r.out.count("not applied: no desktop session is reachable"), 3);
        // The unreachable desktop is reported on standard output only; standard error stays empty
        // and the exit code is 0.
        QVERIFY(r.err.isEmpty());
    }

    void applyBytes_data()
    {
        // The row's index into Result::sets, counting only commands below 0x80.
        QTest::addColumn<int>("index"); // position among the set commands
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("payload"); // its start
        // 500, 1000, 1500, 2000 DPI on sensor type 2; stages 5..8 off; 8 stages.
        QTest::newRow("DPI values")
            << 0 << QByteArray("11080800000000de") << QByteArray("0408464880808080");
        // Colour numbers 0..7, two to a byte.
        QTest::newRow("DPI colour numbers")
            << 1 << QByteArray("10020400000000e9") << QByteArray("10325476");
        // An empty payload is a prefix of any payload, so these rows check only the block.
        QTest::newRow("report rate 500 Hz") << 2 << QByteArray("01020000000000fc") << QByteArray();
        QTest::newRow("current stage 2") << 3 << QByteArray("0b020000000000f2") << QByteArray();
        QTest::newRow("lighting colours")
            << 4 << QByteArray("10001800000000d7") << QByteArray("ff000000ff000000ff");
        // Stored 0, 7, 4: on, STATIC, brightness 7 (255), no speed.
        QTest::newRow("lighting effect") << 5 << QByteArray("0d01ff00000000f2") << QByteArray();
        // Sensor type and rate as the mouse reports them, wheel not swapped.
        QTest::newRow("function option") << 6 << QByteArray("03020200000000f8") << QByteArray();
    }
    // Each row checks one set command of the shared profile 2 run, plus the key matrix, which is
    // checked again in every row.
    void applyBytes()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, payload);
        // The first row to run starts the shared run; later rows reuse the App and its Result.
        if (!m_profile2App) {
            m_profile2App = makeApp();
            m_profile2 = run(*m_profile2App, {"--demo", "--apply-profile", "2"});
        }
        const App* app = m_profile2App.get();
        const Result& r = m_profile2;
        // Guards the at(index) below, which would otherwise read past the end when fewer sets went
        // out.
        QVERIFY2(r.code == 0 && r.sets.size() > index, qPrintable(r.err));
        QCOMPARE(r.sets.at(index).block.toHex(), block);
        QVERIFY2(r.sets.at(index).payload.toHex().startsWith(payload),
                 r.sets.at(index).payload.toHex().constData());
        // The key matrix is the profile's sixteen codes.
        const Wire* matrix = firstSet(r, 0x12);
        QVERIFY(matrix);
        // The first 64 bytes of the 12H payload must be the sixteen buttons' four codes each, as
        // stored in p2.bin.
        QCOMPARE(matrix->payload.left(64).toHex(), storedCodes(app->setting("p2.bin")).toHex());
    }

    // A changed value of profile 3 reaches the mouse as the page would send it.
    void appliedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("block"); // the start of the first block of its command
        // Each row changes one key of p3.bin, written as group/key, before profile 3 is applied.
        QTest::newRow("125 Hz") << "sensor/reportRate_Q7"
                                << "8" << QByteArray("0108");
        // The lowest set bit decides; 0 shows (and sends) 1000 Hz.
        QTest::newRow("rate 3 is 1000 Hz") << "sensor/reportRate_Q7"
                                           << "3" << QByteArray("0101");
        QTest::newRow("rate 0 is 1000 Hz") << "sensor/reportRate_Q7"
                                           << "0" << QByteArray("0101");
        // A null value removes the key, and a missing rate is sent like 0, as 1000 Hz.
        QTest::newRow("rate missing") << "sensor/reportRate_Q7" << QString() << QByteArray("0101");
        QTest::newRow("stage 0 is stage 1") << "sensor/stage_Q7"
                                            << "0" << QByteArray("0b01");
        QTest::newRow("stage 9 is stage 8") << "sensor/stage_Q7"
                                            << "9" << QByteArray("0b08");
        // The fourth value 0 is the flag: with it the three bytes after 0DH are zero, although
        // effect 1, brightness 2 and speed 3 are stored.
        QTest::newRow("lighting off by its flag") << "color_Q7/ledEffect"
                                                  << "1, 2, 3, 0" << QByteArray("0d000000");
        // Effect 9 is SPOTLIGHT (code 10): brightness 3 is 115, speed 2 is 20 + 7.
        QTest::newRow("spotlight") << "color_Q7/ledEffect"
                                   << "9, 3, 2, 1" << QByteArray("0d0a731b");
        QTest::newRow("breathing") << "color_Q7/ledEffect"
                                   << "2, 5, 7, 1" << QByteArray("0d030001");
        // Differs from profile 2's function option block 03020200 only in its fourth byte.
        QTest::newRow("wheel swapped") << "keydefine_Q7/scrollswap"
                                       << "true" << QByteArray("03020240");
        QTest::newRow("DPI stage values") << "sensor/dpi_Q7"
                                          << "250, 2750, 7, 0" << QByteArray("1108");
    }
    // Each row gets a fresh App, so a change made to p3.bin never carries over into the next row.
    void appliedValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, block);
        const auto app = makeApp();
        writeKey(app->setting("p3.bin"), key, value);
        const Result r = run(*app, {"--demo", "--apply-profile", "3"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The first two hex digits of the expected block are its command byte, used to find the
        // first set command with that byte.
        const Wire* sent = firstSet(r, uchar(QByteArray::fromHex(block.left(2)).at(0)));
        QVERIFY(sent);
        QVERIFY2(sent->block.toHex().startsWith(block), sent->block.toHex().constData());
        if (key == "sensor/dpi_Q7")
            QCOMPARE(sent->payload.left(8).toHex(), QByteArray("024b808080808080"));
    }

    // A button without a usable code sends the default profile's code for it, as the page
    // shows it.
    void unusableButtonCodesSendTheDefault()
    {
        const auto app = makeApp();
        // Button 3 gets a value that is not a number and only two values; button 4 gets 256, which
        // does not fit in a byte.
        writeKey(app->setting("p3.bin"), "keydefine_Q7/3", "x, 1");
        writeKey(app->setting("p3.bin"), "keydefine_Q7/4", "1, 0, 256, 0");
        const Result r = run(*app, {"--demo", "--apply-profile", "3"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QByteArray defaults = storedCodes(app->setting("pD.bin"));
        const Wire* matrix = firstSet(r, 0x12);
        QVERIFY(matrix);
        // Four bytes per button put buttons 3 and 4 at offsets 12 to 19, so these 8 bytes must be
        // the default profile's codes for exactly those two buttons.
        QCOMPARE(matrix->payload.mid(12, 8).toHex(), defaults.mid(12, 8).toHex());
    }

    // Every macro a button plays goes to the slot the button names, once, before the key
    // matrix; the bytes are the encoder's for the macro's lines and repeat count.
    void boundMacrosGoToTheirSlots()
    {
        // Buttons 5 and 7 both name slot 3 as their third value, yet a single 13H command is
        // expected, placed after 0DH and before 03H and 12H.
        const auto app = makeApp();
        MacroLibrary library(app->macroFolder());
        const QString name = library.createMacroIni().toString();
        const QStringList lines{"4      [Down]", "50   [Delay]", "4        [Up]"};
        QVERIFY(library.saveMacroIni(name, lines).toBool());
        QVERIFY(library.setMacroIniConfig(name, {2, 3}));
        // A second macro on another slot that no button plays is not sent.
        const QString unused = library.createMacroIni().toString();
        // This macro gets a configuration of its own, but no keydefine entry names it.
        QVERIFY(library.setMacroIniConfig(unused, {5, 1}));
        writeKey(app->setting("p3.bin"), "keydefine_Q7/5", "9, 1, 3, 0");
        writeKey(app->setting("p3.bin"), "keydefine_Q7/7", "9, 0, 3, 0");

        const Result r = run(*app, {"--demo", "--apply-profile", "3"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(commands(r).toHex(), QByteArray("111001"
                                                 "0b"
                                                 "10"
                                                 "0d"
                                                 "13"
                                                 "03"
                                                 "12"));
        // The order comparison above already requires one 13H command, so the pointer is not null
        // here.
        const Wire* macro = firstSet(r, 0x13);
        QCOMPARE(macro->block.left(3).toHex(), QByteArray("130380"));
        bool cut = false;
        // The macro's lines are encoded in this process with the same encoder, so the wire bytes
        // are compared with no fixed table; cut is filled in but not checked.
        const QByteArray expected =
            MacroEncoder::mouseMacro(MacroEncoder::encode(lines, MacroLibrary::kMouse), 3, &cut);
        QCOMPARE(macro->payload.left(128).toHex(), expected.toHex());
        // The program reports each macro it sends, by name and slot, on standard output.
        QVERIFY2(r.out.contains(QString("macro \"%1\": slot 3").arg(name)), qPrintable(r.out));
    }

    // key "-" deletes p2.bin, "@" appends a raw line, any other non-empty key is written with
    // writeKey; nothingSent false means the row tolerates set commands sent before the failure.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("faults");
        QTest::addColumn<QString>("key"); // changed in p2.bin first; "-" removes the file
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("nothingSent");
        const QStringList two{"--demo", "--apply-profile", "2"};
        QTest::newRow("profile 0") << QStringList{"--demo", "--apply-profile", "0"} << ""
                                   << ""
                                   << ""
                                   << "there is no profile \"0\"" << true;
        QTest::newRow("profile 11") << QStringList{"--demo", "--apply-profile", "11"} << ""
                                    << ""
                                    << ""
                                    << "profiles are 1 to 10" << true;
        QTest::newRow("profile 2x") << QStringList{"--demo", "--apply-profile", "2x"} << ""
                                    << ""
                                    << ""
                                    << "there is no profile \"2x\"" << true;
        // Given with "=" so that -1 is read as the option's value, not taken as another option.
        QTest::newRow("profile -1") << QStringList{"--demo", "--apply-profile=-1"} << ""
                                    << ""
                                    << ""
                                    << "there is no profile \"-1\"" << true;
        // The faults column names what the virtual mouse does, written to the faults file that
        // environment creates.
        QTest::newRow("no mouse") << two << "unplugged"
                                  << ""
                                  << ""
                                  << "No Q7 mouse was found" << true;
        QTest::newRow("refusing mouse") << two << "write-errors"
                                        << ""
                                        << ""
                                        << "the mouse did not take" << true;
        // Some set commands reach the mouse before the failure, so this row does not demand that
        // nothing was sent.
        QTest::newRow("unplugged halfway") << two << "unplug-after=20"
                                           << ""
                                           << ""
                                           << "the mouse did not take" << false;
        QTest::newRow("missing profile file") << two << ""
                                              << "-"
                                              << ""
                                              << "profile 2 has no file" << true;
        QTest::newRow("lighting record of five") << two << ""
                                                 << "color_Q7/ledEffect"
                                                 << "1, 2, 3, 4, 5"
                                                 << "color_Q7/ledEffect holds 5 values" << true;
        QTest::newRow("lighting colour not a number")
            << two << ""
            << "color_Q7/type0"
            << "255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 0, "
               "255, 255, 255, 255, 0, 255, 255, 255, 255, 127, red"
            << "not a whole number" << true;
        QTest::newRow("DPI colour numbers missing")
            << two << ""
            << "color_Q7/type2" << QString() << "color_Q7/type2 is missing" << true;
        QTest::newRow("a value the reader would decode") << two << ""
                                                         << "@"
                                                         << ""
                                                         << "profile 2 was refused" << true;
        // These rows pass even when set commands went out before the bad macro slot was reported.
        QTest::newRow("macro slot without a macro") << two << ""
                                                    << "keydefine_Q7/0"
                                                    << "9, 0, 7, 0"
                                                    << "no macro" << false;
        QTest::newRow("macro slot 13") << two << ""
                                       << "keydefine_Q7/0"
                                       << "9, 0, 13, 0"
                                       << "slots 1 to 12" << false;
    }
    // Every failure must end with exit code 1, the reason on standard error after a "q7config: "
    // prefix, and no "applied" line.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, faults);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        QFETCH(bool, nothingSent);
        const auto app = makeApp();
        if (key == "-")
            QVERIFY(QFile::remove(app->setting("p2.bin")));
        else if (!key.isEmpty() && key != "@")
            writeKey(app->setting("p2.bin"), key, value);
        // This branch runs on its own, because the first branch skips writeKey when key is "@".
        if (key == "@") {
            // QSettings would escape it; the file gets it as typed by hand.
            QFile f(app->setting("p2.bin"));
            QVERIFY(f.open(QIODevice::Append));
            f.write("[extra]\nv=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x2)\n");
        }
        const Result r = run(*app, args, faults);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        QVERIFY2(r.err.contains("q7config: "), qPrintable(r.err));
        if (nothingSent)
            QVERIFY2(r.sets.isEmpty(), qPrintable(commands(r).toHex()));
        QVERIFY(!r.out.contains("applied\n"));
    }

    // --- one exchange at a time beside a running window ------------------------------------

    // The window holds the device lock for each of its exchanges. One that keeps it is
    // waited for a bounded time, then the command gives up and says why, having sent nothing.
    void aBusyWindowIsWaitedForThenRefused()
    {
        // This test process takes the lock the program uses, standing in for a window caught in a
        // long exchange.
        const auto app = makeApp();
        DeviceLock window(app->runtime() + "/q7config-device.lock");
        QVERIFY(window.tryLock());
        QElapsedTimer timer;
        timer.start();
        const Result r = run(*app, {"--demo", "--apply-profile", "2"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("kept the mouse busy"), qPrintable(r.err));
        // blocks counts every command, so not even a command of 0x80 or higher reached the mouse.
        QCOMPARE(r.blocks, 0);
        // The claim's bound: 255 pauses of 8 ms.
        QVERIFY2(timer.elapsed() >= 1500 && timer.elapsed() < 20000,
                 qPrintable(QString::number(timer.elapsed())));
    }

    // The lock is released 400 ms after the start, well within the claim's bound, so the command
    // must wait and then apply profile 2 in full.
    void anExchangeOfTheWindowIsWaitedFor()
    {
        const auto app = makeApp();
        DeviceLock window(app->runtime() + "/q7config-device.lock");
        QVERIFY(window.tryLock());
        QFile::remove(app->wireLog());
        QProcess p;
        p.setProcessEnvironment(environment(*app));
        p.start(app->exe(), {"--demo", "--apply-profile", "2"});
        QVERIFY(p.waitForStarted());
        // The timer fires only because QTRY_COMPARE_WITH_TIMEOUT keeps processing events while it
        // waits.
        QTimer::singleShot(400, [&window] { window.unlock(); });
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 30000);
        Result r;
        collect(p, *app, r);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Eight set commands, the full order that applySendsEveryPageInOrder checks for profile 2.
        QCOMPARE(r.sets.size(), 8);
        // Free again once the command ended.
        QVERIFY(window.tryLock());
    }

    void deviceLockTakesTurns()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("device.lock");
        DeviceLock a(path), b(path);
        QVERIFY(!DeviceLock::heldElsewhere(path));
        QVERIFY(a.tryLock());
        // Locking again while already holding the lock succeeds; only a second DeviceLock object
        // is refused.
        QVERIFY(a.tryLock());
        QVERIFY(!b.tryLock());
        QVERIFY(DeviceLock::heldElsewhere(path));
        a.unlock();
        QVERIFY(b.tryLock());
        b.unlock();
        // A folder where no lock file can be made never keeps the mouse from anyone.
        DeviceLock nowhere(dir.filePath("missing/device.lock"));
        QVERIFY(nowhere.tryLock());
        // Nor does a link planted where the lock file goes.
        QVERIFY(QFile::link(dir.filePath("elsewhere"), dir.filePath("planted.lock")));
        DeviceLock planted(dir.filePath("planted.lock"));
        QVERIFY(planted.tryLock());
        // Taking the lock must not create the file the link points to.
        QVERIFY(!QFileInfo::exists(dir.filePath("elsewhere")));
    }

    // --- --export-profile and --import-profile ----------------------------------------

    void exportAndImport_data()
    {
        // The option runs with a profile number and a path, and without --demo, so no command may
        // reach the mouse.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>(
            "file"); // "good", "huge", "missing", "fifo", "nofolder", "encoded"
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("export") << "--export-profile"
                                << "2"
                                << "new" << 0 << "saved to";
        QTest::newRow("export over a file") << "--export-profile"
                                            << "2"
                                            << "good" << 0 << "saved to";
        QTest::newRow("export into no folder") << "--export-profile"
                                               << "2"
                                               << "nofolder" << 1 << "was not saved";
        QTest::newRow("export profile 0") << "--export-profile"
                                          << "0"
                                          << "new" << 1 << "there is no profile";
        QTest::newRow("import") << "--import-profile"
                                << "4"
                                << "good" << 0 << "loaded from";
        QTest::newRow("import too large") << "--import-profile"
                                          << "4"
                                          << "huge" << 1 << "the profile is unchanged";
        QTest::newRow("import missing file") << "--import-profile"
                                             << "4"
                                             << "missing" << 1 << "the profile is unchanged";
        QTest::newRow("import a pipe") << "--import-profile"
                                       << "4"
                                       << "fifo" << 1 << "the profile is unchanged";
        QTest::newRow("import encoded values") << "--import-profile"
                                               << "4"
                                               << "encoded" << 1 << "the profile is unchanged";
        QTest::newRow("import profile 12") << "--import-profile"
                                           << "12"
                                           << "good" << 1 << "nothing was changed";
    }
    void exportAndImport()
    {
        QFETCH(QString, option);
        QFETCH(QString, number);
        QFETCH(QString, file);
        QFETCH(int, code);
        QFETCH(QString, says);
        const auto app = makeApp();
        // Only "nofolder" gets a path whose parent folder is missing; "new" and "missing" write
        // nothing, so the path does not exist.
        const QString path = app->dir.filePath(file == "nofolder" ? "none/x.pf" : "x.pf");
        // A successful import must leave p4.bin holding exactly these bytes.
        const QByteArray good = "[sensor]\nreportRate_Q7=8\n";
        if (file == "good") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(good);
        } else if (file == "huge") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A 2 MiB file, which the program must refuse whole.
            f.write(QByteArray(2 * 1024 * 1024, 'a'));
        } else if (file == "fifo") {
            // Opening a FIFO for reading waits for a writer; the row passes only if the program
            // refuses it and exits within run's time bound.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (file == "encoded") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[sensor]\nv=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x2)\n");
        }
        // p4.bin is the file of profile 4, read before the run so that a refused import or any
        // export can be shown to leave it unchanged.
        QFile slotFile(app->setting("p4.bin"));
        QVERIFY(slotFile.open(QIODevice::ReadOnly));
        const QByteArray before = slotFile.readAll();
        slotFile.close();

        const Result r = run(*app, {option, number, path});
        QVERIFY2(r.code == code, qPrintable(r.err));
        // Success messages go to standard output and failures to standard error, so the two are
        // searched together.
        QVERIFY2((r.out + r.err).contains(says), qPrintable(r.out + r.err));
        QVERIFY(r.sets.isEmpty());

        QVERIFY(slotFile.open(QIODevice::ReadOnly));
        const QByteArray after = slotFile.readAll();
        if (option == "--import-profile" && code == 0)
            QCOMPARE(after, good);
        else
            QCOMPARE(after, before);
        // An exported file must be a byte-for-byte copy of the slot's file.
        if (option == "--export-profile" && code == 0) {
            QFile source(app->setting("p2.bin")), copy(path);
            QVERIFY(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), source.readAll());
        }
        // Nothing but the slot (and the file exported) changed; no temporary is left.
        const QStringList left =
            QDir(app->dir.filePath("app/modules/setting")).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : left)
            QVERIFY2(name.endsWith(".bin"), qPrintable(name));
    }

    void importNeedsAFile()
    {
        const auto app = makeApp();
        const Result r = run(*app, {"--import-profile", "4"});
        // Exit code 2 is the usage error, distinct from the 1 of a failed command.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("N and FILE"), qPrintable(r.err));
    }

    // A window that runs is told which slot changed, so it reads it again.
    void importTellsTheRunningWindow()
    {
        const auto app = makeApp();
        QList<int> told;
        // The same notice name the program uses for this user in its runtime folder, so the test
        // receives what a running window would.
        ProfileChangeNotice window([&told](int slot) { told << slot; },
                                   app->runtime() +
                                       QString("/q7config-profile-%1").arg(::getuid()));
        QVERIFY(window.listen());
        const QString path = app->dir.filePath("x.pf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[sensor]\nreportRate_Q7=8\n");
        f.close();
        QProcess p;
        p.setProcessEnvironment(environment(*app));
        p.start(app->exe(), {"--import-profile", "4", path});
        QTRY_COMPARE_WITH_TIMEOUT(p.state(), QProcess::NotRunning, 20000);
        QCOMPARE(p.exitCode(), 0);
        // Profile 4 arrives as slot 3; slots count from 0.
        QTRY_COMPARE(told, QList<int>{3});
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains("shows profile 4 again"));
    }

    // What the window does when told: the slot's file is read again, not what it held.
    void aReplacedSlotIsReadAgain()
    {
        // The file is rewritten behind the store's back; only reloadSlot makes the store see the
        // new value 8 instead of the 2 it set.
        QTemporaryDir dir;
        ProfileStore store(dir.path());
        QVERIFY(store.setValue("sensor/reportRate_Q7", 2));
        QFile file(store.slotFilePath(0));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[sensor]\nreportRate_Q7=8\n");
        file.close();
        QSignalSpy replaced(&store, &ProfileStore::slotReplaced);
        store.reloadSlot(0);
        QCOMPARE(store.value("sensor/reportRate_Q7").toInt(), 8);
        QCOMPARE(replaced.count(), 1);
        // Slot 10 lies beyond profile 10's slot 9, so no slotReplaced signal follows.
        store.reloadSlot(10);
        QCOMPARE(replaced.count(), 1);
    }

    void profileChangeNoticeTakesOnlySlots()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("profile");
        QList<int> told;
        ProfileChangeNotice receiver([&told](int slot) { told << slot; }, name);
        QVERIFY(receiver.listen());
        // send reports success for slot 10 too, though the receiver drops it; only slot 9 reaches
        // the callback.
        QVERIFY(ProfileChangeNotice::send(10, nullptr, name));
        QVERIFY(ProfileChangeNotice::send(9, nullptr, name));
        QTRY_COMPARE(told, QList<int>{9});
        QString error;
        // With no receiver under that name, send fails and fills the error text.
        QVERIFY(!ProfileChangeNotice::send(1, &error, dir.filePath("nobody")));
        QVERIFY(!error.isEmpty());
    }

    // --- --info ---------------------------------------------------------------------------

    void info_data()
    {
        QTest::addColumn<QString>("faults");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("virtual mouse") << "" << 0
                                       << QStringList{"q7config 1.0",
                                                      "mouse: ",
                                                      "(virtual), USB id 04d9:a09f",
                                                      "firmware: ",
                                                      "sensor type: 2",
                                                      "report rate: ",
                                                      "current DPI stage: ",
                                                      "desktop: ",
                                                      "display server: none",
                                                      "pointer settings the desktop applies: none"};
        // Even without a mouse the version and desktop lines are printed before the failure.
        QTest::newRow("no mouse") << "unplugged" << 1
                                  << QStringList{"q7config 1.0", "desktop: ",
                                                 "no usable mouse: No Q7 mouse was found"};
        QTest::newRow("mouse not answering")
            << "write-errors" << 1 << QStringList{"does not answer"};
    }
    // Each expected text is searched for in both streams; --info never sends a set command.
    void info()
    {
        QFETCH(QString, faults);
        QFETCH(int, code);
        QFETCH(QStringList, says);
        const auto app = makeApp();
        const Result r = run(*app, {"--demo", "--info"}, faults);
        QVERIFY2(r.code == code, qPrintable(r.out + r.err));
        for (const QString& s : says)
            QVERIFY2((r.out + r.err).contains(s), qPrintable(s + " in:\n" + r.out + r.err));
        QVERIFY(r.sets.isEmpty());
    }

    void helpListsTheCommands()
    {
        const auto app = makeApp();
        const Result r = run(*app, {"--help"});
        QCOMPARE(r.code, 0);
        for (const char* option :
             {"--apply-profile", "--export-profile", "--import-profile", "--info"})
            QVERIFY2(r.out.contains(option), option);
    }

    // Two commands in one call are a usage error with exit code 2, and neither runs.
    void oneCommandAtATime()
    {
        const auto app = makeApp();
        const Result r = run(*app, {"--info", "--apply-profile", "2"});
        QCOMPARE(r.code, 2);
        QVERIFY(r.sets.isEmpty());
    }

    // --- the pages' tables without a window --------------------------------------------------

    void pageTables_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("code");
        QTest::newRow("1000 Hz") << QVariant(1) << 1;
        QTest::newRow("500 Hz") << QVariant(2) << 2;
        QTest::newRow("250 Hz") << QVariant(4) << 4;
        QTest::newRow("125 Hz") << QVariant(8) << 8;
        // 12 has bits 4 and 8 set; the lowest set bit, 4, decides.
        QTest::newRow("lowest bit of 12") << QVariant(12) << 4;
        QTest::newRow("0") << QVariant(0) << 1;
        // Text that is not a number is taken like 0, giving 1000 Hz.
        QTest::newRow("text") << QVariant("abc") << 1;
    }
    void pageTables()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, code);
        // Built without a folder, the tables come from the program's built-in modules; isValid
        // must hold before any lookup.
        const PageTables tables;
        QVERIFY2(tables.isValid(), qPrintable(tables.error()));
        QCOMPARE(tables.reportRateCode(stored), code);
    }

    void pageTablesFromAnotherFolder()
    {
        QTemporaryDir empty;
        // A folder without the table scripts gives an invalid PageTables whose error names the
        // missing SensorTables.js.
        const PageTables missing(QUrl::fromLocalFile(empty.path()));
        QVERIFY(!missing.isValid());
        QVERIFY2(missing.error().contains("SensorTables.js"), qPrintable(missing.error()));
        const PageTables source(QUrl::fromLocalFile(shellSourceDir() + "/modules/qml"));
        QVERIFY2(source.isValid(), qPrintable(source.error()));
        // Three values in, eight codes out: the result is filled out to eight with 0x80, and here
        // the third value, 123, also comes out as 0x80.
        QCOMPARE(source.dpiCodes(3, {600, 10000, 123}),
                 (QVariantList{0x05, 0x71, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
        // Sixteen buttons of four codes each.
        QCOMPARE(source.defaultKeyCodes().size(), 64);
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
