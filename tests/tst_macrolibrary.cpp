// The macro files: naming, listing, line storage, assignment by device, the re-send of an
// assigned macro, import and export, and the refusal of names that are not plain file names.
#include "macroencoder.h"
#include "macrolibrary.h"
#include "scripteddialogs.h"
#include "settingsfile.h"
#include "storefixture.h"
#include "storeprompts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Writes data through the fixture's writeText and reports whether it succeeded.
bool writeAll(const QString& path, const QByteArray& data)
{
    return writeText(path, data);
}

// Every file below a folder with its content, to show that nothing was touched.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    // Hidden and system files and sub-folders are included, so a stray temporary file or one
    // written into a sub-folder also changes the snapshot.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Maps each path to its bytes, so comparing two snapshots catches added, removed and
        // changed files.
        files.insert(path, readAll(path));
    }
    return files;
}

// Records one call of a resend hook: which hook, the slot, the macro name, and the lines on disk
// at that moment.
struct Resent {
    QString device;
    int slot = -1;
    QString name;
    QStringList linesAtSend;
};

} // namespace

class TestMacroLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newNames_data();
    void newNames();
    void createWritesDefaults();
    void namesSortIgnoringCase();

    void linesRoundTrip();
    void saveReplacesOldLines();
    void saveWithoutFileCreatesNothing();
    void saveThatCannotWriteFails();
    void saveBounds_data();
    void saveBounds();
    void loadOddTotals_data();
    void loadOddTotals();

    void hugeTotalIsBounded();

    void resendOnSave_data();
    void resendOnSave();

    void configByDevice();
    void configNeedsBothValues();

    void deleteAndRename();

    void importReplaces_data();
    void importReplaces();
    void exportCopies();
    void exportToUnnameablePathRefused();
    void craftedFilesAreRefused_data();
    void craftedFilesAreRefused();

    void unsafeNamesTouchNothing_data();
    void unsafeNamesTouchNothing();
    void longestNameAccepted();

private:
    // The path where the library keeps a macro, so tests can read or plant its file directly.
    QString macroFile(const QString& name) const
    {
        return m_dir->path() + QStringLiteral("/macro/") + name + QStringLiteral(".bin");
    }

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<MacroLibrary> m_lib;
    ScriptedDialogs m_dialogs;
    // Read by the device callback on every call, so a test can switch device between calls.
    uint m_device = MacroLibrary::kMouse;
    QList<Resent> m_resent;
};

// Each test gets a new temporary folder with a macro sub-folder and a new library on the mouse.
// The resend hooks load the macro when they are called, which is how resendOnSave shows that the
// save reached the disk first.
void TestMacroLibrary::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("macro")));
    m_lib.reset(new MacroLibrary(m_dir->path() + QStringLiteral("/macro")));
    m_device = MacroLibrary::kMouse;
    m_resent.clear();
    m_lib->setDeviceId([this] { return m_device; });
    m_lib->setMouseResend([this](uchar slot, const QString& name) {
        m_resent.append({QStringLiteral("mouse"), slot, name, m_lib->loadMacroIni(name)});
    });
    m_lib->setKeyboardResend([this](uchar slot, const QString& name) {
        m_resent.append({QStringLiteral("keyboard"), slot, name, m_lib->loadMacroIni(name)});
    });
    m_dialogs = ScriptedDialogs();
    Dialogs::install(&m_dialogs);
}

// The dialogs are uninstalled and the library destroyed before the temporary folder is removed.
void TestMacroLibrary::cleanup()
{
    Dialogs::install(nullptr);
    m_lib.reset();
    m_dir.reset();
}

// A new name takes the lowest free number from 1 upward, so a gap before the highest present
// number is reused.
void TestMacroLibrary::newNames_data()
{
    QTest::addColumn<QList<int>>("present");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QList<int>{} << "Macro. 001";
    QTest::newRow("001 and 003 present") << QList<int>{1, 3} << "Macro. 002";
    QTest::newRow("001 to 009 present") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << "Macro. 010";
    QTest::newRow("only 002 present") << QList<int>{2} << "Macro. 001";
}

