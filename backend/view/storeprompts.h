#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class ApConfigStore;
class MacroEncoder;
class MacroLibrary;
class PointerSettings;
class ProfileStore;
class QWidget;

// What the user is asked before a store operation and told after it. The stores open no box:
// they return what happened, and these functions, which the view host's slots call, ask
// before the operation (a file to open or save to) and tell the outcome after it, through
// Dialogs. So no box, and no event loop it runs, ever stands in the middle of an operation.
namespace StorePrompts
{

// The profile menu's LOAD: asks for a ".pf" file that replaces slot `profile`. False when
// cancelled, refused or failed (the slot is unchanged); a refusal or failure is told with
// the file warning, which names the file.
bool importProfile(ProfileStore& store, int profile, QWidget* dialogParent);
// SAVE: asks for a ".pf" file (suggesting "Profile <n>.pf" in a folder that exists; a name
// without extension gets ".pf") that becomes a byte copy of slot `profile`. False, with a
// warning, when the copy cannot be completed; a file already there keeps its content then.
bool exportProfile(ProfileStore& store, int profile, QWidget* dialogParent);
// RESET: slot `profile` becomes a copy of pD.bin; a failure is told.
bool resetProfile(ProfileStore& store, int profile);

// The configuration from its factory copy; a failure is told.
bool resetApConfig(ApConfigStore& store);
// Asks for a PNG picture; its path, or empty when cancelled or when the picture is refused
// (then the warning of a file that cannot be read says why).
QString customFilePath(const ApConfigStore& store, QWidget* dialogParent);

// Renames a macro; a name that cannot be a macro's is told.
bool renameMacro(MacroLibrary& library, const QVariant& oldName, const QVariant& newName,
                 QWidget* dialogParent);
// The lines of a macro; a file that cannot be read safely is told.
QStringList loadMacro(const MacroLibrary& library, const QVariant& name, QWidget* dialogParent);
// Asks for a ".mc" file that replaces the macro's file; a refusal or failure is told.
bool importMacro(MacroLibrary& library, const QVariant& name, QWidget* dialogParent);
// Asks for a ".mc" file that becomes a copy of the macro's file; a failure is told.
bool exportMacro(MacroLibrary& library, const QVariant& name, QWidget* dialogParent);
// Sends a stored macro to device slot `macroId` (mouse: 13H, keyboard: 11H); a file that
// cannot be read and a macro cut to fit the slot are told after it went.
void sendMouseMacro(MacroEncoder& encoder, const QVariant& macroId, const QVariant& name,
                    QWidget* dialogParent);
void sendKeyboardMacro(MacroEncoder& encoder, const QVariant& macroId, const QVariant& name,
                       QWidget* dialogParent);

// The confirmation before the last left-button assignment is taken away: OK and Cancel,
// Cancel the default; true only for OK.
bool confirmFoolProofing(const PointerSettings& pointer);

} // namespace StorePrompts
