/*
 * Qt Test suite for ApConfigStore, which reads and writes the configuration list in apConfig.bin
 * and its factory copy apConfigD.bin. Each test writes INI-style bytes into those files, builds a
 * store over the setting and image folders, and checks what load, loadDevice, loadFactory, save,
 * windowTitle and isSkinShow return and which bytes remain on disk. Resets and picture picks go
 * through StorePrompts; the fixture's scripted dialogs (m_dialogs) supply the answers and record
 * warnings, captions and texts. Each _data slot feeds rows, read with QFETCH, to the test of the
 * same name.
 */
#include "apconfigstore.h"
#include "storefixture.h"
#include "storeprompts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// `count` copies of `value`.
QVariantList repeated(int count, const QVariant& value)
{
    QVariantList list;
    // A count of zero or less leaves the loop unentered and returns an empty list.
    for (int i = 0; i < count; ++i)
        list.append(value);
    return list;
}

// A 32-entry list as the global settings page builds it.
QVariantList pageList()
{
    // Eight leading entries, then 21 values (0, 12, ..., 240), then three more: 8 + 21 + 3 = 32,
    // the most save accepts.
    QVariantList list{1, 2, 1, 0, 3, true, QStringLiteral("file:/home/user/pic.png"), 1};
    // These fill indices 8..28, the same range shippedConfiguration requires to hold 0..255.
    for (int i = 0; i < 21; ++i)
        list.append(i * 12);
    list << 4 << 6 << QStringLiteral("https://example.com/page");
    return list;
}

} // namespace

// Test class; StoreFixture supplies m_dir, m_dialogs and the file helpers used by every test.
class TstApConfig : public QObject, public StoreFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void load_data();
    void load();
    void saveThenLoadKeepsValues();
    void restartReadsStrings();
    void shorterListLeavesOldEntriesUnread();
    void saveBounds_data();
    void saveBounds();
    void craftedFilesAreRefused_data();
    void craftedFilesAreRefused();
    void loadDevice_data();
    void loadDevice();
    void loadFactory_data();
    void loadFactory();
    void reset();
    void resetDiscardsPendingChanges();
    void resetFailureKeepsOld_data();
    void resetFailureKeepsOld();
    void skinShow_data();
    void skinShow();
    void customFilePath();
    void customFilePathCancelled();
    void customFilePathUnreadable_data();
    void customFilePathUnreadable();
    void windowTitle();
    void shippedConfiguration_data();
    void shippedConfiguration();

private:
    QString settingDir() const { return m_dir->path() + "/setting"; }
    QString imageDir() const { return m_dir->path() + "/img"; }
    // Both configuration files sit in the setting folder, so resets copy within one folder.
    QString configPath() const { return settingDir() + "/apConfig.bin"; }
    QString factoryPath() const { return settingDir() + "/apConfigD.bin"; }
};

void TstApConfig::init()
{
    // Qt Test runs init before every test function, and a failure here stops that test before its
    // body runs.
    QVERIFY(setUpFolder({"setting", "img"}));
}

void TstApConfig::cleanup()
{
    // Runs after every test so dialog answers and counts set by one test do not reach the next.
    tearDownDialogs();
}

void TstApConfig::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariantList>("expected");

    // Stored entries come back as strings; indices below total with no key come back as int 0, so
    // total=3 gives {"7", 0, 0}.
    QTest::newRow("missing entries read as 0")
        << QByteArray("[common]\ntotal=3\n0=7\n") << QVariantList{QStringLiteral("7"), 0, 0};
    QTest::newRow("no total") << QByteArray("[common]\n0=7\n") << QVariantList{};
    QTest::newRow("empty file") << QByteArray() << QVariantList{};
    // A total that is negative or not a number yields an empty list, the same as a missing file.
    QTest::newRow("negative total") << QByteArray("[common]\ntotal=-4\n0=7\n") << QVariantList{};
    QTest::newRow("text total") << QByteArray("[common]\ntotal=abc\n0=7\n") << QVariantList{};
    // The total is capped at 32: 100000 yields 32 zeros, not a list sized by the file.
    QTest::newRow("total past the page's 32")
        << QByteArray("[common]\ntotal=100000\n") << repeated(32, 0);
}

void TstApConfig::load()
{
    QFETCH(QByteArray, file);
    QFETCH(QVariantList, expected);
    QVERIFY(writeText(configPath(), file));
    ApConfigStore store(settingDir(), imageDir());
    QCOMPARE(store.load(), expected);
}

