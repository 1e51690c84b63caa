/*
 * Exercises the profile store and its dialog helpers against a temporary setting folder. Before
 * every test, init writes a full default profile, pD.bin, and one small file per slot whose stage
 * value is the slot index plus one, so each slot's contents can be told apart later. Dialogs are
 * scripted through the fixture's m_dialogs: nextOpen and nextSave give the path the next dialog
 * returns, and its counters and last texts are checked afterwards. Most tests then read the files
 * back byte for byte, to check that imports, exports and resets touch only the slot they name and
 * that refused input leaves every file as it was.
 */
#include "profilestore.h"
#include "storefixture.h"
#include "storeprompts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <sys/stat.h>

namespace
{

// A complete default profile: every mouse key, each list at its length.
const QByteArray kDefaults = "[keydefine_Q7]\n"
                             "0=1, 0, 240, 0\n1=1, 0, 241, 0\n2=1, 0, 242, 0\n3=1, 0, 244, 0\n"
                             "4=1, 0, 243, 0\n5=7, 0, 3, 0\n6=11, 0, 0, 0\n7=7, 0, 3, 0\n"
                             "8=5, 0, 3, 0\n9=3, 0, 138, 1\n10=3, 0, 35, 2\n11=3, 0, 148, 1\n"
                             "12=0, 0, 0, 0\n13=0, 0, 0, 0\n14=4, 0, 1, 0\n15=4, 0, 2, 0\n"
                             "scrollswap=false\n"
                             "[sensor]\n"
                             "reportRate_Q7=1\ncursorSpeed_Q7=6\nverticalScrollLines_Q7=3\n"
                             "doubleClickSpeed_Q7=4\ndpi_Q7=500, 1000, 1500, 2000, 0, 0, 0, 0\n"
                             "stage_Q7=3\n"
                             "[color_Q7]\n"
                             "type0=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, "
                             "19, 20, 21, 22, 23, 24\n"
                             "type1=31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, "
                             "46, 47, 48, 49, 50, 51, 52, 53, 54\n"
                             "type2=0, 1, 2, 3, 4, 5, 6, 7\n"
                             "ledEffect=9, 6, 5\n";

// Slot i's own file content: its index as the current stage, so slots tell apart.
QByteArray slotText(int i)
{
    // Slot 0 gets "stage_Q7=1" and slot 9 gets "stage_Q7=10", so a read of stage_Q7 tells which
    // file a slot object holds; each text is 20 bytes for the one-digit stages.
    return "[sensor]\nstage_Q7=" + QByteArray::number(i + 1) + "\n";
}

// A valid profile file of exactly `size` bytes: comment lines pad it out.
QByteArray profileOfSize(qint64 size)
{
    // The header alone is 20 bytes, so a requested size below 20 still returns 20 bytes; the size
    // tests depend on the limit being larger.
    QByteArray text = "[sensor]\nstage_Q7=7\n";
    while (text.size() < size) {
        // Each pass adds a line of min(left, 200) bytes. For size 425: 20 → 220 → 420, then left
        // is 5 and the line is ";xxx\n", ending at exactly 425.
        const qint64 left = size - text.size();
        QByteArray line = ";" + QByteArray(int(qMin<qint64>(left, 200)) - 1, 'x');
        // A one-byte remainder stays as a lone ";" with no newline, which keeps the total exact.
        if (line.size() > 1)
            line[line.size() - 1] = '\n';
        text += line;
    }
    return text;
}

} // namespace

// Qt Test runs each private slot as a test, calls init and cleanup around every one, and feeds
// each _data slot's rows to the slot of the same name; m_dir, m_dialogs and the file helpers come
// from StoreFixture.
class TstProfileStore : public QObject, public StoreFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultPage_data();
    void defaultPage();
    void defaultPageWithoutKeys_data();
    void defaultPageWithoutKeys();
    void importIntoCurrentSlot();
    void importWinsOverPendingChanges();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void failedImportKeepsSlot_data();
    void failedImportKeepsSlot();
    void importSizeLimit_data();
    void importSizeLimit();
    void craftedFilesAreRefused_data();
    void craftedFilesAreRefused();
    void ownOneEntryListsImport();
    void slotIndex_data();
    void slotIndex();
    void exportCopiesSlot();
    void exportReplacesExistingFile();
    void exportFailureWarns();
    void reset();
    void resetWithoutDefaultKeepsSlot();
    void replacedSlotIsSeenAsChanged();
    void slotsReadOnFirstUse_data();
    void slotsReadOnFirstUse();
    void outOfRangeIndexes_data();
    void outOfRangeIndexes();
    void keydefine_data();
    void keydefine();
    void macroIndexesUsed_data();
    void macroIndexesUsed();
    void syncFWKeyboard();
    void syncFWMouseTouchesNothing();
    void shippedProfiles_data();
    void shippedProfiles();

