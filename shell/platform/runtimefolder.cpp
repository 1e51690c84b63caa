/*
 * Lays out the user's writable copy of the runtime modules folder from a read-only installed one.
 * workingFolder asks shippedModules whether there is an installation at all; if there is, prepare
 * walks the shipped folder's top-level parts. User folders are seeded through copyFiles without
 * refresh, and every other part goes through linkReadOnly. Then the factory files are refreshed.
 * File writes go through AtomicFile::copy, and the first failure stops the layout with its reason
 * in *error.
 */
#include "runtimefolder.h"

#include "atomicfile.h"
#include "runtimepaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{

const QString kModules = RuntimePaths::folderName();

// The folders that hold what the user makes and changes.
const QStringList kUserFolders = {QStringLiteral("setting"), QStringLiteral("macro")};
// Shipped data among them: the factory copies that resets read.
const QStringList kFactoryFiles = {QStringLiteral("setting/apConfigD.bin"),
                                   QStringLiteral("setting/pD.bin")};

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    // Sizes are compared before anything is read; a missing file fails to open, so the result is
    // false whenever either file is absent.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    return fa.readAll() == fb.readAll();
}

bool makeFolder(const QString& path, QString* error)
{
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return true;
    return fail(error, QStringLiteral("cannot create the folder %1").arg(path));
}

// Copies every file of the shipped folder that the target lacks; with refresh, also those
// whose content differs.
bool copyFiles(const QString& from, const QString& to, bool refresh, QString* error)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        const QFileInfo info(target);
        // Without refresh any existing target is kept, whatever its content; with refresh only an
        // identical one is.
        if (info.exists() && (!refresh || sameContent(source, target)))
            continue;
        if (!makeFolder(info.absolutePath(), error) || !AtomicFile::copy(source, target, -1, error))
            return false;
    }
    return true;
}

// A read-only part: a link to the shipped folder (re-pointed when the installation moved),
// else a refreshed copy.
bool linkReadOnly(const QString& shipped, const QString& target, QString* error)
{
    const QFileInfo info(target);
    if (info.isSymLink()) {
        // symLinkTarget is absolute, so it is compared with the shipped folder's absolute path;
        // isDir follows the link, so a link to a vanished folder is replaced too.
        if (info.symLinkTarget() == QFileInfo(shipped).absoluteFilePath() && info.isDir())
            return true;
        if (!QFile::remove(target))
            return fail(error, QStringLiteral("cannot replace the link %1").arg(target));
    }
    if (!info.exists() && QFile::link(shipped, target))
        return true;
    // A real folder (or a file system without links): keep it in step by copying.
    return makeFolder(target, error) && copyFiles(shipped, target, true, error);
}

} // namespace

QString RuntimeFolder::shippedModules(const QString& exeDir)
{
    const QDir dir(exeDir);
    // A modules folder beside the executable means the build tree, where the program works in
    // place.
    if (QFileInfo::exists(dir.filePath(kModules)))
        return QString();
    // For exeDir /usr/bin this is /usr/share/q7config followed by the folder name, once cleanPath
    // removes the "..".
    const QString shared = QDir::cleanPath(dir.filePath(QStringLiteral("../share/q7config/")) +
                                           QLatin1Char('/') + kModules);
    return QFileInfo(shared).isDir() ? shared : QString();
}

QString RuntimeFolder::userRoot()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored as the XDG base directory rules require, falling back to
    // ~/.local/share.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/q7config"));
}

bool RuntimeFolder::prepare(const QString& shipped, const QString& root, QString* error)
{
    const QString modules = root + QLatin1Char('/') + kModules;
    if (!makeFolder(modules, error))
        return false;
    const QDir from(QFileInfo(shipped).absoluteFilePath());
    // Only top-level folders are classified here; loose files directly in the shipped folder are
    // not copied.
    for (const QString& part : from.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString source = from.filePath(part);
        const QString target = modules + QLatin1Char('/') + part;
        // User folders are seeded without refresh, so the user's edits survive a newer package.
        const bool ok = kUserFolders.contains(part)
                            ? makeFolder(target, error) && copyFiles(source, target, false, error)
                            : linkReadOnly(source, target, error);
        if (!ok)
            return false;
    }
    for (const QString& file : kFactoryFiles) {
        const QString source = from.filePath(file);
        const QString target = modules + QLatin1Char('/') + file;
        // Runs after setting/ was seeded, so on a first run the copy just made already matches and
        // is not written again.
        if (QFileInfo(source).isFile() && !sameContent(source, target) &&
            !AtomicFile::copy(source, target, -1, error))
            return false;
    }
    return true;
}

QString RuntimeFolder::workingFolder(const QString& exeDir, QString* error)
{
    const QString shipped = shippedModules(exeDir);
    if (shipped.isEmpty())
        return exeDir;
    const QString root = userRoot();
    QString why;
    if (!prepare(shipped, root, &why)) {
        // The empty return tells the caller there is no working folder; the reason carries both
        // the root and the inner cause.
        fail(error, QStringLiteral("cannot set up the user's folder %1: %2").arg(root, why));
        return QString();
    }
    return root;
}
