/*
 * Looks for a module file in a fixed set of places around the program's folder and returns one
 * symbol from the first copy that loads and exports it. Load errors are collected for a single log
 * line.
 */
#include "programmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QStringList ProgramModule::candidates(const QString& fileName, const char* subdir)
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    // For fileName "m.so" and subdir "lib/p": dir/m.so, then dir/../m.so, then dir/../lib/p/m.so.
    return {programDir.filePath(fileName), programDir.filePath(QStringLiteral("../") + fileName),
            programDir.filePath(QStringLiteral("../") + QLatin1String(subdir) + QLatin1Char('/') +
                                fileName)};
}

void* ProgramModule::resolve(const QString& fileName, const char* subdir, const char* symbol,
                             QStringList* failures)
{
    for (const QString& path : candidates(fileName, subdir)) {
        // A path with no file behind it adds no failure, so a module found nowhere reports "(not
        // found)".
        if (!QFileInfo(path).isFile())
            continue;
        // On success this QLibrary is never deleted, so the library stays loaded.
        auto* library = new QLibrary(path);
        if (void* address = reinterpret_cast<void*>(library->resolve(symbol)))
            return address;
        if (failures)
            *failures << library->errorString();
        delete library;
    }
    return nullptr;
}

QString ProgramModule::describeFailures(const QStringList& failures)
{
    return failures.isEmpty() ? QStringLiteral("(not found)") : failures.join(QStringLiteral("; "));
}