private:
    QString folder() const { return m_dir->path() + "/setting"; }
    // Slot i is stored one-based on disk, so slot 0 is p1.bin and slot 9 is p10.bin.
    QString slotPath(int i) const { return folder() + "/p" + QString::number(i + 1) + ".bin"; }
    QString defaultPath() const { return folder() + "/pD.bin"; }
    // Imported and exported files live beside the setting folder, not inside it, so a listing of
    // setting keeps exactly the slot files plus pD.bin.
    QString outside(const QString& name) const { return m_dir->path() + "/" + name; }
};

void TstProfileStore::init()
{
    // QVERIFY returns from init on failure, so the slot files are never written over a folder that
    // failed to set up.
    QVERIFY(setUpFolder({"setting"}));
    QVERIFY(writeText(defaultPath(), kDefaults));
    for (int i = 0; i < ProfileStore::kSlots; ++i)
        QVERIFY(writeText(slotPath(i), slotText(i)));
}

void TstProfileStore::cleanup()
{
    // Resets the scripted dialogs, so one test's queued paths and counts do not reach the next
    // test.
    tearDownDialogs();
}

void TstProfileStore::defaultPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    // Positions the pages read by index, with the value they must find there.
    QTest::addColumn<QVariantMap>("at");

    // Page 0 is the 16 keydefine_Q7 entries flattened four values each, 16 × 4 = 64. Index 20 is
    // entry 5's first value (5 × 4), "7". Index 58 is entry 14's third value, "1".
    QTest::newRow("0 buttons") << 0 << 64
                               << QVariantMap{{"0", "1"},  {"2", "240"}, {"20", "7"}, {"22", "3"},
                                              {"39", "1"}, {"58", "1"},  {"63", "0"}};
    // Pages with no list of their own give an empty list, as does 255, the largest value a uchar
    // page can take.
    QTest::newRow("1 none") << 1 << 0 << QVariantMap{};
    // Page 2 is type0's 24 values followed by ledEffect's 3: index 23 is type0's last, "24", and
    // indexes 24 to 26 are 9, 6, 5.
    QTest::newRow("2 lighting")
        << 2 << 27 << QVariantMap{{"0", "1"}, {"23", "24"}, {"24", "9"}, {"25", "6"}, {"26", "5"}};
    // Page 3 is laid out as 4 scalars (0–3), the 8 dpi stages (4–11), the stage (12), type1
    // (13–36) and type2 (37–44): 4 + 8 + 1 + 24 + 8 = 45. The scalars and stage are given as ints,
    // the rest as strings.
    QTest::newRow("3 sensor") << 3 << 45
                              << QVariantMap{{"0", 1},     {"1", 6},      {"2", 3},    {"3", 4},
                                             {"4", "500"}, {"7", "2000"}, {"11", "0"}, {"12", 3},
                                             {"13", "31"}, {"36", "54"},  {"37", "0"}, {"44", "7"}};
    QTest::newRow("7 none") << 7 << 0 << QVariantMap{};
    QTest::newRow("255 none") << 255 << 0 << QVariantMap{};
}

void TstProfileStore::defaultPage()
{
    QFETCH(int, page);
    QFETCH(int, count);
    QFETCH(QVariantMap, at);
    ProfileStore store(folder());
    const QVariantList list = store.loadDefaultProfile(uchar(page));
    QCOMPARE(list.size(), count);
    for (auto it = at.cbegin(); it != at.cend(); ++it) {
        // Reached only after the size check passed, so every index in the map lies inside the
        // list.
        const QVariant got = list.at(it.key().toInt());
        // Scalars come back as integers, list elements as the file's strings.
        QCOMPARE(got.userType(), it.value().userType());
        QCOMPARE(got, it.value());
    }
}

void TstProfileStore::defaultPageWithoutKeys_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("present");
    // One row keeps a default file that lacks the sensor keys; the other removes the file
    // outright.
    QTest::newRow("no sensor keys") << QByteArray("[keydefine_Q7]\n0=1, 0, 240, 0\n") << true;
    QTest::newRow("no default profile") << QByteArray() << false;
}

void TstProfileStore::defaultPageWithoutKeys()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, present);
    if (present)
        QVERIFY(writeText(defaultPath(), file));
    else
        QVERIFY(QFile::remove(defaultPath()));
    ProfileStore store(folder());
    // With no sensor keys to read, page 3 gives the same five values in both cases, and page 2
    // gives nothing.
    QCOMPARE(store.loadDefaultProfile(3), (QVariantList{2, 5, 2, 5, 2}));
    QCOMPARE(store.loadDefaultProfile(2), QVariantList{});
}

