// The texts of the live scene in every shipped language and at both text sizes: each one
// fits the box it is drawn in and does not run into another text there, and what a screen
// reader is told is in the chosen language.
#include "animationclock.h"
#include "localization.h"
#include "myqquickview.h"
#include "shellfixture.h"
#include "ui_controler.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QAccessible>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace
{

// Rows of the language list (sorted by the English names) and the codes behind them.
struct Language {
    const char* name;
    const char* code;
};
const Language kLanguages[] = {
    {"zh_CN", "025044"}, {"zh_TW", "025208"}, {"en", "031000"}, {"fr", "037000"}, {"de", "042000"}};

const QString kLongName = QStringLiteral("A macro named at great length for the raid");

const char* const kViews[] = {"KEY page", "MACRO page", "COLOR page", "SENSOR page",
                              "settings panel"};
constexpr int kSettingsView = 4;
constexpr qreal kAnimationRate = 20;

QString shippedStrings(const QString& code, int index)
{
    QSettings file(QStringLiteral("modules/i18n/lang_%1.ini").arg(code), QSettings::IniFormat);
    file.setIniCodec("UTF-8");
    return file.value(QStringLiteral("strings/%1").arg(index)).toString();
}

bool isPositioner(const QQuickItem* item)
{
    return item->inherits("QQuickBasePositioner");
}

// Drawn at all: visible, not faded out, and not outside a clipping ancestor or the window.
bool isShown(QQuickItem* item, QQuickItem* root)
{
    if (!item->isVisible())
        return false;
    const QRectF own = item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
    if (!own.intersects(QRectF(0, 0, root->width(), root->height())))
        return false;
    for (QQuickItem* i = item; i && i != root; i = i->parentItem()) {
        if (i->opacity() <= 0.01)
            return false;
        if (i != item && i->clip() &&
            !own.intersects(i->mapRectToItem(root, QRectF(0, 0, i->width(), i->height()))))
            return false;
    }
    return true;
}

// The box a text is laid out in: the nearest ancestor with a width of its own, not a row
// or column that only takes the size of what it holds.
QQuickItem* boxOf(QQuickItem* text)
{
    for (QQuickItem* i = text->parentItem(); i; i = i->parentItem()) {
        if (!isPositioner(i) && i->width() > 0)
            return i;
    }
    return nullptr;
}

// Where the letters are, in the item's own coordinates.
QRectF paintedRect(QQuickItem* text)
{
    const qreal w = text->width();
    const qreal cw = text->property("contentWidth").toReal();
    const qreal ch = text->property("contentHeight").toReal();
    const int align = text->property("horizontalAlignment").toInt();
    qreal x = 0;
    if (align & Qt::AlignRight)
        x = w - cw;
    else if (align & Qt::AlignHCenter)
        x = (w - cw) / 2;
    const int valign = text->property("verticalAlignment").toInt();
    qreal y = 0;
    if (valign & Qt::AlignBottom)
        y = text->height() - ch;
    else if (valign & Qt::AlignVCenter)
        y = (text->height() - ch) / 2;
    return QRectF(x, y, cw, ch);
}

QString describe(QQuickItem* item)
{
    QString where;
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->objectName().isEmpty()) {
            where = i->objectName();
            break;
        }
    }
    return QStringLiteral("\"%1\" (in %2)").arg(item->property("text").toString(), where);
}

// Texts, and text inputs not being edited (one being edited scrolls to its cursor).
bool isShownText(QQuickItem* item)
{
    if (item->property("text").toString().isEmpty())
        return false;
    if (item->inherits("QQuickText"))
        return true;
    return item->inherits("QQuickTextInput") && !item->hasActiveFocus();
}

void collectTexts(QQuickItem* item, QQuickItem* root, QList<QQuickItem*>& out)
{
    if (!item->isVisible())
        return;
    if (isShownText(item) && isShown(item, root))
        out << item;
    for (QQuickItem* child : item->childItems())
        collectTexts(child, root, out);
}

