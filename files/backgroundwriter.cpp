#include "backgroundwriter.h"

#include "atomicfile.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QHash>
#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// What the writer's thread and the owner share. Held by both, so a thread left to finish a
// stuck write after the owner is gone still has it.
struct BackgroundWriter::Shared {
    struct Job {
        quint64 id;
        Kind kind;
        QString path; // the file written, removed, or the new name
        QString from; // a rename's old name, a copy's source
        QByteArray bytes;
        qint64 maxSize; // a copy's limit
    };
    struct Outcome {
        quint64 id;
        bool ok;
        QString error;
    };

    std::mutex mutex;
    std::condition_variable wake;     // a job came, or the owner leaves
    std::condition_variable finished; // a job ended
    std::deque<Job> jobs;
    std::vector<Outcome> outcomes;
    bool running = false; // a job is being written
    QString runningPath;
    bool leaving = false;
    // Told of each ended job, while the owner lives; set and cleared under the mutex.
    BackgroundWriter* owner = nullptr;
    QHash<quint64, Done> callbacks; // owner's thread only
    quint64 nextId = 1;             // owner's thread only

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return leaving || !jobs.empty(); });
            if (jobs.empty())
                return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            runningPath = job.path;
            lock.unlock();
            QString error;
            bool ok = false;
            switch (job.kind) {
            case Kind::Write:
                ok = AtomicFile::write(job.path, job.bytes, &error);
                break;
            case Kind::Rename:
                ok = AtomicFile::rename(job.from, job.path, &error);
                break;
            case Kind::Remove:
                ok = AtomicFile::remove(job.path, &error);
                break;
            case Kind::Copy:
                ok = AtomicFile::copy(job.from, job.path, job.maxSize, &error);
                break;
            }
            lock.lock();
            running = false;
            runningPath.clear();
            outcomes.push_back({job.id, ok, error});
            finished.notify_all();
            if (owner)
                QMetaObject::invokeMethod(
                    owner, [o = owner] { o->deliver(); }, Qt::QueuedConnection);
        }
    }
};

namespace
{
std::atomic<int> g_exitWaitMs{BackgroundWriter::kExitWaitMs};
std::atomic<int> g_callWaitMs{BackgroundWriter::kCallWaitMs};
} // namespace

int BackgroundWriter::exitWaitMs()
{
    return g_exitWaitMs.load();
}

int BackgroundWriter::callWaitMs()
{
    return g_callWaitMs.load();
}

void BackgroundWriter::setWaitBounds(int exitMs, int callMs)
{
    g_exitWaitMs.store(exitMs > 0 ? exitMs : kExitWaitMs);
    g_callWaitMs.store(callMs > 0 ? callMs : kCallWaitMs);
}

BackgroundWriter::BackgroundWriter(QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    std::thread([shared = m_shared] { shared->run(); }).detach();
}

BackgroundWriter::~BackgroundWriter()
{
    if (!waitForIdle(exitWaitMs())) {
        // Each file keeps its old or its new content, whole; which one the disk decides.
        for (const QString& path : unfinished())
            qWarning().noquote() << "Not saved, the disk did not answer in time:" << path;
    }
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Posted calls of deliver() still queued go with this object.
    m_shared->owner = nullptr;
    m_shared->leaving = true;
    m_shared->wake.notify_all();
}

void BackgroundWriter::write(const QString& path, const QByteArray& bytes, Done done)
{
    add(Kind::Write, path, QString(), bytes, std::move(done));
}

void BackgroundWriter::rename(const QString& from, const QString& to, Done done)
{
    add(Kind::Rename, to, from, QByteArray(), std::move(done));
}

void BackgroundWriter::remove(const QString& path, Done done)
{
    add(Kind::Remove, path, QString(), QByteArray(), std::move(done));
}

void BackgroundWriter::copy(const QString& source, const QString& target, qint64 maxSize, Done done)
{
    add(Kind::Copy, target, source, QByteArray(), std::move(done), maxSize);
}

void BackgroundWriter::add(Kind kind, const QString& path, const QString& from,
                           const QByteArray& bytes, Done done, qint64 maxSize)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    const quint64 id = m_shared->nextId++;
    m_shared->callbacks.insert(id, std::move(done));
    m_shared->jobs.push_back({id, kind, path, from, bytes, maxSize});
    ++m_untold;
    m_shared->wake.notify_all();
}

bool BackgroundWriter::waitForIdle(int timeoutMs)
{
    m_stuck = !waitAndDeliver(timeoutMs);
    return !m_stuck;
}

void BackgroundWriter::catchUp(int timeoutMs)
{
    waitAndDeliver(timeoutMs);
}

bool BackgroundWriter::waitAndDeliver(int timeoutMs)
{
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        // A write that did not end within an earlier wait is not waited for twice.
        const int wait = m_stuck && m_shared->outcomes.empty() ? 0 : qMax(0, timeoutMs);
        m_shared->finished.wait_for(lock, std::chrono::milliseconds(wait), [this] {
            return m_shared->jobs.empty() && !m_shared->running;
        });
    }
    deliver();
    return m_untold == 0;
}

bool BackgroundWriter::writeOut(const std::function<void()>& start,
                                const std::function<bool()>& unwritten)
{
    const QDeadlineTimer deadline(exitWaitMs());
    for (int round = 0; round < 2 && unwritten(); ++round) {
        start();
        if (!waitForIdle(int(qMax<qint64>(0, deadline.remainingTime()))))
            break;
    }
    return !unwritten();
}

BackgroundWriter::Done BackgroundWriter::track(const std::shared_ptr<Outcome>& outcome, Done then)
{
    ++outcome->unended;
    return [outcome, then](bool ok, const QString& error) {
        --outcome->unended;
        if (!ok && outcome->ok) {
            outcome->ok = false;
            outcome->error = error;
        }
        if (then)
            then(ok, error);
    };
}

bool BackgroundWriter::await(const std::shared_ptr<Outcome>& outcome, int timeoutMs)
{
    waitWithEvents([outcome] { return outcome->unended <= 0; },
                   timeoutMs < 0 ? callWaitMs() : timeoutMs);
    outcome->waiting = false;
    return outcome->ok;
}

bool BackgroundWriter::isBusy() const
{
    return m_untold > 0;
}

QStringList BackgroundWriter::unfinished() const
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    QStringList paths;
    if (m_shared->running)
        paths << m_shared->runningPath;
    for (const Shared::Job& job : m_shared->jobs)
        paths << job.path;
    return paths;
}

void BackgroundWriter::deliver()
{
    std::vector<Shared::Outcome> ended;
    QList<Done> callbacks;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        ended.swap(m_shared->outcomes);
        for (const Shared::Outcome& o : ended)
            callbacks.append(m_shared->callbacks.take(o.id));
    }
    m_untold -= int(ended.size());
    if (!ended.empty())
        m_stuck = false;
    // Outside the lock: a callback may ask for the next write.
    for (size_t i = 0; i < ended.size(); ++i) {
        if (callbacks.at(int(i)))
            callbacks.at(int(i))(ended[i].ok, ended[i].error);
    }
    if (!ended.empty())
        emit delivered();
}

bool BackgroundWriter::waitWithEvents(const std::function<bool()>& ended, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!ended()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        connect(this, &BackgroundWriter::delivered, &loop, &QEventLoop::quit);
        QTimer::singleShot(int(qMax<qint64>(1, deadline.remainingTime())), &loop,
                           &QEventLoop::quit);
        // Input waits for the operation's end: a second click would otherwise start another
        // operation inside this one.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}
