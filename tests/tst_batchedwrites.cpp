// Writes of the user's settings: each user action replaces each file it changes once, off the
// window's thread, and says so when that failed; reads see the new values at once; nothing
// written late lands over what an import or reset put in place; leaving the program waits for
// the writes, but not for ever. And calls from the documents that arrive while another runs
// its event loop (a device read, a box) do not run inside it.
#include "apconfigstore.h"
#include "atomicfile.h"
#include "backgroundwriter.h"
#include "connectionstatus.h"
#include "filewarning.h"
#include "macrolibrary.h"
#include "myqquickview.h"
#include "profilestore.h"
#include "scripteddialogs.h"
#include "settingsdocument.h"
#include "shellfixture.h"
#include "storefixture.h"
#include "wirefixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{

// The atomic writer's hand on the bytes, for a test: records the thread of every write, can
// fail like a full disk, and can hold the writes made off the test's thread until released
// (a disk that hangs under the background writer). A write left running by a view that gave
// up waiting for it may end after the watch is gone: what it touches is shared with it.
class WriteWatch
{
public:
    WriteWatch()
    {
        AtomicFile::setWriter(
            [shared = m_state](QFileDevice& file, const char* data, qint64 size) -> qint64 {
                const std::shared_ptr<State> state = shared;
                {
                    QMutexLocker lock(&state->mutex);
                    state->threads.append(QThread::currentThread());
                }
                if (state->holding.loadAcquire() && QThread::currentThread() != qApp->thread())
                    state->gate.acquire();
                if (state->failing.loadAcquire())
                    return -1;
                return file.write(data, size);
            });
    }
    ~WriteWatch()
    {
        release();
        AtomicFile::setWriter(nullptr);
    }
    void fail(bool on) { m_state->failing.storeRelease(on); }
    // Writes off the test's thread wait until release().
    void hold() { m_state->holding.storeRelease(1); }
    void release()
    {
        if (m_state->holding.fetchAndStoreAcquire(0))
            m_state->gate.release(1000);
    }
    QList<QThread*> threads()
    {
        QMutexLocker lock(&m_state->mutex);
        return m_state->threads;
    }
    // Writes made on `thread`.
    int madeOn(QThread* thread) { return threads().count(thread); }

private:
    struct State {
        QMutex mutex;
        QList<QThread*> threads;
        QAtomicInt failing{0};
        QAtomicInt holding{0};
        QSemaphore gate;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The steps that reach the disk (flushes of files and folders, renames, removals) and the
// thread that made each.
class StepWatch
{
public:
    StepWatch()
    {
        AtomicFile::setStepWatcher([this](AtomicFile::Step step, const QString&) {
            QMutexLocker lock(&m_mutex);
            m_steps.append({step, QThread::currentThread()});
        });
    }
    ~StepWatch() { AtomicFile::setStepWatcher(nullptr); }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_steps.clear();
    }
    int count(std::initializer_list<AtomicFile::Step> kinds, QThread* on = nullptr)
    {
        QMutexLocker lock(&m_mutex);
        int n = 0;
        for (const auto& s : qAsConst(m_steps))
            n += std::find(kinds.begin(), kinds.end(), s.first) != kinds.end() &&
                 (!on || s.second == on);
        return n;
    }
    int fsyncs(QThread* on = nullptr)
    {
        return count({AtomicFile::Step::FileSynced, AtomicFile::Step::FolderSynced}, on);
    }
    int renames(QThread* on = nullptr) { return count({AtomicFile::Step::Renamed}, on); }
    int all(QThread* on = nullptr)
    {
        return count({AtomicFile::Step::FileSynced, AtomicFile::Step::FolderSynced,
                      AtomicFile::Step::Renamed, AtomicFile::Step::Removed},
                     on);
    }

private:
    QMutex m_mutex;
    QList<QPair<AtomicFile::Step, QThread*>> m_steps;
};

// The program's warnings in the log that name files left unsaved, caught while it lives.
class UnsavedLog
{
public:
    UnsavedLog() { m_previous = qInstallMessageHandler(&UnsavedLog::handle); }
    ~UnsavedLog() { qInstallMessageHandler(m_previous); }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && text.contains(QLatin1String("not saved"), Qt::CaseInsensitive))
            lines().append(text);
    }
    QtMessageHandler m_previous = nullptr;
};

// The writer's bounds, shorter while it lives: for tests that hold the disk past a bound they
// do not measure. 0 keeps that bound's true value.
class ShortWaits
{
public:
    static constexpr int kExitMs = 500;
    static constexpr int kCallMs = 200;
    explicit ShortWaits(int exitMs = kExitMs, int callMs = kCallMs)
    {
        BackgroundWriter::setWaitBounds(exitMs, callMs);
    }
    ~ShortWaits() { BackgroundWriter::setWaitBounds(0, 0); }
    ShortWaits(const ShortWaits&) = delete;
    ShortWaits& operator=(const ShortWaits&) = delete;
};

// An event loop run inside a call, as a device read runs one while it waits for the answer.
void waitInNestedLoop()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// A box that, while it is open, lets `whileOpen` run: what a timer or a key handled by the
// box's event loop would do.
class ReenteringDialogs : public ScriptedDialogs
{
public:
    std::function<void()> whileOpen;
    // The titles of the warnings, in the order shown.
    QStringList told;
    Choice applyDiscardCancel(QWidget* parent, const QString& title, const QString& text) override
    {
        if (whileOpen)
            whileOpen();
        return ScriptedDialogs::applyDiscardCancel(parent, title, text);
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override
    {
        if (whileOpen)
            whileOpen();
        return ScriptedDialogs::openFileName(parent, caption, dir, filter);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override
    {
        told << title;
        ScriptedDialogs::warning(parent, title, text);
    }
};

QVariantList codes(int first)
{
    QVariantList l;
    for (int i = 0; i < 64; ++i)
        l << (i % 4 == 0 ? 1 : (first + i) % 256);
    return l;
}

QString jsList(const QVariantList& list)
{
    QStringList parts;
    for (const QVariant& v : list)
        parts << v.toString();
    return QStringLiteral("[") + parts.join(QLatin1Char(',')) + QStringLiteral("]");
}

} // namespace

class TestBatchedWrites : public QObject, private StoreFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpFolder({QStringLiteral("setting")})); }
    void cleanup() { tearDownDialogs(); }

    void documentWritesInBackground_data();
    void documentWritesInBackground();
    void changesDuringAWriteWaitForTheNext();
    void exitWaitIsBounded();
    void aCallWaitsForItsWriteUpToItsBound();

    void storeWritesOncePerAction();
    void heldActionWritesAtItsEnd();
    void failedBatchIsTold();
    void nothingLandsOverAnImportOrReset_data();
    void nothingLandsOverAnImportOrReset();
    void exportAndExitCarryUnwrittenChanges();

    void pageActionWritesEachFileOnce_data();
    void pageActionWritesEachFileOnce();
    void callsArrivingInsideACallWait_data();
    void callsArrivingInsideACallWait();

    void storeFilesWrittenOffTheWindowThread_data();
    void storeFilesWrittenOffTheWindowThread();
    void failuresToldAfterTheCallInOrder_data();
    void failuresToldAfterTheCallInOrder();
    void aStalledDiskHoldsABoxOnlyForItsBound();
    void endingWritesOutOrNamesWhatIsLeft_data();
    void endingWritesOutOrNamesWhatIsLeft();

    void replacesAndExportsWrittenOffTheWindowThread_data();
    void replacesAndExportsWrittenOffTheWindowThread();
    void failedReplacesAndExportsAreTold_data();
    void failedReplacesAndExportsAreTold();
    void failureAfterTheWaitIsToldLater_data();
    void failureAfterTheWaitIsToldLater();

