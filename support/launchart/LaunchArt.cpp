// Draws the launch window's pictures (background, the four buttons, the start-up switch and its
// words) into a folder, each as <id>.png and as <id>@2x.png drawn at twice the pixels, so the
// window is sharp on a screen of 1.5 or 2 pixels per logical pixel and looks the same on every one.
// The words are the language pack's English ones; the font is DejaVu Sans.
//
//   pelandrix-launch-art <folder>

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// The image ids of the language pack.
constexpr unsigned kBackground = 562;
constexpr unsigned kNewProject = 554;
constexpr unsigned kOpenProject = 555;
constexpr unsigned kHelp = 556;
constexpr unsigned kClose = 563;
constexpr unsigned kSwitchOff = 694;
constexpr unsigned kSwitchOn = 695;
constexpr unsigned kSwitchWords = 711;

// Each picture is written once per scale, so a 96 by 120 button yields a 96 by 120 <id>.png and a
// 192 by 240 <id>@2x.png from the same drawing code.
constexpr int kScales[] = {1, 2};
constexpr const char* kFontFamily = "DejaVu Sans";

const QColor kInk(38, 50, 56);
const QColor kQuietInk(96, 125, 139);
const QColor kBandStart(31, 78, 121);
const QColor kBandEnd(46, 117, 182);
const QColor kAccent(42, 157, 143);
const QColor kPaperTop(246, 248, 250);
const QColor kPaperBottom(230, 236, 242);
const QColor kRule(217, 225, 232);
const QColor kLedAmber(255, 209, 102);
const QColor kLedGreen(155, 229, 100);
const QColor kSwitchBorder(138, 155, 168);

// The size is set in pixels, not points, so the painter's scale alone decides how large the
// letters come out in each image.
QFont font(int pixelSize, bool bold)
{
    QFont f(QString::fromLatin1(kFontFamily));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting); // the same shapes at every scale
    return f;
}

// The point is the left end of the baseline, not a top-left corner, so descenders fall below the
// given y.
void text(QPainter& p, QPointF baseline, int pixelSize, bool bold, const QColor& color, const QString& words)
{
    p.setFont(font(pixelSize, bold));
    p.setPen(color);
    p.drawText(baseline, words);
}

// Alpha runs from 0 (clear) to 255 (opaque); the wiring lines and module tiles over the band use
// it to let the gradient show through.
QColor white(int alpha)
{
    return QColor(255, 255, 255, alpha);
}

