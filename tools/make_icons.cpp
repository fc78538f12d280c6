// kelta-icons: draws KELTA's toolbar images and application icon.
//
//   kelta-icons OUTDIR [HICOLOR]    writes OUTDIR/<name>.bmp (24x24) and OUTDIR/kelta.ico, and
//                                   with HICOLOR the desktop's icon HICOLOR/<n>x<n>/apps/kelta.png
//   kelta-icons --sheet FILE.png    writes a contact sheet of every image, for review
//
// Every image is drawn here with QPainter; nothing is loaded from disk. Toolbar images
// are BMP, which has no alpha channel, so they are painted on the standard window grey
// that the toolbar itself uses. Run with QT_QPA_PLATFORM=offscreen on a headless build.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <numbers>

namespace {

// Side of every toolbar image in pixels; all drawing coordinates in the draw functions below
// assume a 0..24 canvas.
constexpr int kToolSize = 24;
// Also the size of the application icon's cell on the review sheet.
constexpr int kAppIconSize = 32;  // Qt's ICO writer stores a single image per file.
// Each size gets its own HICOLOR/<n>x<n>/apps folder; drawAppIcon scales its 48-unit drawing to
// fit, so 16 gives a factor of 1/3 and 256 a factor of 16/3.
constexpr int kDesktopIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// One palette for the whole set. Outlines are 1 px on pixel centres (x.5) so that
// edges stay crisp at 24x24; emphasised strokes are 2 px.
const QColor kBackground(0xF0, 0xF0, 0xF0);
const QColor kInk(0x30, 0x30, 0x30);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kGreyLight(0xDD, 0xDD, 0xDD);
const QColor kGrey(0x9A, 0x9A, 0x9A);
const QColor kSlate(0x4A, 0x5A, 0x72);
const QColor kSlateLight(0x6E, 0x82, 0x9E);
const QColor kBlue(0x3B, 0x78, 0xC4);
const QColor kBlueDark(0x1F, 0x4E, 0x8C);
const QColor kBlueLight(0xCF, 0xE0, 0xF5);
const QColor kGreen(0x3A, 0xA3, 0x46);
const QColor kGreenDark(0x1F, 0x6B, 0x2A);
const QColor kGreenLight(0xA8, 0xD8, 0xAC);
const QColor kRed(0xD9, 0x40, 0x2F);
const QColor kRedDark(0x8E, 0x24, 0x19);
const QColor kAmber(0xF2, 0xB9, 0x2B);
const QColor kAmberDark(0x9A, 0x6E, 0x00);
const QColor kAmberLight(0xFB, 0xE0, 0x8A);
// Display colour shared by the multimeter, the calculator and the application icon.
const QColor kLcd(0xCF, 0xE8, 0xB0);

// ---- drawing helpers ------------------------------------------------------------------------

QPen edge(const QColor &c, qreal w = 1.0)
{
    // Flat caps and mitre joins keep line ends and rectangle corners on the given coordinates, so
    // a 1 px edge at x.5 covers exactly one pixel column.
    return QPen(c, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QPen stroke(const QColor &c, qreal w)
{
    // Round caps and joins suit curves and thick strokes; each end reaches half the width past its
    // endpoint.
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Top-to-bottom gradient, lighter at the top, for filled shapes.
QLinearGradient shade(const QRectF &r, const QColor &top, const QColor &bottom)
{
    // The gradient runs from the top-left to the bottom-left of r, so colour changes only with y;
    // points outside r take the end colours.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Filled arrow whose tip is at 'to'.
void arrow(QPainter &p, QPointF from, QPointF to, qreal shaft, qreal head, qreal headLen,
           const QColor &fill, const QPen &pen)
{
    // u is the unit direction and n its perpendicular; 'from' and 'to' must differ, since len is
    // the divisor. Example: from (18.5,2) to (18.5,17) with shaft 3, head 8, headLen 5 puts base
    // at y 12, the shaft between x 17 and 20, and the head between x 14.5 and 22.5.
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const QPointF base = to - u * headLen;
    // Seven points go round the outline: up one side of the shaft, out to the head's corner, the
    // tip, then back down the other side.
    const QPolygonF poly{from + n * shaft / 2, base + n * shaft / 2, base + n * head / 2, to,
                         base - n * head / 2,  base - n * shaft / 2, from - n * shaft / 2};
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPolygon(poly);
}

// Small application window: white client area under a blue title bar.
void window(QPainter &p, const QRectF &r)
{
    // The white body is drawn first and the 3 px bar paints over its top edge, so the outline is
    // drawn again without a brush to restore that edge.
    p.setPen(edge(kInk));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 3), kBlue);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// Magnifying glass; 'plus' adds the vertical bar of the sign.
void magnifier(QPainter &p, bool plus)
{
    // The handle is drawn before the lens, so the lens fill covers the handle's inner end.
    p.setPen(stroke(kInk, 3.5));
    p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
    const QRectF lens(2.5, 2.5, 14, 14);
    // The gradient's centre sits up and left of the lens centre (9.5, 9.5) to give a highlight.
    QRadialGradient glass(QPointF(7.5, 7), 10);
    glass.setColorAt(0, kPaper);
    glass.setColorAt(1, kBlueLight);
    p.setPen(edge(kInk, 2));
    p.setBrush(glass);
    p.drawEllipse(lens);
    // Both bars are centred on the lens centre: the horizontal one spans x 6..13 at y 8.5..10.5,
    // and the vertical one has the same extents turned.
    p.fillRect(QRectF(6, 8.5, 7, 2), kBlueDark);
    if (plus) p.fillRect(QRectF(8.5, 6, 2, 7), kBlueDark);
}

// ---- toolbar images ---------------------------------------------------------------------------

void drawOpen(QPainter &p)
{
    // Back of the folder, with its tab along the top left.
    const QPolygonF back{{2.5, 5.5}, {8.5, 5.5}, {10.5, 7.5}, {19.5, 7.5}, {19.5, 19.5}, {2.5, 19.5}};
    p.setPen(edge(kAmberDark));
    p.setBrush(kAmber);
    p.drawPolygon(back);
    // A sheet inside the folder.
    p.setPen(edge(kGrey));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 9.5, 12, 8));
    // Front flap, swung open.
    const QPolygonF front{{2.5, 19.5}, {6.5, 12.5}, {22.5, 12.5}, {18.5, 19.5}};
    p.setPen(edge(kAmberDark));
    p.setBrush(shade(front.boundingRect(), kAmberLight, kAmber));
    p.drawPolygon(front);
}

void drawSave(QPainter &p)
{
    // The outline cuts off the top-right corner between (18.5,3.5) and (20.5,5.5).
    QPainterPath body;
    body.moveTo(3.5, 3.5);
    body.lineTo(18.5, 3.5);
    body.lineTo(20.5, 5.5);
    body.lineTo(20.5, 20.5);
    body.lineTo(3.5, 20.5);
    body.closeSubpath();
    p.setPen(edge(kBlueDark));
    p.setBrush(shade(body.boundingRect(), kBlue.lighter(115), kBlue));
    p.drawPath(body);
    // Metal shutter with its slot.
    p.setBrush(kGreyLight);
    // The shutter and label keep the dark blue edge pen set for the body.
    p.drawRect(QRectF(7.5, 3.5, 9, 6));
    p.fillRect(QRectF(13, 5, 2, 3), kBlueDark);
    // Label.
    p.setBrush(kPaper);
    // The label's lower edge lies on the body's bottom line at y 20.5.
    p.drawRect(QRectF(6.5, 12.5, 11, 8));
    p.fillRect(QRectF(8, 15, 8, 1), kGrey);
    p.fillRect(QRectF(8, 17, 6, 1), kGrey);
}

void drawStart(QPainter &p)
{
    const QPolygonF tri{{7.5, 4.5}, {19.5, 12}, {7.5, 19.5}};
    p.setPen(stroke(kGreenDark, 1));
    p.setBrush(shade(tri.boundingRect(), kGreenLight, kGreen));
    p.drawPolygon(tri);
}

void drawStop(QPainter &p)
{
    const QRectF r(5.5, 5.5, 13, 13);
    p.setPen(edge(kRedDark));
    p.setBrush(shade(r, kRed.lighter(135), kRed));
    p.drawRoundedRect(r, 1.5, 1.5);
}

void drawImport(QPainter &p)
{
    // The multimeter...
    const QRectF body(2.5, 2.5, 11, 19);
    p.setPen(edge(kInk));
    p.setBrush(shade(body, kSlateLight, kSlate));
    p.drawRoundedRect(body, 2, 2);
    p.fillRect(QRectF(4, 4, 8, 5), kLcd);
    p.fillRect(QRectF(5, 6, 5, 1), kInk);
    p.setBrush(kGreyLight);
    p.drawEllipse(QPointF(8, 14.5), 3, 3);
    p.setPen(stroke(kInk, 1.2));
    p.drawLine(QPointF(8, 14.5), QPointF(6.3, 12.8));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(5.5, 19.3), 1, 1);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(10.5, 19.3), 1, 1);
    // ...its memory coming down into the PC's tray.
    arrow(p, QPointF(18.5, 2), QPointF(18.5, 17), 3, 8, 5, kBlue, edge(kBlueDark));
    p.setPen(stroke(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{14.5, 17}, {14.5, 20.5}, {22.5, 20.5}, {22.5, 17}});
}

