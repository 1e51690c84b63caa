#pragma once

#include <QList>
#include <QPointer>
#include <QQuickWidget>

class QAccessibleInterface;
class QKeyEvent;
class QMouseEvent;
class QQuickItem;

// Keyboard use of a scene's controls, as on a native desktop. The scene sees every key
// first (text entries, fields that wait for a key); what it leaves, this takes:
//
// - Tab and Shift+Tab move the focus through the controls a user can use now (showing,
//   enabled, inside what clips them) in reading order; the order of the regions is given by
//   the object names of the items that hold them, the tree's order within a region.
// - Enter and Space press the focused control (its accessibility press, the same function a
//   click calls). Menu or Shift+F10 right-clicks it, which opens its context menu.
// - Arrows step sliders; in a group (button cells, list rows, profile rows, menu entries)
//   they move to the neighbour, and among radio buttons they choose it. Down on a closed
//   drop-down opens it; on an open one it goes into its rows.
// - Escape closes the innermost open pop-up (drop-down, context menu, value menu), else the
//   panel that the root document's `escapePressed()` closes.
// - A press of the pointer outside an open pop-up closes it.
//
// While a key field waits for a key (an item with `isSelect` true and `setKeycodeUSB`),
// every key is the field's: nothing here moves the focus or closes anything. The field gets
// the key from the input capture, which may come before or after the window's key event;
// the field and this class mark the key so that the later of the two is dropped.
class KeyboardNavigator
{
public:
    explicit KeyboardNavigator(QQuickWidget* view);

    // A key the scene did not take; true when this one took it.
    bool keyPressed(QKeyEvent* event);
    // A pointer press on the view, before the scene gets it.
    void pointerPressed(QMouseEvent* event);

    // The controls Tab goes through now, in order.
    QList<QAccessibleInterface*> focusChain() const;
    // Whether the key is a key field's: one waits for a key, or took this one already.
    bool keyFieldTakes(int key);
    // Closes the innermost open pop-up; false when none was open.
    bool closeInnermostPopup();

private:
    QQuickItem* focusItem() const;
    QAccessibleInterface* focused() const;
    void focus(QAccessibleInterface* node);
    bool moveFocus(bool forward);
    bool arrow(int key);
    bool press(QAccessibleInterface* node, const QString& action);
    void contextClick(QAccessibleInterface* node);
    void enterOpenedMenu();
    QList<QQuickItem*> openPopups() const;
    QList<QQuickItem*> keyFields() const;

    QPointer<QQuickWidget> m_view;
    // The control whose context menu the keyboard opened: the focus goes back to it when the
    // menu closes.
    QPointer<QQuickItem> m_menuOpener;
};
