#include "myqquickview.h"
#include "shellfixture.h"
#include "ui_controler.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QSettings>
#include <QtTest>

// Texts that come from files (language strings, macro and file names) reach the scene's
// text items. A text item left to guess its format turns a string that looks like markup
// into rich text, and rich text loads the pictures it names, synchronously: a language
// string naming a FIFO stops the program for good. So every text item of the live scene
// shows plain text.
class TestPlainText : public QObject
{
    Q_OBJECT

    VirtualMouse m_mouse;

    static void collect(QQuickItem* item, QList<QQuickItem*>& out)
    {
        out << item;
        for (QQuickItem* child : item->childItems())
            collect(child, out);
    }
    // Text and TextEdit guess the format unless told; TextInput is always plain.
    static bool hasTextFormat(const QQuickItem* item)
    {
        return item->inherits("QQuickText") || item->inherits("QQuickTextEdit");
    }
    static QString describe(const QQuickItem* item)
    {
        QString where;
        for (const QQuickItem* i = item; i; i = i->parentItem())
            if (!i->objectName().isEmpty()) {
                where = i->objectName();
                break;
            }
        return QStringLiteral("%1 \"%2\" (in %3)")
            .arg(QString::fromLatin1(item->metaObject()->className()),
                 item->property("text").toString(), where);
    }

private slots:
    void initTestCase() { m_mouse.setPresent(true); }

    // The whole scene after start-up, every device page made (hidden until shown), with a macro
    // whose name looks like markup in the macro list and a language whose strings do.
    void everyTextOfTheSceneIsPlain()
    {
        const QString built = QDir::currentPath() + QStringLiteral("/modules");
        TemporaryCurrentDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(copyTree(built, QDir::current().filePath(QStringLiteral("modules"))));
        const QString markup = QStringLiteral("<b>bold</b> & <i>x");
        QVERIFY(QDir().mkpath(QStringLiteral("modules/macro")));
        {
            QFile macro(QStringLiteral("modules/macro/<i>named.bin"));
            QVERIFY(macro.open(QIODevice::WriteOnly));
        }
        {
            // The English texts of the function menu: the checksum no longer matches, which
            // only stops device exchanges.
            QSettings english(QStringLiteral("modules/i18n/lang_031000.ini"), QSettings::IniFormat);
            english.setIniCodec("UTF-8");
            english.setValue(QStringLiteral("strings/74"), markup);
        }

        auto w = makeHostWindow(Ui_Controler::defaultSource(), m_mouse);
        myQQuickView* view = w->controller->view;
        QQuickItem* root = view->rootObject();
        QVERIFY(root);
        root->setProperty("animation_speed", 10);
        view->initUI();
        view->runUI();
        // Views make their rows when the scene is laid out for a frame.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_VERIFY(root->isVisible());
        QVERIFY(makeAllPages(root));
        QTest::qWait(200);

        QList<QQuickItem*> items;
        collect(root, items);
        int texts = 0;
        QStringList guessing;
        bool macroNameShown = false, stringShown = false;
        for (QQuickItem* item : items) {
            const QString text = item->property("text").toString();
            macroNameShown |= text == QLatin1String("<i>named");
            stringShown |= text == markup;
            if (!hasTextFormat(item))
                continue;
            ++texts;
            if (item->property("textFormat").toInt() != 0 /* PlainText */)
                guessing << describe(item);
        }
        QVERIFY2(texts > 20, qPrintable(QString::number(texts)));
        QVERIFY2(macroNameShown, "the macro list shows no macro name");
        QVERIFY2(stringShown, "no text shows the language string");
        QVERIFY2(guessing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 texts are not plain:\n  ")
                                                    .arg(guessing.size())
                                                    .arg(texts) +
                                                guessing.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
