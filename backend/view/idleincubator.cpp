#include "idleincubator.h"

IdleIncubator::IdleIncubator(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kPauseMs);
    connect(&m_timer, &QTimer::timeout, this, &IdleIncubator::slice);
}

void IdleIncubator::incubatingObjectCountChanged(int count)
{
    if (count > 0 && !m_timer.isActive())
        m_timer.start();
}

void IdleIncubator::slice()
{
    incubateFor(kSliceMs);
    if (incubatingObjectCount() > 0)
        m_timer.start();
}
