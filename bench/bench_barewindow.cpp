// The floor for start-up measurements: a bare Qt window holding one QQuickWidget with an
// empty 1000 x 600 scene, set up the way the configurator sets up its own (high-DPI
// scaling, software scene graph without OpenGL). Says "first frame" on stderr when first painted,
// with the processor time used by then (ms).
#include <QApplication>
#include <QEvent>
#include <QQmlComponent>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>
#include <ctime>

namespace
{

class Probe : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // With the processor time used so far, as the configurator's probe says it.
            timespec used{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
            char line[64];
            std::snprintf(line, sizeof line, "first frame %.2f\n",
                          used.tv_sec * 1e3 + used.tv_nsec / 1e6);
            std::fputs(line, stderr);
            std::fflush(stderr);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") &&
        !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(1000, 600);
    auto* view = new QQuickWidget(&window);
    view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    view->resize(1000, 600);
    QQmlComponent scene(view->engine());
    scene.setData("import QtQuick 2.15\nRectangle { width: 1000; height: 600; color: \"black\" }",
                  QUrl());
    view->setContent(QUrl(), &scene, scene.create());
    Probe probe;
    view->installEventFilter(&probe);
    window.show();
    return app.exec();
}
