#include "ui_controler.h"

#include "hid_thread.h"
#include "myqquickview.h"
#include "runtimepaths.h"
#include "settingsfile.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QWidget>
#include <QWindow>

QUrl Ui_Controler::defaultSource()
{
    // Absolute in the resources: the engine resolves the documents' directory imports
    // ("./basic", "../common") only against an absolute qrc path.
    return QUrl(QStringLiteral("qrc:/modules/qml/main.qml"));
}

QString Ui_Controler::apConfigPath()
{
    return RuntimePaths::apConfigFile();
}

namespace
{
bool sceneLater = false;
}

void Ui_Controler::setSceneAfterFirstFrame(bool later)
{
    sceneLater = later;
}

Ui_Controler::Ui_Controler(QWidget* host, Hid_Thread* hid, const QUrl& source)
{
    if (host->objectName().isEmpty())
        host->setObjectName(QStringLiteral("Widget"));
    hostWindow = host;

    host->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    host->setWindowOpacity(1.0);
    host->setAttribute(Qt::WA_TranslucentBackground);
    // Only the host itself is transparent. A bare "background:transparent;" would reach
    // every widget below it, the file dialogs and message boxes opened over the window
    // included, and those would be drawn black on black.
    host->setProperty(kHostProperty, true);
    host->setStyleSheet(QStringLiteral("*[%1=\"true\"] { background:transparent; }")
                            .arg(QLatin1String(kHostProperty)));

    const QUrl document = source.isEmpty() ? defaultSource() : source;
    view = new myQQuickView(host, document);
    view->setObjectName(QStringLiteral("ui_View"));
    // Each press may drag the window once more (compositorMoves).
    view->installEventFilter(this);
    // A QQuickWidget is opaque unless it clears to transparent and stacks on top of its
    // translucent parent.
    view->setClearColor(Qt::transparent);
    view->setAttribute(Qt::WA_AlwaysStackOnTop);
    // The view follows the root item: 1000 x 600 at load, and it shrinks with the root's
    // close animation instead of fighting it.
    view->setResizeMode(QQuickWidget::SizeViewToRootObject);

    if (sceneLater)
        view->rootContext()->setContextProperty(QLatin1String(kSceneLaterName), true);
    view->setSource(document);
    if (view->status() == QQuickWidget::Error) {
        // The window stays empty; the errors at least reach the debug output.
        for (const QQmlError& e : view->errors())
            qWarning().noquote() << e.toString();
    }
    if (!view->rootObject())
        view->resize(kDefaultWidth, kDefaultHeight);

    // Published only now: nothing that runs while the document loads may rely on them.
    // In one batch: each new name makes the engine look again at every binding of the scene.
    view->rootContext()->setContextProperties(
        {{QStringLiteral("ui_View"), QVariant::fromValue<QObject*>(view.data())},
         {QStringLiteral("hid"), QVariant::fromValue<QObject*>(hid)},
         {QStringLiteral("ui_Ctl"), QVariant::fromValue<QObject*>(this)}});

    host->resize(view->size());

    QSettings apConfig(SettingsFile::usablePath(apConfigPath()), QSettings::IniFormat);
    host->setWindowTitle(apConfig.value(QStringLiteral("common/name")).toString());
}

void Ui_Controler::onMinimize()
{
    // Closing, not minimising: the host is the only top-level window, so this ends the
    // application.
    if (hostWindow)
        hostWindow->close();
}

// On Wayland a client cannot place its own window: the compositor moves it, following the
// pointer, once the client asks during a press. Elsewhere the window moves by the amounts.
// The compositor is asked once per press: it takes the pointer from then on, and a second
// request while it moves the window is at best ignored.
bool Ui_Controler::compositorMoves()
{
    if (!hostWindow || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    if (m_moveAsked)
        return true;
    m_moveAsked = true;
    QWindow* window = hostWindow->windowHandle();
    if (!window || !window->startSystemMove()) {
        qWarning("The compositor refused to move the window.");
        return true;
    }
    // The press ends in the compositor, which never hands its release to the scene: the
    // area that took the press lets it go now, else it would also take the next click.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!view || !view->quickWindow())
                return;
            if (QQuickItem* grabber = view->quickWindow()->mouseGrabberItem())
                grabber->ungrabMouse();
        },
        Qt::QueuedConnection);
    return true;
}

bool Ui_Controler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        m_moveAsked = false;
    return QObject::eventFilter(watched, event);
}

void Ui_Controler::onXChanged(int x)
{
    if (hostWindow && !compositorMoves())
        hostWindow->move(hostWindow->x() + x, hostWindow->y());
}

void Ui_Controler::onYChanged(int y)
{
    if (hostWindow && !compositorMoves())
        hostWindow->move(hostWindow->x(), hostWindow->y() + y);
}

void Ui_Controler::setBusy(int busyTime)
{
    if (view)
        view->invokeRoot("setProtectUI", {QVariant(busyTime)}, false);
}

void Ui_Controler::setBusy()
{
    setBusy(0);
}
