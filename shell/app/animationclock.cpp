#include "animationclock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimerEvent>

namespace
{
// One frame of a 60 Hz screen, the step of Qt's own animation clock.
constexpr int kTickMs = 16;

QPointer<AnimationClock> g_installed;
} // namespace

AnimationClock::AnimationClock(qreal rate, QObject* parent) : QAnimationDriver(parent), m_rate(rate)
{
}

qint64 AnimationClock::elapsed() const
{
    if (!isRunning())
        return 0;
    return qint64(m_before + (m_held ? 0 : qreal(m_clock.elapsed()) * m_rate));
}

void AnimationClock::hold(bool held)
{
    if (held == m_held)
        return;
    if (held) {
        m_before = qreal(elapsed());
        m_held = true;
        m_keepOnClock.start();
        // Qt starts the clock for it from the event loop (see step()); a step right after
        // this counts from here.
        for (int i = 0; i < 3 && !isRunning(); ++i)
            QCoreApplication::sendPostedEvents();
    } else {
        m_clock.restart();
        m_held = false;
        m_keepOnClock.stop();
    }
}

void AnimationClock::step(int ms)
{
    // Animations and Timers started since the last tick join Qt's running ones from the
    // event loop, through a queued call within a queued call: they take part in this step.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    if (ms > 0)
        m_before += ms;
    if (isRunning())
        advance();
    // A Timer that ended tells so through the event loop.
    QCoreApplication::sendPostedEvents();
}

void AnimationClock::start()
{
    m_before = 0;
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
    g_installed = clock;
    return rate;
}

AnimationClock* AnimationClock::installed()
{
    return g_installed.data();
}
