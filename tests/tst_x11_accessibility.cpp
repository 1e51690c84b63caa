// The documents' controls as screen readers and UI automation see them through the view:
// reachable from the widget, with their names and roles, shown or hidden as on screen, and
// pressed by their actions; the program as one window, each control once, at its place on
// the screen; focus and value changes told about the controls as the tree lists them.
#include "quickwidgetaccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QtTest>

namespace
{

const char kScene[] = R"(
import QtQuick 2.15
Item {
    width: 200; height: 100
    property int presses: 0
    Rectangle { objectName: "go"; width: 50; height: 20
        Accessible.role: Accessible.Button; Accessible.name: "Go"
        Accessible.onPressAction: presses++ }
    Rectangle { objectName: "hidden"; visible: false; width: 50; height: 20
        Accessible.role: Accessible.Button; Accessible.name: "Hidden" }
    Item { opacity: 0; width: 50; height: 20
        Rectangle { width: 50; height: 20
            Accessible.role: Accessible.Button; Accessible.name: "Faded" } }
    Rectangle { objectName: "level"; x: 100; y: 40; width: 60; height: 20
        property int value: 3
        activeFocusOnTab: true
        Accessible.role: Accessible.Slider; Accessible.name: "Level" }
}
)";

// Every event the platform would have been told, as (type, interface).
QList<QPair<QAccessible::Event, QAccessibleInterface*>> told;

void record(QAccessibleEvent* event)
{
    told.append({event->type(), event->accessibleInterface()});
}

// The window with the scene: a top-level holding a QQuickWidget, as the program's host.
struct SceneWindow {
    QWidget window;
    QQuickWidget* view = nullptr;
    QObject* root = nullptr;

    bool load()
    {
        window.setWindowTitle(QStringLiteral("Scene title"));
        view = new QQuickWidget(&window);
        QQmlComponent component(view->engine());
        component.setData(kScene, QUrl());
        root = component.create();
        if (!root) {
            qWarning() << component.errorString();
            return false;
        }
        view->setContent(QUrl(), &component, root);
        view->move(7, 9);
        window.resize(300, 200);
        window.move(40, 50);
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(name); }
};

// How many nodes below `node` stand for `object`.
int countFor(QAccessibleInterface* node, const QObject* object, int depth = 0)
{
    if (!node || depth > 40)
        return 0;
    int n = node->object() == object ? 1 : 0;
    for (int i = 0; i < node->childCount(); ++i)
        n += countFor(node->child(i), object, depth + 1);
    return n;
}

