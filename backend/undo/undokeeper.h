#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

class ProfileStore;
class MacroLibrary;

// Takes back the last destructive action (ALL RESET, a profile's RESET, a macro's delete).
//
// keep() copies the files the action is about to change: one profile slot and/or every
// macro file. seal() then notes what the action left. undo() puts the kept bytes back, but
// only while every kept file still holds what the action left: a file changed since (an
// apply, a save) carries newer work that an undo must not overwrite, and then nothing at
// all is put back.
class UndoKeeper
{
public:
    UndoKeeper(ProfileStore* profiles, MacroLibrary* macros);

    // Forgets the previous action and keeps slot `profile` (-1: no slot) and, with
    // `macros`, the macro files. False, keeping nothing, for a slot outside 0..9 (other
    // than -1) or when there is nothing to keep.
    bool keep(int profile, bool macros);
    // The action is done: what the kept files hold now is what undo() expects to find.
    void seal();
    // Whether a sealed action can be taken back.
    bool canUndo() const { return m_sealed; }
    // Puts the kept files back (a slot is reopened, a deleted macro file comes back) and
    // forgets the action. False when there is nothing to undo, when a kept file changed
    // after seal() (nothing is put back then), or when a file cannot be written; *error
    // says why.
    bool undo(QString* error = nullptr);
    void drop();

private:
    // A file's bytes; nothing when it does not exist or cannot be read within the bound.
    using Content = std::optional<QByteArray>;
    static Content read(const QString& path);
    QMap<QString, Content> macroFiles() const;
    Content slotContent() const;

    ProfileStore* m_profiles;
    MacroLibrary* m_macros;
    int m_profile = -1;
    bool m_keepsMacros = false;
    bool m_sealed = false;
    Content m_slotBefore, m_slotAfter;
    // Macro file name (with extension) to bytes.
    QMap<QString, Content> m_macrosBefore, m_macrosAfter;
};
