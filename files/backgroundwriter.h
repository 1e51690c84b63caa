#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Writes whole files through AtomicFile on a thread of its own, so the window's thread never
// waits for a disk: one file replacement costs two fsyncs, which a slow or busy disk can
// stretch to a good part of a second.
//
// Writes run one at a time, in the order they were asked for, so two writes of one file land
// in that order. Each write's outcome comes back on the thread that owns the writer: from its
// event loop, or at once from waitForIdle(), whichever is first; never twice.
//
// The destructor waits (at most exitWaitMs()) for the writes asked for; those still not done
// then (a disk that stopped answering) are left to finish on their own, their outcome is not
// told, and each file they were for is named in the log as not saved.
class BackgroundWriter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kExitWaitMs = 5000;
    // How long an operation of the user waits (handling events) for its own write to tell
    // how it went, before it returns as if done and leaves the outcome to be told later.
    static constexpr int kCallWaitMs = 2000;
    // The bounds in force: kExitWaitMs and kCallWaitMs, unless a test has set others so that
    // it does not wait out the whole of them on a disk it holds. Read on the owner's thread.
    static int exitWaitMs();
    static int callWaitMs();
    // For tests: the bounds used from now on; 0 for either puts its constant back.
    static void setWaitBounds(int exitMs, int callMs);

    using Done = std::function<void(bool ok, const QString& error)>;

    explicit BackgroundWriter(QObject* parent = nullptr);
    ~BackgroundWriter() override;

    // Replaces (or creates) `path` with `bytes` off this thread; `done` (may be empty) gets the
    // outcome on this thread.
    void write(const QString& path, const QByteArray& bytes, Done done);
    // Gives the file `from` the name `to` (AtomicFile::rename), in turn with the writes.
    void rename(const QString& from, const QString& to, Done done);
    // Removes the file `path` (AtomicFile::remove), in turn with the writes.
    void remove(const QString& path, Done done);
    // Replaces (or creates) `target` with a byte copy of `source` (AtomicFile::copy, refused
    // above maxSize bytes), in turn with the writes: the copy reads what the writes asked for
    // before it left in `source`.
    void copy(const QString& source, const QString& target, qint64 maxSize, Done done);

    // Waits at most timeoutMs for every write asked for so far, then tells the outcomes of
    // those that ended. True when none is left. Handles no events while it waits. Once a wait
    // has run out, later ones do not wait again until a write has ended: a disk that did not
    // answer for that long is not waited for twice.
    bool waitForIdle(int timeoutMs);
    // Waits at most timeoutMs for the writes asked for so far and tells the outcomes of those
    // that ended, so that what already failed is known before something else is told; not
    // at all after a wait that ran out (see waitForIdle()).
    void catchUp(int timeoutMs);
    // Runs the event loop (timers and drawing go on; the user's input waits for the end)
    // until `ended` says so, looking again after each outcome told, or until timeoutMs have
    // passed; whether it ended. For an operation that tells its own outcome.
    bool waitWithEvents(const std::function<bool()>& ended, int timeoutMs);
    // Writes out what a store holds unwritten: runs `start` (which asks for the writes of
    // what is not yet on disk) and waits for them, all within exitWaitMs(); a change made
    // while its file was being written waits for that write, so `start` runs once more when
    // `unwritten` still says so. True when `unwritten` says nothing is left.
    bool writeOut(const std::function<void()>& start, const std::function<bool()>& unwritten);
    // How the jobs of one operation went, for an operation that waits for them (await()).
    struct Outcome {
        int unended = 0;     // jobs not yet ended
        bool ok = true;      // none failed
        QString error;       // why the first failure failed
        bool waiting = true; // the operation still waits: a failure after its wait is told apart
    };
    // The outcome callback of one more job of `outcome`; `then` (may be empty) runs after it
    // with the job's result.
    static Done track(const std::shared_ptr<Outcome>& outcome, Done then = {});
    // Runs the event loop (waitWithEvents()) until every job of `outcome` has ended, at most
    // timeoutMs (negative: callWaitMs()); false when one failed, true when all were done or
    // some are still on their way.
    bool await(const std::shared_ptr<Outcome>& outcome, int timeoutMs = -1);
    // Whether a write was asked for and its outcome not yet told.
    bool isBusy() const;
    // The files of the writes (renames: the new name) not yet ended, in the order asked.
    QStringList unfinished() const;

signals:
    // Outcomes were told.
    void delivered();

private:
    struct Shared;
    enum class Kind { Write, Rename, Remove, Copy };
    void add(Kind kind, const QString& path, const QString& from, const QByteArray& bytes,
             Done done, qint64 maxSize = -1);
    // Tells the outcomes of the writes that ended.
    void deliver();
    // Waits at most timeoutMs for the writes asked for (none after a wait that ran out), then
    // tells the outcomes of those that ended; whether none is left.
    bool waitAndDeliver(int timeoutMs);

    std::shared_ptr<Shared> m_shared;
    int m_untold = 0;
    // The last wait ended with writes still running, and none has ended since.
    bool m_stuck = false;
};
