#include "dialogs.h"
#include "myqquickview.h"
#include "scripteddialogs.h"
#include "shellfixture.h"
#include "ui_controler.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <qpa/qwindowsysteminterface.h>

// The view host's calls into the root document, and the root document's side of that
// contract: start-up, captured input and the UI lock.
class TestViewHost : public QObject
{
    Q_OBJECT

    VirtualMouse m_mouse;

    std::unique_ptr<Widget> makeWidget(const QUrl& source)
    {
        return makeHostWindow(source, m_mouse);
    }

private slots:
    void initTestCase() { m_mouse.setPresent(false); }

    void invokeRoot_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QStringList>("expected");
        const QVariantList mouse{true, 1u, 10u, 20u};
        QTest::newRow("queued") << "detectMouse" << mouse << true
                                << QStringList{"mouse:true:1:10:20"};
        QTest::newRow("direct") << "detectMouse" << mouse << false
                                << QStringList{"mouse:true:1:10:20"};
        QTest::newRow("keyboard") << "detectKeyboard" << QVariantList{false, 0x04} << true
                                  << QStringList{"keyboard:false:4"};
        QTest::newRow("no arguments") << "run" << QVariantList{} << true << QStringList{"run"};
        QTest::newRow("unknown function")
            << "noSuchFunction" << QVariantList{} << false << QStringList{};
        QTest::newRow("wrong argument count")
            << "detectMouse" << QVariantList{true, 1u} << true << QStringList{};
        QVariantList eleven;
        for (int i = 0; i < 11; ++i)
            eleven << i;
        QTest::newRow("too many arguments") << "run" << eleven << true << QStringList{};
    }
    void invokeRoot()
    {
        QFETCH(QString, function);
        QFETCH(QVariantList, args);
        QFETCH(bool, queued);
        QFETCH(QStringList, expected);
        auto w = makeWidget(testDocument("viewhost"));
        QObject* root = w->controller->view->rootObject();
        w->controller->view->invokeRoot(function.toLatin1().constData(), args, queued);
        // A queued call waits for the event loop; a direct one has run already.
        QCOMPARE(rootLog(root), queued ? QStringList() : expected);
        QCoreApplication::processEvents();
        QCOMPARE(rootLog(root), expected);
    }

    void rootWithoutTheFunctionsIgnoresTheCalls()
    {
        auto w = makeWidget(testDocument("bare"));
        QVERIFY(w->controller->view->rootObject());
        w->controller->view->initUI();
        w->controller->view->runUI();
        w->controller->setBusy(800);
        QCoreApplication::processEvents();
        QVERIFY(w->controller->view->isEnabled());
    }

    void shippedRootLoadsCleanly()
    {
        auto w = makeWidget(Ui_Controler::defaultSource());
        myQQuickView* view = w->controller->view;
        QCOMPARE(view->status(), QQuickWidget::Ready);
        QVERIFY(view->errors().isEmpty());
        QQuickItem* root = view->rootObject();
        QVERIFY(root);
        QCOMPARE(QSize(int(root->width()), int(root->height())), QSize(1000, 600));
        QVERIFY(!root->isVisible()); // hidden until run
        for (const char* f :
             {"initUI()", "run()", "detectKeyboard(QVariant,QVariant)",
              "detectMouse(QVariant,QVariant,QVariant,QVariant)", "setProtectUI(QVariant)"})
            QVERIFY2(root->metaObject()->indexOfMethod(f) >= 0, f);
    }

    void shippedRootStartsAndRoutesKeys()
    {
        auto w = makeWidget(Ui_Controler::defaultSource());
        QQuickItem* root = w->controller->view->rootObject();
        QSignalSpy keys(root, SIGNAL(msg_KB(bool, int)));
        w->controller->view->initUI();
        w->controller->view->runUI();
        QTRY_VERIFY(root->isVisible());
        w->controller->view->invokeRoot("detectKeyboard", {true, 0x29}, true);
        w->controller->view->invokeRoot("detectMouse", {true, 1u, 5u, 6u}, true);
        QTRY_COMPARE(keys.count(), 1);
        QCOMPARE(keys.at(0).at(0).toBool(), true);
        QCOMPARE(keys.at(0).at(1).toInt(), 0x29);
        QVERIFY(w->controller->view->isEnabled());
    }

    // The device pages and the settings panel are not made with the scene: after the
    // start-up sequence the view host makes them in slices from its event loop (a
    // QQuickWidget has no incubation controller of its own, so without one they would never
    // finish), each reachable by its published name and started.
    void shippedRootMakesItsPagesInTheBackground()
    {
        auto w = makeWidget(Ui_Controler::defaultSource());
        myQQuickView* view = w->controller->view;
        QQuickItem* root = view->rootObject();
        QObject* q7 = root->findChild<QObject*>(QStringLiteral("main_Q7"));
        QVERIFY(q7);
        const char* names[] = {"_Page_Keydefine", "_Page_Macro", "_Page_Color", "_Page_Sensor"};
        for (const char* name : names)
            QVERIFY2(!q7->property(name).value<QObject*>(), name);
        QVERIFY(!root->property("_Page_Globalsetting").value<QObject*>());
        QVERIFY(!root->findChild<QObject*>(QStringLiteral("_Page_Globalsetting")));
        root->setProperty("animation_speed", 10);
        // Seen from the event loop, a page being made in slices is still loading between
        // them; one made in one go never is.
        // The loaders of the four pages and of the panel (the scene's parts and the focus
        // mark have loaders too, made with the scene here).
        QList<QObject*> loaders;
        for (const char* name :
             {"keydefineLoader", "macroLoader", "colorLoader", "sensorLoader", "settingsLoader"}) {
            loaders << root->findChild<QObject*>(QLatin1String(name));
            QVERIFY2(loaders.last(), name);
        }
        QSet<QString> seenLoading;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QObject* loader : loaders) {
                if (loader->property("status").toInt() == 2) // Loader.Loading
                    seenLoading.insert(loader->objectName());
            }
        });
        watch.start(0);
        view->initUI();
        view->runUI();
        w->show();
        for (const char* name : names) {
            QTRY_VERIFY2_WITH_TIMEOUT(q7->property(name).value<QObject*>(), name, 10000);
            QObject* page = q7->property(name).value<QObject*>();
            QCOMPARE(page->objectName(), QString::fromLatin1(name));
            QCOMPARE(root->findChild<QObject*>(QString::fromLatin1(name)), page);
        }
        for (QObject* loader : loaders)
            QVERIFY2(seenLoading.contains(loader->objectName()), qPrintable(loader->objectName()));
        // Started like the pages made with the scene would have been: the sensor page read
        // the stage count from the mouse.
        QObject* sensor = q7->property("_Page_Sensor").value<QObject*>();
        QCOMPARE(sensor->property("dpiMAXStage").toInt(), 8);
        // The panel too, by its published name, started from the stored configuration.
        QTRY_VERIFY_WITH_TIMEOUT(root->property("_Page_Globalsetting").value<QObject*>(), 10000);
        QObject* panel = root->property("_Page_Globalsetting").value<QObject*>();
        QCOMPARE(root->findChild<QObject*>(QStringLiteral("_Page_Globalsetting")), panel);
        QCOMPARE(view->settingsPanel(), panel);
        QVERIFY(!panel->property("languageCodes").toStringList().isEmpty());
    }

    // Every document function the program's C++ calls by name, on the shipped scene as it
    // starts (nothing made on first use exists yet), each reached as its caller reaches it:
    // a rename, or a part made later that its caller cannot find, fails here.
    void shippedDocumentFunctionsTheProgramCalls_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QByteArray>("signature");
        // The root: start calls, captured input, the UI lock, Escape.
        QTest::newRow("initUI") << "" << QByteArray("initUI()");
        QTest::newRow("run") << "" << QByteArray("run()");
        QTest::newRow("detectKeyboard") << "" << QByteArray("detectKeyboard(QVariant,QVariant)");
        QTest::newRow("detectMouse")
            << "" << QByteArray("detectMouse(QVariant,QVariant,QVariant,QVariant)");
        QTest::newRow("setProtectUI") << "" << QByteArray("setProtectUI(QVariant)");
        QTest::newRow("escapePressed") << "" << QByteArray("escapePressed()");
        // The parts of the scene, made right after the first frame.
        QTest::newRow("makeScene") << "" << QByteArray("makeScene()");
        // A profile a command line replaced is shown again.
        QTest::newRow("refreshProfile") << "main_Q7" << QByteArray("refreshProfile(QVariant)");
        QTest::newRow("page area show") << "pageArea" << QByteArray("show(QVariant)");
        QTest::newRow("openSettings") << "upItem" << QByteArray("openSettings()");
        // The settings panel, through the view host, which makes it when it is not made yet.
        const QString panel = QStringLiteral("_Page_Globalsetting");
        QTest::newRow("panel initUI") << panel << QByteArray("initUI()");
        QTest::newRow("panel translateStrings") << panel << QByteArray("translateStrings()");
        QTest::newRow("panel setSkinNumber") << panel << QByteArray("setSkinNumber(QVariant)");
        QTest::newRow("panel chooseLanguage") << panel << QByteArray("chooseLanguage(QVariant)");
        QTest::newRow("panel chooseSize") << panel << QByteArray("chooseSize(QVariant)");
    }
    void shippedDocumentFunctionsTheProgramCalls()
    {
        QFETCH(QString, object);
        QFETCH(QByteArray, signature);
        auto w = makeWidget(Ui_Controler::defaultSource());
        myQQuickView* view = w->controller->view;
        QObject* root = view->rootObject();
        QVERIFY(root);
        QObject* target = root;
        if (object == QLatin1String("_Page_Globalsetting")) {
            QVERIFY(!root->findChild<QObject*>(object));
            target = view->settingsPanel();
            QVERIFY(target);
            QCOMPARE(target->objectName(), object);
            QCOMPARE(root->property("_Page_Globalsetting").value<QObject*>(), target);
        } else if (!object.isEmpty()) {
            target = root->findChild<QObject*>(object);
            QVERIFY2(target, qPrintable(object));
        }
        QVERIFY2(target->metaObject()->indexOfMethod(signature) >= 0, signature.constData());
    }

    void shippedRootShrinksToNothingBeforeClosing()
    {
        auto w = makeWidget(Ui_Controler::defaultSource());
        myQQuickView* view = w->controller->view;
        QQuickItem* root = view->rootObject();
        root->setProperty("animation_speed", 10);
        view->initUI();
        view->runUI();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(root->isVisible());

        bool visibleAtZero = false;
        connect(root, &QQuickItem::heightChanged, this, [&] {
            if (qFuzzyIsNull(root->height()))
                visibleAtZero = w->isVisible();
        });
        auto* close = root->findChild<QQuickItem*>("closeButton");
        QVERIFY(close);
        const QPointF centre = close->mapToScene(QPointF(close->width(), close->height()) / 2);
        QTest::mouseClick(view, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 3000);
        QVERIFY(visibleAtZero);
        QCOMPARE(root->height(), 0.0);
    }

    // The lock's countdown: the same interval again lets it run on, a different one
    // starts it anew.
    void protectUI_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        // A restart by the second call, 700 ms in, would end the lock at 1700 ms.
        QTest::newRow("once") << 0 << 950 << 1600;
        QTest::newRow("same interval again") << 1000 << 950 << 1600;
        QTest::newRow("different interval") << 1200 << 1850 << 2700;
    }
    void protectUI()
    {
        QFETCH(int, second);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        auto w = makeWidget(Ui_Controler::defaultSource());
        myQQuickView* view = w->controller->view;
        QObject* busy = view->rootObject()->findChild<QObject*>("protectUIItem");
        QVERIFY(busy);

        QElapsedTimer t;
        t.start();
        w->controller->setBusy(1000);
        QVERIFY(!view->isEnabled());
        QVERIFY(busy->property("isBusy").toBool());
        if (second) {
            QTest::qWait(700);
            QVERIFY(!view->isEnabled());
            w->controller->setBusy(second);
        }
        QTRY_VERIFY_WITH_TIMEOUT(view->isEnabled(), 3000);
        const qint64 unlocked = t.elapsed();
        QVERIFY2(unlocked >= minMs && unlocked <= maxMs, qPrintable(QString::number(unlocked)));
        QVERIFY(!busy->property("isBusy").toBool());
    }

    // A key or click that comes while a read of the documents waits for the mouse is handled
    // once the read has returned, not inside it, where a slot that changes something would
    // have to turn it away (pages made in the background read the mouse at start-up).
    void userInputWaitsForAReadToEnd()
    {
        // The mouse not answering is told in a box, answered here.
        ScriptedDialogs dialogs;
        Dialogs::install(&dialogs);
        VirtualMouse mouse;
        auto w = makeHostWindow(testDocument("bare"), mouse);
        w->hid.setSleeper([](int) {});
        w->checkDevice();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QWindow* window = w->windowHandle();
        QVERIFY(window);
        // The first read of a mouse that does not answer waits out its bound, the window's
        // events running meanwhile.
        w->hid.setBulkReadTimeout(400);
        mouse.setStallReads(true);

        bool reading = false;
        int presses = 0;
        int pressesInRead = 0;
        EventWatch watch(QEvent::KeyPress, [&] {
            ++presses;
            pressesInRead += reading ? 1 : 0;
        });
        // The key arrives the way the window system hands it over: queued, for the event loop.
        QTimer::singleShot(50, window, [window] {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
        });
        QElapsedTimer t;
        t.start();
        reading = true;
        w->controller->view->ui_92H_GetKeyMatrix();
        reading = false;
        // The read lasted past the key's arrival.
        QVERIFY2(t.elapsed() >= 200, qPrintable(QString::number(t.elapsed())));
        QTRY_COMPARE(presses, 1);
        QCOMPARE(pressesInRead, 0);
        w.reset();
        Dialogs::install(nullptr);
    }

private:
    // Calls `seen` for every spontaneous event of one type, whoever it is sent to.
    class EventWatch : public QObject
    {
    public:
        EventWatch(QEvent::Type type, std::function<void()> seen)
            : m_type(type), m_seen(std::move(seen))
        {
            qApp->installEventFilter(this);
        }
        bool eventFilter(QObject* target, QEvent* event) override
        {
            // Once per event: the window is the first to receive it.
            if (event->type() == m_type && event->spontaneous() && target->isWindowType())
                m_seen();
            return false;
        }

    private:
        QEvent::Type m_type;
        std::function<void()> m_seen;
    };
};

QTEST_MAIN(TestViewHost)
#include "tst_viewhost.moc"
