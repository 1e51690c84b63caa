#include "firstframe.h"
#include "localization.h"
#include "myqquickview.h"
#include "shellfixture.h"
#include "ui_controler.h"
#include "userevent.h"
#include "virtualmouse.h"
#include "waitingwindow.h"
#include "widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The host window and the window controller: how the window is dressed, the start
// sequence, the device-change debounce and the window operations of the documents.
class TestShell : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_oldDir;
    VirtualMouse m_mouse;

    // The check delay of tests that wait for a check to come, not for its bound.
    static constexpr int kShortDelayMs = 50;

    // A host window on the recording document, on a mouse that is not plugged in.
    std::unique_ptr<Widget> makeWidget(const QUrl& source = testDocument("viewhost"))
    {
        return makeHostWindow(source, m_mouse);
    }
    static QObject* root(Widget& w) { return w.controller->view->rootObject(); }

private slots:
    void initTestCase()
    {
        // The window title comes from ./modules/setting/apConfig.bin of the current folder.
        QVERIFY(m_home.isValid());
        QVERIFY(QDir(m_home.path()).mkpath("modules/setting"));
        QSettings ap(m_home.path() + "/modules/setting/apConfig.bin", QSettings::IniFormat);
        ap.setValue("common/name", "Q7 Test Title");
        ap.sync();
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_home.path());
        m_mouse.setPresent(false);
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldDir); }

    void windowIsFramelessTranslucentAndSizedByTheRoot()
    {
        auto w = makeWidget(Ui_Controler::defaultSource());
        QCOMPARE(w->windowFlags(), Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
        QVERIFY(w->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(w->property(Ui_Controler::kHostProperty).toBool());
        QVERIFY(w->styleSheet().contains(QString("background:transparent;")));
        QCOMPARE(w->windowOpacity(), 1.0);
        QCOMPARE(w->size(), QSize(1000, 600));
        QCOMPARE(w->windowTitle(), QString("Q7 Test Title"));
        QCOMPARE(w->objectName(), QString("Widget"));
        QCOMPARE(w->controller->view->objectName(), QString("ui_View"));
        QCOMPARE(w->controller->view->parentWidget(), w.get());
        QCOMPARE(w->controller->hostWindow.data(), w.get());
        QVERIFY(w->controller->view->rootObject());
    }

    // Dialogs opened over the window (file dialogs of the profile and macro menus and the
    // background picture, message boxes) are drawn in their own colours: the window's
    // transparent background must not reach them, or they show black with black texts.
    void dialogsOverTheWindowKeepTheirOwnBackground_data()
    {
        QTest::addColumn<bool>("overTheView");
        QTest::addColumn<bool>("fileDialog");
        QTest::newRow("file dialog over the window") << false << true;
        QTest::newRow("file dialog over the view") << true << true;
        QTest::newRow("message box over the view") << true << false;
    }
    void dialogsOverTheWindowKeepTheirOwnBackground()
    {
        QFETCH(bool, overTheView);
        QFETCH(bool, fileDialog);
        auto w = makeWidget();
        QWidget* parent = overTheView ? static_cast<QWidget*>(w->controller->view) : w.get();
        std::unique_ptr<QDialog> dialog;
        if (fileDialog) {
            auto* d = new QFileDialog(parent, "Save File");
            d->setOption(QFileDialog::DontUseNativeDialog);
            dialog.reset(d);
        } else {
            dialog.reset(
                new QMessageBox(QMessageBox::Warning, "Title", "Text", QMessageBox::Ok, parent));
        }
        dialog->ensurePolished();
        QVERIFY(!dialog->testAttribute(Qt::WA_TranslucentBackground));
        const QImage shot = dialog->grab().toImage();
        // A corner of the dialog shows the background every dialog of the program has,
        // opaque (a transparent one is drawn black on a screen without a compositor).
        const QColor corner = shot.pixelColor(1, 1);
        QCOMPARE(corner.name(QColor::HexArgb),
                 QApplication::palette(dialog.get()).color(QPalette::Window).name(QColor::HexArgb));
    }

    void titleIsEmptyWithoutConfiguration()
    {
        QTemporaryDir empty;
        QDir::setCurrent(empty.path());
        auto w = makeWidget();
        QDir::setCurrent(m_home.path());
        QCOMPARE(w->windowTitle(), QString());
        QCOMPARE(w->size(), QSize(1000, 600));
    }

    void brokenDocumentStillGivesAFullSizeWindow()
    {
        QTemporaryDir dir;
        QFile f(dir.path() + "/main.qml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("import QtQuick 2.15\nItem { width: 1000; height: \n");
        f.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*main.qml.*"));
        auto w = makeWidget(QUrl::fromLocalFile(f.fileName()));
        QVERIFY(!w->controller->view->rootObject());
        QCOMPARE(w->size(), QSize(1000, 600));
        // Start calls into a missing root are quiet no-ops.
        w->controller->view->initUI();
        w->controller->setBusy(800);
        QCoreApplication::processEvents();
    }

    void hostObjectName_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty becomes Widget") << QString() << QString("Widget");
        QTest::newRow("a set name is kept") << QString("MainHost") << QString("MainHost");
    }
    void hostObjectName()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QWidget host;
        host.setObjectName(before);
        Ui_Controler ctl(&host, nullptr, testDocument("viewhost"));
        QCOMPARE(host.objectName(), after);
        QCOMPARE(ctl.view->objectName(), QString("ui_View"));
    }

    void publishedNamesAppearOnlyAfterLoading()
    {
        auto w = makeWidget();
        QObject* r = root(*w);
        QVERIFY(r);
        QCOMPARE(rootValue(r, "namesAtLoad").toString(), QString("undefined,undefined,undefined"));
        w->controller->view->initUI();
        QTRY_COMPARE(rootValue(r, "namesAtInit").toString(), QString("object,object,object"));
    }

    void initUIRunsBeforeRun()
    {
        // The order start-up uses: queue initUI, then post the start event.
        auto w = makeWidget();
        w->controller->view->initUI();
        QCoreApplication::postEvent(w.get(), new UserEvent(UserEvent::kStartCode));
        QVERIFY(rootLog(root(*w)).isEmpty()); // both are queued
        QTRY_COMPARE(rootLog(root(*w)), QStringList({"initUI", "run"}));
    }

    // The program has the parts of the scene that the start-up sequence's first frame does
    // not show made right after that frame. The start calls come before it: what they do
    // for the parts (the language's strings, initUI, the sequence) waits for them, in order.
    void sceneParts_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("made with the scene") << false;
        QTest::newRow("made after the first frame") << true;
    }
    void sceneParts()
    {
        QFETCH(bool, later);
        TemporaryCurrentDir home;
        QVERIFY(home.isValid());
        QVERIFY(copyTree(shellSourceDir() + "/modules/i18n", home.filePath("modules/i18n")));
        Ui_Controler::setSceneAfterFirstFrame(later);
        auto w = makeWidget(Ui_Controler::defaultSource());
        Ui_Controler::setSceneAfterFirstFrame(false);
        QObject* r = root(*w);
        QVERIFY(r);
        const auto part = [r](const char* name) {
            return r->findChild<QObject*>(QLatin1String(name));
        };
        QCOMPARE(!!part("main_Q7"), !later);
        QCOMPARE(!!part("upItem"), !later);
        QCOMPARE(!!part("focusMark"), !later);

        // Made after the first frame, the scene shows from that frame on: until run() it
        // is the logo at opacity 0, the sequence's first frame, so the window is painted
        // once for it rather than hidden first.
        QCOMPARE(rootValue(r, "visible").toBool(), later);
        w->controller->view->initUI();
        QCoreApplication::postEvent(w.get(), new UserEvent(UserEvent::kStartCode));
        QTRY_VERIFY(later ? rootValue(r, "runPending").toBool() : rootValue(r, "visible").toBool());
        QVERIFY(rootValue(r, "visible").toBool());
        QObject* startUp = part("startUpAnimation");
        QVERIFY(startUp);
        // Until the parts are there the scene shows the sequence's first frame: the logo
        // at opacity 0.
        QCOMPARE(startUp->property("running").toBool(), !later);
        if (later)
            QCOMPARE(part("logoWeb_img")->property("opacity").toReal(), 0.0);

        QVERIFY(QMetaObject::invokeMethod(r, "makeScene"));
        QObject* mainQ7 = part("main_Q7");
        QVERIFY(mainQ7);
        QCOMPARE(rootValue(r, "main_Q7").value<QObject*>(), mainQ7);
        QCOMPARE(rootValue(r, "upItem").value<QObject*>(), part("upItem"));
        QVERIFY(part("focusMark"));
        QVERIFY2(mainQ7->property("uiStarted").toBool(), "initUI did not reach the page area");
        QVERIFY2(!mainQ7->property("_ProductLayoutStringList").toStringList().isEmpty(),
                 "the language's strings did not reach the page area");
        QVERIFY(startUp->property("running").toBool());
        // Asked again, nothing is made twice.
        QVERIFY(QMetaObject::invokeMethod(r, "makeScene"));
        QCOMPARE(part("main_Q7"), mainQ7);
        QCOMPARE(r->findChildren<QObject*>(QStringLiteral("main_Q7")).size(), 1);
    }

    void onlyTheStartEventRunsTheDocuments_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("runs");
        QTest::newRow("start code") << 2177 << true;
        QTest::newRow("other code") << 2176 << false;
        QTest::newRow("zero") << 0 << false;
    }
    void onlyTheStartEventRunsTheDocuments()
    {
        QFETCH(int, code);
        QFETCH(bool, runs);
        auto w = makeWidget();
        QCoreApplication::postEvent(w.get(), new UserEvent(code));
        // A plain event of the same type must not be taken for a start event.
        QCoreApplication::postEvent(w.get(), new QEvent(QEvent::Type(UserEvent::kType)));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(rootLog(root(*w)).contains("run"), runs);
    }

    void aBurstOfDeviceChangesGivesOneCheckAfterTheLast()
    {
        auto w = makeWidget();
        QSignalSpy checks(w.get(), &Widget::deviceChecked);
        QElapsedTimer sinceLast;
        // Gaps well inside the delay: a timer not started again by each change would fire
        // 2048 ms after the first, far before the bound after the last.
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                QTest::qWait(400);
            QCOMPARE(checks.count(), 0);
            w->onDeviceChange();
            sinceLast.start();
        }
        QTRY_COMPARE_WITH_TIMEOUT(checks.count(), 1, 4000);
        const qint64 delay = sinceLast.elapsed();
        QVERIFY2(delay >= 2040 && delay < 2800, qPrintable(QString::number(delay)));
        QTest::qWait(500);
        QCOMPARE(checks.count(), 1);
    }

    void aDeviceChangeWhileHiddenStillSchedulesACheck()
    {
        auto w = makeWidget();
        // What is tested is that the check comes, not its delay (see the burst above).
        w->pollTimer.setInterval(kShortDelayMs);
        QVERIFY(!w->isVisible());
        QSignalSpy checks(w.get(), &Widget::deviceChecked);
        w->onDeviceChange();
        QVERIFY(w->pollTimer.isActive());
        QTRY_COMPARE_WITH_TIMEOUT(checks.count(), 1, 3000);
        QVERIFY(!w->isVisible());
    }

    void laterChecksNeverShowTheWindow()
    {
        // No mouse at the first check; the mouse appears and the next check accepts it.
        auto w = makeWidget();
        w->checkDevice();
        QVERIFY(!deviceConnected);
        m_mouse.setPresent(true);
        w->checkDevice();
        m_mouse.setPresent(false);
        QVERIFY(deviceConnected);
        QCoreApplication::processEvents();
        QVERIFY(!w->isVisible());
        QVERIFY(!rootLog(root(*w)).contains("run"));
        w->checkDevice();
        QVERIFY(!deviceConnected);
    }

    void destroyingTheWindowStopsTheDeviceMonitor()
    {
        // The monitor polls the event interface on a pool thread; the window must stop it
        // and wait for it before the transport it reads goes away.
        auto w = makeWidget();
        m_mouse.setPresent(true);
        w->checkDevice();
        w->hid.swichCurDevice(0);
        w->hid.swichCurDevice(1);
        QVERIFY(w->hid.isMonitorRunning());
        QElapsedTimer t;
        t.start();
        w.reset();
        m_mouse.setPresent(false);
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    }

    void aCheckDueDuringACheckRunsAfterIt()
    {
        auto w = makeWidget();
        QSignalSpy checks(w.get(), &Widget::deviceChecked);
        bool nested = false;
        connect(w.get(), &Widget::deviceChecked, this, [&] {
            if (!nested) {
                nested = true;
                w->checkDevice(); // as if the timer fired while the check waited
            }
        });
        w->checkDevice();
        QCOMPARE(checks.count(), 1);
        QVERIFY(w->pollTimer.isActive());
    }

    void aCheckWaitsForTheExchangeInFlight()
    {
        auto w = makeWidget();
        w->pollTimer.setInterval(kShortDelayMs);
        QSignalSpy checks(w.get(), &Widget::deviceChecked);
        w->hid.transportIdle = false;
        w->checkDevice();
        w->hid.transportIdle = true;
        QCOMPARE(checks.count(), 0);
        QVERIFY(w->pollTimer.isActive());
        QTRY_COMPARE_WITH_TIMEOUT(checks.count(), 1, 4000);
    }

    // Without an accepted mouse the window keeps looking for it; once accepted, it stops.
    void withoutAMouseTheCheckRepeats()
    {
        auto w = makeWidget();
        w->retryTimer.setInterval(kShortDelayMs);
        QSignalSpy checks(w.get(), &Widget::deviceChecked);
        w->checkDevice();
        QVERIFY(!deviceConnected);
        QVERIFY(w->retryTimer.isActive());
        m_mouse.setPresent(true);
        QTRY_VERIFY_WITH_TIMEOUT(deviceConnected, w->retryTimer.interval() + 1500);
        m_mouse.setPresent(false);
        QCOMPARE(checks.count(), 2);
        QVERIFY(!w->retryTimer.isActive());
        QVERIFY(!w->pollTimer.isActive());
    }

    void movesAreRelative()
    {
        auto w = makeWidget();
        w->move(100, 100);
        w->controller->onXChanged(10);
        QCOMPARE(w->pos(), QPoint(110, 100));
        w->controller->onYChanged(-5);
        QCOMPARE(w->pos(), QPoint(110, 95));
        w->controller->onXChanged(0);
        QCOMPARE(w->pos(), QPoint(110, 95));
        // No bounds: the window may go off screen.
        w->controller->onXChanged(-5000);
        QCOMPARE(w->pos(), QPoint(-4890, 95));
    }

    void setBusyCallsTheDocumentDirectly()
    {
        auto w = makeWidget();
        w->controller->setBusy(1600);
        w->controller->setBusy();
        // Direct calls: recorded before any event is processed.
        QCOMPARE(rootLog(root(*w)), QStringList({"setProtectUI:1600", "setProtectUI:0"}));
    }

    void onMinimizeClosesTheWindowAndEndsTheApplication()
    {
        auto w = makeWidget();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Closing the only window ends the event loop with its normal exit code.
        QTimer::singleShot(0, w->controller, &Ui_Controler::onMinimize);
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(5000);
        const int rc = QCoreApplication::exec();
        guard.stop();
        QCOMPARE(rc, 0);
        QVERIFY(!w->isVisible());
    }

    void slotsWithoutAHostDoNothing()
    {
        auto host = std::make_unique<QWidget>();
        Ui_Controler ctl(host.get(), nullptr, testDocument("viewhost"));
        host.reset(); // takes the view, its child, with it
        QVERIFY(!ctl.hostWindow);
        QVERIFY(!ctl.view);
        ctl.onXChanged(10);
        ctl.onYChanged(10);
        ctl.onMinimize();
        ctl.setBusy(5);
    }

    // The window shown while no mouse is plugged in speaks the language loaded before it (the
    // user's choice); English where no language could be loaded.
    void waitingWindowSpeaksTheLoadedLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        const QStringList english{"Try the virtual mouse", "Quit"};
        QTest::newRow("English") << "031000"
                                 << "Plug in your Q7" << english;
        QTest::newRow("French") << "037000"
                                << "Branchez votre Q7"
                                << QStringList{"Essayer la souris virtuelle", "Quitter"};
        QTest::newRow("Traditional Chinese")
            << "025208"
            << "請插入您的 Q7" << QStringList{"試用虛擬滑鼠", "結束"};
        QTest::newRow("no such file") << "000000"
                                      << "Plug in your Q7" << english;
    }

    void waitingWindowSpeaksTheLoadedLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        Localization shipped(qEnvironmentVariable("Q7_SOURCE_DIR") + "/modules/i18n");
        shipped.globalStrings(code);
        WaitingWindow waiting(QString(), true);
        shipped.globalStrings("000000"); // English again for the other tests

        const auto* label = waiting.findChild<QLabel*>("waitingTitle");
        QVERIFY(label);
        QCOMPARE(label->text(), title);
        QStringList shown;
        for (const QPushButton* b : waiting.findChildren<QPushButton*>())
            shown << b->text();
        QCOMPARE(shown, buttons);
    }

    // What waits for the first frame runs once, after a frame painted with the scene
    // showing; frames of a hidden scene (the scene before its start-up sequence) do not count.
    void firstFrameIsThatOfTheSceneShowing()
    {
        QQuickWidget view;
        view.resize(100, 100);
        QQmlComponent scene(view.engine());
        scene.setData("import QtQuick 2.15\nRectangle { width: 100; height: 100; visible: false }",
                      QUrl());
        view.setContent(QUrl(), &scene, scene.create());
        int runs = 0;
        int paintsBefore = -1;
        struct PaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } count;
        view.installEventFilter(&count);
        FirstFrame::after(&view, [&] {
            ++runs;
            paintsBefore = count.paints;
        });
        view.show();
        QTRY_VERIFY(count.paints > 0);
        view.update();
        QTest::qWait(100);
        QCOMPARE(runs, 0);
        view.rootObject()->setVisible(true);
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsBefore > 1);
        view.update();
        QTest::qWait(100);
        QCOMPARE(runs, 1);
    }

    // A window never painted (never exposed) gets the work after the bound.
    void firstFrameWorkComesAfterTheBoundWithoutAFrame()
    {
        QWidget never;
        int runs = 0;
        QElapsedTimer t;
        t.start();
        FirstFrame::after(
            &never, [&] { ++runs; }, 50);
        QTRY_COMPARE(runs, 1);
        QVERIFY(t.elapsed() >= 50);
        QTest::qWait(100);
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
