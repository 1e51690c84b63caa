// The rendered skins under modules/img of the build tree: every picture the documents
// address, in both skins, at 1x and @2x, at the size the layout of the documents counts on.
//
// The list below is written out from the image roles of the scene on purpose, not read from
// the drawings: a drawing that is missing or renders under another name must fail here.
#include "apconfigstore.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace
{

const QStringList kSkins = {QStringLiteral("skin1"), QStringLiteral("skin2")};

struct Picture {
    const char* path; // inside the skin folder, without ".png"
    int width;
    int height;
};

// Sizes: where a document places or clips by a number, the picture must match it (the
// slider's 141 x 21 cell area at (5, 1) of a 151 x 23 base, the group cells at x 3, 80,
// 157, 234, the 340 x 420 settings panel, the mouse drawn at 102 x 191, ...).
const Picture kPictures[] = {
    {"background", 1000, 600},
    {"framedBackground", 1000, 600},
    {"frame/frameBackground", 1000, 600},
    {"frame/decoration1", 140, 44},
    {"frame/decoration2", 140, 44},
    {"frame/web_0", 160, 28},
    {"frame/web_1", 160, 28},
    {"list_up/listUpContainer", 984, 26},
    {"list_up/applicationSetting_0", 24, 24},
    {"list_up/applicationSetting_1", 24, 24},
    {"list_up/applicationMinimize_0", 24, 24},
    {"list_up/applicationMinimize_1", 24, 24},
    {"list_dn/listDnContainer", 982, 50},
    {"list_fn/listFnBtn_0", 150, 37},
    {"list_fn/listFnBtn_1", 150, 37},
    {"list_fn/fnKeydefine_0", 24, 24},
    {"list_fn/fnKeydefine_1", 24, 24},
    {"list_fn/fnMacro_0", 24, 24},
    {"list_fn/fnMacro_1", 24, 24},
    {"list_fn/fnColor_0", 24, 24},
    {"list_fn/fnColor_1", 24, 24},
    {"list_fn/fnSensor_0", 24, 24},
    {"list_fn/fnSensor_1", 24, 24},
    {"list_pf/listPfContainer", 95, 380},
    {"list_pf/profileFW_0", 18, 26},
    {"list_pf/profileFW_1", 18, 26},
    {"list_center/globalsettingBackground", 340, 420},
    {"list_center/fnCommonBackground", 720, 390},
    {"model_ms/model_Q7_KeyDefine", 102, 191},
    {"model_ms/model_Q7_Color", 102, 191},
    {"model_ms/model_Q7_Color_unlit", 102, 191},
    {"common/slider_BASE", 151, 23},
    {"common/slider_FILLER_0", 21, 21},
    {"common/slider_FILLER_1", 21, 21},
    {"common/slider_11_BASE", 315, 24},
    {"common/slider_11_FILLER_0", 26, 10},
    {"common/slider_11_FILLER_1", 26, 10},
    {"common/btnGroup_4_BASE", 312, 27},
    {"common/btnGroup_8_BASE", 312, 50},
    {"common/btnGroup_FILLER_0", 75, 19},
    {"common/btnGroup_FILLER_1", 75, 19},
    {"common/btnGroup2_FILLER_0", 75, 19},
    {"common/btnGroup2_FILLER_1", 75, 19},
    {"common/checkbox_0", 16, 16},
    {"common/checkbox_1", 16, 16},
    {"common/reset_0", 24, 24},
    {"common/reset_1", 24, 24},
    {"common/apply_0", 24, 24},
    {"common/apply_1", 24, 24},
    {"common/fram_2btn", 49, 26},
    {"common/add_0", 21, 21},
    {"common/add_1", 21, 21},
    {"common/delete_0", 21, 21},
    {"common/delete_1", 21, 21},
    {"common/record_0", 21, 21},
    {"common/record_1", 21, 21},
    {"common/stop_0", 21, 21},
    {"common/stop_1", 21, 21},
    {"common/solid-delete_0", 21, 21},
    {"common/solid-delete_1", 21, 21},
    {"common/solid-cut_0", 21, 21},
    {"common/solid-cut_1", 21, 21},
    {"common/solid-paste_0", 21, 21},
    {"common/solid-paste_1", 21, 21},
    {"common/solid-copy_0", 21, 21},
    {"common/solid-copy_1", 21, 21},
    {"common/btnFileListFrame", 143, 25},
    {"common/btnFrame", 23, 23},
    {"common/focusMark", 14, 14},
    {"common/filelist_BASE", 151, 141},
    {"common/draw_line", 480, 1},
    {"common/draw_inputValue", 39, 17},
    {"common/draw_palette", 240, 24},
    {"common/draw_paletteIndex", 145, 31},
};

QString fileOf(const QString& skin, const QString& path, bool twice)
{
    return QStringLiteral("modules/img/%1/%2%3.png")
        .arg(skin, path, twice ? QStringLiteral("@2x") : QString());
}

// Null when the file is missing or unreadable.
QImage load(const QString& skin, const QString& path, bool twice = false)
{
    return QImage(fileOf(skin, path, twice)).convertToFormat(QImage::Format_ARGB32);
}

// Mean difference per channel and pixel, 0..255, of two pictures of one size.
double difference(const QImage& a, const QImage& b)
{
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += qAbs(qRed(pa[x]) - qRed(pb[x])) + qAbs(qGreen(pa[x]) - qGreen(pb[x])) +
                   qAbs(qBlue(pa[x]) - qBlue(pb[x])) + qAbs(qAlpha(pa[x]) - qAlpha(pb[x]));
        }
    }
    return double(sum) / (4.0 * a.width() * a.height());
}

