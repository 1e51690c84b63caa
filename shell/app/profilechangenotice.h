#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

class myQQuickView;

// Tells a running configurator that a command line replaced a profile slot's file, so the
// window reads the slot again instead of showing (and later writing back) what it held
// before. One message per connection: a single byte, the slot index 0..9.
class ProfileChangeNotice : public QObject
{
    Q_OBJECT
public:
    // "q7config-profile-<uid>", in the user's runtime folder when there is one.
    static QString serverName();

    // onChanged gets each valid slot index, on this object's thread.
    explicit ProfileChangeNotice(std::function<void(int slot)> onChanged,
                                 const QString& name = serverName(), QObject* parent = nullptr);
    bool listen();

    // Sends slot to a running window; false (with why) when none listens or the wait (bounded
    // by timeoutMs) ran out.
    static bool send(int slot, QString* error = nullptr, const QString& name = serverName(),
                     int timeoutMs = 1000);

    // What the window does with a notice: re-reads the slot's file and, when it is the slot
    // shown, has the pages show it again.
    static void reshow(myQQuickView* view, int slot);

private:
    std::function<void(int)> m_onChanged;
    QString m_name;
    QLocalServer m_server;
};
