/*
 * Wraps each store operation in what the user is asked before it and told after it. The order is
 * always the same: a cheap check on the slot or name, then the file dialog, then the store call,
 * then a report of the result. Cancelling returns false, or an empty result, and reports nothing.
 * A refusal or failure is logged with qWarning where an error string exists, then shown through
 * showRefusal with the file that failed. Later notices go through TellQueue, so no box opens while
 * a store call is still running.
 */
#include "storeprompts.h"

#include "apconfigstore.h"
#include "dialogs.h"
#include "exportname.h"
#include "filewarning.h"
#include "macroencoder.h"
#include "macrolibrary.h"
#include "picturecheck.h"
#include "pointersettings.h"
#include "profilestore.h"
#include "tellqueue.h"
#include "uitext.h"

#include <QDebug>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

namespace
{

// Appended by ExportName::withExtension to a chosen name that lacks it, and used when building the
// suggested export name.
const QString kProfileExtension = QStringLiteral(".pf");
const QString kMacroExtension = QStringLiteral(".mc");

// UiText::filter gets the text key, its fallback label and the file pattern; the macro filter
// below does the same for ".mc".
QString profileFilter()
{
    return UiText::filter(UiText::ProfileFiles, "Profile", "*.pf");
}

QString macroFilter()
{
    return UiText::filter(UiText::MacroFiles, "Macro", "*.mc");
}

} // namespace

bool StorePrompts::importProfile(ProfileStore& store, int profile, QWidget* dialogParent)
{
    // A slot the store does not have returns false before any dialog opens.
    if (!store.slot(profile))
        return false;
    const QString path =
        Dialogs::instance().openFileName(dialogParent, UiText::get(UiText::OpenFile, "Open File"),
                                         ExportName::folder(), profileFilter());
    // An empty path means the dialog was cancelled, so nothing is reported.
    if (path.isEmpty())
        return false;
    QString error;
    QString failed;
    SettingsFile::Refusal why = SettingsFile::Refusal::None;
    if (store.importProfileFrom(profile, path, &error, &failed, &why))
        return true;
    qWarning().noquote() << "loadProfile:" << error;
    // The store's reason is passed on only when the file that failed is the chosen one; a failure
    // on another file is shown with Refusal::None, so it never gets a reason that belongs to the
    // chosen file.
    showRefusal(dialogParent, FileKind::ProfileImport,
                failed == path ? why : SettingsFile::Refusal::None, failed);
    return false;
}

bool StorePrompts::exportProfile(ProfileStore& store, int profile, QWidget* dialogParent)
{
    if (!store.slot(profile))
        return false;
    const QString chosen = Dialogs::instance().saveFileName(
        dialogParent, UiText::get(UiText::SaveFile, "Save File"),
        ExportName::suggestion(QStringLiteral("Profile %1").arg(profile + 1), kProfileExtension),
        profileFilter());
    if (chosen.isEmpty())
        return false;
    // The extension is added before isNameable, so the check sees the name that will actually be
    // written.
    const QString path = ExportName::withExtension(chosen, kProfileExtension);
    if (!SettingsFile::isNameable(path)) {
        // A name that cannot be a file is refused here, and exportProfileTo is never called.
        showRefusal(dialogParent, FileKind::ProfileExport, SettingsFile::Refusal::NotAFile, path);
        return false;
    }
    QString error;
    if (store.exportProfileTo(profile, path, &error))
        return true;
    qWarning().noquote() << "saveProfile:" << error;
    showRefusal(dialogParent, FileKind::ProfileExport, SettingsFile::Refusal::None, path);
    return false;
}

bool StorePrompts::resetProfile(ProfileStore& store, int profile)
{
    if (!store.slot(profile))
        return false;
    QString error;
    QString failed;
    SettingsFile::Refusal why = SettingsFile::Refusal::None;
    if (store.resetProfile(profile, &error, &failed, &why))
        return true;
    qWarning().noquote() << "resetProfile:" << error;
    // Reset opens no dialog, so the warning has no parent. The reason is kept only when the
    // failure concerned the store's default file.
    showRefusal(nullptr, FileKind::ProfileReset,
                failed == store.defaultFilePath() ? why : SettingsFile::Refusal::None, failed);
    return false;
}

bool StorePrompts::resetApConfig(ApConfigStore& store)
{
    QString error;
    QString failed;
    SettingsFile::Refusal why = SettingsFile::Refusal::None;
    if (store.reset(&error, &failed, &why))
        return true;
    qWarning().noquote() << "resetApconfig:" << error;
    // Unlike the profile calls, the reason is passed on whichever file failed.
    showRefusal(nullptr, FileKind::ConfigurationReset, why, failed);
    return false;
}

