#include "atomicfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace
{

std::atomic<quint64> replaced{0};

// When this process began (taken as its libraries load): a temporary copy older than that
// cannot belong to a write of this process.
const qint64 kProcessStartMs = QDateTime::currentMSecsSinceEpoch();

// The temporary copy of "name" is ".name.q7tmp.<pid>.XXXXXX": hidden, beside its target, and
// marked with the writing process, so a copy left by a process that was killed mid-write can
// be told from anything else in the folder (a user's own hidden files included).
const QString kTemporaryMark = QStringLiteral(".q7tmp.");

// The longest file name, in bytes, of the usual file systems.
constexpr int kMaxNameBytes = 255;

QString temporaryTemplate(const QFileInfo& target)
{
    const QString suffix = kTemporaryMark + QString::number(QCoreApplication::applicationPid()) +
                           QStringLiteral(".XXXXXX");
    // The copy's name fits wherever its target's does: a long target name is shortened in it.
    const int room = kMaxNameBytes - 1 - int(QFile::encodeName(suffix).size());
    QString name = target.fileName();
    while (QFile::encodeName(name).size() > room)
        name.chop(1);
    if (!name.isEmpty() && name.at(name.size() - 1).isHighSurrogate())
        name.chop(1);
    return target.absolutePath() + QStringLiteral("/.") + name + suffix;
}

// Whether process `pid` is running (or might be: one we may not signal counts as running).
bool processRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
#else
    Q_UNUSED(pid);
    return true;
#endif
}

AtomicFile::Writer& writer()
{
    static AtomicFile::Writer w;
    return w;
}

AtomicFile::StepWatcher& stepWatcher()
{
    static AtomicFile::StepWatcher w;
    return w;
}

void stepped(AtomicFile::Step step, const QString& path)
{
    if (stepWatcher())
        stepWatcher()(step, path);
}

qint64 writeBytes(QFileDevice& file, const char* data, qint64 size)
{
    return writer() ? writer()(file, data, size) : file.write(data, size);
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The bytes reach the disk before the rename makes them the target's: otherwise a crash
// right after could leave an empty target in place of the old one.
bool syncToDisk(QFileDevice& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    const bool ok = ::fsync(file.handle()) == 0;
#else
    const bool ok = true;
#endif
    stepped(AtomicFile::Step::FileSynced, file.fileName());
    return ok;
}

void syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
    stepped(AtomicFile::Step::FolderSynced, folder);
}

// Whether the file at `path` holds exactly `data`, read back from the file system.
bool holdsExactly(const QString& path, const QByteArray& data)
{
    QFile check(path);
    if (!check.open(QIODevice::ReadOnly) || check.size() != data.size())
        return false;
    return check.read(data.size() + 1) == data;
}

// QSettings keeps parsed files in a process-wide cache and re-reads one only when its
// modification time or size changed. A replacement written in the same millisecond as the
// file it replaces, with the same size, would go unnoticed, so its time is moved past the
// old one.
void ensureNewerThan(const QString& target, const QDateTime& oldTime)
{
    if (!oldTime.isValid())
        return;
    const QDateTime newTime = QFileInfo(target).lastModified();
    if (newTime > oldTime)
        return;
    QFile file(target);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
}

bool replace(const QString& temporary, const QString& target)
{
#ifdef Q_OS_UNIX
    // rename() replaces the target in one step; QFile::rename refuses an existing one.
    return std::rename(QFile::encodeName(temporary).constData(),
                       QFile::encodeName(target).constData()) == 0;
#elif defined(Q_OS_WIN)
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(temporary).utf16()),
                       reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(target).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return QFile::rename(temporary, target);
#endif
}

QMutex sweptMutex;
QSet<QString> sweptFolders; // under sweptMutex

// Each folder is swept once per process, by its first write.
void sweepOnce(const QString& folder)
{
    {
        QMutexLocker lock(&sweptMutex);
        if (sweptFolders.contains(folder))
            return;
        sweptFolders.insert(folder);
    }
    AtomicFile::removeStaleTemporaries(folder);
}

} // namespace