void TestMacroLibrary::newNames()
{
    QFETCH(QList<int>, present);
    QFETCH(QString, expected);
    // A file holding only a config section header is enough to make its number taken.
    for (int n : present)
        QVERIFY(writeAll(macroFile(MacroLibrary::macroName(n)), "[config]\n"));
    QCOMPARE(m_lib->createMacroIni().toString(), expected);
    QVERIFY(QFile::exists(macroFile(expected)));

    // Numbers are padded to three digits; 1000 keeps all four and is not cut.
    QCOMPARE(MacroLibrary::macroName(999), QStringLiteral("Macro. 999"));
    QCOMPARE(MacroLibrary::macroName(1000), QStringLiteral("Macro. 1000"));
}

// A new macro file starts with index -1, total 0, repeat 1 and did -1. loadMacroIniConfig returns
// index and repeat.
void TestMacroLibrary::createWritesDefaults()
{
    const QString name = m_lib->createMacroIni().toString();
    QSettings file(macroFile(name), QSettings::IniFormat);
    QCOMPARE(file.value("config/index").toInt(), -1);
    QCOMPARE(file.value("config/total").toInt(), 0);
    QCOMPARE(file.value("config/repeat").toInt(), 1);
    QCOMPARE(file.value("config/did").toInt(), -1);
    QCOMPARE(m_lib->loadMacroIni(name), QStringList());
    QCOMPARE(m_lib->loadMacroIniConfig(name), (QVariantList{-1, 1}));
}

// Only files ending in ".bin" in that exact case count. "E.BIN", "d.bin.old", text files and a
// folder named like a macro are left out. The names keep their extension and sort without regard
// to case.
void TestMacroLibrary::namesSortIgnoringCase()
{
    for (const char* f :
         {"b.bin", "Macro. 001.bin", "a.bin", "C.bin", "notes.txt", "d.bin.old", "E.BIN"})
        QVERIFY(writeAll(m_dir->path() + "/macro/" + f, ""));
    QVERIFY(QDir(m_dir->path()).mkpath("macro/folder.bin"));
    QCOMPARE(m_lib->getMacroIniNames(), (QStringList{"a.bin", "b.bin", "C.bin", "Macro. 001.bin"}));
}

void TestMacroLibrary::linesRoundTrip()
{
    const QString name = m_lib->createMacroIni().toString();
    // The lines include quotes, a backslash, a semicolon, an empty line, outer blanks, '=' and
    // ',', all of which must come back exactly.
    const QStringList lines{
        QStringLiteral("KP 7     [Down]"),
        QStringLiteral("' \"      [Up]"),
        QStringLiteral("50   [Delay]"),
        QString(QChar(0x25BA)) + QStringLiteral("    [Down]"),
        QStringLiteral("\\ |    [Down]"),
        QStringLiteral("; :      [Up]"),
        QString(),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("a=b, c"),
    };
    QCOMPARE(m_lib->saveMacroIni(name, lines).toBool(), true);
    QCOMPARE(m_lib->loadMacroIni(name), lines);
    QSettings file(macroFile(name), QSettings::IniFormat);
    QCOMPARE(file.value("config/total").toInt(), lines.size());
}

// A shorter save must remove the old keys 1 and 2, not just overwrite key 0; otherwise a later
// load could pick up stale lines.
void TestMacroLibrary::saveReplacesOldLines()
{
    const QString name = m_lib->createMacroIni().toString();
    QVERIFY(m_lib->saveMacroIni(name, {"A    [Down]", "B    [Down]", "C    [Down]"}).toBool());
    QVERIFY(m_lib->saveMacroIni(name, {"Z      [Up]"}).toBool());
    QCOMPARE(m_lib->loadMacroIni(name), QStringList{"Z      [Up]"});
    QSettings file(macroFile(name), QSettings::IniFormat);
    QVERIFY(!file.contains("macro/1"));
    QVERIFY(!file.contains("macro/2"));
}