private:
    QString slotPath(int i) const
    {
        return m_dir->path() + QStringLiteral("/setting/p%1.bin").arg(i + 1);
    }
};

void TestBatchedWrites::documentWritesInBackground_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("written") << false;
    QTest::newRow("disk full: old file kept, changes kept for the next write") << true;
}

void TestBatchedWrites::documentWritesInBackground()
{
    QFETCH(bool, diskFull);
    const QString path = slotPath(0);
    QVERIFY(writeText(path, "[sensor]\nstage_Q7=1\n"));
    const QByteArray old = readAll(path);
    WriteWatch watch;
    watch.fail(diskFull);
    BackgroundWriter writer;
    SettingsDocument doc(path);

    doc.setValue(QStringLiteral("sensor/stage_Q7"), 5);
    doc.setValue(QStringLiteral("sensor/cursorSpeed_Q7"), 7);
    int told = 0;
    bool toldOk = !diskFull;
    QCOMPARE(doc.syncInBackground(writer,
                                  [&](bool ok, const QString&) {
                                      ++told;
                                      toldOk = ok;
                                  }),
             SettingsDocument::Start::Started);
    // Read back at once, whatever the disk does.
    QCOMPARE(doc.value(QStringLiteral("sensor/stage_Q7")).toInt(), 5);
    QVERIFY(writer.waitForIdle(5000));
    QCOMPARE(told, 1);
    QCOMPARE(toldOk, !diskFull);
    QVERIFY(!watch.threads().isEmpty());
    QCOMPARE(watch.madeOn(QThread::currentThread()), 0);
    QCOMPARE(doc.hasPendingChanges(), diskFull);
    QCOMPARE(doc.status(), diskFull ? QSettings::AccessError : QSettings::NoError);
    if (!diskFull) {
        QCOMPARE(SettingsDocument(path).value(QStringLiteral("sensor/stage_Q7")).toInt(), 5);
        return;
    }
    QCOMPARE(readAll(path), old);
    // The disk has room again: the next write carries what the failed one could not.
    watch.fail(false);
    QVERIFY(doc.sync());
    const SettingsDocument reread(path);
    QCOMPARE(reread.value(QStringLiteral("sensor/stage_Q7")).toInt(), 5);
    QCOMPARE(reread.value(QStringLiteral("sensor/cursorSpeed_Q7")).toInt(), 7);
    QCOMPARE(told, 1);
}

// A change made while the file is being written is not lost, nor written in a second write
// racing the first: it waits, and the next write carries it.
void TestBatchedWrites::changesDuringAWriteWaitForTheNext()
{
    const QString path = slotPath(0);
    WriteWatch watch;
    watch.hold();
    BackgroundWriter writer;
    SettingsDocument doc(path);
    doc.setValue(QStringLiteral("a/x"), 1);
    QCOMPARE(doc.syncInBackground(writer, nullptr), SettingsDocument::Start::Started);
    doc.setValue(QStringLiteral("a/y"), 2);
    QCOMPARE(doc.syncInBackground(writer, nullptr), SettingsDocument::Start::Busy);
    QVERIFY(doc.isWriting());
    watch.release();
    QVERIFY(writer.waitForIdle(5000));
    QVERIFY(!doc.isWriting());
    QVERIFY(doc.hasPendingChanges());
    QVERIFY(!SettingsDocument(path).contains(QStringLiteral("a/y")));
    QCOMPARE(doc.syncInBackground(writer, nullptr), SettingsDocument::Start::Started);
    QVERIFY(writer.waitForIdle(5000));
    const SettingsDocument reread(path);
    QCOMPARE(reread.value(QStringLiteral("a/x")).toInt(), 1);
    QCOMPARE(reread.value(QStringLiteral("a/y")).toInt(), 2);
}

// A disk that stops answering holds the program's end for kExitWaitMs, no longer; the file
// then holds its old content or the new, whole.
void TestBatchedWrites::exitWaitIsBounded()
{
    const QString path = slotPath(0);
    QVERIFY(writeText(path, "[a]\nx=1\n"));
    WriteWatch watch;
    watch.hold();
    QElapsedTimer clock;
    {
        ProfileStore store(m_dir->path() + QStringLiteral("/setting"));
        store.setBatchedWrites(true);
        store.setValue(QStringLiteral("a/x"), 2);
        QTRY_VERIFY(!watch.threads().isEmpty());
        clock.start();
    }
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= BackgroundWriter::kExitWaitMs - 100, qPrintable(QString::number(waited)));
    QVERIFY2(waited < BackgroundWriter::kExitWaitMs + 2000, qPrintable(QString::number(waited)));
    watch.release();
    const QByteArray now = readAll(path);
    QVERIFY(now == "[a]\nx=1\n" || SettingsDocument(path).value("a/x").toInt() == 2);
    // The write left behind ends; give it the time before the watch goes.
    QTRY_COMPARE(SettingsDocument(path).value("a/x").toInt(), 2);
}

void TestBatchedWrites::storeWritesOncePerAction()
{
    WriteWatch watch;
    ProfileStore store(m_dir->path() + QStringLiteral("/setting"));
    store.setBatchedWrites(true);
    const quint64 before = AtomicFile::replacements();
    // A page's APPLY: many keys, one after the other, without the event loop between them.
    for (int n = 0; n < 16; ++n)
        QVERIFY(store.setValue(QStringLiteral("keydefine_Q7/%1").arg(n), QVariantList{1, n, 0, 0}));
    QVERIFY(store.setValue(QStringLiteral("keydefine_Q7/scrollswap"), true));
    QCOMPARE(store.value(QStringLiteral("keydefine_Q7/15")).toList().value(1).toInt(), 15);
    QCOMPARE(AtomicFile::replacements(), before);
    QTRY_VERIFY(!store.hasUnwrittenChanges());
    QCOMPARE(AtomicFile::replacements() - before, quint64(1));
    QCOMPARE(watch.madeOn(QThread::currentThread()), 0);
    const SettingsDocument reread(slotPath(0));
    QCOMPARE(reread.value(QStringLiteral("keydefine_Q7/15")).toList().value(1).toInt(), 15);
    QCOMPARE(reread.value(QStringLiteral("keydefine_Q7/scrollswap")).toBool(), true);
}

