#include "soundeffects.h"

#include "soundplayer.h"

#include <QDir>
#include <QUrl>
#include <utility>

SoundEffects::SoundEffects(const QString& folder, QObject* parent, const PlayerFactory& factory)
    : QObject(parent), m_folder(folder)
{
    // The background tune is compressed and needs the media back end; the effects are
    // short WAV files that a sound effect plays with far less.
    for (int i = 0; i < kPlayerCount; ++i) {
        if (factory)
            m_players.append(factory(this));
        else if (i == 0)
            m_players.append(new MediaSoundPlayer(this));
        else
            m_players.append(new EffectSoundPlayer(this));
    }
    for (int i = 0; i < 2; ++i)
        connect(m_players[i], &SoundPlayer::finished, this, &SoundEffects::onLoopPoint);
}

void SoundEffects::onLoopPoint()
{
    // The restart goes through the event loop: a player that reports its end from inside
    // play() (an empty or broken file on some media back ends) would otherwise restart
    // itself recursively until the stack runs out. A clearAll() in between cancels it, so
    // an end reported just before the players were cleared cannot bring the tune back.
    const quint64 generation = m_clearGeneration;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_clearGeneration)
                playBackground();
        },
        Qt::QueuedConnection);
}

QString SoundEffects::soundFile(int index) const
{
    const QString name =
        index == 0 ? QStringLiteral("00.mp3") : QStringLiteral("0%1.wav").arg(index);
    return QDir(m_folder).absoluteFilePath(name);
}

void SoundEffects::playIndex(int index)
{
    if (!m_enabled || index < 0 || index >= kPlayerCount)
        return;
    start(index);
}

void SoundEffects::playBackground()
{
    start(0);
}

void SoundEffects::start(int index)
{
    if (m_held) {
        m_heldSounds.append(index);
        return;
    }
    SoundPlayer* p = m_players[index];
    // An effect asked for again starts from its beginning; the tune is only given its
    // source again.
    if (index > 0)
        p->clear();
    p->setSource(QUrl::fromLocalFile(soundFile(index)));
    p->play();
}

void SoundEffects::clearAll()
{
    ++m_clearGeneration;
    m_heldSounds.clear();
    for (SoundPlayer* p : m_players)
        p->clear();
}

void SoundEffects::hold()
{
    m_held = true;
}

void SoundEffects::release()
{
    m_held = false;
    // Each was allowed when it was asked for; switching sounds off since then is not a
    // clear, so they still play, as they would have had they started at once.
    for (const int index : std::exchange(m_heldSounds, {}))
        start(index);
}
