#pragma once

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QBasicTimer>
#include <QElapsedTimer>

// The clock of every animation of the process, run `rate` times as fast as the real one:
// an animation of 800 ms is over after 800 / rate ms. Tests install one to step through the
// scene's slides and fades without waiting for them at a user's pace. The documents' Timers
// go by this clock too while any animation runs (Qt drives both from it) and by the real
// one while none does, which can hold a Timer back for about as long as the animations ran
// ahead: Qt then waits for the Timers on a timer of its own and reads the real clock,
// without the lead this clock has taken. A test that holds a Timer to exact times holds
// this clock (hold()) and moves it on by step(): while held, Timers go by this clock alone.
// C++ timers always keep the real clock.
class AnimationClock : public QAnimationDriver
{
    Q_OBJECT

public:
    explicit AnimationClock(qreal rate, QObject* parent = nullptr);

    qint64 elapsed() const override;

    // Holds the clock (time then moves only by step()) or lets it run at its rate again.
    // While held, an animation without end keeps Qt on this clock when only Timers run.
    Q_INVOKABLE void hold(bool held);
    // Moves the clock on by `ms` at once, and runs what falls due by then: the animations'
    // new values, and the Timers that end, with what they started.
    Q_INVOKABLE void step(int ms);

    // Installs a clock of the rate that the variable Q7_ANIMATION_RATE names (a number above
    // 0), else `fallback` when it is above 0; without either the real clock stays. The rate
    // in force (1 for the real clock).
    static qreal installFromEnvironment(qreal fallback = 0);
    // The clock installFromEnvironment() installed, or null.
    static AnimationClock* installed();

protected:
    void start() override;
    void stop() override;
    void timerEvent(QTimerEvent* event) override;

private:
    // Runs until stopped and changes nothing.
    class Endless : public QAbstractAnimation
    {
    public:
        int duration() const override { return -1; }

    protected:
        void updateCurrentTime(int) override {}
    };

    qreal m_rate;
    // Animation time before the current stretch of real time, steps included.
    qreal m_before = 0;
    bool m_held = false;
    QElapsedTimer m_clock;
    QBasicTimer m_ticks;
    Endless m_keepOnClock;
};
