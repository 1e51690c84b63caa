#pragma once

#include <QIcon>

// The program's own icon: the drawing the package installs for the menu entry, compiled in
// and drawn at the sizes task bars, window switchers and title bars ask for. Null only when
// the drawing cannot be read.
QIcon programIcon();

// Sets programIcon() as the icon of every window of the program, once; later calls do
// nothing. Drawing it at every size costs a few milliseconds, so the configurator's window
// gets it just after its first frame.
void useProgramIcon();

// Until useProgramIcon() has run, any window but the configurator's own host window that
// shows (a message box, the waiting window) calls it first, so no window ever shows without
// the icon but the host window during its first frame.
void useProgramIconForOtherWindows();