// Saving needs an existing file: nothing is created and no resend is made.
void TestMacroLibrary::saveWithoutFileCreatesNothing()
{
    QCOMPARE(m_lib->saveMacroIni(QStringLiteral("Macro. 001"), {"A    [Down]"}).toBool(), false);
    QCOMPARE(QDir(m_dir->path() + "/macro").entryList(QDir::Files | QDir::Hidden).size(), 0);
    QVERIFY(m_resent.isEmpty());
}

// A save that cannot reach the disk is a failure, and the device keeps what it has.
void TestMacroLibrary::saveThatCannotWriteFails()
{
    m_device = MacroLibrary::kMouse;
    const QString name = m_lib->createMacroIni().toString();
    // Index 0 assigns the macro, so a successful save would trigger a mouse resend; the resend
    // from this first save is cleared.
    m_lib->setMacroIniConfig(name, {0, 1});
    QVERIFY(m_lib->saveMacroIni(name, {"A    [Down]"}).toBool());
    m_resent.clear();
    const QByteArray before = readAll(macroFile(name));

    const QString folder = m_dir->path() + QStringLiteral("/macro");
    const QFileDevice::Permissions was = QFile::permissions(folder);
    // The folder becomes read-and-enter only and the file read-only.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QVERIFY(QFile::setPermissions(macroFile(name), QFileDevice::ReadOwner));
    // A user allowed to write anyway (the superuser) cannot see the failure.
    const bool writable = QFileInfo(macroFile(name)).isWritable();
    const QVariant saved = writable ? QVariant() : m_lib->saveMacroIni(name, {"B    [Down]"});
    // Permissions are restored before any check or skip, so a failure cannot leave the temporary
    // folder undeletable.
    QFile::setPermissions(macroFile(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(folder, was);
    if (writable)
        QSKIP("file permissions do not apply to this user");

    QCOMPARE(saved.toBool(), false);
    QVERIFY(m_resent.isEmpty());
    QCOMPARE(readAll(macroFile(name)), before);
}

// Each line is lineLength - 10 copies of a character that takes three bytes in UTF-8, followed by
// the 10-character [Down] field. So lineLength is the line's length in characters, and the limits
// are probed exactly at and one past kMaxSavedLines and kMaxLineChars.
void TestMacroLibrary::saveBounds_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<bool>("saved");
    QTest::newRow("most lines") << MacroLibrary::kMaxSavedLines << 11 << true;
    QTest::newRow("one line too many") << MacroLibrary::kMaxSavedLines + 1 << 11 << false;
    QTest::newRow("longest line") << 3 << MacroLibrary::kMaxLineChars << true;
    QTest::newRow("one character too long") << 3 << MacroLibrary::kMaxLineChars + 1 << false;
    QTest::newRow("a million lines") << 1000000 << 11 << false;
}

// What a save may write is bounded, so a saved macro always reads back whole.
void TestMacroLibrary::saveBounds()
{
    QFETCH(int, lines);
    QFETCH(int, lineLength);
    QFETCH(bool, saved);
    const QString name = m_lib->createMacroIni().toString();
    QVERIFY(m_lib->saveMacroIni(name, {"A    [Down]"}).toBool());
    const QByteArray before = readAll(macroFile(name));
    const QString line = QString(lineLength - 10, QChar(0x4e2d)) + QStringLiteral("    [Down]");
    QStringList macro;
    for (int i = 0; i < lines; ++i)
        macro.append(line);

    QCOMPARE(m_lib->saveMacroIni(name, macro).toBool(), saved);
    if (saved) {
        // An accepted save stays within the settings file size limit.
        QVERIFY(QFileInfo(macroFile(name)).size() <= SettingsFile::kMaxFileSize);
        QCOMPARE(m_lib->loadMacroIni(name), macro);
    } else {
        // A refused save leaves the file byte for byte as it was.
        QCOMPARE(readAll(macroFile(name)), before);
    }
}

// The total decides how many lines load. A key missing within the total loads as an empty line,
// while a missing, negative or non-numeric total loads nothing.
void TestMacroLibrary::loadOddTotals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("gap gives an empty line")
        << QByteArray("[config]\ntotal=3\n[macro]\n0=A\n2=C\n") << QStringList{"A", "", "C"};
    QTest::newRow("no total") << QByteArray("[macro]\n0=A\n") << QStringList();
    QTest::newRow("negative total")
        << QByteArray("[config]\ntotal=-4\n[macro]\n0=A\n") << QStringList();
    QTest::newRow("total not a number")
        << QByteArray("[config]\ntotal=many\n[macro]\n0=A\n") << QStringList();
}