QString StorePrompts::customFilePath(const ApConfigStore& store, QWidget* dialogParent)
{
    const QString path = Dialogs::instance().openFileName(
        dialogParent, UiText::get(UiText::OpenFile, "Open File"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        UiText::filter(UiText::ImageFiles, "Image Files", "*.png"));
    if (path.isEmpty())
        return QString();
    // Opened without waiting and measured before anything decodes it.
    QString title, text;
    // On refusal, vetChosen fills title and text, which are shown as a parentless warning.
    if (PictureCheck::vetChosen(path, store.messages(), &title, &text))
        return path;
    Dialogs::instance().warning(nullptr, title, text);
    return QString();
}

bool StorePrompts::renameMacro(MacroLibrary& library, const QVariant& oldName,
                               const QVariant& newName, QWidget* dialogParent)
{
    bool badName = false;
    if (library.renameMacroIniFile(oldName, newName, &badName))
        return true;
    // Only a bad name is told; other failures just return false. The QPointer turns null if the
    // parent widget is destroyed before the queued warning runs.
    if (badName)
        TellQueue::tell([parent = QPointer<QWidget>(dialogParent)] {
            Dialogs::instance().warning(
                parent, UiText::get(UiText::Macro, "MACRO"),
                UiText::get(UiText::BadMacroName, "This name cannot be used for a macro."));
        });
    return false;
}

QStringList StorePrompts::loadMacro(const MacroLibrary& library, const QVariant& name,
                                    QWidget* dialogParent)
{
    SettingsFile::Refusal why = SettingsFile::Refusal::None;
    const QStringList lines = library.loadMacroIni(name, &why);
    // The lines are returned even after a refusal; the refusal is shown as well.
    if (why != SettingsFile::Refusal::None)
        showRefusal(dialogParent, FileKind::MacroRead, why, library.filePath(name.toString()));
    return lines;
}

bool StorePrompts::importMacro(MacroLibrary& library, const QVariant& name, QWidget* dialogParent)
{
    // A name that cannot be a macro's asks nothing.
    if (library.filePath(name.toString()).isEmpty())
        return false;
    const QString source =
        Dialogs::instance().openFileName(dialogParent, UiText::get(UiText::OpenFile, "Open File"),
                                         ExportName::folder(), macroFilter());
    SettingsFile::Refusal why = SettingsFile::Refusal::None;
    QString failed;
    // importFrom also receives a cancelled, empty source.
    if (library.importFrom(name, source, &why, &failed))
        return true;
    // A refusal is shown only when importFrom names the file that failed.
    if (!failed.isEmpty())
        showRefusal(dialogParent, FileKind::MacroImport, why, failed);
    return false;
}

bool StorePrompts::exportMacro(MacroLibrary& library, const QVariant& name, QWidget* dialogParent)
{
    const QString n = name.toString();
    // A macro without file asks nothing.
    if (!library.exists(n))
        return false;
    const QString chosen =
        Dialogs::instance().saveFileName(dialogParent, UiText::get(UiText::SaveFile, "Save File"),
                                         ExportName::suggestion(n, kMacroExtension), macroFilter());
    if (chosen.isEmpty())
        return false;
    // The target always ends in ".mc", and that is the name given to the refusal.
    const QString target = ExportName::withExtension(chosen, kMacroExtension);
    SettingsFile::Refusal why = SettingsFile::Refusal::None;
    if (library.exportTo(n, target, &why))
        return true;
    showRefusal(dialogParent, FileKind::MacroExport, why, target);
    return false;
}

namespace
{

// Both notices can appear for one send. The unreadable file is shown first, and the cut notice is
// queued with its strings captured by value.
void tellSent(const MacroEncoder::Sent& sent, QWidget* dialogParent, const QString& cutTitle,
              const QString& cutText)
{
    if (sent.unreadable != SettingsFile::Refusal::None)
        showRefusal(dialogParent, FileKind::MacroRead, sent.unreadable, sent.path);
    if (sent.cut)
        TellQueue::tell(
            [cutTitle, cutText] { Dialogs::instance().warning(nullptr, cutTitle, cutText); });
}

} // namespace

void StorePrompts::sendMouseMacro(MacroEncoder& encoder, const QVariant& macroId,
                                  const QVariant& name, QWidget* dialogParent)
{
    // The mouse send uses fixed UI text for the cut notice.
    tellSent(encoder.ui_13H_SetMacroKey(macroId, name), dialogParent,
             UiText::get(UiText::Macro, "MACRO"),
             UiText::get(UiText::MacroCut, "Out of memory,\nsome command line has been cut."));
}

void StorePrompts::sendKeyboardMacro(MacroEncoder& encoder, const QVariant& macroId,
                                     const QVariant& name, QWidget* dialogParent)
{
    // The keyboard send takes the cut notice's title and text from the encoder's messages 0 and 1.
    tellSent(encoder.ui_11H_SetMacroKey(macroId, name), dialogParent,
             QStringLiteral("%1").arg(encoder.message(0)),
             QStringLiteral("%1").arg(encoder.message(1)));
}

bool StorePrompts::confirmFoolProofing(const PointerSettings& pointer)
{
    // Parentless, with the title and text supplied by PointerSettings.
    return Dialogs::instance().confirm(nullptr, pointer.foolProofingTitle(),
                                       pointer.foolProofingText());
}
