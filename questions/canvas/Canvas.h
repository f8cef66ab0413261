#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/Picture.h"

// A page is drawn in whole page pixels; figures place their strokes at fractions of a pixel.
struct PagePoint {
  int X = 0, Y = 0;
  friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

struct PagePointF {
  double X = 0, Y = 0;
};

// Left and Top are the first pixels inside, Right and Bottom the first ones past the rectangle.
struct PageRect {
  int X = 0, Y = 0, Width = 0, Height = 0;

  int Right() const { return X + Width; }
  int Bottom() const { return Y + Height; }
  bool Empty() const { return Width <= 0 || Height <= 0; }
  PictureSize Size() const { return {Width, Height}; }
  PageRect Translated(int dx, int dy) const { return {X + dx, Y + dy, Width, Height}; }
  bool Contains(const PageRect& inner) const {
    return inner.X >= X && inner.Y >= Y && inner.Right() <= Right() && inner.Bottom() <= Bottom();
  }
  bool Intersects(const PageRect& other) const {
    return !Empty() && !other.Empty() && other.X < Right() && X < other.Right() &&
           other.Y < Bottom() && Y < other.Bottom();
  }
  friend bool operator==(const PageRect&, const PageRect&) = default;
};

struct PageRectF {
  double X = 0, Y = 0, Width = 0, Height = 0;
  PageRectF() = default;
  PageRectF(double x, double y, double width, double height)
      : X(x), Y(y), Width(width), Height(height) {}
  explicit PageRectF(const PageRect& r) : X(r.X), Y(r.Y), Width(r.Width), Height(r.Height) {}
};

struct Colour {
  std::uint8_t R = 0, G = 0, B = 0;
};

inline constexpr Colour White{0xff, 0xff, 0xff};

// Every page is set in one face, the same on every platform by its widths; only the size and the
// weight change.
struct PageFont {
  int Pixels = 14;
  bool Bold = false;
};

enum class LineCap { Flat, Square, Round };
enum class LineJoin { Miter, Bevel };

struct Pen {
  Colour Ink;
  double Width = 1;
  LineCap Cap = LineCap::Square;
  LineJoin Join = LineJoin::Bevel;
};

enum class TextAlign {
  TopLeft,
  TopCentre,
  Centre,      // each line centred, the block in the middle of the box
  MiddleLeft,  // each line from the left, the block in the middle of the box
};

// Text is UTF-8; a line never holds a line break, the layout has broken it already.
using TextLines = std::vector<std::string>;

// The width a line of text takes, in whole pixels.
int TextAdvance(const PageFont& font, std::string_view line);
// The width a line needs to fit: its advance, and as much more as the ink of its last letter
// reaches past that.
int TextFitWidth(const PageFont& font, std::string_view line);
// The height of lines set one under another.
int TextHeight(const PageFont& font, const TextLines& lines);
// From one line's top to the next one's.
int LineSpacing(const PageFont& font);

// Empty when the page face is installed, else the family the pages are drawn in instead.
std::string PageFontStandIn();

// What a back end needs alive while pages are measured or drawn: one per process, made before the
// first page. It keeps the toolkit's own messages off standard error.
class CanvasSession {
 public:
  CanvasSession();
  ~CanvasSession();
  CanvasSession(const CanvasSession&) = delete;
  CanvasSession& operator=(const CanvasSession&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A page being drawn. The pen and the brush apply to the outlined shapes; text is drawn in the
// pen's colour; FillRect and DrawPicture need neither. Antialiasing is on until turned off.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetAntialiasing(bool on) = 0;
  virtual void SetPen(std::optional<Pen> pen) = 0;
  virtual void SetBrush(std::optional<Colour> brush) = 0;
  virtual void SetFont(const PageFont& font) = 0;

  virtual void FillRect(const PageRect& area, Colour colour) = 0;
  virtual void DrawLine(PagePoint from, PagePoint to) = 0;
  virtual void DrawLine(PagePointF from, PagePointF to) = 0;
  virtual void DrawRect(const PageRect& box) = 0;
  virtual void DrawRect(const PageRectF& box) = 0;
  virtual void DrawRoundedRect(const PageRectF& box, double radius) = 0;
  virtual void DrawEllipse(const PageRectF& bounds) = 0;
  virtual void DrawPolygon(const std::vector<PagePointF>& corners) = 0;
  virtual void DrawText(const PageRectF& box, TextAlign align, const TextLines& lines) = 0;
  // Scaled smoothly to fill the area.
  virtual void DrawPicture(const PageRect& area, const Picture& picture) = 0;

  // What has been drawn so far, RGB.
  virtual Picture Result() const = 0;
};

std::unique_ptr<Canvas> NewCanvas(PictureSize size, Colour paper);

// The picture smoothly scaled to the size, as DrawPicture would draw it.
Picture ScaledSmoothly(const Picture& picture, PictureSize size);
