#include "programicon.h"

#include "widget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <QImage>
#include <QImageReader>
#include <QPixmap>

QIcon programIcon()
{
    // Drawn at each size rather than scaled from one picture, so the small ones stay sharp.
    // The drawing is read through Qt's SVG image plugin, loaded when the icon is first
    // needed (after the first frame), so the program does not link the SVG library.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImageReader drawing(QStringLiteral(":/q7config.svg"));
        drawing.setScaledSize(QSize(size, size));
        const QImage image = drawing.read();
        if (image.isNull())
            return QIcon();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

namespace
{

bool g_iconUsed = false;

// Watches the application for a window that shows before the icon is in place.
class OtherWindowWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            const auto* window = qobject_cast<QWidget*>(watched);
            if (window && window->isWindow() && !qobject_cast<const Widget*>(window))
                useProgramIcon();
        }
        if (g_iconUsed) {
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void useProgramIcon()
{
    if (g_iconUsed)
        return;
    g_iconUsed = true;
    QGuiApplication::setWindowIcon(programIcon());
}

void useProgramIconForOtherWindows()
{
    if (!g_iconUsed)
        qApp->installEventFilter(new OtherWindowWatch(qApp));
}
