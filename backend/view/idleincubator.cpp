#include "idleincubator.h"

#include <malloc.h>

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
    else
        // Making objects leaves much freed memory in the allocator's pools (of every thread
        // that loaded their types); once they are made, what can go back to the system goes.
        malloc_trim(0);
}
