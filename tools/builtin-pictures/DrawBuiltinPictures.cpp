// Draws the window icon, the two portraits and the four hand glyphs. Everything is painted
// from geometry at several times the final size and scaled down once, so the output depends on
// nothing but this file and Qt's rasteriser; no font is used.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "PictureWriters.h"

namespace {

// Skin and SkinShade colour the hands and the portraits alike, so changing them alters both;
// SkinLine is used by the hands alone.
const QColor Skin(246, 204, 166);
const QColor SkinShade(226, 170, 128);
const QColor SkinLine(120, 62, 36);

// Strokes the segment and returns the stroke's outline as a shape to fill. The round caps add half
// the width past both ends: {76, 56} to {16, 56} at width 22 covers x 5 to 87. simplified()
// removes overlapping edges that an outline pen would otherwise trace.
QPainterPath Capsule(QPointF from, QPointF to, qreal width) {
  QPainterPath line(from);
  line.lineTo(to);
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::RoundCap);
  return stroker.createStroke(line).simplified();
}

// The band straddles the radius: radius 22 and width 15 fill the distances 14.5 to 29.5 from the
// centre and leave the middle open.
QPainterPath Ring(QPointF centre, qreal radius, qreal width) {
  QPainterPath circle;
  circle.addEllipse(centre, radius, radius);
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  return stroker.createStroke(circle).simplified();
}

QPainterPath RoundRect(QRectF rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so it is filled before anything is painted or blended
  // on it.
  image.fill(Qt::white);
  return image;
}

// The aspect ratio is not kept, so callers must pass a size in proportion to the canvas, as 160 to
// 40 or 384 to 48. Smooth scaling blends neighbouring pixels, and the result is 24-bit RGB without
// alpha.
QImage Shrink(const QImage& image, int width, int height) {
  return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB888);
}

// Glyphs are drawn on a 160 x 160 canvas and shrunk to 40 x 40.
void RedBackground(QPainter& p) {
  // The corner (160, 160) is about 141 from the centre, beyond the radius of 120; a gradient pads
  // by default, so it gets the dark end colour.
  QRadialGradient red(QPointF(64, 56), 120);
  red.setColorAt(0, QColor(236, 64, 52));
  red.setColorAt(1, QColor(160, 18, 24));
  p.fillRect(QRectF(0, 0, 160, 160), red);
}

