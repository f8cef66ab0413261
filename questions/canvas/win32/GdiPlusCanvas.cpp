// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on
#undef min
#undef max

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "pictures/PictureRows.h"
#include "questions/canvas/Canvas.h"
#include "text/Utf16.h"

namespace {

namespace gp = Gdiplus;

// Arial is on every Windows and has the widths of the face the Linux pages are set in.
constexpr const wchar_t* PageFace = L"Arial";

// What measuring and drawing share while a CanvasSession lives. All but the token are GDI+
// objects, which must be gone before GdiplusShutdown.
struct Session {
  ULONG_PTR token = 0;
  std::unique_ptr<gp::FontFamily> face;
  std::unique_ptr<gp::Bitmap> scratch;  // what text is measured on
  std::unique_ptr<gp::Graphics> measuring;
  std::unique_ptr<gp::StringFormat> format;
};

// Not owned. It is set as the last step of the CanvasSession constructor and cleared as the first
// of its destructor, and has room for one session at a time.
Session* current = nullptr;

Session& Current() {
  if (current == nullptr) throw std::logic_error("pages are measured or drawn with no session");
  return *current;
}

// GDI+ fonts cannot be copied, so this has to stay a single return expression, which builds the
// font directly in the caller's variable. UnitPixel keeps the size independent of the DPI.
gp::Font Font(const PageFont& font) {
  return gp::Font(Current().face.get(), static_cast<gp::REAL>(font.Pixels),
                  font.Bold ? gp::FontStyleBold : gp::FontStyleRegular, gp::UnitPixel);
}

// The face's vertical metrics at a size, in whole pixels as the Linux pages round them.
struct Vertical {
  int Ascent, Descent, Leading;
};

// The face gives its metrics in design units, which are scaled by the font's pixels over the em
// height. With an em of 2048 and an ascent of 1854, 14 pixels give 12.67, rounded to 13. Ascent,
// descent and leading are rounded one by one, and the text height and line spacing are sums of
// these whole numbers.
Vertical VerticalOf(const PageFont& font) {
  const gp::FontFamily& face = *Current().face;
  const int style = font.Bold ? gp::FontStyleBold : gp::FontStyleRegular;
  const double em = face.GetEmHeight(style);
  const double ascent = face.GetCellAscent(style) * font.Pixels / em;
  const double descent = face.GetCellDescent(style) * font.Pixels / em;
  const double spacing = face.GetLineSpacing(style) * font.Pixels / em;
  // Leading is what the line spacing has beyond ascent and descent; a face with less spacing than
  // that gets 0, not a negative gap.
  return {static_cast<int>(std::lround(ascent)), static_cast<int>(std::lround(descent)),
          static_cast<int>(std::lround(std::max(0.0, spacing - ascent - descent)))};
}

// The width in fractions of a pixel, with the session's typographic format, which leaves out the
// padding GDI+ otherwise adds around a string.
double Advance(gp::Graphics& graphics, const gp::Font& font, const std::wstring& line) {
  if (line.empty()) return 0;
  gp::RectF bounds;
  graphics.MeasureString(line.c_str(), static_cast<INT>(line.size()), &font, gp::PointF(0, 0),
                         Current().format.get(), &bounds);
  return bounds.Width;
}

gp::Color G(Colour colour) {
  return gp::Color(255, colour.R, colour.G, colour.B);
}

gp::LineCap G(LineCap cap) {
  switch (cap) {
    case LineCap::Flat:
      return gp::LineCapFlat;
    case LineCap::Square:
      return gp::LineCapSquare;
    case LineCap::Round:
      return gp::LineCapRound;
  }
  return gp::LineCapSquare;
}

// BGR rows, as GDI+ keeps 24-bit pixels, of a picture in RGB.
std::vector<BYTE> Bgr(const Picture& picture, int& stride) {
  const PictureSize size = picture.Stored();
  // GDI+ takes only strides that are multiples of four, hence the last argument: 350 pixels are
  // 1050 bytes in a row of 1052.
  const std::size_t rowBytes = RowStride(size.Width, PixelLayout::Bgr24, 4);
  stride = static_cast<int>(rowBytes);
  std::vector<BYTE> bytes(rowBytes * static_cast<std::size_t>(size.Height));
  WritePictureRows(picture, PixelLayout::Bgr24, bytes.data(), rowBytes);
  return bytes;
}

Picture FromBitmap(gp::Bitmap& bitmap) {
  const PictureSize size{static_cast<int>(bitmap.GetWidth()), static_cast<int>(bitmap.GetHeight())};
  gp::Rect all(0, 0, size.Width, size.Height);
  gp::BitmapData data;
  if (bitmap.LockBits(&all, gp::ImageLockModeRead, PixelFormat24bppRGB, &data) != gp::Ok) {
    throw std::runtime_error("the drawn page cannot be read back");
  }
  // Scan0 points at the pixels only until UnlockBits, so the picture is built before it. The
  // stride goes along with its sign, as GDI+ gives a negative one for rows stored bottom up.
  Picture result = PictureFromRows(static_cast<const std::uint8_t*>(data.Scan0), data.Stride,
                                   PixelLayout::Bgr24, size);
  bitmap.UnlockBits(&data);
  return result;
}

// The picture drawn smoothly into the area, its edges not fading into what is around it.
void DrawScaled(gp::Graphics& graphics, const gp::Rect& area, const Picture& picture) {
  int stride = 0;
  // The bitmap below uses these bytes in place without copying them, so the vector is declared
  // first and outlives it.
  std::vector<BYTE> bgr = Bgr(picture, stride);
  gp::Bitmap source(picture.Stored().Width, picture.Stored().Height, stride, PixelFormat24bppRGB,
                    bgr.data());
  gp::ImageAttributes edges;
  // The bicubic filter reads beyond the border. Mirrored tiles give it the picture's own pixels
  // there instead of transparent ones.
  edges.SetWrapMode(gp::WrapModeTileFlipXY);
  // Both modes stay changed on the caller's graphics. DrawPicture restores the pixel offset
  // through SetAntialiasing; the interpolation mode is set anew before each image is drawn.
  graphics.SetInterpolationMode(gp::InterpolationModeHighQualityBicubic);
  graphics.SetPixelOffsetMode(gp::PixelOffsetModeHalf);
  graphics.DrawImage(&source, area, 0, 0, picture.Stored().Width, picture.Stored().Height,
                     gp::UnitPixel, &edges);
}

// Pen, brush and font are only remembered when set and become GDI+ objects at each drawing call.
// Closed shapes become paths that go through Paint; lines are filled as polygons, and text is
// drawn line by line on layers. A method that changes the pixel offset mode for itself ends by
// calling SetAntialiasing with the remembered setting.
class GdiPlusCanvas final : public Canvas {
 public:
  GdiPlusCanvas(PictureSize size, Colour paper)
      : bitmap_(size.Width, size.Height, PixelFormat24bppRGB), graphics_(&bitmap_) {
    graphics_.Clear(G(paper));
    graphics_.SetTextRenderingHint(gp::TextRenderingHintAntiAlias);
    SetAntialiasing(true);
  }