// While an action is held open, its event loop (a device read inside it) writes nothing; its
// end writes once.
void TestBatchedWrites::heldActionWritesAtItsEnd()
{
    ProfileStore store(m_dir->path() + QStringLiteral("/setting"));
    store.setBatchedWrites(true);
    const quint64 before = AtomicFile::replacements();
    store.holdWrites();
    store.setValue(QStringLiteral("a/x"), 1);
    waitInNestedLoop();
    store.setValue(QStringLiteral("a/y"), 2);
    QTest::qWait(50);
    QCOMPARE(AtomicFile::replacements(), before);
    store.releaseWrites();
    QTRY_VERIFY(!store.hasUnwrittenChanges());
    QCOMPARE(AtomicFile::replacements() - before, quint64(1));
}

void TestBatchedWrites::failedBatchIsTold()
{
    WriteWatch watch;
    watch.fail(true);
    ProfileStore store(m_dir->path() + QStringLiteral("/setting"));
    store.setBatchedWrites(true);
    QSignalSpy failed(&store, &ProfileStore::writeFailed);
    store.setValue(QStringLiteral("sensor/stage_Q7"), 4);
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), slotPath(0));
    QVERIFY(!QFile::exists(slotPath(0)));
    QCOMPARE(store.value(QStringLiteral("sensor/stage_Q7")).toInt(), 4);
    QVERIFY(store.hasUnwrittenChanges());
    // Written with the next change once the disk takes it.
    watch.fail(false);
    store.setValue(QStringLiteral("sensor/cursorSpeed_Q7"), 3);
    QTRY_VERIFY(!store.hasUnwrittenChanges());
    QCOMPARE(failed.count(), 1);
    const SettingsDocument reread(slotPath(0));
    QCOMPARE(reread.value(QStringLiteral("sensor/stage_Q7")).toInt(), 4);
    QCOMPARE(reread.value(QStringLiteral("sensor/cursorSpeed_Q7")).toInt(), 3);
}

void TestBatchedWrites::nothingLandsOverAnImportOrReset_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("writeUnderWay");
    QTest::newRow("import, change not yet written") << false << false;
    QTest::newRow("import, change being written") << false << true;
    QTest::newRow("reset, change not yet written") << true << false;
    QTest::newRow("reset, change being written") << true << true;
}

void TestBatchedWrites::nothingLandsOverAnImportOrReset()
{
    QFETCH(bool, reset);
    QFETCH(bool, writeUnderWay);
    const QByteArray incoming = "[sensor]\nstage_Q7=8\n";
    QVERIFY(writeText(m_dir->path() + QStringLiteral("/setting/pD.bin"), incoming));
    QVERIFY(writeText(m_dir->path() + QStringLiteral("/in.pf"), incoming));
    WriteWatch watch;
    ProfileStore store(m_dir->path() + QStringLiteral("/setting"));
    store.setBatchedWrites(true);
    store.setValue(QStringLiteral("sensor/stage_Q7"), 3);
    if (writeUnderWay) {
        watch.hold();
        QTRY_VERIFY(!watch.threads().isEmpty());
        // The disk answers a moment later, while the import or reset waits for it.
        std::unique_ptr<QThread> releaser(QThread::create([&watch] {
            QThread::msleep(100);
            watch.release();
        }));
        releaser->start();
        QVERIFY(reset ? store.resetProfile(0)
                      : store.importProfileFrom(0, m_dir->path() + QStringLiteral("/in.pf")));
        releaser->wait();
    } else {
        QVERIFY(reset ? store.resetProfile(0)
                      : store.importProfileFrom(0, m_dir->path() + QStringLiteral("/in.pf")));
    }
    QTest::qWait(50);
    QVERIFY(!store.hasUnwrittenChanges());
    QCOMPARE(readAll(slotPath(0)), incoming);
    QCOMPARE(store.value(QStringLiteral("sensor/stage_Q7")).toInt(), 8);
}

void TestBatchedWrites::exportAndExitCarryUnwrittenChanges()
{
    const QString exported = m_dir->path() + QStringLiteral("/out.pf");
    {
        ProfileStore store(m_dir->path() + QStringLiteral("/setting"));
        store.setBatchedWrites(true);
        store.setValue(QStringLiteral("sensor/stage_Q7"), 6);
        QVERIFY(store.exportProfileTo(0, exported));
        store.setValue(QStringLiteral("sensor/cursorSpeed_Q7"), 2);
        // Gone before the event loop ran: the program ending right after a change.
    }
    QCOMPARE(SettingsDocument(exported).value(QStringLiteral("sensor/stage_Q7")).toInt(), 6);
    QCOMPARE(SettingsDocument(slotPath(0)).value(QStringLiteral("sensor/cursorSpeed_Q7")).toInt(),
             2);
}

// The view host on the virtual mouse, with the documents' calls as a page makes them: a script
// in the view's own engine calls ui_View, through the same conversions as the pages. The
// device reads wait for their answers in a nested event loop, as with a real mouse.
struct ViewFixture {
    TemporaryCurrentDir cwd;
    WireFixture wire;
    ReenteringDialogs dialogs;
    std::unique_ptr<myQQuickView> view;

    bool setUp()
    {
        if (!cwd.isValid() || !copyTree(shellSourceDir() + "/modules", cwd.filePath("modules")))
            return false;
        Dialogs::install(&dialogs);
        view.reset(new myQQuickView);
        view->setHid(&wire.hid);
        view->rootContext()->setContextProperty(QStringLiteral("ui_View"), view.get());
        return true;
    }
    ~ViewFixture()
    {
        view.reset();
        Dialogs::install(nullptr);
    }
    // A macro `name` holding one line, on disk.
    bool addMacro(const QString& name)
    {
        run(QStringLiteral("ui_View.renameMacroIniFile(ui_View.createMacroIni(), '%1');"
                           "ui_View.saveMacroIni('%1', ['A    [Down]'])")
                .arg(name));
        return view->macros()->flush() && view->macros()->exists(name);
    }
    QVariant run(const QString& script)
    {
        QQmlExpression e(view->rootContext(), nullptr, script);
        const QVariant result = e.evaluate();
        if (e.hasError())
            qWarning() << e.error().toString();
        return result;
    }
};

