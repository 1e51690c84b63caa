#pragma once

#include "filewarning.h"

#include <QObject>
#include <QString>
#include <QTimer>

// What the program knows of the mouse, for the documents ("connected", "notAnswering",
// "virtual", "absent"), and the failures the user must hear of: a change the mouse did not
// take, a mouse that stopped answering, settings that could not be saved, a language file
// whose texts fail their checksum (the transport then refuses every exchange), a mouse that
// went away. Each kind of failure is told once per burst: again only after that kind went
// well, or after a quiet spell without it.
//
// Threads: GUI thread only, every member. The transport's reports from pool workers reach its
// slots through queued connections (the view host makes them); the stores' write failures
// are told on the GUI thread, where their background writes hand back their outcomes.
class ConnectionStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
public:
    // A burst ends this long after its last failure.
    static constexpr int kQuietMs = 10000;

    // New kinds go at the end: the values index the message texts below.
    enum class Failure { SetNotTaken, NotAnswering, NotSaved, LanguageRefused, Removed };
    Q_ENUM(Failure)
    static constexpr int kFailureCount = 5;

    // What the user reads for a failure: a caption and a text.
    struct Message {
        QString title;
        QString text;
    };
    // The message for `failure` in the loaded language, from its message texts where the
    // language file has them (msg/6 onwards, a title and a text per kind, in the order of
    // Failure), else in English. `detail` (a file) follows the text.
    static Message message(Failure failure, const QString& detail, const MessageTexts& texts);
    // Index of the first message text of the failures in a language file.
    static constexpr int kFirstMessage = 6;

    explicit ConnectionStatus(QObject* parent = nullptr);

    QString state() const;
    // Running on the virtual mouse: "virtual" stands for "connected".
    void setVirtual(bool isVirtual);
    bool isVirtual() const { return m_virtual; }

public slots:
    // A device check ended. A mouse that was accepted and is no longer is told.
    void checked(bool accepted);
    // An exchange ended (see Hid_Thread::exchangeEnded).
    void exchangeEnded(int command, bool isSet, bool ok);
    // Reads fail at once after a time-out, or the mouse answers again.
    void answeringChanged(bool answering);
    // A settings file could not be written.
    void saveFailed(const QString& path);

signals:
    void stateChanged();
    // Tell the user: the first failure of a burst. `detail` is the file for NotSaved.
    // Failure is registered for queued connections: the box is shown from the event loop.
    void failureToTell(ConnectionStatus::Failure failure, const QString& detail);

private:
    void failed(Failure failure, const QString& detail = QString());
    void wentWell(Failure failure);
    void setAnswering(bool answering);

    bool m_virtual = false;
    bool m_accepted = false;
    bool m_answering = true;
    bool m_inBurst[kFailureCount] = {};
    QTimer m_quiet[kFailureCount];
};
