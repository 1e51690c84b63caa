// Start-up of the configurator against the floor, side by side in one run: the time from
// starting the process to its first painted frame with the scene showing (the configurator's
// scene starts hidden and shows when its start-up sequence begins), and its resident memory
// 1 s later, for
// `q7config --demo` (the whole scene on the virtual mouse) and for bench_barewindow (a bare
// window holding one QQuickWidget). Needs a display: run it under xvfb-run, e.g.
//   xvfb-run -a build/bench/bench_startup [runs [other q7config ...]]
// Besides the wall time it gives the processor time the process had used by its first
// frame (all its threads), which a busy machine disturbs far less; both programs say it with
// the mark (an older build that does not is looked up after the mark, which counts a few ms
// of what it did next). Last, it starts the
// configurator again with every device page and the settings panel opened once and gives
// its resident memory 1 s after the last one showed.
// Targets: start-up within 1.2 x the floor, resident memory at most 60 MB, at most 80 MB
// with everything opened once.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

struct Sample {
    double firstFrameMs = -1;
    double cpuMs = -1;
    double rssMb = -1;
};

// Processor time used so far by every thread of the process, from the scheduler's counts.
double cpuMs(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Runs `program` until it says `mark` on stderr ("first frame", or "all opened" after
// opening everything), then takes its resident memory 1 s later.
Sample runOnce(const QString& program, const QStringList& args,
               const QByteArray& mark = "first frame", const QString& probe = QStringLiteral("1"))
{
    Sample s;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("Q7_STARTUP_PROBE"), probe);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return s;
    QByteArray err;
    while (t.elapsed() < 30000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(5);
        err += p.readAllStandardError();
        if (const int at = err.indexOf(mark); at >= 0) {
            s.firstFrameMs = t.nsecsElapsed() / 1e6;
            // The figure the mark carries, taken at the mark; a program that says none (an
            // older build) is looked up now, which also counts what it did since.
            const int end = err.indexOf('\n', at);
            bool given = false;
            if (end > at)
                s.cpuMs =
                    err.mid(at + mark.size(), end - at - mark.size()).trimmed().toDouble(&given);
            if (!given)
                s.cpuMs = cpuMs(p.processId());
            break;
        }
    }
    if (s.firstFrameMs >= 0) {
        QThread::msleep(1000);
        s.rssMb = residentMb(p.processId());
    }
    p.kill();
    p.waitForFinished(3000);
    return s;
}

double median(std::vector<Sample> samples, double Sample::*field)
{
    std::sort(samples.begin(), samples.end(),
              [field](const Sample& a, const Sample& b) { return a.*field < b.*field; });
    return samples[samples.size() / 2].*field;
}

void report(const char* what, const std::vector<Sample>& samples)
{
    double lo = samples.front().firstFrameMs, hi = lo, rss = 0;
    for (const Sample& s : samples) {
        lo = std::min(lo, s.firstFrameMs);
        hi = std::max(hi, s.firstFrameMs);
        rss = std::max(rss, s.rssMb);
    }
    std::printf("  %-34s first frame: median %7.1f ms (min %7.1f, max %7.1f), processor %6.1f "
                "ms; resident %6.1f MB (median %6.1f)\n",
                what, median(samples, &Sample::firstFrameMs), lo, hi,
                median(samples, &Sample::cpuMs), rss, median(samples, &Sample::rssMb));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString floor = dir + QStringLiteral("/bench_barewindow");
    // The configurator of this build, then any other builds named on the command line
    // (an older build, to compare before and after in one run).
    QStringList configurators{dir + QStringLiteral("/../q7config")};
    for (int i = 2; i < argc; ++i)
        configurators << QString::fromLocal8Bit(argv[i]);

    std::vector<std::vector<Sample>> full(configurators.size());
    std::vector<Sample> bare;
    for (int i = 0; i < runs; ++i) {
        for (int c = 0; c < configurators.size(); ++c)
            full[c].push_back(runOnce(configurators[c], {QStringLiteral("--demo")}));
        bare.push_back(runOnce(floor, {}));
        bool shown = bare.back().firstFrameMs >= 0;
        for (const auto& samples : full)
            shown = shown && samples.back().firstFrameMs >= 0;
        if (!shown) {
            std::printf("a program did not show its window\n");
            return 1;
        }
    }
    std::printf("start-up, %d runs each, alternating:\n", runs);
    report("bare window with one QQuickWidget", bare);
    for (int c = 0; c < configurators.size(); ++c) {
        std::printf("  %s --demo:\n", qPrintable(configurators[c]));
        report("", full[c]);
        std::printf("  ratio of medians %.2f, processor time %.2f (target <= 1.2)\n",
                    median(full[c], &Sample::firstFrameMs) / median(bare, &Sample::firstFrameMs),
                    median(full[c], &Sample::cpuMs) / median(bare, &Sample::cpuMs));
    }
    std::vector<std::vector<Sample>> opened(configurators.size());
    for (int i = 0; i < runs; ++i) {
        for (int c = 0; c < configurators.size(); ++c) {
            opened[c].push_back(runOnce(configurators[c], {QStringLiteral("--demo")}, "all opened",
                                        QStringLiteral("pages")));
            if (opened[c].back().rssMb < 0) {
                std::printf("the configurator did not open everything\n");
                return 1;
            }
        }
    }
    std::printf("every device page and the settings panel opened once (target <= 80 MB):\n");
    for (int c = 0; c < configurators.size(); ++c) {
        const auto most =
            std::max_element(opened[c].begin(), opened[c].end(),
                             [](const Sample& a, const Sample& b) { return a.rssMb < b.rssMb; });
        std::printf("  %s: resident median %.1f MB, most %.1f MB\n", qPrintable(configurators[c]),
                    median(opened[c], &Sample::rssMb), most->rssMb);
    }
    return 0;
}