void drawPrint(QPainter &p)
{
    p.setPen(edge(kGrey));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 2.5, 11, 8));
    const QRectF body(2.5, 8.5, 19, 9);
    p.setPen(edge(kInk));
    p.setBrush(shade(body, kGreyLight, kGrey));
    p.drawRoundedRect(body, 1.5, 1.5);
    p.fillRect(QRectF(17, 10, 2, 2), kGreen);
    p.setPen(edge(kInk));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 13.5, 11, 8));
    p.fillRect(QRectF(8, 16, 8, 1), kGrey);
    p.fillRect(QRectF(8, 18, 5, 1), kGrey);
}

void drawTrigger(QPainter &p)
{
    // Trigger level: dashed line with its marker on the left.
    QPen level(kRed, 1, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths are in pen widths: at width 1 this gives 2 px on and 2 px off.
    level.setDashPattern({2, 2});
    p.setPen(level);
    p.drawLine(QPointF(5, 12.5), QPointF(23, 12.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    // The marker's point at x 5.5 meets the start of the dashed line.
    p.drawPolygon(QPolygonF{{1, 9}, {5.5, 12.5}, {1, 16}});
    // Rising edge crossing the level.
    p.setPen(stroke(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{2.5, 19}, {10, 19}, {13, 5}, {21.5, 5}});
}

void drawTri(QPainter &p)
{
    // A few readings falling in, a funnel letting some through.
    const QPolygonF funnel{{2.5, 6.5}, {21.5, 6.5}, {14.5, 13.5}, {14.5, 19.5}, {9.5, 22}, {9.5, 13.5}};
    p.setPen(edge(kBlueDark));
    p.setBrush(shade(funnel.boundingRect(), kBlueLight, kBlue));
    p.drawPolygon(funnel);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(7, 3), 1.5, 1.5);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(12, 2.5), 1.5, 1.5);
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(17, 3), 1.5, 1.5);
}

