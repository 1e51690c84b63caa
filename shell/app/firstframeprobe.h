#pragma once

#include <QObject>

// Says on stderr when a widget is first painted ("first frame") with something to see (for
// a QQuickWidget: its scene showing), for start-up measurements (bench/bench_startup).
// Installed only when Q7_STARTUP_PROBE is set. Its value chooses what follows the first
// frame:
//   "quit"  - the program ends at once (instruction counts of the start-up alone);
//   "pages" - every device page and the settings panel are opened once, one after the
//             other, and "all opened" is said when the last is on screen (the memory of a
//             program that has shown everything);
//   other   - nothing.
class FirstFrameProbe : public QObject
{
    Q_OBJECT
public:
    // Watches `widget`; deletes itself after the first paint (or after opening everything).
    static void watch(QObject* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    // Opens page `step` (0..3), then the settings panel (4), a second apart.
    void openNext(QObject* root, int step);
};