  // Antialiased shapes sit on a grid whose pixels span whole units, as on the Linux pages; aliased
  // ones on pixel centres, so that a one-pixel line at a whole coordinate fills that row.
  void SetAntialiasing(bool on) override {
    graphics_.SetSmoothingMode(on ? gp::SmoothingModeAntiAlias : gp::SmoothingModeNone);
    graphics_.SetPixelOffsetMode(on ? gp::PixelOffsetModeHalf : gp::PixelOffsetModeNone);
    antialiased_ = on;
  }
  void SetPen(std::optional<Pen> pen) override { pen_ = pen; }
  void SetBrush(std::optional<Colour> brush) override { brush_ = brush; }
  void SetFont(const PageFont& font) override { font_ = font; }

  void FillRect(const PageRect& area, Colour colour) override {
    gp::SolidBrush brush(G(colour));
    const gp::SmoothingMode smoothing = graphics_.GetSmoothingMode();
    // Without smoothing and with pixels spanning whole units, the area covers exactly its own
    // pixels: Y 47 with height 2 fills rows 47 and 48, whatever antialiasing is set.
    graphics_.SetSmoothingMode(gp::SmoothingModeNone);
    graphics_.SetPixelOffsetMode(gp::PixelOffsetModeHalf);
    graphics_.FillRectangle(&brush, area.X, area.Y, area.Width, area.Height);
    graphics_.SetSmoothingMode(smoothing);
    SetAntialiasing(antialiased_);
  }
  void DrawLine(PagePoint from, PagePoint to) override {
    DrawLine(PagePointF{double(from.X), double(from.Y)}, PagePointF{double(to.X), double(to.Y)});
  }
  // A line is filled as the band its pen covers, a square cap as a flat one half the pen's width
  // further on, a round one as a disc at each end: so it looks the same on every GDI+.
  void DrawLine(PagePointF from, PagePointF to) override {
    if (!pen_) return;
    const double half = pen_->Width / 2;
    const double dx = to.X - from.X, dy = to.Y - from.Y;
    const double length = std::hypot(dx, dy);
    // A line without length has no direction, and the division below would fail. Nothing is drawn
    // for it, round caps included.
    if (length == 0) return;
    // A step of half the pen's width along the line; (-uy, ux) is the same step across it. From
    // (10, 20) to (30, 20) with width 4 the step is (2, 0): a square cap moves the ends to x 8 and
    // 32, and the band runs from y 18 to 22.
    const double ux = dx / length * half, uy = dy / length * half;
    if (pen_->Cap == LineCap::Square) {
      from = {from.X - ux, from.Y - uy};
      to = {to.X + ux, to.Y + uy};
    }
    // The corners go round the band in order; swapping two would make the polygon cross itself.
    const gp::PointF band[] = {P({from.X - uy, from.Y + ux}), P({to.X - uy, to.Y + ux}),
                               P({to.X + uy, to.Y - ux}), P({from.X + uy, from.Y - ux})};
    gp::SolidBrush ink(G(pen_->Ink));
    graphics_.FillPolygon(&ink, band, 4);
    if (pen_->Cap == LineCap::Round) {
      for (const PagePointF& end : {from, to}) {
        graphics_.FillEllipse(&ink, R({end.X - half, end.Y - half, 2 * half, 2 * half}));
      }
    }
  }
  void DrawRect(const PageRect& box) override { DrawRect(PageRectF(box)); }
  void DrawRect(const PageRectF& box) override {
    gp::GraphicsPath path;
    path.AddRectangle(R(box));
    Paint(path);
  }
  // The corners as short straight steps, which every GDI+ joins alike.
  void DrawRoundedRect(const PageRectF& box, double radius) override {
    const auto outline = [&](double grow) {
      constexpr int steps = 12;
      constexpr double quarter = 1.5707963267948966;
      const double r = std::max(0.0, radius + grow);
      const double left = box.X - grow, top = box.Y - grow;
      const double right = box.X + box.Width + grow, bottom = box.Y + box.Height + grow;
      // Centre and starting angle of each corner, clockwise from the top right, as y grows
      // downwards. For a 100 by 50 box at the origin with radius 10, the first arc has its centre
      // at (90, 10) and runs from (90, 0) to (100, 10). The straight sides come from joining the
      // last point of one arc to the first of the next.
      const double corners[4][3] = {{right - r, top + r, -quarter},
                                    {right - r, bottom - r, 0},
                                    {left + r, bottom - r, quarter},
                                    {left + r, top + r, 2 * quarter}};
      std::vector<gp::PointF> points;
      for (const auto& [cx, cy, start] : corners) {
        // Both ends of the quarter turn are included, which makes 13 points a corner and 52 in
        // all.
        for (int step = 0; step <= steps; ++step) {
          const double angle = start + quarter * step / steps;
          points.push_back(P({cx + r * std::cos(angle), cy + r * std::sin(angle)}));
        }
      }
      return points;
    };
    const std::vector<gp::PointF> corners = outline(0);
    gp::GraphicsPath path;
    path.AddPolygon(corners.data(), static_cast<INT>(corners.size()));
    Paint(path);
  }
  // As a polygon of many sides, which Wine's GDI+ smooths as Windows does, unlike its curves.
  void DrawEllipse(const PageRectF& bounds) override {
    // At a radius of 14 pixels the sides stray less than 0.01 pixel from the true curve. The first
    // corner is not repeated at the end, since the polygon closes itself.
    constexpr int sides = 96;
    const double rx = bounds.Width / 2, ry = bounds.Height / 2;
    const double cx = bounds.X + rx, cy = bounds.Y + ry;
    std::vector<PagePointF> corners;
    for (int side = 0; side < sides; ++side) {
      const double angle = 6.283185307179586 * side / sides;
      corners.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
    DrawPolygon(corners);
  }
  void DrawPolygon(const std::vector<PagePointF>& corners) override {
    std::vector<gp::PointF> points;
    for (const PagePointF& corner : corners) points.push_back(P(corner));
    gp::GraphicsPath path;
    path.AddPolygon(points.data(), static_cast<INT>(points.size()));
    Paint(path);
  }
  void DrawText(const PageRectF& box, TextAlign align, const TextLines& lines) override {
    // Text takes its colour from the pen, so without one there is nothing to draw.
    if (!pen_ || lines.empty()) return;
    const gp::Font font = Font(font_);
    gp::SolidBrush ink(G(pen_->Ink));
    const Vertical v = VerticalOf(font_);
    const int height = TextHeight(font_, lines);
    const bool middle = align == TextAlign::Centre || align == TextAlign::MiddleLeft;
    const bool centred = align == TextAlign::Centre || align == TextAlign::TopCentre;
    const double top = middle ? box.Y + (box.Height - height) / 2.0 : box.Y;
    graphics_.SetPixelOffsetMode(gp::PixelOffsetModeHalf);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::wstring line = WideFromUtf8(lines[i]);
      const double x = centred ? box.X + (box.Width - Advance(graphics_, font, line)) / 2 : box.X;
      // The same step as LineSpacing, and the one TextHeight counts with, so the centring above
      // holds for several lines.
      const double y = top + static_cast<double>(i) * (v.Ascent + v.Descent + v.Leading);
      DrawLineOfText(line, font, ink, x, y, v.Ascent + v.Descent + v.Leading);
    }
    SetAntialiasing(antialiased_);
  }
  void DrawPicture(const PageRect& area, const Picture& picture) override {
    DrawScaled(graphics_, gp::Rect(area.X, area.Y, area.Width, area.Height), picture);
    SetAntialiasing(antialiased_);
  }

