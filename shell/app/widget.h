#pragma once

#include "hid_thread.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <memory>

class Ui_Controler;
class DeviceWatcher;

// The application's only top-level window. It holds the transport, runs the device check
// (once at start-up, then 2048 ms after each burst of device-change notifications) and
// starts the UI documents when it receives the start event. It draws nothing itself: the
// view host fills it and the window is frameless and translucent.
class Widget : public QWidget
{
    Q_OBJECT
public:
    // Delay between the last device-change notification of a burst and the check.
    static constexpr int kPollDelayMs = 2048;
    // While no mouse is accepted, a check also runs this often: a mouse that would not
    // open for a moment is picked up without waiting for the system to report a change.
    static constexpr int kRetryDelayMs = 3000;
    // Delay of the check after the transport found the mouse's interface gone: short, as
    // the user is waiting on a page that reads from it, but one check for a run of
    // failing exchanges.
    static constexpr int kVanishedCheckDelayMs = 200;

    // uiSource: the root document; empty for the compiled-in one.
    explicit Widget(QWidget* parent = nullptr, const QUrl& uiSource = QUrl());
    ~Widget() override;

    QTimer pollTimer;
    // Runs the next check while the last one accepted no mouse.
    QTimer retryTimer;
    // Runs a check soon after the transport found the mouse gone (Hid_Thread::deviceVanished):
    // a device that vanishes under an open handle may never be reported by the system
    // monitor, and the user must not go on seeing it as connected.
    QTimer vanishedTimer;
    Ui_Controler* controller = nullptr;
    Hid_Thread hid;

    // Starts watching the system for device changes (libudev). Separate from the
    // constructor so tests and tools can run a window without a system monitor.
    bool startDeviceWatch();

public slots:
    void checkDevice();
    // A device was added, removed or changed: (re)start the debounce timer. Works while
    // the window is hidden as well.
    void onDeviceChange();

signals:
    // Emitted at the end of every device check.
    void deviceChecked();

protected:
    void customEvent(QEvent* event) override;
    // A close the documents did not approve (the window manager's, Alt+F4) is turned into
    // the close button's: the documents ask about unapplied changes, and close the window
    // themselves through the controller when the user lets them.
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<DeviceWatcher> m_watcher;
    bool m_checking = false;
};