namespace
{

// A call and how the window's thread fared meanwhile: how long the call took, and the longest
// time between two events handled.
struct TimedCall {
    QVariant result;
    qint64 took = 0;
    qint64 longestGap = 0;
    QString figures() const
    {
        return QStringLiteral("took %1 ms, longest gap between events %2 ms")
            .arg(took)
            .arg(longestGap);
    }
};

// Whether a call that waited for a held disk returned within its bound while the window's
// thread kept handling events: a window held by the disk misses events for the whole wait; a
// busy machine's scheduler, for a few hundred milliseconds at most.
bool keptTheWindow(const TimedCall& call)
{
    return call.took < BackgroundWriter::callWaitMs() + 1000 &&
           call.longestGap < BackgroundWriter::callWaitMs() / 2;
}

// Runs `action` in the fixture's engine with a timer ticking every 5 ms; logs the figures, and
// when the call starts (a mark for a trace of the test).
TimedCall timedCall(ViewFixture& f, const QString& action)
{
    TimedCall call;
    QElapsedTimer clock, sinceTick;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { call.longestGap = qMax(call.longestGap, sinceTick.restart()); });
    qInfo("%s: the call starts", QTest::currentDataTag());
    ticks.start(5);
    clock.start();
    sinceTick.start();
    call.result = f.run(action);
    call.took = clock.elapsed();
    call.longestGap = qMax(call.longestGap, sinceTick.elapsed());
    ticks.stop();
    qInfo("%s: the call took %lld ms, longest gap between events %lld ms", QTest::currentDataTag(),
          call.took, call.longestGap);
    return call;
}

} // namespace

void TestBatchedWrites::pageActionWritesEachFileOnce_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("keys"); // keys of p1.bin the action sets

    const QString buttons = QStringLiteral("ui_View.setScrollPinSwap(true);"
                                           "ui_View.ui_12H_SetKeyMatrix(%1);")
                                .arg(jsList(codes(7)));
    const QString sensor =
        QStringLiteral(
            "ui_View.ui_11H_SetDPISet(4, [1,2,3,4,0,0,0,0], [400,800,1200,1600,0,0,0,0]);"
            "ui_View.ui_10H_SetLED8StageColor(2, [1,2,3,4,5,6,7,8]);"
            "ui_View.ui_10H_SetLED8StageColor(1, %1);"
            "ui_View.ui_01H_SetReportRate(2);"
            "ui_View.setCursorSpeed(6);"
            "ui_View.setVerticalScrollLines(3);"
            "ui_View.setDoubleClickSpeed(4);"
            "ui_View.ui_0BH_SetCurrentDPIStage(3);")
            .arg(jsList(codes(0).mid(0, 24)));
    const QString lighting = QStringLiteral("ui_View.ui_10H_SetLED8StageColor(0, %1);"
                                            "ui_View.ui_0DH_SetRGBLedEffect(2, 1, 1, [2, 3, 4]);")
                                 .arg(jsList(codes(9).mid(0, 24)));
    QStringList buttonKeys{QStringLiteral("keydefine_Q7/scrollswap")};
    for (int n = 0; n < 16; ++n)
        buttonKeys << QStringLiteral("keydefine_Q7/%1").arg(n);
    const QStringList sensorKeys{"sensor/dpi_Q7",
                                 "color_Q7/type2",
                                 "color_Q7/type1",
                                 "sensor/reportRate_Q7",
                                 "sensor/cursorSpeed_Q7",
                                 "sensor/verticalScrollLines_Q7",
                                 "sensor/doubleClickSpeed_Q7",
                                 "sensor/stage_Q7"};
    const QStringList lightingKeys{"color_Q7/type0", "color_Q7/ledEffect"};

    QTest::newRow("button page APPLY (device reads wait in between)") << buttons << buttonKeys;
    QTest::newRow("sensor page APPLY") << sensor << sensorKeys;
    QTest::newRow("ALL SAVE: the three pages")
        << buttons + sensor + lighting << buttonKeys + sensorKeys + lightingKeys;
}

void TestBatchedWrites::pageActionWritesEachFileOnce()
{
    QFETCH(QString, script);
    QFETCH(QStringList, keys);
    ViewFixture f;
    QVERIFY(f.setUp());
    WriteWatch watch;
    QVERIFY(!f.view->profiles()->hasUnwrittenChanges());
    const quint64 before = AtomicFile::replacements();

    f.run(script);
    // What was set reads back at once.
    QCOMPARE(f.run(QStringLiteral("ui_View.getScrollPinSwap()")).toBool(),
             script.contains(QStringLiteral("setScrollPinSwap(true)")));
    QTRY_VERIFY(!f.view->profiles()->hasUnwrittenChanges());
    QTest::qWait(50);
    QCOMPARE(AtomicFile::replacements() - before, quint64(1));
    QCOMPARE(watch.madeOn(QThread::currentThread()), 0);
    QCOMPARE(f.dialogs.warnings, 0);
    const SettingsDocument reread(QStringLiteral("modules/setting/p1.bin"));
    for (const QString& key : keys)
        QVERIFY2(reread.contains(key), qPrintable(key));
    if (keys.contains(QStringLiteral("keydefine_Q7/15")))
        QCOMPARE(reread.value(QStringLiteral("keydefine_Q7/15")).toStringList(),
                 (QStringList{"1", "68", "69", "70"}));
}

void TestBatchedWrites::callsArrivingInsideACallWait_data()
{
    QTest::addColumn<QString>("inner");  // the call that arrives while a box is open
    QTest::addColumn<QString>("inside"); // what it gives there
    QTest::addColumn<QString>("check");  // read after the outer call
    QTest::addColumn<QString>("during"); // `check` while the box is open
    QTest::addColumn<QString>("after");  // `check` once the outer call has ended

    QTest::newRow("a reset is refused") << "ui_View.resetProfile(0)"
                                        << "false"
                                        << "ui_View.getCursorSpeed()"
                                        << "3"
                                        << "3";
    QTest::newRow("a macro save is refused")
        << "ui_View.saveMacroIni(ui_View.createMacroIni(), ['A    [Down]'])"
        << "false"
        << "ui_View.getMacroIniNames().length"
        << "0"
        << "0";
    QTest::newRow("a setter runs after") << "ui_View.setCursorSpeed(9)"
                                         << ""
                                         << "ui_View.getCursorSpeed()"
                                         << "3"
                                         << "9";
    QTest::newRow("a device setter runs after") << "ui_View.ui_0BH_SetCurrentDPIStage(6)"
                                                << ""
                                                << "ui_View.ui_8BH_GetCurrentDPIStage()"
                                                << "2"
                                                << "6";
    QTest::newRow("a read runs") << "ui_View.getCursorSpeed()"
                                 << "3"
                                 << "ui_View.getCursorSpeed()"
                                 << "3"
                                 << "3";
}

// The outer call is the question about unapplied changes; its box runs an event loop, in
// which the inner call arrives.
void TestBatchedWrites::callsArrivingInsideACallWait()
{
    QFETCH(QString, inner);
    QFETCH(QString, inside);
    QFETCH(QString, check);
    QFETCH(QString, during);
    QFETCH(QString, after);
    ViewFixture f;
    QVERIFY(f.setUp());
    for (const QString& macro : f.view->getMacroIniNames())
        QFile::remove(QStringLiteral("modules/macro/") + macro);
    f.view->setCursorSpeed(3);
    f.view->ui_0BH_SetCurrentDPIStage(2);
    QTRY_VERIFY(!f.view->profiles()->hasUnwrittenChanges());
    const QByteArray slotBefore = readAll(QStringLiteral("modules/setting/p1.bin"));

    QString gotInside, gotDuring;
    f.dialogs.whileOpen = [&] {
        gotInside = f.run(inner).toString();
        gotDuring = f.run(check).toString();
    };
    QCOMPARE(f.run(QStringLiteral("ui_View.askUnapplied('leave?')")).toInt(), int(Dialogs::Cancel));
    QCOMPARE(gotInside, inside);
    QCOMPARE(gotDuring, during);
    QTRY_COMPARE(f.run(check).toString(), after);
    if (inner.contains(QStringLiteral("resetProfile"))) {
        QTRY_VERIFY(!f.view->profiles()->hasUnwrittenChanges());
        QCOMPARE(readAll(QStringLiteral("modules/setting/p1.bin")), slotBefore);
    }
}

