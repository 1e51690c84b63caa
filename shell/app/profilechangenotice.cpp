/*
 * Listens on a per-user local socket for one-byte notices that name a profile slot, and passes
 * each valid slot to the callback given at construction. The constructor only wires up the server;
 * nothing arrives until listen() succeeds. send() is the command line's side, and reshow() is what
 * the window's callback does: it reloads the slot and refreshes the pages when that slot is shown.
 */
#include "profilechangenotice.h"

#include "myqquickview.h"
#include "noticereceiver.h"
#include "profilestore.h"

#include <QLocalSocket>
#include <QQuickItem>
#include <QTimer>

namespace
{
constexpr int kReadTimeoutMs = 1000;
}

QString ProfileChangeNotice::serverName()
{
    // Beside the notices' socket, in the same private folder.
    return NoticeReceiver::defaultServerName().replace(QStringLiteral("q7config-notice-"),
                                                       QStringLiteral("q7config-profile-"));
}

ProfileChangeNotice::ProfileChangeNotice(std::function<void(int)> onChanged, const QString& name,
                                         QObject* parent)
    : QObject(parent), m_onChanged(std::move(onChanged)), m_name(name)
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            // A sender that never writes is dropped after the bound.
            QTimer::singleShot(kReadTimeoutMs, socket, &QLocalSocket::abort);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Only the first byte counts; abort ends the connection at once, which also fires
            // disconnected, so the socket is deleted and any further bytes are dropped.
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                const QByteArray data = socket->read(1);
                socket->abort();
                // The byte is read unsigned, so slot 3 arrives as 3 and is passed on, while a byte
                // of 200 or a negative char read as 255 is ignored.
                if (data.size() == 1 && uchar(data[0]) < ProfileStore::kSlots && m_onChanged)
                    m_onChanged(uchar(data[0]));
            });
        }
    });
}

bool ProfileChangeNotice::listen()
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_name))
        return true;
    // A socket left by a crashed window is replaced; a live one is not.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    // A reply within 200 ms means another window is listening, so its socket is left alone and
    // this one does not serve.
    if (probe.waitForConnected(200))
        return false;
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

bool ProfileChangeNotice::send(int slot, QString* error, const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        if (error)
            *error = socket.errorString();
        return false;
    }
    const char byte = char(slot);
    socket.write(&byte, 1);
    const bool ok = socket.waitForBytesWritten(timeoutMs);
    if (!ok && error)
        *error = socket.errorString();
    socket.disconnectFromServer();
    return ok;
}

void ProfileChangeNotice::reshow(myQQuickView* view, int slot)
{
    ProfileStore* profiles = view ? view->profiles() : nullptr;
    if (!profiles || slot < 0 || slot >= ProfileStore::kSlots)
        return;
    profiles->reloadSlot(slot);
    // Other slots are only reloaded; the pages are refreshed just for the slot on screen.
    if (slot != profiles->currentProfile() || !view->rootObject())
        return;
    const auto objects = view->rootObject()->findChildren<QObject*>();
    for (QObject* o : objects) {
        if (o->metaObject()->indexOfMethod("refreshProfile(QVariant)") >= 0) {
            // Queued, so the refresh runs from the event loop after reshow returns, and only on
            // the first object that has the method.
            QMetaObject::invokeMethod(o, "refreshProfile", Qt::QueuedConnection,
                                      Q_ARG(QVariant, slot));
            return;
        }
    }
}
