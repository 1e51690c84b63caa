#include "connectionstatus.h"

#include <QCoreApplication>
#include <QEvent>

ConnectionStatus::ConnectionStatus(QObject* parent) : QObject(parent)
{
    for (int i = 0; i < 3; ++i) {
        m_quiet[i].setSingleShot(true);
        m_quiet[i].setInterval(kQuietMs);
        connect(&m_quiet[i], &QTimer::timeout, this, [this, i] { m_inBurst[i] = false; });
    }
}

QString ConnectionStatus::state() const
{
    if (!m_accepted)
        return QStringLiteral("absent");
    if (!m_answering)
        return QStringLiteral("notAnswering");
    return m_virtual ? QStringLiteral("virtual") : QStringLiteral("connected");
}

void ConnectionStatus::setVirtual(bool isVirtual)
{
    if (m_virtual == isVirtual)
        return;
    const QString before = state();
    m_virtual = isVirtual;
    if (state() != before)
        emit stateChanged();
}

void ConnectionStatus::checked(bool accepted)
{
    // Reports of exchanges that ended before this check are still queued for this object;
    // they are older than the check and must not land after it (a stale "not answering"
    // would undo the fresh start the check gives).
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // A check gives a stalled mouse another chance, like the transport does.
    const QString before = state();
    m_accepted = accepted;
    m_answering = true;
    if (state() != before)
        emit stateChanged();
}

void ConnectionStatus::exchangeEnded(int, bool isSet, bool ok)
{
    // Only sets tell the user here: a get that fails hands back what the documents gave,
    // and a mouse that stopped answering reads is told through answeringChanged.
    if (!isSet)
        return;
    if (ok)
        wentWell(Failure::SetNotTaken);
    else if (m_accepted)
        failed(Failure::SetNotTaken);
}

void ConnectionStatus::answeringChanged(bool answering)
{
    setAnswering(answering);
    if (answering)
        wentWell(Failure::NotAnswering);
    else if (m_accepted)
        failed(Failure::NotAnswering);
}

void ConnectionStatus::saveFailed(const QString& path)
{
    failed(Failure::NotSaved, path);
}

void ConnectionStatus::failed(Failure failure, const QString& detail)
{
    const int i = int(failure);
    m_quiet[i].start();
    if (m_inBurst[i])
        return;
    m_inBurst[i] = true;
    emit failureToTell(failure, detail);
}

void ConnectionStatus::wentWell(Failure failure)
{
    const int i = int(failure);
    m_inBurst[i] = false;
    m_quiet[i].stop();
}

void ConnectionStatus::setAnswering(bool answering)
{
    if (m_answering == answering)
        return;
    const QString before = state();
    m_answering = answering;
    if (state() != before)
        emit stateChanged();
}