void TstProfileStore::importIntoCurrentSlot()
{
    ProfileStore store(folder());
    // Slot 4 is p5.bin, so its stage reads 5 until the import replaces it.
    QVERIFY(store.setCurrentProfile(4));
    QCOMPARE(store.value("sensor/stage_Q7").toInt(), 5);
    QSignalSpy replaced(&store, &ProfileStore::slotReplaced);

    // The imported text sets a stage and an eight-entry dpi list, so both values can be told apart
    // from the slot's old contents.
    const QByteArray imported = "[sensor]\nstage_Q7=8\ndpi_Q7=400, 800, 0, 0, 0, 0, 0, 0\n";
    QVERIFY(writeText(outside("mine.pf"), imported));
    m_dialogs.nextOpen = outside("mine.pf");
    // Import goes into the slot named by the index argument; here that is also the current slot,
    // so store.value() shows the new contents at once.
    QVERIFY(StorePrompts::importProfile(store, 4, nullptr));

    QCOMPARE(m_dialogs.lastCaption, QStringLiteral("Open File"));
    QCOMPARE(m_dialogs.lastFilter, QStringLiteral("Profile(*.pf)"));
    // One slotReplaced signal is expected, whose first argument is the replaced slot's index.
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(replaced.at(0).at(0).toInt(), 4);
    QCOMPARE(store.value("sensor/stage_Q7").toInt(), 8);
    QCOMPARE(store.value("sensor/dpi_Q7").toStringList().size(), 8);
    // The slot file matches the source byte for byte, so the import copies the file rather than
    // rewriting it through the settings library.
    QCOMPARE(readAll(slotPath(4)), imported);
    QCOMPARE(m_dialogs.warnings, 0);
    // The other nine keep their files, values and places.
    QCOMPARE(store.profileSettings().size(), ProfileStore::kSlots);
    for (int i = 0; i < ProfileStore::kSlots; ++i) {
        // Each slot object still points at its own p<n>.bin, including the replaced one.
        QCOMPARE(QFileInfo(store.slot(i)->fileName()).fileName(),
                 QStringLiteral("p%1.bin").arg(i + 1));
        if (i == 4)
            continue;
        QCOMPARE(store.slot(i)->value("sensor/stage_Q7").toInt(), i + 1);
        QCOMPARE(readAll(slotPath(i)), slotText(i));
    }
}

void TstProfileStore::importWinsOverPendingChanges()
{
    const QByteArray imported = "[sensor]\nstage_Q7=8\n";
    QVERIFY(writeText(outside("mine.pf"), imported));
    m_dialogs.nextOpen = outside("mine.pf");
    {
        ProfileStore store(folder());
        // A value set on the current slot before the import; the import must drop it, since the
        // imported file has no cursorSpeed.
        store.setValue("sensor/cursorSpeed_Q7", 9); // pending, not yet on disk
        QVERIFY(StorePrompts::importProfile(store, 0, nullptr));
        // Reads as empty, showing the slot now holds only the imported keys.
        QCOMPARE(store.value("sensor/cursorSpeed_Q7"), QVariant());
    }
    // The replaced settings object must not have written its change over the import.
    QCOMPARE(readAll(slotPath(0)), imported);
}

void TstProfileStore::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<bool>("isImport");
    QTest::newRow("import") << true;
    QTest::newRow("export") << false;
}

void TstProfileStore::cancelledDialogsChangeNothing()
{
    QFETCH(bool, isImport);
    ProfileStore store(folder());
    // The slot object's address is kept, to check that a cancel leaves the very same object in
    // place.
    SettingsDocument* before = store.slot(2);
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);
    // No nextOpen or nextSave is set, so the dialog returns no path and the call must stop there.
    const bool done = isImport ? StorePrompts::importProfile(store, 2, nullptr)
                               : StorePrompts::exportProfile(store, 2, nullptr);

    QVERIFY(!done);
    // Exactly one dialog, open or save, was shown.
    QCOMPARE(m_dialogs.opens + m_dialogs.saves, 1);
    QCOMPARE(m_dialogs.warnings, 0);
    QCOMPARE(store.slot(2), before);
    QCOMPARE(readAll(slotPath(2)), slotText(2));
    // No file, temporary or otherwise, appears beside the setting folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
}

void TstProfileStore::failedImportKeepsSlot_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("languageLoaded");
    // vanished.pf is never created, folder.pf is made a directory and pipe.pf a FIFO at the start
    // of every row; only the file named by source is used.
    QTest::newRow("file vanished") << "vanished.pf" << true;
    QTest::newRow("folder") << "folder.pf" << true;
    // Opening a pipe would wait for a writer that never comes.
    QTest::newRow("pipe") << "pipe.pf" << true;
    // This row sets no message function, so the refusal texts are built without the loaded
    // strings.
    QTest::newRow("no language: empty texts") << "vanished.pf" << false;
}

void TstProfileStore::failedImportKeepsSlot()
{
    QFETCH(QString, source);
    QFETCH(bool, languageLoaded);
    QVERIFY(QDir(m_dir->path()).mkdir("folder.pf"));
    QCOMPARE(::mkfifo(QFile::encodeName(outside("pipe.pf")).constData(), 0600), 0);
    ProfileStore store(folder());
    if (languageLoaded)
        store.setMessages([](int i) { return QStringLiteral("msg%1 ").arg(i); });
    m_dialogs.nextOpen = outside(source);

    QVERIFY(!StorePrompts::importProfile(store, 0, nullptr));
    QCOMPARE(readAll(slotPath(0)), slotText(0));
    QCOMPARE(store.value("sensor/stage_Q7").toInt(), 1);
    QCOMPARE(m_dialogs.warnings, 1);
    // The warning names the refused profile file and why, in any language state.
    Q_UNUSED(languageLoaded)
    QCOMPARE(m_dialogs.lastTitle, refusalTitle(FileKind::ProfileImport));
    QCOMPARE(m_dialogs.lastText, refusalText(FileKind::ProfileImport,
                                             SettingsFile::Refusal::NotAFile, outside(source)));
    // No temporary copy is left beside the slot.
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), ProfileStore::kSlots + 1);
}

