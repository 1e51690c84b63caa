#include "keyboardnavigator.h"
#include "quickwidgetaccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <algorithm>

namespace
{

// Roles of the controls a user operates; everything else (panes, texts, pictures, groups)
// is passed over.
bool operable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

// Roles whose neighbours the arrows reach: the cells of a group, rows, tabs, menu entries.
bool stepsToNeighbours(QAccessible::Role role)
{
    return role == QAccessible::RadioButton || role == QAccessible::ListItem ||
           role == QAccessible::PageTab || role == QAccessible::MenuItem;
}

QQuickItem* itemOf(const QAccessibleInterface* node)
{
    return node ? qobject_cast<QQuickItem*>(node->object()) : nullptr;
}

bool hasMethod(const QObject* object, const char* signature)
{
    return object->metaObject()->indexOfMethod(signature) >= 0;
}

bool isAncestor(const QQuickItem* ancestor, const QQuickItem* item)
{
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (i == ancestor)
            return true;
    }
    return false;
}

// Whether the item or one of its showing descendants holds the point (scene coordinates):
// a drop-down's body and a group's value menu lie outside the item's own box.
bool holds(const QQuickItem* item, const QPointF& scenePoint)
{
    if (!item->isVisible())
        return false;
    if (item->contains(item->mapFromScene(scenePoint)))
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [&](const QQuickItem* c) { return holds(c, scenePoint); });
}

// Whether a user can reach the item now: it has a size and its middle is neither cut off by
// an item that clips it (a page sliding in or out, the sliding settings panel, a drop-down
// body still opening) nor outside the scene.
bool reachable(const QQuickItem* item, const QSize& scene)
{
    if (item->width() <= 0 || item->height() <= 0)
        return false;
    const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!QRectF(QPointF(0, 0), scene).contains(middle))
        return false;
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip() && !p->contains(p->mapFromScene(middle)))
            return false;
    }
    return true;
}

// One pop-up of the scene and how to close it.
enum class Popup { None, DropDown, ContextMenu, ValueMenu };

Popup popupKind(const QQuickItem* item)
{
    if (!item->isVisible())
        return Popup::None;
    if (hasMethod(item, "closeList()") && item->property("isSelect").toBool())
        return Popup::DropDown;
    if (hasMethod(item, "entryChosen(int)") && hasMethod(item, "close()") && item->isEnabled() &&
        item->opacity() > 0)
        return Popup::ContextMenu;
    const QVariant menuIndex = item->property("currentMenuIndex");
    if (menuIndex.isValid() && menuIndex.toInt() >= 0 &&
        hasMethod(item, "showMenu(QVariant,QVariant,QVariant)"))
        return Popup::ValueMenu;
    return Popup::None;
}

void closePopup(QQuickItem* item)
{
    switch (popupKind(item)) {
    case Popup::DropDown:
        QMetaObject::invokeMethod(item, "closeList");
        break;
    case Popup::ContextMenu:
        QMetaObject::invokeMethod(item, "close");
        break;
    case Popup::ValueMenu:
        QMetaObject::invokeMethod(item, "showMenu", Q_ARG(QVariant, false), Q_ARG(QVariant, 0),
                                  Q_ARG(QVariant, 0));
        break;
    case Popup::None:
        break;
    }
}

// The showing items below `item` (itself included) that `wanted` picks, in the tree's order.
template <typename Pick>
void collectShowing(QQuickItem* item, const Pick& wanted, QList<QQuickItem*>& out)
{
    if (!item->isVisible())
        return;
    if (wanted(item))
        out.append(item);
    for (QQuickItem* c : item->childItems())
        collectShowing(c, wanted, out);
}

// A context menu that shows or is fading in (its entries take no focus while it fades out).
bool isOpeningMenu(const QQuickItem* item)
{
    return item->isVisible() && item->isEnabled() && hasMethod(item, "entryChosen(int)") &&
           hasMethod(item, "close()");
}

