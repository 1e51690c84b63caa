#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class QQuickWidget;
class QQuickItem;

// Makes the items of a QQuickWidget's scene reachable by screen readers and UI automation.
// Qt 5 reports a QQuickWidget as an empty box: its scene lives in a window of its own that
// is never shown, outside the tree of the program's windows. This interface stands for the
// widget and hands out that scene's items as its children, so the tree goes on from the
// window into every document control with its role, name, state and actions.
class QuickWidgetAccessible : public QAccessibleWidget
{
public:
    explicit QuickWidgetAccessible(QQuickWidget* widget);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Installs the factory that gives every QQuickWidget this interface, the window that
    // holds one the role of a window, and the application a list of windows without the
    // scenes' own unseen windows; and routes the scenes' accessibility events (focus, value,
    // state) through the items as this tree shows them. Idempotent.
    static void install();

    // What the installed handler does with an accessibility event of the program.
    static void route(QAccessibleEvent* event);

    QAccessibleInterface* focusChild() const override;

    // Tells screen readers and UI automation that `item`, a part of `widget`'s scene made
    // after they read the tree (a page made on first use), is there: its accessible parent
    // reports its children anew. Qt Quick's own notice names the item's interface outside
    // this tree, where no client looks.
    static void announceCreated(QQuickWidget* widget, QObject* item);

private:
    // The accessible of the scene's window, or nullptr before it exists.
    QAccessibleInterface* scene() const;
};

// One item of such a scene as the tree sees it: everything as Qt Quick reports it, except
// that whether it shows follows the item and the widget on screen. Qt Quick would report
// every item hidden, because the window it lives in is never shown itself.
class QuickItemAccessible : public QAccessibleInterface
{
public:
    // The stand-in for `item` (an item's interface from Qt Quick) below `widget`; made once
    // per item and then handed out again. Interfaces of other objects come back as they are.
    static QAccessibleInterface* wrap(QAccessibleInterface* item, QAccessibleInterface* widget);
    // The stand-in for an item of a QQuickWidget's scene, or nullptr for any other object.
    static QAccessibleInterface* forItem(QObject* item);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

private:
    QuickItemAccessible(QAccessibleInterface* item, QAccessibleInterface* widget);
    QAccessibleInterface* wrapped(QAccessibleInterface* other) const;

    QAccessibleInterface* m_item;
    QAccessibleInterface* m_widget;
    QPointer<QObject> m_object;
};