namespace
{

// The settings panel's list with `link` as its last entry (the logo's address).
QString settingsList(const QString& link)
{
    QStringList entries{"1", "1", "0", "0", "0", "false", "''", "0"};
    for (int i = 0; i < 21; ++i)
        entries << QString::number(i * 10);
    entries << "2"
            << "3"
            << "'" + link + "'";
    return "[" + entries.join(",") + "]";
}

const char kImported[] =
    "[config]\nindex=-1\ntotal=1\nrepeat=4\ndid=-1\n\n[macro]\n0=C    [Down]\n";

} // namespace

void TestBatchedWrites::storeFilesWrittenOffTheWindowThread_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("read");     // read at once, while the disk holds the write
    QTest::addColumn<QString>("expected"); // what `read` gives, then and once written
    QTest::addColumn<int>("fsyncs");
    QTest::addColumn<int>("renames");
    QTest::addColumn<QString>("file");  // the file the action changes
    QTest::addColumn<QString>("holds"); // a text it holds once written; empty: it is gone

    QTest::newRow("settings APPLY")
        << "ui_View.saveApConfig(" + settingsList("https://q7.invalid/new") + ")"
        << "ui_View.loadApConfig()[31]"
        << "https://q7.invalid/new" << 2 << 1 << "modules/setting/apConfig.bin"
        << "q7.invalid/new";
    QTest::newRow("macro save") << "ui_View.saveMacroIni('M', ['B    [Down]', 'B      [Up]'])"
                                << "ui_View.loadMacroIni('M').join('|')"
                                << "B    [Down]|B      [Up]" << 2 << 1 << "modules/macro/M.bin"
                                << "1=B      [Up]";
    QTest::newRow("macro assignment") << "ui_View.setMacroIniConfig('M', [3, 2])"
                                      << "ui_View.loadMacroIniConfig('M').join(',')"
                                      << "3,2" << 2 << 1 << "modules/macro/M.bin"
                                      << "repeat=2";
    QTest::newRow("macro rename") << "ui_View.renameMacroIniFile('M', 'N')"
                                  << "ui_View.getMacroIniNames().join(',') + ':' + "
                                     "ui_View.loadMacroIni('N').join('|')"
                                  << "N.bin:A    [Down]" << 1 << 1 << "modules/macro/N.bin"
                                  << "0=A    [Down]";
    QTest::newRow("macro import") << "ui_View.loadMacroIniFromFile('M')"
                                  << "ui_View.loadMacroIni('M').join('|')"
                                  << "C    [Down]" << 2 << 1 << "modules/macro/M.bin"
                                  << "repeat=4";
    QTest::newRow("new macro") << "ui_View.createMacroIni()"
                               << "ui_View.getMacroIniNames().join(',')"
                               << "M.bin,Macro. 001.bin" << 2 << 1 << "modules/macro/Macro. 001.bin"
                               << "total=0";
    QTest::newRow("macro delete") << "ui_View.deleteMacroIni('M')"
                                  << "ui_View.getMacroIniNames().length"
                                  << "0" << 1 << 0 << "modules/macro/M.bin"
                                  << "";
}

// Each action replaces (renames, removes) its file once, durably, off the window's thread;
// what it changed reads back at once, while the disk still holds the write.
void TestBatchedWrites::storeFilesWrittenOffTheWindowThread()
{
    QFETCH(QString, action);
    QFETCH(QString, read);
    QFETCH(QString, expected);
    QFETCH(int, fsyncs);
    QFETCH(int, renames);
    QFETCH(QString, file);
    QFETCH(QString, holds);
    // Both outlive the view, which waits for its writes as it goes. The call's own wait is
    // held to its true bound in aCallWaitsForItsWriteUpToItsBound.
    StepWatch steps;
    WriteWatch watch;
    // A bound long enough that a window held by the disk for it stands out from a busy
    // machine's scheduling delays.
    const ShortWaits waits(0, 1000);
    ViewFixture f;
    QVERIFY(f.setUp());
    for (const QString& macro : f.view->getMacroIniNames())
        QFile::remove(QStringLiteral("modules/macro/") + macro);
    QVERIFY(f.addMacro(QStringLiteral("M")));
    QVERIFY(writeText(QStringLiteral("in.mc"), kImported));
    f.dialogs.nextOpen = QDir::current().filePath(QStringLiteral("in.mc"));
    steps.clear();
    watch.hold();

    // The window's thread keeps handling events while the disk holds the write, and the
    // call returns within its bound.
    const TimedCall call = timedCall(f, action);
    QVERIFY2(keptTheWindow(call), qPrintable(call.figures()));
    QCOMPARE(f.run(read).toString(), expected);
    watch.release();
    QVERIFY(f.view->macros()->flush());
    QVERIFY(f.view->apConfig()->flush());
    QTest::qWait(50);
    QCOMPARE(steps.all(QThread::currentThread()), 0);
    QCOMPARE(steps.fsyncs(), fsyncs);
    QCOMPARE(steps.renames(), renames);
    QCOMPARE(f.dialogs.warnings, 0);
    QCOMPARE(f.run(read).toString(), expected);
    if (holds.isEmpty())
        QVERIFY(!QFile::exists(file));
    else
        QVERIFY2(readAll(file).contains(holds.toUtf8()), readAll(file).constData());
}

void TestBatchedWrites::failuresToldAfterTheCallInOrder_data()
{
    QTest::addColumn<QString>("call");       // the call the failure meets; empty: none
    QTest::addColumn<bool>("heardOfInside"); // the failure arrives while the call waits
    QTest::addColumn<bool>("callTells");     // the call tells something itself

    QTest::newRow("no call open: from the event loop") << "" << true << false;
    QTest::newRow("inside a question: once the caller has returned to the event loop")
        << "ui_View.askUnapplied('leave?')" << true << false;
    QTest::newRow("inside a file dialog: after the call, before what the call tells")
        << "ui_View.loadMacroIniFromFile('M')" << true << true;
    QTest::newRow("not yet heard of when the call tells: still told first")
        << "ui_View.loadMacroIniFromFile('M')" << false << true;
}

