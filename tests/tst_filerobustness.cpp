/*
 * Builds a throwaway runtime folder from the shipped modules/ tree plus one macro, damages one
 * file in it in one of many ways, and runs the stores, the macro library, the localization and the
 * full view against it. Each data row names a file and a damage kind. damagedRuntime applies the
 * row, and the test checks result sizes against their bounds and elapsed time against kBoundMs;
 * for reads it also checks that a snapshot of the folder is unchanged. Write tests aim stores at
 * directories and named pipes standing where files should be. Scripted dialogs are installed for
 * the whole run, the virtual mouse reports no device, and cleanup restores the working folder
 * before deleting the runtime.
 */
#include "apconfigstore.h"
#include "devicetable.h"
#include "localization.h"
#include "macrolibrary.h"
#include "myqquickview.h"
#include "profilestore.h"
#include "scripteddialogs.h"
#include "shellfixture.h"
#include "storefixture.h"
#include "ui_controler.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <sys/stat.h>

// What damaged, hostile or odd files under modules/ do to the program: every reader runs on
// them in bounded time, hands back bounded results and leaves the files as they were.

namespace
{

// Each reader run on one damaged file, the shipped start-up included, stays well below this.
constexpr qint64 kBoundMs = 20000;

// The one macro every runtime gets. Its name has a dot and a space, so the macro library is tested
// with such a name.
const QString kMacroName = QStringLiteral("Macro. 001");
// Language id that forms the i18n file name lang_<id>.ini used by the readers and the view.
const QString kLanguage = QStringLiteral("031000");

// Keys every reader looks up, over all file kinds, and whether the reader takes a list.
struct Key {
    const char* section;
    const char* name;
};
// Each entry becomes one line in its own section; a section is repeated in the text as often as it
// has keys here.
const Key kKeys[] = {
    {"common", "total"},
    {"common", "0"},
    {"common", "31"},
    {"common", "name"},
    {"common", "product_name"},
    {"common", "sCode1"},
    {"Q7", "colorMaxStage"},
    {"font", "total"},
    {"font", "family"},
    {"font", "cs"},
    {"strings", "1"},
    {"msg", "0"},
    {"Q7_5B7E20D", "0"},
    {"config", "total"},
    {"config", "index"},
    {"config", "repeat"},
    {"config", "did"},
    {"macro", "0"},
    {"keydefine_Q7", "0"},
    {"keydefine_Q7", "15"},
    {"keydefine_Q7", "scrollswap"},
    {"sensor", "reportRate_Q7"},
    {"sensor", "cursorSpeed_Q7"},
    {"sensor", "dpi_Q7"},
    {"sensor", "stage_Q7"},
    {"color_Q7", "type0"},
    {"color_Q7", "type1"},
    {"color_Q7", "ledEffect"},
    {"color", "ledType"},
    {"userPicture", "0"},
};

// An INI text giving every key the value `valueOf` makes for it.
QByteArray everyKey(const std::function<QByteArray(const Key&)>& valueOf)
{
    // Every key gets its own header line, so the first entry gives "[common]\ntotal=" followed by
    // its value and a line end, and [common] appears six times.
    QByteArray text;
    for (const Key& k : kKeys)
        text += QByteArray("[") + k.section + "]\n" + k.name + "=" + valueOf(k) + "\n";
    return text;
}

// listOf(3) gives "0, 1, 2". Values wrap at 256, so 100000 entries stay at three digits or less,
// and the reserve allows about five bytes per entry.
QByteArray listOf(int n)
{
    QByteArray text;
    text.reserve(n * 5);
    for (int i = 0; i < n; ++i) {
        if (i)
            text += ", ";
        text += QByteArray::number(i % 256);
    }
    return text;
}

// Deterministic bytes of every value, NUL, brackets, '=' and line ends among them.
QByteArray garbage(int size)
{
    // The fixed seed makes every run produce the same bytes. Each step advances the state by
    // multiply and add modulo 2^32 and keeps its top eight bits.
    QByteArray bytes(size, '\0');
    quint32 x = 12345;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

// Only total, colorMaxStage, repeat, index and stage_Q7 get the count; every other key is "1", so
// readers reach the count with otherwise plausible values.
QByteArray countsOf(const QByteArray& count)
{
    return everyKey([&](const Key& k) {
        const QByteArray name = k.name;
        return name == "total" || name == "colorMaxStage" || name == "repeat" || name == "index" ||
                       name == "stage_Q7"
                   ? count
                   : QByteArray("1");
    });
}

QByteArray fiveMiB()
{
    // Starts with every key set to a four-entry list, then pads with 100-byte values in a [pad]
    // section until the text reaches 5 MiB; the last line may pass that by up to one line.
    QByteArray text = everyKey([](const Key&) { return QByteArray("1, 2, 3, 4"); });
    text += "[pad]\n";
    for (int i = 0; text.size() < 5 * 1024 * 1024; ++i)
        text += "k" + QByteArray::number(i) + "=" + QByteArray(100, 'v') + "\n";
    return text;
}

// Everything below a folder, with each entry's kind and, for plain files, its bytes.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    // Keys are paths relative to root, each starting with '/'. Folders map to "<dir>", entries
    // that are neither folder nor plain file to "<other>" without being opened, and plain files to
    // "file:" plus their bytes, or to an empty array if they cannot be opened.
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray content = info.isDir() ? "<dir>" : info.isFile() ? QByteArray() : "<other>";
        if (info.isFile()) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                content = "file:" + f.readAll();
        }
        entries.insert(path.mid(root.size()), content);
    }
    return entries;
}

} // namespace

