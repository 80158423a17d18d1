// Draws the toolbar and window icons into resources/icons/ as PNG files.
//
// The icons are committed; run this only to change them:
//   cmake --build <build> --target veltra_draw_icons && <build>/src/qt/veltra_draw_icons resources/icons
//
// Every shape gets a dark contour under a mid-tone body, so an icon reads on a light toolbar
// (the contour carries it) as well as on a dark one (the body carries it).
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The outline colour that Strokes and Fill both paint with, so changing it alters nearly the whole
// icon set at once.
const QColor kContour(26, 31, 42);
const QColor kRed(226, 91, 76);
const QColor kGreen(76, 184, 96);
const QColor kBlue(76, 143, 226);
const QColor kOrange(239, 138, 44);
const QColor kAmber(232, 181, 58);
const QColor kPurple(155, 109, 219);
const QColor kTeal(47, 179, 179);
const QColor kPaper(242, 244, 247);
const QColor kSteel(122, 134, 150);

// Round caps carry a stroke half its width past its end points, and round joins keep sharp
// corners, such as those of the Z, from growing spikes. Coordinates near the edge of the canvas
// have to leave room for that.
QPen RoundPen(const QColor& color, double width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// All contours first, then all bodies, so crossing strokes do not cut each other.
void Strokes(QPainter& p, std::initializer_list<QPainterPath> paths, const QColor& color,
             double width = 1.6) {
  // An open path is still filled when a brush is set, so the brush left by an earlier shape is
  // cleared first.
  p.setBrush(Qt::NoBrush);
  // The contour pen is 2 units wider than the body pen, which leaves 1 unit showing on either
  // side: a body of 1.6 lies on a contour of 3.6.
  p.setPen(RoundPen(kContour, width + 2.0));
  for (const QPainterPath& path : paths) p.drawPath(path);
  p.setPen(RoundPen(color, width));
  for (const QPainterPath& path : paths) p.drawPath(path);
}

// The outline is centred on the path's edge, so half of it falls outside the shape: a contour of
// 1.0 makes the shape 0.5 larger all round. Pen and brush stay set on the painter afterwards, so
// whoever draws directly after this sets what it needs or inherits them.
void Fill(QPainter& p, const QPainterPath& path, const QBrush& brush, double contour = 1.0) {
  p.setPen(RoundPen(kContour, contour));
  p.setBrush(brush);
  p.drawPath(path);
}

QPainterPath Line(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& pt : points) {
    // A new QPainterPath stands at (0, 0). Without this move the first lineTo would add a segment
    // from the canvas corner.
    if (first) path.moveTo(pt);
    else path.lineTo(pt);
    first = false;
  }
  return path;
}

QPainterPath Closed(std::initializer_list<QPointF> points) {
  QPainterPath path = Line(points);
  // Closing the path gives the last corner a proper join; merely repeating the first point would
  // leave two stroke ends there.
  path.closeSubpath();
  return path;
}