QAccessibleInterface* findByName(QAccessibleInterface* node, const QString& name)
{
    if (!node)
        return nullptr;
    if (node->text(QAccessible::Name) == name)
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* found = findByName(node->child(i), name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The recorder stands where the platform would be: what reaches it is what a screen
        // reader would hear.
        QAccessible::installUpdateHandler(record);
        QuickWidgetAccessible::install();
    }

    void sceneReachableThroughTheView()
    {
        QWidget window;
        auto* view = new QQuickWidget(&window);
        QQmlComponent component(view->engine());
        component.setData(kScene, QUrl());
        QObject* root = component.create();
        QVERIFY2(root, qPrintable(component.errorString()));
        view->setContent(QUrl(), &component, root);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QAccessibleInterface* viewIface = QAccessible::queryAccessibleInterface(view);
        QVERIFY(viewIface);
        QVERIFY(viewIface->childCount() > 0);

        QAccessibleInterface* go = findByName(viewIface, "Go");
        QVERIFY(go);
        QCOMPARE(go->role(), QAccessible::Button);
        QVERIFY(!go->state().invisible);
        // The way back up leads to the view, not to the scene's own unseen window.
        QAccessibleInterface* up = go;
        while (up->parent() && up->parent() != viewIface)
            up = up->parent();
        QCOMPARE(up->parent(), viewIface);
        QCOMPARE(up->parent()->indexOfChild(up) >= 0, true);
        // Asked again, the same interface comes back (the tree keeps ids by interface).
        QCOMPARE(findByName(viewIface, "Go"), go);

        QVERIFY(findByName(viewIface, "Hidden")->state().invisible);
        QVERIFY(findByName(viewIface, "Faded")->state().invisible);

        QAccessibleActionInterface* actions = go->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(root->property("presses").toInt(), 1);

        window.hide();
        QVERIFY(go->state().invisible);
    }

    // The application lists one window, the one the user sees, as a window with its title;
    // each control shows up in the tree once, below it.
    void oneWindowEachControlOnce()
    {
        SceneWindow s;
        QVERIFY(s.load());
        QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(app);
        QCOMPARE(app->childCount(), 1);
        QAccessibleInterface* frame = app->child(0);
        QCOMPARE(frame->object(), &s.window);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Scene title"));
        QCOMPARE(app->indexOfChild(frame), 0);
        QCOMPARE(countFor(app, s.item("go")), 1);
        QCOMPARE(countFor(app, s.item("level")), 1);
    }

    // Extents are where the control is on the screen, also after the window has moved; the
    // control under a point is the one drawn there.
    void extentsFollowTheWindow()
    {
        SceneWindow s;
        QVERIFY(s.load());
        QAccessibleInterface* viewIface = QAccessible::queryAccessibleInterface(s.view);
        QAccessibleInterface* level = findByName(viewIface, "Level");
        QVERIFY(level);
        for (const QPoint& to : {QPoint(40, 50), QPoint(400, 310), QPoint(0, 0)}) {
            s.window.move(to);
            QTRY_COMPARE(s.window.pos(), to);
            const QPoint origin = s.view->mapToGlobal(QPoint(0, 0));
            QCOMPARE(level->rect(), QRect(origin + QPoint(100, 40), QSize(60, 20)));
            const QPoint inside = level->rect().center();
            QCOMPARE(viewIface->childAt(inside.x(), inside.y()), level);
            QCOMPARE(viewIface->childAt(origin.x() + 290, origin.y() + 190),
                     static_cast<QAccessibleInterface*>(nullptr));
        }
    }

    // Focus and value changes are told about the control as the tree lists it (so a screen
    // reader can say which control it is and where), never about the scene's unseen window.
    void focusAndValueToldAboutTheListedControl()
    {
        SceneWindow s;
        QVERIFY(s.load());
        QAccessibleInterface* viewIface = QAccessible::queryAccessibleInterface(s.view);
        QQuickItem* levelItem = s.item("level");
        told.clear();
        s.view->setFocus();
        levelItem->forceActiveFocus();
        levelItem->setProperty("value", 5);
        // The events Qt Quick makes for these, as the platform's accessibility (off here, no
        // screen reader runs) would have them.
        QAccessibleEvent focused(levelItem, QAccessible::Focus);
        QuickWidgetAccessible::route(&focused);
        QAccessibleValueChangeEvent changed(levelItem, 5);
        QuickWidgetAccessible::route(&changed);
        QAccessibleEvent sceneShown(s.view->quickWindow(), QAccessible::ObjectShow);
        QuickWidgetAccessible::route(&sceneShown);

        QAccessibleInterface* level = findByName(viewIface, "Level");
        QVERIFY(level);
        QCOMPARE(viewIface->focusChild(), level);
        QVERIFY(level->state().focused);
        QVERIFY(levelItem->hasActiveFocus());
        bool focus = false, value = false;
        for (const auto& e : told) {
            QVERIFY2(e.second == nullptr || e.second->object() != s.view->quickWindow(),
                     "an event about the scene's own window went out");
            if (e.second == level && e.first == QAccessible::Focus)
                focus = true;
            if (e.second == level && e.first == QAccessible::ValueChanged)
                value = true;
        }
        QVERIFY(focus);
        QVERIFY(value);
        QCOMPARE(level->valueInterface()->currentValue().toInt(), 5);
    }
};

int main(int argc, char** argv)
{
    // On a real X display, where windows move as on a desktop.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_x11_accessibility.moc"