  Picture Result() const override {
    // Waits for drawing GDI+ may still have pending, so that the bitmap is complete when it is
    // read.
    graphics_.Flush(gp::FlushIntentionSync);
    return FromBitmap(bitmap_);
  }

 private:
  // Wine's GDI+ smooths text only on a surface with an alpha channel, and shapes only on one
  // without: each line is drawn on a transparent layer of its own and laid on the page.
  void DrawLineOfText(const std::wstring& line, const gp::Font& font, const gp::Brush& ink,
                      double x, double y, int height) {
    if (line.empty()) return;
    const int margin = font_.Pixels;  // for the side bearings and the italic overhang
    // The layer sits at whole page pixels and the fraction moves into it. With x 100.4 and a
    // margin of 14 the layer starts at 86 and the text at 14.4 within it, which is 100.4 on the
    // page.
    const int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(y));
    const int width = static_cast<int>(std::ceil(Advance(graphics_, font, line))) + 2 * margin;
    gp::Bitmap layer(width, height + margin, PixelFormat32bppPARGB);
    gp::Graphics text(&layer);
    text.Clear(gp::Color(0, 0, 0, 0));
    text.SetTextRenderingHint(gp::TextRenderingHintAntiAlias);
    text.DrawString(
        line.c_str(), static_cast<INT>(line.size()), &font,
        gp::PointF(static_cast<gp::REAL>(margin + x - left), static_cast<gp::REAL>(y - top)),
        Current().format.get(), &ink);
    // The layer has to be finished before it is used as an image below.
    text.Flush(gp::FlushIntentionSync);
    // The layer is laid down at its own size on whole pixels, so each of its pixels lands on one
    // page pixel without blurring.
    graphics_.SetInterpolationMode(gp::InterpolationModeNearestNeighbor);
    graphics_.SetPixelOffsetMode(gp::PixelOffsetModeHalf);
    // Width and height are given because GDI+ otherwise sizes an image by its resolution.
    graphics_.DrawImage(&layer, left - margin, top, width, height + margin);
  }