void TstProfileStore::importSizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");
    // The limit itself is accepted; a single byte over it is refused.
    QTest::newRow("at the limit") << ProfileStore::kMaxImportSize << true;
    QTest::newRow("one byte over") << ProfileStore::kMaxImportSize + 1 << false;
    QTest::newRow("far over") << 8 * ProfileStore::kMaxImportSize << false;
}

void TstProfileStore::importSizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, accepted);
    const QByteArray text = profileOfSize(size);
    QCOMPARE(qint64(text.size()), size);
    QVERIFY(writeText(outside("big.pf"), text));
    ProfileStore store(folder());
    m_dialogs.nextOpen = outside("big.pf");

    QCOMPARE(StorePrompts::importProfile(store, 0, nullptr), accepted);
    QCOMPARE(m_dialogs.warnings, accepted ? 0 : 1);
    // An accepted file carries profileOfSize's stage 7, while a refused one leaves slot 0 at its
    // stage 1.
    QCOMPARE(store.value("sensor/stage_Q7").toInt(), accepted ? 7 : 1);
    // The slot file's size shows whether the whole import landed: either the full import size or
    // the 20 bytes of slotText(0).
    QCOMPARE(QFileInfo(slotPath(0)).size(), accepted ? size : qint64(slotText(0).size()));
}

void TstProfileStore::craftedFilesAreRefused_data()
{
    // The fixture's rows supply the place and value columns fetched below, each row running in
    // each of the three places.
    addCraftedValueRows({"import", "reset", "stored"});
}

// A crafted profile, imported, as pD.bin for a reset, or already in a slot: refused, no
// crash, and every slot keeps what it holds.
void TstProfileStore::craftedFilesAreRefused()
{
    QFETCH(QString, place);
    QFETCH(QByteArray, value);
    const QString& via = place;
    const QByteArray crafted = fileWithValue("sensor", "stage_Q7", value);
    // import reads crafted.pf from outside, reset reads pD.bin, and stored puts the crafted text
    // straight into slot 0's file, p1.bin.
    const QString source = via == "import"  ? outside("crafted.pf")
                           : via == "reset" ? defaultPath()
                                            : slotPath(0);
    QVERIFY(writeText(source, crafted));
    ProfileStore store(folder());
    store.setMessages([](int i) { return QStringLiteral("msg%1 ").arg(i); });
    m_dialogs.nextOpen = source;

    if (via == "stored") {
        // Read as a missing file; a write fails rather than replace the file.
        QCOMPARE(store.value("sensor/stage_Q7", -1).toInt(), -1);
        QVERIFY(!store.setValue("sensor/stage_Q7", 5));
    } else {
        // Import and reset are both refused with a single warning, and neither replaces slot 0.
        QVERIFY(via == "import" ? !StorePrompts::importProfile(store, 0, nullptr)
                                : !StorePrompts::resetProfile(store, 0));
        QCOMPARE(m_dialogs.warnings, 1);
        QCOMPARE(m_dialogs.lastText,
                 refusalText(via == "import" ? FileKind::ProfileImport : FileKind::ProfileReset,
                             SettingsFile::Refusal::UnsafeValue, source));
        QCOMPARE(readAll(slotPath(0)), slotText(0));
        QCOMPARE(store.value("sensor/stage_Q7").toInt(), 1);
    }
    // Refusal never alters the crafted source, whichever place it sits in.
    QCOMPARE(readAll(source), crafted);
    // Starts at 1: slot 0 was checked above, or is itself the crafted source.
    for (int i = 1; i < ProfileStore::kSlots; ++i)
        QCOMPARE(readAll(slotPath(i)), slotText(i));
}

// The lists of one entry that QSettings writes as encoded variants still import and read
// back.
void TstProfileStore::ownOneEntryListsImport()
{
    const QString source = outside("own.pf");
    {
        // The block scope destroys QSettings before the file is read, so its contents are written
        // by then.
        QSettings own(source, QSettings::IniFormat);
        own.setValue("sensor/dpi_Q7", QVariantList{800});
        own.setValue("color_Q7/type2", QVariantList{QStringLiteral("7")});
        own.setValue("userPicture/0", QVariantList{2.5});
    }
    // Confirms that the source really holds QSettings' @Variant( encoding, so the test covers that
    // form.
    QVERIFY(readAll(source).contains("@Variant("));
    ProfileStore store(folder());
    m_dialogs.nextOpen = source;

    QVERIFY(StorePrompts::importProfile(store, 2, nullptr));
    QCOMPARE(m_dialogs.warnings, 0);
    // The import went into slot 2 while slot 0 was current, so the test switches to slot 2 before
    // reading its values back.
    QVERIFY(store.setCurrentProfile(2));
    QCOMPARE(store.value("sensor/dpi_Q7").toList(), QVariantList{800});
    QCOMPARE(store.value("color_Q7/type2").toStringList(), QStringList{"7"});
    QCOMPARE(store.value("userPicture/0").toList(), QVariantList{2.5});
}

