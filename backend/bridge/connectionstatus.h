#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// What the program knows of the mouse, for the documents ("connected", "notAnswering",
// "virtual", "absent"), and the failures the user must hear of: a change the mouse did not
// take, a mouse that stopped answering, settings that could not be saved. Each kind of
// failure is told once per burst: again only after that kind went well, or after a quiet
// spell without it.
class ConnectionStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
public:
    // A burst ends this long after its last failure.
    static constexpr int kQuietMs = 10000;

    enum class Failure { SetNotTaken, NotAnswering, NotSaved };

    explicit ConnectionStatus(QObject* parent = nullptr);

    QString state() const;
    // Running on the virtual mouse: "virtual" stands for "connected".
    void setVirtual(bool isVirtual);
    bool isVirtual() const { return m_virtual; }

public slots:
    // A device check ended.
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
    void failureToTell(ConnectionStatus::Failure failure, const QString& detail);

private:
    void failed(Failure failure, const QString& detail = QString());
    void wentWell(Failure failure);
    void setAnswering(bool answering);

    bool m_virtual = false;
    bool m_accepted = false;
    bool m_answering = true;
    bool m_inBurst[3] = {false, false, false};
    QTimer m_quiet[3];
};