class TstFileRobustness : public QObject
{
    Q_OBJECT

    VirtualMouse m_mouse;
    // Working folder at start, restored after every test and at the end, since setUpRuntime
    // changes it.
    QString m_oldDir;
    ScriptedDialogs m_dialogs;
    // Owns the current runtime folder; replacing or resetting it deletes the previous folder and
    // all its content.
    std::unique_ptr<QTemporaryDir> m_runtime;

    // A fresh runtime folder: a copy of the shipped modules/ plus one macro, made current.
    QString setUpRuntime()
    {
        // reset drops and deletes any earlier runtime before making the new one.
        m_runtime.reset(new QTemporaryDir);
        if (!m_runtime->isValid())
            return {};
        const QString modules = m_runtime->path() + QStringLiteral("/modules");
        // Any failure in copying or in making the macro folder gives an empty path, which the
        // tests check with QVERIFY.
        if (!copyTree(shellSourceDir() + QStringLiteral("/modules"), modules) ||
            !QDir().mkpath(modules + QStringLiteral("/macro")))
            return {};
        QFile macro(modules + QStringLiteral("/macro/") + kMacroName + QStringLiteral(".bin"));
        // One macro with a config section (index, total, repeat, did) and one macro line, so the
        // macro readers have a real entry to load.
        if (!macro.open(QIODevice::WriteOnly) ||
            macro.write("[config]\nindex=0\ntotal=1\nrepeat=1\ndid=1\n"
                        "[macro]\n0=A    [Down]\n") < 0)
            return {};
        macro.close();
        // Made current so code that opens modules/ by a relative path finds this copy, not the
        // shipped one.
        QDir::setCurrent(m_runtime->path());
        return modules;
    }

    // Puts the damage `kind` at modules/<file>.
    static bool corrupt(const QString& modules, const QString& file, const QString& kind,
                        const QByteArray& content)
    {
        const QString path = modules + QLatin1Char('/') + file;
        // Removed first so the damage replaces any shipped file; for a missing file the call
        // simply fails.
        QFile::remove(path);
        if (kind == QLatin1String("directory"))
            return QDir().mkpath(path);
        if (kind == QLatin1String("pipe"))
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        QFile f(path);
        // True only if every byte was written; empty content leaves an empty file.
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }

    // A fresh runtime folder with the current damage row applied; empty on failure.
    QString damagedRuntime()
    {
        // QFETCH works here because the helper is only called from test functions whose data row
        // is current.
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        const QString modules = setUpRuntime();
        return !modules.isEmpty() && corrupt(modules, file, kind, content) ? modules : QString();
    }

    static void addDamageRows(const QStringList& files)
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        // Fourteen damages. Combined with the six files of allFiles this gives 84 rows, each named
        // like "setting/p1.bin: empty".
        const QList<QPair<QString, QByteArray>> damages{
            {"empty", QByteArray()},
            {"binary garbage", garbage(64 * 1024)},
            {"huge counts", countsOf("2147483647")},
            {"counts past a list", countsOf("99999999")},
            {"negative counts", countsOf("-5")},
            {"lists for scalars", everyKey([](const Key&) { return QByteArray("1, 2, 3"); })},
            {"texts for numbers and lists", everyKey([](const Key&) { return QByteArray("x"); })},
            {"100000-entry lists", everyKey([](const Key&) { return listOf(100000); })},
            {"5 MiB", fiveMiB()},
            {"invalid UTF-8", everyKey([](const Key&) {
                                  return QByteArray(
                                      "\xff\xfe\xc3\x28\xed\xa0\x80\xf8\x88\x80\x80\x80");
                              }) + "[\xff\xfe]\n\xc3\x28=\xff\n"},
            {"directory", QByteArray()},
            {"pipe", QByteArray()},
            // Values QSettings would decode into a list of 2^31 entries, plainly and behind
            // an escape in a list.
            {"crafted encoded values",
             everyKey([](const Key&) { return craftedValues().first().second; })},
            {"crafted list entries", everyKey([](const Key&) {
                 return QByteArray("1, \\x40Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
             })},
        };
        for (const QString& file : files) {
            for (const auto& d : damages)
                QTest::newRow(qPrintable(file + QStringLiteral(": ") + d.first))
                    << file << d.first << d.second;
        }
    }