void TstProfileStore::slotIndex_data()
{
    QTest::addColumn<QVariant>("profile");
    QTest::addColumn<int>("slot");
    // Accepted values are integral numbers from 0 to 9, whether given as int, unsigned or a whole
    // double.
    QTest::newRow("0") << QVariant(0) << 0;
    QTest::newRow("9") << QVariant(9) << 9;
    QTest::newRow("whole number as a fraction") << QVariant(4.0) << 4;
    QTest::newRow("unsigned") << QVariant(3u) << 3;
    QTest::newRow("10") << QVariant(10) << -1;
    QTest::newRow("-1") << QVariant(-1) << -1;
    QTest::newRow("fraction") << QVariant(1.5) << -1;
    QTest::newRow("just below 0") << QVariant(-0.5) << -1;
    QTest::newRow("NaN") << QVariant(qQNaN()) << -1;
    QTest::newRow("infinity") << QVariant(qInf()) << -1;
    // Strings are refused even when they hold a valid number, and so are bools, lists and empty
    // variants.
    QTest::newRow("text") << QVariant(QStringLiteral("abc")) << -1;
    QTest::newRow("number as text") << QVariant(QStringLiteral("2")) << -1;
    QTest::newRow("flag") << QVariant(true) << -1;
    QTest::newRow("nothing") << QVariant() << -1;
    QTest::newRow("list") << QVariant(QVariantList{1}) << -1;
    // 1e300, NaN and infinity are refused rather than converted to some int.
    QTest::newRow("huge") << QVariant(1e300) << -1;
}

void TstProfileStore::slotIndex()
{
    QFETCH(QVariant, profile);
    QFETCH(int, slot);
    QCOMPARE(ProfileStore::slotIndex(profile), slot);
}

void TstProfileStore::exportCopiesSlot()
{
    ProfileStore store(folder());
    QVERIFY(store.setCurrentProfile(3));
    // Slot 3 is p4.bin, whose own stage is 4.
    store.setValue("sensor/cursorSpeed_Q7", 7); // pending: the export still carries it
    m_dialogs.nextSave = outside("out.pf");

    QVERIFY(StorePrompts::exportProfile(store, 3, nullptr));
    QCOMPARE(m_dialogs.lastCaption, QStringLiteral("Save File"));
    QCOMPARE(m_dialogs.lastFilter, QStringLiteral("Profile(*.pf)"));
    // Both files are read after the export and match each other, and the export carries the
    // pending 7, so the export also wrote the pending change into the slot file.
    QCOMPARE(readAll(outside("out.pf")), readAll(slotPath(3)));
    QSettings exported(outside("out.pf"), QSettings::IniFormat);
    QCOMPARE(exported.value("sensor/cursorSpeed_Q7").toInt(), 7);
    QCOMPARE(exported.value("sensor/stage_Q7").toInt(), 4);
}

void TstProfileStore::exportReplacesExistingFile()
{
    // 5000 bytes is far longer than slotText(6), so any bytes left over from the old file would
    // show in the comparison.
    QVERIFY(writeText(outside("out.pf"), QByteArray(5000, 'z')));
    ProfileStore store(folder());
    m_dialogs.nextSave = outside("out.pf");
    QVERIFY(StorePrompts::exportProfile(store, 6, nullptr));
    QCOMPARE(readAll(outside("out.pf")), slotText(6));
}

void TstProfileStore::exportFailureWarns()
{
    QVERIFY(writeText(outside("keep.pf"), "old"));
    ProfileStore store(folder());
    // A folder that does not exist cannot take the file.
    m_dialogs.nextSave = outside("nowhere/out.pf");
    QVERIFY(!StorePrompts::exportProfile(store, 0, nullptr));
    QCOMPARE(m_dialogs.warnings, 1);
    // The warning text ends with the path that could not be written.
    QVERIFY(m_dialogs.lastText.endsWith(outside("nowhere/out.pf")));
}

void TstProfileStore::reset()
{
    ProfileStore store(folder());
    // Slot 9 is p10.bin.
    QVERIFY(store.setCurrentProfile(9));
    // The pending change must not survive the reset: cursorSpeed reads as the default 6, not 1.
    store.setValue("sensor/cursorSpeed_Q7", 1);
    QVERIFY(StorePrompts::resetProfile(store, 9));
    // The slot file becomes an exact copy of pD.bin, while pD.bin itself and the neighbouring slot
    // stay as they were.
    QCOMPARE(readAll(slotPath(9)), kDefaults);
    QCOMPARE(store.value("sensor/stage_Q7").toInt(), 3);
    QCOMPARE(store.value("sensor/cursorSpeed_Q7").toInt(), 6);
    QCOMPARE(readAll(defaultPath()), kDefaults);
    QCOMPARE(readAll(slotPath(8)), slotText(8));
}