void TestMacroLibrary::loadOddTotals()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QVERIFY(writeAll(macroFile("odd"), content));
    QCOMPARE(m_lib->loadMacroIni(QStringLiteral("odd")), expected);
}

// A file's line count is not trusted to size the list: a damaged or hostile count must not
// make the editor build billions of lines.
void TestMacroLibrary::hugeTotalIsBounded()
{
    QVERIFY(writeAll(macroFile("huge"), "[config]\ntotal=2147483647\n[macro]\n0=A\n"));
    const QStringList lines = m_lib->loadMacroIni(QStringLiteral("huge"));
    // The file holds one line: that is what the editor gets, and can save back.
    QCOMPARE(lines, QStringList{QStringLiteral("A")});
}

// Mouse indexes 0..11 go to slots 1..12, and index 12 sends nothing. Keyboard indexes 0..34 go to
// the same slot number, and 35 sends nothing. Device 2 never resends.
void TestMacroLibrary::resendOnSave_data()
{
    QTest::addColumn<uint>("device");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("sentTo");
    QTest::addColumn<int>("slot");

    QTest::newRow("mouse, index 0 goes to slot 1") << 1u << 0 << "mouse" << 1;
    QTest::newRow("mouse, index 11 goes to slot 12") << 1u << 11 << "mouse" << 12;
    QTest::newRow("mouse, index 12 sends nothing") << 1u << 12 << "" << -1;
    QTest::newRow("mouse, unassigned") << 1u << -1 << "" << -1;
    QTest::newRow("keyboard, index 0 is slot 0") << 0u << 0 << "keyboard" << 0;
    QTest::newRow("keyboard, index 34") << 0u << 34 << "keyboard" << 34;
    QTest::newRow("keyboard, index 35 sends nothing") << 0u << 35 << "" << -1;
    QTest::newRow("other device sends nothing") << 2u << 0 << "" << -1;
}

void TestMacroLibrary::resendOnSave()
{
    QFETCH(uint, device);
    QFETCH(int, index);
    QFETCH(QString, sentTo);
    QFETCH(int, slot);

    m_device = device;
    const QString name = m_lib->createMacroIni().toString();
    // Assigns the macro at the row's index with repeat 2 before saving.
    m_lib->setMacroIniConfig(name, {index, 2});
    const QStringList lines{"A    [Down]", "A      [Up]"};
    QVERIFY(m_lib->saveMacroIni(name, lines).toBool());
    if (sentTo.isEmpty()) {
        QCOMPARE(m_resent.size(), 0);
        return;
    }
    QCOMPARE(m_resent.size(), 1);
    QCOMPARE(m_resent.at(0).device, sentTo);
    QCOMPARE(m_resent.at(0).slot, slot);
    QCOMPARE(m_resent.at(0).name, name);
    // The device must get the lines just saved, so they are on disk before the re-send.
    QCOMPARE(m_resent.at(0).linesAtSend, lines);
}

