#include "tellqueue.h"

#include <QList>
#include <QTimer>
#include <algorithm>

namespace
{

struct Told {
    std::function<void()> show;
    // Told at the end of an operation (tell()), rather than by code that failed in the
    // middle of something (tellLater()).
    bool atEnd;
};

int holds = 0;
bool showing = false;
bool posted = false;
QList<Told> waiting;
std::function<void()> catchingUp;

void showWaiting()
{
    if (holds > 0 || showing)
        return;
    showing = true;
    // A box runs the event loop: what is told while it is open joins the end of the list,
    // and an operation started there holds the rest until it ends.
    while (!waiting.isEmpty() && holds == 0) {
        const Told told = waiting.takeFirst();
        told.show();
    }
    showing = false;
}

// Shows what waits once the event loop runs again, outside whatever runs now (the handler of
// a click that calls the view several times).
void post()
{
    if (posted)
        return;
    posted = true;
    QTimer::singleShot(0, [] {
        posted = false;
        showWaiting();
    });
}

} // namespace

void TellQueue::hold()
{
    ++holds;
}

void TellQueue::release()
{
    if (holds == 0 || --holds > 0)
        return;
    // The operation told something itself: its boxes come now, after what was told before
    // them. Otherwise what waits is left to the event loop.
    if (std::any_of(waiting.cbegin(), waiting.cend(), [](const Told& t) { return t.atEnd; }))
        showWaiting();
    else if (!waiting.isEmpty())
        post();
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
    waiting.append({std::move(show), true});
    showWaiting();
}

void TellQueue::tellLater(std::function<void()> show)
{
    waiting.append({std::move(show), false});
    post();
}
