#include "firstframeprobe.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <cstdio>

void FirstFrameProbe::watch(QObject* widget)
{
    widget->installEventFilter(new FirstFrameProbe(widget));
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event)
{
    // The scene starts hidden and shows when its start-up sequence begins: the first frame
    // that counts is the first one painted with it showing.
    const auto* view = qobject_cast<QQuickWidget*>(watched);
    const bool shows = !view || (view->rootObject() && view->rootObject()->isVisible());
    if (event->type() == QEvent::Paint && shows) {
        std::fputs("first frame\n", stderr);
        std::fflush(stderr);
        watched->removeEventFilter(this);
        deleteLater();
    }
    return false;
}