void drawEchelles(QPainter &p)
{
    // Vertical axis with graduations and a double arrow for its range.
    p.setPen(stroke(kInk, 2));
    p.drawLine(QPointF(9, 2), QPointF(9, 22));
    p.setPen(edge(kInk));
    // Nine ticks from y 2.5 to 21.5, 2.375 apart, each rounded to a pixel centre. For example, i =
    // 1 gives 4.875, which rounds to 5 and is drawn at 5.5. Even ticks start further left (x 3)
    // than odd ones (x 5.5).
    for (int i = 0; i <= 8; ++i) {
        const qreal y = 2.5 + i * 2.375;
        const bool major = i % 2 == 0;
        p.drawLine(QPointF(major ? 3 : 5.5, std::round(y) + 0.5), QPointF(9, std::round(y) + 0.5));
    }
    // Two arrows leave the same middle point, up and down, filled with no outline.
    arrow(p, QPointF(17, 12), QPointF(17, 2), 2, 7, 4.5, kBlue, Qt::NoPen);
    arrow(p, QPointF(17, 12), QPointF(17, 22), 2, 7, 4.5, kBlue, Qt::NoPen);
}

void drawAlarme(QPainter &p)
{
    // Bell outline: a flared lip at y 17.5 rising through curves to a crown at (12, 4).
    QPainterPath bell;
    bell.moveTo(4, 17.5);
    bell.cubicTo(6, 16, 6.5, 13.5, 6.5, 10.5);
    bell.cubicTo(6.5, 6.5, 9, 4, 12, 4);
    bell.cubicTo(15, 4, 17.5, 6.5, 17.5, 10.5);
    bell.cubicTo(17.5, 13.5, 18, 16, 20, 17.5);
    bell.closeSubpath();
    // The clapper and the top knob are drawn first, so the bell hides the parts of them that it
    // overlaps.
    p.setPen(Qt::NoPen);
    p.setBrush(kAmberDark);
    p.drawEllipse(QPointF(12, 19.3), 2.2, 2.2);
    p.drawEllipse(QPointF(12, 3.3), 1.5, 1.5);
    p.setPen(edge(kAmberDark));
    p.setBrush(shade(bell.boundingRect(), kAmberLight, kAmber));
    p.drawPath(bell);
    // Ringing.
    p.setPen(stroke(kRed, 1.5));
    p.setBrush(Qt::NoBrush);
    const QRectF around(1.5, 0, 21, 21);
    // Arc angles are in 1/16 degree, counter-clockwise from three o'clock: 145..190 degrees marks
    // the left side, and -10..35 degrees the right.
    p.drawArc(around, 145 * 16, 45 * 16);
    p.drawArc(around, -10 * 16, 45 * 16);
}