void TstApConfig::saveThenLoadKeepsValues()
{
    ApConfigStore store(settingDir(), imageDir());
    // Within one process the values read back compare equal to the list as it was saved.
    store.save(pageList());
    QCOMPARE(store.load(), pageList());
}

void TstApConfig::restartReadsStrings()
{
    {
        ApConfigStore store(settingDir(), imageDir());
        store.save(pageList());
    }
    // The settings library caches parsed files per path within one process; a fresh folder
    // holding the written bytes is what the next start of the program reads.
    QTemporaryDir next;
    QVERIFY(next.isValid());
    QVERIFY(QFile::copy(configPath(), next.path() + "/apConfig.bin"));
    ApConfigStore restarted(next.path(), imageDir());

    const QVariantList loaded = restarted.load();
    const QVariantList saved = pageList();
    // After the copy every entry reads back as a QString, e.g. the bool at index 5 returns as
    // "true".
    QCOMPARE(loaded.size(), 32);
    for (int i = 0; i < saved.size(); ++i) {
        QCOMPARE(loaded.at(i).userType(), int(QMetaType::QString));
        QCOMPARE(loaded.at(i).toString(), saved.at(i).toString());
    }
}

void TstApConfig::shorterListLeavesOldEntriesUnread()
{
    ApConfigStore store(settingDir(), imageDir());
    store.save(pageList());
    // The second save writes total=2, and load stops there, so none of the 32-entry list's later
    // entries come back.
    store.save({5, 6});
    QCOMPARE(store.load(), (QVariantList{5, 6}));
}

void TstApConfig::saveBounds_data()
{
    QTest::addColumn<QVariantList>("list");
    QTest::addColumn<bool>("saved");
    // A text of exactly kMaxEntryChars characters is accepted; one more character is refused.
    const QString longest(ApConfigStore::kMaxEntryChars, QLatin1Char('p'));
    QTest::newRow("the page's 32 entries") << pageList() << true;
    QTest::newRow("empty") << QVariantList{} << true;
    QTest::newRow("longest text") << QVariantList{1, longest} << true;
    // 33 entries is one past the limit, so the whole list is refused.
    QTest::newRow("33 entries") << (pageList() << 1) << false;
    QTest::newRow("100000 entries") << repeated(100000, 7) << false;
    QTest::newRow("text one character too long") << QVariantList{1, longest + "p"} << false;
    // Nested lists or maps cannot be stored as one entry and make save refuse the list.
    QTest::newRow("list as an entry") << QVariantList{1, QVariantList{1, 2}} << false;
    QTest::newRow("map as an entry") << QVariantList{QVariantMap{{"a", 1}}} << false;
}

// One call must not grow the file past what the configuration holds: a refused list
// writes nothing.
void TstApConfig::saveBounds()
{
    QFETCH(QVariantList, list);
    QFETCH(bool, saved);
    ApConfigStore store(settingDir(), imageDir());
    // A known baseline lets a refused save be checked against unchanged file bytes and an
    // unchanged load.
    QVERIFY(store.save({1, 2}));
    const QByteArray before = readAll(configPath());

    QCOMPARE(store.save(list), saved);
    const QVariantList kept{1, 2};
    QCOMPARE(store.load(), saved ? list : kept);
    if (!saved)
        QCOMPARE(readAll(configPath()), before);
    // Holds for accepted lists too: the largest accepted list still stays below 16 KiB on disk.
    QVERIFY(QFileInfo(configPath()).size() < 16 * 1024);
}

void TstApConfig::craftedFilesAreRefused_data()
{
    addCraftedValueRows({"apConfig.bin", "apConfigD.bin"});
}

