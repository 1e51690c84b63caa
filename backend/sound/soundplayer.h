#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

// One interface-sound player as SoundEffects sees it. The real ones are made by the sound
// module (ModuleSoundPlayer); tests use a recording one, so the sound rules are checked
// without an audio device.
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

// SoundPlayer over a player of the sound module, a shared object installed beside the
// program (module/soundbackend.h). The module, and the media libraries it links, are loaded
// when a sound is first given, so the program's start never pays for them and a program with
// sounds off never does. Without the module the player stays silent (said once).
class ModuleSoundPlayer : public SoundPlayer
{
    Q_OBJECT
public:
    enum class Kind { Media = 0, Effect = 1 };

    explicit ModuleSoundPlayer(Kind kind, QObject* parent = nullptr);

    void setSource(const QUrl& source) override;
    void play() override;
    void clear() override;

    // Where the module is looked for, in order: beside the program, the folder above it
    // (the test programs of a build tree), and the installed library folder.
    static QStringList moduleCandidates();

private:
    // The module's player, made on first use; null when the module cannot be loaded.
    QObject* backend();

    Kind m_kind;
    bool m_tried = false;
    QPointer<QObject> m_backend;
};

// The background tune's player: a media player of the music role.
class MediaSoundPlayer : public ModuleSoundPlayer
{
    Q_OBJECT
public:
    explicit MediaSoundPlayer(QObject* parent = nullptr) : ModuleSoundPlayer(Kind::Media, parent) {}
};

// An effect's player: the short uncompressed effects play through the sound server
// directly, without the media back end and its codec libraries.
class EffectSoundPlayer : public ModuleSoundPlayer
{
    Q_OBJECT
public:
    explicit EffectSoundPlayer(QObject* parent = nullptr) : ModuleSoundPlayer(Kind::Effect, parent)
    {
    }
};
