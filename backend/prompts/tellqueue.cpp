#include "tellqueue.h"

#include <QList>
#include <QTimer>

namespace
{

int holds = 0;
bool showing = false;
bool posted = false;
QList<std::function<void()>> waiting;
std::function<void()> catchingUp;

void showWaiting()
{
    if (holds > 0 || showing)
        return;
    showing = true;
    // A box runs the event loop: what is told while it is open joins the end of the list,
    // and an operation started there holds the rest until it ends.
    while (!waiting.isEmpty() && holds == 0) {
        const std::function<void()> show = waiting.takeFirst();
        show();
    }
    showing = false;
}

} // namespace

void TellQueue::hold()
{
    ++holds;
}

void TellQueue::release()
{
    if (holds > 0 && --holds == 0)
        showWaiting();
}

bool TellQueue::held()
{
    return holds > 0;
}

void TellQueue::setCatchUp(std::function<void()> catchUp)
{
    catchingUp = std::move(catchUp);
}

void TellQueue::tell(std::function<void()> show)
{
    if (catchingUp)
        catchingUp();
    waiting.append(std::move(show));
    showWaiting();
}

void TellQueue::tellLater(std::function<void()> show)
{
    waiting.append(std::move(show));
    if (posted)
        return;
    posted = true;
    QTimer::singleShot(0, [] {
        posted = false;
        showWaiting();
    });
}
