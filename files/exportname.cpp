#include "exportname.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ExportName
{

QString folder()
{
    // A location Qt names need not exist: a save dialog started there offers a file named
    // after the missing folder ("Desktop").
    for (const auto location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && QFileInfo(path).isDir())
            return path;
    }
    return QDir::homePath();
}

QString suggestion(const QString& name, const QString& extension)
{
    return QDir(folder()).filePath(name + extension);
}

QString withExtension(const QString& path, const QString& extension)
{
    // A folder stays what it is: writing there fails and is told, rather than a file being
    // made beside it.
    const QFileInfo info(path);
    if (info.isDir() || info.fileName().endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

} // namespace ExportName
