#include "firstframeprobe.h"
#include "firstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace
{

// Kept out of line, so a profiler can be told to take its figures when the mark is said
// (valgrind --tool=callgrind --dump-before='*firstFrameMark*'). The mark carries the
// processor time all threads of the process have used up to it, in ms: a reader that looked
// it up afterwards would count the work that follows the mark too. One write, so a reader
// never sees the mark without its figure.
Q_NEVER_INLINE void firstFrameMark(const char* what)
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    char line[96];
    std::snprintf(line, sizeof line, "%s %.2f\n", what, used.tv_sec * 1e3 + used.tv_nsec / 1e6);
    std::fputs(line, stderr);
    std::fflush(stderr);
}

// Time the start-up sequence and each page's slide need before the next step (ms).
constexpr int kStartUpMs = 4000;
constexpr int kStepMs = 1000;

} // namespace

void FirstFrameProbe::watch(QObject* widget)
{
    widget->installEventFilter(new FirstFrameProbe(widget));
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event)
{
    // The scene starts hidden and shows when its start-up sequence begins: the first frame
    // that counts is the first one painted with it showing.
    const auto* view = qobject_cast<QQuickWidget*>(watched);
    if (event->type() == QEvent::Paint && FirstFrame::showing(watched)) {
        firstFrameMark("first frame");
        watched->removeEventFilter(this);
        const QByteArray mode = qgetenv("Q7_STARTUP_PROBE");
        if (mode == "quit") {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            deleteLater();
        } else if (mode == "pages" && view && view->rootObject()) {
            QObject* root = view->rootObject();
            QTimer::singleShot(kStartUpMs, this, [this, root] { openNext(root, 0); });
        } else {
            deleteLater();
        }
    }
    return false;
}

void FirstFrameProbe::openNext(QObject* root, int step)
{
    if (step < 4) {
        if (QObject* area = root->findChild<QObject*>(QStringLiteral("pageArea")))
            QMetaObject::invokeMethod(area, "show", Q_ARG(QVariant, step));
    } else if (step == 4) {
        if (QObject* bar = root->findChild<QObject*>(QStringLiteral("upItem")))
            bar->setProperty("isGlobalSettingSelect", true);
    } else {
        firstFrameMark("all opened");
        deleteLater();
        return;
    }
    QTimer::singleShot(kStepMs, this, [this, root, step] { openNext(root, step + 1); });
}
