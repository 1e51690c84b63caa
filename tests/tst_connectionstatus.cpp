// What the program tells of the mouse: the published connection state, and failures told
// to the user once per burst, driven through the real transport and the virtual mouse's
// faults.
#include "connectionstatus.h"
#include "devicerows.h"
#include "fulldisk.h"
#include "hid_thread.h"
#include "localization.h"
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
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>
#include <memory>

using Failure = ConnectionStatus::Failure;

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

// A host window on the virtual mouse after its first check, its boxes answered by a script.
struct VirtualHost {
    ScriptedDialogs dialogs;
    VirtualMouse mouse;
    std::unique_ptr<Widget> w;
    myQQuickView* view = nullptr;

    VirtualHost()
    {
        Dialogs::install(&dialogs);
        w = makeHostWindow(testDocument("bare"), mouse);
        w->hid.setSleeper([](int) {});
        view = w->controller->view;
        view->connectionStatus()->setVirtual(true);
        w->checkDevice();
    }
    ~VirtualHost()
    {
        w.reset();
        Dialogs::install(nullptr);
    }
};

} // namespace

// Hears failures the way the program's own boxes do: over a queued connection made by name,
// where nothing but the status itself can have registered the type.
class FailureListener : public QObject
{
    Q_OBJECT
public:
    QList<ConnectionStatus::Failure> heard;
public slots:
    void hear(ConnectionStatus::Failure failure, const QString&) { heard << failure; }
};

class TestConnectionStatus : public QObject
{
    Q_OBJECT

private slots:
    // The program shows its boxes from the event loop: a failure must cross a queued
    // connection. First of the tests, so nothing else has registered the type yet.
    void aFailureCrossesAQueuedConnection()
    {
        ConnectionStatus status;
        FailureListener listener;
        QVERIFY(QObject::connect(&status, SIGNAL(failureToTell(ConnectionStatus::Failure, QString)),
                                 &listener, SLOT(hear(ConnectionStatus::Failure, QString)),
                                 Qt::QueuedConnection));
        status.saveFailed("/ro/p1.bin");
        QTRY_COMPARE(listener.heard, QList<Failure>{Failure::NotSaved});
    }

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
        // What is told is measured here, not how long a stalled read waits.
        rig.hid.setBulkReadTimeout(100);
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
        // Losing the mouse is told (see below); what fails after that is not.
        QCOMPARE(rig.failures(), QList<Failure>{Failure::Removed});
        rig.told.clear();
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

