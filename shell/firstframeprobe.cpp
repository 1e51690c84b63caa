#include "firstframeprobe.h"

#include <QEvent>
#include <cstdio>

void FirstFrameProbe::watch(QObject* widget)
{
    widget->installEventFilter(new FirstFrameProbe(widget));
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        std::fputs("first frame\n", stderr);
        std::fflush(stderr);
        watched->removeEventFilter(this);
        deleteLater();
    }
    return false;
}