QPainterPath Circle(QPointF centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

QPainterPath Rect(double x, double y, double w, double h) {
  QPainterPath path;
  path.addRect(x, y, w, h);
  return path;
}

// A filled arrowhead whose tip lies `length` ahead of `at` along `direction`.
QPainterPath Arrowhead(QPointF at, QPointF direction, double length, double half) {
  // Dividing by the length makes `length` and `half` plain canvas units whatever the size of
  // `direction`. A zero direction would divide by zero; the callers here pass unit vectors.
  const double n = std::hypot(direction.x(), direction.y());
  const QPointF d(direction.x() / n, direction.y() / n);
  // The direction turned by a quarter turn, along which the base is spread. For Normal, at (8, 5)
  // pointing (0, -1) with length 3.4 and half 2.8, the tip is (8, 1.6) and the base runs from
  // (10.8, 5) to (5.2, 5).
  const QPointF side(-d.y(), d.x());
  return Closed({at + d * length, at + side * half, at - side * half});
}

void Power(QPainter& p) {
  QPainterPath arc;
  // Qt counts arc angles in degrees counterclockwise from three o'clock. Starting at 118 and
  // sweeping 304 ends at 422, which is 62, so a gap of 56 degrees stays open around the top (90)
  // for the vertical bar. arcMoveTo is needed because arcTo would otherwise join the arc to the
  // path's current point with a line.
  arc.arcMoveTo(QRectF(2.6, 3.1, 10.8, 10.8), 118);
  arc.arcTo(QRectF(2.6, 3.1, 10.8, 10.8), 118, 304);
  Strokes(p, {arc, Line({{8, 1.8}, {8, 8.2}})}, kOrange, 1.8);
}

void LetterX(QPainter& p) {
  Strokes(p, {Line({{4, 3.5}, {12, 12.5}}), Line({{12, 3.5}, {4, 12.5}})}, kRed, 2.0);
}

void LetterY(QPainter& p) {
  Strokes(p, {Line({{4, 3.2}, {8, 8.3}, {12, 3.2}}), Line({{8, 8.3}, {8, 12.8}})}, kGreen, 2.0);
}

void LetterZ(QPainter& p) {
  Strokes(p, {Line({{4.3, 3.6}, {11.7, 3.6}, {4.3, 12.4}, {11.7, 12.4}})}, kBlue, 2.0);
}

void Refresh(QPainter& p) {
  const QRectF box(3, 3, 10, 10);
  QPainterPath arc;
  arc.arcMoveTo(box, 50);
  arc.arcTo(box, 50, 290);
  Strokes(p, {arc}, kTeal, 1.8);
  // The angle where the arc ends, 50 + 290 = 340 degrees, in radians for std::cos and std::sin. It
  // must follow any change to the arc above, or the arrowhead comes loose from it.
  const double end = 340.0 * M_PI / 180.0;
  // The box gives centre (8, 8) and radius 5. The sine is subtracted because y grows downwards on
  // the canvas while the angles run counterclockwise; at 340 degrees the point is about (12.70,
  // 9.71).
  const QPointF at(8 + 5 * std::cos(end), 8 - 5 * std::sin(end));
  // The direction is the tangent of a counterclockwise circle in canvas coordinates, here about
  // (0.34, -0.94), so the head points upwards and continues the arc's sweep.
  Fill(p, Arrowhead(at, {-std::sin(end), -std::cos(end)}, 3.2, 2.8), kTeal);
}

void Step(QPainter& p) {
  Strokes(p, {Line({{5.2, 5.2}, {8.8, 2.6}, {8.8, 13.2}}), Line({{5.6, 13.2}, {11.8, 13.2}})},
          kBlue, 1.8);
}

void Points(QPainter& p) {
  for (double y : {3.5, 8.0, 12.5})
    for (double x : {3.5, 8.0, 12.5}) Fill(p, Circle({x, y}, 1.6), kAmber);
}

void Lines(QPainter& p) {
  // The second line runs from the apex to a point on the base and splits the outline into the same
  // two faces that Surfaces fills. Both go through one Strokes call so that neither contour cuts
  // the other's body.
  Strokes(p, {Closed({{2.2, 13.2}, {8, 2.5}, {13.8, 13.2}}), Line({{8, 2.5}, {9.6, 13.2}})},
          kAmber, 1.3);
}

void Surfaces(QPainter& p) {
  // The two faces share the edge from (8, 2.5) to (9.6, 13.2). The second is painted over the
  // first one's half of that edge, so its contour is the one that shows.
  Fill(p, Closed({{2.2, 13.2}, {8, 2.5}, {9.6, 13.2}}), QColor(176, 52, 40));
  Fill(p, Closed({{8, 2.5}, {13.8, 13.2}, {9.6, 13.2}}), kRed);
}

void Cube(QPainter& p, const QColor& top, const QColor& front, const QColor& side) {
  // The three faces meet at (10, 6). The front comes last, so its contour lies on top along the
  // edges it shares with the other two.
  Fill(p, Closed({{2.5, 6}, {6, 2.5}, {13.5, 2.5}, {10, 6}}), top);
  Fill(p, Closed({{10, 6}, {13.5, 2.5}, {13.5, 10}, {10, 13.5}}), side);
  Fill(p, Rect(2.5, 6, 7.5, 7.5), front);
}

void Display(QPainter& p) {
  Cube(p, QColor(143, 184, 234), kBlue, QColor(44, 95, 168));
}

void Folder(QPainter& p) {
  // The back with its tab goes first and the slanted front flap covers its lower part; both stand
  // on the same bottom edge, y = 13.
  Fill(p, Closed({{1.5, 3}, {6, 3}, {7.5, 4.5}, {14, 4.5}, {14, 13}, {1.5, 13}}),
       QColor(196, 146, 40));
  Fill(p, Closed({{3.5, 7}, {15, 7}, {13, 13}, {1.5, 13}}), kAmber);
}

void Function(QPainter& p) {
  QPainterPath f;
  // The curve makes the hook at the top and the straight line the stem; a crossbar and two
  // crossing strokes follow in the same Strokes call, which keeps their contours beneath all the
  // bodies.
  f.moveTo(9.2, 2.6);
  f.cubicTo(6.4, 1.8, 5.8, 3.6, 5.8, 6);
  f.lineTo(5.8, 13.5);
  Strokes(p, {f, Line({{3.4, 6.6}, {8.4, 6.6}}), Line({{9.2, 8.2}, {13.8, 13.4}}),
              Line({{13.8, 8.2}, {9.2, 13.4}})},
          kPurple, 1.6);
}

void Page(QPainter& p) {
  Fill(p, Closed({{3, 1.5}, {9.5, 1.5}, {13, 5}, {13, 14.5}, {3, 14.5}}), kPaper);
  p.setPen(RoundPen(kContour, 1.0));
  // Fill has left the paper brush set, so this open line also fills the corner it encloses, in the
  // colour that is already there.
  p.drawPath(Line({{9.5, 1.5}, {9.5, 5}, {13, 5}}));
}

void New(QPainter& p) {
  Page(p);
  // The plus is centred on (11.5, 11.25) with arms of 2.75 and overlaps the lower right of the
  // page, so it has to be painted after it.
  Strokes(p, {Line({{11.5, 8.5}, {11.5, 14}}), Line({{8.75, 11.25}, {14.25, 11.25}})}, kGreen,
          1.8);
}

void Trash(QPainter& p) {
  Fill(p, Closed({{4, 5}, {12, 5}, {11, 14.5}, {5, 14.5}}), kRed);
  Strokes(p, {Line({{2.8, 4}, {13.2, 4}}), Line({{6.3, 3.8}, {6.3, 2}, {9.7, 2}, {9.7, 3.8}})},
          kSteel, 1.2);
  // The two highlights are drawn directly instead of through Strokes, because a dark contour
  // around lines this thin would hide the light colour's effect.
  p.setPen(RoundPen(QColor(255, 214, 208), 0.9));
  p.drawPath(Line({{6.8, 7}, {7.1, 12.5}}));
  p.drawPath(Line({{9.2, 7}, {8.9, 12.5}}));
}

void Pencil(QPainter& p) {
  p.save();
  // The pencil is laid out level along y = 8 and then turned about the canvas centre. The painter
  // applies the last call first: points move by -8, turn, and move back. Minus 45 is
  // counterclockwise on the canvas, so the tip at (0.8, 8) lands near (2.9, 13.1), at the lower
  // left.
  p.translate(8, 8);
  p.rotate(-45);
  p.translate(-8, -8);
  Fill(p, Closed({{0.8, 8}, {4, 5.8}, {4, 10.2}}), QColor(240, 210, 160));
  Fill(p, Rect(4, 5.8, 8.6, 4.4), kOrange);
  Fill(p, Rect(12.6, 5.8, 2.6, 4.4), QColor(232, 143, 160));
  // Brings back the scale that Save set up, without the turn, for whatever is drawn next.
  p.restore();
}

void Floppy(QPainter& p) {
  Fill(p, Closed({{2, 2}, {12, 2}, {14, 4}, {14, 14}, {2, 14}}), kBlue);
  Fill(p, Rect(5, 2, 5.5, 4), QColor(223, 230, 238));
  Fill(p, Rect(4, 8.5, 8, 5.5), kPaper);
}

void Data(QPainter& p) {
  Fill(p, Rect(2.5, 1.5, 11, 13), kPaper);
  p.setPen(RoundPen(kBlue, 1.2));
  for (double y : {4.5, 7.0, 9.5, 12.0}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void Question(QPainter& p) {
  Fill(p, Circle({8, 8}, 6.6), kBlue);
  QPainterPath q;
  q.moveTo(5.8, 6.2);
  q.cubicTo(5.8, 3.4, 10.3, 3.4, 10.3, 6.1);
  q.cubicTo(10.3, 7.9, 8, 7.8, 8, 9.8);
  p.setBrush(Qt::NoBrush);
  p.setPen(RoundPen(Qt::white, 1.7));
  p.drawPath(q);
  // The pen of 1.7 would widen the dot by 0.85 all round, from a radius of 1.05 to 1.9.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8, 12.2), 1.05, 1.05);
}

void Normal(QPainter& p) {
  Fill(p, Closed({{1.5, 11}, {8, 14}, {14.5, 11}, {8, 8}}), kRed);
  // The shaft goes before the arrowhead, which covers the shaft's round end at (8, 5).
  Strokes(p, {Line({{8, 11}, {8, 5}})}, kGreen, 1.6);
  Fill(p, Arrowhead({8, 5}, {0, -1}, 3.4, 2.8), kGreen);
}

void Layers(QPainter& p) {
  // Painted from back to front: each square lies 2.5 further left and 3 further down than the one
  // before and covers part of it.
  Fill(p, Rect(7, 1.5, 7, 7), QColor(143, 184, 234));
  Fill(p, Rect(4.5, 4.5, 7, 7), kBlue);
  Fill(p, Rect(2, 7.5, 7, 7), QColor(44, 95, 168));
}

void Eye(QPainter& p) {
  QPainterPath almond;
  almond.moveTo(1, 8);
  // A quadratic curve goes only halfway to its control point, so with controls at 0.5 and 15.5 the
  // lids reach y = 4.25 and 11.75. The iris of radius 3.1, from 4.9 to 11.1, fits between them.
  almond.quadTo(8, 0.5, 15, 8);
  almond.quadTo(8, 15.5, 1, 8);
  Fill(p, almond, kPaper);
  Fill(p, Circle({8, 8}, 3.1), kBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(kContour);
  p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
}

void Gradient(QPainter& p) {
  // The ramp spans x = 2 to 14, the same as the rectangle, so the stops fall at 2, 5, 8, 11 and 14
  // and both end colours reach the sides.
  QLinearGradient ramp(2, 0, 14, 0);
  ramp.setColorAt(0.0, QColor(40, 70, 230));
  ramp.setColorAt(0.25, QColor(40, 210, 230));
  ramp.setColorAt(0.5, QColor(60, 200, 70));
  ramp.setColorAt(0.75, QColor(240, 224, 48));
  ramp.setColorAt(1.0, QColor(230, 50, 40));
  Fill(p, Rect(2, 2.5, 12, 11), ramp);
}

void Markers(QPainter& p) {
  Strokes(p, {Line({{3, 12.5}, {6.5, 9}, {9.5, 7.5}, {13, 3.5}})}, kSteel, 0.9);
  for (QPointF pt : {QPointF(6.5, 9), QPointF(9.5, 7.5)}) Fill(p, Circle(pt, 1.2), kSteel);
  // Strokes sets no brush, so the end markers are rings. Their contour is 3.2 wide around a radius
  // of 2 and covers from 0.4 to 3.6, which hides nearly all of the line's end beneath.
  Strokes(p, {Circle({3, 12.5}, 2.0)}, kRed, 1.2);
  Strokes(p, {Circle({13, 3.5}, 2.0)}, kGreen, 1.2);
}

void NoLine(QPainter& p) {
  // This triangle is drawn without Fill so that it gets no outline; the only contour in the icon
  // belongs to the stroke across it.
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawPath(Closed({{1.8, 13.5}, {7.5, 2.5}, {13.2, 13.5}}));
  Strokes(p, {Line({{3, 2.5}, {14, 13.8}})}, kPaper, 1.4);
}

void Stopwatch(QPainter& p) {
  // The button comes before the dial, whose contour overlaps its lower edge and makes the two look
  // joined.
  Fill(p, Rect(6.8, 0.8, 2.4, 2.2), kSteel);
  Fill(p, Circle({8, 9}, 5.8), kPaper, 1.2);
  Strokes(p, {Line({{8, 9}, {10.8, 5.6}})}, kRed, 1.3);
  p.setPen(Qt::NoPen);
  p.setBrush(kContour);
  p.drawEllipse(QPointF(8, 9), 1.0, 1.0);
}

void Angle(QPainter& p) {
  Strokes(p, {Line({{14, 13.5}, {2.5, 13.5}, {11, 3}})}, kSteel, 1.4);
  // The box is centred on the corner of the two arms, (2.5, 13.5), with radius 6.5, so the arc
  // measures the angle between them.
  const QRectF box(-4, 7, 13, 13);
  QPainterPath arc;
  arc.arcMoveTo(box, 0);
  // The arc stops at 44 degrees and the arrowhead's base sits at 48, about 0.45 units further on;
  // the arc's round cap of 0.7 bridges the gap. The slanted arm itself stands at about 51 degrees.
  arc.arcTo(box, 0, 44);
  Strokes(p, {arc}, kOrange, 1.4);
  const double end = 48.0 * M_PI / 180.0;
  const QPointF at(2.5 + 6.5 * std::cos(end), 13.5 - 6.5 * std::sin(end));
  Fill(p, Arrowhead(at, {-std::sin(end), -std::cos(end)}, 2.6, 2.2), kOrange);
}

void Dots(QPainter& p) {
  Fill(p, Circle({2.8, 11.5}, 1.2), kOrange);
  Fill(p, Circle({6.6, 10.5}, 1.9), kOrange);
  Fill(p, Circle({11.6, 8.8}, 3.1), kOrange);
}

void Palette(QPainter& p) {
  // The colours are opaque and do not mix: where discs overlap, the later one hides the earlier.
  Fill(p, Circle({5.8, 5.8}, 3.9), kRed);
  Fill(p, Circle({10.2, 5.8}, 3.9), kGreen);
  Fill(p, Circle({8, 10.2}, 3.9), kBlue);
}

void Magnifier(QPainter& p, bool plus) {
  // The handle is painted first, so the lens covers its round inner end.
  Strokes(p, {Line({{10, 10}, {14, 14}})}, kSteel, 2.4);
  Fill(p, Circle({6.5, 6.5}, 4.6), QColor(223, 233, 245), 1.3);
  const QColor sign = plus ? kGreen : kRed;
  p.setPen(RoundPen(sign, 1.6));
  p.drawLine(QPointF(4.3, 6.5), QPointF(8.7, 6.5));
  // The level bar serves both signs; only the plus adds the upright one.
  if (plus) p.drawLine(QPointF(6.5, 4.3), QPointF(6.5, 8.7));
}

// The right-pointing arrow, turned by `degrees` clockwise for the other directions.
void Arrow(QPainter& p, double degrees) {
  p.save();
  // Turns about the canvas centre as in Pencil. The tip at (14.3, 8) goes to (8, 14.3) for 90
  // degrees, which is down because y grows downwards, and to (8, 1.7) for -90.
  p.translate(8, 8);
  p.rotate(degrees);
  p.translate(-8, -8);
  Fill(p, Closed({{1.8, 6.3}, {8.2, 6.3}, {8.2, 2.5}, {14.3, 8}, {8.2, 13.5}, {8.2, 9.7},
                  {1.8, 9.7}}),
       QColor(63, 167, 214));
  p.restore();
}

// Depth Test: two triangles that pass through each other, each nearer on its own side of the
// line where they meet.
void DepthTest(QPainter& p) {
  Fill(p, Closed({{1.5, 13.5}, {6.5, 2}, {11.5, 13.5}}), kBlue);
  Fill(p, Closed({{4.5, 13.5}, {9.5, 2}, {14.5, 13.5}}), kRed);
  // The overlap of the two triangles has its top at (8, 5.45): on blue's right edge, x = 8 gives y
  // = 2 + 1.5 * 2.3. Red was painted over all of the overlap, so its left half, up to x = 8, is
  // given back to blue.
  Fill(p, Closed({{4.5, 13.5}, {8, 5.45}, {8, 13.5}}), kBlue, 0.8);
}

// Errors: a near triangle painted under a far one; what painter's order gets wrong in magenta.
void PainterErrors(QPainter& p) {
  Fill(p, Closed({{1.5, 13.5}, {6.5, 2}, {11.5, 13.5}}), kBlue);
  Fill(p, Closed({{4.5, 13.5}, {9.5, 2}, {14.5, 13.5}}), kRed);
  p.setPen(RoundPen(kContour, 0.8));
  p.setBrush(QColor(255, 0, 255));
  // The same overlap as in DepthTest, but both halves of it, from x = 4.5 to 11.5.
  p.drawPath(Closed({{4.5, 13.5}, {8, 5.45}, {11.5, 13.5}}));
}

// Shading: a ball lit from the viewer's side.
void Shading(QPainter& p) {
  // The light's centre lies up and to the left of the ball's. The far edge of the ball is about
  // 9.7 from it, beyond the gradient's radius of 8, and so keeps the darkest colour.
  QRadialGradient light(QPointF(6, 5.5), 8);
  light.setColorAt(0.0, QColor(255, 190, 170));
  light.setColorAt(0.45, kRed);
  light.setColorAt(1.0, QColor(90, 20, 14));
  Fill(p, Circle({8, 8}, 6.5), light);
}

// Stages: the time of each stage as a bar.
void Stages(QPainter& p) {
  // Height and top are chosen together so that each bar ends at y = 14: 9 + 5, 3 + 11 and 7 + 7.
  Fill(p, Rect(1.5, 9, 3, 5), kTeal);
  Fill(p, Rect(5.5, 3, 3, 11), kOrange);
  Fill(p, Rect(9.5, 7, 3, 7), kPurple);
  Strokes(p, {Line({{0.8, 14.5}, {15.2, 14.5}})}, kSteel, 0.8);
}

// Replay: triangles laid down one after another, the next one coming.
void Replay(QPainter& p) {
  Fill(p, Closed({{1.5, 13.5}, {4.5, 8}, {7.5, 13.5}}), QColor(176, 52, 40));
  Fill(p, Closed({{4.5, 8}, {7.5, 13.5}, {10.5, 8}}), kRed);
  Fill(p, Closed({{9, 1.5}, {15, 5}, {9, 8.5}}), kGreen);
}

// Overdraw: overlapping squares, each overlap a colour further up the map's scale.
void Overdraw(QPainter& p) {
  Fill(p, Rect(1.5, 1.5, 8, 8), QColor(0, 0, 128));
  Fill(p, Rect(4.5, 4.5, 8, 8), QColor(0, 176, 0));
  // One unit smaller than the others: with a side of 8 it would end at 15.5 and its contour would
  // touch the canvas edge at 16.
  Fill(p, Rect(7.5, 7.5, 7, 7), QColor(255, 255, 0));
}

// Depth Image: a surface running from near (white) to far (dark grey).
void DepthImage(QPainter& p) {
  QLinearGradient ramp(QPointF(2, 2), QPointF(14, 14));
  ramp.setColorAt(0.0, QColor(255, 255, 255));
  ramp.setColorAt(1.0, QColor(64, 64, 64));
  Fill(p, Closed({{1.5, 4}, {12, 1.5}, {14.5, 12}, {4, 14.5}}), ramp);
}

// Culled Faces: a front face over the grey of the faces behind it.
void CulledFaces(QPainter& p) {
  Fill(p, Closed({{5.5, 1.5}, {14.5, 1.5}, {14.5, 10.5}}), QColor(64, 64, 64));
  Fill(p, Closed({{1.5, 5.5}, {10.5, 5.5}, {1.5, 14.5}}), kRed);
}

// The window icon: the program's own picture, a dark red cube with yellow edges on black.
void WindowIcon(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(16, 20, 24));
  p.drawRoundedRect(QRectF(0.3, 0.3, 15.4, 15.4), 2.5, 2.5);
  const QColor edge(245, 224, 66);
  // Used in place of Fill because the edges here are yellow and thinner, whereas Fill paints them
  // in the contour colour.
  const auto face = [&](const QPainterPath& path, const QColor& color) {
    p.setPen(RoundPen(edge, 0.7));
    p.setBrush(color);
    p.drawPath(path);
  };
  face(Closed({{3, 6}, {6.5, 3}, {13, 3}, {9.5, 6}}), QColor(168, 40, 36));
  face(Closed({{9.5, 6}, {13, 3}, {13, 9.5}, {9.5, 13}}), QColor(104, 18, 16));
  face(Rect(3, 6, 6.5, 7), QColor(138, 26, 24));
}

using Drawing = std::function<void(QPainter&)>;

// Drawings work on a canvas of 16 by 16 units, whatever the picture's size in pixels. Returns
// false when the file cannot be written, for instance because the folder does not exist, since
// nothing here creates it.
bool Save(const QString& folder, const QString& name, int side, const Drawing& draw) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before anything is blended onto
  // it.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // For a side of 48 the scale is 3, so a contour of 1.0 becomes 3 pixels wide.
  p.scale(side / 16.0, side / 16.0);
  draw(p);
  // Ends the painting before the image is read for saving.
  p.end();
  return image.save(QDir(folder).filePath(name + ".png"));
}

}  // namespace

// Returns 0 when all the pictures were written, 1 when at least one failed and 2 for a wrong call.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <icon folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // The text becomes the file name, so it must be unique: a second entry with the same name would
  // overwrite the first one's picture.
  const std::vector<std::pair<const char*, Drawing>> icons = {
      {"stop", Power},
      {"x", LetterX},
      {"y", LetterY},
      {"z", LetterZ},
      {"refresh", Refresh},
      {"one", Step},
      {"grid", Points},
      {"line", Lines},
      {"direction", Surfaces},
      {"plane", Display},
      {"open", Folder},
      {"fx", Function},
      {"new", New},
      {"delete", Trash},
      {"point", Pencil},
      {"save", Floppy},
      {"data", Data},
      {"question", Question},
      {"face", Normal},
      {"sorta", Layers},
      {"eye", Eye},
      {"gradient", Gradient},
      {"marks", Markers},
      {"trim", NoLine},
      {"shimmer", Stopwatch},
      {"rotate", Angle},
      {"dots", Dots},
      {"color", Palette},
      {"add", [](QPainter& p) { Magnifier(p, true); }},
      {"minus", [](QPainter& p) { Magnifier(p, false); }},
      {"lefthand", [](QPainter& p) { Arrow(p, 180); }},
      {"righthand", [](QPainter& p) { Arrow(p, 0); }},
      {"uphand", [](QPainter& p) { Arrow(p, -90); }},
      {"downhand", [](QPainter& p) { Arrow(p, 90); }},
      {"depth", DepthTest},
      {"errors", PainterErrors},
      {"shading", Shading},
      {"stages", Stages},
      {"replay", Replay},
      {"overdraw", Overdraw},
      {"depthimage", DepthImage},
      {"culled", CulledFaces},
  };
  bool ok = true;
  // Save stands left of && so that it runs even after an earlier failure; the other way round, one
  // bad file would keep the rest from being written.
  for (const auto& [name, draw] : icons) ok = Save(folder, name, 16, draw) && ok;
  ok = Save(folder, "mos027_16", 16, WindowIcon) && ok;
  ok = Save(folder, "mos027_32", 32, WindowIcon) && ok;
  // The installed program's icon in the menus (resources/install/veltra.svg is its vector form).
  ok = Save(folder, "veltra_48", 48, WindowIcon) && ok;
  ok = Save(folder, "veltra_256", 256, WindowIcon) && ok;
  if (!ok) std::fprintf(stderr, "could not write every icon into %s\n", argv[1]);
  return ok ? 0 : 1;
}
