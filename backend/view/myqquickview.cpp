#include "myqquickview.h"
#include "hid_thread.h"
#include "idleincubator.h"
#include "keyboardnavigator.h"
#include "profilestore.h"
#include "quickwidgetaccessible.h"
#include "tellqueue.h"
#include "undokeeper.h"

#include <QByteArray>
#include <QDebug>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <malloc.h>
#include <utility>

myQQuickView::myQQuickView(QWidget* parent, const QUrl& source) : QQuickWidget(parent)
{
    // Reading the root document means taking in the Qt Quick types first, several
    // milliseconds of work on the engine's loader thread that the window's thread would
    // only wait for. Asked for now, it runs while the services below are made; setSource
    // then finds the document read (the engine keeps one copy per address).
    if (source.isValid()) {
        m_readAhead = new QQmlComponent(engine(), source, QQmlComponent::Asynchronous, this);
        connect(this, &QQuickWidget::statusChanged, this, [this](QQuickWidget::Status status) {
            if (status != QQuickWidget::Loading && m_readAhead)
                m_readAhead->deleteLater();
        });
    }
    // Screen readers and UI automation see the documents' controls through the view.
    QuickWidgetAccessible::install();
    m_keys = std::make_unique<KeyboardNavigator>(this);
    // Pages the documents make in the background (asynchronous Loaders) need this. Owned by
    // the engine, which lets go of it before it deletes its children.
    engine()->setIncubationController(new IdleIncubator(engine()));
    initStores();
    initLocalization();
    initDevice();
    initSounds();
    initMacros();
    initWrites();
}

myQQuickView::~myQQuickView()
{
    // The services are children and go with the base; the root document goes with it too.
}

bool myQQuickView::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        // Straight to the scene, before Tab would move the widget focus: an entry or a key
        // field takes what it needs, the navigator what is left.
        auto* key = static_cast<QKeyEvent*>(e);
        QQuickWidget::keyPressEvent(key);
        if (key->isAccepted() || m_keys->keyPressed(key))
            return true;
        key->ignore();
        return false;
    }
    case QEvent::MouseButtonPress:
        m_keys->pointerPressed(static_cast<QMouseEvent*>(e));
        break;
    case QEvent::EnabledChange:
        // A lock of the view takes the keyboard focus away; its end gives it back, so a
        // keyboard user goes on where the focus was.
        if (isEnabled() && isActiveWindow() && !hasFocus())
            setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
    return QQuickWidget::event(e);
}

void myQQuickView::setHid(Hid_Thread* h)
{
    hid = h;
    attachHid();
}

namespace
{

// Whether obj has an invokable method (a document function) called `name` taking exactly
// `argc` arguments. Checked first so that a missing function is a quiet no-op.
bool hasMethod(const QObject* obj, const char* name, int argc)
{
    const QMetaObject* mo = obj->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot)
            continue;
        if (m.parameterCount() == argc && m.name() == name)
            return true;
    }
    return false;
}

} // namespace

void myQQuickView::invokeRoot(const char* function, const QVariantList& args, bool queued)
{
    // Document functions take untyped (QVariant) parameters; invokeMethod takes ten at most.
    constexpr int kMaxArgs = 10;
    QObject* root = rootObject();
    if (!root || !function || args.size() > kMaxArgs || !hasMethod(root, function, args.size()))
        return;

    QGenericArgument a[kMaxArgs];
    for (int i = 0; i < args.size(); ++i)
        a[i] = Q_ARG(QVariant, args.at(i));
    QMetaObject::invokeMethod(root, function, queued ? Qt::QueuedConnection : Qt::DirectConnection,
                              a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
}

QObject* myQQuickView::settingsPanel()
{
    QObject* root = rootObject();
    if (!root || !hasMethod(root, "settingsPanel", 0))
        return nullptr;
    QVariant panel;
    QMetaObject::invokeMethod(root, "settingsPanel", Q_RETURN_ARG(QVariant, panel));
    return panel.value<QObject*>();
}

void myQQuickView::initUI()
{
    invokeRoot("initUI", {}, true);
}

void myQQuickView::announceNewItem(QObject* item)
{
    QuickWidgetAccessible::announceCreated(this, item);
}

void myQQuickView::runUI()
{
    invokeRoot("run", {}, true);
    // Loading the documents and starting them leaves much freed memory in the allocator's
    // pools; once the start calls have run, what can go back to the system goes back.
    QTimer::singleShot(0, this, [] { malloc_trim(0); });
}

myQQuickView::DocumentCall::DocumentCall(myQQuickView* view, const char* name, Input input)
    : m_view(view), m_nested(view->m_callDepth > 0), m_holdsInput(input == HoldsInput && view->hid)
{
    if (m_holdsInput)
        ++view->hid->userInputHeld;
    if (!m_nested)
        view->m_running = QString::fromLatin1(name);
    m_name = name;
    ++view->m_callDepth;
    if (view->m_profiles)
        view->m_profiles->holdWrites();
    TellQueue::hold();
}

myQQuickView::DocumentCall::~DocumentCall()
{
    if (m_holdsInput && m_view->hid)
        --m_view->hid->userInputHeld;
    if (m_view->m_profiles)
        m_view->m_profiles->releaseWrites();
    // What the call and the event loops it ran told is shown now that its work is done, in
    // the order told; the call is still open, so calls that arrive while a box waits for the
    // user do not run inside it.
    TellQueue::release();
    if (--m_view->m_callDepth == 0) {
        m_view->m_running.clear();
        if (!m_view->m_deferred.isEmpty())
            m_view->runLater(nullptr, nullptr);
    }
}

bool myQQuickView::DocumentCall::refused() const
{
    if (m_nested)
        qDebug().noquote() << "ui_View." + QString::fromLatin1(m_name) << "refused: it came while"
                           << "ui_View." + m_view->m_running << "ran";
    return m_nested;
}

void myQQuickView::runLater(const char* name, std::function<void()> call)
{
    if (call) {
        qDebug().noquote() << "ui_View." + QString::fromLatin1(name) << "runs after"
                           << "ui_View." + m_running;
        m_deferred.append(std::move(call));
    }
    if (m_deferredScheduled)
        return;
    m_deferredScheduled = true;
    QTimer::singleShot(0, this, &myQQuickView::runDeferredCalls);
}

void myQQuickView::runDeferredCalls()
{
    m_deferredScheduled = false;
    // Inside a call's event loop: the call's end schedules this again.
    if (m_callDepth > 0)
        return;
    // Each is a document call of its own; one may run the event loop and open the way for
    // more, which wait for the next round.
    const QList<std::function<void()>> calls = std::exchange(m_deferred, {});
    for (const auto& call : calls)
        call();
}