// A crafted configuration starts as a missing one and stays on disk as it is; a crafted
// factory copy is not copied by a reset.
void TstApConfig::craftedFilesAreRefused()
{
    QFETCH(QString, place);
    // place names which of the two files gets the crafted value from the row.
    const QString& file = place;
    QFETCH(QByteArray, value);
    // Both files start with one valid entry and a name, so a refusal shows as these values being
    // kept.
    const QByteArray own = "[common]\ntotal=1\n0=5\nname=Q7\n";
    QVERIFY(writeText(configPath(), own));
    QVERIFY(writeText(factoryPath(), own));
    const QString crafted = settingDir() + "/" + file;
    const QByteArray text = fileWithValue("common", "0", value);
    QVERIFY(writeText(crafted, text));
    ApConfigStore store(settingDir(), imageDir());
    // Message lookup by index; each index maps to "msgN " so refusal texts can be compared.
    store.setMessages([](int i) { return QStringLiteral("msg%1 ").arg(i); });

    // A crafted configuration reads as absent: empty list, empty title, and save refuses to
    // overwrite it.
    if (file == QLatin1String("apConfig.bin")) {
        QCOMPARE(store.load(), QVariantList{});
        QCOMPARE(store.windowTitle(), QString());
        QVERIFY(!store.save({1, 2}));
    } else {
        // A crafted factory copy makes the reset fail with exactly one warning naming that file,
        // and the current configuration keeps "5" and its bytes.
        QVERIFY(!StorePrompts::resetApConfig(store));
        QCOMPARE(m_dialogs.warnings, 1);
        QCOMPARE(m_dialogs.lastText, refusalText(FileKind::ConfigurationReset,
                                                 SettingsFile::Refusal::UnsafeValue, crafted));
        QCOMPARE(store.load(), QVariantList{QStringLiteral("5")});
        QCOMPARE(readAll(configPath()), own);
    }
    // In both cases the crafted file keeps the bytes written above.
    QCOMPARE(readAll(crafted), text);
}

void TstApConfig::loadDevice_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariantList>("expected");
    // With no colorMaxStage stored, the default is 8.
    QTest::newRow("missing key") << QByteArray("[common]\nname=x\n") << QVariantList{8};
    QTest::newRow("stored") << QByteArray("[Q7]\ncolorMaxStage=4\n") << QVariantList{4};
    // The lighting page lays out one control per stage: only 1..8 reach it.
    QTest::newRow("0 raised to 1") << QByteArray("[Q7]\ncolorMaxStage=0\n") << QVariantList{1};
    QTest::newRow("negative raised to 1")
        << QByteArray("[Q7]\ncolorMaxStage=-3\n") << QVariantList{1};
    // Values are clamped to 1..8: -3 becomes 1 and 2147483647 becomes 8.
    QTest::newRow("9 lowered to 8") << QByteArray("[Q7]\ncolorMaxStage=9\n") << QVariantList{8};
    QTest::newRow("huge lowered to 8")
        << QByteArray("[Q7]\ncolorMaxStage=2147483647\n") << QVariantList{8};
    // A value that is not a single number, such as text or a comma list, reads as the default 8,
    // not as a clamped value.
    QTest::newRow("text reads as the default")
        << QByteArray("[Q7]\ncolorMaxStage=many\n") << QVariantList{8};
    QTest::newRow("list reads as the default")
        << QByteArray("[Q7]\ncolorMaxStage=1, 2\n") << QVariantList{8};
}

void TstApConfig::loadDevice()
{
    QFETCH(QByteArray, file);
    QFETCH(QVariantList, expected);
    QVERIFY(writeText(configPath(), file));
    ApConfigStore store(settingDir(), imageDir());
    QCOMPARE(store.loadDevice(), expected);
}

void TstApConfig::loadFactory_data()
{
    QTest::addColumn<bool>("hasFactory");
    QTest::addColumn<QVariantList>("expected");
    QTest::newRow("factory copy") << true << QVariantList{QStringLiteral("1"), QStringLiteral("9")};
    QTest::newRow("no factory copy") << false << QVariantList{};
}

// Read only: the missing apConfig.bin stays missing, the factory copy unchanged.
void TstApConfig::loadFactory()
{
    QFETCH(bool, hasFactory);
    QFETCH(QVariantList, expected);
    const QByteArray factory("[common]\ntotal=2\n0=1\n1=9\n");
    if (hasFactory)
        QVERIFY(writeText(factoryPath(), factory));
    {
        ApConfigStore store(settingDir(), imageDir());
        // No apConfig.bin exists here, so load is empty while loadFactory reads only
        // apConfigD.bin.
        QCOMPARE(store.load(), QVariantList{});
        QCOMPARE(store.loadFactory(), expected);
    }
    // The store is destroyed by this point, so nothing it writes at destruction can escape these
    // checks.
    QVERIFY(!QFile::exists(configPath()));
    QCOMPARE(QFile::exists(factoryPath()), hasFactory);
    if (hasFactory)
        QCOMPARE(readAll(factoryPath()), factory);
}

