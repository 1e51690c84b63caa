#pragma once

#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLocalSocket;
class QTimer;

// Text notices from other processes, shown as a warning box over the configurator.
//
// Wire format of one notice (one per connection): code as little-endian uint32, byte count
// as little-endian uint32, then that many bytes of UTF-8 text. Only code kNoticeCode is
// shown, and only when the text up to the first NUL encodes back to exactly the byte
// count; every complete notice counts as handled either way.
class NoticeReceiver : public QObject
{
    Q_OBJECT
public:
    static constexpr quint32 kNoticeCode = 9487;
    // A second start of the program asks the running one to bring its window forward: this
    // code with no bytes. Any other count makes it an ordinary ignored message.
    static constexpr quint32 kRaiseCode = 9500;
    // Larger notices are refused unread: nobody sends a 64 KiB warning on purpose.
    static constexpr quint32 kMaxBytes = 64 * 1024;
    // A sender has this long to deliver its whole notice.
    static constexpr int kReadTimeoutMs = 2000;
    static constexpr int kHeaderBytes = 8;
    // Pause between attempts to listen again after the server stopped, and between looks
    // at the descriptors while too few are left to take a connection.
    static constexpr int kRetryMs = 250;
    // Senders being read at a time. A sender writes its notice as soon as it is connected,
    // so when all places are taken the one that has waited longest is dropped for the
    // newcomer: silent clients cannot keep a notice out, however many connect.
    static constexpr int kMaxClients = 8;
    // Descriptors kept free for the program's own needs (threads, pictures, files, the
    // display): while fewer are left, connections wait in the system's queue, unaccepted.
    static constexpr int kReservedDescriptors = 64;

    // Descriptors this process may still open, or INT_MAX when it cannot tell.
    static int freeDescriptors();

    // "q7config-notice-<uid>", in the user's runtime folder when there is one: one
    // receiver per user.
    static QString defaultServerName();

    // The text a notice shows, or nothing. Reads data up to the first NUL and never past
    // count bytes.
    static std::optional<QString> noticeText(quint32 code, const char* data, quint32 count);

    // window: the context; its title is the caption of the box, and without it nothing is
    // shown.
    explicit NoticeReceiver(QWidget* window, const QString& serverName = defaultServerName(),
                            QObject* parent = nullptr);
    ~NoticeReceiver() override;

    // Starts listening. False when another running instance already owns the name or the
    // socket cannot be made; a stale socket left by a crashed instance is replaced.
    //
    // Once listening, the receiver keeps at it: the server closes itself when it cannot
    // accept a connection (the process ran out of file descriptors for a moment), and the
    // receiver then listens again, retrying every kRetryMs until it can.
    bool listen();
    bool isListening() const { return m_listening; }
    // Senders connected whose notice is not complete yet.
    int clientCount() const { return m_pending.size(); }
    QString serverName() const { return m_name; }
    // The time a sender has to deliver its notice: kReadTimeoutMs unless a test set another.
    void setReadTimeout(int ms) { m_readTimeoutMs = ms > 0 ? ms : kReadTimeoutMs; }
    int readTimeout() const { return m_readTimeoutMs; }

    // Applies the rules to one notice and shows the box (from the event loop) when they
    // allow it.
    void handleNotice(quint32 code, const char* data, quint32 count);

    // Sends one notice with the text to a running receiver; every wait is bounded by
    // timeoutMs. On failure returns false and says why in *error.
    static bool send(const QString& text, const QString& serverName = defaultServerName(),
                     int timeoutMs = 2000, QString* error = nullptr);

    // Asks the running receiver to bring its window forward (kRaiseCode); true when it was
    // delivered. Every wait is bounded by timeoutMs.
    static bool sendRaise(const QString& serverName = defaultServerName(), int timeoutMs = 2000,
                          QString* error = nullptr);

signals:
    // Another start of the program asked for the window.
    void raiseRequested();
    // A complete notice was handled; shown says whether it will be shown.
    void noticeHandled(bool shown);

private slots:
    void onNewConnection();
    // The server stopped listening on its own; listen again until it works.
    void relisten();

private:
    struct Pending {
        QByteArray buffer;
        QTimer* deadline = nullptr;
        // Order of arrival: the lowest has waited longest.
        quint64 serial = 0;
    };
    static bool sendMessage(quint32 code, const QByteArray& bytes, const QString& serverName,
                            int timeoutMs, QString* error);
    void readFrom(QLocalSocket* socket);
    void drop(QLocalSocket* socket);
    // Makes room for one more sender.
    void dropOldest();
    enum ListenResult { Listening, Taken, Failed };
    // listen(), saying why it failed; report: warn about failures other than Taken.
    ListenResult tryListen(bool report);
    // Notices when the server stops without being told to.
    void watchServer();

    QPointer<QWidget> m_window;
    QString m_name;
    QLocalServer m_server;
    QHash<QLocalSocket*, Pending> m_pending;
    QTimer* m_retry = nullptr;
    // Takes waiting connections again once descriptors are back.
    QTimer* m_resume = nullptr;
    quint64 m_serial = 0;
    int m_readTimeoutMs = kReadTimeoutMs;
    // Whether the server's socket is open; the server's own isListening() stays true
    // after it closed the socket itself.
    bool m_listening = false;
};
