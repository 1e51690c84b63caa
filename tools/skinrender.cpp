// Renders the skins' SVG drawings to the PNG pictures the documents read.
//
//   skinrender SOURCE_DIR OUTPUT_DIR
//
// SOURCE_DIR (resources/skins) holds:
//   skinN.colors   one per skin: NAME=#RRGGBB lines that fill the {{NAME}} placeholders
//   svg/...        the drawings, in the folder layout of a skin folder
//   skinN/...      optional drawings that replace svg/... for that skin alone
// A drawing named "x.states.svg" is one two-state control: it is rendered as x_0.png
// (normal) and x_1.png (hovered, selected or on), with the placeholders of the state filled
// in as well (see stateColors). Every picture is written at the size in its width and height
// attributes as name.png and at twice that size as name@2x.png, into OUTPUT_DIR/skinN/...
//
// A placeholder left unfilled, a drawing QtSvg cannot read, a size that is not whole pixels
// or a replacement without a drawing in svg/ stops the run with exit status 1, so a broken
// drawing fails the build instead of shipping a blank picture.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cstdio>

namespace
{

using Colors = QHash<QString, QString>;

const QString kStatesSuffix = QStringLiteral(".states.svg");

bool fail(const QString& message)
{
    std::fprintf(stderr, "skinrender: %s\n", qPrintable(message));
    return false;
}

bool readColors(const QString& path, Colors* colors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(path + QStringLiteral(": cannot read"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(path + QStringLiteral(": not NAME=VALUE: ") + line);
        colors->insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return true;
}

// The placeholders a two-state drawing may use besides the skin's own: FG is the colour of
// the control's lines and glyphs, ON and OFF are opacities (1 or 0) for parts shown in only
// one of the states.
Colors stateColors(const Colors& skin, int state)
{
    Colors c = skin;
    c.insert(QStringLiteral("FG"),
             state ? skin.value(QStringLiteral("ACCENT")) : skin.value(QStringLiteral("IDLE")));
    c.insert(QStringLiteral("ON"), state ? QStringLiteral("1") : QStringLiteral("0"));
    c.insert(QStringLiteral("OFF"), state ? QStringLiteral("0") : QStringLiteral("1"));
    return c;
}

bool fill(const QString& where, QString text, const Colors& colors, QByteArray* out)
{
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([A-Z0-9_]+)\\}\\}"));
    QString result;
    int last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const auto found = colors.constFind(m.captured(1));
        if (found == colors.constEnd())
            return fail(where + QStringLiteral(": no value for {{") + m.captured(1) +
                        QStringLiteral("}}"));
        result += text.midRef(last, m.capturedStart() - last);
        result += found.value();
        last = m.capturedEnd();
    }
    result += text.midRef(last);
    *out = result.toUtf8();
    return true;
}

// The drawing's own width and height must be whole pixels: they are the picture's 1x size.
bool pictureSize(const QString& where, const QByteArray& svg, QSize* size)
{
    static const QRegularExpression svgTag(QStringLiteral("<svg\\b[^>]*>"));
    static const QRegularExpression width(QStringLiteral("\\bwidth=\"(\\d+)\""));
    static const QRegularExpression height(QStringLiteral("\\bheight=\"(\\d+)\""));
    const QString tag = svgTag.match(QString::fromUtf8(svg)).captured(0);
    const auto w = width.match(tag);
    const auto h = height.match(tag);
    if (!w.hasMatch() || !h.hasMatch())
        return fail(where + QStringLiteral(": width and height must be whole pixels"));
    *size = QSize(w.captured(1).toInt(), h.captured(1).toInt());
    return !size->isEmpty() || fail(where + QStringLiteral(": empty picture"));
}

bool render(const QString& where, const QByteArray& svg, const QString& outBase)
{
    QSize size;
    if (!pictureSize(where, svg, &size))
        return false;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return fail(where + QStringLiteral(": not a drawing QtSvg can read"));
    for (int scale : {1, 2}) {
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size * scale)));
        painter.end();
        const QString path =
            outBase + (scale == 1 ? QString() : QStringLiteral("@2x")) + QStringLiteral(".png");
        if (!image.save(path, "PNG"))
            return fail(path + QStringLiteral(": cannot write"));
    }
    return true;
}