// Must be drawn before the hand, which covers the end of the sleeve where the wrist meets it.
void Sleeve(QPainter& p, const QPainterPath& sleeve) {
  p.setPen(QPen(QColor(18, 30, 70), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QLinearGradient blue(0, 0, 0, 160);
  blue.setColorAt(0, QColor(70, 110, 200));
  blue.setColorAt(1, QColor(36, 62, 140));
  p.setBrush(blue);
  p.drawPath(sleeve);
}

// The pen follows the whole outline of the shape, so parts meant to look joined must be united
// first, while a part passed in a second call keeps its own outline and casts its shadow on what
// is already painted.
void Hand(QPainter& p, const QPainterPath& shape) {
  // A soft shadow first, then the skin with its outline.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 0, 0, 90));
  p.drawPath(shape.translated(4, 5));
  QLinearGradient light(20, 20, 140, 140);
  light.setColorAt(0, Skin.lighter(106));
  light.setColorAt(1, SkinShade);
  p.setBrush(light);
  p.setPen(QPen(SkinLine, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(shape);
}

void Creases(QPainter& p, std::initializer_list<QLineF> lines) {
  p.setPen(QPen(SkinLine, 3.5, Qt::SolidLine, Qt::RoundCap));
  for (const QLineF& line : lines) p.drawLine(line);
}

void Nail(QPainter& p, QRectF rect) {
  p.setPen(QPen(SkinLine, 2.5));
  p.setBrush(QColor(252, 228, 214));
  p.drawRoundedRect(rect, 4, 4);
}

QImage PointingLeftHand() {
  // The image is declared before its painter so that the painter is destroyed first; Qt requires a
  // paint device to outlive the painter on it.
  QImage image = Canvas(160, 160);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  RedBackground(p);
  // The sleeve reaches x = 176 on a canvas 160 wide, so its right edge is cut off and the arm
  // seems to enter from outside.
  Sleeve(p, RoundRect(QRectF(126, 46, 50, 76), 8));
  QPainterPath hand = RoundRect(QRectF(62, 44, 72, 78), 24);
  hand = hand.united(Capsule({76, 56}, {16, 56}, 22));    // index finger
  hand = hand.united(Capsule({84, 78}, {56, 78}, 20));    // middle finger, curled
  hand = hand.united(Capsule({86, 96}, {58, 96}, 19));    // ring finger, curled
  hand = hand.united(Capsule({88, 112}, {64, 112}, 16));  // little finger, curled
  Hand(p, hand);
  // Uniting the fingers removed the lines between them, and these strokes put them back. The
  // middle finger covers y 68 to 88 and the ring finger 86.5 to 105.5, so y = 87.5 lies in their
  // overlap. The last stroke marks a joint on the index finger.
  Creases(p, {QLineF(64, 87.5, 78, 87.5), QLineF(66, 104.5, 80, 104.5), QLineF(44, 50, 44, 62)});
  // Kept out of the union, or its outline would vanish into the palm and fingers behind it.
  Hand(p, Capsule({118, 70}, {84, 68}, 19));  // thumb across the fingers
  Creases(p, {QLineF(106, 82, 120, 96)});
  Nail(p, QRectF(12, 49, 12, 14));
  return Shrink(image, 40, 40);
}

QImage OpenPalm() {
  QImage image = Canvas(160, 160);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  RedBackground(p);
  Sleeve(p, RoundRect(QRectF(50, 132, 62, 40), 6));
  // The capsules start inside this palm, so the union has no gaps at the knuckles; moving the palm
  // means moving their first points too.
  QPainterPath hand = RoundRect(QRectF(46, 72, 68, 66), 24);
  hand = hand.united(Capsule({56, 82}, {52, 34}, 16));    // index
  hand = hand.united(Capsule({72, 80}, {72, 22}, 17));    // middle
  hand = hand.united(Capsule({88, 80}, {92, 28}, 16));    // ring
  hand = hand.united(Capsule({103, 86}, {112, 46}, 14));  // little
  hand = hand.united(Capsule({56, 112}, {24, 80}, 18));   // thumb
  Hand(p, hand);
  Creases(p, {QLineF(58, 108, 76, 118), QLineF(64, 96, 102, 94), QLineF(80, 124, 104, 110)});
  // These nails start four units above the end point of their finger and must move with it: the
  // index finger ends at (52, 34), so its nail covers x 47 to 57 from y = 30.
  Nail(p, QRectF(47, 30, 10, 10));
  Nail(p, QRectF(67, 18, 10, 10));
  Nail(p, QRectF(87, 24, 10, 10));
  Nail(p, QRectF(106, 42, 10, 10));
  return Shrink(image, 40, 40);
}

QImage RingHand() {
  QImage image = Canvas(160, 160);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  RedBackground(p);
  Sleeve(p, RoundRect(QRectF(86, 132, 60, 40), 6));
  QPainterPath hand = RoundRect(QRectF(74, 78, 64, 62), 24);
  hand = hand.united(Capsule({90, 84}, {92, 26}, 16));    // middle, straight up
  hand = hand.united(Capsule({106, 84}, {116, 30}, 15));  // ring
  hand = hand.united(Capsule({122, 92}, {138, 48}, 13));  // little
  hand = hand.united(Capsule({80, 102}, {52, 76}, 18));   // thumb towards the ring
  hand = hand.united(Capsule({84, 84}, {64, 58}, 17));    // index towards the ring
  // Both fingertips end within the band, 14.5 to 29.5 from (48, 56): the thumb's (52, 76) is about
  // 20 away and the index finger's (64, 58) about 16, so the union closes the loop.
  hand = hand.united(Ring({48, 56}, 22, 15));             // thumb and forefinger touching
  Hand(p, hand);
  Creases(p, {QLineF(86, 112, 110, 120), QLineF(94, 98, 126, 100)});
  Nail(p, QRectF(86, 22, 11, 10));
  Nail(p, QRectF(111, 27, 10, 10));
  Nail(p, QRectF(133, 45, 9, 9));
  return Shrink(image, 40, 40);
}

// Portraits are drawn at twice their size.
struct Face {
  // The backdrop fades from this colour behind the head to BackgroundEdge at the rim.
  QColor Background;
  QColor BackgroundEdge;
  QColor Jacket;
  // Chooses arched, closed eyes and an open mouth with teeth instead of round eyes and a curved
  // line.
  bool Laughing;
  bool Cap;
};

// Paints from back to front, so the order of the blocks decides what hides what. Heights of the
// backdrop and clothes follow h, but the head and its features have fixed sizes around (cx,
// headY). That suits 200 x 243 and 200 x 247; a much different size would need new offsets.
QImage Portrait(int width, int height, const Face& face) {
  const int w = width * 2;
  const int h = height * 2;
  QImage image = Canvas(w, h);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient back(QPointF(w / 2.0, h * 0.38), h * 0.75);
  back.setColorAt(0, face.Background);
  back.setColorAt(1, face.BackgroundEdge);
  p.fillRect(image.rect(), back);

  const qreal cx = w / 2.0;
  const qreal headY = h * 0.40;
  const QPen outline(QColor(70, 40, 28), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

  // Shoulders, shirt collar and tie.
  QPainterPath body;
  // Starting 10 units below the canvas keeps the outline along the bottom edge out of sight.
  body.moveTo(cx - 190, h + 10);
  body.cubicTo(cx - 180, h * 0.78, cx - 120, h * 0.72, cx, h * 0.71);
  body.cubicTo(cx + 120, h * 0.72, cx + 180, h * 0.78, cx + 190, h + 10);
  body.closeSubpath();
  p.setPen(outline);
  p.setBrush(face.Jacket);
  p.drawPath(body);
  QPainterPath shirt;
  shirt.moveTo(cx - 52, h * 0.715);
  shirt.lineTo(cx, h + 10);
  shirt.lineTo(cx + 52, h * 0.715);
  shirt.closeSubpath();
  p.setBrush(QColor(250, 250, 246));
  p.drawPath(shirt);
  QPainterPath tie;
  tie.moveTo(cx - 12, h * 0.75);
  tie.lineTo(cx + 12, h * 0.75);
  tie.lineTo(cx + 20, h * 0.93);
  tie.lineTo(cx, h + 10);
  tie.lineTo(cx - 20, h * 0.93);
  tie.closeSubpath();
  p.setBrush(QColor(196, 40, 44));
  p.drawPath(tie);

  // Neck and ears behind the head.
  p.setBrush(SkinShade);
  // For h = 486 the neck spans y 284 to 364. The head, painted later, hides its top, and its foot
  // covers the collar and stops where the tie begins.
  p.drawRoundedRect(QRectF(cx - 36, headY + 90, 72, 80), 20, 20);
  p.setBrush(Skin);
  // An ear spans 80 to 116 units from the middle and the head 96, so the head must come afterwards
  // to hide the inner part.
  p.drawEllipse(QPointF(cx - 98, headY + 8), 18, 28);
  p.drawEllipse(QPointF(cx + 98, headY + 8), 18, 28);

  QRadialGradient skin(QPointF(cx - 25, headY - 30), 150);
  skin.setColorAt(0, Skin.lighter(108));
  skin.setColorAt(1, SkinShade);
  p.setBrush(skin);
  p.drawEllipse(QPointF(cx, headY), 96, 118);

  // Hair: a rounded cap with a side parting.
  QPainterPath hair;
  hair.moveTo(cx - 100, headY + 6);
  // The first curve crosses the crown and peaks near headY - 126, just above the head's top at
  // headY - 118. The other two return along the hairline and meet at (cx - 10, headY - 80), which
  // makes the parting.
  hair.cubicTo(cx - 118, headY - 168, cx + 118, headY - 172, cx + 100, headY + 4);
  hair.cubicTo(cx + 92, headY - 40, cx + 60, headY - 74, cx - 10, headY - 80);
  hair.cubicTo(cx - 50, headY - 60, cx - 84, headY - 40, cx - 100, headY + 6);
  p.setBrush(QColor(92, 56, 34));
  p.drawPath(hair);

  if (face.Cap) {
    QPainterPath board;
    board.moveTo(cx - 130, headY - 112);
    board.lineTo(cx, headY - 160);
    board.lineTo(cx + 130, headY - 112);
    board.lineTo(cx, headY - 70);
    board.closeSubpath();
    p.setBrush(QColor(34, 34, 48));
    // The band goes under the board, which then covers part of it.
    p.drawRoundedRect(QRectF(cx - 74, headY - 112, 148, 44), 10, 10);
    p.drawPath(board);
    p.setPen(QPen(QColor(240, 190, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, headY - 116), QPointF(cx + 104, headY - 104));
    p.drawLine(QPointF(cx + 104, headY - 104), QPointF(cx + 108, headY - 52));
    p.setBrush(QColor(240, 190, 40));
    p.drawEllipse(QPointF(cx + 108, headY - 48), 8, 10);
    p.setPen(outline);
  }

  // Eyebrows, eyes, nose, cheeks and the smile.
  p.setPen(QPen(QColor(80, 48, 30), 8, Qt::SolidLine, Qt::RoundCap));
  // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock, so this runs
  // from 30 to 150 degrees, the top of the ellipse.
  p.drawArc(QRectF(cx - 66, headY - 44, 44, 24), 30 * 16, 120 * 16);
  p.drawArc(QRectF(cx + 22, headY - 44, 44, 24), 30 * 16, 120 * 16);
  for (const qreal side : {-1.0, 1.0}) {
    const QPointF eye(cx + side * 40, headY - 4);
    if (face.Laughing) {
      p.setPen(QPen(QColor(50, 30, 22), 7, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(eye.x() - 17, eye.y() - 10, 34, 26), 20 * 16, 140 * 16);
    } else {
      p.setPen(QPen(QColor(70, 40, 28), 3));
      p.setBrush(Qt::white);
      p.drawEllipse(eye, 17, 14);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(70, 120, 170));
      // The offset is not multiplied by side, so both irises shift the same way and the eyes look
      // in one direction.
      p.drawEllipse(eye + QPointF(2, 1), 9, 9);
      p.setBrush(QColor(20, 20, 30));
      p.drawEllipse(eye + QPointF(2, 1), 4.5, 4.5);
      p.setBrush(Qt::white);
      p.drawEllipse(eye + QPointF(5, -3), 2.5, 2.5);
    }
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 120, 120, 80));
  p.drawEllipse(QPointF(cx - 60, headY + 36), 20, 13);
  p.drawEllipse(QPointF(cx + 60, headY + 36), 20, 13);
  p.setPen(QPen(QColor(170, 100, 70), 5, Qt::SolidLine, Qt::RoundCap));
  // drawPath also fills an open path, so without this the nose would carry a patch of the cheek
  // colour.
  p.setBrush(Qt::NoBrush);
  QPainterPath nose(QPointF(cx + 2, headY + 6));
  nose.cubicTo(cx - 10, headY + 26, cx - 12, headY + 36, cx + 4, headY + 40);
  p.drawPath(nose);
  if (face.Laughing) {
    QPainterPath mouth(QPointF(cx - 44, headY + 56));
    mouth.cubicTo(cx - 30, headY + 108, cx + 30, headY + 108, cx + 44, headY + 56);
    // Closing adds the straight upper lip. The curve's lowest point is headY + 95, well inside the
    // chin at headY + 118.
    mouth.closeSubpath();
    p.setPen(QPen(QColor(110, 40, 36), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(150, 40, 48));
    p.drawPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(cx - 34, headY + 58, 68, 12), 4, 4);
  } else {
    p.setPen(QPen(QColor(140, 50, 46), 6, Qt::SolidLine, Qt::RoundCap));
    // From 205 to 335 degrees the arc passes through 270, the bottom of its box, and so curves as
    // a smile.
    p.drawArc(QRectF(cx - 40, headY + 20, 80, 56), 205 * 16, 130 * 16);
  }
  p.end();
  return Shrink(image, width, height);
}

QImage WindowIcon() {
  QImage image = Canvas(384, 384);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient blue(0, 0, 384, 384);
  blue.setColorAt(0, QColor(54, 120, 230));
  blue.setColorAt(1, QColor(22, 44, 130));
  // The finished icon has no alpha, so the corners outside the rounded square need a colour; they
  // take the dark end of the gradient.
  p.fillRect(image.rect(), QColor(22, 44, 130));
  p.setPen(Qt::NoPen);
  p.setBrush(blue);
  p.drawRoundedRect(QRectF(8, 8, 368, 368), 70, 70);

  // "IQ" in thick rounded strokes.
  QPen letter(Qt::white, 54, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(letter);
  p.drawLine(QPointF(92, 110), QPointF(92, 290));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(236, 196), 82, 92);
  p.drawLine(QPointF(260, 250), QPointF(322, 316));

  // A spark of an idea above the letters.
  QPainterPath star;
  const QPointF c(314, 80);
  for (int i = 0; i < 8; ++i) {
    // Eight points 45 degrees apart alternate between the radii 42 and 13, giving a star with four
    // tips. Since y grows downwards, the cosine is negated: i = 0 gives the top tip (314, 38), i =
    // 1 the notch near (323, 71) and i = 2 the right tip (356, 80).
    const qreal radius = i % 2 == 0 ? 42 : 13;
    const qreal angle = i * 3.14159265358979 / 4;
    const QPointF point = c + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
    if (i == 0) {
      star.moveTo(point);
    } else {
      star.lineTo(point);
    }
  }
  star.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 210, 60));
  p.drawPath(star);
  p.end();
  return Shrink(image, 48, 48);
}

}  // namespace

// Returns 2 for wrong usage, 1 when an exception stops the work and 0 on success. No
// QGuiApplication is created: painting shapes on a QImage works without one, but text or a QPixmap
// would need it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  try {
    WriteIco(WindowIcon(), folder + "WindowIcon.ico");
    WriteBmp(
        Portrait(200, 243,
                 {QColor(214, 234, 250), QColor(120, 170, 220), QColor(46, 70, 120), false, false}),
        folder + "MainPortrait.bmp");
    // The two flags closing the braces are Laughing and Cap, in the order Face declares them.
    WriteJpeg(
        Portrait(200, 247,
                 {QColor(255, 240, 190), QColor(240, 170, 60), QColor(70, 54, 110), true, true}),
        folder + "ResultsPortrait.jpg");
    const QImage left = PointingLeftHand();
    WriteBmp(left, folder + "PreviousGlyph.bmp");
    // Flipped left to right, so the two arrows match exactly, and a change to the drawn hand
    // reaches both.
    WriteBmp(left.mirrored(true, false), folder + "NextGlyph.bmp");
    WriteBmp(RingHand(), folder + "ResultGlyph.bmp");
    WriteBmp(OpenPalm(), folder + "ExitGlyph.bmp");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