// Works in a 520 by 600 logical canvas: the band covers y 0 to 210, the accent stripe 210 to 215,
// and the paper 215 to 600 (385 high), with a 1-unit rule at y 521 from x 45 to 475.
void drawBackground(QPainter& p)
{
    QLinearGradient band(0, 0, 520, 210);
    band.setColorAt(0, kBandStart);
    band.setColorAt(1, kBandEnd);
    p.fillRect(QRectF(0, 0, 520, 210), band);
    p.fillRect(QRectF(0, 210, 520, 5), kAccent);
    QLinearGradient paper(0, 215, 0, 600);
    paper.setColorAt(0, kPaperTop);
    paper.setColorAt(1, kPaperBottom);
    p.fillRect(QRectF(0, 215, 520, 385), paper);
    p.fillRect(QRectF(45, 521, 430, 1), kRule);

    // A controller's modules with their wiring, right of the heading.
    p.setPen(QPen(white(70), 1));
    p.setBrush(Qt::NoBrush);
    // The .5 coordinates centre the 1-unit pen on a pixel row; at scale 2, y 36.5 maps to 73 and
    // the 2-pixel pen covers 72 to 74, so the lines stay crisp at both scales.
    p.drawPolyline(QPolygonF({{520, 36.5}, {372.5, 36.5}, {372.5, 168.5}, {520, 168.5}}));
    // Three wires, for i = 1 to 3, drop from the modules' bottom edge (62 + 92 = 154) at x 402.5,
    // 432.5 and 462.5, then turn right at y 176.5, 184.5 and 192.5; the first module's centre line
    // is the frame drawn above.
    for (int i = 1; i < 4; ++i) {
        const qreal x = 372.5 + 30 * i;
        const qreal y = 168.5 + 8 * i;
        p.drawPolyline(QPolygonF({{x, 154}, {x, y}, {520, y}}));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(white(110));
    p.drawEllipse(QPointF(495.5, 36.5), 4, 4);
    for (int i = 0; i < 4; ++i) {
        const qreal x = 360 + 30 * i;
        p.setBrush(white(45));
        p.drawRoundedRect(QRectF(x, 62, 24, 92), 4, 4);
        // The LEDs alternate amber, green, amber, green, each centred on its module at x + 12.5,
        // 11.5 below the module's top.
        p.setBrush(i % 2 == 0 ? kLedAmber : kLedGreen);
        p.drawEllipse(QPointF(x + 12.5, 73.5), 3, 3);
    }

    text(p, {47, 112}, 43, true, Qt::white, QStringLiteral("Pelandrix"));
    text(p, {47, 141}, 15, false, QColor(225, 232, 238), QStringLiteral("Configuration for ulTEK RTU controllers"));
    text(p, {45, 299}, 18, true, kInk, QStringLiteral("Get started"));
    text(p, {45, 326}, 13, false, kQuietInk, QStringLiteral("Create a project, open one, or read the help."));
}

// A launch button: a rounded tile in its colours with a white sign, its words below.
void drawButton(QPainter& p, const QColor& top, const QColor& bottom, const QString& words,
                const std::function<void(QPainter&)>& sign)
{
    // Works in a 96 by 120 canvas: the 80 by 80 tile at x 8 leaves 8 on each side, and the
    // gradient spans the tile's own top (4) to bottom (84).
    QLinearGradient tile(0, 4, 0, 84);
    tile.setColorAt(0, top);
    tile.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 4, 80, 80), 16, 16);
    QPen pen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The sign draws in the same coordinates, with the tile's centre at (48, 44), and may change
    // the pen and brush, so the words below set their own font and pen afterwards.
    sign(p);
    p.setFont(font(13, true));
    p.setPen(kInk);
    // The words are centred across the whole 96-unit width, not just the tile.
    p.drawText(QRectF(0, 96, 96, 18), Qt::AlignHCenter | Qt::AlignBaseline, words);
}

void signNewProject(QPainter& p)
{
    // A 30 by 44 sheet whose top-right corner is cut from (54, 22) to (64, 32); the polyline after
    // it draws the fold, and the two lines after that draw a plus centred at (49, 47).
    QPainterPath sheet;
    sheet.moveTo(34, 22);
    sheet.lineTo(54, 22);
    sheet.lineTo(64, 32);
    sheet.lineTo(64, 66);
    sheet.lineTo(34, 66);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF({{54, 22}, {54, 32}, {64, 32}}));
    p.drawLine(QPointF(49, 38), QPointF(49, 56));
    p.drawLine(QPointF(40, 47), QPointF(58, 47));
}

void signOpenProject(QPainter& p)
{
    QPainterPath folder;
    // The back of the folder is left open, ending at (66, 40), so that the slanted front drawn
    // next covers its lower edge.
    folder.moveTo(28, 62);
    folder.lineTo(28, 28);
    folder.lineTo(42, 28);
    folder.lineTo(47, 34);
    folder.lineTo(66, 34);
    folder.lineTo(66, 40);
    p.drawPath(folder);
    QPainterPath front;
    front.moveTo(28, 62);
    front.lineTo(34, 42);
    front.lineTo(72, 42);
    front.lineTo(66, 62);
    front.closeSubpath();
    p.drawPath(front);
}

