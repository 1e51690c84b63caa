#include "desktoppointersystem.h"

#include "gnomepointersystem.h"
#include "kdeconfigfile.h"
#include "kdepointersystem.h"
#include "x11pointersystem.h"

#include <QStringList>

namespace
{

// Keeps what it is given; nothing applies.
class UnappliedPointerSystem : public PointerSystem
{
public:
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
    return env.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland") ||
           !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

} // namespace

DesktopPointerSystem::Kind DesktopPointerSystem::kindFor(const QProcessEnvironment& env,
                                                         bool gnomeSchemaInstalled)
{
    const QStringList desktops = env.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (names(desktops, QStringLiteral("GNOME")) && gnomeSchemaInstalled)
        return Kind::Gnome;
    if (names(desktops, QStringLiteral("KDE")))
        return Kind::Plasma;
    return isWayland(env) ? Kind::None : Kind::X11;
}

PointerSystem* DesktopPointerSystem::create(const QProcessEnvironment& env)
{
    switch (kindFor(env, GnomePointerSystem::available())) {
    case Kind::Gnome:
        return new GnomePointerSystem;
    case Kind::Plasma:
        return new KdePointerSystem(KdeConfigFile::configHome(),
                                    isWayland(env) ? nullptr : new LinuxPointerSystem);
    case Kind::X11:
        return new LinuxPointerSystem;
    case Kind::None:
        break;
    }
    return new UnappliedPointerSystem;
}