// The first entry of a menu in the tree's order (its fade-in may still have it transparent).
QAccessibleInterface* firstMenuEntry(QAccessibleInterface* node, int depth = 0)
{
    if (!node || depth > 8)
        return nullptr;
    for (int i = 0, n = node->childCount(); i < n; ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child && child->role() == QAccessible::MenuItem)
            return child;
        if (QAccessibleInterface* inner = firstMenuEntry(child, depth + 1))
            return inner;
    }
    return nullptr;
}

// The operable controls below `node` in the tree's order; with `clipped`, also those cut off
// by what clips them (rows of a list scrolled out of view).
void collectChain(QAccessibleInterface* node, const QSize& scene, QList<QAccessibleInterface*>& out,
                  bool clipped = false, int depth = 0)
{
    if (!node || depth > 60)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible || state.disabled)
        return;
    QQuickItem* item = itemOf(node);
    if (item && operable(node->role()) && item->isEnabled() && (clipped || reachable(item, scene)))
        out.append(node);
    for (int i = 0, n = node->childCount(); i < n; ++i)
        collectChain(node->child(i), scene, out, clipped, depth + 1);
}

// Scrolls the lists that hold the item so that it shows whole.
void reveal(QQuickItem* item)
{
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickListView"))
            continue;
        const QRectF box = p->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
        qreal shift = 0;
        if (box.top() < 0)
            shift = box.top();
        else if (box.bottom() > p->height())
            shift = box.bottom() - p->height();
        if (shift != 0)
            p->setProperty("contentY", p->property("contentY").toReal() + shift);
    }
}

// The USB usage of a key that presses controls, so a key field started by it does not take
// that key's own release as the key it waits for.
int usageOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
        return 0x28;
    case Qt::Key_Enter:
        return 0x58;
    case Qt::Key_Space:
        return 0x2C;
    case Qt::Key_Escape:
        return 0x29;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x2B;
    case Qt::Key_Right:
        return 0x4F;
    case Qt::Key_Left:
        return 0x50;
    case Qt::Key_Down:
        return 0x51;
    case Qt::Key_Up:
        return 0x52;
    case Qt::Key_Menu:
        return 0x65;
    case Qt::Key_F10:
        return 0x43;
    default:
        return -1;
    }
}

} // namespace

KeyboardNavigator::KeyboardNavigator(QQuickWidget* view) : m_view(view) {}

QList<QAccessibleInterface*> KeyboardNavigator::focusChain() const
{
    QList<QAccessibleInterface*> chain;
    if (!m_view || !m_view->rootObject())
        return chain;
    collectChain(QAccessible::queryAccessibleInterface(m_view), m_view->size(), chain);

    const QStringList regions = m_view->rootObject()->property("focusRegions").toStringList();
    auto regionOf = [&regions](const QAccessibleInterface* node) {
        for (const QQuickItem* i = itemOf(node); i; i = i->parentItem()) {
            const int at = regions.indexOf(i->objectName());
            if (at >= 0)
                return at;
        }
        return int(regions.size());
    };
    std::stable_sort(chain.begin(), chain.end(),
                     [&](const QAccessibleInterface* a, const QAccessibleInterface* b) {
                         return regionOf(a) < regionOf(b);
                     });
    return chain;
}

QList<QQuickItem*> KeyboardNavigator::keyFields() const
{
    QList<QQuickItem*> fields;
    if (m_view && m_view->rootObject())
        collectShowing(
            m_view->rootObject(),
            [](QQuickItem* i) { return hasMethod(i, "setKeycodeUSB(QVariant)"); }, fields);
    return fields;
}

bool KeyboardNavigator::keyFieldTakes(int key)
{
    const int usage = usageOf(key);
    bool takes = false;
    for (QQuickItem* field : keyFields()) {
        if (field->property("isSelect").toBool()) {
            field->setProperty("keySeenCode", usage);
            takes = true;
        } else if (usage >= 0 && field->property("keyTakenCode").toInt() == usage) {
            field->setProperty("keyTakenCode", -1);
            takes = true;
        }
    }
    return takes;
}

