// The animation clock tests may install: the rate it reads from Q7_ANIMATION_RATE, and an
// animation on it ending after its duration divided by the rate.
#include "animationclock.h"

#include <QElapsedTimer>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QtTest>

class TestAnimationClock : public QObject
{
    Q_OBJECT

private slots:
    void rateFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("variable"); // unset when null
        QTest::addColumn<qreal>("fallback");
        QTest::addColumn<qreal>("rate");
        QTest::newRow("unset, no fallback: real clock") << QByteArray() << 0.0 << 1.0;
        QTest::newRow("unset, fallback") << QByteArray() << 4.0 << 4.0;
        QTest::newRow("set") << QByteArray("8") << 4.0 << 8.0;
        QTest::newRow("fraction") << QByteArray("2.5") << 0.0 << 2.5;
        QTest::newRow("1 is the real clock") << QByteArray("1") << 4.0 << 1.0;
        QTest::newRow("text: fallback") << QByteArray("fast") << 4.0 << 4.0;
        QTest::newRow("zero: fallback") << QByteArray("0") << 4.0 << 4.0;
        QTest::newRow("negative: fallback") << QByteArray("-3") << 0.0 << 1.0;
        QTest::newRow("not a number: fallback") << QByteArray("nan") << 0.0 << 1.0;
    }
    void rateFromEnvironment()
    {
        QFETCH(QByteArray, variable);
        QFETCH(qreal, fallback);
        QFETCH(qreal, rate);
        if (variable.isNull())
            qunsetenv("Q7_ANIMATION_RATE");
        else
            qputenv("Q7_ANIMATION_RATE", variable);
        QCOMPARE(AnimationClock::installFromEnvironment(fallback), rate);
        qunsetenv("Q7_ANIMATION_RATE");
        // One clock at a time: Qt keeps the first one installed.
        const QList<AnimationClock*> installed =
            QCoreApplication::instance()->findChildren<AnimationClock*>();
        QCOMPARE(installed.size(), rate == 1 ? 0 : 1);
        for (AnimationClock* clock : installed) {
            clock->uninstall();
            delete clock;
        }
    }

    // 1.6 s of animation at 8 times the pace ends after about 0.2 s, well before half its
    // time on the real clock.
    void animationEndsAtTheRate()
    {
        AnimationClock clock(8);
        clock.install();
        QObject target;
        target.setProperty("x", 0.0);
        QPropertyAnimation animation(&target, "x");
        animation.setDuration(1600);
        animation.setStartValue(0.0);
        animation.setEndValue(1.0);
        QElapsedTimer t;
        t.start();
        animation.start();
        QTRY_VERIFY_WITH_TIMEOUT(animation.state() == QAbstractAnimation::Stopped, 1500);
        const qint64 took = t.elapsed();
        QVERIFY2(took < 800, qPrintable(QString::number(took)));
        QVERIFY2(took >= 150, qPrintable(QString::number(took)));
        QCOMPARE(target.property("x").toReal(), 1.0);
        clock.uninstall();
    }

    // A held clock moves only by its steps, and the Timers of the documents (pause
    // animations to Qt) go by it as the animations do, also while nothing else moves: on
    // its own Qt would wait for a pause on the real clock, and after a faster clock had
    // run ahead, hold it back for as long as that clock had led.
    void heldClockStepsPauses_data()
    {
        QTest::addColumn<bool>("slideFirst"); // a slide runs (and ends) before the pause
        QTest::newRow("pause alone") << false;
        QTest::newRow("pause after a slide") << true;
    }
    void heldClockStepsPauses()
    {
        QFETCH(bool, slideFirst);
        AnimationClock clock(50);
        clock.install();
        QObject target;
        target.setProperty("x", 0.0);
        QPropertyAnimation slide(&target, "x");
        slide.setDuration(800);
        slide.setEndValue(1.0);
        if (slideFirst) {
            slide.start();
            QTRY_VERIFY_WITH_TIMEOUT(slide.state() == QAbstractAnimation::Stopped, 1000);
        }
        clock.hold(true);
        QPauseAnimation pause(400);
        pause.start();
        clock.step(390);
        QCOMPARE(pause.state(), QAbstractAnimation::Running);
        // Real time does not move a held clock.
        QTest::qWait(50);
        QCOMPARE(pause.state(), QAbstractAnimation::Running);
        clock.step(10);
        QCOMPARE(pause.state(), QAbstractAnimation::Stopped);
        // Let go, it runs at its rate again: a slide of 800 ms ends in about 16 ms.
        clock.hold(false);
        QElapsedTimer t;
        t.start();
        slide.start();
        QTRY_VERIFY_WITH_TIMEOUT(slide.state() == QAbstractAnimation::Stopped, 2000);
        QVERIFY2(t.elapsed() < 400, qPrintable(QString::number(t.elapsed())));
        clock.uninstall();
    }
};

QTEST_MAIN(TestAnimationClock)
#include "tst_animationclock.moc"