void TstProfileStore::resetWithoutDefaultKeepsSlot()
{
    QVERIFY(QFile::remove(defaultPath()));
    ProfileStore store(folder());
    SettingsDocument* before = store.slot(1);
    // With no pD.bin, the reset fails and keeps the same slot object, file and values; slot 1's
    // stage stays 2.
    QVERIFY(!StorePrompts::resetProfile(store, 1));
    QCOMPARE(store.slot(1), before);
    QCOMPARE(readAll(slotPath(1)), slotText(1));
    QCOMPARE(store.slot(1)->value("sensor/stage_Q7").toInt(), 2);
}

void TstProfileStore::slotsReadOnFirstUse_data()
{
    QTest::addColumn<bool>("batched");
    QTest::newRow("written at once") << false;
    QTest::newRow("batched writes") << true;
}

// A slot's file is read when the slot is first used, not with the store: a file replaced
// before then is read as it is then. Slots never used have nothing to write: writes and the
// last flush leave their files as they are.
void TstProfileStore::slotsReadOnFirstUse()
{
    QFETCH(bool, batched);
    const QByteArray unused = "[sensor]\nstage_Q7=43\n";
    {
        ProfileStore store(folder());
        // Every check runs once with immediate writes and once with batched writes.
        store.setBatchedWrites(batched);
        QVERIFY(!store.hasUnwrittenChanges());
        // Both files are replaced after the store is built but before their slots are used.
        QVERIFY(writeText(slotPath(4), "[sensor]\nstage_Q7=42\n"));
        QVERIFY(writeText(slotPath(7), unused));
        QVERIFY(store.setCurrentProfile(4));
        // 42 shows that slot 4's file was read at first use, not when the store was constructed.
        QCOMPARE(store.value("sensor/stage_Q7").toInt(), 42);
        QVERIFY(store.setValue("sensor/stage_Q7", 9));
        // After flush nothing is pending; the later write of 10 is pending again and must reach
        // the file when the store is destroyed.
        QVERIFY(store.flush());
        QVERIFY(!store.hasUnwrittenChanges());
        QVERIFY(store.setValue("sensor/stage_Q7", 10));
    }
    QVERIFY(readAll(slotPath(4)).contains("stage_Q7=10"));
    // Slot 7 is never used, so its file is not rewritten with the values read at construction.
    QCOMPARE(readAll(slotPath(7)), unused);
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        QCOMPARE(readAll(slotPath(i)), slotText(i));
}

void TstProfileStore::replacedSlotIsSeenAsChanged()
{
    // The settings library re-reads a cached file only when its time or size changed. A
    // slot file stamped later than the clock (or written in the same millisecond) must
    // still be seen as replaced, so the replacement is stamped after it.
    const QByteArray sameSize = "[sensor]\nstage_Q7=8\n";
    // Same length as the slot text, so only the file time can show that the file changed.
    QCOMPARE(sameSize.size(), slotText(0).size());
    QVERIFY(writeText(outside("mine.pf"), sameSize));
    const QDateTime future = QDateTime::currentDateTime().addSecs(3600);
    {
        // QFile sets a file time only on an open file; read-only access is enough, and the
        // contents stay as they are.
        QFile f(slotPath(0));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.setFileTime(future, QFileDevice::FileModificationTime));
    }
    ProfileStore store(folder());
    // Reading slot 0 first makes its contents cached before the import replaces the file.
    QCOMPARE(store.value("sensor/stage_Q7").toInt(), 1);
    m_dialogs.nextOpen = outside("mine.pf");
    QVERIFY(StorePrompts::importProfile(store, 0, nullptr));
    QVERIFY(QFileInfo(slotPath(0)).lastModified() > future);
    QCOMPARE(store.value("sensor/stage_Q7").toInt(), 8);
}

void TstProfileStore::outOfRangeIndexes_data()
{
    QTest::addColumn<int>("index");
    // Negative numbers, the first index past the slots and both int extremes must all be refused.
    QTest::newRow("-1") << -1;
    QTest::newRow("10") << 10;
    QTest::newRow("INT_MAX") << INT_MAX;
    QTest::newRow("INT_MIN") << INT_MIN;
}

void TstProfileStore::outOfRangeIndexes()
{
    QFETCH(int, index);
    QVERIFY(writeText(outside("mine.pf"), "[sensor]\nstage_Q7=8\n"));
    m_dialogs.nextOpen = outside("mine.pf");
    // Both dialog paths are queued, so any call that reached a dialog would go ahead; none may.
    m_dialogs.nextSave = outside("out.pf");
    ProfileStore store(folder());
    QVERIFY(store.setCurrentProfile(2));

    QVERIFY(!store.setCurrentProfile(index));
    // A refused switch keeps the current slot at 2.
    QCOMPARE(store.currentProfile(), 2);
    QVERIFY(!StorePrompts::importProfile(store, index, nullptr));
    QVERIFY(!StorePrompts::exportProfile(store, index, nullptr));
    QVERIFY(!StorePrompts::resetProfile(store, index));
    QCOMPARE(store.slot(index), nullptr);
    QCOMPARE(store.slotFilePath(index), QString());

    // No dialog opened at all, so the index is checked before the user is asked anything.
    QCOMPARE(m_dialogs.opens + m_dialogs.saves, 0);
    QVERIFY(!QFile::exists(outside("out.pf")));
    for (int i = 0; i < ProfileStore::kSlots; ++i)
        QCOMPARE(readAll(slotPath(i)), slotText(i));
}

