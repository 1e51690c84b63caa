#pragma once

#include <functional>

class QObject;
class QWidget;

// The first frame of the configurator's window: the first time its view is painted with the
// scene showing (the scene starts hidden and shows when its start-up sequence begins). What
// that frame does not need waits for it.
namespace FirstFrame
{

// Whether `widget` being painted now shows something: for a QQuickWidget, whether its
// scene's root item is visible; any other widget always does.
bool showing(const QObject* widget);

// Runs `work` once from the event loop, right after `view` has painted its first frame, or
// after `boundMs` should that frame not come (a window never exposed).
void after(QWidget* view, std::function<void()> work, int boundMs = 3000);

} // namespace FirstFrame
