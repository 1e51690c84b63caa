// Every picture the documents ask for exists in both skins, at 1x and at 2x: the image roles
// of the root and the source of every image in the live scene, with both states of the
// two-state pictures. Run on the whole program (virtual mouse, compiled-in documents).
#include "connectionstatus.h"
#include "myqquickview.h"
#include "shellfixture.h"
#include "ui_controler.h"
#include "userevent.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace
{

// "file:modules/img/skin1/common/x.png" -> "modules/img/skin1/common/x.png"; "" for
// anything that is not a picture of a skin (a user's background, an empty source).
QString skinFile(const QString& address)
{
    static const QRegularExpression skin(QStringLiteral("^(?:file:)?(modules/img/skin\\d+/.+)$"));
    const QRegularExpressionMatch m = skin.match(address);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Every object is looked at once: an item is usually both a child and a child item of its
// parent, and walking both lists at every level doubles the work per level of the tree.
void collect(QObject* object, QSet<QString>& out, QSet<QObject*>& seen)
{
    if (seen.contains(object))
        return;
    seen.insert(object);
    const QMetaObject* mo = object->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const QString name = QLatin1String(p.name());
        if (!name.startsWith(QLatin1String("source")))
            continue;
        const QVariant v = p.read(object);
        const QString address = v.canConvert<QUrl>() && v.userType() == QMetaType::QUrl
                                    ? v.toUrl().toString()
                                    : v.toString();
        const QString file = skinFile(address);
        if (!file.isEmpty())
            out.insert(file);
    }
    for (QObject* child : object->children())
        collect(child, out, seen);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : item->childItems())
            collect(child, out, seen);
    }
}

void collect(QObject* root, QSet<QString>& out)
{
    QSet<QObject*> seen;
    collect(root, out, seen);
}

} // namespace

class TestSkinAddresses : public QObject
{
    Q_OBJECT

private slots:
    void everyAddressExistsInBothSkins()
    {
        VirtualMouse mouse;
        Widget w;
        w.hid.setBackend(&mouse);
        w.hid.setSleeper([](int) {});
        w.checkDevice();
        w.show();
        w.controller->view->initUI();
        QTest::qWait(100);
        QObject* root = w.controller->view->rootObject();
        QVERIFY(root);
        QObject* settings = w.controller->view->settingsPanel();
        QVERIFY(settings);
        settings->setProperty("_AnimationSpeed", 10);
        // The device pages are made on first use; every one is looked at here.
        QVERIFY(makeAllPages(root));
        // The background pictures are asked for once the start-up sequence runs.
        w.controller->view->runUI();
        QObject* environment = root->findChild<QObject*>(QStringLiteral("envItem"));
        QVERIFY(environment);
        QTRY_VERIFY(environment->property("picturesWanted").toBool());

        QStringList missing;
        int checked = 0;
        for (int skin : {1, 2}) {
            QMetaObject::invokeMethod(settings, "setSkinNumber", Q_ARG(QVariant, skin));
            QTest::qWait(50);
            QSet<QString> files;
            collect(root, files);
            QVERIFY2(files.size() > 20, "the scene names its pictures");
            for (const QString& file : qAsConst(files)) {
                QVERIFY2(file.contains(QStringLiteral("/skin%1/").arg(skin)),
                         qPrintable(file + " is not of skin " + QString::number(skin)));
                QStringList variants{file};
                // Both states of a two-state picture: the other one shows on hover.
                if (file.endsWith(QLatin1String("_0.png")))
                    variants << file.left(file.size() - 6) + QStringLiteral("_1.png");
                if (file.endsWith(QLatin1String("_1.png")))
                    variants << file.left(file.size() - 6) + QStringLiteral("_0.png");
                for (const QString& v : variants) {
                    const QString twice = v.left(v.size() - 4) + QStringLiteral("@2x.png");
                    for (const QString& f : {v, twice}) {
                        ++checked;
                        if (!QFileInfo(f).isFile())
                            missing << f;
                    }
                }
            }
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QVERIFY(checked > 0);
    }
};

QTEST_MAIN(TestSkinAddresses)
#include "tst_skinaddresses.moc"
