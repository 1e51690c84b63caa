/*
 * Takes back one destructive action by keeping file bytes: keep() reads one slot file and/or every
 * macro file before the action, seal() reads them again after it, and undo() writes the earlier
 * bytes back. The order keep(), action, seal(), undo() is required, since undo() refuses anything
 * unsealed. Writing back goes through ProfileStore::restoreSlot() and MacroLibrary::putBack().
 * Every failure and every success ends with drop(), so an action is taken back at most once.
 */
#include "undokeeper.h"

#include "macrolibrary.h"
#include "profilestore.h"
#include "settingsfile.h"
#include "uitext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

UndoKeeper::UndoKeeper(ProfileStore* profiles, MacroLibrary* macros)
    : m_profiles(profiles), m_macros(macros)
{
}

UndoKeeper::Content UndoKeeper::read(const QString& path)
{
    QFile file(path);
    // A settings file larger than the stores read is no settings file; it is left alone.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > SettingsFile::kMaxFileSize ||
        !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most kMaxFileSize bytes, the same bound the size check above uses.
    return file.read(SettingsFile::kMaxFileSize);
}

QMap<QString, UndoKeeper::Content> UndoKeeper::macroFiles() const
{
    QMap<QString, Content> files;
    if (!m_macros)
        return files;
    const QDir folder(m_macros->folder());
    for (const QString& name : m_macros->getMacroIniNames()) {
        Content content = read(folder.filePath(name));
        // Missing or unreadable macro files are left out of the map, so a file the action deleted
        // is absent from m_macrosAfter.
        if (content)
            files.insert(name, content);
    }
    return files;
}

UndoKeeper::Content UndoKeeper::slotContent() const
{
    return read(m_profiles->slotFilePath(m_profile));
}

bool UndoKeeper::keep(int profile, bool macros)
{
    drop();
    if ((profile != -1 && (!m_profiles || !m_profiles->slot(profile))) ||
        (profile == -1 && !macros) || (macros && !m_macros))
        return false;
    m_profile = profile;
    m_keepsMacros = macros;
    if (m_profile >= 0)
        m_slotBefore = slotContent();
    if (m_keepsMacros)
        m_macrosBefore = macroFiles();
    return true;
}

void UndoKeeper::seal()
{
    if (m_profile < 0 && !m_keepsMacros)
        return;
    if (m_profile >= 0)
        m_slotAfter = slotContent();
    if (m_keepsMacros)
        m_macrosAfter = macroFiles();
    m_sealed = true;
}

bool UndoKeeper::undo(QString* error)
{
    auto fail = [this, error](const QString& why) {
        if (error)
            *error = why;
        drop();
        return false;
    };
    if (!m_sealed)
        return fail(UiText::get(UiText::NothingToUndo, "there is nothing to undo"));
    // This check comes before any write, so a file changed since seal() means nothing at all is
    // put back.
    if ((m_profile >= 0 && slotContent() != m_slotAfter) ||
        (m_keepsMacros && macroFiles() != m_macrosAfter))
        return fail(UiText::get(UiText::FilesChangedSince, "the files have changed since"));

    QString why;
    // A slot the action left byte-identical is not rewritten or reopened.
    if (m_profile >= 0 && m_slotBefore != m_slotAfter &&
        !m_profiles->restoreSlot(m_profile, m_slotBefore, &why))
        return fail(why);
    if (m_keepsMacros) {
        QMap<QString, QByteArray> changed;
        for (auto it = m_macrosBefore.cbegin(); it != m_macrosBefore.cend(); ++it) {
            // For a macro deleted by the action, value() on m_macrosAfter gives an empty Content,
            // which differs from the kept bytes, so the file is restored.
            if (m_macrosAfter.value(it.key()) != it.value())
                changed.insert(it.key(), *it.value());
        }
        if (!changed.isEmpty() && !m_macros->putBack(changed, &why))
            return fail(why);
    }
    drop();
    return true;
}

void UndoKeeper::drop()
{
    m_profile = -1;
    m_keepsMacros = false;
    m_sealed = false;
    m_slotBefore.reset();
    m_slotAfter.reset();
    m_macrosBefore.clear();
    m_macrosAfter.clear();
}