void drawCalc(QPainter &p)
{
    const QRectF body(4.5, 1.5, 15, 21);
    p.setPen(edge(kInk));
    p.setBrush(shade(body, kSlateLight, kSlate));
    p.drawRoundedRect(body, 2, 2);
    p.fillRect(QRectF(6, 3, 12, 5), kLcd);
    p.fillRect(QRectF(11, 5, 6, 1), kInk);
    // A 3x3 grid of 3 px keys at a 4 px pitch; the bottom-right key is amber.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const bool equals = row == 2 && col == 2;
            p.fillRect(QRectF(6 + col * 4, 10 + row * 4, 3, 3), equals ? kAmber : kGreyLight);
        }
    }
}

void drawExcel(QPainter &p)
{
    const QRectF sheet(2.5, 2.5, 15, 19);
    p.setPen(edge(kGreenDark));
    p.setBrush(kPaper);
    p.drawRect(sheet);
    // The green header band sits inside the 1 px border at 2.5.
    p.fillRect(QRectF(3, 3, 14, 4), kGreen);
    p.setPen(edge(kGreenLight));
    for (qreal x : {7.5, 12.5}) p.drawLine(QPointF(x, 7), QPointF(x, 21));
    for (qreal y : {10.5, 14.5, 18.5}) p.drawLine(QPointF(3, y), QPointF(17, y));
    // The border is drawn again after the grid lines, so the lines' ends do not overlay it.
    p.setPen(edge(kGreenDark));
    p.setBrush(Qt::NoBrush);
    p.drawRect(sheet);
    // Going out to the spreadsheet.
    arrow(p, QPointF(10, 16), QPointF(23, 16), 3, 8, 5, kGreen, edge(kGreenDark));
}