  static gp::PointF P(PagePointF p) {
    return gp::PointF(static_cast<gp::REAL>(p.X), static_cast<gp::REAL>(p.Y));
  }
  static gp::RectF R(const PageRectF& r) {
    return gp::RectF(static_cast<gp::REAL>(r.X), static_cast<gp::REAL>(r.Y),
                     static_cast<gp::REAL>(r.Width), static_cast<gp::REAL>(r.Height));
  }
  // The pen must be set; Paint checks that before calling.
  std::unique_ptr<gp::Pen> Stroke() const {
    auto pen = std::make_unique<gp::Pen>(G(pen_->Ink), static_cast<gp::REAL>(pen_->Width));
    pen->SetLineCap(G(pen_->Cap), G(pen_->Cap), gp::DashCapFlat);
    pen->SetLineJoin(pen_->Join == LineJoin::Miter ? gp::LineJoinMiter : gp::LineJoinBevel);
    return pen;
  }
  // The fill goes first, as the outline is centred on the path and its inner half must lie over
  // the fill.
  void Paint(const gp::GraphicsPath& path) {
    if (brush_) {
      gp::SolidBrush brush(G(*brush_));
      graphics_.FillPath(&brush, &path);
    }
    if (pen_) graphics_.DrawPath(Stroke().get(), &path);
  }

