// The program's icon, as task bars and window switchers get it: present at their sizes,
// drawn (not an empty square) and sharp at each size rather than one picture scaled.
#include "programicon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

class TstProgramIcon : public QObject
{
    Q_OBJECT
private slots:
    void drawnAtEachSize_data();
    void drawnAtEachSize();
    void aWindowShownFirstGetsTheIcon();
};

void TstProgramIcon::drawnAtEachSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 256})
        QTest::addRow("%d px", size) << size;
}

void TstProgramIcon::drawnAtEachSize()
{
    QFETCH(int, size);
    const QIcon icon = programIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(size, size).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // The mouse's body fills the middle; the corners stay clear for the task bar behind it.
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
}

void TstProgramIcon::aWindowShownFirstGetsTheIcon()
{
    // Before the configurator's first frame puts the icon in place, a box or the waiting
    // window that shows carries it all the same.
    useProgramIconForOtherWindows();
    QVERIFY(QGuiApplication::windowIcon().isNull());
    QWidget box;
    box.show();
    QVERIFY(!QGuiApplication::windowIcon().isNull());
    QCOMPARE(box.windowIcon().availableSizes(), programIcon().availableSizes());
}

QTEST_MAIN(TstProgramIcon)

#include "tst_programicon.moc"
