#pragma once

#include <QObject>

// Says on stderr when a widget is first painted ("first frame") with something to see (for
// a QQuickWidget: its scene showing), for start-up measurements (bench/bench_startup).
// Installed only when Q7_STARTUP_PROBE is set.
class FirstFrameProbe : public QObject
{
    Q_OBJECT
public:
    // Watches `widget`; deletes itself after the first paint.
    static void watch(QObject* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