    // Every damaged file in turn: the app config, three profile files, the language file and the
    // one macro.
    static QStringList allFiles()
    {
        return {QStringLiteral("setting/apConfig.bin"),
                QStringLiteral("setting/p1.bin"),
                QStringLiteral("setting/p10.bin"),
                QStringLiteral("setting/pD.bin"),
                QStringLiteral("i18n/lang_") + kLanguage + QStringLiteral(".ini"),
                QStringLiteral("macro/") + kMacroName + QStringLiteral(".bin")};
    }

private slots:
    // With the mouse absent no device traffic happens, and the scripted dialogs answer any dialog
    // instead of blocking.
    void initTestCase()
    {
        m_oldDir = QDir::currentPath();
        m_mouse.setPresent(false);
        Dialogs::install(&m_dialogs);
    }
    void cleanupTestCase()
    {
        Dialogs::install(nullptr);
        QDir::setCurrent(m_oldDir);
    }
    // The working folder is restored before the runtime is deleted, so the process is never left
    // in a removed folder.
    void cleanup()
    {
        QDir::setCurrent(m_oldDir);
        m_runtime.reset();
    }

    // The stores on their own: every reader, with results checked against their bounds.
    void storesReadDamagedFiles_data() { addDamageRows(allFiles()); }
    void storesReadDamagedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        const QString modules = damagedRuntime();
        QVERIFY(!modules.isEmpty());
        const QMap<QString, QByteArray> before = snapshot(modules);
        // The kinds that give the readers no settings at all: a zero-length file, a folder or a
        // pipe.
        const bool unreadable = kind == QLatin1String("empty") ||
                                kind == QLatin1String("directory") || kind == QLatin1String("pipe");

