#pragma once

#include <QProcessEnvironment>
#include <QString>

class PointerSystem;

// Chooses where the pointer settings go, from the session the program runs in:
// XDG_CURRENT_DESKTOP names GNOME (GSettings), KDE (Plasma's files), or neither; then an X11
// session gets the X server (LinuxPointerSystem), and a Wayland session nothing: there the
// desktop's own settings are the only way anything applies, so every setting is kept and
// reported as not applied.
class DesktopPointerSystem
{
public:
    enum class Kind { Gnome, Plasma, X11, None };

    static Kind kindFor(const QProcessEnvironment& env, bool gnomeSchemaInstalled);
    // A new back-end for the session of env (the caller owns it).
    static PointerSystem*
    create(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
};
