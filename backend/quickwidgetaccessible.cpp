/*
 * Lets assistive tools see inside a QQuickWidget. A factory gives each such widget a
 * QuickWidgetAccessible, which reports the children of its scene window's interface as its own.
 * Each Qt Quick item interface handed out is wrapped once in a QuickItemAccessible, kept in a map
 * by object. The wrapper forwards to the item's interface, but points the top items' parent back
 * at the widget, reports the widget's window, and marks items hidden when they cannot be seen.
 * Every navigation call wraps what it returns, so a walk of the tree stays among wrappers.
 * announceCreated() reports items built after the tree was read.
 */
#include "quickwidgetaccessible.h"

#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>

namespace
{

// Qt calls the factory for objects of any class; the qobject_cast decides. Returning null leaves
// other objects to Qt's own interfaces.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (auto* widget = qobject_cast<QQuickWidget*>(object))
        return new QuickWidgetAccessible(widget);
    return nullptr;
}

// The stand-ins by the object they stand for; an entry goes with its object.
QHash<QObject*, QuickItemAccessible*>& standIns()
{
    // One wrapper per object; the destroyed handler set up in wrap() removes the entry.
    static QHash<QObject*, QuickItemAccessible*> map;
    return map;
}

// Whether the item shows: visible itself and through its parents, and not fully faded out.
bool showing(const QQuickItem* item)
{
    // QQuickItem::isVisible() already reflects hidden ancestors, but opacity is not inherited that
    // way. An item at opacity 1 under a parent at 0 is therefore caught only by the walk up the
    // parents.
    if (!item->isVisible())
        return false;
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (qFuzzyIsNull(i->opacity()))
            return false;
    }
    return true;
}

} // namespace

QuickWidgetAccessible::QuickWidgetAccessible(QQuickWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Client)
{
}

void QuickWidgetAccessible::install()
{
    // The static's initializer runs once, so the factory is installed a single time however often
    // this is called.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface* QuickWidgetAccessible::scene() const
{
    // The factory makes this interface only for QQuickWidget objects, so the cast holds. object()
    // may be null once the widget is gone.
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
    // wrap() takes a non-const host, which the wrapper keeps as its parent.
    return s ? QuickItemAccessible::wrap(s->child(index), const_cast<QuickWidgetAccessible*>(this))
             : nullptr;
}

int QuickWidgetAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // The identity comparison works because wrap() returns the same wrapper for an object each
    // time.
    for (int i = 0, n = childCount(); i < n; ++i) {
        if (this->child(i) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface* QuickWidgetAccessible::childAt(int x, int y) const
{
    QAccessibleInterface* s = scene();
    return s ? QuickItemAccessible::wrap(s->childAt(x, y), const_cast<QuickWidgetAccessible*>(this))
             : nullptr;
}

void QuickWidgetAccessible::announceCreated(QQuickWidget* widget, QObject* item)
{
    // With no assistive client active, nothing is built or sent.
    if (!widget || !item || !QAccessible::isActive())
        return;
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(item);
    // An interface without a parent is not yet in the scene's tree, so there is nothing to
    // announce.
    if (!host || !inner || !inner->parent())
        return;
    // The event carries the wrapper, so the client learns the id it will meet when it walks the
    // tree.
    QAccessibleEvent created(QuickItemAccessible::wrap(inner, host), QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
}

// --- items ------------------------------------------------------------------------------

QuickItemAccessible::QuickItemAccessible(QAccessibleInterface* item, QAccessibleInterface* widget)
    : m_item(item), m_widget(widget), m_object(item->object())
{
}

QAccessibleInterface* QuickItemAccessible::wrap(QAccessibleInterface* item,
                                                QAccessibleInterface* widget)
{
    // Null and non-item interfaces, such as the scene's window, pass through unwrapped.
    if (!item || !qobject_cast<QQuickItem*>(item->object()))
        return item;
    QObject* object = item->object();
    auto& map = standIns();
    // A known object gets its existing wrapper, which keeps ids and comparisons stable.
    if (QuickItemAccessible* known = map.value(object))
        return known;
    // An interface that is already a wrapper is not wrapped again.
    if (dynamic_cast<QuickItemAccessible*>(item))
        return item;
    auto* standIn = new QuickItemAccessible(item, widget);
    map.insert(object, standIn);
    QObject::connect(object, &QObject::destroyed, [object] { standIns().remove(object); });
    // Registered so the tree gives it an id; the cache deletes it with its object.
    QAccessible::registerAccessibleInterface(standIn);
    return standIn;
}

QAccessibleInterface* QuickItemAccessible::wrapped(QAccessibleInterface* other) const
{
    return wrap(other, m_widget);
}

bool QuickItemAccessible::isValid() const
{
    // m_item is asked only while an object is still held.
    return m_object && m_item->isValid();
}

QObject* QuickItemAccessible::object() const
{
    return m_object;
}

QWindow* QuickItemAccessible::window() const
{
    // The scene's window is kept out of the tree, so the widget's window is reported instead.
    return m_widget->window();
}

QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
QuickItemAccessible::relations(QAccessible::Relation match) const
{
    auto list = m_item->relations(match);
    // Relation targets are wrapped too, so a client following one stays among wrappers.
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
    return wrapped(m_item->childAt(x, y));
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
    return m_item->text(t);
}

void QuickItemAccessible::setText(QAccessible::Text t, const QString& text)
{
    m_item->setText(t, text);
}

QRect QuickItemAccessible::rect() const
{
    return m_item->rect();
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
    // An item counts as invisible when it is not a Qt Quick item, when the widget is hidden, or
    // when showing() fails. An item that is visible and opaque inside a hidden widget is still
    // marked invisible.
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
    // The returned pointer belongs to the item's own interface, so calls made through it go to the
    // item, not to this wrapper.
    return m_item->interface_cast(type);
}
