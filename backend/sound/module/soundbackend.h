#pragma once

#include <QObject>
#include <QUrl>

class QMediaPlayer;
class QSoundEffect;

// The players behind the interface sounds, in a module of their own that the program loads
// when the first sound plays (see ModuleSoundPlayer): the media back end, the sound server's
// client and their codec libraries are then neither loaded nor linked at start. The program
// reaches them only through Qt's meta-object system and the one factory below, so the module
// needs nothing from the program.

// Over a QMediaPlayer of the music role, for the compressed background tune. Without an
// audio device the media player reports errors and never finishes; nothing waits for it.
class MediaBackendPlayer : public QObject
{
    Q_OBJECT
public:
    explicit MediaBackendPlayer(QObject* parent = nullptr);

    Q_INVOKABLE void setSource(const QUrl& source);
    Q_INVOKABLE void play();
    Q_INVOKABLE void clear();

signals:
    void finished();

private:
    QMediaPlayer* mediaPlayer();

    QMediaPlayer* m_player = nullptr;
};

// Over a QSoundEffect, for the short uncompressed effects: it plays through the sound server
// directly, without the media back end.
class EffectBackendPlayer : public QObject
{
    Q_OBJECT
public:
    explicit EffectBackendPlayer(QObject* parent = nullptr);

    Q_INVOKABLE void setSource(const QUrl& source);
    Q_INVOKABLE void play();
    Q_INVOKABLE void clear();

signals:
    void finished();

private:
    QSoundEffect* effect();

    QSoundEffect* m_effect = nullptr;
    // Set by play(), so the end of a sound counts once and a cleared one not at all.
    bool m_playing = false;
};

// The module's one entry point, looked up by name: a new player of `kind` (0 the media
// player, 1 the sound effect) with `parent`, null for any other kind.
extern "C" Q_DECL_EXPORT QObject* q7MakeSoundPlayer(int kind, QObject* parent);
