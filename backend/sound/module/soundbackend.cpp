/*
 * The two players in the loadable sound module, plus the factory that makes them. Each player
 * creates its Qt player on first use and emits finished when a sound ends: the media player at
 * EndOfMedia, the effect player when playing stops after a play(). clear() stops the player and
 * drops its source.
 */
#include "soundbackend.h"

#include <QAudio>
#include <QMediaPlayer>
#include <QSoundEffect>

MediaBackendPlayer::MediaBackendPlayer(QObject* parent) : QObject(parent) {}

QMediaPlayer* MediaBackendPlayer::mediaPlayer()
{
    if (m_player)
        return m_player;
    // Parented to this wrapper, so it is deleted along with the wrapper.
    m_player = new QMediaPlayer(this);
    m_player->setAudioRole(QAudio::MusicRole);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    emit finished();
            });
    return m_player;
}

void MediaBackendPlayer::setSource(const QUrl& source)
{
    mediaPlayer()->setMedia(source);
}

void MediaBackendPlayer::play()
{
    mediaPlayer()->play();
}

// clear() leaves the player unmade when no sound has played yet.
void MediaBackendPlayer::clear()
{
    // Nothing to stop before the first sound.
    if (!m_player)
        return;
    m_player->stop();
    m_player->setMedia(QMediaContent());
}

EffectBackendPlayer::EffectBackendPlayer(QObject* parent) : QObject(parent) {}

QSoundEffect* EffectBackendPlayer::effect()
{
    if (m_effect)
        return m_effect;
    m_effect = new QSoundEffect(this);
    // playingChanged also fires when a sound starts; m_playing makes only a stop after play()
    // count as the end.
    connect(m_effect, &QSoundEffect::playingChanged, this, [this] {
        if (m_playing && !m_effect->isPlaying()) {
            m_playing = false;
            emit finished();
        }
    });
    return m_effect;
}

void EffectBackendPlayer::setSource(const QUrl& source)
{
    effect()->setSource(source);
}

void EffectBackendPlayer::play()
{
    m_playing = true;
    effect()->play();
}

void EffectBackendPlayer::clear()
{
    // Reset before stop(), so the playingChanged that the stop causes emits no finished.
    m_playing = false;
    if (!m_effect)
        return;
    m_effect->stop();
    m_effect->setSource(QUrl());
}

QObject* q7MakeSoundPlayer(int kind, QObject* parent)
{
    // Kind 0 makes a media player, 1 a sound effect; any other kind gets null.
    switch (kind) {
    case 0:
        return new MediaBackendPlayer(parent);
    case 1:
        return new EffectBackendPlayer(parent);
    default:
        return nullptr;
    }
}
