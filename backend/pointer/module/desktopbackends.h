#pragma once

#include <QtGlobal>

class PointerSystem;

// The desktops' own pointer back-ends (GNOME's GSettings, Plasma's files and bus), in a module
// of their own that the program loads the first time a pointer setting is read or written
// in such a session (see DesktopPointerSystem): GIO and the libraries it pulls in are then
// neither loaded nor linked at start, nor ever in a session of another desktop. The module
// hands back PointerSystem objects the program owns and deletes.

// A GNOME back-end, null when the session lacks the mouse schema.
extern "C" Q_DECL_EXPORT PointerSystem* q7MakeGnomePointerSystem();
// A Plasma back-end over the user's settings files; x11 (owned, may be null) applies speed and
// acceleration on a running X11 session.
extern "C" Q_DECL_EXPORT PointerSystem* q7MakePlasmaPointerSystem(PointerSystem* x11);