  // Mutable because reading the page back flushes and locks these from a const method. The
  // graphics draws on the bitmap, so it is declared second and destroyed first.
  mutable gp::Bitmap bitmap_;
  mutable gp::Graphics graphics_;
  bool antialiased_ = true;
  std::optional<Pen> pen_;
  std::optional<Colour> brush_;
  PageFont font_;
};

}  // namespace

int TextAdvance(const PageFont& font, std::string_view line) {
  Session& session = Current();
  const double width = Advance(*session.measuring, Font(font), WideFromUtf8(line));
  // Rounds up, but forgives a hundredth of a pixel of floating-point noise: 120.004 gives 120 and
  // 120.3 gives 121.
  return static_cast<int>(std::ceil(width - 0.01));
}

int TextFitWidth(const PageFont& font, std::string_view line) {
  const std::wstring wide = WideFromUtf8(line);
  const int advance = TextAdvance(font, line);
  if (wide.empty()) return advance;
  // GDI knows how far a letter's ink reaches past its advance; GDI+ does not say.
  HFONT face = CreateFontW(-font.Pixels, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                           FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                           ANTIALIASED_QUALITY, DEFAULT_PITCH, PageFace);
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ before = SelectObject(dc, face);
  ABCFLOAT abc{};
  const bool known = GetCharABCWidthsFloatW(dc, wide.back(), wide.back(), &abc) != 0;
  // GDI does not delete a font while it is selected into a device context, so the earlier one goes
  // back first.
  SelectObject(dc, before);
  DeleteDC(dc);
  DeleteObject(face);
  // A negative C width is ink past the advance: an advance of 100 with C at -1.6 gives 102. A
  // positive one, or a failed query, leaves the advance as it is.
  return advance + (known && abc.abcfC < 0 ? static_cast<int>(std::lround(-abc.abcfC)) : 0);
}

