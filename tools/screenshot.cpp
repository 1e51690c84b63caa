// Renders the configurator's window to a PNG without a screen: the whole program on the
// virtual mouse, in the given skin, with the start-up animation finished and one page open.
//   screenshot RUNTIME_DIR OUT.png [SKIN] [PAGE] [LANGUAGE] [SIZE]
// RUNTIME_DIR is the folder that holds modules/ (the build tree); PAGE 0..3 is KEY, MACRO,
// COLOR, SENSOR, 4 the settings panel, -1 for none; LANGUAGE the row of the language list
// (-1 keeps the stored one); SIZE 0 normal, 1 larger text (-1 keeps the stored one).
// tools/screenshots.sh makes the README's pictures with it.
#include "connectionstatus.h"
#include "myqquickview.h"
#include "ui_controler.h"
#include "userevent.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>
#include <cstdio>

namespace
{

QObject* scene(Widget& w, const char* name)
{
    QObject* root = w.controller->view->rootObject();
    return root ? root->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: screenshot RUNTIME_DIR OUT.png [SKIN] [PAGE] [LANGUAGE] [SIZE]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screenshot: no folder %s\n", argv[1]);
        return 2;
    }
    const int skin = argc > 3 ? atoi(argv[3]) : 1;
    const int page = argc > 4 ? atoi(argv[4]) : 3;
    const int language = argc > 5 ? atoi(argv[5]) : -1;
    const int size = argc > 6 ? atoi(argv[6]) : -1;

    VirtualMouse mouse;
    Widget w;
    w.hid.setBackend(&mouse);
    w.controller->view->connectionStatus()->setVirtual(true);
    w.checkDevice();
    w.show();
    w.controller->view->initUI();
    QTest::qWait(100); // the documents' initUI runs queued
    // The look, not the user's settings: the asked-for skin, animations quick.
    if (QObject* settings = w.controller->view->settingsPanel()) {
        QMetaObject::invokeMethod(settings, "setSkinNumber", Q_ARG(QVariant, skin));
        settings->setProperty("_AnimationSpeed", 10);
        if (language >= 0)
            QMetaObject::invokeMethod(settings, "chooseLanguage", Q_ARG(QVariant, language));
        if (size >= 0)
            QMetaObject::invokeMethod(settings, "chooseSize", Q_ARG(QVariant, size));
        // Chosen for the picture, not changes of a user's: no mark of unstored settings.
        QMetaObject::invokeMethod(settings, "markApplied");
    }
    QCoreApplication::postEvent(&w, new UserEvent(UserEvent::kStartCode));
    QTest::qWait(3000);
    if (page == 4) {
        if (QObject* bar = scene(w, "upItem"))
            QMetaObject::invokeMethod(bar, "openSettings");
    } else if (page >= 0) {
        if (QObject* menu = scene(w, "fnItem"))
            menu->setProperty("currentIndex", page);
        if (QObject* pages = scene(w, "pageArea"))
            QMetaObject::invokeMethod(pages, "show", Q_ARG(QVariant, page));
    }
    QTest::qWait(2000);
    if (!w.grab().save(out)) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
