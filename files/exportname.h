#pragma once

#include <QString>

// Names the export dialogs suggest and the names they end up writing.
namespace ExportName
{

// The folder the file dialogs start in: the desktop folder when it exists, else the
// documents folder, else the home folder.
QString folder();

// "<folder()>/<name><extension>", for a save dialog to propose.
QString suggestion(const QString& name, const QString& extension);

// `path` with `extension` (".pf") added when its file name does not already end in it
// (compared without regard to case); an existing folder is returned as it is.
QString withExtension(const QString& path, const QString& extension);

} // namespace ExportName
