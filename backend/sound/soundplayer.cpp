#include "soundplayer.h"

#include <QAudio>
#include <QMediaPlayer>
#include <QSoundEffect>

MediaSoundPlayer::MediaSoundPlayer(QObject* parent) : SoundPlayer(parent) {}

QMediaPlayer* MediaSoundPlayer::mediaPlayer()
{
    if (m_player)
        return m_player;
    m_player = new QMediaPlayer(this);
    m_player->setAudioRole(QAudio::MusicRole);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    emit finished();
            });
    return m_player;
}

void MediaSoundPlayer::setSource(const QUrl& source)
{
    mediaPlayer()->setMedia(source);
}

void MediaSoundPlayer::play()
{
    mediaPlayer()->play();
}

void MediaSoundPlayer::clear()
{
    // Nothing to stop before the first sound.
    if (!m_player)
        return;
    m_player->stop();
    m_player->setMedia(QMediaContent());
}

EffectSoundPlayer::EffectSoundPlayer(QObject* parent) : SoundPlayer(parent) {}

QSoundEffect* EffectSoundPlayer::effect()
{
    if (m_effect)
        return m_effect;
    m_effect = new QSoundEffect(this);
    connect(m_effect, &QSoundEffect::playingChanged, this, [this] {
        if (m_playing && !m_effect->isPlaying()) {
            m_playing = false;
            emit finished();
        }
    });
    return m_effect;
}

void EffectSoundPlayer::setSource(const QUrl& source)
{
    effect()->setSource(source);
}

void EffectSoundPlayer::play()
{
    m_playing = true;
    effect()->play();
}

void EffectSoundPlayer::clear()
{
    m_playing = false;
    if (!m_effect)
        return;
    m_effect->stop();
    m_effect->setSource(QUrl());
}
