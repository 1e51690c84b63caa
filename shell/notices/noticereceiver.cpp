#include "noticereceiver.h"

#include "dialogs.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

QString NoticeReceiver::defaultServerName()
{
    const QString name = QStringLiteral("q7config-notice-%1").arg(::getuid());
    // The user's private runtime folder keeps other users from taking or blocking the
    // name; without one the socket goes to the shared temporary folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name;
}

std::optional<QString> NoticeReceiver::noticeText(quint32 code, const char* data, quint32 count)
{
    if (code != kNoticeCode || (!data && count > 0))
        return std::nullopt;
    const int length = data ? int(qstrnlen(data, count)) : 0;
    const QString text = QString::fromUtf8(data, length);
    // A counted terminator, bytes after a NUL or broken UTF-8 all change the length.
    if (quint32(text.toUtf8().size()) != count)
        return std::nullopt;
    return text;
}

NoticeReceiver::NoticeReceiver(QWidget* window, const QString& serverName, QObject* parent)
    : QObject(parent), m_window(window), m_name(serverName)
{
    connect(&m_server, &QLocalServer::newConnection, this, &NoticeReceiver::onNewConnection);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &NoticeReceiver::relisten);
    m_resume = new QTimer(this);
    m_resume->setSingleShot(true);
    m_resume->setInterval(kRetryMs);
    connect(m_resume, &QTimer::timeout, this, &NoticeReceiver::onNewConnection);
}

NoticeReceiver::~NoticeReceiver()
{
    m_retry->stop();
    m_resume->stop();
    // The server deletes the sockets it made, and a deleted socket says it disconnected:
    // forget them first, while the table of senders still exists.
    const QList<QLocalSocket*> senders = m_pending.keys();
    for (QLocalSocket* socket : senders)
        drop(socket);
    // A deliberate close is no reason to listen again.
    m_listening = false;
    m_server.close();
}

bool NoticeReceiver::listen()
{
    return tryListen(true) == Listening;
}

NoticeReceiver::ListenResult NoticeReceiver::tryListen(bool report)
{
    if (m_listening)
        return Listening;
    // Only a live receiver accepts a connection; a socket file that refuses is stale.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(200)) {
        probe.abort();
        qWarning().noquote() << "Another configurator already receives notices as" << m_name;
        return Taken;
    }
    // Only a name nobody answers on may be taken over: a probe that failed for another
    // reason (no descriptor left, say) proves nothing about the socket file.
    const auto probeError = probe.error();
    if (probeError != QLocalSocket::ServerNotFoundError &&
        probeError != QLocalSocket::ConnectionRefusedError) {
        if (report)
            qWarning().noquote() << "Cannot receive notices:" << probe.errorString();
        return Failed;
    }
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        if (report)
            qWarning().noquote() << "Cannot receive notices:" << m_server.errorString();
        return Failed;
    }
    m_listening = true;
    watchServer();
    return Listening;
}

void NoticeReceiver::watchServer()
{
    // QLocalServer closes its socket, silently, when accepting a connection fails, and
    // still calls itself listening; what shows it is the end of its read notifier.
    for (QSocketNotifier* notifier : m_server.findChildren<QSocketNotifier*>())
        connect(notifier, &QObject::destroyed, this, [this] {
            if (!m_listening)
                return;
            m_listening = false;
            qWarning().noquote() << "Notices stopped (" + m_server.errorString() +
                                        "); listening again";
            m_server.close();
            relisten();
        });
}

void NoticeReceiver::relisten()
{
    // Quietly: while descriptors are short this fails every kRetryMs.
    if (tryListen(false) == Failed)
        m_retry->start();
    else if (m_listening)
        qInfo().noquote() << "Notices are received again";
}

int NoticeReceiver::freeDescriptors()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > rlim_t(INT_MAX))
        return INT_MAX;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return errno == EMFILE || errno == ENFILE ? 0 : INT_MAX;
    int open = -1; // the folder's own descriptor
    while (const dirent* entry = ::readdir(fds))
        if (entry->d_name[0] != '.')
            ++open;
    ::closedir(fds);
    return qMax(0, int(limit.rlim_cur) - open);
}