// A write that fails is told once, never inside the code that failed nor inside a call that
// runs the event loop (a question, a file dialog, as a device read would): before what the
// call itself tells of, in the order they happened, or, when the call tells nothing, once the
// code that called it has returned to the event loop.
void TestBatchedWrites::failuresToldAfterTheCallInOrder()
{
    QFETCH(QString, call);
    QFETCH(bool, heardOfInside);
    QFETCH(bool, callTells);
    WriteWatch watch;
    // Where the disk holds the save past its wait, that wait is not what is measured.
    std::unique_ptr<ShortWaits> waits;
    if (!heardOfInside)
        waits = std::make_unique<ShortWaits>(0, ShortWaits::kCallMs);
    ViewFixture f;
    QVERIFY(f.setUp());
    QVERIFY(f.addMacro(QStringLiteral("M")));
    QSignalSpy failures(f.view->connectionStatus(), &ConnectionStatus::failureToTell);
    const QString notSaved = ConnectionStatus::message(ConnectionStatus::Failure::NotSaved,
                                                       QString(), f.view->messageTexts())
                                 .title;
    const auto failingSave = [&] {
        watch.fail(true);
        if (!heardOfInside) {
            // The disk holds the write past the save's wait, then fails it while nothing
            // handles events.
            watch.hold();
            QVERIFY(f.view->apConfig()->save({1, 2, 3}));
            watch.release();
            return;
        }
        f.view->apConfig()->save({1, 2, 3});
        f.view->macros()->createMacroIni();
        // Both outcomes arrive while this loop runs; one box tells them.
        QTRY_COMPARE(failures.count(), 1);
        QTest::qWait(50);
    };
    if (call.isEmpty()) {
        failingSave();
        QTRY_COMPARE(f.dialogs.warnings, 1);
        QTest::qWait(50);
        QCOMPARE(f.dialogs.told, QStringList{notSaved});
        QVERIFY(f.dialogs.lastText.contains(QStringLiteral("apConfig.bin")));
        return;
    }
    // The import's dialog answers with a picture, which the import refuses and tells.
    QVERIFY(writeText(QStringLiteral("picture.mc"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)));
    f.dialogs.nextOpen = QDir::current().filePath(QStringLiteral("picture.mc"));
    int toldWhileOpen = -1;
    f.dialogs.whileOpen = [&] {
        failingSave();
        toldWhileOpen = f.dialogs.warnings;
    };
    f.run(call);
    QCOMPARE(toldWhileOpen, 0);
    if (callTells) {
        QCOMPARE(f.dialogs.told, (QStringList{notSaved, refusalTitle(FileKind::MacroImport)}));
    } else {
        QCOMPARE(f.dialogs.warnings, 0);
        QTRY_COMPARE(f.dialogs.told, QStringList{notSaved});
    }
    QTest::qWait(50);
    QCOMPARE(f.dialogs.warnings, callTells ? 2 : 1);
}

// A user's operation waits for its own write to tell how it went, on a disk that does not
// answer for kCallWaitMs, no longer; what it changed reads back at once all the same.
void TestBatchedWrites::aCallWaitsForItsWriteUpToItsBound()
{
    WriteWatch watch;
    ViewFixture f;
    QVERIFY(f.setUp());
    QVERIFY(f.addMacro(QStringLiteral("M")));
    watch.hold();
    QElapsedTimer clock;
    clock.start();
    f.run(QStringLiteral("ui_View.saveMacroIni('M', ['W    [Down]'])"));
    const qint64 took = clock.elapsed();
    QCOMPARE(f.run(QStringLiteral("ui_View.loadMacroIni('M').join('|')")).toString(),
             QStringLiteral("W    [Down]"));
    watch.release();
    QVERIFY2(took >= BackgroundWriter::kCallWaitMs - 100, qPrintable(QString::number(took)));
    QVERIFY2(took < BackgroundWriter::callWaitMs() + 1000, qPrintable(QString::number(took)));
    QVERIFY(f.view->macros()->flush());
    QVERIFY(readAll(QStringLiteral("modules/macro/M.bin")).contains("0=W    [Down]"));
}

// What a call tells waits for the writes asked for before it to report first, but on a disk
// that does not answer not longer than its bound.
void TestBatchedWrites::aStalledDiskHoldsABoxOnlyForItsBound()
{
    WriteWatch watch;
    // The save's own wait runs out first; the box's bound is what is measured here.
    const ShortWaits waits(0, ShortWaits::kCallMs);
    ViewFixture f;
    QVERIFY(f.setUp());
    QVERIFY(f.addMacro(QStringLiteral("M")));
    QVERIFY(writeText(QStringLiteral("picture.mc"), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)));
    f.dialogs.nextOpen = QDir::current().filePath(QStringLiteral("picture.mc"));
    watch.hold();
    // Returns once its own wait has run out; the write stays with the disk.
    QVERIFY(f.view->apConfig()->save({1, 2, 3}));
    QElapsedTimer clock;
    clock.start();
    f.run(QStringLiteral("ui_View.loadMacroIniFromFile('M')"));
    const qint64 took = clock.elapsed();
    watch.release();
    QCOMPARE(f.dialogs.told, QStringList{refusalTitle(FileKind::MacroImport)});
    QVERIFY2(took < 1500, qPrintable(QString::number(took)));
    QVERIFY(f.view->apConfig()->flush());
}

void TestBatchedWrites::endingWritesOutOrNamesWhatIsLeft_data()
{
    QTest::addColumn<bool>("stalled");
    QTest::newRow("the disk answers: everything written") << false;
    QTest::newRow("the disk stalls: the end waits once, and names every file left") << true;
}

// Leaving the program right after changes to a profile, the configuration and a macro: each
// file gets what the user set, or, on a disk that stopped answering, the program still ends
// within the bound and names in the log each file it could not save.
void TestBatchedWrites::endingWritesOutOrNamesWhatIsLeft()
{
    QFETCH(bool, stalled);
    UnsavedLog log;
    UnsavedLog::lines().clear();
    WriteWatch watch;
    // On the stalled disk every wait runs out, so each is made short: the end's wait is held
    // to its true bound in exitWaitIsBounded, the calls' in aCallWaitsForItsWriteUpToItsBound.
    std::unique_ptr<ShortWaits> waits;
    if (stalled)
        waits = std::make_unique<ShortWaits>();
    ViewFixture f;
    QVERIFY(f.setUp());
    QVERIFY(f.addMacro(QStringLiteral("M")));
    if (stalled)
        watch.hold();
    f.run(QStringLiteral("ui_View.setCursorSpeed(7);"
                         "ui_View.saveApConfig(%1);"
                         "ui_View.saveMacroIni('M', ['E    [Down]'])")
              .arg(settingsList(QStringLiteral("https://q7.invalid/end"))));
    if (stalled)
        QTRY_VERIFY(!watch.threads().isEmpty());
    QElapsedTimer clock;
    clock.start();
    f.view.reset();
    const qint64 waited = clock.elapsed();
    const QString unsaved = UnsavedLog::lines().join('\n');
    const auto written = [] {
        return SettingsDocument(QStringLiteral("modules/setting/p1.bin"))
                       .value(QStringLiteral("sensor/cursorSpeed_Q7"))
                       .toInt() == 7 &&
               readAll(QStringLiteral("modules/setting/apConfig.bin")).contains("q7.invalid/end") &&
               readAll(QStringLiteral("modules/macro/M.bin")).contains("0=E    [Down]");
    };
    if (!stalled) {
        QVERIFY2(unsaved.isEmpty(), qPrintable(unsaved));
        QVERIFY(written());
        return;
    }
    watch.release();
    QVERIFY2(waited >= BackgroundWriter::exitWaitMs() - 100, qPrintable(QString::number(waited)));
    QVERIFY2(waited < BackgroundWriter::exitWaitMs() + 1500, qPrintable(QString::number(waited)));
    for (const char* file : {"p1.bin", "apConfig.bin", "M.bin"})
        QVERIFY2(unsaved.contains(QLatin1String(file)),
                 qPrintable(QStringLiteral("%1 not named in:\n%2").arg(file, unsaved)));
    // The writes left behind end, each file whole, before the folder goes.
    QTRY_VERIFY(written());
}