bool AtomicFile::isStaleTemporary(const QFileInfo& file)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.q7tmp\\.([0-9]{1,10})\\.[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = pattern.match(file.fileName());
    // Only plain files: a link or a folder of that name is someone else's.
    if (!match.hasMatch() || file.isSymLink() || !file.isFile())
        return false;
    const qint64 pid = match.captured(1).toLongLong();
    const qint64 modified = file.lastModified().toMSecsSinceEpoch();
    if (pid == QCoreApplication::applicationPid()) {
        // An earlier process with this number; a second of margin, as the file system's
        // clock may run a little behind ours.
        return modified < kProcessStartMs - 1000;
    }
    // A write still running in another process keeps its copy.
    return modified < kProcessStartMs && !processRuns(pid);
}

int AtomicFile::removeStaleTemporaries(const QString& folder)
{
    int removed = 0;
    QDirIterator it(folder, {QStringLiteral(".*") + kTemporaryMark + QStringLiteral("*")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        if (!isStaleTemporary(it.fileInfo()))
            continue;
        if (QFile::remove(it.filePath())) {
            qInfo().noquote() << "Removed a copy left by an interrupted write:" << it.filePath();
            ++removed;
        }
    }
    return removed;
}

quint64 AtomicFile::replacements()
{
    return replaced.load();
}

void AtomicFile::setStepWatcher(StepWatcher w)
{
    stepWatcher() = std::move(w);
}

void AtomicFile::setWriter(Writer w)
{
    writer() = std::move(w);
}

bool AtomicFile::copy(const QString& source, const QString& target, qint64 maxSize, QString* error)
{
    // Only plain files: opening a pipe would wait for a writer that may never come, and a
    // device such as /dev/zero never ends.
    if (!QFileInfo(source).isFile())
        return fail(error, QStringLiteral("cannot read %1: not a plain file").arg(source));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    // Checked on the bytes read as well as by size(): a file that grows while it is read is
    // refused when the bytes pass the limit.
    const QString tooLarge = QStringLiteral("%1 is larger than %2 bytes").arg(source).arg(maxSize);
    if (maxSize >= 0 && in.size() > maxSize)
        return fail(error, tooLarge);
    const QByteArray data = maxSize >= 0 ? in.read(maxSize + 1) : in.readAll();
    if (in.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    if (maxSize >= 0 && data.size() > maxSize)
        return fail(error, tooLarge);
    return write(target, data, error);
}

bool AtomicFile::write(const QString& target, const QByteArray& data, QString* error)
{
    const QFileInfo info(target);
    const QDateTime oldTime = info.exists() ? info.lastModified() : QDateTime();
    sweepOnce(info.absolutePath());
    QTemporaryFile out(temporaryTemplate(info));
    const QString cannotWrite = QStringLiteral("cannot write %1: %2");
    if (!out.open())
        return fail(error, cannotWrite.arg(target, out.errorString()));
    // The replacement keeps the permissions of the file it replaces.
    out.setPermissions(info.exists() ? QFile::permissions(target)
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::ReadOther);
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = writeBytes(out, data.constData() + written, data.size() - written);
        if (n <= 0)
            return fail(error, cannotWrite.arg(target, out.errorString()));
        written += n;
    }
    if (!syncToDisk(out))
        return fail(error, cannotWrite.arg(target, out.errorString()));
    if (!holdsExactly(out.fileName(), data))
        return fail(error, cannotWrite.arg(target, QStringLiteral("the written copy differs")));
    if (!replace(out.fileName(), target))
        return fail(error, cannotWrite.arg(target, QStringLiteral("cannot rename the copy")));
    out.setAutoRemove(false);
    stepped(Step::Renamed, target);
    ++replaced;
    syncFolder(info.absolutePath());
    ensureNewerThan(target, oldTime);
    return true;
}

bool AtomicFile::rename(const QString& from, const QString& to, QString* error)
{
    // QFile::rename refuses an existing target, so a rename onto another file keeps both.
    QFile file(from);
    if (!file.rename(to))
        return fail(error,
                    QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, file.errorString()));
    stepped(Step::Renamed, to);
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool AtomicFile::remove(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.remove())
        return fail(error, QStringLiteral("cannot remove %1: %2").arg(path, file.errorString()));
    stepped(Step::Removed, path);
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}