// Every way a shown text does not fit: wider than its own width (unless it elides or
// wraps), reaching out of its box, or lying over another text of the same box.
QStringList misfits(QQuickItem* root)
{
    QList<QQuickItem*> texts;
    collectTexts(root, root, texts);
    QStringList found;
    const qreal slack = 1.0;
    for (QQuickItem* text : texts) {
        const QRectF letters = paintedRect(text);
        const bool elides = text->property("elide").toInt() != 0;   // Text.ElideNone
        const bool wraps = text->property("wrapMode").toInt() != 0; // Text.NoWrap
        if (!elides && !wraps && text->width() + slack < letters.width())
            found << QStringLiteral("%1 is %2 px wide in a width of %3")
                         .arg(describe(text))
                         .arg(letters.width())
                         .arg(text->width());
        const QRectF drawn = elides ? QRectF(0, 0, text->width(), text->height()) : letters;
        // Its own box, and every frame drawn around it.
        for (QQuickItem* box = text->parentItem(); box && box != root; box = box->parentItem()) {
            if (isPositioner(box) || box->width() <= 0)
                continue;
            const QRectF inBox = text->mapRectToItem(box, drawn);
            if (inBox.left() < -slack || inBox.right() > box->width() + slack)
                found << QStringLiteral("%1 reaches from %2 to %3 in a box %4 px wide (%5)")
                             .arg(describe(text))
                             .arg(inBox.left())
                             .arg(inBox.right())
                             .arg(box->width())
                             .arg(box->objectName().isEmpty()
                                      ? QString::fromLatin1(box->metaObject()->className())
                                      : box->objectName());
        }
    }
    for (int a = 0; a < texts.size(); ++a) {
        for (int b = a + 1; b < texts.size(); ++b) {
            if (boxOf(texts[a]) != boxOf(texts[b]))
                continue;
            const QRectF ra = texts[a]->mapRectToItem(root, paintedRect(texts[a]));
            const QRectF rb = texts[b]->mapRectToItem(root, paintedRect(texts[b]));
            const QRectF both = ra.intersected(rb);
            if (both.width() > slack && both.height() > slack)
                found << QStringLiteral("%1 lies over %2")
                             .arg(describe(texts[a]), describe(texts[b]));
        }
    }
    return found;
}

void collectAccessible(QAccessibleInterface* node, QStringList& out, int depth = 0)
{
    if (!node || depth > 64)
        return;
    if (!node->state().invisible) {
        for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description}) {
            const QString text = node->text(t);
            if (!text.isEmpty())
                out << text;
        }
    }
    for (int i = 0; i < node->childCount(); ++i)
        collectAccessible(node->child(i), out, depth + 1);
}

} // namespace

class TestTexts : public QObject
{
    Q_OBJECT

    VirtualMouse m_mouse;
    std::unique_ptr<TemporaryCurrentDir> m_dir;
    std::unique_ptr<Widget> m_window;
    QQuickItem* m_root = nullptr;
    QObject* m_settings = nullptr;

    QObject* scene(const char* name) const { return m_root->findChild<QObject*>(name); }

    void choose(int languageRow, int size)
    {
        QMetaObject::invokeMethod(m_settings, "chooseLanguage", Q_ARG(QVariant, languageRow));
        QMetaObject::invokeMethod(m_settings, "chooseSize", Q_ARG(QVariant, size));
    }

