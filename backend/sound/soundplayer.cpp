/*
 * Loads interface-sound players from a shared module only when a sound is first given. The first
 * setSource() or play() asks the process-wide factory, which resolves the module's entry point
 * once. It then makes this player's backend and relays the backend's finished() signal as its own.
 * Calls reach the backend by method name through the meta-object system, so this code needs no
 * declaration of the backend's class.
 */
#include "soundplayer.h"

#include "programmodule.h"

#include <QDebug>

#ifndef Q7_SOUND_MODULE_NAME
#define Q7_SOUND_MODULE_NAME "libq7soundbackend.so"
#endif
#ifndef Q7_SOUND_MODULE_SUBDIR
#define Q7_SOUND_MODULE_SUBDIR "lib/q7config"
#endif

namespace
{

using MakePlayer = QObject* (*)(int kind, QObject* parent);

// The module's factory, loaded once for all players; null when it cannot be.
MakePlayer moduleFactory()
{
    // Function-local statics give one attempt per process, so a missing module is warned about
    // once and later players get null at once.
    static bool tried = false;
    static MakePlayer make = nullptr;
    if (tried)
        return make;
    tried = true;
    QStringList failures;
    make = reinterpret_cast<MakePlayer>(ProgramModule::resolve(QStringLiteral(Q7_SOUND_MODULE_NAME),
                                                               Q7_SOUND_MODULE_SUBDIR,
                                                               "q7MakeSoundPlayer", &failures));
    if (!make)
        qWarning().noquote() << "Interface sounds are off: the sound module" << Q7_SOUND_MODULE_NAME
                             << "cannot be loaded" << ProgramModule::describeFailures(failures);
    return make;
}

} // namespace

ModuleSoundPlayer::ModuleSoundPlayer(Kind kind, QObject* parent) : SoundPlayer(parent), m_kind(kind)
{
}

QStringList ModuleSoundPlayer::moduleCandidates()
{
    return ProgramModule::candidates(QStringLiteral(Q7_SOUND_MODULE_NAME), Q7_SOUND_MODULE_SUBDIR);
}

QObject* ModuleSoundPlayer::backend()
{
    // m_tried keeps a failed attempt from being repeated on every sound.
    if (m_backend || m_tried)
        return m_backend;
    m_tried = true;
    const MakePlayer make = moduleFactory();
    if (!make)
        return nullptr;
    // The kind crosses into the module as its enum value (Media 0, Effect 1), with this player
    // passed as parent.
    m_backend = make(static_cast<int>(m_kind), this);
    if (m_backend)
        connect(m_backend, SIGNAL(finished()), this, SIGNAL(finished()));
    return m_backend;
}

void ModuleSoundPlayer::setSource(const QUrl& source)
{
    if (QObject* player = backend())
        QMetaObject::invokeMethod(player, "setSource", Q_ARG(QUrl, source));
}

void ModuleSoundPlayer::play()
{
    if (QObject* player = backend())
        QMetaObject::invokeMethod(player, "play");
}

void ModuleSoundPlayer::clear()
{
    // Nothing to stop before the first sound: the module is not loaded for a clear.
    if (m_backend)
        QMetaObject::invokeMethod(m_backend, "clear");
}
