// What the program tells of the mouse: the published connection state, and failures told
// to the user once per burst, driven through the real transport and the virtual mouse's
// faults.
#include "connectionstatus.h"
#include "devicerows.h"
#include "fulldisk.h"
#include "hid_thread.h"
#include "myqquickview.h"
#include "scripteddialogs.h"
#include "shellfixture.h"
#include "ui_controler.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtTest>
#include <memory>

using Failure = ConnectionStatus::Failure;
Q_DECLARE_METATYPE(ConnectionStatus::Failure)

namespace
{

// A transport on the virtual mouse, accepted, with a status listening to it.
struct Rig {
    VirtualMouse mouse;
    Hid_Thread hid;
    ConnectionStatus status;
    QSignalSpy told{&status, &ConnectionStatus::failureToTell};

    Rig()
    {
        hid.setBackend(&mouse);
        hid.setSleeper([](int) {});
        QObject::connect(&hid, &Hid_Thread::exchangeEnded, &status,
                         &ConnectionStatus::exchangeEnded);
        QObject::connect(&hid, &Hid_Thread::answeringChanged, &status,
                         &ConnectionStatus::answeringChanged);
        hid.enumerateDevices(shippedDeviceRows());
        hid.swichCurDevice(1);
        status.checked(deviceConnected);
    }
    void sets(int n)
    {
        for (int i = 0; i < n; ++i)
            hid.hid_0BH_SetCurrentDPIStage(uchar(1 + i % 8));
        QVERIFY(hid.waitForIdle(5000));
        QCoreApplication::processEvents(); // the pool's reports arrive queued
    }
    void macroReads(int n)
    {
        uchar buffer[128] = {};
        for (int i = 0; i < n; ++i)
            hid.hid_93H_GetMacroKey(uchar(1 + i), buffer);
        QCoreApplication::processEvents();
    }
    QList<Failure> failures() const
    {
        QList<Failure> out;
        for (const QList<QVariant>& call : told)
            out << call.at(0).value<Failure>();
        return out;
    }
};

} // namespace

class TestConnectionStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<ConnectionStatus::Failure>(); }

    void state_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("answering");
        QTest::addColumn<bool>("isVirtual");
        QTest::addColumn<QString>("state");
        QTest::newRow("no mouse") << false << true << false << "absent";
        QTest::newRow("no virtual mouse") << false << true << true << "absent";
        QTest::newRow("mouse") << true << true << false << "connected";
        QTest::newRow("virtual mouse") << true << true << true << "virtual";
        QTest::newRow("stalled mouse") << true << false << false << "notAnswering";
        QTest::newRow("stalled virtual mouse") << true << false << true << "notAnswering";
    }
    void state()
    {
        QFETCH(bool, accepted);
        QFETCH(bool, answering);
        QFETCH(bool, isVirtual);
        QFETCH(QString, state);
        ConnectionStatus status;
        QSignalSpy changed(&status, &ConnectionStatus::stateChanged);
        status.setVirtual(isVirtual);
        status.checked(accepted);
        status.answeringChanged(answering);
        QCOMPARE(status.state(), state);
        QCOMPARE(changed.isEmpty(), state == QLatin1String("absent"));
    }

    // Twenty changes the mouse refuses give one message; one that goes through ends the
    // burst, and the next refusal is told again.
    void refusedSetsAreToldOncePerBurst()
    {
        Rig rig;
        QVERIFY(deviceConnected);
        rig.mouse.setWriteErrors(true);
        rig.sets(20);
        QCOMPARE(rig.failures(), QList<Failure>{Failure::SetNotTaken});
        rig.mouse.setWriteErrors(false);
        rig.sets(1);
        rig.mouse.setWriteErrors(true);
        rig.sets(3);
        QCOMPARE(rig.failures(), (QList<Failure>{Failure::SetNotTaken, Failure::SetNotTaken}));
        QCOMPARE(rig.status.state(), QStringLiteral("connected"));
    }

    void unplugDuringASetIsTold()
    {
        Rig rig;
        rig.mouse.setUnplugAfter(1); // the block goes out, the frames do not
        uchar codes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        rig.hid.hid_11H_SetDPISet(8, codes);
        QVERIFY(rig.hid.waitForIdle(5000));
        QCoreApplication::processEvents();
        QCOMPARE(rig.failures(), QList<Failure>{Failure::SetNotTaken});
    }

    // A page reading twelve macros from a stalled mouse: one message, state "notAnswering"
    // until the mouse takes a command again.
    void aStalledMouseIsToldOnce()
    {
        Rig rig;
        QSignalSpy changed(&rig.status, &ConnectionStatus::stateChanged);
        rig.mouse.setStallReads(true);
        rig.macroReads(12);
        QCOMPARE(rig.failures(), QList<Failure>{Failure::NotAnswering});
        QCOMPARE(rig.status.state(), QStringLiteral("notAnswering"));
        QCOMPARE(changed.count(), 1);
        rig.mouse.setStallReads(false);
        rig.sets(1);
        QCOMPARE(rig.status.state(), QStringLiteral("connected"));
        rig.mouse.setStallReads(true);
        rig.macroReads(2);
        QCOMPARE(rig.failures(), (QList<Failure>{Failure::NotAnswering, Failure::NotAnswering}));
    }

    // Without an accepted mouse every command fails; that is the state, not news.
    void nothingToldWithoutAMouse()
    {
        Rig rig;
        rig.mouse.setPresent(false);
        rig.hid.enumerateDevices(shippedDeviceRows());
        rig.hid.swichCurDevice(1);
        rig.status.checked(deviceConnected);
        rig.sets(3);
        rig.macroReads(3);
        QVERIFY(rig.told.isEmpty());
        QCOMPARE(rig.status.state(), QStringLiteral("absent"));
    }

    // Reports reach the status in the order they happened, whichever thread sent them: a
    // worker's "not answering" followed by the GUI thread's "answering" ends answering, and
    // a check is not undone by reports queued before it.
    void reportsKeepTheirOrder()
    {
        ScriptedDialogs dialogs;
        Dialogs::install(&dialogs);
        {
            Hid_Thread hid;
            myQQuickView view;
            view.setHid(&hid);
            ConnectionStatus* status = view.connectionStatus();
            status->checked(true);
            QtConcurrent::run([&hid] { emit hid.answeringChanged(false); }).waitForFinished();
            emit hid.answeringChanged(true);
            QCoreApplication::processEvents();
            QCOMPARE(status->state(), QStringLiteral("connected"));

            QtConcurrent::run([&hid] { emit hid.answeringChanged(false); }).waitForFinished();
            status->checked(true);
            QCoreApplication::processEvents();
            QCOMPARE(status->state(), QStringLiteral("connected"));
        }
        Dialogs::install(nullptr);
    }

    void unsavedSettingsAreToldWithTheirFile()
    {
        ConnectionStatus status;
        QSignalSpy told(&status, &ConnectionStatus::failureToTell);
        status.saveFailed("/ro/p1.bin");
        status.saveFailed("/ro/p1.bin");
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(1).toString(), QStringLiteral("/ro/p1.bin"));
    }

    // The documents read the state as a property of ui_View and hear of its changes; the
    // user hears of a refused change through one warning box.
    void publishedToTheDocuments()
    {
        ScriptedDialogs dialogs;
        Dialogs::install(&dialogs);
        VirtualMouse mouse;
        {
            auto w = makeHostWindow(testDocument("bare"), mouse);
            w->hid.setSleeper([](int) {});
            w->controller->view->connectionStatus()->setVirtual(true);
            w->checkDevice();
            QQmlExpression state(w->controller->view->rootContext(), nullptr,
                                 QStringLiteral("ui_View.connectionState"));
            QCOMPARE(state.evaluate().toString(), QStringLiteral("virtual"));
            QSignalSpy changed(w->controller->view, &myQQuickView::connectionStateChanged);
            mouse.setStallReads(true);
            w->controller->view->ui_92H_GetKeyMatrix();
            QCOMPARE(changed.count(), 1);
            QCOMPARE(state.evaluate().toString(), QStringLiteral("notAnswering"));
            mouse.setStallReads(false);
            mouse.setWriteErrors(true);
            for (int i = 0; i < 5; ++i)
                w->controller->view->ui_0BH_SetCurrentDPIStage(2);
            QVERIFY(w->hid.waitForIdle(5000));
            QTRY_COMPARE(dialogs.warnings, 2);
            QVERIFY(dialogs.lastText.contains(QStringLiteral("did not take")));
        }
        Dialogs::install(nullptr);
    }

    // Settings that cannot reach the disk (here a full one) are told once per burst, with
    // the file, whichever store failed; through the view, as the documents reach them.
    void unsavedSettingsReachTheUser()
    {
        FullDisk disk;
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.why()));
        QVERIFY(copyTree(shellSourceDir() + QStringLiteral("/modules/setting"),
                         disk.path() + QStringLiteral("/modules/setting")));
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(disk.path()));
        ScriptedDialogs dialogs;
        Dialogs::install(&dialogs);
        {
            myQQuickView view;
            QVERIFY(disk.fill());
            const QVariantList values{QString(4000, QLatin1Char('x'))};
            view.ui_11H_SetDPISet(2, {1, 2}, values);
            view.saveApConfig(values);
            QTRY_COMPARE(dialogs.warnings, 1);
            QVERIFY2(dialogs.lastText.contains(QStringLiteral("p1.bin")) ||
                         dialogs.lastText.contains(QStringLiteral("apConfig.bin")),
                     qPrintable(dialogs.lastText));
            QTest::qWait(50);
            QCOMPARE(dialogs.warnings, 1);
        }
        Dialogs::install(nullptr);
        QDir::setCurrent(old);
    }

    // The object's inherited thread can be started from a document; it must end, and the
    // program must not crash when the object goes.
    void startedFromADocumentEndsCleanly()
    {
        auto hid = std::make_unique<Hid_Thread>();
        QVERIFY(QMetaObject::invokeMethod(hid.get(), "start"));
        QVERIFY(hid->wait(2000));
        hid.reset();
    }
};

QTEST_MAIN(TestConnectionStatus)
#include "tst_connectionstatus.moc"
