/*
 * FirstFrame::after attaches a Watch to the view as its child. The Watch filters the view's events
 * and runs the work once, either from a zero timer queued after the first paint that showing()
 * accepts or from the boundMs timer, whichever fires first, and then deletes itself.
 */
#include "firstframe.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>
#include <utility>

namespace
{

class Watch : public QObject
{
public:
    Watch(QWidget* view, std::function<void()> work, int boundMs)
        : QObject(view), m_work(std::move(work))
    {
        view->installEventFilter(this);
        QTimer::singleShot(boundMs, this, [this] { finish(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The paint is about to be put on the screen: the work comes after it.
        if (event->type() == QEvent::Paint && FirstFrame::showing(watched))
            QTimer::singleShot(0, this, [this] { finish(); });
        return false;
    }

private:
    void finish()
    {
        // A later paint or the bound timer finds the work already taken and returns.
        if (!m_work)
            return;
        parent()->removeEventFilter(this);
        // The work is taken before it runs, so a re-entrant finish() does nothing, and deleteLater
        // keeps this object alive while the work runs.
        const std::function<void()> work = std::exchange(m_work, nullptr);
        deleteLater();
        work();
    }

    std::function<void()> m_work;
};

} // namespace

namespace FirstFrame
{

bool showing(const QObject* widget)
{
    const auto* view = qobject_cast<const QQuickWidget*>(widget);
    return !view || (view->rootObject() && view->rootObject()->isVisible());
}

void after(QWidget* view, std::function<void()> work, int boundMs)
{
    new Watch(view, std::move(work), boundMs);
}

} // namespace FirstFrame