void TstApConfig::reset()
{
    const QByteArray factory("[common]\ntotal=2\n0=1\n1=9\n");
    QVERIFY(writeText(factoryPath(), factory));
    ApConfigStore store(settingDir(), imageDir());
    store.save(pageList());
    // Counts reopened emissions so the test can tell that a successful reset reloads the settings
    // exactly once.
    QSignalSpy reopened(&store, &ApConfigStore::reopened);

    QVERIFY(StorePrompts::resetApConfig(store));
    QCOMPARE(reopened.count(), 1);
    QCOMPARE(store.load(), (QVariantList{QStringLiteral("1"), QStringLiteral("9")}));
    // The reset copies the factory bytes exactly, and leaves the factory file as it was.
    QCOMPARE(readAll(configPath()), factory);
    QCOMPARE(readAll(factoryPath()), factory);
}

void TstApConfig::resetDiscardsPendingChanges()
{
    const QByteArray factory("[common]\ntotal=1\n0=1\n");
    QVERIFY(writeText(factoryPath(), factory));
    {
        ApConfigStore store(settingDir(), imageDir());
        store.save(pageList()); // not yet on disk
        // The store is destroyed right after the reset, while the saved list may still be pending.
        QVERIFY(StorePrompts::resetApConfig(store));
    }
    // Neither the replaced settings object nor the store's end may write the old list back.
    QCOMPARE(readAll(configPath()), factory);
}

void TstApConfig::resetFailureKeepsOld_data()
{
    QTest::addColumn<bool>("factoryIsFolder");
    QTest::newRow("no factory copy") << false;
    QTest::newRow("factory copy unreadable") << true;
}

void TstApConfig::resetFailureKeepsOld()
{
    QFETCH(bool, factoryIsFolder);
    // A folder at the factory path makes reading the factory copy fail rather than find it absent.
    if (factoryIsFolder)
        QVERIFY(QDir().mkpath(factoryPath()));
    const QByteArray old("[common]\ntotal=1\n0=42\n");
    QVERIFY(writeText(configPath(), old));
    ApConfigStore store(settingDir(), imageDir());
    // Kept so the test can check that a failed reset leaves the same settings object in place.
    SettingsDocument* before = store.settings();

    QVERIFY(!StorePrompts::resetApConfig(store));
    QCOMPARE(store.settings(), before);
    // The old value 42 is still loaded, and its bytes are still on disk.
    QCOMPARE(store.load(), QVariantList{QStringLiteral("42")});
    QCOMPARE(readAll(configPath()), old);
}

void TstApConfig::skinShow_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("expected");
    QTest::newRow("none") << QStringList{} << QStringList{} << false;
    QTest::newRow("one skin") << QStringList{"skin1"} << QStringList{} << false;
    // Two subfolders turn the skin choice on; zero or one leave it off.
    QTest::newRow("two skins") << QStringList{"skin1", "skin2"} << QStringList{} << true;
    QTest::newRow("plain files do not count")
        << QStringList{"skin1"} << QStringList{"skin2", "readme.txt"} << false;
}

void TstApConfig::skinShow()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(bool, expected);
    for (const QString& f : folders)
        QVERIFY(QDir(imageDir()).mkdir(f));
    for (const QString& f : files)
        QVERIFY(writeText(imageDir() + "/" + f, "x"));
    ApConfigStore store(settingDir(), imageDir());
    QCOMPARE(store.isSkinShow(), expected);
}

void TstApConfig::customFilePath()
{
    const QString picture = m_dir->path() + "/back.png";
    // A real 4x3 PNG, so the chosen path opens as a readable image.
    QImage small(4, 3, QImage::Format_RGB32);
    small.fill(Qt::darkBlue);
    QVERIFY(small.save(picture, "PNG"));
    // The scripted open dialog answers with this path.
    m_dialogs.nextOpen = picture;
    ApConfigStore store(settingDir(), imageDir());
    // A readable picture's path is returned unchanged, with no warning.
    QCOMPARE(StorePrompts::customFilePath(store, nullptr), picture);
    QCOMPARE(m_dialogs.lastCaption, QStringLiteral("Open File"));
    QCOMPARE(m_dialogs.lastFilter, QStringLiteral("Image Files(*.png)"));
    QCOMPARE(m_dialogs.warnings, 0);
}

