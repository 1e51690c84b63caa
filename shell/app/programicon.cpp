#include "programicon.h"

#include "widget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon programIcon()
{
    QSvgRenderer drawing(QStringLiteral(":/q7config.svg"));
    if (!drawing.isValid())
        return QIcon();
    // Drawn at each size rather than scaled from one picture, so the small ones stay sharp.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawing.render(&painter);
        painter.end();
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