    // Shows one page, or the settings panel, and waits for it to settle.
    void showView(int view)
    {
        const bool open = scene("main_Q7")->property("isSettingsOpen").toBool();
        if ((view == kSettingsView) != open)
            QMetaObject::invokeMethod(scene("upItem"), "openSettings");
        if (view != kSettingsView) {
            scene("fnItem")->setProperty("currentIndex", view);
            QMetaObject::invokeMethod(scene("pageArea"), "show", Q_ARG(QVariant, view));
        }
        // A page slides out before the next slides in: both have ended when neither runs.
        const auto sliding = [this] {
            for (const char* name : {"animPageIn", "animPageOut", "animPanelIn", "animPanelOut"})
                if (scene(name)->property("running").toBool())
                    return true;
            return false;
        };
        const auto inPlace = [this, view] {
            QObject* shown = scene(view == kSettingsView ? "_fkGlobalsetting" : "pageArea");
            return shown->property("visible").toBool() &&
                   shown->property("contentX").toReal() == 0 &&
                   (view == kSettingsView || shown->property("curID").toInt() == view);
        };
        QTest::qWait(20);
        // Looked at every few milliseconds rather than QTRY's 50.
        QVERIFY(QTest::qWaitFor([&] { return !sliding() && inPlace(); }, 3000));
        // Rows and columns place their items when the scene is polished for a frame.
        m_window->controller->view->grabFramebuffer();
    }

private slots:
    void initTestCase()
    {
        // The pages' and the panel's slides on a fast clock: what is measured is where the
        // texts come to rest, not how they got there.
        AnimationClock::installFromEnvironment(kAnimationRate);
        m_mouse.setPresent(true);
        // The built runtime folder, with a macro whose name no list has room for.
        const QString built = QDir::currentPath() + QStringLiteral("/modules");
        m_dir = std::make_unique<TemporaryCurrentDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(copyTree(built, QDir::current().filePath(QStringLiteral("modules"))));
        QFile macro(QStringLiteral("modules/macro/") + kLongName + QStringLiteral(".bin"));
        QVERIFY(macro.open(QIODevice::WriteOnly));
        macro.close();
        m_window = makeHostWindow(Ui_Controler::defaultSource(), m_mouse);
        myQQuickView* view = m_window->controller->view;
        m_root = view->rootObject();
        QVERIFY(m_root);
        view->initUI();
        view->runUI();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_root->isVisible());
        m_settings = view->settingsPanel();
        QVERIFY(m_settings);
        m_settings->setProperty("_AnimationSpeed", 10);
        QTest::qWait(300);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_dir.reset();
        languageChecksumOk = true;
    }

    void textsFit_data()
    {
        QTest::addColumn<int>("languageRow");
        QTest::addColumn<int>("size");
        for (int row = 0; row < int(std::size(kLanguages)); ++row)
            for (int size : {0, 1})
                QTest::addRow("%s %s", kLanguages[row].name, size ? "larger" : "normal")
                    << row << size;
    }

    // Every page and the settings panel: no shown text wider than its width or its box,
    // none over another.
    void textsFit()
    {
        QFETCH(int, languageRow);
        QFETCH(int, size);
        choose(languageRow, size);
        QCOMPARE(m_settings->property("languageCodes").toStringList().value(languageRow),
                 QString::fromLatin1(kLanguages[languageRow].code));
        QStringList all;
        for (int view = 0; view < int(std::size(kViews)); ++view) {
            showView(view);
            for (const QString& misfit : misfits(m_root))
                all << QStringLiteral("%1: %2").arg(QLatin1String(kViews[view]), misfit);
        }
        showView(0);
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QLatin1Char('\n'))));
    }

    void accessibleTextsInTheLanguage_data()
    {
        QTest::addColumn<int>("languageRow");
        for (int row = 0; row < int(std::size(kLanguages)); ++row)
            if (qstrcmp(kLanguages[row].name, "en") != 0)
                QTest::addRow("%s", kLanguages[row].name) << row;
    }

    // What a screen reader is told on every page and the settings panel, in a language
    // other than English: no English text of the string table where the language has its
    // own.
    void accessibleTextsInTheLanguage()
    {
        QFETCH(int, languageRow);
        const QString code = QString::fromLatin1(kLanguages[languageRow].code);
        choose(languageRow, 0);
        const int total =
            QSettings(QStringLiteral("modules/i18n/lang_031000.ini"), QSettings::IniFormat)
                .value(QStringLiteral("font/total"))
                .toInt();
        QVERIFY(total > 116);
        // English texts that this language words differently; a placeholder stands for any
        // number or name.
        QList<QRegularExpression> english;
        for (int k = 1; k <= total; ++k) {
            const QString en = shippedStrings(QStringLiteral("031000"), k);
            if (en.isEmpty() || en == shippedStrings(code, k))
                continue;
            QString pattern = QRegularExpression::escape(en);
            pattern.replace(QStringLiteral("%1"), QStringLiteral(".*"));
            english << QRegularExpression(QStringLiteral("\\A") + pattern +
                                              QStringLiteral("( [0-9]+)?\\z"),
                                          QRegularExpression::CaseInsensitiveOption);
        }

        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(
            static_cast<QWidget*>(m_window->controller->view));
        QVERIFY(top);
        QStringList heard;
        for (int view = 0; view < int(std::size(kViews)); ++view) {
            showView(view);
            QStringList texts;
            collectAccessible(top, texts);
            QVERIFY(texts.size() > 10);
            for (const QString& text : texts) {
                for (const QRegularExpression& en : english) {
                    if (en.match(text).hasMatch())
                        heard
                            << QStringLiteral("%1: \"%2\"").arg(QLatin1String(kViews[view]), text);
                }
            }
        }
        showView(0);
        heard.removeDuplicates();
        QVERIFY2(heard.isEmpty(), qPrintable(heard.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
