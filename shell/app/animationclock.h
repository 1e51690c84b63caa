#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>
#include <QElapsedTimer>

// The clock of every animation of the process, run `rate` times as fast as the real one:
// an animation of 800 ms is over after 800 / rate ms. Tests install one to step through the
// scene's slides and fades without waiting for them at a user's pace. The documents' Timers
// go by this clock too while any animation runs (Qt drives both from it) and by the real
// one while none does, which can hold a Timer back for about as long as the animations ran
// ahead: a test that holds a Timer to the real clock runs without this clock. C++ timers
// always keep the real clock.
class AnimationClock : public QAnimationDriver
{
public:
    explicit AnimationClock(qreal rate, QObject* parent = nullptr);

    qint64 elapsed() const override;

    // Installs a clock of the rate that the variable Q7_ANIMATION_RATE names (a number above
    // 0), else `fallback` when it is above 0; without either the real clock stays. The rate
    // in force (1 for the real clock).
    static qreal installFromEnvironment(qreal fallback = 0);

protected:
    void start() override;
    void stop() override;
    void timerEvent(QTimerEvent* event) override;

private:
    qreal m_rate;
    QElapsedTimer m_clock;
    QBasicTimer m_ticks;
};
