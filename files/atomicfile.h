#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QFileDevice;
class QFileInfo;

// Replaces files without a window in which the old content is gone and the new one is not
// yet there: the new bytes go to a temporary file beside the target, are flushed to the disk
// and read back, and only a temporary file that holds exactly the new bytes is renamed over
// the target. On any failure (a full disk among them) the target keeps its old content, the
// temporary file is removed and the call returns false.
//
// A process killed in the middle of a write leaves its temporary file behind; the first write
// of a process into a folder removes such leftovers there (removeStaleTemporaries()).
class AtomicFile
{
public:
    // No size limit for copy().
    static constexpr qint64 kNoLimit = -1;

    // How bytes reach the temporary file: returns the count written, or -1. The default
    // writes to the file; tests put one in that fails the way a full disk does.
    using Writer = std::function<qint64(QFileDevice& file, const char* data, qint64 size)>;
    // Installs `writer` for every later write; an empty one restores the default.
    static void setWriter(Writer writer);

    // Replaces (or creates) target with a byte copy of source, which must be a plain file
    // (not a folder, pipe or device). A source larger than maxSize bytes is refused before
    // anything is written. On failure returns false and, when error is given, says why.
    static bool copy(const QString& source, const QString& target, qint64 maxSize = kNoLimit,
                     QString* error = nullptr);

    // Replaces (or creates) target with data.
    static bool write(const QString& target, const QByteArray& data, QString* error = nullptr);
    // Gives the file `from` the name `to` in the same folder, durably (the folder is flushed
    // after). Refused when `to` exists: a rename never replaces another file.
    static bool rename(const QString& from, const QString& to, QString* error = nullptr);
    // Removes the file at `path` durably; false when it cannot be removed (a missing file
    // included).
    static bool remove(const QString& path, QString* error = nullptr);

    // The steps that reach the disk, for tests that count them and see on which thread they
    // run: a file's bytes flushed, a name given (rename), a folder flushed, a file removed.
    enum class Step { FileSynced, Renamed, FolderSynced, Removed };
    // Called on the thread that made the step; installed for every later step, an empty one
    // removes it. Not to be changed while writes run.
    using StepWatcher = std::function<void(Step step, const QString& path)>;
    static void setStepWatcher(StepWatcher watcher);

    // How many files this process has replaced so far (each a temporary copy made durable and
    // renamed over its target), from any thread. Tests watch it so that batched writes stay
    // batched.
    static quint64 replacements();

    // Whether `file` is a temporary copy that a write of this program left behind: named as
    // this class names them (".<target>.q7tmp.<process id>.<six letters or digits>"), a plain
    // file, older than this process and made by a process that no longer runs (or by an
    // earlier one with this process's number). Nothing else is.
    static bool isStaleTemporary(const QFileInfo& file);
    // Removes the stale temporary copies in `folder` (isStaleTemporary()) and nothing else;
    // how many. Run by the first write of this process into a folder.
    static int removeStaleTemporaries(const QString& folder);
};
