#include "backgroundwriter.h"

#include "atomicfile.h"

#include <QDebug>
#include <QHash>
#include <QMetaObject>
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
        QString path;
        QByteArray bytes;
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
            lock.unlock();
            QString error;
            const bool ok = AtomicFile::write(job.path, job.bytes, &error);
            lock.lock();
            running = false;
            outcomes.push_back({job.id, ok, error});
            finished.notify_all();
            if (owner)
                QMetaObject::invokeMethod(
                    owner, [o = owner] { o->deliver(); }, Qt::QueuedConnection);
        }
    }
};

BackgroundWriter::BackgroundWriter(QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    std::thread([shared = m_shared] { shared->run(); }).detach();
}

BackgroundWriter::~BackgroundWriter()
{
    // A write that did not end within an earlier wait is not waited for twice.
    if (!waitForIdle(m_stuck ? 0 : kExitWaitMs))
        qWarning() << "Settings writes still running at exit; their files keep their old or "
                      "new content, whole";
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Posted calls of deliver() still queued go with this object.
    m_shared->owner = nullptr;
    m_shared->leaving = true;
    m_shared->wake.notify_all();
}

void BackgroundWriter::write(const QString& path, const QByteArray& bytes, Done done)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    const quint64 id = m_shared->nextId++;
    m_shared->callbacks.insert(id, std::move(done));
    m_shared->jobs.push_back({id, path, bytes});
    ++m_untold;
    m_shared->wake.notify_all();
}

bool BackgroundWriter::waitForIdle(int timeoutMs)
{
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        m_shared->finished.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)), [this] {
            return m_shared->jobs.empty() && !m_shared->running;
        });
    }
    deliver();
    m_stuck = m_untold > 0;
    return !m_stuck;
}

bool BackgroundWriter::isBusy() const
{
    return m_untold > 0;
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
}
