/*
 * Builds and shows warnings about files. showFileWarning() takes its title and text from the
 * loaded message texts. The refusal warnings for profile, macro and settings files are built from
 * UiText entries with English fallbacks. Their text joins what was not done, the reason, and the
 * path in native separators. showRefusal() passes the box to TellQueue, which shows it now or
 * after the operation under way.
 */
#include "filewarning.h"
#include "uitext.h"

#include "dialogs.h"
#include "tellqueue.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

namespace
{

// Indices into MessageTexts for this warning's title and text.
constexpr int kMsgFileTitle = 2;
constexpr int kMsgFileText = 3;

} // namespace

QString messageText(const MessageTexts& texts, int i)
{
    // An empty function, meaning no language is loaded yet, gives an empty text rather than a
    // call.
    return texts ? texts(i) : QString();
}

void showFileWarning(const MessageTexts& texts, const QString& path)
{
    // The two-argument arg() fills both markers in one pass, so a % sign in the message or the
    // path is not taken as a marker. The text and the path are joined with nothing between them.
    Dialogs::instance().warning(nullptr,
                                QStringLiteral("%1").arg(messageText(texts, kMsgFileTitle)),
                                QStringLiteral("%1%2").arg(messageText(texts, kMsgFileText), path));
}

QString refusalTitle(FileKind kind)
{
    switch (kind) {
    case FileKind::ProfileImport:
    case FileKind::ProfileExport:
    case FileKind::ProfileReset:
        return UiText::get(UiText::ProfileTitle, "PROFILE");
    case FileKind::MacroImport:
    case FileKind::MacroExport:
    case FileKind::MacroRead:
        return UiText::get(UiText::Macro, "MACRO");
    case FileKind::ConfigurationReset:
        return UiText::get(UiText::SettingsTitle, "SETTINGS");
    }
    // Reached only for a value outside the enum; the title is then empty.
    return QString();
}

QString refusalText(FileKind kind, SettingsFile::Refusal why, const QString& path)
{
    QString what;
    switch (kind) {
    case FileKind::ProfileImport:
        what = UiText::get(UiText::ProfileNotImported, "The profile file was not imported");
        break;
    case FileKind::ProfileExport:
        what = UiText::get(UiText::ProfileNotExported, "The profile was not exported");
        break;
    case FileKind::ProfileReset:
        what = UiText::get(UiText::ProfileNotReset, "The profile was not reset");
        break;
    case FileKind::MacroImport:
        what = UiText::get(UiText::MacroNotImported, "The macro file was not imported");
        break;
    case FileKind::MacroExport:
        what = UiText::get(UiText::MacroNotExported, "The macro was not exported");
        break;
    case FileKind::MacroRead:
        what = UiText::get(UiText::MacroNotRead, "The macro file was not read");
        break;
    case FileKind::ConfigurationReset:
        what = UiText::get(UiText::SettingsNotReset, "The settings were not reset");
        break;
    }
    QString reason;
    switch (why) {
    case SettingsFile::Refusal::None:
        // None means the file was refused for no reason but could not be written.
        reason = UiText::get(UiText::NotWritten,
                             "this file could not be written (is the disk full or read-only?)");
        break;
    case SettingsFile::Refusal::NotAFile:
        reason = UiText::get(UiText::NotPlainFile, "this is not a plain file");
        break;
    case SettingsFile::Refusal::TooLarge:
        // The limit is shown in whole KiB; the integer division drops any remainder.
        reason = UiText::get(UiText::TooLarge,
                             "this file is too large to be a settings file (more than %1 KiB)")
                     .arg(SettingsFile::kMaxFileSize / 1024);
        break;
    case SettingsFile::Refusal::Unreadable:
        reason = UiText::get(UiText::NotReadable, "this file could not be read");
        break;
    case SettingsFile::Refusal::UnsafeValue:
        reason =
            UiText::get(UiText::UnsafeValue,
                        "this file holds a value that cannot be read (damaged or crafted data)");
        break;
    case SettingsFile::Refusal::NotSettings:
        reason = UiText::get(UiText::NotSettings, "this is not a settings file");
        break;
    }
    // For example, ProfileExport with NotAFile gives "The profile was not exported: this is not a
    // plain file.", a line break, then the path, with backslashes on Windows.
    return what + QStringLiteral(": ") + reason + QStringLiteral(".\n") +
           QDir::toNativeSeparators(path);
}

void showRefusal(QWidget* parent, FileKind kind, SettingsFile::Refusal why, const QString& path)
{
    // Everything is captured by value because the box may open after this returns. The QPointer
    // reads null if the parent was destroyed meanwhile, and the box then opens without a parent.
    TellQueue::tell([parent = QPointer<QWidget>(parent), kind, why, path] {
        Dialogs::instance().warning(parent, refusalTitle(kind), refusalText(kind, why, path));
    });
}
