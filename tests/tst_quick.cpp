// Runs the Qt Quick tests of the UI documents (tests/quick/tst_*.qml). The documents talk to
// the backend through the context objects ui_View and ui_Ctl; here those are the recording
// stand-ins of tests/quick/stubs/, so a test sees every call a document makes.
#include "animationclock.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// How many times as fast as the real clock the animations run: a slide of the pages
// (400 ms) is over within a frame or two.
constexpr qreal kAnimationRate = 50;

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // The documents' slides and fades run on a fast clock, so a test steps through them
        // without waiting at a user's pace; Q7_ANIMATION_RATE=1 gives the real clock.
        static const qreal rate = AnimationClock::installFromEnvironment(kAnimationRate);
        Q_UNUSED(rate)
        // A test that holds a Timer to exact times holds this clock and steps it (null on
        // the real clock).
        engine->rootContext()->setContextProperty(QStringLiteral("testClock"),
                                                  AnimationClock::installed());
        const QString stubs = QStringLiteral(QUICK_TEST_SOURCE_DIR "/stubs/");
        for (const char* name : {"ui_View", "ui_Ctl"}) {
            const QString file = stubs + QLatin1String(name) + QStringLiteral(".qml");
            QQmlComponent component(engine, QUrl::fromLocalFile(file));
            QObject* stub = component.create();
            if (!stub)
                qFatal("%s: %s", qPrintable(file), qPrintable(component.errorString()));
            stub->setParent(engine);
            engine->rootContext()->setContextProperty(QLatin1String(name), stub);
        }
        // Image addresses ("file:modules/img/...") resolve against the runtime folder.
        QDir::setCurrent(QStringLiteral(Q7_BINARY_DIR));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(q7quick, Setup)

#include "tst_quick.moc"
