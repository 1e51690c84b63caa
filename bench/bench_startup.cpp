// Start-up of the configurator against the floor, side by side in one run: the time from
// starting the process to its first painted frame with the scene showing (the configurator's
// scene starts hidden and shows when its start-up sequence begins), and its resident memory
// 1 s later, for
// `q7config --demo` (the whole scene on the virtual mouse) and for bench_barewindow (a bare
// window holding one QQuickWidget). Needs a display: run it under xvfb-run, e.g.
//   xvfb-run -a build/bench/bench_startup [runs]
// Targets: start-up within 1.2 x the floor, resident memory at most 60 MB.
#include <QCoreApplication>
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
    double rssMb = -1;
};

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

Sample runOnce(const QString& program, const QStringList& args)
{
    Sample s;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("Q7_STARTUP_PROBE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return s;
    QByteArray err;
    while (t.elapsed() < 15000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(5);
        err += p.readAllStandardError();
        if (err.contains("first frame")) {
            s.firstFrameMs = t.nsecsElapsed() / 1e6;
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

void report(const char* what, std::vector<Sample> samples)
{
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.firstFrameMs < b.firstFrameMs; });
    double rss = 0;
    for (const Sample& s : samples)
        rss = std::max(rss, s.rssMb);
    std::printf("  %-34s first frame: median %7.1f ms (min %7.1f, max %7.1f); resident %6.1f MB\n",
                what, samples[samples.size() / 2].firstFrameMs, samples.front().firstFrameMs,
                samples.back().firstFrameMs, rss);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString configurator = dir + QStringLiteral("/../q7config");
    const QString floor = dir + QStringLiteral("/bench_barewindow");
    std::vector<Sample> full, bare;
    for (int i = 0; i < runs; ++i) {
        full.push_back(runOnce(configurator, {QStringLiteral("--demo")}));
        bare.push_back(runOnce(floor, {}));
        if (full.back().firstFrameMs < 0 || bare.back().firstFrameMs < 0) {
            std::printf("a program did not show its window\n");
            return 1;
        }
    }
    std::printf("start-up, %d runs each, alternating:\n", runs);
    report("q7config --demo (whole scene)", full);
    report("bare window with one QQuickWidget", bare);
    auto median = [](std::vector<Sample> v) {
        std::sort(v.begin(), v.end(),
                  [](const Sample& a, const Sample& b) { return a.firstFrameMs < b.firstFrameMs; });
        return v[v.size() / 2].firstFrameMs;
    };
    std::printf("  ratio of medians %.2f (target <= 1.2)\n", median(full) / median(bare));
    return 0;
}
