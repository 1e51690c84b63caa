#pragma once

#include <QAnimationDriver>
#include <QBasicTimer>
#include <QElapsedTimer>

// The clock of every animation of the process, run `rate` times as fast as the real one:
// an animation of 800 ms is over after 800 / rate ms. Timers keep the real clock, so what a
// timer bounds (a lock's countdown, a preload's slices) is unchanged. Tests install one to
// step through the scene's slides and fades without waiting for them at a user's pace.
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