namespace
{

// A profile the user imports: button 1 gets a code the shipped profiles do not hold.
const char kProfile[] = "[keydefine_Q7]\n0=1, 9, 9, 9\n";
const QByteArray kEarlierExport = "[sensor]\nstage_Q7=8\n";

// Imports kProfile into slot 1, keeps it for an undo, resets the slot and seals the undo.
const char kResetKeptForUndo[] = "ui_View.loadProfile(0); ui_View.keepForUndo(0, false);"
                                 "ui_View.resetProfile(0); ui_View.sealUndo()";

// The fixture of the replace and export tables: macro M, the profile to import, the files the
// file dialogs answer with (an export replaces an earlier one), and `before` run with
// every write it asks for ended.
bool setUpReplaces(ViewFixture& f, const QString& before)
{
    for (const QString& macro : f.view->getMacroIniNames())
        QFile::remove(QStringLiteral("modules/macro/") + macro);
    if (!f.addMacro(QStringLiteral("M")) || !writeText(QStringLiteral("in.pf"), kProfile) ||
        !QDir().mkpath(QStringLiteral("out")) ||
        !writeText(QStringLiteral("out/out.pf"), kEarlierExport) ||
        !writeText(QStringLiteral("out/out.mc"), kEarlierExport))
        return false;
    f.dialogs.nextOpen = QDir::current().filePath(QStringLiteral("in.pf"));
    f.run(before);
    // Asked last: a save dialog of `before` would take it.
    f.dialogs.nextSave = QDir::current().filePath(QStringLiteral("out/out.pf"));
    const bool written =
        f.view->profiles()->flush() && f.view->apConfig()->flush() && f.view->macros()->flush();
    f.dialogs.warnings = 0;
    f.dialogs.told.clear();
    return written;
}

// What a folder holds, hidden files included: a failed write leaves no copy behind.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void TestBatchedWrites::replacesAndExportsWrittenOffTheWindowThread_data()
{
    QTest::addColumn<QString>("before"); // run first, its writes ended
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("read");     // read at once, while the disk holds the write
    QTest::addColumn<QString>("expected"); // what `read` gives, then and once written
    QTest::addColumn<QString>("file");     // the file the action writes
    QTest::addColumn<QString>("holds");    // a text it holds once written

    const QString button = QStringLiteral("ui_View.getKeydefine(0).join(',')");
    QTest::newRow("profile import") << ""
                                    << "ui_View.loadProfile(0)" << button << "1,9,9,9"
                                    << "modules/setting/p1.bin"
                                    << "0=1, 9, 9, 9";
    QTest::newRow("profile reset") << "ui_View.loadProfile(0)"
                                   << "ui_View.resetProfile(0)" << button << "1,0,240,0"
                                   << "modules/setting/p1.bin"
                                   << "0=1, 0, 240, 0";
    QTest::newRow("undo of a profile reset")
        << kResetKeptForUndo << "ui_View.undoLastAction()" << button << "1,9,9,9"
        << "modules/setting/p1.bin"
        << "0=1, 9, 9, 9";
    QTest::newRow("undo of a macro delete")
        << "ui_View.keepForUndo(-1, true); ui_View.deleteMacroIni('M'); ui_View.sealUndo()"
        << "ui_View.undoLastAction()"
        << "ui_View.getMacroIniNames().join(',') + ':' + ui_View.loadMacroIni('M').join('|')"
        << "M.bin:A    [Down]"
        << "modules/macro/M.bin"
        << "0=A    [Down]";
    QTest::newRow("configuration reset")
        << "ui_View.saveApConfig(" + settingsList("https://q7.invalid/new") + ")"
        << "ui_View.resetApconfig()"
        << "ui_View.loadApConfig()[31]"
        << "https://example.com/"
        << "modules/setting/apConfig.bin"
        << "31=https://example.com/";
    QTest::newRow("profile export") << "ui_View.loadProfile(0)"
                                    << "ui_View.saveProfile(0)" << button << "1,9,9,9"
                                    << "out/out.pf"
                                    << "0=1, 9, 9, 9";
    QTest::newRow("profile export of changes not yet written")
        << "ui_View.loadProfile(0)"
        << "ui_View.ui_12H_SetKeyMatrix(" + jsList(codes(7)) + "); ui_View.saveProfile(0)" << button
        << "1,8,9,10"
        << "out/out.pf"
        << "0=1, 8, 9, 10";
    QTest::newRow("macro export") << ""
                                  << "ui_View.saveMacroIniToFile('M')"
                                  << "ui_View.loadMacroIni('M').join('|')"
                                  << "A    [Down]"
                                  << "out/out.mc"
                                  << "0=A    [Down]";
}

// Import, reset, undo and export each replace their file once, durably, off the window's
// thread; the call returns within its bound while the disk holds the write, and what it
// changed reads back at once.
void TestBatchedWrites::replacesAndExportsWrittenOffTheWindowThread()
{
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(QString, read);
    QFETCH(QString, expected);
    QFETCH(QString, file);
    QFETCH(QString, holds);
    StepWatch steps;
    WriteWatch watch;
    // Long enough to tell a window held by the disk from a busy machine's scheduler.
    const ShortWaits waits(0, 1000);
    ViewFixture f;
    QVERIFY(f.setUp());
    QVERIFY(setUpReplaces(f, before));
    if (file.endsWith(QLatin1String(".mc")))
        f.dialogs.nextSave = QDir::current().filePath(file);
    steps.clear();
    watch.hold();

    const TimedCall call = timedCall(f, action);
    QVERIFY2(call.result.toString() != QLatin1String("false"), qPrintable(action));
    QVERIFY2(keptTheWindow(call), qPrintable(call.figures()));
    QCOMPARE(f.run(read).toString(), expected);
    watch.release();
    QVERIFY(f.view->profiles()->flush());
    QVERIFY(f.view->macros()->flush());
    QVERIFY(f.view->apConfig()->flush());
    QTest::qWait(50);
    // Only the action's own file: a change not yet written goes to the slot's file after.
    const int otherWrites = action.contains(QLatin1String("SetKeyMatrix")) ? 1 : 0;
    QCOMPARE(steps.all(QThread::currentThread()), 0);
    QCOMPARE(steps.fsyncs(), 2 * (1 + otherWrites));
    QCOMPARE(steps.renames(), 1 + otherWrites);
    QCOMPARE(f.dialogs.warnings, 0);
    QCOMPARE(f.run(read).toString(), expected);
    QVERIFY2(readAll(file).contains(holds.toUtf8()), readAll(file).constData());
    QCOMPARE(entriesOf(QFileInfo(file).absolutePath()).filter(QStringLiteral("q7tmp")),
             QStringList());
}

void TestBatchedWrites::failedReplacesAndExportsAreTold_data()
{
    QTest::addColumn<QString>("before"); // run first, its writes ended
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("read");  // gives the same before and after the action
    QTest::addColumn<QString>("file");  // the file the action fails to write: unchanged
    QTest::addColumn<QString>("title"); // the box's title; empty: the undo's own box
    QTest::addColumn<QString>("text");  // a part of its text

    const QString button = QStringLiteral("ui_View.getKeydefine(0).join(',')");
    const QString slot = QStringLiteral("modules/setting/p1.bin");
    QTest::newRow("profile import") << ""
                                    << "ui_View.loadProfile(0)" << button << slot
                                    << refusalTitle(FileKind::ProfileImport) << "p1.bin";
    QTest::newRow("profile reset") << "ui_View.loadProfile(0)"
                                   << "ui_View.resetProfile(0)" << button << slot
                                   << refusalTitle(FileKind::ProfileReset) << "p1.bin";
    QTest::newRow("undo of a profile reset")
        << kResetKeptForUndo << "ui_View.undoLastAction()" << button << slot << ""
        << "Nothing was undone";
    QTest::newRow("undo of a macro delete")
        << "ui_View.keepForUndo(-1, true); ui_View.deleteMacroIni('M'); ui_View.sealUndo()"
        << "ui_View.undoLastAction()"
        << "ui_View.getMacroIniNames().join(',')"
        << "modules/macro/M.bin"
        << ""
        << "Nothing was undone";
    QTest::newRow("configuration reset")
        << "ui_View.saveApConfig(" + settingsList("https://q7.invalid/new") + ")"
        << "ui_View.resetApconfig()"
        << "ui_View.loadApConfig()[31]"
        << "modules/setting/apConfig.bin" << refusalTitle(FileKind::ConfigurationReset)
        << "apConfig.bin";
    QTest::newRow("profile export") << "ui_View.loadProfile(0)"
                                    << "ui_View.saveProfile(0)" << button << "out/out.pf"
                                    << refusalTitle(FileKind::ProfileExport) << "out.pf";
    QTest::newRow("macro export") << ""
                                  << "ui_View.saveMacroIniToFile('M')"
                                  << "ui_View.loadMacroIni('M').join('|')"
                                  << "out/out.mc" << refusalTitle(FileKind::MacroExport)
                                  << "out.mc";
}

// On a full disk each of them fails as a whole: the call says so with its own box, once, the
// file keeps what it held (an export's target its earlier content), no copy is left beside
// it, and what the program reads is what it read before.
void TestBatchedWrites::failedReplacesAndExportsAreTold()
{
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(QString, read);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, text);
    WriteWatch watch;
    ViewFixture f;
    QVERIFY(f.setUp());
    QVERIFY(setUpReplaces(f, before));
    if (file.endsWith(QLatin1String(".mc")))
        f.dialogs.nextSave = QDir::current().filePath(file);
    const QString folder = QFileInfo(file).absolutePath();
    const QStringList entries = entriesOf(folder);
    const QByteArray content = readAll(file);
    const QString readBefore = f.run(read).toString();
    watch.fail(true);