bool drawsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(p[x]) > 0)
                return true;
        }
    }
    return false;
}

void addPictureRows()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const Picture& p : kPictures)
        QTest::newRow(p.path) << QString::fromLatin1(p.path) << QSize(p.width, p.height);
}

} // namespace

class TstSkins : public QObject
{
    Q_OBJECT
private slots:
    void picture_data() { addPictureRows(); }
    void picture();
    void twoStates_data();
    void twoStates();
    void skinsDiffer_data();
    void skinsDiffer();
    void backgroundCoversTheWindow();
    void framedBackgroundIsTheFrameOverTheBackground();
    void focusMarkStandsOut();
    void noStrayPictures();
    void skinChoiceIsOffered();
};

// Present in both skins at 1x and @2x, readable, drawn, at the size the layout expects,
// the @2x exactly twice as large.
void TstSkins::picture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    for (const QString& skin : kSkins) {
        for (const bool twice : {false, true}) {
            const QString file = fileOf(skin, path, twice);
            QVERIFY2(QFileInfo::exists(file), qPrintable(file + " is missing"));
            const QImage image = load(skin, path, twice);
            QVERIFY2(!image.isNull(), qPrintable(file + " does not load"));
            QCOMPARE(image.size(), twice ? size * 2 : size);
            QVERIFY2(drawsSomething(image), qPrintable(file + " is empty"));
        }
    }
}

void TstSkins::twoStates_data()
{
    QTest::addColumn<QString>("path");
    for (const Picture& p : kPictures) {
        const QString path = QString::fromLatin1(p.path);
        if (path.endsWith(QLatin1String("_0")))
            QTest::newRow(p.path) << path.chopped(2);
    }
}

// Hovered, selected or on must be told apart from normal at a glance, in both skins and
// both scales.
void TstSkins::twoStates()
{
    QFETCH(QString, path);
    for (const QString& skin : kSkins) {
        for (const bool twice : {false, true}) {
            const QImage normal = load(skin, path + "_0", twice);
            const QImage lit = load(skin, path + "_1", twice);
            QVERIFY2(!normal.isNull() && !lit.isNull(), qPrintable(skin + " " + path));
            QCOMPARE(lit.size(), normal.size());
            const double d = difference(normal, lit);
            QVERIFY2(d >= 4.0,
                     qPrintable(
                         QStringLiteral("%1 %2: states differ by %3 only").arg(skin, path).arg(d)));
        }
    }
}

void TstSkins::skinsDiffer_data()
{
    QTest::addColumn<QString>("path");
    for (const Picture& p : kPictures) {
        const QString path = QString::fromLatin1(p.path);
        if (path.endsWith(QLatin1String("_1")) || path == QLatin1String("background"))
            QTest::newRow(p.path) << path;
    }
}

// Each skin has its own accent: every lit state and the background look different in the
// other skin.
void TstSkins::skinsDiffer()
{
    QFETCH(QString, path);
    const QImage one = load(kSkins[0], path);
    const QImage two = load(kSkins[1], path);
    QVERIFY2(!one.isNull() && !two.isNull(), qPrintable(path));
    QCOMPARE(two.size(), one.size());
    QVERIFY2(difference(one, two) >= 2.0, qPrintable(path + " looks the same in both skins"));
}

// The window is translucent: the background must cover its middle nearly opaquely, or the
// desktop shows through the pages.
void TstSkins::backgroundCoversTheWindow()
{
    for (const QString& skin : kSkins) {
        const QImage image = load(skin, QStringLiteral("background"));
        QVERIFY2(!image.isNull(), qPrintable(skin));
        for (const QPoint p : {QPoint(500, 300), QPoint(100, 100), QPoint(900, 500)})
            QVERIFY2(qAlpha(image.pixel(p)) >= 230, qPrintable(skin));
    }
}

// The scene shows the skin's background and frame as one picture: it must be exactly the
// frame drawn over the background, in both skins and at both scales (a picture made from an
// older drawing, or composed the other way round, would show a different window).
void TstSkins::framedBackgroundIsTheFrameOverTheBackground()
{
    for (const QString& skin : kSkins) {
        for (const bool twice : {false, true}) {
            QImage expected = QImage(fileOf(skin, QStringLiteral("background"), twice))
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage frame(fileOf(skin, QStringLiteral("frame/frameBackground"), twice));
            QVERIFY2(!expected.isNull() && !frame.isNull(), qPrintable(skin));
            QPainter painter(&expected);
            painter.drawImage(0, 0, frame);
            painter.end();
            expected = expected.convertToFormat(QImage::Format_ARGB32);
            const QImage framed = load(skin, QStringLiteral("framedBackground"), twice);
            QCOMPARE(framed.size(), expected.size());
            QVERIFY2(difference(framed, expected) == 0.0,
                     qPrintable(QStringLiteral("%1%2: differs by %3")
                                    .arg(skin, twice ? "@2x" : "")
                                    .arg(difference(framed, expected))));
        }
    }
}