void TstProfileStore::keydefine_data()
{
    QTest::addColumn<uint>("device");
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QVariantList>("expected");
    const QVariantList mouse5{"7", "0", "3", "0"};
    const QVariantList keyboard5{"0", "0", "4", "0"};
    // Device 1 reads the keydefine_Q7 section and device 0 the keydefine section of the file
    // written in keydefine().
    QTest::newRow("mouse from file") << 1u << QVariant(5) << mouse5;
    // Unlike slotIndex, keydefine also takes the id as text or as a double.
    QTest::newRow("mouse, id as text") << 1u << QVariant("5") << mouse5;
    QTest::newRow("mouse, id as a script number") << 1u << QVariant(5.0) << mouse5;
    QTest::newRow("keyboard") << 0u << QVariant(5) << keyboard5;
    // Slot 6 was written as ints by setValue during this run, yet it comes back as strings, the
    // same as the values read from the file.
    QTest::newRow("written this run, as strings")
        << 1u << QVariant(6) << QVariantList{"9", "1", "2", "0"};
    // An id with no entry and a device other than 0 or 1 both give an empty list.
    QTest::newRow("missing") << 1u << QVariant(15) << QVariantList{};
    QTest::newRow("other device") << 2u << QVariant(5) << QVariantList{};
}

void TstProfileStore::keydefine()
{
    QFETCH(uint, device);
    QFETCH(QVariant, id);
    QFETCH(QVariantList, expected);
    // Slot 0 is the current slot of a fresh store, so keydefine reads this file together with the
    // setValue below.
    QVERIFY(writeText(slotPath(0), "[keydefine_Q7]\n5=7, 0, 3, 0\n[keydefine]\n5=0, 0, 4, 0\n"));
    ProfileStore store(folder());
    store.setValue("keydefine_Q7/6", QVariantList{9, 1, 2, 0});
    QCOMPARE(store.keydefine(id, device), expected);
}

void TstProfileStore::macroIndexesUsed_data()
{
    QTest::addColumn<QByteArray>("p1");
    QTest::addColumn<QByteArray>("p2");
    QTest::addColumn<int>("except");
    QTest::addColumn<QVariantList>("expected");
    const QByteArray none = "[keydefine_Q7]\n0=1, 0, 240, 0\n";
    // An entry counts as a macro when its first field is 9; its third field, 1 to 12, gives the
    // index minus one, so 1 → 0. Slot 0 holds it, and slot 1 is the excepted slot.
    QTest::newRow("a macro in another profile")
        << QByteArray("[keydefine_Q7]\n2=9, 0, 1, 0\n") << none << 1 << QVariantList{0};
    QTest::newRow("the excepted profile does not count")
        << QByteArray("[keydefine_Q7]\n2=9, 0, 1, 0\n") << none << 0 << QVariantList{};
    // Third fields 12 and 3 give 11 and 2. The second profile's 3 gives 2 again, which is listed
    // once, and the result comes out in rising order.
    QTest::newRow("both profiles, each slot once, rising")
        << QByteArray("[keydefine_Q7]\n2=9, 0, 12, 0\n15=9, 2, 3, 0\n")
        << QByteArray("[keydefine_Q7]\n0=9, 1, 3, 0\n") << 5 << QVariantList{2, 11};
    // Third fields 0 and 13, a three-field entry, a non-number, first field 0, key 16 and the
    // keyboard section each add nothing.
    QTest::newRow("slots outside 1..12, short codes, texts and keyboard keys do not count")
        << QByteArray("[keydefine_Q7]\n1=9, 0, 0, 0\n2=9, 0, 13, 0\n3=9, 0, 4\n4=9, 0, x, 0\n"
                      "5=0, 0, 9, 0\n16=9, 0, 5, 0\n[keydefine]\n1=9, 0, 6, 0\n")
        << none << 1 << QVariantList{};
}

void TstProfileStore::macroIndexesUsed()
{
    QFETCH(QByteArray, p1);
    QFETCH(QByteArray, p2);
    QFETCH(int, except);
    QFETCH(QVariantList, expected);
    QVERIFY(writeText(slotPath(0), p1));
    QVERIFY(writeText(slotPath(1), p2));
    ProfileStore store(folder());
    // except is a slot index; that slot's entries are left out of the search.
    QCOMPARE(store.macroIndexesUsed(except), expected);
}