    QCOMPARE(f.run(action).toString(), action.contains(QLatin1String("MacroIniToFile"))
                                           ? QString()
                                           : QStringLiteral("false"));
    QTRY_COMPARE(f.dialogs.warnings, 1);
    QTest::qWait(50);
    QCOMPARE(f.dialogs.warnings, 1);
    if (!title.isEmpty())
        QCOMPARE(f.dialogs.lastTitle, title);
    QVERIFY2(f.dialogs.lastText.contains(text), qPrintable(f.dialogs.lastText));
    QCOMPARE(readAll(file), content);
    QCOMPARE(entriesOf(folder), entries);
    QCOMPARE(f.run(read).toString(), readBefore);
    // With room again, the program's end writes what is left and leaves the file whole.
    watch.fail(false);
    QVERIFY(f.view->profiles()->flush());
    QVERIFY(f.view->apConfig()->flush());
    QCOMPARE(readAll(file), content);
}

void TestBatchedWrites::failureAfterTheWaitIsToldLater_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("during"); // `read` once the call has returned
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title"); // the box told once the write failed; empty: not saved
    QTest::addColumn<QString>("text");

    const QString button = QStringLiteral("ui_View.getKeydefine(0).join(',')");
    QTest::newRow("profile import: the slot goes back to what it held")
        << ""
        << "ui_View.loadProfile(0)" << button << "1,9,9,9"
        << "modules/setting/p1.bin"
        << "" // the box of a setting not saved
        << "p1.bin";
    QTest::newRow("profile export: told as the export's failure")
        << "ui_View.loadProfile(0)"
        << "ui_View.saveProfile(0)" << button << "1,9,9,9"
        << "out/out.pf" << refusalTitle(FileKind::ProfileExport) << "out.pf";
}

// A disk that holds the write past the call's wait and then fails it: the call has returned
// as if done, and the failure is told afterwards, once, with the file as it was.
void TestBatchedWrites::failureAfterTheWaitIsToldLater()
{
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(QString, read);
    QFETCH(QString, during);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, text);
    WriteWatch watch;
    const ShortWaits waits(0, ShortWaits::kCallMs);
    ViewFixture f;
    QVERIFY(f.setUp());
    QVERIFY(setUpReplaces(f, before));
    const QByteArray content = readAll(file);
    const QString readBefore = f.run(read).toString();
    watch.hold();
    watch.fail(true);

    QVERIFY(f.run(action).toBool());
    QCOMPARE(f.run(read).toString(), during);
    QCOMPARE(f.dialogs.warnings, 0);
    watch.release();
    QTRY_COMPARE(f.dialogs.warnings, 1);
    QTest::qWait(50);
    QCOMPARE(f.dialogs.warnings, 1);
    QCOMPARE(f.dialogs.lastTitle,
             !title.isEmpty() ? title
                              : ConnectionStatus::message(ConnectionStatus::Failure::NotSaved,
                                                          QString(), f.view->messageTexts())
                                    .title);
    QVERIFY2(f.dialogs.lastText.contains(text), qPrintable(f.dialogs.lastText));
    QCOMPARE(readAll(file), content);
    QCOMPARE(f.run(read).toString(), readBefore);
    watch.fail(false);
}

QTEST_MAIN(TestBatchedWrites)
#include "tst_batchedwrites.moc"