void TstApConfig::customFilePathCancelled()
{
    // An empty answer stands for a cancelled dialog: one dialog is opened, the result is empty,
    // and no warning is shown.
    m_dialogs.nextOpen.clear();
    ApConfigStore store(settingDir(), imageDir());
    QCOMPARE(StorePrompts::customFilePath(store, nullptr), QString());
    QCOMPARE(m_dialogs.opens, 1);
    QCOMPARE(m_dialogs.warnings, 0);
}

void TstApConfig::customFilePathUnreadable_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textPrefix");
    // Message index 2 is the box title and index 3 the text prefix placed before the path.
    QTest::newRow("language loaded")
        << QStringList{"m0", "m1", "Picture", "Cannot open: "} << "Picture"
        << "Cannot open: ";
    // Before any language is loaded the texts are empty: the box shows just the path.
    QTest::newRow("no language") << QStringList{} << ""
                                 << "";
    // QStringList::value gives an empty string past the end, so {"m0"} yields an empty title and
    // prefix.
    QTest::newRow("language without messages") << QStringList{"m0"} << ""
                                               << "";
}

void TstApConfig::customFilePathUnreadable()
{
    QFETCH(QStringList, messages);
    QFETCH(QString, title);
    QFETCH(QString, textPrefix);
    // Never created, so the chosen file cannot be opened.
    const QString missing = m_dir->path() + "/gone.png";
    m_dialogs.nextOpen = missing;
    ApConfigStore store(settingDir(), imageDir());
    store.setMessages([messages](int i) { return messages.value(i); });

    QCOMPARE(StorePrompts::customFilePath(store, nullptr), QString());
    QCOMPARE(m_dialogs.warnings, 1);
    QCOMPARE(m_dialogs.lastTitle, title);
    // The warning text is the prefix followed directly by the full path.
    QCOMPARE(m_dialogs.lastText, textPrefix + missing);
}

void TstApConfig::windowTitle()
{
    // The name key in [common] becomes the window title.
    QVERIFY(writeText(configPath(), "[common]\nname=My Title\n"));
    ApConfigStore store(settingDir(), imageDir());
    QCOMPARE(store.windowTitle(), QStringLiteral("My Title"));

    QTemporaryDir empty;
    // A folder with no apConfig.bin yields an empty title.
    ApConfigStore none(empty.path(), imageDir());
    QCOMPARE(none.windowTitle(), QString());
}

void TstApConfig::shippedConfiguration_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("apConfig.bin") << "apConfig.bin";
    QTest::newRow("apConfigD.bin") << "apConfigD.bin";
}

void TstApConfig::shippedConfiguration()
{
    QFETCH(QString, file);
    // Points at the source tree holding the shipped files; without it the test skips instead of
    // failing.
    const QString source = qEnvironmentVariable("Q7_SOURCE_DIR");
    if (source.isEmpty())
        QSKIP("Q7_SOURCE_DIR is not set");
    // Read through a store on a private copy, as the program reads it.
    QVERIFY(QFile::copy(source + "/modules/setting/" + file, configPath()));
    ApConfigStore store(settingDir(), imageDir());

    const QVariantList list = store.load();
    // The shipped list must match the page's 32-entry layout.
    QCOMPARE(list.size(), 32);
    QCOMPARE(list.at(0).toInt(), 1);
    QVERIFY(list.at(1).toInt() >= 1);
    // Indices 8..28 must each parse as an int in 0..255; the failure message names the index.
    for (int i = 8; i <= 28; ++i) {
        bool ok = false;
        const int c = list.at(i).toInt(&ok);
        QVERIFY2(ok && c >= 0 && c <= 255, qPrintable(QString::number(i)));
    }
    QVERIFY(list.at(29).toInt() >= 0 && list.at(29).toInt() <= 6);
    QVERIFY(list.at(30).toInt() >= 0 && list.at(30).toInt() <= 7);
    QVERIFY(!list.at(31).toString().isEmpty());

    QVERIFY(!store.windowTitle().isEmpty());
    // With the shipped file, loadDevice gives the default 8.
    QCOMPARE(store.loadDevice(), QVariantList{8});
    SettingsDocument* s = store.settings();
    // Raw keys read through settings(), outside the list that load returns.
    QCOMPARE(s->value("common/product_name").toStringList().size(), 2);
    QCOMPARE(s->value("common/sCode0").toString(), QStringLiteral("284613"));
    QCOMPARE(s->value("common/sCode1").toString(), QStringLiteral("284613"));
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TstApConfig)
#include "tst_apconfig.moc"