// Relative luminance (0..1) and the contrast ratio of two colours, as accessibility
// guidelines count them: 3 is the least for a mark that must be seen.
double luminance(QRgb c)
{
    const auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

double contrast(double a, double b)
{
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

double distance(QRgb a, QRgb b)
{
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// The skin's own colour NAME from its colours file in the sources.
QRgb skinColor(const QString& skin, const QString& name)
{
    QFile file(qEnvironmentVariable("Q7_SOURCE_DIR") + "/resources/skins/" + skin + ".colors");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(name.toLatin1() + '='))
            return QColor(QString::fromLatin1(line.mid(name.size() + 1).trimmed())).rgb();
    }
    return 0;
}

// The focus frame must be seen wherever a control can have the focus: against the lightest
// parts (the brightest twentieth) of every surface the frame lies on around a control (the
// panels and bars, and the rows of a list, which touch each other), laid over the window's
// background where they are translucent. And it must not pass for a hovered or
// selected control: its colour is far from the skin's accent and from the program's default
// highlight colour.
void TstSkins::focusMarkStandsOut()
{
    const QStringList surfaces = {
        "background",
        "list_center/fnCommonBackground",
        "list_center/globalsettingBackground",
        "list_pf/listPfContainer",
        "list_up/listUpContainer",
        "list_dn/listDnContainer",
        "common/slider_BASE",
        "common/btnGroup_4_BASE",
        "common/btnGroup_8_BASE",
        "common/filelist_BASE",
    };
    const QRgb defaultHighlight = qRgb(0x00, 0xFF, 0xFF);
    for (const QString& skin : kSkins) {
        const QImage mark = load(skin, QStringLiteral("common/focusMark"));
        const QImage background = load(skin, QStringLiteral("background"));
        QVERIFY2(!mark.isNull() && !background.isNull(), qPrintable(skin));
        // The ring's left edge, half-way down.
        const QRgb focus = mark.pixel(1, mark.height() / 2);
        QCOMPARE(qAlpha(focus), 255);
        const QRgb under = background.pixel(500, 300);
        for (const QString& surface : surfaces) {
            const QImage image = load(skin, surface);
            QVERIFY2(!image.isNull(), qPrintable(skin + " " + surface));
            QVector<double> lights;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    const double a = qAlpha(p) / 255.0;
                    lights << luminance(qRgb(int(qRed(p) * a + qRed(under) * (1 - a)),
                                             int(qGreen(p) * a + qGreen(under) * (1 - a)),
                                             int(qBlue(p) * a + qBlue(under) * (1 - a))));
                }
            }
            std::sort(lights.begin(), lights.end());
            const double light = lights.at(lights.size() * 19 / 20);
            const double ratio = contrast(luminance(focus), light);
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 %2: the focus frame stands out "
                                                             "by %3 : 1 only")
                                                  .arg(skin, surface)
                                                  .arg(ratio, 0, 'f', 1)));
        }
        const QRgb accent = skinColor(skin, QStringLiteral("ACCENT"));
        QVERIFY2(accent, qPrintable(skin + ": no ACCENT colour"));
        for (const QRgb lit : {accent, defaultHighlight})
            QVERIFY2(distance(focus, lit) >= 150,
                     qPrintable(QStringLiteral("%1: the focus frame looks like the colour #%2")
                                    .arg(skin)
                                    .arg(lit & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
    }
}

// A skin folder holds only the roles and their @2x copies: a misnamed drawing would render
// beside the expected one and never be seen.
void TstSkins::noStrayPictures()
{
    QSet<QString> expected;
    for (const Picture& p : kPictures) {
        expected << QString::fromLatin1(p.path) + ".png";
        expected << QString::fromLatin1(p.path) + "@2x.png";
    }
    for (const QString& skin : kSkins) {
        const QDir dir(QDir::current().absoluteFilePath(QStringLiteral("modules/img/") + skin));
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = dir.relativeFilePath(it.next());
            QVERIFY2(expected.contains(rel), qPrintable(skin + "/" + rel + " is no role"));
        }
    }
}

// The global settings page offers the skin choice only when the image folder has more than
// one skin folder; the program reads it relative to its own folder, as here.
void TstSkins::skinChoiceIsOffered()
{
    ApConfigStore store(QStringLiteral("modules/setting"), QStringLiteral("./modules/img"));
    QVERIFY(store.isSkinShow());
}

QTEST_GUILESS_MAIN(TstSkins)
#include "tst_skins.moc"