void TstProfileStore::syncFWKeyboard()
{
    ProfileStore store(folder());
    // Slot 1 becomes current, and the pictures must land there and not in slot 0.
    QVERIFY(store.setCurrentProfile(1));
    QList<int> asked;
    // Device 0 (keyboard) asks the callback to fill a 512-byte buffer for each picture index.
    store.syncFW(0, [&asked](uchar index, uchar* buffer) {
        asked.append(index);
        // Picture 2 fails to read and leaves the buffer as it got it.
        if (index != 2)
            std::fill(buffer, buffer + 512, uchar(0x10 + index));
    });

    // Pictures 0 to 4 are asked for once each, in order.
    QCOMPARE(asked, (QList<int>{0, 1, 2, 3, 4}));
    for (int index = 0; index < 5; ++index) {
        const QVariantList picture = store.value("userPicture/" + QString::number(index)).toList();
        QCOMPARE(picture.size(), 512);
        // Picture 2 reads 0 although the callback never wrote to it, so the buffer the store hands
        // over starts zeroed.
        const int expected = index == 2 ? 0 : 0x10 + index;
        QCOMPARE(picture.first().toInt(), expected);
        QCOMPARE(picture.last().toInt(), expected);
    }
    QVERIFY(!store.slot(0)->contains("userPicture/0"));
}

void TstProfileStore::syncFWMouseTouchesNothing()
{
    {
        ProfileStore store(folder());
        int reads = 0;
        // Device 1 triggers no reads and stores no pictures; after the store is destroyed every
        // slot file is unchanged.
        store.syncFW(1, [&reads](uchar, uchar*) { ++reads; });
        QCOMPARE(reads, 0);
        QVERIFY(!store.current()->contains("userPicture/0"));
    }
    for (int i = 0; i < ProfileStore::kSlots; ++i)
        QCOMPARE(readAll(slotPath(i)), slotText(i));
}

void TstProfileStore::shippedProfiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("pD.bin") << "pD.bin";
    for (int k = 1; k <= ProfileStore::kSlots; ++k) {
        const QString name = QStringLiteral("p%1.bin").arg(k);
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TstProfileStore::shippedProfiles()
{
    QFETCH(QString, file);
    // Checks the profile files kept in the source tree, so it runs only when Q7_SOURCE_DIR points
    // there.
    const QString source = qEnvironmentVariable("Q7_SOURCE_DIR");
    if (source.isEmpty())
        QSKIP("Q7_SOURCE_DIR is not set");
    const QString path = source + "/modules/setting/" + file;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QSettings s(path, QSettings::IniFormat);

    QHash<QString, int> lists;
    // Keys 0 to 15 with 4 fields each, plus the dpi and color lists: the same lengths as kDefaults
    // and the counts that defaultPage expects.
    for (int n = 0; n < 16; ++n)
        lists.insert("keydefine_Q7/" + QString::number(n), 4);
    lists.insert("sensor/dpi_Q7", 8);
    lists.insert("color_Q7/type0", 24);
    lists.insert("color_Q7/type1", 24);
    lists.insert("color_Q7/type2", 8);
    lists.insert("color_Q7/ledEffect", 3);
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        const QStringList list = s.value(it.key()).toStringList();
        QVERIFY2(list.size() == it.value(), qPrintable(it.key()));
        for (const QString& e : list) {
            bool ok = false;
            const int v = e.toInt(&ok);
            // Every list element must parse as an integer from 0 to 10000.
            QVERIFY2(ok && v >= 0 && v <= 10000, qPrintable(it.key() + "=" + e));
        }
    }
    const QHash<QString, QPair<int, int>> scalars{{"sensor/reportRate_Q7", {1, 8}},
                                                  {"sensor/cursorSpeed_Q7", {0, 10}},
                                                  {"sensor/verticalScrollLines_Q7", {0, 10}},
                                                  {"sensor/doubleClickSpeed_Q7", {0, 10}},
                                                  {"sensor/stage_Q7", {1, 8}}};
    for (auto it = scalars.cbegin(); it != scalars.cend(); ++it) {
        bool ok = false;
        const int v = s.value(it.key()).toInt(&ok);
        QVERIFY2(ok && v >= it.value().first && v <= it.value().second, qPrintable(it.key()));
    }
    QVERIFY(s.contains("keydefine_Q7/scrollswap"));
    // The stage in use must be one that is switched on.
    const QStringList dpi = s.value("sensor/dpi_Q7").toStringList();
    // The stage is one-based: stage 3 picks dpi[2], 1500 in kDefaults. A stage past the list gives
    // an empty string, which reads as 0 and fails.
    QVERIFY(dpi.value(s.value("sensor/stage_Q7").toInt() - 1).toInt() > 0);

    // Read through the store, the pages get their full lists.
    QTemporaryDir copy;
    // Copied into a fresh folder as pD.bin, so the store reads the shipped file as its default
    // profile without touching the source tree.
    QVERIFY(QFile::copy(path, copy.path() + "/pD.bin"));
    ProfileStore store(copy.path());
    QCOMPARE(store.loadDefaultProfile(0).size(), 64);
    QCOMPARE(store.loadDefaultProfile(2).size(), 27);
    QCOMPARE(store.loadDefaultProfile(3).size(), 45);
}

// Builds the application object and runs every test slot; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstProfileStore)
#include "tst_profilestore.moc"