        QElapsedTimer timer;
        timer.start();
        {
            const QString setting = modules + QStringLiteral("/setting");
            const QString apPath = setting + QStringLiteral("/apConfig.bin");
            ApConfigStore ap(setting, modules + QStringLiteral("/img"));
            const QVariantList config = ap.load();
            QVERIFY(config.size() <= 1024);
            // loadDevice gives exactly one entry in every case, damaged or not.
            QCOMPARE(ap.loadDevice().size(), 1);
            ap.windowTitle();
            ap.isSkinShow();
            readDeviceTable(QStringLiteral(":/DevInfo.ini"), apPath);
            loadSecrecyCode(1, apPath);
            if (file.endsWith(QLatin1String("apConfig.bin")) && unreadable) {
                QVERIFY(config.isEmpty());
                // With the app config unreadable, load gives nothing and loadDevice falls back to
                // {8}.
                QCOMPARE(ap.loadDevice(), QVariantList{8});
            }

            ProfileStore profiles(setting);
            // Default profile pages 0 to 4 are each loaded once.
            for (uchar page = 0; page < 5; ++page)
                profiles.loadDefaultProfile(page);
            if (file.endsWith(QLatin1String("pD.bin")) && unreadable) {
                // The sensor page's numbers fall back to the page's own defaults.
                QCOMPARE(profiles.loadDefaultProfile(ProfileStore::SensorPage),
                         (QVariantList{2, 5, 2, 5, 2}));
                QVERIFY(profiles.loadDefaultProfile(ProfileStore::ButtonPage).isEmpty());
            }
            // For every profile slot, keys 0 to 15 are read with both second arguments and the DPI
            // list is read, each on whatever the damaged file holds.
            for (int slot = 0; slot < ProfileStore::kSlots; ++slot) {
                QVERIFY(profiles.setCurrentProfile(slot));
                for (int id = 0; id < 16; ++id) {
                    profiles.keydefine(id, 1);
                    profiles.keydefine(id, 0);
                }
                profiles.value(QStringLiteral("sensor/dpi_Q7")).toList();
            }

            MacroLibrary macros(modules + QStringLiteral("/macro"));
            const QStringList names = macros.getMacroIniNames() + QStringList{kMacroName};
            for (const QString& name : names) {
                // Each name from the folder listing, plus the shipped macro name even if it is not
                // listed, must stay within the line bound and give either no assignment or exactly
                // two values.
                QVERIFY(macros.loadMacroIni(name).size() <= MacroLibrary::kMaxLines);
                const QVariantList assigned = macros.loadMacroIniConfig(name);
                QVERIFY(assigned.isEmpty() || assigned.size() == 2);
                macros.storedRepeat(name);
            }
            // An empty file is still a plain file and is left out; a folder or pipe under the
            // macro's name must read as no macro.
            if (file.startsWith(QLatin1String("macro/")) && kind != QLatin1String("empty") &&
                unreadable) {
                // Not a plain file: no macro of that name.
                QVERIFY(macros.loadMacroIniConfig(kMacroName).isEmpty());
                // With no stored value the repeat count is 1.
                QCOMPARE(macros.storedRepeat(kMacroName), quint16(1));
            }

            Localization languages(modules + QStringLiteral("/i18n"));
            languages.languages();
            const QStringList strings = languages.globalStrings(kLanguage);
            // The global strings stay within 4097 entries; the message and layout lists always
            // have their fixed counts.
            QVERIFY(strings.size() <= 1 + 4096);
            QCOMPARE(languages.msgStrings().size(), Localization::kMessageCount);
            QCOMPARE(languages.productLayoutStrings(kLanguage).size(), Localization::kSlotCount);
            if (file.startsWith(QLatin1String("i18n/")) && unreadable) {
                // An unreadable language file fails its checksum and leaves every message empty.
                QVERIFY(!languages.checksumOk());
                for (const QString& m : languages.msgStrings())
                    QVERIFY(m.isEmpty());
            }
        }
        QVERIFY2(timer.elapsed() < kBoundMs, qPrintable(QString::number(timer.elapsed())));
        // Reading wrote nothing: no file changed, none appeared, none went.
        QCOMPARE(snapshot(modules), before);
    }

    // Writes aimed at an entry that is no plain file fail without blocking and leave the
    // entry and the folder as they were.
    void writesToUnusableEntries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (const QString& file : allFiles()) {
            for (const char* kind : {"directory", "pipe"})
                QTest::newRow(qPrintable(file + QStringLiteral(": ") + QLatin1String(kind)))
                    << file << QString::fromLatin1(kind);
        }
    }
    // The damage is a folder or a pipe where a store expects its file; each store then tries to
    // write, with the QSettings syncs forcing the writes to happen now.
    void writesToUnusableEntries()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        const QString modules = setUpRuntime();
        QVERIFY(!modules.isEmpty());
        QVERIFY(corrupt(modules, file, kind, QByteArray()));
        const QString path = modules + QLatin1Char('/') + file;
        const QMap<QString, QByteArray> before = snapshot(modules);

        QElapsedTimer timer;
        timer.start();
        {
            const QString setting = modules + QStringLiteral("/setting");
            ApConfigStore ap(setting, modules + QStringLiteral("/img"));
            ap.save({1, 2, 3});
            ap.settings()->sync();
            ProfileStore profiles(setting);
            for (int slot = 0; slot < ProfileStore::kSlots; ++slot) {
                profiles.setCurrentProfile(slot);
                profiles.setValue(QStringLiteral("sensor/stage_Q7"), 4);
                profiles.current()->sync();
            }
            MacroLibrary macros(modules + QStringLiteral("/macro"));
            macros.saveMacroIni(kMacroName, {QStringLiteral("A    [Down]")});
            macros.setMacroIniConfig(kMacroName, {1, 2});
        }
        QVERIFY(timer.elapsed() < kBoundMs);

        const QFileInfo after(path);
        // A directory stays a directory and a pipe is still not a plain file.
        QVERIFY(kind == QLatin1String("directory") ? after.isDir() : !after.isFile());
        QVERIFY(after.exists());
        // Only the entries meant to be written may differ, and none may appear beside them.
        QMap<QString, QByteArray> now = snapshot(modules);
        // No entry appeared or went, and the damaged entry is unchanged.
        QCOMPARE(now.keys(), before.keys());
        QCOMPARE(now.value(QLatin1Char('/') + file), before.value(QLatin1Char('/') + file));
    }

    // File names in the macro folder are data too: the list offers exactly the macros the
    // other operations can open.
    void macroListOffersOnlyUsableNames_data()
    {
        // The "longest" rows use ASCII 'm', so their length in characters equals their length in
        // bytes.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("plain") << QStringLiteral("Fire 2") << true;
        QTest::newRow("non-ASCII") << QStringLiteral("Makro \u00fc\u4e2d") << true;
        QTest::newRow("longest") << QString(MacroLibrary::kMaxNameBytes, QLatin1Char('m')) << true;
        QTest::newRow("one byte too long")
            << QString(MacroLibrary::kMaxNameBytes + 1, QLatin1Char('m')) << false;
        QTest::newRow("tab") << QStringLiteral("a\tb") << false;
        QTest::newRow("line end") << QStringLiteral("a\nb") << false;
        QTest::newRow("escape") << QStringLiteral("a\x1b[2Jb") << false;
        QTest::newRow("delete character") << QStringLiteral("a\x7f") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
    }
    void macroListOffersOnlyUsableNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile f(dir.path() + QLatin1Char('/') + name + QStringLiteral(".bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("[config]\nrepeat=3\n") > 0);
        f.close();
        MacroLibrary macros(dir.path());
        const QStringList names = macros.getMacroIniNames();
        // A usable name is listed with its .bin suffix; any other name leaves the list empty.
        QCOMPARE(names, listed ? QStringList{name + QStringLiteral(".bin")} : QStringList());
        if (listed) {
            QCOMPARE(macros.storedRepeat(name), quint16(3));
            // A listed macro must also be readable through its name and deletable, which gives
            // back QVariant(true).
            QCOMPARE(macros.deleteMacroIni(name), QVariant(true));
        }
    }

    // The shipped start-up and the view's reading slots on a damaged runtime folder.
    void shippedViewStartsOnDamagedFiles_data()
    {
        // Four of the six files, giving 56 rows.
        addDamageRows({QStringLiteral("setting/apConfig.bin"), QStringLiteral("setting/p1.bin"),
                       QStringLiteral("setting/pD.bin"),
                       QStringLiteral("i18n/lang_") + kLanguage + QStringLiteral(".ini")});
    }
    void shippedViewStartsOnDamagedFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        const QString modules = damagedRuntime();
        QVERIFY(!modules.isEmpty());

        QElapsedTimer timer;
        timer.start();
        // Builds the host window with the default source and the absent virtual mouse, as the
        // program starts.
        auto w = makeHostWindow(Ui_Controler::defaultSource(), m_mouse);
        myQQuickView* view = w->controller->view;
        QVERIFY(view->rootObject());
        // Calls a view slot by name with a direct connection, so it runs before the next line; the
        // slot name is reported if the call fails.
        const auto call = [view](const char* slot, QGenericArgument a = QGenericArgument(),
                                 QGenericArgument b = QGenericArgument()) {
            QVERIFY2(QMetaObject::invokeMethod(view, slot, Qt::DirectConnection, a, b), slot);
        };
        call("loadApConfig");
        call("loadDeviceApConfig");
        call("getIsSkinShow");
        call("chkLanguages");
        call("getGlobalStrings", Q_ARG(QString, kLanguage));
        call("getProductLayoutStrings_Q7", Q_ARG(QString, kLanguage));
        for (uchar page : {uchar(0), uchar(2), uchar(3)})
            call("loadDefaultProfile", Q_ARG(uchar, page));
        // Profile 1 is read first and then profile 0, so every getter runs on two profile files.
        for (int profile : {1, 0}) {
            call("ui_02H_SetCurrentProfile", Q_ARG(QVariant, profile));
            for (int id = 0; id < 16; ++id)
                call("getKeydefine", Q_ARG(QVariant, id));
            call("ui_91H_GetDPISet");
            call("ui_8DH_GetRGBLedEffect");
            call("ui_90H_GetLED8StageColor", Q_ARG(uchar, 0));
            call("ui_90H_GetLED8StageColor", Q_ARG(uchar, 1));
            call("ui_88H_GetLEDType");
            call("getScrollPinSwap");
            call("getCursorSpeed");
            call("getVerticalScrollLines");
            call("getDoubleClickSpeed");
        }
        call("getMacroIniNames");
        call("loadMacroIni", Q_ARG(QVariant, kMacroName));
        call("loadMacroIniConfig", Q_ARG(QVariant, kMacroName));
        view->initUI();
        view->runUI();
        // QTRY_VERIFY keeps the event loop running until the root object is visible, within its
        // default timeout.
        QTRY_VERIFY(view->rootObject()->isVisible());
        QVERIFY2(timer.elapsed() < kBoundMs, qPrintable(QString::number(timer.elapsed())));
    }
};

// Creates the application object that the view needs and runs every private slot of the test class
// in order.
QTEST_MAIN(TstFileRobustness)
#include "tst_filerobustness.moc"