QQuickItem* KeyboardNavigator::focusItem() const
{
    QQuickWindow* window = m_view ? m_view->quickWindow() : nullptr;
    QQuickItem* item = window ? window->activeFocusItem() : nullptr;
    return item && item != window->contentItem() ? item : nullptr;
}

QAccessibleInterface* KeyboardNavigator::focused() const
{
    for (QQuickItem* i = focusItem(); i; i = i->parentItem()) {
        QAccessibleInterface* node = QuickItemAccessible::forItem(i);
        if (node && operable(node->role()))
            return node;
    }
    return nullptr;
}

void KeyboardNavigator::focus(QAccessibleInterface* node)
{
    QQuickItem* item = itemOf(node);
    if (!item)
        return;
    if (!m_view->hasFocus())
        m_view->setFocus(Qt::TabFocusReason);
    reveal(item);
    item->forceActiveFocus(Qt::TabFocusReason);
}

bool KeyboardNavigator::moveFocus(bool forward)
{
    const QList<QAccessibleInterface*> chain = focusChain();
    if (chain.isEmpty())
        return false;
    const QAccessibleInterface* current = focused();
    const int at = chain.indexOf(const_cast<QAccessibleInterface*>(current));
    int next;
    if (at < 0)
        next = forward ? 0 : chain.size() - 1;
    else
        next = (at + (forward ? 1 : chain.size() - 1)) % chain.size();
    focus(chain.at(next));
    return true;
}