void NoticeReceiver::onNewConnection()
{
    // The server accepts one connection at a time and takes the next only after
    // nextPendingConnection(); a connection left waiting here therefore stops it, without
    // a descriptor more and without waking the event loop, until m_resume looks again.
    while (m_server.hasPendingConnections()) {
        if (freeDescriptors() < kReservedDescriptors) {
            if (!m_resume->isActive())
                m_resume->start();
            return;
        }
        if (m_pending.size() >= kMaxClients)
            dropOldest();
        QLocalSocket* socket = m_server.nextPendingConnection();
        if (!socket)
            return;
        Pending& p = m_pending[socket];
        p.serial = ++m_serial;
        p.deadline = new QTimer(socket);
        p.deadline->setSingleShot(true);
        connect(p.deadline, &QTimer::timeout, this, [this, socket] { drop(socket); });
        p.deadline->start(m_readTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A sender writes and hangs up at once: take what it left before forgetting it.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrom(socket);
            drop(socket);
        });
        readFrom(socket);
    }
}

void NoticeReceiver::readFrom(QLocalSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    QByteArray& buf = it->buffer;

    if (buf.size() < kHeaderBytes)
        buf += socket->read(kHeaderBytes - buf.size());
    if (buf.size() < kHeaderBytes)
        return;
    const auto* head = reinterpret_cast<const uchar*>(buf.constData());
    const quint32 code = qFromLittleEndian<quint32>(head);
    const quint32 count = qFromLittleEndian<quint32>(head + 4);
    if (count > kMaxBytes) {
        // Refused unread; the sender hears nothing more from us.
        emit noticeHandled(false);
        drop(socket);
        return;
    }
    // Never take more than the notice itself from the socket.
    const int want = kHeaderBytes + int(count);
    if (buf.size() < want)
        buf += socket->read(want - buf.size());
    if (buf.size() < want)
        return;

    const QByteArray body = buf.mid(kHeaderBytes, int(count));
    drop(socket);
    handleNotice(code, body.constData(), count);
}

void NoticeReceiver::dropOldest()
{
    QLocalSocket* oldest = nullptr;
    quint64 serial = 0;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        if (!oldest || it->serial < serial) {
            oldest = it.key();
            serial = it->serial;
        }
    if (oldest)
        drop(oldest);
}

void NoticeReceiver::drop(QLocalSocket* socket)
{
    if (!m_pending.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void NoticeReceiver::handleNotice(quint32 code, const char* data, quint32 count)
{
    if (code == kRaiseCode && count == 0) {
        emit noticeHandled(false);
        emit raiseRequested();
        return;
    }
    std::optional<QString> text;
    if (m_window)
        text = noticeText(code, data, count);
    emit noticeHandled(bool(text));
    if (!text)
        return;
    // The box is modal; show it from the event loop rather than inside a socket handler.
    QTimer::singleShot(0, this, [this, t = *text] {
        if (m_window)
            Dialogs::instance().notice(nullptr, m_window->windowTitle(), t);
    });
}

bool NoticeReceiver::send(const QString& text, const QString& serverName, int timeoutMs,
                          QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray bytes = text.toUtf8();
    if (quint32(bytes.size()) > kMaxBytes)
        return fail(QStringLiteral("the text is longer than %1 bytes").arg(kMaxBytes));
    return sendMessage(kNoticeCode, bytes, serverName, timeoutMs, error);
}

bool NoticeReceiver::sendRaise(const QString& serverName, int timeoutMs, QString* error)
{
    return sendMessage(kRaiseCode, QByteArray(), serverName, timeoutMs, error);
}

bool NoticeReceiver::sendMessage(quint32 code, const QByteArray& bytes, const QString& serverName,
                                 int timeoutMs, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QByteArray message(kHeaderBytes, '\0');
    qToLittleEndian<quint32>(code, message.data());
    qToLittleEndian<quint32>(quint32(bytes.size()), message.data() + 4);
    message += bytes;

    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto e = socket.error();
        if (e == QLocalSocket::ServerNotFoundError || e == QLocalSocket::ConnectionRefusedError)
            return fail(QStringLiteral("no running configurator receives notices"));
        return fail(
            QStringLiteral("cannot reach the running configurator (%1)").arg(socket.errorString()));
    }
    socket.write(message);
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForBytesWritten(left))
            return fail(
                QStringLiteral("the notice could not be delivered (%1)").arg(socket.errorString()));
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(qMax(1, timeoutMs - int(clock.elapsed())));
    return true;
}
