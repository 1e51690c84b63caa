/*
 * Reads and writes GNOME's mouse settings through GSettings. The constructor opens the mouse
 * schema only when it has the speed, accel-profile and double-click keys; otherwise m_mouse stays
 * null and every getter and setter except the wheel-lines pair fails. Speeds go through
 * LinuxPointerSystem's libinput conversions in both directions. Writes check that the key is
 * writable first and sync only after a successful set. Wheel lines never reach GSettings and live
 * in m_lines.
 */
#include "gnomepointersystem.h"

#include "x11pointersystem.h"

// GIO's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <cstring>

namespace
{

GSettingsSchema* lookupSchema()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // TRUE makes the lookup search parent sources too; the schema returned is a new reference the
    // caller must unref.
    return source ? g_settings_schema_source_lookup(source, GnomePointerSystem::kMouseSchema, TRUE)
                  : nullptr;
}

// A key the schema has, and that the user may change (not locked down).
bool writable(GSettings* settings, const char* key)
{
    return settings && g_settings_is_writable(settings, key);
}

// The change reaches the desktop through the backend; waits until it has been handed on.
bool synced(gboolean ok)
{
    // Only a successful set is synced, so a refused set returns false without waiting on the
    // backend.
    if (ok)
        g_settings_sync();
    return ok;
}

} // namespace

bool GnomePointerSystem::available()
{
    GSettingsSchema* schema = lookupSchema();
    if (!schema)
        return false;
    // Only the schema's presence matters here, so the reference is dropped at once.
    g_settings_schema_unref(schema);
    return true;
}

GnomePointerSystem::GnomePointerSystem()
{
    if (GSettingsSchema* schema = lookupSchema()) {
        // All three keys must exist; a schema missing any of them leaves m_mouse null and canApply
        // false for every setting.
        if (g_settings_schema_has_key(schema, "speed") &&
            g_settings_schema_has_key(schema, "accel-profile") &&
            g_settings_schema_has_key(schema, "double-click"))
            m_mouse = g_settings_new_full(schema, nullptr, nullptr);
        g_settings_schema_unref(schema);
    }
}

GnomePointerSystem::~GnomePointerSystem()
{
    if (m_mouse)
        g_object_unref(m_mouse);
}

bool GnomePointerSystem::setCursorSpeed(int speed)
{
    return writable(m_mouse, "speed") &&
           synced(g_settings_set_double(m_mouse, "speed",
                                        LinuxPointerSystem::libinputSpeedFor(speed)));
}

bool GnomePointerSystem::cursorSpeed(int* speed)
{
    if (!m_mouse)
        return false;
    *speed = LinuxPointerSystem::speedForLibinput(g_settings_get_double(m_mouse, "speed"));
    return true;
}

bool GnomePointerSystem::setWheelScrollLines(int lines)
{
    return m_lines.set(lines);
}

bool GnomePointerSystem::wheelScrollLines(int* lines)
{
    return m_lines.get(lines);
}

bool GnomePointerSystem::setDoubleClickTime(int ms)
{
    return writable(m_mouse, "double-click") &&
           synced(g_settings_set_int(m_mouse, "double-click", ms));
}

bool GnomePointerSystem::doubleClickTime(int* ms)
{
    if (!m_mouse)
        return false;
    *ms = g_settings_get_int(m_mouse, "double-click");
    return true;
}

bool GnomePointerSystem::setAcceleration(bool on)
{
    return writable(m_mouse, "accel-profile") &&
           synced(g_settings_set_string(m_mouse, "accel-profile", on ? "adaptive" : "flat"));
}

bool GnomePointerSystem::acceleration(bool* on)
{
    if (!m_mouse)
        return false;
    // The string is a new allocation, freed once compared; any value other than "flat", "default"
    // included, reads as acceleration on.
    gchar* profile = g_settings_get_string(m_mouse, "accel-profile");
    *on = std::strcmp(profile, "flat") != 0;
    g_free(profile);
    return true;
}