bool KeyboardNavigator::press(QAccessibleInterface* node, const QString& action)
{
    QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

bool KeyboardNavigator::arrow(int key)
{
    QAccessibleInterface* node = focused();
    if (!node)
        return false;
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    const QAccessible::Role role = node->role();

    if (role == QAccessible::Slider) {
        const bool up = key == Qt::Key_Right || key == Qt::Key_Up;
        return press(node, up ? QAccessibleActionInterface::increaseAction()
                              : QAccessibleActionInterface::decreaseAction());
    }

    const QList<QAccessibleInterface*> chain = focusChain();
    if (role == QAccessible::ComboBox) {
        if (key != Qt::Key_Down && key != Qt::Key_Up)
            return false;
        QQuickItem* box = itemOf(node);
        QList<QAccessibleInterface*> rows;
        for (QAccessibleInterface* c : chain) {
            if (c != node && isAncestor(box, itemOf(c)))
                rows.append(c);
        }
        if (rows.isEmpty())
            return key == Qt::Key_Down && press(node, QAccessibleActionInterface::pressAction());
        auto chosen = std::find_if(rows.begin(), rows.end(), [](QAccessibleInterface* r) {
            return r->state().selected || r->state().checked;
        });
        focus(chosen != rows.end() ? *chosen : rows.first());
        return true;
    }

    if (!stepsToNeighbours(role))
        return false;
    // Rows scrolled out of view are neighbours too: the list scrolls to them.
    QList<QAccessibleInterface*> all;
    collectChain(QAccessible::queryAccessibleInterface(m_view), m_view->size(), all, true);
    QList<QAccessibleInterface*> group;
    for (QAccessibleInterface* c : all) {
        if (c->role() == role && c->parent() == node->parent())
            group.append(c);
    }
    const int at = group.indexOf(node);
    const int next = at + (forward ? 1 : -1);
    if (at < 0 || next < 0 || next >= group.size())
        return true; // at the end of its group: stays
    focus(group.at(next));
    if (role == QAccessible::RadioButton)
        press(group.at(next), QAccessibleActionInterface::pressAction());
    return true;
}

void KeyboardNavigator::contextClick(QAccessibleInterface* node)
{
    const QPoint at = m_view->mapFromGlobal(node->rect().center());
    const QPoint global = node->rect().center();
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(m_view, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(m_view, &up);
}

// After the keyboard opened a context menu, its first entry takes the focus, so the arrows
// move through the entries (not the rows behind) and Return chooses one.
void KeyboardNavigator::enterOpenedMenu()
{
    QList<QQuickItem*> menus;
    if (m_view && m_view->rootObject())
        collectShowing(m_view->rootObject(), isOpeningMenu, menus);
    if (menus.isEmpty())
        return;
    if (QAccessibleInterface* entry = firstMenuEntry(QuickItemAccessible::forItem(menus.last()))) {
        m_menuOpener = focusItem();
        focus(entry);
    }
}

QList<QQuickItem*> KeyboardNavigator::openPopups() const
{
    QList<QQuickItem*> list;
    if (m_view && m_view->rootObject())
        collectShowing(
            m_view->rootObject(), [](QQuickItem* i) { return popupKind(i) != Popup::None; }, list);
    return list;
}

bool KeyboardNavigator::closeInnermostPopup()
{
    const QList<QQuickItem*> popups = openPopups();
    if (popups.isEmpty())
        return false;
    // The one that holds the focus, the deepest of them; else the last one drawn.
    QQuickItem* target = popups.last();
    QQuickItem* focusedItem = focusItem();
    for (QQuickItem* p : popups) {
        if (focusedItem && isAncestor(p, focusedItem))
            target = p;
    }
    const bool focusInside = focusedItem && isAncestor(target, focusedItem);
    const Popup kind = popupKind(target); // a menu fading out is no longer one
    closePopup(target);
    // The focus goes back to the control that opened it, as it would from a native pop-up.
    if (focusInside && kind != Popup::ContextMenu) {
        if (QAccessibleInterface* owner = QuickItemAccessible::forItem(target);
            owner && operable(owner->role()))
            focus(owner);
    } else if (focusInside && m_menuOpener) {
        m_menuOpener->forceActiveFocus(Qt::PopupFocusReason);
    }
    return true;
}

void KeyboardNavigator::pointerPressed(QMouseEvent* event)
{
    if (!m_view)
        return;
    const QPointF at = event->localPos();
    for (QQuickItem* p : openPopups()) {
        if (!holds(p, at))
            closePopup(p);
    }
}

bool KeyboardNavigator::keyPressed(QKeyEvent* event)
{
    if (!m_view)
        return false;
    if (keyFieldTakes(event->key()))
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        return moveFocus(!(mods & Qt::ShiftModifier));
    case Qt::Key_Backtab:
        return moveFocus(false);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        QAccessibleInterface* node = focused();
        if (!node || event->isAutoRepeat())
            return node != nullptr;
        // A key field started from the keyboard must not take the release of this key.
        if (QQuickItem* item = itemOf(node); item && hasMethod(item, "setKeycodeUSB(QVariant)"))
            item->setProperty("keyboardStartCode", usageOf(event->key()));
        bool inMenu = false;
        for (QQuickItem* i = itemOf(node); i && !inMenu; i = i->parentItem())
            inMenu = hasMethod(i, "entryChosen(int)");
        const bool pressed = press(node, QAccessibleActionInterface::pressAction());
        // A chosen entry's menu fades out: the focus goes back to the control that opened it.
        if (inMenu && m_menuOpener)
            m_menuOpener->forceActiveFocus(Qt::PopupFocusReason);
        return pressed;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return arrow(event->key());
    case Qt::Key_Escape:
        if (closeInnermostPopup())
            return true;
        if (QQuickItem* root = m_view->rootObject(); root && hasMethod(root, "escapePressed()")) {
            QVariant closed;
            QMetaObject::invokeMethod(root, "escapePressed", Q_RETURN_ARG(QVariant, closed));
            return closed.toBool();
        }
        return false;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (event->key() == Qt::Key_F10 && !(mods & Qt::ShiftModifier))
            return false;
        if (QAccessibleInterface* node = focused()) {
            contextClick(node);
            enterOpenedMenu();
            return true;
        }
        return false;
    default:
        return false;
    }
}