int TextHeight(const PageFont& font, const TextLines& lines) {
  const Vertical v = VerticalOf(font);
  // No lines at all still count as one, so an empty text keeps a line's height.
  const int count = static_cast<int>(std::max<std::size_t>(lines.size(), 1));
  // Leading goes only between lines: three lines with ascent 13, descent 3 and leading 1 take 3 *
  // 16 + 2 = 50 pixels.
  return count * (v.Ascent + v.Descent) + (count - 1) * v.Leading;
}

int LineSpacing(const PageFont& font) {
  const Vertical v = VerticalOf(font);
  return v.Ascent + v.Descent + v.Leading;
}

std::string PageFontStandIn() {
  const gp::FontFamily wanted(PageFace);
  // An empty result means the wanted face itself is installed.
  if (wanted.GetLastStatus() == gp::Ok) return {};
  WCHAR name[LF_FACESIZE] = {};
  Current().face->GetFamilyName(name);
  return Utf8FromWide(name);
}

// Lives on the heap, so the address kept in `current` stays good until the destructor.
struct CanvasSession::State {
  Session session;
};

CanvasSession::CanvasSession() : state_(std::make_unique<State>()) {
  gp::GdiplusStartupInput input;
  // GDI+ has to be running before any of its objects is made.
  if (gp::GdiplusStartup(&state_->session.token, &input, nullptr) != gp::Ok) {
    throw std::runtime_error("GDI+ does not start");
  }
  Session& session = state_->session;
  session.face = std::make_unique<gp::FontFamily>(PageFace);
  if (session.face->GetLastStatus() != gp::Ok) {
    // A system without any sans-serif face has no stand-in either; nothing can be drawn.
    const gp::FontFamily* standIn = gp::FontFamily::GenericSansSerif();
    if (!standIn || standIn->GetLastStatus() != gp::Ok) {
      // The destructor does not run when a constructor throws, so the face is released and GDI+
      // shut down here, in that order.
      session.face.reset();
      gp::GdiplusShutdown(session.token);
      throw std::runtime_error("no sans-serif face");
    }
    // The generic face belongs to GDI+, so the session owns a clone that it may delete.
    session.face.reset(standIn->Clone());
  }
  session.scratch = std::make_unique<gp::Bitmap>(1, 1, PixelFormat24bppRGB);
  session.measuring = std::make_unique<gp::Graphics>(session.scratch.get());
  // The same hint as on the pages, so that measured widths match the drawn ones.
  session.measuring->SetTextRenderingHint(gp::TextRenderingHintAntiAlias);
  // Cloned because the generic format is shared, and the flags set next must not change it for
  // other users.
  session.format.reset(gp::StringFormat::GenericTypographic()->Clone());
  session.format->SetFormatFlags(session.format->GetFormatFlags() | gp::StringFormatFlagsNoWrap |
                                 gp::StringFormatFlagsNoClip);
  // Last, so that a start that fails never leaves a pointer to a half-built session.
  current = &session;
}

CanvasSession::~CanvasSession() {
  Session& session = state_->session;
  current = nullptr;
  // Released by hand, since the members' own destructors would run only after the shutdown below.
  // The measuring graphics goes before the bitmap it draws on.
  session.format.reset();
  session.measuring.reset();
  session.scratch.reset();
  session.face.reset();
  gp::GdiplusShutdown(session.token);
}

std::unique_ptr<Canvas> NewCanvas(PictureSize size, Colour paper) {
  return std::make_unique<GdiPlusCanvas>(size, paper);
}

Picture ScaledSmoothly(const Picture& picture, PictureSize size) {
  gp::Bitmap bitmap(size.Width, size.Height, PixelFormat24bppRGB);
  gp::Graphics graphics(&bitmap);
  DrawScaled(graphics, gp::Rect(0, 0, size.Width, size.Height), picture);
  // The scaled pixels have to be in the bitmap before it is locked for reading.
  graphics.Flush(gp::FlushIntentionSync);
  return FromBitmap(bitmap);
}
