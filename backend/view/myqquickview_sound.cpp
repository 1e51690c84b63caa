// Interface sounds: the view host's slots forward to SoundEffects.
#include "myqquickview.h"
#include "runtimepaths.h"
#include "soundeffects.h"

// Forwards the page's sound switch and playback requests to a SoundEffects made over the media
// folder. initSounds must run before the other slots, which use m_sounds without a null check.
void myQQuickView::initSounds()
{
    m_sounds = new SoundEffects(RuntimePaths::mediaFolder(), this);
}

void myQQuickView::setEnableAudio(bool isEnable)
{
    m_sounds->setEnabled(isEnable);
}

void myQQuickView::playMedia_Index(uchar index)
{
    m_sounds->playIndex(index);
}

void myQQuickView::playMedia_Background()
{
    m_sounds->playBackground();
}

void myQQuickView::clearAllMedia()
{
    m_sounds->clearAll();
}
