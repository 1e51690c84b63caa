#include "connectionstatus.h"

#include "hid_thread.h"

namespace
{

// The English texts of the failures, in the order of ConnectionStatus::Failure. A language
// file translates them as msg/6 (title of the first), msg/7 (its text), msg/8, ...
struct EnglishMessage {
    const char* title;
    const char* text;
};
constexpr EnglishMessage kEnglish[ConnectionStatus::kFailureCount] = {
    {"Change not taken", "The mouse did not take the last change. Check that it is plugged "
                         "in, then make the change again."},
    {"Mouse not answering", "The mouse stopped answering. Settings shown may not be the ones "
                            "it holds; unplug it and plug it in again."},
    {"Settings not saved", "The settings could not be saved: "},
    {"Language file altered",
     "The texts of the language file do not match its checksum, so no setting is sent to the "
     "mouse. Choose another language, or reinstall the program to restore the file: "},
    {"Mouse unplugged", "The mouse was unplugged. Plug it in again to go on setting it up."},
};

} // namespace

ConnectionStatus::Message ConnectionStatus::message(Failure failure, const QString& detail,
                                                    const MessageTexts& texts)
{
    const int i = int(failure);
    if (i < 0 || i >= kFailureCount)
        return {};
    const auto translated = [&texts](int index, const char* english) {
        const QString t = messageText(texts, index);
        return t.isEmpty() ? QString::fromUtf8(english) : t;
    };
    Message m;
    m.title = translated(kFirstMessage + 2 * i, kEnglish[i].title);
    m.text = translated(kFirstMessage + 2 * i + 1, kEnglish[i].text) + detail;
    return m;
}

ConnectionStatus::ConnectionStatus(QObject* parent) : QObject(parent)
{
    // Listeners show the box from the event loop, not inside the code that failed.
    qRegisterMetaType<ConnectionStatus::Failure>("ConnectionStatus::Failure");
    for (int i = 0; i < kFailureCount; ++i) {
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
    // A check gives a stalled mouse another chance, like the transport does.
    const QString before = state();
    const bool lost = m_accepted && !accepted;
    m_accepted = accepted;
    m_answering = true;
    if (state() != before)
        emit stateChanged();
    if (lost)
        failed(Failure::Removed);
    else if (accepted)
        wentWell(Failure::Removed);
}

void ConnectionStatus::exchangeEnded(int, bool isSet, bool ok)
{
    // While the language file fails its check the transport refuses every exchange, gets
    // included: that, not the cable, is what the user must hear.
    if (!ok && !languageChecksumOk.load()) {
        if (m_accepted)
            failed(Failure::LanguageRefused);
        return;
    }
    if (ok)
        wentWell(Failure::LanguageRefused);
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