// The index is kept per device and the repeat is shared. The keyboard's index 4 is not seen by the
// mouse, which reads -1, while repeat 3 is read by both.
void TestMacroLibrary::configByDevice()
{
    const QString name = m_lib->createMacroIni().toString();
    m_device = MacroLibrary::kKeyboard;
    m_lib->setMacroIniConfig(name, {4, 3});
    QCOMPARE(m_lib->loadMacroIniConfig(name), (QVariantList{4, 3}));
    m_device = MacroLibrary::kMouse;
    QCOMPARE(m_lib->loadMacroIniConfig(name), (QVariantList{-1, 3}));
    QCOMPARE(m_lib->storedRepeat(name), quint16(3));

    m_lib->setMacroIniConfig(name, {7, 9});
    QCOMPARE(m_lib->loadMacroIniConfig(name), (QVariantList{7, 9}));
    QSettings file(macroFile(name), QSettings::IniFormat);
    // After the mouse assigns, the file's did key reads 1.
    QCOMPARE(file.value("config/did").toInt(), 1);

    // A missing macro gives an empty config, and setting one creates no file.
    QCOMPARE(m_lib->loadMacroIniConfig(QStringLiteral("missing")), QVariantList());
    m_lib->setMacroIniConfig(QStringLiteral("missing"), {1, 1});
    QVERIFY(!QFile::exists(macroFile("missing")));
}

// A config list shorter than two values is ignored, and the file bytes stay unchanged.
void TestMacroLibrary::configNeedsBothValues()
{
    const QString name = m_lib->createMacroIni().toString();
    m_lib->setMacroIniConfig(name, {5, 2});
    const QByteArray before = readAll(macroFile(name));
    m_lib->setMacroIniConfig(name, {8});
    m_lib->setMacroIniConfig(name, {});
    QCOMPARE(readAll(macroFile(name)), before);
    QCOMPARE(m_lib->loadMacroIniConfig(name), (QVariantList{5, 2}));
}

void TestMacroLibrary::deleteAndRename()
{
    const QString a = m_lib->createMacroIni().toString();
    const QString b = m_lib->createMacroIni().toString();
    QVERIFY(m_lib->saveMacroIni(a, {"A    [Down]"}).toBool());
    QVERIFY(m_lib->saveMacroIni(b, {"B    [Down]"}).toBool());

    // A rename onto an existing macro fails and keeps both.
    QCOMPARE(StorePrompts::renameMacro(*m_lib, a, b, nullptr), false);
    QCOMPARE(m_lib->loadMacroIni(a), QStringList{"A    [Down]"});
    QCOMPARE(m_lib->loadMacroIni(b), QStringList{"B    [Down]"});

    m_lib->setMacroIniConfig(a, {3, 4});
    QCOMPARE(StorePrompts::renameMacro(*m_lib, a, QStringLiteral("Jump"), nullptr), true);
    QVERIFY(!QFile::exists(macroFile(a)));
    QCOMPARE(m_lib->loadMacroIni(QStringLiteral("Jump")), QStringList{"A    [Down]"});
    QCOMPARE(m_lib->loadMacroIniConfig(QStringLiteral("Jump")), (QVariantList{3, 4}));
    QCOMPARE(StorePrompts::renameMacro(*m_lib, a, QStringLiteral("Other"), nullptr), false);

    QCOMPARE(m_lib->deleteMacroIni(b).toBool(), true);
    QCOMPARE(m_lib->deleteMacroIni(b).toBool(), false);
    QVERIFY(!QFile::exists(macroFile(b)));
}

// A size of -1 stands for a cancelled dialog; the 1 MiB limit includes 1 MiB itself.
void TestMacroLibrary::importReplaces_data()
{
    QTest::addColumn<bool>("macroExists");
    QTest::addColumn<int>("sourceSize"); // -1: cancelled dialog
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("warnings");

    QTest::newRow("replaced byte for byte") << true << 300 << true << 0;
    QTest::newRow("exactly 1 MiB accepted") << true << 1024 * 1024 << true << 0;
    QTest::newRow("over 1 MiB refused") << true << 1024 * 1024 + 1 << false << 1;
    QTest::newRow("cancelled") << true << -1 << false << 0;
    QTest::newRow("macro file vanished: nothing copied") << false << 300 << false << 0;
}

