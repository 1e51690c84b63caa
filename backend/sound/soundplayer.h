#pragma once

#include <QObject>
#include <QUrl>

class QMediaPlayer;
class QSoundEffect;

// One interface-sound player as SoundEffects sees it. The real one wraps a media player;
// tests use a recording one, so the sound rules are checked without an audio device.
class SoundPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Sets the sound to play next. Does not start it.
    virtual void setSource(const QUrl& source) = 0;
    // Starts the current sound from its beginning, or resumes it. Returns at once.
    virtual void play() = 0;
    // Stops playback and drops the source. A cleared player never reports finished().
    virtual void clear() = 0;

signals:
    // The sound played to its end.
    void finished();
};

// SoundPlayer over a QMediaPlayer of the music role. Without an audio device the media
// player reports errors and never finishes; nothing here waits for it.
class MediaSoundPlayer : public SoundPlayer
{
    Q_OBJECT
public:
    explicit MediaSoundPlayer(QObject* parent = nullptr);

    void setSource(const QUrl& source) override;
    void play() override;
    void clear() override;

private:
    // The media back end (and the codec libraries it loads) is brought in only when a sound
    // first plays, so a program with sounds off never pays for it.
    QMediaPlayer* mediaPlayer();

    QMediaPlayer* m_player = nullptr;
};

// SoundPlayer for the short uncompressed effects, over a QSoundEffect: it plays through the
// sound server directly, without the media back end and its codec libraries.
class EffectSoundPlayer : public SoundPlayer
{
    Q_OBJECT
public:
    explicit EffectSoundPlayer(QObject* parent = nullptr);

    void setSource(const QUrl& source) override;
    void play() override;
    void clear() override;

private:
    QSoundEffect* effect();

    QSoundEffect* m_effect = nullptr;
    // Set by play(), so the end of a sound counts once and a cleared one not at all.
    bool m_playing = false;
};
