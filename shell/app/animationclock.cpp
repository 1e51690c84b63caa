#include "animationclock.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace
{
// One frame of a 60 Hz screen, the step of Qt's own animation clock.
constexpr int kTickMs = 16;
} // namespace

AnimationClock::AnimationClock(qreal rate, QObject* parent) : QAnimationDriver(parent), m_rate(rate)
{
}

qint64 AnimationClock::elapsed() const
{
    return isRunning() ? qint64(qreal(m_clock.elapsed()) * m_rate) : 0;
}

void AnimationClock::start()
{
    m_clock.start();
    m_ticks.start(kTickMs, Qt::PreciseTimer, this);
    QAnimationDriver::start();
}

void AnimationClock::stop()
{
    m_ticks.stop();
    QAnimationDriver::stop();
}

void AnimationClock::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_ticks.timerId())
        advance();
    else
        QAnimationDriver::timerEvent(event);
}

qreal AnimationClock::installFromEnvironment(qreal fallback)
{
    bool ok = false;
    qreal rate = qEnvironmentVariable("Q7_ANIMATION_RATE").toDouble(&ok);
    if (!ok || !(rate > 0))
        rate = fallback;
    if (!(rate > 0) || rate == 1)
        return 1;
    // Owned by the application, so it outlives every animation.
    auto* clock = new AnimationClock(rate, QCoreApplication::instance());
    clock->install();
    return rate;
}
