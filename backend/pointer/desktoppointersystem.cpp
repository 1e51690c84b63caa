/*
 * Picks and builds the pointer back-end for the running session. kindFor reads XDG_CURRENT_DESKTOP
 * and the session type to choose a Kind. create tries that kind first. When the GNOME or Plasma
 * back-end cannot be made from the separately loaded module, it falls back to the next kind the
 * session could be, ending at the X server back-end on X11 or at UnappliedPointerSystem on
 * Wayland. The module's factories are looked up by symbol name through ProgramModule, and a load
 * failure is warned about once per process.
 */
#include "desktoppointersystem.h"

#include "programmodule.h"
#include "x11pointersystem.h"

#include <QDebug>
#include <QStringList>

#ifndef Q7_POINTER_MODULE_NAME
#define Q7_POINTER_MODULE_NAME "libq7pointerdesktop.so"
#endif
#ifndef Q7_POINTER_MODULE_SUBDIR
#define Q7_POINTER_MODULE_SUBDIR "lib/q7config"
#endif

namespace
{

// Keeps what it is given; nothing applies.
class UnappliedPointerSystem : public PointerSystem
{
public:
    // canApply is false for every setting, so each one is reported as not applied, while the
    // UnappliedValue members keep what was set so it can be read back.
    bool canApply(Setting) const override { return false; }
    bool setCursorSpeed(int v) override { return m_speed.set(v); }
    bool cursorSpeed(int* v) override { return m_speed.get(v); }
    bool setWheelScrollLines(int v) override { return m_lines.set(v); }
    bool wheelScrollLines(int* v) override { return m_lines.get(v); }
    bool setDoubleClickTime(int v) override { return m_doubleClickMs.set(v); }
    bool doubleClickTime(int* v) override { return m_doubleClickMs.get(v); }
    bool setAcceleration(bool on) override { return m_acceleration.set(on); }
    bool acceleration(bool* on) override { return m_acceleration.get(on); }

private:
    UnappliedValue<int> m_speed{10}, m_lines{3}, m_doubleClickMs{500};
    UnappliedValue<bool> m_acceleration{true};
};

// True when any entry equals name, ignoring case, or starts with name and a dash: "GNOME" matches
// "gnome" and "GNOME-Classic" but not "GNOMEX".
bool names(const QStringList& desktops, const QString& name)
{
    for (const QString& d : desktops) {
        if (d.compare(name, Qt::CaseInsensitive) == 0 ||
            d.startsWith(name + QLatin1Char('-'), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isWayland(const QProcessEnvironment& env)
{
    // Either marker is enough: XDG_SESSION_TYPE=wayland, or any non-empty WAYLAND_DISPLAY even
    // when the session type is unset.
    return env.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland") ||
           !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

// A factory of the desktops' module (module/desktopbackends.h), null when the module
// cannot be loaded (said once).
void* desktopFactory(const char* symbol)
{
    QStringList failures;
    void* factory = ProgramModule::resolve(QStringLiteral(Q7_POINTER_MODULE_NAME),
                                           Q7_POINTER_MODULE_SUBDIR, symbol, &failures);
    // Static, so the warning is printed only on the first failed lookup in the process, though the
    // lookup itself is tried again on each call.
    static bool told = false;
    if (!factory && !told) {
        told = true;
        qWarning().noquote() << "The desktop's own pointer settings are out of reach: the module"
                             << Q7_POINTER_MODULE_NAME << "cannot be loaded"
                             << ProgramModule::describeFailures(failures);
    }
    return factory;
}

PointerSystem* makeGnome()
{
    using Make = PointerSystem* (*)();
    // The resolved symbol is cast to the factory's signature; a missing module or symbol gives
    // null and so no back-end.
    const auto make = reinterpret_cast<Make>(desktopFactory("q7MakeGnomePointerSystem"));
    return make ? make() : nullptr;
}

// Takes ownership of x11: the module's factory receives it, and when there is no factory it is
// deleted here.
PointerSystem* makePlasma(PointerSystem* x11)
{
    using Make = PointerSystem* (*)(PointerSystem*);
    const auto make = reinterpret_cast<Make>(desktopFactory("q7MakePlasmaPointerSystem"));
    if (make)
        return make(x11);
    delete x11;
    return nullptr;
}

} // namespace

DesktopPointerSystem::Kind DesktopPointerSystem::kindFor(const QProcessEnvironment& env,
                                                         bool gnomeSchemaInstalled)
{
    // The variable may list several desktops separated by colons, e.g. "ubuntu:GNOME" gives
    // ["ubuntu", "GNOME"], which names GNOME.
    const QStringList desktops = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // GNOME is checked before KDE, so a list naming both picks GNOME, but only when its schema is
    // installed; otherwise the same list is checked for KDE next.
    if (names(desktops, QStringLiteral("GNOME")) && gnomeSchemaInstalled)
        return Kind::Gnome;
    if (names(desktops, QStringLiteral("KDE")))
        return Kind::Plasma;
    return isWayland(env) ? Kind::None : Kind::X11;
}

PointerSystem* DesktopPointerSystem::create(const QProcessEnvironment& env)
{
    // The desktops' back-ends are loaded only in their own sessions. Where one cannot serve
    // (no GNOME schema, no module) the session is served as the next kind it could be.
    Kind kind = kindFor(env, true);
    if (kind == Kind::Gnome) {
        if (PointerSystem* gnome = makeGnome())
            return gnome;
        // Asking again with the schema marked absent gives the kind the session would be without
        // GNOME: Plasma if KDE is also named, else X11 or None.
        kind = kindFor(env, false);
    }
    if (kind == Kind::Plasma) {
        // On Wayland no X11 back-end is made, since KWin applies speed and acceleration itself; on
        // X11 a new LinuxPointerSystem is handed over for the running session.
        if (PointerSystem* plasma = makePlasma(isWayland(env) ? nullptr : new LinuxPointerSystem))
            return plasma;
        // Without a Plasma back-end the session is treated as plain X11 or, on Wayland, as one
        // where nothing applies.
        kind = isWayland(env) ? Kind::None : Kind::X11;
    }
    if (kind == Kind::X11)
        return new LinuxPointerSystem;
    return new UnappliedPointerSystem;
}