// Renders one drawing (in both states for a two-state one) for one skin.
bool renderDrawing(const QString& source, const QString& rel, const Colors& colors,
                   const QString& outDir, int* count)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(source + QStringLiteral(": cannot read"));
    const QString text = QString::fromUtf8(file.readAll());
    const QString outRel = QFileInfo(rel).path();
    if (!QDir().mkpath(outDir + QLatin1Char('/') + outRel))
        return fail(outDir + QLatin1Char('/') + outRel + QStringLiteral(": cannot create"));
    const bool twoState = rel.endsWith(kStatesSuffix);
    const QString base =
        outDir + QLatin1Char('/') + rel.left(rel.size() - (twoState ? kStatesSuffix.size() : 4));
    for (int state = 0; state < (twoState ? 2 : 1); ++state) {
        QByteArray svg;
        const Colors c = twoState ? stateColors(colors, state) : colors;
        const QString outBase = twoState ? base + QStringLiteral("_%1").arg(state) : base;
        if (!fill(source, text, c, &svg) || !render(source, svg, outBase))
            return false;
        ++*count;
    }
    return true;
}

// The window background with the frame already drawn over it, at both scales: the scene
// shows this one picture instead of the two (each a window-sized picture in memory) unless the
// user's own picture replaces the background.
bool composeFramedBackground(const QString& outDir, int* count)
{
    for (const char* scale : {"", "@2x"}) {
        const QString background = outDir + QStringLiteral("/background%1.png").arg(scale);
        const QString frame = outDir + QStringLiteral("/frame/frameBackground%1.png").arg(scale);
        QImage image;
        const QImage over(frame);
        if (!image.load(background) || over.isNull())
            return fail(background + QStringLiteral(" or its frame: cannot read"));
        if (over.size() != image.size())
            return fail(frame + QStringLiteral(": not the size of the background"));
        // Drawn as the scene draws the two, the frame over the background (which is not quite
        // opaque, and clear at the window's rounded corners).
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.drawImage(0, 0, over);
        painter.end();
        const QString path = outDir + QStringLiteral("/framedBackground%1.png").arg(scale);
        if (!image.save(path, "PNG"))
            return fail(path + QStringLiteral(": cannot write"));
    }
    ++*count;
    return true;
}

QStringList drawingsBelow(const QString& dir)
{
    QStringList rel;
    const QDir base(QDir::current().absoluteFilePath(dir));
    QDirIterator it(base.path(), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        rel << base.relativeFilePath(it.next());
    rel.sort();
    return rel;
}

bool renderSkin(const QString& sourceDir, const QString& skin, const QString& outRoot, int* count)
{
    Colors colors;
    if (!readColors(sourceDir + QLatin1Char('/') + skin + QStringLiteral(".colors"), &colors))
        return false;
    const QString common = sourceDir + QStringLiteral("/svg");
    const QString own = sourceDir + QLatin1Char('/') + skin;
    // Every picture is rendered anew, so the skin folder is emptied first: a picture whose
    // drawing was removed or renamed must not linger from an earlier build.
    const QString outDir = outRoot + QLatin1Char('/') + skin;
    if (!QDir(outDir).removeRecursively())
        return fail(outDir + QStringLiteral(": cannot empty"));
    const QStringList drawings = drawingsBelow(common);
    for (const QString& rel : drawingsBelow(own)) {
        if (!drawings.contains(rel))
            return fail(own + QLatin1Char('/') + rel +
                        QStringLiteral(": replaces no drawing of svg/"));
    }
    for (const QString& rel : drawings) {
        const QString replaced = own + QLatin1Char('/') + rel;
        const QString source = QFile::exists(replaced) ? replaced : common + QLatin1Char('/') + rel;
        if (!renderDrawing(source, rel, colors, outDir, count))
            return false;
    }
    return composeFramedBackground(outDir, count);
}

} // namespace

int main(int argc, char** argv)
{
    // QtSvg needs a GUI application for its fonts; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: skinrender SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    QStringList skins = QDir(args[0]).entryList({QStringLiteral("skin*.colors")}, QDir::Files);
    if (skins.isEmpty()) {
        fail(args[0] + QStringLiteral(": no skinN.colors"));
        return 1;
    }
    int count = 0;
    for (QString& skin : skins) {
        skin.chop(7); // ".colors"
        if (!renderSkin(args[0], skin, args[1], &count))
            return 1;
    }
    std::printf("skinrender: %d pictures of %d skins in %lld ms\n", count, int(skins.size()),
                static_cast<long long>(timer.elapsed()));
    return 0;
}
