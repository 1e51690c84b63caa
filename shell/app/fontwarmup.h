#pragma once

#include <thread>

// Reads the font database on a thread of its own while the window and its scene are made.
// The first text the scene lays out needs the system's font configuration parsed and the
// installed fonts listed, which costs about as much processor time as the rest of the scene
// up to its first frame; done here, on another core, that text finds it ready (the font
// database guards its setup with its own lock, so a text that comes first simply waits).
// Needs the GUI application object. The thread is joined when the object goes, so it must
// go before the application object.
class FontWarmup
{
public:
    FontWarmup();
    ~FontWarmup();

    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

private:
    std::thread m_thread;
};
