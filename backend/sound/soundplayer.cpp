#include "soundplayer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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
    static bool tried = false;
    static MakePlayer make = nullptr;
    if (tried)
        return make;
    tried = true;
    QStringList failures;
    for (const QString& path : ModuleSoundPlayer::moduleCandidates()) {
        if (!QFileInfo(path).isFile())
            continue;
        // Kept loaded for the rest of the process: its players live as long as the view.
        auto* library = new QLibrary(path);
        make = reinterpret_cast<MakePlayer>(library->resolve("q7MakeSoundPlayer"));
        if (make)
            return make;
        failures << library->errorString();
        delete library;
    }
    qWarning().noquote() << "Interface sounds are off: the sound module" << Q7_SOUND_MODULE_NAME
                         << "cannot be loaded"
                         << (failures.isEmpty() ? QStringLiteral("(not found)")
                                                : failures.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace

ModuleSoundPlayer::ModuleSoundPlayer(Kind kind, QObject* parent) : SoundPlayer(parent), m_kind(kind)
{
}

QStringList ModuleSoundPlayer::moduleCandidates()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral(Q7_SOUND_MODULE_NAME);
    return {programDir.filePath(name), programDir.filePath(QStringLiteral("../") + name),
            programDir.filePath(QStringLiteral("../" Q7_SOUND_MODULE_SUBDIR "/") + name)};
}

QObject* ModuleSoundPlayer::backend()
{
    if (m_backend || m_tried)
        return m_backend;
    m_tried = true;
    const MakePlayer make = moduleFactory();
    if (!make)
        return nullptr;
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
