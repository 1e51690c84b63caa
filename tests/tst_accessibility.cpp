// The documents' controls as screen readers and UI automation see them through the view:
// reachable from the widget, with their names and roles, shown or hidden as on screen, and
// pressed by their actions.
#include "quickwidgetaccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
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
}
)";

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
    void sceneReachableThroughTheView()
    {
        QuickWidgetAccessible::install();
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
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