void TestMacroLibrary::importReplaces()
{
    QFETCH(bool, macroExists);
    QFETCH(int, sourceSize);
    QFETCH(bool, replaced);
    QFETCH(int, warnings);

    const QString name = m_lib->createMacroIni().toString();
    QVERIFY(m_lib->saveMacroIni(name, {"A    [Down]"}).toBool());
    const QByteArray old = readAll(macroFile(name));
    if (!macroExists)
        QVERIFY(QFile::remove(macroFile(name)));

    const QString source = m_dir->path() + QStringLiteral("/pick.mc");
    QByteArray content(qMax(sourceSize, 0), 'x');
    // The first 19 bytes put a config section at the start and the filler follows on one '#' line,
    // so the file is exactly sourceSize bytes.
    content.replace(0, 19, "[config]\ntotal=0\n\n#");
    if (sourceSize >= 0)
        QVERIFY(writeAll(source, content.left(sourceSize)));
    // An empty path from the dialog means cancelled.
    m_dialogs.nextOpen = sourceSize >= 0 ? source : QString();

    QCOMPARE(StorePrompts::importMacro(*m_lib, name, nullptr), replaced);
    // The open dialog is shown exactly once in every row, even when the macro file has vanished or
    // the import is refused.
    QCOMPARE(m_dialogs.opens, 1);
    QCOMPARE(m_dialogs.lastCaption, QStringLiteral("Open File"));
    QCOMPARE(m_dialogs.lastFilter, QStringLiteral("Macro(*.mc)"));
    QCOMPARE(m_dialogs.warnings, warnings);
    if (!macroExists)
        QVERIFY(!QFile::exists(macroFile(name)));
    else if (replaced)
        QCOMPARE(readAll(macroFile(name)), content.left(sourceSize));
    else
        QCOMPARE(readAll(macroFile(name)), old);
    // No temporary file is left beside the macros.
    QCOMPARE(QDir(m_dir->path() + "/macro").entryList(QDir::Files | QDir::Hidden).size(),
             macroExists ? 1 : 0);
}

// Export copies the macro byte for byte over an older file at the chosen path.
void TestMacroLibrary::exportCopies()
{
    const QString name = m_lib->createMacroIni().toString();
    QVERIFY(m_lib->saveMacroIni(name, {"A    [Down]"}).toBool());
    const QString target = m_dir->path() + QStringLiteral("/out.mc");
    QVERIFY(writeAll(target, "older export"));

    m_dialogs.nextSave = target;
    QCOMPARE(StorePrompts::exportMacro(*m_lib, name, nullptr), true);
    QCOMPARE(m_dialogs.lastCaption, QStringLiteral("Save File"));
    QCOMPARE(m_dialogs.lastFilter, QStringLiteral("Macro(*.mc)"));
    QCOMPARE(readAll(target), readAll(macroFile(name)));

    // A macro without file asks nothing.
    QCOMPARE(StorePrompts::exportMacro(*m_lib, QStringLiteral("missing"), nullptr), false);
    // The save dialog count stays at 1, so the missing macro opened no dialog.
    QCOMPARE(m_dialogs.saves, 1);
    // Cancelled: the old export stays as it was.
    m_dialogs.nextSave.clear();
    QVERIFY(writeAll(target, "older export"));
    QCOMPARE(StorePrompts::exportMacro(*m_lib, name, nullptr), false);
    QCOMPARE(readAll(target), QByteArray("older export"));
}

