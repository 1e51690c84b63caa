/*
 * Exported factories the program finds by name after loading this module; the GNOME one returns
 * null without the schema.
 */
#include "desktopbackends.h"

#include "gnomepointersystem.h"
#include "kdeconfigfile.h"
#include "kdepointersystem.h"

PointerSystem* q7MakeGnomePointerSystem()
{
    return GnomePointerSystem::available() ? new GnomePointerSystem : nullptr;
}

PointerSystem* q7MakePlasmaPointerSystem(PointerSystem* x11)
{
    return new KdePointerSystem(KdeConfigFile::configHome(), x11);
}
