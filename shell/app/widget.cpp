#include "widget.h"

#include "connectionstatus.h"
#include "devicetable.h"
#include "devicewatcher.h"
#include "myqquickview.h"
#include "ui_controler.h"
#include "userevent.h"

#include <QCloseEvent>
#include <QQuickItem>
#include <QScopedValueRollback>

Widget::Widget(QWidget* parent, const QUrl& uiSource) : QWidget(parent)
{
    controller = new Ui_Controler(this, &hid, uiSource);
    controller->view->setHid(&hid);

    pollTimer.setInterval(kPollDelayMs);
    pollTimer.setSingleShot(true);
    // Coarse timers may fire 5 % early; the check is due 2048 ms after the last change.
    pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&pollTimer, &QTimer::timeout, this, &Widget::checkDevice);
    retryTimer.setInterval(kRetryDelayMs);
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &Widget::checkDevice);
    vanishedTimer.setInterval(kVanishedCheckDelayMs);
    vanishedTimer.setSingleShot(true);
    connect(&vanishedTimer, &QTimer::timeout, this, &Widget::checkDevice);
    // Queued: the transport says so from a pool worker, or from inside a get. A running
    // timer is left to run, so a page of failing reads gives one check.
    connect(
        &hid, &Hid_Thread::deviceVanished, this,
        [this] {
            if (!vanishedTimer.isActive())
                vanishedTimer.start();
        },
        Qt::QueuedConnection);
}

Widget::~Widget()
{
    // The system monitor must not call into a half-destroyed window.
    m_watcher.reset();
    pollTimer.stop();
    retryTimer.stop();
    vanishedTimer.stop();
    hid.stopMonitor();
    // A set command's exchange may still run on a pool worker and use the transport's
    // buffers; let it end before the transport goes away.
    hid.waitForIdle();
    controller->deleteLater();
}

bool Widget::startDeviceWatch()
{
    if (!m_watcher) {
        m_watcher.reset(new DeviceWatcher);
        connect(m_watcher.get(), &DeviceWatcher::devicesChanged, this, &Widget::onDeviceChange);
    }
    return m_watcher->start();
}

void Widget::checkDevice()
{
    // A get command inside the check may process events while it waits for the transport;
    // a check that comes due then runs after this one instead of inside it.
    // An exchange in flight (a get waits with events flowing, a set runs on a worker) keeps
    // its handle: a check then would renew it under the exchange and lose its answer.
    if (m_checking || !hid.transportIdle.load()) {
        pollTimer.start();
        return;
    }
    QScopedValueRollback<bool> checking(m_checking, true);
    const QList<DeviceDescriptor> descs = readDeviceTable();
    hid.enumerateDevices(descs);
    hid.swichCurDevice(hid.currentDevice);
    controller->view->syncFW();
    controller->view->connectionStatus()->checked(deviceConnected);
    if (deviceConnected)
        retryTimer.stop();
    else
        retryTimer.start();
    emit deviceChecked();
}

void Widget::onDeviceChange()
{
    // start() restarts a running timer, so a burst of notifications gives one check.
    pollTimer.start();
}

void Widget::closeEvent(QCloseEvent* event)
{
    QObject* root = controller && controller->view ? controller->view->rootObject() : nullptr;
    // Documents without the close request (failed to load, or an older --ui-dir) and a
    // window not shown yet close at once; so does the close the documents asked for.
    const bool asks = root && isVisible() &&
                      root->metaObject()->indexOfMethod("requestClose()") >= 0 &&
                      !root->property("closeApproved").toBool();
    if (!asks) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    // Queued: the question box must not run inside the window system's close request.
    QMetaObject::invokeMethod(root, "requestClose", Qt::QueuedConnection);
}

void Widget::customEvent(QEvent* event)
{
    // Anything can post an event of the first user type; only a real start event counts.
    const auto* user = dynamic_cast<UserEvent*>(event);
    if (user && event->type() == QEvent::Type(UserEvent::kType) &&
        user->code == UserEvent::kStartCode)
        controller->view->runUI();
}