void TestMacroLibrary::exportToUnnameablePathRefused()
{
    const QString name = m_lib->createMacroIni().toString();
    m_lib->setMessages([](int i) { return QStringLiteral("msg%1 ").arg(i); });
    const auto before = snapshot(m_dir->path());
    // A lone low surrogate in the chosen path cannot form a file name. The export is refused with
    // a NotAFile warning that names that path.
    m_dialogs.nextSave = m_dir->path() + QStringLiteral("/out") + QChar(0xDC00) + ".mc";

    QCOMPARE(StorePrompts::exportMacro(*m_lib, name, nullptr), false);
    QCOMPARE(m_dialogs.warnings, 1);
    QCOMPARE(m_dialogs.lastText, refusalText(FileKind::MacroExport, SettingsFile::Refusal::NotAFile,
                                             m_dialogs.nextSave));
    // Nothing under the temporary folder may change.
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestMacroLibrary::craftedFilesAreRefused_data()
{
    addCraftedValueRows();
}

// A crafted macro, stored or picked for import: refused with the file warning, and the
// macro's file keeps what it holds.
void TestMacroLibrary::craftedFilesAreRefused()
{
    QFETCH(QByteArray, value);
    // A config with index -1 and total 1, then a macro key 0 holding one of the fixture's crafted
    // values.
    const QByteArray crafted = "[config]\nindex=-1\ntotal=1\n" + fileWithValue("macro", "0", value);
    const QString stored = m_lib->createMacroIni().toString();
    QVERIFY(writeAll(macroFile(stored), crafted));
    const QString kept = m_lib->createMacroIni().toString();
    QVERIFY(m_lib->saveMacroIni(kept, {"A    [Down]"}).toBool());
    const QByteArray keptBytes = readAll(macroFile(kept));
    const QString source = m_dir->path() + QStringLiteral("/crafted.mc");
    QVERIFY(writeAll(source, crafted));
    m_dialogs.nextOpen = source;

    // Loading through the prompts gives no lines and one warning that names the stored file.
    QCOMPARE(StorePrompts::loadMacro(*m_lib, stored, nullptr), QStringList());
    QCOMPARE(m_dialogs.warnings, 1);
    QCOMPARE(
        m_dialogs.lastText,
        refusalText(FileKind::MacroRead, SettingsFile::Refusal::UnsafeValue, macroFile(stored)));
    // A refused file is not overwritten by a save, and a config change does not touch it either.
    QCOMPARE(m_lib->saveMacroIni(stored, {"B    [Down]"}).toBool(), false);
    m_lib->setMacroIniConfig(stored, {1, 2});
    QCOMPARE(readAll(macroFile(stored)), crafted);

    // An import from the crafted source is refused with a warning that names the source, and the
    // target macro keeps its bytes and its line.
    QCOMPARE(StorePrompts::importMacro(*m_lib, kept, nullptr), false);
    QCOMPARE(m_dialogs.warnings, 2);
    QCOMPARE(m_dialogs.lastText,
             refusalText(FileKind::MacroImport, SettingsFile::Refusal::UnsafeValue, source));
    QCOMPARE(readAll(macroFile(kept)), keptBytes);
    QCOMPARE(m_lib->loadMacroIni(kept), QStringList{"A    [Down]"});
}

// Each name must be refused: empty, dot names, either slash, an absolute path, control characters,
// DEL, more than 200 bytes in UTF-8 (101 × 2 = 202), and a lone surrogate.
void TestMacroLibrary::unsafeNamesTouchNothing_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << QString();
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("up and out") << "../victim";
    QTest::newRow("into a sub-folder") << "sub/inner";
    QTest::newRow("absolute") << "/tmp/victim";
    QTest::newRow("backslash") << "..\\victim";
    // The explicit length 12 keeps the NUL and the x after it in the name.
    QTest::newRow("NUL") << QString::fromLatin1("Macro. 001\0x", 12);
    QTest::newRow("newline") << "Macro. 001\nx";
    QTest::newRow("tab") << "a\tb";
    QTest::newRow("DEL") << "a\x7f";
    QTest::newRow("201 bytes") << QString(201, QLatin1Char('m'));
    QTest::newRow("over 200 bytes in UTF-8") << QString(101, QChar(0xE9));
    QTest::newRow("lone surrogate") << QStringLiteral("Macro. ") + QChar(0xD800);
}

