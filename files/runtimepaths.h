#pragma once

#include <QString>

// The one place that spells where the program's runtime data lives. Start-up makes the
// folder that holds modules/ the working directory (the executable's folder in the build
// tree, the user's data folder when installed), so these paths are relative to it.
namespace RuntimePaths
{

// Name of the runtime folder itself.
inline QString folderName()
{
    return QStringLiteral("modules");
}
inline QString root()
{
    return QStringLiteral("./") + folderName();
}
inline QString settingFolder()
{
    return root() + QStringLiteral("/setting");
}
inline QString languageFolder()
{
    return root() + QStringLiteral("/i18n");
}
inline QString macroFolder()
{
    return root() + QStringLiteral("/macro");
}
inline QString mediaFolder()
{
    return root() + QStringLiteral("/media");
}
inline QString imageFolder()
{
    return root() + QStringLiteral("/img");
}
// The application configuration (language, skin, scrambling codes, ...).
inline QString apConfigFile()
{
    return settingFolder() + QStringLiteral("/apConfig.bin");
}

} // namespace RuntimePaths
