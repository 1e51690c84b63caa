#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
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
// The destructor waits (at most kExitWaitMs) for the writes asked for; one that is still
// stuck then (a disk that stopped answering) is left to finish on its own, and its outcome is
// not told.
class BackgroundWriter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kExitWaitMs = 5000;

    using Done = std::function<void(bool ok, const QString& error)>;

    explicit BackgroundWriter(QObject* parent = nullptr);
    ~BackgroundWriter() override;

    // Replaces (or creates) `path` with `bytes` off this thread; `done` (may be empty) gets the
    // outcome on this thread.
    void write(const QString& path, const QByteArray& bytes, Done done);

    // Waits at most timeoutMs for every write asked for so far, then tells the outcomes of
    // those that ended. True when none is left. Handles no events while it waits.
    bool waitForIdle(int timeoutMs);
    // Whether a write was asked for and its outcome not yet told.
    bool isBusy() const;

private:
    struct Shared;
    // Tells the outcomes of the writes that ended.
    void deliver();

    std::shared_ptr<Shared> m_shared;
    int m_untold = 0;
    // The last wait ended with writes still running, and none has ended since.
    bool m_stuck = false;
};
