#include "quickwidgetaccessible.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>

namespace
{

// The QQuickWidget that shows `window`, the scene's own window, or nullptr.
QQuickWidget* widgetShowing(const QObject* window)
{
    if (!window)
        return nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* view = qobject_cast<QQuickWidget*>(widget);
        if (view && view->quickWindow() == window)
            return view;
    }
    return nullptr;
}

// A top-level widget that holds a QQuickWidget: the program's window as the user sees it.
bool holdsScene(const QWidget* widget)
{
    if (!widget->isWindow() || widget->inherits("QDialog") || widget->inherits("QMainWindow"))
        return false;
    for (const QObject* child : widget->children()) {
        if (qobject_cast<const QQuickWidget*>(child))
            return true;
    }
    return false;
}

// The application as the tree sees it: its windows without the scenes' own windows, which
// are never shown (the widget shows what they render) and would otherwise be listed as one
// more window holding a second copy of every control.
class ApplicationAccessible : public QAccessibleApplication
{
public:
    int childCount() const override { return windows().size(); }
    QAccessibleInterface* child(int index) const override { return windows().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return windows().indexOf(const_cast<QAccessibleInterface*>(child));
    }

private:
    QList<QAccessibleInterface*> windows() const
    {
        QList<QAccessibleInterface*> list;
        for (int i = 0, n = QAccessibleApplication::childCount(); i < n; ++i) {
            QAccessibleInterface* w = QAccessibleApplication::child(i);
            if (w && !widgetShowing(w->object()))
                list.append(w);
        }
        return list;
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (auto* widget = qobject_cast<QQuickWidget*>(object))
        return new QuickWidgetAccessible(widget);
    if (object && object == qApp && className == QLatin1String(object->metaObject()->className()))
        return new ApplicationAccessible;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && className == QLatin1String(object->metaObject()->className()) &&
        holdsScene(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

QAccessible::UpdateHandler previousHandler = nullptr;

void routeEvent(QAccessibleEvent* event);

// Hands an event on to the platform's accessibility (or to a handler installed before).
void notify(QAccessibleEvent* event)
{
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(routeEvent);
}

// Events about a scene's items go out about the items as the tree shows them (below the
// widget), so a screen reader hears the focus and value changes of the controls it lists;
// events about a scene's own unseen window do not go out at all.
void routeEvent(QAccessibleEvent* event)
{
    QObject* object = event->object();
    if (object && widgetShowing(object))
        return;
    // An object going away gets no stand-in made for it now.
    const bool lasting = event->type() != QAccessible::ObjectDestroyed;
    QAccessibleInterface* item =
        object && lasting && event->child() < 0 ? QuickItemAccessible::forItem(object) : nullptr;
    if (!item) {
        notify(event);
        return;
    }
    switch (event->type()) {
    case QAccessible::ValueChanged: {
        QAccessibleValueChangeEvent e(item,
                                      static_cast<QAccessibleValueChangeEvent*>(event)->value());
        notify(&e);
        break;
    }
    case QAccessible::StateChanged: {
        QAccessibleStateChangeEvent e(
            item, static_cast<QAccessibleStateChangeEvent*>(event)->changedStates());
        notify(&e);
        break;
    }
    case QAccessible::TextCaretMoved: {
        QAccessibleTextCursorEvent e(
            item, static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        notify(&e);
        break;
    }
    case QAccessible::TextSelectionChanged: {
        auto* s = static_cast<QAccessibleTextSelectionEvent*>(event);
        QAccessibleTextSelectionEvent e(item, s->selectionStart(), s->selectionEnd());
        notify(&e);
        break;
    }
    case QAccessible::TextInserted: {
        auto* s = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent e(item, s->changePosition(), s->textInserted());
        notify(&e);
        break;
    }
    case QAccessible::TextRemoved: {
        auto* s = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent e(item, s->changePosition(), s->textRemoved());
        notify(&e);
        break;
    }
    case QAccessible::TextUpdated: {
        auto* s = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent e(item, s->changePosition(), s->textRemoved(),
                                     s->textInserted());
        notify(&e);
        break;
    }
    case QAccessible::TableModelChanged:
        notify(event);
        break;
    default: {
        QAccessibleEvent e(item, event->type());
        notify(&e);
        break;
    }
    }
}

// The stand-ins by the object they stand for; an entry goes with its object.
QHash<QObject*, QuickItemAccessible*>& standIns()
{
    static QHash<QObject*, QuickItemAccessible*> map;
    return map;
}

// Whether the item shows: visible itself and through its parents, and not fully faded out.
bool showing(const QQuickItem* item)
{
    if (!item->isVisible())
        return false;
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (qFuzzyIsNull(i->opacity()))
            return false;
    }
    return true;
}

// The last showing child of `node` whose extents hold the point (later children are drawn
// above earlier ones), or nullptr.
QAccessibleInterface* showingChildAt(const QAccessibleInterface* node, int x, int y)
{
    for (int i = node->childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* c = node->child(i);
        if (c && !c->state().invisible && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

} // namespace

QuickWidgetAccessible::QuickWidgetAccessible(QQuickWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Client)
{
}

void QuickWidgetAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        // An application interface made before the factory was there would list the scenes'
        // windows; the next query makes the one above.
        QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        if (app && !dynamic_cast<ApplicationAccessible*>(app))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
        previousHandler = QAccessible::installUpdateHandler(routeEvent);
        return true;
    }();
    Q_UNUSED(installed);
}

void QuickWidgetAccessible::route(QAccessibleEvent* event)
{
    routeEvent(event);
}

void QuickWidgetAccessible::announceCreated(QQuickWidget* widget, QObject* item)
{
    if (!widget || !item || !QAccessible::isActive())
        return;
    QAccessibleInterface* inner = QuickItemAccessible::forItem(item);
    if (!inner || !inner->parent())
        return;
    QAccessibleEvent created(inner, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
}

QAccessibleInterface* QuickWidgetAccessible::scene() const
{
    auto* widget = static_cast<QQuickWidget*>(object());
    QQuickWindow* window = widget ? widget->quickWindow() : nullptr;
    return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

int QuickWidgetAccessible::childCount() const
{
    QAccessibleInterface* s = scene();
    return s ? s->childCount() : 0;
}

QAccessibleInterface* QuickWidgetAccessible::child(int index) const
{
    QAccessibleInterface* s = scene();
    return s ? QuickItemAccessible::wrap(s->child(index), const_cast<QuickWidgetAccessible*>(this))
             : nullptr;
}

int QuickWidgetAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0, n = childCount(); i < n; ++i) {
        if (this->child(i) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface* QuickWidgetAccessible::childAt(int x, int y) const
{
    return showingChildAt(this, x, y);
}

QAccessibleInterface* QuickWidgetAccessible::focusChild() const
{
    auto* widget = static_cast<QQuickWidget*>(object());
    QQuickWindow* window = widget ? widget->quickWindow() : nullptr;
    QQuickItem* item = window ? window->activeFocusItem() : nullptr;
    if (!item || item == window->contentItem())
        return nullptr;
    return QuickItemAccessible::forItem(item);
}

// --- items ------------------------------------------------------------------------------

QuickItemAccessible::QuickItemAccessible(QAccessibleInterface* item, QAccessibleInterface* widget)
    : m_item(item), m_widget(widget), m_object(item->object())
{
}

QAccessibleInterface* QuickItemAccessible::wrap(QAccessibleInterface* item,
                                                QAccessibleInterface* widget)
{
    if (!item || !qobject_cast<QQuickItem*>(item->object()))
        return item;
    QObject* object = item->object();
    auto& map = standIns();
    if (QuickItemAccessible* known = map.value(object))
        return known;
    if (dynamic_cast<QuickItemAccessible*>(item))
        return item;
    auto* standIn = new QuickItemAccessible(item, widget);
    map.insert(object, standIn);
    QObject::connect(object, &QObject::destroyed, [object] { standIns().remove(object); });
    // Registered so the tree gives it an id; the cache deletes it with its object.
    QAccessible::registerAccessibleInterface(standIn);
    return standIn;
}

QAccessibleInterface* QuickItemAccessible::forItem(QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item)
        return nullptr;
    if (QuickItemAccessible* known = standIns().value(object))
        return known;
    QQuickWidget* widget = widgetShowing(item->window());
    if (!widget)
        return nullptr;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(item);
    return own ? wrap(own, QAccessible::queryAccessibleInterface(widget)) : nullptr;
}

QAccessibleInterface* QuickItemAccessible::wrapped(QAccessibleInterface* other) const
{
    return wrap(other, m_widget);
}

bool QuickItemAccessible::isValid() const
{
    return m_object && m_item->isValid();
}

QObject* QuickItemAccessible::object() const
{
    return m_object;
}

QWindow* QuickItemAccessible::window() const
{
    return m_widget->window();
}

QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
QuickItemAccessible::relations(QAccessible::Relation match) const
{
    auto list = m_item->relations(match);
    for (auto& r : list)
        r.first = wrapped(r.first);
    return list;
}

QAccessibleInterface* QuickItemAccessible::focusChild() const
{
    return wrapped(m_item->focusChild());
}

QAccessibleInterface* QuickItemAccessible::childAt(int x, int y) const
{
    return showingChildAt(this, x, y);
}

QAccessibleInterface* QuickItemAccessible::parent() const
{
    QAccessibleInterface* p = m_item->parent();
    // The scene's window is not in the tree: the widget stands in its place.
    if (!p || !qobject_cast<QQuickItem*>(p->object()))
        return m_widget;
    return wrapped(p);
}

QAccessibleInterface* QuickItemAccessible::child(int index) const
{
    return wrapped(m_item->child(index));
}

int QuickItemAccessible::childCount() const
{
    return m_item->childCount();
}

int QuickItemAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int i = 0, n = childCount(); i < n; ++i) {
        if (this->child(i) == child)
            return i;
    }
    return -1;
}

QString QuickItemAccessible::text(QAccessible::Text t) const
{
    QString text = m_item->text(t);
    // A control without a number for its value (a drop-down) says it through its `value`.
    if (t == QAccessible::Value && text.isEmpty() && m_object) {
        const QVariant value = m_object->property("value");
        if (value.canConvert<QString>())
            text = value.toString();
    }
    return text;
}

void QuickItemAccessible::setText(QAccessible::Text t, const QString& text)
{
    m_item->setText(t, text);
}

QRect QuickItemAccessible::rect() const
{
    // From the widget's place on the screen now: the scene's own window keeps the place it
    // had when the widget last moved within its window, not where the window is.
    const auto* item = qobject_cast<const QQuickItem*>(m_object.data());
    const auto* widget = qobject_cast<const QWidget*>(m_widget->object());
    if (!item || !widget)
        return QRect();
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return r.translated(widget->mapToGlobal(QPoint(0, 0))).toAlignedRect();
}

QAccessible::Role QuickItemAccessible::role() const
{
    return m_item->role();
}

QAccessible::State QuickItemAccessible::state() const
{
    QAccessible::State st = m_item->state();
    const auto* item = qobject_cast<const QQuickItem*>(m_object.data());
    const QObject* widget = m_widget->object();
    const bool widgetShows = widget && static_cast<const QWidget*>(widget)->isVisible();
    st.invisible = !item || !widgetShows || !showing(item);
    return st;
}

QColor QuickItemAccessible::foregroundColor() const
{
    return m_item->foregroundColor();
}

QColor QuickItemAccessible::backgroundColor() const
{
    return m_item->backgroundColor();
}

void* QuickItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return m_item->interface_cast(type);
}
