#pragma once

#include "settingsfile.h"

#include <QString>
#include <functional>

class QWidget;

// Message texts of the loaded language by index; empty texts before any language is loaded.
using MessageTexts = std::function<QString(int)>;

// Message i of texts, or an empty text when there are none.
QString messageText(const MessageTexts& texts, int i);

// The warning box for a picture file that cannot be read: title message 2, text message 3
// followed directly by the path, one OK button, no parent.
void showFileWarning(const MessageTexts& texts, const QString& path);

// What the program was doing with a file when it refused it or failed.
enum class FileKind {
    ProfileImport,
    ProfileExport,
    ProfileReset,
    MacroImport,
    MacroExport,
    MacroRead,
    ConfigurationReset,
};

// The title and text of the warning for `kind` (English; every such text of the program is
// here, so they can be translated in one place). `why` is None for a file that could not be
// written.
QString refusalTitle(FileKind kind);
QString refusalText(FileKind kind, SettingsFile::Refusal why, const QString& path);
// Tells that warning (TellQueue::tell: now, or after the operation under way).
void showRefusal(QWidget* parent, FileKind kind, SettingsFile::Refusal why, const QString& path);