    // A mouse that a check no longer accepts is told once; once it is back, losing it
    // again is told again.
    void aMouseThatGoesAwayIsTold()
    {
        ConnectionStatus status;
        QSignalSpy told(&status, &ConnectionStatus::failureToTell);
        status.checked(false);
        QVERIFY(told.isEmpty()); // never had one: nothing was lost
        status.checked(true);
        status.checked(false);
        status.checked(false);
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).value<Failure>(), Failure::Removed);
        QCOMPARE(status.state(), QStringLiteral("absent"));
        status.checked(true);
        status.checked(false);
        QCOMPARE(told.count(), 2);
    }

    // A language file whose texts fail their checksum makes the transport refuse every
    // exchange. That is what the user hears, once, whether pages read or changes are made;
    // not that the mouse did not take a change.
    void anAlteredLanguageFileIsToldNotTheCable()
    {
        Rig rig;
        languageChecksumOk = false;
        rig.macroReads(3);
        rig.sets(3);
        languageChecksumOk = true;
        QCOMPARE(rig.failures(), QList<Failure>{Failure::LanguageRefused});
        QCOMPARE(rig.status.state(), QStringLiteral("connected"));
        rig.sets(1);
        QCOMPARE(rig.failures(), QList<Failure>{Failure::LanguageRefused});
    }

    // What the user reads: the language's own texts where its file has them (msg/6 on, a
    // title and a text per kind), English where not; the file follows the text.
    void messagesInTheLanguageChosen_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QStringList>("further"); // msg/6 onwards in the language file
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused, English")
            << Failure::SetNotTaken << QString() << QStringList() << "Change not taken"
            << "The mouse did not take the last change. Check that it is plugged in, then "
               "make the change again.";
        QTest::newRow("refused, translated")
            << Failure::SetNotTaken << QString()
            << QStringList{"Änderung abgelehnt", "Die Maus hat die Änderung nicht angenommen."}
            << "Änderung abgelehnt"
            << "Die Maus hat die Änderung nicht angenommen.";
        QTest::newRow("not saved, with its file")
            << Failure::NotSaved << "/ro/p1.bin" << QStringList() << "Settings not saved"
            << "The settings could not be saved: /ro/p1.bin";
        QTest::newRow("language, title only translated")
            << Failure::LanguageRefused << "lang_031000.ini"
            << QStringList{"", "", "", "", "", "", "Sprachdatei verändert"}
            << "Sprachdatei verändert"
            << "The texts of the language file do not match its checksum, so no setting is "
               "sent to the mouse. Choose another language, or reinstall the program to "
               "restore the file: lang_031000.ini";
        QTest::newRow("unplugged, translated")
            << Failure::Removed << QString()
            << QStringList{"", "", "", "", "", "", "", "", "Maus getrennt", "Die Maus ist weg."}
            << "Maus getrennt"
            << "Die Maus ist weg.";
    }
    void messagesInTheLanguageChosen()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, detail);
        QFETCH(QStringList, further);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QTemporaryDir dir;
        {
            QSettings lang(dir.filePath("lang_031000.ini"), QSettings::IniFormat);
            lang.setIniCodec("UTF-8");
            for (int i = 0; i < further.size(); ++i)
                lang.setValue(QString("msg/%1").arg(ConnectionStatus::kFirstMessage + i),
                              further.at(i));
        }
        Localization loc(dir.path());
        loc.globalStrings("031000");
        languageChecksumOk = true;
        const ConnectionStatus::Message m =
            ConnectionStatus::message(failure, detail, [&loc](int i) { return loc.msg(i); });
        QCOMPARE(m.title, title);
        QCOMPARE(m.text, text);
    }

    // The mouse pulled out while a page reads it, under the handle the transport holds:
    // the program checks again by itself, the documents see "absent" and the user is told
    // once, in a box.
    void unpluggedWhilePagesReadIsSeenAndTold()
    {
        VirtualHost host;
        QCOMPARE(host.view->connectionState(), QStringLiteral("virtual"));
        host.mouse.setUnplugAfter(3);
        for (int i = 0; i < 6; ++i)
            host.view->ui_92H_GetKeyMatrix();
        QTRY_COMPARE(host.view->connectionState(), QStringLiteral("absent"));
        QTRY_COMPARE(host.dialogs.warnings, 1);
        QVERIFY2(host.dialogs.lastText.contains(QStringLiteral("unplugged")),
                 qPrintable(host.dialogs.lastText));
        for (int i = 0; i < 3; ++i)
            host.view->ui_92H_GetKeyMatrix();
        QTest::qWait(2 * Widget::kVanishedCheckDelayMs);
        QCOMPARE(host.dialogs.warnings, 1);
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
        VirtualHost host;
        QQmlExpression state(host.view->rootContext(), nullptr,
                             QStringLiteral("ui_View.connectionState"));
        QCOMPARE(state.evaluate().toString(), QStringLiteral("virtual"));
        QSignalSpy changed(host.view, &myQQuickView::connectionStateChanged);
        host.w->hid.setBulkReadTimeout(100);
        host.mouse.setStallReads(true);
        host.view->ui_92H_GetKeyMatrix();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.evaluate().toString(), QStringLiteral("notAnswering"));
        host.mouse.setStallReads(false);
        host.mouse.setWriteErrors(true);
        for (int i = 0; i < 5; ++i)
            host.view->ui_0BH_SetCurrentDPIStage(2);
        QVERIFY(host.w->hid.waitForIdle(5000));
        QTRY_COMPARE(host.dialogs.warnings, 2);
        QVERIFY(host.dialogs.lastText.contains(QStringLiteral("did not take")));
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