void TestMacroLibrary::unsafeNamesTouchNothing()
{
    QFETCH(QString, name);

    // Files an unchecked name would reach: one beside the folder, one in a sub-folder, one
    // that a name cut at its NUL or newline would hit.
    const QString safe = m_lib->createMacroIni().toString();
    QVERIFY(m_lib->saveMacroIni(safe, {"A    [Down]"}).toBool());
    // The macro is assigned at index 0, so any path that reached it through a save would show up
    // as a resend.
    m_lib->setMacroIniConfig(safe, {0, 1});
    QVERIFY(writeAll(m_dir->path() + "/victim.bin", "[config]\ntotal=1\n[macro]\n0=keep\n"));
    QVERIFY(QDir(m_dir->path()).mkpath("macro/sub"));
    QVERIFY(writeAll(m_dir->path() + "/macro/sub/inner.bin", "[config]\ntotal=0\n"));
    QVERIFY(writeAll(m_dir->path() + "/import.mc", "[config]\ntotal=0\n"));
    m_dialogs.nextOpen = m_dir->path() + "/import.mc";
    m_dialogs.nextSave = m_dir->path() + "/export.mc";
    // The snapshot and the cleared resend list are taken after all setup, so any change made by
    // the calls below is caught.
    const auto before = snapshot(m_dir->path());
    m_resent.clear();

    QCOMPARE(m_lib->saveMacroIni(name, {"B    [Down]"}).toBool(), false);
    QCOMPARE(m_lib->loadMacroIni(name), QStringList());
    QCOMPARE(m_lib->loadMacroIniConfig(name), QVariantList());
    m_lib->setMacroIniConfig(name, {1, 2});
    QCOMPARE(m_lib->deleteMacroIni(name).toBool(), false);
    // Renaming is checked both to and from the refused name.
    QCOMPARE(StorePrompts::renameMacro(*m_lib, safe, name, nullptr), false);
    QCOMPARE(StorePrompts::renameMacro(*m_lib, name, QStringLiteral("renamed"), nullptr), false);
    QCOMPARE(StorePrompts::importMacro(*m_lib, name, nullptr), false);
    QCOMPARE(StorePrompts::exportMacro(*m_lib, name, nullptr), false);
    // An unreadable name gives the default repeat of 1.
    QCOMPARE(m_lib->storedRepeat(name), quint16(1));

    MacroEncoder encoder(m_lib.data());
    int sends = 0;
    encoder.setMouseSender([&sends](uchar, uchar*) { ++sends; });
    // A send with the refused name must not reach the sender.
    encoder.ui_13H_SetMacroKey(1, name);

    QCOMPARE(sends, 0);
    QVERIFY(m_resent.isEmpty());
    QCOMPARE(snapshot(m_dir->path()), before);
    // The user who typed the name is told why the rename did not happen.
    QCOMPARE(m_dialogs.warnings, 1);
}

void TestMacroLibrary::longestNameAccepted()
{
    // 200 bytes is the inclusive limit: 200 ASCII characters, or 100 two-byte characters. Leading
    // dots are accepted when the name is not just "." or "..".
    const QString name(200, QLatin1Char('m'));
    QVERIFY(MacroLibrary::isSafeName(name));
    QVERIFY(MacroLibrary::isSafeName(QString(100, QChar(0xE9))));
    QVERIFY(MacroLibrary::isSafeName(QStringLiteral("..hidden dots.")));
    const QString first = m_lib->createMacroIni().toString();
    // The longest name works through rename, save and load alike.
    QCOMPARE(StorePrompts::renameMacro(*m_lib, first, name, nullptr), true);
    QVERIFY(m_lib->saveMacroIni(name, {"A    [Down]"}).toBool());
    QCOMPARE(m_lib->loadMacroIni(name), QStringList{"A    [Down]"});
}

QTEST_MAIN(TestMacroLibrary)
#include "tst_macrolibrary.moc"