void drawXy(QPainter &p)
{
    p.setPen(edge(kInk));
    p.drawLine(QPointF(4.5, 3), QPointF(4.5, 19.5));
    p.drawLine(QPointF(4.5, 19.5), QPointF(21, 19.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Arrowheads for the y axis (tip at y 1) and the x axis (tip at x 23).
    p.drawPolygon(QPolygonF{{4.5, 1}, {7, 4.5}, {2, 4.5}});
    p.drawPolygon(QPolygonF{{23, 19.5}, {19.5, 17}, {19.5, 22}});
    QPainterPath curve;
    curve.moveTo(5.5, 17.5);
    curve.cubicTo(14, 17.5, 18, 14, 21, 4);
    p.setPen(stroke(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    // The letter becomes a path, so it is filled like the other shapes; (7, 12) is its baseline
    // origin.
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(12);
    f.setBold(true);
    f.setItalic(true);
    QPainterPath glyph;
    glyph.addText(QPointF(7, 12), f, QStringLiteral("f"));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(glyph);
}

void drawGrati(QPainter &p)
{
    const QRectF frame(4.5, 4.5, 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(frame);
    // Four divisions each way; the centre lines are stronger, as on a scope screen.
    p.setPen(edge(QColor(0x9D, 0xBD, 0xE6)));
    for (qreal v : {8.5, 16.5}) {
        p.drawLine(QPointF(v, 5), QPointF(v, 20));
        p.drawLine(QPointF(5, v), QPointF(20, v));
    }
    p.setPen(edge(kBlue));
    p.drawLine(QPointF(12.5, 5), QPointF(12.5, 20));
    p.drawLine(QPointF(5, 12.5), QPointF(20, 12.5));
    p.setPen(edge(kInk));
    p.setBrush(Qt::NoBrush);
    // The frame is drawn last, over the ends of the grid lines.
    p.drawRect(frame);
}

void drawCurseur(QPainter &p)
{
    QPainterPath wave;
    wave.moveTo(2, 13);
    // Forty 0.5 px steps from x 2 to 22: a sine of period 14 px and amplitude 5 around y 13,
    // negated so positive values rise. For example, x = 5.5 gives sin(pi/2) = 1, so y = 8.
    for (int i = 1; i <= 40; ++i) {
        const qreal x = 2 + i * 0.5;
        wave.lineTo(x, 13 - 5 * std::sin((x - 2) * 2 * std::numbers::pi / 14));
    }
    p.setPen(stroke(kBlue, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    // Two cursors, each a vertical line with a downward triangle whose point is at y 5.5.
    for (qreal x : {6.5, 16.5}) {
        p.setPen(edge(kRed));
        p.drawLine(QPointF(x, 5), QPointF(x, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawPolygon(QPolygonF{{x - 3, 1.5}, {x + 3, 1.5}, {x, 5.5}});
    }
}

void drawLegend(QPainter &p)
{
    const QRectF box(2.5, 3.5, 19, 17);
    p.setPen(edge(kInk));
    p.setBrush(kPaper);
    p.drawRect(box);
    const QColor samples[] = {kRed, kGreen, kBlue};
    // Rows at y 7, 12 and 17, each with a coloured swatch and a grey text stroke.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 7 + i * 5;
        p.fillRect(QRectF(5, y, 6, 2), samples[i]);
        p.fillRect(QRectF(13, y + 0.5, 6, 1), kGrey);
    }
}

void drawInfo(QPainter &p)
{
    const QRectF disc(2.5, 2.5, 19, 19);
    // The off-centre gradient makes the disc look lit from the upper left.
    QRadialGradient g(QPointF(9, 7), 14);
    g.setColorAt(0, kBlue.lighter(140));
    g.setColorAt(1, kBlue);
    p.setPen(edge(kBlueDark));
    p.setBrush(g);
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // The dot and stem of the letter i, in white.
    p.drawEllipse(QPointF(12, 7.2), 1.7, 1.7);
    p.drawRect(QRectF(10.6, 10, 2.8, 8));
}

void drawZmoins(QPainter &p) { magnifier(p, false); }
void drawZplus(QPainter &p) { magnifier(p, true); }

void drawEcran(QPainter &p)
{
    const QRectF screen(6.5, 6.5, 11, 11);
    p.setPen(edge(kInk));
    p.setBrush(kBlueLight);
    p.drawRect(screen);
    // Four arrows pushing out to the corners.
    const QPointF c(12, 12);
    // Each arrow starts 30 % of the way from the centre to its corner. For example, (2,2) gives
    // (12,12) + (-10,-10) x 0.3 = (9,9).
    for (QPointF corner : {QPointF(2, 2), QPointF(22, 2), QPointF(2, 22), QPointF(22, 22)})
        arrow(p, c + (corner - c) * 0.3, corner, 2, 6.5, 4.5, kBlue, Qt::NoPen);
}

void drawCascade(QPainter &p)
{
    // Each window is 4 px lower and further right than the last, and drawn over it.
    for (int i = 0; i < 3; ++i) window(p, QRectF(2.5 + 4 * i, 3.5 + 4 * i, 11, 10));
}

void drawTile(QPainter &p)
{
    // A 10 px pitch with 9 px windows leaves a 1 px gap between them.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) window(p, QRectF(2.5 + 10 * col, 2.5 + 10 * row, 9, 9));
}

void drawHelp(QPainter &p)
{
    // Lifebuoy: white ring with four red bands.
    const QPointF c(12, 12);
    QPainterPath ring;
    ring.addEllipse(c, 9.5, 9.5);
    ring.addEllipse(c, 4.5, 4.5);  // odd-even fill leaves the middle open
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawPath(ring);
    // Each band is a 45-degree wedge from the centre, starting at 22.5 + 90 i degrees. Its radius
    // of 11 reaches past the ring, and the intersection keeps only the part on the ring.
    for (int i = 0; i < 4; ++i) {
        QPainterPath band;
        band.moveTo(c);
        band.arcTo(QRectF(c.x() - 11, c.y() - 11, 22, 22), 22.5 + 90 * i, 45);
        band.closeSubpath();
        p.setBrush(kRed);
        p.drawPath(band.intersected(ring));
    }
    p.setPen(edge(kInk));
    p.setBrush(Qt::NoBrush);
    // The outline follows both circles of the ring path.
    p.drawPath(ring);
}

// name is the output file's base name and the sheet's label; draw paints onto a 24x24 canvas.
struct ToolIcon {
    const char *name;
    void (*draw)(QPainter &);
};

// The order here sets the order of the files written and of the sheet's cells.
const ToolIcon kToolIcons[] = {
    {"open", drawOpen},         {"save", drawSave},       {"start", drawStart},
    {"stop", drawStop},         {"import", drawImport},   {"print", drawPrint},
    {"trigger", drawTrigger},   {"tri", drawTri},         {"echelles", drawEchelles},
    {"alarme", drawAlarme},     {"calc", drawCalc},       {"excel", drawExcel},
    {"xy", drawXy},             {"grati", drawGrati},     {"curseur", drawCurseur},
    {"legend", drawLegend},     {"info", drawInfo},       {"zmoins", drawZmoins},
    {"zplus", drawZplus},       {"ecran", drawEcran},     {"cascade", drawCascade},
    {"tile", drawTile},         {"help", drawHelp},
};

// ---- application icon -------------------------------------------------------------------------

// A multimeter whose display shows a recorded curve. Drawn on a 48-unit grid and
// scaled, so any size can be produced.
void drawAppIcon(QPainter &p, int size)
{
    // save/restore keeps the scale from outlasting this call. At size 32 the factor is 2/3, so the
    // body's x range 6..42 becomes 4..28 px.
    p.save();
    p.scale(size / 48.0, size / 48.0);
    const QRectF body(6, 1.5, 36, 45);
    p.setPen(edge(kInk, 1.5));
    p.setBrush(shade(body, kSlateLight, kSlate));
    p.drawRoundedRect(body, 6, 6);

    const QRectF lcd(10, 5.5, 28, 19);
    p.setPen(edge(kInk, 1.5));
    p.setBrush(shade(lcd, kLcd.lighter(108), kLcd.darker(112)));
    p.drawRoundedRect(lcd, 2, 2);
    QPainterPath trace;
    trace.moveTo(12.5, 19);
    // 46 steps of 0.5 units from x 12.5 to 35.5, with a period of 17 units around y 15. The
    // amplitude factor grows from 0.55 at the left end to 1.01 at the right.
    for (int i = 1; i <= 46; ++i) {
        const qreal x = 12.5 + i * 0.5;
        trace.lineTo(x, 15 - 5.5 * std::sin((x - 12.5) * 2 * std::numbers::pi / 17) * (0.55 + 0.02 * (x - 12.5)));
    }
    p.setPen(stroke(kGreenDark, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);

    // The knob's highlight sits up and left of its centre (24, 33.5).
    QRadialGradient knob(QPointF(21.5, 30), 9);
    knob.setColorAt(0, kPaper);
    knob.setColorAt(1, kGrey);
    p.setPen(edge(kInk, 1.5));
    p.setBrush(knob);
    p.drawEllipse(QPointF(24, 33.5), 6.5, 6.5);
    p.setPen(stroke(kInk, 2.5));
    p.drawLine(QPointF(24, 33.5), QPointF(20, 29.5));

    p.setPen(edge(kInk, 1));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(12.5, 40.5), 2.5, 2.5);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(35.5, 40.5), 2.5, 2.5);
    p.restore();
}

// ---- rendering --------------------------------------------------------------------------------

QImage renderTool(void (*draw)(QPainter &))
{
    // QImage does not clear its pixels, so the fill comes before painting.
    QImage img(kToolSize, kToolSize, QImage::Format_RGB32);
    img.fill(kBackground);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return img;
}

QImage renderAppIcon(int size)
{
    // A transparent start keeps the alpha channel, so antialiased edges blend with whatever lies
    // behind the ICO or PNG.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    drawAppIcon(p, size);
    return img;
}

// Review sheet: each image at x4 (nearest neighbour, to show the real pixels) and at
// x1, with its name; the application icon follows at x3 and x1.
bool writeSheet(const QString &path)
{
    // 23 toolbar images plus the application icon make 24 cells; (24 + 5) / 6 gives 4 rows, so the
    // sheet is 840x496. In a cell, the x4 image spans 6..102 and the x1 image 108..132 across; the
    // label sits at 106..122 down.
    constexpr int cols = 6, cellW = 140, cellH = 124, zoom = 4;
    const int count = int(std::size(kToolIcons)) + 1;
    const int rows = (count + cols - 1) / cols;
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(12);
    p.setFont(f);
    // Places one cell by index, left to right and then down: the large image, the small one beside
    // it, and the label centred at the foot.
    auto cell = [&](int i, const QImage &big, const QImage &small, const QString &label) {
        const QPoint o((i % cols) * cellW, (i / cols) * cellH);
        p.drawImage(o + QPoint(6, 6), big);
        p.drawImage(o + QPoint(6 + big.width() + 6, 6), small);
        p.setPen(Qt::black);
        p.drawText(QRect(o.x(), o.y() + cellH - 18, cellW, 16), Qt::AlignCenter, label);
    };
    int i = 0;
    for (const ToolIcon &icon : kToolIcons) {
        const QImage img = renderTool(icon.draw);
        // QImage::scaled uses its fast, nearest-neighbour transformation by default, so each pixel
        // becomes a 4x4 block.
        cell(i++, img.scaled(img.size() * zoom), img, QString::fromLatin1(icon.name));
    }
    // The icon is laid over the window grey, as it would appear in use; q is destroyed at the
    // closing brace, ending its painting before the image is scaled.
    QImage actual(kAppIconSize, kAppIconSize, QImage::Format_RGB32);
    actual.fill(kBackground);
    {
        QPainter q(&actual);
        q.drawImage(0, 0, renderAppIcon(kAppIconSize));
    }
    cell(i, actual.scaled(actual.size() * 3), actual, QStringLiteral("kelta.ico"));
    // Painting ends before the save, so everything drawn is in the image.
    p.end();
    return sheet.save(path, "PNG");
}

}  // namespace

int main(int argc, char **argv)
{
    // Painting and fonts need the application object; arguments() returns the command line after
    // Qt has taken its own options.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();

    // Sheet mode needs exactly "--sheet FILE"; on failure only the path is printed.
    if (args.size() == 3 && args[1] == QLatin1String("--sheet")) {
        if (writeSheet(args[2])) return 0;
        std::fprintf(stderr, "%s\n", qPrintable(args[2]));
        return 1;
    }
    // Exit status 2 is kept for wrong usage, and 1 for files that could not be written.
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: kelta-icons OUTDIR [HICOLOR]\n       kelta-icons --sheet FILE.png\n");
        return 2;
    }

    const QDir out(args[1]);
    // mkpath succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "%s\n", qPrintable(out.path()));
        return 1;
    }

    // A failed file does not stop the run: the rest are still written and the exit status becomes
    // 1.
    bool ok = true;
    for (const ToolIcon &icon : kToolIcons) {
        const QString path = out.filePath(QString::fromLatin1(icon.name) + QStringLiteral(".bmp"));
        if (!renderTool(icon.draw).save(path, "BMP")) {
            std::fprintf(stderr, "%s\n", qPrintable(path));
            ok = false;
        }
    }
    const QString icoPath = out.filePath(QStringLiteral("kelta.ico"));
    if (!renderAppIcon(kAppIconSize).save(icoPath, "ICO")) {
        std::fprintf(stderr, "%s\n", qPrintable(icoPath));
        ok = false;
    }
    // The desktop entry's icon, in the sizes of the icon theme's fixed-size folders.
    if (args.size() == 3) {
        for (int size : kDesktopIconSizes) {
            // Both %2 take the size; for example, 48 gives HICOLOR/48x48/apps.
            const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
            const QString path = dir + QStringLiteral("/kelta.png");
            // The icon is rendered and saved only when its folder could be made.
            if (!QDir().mkpath(dir) || !renderAppIcon(size).save(path, "PNG")) {
                std::fprintf(stderr, "%s\n", qPrintable(path));
                ok = false;
            }
        }
    }
    return ok ? 0 : 1;
}