void signHelp(QPainter& p)
{
    p.drawEllipse(QPointF(48, 44), 22, 22);
    QPainterPath mark;
    mark.moveTo(41, 38);
    mark.cubicTo(41, 29, 56, 29, 56, 38);
    mark.cubicTo(56, 44, 48, 44, 48, 51);
    p.drawPath(mark);
    // The dot is filled with the pen removed, so its radius stays 2.6 instead of growing by the
    // 4-unit stroke; this leaves the pen off, which drawButton resets afterwards.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(48, 58), 2.6, 2.6);
}

void signClose(QPainter& p)
{
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock; starting
    // at 120° and spanning 300° ends at 60°, leaving a 60° gap around 90° through which the line
    // from y 20 to 44 runs.
    p.drawArc(QRectF(28, 26, 40, 40), 120 * 16, 300 * 16); // open at the top
    p.drawLine(QPointF(48, 20), QPointF(48, 44));
}

void drawSwitch(QPainter& p, bool on)
{
    // Works in a 24 by 24 canvas; the 15 by 15 box sits 4.5 in from the edges, leaving room for
    // the shadow.
    const QRectF box(4.5, 4.5, 15, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(138, 159, 170, 30));
    // A faint copy of the box, nudged down and right by (0.8, 1.2), serves as its shadow.
    p.drawRoundedRect(box.translated(0.8, 1.2), 2.5, 2.5);
    p.setPen(QPen(on ? kBandStart : kSwitchBorder, 1.2));
    p.setBrush(on ? kBandEnd : QColor(Qt::white));
    p.drawRoundedRect(box, 2.5, 2.5);
    if (!on)
        return;
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{8, 12.5}, {11, 15.5}, {16.5, 8.5}}));
}

void drawSwitchWords(QPainter& p)
{
    text(p, {15, 24}, 13, false, kInk, QStringLiteral("Show this window at start-up"));
}

// The size is in logical units; draw paints in those units, and write scales the painter to fill
// the larger images.
struct Picture {
    unsigned id;
    QSize size;
    std::function<void(QPainter&)> draw;
};

bool write(const QDir& folder, const Picture& picture, int scale)
{
    // Painting uses the premultiplied format; the image is converted to plain ARGB32 only for
    // saving.
    QImage image(picture.size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are not set, so it is cleared first; the corners around the rounded
    // shapes stay transparent.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        picture.draw(p);
    }
    const QString name = scale == 1 ? QStringLiteral("%1.png").arg(picture.id)
                                    : QStringLiteral("%1@%2x.png").arg(picture.id).arg(scale);
    const QString path = folder.filePath(name);
    if (image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // The QGuiApplication must exist before fonts are used, so it is created even when the
    // arguments turn out wrong.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        // Exit code 2 means bad arguments, 1 means some image could not be saved, and 0 means
        // every image was written.
        return 2;
    }
    // The folder is not created here; when it is missing, every save fails and its path is
    // reported.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QSize button(96, 120);
    const Picture pictures[] = {
        {kBackground, {520, 600}, drawBackground},
        {kNewProject, button,
         [](QPainter& p) {
             drawButton(p, {67, 177, 156}, {43, 158, 144}, QStringLiteral("New Project"), signNewProject);
         }},
        {kOpenProject, button,
         [](QPainter& p) {
             drawButton(p, {89, 165, 229}, {48, 119, 184}, QStringLiteral("Open Project"), signOpenProject);
         }},
        {kHelp, button,
         [](QPainter& p) { drawButton(p, {243, 158, 96}, {232, 113, 82}, QStringLiteral("Help"), signHelp); }},
        {kClose, button,
         [](QPainter& p) { drawButton(p, {140, 161, 171}, {98, 127, 141}, QStringLiteral("Close"), signClose); }},
        {kSwitchOff, {24, 24}, [](QPainter& p) { drawSwitch(p, false); }},
        {kSwitchOn, {24, 24}, [](QPainter& p) { drawSwitch(p, true); }},
        {kSwitchWords, {230, 38}, drawSwitchWords},
    };
    bool written = true;
    for (const Picture& picture : pictures)
        for (int scale : kScales)
            written = write(folder, picture, scale) && written;
    return written ? 0 : 1;
}
